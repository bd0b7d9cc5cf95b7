/*
 * Runs a statement in a transaction separate from the connection's current unit of work, then
 * keeps it open or commits it at once. The new unit briefly takes the attachment's ambient place,
 * where Connection::execute picks it up. A held unit is registered with the attachment, so that
 * closing the connection ends it too.
 */
#include "platform/db/HeldLock.h"

#include <utility>

#include "platform/db/Attachment.h"

namespace plat {

namespace {

// Runs sql in `unit` as the connection's unit of work for the length of the call, the unit open
// before (if any) set back afterwards.
std::int64_t runIn(Connection& conn, const std::shared_ptr<detail::TransactionState>& unit, std::string_view sql,
                   const Params& params) {
  detail::Attachment& att = *conn.attachment();
  std::shared_ptr<detail::TransactionState> before = att.ambient();
  att.setAmbient(unit);
  try {
    const std::int64_t rows = conn.execute(sql, params).rowsAffected;
    att.setAmbient(std::move(before));
    return rows;
  } catch (...) {
    // The earlier unit goes back on failure as well; otherwise later statements would run in the
    // one rolled back here.
    att.setAmbient(std::move(before));
    unit->rollback();
    throw;
  }
}

}  // namespace

// The open transaction; the attachment lets it go before it detaches.
class HeldLock::Impl : public detail::AttachmentResource {
 public:
  Impl(std::shared_ptr<detail::Attachment> att, std::shared_ptr<detail::TransactionState> unit)
      : att_(std::move(att)), unit_(std::move(unit)) {
    att_->add(this);
  }
  ~Impl() override { release(); }
  void dropHandle() noexcept override { unit_->rollback(); }
  bool held() const { return unit_->isOpen() && att_->isOpen(); }
  // Runs twice in a normal release: once from HeldLock::release and again from the destructor, so
  // both steps must bear repeating.
  void release() noexcept {
    att_->remove(this);
    unit_->rollback();
  }
  const std::shared_ptr<detail::TransactionState>& unit() const { return unit_; }

 private:
  // Keeps the Attachment object alive for the remove() call in release().
  std::shared_ptr<detail::Attachment> att_;
  std::shared_ptr<detail::TransactionState> unit_;
};

HeldLock::HeldLock() = default;
HeldLock::~HeldLock() { release(); }
HeldLock::HeldLock(HeldLock&&) noexcept = default;
HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
  if (this != &other) {
    release();
    d_ = std::move(other.d_);
  }
  return *this;
}

std::int64_t HeldLock::hold(Connection& conn, std::string_view sql, const Params& params) {
  release();
  const std::shared_ptr<detail::Attachment>& att = conn.attachment();
  if (!att || !att->isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  auto unit = std::make_shared<detail::TransactionState>(att->startTransaction());
  const std::int64_t rows = runIn(conn, unit, sql, params);
  // Reached after the statement has succeeded; if runIn throws, d_ stays empty and held() is
  // false.
  d_ = std::make_shared<Impl>(att, std::move(unit));
  return rows;
}

bool HeldLock::held() const { return d_ && d_->held(); }

void HeldLock::release() noexcept {
  if (!d_) return;
  d_->release();
  d_.reset();
}

bool ExecuteWithoutWaiting(Connection& conn, std::string_view sql, const Params& params) {
  const std::shared_ptr<detail::Attachment>& att = conn.attachment();
  if (!att || !att->isOpen()) throw DbError("A conexão com o banco de dados não está aberta");
  auto unit = std::make_shared<detail::TransactionState>(att->startNoWaitTransaction());
  try {
    runIn(conn, unit, sql, params);
  } catch (const DbError& e) {
    // runIn has already rolled the unit back, so false leaves nothing changed.
    if (e.hasGds(gds::lock_conflict) || e.hasGds(gds::update_conflict) || e.hasGds(gds::deadlock)) return false;
    throw;
  }
  // Outside the try block, so a failing commit throws instead of being reported as a locked row.
  unit->commit();
  return true;
}

}  // namespace plat
