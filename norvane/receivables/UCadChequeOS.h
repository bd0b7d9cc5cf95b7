#pragma once
// The service order's cheque dialog: the cheque entry of the sales order (TFrmCadCheque2) in the
// service order's variant (VarianteChequeOS): "&Inserir" needs an open cash day, the customer's
// CPF/CNPJ is read by the dialog, the bearer follows the issuer, leaving the observation offers to
// save, and its own focus moves and captions.
#include "norvane/receivables/UCadCheque2.h"

class TFrmCadChequeOS : public TFrmCadCheque2 {
  Q_OBJECT
 public:
  explicit TFrmCadChequeOS(TChamadorCheque& Chamador, QWidget* parent = nullptr);
};

// The service order's side of the caller's protocol (form variable FrmCadChequeOS).
void LancaChequesDaOS(TChamadorCheque& Chamador);
