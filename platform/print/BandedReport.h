#pragma once
// Banded reports laid out on layout pages: a title (once, on the first page), a page header and a
// column header (every page), a detail band per row of a row source, group headers and footers
// around rows that share a group key, a summary after the last row, and a page footer at the foot
// of every page. Page numbers "page N of M" are variable texts ("{page}", "{pages}") drawn in any
// band: the count is filled in once the last page is laid out.
//
// Each band draws itself through a callback on a canvas whose origin is the band's top-left corner
// (inside the page margins), with the band's width. Callbacks are called once per printed band, in
// print order (page header, title, column header, group headers, details, group footers, summary,
// page footer of each page in turn), so running totals can be kept in them.
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"

namespace plat {

struct BandInfo {
  int row = -1;          // detail and group headers: the row; group footers: the group's last row
  int page = 0;          // 1-based page the band lies on
  double widthMm = 0;
  double heightMm = 0;   // the height the band was given
  const RowSource* rows = nullptr;
  QVariant value(const QString& field) const { return rows && row >= 0 ? rows->value(row, field) : QVariant(); }
};

struct Band {
  double heightMm = 0;
  // The height of this print of the band (a detail whose text wraps); overrides heightMm.
  std::function<double(const BandInfo&)> height;
  std::function<void(LayoutCanvas&, const BandInfo&)> draw;
  bool isSet() const { return heightMm > 0 || bool(height) || bool(draw); }
};

struct GroupBands {
  QString field;  // the group key is this field's value ...
  std::function<QVariant(const RowSource&, int row)> key;  // ... unless a key function is given
  Band header;
  Band footer;
  bool newPage = false;  // every group after the first starts a new page
};

class BandedReport {
 public:
  explicit BandedReport(PageSetup setup = PageSetup::a4());

  Band title;
  Band pageHeader;
  Band columnHeader;
  Band detail;
  Band summary;
  Band pageFooter;
  bool columnHeaderOnEveryPage = true;

  void setRows(const RowSource* rows) { rows_ = rows; }  // not owned; none: no detail band
  // Groups from the outermost in.
  void addGroup(GroupBands group) { groups_.push_back(std::move(group)); }
  const PageSetup& setup() const { return setup_; }

  // Lays the report out on new pages of a document of the report's page setup.
  LayoutDocument build() const;
  // Lays it out on new pages added to `doc` (several reports in one document).
  void buildInto(LayoutDocument& doc) const;

 private:
  PageSetup setup_;
  const RowSource* rows_ = nullptr;
  std::vector<GroupBands> groups_;
};

}  // namespace plat
