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
//
// A party that joins the unit and keeps something of its own until the unit ends (a dataset keeps
// the changes it sent until they are really stored) asks to be told how it ends:
//
//   hook_ = scope.onUnitEnd([this] { stored(); }, [this] { undone(); });
//
// and holds the hook while it waits; a party that goes away first drops the hook with it.
#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace plat {

namespace detail {
class TransactionState;
struct UnitHookEntry;
}  // namespace detail

// A registration with TransactionScope::onUnitEnd. Move-only; destroying it (or reset()) takes the
// registration back, so nothing is called on a party that is gone.
class UnitEndHook {
 public:
  UnitEndHook() = default;
  UnitEndHook(UnitEndHook&& other) noexcept = default;
  UnitEndHook& operator=(UnitEndHook&& other) noexcept;
  UnitEndHook(const UnitEndHook&) = delete;
  UnitEndHook& operator=(const UnitEndHook&) = delete;
  ~UnitEndHook();

  void reset() noexcept;
  // Registered and the unit has not ended yet.
  bool active() const;
  // Registered on the unit open on this connection now.
  bool watchesUnitOf(const Connection& conn) const;

 private:
  friend class TransactionScope;
  std::shared_ptr<detail::UnitHookEntry> entry_;
};

// How an outermost scope's transaction reads: read committed (read-write; each statement sees what
// is committed when it runs), or a read-only snapshot (every statement sees the database as it was
// when the scope opened: a report or a file read in one piece).
enum class Isolation { ReadCommitted, ReadOnlySnapshot };

class TransactionScope {
 public:
  explicit TransactionScope(Connection& conn, Isolation isolation = Isolation::ReadCommitted);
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

  // Asks to be told how the whole unit ends: `committed` runs after the outermost commit has
  // stored it; `rolledBack` when it is undone (an error in it, rollback(), a scope left without
  // commit, the connection closed). Only one of them runs, once, and neither after the hook is
  // gone. They must not throw: the unit's outcome stands, an error of theirs is only logged.
  // Throws DbError when the unit has already ended or been undone.
  [[nodiscard]] UnitEndHook onUnitEnd(std::function<void()> committed, std::function<void()> rolledBack);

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
