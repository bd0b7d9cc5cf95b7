#pragma once
// The in-memory filter of a client dataset.
//
// The language: conditions joined by "and" / "or" (any letter case; "and" binds tighter than
// "or"), "not", and parentheses. A condition compares a field with a value or another field:
// =, <>, >=, <=, >, <; "like" with "%" matching any run of characters; "is null" / "is not null".
// Values are quoted strings ('D''AVILA': a quote inside is doubled), quoted dates ('01/02/2024'),
// and numbers (15, -3, 12,50 or 12.50). A value compared with a field is read as the field's type,
// so '15' equals an integer 15 and '01/02/2024' is a date for a date field.
//   ( NOME like 'JOA%' )
//   (( DTVENCIMENTO >=  '01/02/2024' ) and ( DTVENCIMENTO <=  '05/02/2024' ))
//   MONTA = 'S' OR ( VALOR > 100 and SITUACAO <> 'C' )
//
// Text built from what the user typed puts every value through QuotedFilterValue: that is the one
// routine that quotes a value for a filter.
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DataSetError.h"
#include "platform/db/Column.h"
#include "platform/db/Value.h"

namespace plat {

class FilterError : public DataSetError {
 public:
  using DataSetError::DataSetError;
};

// 'D''AVILA' for D'AVILA: the value between single quotes, every quote inside doubled.
QString QuotedFilterValue(const QString& value);
// A date as the filter reads it: '01/02/2024'.
QString QuotedFilterValue(const QDate& date);

class FilterExpression {
 public:
  // A field the expression names: its position in the row, its type (the value is read as it)
  // and its scale; index -1 when the dataset has no field of that name.
  struct FieldRef {
    int index = -1;
    SqlType type = SqlType::Unknown;
    int scale = 0;
  };
  using FieldResolver = std::function<FieldRef(const QString& name)>;
  // The value of the field at `index` in the row being tested.
  using ValueSource = std::function<const Value&(int index)>;

  FilterExpression();  // empty: every row matches

  // Parses and binds the text to the fields; throws FilterError naming the fault and its position
  // (a field that does not exist, a value that is not of the field's type, a missing parenthesis).
  // With caseInsensitive, texts compare without regard to letter case (also in "like").
  static FilterExpression Compile(const QString& text, const FieldResolver& resolve,
                                  bool caseInsensitive = false);

  bool IsEmpty() const;
  bool Matches(const ValueSource& valueOf) const;
  // The fields the expression reads.
  const std::vector<int>& Fields() const;

  struct Impl;

 private:
  std::shared_ptr<const Impl> d_;
};

}  // namespace plat
