// What the comparison list's apply costs over the plain statements it stands for: 100 ticked lines
// of one invoice applied by AtualizaEstoquePrecos (each line taken while not applied, its product's
// grouping read, its costs and prices, its stock moved under the invoice's context with one history
// row, the invoice's mark), against the same statements prepared once and run by hand in one
// transaction. Meant to stay within 1.3 times the plain counterpart.
#include <benchmark/benchmark.h>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/purchasing/UListaComparativa.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// Both the seeded rows and the lines handed to the apply run from 1 to this count, so every line
// passed in has its row in ITENSNOTACOMPRA and its product in PRODUTO.
constexpr int kLinhas = 100;

// Parses the amount from text, so a figure such as 9.5 or 10.4 never passes through a binary
// double.
plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

// The database is built on the first call and kept for the whole run; the pointer is never
// deleted. Both benchmarks work on the same rows, so whatever one changes and Reabre does not put
// back is still there for the other.
plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase;
    plat::Connection& c = **d;
    plat::TransactionScope t(c);
    c.execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (3, 'ACME PECAS')");
    c.execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '1102', 'COMPRA')");
    c.execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CDFORNECEDOR, CDCFOP, DTEMISSAO, CORRIGIDO) "
              "VALUES (1, '100', 3, 1, CURRENT_DATE, 'N')");
    plat::Statement produto = c.prepare(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTOQUE, ESTOQUEPREVISTO, PRECOCUSTO, PRECOVENDA) "
        "VALUES (:C, :D, :N, 10, 10, 8, 12)");
    plat::Statement linha = c.prepare(
        "INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, DESCRICAO, NUMORIGINAL, "
        "UNIDADE, QUANT, PRECOVENDA_NOVO, LISTA_COMPARATIVA, CORRIGIDO) VALUES (:C, 1, :C, :C, :D, :N, 'UN', 2, 15, "
        "'S', 'N')");
    for (int i = 1; i <= kLinhas; ++i) {
      const QString desc = QStringLiteral("PRODUTO %1").arg(i), num = QStringLiteral("N-%1").arg(i);
      produto.set({{"C", i}, {"D", desc}, {"N", num}}).execute();
      linha.set({{"C", i}, {"D", desc}, {"N", num}}).execute();
    }
    t.commit();
    return d;
  }();
  return *db;
}

// Builds the lines in memory with the same keys, descriptions and part numbers that Banco stores.
// The new sale price, 15, and PrecoVenda, 16, differ on purpose in the data: the plain side writes
// the first to PRECOVENDA and the second to PVENDANOTA.
std::vector<TLinhaListaComparativa> Linhas() {
  std::vector<TLinhaListaComparativa> r;
  for (int i = 1; i <= kLinhas; ++i) {
    TLinhaListaComparativa l;
    l.CdItensNotaCompra = l.CdProduto = i;
    l.Descricao = QStringLiteral("PRODUTO %1").arg(i);
    l.NumOriginal = QStringLiteral("N-%1").arg(i);
    l.Localizacao = QStringLiteral("A1");
    l.Unidade = QStringLiteral("UN");
    l.Quant = D("2");
    l.PrecoVendaNovo = D("15");
    l.PrecoVenda = D("16");
    l.PrecoMinimoMp = D("11");
    l.PrecoCustoMp = D("9.5");
    l.PCustoReal = D("10.4");
    l.ValCompraCDesc = D("9.8");
    l.DtEntrada = QDate(2026, 3, 10);
    r.push_back(l);
  }
  return r;
}

// Puts the lines and the invoice back to not applied. Without it the plain side's conditional
// update would match no line from the second round on. Product prices and stock are not restored:
// by hand, each round adds another 2 units to each product.
void Reabre(plat::Connection& c) {
  c.execute("UPDATE ITENSNOTACOMPRA SET CORRIGIDO = 'N', LISTA_COMPARATIVA = 'S' WHERE CDNOTACOMPRA = 1");
  c.execute("UPDATE NOTACOMPRA SET CORRIGIDO = 'N' WHERE CDNOTACOMPRA = 1");
}

// Must agree with the invoice Banco inserts: key 1, number 100, CFOP 1102, supplier 3.
const TNotaListaComparativa kNota{1, QStringLiteral("100"), QStringLiteral("1102"), 3, QStringLiteral("ACME PECAS"), false};

void BM_AplicaListaComparativa(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const std::vector<TLinhaListaComparativa> linhas = Linhas();
  TOpcoesListaComparativa opcoes;
  opcoes.ChavePrecoCusto = QStringLiteral("ABCDEFGHIJ");
  for (auto _ : state) {
    state.PauseTiming();
    Reabre(c);
    state.ResumeTiming();
    benchmark::DoNotOptimize(AtualizaEstoquePrecos(c, kNota, linhas, opcoes).Aplicadas);
  }
}
BENCHMARK(BM_AplicaListaComparativa)->Unit(benchmark::kMillisecond);

// The statements are prepared inside the timed part, once a round, and then run for each of the
// 100 lines, so a round pays each preparation once.
void BM_AplicaListaComparativaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const std::vector<TLinhaListaComparativa> linhas = Linhas();
  for (auto _ : state) {
    state.PauseTiming();
    Reabre(c);
    state.ResumeTiming();
    plat::TransactionScope t(c);
    // Takes the line only while it is not applied. IS DISTINCT FROM also lets a NULL mark through,
    // where a plain <> would yield NULL and skip the row.
    plat::Statement toma = c.prepare(
        "UPDATE ITENSNOTACOMPRA SET PRECOVENDA_NOVO = :P, LISTA_COMPARATIVA = 'N', CORRIGIDO = 'S' "
        "WHERE CDITENSNOTACOMPRA = :C AND CDNOTACOMPRA = 1 AND CORRIGIDO IS DISTINCT FROM 'S'");
    // The grouping is fetched for its cost alone; the quantities below are used as they come.
    plat::Statement agrup =
        c.prepare("SELECT AGRUPAMENTOUNIDADE, AGRUPAMENTOQUANTIDADE FROM PRODUTO WHERE CDPRODUTO = :C");
    // Each history column is filled before the column it copies is overwritten. Starting from a
    // cost of 8, the first round leaves ULTIMOCUSTO at 8 and PRECOCUSTO at 9.5; the second moves 8
    // on to ULTIMOCUSTO1 and puts 9.5 in ULTIMOCUSTO.
    plat::Statement precos = c.prepare(
        "UPDATE PRODUTO SET QUANTENTRADA = :Q, ULTDTENT = :D, NUMORIGINAL = :N, DESCRICAO = :DS, LOCALIZACAO = :L, "
        "ULTIMOCUSTO1 = ULTIMOCUSTO, ULTIMOCUSTO = PRECOCUSTO, ULTPRECOVENDA1 = ULTPRECOVENDA, ULTPRECOVENDA = PRECOVENDA, "
        "ULTPRECOMINIMO1 = ULTPRECOMINIMO, ULTPRECOMINIMO = PRECOMINIMO, PRECOCUSTO = :MP, PRECOCUSTOFISCAL = :MP, "
        "PRECOMINIMO = :MIN, PRECOVENDA = :PV, PVENDANOTA = :PN, PRECOCUSTO_CRIPTOGRAFADO = :CR, PRECOCOMPRADO = :PC, "
        "PRECOCUSTOREALNOTA = :R, VALLUCRO = :LU, LISTA_COMPARATIVA = 'N', CORRIGIDO = 'S', VALICMSCOMPRA = 0, "
        "VALIPICOMPRA = 0, VALFRETECOMPRA = 0, VALOUTROCOMPRA = 0, VALIMPOSTOVENDA = 0, CDFORNECEDOR = 3, "
        "FORNECEDOR = 'ACME PECAS' WHERE CDPRODUTO = :C");
    plat::Statement carimbo = c.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
    // COALESCE counts a NULL stock as zero; otherwise NULL plus 2 would stay NULL and the entry
    // would be lost.
    plat::Statement estoque = c.prepare(
        "UPDATE PRODUTO SET ESTOQUE = COALESCE(ESTOQUE, 0) + :F, ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) + :P, "
        "ESTMEDIO = COALESCE(ESTMEDIO, 0) + :M WHERE CDPRODUTO = :C");
    plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
    for (const TLinhaListaComparativa& l : linhas) {
      toma.set({{"P", l.PrecoVendaNovo}, {"C", l.CdItensNotaCompra}}).execute();
      benchmark::DoNotOptimize(agrup.set("C", l.CdProduto).fetchAll());
      precos
          .set({{"Q", l.Quant}, {"D", l.DtEntrada}, {"N", l.NumOriginal}, {"DS", l.Descricao}, {"L", l.Localizacao},
                {"MP", l.PrecoCustoMp}, {"MIN", l.PrecoMinimoMp}, {"PV", l.PrecoVendaNovo}, {"PN", l.PrecoVenda},
                {"CR", "IE,JJ"}, {"PC", l.ValCompraCDesc}, {"R", l.PCustoReal}, {"LU", l.PrecoVendaNovo - l.PrecoCustoMp},
                {"C", l.CdProduto}})
          .execute();
      // The context goes in before the stock update and is cleared after it, line by line. Moving
      // the update outside that pair would record the movement without this invoice and line as
      // its origin.
      TContextoMovimentacao x;
      x.Tipo = QStringLiteral("NF COMPRA");
      x.CdTabelaOriginada = 1;
      x.CdItemTabelaOriginada = l.CdItensNotaCompra;
      x.NumDocumento = QStringLiteral("100");
      x.CdFornecedorHist = 3;
      DefineCarimboMovimentacao(carimbo, l.CdProduto, x);
      carimbo.execute();
      estoque.set({{"F", l.Quant}, {"P", l.Quant}, {"M", 0}, {"C", l.CdProduto}}).execute();
      limpa.set("PCDPRODUTO", l.CdProduto).execute();
    }
    // The invoice is marked only when no listed line is still waiting. The count sees this
    // transaction's own updates, so after the 100 lines it is zero and the mark is written.
    if (c.scalar("SELECT COUNT(*) FROM ITENSNOTACOMPRA WHERE CDNOTACOMPRA = 1 AND LISTA_COMPARATIVA = 'S' "
                 "AND CORRIGIDO IS DISTINCT FROM 'S'")
            .asInt() == 0)
      c.execute("UPDATE NOTACOMPRA SET CORRIGIDO = 'S' WHERE CDNOTACOMPRA = 1");
    t.commit();
  }
}
BENCHMARK(BM_AplicaListaComparativaPorInstrucao)->Unit(benchmark::kMillisecond);

}  // namespace

// No window is opened here, so the library's own main is enough.
BENCHMARK_MAIN();
