// What the product routines cost over the plain statements they run:
//  (a) one stock movement through MovimentaEstoqueProduto (stamp, move, clear in one transaction),
//      against the same three statements written by hand in one transaction;
//  (b) one save of the product master with 5 rows in each sub-record (grid rows, similar numbers,
//      price lines, technical sheet, kit, pairs), against the same statements in one transaction.
// Both are meant to stay within 1.3 times their plain counterpart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;

constexpr int kProduto = 10;
constexpr int kLinhas = 5;

void Produtos(plat::Connection& c) {
  // Creates products 10 to 15. Product 10 is the one moved and saved; 11 to 15 serve as its kit
  // parts and pair partners. The stock of 1,000,000 leaves room for a great many movements of one
  // unit before it reaches zero.
  for (int p = 10; p <= 10 + kLinhas; ++p)
    c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, ESTOQUEPREVISTO, ESTOQUE, HABILITADO) VALUES (:P, 'PRODUTO', "
              "1000000, 1000000, 'S')",
              {{"P", p}});
  // Materials 1 to 5, which the technical sheet rows refer to by the same numbers.
  for (int m = 1; m <= kLinhas; ++m)
    c.execute("INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, PRECOCUSTOREAL) VALUES (:M, 'MATERIAL', 1)", {{"M", m}});
}

// The values must match the parameters written out in BM_MovimentoAMao, or the two benchmarks
// would no longer store the same stamp. The fields not set here correspond to the columns that the
// handwritten update sets to NULL.
TContextoMovimentacao Pedido() {
  TContextoMovimentacao x;
  x.Tipo = QStringLiteral("PEDIDO");
  x.CdTabelaOriginada = 123;
  x.CdItemTabelaOriginada = 1;
  x.PrecoVendeu = Decimal(10);
  x.DescontoDeu = Decimal(0);
  x.NumDocumento = QStringLiteral("123");
  x.CdClienteHist = 7;
  return x;
}

void BM_MovimentoPelaRotina(benchmark::State& state) {
  plat::test::TestDatabase db;
  Produtos(*db);
  const TContextoMovimentacao x = Pedido();
  // Each pass takes one unit from the available stock. Nothing is reset in between, because a
  // lower balance leaves the work the same, and the library is free to choose the number of
  // iterations.
  for (auto _ : state)
    MovimentaEstoqueProduto(*db, kProduto, x, TEstoqueMovimentado::Disponivel, Decimal(-1));
}
BENCHMARK(BM_MovimentoPelaRotina)->Unit(benchmark::kMicrosecond);

void BM_MovimentoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Produtos(*db);
  for (auto _ : state) {
    // A new transaction for each movement, so its start and commit are counted every time.
    plat::TransactionScope t(*db);
    db->execute("UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = :PTIPO, CD_TABELA_ORIGINADA = :PCDTABELA, "
                "CD_ITEM_TABELA_ORIGINADA = :PCDITEM, PRECOVENDEU = :PPRECOVENDEU, DESCONTODEU = :PDESCONTODEU, "
                "NUMDOCUMENTO = :PNUMDOCUMENTO, CDCLIENTE_HIST = :PCDCLIENTE, CDFORNECEDOR_HIST = NULL, "
                "PRECOCOMPROU = NULL, PRECOCOMPROU_CRIPT = NULL WHERE CDPRODUTO = :PCDPRODUTO",
                {{"PTIPO", "PEDIDO"}, {"PCDTABELA", 123}, {"PCDITEM", 1}, {"PPRECOVENDEU", Decimal(10)},
                 {"PDESCONTODEU", Decimal(0)}, {"PNUMDOCUMENTO", "123"}, {"PCDCLIENTE", 7}, {"PCDPRODUTO", kProduto}});
    db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) + :PQUANTIDADE WHERE CDPRODUTO = :PCDPRODUTO",
                {{"PQUANTIDADE", Decimal(-1)}, {"PCDPRODUTO", kProduto}});
    // The clearing step calls the program's own function inside the open transaction, after the
    // stock has moved; clearing earlier would wipe the stamp before the movement it describes.
    LimpaMovimentacaoProduto(*db, kProduto);
    t.commit();
  }
}
BENCHMARK(BM_MovimentoAMao)->Unit(benchmark::kMicrosecond);

// The sub-records of the product go again between two saves.
void ApagaSubRegistros(plat::Connection& c) {
  // Table names cannot be bound as parameters, so they are joined into the text from this fixed
  // list; the product code is still bound.
  for (const char* t : {"PRODUTOGRADE", "SIMILARIDADE", "PRECO_PRODUTO", "FICHATECNICA", "PRODUTO_KIT"})
    c.execute(std::string("DELETE FROM ") + t + " WHERE CDPRODUTO = :P", {{"P", kProduto}});
  // Emptied without a filter because pairs are stored in both directions: besides the rows of
  // product 10 there are rows of products 11 to 15 that point back to it, and a filter on
  // CDPRODUTO = 10 would leave those behind.
  c.execute("DELETE FROM CONJUGADO");
}

// No box may wait for a click here: the last text shown is kept for the report.
struct SemCaixas : plat::DialogService {
  QString ultima;
  // The text is kept because a save that does not go through can explain itself only in a box, and
  // the benchmark reports that text as its error.
  plat::DialogResult message(plat::DialogKind, const QString& text, const QString&, plat::DialogButtons) override {
    ultima = text;
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

void BM_GravacaoDoCadastro(benchmark::State& state) {
  SemCaixas caixas;
  // The former service is put back at the end. caixas is declared before the window, so it is
  // still alive when the window is destroyed.
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  plat::test::TestDatabase db;
  Produtos(*db);
  TFrmCadProduto f(&db.connection());
  f.EDIT_BUSCANome->setText(QStringLiteral("PRODUTO"));  // the list starts empty until a search
  f.EDIT_BUSCANomeKeyPress();
  // All six products share the description searched for, so the search alone does not single one
  // out; the cursor must be placed on product 10 before it is opened for editing.
  f.Tb_Produto.Locate(QStringLiteral("CDPRODUTO"), kProduto);
  int volta = 0;
  for (auto _ : state) {
    // Opening the record and filling the rows is not timed; the measured part is the save alone.
    state.PauseTiming();
    f.AlterarClick();
    // The number grows with each pass, so the description differs from the stored one and the save
    // has a change to write.
    f.Tb_Produto.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PRODUTO %1").arg(++volta));
    // For i = 3 this adds grid type T3, similar number S3, price line P3 of value 3, material 3 in
    // quantity 3, kit part 13 in quantity 3 and a pair with product 13. BM_GravacaoAMao inserts
    // the same values.
    for (int i = 1; i <= kLinhas; ++i) {
      f.Tb_ProdutoGrade.Append();
      f.Tb_ProdutoGrade.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("T%1").arg(i));
      f.Tb_ProdutoGrade.Post();
      f.Tb_Similaridade.Append();
      f.Tb_Similaridade.FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(QStringLiteral("S%1").arg(i));
      f.Tb_Similaridade.Post();
      f.Tb_PrecoProduto.Append();
      f.Tb_PrecoProduto.FieldByName(QStringLiteral("DESCRICAOP")).SetAsString(QStringLiteral("P%1").arg(i));
      f.Tb_PrecoProduto.FieldByName(QStringLiteral("VALOR")).SetAsDecimal(Decimal(i));
      f.Tb_PrecoProduto.Post();
      f.Tb_FichaTecnica.Append();
      // The sheet and kit rows are given the product code here; the grid, similar number, price
      // and pair rows are posted without it.
      f.Tb_FichaTecnica.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(kProduto);
      f.Tb_FichaTecnica.FieldByName(QStringLiteral("CDPRODUTOAUX")).SetAsInteger(i);
      f.Tb_FichaTecnica.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(Decimal(i));
      f.Tb_FichaTecnica.Post();
      f.Tb_Kit.Append();
      f.Tb_Kit.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(kProduto);
      f.Tb_Kit.FieldByName(QStringLiteral("CDKIT")).SetAsInteger(kProduto + i);
      f.Tb_Kit.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal(i));
      f.Tb_Kit.Post();
      f.Tb_conjugado.Append();
      f.Tb_conjugado.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).SetAsInteger(kProduto + i);
      f.Tb_conjugado.Post();
    }
    state.ResumeTiming();
    f.GravarClick();
    state.PauseTiming();
    // A window still in edit mode after the save means the save did not complete. The run is then
    // marked as failed with the last text shown, so that no time is reported for a save that
    // stored nothing.
    if (f.Editando()) {
      state.SkipWithError(caixas.ultima.toStdString().c_str());
      f.CancelarClick();
    }
    // The rows must be deleted before CancelarClick reads the sub-records again; in the opposite
    // order the window would keep showing rows that are gone from the database, and the next pass
    // would add to them.
    ApagaSubRegistros(*db);
    f.CancelarClick();  // reads the (now empty) sub-records again
    state.ResumeTiming();
  }
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_GravacaoDoCadastro)->Unit(benchmark::kMicrosecond);

void BM_GravacaoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Produtos(*db);
  plat::Connection& c = *db;
  int volta = 0;
  for (auto _ : state) {
    // The keys of the grid, similar number and price rows are drawn before the clock runs. Those
    // of the pairs are drawn further down, inside the transaction, and do count.
    state.PauseTiming();
    std::vector<plat::Value> grade, similar, preco;
    for (int i = 0; i < kLinhas; ++i) {
      grade.push_back(c.execute("EXECUTE PROCEDURE INCREMENTA_PRODUTOGRADE").outputs["CODIGO"]);
      similar.push_back(c.execute("EXECUTE PROCEDURE INCREMENTA_SIMILARIDADE").outputs["CODIGO"]);
      preco.push_back(c.execute("EXECUTE PROCEDURE INCREMENTA_PRECOPROD").outputs["CODIGO"]);
    }
    state.ResumeTiming();
    plat::TransactionScope t(c);
    c.execute("UPDATE PRODUTO SET DESCRICAO = :D, VALLUCRO = 0, CONTEMKIT = 'S' WHERE CDPRODUTO = :P",
              {{"D", QStringLiteral("PRODUTO %1").arg(++volta)}, {"P", kProduto}});
    // The keys were collected from index 0 while the rows are numbered from 1, hence i - 1.
    for (int i = 1; i <= kLinhas; ++i) {
      c.execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, TIPO) VALUES (:K, :P, :T)",
                {{"K", grade[i - 1]}, {"P", kProduto}, {"T", QStringLiteral("T%1").arg(i)}});
      c.execute("INSERT INTO SIMILARIDADE (CDSIMILARIDADE, CDPRODUTO, NUMORIGINAL) VALUES (:K, :P, :N)",
                {{"K", similar[i - 1]}, {"P", kProduto}, {"N", QStringLiteral("S%1").arg(i)}});
      c.execute("INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR) VALUES (:K, :P, :D, :V)",
                {{"K", preco[i - 1]}, {"P", kProduto}, {"D", QStringLiteral("P%1").arg(i)}, {"V", Decimal(i)}});
      c.execute("INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (:P, :M, :Q)",
                {{"P", kProduto}, {"M", i}, {"Q", Decimal(i)}});
      c.execute("INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (:P, :M, :Q)",
                {{"P", kProduto}, {"M", kProduto + i}, {"Q", Decimal(i)}});
    }
    // Each partner costs two deletes, two key calls and two inserts, so five partners make 30
    // calls and leave ten rows in CONJUGADO.
    for (int i = 1; i <= kLinhas; ++i) {
      const int par = kProduto + i;
      const char* apaga = "DELETE FROM CONJUGADO WHERE CDPRODUTO = :A AND CDPRODUTOCONJUGADO = :B";
      // Both directions are deleted before they are inserted, so saving a pair that already exists
      // replaces it instead of doubling it.
      c.execute(apaga, {{"A", par}, {"B", kProduto}});
      c.execute(apaga, {{"A", kProduto}, {"B", par}});
      // Writes the pair once from each side, for example 11 to 10 and then 10 to 11, each row with
      // its own key.
      for (const auto& [de, para] : {std::pair{par, kProduto}, std::pair{kProduto, par}}) {
        const plat::Value k = c.execute("EXECUTE PROCEDURE INCREMENTA_CONJUGADO").outputs["CODIGO"];
        c.execute("INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) VALUES (:K, :A, :B)",
                  {{"K", k}, {"A", de}, {"B", para}});
      }
    }
    t.commit();
    // The commit is inside the measured time; the clean-up that lets the next pass insert the same
    // rows is not.
    state.PauseTiming();
    ApagaSubRegistros(c);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GravacaoAMao)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before QApplication, which reads it while being constructed; the product window
  // can then be built without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
