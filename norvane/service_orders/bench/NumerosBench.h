#pragma once
// What the service-order benchmarks share: a derived table of consecutive numbers to fill their
// databases with one statement.
#include <string>

// The numbers 1 .. 10^Digitos as a derived table with the column I.
inline std::string Numeros(int Digitos) {
  std::string d = "(SELECT 0 AS X FROM RDB$DATABASE";
  for (int i = 1; i <= 9; ++i) d += " UNION ALL SELECT " + std::to_string(i) + " FROM RDB$DATABASE";
  d += ")";
  std::string soma = "1", de;
  int peso = 1;
  for (int i = 0; i < Digitos; ++i) {
    const std::string n = "D" + std::to_string(i);
    soma += " + " + std::to_string(peso) + " * " + n + ".X";
    de += (i ? ", " : "") + d + " " + n;
    peso *= 10;
  }
  return "(SELECT " + soma + " AS I FROM " + de + ")";
}
