// The stand-alone receipt: its checks with their messages, the reference joined from the lines,
// the closing mark, the sentence with the amount and its words, and the page read back from its
// PDF; nothing is stored.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/receivables/UReciboGeral.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ScriptedDialogs;

// Checks the receipt's wording on its functions alone, then the window that prints it.
// ReferenciaRecibo joins the reference lines, FraseReciboGeral puts article, name, amount and
// reference into one sentence, and ImprimirClick prints once name, value and reference have
// passed, in that order. The window takes its date from plat::Clock, which the second test sets by
// hand and gives back at its end.
TEST(ReciboGeralFrase, ReferenceClosingMarkAndSentence) {
  // Empty lines leave no blank behind, and outer blanks are trimmed.
  EXPECT_EQ(ReferenciaRecibo("", "", "  PINTURA  "), "PINTURA");
  EXPECT_EQ(ReferenciaRecibo("SERVICO", "", "DE PINTURA"), "SERVICO DE PINTURA");
  const struct {
    const char* referencia;
    // A reference already ending in a point still gets the closing one; a lone point gets none.
    const char* fim;
  } casos[] = {{"ALUGUEL.", "ALUGUEL.."}, {".", "referente a ."}, {"ALUGUEL", "ALUGUEL."}};
  for (const auto& c : casos)
    EXPECT_TRUE(FraseReciboGeral("De", "ANA", Decimal::fromString("10"), c.referencia).endsWith(c.fim)) << c.referencia;
  // The article is put in lower case, and 1234.5 is written with two decimals and no thousands
  // mark.
  EXPECT_EQ(FraseReciboGeral("Da", "MARIA SILVA", Decimal::fromString("1234.5"), "ALUGUEL DE MAIO"),
            QStringLiteral("    Recebemos da MARIA SILVA, a importância de R$ 1234,50 (UM MIL E DUZENTOS E TRINTA E "
                           "QUATRO REAIS E CINQUENTA CENTAVOS) referente a ALUGUEL DE MAIO."));
}

TEST(ReciboGeral, ChecksThenThePageWithTownDateAndTradeName) {
  plat::test::TestDatabase db;
  plat::Clock::set(QDate(2024, 3, 5), QTime(9, 0));
  db->execute("UPDATE EMPRESA SET CIDADE = 'LONDRINA', NOMEFANTASIA = 'LOJA MODELO'");
  QPointer<TFrmReciboGeral> f = new TFrmReciboGeral(&db.connection());
  f->show();
  QApplication::processEvents();
  EXPECT_EQ(f->DT_Data->date(), QDate(2024, 3, 5));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning().expectWarning().expectWarning();
    EXPECT_FALSE(f->ImprimirClick());
    f->Edit_Nome->setText("ANA");
    // A zero amount counts as not filled in.
    f->Edit_Valor->setValue(Decimal());
    EXPECT_FALSE(f->ImprimirClick());
    f->Edit_Valor->setValue(Decimal::fromString("50"));
    EXPECT_FALSE(f->ImprimirClick());
    EXPECT_EQ(caixas.shown()[0].text, "Preencha o nome.");
    EXPECT_EQ(caixas.shown()[1].text, "Preencha o valor.");
    EXPECT_EQ(caixas.shown()[2].text, QStringLiteral("Preencha a referência do recibo."));
  }
  // The third line alone satisfies the reference check.
  f->Edit_Ref3->setText("CONSERTO");
  f->Cmb_Artigo->setCurrentIndex(2);
  impressao_teste::VisualizadorDeTeste visor;
  EXPECT_TRUE(f->ImprimirClick());
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  // Lines are joined by blanks so that a phrase broken across two lines of the page is still
  // found.
  const QString texto = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join(' ');
  for (const char* t : {"LONDRINA, 5 de Março de 2024", "RECIBO", "Recebemos do ANA, a importância de R$ 50,00",
                        "(CINQUENTA REAIS) referente a CONSERTO.", "Atenciosamente,", "LOJA MODELO"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  // Coming back to the window resets the date and the article; the other inputs keep their text.
  plat::Clock::set(QDate(2024, 3, 6), QTime(9, 0));
  // The date is moved away first, so that a reset on activation can be told from a field left
  // untouched.
  f->DT_Data->setDate(QDate(2024, 1, 1));
  // The window has to lose the activation before it can gain it again.
  QApplication::setActiveWindow(nullptr);
  QApplication::processEvents();
  f->activateWindow();
  QApplication::setActiveWindow(f);
  QApplication::processEvents();
  EXPECT_EQ(f->DT_Data->date(), QDate(2024, 3, 6));
  EXPECT_EQ(f->Cmb_Artigo->currentText(), "de");
  EXPECT_EQ(f->Edit_Nome->text(), "ANA");
  delete f.data();
  plat::Clock::reset();
}
