// What the receivables by customer cost on a shop of some years: 10,000 customers with 100,000
// orders on account, 100,000 bill duplicates, 100,000 received cheques and 100,000 card
// instalments.
//  (a) the search of every customer ("NÃO PAGAS", the empty name confirmed) through the screen:
//      the list with its five amounts and the overall totals; meant to stay within 1.3 times
//  (b) its statements run by hand: the four grouped totals and the customer list, in one snapshot;
//  (c) the same pair with automatic interest on (the duplicates of every customer with their
//      interest: one statement more on both sides);
//  (d) the detail of one customer with the analytic panel open (its orders, duplicates, cheques and
//      card instalments), loaded on a move to it: meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QString>
#include <memory>

#include "norvane/receivables/UContasReceberCliente.h"
#include "norvane/receivables/U_ContasReceberPorCliente.h"
#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;

constexpr int kClientes = 10000;
constexpr int kPorCliente = 10;  // of each kind: 100,000 rows each
const QDate kInicio(2020, 1, 1);
const QDate kHoje(2024, 6, 1);

// Every question answered yes.
struct SempreSim : plat::DialogService {
  // A box with only an Ok button gets Ok and any other gets Yes, so no modal question can halt a
  // run. The input method likewise hands back the text it was given, as if accepted unchanged.
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons b) override {
    return b == plat::DialogButtons::Ok ? plat::DialogResult::Ok : plat::DialogResult::Yes;
  }
  std::optional<QString> input(const QString&, const QString&, const QString& i, bool) override { return i; }
};

// Fills the whole shop in one transaction. Each customer has one bill and one card payment, both
// keyed by the customer's own number, so duplicates and instalments can use :C directly as their
// parent key.
struct Loja {
  plat::test::TestDatabase db;

  Loja() {
    plat::TransactionScope t(*db);
    db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BRADESCO')");
    plat::Statement cli = db->prepare("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA) VALUES (:C, :N, :F)");
    plat::Statement fat = db->prepare("INSERT INTO FATURA (CDFATURA, CDCLIENTE, SAI) VALUES (:C, :C, 'S')");
    plat::Statement pag = db->prepare(
        "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (:C, :C, 'C')");
    plat::Statement nota = db->prepare(
        "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
        " VALUES (:K, :C, :K, :D, :D, :V, :F, :P)");
    plat::Statement dup = db->prepare(
        "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA, PAGO,"
        " JUROS, DESPCARTORIO, OUTRASDESPAS) VALUES (:K, :C, :N, :V, :D, :F, :P, 0, 0, 0)");
    plat::Statement ch = db->prepare(
        "INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, CDBANCO, NUMERO, VALOR, DATAVENCIMENTO, COMPENSADO, CDSITUACAO)"
        " VALUES (:K, :C, 1, :N, :V, :D, :P, 1)");
    plat::Statement par = db->prepare(
        "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO)"
        " VALUES (:K, :C, :N, :V, :D, :P)");
    for (int c = 1; c <= kClientes; ++c) {
      cli.set({{"C", c}, {"N", QStringLiteral("CLIENTE %1").arg(c, 5, 10, QLatin1Char('0'))},
               {"F", QStringLiteral("FANTASIA %1").arg(c)}})
          .execute();
      fat.set({{"C", c}}).execute();
      pag.set({{"C", c}}).execute();
      for (int i = 0; i < kPorCliente; ++i) {
        // Keys never collide between customers: customer 1 takes 10 to 19, customer 2 takes 20 to
        // 29, and so on up to 100009. For k = 10 the date is 2020-01-11 and the value 20.
        const int k = c * kPorCliente + i;
        const QDate d = kInicio.addDays(k % 1600);
        const Decimal v(10 + k % 90);
        // True for i = 0, 3, 6 and 9, so each customer has 4 settled and 6 open rows of each kind.
        // A settled order or duplicate has nothing left in FALTA, an open one its full value.
        const bool pago = i % 3 == 0;
        nota.set({{"K", k}, {"C", c}, {"D", d}, {"V", v}, {"F", pago ? Decimal() : v}, {"P", pago ? "S" : "N"}}).execute();
        // Open duplicates come in two forms: PAGO is 'N' for i = 1, 4, 7 and an empty Value for i
        // = 2, 5, 8, so a condition testing only for 'N' would miss half of them.
        dup.set({{"K", k}, {"C", c}, {"N", QString::number(i + 1)}, {"V", v}, {"D", d}, {"F", pago ? Decimal() : v},
                 {"P", pago ? plat::Value("S") : (i % 3 == 1 ? plat::Value("N") : plat::Value())}})
            .execute();
        ch.set({{"K", k}, {"C", c}, {"N", QString::number(k)}, {"V", v}, {"D", d}, {"P", pago ? "S" : "N"}}).execute();
        par.set({{"K", k}, {"C", c}, {"N", i + 1}, {"V", v}, {"D", d}, {"P", pago ? "S" : "N"}}).execute();
      }
    }
    t.commit();
  }
  // The setting stays in the shared shop after a benchmark ends, so Tela and the detail benchmark
  // each set it for themselves before they create their form.
  void JurosAutomatico(bool Sim) {
    db->execute("UPDATE CONFIGURACAO SET CALCULOJUROSAUTOMATICO = :S, JUROSDUPLPEDIDO = 2", {{"S", Sim ? "S" : "N"}});
  }
};

// Built on the first call and kept until the program ends. The library may call a benchmark
// function several times while it settles the iteration count, and this avoids inserting the
// 400,000 detail rows each time. Callers fetch it before their loop, so the filling is not timed.
Loja& UmaLoja() {
  static Loja loja;
  return loja;
}

void Tela(benchmark::State& state, bool Juros, const QString& Nome = {}) {
  Loja& loja = UmaLoja();
  loja.JurosAutomatico(Juros);
  SempreSim sim;
  // Installed before the form exists, so that its questions are answered from the start; the
  // previous service is kept to be put back at the end.
  plat::DialogService* antes = plat::SetDialogService(&sim);
  auto f = std::make_unique<TFrmContasReceberCliente>(&loja.db.connection());
  for (auto _ : state) {
    // Set again in each round, so a round does not depend on what the last search left in the
    // field.
    f->EDIT_BUSCANOME->setText(Nome);
    f->PesquisaClientes();
    benchmark::DoNotOptimize(f->TB_Clientes.RecordCount());
  }
  state.counters["clientes"] = double(f->TB_Clientes.RecordCount());
  state.counters["limite_vezes_manual"] = 1.3;
  // The form goes first, while sim is still installed. The old service must then be restored
  // before returning, because sim lives on this stack frame.
  f.reset();
  plat::SetDialogService(antes);
}

void AMao(benchmark::State& state, bool Juros, const QString& Nome = {}) {
  Loja& loja = UmaLoja();
  plat::Connection& c = loja.db.connection();
  TCondicoesReceber cond;
  const std::vector<QString> grupos = SqlTotaisPorCliente(cond);
  const std::string lista =
      "SELECT C.CDCLIENTE, C.NOME, T.DESCRICAO AS TIPO, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP"
      " FROM CLIENTE C LEFT JOIN TIPOCLIENTE T ON T.CDTIPO = C.CDTIPO WHERE " +
      CondicaoClientesPorNome.toStdString() + " ORDER BY C.NOME";
  // The condition texts are appended directly to the ON clause, before WHERE, so they must bring
  // their own leading space and connective. A customer without a bill drops out, since the second
  // join finds no match for a null CDFATURA.
  const std::string juros =
      "SELECT F.CDCLIENTE, D.FALTA, D.DTVENCIMENTO, D.DTCALCJUROS, D.DESPCARTORIO, D.OUTRASDESPAS"
      " FROM CLIENTE C LEFT JOIN FATURA F ON F.CDCLIENTE = C.CDCLIENTE JOIN DUPLICATADAFATURA D ON D.CDFATURA = F.CDFATURA" +
      (CondicaoDuplicatasAPrazo + cond.Duplicatas() + " WHERE " + CondicaoClientesPorNome).toStdString();
  // Every statement takes its name filter from the same PNOME, prepared by ParametroNomeCliente.
  const plat::Params p{{"PNOME", ParametroNomeCliente(Nome)}};
  std::size_t linhas = 0;
  for (auto _ : state) {
    // One read-only snapshot gives the totals, the interest rows and the list the same state of
    // the data.
    plat::TransactionScope t(c, plat::Isolation::ReadOnlySnapshot);
    // Restarted in each round, so the counter reports the rows of one round and not their sum.
    linhas = 0;
    for (const QString& g : grupos) linhas += c.query(g.toStdString(), p).size();
    if (Juros) linhas += c.query(juros, p).size();
    linhas += c.query(lista, p).size();
    t.commit();
    benchmark::DoNotOptimize(linhas);
  }
  state.counters["linhas"] = double(linhas);
}

void BM_PesquisaDeTodosOsClientes(benchmark::State& state) { Tela(state, false); }
BENCHMARK(BM_PesquisaDeTodosOsClientes)->Unit(benchmark::kMillisecond);
void BM_PesquisaDeTodosOsClientesAMao(benchmark::State& state) { AMao(state, false); }
BENCHMARK(BM_PesquisaDeTodosOsClientesAMao)->Unit(benchmark::kMillisecond);
void BM_PesquisaComJurosAutomatico(benchmark::State& state) { Tela(state, true); }
BENCHMARK(BM_PesquisaComJurosAutomatico)->Unit(benchmark::kMillisecond);
void BM_PesquisaComJurosAutomaticoAMao(benchmark::State& state) { AMao(state, true); }
BENCHMARK(BM_PesquisaComJurosAutomaticoAMao)->Unit(benchmark::kMillisecond);

// Names carry five padded digits, so this text begins those of customers 1230 to 1239: 10 out of
// 10,000.
void BM_PesquisaPorUmNome(benchmark::State& state) { Tela(state, false, QStringLiteral("CLIENTE 0123")); }
BENCHMARK(BM_PesquisaPorUmNome)->Unit(benchmark::kMillisecond);
void BM_PesquisaPorUmNomeAMao(benchmark::State& state) { AMao(state, false, QStringLiteral("CLIENTE 0123")); }
BENCHMARK(BM_PesquisaPorUmNomeAMao)->Unit(benchmark::kMillisecond);

void BM_DetalheDeUmCliente(benchmark::State& state) {
  Loja& loja = UmaLoja();
  loja.JurosAutomatico(true);
  SempreSim sim;
  plat::DialogService* antes = plat::SetDialogService(&sim);
  auto f = std::make_unique<TFrmContasReceberCliente>(&loja.db.connection());
  // Begins the names of customers 1 to 9999; number 10000 is written "CLIENTE 10000" and stays
  // out. This is why the moves below are taken modulo 9999.
  f->EDIT_BUSCANOME->setText(QStringLiteral("CLIENTE 0"));
  f->PesquisaClientes();
  f->Lb_analiticoClick();
  int n = 0;
  for (auto _ : state) {
    // A move to another customer reloads the four lists.
    f->TB_Clientes.Locate(QStringLiteral("CDCLIENTE"), 1 + (n++ * 37) % 9999);
    benchmark::DoNotOptimize(f->Tb_Duplicata.RecordCount());
  }
  state.counters["linhas"] = double(f->Tb_Notas.RecordCount() + f->Tb_Duplicata.RecordCount() +
                                    f->Tb_Cheques.RecordCount() + f->Tb_Cartao.RecordCount());
  state.counters["limite_ms"] = 50;
  f.reset();
  plat::SetDialogService(antes);
}
BENCHMARK(BM_DetalheDeUmCliente)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which loads the platform plugin when constructed. The shared shop
  // is a static and outlives the application object, whereas the forms are destroyed inside their
  // benchmarks, while it still exists.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
