#pragma once
// The rules of the employee register that need no window: the vacation due date one year on, the
// dismissal settlement (what a leaving employee receives) and its recording in the database, and
// the employee lists of the register's "Consulta " tab with their totals.
//
// Money is exact: every share of the settlement is computed whole and then rounded half away from
// zero to the cent, so the total on the screen is the sum of the figures shown.
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

#include "platform/data/Decimal.h"
#include "platform/db/Record.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The same day and month one year later; 29 February gives 28 February.
QDate UmAnoDepois(const QDate& Data);

// What the settlement is computed from.
struct TDadosDemissao {
  plat::Decimal Salario;         // the job function's monthly salary (30 days)
  plat::Decimal QuantSalFerias;  // CONFIGURACAO.QUANTSALFERIAS: salaries a full vacation is worth
  plat::Decimal Debito;          // FUNCIONARIO.DEBITO (vouchers owed)
  plat::Decimal TotComissao;     // FUNCIONARIO.TOTCOMISSAO (commissions accrued, unpaid)
  QDate DtAdmissao;
  QDate DtInicioFerias;
  QDate DtInicio13;
  QDate DtDemissao;
};

// The settlement as the "Demissão " tab shows it.
struct TCalculoDemissao {
  int MesesFerias = 0;  // mf
  int DiasFerias = 0;   // df
  int Meses13 = 0;      // m13
  int Dias13 = 0;       // d13
  int DiasTrabalhados = 0;
  plat::Decimal ValorFerias;
  plat::Decimal Valor13;
  plat::Decimal SalarioAReceber;
  plat::Decimal Vales;     // the debt discounted
  plat::Decimal Comissao;  // the commission received
  plat::Decimal TotalAPagar;
};

// A dismissal date before the admission or before the start of either period (the shares would be
// negative).
extern const QString MensagemDataDemissaoAnterior;

// The settlement: months and days of the vacation and 13th periods up to the dismissal
// (DiferencaMesesDias), the days worked in the last month (the dismissal's day, or the days since
// the admission when both fall in the same month), vacation = S x QUANTSALFERIAS x (30 mf + df) /
// 360, 13th = S x (30 m13 + d13) / 360, both on the days worked instead when mf is 0, salary = days x
// S / 30, each rounded to the cent; total = commission + the exact three rounded once to the cent -
// debt, the salary taking the difference of the rounding so that the shares add up to the total.
// nullopt when the dismissal date is before the admission or a period's start
// (MensagemDataDemissaoAnterior).
std::optional<TCalculoDemissao> CalculaDemissao(const TDadosDemissao& Dados);

// The dismissal to record, with the figures shown on the tab.
struct TDemissao {
  int CdFunc = 0;
  QString Nome;
  QDate DtDemissao;
  QDate Hoje;                // the cash-book date
  plat::Decimal Debito;      // as shown: the database's must still be the same
  plat::Decimal TotComissao; // as shown: the database's must still be the same
  plat::Decimal ValorFerias;
  plat::Decimal Valor13;
  plat::Decimal TotalAPagar; // as shown (it may have been changed by hand)
};

enum class TResultadoDemissao {
  Demitido,           // everything written
  JaDemitido,         // dismissed meanwhile (elsewhere): nothing written
  ValoresAlterados,   // the debt or the commission changed since the calculation: nothing written
  NaoEncontrado       // the employee is gone: nothing written
};

// The cash-book descriptions of a dismissal: the fixed prefix and the first 19 characters of the name.
QString DescricaoQuitacaoVales(const QString& Nome);
QString DescricaoAcertoFuncionario(const QString& Nome);

// Records the dismissal in one unit: the cash-book credit of the debt (account 1) and debit of the
// total paid plus the debt (account 2), the employee's open vouchers discounted in full, the 13th
// and vacation payments (keys the largest plus one, read in the unit), the unpaid commission shares
// paid when there is commission, and the employee's dismissal date with his balances zeroed. The
// debt and the commission are read again in the unit and must be what the calculation used; the
// employee must still be active. A conflict with another workstation runs the unit again. A
// database error rolls everything back and reaches the caller.
TResultadoDemissao Demite(plat::Connection& Conexao, const TDemissao& Demissao);

// ---- Fingerprints ------------------------------------------------------------------------------

// Inside the unit that saves an employee's fingerprints: every fingerprint enrolled in the cache
// (an inserted row) takes the largest stored CDBIOMETRIAFUNC plus one, in turn, and the employee's
// code. Run again, it takes them afresh.
void ChavesDasDigitais(plat::Connection& Conexao, plat::ClientDataSet& Digitais, const plat::Value& CdFunc);

// ---- Employee lists --------------------------------------------------------------------------

// The number of lists of the chooser (0 "LISTA FUNCIONÁRIOS" to 10 "LISTA COMISSÕES À PAGAR").
constexpr int QuantidadeListasFuncionario = 11;
// The chooser's text of a list.
QString NomeListaFuncionario(int Lista);

// The filter of a list: the period (lists 8 and 9) and the employee (lists 9 and 10).
struct TFiltroListaFuncionario {
  QDate Inicio;
  QDate Fim;
  int CdFunc = 0;
  QString NomeFuncionario;
};

// Whether the list has what it needs (lists 8 and 9 both dates, lists 9 and 10 the employee).
bool FiltroCompleto(int Lista, const TFiltroListaFuncionario& Filtro);
// The rows' statement of a list (parameters :PINICIO, :PFIM, :PCDFUNC, :PHOJE as it needs them).
QString SqlListaFuncionario(int Lista);
// The statement of its totals (one row; columns TOTAL and, for lists 9 and 10, TOTALSERVICOS);
// empty for a list without a total line.
QString SqlTotalListaFuncionario(int Lista);
// The parameters of either statement for the filter (and today's date).
plat::Params ParametrosListaFuncionario(int Lista, const TFiltroListaFuncionario& Filtro, const QDate& Hoje);
// The heading of a list shown.
QString TituloListaFuncionario(int Lista, const TFiltroListaFuncionario& Filtro);
// The total line of a list from its totals (empty for a list without one).
QString LinhaTotalListaFuncionario(int Lista, const plat::Decimal& Total, const plat::Decimal& TotalServicos);
