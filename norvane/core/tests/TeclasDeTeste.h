#pragma once
// A key pressed and released on a control, as the keyboard sends it: each press a new event with a
// time of its own, so the forms' key preview takes it as a new key even when it goes to a parent
// of the control that received the last one.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void PressionaTecla(QWidget* Alvo, int Tecla, Qt::KeyboardModifiers Modificadores = {}) {
  static quint64 momento = 1000000;
  QString texto;
  if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter)
    texto = QStringLiteral("\r");
  else if (Tecla == Qt::Key_Escape)
    texto = QString(QChar(27));
  else if (Tecla == Qt::Key_Backspace)
    texto = QStringLiteral("\b");
  else if ((Modificadores & Qt::ControlModifier) && Tecla >= Qt::Key_A && Tecla <= Qt::Key_Z)
    texto = QString(QChar(Tecla - Qt::Key_A + 1));
  QKeyEvent press(QEvent::KeyPress, Tecla, Modificadores, texto);
  press.setTimestamp(++momento);
  QApplication::sendEvent(Alvo, &press);
  QKeyEvent release(QEvent::KeyRelease, Tecla, Modificadores, texto);
  release.setTimestamp(++momento);
  QApplication::sendEvent(Alvo, &release);
}
