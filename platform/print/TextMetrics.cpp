/*
 * Measures text in millimetres against one fixed in-memory surface, so a line breaks at the same
 * place whatever device later draws it. Measures go from font description to QFont, to metrics in
 * reference pixels, to millimetres. Wrapping builds lines word by word and falls back on the
 * prefix search for a word wider than the line. A flow wraps its whole text once, then moves a
 * cursor forward through the lines, so what has been taken is not handed out again.
 */
#include "platform/print/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr double kReferenceDpi = 1200.0;
constexpr double kPxToMm = 25.4 / kReferenceDpi;

const QImage& referenceSurface() {
  static const QImage img = [] {
    QImage i(8, 8, QImage::Format_RGB32);
    // QImage keeps its density in dots per metre: 1200 / 0.0254 rounds to 47244. Point sizes are
    // resolved against this value.
    const int dpm = int(std::lround(kReferenceDpi / 0.0254));
    i.setDotsPerMeterX(dpm);
    i.setDotsPerMeterY(dpm);
    return i;
  }();
  return img;
}

QFontMetricsF metrics(const LayoutFont& f) { return QFontMetricsF(f.toQFont(), &referenceSurface()); }

}  // namespace

QFont LayoutFont::toQFont() const {
  QFont f(family);
  if (family.contains(QLatin1String("Courier"), Qt::CaseInsensitive)) f.setStyleHint(QFont::TypeWriter);
  else if (family.contains(QLatin1String("Times"), Qt::CaseInsensitive)) f.setStyleHint(QFont::Serif);
  else f.setStyleHint(QFont::SansSerif);
  // Qt rejects point sizes of zero or less, so these become 1.
  f.setPointSizeF(pointSize > 0 ? pointSize : 1);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  f.setKerning(false);  // the same advances on every device
  return f;
}

double TextMetrics::widthMm(const QString& text, const LayoutFont& font) {
  return metrics(font).horizontalAdvance(text) * kPxToMm;
}
double TextMetrics::ascentMm(const LayoutFont& font) { return metrics(font).ascent() * kPxToMm; }
double TextMetrics::descentMm(const LayoutFont& font) { return metrics(font).descent() * kPxToMm; }
double TextMetrics::heightMm(const LayoutFont& font) { return metrics(font).height() * kPxToMm; }
double TextMetrics::lineHeightMm(const LayoutFont& font) { return metrics(font).lineSpacing() * kPxToMm; }

QString TextMetrics::fit(const QString& text, const LayoutFont& font, double widthMm) {
  const QFontMetricsF fm = metrics(font);
  // The tiny allowance, in pixels, keeps text exactly as wide as the column from failing through
  // rounding.
  const double limit = widthMm / kPxToMm + 1e-6;
  if (fm.horizontalAdvance(text) <= limit) return text;
  // Zero characters count as fitting and the full length is known not to. With 8 characters of
  // which 5 fit, mid goes 4, 6, 5 and ends at lo = 5; if not even one fits, the result is empty.
  int lo = 0, hi = int(text.size());  // the longest prefix that fits lies in [lo, hi)
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (fm.horizontalAdvance(text.left(mid)) <= limit) lo = mid;
    else hi = mid;
  }
  return text.left(lo);
}

QStringList TextMetrics::wrap(const QString& text, const LayoutFont& font, double widthMm) {
  QStringList out;
  if (text.isEmpty()) return out;
  QString normalized = text;
  normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QFontMetricsF fm = metrics(font);
  const double limit = widthMm / kPxToMm + 1e-6;
  static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
  for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString& word : paragraph.split(blanks, Qt::SkipEmptyParts)) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (fm.horizontalAdvance(candidate) <= limit) {
        line = candidate;
        continue;
      }
      // A first word too wide for the line leaves nothing to flush, so no blank line precedes it.
      if (!line.isEmpty()) out << line;
      line = word;
      while (fm.horizontalAdvance(line) > limit && line.size() > 1) {
        QString head = fit(line, font, widthMm);
        // Takes one character even when none fits; otherwise the line would never shrink and the
        // loop would not end.
        if (head.isEmpty()) head = line.left(1);
        out << head;
        line = line.mid(head.size());
      }
    }
    // Also runs for a paragraph without words, so blank lines of the text survive as empty lines.
    out << line;
  }
  return out;
}

TextFlow::TextFlow(const QString& text, const LayoutFont& font, double widthMm, double lineSpacing)
    : font_(font), spacing_(lineSpacing > 0 ? lineSpacing : 1.0), lines_(TextMetrics::wrap(text, font, widthMm)) {}

double TextFlow::lineStepMm() const { return TextMetrics::lineHeightMm(font_) * spacing_; }

QStringList TextFlow::take(double heightMm) {
  const double step = lineStepMm();
  // The allowance keeps an exact multiple whole: 12 mm at a 4 mm step gives 3 lines, even if the
  // division yields 2.9999999999. A height below one step takes nothing and leaves the flow where
  // it was.
  const int fitting = step > 0 ? int(std::floor(heightMm / step + 1e-9)) : 0;
  return takeLines(fitting);
}

QStringList TextFlow::takeLines(int count) {
  const int n = std::clamp(count, 0, remainingLines());
  QStringList out = lines_.mid(next_, n);
  next_ += n;
  return out;
}

}  // namespace plat
