#pragma once
// The monthly payroll without a window: the figures of an employee (salary for the days worked,
// family allowance, gross, vouchers to discount, net), the texts of the payment receipt, the 13th
// salary and the vacation value, the days-worked entry; and on the database the payroll's creation,
// its first opening, the payment of one employee and its reversal, the close, the days lowered and
// given back, and the 13th-salary and vacation payments. Each write is one unit: everything or
// nothing, the rows it depends on read or claimed inside it, so two workstations never post twice.
//
// Money is exact: VSAL = DIASTRAB x SALARIO / 30 (divided last), every share rounded half away from
// zero to the cent; the 13th = S x (30 months + days) / 360.
//
// Salaries, debts and payroll figures never go into exception texts or the log.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
class DbError;
}  // namespace plat

// ---- Figures ------------------------------------------------------------------------------------

struct TValoresFolha {
  plat::Decimal VSAL;        // salary for the days worked
  plat::Decimal VFAM;        // family allowance
  plat::Decimal COMISSAO;    // commission of the payroll
  plat::Decimal TOTAL;       // gross
  plat::Decimal ADESCONTAR;  // vouchers discounted now
  plat::Decimal ARECEBER;    // net
  int DiasPagos = 0;         // the days the salary is paid for (a negative count pays none)
};

// The figures of one employee. A negative days count is paid as 0 days.
TValoresFolha CalculaValoresFolha(const plat::Decimal& DiasTrab, const plat::Decimal& Salario, int QuantSalFam,
                                  const plat::Decimal& ValSalFamilia, const plat::Decimal& Comissao,
                                  const plat::Decimal& ADescontar);

// One employee of the payroll with his figures.
struct TLinhaFolha {
  int CdFunc = 0;
  QString Nome;
  QString Funcao;
  QString TipoFunc;
  plat::Decimal DiasTrab;  // as stored (may be negative)
  plat::Decimal Salario;   // the function's monthly salary
  int QuantSalFam = 0;
  bool Pago = false;
  TValoresFolha Valores;
};

// The totals of the "Lançar Folha " tab and of the close.
struct TTotaisFolha {
  plat::Decimal TotalFolha;      // TOTAL of every employee of the payroll
  plat::Decimal TotalDescontos;  // ADESCONTAR of every employee of the payroll
  plat::Decimal Diferenca;
  plat::Decimal FaltaPagar;      // ARECEBER of the unpaid ones
  plat::Decimal ValorPago;       // RECEBIDO of the paid ones
  plat::Decimal DescontoFalta;   // ADESCONTAR of the unpaid ones
  plat::Decimal FolhaFalta;      // TOTAL of the unpaid ones
};
TTotaisFolha TotaisFolha(const std::vector<TLinhaFolha>& Linhas);

// Cash-book descriptions: payment with the first 30 characters of the name, reversal with 24.
QString DescricaoRecebimentoValesFolha(const QString& Nome);
QString DescricaoPagamentoFolha(const QString& Nome);
QString DescricaoEstornoRecebimentoVales(const QString& Nome);
QString DescricaoEstornoPagamentoFolha(const QString& Nome);
QString DescricaoPagamento13(const QString& Nome);
QString DescricaoPagamentoFerias(const QString& Nome);

// ---- Payment receipt ----------------------------------------------------------------------------

// An amount of the receipt: the text read as money (0 when empty or no number), "###,###,##0.00".
QString ValorRecibo(const QString& Texto);
// The month printed on the receipt: "MARÇO DE 2026".
QString MesAnoRecibo(const QDate& Hoje);

struct TRotulosRecibo {
  QString Nome, Funcao, Mes;
  QString Salario, SalarioFamilia, Comissao, Descontos, Dias;
  QString TotalRecebido, TotalDescontado, TotalLiquido;
};
// The labels of the receipt of one employee (on payment and on a reprint alike: a paid employee's
// DESCONTADO and RECEBIDO are his ADESCONTAR and ARECEBER). "TOTAL LÍQUIDO" shows the gross.
TRotulosRecibo RotulosRecibo(const TLinhaFolha& Linha, const QDate& Hoje);

// ---- 13th salary and vacations ------------------------------------------------------------------

struct TCalculo13 {
  int Meses = 0;
  int Dias = 0;
  plat::Decimal Valor;
};
// Months and days from the start of the period to the payment date (DiferencaMesesDias) and the
// 13th = S x (30 months + days) / 360, to the cent.
TCalculo13 Calcula13(const plat::Decimal& Salario, const QDate& Inicio13, const QDate& DataPagamento);
// Vacation pay = QUANTSALFERIAS x S, to the cent.
plat::Decimal ValorFerias(const plat::Decimal& QuantSalFerias, const plat::Decimal& Salario);

// Why a 13th calculation or payment cannot go on (empty when it can).
extern const QString MensagemSemInicio13;
extern const QString MensagemPagamentoAntesInicio13;
extern const QString MensagemTotalAPagarInvalido;
extern const QString MensagemSemVencimentoFerias;
QString ConfereCalculo13(const QDate& Inicio13, const QDate& DataPagamento);
// "TOTAL A PAGAR" as typed: a number of 0 or more, else nullopt.
std::optional<plat::Decimal> LeTotalAPagar(const QString& Texto);

// ---- Days worked --------------------------------------------------------------------------------

// The number of days typed: a whole number above 0, else nullopt (empty, "0", negative, fractional,
// no digit at all).
std::optional<int> LeQuantidadeDias(const QString& Texto);

// ---- Database -----------------------------------------------------------------------------------

// Messages of the payroll's refusals.
extern const QString MensagemFolhaJaExiste;       // "Esta Folha Já Existe, ou ..." (creation)
extern const QString MensagemFolhaFechada;        // the payroll was closed elsewhere
extern const QString MensagemFuncionarioPago;     // an edit of a paid employee's figures
extern const QString MensagemJaPagoOutraEstacao;  // paid (or reversed) elsewhere meanwhile

// True when the database refused a change because the employee is paid in the open payroll.
bool RecusaDeFuncionarioPago(const plat::DbError& Erro);

// The open payroll's date (nullopt when none).
std::optional<QDate> FolhaAberta(plat::Connection& Conexao);
// The latest payroll (nullopt when none) and whether it is still open.
struct TUltimaFolha {
  QDate Data;
  bool Aberta = false;
};
std::optional<TUltimaFolha> UltimaFolha(plat::Connection& Conexao);

// Creates the payroll of that date: refused (false) when a payroll on or after it exists or one is
// open (also one created at the same moment on another workstation).
bool CriaFolha(plat::Connection& Conexao, const QDate& Data);

// The first opening of a new payroll, once whoever opens it: CRIACAO 'S' -> 'N' and every open
// voucher proposed for discount in full, in one unit. True when this call did it.
bool PrimeiraAbertura(plat::Connection& Conexao, const QDate& Folha);

// The employees of the payroll (active, entering it) by name with their figures as they stand:
// paid ones with their frozen commission, the others with their unpaid shares up to the payroll.
// SoPago: all (nullopt), only the unpaid (false) or only the paid (true).
std::vector<TLinhaFolha> LinhasFolha(plat::Connection& Conexao, const QDate& Folha,
                                     std::optional<bool> SoPago = std::nullopt);
// The statement those lines come from (parameter :PFOLHA; the active employees, to be followed by
// "AND ..." conditions), and the condition of the ones entering the payroll.
extern const char* const SqlLinhasFolha;
extern const char* const SqlDaFolha;
// One active employee of the payroll (nullopt when he is not in it; SoDaFolha false: also when he
// does not enter it).
std::optional<TLinhaFolha> LinhaFolha(plat::Connection& Conexao, const QDate& Folha, int CdFunc, bool SoDaFolha = true);

enum class TResultadoPagamentoFolha {
  Feito,          // written
  JaFeito,        // paid (or reversed) elsewhere meanwhile: nothing written
  FolhaFechada,   // no open payroll any more
  ForaDaFolha     // the employee is not in the payroll (dismissed, left out)
};
struct TPagamentoFolha {
  TResultadoPagamentoFolha Resultado = TResultadoPagamentoFolha::FolhaFechada;
  TLinhaFolha Linha;  // the figures posted (for the receipt)
};
// Pays one employee in one unit: PAGO 'N' -> 'S' (conditional), his counted shares stamped with the
// payroll, the cash-book credit of the vouchers (account 1, above 0) and debit of the gross
// (account 2), with the figures computed inside the unit.
TPagamentoFolha PagaFuncionario(plat::Connection& Conexao, int CdFunc, const QDate& Hoje);
// Reverses a payment in one unit: PAGO 'S' -> 'N' (conditional), the mirror entries, the stamps
// cleared.
TPagamentoFolha EstornaPagamento(plat::Connection& Conexao, int CdFunc, const QDate& Hoje);

enum class TResultadoEncerramento { Encerrada, FechadaEmOutraEstacao, SemFuncionarios };
struct TEncerramento {
  TResultadoEncerramento Resultado = TResultadoEncerramento::FechadaEmOutraEstacao;
  TTotaisFolha Totais;
  std::vector<TLinhaFolha> Linhas;  // the employees as the close computed them (the list printed)
};
// Closes the open payroll in one unit: claims it, counts the shares of the unpaid employees, computes
// every figure inside the unit and calls PROC_FOLHAPAGAMENTO and PROC_ITENSFOLHA with today. An
// update conflict (a voucher posted meanwhile) runs the unit again; a database error rolls it all
// back and reaches the caller.
TEncerramento EncerraFolha(plat::Connection& Conexao, const QDate& Folha, const QDate& Hoje);

enum class TResultadoDias { Alterado, AcimaDe30, FuncionarioPago, NaoEncontrado };
// DIASTRAB lowered (no lower bound) or given back (at most 30), relative to what is stored.
TResultadoDias DescontaDias(plat::Connection& Conexao, int CdFunc, int Dias);
TResultadoDias DevolveDias(plat::Connection& Conexao, int CdFunc, int Dias);

enum class TResultadoPagamentoAnual { Pago, JaPagoEmOutraEstacao, NaoEncontrado };
struct TPagamentoAnual {
  int CdFunc = 0;
  QString Nome;
  QDate Lido;        // DTINICIO13 (13th) or DTVENCFERIAS (vacations) as read
  QDate LidoInicio;  // DTINICIOFERIAS as read (vacations)
  QDate Data;        // the 13th's payment date
  QDate Hoje;
  plat::Decimal Valor;
};
// The 13th: cash-book debit, DECIMOTERCEIRO row (largest key plus one, read in the unit) and the
// new period start, while DTINICIO13 still holds what was read.
TResultadoPagamentoAnual Paga13(plat::Connection& Conexao, const TPagamentoAnual& Pagamento);
// Vacations: cash-book debit, FERIAS row and the period moved one year on (UmAnoDepois), while the
// period dates still hold what was read.
TResultadoPagamentoAnual PagaFerias(plat::Connection& Conexao, const TPagamentoAnual& Pagamento);
