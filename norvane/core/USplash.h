#pragma once
// The wait box "Aguarde ..." that long work shows: borderless, centred on the screen, one line of
// large text. Callers create it, set Lb_texto, show it (mostraAgora paints it at once) and close
// it; closing frees it and empties FrmSplash.
#include <QLabel>
#include <QPointer>

#include "platform/ui/WaitBox.h"

class TFrmSplash : public plat::WaitBox {
  Q_OBJECT
 public:
  explicit TFrmSplash(QWidget* parent = nullptr);
  ~TFrmSplash() override;

  QLabel* Lb_texto;

  // Sets the text, shows the box and paints it before returning.
  void MostraAgora(const QString& Texto);

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormClose: frees itself, clears FrmSplash
};

// The wait box shown now, if any.
extern QPointer<TFrmSplash> FrmSplash;

// Creates the wait box with the text and shows it (it becomes FrmSplash).
TFrmSplash* MostraSplash(const QString& Texto);
// Closes and frees FrmSplash, when one is shown.
void FechaSplash();
