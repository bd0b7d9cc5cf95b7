/*
 * Binds the shared address dialog to the columns ending in NF and the flag TEMENDNF, with its own
 * texts.
 */
#include "norvane/customers_products/UInsereEndNF.h"

TFrmInsereEndNF::TFrmInsereEndNF(QWidget* parent)
    : TFrmInsereEnderecoCliente(QStringLiteral("NF"), QStringLiteral("TEMENDNF"), QStringLiteral("Endereço Nota Fiscal"),
                                QStringLiteral("&SALVAR"), QStringLiteral("Prencha os campos marcados com *"), parent) {
  setObjectName(QStringLiteral("FrmInsereEndNF"));
}
