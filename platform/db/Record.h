#pragma once
// One row of a result: its values and the (shared) description of its columns.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/db/Column.h"
#include "platform/db/Value.h"

namespace plat {

using Columns = std::vector<Column>;
using ColumnsPtr = std::shared_ptr<const Columns>;

class Record {
 public:
  Record() = default;
  Record(ColumnsPtr columns, std::vector<Value> values) : cols_(std::move(columns)), vals_(std::move(values)) {}

  std::size_t size() const { return vals_.size(); }
  bool empty() const { return vals_.empty(); }
  const Value& operator[](std::size_t i) const { return vals_.at(i); }
  // By column label (alias or name), letter case ignored; throws DbError naming the column.
  const Value& operator[](std::string_view label) const;
  // Index of the column with this label, letter case ignored; -1 when none.
  int indexOf(std::string_view label) const;

  const Columns& columns() const;
  const ColumnsPtr& columnsPtr() const { return cols_; }
  const std::vector<Value>& values() const { return vals_; }
  std::vector<Value>& values() { return vals_; }
  // Gives the values away (the dataset moves them into its own row).
  std::vector<Value> takeValues() { return std::move(vals_); }

 private:
  ColumnsPtr cols_;
  std::vector<Value> vals_;
};

// A named parameter value: {"PCDCLIENTE", 12}.
struct Param {
  std::string name;
  Value value;
};
using Params = std::vector<Param>;

}  // namespace plat
