// What the time clock's identification costs: one finger sought among 500 employees with two
// enrolled fingerprints each, through the fingerprint dialog's employee scan (the dialog closed
// with the captured template, as after a reading). The finger sought is the last employee's, so
// every row is compared; meant to stay under 500 ms on the embedded engine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include "norvane/customers_products/UBiometriaStatus.h"
#include "platform/biometrics/FingerprintTemplate.h"
#include "platform/biometrics/SimulatedReader.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

constexpr int kFuncionarios = 500;

QByteArray Digital(int Dedo, int Ruido) {
  QByteArray t;
  plat::bio::ExtraiTemplateDeImagem(plat::bio::SimulatedFingerImage(Dedo, 1, 1, Ruido), t);
  return t;
}

struct Banco {
  plat::test::TestDatabase db;
  QByteArray procurada;
  Banco() {
    plat::Connection& c = db.connection();
    c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    plat::TransactionScope t(c);
    for (int f = 1; f <= kFuncionarios; ++f) {
      c.execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO) VALUES (:F, 1, 'FUNCIONARIO', '2025-01-10')",
                {{"F", f}});
      for (int d = 0; d < 2; ++d)
        c.execute("INSERT INTO BIOMETRIAFUNC (CDBIOMETRIAFUNC, CDFUNC, DESCRICAO, DEDO) VALUES (:B, :F, 'POLEGAR', :D)",
                  {{"B", 2 * f + d}, {"F", f}, {"D", plat::Value(Digital(2 * f + d, f))}});
    }
    t.commit();
    procurada = Digital(2 * kFuncionarios + 1, 7);
  }
};

void BM_IdentificaEntre500(benchmark::State& state) {
  Banco b;
  plat::bio::SimulatedReader leitor;
  plat::bio::ReaderDevice* anterior = plat::bio::DefineLeitor(&leitor);
  for (auto _ : state) {
    QPointer<TFrmBiometriaStatus> d = new TFrmBiometriaStatus(&b.db.connection());
    d->ModoBiometria = 5;
    d->DigitalCapturada = b.procurada;
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (d) delete d.data();
  }
  plat::bio::DefineLeitor(anterior);
  state.counters["identificado"] = CdFuncionarioIdentificado;
}
BENCHMARK(BM_IdentificaEntre500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
