#pragma once
// Date-times of the NF-e model: days since 30 December 1899 with the time of day as the fraction;
// 0 (that day at midnight) means "no date". Conversions to and from calendar parts, and the clock
// the NF-e routines read "now" from, which tests and the program can replace.
#include <functional>

namespace nfe {

using TDateTime = double;

struct TDataHoraPartes {
  int ano = 1899, mes = 12, dia = 30;
  int hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
  bool nula = true;  // the value was 0
  bool Nula() const { return nula; }
};

// Calendar parts of a date-time, the time rounded to the millisecond.
TDataHoraPartes DecodificarDataHora(TDateTime valor);
// The date-time of the parts; false (and r unchanged) for a date or time that does not exist.
bool CodificarDataHora(int ano, int mes, int dia, int hora, int minuto, int segundo, TDateTime& r,
                       int milissegundo = 0);
// The same, throwing std::invalid_argument for a date or time that does not exist.
TDateTime DataHora(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0);
bool DataValida(int ano, int mes, int dia);
// The date part (midnight) of a date-time.
TDateTime SomenteData(TDateTime valor);
// Day of the week, 1 = Sunday to 7 = Saturday.
int DiaDaSemana(TDateTime valor);

// The current local date-time from the clock in use (the machine's, unless one was set).
TDateTime Agora();
using TRelogio = std::function<TDateTime()>;
// Replaces the clock; an empty function restores the machine's clock.
void DefinirRelogio(TRelogio relogio);

}  // namespace nfe
