#pragma once
// The accountant's cash journal (CAIXACONTABILIDADE): lines in order of date and key, each with the
// running balance after it. The balance before a date is that of the last line of the latest
// earlier day; a change of a line moves every later balance, to the journal's end.
#include <QDate>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// SALDO of the line with the largest key among the lines of the latest date before `Data`; 0 when
// there is none.
plat::Decimal SaldoAnteriorCxContabil(plat::Connection& Conexao, const QDate& Data);

// Recomputes the balances from the line (Data, Chave) - the first line at or after it in journal
// order - to the journal's end, starting from the balance of the line before it; only the lines
// whose stored SALDO differs are written. Runs in the caller's unit (or commits by itself).
// Returns the lines written.
int RecalculaSaldosCxContabil(plat::Connection& Conexao, const QDate& Data, int Chave);

// The next page of the per-day print stored as `Pagina` when that is above the stored one: the
// counter only moves up (another workstation's higher number is kept).
void AvancaPaginaCxContabil(plat::Connection& Conexao, int Pagina);
