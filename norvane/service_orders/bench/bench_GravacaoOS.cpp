// What closing a service order costs: an order of 10 products and 5 services (2 mechanics each),
// paid in cash, on account and by card in 3 instalments, with loyalty rules in force, closed by
// the save routine in its one unit (a), and re-closed (b); against the same rows written by hand
// in one transaction (c). (a) and (b) are meant to stay within 1.3 times (c).
#include <benchmark/benchmark.h>

#include "norvane/service_orders/UGravacaoOS.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;

// Answers the dialogs in place of a user, so that a message raised during a save cannot hold up
// the run: messages get Ok, input requests get no text.
struct CaixasContadas : plat::DialogService {
  plat::DialogResult message(plat::DialogKind, const QString&, const QString&, plat::DialogButtons) override {
    return plat::DialogResult::Ok;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return std::nullopt; }
};

// A database with just the master rows the three benchmarks use. Dates are relative to
// CURRENT_DATE, so the customer's relationship and the points rules are still valid whenever the
// benchmark runs.
struct Banco {
  plat::test::TestDatabase db;
  plat::Connection& c() { return db.connection(); }
  Banco() {
    // The row that the hand-written version looks up with LANCADO = 'N'.
    c().execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (CURRENT_DATE, 'N')");
    // Emptied first, so that key 1 cannot collide with a form of payment the database came with.
    c().execute("DELETE FROM FORMAPAG");
    c().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (1, 1, 'MISTA', 'DNC')");
    c().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, LIMITECREDITO, PRAZOPEDIDO, RELACIONAMENTOATIVO, "
                "RELACIONAMENTOVALIDADE) VALUES (10, 'CLIENTE', 'ATIVO', 100000, 30, 'S', CURRENT_DATE + 365)");
    // Sets the commission: 10 percent of a service of 50 is 5, which the hand-written rows split
    // into 2.5 for each of the two mechanics.
    c().execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (1, 'MECANICA', 10, 'S')");
    for (int i = 1; i <= 10; ++i)
      c().execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
                  "VALUES (:C, 'PECA', 10, 4, 1000000, 0)",
                  {{"C", i}});
    for (int i = 1; i <= 5; ++i)
      c().execute("INSERT INTO SERVICO (CDSERVICO, CDTIPO, DESCRICAO, VALOR) VALUES (:C, 1, 'SERVICO', 50)", {{"C", i}});
    for (int i = 1; i <= 2; ++i)
      c().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (:C, 'MECANICO')", {{"C", i}});
    // One rule for event 5, tied to product 1 with quantity 1, and below it one for event 6, tied
    // to a value of 10. The order contains product 1 and totals 350, and the hand-written version
    // writes one points row for each event.
    c().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, "
                "CDPRODUTO, QUANTIDADE) VALUES (1, 5, 1, CURRENT_DATE + 30, 30, 'S', 1, 1)");
    c().execute("INSERT INTO PONTFORMA (CDPONTFORMA, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, HABILITADO, VALOR, "
                "FORMAPAGAMENTO) VALUES (2, 6, 1, CURRENT_DATE + 30, 30, 'S', 10, 'T')");
  }
};

// An order as the window holds it before its close: header, lines, mechanics and card row.
struct Ordem {
  ClientDataSet o, p, s, m, k;
  std::vector<TItemApagado> apagados;
  // Draws the order and receipt keys first, since the header, the lines and the card query depend
  // on them, then opens the five datasets and fills them. The amounts must agree: 10 products at
  // 10 plus 5 services at 50 make 350, paid as 100 in cash, 100 on account and 150 by card.
  explicit Ordem(plat::Connection& c) : o(&c), p(&c), s(&c), m(&c), k(&c) {
    const Value os = c.execute("EXECUTE PROCEDURE INCREMENTA_ORDEMSERVICO").outputs["CODIGO"];
    const Value rec = c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
    auto abre = [&](ClientDataSet& ds, const char* sql, const Value& v) {
      ds.SetCommandText(QString::fromLatin1(sql));
      ds.ParamByName(QStringLiteral("P")) = v;
      ds.Open();
    };
    abre(o, "SELECT * FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", os);
    // Product and service lines share one table and are told apart by CDPRODUTO being null, so a
    // service line must leave that field unset.
    abre(p, "SELECT * FROM ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :P AND CDPRODUTO IS NOT NULL", os);
    abre(s, "SELECT * FROM ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :P AND CDPRODUTO IS NULL", os);
    // Opened on item 0 to get an empty set with the two columns, because the service lines and
    // their keys do not exist yet.
    abre(m, "SELECT F.CDITEMORDEMSERVICO, F.CDFUNC FROM FUNC_ITENSORDEMSERVICO F WHERE F.CDITEMORDEMSERVICO = :P", Value(0));
    abre(k, "SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :P", rec);
    o.Append();
    o.FieldByName(QStringLiteral("CDORDEMSERVICO")).SetValue(os);
    o.FieldByName(QStringLiteral("CDRECEBIMENTO")).SetValue(rec);
    o.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(10);
    o.FieldByName(QStringLiteral("CDFORMAPAG")).SetAsInteger(1);
    o.FieldByName(QStringLiteral("EFETIVADO")).SetAsString(QStringLiteral("N"));
    o.FieldByName(QStringLiteral("DATASAIDA")).SetAsDate(QDate::currentDate());
    // Both totals are 350 because the order has no discount; a change to the lines or their prices
    // below has to be carried over here and to the payment amounts.
    for (const char* c : {"VALORTOTAL", "VALORCDESC"}) o.FieldByName(QString::fromLatin1(c)).SetAsDecimal(Decimal(350));
    o.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Decimal());
    o.FieldByName(QStringLiteral("VALORTERCEIROS")).SetAsDecimal(Decimal());
    o.FieldByName(QStringLiteral("VALOREMDINHEIRO")).SetAsDecimal(Decimal(100));
    o.FieldByName(QStringLiteral("VALOREMNOTA")).SetAsDecimal(Decimal(100));
    o.FieldByName(QStringLiteral("VALOREMCARTAO")).SetAsDecimal(Decimal(150));
    o.FieldByName(QStringLiteral("VALOREMCHEQUE")).SetAsDecimal(Decimal());
    o.Post();
    // Appends one line to either dataset and returns its key, which the mechanics need. Exactly
    // one of produto and servico is given; the other field stays null. With quantity 1 and no
    // discount, preco serves as unit price, total and discounted total alike.
    auto linha = [&](ClientDataSet& l, std::optional<int> produto, std::optional<int> servico, int preco) {
      l.Append();
      l.FieldByName(QStringLiteral("CDITEMORDEMSERVICO")).SetValue(c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSORDEMSERVICO").outputs["CODIGO"]);
      l.FieldByName(QStringLiteral("CDORDEMSERVICO")).SetValue(os);
      if (produto) l.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(*produto);
      if (servico) {
        l.FieldByName(QStringLiteral("CDSERVICO")).SetAsInteger(*servico);
        l.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
      }
      l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("LINHA"));
      l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal(1));
      l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Decimal(preco));
      l.FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(Decimal(preco));
      l.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Decimal());
      l.FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(Decimal(preco));
      l.FieldByName(QStringLiteral("TIPOESTOQUE")).SetAsString(QStringLiteral("R"));
      l.FieldByName(QStringLiteral("CADASTRADO")).SetAsString(QStringLiteral("S"));
      l.Post();
      return l.FieldByName(QStringLiteral("CDITEMORDEMSERVICO")).AsInteger();
    };
    for (int i = 1; i <= 10; ++i) linha(p, i, std::nullopt, 10);
    for (int i = 1; i <= 5; ++i) {
      const int item = linha(s, std::nullopt, i, 50);
      // Two mechanics on each of 5 services make 10 rows, linked to their line by the key linha
      // returned.
      for (int f = 1; f <= 2; ++f) {
        m.Append();
        m.FieldByName(QStringLiteral("CDITEMORDEMSERVICO")).SetAsInteger(item);
        m.FieldByName(QStringLiteral("CDFUNC")).SetAsInteger(f);
        m.Post();
      }
    }
    k.Append();
    k.FieldByName(QStringLiteral("NUMPARCELAS")).SetAsInteger(3);
    // 3 instalments of 50 make the 150 that the header holds in VALOREMCARTAO.
    k.FieldByName(QStringLiteral("VALORPARCELA")).SetAsDecimal(Decimal(50));
    k.FieldByName(QStringLiteral("CREDITODEBITO")).SetAsString(QStringLiteral("C"));
    k.Post();
  }
  // Hands out pointers to this object's datasets and to its list of deleted items, so the Ordem
  // has to stay alive and in place as long as the result is used.
  TGravacaoOS Gravacao(plat::Connection& c) {
    TGravacaoOS g;
    g.Conexao = &c;
    g.Ordem = &o;
    g.Produtos = &p;
    g.Servicos = &s;
    g.Mecanicos = &m;
    g.Cartao = &k;
    g.ItensApagados = &apagados;
    g.Encerrando = true;
    g.Config.UsaRelacionamentoOS = true;
    return g;
  }
};

// Measures the first close of an order. Each pass needs a fresh one, because an order once saved
// would no longer be a first close.
void BM_EncerraOS(benchmark::State& state) {
  Banco b;
  CaixasContadas caixas;
  plat::SetDialogService(&caixas);
  for (auto _ : state) {
    // Drawing keys and filling datasets is the window's work before the close, so it is kept off
    // the clock.
    state.PauseTiming();
    Ordem ordem(b.c());
    TGravacaoOS g = ordem.Gravacao(b.c());
    state.ResumeTiming();
    if (!GravaOrdemServico(g).Gravado) state.SkipWithError("close refused");
  }
  // The service is a local object, so it is unregistered before it goes out of scope.
  plat::SetDialogService(nullptr);
}
BENCHMARK(BM_EncerraOS)->Unit(benchmark::kMillisecond);

// Measures saving the same order again. The first close happens before the loop and is not timed;
// the passes then reuse one Ordem and one TGravacaoOS, so each finds the rows of the save before
// it.
void BM_ReencerraOS(benchmark::State& state) {
  Banco b;
  CaixasContadas caixas;
  plat::SetDialogService(&caixas);
  Ordem ordem(b.c());
  TGravacaoOS g = ordem.Gravacao(b.c());
  // An error reported before the loop makes it run no passes, so a failed first close yields an
  // error and not a time.
  if (!GravaOrdemServico(g).Gravado) state.SkipWithError("close refused");
  // Set only after the first close, which has to run as that of a new order.
  g.AbertaParaAlteracao = true;
  for (auto _ : state)
    if (!GravaOrdemServico(g).Gravado) state.SkipWithError("re-close refused");
  plat::SetDialogService(nullptr);
}
BENCHMARK(BM_ReencerraOS)->Unit(benchmark::kMillisecond);

// The same statements by hand: the reads and clean-ups of the close, the order, 15 lines, 10
// mechanics, 5 base rows with 10 shares, receipt, its line, cash, 2 notes, the customer's balance,
// the card with 3 instalments, 2 points rows.
void BM_MesmasLinhasAMao(benchmark::State& state) {
  // Starts from the same master rows as the other two benchmarks, so the times can be compared.
  Banco b;
  plat::Connection& c = b.c();
  for (auto _ : state) {
    state.PauseTiming();
    // The order and receipt keys are drawn off the clock, as Ordem draws them in its constructor.
    const Value os = c.execute("EXECUTE PROCEDURE INCREMENTA_ORDEMSERVICO").outputs["CODIGO"];
    const Value rec = c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
    state.ResumeTiming();
    // The reads and clean-ups the close runs as well.
    c.scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = 1");
    c.scalar("SELECT DATA FROM CAIXADIARIO WHERE LANCADO = 'N'");
    c.queryOne("SELECT FIRST 1 1 FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = "
               "C.CDSERVICOEFETUADO WHERE C.PAGO = 'S' AND S.NUMORDEMSERVICO = :O", {{"O", os}});
    // From here to the commit the statements form one transaction; the three reads above run
    // before it.
    plat::TransactionScope u(c);
    // The keys are new, so this and the other clean-ups by order or receipt find no rows; they are
    // here for their cost. They must stay ahead of the inserts, or they would delete what this
    // pass has just written.
    c.execute("DELETE FROM CHEQUE WHERE CDRECEBIMENTO = :R", {{"R", rec}});
    c.execute("DELETE FROM FUNC_ITENSORDEMSERVICO WHERE CDITEMORDEMSERVICO IN (SELECT CDITEMORDEMSERVICO FROM "
              "ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :O)", {{"O", os}});
    // RETURNING brings back the payment term with the update and saves a separate read; the
    // product update below does the same with the cost price.
    c.execute("UPDATE CLIENTE SET DTULTIMOMOV = CURRENT_DATE WHERE CDCLIENTE = 10 RETURNING PRAZOPEDIDO");
    c.execute("DELETE FROM SERVICOSEFETUADOS WHERE NUMORDEMSERVICO = :O AND CDITEMORDEMSERVICO IS NOT NULL", {{"O", os}});
    c.execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = :R", {{"R", rec}});
    c.query("SELECT CDNOTA, PROD_OU_SERV FROM NOTA WHERE CDORDEMSERVICO = :O", {{"O", os}});
    c.execute("DELETE FROM PONTCLIENTE WHERE CDLANCAMENTO = :O AND TIPODOCUMENTO = 'OS'", {{"O", os}});
    for (int e : {5, 6})
      c.query("SELECT CDPONTFORMA FROM PONTFORMA WHERE CDPONTEVENTO = :E AND HABILITADO = 'S'", {{"E", e}});
    c.execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, CDRECEBIMENTO, CDCLIENTE, EFETIVADO, VALORCDESC) "
              "VALUES (:O, :R, 10, 'S', 350)",
              {{"O", os}, {"R", rec}});
    for (int i = 1; i <= 15; ++i) {
      const Value item = c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSORDEMSERVICO").outputs["CODIGO"];
      c.execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE, VALORCDESC) "
                "VALUES (:I, :O, :P, 1, 10)",
                {{"I", item}, {"O", os}, {"P", i <= 10 ? Value(i) : Value()}});
      if (i <= 10) {
        c.execute("UPDATE PRODUTO SET ULTDTSAIDA = CURRENT_DATE WHERE CDPRODUTO = :P RETURNING PRECOCUSTO", {{"P", i}});
        // A product line ends here; the commission rows that follow belong to services alone.
        continue;
      }
      c.scalar("SELECT PORCENTAGEM FROM TIPO WHERE CDTIPO = 1");
      // The next key is the highest one plus 1, so it has to be read after the previous service's
      // row was inserted: with 40 as the highest, the five services get 41 to 45.
      const Value base = c.scalar("SELECT COALESCE(MAX(CDSERVICOEFETUADO), 0) + 1 FROM SERVICOSEFETUADOS");
      c.execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, NUMORDEMSERVICO, CDITEMORDEMSERVICO, VALCOMISSAO) "
                "VALUES (:B, :O, :I, 5)",
                {{"B", base}, {"O", os}, {"I", item}});
      // Each mechanic gets a link to the line and a share of 2.5, so the two shares add up to the
      // 5 of the base row.
      for (int f = 1; f <= 2; ++f) {
        c.execute("INSERT INTO FUNC_ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDFUNC) VALUES (:I, :F)", {{"I", item}, {"F", f}});
        const Value cd = c.execute("EXECUTE PROCEDURE INCREMENTA_CD_COMSERVEFETUADO").outputs["CODIGO"];
        c.execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                  "VALUES (:C, :B, :F, 2.5, 'N')",
                  {{"C", cd}, {"B", base}, {"F", f}});
      }
    }
    // The receipt holds 250, the 100 in cash and 150 by card; the 100 on account goes into the
    // notes. Its line below carries the full 350 of the order.
    c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, VALORTOTAL) VALUES (:R, 10, 250)", {{"R", rec}});
    c.execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDORDEMSERVICO, VALOR) VALUES (:I, :R, :O, 350)",
              {{"I", c.execute("EXECUTE PROCEDURE INCREMENTA_ITENSRECEBIMENTO").outputs["CODIGO"]}, {"R", rec}, {"O", os}});
    c.execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR) VALUES (:I, :R, 100)",
              {{"I", c.execute("EXECUTE PROCEDURE SP_GEN_DINHEIRO_ID").outputs["ID"]}, {"R", rec}});
    // The 100 on account becomes two notes of 50, marked P and S, and each raises the customer's
    // balance by 50.
    for (const char* t : {"P", "S"}) {
      c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDORDEMSERVICO, VALOR, FALTA, PAGO, PROD_OU_SERV) "
                "VALUES (:N, 10, :O, 50, 50, 'N', :T)",
                {{"N", c.execute("EXECUTE PROCEDURE INCREMENTA_NOTA").outputs["CODIGO"]}, {"O", os}, {"T", t}});
      c.execute("UPDATE CLIENTE SET VALORAFATURAR = COALESCE(VALORAFATURAR, 0) + 50 WHERE CDCLIENTE = 10");
    }
    // Kept in a variable because the three instalments below refer to the card row by this key.
    const Value cartao = c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"];
    c.execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDORDEMSERVICO, VALORTOTAL, NUMPARCELAS) "
              "VALUES (:K, :R, :O, 150, 3)",
              {{"K", cartao}, {"R", rec}, {"O", os}});
    for (int n = 1; n <= 3; ++n)
      c.execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, LANCADO) "
                "VALUES (:I, :K, :N, 50, 'N')",
                {{"I", c.execute("EXECUTE PROCEDURE SP_GEN_PAGAMENTOSACARTAO_ID").outputs["ID"]}, {"K", cartao}, {"N", n}});
    // One points row for each of the two rules that Banco sets up.
    for (int e : {5, 6})
      c.execute("INSERT INTO PONTCLIENTE (CDPONTCLIENTE, CDPONTEVENTO, CDLANCAMENTO, PONTUACAO, CDCLIENTE) "
                "VALUES (GEN_ID(GEN_PONTCLIENTE, 1), :E, :O, 1, 10)",
                {{"E", e}, {"O", os}});
    // Committed while the clock runs, so that the cost of the commit is part of the time.
    u.commit();
  }
}
BENCHMARK(BM_MesmasLinhasAMao)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies the main that runs the three registered benchmarks. Nothing here checks the factor of
// 1.3; it has to be read from the printed times.
BENCHMARK_MAIN();
