// What the service orders cost where the user waits:
//  (a) the service picker opened on a catalogue of 20,000 services, positioned on CdServicoAtual,
//      plus one description search; meant to stay under 20 ms.
//  (b) a rebuild of the panel of open service orders with 500 open orders (the limit at 500);
//      meant to stay under 30 ms, with exactly 500 buttons after every rebuild.
#include <benchmark/benchmark.h>

#include "NumerosBench.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UPainelOS.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Dialogs.h"

namespace {

struct SemCaixas : plat::DialogService {
  int mostradas = 0;
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    ++mostradas;
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};


void BM_EscolheServicoAbreEBusca(benchmark::State& state) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, ATIVO) SELECT I, 'TIPO ' || I, 'S' FROM " + Numeros(1) + " N");
  db->execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, CDTIPO, VALOR) SELECT I, 'SERVICO ' || I, MOD(I, 10) + 1, 10 FROM " +
              Numeros(4) + " N WHERE I <= 20000");
  db->execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, CDTIPO, VALOR) SELECT I + 10000, 'REPARO ' || I, 1, 20 FROM " +
              Numeros(4) + " N WHERE I <= 10000");
  SemCaixas caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  CdServicoAtual = 15000;
  for (auto _ : state) {
    auto* f = new TFrmEscolheServico(&*db);
    f->FormActivate();
    f->EDIT_BUSCA->setText(QStringLiteral("reparo 77"));
    f->EDIT_BUSCAKeyPress();
    benchmark::DoNotOptimize(f->Tb_Servico.RecNo());
    delete f;
  }
  state.counters["servicos"] = double(db->scalar("SELECT COUNT(*) FROM SERVICO").asInt());
  state.counters["caixas"] = caixas.mostradas;
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_EscolheServicoAbreEBusca)->Unit(benchmark::kMillisecond);

void BM_PainelOSReconstroi(benchmark::State& state) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'MECANICO UM')");
  db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, EFETIVADO, PLACA, CDFUNCMEC, NOMECLIENTE) SELECT I, 'N', 'ABC' || I, 1, "
              "'CLIENTE ' || I FROM " + Numeros(3) + " N WHERE I <= 600");
  db->execute("UPDATE CONFIGURACAO SET LIMITE_BOTOES_PN_PEDIDO_OS = 500");
  auto* p = new TFrmPainelOS(&*db);
  int reconstrucoes = 0;
  for (auto _ : state) {
    p->FormActivate();
    ++reconstrucoes;
  }
  state.counters["botoes"] = double(p->Botoes.size());
  state.counters["reconstrucoes"] = reconstrucoes;
  delete p;
}
BENCHMARK(BM_PainelOSReconstroi)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
