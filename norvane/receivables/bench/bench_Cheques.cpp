// What the cheque and cash-book searches and postings cost on a shop of some years:
//  (a) the maintenance's CPF search by a typed prefix among 100,000 cheques (half of the stored
//      CPFs with punctuation), the list opened with its rows: meant to stay under 50 ms;
//  (b) posting 200 ticked cheques to the cash book (one pair, 200 cheques cleared, one unit)
//      against the same statements run by hand in one transaction: meant to stay within 1.3 times;
//  (c) one day of one credit account among 100,000 cash-book entries, both lists of the day
//      opened: meant to stay under 50 ms;
//  (d) "TODOS" of the cheque receivables over 100,000 uncleared cheques, the first 50 rows read:
//      meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QString>

#include "norvane/receivables/UChequeManutencao.h"
#include "norvane/receivables/U_LancamentosCaixa.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

constexpr int kCheques = 100000;
constexpr int kLancamentos = 100000;
constexpr int kMarcados = 200;
const QDate kInicio(2020, 1, 1);

// The CPF of cheque i: 11 digits, every second one written with its mask.
QString Cpf(int i) {
  const QString d = QStringLiteral("%1").arg(qint64(10000000000LL + qint64(i) * 7919), 11, 10, QLatin1Char('0')).right(11);
  if (i % 2) return d;
  return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.right(2);
}

void Cheques(plat::Connection& c, int Quantos) {
  plat::TransactionScope t(c);
  plat::Statement ins = c.prepare(
      "INSERT INTO CHEQUE (CDCHEQUE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, CPFCNPJEMITENTE, VALOR,"
      " DATARECEBIMENTO, DATAVENCIMENTO, AVISTA, COMPENSADO, CDSITUACAO, MARCOU) VALUES (:C, 1, '1', '2', :N, 'EMITENTE',"
      " :CPF, :V, :D, :D, 'N', 'N', 1, 'N')");
  for (int i = 1; i <= Quantos; ++i)
    ins.set({{"C", i}, {"N", QString::number(i)}, {"CPF", Cpf(i)}, {"V", Decimal(10 + i % 90)},
             {"D", kInicio.addDays(i % 1500)}})
        .execute();
  t.commit();
}

void BM_BuscaCpfEntre100MilCheques(benchmark::State& state) {
  plat::test::TestDatabase db;
  Cheques(*db, kCheques);
  const QString prefixo = Cpf(4242).left(7).remove('.');  // 6 digits typed
  plat::ClientDataSet lista(&db.connection());
  lista.SetCommandText(SqlListaCheques(ccCPF));
  for (auto _ : state) {
    lista.Close();
    lista.ParamByName("PVALOR") = prefixo;
    lista.Open();
    benchmark::DoNotOptimize(lista.RecordCount());
  }
  state.counters["achados"] = double(lista.RecordCount());
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_BuscaCpfEntre100MilCheques)->Unit(benchmark::kMillisecond);

struct Postagem {
  plat::test::TestDatabase db;
  std::vector<TItemCaixa> itens;
  Postagem() {
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPO) VALUES (1, 'BANCO', NULL)");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPO) VALUES (5, 'CHEQUES', 'CH')");
    Cheques(*db, kMarcados);
    for (int i = 1; i <= kMarcados; ++i) itens.push_back({i, Decimal(10 + i % 90), QString::number(i)});
  }
  void Reabre() { db->execute("UPDATE CHEQUE SET COMPENSADO = 'N', MARCOU = 'S', CDSITUACAO = 1"); }
};

void BM_Lancar200ChequesNoCaixa(benchmark::State& state) {
  Postagem p;
  const TDadosLancamentoCaixa dados{kInicio, "DEPOSITO", 1, 0, {}};
  for (auto _ : state) {
    state.PauseTiming();
    p.Reabre();
    state.ResumeTiming();
    if (LancaItensNoCaixa(*p.db, TTipoItemCaixa::Cheque, dados, p.itens) != TResultadoLancamento::Lancado)
      state.SkipWithError("posting refused");
  }
  state.counters["limite_vezes_manual"] = 1.3;
}
BENCHMARK(BM_Lancar200ChequesNoCaixa)->Unit(benchmark::kMillisecond);

void BM_Lancar200ChequesAMao(benchmark::State& state) {
  Postagem p;
  const Decimal total = TotalItensCaixa(p.itens);
  for (auto _ : state) {
    state.PauseTiming();
    p.Reabre();
    state.ResumeTiming();
    plat::TransactionScope t(*p.db);
    plat::Statement mov = p.db->prepare(
        "INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (:N, :D, :H, :V, :T)");
    mov.set({{"N", 1}, {"D", kInicio}, {"H", "DEPOSITO"}, {"V", total}, {"T", "D"}}).execute();
    mov.set({{"N", 5}, {"D", kInicio}, {"H", "ENTRADA DE CHEQUES"}, {"V", total}, {"T", "C"}}).execute();
    plat::Statement upd = p.db->prepare(
        "UPDATE CHEQUE SET COMPENSADO = 'S', DTCOMPENSADO = :D, MARCOU = 'N', CDSITUACAO = 2 WHERE CDCHEQUE = :C"
        " AND COMPENSADO = 'N' AND VALOR = :V");
    for (const TItemCaixa& i : p.itens) upd.set({{"D", kInicio}, {"C", i.Codigo}, {"V", i.Valor}}).execute();
    t.commit();
  }
}
BENCHMARK(BM_Lancar200ChequesAMao)->Unit(benchmark::kMillisecond);

void BM_DiaDeUmRecursoEntre100MilLancamentos(benchmark::State& state) {
  plat::test::TestDatabase db;
  {
    // The book filled without its balance keeping (the balances are not read here).
    db->executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS INACTIVE");
    plat::TransactionScope t(*db);
    plat::Statement ins = db->prepare(
        "INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) VALUES"
        " (GEN_ID(GEN_MOVIMENTO_ID, 1), :D, 'LANCAMENTO', :V, :T, 1, :R)");
    for (int i = 0; i < kLancamentos; ++i)
      ins.set({{"D", kInicio.addDays(i % 1000)}, {"V", Decimal(5 + i % 50)}, {"T", i % 3 ? "C" : "D"}, {"R", 1 + i % 4}})
          .execute();
    t.commit();
    db->executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS ACTIVE");
  }
  plat::ClientDataSet cred(&db.connection()), deb(&db.connection());
  cred.SetCommandText("select * from MOVIMENTO where DTMOVIMENTO = :PDATA and TIPO='C' AND NUMCONTACRED = :PNUMCONTA");
  deb.SetCommandText("select * from MOVIMENTO where DTMOVIMENTO = :PDATA and TIPO='D' AND NUMCONTACRED = :PNUMCONTA");
  for (auto _ : state) {
    for (plat::ClientDataSet* d : {&cred, &deb}) {
      d->Close();
      d->ParamByName("PDATA") = kInicio.addDays(500);
      d->ParamByName("PNUMCONTA") = 1;  // the day's entries all fall on credit account 1
      d->Open();
    }
  }
  state.counters["linhas_do_dia"] = double(cred.RecordCount() + deb.RecordCount());
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_DiaDeUmRecursoEntre100MilLancamentos)->Unit(benchmark::kMillisecond);

void BM_TodosOsChequesAReceberPrimeirasLinhas(benchmark::State& state) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BRADESCO')");
  Cheques(*db, kCheques);
  plat::Statement q = db->prepare(
      "SELECT B.DESCRICAO AS BANCO, S.DESCRICAO AS SITUACAO, C.CDCLIENTE, C.DATAVENCIMENTO, C.NUMERO, C.CONTA,"
      " C.AGENCIA, C.VALOR, C.EMITENTE, C.PORTADOR FROM CHEQUE C LEFT JOIN BANCO B ON C.CDBANCO = B.CDBANCO"
      " LEFT JOIN SITUACAOCHEQUE S ON C.CDSITUACAO = S.CDSITUACAO WHERE C.COMPENSADO = 'N' ORDER BY C.DATAVENCIMENTO");
  for (auto _ : state) {
    int n = 0;
    for (plat::ResultSet rs = q.openSnapshot(); n < 50 && rs.next();) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_TodosOsChequesAReceberPrimeirasLinhas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
