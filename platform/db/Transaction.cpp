/*
 * Ties one database transaction to a connection by storing it as the attachment's ambient unit,
 * which later scopes find and join. The outermost scope starts, commits and detaches the unit; a
 * joined scope does not commit it but can fail it for everyone. A hook and the unit share one
 * entry, so either side may go first.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Attachment.h"

namespace plat {

TransactionScope::TransactionScope(Connection& conn, Isolation isolation) : att_(conn.attachment()) {
  if (!att_ || !att_->isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  if (att_->ambient()) {
    // The open unit decides how reads behave; the isolation argument is not used when joining.
    att_->checkAmbient();
    state_ = att_->ambient();
    joined_ = true;
  } else {
    state_ = std::make_shared<detail::TransactionState>(
        isolation == Isolation::ReadOnlySnapshot ? att_->startSnapshotTransaction() : att_->startTransaction());
    att_->setAmbient(state_);
  }
}

TransactionScope::~TransactionScope() {
  if (done_) return;
  if (joined_) {
    state_->fail("Uma parte da transação não foi concluída");
  } else {
    state_->rollback();
    if (att_->ambient() == state_) att_->setAmbient(nullptr);
  }
}

void TransactionScope::commit() {
  if (done_) throw DbError("A transação já foi encerrada");
  // Set before the steps that can throw, so the destructor does not end the unit a second time.
  done_ = true;
  if (joined_) {
    att_->checkAmbient();
    return;
  }
  // Detached even when the unit has failed, so that the next scope starts a new one instead of
  // joining this.
  if (att_->ambient() == state_) att_->setAmbient(nullptr);
  if (state_->failed() || !state_->isOpen())
    throw DbError("A transação foi desfeita por um erro anterior: " + state_->failure());
  state_->commit();
}

void TransactionScope::rollback() {
  if (done_) return;
  done_ = true;
  state_->fail("A transação foi desfeita");
  if (!joined_ && att_->ambient() == state_) att_->setAmbient(nullptr);
}

bool TransactionScope::isActive() const { return !done_ && state_->isOpen() && !state_->failed(); }

UnitEndHook TransactionScope::onUnitEnd(std::function<void()> committed, std::function<void()> rolledBack) {
  if (state_->failed() || !state_->isOpen())
    throw DbError("A transação foi desfeita por um erro anterior: " + state_->failure());
  auto entry = std::make_shared<detail::UnitHookEntry>();
  entry->committed = std::move(committed);
  entry->rolledBack = std::move(rolledBack);
  entry->unit = state_.get();
  state_->addHook(entry);
  UnitEndHook hook;
  hook.entry_ = std::move(entry);
  return hook;
}

UnitEndHook& UnitEndHook::operator=(UnitEndHook&& other) noexcept {
  if (this != &other) {
    // The old registration is switched off first; just replacing the pointer would leave its
    // callbacks live in the unit.
    reset();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

UnitEndHook::~UnitEndHook() { reset(); }

void UnitEndHook::reset() noexcept {
  if (!entry_) return;
  // The unit keeps the entry until it ends; it only finds it switched off.
  entry_->live = false;
  entry_->committed = nullptr;
  entry_->rolledBack = nullptr;
  entry_.reset();
}

bool UnitEndHook::active() const { return entry_ && entry_->live; }

bool UnitEndHook::watchesUnitOf(const Connection& conn) const {
  const std::shared_ptr<detail::Attachment>& att = conn.attachment();
  // Only the address is compared; the entry's unit is not dereferenced.
  return active() && att && att->ambient() && att->ambient().get() == entry_->unit;
}

}  // namespace plat
