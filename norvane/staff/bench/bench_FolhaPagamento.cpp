// What the monthly payroll costs with 200 employees, each with 3 open vouchers and 10 unpaid
// commission shares: the close (claim, shares counted, figures computed, both procedures) in one
// unit, and the payment of one employee, each against the same statements written by hand in one
// transaction (meant to stay within 1.3 times of it; the close under 2 s); and a move to the next
// employee in the payroll window (meant to stay under 20 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "norvane/staff/UChamaFPG.h"
#include "norvane/staff/UFolhaPagamento.h"
#include "norvane/staff/UMontaFPG.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// The payroll's key is itself a date, and it is also the cut for commissions: a share enters when
// its service is dated on or before it. The fixture's services of 10 March all qualify.
const QDate kFolha(2026, 3, 31);
const QDate kHoje(2026, 4, 2);

// Each benchmark builds its own database, because closing and paying change the very rows the next
// pass needs.
struct Banco {
  plat::test::TestDatabase db;
  plat::Connection& c() { return db.connection(); }
  Banco() {
    c().execute("UPDATE CONFIGURACAO SET VALSALFAMILIA = 40");
    c().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1500, 'ME')");
    c().executeRaw(
        "EXECUTE BLOCK AS DECLARE F INTEGER = 1; DECLARE I INTEGER; BEGIN "
        "WHILE (F <= 200) DO BEGIN "
        "INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DIASTRAB, QUANTSALFAM, DEBITO, TOTCOMISSAO, "
        "COMISSAOAPAGAR, TIPOFUNC, ENTRAFOLHA, PAGO) VALUES (:F, 1, 'FUNCIONARIO ' || :F, '2025-01-10', 30, 1, 0, 0, 0, "
        "'AS', 'S', 'N'); "
        "I = 1; WHILE (I <= 3) DO BEGIN "
        "INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO, DESCRICAO) "
        "VALUES (:F * 10 + :I, :F, '2026-03-05', 50, 0, 0, 'VALE'); I = I + 1; END "
        "I = 1; WHILE (I <= 10) DO BEGIN "
        "INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, VALSERVICO, VALCOMISSAO) "
        "VALUES (:F * 100 + :I, '2026-03-10', 'SERVICO', 100, 10); "
        "INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
        "VALUES (:F * 100 + :I, :F * 100 + :I, :F, 10, 'N'); I = I + 1; END "
        "F = F + 1; END END");
    Reinicia();
  }
  // Back to an open payroll with every voucher proposed in full and nobody paid.
  void Reinicia() {
    // The debt of 150 is the three vouchers of 50. Copying VALOR into VALORADESC proposes each in
    // full, and the new payroll is open because its TOTFOLHA is left null.
    plat::TransactionScope u(c());
    c().execute("DELETE FROM ITENSFOLHA");
    c().execute("DELETE FROM HISTORICOFOLHAPGTOVALES");
    c().execute("DELETE FROM FOLHAPAGAMENTO");
    c().execute("DELETE FROM MOVIMENTO");
    c().execute("UPDATE FUNCIONARIO SET PAGO = 'N', DEBITO = 150, COMISSAOAPAGAR = 0");
    c().execute("UPDATE VALE SET VALDESCONTADO = 0, VALORADESC = VALOR, DTDESCONTO = NULL");
    c().execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'N', DTPGTO = NULL, CDFOLHAPGTO = NULL");
    c().execute("INSERT INTO FOLHAPAGAMENTO (CDFOLHAPGTO, CRIACAO) VALUES (:F, 'N')", {{"F", kFolha}});
    u.commit();
  }
};

// Gross pay before vouchers, which the callers subtract. Negative days count as zero. Days are
// multiplied by the salary before dividing by 30, so only one rounding occurs: 7 days of 1000 give
// 233.33, while rounding the daily rate first would give 233.31. An employee with 30 days of 1500,
// one allowance of 40 and 100 of commission gets 1640.
plat::Decimal Total(const plat::Record& l) {
  const plat::Decimal dias = l["DIASTRAB"].asDecimal().sign() < 0 ? plat::Decimal(0) : l["DIASTRAB"].asDecimal();
  return (dias * l["SALARIO"].asDecimal()).divide(30, 2, plat::Rounding::HalfAwayFromZero) +
         plat::Decimal(l["QUANTSALFAM"].asInt()) * l["VALSALFAMILIA"].asDecimal() + l["COMISSAO"].asDecimal();
}

// The close's statements by hand, in one transaction.
void EncerraAMao(plat::Connection& c) {
  plat::TransactionScope u(c);
  // The condition on TOTFOLHA lets this touch the payroll only while it is open.
  c.execute("UPDATE FOLHAPAGAMENTO SET CRIACAO = 'N' WHERE CDFOLHAPGTO = :F AND TOTFOLHA IS NULL", {{"F", kFolha}});
  // Attaches to the payroll the unpaid shares that belong to none yet, for employees still
  // employed, included in the payroll and not paid. IS DISTINCT FROM keeps a null PAGO among the
  // unpaid.
  c.execute("UPDATE COMISSAOSERVICOEFETUADO C SET CDFOLHAPGTO = :F WHERE C.CDFOLHAPGTO IS NULL "
            "AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N') AND EXISTS (SELECT 1 FROM SERVICOSEFETUADOS S "
            "WHERE S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO AND S.DTSERVICO <= :F) AND EXISTS (SELECT 1 FROM "
            "FUNCIONARIO X WHERE X.CDFUNC = C.CDFUNC AND X.DTDEMISSAO IS NULL AND X.ENTRAFOLHA = 'S' AND X.PAGO IS "
            "DISTINCT FROM 'S')",
            {{"F", kFolha}});
  // Sums the shares attached just above, so it has to follow that update. The ten shares of 10
  // give 100 each; an employee without shares gets 0 instead of null.
  c.execute("UPDATE FUNCIONARIO F SET COMISSAOAPAGAR = (SELECT COALESCE(SUM(C.VALOR), 0) FROM COMISSAOSERVICOEFETUADO C "
            "WHERE C.CDFUNC = F.CDFUNC AND C.CDFOLHAPGTO = :F AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N')) "
            "WHERE F.DTDEMISSAO IS NULL AND F.ENTRAFOLHA = 'S' AND F.PAGO IS DISTINCT FROM 'S'",
            {{"F", kFolha}});
  plat::Decimal total, desconto;
  const std::string linhas = std::string(SqlLinhasFolha) + SqlDaFolha + "ORDER BY F.NOME, F.CDFUNC";
  // Read in the same transaction, so the lines already reflect the claimed shares. At 1640 gross
  // and 150 to discount, 200 employees give 328000, 30000 and a difference of 298000.
  for (const plat::Record& l : c.query(linhas, {{"PFOLHA", kFolha}})) {
    total += Total(l);
    desconto += l["ADESCONTAR"].asDecimal();
  }
  c.execute("EXECUTE PROCEDURE PROC_FOLHAPAGAMENTO (:D, :TD, :TF, :TA, :DF, :FF)",
            {{"D", kHoje}, {"TD", desconto}, {"TF", total}, {"TA", total - desconto}, {"DF", desconto}, {"FF", total}});
  c.execute("EXECUTE PROCEDURE PROC_ITENSFOLHA (:D)", {{"D", kHoje}});
  u.commit();
}

void Encerramento(benchmark::State& state, bool PelaRotina) {
  Banco b;
  for (auto _ : state) {
    state.PauseTiming();
    // A closed payroll cannot be closed again, so every pass needs a fresh one; the clock is
    // stopped meanwhile.
    b.Reinicia();
    state.ResumeTiming();
    if (PelaRotina) {
      if (EncerraFolha(b.c(), kFolha, kHoje).Resultado != TResultadoEncerramento::Encerrada)
        state.SkipWithError("not closed");
    } else {
      EncerraAMao(b.c());
    }
  }
  // One line per employee is expected. Reinicia empties the table before each pass, so this checks
  // the last close only.
  if (b.c().scalar("SELECT COUNT(*) FROM ITENSFOLHA").asInt() != 200) state.SkipWithError("lines missing");
}
void BM_EncerraFolhaPelaRotina(benchmark::State& s) { Encerramento(s, true); }
void BM_EncerraFolhaAMao(benchmark::State& s) { Encerramento(s, false); }
// The count is fixed because the library would otherwise choose it from the timed part alone,
// ignoring the long untimed reset.
BENCHMARK(BM_EncerraFolhaPelaRotina)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EncerraFolhaAMao)->Unit(benchmark::kMillisecond)->Iterations(5);

void Pagamento(benchmark::State& state, bool PelaRotina) {
  Banco b;
  plat::Connection& c = b.c();
  for (auto _ : state) {
    state.PauseTiming();
    // Paying one employee leaves the payroll open, so only his paid mark and his attached shares
    // are undone. Cash movements from earlier passes remain.
    c.execute("UPDATE FUNCIONARIO SET PAGO = 'N' WHERE CDFUNC = 100");
    c.execute("UPDATE COMISSAOSERVICOEFETUADO SET CDFOLHAPGTO = NULL WHERE CDFUNC = 100");
    state.ResumeTiming();
    if (PelaRotina) {
      if (PagaFuncionario(c, 100, kHoje).Resultado != TResultadoPagamentoFolha::Feito) state.SkipWithError("not paid");
      continue;
    }
    plat::TransactionScope u(c);
    // Only the cost of finding the open payroll matters here; the statements below use kFolha
    // directly.
    benchmark::DoNotOptimize(c.scalar("SELECT FIRST 1 CDFOLHAPGTO FROM FOLHAPAGAMENTO WHERE TOTFOLHA IS NULL"));
    c.queryOne("SELECT PAGO, ENTRAFOLHA, DTDEMISSAO FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", 100}});
    c.execute("UPDATE COMISSAOSERVICOEFETUADO C SET CDFOLHAPGTO = :PFOLHA "
              "WHERE C.CDFOLHAPGTO IS NULL AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N') "
              "  AND EXISTS (SELECT 1 FROM SERVICOSEFETUADOS S WHERE S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
              "              AND S.DTSERVICO <= :PFOLHA) AND C.CDFUNC = :PCDFUNC",
              {{"PFOLHA", kFolha}, {"PCDFUNC", 100}});
    const auto l = c.queryOne(
        std::string(SqlLinhasFolha) + SqlDaFolha + "AND F.CDFUNC = :PCDFUNC",
        {{"PFOLHA", kFolha}, {"PCDFUNC", 100}});
    // The line is dereferenced without a test: employee 100 must exist and meet the payroll's
    // conditions, as the fixture ensures.
    const plat::Decimal comissao = (*l)["COMISSAO"].asDecimal(), adesc = (*l)["ADESCONTAR"].asDecimal();
    // With the fixture's figures this is 1640 less 150, so 1490.
    const plat::Decimal total = Total(*l) - adesc;
    c.execute("UPDATE FUNCIONARIO SET PAGO = 'S', COMISSAOAPAGAR = :PCOMISSAO "
              "WHERE CDFUNC = :PCDFUNC AND PAGO IS DISTINCT FROM 'S' AND ENTRAFOLHA = 'S' AND DTDEMISSAO IS NULL",
              {{"PCOMISSAO", comissao}, {"PCDFUNC", 100}});
    // One text serves both movements: the discounted vouchers enter account 1 as a credit, and the
    // net pay leaves account 2 as a debit.
    const char* mov = "INSERT INTO MOVIMENTO (NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) "
                      "VALUES (:PNUMCONTA, 0, :PDATA, :PDESCRICAO, :PVALOR, :PTIPO)";
    c.execute(mov, {{"PNUMCONTA", 1}, {"PDATA", kHoje}, {"PDESCRICAO", "RECEBIMENTO VALES FOLHA FUNCIONARIO 100"},
                    {"PVALOR", adesc}, {"PTIPO", "C"}});
    c.execute(mov, {{"PNUMCONTA", 2}, {"PDATA", kHoje}, {"PDESCRICAO", "PAGAMENTO FOLHA FUNCIONARIO 100"},
                    {"PVALOR", total}, {"PTIPO", "D"}});
    u.commit();
  }
}
void BM_PagaFuncionarioPelaRotina(benchmark::State& s) { Pagamento(s, true); }
void BM_PagaFuncionarioAMao(benchmark::State& s) { Pagamento(s, false); }
BENCHMARK(BM_PagaFuncionarioPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagaFuncionarioAMao)->Unit(benchmark::kMillisecond);

// A move to the next employee in the payroll window (vouchers, shares and figures re-read).
void BM_MoveProximoFuncionario(benchmark::State& state) {
  Banco b;
  // The window takes its payroll from this global, so it is set before the window is built.
  DataFolhaPagamento = kFolha;
  auto* f = new TFrmMontaFPG(&b.c());
  for (auto _ : state) {
    f->Q_Funcionarios.Next();
    // Past the last employee the cursor wraps to the first, so that pass makes two moves.
    if (f->Q_Funcionarios.Eof()) f->Q_Funcionarios.First();
  }
  if (f->LinhaAtual().CdFunc == 0) state.SkipWithError("no employee shown");
  // The window holds a pointer to the connection and must go before the database does.
  delete f;
}
BENCHMARK(BM_MoveProximoFuncionario)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application object is created, so this must come first.
  // The window needs that object, which is why the file has its own main.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
