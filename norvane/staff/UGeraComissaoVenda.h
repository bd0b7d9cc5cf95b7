#pragma once
// "Entrada de Comissão de Vendas" (TFrmGeraComissaoVenda): the service commission entry
// configured for the sales rows of a period, ordered by date, and the salesmen who share them. Its
// "Nº PEDIDO" column shows the row's NUMORDEMSERVICO, or CDPEDIDOVENDA when that is empty (the
// rows typed here keep the typed order number in CDPEDIDOVENDA only).
#include "norvane/staff/UGeraComissao.h"

class TFrmGeraComissaoVenda : public TFrmGeraComissao {
  Q_OBJECT
 public:
  explicit TFrmGeraComissaoVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
};
