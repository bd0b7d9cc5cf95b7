#pragma once
// A prepared statement with :NAME parameters, and the result set of a SELECT.
//
//   plat::Statement st = conn.prepare("UPDATE CLIENTE SET NOME = :PNOME WHERE CDCLIENTE = :PCDCLIENTE");
//   st.set("PNOME", "MARIA").set("PCDCLIENTE", 12).execute();
//   st.set("PNOME", "JOSE").set("PCDCLIENTE", 13).execute();     // reused, new values
//
//   plat::Statement q = conn.prepare("SELECT CDCLIENTE, NOME FROM CLIENTE WHERE CIDADE = :PCIDADE");
//   q.set("PCIDADE", "CURITIBA");
//   for (plat::ResultSet rs = q.open(); rs.next();) use(rs["NOME"].asString());
//
//   plat::Statement p = conn.prepare("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA");
//   std::int64_t codigo = p.execute().outputs["CODIGO"].asInt();
//
// Values are sent in the type they have (an integer, a decimal, a text, a date...) and the server
// converts them to the parameter's type, so a text too long for its column or a character outside
// Latin-1 fails with the server's own message. A parameter left unset is NULL; values stay set
// between executions until changed or cleared.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Record.h"

namespace plat {

namespace detail {
class PreparedStatement;
class Cursor;
class Attachment;
class TransactionState;
}  // namespace detail

enum class StatementType { Select, SelectForUpdate, Insert, Update, Delete, ExecProcedure, Ddl, Other };

class ResultSet;

// The moment a list is read as of: the read-only snapshot its cursor reads in, kept for as long as
// anyone holds it (the list while rows are still to read, a total computed for the same rows). A
// statement run in it sees the database exactly as the list's rows do, whatever was committed
// since. Empty when the rows were read otherwise (inside a unit, every row at once).
class ReadMoment {
 public:
  bool isValid() const { return unit_ != nullptr; }
  // The first row of a SELECT run in this moment (an empty record when it gives none). It may be
  // called from another thread than the one reading the list: the engine runs the two one after
  // the other on the attachment, and it does not touch what the connection's thread keeps.
  Record firstRow(const std::string& sql, const Params& params) const;
  // Asks the engine to stop a statement running in this moment (another thread's), or, when
  // nothing runs, to let the next call go on normally: see BackgroundQuery.
  void askToStop() const;
  void clearStop() const;
  void reset() {
    unit_.reset();
    att_.reset();
  }

 private:
  friend class ResultSet;
  std::shared_ptr<detail::Attachment> att_;
  std::shared_ptr<detail::TransactionState> unit_;
};

class Statement {
 public:
  Statement();
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  bool isValid() const { return d_ != nullptr; }
  const std::string& sql() const;     // as given
  StatementType type() const;

  // Distinct parameter names in order of first appearance (upper case).
  const std::vector<std::string>& parameterNames() const;
  bool hasParameter(std::string_view name) const;  // letter case ignored
  // Sets every occurrence of :NAME; throws DbError naming the parameter when the SQL has none.
  Statement& set(std::string_view name, const Value& value);
  Statement& set(const Params& params);
  // Sets by position of the distinct names (0 = first name).
  Statement& setAt(std::size_t index, const Value& value);
  void clearParameters();  // all NULL

  // Result columns (SELECT columns, procedure outputs, RETURNING values).
  const Columns& columns() const;
  const ColumnsPtr& columnsPtr() const;

  // Runs a statement that returns no cursor (INSERT, UPDATE, DELETE, EXECUTE PROCEDURE, DDL).
  // A SELECT given here is run and its first row returned as outputs.
  ExecResult execute();
  // Opens the cursor of a SELECT. Only one cursor of a statement at a time: the statement may be
  // executed again once the result set is closed.
  ResultSet open();
  // Opens the cursor for a read that may stay open while the user works (a list read on demand):
  // outside a scope in a read-only read committed transaction of its own, which takes no locks,
  // waits for nobody and does not hold back the engine's garbage collection; inside a scope in the
  // scope's unit, as open(). Only for a plain SELECT (a procedure that writes needs open()).
  ResultSet openReadOnly();
  // Opens the cursor for a list read on demand as of one moment: outside a scope in a read-only
  // snapshot transaction of its own, so every row read, however late, is as it was at the open
  // (no row lost or shown twice when another workstation moves it in the statement's order), and
  // the totals of the same rows can be read in that same moment (ResultSet::moment). It locks
  // nothing and waits for nobody, but while open it holds back the engine's garbage collection of
  // what was changed since (see docs/architecture.md). Inside a scope in the scope's unit, as open().
  ResultSet openSnapshot();
  // Every row of a SELECT.
  std::vector<Record> fetchAll();

 private:
  friend class Connection;
  friend class ResultSet;
  explicit Statement(std::shared_ptr<detail::PreparedStatement> d);
  std::shared_ptr<detail::PreparedStatement> d_;
};

class ResultSet {
 public:
  ResultSet();
  ResultSet(ResultSet&&) noexcept;
  ResultSet& operator=(ResultSet&&) noexcept;
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;
  ~ResultSet();  // closes

  // Moves to the next row; false at the end (the result set then closes itself and, outside a
  // scope, commits its transaction).
  bool next();
  const Record& record() const;
  const Value& operator[](std::size_t i) const { return record()[i]; }
  const Value& operator[](std::string_view label) const { return record()[label]; }
  const Columns& columns() const;
  const ColumnsPtr& columnsPtr() const;
  // Gives the current row's values away (faster than copying for the dataset's rows).
  std::vector<Value> takeValues();
  bool isOpen() const;
  void close();
  // The snapshot of a cursor opened by openSnapshot outside a scope, while it is open.
  ReadMoment moment() const;

 private:
  friend class Statement;
  explicit ResultSet(std::unique_ptr<detail::Cursor> c);
  std::unique_ptr<detail::Cursor> c_;
};

}  // namespace plat
