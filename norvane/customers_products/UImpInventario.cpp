/*
 * Builds the count sheet from the lines loaded in the count window and displays it. The sheet
 * itself contributes only its column list. Company, title, subtitles and ruling come from one
 * layout step that the recount sheet also calls, so a change there alters both printouts.
 */
#include "norvane/customers_products/UImpInventario.h"

#include <QLabel>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/customers_products/UInventario.h"

plat::LayoutDocument TFrmImpInventario::Monta(TFrmInventario& Inventario) {
  // The widths add up to 180 (14+26+56+10+16+14+14+14+16), the same sum the recount sheet's
  // columns reach, so widening one column means narrowing another to keep it.
  return MontaFolha(Inventario, {{"CÓDIGO", 14, "CDPRODUTO", false},
                                 {"N.ORIGINAL", 26, "NUMORIGINAL", false},
                                 {"PRODUTO", 56, "DESCRICAO", false},
                                 {"UNID.", 10, "UNIDADE", false},
                                 {"LOCAL", 16, "LOCALIZACAO", false},
                                 {"E. DISP.", 14, "ESTOQUEPREVISTO", true},
                                 {"1ª CONT.", 14, "PRIMEIRACONTAGEM", true},
                                 {"2ª CONT.", 14, "SEGUNDACONTAGEM", true},
                                 {"DIFERENÇA", 16, "diferenca", true}});
}

plat::LayoutDocument TFrmImpInventario::MontaFolha(TFrmInventario& Inventario, const std::vector<TColunaListagem>& Colunas) {
  TRelatorioListagem r;
  r.Empresa = RazaoSocialEmpresa(Inventario.Conexao());
  r.Titulo = QStringLiteral("RELATÓRIO DE INVENTÁRIO");
  r.Subtitulos = {LegendaDoPainel(Inventario.Pn_Busca), QStringLiteral("GRUPO: ") + Inventario.NomeFiltroClassificacao};
  r.Colunas = Colunas;
  r.Regrado = true;
  return MontaRelatorioListagem(r, Inventario.Tb_ItensInventario);
}

void TFrmImpInventario::Visualiza(TFrmInventario& Inventario) {
  MostraImpressao(Monta(Inventario), QStringLiteral("RELATÓRIO DE INVENTÁRIO"), false, &Inventario);
}
