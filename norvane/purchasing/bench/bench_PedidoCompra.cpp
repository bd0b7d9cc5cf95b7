// What the purchase-order writers cost over the plain statements they stand for:
//  (a) saving an order of 50 typed lines from the order form (the lookups of the typed products,
//      header and lines in one transaction), against the same SELECTs and INSERTs by hand in one
//      transaction;
//  (b) generating a supplier's order from a quotation of 200 rows, against the SELECT of the rows
//      and the same INSERTs and UPDATE by hand in one transaction;
//  (c) proposing a list below minimum stock over 50,000 products, against its SELECT plus the
//      same INSERTs by hand in one transaction.
// Each is meant to stay within 1.3 times its plain counterpart.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UCadPedidoCompra.h"
#include "norvane/purchasing/UGeraPedidoCompra.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "norvane/purchasing/bench/SemCaixasDeBench.h"
#include "platform/ui/Dialogs.h"

namespace {

// The plain side of (a) writes the order's value as a fixed 1500, which is 50 lines of 3 units at
// 10; changing this count means changing that figure too.
constexpr int kLinhasPedido = 50;
// Tied to the fixed 4400 in the plain side of (b), which is 200 rows of 22. It must also stay
// within kProdutos, as quotation row i names product i.
constexpr int kLinhasCotacao = 200;
constexpr int kProdutos = 50000;

plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

// Built once and shared by all the benchmarks here, which is why the clean-up functions remove
// only what a round adds and leave quotation 1 in place.
plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase;
    plat::Connection& c = **d;
    plat::TransactionScope t(c);
    c.execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'ACME PECAS')");
    // With a minimum of 5 and an ideal of 12, a product forecast at 2 is below minimum and needs
    // 10 units, while one forecast at 8 is left out. That makes 5,000 products for the list in
    // (c).
    plat::Statement produto = c.prepare(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTOQUEPREVISTO, ESTMIN, ESTIDEAL) "
        "VALUES (:C, :D, :N, :P, 5, 12)");
    // One product in ten is below its minimum stock.
    for (int i = 1; i <= kProdutos; ++i)
      produto.set({{"C", i}, {"D", QStringLiteral("PRODUTO %1").arg(i)}, {"N", QStringLiteral("N-%1").arg(i)}, {"P", i % 10 == 0 ? 2 : 8}})
          .execute();
    c.execute("INSERT INTO COTACAO (CDCOTACAO, NOME, DT_INICIO, FINALIZADO) VALUES (1, 'COTACAO', CURRENT_DATE, 'S')");
    // The figures fit together: 10 plus 10 % IPI gives the final 11, and 2 units make the line
    // total of 22 that the plain side stores.
    plat::Statement linha = c.prepare(
        "INSERT INTO COTACAOPRODUTO (CDCOTACAOPRODUTO, CDCOTACAO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANT, CDFORN1, VAL1, "
        "IPI1, VALORFINAL1, PRAZO1, FRETE1, ESCOLHE1) VALUES (:K, 1, :P, :D, 'X', 2, :F, 10, 10, 11, '30 DIAS', 'CIF', 'S')");
    // Only the first row carries the supplier; the others hold NULL there. Every row is marked 'S'
    // in ESCOLHE1, the column the plain SELECT filters on, so it returns all 200.
    for (int i = 1; i <= kLinhasCotacao; ++i)
      linha.set({{"K", i}, {"P", i}, {"D", QStringLiteral("PRODUTO %1").arg(i)}, {"F", i == 1 ? plat::Value(1) : plat::Value()}})
          .execute();
    t.commit();
    return d;
  }();
  return *db;
}

// Clearing CDPEDIDO1 matters as much as deleting the orders: the plain side links the quotation
// only while that column is NULL, so from the second round the update would match nothing.
void LimpaPedidos(plat::Connection& c) {
  c.execute("DELETE FROM PEDIDOCOMPRA");
  c.execute("UPDATE COTACAO SET CDPEDIDO1 = NULL");
}

// ---- (a)

void BM_GravaPedidoPeloFormulario(benchmark::State& state) {
  SemCaixasDeBench caixas;
  // Dialogs go to the local object while the form lives. It is declared before the form, and the
  // earlier service is put back at the end because the local one dies with this function.
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  plat::Connection& c = *Banco();
  // One window, as the buyer keeps it open: each round types a new order of 50 lines into it.
  auto f = std::make_unique<TFrmCadPedidoCompra>(&c);
  for (auto _ : state) {
    state.PauseTiming();
    LimpaPedidos(c);
    f->AdicionarClick();
    f->Tb_PedidoCompra.FieldByName(QStringLiteral("CDFORNECEDOR")).SetAsInteger(1);
    f->Tb_PedidoCompra.FieldByName(QStringLiteral("DTPEDIDO")).SetAsDate(plat::Clock::Date());
    f->Bt_InserirProdutosClick();
    plat::ClientDataSet& l = f->Tb_ItensPedidoCompra;
    for (int i = 1; i <= kLinhasPedido; ++i) {
      // A row already open for editing is filled as it is; a new one is appended only when none is
      // open.
      if (!EstaEditando(l)) l.Append();
      l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("ITEM %1").arg(i));
      // Neither these numbers nor the descriptions exist in the register, which holds "N-" and
      // "PRODUTO" texts, so each product look-up finds nothing. The plain side searches for the
      // same texts and pays for the same misses.
      l.FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(QStringLiteral("Z-%1").arg(i));
      l.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("3"));
      l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(D("10"));
      f->CalculaLinha(QStringLiteral("VALORUNITARIO"));
    }
    // Typing stays outside the timing; only the save is measured.
    state.ResumeTiming();
    f->GravarClick();
  }
  // The form is destroyed while the replacement dialog service is still in place, so anything it
  // asks on closing does not reach the restored one.
  f.reset();
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_GravaPedidoPeloFormulario)->Unit(benchmark::kMillisecond);

void BM_GravaPedidoPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    LimpaPedidos(c);
    // The form draws the order number and the line keys as the order is typed: so are they here.
    const int numero = ProximoNumeroPedidoCompra(c);
    std::vector<int> chaves;
    for (int i = 1; i <= kLinhasPedido; ++i) chaves.push_back(ProximaChaveItemPedidoCompra(c));
    state.ResumeTiming();
    plat::TransactionScope t(c);
    // The save looks each typed product up in the register before it stores the lines.
    plat::Statement vinculo = c.prepare(
        "SELECT FIRST 1 CDPRODUTO FROM PRODUTO WHERE DESCRICAO = :PDESCRICAO AND NUMORIGINAL = :PNUMORIGINAL "
        "ORDER BY CDPRODUTO");
    for (int i = 1; i <= kLinhasPedido; ++i)
      benchmark::DoNotOptimize(
          vinculo.set({{"PDESCRICAO", QStringLiteral("ITEM %1").arg(i)}, {"PNUMORIGINAL", QStringLiteral("Z-%1").arg(i)}})
              .fetchAll());
    c.execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR, QUANTITENS) VALUES (:C, :D, 1, :V, :Q)",
              {{"C", numero}, {"D", plat::Clock::Date()}, {"V", D("1500")}, {"Q", kLinhasPedido}});
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSPEDIDOCOMPRA (CDITENSPEDIDOCOMPRA, CDPEDIDO, DESCRICAO, NUMORIGINAL, QUANT, VALORUNITARIO, "
        "VALORTOTAL, ESCOLHE) VALUES (:K, :C, :D, :N, 3, 10, 30, 'N')");
    for (int i = 1; i <= kLinhasPedido; ++i)
      linha.set({{"K", chaves[std::size_t(i - 1)]}, {"C", numero}, {"D", QStringLiteral("ITEM %1").arg(i)},
                 {"N", QStringLiteral("Z-%1").arg(i)}})
          .execute();
    t.commit();
  }
}
BENCHMARK(BM_GravaPedidoPorInstrucao)->Unit(benchmark::kMillisecond);

// ---- (b)

void BM_PedidoDaCotacao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    LimpaPedidos(c);
    state.ResumeTiming();
    benchmark::DoNotOptimize(GeraPedidoDaCotacao(c, 1, 1).CdPedido);
  }
}
BENCHMARK(BM_PedidoDaCotacao)->Unit(benchmark::kMillisecond);

void BM_PedidoDaCotacaoPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    LimpaPedidos(c);
    state.ResumeTiming();
    plat::TransactionScope t(c);
    // The LEFT JOIN keeps a row whose product is not registered, with CADASTRADO NULL, and that
    // value is what the order line stores. The rows are held in memory because the header needs
    // their count before any line is inserted.
    const auto linhas = c.query(
        "SELECT C.CDPRODUTO, C.DESCRICAO, C.NUMORIGINAL, C.QUANT, C.VAL1, C.IPI1, C.VALORFINAL1, P.CDPRODUTO AS CADASTRADO "
        "FROM COTACAOPRODUTO C LEFT JOIN PRODUTO P ON P.CDPRODUTO = C.CDPRODUTO WHERE C.CDCOTACAO = 1 AND C.ESCOLHE1 = 'S' "
        "ORDER BY C.CDCOTACAOPRODUTO");
    // Unlike in (a), the number is drawn inside the timing, since here the whole generation is
    // measured.
    const int numero = ProximoNumeroPedidoCompra(c);
    c.execute("UPDATE COTACAO SET CDPEDIDO1 = :P WHERE CDCOTACAO = 1 AND CDPEDIDO1 IS NULL", {{"P", numero}});
    c.execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR, QUANTITENS, CDCOTACAO) VALUES "
              "(:C, :D, 1, 4400, :Q, 1)",
              {{"C", numero}, {"D", plat::Clock::Date()}, {"Q", int(linhas.size())}});
    // Run once for each row, so a round makes 200 calls and reads each line key from the CODIGO
    // output.
    plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENS_PEDIDOCOMP");
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSPEDIDOCOMPRA (CDITENSPEDIDOCOMPRA, CDPEDIDO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANT, "
        "VALORUNITARIO, IPI, VALORTOTAL, ESCOLHE) VALUES (:K, :C, :P, :D, :N, :Q, :U, :I, 22, 'S')");
    for (const plat::Record& r : linhas)
      linha.set({{"K", chave.execute().outputs["CODIGO"]}, {"C", numero}, {"P", r["CADASTRADO"]}, {"D", r["DESCRICAO"]},
                 {"N", r["NUMORIGINAL"]}, {"Q", r["QUANT"]}, {"U", r["VAL1"]}, {"I", r["IPI1"]}})
          .execute();
    t.commit();
  }
}
BENCHMARK(BM_PedidoDaCotacaoPorInstrucao)->Unit(benchmark::kMillisecond);

// ---- (c)

void LimpaListas(plat::Connection& c) { c.execute("DELETE FROM COTACAO WHERE CDCOTACAO <> 1"); }

void BM_PropoeLista(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    // Removes the lists of earlier rounds but spares quotation 1, which the benchmarks of (b)
    // need.
    LimpaListas(c);
    state.ResumeTiming();
    // Selecting and saving are both timed, matching the SELECT and the INSERTs on the plain side.
    const auto produtos = SelecionaProdutosAPedir(c, TCriterioLista::AbaixoDoMinimo, plat::Decimal(1));
    benchmark::DoNotOptimize(GravaListaProposta(c, produtos, QStringLiteral("LISTA")).CdCotacao);
  }
}
BENCHMARK(BM_PropoeLista)->Unit(benchmark::kMillisecond);

void BM_PropoeListaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    LimpaListas(c);
    state.ResumeTiming();
    // Takes the SQL from the purchasing code instead of repeating it, so a change to that query
    // reaches this side as well.
    const auto linhas = c.query(ConsultaProdutosAPedir(TCriterioLista::AbaixoDoMinimo).toStdString());
    plat::TransactionScope t(c);
    const plat::Value lista = c.execute("EXECUTE PROCEDURE INCREMENTA_COTACAO").outputs["CODIGO"];
    c.execute("INSERT INTO COTACAO (CDCOTACAO, NOME, DT_INICIO, FINALIZADO) VALUES (:C, 'LISTA', CURRENT_DATE, 'N')",
              {{"C", lista}});
    plat::Statement ins = c.prepare(
        "INSERT INTO PRODUTOAPEDIR (CDCOTACAO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANT) VALUES (:C, :P, :D, :N, :Q)");
    // The quantity brings the forecast stock up to the ideal: for the seeded products, 12 less 2
    // gives 10.
    for (const plat::Record& r : linhas)
      ins.set({{"C", lista}, {"P", r["CDPRODUTO"]}, {"D", r["DESCRICAO"]}, {"N", r["NUMORIGINAL"]},
               {"Q", r["ESTIDEAL"].asDecimal() - r["ESTOQUEPREVISTO"].asDecimal()}})
          .execute();
    // Has no WHERE, so the list's name goes to every row of CONFIGURACAO, in the same transaction
    // as the list itself.
    c.execute("UPDATE CONFIGURACAO SET NOME_LISTACOMPRA = 'LISTA'");
    t.commit();
  }
}
BENCHMARK(BM_PropoeListaPorInstrucao)->Unit(benchmark::kMillisecond);

}  // namespace

// The order form in (a) is a window, so the run starts through the window-aware runner and not
// through BENCHMARK_MAIN.
int main(int argc, char** argv) { return ExecutaBenchmarksComJanelas(argc, argv); }
