/*
 * Builds the shared posting dialog over the given list, as FrmChequeLancarcaixa.
 */
#include "norvane/receivables/UChequeLancarcaixa.h"

TFrmChequeLancarcaixa::TFrmChequeLancarcaixa(TFrmItensALancar& Lista, QWidget* parent)
    : TFrmLancarItensCaixa(Lista, parent) {
  setObjectName(QStringLiteral("FrmChequeLancarcaixa"));
}
