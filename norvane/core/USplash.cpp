/*
 * Shows and disposes of the wait box, with FrmSplash tracking the latest one. Closing or
 * destroying a box clears that pointer only when it still names that box, so an older box going
 * away leaves a newer one registered.
 */
#include "norvane/core/USplash.h"

#include <QCloseEvent>

QPointer<TFrmSplash> FrmSplash;

TFrmSplash::TFrmSplash(QWidget* parent) : plat::WaitBox(parent), Lb_texto(label()) {
  setObjectName(QStringLiteral("FrmSplash"));
}

TFrmSplash::~TFrmSplash() {
  if (FrmSplash == this) FrmSplash = nullptr;
}

void TFrmSplash::MostraAgora(const QString& Texto) {
  setText(Texto);
  showNow();
}

void TFrmSplash::closeEvent(QCloseEvent* event) {
  plat::WaitBox::closeEvent(event);
  if (FrmSplash == this) FrmSplash = nullptr;
  deleteLater();
}

TFrmSplash* MostraSplash(const QString& Texto) {
  auto* s = new TFrmSplash;
  FrmSplash = s;
  s->MostraAgora(Texto);
  return s;
}

void FechaSplash() {
  if (TFrmSplash* s = FrmSplash) {
    s->hide();
    s->close();
  }
  FrmSplash = nullptr;
}
