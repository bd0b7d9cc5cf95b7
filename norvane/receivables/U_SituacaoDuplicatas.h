#pragma once
// The collection situation of registered duplicates and the expenses added to what the customer
// owes: the date a change takes, the bulk change of a list to the overdue situation, and the change
// of one duplicate's situation and expenses with the expense posted to the cash book.
#include <QDate>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The overdue situation the bulk change sets (seeded with the database).
constexpr int SituacaoVencida = 2;

// The date of a situation change: the open cash day's, otherwise the wanted date.
QDate DataSituacaoCaixa(plat::Connection& Conexao, const QDate& Desejada);

// Every duplicate of the list gets the overdue situation and the date, in one transaction.
void AlteraParaVencidas(plat::Connection& Conexao, const std::vector<int>& Duplicatas, const QDate& Data);

// A change of one duplicate as the dialog gives it: the expenses as the list read them (D0, O0)
// and the new ones (D1, O1, each at least 0).
struct TAlteracaoSituacao {
  int CdDuplicata = 0;
  int CdSituacao = 0;
  QDate DataSituacao;
  plat::Decimal DespCartorioAnterior, OutrasDespAnterior;
  plat::Decimal DespCartorio, OutrasDesp;
  // The increase of the expenses, by which FALTA grows and which is posted: (D1 + O1) - (D0 + O0).
  plat::Decimal Aumento() const { return DespCartorio + OutrasDesp - DespCartorioAnterior - OutrasDespAnterior; }
};

enum class TResultadoSituacao {
  Gravado,
  SemContaDespesa,  // an increase and no account carries the code 'DC': nothing stored (error shown)
  Alterado          // the duplicate's expenses changed elsewhere since read: nothing stored (warning shown)
};

// One transaction: the situation, its date, the expenses and FALTA moved by the increase, written
// only while the stored expenses are still D0/O0 (a receipt or change made meanwhile on another
// workstation is never overwritten); an increase above 0 is posted as a debit on the 'DC' account
// and a credit without account, "DESP CARTORARIA", dated by the open cash day (else today).
// Retried when the balances are being written elsewhere at the same moment.
TResultadoSituacao AlteraSituacaoDuplicata(plat::Connection& Conexao, const TAlteracaoSituacao& Alteracao);
