// The calculator: key sequences and what the display shows, the division-by-zero messages, the
// errors of a display that is no number, the keyboard map and the state kept between windows.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "norvane/core/UCalculadora.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ScriptedDialogs;

namespace {

// EstadoCalculadora outlives the windows, so an operand or a pending operation left by one test
// would enter the sums of the next. Assigning a default state drops both; the callers do this
// before they build a window.
void Zera() { EstadoCalculadora = TEstadoCalculadora{}; }

// Presses the keys, given as the buttons name them and separated by blanks.
void Pressiona(TFrmCalculadora& c, const char* teclas) {
  // A key name may have several characters, such as "Corrigir" or "+/-", so the blank is what ends
  // a key. The number twelve must be given as "1 2", because "12" would reach Tecla as a single
  // key of that name.
  for (const QString& t : QString::fromUtf8(teclas).split(' ', Qt::SkipEmptyParts)) c.Tecla(t);
}

// One case, shared by two suites that read teclas differently: Calculadora takes button names
// separated by blanks, CalculadoraDoMenu takes the words of TeclasNoFoco.
struct Sequencia {
  // Becomes the last part of the test's name, so it must be unique within its suite and hold just
  // letters, digits or underscores, as googletest demands.
  const char* nome;
  const char* teclas;
  // The exact display text, with the decimal comma. A trailing comma counts: "4," and "4" are
  // different displays.
  const char* visor;
};

class Calculadora : public ::testing::TestWithParam<Sequencia> {
 protected:
  // Runs before the test body builds its window, so each case begins with no operand and no
  // pending operation.
  void SetUp() override { Zera(); }
};

}  // namespace

TEST_P(Calculadora, OVisorMostraOResultado) {
  TFrmCalculadora c;
  EXPECT_EQ(c.TextoVisor(), "");  // the display starts empty
  Pressiona(c, GetParam().teclas);
  EXPECT_EQ(c.TextoVisor(), QString::fromUtf8(GetParam().visor));
}

// The percentage is taken of the first operand: 10% of 200 is 20, so + gives 220 and - gives 180,
// while 200 / 50% divides 200 by 100 and gives 2. A second = after 5 + 3 gives 13, which is 8 plus
// the first operand 5; repeating the 3 would give 11. C clears the display but keeps the pending
// sum, so 9 + C 1 = is 10. Results show at most fifteen significant digits, and 1E7 times 1E8,
// which needs sixteen, appears as 1E15.
INSTANTIATE_TEST_SUITE_P(
    Teclas, Calculadora,
    ::testing::Values(Sequencia{"Soma", "5 + 3 =", "8"}, Sequencia{"IgualDeNovoRepeteAOperacao", "5 + 3 = =", "13"},
                      Sequencia{"Subtracao", "8 - 3 =", "5"}, Sequencia{"Multiplicacao", "6 * 7 =", "42"},
                      Sequencia{"DivisaoComVirgula", "7 / 2 =", "3,5"},
                      Sequencia{"DizimaComQuinzeAlgarismos", "1 / 3 =", "0,333333333333333"},
                      Sequencia{"SomaDeDecimaisSemResiduo", "0 , 1 + 0 , 2 =", "0,3"},
                      Sequencia{"PercentualNaSoma", "2 0 0 + 1 0 %", "220"},
                      Sequencia{"PercentualNaMultiplicacao", "2 0 0 * 1 0 %", "20"},
                      Sequencia{"PercentualNaSubtracao", "2 0 0 - 1 0 %", "180"},
                      Sequencia{"PercentualNaDivisao", "2 0 0 / 5 0 %", "2"},
                      Sequencia{"PercentualSemOperacaoNaoFazNada", "5 0 %", "50"},
                      Sequencia{"TrocaDeSinal", "2 , 5 +/-", "-2,5"}, Sequencia{"TrocaDeSinalDuasVezes", "2 , 5 +/- +/-", "2,5"},
                      Sequencia{"CorrigirDuasVezesDaZero", "1 2 Corrigir Corrigir", "0"},
                      Sequencia{"CorrigirTiraOUltimo", "1 2 Corrigir", "1"},
                      Sequencia{"RaizQuadrada", "8 1 Raiz", "9"}, Sequencia{"VirgulaSoUmaVez", "1 , , 5", "1,5"},
                      Sequencia{"VirgulaPrimeiro", ", 5 + 1 =", "1,5"},
                      Sequencia{"DigitoDepoisDoResultadoComecaOutroNumero", "5 + 3 = 2", "2"},
                      Sequencia{"VirgulaDepoisDoResultadoComecaOutroNumero", "5 + 3 = ,", ","},
                      Sequencia{"CMostraZero", "4 C", "0"}, Sequencia{"DigitoDepoisDoCComecaOutroNumero", "4 C 5", "5"},
                      Sequencia{"CGuardaOsOperandos", "9 + C 1 =", "10"},
                      Sequencia{"OperacaoComVisorVazioNaoFazNada", "+ 4", "4"},
                      Sequencia{"NumeroGrandeEmNotacaoCientifica", "1 0 0 0 0 0 0 0 * 1 0 0 0 0 0 0 0 0 =", "1E15"},
                      Sequencia{"SubtracaoExataDeDecimais", "1 0 - 9 , 9 =", "0,1"},
                      Sequencia{"SubtracaoExataDeCentavos", "1 0 0 - 9 9 , 9 9 =", "0,01"},
                      Sequencia{"SomaExataDeCentavos", "1 , 0 5 - 0 , 0 5 =", "1"},
                      Sequencia{"MultiplicacaoExata", "1 , 1 * 1 , 1 =", "1,21"},
                      Sequencia{"PercentualExato", "1 9 , 9 9 - 1 0 %", "17,991"},
                      Sequencia{"DivisaoDeCentavos", "0 , 3 / 0 , 1 =", "3"},
                      Sequencia{"DivisaoComQuocienteGrande", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 / 3 =", "3,33333333333333E18"}),
    [](const ::testing::TestParamInfo<Sequencia>& i) { return std::string(i.param.nome); });

// The box opens while "=" is being handled, so its answer has to be scripted before the keys are
// pressed. The display keeps the divisor 0, and the text is compared with its final full stop,
// which the percentage message does not have.
TEST(CalculadoraMensagens, DivisaoPorZeroNoIgualMostraAMensagemEMantemOVisor) {
  Zera();
  TFrmCalculadora c;
  ScriptedDialogs caixas;
  caixas.expectInformation();
  Pressiona(c, "7 / 0 =");
  EXPECT_EQ(caixas.last().text, "Não existe divisão por zero.");
  EXPECT_EQ(c.TextoVisor(), "0");
}

// Both cases end in a zero divisor by different ways: 50% of 0 is 0, and 0% of 5 is 0. The display
// keeps the percentage as typed, 50 or 0.
TEST(CalculadoraMensagens, PercentualDepoisDaDivisaoComOperandoZeroMostraAMensagem) {
  for (auto [teclas, visor] : {std::pair{"0 / 5 0 %", "50"}, {"5 / 0 %", "0"}}) {
    // Reset on each pass, since the division refused in the first case could otherwise still be
    // pending in the second.
    Zera();
    TFrmCalculadora c;
    ScriptedDialogs caixas;
    caixas.expectInformation();
    Pressiona(c, teclas);
    EXPECT_EQ(caixas.last().text, "Não existe divisão por zero") << teclas;
    EXPECT_EQ(c.TextoVisor(), visor) << teclas;
  }
}

// An operation reads its operand from the display, so a lone comma makes "+" throw and the text
// stays. An empty display is treated by key: "+" ignores it, as the case "+ 4" shows, while "+/-"
// throws. The root of -5 is refused in the same way and leaves -5 in place.
TEST(CalculadoraErros, VisorQueNaoENumeroFalhaEFicaComoEstava) {
  Zera();
  TFrmCalculadora c;
  c.Tecla(",");
  EXPECT_THROW(c.Tecla("+"), ECalculadora);
  EXPECT_EQ(c.TextoVisor(), ",");
  // The second window would otherwise start from whatever state the first one left.
  Zera();
  TFrmCalculadora d;
  EXPECT_THROW(d.Tecla("+/-"), ECalculadora);  // an empty display is no number
  Pressiona(d, "5 +/-");
  EXPECT_THROW(d.Tecla("Raiz"), ECalculadora);
  EXPECT_EQ(d.TextoVisor(), "-5");
}

TEST(CalculadoraNumeros, LeituraEEscritaComVirgula) {
  using plat::Decimal;
  // One side of the comma may be empty, so ",5" and "5," are numbers, but a comma alone is not.
  // The exponent form has to be readable too, because a result shown as 1E15 can be the operand of
  // the next key.
  EXPECT_EQ(NumeroDoVisor("12,5"), Decimal::fromString("12.5"));
  EXPECT_EQ(NumeroDoVisor("-3"), Decimal(-3));
  EXPECT_EQ(NumeroDoVisor(",5"), Decimal::fromString("0.5"));
  EXPECT_EQ(NumeroDoVisor("5,"), Decimal(5));
  EXPECT_EQ(NumeroDoVisor("1,5E3"), Decimal(1500));
  EXPECT_EQ(NumeroDoVisor("1,5E-7"), Decimal::fromString("0.00000015"));
  EXPECT_EQ(NumeroDoVisor("9,9"), Decimal::fromString("9.9"));  // exact, no binary residue
  // The point is refused even as a decimal separator: "1.5" throws, it is not read as 15 or as one
  // and a half.
  for (const char* ruim : {"", ",", "1.5", "1,2,3", "abc", "-"}) EXPECT_THROW(NumeroDoVisor(ruim), ECalculadora) << ruim;
  EXPECT_EQ(TextoDoNumero(Decimal::fromString("2.5")), "2,5");
  // A negated zero must not show a minus sign.
  EXPECT_EQ(TextoDoNumero(-Decimal()), "0");
  EXPECT_EQ(TextoDoNumero(Decimal::fromString("100000000000000000000")), "1E20");
  EXPECT_EQ(TextoDoNumero(Decimal::fromString("0.00000015")), "1,5E-7");
  EXPECT_EQ(TextoDoNumero(Decimal::fromString("0.1")), "0,1");
}

TEST(CalculadoraTeclado, MapaDeTeclas) {
  Zera();
  TFrmCalculadora c;
  c.show();
  // These events go straight to the form, whatever control has the focus; the suite on the menu's
  // calculator covers the way through the focus.
  QTest::keyClicks(&c, "12+3");
  QTest::keyClick(&c, Qt::Key_Return);
  EXPECT_EQ(c.TextoVisor(), "15");
  QTest::keyClick(&c, Qt::Key_Escape);  // "C"
  EXPECT_EQ(c.TextoVisor(), "0");
  EXPECT_TRUE(c.isVisible());
  QTest::keyClicks(&c, "4,5");
  EXPECT_EQ(c.TextoVisor(), "4,5");
  QTest::keyClick(&c, Qt::Key_Backspace);  // "Corrigir"
  EXPECT_EQ(c.TextoVisor(), "4,");
  // The "=" character is among the ignored ones: on the keyboard the result comes from Return or
  // Enter.
  QTest::keyClicks(&c, ".a=x");  // not keys of the calculator
  EXPECT_EQ(c.TextoVisor(), "4,");
  QTest::keyClick(&c, Qt::Key_Escape);
  QTest::keyClicks(&c, "200*10");
  QTest::keyClick(&c, Qt::Key_Home);  // "%"
  EXPECT_EQ(c.TextoVisor(), "20");
  // Nothing is cleared first. The 6 starts a new number after the percentage result, and 2 is
  // right only if nothing of 200*10 enters the new division.
  QTest::keyClicks(&c, "6/3");
  QTest::keyClick(&c, Qt::Key_Enter);
  EXPECT_EQ(c.TextoVisor(), "2");
  // 4% of 9 is 0,36, and 9 less 0,36 is 8,64.
  QTest::keyClicks(&c, "9-4%");
  EXPECT_EQ(c.TextoVisor(), "8,64");
}

// Each button is found by its object name, "Bt_" followed by the key's name. The sequence is 9,5 *
// 2 =, which gives 19.
TEST(CalculadoraBotoes, OsBotoesDigitamComoAsTeclas) {
  Zera();
  TFrmCalculadora c;
  // The blank at the end is part of the caption and of the comparison.
  EXPECT_EQ(c.caption(), "Calculadora ");
  for (const char* b : {"Bt_9", "Bt_,", "Bt_5", "Bt_*", "Bt_2", "Bt_="}) {
    auto* bt = c.findChild<QPushButton*>(QString::fromLatin1(b));
    // Stops the test before a missing button is dereferenced.
    ASSERT_TRUE(bt) << b;
    bt->click();
  }
  EXPECT_EQ(c.TextoVisor(), "19");
  // Name and label differ here: the button named for the comma shows a point, yet it types a
  // comma.
  EXPECT_EQ(c.findChild<QPushButton*>("Bt_,")->text(), ".");
  EXPECT_TRUE(c.findChild<QPushButton*>("Bt_Raiz"));
}

TEST(CalculadoraEstado, UmaJanelaNovaContinuaDoUltimoEstadoComOVisorVazio) {
  Zera();
  {
    // The inner block destroys this window before the next is built, so the 5 and the "+" can
    // reach the second one just through EstadoCalculadora.
    TFrmCalculadora c;
    Pressiona(c, "5 +");
  }
  TFrmCalculadora d;
  EXPECT_EQ(d.TextoVisor(), "");
  Pressiona(d, "3 =");
  EXPECT_EQ(d.TextoVisor(), "8");
}

TEST(CalculadoraEstado, AbrirNaoMudaOSeparadorDecimalDoPrograma) {
  // A default-built QLocale copies the program's locale at this moment, so a later change of the
  // default would show up as a difference below.
  const QLocale antes;
  {
    TFrmCalculadora c;
    Pressiona(c, "1 , 5 + 1 =");
    EXPECT_EQ(c.TextoVisor(), "2,5");
  }
  EXPECT_EQ(QLocale().name(), antes.name());
  EXPECT_EQ(QLocale().decimalPoint(), antes.decimalPoint());
  EXPECT_EQ(QString::number(1.5), "1.5");
}

// ---- The keyboard map on the calculator opened from the menu ------------------------------------

namespace {

// Keys as the keyboard sends them: to the control that has the focus. "Enter", "Teclado" (the
// keypad's Enter), "Esc", "Apaga" (Backspace) and "Home" are named; every other word is typed
// character by character.
void TeclasNoFoco(const char* teclas) {
  // Static, so the times keep rising from one call to the next and no two events sent from here
  // carry the same one.
  static quint64 momento = 9000000;
  // The focus is looked up again for each key, since the key before may have moved it. The
  // assertion leaves just this lambda, so without a focused control each remaining key reports its
  // own failure.
  auto envia = [](int tecla, const QString& texto) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco) << "no control has the focus";
    QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    press.setTimestamp(++momento);
    QApplication::sendEvent(foco, &press);
    QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    release.setTimestamp(++momento);
    QApplication::sendEvent(foco, &release);
  };
  // A blank ends a word and is not typed. For a plain character the key code is its capital, as Qt
  // numbers letters, while the text keeps the case: "a" goes out as Key_A with the text "a".
  for (const QString& t : QString::fromUtf8(teclas).split(' ', Qt::SkipEmptyParts)) {
    if (t == QLatin1String("Enter")) envia(Qt::Key_Return, QStringLiteral("\r"));
    else if (t == QLatin1String("Teclado")) envia(Qt::Key_Enter, QStringLiteral("\r"));
    else if (t == QLatin1String("Esc")) envia(Qt::Key_Escape, QString(QChar(27)));
    else if (t == QLatin1String("Apaga")) envia(Qt::Key_Backspace, QStringLiteral("\b"));
    else if (t == QLatin1String("Home")) envia(Qt::Key_Home, QString());
    else
      for (QChar c : t) envia(c.toUpper().unicode(), QString(c));
  }
}

class CalculadoraDoMenu : public ::testing::TestWithParam<Sequencia> {
 protected:
  void SetUp() override {
    Zera();
    principal = std::make_unique<TFrmPrincipal>();
    principal->show();
    principal->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and TeclasNoFoco would have no
    // receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  }
  void TearDown() override {
    // A test may end with the calculator open or already gone, so it is looked up by name and may
    // be null.
    if (QWidget* c = Formulario(QStringLiteral("TFrmCalculadora"))) c->close();
    // No event loop runs between tests, so deletions put off by the close are carried out here,
    // while the main window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principal.reset();
  }
  std::unique_ptr<TFrmPrincipal> principal;
};

}  // namespace

// The test never sets the focus itself: the keys arrive just if opening from the menu leaves the
// focus inside the calculator.
TEST_P(CalculadoraDoMenu, OMapaDeTeclasFuncionaSoComOTeclado) {
  principal->CalculadoraClick();
  auto* c = qobject_cast<TFrmCalculadora*>(Formulario(QStringLiteral("TFrmCalculadora")));
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->isMdiChild());
  TeclasNoFoco(GetParam().teclas);
  EXPECT_EQ(c->TextoVisor(), QString::fromUtf8(GetParam().visor));
  EXPECT_TRUE(c->isVisible());  // Esc is "C", it does not close the calculator
}

// The blank in "7 .a=x" merely splits two words, so the display must still read 7 after the four
// ignored characters.
INSTANTIATE_TEST_SUITE_P(
    Teclado, CalculadoraDoMenu,
    ::testing::Values(Sequencia{"SomaEIgualNoEnter", "12+3 Enter", "15"},
                      Sequencia{"IgualNoEnterDoTecladoNumerico", "6/3 Teclado", "2"},
                      Sequencia{"EscLimpa", "12 Esc", "0"},
                      Sequencia{"BackspaceCorrige", "4,5 Apaga", "4,"},
                      Sequencia{"HomeEPercentual", "200*10 Home", "20"},
                      Sequencia{"TeclaDePercentual", "9-4%", "8,64"},
                      Sequencia{"VirgulaDecimalExata", "10-9,9 Enter", "0,1"},
                      Sequencia{"CentavosExatos", "100-99,99 Enter", "0,01"},
                      Sequencia{"OutrasTeclasNaoFazemNada", "7 .a=x", "7"}),
    [](const ::testing::TestParamInfo<Sequencia>& i) { return std::string(i.param.nome); });
