#include "platform/print/ReportModel.h"

#include <algorithm>

namespace plat {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Moves the component to one end of its container's drawing order.
void reorder(ReportComponent& c, std::vector<std::unique_ptr<ReportComponent>>& siblings, bool toFront) {
  const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == siblings.end()) return;
  std::unique_ptr<ReportComponent> self = std::move(*it);
  siblings.erase(it);
  if (toFront) siblings.push_back(std::move(self));
  else siblings.insert(siblings.begin(), std::move(self));
}

}  // namespace

void ReportComponent::bringToFront() {
  if (parent_) reorder(*this, parent_->children_, true);
}

void ReportComponent::sendToBack() {
  if (parent_) reorder(*this, parent_->children_, false);
}

ReportDataField* ReportDataView::field(const QString& name) {
  for (const auto& f : fields_)
    if (sameName(f->name(), name) || sameName(f->column(), name) || sameName(name_ + f->column(), name)) return f.get();
  if (declared_ || name.isEmpty()) return nullptr;
  auto f = std::make_unique<ReportDataField>();
  ReportProjectAccess::name(*f) = name;
  fields_.push_back(std::move(f));
  return fields_.back().get();
}

ReportComponent& ReportProjectAccess::adopt(ReportComponent& parent, std::unique_ptr<ReportComponent> child) {
  child->parent_ = &parent;
  parent.children_.push_back(std::move(child));
  return *parent.children_.back();
}

ReportComponent* ReportModel::globalPage(const QString& name) const {
  for (const auto& g : globalPages)
    if (sameName(g->name(), name)) return g.get();
  return nullptr;
}

ReportComponent* ReportModel::page(const QString& name) const {
  for (const ReportDefinition& r : reports)
    for (const auto& p : r.pages)
      if (sameName(p->name(), name)) return p.get();
  return globalPage(name);
}

ReportDataView* ReportModel::view(const QString& name) const {
  for (const auto& v : views)
    if (sameName(v->name(), name)) return v.get();
  return nullptr;
}

const ReportDefinition* ReportModel::report(const QString& name) const {
  if (name.isEmpty()) return reports.empty() ? nullptr : &reports.front();
  for (const ReportDefinition& r : reports)
    if (sameName(r.name, name)) return &r;
  return nullptr;
}

double mmPerUnit(ReportUnits units) {
  switch (units) {
    case ReportUnits::Centimetres: return 10.0;
    case ReportUnits::Inches: return 25.4;
    case ReportUnits::Points: return 25.4 / 72.0;
    case ReportUnits::Millimetres: break;
  }
  return 1.0;
}

ReportComponent* findInTree(const ReportComponent& root, const QString& name) {
  for (const auto& c : root.children()) {
    if (sameName(c->name(), name)) return c.get();
    if (ReportComponent* inner = findInTree(*c, name)) return inner;
  }
  return nullptr;
}

}  // namespace plat
