/*
 * Converts calendar parts to a day count held in a double and back, and supplies the current time
 * from a clock that can be replaced. CodificarDataHora validates and encodes for DataHora,
 * SomenteData and the machine's clock; SomenteData and DiaDaSemana first decode their value with
 * DecodificarDataHora. The only shared state is the replacement clock, which Agora and
 * DefinirRelogio reach under one mutex.
 */
#include "norvane/nfe_model/DataHoraNFe.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace nfe {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMsPorDia = 86'400'000;
constexpr sys_days kBase = sys_days{year{1899} / December / 30};

// A local static is built on first use, so the clock also works when called while other globals
// are being initialised.
std::mutex& MutexDoRelogio() {
  static std::mutex m;
  return m;
}

TRelogio& RelogioAtual() {
  static TRelogio relogio;
  return relogio;
}

TDateTime AgoraDaMaquina() {
  const auto agora = system_clock::now();
  const std::time_t t = system_clock::to_time_t(agora);
  std::tm local{};
  localtime_r(&t, &local);
  const int ms = static_cast<int>(duration_cast<milliseconds>(agora.time_since_epoch()).count() % 1000);
  TDateTime r = 0;
  // A leap second is reported as 60, which CodificarDataHora refuses; that would leave r at 0,
  // meaning no date, so it is held at 59.
  CodificarDataHora(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec > 59 ? 59 : local.tm_sec, r, ms);
  return r;
}

}  // namespace

bool DataValida(int ano, int mes, int dia) {
  if (ano < 1 || ano > 9999) return false;
  return year_month_day{year{ano}, month{static_cast<unsigned>(mes)}, day{static_cast<unsigned>(dia)}}.ok() &&
         mes >= 1 && dia >= 1;
}

bool CodificarDataHora(int ano, int mes, int dia, int hora, int minuto, int segundo, TDateTime& r,
                       int milissegundo) {
  if (!DataValida(ano, mes, dia)) return false;
  if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 || milissegundo < 0 ||
      milissegundo > 999)
    return false;
  const sys_days d{year{ano} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}};
  const double dias = static_cast<double>((d - kBase).count());
  // 29 December 1899 at 06:00 has day -1 and fraction 0.25, and is stored as -1.25.
  const double fracao =
      static_cast<double>(((hora * 60 + minuto) * 60 + segundo) * 1000 + milissegundo) / kMsPorDia;
  // Before the base day the time still counts forward from midnight, as in the classic form.
  r = dias >= 0 ? dias + fracao : dias - fracao;
  return true;
}

TDateTime DataHora(int ano, int mes, int dia, int hora, int minuto, int segundo) {
  TDateTime r = 0;
  if (!CodificarDataHora(ano, mes, dia, hora, minuto, segundo, r))
    throw std::invalid_argument("Data ou hora inválida");
  return r;
}

TDataHoraPartes DecodificarDataHora(TDateTime valor) {
  TDataHoraPartes p;
  p.nula = valor == 0;
  double inteira = std::trunc(valor);
  // Most times of day have no exact binary fraction, so the value is rounded; truncating could
  // turn 10:00:00 into 09:59:59.999. fabs lets -1.25 read as 06:00.
  std::int64_t ms = std::llround(std::fabs(valor - inteira) * kMsPorDia);
  if (ms >= kMsPorDia) {
    ms -= kMsPorDia;
    inteira += valor >= 0 ? 1 : -1;
  }
  const year_month_day ymd{kBase + days{static_cast<std::int64_t>(inteira)}};
  p.ano = static_cast<int>(ymd.year());
  p.mes = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.dia = static_cast<int>(static_cast<unsigned>(ymd.day()));
  p.hora = static_cast<int>(ms / 3'600'000);
  p.minuto = static_cast<int>(ms / 60'000 % 60);
  p.segundo = static_cast<int>(ms / 1000 % 60);
  p.milissegundo = static_cast<int>(ms % 1000);
  return p;
}

TDateTime SomenteData(TDateTime valor) {
  const TDataHoraPartes p = DecodificarDataHora(valor);
  TDateTime r = 0;
  CodificarDataHora(p.ano, p.mes, p.dia, 0, 0, 0, r);
  return r;
}

int DiaDaSemana(TDateTime valor) {
  const TDataHoraPartes p = DecodificarDataHora(valor);
  const weekday w{sys_days{year{p.ano} / month{static_cast<unsigned>(p.mes)} / day{static_cast<unsigned>(p.dia)}}};
  return static_cast<int>(w.c_encoding()) + 1;
}

TDateTime Agora() {
  TRelogio relogio;
  {
    // The clock is copied under the lock and called after its release, so a replacement may itself
    // call Agora or DefinirRelogio without deadlock.
    std::lock_guard<std::mutex> trava(MutexDoRelogio());
    relogio = RelogioAtual();
  }
  return relogio ? relogio() : AgoraDaMaquina();
}

void DefinirRelogio(TRelogio relogio) {
  std::lock_guard<std::mutex> trava(MutexDoRelogio());
  RelogioAtual() = std::move(relogio);
}

}  // namespace nfe
