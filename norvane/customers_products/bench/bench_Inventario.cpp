// What the stock count and the price maintenance cost on a real database:
//  (a) making a count over a catalogue of 100,000 products (key, count row and lines in one
//      transaction), in milliseconds;
//  (b) the correction of 10,000 counted lines through CorrigeInventario, against the same statements
//      written by hand in one transaction; meant to stay within 1.3 times the plain statements;
//  (c) "Atualizar" of the price maintenance over 100,000 listed products (every sale price set from
//      its cost and all of them stored in one apply), in milliseconds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "norvane/customers_products/UAlteraTabelaPreco.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/customers_products/U_Inventario.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;

// Every question answered Yes, every message accepted.
class TSempreSim final : public plat::DialogService {
 public:
  // The kind and the buttons are not looked at, so a question and a plain notice both come back as
  // Yes.
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    return plat::DialogResult::Yes;
  }
  // An engaged optional holding an empty text means the prompt was accepted with nothing typed;
  // std::nullopt would be the other answer, a prompt without a value.
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return QString(); }
};

// N products with stock 10, cost 4,5 and an initial-stock date.
void Catalogo(plat::Connection& c, int N) {
  // The loop runs inside the server as one block, so filling 100,000 rows takes a single call.
  // Codes run from 1 to N without gaps, and TBalancoContado::Prepara relies on that to split the
  // products by even and odd code.
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(N) + ") DO BEGIN "
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, HABILITADO, ESTOQUEPREVISTO, ESTMEDIO, "
      "PRECOCUSTO, PRECOVENDA, ESTOQUEINICIAL, DTESTOQUEINICIAL) VALUES (:I, 'PRODUTO ' || :I, 'N' || :I, 'UN', 'S', "
      "10, 1, 4.5, 9, 10, '2026-03-01'); I = I + 1; END END");
}

void BM_CriacaoDoBalanco100mil(benchmark::State& state) {
  plat::test::TestDatabase db;
  Catalogo(*db, 100000);
  // Only the making of the count is timed; the database and its catalogue are built before the
  // loop. Nothing is cleared between iterations, so a later one works beside whatever the earlier
  // ones stored.
  for (auto _ : state) CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
}
BENCHMARK(BM_CriacaoDoBalanco100mil)->Unit(benchmark::kMillisecond)->Iterations(3);

// Shared by the routine and the handwritten version through TBalancoContado, so both correct the
// same number of lines.
constexpr int kLinhasCorrecao = 10000;

// A count of 10,000 lines: the even products counted equal to their stock, the odd ones counted
// twice with 9 (a stock change).
struct TBalancoContado {
  plat::test::TestDatabase db;
  int inventario = 0;
  std::vector<int> itens;
  // The clock is set for the whole process, not for this object, so each benchmark that builds a
  // TBalancoContado calls Clock::reset after its loop. The fixed day, 20 March 2026, is also the
  // date of the count and lies after the initial-stock date of 1 March.
  TBalancoContado() {
    plat::Clock::set(QDate(2026, 3, 20), QTime(9, 0));
    Catalogo(*db, kLinhasCorrecao);
    inventario = CriaInventario(*db, QDate(2026, 3, 20), TipoInventarioContagemFisica);
    // These line keys are what CorrigeInventario receives. The handwritten version does not use
    // them: it selects its lines by the count's key.
    for (const auto& r : db->query("SELECT CDITEMINVENTARIO FROM ITENSINVENTARIO WHERE CDINVENTARIO = :I",
                                   {{"I", inventario}}))
      itens.push_back(int(r[0].asInt()));
  }
  // Back to counted and not corrected.
  void Prepara() {
    // A correction changes the stock, the initial stock and its date, so all three go back to
    // their starting values before each iteration. Otherwise the second pass would find stock and
    // count already equal for every product.
    db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 10, ESTOQUEINICIAL = 10, DTESTOQUEINICIAL = '2026-03-01'");
    // Product 4 gets a first count of 10 and no second one; product 5 gets 9 and 9 against a stock
    // of 10. CORRIGIDO must return to NULL, because the handwritten version skips lines marked 'S'
    // and would have nothing to do from the second iteration on.
    db->execute(
        "UPDATE ITENSINVENTARIO SET ESTOQUEPREVISTO = 10, CORRIGIDO = NULL, CONTAGEMCERTA = NULL, ESTOQUE = NULL, "
        "PRIMEIRACONTAGEM = IIF(MOD(CDPRODUTO, 2) = 0, 10, 9), SEGUNDACONTAGEM = IIF(MOD(CDPRODUTO, 2) = 0, NULL, 9)");
    // History rows are spread over ten numbered tables. Emptying them keeps each iteration from
    // inserting into tables that have grown.
    for (int n = 1; n <= 10; ++n) db->executeRaw("DELETE FROM HISTORICOPRODUTO" + std::to_string(n));
  }
};

void BM_CorrecaoPelaRotina(benchmark::State& state) {
  TBalancoContado b;
  for (auto _ : state) {
    // The reset rewrites every product and line, so it stays outside the measured time.
    state.PauseTiming();
    b.Prepara();
    state.ResumeTiming();
    benchmark::DoNotOptimize(CorrigeInventario(*b.db, b.inventario, b.itens));
  }
  plat::Clock::reset();
}
BENCHMARK(BM_CorrecaoPelaRotina)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same statements, by hand, in one transaction.
void BM_CorrecaoAMao(benchmark::State& state) {
  TBalancoContado b;
  plat::Connection& c = *b.db;
  for (auto _ : state) {
    state.PauseTiming();
    b.Prepara();
    state.ResumeTiming();
    // Opened after the timer resumes and committed before the iteration ends, so the cost of the
    // transaction itself is part of the figure.
    plat::TransactionScope t(c);
    // The row of the count stays locked until the transaction ends, so two corrections of the same
    // count cannot run side by side.
    c.scalar("SELECT CDINVENTARIO FROM INVENTARIO WHERE CDINVENTARIO = :P WITH LOCK", {{"P", b.inventario}});
    // The IS NULL test is needed: comparing NULL with 'S' gives unknown, and lines never corrected
    // would drop out of the list.
    plat::Statement linhas = c.prepare(
        "SELECT CDITEMINVENTARIO, CDPRODUTO, ESTOQUEPREVISTO, PRIMEIRACONTAGEM, SEGUNDACONTAGEM, CONTAGEMCERTA, "
        "ESTOQUEMEDIO, PRECOCUSTO, NUMORIGINAL, DESCRICAO, LOCALIZACAO FROM ITENSINVENTARIO "
        "WHERE CDINVENTARIO = :P AND (CORRIGIDO IS NULL OR CORRIGIDO <> 'S') ORDER BY CDPRODUTO, CDITEMINVENTARIO");
    struct L {
      int item, produto;
      Decimal previsto, primeira, certa, medio, custo;
      bool temSegunda;
      QString num, desc, loc;
    };
    std::vector<L> ls;
    linhas.set("P", b.inventario);
    // All the lines are read into memory and the cursor is closed before the first update, since
    // the loop below changes the same table. The second count is kept only as a flag saying
    // whether it exists.
    plat::ResultSet rs = linhas.open();
    while (rs.next())
      ls.push_back({int(rs[0].asInt()), int(rs[1].asInt()), rs[2].asDecimal(), rs[3].asDecimal(), Decimal(),
                    rs[6].asDecimal(), rs[7].asDecimal(), !rs[4].isNull(), rs[8].asString(), rs[9].asString(),
                    rs[10].asString()});
    rs.close();
    // This statement and the ones after it are prepared once and then run for each line with new
    // parameters, so the SQL is not prepared 10,000 times.
    plat::Statement bloqueio = c.prepare("SELECT ESTOQUEPREVISTO, DTESTOQUEINICIAL FROM PRODUTO WHERE CDPRODUTO = :P WITH LOCK");
    // Sums what was ordered since the initial-stock date on orders with neither invoice flag set
    // to 'S'. COALESCE makes an empty flag count as not invoiced.
    plat::Statement pedidos = c.prepare(
        "SELECT SUM(IT.QUANTIDADE) FROM ITENSPEDIDOVENDA IT JOIN PEDIDOVENDA PV ON PV.CDPEDIDOVENDA = IT.CDPEDIDOVENDA "
        "WHERE IT.CDPRODUTO = :P AND PV.DATA >= :D AND COALESCE(PV.JAIMPRESSONOTA, 'N') <> 'S' "
        "AND COALESCE(PV.JAIMPRESSONOTAGRANDE, 'N') <> 'S'");
    plat::Statement ordens = c.prepare(
        "SELECT SUM(IT.QUANTIDADE) FROM ITENSORDEMSERVICO IT JOIN ORDEMSERVICO OS ON OS.CDORDEMSERVICO = IT.CDORDEMSERVICO "
        "WHERE IT.CDPRODUTO = :P AND OS.DATA >= :D AND COALESCE(OS.JAIMPRESSONOTA, 'N') <> 'S' "
        "AND COALESCE(OS.JAIMPRESSONOTAGRANDE, 'N') <> 'S'");
    plat::Statement carimbo = c.prepare(
        "UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = 'INVENTARIO', CD_TABELA_ORIGINADA = :T, "
        "CD_ITEM_TABELA_ORIGINADA = :I, PRECOVENDEU = NULL, DESCONTODEU = NULL, NUMDOCUMENTO = NULL, "
        "CDCLIENTE_HIST = NULL, CDFORNECEDOR_HIST = NULL, PRECOCOMPROU = :C, PRECOCOMPROU_CRIPT = NULL WHERE CDPRODUTO = :P");
    // The stock moves by a difference instead of being overwritten. COALESCE is needed because
    // NULL plus a quantity would stay NULL.
    plat::Statement move = c.prepare(
        "UPDATE PRODUTO SET ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) + :Q WHERE CDPRODUTO = :P");
    plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
    plat::Statement produto = c.prepare(
        "UPDATE PRODUTO SET DESCRICAO = :D, NUMORIGINAL = :N, LOCALIZACAO = :L, ESTOQUEINICIAL = :Q, "
        "DTESTOQUEINICIAL = :A, ESTMEDIO = :M, PRECOCUSTO = :C WHERE CDPRODUTO = :P");
    plat::Statement linha = c.prepare(
        "UPDATE ITENSINVENTARIO SET CONTAGEMCERTA = :Q, CORRIGIDO = 'S', DATACORRECAO = :H, ESTOQUE = :E "
        "WHERE CDITEMINVENTARIO = :I");
    // One slot per history table, prepared at the first product that falls in it and reused
    // afterwards.
    std::vector<plat::Statement> historico(10);
    const QDate hoje = plat::Clock::Date();
    for (const L& l : ls) {
      // The 9 repeats the second count that Prepara writes, so the two must change together. Lines
      // without a second count take the first one, 10.
      const Decimal certa = l.temSegunda ? Decimal(9) : l.primeira;
      // The product is locked while its stock is read, so the difference worked out from it still
      // holds when the update runs.
      bloqueio.set("P", l.produto);
      plat::ResultSet p = bloqueio.open();
      p.next();
      const Decimal atual = p[0].asDecimal();
      const QDate inicial = p[1].asDate();
      p.close();
      // Only a count equal to the stock gets its history row inserted here: the even products,
      // 5,000 of the 10,000 lines.
      if (atual == certa) {
        const int n = NumeroTabelaHistorico(l.produto);
        // The table number must lie between 1 and 10, as it picks a slot directly and also
        // completes the table and generator names.
        plat::Statement& h = historico[std::size_t(n - 1)];
        if (!h.isValid())
          h = c.prepare("INSERT INTO HISTORICOPRODUTO" + std::to_string(n) +
                        " (CDHISTORICOPRODUTO, CDPRODUTO, ESTOQUEPREVISTOFICOU, DATA, HORA, TIPO) VALUES (GEN_ID("
                        "GEN_HISTORICOPRODUTO" + std::to_string(n) + "_ID, 1), :P, :E, :D, :H, 'INVENTARIO')");
        h.set("P", l.produto).set("E", l.previsto).set("D", hoje).set("H", plat::Clock::Time()).execute();
      }
      Decimal vendido;
      // Product orders and service orders take the same two parameters, so one loop adds both
      // sums. The set-up of this benchmark inserts no orders, so the queries are paid for but find
      // nothing.
      for (plat::Statement* s : {&pedidos, &ordens}) {
        s->set("P", l.produto).set("D", inicial);
        plat::ResultSet v = s->open();
        if (v.next()) vendido += v[0].asDecimal();
        v.close();
      }
      // The stamp goes in before the stock moves and is cleared right after it, so the origin of
      // the movement is on the product row at the moment the stock changes.
      carimbo.set("T", b.inventario).set("I", l.item).set("C", l.custo).set("P", l.produto).execute();
      // An odd product moves by 9 - 10 = -1. An even one moves by 0, and the update still runs.
      move.set("Q", certa - atual).set("P", l.produto).execute();
      limpa.set("PCDPRODUTO", l.produto).execute();
      // The counted quantity becomes the new initial stock, dated the day after the correction: 21
      // March for a clock at 20 March. Sums that start at that date therefore leave out the orders
      // of the correction day. An empty location is stored as NULL.
      produto.set("D", l.desc).set("N", l.num).set("L", l.loc.isEmpty() ? plat::Value() : plat::Value(l.loc))
          .set("Q", certa).set("A", hoje.addDays(1)).set("M", l.medio).set("C", l.custo).set("P", l.produto).execute();
      linha.set("Q", certa).set("H", hoje).set("E", l.previsto + vendido).set("I", l.item).execute();
    }
    t.commit();
  }
  plat::Clock::reset();
}
BENCHMARK(BM_CorrecaoAMao)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AtualizarPrecos100mil(benchmark::State& state) {
  plat::test::TestDatabase db;
  Catalogo(*db, 100000);
  TSempreSim sim;
  // The service is held by pointer and is taken out again after the loop, before sim is destroyed.
  plat::SetDialogService(&sim);
  TFrmAlteraTabelaPreco f(&db.connection());
  // The list is loaded once, outside the timing; each iteration then works on the rows already
  // listed.
  f.LocalizarClick();
  int p = 30;
  for (auto _ : state) {
    // The percentage goes 31, 32, 33, so no iteration asks for the same figure as the one before
    // it.
    f.Edit_Porcentagem->setText(QString::number(++p));
    f.AtualizarClick();
  }
  plat::SetDialogService(nullptr);
}
BENCHMARK(BM_AtualizarPrecos100mil)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so the variable has to be set
  // first. Offscreen lets the windows exist on a machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
