/*
 * Locks the CAIXADIARIO row of a day and turns its state into either a silent pass or a
 * TCaixaFechado. Both public locks go through TravaDia and differ only in how they treat a day
 * without a row. The remaining functions serve the retry loop: recognising a conflict, telling
 * whether a unit is still open, and pausing between attempts.
 */
#include "norvane/receivables/U_TravaCaixa.h"

#include <QThread>

#include <algorithm>
#include <optional>
#include <random>

#include "norvane/receivables/U_FechamentoCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TCaixaFechado::TCaixaFechado(const QDate& D, const QString& Texto) : std::runtime_error(Texto.toStdString()), Data(D) {}

namespace {

// The day's state read under a lock: 'N' open, 'S' closed, nullopt no such day.
std::optional<QString> TravaDia(plat::Connection& c, const QDate& Data) {
  if (!Data.isValid()) return std::nullopt;
  // WITH LOCK keeps the row held until the caller's transaction ends, so the state read here
  // cannot change under the unit.
  const auto r = c.queryOne("SELECT LANCADO FROM CAIXADIARIO WHERE DATA = :PDATA WITH LOCK", {{"PDATA", Data}});
  if (!r) return std::nullopt;
  return (*r)[0].asString().trimmed();
}

}  // namespace

void TravaCaixaAberto(plat::Connection& Conexao, const QDate& Data, TMomentoCaixa Momento) {
  const auto estado = TravaDia(Conexao, Data);
  if (!estado) throw TCaixaFechado(Data, MensagemSemCaixa(Momento));
  // Any state other than 'N' counts as closed, including an empty one.
  if (*estado != QLatin1String("N")) throw TCaixaFechado(Data, MensagemCaixaJaEncerrado(Data));
}

void TravaCaixaDaData(plat::Connection& Conexao, const QDate& Data) {
  const auto estado = TravaDia(Conexao, Data);
  if (estado && *estado != QLatin1String("N")) throw TCaixaFechado(Data, MensagemCaixaJaEncerrado(Data));
}

bool ConflitoEntreEstacoes(const std::exception& Erro) {
  const auto* e = dynamic_cast<const plat::DbError*>(&Erro);
  return e && (e->isUpdateConflict() || e->isLockTimeout());
}

bool EmUnidade(plat::Connection& Conexao) { return Conexao.inTransaction(); }

void PausaAntesDeRepetir(int Tentativa) {
  // One generator per thread, seeded separately, so threads share no state and workstations are
  // unlikely to draw the same pauses.
  static thread_local std::minstd_rand sorteio{std::random_device{}()};
  // The ceiling is 15 ms after the first attempt, 25 after the second, and stops growing at 85
  // from the eighth on.
  const int teto = 5 + 10 * std::min(Tentativa, 8);
  QThread::msleep(unsigned(std::uniform_int_distribution<int>(1, teto)(sorteio)));
}
