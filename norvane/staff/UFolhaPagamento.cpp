/*
 * Calculates a payroll from worked days, salaries, commission shares and advances (VALE), and
 * stores its life: creation, first opening, payment or reversal per employee, closing, plus 13th
 * salary and vacation payments. The calculating functions need no database; the reading ones
 * select through SqlLinhasFolha and turn each record into figures in Linha, so lists, payments and
 * the closing share one formula. Writes run inside plat::retryOnUpdateConflict, so a lambda may
 * run more than once. A payment or closing that finds nothing to do throws TSemEscrita inside the
 * unit, and the code around the retry turns it into a result. Payments lock the cash day first,
 * then claim the employee's row with a conditional UPDATE, and write cash movements only after
 * that.
 */
#include "norvane/staff/UFolhaPagamento.h"

#include <QRegularExpression>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/staff/UFuncionarios.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using plat::Decimal;
using plat::Rounding;

const QString MensagemFolhaJaExiste = QStringLiteral(
    "Esta Folha Já Existe, ou Não Foi Encontrado a Folha do Mês Anteiror ao Solicitado!\rCorrija os Valores!");
const QString MensagemFolhaFechada =
    QStringLiteral("Não existe folha de pagamento aberta: ela foi encerrada em outra estação!");
const QString MensagemFuncionarioPago = QStringLiteral(
    "Funcionário já pago nesta folha: estorne o pagamento antes de alterar dias, folha, comissão ou vales!");
const QString MensagemJaPagoOutraEstacao =
    QStringLiteral("Este pagamento já foi alterado em outra estação! Os dados foram relidos.");
const QString MensagemSemInicio13 = QStringLiteral("O funcionário não tem a data do último pagamento do 13º!");
const QString MensagemPagamentoAntesInicio13 =
    QStringLiteral("A data do pagamento não pode ser anterior ao último pagamento do 13º!");
const QString MensagemTotalAPagarInvalido = QStringLiteral("Digite um valor válido (0 ou mais) em TOTAL A PAGAR!");
const QString MensagemSemVencimentoFerias = QStringLiteral("O funcionário não tem a data de vencimento das férias!");

// The employees of the payroll with what their figures come from. Unpaid employees count their
// unpaid shares up to the payroll date not yet counted elsewhere (or counted for this payroll);
// paid ones keep the commission their payment froze.
const char* const SqlLinhasFolha =
    "SELECT F.CDFUNC, F.NOME, FC.FUNCAO, F.TIPOFUNC, F.DIASTRAB, FC.SALARIO, F.QUANTSALFAM, F.PAGO, "
    "  (SELECT FIRST 1 VALSALFAMILIA FROM CONFIGURACAO ORDER BY CDCONFIGURACAO) AS VALSALFAMILIA, "
    "  IIF(F.PAGO = 'S', F.COMISSAOAPAGAR, "
    "    (SELECT SUM(C.VALOR) FROM COMISSAOSERVICOEFETUADO C "
    "      JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
    "     WHERE C.CDFUNC = F.CDFUNC AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N') AND S.DTSERVICO <= :PFOLHA "
    "       AND (C.CDFOLHAPGTO IS NULL OR C.CDFOLHAPGTO = :PFOLHA))) AS COMISSAO, "
    "  (SELECT SUM(V.VALORADESC) FROM VALE V WHERE V.CDFUNC = F.CDFUNC AND V.VALORADESC > 0 "
    "      AND (V.DTDESCONTO IS NULL OR V.VALOR > COALESCE(V.VALDESCONTADO, 0))) AS ADESCONTAR "
    "FROM FUNCIONARIO F LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO "
    "WHERE F.DTDEMISSAO IS NULL ";
// Appended to SqlLinhasFolha, whose text ends inside its WHERE clause; further conditions must
// therefore start with AND.
const char* const SqlDaFolha = "AND F.ENTRAFOLHA = 'S' ";

namespace {

// Takes the undivided product so that a value is rounded once, at the end: 20 days of 1000.00 come
// in as 20000, and 20000 / 30 gives 666.67. Rounding the daily rate first (33.33 x 20) would give
// 666.60.
Decimal Centavos(const Decimal& Numerador, int Divisor) {
  return Numerador.divide(Divisor, 2, Rounding::HalfAwayFromZero);
}

// A state of the database that writes nothing: the unit is rolled back and this is answered.
template <class R>
struct TSemEscrita {
  // Thrown rather than returned, because a normal return from the retried lambda would count as a
  // finished unit and keep what it had already written, such as the stamps on the shares.
  R Resultado;
};

const char* const kMovimento =
    "INSERT INTO MOVIMENTO (NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) "
    "VALUES (:PNUMCONTA, 0, :PDATA, :PDESCRICAO, :PVALOR, :PTIPO)";

// Tipo is "C" or "D"; a reversal writes the same account with the opposite letter instead of
// deleting the first movement.
void Movimento(plat::Connection& c, int Conta, const QDate& Data, const QString& Descricao, const Decimal& Valor,
               const char* Tipo) {
  c.execute(kMovimento,
            {{"PNUMCONTA", Conta}, {"PDATA", Data}, {"PDESCRICAO", Descricao}, {"PVALOR", Valor}, {"PTIPO", Tipo}});
}


// Depends on the column names of SqlLinhasFolha. The amounts are not stored in that form anywhere
// in the query: they are calculated here from the record, so a change to the formula reaches every
// list and payment that goes through this function.
TLinhaFolha Linha(const plat::Record& r) {
  TLinhaFolha l;
  l.CdFunc = int(r["CDFUNC"].asInt());
  l.Nome = r["NOME"].asString();
  l.Funcao = r["FUNCAO"].asString();
  l.TipoFunc = r["TIPOFUNC"].asString().trimmed();
  l.DiasTrab = r["DIASTRAB"].asDecimal();
  l.Salario = r["SALARIO"].asDecimal();
  l.QuantSalFam = int(r["QUANTSALFAM"].asInt());
  l.Pago = r["PAGO"].asString().trimmed() == QLatin1String("S");
  l.Valores = CalculaValoresFolha(l.DiasTrab, l.Salario, l.QuantSalFam, r["VALSALFAMILIA"].asDecimal(),
                                  r["COMISSAO"].asDecimal(), r["ADESCONTAR"].asDecimal());
  return l;
}

// The shares an employee's payment counts: unpaid, up to the payroll date, not yet counted.
const char* const kCarimbaComissoes =
    "UPDATE COMISSAOSERVICOEFETUADO C SET CDFOLHAPGTO = :PFOLHA "
    "WHERE C.CDFOLHAPGTO IS NULL AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N') "
    "  AND EXISTS (SELECT 1 FROM SERVICOSEFETUADOS S WHERE S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
    "              AND S.DTSERVICO <= :PFOLHA) ";

}  // namespace

TValoresFolha CalculaValoresFolha(const Decimal& DiasTrab, const Decimal& Salario, int QuantSalFam,
                                  const Decimal& ValSalFamilia, const Decimal& Comissao, const Decimal& ADescontar) {
  TValoresFolha v;
  // DIASTRAB can fall below zero, since DescontaDias has no lower limit; a negative count pays no
  // salary instead of reducing the other parts.
  const Decimal dias = DiasTrab.sign() < 0 ? Decimal(0) : DiasTrab;
  v.DiasPagos = int(dias.toInt64());
  v.VSAL = Centavos(dias * Salario, 30);
  v.VFAM = (Decimal(QuantSalFam) * ValSalFamilia).rounded(2, Rounding::HalfAwayFromZero);
  v.COMISSAO = Comissao.rounded(2, Rounding::HalfAwayFromZero);
  v.TOTAL = v.VFAM + v.VSAL + v.COMISSAO;
  v.ADESCONTAR = ADescontar.rounded(2, Rounding::HalfAwayFromZero);
  v.ARECEBER = v.TOTAL - v.ADESCONTAR;
  return v;
}

// Because ARECEBER is TOTAL minus ADESCONTAR on each line, Diferenca equals ValorPago plus
// FaltaPagar, and FolhaFalta minus DescontoFalta equals FaltaPagar. An empty list leaves the
// totals as TTotaisFolha starts them, with Diferenca derived from those.
TTotaisFolha TotaisFolha(const std::vector<TLinhaFolha>& Linhas) {
  TTotaisFolha t;
  for (const TLinhaFolha& l : Linhas) {
    t.TotalFolha += l.Valores.TOTAL;
    t.TotalDescontos += l.Valores.ADESCONTAR;
    if (l.Pago) {
      t.ValorPago += l.Valores.ARECEBER;
    } else {
      t.FaltaPagar += l.Valores.ARECEBER;
      t.DescontoFalta += l.Valores.ADESCONTAR;
      t.FolhaFalta += l.Valores.TOTAL;
    }
  }
  t.Diferenca = t.TotalFolha - t.TotalDescontos;
  return t;
}

QString DescricaoRecebimentoValesFolha(const QString& Nome) {
  return QStringLiteral("RECEBIMENTO VALES ") + Esquerda(Nome, 30);
}
QString DescricaoPagamentoFolha(const QString& Nome) { return QStringLiteral("PAGAMENTO FOLHA ") + Esquerda(Nome, 30); }
// The reversal prefixes are longer than the payment ones, so the name gets 24 characters instead
// of 30: the 26 of this prefix plus 24 make 50, the longest of these descriptions.
QString DescricaoEstornoRecebimentoVales(const QString& Nome) {
  return QStringLiteral("ESTORNO RECEBIMENTO VALES ") + Esquerda(Nome, 24);
}
QString DescricaoEstornoPagamentoFolha(const QString& Nome) {
  return QStringLiteral("ESTORNO PAGAMENTO FOLHA ") + Esquerda(Nome, 24);
}
QString DescricaoPagamento13(const QString& Nome) { return QStringLiteral("Pgto Dec terc ") + Esquerda(Nome, 20); }
QString DescricaoPagamentoFerias(const QString& Nome) { return QStringLiteral("Pgto Ferias ") + Esquerda(Nome, 20); }

QString ValorRecibo(const QString& Texto) {
  return QString::fromStdString(TextoParaValor(Texto).toBr(2, true));
}

QString MesAnoRecibo(const QDate& Hoje) {
  return MesPorExtenso(Hoje).toUpper() + QStringLiteral(" DE ") + QString::number(Hoje.year());
}

TRotulosRecibo RotulosRecibo(const TLinhaFolha& l, const QDate& Hoje) {
  // The amount is written as text and read back by ValorRecibo, so the labels get the same form as
  // a text passed to ValorRecibo directly.
  auto texto = [](const Decimal& v) { return ValorRecibo(FormataValor(v, 2)); };
  TRotulosRecibo r;
  r.Nome = l.Nome;
  r.Funcao = l.Funcao;
  r.Mes = MesAnoRecibo(Hoje);
  r.Salario = texto(l.Valores.VSAL);
  r.SalarioFamilia = texto(l.Valores.VFAM);
  r.Comissao = texto(l.Valores.COMISSAO);
  r.Descontos = texto(l.Valores.ADESCONTAR);
  r.TotalDescontado = r.Descontos;
  r.TotalRecebido = texto(l.Valores.ARECEBER);
  r.TotalLiquido = QStringLiteral("R$ ") + texto(l.Valores.TOTAL);
  r.Dias = QString::fromStdString(l.DiasTrab.toString());
  return r;
}

// Counts months of 30 days in a year of 360. Salary 1200.00 with 6 months and 15 days is 195 days:
// 1200.00 x 195 / 360 = 650.00. The dates are not checked here; ConfereCalculo13 does that and has
// to be asked first.
TCalculo13 Calcula13(const Decimal& Salario, const QDate& Inicio13, const QDate& DataPagamento) {
  const TMesesDias md = DiferencaMesesDias(Inicio13, DataPagamento);
  TCalculo13 c;
  c.Meses = md.Meses;
  c.Dias = md.Dias;
  c.Valor = Centavos(Salario * Decimal(30 * md.Meses + md.Dias), 360);
  return c;
}

// One rounding after the product: 1.3333 salaries of 1234.56 are 1646.038848, stored as 1646.04.
Decimal ValorFerias(const Decimal& QuantSalFerias, const Decimal& Salario) {
  return (QuantSalFerias * Salario).rounded(2, Rounding::HalfAwayFromZero);
}

// An empty answer means the calculation may go on. Paying on the start date itself is accepted and
// gives zero months and days. An invalid payment date sorts before a valid one in Qt, so it gets
// the second message.
QString ConfereCalculo13(const QDate& Inicio13, const QDate& DataPagamento) {
  if (!Inicio13.isValid()) return MensagemSemInicio13;
  if (DataPagamento < Inicio13) return MensagemPagamentoAntesInicio13;
  return {};
}

namespace {
// Two tests are needed: the pattern alone would accept "-" followed by only dots or commas, and
// the digit test alone would accept "12 abc". An optional R$ may stand in front, with the minus
// sign after it. Grouping is not checked, so "1.2.3" passes.
bool TemNumero(const QString& Texto) {
  static const QRegularExpression digito(QStringLiteral("[0-9]"));
  static const QRegularExpression soNumero(QStringLiteral("^\\s*(R\\$)?\\s*-?[0-9.,]+\\s*$"));
  return Texto.contains(digito) && soNumero.match(Texto).hasMatch();
}
}  // namespace

// Zero is a valid amount, while no number and a negative one both give nullopt. The sign is tested
// before rounding, so -0.001 is refused instead of becoming 0.00.
std::optional<Decimal> LeTotalAPagar(const QString& Texto) {
  if (!TemNumero(Texto)) return std::nullopt;
  const Decimal v = TextoParaValor(Texto);
  if (v.sign() < 0) return std::nullopt;
  return v.rounded(2, Rounding::HalfAwayFromZero);
}

// Accepts whole numbers from 1 to 100000. A value of 2.5 truncates to 2, which differs from it,
// and is refused. The upper bound is tested before the conversion, so the cast to int cannot
// overflow.
std::optional<int> LeQuantidadeDias(const QString& Texto) {
  if (!TemNumero(Texto)) return std::nullopt;
  const Decimal v = TextoParaValor(Texto);
  if (v.sign() <= 0 || v.rounded(0, Rounding::Truncate) != v || v > Decimal(100000)) return std::nullopt;
  return int(v.toInt64());
}

// ---- Database -----------------------------------------------------------------------------------

bool RecusaDeFuncionarioPago(const plat::DbError& Erro) {
  // The exception raised in the database is recognised only by this text in the server's message;
  // renaming it there would turn the refusal into an ordinary error for AlteraDias.
  return Erro.serverMessage().find("E_FUNCIONARIO_PAGO") != std::string::npos;
}

// A payroll is open while TOTFOLHA is null. The query has no ORDER BY because it counts on at most
// one open row, which CriaFolha relies on a unique index to keep.
std::optional<QDate> FolhaAberta(plat::Connection& c) {
  const plat::Value v = c.scalar("SELECT FIRST 1 CDFOLHAPGTO FROM FOLHAPAGAMENTO WHERE TOTFOLHA IS NULL");
  if (v.isNull()) return std::nullopt;
  return v.asDate();
}

// Nullopt means that no payroll exists yet. The second member is true while the payroll is still
// open.
std::optional<TUltimaFolha> UltimaFolha(plat::Connection& c) {
  const auto r = c.queryOne("SELECT FIRST 1 CDFOLHAPGTO, TOTFOLHA FROM FOLHAPAGAMENTO ORDER BY CDFOLHAPGTO DESC");
  if (!r) return std::nullopt;
  return TUltimaFolha{(*r)["CDFOLHAPGTO"].asDate(), (*r)["TOTFOLHA"].isNull()};
}

// A new payroll must be dated later than the latest one; an equal or earlier date answers false
// without writing. The row starts with CRIACAO 'S', the mark that PrimeiraAbertura later uses up.
bool CriaFolha(plat::Connection& c, const QDate& Data) {
  try {
    bool criada = false;
    plat::retryOnUpdateConflict(c, 3, [&](plat::Connection& x) {
      const plat::Value ultima = x.scalar("SELECT MAX(CDFOLHAPGTO) FROM FOLHAPAGAMENTO");
      if (!ultima.isNull() && ultima.asDate() >= Data) return;
      x.execute("INSERT INTO FOLHAPAGAMENTO (CDFOLHAPGTO, CRIACAO) VALUES (:PDATA, 'S')", {{"PDATA", Data}});
      criada = true;
    });
    return criada;
  } catch (const plat::DbError& e) {
    // Another open payroll (the unique index), or the same date stored meanwhile.
    if (e.isUniqueViolation()) return false;
    // Errors other than a duplicate go on to the caller, so false always means that the payroll
    // was refused, not that the database failed.
    throw;
  }
}

// Does its work once per payroll: turning CRIACAO from 'S' to 'N' is the claim, and whoever finds
// no 'S' row, or a closed payroll, gets false and leaves the advances untouched. Claim and
// advances share one unit, so a failure brings the 'S' back.
bool PrimeiraAbertura(plat::Connection& c, const QDate& Folha) {
  bool feita = false;
  plat::retryOnUpdateConflict(c, 5, [&](plat::Connection& x) {
    // Cleared on each attempt, because an earlier one may have set it before its unit was undone
    // by a conflict.
    feita = false;
    const plat::ExecResult r = x.execute(
        "UPDATE FOLHAPAGAMENTO SET CRIACAO = 'N' WHERE CDFOLHAPGTO = :PFOLHA AND CRIACAO = 'S' AND TOTFOLHA IS NULL",
        {{"PFOLHA", Folha}});
    if (r.rowsAffected == 0) return;
    // Proposes the whole outstanding part for deduction: an advance of 300.00 with 100.00 already
    // deducted gets VALORADESC 200.00. IS DISTINCT FROM also catches a null VALORADESC and skips
    // rows that already hold the value. Advances of employees marked as paid are left alone, since
    // their payment has already counted them.
    x.execute(
        "UPDATE VALE V SET VALORADESC = V.VALOR - COALESCE(V.VALDESCONTADO, 0) "
        "WHERE (V.DTDESCONTO IS NULL OR V.VALOR > COALESCE(V.VALDESCONTADO, 0)) "
        "  AND V.VALORADESC IS DISTINCT FROM V.VALOR - COALESCE(V.VALDESCONTADO, 0) "
        "  AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO F WHERE F.CDFUNC = V.CDFUNC AND F.PAGO = 'S')");
    feita = true;
  });
  return feita;
}

// SoPago has three states: absent lists both groups, true the paid, false the others. A null PAGO
// counts as unpaid, which a plain <> 'S' would drop. CDFUNC settles the order of equal names.
std::vector<TLinhaFolha> LinhasFolha(plat::Connection& c, const QDate& Folha, std::optional<bool> SoPago) {
  std::string sql = std::string(SqlLinhasFolha) + SqlDaFolha;
  if (SoPago) sql += *SoPago ? "AND F.PAGO = 'S' " : "AND F.PAGO IS DISTINCT FROM 'S' ";
  sql += "ORDER BY F.NOME, F.CDFUNC";
  std::vector<TLinhaFolha> linhas;
  for (const plat::Record& r : c.query(sql, {{"PFOLHA", Folha}})) linhas.push_back(Linha(r));
  return linhas;
}

// With SoDaFolha false an employee outside the payroll (ENTRAFOLHA not 'S') is found too; a
// dismissed one is not, because that condition is part of SqlLinhasFolha.
std::optional<TLinhaFolha> LinhaFolha(plat::Connection& c, const QDate& Folha, int CdFunc, bool SoDaFolha) {
  const auto r = c.queryOne(std::string(SqlLinhasFolha) + (SoDaFolha ? SqlDaFolha : "") + "AND F.CDFUNC = :PCDFUNC",
                            {{"PFOLHA", Folha}, {"PCDFUNC", CdFunc}});
  if (!r) return std::nullopt;
  return Linha(*r);
}

namespace {

using TSemPagamento = TSemEscrita<TResultadoPagamentoFolha>;

// Reads the open payroll inside the running unit, so the payment uses the one open now and not a
// date the window read earlier.
QDate FolhaDaUnidade(plat::Connection& c) {
  const std::optional<QDate> folha = FolhaAberta(c);
  if (!folha) throw TSemPagamento{TResultadoPagamentoFolha::FolhaFechada};
  return *folha;
}

// Runs inside UnidadeDePagamento, which may repeat it; each refusal is thrown so that nothing of
// the attempt stays.
TPagamentoFolha GravaPagamento(plat::Connection& c, int CdFunc, const QDate& Hoje) {
  // The payment leaves the cash of the day: a closed day refuses it.
  TravaCaixaDaData(c, Hoje);
  const QDate folha = FolhaDaUnidade(c);
  const auto atual = c.queryOne("SELECT PAGO, ENTRAFOLHA, DTDEMISSAO FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC",
                                {{"PCDFUNC", CdFunc}});
  if (!atual || !(*atual)["DTDEMISSAO"].isNull() || (*atual)["ENTRAFOLHA"].asString() != QLatin1String("S"))
    throw TSemPagamento{TResultadoPagamentoFolha::ForaDaFolha};
  if ((*atual)["PAGO"].asString() == QLatin1String("S")) throw TSemPagamento{TResultadoPagamentoFolha::JaFeito};
  // The shares this payment counts, then his figures with them, computed here.
  c.execute(std::string(kCarimbaComissoes) + "AND C.CDFUNC = :PCDFUNC", {{"PFOLHA", folha}, {"PCDFUNC", CdFunc}});
  // Read after the stamping and before PAGO changes: the employee still counts as unpaid, so the
  // query sums his live shares, including those just stamped with this payroll. Read after the
  // UPDATE, it would return the frozen COMISSAOAPAGAR instead.
  const std::optional<TLinhaFolha> linha = LinhaFolha(c, folha, CdFunc);
  if (!linha) throw TSemPagamento{TResultadoPagamentoFolha::ForaDaFolha};
  // Freezes the commission together with the paid mark, since SqlLinhasFolha reads COMISSAOAPAGAR
  // from then on. The conditions checked above are repeated in the WHERE, so the mark is set only
  // if they still hold at the moment of writing.
  const plat::ExecResult r = c.execute(
      "UPDATE FUNCIONARIO SET PAGO = 'S', COMISSAOAPAGAR = :PCOMISSAO "
      "WHERE CDFUNC = :PCDFUNC AND PAGO IS DISTINCT FROM 'S' AND ENTRAFOLHA = 'S' AND DTDEMISSAO IS NULL",
      {{"PCOMISSAO", linha->Valores.COMISSAO}, {"PCDFUNC", CdFunc}});
  if (r.rowsAffected == 0) throw TSemPagamento{TResultadoPagamentoFolha::JaFeito};
  // The gross amount leaves account 2 and the deducted advances enter account 1. With TOTAL
  // 1180.50 and ADESCONTAR 200.00 that is a "D" of 1180.50 and a "C" of 200.00, a net of 980.50,
  // the ARECEBER of the line. Without deductions the first movement is left out.
  if (linha->Valores.ADESCONTAR.sign() > 0)
    Movimento(c, 1, Hoje, DescricaoRecebimentoValesFolha(linha->Nome), linha->Valores.ADESCONTAR, "C");
  Movimento(c, 2, Hoje, DescricaoPagamentoFolha(linha->Nome), linha->Valores.TOTAL, "D");
  TPagamentoFolha p{TResultadoPagamentoFolha::Feito, *linha};
  // The line was read before the UPDATE and still says unpaid.
  p.Linha.Pago = true;
  return p;
}

TPagamentoFolha GravaEstorno(plat::Connection& c, int CdFunc, const QDate& Hoje) {
  TravaCaixaDaData(c, Hoje);
  const QDate folha = FolhaDaUnidade(c);
  // Must come before PAGO is set back: while it is 'S' the query gives the commission frozen by
  // the payment, so the reversal returns that amount even if shares were added since.
  const std::optional<TLinhaFolha> linha = LinhaFolha(c, folha, CdFunc);
  if (!linha) throw TSemPagamento{TResultadoPagamentoFolha::ForaDaFolha};
  const plat::ExecResult r =
      c.execute("UPDATE FUNCIONARIO SET PAGO = 'N' WHERE CDFUNC = :PCDFUNC AND PAGO = 'S'", {{"PCDFUNC", CdFunc}});
  // For a reversal, JaFeito means that the employee is no longer marked as paid.
  if (r.rowsAffected == 0) throw TSemPagamento{TResultadoPagamentoFolha::JaFeito};
  if (linha->Valores.ADESCONTAR.sign() > 0)
    Movimento(c, 1, Hoje, DescricaoEstornoRecebimentoVales(linha->Nome), linha->Valores.ADESCONTAR, "D");
  Movimento(c, 2, Hoje, DescricaoEstornoPagamentoFolha(linha->Nome), linha->Valores.TOTAL, "C");
  // Releases the shares stamped with this payroll so that a later payment can count them again.
  // Shares already marked as paid keep their stamp.
  c.execute("UPDATE COMISSAOSERVICOEFETUADO SET CDFOLHAPGTO = NULL "
            "WHERE CDFUNC = :PCDFUNC AND CDFOLHAPGTO = :PFOLHA AND TRIM(COALESCE(PAGO, '')) IN ('', 'N')",
            {{"PCDFUNC", CdFunc}, {"PFOLHA", folha}});
  TPagamentoFolha p{TResultadoPagamentoFolha::Feito, *linha};
  p.Linha.Pago = false;
  return p;
}

// Turns a thrown refusal into a result with an empty Linha, so the line has meaning only when the
// result is Feito. Other exceptions, database errors included, pass through to the caller.
template <class F>
TPagamentoFolha UnidadeDePagamento(plat::Connection& c, F&& Grava) {
  TPagamentoFolha p;
  try {
    plat::retryOnUpdateConflict(c, 5, [&](plat::Connection& x) { p = Grava(x); });
  } catch (const TSemPagamento& s) {
    p = TPagamentoFolha{s.Resultado, {}};
  }
  return p;
}

}  // namespace

TPagamentoFolha PagaFuncionario(plat::Connection& c, int CdFunc, const QDate& Hoje) {
  return UnidadeDePagamento(c, [&](plat::Connection& x) { return GravaPagamento(x, CdFunc, Hoje); });
}

TPagamentoFolha EstornaPagamento(plat::Connection& c, int CdFunc, const QDate& Hoje) {
  return UnidadeDePagamento(c, [&](plat::Connection& x) { return GravaEstorno(x, CdFunc, Hoje); });
}

// Everything from the claim to the two procedures is one unit: a failure at any step leaves the
// payroll open and the shares unstamped. Folha identifies the payroll, while Hoje is the payment
// date handed to the procedures.
TEncerramento EncerraFolha(plat::Connection& c, const QDate& Folha, const QDate& Hoje) {
  using TSemEncerrar = TSemEscrita<TResultadoEncerramento>;
  TEncerramento e;
  try {
    plat::retryOnUpdateConflict(c, 5, [&](plat::Connection& x) {
      // Claim the payroll: still open, and locked against a second close.
      const plat::ExecResult r = x.execute(
          "UPDATE FOLHAPAGAMENTO SET CRIACAO = 'N' WHERE CDFOLHAPGTO = :PFOLHA AND TOTFOLHA IS NULL",
          {{"PFOLHA", Folha}});
      if (r.rowsAffected == 0) throw TSemEncerrar{TResultadoEncerramento::FechadaEmOutraEstacao};
      // The shares of the employees not paid one by one, counted for this payroll.
      x.execute(std::string(kCarimbaComissoes) +
                    "AND EXISTS (SELECT 1 FROM FUNCIONARIO X WHERE X.CDFUNC = C.CDFUNC AND X.DTDEMISSAO IS NULL "
                    "            AND X.ENTRAFOLHA = 'S' AND X.PAGO IS DISTINCT FROM 'S')",
                {{"PFOLHA", Folha}});
      // Gives the employees not paid individually the same frozen commission that GravaPagamento
      // stores, taken from the shares stamped with this payroll; COALESCE stores 0 when there are
      // none. Those already paid are excluded, so their frozen value stays.
      x.execute(
          "UPDATE FUNCIONARIO F SET COMISSAOAPAGAR = (SELECT COALESCE(SUM(C.VALOR), 0) FROM COMISSAOSERVICOEFETUADO C "
          "  WHERE C.CDFUNC = F.CDFUNC AND C.CDFOLHAPGTO = :PFOLHA AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N')) "
          "WHERE F.DTDEMISSAO IS NULL AND F.ENTRAFOLHA = 'S' AND F.PAGO IS DISTINCT FROM 'S'",
          {{"PFOLHA", Folha}});
      e.Linhas = LinhasFolha(x, Folha);
      // Throwing here also undoes the claim, so a payroll without employees stays open.
      if (e.Linhas.empty()) throw TSemEncerrar{TResultadoEncerramento::SemFuncionarios};
      e.Totais = TotaisFolha(e.Linhas);
      x.execute(
          "EXECUTE PROCEDURE PROC_FOLHAPAGAMENTO (:PDTPAGAMENTO, :PTOTDESCONTO, :PTOTFOLHA, :PTOTAPAGAR, "
          ":PTOTDESCONTOFALTA, :PTOTFOLHAFALTA)",
          {{"PDTPAGAMENTO", Hoje},
           {"PTOTDESCONTO", e.Totais.TotalDescontos},
           {"PTOTFOLHA", e.Totais.TotalFolha},
           {"PTOTAPAGAR", e.Totais.Diferenca},
           {"PTOTDESCONTOFALTA", e.Totais.DescontoFalta},
           {"PTOTFOLHAFALTA", e.Totais.FolhaFalta}});
      x.execute("EXECUTE PROCEDURE PROC_ITENSFOLHA (:PDTPAGAMENTO)", {{"PDTPAGAMENTO", Hoje}});
      e.Resultado = TResultadoEncerramento::Encerrada;
    });
  } catch (const TSemEncerrar& s) {
    e.Resultado = s.Resultado;
  }
  return e;
}

namespace {

// The addition happens in the UPDATE itself, so two workstations changing the same employee do not
// overwrite each other's days. A null DIASTRAB counts as 0.
TResultadoDias AlteraDias(plat::Connection& c, int CdFunc, int Delta, bool Limite30) {
  TResultadoDias resultado = TResultadoDias::NaoEncontrado;
  try {
    plat::retryOnUpdateConflict(c, 5, [&](plat::Connection& x) {
      std::string sql = "UPDATE FUNCIONARIO SET DIASTRAB = COALESCE(DIASTRAB, 0) + CAST(:PDIAS AS INTEGER) "
                        "WHERE CDFUNC = :PCDFUNC";
      // The limit is part of the WHERE, so it is tested against the value being changed: 28 days
      // plus 3 makes 31, and no row is updated.
      if (Limite30) sql += " AND COALESCE(DIASTRAB, 0) + CAST(:PDIAS AS INTEGER) <= 30";
      const plat::ExecResult r = x.execute(sql, {{"PDIAS", Delta}, {"PCDFUNC", CdFunc}});
      if (r.rowsAffected > 0) {
        resultado = TResultadoDias::Alterado;
        return;
      }
      // No updated row has two possible causes, an unknown employee or the limit of 30. Without
      // the limit only the first is possible, so AcimaDe30 arises only when Limite30 is set.
      const bool existe = !x.scalar("SELECT CDFUNC FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", CdFunc}}).isNull();
      resultado = existe ? TResultadoDias::AcimaDe30 : TResultadoDias::NaoEncontrado;
    });
  } catch (const plat::DbError& e) {
    if (!RecusaDeFuncionarioPago(e)) throw;
    return TResultadoDias::FuncionarioPago;
  }
  return resultado;
}

// Gives 1 for an empty table. The key is not reserved: two workstations can read the same maximum,
// and the loser's insert then fails as a duplicate, which UnidadeAnual handles by running the
// whole unit again.
int ProximaChave(plat::Connection& c, const char* Sql) {
  const plat::Value m = c.scalar(Sql);
  return m.isNull() ? 1 : int(m.asInt()) + 1;
}

using TSemAnual = TSemEscrita<TResultadoPagamentoAnual>;

template <class F>
TResultadoPagamentoAnual UnidadeAnual(plat::Connection& c, F&& Grava) {
  // Update conflicts run the unit again (the shared retry); a key taken meanwhile by another
  // workstation is read again once.
  for (bool chaveRelida = false;; chaveRelida = true) {
    try {
      plat::retryOnUpdateConflict(c, 5, [&](plat::Connection& x) { Grava(x); });
      return TResultadoPagamentoAnual::Pago;
    } catch (const TSemAnual& s) {
      return s.Resultado;
    } catch (const plat::DbError& e) {
      // Repeating makes sense only for a first duplicate key with no transaction left open; inside
      // a caller's transaction the unit cannot be restarted on its own, so the error goes up.
      if (c.inTransaction() || !e.isUniqueViolation() || chaveRelida) throw;
    }
  }
}

}  // namespace

// Dias is expected to be positive, as LeQuantidadeDias returns it; the sign is applied here.
// Taking days away has no limit, giving them back stops at 30.
TResultadoDias DescontaDias(plat::Connection& c, int CdFunc, int Dias) { return AlteraDias(c, CdFunc, -Dias, false); }
TResultadoDias DevolveDias(plat::Connection& c, int CdFunc, int Dias) { return AlteraDias(c, CdFunc, Dias, true); }

TResultadoPagamentoAnual Paga13(plat::Connection& c, const TPagamentoAnual& p) {
  return UnidadeAnual(c, [&](plat::Connection& x) {
    TravaCaixaDaData(x, p.Hoje);
    // Claims the payment by comparing DTINICIO13 with the date the window had read: once another
    // workstation has paid, the date differs and no row matches. A null date does not match
    // either. The payment date becomes the start of the next count, while the cash movement is
    // dated p.Hoje, the day that was locked.
    const plat::ExecResult r = x.execute(
        "UPDATE FUNCIONARIO SET DTINICIO13 = :PDATA WHERE CDFUNC = :PCDFUNC AND DTINICIO13 = :PLIDO",
        {{"PDATA", p.Data}, {"PCDFUNC", p.CdFunc}, {"PLIDO", p.Lido}});
    if (r.rowsAffected == 0) throw TSemAnual{TResultadoPagamentoAnual::JaPagoEmOutraEstacao};
    Movimento(x, 2, p.Hoje, DescricaoPagamento13(p.Nome), p.Valor, "D");
    x.execute(
        "INSERT INTO DECIMOTERCEIRO (CDDECTER, CDFUNC, VALOR, DTPAGAMENTO) VALUES (:PCD, :PCDFUNC, :PVALOR, :PDATA)",
        {{"PCD", ProximaChave(x, "SELECT MAX(CDDECTER) FROM DECIMOTERCEIRO")},
         {"PCDFUNC", p.CdFunc},
         {"PVALOR", p.Valor},
         {"PDATA", p.Data}});
  });
}

TResultadoPagamentoAnual PagaFerias(plat::Connection& c, const TPagamentoAnual& p) {
  return UnidadeAnual(c, [&](plat::Connection& x) {
    TravaCaixaDaData(x, p.Hoje);
    // The old due date becomes the new start, and the new due date lies one year after the one
    // read. Both dates must still be as the window read them; the start is compared with IS NOT
    // DISTINCT FROM because it may be null, and = would then never match.
    const plat::ExecResult r = x.execute(
        "UPDATE FUNCIONARIO SET DTINICIOFERIAS = DTVENCFERIAS, DTVENCFERIAS = :PNOVO "
        "WHERE CDFUNC = :PCDFUNC AND DTVENCFERIAS = :PLIDO AND DTINICIOFERIAS IS NOT DISTINCT FROM :PINICIO",
        {{"PNOVO", UmAnoDepois(p.Lido)}, {"PCDFUNC", p.CdFunc}, {"PLIDO", p.Lido}, {"PINICIO", p.LidoInicio}});
    if (r.rowsAffected == 0) throw TSemAnual{TResultadoPagamentoAnual::JaPagoEmOutraEstacao};
    Movimento(x, 2, p.Hoje, DescricaoPagamentoFerias(p.Nome), p.Valor, "D");
    // DTINICIO takes the start read by the window, since the employee's row already holds the new
    // one at this point.
    x.execute(
        "INSERT INTO FERIAS (CDFERIAS, CDFUNC, VALOR, DTPAGAMENTO, DTINICIO, DTFINAL) "
        "VALUES (:PCD, :PCDFUNC, :PVALOR, :PHOJE, :PINICIO, :PHOJE)",
        {{"PCD", ProximaChave(x, "SELECT MAX(CDFERIAS) FROM FERIAS")},
         {"PCDFUNC", p.CdFunc},
         {"PVALOR", p.Valor},
         {"PHOJE", p.Hoje},
         {"PINICIO", p.LidoInicio}});
  });
}
