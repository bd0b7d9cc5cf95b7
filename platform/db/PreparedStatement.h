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
  // readOnly: outside a unit, in a read-only read committed transaction of its own.
  std::unique_ptr<Cursor> open(bool readOnly = false);

  // For the cursor.
  Firebird::IStatement* handle() const;
  Attachment& attachment() { return *att_; }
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
};

class Cursor : public AttachmentResource {
 public:
  Cursor(std::shared_ptr<PreparedStatement> stmt, std::shared_ptr<TransactionState> unit, bool owned,
         Firebird::IResultSet* rs);
  ~Cursor() override;
  void dropHandle() noexcept override;
  bool dropsFirst() const override { return true; }

  bool next();
  void close() noexcept;  // commits the cursor's own transaction
  bool isOpen() const { return rs_ != nullptr; }
  Record& record() { return row_; }
  const ColumnsPtr& columns() const { return stmt_->columns(); }

 private:
  void fail(const DbError& e) noexcept;
  std::shared_ptr<PreparedStatement> stmt_;
  std::shared_ptr<TransactionState> unit_;
  bool owned_;
  Firebird::IResultSet* rs_;
  Record row_;
  FbStatus st_;
};

}  // namespace plat::detail
