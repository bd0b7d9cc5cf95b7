#pragma once
// The on-screen calculator ("Calculadora "): digits, the decimal comma, the four operations, "=",
// "%", square root, sign change, "C" and "Corrigir", on its buttons and on the keyboard (Backspace
// "Corrigir", Enter "=", Esc "C", "," the comma, Home "%", the digits and the operation keys
// themselves; every other key is ignored).
//
// The operands and the operation are kept while the program runs, so a new calculator window
// continues from the last state; only its display starts empty. Numbers are shown with a decimal
// comma in the shortest general form (15 significant digits). The calculator formats and reads its
// own numbers: opening it changes nothing of the program's number formats.
//
// The sums are worked in the exact decimal type, as money is: 10 - 9,9 is 0,1 and 100 - 99,99 is
// 0,01. A quotient keeps 18 decimals (fewer when its whole part is too large for them), a square
// root 15; both are then shown with 15 significant digits.
#include <QString>
#include <stdexcept>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

// The state kept between calculator windows.
struct TEstadoCalculadora {
  plat::Decimal PrimeiroOperando;
  plat::Decimal SegundoOperando;
  int Operacao = 0;                 // 1 add, 2 subtract, 3 multiply, 4 divide; 0 before any
  bool ResultadoMostrado = false;   // the next digit or comma starts a new number
  bool NovoNumero = false;          // set by "+" and "C": the same
};
extern TEstadoCalculadora EstadoCalculadora;

// A display that is not a number ("," alone, an empty display), the square root of a negative
// number, or a result beyond the exact type's range: the error reaches the program's error box
// and the display stays as it was.
class ECalculadora : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The messages of a division by zero, after "=" and after "%".
extern const QString MensagemDivisaoPorZero;
extern const QString MensagemDivisaoPorZeroPercentual;

// The number of a display ("12,5", "-3", "1,5E20"); throws ECalculadora when it is none.
plat::Decimal NumeroDoVisor(const QString& Texto);
// A number as the display shows it: decimal comma, at most 15 significant digits ("2,5", "0,3",
// "1E20" and "1,5E-7" beyond them).
QString TextoDoNumero(const plat::Decimal& Valor);

class TFrmCalculadora : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCalculadora(QWidget* parent = nullptr);

  QString TextoVisor() const;

  // The keys, as the buttons name them: "0".."9", ",", "+", "-", "*", "/", "=", "%", "Raiz",
  // "+/-", "C", "Corrigir".
  void Tecla(const QString& Tecla);

  QLabel* Visor;

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Digito(QChar Digito);
  void Virgula();
  void Operacao(int Codigo);
  void Igual();
  void Percentual();
  void Raiz();
  void TrocaSinal();
  void Limpa();
  void Corrige();
  void Mostra(const plat::Decimal& Valor);
  QPushButton* Botao(const QString& Caption, const QString& Tecla);
};
