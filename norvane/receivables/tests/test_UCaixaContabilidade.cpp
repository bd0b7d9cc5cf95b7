// The accountant's cash journal over a real database: the balance brought from the last line of
// the day before the period, 'D'/'C' by the sign, a changed line recomputing every later balance
// to the journal's end, a new line from the key procedure stored on Enter, a deleted line, the
// search storing only the balances that differ, and the printouts (one report without a page
// number, one numbered page per day with the counter only moving up) read back from the PDF.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UCaixaContabilidade.h"
#include "norvane/receivables/U_CaixaContabilidade.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

Decimal D(const char* v) { return Decimal::fromString(v); }

struct CaixaContabilidade : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmCaixaContabilidade> f;
  void SetUp() override {
    plat::Clock::set(QDate(2027, 3, 10), QTime(9, 0));
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'COMERCIO TRES IRMAOS LTDA'");
    linha(1, QDate(2027, 2, 27), "SALDO INICIAL", "100", "0", "100");
    linha(2, QDate(2027, 2, 28), "VENDAS", "80", "30", "150");
    linha(3, QDate(2027, 3, 2), "RECEBIMENTO", "50", "20", "0");
    linha(4, QDate(2027, 3, 4), "ALUGUEL", "0", "400", "0");
    linha(5, QDate(2027, 3, 20), "DEPOSITO", "10", "0", "0");  // after the period
  }
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  void linha(int cd, const QDate& d, const char* nome, const char* rec, const char* pag, const char* saldo) {
    db->execute(
        "INSERT INTO CAIXACONTABILIDADE (CDCAIXACONTABILIDADE, DTMOVIMENTO, NOMECLATURA, ENTRADASDEBITO, SAIDASCREDITO,"
        " SALDO) VALUES (:C, :D, :N, :R, :P, :S)",
        {{"C", cd}, {"D", d}, {"N", nome}, {"R", D(rec)}, {"P", D(pag)}, {"S", D(saldo)}});
  }
  Decimal saldo(int cd) {
    return db->scalar("SELECT SALDO FROM CAIXACONTABILIDADE WHERE CDCAIXACONTABILIDADE = :C", {{"C", cd}}).asDecimal();
  }
  void abre() {
    f = new TFrmCaixaContabilidade(&db.connection());
    f->show();
  }
  void localiza(const QDate& de, const QDate& ate) {
    f->DT_Inicial->setDate(de);
    f->DT_Final->setDate(ate);
    ASSERT_TRUE(f->LocalizarClick());
  }
  void vaiPara(int cd) {
    ASSERT_TRUE(f->Tb_CxContabil.Locate("CDCAIXACONTABILIDADE", std::vector<plat::Value>{plat::Value(cd)}));
  }
};

}  // namespace

TEST_F(CaixaContabilidade, BalanceBroughtForwardAndItsSign) {
  abre();
  EXPECT_EQ(f->caption(), "Caixa Diário");
  EXPECT_EQ(f->DT_Inicial->date(), QDate(2027, 3, 1));  // the month's first day to today
  EXPECT_EQ(f->DT_Final->date(), QDate(2027, 3, 10));
  EXPECT_EQ(f->Lb_SaldoAnterior->text(), "R$ 150,00");
  EXPECT_EQ(saldo(3), D("180"));
  EXPECT_EQ(saldo(4), D("-220"));
  EXPECT_EQ(saldo(5), D("-210"));  // past the final date too
  vaiPara(3);
  EXPECT_EQ(f->Tb_CxContabil.FieldByName("CD").AsString(), "D");
  vaiPara(4);
  EXPECT_EQ(f->Tb_CxContabil.FieldByName("CD").AsString(), "C");
  EXPECT_EQ(f->Lb_TotalRecebimentos->text(), "R$ 50,00");
  EXPECT_EQ(f->Lb_TotalPagamentos->text(), "R$ 420,00");
  EXPECT_EQ(f->Lb_SaldoAtual->text(), "R$ -220,00");
  EXPECT_EQ(f->Edit_ProxPagina->value(), 1);
  // A search again writes nothing: every stored balance already agrees.
  EXPECT_EQ(RecalculaSaldosCxContabil(*db, QDate(2027, 3, 1), 0), 0);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->DT_Inicial->setDate(QDate());
    EXPECT_FALSE(f->LocalizarClick());
    EXPECT_EQ(caixas.last().text, "Entre com a Data Inicial! ");
  }
}

TEST_F(CaixaContabilidade, ChangedLineNewLineAndDeletedLineMoveEveryLaterBalance) {
  abre();
  vaiPara(3);
  f->Tb_CxContabil.Edit();
  f->Tb_CxContabil.FieldByName("ENTRADASDEBITO").SetAsString("70");
  f->Grid->setCurrentIndex(f->Grid->model()->index(f->Tb_CxContabil.DisplayCurrentRow(), 2));
  f->EnterNaGrade();
  EXPECT_EQ(saldo(3), D("200"));
  EXPECT_EQ(saldo(4), D("-200"));
  EXPECT_EQ(saldo(5), D("-190"));
  EXPECT_EQ(f->Lb_SaldoAtual->text(), "R$ -200,00");
  // Enter on "C/D" of the last line: a new line with the procedure's key and the initial date.
  vaiPara(4);
  f->Grid->setCurrentIndex(f->Grid->model()->index(f->Tb_CxContabil.DisplayCurrentRow(), 5));
  f->EnterNaGrade();
  ASSERT_EQ(f->Tb_CxContabil.State(), plat::DataSetState::Insert);
  EXPECT_GT(f->Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger(), 5);
  EXPECT_EQ(f->Tb_CxContabil.FieldByName("DTMOVIMENTO").AsDate(), QDate(2027, 3, 1));
  const int nova = int(f->Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger());
  f->Tb_CxContabil.FieldByName("DTMOVIMENTO").SetAsDate(QDate(2027, 3, 5));
  f->Tb_CxContabil.FieldByName("NOMECLATURA").SetAsString("TROCO");
  f->Tb_CxContabil.FieldByName("ENTRADASDEBITO").SetAsString("25");
  f->EnterNaGrade();
  EXPECT_EQ(saldo(nova), D("-175"));
  EXPECT_EQ(saldo(5), D("-165"));
  // Deleting the rent line recomputes from its place.
  vaiPara(4);
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarRegistroClick();
    EXPECT_EQ(caixas.last().text, "Deseja realmente deletar o registro ???");
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CAIXACONTABILIDADE WHERE CDCAIXACONTABILIDADE = 4").asInt(), 0);
  EXPECT_EQ(saldo(nova), D("225"));
  EXPECT_EQ(saldo(5), D("235"));
  EXPECT_EQ(f->Lb_SaldoAtual->text(), "R$ 225,00");
}

TEST_F(CaixaContabilidade, ReportOfThePeriodHasNoPageNumber) {
  impressao_teste::VisualizadorDeTeste visor;
  abre();
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  const QString texto = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join('\n');
  for (const char* t : {"COMERCIO TRES IRMAOS LTDA", "CAIXA", "DATA INICIAL: 01/03/2027", "DATA FINAL: 10/03/2027",
                        "HISTORICO", "RECEBIMENTOS", "OBSERVAÇÃO", "02/03/2027 RECEBIMENTO 50,00 20,00 180,00",
                        "SALDO ANTERIOR R$ 150,00", "TOTAL ENTRADAS R$ 50,00", "TOTAL SAIDAS R$ 420,00",
                        "SALDO ATUAL R$ -220,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains(QRegularExpression("PAGINA: \\d")));
}

TEST_F(CaixaContabilidade, PagePerDayNumbersTheDaysWithLinesAndTheCounterOnlyMovesUp) {
  impressao_teste::VisualizadorDeTeste visor;
  db->execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO = 'Caixa_Contabilidade_Imprime_Dia_Por_PG'");
  db->execute("UPDATE CONFIGURACAO SET NUMPGCAIXACONTABIL = 7");
  abre();
  localiza(QDate(2027, 3, 1), QDate(2027, 3, 5));
  EXPECT_EQ(f->Edit_ProxPagina->value(), 7);
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 2u);  // 2 and 4 March
  const QString p1 = impressao_teste::TextoDoPdf(visor.Mostrados[0].Documento);
  const QString p2 = impressao_teste::TextoDoPdf(visor.Mostrados[1].Documento);
  EXPECT_TRUE(p1.contains("PAGINA: 7")) << p1.toStdString();
  EXPECT_TRUE(p1.contains("DATA INICIAL: 02/03/2027"));
  EXPECT_TRUE(p2.contains("PAGINA: 8"));
  EXPECT_TRUE(p2.contains("ALUGUEL"));
  EXPECT_EQ(db->scalar("SELECT NUMPGCAIXACONTABIL FROM CONFIGURACAO").asInt(), 9);
  EXPECT_EQ(f->Edit_ProxPagina->value(), 9);
  EXPECT_EQ(f->DT_Inicial->date(), QDate(2027, 3, 5));
  // A smaller number typed prints with it and does not lower the stored counter.
  visor.Mostrados.clear();
  localiza(QDate(2027, 3, 2), QDate(2027, 3, 2));
  f->Edit_ProxPagina->setValue(3);
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  EXPECT_TRUE(impressao_teste::TextoDoPdf(visor.Mostrados[0].Documento).contains("PAGINA: 3"));
  EXPECT_EQ(db->scalar("SELECT NUMPGCAIXACONTABIL FROM CONFIGURACAO").asInt(), 9);
}

// While a line is being edited the up and down arrows move along the line, as the right arrow.
TEST_F(CaixaContabilidade, SetasDeCimaEBaixoFicamNaLinhaEmEdicao) {
  abre();
  localiza(QDate(2027, 3, 1), QDate(2027, 3, 10));
  vaiPara(3);
  f->Grid->setFocus();
  f->Grid->setCurrentIndex(f->Grid->model()->index(f->Tb_CxContabil.DisplayCurrentRow(), 1));
  f->Tb_CxContabil.Edit();
  QTest::keyClick(f->Grid, Qt::Key_Down);
  EXPECT_EQ(f->Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger(), 3);
  EXPECT_EQ(f->Grid->currentIndex().column(), 2);
  QTest::keyClick(f->Grid, Qt::Key_Up);
  EXPECT_EQ(f->Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger(), 3);
  EXPECT_EQ(f->Grid->currentIndex().column(), 3);
  EXPECT_TRUE(EstaEditando(f->Tb_CxContabil));
  f->Tb_CxContabil.Cancel();
  // Not editing, the arrows move between the lines.
  QTest::keyClick(f->Grid, Qt::Key_Down);
  EXPECT_EQ(f->Tb_CxContabil.FieldByName("CDCAIXACONTABILIDADE").AsInteger(), 4);
}
