/*
 * Makes the service order's cheque dialog by handing the base dialog its variant, and opens it
 * through the shared LancaCheques protocol.
 */
#include "norvane/receivables/UCadChequeOS.h"

TFrmCadChequeOS::TFrmCadChequeOS(TChamadorCheque& Chamador, QWidget* parent)
    : TFrmCadCheque2(Chamador, VarianteChequeOS(), parent) {
  setObjectName(QStringLiteral("FrmCadChequeOS"));
}

void LancaChequesDaOS(TChamadorCheque& Chamador) {
  LancaCheques(Chamador, QStringLiteral("TFrmCadChequeOS"),
               [](TChamadorCheque& c) -> TFrmCadCheque2* { return new TFrmCadChequeOS(c); });
}
