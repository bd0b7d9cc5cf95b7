// What the stock reports cost on a real database:
//  (a) "Preço de Custo/Venda" over 100,000 products: the load into the window's rows, the product
//      filter on the rows in memory and the totals, against the plain fetch of the same SELECT;
//      meant to stay within 1.3 times the plain fetch;
//  (b) the fiscal/real comparison over 10,000 products and 100,000 order lines: the one grouped
//      query of the whole list against the two sums asked per product row;
//  (d) "Preço de Custo/Venda" as the window opens it without a product filter, over 100,000 and
//      1,000,000 products: the list to its first screen and the totals by their own statement,
//      against the statement's first 50 rows fetched by hand; meant to show the first screen within
//      50 ms and within 2 times the 50 rows, with the memory it adds; and the window's own search to
//      its first screen, its totals following from the statement in the background, with the time
//      until they are in. The median of five runs;
//  (c) the printout of 1,000 listed products ("Preço de Custo/Venda", landscape, with its totals)
//      laid out and written to a PDF file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "norvane/customers_products/URelEstoque.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/db/Statement.h"
#include "platform/print/LayoutOutput.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// N enabled products in two groups, each with stock, prices and a weight.
void Catalogo(plat::Connection& c, int N) {
  c.executeRaw("INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (1, 'FERRAMENTAS')");
  c.executeRaw("INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (2, 'PECAS')");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(N) + ") DO BEGIN "
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, HABILITADO, CDGRUPO1, ESTOQUEPREVISTO, "
      "ESTOQUE, ESTMEDIO, PRECOCUSTO, PRECOVENDA, PESOLIQ) VALUES (:I, 'PRODUTO ' || :I, 'N' || :I, 'UN', 'S', "
      "MOD(:I, 2) + 1, 10, 8, 1, 4.5, 9, 0.25); I = I + 1; END END");
}

struct TCatalogo {
  plat::test::TestDatabase db;
  explicit TCatalogo(int N) { Catalogo(*db, N); }
};

void BM_CustoVendaBuscaSimples100mil(benchmark::State& state) {
  TCatalogo c(100000);
  const std::string sql = SqlRelEstoque(TMembroRelEstoque::PrecoCustoVenda, {}).toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(c.db->query(sql).size());
}
BENCHMARK(BM_CustoVendaBuscaSimples100mil)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CustoVendaRelatorio100mil(benchmark::State& state) {
  TCatalogo c(100000);
  plat::ClientDataSet linhas(&*c.db, QStringLiteral("Tb_Relatorio"));
  for (auto _ : state) {
    linhas.SetFiltered(false);
    linhas.SetFilter(QString());
    CarregaRelEstoque(linhas, TMembroRelEstoque::PrecoCustoVenda, {});
    linhas.SetFilter(QStringLiteral("CDGRUPO1 = 2"));
    linhas.SetFiltered(true);
    benchmark::DoNotOptimize(CalculaTotais(linhas, TMembroRelEstoque::PrecoCustoVenda).Quantidade);
  }
}
BENCHMARK(BM_CustoVendaRelatorio100mil)->Unit(benchmark::kMillisecond)->Iterations(3);

plat::Connection& Catalogo(int N) {
  static std::map<int, std::unique_ptr<TCatalogo>> catalogos;
  auto& c = catalogos[N];
  if (!c) {
    c = std::make_unique<TCatalogo>(N);
    c->db->executeRaw("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || "
                      "TRIM(N); END");
  }
  return *c->db;
}

// The window's load and totals: the list's first screen, the totals' own statement.
void BM_CustoVendaPrimeiraTela(benchmark::State& state) {
  plat::Connection& c = Catalogo(int(state.range(0)));
  plat::ClientDataSet linhas(&c, QStringLiteral("Tb_Relatorio"));
  double mb = 0, totaisMs = 0;
  for (auto _ : state) {
    plat::bench::PeakMemory pico;
    CarregaRelEstoque(linhas, TMembroRelEstoque::PrecoCustoVenda, {});
    for (int r = 0; r < 40 && r < linhas.DisplayRowsRead(); ++r) benchmark::DoNotOptimize(linhas.DisplayTextAt(r, 2));
    const auto inicio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SomasRelEstoque(c, TMembroRelEstoque::PrecoCustoVenda, {}).Quantidade);
    totaisMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    mb = std::max(mb, pico.addedMegabytes());  // the largest of the iterations
  }
  state.counters["MB"] = mb;
  // how much of the time is the totals' statement (a sum over every listed product)
  state.counters["totais_ms"] = totaisMs / double(state.iterations());
}
BENCHMARK(BM_CustoVendaPrimeiraTela)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The window's "Localizar" to its first screen (the totals' statement runs in the background), and
// the time from the search until the totals are in.
void BM_CustoVendaJanelaPrimeiraTela(benchmark::State& state) {
  plat::Connection& c = Catalogo(int(state.range(0)));
  TFrmRelEstoque f(TMembroRelEstoque::PrecoCustoVenda, &c);
  double ateTotaisMs = 0;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    f.LocalizarClick();
    benchmark::DoNotOptimize(f.Tb_Relatorio.DisplayRowsRead());
    state.PauseTiming();
    f.AguardaTotais();
    ateTotaisMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    state.ResumeTiming();
  }
  state.counters["ate_totais_ms"] = ateTotaisMs / double(state.iterations());
}
BENCHMARK(BM_CustoVendaJanelaPrimeiraTela)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CustoVendaCinquentaLinhasAMao(benchmark::State& state) {
  plat::Connection& c = Catalogo(int(state.range(0)));
  plat::Statement st = c.prepare(SqlRelEstoque(TMembroRelEstoque::PrecoCustoVenda, {}).toStdString());
  for (auto _ : state) {
    plat::ResultSet rs = st.openSnapshot();
    for (int n = 0; n < 50 && rs.next(); ++n) benchmark::DoNotOptimize(rs.takeValues());
    rs.close();
  }
}
BENCHMARK(BM_CustoVendaCinquentaLinhasAMao)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// 10,000 products and 100,000 lines on 20,000 orders since the start, half of them not invoiced.
struct TVendas {
  plat::test::TestDatabase db;
  TVendas() {
    Catalogo(*db, 10000);
    db->executeRaw("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    db->executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAG, JAIMPRESSONOTA) VALUES (:I, '2026-03-05', 1, "
        "IIF(MOD(:I, 2) = 0, 'S', 'N')); I = I + 1; END END");
    db->executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
        "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (:I, "
        "MOD(:I, 20000) + 1, MOD(:I, 10000) + 1, 1); I = I + 1; END END");
  }
};

void BM_ComparativoConsultaAgrupada(benchmark::State& state) {
  TVendas v;
  plat::ClientDataSet linhas(&*v.db, QStringLiteral("Tb_Relatorio"));
  TParametrosRelEstoque p;
  p.Data = QDate(2026, 3, 1);
  for (auto _ : state) {
    CarregaRelEstoque(linhas, TMembroRelEstoque::ATirarNota, p);
    benchmark::DoNotOptimize(linhas.RecordCount());
  }
}
BENCHMARK(BM_ComparativoConsultaAgrupada)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same figures asked per product: the row list, then the order and service-order sums of each.
void BM_ComparativoSomaPorLinha(benchmark::State& state) {
  TVendas v;
  const QDate inicio(2026, 3, 1);
  for (auto _ : state) {
    int n = 0;
    for (const auto& r : v.db->query(
             "SELECT P.CDPRODUTO FROM PRODUTO P WHERE P.HABILITADO = 'S' AND P.ESTOQUEPREVISTO <> P.ESTOQUE")) {
      const auto cd = r[0].asInt();
      v.db->scalar("SELECT SUM(I.QUANTIDADE) FROM ITENSPEDIDOVENDA I JOIN PEDIDOVENDA PV ON PV.CDPEDIDOVENDA = "
                   "I.CDPEDIDOVENDA WHERE I.CDPRODUTO = :C AND PV.DATA >= :D AND COALESCE(PV.JAIMPRESSONOTA, '') <> 'S' "
                   "AND COALESCE(PV.JAIMPRESSONOTAGRANDE, '') <> 'S'",
                   {{"C", cd}, {"D", inicio}});
      v.db->scalar("SELECT SUM(I.QUANTIDADE) FROM ITENSORDEMSERVICO I JOIN ORDEMSERVICO O ON O.CDORDEMSERVICO = "
                   "I.CDORDEMSERVICO WHERE I.CDPRODUTO = :C AND O.DATA >= :D AND COALESCE(O.JAIMPRESSONOTA, '') <> 'S' "
                   "AND COALESCE(O.JAIMPRESSONOTAGRANDE, '') <> 'S'",
                   {{"C", cd}, {"D", inicio}});
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ComparativoSomaPorLinha)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImpressaoMilLinhasEmPdf(benchmark::State& state) {
  TCatalogo c(1000);
  plat::ClientDataSet linhas(&*c.db, QStringLiteral("Tb_Relatorio"));
  CarregaRelEstoque(linhas, TMembroRelEstoque::PrecoCustoVenda, {});
  TRelatorioListagem r;
  r.Empresa = QStringLiteral("AUTO PECAS NORTE LTDA");
  r.Titulo = QStringLiteral("RELATÓRIO DE  PREÇO CUSTO PRODUTOS");
  r.Subtitulos << QString();
  r.Paisagem = true;
  r.TamanhoFonte = 7;
  r.Colunas = ColunasImpressaoRelEstoque(TMembroRelEstoque::PrecoCustoVenda, false);
  r.Fechamento = TextoTotaisRelEstoque(TMembroRelEstoque::PrecoCustoVenda,
                                       CalculaTotais(linhas, TMembroRelEstoque::PrecoCustoVenda), false);
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
  int paginas = 0;
  for (auto _ : state) {
    const plat::LayoutDocument d = MontaRelatorioListagem(r, linhas);
    plat::LayoutOutput::writePdf(d, pdf);
    paginas = d.pageCount();
  }
  state.counters["paginas"] = paginas;
}
BENCHMARK(BM_ImpressaoMilLinhasEmPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
