// What the delivery manifests and outgoing loads cost where the staff wait for them:
//  (a) the bill choice of a manifest of 50 bills of 10 items each (BM_GravaEscolhaFaturas) against
//      the same statements prepared and run by hand in one transaction (BM_EscolhaAMao); meant
//      within 1.3 times;
//  (b) a scanner line of an outgoing load, the exact barcode lookup among 100,000 products and the
//      line added (BM_LinhaDaLeitora); meant under 5 ms;
//  (c) the manifests window opening on its list with the current manifest's bills, and the bill
//      picker opening on its list, over 100,000 bills (BM_ListaRomaneios, BM_EscolhaDeFaturas);
//      meant to show their first rows under 50 ms.
#include <benchmark/benchmark.h>

#include "BenchVendas.h"

#include <QApplication>
#include <memory>

#include "norvane/sales/UCadRomaneio.h"
#include "norvane/sales/UCargaSaidaGravacao.h"
#include "norvane/sales/URomaneio.h"
#include "norvane/sales/UcadRomaneioEscolheFatura.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

std::string Numeros(int Digitos) { return NumerosDeBench(Digitos); }

// 100 products, a vehicle, manifest 1, and 50 bills of 10 items each (products spread so that the
// manifest gets 100 lines), all chosen for manifest 1.
void PovoaEscolha(plat::Connection& c) {
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PESOBRUTO, PESOLIQ) "
            "SELECT I, 'PRODUTO ' || I, 'N' || I, 10, 1.5, 1 FROM " + Numeros(2) + " N");
  c.execute("INSERT INTO VEICULOROMANEIO (CDVEICULO, PLACA) VALUES (1, 'ABC-1234')");
  c.execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, CURRENT_DATE, 1)");
  c.execute("INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, ACAO) SELECT I, 1000 + I, CURRENT_DATE, 100, 'S' "
            "FROM " + Numeros(2) + " N WHERE I <= 50");
  c.execute("INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, CDPRODUTO, QUANT, VALORUNITARIO, VALORTOTAL) "
            "SELECT 1, (I - 1) / 10 + 1, MOD(I * 7, 100) + 1, 1.5, 10, 15 FROM " + Numeros(3) + " N WHERE I <= 500");
}

void BM_GravaEscolhaFaturas(benchmark::State& state) {
  plat::test::TestDatabase db;
  PovoaEscolha(*db);
  const std::vector<TFaturaEscolha> lista = ListaEscolhaFaturas(*db, 1);
  TTotaisRomaneio t;
  for (auto _ : state) t = GravaEscolhaFaturas(*db, 1, lista);
  state.counters["faturas"] = t.QuantFaturas;
  state.counters["linhas"] = t.QuantItens;
}
BENCHMARK(BM_GravaEscolhaFaturas)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EscolhaAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  PovoaEscolha(*db);
  plat::Connection& c = *db;
  for (auto _ : state) {
    // The statements the save sends: each bill tied, its items read grouped and copied into the
    // work table, the manifest's lines deleted, each product read and its line inserted, the work
    // rows deleted, the totals written.
    plat::TransactionScope u(c);
    plat::Statement prende = c.prepare(
        "UPDATE FATURA SET CDROMANEIO = :PCDROMANEIO, ACAO = 'S' WHERE CDFATURA = :PCDFATURA "
        "AND (CDROMANEIO IS NULL OR CDROMANEIO = :PCDROMANEIO)");
    plat::Statement itens = c.prepare(
        "SELECT I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO, SUM(I.QUANT) AS QUANT, SUM(I.VALORTOTAL) AS VALORTOTAL "
        "FROM ITENSFATURA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDFATURA = :PCDFATURA "
        "GROUP BY I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO");
    plat::Statement temp = c.prepare(
        "INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA, CDPRODUTO, DESCRICAO, QUANT, VALORUNITARIO, VALORTOTAL) "
        "VALUES (1, :PCDFATURA, :PCDPRODUTO, :PDESCRICAO, :PQUANT, :PVALORUNITARIO, :PVALORTOTAL) RETURNING CDITENSFATURA");
    std::vector<std::int64_t> chaves;
    for (int f = 1; f <= 50; ++f) {
      prende.set({{"PCDROMANEIO", 1}, {"PCDFATURA", f}}).execute();
      for (const plat::Record& g : itens.set("PCDFATURA", f).fetchAll())
        chaves.push_back(temp.set({{"PCDFATURA", 1},
                                   {"PCDPRODUTO", g["CDPRODUTO"]},
                                   {"PDESCRICAO", g["DESCRICAO"]},
                                   {"PQUANT", g["QUANT"].asDecimal().rounded(0, plat::Rounding::HalfEven)},
                                   {"PVALORUNITARIO", g["VALORUNITARIO"]},
                                   {"PVALORTOTAL", g["VALORTOTAL"]}})
                             .execute()
                             .outputs["CDITENSFATURA"]
                             .asInt());
    }
    c.execute("DELETE FROM ITENSROMANEIO WHERE CDROMANEIO = 1");
    plat::Statement produto = c.prepare("SELECT NUMORIGINAL, PRECOVENDA, PESOBRUTO, PESOLIQ FROM PRODUTO WHERE CDPRODUTO = :P");
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSROMANEIO (CDITENSROMANEIO, CDROMANEIO, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANT, VALORUNITARIO, "
        "VALORTOTAL, PESOBRUTO, PESOLIQ) VALUES (1, 1, :P, :N, 'PRODUTO', 8, 10, 120, 12, 8)");
    for (int p = 1; p <= 100; ++p) {
      const std::vector<plat::Record> r = produto.set("P", p).fetchAll();
      linha.set({{"P", p}, {"N", r.front()["NUMORIGINAL"]}}).execute();
    }
    plat::Statement apaga = c.prepare("DELETE FROM ITENSFATURATEMP WHERE CDITENSFATURA = :PCD");
    for (std::int64_t k : chaves) apaga.set("PCD", k).execute();
    c.execute("UPDATE ROMANEIO SET VALOR = 5000, QUANTFATURAS = 50, QUANTITENS = 100, PESOBRUTOTOTAL = 1200, "
              "PESOLIQTOTAL = 800 WHERE CDROMANEIO = 1");
    u.commit();
  }
}
BENCHMARK(BM_EscolhaAMao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- (b) scanner line ------------------------------------------------------------------------------

void BM_LinhaDaLeitora(benchmark::State& state) {
  static std::unique_ptr<plat::test::TestDatabase> db;
  if (!db) {
    db = std::make_unique<plat::test::TestDatabase>();
    (*db)->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) SELECT I, 'PRODUTO ' || I, "
                   "'789' || LPAD(I, 10, '0') FROM " + Numeros(5) + " N");
  }
  std::vector<TItemCargaSaida> itens;
  int n = 0;
  for (auto _ : state) {
    const QString leitura = QStringLiteral("2*789%1").arg(++n * 7 % 100000 + 1, 10, 10, QLatin1Char('0'));
    const std::optional<TLeituraCodigo> l = LeituraLeitora(leitura, 8, 13);
    const std::optional<TProdutoCarga> p = ProdutoCargaPorCodigoBarras(**db, l->Codigo);
    if (!p) state.SkipWithError("not found");
    LancaItemCarga(itens, 51, p->CdProduto, l->Quantidade);
  }
  state.counters["linhas"] = double(itens.size());
}
BENCHMARK(BM_LinhaDaLeitora)->Unit(benchmark::kMillisecond);

// ---- (c) lists ---------------------------------------------------------------------------------------

// 100,000 bills: 98,000 on 9,800 manifests (one a day back from today, ten bills each), 2,000
// on none.
plat::test::TestDatabase& BancoDeListas() {
  static std::unique_ptr<plat::test::TestDatabase> db;
  if (!db) {
    db = std::make_unique<plat::test::TestDatabase>();
    plat::Connection& c = **db;
    c.execute("INSERT INTO VEICULOROMANEIO (CDVEICULO, PLACA) VALUES (1, 'ABC-1234')");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE) SELECT I, 'CLIENTE ' || I, 'CIDADE' FROM " + Numeros(3) + " N");
    c.execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO, VALOR) SELECT I, CURRENT_DATE - I / 10, 1, 1000 "
              "FROM " + Numeros(4) + " N WHERE I <= 9800");
    c.execute("INSERT INTO FATURA (CDFATURA, NUMERO, DTMONTAGEM, VALOR, CDCLIENTE, ACAO, CDROMANEIO) SELECT I, I, "
              "CURRENT_DATE, 100, MOD(I, 1000) + 1, IIF(I <= 98000, 'S', 'N'), IIF(I <= 98000, (I - 1) / 10 + 1, NULL) "
              "FROM " + Numeros(5) + " N");
  }
  return *db;
}

void BM_ListaRomaneios(benchmark::State& state) {
  plat::test::TestDatabase& db = BancoDeListas();
  int listados = 0;
  for (auto _ : state) {
    TFrmCadRomaneio f(&*db);
    listados = f.Tb_Romaneio.RecordCount();
    benchmark::DoNotOptimize(f.TB_FaturasDoRom.RecordCount());
  }
  state.counters["romaneios"] = listados;
}
BENCHMARK(BM_ListaRomaneios)->Unit(benchmark::kMillisecond);

void BM_EscolhaDeFaturas(benchmark::State& state) {
  plat::test::TestDatabase& db = BancoDeListas();
  CdRomaneioAtual = 5;
  TFrmcadRomaneioEscolheFatura f(&*db);
  for (auto _ : state) {
    f.FormActivate();
    benchmark::DoNotOptimize(f.Tb_Fatura.RecordCount());
  }
  state.counters["faturas"] = f.Tb_Fatura.RecordCount();
}
BENCHMARK(BM_EscolhaDeFaturas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
