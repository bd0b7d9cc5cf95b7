// What the paper invoice's routines cost:
//  (a) the order picker's save of 50 orders of 20 lines and 10 service orders (links, scratch rows
//      grouped, read and deleted, the items filled from their products and services, the totals,
//      the invoice row and its lines stored) against the same statements prepared and run by hand
//      in one transaction; meant: within 1.3 times;
//  (b) a 40-line goods invoice written on the text page; meant: under 2 ms;
//  (c) the list of orders and service orders without invoice of one day among 100,000 orders;
//      meant: the rows on screen under 100 ms.
// Medians are printed at the end.
#include <benchmark/benchmark.h>

#include "norvane/invoicing/bench/MedicaoDeBench.h"

#include <QDate>
#include <cstdio>
#include <string>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UEscolhaPedidosNota.h"
#include "norvane/invoicing/UImpressaoNotaFiscal.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/URelPedidosSemNota.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/TextDocument.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using medicao::Mediana;
using medicao::Ms;
using medicao::Relogio;
using plat::Decimal;
using plat::Value;

// Kept below 100 by the item key built in Prepara, order * 100 + line: order 1 ends at 120 and
// order 2 starts at 201, so keys cannot collide.
constexpr int kPedidos = 50;
constexpr int kLinhasPedido = 20;
constexpr int kOS = 10;
// Day given to every order and service order in Prepara, and both ends of the period in the list
// of orders without invoice, whose newest orders fall on it.
const QDate kDia(2026, 3, 10);

medicao::TDialogosDoBench dialogos;

// Samples in milliseconds, pushed by the benchmarks and read by main after they have run. Nothing
// clears them, so repeated runs of one benchmark add to the same median.
std::vector<double> escolhaRotina, escolhaMao, pagina, relatorio;

// Fills the register tables, the orders and the service orders in one transaction, after setting
// the dialog service, the clock and the mode globals that the invoice works under. The caller runs
// it once per database, because the fixed keys would clash on a second run.
void Prepara(plat::Connection& c) {
  dialogos.RespondeSim = false;  // the save asks nothing
  plat::SetDialogService(&dialogos);
  plat::Clock::set(kDia, QTime(9, 30));
  ModoNotaDoMenu = 1;
  ModoNotaEditavel = 0;
  ModoNotaCupons = 0;
  plat::TransactionScope t(c);
  c.execute("UPDATE EMPRESA SET UF = 'SP'");
  c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 1000, IMPRIME_SERVICO_NF = 'S'");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (3, '5933', 'SERVICO')");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
  c.execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, VALOR) VALUES (7, 'TROCA DE OLEO', 30)");
  plat::Statement p = c.prepare(
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, UNIDADE, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, PRECOVENDA, CDCFOP) "
      "VALUES (:P, :D, 'UN', 1000, 1000, 1000, 10, 1)");
  for (int i = 1; i <= kLinhasPedido; ++i) p.set("P", i).set("D", "PRODUTO " + std::to_string(i)).execute();
  // VALORCDESC is 210 because the 20 lines are worth 1, 2, ... 20, one unit each, and there is no
  // discount. Changing kLinhasPedido means changing this value too.
  plat::Statement ped = c.prepare(
      "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, DATA, EFETIVADO, CDFORMAPAG, VALORCDESC, DESCONTO, "
      "DESCONTOPRODUTOS) VALUES (:C, 1, :D, 'S', 1, 210, 0, 0)");
  plat::Statement item = c.prepare(
      "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORUNITARIO, VALORTOTAL) "
      "VALUES (:K, :C, :P, 1, :V, :V)");
  for (int o = 1; o <= kPedidos; ++o) {
    ped.set("C", o).set("D", kDia).execute();
    // The price is the line number, so a product costs the same in all the orders. That lets the
    // save merge its 50 lines into one: product 3 becomes quantity 50 at 3, worth 150.
    for (int l = 1; l <= kLinhasPedido; ++l) item.set("K", o * 100 + l).set("C", o).set("P", l).set("V", Decimal(l)).execute();
  }
  // The amounts agree with the three lines stored below: two parts of 10 make 20, the service is
  // 30, together 50, and 45 after the discount of 5.
  plat::Statement os = c.prepare(
      "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NUMEROOS, CDCLIENTE, DATA, EFETIVADO, CDFORMAPAG, VALORTOTALSOPRODUTOS, "
      "DESCONTOPRODUTOS, VALORTOTALSOSERVICOS, DESCONTOSERVICOS, DESCONTO, VALORTOTAL, VALORCDESC) "
      "VALUES (:C, :N, 1, :D, 'S', 1, 20, 0, 30, 0, 5, 50, 45)");
  plat::Statement li = c.prepare(
      "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, CDSERVICO, DESCRICAO, QUANTIDADE, "
      "VALORUNITARIO, VALORTOTAL) VALUES (:K, :C, :P, :S, :DS, 1, :V, :V)");
  for (int o = 1; o <= kOS; ++o) {
    os.set("C", o).set("N", std::to_string(900 + o)).set("D", kDia).execute();
    // A line carries either a product or a service and leaves the other key null; the copy
    // statement tells them apart by that null. The parts reuse products 1 and 2, but at price 10
    // and with another description, so they stay separate from the order lines of the same
    // products.
    li.set("K", o * 10 + 1).set("C", o).set("P", 1).set("S", Value()).set("DS", "PECA").set("V", Decimal(10)).execute();
    li.set("K", o * 10 + 2).set("C", o).set("P", 2).set("S", Value()).set("DS", "PECA").set("V", Decimal(10)).execute();
    li.set("K", o * 10 + 3).set("C", o).set("P", Value()).set("S", 7).set("DS", "TROCA DE OLEO").set("V", Decimal(30)).execute();
  }
  t.commit();
}

// Creates an invoice and types the customer into its open row. The row is not posted here: the
// picker's side goes on from it as it is, and the hand-made side posts and applies it itself.
void NovaNota(TNotaFiscalSaida& n) {
  if (!n.CriaNota(0, 0, QStringLiteral("E"))) throw std::runtime_error("a nota não foi criada");
  n.Tb_NotaSaida.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(1);
  n.Tb_NotaSaida.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("CLIENTE UM"));
  n.Tb_NotaSaida.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("SP"));
  n.Tb_NotaSaida.FieldByName(QStringLiteral("TIPOCLIENTE")).SetAsString(QStringLiteral("J"));
}

// Unlinks every order and service order between the two sides of an iteration. The invoices
// already made stay in the database, so without this the link statements would find the documents
// taken by another existing invoice and update none of them.
void Libera(plat::Connection& c) {
  c.execute("UPDATE PEDIDOVENDA SET CDNOTASAIDA = NULL, MONTA = 'N'");
  c.execute("UPDATE ORDEMSERVICO SET CDNOTASAIDA = NULL, MONTA = 'N'");
}

// The save's statements by hand, in one transaction.
void SalvaAMao(plat::Connection& c, int Cd) {
  // The caller's clock covers this whole function, so preparing the statements counts in the
  // hand-made time as well as running them.
  plat::TransactionScope t(c);
  // An order is linked only if it is not marked as already printed and is free, already on this
  // invoice, or pointing to an invoice that no longer exists.
  plat::Statement liga = c.prepare(
      "UPDATE PEDIDOVENDA SET CDNOTASAIDA = :N, MONTA = 'S' WHERE CDPEDIDOVENDA = :C AND COALESCE(JAIMPRESSONOTAGRANDE, "
      "'N') <> 'S' AND (CDNOTASAIDA IS NULL OR CDNOTASAIDA = :N OR NOT EXISTS (SELECT 1 FROM NOTASAIDA X WHERE "
      "X.CDNOTASAIDA = PEDIDOVENDA.CDNOTASAIDA))");
  // First of two groupings, within one order. Here each order has 20 different products, so it
  // yields 20 rows, 1,000 for the 50 orders.
  plat::Statement copia = c.prepare(
      "INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA, CDPRODUTO, VALORTOTAL, QUANT, VALORUNITARIO, DESCRICAO, "
      "PROD_OU_SERV) SELECT 1, :N, I.CDPRODUTO, SUM(I.VALORTOTAL), SUM(I.QUANTIDADE), I.VALORUNITARIO, P.DESCRICAO, 'P' "
      "FROM ITENSPEDIDOVENDA I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDPEDIDOVENDA = :C "
      "GROUP BY I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO");
  for (int o = 1; o <= kPedidos; ++o) {
    liga.set("N", Cd).set("C", o).execute();
    copia.set("N", Cd).set("C", o).execute();
  }
  plat::Statement ligaOS = c.prepare(
      "UPDATE ORDEMSERVICO SET CDNOTASAIDA = :N, MONTA = 'S' WHERE CDORDEMSERVICO = :C AND COALESCE("
      "JAIMPRESSONOTAGRANDE, 'N') <> 'S' AND (CDNOTASAIDA IS NULL OR CDNOTASAIDA = :N OR NOT EXISTS (SELECT 1 FROM "
      "NOTASAIDA X WHERE X.CDNOTASAIDA = ORDEMSERVICO.CDNOTASAIDA))");
  // Product and service keys share one column, with 'P' or 'S' beside it to say which register the
  // key belongs to. Grouping by both original columns keeps product 7 and service 7 from being
  // added together.
  plat::Statement copiaOS = c.prepare(
      "INSERT INTO ITENSFATURATEMP (CDITENSFATURA, CDFATURA, CDPRODUTO, VALORTOTAL, QUANT, VALORUNITARIO, DESCRICAO, "
      "PROD_OU_SERV) SELECT 1, :N, COALESCE(I.CDPRODUTO, I.CDSERVICO), SUM(I.VALORTOTAL), SUM(I.QUANTIDADE), "
      "I.VALORUNITARIO, I.DESCRICAO, IIF(I.CDPRODUTO IS NULL, 'S', 'P') FROM ITENSORDEMSERVICO I WHERE "
      "I.CDORDEMSERVICO = :C GROUP BY I.CDPRODUTO, I.CDSERVICO, I.DESCRICAO, I.VALORUNITARIO");
  for (int o = 1; o <= kOS; ++o) {
    ligaOS.set("N", Cd).set("C", o).execute();
    copiaOS.set("N", Cd).set("C", o).execute();
  }
  // Second grouping, across all the documents: the 1,000 order rows and 30 service-order rows
  // become 23, namely 20 products, 2 parts and 1 service. CDFATURA holds the invoice's number
  // here, so only this invoice's scratch rows are taken.
  c.execute("INSERT INTO ITENSNOTASAIDATEMP (CDITENSNOTASAIDA, CDNOTASAIDA, CDPRODUTO, VALORTOTAL, QUANT, VALORUNITARIO, "
            "DESCRICAO, PROD_OU_SERV) SELECT 1, :N, CDPRODUTO, SUM(VALORTOTAL), SUM(QUANT), VALORUNITARIO, DESCRICAO, "
            "PROD_OU_SERV FROM ITENSFATURATEMP WHERE CDFATURA = :N GROUP BY CDPRODUTO, DESCRICAO, VALORUNITARIO, "
            "PROD_OU_SERV",
            {{"N", Cd}});
  // The rows must be read into memory before the scratch tables are emptied below, since the item
  // loop works from this vector.
  const std::vector<plat::Record> itens = c.query(
      "SELECT CDPRODUTO, DESCRICAO, PROD_OU_SERV, QUANT, VALORUNITARIO FROM ITENSNOTASAIDATEMP WHERE CDNOTASAIDA = :N "
      "ORDER BY CDITENSNOTASAIDA",
      {{"N", Cd}});
  c.execute("DELETE FROM ITENSFATURATEMP WHERE CDFATURA = :N", {{"N", Cd}});
  c.execute("DELETE FROM ITENSNOTASAIDATEMP WHERE CDNOTASAIDA = :N", {{"N", Cd}});
  // Run once per item in the loop; its first output is the key of the new invoice line.
  plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSNOTASAIDA");
  // Each item filled from its product (with its tax registers) or its service, and the company's state.
  plat::Statement produto = c.prepare(
      "SELECT P.DESCRICAO, P.CDPRODUTO, P.NUMORIGINAL, P.UNIDADE, P.PRECOVENDA, S.STRIBUTARIA, IP.PERCENTUAL AS IPI, "
      "P.REDUCAO_BICMS, P.PESOBRUTO, P.PESOLIQ, P.NCM, ID.PERCENTUAL AS ICMSDENTRO, IFORA.PERCENTUAL AS ICMSFORA, "
      "P.CDCFOP, P.CDCFOPFORA FROM PRODUTO P LEFT JOIN SITTRIBUTARIA S ON S.CDSITTRIBUTARIA = P.CDSITTRIBUTARIA "
      "LEFT JOIN IPI IP ON IP.CDIPI = P.CDIPI LEFT JOIN ICMS ID ON ID.CDICMS = P.CDICMS "
      "LEFT JOIN ICMS IFORA ON IFORA.CDICMS = P.CDICMSFORA WHERE P.CDPRODUTO = :P");
  plat::Statement servico = c.prepare("SELECT DESCRICAO, VALOR FROM SERVICO WHERE CDSERVICO = :P");
  plat::Statement uf = c.prepare("SELECT FIRST 1 UF FROM EMPRESA ORDER BY CDEMPRESA");
  plat::Statement cfop = c.prepare("SELECT CDCFOP FROM CFOP WHERE CFOP = :C");
  plat::Statement linha = c.prepare(
      "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, PROD_OU_SERV, NUMITEM, CDPRODUTO, DESCRICAO, CDCFOP, "
      "QUANT, VALORUNIT, VALORTOTAL, ICMS, IPI, VALIPI) VALUES (:K, :N, :T, :I, :P, :D, 1, :Q, :V, :TT, 0, 0, 0)");
  Decimal total;
  int n = 0;
  for (const plat::Record& r : itens) {
    // Columns go by position in the query above: 0 key, 1 description, 2 'P' or 'S', 3 quantity, 4
    // unit price.
    const bool p = r[2].asString() == QLatin1String("P");
    {
      // The block ends the result set before the same statement is opened again for the next item.
      // The row is fetched and dropped: the line is written from the grouped data, and the read is
      // there for its cost.
      plat::ResultSet rs = (p ? produto : servico).set("P", r[0]).open();
      rs.next();
    }
    {
      plat::ResultSet rs = uf.open();
      rs.next();
    }
    if (!p) {
      // Only service items look up this operation code, so with this data it runs once per save.
      plat::ResultSet rs = cfop.set("C", "5933").open();
      rs.next();
    }
    // The line value is worked out again from the grouped quantity and price: ten services at 30
    // give 300. Over the 23 items the total is 10,500 from the orders, 200 from parts and 300 from
    // services, 11,000.
    const Decimal v = r[3].asDecimal() * r[4].asDecimal();
    total += v;
    // NUMITEM runs on through products and services alike, from 1 to 23, and the last number
    // serves as the item count below.
    linha.set("K", chave.execute().outputs[0]).set("N", Cd).set("T", r[2]).set("I", ++n).set("P", r[0])
        .set("D", r[1]).set("Q", r[3]).set("V", r[4]).set("TT", v).execute();
  }
  // An UPDATE, so the invoice row must already be stored; the caller applies it before starting
  // the clock.
  c.execute("UPDATE NOTASAIDA SET DESCONTO = 0, DESCONTOSERV = 0, VALORTOTALPRODUTOS = :T, VALORTOTALNOTA = :T, "
            "QUANTITENS = :Q, DADOSADICIONAIS = 'RELACAO DE PEDIDO:' WHERE CDNOTASAIDA = :N",
            {{"T", total}, {"Q", n}, {"N", Cd}});
  t.commit();
  // The invoice's documents read again, as the window lists them after the save.
  c.query("SELECT P.CDPEDIDOVENDA, P.VALORCDESC, P.DATA, P.CDCLIENTE, C.NOME, P.NUMCUPOM FROM PEDIDOVENDA P "
          "LEFT JOIN CLIENTE C ON C.CDCLIENTE = P.CDCLIENTE WHERE P.CDNOTASAIDA = :C ORDER BY P.CDPEDIDOVENDA",
          {{"C", Cd}});
  // Service orders without product value are left out of this list. The ten here have 20 each, so
  // all are read.
  c.query("SELECT O.CDORDEMSERVICO, O.NUMEROOS, O.DATA, O.CDCLIENTE, C.NOME, O.NUMCUPOM FROM ORDEMSERVICO O "
          "LEFT JOIN CLIENTE C ON C.CDCLIENTE = O.CDCLIENTE WHERE O.CDNOTASAIDA = :C AND O.VALORTOTALSOPRODUTOS > 0 "
          "ORDER BY O.CDORDEMSERVICO",
          {{"C", Cd}});
}

// Each iteration times the picker's save on a fresh invoice, frees the documents, then times the
// same work by hand on another invoice and frees them again. Both sides thus start from the same
// unlinked orders.
void BM_SalvaEscolhaDePedidos(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    {
      TNotaFiscalSaida n(&db.connection());
      NovaNota(n);
      TEscolhaPedidosNota e(n, db.connection());
      // Opening the lists and marking every document stay outside the clock; only Salva is timed.
      e.AbreListas(false, 0);
      e.MarcaTodosPedidos(true);
      e.MarcaTodasOS(true);
      const auto a = Relogio::now();
      const bool ok = e.Salva();
      const auto b = Relogio::now();
      // The expected lines prove that the grouping worked: 20 products plus the 2 parts at their
      // own price make 22, and the ten equal services make 1. An unexpected dialog also fails the
      // run, as it would mean the save took another path.
      if (!ok || dialogos.Inesperadas || n.Tb_ItensNota.RecordCount() != kLinhasPedido + 2 || n.Tb_ItensNotaServ.RecordCount() != 1) {
        state.SkipWithError("a escolha não foi gravada");
        break;
      }
      escolhaRotina.push_back(Ms(a, b));
      // The library takes seconds, hence the division. Only the picker's side is reported to it;
      // the hand-made times reach the output through main.
      state.SetIterationTime(Ms(a, b) / 1000);
    }
    Libera(*db);
    {
      TNotaFiscalSaida n(&db.connection());
      NovaNota(n);
      // Stores the invoice row outside the timing, so that the closing UPDATE of SalvaAMao has a
      // row to change.
      n.Tb_NotaSaida.Post();
      n.Tb_NotaSaida.ApplyUpdates();
      const auto a = Relogio::now();
      SalvaAMao(*db, CdNotaAtual);
      const auto b = Relogio::now();
      escolhaMao.push_back(Ms(a, b));
    }
    Libera(*db);
  }
}
// Manual time is needed because an iteration also holds the preparation, the unlinking and the
// hand-made side, which must not count.
BENCHMARK(BM_SalvaEscolhaDePedidos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The invoice is put together once in memory and the database serves only to read the print
// positions, so the loop measures the layout and writing of the page alone.
void BM_NotaDe40LinhasNaPagina(benchmark::State& state) {
  plat::test::TestDatabase db;
  TNotaParaImpressao n;
  n.PosicoesProdutos = TPosicoesNota::Le(*db, QStringLiteral("NG"));
  n.ItensPorPagina = 20;
  n.ItensServicoPorPagina = 5;
  n.Campos.insert(QStringLiteral("NUMNOTA"), Value("123"));
  n.Campos.insert(QStringLiteral("NOME"), Value("CLIENTE UM"));
  n.Campos.insert(QStringLiteral("DADOSADICIONAIS"), Value("RELACAO DE PEDIDO:  1  2  3"));
  for (int i = 1; i <= 40; ++i) {
    TLinhaNotaImpressa l;
    l.Codigo = QString::number(1000 + i);
    l.Descricao = QStringLiteral("PRODUTO DE NOME BEM LONGO %1").arg(i);
    l.NCM = QStringLiteral("84713012");
    l.Situacao = QStringLiteral("000");
    l.Unidade = QStringLiteral("UN");
    l.CFOP = QStringLiteral("5102");
    l.Quant = Decimal(i);
    l.ValorUnit = Decimal::fromString("12.34");
    // Quantities differ from line to line, so the printed values vary in width, from 12.34 on the
    // first line to 493.60 on the last.
    l.ValorTotal = l.Quant * l.ValorUnit;
    l.ICMS = Decimal(18);
    n.Produtos.push_back(l);
  }
  for (auto _ : state) {
    const auto a = Relogio::now();
    // A new document each time, built inside the clock, so pages do not pile up from one iteration
    // to the next.
    plat::TextDocument d(PaginaNotaProdutos());
    ImprimeNotaProdutos(d, n);
    benchmark::DoNotOptimize(d.pageCount());
    const auto b = Relogio::now();
    pagina.push_back(Ms(a, b));
    state.SetIterationTime(Ms(a, b) / 1000);
  }
}
BENCHMARK(BM_NotaDe40LinhasNaPagina)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(500);

void BM_PedidosSemNotaDeUmDia(benchmark::State& state) {
  plat::test::TestDatabase db;
  {
    plat::Connection& c = *db;
    plat::TransactionScope t(c);
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'NOTA', 'N')");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
    c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR')");
    // Order i is dated i % 1000 days before kDia, so the day asked for has the 100 orders whose
    // number is a multiple of 1,000. Of these, the ones numbered 10,000, 20,000 and so on up to
    // 100,000 get payment form 2.
    plat::Statement p = c.prepare(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, CDFUNC, DATA, EFETIVADO, CDFORMAPAG, VALORCDESC) "
        "VALUES (:C, 1, 1, :D, 'S', :F, 10)");
    // 100,000 orders over 1,000 days, a tenth on account.
    for (int i = 1; i <= 100000; ++i) p.set("C", i).set("D", kDia.addDays(-(i % 1000))).set("F", (i / 1000) % 10 ? 1 : 2).execute();
    t.commit();
  }
  plat::ClientDataSet lista(&db.connection(), QStringLiteral("TB_pedidovenda"));
  for (auto _ : state) {
    const auto a = Relogio::now();
    // The same dataset serves all iterations, so it is closed before its text is set again. The
    // parameters come after the text because they belong to it.
    lista.Close();
    lista.SetCommandText(SqlPedidosSemNota(false));
    lista.ParamByName(QStringLiteral("PINICIO")) = kDia;
    lista.ParamByName(QStringLiteral("PFIM")) = kDia;
    lista.Open();
    Decimal total;
    // Walks to the last row, so the time covers fetching the whole list and not just opening it.
    for (lista.First(); !lista.Eof(); lista.Next()) total += lista.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal();
    const auto b = Relogio::now();
    // 100 orders fall on the day and 10 of them are on account, which leaves 90. Changing the
    // number of orders, the span of days or the share on account changes this figure.
    if (lista.RecordCount() != 90) {
      state.SkipWithError("lista errada");
      break;
    }
    relatorio.push_back(Ms(a, b));
    state.SetIterationTime(Ms(a, b) / 1000);
  }
}
BENCHMARK(BM_PedidosSemNotaDeUmDia)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An unknown option ends the program with 1 before any database is made.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-50s %12s\n", "mediana", "ms");
  // A benchmark left out by the command-line filter, or failed at its first iteration, has no
  // samples, and its line is then not printed. One test is enough for both sides, since a
  // hand-made sample follows each sample of the routine.
  if (!escolhaRotina.empty()) {
    const double a = Mediana(escolhaRotina), b = Mediana(escolhaMao);
    std::printf("%-50s %12.3f  à mão %.3f  razão %.2f (meta <= 1.30)\n", "escolha de 50 pedidos e 10 O.S.", a, b,
                b > 0 ? a / b : 0);
  }
  if (!pagina.empty())
    std::printf("%-50s %12.3f  (meta < 2)\n", "nota de 40 linhas na página", Mediana(pagina));
  if (!relatorio.empty())
    std::printf("%-50s %12.3f  (meta < 100)\n", "pedidos/OS sem nota de um dia", Mediana(relatorio));
  return 0;
}
