#pragma once
// Styles of text-mode printing and the control codes each printer model takes for them.
//
// Models, in the order their codes are kept in the settings (0 to 4):
//   Epson         ESC/P, the dot-matrix family (also the default for an unknown model);
//   Rima          ESC/P as well (the Brazilian dot-matrix and roll printers speak it);
//   Hp            PCL, for office printers that take text jobs;
//   Grafico       no codes: the page is drawn through the printer's driver as graphics;
//   Personalizado plain text only: line ends and form feeds, positions made with blanks.
#include <QByteArray>

namespace plat {

// Character sizes of a text page. Default is the page's own size.
enum class Pitch { Default, Cpi10, Cpi12, Compressed, Expanded };

// Characters per inch of a size: 10, 12, 20 (compressed) and 5 (expanded, double width).
double charactersPerInch(Pitch pitch, Pitch pageDefault);

struct TextStyle {
  Pitch pitch = Pitch::Default;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  static constexpr TextStyle normal() { return {}; }
  static constexpr TextStyle boldText() { return {Pitch::Default, true}; }
  static constexpr TextStyle compressed() { return {Pitch::Compressed}; }
  static constexpr TextStyle expanded() { return {Pitch::Expanded}; }
  static constexpr TextStyle cpi10(bool bold = false) { return {Pitch::Cpi10, bold}; }
  static constexpr TextStyle cpi12(bool bold = false) { return {Pitch::Cpi12, bold}; }
  constexpr TextStyle withBold(bool b = true) const { TextStyle s = *this; s.bold = b; return s; }

  bool operator==(const TextStyle&) const = default;
};

enum class PrinterModel { Epson = 0, Rima = 1, Hp = 2, Grafico = 3, Personalizado = 4 };

// The model of a code kept in the settings; any other code is Epson.
PrinterModel printerModelFromCode(int code);

// The byte sequences of one printer model. A style change is written as the difference between the
// style in force and the new one; positions are absolute from the left edge of the paper.
class PrinterControlCodes {
 public:
  explicit PrinterControlCodes(PrinterModel model);

  PrinterModel model() const { return model_; }
  // Whether the model has codes at all (Personalizado prints plain text).
  bool hasCodes() const;
  // Whether the head can be moved to an absolute position on the line.
  bool canPosition() const;

  // Printer reset, line spacing and form length, written once at the start of the job.
  QByteArray start(int linesPerInch, int linesPerPage) const;
  // From the style in force `from` to `to` (sizes resolved against the page's default).
  QByteArray changeStyle(const TextStyle& from, const TextStyle& to, Pitch pageDefault) const;
  // Moves the head to `inches` from the left edge (empty when the model cannot).
  QByteArray positionAt(double inches) const;
  QByteArray lineEnd() const { return QByteArrayLiteral("\r\n"); }
  QByteArray formFeed() const { return QByteArrayLiteral("\f"); }

 private:
  QByteArray pitchCodes(Pitch from, Pitch to) const;
  PrinterModel model_;
};

}  // namespace plat
