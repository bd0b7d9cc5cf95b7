#pragma once
// An invoice number is compared and ordered as a number: "0500" and "500" are one number, and
// 1000000 comes after 999999. The numbers are kept as text (NOTASAIDA.NUMNOTA, the orders' and
// service orders' NUMNOTAGRANDE, the bills' NUMNOTA), so every comparison goes through the same
// SQL expression; the next-number procedure and the index on NOTASAIDA's number use it too.
#include <QString>

#include <string>

#include "platform/db/Value.h"

// The SQL value of a number column (given with its alias) as a number, NULL when it holds anything
// but digits: "(CASE WHEN TRIM(NUMNOTA) SIMILAR TO '[0-9]+' THEN CAST(TRIM(NUMNOTA) AS BIGINT) END)".
std::string NumeroDaNotaSql(const char* Coluna = "NUMNOTA");
// The SQL condition that two number columns hold the same number ("000123" and "123").
std::string MesmoNumeroDeNotaSql(const char* Coluna, const char* Outra);

// The condition that finds a number as the user typed it (or as a document holds it) in Coluna,
// with the value of its :Parametro: digits by their value ("123" finds "000123"); anything else as
// written.
struct TBuscaNumeroNota {
  std::string Condicao;
  plat::Value Valor;
};
TBuscaNumeroNota BuscaNumeroDaNota(const QString& Numero, const char* Coluna = "NUMNOTA",
                                   const char* Parametro = "PNUMNOTA");
