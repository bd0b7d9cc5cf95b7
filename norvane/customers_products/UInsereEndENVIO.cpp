/*
 * Binds the shared address dialog to the columns ending in ENV and the flag TEMENDENVIO, with its
 * own texts.
 */
#include "norvane/customers_products/UInsereEndENVIO.h"

TFrmInsereEndENVIO::TFrmInsereEndENVIO(QWidget* parent)
    : TFrmInsereEnderecoCliente(QStringLiteral("ENV"), QStringLiteral("TEMENDENVIO"), QStringLiteral("Endereço Envio"),
                                QStringLiteral("&Salvar"), QStringLiteral("Preencha os campos marcados com *"), parent) {
  setObjectName(QStringLiteral("FrmInsereEndENVIO"));
}
