/*
 * Turns a report's bands into drawing on document pages in a single pass over the rows. buildInto
 * decides which band comes next by comparing each row's group keys with those of the row before,
 * and Layouter decides where it goes, keeping the current canvas, page number and vertical
 * position. Body bands may break the page; header and footer bands are placed as part of starting
 * and ending one. Each startPage needs its endPage, which draws the footer.
 */
#include "platform/print/BandedReport.h"

#include <optional>

namespace plat {

namespace {

// Lays bands out page by page.
class Layouter {
 public:
  Layouter(LayoutDocument& doc, const BandedReport& report, const RowSource* rows)
      : doc_(doc), report_(report), rows_(rows) {
    const QRectF content = doc.setup().contentMm();
    left_ = content.left();
    top_ = content.top();
    width_ = content.width();
    contentBottom_ = content.bottom();
    // Measured once, with page 0 and row -1, and this height is then kept free on each page.
    footerHeight_ = heightOf(report.pageFooter, -1);
  }

  void startPage() {
    canvas_.emplace(doc_.newPage());
    ++page_;
    y_ = top_;
    // Headers and title do not count as body bands, so the count says whether the body has begun
    // on this page.
    bodyBands_ = 0;
    place(report_.pageHeader, -1);
    if (page_ == 1) place(report_.title, -1);
    if (page_ == 1 || report_.columnHeaderOnEveryPage) place(report_.columnHeader, -1);
  }

  void endPage() {
    if (!report_.pageFooter.isSet()) return;
    draw(report_.pageFooter, -1, contentBottom_ - footerHeight_, footerHeight_);
  }

  // A band of the body: on this page when it fits, else on the next (a band taller than a whole
  // page is placed on a page of its own and runs past its foot).
  void placeBody(const Band& band, int row) {
    if (!band.isSet()) return;
    const double h = heightOf(band, row);
    // An empty body takes the band whatever its height, since a fresh page would offer no more
    // room. The tiny tolerance keeps a band that fits exactly from being pushed on by rounding.
    if (bodyBands_ > 0 && y_ + h > contentBottom_ - footerHeight_ + 1e-9) {
      endPage();
      startPage();
    }
    draw(band, row, y_, h);
    y_ += h;
    ++bodyBands_;
  }

  void newPage() {
    endPage();
    startPage();
  }

 private:
  double heightOf(const Band& band, int row) const {
    if (!band.isSet()) return 0;
    if (band.height) {
      // The height passed in is 0 here, as it is what the callback is asked for.
      BandInfo info{row, page_, width_, 0, rows_};
      return band.height(info);
    }
    return band.heightMm;
  }

  void place(const Band& band, int row) {
    if (!band.isSet()) return;
    const double h = heightOf(band, row);
    draw(band, row, y_, h);
    y_ += h;
  }

  void draw(const Band& band, int row, double y, double h) {
    if (!band.draw) return;
    LayoutCanvas c = canvas_->translated(QPointF(left_, y));
    band.draw(c, BandInfo{row, page_, width_, h, rows_});
  }

  LayoutDocument& doc_;
  const BandedReport& report_;
  const RowSource* rows_;
  std::optional<LayoutCanvas> canvas_;
  int page_ = 0;
  int bodyBands_ = 0;
  double left_ = 0, top_ = 0, width_ = 0, contentBottom_ = 0, footerHeight_ = 0, y_ = 0;
};

QVariant groupKey(const GroupBands& g, const RowSource& rows, int row) {
  return g.key ? g.key(rows, row) : rows.value(row, g.field);
}

}  // namespace

BandedReport::BandedReport(PageSetup setup) : setup_(std::move(setup)) {}

LayoutDocument BandedReport::build() const {
  LayoutDocument doc(setup_);
  buildInto(doc);
  return doc;
}

void BandedReport::buildInto(LayoutDocument& doc) const {
  Layouter lay(doc, *this, rows_);
  lay.startPage();
  const int n = rows_ ? rows_->rowCount() : 0;
  const int levels = int(groups_.size());
  const auto levelCount = static_cast<std::size_t>(levels);
  std::vector<QVariant> previous(levelCount);
  for (int r = 0; r < n; ++r) {
    std::vector<QVariant> keys(levelCount);
    for (int g = 0; g < levels; ++g) keys[std::size_t(g)] = groupKey(groups_[std::size_t(g)], *rows_, r);
    // The outermost group whose key changed; every group inside it changes with it.
    int changed = r == 0 ? 0 : levels;
    // The first row skips this search and opens all levels.
    for (int g = 0; r > 0 && g < levels; ++g)
      if (keys[std::size_t(g)] != previous[std::size_t(g)]) {
        changed = g;
        break;
      }
    // Footers close from the innermost out and get the last row of the ending group. With three
    // levels and a change at level 1, footers 2 and 1 print, then headers 1 and 2.
    if (r > 0)
      for (int g = levels - 1; g >= changed; --g) lay.placeBody(groups_[std::size_t(g)].footer, r - 1);
    for (int g = changed; g < levels; ++g) {
      // The break falls after the old footers and before the new header.
      if (r > 0 && g == changed && groups_[std::size_t(g)].newPage) lay.newPage();
      lay.placeBody(groups_[std::size_t(g)].header, r);
    }
    lay.placeBody(detail, r);
    previous = std::move(keys);
  }
  // No later row closes the groups still open, so it is done here.
  if (n > 0)
    for (int g = levels - 1; g >= 0; --g) lay.placeBody(groups_[std::size_t(g)].footer, n - 1);
  lay.placeBody(summary, -1);
  lay.endPage();
}

}  // namespace plat
