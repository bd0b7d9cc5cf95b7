/*
 * Configures the shared customer-list dialog for Tb_Socio; its phone column is TELEFONE, the
 * second name covered by the base's default masks.
 */
#include "norvane/customers_products/UInsereSocio.h"

#include "norvane/customers_products/UCadCliente.h"

TFrmInsereSocio::TFrmInsereSocio(QWidget* parent)
    : TFrmInsereLinhasCliente(CadastroClienteAberto()->Tb_Socio, {{QStringLiteral("NOMESOCIO"), 30, QStringLiteral("NOME")}, {QStringLiteral("TELEFONE"), 14, QStringLiteral("TELEFONE")}, {QStringLiteral("PARTICIPACAOPORC"), 10, QStringLiteral("PARTICIPAÇÃO %")}}, QStringLiteral("Manutenção de  Sócios"), parent) {
  setObjectName(QStringLiteral("FrmInsereSocio"));
}
