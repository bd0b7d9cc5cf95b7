#pragma once
// "RECEBIMENTO DE CLIENTE DETALHADO": each receipt of the report with the duplicates and the orders
// and service orders it paid.
#include "norvane/receivables/UImpRelRecebimento.h"

class TFrmImpRelRecebimentoDetalhe {
 public:
  static plat::LayoutDocument Documento(const TDadosRelRecebimento& Dados);
};
