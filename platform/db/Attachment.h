#pragma once
// Internal to the database layer: one attachment to a database, the transaction of the unit of
// work open on it (the ambient transaction of a TransactionScope) and the rule that runs a piece of
// work either in that unit or in a transaction of its own.
#include <firebird/Interface.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/FbApi.h"

namespace plat::detail {

class TransactionState;

// A party's wish to learn how a unit ends (see UnitEndHook in Transaction.h). `live` goes off once
// one of the two has run or the party has unregistered.
struct UnitHookEntry {
  std::function<void()> committed;
  std::function<void()> rolledBack;
  const TransactionState* unit = nullptr;
  bool live = true;
};

// A transaction, whether an error has already undone it, and who waits for its end.
class TransactionState {
 public:
  explicit TransactionState(Firebird::ITransaction* tra) : tra_(tra) {}
  ~TransactionState() { rollback(); }
  TransactionState(const TransactionState&) = delete;
  TransactionState& operator=(const TransactionState&) = delete;

  Firebird::ITransaction* handle() const { return tra_; }
  bool isOpen() const { return tra_ != nullptr; }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

  void commit();              // throws DbError (and rolls back) when the server refuses
  void rollback() noexcept;   // idempotent
  // Marks the unit as failed and rolls it back at once.
  void fail(const std::string& why) noexcept;

  // Called once when the transaction ends: `committed` after a commit the server accepted,
  // `rolledBack` when it is rolled back (whatever the reason).
  void addHook(std::shared_ptr<UnitHookEntry> hook) { hooks_.push_back(std::move(hook)); }

 private:
  void ended(bool committed) noexcept;

  Firebird::ITransaction* tra_;
  bool failed_ = false;
  std::string failure_;
  std::vector<std::shared_ptr<UnitHookEntry>> hooks_;
};

// Something that holds a server handle of this attachment (a prepared statement, an open cursor)
// and must let go of it before the attachment detaches.
class AttachmentResource {
 public:
  virtual ~AttachmentResource() = default;
  virtual void dropHandle() noexcept = 0;
  // Cursors let go before the statements they belong to.
  virtual bool dropsFirst() const { return false; }
};

class Attachment {
 public:
  Attachment(Firebird::IProvider* provider, Firebird::IAttachment* att, ConnectionOptions options, LocationKind kind);
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  bool isOpen() const { return att_ != nullptr; }
  Firebird::IAttachment* handle() const;  // throws DbError when closed
  void close() noexcept;
  const ConnectionOptions& options() const { return options_; }
  LocationKind kind() const { return kind_; }

  // A new read-write transaction: read committed, record version, wait with the lock time-out.
  Firebird::ITransaction* startTransaction();
  // A new read-write read committed transaction (record version) that waits for no lock: a row
  // another transaction has changed or locked fails at once with a lock conflict.
  Firebird::ITransaction* startNoWaitTransaction();
  // The next startTransaction() reserves these tables for protected write (ProtectedWriteUnit): it
  // starts once no other transaction holds a write on them, waiting up to the lock time-out, and
  // until it ends the writes of other transactions to them wait. Taken by that one start, whether
  // it succeeds or not.
  void reserveForNextTransaction(std::vector<std::string> tables) { reserveNext_ = std::move(tables); }
  // A new read-only snapshot transaction: every statement in it sees the database as it was when it
  // started.
  Firebird::ITransaction* startSnapshotTransaction();
  // A new read-only read committed transaction (record version, no wait): it sees what is committed
  // as it reads, locks nothing, and the engine starts it as already committed, so however long it
  // stays open it holds back neither garbage collection nor the oldest snapshot.
  Firebird::ITransaction* startReadOnlyTransaction();
  // The transaction to prepare statements in: the ambient one, or a read-only one kept open.
  Firebird::ITransaction* prepareTransaction();

  // The unit of work open on this attachment (null when none).
  const std::shared_ptr<TransactionState>& ambient() const { return ambient_; }
  void setAmbient(std::shared_ptr<TransactionState> s) { ambient_ = std::move(s); }

  // Runs work in the ambient unit (an error fails the unit) or in a transaction of its own that
  // commits when work returns and rolls back when it throws.
  void run(const std::function<void(Firebird::ITransaction*)>& work);
  // How a cursor's own transaction reads (outside a unit).
  enum class CursorRead { ReadWrite, ReadOnly, Snapshot };
  // The transaction a cursor runs in: the ambient unit, or a new one owned by the cursor:
  // read-write read committed, read-only read committed (see startReadOnlyTransaction) or a
  // read-only snapshot (see startSnapshotTransaction).
  std::shared_ptr<TransactionState> unitForCursor(bool& owned, CursorRead read = CursorRead::ReadWrite);
  // Throws when the ambient unit has been undone by an error.
  void checkAmbient() const;

  void add(AttachmentResource* r) { resources_.insert(r); }
  void remove(AttachmentResource* r) { resources_.erase(r); }

 private:
  Firebird::IProvider* provider_;
  Firebird::IAttachment* att_;
  ConnectionOptions options_;
  LocationKind kind_;
  std::shared_ptr<TransactionState> ambient_;
  Firebird::ITransaction* prepareTra_ = nullptr;
  std::set<AttachmentResource*> resources_;
  std::vector<unsigned char> tpb_;
  std::vector<std::string> reserveNext_;
};

}  // namespace plat::detail
