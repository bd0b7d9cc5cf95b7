#pragma once
// Money that waits outside the cash book and is posted to it in one step: received cheques and
// card instalments (one debit on the chosen account and one credit on the fixed cheques or cards
// account for the whole selection), and the shop's own issued cheques (two entries per cheque,
// sharing its key as CDLCTO), with their reversal.
//
// Each posting or reversal is one database transaction: the entries and every item's new state
// are stored together or not at all. An item is changed only while it is as the list read it (a
// cheque still uncleared with the same amount, an instalment still unposted, an issued cheque
// still pending or still posted); when another workstation posted, altered or deleted one
// meanwhile, nothing is stored and the user is told which item it was, so the entries always
// equal the items they clear and nothing is posted twice.
#include <QDate>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

enum class TTipoItemCaixa { Cheque, ParcelaCartao };

// A received cheque or an instalment as the list read it.
struct TItemCaixa {
  int Codigo = 0;         // CDCHEQUE or CDPARCELASCARTAO
  plat::Decimal Valor;    // VALOR as read
  QString Numero;         // NUMERO of the cheque, PARCELANUM of the instalment (for the messages)
};

// What the posting dialog gives: DATA CAIXA, DESCRIÇÃO, CONTA LANÇAMENTO and, for cheques, the
// exit type chosen (CdTipoSaida 0: none, the cheques keep theirs).
struct TDadosLancamentoCaixa {
  QDate Data;
  QString Descricao;
  int NumConta = 0;
  int CdTipoSaida = 0;
  QString TipoSaida;
};

// The fixed-account code of the credit ("CH" cheques, "CT" cards) and its description.
QString CodigoContaFixa(TTipoItemCaixa Tipo);
QString DescricaoCreditoCaixa(TTipoItemCaixa Tipo);
// The error when no account carries that code.
QString MensagemSemContaFixa(const QString& Codigo);
// The warning when an item was posted, altered or deleted by another workstation.
QString MensagemItemAlterado(TTipoItemCaixa Tipo, const QString& Numero);
// The warning of a refused statement: MensagemFalhaGravacao, a carriage return and the reason.
QString MensagemFalhaLancamento(const std::exception& Erro);

enum class TResultadoLancamento {
  Lancado,         // stored
  SemContaFixa,    // no account carries the code: nothing written (error shown)
  ItemAlterado,    // an item changed elsewhere: nothing stored (warning shown); read the list again
  Recusado         // the database refused a statement: nothing stored (warning shown)
};

// Posts the items: the debit (NumConta, Data, Descricao, the items' total, 'D'), the credit (the
// fixed account, the same date and total, DescricaoCreditoCaixa, 'C'), and every item cleared:
// a cheque COMPENSADO 'S', DTCOMPENSADO = Data, MARCOU 'N', situation 2 and, with an exit type,
// TIPOSAIDA/CDTIPOSAIDA; an instalment LANCADO 'S', DTCOMPENSADO = Data, MARCOU 'N'. One
// transaction, run again when the balances are being written by another workstation at the same
// moment. Shows its own message on every outcome but Lancado.
TResultadoLancamento LancaItensNoCaixa(plat::Connection& Conexao, TTipoItemCaixa Tipo, const TDadosLancamentoCaixa& Dados,
                                       const std::vector<TItemCaixa>& Itens);

// The sum of the items' amounts (the total the dialog shows and posts).
plat::Decimal TotalItensCaixa(const std::vector<TItemCaixa>& Itens);

// An issued cheque as the list read it.
struct TChequeEmitido {
  int Codigo = 0;           // CDEMISSAOCHEQUE, the CDLCTO of its entries
  int NumConta = 0;         // drawn on
  int ContaLancamento = 0;  // charged
  int NumCheque = 0;
  QDate DtEmissao;
  plat::Decimal Valor;
  QString Descricao;
};

// The warning when an issued cheque changed elsewhere before its posting or reversal.
QString MensagemChequeEmitidoAlterado(int NumCheque);

// Posts the issued cheques (each with an account to charge): per cheque the debit on
// CONTALANCAMENTO (the first 40 characters of its description) and the credit on its own account
// ("CHEQUE Nº " + number), both dated DTEMISSAO with its key as CDLCTO, and the cheque LANCADO
// 'S', ACAO 'N' while still pending and not voided. One transaction for them all.
TResultadoLancamento LancaChequesEmitidos(plat::Connection& Conexao, const std::vector<TChequeEmitido>& Cheques);
// Reverses a posted issued cheque: its two entries deleted (account, CDLCTO and date still the
// cheque's) and the cheque back to pending, marked (LANCADO 'N', ACAO 'S'), while it is still
// posted. One transaction.
TResultadoLancamento EstornaChequeEmitido(plat::Connection& Conexao, const TChequeEmitido& Cheque);
