/*
 * Checks the grid as a live view of a dataset: its model has a row for each dataset row read so
 * far, and the current row is shared in both directions. The tests look at the model for texts,
 * check marks and colours, and use mouse, keyboard and scroll bar for what a user does. Long lists
 * are read in packets, so the number of rows grows with scrolling, searching and going to the end.
 * The last group opens an edit over a cell, whose text goes straight into the current row.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TestRegisterForm.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Progress.h"
#include <QProgressDialog>
#include <QTimer>

using namespace plat;

namespace {
// Source and grid are held by pointer so that TearDown can drop them in a fixed order: the grid,
// then the source it listens to, then the dataset as a member.
struct GridTest : ::testing::Test {
  test::TestDatabase db = test::TestDatabase::empty();  // the test makes its own tables
  ClientDataSet tb{&db.connection(), "Tb_Familia"};
  std::unique_ptr<DataSource> src;
  std::unique_ptr<DBGrid> grid;
  void SetUp() override {
    test::CreateFamilyTables(db.connection());
    tb.SetTable("FAMILIA", "CDFAMILIA");
    tb.Open();
    src = std::make_unique<DataSource>(&tb);
    grid = std::make_unique<DBGrid>();
    grid->setDataSource(src.get());
    // Each column gives field, width in characters, title and whether it is a check box. An empty
    // title falls back to the field's label.
    grid->setColumns({{"CDFAMILIA", 6, "Código *"}, {"DESCRICAO", 30, "Descrição *"}, {"ATIVO", 4, "Ativo", true},
                      {"LIMITE", 12, ""}});
    grid->resize(600, 300);
    grid->show();
  }
  void TearDown() override {
    grid.reset();
    src.reset();
  }
  QAbstractItemModel* model() { return grid->model(); }
  // Row and column count from 0, while the dataset's RecNo counts from 1. The default role is
  // read, which is the text displayed.
  QString cell(int r, int c) { return model()->index(r, c).data().toString(); }
};
}  // namespace

TEST_F(GridTest, OneRowPerDatasetRowWithTheColumnsTitlesAndValues) {
  // Qt's tester listens to the model for the whole test and stops the program at the first breach
  // of the model rules, such as a row count that changes without its signals.
  QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model()->rowCount(), 3);
  ASSERT_EQ(model()->columnCount(), 4);
  EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), "Código *");
  EXPECT_EQ(model()->headerData(3, Qt::Horizontal).toString(), "LIMITE");  // no title: the field's label
  EXPECT_EQ(cell(0, 1), "CHAVES");
  EXPECT_EQ(cell(2, 1), "VELAS");
  EXPECT_EQ(cell(0, 3), "1.234,56");  // money: two decimals, dots between thousands
  // A number column is set to the right, as money and codes are read.
  EXPECT_EQ(model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(grid->columnTitle("DESCRICAO"), "Descrição *");
  EXPECT_EQ(grid->columnFields(), QStringList({"CDFAMILIA", "DESCRICAO", "ATIVO", "LIMITE"}));
  EXPECT_GT(grid->columnWidth(1), grid->columnWidth(0));  // widths in characters
}

// A list read on demand: the grid shows the rows read and asks for more as it scrolls to the last
// ones; a move of the dataset past them adds rows to the grid too.
TEST_F(GridTest, ScrollingToTheLastRowsReadReadsTheNextPacket) {
  // Keys 10 to 999 make 990 rows; with the 3 of the fixture the list has 993.
  db->executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 1000) DO BEGIN "
                 "INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (:I, 'FAMILIA ' || :I); I = I + 1; END END");
  // Closed and opened again so that the list is read anew, this time in packets of 50.
  tb.Close();
  tb.SetPacketRecords(50);
  tb.Open();
  QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QApplication::processEvents();
  const int shown = model()->rowCount();  // the first packet, and more if the view asked for it
  EXPECT_GE(shown, 50);
  EXPECT_LT(shown, 993);
  EXPECT_TRUE(model()->canFetchMore(QModelIndex()));
  // Reaching the end of the rows read makes the view call fetchMore on the model; the events have
  // to run for that to happen.
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_GT(model()->rowCount(), shown);
  EXPECT_EQ(model()->rowCount(), tb.DisplayRowsRead());
  EXPECT_EQ(cell(99, 1), tb.DisplayTextAt(99, tb.FieldByName("DESCRICAO").Index()));
  // Keys 10 and up start at RecNo 4, so key 900 is RecNo 894 and grid row 893. The rows read on
  // the way there must appear in the model too.
  ASSERT_TRUE(tb.Locate("CDFAMILIA", Value(900)));
  EXPECT_EQ(model()->rowCount(), tb.DisplayRowsRead());
  EXPECT_EQ(grid->currentIndex().row(), tb.RecNo() - 1);
  // The last row is known only when everything has been read, so nothing is left to fetch
  // afterwards.
  tb.Last();
  EXPECT_EQ(model()->rowCount(), 993);
  EXPECT_FALSE(model()->canFetchMore(QModelIndex()));
}

// Ctrl+End and the scroll bar's end go to the list's real last row, not to the last one read; a
// read that takes long shows its progress and "Cancelar" stops it where it is.
TEST_F(GridTest, CtrlEndAndTheScrollBarsEndGoToTheListsRealEnd) {
  // Keys 10 to 4999 are 4990 rows, 4993 with the first three: the last one is grid row 4992 and
  // has key 4999.
  db->executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 5000) DO BEGIN "
                 "INSERT INTO FAMILIA (CDFAMILIA, DESCRICAO) VALUES (:I, 'FAMILIA ' || :I); I = I + 1; END END");
  // Puts the list back to partly read. Each part below needs this, because the one before leaves
  // it read to the end.
  const auto reopen = [&] {
    tb.Close();
    tb.SetPacketRecords(50);
    tb.Open();
    QApplication::processEvents();
    ASSERT_TRUE(model()->canFetchMore(QModelIndex()));
  };
  reopen();
  grid->setFocus();
  QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(tb.AllRowsRead());
  EXPECT_EQ(model()->rowCount(), 4993);
  EXPECT_EQ(grid->currentIndex().row(), 4992);
  EXPECT_EQ(tb.FieldByName("CDFAMILIA").AsInteger(), 4999);

  reopen();
  // Unlike setValue, triggerAction emits the scroll bar's actionTriggered signal, as a user's own
  // scrolling does, and this can be told from a mere change of value.
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  QApplication::processEvents();
  EXPECT_TRUE(tb.AllRowsRead());
  EXPECT_EQ(model()->rowCount(), 4993);
  EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());

  // past the delay the box shows; its "Cancelar" leaves the rows read so far
  reopen();
  // The delay is shared by the whole program, so it is kept here and put back right after the
  // read.
  const int delay = Progress::delayMs();
  Progress::setDelayMs(0);
  // Fires when the long read first lets events run. It looks among the top-level windows because
  // the box is made inside the read and no pointer to it is at hand; it fires only once, so the
  // box must be visible by then.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible()) box->cancel();
  });
  EXPECT_FALSE(grid->readToEnd());
  Progress::setDelayMs(delay);
  EXPECT_FALSE(tb.AllRowsRead());
  // More than the first packet: the rows read before the cancel are kept, and the grid shows
  // exactly those.
  EXPECT_GT(tb.DisplayRowsRead(), 50);
  EXPECT_EQ(model()->rowCount(), tb.DisplayRowsRead());
}

TEST_F(GridTest, ReopenKeepsTheWidthsAndNewColumnsGetTheirOwn) {
  const int descricao = grid->columnWidth(1);
  grid->setColumnWidth(1, descricao + 50);  // dragged by the user
  tb.Close();
  tb.Open();
  EXPECT_EQ(grid->columnWidth(1), descricao + 50);
  // Column 0 is now DESCRICAO with 10 characters instead of 30. It must get that width after the
  // reopen, not the one dragged for the earlier set of columns.
  grid->setColumns({{"DESCRICAO", 10, "Descrição *"}, {"CDFAMILIA", 6, "Código *"}});
  tb.Close();
  tb.Open();
  EXPECT_LT(grid->columnWidth(0), descricao);
}

TEST_F(GridTest, CheckBoxColumnShowsTheCheckedValue) {
  EXPECT_EQ(model()->index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);    // 'S'
  EXPECT_EQ(model()->index(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);  // 'N'
  // The text is empty so that the stored "S" is not written beside the box.
  EXPECT_EQ(cell(0, 2), "");
  EXPECT_TRUE(model()->flags(model()->index(0, 2)) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model()->flags(model()->index(0, 1)) & Qt::ItemIsUserCheckable);
  // Ticking a box writes the checked value into that row.
  ASSERT_TRUE(model()->setData(model()->index(1, 2), Qt::Checked, Qt::CheckStateRole));
  // The cursor was on row 1: the dataset first moves to the row whose box was ticked and only then
  // goes into Edit, or the value would land in the wrong row.
  EXPECT_EQ(tb.RecNo(), 2);
  EXPECT_EQ(tb.State(), DataSetState::Edit);
  EXPECT_EQ(tb.FieldByName("ATIVO").AsString(), "S");
  EXPECT_EQ(model()->index(1, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(GridTest, FollowsTheDatasetInsertsFiltersAndReopens) {
  QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  tb.Append();
  // The new row counts while it is still being inserted; posting it later must not add it a second
  // time.
  EXPECT_EQ(model()->rowCount(), 4);
  tb.FieldByName("CDFAMILIA").SetAsInteger(4);
  tb.FieldByName("DESCRICAO").SetAsString("CORREIAS");
  EXPECT_EQ(cell(3, 1), "CORREIAS");
  tb.Post();
  EXPECT_EQ(model()->rowCount(), 4);
  tb.SetFilter("ATIVO = 'S'");
  tb.SetFiltered(true);
  // CHAVES and VELAS are left: FILTROS has "N" and CORREIAS was given no value for ATIVO.
  EXPECT_EQ(model()->rowCount(), 2);
  EXPECT_EQ(cell(1, 1), "VELAS");
  tb.SetFiltered(false);
  // CORREIAS was posted but never applied to the database, so dropping the cached changes takes
  // the row away again.
  tb.CancelUpdates();
  EXPECT_EQ(model()->rowCount(), 3);
  tb.Close();
  EXPECT_EQ(model()->rowCount(), 0);
  tb.Open();
  EXPECT_EQ(model()->rowCount(), 3);
}

TEST_F(GridTest, WholeRowSelectionFollowsTheCursorBothWays) {
  tb.Last();
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
  // One row selected across the four columns, so moving the cursor must also have cleared the row
  // selected before.
  EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 4);
  grid->setCurrentIndex(model()->index(0, 1));  // the user picks the first row
  EXPECT_EQ(tb.RecNo(), 1);
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(tb.RecNo(), 2);
}

TEST_F(GridTest, TitleClickAndDoubleClickSignals) {
  QSignalSpy titles(grid.get(), &DataGrid::titleClicked);
  QSignalSpy doubles(grid.get(), &DataGrid::rowDoubleClicked);
  QHeaderView* h = grid->horizontalHeader();
  // The click goes to the header's viewport, five pixels inside the section, far enough from its
  // edge not to be taken as a drag of the column width.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
  ASSERT_EQ(titles.count(), 1);
  EXPECT_EQ(titles[0][0].toString(), "DESCRICAO");
  const QRect r = grid->visualRect(model()->index(2, 1));
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(doubles.count(), 1);
  EXPECT_EQ(tb.RecNo(), 3);  // the row double-clicked became current
}

TEST_F(GridTest, CurrentAndAlternateRowColoursAndACellFontColourCallback) {
  const QColor current("#FFEFE0"), alternate("#F0F0F0"), red(Qt::red);
  grid->setCurrentRowColor(current);
  grid->setAlternateRowColor(alternate);
  // The value is asked from the cell's own row, not from the current row of the dataset: row 2
  // turns red while the cursor is on row 1. An empty result leaves the colour to the grid.
  grid->setCellFontColor([&](const GridCell& c) -> std::optional<QColor> {
    if (c.fieldName() == "DESCRICAO" && c.value("ATIVO").asString() == "N") return red;
    return std::nullopt;
  });
  tb.First();
  EXPECT_EQ(model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), current);
  EXPECT_EQ(model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), alternate);
  EXPECT_FALSE(model()->index(2, 1).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), red);  // FILTROS is 'N'
  EXPECT_FALSE(model()->index(1, 0).data(Qt::ForegroundRole).isValid());
  EXPECT_FALSE(model()->index(0, 1).data(Qt::ForegroundRole).isValid());
  tb.Next();
  // The second row is also an alternate one; the colour of the current row wins over it.
  EXPECT_EQ(model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), current);
  EXPECT_FALSE(model()->index(0, 1).data(Qt::BackgroundRole).isValid());
  // The current row is selected as well, and Qt paints a selection in the highlight colour, so
  // both have to be the same.
  EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Highlight), current);
}

TEST_F(GridTest, TheTwoKindsOfGridTakeTheirOwnColours) {
  // Declared inside the test, so it is gone before TearDown destroys the source it uses.
  StandardDBGrid plain;
  plain.setDataSource(src.get());
  plain.setBackgroundColor(QColor("#000080"));
  grid->setBackgroundColor(QColor("#FFEFE0"));
  grid->setTitleColor(QColor("#CB8B64"));
  grid->setTitleFontColor(Qt::white);
  EXPECT_EQ(plain.backgroundColor(), QColor("#000080"));
  EXPECT_EQ(grid->backgroundColor(), QColor("#FFEFE0"));
  EXPECT_EQ(grid->titleColor(), QColor("#CB8B64"));
  EXPECT_TRUE(qobject_cast<DBGrid*>(grid.get()));
  EXPECT_FALSE(qobject_cast<DBGrid*>(&plain));
  EXPECT_TRUE(qobject_cast<DataGrid*>(&plain));
  grid->setLineColor(QColor("#A6CAF0"));
  grid->setFixedLineColor(QColor("#000080"));
  grid->setHighlightColor(QColor("#E0EFFF"));
  grid->setShadowColor(QColor("#648BCB"));
  EXPECT_EQ(grid->lineColor(), QColor("#A6CAF0"));
  EXPECT_EQ(grid->fixedLineColor(), QColor("#000080"));
  // The colour is given in capitals and looked for in small letters, which is how QColor writes
  // its name.
  EXPECT_TRUE(grid->styleSheet().contains("#648bcb")) << grid->styleSheet().toStdString();
  EXPECT_EQ(plain.model()->rowCount(), 3);  // every visible field, one row per row
  // No columns were set on this grid, so it makes one for each field of the dataset.
  EXPECT_EQ(plain.model()->columnCount(), tb.FieldCount());
}

namespace {
// The grid fixture with CPF and PLACA added for masks and filters, and with an active window,
// because opening and closing the cell editor moves the keyboard focus.
struct GridCellEditingTest : GridTest {
  void SetUp() override {
    GridTest::SetUp();
    grid->setColumns({{"CDFAMILIA", 6, "Código"}, {"DESCRICAO", 30, "Descrição"}, {"ATIVO", 4, "Ativo", true},
                      {"CPF", 14, "CPF"}, {"PLACA", 8, "Placa"}});
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->setFocus();
  }
  void typeOnGrid(const char* keys) { QTest::keyClicks(grid.get(), keys); }
  // Goes to whatever has the focus: the cell editor while it is open, the grid otherwise. A test
  // opens the editor through typeOnGrid and continues here.
  void type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
  void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};
}  // namespace

TEST_F(GridCellEditingTest, OffByDefaultTheKeysTypedOnACellChangeNothing) {
  grid->setCurrentIndex(model()->index(0, 1));
  typeOnGrid("x");
  EXPECT_FALSE(grid->isEditingCell());
  EXPECT_EQ(tb.FieldByName("DESCRICAO").AsString(), "CHAVES");
  EXPECT_EQ(tb.State(), DataSetState::Browse);
}

TEST_F(GridCellEditingTest, AKeyTypedOnACellOpensAnEditBoundToItsFieldAndEnterGoesOnToTheNextColumn) {
  grid->setCellEditing(true);
  grid->setCellCharCase(CharCase::Upper);
  grid->setCurrentIndex(model()->index(1, 1));
  typeOnGrid("c");  // the key typed is the first one of the entry
  ASSERT_TRUE(grid->isEditingCell());
  EXPECT_EQ(QApplication::focusWidget(), grid->cellEditor());
  // The editor lies exactly over its cell, so it seems to be the cell itself that is edited.
  EXPECT_EQ(grid->cellEditor()->geometry(), grid->visualRect(model()->index(1, 1)));
  type("orreias");
  EXPECT_EQ(tb.RecNo(), 2);
  EXPECT_EQ(tb.FieldByName("DESCRICAO").AsString(), "CORREIAS");  // in the row at once, in capitals
  press(Qt::Key_Return);
  EXPECT_FALSE(grid->isEditingCell());
  EXPECT_EQ(QApplication::focusWidget(), grid.get());
  // Enter moves one column to the right in the same row, here to the check box column, and gives
  // the focus back to the grid.
  EXPECT_EQ(grid->currentIndex(), model()->index(1, 2));
  EXPECT_EQ(cell(1, 1), "CORREIAS");
  // F2 opens it without typing; Esc closes it; moving to another cell closes it.
  grid->setCurrentIndex(model()->index(1, 1));
  QTest::keyClick(grid.get(), Qt::Key_F2);
  ASSERT_TRUE(grid->isEditingCell());
  EXPECT_EQ(grid->cellEditor()->text(), "CORREIAS");
  press(Qt::Key_Escape);
  EXPECT_FALSE(grid->isEditingCell());
  // Opens the editor from code, with no key that could become part of the text.
  grid->openCellEditor();
  ASSERT_TRUE(grid->isEditingCell());
  press(Qt::Key_Down);  // closes and moves one row
  EXPECT_FALSE(grid->isEditingCell());
  EXPECT_EQ(tb.RecNo(), 3);
  grid->openCellEditor();
  grid->setCurrentIndex(model()->index(0, 1));
  EXPECT_FALSE(grid->isEditingCell());
  // Turned off, the grid takes no typing again.
  grid->setCellEditing(false);
  typeOnGrid("z");
  EXPECT_FALSE(grid->isEditingCell());
}

TEST_F(GridCellEditingTest, ColumnsKeptOutMasksAndTheKeyFilter) {
  grid->setCellEditing(true);
  grid->setCellReadOnly("CDFAMILIA");
  grid->setCellEditMask("CPF", "999.999.999-99;0;_");
  int filtered = 0;
  // Called with the field and the text about to be entered. It may change the text in place, and
  // returning false refuses it; fields other than PLACA pass untouched.
  grid->setCellKeyFilter([&](const QString& field, QString& text) {
    ++filtered;
    if (field != "PLACA") return true;
    if (text == "#") return false;  // refused
    if (text == "*") text = "-";    // changed
    return true;
  });
  tb.Last();
  const struct {
    int column;
    bool opens;
  } cases[] = {{0, false} /* kept out */, {1, true}, {2, false} /* check box */, {3, true}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // Columns 0 and 2 stay closed for different reasons, one by the program's choice and one
    // because a check box has no text to edit.
    grid->setCurrentIndex(model()->index(2, c.column));
    QTest::keyClick(grid.get(), Qt::Key_F2);
    EXPECT_EQ(grid->isEditingCell(), c.opens);
    grid->closeCellEditor();
  }
  grid->setCurrentIndex(model()->index(2, 3));
  grid->openCellEditor();
  ASSERT_TRUE(grid->isEditingCell());
  EXPECT_EQ(grid->cellEditor()->editMask().spec(), "999.999.999-99;0;_");
  press(Qt::Key_Tab);  // Tab: on to the next column
  EXPECT_FALSE(grid->isEditingCell());
  EXPECT_EQ(grid->currentIndex().column(), 4);
  typeOnGrid("a");
  // "b" passes, "#" is refused, "*" is turned into "-" and "c" passes; with the "a" that opened
  // the editor this makes "ab-c".
  type("b#*c");
  // The mask belongs to the CPF column and must not stay on the editor when it opens on another
  // field.
  EXPECT_EQ(grid->cellEditor()->editMask().spec(), "");
  EXPECT_EQ(tb.FieldByName("PLACA").AsString(), "ab-c");  // the grid's letter case: as typed
  EXPECT_GT(filtered, 0);
  press(Qt::Key_Backtab);
  EXPECT_EQ(grid->currentIndex().column(), 3);
}

TEST_F(GridCellEditingTest, TypingInAnEmptyListStartsItsFirstLine) {
  grid->setCellEditing(true);
  grid->setCellCharCase(CharCase::Upper);
  grid->setColumns({{"DESCRICAO", 30, "Descrição"}, {"CDFAMILIA", 6, "Código"}});
  // No row has key 99, so the filter gives an empty list although the table has rows.
  tb.SetFilter("CDFAMILIA = 99");
  tb.SetFiltered(true);
  ASSERT_TRUE(tb.IsEmpty());
  typeOnGrid("p");
  ASSERT_TRUE(grid->isEditingCell());
  // With no row to edit the first key inserts one, and the key itself still becomes the first
  // letter of its text.
  EXPECT_EQ(tb.State(), DataSetState::Insert);
  EXPECT_EQ(grid->currentIndex().column(), 0);
  type("olias");
  EXPECT_EQ(tb.FieldByName("DESCRICAO").AsString(), "POLIAS");
}
