// Choice of a printer by the name kept in the settings.
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/print/PrintError.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/PrinterSetupDialog.h"

using plat::PrinterLookup;

namespace {

// The order matters. Two names contain "lx300" and a partial match must give the earlier one, and
// the first name of the list is also the last resort when no default printer is set.
const QStringList kPrinters{QStringLiteral("HP_LaserJet_Escritorio"), QStringLiteral("EPSON_LX300_Balcao"),
                            QStringLiteral("epson_lx300"), QStringLiteral("Bematech_MP4200")};

struct LookupCase {
  const char* wanted;
  const char* found;  // "" for none
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.wanted << '"'; }

class PrinterMatch : public ::testing::TestWithParam<LookupCase> {};

// match() gives an optional, and value_or turns "no match" into an empty string, which is what a
// row with "" expects.
TEST_P(PrinterMatch, ByNameOrPartOfIt) {
  const auto found = PrinterLookup::match(kPrinters, QString::fromUtf8(GetParam().wanted));
  EXPECT_EQ(found.value_or(QString()), QString::fromUtf8(GetParam().found));
}

// The empty name must find nothing, although every printer name contains the empty string.
INSTANTIATE_TEST_SUITE_P(
    Names, PrinterMatch,
    ::testing::Values(LookupCase{"epson_lx300", "epson_lx300"},            // the same name wins over a part
                      LookupCase{"EPSON_LX300", "epson_lx300"},            // letters case ignored
                      LookupCase{"lx300", "EPSON_LX300_Balcao"},           // the first that contains it
                      LookupCase{"  bematech ", "Bematech_MP4200"},
                      LookupCase{"\\\\SERVIDOR\\hp_laserjet", "HP_LaserJet_Escritorio"},  // the share name
                      LookupCase{"LPT1", ""},
                      LookupCase{"", ""}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return "case" + std::to_string(info.index); });

// The source is static and outlives a single test, so TearDown replaces it; otherwise the made-up
// printers would reach the tests that run later.
class WithCatalog : public ::testing::Test {
 protected:
  // The lambda captures by value because it is called after use() has returned and its parameters
  // are gone.
  void use(QStringList names, QString defaultName) {
    PrinterLookup::setSource([names, defaultName] { return plat::PrinterCatalog{names, defaultName}; });
  }
  void TearDown() override { PrinterLookup::setSource({}); }
};

// The order of choice is a match by name, then the default printer, then the first of the list.
// "laser" is part of a name, so it wins over the default.
TEST_F(WithCatalog, UnknownNameGoesToTheDefaultPrinter) {
  use(kPrinters, QStringLiteral("Bematech_MP4200"));
  EXPECT_EQ(PrinterLookup::resolve(QStringLiteral("LPT1")), QStringLiteral("Bematech_MP4200"));
  EXPECT_EQ(PrinterLookup::resolve(QString()), QStringLiteral("Bematech_MP4200"));
  EXPECT_EQ(PrinterLookup::resolve(QStringLiteral("laser")), QStringLiteral("HP_LaserJet_Escritorio"));
  use(kPrinters, QString());
  EXPECT_EQ(PrinterLookup::resolve(QStringLiteral("LPT1")), QStringLiteral("HP_LaserJet_Escritorio"));
}

TEST_F(WithCatalog, NoPrinterSaysSo) {
  use({}, QString());
  EXPECT_FALSE(PrinterLookup::hasPrinters());
  try {
    PrinterLookup::resolve(QStringLiteral("EPSON"));
    FAIL() << "no error";
  } catch (const plat::NoPrinterError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Nenhuma impressora configurada."));
  }
}

// "LX300" equals no name but is part of the second, so that one is preselected instead of the
// default. "LPT1" matches nothing and falls back to the default.
TEST_F(WithCatalog, SetupDialogPreselectsTheSettingsPrinter) {
  use(kPrinters, QStringLiteral("HP_LaserJet_Escritorio"));
  plat::PrinterSetupDialog dialog(QStringLiteral("LX300"));
  EXPECT_EQ(dialog.printerBox()->count(), 4);
  EXPECT_EQ(dialog.printerName(), QStringLiteral("EPSON_LX300_Balcao"));
  EXPECT_TRUE(dialog.okButton()->isEnabled());
  dialog.copiesBox()->setValue(3);
  EXPECT_EQ(dialog.copies(), 3);
  plat::PrinterSetupDialog byDefault(QStringLiteral("LPT1"));
  EXPECT_EQ(byDefault.printerName(), QStringLiteral("HP_LaserJet_Escritorio"));
}

// The catalog must be set before the dialog is built, since the dialog is checked right after
// construction.
TEST_F(WithCatalog, SetupDialogWithoutPrintersOnlyCancels) {
  use({}, QString());
  plat::PrinterSetupDialog dialog;
  EXPECT_FALSE(dialog.okButton()->isEnabled());
  EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("Nenhuma impressora configurada."));
  dialog.show();
  dialog.cancelButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
