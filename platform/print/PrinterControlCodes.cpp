/*
 * Builds the byte sequences that set up a text-mode job, switch styles and move the head, for
 * ESC/P and PCL printers. The class keeps no record of the style in force, so the caller passes
 * both the old and the new style to changeStyle. The bytes of start go first, because the reset in
 * them would undo any style sent earlier. For models without codes these calls return nothing,
 * which leaves line ends and form feeds.
 */
#include "platform/print/PrinterControlCodes.h"

#include <cmath>

namespace plat {

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;   // condensed on (ESC/P)
constexpr char DC2 = 0x12;  // condensed off (ESC/P)

// Never returns Pitch::Default: a page that states no size counts as 10 characters per inch.
Pitch resolve(Pitch p, Pitch pageDefault) {
  if (p != Pitch::Default) return p;
  return pageDefault == Pitch::Default ? Pitch::Cpi10 : pageDefault;
}

bool isEscP(PrinterModel m) { return m == PrinterModel::Epson || m == PrinterModel::Rima; }

// A PCL escape sequence: ESC followed by the text of the command.
QByteArray pcl(const QByteArray& command) { return QByteArray(1, ESC) + command; }

QByteArray esc(std::initializer_list<char> bytes) {
  QByteArray b;
  b += ESC;
  for (char c : bytes) b += c;
  return b;
}

}  // namespace

double charactersPerInch(Pitch pitch, Pitch pageDefault) {
  switch (resolve(pitch, pageDefault)) {
    case Pitch::Cpi12: return 12.0;
    case Pitch::Compressed: return 20.0;
    case Pitch::Expanded: return 5.0;
    default: return 10.0;
  }
}

PrinterModel printerModelFromCode(int code) {
  if (code >= 0 && code <= 4) return static_cast<PrinterModel>(code);
  return PrinterModel::Epson;
}

PrinterControlCodes::PrinterControlCodes(PrinterModel model) : model_(model) {}

bool PrinterControlCodes::hasCodes() const { return isEscP(model_) || model_ == PrinterModel::Hp; }

bool PrinterControlCodes::canPosition() const { return hasCodes(); }

QByteArray PrinterControlCodes::start(int linesPerInch, int linesPerPage) const {
  QByteArray b;
  if (isEscP(model_)) {
    b += esc({'@'});
    // ESC 0 and ESC 2 select 1/8 and 1/6 inch; other values become steps of 1/216 inch, so 12
    // lines per inch gives 18.
    if (linesPerInch == 8) b += esc({'0'});
    else if (linesPerInch == 6 || linesPerInch <= 0) b += esc({'2'});
    else b += esc({'3', char(std::lround(216.0 / linesPerInch))});  // n/216 inch
    // Comes after the line spacing because ESC C counts the form length in lines of the current
    // spacing.
    if (linesPerPage > 0 && linesPerPage < 128) b += esc({'C', char(linesPerPage)});
  } else if (model_ == PrinterModel::Hp) {
    b += esc({'E'});
    b += pcl("&l" + QByteArray::number(linesPerInch > 0 ? linesPerInch : 6) + "D");
  }
  return b;
}

QByteArray PrinterControlCodes::pitchCodes(Pitch from, Pitch to) const {
  QByteArray b;
  if (isEscP(model_)) {
    // Condensed and double width are modes laid over the base pitch, so they are switched off
    // before the new pitch is chosen.
    if (from == Pitch::Compressed && to != Pitch::Compressed) b += DC2;
    if (from == Pitch::Expanded && to != Pitch::Expanded) b += esc({'W', 0});
    switch (to) {
      case Pitch::Cpi12: b += esc({'M'}); break;
      case Pitch::Compressed: b += esc({'M'}); b += SI; break;   // condensed elite, 20 cpi
      case Pitch::Expanded: b += esc({'P'}); b += esc({'W', 1}); break;  // double-width pica, 5 cpi
      default: b += esc({'P'}); break;
    }
  } else if (model_ == PrinterModel::Hp) {
    const char* pitch = to == Pitch::Cpi12 ? "12" : to == Pitch::Compressed ? "20" : to == Pitch::Expanded ? "5" : "10";
    b += pcl(QByteArray("(s") + pitch + "H");
  }
  return b;
}

QByteArray PrinterControlCodes::changeStyle(const TextStyle& from, const TextStyle& to, Pitch pageDefault) const {
  QByteArray b;
  if (!hasCodes()) return b;
  // Resolving first makes Default and Cpi10 equal on a 10 cpi page, so no pitch codes are sent
  // between them.
  const Pitch pf = resolve(from.pitch, pageDefault), pt = resolve(to.pitch, pageDefault);
  if (pf != pt) b += pitchCodes(pf, pt);
  const bool escp = isEscP(model_);
  if (from.bold != to.bold) {
    if (escp) b += esc({to.bold ? 'E' : 'F'});
    else b += pcl(to.bold ? "(s3B" : "(s0B");
  }
  if (from.italic != to.italic) {
    if (escp) b += esc({to.italic ? '4' : '5'});
    else b += pcl(to.italic ? "(s1S" : "(s0S");
  }
  if (from.underline != to.underline) {
    if (escp) b += esc({'-', char(to.underline ? 1 : 0)});
    else b += pcl(to.underline ? "&d0D" : "&d@");
  }
  return b;
}

QByteArray PrinterControlCodes::positionAt(double inches) const {
  QByteArray b;
  if (isEscP(model_)) {
    const int n = int(std::lround(inches * 60.0));  // 1/60 inch
    // The low byte goes first: 10 inches is 600 units, 0x0258, sent as 0x58 0x02.
    b += esc({'$', char(n & 0xFF), char((n >> 8) & 0xFF)});
  } else if (model_ == PrinterModel::Hp) {
    b += pcl("&a" + QByteArray::number(int(std::lround(inches * 720.0))) + "H");  // decipoints
  }
  return b;
}

}  // namespace plat
