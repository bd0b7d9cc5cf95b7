#pragma once
// The issued cheque on the Banco do Brasil pre-printed form (positions of its band in millimetres).
#include "norvane/receivables/U_LayoutCheque.h"

extern const TPosicoesCheque PosicoesChequeBrasil;

class TFrmImpChequeBrasil {
 public:
  explicit TFrmImpChequeBrasil(TDadosImpressaoCheque Dados) : dados_(std::move(Dados)) {}
  plat::LayoutDocument Documento() const;
  // The preview; returns when it is closed.
  void Preview() const;

 private:
  TDadosImpressaoCheque dados_;
};
