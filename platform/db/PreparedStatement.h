#pragma once
// Internal to the database layer: a server statement handle with its parameter values and
// messages, and the open cursor of a SELECT.
#include <firebird/Interface.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Attachment.h"
#include "platform/db/MessageCodec.h"
#include "platform/db/NamedParameters.h"
#include "platform/db/Statement.h"

namespace plat::detail {

class Cursor;

class PreparedStatement : public AttachmentResource, public std::enable_shared_from_this<PreparedStatement> {
 public:
  // raw: the SQL goes as it stands (no :NAME translation).
  PreparedStatement(std::shared_ptr<Attachment> att, std::string_view sql, bool raw);
  // A statement of another thread, prepared in `tra` and not registered with the attachment (whose
  // bookkeeping belongs to the GUI thread): it must be gone before the attachment closes.
  PreparedStatement(std::shared_ptr<Attachment> att, std::string_view sql, Firebird::ITransaction* tra);
  ~PreparedStatement() override;
  void dropHandle() noexcept override;

  const std::string& sql() const { return sql_; }
  StatementType type() const { return type_; }
  bool hasCursor() const { return hasCursor_; }
  const std::vector<std::string>& names() const { return parsed_.names; }
  int nameIndex(std::string_view name) const;  // -1 when absent
  void setValue(std::size_t nameIdx, const Value& v) { values_[nameIdx] = v; }
  void clear();
  const ColumnsPtr& columns() const { return out_.columns(); }

  ExecResult execute();
  // Outside a unit, in a transaction of its own of the kind `read` says.
  std::unique_ptr<Cursor> open(Attachment::CursorRead read = Attachment::CursorRead::ReadWrite);
  // The first row (an empty record when none) read in `tra`, which the statement neither ends nor
  // marks failed whatever happens (a total read in a list's snapshot).
  Record firstRowIn(Firebird::ITransaction* tra);

  // For the cursor.
  Firebird::IStatement* handle() const;
  Attachment& attachment() { return *att_; }
  const std::shared_ptr<Attachment>& attachmentPtr() const { return att_; }
  OutputMessage& output() { return out_; }
  void cursorClosed() { cursorOpen_ = false; }

 private:
  void encode(Firebird::ITransaction* tra);
  std::shared_ptr<Attachment> att_;
  Firebird::IStatement* stmt_ = nullptr;
  std::string sql_;
  ParsedSql parsed_;
  std::vector<std::size_t> placeholderName_;  // name index of each placeholder
  std::vector<Value> values_;                 // per distinct name
  InputMessage in_;
  OutputMessage out_;
  StatementType type_ = StatementType::Other;
  bool hasCursor_ = false;
  bool cursorOpen_ = false;
  bool registered_ = true;
  void prepareIn(Firebird::ITransaction* tra);
};

class Cursor : public AttachmentResource {
 public:
  // shared: the cursor's own transaction is a snapshot others may read in too (ResultSet::moment):
  // the cursor's end lets go of it instead of committing it, and it ends with its last holder.
  Cursor(std::shared_ptr<PreparedStatement> stmt, std::shared_ptr<TransactionState> unit, bool owned,
         Firebird::IResultSet* rs, bool shared = false);
  ~Cursor() override;
  void dropHandle() noexcept override;
  bool dropsFirst() const override { return true; }

  bool next();
  void close() noexcept;  // commits the cursor's own transaction
  bool isOpen() const { return rs_ != nullptr; }
  Record& record() { return row_; }
  const ColumnsPtr& columns() const { return stmt_->columns(); }
  // The snapshot the cursor reads in (null unless shared and still open).
  std::shared_ptr<TransactionState> sharedUnit() const { return shared_ ? unit_ : nullptr; }
  const std::shared_ptr<Attachment>& attachmentPtr() const;

 private:
  void fail(const DbError& e) noexcept;
  std::shared_ptr<PreparedStatement> stmt_;
  std::shared_ptr<TransactionState> unit_;
  bool owned_;
  bool shared_;
  Firebird::IResultSet* rs_;
  Record row_;
  FbStatus st_;
};

}  // namespace plat::detail
