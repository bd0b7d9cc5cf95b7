#pragma once
// The statements that send a dataset's cached changes to its base table. Names come from the
// database's own description of the columns and are always written as quoted identifiers; values
// always travel as parameters (:V1.. for the row's values, :K1.. for its key as last read, :O1.. for
// the other values it had when last read).
#include <QString>

#include <map>
#include <string>
#include <vector>

#include "platform/db/Column.h"
#include "platform/db/Value.h"

namespace plat {

class Connection;

// "NAME" with every '"' inside doubled.
QString QuotedIdentifier(const QString& name);
// True for a plain SQL name: a letter, then letters, digits, '_' or '$'.
bool IsPlainIdentifier(const QString& name);

// INSERT INTO "T" ("A", "B") VALUES (:V1, :V2) [RETURNING "K"]
std::string InsertSql(const QString& table, const std::vector<QString>& columns,
                      const std::vector<QString>& returning = {});
// UPDATE "T" SET "A" = :V1, "B" = :V2 WHERE "K" = :K1 AND "L" IS NULL AND "A" IS NOT DISTINCT FROM :O1
// (a key column whose value is NULL is matched with IS NULL and takes no parameter; each column of
// `matchColumns` must still hold the value :On it had when read, NULL included).
//
// A TIME or TIMESTAMP column is kept by the engine to the ten-thousandth of a second and read to the
// millisecond. A match column flagged in `matchWithinMillisecond` therefore matches the stored
// value anywhere in the millisecond it was read as:
//   ("A" IS NOT DISTINCT FROM :O1 OR ("A" > :O1 AND "A" < :N1))
// where :N1 is the next millisecond (NextMillisecond of the value read), so a row written by other
// tools with a finer fraction can be updated and deleted.
//
// A match column given a collation in `matchExactCollation` (the binary collation of its character
// set, for a column whose own collation ignores case or accents) is compared in it:
//   "NOME" COLLATE "ISO8859_1" IS NOT DISTINCT FROM :O1
// so a value someone else changed only in its accents or letter case is a change too. The key's
// own comparison is left as it is, so the key's index still finds the row.
std::string UpdateSql(const QString& table, const std::vector<QString>& columns,
                      const std::vector<QString>& keyColumns, const std::vector<bool>& keyIsNull,
                      const std::vector<QString>& matchColumns = {},
                      const std::vector<bool>& matchWithinMillisecond = {},
                      const std::vector<QString>& matchExactCollation = {});
// DELETE FROM "T" WHERE "K" = :K1 AND "A" IS NOT DISTINCT FROM :O1
std::string DeleteSql(const QString& table, const std::vector<QString>& keyColumns,
                      const std::vector<bool>& keyIsNull, const std::vector<QString>& matchColumns = {},
                      const std::vector<bool>& matchWithinMillisecond = {},
                      const std::vector<QString>& matchExactCollation = {});

// True for the column types the engine keeps finer than it is read (TIME, TIMESTAMP).
bool KeptFinerThanRead(SqlType type);
// The end of the millisecond a time or time stamp was read as (the value itself for any other
// kind, and for a time of the day's last millisecond, which has no next one in the day).
Value NextMillisecond(const Value& read);

// The columns of the table's primary key, in key order (empty when it has none).
std::vector<QString> PrimaryKeyColumns(Connection& conn, const QString& table);
// The CHAR and VARCHAR columns of the table whose collation is not their character set's binary
// one (PT_BR, which ignores case and accents), each with that binary collation's name.
std::map<QString, QString> ExactCollations(Connection& conn, const QString& table);

}  // namespace plat
