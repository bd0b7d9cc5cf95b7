/*
 * Configures the shared customer-list dialog for Tb_ReferenciaBancaria. Of its columns FONE alone
 * goes through a mask, the base's punctuated default; the two date columns are given none here.
 */
#include "norvane/customers_products/UInsereReferenciaBancaria.h"

#include "norvane/customers_products/UCadCliente.h"

TFrmInsereReferenciaBancaria::TFrmInsereReferenciaBancaria(QWidget* parent)
    : TFrmInsereLinhasCliente(CadastroClienteAberto()->Tb_ReferenciaBancaria, {{QStringLiteral("NOME"), 25, QStringLiteral("NOME")}, {QStringLiteral("BANCO"), 20, QStringLiteral("BANCO")}, {QStringLiteral("CONTA"), 10, QStringLiteral("Nº CONTA")}, {QStringLiteral("AGENCIA"), 10, QStringLiteral("AGÊNCIA")}, {QStringLiteral("DTABERTURACONTA"), 10, QStringLiteral("CLIENTE DESDE")}, {QStringLiteral("FONE"), 14, QStringLiteral("FONE")}, {QStringLiteral("DTCADASTRO"), 10, QStringLiteral("DT CADASTRO")}}, QStringLiteral("Manutenção de  Referências Bancárias"), parent) {
  setObjectName(QStringLiteral("FrmInsereReferenciaBancaria"));
}
