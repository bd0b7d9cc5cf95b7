/*
 * Runs a pocket calculator window whose buttons and keyboard both end in Tecla, which picks the
 * handler for a key name. The handlers read the number back from the text of Visor, compute in
 * exact decimals and write the result there, so the display itself holds the number being typed.
 * The first operand, the chosen operation and the flags that make the next digit start a new
 * number sit in the global EstadoCalculadora. An operation key has to store the first operand
 * before "=" or "%" can use it.
 */
#include "norvane/core/UCalculadora.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/Dialogs.h"

// Global rather than a member, so the stored operand and operation outlive the window, which frees
// itself on closing.
TEstadoCalculadora EstadoCalculadora;

const QString MensagemDivisaoPorZero = QStringLiteral("Não existe divisão por zero.");
const QString MensagemDivisaoPorZeroPercentual = QStringLiteral("Não existe divisão por zero");

REGISTRA_FORMULARIO(TFrmCalculadora);

namespace {

// Never returns, which lets NumeroDoVisor use the parsed value right after its checks. The message
// quotes the display text as it was typed.
[[noreturn]] void NaoENumero(const QString& Texto) {
  throw ECalculadora(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Texto).toStdString());
}

// A step of the sums whose result leaves the exact type's range.
template <class F>
plat::Decimal Conta(F f) {
  // Turns the decimal type's range error into the calculator's own exception.
  try {
    return f();
  } catch (const plat::DecimalError&) {
    throw ECalculadora("Estouro de ponto flutuante");
  }
}

// a / b with as many decimals as the exact type holds for the quotient's size.
plat::Decimal Divide(const plat::Decimal& a, const plat::Decimal& b) {
  // Tries the largest number of decimals first and gives up one per failure, so small quotients
  // keep the most digits. The last try, with no decimals, goes through Conta and reports an
  // overflow. Callers test for a zero divisor beforehand.
  for (int casas = plat::Decimal::kMaxScale; casas > 0; --casas) {
    try {
      return a.divide(b, casas, plat::Rounding::HalfAwayFromZero);
    } catch (const plat::DecimalError&) {
      // too large for so many decimals: fewer
    }
  }
  return Conta([&] { return a.divide(b, 0, plat::Rounding::HalfAwayFromZero); });
}

}  // namespace

// The inverse of TextoDoNumero: it also reads the exponent form that function writes, such as
// "1,5E-7". Empty text or a lone comma raises ECalculadora.
plat::Decimal NumeroDoVisor(const QString& Texto) {
  // Digits with one decimal comma (either side may be missing, not both), an optional sign and
  // exponent, blanks around.
  static const QRegularExpression numero(QStringLiteral("^\\s*([+-]?)(\\d*),?(\\d*)(?:[eE]([+-]?\\d+))?\\s*$"));
  const QRegularExpressionMatch m = numero.match(Texto);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) NaoENumero(Texto);
  if (Texto.count(QLatin1Char(',')) > 1) NaoENumero(Texto);
  // Rebuilds the number with a point for the parser: ",5" becomes "0.5" and "5," becomes "5".
  const QString inteiros = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
  const QString texto = m.captured(1) + inteiros + (m.captured(3).isEmpty() ? QString() : QLatin1Char('.') + m.captured(3));
  const std::optional<plat::Decimal> lido = plat::Decimal::parse(texto.toStdString());
  if (!lido) NaoENumero(Texto);
  plat::Decimal v = *lido;
  bool ok = true;
  // An exponent too long for an int clears ok; the limit of 40 either way keeps the loops below
  // short.
  const int expoente = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(&ok);
  if (!ok || expoente > 40 || expoente < -40) NaoENumero(Texto);
  const plat::Decimal dez(10);
  try {
    // Applies the exponent one power of ten at a time: "2E3" goes 2, 20, 200, 2000. Leaving the
    // decimal range on the way is reported as an invalid number.
    for (int i = 0; i < expoente; ++i) v *= dez;
    for (int i = 0; i > expoente; --i) v = v.divide(dez, plat::Decimal::kMaxScale, plat::Rounding::HalfAwayFromZero);
  } catch (const plat::DecimalError&) {
    NaoENumero(Texto);
  }
  return v;
}

QString TextoDoNumero(const plat::Decimal& Valor) {
  if (Valor.isZero()) return QStringLiteral("0");
  // An exact value of up to 15 significant digits comes back whole from the 15 digits of the
  // general form; longer ones are rounded there.
  QString t = QString::number(Valor.toDouble(), 'g', 15);
  const int e = t.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // 1e+20 -> 1E20, 1.5e-07 -> 1,5E-7
    QString mantissa = t.left(e);
    // toInt drops the plus sign and the leading zeros of the exponent.
    const int expoente = t.mid(e + 1).toInt();
    t = mantissa + QLatin1Char('E') + QString::number(expoente);
  }
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t;
}

QPushButton* TFrmCalculadora::Botao(const QString& Caption, const QString& TeclaDoBotao) {
  auto* b = new QPushButton(Caption, this);
  b->setObjectName(QStringLiteral("Bt_") + TeclaDoBotao);
  b->setFocusPolicy(Qt::NoFocus);  // the keys go to the form, not to a button
  b->setMinimumSize(48, 36);
  // The key name is captured by value because the caller's string is gone by the time of the
  // click.
  connect(b, &QPushButton::clicked, this, [this, TeclaDoBotao] { Tecla(TeclaDoBotao); });
  return b;
}

TFrmCalculadora::TFrmCalculadora(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmCalculadora"));
  setCaption(QStringLiteral("Calculadora "));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  // Enter must stay free to act as "=".
  setEnterMovesFocus(false);
  auto* raiz = new QVBoxLayout(this);
  Visor = new QLabel(this);
  Visor->setObjectName(QStringLiteral("Visor"));
  Visor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Visor->setMinimumHeight(40);
  // Without this the label would not paint the white background set in its palette.
  Visor->setAutoFillBackground(true);
  QPalette p = Visor->palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::blue);
  Visor->setPalette(p);
  QFont f = Visor->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 6);
  Visor->setFont(f);
  Visor->setFrameShape(QFrame::Panel);
  Visor->setFrameShadow(QFrame::Sunken);
  raiz->addWidget(Visor);

  auto* teclas = new QGridLayout;
  // Caption and key name differ for two buttons: the one showing "." sends ",", and "Raiz
  // Quadrada" sends "Raiz".
  const struct {
    const char* caption;
    const char* tecla;
    int linha, coluna;
  } botoes[] = {
      {"Corrigir", "Corrigir", 0, 0}, {"C", "C", 0, 1},   {"+/-", "+/-", 0, 2}, {"Raiz Quadrada", "Raiz", 0, 3},
      {"7", "7", 1, 0},               {"8", "8", 1, 1},   {"9", "9", 1, 2},     {"/", "/", 1, 3},
      {"4", "4", 2, 0},               {"5", "5", 2, 1},   {"6", "6", 2, 2},     {"*", "*", 2, 3},
      {"1", "1", 3, 0},               {"2", "2", 3, 1},   {"3", "3", 3, 2},     {"-", "-", 3, 3},
      {"0", "0", 4, 0},               {".", ",", 4, 1},   {"%", "%", 4, 2},     {"+", "+", 4, 3},
      {"=", "=", 5, 0},
  };
  for (const auto& b : botoes) {
    QPushButton* bt = Botao(QString::fromUtf8(b.caption), QString::fromUtf8(b.tecla));
    if (QString::fromUtf8(b.tecla) == QLatin1String("="))
      teclas->addWidget(bt, b.linha, b.coluna, 1, 4);
    else
      teclas->addWidget(bt, b.linha, b.coluna);
  }
  raiz->addLayout(teclas);
  AplicaSkin(this);
}

QString TFrmCalculadora::TextoVisor() const { return Visor->text(); }

void TFrmCalculadora::Mostra(const plat::Decimal& Valor) { Visor->setText(TextoDoNumero(Valor)); }

void TFrmCalculadora::Tecla(const QString& T) {
  if (T.size() == 1 && T.at(0).isDigit())
    Digito(T.at(0));
  else if (T == QLatin1String(","))
    Virgula();
  else if (T == QLatin1String("+"))
    Operacao(1);
  else if (T == QLatin1String("-"))
    Operacao(2);
  else if (T == QLatin1String("*"))
    Operacao(3);
  else if (T == QLatin1String("/"))
    Operacao(4);
  else if (T == QLatin1String("="))
    Igual();
  else if (T == QLatin1String("%"))
    Percentual();
  else if (T == QLatin1String("Raiz"))
    Raiz();
  else if (T == QLatin1String("+/-"))
    TrocaSinal();
  else if (T == QLatin1String("C"))
    Limpa();
  else if (T == QLatin1String("Corrigir"))
    Corrige();
}

void TFrmCalculadora::Digito(QChar D) {
  TEstadoCalculadora& e = EstadoCalculadora;
  // A finished result or a pending new number is replaced by the first digit, not extended.
  if (e.ResultadoMostrado || e.NovoNumero) {
    Visor->clear();
    e.ResultadoMostrado = e.NovoNumero = false;
  }
  Visor->setText(Visor->text() + D);
}

void TFrmCalculadora::Virgula() {
  TEstadoCalculadora& e = EstadoCalculadora;
  if (e.ResultadoMostrado || e.NovoNumero) {
    e.ResultadoMostrado = e.NovoNumero = false;
    // A number may start with the comma: ",5" is read as 0.5. A second comma in the same number is
    // ignored.
    Visor->setText(QStringLiteral(","));
  } else if (!Visor->text().contains(QLatin1Char(','))) {
    Visor->setText(Visor->text() + QLatin1Char(','));
  }
}

void TFrmCalculadora::Operacao(int Codigo) {
  // The display is empty right after an operation, so a second operation key changes nothing.
  if (Visor->text().isEmpty()) return;
  TEstadoCalculadora& e = EstadoCalculadora;
  // Read before anything is stored: an invalid text throws and leaves the earlier operand and
  // operation in place.
  e.PrimeiroOperando = NumeroDoVisor(Visor->text());
  e.Operacao = Codigo;
  Visor->clear();
  if (Codigo == 1) e.NovoNumero = true;
}

void TFrmCalculadora::Igual() {
  if (Visor->text().isEmpty()) return;
  TEstadoCalculadora& e = EstadoCalculadora;
  // Set before the reading and the division test, so the next digit starts afresh even when no
  // result comes out.
  e.ResultadoMostrado = true;
  const plat::Decimal b = NumeroDoVisor(Visor->text());
  e.SegundoOperando = b;
  // The first operand and the operation stay stored: after 10 - 3 = 7, another "=" computes 10 - 7
  // and shows 3.
  const plat::Decimal a = e.PrimeiroOperando;
  switch (e.Operacao) {
    case 1: Mostra(Conta([&] { return a + b; })); break;
    case 2: Mostra(Conta([&] { return a - b; })); break;
    case 3: Mostra(Conta([&] { return a * b; })); break;
    case 4:
      if (b.isZero())
        plat::ShowInformation(MensagemDivisaoPorZero);
      else
        Mostra(Divide(a, b));
      break;
    default: break;
  }
}

// Takes the display as a percentage of the first operand. With 200 stored and 10 typed, p is 0.1:
// "+" gives 220, "-" gives 180, "*" gives 20 and "/" divides 200 by 20, giving 10.
void TFrmCalculadora::Percentual() {
  if (Visor->text().isEmpty()) return;
  TEstadoCalculadora& e = EstadoCalculadora;
  e.ResultadoMostrado = true;
  const plat::Decimal segundo = NumeroDoVisor(Visor->text());
  e.SegundoOperando = segundo;
  const plat::Decimal a = e.PrimeiroOperando;
  const plat::Decimal p = Divide(segundo, plat::Decimal(100));
  switch (e.Operacao) {
    case 1: Mostra(Conta([&] { return a + p * a; })); break;
    case 2: Mostra(Conta([&] { return a - p * a; })); break;
    case 3: Mostra(Conta([&] { return p * a; })); break;
    case 4: {
      // The percentage of the first operand is the divisor: zero when either operand is.
      const plat::Decimal divisor = Conta([&] { return p * a; });
      if (divisor.isZero())
        plat::ShowInformation(MensagemDivisaoPorZeroPercentual);
      else
        Mostra(Divide(a, divisor));
      break;
    }
    default: break;
  }
}

void TFrmCalculadora::Raiz() {
  if (Visor->text().isEmpty()) return;
  const plat::Decimal v = NumeroDoVisor(Visor->text());
  // Tested first because std::sqrt of a negative gives NaN, not an error.
  if (v.sign() < 0) throw ECalculadora("Operação de ponto flutuante inválida");
  // The root passes through a double and is rounded to 15 decimals. The pending operation is
  // untouched: 9 + 16, root, "=" shows 13.
  const plat::Decimal raiz = Conta([&] { return plat::Decimal::fromDouble(std::sqrt(v.toDouble()), 15, plat::Rounding::HalfAwayFromZero); });
  EstadoCalculadora.ResultadoMostrado = true;
  Mostra(raiz);
}

// Reads and rewrites the whole number, so "5," becomes "-5" without its comma.
void TFrmCalculadora::TrocaSinal() { Mostra(-NumeroDoVisor(Visor->text())); }

void TFrmCalculadora::Limpa() {
  // Clears only the number being typed: 8 + 5, C, 2, "=" still gives 10. The flag lets the next
  // digit replace the "0".
  EstadoCalculadora.NovoNumero = true;
  Visor->setText(QStringLiteral("0"));
}

void TFrmCalculadora::Corrige() {
  QString t = Visor->text();
  t.chop(1);
  Visor->setText(t);
  // Removing the last character falls back to "0", as the C key does.
  if (t.isEmpty()) Limpa();
}

void TFrmCalculadora::formKeyDown(plat::FormKey& Key) {
  // Ctrl and Alt combinations leave unhandled, so shortcuts keep working.
  if (Key.ctrl() || Key.alt()) return;
  QString tecla;
  switch (Key.key) {
    case Qt::Key_Backspace: tecla = QStringLiteral("Corrigir"); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: tecla = QStringLiteral("="); break;
    case Qt::Key_Escape: tecla = QStringLiteral("C"); break;
    case Qt::Key_Home: tecla = QStringLiteral("%"); break;
    default:
      // Matched by the typed text, not the key code, so the main keys and the numeric keypad act
      // alike.
      if (Key.text.size() == 1 && (Key.text.at(0).isDigit() || QStringLiteral(",+-*/%").contains(Key.text)))
        tecla = Key.text;
      break;
  }
  // Set before Tecla runs, since a handler may throw.
  Key.handled = true;  // every other key is ignored
  if (!tecla.isEmpty()) Tecla(tecla);
}
