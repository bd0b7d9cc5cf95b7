/*
 * Drives the data-bound controls with real key presses and clicks against a dataset opened on a
 * small table. A control gets a DataSource and a field name; cursor moves and field changes reach
 * it through the source, and what the user types goes the other way, into the current row. The
 * fixture opens the datasets, shows a form that owns the sources and the controls, and waits until
 * its window is active, since the tests depend on focus. Database contents are compared only after
 * Post and ApplyUpdates, because typed values stay in the dataset until then.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "TestRegisterForm.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using namespace plat;

namespace {
// The sources and the controls are children of form, while the datasets and the database are
// members. Dropping form first therefore takes away whatever points at the datasets while these
// still exist.
struct Controls : ::testing::Test {
  test::TestDatabase db = test::TestDatabase::empty();  // the test makes its own tables
  ClientDataSet tb{&db.connection(), "Tb_Familia"};
  ClientDataSet grupos{&db.connection(), "Tb_Grupo"};
  std::unique_ptr<QWidget> form;
  DataSource* src = nullptr;
  DataSource* grp = nullptr;
  void SetUp() override {
    test::CreateFamilyTables(db.connection());
    tb.SetTable("FAMILIA", "CDFAMILIA");
    // The second name gives the order of the rows, not the key: by DESCRICAO the groups come as
    // ACESSÓRIOS (3), FERRAMENTAS (1), PEÇAS DE MOTOR (2). The combo tests count lines by this
    // order.
    grupos.SetTable("GRUPO", "DESCRICAO");
    tb.Open();
    grupos.Open();
    form = std::make_unique<QWidget>();
    src = new DataSource(&tb, form.get());
    grp = new DataSource(&grupos, form.get());
    form->show();
    form->activateWindow();
    // Qt gives keyboard focus only within an active window; without the wait the tests that leave
    // a control could run before focus events arrive.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override { form.reset(); }
  template <class T>
  T* bound(const char* field) {
    // The form owns the control, so the pointer is good until TearDown unless the test deletes it
    // itself. It is shown because a hidden widget cannot take the focus.
    auto* w = new T(form.get());
    w->setDataSource(src);
    w->setDataField(field);
    w->show();
    return w;
  }
  // Types into a control the way the user does: focus, select all, keys.
  void type(QWidget* w, const QString& text) {
    w->setFocus();
    // With everything selected the first key replaces the old content. An empty text leaves the
    // selection standing and changes nothing by itself.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
  }
  // Asks the database directly, past the dataset, so it sees a change only once ApplyUpdates has
  // sent it. The column name goes into the SQL as it is.
  Value stored(const char* column, int key) {
    return db->scalar(std::string("SELECT ") + column + " FROM FAMILIA WHERE CDFAMILIA = " + std::to_string(key));
  }
};
}  // namespace

TEST_F(Controls, EditShowsTheCurrentRowAndFollowsScroll) {
  auto* e = bound<DBEdit>("DESCRICAO");
  EXPECT_EQ(e->text(), "CHAVES");
  tb.Next();
  EXPECT_EQ(e->text(), "FILTROS");
  tb.Last();
  EXPECT_EQ(e->text(), "VELAS");
  EXPECT_TRUE(tb.Locate("DESCRICAO", Value("CHAVES")));
  EXPECT_EQ(e->text(), "CHAVES");
}

TEST_F(Controls, TypingPutsTheDatasetInEditAndWritesTheRowAtOnce) {
  auto* e = bound<DBEdit>("DESCRICAO");
  e->setCharCase(CharCase::Upper);
  // Row 2, because stored() below reads the row whose key is 2.
  tb.Next();
  type(e, "filtros de ar");
  EXPECT_EQ(e->text(), "FILTROS DE AR");
  EXPECT_EQ(tb.State(), DataSetState::Edit);
  EXPECT_EQ(tb.FieldByName("DESCRICAO").AsString(), "FILTROS DE AR");  // before the edit is left
  // Post ends the edit within the dataset; ApplyUpdates is the step that writes to the table.
  tb.Post();
  ASSERT_TRUE(tb.ApplyUpdates().ok());
  EXPECT_EQ(stored("DESCRICAO", 2).asString(), "FILTROS DE AR");
}

TEST_F(Controls, CancelShowsTheRowAsItWas) {
  auto* e = bound<DBEdit>("DESCRICAO");
  type(e, "OUTRA");
  // The typed text is already in the row by now, so the cancel has to undo the field and refresh
  // the edit as well.
  tb.Cancel();
  EXPECT_EQ(e->text(), "CHAVES");
}

TEST_F(Controls, CodeThatChangesTheFieldIsShown) {
  auto* e = bound<DBEdit>("DESCRICAO");
  tb.Edit();
  tb.FieldByName("DESCRICAO").SetAsString("MUDADA");
  EXPECT_EQ(e->text(), "MUDADA");
}

TEST_F(Controls, MaskStoresPunctuationOnlyWhenItsFlagSaysSo) {
  auto* cpf = bound<DBEdit>("CPF");
  // Three parts divided by semicolons: the pattern, 0 or 1 for whether the punctuation is stored,
  // and the character shown for a blank place.
  cpf->setEditMask("999.999.999-99;0;_");
  EXPECT_EQ(cpf->displayText(), "123.456.789-01");  // stored without punctuation, shown with it
  tb.Last();
  type(cpf, "11122233344");
  EXPECT_EQ(cpf->displayText(), "111.222.333-44");
  EXPECT_EQ(tb.FieldByName("CPF").AsString(), "11122233344");
  // Same pattern with the flag at 1: the field now gets 14 characters, dots and dash included,
  // where it got 11 before.
  cpf->setEditMask("999.999.999-99;1;_");
  type(cpf, "55566677788");
  EXPECT_EQ(tb.FieldByName("CPF").AsString(), "555.666.777-88");
  type(cpf, "");  // erased: empty, not the punctuation alone
  // The empty type() above only selected the text; this key is what erases it.
  QTest::keyClick(cpf, Qt::Key_Delete);
  EXPECT_EQ(tb.FieldByName("CPF").AsString(), "");
}

TEST_F(Controls, PlateMaskInCapitals) {
  auto* placa = bound<DBEdit>("PLACA");
  // The leading > turns letters into capitals and the dash is supplied by the mask, so "xyz9876"
  // is stored as "XYZ-9876" with the flag at 1.
  placa->setEditMask(">LLL-9999;1;_");
  EXPECT_EQ(placa->displayText(), "ABC-1234");
  tb.Next();
  EXPECT_EQ(placa->displayText(), "___-____");
  type(placa, "xyz9876");
  EXPECT_EQ(tb.FieldByName("PLACA").AsString(), "XYZ-9876");
}

TEST_F(Controls, ControlsAreDisabledWhileTheDatasetIsClosedAndAFormsOwnDisableStays) {
  auto* e = bound<DBEdit>("DESCRICAO");
  auto* keyEdit = bound<DBEdit>("CDFAMILIA");
  keyEdit->setEnabled(false);  // the form's choice
  auto* check = bound<DBCheckBox>("ATIVO");
  EXPECT_TRUE(e->isEnabled());
  // Two reasons for being disabled meet here: the closed dataset disables all three controls, but
  // reopening may give back only the two the form had not disabled.
  tb.Close();
  EXPECT_FALSE(e->isEnabled());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_EQ(e->text(), "");
  tb.Open();
  EXPECT_TRUE(e->isEnabled());
  EXPECT_TRUE(check->isEnabled());
  EXPECT_FALSE(keyEdit->isEnabled());
  EXPECT_EQ(e->text(), "CHAVES");
  // An open dataset is not enough: a name that is none of its fields leaves the control disabled.
  auto* missing = bound<DBEdit>("NO_SUCH_FIELD");
  EXPECT_FALSE(missing->isEnabled());
}

TEST_F(Controls, ReadOnlyFieldMakesAReadOnlyEdit) {
  auto* e = bound<DBEdit>("DESCRICAO");
  tb.FieldByName("DESCRICAO").SetReadOnly(true);
  // The edit is looked at after a cursor move, once it has been refreshed from the field.
  tb.Next();
  EXPECT_TRUE(e->isReadOnly());
  type(e, "X");
  // Still Browse: a key that the edit refuses must not start an edit of the row either.
  EXPECT_EQ(tb.State(), DataSetState::Browse);
}

TEST_F(Controls, CheckBoxWithCheckedAndUncheckedValues) {
  auto* check = bound<DBCheckBox>("ATIVO");
  EXPECT_TRUE(check->isChecked());  // 'S'
  tb.Next();
  EXPECT_FALSE(check->isChecked());  // 'N'
  check->click();
  EXPECT_EQ(tb.FieldByName("ATIVO").AsString(), "S");
  check->click();
  EXPECT_EQ(tb.FieldByName("ATIVO").AsString(), "N");
  // The field holds "N", which is now neither of the two values. The box counts it as unchecked,
  // so the next click writes "T".
  check->setValues("T", "F");
  check->click();
  EXPECT_EQ(tb.FieldByName("ATIVO").AsString(), "T");
}

TEST_F(Controls, LookupComboShowsTheListRowAndStoresItsKey) {
  auto* combo = bound<DBLookupCombo>("CDGRUPO");
  combo->setLookup(grp, "CDGRUPO", "DESCRICAO");
  ASSERT_EQ(combo->count(), 4);  // the empty line, then the groups in their order
  EXPECT_EQ(combo->itemText(1), "ACESSÓRIOS");
  EXPECT_EQ(combo->currentText(), "FERRAMENTAS");
  tb.Next();
  EXPECT_EQ(combo->currentText(), "PEÇAS DE MOTOR");
  EXPECT_EQ(grupos.RecNo(), 1);  // the list dataset's cursor never moved
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Up);  // the line above PEÇAS DE MOTOR: FERRAMENTAS
  // The lines are 0 empty, 1 ACESSÓRIOS, 2 FERRAMENTAS, 3 PEÇAS DE MOTOR. Up goes from 3 to 2,
  // whose key is 1: the field gets the key, not the line number.
  EXPECT_EQ(tb.FieldByName("CDGRUPO").AsInteger(), 1);
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  EXPECT_EQ(tb.FieldByName("CDGRUPO").AsInteger(), 3);
  emit combo->activated(0);
  EXPECT_TRUE(tb.FieldByName("CDGRUPO").IsNull());
}

TEST_F(Controls, LookupComboChoosesTheLineThatBeginsWithWhatIsTypedWithoutAccentsOrCase) {
  auto* combo = bound<DBLookupCombo>("CDGRUPO");
  combo->setLookup(grp, "CDGRUPO", "DESCRICAO");
  ASSERT_EQ(combo->currentText(), "FERRAMENTAS");
  combo->setFocus();
  QTest::keyClicks(combo, "pec");  // no cedilla, small letters: PEÇAS DE MOTOR
  EXPECT_EQ(combo->currentText(), "PEÇAS DE MOTOR");
  EXPECT_EQ(tb.FieldByName("CDGRUPO").AsInteger(), 2);
  // Keys that follow each other within the interval make up one search text; without the wait this
  // would look for "pecacesso".
  QTest::qWait(QApplication::keyboardInputInterval() + 100);  // a pause starts a new search
  QTest::keyClicks(combo, "acesso");
  EXPECT_EQ(combo->currentText(), "ACESSÓRIOS");
  EXPECT_EQ(tb.FieldByName("CDGRUPO").AsInteger(), 3);
  QTest::qWait(QApplication::keyboardInputInterval() + 100);
  QTest::keyClicks(combo, "xyz");  // nothing begins so: the choice stays
  EXPECT_EQ(combo->currentText(), "ACESSÓRIOS");
}

TEST_F(Controls, DateEditWritesCompleteDatesAndRefusesImpossibleOnes) {
  auto* d = bound<DBDateEdit>("DTCADASTRO");
  auto* other = bound<DBEdit>("DESCRICAO");
  EXPECT_EQ(d->displayText(), "05/01/2026");
  // The last row, VELAS, has no date, so the mask is shown blank.
  tb.Last();
  EXPECT_EQ(d->displayText(), "__/__/____");
  type(d, "1412");
  EXPECT_TRUE(tb.FieldByName("DTCADASTRO").IsNull());  // not yet a date
  // Sent without selecting, unlike type(), so the digits go on from "14/12/" and complete the
  // date.
  QTest::keyClicks(d, "2026");
  EXPECT_EQ(tb.FieldByName("DTCADASTRO").AsDate(), QDate(2026, 12, 14));
  // Every place is filled, but February has no day 31. The field keeps 14/12/2026 while the edit
  // shows the wrong text.
  type(d, "31022026");
  {
    test::ScriptedDialogs dialogs;
    // Expected before the focus moves, because the refusal is shown as part of leaving the
    // control.
    dialogs.expectError();
    other->setFocus();  // leaving it: refused, the row's date comes back
    d->clearFocus();
    EXPECT_EQ(dialogs.last().text, "'31/02/2026' não é uma data válida!");
  }
  EXPECT_EQ(d->displayText(), "14/12/2026");
  EXPECT_EQ(tb.FieldByName("DTCADASTRO").AsDate(), QDate(2026, 12, 14));
}

TEST_F(Controls, CurrencyEditInTheBrazilianFormat) {
  auto* v = bound<DBCurrencyEdit>("LIMITE");
  auto* other = bound<DBEdit>("DESCRICAO");
  EXPECT_EQ(v->text(), "1.234,56");
  v->setFocus();
  EXPECT_EQ(v->text(), "1234,56");  // typed over without the thousands dots
  // No select-all is sent: the result is 98765,4 alone, so taking the focus must have selected the
  // old amount.
  QTest::keyClicks(v, "98765,4");
  EXPECT_EQ(tb.FieldByName("LIMITE").AsDecimal(), Decimal::fromString("98765.40"));
  other->setFocus();
  v->clearFocus();
  EXPECT_EQ(v->text(), "98.765,40");
  // This leaves row 1 while it is still being edited, and the amount is kept: the last check finds
  // 98765.40 under key 1.
  tb.Last();
  EXPECT_EQ(v->text(), "");  // NULL
  tb.Prior();
  EXPECT_EQ(v->text(), "0,00");
  tb.Post();
  ASSERT_TRUE(tb.ApplyUpdates().ok());
  EXPECT_EQ(stored("LIMITE", 1).asDecimal(), Decimal::fromString("98765.40"));
}

// A plain edit on a money column shows its two decimals whether the row is browsed or edited: a
// price of 12,9 reads "12,90" and 8 reads "8,00", as typed over without thousands dots.
TEST_F(Controls, EditOfADecimalShowsItsDecimals) {
  auto* v = bound<DBEdit>("LIMITE");
  auto* other = bound<DBEdit>("DESCRICAO");
  EXPECT_EQ(v->text(), "1.234,56");
  tb.Edit();
  tb.FieldByName("LIMITE").SetAsDecimal(Decimal::fromString("12.9"));
  EXPECT_EQ(v->text(), "12,90");
  tb.FieldByName("LIMITE").SetAsDecimal(Decimal(8));
  EXPECT_EQ(v->text(), "8,00");
  tb.FieldByName("LIMITE").SetAsDecimal(Decimal::fromString("1234.5"));
  // In an edit the thousands dot is left out, "1234,50", while the browsed row above reads
  // "1.234,56".
  EXPECT_EQ(v->text(), "1234,50");
  type(v, "7,5");
  EXPECT_EQ(tb.FieldByName("LIMITE").AsDecimal(), Decimal::fromString("7.50"));
  // Leaving the control rewrites the typed "7,5" with both decimals; the field had the full value
  // before that.
  other->setFocus();
  EXPECT_EQ(v->text(), "7,50");
  tb.Post();
  EXPECT_EQ(v->text(), "7,50");
}

TEST_F(Controls, MemoFollowsAndWrites) {
  auto* m = bound<DBMemo>("OBS");
  EXPECT_EQ(m->toPlainText(), "primeira");
  tb.Next();
  EXPECT_EQ(m->toPlainText(), "");
  m->setFocus();
  QTest::keyClicks(m, "linha 1");
  // Return belongs to the text of a memo and reaches the field as a single line feed.
  QTest::keyClick(m, Qt::Key_Return);
  QTest::keyClicks(m, "linha 2");
  EXPECT_EQ(tb.FieldByName("OBS").AsString(), "linha 1\nlinha 2");
}

TEST_F(Controls, UnboundControlsArePlainControls) {
  // No source and no field are set on these three, so they stay enabled and keep their values
  // themselves.
  DBCurrencyEdit v;
  v.setValue(Decimal::fromString("1234567.891"));
  EXPECT_EQ(v.text(), "1.234.567,89");
  v.setPrefix("R$ ");
  EXPECT_EQ(v.text(), "R$ 1.234.567,89");
  // The amount itself is held to two decimals, not only its text: 1234567.891 comes back as
  // 1234567.89, and the prefix is no part of it.
  EXPECT_EQ(v.value(), Decimal::fromString("1234567.89"));
  v.setValue(std::nullopt);
  EXPECT_EQ(v.text(), "");  // no amount, no prefix
  v.setPrefix(QString());
  EXPECT_TRUE(v.isEnabled());
  DBDateEdit d;
  d.setDate(QDate(2026, 2, 3));
  EXPECT_EQ(d.date(), QDate(2026, 2, 3));
  DBEdit e;
  e.setEditMask("99999-999;0;_");
  e.setValue("01310100");
  EXPECT_EQ(e.displayText(), "01310-100");
  // With the mask's flag at 0 the value has eight digits and no dash, although the dash is
  // displayed.
  EXPECT_EQ(e.value(), "01310100");
  EXPECT_TRUE(e.isEnabled());
}

TEST_F(Controls, NavigatorButtonsRunTheirActionsAndKeepTheEnabledStateTheyAreGiven) {
  auto* nav = new DBNavigator(form.get());
  nav->setDataSource(src);
  nav->addStandardButtons();
  // Automatic enabling is not on yet, so the moves that follow must leave this button as the
  // program set it.
  nav->button(NavAction::First)->setEnabled(false);
  // Buttons can be found by name as well as by action; this one moves from row 1 to row 2.
  nav->button("Proximo")->click();
  EXPECT_EQ(tb.RecNo(), 2);
  EXPECT_FALSE(nav->button(NavAction::First)->isEnabled());  // the program's choice stays
  nav->button(NavAction::Last)->click();
  EXPECT_EQ(tb.RecNo(), 3);
  int custom = 0;
  // A handler of the program's own replaces the standard action: the counter goes to 1 and the
  // cursor stays on row 3.
  nav->button(NavAction::Prior)->setOnClick([&] { ++custom; });
  nav->button(NavAction::Prior)->click();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(tb.RecNo(), 3);
  {
    test::ScriptedDialogs dialogs;
    // The answers are used in the order given. The first click is answered No and leaves 3 rows,
    // the second Yes and leaves 2.
    dialogs.expect(DialogKind::Confirmation, DialogResult::No).expect(DialogKind::Confirmation, DialogResult::Yes);
    nav->button(NavAction::Delete)->click();
    EXPECT_EQ(tb.RecordCount(), 3);
    nav->button(NavAction::Delete)->click();
    EXPECT_EQ(tb.RecordCount(), 2);
    EXPECT_EQ(dialogs.last().text, "Confirma deleção do registro ?");
  }
  // From here the dataset's position and state decide: First is off on the first row, Post is on
  // only while editing, and Insert is off during an edit.
  nav->setAutoEnable(true);
  tb.First();
  EXPECT_FALSE(nav->button(NavAction::First)->isEnabled());
  EXPECT_TRUE(nav->button(NavAction::Next)->isEnabled());
  EXPECT_FALSE(nav->button(NavAction::Post)->isEnabled());
  tb.Edit();
  EXPECT_TRUE(nav->button(NavAction::Post)->isEnabled());
  EXPECT_FALSE(nav->button(NavAction::Insert)->isEnabled());
}

TEST_F(Controls, ARefusedDateTypedOverAnotherLeavesTheFieldAndTheRowAsTheyWere) {
  auto* d = bound<DBDateEdit>("DTCADASTRO");
  auto* other = bound<DBEdit>("DESCRICAO");
  tb.Edit();
  tb.FieldByName("DTCADASTRO").SetAsDate(QDate(2026, 12, 17));
  tb.Post();
  ASSERT_EQ(d->displayText(), "17/12/2026");
  // Typed over the date from its start: "31/12/2026" is a date on the way to "31/02/2026".
  d->setFocus();
  // Home sets the cursor without selecting, so each digit overwrites one place: "31" gives
  // 31/12/2026 and "3102" gives 31/02/2026.
  QTest::keyClick(d, Qt::Key_Home);
  QTest::keyClicks(d, "31022026");
  EXPECT_EQ(d->displayText(), "31/02/2026");
  // On the way the text was a valid 31/12/2026. That must not remain in the field once the text
  // stops being a date, so the value from before the typing is back.
  EXPECT_EQ(tb.FieldByName("DTCADASTRO").AsDate(), QDate(2026, 12, 17));  // what a save now stores
  {
    test::ScriptedDialogs dialogs;
    dialogs.expectError();
    other->setFocus();
    EXPECT_EQ(dialogs.last().text, "'31/02/2026' não é uma data válida!");
  }
  EXPECT_EQ(d->displayText(), "17/12/2026");
  EXPECT_EQ(tb.FieldByName("DTCADASTRO").AsDate(), QDate(2026, 12, 17));
  // A date typed whole over it is taken.
  d->setFocus();
  QTest::keyClick(d, Qt::Key_Home);
  QTest::keyClicks(d, "01022026");
  EXPECT_EQ(tb.FieldByName("DTCADASTRO").AsDate(), QDate(2026, 2, 1));
  other->setFocus();
  EXPECT_EQ(d->displayText(), "01/02/2026");
}

TEST_F(Controls, ATextTheFieldRefusesLeavesTheRowAsItWas) {
  // "12" is a number on the way to "12-", which is none: the row keeps the key it had.
  auto* e = bound<DBEdit>("CDFAMILIA");
  auto* other = bound<DBEdit>("DESCRICAO");
  e->setFocus();
  // The cursor goes behind the "1" that is there, so the two keys make "12-".
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClicks(e, "2-");
  EXPECT_EQ(e->text(), "12-");
  // Back to 1, not left at the 12 that was valid one key earlier.
  EXPECT_EQ(tb.FieldByName("CDFAMILIA").AsInteger(), 1);
  test::ScriptedDialogs dialogs;
  dialogs.expectError();
  other->setFocus();
  // Leaving the control reports the error and puts the row's own value back in the text.
  EXPECT_EQ(e->text(), "1");
  EXPECT_EQ(tb.FieldByName("CDFAMILIA").AsInteger(), 1);
}

TEST_F(Controls, AFormsReadOnlyAndDisabledChoicesHoldInEveryStateOfTheDataset) {
  tb.Close();
  // Chosen while the dataset is closed, as a form does in its constructor.
  auto* readOnly = bound<DBEdit>("CDFAMILIA");
  readOnly->setReadOnly(true);
  auto* disabled = bound<DBEdit>("CDFAMILIA");
  disabled->setEnabled(false);
  auto* date = bound<DBDateEdit>("DTCADASTRO");
  date->setReadOnly(true);
  auto* panel = new QWidget(form.get());
  auto* inPanel = new DBEdit(panel);
  inPanel->setDataSource(src);
  inPanel->setDataField("DESCRICAO");
  panel->show();
  panel->setEnabled(false);
  // Qt enables the children of a panel together with it, unless they were disabled themselves. The
  // closed dataset must still keep this edit off.
  panel->setEnabled(true);  // a panel going into edit while the dataset is closed
  EXPECT_FALSE(inPanel->isEnabled());
  tb.Open();
  EXPECT_TRUE(inPanel->isEnabled());
  // Run once in each dataset state; the trace adds the state's name to a failure, since the checks
  // are the same lines each time.
  auto holds = [&](const char* state) {
    SCOPED_TRACE(state);
    EXPECT_TRUE(readOnly->isReadOnly());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(date->isReadOnly());
  };
  holds("browse");
  tb.Edit();
  holds("edit");
  // The dataset is in Edit here, so only the controls' own read-only setting stands between these
  // keys and the row.
  type(readOnly, "9");
  QTest::keyClicks(date, "01012020");
  EXPECT_EQ(tb.FieldByName("CDFAMILIA").AsInteger(), 1);
  EXPECT_EQ(tb.FieldByName("DTCADASTRO").AsDate(), QDate(2026, 1, 5));
  tb.Cancel();
  tb.Insert();
  holds("insert");
  tb.Cancel();
  tb.Close();
  tb.Open();
  holds("reopened");
  readOnly->setReadOnly(false);  // the form gives it back
  // The move refreshes the edit from an ordinary field: once the form has lifted its choice,
  // nothing may keep the edit read-only.
  tb.Next();
  EXPECT_FALSE(readOnly->isReadOnly());
}

TEST_F(Controls, PhoneEditTakesTheTenDigitsOfALineAndTheElevenOfAMobile) {
  // One phone number: the digits typed, the text the field must hold and the text the edit must
  // show. Stored and shown differ only when punctuation is not kept.
  struct Case {
    bool punctuation;
    const char* typed;
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {false, "4133334444", "4133334444", "(41)3333-4444"},
      {false, "11987654321", "11987654321", "(11)98765-4321"},
      {true, "4133334444", "(41)3333-4444", "(41)3333-4444"},
      {true, "11987654321", "(11)98765-4321", "(11)98765-4321"},
  };
  // Each pass binds a new edit to the CPF of row 1 and deletes it at the end, so no edit with the
  // other mask is left listening to the same field.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.punctuation ? " with punctuation" : ""));
    auto* phone = bound<DBEdit>("CPF");
    phone->setEditMask(PhoneMask(c.punctuation));
    type(phone, c.typed);
    EXPECT_EQ(phone->displayText(), c.shown);
    EXPECT_EQ(tb.FieldByName("CPF").AsString(), c.stored);
    tb.Post();
    // Going off the row and back makes the edit format the stored text anew, which must choose
    // between 10 and 11 digits without any typing.
    tb.Next();
    tb.Prior();
    EXPECT_EQ(phone->displayText(), c.shown);  // shown again from the row
    delete phone;
  }
  // Focused with the cursor at its end (a click there): the digits still go in from the start.
  {
    auto* phone = bound<DBEdit>("CPF");
    phone->setEditMask(PhoneMask(true));
    tb.First();
    tb.Next();  // no number yet
    ASSERT_EQ(phone->displayText(), "(__)____-____");
    phone->setFocus();
    // Position 13, behind the last blank of "(__)____-____". Typing from there must not lose
    // digits for lack of room.
    phone->setCursorPosition(phone->text().size());
    QTest::keyClicks(phone, "4133334444");
    EXPECT_EQ(phone->displayText(), "(41)3333-4444");
    EXPECT_EQ(tb.FieldByName("CPF").AsString(), "(41)3333-4444");
    // Drops the number typed into row 2; the part below starts again from row 1.
    tb.Cancel();
    tb.First();
    delete phone;
  }
  // A digit taken from a mobile's number gives a line's again.
  auto* phone = bound<DBEdit>("CPF");
  phone->setEditMask(PhoneMask(false));
  type(phone, "11987654321");
  // Ten digits are left, 1198765432, so the dash moves from behind five digits to behind four.
  // Typing the 1 again moves it back.
  QTest::keyClick(phone, Qt::Key_Backspace);
  EXPECT_EQ(phone->displayText(), "(11)9876-5432");
  EXPECT_EQ(tb.FieldByName("CPF").AsString(), "1198765432");
  QTest::keyClicks(phone, "1");
  EXPECT_EQ(phone->displayText(), "(11)98765-4321");
  EXPECT_EQ(tb.FieldByName("CPF").AsString(), "11987654321");
}

// A dialog deleted later than the form whose dataset it showed (a deferred delete after the form
// closed) lets the gone dataset be, and its controls show nothing.
TEST(DataSourceLifetime, ASourceThatOutlivesItsDatasetLetsItBe) {
  test::TestDatabase db = test::TestDatabase::empty();
  // Held by pointer so that it can be destroyed before the source and the edit, the reverse of the
  // order the fixture keeps.
  auto familias = std::make_unique<ClientDataSet>(&db.connection(), "Tb_Familia");
  test::CreateFamilyTables(db.connection());
  familias->SetTable("FAMILIA", "CDFAMILIA");
  familias->Open();
  auto dialogo = std::make_unique<QWidget>();
  auto* fonte = new DataSource(familias.get(), dialogo.get());
  auto* edit = new DBEdit(dialogo.get());
  edit->setDataSource(fonte);
  edit->setDataField("DESCRICAO");
  // The source has to learn of this by itself: from here it must answer with a null dataset and
  // the Inactive state.
  familias.reset();
  EXPECT_EQ(fonte->dataSet(), nullptr);
  EXPECT_FALSE(fonte->isActive());
  EXPECT_EQ(fonte->state(), DataSetState::Inactive);
  dialogo.reset();  // the source's destructor must not reach the gone dataset
}
