#pragma once
// "RELATÓRIO LANÇAMENTO FIXO / VARIAVEL": the movement page of the account report without the
// cost centre, with "CUSTO:" FIXO or VARIAVEL.
#include "norvane/receivables/UImpcaixaGeralDiario.h"

class TFrmImpCaixaFixoVariavel {
 public:
  // Dados as for the account report; its cost-centre parts are left out, Custo is printed.
  static plat::LayoutDocument Documento(TDadosCaixaGeralDiario Dados, const QString& Custo);
};
