#pragma once
// The lists of the Sintegra sources on pages (the Z reductions, the freight documents): the company
// name over the title and the period, a page header with the date, the time and the page number,
// one line per row under the column titles and a "TOTAIS:" line with the sums of the columns that
// have one.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/print/LayoutDocument.h"

struct ColunaListaSintegra {
  QString Titulo;
  double Largura = 20;  // mm
  bool Valor = false;   // amounts are right-aligned
  bool Centro = false;  // short codes are centred
};

struct ListaSintegra {
  QString Empresa;
  QString Titulo;   // "RELATÓRIO DE FRETES"
  QString Periodo;  // "01/11/2026 A 30/11/2026"
  QDateTime Impressao;
  bool Paisagem = false;
  std::vector<ColunaListaSintegra> Colunas;
  std::vector<QStringList> Linhas;  // the texts of each row, one per column
  QStringList Totais;               // per column: the total, or empty for none
};

plat::LayoutDocument RelatorioListaSintegra(const ListaSintegra& Lista);
