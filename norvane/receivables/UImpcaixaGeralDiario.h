#pragma once
// "Relatório de Movimentos por Conta": cash-book movements of a period with their account names
// and cost centres and the period's credits, debits and difference. The caller fills the labels
// and the rows (the account report and the cost-centre report of the payables); the fixed/variable
// cost report (TFrmImpCaixaFixoVariavel) lays out the same page without the cost centre.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

struct TLinhaCaixaGeralDiario {
  QDate Data;
  QString Descricao;
  plat::Decimal Valor;
  QString Tipo;
  QString NomeConta;
  QString CentroDeCusto;
};

struct TDadosCaixaGeralDiario {
  QString RazaoSocial;
  QDateTime Impressao;
  QString Titulo = QStringLiteral("RELATÓRIO LANÇAMENTOS POR CONTA");
  QString DataInicial, DataFinal;  // "PERIODO  DE:" start "A" end
  QString Conta;                   // "CONTA:"
  bool ComCentroDeCusto = true;    // the "CENTRO DE CUSTO:" line and column
  QString CentroDeCusto;
  QString Custo;                   // "CUSTO:" (the fixed/variable report), printed when not empty
  QString Filtro;                  // the grid search's description; its line only when not empty
  QString Credito, Debito, Diferenca;
  std::vector<TLinhaCaixaGeralDiario> Linhas;
};

// The rows of a movement list as it shows them now: DTMOVIMENTO, DESCRICAO, VALOR, TIPO and,
// when the list has them, the fields of the account name and of the cost centre.
std::vector<TLinhaCaixaGeralDiario> LinhasDoMovimento(plat::ClientDataSet& Movimento, const QString& CampoNomeConta,
                                                      const QString& CampoCentroDeCusto);

class TFrmImpcaixaGeralDiario {
 public:
  static plat::LayoutDocument Documento(const TDadosCaixaGeralDiario& Dados);
};
