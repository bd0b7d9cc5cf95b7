#pragma once
// The printout of the price comparison list ("LISTA COMPARATIVA DE PREÇOS"): the company's name
// with the date and time in the page header, one row per listed line of the invoices chosen (with
// its previous, proposed and averaged prices, the coded cost, the code, the real cost and the
// quantity) and an empty "CORREÇÃO" box for the corrections written by hand.
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpListaComparativa {
 public:
  // Linhas: the fields of CamposDaImpressao as texts.
  static plat::LayoutDocument Monta(const QString& NomeFantasia, const QDateTime& Momento, const plat::TableRows& Linhas);
  // The rows of a dataset of the list's lines.
  static plat::TableRows Linhas(plat::ClientDataSet& Itens);
};
