// The telephone book over a real database, as a child window of the main window: keys from the
// database procedure, the name search, the name required, Enter in the observations, the delete
// without usage check, Esc in the search box and in the grid; and the menu opening the telephone
// book and the calculator.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "CadastroDeTeste.h"

#include "norvane/core/UCadAgenda.h"
#include "norvane/core/UCalculadora.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Starts with three entries whose keys leave a gap at 3 and 4. They are written before the main
// window and the form open, so the form finds them when it loads.
struct Agenda : TTesteDeCadastro<TFrmCadAgenda> {
  void SetUp() override {
    for (const char* sql : {"INSERT INTO AGENDA (CDAGENDA, NOME, TELEFONE) VALUES (1, 'OFICINA DO ZE', '4133334444')",
                            "INSERT INTO AGENDA (CDAGENDA, NOME, TELEFONE) VALUES (2, 'AUTO PECAS SUL', '4135550000')",
                            "INSERT INTO AGENDA (CDAGENDA, NOME) VALUES (5, 'MARIA D''AVILA')"})
      db->execute(sql);
    IniciaPrincipal();
  }
  // Counts in the database, not in the form's dataset, so an entry still being edited is not
  // included.
  int linhas() { return int(db->scalar("SELECT COUNT(*) FROM AGENDA").asInt()); }
};

}  // namespace

// The keys come from the database, so only their properties can be checked: positive, not one
// already in use, and not handed out twice.
TEST_F(Agenda, ChaveDoProcedimentoENaoDoMaior) {
  abre();
  EXPECT_EQ(f->caption(), "Cadastro de Agenda Telefônica");
  // F4 starts a new entry, F5 edits the current one, F6 deletes it, F7 saves and F8 cancels; the
  // tests below rely on these keys.
  tecla(Qt::Key_F4);
  const int primeira = f->Tb_Agenda.FieldByName("CDAGENDA").AsInteger();
  EXPECT_GT(primeira, 0);
  EXPECT_NE(primeira, 1);  // keys already taken are skipped
  EXPECT_NE(primeira, 2);
  EXPECT_NE(primeira, 5);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_nome);
  QTest::keyClicks(f->Edit_nome, "borracharia");
  tecla(Qt::Key_Return);  // to the telephone
  ASSERT_EQ(QApplication::focusWidget(), f->Edit_Telefone);
  QTest::keyClicks(f->Edit_Telefone, "4199887766");
  tecla(Qt::Key_F7);
  auto linha = db->queryOne("SELECT NOME, TELEFONE FROM AGENDA WHERE CDAGENDA = :C", {{"C", primeira}});
  // Stops here when the row was not saved, because the lines below read through the result.
  ASSERT_TRUE(linha);
  EXPECT_EQ((*linha)[0].asString(), "BORRACHARIA");
  EXPECT_EQ((*linha)[1].asString(), "4199887766");  // the digits, without the mask
  tecla(Qt::Key_F4);
  const int segunda = f->Tb_Agenda.FieldByName("CDAGENDA").AsInteger();
  EXPECT_NE(segunda, primeira);
  tecla(Qt::Key_F8);
  tecla(Qt::Key_F4);  // a key reserved for an entry that was cancelled is not used again
  EXPECT_NE(f->Tb_Agenda.FieldByName("CDAGENDA").AsInteger(), segunda);
}

// The search moves the cursor to the first name that fits, without regard to the case typed. It is
// called directly twice, then driven by real keys, to cover the handler and its connection to the
// edit.
TEST_F(Agenda, BuscaPorNomeEmMinusculasAchaOsNomesEmMaiusculas) {
  abre();
  EXPECT_EQ(QApplication::focusWidget(), f->EDIT_BUSCANOME);
  f->EDIT_BUSCANOMEChange("mar");
  EXPECT_EQ(f->Tb_Agenda.FieldByName("NOME").AsString(), "MARIA D'AVILA");
  f->EDIT_BUSCANOMEChange("auto");
  EXPECT_EQ(f->Tb_Agenda.FieldByName("CDAGENDA").AsInteger(), 2);
  QTest::keyClicks(f->EDIT_BUSCANOME, "ofi");
  EXPECT_EQ(f->Tb_Agenda.FieldByName("CDAGENDA").AsInteger(), 1);
  tecla(Qt::Key_Return);  // Enter goes to the grid
  EXPECT_EQ(QApplication::focusWidget(), f->Grid);
  tecla(Qt::Key_Escape);  // Esc in the grid returns to the search text
  EXPECT_EQ(QApplication::focusWidget(), f->EDIT_BUSCANOME);
  ASSERT_TRUE(f);
}

// The question is asked twice: No must leave the window open and visible, Yes must close it. The
// separate blocks give each question its own scripted answer.
TEST_F(Agenda, EscNaBuscaPerguntaSeSai) {
  abre();
  f->EDIT_BUSCANOME->setFocus();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(caixas.last().text, "Deseja Realmente Sair ?");
  }
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_Escape);
  }
  // The closed window may be destroyed only later, so pending deletions are dealt with before
  // checking that the pointer has become null.
  Libera();
  EXPECT_TRUE(f.isNull());
}

// The save must fail without losing the entry: the form is still editing and the database still
// has its three rows.
TEST_F(Agenda, NomeVazioERecusadoComOAvisoDaJanelaPrincipal) {
  abre();
  tecla(Qt::Key_F4);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (O nome não pode ser vazio!)");
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(linhas(), 3);
}

TEST_F(Agenda, EnterNasObservacoesPerguntaSeGrava) {
  abre();
  // Edit and delete act on the current row, so the cursor is placed by key first; stopping when it
  // fails avoids changing another entry.
  ASSERT_TRUE(f->Tb_Agenda.Locate("CDAGENDA", 1));
  tecla(Qt::Key_F5);
  f->Edit_OBS->setFocus();
  QTest::keyClicks(f->Edit_OBS, "fecha sabado");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    // Enter does not add a line to the observations here but asks whether to save. Answering No
    // keeps the typed text and the editing state, so the next Enter can ask again and save it, in
    // capitals.
    tecla(Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, "Gravar ?");
  }
  EXPECT_TRUE(f->Editando());
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_Return);
  }
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT OBS FROM AGENDA WHERE CDAGENDA = 1").asString(), "FECHA SABADO");
}

TEST_F(Agenda, DeletarSemVerificarUsoENaoNaoMostraMaisNada) {
  abre();
  ASSERT_TRUE(f->Tb_Agenda.Locate("CDAGENDA", 2));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::No);
    tecla(Qt::Key_F6);
    // After No there must be no second message, so the number of dialogs is checked as well as the
    // rows.
    EXPECT_EQ(caixas.count(), 1);
  }
  EXPECT_EQ(linhas(), 3);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_F6);
    EXPECT_EQ(caixas.last().text, "Deseja realmente deletar o registro ???");
  }
  EXPECT_EQ(linhas(), 2);
}

TEST_F(Agenda, DeletarNaAgendaVaziaAvisa) {
  // Emptied before the form opens, so that it loads no entries and F6 has no current row to
  // delete.
  db->execute("DELETE FROM AGENDA");
  abre();
  ScriptedDialogs caixas;
  caixas.expectError();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.last().text, "O Banco de Dados está vazio !!!");
}

// This question is shown as an information box, not as a confirmation like the others, so the
// script must expect that kind. No stops the close and leaves the edit going.
TEST_F(Agenda, SairEditandoPerguntaComoOsOutrosCadastros) {
  abre();
  tecla(Qt::Key_F5);
  QTest::keyClicks(f->Edit_nome, "X");
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Information, DialogResult::No);
  f->close();
  EXPECT_EQ(caixas.last().text,
            "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->Editando());
}

TEST_F(Agenda, AGradeMostraTresColunasPesquisaveis) {
  abre();
  EXPECT_EQ(f->Grid->columnFields(), QStringList({"NOME", "TELEFONE", "TELEFONE1"}));
  EXPECT_EQ(f->Grid->columnTitle("TELEFONE1"), "TELEFONE(1) *");
}

TEST_F(Agenda, OMenuAbreAAgendaEACalculadora) {
  // The menu opens the forms on the main window's own connection, so it is attached to the test
  // database first and closed at the end, after both windows are gone.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  ASSERT_TRUE(FormularioDisponivel("TFrmCadAgenda"));
  ASSERT_TRUE(FormularioDisponivel("TFrmCalculadora"));
  principal->Agenda_TelefonicaClick();
  // A guarded pointer turns null when the window is destroyed, which is what the last checks look
  // for after closing.
  QPointer<QWidget> agenda = Formulario("TFrmCadAgenda");
  ASSERT_TRUE(agenda);
  EXPECT_TRUE(qobject_cast<TFrmCadAgenda*>(agenda.data())->isMdiChild());
  EXPECT_EQ(qobject_cast<TFrmCadAgenda*>(agenda.data())->Tb_Agenda.RecordCount(), 3);
  principal->CalculadoraClick();
  QPointer<QWidget> calculadora = Formulario("TFrmCalculadora");
  ASSERT_TRUE(calculadora);
  EXPECT_TRUE(qobject_cast<TFrmCalculadora*>(calculadora.data()));
  principal->CalculadoraClick();  // an open calculator is only shown again
  EXPECT_EQ(Formulario("TFrmCalculadora"), calculadora.data());
  agenda->close();
  calculadora->close();
  Libera();
  EXPECT_TRUE(agenda.isNull());
  EXPECT_TRUE(calculadora.isNull());
  principal->DB_Norvane.close();
}

// A mobile number has 11 digits, one more than the other telephones. The mask shows 11987654321 as
// (11)98765-4321, and only the digits may reach the database.
TEST_F(Agenda, ChaveSemDigitacaoECelularDeOnzeDigitosGuardadoInteiro) {
  abre();
  auto* chave = f->findChild<plat::DBEdit*>(QStringLiteral("Edit_Codigo"));
  ASSERT_TRUE(chave);
  tecla(Qt::Key_F4);
  const int proposta = f->Tb_Agenda.FieldByName("CDAGENDA").AsInteger();
  EXPECT_FALSE(chave->isEnabled());  // the key is never typed: the focus cannot reach it
  chave->setFocus();
  EXPECT_NE(QApplication::focusWidget(), chave);
  f->Edit_nome->setFocus();
  digita("borracharia");
  tecla(Qt::Key_Return);
  digita("4133334444");
  tecla(Qt::Key_Return);
  // Enter moves one field at a time: the first leaves the telephone, the second passes the field
  // between it and the mobile number.
  tecla(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), f->Edit_Celular);
  digita("11987654321");
  EXPECT_EQ(f->Edit_Celular->displayText(), "(11)98765-4321");
  tecla(Qt::Key_F7);
  auto linha = db->queryOne("SELECT TELEFONE, CELULAR FROM AGENDA WHERE CDAGENDA = :C", {{"C", proposta}});
  ASSERT_TRUE(linha);
  EXPECT_EQ((*linha)[0].asString(), "4133334444");
  EXPECT_EQ((*linha)[1].asString(), "11987654321");  // the 11 digits, without the mask
  tecla(Qt::Key_F5);
  EXPECT_TRUE(f->Editando());
  EXPECT_FALSE(chave->isEnabled());
  // Cancels the edit so that the test does not end with an entry still open for changes.
  tecla(Qt::Key_F8);
}
