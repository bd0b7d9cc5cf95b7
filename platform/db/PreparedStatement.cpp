/*
 * Prepares a statement on the server, binds its values by name and runs it, either in one call or
 * through a cursor. Values are kept once per distinct name and spread over the placeholders just
 * before each run. A statement without a cursor executes inside the attachment's run(), while one
 * with a cursor gets a transaction unit from the attachment, which the cursor ends itself only
 * when it owns it. Rows are fetched into the statement's single output buffer and decoded at once,
 * so a statement allows one open Cursor at a time.
 */
#include "platform/db/PreparedStatement.h"

#include <ibase.h>
#include <strings.h>

namespace plat::detail {

using namespace Firebird;

namespace {

// Codes without a case here become Other, for which execute() reports -1 affected rows unless
// there is a cursor, where it is -1 anyway.
StatementType statementType(unsigned t) {
  switch (t) {
    case isc_info_sql_stmt_select: return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd: return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert: return StatementType::Insert;
    case isc_info_sql_stmt_update: return StatementType::Update;
    case isc_info_sql_stmt_delete: return StatementType::Delete;
    case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
    case isc_info_sql_stmt_ddl: return StatementType::Ddl;
    default: return StatementType::Other;
  }
}

}  // namespace

PreparedStatement::PreparedStatement(std::shared_ptr<Attachment> att, std::string_view sql, bool raw)
    : att_(std::move(att)), sql_(sql) {
  // Raw text leaves the name lists empty, so prepareIn() accepts it only if the server finds no
  // '?' parameter in it.
  if (raw) parsed_.sql = sql_;
  else parsed_ = parseNamedParameters(sql_);
  for (const std::string& p : parsed_.placeholders) placeholderName_.push_back(std::size_t(nameIndex(p)));
  values_.resize(parsed_.names.size());
  prepareIn(nullptr);
  // Registration comes last: if preparing throws, the destructor never runs, and an earlier add()
  // would leave the attachment a pointer to a dead object.
  att_->add(this);
}

PreparedStatement::PreparedStatement(std::shared_ptr<Attachment> att, std::string_view sql, ITransaction* tra)
    : att_(std::move(att)), sql_(sql), registered_(false) {
  parsed_ = parseNamedParameters(sql_);
  for (const std::string& p : parsed_.placeholders) placeholderName_.push_back(std::size_t(nameIndex(p)));
  values_.resize(parsed_.names.size());
  prepareIn(tra);
}

// Uses the given transaction, or the attachment's own one for preparing when null. After a failure
// stmt_ is null again, with the handle released here because a constructor that throws gets no
// destructor call.
void PreparedStatement::prepareIn(ITransaction* given) {
  guarded([&] {
    FbStatus st;
    ITransaction* tra = given ? given : att_->prepareTransaction();
    stmt_ = att_->handle()->prepare(&st, tra, 0, parsed_.sql.c_str(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    try {
      type_ = statementType(stmt_->getType(&st));
      hasCursor_ = (stmt_->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
      IMessageMetadata* im = stmt_->getInputMetadata(&st);
      in_.init(im);
      // init() took a reference of its own, so the one returned by the getter is given back here;
      // the same goes for the output metadata.
      im->release();
      IMessageMetadata* om = stmt_->getOutputMetadata(&st);
      out_.init(om);
      om->release();
      // Catches a bare '?' mixed with names: "A = ? AND B = :B" has two server parameters but one
      // known placeholder, and encode() would supply too few values.
      if (in_.count() != parsed_.placeholders.size())
        throw DbError("A instrução tem " + std::to_string(in_.count()) + " parâmetros '?' que não têm nome");
    } catch (...) {
      stmt_->release();
      stmt_ = nullptr;
      throw;
    }
  });
}

PreparedStatement::~PreparedStatement() {
  if (att_ && registered_) att_->remove(this);
  dropHandle();
}

// Can be called more than once, by the attachment and then by the destructor: the null test makes
// the second call do nothing.
void PreparedStatement::dropHandle() noexcept {
  if (!stmt_) return;
  FbStatus st;
  try {
    stmt_->free(&st);
  } catch (const FbException&) {
    // A successful free() also gives up the interface; after a failed one the reference is still
    // held and must be released.
    stmt_->release();
  }
  stmt_ = nullptr;
}

IStatement* PreparedStatement::handle() const {
  if (!stmt_) throw DbError("A instrução não está mais preparada (a conexão foi fechada)");
  return stmt_;
}

int PreparedStatement::nameIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parsed_.names.size(); ++i) {
    const std::string& n = parsed_.names[i];
    if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) return int(i);
  }
  return -1;
}

void PreparedStatement::clear() {
  for (Value& v : values_) v = Value();
}

void PreparedStatement::encode(ITransaction* tra) {
  std::vector<const Value*> vals;
  vals.reserve(placeholderName_.size());
  for (std::size_t idx : placeholderName_) vals.push_back(&values_[idx]);
  in_.encode(vals, att_->handle(), tra);
}

// A statement with a cursor yields at most its first row here, and its row count is -1. Otherwise
// the output message, if there is one, supplies the record and the count is asked only for the
// types that change data.
ExecResult PreparedStatement::execute() {
  if (cursorOpen_) throw DbError("A instrução ainda tem um cursor aberto");
  ExecResult result;
  if (hasCursor_) {
    // The cursor is destroyed on leaving this block, which closes it and commits the transaction
    // if it owns one.
    std::unique_ptr<Cursor> c = open();
    if (c->next()) result.outputs = c->record();
    result.rowsAffected = -1;
    return result;
  }
  IStatement* stmt = handle();
  att_->run([&](ITransaction* tra) {
    FbStatus st;
    encode(tra);
    const bool outputs = out_.count() > 0;
    stmt->execute(&st, tra, in_.metadata(), in_.data(), outputs ? out_.metadata() : nullptr,
                  outputs ? out_.data() : nullptr);
    // Decoding stays inside run() because blob values are read through the same transaction.
    if (outputs) result.outputs = Record(out_.columns(), out_.decode(att_->handle(), tra));
    switch (type_) {
      case StatementType::Insert:
      case StatementType::Update:
      case StatementType::Delete:
      case StatementType::ExecProcedure: result.rowsAffected = std::int64_t(stmt->getAffectedRecords(&st)); break;
      default: result.rowsAffected = -1;
    }
  });
  return result;
}

// The statement must be held by a shared_ptr, since the cursor keeps it alive through
// shared_from_this().
std::unique_ptr<Cursor> PreparedStatement::open(Attachment::CursorRead read) {
  if (!hasCursor_) throw DbError("A instrução não devolve linhas: " + sql_.substr(0, 60));
  if (cursorOpen_) throw DbError("A instrução já tem um cursor aberto");
  IStatement* stmt = handle();
  bool owned = false;
  std::shared_ptr<TransactionState> unit = att_->unitForCursor(owned, read);
  IResultSet* rs = nullptr;
  try {
    FbStatus st;
    encode(unit->handle());
    rs = stmt->openCursor(&st, unit->handle(), in_.metadata(), in_.data(), out_.metadata(), 0);
  } catch (const FbException& e) {
    DbError err = toDbError(e);
    // A transaction started just for this cursor is rolled back; a unit that was already open is
    // only marked failed, leaving its end to whoever opened it.
    if (owned) unit->rollback();
    else unit->fail(err.what());
    throw err;
  } catch (const std::exception& e) {
    if (owned) unit->rollback();
    else unit->fail(e.what());
    throw;
  }
  cursorOpen_ = true;
  // A snapshot read that joins an open unit is not shared: owned is false, so sharedUnit() returns
  // null.
  const bool shared = owned && read == Attachment::CursorRead::Snapshot;
  return std::make_unique<Cursor>(shared_from_this(), std::move(unit), owned, rs, shared);
}

Record PreparedStatement::firstRowIn(ITransaction* tra) {
  if (!hasCursor_) throw DbError("A instrução não devolve linhas: " + sql_.substr(0, 60));
  IStatement* stmt = handle();
  Record row;
  guarded([&] {
    FbStatus st;
    encode(tra);
    IResultSet* rs = stmt->openCursor(&st, tra, in_.metadata(), in_.data(), out_.metadata(), 0);
    try {
      if (rs->fetchNext(&st, out_.data()) == IStatus::RESULT_OK)
        row = Record(out_.columns(), out_.decode(att_->handle(), tra));
      rs->close(&st);
    } catch (...) {
      // Also reached when close() itself fails, so the result set is let go of on that path too.
      rs->release();
      throw;
    }
  });
  return row;
}

// ---------------------------------------------------------------------------------------------
Cursor::Cursor(std::shared_ptr<PreparedStatement> stmt, std::shared_ptr<TransactionState> unit, bool owned, IResultSet* rs,
               bool shared)
    : stmt_(std::move(stmt)), unit_(std::move(unit)), owned_(owned), shared_(shared), rs_(rs) {
  stmt_->attachment().add(this);
}

Cursor::~Cursor() {
  close();
  stmt_->attachment().remove(this);
}

// Releases the result set without closing it on the server and rolls back an owned transaction,
// where close() would commit it. unit_ can be null here once a shared cursor has been closed.
void Cursor::dropHandle() noexcept {
  if (rs_) {
    rs_->release();
    rs_ = nullptr;
  }
  if (owned_ && unit_) unit_->rollback();
  stmt_->cursorClosed();
}

const std::shared_ptr<Attachment>& Cursor::attachmentPtr() const { return stmt_->attachmentPtr(); }

void Cursor::fail(const DbError& e) noexcept {
  if (rs_) {
    rs_->release();
    rs_ = nullptr;
  }
  if (owned_) {
    if (unit_) unit_->rollback();
  } else {
    unit_->fail(e.what());
  }
  stmt_->cursorClosed();
}

bool Cursor::next() {
  // This test must come first: after close() a shared cursor has no unit_, and the next line would
  // dereference null.
  if (!rs_) return false;
  // The unit may have ended between two fetches, for example by a rollback of the surrounding
  // unit; the cursor then fails with the unit's recorded reason, if it has one.
  if (!unit_->isOpen()) {
    DbError e("A transação do cursor foi encerrada" +
              (unit_->failure().empty() ? std::string() : ": " + unit_->failure()));
    fail(e);
    throw e;
  }
  try {
    OutputMessage& out = stmt_->output();
    int r = rs_->fetchNext(st_.get(), out.data());
    if (r == IStatus::RESULT_NO_DATA) {
      // Reading to the end already closes the cursor and commits an owned, unshared transaction,
      // without waiting for the destructor.
      close();
      return false;
    }
    row_ = Record(out.columns(), out.decode(stmt_->attachment().handle(), unit_->handle()));
    return true;
  } catch (const FbException& ex) {
    DbError e = toDbError(ex);
    fail(e);
    throw e;
  } catch (const DbError& e) {
    fail(e);
    throw;
  }
}

// May be repeated, as the destructor calls it after next() has reached the end. The result set is
// closed before its transaction ends.
void Cursor::close() noexcept {
  if (rs_) {
    try {
      rs_->close(st_.get());
    } catch (const FbException&) {
      rs_->release();
    }
    rs_ = nullptr;
    stmt_->cursorClosed();
  }
  // Returning here also keeps a second call from reaching unit_->isOpen() with a null unit_.
  if (shared_) {
    // A read-only snapshot has nothing to store: it ends (rolled back) with its last holder.
    unit_.reset();
    return;
  }
  if (owned_ && unit_->isOpen()) {
    try {
      unit_->commit();
    } catch (const DbError&) {
      // a read that cannot commit has nothing to lose: it is rolled back
    }
  }
}

}  // namespace plat::detail
