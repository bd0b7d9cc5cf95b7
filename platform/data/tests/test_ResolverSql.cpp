// The statements that send cached changes to the base table.
#include <gtest/gtest.h>

#include "platform/data/ResolverSql.h"

using namespace plat;

TEST(ResolverSql, InsertUpdateDeleteTexts) {
  EXPECT_EQ(InsertSql("CLIENTE", {"CDCLIENTE", "NOME"}),
            R"(INSERT INTO "CLIENTE" ("CDCLIENTE", "NOME") VALUES (:V1, :V2))");
  EXPECT_EQ(InsertSql("CLIENTE", {"NOME"}, {"CDCLIENTE"}),
            R"(INSERT INTO "CLIENTE" ("NOME") VALUES (:V1) RETURNING "CDCLIENTE")");
  // With no columns to name, the statement falls back to DEFAULT VALUES, since empty lists are not
  // valid SQL.
  EXPECT_EQ(InsertSql("T", {}), R"(INSERT INTO "T" DEFAULT VALUES)");
  EXPECT_EQ(UpdateSql("ITEM", {"QTD", "PRECO"}, {"CDPEDIDO", "CDITEM"}, {false, false}),
            R"(UPDATE "ITEM" SET "QTD" = :V1, "PRECO" = :V2 WHERE "CDPEDIDO" = :K1 AND "CDITEM" = :K2)");
  // A key read as null becomes IS NULL, because = never holds for null. It takes no parameter, so
  // the numbering skips it: C is bound as :K2, not :K3, and whoever binds the values must skip it
  // too.
  EXPECT_EQ(UpdateSql("ITEM", {"QTD"}, {"A", "B", "C"}, {false, true, false}),
            R"(UPDATE "ITEM" SET "QTD" = :V1 WHERE "A" = :K1 AND "B" IS NULL AND "C" = :K2)");
  EXPECT_EQ(DeleteSql("CLIENTE", {"CDCLIENTE"}, {false}), R"(DELETE FROM "CLIENTE" WHERE "CDCLIENTE" = :K1)");
}

TEST(ResolverSql, TheRowIsFoundByTheValuesItWasReadWith) {
  // The old values use IS NOT DISTINCT FROM, which also matches null with null, so one text serves
  // whether or not the column was null when read.
  EXPECT_EQ(UpdateSql("FAMILIA", {"DESCRICAO"}, {"CDFAMILIA"}, {false}, {"DESCRICAO"}),
            R"(UPDATE "FAMILIA" SET "DESCRICAO" = :V1 WHERE "CDFAMILIA" = :K1 AND "DESCRICAO" IS NOT DISTINCT FROM :O1)");
  EXPECT_EQ(DeleteSql("ITEM", {"CDPEDIDO", "CDITEM"}, {false, true}, {"QTD", "PRECO"}),
            R"(DELETE FROM "ITEM" WHERE "CDPEDIDO" = :K1 AND "CDITEM" IS NULL AND "QTD" IS NOT DISTINCT FROM :O1 )"
            R"(AND "PRECO" IS NOT DISTINCT FROM :O2)");
}

// A column whose collation folds case and accents is matched in its set's binary collation.
TEST(ResolverSql, AFoldingColumnIsMatchedExactly) {
  // The last two lists run parallel to the old-value columns; an empty collation name adds no
  // COLLATE clause.
  EXPECT_EQ(UpdateSql("CLIENTE", {"NOME", "CIDADE"}, {"CDCLIENTE"}, {false}, {"NOME", "CIDADE"}, {false, false},
                      {"ISO8859_1", ""}),
            R"(UPDATE "CLIENTE" SET "NOME" = :V1, "CIDADE" = :V2 WHERE "CDCLIENTE" = :K1 )"
            R"(AND "NOME" COLLATE "ISO8859_1" IS NOT DISTINCT FROM :O1 AND "CIDADE" IS NOT DISTINCT FROM :O2)");
}

TEST(ResolverSql, NamesAreAlwaysQuoted) {
  EXPECT_EQ(QuotedIdentifier("NOME"), "\"NOME\"");
  // A quote inside the name is doubled, so it can't end the identifier.
  EXPECT_EQ(QuotedIdentifier("A\"B"), "\"A\"\"B\"");
  EXPECT_TRUE(IsPlainIdentifier("CLIENTE_2$"));
  EXPECT_FALSE(IsPlainIdentifier("CLIENTE; DROP TABLE X"));
  // Digits are accepted, as in CLIENTE_2$, but not as the first character.
  EXPECT_FALSE(IsPlainIdentifier("2X"));
  EXPECT_FALSE(IsPlainIdentifier(""));
}
