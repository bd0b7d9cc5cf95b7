// Refusals that help: required fields marked and named by their captions, the focus on the first
// empty one; an empty lookup list that says where its register is; lookup lists read again when
// their window becomes active again; date columns as wide as a date.
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "TestRegisterForm.h"
#include "platform/ui/RequiredFields.h"
#include "platform/ui/testing/ScriptedDialogs.h"
#include "platform/ui/LookupLists.h"

using namespace plat;

namespace {

// A form of two pages over FAMILIA: the description and the document on the first, the group (a
// lookup over GRUPO) on the second.
class FamilyForm : public Form {
 public:
  ClientDataSet Tb_Familia;
  ClientDataSet Tb_Grupo;
  DataSource Dts_Familia{&Tb_Familia};
  DataSource Dts_Grupo{&Tb_Grupo};
  PageControl* pages;
  QWidget* first;
  QWidget* second;
  DBEdit* descricao;
  DBEdit* cpf;
  DBLookupCombo* grupo;
  RequiredFields required;

  FamilyForm(Connection& conn, const char* grupos)
      : Tb_Familia(&conn, "Tb_Familia"), Tb_Grupo(&conn, "Tb_Grupo") {
    Tb_Familia.SetTable("FAMILIA", "CDFAMILIA");
    Tb_Grupo.SetCommandText(QString::fromLatin1(grupos));
    auto* l = new QVBoxLayout(this);
    pages = new PageControl(this);
    l->addWidget(pages);
    first = new QWidget;
    second = new QWidget;
    pages->addTab(first, "Dados");
    pages->addTab(second, "Grupo");
    auto* f1 = new QFormLayout(first);
    descricao = new DBEdit(first);
    descricao->setDataSource(&Dts_Familia);
    descricao->setDataField("DESCRICAO");
    f1->addRow("DESCRIÇÃO", descricao);
    cpf = new DBEdit(first);
    cpf->setDataSource(&Dts_Familia);
    cpf->setDataField("CPF");
    f1->addRow("CPF", cpf);
    auto* f2 = new QFormLayout(second);
    grupo = new DBLookupCombo(second);
    grupo->setDataSource(&Dts_Familia);
    grupo->setDataField("CDGRUPO");
    grupo->setLookup(&Dts_Grupo, "CDGRUPO", "DESCRICAO");
    SetEmptyListHint(grupo, "Cadastre os grupos em Cadastros » Grupos.");
    f2->addRow("GRUPO", grupo);
    Tb_Grupo.Open();
    Tb_Familia.Open();
  }
};

struct Refusals : ::testing::Test {
  test::TestDatabase db = test::TestDatabase::empty();
  test::ScriptedDialogs dialogs;
  void SetUp() override { test::CreateFamilyTables(db.connection()); }
};

QString LabelText(QWidget* control) {
  QLabel* l = CaptionLabelOf(control);
  return l ? l->text() : QString();
}

}  // namespace

TEST_F(Refusals, RequiredFieldsCarryTheStarAndOnlyTheEmptyOnesAreNamed) {
  FamilyForm f(db.connection(), "SELECT * FROM GRUPO ORDER BY DESCRICAO");
  f.show();
  f.required.add(f.descricao, "Descrição");
  f.required.add(f.grupo, "Grupo");
  EXPECT_TRUE(LabelText(f.descricao).startsWith("DESCRIÇÃO <span"));
  EXPECT_TRUE(LabelText(f.descricao).contains(">*</span>"));
  EXPECT_TRUE(LabelText(f.grupo).contains(">*</span>"));
  EXPECT_EQ(LabelText(f.cpf), "CPF");
  // A setting that makes a field optional takes the star away; marking twice keeps one star.
  f.required.setRequired(f.descricao, false);
  EXPECT_EQ(LabelText(f.descricao), "DESCRIÇÃO");
  f.required.setRequired(f.descricao, true);
  f.required.setRequired(f.descricao, true);
  EXPECT_EQ(LabelText(f.descricao).count('*'), 1);

  // The row being added: the description typed, no group.
  f.Tb_Familia.Append();
  f.Tb_Familia.FieldByName("CDFAMILIA").SetValue(Value(9));
  f.descricao->setFocus();
  QTest::keyClicks(f.descricao, "ROLAMENTOS");
  EXPECT_EQ(f.required.missing(), QStringList({"Grupo"}));
  EXPECT_FALSE(f.required.check());
  EXPECT_EQ(f.pages->currentWidget(), f.second);  // its page came to the front
  EXPECT_EQ(f.focusWidget(), f.grupo);
  // Both empty: both named, in order; the focus goes to the first.
  f.Tb_Familia.FieldByName("DESCRICAO").Clear();
  EXPECT_EQ(f.required.missing(), QStringList({"Descrição", "Grupo"}));
  EXPECT_EQ(f.required.missingText(), "Descrição, Grupo");  // the list has rows: no hint
  EXPECT_FALSE(f.required.check());
  EXPECT_EQ(f.pages->currentWidget(), f.first);
  EXPECT_EQ(f.focusWidget(), f.descricao);
  // Blanks only are empty too.
  f.Tb_Familia.FieldByName("DESCRICAO").SetAsString("   ");
  f.Tb_Familia.FieldByName("CDGRUPO").SetValue(Value(2));
  EXPECT_EQ(f.required.missing(), QStringList({"Descrição"}));
  f.Tb_Familia.FieldByName("DESCRICAO").SetAsString("ROLAMENTOS");
  EXPECT_TRUE(f.required.check());
  EXPECT_TRUE(f.required.missing().isEmpty());
}

TEST_F(Refusals, AnEmptyLookupListSaysWhereItsRegisterIs) {
  FamilyForm f(db.connection(), "SELECT * FROM GRUPO WHERE CDGRUPO < 0");
  f.show();
  f.required.add(f.grupo, "Grupo");
  f.Tb_Familia.Append();
  EXPECT_TRUE(ListIsEmpty(f.grupo));
  EXPECT_EQ(f.required.missingText(), "Grupo\nCadastre os grupos em Cadastros » Grupos.");
  // Opening the empty list says it instead of dropping an empty list.
  dialogs.expectInformation();
  QTest::mouseClick(f.grupo, Qt::LeftButton);
  ASSERT_EQ(dialogs.count(), 1);
  EXPECT_EQ(dialogs.last().text, "Cadastre os grupos em Cadastros » Grupos.");
  EXPECT_FALSE(f.grupo->view()->isVisible());
}

TEST_F(Refusals, LookupListsAreReadAgainWhenTheirWindowIsActiveAgainKeepingWhatWasTyped) {
  QMdiArea area;
  area.resize(900, 600);
  area.show();
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  auto* a = new FamilyForm(db.connection(), "SELECT * FROM GRUPO ORDER BY CDGRUPO");
  a->setDefaultCloseAction(CloseAction::Free);
  auto* b = new FamilyForm(db.connection(), "SELECT * FROM GRUPO ORDER BY CDGRUPO");
  b->setDefaultCloseAction(CloseAction::Free);
  QMdiSubWindow* fa = a->showInMdi(&area);
  QMdiSubWindow* fb = b->showInMdi(&area);
  area.setActiveSubWindow(fa);
  a->Tb_Familia.Edit();
  a->descricao->setFocus();
  QTest::keyClicks(a->descricao, " NOVAS");
  ASSERT_EQ(a->grupo->count(), 4);  // the empty line and the three groups
  // The group is registered in the other window meanwhile.
  area.setActiveSubWindow(fb);
  db->execute("INSERT INTO GRUPO VALUES (4, 'ROLAMENTOS')");
  EXPECT_EQ(a->grupo->count(), 4);
  area.setActiveSubWindow(fa);
  EXPECT_EQ(a->grupo->count(), 5);
  EXPECT_EQ(a->grupo->itemText(4), "ROLAMENTOS");
  EXPECT_EQ(a->Tb_Familia.State(), DataSetState::Edit);
  EXPECT_EQ(a->Tb_Familia.FieldByName("DESCRICAO").AsString(), "CHAVES NOVAS");
  EXPECT_EQ(a->grupo->currentText(), "FERRAMENTAS");
  fa->close();
  fb->close();
}

TEST_F(Refusals, ADateColumnIsNeverNarrowerThanADate) {
  ClientDataSet tb(&db.connection(), "Tb_Familia");
  tb.SetTable("FAMILIA", "CDFAMILIA");
  DataSource src(&tb);
  DBGrid grid;
  grid.setDataSource(&src);
  grid.setColumns({{"DESCRICAO", 20, "DESCRIÇÃO"}, {"DTCADASTRO", 8, "DATA"}, {"LIMITE", 7, "LIMITE"}});
  grid.resize(600, 200);
  grid.show();
  tb.Open();
  const QFontMetrics fm = grid.fontMetrics();
  const QString date = grid.model()->index(0, 1).data().toString();
  ASSERT_EQ(date, "05/01/2026");
  EXPECT_GT(grid.columnWidth(1), fm.horizontalAdvance(date) + 6);
  const QString amount = grid.model()->index(0, 2).data().toString();
  EXPECT_GT(grid.columnWidth(2), fm.horizontalAdvance(amount) + 6);
}
