#pragma once
// "Relatório de Movimentos por Conta": the cash-book entries of one credit account over a period,
// newest first, with the chart account of each, the period's credits and debits and the balances
// before and at the end of the period.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class Connection;
}

struct TMovimentoRecurso {
  QDate Data;
  QString Conta;  // the name of the entry's chart account
  QString Descricao;
  plat::Decimal Valor;
  QString Tipo;
};

// What a search of the report found; the printout shows it as it was found.
struct TDadosContaCredito {
  int NumContaCred = 0;
  QString NomeConta;
  QDate Inicial, Final;
  std::vector<TMovimentoRecurso> Movimentos;
  plat::Decimal Creditos, Debitos;
  // SALDOATUAL of the latest balance before the period / not after it; none without a row.
  std::optional<plat::Decimal> SaldoAnterior, SaldoAtual;
  plat::Decimal Diferenca() const { return Creditos - Debitos; }
};

TDadosContaCredito LeDadosContaCredito(plat::Connection& Conexao, int NumContaCred, const QDate& Inicial,
                                       const QDate& Final);

class TFrmImpContaCredito {
 public:
  TFrmImpContaCredito(TDadosContaCredito Dados, QString RazaoSocial, QDateTime Impressao);
  plat::LayoutDocument Documento() const;

 private:
  TDadosContaCredito dados_;
  QString razao_;
  QDateTime impressao_;
};
