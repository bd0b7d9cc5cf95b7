#pragma once
// The database connection over the Firebird OO API.
//
// A location without a host ("/var/lib/norvane/norvane.fdb") opens the file with the embedded
// engine inside this process; "host:path" and "host/port:path" go to a server. The connection is
// SQL dialect 3 with lc_ctype UTF8 (the database is ISO8859_1: the server converts, and refuses a
// character outside Latin-1 with "Cannot transliterate character"). Transactions are read
// committed, record version, wait with a lock time-out.
//
// Unless a TransactionScope is open on the connection, every statement runs in a transaction of
// its own that commits when the statement is done (a result set commits when it is closed).
// While a scope is open, every statement of the connection (and every dataset apply) runs inside
// the scope's transaction: see Transaction.h.
//
// Move-only. close() (and the destructor) detaches: statements and result sets still alive then
// fail with a DbError.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/db/Record.h"
#include "platform/db/Value.h"

namespace plat {

class Statement;
class TransactionScope;
namespace detail {
class Attachment;
}

struct ConnectionOptions {
  std::string location;  // a file path (embedded) or host[/port]:path (server)
  std::string user;      // given by the caller; the embedded engine checks no password
  std::string password;
  std::string role;
  int lockTimeoutSeconds = 10;  // how long a statement waits for a row locked by another transaction
  // When set, the database's forced writes are switched on or off at attach/create (owner only;
  // off is for throw-away test databases: much faster, not safe against a power cut).
  std::optional<bool> forcedWrites;
};

enum class LocationKind { Embedded, Server };
// Plain paths (also "C:\\..." drive paths) are embedded; anything with "host:" or "host/port:" is a
// server location.
LocationKind locationKind(std::string_view location);

struct ExecResult {
  std::int64_t rowsAffected = 0;  // rows inserted, updated or deleted (-1 when not counted)
  Record outputs;                 // EXECUTE PROCEDURE outputs or RETURNING values (empty otherwise)
};

class Connection {
 public:
  Connection();  // not open
  // Attaches to an existing database; throws DbError with the server's message (missing file,
  // file locked by another process, wrong location, bad user or password).
  static Connection attach(const ConnectionOptions& options);
  // Creates a new database (DEFAULT CHARACTER SET ISO8859_1, dialect 3) and attaches to it.
  static Connection create(const ConnectionOptions& options, int pageSize = 8192);

  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  bool isOpen() const;
  void close();  // rolls back an open scope's transaction, detaches
  const ConnectionOptions& options() const;
  LocationKind kind() const;

  // Prepares SQL with :NAME parameters; the statement can be executed many times.
  Statement prepare(std::string_view sql);
  // Prepares SQL as it stands (no :NAME translation): DDL, procedure and trigger bodies, which use
  // :VARIABLE for their own variables.
  Statement prepareRaw(std::string_view sql);

  // One-shot helpers over prepare(): run the statement with these parameters.
  ExecResult execute(std::string_view sql, const Params& params = {});
  // Every row of a SELECT (also of a selectable procedure).
  std::vector<Record> query(std::string_view sql, const Params& params = {});
  // The first row, or nullopt when there is none.
  std::optional<Record> queryOne(std::string_view sql, const Params& params = {});
  // The first column of the first row; NULL when there is no row.
  Value scalar(std::string_view sql, const Params& params = {});
  // Runs SQL as it stands (DDL); commits unless inside a scope.
  void executeRaw(std::string_view sql);

  // True while a TransactionScope is open on this connection.
  bool inTransaction() const;

  // The engine's version text ("3.0.11") - for diagnostics.
  std::string serverVersion();

  // The attachment shared by statements and scopes (for the layer's own classes).
  const std::shared_ptr<detail::Attachment>& attachment() const { return att_; }

 private:
  explicit Connection(std::shared_ptr<detail::Attachment> att);
  std::shared_ptr<detail::Attachment> att_;
};

}  // namespace plat
