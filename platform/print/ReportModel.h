#pragma once
// A report project as loaded, shared by its reader, its runner and ReportProject: the units, the
// parameters' values by default, the data views, the global pages and the reports with their pages.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/print/PageSetup.h"
#include "platform/print/ReportProject.h"

namespace plat {

// The reader and the runner reach the parts of components and views the public API keeps to itself.
struct ReportProjectAccess {
  using ComponentData = ReportComponent::Data;
  static auto& data(ReportComponent& c) { return c.d_; }
  static const auto& data(const ReportComponent& c) { return c.d_; }
  static const std::vector<std::unique_ptr<ReportComponent>>& children(const ReportComponent& c) { return c.children_; }
  // Adds `child` at the end of `parent`'s components and returns it.
  static ReportComponent& adopt(ReportComponent& parent, std::unique_ptr<ReportComponent> child);

  static QString& name(ReportDataField& f) { return f.name_; }
  static QString& column(ReportDataField& f) { return f.column_; }
  static QString& format(ReportDataField& f) { return f.format_; }

  static QString& name(ReportDataView& v) { return v.name_; }
  static QString& connection(ReportDataView& v) { return v.connection_; }
  static bool& declared(ReportDataView& v) { return v.declared_; }
  static std::vector<std::unique_ptr<ReportDataField>>& fields(ReportDataView& v) { return v.fields_; }
  static const std::vector<std::unique_ptr<ReportDataField>>& fields(const ReportDataView& v) { return v.fields_; }
};

struct ReportDefinition {
  QString name;
  int line = 0;
  Paper paper = Paper::A4;
  Orientation orientation = Orientation::Portrait;
  double width = 0, height = 0;  // Paper::Custom, in the project's units, as it lies in portrait
  std::vector<std::unique_ptr<ReportComponent>> pages;  // kind "Page"
};

struct ReportModel {
  QString source;   // the file's name, or empty for a project given as text
  QString baseDir;  // where image files are looked for
  ReportUnits units = ReportUnits::Millimetres;
  QHash<QString, QString> parameters;  // by lower-cased name
  std::vector<std::unique_ptr<ReportDataView>> views;
  std::vector<std::unique_ptr<ReportComponent>> globalPages;  // kind "GlobalPage"
  std::vector<ReportDefinition> reports;

  // Names compare without regard to case. A report or a global page may come once per orientation:
  // the lookups below take the variant of `orientation` and, when there is none (or no orientation
  // is given), the first of that name in the file.
  ReportComponent* page(const QString& name, std::optional<Orientation> orientation = {}) const;  // report or global page
  ReportComponent* globalPage(const QString& name, std::optional<Orientation> orientation = {}) const;
  ReportDataView* view(const QString& name) const;
  const ReportDefinition* report(const QString& name, std::optional<Orientation> orientation = {}) const;  // empty: the first
  // The page of exactly this name and orientation (report pages take their report's), or nullptr.
  ReportComponent* pageVariant(const QString& name, Orientation orientation) const;
  // The orientation of a page's variant: its report's, or its own for a global page.
  static Orientation variantOf(const ReportComponent& page);
};

double mmPerUnit(ReportUnits units);

// A copy of the whole model (every view, field, global page, report, page and component) that
// shares nothing that can be changed with the original.
std::unique_ptr<ReportModel> copyModel(const ReportModel& model);

// The component `name` anywhere under `root` (not inside referenced global pages), or nullptr.
ReportComponent* findInTree(const ReportComponent& root, const QString& name);

// The field a view lists under `name` (its Field name, its column, or the view's name followed by
// the column; any case), or nullptr. Fields the program asked of a view without Field children
// are listed too.
ReportDataField* listedField(const ReportDataView& view, const QString& name);

// A printIf= condition: "name=value", "name!=value", "name" (not empty), "!name" (empty); `name`
// is a parameter or View.Field, trimmed, and so is `value`.
struct ReportCondition {
  enum class Test { NotEmpty, Empty, Equal, Different };
  Test test = Test::NotEmpty;
  QString name, value;
};
ReportCondition parseCondition(const QString& condition);

// A text with each "{key}" replaced by `value(key)` (the key trimmed); "{{" and "}}" are literal
// braces, and a brace without its closing one stays as it is.
QString expandReportText(const QString& text, const std::function<QString(const QString& key)>& value);

}  // namespace plat
