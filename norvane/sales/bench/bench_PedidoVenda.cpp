// What the sales order costs where the salesman waits for it:
//  (a) one line typed and accepted: the line appended with its key, the pick applied, the stock
//      checked and moved in its unit on the locked product row, the line written and the header's
//      totals applied; on a database of 100,000 products and 10,000 customers. Meant to stay under
//      10 ms.
//  (b) the customer picker's search by a name prefix over 100,000 customers, to the rows of its
//      first screen; meant to stay under 50 ms. Two prefixes: a full first name and surname (about
//      a hundred customers) and a first name alone (about two thousand).
#include <benchmark/benchmark.h>

#include "BenchVendas.h"

#include <QApplication>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPedidoVenda.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"

namespace {

constexpr int kProdutos = 100000;

using SemCaixas = TSemCaixasDeBench;
std::string Numeros(int Digitos) { return NumerosDeBench(Digitos); }

// Customers named by 50 first names and 20 surnames and a number; products with stock to spare.
void Povoa(plat::Connection& c, int DigitosClientes) {
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
            "SELECT I, 'PRODUTO ' || I, 'N' || I, 10, 4, 1000000, 0 FROM " + Numeros(5) + " N");
  const std::string nomes =
      "'ANA  BRUNACARLAJOAO JOSE MARIAPAULOPEDROLUCASRAFAEDIEGOFELIPIGOR HUGO IVAN JULIALARA LEO  LUANAMAIRANADIAOTTO "
      "RITA SAULOTANIAVERA WALTEALICEBEATOCAIO DANI EDSONFABIOGABI HELENIRIS JADE KELLYLIVIAMARCONEIDEOLGA PIETRQUITERUTE "
      "SILVITIAGOURSULVITORWILMAYARA ZENO '";
  const std::string sobrenomes =
      "'SILVASOUZALIMA COSTAGOMESRIBEIALVESPEREISANTOMELO DIAS NUNESROCHAMOURACUNHAVIANAFARIABARROPINTOXAVIE'";
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO, DTULTIMOMOV) SELECT I, "
            "TRIM(SUBSTRING(" + nomes + " FROM MOD(I, 50) * 5 + 1 FOR 5)) || ' ' || TRIM(SUBSTRING(" + sobrenomes +
            " FROM MOD(I / 50, 20) * 5 + 1 FOR 5)) || ' ' || I, 'ATIVO', 100000, CURRENT_DATE FROM " +
            Numeros(DigitosClientes) + " N");
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (CURRENT_DATE, 'N')");
  c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR')");
}

// The product picker answers with the next product at once.
int proximoProduto = 1;
void EscolheProdutoNaHora(QWidget* w) {
  (void)w;
  CdProdutoEscolhido = proximoProduto;
  proximoProduto = proximoProduto % kProdutos + 1;
  PrecoVendaProdutoEscolhido = plat::Decimal(10);
  DescProdutoEscolhido = QStringLiteral("PRODUTO");
  NumOriginalProdutoEscolhido = QStringLiteral("N1");
  CdGradeEscolhida = 0;
}

void BM_LinhaDigitadaEAceita(benchmark::State& state) {
  plat::test::TestDatabase db;
  Povoa(*db, 4);
  SemCaixas caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), [] {
    auto* f = new plat::Form();
    f->setDefaultCloseAction(plat::CloseAction::Free);
    return f;
  });
  plat::ModalHandler modal = plat::SetModalHandler(EscolheProdutoNaHora);
  CdFuncLogado = 1;
  auto* pedido = new TFrmPedidoVenda(&*db);
  pedido->AbrePedidoVenda();
  int linhas = 0;
  for (auto _ : state) {
    pedido->bt_INSERIRClick();
    ++linhas;
    // A new order every 50 lines, as a counter sale would have.
    if (linhas % 50 == 0) {
      state.PauseTiming();
      pedido->GravarClick();
      pedido->NovoPedido();
      state.ResumeTiming();
    }
  }
  state.counters["caixas"] = caixas.mostradas;
  pedido->Editando = false;
  delete pedido;
  plat::SetModalHandler(modal);
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), [] { return new TFrmEscolheProduto(); });
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_LinhaDigitadaEAceita)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_BuscaClientePorNome(benchmark::State& state, const char* prefixo) {
  static std::unique_ptr<plat::test::TestDatabase> db;
  if (!db) {
    db = std::make_unique<plat::test::TestDatabase>();
    Povoa(**db, 5);
  }
  TFrmImportarCliente picker(&**db);
  for (auto _ : state) {
    picker.PesquisaCliente(QString::fromLatin1(prefixo));
    benchmark::DoNotOptimize(picker.TB_CLIENTE.RecordCount());
  }
  state.counters["linhas"] = picker.TB_CLIENTE.RecordCount();
}
BENCHMARK_CAPTURE(BM_BuscaClientePorNome, nome_e_sobrenome, "MARIA SOUZA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuscaClientePorNome, so_o_nome, "MARIA")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
