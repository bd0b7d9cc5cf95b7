/*
 * Checks how a printer name is kept for each kind of document in IMPRESSORA.INI, how the program's
 * own printer choice stands beside the desktop default, and how the settings form edits that file
 * together with the CONFIGURACAO row. The Impressoras fixture supplies a program folder and a
 * made-up printer list; FormImpressoras adds a database, an open data set and the form on top of
 * them. The form reads both stores when it opens, BT_SALVAR writes to both and BT_CANCELAR to
 * neither. The printer source and the chosen printer belong to the whole process, so they are
 * reset after each fixture test.
 */
#include "norvane/core/UConfigImpressora.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/core/tests/PastaDeTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/PrinterLookup.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Latin1File.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

class Impressoras : public ::testing::Test {
 protected:
  // Widgets need an application object before the first one is built. FormImpressoras inherits
  // this step.
  static void SetUpTestSuite() { GaranteAplicacao(); }
  // Neither setting lives in the fixture, so a list or a choice left here would be seen by the
  // next test.
  void TearDown() override {
    plat::PrinterLookup::setSource({});
    DefineImpressoraPadrao(QString());
  }
  // The lambda keeps its own copies, because it is called long after the arguments are gone.
  // Without padrao the catalog has no default printer.
  void usaImpressoras(QStringList nomes, QString padrao = {}) {
    plat::PrinterLookup::setSource([nomes, padrao] { return plat::PrinterCatalog{nomes, padrao}; });
  }
  TPastaDoPrograma pasta_;
};

TEST_F(Impressoras, TheFileLivesInTheProgramFolder) {
  EXPECT_EQ(ArquivoImpressoras(), pasta_.arquivo("IMPRESSORA.INI"));
}

TEST_F(Impressoras, FivePrintersRoundTrip) {
  const QStringList nomes = {"LPT1", "\\\\SERVIDOR\\NOTAS", "\\\\SERVIDOR\\LASER", "BOLETOS", "Bematech MP-4200"};
  // The position is the link between the two arrays: LeImpressoras returns at index i the printer
  // of TiposDeDocumento[i], for example PEDIDO/OS at 0 and VENDARAPIDA at 4.
  for (int i = 0; i < 5; ++i) GravaImpressora(nomes[i], TiposDeDocumento[i]);
  const auto lidas = LeImpressoras();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lidas[i], nomes[i]) << TiposDeDocumento[i].toStdString();
    EXPECT_EQ(ImpressoraDoDocumento(TiposDeDocumento[i]), nomes[i]);
  }
  // The file as another program (or the installer) reads it.
  const plat::IniFile ini(ArquivoImpressoras());
  // The kind of document is the section, slash included, and IMPRESSORA is the key.
  EXPECT_EQ(ini.readString("PEDIDO/OS", "IMPRESSORA"), "LPT1");
  EXPECT_EQ(ini.readString("VENDARAPIDA", "IMPRESSORA"), "Bematech MP-4200");
  // Writing one kind again replaces only that one.
  GravaImpressora("LPT1", "NFSAIDA");
  EXPECT_EQ(LeImpressoras()[1], "LPT1");
  EXPECT_EQ(LeImpressoras()[2], "\\\\SERVIDOR\\LASER");
}

// An unknown kind is dropped without an error, and not even an empty file is created.
TEST_F(Impressoras, OnlyTheFiveKindsAreKept) {
  GravaImpressora("LPT1", "RECIBO");
  GravaImpressora("LPT1", "pedido/os");  // the kinds are compared exactly
  EXPECT_FALSE(QFile::exists(ArquivoImpressoras()));
  // A RECIBO section written by hand is not read: the receipt prints on the default printer.
  plat::WriteLatin1File(ArquivoImpressoras(), "[RECIBO]\r\nIMPRESSORA=LPT1\r\n[PEDIDO/OS]\r\nIMPRESSORA=LPT1\r\n");
  EXPECT_EQ(ImpressoraDoDocumento("RECIBO"), "");
  // Shows that the handwritten file is readable, so the empty answer for RECIBO comes from its
  // kind and not from a failed read.
  EXPECT_EQ(ImpressoraDoDocumento("PEDIDO/OS"), "LPT1");
  EXPECT_EQ(ImpressoraDoDocumento(""), "");
}

// Reading before anything was saved must neither throw nor need a file: the names are empty and
// the model is 0.
TEST_F(Impressoras, MissingFileReadsEmpty) {
  for (const QString& p : LeImpressoras()) EXPECT_EQ(p, "");
  EXPECT_EQ(ImpressoraDoDocumento("BOLETO"), "");
  EXPECT_EQ(ModoMiniImpressora(), 0);
}

TEST_F(Impressoras, AnUnreadableFileReadsEmpty) {
  ASSERT_TRUE(QDir().mkpath(ArquivoImpressoras()));  // a folder where the file should be
  EXPECT_EQ(ImpressoraDoDocumento("PEDIDO/OS"), "");
  EXPECT_EQ(LeImpressoras()[4], "");
  EXPECT_EQ(ModoMiniImpressora(), 0);
}

// Names are matched exactly, case and accent included: "HP" is 2 but "hp" is 0, "Grafico" is 3 but
// "Gráfico" is 0. So 0 means either Epson or a name that was not recognised.
TEST_F(Impressoras, SmallPrinterModel) {
  struct Caso {
    const char* modo;
    int codigo;
  };
  const Caso casos[] = {{"Epson", 0}, {"epson", 0}, {"Rima", 1}, {"HP", 2},       {"hp", 0},
                        {"Grafico", 3}, {"Personalizado", 4}, {"Gráfico", 0}, {"", 0}, {"Bematech", 0}};
  for (const Caso& c : casos) {
    // Each pass overwrites the same key, so one file serves the whole table.
    plat::IniFile(ArquivoImpressoras()).writeString("MINI_IMP", "MODO_OPERACAO", QString::fromUtf8(c.modo));
    EXPECT_EQ(ModoMiniImpressora(), c.codigo) << c.modo;
  }
}

TEST_F(Impressoras, TheProgramsPrinterLeavesTheDesktopDefaultAlone) {
  usaImpressoras({"HP_Escritorio", "EPSON_LX300", "Bematech"}, "HP_Escritorio");
  EXPECT_EQ(ImpressoraPadrao(), "HP_Escritorio");
  DefineImpressoraPadrao("EPSON_LX300");
  EXPECT_EQ(ImpressoraPadrao(), "EPSON_LX300");
  // The choice stays within the program; the lookup still reports the desktop's own default.
  EXPECT_EQ(plat::PrinterLookup::defaultPrinter(), "HP_Escritorio");
  // Only an exact name is taken; anything else goes back to the default.
  DefineImpressoraPadrao("EPSON");
  EXPECT_EQ(ImpressoraPadrao(), "HP_Escritorio");
  DefineImpressoraPadrao("Bematech");
  DefineImpressoraPadrao("");
  EXPECT_EQ(ImpressoraPadrao(), "HP_Escritorio");
  // The way a printout uses them: remember, choose the kind's printer, print, put it back.
  GravaImpressora("Bematech", "PEDIDO/OS");
  // Must be read before the next line replaces the choice, or there would be nothing to go back
  // to.
  const QString anterior = ImpressoraPadrao();
  DefineImpressoraPadrao(ImpressoraDoDocumento("PEDIDO/OS"));
  EXPECT_EQ(ImpressoraPadrao(), "Bematech");
  DefineImpressoraPadrao(anterior);
  EXPECT_EQ(ImpressoraPadrao(), "HP_Escritorio");
}

// The name asked for is not installed and there is no default to fall back on, so the answer is
// empty.
TEST_F(Impressoras, NoPrinterInstalled) {
  usaImpressoras({});
  DefineImpressoraPadrao("EPSON_LX300");
  EXPECT_EQ(ImpressoraPadrao(), "");
}

TEST(ImpressorasOferecidas, PortAndNetworkNames) {
  const QStringList impressoras = {"Epson LX-300 (LPT1)", "Generica em LPT2", "\\\\SERVIDOR\\EPSON",
                                   "Laser em \\\\CAIXA\\HP", "Bematech_MP4200"};
  // One entry per printer, in the same order and with repeats kept. A name containing LPT2 is also
  // offered as LPT1, a network name is cut from its double backslash on, and other names pass
  // unchanged.
  const QStringList esperado = {"LPT1", "LPT1", "\\\\SERVIDOR\\EPSON", "\\\\CAIXA\\HP", "Bematech_MP4200"};
  EXPECT_EQ(ImpressorasOferecidas(impressoras), esperado);
  EXPECT_TRUE(ImpressorasOferecidas({}).isEmpty());
}

// The form on the settings row of a database of its own.
class FormImpressoras : public Impressoras {
 protected:
  void SetUp() override {
    // The row is loaded before any form exists, so a test can change the database afterwards and
    // see whether the form reads it again.
    configuracao_ = std::make_unique<plat::ClientDataSet>(&db_.connection(), "Tb_Configuracao");
    configuracao_->SetTable("CONFIGURACAO");
    configuracao_->Open();
    usaImpressoras({"Epson LX-300 (LPT1)", "Generica LPT2", "\\\\SERVIDOR\\LASER", "Bematech_MP4200"});
  }
  void TearDown() override {
    // The form works on the data set, so it goes first. If it has already been destroyed the
    // pointer is null and the delete does nothing.
    delete form_;
    Impressoras::TearDown();
  }
  TFrmConfImpressora* abre() {
    form_ = new TFrmConfImpressora(configuracao_.get());
    form_->show();
    return form_;
  }
  // Asks the database itself, so a value still waiting in the data set does not count as saved.
  // The query has no filter and relies on the table's single row.
  QString noBanco(const char* coluna) {
    return db_->scalar(std::string("SELECT ") + coluna + " FROM CONFIGURACAO").asString();
  }

  // Declared before the data set that uses its connection, and therefore destroyed after it.
  plat::test::TestDatabase db_;
  std::unique_ptr<plat::ClientDataSet> configuracao_;
  // Turns null by itself when the form is destroyed, which lets a test look at it after a button
  // has closed the form.
  QPointer<TFrmConfImpressora> form_;
};

// A stored name missing from the offered list appears as the list's text without becoming an
// entry, so the five lists stay equal.
TEST_F(FormImpressoras, ListsOfferThePrintersAndShowTheStoredOnes) {
  GravaImpressora("\\\\SERVIDOR\\LASER", "RELATORIO");
  GravaImpressora("IMPRESSORA ANTIGA", "BOLETO");
  TFrmConfImpressora* f = abre();
  EXPECT_EQ(f->caption(), "Configurações de Impressoras");
  const QStringList oferecidas = {"LPT1", "LPT1", "\\\\SERVIDOR\\LASER", "Bematech_MP4200"};
  for (QComboBox* c : {f->CMB_PEDIDO, f->CMB_NF, f->CMB_RELATORIO, f->CMB_BOLETO, f->CMB_VENDARAPIDA}) {
    QStringList itens;
    for (int i = 0; i < c->count(); ++i) itens << c->itemText(i);
    EXPECT_EQ(itens, oferecidas) << c->objectName().toStdString();
  }
  EXPECT_EQ(f->CMB_RELATORIO->currentText(), "\\\\SERVIDOR\\LASER");
  EXPECT_EQ(f->CMB_BOLETO->currentText(), "IMPRESSORA ANTIGA");  // no longer installed, still shown
  EXPECT_EQ(f->CMB_PEDIDO->currentText(), "");
  // Showing the page again does not add the printers twice.
  f->TabImpressorasShow();
  EXPECT_EQ(f->CMB_NF->count(), 4);
}

TEST_F(FormImpressoras, SaveWritesTheFilledListsAndTheSharedSettings) {
  GravaImpressora("\\\\SERVIDOR\\NOTAS", "NFSAIDA");
  TFrmConfImpressora* f = abre();
  // The shared settings as the template stores them: orders 'J', quick sale 'I', quotes 'N'.
  EXPECT_TRUE(f->RG_IMPRESSORA_PEDIDO->botao(1)->isChecked());
  EXPECT_TRUE(f->RG_IMPRESSORA_VENDARAPIDA->botao(2)->isChecked());
  EXPECT_FALSE(f->CK_IMP_ORCAMENTO_JATOTINTA->isChecked());

  f->CMB_PEDIDO->setEditText("LPT1");
  f->CMB_NF->setEditText("");  // an empty list keeps the stored printer
  // Entry 3 is Bematech_MP4200, since the two LPT printers take entries 0 and 1.
  f->CMB_VENDARAPIDA->setCurrentIndex(3);
  f->RG_IMPRESSORA_PEDIDO->botao(0)->click();       // "Matricial"
  f->RG_IMPRESSORA_VENDARAPIDA->botao(4)->click();  // "Micro Gráfica (58 mm)"
  f->CK_IMP_ORCAMENTO_JATOTINTA->click();
  f->BT_SALVAR->click();

  // Closing may hide the form or destroy it; either is accepted.
  EXPECT_TRUE(form_.isNull() || !form_->isVisible());
  const auto lidas = LeImpressoras();
  EXPECT_EQ(lidas[0], "LPT1");
  EXPECT_EQ(lidas[1], "\\\\SERVIDOR\\NOTAS");
  EXPECT_EQ(lidas[2], "");
  EXPECT_EQ(lidas[4], "Bematech_MP4200");
  // A list left empty creates no section, so the file holds nothing for a kind that never had a
  // printer.
  EXPECT_FALSE(plat::IniFile(ArquivoImpressoras()).sectionExists("RELATORIO"));
  EXPECT_EQ(noBanco("IMPRESSORA_PEDIDO"), "M");
  EXPECT_EQ(noBanco("IMPRESSORA_VENDARAPIDA"), "C");
  EXPECT_EQ(noBanco("IMP_ORCAMENTO_JATOTINTA"), "S");
}

// The click on button 0 would store "M" in place of "J", so cancelling has to undo the edit in the
// shared data set as well as skip the file.
TEST_F(FormImpressoras, CancelWritesNothing) {
  TFrmConfImpressora* f = abre();
  f->CMB_PEDIDO->setEditText("LPT1");
  f->RG_IMPRESSORA_PEDIDO->botao(0)->click();
  f->BT_CANCELAR->click();
  EXPECT_FALSE(QFile::exists(ArquivoImpressoras()));
  EXPECT_EQ(noBanco("IMPRESSORA_PEDIDO"), "J");
  // The main window's row is back to what the database holds.
  EXPECT_EQ(configuracao_->FieldByName("IMPRESSORA_PEDIDO").AsString(), "J");
  // A change left pending here could be written by a later save of the same data set.
  EXPECT_EQ(configuracao_->ChangeCount(), 0);
}

TEST_F(FormImpressoras, TheFormSeesSettingsChangedByAnotherWorkstation) {
  // The data set was opened in SetUp with "J", so "G" can appear just if the form fetches the row
  // again.
  db_->execute("UPDATE CONFIGURACAO SET IMPRESSORA_PEDIDO = 'G'");
  TFrmConfImpressora* f = abre();
  EXPECT_TRUE(f->RG_IMPRESSORA_PEDIDO->botao(3)->isChecked());
  EXPECT_EQ(f->RG_IMPRESSORA_PEDIDO->valor(), "G");
}

TEST_F(FormImpressoras, AFileThatCannotBeWrittenIsReportedAndTheFormStays) {
  // A program folder under a plain file: nothing can be written there.
  plat::WriteLatin1File(pasta_.arquivo("arquivo"), "x");
  // The path runs through a plain file, so neither the folder nor the INI file can be created
  // there.
  qputenv("NORVANE_HOME", pasta_.arquivo("arquivo/sub").toLocal8Bit());
  TFrmConfImpressora* f = abre();
  f->CMB_PEDIDO->setEditText("LPT1");
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  f->BT_SALVAR->click();
  EXPECT_EQ(caixas.count(), 1);
  // Checked first because the next line dereferences the pointer.
  ASSERT_FALSE(form_.isNull());
  EXPECT_TRUE(form_->isVisible());
}

}  // namespace
