#pragma once
// The printers this workstation can print on, as the printing system (CUPS, through Qt) lists them,
// and the choice of a printer by its name or a part of it.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace plat {

struct PrinterCatalog {
  QStringList names;    // in the printing system's order
  QString defaultName;  // empty when there is no default printer
};

class PrinterLookup {
 public:
  using Source = std::function<PrinterCatalog()>;

  // The printing system's list (QPrinterInfo), or the list given by setSource.
  static PrinterCatalog catalog();
  static QStringList availablePrinters() { return catalog().names; }
  static QString defaultPrinter();
  static bool hasPrinters() { return !catalog().names.isEmpty(); }

  // Replaces the printing system's list (a test, a program that keeps its own list); an empty
  // function goes back to the printing system.
  static void setSource(Source source);

  // Choice of a printer from a name kept in the settings ("EPSON", "LPT1", "\\SERVIDOR\EPSON"):
  // 1. a printer whose name equals it, letters case ignored;
  // 2. else the first printer whose name contains it, compared in capitals;
  // 3. else, for a network name "\\server\share", the same two steps with the share name.
  // An empty name matches nothing.
  static std::optional<QString> match(const QStringList& names, const QString& wanted);
  static std::optional<QString> find(const QString& wanted) { return match(availablePrinters(), wanted); }

  // The printer a printout goes to: the one found for `wanted`, otherwise the default printer,
  // otherwise the first printer listed. Throws NoPrinterError when the workstation has none.
  static QString resolve(const QString& wanted);
};

}  // namespace plat
