#pragma once
// The page layout of the service-order list printouts (agency commissions, orders of a period and
// their totals per form of payment): a page header with the date and time of printing and the
// company's name, a title with its lines of the range searched, a line of column heads repeated on
// every page, one line per row, and the closing lines with the totals. A4 portrait.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

// A printed column: its head, where it starts (mm from the left margin) and whether its texts end
// at the start of the next column (numbers).
struct TColunaImpressaOS {
  QString Titulo;
  double X = 0;
  bool Direita = false;
};

struct TListaImpressaOS {
  QDateTime Impressao;
  QString Empresa;                                 // the page header's name line
  QString Titulo;                                  // the report's title
  std::vector<QString> LinhasFaixa;                // the lines under the title (the range searched)
  std::vector<TColunaImpressaOS> Colunas;
  std::vector<QStringList> Linhas;                 // one per row, a text per column
  std::vector<std::pair<QString, QString>> Totais;  // closing lines: label, value
};

plat::LayoutDocument ImprimeListaOS(const TListaImpressaOS& Lista);

// The text of a field as the printouts show it: dates dd/MM/yyyy, money with two decimals, other
// values as text; empty for NULL.
QString TextoImpressoOS(const plat::ClientDataSet& DataSet, const QString& Campo);

// The printed lines of a list: for each row in the list's current order, the texts of the fields;
// the list stays on its current row.
std::vector<QStringList> LinhasImpressasOS(plat::ClientDataSet& DataSet, const QStringList& Campos);
