/*
 * Copies and searches a report project: data views with their fields, global pages, and reports
 * with their pages. Components own their children, and lookups hand out plain pointers that last
 * only as long as the owner keeps the object. Names are compared without regard to case, and when
 * several pages or reports share one, pick chooses by orientation. The last functions parse
 * conditions and fill in texts with keys in braces.
 */
#include "platform/print/ReportModel.h"

#include <algorithm>

namespace plat {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// Moves the component to the end of its parent's list and keeps the others in order: B in A, B, C,
// D gives A, C, D, B. Without a parent nothing happens.
void ReportComponent::bringToFront() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

// A declared view knows only its listed fields. In any other view an unknown name adds a new
// field, which later calls with that name return again.
ReportDataField* ReportDataView::field(const QString& name) {
  if (ReportDataField* f = listedField(*this, name)) return f;
  if (declared_ || name.isEmpty()) return nullptr;
  auto f = std::make_unique<ReportDataField>();
  ReportProjectAccess::name(*f) = name;
  fields_.push_back(std::move(f));
  return fields_.back().get();
}

// Takes ownership and sets the back link that bringToFront relies on. The returned reference stays
// valid when the list grows, since only the pointers move.
ReportComponent& ReportProjectAccess::adopt(ReportComponent& parent, std::unique_ptr<ReportComponent> child) {
  child->parent_ = &parent;
  parent.children_.push_back(std::move(child));
  return *parent.children_.back();
}

namespace {

// Children are copied recursively through adopt, so their parent links point into the new tree;
// the copied root gets no parent here.
std::unique_ptr<ReportComponent> copyComponent(const ReportComponent& c) {
  auto r = std::make_unique<ReportComponent>();
  ReportProjectAccess::data(*r) = ReportProjectAccess::data(c);
  for (const auto& child : ReportProjectAccess::children(c)) ReportProjectAccess::adopt(*r, copyComponent(*child));
  return r;
}

}  // namespace

std::unique_ptr<ReportModel> copyModel(const ReportModel& model) {
  auto m = std::make_unique<ReportModel>();
  m->source = model.source;
  m->baseDir = model.baseDir;
  m->units = model.units;
  m->parameters = model.parameters;
  for (const auto& v : model.views) {
    auto view = std::make_unique<ReportDataView>();
    ReportProjectAccess::name(*view) = ReportProjectAccess::name(*v);
    ReportProjectAccess::connection(*view) = ReportProjectAccess::connection(*v);
    ReportProjectAccess::declared(*view) = ReportProjectAccess::declared(*v);
    for (const auto& f : ReportProjectAccess::fields(*v))
      ReportProjectAccess::fields(*view).push_back(std::make_unique<ReportDataField>(*f));
    m->views.push_back(std::move(view));
  }
  for (const auto& g : model.globalPages) m->globalPages.push_back(copyComponent(*g));
  // The pages are owned by pointer and need a deep copy, so the definition is copied member by
  // member. A member added to ReportDefinition must be added here too, or copies lose it.
  for (const ReportDefinition& d : model.reports) {
    ReportDefinition r;
    r.name = d.name;
    r.line = d.line;
    r.paper = d.paper;
    r.orientation = d.orientation;
    r.width = d.width;
    r.height = d.height;
    for (const auto& page : d.pages) r.pages.push_back(copyComponent(*page));
    m->reports.push_back(std::move(r));
  }
  return m;
}

namespace {

// The variant of `orientation` among the candidates (in file order), else the first one.
template <class T, class OrientationOf>
T* pick(const std::vector<T*>& candidates, std::optional<Orientation> orientation, OrientationOf orientationOf) {
  if (candidates.empty()) return nullptr;
  if (orientation)
    for (T* c : candidates)
      if (orientationOf(*c) == *orientation) return c;
  return candidates.front();
}

}  // namespace

Orientation ReportModel::variantOf(const ReportComponent& page) {
  return ReportProjectAccess::data(page).orientation;
}

ReportComponent* ReportModel::globalPage(const QString& name, std::optional<Orientation> orientation) const {
  std::vector<ReportComponent*> found;
  for (const auto& g : globalPages)
    if (sameName(g->name(), name)) found.push_back(g.get());
  return pick<ReportComponent>(found, orientation, variantOf);
}

ReportComponent* ReportModel::page(const QString& name, std::optional<Orientation> orientation) const {
  std::vector<ReportComponent*> found;
  for (const ReportDefinition& r : reports)
    for (const auto& p : r.pages)
      if (sameName(p->name(), name)) found.push_back(p.get());
  // Global pages count only when no report has the name, so a report page of another orientation
  // still wins over a global page of the right one.
  if (found.empty()) return globalPage(name, orientation);
  return pick<ReportComponent>(found, orientation, variantOf);
}

ReportComponent* ReportModel::pageVariant(const QString& name, Orientation orientation) const {
  ReportComponent* p = page(name, orientation);
  // page may have fallen back to another orientation. With a portrait report page and a landscape
  // global page of one name, asking for landscape fails this test and finds the global page below.
  if (p && variantOf(*p) == orientation) return p;
  ReportComponent* g = globalPage(name, orientation);
  return g && variantOf(*g) == orientation ? g : nullptr;
}

ReportDataView* ReportModel::view(const QString& name) const {
  for (const auto& v : views)
    if (sameName(v->name(), name)) return v.get();
  return nullptr;
}

const ReportDefinition* ReportModel::report(const QString& name, std::optional<Orientation> orientation) const {
  if (reports.empty()) return nullptr;
  // An empty name stands for the first report's name, not for that report itself, so its
  // orientation variants still compete.
  const QString wanted = name.isEmpty() ? reports.front().name : name;
  std::vector<const ReportDefinition*> found;
  for (const ReportDefinition& r : reports)
    if (sameName(r.name, wanted)) found.push_back(&r);
  return pick<const ReportDefinition>(found, orientation, [](const ReportDefinition& r) { return r.orientation; });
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
  // Depth first: a child's whole subtree is searched before its next sibling. The root itself is
  // not tested.
  for (const auto& c : root.children()) {
    if (sameName(c->name(), name)) return c.get();
    if (ReportComponent* inner = findInTree(*c, name)) return inner;
  }
  return nullptr;
}

// A field answers to its name, its column, or the view's name joined to the column, as in
// ItensCodigo for view Itens and column Codigo. The first listed field that fits any of these
// wins.
ReportDataField* listedField(const ReportDataView& view, const QString& name) {
  for (const auto& f : ReportProjectAccess::fields(view))
    if (sameName(f->name(), name) || sameName(f->column(), name) || sameName(view.name() + f->column(), name)) return f.get();
  return nullptr;
}

ReportCondition parseCondition(const QString& condition) {
  ReportCondition c;
  const qsizetype eq = condition.indexOf(QLatin1Char('='));
  if (eq < 0) {
    const bool negated = condition.startsWith(QLatin1Char('!'));
    c.test = negated ? ReportCondition::Test::Empty : ReportCondition::Test::NotEmpty;
    c.name = (negated ? condition.mid(1) : condition).trimmed();
    return c;
  }
  // "Total != 0" splits at the first '=' and drops the '!' before it, giving the name Total, the
  // value 0 and the test Different.
  const bool different = eq > 0 && condition[eq - 1] == QLatin1Char('!');
  c.test = different ? ReportCondition::Test::Different : ReportCondition::Test::Equal;
  c.name = condition.left(different ? eq - 1 : eq).trimmed();
  c.value = condition.mid(eq + 1).trimmed();
  return c;
}

QString expandReportText(const QString& text, const std::function<QString(const QString& key)>& value) {
  if (!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('}'))) return text;
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool doubled = i + 1 < text.size() && text[i + 1] == c;
    // Doubled braces are handled before keys, so {{x}} comes out as {x} without a lookup.
    if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && doubled) {
      out += c;
      ++i;
      continue;
    }
    const qsizetype end = c == QLatin1Char('{') ? text.indexOf(QLatin1Char('}'), i) : -1;
    if (end < 0) {
      out += c;
      continue;
    }
    // The value is not scanned again, so braces inside it stay as they are.
    out += value(text.mid(i + 1, end - i - 1).trimmed());
    i = end;
  }
  return out;
}

}  // namespace plat
