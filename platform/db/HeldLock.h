#pragma once
// Row locks that tell another attachment whether this one is still alive.
//
// HeldLock runs a statement that changes rows of the attachment's own (an UPDATE of its row in a
// table of live connections) in a transaction of its own and keeps that transaction open: the rows
// stay locked against every other transaction until release(), the object's end or the
// connection's close, and the server ends the transaction, and its locks, with the attachment
// however that ends (a program killed, a power cut, a network gone). Any database user can ask:
// ExecuteWithoutWaiting on the same row fails with a lock conflict exactly while the holder lives.
//
//   plat::HeldLock vivo;
//   vivo.hold(conn, "UPDATE CONEXAOVIVA SET ESTACAO = ESTACAO WHERE CONEXAO = CURRENT_CONNECTION");
//   ...
//   // on another workstation: true when nobody holds the row (its holder is gone)
//   plat::ExecuteWithoutWaiting(other, "DELETE FROM CONEXAOVIVA WHERE CONEXAO = :C", {{"C", id}});
//
// Both work apart from the connection's unit of work (TransactionScope): inside a unit they neither
// join it nor disturb it.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/db/Connection.h"

namespace plat {

class HeldLock {
 public:
  HeldLock();
  ~HeldLock();  // releases
  HeldLock(HeldLock&&) noexcept;
  HeldLock& operator=(HeldLock&&) noexcept;
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Releases what was held, then runs `sql` in a read committed transaction of its own (waiting
  // for a lock as the connection's statements do) and keeps it open; returns the rows it changed.
  // Throws DbError, holding nothing, when the statement fails.
  std::int64_t hold(Connection& conn, std::string_view sql, const Params& params = {});
  // True while the transaction is open (not released, the connection not closed).
  bool held() const;
  // Undoes the transaction: its locks are let go. Idempotent.
  void release() noexcept;

 private:
  class Impl;
  std::shared_ptr<Impl> d_;
};

// Runs `sql` in a read committed transaction of its own that waits for no lock and commits it:
// false, with nothing changed, when a row it would change is locked or was changed by a transaction
// still open (a lock conflict); true when it ran. Any other failure throws DbError.
bool ExecuteWithoutWaiting(Connection& conn, std::string_view sql, const Params& params = {});

}  // namespace plat
