// What the quote costs where the salesman waits for it:
//  (a) the consult list of the quote window and the panel of open quotes over 100,000 quotes of
//      which the validity filter keeps the last thousand days' worth (BM_ListaOrcamentos,
//      BM_PainelOrcamentos); meant to show their first page under 50 ms;
//  (b) the save of a 50-line quote by the window (BM_GravaOrcamento) against the same statements
//      prepared and run by hand in one transaction (BM_GravadoAMao); meant within 1.3 times;
//  (c) the conversion of a saved 50-line quote into an open order (BM_ConverteOrcamento) against
//      its statements by hand in one transaction (BM_ConvertidoAMao); meant within 1.3 times;
//  (d) RecalculaTotais over 200 lines (BM_RecalculaTotais); meant under 5 ms.
#include <benchmark/benchmark.h>

#include "BenchVendas.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/sales/UGeraPedidoOrcamento.h"
#include "norvane/sales/UOrcamento.h"
#include "norvane/sales/UPainelOrcamento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

namespace {

using plat::Decimal;

using SemCaixas = TSemCaixasDeBench;
// The SQL text returned stands after FROM under the alias N, and the statements that use it read
// their numbers from its column I.
std::string Numeros(int Digitos) { return NumerosDeBench(Digitos); }

// Products with stock to spare, a salesman, an on-account payment form, an open cash day.
void Povoa(plat::Connection& c) {
  // Price 10 and cost 4 give the profit of 6 that BM_ConvertidoAMao writes as a literal, so a
  // change here has to reach that insert too. The products also have to cover keys 1 to 200, which
  // BM_RecalculaTotais puts in its lines.
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
            "SELECT I, 'PRODUTO ' || I, 'N' || I, 10, 4, 100000000, 0 FROM " + Numeros(3) + " N");
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (CURRENT_DATE, 'N')");
  c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR')");
  // The stored quotes, Conversao and the order inserted by hand all name payment form 7 as a
  // literal.
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (7, 7, 'A PRAZO', 'N')");
  // An UPDATE changes only a row that is already there: with CONFIGURACAO empty it would set
  // nothing and raise no error. The 10 days match the CURRENT_DATE + 10 written in the quotes
  // below.
  c.execute("UPDATE CONFIGURACAO SET VALIDADEORCAMENTO = 10, LIMITE_BOTOES_PN_PEDIDO_OS = 500");
}

// A quote of 50 lines stored with the key given.
void GravaOrcamentoDe50(plat::Connection& c, int Cd) {
  // The totals are literals that have to agree with the lines inserted next: 50 lines of 1 x 10
  // make 500, with no discount.
  c.execute("INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, HORA, DATAVALIDADE, NOMECLIENTE, CDFUNC, CDFORMAPAG, VALORTOTAL, "
            "VALORCDESC, DESCONTO, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, QUANTIDADEITENS, TIPOS_DESCONTOS_PC_VL) VALUES "
            "(:C, CURRENT_DATE, CURRENT_TIME, CURRENT_DATE + 10, 'BALCAO', 1, 7, 500, 500, 0, 500, 0, 50, 'VV')",
            {{"C", Cd}});
  // Line keys are the quote's key times 100 plus the line number, so quote 2 owns 201 to 250 and
  // two quotes cannot collide while a quote has fewer than 100 lines. Conversao computes the same
  // keys and must change together with this.
  c.execute("INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE, "
            "VALORUNITARIO, VALORTOTAL, DESCONTO, DESCONTOUNIT, VALORCDESC, VALORUNITARIOCDESC, CADASTRADO, "
            "TENTARDESCONTOMAIOR) SELECT :C * 100 + I, :C, I, 'PRODUTO ' || I, 'N' || I, 1, 10, 10, 0, 0, 10, 10, 'S', "
            "'N' FROM " + Numeros(2) + " N WHERE I <= 50",
            {{"C", Cd}});
}

// ---- (a) lists ---------------------------------------------------------------------------------

plat::test::TestDatabase& BancoDeListas() {
  // Google Benchmark may call a benchmark function several times while it looks for an iteration
  // count. The static keeps the 100,000 quotes from being inserted again on each call, and both
  // list benchmarks share them.
  static std::unique_ptr<plat::test::TestDatabase> db;
  if (!db) {
    db = std::make_unique<plat::test::TestDatabase>();
    // Runs before the quotes go in, as they name the salesman and the payment form it inserts. In
    // the insert below, I / 100 is an integer division: quotes 200 to 299 are dated two days back
    // and stay valid until eight days from today.
    Povoa(**db);
    // 100,000 quotes, one a day back from today; 100 of them each day carry the same DATA.
    (*db)->execute("INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, HORA, DATAVALIDADE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
                   "VALORTOTAL, VALORCDESC, QUANTIDADEITENS) SELECT I, CURRENT_DATE - I / 100, CURRENT_TIME, "
                   "CURRENT_DATE - I / 100 + 10, 'CLIENTE ' || I, 1, 7, 10, 10, 1 FROM " + Numeros(5) + " N");
  }
  return *db;
}

// The window is built once, outside the loop, so the time is that of BuscaTodos and the record
// count, without the construction.
void BM_ListaOrcamentos(benchmark::State& state) {
  plat::test::TestDatabase& db = BancoDeListas();
  SemCaixas caixas;
  // The service is process-wide and points to a local object, so the former one has to be back
  // before caixas goes out of scope. The window is deleted first, while the replacement still
  // answers.
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  auto* f = new TFrmOrcamento(&*db);
  for (auto _ : state) {
    f->BuscaTodos();
    benchmark::DoNotOptimize(f->Tb_Orcamento.RecordCount());
  }
  state.counters["listados"] = f->Tb_Orcamento.RecordCount();
  delete f;
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_ListaOrcamentos)->Unit(benchmark::kMillisecond);

// UsuarioMaster is a global: it is set before the panel is constructed and cleared at the end, so
// the benchmarks that run later do not inherit it.
void BM_PainelOrcamentos(benchmark::State& state) {
  plat::test::TestDatabase& db = BancoDeListas();
  UsuarioMaster = QStringLiteral("S");
  auto* p = new TFrmPainelOrcamento(&*db);
  for (auto _ : state) {
    // Called directly, since nothing in this benchmark shows or activates the panel. The same
    // panel is used again in each iteration.
    p->FormActivate();
    benchmark::DoNotOptimize(p->Botoes.size());
  }
  state.counters["botoes"] = double(p->Botoes.size());
  delete p;
  UsuarioMaster.clear();
}
BENCHMARK(BM_PainelOrcamentos)->Unit(benchmark::kMillisecond);

// ---- (b) save ----------------------------------------------------------------------------------

void BM_GravaOrcamento(benchmark::State& state) {
  // Each call of the function gets its own database, filled before the timing starts. Within one
  // call the saved quotes pile up, as they do in BM_GravadoAMao.
  plat::test::TestDatabase db;
  Povoa(*db);
  SemCaixas caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  // The salesman inserted by Povoa; set before the window is constructed.
  CdFuncLogado = 1;
  auto* f = new TFrmOrcamento(&*db);
  for (auto _ : state) {
    // Typing the quote is left out of the time: from here to ResumeTiming the window is only
    // filled, and GravarClick alone is measured.
    state.PauseTiming();
    f->AdicionarClick();
    f->EDIT_CLIENTE->setText(QStringLiteral("BALCAO"));
    auto& l = f->tb_ItensOrcamento;
    // Raised only while the lines are filled and lowered before SomaTotais, which then adds up the
    // 50 finished lines in one go.
    SuprimeEventosItens = true;
    for (int i = 1; i <= 50; ++i) {
      l.Append();
      // One procedure call per line, all in the paused part. BM_GravadoAMao computes its line keys
      // instead, so neither time includes 50 key requests.
      l.FieldByName(QStringLiteral("CDITEMORCAMENTO")).SetAsInteger(
          db->execute("EXECUTE PROCEDURE INCREMENTA_ITENSORCAMENTO").outputs["CODIGO"].asInt());
      // Reads the key from the current quote row, so AdicionarClick has to come before this loop.
      l.FieldByName(QStringLiteral("CDORCAMENTO")).SetValue(f->Tb_Orcamento.FieldByName(QStringLiteral("CDORCAMENTO")).AsValue());
      l.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(i);
      l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PRODUTO"));
      l.FieldByName(QStringLiteral("CADASTRADO")).SetAsString(QStringLiteral("S"));
      // Only QUANTIDADE begins with Q: it gets 1 and the four values get 10, which makes 1 x 10 =
      // 10 a line and 500 for the quote.
      for (const char* c : {"QUANTIDADE", "VALORUNITARIO", "VALORTOTAL", "VALORCDESC", "VALORUNITARIOCDESC"})
        l.FieldByName(QString::fromLatin1(c)).SetAsDecimal(Decimal(c[0] == 'Q' ? 1 : 10));
      l.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Decimal());
      l.Post();
    }
    SuprimeEventosItens = false;
    // The customer typed and left before: the save finds the box unchanged.
    f->TextoClienteEntrada = f->TextoClienteEscolhido = QStringLiteral("BALCAO");
    f->SomaTotais();
    state.ResumeTiming();
    // A save that returns false marks the run as failed, so the time of a refused save is not
    // taken for a result.
    if (!f->GravarClick()) state.SkipWithError("not saved");
  }
  delete f;
  plat::SetDialogService(anterior);
}
// The two seconds count measured time only; the paused filling comes on top, so the benchmark
// takes longer than that on the clock.
BENCHMARK(BM_GravaOrcamento)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GravadoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Povoa(*db);
  plat::Connection& c = *db;
  for (auto _ : state) {
    // What the window sends: the customer looked up by his name, the products of the lines read,
    // the header and the lines inserted.
    plat::TransactionScope u(c);
    // The header's key is requested inside the timed transaction, and the line keys below derive
    // from it.
    const int cd = int(c.execute("EXECUTE PROCEDURE INCREMENTA_ORCAMENTO").outputs["CODIGO"].asInt());
    benchmark::DoNotOptimize(c.queryOne("SELECT CDCLIENTE FROM CLIENTE WHERE NOME = :PNOME", {{"PNOME", "BALCAO"}}));
    // Prepared once per iteration and run for the 50 products; the preparation is part of the
    // measured time.
    plat::Statement produto = c.prepare(
        "SELECT PRECOMINIMO, PRECOMINIMOHBL, DESCONTOCLIENTEHBL, PRECOCUSTO, PRECOVENDA, ESTOQUEPREVISTO FROM PRODUTO "
        "WHERE CDPRODUTO = :PCDPRODUTO");
    for (int i = 1; i <= 50; ++i) benchmark::DoNotOptimize(produto.set("PCDPRODUTO", i).fetchAll().size());
    c.execute("INSERT INTO ORCAMENTO (CDORCAMENTO, DATA, HORA, DATAVALIDADE, NOMECLIENTE, CDFUNC, CDFORMAPAG, "
              "VALORTOTAL, VALORCDESC, DESCONTO, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, QUANTIDADEITENS, "
              "TIPOS_DESCONTOS_PC_VL, PORCENTAGEM_DESCONTO, PESOTOTALBRUTO, PESOTOTALLIQ) VALUES (:C, CURRENT_DATE, "
              "CURRENT_TIME, CURRENT_DATE + 10, 'BALCAO', 1, 7, 500, 500, 0, 500, 0, 50, 'VV', 0, 0, 0)",
              {{"C", cd}});
    plat::Statement item = c.prepare(
        "INSERT INTO ITENSORCAMENTO (CDITEMORCAMENTO, CDORCAMENTO, CDPRODUTO, DESCRICAO, QUANTIDADE, VALORUNITARIO, "
        "VALORTOTAL, DESCONTO, VALORCDESC, VALORUNITARIOCDESC, CADASTRADO, ESTOQUEDISPONIVEL) VALUES (:I, :C, :P, "
        "'PRODUTO', 1, 10, 10, 0, 10, 10, 'S', 1)");
    for (int i = 1; i <= 50; ++i) item.set({{"I", cd * 100 + i}, {"C", cd}, {"P", i}}).execute();
    // One commit for header and lines together, inside the measured time.
    u.commit();
  }
}
BENCHMARK(BM_GravadoAMao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- (c) conversion ------------------------------------------------------------------------------

TOrcamentoConversao Conversao(int Cd) {
  // Describes in memory the quote that GravaOrcamentoDe50 stores under the same key. Keys, amounts
  // and payment form are repeated here by hand, so the two functions have to be changed together.
  TOrcamentoConversao o;
  o.CDORCAMENTO = Cd;
  o.CDFORMAPAG = 7;
  o.CDFUNC = 1;
  o.NOMECLIENTE = QStringLiteral("BALCAO");
  o.TIPOS_DESCONTOS_PC_VL = QStringLiteral("VV");
  o.Totais.VALORTOTAL = o.Totais.VALORCDESC = o.Totais.VALORTOTALPRODUTOS = Decimal(500);
  o.QUANTIDADEITENS = 50;
  // Povoa gives no product a PRECOMINIMO, and the sum carries all 50 lines: 50 x 10 = 500.
  o.SomaSemPrecoMinimo = Decimal(500);
  for (int i = 1; i <= 50; ++i) {
    TItemConversao it;
    it.CDITEMORCAMENTO = Cd * 100 + i;
    it.CDPRODUTO = i;
    it.NUMORIGINAL = QStringLiteral("N%1").arg(i);
    it.DESCRICAO = QStringLiteral("PRODUTO %1").arg(i);
    it.Valores.QUANTIDADE = Decimal(1);
    it.Valores.VALORUNITARIO = Decimal(10);
    it.Valores.VALORTOTAL = Decimal(10);
    it.Valores.DESCONTO = Decimal();
    it.Valores.DESCONTOUNIT = Decimal();
    it.Valores.VALORCDESC = Decimal(10);
    it.Valores.VALORUNITARIOCDESC = Decimal(10);
    it.Valores.TENTARDESCONTOMAIOR = QStringLiteral("N");
    o.Itens.push_back(it);
  }
  return o;
}

void BM_ConverteOrcamento(benchmark::State& state) {
  plat::test::TestDatabase db;
  Povoa(*db);
  TConfigConversao cfg;
  // Today, the day for which Povoa inserts the open cash day. Date and time are read once, so all
  // conversions of a run carry the same ones.
  cfg.DataCaixa = plat::Clock::Date();
  cfg.Hora = plat::Clock::Time();
  int cd = 1;
  for (auto _ : state) {
    state.PauseTiming();
    GravaOrcamentoDe50(*db, ++cd);
    const TOrcamentoConversao o = Conversao(cd);
    state.ResumeTiming();
    // Only this call is measured; the description o was built before the timing resumed.
    const TResultadoConversao r = GeraPedidoDoOrcamento(*db, o, cfg, {});
    if (!r.Gerado) state.SkipWithError("not converted");
  }
}
BENCHMARK(BM_ConverteOrcamento)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ConvertidoAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Povoa(*db);
  plat::Connection& c = *db;
  int cd = 1;
  for (auto _ : state) {
    state.PauseTiming();
    GravaOrcamentoDe50(c, ++cd);
    state.ResumeTiming();
    // Opened after the quote is stored and the timing resumed, so the scope covers the conversion
    // alone and its opening and commit are measured.
    plat::TransactionScope u(c);
    const int pedido = int(c.execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"].asInt());
    const int receb = int(c.execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"].asInt());
    c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDRECEBIMENTO, CDFORMAPAG, CDFORMAPAGDITO, CDFUNC, NOMECLIENTE, "
              "VALORTOTAL, QUANTIDADEITENS, DESCONTO, VALORCDESC, VALORTOTALPRODUTOS, DESCONTOPRODUTOS, "
              "TIPOS_DESCONTOS_PC_VL, PORCENTAGEM_DESCONTO, DATA, HORA, EFETIVADO, JAIMPRESSO, JAIMPRESSONOTA, "
              "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO) VALUES (:P, :R, 7, 7, 1, 'BALCAO', 500, 50, "
              "0, 500, 500, 0, 'VV', 0, CURRENT_DATE, CURRENT_TIME, 'O', 'N', 'N', 0, 0, 0, 0)",
              {{"P", pedido}, {"R", receb}});
    // The six statements are prepared once per iteration and run 50 times each with new
    // parameters.
    plat::Statement chave = c.prepare("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA");
    // WITH LOCK makes Firebird hold the product's row until the transaction ends, so no other
    // transaction can change the stock between this read and the update that lowers it.
    plat::Statement trava = c.prepare("SELECT ESTOQUEPREVISTO, PRECOCUSTO FROM PRODUTO WHERE CDPRODUTO = :P WITH LOCK");
    plat::Statement carimbo = c.prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
    plat::Statement baixa = c.prepare("UPDATE PRODUTO SET ESTOQUEPREVISTO = ESTOQUEPREVISTO - 1 WHERE CDPRODUTO = :P");
    plat::Statement limpa = c.prepare(Q_LIMPA_CDITEM_PRODUTO);
    plat::Statement item = c.prepare(
        "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, QUANTIDADE, VALORUNITARIO, VALORTOTAL, "
        "CDPRODUTO, DESCONTO, VALORCDESC, QUANTANTERIOR, LUCRO, DEVOLVIDOS, TENTARDESCONTOMAIOR, VALORUNITARIOCDESC, "
        "DESCONTOUNIT, NUMORIGINAL, DESCRICAO, PESOUNITARIOBRUTO, PESOUNITARIOLIQ) VALUES (:I, :PD, 1, 10, 10, :P, 0, "
        "10, 0, 6, 0, 'N', 10, 0, 'N', 'PRODUTO', 0, 0)");
    for (int i = 1; i <= 50; ++i) {
      const int k = int(chave.execute().outputs["CODIGO"].asInt());
      // Firebird locks a row as it is fetched, so the result has to be read and not just opened.
      benchmark::DoNotOptimize(trava.set("P", i).fetchAll().size());
      // Built anew for each line: the order's key repeats, while k ties the stamp to the line
      // inserted at the end of this pass.
      TContextoMovimentacao ctx;
      ctx.Tipo = QStringLiteral("PEDIDO");
      ctx.CdTabelaOriginada = pedido;
      ctx.CdItemTabelaOriginada = k;
      ctx.PrecoVendeu = Decimal(10);
      ctx.DescontoDeu = Decimal();
      ctx.NumDocumento = QString::number(pedido);
      DefineCarimboMovimentacao(carimbo, i, ctx);
      // The order of the steps matters for whoever edits them: the stamp goes on the product
      // before its stock changes, and limpa runs on the same product after the change.
      carimbo.execute();
      baixa.set("P", i).execute();
      limpa.set("PCDPRODUTO", i).execute();
      item.set({{"I", k}, {"PD", pedido}, {"P", i}}).execute();
    }
    // Last step of the same transaction, so the order appears and the quote goes in one commit.
    c.execute("DELETE FROM ORCAMENTO WHERE CDORCAMENTO = :C", {{"C", cd}});
    u.commit();
  }
}
BENCHMARK(BM_ConvertidoAMao)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- (d) totals ----------------------------------------------------------------------------------

void BM_RecalculaTotais(benchmark::State& state) {
  plat::test::TestDatabase db;
  Povoa(*db);
  SemCaixas caixas;
  plat::DialogService* anterior = plat::SetDialogService(&caixas);
  CdFuncLogado = 1;
  auto* f = new TFrmOrcamento(&*db);
  // Opens the new quote the lines belong to, so it comes before the first Append.
  f->AdicionarClick();
  auto& l = f->tb_ItensOrcamento;
  SuprimeEventosItens = true;
  for (int i = 1; i <= 200; ++i) {
    l.Append();
    // The line number serves as key, since this quote is not saved and needs no key from the
    // database.
    l.FieldByName(QStringLiteral("CDITEMORCAMENTO")).SetAsInteger(i);
    l.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(i);
    l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PRODUTO"));
    l.FieldByName(QStringLiteral("CADASTRADO")).SetAsString(QStringLiteral("S"));
    // 2 x 10 = 20 a line, with no discount, so the 200 lines add up to 4000.
    l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(Decimal(2));
    l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(Decimal(10));
    l.FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(Decimal(20));
    l.FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(Decimal(20));
    l.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Decimal());
    l.Post();
  }
  SuprimeEventosItens = false;
  // Nothing is reset between iterations: each pass works on the lines as the one before left them.
  for (auto _ : state) f->RecalculaTotais();
  state.counters["linhas"] = l.RecordCount();
  // The quote added above was never saved, so the flag is lowered by hand before the window is
  // deleted.
  f->Editando = false;
  delete f;
  plat::SetDialogService(anterior);
}
BENCHMARK(BM_RecalculaTotais)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so the variable has to be set
  // before that. With offscreen the windows need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Must exist before any widget is created. It also takes Qt's own options out of argc and argv,
  // and benchmark::Initialize then reads what is left.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
