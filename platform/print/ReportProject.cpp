/*
 * Holds a loaded report model together with the settings a program makes around it, and joins the
 * two when a report runs. Loading builds a model through the reader or by copying another
 * project's; lookups then hand out pointers into that model, so adjustments made through them are
 * what the next run prints. Parameters, connections and orientation are kept outside the model and
 * therefore outlast it. A run needs a loaded model, and gathers all of this into one input for the
 * runner.
 */
#include "platform/print/ReportProject.h"

#include <QFile>
#include <QFileInfo>

#include "platform/print/PrintError.h"
#include "platform/print/ReportModel.h"
#include "platform/print/ReportProjectReader.h"
#include "platform/print/ReportRunner.h"

namespace plat {

struct ReportProject::Impl {
  std::unique_ptr<ReportModel> model;
  QHash<QString, QString> parameters;  // set by the program, by lower-cased name
  QHash<QString, ReportDataConnection*> connections;
  std::optional<Orientation> orientation;

  const ReportModel& loaded() const {
    if (!model) throw PrintError(QStringLiteral("Nenhum projeto de relatório foi carregado."));
    return *model;
  }
  // An empty name gives the first report, so failing on one means the project has no reports; that
  // is why it has its own message.
  const ReportDefinition& report(const QString& name) const {
    const ReportDefinition* r = loaded().report(name, orientation);
    if (!r) {
      if (name.isEmpty()) throw PrintError(QStringLiteral("O projeto de relatório não tem nenhum relatório."));
      throw PrintError(QStringLiteral("O relatório \"%1\" não existe no projeto.").arg(name));
    }
    return *r;
  }
  // The variant the program's lookups adjust: the orientation asked for, else the first report's.
  std::optional<Orientation> variant() const {
    // Without a requested orientation the first report decides: if it is landscape, lookups adjust
    // landscape pages.
    if (orientation || !model) return orientation;
    const ReportDefinition* first = model->report(QString());
    return first ? std::optional<Orientation>(first->orientation) : std::nullopt;
  }
  template <class Text>
  void load(const Text& xml, const QString& source, const QString& baseDir) {
    // Reads into a fresh model and swaps it in only at the end, so a project that fails to read
    // leaves the previous one loaded.
    auto m = std::make_unique<ReportModel>();
    m->source = source;
    m->baseDir = baseDir;
    readReportProject(xml, *m);
    model = std::move(m);
  }
};

ReportProject::ReportProject() : d_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
ReportProject::~ReportProject() = default;
ReportProject::ReportProject(ReportProject&&) noexcept = default;
ReportProject& ReportProject::operator=(ReportProject&&) noexcept = default;

void ReportProject::loadFile(const QString& path) {
  const QFileInfo info(path);
  QFile f(path);
  if (!info.isFile() || !f.open(QIODevice::ReadOnly))
    throw PrintError(QStringLiteral("Arquivo de relatório \"%1\" não encontrado.").arg(path));
  d_->load(f.readAll(), info.fileName(), info.absolutePath());
}

void ReportProject::loadText(const QString& xml, const QString& sourceName) { d_->load(xml, sourceName, QString()); }

// The copy is complete before the old model is released, so a project may even copy itself.
void ReportProject::loadCopyOf(const ReportProject& other) { d_->model = copyModel(other.d_->loaded()); }

ReportProject ReportProject::fromFile(const QString& path) {
  ReportProject p;
  p.loadFile(path);
  return p;
}

ReportProject ReportProject::fromText(const QString& xml, const QString& sourceName) {
  ReportProject p;
  p.loadText(xml, sourceName);
  return p;
}

// Pointers obtained from findComponent and findDataView die with the model.
void ReportProject::close() { d_->model.reset(); }

bool ReportProject::isOpen() const { return d_->model != nullptr; }

ReportUnits ReportProject::units() const { return d_->loaded().units; }

double ReportProject::mmPerUnit() const { return plat::mmPerUnit(units()); }

QStringList ReportProject::reportNames() const {
  QStringList names;
  if (d_->model)
    for (const ReportDefinition& r : d_->model->reports)
      if (!names.contains(r.name, Qt::CaseInsensitive)) names << r.name;
  return names;
}

void ReportProject::setParameter(const QString& name, const QString& value) { d_->parameters.insert(name.toLower(), value); }

QString ReportProject::parameter(const QString& name) const {
  const QString key = name.toLower();
  // Tests for presence, not content: a parameter set to empty text still hides the file's value.
  if (d_->parameters.contains(key)) return d_->parameters.value(key);
  return d_->model ? d_->model->parameters.value(key) : QString();
}

void ReportProject::setConnection(ReportDataConnection* connection) {
  if (connection) d_->connections.insert(connection->name().toLower(), connection);
}

void ReportProject::removeConnection(const QString& name) { d_->connections.remove(name.toLower()); }

ReportComponent* ReportProject::findComponent(const QString& pageName, const QString& componentName) const {
  if (!d_->model) return nullptr;
  const ReportComponent* page = d_->model->page(pageName, d_->variant());
  return page ? findInTree(*page, componentName) : nullptr;
}

ReportDataView* ReportProject::findDataView(const QString& name) const {
  return d_->model ? d_->model->view(name) : nullptr;
}

void ReportProject::setOrientation(std::optional<Orientation> orientation) { d_->orientation = orientation; }

std::optional<Orientation> ReportProject::orientation() const { return d_->orientation; }

PageSetup ReportProject::pageSetup(const QString& reportName) const {
  return reportPageSetup(d_->loaded(), d_->report(reportName), d_->orientation);
}

LayoutDocument ReportProject::run(const QString& reportName) {
  LayoutDocument doc(pageSetup(reportName));
  runInto(doc, reportName);
  return doc;
}

int ReportProject::runInto(LayoutDocument& doc, const QString& reportName) {
  ReportRunInput in;
  in.model = &d_->loaded();
  in.report = &d_->report(reportName);
  // The requested orientation wins even over a report found as a fallback: a portrait-only report
  // run in landscape keeps its portrait definition but passes Landscape on.
  in.orientation = d_->orientation.value_or(in.report->orientation);
  in.parameters = in.model->parameters;
  // Inserted after the file's defaults so they overwrite them: wISSQN "N" in the file and "S" from
  // the program runs as "S". Both sides use lower-cased keys, without which the two would coexist.
  for (auto it = d_->parameters.cbegin(); it != d_->parameters.cend(); ++it) in.parameters.insert(it.key(), it.value());
  in.connections = d_->connections;
  return runReport(in, doc);
}

}  // namespace plat
