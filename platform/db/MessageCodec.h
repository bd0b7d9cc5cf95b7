#pragma once
// Internal to the database layer: the buffers of a statement's input and output messages and the
// conversion between them and Value.
#include <firebird/Interface.h>

#include <cstdint>
#include <vector>

#include "platform/db/Record.h"
#include "platform/db/Value.h"

namespace plat::detail {

// The columns of a message as the dataset layer sees them.
ColumnsPtr describeColumns(Firebird::IMessageMetadata* meta);

class OutputMessage {
 public:
  OutputMessage() = default;
  ~OutputMessage();
  OutputMessage(const OutputMessage&) = delete;
  OutputMessage& operator=(const OutputMessage&) = delete;

  void init(Firebird::IMessageMetadata* meta);  // takes a reference of meta
  Firebird::IMessageMetadata* metadata() const { return meta_; }
  unsigned char* data() { return reinterpret_cast<unsigned char*>(buf_.data()); }
  const ColumnsPtr& columns() const { return cols_; }
  std::size_t count() const { return fields_.size(); }
  // The values of the message just fetched (blobs are read in the transaction).
  std::vector<Value> decode(Firebird::IAttachment* att, Firebird::ITransaction* tra);

 private:
  struct Field {
    unsigned type, offset, nullOffset, length, charSet, charLength;
    int subType, scale;
  };
  Firebird::IMessageMetadata* meta_ = nullptr;
  std::vector<std::int64_t> buf_;
  std::vector<Field> fields_;
  ColumnsPtr cols_;
};

class InputMessage {
 public:
  InputMessage() = default;
  ~InputMessage();
  InputMessage(const InputMessage&) = delete;
  InputMessage& operator=(const InputMessage&) = delete;

  void init(Firebird::IMessageMetadata* declared);  // takes a reference of declared
  std::size_t count() const { return declared_.size(); }
  // Lays out the message for these values (one per placeholder) and fills it; text and binary
  // values for BLOB parameters are written as blobs in the transaction.
  void encode(const std::vector<const Value*>& values, Firebird::IAttachment* att, Firebird::ITransaction* tra);
  Firebird::IMessageMetadata* metadata() const { return current_ ? current_ : declaredMeta_; }
  unsigned char* data() { return reinterpret_cast<unsigned char*>(buf_.data()); }

 private:
  struct Slot {
    unsigned type = 0, length = 0, charSet = 0;
    int subType = 0, scale = 0;
    bool operator==(const Slot&) const = default;
  };
  Firebird::IMessageMetadata* declaredMeta_ = nullptr;
  Firebird::IMessageMetadata* current_ = nullptr;  // laid out for currentSlots_
  std::vector<Slot> declared_;
  std::vector<Slot> currentSlots_;
  std::vector<std::int64_t> buf_;
};

}  // namespace plat::detail
