#pragma once
// "RELATÓRIO DE PEDIDOS/OS A TIRAR NOTA": the list of the orders and service orders without
// invoice on pages, with the period, the kind of payment chosen and the total.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpRelPedidoSemNota {
 public:
  QString NomeFantasia;
  QDateTime Impressao;
  QString Inicio, Fim;     // the dates as typed
  QString TipoPagamento;   // the caption of the radio button chosen
  plat::Decimal Total;

  // The pages of the rows of the list (DESCRICAO, CLIENTE, VENDEDOR, DATA, VALORCDESC, NUMPEDIDO, TIPO).
  plat::LayoutDocument Relatorio(plat::ClientDataSet& Lista) const;
};
