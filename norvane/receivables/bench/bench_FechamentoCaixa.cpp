// The figures of the cash book, the overdue details and the day closing:
//  (a) loading one day's credit and debit entries and the balance list from that day on (the
//      queries of the cash-book window) in a book of 100,000 entries over 1,000 days: meant to
//      stay under 50 ms;
//  (b) the overdue details of one customer (its notes, duplicates and blocking cheques) among
//      100,000 notes and 100,000 duplicates of 1,000 customers: meant to stay under 50 ms;
//  (c) closing a day with every posting, against the same statements run by hand in one
//      transaction: meant to stay within 1.3 times.
#include <benchmark/benchmark.h>

#include <QDate>

#include "norvane/receivables/UCaixaGeral.h"
#include "norvane/receivables/UDetalhesContasAtraso.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

// The fill in LivroGrande repeats this date as a literal in its SQL, so the two must change
// together; otherwise the day picked for the load would miss the middle of the book.
const QDate kInicio(2020, 1, 1);
constexpr int kDias = 1000;
constexpr int kLinhas = 100000;

// 100 entries a day for 1,000 days, and their balance rows, written by the server in one block
// with the balance triggers off (the balances are built from the entries afterwards).
void LivroGrande(plat::Connection& c) {
  // The order of the steps matters: the entries go in first, then both balance tables are grouped
  // from them, and only then is the trigger switched back on.
  c.executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS INACTIVE");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100000) DO BEGIN"
      " INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA)"
      " VALUES (:I + 2, DATEADD(:I / 100 DAY TO DATE '2020-01-01'), 'LANCAMENTO', 10 + MOD(:I, 7),"
      " IIF(MOD(:I, 3) = 0, 'D', 'C'), 1 + MOD(:I, 5)); I = I + 1; END END");
  c.executeRaw(
      "INSERT INTO SALDOCAIXA (DTSALDO, TOTCREDITO, TOTDEBITO, SALDOATUAL, ENCERRADO)"
      " SELECT DTMOVIMENTO, SUM(IIF(TIPO = 'C', VALOR, 0)), SUM(IIF(TIPO = 'D', VALOR, 0)), 0, 'N'"
      " FROM MOVIMENTO GROUP BY DTMOVIMENTO");
  // Each row holds the net of its own day and account, not a running balance, and SALDOCAIXA above
  // gets 0 as its balance. The fill gives the right number of rows to load, not figures to check.
  c.executeRaw(
      "INSERT INTO SALDOCONTA (DTSALDO, NUMCONTA, SALDOATUAL) SELECT DTMOVIMENTO, NUMCONTA,"
      " SUM(IIF(TIPO = 'C', VALOR, -VALOR)) FROM MOVIMENTO GROUP BY DTMOVIMENTO, NUMCONTA");
  // The fill numbers its entries itself up to 99999 + 2 = 100001. Moving the generator past that
  // keeps generated keys from meeting them.
  c.executeRaw("ALTER SEQUENCE GEN_MOVIMENTO_ID RESTART WITH 200000");
  c.executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS ACTIVE");
  // Accounts 1 to 5 are exactly the range that 1 + MOD(:I, 5) gives the entries.
  for (int n = 1; n <= 5; ++n)
    c.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, MOSTRASALDO) VALUES (:N, :NOME, 'A', 'S')",
              {{"N", n}, {"NOME", QStringLiteral("CONTA %1").arg(n)}});
}

// The fill and the command texts stay outside the loop, so the time covers only closing, binding,
// opening and locating. The day is the middle one, which leaves about half of the 1,000 balance
// rows to load.
void BM_CaixaGeralCarregaDia(benchmark::State& state) {
  plat::test::TestDatabase db;
  LivroGrande(*db);
  const QDate dia = kInicio.addDays(kDias / 2);
  // Declared after db, so they are destroyed before the database whose connection they use.
  plat::ClientDataSet cred(&db.connection()), deb(&db.connection()), saldos(&db.connection()),
      contas(&db.connection());
  cred.SetCommandText(QString::fromLatin1(SqlLancamentosCredito));
  deb.SetCommandText(QString::fromLatin1(SqlLancamentosDebito));
  saldos.SetCommandText(QString::fromLatin1(SqlSaldoCaixaDesde));
  contas.SetCommandText(QString::fromLatin1(SqlSaldoContas));
  for (auto _ : state) {
    for (plat::ClientDataSet* ds : {&cred, &deb, &saldos, &contas}) {
      ds->Close();
      ds->ParamByName(QStringLiteral("PDATA")) = dia;
      ds->Open();
    }
    saldos.Locate(QStringLiteral("DTSALDO"), plat::Value(dia));
  }
  // Read after the loop, so they describe the last load. The book holds 100 entries for day 500:
  // 33 debits (I = 50001, 50004 and so on to 50097) and 67 credits.
  state.counters["lancamentos_do_dia"] = double(cred.RecordCount() + deb.RecordCount());
  state.counters["saldos"] = double(saldos.RecordCount());
}
BENCHMARK(BM_CaixaGeralCarregaDia)->Unit(benchmark::kMillisecond);

void BM_DetalhesContasAtraso(benchmark::State& state) {
  plat::test::TestDatabase db;
  // Each customer gets one bill with its own number, so a duplicate of bill n belongs to customer
  // n.
  db->executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN"
      " INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO) VALUES (:I + 1, 'CLIENTE ' || :I, 'ATIVO', 500);"
      " INSERT INTO FATURA (CDFATURA, CDCLIENTE) VALUES (:I + 1, :I + 1); I = I + 1; END END");
  db->executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100000) DO BEGIN"
      " INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
      " VALUES (:I + 1, 1 + MOD(:I, 1000), :I + 1, DATE '2024-01-01', DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01'),"
      " 100, 50, IIF(MOD(:I, 4) = 0, 'S', 'N'));"
      " INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA, PAGO)"
      " VALUES (:I + 1, 1 + MOD(:I, 1000), :I, 100, DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01'), 80,"
      " IIF(MOD(:I, 5) = 0, 'S', 'N')); I = I + 1; END END");
  // The index statistics as a shop's database has them (they were taken on the empty template).
  db->executeRaw(
      "EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
      " WHERE RDB$RELATION_NAME IN ('NOTA', 'DUPLICATADAFATURA', 'FATURA', 'CLIENTE', 'CHEQUE') INTO :N DO"
      " EXECUTE STATEMENT 'SET STATISTICS INDEX ' || :N; END");
  plat::ClientDataSet notas(&db.connection()), duplicatas(&db.connection()), cheques(&db.connection());
  notas.SetCommandText(QString::fromLatin1(SqlNotasEmAtraso));
  duplicatas.SetCommandText(QString::fromLatin1(SqlDuplicatasEmAtraso));
  cheques.SetCommandText(QString::fromLatin1(SqlChequesPendentes));
  // This is day 213 from 2024-01-01, so of customer 500's due dates days 99 and 199 lie before it
  // and day 299 after it: 67 of its 100 notes, and as many duplicates, fall due earlier.
  const QDate referencia(2024, 8, 1);
  for (auto _ : state) {
    for (plat::ClientDataSet* ds : {&notas, &duplicatas, &cheques}) {
      ds->Close();
      ds->ParamByName(QStringLiteral("PCDCLIENTE")) = 500;
      // The cheque statement is bound by customer alone; the other two also take the reference
      // date.
      if (ds != &cheques) ds->ParamByName(QStringLiteral("PDATA")) = referencia;
      ds->Open();
    }
    Decimal total;
    for (plat::ClientDataSet* ds : {&notas, &duplicatas})
      for (ds->First(); !ds->Eof(); ds->Next()) total += ds->FieldByName(QStringLiteral("FALTA")).AsDecimal();
    // Keeps the compiler from dropping the sum, whose walk over the rows is part of what is timed.
    benchmark::DoNotOptimize(total);
    db->scalar("SELECT NOME, SITUACAO, DTULTIMOMOV, LIMITECREDITO FROM CLIENTE WHERE CDCLIENTE = 500");
  }
  state.counters["notas"] = double(notas.RecordCount());
  state.counters["duplicatas"] = double(duplicatas.RecordCount());
}
BENCHMARK(BM_DetalhesContasAtraso)->Unit(benchmark::kMillisecond);

// A day with every kind of money, the accounts of every fixed code, and the switch on.
int gDia = 0;
// Each call makes a new day, since a closed day cannot serve the next iteration. gDia is raised
// before k is taken, so the first call gives 2024-01-01 with k = 10 and the second 2024-01-02 with
// k = 20. The step of 10 leaves room for the k + 1 keys below.
QDate DiaComMovimento(plat::Connection& c) {
  const QDate d = QDate(2024, 1, 1).addDays(gDia++);
  const int k = gDia * 10;
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, RECEBIMENTO, JUROS, DESCONTO) VALUES (:D, 'N', 70, 5, 3)", {{"D", d}});
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, VALORTOTAL, DATA, PEDIDO) VALUES (:K, 2, 15.5, :D, 'N')",
            {{"K", k}, {"D", d}});
  c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:K, :K, :D, 10)",
            {{"K", k}, {"D", d}});
  c.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, DATARECEBIMENTO, AVISTA) VALUES (:K, :K, 20, :D, 'S')",
            {{"K", k}, {"D", d}});
  c.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, DATARECEBIMENTO, AVISTA) VALUES (:K + 1, :K, 30, :D, 'N')",
            {{"K", k}, {"D", d}});
  for (const char* cd : {"D", "C"})
    c.execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL, DATARECEBIMENTO,"
              " CREDITODEBITO) VALUES (:K + :X, :K, 40, :D, :CD)",
              {{"K", k}, {"X", cd[0] == 'D' ? 0 : 1}, {"D", d}, {"CD", cd}});
  c.execute("INSERT INTO NOTA (CDNOTA, DTCAIXA, VALOR, FALTA, PAGO) VALUES (:K, :D, 60, 60, 'N')", {{"K", k}, {"D", d}});
  c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, EFETIVADO, VALORCDESC) VALUES (:K, :D, 'S', 100)",
            {{"K", k}, {"D", d}});
  return d;
}

// The position in the list fixes the account number: DI is 1, CH 2, CT 3, up to DE 9. The
// hand-written postings use these numbers directly, so a reordering here must be carried over
// there.
void Contas(plat::Connection& c) {
  const char* codigos[] = {"DI", "CH", "CT", "NT", "RE", "VD", "JU", "JD", "DE"};
  for (int i = 0; i < 9; ++i)
    c.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (:N, 'C', 'A', :T)", {{"N", i + 1}, {"T", codigos[i]}});
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, CDCONTA_LANCA) VALUES (1, 'CARTAO', 'C', 1)");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, CDCONTA_LANCA) VALUES (2, 'DEPOSITO', 2)");
}

void BM_EncerraCaixaComLancamentos(benchmark::State& state) {
  plat::test::TestDatabase db;
  Contas(*db);
  // Each run starts on an empty database, so the count restarts too and both closing benchmarks
  // work on the same days and keys.
  gDia = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QDate d = DiaComMovimento(*db);
    state.ResumeTiming();
    EncerraCaixa(*db, d, true);
  }
}
BENCHMARK(BM_EncerraCaixaComLancamentos)->Unit(benchmark::kMillisecond);

// The same statements written out: the hold, the seven sums with the stored amounts, the accounts and
// the other payment forms, fourteen inserts, one update.
void BM_EncerraCaixaAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Contas(*db);
  gDia = 0;
  // Prepared once before the loop, so an iteration pays only for running it.
  plat::Statement insere =
      db->prepare("INSERT INTO MOVIMENTO (NUMCONTA,DTMOVIMENTO,DESCRICAO,VALOR,TIPO) VALUES (:N, :D, :H, :V, :T)");
  for (auto _ : state) {
    state.PauseTiming();
    const QDate d = DiaComMovimento(*db);
    state.ResumeTiming();
    plat::TransactionScope t(*db);
    // Setting LANCADO to itself changes no data, but the update keeps the row locked against other
    // writers until the transaction ends. A day already closed matches no row.
    db->execute("UPDATE CAIXADIARIO SET LANCADO = LANCADO WHERE DATA = :PDATA AND LANCADO = 'N'", {{"PDATA", d}});
    const auto s = db->queryOne(
        "SELECT (SELECT COALESCE(SUM(VALOR), 0) FROM NOTA WHERE DTCAIXA = :PDATA),"
        " (SELECT COALESCE(SUM(VALOR), 0) FROM DINHEIRO WHERE DATARECEBIMENTO = :PDATA),"
        " (SELECT COALESCE(SUM(VALORTOTAL), 0) FROM PAGAMENTOSACARTAO WHERE DATARECEBIMENTO = :PDATA AND CREDITODEBITO = 'C'),"
        " (SELECT COALESCE(SUM(VALORTOTAL), 0) FROM PAGAMENTOSACARTAO WHERE DATARECEBIMENTO = :PDATA AND CREDITODEBITO = 'D'),"
        " (SELECT COALESCE(SUM(VALOR), 0) FROM CHEQUE WHERE DATARECEBIMENTO = :PDATA AND AVISTA = 'S' AND CDRECEBIMENTO IS NOT NULL),"
        " (SELECT COALESCE(SUM(VALOR), 0) FROM CHEQUE WHERE DATARECEBIMENTO = :PDATA AND AVISTA = 'N' AND CDRECEBIMENTO IS NOT NULL),"
        " (SELECT COALESCE(SUM(VALORCDESC), 0) FROM PEDIDOVENDA WHERE DATA = :PDATA AND EFETIVADO = 'S'),"
        " RECEBIMENTO, JUROS, DESCONTO FROM CAIXADIARIO WHERE DATA = :PDATA",
        {{"PDATA", d}});
    // The accounts of the codes, the card form's account and the other payment forms of the day.
    db->query("SELECT TIPO, NUMCONTA FROM CONTA WHERE TIPO IS NOT NULL");
    db->scalar("SELECT FIRST 1 CDCONTA_LANCA FROM FORMAPAG WHERE TIPO= 'C'");
    db->query(SqlOutrasFormasPag, {{"PDATA", d}});
    // The amounts are written out from what DiaComMovimento seeds, not taken from the sums read
    // above. A change to the seed must be repeated here and in the update below.
    const struct {
      int n;
      const char* h;
      int v;
      const char* t;
    } l[] = {{1, "Venda a DINHEIRO", 10, "C"}, {1, "Venda a DINHEIRO", 10, "D"}, {2, "Venda a CHEQUE A VISTA", 20, "D"},
             {2, "Venda a CHEQUE A PRAZO", 30, "D"}, {1, "Venda a CARTAO A VISTA", 40, "D"},
             {3, "Venda a CARTAO A PRAZO", 40, "D"}, {4, "Venda em NOTA", 60, "D"}, {5, "Recebimento", 70, "C"},
             {6, "Venda do Dia", 100, "C"}, {7, "Juros Recebido no dia", 5, "C"}, {8, "Juros Recebido no dia", 5, "D"},
             {9, "Desconto do dia", 3, "D"}, {8, "Desconto do dia", 3, "C"}, {2, "Recebimento DEPOSITO", 15, "D"}};
    for (const auto& e : l) insere.set({{"N", e.n}, {"D", d}, {"H", e.h}, {"V", Decimal(e.v)}, {"T", e.t}}).execute();
    db->execute("UPDATE CAIXADIARIO SET VALOREMDINHEIRO = 10, VALOREMNOTA = 60, VALOREMCHEQUE_AVISTA = 20,"
                " VALOREMCHEQUE_APRAZO = 30, VALOREMCARTAO_AVISTA = 40, VALOREMCARTAO_APRAZO = 40, VENDADODIA = 100,"
                " LANCADO = 'S' WHERE DATA = :PDATA",
                {{"PDATA", d}});
    benchmark::DoNotOptimize(s);
    // The commit is inside the timed part, so its cost counts.
    t.commit();
  }
}
// The ratio is not worked out here: divide the time of BM_EncerraCaixaComLancamentos by this one.
// For example, 12 ms against 10 ms is 1.2, within the 1.3.
BENCHMARK(BM_EncerraCaixaAMao)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
