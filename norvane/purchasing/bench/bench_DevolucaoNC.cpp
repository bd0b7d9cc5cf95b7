// What the save of a return to a supplier costs over the plain statements it stands for: a return
// of 20 lines with its return invoice (the checks' reads, the header, each line's stock out under
// its stamp, the returned quantity, the line row, the invoice from the counter with its 20 items
// and totals) through GravaDevolucaoNC, against the same reads and writes prepared and run by hand
// in one transaction. Meant to stay within 1.3 times its plain counterpart.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/purchasing/U_DevolucaoNC.h"
#include "norvane/purchasing/bench/SemCaixasDeBench.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

// Products, purchase lines and return lines all run from 1 to this number, so one index serves as
// the key for each.
constexpr int kLinhas = 20;

// Decimals are built from text, so amounts such as 12.5 never pass through a binary floating-point
// value.
plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

// Builds the database on the first call and hands the same one to both benchmarks until the
// process ends. The rows and returned quantities left by one benchmark are thus still there when
// the other runs.
plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase;
    plat::Connection& c = **d;
    plat::TransactionScope t(c);
    // The company and supplier 1 are both in PR, so the return takes CFOP_DEVOLUCAO_DENTRO, 5202,
    // which has to be registered in CFOP below. Changing either state would select 6202, which is
    // not inserted here.
    c.execute("UPDATE EMPRESA SET UF = 'PR'");
    c.execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = 'N', CFOP_DEVOLUCAO_DENTRO = '5202', "
              "CFOP_DEVOLUCAO_FORA = '6202', NUMNOTAFISCAL = 1");
    // The save refuses to run without an open cash day; this row with LANCADO 'N' supplies it.
    c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (CURRENT_DATE, 'N')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5202', 'DEVOLUCAO')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (2, '1102', 'COMPRA')");
    c.execute("INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '060', 'ST')");
    c.execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, TIPO, CPF_CNPJ, IE_RG, ENDERECO, BAIRRO, CEP, CIDADE, UF, FONE) "
              "VALUES (1, 'ACME PECAS', 'J', '11.222.333/0001-81', '123456', 'RUA A', 'CENTRO', '87000000', 'MARINGA', "
              "'PR', '4433221100')");
    c.execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, UF, VALORTOTALPRODUTOS, DESCONTO, "
              "CORRIGIDO) VALUES (1, '12345678', 1, 2, 'PR', 1000, 50, 'S')");
    plat::Statement produto = c.prepare(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, UNIDADE, ESTOQUE, ESTOQUEPREVISTO) "
        "VALUES (:C, :D, :N, 'UN', 1000000, 1000000)");
    // Each run returns one more unit of every line, and a line accepts returns only up to QUANT.
    // The quantity of 1,000,000 leaves room for that many saves across both benchmarks; a small
    // one would make later saves fail. The product's key doubles as the purchase line's key.
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, QUANT, DEVOLVIDOS, VALORUNITARIO, "
        "VALORTOTAL, IPI, ICMS, CDSITTRIBUTARIA) VALUES (:C, 1, :C, 1000000, 0, 12.5, 12500000, 5, 12, 1)");
    for (int i = 1; i <= kLinhas; ++i) {
      produto.set({{"C", i}, {"D", QStringLiteral("PRODUTO %1").arg(i)}, {"N", QStringLiteral("N-%1").arg(i)}}).execute();
      linha.set({{"C", i}}).execute();
    }
    t.commit();
    return d;
  }();
  return *db;
}

// A return of one unit of every line, its keys drawn as the screen draws them (at the start and at
// each pick).
TDevolucaoNC NovaDevolucao(plat::Connection& c) {
  // Tipo and TipoEstoque keep their defaults 'P' and 'D', so this is a partial return that takes
  // from both ESTOQUE and ESTOQUEPREVISTO.
  TDevolucaoNC d;
  // The header and line keys are drawn anew for each return because every iteration leaves its
  // rows in the database.
  d.CdDevolucaoNC = NovaChaveDevolucaoNC(c);
  d.Data = plat::Clock::Date();
  d.Hora = plat::Clock::Time();
  d.CdFunc = 1;
  d.CdNotaCompra = 1;
  d.NumNota = QStringLiteral("12345678");
  d.CdFornecedor = 1;
  d.NomeFornecedor = QStringLiteral("ACME PECAS");
  // With 20 lines of 12.50 the return totals 250.00, and its discount share is 50 / 1000 x 250 =
  // 12.50.
  d.DescontoNota = D("50");
  d.TotalProdutosNota = D("1000");
  for (int i = 1; i <= kLinhas; ++i) {
    TLinhaDevolucaoNC l;
    l.CdItemDevolucaoNC = NovaChaveItemDevolucaoNC(c);
    l.CdItemNotaCompra = i;
    l.CdProduto = i;
    l.Descricao = QStringLiteral("PRODUTO %1").arg(i);
    l.Quantidade = D("1");
    l.QuantAnterior = D("1000");
    l.ValorUnitCDesc = D("12.5");
    l.ValorCDesc = D("12.50");
    l.Motivo = QStringLiteral("DEFEITO");
    d.Linhas.push_back(l);
  }
  return d;
}

// Times the real save alone: building the return and drawing its keys happen while the clock is
// paused.
void BM_GravaDevolucaoNC(benchmark::State& state) {
  // A refusal or a failure shows a message box, which would otherwise wait for a click and hang
  // the run.
  SemCaixasDeBench caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    const TDevolucaoNC d = NovaDevolucao(c);
    state.ResumeTiming();
    // A save that was refused or rolled back does less work, so it is reported as an error instead
    // of passing for a fast time.
    if (!GravaDevolucaoNC(c, d).Gravada) state.SkipWithError("a devolução não foi gravada");
  }
  // The service in force points at a local object, so the former one must be back before the
  // function returns.
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_GravaDevolucaoNC)->Unit(benchmark::kMillisecond);

// The plain counterpart repeats the save's statements by hand. A statement added to or dropped
// from the save should be matched here, or the ratio between the two no longer measures the same
// work.
void BM_GravaDevolucaoNCPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    const TDevolucaoNC d = NovaDevolucao(c);
    state.ResumeTiming();
    // The checks' reads.
    benchmark::DoNotOptimize(c.scalar("SELECT FIRST 1 DATA FROM CAIXADIARIO WHERE LANCADO = 'N'"));
    benchmark::DoNotOptimize(c.scalar("SELECT USABLOQ_SUPERSENHA FROM CONFIGURACAO"));
    benchmark::DoNotOptimize(c.scalar("SELECT FIRST 1 UF FROM EMPRESA"));
    benchmark::DoNotOptimize(c.scalar("SELECT UF FROM FORNECEDOR WHERE CDFORNECEDOR = 1"));
    // The key found here is used for the invoice header and for each of its items.
    const plat::Value cfop = c.scalar("SELECT FIRST 1 CDCFOP FROM CFOP WHERE CFOP = '5202'");
    // The unit opens after the checks' reads, as in the save, so only the writes and the reads
    // made for the invoice run inside it.
    plat::TransactionScope t(c);
    c.execute("INSERT INTO DEVOLUCAONC (CDDEVOLUCAONC, DATA, HORA, CDFUNC, TIPO, CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, "
              "NOMEFORNECEDOR, TIPOESTOQUE, DESCONTO, VALORTOTAL) VALUES (:C, :D, :H, 1, 'P', 1, '12345678', 1, "
              "'ACME PECAS', 'D', :DS, :T)",
              {{"C", d.CdDevolucaoNC}, {"D", d.Data}, {"H", d.Hora}, {"DS", d.Desconto()}, {"T", d.Total()}});
    // The statements used once per line are prepared before the loop, so each is prepared once per
    // return and not 20 times.
    plat::Statement carimbo = c.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
    // Both pools fall by the same quantity, as stock kind 'D' requires. COALESCE makes an empty
    // pool count as 0; without it the subtraction would leave null.
    plat::Statement estoque = c.prepare(
        "UPDATE PRODUTO SET ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) - :Q, ESTOQUE = COALESCE(ESTOQUE, 0) - :Q "
        "WHERE CDPRODUTO = :P");
    plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
    // The limit sits in the WHERE clause, so testing and raising are one statement. With 1,000,000
    // bought, going from 999,999 to 1,000,000 still passes; one more unit matches no row.
    plat::Statement devolve = c.prepare(
        "UPDATE ITENSNOTACOMPRA SET DEVOLVIDOS = COALESCE(DEVOLVIDOS, 0) + :Q WHERE CDITENSNOTACOMPRA = :C "
        "AND COALESCE(DEVOLVIDOS, 0) + :Q <= QUANT");
    plat::Statement item = c.prepare(
        "INSERT INTO ITENSDEVOLUCAONC (CDITEMDEVOLUCAONC, CDDEVOLUCAONC, CDITEMNOTACOMPRA, CDPRODUTO, QUANTIDADE, "
        "QUANTANTERIOR, VALORUNITCDESC, VALORCDESC, MOTIVO) VALUES (:K, :C, :I, :P, :Q, :QA, :U, :V, :M)");
    for (const TLinhaDevolucaoNC& l : d.Linhas) {
      TContextoMovimentacao x;
      x.Tipo = ContextoDevolucaoNC;
      x.CdTabelaOriginada = d.CdDevolucaoNC;
      x.CdItemTabelaOriginada = l.CdItemDevolucaoNC;
      x.PrecoVendeu = l.ValorUnitCDesc;
      x.DescontoDeu = plat::Decimal();
      x.NumDocumento = d.NumNota;
      // The stamp is written before the stock changes and cleared after it, product by product;
      // keep these three statements in this order.
      DefineCarimboMovimentacao(carimbo, l.CdProduto, x);
      carimbo.execute();
      estoque.set({{"Q", l.Quantidade}, {"P", l.CdProduto}}).execute();
      limpa.set({{"PCDPRODUTO", l.CdProduto}}).execute();
      devolve.set({{"Q", l.Quantidade}, {"C", l.CdItemNotaCompra}}).execute();
      item.set({{"K", l.CdItemDevolucaoNC}, {"C", d.CdDevolucaoNC}, {"I", l.CdItemNotaCompra}, {"P", l.CdProduto},
                {"Q", l.Quantidade}, {"QA", l.QuantAnterior}, {"U", l.ValorUnitCDesc}, {"V", l.ValorCDesc},
                {"M", l.Motivo}})
          .execute();
    }
    // The invoice: its key and number, the supplier, the header, the items with the product's and
    // the purchase line's data, the totals.
    const plat::Value nota = c.execute("EXECUTE PROCEDURE INCREMENTA_NOTASAIDA").outputs[0];
    // The number is drawn inside the transaction, along with the invoice that uses it.
    const plat::Value numero = c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0];
    // The columns are read by position when the header is inserted, so a change in their order
    // must be carried over to the indexes there. The row is used without a test because Banco
    // inserted supplier 1.
    const auto f = c.queryOne(
        "SELECT NOME, CPF_CNPJ, ENDERECO, UF, IE_RG, BAIRRO, CEP, CIDADE, FONE, TIPO FROM FORNECEDOR WHERE CDFORNECEDOR = 1");
    c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA, SAIDAENTRADA, NATUREZA, NOME, CNPJ, ENDERECO, UF, IE, BAIRRO, "
              "CEP, MUNICIPIO, FONE, TIPOCLIENTE, CDCFOP, CDFATURA, SITUACAO, BAIXADO_PROD, DTEMISSAO, DTSAIDAENTRADA, "
              "HSAIDA, TIPOBAIXAESTOQUE, FATURA) VALUES (:C, :N, 'S', 'DEVOLUÇÃO', :NO, :CN, :E, :UF, :IE, :B, :CEP, :M, "
              ":F, :T, :CF, 0, 'S', 'N', CURRENT_DATE, CURRENT_DATE, CURRENT_TIMESTAMP, 'E', '')",
              {{"C", nota}, {"N", numero.asString()}, {"NO", (*f)[0]}, {"CN", (*f)[1]}, {"E", (*f)[2]}, {"UF", (*f)[3]},
               {"IE", (*f)[4]}, {"B", (*f)[5]}, {"CEP", (*f)[6]}, {"M", (*f)[7]}, {"F", (*f)[8]}, {"T", (*f)[9]},
               {"CF", cfop}});
    plat::Statement produto = c.prepare(
        "SELECT P.DESCRICAO, P.NUMORIGINAL, P.UNIDADE, P.REDUCAO_BICMS, P.PESOBRUTO, P.PESOLIQ, P.NCM FROM PRODUTO P "
        "WHERE P.CDPRODUTO = :P");
    // The left join keeps the purchase line's IPI and ICMS even when it has no tax situation;
    // STRIBUTARIA is then null.
    plat::Statement impostos = c.prepare(
        "SELECT S.STRIBUTARIA, I.IPI, I.ICMS FROM ITENSNOTACOMPRA I LEFT JOIN SITTRIBUTARIA S "
        "ON S.CDSITTRIBUTARIA = I.CDSITTRIBUTARIA WHERE I.CDITENSNOTACOMPRA = :C");
    plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSNOTASAIDA");
    plat::Statement linhaNota = c.prepare(
        "INSERT INTO ITENSNOTASAIDA (CDITENSNOTASAIDA, CDNOTASAIDA, PROD_OU_SERV, NUMITEM, CDPRODUTO, NUMORIGINAL, "
        "DESCRICAO, UNIDADE, SITTRIBUTARIA, CDCFOP, QUANT, VALORUNIT, VALORTOTAL, ICMS, IPI, VALIPI) VALUES (:K, :N, "
        "'P', :I, :P, :NO, :D, :U, :S, :CF, :Q, :VU, :VT, :ICMS, :IPI, :VIPI)");
    // Raised before use, so items are numbered 1 to 20, and the last value becomes the invoice's
    // QUANTITENS.
    int numItem = 0;
    plat::Decimal total;
    for (const TLinhaDevolucaoNC& l : d.Linhas) {
      const auto p = produto.set({{"P", l.CdProduto}}).fetchAll();
      // Inside this loop t is the tax row and hides the transaction of the same name, which is
      // visible again at the commit.
      const auto t = impostos.set({{"C", l.CdItemNotaCompra}}).fetchAll();
      // Each line is rounded to the cent before it is summed, so the invoice total equals the sum
      // of its printed items.
      const plat::Decimal vt = (l.Quantidade * l.ValorUnitCDesc).rounded(2, plat::Rounding::HalfAwayFromZero);
      total += vt;
      // The IPI amount is rounded half away from zero: 12.50 x 5 / 100 = 0.625 becomes 0.63.
      linhaNota
          .set({{"K", chave.execute().outputs[0]}, {"N", nota}, {"I", ++numItem}, {"P", l.CdProduto}, {"NO", p[0][1]},
                {"D", p[0][0]}, {"U", p[0][2]}, {"S", t[0][0]}, {"CF", cfop}, {"Q", l.Quantidade},
                {"VU", l.ValorUnitCDesc}, {"VT", vt}, {"ICMS", t[0][2]}, {"IPI", t[0][1]},
                {"VIPI", (vt * t[0][1].asDecimal()).divide(plat::Decimal(100), 2, plat::Rounding::HalfAwayFromZero)}})
          .execute();
    }
    // The share has 8 decimal places and the return's header stores it that way, while the invoice
    // takes it to the cent. Here 250.00 - 12.50 gives 237.50 for both invoice totals.
    const plat::Decimal desconto = d.Desconto().rounded(2, plat::Rounding::HalfAwayFromZero);
    c.execute("UPDATE NOTASAIDA SET DESCONTO = :D, VALORTOTALPRODUTOS = :P, VALORTOTALNOTA = :P, QUANTITENS = :Q, "
              "DADOSADICIONAIS = '' WHERE CDNOTASAIDA = :C",
              {{"D", desconto}, {"P", total - desconto}, {"Q", numItem}, {"C", nota}});
    // The commit stays inside the timing because the save's own commit is timed too.
    t.commit();
  }
}
BENCHMARK(BM_GravaDevolucaoNCPorInstrucao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this variable when the application object is created, so it has to be set first; the
  // run then needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
