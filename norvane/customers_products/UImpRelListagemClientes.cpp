/*
 * Describes the customer listing as a title plus eight columns and leaves the drawing to the
 * common listing layout. Rows come straight from the listing window's dataset, so the printout has
 * whatever customers it holds at that moment. The company's name is read over that dataset's own
 * connection, which must therefore be assigned before the call.
 */
#include "norvane/customers_products/UImpRelListagemClientes.h"

#include "norvane/customers_products/URelListagemClientes.h"
#include "norvane/customers_products/U_Listagens.h"

plat::LayoutDocument TFrmImpRelListagemClientes::Monta(TFrmRelListagemClientes& Listagem) {
  TRelatorioListagem r;
  r.Empresa = RazaoSocialEmpresa(*Listagem.Tb_Cliente.GetConnection());
  r.Titulo = QStringLiteral("LISTAGEM DE CLIENTES");
  // The widths add up to 190.
  r.Colunas = {{QStringLiteral("NOME DO CLIENTE"), 58, QStringLiteral("NOME"), false},
               {QStringLiteral("CODIGO"), 14, QStringLiteral("CDCLIENTE"), true},
               {QStringLiteral("PRAZO PGT"), 16, QStringLiteral("PRAZOPGTO"), true},
               {QStringLiteral("PRAZO PED"), 16, QStringLiteral("PRAZOPEDIDO"), true},
               {QStringLiteral("LIMITE CRED"), 20, QStringLiteral("LIMITECREDITO"), true},
               {QStringLiteral("SITUAÇÃO"), 16, QStringLiteral("SITUACAO"), false},
               {QStringLiteral("CIDADE"), 22, QStringLiteral("CIDADE"), false},
               {QStringLiteral("CPF/CNPJ"), 28, QStringLiteral("CPF_CNPJ"), false}};
  return MontaRelatorioListagem(r, Listagem.Tb_Cliente);
}
