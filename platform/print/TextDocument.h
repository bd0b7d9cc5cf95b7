#pragma once
// Text pages for dot-matrix and roll printers: pages of lines x columns on which texts are written
// at (line, column) in a style (normal, bold, compressed, expanded, 10 or 12 characters per inch).
// Lines and columns count from 1. Columns are those of the page's default size: a text written in
// another size starts at its column and is printed in its own size from there, so four compressed
// characters take two columns at 10 per inch and four expanded ones take eight.
//
// A later write replaces the characters of earlier writes that it covers on the paper. Text past the
// right edge of the page is cut; lines below the last line of the page are kept on that page (the
// printer prints them on). Control characters in a text are written as blanks, so no text can reach
// the printer as a code.
//
// lines() gives each line as it reads on paper: every run of text from its column, or right after
// the text before it when that one, printed smaller or larger, ends past the column.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/PrinterControlCodes.h"

namespace plat {

struct TextPageSettings {
  int lines = 66;                  // lines per page
  int columns = 80;                // columns of the default size
  int linesPerInch = 6;
  Pitch defaultPitch = Pitch::Cpi10;
  PrinterModel model = PrinterModel::Epson;
  bool transliterate = true;       // accented letters printed without accents (ASCII printers)
  bool formFeedAtPageEnd = true;   // false: pages are filled up with line feeds instead
  QString title;                   // job title and the heading of the preview
  QString previewCaption;          // caption of the preview window (title when empty)
};

class TextDocument {
 public:
  // A run of text of one line in one style.
  struct Segment {
    int column = 1;      // the column it was written at
    double xInches = 0;  // its place on the paper, from the left edge
    QString text;
    TextStyle style;
  };

  explicit TextDocument(TextPageSettings settings = {});

  const TextPageSettings& settings() const { return settings_; }

  // Writes on the current page. Throws PrintError for a line or column below 1.
  void write(int line, int column, const QString& text, TextStyle style = {});
  // Centred on `centreColumn` (an odd extra character goes to the right).
  void writeCentered(int line, int centreColumn, const QString& text, TextStyle style = {});
  // Right-aligned so that the text ends at `endColumn`.
  void writeRight(int line, int endColumn, const QString& text, TextStyle style = {});
  // A number through a picture (NumberMask), right-aligned in the picture's width from `column`.
  void writeNumber(int line, int column, const Decimal& value, const QString& mask, TextStyle style = {});

  // Starts a new page; writes go to it.
  void newPage();
  int pageCount() const { return int(pages_.size()); }
  int currentPage() const { return int(pages_.size()); }

  // Lines of a page (1-based page): at least the page's line count, more when written beyond;
  // blanks at the end of a line are left out.
  QStringList lines(int page) const;
  QString line(int page, int line) const;
  // The style of the character at a column of lines(), and whether one was written there.
  TextStyle styleAt(int page, int line, int column) const;
  bool isWritten(int page, int line, int column) const;
  int lineCount(int page) const;
  // Runs of text of a line, left to right on the paper; neighbouring runs of one style are joined.
  QList<Segment> segments(int page, int line) const;

  // Every page as text, pages separated by a form feed.
  QString plainText() const;
  // The printer's byte stream for the settings' model: start codes, lines with their style and
  // position codes, form feeds (or line feeds) between pages.
  QByteArray encode() const;
  QByteArray encode(PrinterModel model) const;

  // The text as it is printed (transliterated when the settings say so).
  QString printedText(const QString& text) const;

 private:
  using Line = std::vector<Segment>;  // in order of xInches
  using Page = std::vector<Line>;
  const Page& page(int page) const;
  double cpi(const TextStyle& style) const;
  // The segments of a line with the column each starts at in lines().
  std::vector<std::pair<int, Segment>> placed(int page, int line) const;

  TextPageSettings settings_;
  std::vector<Page> pages_;
};

}  // namespace plat
