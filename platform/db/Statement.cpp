/*
 * Gives callers two thin handles, a statement and its result set, over the prepared statement and
 * cursor that do the work. A statement is given its values, then executed or opened; the result
 * set steps through the rows with next(). Handles that hold nothing answer queries with the shared
 * empty constants, while running an empty statement or setting a value on it throws. ReadMoment
 * holds the cursor's attachment and transaction, so that further queries can read in the same
 * transaction.
 */
#include "platform/db/Statement.h"

#include <ibase.h>

#include "platform/db/PreparedStatement.h"

namespace plat {

namespace {
// Several getters return references, so an empty handle needs objects that outlive the call to
// refer to.
const std::string kEmpty;
const std::vector<std::string> kNoNames;
const Columns kNoColumns;
const ColumnsPtr kNoColumnsPtr;
const Record kNoRecord;

[[noreturn]] void invalid() { throw DbError("Instrução não preparada"); }
}  // namespace

Statement::Statement() = default;
Statement::Statement(std::shared_ptr<detail::PreparedStatement> d) : d_(std::move(d)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

const std::string& Statement::sql() const { return d_ ? d_->sql() : kEmpty; }
StatementType Statement::type() const { return d_ ? d_->type() : StatementType::Other; }
const std::vector<std::string>& Statement::parameterNames() const { return d_ ? d_->names() : kNoNames; }
bool Statement::hasParameter(std::string_view name) const { return d_ && d_->nameIndex(name) >= 0; }

Statement& Statement::set(std::string_view name, const Value& value) {
  if (!d_) invalid();
  int i = d_->nameIndex(name);
  if (i < 0) throw DbError("Parâmetro não existe na instrução: " + std::string(name));
  d_->setValue(std::size_t(i), value);
  return *this;
}

Statement& Statement::set(const Params& params) {
  // A name the SQL lacks throws midway; the values set before it stay set.
  for (const Param& p : params) set(p.name, p.value);
  return *this;
}

Statement& Statement::setAt(std::size_t index, const Value& value) {
  if (!d_) invalid();
  if (index >= d_->names().size()) throw DbError("Parâmetro " + std::to_string(index) + " não existe na instrução");
  d_->setValue(index, value);
  return *this;
}

void Statement::clearParameters() {
  if (d_) d_->clear();
}

// The columns pointer can itself be null, hence the second test before it is dereferenced.
const Columns& Statement::columns() const { return d_ && d_->columns() ? *d_->columns() : kNoColumns; }
const ColumnsPtr& Statement::columnsPtr() const { return d_ ? d_->columns() : kNoColumnsPtr; }

ExecResult Statement::execute() {
  if (!d_) invalid();
  return d_->execute();
}

ResultSet Statement::open() {
  if (!d_) invalid();
  return ResultSet(d_->open());
}

ResultSet Statement::openReadOnly() {
  if (!d_) invalid();
  return ResultSet(d_->open(detail::Attachment::CursorRead::ReadOnly));
}

ResultSet Statement::openSnapshot() {
  if (!d_) invalid();
  return ResultSet(d_->open(detail::Attachment::CursorRead::Snapshot));
}

std::vector<Record> Statement::fetchAll() {
  std::vector<Record> rows;
  // Each row's values are taken from the cursor before next() moves on, and its Record gets the
  // cursor's columns pointer rather than a list of its own.
  for (ResultSet rs = open(); rs.next();) rows.emplace_back(rs.columnsPtr(), rs.takeValues());
  return rows;
}

// ---------------------------------------------------------------------------------------------
ResultSet::ResultSet() = default;
ResultSet::ResultSet(std::unique_ptr<detail::Cursor> c) : c_(std::move(c)) {}
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;
// Defined here, where detail::Cursor is complete: unique_ptr needs the full type to delete it, and
// the header only declares it.
ResultSet::~ResultSet() = default;

bool ResultSet::next() { return c_ && c_->next(); }
const Record& ResultSet::record() const { return c_ ? c_->record() : kNoRecord; }
const Columns& ResultSet::columns() const { return c_ && c_->columns() ? *c_->columns() : kNoColumns; }
const ColumnsPtr& ResultSet::columnsPtr() const { return c_ ? c_->columns() : kNoColumnsPtr; }
std::vector<Value> ResultSet::takeValues() { return c_ ? c_->record().takeValues() : std::vector<Value>(); }
bool ResultSet::isOpen() const { return c_ && c_->isOpen(); }
void ResultSet::close() {
  if (c_) c_->close();
}

ReadMoment ResultSet::moment() const {
  ReadMoment m;
  // A closed cursor, or one with no shared unit, gives an empty ReadMoment, for which isValid() is
  // false.
  if (c_ && c_->isOpen() && c_->sharedUnit()) {
    m.unit_ = c_->sharedUnit();
    m.att_ = c_->attachmentPtr();
  }
  return m;
}

// ---------------------------------------------------------------------------------------------
Record ReadMoment::firstRow(const std::string& sql, const Params& params) const {
  // The transaction or attachment may have been closed while the pointers are still held, so both
  // are checked on each call.
  if (!unit_ || !unit_->isOpen() || !att_ || !att_->isOpen())
    throw DbError("O momento da leitura da lista já foi encerrado");
  auto st = std::make_shared<detail::PreparedStatement>(att_, sql, unit_->handle());
  for (const Param& p : params) {
    const int i = st->nameIndex(p.name);
    if (i < 0) throw DbError("Parâmetro não existe na instrução: " + std::string(p.name));
    st->setValue(std::size_t(i), p.value);
  }
  return st->firstRowIn(unit_->handle());
}

void ReadMoment::askToStop() const {
  if (!att_ || !att_->isOpen()) return;
  try {
    detail::FbStatus st;
    att_->handle()->cancelOperation(&st, fb_cancel_raise);
  } catch (...) {
    // Nothing running at this instant.
  }
}

void ReadMoment::clearStop() const {
  if (!att_ || !att_->isOpen()) return;
  try {
    // Disable followed by enable: ending on enable leaves the attachment open to a later
    // askToStop(), which the reverse order would switch off.
    detail::FbStatus st;
    att_->handle()->cancelOperation(&st, fb_cancel_disable);
    att_->handle()->cancelOperation(&st, fb_cancel_enable);
  } catch (...) {
  }
}

}  // namespace plat
