// What a service-order quote costs: the save of a quote of 20 product and 10 service lines by its
// routine (a) against its statements prepared and run by hand in one transaction (b); the
// conversion of such a quote into an open service order by its routine (c) against the same rows
// written by hand in one transaction (d). (a) and (c) are meant to stay within 1.3 times (b) and (d).
#include <benchmark/benchmark.h>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/service_orders/UGeraOSOrcamento.h"
#include "norvane/service_orders/UGravacaoOrcamentoOS.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

// Each benchmark function builds its own Banco, so routine and hand-written runs start from the
// same rows: one open cash day, customer 10 and products 1 to 20. Within a run the saved quotes
// and orders pile up from one iteration to the next.
struct Banco {
  plat::test::TestDatabase db;
  plat::Connection& c() { return db.connection(); }
  Banco() {
    c().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (CURRENT_DATE, 'N')");
    c().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO) VALUES (10, 'CLIENTE', 'ATIVO')");
    // The stock starts at 100,000,000 because each conversion takes a piece of every product; a
    // thousand iterations leave 99,999,000, so the run stays far from zero.
    for (int i = 1; i <= 20; ++i)
      c().execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
                  "VALUES (:C, 'PECA', 10, 4, 100000000, 0)",
                  {{"C", i}});
  }
  // The procedure's name is joined into the SQL, since a name cannot be bound as a parameter;
  // callers pass literals. The new key comes back in the output CODIGO.
  int Chave(const char* Procedimento) {
    return int(c().execute(std::string("EXECUTE PROCEDURE ") + Procedimento).outputs["CODIGO"].asInt());
  }
  // A quote of 20 products and 10 services with fresh keys.
  TOrcamentoOS Orcamento() {
    // One quote costs 31 key calls, one for the header and 30 for the lines, which is why Proximo
    // makes it with the timer paused.
    TOrcamentoOS O = NovoOrcamentoOS(Chave("INCREMENTA_ORCAMENTO"), QDate::currentDate(), QTime::currentTime(), 15, 1);
    O.CDCLIENTE = 10;
    O.NOMECLIENTE = QStringLiteral("CLIENTE");
    for (int i = 1; i <= 30; ++i) {
      TLinhaOrcamentoOS L;
      L.CDITEMORCAMENTO = Chave("INCREMENTA_ITENSORCAMENTO");
      if (i <= 20) L.CDPRODUTO = i;
      else L.CDSERVICO = i;
      L.DESCRICAO = QStringLiteral("ITEM");
      L.QUANTIDADE = 1;
      L.VALORUNITARIO = 10;
      // The line is calculated before push_back copies it into its list; the quote's totals follow
      // once all 30 lines are in.
      RecalculaLinhaOrcamentoOS(L);
      (i <= 20 ? O.Produtos : O.Servicos).push_back(L);
    }
    RecalculaTotaisOrcamentoOS(O);
    return O;
  }
  // The next iteration's quote, made (and saved when asked) outside the timing.
  TOrcamentoOS Proximo(benchmark::State& state, bool Gravado) {
    // The save benchmarks pass false because saving is what they time; the conversions pass true
    // because they start from a stored quote.
    state.PauseTiming();
    TOrcamentoOS O = Orcamento();
    if (Gravado) GravaOrcamentoOS(c(), O, {});
    state.ResumeTiming();
    return O;
  }
};

void GravacaoPelaRotina(benchmark::State& state) {
  Banco b;
  for (auto _ : state) {
    TOrcamentoOS O = b.Proximo(state, false);
    GravaOrcamentoOS(b.c(), O, {});
  }
}
BENCHMARK(GravacaoPelaRotina)->Unit(benchmark::kMillisecond);

// The baseline for GravacaoPelaRotina: a quote of the same shape, written inside one transaction.
// A statement added to the routine's save has to be added here too, or the ratio stops comparing
// like with like.
void GravacaoAMao(benchmark::State& state) {
  Banco b;
  for (auto _ : state) {
    TOrcamentoOS O = b.Proximo(state, false);
    plat::TransactionScope T(b.c());
    // The newest cash day still open dates the products, the header and the customer alike,
    // instead of the computer's date.
    const QDate Dia = b.c().scalar("SELECT FIRST 1 DATA FROM CAIXADIARIO WHERE LANCADO = 'N' ORDER BY DATA DESC").asDate();
    // Prepared once and run 20 times, so the statement is parsed once per quote.
    plat::Statement Saida = b.c().prepare("UPDATE PRODUTO SET ULTDTSAIDA = :D WHERE CDPRODUTO = :P");
    for (const auto& L : O.Produtos) Saida.set({{"D", Dia}, {"P", *L.CDPRODUTO}}).execute();
    // The save's own header statement, every column bound, and its read of the stored lines.
    O.DATA = Dia;
    ResumoOrcamentoOS(O);
    // The parameters are taken from O after DATA has received the cash day, so the header stores
    // that day and not the one given to NovoOrcamentoOS.
    b.c().execute(SqlCabecalhoOrcamentoOS(), ParametrosCabecalhoOrcamentoOS(O));
    b.c().execute("UPDATE CLIENTE SET DTULTIMOMOV = :D WHERE CDCLIENTE = 10", {{"D", Dia}});
    // The quote's key is fresh and its lines go in further down, so this measures the query
    // itself, not the fetching of rows. DoNotOptimize keeps the result in use.
    benchmark::DoNotOptimize(b.c().query(SqlLinhasGravadasOrcamentoOS(), {{"PCDORCAMENTO", O.CDORCAMENTO}}));
    // Every column of a line bound, as the save writes it.
    plat::Statement Linha = b.c().prepare(
        "INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDPRODUTO, CDSERVICO, CDTIPO, QUANTIDADE, VALORUNITARIO, "
        "VALORTOTAL, DESCONTO, VALORCDESC, QUANTANTERIOR, DESCRICAO, TIPOESTOQUE, CDFUNC, NUMORIGINAL, CADASTRADO) VALUES "
        "(:I, :C, :P, :S, :T, :Q, :U, :V, :D, :L, :A, :X, :E, :F, :N, :K)");
    // One prepared insert serves both lists, 20 products and then 10 services. CDSERVICO is bound
    // as null whenever the line has a product.
    for (const auto* Lista : {&O.Produtos, &O.Servicos})
      for (const auto& L : *Lista)
        Linha
            .set({{"I", L.CDITEMORCAMENTO}, {"C", O.CDORCAMENTO}, {"P", L.CDPRODUTO},
                  {"S", L.CDPRODUTO ? plat::Value() : plat::Value(L.CDSERVICO)}, {"T", plat::Value()},
                  {"Q", L.QUANTIDADE}, {"U", L.VALORUNITARIO}, {"V", L.VALORTOTAL}, {"D", L.DESCONTO},
                  {"L", L.VALORCDESC}, {"A", L.QUANTIDADE}, {"X", L.DESCRICAO}, {"E", plat::Value()},
                  {"F", plat::Value()}, {"N", L.NUMORIGINAL}, {"K", L.CADASTRADO}})
            .execute();
    // The commit falls inside the timed region, so its cost counts.
    T.commit();
  }
}
BENCHMARK(GravacaoAMao)->Unit(benchmark::kMillisecond);

void ConversaoPelaRotina(benchmark::State& state) {
  Banco b;
  for (auto _ : state) {
    TOrcamentoOS O = b.Proximo(state, true);
    GeraOSDoOrcamento(b.c(), O, {QDate::currentDate(), QTime::currentTime()});
  }
}
BENCHMARK(ConversaoPelaRotina)->Unit(benchmark::kMillisecond);

// The baseline for ConversaoPelaRotina. The order's header goes in first, then its lines with
// their stock movements, then the totals, and the quote is deleted last, all in one transaction.
void ConversaoAMao(benchmark::State& state) {
  Banco b;
  for (auto _ : state) {
    TOrcamentoOS O = b.Proximo(state, true);
    plat::TransactionScope T(b.c());
    const int Os = b.Chave("INCREMENTA_ORDEMSERVICO");
    // This key is drawn and dropped: no statement here stores it, so only the cost of the call
    // counts.
    b.Chave("INCREMENTA_RECEBIMENTO");
    // The name :C appears twice and takes one value: with key 7, both CDORDEMSERVICO and CDOSMAE
    // become 7.
    b.c().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, CDOSMAE, LETRAFILHA, CDCLIENTE, NOMECLIENTE, DATA, EFETIVADO, "
                  "VALORTOTAL, VALORCDESC) VALUES (:C, :C, '0', 10, 'CLIENTE', CURRENT_DATE, 'O', :V, :V)",
                  {{"C", Os}, {"V", O.VALORTOTAL}});
    plat::Statement ChaveItem = b.c().prepare("EXECUTE PROCEDURE INCREMENTA_ITENSORDEMSERVICO");
    // WITH LOCK holds each product row until the transaction ends, so no other transaction can
    // change its stock meanwhile. Firebird locks a row when it is fetched, hence the fetchAll
    // below although the values are not used.
    plat::Statement Produto = b.c().prepare("SELECT ESTOQUEPREVISTO, PRECOCUSTO FROM PRODUTO WHERE CDPRODUTO = :P WITH LOCK");
    // Every column of a line bound, as the conversion writes it.
    plat::Statement Linha = b.c().prepare(
        "INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, CDSERVICO, CDTIPO, QUANTIDADE, "
        "VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC, DESCRICAO, CDFUNC, QUANTANTERIOR, DEVOLVIDOS, LUCRO, TIPOESTOQUE, "
        "CADASTRADO) VALUES (:I, :C, :P, :S, :T, :Q, :U, :V, :D, :L, :X, :F, :A, 0, :R, :E, 'S')");
    // The key comes in as an argument because a product's stock movement needs it before the line
    // is inserted. LUCRO receives the discounted value on product lines and null on services.
    auto Insere = [&](int Item, const TLinhaOrcamentoOS& L) {
      Linha
          .set({{"I", Item}, {"C", Os}, {"P", L.CDPRODUTO}, {"S", L.CDPRODUTO ? plat::Value() : plat::Value(L.CDSERVICO)},
                {"T", plat::Value()}, {"Q", L.QUANTIDADE}, {"U", L.VALORUNITARIO}, {"V", L.VALORTOTAL},
                {"D", L.DESCONTO}, {"L", L.VALORCDESC}, {"X", L.DESCRICAO}, {"F", plat::Value()}, {"A", L.QUANTIDADE},
                {"R", L.CDPRODUTO ? plat::Value(L.VALORCDESC) : plat::Value()}, {"E", plat::Value()}})
          .execute();
    };
    // Built on the same connection as the transaction above, so the movements are part of it.
    TMovimentacaoEstoque Estoque(b.c());
    for (const auto& L : O.Produtos) {
      const int Item = int(ChaveItem.execute().outputs["CODIGO"].asInt());
      Produto.set("P", *L.CDPRODUTO).fetchAll();
      // A new context for each product ties the movement to the order and to that line's key.
      TContextoMovimentacao Contexto;
      Contexto.Tipo = QStringLiteral("OS");
      Contexto.CdTabelaOriginada = Os;
      Contexto.CdItemTabelaOriginada = Item;
      // The -1 matches the quantity of 1 that Orcamento gives every line; change both together.
      Estoque.Movimenta(*L.CDPRODUTO, Contexto, TEstoqueMovimentado::Disponivel, Decimal(-1));
      Insere(Item, L);
    }
    // Services move no stock, so they need only a key and the insert.
    for (const auto& L : O.Servicos) Insere(int(ChaveItem.execute().outputs["CODIGO"].asInt()), L);
    // The 30 is the 20 products plus 10 services of Orcamento and has to follow its line count.
    b.c().execute("UPDATE ORDEMSERVICO SET QUANTIDADEITENS = 30, VALORTOTAL = :V, VALORCDESC = :V, "
                  "VALORTOTALPRODUTOS = :V WHERE CDORDEMSERVICO = :C",
                  {{"V", O.VALORTOTAL}, {"C", Os}});
    // Deleting the quote in the transaction that creates the order means neither change is kept
    // without the other.
    b.c().execute("DELETE FROM ORCAMENTO WHERE CDORCAMENTO = :C", {{"C", O.CDORCAMENTO}});
    T.commit();
  }
}
BENCHMARK(ConversaoAMao)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
