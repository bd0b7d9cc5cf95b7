// The attendance report on a real database with the clock set: the defaults (on the 1st of a
// month they give a final date before the initial one, refused with nothing inserted), the
// missing filters, the days without a row filled before the list shows, the hours and sums, and
// the master's corrections saved, refused for a row the clock punched meanwhile, refused for
// times that are not times and for a long justification, and not open to other users.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "norvane/staff/UPontoEletronico.h"
#include "norvane/staff/URelPontoEletronico.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

QTime T(const char* t) { return QTime::fromString(QString::fromLatin1(t), QStringLiteral("HH:mm")); }

class RelPontoEletronico : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  QPointer<TFrmRelPontoEletronico> f;
  void SetUp() override {
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1000, 'ME')");
    db->execute("INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO, CHSEGUNDA, CHTERCA) VALUES (1, 'COMERCIAL', 8, 8)");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, CDEXPEDIENTE) "
                "VALUES (1, 1, 'ANA', '2025-01-01', 1)");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DTDEMISSAO) "
                "VALUES (2, 1, 'BRUNO', '2025-01-01', '2026-01-01')");
    plat::Clock::set(QDate(2026, 3, 11), QTime(9, 0));
    UsuarioMaster = QStringLiteral("S");
  }
  void TearDown() override {
    if (f) delete f.data();
    plat::Clock::reset();
    UsuarioMaster.clear();
  }
  void abre() { f = new TFrmRelPontoEletronico(&*db); }
  int linhas() { return int(db->scalar("SELECT COUNT(*) FROM FOLHAPONTO").asInt()); }
};

TEST_F(RelPontoEletronico, PadroesFiltrosEDiasSemLinha) {
  abre();
  EXPECT_EQ(f->caption(), "Relatório Ponto Eletrônico");
  EXPECT_EQ(f->Edit_DataInicial->text(), "01/03/2026");
  EXPECT_EQ(f->Edit_DataFinal->text(), "10/03/2026");
  EXPECT_FALSE(f->EscolheFuncionario(2));  // dismissed: not listed
  {
    plat::test::ScriptedDialogs caixas;
    caixas.expectInformation();
    f->bt_LocalizarClick();
    EXPECT_EQ(caixas.last().text, "Escolha a data inicial, a data final e o funcionário.");
  }
  ASSERT_TRUE(f->EscolheFuncionario(1));
  // Only 2 March has a row: the other nine days get theirs before the list shows.
  RegistraPonto(*db, 1, QDate(2026, 3, 2), 0, T("08:00"));
  db->execute("UPDATE FOLHAPONTO SET SAIDA1 = '12:00', ENTRADA2 = '13:00', SAIDA2 = '18:00'");
  f->bt_LocalizarClick();
  EXPECT_EQ(linhas(), 10);
  ASSERT_EQ(f->Grid->rowCount(), 10);
  EXPECT_EQ(f->Grid->item(1, 0)->text(), "SEGUNDA");
  EXPECT_EQ(f->Grid->item(1, 8)->text(), "9,00");
  EXPECT_EQ(f->Grid->item(1, 9)->text(), "8,00");
  EXPECT_EQ(f->Grid->item(1, 10)->text(), "1,00");
  // Mondays 2 and 9, Tuesdays 3 and 10: 32 hours expected, 9 worked.
  EXPECT_EQ(f->lb_TotalHoras->text(), "9,00");
  EXPECT_EQ(f->lb_TotalExpediente->text(), "32,00");
  EXPECT_EQ(f->lb_TotalExtra->text(), "-23,00");
  EXPECT_EQ(f->lb_TotalExtra->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_TRUE(f->bt_Editar->isEnabled());

  // The printout as PDF: title, employee, the day's hours and the sums as on screen.
  std::optional<plat::LayoutDocument> visto;
  QString relatorio;
  DefineVisualizadorFinanceiro([&](const QString& r, const plat::LayoutDocument& d) {
    relatorio = r;
    visto = d;
  });
  f->bt_ImprimirClick();
  DefineVisualizadorFinanceiro({});
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmImpRelPontoEletronico");
  const QString texto = impressao_teste::TextoDoPdf(*visto).simplified();
  for (const char* t : {"NORVANE -", "Data 11/03/2026", "RELATÓRIO DE PONTO ELETRÔNICO", "FUNCIONÁRIO: ANA", "EXPED",
                        "EXTR/FALT", "JUSTIFICATIVA", "02/03/2026", "08:00", "9,00", "32,00", "-23,00", "TOTAL"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_F(RelPontoEletronico, NoDiaPrimeiroOsPadroesSaoRecusadosSemInserir) {
  plat::Clock::set(QDate(2026, 3, 1), QTime(9, 0));
  abre();
  ASSERT_TRUE(f->EscolheFuncionario(1));
  plat::test::ScriptedDialogs caixas;
  caixas.expectInformation();
  f->bt_LocalizarClick();
  EXPECT_EQ(caixas.last().text, "A data final é anterior à data inicial.");
  EXPECT_EQ(linhas(), 0);
}

TEST_F(RelPontoEletronico, CorrecaoDoMestre) {
  abre();
  ASSERT_TRUE(f->EscolheFuncionario(1));
  f->Edit_DataFinal->setText(QStringLiteral("03/03/2026"));
  f->bt_LocalizarClick();
  ASSERT_EQ(f->Grid->rowCount(), 3);
  f->bt_EditarClick();
  EXPECT_TRUE(f->bt_Salvar->isEnabled());
  f->Grid->item(1, 2)->setText(QStringLiteral("08:00"));
  f->Grid->item(1, 3)->setText(QStringLiteral("12:30"));
  f->Grid->item(1, 11)->setText(QStringLiteral("ATESTADO A TARDE"));
  {
    plat::test::ScriptedDialogs caixas;
    caixas.expectInformation();
    f->bt_SalvarClick();
    EXPECT_EQ(caixas.last().text, "Os dados foram salvos com sucesso.");
  }
  std::optional<TFolhaPonto> r = LeFolhaPonto(*db, 1, QDate(2026, 3, 2));
  EXPECT_EQ(r->Ponto[3], T("12:30"));
  EXPECT_EQ(r->Justificativa, "ATESTADO A TARDE");
  EXPECT_EQ(f->Grid->item(1, 8)->text(), "4,50");

  // Bad entries: refused, nothing stored.
  f->bt_EditarClick();
  f->Grid->item(2, 2)->setText(QStringLiteral("26:00"));
  {
    plat::test::ScriptedDialogs caixas;
    caixas.expectWarning();
    f->bt_SalvarClick();
  }
  f->Grid->item(2, 2)->setText(QString());
  f->Grid->item(2, 11)->setText(QString(61, QLatin1Char('X')));
  {
    plat::test::ScriptedDialogs caixas;
    caixas.expectWarning();
    f->bt_SalvarClick();
  }
  f->Grid->item(2, 11)->setText(QStringLiteral("FALTOU"));
  // The clock punches 3 March meanwhile: a conflict, read again, the punch kept.
  RegistraPonto(*db, 1, QDate(2026, 3, 3), 0, T("07:40"));
  {
    plat::test::ScriptedDialogs caixas;
    caixas.expectWarning();
    f->bt_SalvarClick();
  }
  r = LeFolhaPonto(*db, 1, QDate(2026, 3, 3));
  EXPECT_EQ(r->Ponto[0], T("07:40"));
  EXPECT_TRUE(r->Justificativa.isEmpty());
  EXPECT_EQ(f->Grid->item(2, 2)->text(), "07:40:00");

  // A user who is not master: no buttons, and the save refuses.
  UsuarioMaster = QStringLiteral("N");
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  f->bt_SalvarClick();
  QPointer<TFrmRelPontoEletronico> outro = new TFrmRelPontoEletronico(&*db);
  EXPECT_FALSE(outro->bt_Editar->isVisibleTo(outro));
  delete outro.data();
}

}  // namespace
