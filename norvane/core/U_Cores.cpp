/*
 * Turns colour texts into QColor values. TextoParaCor first looks the text up in the name table
 * through CorDoNome and, failing that, reads it as a number; what neither accepts ends in
 * EConversaoCor. Table and numbers share the blue-green-red order, which plat::ColorFromBgr
 * converts. System colours are read from the application palette at each call, so a QColor already
 * returned does not follow a later palette change.
 */
#include "norvane/core/U_Cores.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "platform/ui/Colors.h"

namespace {

struct TNomeCor {
  const char* Nome;
  // For a system colour this is the fallback, used while no application object exists to supply a
  // palette.
  std::uint32_t Bgr;                  // fixed colours
  std::optional<QPalette::ColorRole> Papel;  // system colours: the palette's
  QPalette::ColorGroup Grupo = QPalette::Active;
};

// The lowest byte is red: clMaroon, 0x000080, is red 128 with no green or blue. The first matching
// name wins, and NomesDeCores returns the names in this order, so a new row also shows up there.
const TNomeCor kCores[] = {
    {"clBlack", 0x000000, {}},        {"clMaroon", 0x000080, {}},   {"clGreen", 0x008000, {}},
    {"clOlive", 0x008080, {}},        {"clNavy", 0x800000, {}},     {"clPurple", 0x800080, {}},
    {"clTeal", 0x808000, {}},         {"clGray", 0x808080, {}},     {"clSilver", 0xC0C0C0, {}},
    {"clRed", 0x0000FF, {}},          {"clLime", 0x00FF00, {}},     {"clYellow", 0x00FFFF, {}},
    {"clBlue", 0xFF0000, {}},         {"clFuchsia", 0xFF00FF, {}},  {"clAqua", 0xFFFF00, {}},
    {"clWhite", 0xFFFFFF, {}},        {"clLtGray", 0xC0C0C0, {}},   {"clDkGray", 0x808080, {}},
    {"clMoneyGreen", 0xC0DCC0, {}},   {"clSkyBlue", 0xF0CAA6, {}},  {"clCream", 0xF0FBFF, {}},
    {"clMedGray", 0xA4A0A0, {}},
    // System colours.
    {"clScrollBar", 0xC8C8C8, QPalette::Button},
    {"clBackground", 0xA56E3A, QPalette::Window},
    {"clActiveCaption", 0xD1B499, QPalette::Highlight},
    {"clInactiveCaption", 0xDBCDBF, QPalette::Window, QPalette::Inactive},
    {"clMenu", 0xF0F0F0, QPalette::Window},
    {"clWindow", 0xFFFFFF, QPalette::Base},
    {"clWindowFrame", 0x646464, QPalette::Shadow},
    {"clMenuText", 0x000000, QPalette::WindowText},
    {"clWindowText", 0x000000, QPalette::Text},
    {"clCaptionText", 0x000000, QPalette::HighlightedText},
    {"clActiveBorder", 0xB4B4B4, QPalette::Mid},
    {"clInactiveBorder", 0xFCF7F4, QPalette::Midlight},
    {"clAppWorkSpace", 0xABABAB, QPalette::Dark},
    {"clHighlight", 0xFF9933, QPalette::Highlight},
    {"clHighlightText", 0xFFFFFF, QPalette::HighlightedText},
    {"clBtnFace", 0xF0F0F0, QPalette::Button},
    {"clBtnShadow", 0xA0A0A0, QPalette::Dark},
    {"clGrayText", 0x6D6D6D, QPalette::PlaceholderText},
    {"clBtnText", 0x000000, QPalette::ButtonText},
    {"clInactiveCaptionText", 0x000000, QPalette::WindowText, QPalette::Inactive},
    {"clBtnHighlight", 0xFFFFFF, QPalette::Light},
    {"cl3DDkShadow", 0x696969, QPalette::Shadow},
    {"cl3DLight", 0xE3E3E3, QPalette::Midlight},
    {"clInfoText", 0x000000, QPalette::ToolTipText},
    {"clInfoBk", 0xE1FFFF, QPalette::ToolTipBase},
    {"clHotLight", 0xCC6600, QPalette::Link},
    {"clGradientActiveCaption", 0xEAD1B9, QPalette::Highlight},
    {"clGradientInactiveCaption", 0xF2E4D7, QPalette::AlternateBase},
    {"clMenuHighlight", 0xFF9933, QPalette::Highlight},
    {"clMenuBar", 0xF0F0F0, QPalette::Window},
    // Special values: the form library's "no colour" and "default colour" are drawn as white.
    {"clNone", 0xFFFFFF, {}},
    {"clDefault", 0xFFFFFF, {}},
};

// The sign is taken off before the prefix is examined, so "-$10" gives -16. Nothing is returned
// for an empty text, a bare "$", stray characters or a number beyond 64 bits.
std::optional<std::int64_t> Numero(QString t) {
  t = t.trimmed();
  bool neg = false;
  if (t.startsWith('-')) {
    neg = true;
    t = t.mid(1);
  }
  bool ok = false;
  std::int64_t v = 0;
  if (t.startsWith('$'))
    v = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    v = t.mid(2).toLongLong(&ok, 16);
  else
    v = t.toLongLong(&ok, 10);
  if (!ok || t.isEmpty()) return std::nullopt;
  return neg ? -v : v;
}

}  // namespace

// The message is stored as UTF-8, so what() has to be read back as UTF-8 to keep its accents;
// Texto() returns the rejected text unchanged.
EConversaoCor::EConversaoCor(const QString& Texto)
    : std::runtime_error(QStringLiteral("'%1' não é uma cor válida").arg(Texto).toStdString()), texto_(Texto) {}

// Cor is written only on success; after false it still holds what the caller put there.
bool CorDoNome(const QString& Nome, QColor& Cor) {
  const QString n = Nome.trimmed();
  for (const TNomeCor& c : kCores) {
    if (n.compare(QLatin1String(c.Nome), Qt::CaseInsensitive) != 0) continue;
    // The palette needs a running application, hence the qApp test; a role with a group other than
    // Active, such as that of clInactiveCaption, is read from that group.
    if (c.Papel && qApp)
      Cor = QApplication::palette().color(c.Grupo, *c.Papel);
    else
      Cor = plat::ColorFromBgr(c.Bgr);
    return true;
  }
  return false;
}

QColor TextoParaCor(const QString& Texto) {
  QColor c;
  if (CorDoNome(Texto, c)) return c;
  const std::optional<std::int64_t> n = Numero(Texto);
  if (!n) throw EConversaoCor(Texto);
  // A negative value is a system colour index in the form library; they come as names here.
  if (*n < 0) throw EConversaoCor(Texto);
  // Only the low 24 bits count: $01F0CAA6 gives the same colour as $F0CAA6, red 166, green 202,
  // blue 240.
  return plat::ColorFromBgr(std::uint32_t(*n & 0xFFFFFF));
}

QStringList NomesDeCores() {
  QStringList out;
  for (const TNomeCor& c : kCores) out << QString::fromLatin1(c.Nome);
  return out;
}
