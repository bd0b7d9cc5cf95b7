#pragma once
// The unit of work of a connection.
//
//   {
//     plat::TransactionScope scope(conn);
//     conn.execute("INSERT ...", {...});
//     dataset.applyUpdates();          // joins the same transaction
//     scope.commit();                  // all of it is stored here
//   }                                  // no commit (an exception): all of it is rolled back
//
// While a scope is open every statement of the connection runs in its transaction. A scope opened
// while another is open on the same connection joins it (the dataset's apply does this): its
// commit() stores nothing by itself, the outermost commit does. Any error in the unit - a
// statement that fails, a joined scope left without commit - rolls the whole unit back at once;
// later statements in it, and its commit(), then throw DbError, so nothing is half-stored.
#include <memory>

#include "platform/db/Connection.h"

namespace plat {

namespace detail {
class TransactionState;
}

class TransactionScope {
 public:
  explicit TransactionScope(Connection& conn);
  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;
  ~TransactionScope();  // rolls back unless committed

  // Outermost scope: commits the transaction (throws DbError when the commit fails or the unit was
  // rolled back by an error; the unit is then rolled back). Joined scope: marks its part done.
  void commit();
  // Rolls the whole unit back now.
  void rollback();

  bool joined() const { return joined_; }  // true when this scope joined an open one
  bool isActive() const;                   // the unit is still open and not failed

 private:
  std::shared_ptr<detail::Attachment> att_;
  std::shared_ptr<detail::TransactionState> state_;
  bool joined_ = false;
  bool done_ = false;
};

// Runs work(conn) in a unit of its own and commits it; when the unit fails with an update conflict
// (another workstation changed or locked the same rows) it is rolled back and run again, up to
// `attempts` times in all; the last conflict, and any other error, is thrown. Not for use inside
// an open scope: there the whole outer unit is already undone by the conflict.
template <class F>
void retryOnUpdateConflict(Connection& conn, int attempts, F&& work) {
  for (int attempt = 1;; ++attempt) {
    try {
      TransactionScope scope(conn);
      work(conn);
      scope.commit();
      return;
    } catch (const DbError& e) {
      if (!e.isUpdateConflict() || attempt >= attempts || conn.inTransaction()) throw;
    }
  }
}

}  // namespace plat
