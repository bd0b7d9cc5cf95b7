/*
 * Follows the application's focus changes and recolours edit controls through their palettes. Each
 * newly focused widget is first mapped to the control that carries the colour; then the remembered
 * control turns white and the new one takes the focus colour. Controls that take no part are
 * remembered too, so moving from an edit to a button still whitens the edit.
 */
#include "platform/ui/FocusHighlight.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace plat {

FocusHighlight::FocusHighlight(QColor focusColor, QObject* parent) : QObject(parent), color_(focusColor) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

FocusHighlight::~FocusHighlight() = default;

QWidget* FocusHighlight::colourTarget(QWidget* w) {
  if (!w) return nullptr;
  if (qobject_cast<QLineEdit*>(w) && w->parentWidget()) {
    QWidget* p = w->parentWidget();
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return p;
  }
  return w;
}

bool FocusHighlight::takesPart(QWidget* control) {
  return qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
         qobject_cast<QAbstractSpinBox*>(control);
}

QColor FocusHighlight::backgroundOf(QWidget* control) {
  return control->palette().color(QPalette::Active, QPalette::Base);
}

void FocusHighlight::setBackground(QWidget* control, const QColor& colour) {
  QPalette p = control->palette();
  // The Disabled group is not touched, so a disabled control keeps its own colours.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Base, colour);
    p.setColor(group, QPalette::Window, colour);
  }
  control->setPalette(p);
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    combo->lineEdit()->setPalette(p);
}

void FocusHighlight::focusMoved(QWidget* now) {
  now = colourTarget(now);
  if (!now) {
    remembered_ = nullptr;
    return;
  }
  // Focus passing between a combo box and its inner line edit maps to the same target and repaints
  // nothing.
  if (now == remembered_) return;
  QPointer<QWidget> old = remembered_;
  remembered_ = now;
  if (old && takesPart(old)) setBackground(old, Qt::white);
  if (takesPart(now)) setBackground(now, color_);
}

}  // namespace plat
