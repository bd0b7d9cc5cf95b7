#pragma once
// Money on a cash day. Every unit that puts money on a day (a closed order or quick sale, a
// receipt and its reversal, a closed service order, a customer return, a cash payment of a payable
// or of the payroll) holds that day's row of CAIXADIARIO as still open inside its own transaction,
// before anything else it writes. The day's closing holds the same row, so a unit and a closing
// never overlap: no money lands on a day after its totals were taken, and a day closed meanwhile
// refuses the unit with the closed-day message, nothing stored.
//
// Two money units of the same day wait for each other there; the one that waited meets an update
// conflict (its unit is undone) and is run again by RepeteUnidadeDeCaixa, so two cashiers do not
// refuse each other.
#include <QDate>
#include <QString>
#include <exception>
#include <stdexcept>

#include "norvane/receivables/U_CaixaDiario.h"

namespace plat {
class Connection;
}

// A money unit refused because its day is closed (or is no cash day): nothing of the unit was
// stored. what() is the message the user sees.
class TCaixaFechado : public std::runtime_error {
 public:
  TCaixaFechado(const QDate& Data, const QString& Texto);
  QDate Data;
};

// Inside the unit: locks the row of the day Data as open. Throws TCaixaFechado with
// MensagemCaixaJaEncerrado when the day is closed, with MensagemSemCaixa(Momento) when Data has no
// row. An update conflict or lock time-out (another unit or a closing of the day) reaches the
// caller, whose unit is undone.
void TravaCaixaAberto(plat::Connection& Conexao, const QDate& Data, TMomentoCaixa Momento = TMomentoCaixa::Pedido);
// For money that needs no cash day (payables, payroll): a date without a row of CAIXADIARIO
// passes; a date whose day exists is locked as open as above, and refused when closed.
void TravaCaixaDaData(plat::Connection& Conexao, const QDate& Data);

// Another workstation's unit held a row this one needed (update conflict or lock time-out).
bool ConflitoEntreEstacoes(const std::exception& Erro);
// How many times a money unit that met another workstation's unit is run in all.
inline constexpr int TentativasUnidadeCaixa = 12;
// Before a unit is run again: a short random pause growing with the attempt, so two workstations
// that met do not meet again at once.
void PausaAntesDeRepetir(int Tentativa);
// True while a unit is open on the connection (a unit joined from outside is not run again here).
bool EmUnidade(plat::Connection& Conexao);

// Runs Unidade (a function that opens, fills and commits a unit of its own) again when it met
// another workstation's unit, up to Tentativas times in all; the last conflict and every other
// error reach the caller. Returns what Unidade returns.
template <class F>
auto RepeteUnidadeDeCaixa(plat::Connection& Conexao, F&& Unidade, int Tentativas = TentativasUnidadeCaixa)
    -> decltype(Unidade()) {
  for (int tentativa = 1;; ++tentativa) {
    try {
      return Unidade();
    } catch (const std::exception& e) {
      if (!ConflitoEntreEstacoes(e) || tentativa >= Tentativas || EmUnidade(Conexao)) throw;
    }
    PausaAntesDeRepetir(tentativa);
  }
}
