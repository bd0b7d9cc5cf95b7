#pragma once
// A unit of work that reserves tables for protected write as it opens:
//
//   {
//     plat::ProtectedWriteUnit unit(conn, {"CAIXADIARIO"});  // waits for the writers in course
//     conn.execute("UPDATE CAIXADIARIO ...");                // other writers of it wait for this
//     unit.commit();
//   }
//
// The unit opens only once no other transaction holds a write on the tables (it waits up to the
// connection's lock time-out, then throws DbError with the lock time-out), and while it runs other
// transactions read them freely but their writes to them (a locking SELECT included) wait until it
// ends, in the order they asked. Other tables are used as in any unit, and everything else is a
// TransactionScope's (Transaction.h). For a unit that must come before every other writer of a
// table: it takes its turn in the engine's lock queue instead of meeting update conflicts.
#include <string>
#include <vector>

#include "platform/db/Transaction.h"

namespace plat {

class ProtectedWriteUnit {
 public:
  // Opens the outermost unit on the connection; throws DbError when a unit is already open on it
  // (a joined unit cannot reserve anything).
  ProtectedWriteUnit(Connection& conn, const std::vector<std::string>& tables);

  void commit() { scope_.commit(); }
  void rollback() { scope_.rollback(); }

 private:
  static Connection& reserve(Connection& conn, const std::vector<std::string>& tables);
  TransactionScope scope_;
};

}  // namespace plat
