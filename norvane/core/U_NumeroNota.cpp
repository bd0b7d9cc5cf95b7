/*
 * Builds SQL text that compares invoice numbers by value. Column and parameter names enter that
 * text unchanged, so they must come from the program and not from typed input, while the number
 * itself travels as a parameter.
 */
#include "norvane/core/U_NumeroNota.h"

#include <cstdint>

std::string NumeroDaNotaSql(const char* Coluna) {
  const std::string c = Coluna;
  return "(CASE WHEN TRIM(" + c + ") SIMILAR TO '[0-9]+' THEN CAST(TRIM(" + c + ") AS BIGINT) END)";
}

std::string MesmoNumeroDeNotaSql(const char* Coluna, const char* Outra) {
  return NumeroDaNotaSql(Coluna) + " = " + NumeroDaNotaSql(Outra);
}

TBuscaNumeroNota BuscaNumeroDaNota(const QString& Numero, const char* Coluna, const char* Parametro) {
  const QString t = Numero.trimmed();
  bool numerico = !t.isEmpty();
  for (QChar c : t) numerico = numerico && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  // Digits beyond 64 bits, twenty nines for example, leave this false and are searched as written.
  bool cabe = false;
  const qlonglong valor = numerico ? t.toLongLong(&cabe) : 0;
  const std::string p = std::string(" = :") + Parametro;
  if (numerico && cabe) return {NumeroDaNotaSql(Coluna) + p, plat::Value(static_cast<std::int64_t>(valor))};
  return {std::string(Coluna) + p, plat::Value(Numero)};
}
