// What the service-order printouts cost where the user waits:
//  (a) the text page of an order with 40 product and 20 service lines, for the order document and
//      for the print form's reprint; meant to stay under 2 ms each.
//  (b) the print form's list loaded from a date over 100,000 closed orders (the last weeks' orders
//      listed, newest first), until its first rows show; meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include "NumerosBench.h"

#include <QApplication>
#include <QLineEdit>

#include "norvane/service_orders/UReimpressaoOrdemServico.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Dialogs.h"

namespace {

struct SemCaixas : plat::DialogService {
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

TOSImpressao OrdemGrande() {
  TOSImpressao o;
  o.CdOrdemServico = 12345;
  o.NomeCliente = QStringLiteral("CLIENTE DE TESTE");
  o.Data = QDate(2026, 12, 14);
  o.Hora = QTime(10, 0);
  o.NomeFunc = QStringLiteral("VENDEDOR");
  o.Prazo = QStringLiteral("30 DIAS");
  o.FormaPag = QStringLiteral("DINHEIRO E CARTAO");
  o.ValorEmDinheiro = plat::Decimal::fromString("100");
  o.ValorEmCartao = plat::Decimal::fromString("50");
  for (int i = 0; i < 60; ++i) {
    TLinhaOS l;
    l.CdProduto = i < 40 ? i + 1 : 0;
    l.NumOriginal = QStringLiteral("NO%1").arg(i);
    l.Quantidade = QStringLiteral("2");
    l.Descricao = QStringLiteral("DESCRICAO DA LINHA NUMERO %1 COM TEXTO").arg(i);
    l.Mecanicos = QStringLiteral("JOAO, PEDRO");
    l.ValorUnitario = plat::Decimal::fromString("12.5");
    l.ValorTotal = l.ValorCDesc = plat::Decimal::fromString("25");
    (i < 40 ? o.Produtos : o.Servicos).push_back(l);
  }
  return o;
}

void TextoOS(benchmark::State& state, TModeloTextoOS Modelo) {
  const TOSImpressao o = OrdemGrande();
  TEmpresaOS e;
  e.NomeFantasia = QStringLiteral("OFICINA");
  TCabecalhoImpressao c;
  c.NomeCliente = o.NomeCliente;
  int paginas = 0;
  for (auto _ : state) {
    const plat::TextDocument d = MontaTextoOS(o, e, c, Modelo);
    paginas = d.pageCount();
    benchmark::DoNotOptimize(paginas);
  }
  state.counters["paginas"] = paginas;
}
void BM_TextoOrdemServico(benchmark::State& state) { TextoOS(state, TModeloTextoOS::Ordem); }
void BM_TextoReimpressaoOS(benchmark::State& state) { TextoOS(state, TModeloTextoOS::Reimpressao); }
BENCHMARK(BM_TextoOrdemServico)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextoReimpressaoOS)->Unit(benchmark::kMicrosecond);


void BM_ListaDaImpressaoDeOS(benchmark::State& state) {
  plat::test::TestDatabase db;
  // 100,000 closed orders, about a hundred a day, the newest on 14/12/2026.
  db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, HORA, NOMECLIENTE, EFETIVADO, VALORCDESC, "
              "JAIMPRESSONOTA, JAIMPRESSONOTAGRANDE, JAIMPRESSO, IMPRIME) SELECT I, DATEADD(-(100000 - I) / 100 DAY TO "
              "DATE '2026-12-14'), '10:00:00', 'CLIENTE ' || MOD(I, 997), 'S', 10, 'N', 'N', 'N', 'N' FROM " +
              Numeros(5) + " N");
  SemCaixas caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  auto* f = new TFrmReimpressaoOrdemServico(&*db);
  f->edit_data->setText(QStringLiteral("01/12/2026"));
  int linhas = 0;
  for (auto _ : state) {
    f->BuscaPorData();
    linhas = f->Tb_PedidoVenda.RecordCount();
    benchmark::DoNotOptimize(linhas);
  }
  state.counters["listadas"] = linhas;
  state.counters["ordens"] = double(db->scalar("SELECT COUNT(*) FROM ORDEMSERVICO").asInt());
  delete f;
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_ListaDaImpressaoDeOS)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
