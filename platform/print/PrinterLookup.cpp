/*
 * Lists the printers and maps a configured name to one of them. The list comes from the function
 * given to setSource, or from Qt when there is none, and is asked for anew at each catalog call.
 * match works on the list it is given, while resolve takes one catalog and falls back within it.
 */
#include "platform/print/PrinterLookup.h"

#include <QPrinterInfo>

#include "platform/print/PrintError.h"

namespace plat {

namespace {

PrinterLookup::Source& currentSource() {
  static PrinterLookup::Source source;
  return source;
}

PrinterCatalog systemCatalog() {
  PrinterCatalog c;
  c.names = QPrinterInfo::availablePrinterNames();
  c.defaultName = QPrinterInfo::defaultPrinterName();
  return c;
}

std::optional<QString> matchName(const QStringList& names, const QString& wanted) {
  // Any string contains the empty string, so without this test a blank name would pick the first
  // printer.
  if (wanted.isEmpty()) return std::nullopt;
  // The exact pass covers the whole list first, so "LX" is not taken by an earlier "LX-300".
  for (const QString& n : names)
    if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
  const QString upper = wanted.toUpper();
  for (const QString& n : names)
    if (n.toUpper().contains(upper)) return n;
  return std::nullopt;
}

}  // namespace

PrinterCatalog PrinterLookup::catalog() {
  const Source& s = currentSource();
  return s ? s() : systemCatalog();
}

QString PrinterLookup::defaultPrinter() { return catalog().defaultName; }

void PrinterLookup::setSource(Source source) { currentSource() = std::move(source); }

std::optional<QString> PrinterLookup::match(const QStringList& names, const QString& wanted) {
  const QString w = wanted.trimmed();
  if (auto found = matchName(names, w)) return found;
  if (w.startsWith(QLatin1String("\\\\"))) {
    const QString share = w.mid(w.lastIndexOf(QLatin1Char('\\')) + 1);
    if (auto found = matchName(names, share)) return found;
  }
  return std::nullopt;
}

QString PrinterLookup::resolve(const QString& wanted) {
  const PrinterCatalog c = catalog();
  if (auto found = match(c.names, wanted)) return *found;
  if (!c.defaultName.isEmpty()) return c.defaultName;
  if (!c.names.isEmpty()) return c.names.first();
  throw NoPrinterError();
}

}  // namespace plat
