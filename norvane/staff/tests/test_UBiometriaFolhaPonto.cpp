// The time-clock window on a real database with the clock set: the fingerprint dialog stands in
// as a window that identifies the employee the test chose (or nobody); the punch proposed and the
// punches closed, the punch time taken at identification (also across midnight), "Saída 3" not
// punched twice, a night shift's exit on yesterday's row, a dismissed employee refused, a punch
// recorded meanwhile at another terminal, "&Cancelar" leaving no row.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/staff/UBiometriaFolhaPonto.h"
#include "norvane/staff/UPontoEletronico.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// A text not in the form HH:mm gives an invalid QTime rather than an error.
QTime T(const char* t) { return QTime::fromString(QString::fromLatin1(t), QStringLiteral("HH:mm")); }

// Who the stand-in dialog identifies (0: nobody), and the clock's moment while it is shown.
int g_identifica = 0;
QDateTime g_momentoDaLeitura;

// SetUp swaps two process-wide hooks: the creator of the fingerprint dialog, which now writes the
// chosen employee into the identification globals, and the modal handler, which returns at once.
// CHAMABIOMETRIA therefore runs to its end inside abre without a reader or a user, and a test
// steers it through g_identifica and the clock.
class UBiometriaFolhaPontoForm : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  // The creator registered before the test, kept so that TearDown can put it back.
  TCriaFormulario real;
  plat::ModalHandler anterior;
  void SetUp() override {
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1000, 'ME')");
    // Schedule 1 has two periods in one day; schedule 2 below has a single one that crosses
    // midnight, from 22:00 to 06:00.
    db->execute(
        "INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO, ENTRADA1, SAIDA1, ENTRADA2, SAIDA2, CHSEGUNDA) "
        "VALUES (1, 'COMERCIAL', '08:00', '12:00', '13:30', '18:00', 8)");
    db->execute("INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO, ENTRADA1, SAIDA1, CHSEGUNDA) "
                "VALUES (2, 'NOITE', '22:00', '06:00', 8)");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, CDEXPEDIENTE) "
                "VALUES (1, 1, 'ANA', '2025-01-01', 1)");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, CDEXPEDIENTE) "
                "VALUES (2, 1, 'BRUNO', '2025-01-01', 2)");
    // Dismissed on 31/01, before the test's day of 02/03. The next employee, 4, is inserted
    // without a schedule.
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DTDEMISSAO, CDEXPEDIENTE) "
                "VALUES (3, 1, 'CARLA', '2025-01-01', '2026-01-31', 1)");
    db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO) VALUES (4, 1, 'DIEGO', '2025-01-01')");
    real = CriadorDoFormulario(QStringLiteral("TFrmBiometriaStatus"));
    RegistraFormulario(QStringLiteral("TFrmBiometriaStatus"), [] {
      auto* w = new plat::Form();
      w->setDefaultCloseAction(plat::CloseAction::Free);
      // The globals are set when the dialog is created, so g_identifica must hold its value before
      // the reading starts; a later change counts from the next reading on.
      CdFuncionarioIdentificado = g_identifica;
      NomeFuncionarioIdentificado = g_identifica ? QStringLiteral("FUNCIONARIO") : QString();
      FuncaoFuncionarioIdentificado = g_identifica ? QStringLiteral("MECANICO") : QString();
      return w;
    });
    // 02/03/2026 is a Monday, and 07:50 is ten minutes before the first entry of schedule 1.
    plat::Clock::set(QDate(2026, 3, 2), QTime(7, 50));
    // The dialog closes as soon as it is shown.
    anterior = plat::SetModalHandler([](QWidget*) {});
  }
  void TearDown() override {
    // The handler, the registered creator, the clock and g_identifica outlive the fixture; left as
    // they are, they would carry over into the next test in the same process.
    plat::SetModalHandler(anterior);
    if (real) RegistraFormulario(QStringLiteral("TFrmBiometriaStatus"), real);
    plat::Clock::reset();
    g_identifica = 0;
  }
  // A window with the finger of `cd` identified.
  QPointer<TFrmBiometriaFolhaPonto> abre(int cd) {
    g_identifica = cd;
    QPointer<TFrmBiometriaFolhaPonto> f = new TFrmBiometriaFolhaPonto(&*db);
    f->CHAMABIOMETRIA();
    return f;
  }
  void fecha(QPointer<TFrmBiometriaFolhaPonto>& f) {
    // The window may already have been freed by its own closing; the QPointer is then null and
    // nothing is deleted twice.
    if (f) delete f.data();
  }
  std::optional<TFolhaPonto> folha(int cd, const QDate& d) { return LeFolhaPonto(*db, cd, d); }
};

TEST_F(UBiometriaFolhaPontoForm, PrimeiraLeituraPropoeEntrada1EGravaAHoraDaIdentificacao) {
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmBiometriaFolhaPonto> f = abre(1);
  EXPECT_EQ(f->caption(), "Ponto Eletrônico");
  EXPECT_TRUE(f->pn_Erro->isHidden());
  EXPECT_TRUE(f->bt_ok->isEnabled());
  EXPECT_EQ(f->Edit_Codigo->text(), "1");
  EXPECT_EQ(f->PontoEscolhido(), 0);
  // No row until "&OK".
  EXPECT_FALSE(folha(1, QDate(2026, 3, 2)));
  // The clock moves on two minutes between the identification and the click, so the 07:50 expected
  // below can come just from the identification; a time taken at the click would be 07:52.
  plat::Clock::set(QDate(2026, 3, 2), QTime(7, 52));
  f->bt_okClick();
  // No event loop runs in the test, so the deferred deletion of the closed window has to be
  // delivered by hand before the QPointer can be seen to be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f);
  const std::optional<TFolhaPonto> r = folha(1, QDate(2026, 3, 2));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Ponto[0], T("07:50"));
  EXPECT_EQ(r->Dia, "SEGUNDA");
}

TEST_F(UBiometriaFolhaPontoForm, DialogoSemBordaNoLugarDoRelogio) {
  QRect lugar;
  bool semBorda = false;
  // Takes the place of the handler from SetUp and notes position and flags while the dialog is
  // being shown, since it is not available to the test afterwards. TearDown still restores the
  // right handler, because anterior was saved earlier.
  plat::SetModalHandler([&](QWidget* w) {
    lugar = w->geometry();
    semBorda = w->windowFlags().testFlag(Qt::FramelessWindowHint);
  });
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmBiometriaFolhaPonto> f = abre(1);
  const QScreen* tela = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
  EXPECT_TRUE(semBorda);
  EXPECT_EQ(lugar.size(), QSize(355, 122));
  EXPECT_EQ(lugar.y(), 351);
  // The left edge is half the screen's width less 182, rounded: 1920 gives 778, and 1367 gives
  // 501.5, which lround takes to 502.
  EXPECT_EQ(lugar.x(), int(std::lround(tela->geometry().width() / 2.0 - 182)));
  fecha(f);
}

// The codes are not in the order of the day: 0, 1 and 2 are the entries of periods 1 to 3, and 3,
// 4 and 5 their exits. At 12:30 without punches the first period is already over, so entry 2 (code
// 1) is expected; with entry 2 made, at 17:59, exit 2 (code 4).
TEST_F(UBiometriaFolhaPontoForm, PontoPropostoEFechadosPorCaso) {
  struct Caso {
    const char* nome;
    const char* hora;
    std::vector<std::pair<int, const char*>> feitos;
    int proposto;
    std::vector<int> fechados;
  } casos[] = {
      {"primeira as 12:30", "12:30", {}, 1, {}},
      {"depois do primeiro periodo", "13:20", {{0, "07:55"}, {3, "12:00"}}, 1, {0, 3}},
      {"entrada 2 feita", "17:59", {{0, "07:55"}, {3, "12:00"}, {1, "13:30"}}, 4, {0, 3, 1}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The cases share one employee and one day, so the row of the previous case has to go before
    // the next punches are recorded.
    db->execute("DELETE FROM FOLHAPONTO");
    for (auto [codigo, hora] : c.feitos) RegistraPonto(*db, 1, QDate(2026, 3, 2), codigo, T(hora));
    plat::Clock::set(QDate(2026, 3, 2), T(c.hora));
    plat::test::ScriptedDialogs caixas;
    QPointer<TFrmBiometriaFolhaPonto> f = abre(1);
    EXPECT_EQ(f->PontoEscolhido(), c.proposto);
    // Checks the six buttons both ways: one with a punch must be disabled, and one without must
    // remain open, even if it is not the one proposed.
    for (int k = 0; k < 6; ++k) {
      const bool fechado = std::find(c.fechados.begin(), c.fechados.end(), k) != c.fechados.end();
      EXPECT_EQ(f->rb_Ponto[k]->isEnabled(), !fechado) << k;
    }
    fecha(f);
  }
}

TEST_F(UBiometriaFolhaPontoForm, SaidaTresNaoEBatidaDuasVezes) {
  // Recorded in the order of a working day, entry and exit of each period in turn. The time
  // depends on the code, 07:00 plus ten minutes for each step, so code 5 holds 07:50, the value
  // checked at the end.
  for (int c : {0, 3, 1, 4, 2, 5}) RegistraPonto(*db, 1, QDate(2026, 3, 2), c, T("07:00").addSecs(c * 600));
  plat::Clock::set(QDate(2026, 3, 2), QTime(21, 0));
  plat::test::ScriptedDialogs caixas;
  // Announced before the window is opened, because the message appears while the identification is
  // still running inside abre.
  caixas.expectError();
  QPointer<TFrmBiometriaFolhaPonto> f = abre(1);
  EXPECT_EQ(caixas.last().text, "Não é possível registrar mais pontos hoje!");
  EXPECT_EQ(f->PontoEscolhido(), -1);
  for (QRadioButton* r : f->rb_Ponto) EXPECT_FALSE(r->isEnabled());
  // Even forced, the stored exit stays.
  f->rb_Ponto[5]->setEnabled(true);
  f->rb_Ponto[5]->setChecked(true);
  // Two messages are expected from the click, in this order: the warning that the punch was not
  // taken, then the same error as before, since the new proposal again finds nothing left to
  // punch.
  caixas.expectWarning();
  caixas.expectError();
  f->bt_okClick();
  // The clock stands at 21:00, so an overwritten exit would show that time instead of 07:50.
  EXPECT_EQ(folha(1, QDate(2026, 3, 2))->Ponto[5], T("07:50"));
  fecha(f);
}

TEST_F(UBiometriaFolhaPontoForm, IdentificadoAs2359EOkDepoisDaMeiaNoiteVaiParaOntem) {
  plat::Clock::set(QDate(2026, 3, 2), QTime(23, 59, 30));
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmBiometriaFolhaPonto> f = abre(1);
  EXPECT_EQ(f->PontoEscolhido(), 0);
  // Seventy seconds pass and the date changes. Both day and time must come from the
  // identification: the row of 02/03 gets 23:59:30, seconds included, and 03/03 gets no row.
  plat::Clock::set(QDate(2026, 3, 3), QTime(0, 0, 40));
  f->bt_okClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::optional<TFolhaPonto> r = folha(1, QDate(2026, 3, 2));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Ponto[0], QTime(23, 59, 30));
  EXPECT_FALSE(folha(1, QDate(2026, 3, 3)));
}

TEST_F(UBiometriaFolhaPontoForm, TurnoDaNoiteSaiNaLinhaDeOntem) {
  // The night shift's entry at 22:00 on 01/03 leaves an open period whose exit is due at 06:00 on
  // the next day. At 06:02 the window must therefore propose exit 1 (code 3) with the date of
  // 01/03, not an entry for 02/03.
  RegistraPonto(*db, 2, QDate(2026, 3, 1), 0, T("22:00"));
  plat::Clock::set(QDate(2026, 3, 2), QTime(6, 2));
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmBiometriaFolhaPonto> f = abre(2);
  EXPECT_EQ(f->PontoEscolhido(), 3);
  EXPECT_EQ(f->DataDoPonto(), QDate(2026, 3, 1));
  f->bt_okClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(folha(2, QDate(2026, 3, 1))->Ponto[3], T("06:02"));
  // A row on 02/03 would mean the exit was recorded as a punch of the new day.
  EXPECT_FALSE(folha(2, QDate(2026, 3, 2)));
}

TEST_F(UBiometriaFolhaPontoForm, RecusasMostramOPainelDeErro) {
  struct Caso {
    const char* nome;
    int cd;
    const char* texto;
  } casos[] = {
      {"ninguem identificado", 0, "Funcionário não identificado."},
      {"demitido", 3, "Funcionário demitido! Ponto não registrado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    plat::test::ScriptedDialogs caixas;
    QPointer<TFrmBiometriaFolhaPonto> f = abre(c.cd);
    EXPECT_FALSE(f->pn_Erro->isHidden());
    EXPECT_TRUE(f->pn_Ponto->isHidden());
    EXPECT_EQ(f->lb_Erro->text(), QString::fromUtf8(c.texto));
    EXPECT_FALSE(f->bt_ok->isEnabled());
    EXPECT_TRUE(f->bt_cancelar->isEnabled());
    // Calls the handler directly although the button is disabled, so the refusal has to hold in
    // the handler as well and not just in the button's state.
    f->bt_okClick();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FOLHAPONTO").asInt(), 0);
    // "&Tentar novamente" reads again: this time the employee is known.
    g_identifica = 1;
    f->bt_TentarNovamenteClick();
    EXPECT_TRUE(f->pn_Erro->isHidden());
    EXPECT_EQ(f->PontoEscolhido(), 0);
    fecha(f);
  }
}

TEST_F(UBiometriaFolhaPontoForm, SemExpedienteAvisaENadaEscolhe) {
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  QPointer<TFrmBiometriaFolhaPonto> f = abre(4);
  EXPECT_EQ(caixas.last().text, "Funcionário não está vinculado a um expediente!");
  // Unlike in the refusals above, &OK stays enabled here, so what keeps a row from being written
  // is that no punch is chosen (-1).
  EXPECT_TRUE(f->bt_ok->isEnabled());
  EXPECT_EQ(f->PontoEscolhido(), -1);
  f->bt_okClick();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FOLHAPONTO").asInt(), 0);
}

TEST_F(UBiometriaFolhaPontoForm, PontoBatidoEmOutroTerminalAvisaESugereDeNovo) {
  plat::test::ScriptedDialogs caixas;
  QPointer<TFrmBiometriaFolhaPonto> f = abre(1);
  ASSERT_EQ(f->PontoEscolhido(), 0);
  {
    // A second connection to the same database plays the other terminal. It punches after the
    // window has made its proposal, so the window's view of the day is out of date when &OK is
    // pressed. The inner block ends the connection before the click.
    plat::Connection outro = plat::Connection::attach(db.options());
    RegistraPonto(outro, 1, QDate(2026, 3, 2), 0, T("07:49"));
  }
  caixas.expectWarning();
  f->bt_okClick();
  ASSERT_TRUE(f);
  // With entry 1 now taken, the window stays open and moves on to exit 1 (code 3). The stored
  // entry keeps the other terminal's 07:49 and not this window's 07:50.
  EXPECT_EQ(f->PontoEscolhido(), 3);
  EXPECT_FALSE(f->rb_Ponto[0]->isEnabled());
  EXPECT_EQ(folha(1, QDate(2026, 3, 2))->Ponto[0], T("07:49"));
  f->bt_cancelarClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f);
  // The row itself exists, made by the other terminal, so the check is on the exit: cancelling
  // must not record the punch that was proposed.
  EXPECT_FALSE(folha(1, QDate(2026, 3, 2))->Ponto[3].isValid());
}

}  // namespace
