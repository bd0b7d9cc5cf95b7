// The in-memory filter language, as the grid search and the forms write it.
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/tests/DataSetFixtures.h"

using namespace plat;
using plat::test::Codes;

namespace {

// The expected codes are compared as a vector, so their order counts as well as their presence.
struct FilterCase {
  const char* filter;
  std::vector<int> expected;
};

// Every test starts with a freshly opened dataset of five customers, coded 1 to 5 in CDCLIENTE, so
// a filter or edit left by one test can't reach the next.
class Filter : public ::testing::Test {
 protected:
  void SetUp() override { test::OpenClientes(ds, test::CincoClientes()); }
  // Switches filtering off before changing the text and the case option, so that both are in place
  // when SetFiltered(true) checks the expression and applies it. With the filter still on, the new
  // text would take effect under the previous case option. A bad expression throws from the last
  // switch.
  std::vector<int> filtered(const QString& text, bool caseInsensitive = false) {
    ds.SetFiltered(false);
    ds.SetFilter(text);
    ds.SetFilterCaseInsensitive(caseInsensitive);
    ds.SetFiltered(true);
    return Codes(ds);
  }
  // Has no connection: the rows come from the fixture, so the filter alone decides which ones
  // show.
  ClientDataSet ds{nullptr, QStringLiteral("Tb_Cliente")};
};

TEST(QuotedFilterValue, DoublesEveryQuote) {
  EXPECT_EQ(QuotedFilterValue(QStringLiteral("D'AVILA")), QStringLiteral("'D''AVILA'"));
  // Each of the two quotes is doubled, making four, and the enclosing pair brings the total to
  // six.
  EXPECT_EQ(QuotedFilterValue(QStringLiteral("''")), QStringLiteral("''''''"));
  EXPECT_EQ(QuotedFilterValue(QString()), QStringLiteral("''"));
  // Dates are written day first, the form the filter expressions in these tests use: 1 February
  // gives 01/02/2024.
  EXPECT_EQ(QuotedFilterValue(QDate(2024, 2, 1)), QStringLiteral("'01/02/2024'"));
}

TEST_F(Filter, SelectsTheRowsOfEachExpression) {
  // The expected codes also tell what the rows hold. Row 5 has its city in lower case, so an exact
  // CURITIBA finds only 1 and 3. Row 3 has no LIMITE and row 5 no DTCADASTRO, so even <> leaves
  // row 5 out. In the precedence pair, row 2 is in LONDRINA and inactive: it passes when the and
  // covers only CURITIBA, and drops out once parentheses make ATIVO = 'S' apply to both cities.
  // NOME < 'B' finds row 4, whose first letter is accented, because ordering folds accents
  // although equality does not.
  const FilterCase cases[] = {
      {"", {1, 2, 3, 4, 5}},
      // the grid search's own texts
      {"( NOME like 'JOA%' )", {1, 3}},
      {"(( DTCADASTRO >=  '01/01/2024' ) and ( DTCADASTRO <=  '01/02/2024' )) ", {1, 2}},
      {"( CDCLIENTE =  3 )", {3}},
      {"( ATIVO =  'S' )", {1, 3, 4}},
      {"( LIMITE =  250,50 )", {2}},
      {"( CDCLIENTE = '3' ) OR ( CDCLIENTE = '4' )", {3, 4}},
      {"ATIVO= 'N'", {2, 5}},
      // a value with a quote
      {"NOME = 'MARIA D''AVILA'", {2}},
      {"NOME like 'MARIA D''%'", {2}},
      // and binds tighter than or; parentheses change it
      {"CIDADE = 'LONDRINA' OR CIDADE = 'CURITIBA' AND ATIVO = 'S'", {1, 2, 3}},
      {"(CIDADE = 'LONDRINA' OR CIDADE = 'CURITIBA') AND ATIVO = 'S'", {1, 3}},
      {"CIDADE = 'CURITIBA' and not ( ATIVO = 'S' or LIMITE > 1000 )", {}},
      {"not (CIDADE = 'CURITIBA')", {2, 4, 5}},
      // keywords in any letter case
      {"cidade = 'CURITIBA' And Ativo = 'S' oR cdcliente = 5", {1, 3, 5}},
      // like: prefix, suffix, inside, both ends
      {"NOME like '%SILVA'", {1}},
      {"NOME LIKE '%RE%'", {4}},
      {"NOME like 'J%A'", {1}},
      {"NOME like 'JOAO DA SILVA'", {1}},
      {"NOME not like 'J%'", {2, 4, 5}},
      // texts compare exactly (letter case counts) and in reading order (accents fold)
      {"CIDADE = 'curitiba'", {5}},
      {"NOME like 'joao%'", {}},
      {"NOME < 'B'", {4}},
      {"NOME >= 'M'", {2, 5}},
      // numbers: integers, decimals with comma or point, quoted, negative
      {"LIMITE > 100", {1, 2}},
      {"LIMITE >= '99,99'", {1, 2, 4}},
      {"LIMITE = 250.5", {2}},
      {"LIMITE > -1 and LIMITE < 1", {5}},
      {"CDCLIENTE <> 3", {1, 2, 4, 5}},
      {"CDCLIENTE > 1,5", {2, 3, 4, 5}},
      {"3 = CDCLIENTE", {3}},
      {"100 < LIMITE", {1, 2}},
      // dates
      {"DTCADASTRO < '01/01/2024'", {4}},
      {"DTCADASTRO = '10/03/2024'", {3}},
      {"DTCADASTRO <> '10/03/2024'", {1, 2, 4}},
      // NULL: no comparison holds; is null / is not null
      {"LIMITE is null", {3}},
      {"DTCADASTRO IS NOT NULL and ATIVO = 'N'", {2}},
      {"LIMITE = NULL", {}},
      // field against field
      {"CDCLIENTE = CDCLIENTE and NOME <> CIDADE", {1, 2, 3, 4, 5}},
  };
  for (const FilterCase& c : cases) {
    // All cases share one assertion, so the trace is what names the failing expression.
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(filtered(QString::fromUtf8(c.filter)), c.expected);
  }
}

TEST_F(Filter, CaseInsensitiveOptionIgnoresLetterCase) {
  // Row 5 joins 1 and 3 here because its city is stored in lower case.
  EXPECT_EQ(filtered(QStringLiteral("CIDADE = 'curitiba'"), true), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(filtered(QStringLiteral("NOME like 'joa%'"), true), (std::vector<int>{1, 3}));
}

// Without regard to case a filter compares as the database's searches: accents aside too.
TEST_F(Filter, CaseInsensitiveOptionIgnoresAccentsAsTheSearches) {
  // Folding works for <> as well: row 4 counts as equal to MARINGA and is left out.
  const FilterCase cases[] = {
      {"NOME like 'alvaro%'", {4}},
      {"NOME like '%REIS'", {4}},
      {"CIDADE = 'maringa'", {4}},
      {"CIDADE like 'MARING%'", {4}},
      {"CIDADE <> 'MARINGA'", {1, 2, 3, 5}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(filtered(QString::fromUtf8(c.filter), true), c.expected);
  }
  // with letter case, accents count
  EXPECT_TRUE(filtered(QStringLiteral("CIDADE = 'MARINGA'")).empty());
  EXPECT_TRUE(filtered(QStringLiteral("NOME like 'ALVARO%'")).empty());
}

TEST_F(Filter, ValueBuiltWithTheQuotingRoutineFindsItsRow) {
  // Without the doubling, the apostrophe in the name would end the literal early and leave AVILA'
  // as stray text.
  EXPECT_EQ(filtered(QStringLiteral("( NOME = ") + QuotedFilterValue(QStringLiteral("MARIA D'AVILA")) + " )"),
            std::vector<int>{2});
  EXPECT_EQ(filtered(QStringLiteral("DTCADASTRO = ") + QuotedFilterValue(QDate(2024, 1, 15))), std::vector<int>{2});
}

TEST_F(Filter, BadExpressionsAreRefusedAndTheFilterInForceStays) {
  const char* bad[] = {
      "NOME = 'abc",                // quote not closed
      "FOO = 1",                    // no such field
      "( NOME = 'X'",               // parenthesis not closed
      "NOME = 'X' )",               // one too many
      "DTCADASTRO = '31/02/2024'",  // not a date
      "LIMITE = 'abc'",             // not a number
      "NOME =",                     // no value
      "NOME 'X'",                   // no operator
      "NOME = 'X' and",             // nothing after and
      "NOME like NULL",
      "NOME # 'X'",
  };
  // A valid filter has to be in force first: SetFilter checks its text at once only while
  // filtering is on, and otherwise the check waits for SetFiltered(true).
  ASSERT_EQ(filtered(QStringLiteral("CIDADE = 'CURITIBA'")), (std::vector<int>{1, 3}));
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ds.SetFilter(QString::fromUtf8(text)), FilterError);
    // The refused text replaces neither the stored expression nor the view, which keeps its two
    // rows.
    EXPECT_EQ(ds.Filter(), QStringLiteral("CIDADE = 'CURITIBA'"));
    EXPECT_EQ(ds.RecordCount(), 2);
  }
}

TEST_F(Filter, FilterIsCheckedWhenSwitchedOn) {
  ds.SetFilter(QStringLiteral("FOO = 1"));  // not in force yet
  // The switch itself fails, so the dataset stays unfiltered and all five rows remain visible.
  EXPECT_THROW(ds.SetFiltered(true), FilterError);
  EXPECT_FALSE(ds.Filtered());
  EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(Filter, ChangingTheFilterMovesToTheFirstRow) {
  // Starts from the last row, so that Bof and code 1 below prove the cursor was moved and did not
  // merely stay at the top.
  ds.Last();
  ds.SetFilter(QStringLiteral("ATIVO = 'S'"));
  ds.SetFiltered(true);
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.FieldByName("CDCLIENTE").AsInteger(), 1);
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(Filter, EmptyResultLeavesAnEmptyDataset) {
  EXPECT_TRUE(filtered(QStringLiteral("NOME = 'NINGUEM'")).empty());
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  // With no current row a field still reads as empty text instead of throwing.
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), QString());
}

TEST_F(Filter, RowsChangedOrAddedFollowTheFilter) {
  // Called only to put the filter in force; the returned codes are not needed.
  filtered(QStringLiteral("ATIVO = 'S'"));
  ASSERT_EQ(ds.RecordCount(), 3);
  // Puts the cursor on row 1, the first active customer, which the edit then makes inactive.
  ds.First();
  ds.Edit();
  ds.FieldByName("ATIVO").SetAsString(QStringLiteral("N"));
  ds.Post();  // no longer matches: leaves the view
  EXPECT_EQ(Codes(ds), (std::vector<int>{3, 4}));
  ds.Append();
  ds.FieldByName("CDCLIENTE").SetAsInteger(9);
  ds.FieldByName("ATIVO").SetAsString(QStringLiteral("S"));
  ds.Post();
  EXPECT_EQ(Codes(ds), (std::vector<int>{3, 4, 9}));
  ds.SetFiltered(false);
  // Five original rows plus the appended one: row 1 was only hidden by the filter, not removed.
  EXPECT_EQ(ds.RecordCount(), 6);
}

TEST_F(Filter, CalculatedAndLookupFieldsCanBeFiltered) {
  // Declared before the dataset that is given its address, so it is destroyed after it.
  ClientDataSet cidades;
  cidades.AddFieldDef("CIDADE", SqlType::VarChar, 40);
  cidades.AddFieldDef("UF", SqlType::Char, 2);
  cidades.CreateDataSet();
  // CURITIBA and curitiba are separate keys with different states, so the lookup must respect
  // letter case for row 5 alone to get SC.
  for (auto [c, uf] : {std::pair{"CURITIBA", "PR"}, {"LONDRINA", "PR"}, {"MARINGÁ", "PR"}, {"curitiba", "SC"}}) {
    cidades.Append();
    cidades.FieldByName("CIDADE").SetAsString(QString::fromUtf8(c));
    cidades.FieldByName("UF").SetAsString(QString::fromUtf8(uf));
    cidades.Post();
  }
  ClientDataSet other;
  // The lookup and calculated fields, and the handler that fills DOBRO, are set up before the rows
  // are opened.
  other.AddLookupField("UF", "CIDADE", &cidades, "CIDADE", "UF", SqlType::Char, 2);
  other.AddCalculatedField("DOBRO", SqlType::Decimal, 0, 2);
  other.OnCalcFields = [](ClientDataSet& d) {
    d.FieldByName("DOBRO").SetAsDecimal(d.FieldByName("LIMITE").AsDecimal() * 2);
  };
  test::OpenClientes(other, test::CincoClientes());
  // Row 5 passes through the looked-up SC. Row 1 passes through DOBRO, its city giving PR. Row 2,
  // with a limit of 250.50, doubles only to 501 and stays out.
  other.SetFilter(QStringLiteral("UF = 'SC' or DOBRO > 2000"));
  other.SetFiltered(true);
  EXPECT_EQ(Codes(other), (std::vector<int>{1, 5}));
}

}  // namespace
