#include "platform/db/NamedParameters.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

struct Case {
  const char* sql;
  const char* expected;
  std::vector<std::string> placeholders;
  std::vector<std::string> names;
};

class NamedParametersTest : public ::testing::TestWithParam<Case> {};

TEST_P(NamedParametersTest, TranslatesNamesToPlaceholders) {
  const Case& c = GetParam();
  ParsedSql p = parseNamedParameters(c.sql);
  EXPECT_EQ(p.sql, c.expected);
  EXPECT_EQ(p.placeholders, c.placeholders);
  EXPECT_EQ(p.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParametersTest,
    ::testing::Values(
        Case{"SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE", "SELECT * FROM CLIENTE WHERE CDCLIENTE = ?",
             {"PCDCLIENTE"}, {"PCDCLIENTE"}},
        Case{"SELECT 1 FROM RDB$DATABASE", "SELECT 1 FROM RDB$DATABASE", {}, {}},
        // a name may repeat: every occurrence is a placeholder of its own, the name is listed once
        Case{"WHERE DT >= :PDATA AND DTF <= :pdata OR X=:B", "WHERE DT >= ? AND DTF <= ? OR X=?",
             {"PDATA", "PDATA", "B"}, {"PDATA", "B"}},
        // colons inside quoted text, quoted identifiers and comments are not parameters
        Case{"SELECT ':NAO', 'it''s :NAO' FROM T WHERE A = :SIM", "SELECT ':NAO', 'it''s :NAO' FROM T WHERE A = ?",
             {"SIM"}, {"SIM"}},
        Case{"SELECT \"COL:X\" FROM T WHERE A = :P_1$", "SELECT \"COL:X\" FROM T WHERE A = ?", {"P_1$"}, {"P_1$"}},
        Case{"SELECT A -- filtro :NAO\nFROM T WHERE B = :P /* :NAO2 */", "SELECT A -- filtro :NAO\nFROM T WHERE B = ? /* :NAO2 */",
             {"P"}, {"P"}},
        // a colon not followed by a name stays (time literals, array bounds)
        Case{"SELECT CAST('10:30' AS TIME), A[1:2] FROM T", "SELECT CAST('10:30' AS TIME), A[1:2] FROM T", {}, {}},
        Case{"INSERT INTO T VALUES (:A,:B)", "INSERT INTO T VALUES (?,?)", {"A", "B"}, {"A", "B"}},
        // an unterminated quote swallows the rest: nothing inside it is a parameter
        Case{"SELECT 'abc :X", "SELECT 'abc :X", {}, {}}));

}  // namespace
}  // namespace plat
