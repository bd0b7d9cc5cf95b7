// The client dataset in memory: cursor and its begin/end-of-data flags, states, editing, change
// log, order, locate, calculated and lookup fields, events and what controls are told.
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/tests/DataSetFixtures.h"

using namespace plat;
using plat::test::Codes;
using plat::test::Texts;

namespace {

// Gives each test a new dataset with the five customers, so edits in one test don't reach the
// next. There is no connection behind it. The name matters: it begins the error text that
// RequiredFieldMustHaveAValue compares.
class InMemory : public ::testing::Test {
 protected:
  void SetUp() override { test::OpenClientes(ds, test::CincoClientes()); }
  int codigo() { return ds.FieldByName("CDCLIENTE").AsInteger(); }
  ClientDataSet ds{nullptr, QStringLiteral("Tb_Cliente")};
};

// n must be at most 5, the size of the list, or the end iterator runs past it. The rows are
// copied, but their text pointers refer to string literals and stay valid.
std::vector<test::Cliente> firstRows(std::size_t n) {
  const auto& all = test::CincoClientes();
  return {all.begin(), all.begin() + n};
}

// --- begin-of-data and end-of-data

TEST(Cursor, EmptyDatasetHasBothFlagsAndMovesNowhere) {
  ClientDataSet ds;
  test::OpenClientes(ds, {});
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 0);
  // MoveBy gives the rows really moved, and with no row to go to that is 0.
  EXPECT_EQ(ds.MoveBy(1), 0);
  ds.Last();
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(ds.IsEmpty());
}

// Eof is set by a move that fails, not by reaching the last row. The loop "First; while not Eof;
// Next" depends on this: were Eof set on arrival at row 2, the loop would end without handling it.
TEST(Cursor, TwoRowsStepForwardThenFailAtTheLast) {
  ClientDataSet ds;
  test::OpenClientes(ds, firstRows(2));
  ds.First();
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  ds.Next();  // lands on the last row: end-of-data is not set yet
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_FALSE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  ds.Next();  // fails at the last row
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_TRUE(ds.Eof());
  EXPECT_FALSE(ds.Bof());
  ds.Prior();  // a successful move clears both
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_FALSE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  ds.Prior();  // fails at the first row
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
}

// Last sets Eof while the cursor stands on a readable row 3. Reaching the same row by Next or
// SetRecNo leaves Eof clear.
TEST(Cursor, FirstAndLastSetTheirFlag) {
  ClientDataSet ds;
  test::OpenClientes(ds, firstRows(3));
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_FALSE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.First();
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
}

// The one row is both first and last, yet opening sets Bof alone. The failed Next then sets Eof
// and clears Bof, though the cursor has not left row 1.
TEST(Cursor, OneRowFirstThenNextSetsEndOfDataOnly) {
  ClientDataSet ds;
  test::OpenClientes(ds, firstRows(1));
  EXPECT_TRUE(ds.Bof());  // opening is a move to the first row
  EXPECT_FALSE(ds.Eof());
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_FALSE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
}

// The result is signed and cut at the ends. From row 1, MoveBy(5) reaches row 3 and gives 2;
// MoveBy(-1) goes to row 2; MoveBy(-9) can go back one row, so it gives -1 and sets Bof.
TEST(Cursor, MoveByStopsAtTheEndAndSetsTheFlag) {
  ClientDataSet ds;
  test::OpenClientes(ds, firstRows(3));
  EXPECT_EQ(ds.MoveBy(5), 2);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.MoveBy(1), 0);  // already at end-of-data: no move at all
  EXPECT_EQ(ds.MoveBy(-1), -1);
  EXPECT_EQ(ds.MoveBy(-9), -1);
  EXPECT_TRUE(ds.Bof());
  // Going to the last row by number is a move that succeeds, so it clears Bof and does not set
  // Eof.
  ds.SetRecNo(3);
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_FALSE(ds.Eof());
}

TEST_F(InMemory, WalkingVisitsEveryRowOnce) {
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecordCount(), 5);
}

// --- states and editing

TEST(States, ClosedInsertEditBrowse) {
  ClientDataSet ds;
  EXPECT_EQ(ds.State(), DataSetState::Inactive);
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(ds.FieldCount(), 0);
  test::OpenClientes(ds, firstRows(2));
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  ds.Insert();
  EXPECT_EQ(ds.State(), DataSetState::Insert);
  // The new row must be dropped first, so that the Edit below works on an existing row.
  ds.Cancel();
  ds.Edit();
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  ds.Cancel();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  ds.Close();
  EXPECT_EQ(ds.State(), DataSetState::Inactive);
  // The field objects outlive Close, so reading one is allowed; moving or editing throws.
  EXPECT_TRUE(ds.FieldByName("NOME").IsNull());  // a closed dataset reads NULL
  EXPECT_THROW(ds.Next(), DataSetError);
  EXPECT_THROW(ds.Edit(), DataSetError);
}

// FieldByName throws for an unknown name, while FindField gives nullptr. Code that expects a field
// may be absent needs the second.
TEST_F(InMemory, FieldsAreWrittenOnlyWhileEditing) {
  EXPECT_THROW(ds.FieldByName("NOME").SetAsString("X"), DataSetError);
  EXPECT_THROW(ds.FieldByName("NADA"), DataSetError);
  EXPECT_EQ(ds.FindField("nome"), &ds.FieldByName("NOME"));  // names ignore letter case
  EXPECT_EQ(ds.FindField("NADA"), nullptr);
}

TEST_F(InMemory, EditPostAndCancel) {
  ds.Locate("CDCLIENTE", 2);
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("MARIA DE AVILA");
  EXPECT_TRUE(ds.Modified());
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString::fromUtf8("MARIA D'AVILA"));
  EXPECT_EQ(ds.ChangeCount(), 0);

  // The same edit, now posted. The current value changes, OldValue keeps the text as it was read,
  // and the row counts as one change.
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("MARIA DE AVILA");
  ds.Post();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "MARIA DE AVILA");
  EXPECT_EQ(ds.FieldByName("NOME").OldValue().asString(), QString::fromUtf8("MARIA D'AVILA"));
  EXPECT_EQ(ds.RecordUpdateStatus(), UpdateStatus::Modified);
  EXPECT_EQ(ds.ChangeCount(), 1);
}

// The new row takes the place of the current one: inserted at position 2, code 10 stands between 1
// and 2, and the old second row moves down. Append ignores the cursor and puts 11 after 5.
TEST_F(InMemory, InsertGoesBeforeTheCurrentRowAppendAtTheEnd) {
  ds.SetRecNo(2);
  ds.Insert();
  EXPECT_EQ(ds.RecNo(), 2);
  ds.FieldByName("CDCLIENTE").SetAsInteger(10);
  ds.Post();
  EXPECT_EQ(codigo(), 10);
  EXPECT_EQ(ds.RecordUpdateStatus(), UpdateStatus::Inserted);
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(11);
  ds.Post();
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 10, 2, 3, 4, 5, 11}));
  EXPECT_EQ(ds.ChangeCount(), 2);
}

// What a move does with an open row depends on whether something was typed. The edited CIDADE is
// posted by Next; the untouched appended row disappears at First. The single change left is the
// edit.
TEST_F(InMemory, MovingPostsAChangedRowAndCancelsAnUntouchedOne) {
  ds.Edit();
  ds.FieldByName("CIDADE").SetAsString("CASCAVEL");
  ds.Next();  // posts
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  ds.First();
  EXPECT_EQ(ds.FieldByName("CIDADE").AsString(), "CASCAVEL");
  ds.Append();  // nothing typed
  ds.First();   // cancels the empty row
  EXPECT_EQ(ds.RecordCount(), 5);
  EXPECT_EQ(ds.ChangeCount(), 1);
}

// With no row to edit, Edit starts a new one instead of throwing, unlike Delete, which throws on
// an empty dataset.
TEST_F(InMemory, EditOnAnEmptyDatasetInserts) {
  ClientDataSet empty;
  test::OpenClientes(empty, {});
  empty.Edit();
  EXPECT_EQ(empty.State(), DataSetState::Insert);
}

TEST_F(InMemory, DeleteRemovesTheRowAndKeepsTheCursorInPlace) {
  ds.SetRecNo(2);
  ds.Delete();
  EXPECT_EQ(ds.RecordCount(), 4);
  // Position 2 now holds the row that followed the deleted one, so a loop that deletes must not
  // call Next after a Delete or it skips a row.
  EXPECT_EQ(codigo(), 3);
  ds.Last();
  ds.Delete();
  EXPECT_EQ(codigo(), 4);  // the last row went: the new last is current
  EXPECT_EQ(ds.ChangeCount(), 2);
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(20);
  ds.Post();
  ds.Delete();  // a row inserted since: nothing to send any more
  // The insert and its delete cancel out in the change log, so the count stays at the two earlier
  // deletes and does not become 4.
  EXPECT_EQ(ds.ChangeCount(), 2);
  ClientDataSet empty;
  test::OpenClientes(empty, {});
  EXPECT_THROW(empty.Delete(), DataSetError);
}

TEST_F(InMemory, CancelUpdatesBringsBackTheRowsAsLastRead) {
  ds.SetRecNo(3);
  ds.Delete();
  ds.First();
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("OUTRO");
  ds.Post();
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(30);
  ds.Post();
  // The open edit sits on top of a logged insert. CancelUpdates has to drop both, and leave the
  // dataset in Browse.
  ds.Edit();  // still being edited when cancelled
  ds.FieldByName("NOME").SetAsString("NOVO");
  ds.CancelUpdates();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 3, 4, 5}));  // the deleted row is back in its place
  ds.First();
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "JOAO DA SILVA");
}

// Customers 1 and 2 are both changed and the cursor is on 2. RevertRecord restores that row alone,
// so the change of customer 1 remains and the count goes from 2 to 1.
TEST_F(InMemory, RevertRecordUndoesOneRow) {
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("OUTRO");
  ds.Post();
  ds.Next();
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("MAIS UM");
  ds.Post();
  ds.RevertRecord();
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString::fromUtf8("MARIA D'AVILA"));
  EXPECT_EQ(ds.ChangeCount(), 1);
}

TEST_F(InMemory, RequiredFieldMustHaveAValue) {
  ds.FieldByName("NOME").SetRequired(true);
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(6);
  // A try block and not EXPECT_THROW, because the exact message is compared too: the dataset's
  // name, then the field's name.
  try {
    ds.Post();
    FAIL() << "posted without NOME";
  } catch (const DataSetError& e) {
    EXPECT_STREQ(e.what(), "Tb_Cliente: Campo 'NOME' deve ter um valor");
  }
  // The refused Post keeps the row open with what was typed, so filling in NOME and posting again
  // is enough.
  EXPECT_EQ(ds.State(), DataSetState::Insert);
  ds.FieldByName("NOME").SetAsString("NOVO");
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 6);
}

// --- typed access and conversions

TEST_F(InMemory, ValuesConvertToTheFieldType) {
  ds.Edit();
  Field& limite = ds.FieldByName("LIMITE");
  limite.SetAsString("1.234,565");  // Brazilian text, kept at the column's two decimals
  // The dot is read as thousands and the comma as the decimal mark, giving 1234.565; the half
  // rounds away from zero to 1234.57.
  EXPECT_EQ(limite.AsDecimal(), Decimal::fromString("1234.57"));
  EXPECT_EQ(limite.AsString(), "1234,57");
  // The binary sum is slightly above 0.3; rounding to the column's two decimals removes the
  // excess, so the comparison with 0.3 can be exact.
  limite.SetAsFloat(0.1 + 0.2);
  EXPECT_EQ(limite.AsDecimal(), Decimal::fromString("0.3"));
  limite.SetAsInteger(7);
  // AsString adds no zeros to fill the scale: 7 stays "7" and not "7,00". DisplayText is the one
  // that pads.
  EXPECT_EQ(limite.AsString(), "7");
  Field& data = ds.FieldByName("DTCADASTRO");
  data.SetAsString("05/03/2024");
  EXPECT_EQ(data.AsDate(), QDate(2024, 3, 5));
  EXPECT_EQ(data.AsString(), "05/03/2024");
  Field& nome = ds.FieldByName("NOME");
  // A number put in a text column is stored as its Brazilian text, with a comma.
  nome.SetAsDecimal(Decimal::fromString("12.5"));
  EXPECT_EQ(nome.AsString(), "12,5");
  Field& codigo = ds.FieldByName("CDCLIENTE");
  codigo.SetAsString("42");
  EXPECT_EQ(codigo.AsInteger(), 42);
  EXPECT_THROW(codigo.SetAsString("abc"), DataSetError);
  EXPECT_EQ(codigo.AsInteger(), 42);  // a refused value leaves the old one
  // The day is checked against the calendar, not just the pattern: February has no 31st.
  EXPECT_THROW(data.SetAsString("31/02/2024"), DataSetError);
  codigo.SetAsString("");
  EXPECT_TRUE(codigo.IsNull());
  // NULL reads as 0 through AsInteger, so IsNull is needed to tell a missing code from a real
  // zero.
  EXPECT_EQ(codigo.AsInteger(), 0);
  limite.Clear();
  EXPECT_TRUE(limite.IsNull());
  EXPECT_EQ(limite.AsString(), "");
  EXPECT_EQ(limite.AsDecimal(), Decimal());
  ds.Cancel();
}

TEST_F(InMemory, DisplayFormatAndOnGetText) {
  Field& limite = ds.FieldByName("LIMITE");
  // The format is written with a comma for thousands and a dot for decimals, while the text shown
  // has them the other way round: 1500 gives "1.500,00".
  limite.SetDisplayFormat("#,##0.00");
  EXPECT_EQ(limite.DisplayText(), "1.500,00");
  // One comma before the digits is enough to ask for thousands separators, and the text in front
  // is shown as it stands.
  limite.SetDisplayFormat("R$ ,0.00");
  EXPECT_EQ(limite.DisplayText(), "R$ 1.500,00");
  limite.SetDisplayFormat("0.0");
  EXPECT_EQ(limite.DisplayText(), "1500,0");
  ds.FieldByName("DTCADASTRO").SetDisplayFormat("dd/MM/yy");
  EXPECT_EQ(ds.FieldByName("DTCADASTRO").DisplayText(), "01/02/24");
  ds.FieldByName("ATIVO").OnGetText = [](const Field& f) { return f.AsString() == "S" ? "SIM" : "NÃO"; };
  EXPECT_EQ(ds.FieldByName("ATIVO").DisplayText(), "SIM");
  // DisplayTextAt counts rows from 0, so row 1 is the second customer, whose ATIVO is "N". The
  // handler is given that row's value, not the current row's.
  EXPECT_EQ(ds.DisplayTextAt(1, ds.FieldByName("ATIVO").Index()), QString::fromUtf8("NÃO"));
  // The field's format applies to other rows as well: 250,50 with "0.0" becomes "250,5".
  EXPECT_EQ(ds.DisplayTextAt(1, limite.Index()), "250,5");
}

TEST(DisplayText, DecimalsWithoutAFormatShowTwoDecimalsAtLeast) {
  // Money (NUMERIC(15,2)) reads "7,50" and "15,00" in every grid and edit; a price or quantity of
  // more decimals shows at least two and the further ones it uses; integers stay as they are.
  ClientDataSet ds{nullptr, QStringLiteral("Tb_Valores")};
  ds.AddFieldDef("VALOR", SqlType::Decimal, 0, 2);
  ds.AddFieldDef("PRECO", SqlType::Decimal, 0, 8);
  ds.AddFieldDef("UM", SqlType::Decimal, 0, 1);
  ds.AddFieldDef("CODIGO", SqlType::Integer);
  ds.CreateDataSet();
  const struct {
    const char* valor;
    const char* preco;
    const char* texto_valor;
    const char* texto_preco;
  } casos[] = {
      {"7.5", "15", "7,50", "15,00"},          {"15", "7.5", "15,00", "7,50"},
      {"59.9", "1.125", "59,90", "1,125"},     {"1234.5", "0.00000001", "1.234,50", "0,00000001"},
      {"0", "0", "0,00", "0,00"},              {"-3.1", "-2", "-3,10", "-2,00"},
  };
  // The display text pads and groups, the editing text does neither: "1234.5" shows as "1.234,50"
  // but AsString gives "1234,5". In PRECO the eight decimals appear when used, as in "0,00000001",
  // and 1.125 keeps its three.
  for (const auto& c : casos) {
    ds.Append();
    ds.FieldByName("VALOR").SetAsDecimal(Decimal::fromString(c.valor));
    ds.FieldByName("PRECO").SetAsDecimal(Decimal::fromString(c.preco));
    ds.FieldByName("UM").SetAsDecimal(Decimal::fromString("2"));
    ds.FieldByName("CODIGO").SetAsInteger(42);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("VALOR").DisplayText(), c.texto_valor) << c.valor;
    EXPECT_EQ(ds.FieldByName("PRECO").DisplayText(), c.texto_preco) << c.preco;
    // RecNo starts at 1 and display rows at 0, hence the subtraction. This path and
    // Field::DisplayText must give the same text.
    EXPECT_EQ(ds.DisplayTextAt(ds.RecNo() - 1, ds.FieldByName("VALOR").Index()), c.texto_valor);
    // The value as text for editing and for the program is unchanged.
    EXPECT_EQ(ds.FieldByName("VALOR").AsString(), QString::fromLatin1(c.valor).replace('.', ','));
  }
  // The column's scale limits the padding: with one decimal, 2 shows as "2,0" and not "2,00".
  EXPECT_EQ(ds.FieldByName("UM").DisplayText(), "2,0");
  EXPECT_EQ(ds.FieldByName("CODIGO").DisplayText(), "42");
  ds.Append();
  EXPECT_EQ(ds.FieldByName("VALOR").DisplayText(), "");  // NULL shows nothing
  ds.Cancel();
  // A display format of the form still rules.
  ds.FieldByName("VALOR").SetDisplayFormat("0.0");
  // After the Cancel the current row is again the last one posted, whose VALOR is -3.1.
  EXPECT_EQ(ds.FieldByName("VALOR").DisplayText(), "-3,1");
}

// --- order

TEST_F(InMemory, SortByFieldsAscendingAndDescending) {
  // Folded, the names run ALVARO, JOANA, JOAO, MARIA, PEDRO, which is codes 4, 3, 1, 2, 5.
  ds.SetIndexFieldNames("NOME");
  // accents and letter case fold: ÁLVARO among the A's, "pedro" among the P's
  EXPECT_EQ(Codes(ds), (std::vector<int>{4, 3, 1, 2, 5}));
  ds.SetIndexFieldNames("CIDADE;NOME DESC");
  // DESC belongs to NOME alone. Inside CURITIBA, JOAO comes before JOANA. Letter case settles
  // CIDADE before NOME is looked at; otherwise "pedro lima" would lead the three rows.
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 3, 5, 2, 4}));  // CURITIBA before curitiba
  ds.SetIndexFieldNames("LIMITE desc");
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 4, 5, 3}));  // NULL sorts first, so last descending
  // An empty list of fields drops the order and the rows return to the sequence they were read in.
  ds.SetIndexFieldNames("");
  EXPECT_EQ(Codes(ds), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(InMemory, SortKeepsTheCurrentRowAndPlacesNewRows) {
  ds.Locate("CDCLIENTE", 2);
  ds.SetIndexFieldNames("NOME");
  EXPECT_EQ(codigo(), 2);
  // The cursor follows the row and not the position: customer 2 was second as read and is fourth
  // by name.
  EXPECT_EQ(ds.RecNo(), 4);
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(6);
  ds.FieldByName("NOME").SetAsString("BRUNO");
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 2);  // in its place by name, and current
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("ZECA");
  // Posting a changed sort field moves the row at once: ZECA goes from position 2 to 6, and the
  // cursor goes with it.
  ds.Post();
  EXPECT_EQ(ds.RecNo(), 6);
  EXPECT_EQ(Codes(ds), (std::vector<int>{4, 3, 1, 2, 5, 6}));
}

TEST_F(InMemory, SortRefusesCalculatedAndUnknownFields) {
  ClientDataSet calc;
  calc.AddCalculatedField("DOBRO", SqlType::Integer);
  test::OpenClientes(calc, firstRows(2));
  EXPECT_THROW(calc.SetIndexFieldNames("DOBRO"), DataSetError);
  EXPECT_THROW(ds.SetIndexFieldNames("NADA"), DataSetError);
  // A refused order leaves the previous one, here none, in force.
  EXPECT_EQ(ds.IndexFieldNames(), "");
}

// --- locate and lookup

TEST_F(InMemory, LocateByValuesWithOptions) {
  EXPECT_TRUE(ds.Locate("CDCLIENTE", 4));
  EXPECT_EQ(codigo(), 4);
  // A successful Locate is a move like the others and clears Bof.
  EXPECT_FALSE(ds.Bof());
  // The search covers rows before the cursor too: it stands on customer 4 and finds 3.
  EXPECT_TRUE(ds.Locate("CDCLIENTE", "3"));  // the value is read as the field's type
  EXPECT_EQ(codigo(), 3);
  EXPECT_FALSE(ds.Locate("NOME", "joana prado"));
  EXPECT_EQ(codigo(), 3);  // not found: no move
  EXPECT_TRUE(ds.Locate("NOME", "joana prado", loCaseInsensitive));
  // With loPartialKey the text has to match the beginning of the field, so "MARIA" finds "MARIA
  // D'AVILA".
  EXPECT_TRUE(ds.Locate("NOME", "MARIA", loPartialKey));
  EXPECT_EQ(codigo(), 2);
  EXPECT_TRUE(ds.Locate("NOME", "pedro", loPartialKey | loCaseInsensitive));
  EXPECT_EQ(codigo(), 5);
  // case-insensitive is a search typed by a user: accents aside, as the database searches
  EXPECT_TRUE(ds.Locate("NOME", "alvaro r", loPartialKey | loCaseInsensitive));
  EXPECT_EQ(codigo(), 4);
  ds.First();
  EXPECT_TRUE(ds.Locate("CIDADE", "MARINGA", loCaseInsensitive));
  EXPECT_EQ(codigo(), 4);
  ds.First();
  EXPECT_FALSE(ds.Locate("NOME", "ALVARO", loPartialKey));  // with letter case, accents count too
  EXPECT_FALSE(ds.Locate("CIDADE", "MARINGA"));
  // Both values must match on the same row. Customers 1 and 3 qualify, and the first in order is
  // taken.
  EXPECT_TRUE(ds.Locate("CIDADE;ATIVO", {Value("CURITIBA"), Value("S")}));
  EXPECT_EQ(codigo(), 1);
  EXPECT_TRUE(ds.Locate("LIMITE", Value()));  // NULL finds the row without a value
  EXPECT_EQ(codigo(), 3);
  // The text becomes a number before comparing, so "250,5" finds 250,50.
  EXPECT_TRUE(ds.Locate("LIMITE", "250,5"));
  EXPECT_EQ(codigo(), 2);
  // Text that can't be read as the field's type matches no row and gives false. A wrong number of
  // values for the field list, as in the next check, is a mistake in the call and throws.
  EXPECT_FALSE(ds.Locate("CDCLIENTE", "abc"));
  EXPECT_THROW(ds.Locate("CIDADE;ATIVO", {Value("CURITIBA")}), DataSetError);
}

// Lookup hands back the value of another field in the row found, or NULL when no row matches; a
// NULL stored in the field would look the same to the caller.
TEST_F(InMemory, LookupReadsWithoutMoving) {
  ds.SetRecNo(2);
  EXPECT_EQ(ds.Lookup("CDCLIENTE", {4}, "NOME").asString(), QString::fromUtf8("ÁLVARO REIS"));
  EXPECT_TRUE(ds.Lookup("CDCLIENTE", {99}, "NOME").isNull());
  EXPECT_EQ(ds.RecNo(), 2);
}

TEST_F(InMemory, BookmarkReturnsToTheSameRow) {
  ds.Locate("CDCLIENTE", 3);
  // The bookmark marks the row itself. By NOME descending customer 3 stands fourth instead of
  // third, and the mark still finds it. Once the row is deleted, GotoBookmark gives false and
  // doesn't throw.
  const ClientDataSet::Bookmark mark = ds.GetBookmark();
  ds.SetIndexFieldNames("NOME DESC");
  ds.First();
  EXPECT_TRUE(ds.GotoBookmark(mark));
  EXPECT_EQ(codigo(), 3);
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(mark));
  EXPECT_FALSE(ds.GotoBookmark(mark));
}

// --- calculated and lookup fields

TEST(Fields, CalculatedAndLookupFieldsFollowTheRow) {
  ClientDataSet cidades;
  cidades.AddFieldDef("NOMECIDADE", SqlType::VarChar, 40);
  cidades.AddFieldDef("UF", SqlType::Char, 2);
  cidades.CreateDataSet();
  cidades.Append();
  cidades.FieldByName("NOMECIDADE").SetAsString("CURITIBA");
  cidades.FieldByName("UF").SetAsString("PR");
  cidades.Post();

  ClientDataSet ds;
  // The value comes from the row of cidades whose NOMECIDADE equals this row's CIDADE; that row's
  // UF is what the field reads.
  Field& uf = ds.AddLookupField("UF", "CIDADE", &cidades, "NOMECIDADE", "UF", SqlType::Char, 2);
  Field& dobro = ds.AddCalculatedField("DOBRO", SqlType::Decimal, 0, 2);
  int calculations = 0;
  // While this handler runs, calculated fields can be written and data fields can't, even though
  // the same write to a data field is allowed during an Edit.
  ds.OnCalcFields = [&](ClientDataSet& d) {
    ++calculations;
    d.FieldByName("DOBRO").SetAsDecimal(d.FieldByName("LIMITE").AsDecimal() * 2);
    EXPECT_THROW(d.FieldByName("NOME").SetAsString("X"), DataSetError);  // data fields stay as they are
  };
  test::OpenClientes(ds, firstRows(2));
  EXPECT_EQ(uf.AsString(), "PR");
  EXPECT_EQ(dobro.AsDecimal(), Decimal(3000));
  EXPECT_EQ(uf.Kind(), FieldKind::Lookup);
  EXPECT_TRUE(dobro.IsCalculated());
  ds.Next();
  EXPECT_TRUE(uf.IsNull());  // LONDRINA is not in the lookup list
  // Twice 250,50 is 501, written without decimals by AsString.
  EXPECT_EQ(dobro.AsString(), "501");
  ds.Edit();
  ds.FieldByName("LIMITE").SetAsString("10");
  EXPECT_EQ(dobro.AsString(), "20");  // recalculated while editing
  ds.FieldByName("CIDADE").SetAsString("CURITIBA");
  // The lookup also follows the edited key before Post: CURITIBA is in the list, so UF goes from
  // NULL to "PR".
  EXPECT_EQ(uf.AsString(), "PR");
  EXPECT_THROW(uf.SetAsString("SP"), DataSetError);
  // Outside OnCalcFields a calculated field refuses writes, even in Edit state.
  EXPECT_THROW(dobro.SetAsInteger(1), DataSetError);
  ds.Post();
  // Checks that the handler ran, not how often, so the number of recalculations is free to change.
  EXPECT_GT(calculations, 0);
  // Display row 0 is customer 1 while the cursor is on the second row, so calculated values must
  // be worked out for rows other than the current one.
  EXPECT_EQ(ds.DisplayValue(0, dobro.Index()).asDecimal(), Decimal(3000));  // any row, for grids
}

// Code may keep a Field pointer across Close and Open: the address stays the same, and so do
// settings made on the field, such as its label.
TEST(Fields, FieldObjectsSurviveReopening) {
  ClientDataSet ds;
  test::OpenClientes(ds, firstRows(2));
  Field* nome = &ds.FieldByName("NOME");
  nome->SetDisplayLabel("NOME *");
  ds.Close();
  ds.Open();
  EXPECT_EQ(&ds.FieldByName("NOME"), nome);
  EXPECT_EQ(nome->DisplayLabel(), "NOME *");
}

TEST(Fields, LookupDatasetGoneReadsNull) {
  ClientDataSet ds;
  {
    // Destroyed at the end of this block, while ds still has a lookup field that refers to it.
    // Reading that field must give NULL and not follow a dead pointer.
    ClientDataSet cidades;
    cidades.AddFieldDef("NOMECIDADE", SqlType::VarChar, 40);
    cidades.CreateDataSet();
    ds.AddLookupField("X", "CIDADE", &cidades, "NOMECIDADE", "NOMECIDADE");
  }
  test::OpenClientes(ds, firstRows(1));
  EXPECT_TRUE(ds.FieldByName("X").IsNull());
}

// --- events

TEST_F(InMemory, EventsRunInOrderAndCanAbort) {
  std::vector<std::string> log;
  // Makes a handler that writes its name in the log. The name is captured by value because rec has
  // returned by the time the event fires; the log is shared by reference.
  auto rec = [&log](const char* name) { return [&log, name](ClientDataSet&) { log.push_back(name); }; };
  ds.BeforeInsert = rec("BeforeInsert");
  ds.AfterInsert = rec("AfterInsert");
  ds.BeforePost = rec("BeforePost");
  ds.AfterPost = rec("AfterPost");
  ds.BeforeScroll = rec("BeforeScroll");
  ds.AfterScroll = rec("AfterScroll");
  ds.BeforeDelete = rec("BeforeDelete");
  ds.AfterDelete = rec("AfterDelete");
  ds.OnNewRecord = [&log](ClientDataSet& d) {
    log.push_back("OnNewRecord");
    d.FieldByName("ATIVO").SetAsString("S");
  };
  ds.Append();
  EXPECT_FALSE(ds.Modified());  // defaults of a new row do not count as typing
  EXPECT_EQ(ds.FieldByName("ATIVO").AsString(), "S");
  ds.FieldByName("CDCLIENTE").SetAsInteger(8);
  ds.Post();
  ds.Delete();
  // The scroll events are nested inside the insert and the delete, because both change the current
  // row. OnNewRecord comes before AfterInsert, so AfterInsert already sees the defaults.
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert",
                                           "AfterScroll", "BeforePost", "AfterPost", "BeforeDelete",
                                           "BeforeScroll", "AfterDelete", "AfterScroll"}));

  // Abort thrown in a Before handler stops the operation and reaches the caller. The row stays in
  // Edit, so the test has to cancel it before trying the delete.
  ds.BeforePost = [](ClientDataSet&) { throw Abort(); };
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("X");
  EXPECT_THROW(ds.Post(), Abort);
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  ds.Cancel();
  ds.BeforeDelete = [](ClientDataSet&) { throw Abort(); };
  EXPECT_THROW(ds.Delete(), Abort);
  EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(InMemory, AfterScrollFollowsEveryMoveAttempt) {
  std::vector<bool> eofSeen;
  ds.AfterScroll = [&](ClientDataSet& d) { eofSeen.push_back(d.Eof()); };
  ds.SetRecNo(5);  // the last row, end-of-data not set
  ds.Next();       // tries and fails: end-of-data is set, the handler sees it
  ds.Next();       // already at end-of-data: nothing happens
  ds.Locate("CDCLIENTE", 2);
  // Four calls give three entries: the second Next does not fire the event, and Locate clears Eof
  // again.
  EXPECT_EQ(eofSeen, (std::vector<bool>{false, true, false}));
}

TEST_F(InMemory, FieldValidateAndChange) {
  Field& limite = ds.FieldByName("LIMITE");
  // The handler reads the proposed value through the field before it is accepted. Its exception
  // puts back the old 1500, and OnChange does not run, so the counter reaches 1 and not 2.
  limite.OnValidate = [](Field& f) {
    if (f.AsDecimal() < 0) throw DataSetError("O limite não pode ser negativo");
  };
  int changes = 0;
  limite.OnChange = [&](Field&) { ++changes; };
  ds.Edit();
  EXPECT_THROW(limite.SetAsInteger(-5), DataSetError);
  EXPECT_EQ(limite.AsString(), "1500");
  limite.SetAsInteger(5);
  EXPECT_EQ(changes, 1);
  ds.Post();
}

// --- what controls follow

TEST_F(InMemory, ListenersHearStateFieldAndScroll) {
  std::vector<DataEvent> events;
  const Field* changed = nullptr;
  // The id is needed later to remove the listener. The field is kept for FieldChanged alone, so
  // later events don't overwrite it.
  const int id = ds.AddListener([&](const DataSetNotification& n) {
    events.push_back(n.event);
    if (n.event == DataEvent::FieldChanged) changed = n.field;
  });
  ds.Next();
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("X");
  ds.Post();
  // One event for Next, one for Edit, one for the field and two for Post. The row kept its place,
  // so RowChanged is enough and the whole list is not announced.
  EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::Scrolled, DataEvent::StateChanged, DataEvent::FieldChanged,
                                            DataEvent::StateChanged, DataEvent::RowChanged}));
  // a row that moves (the order) or a new row: every row is shown again
  ds.SetIndexFieldNames("NOME");
  events.clear();
  ds.Edit();
  // Customer 2 was renamed "X" above and so stands last by name; "AAA" goes before ÁLVARO.
  ds.FieldByName("NOME").SetAsString("AAA");  // from the last place to the first
  ds.Post();
  EXPECT_EQ(events.back(), DataEvent::DataChanged);
  ds.Append();
  ds.Cancel();
  EXPECT_EQ(events.back(), DataEvent::Scrolled);
  // Cancelling the appended row takes it out of the list, so the rows are announced first and then
  // the cursor's return.
  EXPECT_EQ(events[events.size() - 2], DataEvent::DataChanged);
  EXPECT_EQ(changed, &ds.FieldByName("NOME"));

  events.clear();
  // Until EnableControls the whole walk is silent. Listeners then get one DataChanged and one
  // Scrolled, however many rows were visited, so the two calls must be paired or the controls stay
  // out of date.
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next()) {
  }
  EXPECT_TRUE(events.empty());
  ds.EnableControls();
  EXPECT_EQ(events, (std::vector<DataEvent>{DataEvent::DataChanged, DataEvent::Scrolled}));

  ds.RemoveListener(id);
  events.clear();
  ds.First();
  EXPECT_TRUE(events.empty());
}

TEST_F(InMemory, GridRowsShowTheRowBeingInserted) {
  ds.SetRecNo(2);
  ds.Insert();
  ds.FieldByName("NOME").SetAsString("NOVO");
  // The row being inserted counts for display but not as a record until it is posted, hence 6
  // against 5.
  EXPECT_EQ(ds.DisplayRowCount(), 6);
  EXPECT_EQ(ds.RecordCount(), 5);
  // Display rows start at 0, so the insert at RecNo 2 is display row 1 and MARIA moves down to 2.
  EXPECT_EQ(ds.DisplayCurrentRow(), 1);
  EXPECT_TRUE(ds.IsInsertRow(1));
  const int nome = ds.FieldByName("NOME").Index();
  EXPECT_EQ(ds.DisplayValue(1, nome).asString(), "NOVO");
  EXPECT_EQ(ds.DisplayValue(2, nome).asString(), QString::fromUtf8("MARIA D'AVILA"));
  EXPECT_EQ(ds.DisplayRowStatus(1), UpdateStatus::Inserted);
  // With the new row in place the display holds customers 1, new, 2, 3, 4, 5, so row 4 is customer
  // 4. Posting doesn't shift it, as no order is set.
  ds.GotoDisplayRow(4);  // the click posts the new row first
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(codigo(), 4);
  EXPECT_EQ(ds.DisplayRowCount(), 6);
}

TEST(InMemoryOnly, MergeChangeLogAndEmptyDataSet) {
  ClientDataSet ds;
  test::OpenClientes(ds, firstRows(3));
  ds.Delete();
  EXPECT_EQ(ds.ChangeCount(), 1);
  // Merging makes the delete final. Without it, CancelUpdates below would bring the row back and
  // the count would be 3.
  ds.MergeChangeLog();
  EXPECT_EQ(ds.ChangeCount(), 0);
  ds.CancelUpdates();
  EXPECT_EQ(ds.RecordCount(), 2);
  // Removes the rows without logging deletes, so the change count stays 0.
  ds.EmptyDataSet();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.ChangeCount(), 0);
}

}  // namespace
