/*
 * Configures the shared customer-list dialog for Tb_Referencia; no masks are passed, so FONE takes
 * the base's default, the phone mask with its punctuation kept.
 */
#include "norvane/customers_products/UInsereReferencia.h"

#include "norvane/customers_products/UCadCliente.h"

TFrmInsereReferencia::TFrmInsereReferencia(QWidget* parent)
    : TFrmInsereLinhasCliente(CadastroClienteAberto()->Tb_Referencia, {{QStringLiteral("NOME"), 30, QStringLiteral("NOME")}, {QStringLiteral("FONE"), 14, QStringLiteral("FONE")}, {QStringLiteral("RESPONSAVEL"), 20, QStringLiteral("RESPONSAVEL")}, {QStringLiteral("OBS"), 30, QStringLiteral("OBS")}}, QStringLiteral("Manutenção de  Referências Comerciais"), parent) {
  setObjectName(QStringLiteral("FrmInsereReferencia"));
}
