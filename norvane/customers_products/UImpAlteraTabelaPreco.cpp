/*
 * Describes the price list as a TRelatorioListagem and hands it to MontaRelatorioListagem with the
 * window's own Tb_Produto, running no product query here.
 */
#include "norvane/customers_products/UImpAlteraTabelaPreco.h"

#include "norvane/customers_products/UAlteraTabelaPreco.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/ClientDataSet.h"

plat::LayoutDocument TFrmImpAlteraTabelaPreco::Monta(TFrmAlteraTabelaPreco& Tabela) {
  TRelatorioListagem r;
  // The pointer is dereferenced at once, so Tb_Produto must have a connection.
  r.Empresa = RazaoSocialEmpresa(*Tabela.Tb_Produto.GetConnection());
  r.Titulo = QStringLiteral("RELATÓRIO DE  PREÇO CUSTO PRODUTOS");
  r.Subtitulos = {Tabela.TextoFiltroProduto};
  // The four widths add up to 180; widening one column means taking from another to keep that
  // total.
  r.Colunas = {{QStringLiteral("PRODUTO"), 90, QStringLiteral("DESCRICAO"), false},
               {QStringLiteral("N.ORIGINAL"), 40, QStringLiteral("NUMORIGINAL"), false},
               {QStringLiteral("PREÇO VENDA"), 30, QStringLiteral("PRECOVENDA"), true},
               {QStringLiteral("UNIDADE"), 20, QStringLiteral("UNIDADE"), false}};
  r.Fechamento = Tabela.TextoTotais();
  return MontaRelatorioListagem(r, Tabela.Tb_Produto);
}
