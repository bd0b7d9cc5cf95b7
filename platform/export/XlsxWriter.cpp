/*
 * Builds a one-sheet workbook through libxlsxwriter, choosing a cell type and number format for
 * each kind of value. Both write overloads end in writeCell, which works on its own copy of the
 * format and gets the library's format object from a cache in Impl. Column formats must be set
 * before the cells that should use them, because they are looked up at each write. The library
 * produces the file when the workbook is closed, and after close() the sheet can no longer be
 * changed.
 */
#include "platform/export/XlsxWriter.h"

#include <xlsxwriter.h>

#include <cmath>

namespace plat {

namespace {

constexpr qint64 kLargestExactInteger = 999'999'999'999'999LL;  // 15 digits, what a spreadsheet keeps
// Both limits are zero-based: the last row is shown as 1048576 and the last column, 16383, as XFD.
constexpr int kMaxRow = 1'048'575;
constexpr int kMaxCol = 16'383;

// Cache key made of the fields that format() applies. The number format goes in last, so a percent
// sign followed by a digit inside it is not taken for a placeholder by a later arg().
QString formatKey(const XlsxFormat& f) {
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(f.bold)
      .arg(f.fontSize)
      .arg(f.fontColor.isValid() ? f.fontColor.name() : QString())
      .arg(int(f.align))
      .arg(f.numberFormat);
}

// Tells date formats from numeric ones by their letters, counting "a" as a year letter. Quoted
// text is skipped, so 0 "dias" stays numeric despite its d, a and s.
bool isDateLike(const QString& format) {
  bool quoted = false;
  for (QChar c : format) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted) continue;
    const QChar l = c.toLower();
    if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('a') ||
        l == QLatin1Char('h') || l == QLatin1Char('s'))
      return true;
  }
  return false;
}

}  // namespace

struct XlsxWriter::Impl {
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  // The workbook owns these objects and frees them when it closes; the pointers must not be used
  // after that.
  QHash<QString, lxw_format*> formats;
  QHash<int, XlsxFormat> columnFormats;

  // Returns one shared library format for equal XlsxFormats, so a long column of like cells adds a
  // single entry to the workbook. Null stands for the default look.
  lxw_format* format(const XlsxFormat& f) {
    if (f.isDefault()) return nullptr;
    const QString key = formatKey(f);
    if (auto it = formats.find(key); it != formats.end()) return *it;
    lxw_format* fmt = workbook_add_format(workbook);
    if (!fmt) throw XlsxError(QStringLiteral("Memória insuficiente para a planilha."));
    if (f.bold) format_set_bold(fmt);
    if (f.fontSize > 0) format_set_font_size(fmt, f.fontSize);
    // Drops the alpha byte that QColor::rgb() sets, leaving the 0xRRGGBB the library takes.
    if (f.fontColor.isValid()) format_set_font_color(fmt, lxw_color_t(f.fontColor.rgb() & 0xFFFFFF));
    switch (f.align) {
      case XlsxFormat::Align::Left: format_set_align(fmt, LXW_ALIGN_LEFT); break;
      case XlsxFormat::Align::Center: format_set_align(fmt, LXW_ALIGN_CENTER); break;
      case XlsxFormat::Align::Right: format_set_align(fmt, LXW_ALIGN_RIGHT); break;
      case XlsxFormat::Align::General: break;
    }
    if (!f.numberFormat.isEmpty()) format_set_num_format(fmt, f.numberFormat.toUtf8().constData());
    formats.insert(key, fmt);
    return fmt;
  }
};

XlsxWriter::XlsxWriter(const QString& path, const QString& sheetName) : path_(path), d_(std::make_unique<Impl>()) {
  d_->workbook = workbook_new(path.toUtf8().constData());
  if (!d_->workbook) throw XlsxError(QStringLiteral("Não foi possível criar a planilha %1.").arg(path));
  d_->sheet = workbook_add_worksheet(d_->workbook, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
  if (!d_->sheet) {
    // The destructor does not run when a constructor throws, so the workbook has to be released
    // here.
    workbook_close(d_->workbook);
    d_->workbook = nullptr;
    throw XlsxError(QStringLiteral("Nome de planilha inválido: \"%1\".").arg(sheetName));
  }
}

// Finishes a workbook left open. The result of closing is dropped here, so a caller that must know
// whether the file was stored calls close().
XlsxWriter::~XlsxWriter() {
  if (d_ && d_->workbook) workbook_close(d_->workbook);
}

static void check(lxw_error err, const QString& where) {
  if (err != LXW_NO_ERROR)
    throw XlsxError(QStringLiteral("Erro ao escrever a planilha em %1: %2").arg(where, QString::fromUtf8(lxw_strerror(err))));
}

static void checkOpen(const void* workbook) {
  if (!workbook) throw XlsxError(QStringLiteral("A planilha já foi fechada."));
}

// The range is checked before the cast because lxw_col_t is 16 bits wide: 70000 would wrap to
// column 4464.
void XlsxWriter::setColumn(int col, double widthChars, const XlsxFormat& format) {
  checkOpen(d_->workbook);
  if (col < 0 || col > kMaxCol) throw XlsxError(QStringLiteral("Coluna fora da planilha: %1.").arg(col + 1));
  check(worksheet_set_column(d_->sheet, lxw_col_t(col), lxw_col_t(col), widthChars, d_->format(format)),
        QStringLiteral("coluna %1").arg(columnName(col)));
  // Kept so that write() can start from it: a date in a bold column then gets a cell format that
  // is both bold and a date. Stored after the library accepted the column.
  d_->columnFormats.insert(col, format);
}

void XlsxWriter::setRow(int row, const XlsxFormat& format, double heightPoints) {
  checkOpen(d_->workbook);
  if (row < 0 || row > kMaxRow) throw XlsxError(QStringLiteral("Linha fora da planilha: %1.").arg(row + 1));
  check(worksheet_set_row(d_->sheet, lxw_row_t(row), heightPoints > 0 ? heightPoints : LXW_DEF_ROW_HEIGHT,
                          d_->format(format)),
        QStringLiteral("linha %1").arg(row + 1));
}

// Uses the column's format if setColumn gave one. The overload below takes its format whole and
// does not merge it with the column's.
void XlsxWriter::write(int row, int col, const XlsxValue& value) {
  const auto it = d_->columnFormats.constFind(col);
  writeCell(row, col, value, it == d_->columnFormats.constEnd() ? nullptr : &*it);
}

void XlsxWriter::write(int row, int col, const XlsxValue& value, const XlsxFormat& format) {
  writeCell(row, col, value, &format);
}

void XlsxWriter::writeCell(int row, int col, const XlsxValue& value, const XlsxFormat* given) {
  checkOpen(d_->workbook);
  if (row < 0 || row > kMaxRow || col < 0 || col > kMaxCol)
    throw XlsxError(QStringLiteral("Célula fora da planilha: linha %1, coluna %2.").arg(row + 1).arg(col + 1));
  const QString cell = columnName(col) + QString::number(row + 1);
  XlsxFormat fmt = given ? *given : XlsxFormat{};
  lxw_worksheet* ws = d_->sheet;
  const auto r = lxw_row_t(row);
  const auto c = lxw_col_t(col);

  auto writeText = [&](const QString& s) {
    check(worksheet_write_string(ws, r, c, s.toUtf8().constData(), d_->format(fmt)), cell);
  };
  auto writeDate = [&](const QDate& date, const QTime& time, const char* defaultFormat) {
    if (!date.isValid()) {
      // An invalid date leaves the cell empty, but a blank is still written when there is a look
      // to keep, such as a colour or alignment.
      if (!fmt.isDefault()) check(worksheet_write_blank(ws, r, c, d_->format(fmt)), cell);
      return;
    }
    if (fmt.numberFormat.isEmpty()) fmt.numberFormat = QString::fromLatin1(defaultFormat);
    if (date.year() < 1900 || date.year() > 9999) {  // outside the spreadsheet's calendar: as text
      // A date kept as text needs no date format; 30 December 1899 is stored as the text
      // 30/12/1899.
      fmt.numberFormat.clear();
      writeText(time.isValid() ? QDateTime(date, time).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                               : date.toString(QStringLiteral("dd/MM/yyyy")));
      return;
    }
    lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0.0};
    if (time.isValid()) {
      dt.hour = time.hour();
      dt.min = time.minute();
      // Milliseconds travel as a fraction: 5 s and 250 ms become 5.25.
      dt.sec = time.second() + time.msec() / 1000.0;
    }
    check(worksheet_write_datetime(ws, r, c, &dt, d_->format(fmt)), cell);
  };

  if (std::holds_alternative<std::monostate>(value)) {
    if (!fmt.isDefault()) check(worksheet_write_blank(ws, r, c, d_->format(fmt)), cell);
  } else if (const auto* s = std::get_if<QString>(&value)) {
    writeText(*s);
  } else if (const auto* dec = std::get_if<Decimal>(&value)) {
    check(worksheet_write_number(ws, r, c, dec->toDouble(), d_->format(fmt)), cell);
  } else if (const auto* dbl = std::get_if<double>(&value)) {
    // NaN and infinity have no numeric form in a cell, so empty text is written instead.
    if (!std::isfinite(*dbl)) {
      writeText(QString());
    } else {
      check(worksheet_write_number(ws, r, c, *dbl, d_->format(fmt)), cell);
    }
  } else if (const auto* i = std::get_if<qint64>(&value)) {
    // Longer integers would lose their last digits as numbers, so they go in as text with the text
    // format "@", replacing the number format given. 999999999999999 is still a number,
    // 1000000000000000 is text.
    if (*i > kLargestExactInteger || *i < -kLargestExactInteger) {
      fmt.numberFormat = QStringLiteral("@");
      writeText(QString::number(*i));
    } else {
      check(worksheet_write_number(ws, r, c, double(*i), d_->format(fmt)), cell);
    }
  } else if (const auto* b = std::get_if<bool>(&value)) {
    check(worksheet_write_boolean(ws, r, c, *b ? 1 : 0, d_->format(fmt)), cell);
  } else if (const auto* date = std::get_if<QDate>(&value)) {
    writeDate(*date, QTime(), "dd/mm/yyyy");
  } else if (const auto* dt = std::get_if<QDateTime>(&value)) {
    writeDate(dt->date(), dt->isValid() ? dt->time() : QTime(), "dd/mm/yyyy hh:mm:ss");
  }
}

void XlsxWriter::close() {
  checkOpen(d_->workbook);
  lxw_workbook* wb = d_->workbook;
  // Cleared before the call because workbook_close frees the workbook even when it fails; the
  // destructor would otherwise close it twice. A second close() throws.
  d_->workbook = nullptr;
  d_->sheet = nullptr;
  const lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR)
    throw XlsxError(QStringLiteral("Não foi possível gravar a planilha %1: %2").arg(path_, QString::fromUtf8(lxw_strerror(err))));
}

// Letters count from 1 with no zero digit, hence the n - 1 in both steps. Column 25 gives Z;
// column 26 starts at n = 27, yields A, then n = 1 yields another A: AA.
QString XlsxWriter::columnName(int col) {
  QString name;
  for (int n = col + 1; n > 0; n = (n - 1) / 26) name.prepend(QChar(char16_t('A' + (n - 1) % 26)));
  return name;
}

QString XlsxWriter::localNumberFormat(const QString& brazilian) {
  const bool date = isDateLike(brazilian);
  QString out;
  const int n = int(brazilian.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = brazilian[i];
    if (c == QLatin1Char('"')) {
      const int end = int(brazilian.indexOf(QLatin1Char('"'), i + 1));
      // Without a closing quote the rest of the string counts as quoted.
      const int stop = end < 0 ? n - 1 : end;
      out += brazilian.mid(i, stop - i + 1);
      i = stop;
    } else if (c == QLatin1Char('\\') && i + 1 < n) {
      out += brazilian.mid(i, 2);
      ++i;
    } else if (c == QLatin1Char('[')) {
      const int end = int(brazilian.indexOf(QLatin1Char(']'), i + 1));
      const int stop = end < 0 ? n - 1 : end;
      out += brazilian.mid(i, stop - i + 1);
      i = stop;
    } else if (!date && c == QLatin1Char('.')) {
      out += QLatin1Char(',');
    } else if (!date && c == QLatin1Char(',')) {
      out += QLatin1Char('.');
    } else if (c.isLetter()) {
      const QChar l = c.toLower();
      // Tested before the single letters, or the A of AM/PM would turn into a year.
      if (date && brazilian.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
        out += brazilian.mid(i, 5);
        i += 4;
      } else if (date && l == QLatin1Char('a')) {
        out += QLatin1Char('y');
      } else if (date && QStringLiteral("dmyhs").contains(l)) {
        out += c;
      } else if (!date && l == QLatin1Char('e') && i + 1 < n &&
                 (brazilian[i + 1] == QLatin1Char('+') || brazilian[i + 1] == QLatin1Char('-'))) {
        // The E of an exponent such as 0,00E+00 is part of the format and must stay unquoted.
        out += c;
      } else {
        // Other letters are literal text and are quoted as a whole run: R$ 0,00 becomes "R"$ 0.00.
        // Stepping back to j - 1 lets the loop's increment land on the first character after the
        // run.
        int j = i;
        while (j < n && brazilian[j].isLetter()) ++j;
        out += QLatin1Char('"') + brazilian.mid(i, j - i) + QLatin1Char('"');
        i = j - 1;
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace plat
