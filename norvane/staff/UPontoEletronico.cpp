/*
 * Keeps the employees' daily time sheets: it suggests and records clock punches, corrects sheets
 * and works out the hours. A sheet is one employee's day with six punches, coded 0 to 2 for the
 * entries and 3 to 5 for the exits, so the exit of period p is p + 3. The calculations work on
 * sheets and schedules already read and touch no database. Each write runs in its own transaction
 * through RepeteNaColisao, which repeats it after a clash with another workstation, so a unit must
 * read again whatever it decides on.
 */
#include "norvane/staff/UPontoEletronico.h"

#include <set>

#include "norvane/core/U_Biblioteca.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using plat::Decimal;

namespace {

// The day's order of the punches.
constexpr std::array<int, 6> kOrdem = {0, 3, 1, 4, 2, 5};
// Seconds in a day, added when an exit falls after midnight.
constexpr qint64 kDia = 24 * 60 * 60;

// FolhaDoRegistro reads these columns by position: the three entries and then the three exits,
// from index 4 on, match punch codes 0 to 5. Change the order in both places or in neither.
const char* const kSelectFolha =
    "SELECT CDFOLHAPONTO, CDFUNC, DATA, DIA, ENTRADA1, ENTRADA2, ENTRADA3, SAIDA1, SAIDA2, SAIDA3, "
    "JUSTIFICATIVA FROM FOLHAPONTO ";

TFolhaPonto FolhaDoRegistro(const plat::Record& r) {
  TFolhaPonto f;
  f.CdFolhaPonto = int(r[0].asInt());
  f.CdFunc = int(r[1].asInt());
  f.Data = r[2].asDate();
  f.Dia = r[3].asString();
  for (int i = 0; i < 6; ++i) f.Ponto[i] = r[4 + i].asTime();
  f.Justificativa = r[10].asString();
  return f;
}

// An empty punch is an invalid QTime and goes to the database as NULL.
plat::Value Hora(const QTime& t) { return t.isValid() ? plat::Value(t) : plat::Value(); }

// Runs a unit of work again when another workstation's write collided with it (the same row, the
// same employee and day); the next run reads what that one stored.
template <class F>
auto RepeteNaColisao(plat::Connection& Conexao, F&& Unidade, int Tentativas = 5) {
  for (int tentativa = 1;; ++tentativa) {
    try {
      return Unidade();
    } catch (const plat::DbError& e) {
      // A transaction still open here belongs to the caller, so the error goes up to it and the
      // unit isn't repeated inside it.
      if (Conexao.inTransaction()) throw;
      // With the default of 5 attempts, the fifth clash is thrown to the caller; any other error
      // is thrown at once.
      if ((e.isUpdateConflict() || e.isUniqueViolation()) && tentativa < Tentativas) continue;
      throw;
    }
  }
}

// Takes the key from the stored procedure and leaves all punches NULL, which RegistraPonto needs
// to fill them. Call it inside a transaction.
void InsereFolhaVazia(plat::Connection& Conexao, int CdFunc, const QDate& Data) {
  const plat::ExecResult k = Conexao.execute("EXECUTE PROCEDURE INCREMENTA_FOLHAPONTO");
  Conexao.execute("INSERT INTO FOLHAPONTO (CDFOLHAPONTO, CDFUNC, DATA, DIA) VALUES (:PCD, :PCDFUNC, :PDATA, :PDIA)",
                  {{"PCD", k.outputs[0]}, {"PCDFUNC", CdFunc}, {"PDATA", Data}, {"PDIA", DiaFolhaPonto(Data)}});
}

}  // namespace

// Code 1 gives ENTRADA2, and code 4 gives 4 % 3 + 1 = 2, so SAIDA2. A code outside 0 to 5 gives an
// empty name, which callers must test before building SQL.
QString ColunaDoPonto(int Codigo) {
  if (Codigo < 0 || Codigo > 5) return {};
  return (Codigo >= 3 ? QStringLiteral("SAIDA") : QStringLiteral("ENTRADA")) + QString::number(Codigo % 3 + 1);
}

QString NomeDoPonto(int Codigo) {
  if (Codigo < 0 || Codigo > 5) return {};
  return (Codigo >= 3 ? QStringLiteral("Saída ") : QStringLiteral("Entrada ")) + QString::number(Codigo % 3 + 1);
}

// Has three outcomes: an untouched mask such as "__:__" gives an invalid QTime, meaning no punch;
// "8:05" or "08:05:30" gives the time; other text, such as "25:00", gives nullopt. Callers must
// tell the first from the last.
std::optional<QTime> HoraDigitada(const QString& Texto) {
  QString t = Texto.trimmed();
  QString sem = t;
  sem.remove(QLatin1Char(':')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
  if (sem.isEmpty()) return QTime();
  for (const char* formato : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
    const QTime h = QTime::fromString(t, QString::fromLatin1(formato));
    if (h.isValid()) return h;
  }
  return std::nullopt;
}

// The text up to the hyphen is stored in DIA and later compared exactly by ExpedienteDoDia, so
// both must use the same names.
QString DiaFolhaPonto(const QDate& Data) { return TextoAteCaractere(DiaDaSemana(Data), QLatin1Char('-')); }

// A schedule from 22:00 to 06:00 crosses midnight; equal times, or a missing one, do not.
bool PeriodoCruzaMeiaNoite(const TExpediente& Expediente, int Periodo) {
  const QTime& e = Expediente.Entrada[Periodo];
  const QTime& s = Expediente.Saida[Periodo];
  return e.isValid() && s.isValid() && s < e;
}

// Returns the suggested punch code and whether it belongs to yesterday's sheet. With only entry 1
// made today it suggests 3, its exit; with both made it suggests 1, the second entry; after a
// complete third period it gives -1, as nothing is left. Ontem may be null.
TSugestaoPonto SUGEREPERIODO(const TExpediente& Expediente, const TFolhaPonto& Hoje, const TFolhaPonto* Ontem,
                              const QTime& Hora) {
  auto feito = [&](int c) { return Hoje.Ponto[c].isValid(); };
  // The last filled period of today decides.
  for (int p = 2; p >= 0; --p) {
    if (!feito(p)) continue;
    if (!feito(p + 3)) return {p + 3, false};
    return {p == 2 ? -1 : p + 1, false};
  }
  // Nothing today: a night period whose entry yesterday's row holds without its exit ends there.
  if (Ontem) {
    // With a 22:00 to 06:00 schedule and yesterday's entry still open, the morning punch is
    // yesterday's exit. Requiring a night period keeps a forgotten daytime exit from being closed
    // a day late.
    for (int p = 0; p < 3; ++p) {
      if (PeriodoCruzaMeiaNoite(Expediente, p) && Ontem->Ponto[p].isValid() && !Ontem->Ponto[p + 3].isValid())
        return {p + 3, true};
    }
  }
  // The first punch goes to the period whose scheduled exit is still ahead: with exits at 12:00
  // and 18:00, 07:55 gives entry 1 and 13:05 gives entry 2. After the last exit it falls back to
  // entry 1.
  const auto& s = Expediente.Saida;
  if (s[0].isValid() && Hora < s[0]) return {0, false};
  if (s[1].isValid() && Hora < s[1]) return {1, false};
  if (s[2].isValid()) return {Hora < s[2] ? 2 : 0, false};
  return {0, false};
}

// A filled punch blocks itself and all that precede it in the day, even empty ones, so punches
// can't be made out of order. With only exit 1 filled, entry 1 and exit 1 are blocked and the rest
// stay open.
std::array<bool, 6> PontosHabilitados(const TFolhaPonto& Folha) {
  std::array<bool, 6> h;
  h.fill(true);
  for (std::size_t k = 0; k < kOrdem.size(); ++k) {
    if (!Folha.Ponto[kOrdem[k]].isValid()) continue;
    for (std::size_t j = 0; j <= k; ++j) h[kOrdem[j]] = false;
  }
  return h;
}

// From 22:00 to 06:00 secsTo gives -57600, and adding 86400 makes 28800, or 8 hours. A period
// missing either end counts zero.
qint64 SegundosPeriodo(const QTime& Entrada, const QTime& Saida) {
  if (!Entrada.isValid() || !Saida.isValid()) return 0;
  const qint64 s = Entrada.secsTo(Saida);
  return s < 0 ? s + kDia : s;
}

qint64 SegundosTrabalhados(const TFolhaPonto& Folha) {
  qint64 s = 0;
  for (int p = 0; p < 3; ++p) s += SegundosPeriodo(Folha.Ponto[p], Folha.Ponto[p + 3]);
  return s;
}

// Gives hours with two decimals, rounded half away from zero: 1000 seconds become (100000 + 1800)
// / 3600 = 28, so 0.28. The half takes the sign of the value because integer division cuts toward
// zero.
Decimal HorasDeSegundos(qint64 Segundos) {
  const __int128 centesimos = __int128(Segundos) * 100;
  const __int128 meio = Segundos < 0 ? -1800 : 1800;
  return Decimal::fromUnscaled((centesimos + meio) / 3600, 2);
}

// The names start on Sunday, as HorasDia does. A name that isn't found counts as zero scheduled
// hours.
Decimal ExpedienteDoDia(const TExpediente& Expediente, const QString& Dia) {
  static const std::array<QString, 7> nomes = {"DOMINGO", "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO"};
  for (std::size_t i = 0; i < nomes.size(); ++i)
    if (Dia == nomes[i]) return Expediente.HorasDia[i];
  return Decimal();
}

THorasPonto HorasDaFolha(const TExpediente& Expediente, const TFolhaPonto& Folha) {
  THorasPonto h;
  h.Segundos = SegundosTrabalhados(Folha);
  h.Total = HorasDeSegundos(h.Segundos);
  h.Expediente = ExpedienteDoDia(Expediente, Folha.Dia);
  // Negative when less than the schedule was worked: 7.50 against 8.00 gives -0.50.
  h.Extra = h.Total - h.Expediente;
  return h;
}

// Adds seconds and rounds once at the end, so the total may differ from the sum of the daily
// figures: three days of 1000 seconds give 0.83, not 3 x 0.28 = 0.84.
THorasPonto TotaisDaFolha(const TExpediente& Expediente, const std::vector<TFolhaPonto>& Folhas) {
  THorasPonto t;
  for (const TFolhaPonto& f : Folhas) {
    t.Segundos += SegundosTrabalhados(f);
    t.Expediente += ExpedienteDoDia(Expediente, f.Dia);
  }
  t.Total = HorasDeSegundos(t.Segundos);
  t.Extra = t.Total - t.Expediente;
  return t;
}

TExpediente LeExpedienteDoFuncionario(plat::Connection& Conexao, int CdFunc) {
  TExpediente e;
  const std::optional<plat::Record> r = Conexao.queryOne(
      "SELECT E.CDEXPEDIENTE, E.ENTRADA1, E.ENTRADA2, E.ENTRADA3, E.SAIDA1, E.SAIDA2, E.SAIDA3, "
      "E.CHDOMINGO, E.CHSEGUNDA, E.CHTERCA, E.CHQUARTA, E.CHQUINTA, E.CHSEXTA, E.CHSABADO "
      "FROM FUNCIONARIO F JOIN EXPEDIENTE E ON E.CDEXPEDIENTE = F.CDEXPEDIENTE WHERE F.CDFUNC = :PCDFUNC",
      {{"PCDFUNC", CdFunc}});
  // An employee without a schedule gets the default value, with Existe left unset.
  if (!r) return e;
  e.Existe = true;
  e.CdExpediente = int((*r)[0].asInt());
  for (int i = 0; i < 3; ++i) {
    e.Entrada[i] = (*r)[1 + i].asTime();
    e.Saida[i] = (*r)[4 + i].asTime();
  }
  // Indexes 7 to 13 run from Sunday to Saturday; a null workload becomes zero.
  for (int i = 0; i < 7; ++i) e.HorasDia[i] = (*r)[7 + i].toDecimal().value_or(Decimal());
  return e;
}

std::optional<TFolhaPonto> LeFolhaPonto(plat::Connection& Conexao, int CdFunc, const QDate& Data) {
  const std::optional<plat::Record> r = Conexao.queryOne(std::string(kSelectFolha) + "WHERE CDFUNC = :PCDFUNC AND DATA = :PDATA",
                                                         {{"PCDFUNC", CdFunc}, {"PDATA", Data}});
  if (!r) return std::nullopt;
  return FolhaDoRegistro(*r);
}

std::vector<TFolhaPonto> LeFolhasDoPeriodo(plat::Connection& Conexao, int CdFunc, const QDate& Inicio,
                                           const QDate& Fim) {
  std::vector<TFolhaPonto> v;
  for (const plat::Record& r :
       Conexao.query(std::string(kSelectFolha) +
                         "WHERE CDFUNC = :PCDFUNC AND DATA BETWEEN :PINI AND :PFIM ORDER BY DATA, CDFOLHAPONTO",
                     {{"PCDFUNC", CdFunc}, {"PINI", Inicio}, {"PFIM", Fim}}))
    v.push_back(FolhaDoRegistro(r));
  return v;
}

bool FuncionarioDemitido(plat::Connection& Conexao, int CdFunc) {
  return !Conexao.scalar("SELECT DTDEMISSAO FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", CdFunc}}).isNull();
}

TResultadoPonto RegistraPonto(plat::Connection& Conexao, int CdFunc, const QDate& Data, int Codigo,
                              const QTime& Hora) {
  const QString coluna = ColunaDoPonto(Codigo);
  if (coluna.isEmpty()) return TResultadoPonto::JaRegistrado;
  // The column name comes from the fixed list above, never from input.
  const std::string atualiza = "UPDATE FOLHAPONTO SET " + coluna.toStdString() + " = :PHORA " +
                               "WHERE CDFUNC = :PCDFUNC AND DATA = :PDATA AND " + coluna.toStdString() + " IS NULL";
  return RepeteNaColisao(Conexao, [&] {
    plat::TransactionScope unidade(Conexao);
    // The sheet is created with the day's first punch. If two terminals insert it together, the
    // unique violation makes the loser run again and find the row.
    if (Conexao.scalar("SELECT CDFOLHAPONTO FROM FOLHAPONTO WHERE CDFUNC = :PCDFUNC AND DATA = :PDATA",
                       {{"PCDFUNC", CdFunc}, {"PDATA", Data}})
            .isNull())
      InsereFolhaVazia(Conexao, CdFunc, Data);
    const plat::ExecResult r = Conexao.execute(atualiza, {{"PHORA", Hora}, {"PCDFUNC", CdFunc}, {"PDATA", Data}});
    // The sheet exists by now, so no row changed means the column was already filled; the earlier
    // time is kept.
    if (r.rowsAffected == 0) {
      unidade.rollback();
      return TResultadoPonto::JaRegistrado;
    }
    unidade.commit();
    return TResultadoPonto::Registrado;
  });
}

int PreencheDiasSemFolha(plat::Connection& Conexao, int CdFunc, const QDate& Inicio, const QDate& Fim) {
  if (!Inicio.isValid() || !Fim.isValid() || Fim < Inicio) return 0;
  // All the missing days are committed together, and a clash undoes the whole run. A 30-day period
  // has daysTo 29, so up to 35 attempts.
  return RepeteNaColisao(Conexao, [&] {
    plat::TransactionScope unidade(Conexao);
    // The set and the counter live inside the unit, so each repeat starts from fresh values and
    // the returned count is that of the run that committed.
    std::set<QDate> existentes;
    for (const plat::Record& r : Conexao.query(
             "SELECT DATA FROM FOLHAPONTO WHERE CDFUNC = :PCDFUNC AND DATA BETWEEN :PINI AND :PFIM",
             {{"PCDFUNC", CdFunc}, {"PINI", Inicio}, {"PFIM", Fim}}))
      existentes.insert(r[0].asDate());
    int inseridas = 0;
    for (QDate d = Inicio; d <= Fim; d = d.addDays(1)) {
      if (existentes.count(d)) continue;
      InsereFolhaVazia(Conexao, CdFunc, d);
      ++inseridas;
    }
    unidade.commit();
    return inseridas;
  },
  // Each clash is a day another terminal stored meanwhile, which the next run reads: a clock
  // punching through the period can make it run again once per day.
  int(Inicio.daysTo(Fim)) + 6);
}

// Saves all the corrections or none. Each row must still hold the values in Lida; a repeat after a
// clash compares again, so another user's change ends as Conflito and isn't overwritten.
TResultadoCorrecao SalvaCorrecoesFolha(plat::Connection& Conexao, const std::vector<TCorrecaoFolha>& Correcoes) {
  return RepeteNaColisao(Conexao, [&] {
    plat::TransactionScope unidade(Conexao);
    for (const TCorrecaoFolha& c : Correcoes) {
      const TFolhaPonto& a = c.Lida;
      const TFolhaPonto& n = c.Nova;
      // Empty punches are NULL, which "=" never matches, hence IS NOT DISTINCT FROM. An empty
      // justification is stored as NULL and compared as ''.
      const plat::ExecResult r = Conexao.execute(
          "UPDATE FOLHAPONTO SET ENTRADA1 = :N0, ENTRADA2 = :N1, ENTRADA3 = :N2, SAIDA1 = :N3, SAIDA2 = :N4, "
          "SAIDA3 = :N5, JUSTIFICATIVA = :NJ WHERE CDFOLHAPONTO = :PCD "
          "AND ENTRADA1 IS NOT DISTINCT FROM :A0 AND ENTRADA2 IS NOT DISTINCT FROM :A1 "
          "AND ENTRADA3 IS NOT DISTINCT FROM :A2 AND SAIDA1 IS NOT DISTINCT FROM :A3 "
          "AND SAIDA2 IS NOT DISTINCT FROM :A4 AND SAIDA3 IS NOT DISTINCT FROM :A5 "
          "AND COALESCE(JUSTIFICATIVA, '') = :AJ",
          {{"N0", Hora(n.Ponto[0])}, {"N1", Hora(n.Ponto[1])}, {"N2", Hora(n.Ponto[2])}, {"N3", Hora(n.Ponto[3])},
           {"N4", Hora(n.Ponto[4])}, {"N5", Hora(n.Ponto[5])},
           {"NJ", n.Justificativa.isEmpty() ? plat::Value() : plat::Value(n.Justificativa)},
           {"PCD", a.CdFolhaPonto},
           {"A0", Hora(a.Ponto[0])}, {"A1", Hora(a.Ponto[1])}, {"A2", Hora(a.Ponto[2])}, {"A3", Hora(a.Ponto[3])},
           {"A4", Hora(a.Ponto[4])}, {"A5", Hora(a.Ponto[5])},
           {"AJ", a.Justificativa}});
      // No row matches if the sheet was changed or deleted since it was read; the rollback also
      // undoes the corrections already applied in this run.
      if (r.rowsAffected != 1) {
        unidade.rollback();
        return TResultadoCorrecao::Conflito;
      }
    }
    unidade.commit();
    return TResultadoCorrecao::Salvo;
  });
}
