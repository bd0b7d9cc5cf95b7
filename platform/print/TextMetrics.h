#pragma once
// Fonts of layout pages and their measures in millimetres; word wrapping of text into a width, and a
// text flow that hands out the lines that fit in a height (a long text carried over pages).
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace plat {

struct LayoutFont {
  QString family = QStringLiteral("Times New Roman");  // missing faces fall back to a look-alike
  double pointSize = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  QColor color = Qt::black;

  LayoutFont sized(double points) const { LayoutFont f = *this; f.pointSize = points; return f; }
  LayoutFont withBold(bool on = true) const { LayoutFont f = *this; f.bold = on; return f; }
  LayoutFont withItalic(bool on = true) const { LayoutFont f = *this; f.italic = on; return f; }
  LayoutFont withUnderline(bool on = true) const { LayoutFont f = *this; f.underline = on; return f; }
  LayoutFont withColor(const QColor& c) const { LayoutFont f = *this; f.color = c; return f; }
  QFont toQFont() const;
  bool operator==(const LayoutFont&) const = default;
};

// Measures are taken on a 1200-dpi reference surface, the resolution of the PDF files.
class TextMetrics {
 public:
  static double widthMm(const QString& text, const LayoutFont& font);
  static double ascentMm(const LayoutFont& font);
  static double descentMm(const LayoutFont& font);
  static double heightMm(const LayoutFont& font);      // ascent + descent
  static double lineHeightMm(const LayoutFont& font);  // distance between baselines
  // Lines of `text` within `widthMm`: breaks at line ends and between words; a word longer than
  // the width is split. An empty text gives no line.
  static QStringList wrap(const QString& text, const LayoutFont& font, double widthMm);
  // The longest beginning of `text` that fits in `widthMm` (texts cut to a column).
  static QString fit(const QString& text, const LayoutFont& font, double widthMm);
};

// A text wrapped into a width, handed out a height at a time.
class TextFlow {
 public:
  TextFlow(const QString& text, const LayoutFont& font, double widthMm, double lineSpacing = 1.0);

  // The next lines that fit in `heightMm` (at least none); they are taken from the flow.
  QStringList take(double heightMm);
  QStringList takeLines(int count);
  bool atEnd() const { return next_ >= lines_.size(); }
  int remainingLines() const { return int(lines_.size()) - next_; }
  double remainingHeightMm() const { return remainingLines() * lineStepMm(); }
  double lineStepMm() const;
  const LayoutFont& font() const { return font_; }

 private:
  LayoutFont font_;
  double spacing_;
  QStringList lines_;
  int next_ = 0;
};

}  // namespace plat
