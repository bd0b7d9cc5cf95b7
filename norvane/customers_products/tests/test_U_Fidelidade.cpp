// The loyalty points over a real database: the rules in force, the grants of the events, the
// withdrawal of a document's unused points (also when an order and a service order share a
// number), the grant inside the unit of the document that saves it, the activation and extension
// of the relationship, the balance and the redemption earliest expiry first, and two workstations
// redeeming for one customer at once.
#include <QThread>
#include <atomic>
#include <thread>

#include "FidelidadeDeTeste.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using fidelidade_teste::Hoje;
using plat::test::ScriptedDialogs;

namespace {

// Customer 10 has a relationship in force for 100 more days and customer 11 has none. The tests
// rely on that contrast whenever a rule depends on the relationship.
class U_FidelidadePontuacao : public fidelidade_teste::TTesteDeFidelidade {
 protected:
  void SetUp() override {
    // The override replaces the base SetUp, so it must be called here, and before the customers
    // are inserted.
    TTesteDeFidelidade::SetUp();
    cliente(10, "ANA PAULA", "S", Hoje().addDays(100));
    cliente(11, "BRUNO COSTA");
  }
};

}  // namespace

TEST_F(U_FidelidadePontuacao, SemRegraNadaEConcedidoNemMostrado) {
  ScriptedDialogs caixas;
  principal->BuscaFormaPontuacao(EventoIndicacao);
  EXPECT_TRUE(principal->Q_CONSULTAPONTFORMA.IsEmpty());
  // Without a rule the grant is declined by returning false, with no row and no box, so a caller
  // need not check for a rule first.
  EXPECT_FALSE(principal->PontuaPorRegra(EventoIndicacao, TextoPontuacaoIndicacao, 11, 10));
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
  EXPECT_EQ(caixas.count(), 0);
}

TEST_F(U_FidelidadePontuacao, RegraValeAteOProprioDiaDeValidadeEHabilitada) {
  // A rule still counts on its last day and stops the day after. Being disabled overrides the
  // date: 30 days left do not help the third case.
  const struct {
    QDate validade;
    const char* habilitado;
    bool concede;
  } casos[] = {{Hoje(), "S", true}, {Hoje().addDays(-1), "S", false}, {Hoje().addDays(30), "N", false}};
  for (const auto& c : casos) {
    // Each round reuses rule code 1, and a rule left from the round before could also answer for
    // the event.
    banco().execute("DELETE FROM PONTFORMA");
    regra(1, EventoAtualizacao, 15, c.validade, 30, c.habilitado);
    principal->BuscaFormaPontuacao(EventoAtualizacao);
    EXPECT_EQ(!principal->Q_CONSULTAPONTFORMA.IsEmpty(), c.concede) << c.validade.toString().toStdString();
  }
}

TEST_F(U_FidelidadePontuacao, ConcessoesDosEventosUmAQuatro) {
  const struct {
    int evento;
    QString texto;
    int pontos, dias;
  } casos[] = {{EventoAtivacao, TextoPontuacaoAtivacao, 100, 365},
               {EventoIndicacao, TextoPontuacaoIndicacao, 50, 90},
               {EventoAtualizacao, TextoPontuacaoAtualizacao, 10, 30},
               {EventoQuitacao, QStringLiteral("QUITAÇÃO DO PEDIDO 55"), 20, 60}};
  // Codes are given out in table order, which is also the order of the event numbers; that is why
  // CDPONTFORMA can be compared with the event below. A new case must keep the two in step.
  int codigo = 1;
  for (const auto& c : casos) regra(codigo++, c.evento, c.pontos, Hoje().addDays(10), c.dias);
  for (const auto& c : casos) {
    ASSERT_TRUE(principal->PontuaPorRegra(c.evento, c.texto, 500 + c.evento, 10));
    const plat::Record r = *banco().queryOne("SELECT * FROM PONTCLIENTE WHERE CDPONTEVENTO = :E", {{"E", c.evento}});
    EXPECT_EQ(r["CDPONTFORMA"].asInt(), c.evento);
    EXPECT_EQ(r["DESCRICAO"].asString(), c.texto);
    EXPECT_EQ(r["CDLANCAMENTO"].asInt(), 500 + c.evento);
    EXPECT_EQ(r["PONTUACAO"].asInt(), c.pontos);
    // What is left of a grant starts at its full amount and goes down as points are redeemed.
    EXPECT_EQ(r["FALTA"].asInt(), c.pontos);
    EXPECT_EQ(r["RECUPERADA"].asString(), "N");
    // The expiry counts the rule's days from today. It is not the rule's own validity, which is 10
    // days ahead in all four cases: activation points last 365 days.
    EXPECT_EQ(r["VENCIMENTO"].asDate(), Hoje().addDays(c.dias));
    EXPECT_EQ(r["DATA"].toDateTime(), QDateTime(Hoje(), QTime(9, 5)));
    EXPECT_EQ(r["CDUSUARIO"].asInt(), 7);
    EXPECT_EQ(r["CDCLIENTE"].asInt(), 10);
    // A grant by rule carries no document kind, which keeps it apart from those of orders and
    // service orders.
    EXPECT_TRUE(r["TIPODOCUMENTO"].isNull());
    EXPECT_GT(r["CDPONTCLIENTE"].asInt(), 0);
  }
  // 100 + 50 + 10 + 20, all granted to customer 10.
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 180);
}

TEST_F(U_FidelidadePontuacao, GeraPontuacaoEntraNaUnidadeDoDocumentoSemGravarNemFalar) {
  ScriptedDialogs caixas;  // no box may appear
  {
    // The transaction is opened on principalDb() while the counts go through banco(), so an
    // uncommitted grant is not visible to them.
    plat::TransactionScope venda(principalDb());
    principal->GeraPontuacao(3, EventoProduto, "PEDIDO 81 - FILTRO X 2", 81, 40, Hoje().addDays(30), 10, TipoDocPedido);
    EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);  // another workstation sees nothing yet
  }  // the sale failed: its points go with it
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
  {
    plat::TransactionScope venda(principalDb());
    principal->GeraPontuacao(3, EventoProduto, "PEDIDO 82 - FILTRO X 2", 82, 40, Hoje().addDays(30), 10, TipoDocPedido);
    venda.commit();
  }
  EXPECT_EQ(banco().scalar("SELECT TIPODOCUMENTO FROM PONTCLIENTE WHERE CDLANCAMENTO = 82").asString(), TipoDocPedido);
  // Alone it is stored at once.
  principal->GeraPontuacao(3, EventoProduto, "PEDIDO 83", 83, 5, Hoje().addDays(30), 10, TipoDocPedido);
  // Documents 82 and 83; the grant of 81 was rolled back with its sale.
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 2);
  EXPECT_EQ(caixas.count(), 0);
}

TEST_F(U_FidelidadePontuacao, RetiradaDeDocumentoParcialmenteUsadoApagaSoOsNaoUsados) {
  // The fourth value is what is left of the grant: 10 of 30 here, so 20 are spent. With -1 the
  // grant is left whole, as falta(outro) shows below by reading 7.
  const int usado = pontos(10, 30, Hoje().addDays(20), 10, 900, 4);
  const int livre1 = pontos(10, 20, Hoje().addDays(20), -1, 900, 4);
  const int livre2 = pontos(10, 5, Hoje().addDays(20), -1, 900, 4);
  const int outro = pontos(10, 7, Hoje().addDays(20), -1, 901, 4);
  ScriptedDialogs caixas;
  // Both notices come as warnings, including the one for success. The one about used points is
  // shown first, then the deletion.
  caixas.expectWarning().expectWarning();
  principal->ApagaPontuacao(900, 4, 4);
  ASSERT_EQ(caixas.count(), 2);
  EXPECT_EQ(caixas.shown()[0].text, MensagemPontuacaoUsada);
  EXPECT_EQ(caixas.shown()[1].text, "Pontuação apagada com sucesso!");
  // The partly used row and the one of document 901 remain. A redemption has drawn on the used
  // row, so deleting it would take points the customer already spent.
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 2);
  EXPECT_EQ(falta(usado), 10);
  EXPECT_EQ(falta(outro), 7);
  (void)livre1;
  (void)livre2;
}

TEST_F(U_FidelidadePontuacao, RetiradaQueNaoApagaNadaNaoDizQueApagou) {
  pontos(10, 30, Hoje().addDays(20), 0, 900, 4);  // used up by a redemption
  ScriptedDialogs caixas;
  caixas.expectWarning();
  principal->ApagaPontuacao(900, 4, 4);
  EXPECT_EQ(caixas.last().text, MensagemPontuacaoUsada);
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 1);
  // Programme off, or a document without points: nothing at all.
  pontos(10, 30, Hoje().addDays(20), -1, 902, 4);
  // With the programme off the row of document 902 must stay. The flag is set back before the next
  // call, so that its silence is due to document 903 having no points and not to the flag.
  UsaRelacionamentoCliente = false;
  principal->ApagaPontuacao(902, 4, 4);
  UsaRelacionamentoCliente = true;
  principal->ApagaPontuacao(903, 4, 4);
  EXPECT_EQ(caixas.count(), 1);
  // The used-up row of 900 and the untouched one of 902.
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 2);
}

TEST_F(U_FidelidadePontuacao, PedidoDevolvidoMantemOsPontosDaOrdemDeServicoDeMesmoNumero) {
  // The four rows share document number 7 and the same pair of events; just the document kind
  // separates the order from the service order.
  pontos(10, 12, Hoje().addDays(20), -1, 7, EventoProduto, TipoDocPedido);
  pontos(10, 8, Hoje().addDays(20), -1, 7, EventoValor, TipoDocPedido);
  const int os5 = pontos(10, 25, Hoje().addDays(20), -1, 7, EventoProduto, TipoDocOrdemServico);
  const int os6 = pontos(10, 9, Hoje().addDays(20), -1, 7, EventoValor, TipoDocOrdemServico);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  principal->ApagaPontuacao(7, EventoProduto, EventoValor, TipoDocPedido);
  EXPECT_EQ(caixas.last().text, MensagemPontuacaoApagada);
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 2);
  EXPECT_EQ(falta(os5), 25);
  EXPECT_EQ(falta(os6), 9);
  // A caller without a kind reaches only the rows granted without one.
  principal->ApagaPontuacao(7, EventoProduto, EventoValor);
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 2);
}

TEST_F(U_FidelidadePontuacao, RetiradaNaUnidadeDoChamadorAvisaSoDepoisDeGravada) {
  pontos(10, 12, Hoje().addDays(20), -1, 44, EventoProduto, TipoDocPedido);
  ScriptedDialogs caixas;
  {
    plat::TransactionScope devolucao(principalDb());
    principal->ApagaPontuacao(44, EventoProduto, EventoValor, TipoDocPedido);
    // While the caller's transaction is open the deletion can still be undone, so announcing it
    // now could tell the user something that does not happen.
    EXPECT_EQ(caixas.count(), 0);
  }  // the return failed: the points stay and nothing was said
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 1);
  EXPECT_EQ(caixas.count(), 0);
  // The answer is scripted this late so that a box shown during the failed return would find
  // nothing expected.
  caixas.expectWarning();
  {
    plat::TransactionScope devolucao(principalDb());
    principal->ApagaPontuacao(44, EventoProduto, EventoValor, TipoDocPedido);
    devolucao.commit();
  }
  EXPECT_EQ(caixas.last().text, MensagemPontuacaoApagada);
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
}

// ---- Balance and redemption ----------------------------------------------------------------------

TEST_F(U_FidelidadePontuacao, ResgateTomaPrimeiroOsQueVencemAntes) {
  // Inserted out of expiry order (90, 5 and 40 days), so taking the rows as they were stored would
  // give a different split.
  const int p80 = pontos(10, 80, Hoje().addDays(90));
  const int p30 = pontos(10, 30, Hoje().addDays(5));
  const int p50 = pontos(10, 50, Hoje().addDays(40));
  const int vencido = pontos(10, 500, Hoje().addDays(-1));
  premio(1, "CANECA", 100, Hoje().addDays(10));
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 160);  // the expired row does not count
  // The prize of 100 takes the whole 30 that expire in 5 days, the whole 50 of 40 days and then 20
  // of the 80, leaving 60 on that row.
  const TResgate r = ResgataPremiacao(principalDb(), 10, 1);
  ASSERT_EQ(r.Situacao, TSituacaoResgate::Resgatado);
  EXPECT_EQ(r.Itens, 3);
  const auto itens = banco().query(
      "SELECT CDPONTCLIENTE, PONTUACAO, CDPONTRECUPERADO FROM PONTITENSRECUPERADO ORDER BY CDPONTITENSRECUPERADO");
  ASSERT_EQ(itens.size(), 3u);
  const int esperado[][2] = {{p30, 30}, {p50, 50}, {p80, 20}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(itens[i]["CDPONTCLIENTE"].asInt(), esperado[i][0]);
    EXPECT_EQ(itens[i]["PONTUACAO"].asInt(), esperado[i][1]);
    // Each item points to the redemption it belongs to, so the rows a prize was paid with can be
    // traced.
    EXPECT_EQ(itens[i]["CDPONTRECUPERADO"].asInt(), r.CdPontRecuperado);
  }
  EXPECT_EQ(falta(p30), 0);
  EXPECT_EQ(recuperada(p30), "S");
  EXPECT_EQ(recuperada(p50), "S");
  EXPECT_EQ(falta(p80), 60);
  EXPECT_EQ(recuperada(p80), "N");
  // The expired row has the earliest date of the four and would come first in a plain sort by
  // expiry; it has to be skipped, not spent.
  EXPECT_EQ(falta(vencido), 500);
  const plat::Record rec = *banco().queryOne("SELECT * FROM PONTRECUPERADO");
  EXPECT_EQ(rec["DATA"].asDate(), Hoje());
  EXPECT_EQ(rec["PONTUACAO"].asInt(), 100);
  EXPECT_EQ(rec["CDPONTPREMIACAO"].asInt(), 1);
  EXPECT_EQ(rec["DESCRICAO"].asString(), "CANECA");
  EXPECT_EQ(rec["CDUSUARIO"].asInt(), 7);
  EXPECT_EQ(rec["CDCLIENTE"].asInt(), 10);
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 60);
  EXPECT_EQ(PontosResgatados(banco(), 10), 100);
  EXPECT_EQ(MensagemPremiacaoResgatada(r.Descricao, r.Pontuacao), "Premiação resgatada com sucesso!\r\rCANECA - 100");
}

TEST_F(U_FidelidadePontuacao, PremioDoSaldoExatoUsaTudoEVencendoHojeAindaConta) {
  // 40 expiring today plus 60 make exactly the 100 of the prize, whose own last day is also today.
  // Both limits are inclusive.
  const int a = pontos(10, 40, Hoje());
  const int b = pontos(10, 60, Hoje().addDays(3));
  premio(1, "CAMISETA", 100, Hoje());
  ASSERT_EQ(ResgataPremiacao(principalDb(), 10, 1).Situacao, TSituacaoResgate::Resgatado);
  EXPECT_EQ(recuperada(a), "S");
  EXPECT_EQ(recuperada(b), "S");
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 0);
  // The day after, points expiring today no longer count.
  pontos(11, 40, Hoje());
  EXPECT_EQ(PontosDisponiveis(banco(), 11), 40);
  // No row changes here. The balance is worked out against the clock on each call, so moving the
  // date is enough to drop the 40 points.
  plat::Clock::set(Hoje().addDays(1), QTime(8, 0));
  EXPECT_EQ(PontosDisponiveis(banco(), 11), 0);
}

TEST_F(U_FidelidadePontuacao, ResgateAcimaDoSaldoNadaGrava) {
  pontos(10, 40, Hoje().addDays(3));
  // With these 900 counted the prize of 50 would be affordable; they expired three days ago, so
  // the usable balance is 40.
  pontos(10, 900, Hoje().addDays(-3));
  premio(1, "BICICLETA", 50, Hoje().addDays(3));
  // It costs 10 and the balance of 40 would cover it, so the refusal can come just from its date.
  premio(2, "BONÉ", 10, Hoje().addDays(-1));  // no longer offered
  EXPECT_EQ(ResgataPremiacao(principalDb(), 10, 1).Situacao, TSituacaoResgate::PontuacaoInsuficiente);
  EXPECT_EQ(ResgataPremiacao(principalDb(), 10, 2).Situacao, TSituacaoResgate::PremiacaoIndisponivel);
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTRECUPERADO"), 0);
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTITENSRECUPERADO"), 0);
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 40);
  EXPECT_EQ(PontosResgatados(banco(), 10), 0);
}

TEST_F(U_FidelidadePontuacao, DuasEstacoesResgatandoAoMesmoTempoNaoGastamOsMesmosPontos) {
  pontos(10, 60, Hoje().addDays(3));
  pontos(10, 40, Hoje().addDays(9));
  premio(1, "JOGO DE PANELAS", 70, Hoje().addDays(3));
  // The first workstation's redemption is under way (its unit still open)...
  plat::TransactionScope primeira(principalDb());
  ASSERT_EQ(ResgataPremiacao(principalDb(), 10, 1).Situacao, TSituacaoResgate::Resgatado);
  // ... when the second one redeems the same prize for the same customer: it waits for the rows.
  std::atomic<int> situacao{-1};
  std::thread segunda([&] {
    plat::Connection outra = plat::Connection::attach(db.options());
    situacao = int(ResgataPremiacao(outra, 10, 1).Situacao);
  });
  QThread::msleep(400);
  EXPECT_EQ(situacao.load(), -1);  // still waiting
  // Has to come before join, since the second thread is waiting for the rows this transaction
  // holds.
  primeira.commit();
  segunda.join();
  // The first prize of 70 took 60 and 10, leaving 30. The second redemption has to judge by those
  // 30; on the 100 it would have seen at the start it would pay out a second prize from the same
  // points.
  EXPECT_EQ(situacao.load(), int(TSituacaoResgate::PontuacaoInsuficiente));
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTRECUPERADO"), 1);
  EXPECT_EQ(contagem("SELECT SUM(PONTUACAO) FROM PONTITENSRECUPERADO"), 70);
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 30);
}

TEST_F(U_FidelidadePontuacao, SegundaEstacaoVeOQueAPrimeiraDeixou) {
  pontos(10, 100, Hoje().addDays(3));
  premio(1, "GARRAFA", 60, Hoje().addDays(3));
  // Attached before the first redemption, so the second one has to read the balance afresh: 100 -
  // 60 = 40, not enough for another 60.
  plat::Connection outra = plat::Connection::attach(db.options());
  EXPECT_EQ(ResgataPremiacao(principalDb(), 10, 1).Situacao, TSituacaoResgate::Resgatado);
  EXPECT_EQ(ResgataPremiacao(outra, 10, 1).Situacao, TSituacaoResgate::PontuacaoInsuficiente);
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 40);
}

// ---- Activation and extension ----------------------------------------------------------------------

TEST_F(U_FidelidadePontuacao, PrimeiraAtivacaoDaUmAnoEOsPontosDeAtivacao) {
  regra(1, EventoAtivacao, 100, Hoje().addDays(30), 365);
  // An empty state and a null date describe a customer who was never activated; the year then
  // counts from today.
  EXPECT_EQ(PerguntaAtivacao(NovaValidadeRelacionamento("", QDate())),
            "Tem certeza que deseja ativar o Relacionamento com Cliente até 14/12/2027?");
  const TAtivacao a = AtivaRelacionamento(principalDb(), 11);
  EXPECT_TRUE(a.Ativado);
  EXPECT_TRUE(a.Primeira);
  EXPECT_TRUE(a.Pontuou);
  EXPECT_EQ(a.Validade, Hoje().addDays(365));
  const plat::Record c = *banco().queryOne("SELECT RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE FROM CLIENTE WHERE CDCLIENTE = 11");
  EXPECT_EQ(c["RELACIONAMENTOATIVO"].asString(), "S");
  EXPECT_EQ(c["RELACIONAMENTOVALIDADE"].asDate(), Hoje().addDays(365));
  const plat::Record p = *banco().queryOne("SELECT * FROM PONTCLIENTE");
  EXPECT_EQ(p["CDPONTEVENTO"].asInt(), EventoAtivacao);
  EXPECT_EQ(p["DESCRICAO"].asString(), TextoPontuacaoAtivacao);
  // For an activation the customer's own code serves as the source of the grant, so here it equals
  // CDCLIENTE.
  EXPECT_EQ(p["CDLANCAMENTO"].asInt(), 11);
  EXPECT_EQ(p["CDCLIENTE"].asInt(), 11);
  EXPECT_EQ(p["PONTUACAO"].asInt(), 100);
  EXPECT_TRUE(ClienteComRelacionamentoAtivo(banco(), 11));
}

TEST_F(U_FidelidadePontuacao, RenovacoesELimiteDeUmAno) {
  // The activation rule is in force, so the absence of points at the end comes from these being
  // renewals and not from a missing rule.
  regra(1, EventoAtivacao, 100, Hoje().addDays(30), 365);
  // The new date is 365 days from the later of today and the current end date: 100 days left
  // become 465, while 40 days overdue become 365 and the lapsed time is not charged. Extension is
  // refused when the end is more than 365 days ahead, so 366 fails.
  const struct {
    QDate validade;
    bool ativa;
    QDate nova;
  } casos[] = {
      {Hoje().addDays(100), true, Hoje().addDays(465)},  // before the end date: a year more from it
      {Hoje(), true, Hoje().addDays(365)},               // ends today
      {Hoje().addDays(-40), true, Hoje().addDays(365)},  // ended: a year from today
      {Hoje().addDays(365), true, Hoje().addDays(730)},  // exactly a year ahead may still be extended
      {Hoje().addDays(366), false, QDate()},             // further than a year: not yet
  };
  for (const auto& c : casos) {
    banco().execute("UPDATE CLIENTE SET RELACIONAMENTOATIVO = 'S', RELACIONAMENTOVALIDADE = :V WHERE CDCLIENTE = 10",
                    {{"V", c.validade}});
    EXPECT_EQ(PodeEstenderRelacionamento("S", c.validade), c.ativa);
    const TAtivacao a = AtivaRelacionamento(principalDb(), 10);
    EXPECT_EQ(a.Ativado, c.ativa) << c.validade.toString().toStdString();
    EXPECT_FALSE(a.Primeira);
    const QDate gravada = banco().scalar("SELECT RELACIONAMENTOVALIDADE FROM CLIENTE WHERE CDCLIENTE = 10").asDate();
    // A refused extension must leave the stored date as it was.
    EXPECT_EQ(gravada, c.ativa ? c.nova : c.validade);
  }
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);  // renewals grant nothing
  // An unknown customer is reported as not activated, without an exception.
  EXPECT_FALSE(AtivaRelacionamento(principalDb(), 999).Ativado);
}

TEST_F(U_FidelidadePontuacao, RelacionamentoVencidoNaoContaComoAtivo) {
  EXPECT_TRUE(RelacionamentoAtivo("S", Hoje()));
  EXPECT_FALSE(RelacionamentoAtivo("S", Hoje().addDays(-1)));
  EXPECT_FALSE(RelacionamentoAtivo("N", Hoje().addDays(10)));
  // The active flag or a date alone is not enough; a null date counts as not in force.
  EXPECT_FALSE(RelacionamentoAtivo("S", QDate()));
  EXPECT_TRUE(ClienteComRelacionamentoAtivo(banco(), 10));
  EXPECT_FALSE(ClienteComRelacionamentoAtivo(banco(), 11));
}

// ---- The customer register's save -------------------------------------------------------------------

TEST_F(U_FidelidadePontuacao, IndicacaoDeNovoClienteGuardaOIndicadorEPontuaOIndicador) {
  regra(1, EventoIndicacao, 50, Hoje().addDays(30), 90);
  cliente(12, "NOVO CLIENTE");
  plat::ClientDataSet indicadores(&banco());
  AbreClientesIndicacao(indicadores);
  EXPECT_EQ(indicadores.RecordCount(), 1);  // only the customer whose relationship is in force
  EXPECT_EQ(indicadores.FieldByName("CDCLIENTE").AsInteger(), 10);
  ScriptedDialogs caixas;
  // Two boxes are expected: the question, answered Yes, and then the notice that the points were
  // generated.
  caixas.expect(plat::DialogKind::Information, plat::DialogResult::Yes).expectInformation();
  // The last argument stands for the customer search and returns the code of the referrer. The
  // points go to that customer, 10, while the grant names the new customer, 12, as its source.
  PontuaGravacaoCliente(principalDb(), 12, true, [] { return 10; });
  EXPECT_EQ(caixas.shown()[0].text, "Este novo cadastro foi indicação de um cliente com Relacionamento Ativo?\r"
                                    "Escolha Sim para selecionar o cliente e gerar a pontuação.");
  EXPECT_EQ(caixas.shown()[0].buttons, plat::DialogButtons::YesNo);
  EXPECT_EQ(caixas.last().text, "Pontuação gerada com sucesso!");
  EXPECT_EQ(banco().scalar("SELECT CDCLIENTEINDICACAO FROM CLIENTE WHERE CDCLIENTE = 12").asInt(), 10);
  const plat::Record p = *banco().queryOne("SELECT * FROM PONTCLIENTE");
  EXPECT_EQ(p["CDCLIENTE"].asInt(), 10);
  EXPECT_EQ(p["CDLANCAMENTO"].asInt(), 12);
  EXPECT_EQ(p["DESCRICAO"].asString(), TextoPontuacaoIndicacao);
}

TEST_F(U_FidelidadePontuacao, IndicacaoSemEscolhaOuRecusadaNadaGuarda) {
  regra(1, EventoIndicacao, 50, Hoje().addDays(30), 90);
  cliente(12, "NOVO CLIENTE");
  ScriptedDialogs caixas;
  caixas.expect(plat::DialogKind::Information, plat::DialogResult::Yes)
      .expect(plat::DialogKind::Information, plat::DialogResult::No);
  bool escolheu = false;
  // The question is answered Yes but the search returns 0, meaning nobody was chosen. No referrer
  // is stored and no success box follows.
  PontuaGravacaoCliente(principalDb(), 12, true, [] { return 0; });
  // After a No the search must not even open, which escolheu records.
  PontuaGravacaoCliente(principalDb(), 12, true, [&] { escolheu = true; return 10; });
  EXPECT_FALSE(escolheu);
  EXPECT_TRUE(banco().scalar("SELECT CDCLIENTEINDICACAO FROM CLIENTE WHERE CDCLIENTE = 12").isNull());
  EXPECT_EQ(contagem("SELECT COUNT(*) FROM PONTCLIENTE"), 0);
  // With the programme off nothing is asked.
  UsaRelacionamentoCliente = false;
  PontuaGravacaoCliente(principalDb(), 12, true, [] { return 10; });
  EXPECT_EQ(caixas.count(), 2);
}

TEST_F(U_FidelidadePontuacao, AtualizacaoDeClienteAtivoPontuaACadaGravacaoConfirmada) {
  regra(1, EventoAtualizacao, 10, Hoje().addDays(30), 30);
  ScriptedDialogs caixas;
  // Three saves: two answered Yes, each followed by its notice, and one answered No. That makes
  // five boxes and 2 × 10 = 20 points, so there is no limit of one grant per day here.
  caixas.expect(plat::DialogKind::Information, plat::DialogResult::Yes)
      .expectInformation()
      .expect(plat::DialogKind::Information, plat::DialogResult::Yes)
      .expectInformation()
      .expect(plat::DialogKind::Information, plat::DialogResult::No);
  // The customer is not new, so no referrer is asked for and the search callback can be left
  // empty.
  for (int i = 0; i < 3; ++i) PontuaGravacaoCliente(principalDb(), 10, false, {});
  EXPECT_EQ(caixas.shown()[0].text, "Deseja gerar pontuação com esta atualização de cadastro?");
  EXPECT_EQ(PontosDisponiveis(banco(), 10), 20);
  // A customer whose relationship is not active is not asked.
  PontuaGravacaoCliente(principalDb(), 11, false, {});
  EXPECT_EQ(caixas.count(), 5);
}
