// The cheque and card receivables lists on a real database: empty on opening, "TODOS" listing every
// uncleared cheque (one without a bank listed too) with the database total, the period search and
// its refusal, a grid filter's total, the locate by number, the printouts read back from their PDF
// and the cheque export read back from its sheet; debit-card instalments never listed.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/receivables/UContasReceberCartao.h"
#include "norvane/receivables/UContasReceberCheques.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ScriptedDialogs;

namespace {

// Checks the cheque and card receivables lists from the search through the total to the printout,
// and for cheques also the exported sheet. All due dates are offsets from this fixed day, which is
// also set as the clock, so periods and printed dates can be worked out by hand. One fixture seeds
// both cheques and card instalments, including rows that must stay out: a cleared cheque and a
// debit-card instalment. A list is empty until a search is run, and printing or exporting works on
// the result of that search.
const QDate Hoje(2024, 8, 1);

// Builds an exact decimal from text, so an amount such as 25.50 never passes through a
// floating-point number.
Decimal D(const char* v) { return Decimal::fromString(v); }

// Holds one pointer for each list; a test opens only the one it needs, and the other stays null
// through TearDown.
struct ContasReceber : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmContasReceberCheques> f;
  QPointer<TFrmContasReceberCartao> fc;

  void SetUp() override {
    // Set before any form is created; the export's report date line expects exactly this day at
    // 08:00:00.
    plat::Clock::set(Hoje, QTime(8, 0));
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO'");
    db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BRADESCO')");
    // The three uncleared cheques add up to 100 + 50 + 25.50 = 175.50. The cleared one is large,
    // so including it by mistake would show at once in the total.
    cheque(1, 1, "A100", "100.00", Hoje, "N");
    cheque(2, 1, "B200", "50.00", Hoje.addDays(10), "N");
    cheque(3, 0, "C300", "25.50", Hoje.addDays(40), "N");  // no bank
    cheque(4, 1, "D400", "999.00", Hoje, "S");              // cleared
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (9, 'JOSE')");
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (100, 9, 'C')");
    // A credit payment without a customer, whose instalment must still be listed and added.
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (101, NULL, 'C')");
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (200, 9, 'D')");
    // The credit instalments give 40 + 40 + 12 = 92, of which 40 + 12 = 52 fall due on the first
    // day. The 77 belongs to the debit payment and is in neither sum.
    parcela(1, 100, 1, "40.00", Hoje);
    parcela(2, 100, 2, "40.00", Hoje.addDays(30));
    parcela(3, 101, 1, "12.00", Hoje);
    parcela(4, 200, 1, "77.00", Hoje);
  }
  void TearDown() override {
    if (f) delete f.data();
    if (fc) delete fc.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // A bank number of 0 is stored as NULL, which gives the cheque without a bank.
  void cheque(int cd, int banco, const char* numero, const char* valor, const QDate& venc, const char* compensado) {
    db->execute(
        "INSERT INTO CHEQUE (CDCHEQUE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, VALOR, DATAVENCIMENTO, COMPENSADO,"
        " CDSITUACAO) VALUES (:C, :B, '1', '2', :N, 'EMITENTE', :V, :D, :K, 1)",
        {{"C", cd}, {"B", banco ? plat::Value(banco) : plat::Value()}, {"N", numero}, {"V", D(valor)}, {"D", venc},
         {"K", compensado}});
  }
  // Whether an instalment counts as credit or debit is not stored here but in the payment it
  // points to.
  void parcela(int cd, int pagamento, int num, const char* valor, const QDate& venc) {
    db->execute(
        "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO)"
        " VALUES (:C, :P, :N, :V, :D, 'N')",
        {{"C", cd}, {"P", pagamento}, {"N", num}, {"V", D(valor)}, {"D", venc}});
  }
  void abre() {
    f = new TFrmContasReceberCheques(&db.connection());
    f->show();
    QApplication::processEvents();
  }
};

}  // namespace

TEST_F(ContasReceber, TodosListsEveryUnclearedChequeBanklessToo) {
  abre();
  // Opening the form runs no query, so there is neither a list nor a total yet.
  EXPECT_FALSE(f->Q_Lista.Active());
  EXPECT_TRUE(f->Lb_Total->text().isEmpty());
  // Option 0 lists at once, while option 1 only shows the date fields and waits for
  // PesquisarClick.
  f->EscolhePesquisa(0);
  EXPECT_EQ(f->Q_Lista.RecordCount(), 3);
  EXPECT_EQ(f->Lb_Total->text(), "175,50");
  // A query that required a matching bank would lose this cheque; it must be listed with the bank
  // column empty.
  ASSERT_TRUE(f->Q_Lista.Locate("NUMERO", "C300"));
  EXPECT_EQ(f->Q_Lista.FieldByName("BANCO").AsString(), "");
  // A grid filter totals the rows it shows; "TODOS" again restores the database total.
  AplicaFiltroBusca(f->Q_Lista, "BANCO", "BRADESCO", {}, {}, {}, f->ColunaBuscaAtiva, f->Painel_Filtro, f->Grid, false);
  // Recomputes the total from the rows left by the filter: the two BRADESCO cheques, 100 + 50 =
  // 150.
  f->MostraTotalVisivel();
  EXPECT_EQ(f->Q_Lista.RecordCount(), 2);
  EXPECT_EQ(f->Lb_Total->text(), "150,00");
  f->EscolhePesquisa(0);
  EXPECT_EQ(f->Lb_Total->text(), "175,50");
}

TEST_F(ContasReceber, ThePeriodSearchAndItsRefusal) {
  abre();
  f->EscolhePesquisa(1);
  EXPECT_FALSE(f->DT_Inicio->isHidden());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // With the dates still empty, the search reports the problem and returns false.
    EXPECT_FALSE(f->PesquisarClick());
    EXPECT_EQ(caixas.last().text, "Escolha as datas!");
  }
  f->DT_Inicio->setDate(Hoje);
  // The period runs from 1 to 16 August. It takes in the cheques due on the 1st and the 11th, so
  // the first day counts, and leaves out the one due on 10 September.
  f->DT_Final->setDate(Hoje.addDays(15));
  ASSERT_TRUE(f->PesquisarClick());
  EXPECT_EQ(f->Q_Lista.RecordCount(), 2);
  EXPECT_EQ(f->Lb_Total->text(), "150,00");
}

TEST_F(ContasReceber, LocateByNumberIgnoringCase) {
  abre();
  f->EscolhePesquisa(0);
  // Part of the number in lower case is enough to reach B200.
  f->Edit_NumCheque->setText("b2");
  EXPECT_TRUE(f->LocalizaCheque());
  EXPECT_EQ(f->Q_Lista.FieldByName("NUMERO").AsString(), "B200");
  f->Edit_NumCheque->setText("ZZ");
  // Declared only now because the successful locate above shows no dialog; the failed one below
  // warns and returns false.
  ScriptedDialogs caixas;
  caixas.expectWarning();
  EXPECT_FALSE(f->LocalizaCheque());
  EXPECT_EQ(caixas.last().text, QStringLiteral("Cheque não encontrado!"));
  f->AlternaLocalizar();
  EXPECT_EQ(f->Painel_Pesquisa->height(), 117);
  EXPECT_EQ(f->Lb_Localizar->text(), QStringLiteral("   LOCALIZAR   ««"));
}

TEST_F(ContasReceber, PrintAndExportOfTheChequeList) {
  abre();
  {
    ScriptedDialogs caixas;
    // Printing and exporting each refuse an unsearched list with their own message, checked in the
    // order of the clicks.
    caixas.expectInformation().expectInformation();
    f->ImprimirClick();
    f->ExportarClick();
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Não existem dados para impressão!"));
    EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Não existem itens para exportar!"));
  }
  f->EscolhePesquisa(1);
  f->DT_Inicio->setDate(Hoje);
  // Sixty days on is 30 September, late enough to include all three uncleared cheques. The same
  // two dates are expected in the heading of the printout and in the export's search line.
  f->DT_Final->setDate(Hoje.addDays(60));
  ASSERT_TRUE(f->PesquisarClick());
  impressao_teste::VisualizadorDeTeste visor;
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  const QString texto = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join('\n');
  for (const char* t : {"Norvane - LOJA MODELO", "RELATÓRIO DE CONTAS A RECEBER - CHEQUES", "Datas: 01/08/2024 a 30/09/2024",
                        "A100", "C300", "BRADESCO", "TOTAL CHEQUES: R$ 175,50"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  const std::filesystem::path pasta = plat::test::makeTempFolder("norvane-xlsx");
  const QString arquivo = QString::fromStdString((pasta / "r.xlsx").string());
  // The path is given directly, so the file lands in the temporary folder made for this test.
  ASSERT_TRUE(f->GravaExportacao(arquivo));
  QProcess unzip;
  // An xlsx file is a zip archive, and the texts are looked for in its shared strings part. The -p
  // option writes that part to standard output, so nothing is unpacked to disk. The unzip program
  // must be on the machine; without it the text stays empty and the checks below fail.
  unzip.start("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
  unzip.waitForFinished(30000);
  const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
  // No grid filter is set, yet the "Filtro: " label is still expected in the sheet.
  for (const char* t : {"Relatório de Contas a Receber - Cheques", "Pesquisa: DATA DE VENCIMENTO ENTRE 01/08/2024 E 30/09/2024",
                        "Filtro: ", "Data relatório: 01/08/2024 08:00:00", "Total Cheques: 175,50", "C300"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  std::filesystem::remove_all(pasta);
}

TEST_F(ContasReceber, TheCardListShowsCreditInstalmentsOnly) {
  fc = new TFrmContasReceberCartao(&db.connection());
  fc->show();
  QApplication::processEvents();
  // At least its 59 pixels, and as tall as its two lines need.
  EXPECT_GE(fc->Painel_Pesquisa->height(), 59);
  EXPECT_GE(fc->Edit_NumCheque->height(), fc->Edit_NumCheque->minimumSizeHint().height());
  // The card list keeps the export button hidden, unlike the cheque list, whose export is tested
  // above.
  EXPECT_TRUE(fc->Bt_Exportar->isHidden());
  fc->EscolhePesquisa(0);
  EXPECT_EQ(fc->Q_Lista.RecordCount(), 3);  // with and without a customer; not the debit one
  EXPECT_EQ(fc->Lb_Total->text(), "92,00");
  fc->EscolhePesquisa(1);
  fc->DT_Inicio->setDate(Hoje);
  // Start and end are the same day and both count. The 40 and the 12 due then give 52, while the
  // second 40, due thirty days later, drops out.
  fc->DT_Final->setDate(Hoje);
  ASSERT_TRUE(fc->PesquisarClick());
  EXPECT_EQ(fc->Lb_Total->text(), "52,00");
  // The locate stays inert.
  fc->Edit_NumCheque->setText("1");
  // Returns false without any warning being expected, unlike the cheque list's failed locate.
  EXPECT_FALSE(fc->LocalizaCheque());
  impressao_teste::VisualizadorDeTeste visor;
  fc->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  const QString texto = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join('\n');
  // The printed total is that of the one-day search, 52, and not the 92 of the full list shown
  // before it.
  for (const char* t : {"RELATÓRIO DE CONTAS A RECEBER - CARTÃO", "PARFCELA", "JOSE", "TOTAL CARTÕES: R$ 52,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}
