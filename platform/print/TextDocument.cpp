/*
 * Places styled runs of text on pages by their distance in inches, then reads them back as plain
 * lines or as a printer byte stream. Writes go to the last page, where each one cuts away the
 * characters it overlaps and leaves the line sorted by position. Both outputs start from
 * segments(), which joins adjoining runs: the text view turns them into character columns through
 * placed(), while encode() follows the print head in inches and emits blanks, position codes and
 * style changes.
 */
#include "platform/print/TextDocument.h"

#include <algorithm>
#include <cmath>

#include "platform/print/NumberMask.h"
#include "platform/print/PrintError.h"
#include "platform/print/Transliteration.h"

namespace plat {

namespace {

// Swaps each control character for one blank, so the length, and with it every later position,
// stays the same.
QString withoutControls(const QString& text) {
  QString s = text;
  for (QChar& c : s) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) c = QLatin1Char(' ');
  }
  return s;
}

}  // namespace

TextDocument::TextDocument(TextPageSettings settings) : settings_(std::move(settings)) {
  if (settings_.lines < 1) settings_.lines = 1;
  if (settings_.columns < 1) settings_.columns = 1;
  // The default pitch must be a concrete one, because it is what Pitch::Default resolves to in all
  // column and inch arithmetic.
  if (settings_.defaultPitch == Pitch::Default) settings_.defaultPitch = Pitch::Cpi10;
  // write() takes pages_.back(), so there has to be a page from the start.
  newPage();
}

void TextDocument::newPage() { pages_.emplace_back(Page(std::size_t(settings_.lines))); }

const TextDocument::Page& TextDocument::page(int p) const {
  if (p < 1 || p > pageCount()) throw PrintError(QStringLiteral("A página %1 não existe na impressão.").arg(p));
  return pages_[std::size_t(p - 1)];
}

double TextDocument::cpi(const TextStyle& style) const {
  return charactersPerInch(style.pitch, settings_.defaultPitch);
}

void TextDocument::write(int line, int column, const QString& text, TextStyle style) {
  if (line < 1 || column < 1)
    throw PrintError(QStringLiteral("Posição de impressão inválida: linha %1, coluna %2.").arg(line).arg(column));
  Page& pg = pages_.back();
  if (std::size_t(line) > pg.size()) pg.resize(std::size_t(line));
  Line& ln = pg[std::size_t(line - 1)];
  constexpr double eps = 1e-9;
  const double defCpi = cpi(TextStyle{});
  const double x0 = (column - 1) / defCpi;
  const double step = 1.0 / cpi(style);
  const double pageWidth = settings_.columns / defCpi;
  QString clean = withoutControls(text);
  // At 10 per inch and 80 columns the page is 8 inches wide; a 12 per inch text from column 71
  // starts at 7 inches, so 12 characters fit. The eps keeps floor from losing a character when the
  // quotient lands just under a whole number.
  const int fitting = int(std::floor((pageWidth - x0) / step + eps));
  clean.truncate(std::max(0, fitting));
  // A text that is empty or wholly past the edge erases nothing, though its line may already have
  // lengthened the page.
  if (clean.isEmpty()) return;
  const double x1 = x0 + clean.size() * step;

  // Earlier characters under the new text give way to it.
  Line kept;
  // Each old run is split into the pieces that stay visible. With "ABCDE" at column 1 and "X"
  // written at column 3 in the same pitch, "AB" stays at column 1 and "DE" becomes a new piece at
  // column 4.
  for (const Segment& seg : ln) {
    const double s = 1.0 / cpi(seg.style);
    Segment piece{0, 0, QString(), seg.style};
    auto flush = [&] {
      if (!piece.text.isEmpty()) kept.push_back(piece);
      piece.text.clear();
    };
    for (int i = 0; i < seg.text.size(); ++i) {
      const double cx = seg.xInches + i * s;
      // Characters that merely touch the new text are kept; eps absorbs rounding at the shared
      // edge.
      const bool covered = cx < x1 - eps && cx + s > x0 + eps;
      if (covered) {
        flush();
        continue;
      }
      if (piece.text.isEmpty()) {
        piece.xInches = cx;
        piece.column = i == 0 ? seg.column : 1 + int(std::lround(cx * defCpi));
      }
      piece.text += seg.text[i];
    }
    flush();
  }
  kept.push_back(Segment{column, x0, clean, style});
  // segments() and encode() rely on left-to-right order.
  std::stable_sort(kept.begin(), kept.end(), [](const Segment& a, const Segment& b) { return a.xInches < b.xInches; });
  ln = std::move(kept);
}

void TextDocument::writeCentered(int line, int centreColumn, const QString& text, TextStyle style) {
  // Four characters centred on column 10 start at 9 and end at 12. What would fall left of column
  // 1 is cut from the front.
  int start = centreColumn - (int(text.size()) - 1) / 2;
  QString t = text;
  if (start < 1) {
    t = t.mid(1 - start);
    start = 1;
  }
  write(line, start, t, style);
}

void TextDocument::writeRight(int line, int endColumn, const QString& text, TextStyle style) {
  int start = endColumn - int(text.size()) + 1;
  QString t = text;
  // Five characters ending at column 3 would start at -1, so the first two are dropped and the
  // last three begin at column 1.
  if (start < 1) {
    t = t.mid(1 - start);
    start = 1;
  }
  write(line, start, t, style);
}

void TextDocument::writeNumber(int line, int column, const Decimal& value, const QString& mask, TextStyle style) {
  // The padding blanks are part of the text, so they also replace earlier characters beneath them.
  write(line, column, formatMask(value, mask).rightJustified(maskWidth(mask), QLatin1Char(' ')), style);
}

int TextDocument::lineCount(int p) const { return int(page(p).size()); }

// Twelve characters at 12 per inch from column 1 end at 1 inch, where column 11 begins at 10 per
// inch. Read as text they fill columns 1 to 12, so a run written at column 11 is moved to 13.
std::vector<std::pair<int, TextDocument::Segment>> TextDocument::placed(int p, int line) const {
  std::vector<std::pair<int, Segment>> out;
  int next = 1;  // first free column of the line as it reads
  for (const Segment& seg : segments(p, line)) {
    const int at = std::max(seg.column, next);
    out.emplace_back(at, seg);
    next = at + int(seg.text.size());
  }
  return out;
}

QString TextDocument::line(int p, int line) const {
  QString s;
  for (const auto& [at, seg] : placed(p, line)) {
    // placed() never starts a run before the end of the previous one, so this count cannot be
    // negative.
    s += QString(at - 1 - int(s.size()), QLatin1Char(' '));
    s += seg.text;
  }
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

QStringList TextDocument::lines(int p) const {
  QStringList out;
  const int n = lineCount(p);
  for (int i = 1; i <= n; ++i) out << line(p, i);
  return out;
}

TextStyle TextDocument::styleAt(int p, int line, int column) const {
  for (const auto& [at, seg] : placed(p, line))
    if (column >= at && column < at + seg.text.size()) return seg.style;
  return {};
}

// A blank that was written counts as written; the padding line() puts between runs does not.
bool TextDocument::isWritten(int p, int line, int column) const {
  for (const auto& [at, seg] : placed(p, line))
    if (column >= at && column < at + seg.text.size()) return true;
  return false;
}

QList<TextDocument::Segment> TextDocument::segments(int p, int line) const {
  QList<Segment> out;
  const Page& pg = page(p);
  // A line outside the page gives an empty list, whereas a bad page number throws in page().
  if (line < 1 || std::size_t(line) > pg.size()) return out;
  for (const Segment& seg : pg[std::size_t(line - 1)]) {
    if (!out.isEmpty()) {
      Segment& prev = out.back();
      const double end = prev.xInches + prev.text.size() / cpi(prev.style);
      if (prev.style == seg.style && std::abs(end - seg.xInches) < 1e-9) {
        prev.text += seg.text;
        continue;
      }
    }
    out.append(seg);
  }
  return out;
}

QString TextDocument::plainText() const {
  QStringList pagesText;
  for (int p = 1; p <= pageCount(); ++p) pagesText << lines(p).join(QLatin1Char('\n'));
  return pagesText.join(QStringLiteral("\n\f"));
}

QString TextDocument::printedText(const QString& text) const {
  return settings_.transliterate ? transliterateToAscii(text) : text;
}

QByteArray TextDocument::encode() const { return encode(settings_.model); }

QByteArray TextDocument::encode(PrinterModel model) const {
  const PrinterControlCodes codes(model);
  const Pitch def = settings_.defaultPitch;
  const double defCpi = charactersPerInch(def, def);
  QByteArray out = codes.start(settings_.linesPerInch, settings_.lines);
  // After the reset the printer is at 10 characters per inch with no emphasis.
  TextStyle state{Pitch::Cpi10};
  // Bringing the printer to the default pitch first lets a leading gap be made of plain blanks.
  // From here on, state mirrors the printer's style and carries over from line to line and page to
  // page.
  if (codes.hasCodes()) {
    out += codes.changeStyle(state, TextStyle{def}, def);
    state = TextStyle{def};
  }
  auto resolved = [def](TextStyle s) {
    if (s.pitch == Pitch::Default) s.pitch = def;
    return s;
  };
  for (int p = 1; p <= pageCount(); ++p) {
    int last = lineCount(p);
    while (last > 0 && segments(p, last).isEmpty()) --last;
    const int linesToWrite = settings_.formFeedAtPageEnd ? last : std::max(last, settings_.lines);
    for (int l = 1; l <= linesToWrite; ++l) {
      double head = 0.0;  // inches from the left edge
      for (const Segment& seg : segments(p, l)) {
        const TextStyle want = resolved(seg.style);
        const double x = seg.xInches;
        const double gap = x - head;
        if (std::abs(gap) > 1e-6) {
          const double gapColumns = gap * defCpi;
          // Blanks only cover the gap exactly when it is a whole number of default columns and the
          // printer is in that pitch; underlining would show on them. A gap of 0.35 inch is 3.5
          // columns at 10 per inch and takes a position code if the model has one, otherwise
          // rounded blanks.
          const bool blanksFit = gap > 0 && std::abs(gapColumns - std::round(gapColumns)) < 1e-6 &&
                                 state.pitch == def && !state.underline;
          if (blanksFit || !codes.canPosition())
            out += QByteArray(std::max(0, int(std::lround(gapColumns))), ' ');
          else
            out += codes.positionAt(x);
        }
        out += codes.changeStyle(state, want, def);
        if (codes.hasCodes()) state = want;
        const QString printed = printedText(seg.text);
        out += printed.toLatin1();
        // The head advances by the characters actually sent, which transliteration may have
        // changed in number.
        head = x + printed.size() / charactersPerInch(want.pitch, def);
      }
      out += codes.lineEnd();
    }
    if (settings_.formFeedAtPageEnd) out += codes.formFeed();
  }
  return out;
}

}  // namespace plat
