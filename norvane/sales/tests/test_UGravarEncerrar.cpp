// The closing dialog of a sales order and the confirmation around it: the answer of each button
// and of Esc, the checks that stop before the dialog, "Gravar" taken away when only closing is
// allowed.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "norvane/sales/UGravarEncerrar.h"
#include "platform/ui/testing/ModalScript.h"

namespace {

// Delivers the press and release straight to the widget and returns only once both are handled.
// Escape carries character 27 as its text and any other code carries "\r", so the helper fits Esc
// and the Enter keys only. The static counter keeps timestamps rising across calls: 5000001 and
// 5000002 for the first key, 5000003 for the next press.
void Tecla(QWidget* Alvo, int Codigo) {
  static quint64 Momento = 5000000;
  const QString Texto = Codigo == Qt::Key_Escape ? QString(QChar(27)) : QStringLiteral("\r");
  QKeyEvent Press(QEvent::KeyPress, Codigo, {}, Texto);
  Press.setTimestamp(++Momento);
  QApplication::sendEvent(Alvo, &Press);
  QKeyEvent Release(QEvent::KeyRelease, Codigo, {}, Texto);
  Release.setTimestamp(++Momento);
  // Alvo is used again after the press was handled, so it has to outlive whatever the press
  // triggers.
  QApplication::sendEvent(Alvo, &Release);
}

TEST(UGravarEncerrarDialogo, BotoesDicasEResposta) {
  auto* F = new TFrmGravarEncerrar();
  F->show();
  QApplication::processEvents();
  EXPECT_EQ(F->caption(), "Fechamento de Pré-Venda");
  EXPECT_EQ(F->bt_Encerrar->text(), "Encerrar");
  EXPECT_EQ(F->bt_Gravar->text(), "Gravar");
  F->bt_Gravar->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(F->lb_Dica->text(), "Grava e Continua a Pré-Venda");
  F->bt_Encerrar->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(F->lb_Dica->text(), "Finaliza e Imprime a Pré-Venda");
  // A value neither button gives, so "gravar" below can only come from the click.
  OpcaoGravarEncerrar = "nenhuma";
  F->bt_Gravar->click();
  EXPECT_EQ(OpcaoGravarEncerrar, "gravar");
  // processEvents does not carry out deferred deletions by itself, so they are flushed here; F
  // must not be touched afterwards.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The defaults describe an order that passes the checks, so each case names only what differs. A
// null Acao also switches off the assertions about the dialog.
struct CasoConfirma {
  const char* Nome;
  bool Valida = true;
  bool DescontoPassa = true;
  bool Gravando = false;
  bool SoEncerrar = false;
  const char* Acao = nullptr;  // "encerrar", "gravar", "esc", "enter"; null: no dialog expected
  // Serves both as the expected return value and as the expected count of GravarClick calls, 1 or
  // 0.
  bool EsperaGravou = false;
  bool EsperaEncerrar = false;
};

// GoogleTest finds this by argument lookup and shows the readable name in failures, since the test
// names carry only an index.
void PrintTo(const CasoConfirma& C, std::ostream* os) { *os << C.Nome; }

struct UGravarEncerrarConfirma : ::testing::TestWithParam<CasoConfirma> {};

TEST_P(UGravarEncerrarConfirma, ConfirmaAGravacao) {
  const CasoConfirma& C = GetParam();
  int Gravacoes = 0, Focos = 0;
  bool Encerrar = true;  // the wish to close is cleared before the dialog
  bool GravarHabilitado = true;
  TConfirmacaoGravacao P;
  P.ValidaPedido = [&] { return C.Valida; };
  P.VerificaDescontoAcima = [&] { return C.DescontoPassa; };
  P.GravandoPedido = C.Gravando;
  P.SoEncerrar = C.SoEncerrar;
  // The only writer of Encerrar, which starts true; a false at the end proves this callback ran.
  P.DefineEncerrarAoGravar = [&](bool E) { Encerrar = E; };
  P.GravarClick = [&] { ++Gravacoes; };
  P.FocaProximoControle = [&] { ++Focos; };
  bool Resultado = false;
  {
    plat::test::ModalScript Script;
    if (C.Acao) {
      const QByteArray Acao(C.Acao);
      // Acao is copied because the step runs later, inside ConfirmaGravacao, when the local of
      // this block is already gone.
      Script.then<TFrmGravarEncerrar>([&, Acao](TFrmGravarEncerrar* F) {
        GravarHabilitado = F->bt_Gravar->isEnabled();
        if (Acao == "encerrar") F->bt_Encerrar->click();
        if (Acao == "gravar") F->bt_Gravar->click();
        if (Acao == "esc") Tecla(F->bt_Encerrar, Qt::Key_Escape);
        if (Acao == "enter") Tecla(F->bt_Encerrar, Qt::Key_Return);
      });
    }
    Resultado = ConfirmaGravacao(P);
  }
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Resultado, C.EsperaGravou);
  EXPECT_EQ(Gravacoes, C.EsperaGravou ? 1 : 0);
  // Without a dialog OpcaoGravarEncerrar may still hold the answer of an earlier case, so it is
  // not compared.
  if (C.Acao) {
    EXPECT_EQ(Encerrar, C.EsperaEncerrar);
    EXPECT_EQ(GravarHabilitado, !C.SoEncerrar);
    EXPECT_EQ(Focos, C.EsperaGravou ? 0 : 1);
    EXPECT_EQ(OpcaoGravarEncerrar, QByteArray(C.Acao) == "enter"  ? QString("encerrar")
                                   : QByteArray(C.Acao) == "esc" ? QString("nenhuma")
                                                                 : QString::fromLatin1(C.Acao));
  }
}

// Designated initializers must follow the field order of CasoConfirma. Names come from the index,
// "caso0" for the first, because GoogleTest does not accept the spaces in Nome; inserting a case
// renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Casos, UGravarEncerrarConfirma,
    ::testing::Values(CasoConfirma{.Nome = "pedido invalido", .Valida = false},
                      CasoConfirma{.Nome = "desconto acima recusado", .DescontoPassa = false},
                      CasoConfirma{.Nome = "gravacao em andamento", .Gravando = true},
                      CasoConfirma{.Nome = "encerrar", .Acao = "encerrar", .EsperaGravou = true, .EsperaEncerrar = true},
                      CasoConfirma{.Nome = "enter no encerrar", .Acao = "enter", .EsperaGravou = true,
                                   .EsperaEncerrar = true},
                      CasoConfirma{.Nome = "gravar", .Acao = "gravar", .EsperaGravou = true},
                      CasoConfirma{.Nome = "esc sem escolha", .Acao = "esc"},
                      CasoConfirma{.Nome = "so encerrar", .SoEncerrar = true, .Acao = "encerrar", .EsperaGravou = true,
                                   .EsperaEncerrar = true}),
    [](const ::testing::TestParamInfo<CasoConfirma>& I) { return "caso" + std::to_string(I.index); });

}  // namespace
