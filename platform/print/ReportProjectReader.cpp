/*
 * Turns the XML of a report project into a ReportModel in one forward pass, throwing PrintError
 * with the source and line at the first problem found. The root reader hands each top-level
 * element to its own reader, and pages, regions, bands and components are then read recursively,
 * each reader stopping at its own end tag. Views are looked up while the text is being read, so a
 * view has to come before the bands and fields that use it. References to global pages may point
 * forward, so they are gathered on the way and checked after the whole text has been read.
 */
#include "platform/print/ReportProjectReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/print/Barcode.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/PrintError.h"

namespace plat {

namespace {

using Access = ReportProjectAccess;

// "Erro no projeto de relatório "x.xml", linha 12: ..." (the source left out when empty).
QString reportProjectError(const QString& source, int line, const QString& message) {
  const QString where = source.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(source);
  return QStringLiteral("Erro no projeto de relatório%1, linha %2: %3").arg(where).arg(line).arg(message);
}

// The attributes each element accepts.
const QSet<QString>& allowedAttributes(const QString& element) {
  static const QStringList common = {"name", "left", "top", "width", "height", "printIf", "visible"};
  static const QStringList font = {"font", "size", "bold", "italic", "underline", "color", "align", "valign", "wrap",
                                   "grow", "angle"};
  // Built on the first call and kept, so the references handed out stay valid for the rest of the
  // program.
  static const QHash<QString, QSet<QString>> table = [] {
    auto set = [](std::initializer_list<QStringList> lists) {
      QSet<QString> s;
      for (const QStringList& l : lists)
        for (const QString& a : l) s.insert(a);
      return s;
    };
    QHash<QString, QSet<QString>> t;
    t["ReportProject"] = set({{"units", "name"}});
    t["Parameter"] = set({{"name", "value"}});
    t["DataView"] = set({{"name", "connection"}});
    t["Field"] = set({{"name", "column", "format"}});
    t["GlobalPage"] = set({{"name", "width", "height", "orientation"}});
    t["Report"] = set({{"name", "paper", "orientation", "width", "height"}});
    t["Page"] = set({{"name", "repeat", "printIf", "visible"}});
    t["Region"] = set({common});
    t["Band"] = set({{"name", "kind", "height", "dataView", "columns", "columnGap", "columnWidth", "maxRows", "printIf", "visible"}});
    t["Text"] = set({common, font, {"text"}});
    t["Memo"] = t["Text"];
    t["DataText"] = set({common, font, {"text", "field", "format", "prefix", "suffix"}});
    t["DataMemo"] = t["DataText"];
    t["Line"] = set({common, {"lineWidth", "color", "style"}});
    t["Rectangle"] = set({common, {"lineWidth", "color", "style", "fill", "radius"}});
    t["Image"] = set({common, {"file", "data", "fit"}});
    t["DataImage"] = set({common, {"field", "fit"}});
    t["BarCode"] = set({common, {"type", "field", "text", "humanReadable", "moduleWidth", "color", "font", "size"}});
    t["Section"] = set({common, {"grow"}});
    t["PageRef"] = set({common, {"page"}});
    return t;
  }();
  // A kind without an entry gets this empty set and so accepts no attribute at all.
  static const QSet<QString> none;
  const auto it = table.find(element);
  return it == table.end() ? none : *it;
}

// Elements that share another's behaviour.
QString canonicalKind(const QString& element) {
  // The alias is resolved before anything is stored, so <HLine> is kept in the model as "Line" and
  // the run needs no case for it. Names without an alias come back unchanged, known or not;
  // isComponentKind decides on them afterwards.
  if (element == QLatin1String("HLine") || element == QLatin1String("VLine")) return QStringLiteral("Line");
  if (element == QLatin1String("Square")) return QStringLiteral("Rectangle");
  if (element == QLatin1String("Bitmap")) return QStringLiteral("Image");
  return element;
}

// The kinds that may stand in a page, a band or a section. Region and Band are left out on
// purpose: a region is accepted on report pages alone, and a band is read by readRegion.
bool isComponentKind(const QString& kind) {
  static const QSet<QString> kinds = {"Text", "Memo", "DataText", "DataMemo", "Line", "Rectangle", "Image",
                                      "DataImage", "BarCode", "Section", "PageRef"};
  return kinds.contains(kind);
}

// Reads one text into one model. It keeps a reference to the model and adds to it while reading,
// so the model has to outlive the reader.
class Reader {
 public:
  template <class Text>
  Reader(const Text& xml, ReportModel& model) : x_(xml), m_(model) {}

  // The stream also counts as ended once it meets an error, so the loop needs no error test of its
  // own. readRoot consumes everything up to the root's end tag.
  void read() {
    bool root = false;
    while (!x_.atEnd()) {
      x_.readNext();
      if (x_.isStartElement()) {
        if (x_.name() != QLatin1String("ReportProject"))
          fail(QStringLiteral("o projeto deve começar por <ReportProject>, não por <%1>.").arg(x_.name().toString()));
        root = true;
        readRoot();
      }
    }
    if (!root && (!x_.hasError() || x_.error() == QXmlStreamReader::PrematureEndOfDocumentError))
      fail(QStringLiteral("o projeto está vazio."), 1);
    if (x_.hasError())
      fail(QStringLiteral("o texto não é um XML válido (%1).").arg(x_.errorString()), int(x_.lineNumber()));
    // Comes last because a PageRef may name a global page written further down in the text.
    checkReferences();
  }

 private:
  // A negative line means the stream's current line. Checks made after the stream has moved on
  // pass the line stored with the component instead.
  [[noreturn]] void fail(const QString& message, int line = -1) const {
    throw PrintError(reportProjectError(m_.source, line < 0 ? int(x_.lineNumber()) : line, message));
  }

  int line() const { return int(x_.lineNumber()); }
  QString element() const { return x_.name().toString(); }

  // ── attributes ──
  void checkAttributes(const QString& kind) {
    // The set is chosen by the canonical kind but the message names the element as written: a
    // wrong attribute on <VLine> is tested against those of Line and reported for VLine.
    const QSet<QString>& allowed = allowedAttributes(kind);
    for (const QXmlStreamAttribute& a : x_.attributes())
      if (!allowed.contains(a.name().toString()))
        fail(QStringLiteral("o atributo \"%1\" não existe em <%2>.").arg(a.name().toString(), element()));
  }
  bool has(const char* name) const { return x_.attributes().hasAttribute(QLatin1String(name)); }
  // The fallback serves only for an absent attribute. One that is present but empty gives an empty
  // text, so font="" does not become Arial.
  QString str(const char* name, const QString& fallback = {}) const {
    return has(name) ? x_.attributes().value(QLatin1String(name)).toString() : fallback;
  }
  // Blanks alone count as missing, and the value comes back trimmed.
  QString required(const char* name) const {
    const QString v = str(name).trimmed();
    if (v.isEmpty()) fail(QStringLiteral("<%1> sem o atributo \"%2\".").arg(element(), QLatin1String(name)));
    return v;
  }
  // An absent attribute gives the fallback; one that is present but empty is an error, not zero.
  double num(const char* name, double fallback) const {
    if (!has(name)) return fallback;
    QString v = str(name).trimmed();
    // A decimal comma is accepted, so "12,5" reads as 12.5. Thousands separators are not:
    // "1.234,5" becomes "1.234.5" and is refused.
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) fail(QStringLiteral("o atributo \"%1\" de <%2> deve ser um número, não \"%3\".").arg(QLatin1String(name), element(), str(name)));
    return d;
  }
  bool boolean(const char* name, bool fallback) const {
    if (!has(name)) return fallback;
    const QString v = str(name).trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes") || v == QLatin1String("sim")) return true;
    if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no") || v == QStringLiteral("não") ||
        v == QLatin1String("nao"))
      return false;
    fail(QStringLiteral("o atributo \"%1\" de <%2> deve ser true ou false, não \"%3\".").arg(QLatin1String(name), element(), str(name)));
  }
  QColor color(const char* name, const QColor& fallback) const {
    if (!has(name)) return fallback;
    const QString v = str(name).trimmed();
    // An invalid QColor stands for no colour. The word is tested before the conversion, which
    // would refuse it as an unknown colour.
    if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return QColor();
    const QColor c(v);
    if (!c.isValid()) fail(QStringLiteral("a cor \"%1\" de <%2> não existe.").arg(v, element()));
    return c;
  }
  // One of `choices` (any case); its index.
  int choice(const char* name, const QStringList& choices, int fallback) const {
    // Callers use the index as an enum value or as a position in a second list, so the order of
    // `choices` matters as much as its words. The fallback is an index too.
    if (!has(name)) return fallback;
    const QString v = str(name).trimmed();
    for (int i = 0; i < choices.size(); ++i)
      if (choices[i].compare(v, Qt::CaseInsensitive) == 0) return i;
    fail(QStringLiteral("o atributo \"%1\" de <%2> não aceita \"%3\" (valores: %4).")
             .arg(QLatin1String(name), element(), v, choices.join(QStringLiteral(", "))));
  }

  // ── elements ──
  void readRoot() {
    checkAttributes(QStringLiteral("ReportProject"));
    // The order must follow ReportUnits, because the index is cast to it.
    static const QStringList units = {"mm", "cm", "in", "pt"};
    m_.units = ReportUnits(choice("units", units, 0));
    // This call returns false at the current element's end tag. Each child reader therefore has to
    // consume its own element completely, or the next call would step into what was left of it.
    while (x_.readNextStartElement()) {
      const QString e = element();
      if (e == QLatin1String("Parameter")) readParameter();
      else if (e == QLatin1String("DataView")) readDataView();
      else if (e == QLatin1String("GlobalPage")) readGlobalPage();
      else if (e == QLatin1String("Report")) readReport();
      else unknown(QStringLiteral("<ReportProject>"));
    }
  }

  [[noreturn]] void unknown(const QString& where) const {
    fail(QStringLiteral("o elemento <%1> não pode estar em %2.").arg(element(), where));
  }

  void readParameter() {
    checkAttributes(QStringLiteral("Parameter"));
    // Stored under the lower-case name so that lookups can ignore letter case. The value is kept
    // as written, blanks included.
    m_.parameters.insert(required("name").toLower(), str("value"));
    // Moves past the end tag; anything nested inside the element is ignored.
    x_.skipCurrentElement();
  }

  void readDataView() {
    checkAttributes(QStringLiteral("DataView"));
    // Built apart and added to the model only once its fields have been read.
    auto v = std::make_unique<ReportDataView>();
    Access::name(*v) = required("name");
    Access::connection(*v) = required("connection");
    if (m_.view(v->name())) fail(QStringLiteral("a visão de dados \"%1\" está repetida.").arg(v->name()));
    while (x_.readNextStartElement()) {
      if (element() != QLatin1String("Field")) unknown(QStringLiteral("<DataView>"));
      checkAttributes(QStringLiteral("Field"));
      auto f = std::make_unique<ReportDataField>();
      Access::column(*f) = str("column").trimmed();
      // Either attribute is enough. With column="QTD" alone the field is also called QTD, which is
      // why the column is stored first; with a name alone, the next step takes the name as the
      // column.
      Access::name(*f) = str("name", f->column()).trimmed();
      if (f->column().isEmpty()) Access::column(*f) = f->name();
      if (f->name().isEmpty()) fail(QStringLiteral("<Field> sem o atributo \"name\" nem \"column\"."));
      Access::format(*f) = str("format");
      Access::fields(*v).push_back(std::move(f));
      // The first <Field> closes the view: from then on a reference to a field it does not list is
      // refused while reading. A view without any stays open until its columns are known at run
      // time.
      Access::declared(*v) = true;
      x_.skipCurrentElement();
    }
    m_.views.push_back(std::move(v));
  }

  Orientation orientation() const {
    static const QStringList orientations = {"portrait", "landscape"};
    return Orientation(choice("orientation", orientations, 0));
  }

  void readGlobalPage() {
    auto page = newPage(QStringLiteral("GlobalPage"), orientation());
    auto& d = Access::data(*page);
    d.width = num("width", 0);
    d.height = num("height", 0);
    // Regions are refused here, so a global page holds fixed components and sections but no bands
    // of rows.
    readChildren(*page, false);
    m_.globalPages.push_back(std::move(page));
  }

  // A report page or a global page: its name is unique among the pages of its orientation (a page
  // may come once in portrait and once in landscape), and so are the names of the components it holds.
  std::unique_ptr<ReportComponent> newPage(const QString& kind, Orientation variant) {
    checkAttributes(kind);
    auto page = std::make_unique<ReportComponent>();
    auto& d = Access::data(*page);
    d.kind = kind;
    d.name = required("name");
    // Kept because later checks report this line after the stream has gone past it.
    d.line = line();
    d.orientation = variant;
    if (m_.pageVariant(d.name, variant)) fail(QStringLiteral("a página \"%1\" está repetida.").arg(d.name));
    // One set serves the whole page, so a name inside a band or section also clashes with one
    // directly on the page. It has to be emptied before the first child of the new page is read.
    names_.clear();
    return page;
  }

  void readReport() {
    checkAttributes(QStringLiteral("Report"));
    ReportDefinition r;
    r.name = required("name");
    r.line = line();
    static const QStringList papers = {"A4", "A5", "Letter", "Legal", "Custom"};
    r.paper = Paper(choice("paper", papers, 0));
    r.orientation = orientation();
    // Only an equal orientation makes a repetition; the same report name may come once in portrait
    // and once in landscape.
    if (const ReportDefinition* same = m_.report(r.name, r.orientation); same && same->orientation == r.orientation)
      fail(QStringLiteral("o relatório \"%1\" está repetido.").arg(r.name));
    r.width = num("width", 0);
    r.height = num("height", 0);
    if (r.paper == Paper::Custom && (r.width <= 0 || r.height <= 0))
      fail(QStringLiteral("o relatório \"%1\" de papel Custom precisa de width e height.").arg(r.name));
    // From here on the definition lives in the model and `r` is empty, so the loop below goes
    // through reports.back().
    m_.reports.push_back(std::move(r));
    while (x_.readNextStartElement()) {
      if (element() != QLatin1String("Page")) unknown(QStringLiteral("<Report>"));
      auto page = newPage(QStringLiteral("Page"), m_.reports.back().orientation);
      auto& d = Access::data(*page);
      static const QStringList repeats = {"once", "whileRows", "untilDone"};
      // Stores the spelling of the list, not that of the file: repeat="WHILEROWS" becomes
      // "whileRows", which the run compares exactly.
      d.repeat = repeats[choice("repeat", repeats, 0)];
      readCondition(d);
      readChildren(*page, true);
      m_.reports.back().pages.push_back(std::move(page));
    }
  }

  void readCondition(Access::ComponentData& d) {
    d.printIf = str("printIf").trimmed();
    d.visible = boolean("visible", true);
    // Needs d.line to be set already. A condition on a parameter has no dot in its name and passes
    // unchecked.
    checkFieldsOf(parseCondition(d.printIf).name, d.line);
  }

  // A "View.Field" reference must name a view of the project (the field is checked at run, when the
  // connection's columns are known, unless the view lists its fields).
  void checkFieldsOf(const QString& ref, int atLine) const {
    // The first dot splits the reference: "Vendas.Total" is field Total of view Vendas. A name
    // without a dot is a parameter or a page number and is accepted as it is.
    const qsizetype dot = ref.indexOf(QLatin1Char('.'));
    if (dot < 0) return;
    const QString viewName = ref.left(dot), fieldName = ref.mid(dot + 1);
    ReportDataView* view = m_.view(viewName);
    if (!view) fail(QStringLiteral("a visão de dados \"%1\" (do campo \"%2\") não existe no projeto.").arg(viewName, ref), atLine);
    if (Access::declared(*view) && !view->field(fieldName))
      fail(QStringLiteral("o campo \"%1\" não existe na visão de dados \"%2\".").arg(fieldName, viewName), atLine);
  }

  // The fields a text shows in braces (read as the run reads them: "{{" and "}}" are literal braces).
  void checkTextFields(const QString& text, int atLine) const {
    // The expansion serves only to find the keys, so the callback returns nothing useful and the
    // resulting text is dropped.
    expandReportText(text, [&](const QString& key) {
      checkFieldsOf(key, atLine);
      return QString();
    });
  }

  // Components (and, on report pages, regions) inside `parent`, up to its end tag.
  void readChildren(ReportComponent& parent, bool regionsAllowed) {
    while (x_.readNextStartElement()) {
      const QString e = element();
      const QString kind = canonicalKind(e);
      // Where regions are not allowed, a <Region> falls through to the error below, since
      // isComponentKind does not list it.
      if (kind == QLatin1String("Region") && regionsAllowed) {
        readRegion(parent);
      } else if (isComponentKind(kind)) {
        readComponent(parent, kind);
      } else {
        unknown(QStringLiteral("<%1>").arg(Access::data(parent).kind));
      }
    }
  }

  // The part that regions, bands and components have in common: attributes checked, name
  // registered, box and condition read, child given to its parent. The children are held by
  // pointer, so the returned reference survives the adding of siblings.
  Access::ComponentData& newChild(ReportComponent& parent, const QString& kind) {
    checkAttributes(kind);
    auto c = std::make_unique<ReportComponent>();
    auto& d = Access::data(*c);
    d.kind = kind;
    d.name = str("name").trimmed();
    d.line = line();
    // Unnamed components are allowed and never clash. Letter case is ignored, so "Total" and
    // "TOTAL" count as the same name.
    if (!d.name.isEmpty()) {
      if (names_.contains(d.name.toLower()))
        fail(QStringLiteral("o componente \"%1\" está repetido na página.").arg(d.name));
      names_.insert(d.name.toLower());
    }
    // A band does not accept left, top or width, so these stay 0 for it; the run places it by its
    // order in the region.
    d.left = num("left", 0);
    d.top = num("top", 0);
    d.width = num("width", 0);
    d.height = num("height", 0);
    readCondition(d);
    return Access::data(Access::adopt(parent, std::move(c)));
  }

  void readRegion(ReportComponent& page) {
    newChild(page, QStringLiteral("Region"));
    // newChild returns only the data. The component itself is the parent's last child, and has to
    // be fetched before another is added.
    ReportComponent& region = *Access::children(page).back();
    while (x_.readNextStartElement()) {
      if (element() != QLatin1String("Band")) unknown(QStringLiteral("<Region>"));
      readBand(region);
    }
  }

  void readBand(ReportComponent& region) {
    auto& d = newChild(region, QStringLiteral("Band"));
    static const QStringList kinds = {"band", "header", "title", "detail", "summary", "footer"};
    // As with `repeat`, the spelling of the list is stored; a band without a kind is a plain
    // "band".
    d.bandKind = kinds[choice("kind", kinds, 0)];
    d.height = num("height", 0);
    d.dataView = str("dataView").trimmed();
    // The fraction is cut off, so 2.9 gives two columns while 0.5 gives none and is refused below.
    d.columns = int(num("columns", 1));
    d.columnGap = num("columnGap", 0);
    d.columnWidth = num("columnWidth", 0);
    // Kept as text because it may hold a parameter or field in braces, whose value is known only
    // at run time.
    d.maxRows = str("maxRows").trimmed();
    checkTextFields(d.maxRows, d.line);
    if (d.columns < 1) fail(QStringLiteral("a banda \"%1\" deve ter ao menos uma coluna.").arg(d.name));
    if (d.bandKind == QLatin1String("detail")) {
      // A detail band is driven by the rows of its view, so it cannot go without one, and the view
      // must already have been read.
      if (d.dataView.isEmpty()) fail(QStringLiteral("a banda de detalhe \"%1\" precisa de dataView.").arg(d.name));
      if (!m_.view(d.dataView)) fail(QStringLiteral("a visão de dados \"%1\" não existe no projeto.").arg(d.dataView));
    }
    readChildren(*Access::children(region).back(), false);
  }

  void readComponent(ReportComponent& parent, const QString& kind) {
    auto& d = newChild(parent, kind);
    ReportComponent& self = *Access::children(parent).back();
    const bool memo = kind == QLatin1String("Memo") || kind == QLatin1String("DataMemo");
    // Every attribute is read for every kind. Those a kind does not accept were refused in
    // newChild, so here they simply take their defaults.
    d.text = str("text");
    d.field = str("field").trimmed();
    d.format = str("format");
    d.prefix = str("prefix");
    d.suffix = str("suffix");
    d.fontFamily = str("font", QStringLiteral("Arial"));
    d.fontSize = num("size", kind == QLatin1String("BarCode") ? 8 : 10);
    d.bold = boolean("bold", false);
    d.italic = boolean("italic", false);
    d.underline = boolean("underline", false);
    // One colour serves text, lines and bars alike. With color="none" the colour is invalid and
    // black is used instead, unlike `fill`, which stays empty.
    const QColor c = color("color", Qt::black);
    d.fontColor = c.isValid() ? c : QColor(Qt::black);
    d.lineColor = d.fontColor;
    d.align = int(HAlign(choice("align", {"left", "center", "right"}, 0)));
    // The index goes through a list of enumerators, so the words need not follow the order of
    // VAlign. Line styles and barcode types are mapped in the same way.
    static const QList<VAlign> valigns = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
    d.valign = int(valigns[choice("valign", {"top", "middle", "bottom"}, 0)]);
    d.wrap = boolean("wrap", memo);
    d.grow = boolean("grow", false);
    d.angle = num("angle", 0);
    // In points, whatever the units of the project; the run converts it apart from the other
    // measures.
    d.lineWidth = num("lineWidth", 1);
    static const QList<Qt::PenStyle> styles = {Qt::SolidLine, Qt::DotLine, Qt::DashLine};
    d.lineStyle = int(styles[choice("style", {"solid", "dot", "dash"}, 0)]);
    d.fill = color("fill", QColor());
    d.radius = num("radius", 0);
    d.keepAspect = choice("fit", {"stretch", "keepAspect"}, 1) == 1;
    static const QList<BarcodeType> types = {BarcodeType::Code128, BarcodeType::Code128C, BarcodeType::Ean13,
                                             BarcodeType::Interleaved2of5};
    d.barcodeType = int(types[choice("type", {"code128", "code128C", "ean13", "i2of5"}, 0)]);
    d.humanReadable = boolean("humanReadable", false);
    d.moduleWidth = num("moduleWidth", 0);
    d.pageRef = str("page").trimmed();

    const bool dataBound = kind == QLatin1String("DataText") || kind == QLatin1String("DataMemo") ||
                           kind == QLatin1String("DataImage");
    // Tested first so that the message asks for the field alone. A DataText or DataMemo may do
    // with a text that has fields in braces.
    if (kind == QLatin1String("DataImage") && d.field.isEmpty())
      fail(QStringLiteral("<%1> \"%2\" precisa de field.").arg(element(), d.name));
    if (dataBound && d.field.isEmpty() && d.text.isEmpty())
      fail(QStringLiteral("<%1> \"%2\" precisa de field ou text.").arg(element(), d.name));
    if (!d.field.isEmpty()) {
      // checkFieldsOf would take a name without a dot for a parameter, which `field` cannot be.
      if (!d.field.contains(QLatin1Char('.')))
        fail(QStringLiteral("o campo \"%1\" deve ser escrito como Visão.Campo.").arg(d.field));
      checkFieldsOf(d.field, d.line);
    }
    checkTextFields(d.text, d.line);
    if (kind == QLatin1String("PageRef")) {
      if (d.pageRef.isEmpty()) fail(QStringLiteral("<PageRef> sem o atributo \"page\"."));
      // Only the pointer is kept; the model owns the component, and it does not move when its page
      // is added to the model.
      pageRefs_.push_back(&self);
    }
    if (kind == QLatin1String("Image")) readImage(d);

    // A section reads its own children and so reaches its end tag. The other kinds skip to theirs,
    // ignoring nested content.
    if (kind == QLatin1String("Section")) readChildren(self, false);
    else x_.skipCurrentElement();
  }

  // Loads the picture while reading, so the run needs no file. When both attributes are given,
  // `file` wins over `data`.
  void readImage(Access::ComponentData& d) {
    QByteArray bytes;
    if (has("file")) {
      // A relative name is taken from the project's folder; an absolute one is used as it stands.
      const QString path = QDir(m_.baseDir).filePath(str("file"));
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("o arquivo de imagem \"%1\" não foi encontrado.").arg(path));
      bytes = f.readAll();
    } else {
      bytes = QByteArray::fromBase64(str("data").toLatin1());
    }
    // Without bytes the image stays null and the run draws nothing for it. Bytes that are not a
    // readable picture are an error.
    if (bytes.isEmpty()) return;
    d.image = QImage::fromData(bytes);
    if (d.image.isNull()) fail(QStringLiteral("a imagem de \"%1\" não pôde ser lida.").arg(d.name));
  }

  // Every PageRef names a global page, and no global page contains itself.
  void checkReferences() const {
    // Names are tested before the search for cycles, which follows the same references to their
    // pages.
    for (const ReportComponent* ref : pageRefs_)
      if (!m_.globalPage(Access::data(*ref).pageRef))
        fail(QStringLiteral("a página global \"%1\" não existe no projeto.").arg(Access::data(*ref).pageRef), ref->line());
    // A run in either orientation follows the references to the variants of its orientation.
    for (const Orientation o : {Orientation::Portrait, Orientation::Landscape})
      for (const auto& g : m_.globalPages)
        if (m_.globalPage(g->name(), o) == g.get()) checkCycle(*g, {}, o);
  }

  // `path` holds the pages from the start down to this one and is copied for each branch. A page
  // used twice side by side is therefore no cycle, but A with B inside and A again inside B is:
  // the path is then a, b and the next target is a.
  void checkCycle(const ReportComponent& page, QStringList path, Orientation o) const {
    path << page.name().toLower();
    forEachRef(page, [&](const ReportComponent& ref) {
      const ReportComponent* target = m_.globalPage(Access::data(ref).pageRef, o);
      if (path.contains(target->name().toLower()))
        fail(QStringLiteral("a página global \"%1\" inclui a si mesma.").arg(target->name()), ref.line());
      checkCycle(*target, path, o);
    });
  }

  template <class F>
  static void forEachRef(const ReportComponent& root, const F& f) {
    // Goes through all levels, so a reference inside a section is found too.
    for (const auto& c : root.children()) {
      if (c->kind() == QLatin1String("PageRef")) f(*c);
      forEachRef(*c, f);
    }
  }

  QXmlStreamReader x_;
  ReportModel& m_;
  QSet<QString> names_;  // components of the page being read, lower-cased
  // Not owned; checkReferences reads them once the text has ended.
  std::vector<const ReportComponent*> pageRefs_;
};

}  // namespace

// The model is neither emptied first nor restored after an error, so what was read before the
// faulty line stays in it.
void readReportProject(const QString& xml, ReportModel& model) { Reader(xml, model).read(); }
void readReportProject(const QByteArray& xml, ReportModel& model) { Reader(xml, model).read(); }

}  // namespace plat
