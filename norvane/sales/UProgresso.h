#pragma once
// The progress window of the long document conversions (a quote into an order, a customer return
// into a new order, a service-order quote into a service order): a borderless light-green window,
// 315 x 57, centred on the desktop, with a bar and one line of text. Its caller creates and shows
// it, steps it by the bar's position and closes it; it frees itself and clears its form variable.
#include <QColor>

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;

class TFrmProgresso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmProgresso(QWidget* parent = nullptr);
  ~TFrmProgresso() override;

  QProgressBar* ProgressBar1;
  QLabel* lb_titulo;  // "ABRINDO CUPOM..." until the caller sets it

  void DefineMaximo(int Maximo);
  // Sets the bar and repaints the window at once (the work runs on the user-interface thread).
  void DefinePosicao(int Posicao);
  int Posicao() const;
  int Maximo() const;
  void DefineCor(const QColor& Cor);
  QColor Cor() const;

 protected:
  void formClose(plat::CloseAction& Action) override;
};

// The form variable: the progress window now shown, or nullptr.
TFrmProgresso* FrmProgresso();
// Every position a progress window was set to since the last call (in order), for the checks of a
// conversion's steps; cleared by the call.
std::vector<int> PosicoesDoProgresso();
