/*
 * A typed point never reaches the edit: its key press is swallowed and a comma press is sent to
 * the same widget, which this filter then lets through.
 */
#include "norvane/staff/U_EntradaDecimal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

class TPontoViraVirgula : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* Alvo, QEvent* Evento) override {
    if (Evento->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(Evento);
    if (k->text() != QStringLiteral(".")) return false;
    QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","));
    QApplication::sendEvent(Alvo, &virgula);
    return true;
  }
};

}  // namespace

void PontoViraVirgula(QWidget* Edit) {
  // The edit is the filter's parent and deletes it; null is ignored.
  if (Edit) Edit->installEventFilter(new TPontoViraVirgula(Edit));
}
