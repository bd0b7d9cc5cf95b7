#pragma once
// Spreadsheet files (.xlsx) cell by cell: texts, numbers as numbers, dates as dates, with fonts,
// alignment, number formats and column widths. Rows and columns count from 0 (A1 is 0, 0).
//
// A column's format (setColumn) is the format of every cell written in it without one of its own.
// Number formats are the file's own codes ("0.00", "#,##0.00", "dd/mm/yyyy", "@"); formats written
// the Brazilian way ("R$ #.##0,00", "dd/mm/aaaa") are translated by localNumberFormat.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <stdexcept>
#include <variant>

#include "platform/data/Decimal.h"

namespace plat {

class XlsxError : public std::runtime_error {
 public:
  explicit XlsxError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

struct XlsxFormat {
  enum class Align { General, Left, Center, Right };
  bool bold = false;
  double fontSize = 0;         // 0: the sheet's default (11)
  QColor fontColor;            // invalid: automatic
  Align align = Align::General;
  QString numberFormat;        // empty: General

  bool isDefault() const { return !bold && fontSize == 0 && !fontColor.isValid() && align == Align::General && numberFormat.isEmpty(); }
  bool operator==(const XlsxFormat&) const = default;
};

// A cell's value. Empty (monostate) writes a blank cell when it has a format, nothing otherwise.
// Integers beyond 15 digits are written as text, so no digit is lost.
using XlsxValue = std::variant<std::monostate, QString, Decimal, double, qint64, bool, QDate, QDateTime>;

class XlsxWriter {
 public:
  // Creates the workbook (written when closed) with one sheet. Throws XlsxError.
  explicit XlsxWriter(const QString& path, const QString& sheetName = QStringLiteral("Plan1"));
  ~XlsxWriter();  // closes the file when close() was not called (errors are lost then)
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;

  // Width in characters and format of a column.
  void setColumn(int col, double widthChars, const XlsxFormat& format = {});
  // Format (and height in points, when above 0) of a whole row.
  void setRow(int row, const XlsxFormat& format, double heightPoints = -1);

  // Writes a value; without a format the cell takes its column's.
  void write(int row, int col, const XlsxValue& value);
  void write(int row, int col, const XlsxValue& value, const XlsxFormat& format);

  // Writes the file. Throws XlsxError with the library's reason.
  void close();
  QString path() const { return path_; }

  // "A", "B" ... "Z", "AA" ... of a 0-based column.
  static QString columnName(int col);
  // The file's number format for a format written the Brazilian way: decimal comma and point between
  // thousands swapped, "a" (ano) for "y", letters that are no format codes quoted ("R$ #.##0,00"
  // gives "\"R\"$ #,##0.00", "dd/mm/aaaa" gives "dd/mm/yyyy").
  static QString localNumberFormat(const QString& brazilian);

 private:
  struct Impl;
  void writeCell(int row, int col, const XlsxValue& value, const XlsxFormat* format);
  QString path_;
  std::unique_ptr<Impl> d_;
};

}  // namespace plat
