/*
 * Builds the INSERT, UPDATE and DELETE text for a dataset's changes and reads from the system
 * tables the key and collation names such text needs. UpdateSql and DeleteSql end in the same
 * appendWhere, so both recognise a row by one rule. Nothing is executed here except the two
 * catalog queries. Placeholders are numbered from the order of the vectors passed in, so whoever
 * binds the values must walk the same vectors in the same order.
 */
#include "platform/data/ResolverSql.h"

#include "platform/db/Connection.h"

namespace plat {

QString QuotedIdentifier(const QString& name) {
  QString out = name;
  out.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// The test against 128 matters because QChar counts accented letters as letters: "NOME_1" passes,
// while "PREÇO", "1A" and the empty name do not.
bool IsPlainIdentifier(const QString& name) {
  if (name.isEmpty() || !(name[0].isLetter() && name[0].unicode() < 128)) return false;
  for (QChar c : name) {
    const bool ok = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('$');
    if (!ok) return false;
  }
  return true;
}

namespace {

// Needs at least one key column, since the match conditions all open with AND. The flag and
// collation vectors may be shorter than the columns they describe: a missing entry means not null,
// compared exactly, in the column's own collation.
void appendWhere(QString& sql, const std::vector<QString>& keyColumns, const std::vector<bool>& keyIsNull,
                 const std::vector<QString>& matchColumns, const std::vector<bool>& withinMillisecond,
                 const std::vector<QString>& exactCollation) {
  sql += QLatin1String(" WHERE ");
  int k = 0;
  for (std::size_t i = 0; i < keyColumns.size(); ++i) {
    if (i) sql += QLatin1String(" AND ");
    sql += QuotedIdentifier(keyColumns[i]);
    if (i < keyIsNull.size() && keyIsNull[i]) {
      sql += QLatin1String(" IS NULL");
    } else {
      // The number advances only for keys that take a parameter: with A null and B set, the text
      // is "A" IS NULL AND "B" = :K1, not :K2.
      sql += QStringLiteral(" = :K%1").arg(++k);
    }
  }
  // The values the row had when it was read: a row changed since by someone else matches no more.
  for (std::size_t i = 0; i < matchColumns.size(); ++i) {
    QString col = QuotedIdentifier(matchColumns[i]);
    // A text column whose collation folds case or accents is compared in its character set's
    // binary collation: "JOSÉ SILVA" corrected from "JOSE SILVA" is a change.
    if (i < exactCollation.size() && !exactCollation[i].isEmpty())
      col += QLatin1String(" COLLATE ") + QuotedIdentifier(exactCollation[i]);
    // :O and :N are numbered by the column's position, so with only the third column flagged the
    // names are :O1, :O2, :O3 and :N3. The equality half is what matches a NULL, which no > or <
    // can do; the range half takes the finer fractions, the next millisecond excluded.
    if (i < withinMillisecond.size() && withinMillisecond[i]) {
      // Anywhere in the millisecond it was read as (the engine keeps a finer fraction).
      sql += QStringLiteral(" AND (%1 IS NOT DISTINCT FROM :O%2 OR (%1 > :O%2 AND %1 < :N%2))").arg(col).arg(i + 1);
    } else {
      sql += QLatin1String(" AND ") + col + QStringLiteral(" IS NOT DISTINCT FROM :O%1").arg(i + 1);
    }
  }
}

}  // namespace

std::string InsertSql(const QString& table, const std::vector<QString>& columns,
                      const std::vector<QString>& returning) {
  QString sql = QLatin1String("INSERT INTO ") + QuotedIdentifier(table);
  // An INSERT cannot carry an empty column list, so a row with nothing set has its own form, and
  // RETURNING can still follow it.
  if (columns.empty()) {
    sql += QLatin1String(" DEFAULT VALUES");
  } else {
    sql += QLatin1String(" (");
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) sql += QLatin1String(", ");
      sql += QuotedIdentifier(columns[i]);
    }
    sql += QLatin1String(") VALUES (");
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) sql += QLatin1String(", ");
      sql += QStringLiteral(":V%1").arg(i + 1);
    }
    sql += QLatin1Char(')');
  }
  if (!returning.empty()) {
    sql += QLatin1String(" RETURNING ");
    for (std::size_t i = 0; i < returning.size(); ++i) {
      if (i) sql += QLatin1String(", ");
      sql += QuotedIdentifier(returning[i]);
    }
  }
  return sql.toStdString();
}

bool KeptFinerThanRead(SqlType type) { return type == SqlType::Time || type == SqlType::Timestamp; }

Value NextMillisecond(const Value& read) {
  if (const QTime* t = read.get<QTime>()) {
    // QTime wraps past midnight, so 23:59:59.999 plus one would give 00:00 as the upper end.
    // Returned unchanged, it makes the range in appendWhere empty and leaves the equality to
    // decide.
    if (t->msecsSinceStartOfDay() >= 86'399'999) return read;
    return Value(t->addMSecs(1));
  }
  // A time stamp carries its date, so the last millisecond of a day moves on to the next day.
  if (const QDateTime* dt = read.get<QDateTime>()) return Value(dt->addMSecs(1));
  return read;
}

// `columns` must not be empty, as SET needs an assignment. New and old values are numbered apart:
// setting B while matching A and B gives "B" = :V1 and, for its old value, :O2.
std::string UpdateSql(const QString& table, const std::vector<QString>& columns,
                      const std::vector<QString>& keyColumns, const std::vector<bool>& keyIsNull,
                      const std::vector<QString>& matchColumns, const std::vector<bool>& withinMillisecond,
                      const std::vector<QString>& matchExactCollation) {
  QString sql = QLatin1String("UPDATE ") + QuotedIdentifier(table) + QLatin1String(" SET ");
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) sql += QLatin1String(", ");
    sql += QuotedIdentifier(columns[i]) + QStringLiteral(" = :V%1").arg(i + 1);
  }
  appendWhere(sql, keyColumns, keyIsNull, matchColumns, withinMillisecond, matchExactCollation);
  return sql.toStdString();
}

std::string DeleteSql(const QString& table, const std::vector<QString>& keyColumns,
                      const std::vector<bool>& keyIsNull, const std::vector<QString>& matchColumns,
                      const std::vector<bool>& withinMillisecond, const std::vector<QString>& matchExactCollation) {
  QString sql = QLatin1String("DELETE FROM ") + QuotedIdentifier(table);
  appendWhere(sql, keyColumns, keyIsNull, matchColumns, withinMillisecond, matchExactCollation);
  return sql.toStdString();
}

// The table name is compared as the catalog stores it, letter case included. The order by segment
// position is what gives a composite key its key order.
std::vector<QString> PrimaryKeyColumns(Connection& conn, const QString& table) {
  const std::vector<Record> rows = conn.query(
      "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
      "WHERE RC.RDB$RELATION_NAME = :PTABLE AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
      "ORDER BY S.RDB$FIELD_POSITION",
      {{"PTABLE", Value(table)}});
  std::vector<QString> out;
  out.reserve(rows.size());
  for (const Record& r : rows) out.push_back(r[0].asString().trimmed());
  return out;
}

// A column's own collation is looked at first, then its domain's, then 0. Columns already in the
// binary collation get no entry; for them UpdateSql and DeleteSql take an empty name, which adds
// no COLLATE.
std::map<QString, QString> ExactCollations(Connection& conn, const QString& table) {
  // Collation 0 of a character set is its binary one; a column (or its domain) with another
  // collation of its set is named with that one.
  const std::vector<Record> rows = conn.query(
      "SELECT TRIM(RF.RDB$FIELD_NAME), TRIM(C.RDB$COLLATION_NAME) FROM RDB$RELATION_FIELDS RF "
      "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
      "JOIN RDB$COLLATIONS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID AND C.RDB$COLLATION_ID = 0 "
      "WHERE RF.RDB$RELATION_NAME = :PTABLE AND F.RDB$FIELD_TYPE IN (14, 37) "
      "AND COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) <> 0",
      {{"PTABLE", Value(table)}});
  std::map<QString, QString> out;
  for (const Record& r : rows) out.emplace(r[0].asString().trimmed(), r[1].asString().trimmed());
  return out;
}

}  // namespace plat
