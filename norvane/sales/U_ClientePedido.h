#pragma once
// The customer checks of a sale, as database look-ups the order window runs before a customer may
// buy: bounced cheques, overdue notes and duplicates, inactivity, the debt and the credit limit.
// Plain functions over a connection; the window decides what a refusal does (the supervisor gate).
// The reference day of every check is the open cash day (CaixaAberto).
#include <QDate>
#include <QString>
#include <functional>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The customer's debt: open notes without a bill, uncleared cheques, credit-card payments of the
// last 30 days before the cash day, and what is left of the open duplicates of his bills.
plat::Decimal DebitoCliente(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa);

// A cheque of the customer in a situation that blocks him (SITUACAOCHEQUE.BLOQUEIACLIENTE 'S').
bool TemChequeDevolvido(plat::Connection& Conexao, int CdCliente);
// An open note without a bill dated before the cash day minus the customer's PRAZOPEDIDO days.
bool TemPedidoEmAtraso(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa);
// An open duplicate of his bills due before the cash day minus his PRAZOPGTO days.
bool TemDuplicataEmAtraso(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa);
// No purchase (DTULTIMOMOV null) or the last one not after the cash day minus the days of
// CONFIGURACAO.QNTDIASBLOQCLIENTEINATIVO.
bool ClienteInativo(const QDate& DtUltimoMov, const QDate& DataCaixa, int DiasInativo);

// The credit-limit check of a chosen customer, with L the limit and D the debt.
enum class TLimiteCredito {
  Folgado,     // L x 0.95 >= D: passes silently
  Baixo,       // within the limit, or already authorised: the warning with the balance, and passes
  Ultrapassado // the supervisor decides
};
TLimiteCredito AvaliaLimiteCredito(const plat::Decimal& Limite, const plat::Decimal& Debito, bool Liberado);
// "Limite de crédito muito baixo. Saldo: R$ " followed by L - D with two decimals ("40,00").
QString AvisoLimiteCredito(const plat::Decimal& Limite, const plat::Decimal& Debito);

// The checks of a customer just chosen for a sale (the sales order and the quick sale), in order:
// a suspended or inactive customer asks the gate (action 1); an active one goes through bounced
// cheques (when BloqueiaChequeDevolvido; action 3), overdue notes and duplicates (action 2), no
// purchase for too long (action 1) and the credit limit (action 4, or the low-limit warning). Once
// the gate granted something (Liberado, or a grant during these checks) the later checks pass
// without asking. PedeSuperSenha(action, reason) asks the gate and answers it. Other situations are
// not checked. Returns false when a gate refused: the caller takes the customer off the sale.
struct TRegrasCliente {
  QString Situacao;       // CLIENTE.SITUACAO
  QDate DtUltimoMov;      // CLIENTE.DTULTIMOMOV
  plat::Decimal Limite;   // CLIENTE.LIMITECREDITO
  bool BloqueiaChequeDevolvido = false;  // CONFIGURACAO.BLOQCLIENTECHDEVOLV 'S'
  int DiasInativo = 0;                   // CONFIGURACAO.QNTDIASBLOQCLIENTEINATIVO
};
struct TChecagemCliente {
  bool Aceito = true;
  bool Ativo = false;  // the customer was ATIVO and passed every check
};
TChecagemCliente ConfereClienteEscolhido(plat::Connection& Conexao, int CdCliente, const QDate& DataCaixa,
                                         const TRegrasCliente& Regras, bool Liberado,
                                         const std::function<bool(int Acao, const QString& Motivo)>& PedeSuperSenha);

// The customer by fingerprint (Ctrl+F10 of a sale): the fingerprint dialog in customer mode; true
// when it identified a dependant (CdDependenteIdentificado above 0, the customer in
// CdClienteEscolhido and NomeClienteEscolhido). False also when this program has no such dialog.
bool IdentificaClientePorDigital();
