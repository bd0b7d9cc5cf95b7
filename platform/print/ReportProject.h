#pragma once
// Report projects: a report's layout kept in a text file (XML) and read at run time, then run over
// named data connections onto layout pages (a LayoutDocument: PDF, printer and preview come from
// LayoutOutput). The program loads a project, sets parameters, finds components by page and name
// and adjusts them, sets display formats of data-view fields, registers its data connections and
// runs a report.
//
// ─── The project file ───────────────────────────────────────────────────────────────────────────
//
//   <ReportProject units="in">                              units: mm (default), cm, in, pt
//     <Parameter name="wISSQN" value="N"/>                  a parameter and its value by default
//     <DataView name="ItensCX" connection="ItensCXN">       a view over a named data connection
//       <Field name="ItensCXQCom" column="QCom" format="#,##0.000"/>   optional: see "Data views"
//     </DataView>
//     <GlobalPage name="GlobalCabecalho" width="8" height="1.5">   a block shared by report pages
//       ...components...
//     </GlobalPage>
//     <GlobalPage name="GlobalCabecalho" orientation="landscape"> ... </GlobalPage>   see "Variants"
//     <Report name="DANFE1" paper="A4" orientation="portrait">     paper: A4, A5, Letter, Legal,
//       <Page name="Page1">                                        Custom (with width, height)
//         ...components...
//         <PageRef name="Cab1" page="GlobalCabecalho" left="0.2" top="0.2"/>
//         <Region name="Region1" left="0.2" top="2" width="7.8" height="8">
//           <Band name="Titulos" kind="header" height="0.3"> ...components... </Band>
//           <Band name="Itens" kind="detail" dataView="ItensCX" height="0.2"> ... </Band>
//           <Band name="Band_ISS" kind="footer" height="1" printIf="wISSQN=S"> ... </Band>
//         </Region>
//       </Page>
//       <Page name="Page2" repeat="whileRows"> ... </Page>
//     </Report>
//     <Report name="DANFE1" paper="A4" orientation="landscape"> ...same page names... </Report>
//   </ReportProject>
//
// Units. Every position and size in the file (left, top, width, height, paper width and height,
// column gaps and widths, bar-code module widths) is in the project's `units`; ReportComponent's
// geometry reads and writes in the same units (a project in inches: setLeft(30) is 30 inches, off
// the page). Font sizes are always points; line widths are always points (1/72 in).
//
// Positions. Components of a page, and regions, are placed from the paper's top-left corner;
// components of a global page from the corner where it is placed; components of a band or section
// from the band's or section's top-left corner. Drawing follows the order of the file (later is in
// front; ReportComponent::bringToFront moves one to the end of its container).
//
// Components (elements; every one takes name, left, top, width, height, and printIf / visible):
//   Text       a fixed text: text="..." (see "Texts"), font="Arial", size="8" (points),
//              bold, italic, underline="true", color="#RRGGBB" or a colour name,
//              align="left|center|right", valign="top|middle|bottom", wrap="true" (break into
//              lines within the width), grow="true" (see "Growing"), angle="45" (degrees,
//              counter-clockwise about the top-left corner; rotated texts do not wrap). At
//              angle="90" (reading upwards) or "270" (downwards) the text lies in its box: align
//              places it along the box's height (left: from the end it starts reading at),
//              valign across its width (top: against the side the letters' tops face). Any other
//              angle with align="center" valign="middle" turns the text about its box's centre.
//   Memo       a Text that wraps (wrap defaults to true).
//   DataText   a Text whose text is a data field: field="View.Field" (see "Data views"); also
//              format="..." (a number mask overriding the field's display format), prefix, suffix.
//              A DataText may instead carry text="..." with fields and parameters inside braces.
//   DataMemo   a DataText that wraps (wrap defaults to true).
//   Line       a line from (left, top) to (left + width, top + height); lineWidth="1" (points),
//              color, style="solid|dot|dash". HLine and VLine are the same element (a horizontal
//              line has height 0, a vertical one width 0).
//   Rectangle  a frame: lineWidth, color, fill="#RRGGBB" (none: not filled), radius (units).
//              Square is the same element.
//   Image      a fixed picture: file="logo.png" (relative to the project file's folder) or
//              data="...base64..."; fit="stretch|keepAspect" (default keepAspect).
//              Bitmap is the same element.
//   DataImage  a picture from an image field (the bytes of a JPEG, PNG or BMP file): field=, fit=.
//   BarCode    type="code128|code128C|ean13|i2of5", field="View.Field" or text="...";
//              humanReadable="true" (the text under the bars, in font= and size=), moduleWidth
//              (units; default: the bars fill the width), color. Empty data draws nothing; data
//              the symbology cannot carry raises PrintError.
//   Section    a container with components of its own (placed from its corner); grow="true".
//   PageRef    places a global page's components: page="GlobalX", left, top (its corner here).
//              It may appear wherever components may (pages, bands, sections, global pages).
//   Region     (pages only) the area bands are laid out in, top to bottom: left, top, width, height.
//
// Bands (inside a region, stacked; a band has name, height, kind, printIf, visible; components
// inside it are placed from its corner; its width is the region's):
//   kind="header"   at the top of the region each time the region is printed
//   kind="title"    once per run, under the headers of the region's first print
//   kind="detail"   once per row of dataView="View", as many as fit; the rest continue the next
//                   time a region over the same view is printed (the view keeps its place during
//                   a run, so Page1's region and Page2's region share the rows).
//                   columns="3" lays rows across first (labels): columnGap (units) between
//                   columns, columnWidth (units; default: the region's width shared out).
//                   maxRows="20" (or a text such as "{ParametrosCX.LinhasPorPagina}"): at most so
//                   many rows each time the region is printed; 0 or empty: as many as fit.
//   kind="summary"  once, after the last row of the region's detail band (on the next print of
//                   the region when it does not fit)
//   kind="footer"   at the bottom of the region each time the region is printed
//   kind="band"     a plain band printed in the flow each time the region is printed
// A band taller than what is left of the region waits for the next print of the region, unless
// nothing has been placed in this print yet (then it is placed and may run past the bottom).
//
// Pages and repetition. The pages of a report are printed in the order of the file:
//   repeat="once" (default) printed once;
//   repeat="whileRows"      printed again and again while a detail band of one of its regions has
//                           rows left (or a summary still to print): zero times when the pages
//                           before it took all the rows;
//   repeat="untilDone"      printed at least once, then like whileRows (a simple list).
// A page (or a region) with printIf= false or visible="false" is left out. A page that would be
// printed again without placing a row raises PrintError. Page numbers count the pages of the run:
// "{page}" and "{pages}".
//
// Variants by orientation. A report and a global page may each be given twice under one name, once
// with orientation="portrait" (the default when the attribute is left out) and once with
// orientation="landscape"; the pages of a report variant may reuse the names of the other
// variant's pages (a page name is unique among the pages of one orientation). The orientation asked
// for with ReportProject::setOrientation picks the variant everywhere: run() and runInto() run the
// report of that orientation, and its page references take the global pages of that orientation;
// findComponent(page, name) finds the component in the page of that orientation, so adjustments
// made before a run reach the variant that runs. Where a name has no variant of the orientation
// asked for, the one there is serves (a portrait-only project run in landscape prints its portrait
// pages on landscape paper, as before). With no orientation asked for, a run takes the first report
// of the name in the file and its own orientation, and findComponent the variant of the first
// report's orientation. Data views and parameters belong to the project, not to a variant: both
// variants read the same views, so findDataView is the same whatever the orientation.
//
// Texts. In text="..." (Text, Memo, DataText, BarCode, and ReportComponent::setText):
//   {page}          the page's number in the run      {pages}  the run's page count (filled in
//                                                              when the pages are rendered)
//   {View.Field}    a field of a data view (formatted by its display format)
//   {name}          a parameter's value (empty when the parameter was never set)
//   {{ and }}       literal braces
// Line breaks in a text are "&#10;" in the file.
//
// Data views and fields. A DataView reads a connection registered with setConnection() under its
// connection name. Without Field children, the view's fields are the connection's columns; with
// them, only the fields listed (column= names the connection's column; format= its display
// format). A field is named, case-insensitively, by its Field name, by its column name, or by the
// view's name followed by the column name ("ItensCXQCom" for column "QCom" of view "ItensCX").
// The current row of a view is the row its detail band is printing; outside a detail band it is
// the row last printed, or the first row (an empty value when the view has no rows).
// Values: texts and memos as they are; integers in decimal; numbers through the display format
// (a mask of NumberMask: "#,##0.00", "#,###0.000", "#0"; Brazilian separators), without one as
// the shortest decimal with a comma ("1,5"); images are drawn by DataImage only.
//
// Conditions (printIf= on any component or band):
//   name=value   name!=value   name (not empty)   !name (empty)
// where name is a parameter or View.Field; values compare as texts, case-sensitively.
//
// Growing. A Text/Memo/DataText/DataMemo with grow="true" is as tall as its wrapped lines need
// (never less than its height); a Section with grow="true" grows with what grows inside it. When
// something grows, the components of the same container whose top lies at or below its bottom
// move down by as much, lines and frames that span it from above to below stretch to its new
// bottom, and the band (or section) grows with them; a growing band takes more of its region.
//
// Errors. A malformed project (not XML, an unknown element, attribute or attribute value, a missing
// name, a data field naming a view the project lacks, a PageRef naming a missing global page, two
// components of one name on one page) raises PrintError at load, naming the line. At run, a view
// whose connection was not registered, or a field the connection lacks, raises PrintError naming
// the view and the field, before anything is drawn.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/print/LayoutDocument.h"
#include "platform/print/PageSetup.h"
#include "platform/print/ReportDataConnection.h"

namespace plat {

enum class ReportUnits { Millimetres, Centimetres, Inches, Points };

// A component of a loaded project (texts, data texts, lines, frames, images, bar codes, sections,
// page references, regions, bands, pages). Geometry is in the project's units.
class ReportComponent {
 public:
  QString name() const { return d_.name; }
  QString kind() const { return d_.kind; }  // the element's name: "Text", "DataText", "Band" ...
  int line() const { return d_.line; }      // its line in the project file

  double left() const { return d_.left; }
  double top() const { return d_.top; }
  double width() const { return d_.width; }
  double height() const { return d_.height; }
  void setLeft(double v) { d_.left = v; }
  void setTop(double v) { d_.top = v; }
  void setWidth(double v) { d_.width = v; }
  void setHeight(double v) { d_.height = v; }

  double fontHeight() const { return d_.fontSize; }  // points
  void setFontHeight(double points) { d_.fontSize = points; }
  QColor fontColor() const { return d_.fontColor; }
  void setFontColor(const QColor& c) { d_.fontColor = c; }
  QString text() const { return d_.text; }  // the text= of texts and bar codes
  void setText(const QString& t) { d_.text = t; }
  QString dataField() const { return d_.field; }  // "View.Field", or empty
  double lineWidth() const { return d_.lineWidth; }  // points
  void setLineWidth(double points) { d_.lineWidth = points; }
  bool visible() const { return d_.visible; }
  void setVisible(bool v) { d_.visible = v; }

  // Draws it after (in front of) the other components of its container.
  void bringToFront();

  ReportComponent* parent() const { return parent_; }
  const std::vector<std::unique_ptr<ReportComponent>>& children() const { return children_; }

 private:
  friend struct ReportProjectAccess;
  struct Data {
    QString kind, name;
    int line = 0;
    double left = 0, top = 0, width = 0, height = 0;
    // Texts and fonts
    QString text, field, format, prefix, suffix;
    QString fontFamily = QStringLiteral("Arial");
    double fontSize = 10;
    bool bold = false, italic = false, underline = false;
    QColor fontColor = Qt::black;
    int align = 0;   // HAlign
    int valign = 1;  // VAlign (Top)
    bool wrap = false, grow = false;
    double angle = 0;
    // Lines and frames
    double lineWidth = 1;
    QColor lineColor = Qt::black;
    int lineStyle = 1;  // Qt::PenStyle
    QColor fill;
    double radius = 0;
    // Images and bar codes
    QImage image;  // a fixed picture, decoded once when the project is read
    bool keepAspect = true;
    int barcodeType = 0;  // BarcodeType
    bool humanReadable = false;
    double moduleWidth = 0;
    // Page references, bands, pages
    QString pageRef, dataView, bandKind, repeat, maxRows;
    int columns = 1;
    double columnGap = 0, columnWidth = 0;
    QString printIf;
    bool visible = true;
    Orientation orientation = Orientation::Portrait;  // pages: the variant they belong to
  };
  Data d_;
  ReportComponent* parent_ = nullptr;
  std::vector<std::unique_ptr<ReportComponent>> children_;
};

// A field of a data view: its display format can be changed before a run.
class ReportDataField {
 public:
  QString name() const { return name_; }
  QString column() const { return column_; }
  QString displayFormat() const { return format_; }
  void setDisplayFormat(const QString& mask) { format_ = mask; }

 private:
  friend struct ReportProjectAccess;
  QString name_, column_, format_;
};

class ReportDataView {
 public:
  QString name() const { return name_; }
  QString connectionName() const { return connection_; }
  // The field named `name` (Field name, column name, or view name + column name; any case). A view
  // with Field children returns nullptr for a name it does not list. A view without them takes its
  // fields from its connection's columns: asking for a name keeps it (with the format set on it)
  // until the run matches it to a column; a name that matches no column is then left unused.
  ReportDataField* field(const QString& name);

 private:
  friend struct ReportProjectAccess;
  QString name_, connection_;
  bool declared_ = false;  // fields listed in the file
  std::vector<std::unique_ptr<ReportDataField>> fields_;
};

class ReportProject {
 public:
  ReportProject();
  ~ReportProject();
  ReportProject(ReportProject&&) noexcept;
  ReportProject& operator=(ReportProject&&) noexcept;

  // Loads a project file, replacing what was loaded. Throws PrintError ("Arquivo de relatório
  // ... não encontrado." for a missing file; a malformed project names the line).
  void loadFile(const QString& path);
  // Loads a project from its text; `sourceName` names it in error messages.
  void loadText(const QString& xml, const QString& sourceName = {});
  // Loads a copy of what `other` has loaded (nothing shared with it), replacing what was loaded;
  // this project's parameters, connections and orientation stay. A project read once can so serve
  // many runs that each change their copy. Throws PrintError when `other` has nothing loaded.
  void loadCopyOf(const ReportProject& other);
  static ReportProject fromFile(const QString& path);
  static ReportProject fromText(const QString& xml, const QString& sourceName = {});
  // Forgets the loaded project (its components, views and adjustments); the connections and the
  // parameters the program set stay for the next project.
  void close();
  bool isOpen() const;

  ReportUnits units() const;
  // Millimetres in one project unit (25.4 for inches).
  double mmPerUnit() const;
  QStringList reportNames() const;

  // Parameters: the value set here (kept across loads and closes), else the file's, else empty.
  void setParameter(const QString& name, const QString& value);
  QString parameter(const QString& name) const;

  // A data connection by its name (not owned; it must outlive the runs). Replaces one of the same name.
  void setConnection(ReportDataConnection* connection);
  void removeConnection(const QString& name);

  // The component `componentName` of page `pageName` (a report page or a global page; anywhere in
  // its regions, bands and sections, not inside the global pages it references), or nullptr.
  // Names compare without regard to case. The page is the variant of the orientation asked for.
  ReportComponent* findComponent(const QString& pageName, const QString& componentName) const;
  ReportDataView* findDataView(const QString& name) const;

  // The orientation of the runs: picks the variant of reports and global pages (see "Variants by
  // orientation") and overrides the paper orientation of the report that runs (nullopt: as the
  // file says). Kept across loads and closes.
  void setOrientation(std::optional<Orientation> orientation);
  std::optional<Orientation> orientation() const;
  // The paper of a report (margins 0: the project places everything from the paper's corner), of
  // the variant of the orientation asked for. Empty name: the first report. Throws PrintError for
  // a report the project lacks.
  PageSetup pageSetup(const QString& reportName = {}) const;

  // Runs a report (empty name: the first) onto a new document of its paper.
  LayoutDocument run(const QString& reportName = {});
  // Runs it onto new pages added to `doc` (several runs in one document; page numbers count each
  // run's own pages); returns the number of pages added.
  int runInto(LayoutDocument& doc, const QString& reportName = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace plat
