#pragma once
// What the sales benchmarks share: the numbers 1 .. 10^Digitos as a derived table (column I) to
// fill tables in one statement, and a dialog service that answers every box with Yes and counts
// the boxes shown.
#include <optional>
#include <string>

#include "platform/ui/Dialogs.h"

inline std::string NumerosDeBench(int Digitos) {
  const std::string d =
      "(SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
      "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE "
      "UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE "
      "UNION ALL SELECT 9 FROM RDB$DATABASE)";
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

struct TSemCaixasDeBench : plat::DialogService {
  int mostradas = 0;
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    ++mostradas;
    return plat::DialogResult::Yes;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};
