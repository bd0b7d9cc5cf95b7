/*
 * Prints a report from its model into a LayoutDocument, with one Runner for each run. It first
 * walks the report's pages to resolve names and open connections, then prints them in order; each
 * print of a page works out where its components lie, draws them, and lets its regions take rows
 * from the data views. The row cursors and region states last for the whole run, which is how a
 * repeated page continues where its previous print stopped. Positions are kept in project units
 * and turned into millimetres on drawing. The total page count is known only at the end, so texts
 * that show it use a document variable set last.
 */
#include "platform/print/ReportRunner.h"

#include <QImage>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <set>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/NumberMask.h"
#include "platform/print/PrintError.h"

namespace plat {

namespace {

using Access = ReportProjectAccess;
using Data = Access::ComponentData;

// Tolerance for comparing sums of doubles, so that a band which fits exactly is not sent to the
// next page by a rounding error.
constexpr double kEps = 1e-6;

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool is(const ReportComponent& c, const char* kind) { return c.kind() == QLatin1String(kind); }
bool isText(const ReportComponent& c) {
  return is(c, "Text") || is(c, "Memo") || is(c, "DataText") || is(c, "DataMemo");
}
bool isBandKind(const ReportComponent& c, const char* kind) { return Access::data(c).bandKind == QLatin1String(kind); }

// A data view during a run: its connection opened once, its place in the rows.
struct ViewState {
  ReportDataView* view = nullptr;
  ReportDataConnection* connection = nullptr;
  std::vector<ReportColumn> columns;
  std::vector<QString> formats;  // display format of each column
  int count = 0;
  int cursor = 0;    // the next row a detail band prints
  int current = -1;  // the row fields read (-1: the first)
  // The row now held in `values`; -1 before any has been fetched.
  int loaded = -1;
  QVariantList values;

  int row() const { return current < 0 ? 0 : current; }
  bool hasRows() const { return cursor < count; }
  // Gives an invalid value when the view has no such row or the column is negative, so fields of
  // an empty view print as nothing.
  QVariant value(int column) {
    const int r = row();
    if (r >= count || column < 0) return {};
    // A row is fetched once and then serves all its fields, which are read at least twice: for
    // measuring or conditions, and for drawing.
    if (loaded != r) {
      values = connection->row(r);
      loaded = r;
    }
    return values.value(column);
  }
};

// `view` points into the runner's views, which are held by pointer and stay put for the whole run.
struct FieldRef {
  ViewState* view = nullptr;
  int column = -1;
};

// Where the components of a container lie once what grows has grown.
struct Placement {
  bool shown = false;
  double shift = 0;   // moved down by this (units)
  double growth = 0;  // taller by this (units)
};
// `places` runs parallel to the container's children: entry i belongs to child i.
struct Arrangement {
  std::vector<Placement> places;
  double growth = 0;  // how much the container grows
};

// Kept for each region across the prints of its page. `started` tells that a row has been printed,
// so a summary still missing may ask for one more page.
struct RegionState {
  bool titleDone = false;
  bool started = false;
  bool summaryDone = false;
};

// Rounds before writing, which removes the noise of binary fractions, and writes a decimal comma.
QString numberText(double v) {
  QString s = QString::fromStdString(Decimal::fromDouble(v, 9, Rounding::HalfAwayFromZero).toString());
  return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Holds references to the input and the document, so both must outlive it. Cursors and states are
// never reset, so an object serves for a single run.
class Runner {
 public:
  Runner(const ReportRunInput& in, LayoutDocument& doc)
      : in_(in), m_(*in.model), doc_(doc), k_(mmPerUnit(in.model->units)) {
    // Each run takes its own variable name, reportPages1, reportPages2 and so on, so several
    // reports printed into one document keep separate page counts.
    static std::atomic<int> runs{0};
    pagesVariable_ = QStringLiteral("reportPages%1").arg(++runs);
  }

  int run() {
    // Covers hidden pages as well, and has to finish before the first page is drawn.
    for (const auto& page : in_.report->pages) check(*page);
    for (const auto& page : in_.report->pages) {
      // Tested once for the page, not again between its repetitions.
      if (!shown(*page)) continue;
      const QString repeat = Access::data(*page).repeat;
      if (repeat == QLatin1String("once")) {
        printPage(*page);
        continue;
      }
      // The difference between the two repeating modes: with no rows at all, "untilDone" still
      // prints one page and "whileRows" prints none.
      bool first = repeat == QLatin1String("untilDone");
      while (first || pageHasMore(*page)) {
        // A print that moved no row and no summary forward would be followed by the same one for
        // ever. Only the obligatory first print of "untilDone" may make no progress.
        if (!printPage(*page) && !first)
          throw PrintError(QStringLiteral("A página \"%1\" do relatório \"%2\" se repetiria sem imprimir nenhuma linha.")
                               .arg(page->name(), in_.report->name));
        first = false;
      }
    }
    // Set after the last page, when the count is final; the texts drawn earlier refer to it by
    // name.
    doc_.setVariable(pagesVariable_, QString::number(pages_));
    return pages_;
  }

 private:
  // ── checks and data ──
  [[noreturn]] void fail(const ReportComponent& c, const QString& message) const {
    // A component without a name is identified by its kind, and in both cases by its line.
    const QString who = c.name().isEmpty() ? QStringLiteral("<%1>").arg(c.kind()) : QStringLiteral("\"%1\"").arg(c.name());
    throw PrintError(QStringLiteral("%1 (componente %2, linha %3).").arg(message, who).arg(c.line()));
  }

  // Opens the view's connection on first use and returns the same state from then on. Two bands on
  // one view therefore share its cursor, and the second goes on from where the first stopped.
  ViewState& viewState(const QString& name, const ReportComponent& at) {
    ReportDataView* view = m_.view(name);
    if (!view) fail(at, QStringLiteral("A visão de dados \"%1\" não existe no projeto").arg(name));
    auto it = views_.find(view);
    if (it != views_.end()) return *it->second;
    // The caller has to fill `connections` with lower-case names.
    ReportDataConnection* conn = in_.connections.value(view->connectionName().toLower());
    if (!conn)
      throw PrintError(QStringLiteral("A conexão de dados \"%1\" da visão \"%2\" não foi informada.")
                           .arg(view->connectionName(), view->name()));
    auto state = std::make_unique<ViewState>();
    state->view = view;
    state->connection = conn;
    state->columns = conn->columns();
    // A negative count is taken as no rows.
    state->count = std::max(0, conn->open());
    state->formats.resize(state->columns.size());
    for (const auto& f : Access::fields(*view)) {
      const int col = f->column().isEmpty() ? matchColumn(*state, f->name()) : columnIndex(*state, f->column());
      // A listed field whose column the connection lacks is passed over here; it raises an error
      // only when something refers to it.
      if (col >= 0 && !f->displayFormat().isEmpty()) state->formats[std::size_t(col)] = f->displayFormat();
    }
    return *views_.emplace(view, std::move(state)).first->second;
  }

  static int columnIndex(const ViewState& s, const QString& column) {
    for (std::size_t i = 0; i < s.columns.size(); ++i)
      if (sameName(s.columns[i].name, column)) return int(i);
    return -1;
  }
  // A field name read as a column name, or as the view's name followed by a column name.
  static int matchColumn(const ViewState& s, const QString& name) {
    // For a view Vendas with a column Total, both "Total" and "VendasTotal" match. The first
    // column that fits wins.
    for (std::size_t i = 0; i < s.columns.size(); ++i)
      if (sameName(s.columns[i].name, name) || sameName(s.view->name() + s.columns[i].name, name)) return int(i);
    return -1;
  }

  // Resolves "View.Field" once and remembers it by its lower-case text. The reference must hold a
  // dot; valueOf makes sure of it for names in texts and conditions, the reader for the `field`
  // attribute.
  FieldRef field(const QString& ref, const ReportComponent& at) {
    const QString key = ref.toLower();
    const auto cached = fields_.constFind(key);
    if (cached != fields_.constEnd()) return *cached;
    const qsizetype dot = ref.indexOf(QLatin1Char('.'));
    const QString fieldName = ref.mid(dot + 1).trimmed();
    ViewState& s = viewState(ref.left(dot).trimmed(), at);
    // A view with Field children reads the field it lists under that name (as the project was
    // checked when read); one without them reads the connection's columns.
    int col = -1;
    if (Access::declared(*s.view)) {
      if (const ReportDataField* f = listedField(*s.view, fieldName)) col = columnIndex(s, f->column());
    } else {
      col = matchColumn(s, fieldName);
    }
    if (col < 0)
      fail(at, QStringLiteral("O campo \"%1\" não existe na visão de dados \"%2\"").arg(fieldName, s.view->name()));
    const FieldRef r{&s, col};
    fields_.insert(key, r);
    return r;
  }

  // The field's value as text, through `format` or the field's display format.
  QString fieldText(const FieldRef& f, const QString& format = {}) {
    const QVariant v = f.view->value(f.column);
    // A null value is an empty text, which is also what the conditions on empty values go by.
    if (v.isNull() || !v.isValid()) return {};
    const ReportColumn& col = f.view->columns[std::size_t(f.column)];
    // The component's own format wins over the one its view lists for the field. Masks apply to
    // integers and numbers only; text is returned as it is.
    const QString mask = format.isEmpty() ? f.view->formats[std::size_t(f.column)] : format;
    switch (col.type) {
      case ReportFieldType::Integer:
        return mask.isEmpty() ? QString::number(v.toLongLong()) : formatMask(Decimal(v.toLongLong()), mask);
      case ReportFieldType::Number:
        return mask.isEmpty() ? numberText(v.toDouble())
                              : formatMask(Decimal::fromDouble(v.toDouble(), 9, Rounding::HalfAwayFromZero), mask);
      case ReportFieldType::Image: return {};
      case ReportFieldType::Text:
      case ReportFieldType::Memo: break;
    }
    return v.toString();
  }

  // An unknown parameter gives an empty text rather than an error. The caller has to supply
  // lower-case names.
  QString parameter(const QString& name) const { return in_.parameters.value(name.trimmed().toLower()); }

  // A parameter, or View.Field.
  QString valueOf(const QString& name, const ReportComponent& at) {
    return name.contains(QLatin1Char('.')) ? fieldText(field(name, at)) : parameter(name);
  }

  // A text with its "{...}" parts filled in; `pages` tells whether it shows the page count.
  QString expand(const QString& text, const ReportComponent& at, bool* pages = nullptr) {
    return expandReportText(text, [&](const QString& key) {
      // Compared exactly, so "{Page}" is read as a parameter. pages_ already counts the page being
      // drawn.
      if (key == QLatin1String("page")) return QString::number(pages_);
      if (key == QLatin1String("pages")) {
        // The total is not known yet, so the text gets a marker such as "{reportPages3}" for the
        // document to fill in. The flag tells drawText to use the call that understands such
        // markers.
        if (pages) *pages = true;
        return QStringLiteral("{%1}").arg(pagesVariable_);
      }
      return valueOf(key, at);
    });
  }

  bool condition(const ReportComponent& c) {
    const QString& cond = Access::data(c).printIf;
    if (cond.isEmpty()) return true;
    const ReportCondition t = parseCondition(cond);
    // Conditions compare text as it would be printed, display format and decimal comma included,
    // not the raw value.
    const QString value = valueOf(t.name, c);
    switch (t.test) {
      case ReportCondition::Test::NotEmpty: return !value.isEmpty();
      case ReportCondition::Test::Empty: return value.isEmpty();
      case ReportCondition::Test::Equal: return value == t.value;
      case ReportCondition::Test::Different: break;
    }
    return value != t.value;
  }

  // A component switched off by `visible` does not have its condition evaluated.
  bool shown(const ReportComponent& c) { return Access::data(c).visible && condition(c); }

  // Resolves every field, view and connection the report uses, so that a wrong name stops the run
  // before anything is drawn.
  void check(const ReportComponent& c) {
    const Data& d = Access::data(c);
    // The results of these calls are thrown away; they matter for the errors they raise and for
    // the connections they open and the fields they remember.
    if (!d.field.isEmpty()) field(d.field, c);
    expand(d.text, c);
    expand(d.maxRows, c);
    if (!d.printIf.isEmpty()) condition(c);
    if (!d.dataView.isEmpty()) viewState(d.dataView, c);
    if (is(c, "PageRef")) {
      const ReportComponent* g = m_.globalPage(d.pageRef, in_.orientation);
      if (!g) fail(c, QStringLiteral("A página global \"%1\" não existe no projeto").arg(d.pageRef));
      // A global page is checked once however many references lead to it, which also ends the
      // recursion.
      if (checked_.insert(g).second) check(*g);
    }
    for (const auto& child : c.children()) check(*child);
  }

  // ── measures ──
  LayoutFont fontOf(const Data& d) const {
    LayoutFont f;
    f.family = d.fontFamily;
    // A size of zero or less becomes one point, so that the text measures get a usable font.
    f.pointSize = d.fontSize > 0 ? d.fontSize : 1;
    f.bold = d.bold;
    f.italic = d.italic;
    f.underline = d.underline;
    f.color = d.fontColor;
    return f;
  }

  QString textOf(const ReportComponent& c, bool* pages = nullptr) {
    const Data& d = Access::data(c);
    // A field takes precedence over the text. The prefix and suffix are printed even when the
    // field itself is empty.
    if (!d.field.isEmpty()) return d.prefix + fieldText(field(d.field, c), d.format) + d.suffix;
    return expand(d.text, c, pages);
  }

  // How much taller than its set height a component must be to show its content, in units. It
  // never shrinks: three lines of 4 mm in a box 5 mm high grow by 7, and one line grows by
  // nothing.
  double growthOf(const ReportComponent& c) {
    const Data& d = Access::data(c);
    if (!d.grow) return 0;
    // A section grows by what its children need, measured by the same arrangement that later draws
    // it.
    if (is(c, "Section")) return arrange(c).growth;
    // Turned text keeps its box, since its lines do not run down the height.
    if (!isText(c) || d.angle != 0) return 0;
    const LayoutFont f = fontOf(d);
    const QString s = textOf(c);
    const int lines = d.wrap ? int(TextMetrics::wrap(s, f, d.width * k_).size()) : (s.isEmpty() ? 0 : 1);
    return std::max(0.0, lines * TextMetrics::lineHeightMm(f) / k_ - d.height);
  }

  // Decides which children show, how far each moves down and how much taller each becomes. It
  // evaluates conditions and fields, so its result holds only for the row that is current when it
  // is called.
  Arrangement arrange(const ReportComponent& container) {
    const auto& kids = container.children();
    Arrangement a;
    a.places.resize(kids.size());
    bool grows = false;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      Placement& p = a.places[i];
      p.shown = shown(*kids[i]);
      if (p.shown) p.growth = growthOf(*kids[i]);
      grows = grows || p.growth > kEps;
    }
    // With nothing grown, the shifts of zero already in place are right.
    if (!grows) return a;
    std::vector<std::size_t> order(kids.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // From top to bottom, so that the shift of what lies above is final before anything below adds
    // to it. The sort is stable, keeping the document's order among equal tops.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return kids[x]->top() < kids[y]->top(); });
    // What lies below a grown component moves down with it ...
    for (std::size_t oi = 0; oi < order.size(); ++oi) {
      const std::size_t i = order[oi];
      if (!a.places[i].shown) continue;
      // With A at 0, height 5, growing by 7, a B at 5 moves down 7, while a component at 2 beside
      // A stays. If B grows by 3, a C below it moves by 7 + 3 = 10. The largest push counts, not
      // the sum, so two grown components side by side push only once.
      for (std::size_t oj = 0; oj < oi; ++oj) {
        const std::size_t j = order[oj];
        const Placement& q = a.places[j];
        if (q.shown && q.growth > kEps && kids[j]->top() + kids[j]->height() <= kids[i]->top() + kEps)
          a.places[i].shift = std::max(a.places[i].shift, q.shift + q.growth);
      }
    }
    // ... and lines and frames that span it from above to below stretch to its new bottom.
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const ReportComponent& c = *kids[i];
      if (!a.places[i].shown || !(is(c, "Line") || is(c, "Rectangle"))) continue;
      for (std::size_t j = 0; j < kids.size(); ++j) {
        const Placement& q = a.places[j];
        const ReportComponent& g = *kids[j];
        if (j == i || !q.shown || q.growth <= kEps) continue;
        // A frame from 0 to 10 around a component at 0 to 5 that grows by 7 becomes 7 taller. Its
        // own shift is taken off, because it has already moved its bottom down by that much. A
        // horizontal line has no height and so does not span a component that has some.
        if (c.top() <= g.top() + kEps && c.top() + c.height() >= g.top() + g.height() - kEps)
          a.places[i].growth = std::max(a.places[i].growth, q.shift + q.growth - a.places[i].shift);
      }
    }
    // The container grows by the furthest movement of any bottom edge, which keeps the space below
    // the last component as designed.
    for (const Placement& p : a.places)
      if (p.shown) a.growth = std::max(a.growth, p.shift + p.growth);
    return a;
  }

  // ── drawing ──
  LayoutCanvas canvas() { return doc_.canvas(doc_.pageCount() - 1); }

  void drawChildren(const ReportComponent& container, QPointF origin, const Arrangement& a) {
    // The arrangement must come from this same container, as its places are matched by index.
    const auto& kids = container.children();
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (a.places[i].shown) draw(*kids[i], origin, a.places[i]);
  }

  void draw(const ReportComponent& c, QPointF origin, const Placement& p) {
    const Data& d = Access::data(c);
    // `origin` is already in millimetres, while the component's own box, shift and growth are in
    // units and are converted here.
    const QRectF r(origin.x() + d.left * k_, origin.y() + (d.top + p.shift) * k_, d.width * k_,
                   (d.height + p.growth) * k_);
    LayoutCanvas cv = canvas();
    if (isText(c)) drawText(c, r);
    else if (is(c, "Line")) cv.line(r.topLeft(), r.bottomRight(), pen(d));
    else if (is(c, "Rectangle")) cv.rect(r, pen(d), d.fill, d.radius * k_);
    else if (is(c, "Image")) {
      if (!d.image.isNull()) drawImage(c, r, d.image);
    }
    else if (is(c, "DataImage")) {
      // An empty value draws nothing and leaves the box blank.
      const FieldRef f = field(d.field, c);
      const QByteArray bytes = f.view->value(f.column).toByteArray();
      if (!bytes.isEmpty()) drawImage(c, r, QImage::fromData(bytes));
    }
    else if (is(c, "BarCode")) drawBarcode(c, r);
    else if (is(c, "Section")) drawChildren(c, r.topLeft(), arrange(c));
    else if (is(c, "PageRef")) {
      // The content is placed at the reference's top left corner; the width and height of the
      // global page play no part. check has already made sure that the page exists.
      const ReportComponent& g = *m_.globalPage(d.pageRef, in_.orientation);
      drawChildren(g, r.topLeft(), arrange(g));
    } else if (is(c, "Region")) {
      // The call stands before the || so that it always runs. The other way round, once one region
      // had made progress the remaining regions of the page would not be drawn.
      progress_ = printRegion(c, r) || progress_;
    }
  }

  static LayoutPen pen(const Data& d) {
    // Line widths are in points whatever the project's units, so k_ does not apply to them.
    static const double mmPerPoint = mmPerUnit(ReportUnits::Points);
    return LayoutPen{std::max(0.0, d.lineWidth) * mmPerPoint, d.lineColor, Qt::PenStyle(d.lineStyle)};
  }

  void drawText(const ReportComponent& c, const QRectF& r) {
    const Data& d = Access::data(c);
    bool pages = false;
    const QString s = textOf(c, &pages);
    if (s.isEmpty()) return;
    const LayoutFont f = fontOf(d);
    const HAlign align = HAlign(d.align);
    const VAlign valign = VAlign(d.valign);
    LayoutCanvas cv = canvas();
    // A text with the page count, or one without a width, is anchored at a point instead of being
    // laid out in its box. Such a text is neither wrapped nor turned.
    if (pages || r.width() <= kEps) {
      // Without a width the point is the left edge, whatever the alignment.
      const double x = r.width() <= kEps || align == HAlign::Left ? r.left() : align == HAlign::Center ? r.center().x() : r.right();
      const double y = valign == VAlign::Middle ? r.center().y() : valign == VAlign::Bottom ? r.bottom() : r.top();
      if (pages) cv.variableText({x, y}, s, f, align, valign);
      else cv.text({x, y}, s, f, align, valign);
    } else if (d.angle == 90 || d.angle == 270) {
      drawUpright(cv, r, s, f, d.angle, align, valign);
    } else if (d.angle != 0 && align == HAlign::Center && valign == VAlign::Middle) {
      cv.rotatedText(r.center(), s, f, d.angle, HAlign::Center, VAlign::Middle);  // turned about the box's centre
    } else if (d.angle != 0) {
      // At other angles the text hangs from the top left corner and the alignment is not used.
      cv.rotatedText(r.topLeft(), s, f, d.angle, HAlign::Left, VAlign::Top);
    } else {
      // A box lower than one line still shows its line.
      QRectF box = r;
      box.setHeight(std::max(r.height(), TextMetrics::lineHeightMm(f)));
      cv.textBox(box, s, f, TextOptions{align, valign, d.wrap, true, 1.0});
    }
  }

  // A text turned a quarter (reading upwards at 90 degrees, downwards at 270) inside its box: `align`
  // along the box's height from the end the reading starts at, `valign` across its width from the
  // side the letters' tops face.
  static void drawUpright(LayoutCanvas& cv, const QRectF& r, const QString& s, const LayoutFont& f, double angle,
                          HAlign align, VAlign valign) {
    const bool up = angle == 90;
    // Left alignment means the end where reading begins: the bottom of the box at 90 degrees, the
    // top at 270. In the same way the letters' tops face the left side at 90 and the right side at
    // 270.
    const double start = up ? r.bottom() : r.top(), end = up ? r.top() : r.bottom();
    const double y = align == HAlign::Left ? start : align == HAlign::Center ? r.center().y() : end;
    const double topSide = up ? r.left() : r.right(), footSide = up ? r.right() : r.left();
    const double x = valign == VAlign::Middle ? r.center().x() : valign == VAlign::Bottom ? footSide : topSide;
    cv.rotatedText({x, y}, s, f, angle, align, valign == VAlign::Baseline ? VAlign::Top : valign);
  }

  void drawImage(const ReportComponent& c, const QRectF& r, const QImage& img) {
    canvas().image(r, img, Access::data(c).keepAspect ? ImageFit::KeepAspect : ImageFit::Stretch);
  }

  void drawBarcode(const ReportComponent& c, const QRectF& r) {
    const Data& d = Access::data(c);
    // Blanks around a field's value, as fixed-width columns have, are removed so that they are not
    // encoded.
    const QString data = d.field.isEmpty() ? expand(d.text, c) : fieldText(field(d.field, c)).trimmed();
    if (data.isEmpty()) return;
    BarcodeStyle style;
    style.humanReadable = d.humanReadable;
    style.textFont = fontOf(d);
    style.color = d.lineColor;
    // With a fixed module width the code starts at the left edge and is as wide as its data
    // requires. Without one it is fitted into the box.
    if (d.moduleWidth > 0) {
      style.moduleMm = d.moduleWidth * k_;
      style.align = HAlign::Left;
      canvas().barcode(r.topLeft(), r.height(), BarcodeType(d.barcodeType), data, style);
    } else {
      canvas().barcodeInBox(r, BarcodeType(d.barcodeType), data, style);
    }
  }

  // ── pages, regions, bands ──
  bool printPage(const ReportComponent& page) {
    doc_.newPage();
    // Counted before drawing, so the first page shows 1.
    ++pages_;
    // Set again by the regions drawn below, so the result speaks of this page alone.
    progress_ = false;
    drawChildren(page, QPointF(0, 0), arrange(page));
    return progress_;
  }

  // Hidden regions are passed over, because their rows could never be printed and would keep the
  // page repeating.
  bool pageHasMore(const ReportComponent& page) {
    for (const auto& c : page.children())
      if (is(*c, "Region") && shown(*c) && regionHasMore(*c)) return true;
    return false;
  }

  bool regionHasMore(const ReportComponent& region) {
    const RegionState& st = regions_[&region];
    for (const auto& b : region.children()) {
      if (!shown(*b)) continue;
      if (isBandKind(*b, "detail") && viewState(Access::data(*b).dataView, *b).hasRows()) return true;
      // The rows may end with no room left for the summary, which then needs a page of its own.
      // Without any row printed, a summary alone does not ask for one.
      if (isBandKind(*b, "summary") && st.started && !st.summaryDone) return true;
    }
    return false;
  }

  // A band's height this time (units) and where its components lie.
  double bandHeight(const ReportComponent& band, Arrangement& a) {
    // The arrangement is handed back so that the caller can draw exactly what was measured.
    a = arrange(band);
    return band.height() + a.growth;
  }

  // Fills a region with bands; returns whether a row (or a pending summary) was printed.
  bool printRegion(const ReportComponent& region, const QRectF& r) {
    RegionState& st = regions_[&region];
    // Inside this method everything is in project units, counted from the top of the page.
    const double bottom = r.bottom() / k_;
    double y = r.top() / k_;
    const double left = r.left() / k_;
    std::vector<const ReportComponent*> footers;
    double footerHeight = 0;
    // Footers are measured before anything is placed, since their height has to be kept free at
    // the bottom.
    for (const auto& b : region.children())
      if (isBandKind(*b, "footer") && shown(*b)) {
        Arrangement a;
        footerHeight += bandHeight(*b, a);
        footers.push_back(b.get());
      }
    const double limit = bottom - footerHeight;
    // Headers and titles are placed without testing whether they fit; only what follows them is
    // held to the limit.
    auto place = [&](const ReportComponent& b) {
      Arrangement a;
      const double h = bandHeight(b, a);
      drawChildren(b, QPointF(left, y) * k_, a);
      y += h;
    };
    for (const auto& b : region.children())
      if (isBandKind(*b, "header") && shown(*b)) place(*b);
    if (!st.titleDone)
      for (const auto& b : region.children())
        if (isBandKind(*b, "title") && shown(*b)) place(*b);
    // Set even when no title was shown, so a title hidden on the first print does not turn up on a
    // later one.
    st.titleDone = true;

    // `placed` tells that a band stands in the region below the headers, `progress` that a row or
    // the summary has been used up. A plain band sets only the first.
    bool placed = false, progress = false;
    for (const auto& bp : region.children()) {
      const ReportComponent& b = *bp;
      if (isBandKind(b, "detail")) {
        if (!shown(b)) continue;
        ViewState& v = viewState(Access::data(b).dataView, b);
        const int rowLimit = maxRows(b);
        const double cellWidth = columnWidth(b, r.width() / k_);
        int printed = 0;
        while (v.hasRows() && (rowLimit <= 0 || printed < rowLimit)) {
          // Rows run across the columns before going down. With three columns and one row left, a
          // single cell is made.
          int across = std::min(std::max(1, Access::data(b).columns), v.count - v.cursor);
          // The limit counts rows, not lines of cells: five rows in three columns print as three
          // and then two.
          if (rowLimit > 0) across = std::min(across, rowLimit - printed);
          std::vector<Arrangement> cells(static_cast<std::size_t>(across));
          double rowHeight = 0;
          for (int i = 0; i < across; ++i) {
            // The fields and conditions of the band read through `current`, so it has to point at
            // the row before the cell is measured, and again before it is drawn.
            v.current = v.cursor + i;
            // All cells of a line share the height of the tallest.
            rowHeight = std::max(rowHeight, bandHeight(b, cells[std::size_t(i)]));
          }
          // The first band always goes in, even when it is higher than the region; otherwise such
          // a row would never be printed and the page could not advance.
          if (placed && y + rowHeight > limit + kEps) break;
          for (int i = 0; i < across; ++i) {
            v.current = v.cursor + i;
            drawChildren(b, QPointF(left + i * (cellWidth + Access::data(b).columnGap), y) * k_, cells[std::size_t(i)]);
          }
          // The cursor moves only after drawing, so a line that did not fit is taken up again by
          // the next print.
          v.cursor += across;
          printed += across;
          y += rowHeight;
          placed = progress = st.started = true;
        }
        // Bands after the detail wait until its last row is out, which is what puts a summary at
        // the end of the data.
        if (v.hasRows()) break;  // the region is full, or has its rows
      } else if (isBandKind(b, "summary") || isBandKind(b, "band")) {
        const bool summary = isBandKind(b, "summary");
        // A summary prints once in the run, while a plain band returns on each print that reaches
        // it.
        if ((summary && st.summaryDone) || !shown(b)) continue;
        Arrangement a;
        const double h = bandHeight(b, a);
        if (placed && y + h > limit + kEps) break;
        drawChildren(b, QPointF(left, y) * k_, a);
        y += h;
        placed = true;
        if (summary) {
          st.summaryDone = true;
          // Counts as progress so that a page printed for the summary alone does not raise the
          // error in run.
          progress = true;
        }
      }
    }
    // Footers stand at the bottom of the region, even when the rows end higher up.
    double fy = limit;
    for (const ReportComponent* b : footers) {
      Arrangement a;
      const double h = bandHeight(*b, a);
      drawChildren(*b, QPointF(left, fy) * k_, a);
      fy += h;
    }
    return progress;
  }

  // The most rows a detail band prints in one print of its region (0: no limit).
  int maxRows(const ReportComponent& band) {
    const QString text = expand(Access::data(band).maxRows, band).trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::max(0, n) : 0;
  }

  static double columnWidth(const ReportComponent& band, double regionWidth) {
    const Data& d = Access::data(band);
    if (d.columnWidth > 0) return d.columnWidth;
    const int n = std::max(1, d.columns);
    // The gaps are taken off first: a region 190 wide with three columns and gaps of 5 gives (190
    // - 10) / 3 = 60 for each.
    return (regionWidth - (n - 1) * d.columnGap) / n;
  }

  const ReportRunInput& in_;
  const ReportModel& m_;
  LayoutDocument& doc_;
  // Millimetres in one project unit.
  double k_;
  QString pagesVariable_;
  int pages_ = 0;
  // Whether the page being printed has used up a row or a summary; printPage clears it and draw
  // sets it.
  bool progress_ = false;
  std::map<const ReportDataView*, std::unique_ptr<ViewState>> views_;
  QHash<QString, FieldRef> fields_;
  std::map<const ReportComponent*, RegionState> regions_;
  std::set<const ReportComponent*> checked_;
};

}  // namespace

PageSetup reportPageSetup(const ReportModel& model, const ReportDefinition& report,
                          std::optional<Orientation> orientation) {
  PageSetup s;
  // The size of custom paper is given in project units and needs converting; the other papers are
  // known by name.
  if (report.paper == Paper::Custom) {
    const double k = mmPerUnit(model.units);
    s = PageSetup::custom(report.width * k, report.height * k);
  } else {
    s.paper = report.paper;
  }
  // An orientation passed by the caller wins over the report's own.
  s.orientation = orientation.value_or(report.orientation);
  // No margins, because component positions count from the edge of the sheet.
  return s.withMargins(0, 0, 0, 0);
}

int runReport(const ReportRunInput& input, LayoutDocument& doc) { return Runner(input, doc).run(); }

}  // namespace plat
