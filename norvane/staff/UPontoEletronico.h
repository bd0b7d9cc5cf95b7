#pragma once
// The time clock's rules without a window: the weekday name kept on the sheet, the suggested
// punch, which punches may still be chosen, the worked / expected / extra hours of a day, and the
// writes on FOLHAPONTO (a punch, the days of a period without a row, the master's corrections),
// each in one unit of work.
//
// Punch codes, as the clock numbers its six choices: 0 "Entrada 1", 3 "Saída 1", 1 "Entrada 2",
// 4 "Saída 2", 2 "Entrada 3", 5 "Saída 3"; -1 = none left. Code c is period c % 3, its exit when
// c >= 3.
#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The employee's working hours (EXPEDIENTE).
struct TExpediente {
  bool Existe = false;
  int CdExpediente = 0;
  std::array<QTime, 3> Entrada;  // ENTRADA1..3
  std::array<QTime, 3> Saida;    // SAIDA1..3
  // CHDOMINGO, CHSEGUNDA, CHTERCA, CHQUARTA, CHQUINTA, CHSEXTA, CHSABADO.
  std::array<plat::Decimal, 7> HorasDia;
};

// One FOLHAPONTO row.
struct TFolhaPonto {
  int CdFolhaPonto = 0;
  int CdFunc = 0;
  QDate Data;
  QString Dia;
  // By punch code: 0 ENTRADA1, 1 ENTRADA2, 2 ENTRADA3, 3 SAIDA1, 4 SAIDA2, 5 SAIDA3.
  std::array<QTime, 6> Ponto;
  QString Justificativa;
};

// The FOLHAPONTO column of a punch code ("ENTRADA1" ... "SAIDA3"); empty outside 0-5.
QString ColunaDoPonto(int Codigo);
// The caption of a punch code ("Entrada 1" ... "Saída 3").
QString NomeDoPonto(int Codigo);

// A typed time of day ("8:05", "08:05", "08:05:30"): the time, an invalid QTime for an empty
// entry (blanks, an empty mask "__:__"), nullopt for anything that is not a time ("25:00", "ab").
std::optional<QTime> HoraDigitada(const QString& Texto);

// The weekday name kept in DIA: DiaDaSemana cut before its first '-' ("SEGUNDA", "SÁBADO").
QString DiaFolhaPonto(const QDate& Data);

// A period whose exit is earlier than its entry: it crosses midnight.
bool PeriodoCruzaMeiaNoite(const TExpediente& Expediente, int Periodo);

// The suggested punch: its code, and whether it goes on yesterday's row (the exit of a night
// period whose entry yesterday's row holds).
struct TSugestaoPonto {
  int Codigo = -1;
  bool NaVespera = false;
};
// From today's row (the last filled period decides), or, with nothing punched today, the exit of a
// night period left open on yesterday's row, else the time of day against the working hours.
TSugestaoPonto SUGEREPERIODO(const TExpediente& Expediente, const TFolhaPonto& Hoje, const TFolhaPonto* Ontem,
                              const QTime& Hora);

// Which punches of the row may still be chosen, by code: a recorded punch disables itself and every
// punch before it in the day's order; "Saída 3" once recorded too, so nothing is punched twice.
std::array<bool, 6> PontosHabilitados(const TFolhaPonto& Folha);

// Seconds of one period: both times filled, exit − entry, + 24 h when the exit is earlier; else 0.
qint64 SegundosPeriodo(const QTime& Entrada, const QTime& Saida);
// Seconds of the row's complete periods.
qint64 SegundosTrabalhados(const TFolhaPonto& Folha);
// Hours of a number of seconds with two decimals, half away from zero.
plat::Decimal HorasDeSegundos(qint64 Segundos);
// The working-hours value of a DIA name; 0 for a name that is none of the seven.
plat::Decimal ExpedienteDoDia(const TExpediente& Expediente, const QString& Dia);

struct THorasPonto {
  qint64 Segundos = 0;
  plat::Decimal Total, Expediente, Extra;
};
THorasPonto HorasDaFolha(const TExpediente& Expediente, const TFolhaPonto& Folha);
// The sums of a list: the exact seconds added and rounded once; extra = total − expediente.
THorasPonto TotaisDaFolha(const TExpediente& Expediente, const std::vector<TFolhaPonto>& Folhas);

// ---- Database -------------------------------------------------------------------------------

// The working hours of the employee (through FUNCIONARIO.CDEXPEDIENTE); Existe false when none.
TExpediente LeExpedienteDoFuncionario(plat::Connection& Conexao, int CdFunc);
// The employee's row of that day.
std::optional<TFolhaPonto> LeFolhaPonto(plat::Connection& Conexao, int CdFunc, const QDate& Data);
// The employee's rows of the period, in date order.
std::vector<TFolhaPonto> LeFolhasDoPeriodo(plat::Connection& Conexao, int CdFunc, const QDate& Inicio,
                                           const QDate& Fim);
// The employee has a dismissal date.
bool FuncionarioDemitido(plat::Connection& Conexao, int CdFunc);

enum class TResultadoPonto { Registrado, JaRegistrado };
// Records the punch in the employee's row of that date in one unit: the row inserted when absent
// (key from INCREMENTA_FOLHAPONTO, one row per employee and day), then the punch's column written
// only while it is still empty. JaRegistrado: the punch was recorded elsewhere meanwhile, nothing
// changed.
TResultadoPonto RegistraPonto(plat::Connection& Conexao, int CdFunc, const QDate& Data, int Codigo,
                              const QTime& Hora);

// Gives every date of the period without a row its empty row (CDFUNC, DATA, DIA), all in one unit;
// a row written meanwhile by another workstation is kept, never doubled. Returns the rows inserted;
// nothing is done when the final date is before the initial one.
int PreencheDiasSemFolha(plat::Connection& Conexao, int CdFunc, const QDate& Inicio, const QDate& Fim);

// A corrected row: what was read and what the master typed.
struct TCorrecaoFolha {
  TFolhaPonto Lida;
  TFolhaPonto Nova;
};
enum class TResultadoCorrecao { Salvo, Conflito };
// Saves the corrections in one unit; a row changed since it was read (the clock punched meanwhile)
// makes the whole save a Conflito and nothing is stored.
TResultadoCorrecao SalvaCorrecoesFolha(plat::Connection& Conexao, const std::vector<TCorrecaoFolha>& Correcoes);
