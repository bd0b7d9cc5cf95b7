// What the bill routines cost against the same statements prepared and run by hand in one
// transaction:
//  (a) MontaFatura of a bill of 20 receivables of orders of 10 lines each (the receivables taken,
//      their sums and instalments, the lines grouped into the bill's items, the bill updated);
//  (b) LancaFatura of a bill over a customer with 5 notices (the bill launched, the notices taken
//      or lowered, the balances moved);
//  (c) ConstroiNotasDaFatura of 45 items into 3 invoices (numbers, lines, totals, discounts), each
//      invoice printed on its text page to a file.
// Meant: (a) and (b) within 1.3 times their hand-made statements; (c) under 300 ms. Each iteration
// prepares its bill outside the timing; the medians and ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "norvane/invoicing/bench/MedicaoDeBench.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UFaturamento.h"
#include "norvane/invoicing/UImpressaoNotaFiscal.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/UNotasDaFatura.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/TextDocument.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;
using plat::Value;
using medicao::Mediana;
using medicao::Ms;
using medicao::Relogio;

// Each receivable is worth 100, ten order lines of 10, so an assembled bill comes to 20 x 100 =
// 2000, the value Montada expects.
constexpr int kNotas = 20;
constexpr int kLinhas = 10;
constexpr int kAvisos = 5;
const QDate kDia(2026, 3, 2);

// Shared by all the benchmarks and its count is not reset, so one unexpected box also stops the
// later ones at their first check.
medicao::TDialogosDoBench dialogos;
// Gives the key of an order and of its receivable alike; it only grows, so no key repeats within a
// database.
int proximoPedido = 1;

// Runs once on each new database. The dialog service and the fixed clock are set first, so that no
// routine can open a window or depend on the real day.
void Prepara(plat::Connection& c) {
  plat::SetDialogService(&dialogos);
  plat::Clock::set(kDia, QTime(9, 30));
  ModoNotaDoMenu = 1;
  ModoNotaEditavel = 1;
  FaturaEstoqueMedio = 0;
  plat::TransactionScope t(c);
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", kDia}});
  c.execute("UPDATE EMPRESA SET UF = 'SP'");
  c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 1000, CFOP_VENDA_DENTRO = '5102'");
  c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, ESTADO, VALORAFATURAR, VALORFATURADO) "
            "VALUES (1, 'CLIENTE UM', 'J', 'SP', 1000000, 0)");
  // The three instalments of this plan reach the bill through its receivables, and Montada checks
  // for them.
  c.execute("INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO, QUANTPARCELAS) VALUES (3, 'TRES', 3)");
  plat::Statement p = c.prepare("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, ESTOQUE, CDCFOP) "
                                "VALUES (:P, :D, 10, 1000000, 1)");
  // The invoice benchmark uses all 45 products; the assembled bills use only the first ten.
  for (int i = 1; i <= 45; ++i) p.set("P", i).set("D", "PRODUTO " + std::to_string(i)).execute();
  t.commit();
}

// A new bill of the customer with 20 free receivables of orders of 10 lines.
struct TFaturaPreparada {
  int Fatura = 0;
  std::vector<int> Notas;
};
TFaturaPreparada PreparaMontagem(plat::Connection& c) {
  TFaturaPreparada f;
  f.Fatura = InsereFatura(c, 1, 30, Decimal(), Decimal(), QStringLiteral("BOLETO"));
  plat::TransactionScope t(c);
  plat::Statement pedido = c.prepare("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDCLIENTE, VALORCDESC) VALUES (:P, 1, 100)");
  plat::Statement linha = c.prepare("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, "
                                    "VALORUNITARIO, VALORTOTAL) VALUES (:K, :P, :C, 1, 10, 10)");
  plat::Statement nota = c.prepare("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, VALOR, FALTA, PAGO, PROD_OU_SERV, "
                                   "CDPRAZO, VALORTOTALBRUTO, DESCONTOGERAL, DTNOTA, MONTA) "
                                   "VALUES (:P, 1, :P, 100, 100, 'N', 'P', 3, 100, 0, :D, 'S')");
  for (int n = 0; n < kNotas; ++n) {
    const int cd = proximoPedido++;
    pedido.set("P", cd).execute();
    // The line key is the order's times 100 plus the line number, so order 7 has 701 to 710; this
    // stays unique while kLinhas is below 100. Every order repeats products 1 to 10 at the same
    // price, so the 200 lines group into ten items.
    for (int l = 1; l <= kLinhas; ++l) linha.set("K", cd * 100 + l).set("P", cd).set("C", l).execute();
    // Unpaid and without a CDFATURA, the receivable is free, as the statement that takes it in
    // MontaAMao requires.
    nota.set("P", cd).set("D", kDia).execute();
    f.Notas.push_back(cd);
  }
  t.commit();
  return f;
}

// The same assembly by hand: the bill and the price-table switch read, the receivables taken,
// their values read, their lines read and grouped, the items inserted and the bill updated, in one
// transaction.
void MontaAMao(plat::Connection& c, const TFaturaPreparada& f) {
  plat::TransactionScope t(c);
  // The row is not used; it is read so that the hand-made side pays for the same query, and
  // DoNotOptimize marks its result as needed.
  benchmark::DoNotOptimize(c.queryOne("SELECT * FROM FATURA WHERE CDFATURA = :F", {{"F", f.Fatura}}));
  benchmark::DoNotOptimize(
      c.scalar("SELECT COUNT(*) FROM CONFIGUSA WHERE NOMECAMPO = 'NF_usa_tabela_preco' AND VER = 'S'").asInt());
  c.execute("DELETE FROM ITENSFATURA WHERE CDFATURA = :F", {{"F", f.Fatura}});
  // Takes a receivable only when it is unpaid and either free or already in this bill, so one held
  // by another bill is left alone.
  plat::Statement toma = c.prepare("UPDATE NOTA SET CDFATURA = :F, MONTA = 'S' WHERE CDNOTA = :N AND (CDFATURA IS NULL OR "
                                   "CDFATURA = :F) AND COALESCE(PAGO, 'N') <> 'S'");
  // The left joins keep a receivable whose order or payment plan is missing; an inner join would
  // lose its value from the sums.
  plat::Statement le = c.prepare("SELECT N.VALOR, N.DESCONTOGERAL, N.VALORTOTALBRUTO, Z.QUANTPARCELAS, V.VELHO FROM NOTA N "
                                 "LEFT JOIN PEDIDOVENDA V ON V.CDPEDIDOVENDA = N.CDPEDIDOVENDA "
                                 "LEFT JOIN PRAZOSPGTO Z ON Z.CDPRAZO = N.CDPRAZO WHERE N.CDNOTA = :N");
  plat::Statement linhas = c.prepare("SELECT I.CDPRODUTO, P.DESCRICAO, I.VALORUNITARIO, I.QUANTIDADE, I.VALORTOTAL FROM "
                                     "ITENSPEDIDOVENDA I JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDPEDIDOVENDA = :P");
  Decimal total, desc, bruto;
  int parcelas = 0;
  // Items are keyed by product and unit price, the price as text with eight decimals, so that 10
  // and 10.00 meet in one item while two prices of a product stay apart.
  std::map<std::pair<int, std::string>, std::pair<Decimal, Decimal>> itens;
  std::map<int, QString> descricao;
  for (int n : f.Notas) {
    toma.set("F", f.Fatura).set("N", n).execute();
    for (const plat::Record& r : le.set("N", n).fetchAll()) {
      total += r[0].asDecimal();
      desc += r[1].asDecimal();
      bruto += r[2].asDecimal();
      // The bill takes the longest plan among its receivables, not their sum: here 3.
      parcelas = std::max(parcelas, int(r[3].asInt()));
    }
    for (const plat::Record& r : linhas.set("P", n).fetchAll()) {
      auto& i = itens[{int(r[0].asInt()), r[2].asDecimal().toFixed(8)}];
      i.first += r[3].asDecimal();
      i.second += r[4].asDecimal();
      descricao[int(r[0].asInt())] = r[1].asString();
    }
  }
  plat::Statement ins = c.prepare("INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, CDPRODUTO, DESCRICAO, QUANT, "
                                  "VALORUNITARIO, VALORTOTAL, PROD_OU_SERV) VALUES (1, :F, :P, :D, :Q, :U, :T, 'P')");
  // With the prepared data this inserts ten items, each with quantity 20 and total 200.
  for (const auto& [k, v] : itens)
    ins.set("F", f.Fatura).set("P", k.first).set("D", descricao[k.first]).set("Q", v.first)
        .set("U", Decimal::fromString(k.second)).set("T", v.second).execute();
  // The condition on SAI keeps a bill already launched from being changed.
  c.execute("UPDATE FATURA SET VALOR = :V, FALTA = :V, DESCONTOGERALPROD = :D, VALORTOTALBRUTOPROD = :B, QUANTPARCELA = :Q, "
            "MONTADO = 'S', IMPRESSO = 'N' WHERE CDFATURA = :F AND COALESCE(SAI, 'N') <> 'S'",
            {{"V", total}, {"D", desc}, {"B", bruto}, {"Q", parcelas}, {"F", f.Fatura}});
  t.commit();
}

// Run after the clock has stopped, on the routine's bill and on the hand-made one, so that both
// times stand for the same outcome: value 2000, 3 instalments, 10 items. The bill must exist,
// since the row is used unchecked.
bool Montada(plat::Connection& c, int Fatura) {
  const plat::Record r = *c.queryOne("SELECT F.VALOR, F.QUANTPARCELA, (SELECT COUNT(*) FROM ITENSFATURA I WHERE I.CDFATURA = "
                                     "F.CDFATURA) FROM FATURA F WHERE F.CDFATURA = :F",
                                     {{"F", Fatura}});
  return r[0].asDecimal() == Decimal(kNotas * 100) && r[1].asInt() == 3 && r[2].asInt() == kLinhas;
}

// A numbered, assembled bill of 500,00 with 3 duplicates and the customer's 5 notices.
int PreparaLancamento(plat::Connection& c) {
  TFaturaPreparada f = PreparaMontagem(c);
  // The lambda is called on the spot to turn the receivable keys into the list of chosen ones that
  // MontaFatura takes.
  MontaFatura(c, f.Fatura, [&] {
    std::vector<TNotaEscolhida> v;
    for (int n : f.Notas) v.push_back({n, true});
    return v;
  }(), {});
  NumeraFatura(c, f.Fatura);
  plat::TransactionScope t(c);
  // Notices left by the previous launch are cleared, so that keys 1 to 5 can be used again and
  // each launch meets the same 5 x 900.
  c.execute("DELETE FROM AVISO");
  for (int a = 1; a <= kAvisos; ++a)
    c.execute("INSERT INTO AVISO (CDAVISO, CDCLIENTE, VALOR, FALTA, MONTADO) VALUES (:A, 1, 900, 900, 'N')", {{"A", a}});
  t.commit();
  return f.Fatura;
}

// The launch by hand in one transaction: the bill is marked, its open value is used up against the
// customer's notices in key order, and the same value moves between the customer's two balances.
void LancaAMao(plat::Connection& c, int Fatura) {
  plat::TransactionScope t(c);
  const plat::Record f = *c.queryOne("SELECT CDCLIENTE, FALTA FROM FATURA WHERE CDFATURA = :F", {{"F", Fatura}});
  c.execute("UPDATE FATURA SET SAI = 'S', PAGO = 'N', ACAO = 'N' WHERE CDFATURA = :F AND COALESCE(SAI, 'N') <> 'S'",
            {{"F", Fatura}});
  Decimal resto = f[1].asDecimal();
  plat::Statement apaga = c.prepare("DELETE FROM AVISO WHERE CDAVISO = :A");
  plat::Statement baixa = c.prepare("UPDATE AVISO SET FALTA = :F, CDFATURA = NULL, MONTADO = 'N' WHERE CDAVISO = :A");
  for (const plat::Record& a : c.query("SELECT CDAVISO, FALTA FROM AVISO WHERE CDCLIENTE = :C ORDER BY CDAVISO", {{"C", f[0]}})) {
    if (resto.sign() <= 0) break;
    // A notice is removed whole when the rest covers it to within 1: a rest of 899 still removes a
    // notice of 900. For a bill of 2000 the first two go (2000, 1100, 200) and the third is
    // lowered from 900 to 700.
    if (resto >= a[1].asDecimal() - Decimal(1)) {
      apaga.set("A", a[0]).execute();
      // Within that tolerance the difference can fall below zero (899 - 900), so it is held at
      // zero.
      resto = std::max(Decimal(), resto - a[1].asDecimal());
    } else {
      baixa.set("F", a[1].asDecimal() - resto).set("A", a[0]).execute();
      resto = Decimal();
    }
  }
  // Moves the bill's whole open value, read before the loop, not what the notices used up.
  c.execute("UPDATE CLIENTE SET VALORAFATURAR = VALORAFATURAR - :V, VALORFATURADO = VALORFATURADO + :V WHERE CDCLIENTE = :C",
            {{"V", f[1]}, {"C", f[0]}});
  t.commit();
}

struct TResultado {
  std::vector<double> rotina, aMao;
};
// These lists outlive the benchmark functions and are not cleared, so a repeated benchmark adds to
// its earlier times. The invoices have no hand-made side, and notas.aMao stays empty.
TResultado montagem, lancamento, notas;

void Publica(benchmark::State& state, const TResultado& r) {
  const double a = Mediana(r.rotina), b = Mediana(r.aMao);
  state.counters["rotina_ms"] = a;
  state.counters["a_mao_ms"] = b;
  // The median of an empty list is 0, so the ratio is given as 0 when no hand-made time was taken.
  state.counters["razao"] = b > 0 ? a / b : 0;
}

// Each iteration prepares two equal bills, one for the routine and one for the statements by hand,
// so that neither finds receivables the other has taken. Both sides run in turn on the same
// growing database, which keeps their medians comparable.
void BM_MontaFatura(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    {
      const TFaturaPreparada f = PreparaMontagem(*db);
      std::vector<TNotaEscolhida> v;
      for (int n : f.Notas) v.push_back({n, true});
      const auto a = Relogio::now();
      const bool ok = MontaFatura(*db, f.Fatura, v, {});
      const auto b = Relogio::now();
      // The checks come after the second clock reading and so cost the measurement nothing.
      if (!ok || dialogos.Inesperadas || !Montada(*db, f.Fatura)) {
        // SkipWithError only marks the run as failed; the break is what leaves the loop, before a
        // bad time is stored.
        state.SkipWithError("a fatura não foi montada");
        break;
      }
      montagem.rotina.push_back(Ms(a, b));
      // The library expects seconds, hence the division by 1000. Only the routine's time goes to
      // it; the hand-made time shows up in the counters.
      state.SetIterationTime(Ms(a, b) / 1000);
    }
    const TFaturaPreparada f = PreparaMontagem(*db);
    const auto a = Relogio::now();
    MontaAMao(*db, f);
    const auto b = Relogio::now();
    if (!Montada(*db, f.Fatura)) {
      state.SkipWithError("a fatura não foi montada à mão");
      break;
    }
    montagem.aMao.push_back(Ms(a, b));
  }
  Publica(state, montagem);
}
// Manual time makes the library report the value set in each iteration, leaving out the
// preparation. The fixed count stops it from choosing its own number of iterations, each of which
// carries that untimed work.
BENCHMARK(BM_MontaFatura)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void BM_LancaFatura(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    {
      // PreparaLancamento assembles, numbers and puts the notices back before each side, so
      // routine and hand-made launch start from the same state.
      const int f = PreparaLancamento(*db);
      const auto a = Relogio::now();
      const bool ok = LancaFatura(*db, f, false);
      const auto b = Relogio::now();
      if (!ok || dialogos.Inesperadas) {
        state.SkipWithError("a fatura não foi lançada");
        break;
      }
      lancamento.rotina.push_back(Ms(a, b));
      state.SetIterationTime(Ms(a, b) / 1000);
    }
    const int f = PreparaLancamento(*db);
    const auto a = Relogio::now();
    LancaAMao(*db, f);
    const auto b = Relogio::now();
    lancamento.aMao.push_back(Ms(a, b));
  }
  Publica(state, lancamento);
}
BENCHMARK(BM_LancaFatura)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The invoices are made on a window-free invoice, reused as the hidden window is; each one done
// is written on the paper invoice's text page and the page saved to a file, as printing to a file.
struct TAlvoBench : TAlvoNotaDaFatura {
  TAlvoBench(plat::Connection& c, QString Arquivo) : nota(&c), conexao(c), arquivo(std::move(Arquivo)) {}
  TNotaFiscalSaida nota;
  plat::Connection& conexao;
  QString arquivo;
  int completas = 0;
  TNotaFiscalSaida& Nota() override { return nota; }
  void EscolheCliente(int) override {
    // Fills in the same state and type as the customer row that Prepara inserts.
    nota.Tb_NotaSaida.FieldByName(QStringLiteral("UF")).SetAsString(QStringLiteral("SP"));
    nota.Tb_NotaSaida.FieldByName(QStringLiteral("TIPOCLIENTE")).SetAsString(QStringLiteral("J"));
  }
  void NotaCompleta(int, bool) override {
    plat::TextDocument d(PaginaNotaProdutos());
    ImprimeNotaProdutos(d, LeNotaParaImpressao(nota, conexao));
    QFile f(arquivo);
    // An invoice counts only when its text reached the file, so a failed open or write shows up as
    // a short count. Appending keeps the invoices of one bill together in the same file.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(d.plainText().toUtf8()) > 0) ++completas;
  }
};

void BM_NotasDaFatura45Itens(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    const int f = InsereFatura(*db, 1, 30, Decimal(450), Decimal(450), QStringLiteral("BOLETO"));
    {
      plat::TransactionScope t(*db);
      // Puts the bill straight into its assembled state, without receivables: 45 items of 10 make
      // the 450, and 5000 plus the key gives each bill its own number.
      db->execute("UPDATE FATURA SET MONTADO = 'S', QUANTPARCELA = 3, VALORTOTALBRUTOPROD = 450, DESCONTOGERALPROD = 0, "
                  "NUMERO = :N WHERE CDFATURA = :F",
                  {{"N", 5000 + f}, {"F", f}});
      plat::Statement i = db->prepare("INSERT INTO ITENSFATURA (CDITENSFATURA, CDFATURA, CDPRODUTO, DESCRICAO, QUANT, "
                                      "VALORUNITARIO, VALORTOTAL, PROD_OU_SERV) VALUES (1, :F, :P, 'X', 1, 10, 10, 'P')");
      for (int p = 1; p <= 45; ++p) i.set("F", f).set("P", p).execute();
      t.commit();
    }
    // A new folder and target for each iteration: the file starts empty, the count starts at zero,
    // and the folder is removed at the end of the iteration.
    QTemporaryDir pasta;
    TAlvoBench alvo(*db, pasta.filePath(QStringLiteral("notas.txt")));
    TOpcoesNotasDaFatura o;
    o.ItensPorPagina = 20;
    // The same target serves each invoice. It is captured by reference, so it must outlive the
    // call below.
    o.Alvo = [&](int) { return &alvo; };
    const auto a = Relogio::now();
    const int n = ConstroiNotasDaFatura(*db, f, o);
    const auto b = Relogio::now();
    // 45 items at 20 to a page make invoices of 20, 20 and 5, so both counts must be 3.
    if (n != 3 || alvo.completas != 3 || dialogos.Inesperadas) {
      state.SkipWithError("as notas não foram feitas");
      break;
    }
    notas.rotina.push_back(Ms(a, b));
    state.SetIterationTime(Ms(a, b) / 1000);
  }
  state.counters["rotina_ms"] = Mediana(notas.rotina);
  // The limit is only printed beside the median; going over it does not fail the run.
  state.counters["limite_ms"] = 300;
}
BENCHMARK(BM_NotasDaFatura45Itens)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An unknown option ends the program with 1 before any benchmark or database is started.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
