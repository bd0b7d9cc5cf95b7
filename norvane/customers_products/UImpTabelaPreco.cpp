/*
 * Describes the price list as a generic listing and lets MontaRelatorioListagem lay it out over
 * the price window's own product dataset.
 */
#include "norvane/customers_products/UImpTabelaPreco.h"

#include "norvane/customers_products/URelTabelaPreco.h"
#include "norvane/customers_products/U_Listagens.h"

plat::LayoutDocument TFrmImpTabelaPreco::Monta(TFrmRelTabelaPreco& Tabela) {
  TRelatorioListagem r;
  // The company name is looked up through the product dataset's connection, which is dereferenced
  // here, so the dataset must already have one.
  r.Empresa = RazaoSocialEmpresa(*Tabela.Tb_Produto.GetConnection());
  r.Titulo = QStringLiteral("TABELA DE PREÇO");
  r.Subtitulos = {Tabela.TextoFiltroProduto};
  // The seven widths add up to 190; widening one column takes room from the others.
  r.Colunas = {{QStringLiteral("CÓDIGO"), 16, QStringLiteral("CDPRODUTO"), false},
               {QStringLiteral("N.ORIGINAL"), 30, QStringLiteral("NUMORIGINAL"), false},
               {QStringLiteral("PRODUTO"), 62, QStringLiteral("DESCRICAO"), false},
               {QStringLiteral("UNID."), 12, QStringLiteral("UNIDADE"), false},
               {QStringLiteral("ESTOQUE"), 20, QStringLiteral("ESTOQUEPREVISTO"), true},
               {QStringLiteral("PREÇO VENDA"), 24, QStringLiteral("PRECOVENDA"), true},
               {QStringLiteral("LOCAL"), 26, QStringLiteral("LOCALIZACAO"), false}};
  return MontaRelatorioListagem(r, Tabela.Tb_Produto);
}
