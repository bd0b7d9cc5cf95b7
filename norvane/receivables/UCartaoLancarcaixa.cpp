/*
 * Gives the shared posting dialog its own object name for card instalments.
 */
#include "norvane/receivables/UCartaoLancarcaixa.h"

TFrmCartaoLancarcaixa::TFrmCartaoLancarcaixa(TFrmItensALancar& Lista, QWidget* parent)
    : TFrmLancarItensCaixa(Lista, parent) {
  setObjectName(QStringLiteral("FrmCartaoLancarcaixa"));
}
