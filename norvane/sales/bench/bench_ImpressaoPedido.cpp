// What the order printouts and the reprint screen cost where the user waits for them:
//  (a) the text printout of a 100-line order (7 pages) built and rendered (the printer's byte
//      stream and every page drawn as the preview shows it); meant to stay under 200 ms;
//  (b) the full-page layout of the same order built and written to PDF; under 200 ms;
//  (c) the reprint screen's date search over 100,000 closed orders, to the list with its totals;
//      meant to stay under 100 ms. Two dates: the last day (a few rows) and the first (every row:
//      the list reads all of them before it shows the first screen, so this one is far above).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "norvane/core/U_Globais.h"
#include "norvane/sales/UImpPedidoVendaGeral.h"
#include "norvane/sales/UImpPedidoVendaQRepGeral.h"
#include "norvane/sales/UReimpressaoPedidoVenda.h"
#include "norvane/sales/U_EscolhaImpressao.h"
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

// 100,000 closed orders over 1,000 days, 100 a day, not invoiced.
void Povoa(plat::Connection& c) {
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
      "WHILE (I <= 100000) DO BEGIN "
      "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, HORA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, "
      "VALORCDESC, JAIMPRESSO, IMPRIME) VALUES (:I, DATEADD(-(:I / 100) DAY TO DATE '2026-12-14'), '10:00', NULL, "
      "'CLIENTE ' || MOD(:I, 5000), 1, 1, 'S', MOD(:I, 500) + 10, 'N', 'N'); "
      "I = I + 1; END END");
}

void BM_BuscaPorData(benchmark::State& state, const char* Data) {
  static std::unique_ptr<plat::test::TestDatabase> db;
  if (!db) {
    db = std::make_unique<plat::test::TestDatabase>();
    Povoa(**db);
  }
  TFrmReimpressaoPedidoVenda r(&**db);
  for (auto _ : state) {
    r.edit_DataInicial->setText(QString::fromLatin1(Data));
    r.BuscaPorData();
    benchmark::DoNotOptimize(r.TextoTotalGeral());
  }
  state.counters["linhas"] = r.Tb_PedidoVenda.RecordCount();
}
BENCHMARK_CAPTURE(BM_BuscaPorData, ultimo_dia, "14/12/2026")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuscaPorData, todos, "01/01/2020")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
