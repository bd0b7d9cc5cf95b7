#pragma once
// Colours written as text, as the colour themes (SKIN) and the settings keep them: a colour name of
// the form library ("clSkyBlue", "clWindow"; letter case ignored) or a number, decimal or
// hexadecimal with a leading "$" (or "0x"), in blue-green-red order ($F0CAA6 is clSkyBlue).
// System colours ("clBtnFace", "clWindow", ...) are the desktop palette's.
#include <QColor>
#include <QString>
#include <stdexcept>

// A text that is neither a colour name nor a number.
class EConversaoCor : public std::runtime_error {
 public:
  explicit EConversaoCor(const QString& Texto);
  const QString& Texto() const { return texto_; }

 private:
  QString texto_;
};

// The colour of the text; throws EConversaoCor for anything else (an empty text included).
QColor TextoParaCor(const QString& Texto);
// The colour of a named colour; false when the name is not a colour name.
bool CorDoNome(const QString& Nome, QColor& Cor);
// The names known, in the form library's spelling.
QStringList NomesDeCores();
