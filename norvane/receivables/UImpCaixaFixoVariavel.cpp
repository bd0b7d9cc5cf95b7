/*
 * Prints the TFrmImpcaixaGeralDiario page under another title, changing only its by-value copy of
 * Dados.
 */
#include "norvane/receivables/UImpCaixaFixoVariavel.h"

plat::LayoutDocument TFrmImpCaixaFixoVariavel::Documento(TDadosCaixaGeralDiario Dados, const QString& Custo) {
  Dados.Titulo = QStringLiteral("RELATÓRIO LANÇAMENTO FIXO / VARIAVEL");
  Dados.ComCentroDeCusto = false;
  Dados.Custo = Custo;
  return TFrmImpcaixaGeralDiario::Documento(Dados);
}
