// The cash book on a real database: an empty day, entries stored as they are posted (an entry
// without a value dropped), the account pickers on an entry, deleting lowering the day's total to
// what the database recomputes, a closed day refused without authorisation on every path that
// opens it, the financial-access login, the balance details with each account's latest balance up
// to the day, the day report read back from its PDF, and the chooser.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSenha.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UCaixaGeral.h"
#include "norvane/receivables/UChamacaixaGeral.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/UEscolheSubConta.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// One fixed day feeds the clock, the seeds and the day to load. Some expectations spell it out,
// such as "20/05/2024" in the title label and "19/05/2024" in the supervisor note, so moving it
// means changing those strings too.
const QDate Hoje(2024, 5, 20);

// Amounts are built from text so comparisons stay exact: 45.9 has no exact binary form, and a
// double could differ from the stored value.
Decimal D(const char* v) { return Decimal::fromString(v); }

// Fixture with its own database per test. The form is held in a QPointer, which turns null when
// the form is destroyed elsewhere, so TearDown cannot delete it twice.
struct CaixaGeral : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmCaixaGeral> f;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(10, 30));
    // This global is shared by the forms and outlives a test; one test leaves it at 1 June.
    // Without the reset the next form would open on that leftover day.
    DataCaixaGeral = Hoje;
    // MOSTRASALDO decides which accounts appear in the balance details: 1 and 3 do, 2 does not.
    // Account 2 is also the one owning a subaccount, so choosing it leads on to the second picker.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, MOSTRASALDO) VALUES (1, 'CAIXA', 'A', 'S')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, MOSTRASALDO) VALUES (2, 'VENDAS', 'C', 'N')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, MOSTRASALDO) VALUES (3, 'BANCO', 'A', 'S')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (10, 2, 'BALCAO', 'C')");
  }
  void TearDown() override {
    // f goes first; the lookup by name then catches a cash book that the chooser opened and the
    // test did not put in f. A form left open would be found by the next test that looks it up by
    // name.
    if (f) delete f.data();
    if (auto* w = Formulario("TFrmCaixaGeral")) delete w;
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // Inserts straight into the table, going round the form's own posting rules. CDMOVIMENTO is
  // passed as 1 on each call even when a test adds several entries, so assertions tell rows apart
  // by date, type and value, not by this number.
  void entrada(const QDate& d, const char* tipo, const char* valor, int conta = 1, const char* texto = "X") {
    db->execute("INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA)"
                " VALUES (1, :D, :H, :V, :T, :N)",
                {{"D", d}, {"H", texto}, {"V", D(valor)}, {"T", tipo}, {"N", conta}});
  }
  // Updates a row that no test inserts itself, so it relies on the database having made the day's
  // balance row when an entry was added. Call entrada for that day first; otherwise the update
  // matches nothing and the day silently stays open.
  void encerra(const QDate& d) { db->execute("UPDATE SALDOCAIXA SET ENCERRADO = 'S' WHERE DTSALDO = :D", {{"D", d}}); }
  // With 'S' a closed day asks for the supervisor login; with 'N' it opens without a question.
  void supervisor(const char* usa) { db->execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = :U", {{"U", usa}}); }
  // The form loads the day in DataCaixaGeral while opening, so entries, settings, that date and a
  // handler for a possible login must be in place before this call.
  void abre() {
    f = new TFrmCaixaGeral(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  std::int64_t quantos(const char* sql) { return db->scalar(sql).asInt(); }
};

}  // namespace

TEST_F(CaixaGeral, DiaSemLancamentosMostraZero) {
  abre();
  EXPECT_EQ(f->caption(), "Manutenção de Caixa Geral");
  EXPECT_TRUE(f->DiaCarregado());
  EXPECT_TRUE(f->Tb_movimentocred.IsEmpty());
  EXPECT_TRUE(f->tb_movimentoDeb.IsEmpty());
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 0,00");
  EXPECT_EQ(f->Lb_TotalDebito->text(), "R$ 0,00");
  EXPECT_EQ(f->Lb_Titulo->text(), "Caixa do Dia 20/05/2024");
  EXPECT_EQ(f->Grid_Credito->columnTitle("DESCRICAO"), "DESCRIÇÃO");
  EXPECT_EQ(f->PageControl1->tabText(0), "Manutenção de Caixa ");
  EXPECT_EQ(f->PageControl1->tabText(1), "Saldo do Caixa ");
}

// Covers both outcomes of Post on the credit list: an entry without a value vanishes from the
// dataset and from the table, and a complete one is stored at once, with no separate save step.
TEST_F(CaixaGeral, LancamentoGravadoAoPostarESemValorDescartado) {
  abre();
  // No answer is queued, since neither posting nor discarding is meant to ask the user anything.
  ScriptedDialogs nenhum;
  f->Tb_movimentocred.Append();
  f->Tb_movimentocred.FieldByName("DESCRICAO").SetAsString("SEM VALOR");
  f->Tb_movimentocred.Post();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  EXPECT_TRUE(f->Tb_movimentocred.IsEmpty());

  f->Tb_movimentocred.Append();
  {
    // The handlers are queued before the call because the pickers are modal: EscolheContaCredito
    // does not return until they close. They are listed in the order the forms appear, account
    // first and subaccount second.
    ModalScript modais;
    modais.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
      QStringList nomes;
      // The expected order is by name, BANCO, CAIXA, VENDAS, and not by number, which would give
      // CAIXA, VENDAS, BANCO. The walk ends past the last row, so the Locate that follows is what
      // puts the cursor on the account to choose.
      for (e->Tb_Conta.First(); !e->Tb_Conta.Eof(); e->Tb_Conta.Next()) nomes << e->Tb_Conta.FieldByName("NOME").AsString();
      EXPECT_EQ(nomes, QStringList({"BANCO", "CAIXA", "VENDAS"}));
      e->Tb_Conta.Locate("NOME", plat::Value("VENDAS"));
      e->EspacoNaGrade();
    });
    // BALCAO is the sole subaccount of VENDAS, so OK can take the current row without locating it.
    modais.then<TFrmEscolheSubConta>([](TFrmEscolheSubConta* e) { e->Bt_OKClick(); });
    f->EscolheContaCredito();
  }
  // The label follows the choice while the entry is still being typed, before Post.
  EXPECT_EQ(f->Lb_SubContasCredito->text(), "SubConta  ->  BALCAO");
  f->Tb_movimentocred.FieldByName("DESCRICAO").SetAsString("VENDA BALCAO");
  f->Tb_movimentocred.FieldByName("VALOR").SetAsDecimal(D("12.50"));
  f->Tb_movimentocred.Post();
  const auto linha = db->queryOne("SELECT * FROM MOVIMENTO");
  ASSERT_TRUE(linha);
  // The test typed neither the key, the date nor the type. The key is assigned on the way to the
  // table, the date is the loaded day's, and 'C' comes from using the credit list.
  EXPECT_GE((*linha)["CDMOVIMENTO"].asInt(), 1);
  EXPECT_EQ((*linha)["DTMOVIMENTO"].asDate(), Hoje);
  EXPECT_EQ((*linha)["TIPO"].asString(), "C");
  EXPECT_EQ((*linha)["NUMCONTA"].asInt(), 2);
  EXPECT_EQ((*linha)["SUBNUMCONTA"].asInt(), 10);
  // Choosing stopped at the second level, so the third is stored as null, not as zero.
  EXPECT_TRUE((*linha)["SUBSUBNUMCONTA"].isNull());
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 12,50");
  EXPECT_EQ(f->Tb_movimentocred.RecordCount(), 1);
  EXPECT_EQ(f->Tb_movimentocred.FieldByName("NOMECONTA").AsString(), "VENDAS");
}

// Removing the account in the first picker must clear the subaccount as well, or the entry would
// keep subaccount 10 with no account above it.
TEST_F(CaixaGeral, RemoverNoPrimeiroNivelLimpaAsTresContas) {
  db->execute("INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, SUBNUMCONTA)"
              " VALUES (1, :D, 'A', 5, 'C', 2, 10)",
              {{"D", Hoje}});
  abre();
  ModalScript modais;
  // A single handler is queued because removing ends the choice: no subaccount picker should
  // follow.
  modais.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
    EXPECT_EQ(e->NumeroAtual(), 2);  // the credit grid preselects the entry's account
    e->Bt_RemoverClick();
  });
  ScriptedDialogs nenhum;
  f->EscolheContaCredito();
  f->Tb_movimentocred.Post();
  const auto linha = db->queryOne("SELECT NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA FROM MOVIMENTO");
  EXPECT_TRUE((*linha)["NUMCONTA"].isNull());
  EXPECT_TRUE((*linha)["SUBNUMCONTA"].isNull());
}

// Follows the day's totals through a confirmed, a declined and an impossible deletion, comparing
// the credit label with the balance row kept in the database.
TEST_F(CaixaGeral, ApagarBaixaOTotalDoDia) {
  entrada(Hoje, "C", "10");
  entrada(Hoje, "C", "5");
  entrada(Hoje, "D", "3");
  abre();
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 15,00");
  EXPECT_EQ(f->Lb_TotalDebito->text(), "R$ 3,00");
  // Deletion acts on the current row, so the cursor is put on the 10 first; 15 less 10 leaves the
  // 5 expected below.
  f->Tb_movimentocred.Locate("VALOR", plat::Value(D("10")));
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarCreditoClick();
  EXPECT_EQ(dialogos.last().text, "Deseja realmente deletar o registro ???");
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 5,00");
  // No date filter is needed: the three entries share one day, so there is one balance row.
  EXPECT_EQ(db->scalar("SELECT TOTCREDITO FROM SALDOCAIXA").asDecimal(), D("5"));
  // Answering No leaves two rows, the credit of 5 and the debit of 3.
  dialogos.expect(DialogKind::Confirmation, DialogResult::No);
  f->DeletarDebitoClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 2);
  // The only debit goes: the database's total for the day is what the panel shows.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarDebitoClick();
  EXPECT_EQ(f->Lb_TotalDebito->text(), "R$ 0,00");
  // On an empty list the click gives an error instead of the confirmation.
  dialogos.expectError();
  f->DeletarDebitoClick();
  EXPECT_EQ(dialogos.last().text, "O Banco de Dados está vazio! ");
}

// Three ways into a closed day must each ask for the supervisor login and, when refused, leave the
// entry lists as they were. The fourth attempt authorises and opens the day.
TEST_F(CaixaGeral, DiaEncerradoRecusadoEmTodoCaminhoSemAutorizacao) {
  const QDate ontem = Hoje.addDays(-1);
  // The closed day holds one credit and the day loaded first holds none, so an empty credit list
  // after a refusal proves that nothing of the closed day was loaded.
  entrada(ontem, "C", "10");
  encerra(ontem);
  supervisor("S");
  DataCaixaGeral = ontem.addDays(-1);  // the balance list runs from the day loaded on
  abre();  // an open day: nothing asked
  ScriptedDialogs dialogos;
  ModalScript modais;
  int pedidos = 0;
  // Closes the login without setting LiberadoSuperSenha, which amounts to a refusal. It also
  // checks the action code and the note handed over in globals, and counts the requests so that a
  // path asking twice or not at all shows up.
  auto recusa = [&](TFrm_LoginSuperSenha*) {
    ++pedidos;
    EXPECT_EQ(AcaoSuperSenha, 12);
    EXPECT_EQ(ObsSuperSenha, "ALTEROU CAIXA ENCERRADO DO DIA 19/05/2024");
  };
  const QString recusada = "Não foi possível alterar este caixa, você não tem autorização!";

  // "&Localizar"
  modais.then<TFrm_LoginSuperSenha>(recusa);
  dialogos.expectError();
  f->DTP_DataCaixa->setDate(ontem);
  f->LocalizarClick();
  EXPECT_EQ(dialogos.last().text, recusada);
  EXPECT_TRUE(f->Tb_movimentocred.IsEmpty());

  // Double click on the balance list.
  ASSERT_TRUE(f->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(ontem)));
  modais.then<TFrm_LoginSuperSenha>(recusa);
  dialogos.expectError();
  // This path takes its day from the current row of the balance list, hence the Locate before it.
  EXPECT_FALSE(f->AbreDiaDoSaldo(true));
  EXPECT_TRUE(f->Tb_movimentocred.IsEmpty());

  // Switching from the balance tab to the entry tab.
  f->PageControl1->setActivePage(f->TabSaldo);
  f->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(ontem));
  modais.then<TFrm_LoginSuperSenha>(recusa);
  dialogos.expectError();
  // requestPage can be turned down: it returns false and the balance tab stays active, so the user
  // does not land on an entry tab whose day was refused.
  EXPECT_FALSE(f->PageControl1->requestPage(0));
  EXPECT_EQ(f->PageControl1->activePage(), f->TabSaldo);
  EXPECT_TRUE(f->Tb_movimentocred.IsEmpty());
  // One login for each of the three paths; the authorised attempt below uses another handler and
  // is not counted.
  EXPECT_EQ(pedidos, 3);

  // Authorised: the day opens.
  f->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(ontem));
  // The flag has to be set while the login is open, since the caller reads it after the form
  // closes.
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha*) { LiberadoSuperSenha = true; });
  EXPECT_TRUE(f->PageControl1->requestPage(0));
  EXPECT_EQ(f->Tb_movimentocred.RecordCount(), 1);
  EXPECT_EQ(DataCaixaGeral, ontem);
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 10,00");
}

// With the supervisor check off, the chooser opens a closed day directly, so neither a login nor a
// dialog is scripted.
TEST_F(CaixaGeral, EscolhedorAbreDiaEncerradoSemPerguntarComSupervisorDesligado) {
  const QDate ontem = Hoje.addDays(-1);
  entrada(ontem, "C", "7");
  encerra(ontem);
  supervisor("N");
  // Held in a QPointer because the chooser frees itself once it has opened the cash book; a plain
  // pointer would dangle.
  QPointer<TFrmChamacaixaGeral> c = new TFrmChamacaixaGeral(&db.connection());
  EXPECT_EQ(c->caption(), "Caixa Geral");
  EXPECT_EQ(c->Grid_Saldo->columnTitle("ENCERRADO"), "ENCERRADO");
  ASSERT_TRUE(c->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(ontem)));
  ScriptedDialogs nenhum;
  c->AlterarEsteCaixa1Click();
  QApplication::processEvents();
  EXPECT_FALSE(c);  // closed and freed
  // The cash book was created by the chooser, so it is fetched by name and put in f, which also
  // hands it to TearDown.
  f = Formulario<TFrmCaixaGeral>("TFrmCaixaGeral");
  ASSERT_TRUE(f);
  EXPECT_EQ(DataCaixaGeral, ontem);
  EXPECT_EQ(f->Tb_movimentocred.RecordCount(), 1);
}

// After a refusal the chooser must stay usable, so the same instance goes on to open a new day.
TEST_F(CaixaGeral, EscolhedorRecusaDiaEncerradoECriaNovo) {
  const QDate ontem = Hoje.addDays(-1);
  entrada(ontem, "C", "7");
  encerra(ontem);
  supervisor("S");
  QPointer<TFrmChamacaixaGeral> c = new TFrmChamacaixaGeral(&db.connection());
  c->show();
  c->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(ontem));
  ScriptedDialogs dialogos;
  ModalScript modais;
  // The login closes with nothing granted, which counts as a refusal.
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha*) {});
  dialogos.expectError();
  c->AlterarEsteCaixa1Click();
  EXPECT_EQ(dialogos.last().text, "Não foi possível alterar este caixa, você não tem autorização!");
  // The chooser survives the refusal and no cash book was opened behind it.
  EXPECT_TRUE(c);
  EXPECT_EQ(Formulario("TFrmCaixaGeral"), nullptr);
  // "Criar Novo Caixa" needs a date, and writes nothing.
  dialogos.expectInformation();
  c->Bt_CriarNovoCaixaClick();
  EXPECT_EQ(dialogos.last().text, "Digite Uma Data antes de Criar um novo caixa ");
  c->DTP_NovoCaixa->setDate(QDate(2024, 6, 1));
  c->Bt_CriarNovoCaixaClick();
  QApplication::processEvents();
  EXPECT_FALSE(c);
  // Creating a cash book here means setting the shared date and opening the form. The balance row
  // for 1 June does not exist yet, as the count below shows. The form opened this way is not in f;
  // TearDown finds it by name.
  EXPECT_EQ(DataCaixaGeral, QDate(2024, 6, 1));
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SALDOCAIXA WHERE DTSALDO = '2024-06-01'"), 0);
}

// The financial login guards the loading of the day, not the form: a refusal leaves the form open
// with its lists closed, and a later search can ask again.
TEST_F(CaixaGeral, LoginFinanceiroRecusadoNaoCarregaDia) {
  entrada(Hoje, "C", "10");
  db->execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO = 'Caixa_geral_Usa_Senha'");
  ModalScript modais;
  // Queued before abre because the login already appears while the form opens. The handler leaves
  // AcessoLiberado alone, which refuses access.
  modais.then<TFrm_LoginSenha>([](TFrm_LoginSenha*) { EXPECT_TRUE(ExigeAcessoFinanceiro); });
  abre();
  EXPECT_FALSE(f->DiaCarregado());
  // The list is closed, not merely empty, although the day has an entry.
  EXPECT_FALSE(f->Tb_movimentocred.Active());
  modais.then<TFrm_LoginSenha>([](TFrm_LoginSenha*) { AcessoLiberado = true; });
  f->LocalizarClick();
  EXPECT_TRUE(f->DiaCarregado());
  EXPECT_EQ(f->Tb_movimentocred.RecordCount(), 1);
}

// The details show one balance per account, the latest up to the selected day. For CAIXA that is
// 100 on the first day and 100 - 30 = 70 two days later.
TEST_F(CaixaGeral, DetalhesDoSaldoComOUltimoSaldoAteODia) {
  const QDate d1 = Hoje.addDays(-3), d2 = Hoje.addDays(-1);
  entrada(d1, "C", "100", 1);
  entrada(d2, "D", "30", 1);
  entrada(d2, "C", "8", 3);
  entrada(d2, "C", "50", 2);  // an account not shown in the cash book
  // The balance list starts at the loaded day, so the earlier of the two must be loaded for both
  // rows to be found.
  DataCaixaGeral = d1;
  abre();
  f->PageControl1->setActivePage(f->TabSaldo);
  ASSERT_TRUE(f->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(d2)));
  // CAIXA with 70 and BANCO with 8. VENDAS also moved that day but is left out by its MOSTRASALDO
  // 'N'.
  ASSERT_EQ(f->tb_saldoConta.RecordCount(), 2);
  ASSERT_TRUE(f->tb_saldoConta.Locate("NOME", plat::Value("CAIXA")));
  EXPECT_EQ(f->tb_saldoConta.FieldByName("SALDOATUAL").AsDecimal(), D("70"));  // not the 100 of before
  // Moving the cursor is enough to refresh the details. BANCO had no entry yet on this day, so one
  // account remains.
  ASSERT_TRUE(f->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(d1)));
  ASSERT_EQ(f->tb_saldoConta.RecordCount(), 1);
  EXPECT_EQ(f->tb_saldoConta.FieldByName("SALDOATUAL").AsDecimal(), D("100"));
  EXPECT_EQ(f->Grid_DetalheSaldo->columnTitle("SALDOATUAL"), "SALDO ATUAL");
}

// The figures tie together: 250.75 - 1,200.50 = -949.75 for the day, and 1,000.00 brought forward
// gives 50.25.
TEST_F(CaixaGeral, RelatorioDiarioEmPdf) {
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA MODELO LTDA'");
  // An entry dated before the printed day, so it must count in the previous balance without
  // appearing in the day's lines.
  entrada(Hoje.addDays(-2), "C", "1000", 1, "SALDO INICIAL");
  entrada(Hoje, "C", "250.75", 1, "VENDAS DO DIA");
  entrada(Hoje, "D", "1200.5", 3, "ALUGUEL");
  abre();
  f->Tb_SaldoCaixa.Locate("DTSALDO", plat::Value(Hoje));
  // Must exist before the click, because it collects the documents the form shows.
  impressao_teste::VisualizadorDeTeste visualizador;
  ScriptedDialogs dialogos;
  f->Bt_Imprimir->click();
  ASSERT_EQ(visualizador.Mostrados.size(), 1u);
  const QStringList l = impressao_teste::LinhasDoPdf(visualizador.Mostrados[0].Documento);
  // contains on a string list compares whole lines, so these also fix the order of the columns and
  // the absence of extra text. The title line below is checked by parts instead.
  for (const char* esperado :
       {"LOJA MODELO LTDA", "DATA HISTÓRICO VALOR SITUAÇÃO", "20/05/2024 VENDAS DO DIA 250,75 C",
        "20/05/2024 ALUGUEL 1.200,50 D", "TOTAL RECEBIMENTOS R$ 250,75", "TOTAL PAGAMENTOS R$ 1.200,50",
        "SALDO DO DIA R$ -949,75", "SALDO ANTERIOR R$ 1.000,00", "SALDO GERAL ATUAL R$ 50,25"}) {
    SCOPED_TRACE(esperado);
    EXPECT_TRUE(l.contains(QString::fromUtf8(esperado))) << l.join('\n').toStdString();
  }
  // value(0) gives an empty string when no line matches, so a missing title fails the checks below
  // instead of reading past the list.
  const QString titulo = l.filter("RELATÓRIO DIARIO DO CAIXA").value(0);
  EXPECT_TRUE(titulo.contains("Horário 10:30:00")) << titulo.toStdString();
  EXPECT_TRUE(titulo.contains("Data de Impressão 20/05/2024")) << titulo.toStdString();
  // A day without entries has nothing to print.
  db->execute("INSERT INTO SALDOCAIXA (DTSALDO, TOTCREDITO, TOTDEBITO, SALDOATUAL) VALUES ('2024-05-21', 0, 0, 0)");
  f->LocalizarClick();
  // The query is reopened from the 21st so that the current row is the day without entries; a
  // parameter changed on an open query would not move the rows already read.
  f->Tb_SaldoCaixa.Close();
  f->Tb_SaldoCaixa.ParamByName("PDATA") = QDate(2024, 5, 21);
  f->Tb_SaldoCaixa.Open();
  dialogos.expectInformation();
  f->ImprimirClick();
  EXPECT_EQ(dialogos.last().text, "Não Existe dados para serem impressos !!");
  // Still the one document from before: the notice replaced the printout.
  EXPECT_EQ(visualizador.Mostrados.size(), 1u);
}

// Goes from the main menu through the chooser to the cash book, checking that the menu entry leads
// to the chooser and that the day gets loaded at the end.
TEST_F(CaixaGeral, OMenuAbreOEscolhedorEOLivroDoDia) {
  auto principal = std::make_unique<TFrmPrincipal>();
  // The main form gets its own connection to the same test database, so the forms opened from its
  // menu see the seeded data.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ASSERT_TRUE(FormularioDisponivel("TFrmChamacaixaGeral"));
  bool viu = false;
  {
    ModalScript modais;
    modais.then<TFrmChamacaixaGeral>([&](TFrmChamacaixaGeral* c) {
      // Proves the handler ran; without it the expectations inside could be skipped unnoticed.
      viu = true;
      c->DTP_NovoCaixa->setDate(Hoje);
      c->Bt_CriarNovoCaixaClick();
    });
    principal->ExecutaMenu("Movimentacao_Fincanceira_Lcto_no_Caixa");
  }
  EXPECT_TRUE(viu);
  // Deferred deletions normally wait for an event loop, and none is running here, so they are sent
  // by hand before checking that the chooser is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f = Formulario<TFrmCaixaGeral>("TFrmCaixaGeral");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->DiaCarregado());
  EXPECT_EQ(Formulario("TFrmChamacaixaGeral"), nullptr);
  // The cash book goes before the main form, so that it does not outlive the connection it was
  // opened from.
  delete f.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  principal.reset();
}

// Enter walks the columns 0, 1, 2. On the value column it depends on the amount: missing, it
// returns to column 0 and stores nothing; present, it posts and begins another entry.
TEST_F(CaixaGeral, EnterNoValorGravaEComecaOutroLancamento) {
  abre();
  ScriptedDialogs nenhum;
  f->Tb_movimentocred.Append();
  f->Tb_movimentocred.FieldByName("DESCRICAO").SetAsString("VENDA");
  f->Grid_Credito->setFocus();
  f->Grid_Credito->setCurrentIndex(f->Grid_Credito->model()->index(0, 0));
  f->EnterNaGradeCredito();
  EXPECT_EQ(f->Grid_Credito->currentIndex().column(), 1);
  f->EnterNaGradeCredito();
  EXPECT_EQ(f->Grid_Credito->currentIndex().column(), 2);
  // Without a value Enter only goes back to the account.
  f->EnterNaGradeCredito();
  EXPECT_EQ(f->Grid_Credito->currentIndex().column(), 0);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  f->Tb_movimentocred.FieldByName("VALOR").SetAsDecimal(D("8"));
  // Back to the value column, since the Enter without a value had moved the cursor to the account.
  f->Grid_Credito->setCurrentIndex(f->Grid_Credito->model()->index(0, 2));
  f->EnterNaGradeCredito();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO WHERE TIPO = 'C'"), 1);
  // The stored entry is already followed by a fresh one being typed.
  EXPECT_EQ(f->Tb_movimentocred.State(), plat::DataSetState::Insert);
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 8,00");
}

// The form read 10, another connection stored 12, and the form then tries to post 11. The later
// write must not overwrite the earlier one unseen.
TEST_F(CaixaGeral, AlteracaoConcorrenteAvisaEMostraOQueOutraEstacaoGravou) {
  entrada(Hoje, "D", "10", 1, "ALUGUEL");
  abre();
  {
    // Opened after the form has read the row, so the form holds an outdated value; the block
    // closes this connection before the form posts.
    plat::Connection outra = plat::Connection::attach(db.options());
    outra.execute("UPDATE MOVIMENTO SET VALOR = 12");
  }
  ScriptedDialogs dialogos;
  dialogos.expectWarning();
  f->tb_movimentoDeb.Edit();
  f->tb_movimentoDeb.FieldByName("VALOR").SetAsDecimal(D("11"));
  f->tb_movimentoDeb.Post();
  EXPECT_EQ(dialogos.count(), 1);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO").asDecimal(), D("12"));
  EXPECT_EQ(f->tb_movimentoDeb.FieldByName("VALOR").AsDecimal(), D("12"));  // read again, for a retry
  // The day's total follows the 12 that was stored, with no trace of the refused 11.
  EXPECT_EQ(db->scalar("SELECT TOTDEBITO FROM SALDOCAIXA").asDecimal(), D("12"));
}

// Leaving the grid with an entry in progress asks first: No drops the new row, Yes posts it and
// updates the total.
TEST_F(CaixaGeral, SairDaGradeEditandoPerguntaSeSalva) {
  abre();
  ScriptedDialogs dialogos;
  f->tb_movimentoDeb.Append();
  f->tb_movimentoDeb.FieldByName("DESCRICAO").SetAsString("LUZ");
  f->tb_movimentoDeb.FieldByName("VALOR").SetAsDecimal(D("45.9"));
  dialogos.expect(DialogKind::Confirmation, DialogResult::No);
  f->SaiDaGradeDebito();
  EXPECT_EQ(dialogos.last().text, " Salva Ultimas Alterações ?");
  EXPECT_TRUE(f->tb_movimentoDeb.IsEmpty());
  f->tb_movimentoDeb.Append();
  f->tb_movimentoDeb.FieldByName("DESCRICAO").SetAsString("LUZ");
  f->tb_movimentoDeb.FieldByName("VALOR").SetAsDecimal(D("45.9"));
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->SaiDaGradeDebito();
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO WHERE TIPO = 'D'").asDecimal(), D("45.9"));
  EXPECT_EQ(f->Lb_TotalDebito->text(), "R$ 45,90");
  // Nothing being typed: nothing asked.
  f->SaiDaGradeCredito();
  // Two dialogs in all, both from the debit grid; leaving the credit grid added none.
  EXPECT_EQ(dialogos.count(), 2);
}

// Drives the edits with real key presses, because the upper-casing, the decimal point and the
// movement of focus belong to key handling and would be missed by setting fields.
TEST_F(CaixaGeral, DigitacaoEmMaiusculasEPontoComoVirgula) {
  abre();
  ScriptedDialogs nenhum;
  f->Tb_movimentocred.Append();
  f->Edit_DescricaoCredito->setFocus();
  QTest::keyClicks(f->Edit_DescricaoCredito, "venda balcao");
  EXPECT_EQ(f->Tb_movimentocred.FieldByName("DESCRICAO").AsString(), "VENDA BALCAO");
  QTest::keyClick(f->Edit_DescricaoCredito, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_ValorCredito);
  // The point is typed as on a numeric keypad and must act as the decimal separator; ignoring it
  // would give 1234.
  QTest::keyClicks(f->Edit_ValorCredito, "12.34");
  EXPECT_EQ(f->Tb_movimentocred.FieldByName("VALOR").AsDecimal(), D("12.34"));
  // Enter on the value posts the entry and returns to the grid, so entries can be typed one after
  // another without the mouse.
  QTest::keyClick(f->Edit_ValorCredito, Qt::Key_Return);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO WHERE DESCRICAO = 'VENDA BALCAO'").asDecimal(), D("12.34"));
  EXPECT_EQ(f->Tb_movimentocred.State(), plat::DataSetState::Insert);  // the next entry begins
  EXPECT_EQ(f->Lb_TotalCredito->text(), "R$ 12,34");
  EXPECT_EQ(QApplication::focusWidget(), f->Grid_Credito);
  // Enter in the grid moves along the entry's columns, not to the next control.
  QTest::keyClick(f->Grid_Credito, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f->Grid_Credito);
  EXPECT_EQ(f->Grid_Credito->currentIndex().column(), 1);
}
