#include "platform/db/Transaction.h"

#include "platform/db/Attachment.h"

namespace plat {

TransactionScope::TransactionScope(Connection& conn) : att_(conn.attachment()) {
  if (!att_ || !att_->isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  if (att_->ambient()) {
    att_->checkAmbient();
    state_ = att_->ambient();
    joined_ = true;
  } else {
    state_ = std::make_shared<detail::TransactionState>(att_->startTransaction());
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
  done_ = true;
  if (joined_) {
    att_->checkAmbient();
    return;
  }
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

}  // namespace plat
