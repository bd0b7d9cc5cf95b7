// What the quick sale costs at the counter:
//  (a) one line entered by bar code (BM_LinhaPorCodigoDeBarras): the exact look-up (product code,
//      or a grid row's code for a tenth of them), the stock check, the line's unit (header when new,
//      the line, the product's last exit, the header's totals, the stock moved on the locked product
//      row) over a database of 100,000 products of which a tenth have grids. Meant: under 5 ms each,
//      over 1,000 lines (a new sale every 50 lines, outside the timing).
//  (b) the closing save of a 30-line sale paid in cash and by credit card in 3 (BM_EncerraVendaRapida)
//      against the same statements prepared and run by hand in one transaction (BM_EncerradaAMao).
//      Meant: the routine within 1.3 times the hand-made statements.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "norvane/core/U_Globais.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_VendaRapida.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;
using plat::Value;

// Must equal the highest number Numeros(5) gives, 10^5, because the bar codes looked up are drawn
// from 1 to kProdutos; raising it alone would ask for codes no row has.
constexpr int kProdutos = 100000;
// Tied to figures written out by hand further down: 30 lines of 3.33 make the 99.90 that the
// payment split and the hand-made statements carry as literals.
constexpr int kLinhasVenda = 30;
// The cash day row in Prepara spells the same date as text, so the two change together. Being the
// 31st, it also makes the instalment dates fall on shorter months.
const QDate kDia(2024, 1, 31);

// Answers each message with No and each input with no value, so a routine that asks something goes
// on without a person. The text goes to stderr and the message is counted, which lets a run show
// that it met a dialog.
class TDialogosDoBench : public plat::DialogService {
 public:
  plat::DialogResult message(plat::DialogKind, const QString& text, const QString&, plat::DialogButtons) override {
    std::fprintf(stderr, "caixa: %s\n", text.toUtf8().constData());
    ++Mostradas;
    return plat::DialogResult::No;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
  int Mostradas = 0;
};
// Lives at namespace scope because the dialog service is given its address. Its count is not set
// back between benchmarks.
TDialogosDoBench dialogos;

// The numbers 1 .. 10^Digitos as a derived table with the column I.
std::string Numeros(int Digitos) {
  // RDB$DATABASE holds exactly one row, so each SELECT yields one digit and the union is a ten-row
  // table of 0 to 9.
  std::string d = "(SELECT 0 AS X FROM RDB$DATABASE";
  for (int k = 1; k <= 9; ++k) d += " UNION ALL SELECT " + std::to_string(k) + " FROM RDB$DATABASE";
  d += ")";
  std::string soma = "1", de;
  int peso = 1;
  // Each digit table is cross-joined under its own alias and weighted by its place. With Digitos =
  // 2 the sum is 1 + 1 * D0.X + 10 * D1.X, which runs from 1 to 100 without repeats.
  for (int i = 0; i < Digitos; ++i) {
    const std::string n = "D" + std::to_string(i);
    soma += " + " + std::to_string(peso) + " * " + n + ".X";
    de += (i ? ", " : "") + d + " " + n;
    peso *= 10;
  }
  // The derived table comes back without an alias; the callers append their own, N.
  return "(SELECT " + soma + " AS I FROM " + de + ")";
}

// Run once on a new database, before any sale. Produtos chooses the large catalogue for the
// look-up benchmark; otherwise only the products that one sale uses are written.
void Prepara(plat::Connection& c, bool Produtos) {
  plat::SetDialogService(&dialogos);
  plat::Clock::set(kDia, QTime(10, 0));
  CdUsuarioLogado = 1;
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-31', 'N')");
  c.execute("DELETE FROM FORMAPAG");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (1, 1, 'DINHEIRO CARTAO', 'DC')");
  if (Produtos) {
    // The product number is built into its bar code, so product 21 answers to 78921. Each tenth
    // product has grids, and a stock of 1,000,000 outlasts the single units the benchmark sells.
    c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, "
              "HABILITAGRADE) SELECT I, 'PRODUTO ' || I, '789' || I, 3.33, 1, 1000000, "
              "IIF(MOD(I, 10) = 0, 'S', 'N') FROM " + Numeros(5) + " N");
    // The grid row takes its product's number as its own key, and its code starts with 456 instead
    // of 789: 45620 can match only the grid row of product 20.
    c.execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, TIPO, QUANTIDADE, NUMORIGINAL) SELECT I, I, 'AZUL', "
              "1000000, '456' || I FROM " + Numeros(5) + " N WHERE MOD(I, 10) = 0");
  } else {
    plat::Statement p = c.prepare("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, "
                                  "ESTOQUEPREVISTO) VALUES (:P, 'PRODUTO', '789' || :P, 3.33, 1, 1000000)");
    for (int i = 1; i <= kLinhasVenda; ++i) p.set("P", i).execute();
  }
}

// V keeps raw pointers to the datasets beside it, so an object has to stay where it was built: in
// a copy, V would still point at the datasets of the first one.
struct TVendaDoBench {
  plat::ClientDataSet Pedido, Itens, Cartao;
  TVendaRapida V;
  explicit TVendaDoBench(plat::Connection& c) {
    for (plat::ClientDataSet* ds : {&Pedido, &Itens, &Cartao}) ds->SetConnection(&c);
    Pedido.SetCommandText(QStringLiteral("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    Itens.SetCommandText(QStringLiteral(
        "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
        "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA"));
    // The query joins PRODUTO for two display columns, so the dataset has to be told which of the
    // two tables its changes go to.
    Itens.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
    Cartao.SetCommandText(QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
    V.Conexao = &c;
    V.Pedido = &Pedido;
    V.Itens = &Itens;
    V.DataCaixa = kDia;
  }
  void Nova() { NovaVendaRapida(V, TPadroesVenda{1, 0, QStringLiteral("PP"), std::nullopt}); }
  // Look-up, stock check and write, in that order; the first that refuses ends the line with false
  // and nothing is added. The quantity is fixed at one unit, priced from the record the look-up
  // found.
  bool Linha(const QString& Codigo) {
    const auto p = LocalizaCodigoExato(*V.Conexao, Codigo);
    if (!p) return false;
    TLinhaVenda l;
    l.CdProduto = p->CdProduto;
    l.CdGrade = p->CdGrade;
    l.NumOriginal = p->NumOriginal;
    l.Descricao = p->Descricao;
    l.Quantidade = Decimal(1);
    l.ValorUnitario = p->PrecoVenda;
    l.ValorTotal = TotalDaLinha(1, p->PrecoVenda);
    if (ConfereEstoque(EstoqueDoProduto(*V.Conexao, l.CdProduto, false), 1, false).Resultado !=
        TResultadoConferencia::Passa)
      return false;
    return AdicionaLinhaVenda(V, l).Gravada;
  }
};

void BM_LinhaPorCodigoDeBarras(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db, true);
  TVendaDoBench venda(*db);
  venda.Nova();
  int n = 0, falhas = 0;
  for (auto _ : state) {
    ++n;
    // 7919 shares no factor with 100000, so 1000 iterations hit 1000 different products spread
    // over the table. The first gives 7920, a grid product (4567920); the second 15839, a plain
    // one (78915839). A grid code comes up at n = 1, 11, 21 and so on, exactly a tenth.
    const int produto = 1 + (n * 7919) % kProdutos;
    const QString codigo = produto % 10 == 0 ? QStringLiteral("456%1").arg(produto) : QStringLiteral("789%1").arg(produto);
    if (!venda.Linha(codigo)) ++falhas;
    // Keeps a sale from growing past 50 lines, since the header's totals are part of each timed
    // line.
    if (n % 50 == 0) {
      state.PauseTiming();
      venda.Nova();
      state.ResumeTiming();
    }
  }
  // A refused line returns early and would pull the mean down, so the time is to be read together
  // with this count.
  state.counters["falhas"] = falhas;
  state.counters["caixas"] = dialogos.Mostradas;
}
BENCHMARK(BM_LinhaPorCodigoDeBarras)->Unit(benchmark::kMillisecond)->Iterations(1000);

// A 30-line sale typed (outside the timing): 30 x 3,33 = 99,90, cash 50, card 49,90 in 3 of 16,63.
void Digita(TVendaDoBench& v, TPagamentoPedido& pg) {
  v.Nova();
  for (int i = 1; i <= kLinhasVenda; ++i) v.Linha(QStringLiteral("789%1").arg(i));
  v.Pedido.Edit();
  v.Pedido.FieldByName(QStringLiteral("EFETIVADO")).SetAsString(QStringLiteral("S"));
  v.Pedido.Post();
  // The payment is read from the header only after the header is posted, then filled in: 50 +
  // 49.90 = 99.90, the 30 lines of 3.33.
  pg = LePagamentoPedido(v.Pedido, nullptr);
  pg.VALOREMDINHEIRO = Decimal(50);
  pg.VALOREMCARTAO = Decimal::fromString("49.90");
  pg.NUMPARCELAS = 3;
  pg.VALORPARCELA = Decimal::fromString("16.63");
  pg.CREDITODEBITO = QStringLiteral("C");
  // The card dataset has to be open on this sale's receipt before the payment is written into it.
  AbreCartaoDoRecebimento(v.Cartao, v.Pedido);
  GravaPagamentoNoCartao(v.Cartao, pg);
}

void BM_EncerraVendaRapida(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db, false);
  TVendaDoBench v(*db);
  int falhas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // G keeps the address of pg, so pg is declared first and lives through the save.
    TPagamentoPedido pg;
    Digita(v, pg);
    TGravacaoPedido G;
    G.Conexao = &*db;
    G.Pedido = &v.Pedido;
    G.Itens = &v.Itens;
    G.Cartao = &v.Cartao;
    G.Pagamento = &pg;
    G.CdUsuarioLogado = 1;
    G.DataCaixa = kDia;
    G.VendaRapida = true;
    // Only the save is timed; typing the sale and filling G happen with the clock stopped.
    state.ResumeTiming();
    if (!GravaPedidoVenda(G).Gravado) ++falhas;
  }
  state.counters["falhas"] = falhas;
}
// The same fixed count as the hand-made run, so both work on tables that grow by the same number
// of sales.
BENCHMARK(BM_EncerraVendaRapida)->Unit(benchmark::kMillisecond)->Iterations(50);

// The statements of that save, prepared and run by hand in one transaction.
void BM_EncerradaAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db, false);
  plat::Connection& c = *db;
  TVendaDoBench v(c);
  for (auto _ : state) {
    state.PauseTiming();
    TPagamentoPedido pg;
    Digita(v, pg);
    // Both keys are taken before the pending changes are dropped, as the statements below need
    // them.
    const Value pedido = v.Pedido.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue();
    const Value receb = v.Pedido.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
    // Drops the changes still held in the datasets, leaving the closing to the statements below.
    v.Pedido.CancelUpdates();
    v.Cartao.CancelUpdates();
    state.ResumeTiming();
    // Opened after the clock restarts: the preparing of each statement and the commit count in the
    // time, as they do in the routine's.
    plat::TransactionScope t(c);
    c.execute("UPDATE NOTA SET NUMNOTA = NULL, DTNOTA = :D WHERE CDPEDIDOVENDA = :P", {{"D", kDia}, {"P", pedido}});
    c.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :P", {{"P", receb}});
    plat::Statement ultima = c.prepare("UPDATE PRODUTO SET ULTDTSAIDA = :D WHERE CDPRODUTO = :P RETURNING PRECOCUSTO");
    for (int i = 1; i <= kLinhasVenda; ++i) ultima.set("D", kDia).set("P", i).execute();
    c.execute("UPDATE PEDIDOVENDA SET EFETIVADO = 'S', CDFORMAPAGDITO = 1, VALOREMDINHEIRO = 50, VALOREMCARTAO = 49.90, "
              "VALORTOTALPRODUTOS = 99.90, DESCONTOPRODUTOS = 0, DESCONTOTOTAL = 0 WHERE CDPEDIDOVENDA = :P",
              {{"P", pedido}});
    c.execute("UPDATE CLIENTE SET DTULTIMOMOV = :D WHERE CDCLIENTE = 0", {{"D", kDia}});
    c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, DATA, HORA, VALORTOTAL, CDFORMAPAG, CDUSUARIO, PEDIDO, "
              "VALOREMDINHEIRO, VALOREMCARTAO, DTPAGAMENTO) VALUES (:R, :D, CURRENT_TIME, 99.90, 1, 1, 'S', 50, 49.90, :D)",
              {{"R", receb}, {"D", kDia}});
    const Value item = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"];
    c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDPEDIDOVENDA, VALOR) VALUES (:I, :R, :P, 99.90)",
              {{"I", item}, {"R", receb}, {"P", pedido}});
    const Value din = c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"];
    c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR, DATARECEBIMENTO) VALUES (:I, :R, 50, :D)",
              {{"I", din}, {"R", receb}, {"D", kDia}});
    // The result is not used; the read is here for its cost.
    c.execute("SELECT CDNOTA FROM NOTA WHERE CDPEDIDOVENDA = :P", {{"P", pedido}});
    const Value cartao = c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"];
    c.execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDPEDIDOVENDA, VALORTOTAL, DATARECEBIMENTO, "
              "CREDITODEBITO, NUMPARCELAS, VALORPARCELA) VALUES (:I, :R, :P, 49.90, :D, 'C', 3, 16.63)",
              {{"I", cartao}, {"R", receb}, {"P", pedido}, {"D", kDia}});
    // The key was drawn just above, so this finds no rows, yet its cost belongs to the comparison.
    c.execute("DELETE FROM PARCELASCARTAO WHERE CDPAGAMENTOACARTAO = :I", {{"I", cartao}});
    // Instalments draw their keys from the same procedure as the card payments, so the two tables
    // share one sequence.
    plat::Statement chave = c.prepare("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID");
    plat::Statement parcela = c.prepare(
        "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, LANCADO, DTVENCIMENTO) "
        "VALUES (:I, :C, :N, 16.63, 'N', :D)");
    // Each date is counted from kDia, not from the one before: 29 February, 31 March and 30 April
    // 2024. Adding month by month would lose the 31st after February.
    for (int k = 1; k <= 3; ++k)
      parcela.set("I", chave.execute().outputs["ID"]).set("C", cartao).set("N", k).set("D", kDia.addMonths(k)).execute();
    t.commit();
  }
}
BENCHMARK(BM_EncerradaAMao)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the QApplication is built, which picks its platform plugin then;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
