// The chart register on a real database: numbering, secondary accounts under a picked parent, the
// credit account of a level-1 account that shows its balance (created, deleted, deactivated), the
// refusals of a delete (fixed code, entries at each level) that leave the credit account alone, a
// number another workstation took meanwhile, and the menu.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UCadConta.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Drives the account form through its own click handlers on a fresh test database, then reads the
// tables by SQL to see what was stored. Rows the form has to know are inserted before abre(),
// which leaves the open form in f. From there a test either starts an insertion with nova() or
// brings a tree node to the record page with mostra(), and ends with GravarClick() or
// DeletarClick(). Boxes the form will show are queued in a ScriptedDialogs before the call that
// raises them. The menu and quick-insertion tests don't use abre(): there the program makes the
// form.
struct CadConta : ::testing::Test {
  plat::test::TestDatabase db;
  // Turns null by itself when the form is destroyed, so a test may delete the form early and
  // TearDown() won't delete it twice.
  QPointer<TFrmCadConta> f;

  // Runs before the fixture's members are destroyed, so the form goes while the connection it was
  // given by address still exists.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
  }
  // Each call overwrites f without deleting the form it pointed to, so a test that opens twice has
  // to delete the first one itself. The form must really be shown: Qt reports a child panel as
  // visible only when its window is.
  void abre() {
    f = new TFrmCadConta(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  // Stores a level-1 account directly, with no credit account beside it and its balance not shown.
  // Without tipo the TIPO column gets an empty Value. The number given here also sets where the
  // form goes on: with 1 stored, the next insertion offers 2.
  void conta(int n, const char* nome, const char* tipo = nullptr) {
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO, MOSTRASALDO) VALUES (:N, :NOME, 'A', :T, 'N')",
                {{"N", n}, {"NOME", nome}, {"T", tipo ? plat::Value(tipo) : plat::Value()}});
  }
  // Searches all levels of the tree and returns the first exact match, or nullptr. Names therefore
  // have to differ across the three levels within one test.
  QTreeWidgetItem* no(QTreeWidget* arvore, const char* nome) {
    const auto l = arvore->findItems(QString::fromUtf8(nome), Qt::MatchExactly | Qt::MatchRecursive);
    return l.isEmpty() ? nullptr : l.first();
  }
  // Shows the node's record in "Cadastro ".
  void mostra(const char* nome) {
    QTreeWidgetItem* n = no(f->Arvore, nome);
    // An ASSERT inside a helper leaves only the helper: the test is marked as failed, but its next
    // lines still run.
    ASSERT_TRUE(n) << nome;
    // Starts from the list page whatever page the previous step left, so that asking for page 1
    // below is a real change of page.
    f->PageControl1->setActivePage(f->TabConsulta);
    f->ArvoreClick(n);
    f->PageControl1->requestPage(1);
  }
  // Leaves the form in the middle of an insertion; the caller sets what else it needs and saves.
  // setText() sends no key events, so the name arrives just as written here.
  void nova(const char* nome, bool mostraSaldo = false) {
    f->AdicionarClick();
    f->EDIT_NOME->setText(nome);
    f->CB_MostraSaldo->setChecked(mostraSaldo);
  }
  // For queries that give one number, such as a COUNT.
  std::int64_t quantos(const char* sql) { return db->scalar(sql).asInt(); }
};

}  // namespace

// Typed in small letters or with lower-case accents, the name is kept in capitals, in the account
// and in its credit account.
TEST_F(CadConta, NomeGuardadoEmMaiusculasComOsAcentos) {
  abre();
  ScriptedDialogs nenhum;
  // The name starts empty because the loop below types all of it, one key event for each
  // character.
  nova("", true);
  f->EDIT_NOME->setFocus();
  // typed key by key, the accented letters as a keyboard without a key code of their own sends them
  for (const QChar ch : QStringLiteral("CARTãO de Crédito"))
    QTest::sendKeyEvent(QTest::Click, f->EDIT_NOME, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT NOME FROM CONTA").asString(), QStringLiteral("CARTÃO DE CRÉDITO"));
  EXPECT_EQ(db->scalar("SELECT NOME FROM CONTA_CREDITO").asString(), QStringLiteral("CARTÃO DE CRÉDITO"));
}

// One account goes through four edits of the same tick, and each step depends on what the step
// before has stored.
TEST_F(CadConta, PrimeiraContaNumeroUmEContaCreditoDoSaldo) {
  abre();
  EXPECT_EQ(f->caption(), "Manutenção de Contas");
  ScriptedDialogs nenhum;
  nova("CAIXA", true);
  // The number is on the screen as soon as the insertion starts, before anything is saved; an
  // empty table gives 1.
  EXPECT_EQ(f->EDIT_NUMCONTA->text(), "1");
  EXPECT_TRUE(f->RB_Ambos->isChecked());
  f->RB_Credito->setChecked(true);
  f->GravarClick();
  auto linha = db->queryOne("SELECT * FROM CONTA");
  ASSERT_TRUE(linha);
  EXPECT_EQ((*linha)["NUMCONTA"].asInt(), 1);
  EXPECT_EQ((*linha)["DEBCRED"].asString(), "C");
  EXPECT_EQ((*linha)["MOSTRASALDO"].asString(), "S");
  // The credit account takes the number of its account, so NUMCONTACRED is 1 here too.
  EXPECT_EQ(db->scalar("SELECT ATIVO FROM CONTA_CREDITO WHERE NUMCONTACRED = 1").asString().trimmed(), "S");
  EXPECT_EQ(db->scalar("SELECT NOME FROM CONTA_CREDITO WHERE NUMCONTACRED = 1").asString(), "CAIXA");
  ASSERT_TRUE(no(f->Arvore, "CAIXA"));
  // Unticked again: a credit account without movements goes.
  mostra("CAIXA");
  f->AlterarClick();
  f->CB_MostraSaldo->setChecked(false);
  f->GravarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA_CREDITO"), 0);
  // Ticked, it comes back; with movements an unticked one is only deactivated.
  mostra("CAIXA");
  f->AlterarClick();
  f->CB_MostraSaldo->setChecked(true);
  f->GravarClick();
  // This balance row is what counts as a movement. From here on, unticking must keep the credit
  // account and turn ATIVO to 'N', and ticking again must turn the same row back to 'S'.
  db->execute("INSERT INTO SALDOCONTA_CREDITO (DTSALDO, NUMCONTACRED, SALDOATUAL) VALUES ('2024-05-01', 1, 10)");
  mostra("CAIXA");
  f->AlterarClick();
  f->CB_MostraSaldo->setChecked(false);
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT ATIVO FROM CONTA_CREDITO WHERE NUMCONTACRED = 1").asString().trimmed(), "N");
  mostra("CAIXA");
  f->AlterarClick();
  f->CB_MostraSaldo->setChecked(true);
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT ATIVO FROM CONTA_CREDITO WHERE NUMCONTACRED = 1").asString().trimmed(), "S");
}

TEST_F(CadConta, ContasSecundariasSobOPaiEscolhido) {
  conta(3, "DESPESAS");
  // Number 7 rather than 1, so that the next number shows how it is made: the highest one plus
  // one.
  db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (7, 3, 'FIXAS', 'D')");
  abre();
  ScriptedDialogs dialogos;
  nova("ENERGIA");
  f->RB_Debito->setChecked(true);
  f->CB_ContaSecundaria->setChecked(true);
  // setChecked() doesn't emit clicked, so the handler that opens the parent panel is called by
  // hand.
  f->CB_ContaSecundariaClick();
  EXPECT_TRUE(f->Pn_EscolhaContaPrincipal->isVisible());
  // The answer has to be queued before the parent is picked, since the box opens inside the form's
  // own call.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->EscolhePai(no(f->ArvorePai, "DESPESAS"));
  f->GravarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA"), 1);  // no level-1 account made
  auto sub = db->queryOne("SELECT * FROM SUBCONTA WHERE NOME = 'ENERGIA'");
  ASSERT_TRUE(sub);
  // 7 was the highest number in SUBCONTA, so the new one is 8.
  EXPECT_EQ((*sub)["SUBNUMCONTA"].asInt(), 8);
  EXPECT_EQ((*sub)["NUMCONTA"].asInt(), 3);
  EXPECT_EQ((*sub)["DEBCRED"].asString(), "D");
  EXPECT_FALSE(f->Pn_EscolhaContaPrincipal->isVisible());

  // Under a sub-account: a sub-sub-account of that sub-account and its account.
  nova("ALUGUEL");
  f->CB_ContaSecundaria->setChecked(true);
  f->CB_ContaSecundariaClick();
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->EscolhePai(no(f->ArvorePai, "FIXAS"));
  f->GravarClick();
  auto subsub = db->queryOne("SELECT * FROM SUBSUBCONTA WHERE NOME = 'ALUGUEL'");
  ASSERT_TRUE(subsub);
  // The level of the picked node decides the table: under an account the record goes to SUBCONTA,
  // under a sub-account to SUBSUBCONTA. That table was empty, so its numbering starts at 1, and
  // the row carries both parent numbers, 7 and 3.
  EXPECT_EQ((*subsub)["SUBSUBNUMCONTA"].asInt(), 1);
  EXPECT_EQ((*subsub)["SUBNUMCONTA"].asInt(), 7);
  EXPECT_EQ((*subsub)["NUMCONTA"].asInt(), 3);
  ASSERT_TRUE(no(f->Arvore, "ALUGUEL"));
}

TEST_F(CadConta, SecundariaSemPaiNaoGrava) {
  conta(3, "DESPESAS");
  abre();
  ScriptedDialogs dialogos;
  nova("ENERGIA");
  f->CB_ContaSecundaria->setChecked(true);
  f->CB_ContaSecundariaClick();
  dialogos.expectInformation();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Impossivel gravar Escolha a sub-Conta");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SUBCONTA"), 0);
  // Only DESPESAS: the refused record wasn't stored as a level-1 account instead.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA"), 1);
  EXPECT_TRUE(f->Inserindo());
  // Without a description: the required-fields warning.
  f->EDIT_NOME->clear();
  dialogos.expectWarning();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Preencha os campos! ()");
}

TEST_F(CadConta, ContaFixaRecusadaAntesDaPergunta) {
  // The type 'DI' is what sets this account apart from those the other tests manage to delete.
  conta(1, "DINHEIRO", "DI");
  abre();
  mostra("DINHEIRO");
  ScriptedDialogs dialogos;
  dialogos.expectError();
  f->DeletarClick();
  // One box only, the error: the user isn't asked to confirm a delete that can't happen.
  EXPECT_EQ(dialogos.count(), 1);
  EXPECT_EQ(dialogos.last().text, "Impossivel Apagar!, Contate o Administrador do Sistema");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA"), 1);
}

TEST_F(CadConta, ExclusaoRecusadaMantemAContaCredito) {
  conta(1, "BANCO");
  // conta() stores 'N' and makes no credit account, so the state a save would leave is built by
  // hand in these two statements.
  db->execute("UPDATE CONTA SET MOSTRASALDO = 'S'");
  db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'BANCO', 'S')");
  db->execute("INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, VALOR, TIPO, NUMCONTA) VALUES (1, '2024-05-01', 5, 'C', 1)");
  abre();
  mostra("BANCO");
  ScriptedDialogs dialogos;
  // Confirmation first, error second: the entries are looked for only after the Yes.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expectError();
  f->DeletarClick();
  EXPECT_EQ(dialogos.last().text, "Impossivel Apagar!, Primeiro Apague as contas");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA"), 1);
  // If the credit account were removed or deactivated before the check for entries, a refused
  // delete would leave the account without it.
  EXPECT_EQ(db->scalar("SELECT ATIVO FROM CONTA_CREDITO").asString().trimmed(), "S");
  // Without entries the account and its credit account go together.
  db->execute("DELETE FROM MOVIMENTO");
  // BANCO is still the current record after the refusal, so the delete is simply repeated without
  // mostra().
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA"), 0);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA_CREDITO"), 0);
}

TEST_F(CadConta, TerceiroNivelRecusadoSoComLancamentosDoSeuNumero) {
  conta(3, "DESPESAS");
  db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (7, 3, 'FIXAS', 'D')");
  db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (4, 7, 3, 'LUZ', 'D')");
  // AGUA shares parents 7 and 3 with LUZ but has no entry. A check on the parent numbers alone
  // would refuse it as well.
  db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (5, 7, 3, 'AGUA', 'D')");
  db->execute("INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, VALOR, TIPO, NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA)"
              " VALUES (1, '2024-05-01', 5, 'D', 3, 7, 4)");
  abre();
  ScriptedDialogs dialogos;
  mostra("LUZ");
  // Levels count from 0, so 2 is the third one.
  EXPECT_EQ(f->NivelAtual(), 2);
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expectError();
  f->DeletarClick();
  EXPECT_EQ(dialogos.last().text, "Impossivel Apagar!, Primeiro Apague as Sub-contas");
  mostra("AGUA");
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  // LIST joins the names that remain, so one comparison shows that AGUA went and LUZ stayed.
  EXPECT_EQ(db->scalar("SELECT LIST(NOME) FROM SUBSUBCONTA").asString(), "LUZ");
  // The sub-account itself carries entries: refused too.
  mostra("FIXAS");
  EXPECT_EQ(f->NivelAtual(), 1);
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expectError();
  f->DeletarClick();
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SUBCONTA"), 1);
}

TEST_F(CadConta, NumeroTomadoPorOutraEstacaoPassaAoSeguinte) {
  conta(1, "CAIXA");
  abre();
  ScriptedDialogs nenhum;
  nova("BANCO", true);
  EXPECT_EQ(f->EDIT_NUMCONTA->text(), "2");
  {
    // A second connection stores number 2 while the form still shows it as its own; the block ends
    // that connection before the save.
    plat::Connection outra = plat::Connection::attach(db.options());
    outra.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (2, 'OUTRA ESTACAO', 'A')");
  }
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT NUMCONTA FROM CONTA WHERE NOME = 'BANCO'").asInt(), 3);
  // The credit account must follow the final number. Had it kept the 2 shown at first, it would
  // belong to the other workstation's account.
  EXPECT_EQ(db->scalar("SELECT NUMCONTACRED FROM CONTA_CREDITO").asInt(), 3);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM CONTA"), 3);
}

TEST_F(CadConta, OMenuAbreORegistro) {
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ASSERT_TRUE(FormularioDisponivel("TFrmCadConta"));
  principal->ExecutaMenu("Cadastro_de_Contas");
  f = Formulario<TFrmCadConta>("TFrmCadConta");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isMdiChild());
  // Deleted while the main window's connection is still open; f turns null, which leaves
  // TearDown() nothing to delete.
  delete f.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  principal->DB_Norvane.close();
}

TEST_F(CadConta, PainelDeBancoCustoESaldoPelaChave) {
  abre();
  EXPECT_FALSE(f->Conta_Pn_Banco_Custo_Saldo->isHidden());  // the switch is 'S'
  // The form is built anew after each change of the switch, and the old one goes first because
  // abre() overwrites f.
  delete f.data();
  db->execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Conta_Pn_Banco_Custo_Saldo'");
  abre();
  EXPECT_TRUE(f->Conta_Pn_Banco_Custo_Saldo->isHidden());
  delete f.data();
  db->execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = 'Conta_Pn_Banco_Custo_Saldo'");
  abre();
  EXPECT_FALSE(f->Conta_Pn_Banco_Custo_Saldo->isHidden());  // no switch: shown
}

TEST_F(CadConta, InclusaoRapidaPorOutraJanela) {
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ScriptedDialogs nenhum;
  // Shows that the step really ran; otherwise its checks could be skipped without a failure.
  bool viu = false;
  {
    plat::test::ModalScript modais;
    // The step is queued beforehand because InsereRegistroPorDialogo() returns only when the form
    // is done. It gets the form as its argument, and f stays null in this test.
    modais.then<TFrmCadConta>([&](TFrmCadConta* c) {
      viu = true;
      EXPECT_TRUE(c->Inserindo());
      EXPECT_FALSE(c->isMdiChild());
      c->EDIT_NOME->setText("CONTA DO CHEQUE");
      c->GravarClick();
    });
    EXPECT_TRUE(InsereRegistroPorDialogo("TFrmCadConta"));
  }
  EXPECT_TRUE(viu);
  principal->DB_Norvane.close();
  EXPECT_EQ(db->scalar("SELECT NOME FROM CONTA").asString(), "CONTA DO CHEQUE");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
