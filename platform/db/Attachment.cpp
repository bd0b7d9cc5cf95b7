/*
 * Runs database work in Firebird transactions and reports how each unit of work ended. Work joins
 * the ambient unit when there is one; otherwise it gets a transaction of its own, started with a
 * parameter block that sets isolation and lock waiting. An error in the ambient unit rolls it back
 * at once, and the unit then refuses further work with the first failure's message. Hooks
 * registered on a unit run after its transaction handle is cleared. Closing follows a fixed order:
 * cursors, other resources, the ambient unit, the prepare transaction, then the attachment.
 */
#include "platform/db/Attachment.h"

#include <utility>

#include <ibase.h>

#include <QtGlobal>

namespace plat::detail {

using namespace Firebird;

void TransactionState::commit() {
  if (!tra_) throw DbError("A transação já foi encerrada");
  FbStatus st;
  try {
    tra_->commit(&st);
    tra_ = nullptr;
  } catch (const FbException& e) {
    // The error is converted before fail() because the rollback there makes further server calls.
    // tra_ is still set here, so fail() really rolls back and the hooks hear rolledBack.
    DbError err = toDbError(e);
    fail(err.what());
    throw err;
  }
  ended(true);
}

void TransactionState::rollback() noexcept {
  if (!tra_) return;
  FbStatus st;
  try {
    tra_->rollback(&st);
  } catch (const FbException&) {
    // A rollback the server refuses still has to give up the interface reference, as tra_ is
    // cleared next.
    tra_->release();
  }
  // Cleared before the hooks run, so a hook that calls rollback() returns at once and the end is
  // not announced twice.
  tra_ = nullptr;
  ended(false);
}

void TransactionState::ended(bool committed) noexcept {
  std::vector<std::shared_ptr<UnitHookEntry>> hooks;
  // Hooks are moved to a local list, so one added during a callback cannot invalidate this loop.
  hooks.swap(hooks_);
  for (const std::shared_ptr<UnitHookEntry>& h : hooks) {
    if (!h->live) continue;
    // Taken out before the call: the party may unregister (or go) while it runs.
    std::function<void()> call = std::move(committed ? h->committed : h->rolledBack);
    h->live = false;
    h->committed = nullptr;
    h->rolledBack = nullptr;
    if (!call) continue;
    // The unit's outcome stands whatever a party does with it: its error must not turn a stored
    // unit into a reported failure, nor keep the other parties from hearing of the end.
    try {
      call();
    } catch (const std::exception& e) {
      qWarning("Erro ao concluir uma parte da transação: %s", e.what());
    } catch (...) {
      qWarning("Erro ao concluir uma parte da transação");
    }
  }
}

void TransactionState::fail(const std::string& why) noexcept {
  // Only the first reason is kept; later errors are usually consequences of it. The flag is set
  // before rollback() so that hooks already see failed().
  if (!failed_) {
    failed_ = true;
    failure_ = why;
  }
  rollback();
}

namespace {

// Builds the transaction parameter block. A read-only block is always no-wait, so lockTimeout
// counts only for waiting writers: (false, 10) gives write, read committed, record version, wait,
// time-out 10, while a time-out of 0 adds no limit and waits indefinitely.
std::vector<unsigned char> buildTpb(bool readOnly, int lockTimeout, bool snapshot = false, bool noWait = false,
                                    const std::vector<std::string>& protectedWrite = {}) {
  FbStatus st;
  IXpbBuilder* b = util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
  b->insertTag(&st, readOnly ? isc_tpb_read : isc_tpb_write);
  if (snapshot) {
    b->insertTag(&st, isc_tpb_concurrency);
  } else {
    b->insertTag(&st, isc_tpb_read_committed);
    b->insertTag(&st, isc_tpb_rec_version);
  }
  if (readOnly || noWait) {
    b->insertTag(&st, isc_tpb_nowait);
  } else {
    b->insertTag(&st, isc_tpb_wait);
    if (lockTimeout > 0) b->insertInt(&st, isc_tpb_lock_timeout, lockTimeout);
  }
  for (const std::string& table : protectedWrite) {
    // The protected tag qualifies the table lock just before it, so the two must stay paired.
    b->insertString(&st, isc_tpb_lock_write, table.c_str());
    b->insertTag(&st, isc_tpb_protected);
  }
  std::vector<unsigned char> out(b->getBuffer(&st), b->getBuffer(&st) + b->getBufferLength(&st));
  b->dispose();
  return out;
}

}  // namespace

Attachment::Attachment(IProvider* provider, IAttachment* att, ConnectionOptions options, LocationKind kind)
    : provider_(provider), att_(att), options_(std::move(options)), kind_(kind) {
  tpb_ = buildTpb(false, options_.lockTimeoutSeconds);
}

Attachment::~Attachment() {
  close();
  if (provider_) provider_->release();
}

IAttachment* Attachment::handle() const {
  if (!att_) throw DbError("A conexão com o banco de dados não está aberta");
  return att_;
}

void Attachment::close() noexcept {
  if (!att_) return;
  // Let go of every statement and cursor first: their handles die with the attachment.
  std::set<AttachmentResource*> rs;
  // Swapped out so that a dropHandle() which calls remove() does not erase from the set being
  // walked.
  rs.swap(resources_);
  for (bool first : {true, false})
    for (AttachmentResource* r : rs)
      if (r->dropsFirst() == first) r->dropHandle();
  if (ambient_) {
    ambient_->fail("A conexão foi fechada");
    ambient_.reset();
  }
  FbStatus st;
  if (prepareTra_) {
    try {
      prepareTra_->commit(&st);
    } catch (const FbException&) {
      prepareTra_->release();
    }
    prepareTra_ = nullptr;
  }
  try {
    att_->detach(&st);
  } catch (const FbException&) {
    att_->release();
  }
  att_ = nullptr;
}

ITransaction* Attachment::startTransaction() {
  FbStatus st;
  if (!reserveNext_.empty()) {
    const std::vector<std::string> tables = std::exchange(reserveNext_, {});
    const std::vector<unsigned char> tpb = buildTpb(false, options_.lockTimeoutSeconds, false, false, tables);
    return guarded([&] { return handle()->startTransaction(&st, unsigned(tpb.size()), tpb.data()); });
  }
  return guarded([&] { return handle()->startTransaction(&st, unsigned(tpb_.size()), tpb_.data()); });
}

ITransaction* Attachment::startNoWaitTransaction() {
  // Shared by all attachments, since nothing in it depends on their options.
  static const std::vector<unsigned char> tpb = buildTpb(false, 0, false, true);
  FbStatus st;
  return guarded([&] { return handle()->startTransaction(&st, unsigned(tpb.size()), tpb.data()); });
}

ITransaction* Attachment::startSnapshotTransaction() {
  static const std::vector<unsigned char> tpb = buildTpb(true, 0, true);
  FbStatus st;
  return guarded([&] { return handle()->startTransaction(&st, unsigned(tpb.size()), tpb.data()); });
}

ITransaction* Attachment::startReadOnlyTransaction() {
  static const std::vector<unsigned char> ro = buildTpb(true, 0);
  FbStatus st;
  return guarded([&] { return handle()->startTransaction(&st, unsigned(ro.size()), ro.data()); });
}

ITransaction* Attachment::prepareTransaction() {
  if (ambient_) {
    checkAmbient();
    return ambient_->handle();
  }
  // Started on first use and kept until close(), so repeated prepares outside a unit share it.
  if (!prepareTra_) prepareTra_ = startReadOnlyTransaction();
  return prepareTra_;
}

void Attachment::checkAmbient() const {
  // A failed unit stays ambient until it is replaced, so later work is refused here instead of
  // silently running in a transaction of its own.
  if (ambient_ && (ambient_->failed() || !ambient_->isOpen()))
    throw DbError("A transação foi desfeita por um erro anterior: " + ambient_->failure());
}

void Attachment::run(const std::function<void(ITransaction*)>& work) {
  if (ambient_) {
    checkAmbient();
    // This copy keeps the unit alive for fail() even if work replaces the ambient one.
    std::shared_ptr<TransactionState> unit = ambient_;
    try {
      work(unit->handle());
    } catch (const FbException& e) {
      DbError err = toDbError(e);
      unit->fail(err.what());
      throw err;
    } catch (const std::exception& e) {
      unit->fail(e.what());
      throw;
    }
    return;
  }
  TransactionState own(startTransaction());
  try {
    work(own.handle());
  } catch (const FbException& e) {
    throw toDbError(e);  // `own` rolls back
  }
  // Outside the try because commit() already converts its error and rolls back.
  own.commit();
}

std::shared_ptr<TransactionState> Attachment::unitForCursor(bool& owned, CursorRead read) {
  if (ambient_) {
    checkAmbient();
    // The cursor must not end a transaction it shares, and the requested read mode is ignored in
    // favour of the unit's own.
    owned = false;
    return ambient_;
  }
  owned = true;
  switch (read) {
    case CursorRead::ReadOnly: return std::make_shared<TransactionState>(startReadOnlyTransaction());
    case CursorRead::Snapshot: return std::make_shared<TransactionState>(startSnapshotTransaction());
    default: return std::make_shared<TransactionState>(startTransaction());
  }
}

}  // namespace plat::detail
