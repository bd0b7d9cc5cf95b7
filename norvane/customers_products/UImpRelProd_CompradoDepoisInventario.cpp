/*
 * Describes the listing of products bought after a stock count and has the common listing layout
 * draw it. Company, option text, total and rows all come ready from the caller, so nothing is
 * queried or added up here.
 */
#include "norvane/customers_products/UImpRelProd_CompradoDepoisInventario.h"

#include "norvane/customers_products/U_Listagens.h"

plat::LayoutDocument TFrmImpRelProd_CompradoDepoisInventario::Monta(const QString& Empresa,
                                                                    const TUltimoInventario& Inventario,
                                                                    const QString& Opcao, const QString& Total,
                                                                    plat::ClientDataSet& Linhas) {
  TRelatorioListagem r;
  r.Empresa = Empresa;
  r.Titulo = QStringLiteral("RELATORIO DE PRODUTOS COMPRADOS APÓS INVENTÁRIO");
  // Date and time form a single subtitle, because + binds tighter than <<, and Opcao is the
  // second. A count begun on 5 March 2024 at 14:07:09 gives "INVENTÁRIO INICIADO: 05/03/2024
  // 14:07:09".
  r.Subtitulos << QStringLiteral("INVENTÁRIO INICIADO: ") +
                      Inventario.DataGeracao.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   ") +
                      Inventario.Hora.toString(QStringLiteral("hh:mm:ss"))
               << Opcao;
  r.Colunas = {{QStringLiteral("Nº ORIGINAL"), 28, QStringLiteral("NUMORIGINAL")},
               {QStringLiteral("CÓDIGO"), 18, QStringLiteral("CDPRODUTO"), true},
               {QStringLiteral("PRODUTO"), 76, QStringLiteral("DESCRICAO")},
               {QStringLiteral("QUANT ENTRADA"), 28, QStringLiteral("QUANTENTRADA"), true},
               {QStringLiteral("LOCAL"), 26, QStringLiteral("LOCALIZACAO")},
               {QStringLiteral("TIPO"), 12, QStringLiteral("TIPO")}};
  // The closing text is printed as received, so the caller must have worked it out from the same
  // rows it passes in Linhas.
  r.Fechamento = Total;
  return MontaRelatorioListagem(r, Linhas);
}
