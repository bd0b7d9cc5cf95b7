// The cost-centre report over a real database: the required fields, the rows of one centre in the
// period newest first, and the totals as "R$ " amounts, zero for an empty period and a negative
// difference when debits exceed credits, and the printout of the rows found.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

#include "norvane/purchasing/URelCentrodeCusto.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/print/LayoutOutput.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// Fixture with a fresh form over a test database for each test. The four movements are chosen so
// that each filter has one row to reject: CIMENTO belongs to centre 2 and FORA DO PERIODO falls in
// April, which leaves two rows of centre 1 in March.
class RelCentrodeCusto : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmRelCentrodeCusto> f;

  void SetUp() override {
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (1, 'LOJA')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (2, 'OBRAS')");
    lanca("2025-03-10", "ALUGUEL", "1500.00", "D", 1);
    lanca("2025-03-12", "REEMBOLSO", "60.25", "C", 1);
    lanca("2025-03-11", "CIMENTO", "99.00", "D", 2);
    lanca("2025-04-01", "FORA DO PERIODO", "5.00", "D", 1);
    f = new TFrmRelCentrodeCusto(&db.connection());
  }
  // The form holds a pointer to the connection of db, so it is deleted here, while the database
  // member is still alive. The QPointer turns null if the form has already gone, which prevents a
  // second delete.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
  }
  // Adds one movement, with TIPO "D" for a debit or "C" for a credit. The amount travels as text
  // and is cast to NUMERIC(15,2) in the statement, so no binary floating point touches the cents.
  void lanca(const char* d, const char* texto, const char* valor, const char* tipo, int centro) {
    db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, CDCENTRODECUSTO) VALUES (:D, :H,"
                " CAST(:V AS NUMERIC(15,2)), :T, :C)",
                {{"D", d}, {"H", texto}, {"V", valor}, {"T", tipo}, {"C", centro}});
  }
};

}  // namespace

TEST_F(RelCentrodeCusto, CamposObrigatoriosLinhasETotais) {
  // The expected dialog is announced before the click that raises it. No field is filled yet, so
  // the search must refuse.
  caixas.expectInformation();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Preencha Os Campos de Busca !!");
  f->Lkp_CentroDeCusto->setCurrentIndex(f->Lkp_CentroDeCusto->findText("LOJA"));
  f->Dt_Inicial->setDate(QDate(2025, 3, 1));
  f->Dt_Final->setDate(QDate(2025, 3, 31));
  ASSERT_TRUE(f->LocalizarClick());
  ASSERT_EQ(f->Q_Movimento.RecordCount(), 2);
  f->Q_Movimento.First();
  // The credit of 12 March comes before the rent of 10 March because the newest row is first.
  EXPECT_EQ(f->Q_Movimento.FieldByName("DESCRICAO").AsString(), "REEMBOLSO");
  EXPECT_EQ(f->Q_Movimento.FieldByName("DESCRICENTRO").AsString(), "LOJA");
  EXPECT_EQ(f->Lb_Creditos->text(), "R$ 60,25");
  EXPECT_EQ(f->Lb_Debitos->text(), "R$ 1.500,00");
  // 60.25 in credits minus 1500.00 in debits gives -1439.75.
  EXPECT_EQ(f->Lb_Diferenca->text(), "R$ -1.439,75");
  f->Dt_Inicial->setDate(QDate(2024, 1, 1));
  f->Dt_Final->setDate(QDate(2024, 1, 31));
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_EQ(f->Q_Movimento.RecordCount(), 0);
  for (QLabel* l : {f->Lb_Creditos, f->Lb_Debitos, f->Lb_Diferenca}) EXPECT_EQ(l->text(), "R$ 0,00");
}

TEST_F(RelCentrodeCusto, ImpressaoNoRelatorioDoCaixaESemLinhasRecusa) {
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA MODELO LTDA'");
  f->Lkp_CentroDeCusto->setCurrentIndex(f->Lkp_CentroDeCusto->findText("LOJA"));
  f->Dt_Inicial->setDate(QDate(2025, 3, 1));
  f->Dt_Final->setDate(QDate(2025, 3, 31));
  ASSERT_TRUE(f->LocalizarClick());
  QString relatorio, texto;
  // Replaces the viewer with one that writes the document to a PDF and reads its text back with
  // pdftotext. The lambda holds references to locals of this test, so it must be removed before
  // they go out of scope.
  DefineVisualizadorFinanceiro([&](const QString& r, const plat::LayoutDocument& d) {
    relatorio = r;
    const QString pdf = QString::fromStdString((db.folder() / "centro.pdf").string());
    plat::LayoutOutput::writePdf(d, pdf);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    texto = QString::fromUtf8(p.readAllStandardOutput());
  });
  EXPECT_TRUE(f->ImprimirClick());
  // The check above is an EXPECT, not an ASSERT, so a failed printout still reaches this reset.
  DefineVisualizadorFinanceiro(nullptr);
  EXPECT_EQ(relatorio, "TFrmImpcaixaGeralDiario");
  for (const char* t : {"LOJA MODELO LTDA", "PERIODO DE: 01/03/2025 A 31/03/2025", "CENTRO DE CUSTO: LOJA",
                        "DESCRIÇÃO", "ALUGUEL", "REEMBOLSO", "1.500,00", "R$ 60,25", "R$ -1.439,75"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("CIMENTO"));
  f->Dt_Inicial->setDate(QDate(2024, 1, 1));
  f->Dt_Final->setDate(QDate(2024, 1, 31));
  ASSERT_TRUE(f->LocalizarClick());
  // The period of January 2024 was searched successfully but holds no rows, so printing must
  // answer with a message and return false.
  caixas.expectInformation();
  EXPECT_FALSE(f->ImprimirClick());
  EXPECT_EQ(caixas.last().text, "Não é possível Imprimir Verifique os dados Selecionados !!");
}
