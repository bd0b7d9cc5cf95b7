// The family register driven offscreen as the user drives it, as a child window of the main
// window over a real database: add, alter, save, cancel, delete (refused while a product uses the
// family), the function keys in their states, the tabs and the closing question, the search, the
// modal use by another form and the opening from the menu.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "CatalogoDeTeste.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/UEscolheCampoConsulta.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UCadFamilia.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// The closing key and the change of tab must ask this same question, so both tests compare with
// one constant. The \r splits it into two lines.
const QString kPergunta = QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");

// Drives the family register over three catalogue rows: 1 CORREIAS, 3 FILTROS and 7 D'AGUA. The
// tests send keys or clicks and then compare two views: the form's dataset, through f->Tb_Familia,
// and the table itself, through linhas and descricao. The two differ while an edit is unsaved,
// which is how the tests tell a pending change from a stored one.
struct CadFamilia : TTesteDeCadastro<TFrmCadFamilia> {
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    IniciaPrincipal();
  }
  // Hides the base method of the same name, so the call inside has to be qualified: a plain
  // abre(true) would find this version, which takes no argument.
  void abre() { TTesteDeCadastro::abre(true); }
  // Counts the stored rows, so a row still being inserted on the form does not appear here.
  int linhas() { return int(db->scalar("SELECT COUNT(*) FROM FAMILIA").asInt()); }
  QString descricao(int codigo) {
    return db->scalar("SELECT DESCRICAO FROM FAMILIA WHERE CDFAMILIA = :C", {{"C", codigo}}).asString();
  }
  bool editando() const { return f->Editando(); }
  // The toolbar buttons enabled now, in toolbar order.
  QStringList habilitados() const {
    // The names keep the order of the navigator's buttons, so a comparison with a list checks the
    // order as well as the set.
    QStringList out;
    for (plat::NavButton* b : f->wwDBNavigator1->buttons())
      if (b->isEnabled()) out << b->objectName();
    return out;
  }
  // Clicks the middle of the tab as the user would, so the question asked during an edit comes
  // into play. Switching pages from code with setActivePage is used where no click is being
  // tested.
  void clicaAba(int i) {
    QTabBar* barra = f->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
  }
};

// The state after a save or a cancel, with both directions on whatever the row. After F8 on
// CORREIAS, the first row, Primeiro and Anterior are still listed; the buttons are narrowed by
// position when the cursor moves.
const QStringList kNavegando = {"Inserir", "Alterar", "Deletar", "Primeiro", "Anterior", "Proximo", "Ultimo", "Sair"};
// Sair stays on during an edit, since leaving is then guarded by the question and not by a
// disabled button.
const QStringList kEditando = {"Gravar", "Cancelar", "Sair"};

}  // namespace

TEST_F(CadFamilia, CriacaoMostraAConsultaComOsBotoesQueComecamAlgo) {
  abre();
  EXPECT_EQ(f->caption(), "Manutenção de Família de Produto");
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_Consulta);
  EXPECT_EQ(f->PageControl->tabText(0), "Consulta ");
  EXPECT_EQ(f->PageControl->tabText(1), "Cadastro ");
  EXPECT_FALSE(f->Painel_Dados->isEnabled());
  EXPECT_FALSE(f->Edit_Codigo->isEnabled());
  // Saving, cancelling and going back are off; opening the rows on the first one set the way forward.
  EXPECT_EQ(habilitados(), QStringList({"Inserir", "Alterar", "Deletar", "Proximo", "Ultimo", "Sair"}));
  EXPECT_TRUE(f->Adicionar->isEnabled());
  EXPECT_EQ(f->Adicionar->text(), "&Inserir");
  EXPECT_EQ(f->Abandonar->text(), "&Sair");
  EXPECT_EQ(f->Alterar->toolTip(), "Pemite alterar o registro selecionado no momento");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO"), "NOME DA FAMÍLIA *");
  QStringList paineis;
  for (int i = 0; i < f->StatusBar1->panelCount(); ++i) paineis << f->StatusBar1->panelText(i);
  EXPECT_EQ(paineis, QStringList({"Utilize as seguintes Teclas de Atalho p/ as operações", "<F4> Inserir", "<F5> Alterar",
                                  "<F6> Deletar", "<F7> Gravar", "<F8> Cancelar", "<Ctrl + B> Efetuar Busca", ""}));
  // every row, by name
  QStringList nomes;
  // The walk moves the cursor, and a scroll changes the navigation buttons, so it comes after they
  // have been checked. The rows come in order of name, not of code: 1, 7, 3.
  for (f->Tb_Familia.First(); !f->Tb_Familia.Eof(); f->Tb_Familia.Next())
    nomes << f->Tb_Familia.FieldByName("DESCRICAO").AsString();
  EXPECT_EQ(nomes, QStringList({"CORREIAS", "D'AGUA", "FILTROS"}));
}

TEST_F(CadFamilia, F4TomaOMaiorCodigoMaisUmEF7Grava) {
  abre();
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_TRUE(f->Painel_Dados->isEnabled());
  EXPECT_EQ(f->Tb_Familia.FieldByName("CDFAMILIA").AsInteger(), 8);  // 7 is the largest, 2 is free
  // The new row must be ready for typing: the text sent next goes to the field that has the focus.
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Descricao);
  EXPECT_EQ(habilitados(), kEditando);
  digita("velas");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(editando());
  EXPECT_EQ(descricao(8), "VELAS");
  EXPECT_EQ(habilitados(), kNavegando);
  EXPECT_FALSE(f->Painel_Dados->isEnabled());
  // The saved row joins the open dataset without reopening it: three rows plus VELAS.
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 4);
}

TEST_F(CadFamilia, TabelaVaziaDaCodigoUm) {
  // Products go first because their rows carry the family code. With no family left there is no
  // largest code to add one to, and the key must still come out as 1.
  db->execute("DELETE FROM PRODUTO");
  db->execute("DELETE FROM FAMILIA");
  abre();
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_Familia.FieldByName("CDFAMILIA").AsInteger(), 1);
}

TEST_F(CadFamilia, F5AlteraEF8Cancela) {
  abre();
  f->Tb_Familia.First();  // CORREIAS
  tecla(Qt::Key_F5);
  EXPECT_TRUE(editando());
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Descricao);
  // The typed text changes the field before F8, so finding CORREIAS again shows that the old value
  // was restored and not merely left alone.
  digita(" v");
  tecla(Qt::Key_F8);
  EXPECT_FALSE(editando());
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "CORREIAS");
  EXPECT_EQ(habilitados(), kNavegando);

  tecla(Qt::Key_F5);
  // Without the selection the typing would be added to the old name, as the X is in the Esc test;
  // here it has to replace it.
  f->Edit_Descricao->selectAll();
  digita("correias dentadas");
  tecla(Qt::Key_F7);
  EXPECT_EQ(descricao(1), "CORREIAS DENTADAS");
}

TEST_F(CadFamilia, TeclasDeFuncaoSoNoSeuEstado) {
  abre();
  tecla(Qt::Key_F7);  // browsing: save and cancel do nothing
  tecla(Qt::Key_F8);
  EXPECT_FALSE(editando());
  EXPECT_EQ(linhas(), 3);
  tecla(Qt::Key_F4);
  EXPECT_TRUE(editando());
  tecla(Qt::Key_F4);  // editing: add, alter and delete do nothing
  tecla(Qt::Key_F5);
  tecla(Qt::Key_F6);  // no question is asked
  // Insert, and not Edit, shows that F5 did not take over the row begun by F4.
  EXPECT_EQ(f->Tb_Familia.State(), plat::DataSetState::Insert);
  // The row being inserted is not counted until it is saved, so the count stays at 3 both here and
  // after F8 drops it.
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
  tecla(Qt::Key_F8);
  EXPECT_FALSE(editando());
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
}

TEST_F(CadFamilia, EnterVaiAoProximoCampoENuncaGrava) {
  abre();
  tecla(Qt::Key_F4);
  digita("lampadas");
  QWidget* antes = QApplication::focusWidget();
  tecla(Qt::Key_Return);
  // Enter must move the focus while the insert stays open; the table still holding 3 rows shows
  // that nothing was stored.
  EXPECT_NE(QApplication::focusWidget(), antes);
  EXPECT_TRUE(editando());
  EXPECT_EQ(linhas(), 3);
}

TEST_F(CadFamilia, CampoObrigatorioVazioAvisaEContinuaEditando) {
  abre();
  tecla(Qt::Key_F4);
  ScriptedDialogs caixas;
  // The warning is queued before F7 because the box opens during the key press, and the script
  // must already know how to answer it.
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  // The refusal names the field left empty, which takes the focus.
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (NOME DA FAMÍLIA)");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Descricao);
  // A missing value leaves the insert open so the user can fill it in, unlike a refusal by the
  // database, which ends the edit.
  EXPECT_TRUE(editando());
  EXPECT_EQ(habilitados(), kEditando);
  EXPECT_EQ(linhas(), 3);
}

TEST_F(CadFamilia, DeletarFamiliaUsadaERecusadoComONomeDoProduto) {
  abre();
  ASSERT_TRUE(f->Tb_Familia.Locate("CDFAMILIA", 3));
  ScriptedDialogs caixas;
  // Yes is answered on purpose: the check for products comes after the question, so the refusal is
  // reached only by confirming.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar o registro ???");
  EXPECT_EQ(caixas.shown()[0].buttons, plat::DialogButtons::YesNo);
  // the first product of the family (the disabled one uses it too)
  const QString recusa = caixas.last().text;
  // Both products carry family 3 and the test fixes no order between them, so either name is
  // accepted.
  EXPECT_TRUE(recusa == "IMPOSSIVEL APAGAR! o Produto FILTRO DE OLEO\r\r Está vinculado a esta Família !" ||
              recusa == "IMPOSSIVEL APAGAR! o Produto FILTRO ANTIGO\r\r Está vinculado a esta Família !")
      << recusa.toStdString();
  EXPECT_EQ(descricao(3), "FILTROS");
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
}

TEST_F(CadFamilia, DeletarRespondidoNaoNaoMudaNada) {
  abre();
  ASSERT_TRUE(f->Tb_Familia.Locate("CDFAMILIA", 1));
  // Releases the products of family 1, so that nothing but the answer No can keep the row from
  // being deleted.
  db->execute("UPDATE PRODUTO SET CDFAMILIA = NULL WHERE CDFAMILIA = 1");
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::No);
  tecla(Qt::Key_F6);
  // A single box means that No ends the operation, with no refusal or notice after it.
  EXPECT_EQ(caixas.count(), 1);
  EXPECT_EQ(linhas(), 3);
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
}

TEST_F(CadFamilia, DeletarAUnicaLinhaDeixaAGradeVaziaEDepoisAvisaQueEstaVazio) {
  db->execute("DELETE FROM PRODUTO");
  // Leaves D'AGUA as the only row, so one confirmed delete empties the table.
  db->execute("DELETE FROM FAMILIA WHERE CDFAMILIA <> 7");
  abre();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_F6);
  }
  EXPECT_EQ(linhas(), 0);
  // The grid's model is checked too, as the deleted row must leave the screen as well as the
  // table.
  EXPECT_EQ(f->Grid->model()->rowCount(), 0);
  // Each key gets a script that expects just an error: on an empty table F5 must not begin an
  // edit, and F6 must not ask its question first.
  for (int k : {Qt::Key_F5, Qt::Key_F6}) {
    ScriptedDialogs caixas;
    caixas.expectError();
    tecla(k);
    EXPECT_EQ(caixas.last().text, "O Banco de Dados está vazio !!!");
  }
  EXPECT_FALSE(editando());
}

TEST_F(CadFamilia, ChaveTomadaPorOutraEstacaoAntesDaGravacaoLevaAProximaSemAviso) {
  abre();
  tecla(Qt::Key_F4);  // proposes key 8
  // Written behind the form's back while its insert is pending. The form still shows 8, but the
  // largest stored code is now 8, so the save has to take 8 + 1 = 9.
  db->execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (8, 'OUTRA ESTAÇÃO')");
  digita("velas");
  ScriptedDialogs caixas;  // no box: the key is read again when the row is saved
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.count(), 0);
  EXPECT_FALSE(editando());
  EXPECT_EQ(habilitados(), kNavegando);
  // No change left pending means the row went to the database under its new key, and not just into
  // the dataset.
  EXPECT_EQ(f->Tb_Familia.ChangeCount(), 0);
  EXPECT_EQ(f->Tb_Familia.FieldByName("CDFAMILIA").AsInteger(), 9);
  EXPECT_EQ(descricao(8), "OUTRA ESTAÇÃO");
  EXPECT_EQ(descricao(9), "VELAS");
}

TEST_F(CadFamilia, GravacaoRecusadaPeloBancoAvisaComOMotivoEDescartaAAlteracao) {
  abre();
  tecla(Qt::Key_F4);
  // Set on the field instead of typed, so the character reaches the save without passing through
  // the edit control.
  f->Tb_Familia.FieldByName("DESCRICAO").SetAsString(QString::fromUtf8("VELAS \u20AC"));  // outside Latin-1
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  // the reason on the first line, the database's own text below it
  const QString primeira = caixas.last().text.section(QChar(13), 0, 0);
  EXPECT_TRUE(primeira.startsWith("Não foi possível completar a operação! Um texto")) << primeira.toStdString();
  EXPECT_TRUE(primeira.endsWith("tem caractere que o Banco de Dados não aceita (somente os caracteres do Latin-1)."))
      << primeira.toStdString();
  EXPECT_FALSE(caixas.last().text.section(QChar(13), 1).isEmpty());
  // The refused row is thrown away: the form goes back to browsing, with the three old rows and
  // nothing pending.
  EXPECT_FALSE(editando());
  EXPECT_EQ(habilitados(), kNavegando);
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
  EXPECT_EQ(f->Tb_Familia.ChangeCount(), 0);
}

TEST_F(CadFamilia, EscEditandoPerguntaENaoMantemAJanelaEOsValores) {
  abre();
  tecla(Qt::Key_F5);
  digita("X");
  {
    ScriptedDialogs caixas;
    // The question is shown as an Information box with Yes and No buttons, not as the Confirmation
    // kind used for a delete, so the script has to expect that kind.
    caixas.expect(DialogKind::Information, DialogResult::No);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(caixas.last().text, kPergunta);
    EXPECT_EQ(caixas.last().buttons, plat::DialogButtons::YesNo);
  }
  // Stops the test if the window went away in spite of the No, since the lines below go through f.
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(editando());
  // The X was added to the first row's name, and after No it must still be in the field, unsaved.
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "CORREIASX");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    tecla(Qt::Key_Escape);
  }
  // Libera is called before the checks, which need the closed window to be really gone: f has
  // turned null and the main window no longer lists it.
  Libera();
  EXPECT_TRUE(f.isNull());
  EXPECT_EQ(descricao(1), "CORREIAS");
  EXPECT_TRUE(principal->ItensJanela().isEmpty());
}

TEST_F(CadFamilia, EscNavegandoFechaSemPerguntarETiraDaListaDeJanelas) {
  abre();
  // The single entry is confirmed first, so that the empty list at the end shows a removal.
  ASSERT_EQ(principal->ItensJanela().size(), 1);
  EXPECT_EQ(principal->ItensJanela().first()->text(), "Manutenção de Família de Produto");
  // No dialog is scripted here, because closing while browsing must ask nothing.
  tecla(Qt::Key_Escape);
  Libera();
  EXPECT_TRUE(f.isNull());
  EXPECT_TRUE(principal->ItensJanela().isEmpty());
}

TEST_F(CadFamilia, AbaConsultaEditandoPerguntaESimCancelaEMostraAGrade) {
  abre();
  tecla(Qt::Key_F5);
  digita("Y");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::No);
    clicaAba(0);
    EXPECT_EQ(caixas.last().text, kPergunta);
  }
  // After No the page must be the form again, with the edit still open, even though the user
  // clicked the other tab.
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_TRUE(editando());
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    clicaAba(0);
  }
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_Consulta);
  EXPECT_FALSE(editando());
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "CORREIAS");
  EXPECT_EQ(habilitados(), kNavegando);
}

TEST_F(CadFamilia, CtrlBSoComAGradeAMostra) {
  abre();
  // Changed from code, since what matters is which page is showing when the shortcut arrives.
  f->PageControl->setActivePage(f->TabSheet_MANUTENCAO);
  tecla(Qt::Key_B, Qt::ControlModifier);  // no chooser: the script expects nothing
  f->PageControl->setActivePage(f->TabSheet_Consulta);
  // The shortcut goes to the focused control, so the grid takes the focus once its page is back.
  f->Grid->setFocus();
  ModalScript modais;
  modais.then<TFrmEscolheCampoConsulta>([](TFrmEscolheCampoConsulta* l) {
    EXPECT_EQ(l->ListBox1->count(), 3);
    // Closes the chooser from inside the script; the key press that opened it does not return
    // until the modal window ends.
    QTest::keyClick(l->ListBox1, Qt::Key_Escape);
  });
  tecla(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(modais.pending(), 0);
}

TEST_F(CadFamilia, CliqueNoTituloBuscaEMostraACondicaoNoPainelDeDados) {
  abre();
  ModalScript modais;
  // The typed "fil" becomes the upper-case prefix pattern 'FIL%', which of the three names matches
  // FILTROS alone.
  modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    EXPECT_EQ(d->lb_titulo->text(), "BUSCA POR  NOME DA FAMÍLIA ");
    QTest::keyClicks(d->Edit_string, "fil");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  f->Grid->clickTitle("DESCRICAO");
  EXPECT_EQ(f->Tb_Familia.Filter(), "( DESCRICAO like 'FIL%' )");
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 1);
  EXPECT_EQ(f->Painel_Dados->caption(), "( NOME DA FAMÍLIA  = FIL )");
  EXPECT_EQ(f->ColunaBuscaAtiva, "DESCRICAO");
  // With a search active on this column, a second click on its title removes the filter instead of
  // asking for text, so the script holds no second step.
  f->Grid->clickTitle("DESCRICAO");
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
  EXPECT_TRUE(f->ColunaBuscaAtiva.isEmpty());
}

TEST_F(CadFamilia, DuploCliqueEditaALinha) {
  abre();
  f->Tb_Familia.Last();
  // The grid's signal is emitted directly, without a mouse event, so the test depends on the
  // cursor being on the last row, FILTROS, and not on a click position.
  emit f->Grid->rowDoubleClicked();
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(f->Tb_Familia.State(), plat::DataSetState::Edit);
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "FILTROS");
}

TEST_F(CadFamilia, NavegacaoLigaEDesligaOsBotoesPelaPosicao) {
  abre();
  f->Primeiro->click();
  EXPECT_FALSE(f->Primeiro->isEnabled());
  EXPECT_FALSE(f->Anterior->isEnabled());
  EXPECT_TRUE(f->Proximo->isEnabled());
  // From the first of three rows one step reaches D'AGUA, the middle one, where the backward
  // buttons must come on again.
  f->Proximo->click();
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "D'AGUA");
  EXPECT_TRUE(f->Primeiro->isEnabled());
  f->Ultimo->click();
  EXPECT_FALSE(f->Proximo->isEnabled());
  EXPECT_FALSE(f->Ultimo->isEnabled());
  // Moves the dataset without using a button, to show that the buttons follow the cursor and not
  // just their own clicks.
  f->Tb_Familia.First();  // a scroll narrows them too
  EXPECT_FALSE(f->Anterior->isEnabled());
  EXPECT_TRUE(f->Ultimo->isEnabled());
}

TEST_F(CadFamilia, OutroFormularioAdicionaUmaFamiliaPorDialogo) {
  plat::Connection* conn = &db.connection();
  // Gives the modal form this test's connection; the plain factory is put back at the end because
  // the lambda holds a pointer that belongs to this test.
  RegistraFormulario("TFrmCadFamilia", [conn] { return new TFrmCadFamilia(conn); });
  ModalScript modais;
  // Runs while the dialog is open, inside the InsereRegistroPorDialogo call below. The form
  // arrives already inserting, with no F4 sent, and as a window of its own instead of a child of
  // the main window.
  modais.then<TFrmCadFamilia>([this](TFrmCadFamilia* d) {
    EXPECT_FALSE(d->isMdiChild());
    EXPECT_EQ(d->Tb_Familia.State(), plat::DataSetState::Insert);
    EXPECT_EQ(d->Tb_Familia.FieldByName("CDFAMILIA").AsInteger(), 8);
    EXPECT_EQ(d->PageControl->activePage(), d->TabSheet_MANUTENCAO);
    d->Edit_Descricao->setFocus();
    QTest::keyClicks(d->Edit_Descricao, "rolamentos");
    QTest::keyClick(d->Edit_Descricao, Qt::Key_F7);
    EXPECT_EQ(descricao(8), "ROLAMENTOS");
    // The save has ended the edit, so Escape closes the dialog without a question and control
    // returns to the caller.
    QTest::keyClick(d->Edit_Descricao, Qt::Key_Escape);
  });
  EXPECT_TRUE(InsereRegistroPorDialogo("TFrmCadFamilia"));
  Libera();
  EXPECT_EQ(Formulario("TFrmCadFamilia"), nullptr);
  EXPECT_TRUE(principal->ItensJanela().isEmpty());
  RegistraFormulario("TFrmCadFamilia", [] { return new TFrmCadFamilia(); });
}

TEST_F(CadFamilia, OMenuAbreOCadastroUmaVezSo) {
  // No factory is registered by this test, so the main window's own connection is attached to the
  // test database before the menu opens the form.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ASSERT_TRUE(FormularioDisponivel("TFrmCadFamilia"));
  principal->ExecutaMenu("Cadastro_de_Familia");
  // A guarded pointer turns null when the form is destroyed, which lets the end of the test check
  // the deletion without touching a dead object.
  QPointer<QWidget> aberto = Formulario("TFrmCadFamilia");
  ASSERT_TRUE(aberto);
  auto* familia = qobject_cast<TFrmCadFamilia*>(aberto.data());
  ASSERT_TRUE(familia);
  EXPECT_TRUE(familia->isMdiChild());
  EXPECT_EQ(familia->Tb_Familia.RecordCount(), 3);
  ASSERT_EQ(principal->ItensJanela().size(), 1);
  principal->ExecutaMenu("Cadastro_de_Familia");
  // The same address and a list still of one entry show that the second command reused the open
  // window.
  EXPECT_EQ(Formulario("TFrmCadFamilia"), aberto.data());
  EXPECT_EQ(principal->ItensJanela().size(), 1);
  familia->close();
  Libera();
  EXPECT_TRUE(aberto.isNull());
  EXPECT_EQ(Formulario("TFrmCadFamilia"), nullptr);
  EXPECT_TRUE(principal->ItensJanela().isEmpty());
  // Closed after the form has gone, as the form was opened over the main window's connection.
  principal->DB_Norvane.close();
}
