#pragma once
// Records of remittance files as tables of fields (start, length, kind, value): numbers right-aligned
// and zero-filled, texts upper case without accents, left-aligned, blank-filled and cut at the field's
// length. The fields of a table must cover the record from its first to its last position, each
// position once, so a layout mistake is caught when the record is built, not at the bank.
#include <QByteArray>
#include <QString>
#include <vector>

namespace gb {

enum class TipoCampo {
  Numerico,  // digits only; a value longer than the field is refused (a number is never cut)
  Alfa       // any text; cut at the field's length
};

struct CampoRegistro {
  int inicio;   // 1-based position of the first character
  int tamanho;
  TipoCampo tipo;
  QString valor;
  const char* nome = "";  // named in the refusal of a value that does not fit
};

// The record's characters (`tamanho` bytes, no line end). Throws BoletoError naming the field.
QByteArray MontaRegistro(int tamanho, const std::vector<CampoRegistro>& campos);

// A text as it goes into an alphanumeric field: accents off, upper case, characters outside
// printable ASCII as blanks.
QString TextoRemessa(const QString& texto);

}  // namespace gb
