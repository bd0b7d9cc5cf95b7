#pragma once
// The payables of the freight of a goods receipt ("Gera Contas a Pagar do Frete"): the twin of
// TFrmGera_aPagar over the carrier, the freight's count, value and term, and FRETE 'S'.
#include "norvane/purchasing/UGera_aPagar.h"

class TFrmGera_aPagarFrete : public TFrmGera_aPagar {
  Q_OBJECT
 public:
  TFrmGera_aPagarFrete(TFrmEntProduto& Entrada, QWidget* parent = nullptr);
};
