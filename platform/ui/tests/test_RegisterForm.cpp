/*
 * Works a register form over FAMILIA as a user would, by function keys, typing and mouse clicks,
 * and checks the dataset, the controls and the table behind them. Each test gets its own database
 * and an active window, because keys are sent to whichever control has the focus. Where a step
 * raises a question or a warning, a ScriptedDialogs with the answer is set up first, as the dialog
 * comes up inside the key press or click itself.
 */
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include "TestRegisterForm.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using namespace plat;
using plat::test::ScriptedDialogs;
using plat::test::TestRegisterForm;

namespace {
struct RegisterForm : ::testing::Test {
  // Declared before the form, which works on its connection, so it is also destroyed after it.
  test::TestDatabase db = test::TestDatabase::empty();  // the test makes its own tables
  std::unique_ptr<TestRegisterForm> f;
  void SetUp() override {
    test::CreateFamilyTables(db.connection());
    f = std::make_unique<TestRegisterForm>(db.connection());
    f->show();
    f->activateWindow();
    // Focus checks need an active window; a failure here keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  }
  void TearDown() override { f.reset(); }
  void key(int k, Qt::KeyboardModifiers m = {}) {
    // Keys go to the focused child, or to the form itself when no child has the focus.
    QWidget* target = f->focusWidget() ? f->focusWidget() : f.get();
    QTest::keyClick(target, Qt::Key(k), m);
  }
  // Asks the table, not the dataset, so a row not yet saved is not counted.
  int count() { return int(db->scalar("SELECT COUNT(*) FROM FAMILIA").asInt()); }
};
}  // namespace

TEST_F(RegisterForm, F4TypeAndF7SavesANewRowWithTheNextKey) {
  key(Qt::Key_F4);
  EXPECT_EQ(f->PageControl1->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_TRUE(f->Painel_Dados->isEnabled());
  // Three rows exist at the start, so the new one is given key 4.
  EXPECT_EQ(f->EDIT_CDFAMILIA->text(), "4");
  EXPECT_EQ(f->focusWidget(), f->EDIT_DESCRICAO);
  QTest::keyClicks(f->EDIT_DESCRICAO, "correias");
  key(Qt::Key_Return);  // to the CPF
  EXPECT_EQ(f->focusWidget(), f->EDIT_CPF);
  QTest::keyClicks(f->EDIT_CPF, "11122233344");
  f->COMBO_GRUPO->setCurrentIndex(2);
  // setCurrentIndex() does not emit activated(), which a user's choice would, so it is emitted
  // here.
  emit f->COMBO_GRUPO->activated(2);
  key(Qt::Key_F7);
  EXPECT_TRUE(f->saved);
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Browse);
  EXPECT_FALSE(f->Painel_Dados->isEnabled());
  EXPECT_EQ(count(), 4);
  auto row = db->queryOne("SELECT DESCRICAO, CPF, CDGRUPO FROM FAMILIA WHERE CDFAMILIA = 4");
  ASSERT_TRUE(row);
  // Typed in small letters, stored in capitals.
  EXPECT_EQ((*row)[0].asString(), "CORREIAS");
  EXPECT_EQ((*row)[1].asString(), "11122233344");
  // The list position is not the key: entry 2 stands for group 1.
  EXPECT_EQ((*row)[2].asInt(), 1);
  EXPECT_EQ(f->Grid->model()->rowCount(), 4);
}

TEST_F(RegisterForm, RefusedSaveWarnsAndLeavesTheRowsAsTheyWere) {
  // Another workstation took key 4 meanwhile: the save is refused by the primary key.
  key(Qt::Key_F4);
  // Written straight to the table after F4, when the form already holds key 4, so the clash
  // appears only on saving.
  db->execute("INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (4, 'OUTRA ESTAÇÃO')");
  QTest::keyClicks(f->EDIT_DESCRICAO, "correias");
  ScriptedDialogs dialogs;
  dialogs.expectWarning();
  key(Qt::Key_F7);
  EXPECT_FALSE(f->saved);
  EXPECT_EQ(dialogs.last().text, "Não foi possível completar a operação!");
  // The refused row is dropped and no change stays pending. The dataset is back to its 3 rows
  // although the table now has 4, the other station's included.
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
  EXPECT_EQ(f->Tb_Familia.ChangeCount(), 0);
  EXPECT_EQ(f->Grid->model()->rowCount(), 3);
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM FAMILIA WHERE CDFAMILIA = 4").asString(), "OUTRA ESTAÇÃO");
}

TEST_F(RegisterForm, FunctionKeysActOnlyInTheirState) {
  key(Qt::Key_F7);  // browsing: F7 does nothing
  key(Qt::Key_F8);
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Browse);
  key(Qt::Key_F5);
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Edit);
  key(Qt::Key_F4);  // editing: F4 does nothing
  // Still 3 rows: F4 during an edit appended nothing.
  EXPECT_EQ(f->Tb_Familia.RecordCount(), 3);
  key(Qt::Key_F8);
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Browse);
}

TEST_F(RegisterForm, LeavingTheCadastroTabWhileEditingAsksAndNoKeepsTheEdit) {
  key(Qt::Key_F5);
  // A page set by the program raises no question, so no dialog is scripted yet; the clicks on the
  // tab below do ask.
  f->PageControl1->setActivePage(f->TabSheet_MANUTENCAO);
  QTest::keyClicks(f->EDIT_DESCRICAO, "X");
  QTabBar* bar = f->PageControl1->tabBar();
  {
    // Each question gets its own script in its own block, so the No is finished with before the
    // Yes is set up.
    ScriptedDialogs dialogs;
    dialogs.expect(DialogKind::Information, DialogResult::No);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(dialogs.last().text,
              "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");
    EXPECT_EQ(dialogs.last().buttons, DialogButtons::YesNo);
  }
  EXPECT_EQ(f->PageControl1->activePage(), f->TabSheet_MANUTENCAO);
  // Read from the field, not the control: the typed X has reached the dataset and survives the No.
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "CHAVESX");
  {
    ScriptedDialogs dialogs;
    dialogs.expect(DialogKind::Information, DialogResult::Yes);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  }
  EXPECT_EQ(f->PageControl1->activePage(), f->TabSheet_Consulta);
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Browse);
  // Yes cancels the edit, so CHAVESX goes back to CHAVES.
  EXPECT_EQ(f->Tb_Familia.FieldByName("DESCRICAO").AsString(), "CHAVES");
}

TEST_F(RegisterForm, EscWhileEditingAsksAndNoKeepsTheWindowAndTheTypedValues) {
  key(Qt::Key_F5);
  QTest::keyClicks(f->EDIT_DESCRICAO, "Y");
  {
    ScriptedDialogs dialogs;
    dialogs.expect(DialogKind::Information, DialogResult::No);
    key(Qt::Key_Escape);
  }
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->EDIT_DESCRICAO->text(), "CHAVESY");
  {
    ScriptedDialogs dialogs;
    dialogs.expect(DialogKind::Information, DialogResult::Yes);
    key(Qt::Key_Escape);
  }
  // Yes both closes the window and ends the edit. The fixture still owns the form, so it can be
  // examined afterwards.
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Browse);
}

TEST_F(RegisterForm, GridDoubleClickEditsAndTitleClickNamesTheField) {
  // Model rows and columns count from 0 and RecNo() from 1, so row 1 here is record 2, FILTROS.
  // The rectangle is in viewport coordinates, hence the click on the viewport.
  const QRect r = f->Grid->visualRect(f->Grid->model()->index(1, 1));
  QTest::mouseDClick(f->Grid->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(f->doubleClicks, 1);
  EXPECT_EQ(f->Tb_Familia.RecNo(), 2);
  EXPECT_EQ(f->Tb_Familia.State(), DataSetState::Edit);
  EXPECT_EQ(f->PageControl1->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(f->EDIT_DESCRICAO->text(), "FILTROS");
  // Ends the edit begun by the double click before going back to the grid's page.
  f->Tb_Familia.Cancel();
  f->PageControl1->setActivePage(f->TabSheet_Consulta);
  QHeaderView* h = f->Grid->horizontalHeader();
  // Clicks 4 pixels inside the third column's title; what is recorded is the field's name.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 4, h->height() / 2));
  EXPECT_EQ(f->titleClicks, QStringList({"CDGRUPO"}));
}

TEST_F(RegisterForm, NavigatorStepsThroughTheRowsAndTheFieldsFollow) {
  f->PageControl1->setActivePage(f->TabSheet_MANUTENCAO);
  f->wwDBNavigator1->button("Ultimo")->click();
  EXPECT_EQ(f->EDIT_DESCRICAO->text(), "VELAS");
  EXPECT_EQ(f->COMBO_GRUPO->currentText(), "ACESSÓRIOS");
  // A double negative: it passes when the box is checked, as it is for VELAS and not for FILTROS
  // below.
  EXPECT_FALSE(f->CHECK_ATIVO->isChecked() == false);
  // One step back from the last of three rows lands on the second.
  f->wwDBNavigator1->button("Anterior")->click();
  EXPECT_EQ(f->EDIT_DESCRICAO->text(), "FILTROS");
  EXPECT_EQ(f->EDIT_LIMITE->text(), "0,00");
  EXPECT_EQ(f->EDIT_DTCADASTRO->displayText(), "10/02/2026");
  EXPECT_FALSE(f->CHECK_ATIVO->isChecked());
  EXPECT_EQ(f->StatusBar1->panelText(4), "<F7> Gravar");
}

// Under a real display (xvfb-run) with NORVANE_SCREENSHOT=<folder>, saves both tabs as PNG files
// for a person to look at.
TEST_F(RegisterForm, Screenshot) {
  const QString folder = qEnvironmentVariable("NORVANE_SCREENSHOT");
  if (folder.isEmpty()) GTEST_SKIP() << "NORVANE_SCREENSHOT not set";
  // Lives until the test ends, so it is in place for both pictures.
  FocusHighlight highlight(ColorFromBgr(kFocusColorBgr));  // as the main window hooks it
  f->Tb_Familia.First();
  // Lets pending layout and painting finish before the picture is taken.
  QCoreApplication::processEvents();
  f->grab().save(QDir(folder).filePath("register_consulta.png"));
  key(Qt::Key_F5);
  f->PageControl1->setActivePage(f->TabSheet_MANUTENCAO);
  f->EDIT_DESCRICAO->setFocus();
  QCoreApplication::processEvents();
  f->grab().save(QDir(folder).filePath("register_cadastro.png"));
  // Leaves no edit open when the fixture destroys the form.
  f->Tb_Familia.Cancel();
}
