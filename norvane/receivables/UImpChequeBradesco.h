#pragma once
// The issued cheque on the Bradesco pre-printed form (positions of its band in millimetres).
#include "norvane/receivables/U_LayoutCheque.h"

extern const TPosicoesCheque PosicoesChequeBradesco;

class TFrmImpChequeBradesco {
 public:
  explicit TFrmImpChequeBradesco(TDadosImpressaoCheque Dados) : dados_(std::move(Dados)) {}
  plat::LayoutDocument Documento() const;
  // The preview; returns when it is closed.
  void Preview() const;

 private:
  TDadosImpressaoCheque dados_;
};
