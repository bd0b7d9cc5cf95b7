// What the order printouts and the reprint screen cost where the user waits for them:
//  (a) the text printout of a 100-line order (7 pages) built and rendered (the printer's byte
//      stream and every page drawn as the preview shows it); meant to stay under 200 ms;
//  (b) the full-page layout of the same order built and written to PDF; under 200 ms;
//  (c) the reprint screen on a big shop (100,000 customers, 100,000 or 1,000,000 closed orders not
//      invoiced, the newest 100,000 with 3 lines each, index statistics refreshed): the window
//      opened (its empty list without a query), a search of the last day, and a search listing every
//      order to its first screen (its totals follow from a statement in the background), and the
//      same search until those totals are in; against the list statement's first 50 rows fetched
//      by hand. Meant to open within 100 ms and show a first screen within 50 ms and within 2 times
//      the 50 rows; the memory each adds is reported; and the totals' own sum over the orders not read
//      yet, by hand, which is most of the search of every order. The median of five runs.
//  (d) whole-list operations on the search of every order: Ctrl+End (every row read to the grid's
//      end, meant within 200 ms), a column's order asked of the database (the list read again in
//      the customer's name order to its first screen, meant within 100 ms) and "Marcar/Desmarcar
//      Todos" (marks given to the rows read, the rest as they are read: meant within 50 ms and
//      without reading the list), with the memory each adds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>

#include "norvane/core/U_Globais.h"
#include "norvane/sales/UImpPedidoVendaGeral.h"
#include "norvane/sales/UImpPedidoVendaQRepGeral.h"
#include "norvane/sales/UReimpressaoPedidoVenda.h"
#include "platform/ui/DataGrid.h"
#include "norvane/sales/U_EscolhaImpressao.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/db/Statement.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/TextRenderer.h"

namespace {

using plat::Decimal;

TPedidoImpressao PedidoDeCemLinhas() {
  TPedidoImpressao p;
  p.CdPedidoVenda = 123456;
  p.CdCliente = 7;
  p.NomeCliente = QStringLiteral("MARIA DAS GRACAS SOUZA");
  p.Data = QDate(2026, 12, 14);
  p.Hora = QTime(9, 30);
  p.NomeFunc = QStringLiteral("VENDEDOR");
  p.FormaPag = QStringLiteral("A PRAZO 30 DIAS");
  p.Observacao = QStringLiteral("ENTREGAR PELA MANHA NO PORTAO DOS FUNDOS");
  for (int i = 1; i <= 100; ++i) {
    TLinhaImpressao l;
    l.CdProduto = i;
    l.NumOriginal = QStringLiteral("789%1").arg(i, 6, 10, QLatin1Char('0'));
    l.Descricao = QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i);
    l.Quantidade = QStringLiteral("3");
    l.Localizacao = QStringLiteral("A%1").arg(i % 9);
    l.Unidade = QStringLiteral("UN");
    l.ValorUnitario = Decimal::fromString("12.34");
    l.DescontoUnit = Decimal::fromString("0.34");
    l.ValorUnitarioCDesc = 12;
    l.ValorTotal = Decimal::fromString("37.02");
    l.ValorCDesc = 36;
    p.Itens.push_back(std::move(l));
  }
  p.ValorTotal = p.ValorTotalProdutos = Decimal::fromString("3702");
  p.DescontoTotal = p.Desconto = 102;
  p.ValorCDesc = p.ValorEmNota = 3600;
  return p;
}

TEmpresaImpressao Empresa() {
  TEmpresaImpressao e;
  e.NomeFantasia = QStringLiteral("LOJA BOA");
  e.Telefone = QStringLiteral("3333-4444");
  return e;
}

void BM_TextoDeCemLinhas(benchmark::State& state) {
  const TPedidoImpressao p = PedidoDeCemLinhas();
  const TEmpresaImpressao e = Empresa();
  TCabecalhoImpressao c;
  c.NomeCliente = p.NomeCliente;
  int paginas = 0;
  for (auto _ : state) {
    const plat::TextDocument d = TFrmImpPedidoVendaGeral::MontaPedido(p, e, c, TOpcoesImpressaoPedido{});
    benchmark::DoNotOptimize(d.encode());
    for (int i = 1; i <= d.pageCount(); ++i) benchmark::DoNotOptimize(plat::TextRenderer::pageImage(d, i, 96));
    paginas = d.pageCount();
  }
  state.counters["paginas"] = paginas;
}
BENCHMARK(BM_TextoDeCemLinhas)->Unit(benchmark::kMillisecond);

void BM_PaginaInteiraEmPdf(benchmark::State& state) {
  const TPedidoImpressao p = PedidoDeCemLinhas();
  const TEmpresaImpressao e = Empresa();
  const TLabelsPedido l = LabelsPaginaInteira(p, TClienteImpressao{}, false);
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("pedido.pdf"));
  for (auto _ : state) plat::LayoutOutput::writePdf(TFrmImpPedidoVendaQRepGeral::Monta(p, e, l), pdf);
}
BENCHMARK(BM_PaginaInteiraEmPdf)->Unit(benchmark::kMillisecond);

// The big shop: customers, closed orders over the days back from 14/12/2026 (100 a day), the newest
// 100,000 orders with three lines each; one database per order count, kept for the run.
plat::Connection& Loja(int Pedidos) {
  static std::map<int, std::unique_ptr<plat::test::TestDatabase>> lojas;
  auto& db = lojas[Pedidos];
  if (db) return **db;
  db = std::make_unique<plat::test::TestDatabase>();
  plat::Connection& c = **db;
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
      "INSERT INTO CLIENTE (CDCLIENTE, NOME, ENDERECO, BAIRRO, CIDADE, APELIDO, SITUACAO) VALUES (:I, 'CLIENTE ' || :I, "
      "'RUA ' || MOD(:I, 900), 'BAIRRO ' || MOD(:I, 40), 'CIDADE ' || MOD(:I, 15), 'APELIDO ' || :I, 'ATIVO'); "
      "I = I + 1; END END");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(Pedidos) + ") DO BEGIN "
      "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, HORA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, "
      "VALORCDESC, JAIMPRESSO, IMPRIME) VALUES (:I, DATEADD(-((" + std::to_string(Pedidos) +
      " - :I) / 100) DAY TO DATE '2026-12-14'), '10:00', MOD(:I, 100000) + 1, 'CLIENTE ' || (MOD(:I, 100000) + 1), 1, 1, "
      "'S', MOD(:I, 500) + 10, 'N', 'N'); I = I + 1; END END");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 300000) DO BEGIN "
      "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANTIDADE, "
      "VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (:I + 1, " + std::to_string(Pedidos) +
      " - :I / 3, NULL, 'N1', 'PRODUTO', 1, 10, 10, 0, 10); I = I + 1; END END");
  c.executeRaw("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(N); END");
  return c;
}

void BM_ReimpressaoAbre(benchmark::State& state) {
  plat::Connection& c = Loja(int(state.range(0)));
  double mb = 0;
  for (auto _ : state) {
    plat::bench::PeakMemory pico;
    TFrmReimpressaoPedidoVenda r(&c);
    benchmark::DoNotOptimize(r.TextoTotalGeral());
    mb = std::max(mb, pico.addedMegabytes());  // the largest of the iterations
  }
  state.counters["MB"] = mb;
}
BENCHMARK(BM_ReimpressaoAbre)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReimpressaoBusca(benchmark::State& state, const char* Data) {
  plat::Connection& c = Loja(int(state.range(0)));
  TFrmReimpressaoPedidoVenda r(&c);
  double mb = 0;
  for (auto _ : state) {
    plat::bench::PeakMemory pico;
    r.edit_DataInicial->setText(QString::fromLatin1(Data));
    r.BuscaPorData();
    benchmark::DoNotOptimize(r.TextoTotalGeral());
    mb = std::max(mb, pico.addedMegabytes());  // the largest of the iterations
  }
  state.counters["linhas_lidas"] = r.Tb_PedidoVenda.DisplayRowsRead();
  state.counters["MB"] = mb;
}
BENCHMARK_CAPTURE(BM_ReimpressaoBusca, ultimo_dia, "14/12/2026")->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ReimpressaoBusca, todos, "01/01/1990")->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// The search listing every order until its totals are in (their statement runs in the background
// after the first screen shows).
void BM_ReimpressaoBuscaAteOsTotais(benchmark::State& state) {
  plat::Connection& c = Loja(int(state.range(0)));
  TFrmReimpressaoPedidoVenda r(&c);
  for (auto _ : state) {
    r.edit_DataInicial->setText(QStringLiteral("01/01/1990"));
    r.BuscaPorData();
    r.AguardaTotais();
    benchmark::DoNotOptimize(r.TextoTotalGeral());
  }
}
BENCHMARK(BM_ReimpressaoBuscaAteOsTotais)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The list statement of "todos" with its joined customer columns, its first 50 rows by hand.
void BM_ReimpressaoCinquentaLinhasAMao(benchmark::State& state) {
  plat::Connection& c = Loja(int(state.range(0)));
  plat::Statement st = c.prepare(
      "SELECT PV.*, C.ENDERECO AS CLI_ENDERECO, C.BAIRRO AS CLI_BAIRRO, C.CIDADE AS CLI_CIDADE, "
      "C.PONTORF AS CLI_PONTORF, C.APELIDO AS CLI_APELIDO FROM PEDIDOVENDA PV LEFT JOIN CLIENTE C ON "
      "C.CDCLIENTE = PV.CDCLIENTE WHERE PV.EFETIVADO = 'S' AND (PV.JAIMPRESSONOTA = 'N' OR PV.JAIMPRESSONOTA IS NULL) "
      "AND (PV.JAIMPRESSONOTAGRANDE = 'N' OR PV.JAIMPRESSONOTAGRANDE IS NULL) AND PV.DATA >= :PDATA "
      "ORDER BY PV.CDPEDIDOVENDA DESC");
  for (auto _ : state) {
    st.set("PDATA", QDate(1990, 1, 1));
    plat::ResultSet rs = st.openSnapshot();
    for (int n = 0; n < 50 && rs.next(); ++n) benchmark::DoNotOptimize(rs.takeValues());
    rs.close();
  }
}
BENCHMARK(BM_ReimpressaoCinquentaLinhasAMao)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// The totals of "todos" the window asks of the orders not read yet: one sum over every order listed
// after the first packet, by hand.
void BM_ReimpressaoTotaisAMao(benchmark::State& state) {
  const int pedidos = int(state.range(0));
  plat::Connection& c = Loja(pedidos);
  plat::Statement st = c.prepare(
      "SELECT SUM(PV.VALORCDESC), SUM(IIF(PV.IMPRIME = 'S', PV.VALORCDESC, 0)), SUM(IIF(PV.IMPRIME = 'S', 1, 0)) "
      "FROM PEDIDOVENDA PV WHERE "
      "PV.EFETIVADO = 'S' AND (PV.JAIMPRESSONOTA = 'N' OR PV.JAIMPRESSONOTA IS NULL) AND (PV.JAIMPRESSONOTAGRANDE = 'N' "
      "OR PV.JAIMPRESSONOTAGRANDE IS NULL) AND PV.DATA >= :PDATA");
  for (auto _ : state) {
    st.set("PDATA", QDate(1990, 1, 1));
    plat::ResultSet rs = st.openSnapshot();
    rs.next();
    benchmark::DoNotOptimize(rs.takeValues());
    rs.close();
  }
}
BENCHMARK(BM_ReimpressaoTotaisAMao)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// (d) Ctrl+End: the rest of the list read into the grid.
void BM_ReimpressaoCtrlEnd(benchmark::State& state) {
  plat::Connection& c = Loja(int(state.range(0)));
  TFrmReimpressaoPedidoVenda r(&c);
  double mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.edit_DataInicial->setText(QStringLiteral("01/01/1990"));
    r.BuscaPorData();
    r.AguardaTotais();
    plat::bench::PeakMemory pico;
    state.ResumeTiming();
    r.gridPedidos->readToEnd();
    benchmark::DoNotOptimize(r.Tb_PedidoVenda.DisplayRowsRead());
    mb = std::max(mb, pico.addedMegabytes());
  }
  state.counters["linhas_lidas"] = r.Tb_PedidoVenda.DisplayRowsRead();
  state.counters["MB"] = mb;
}
BENCHMARK(BM_ReimpressaoCtrlEnd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// (d) A title click's order, asked of the database: the list again in the customer's name order.
void BM_ReimpressaoOrdemDaColuna(benchmark::State& state) {
  plat::Connection& c = Loja(int(state.range(0)));
  TFrmReimpressaoPedidoVenda r(&c);
  double mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.edit_DataInicial->setText(QStringLiteral("01/01/1990"));
    r.BuscaPorData();
    r.AguardaTotais();
    plat::bench::PeakMemory pico;
    state.ResumeTiming();
    r.OrdenaPelaColuna(QStringLiteral("NOMECLIENTE"));
    benchmark::DoNotOptimize(r.Tb_PedidoVenda.DisplayRowsRead());
    mb = std::max(mb, pico.addedMegabytes());
  }
  state.counters["linhas_lidas"] = r.Tb_PedidoVenda.DisplayRowsRead();
  state.counters["MB"] = mb;
}
BENCHMARK(BM_ReimpressaoOrdemDaColuna)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// (d) "Marcar/Desmarcar Todos" on the list of every order, once each way.
void BM_ReimpressaoMarcarTodos(benchmark::State& state) {
  plat::Connection& c = Loja(int(state.range(0)));
  TFrmReimpressaoPedidoVenda r(&c);
  r.edit_DataInicial->setText(QStringLiteral("01/01/1990"));
  r.BuscaPorData();
  r.AguardaTotais();
  double mb = 0;
  for (auto _ : state) {
    plat::bench::PeakMemory pico;
    r.MarcarTodosClick(true);
    r.MarcarTodosClick(false);
    benchmark::DoNotOptimize(r.TextoTotalMarcado());
    mb = std::max(mb, pico.addedMegabytes());
  }
  state.counters["linhas_lidas"] = r.Tb_PedidoVenda.DisplayRowsRead();
  state.counters["MB"] = mb;
  r.Tb_PedidoVenda.CancelUpdates();
}
BENCHMARK(BM_ReimpressaoMarcarTodos)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
