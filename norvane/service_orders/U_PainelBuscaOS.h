#pragma once
// The search panels of the service-order reports: titled group boxes with their controls in a row,
// each control after its label and named for the window's code.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>

// A titled group (no title: a plain frame) whose controls line up.
QGroupBox* GrupoDeBusca(const QString& Titulo, QWidget* Pai);

// A control of the group after its label (none when the label is empty).
template <class TControle>
TControle* CampoDeBusca(QGroupBox* Grupo, const QString& Rotulo, const QString& Nome) {
  if (!Rotulo.isEmpty()) Grupo->layout()->addWidget(new QLabel(Rotulo, Grupo));
  auto* c = new TControle(Grupo);
  c->setObjectName(Nome);
  Grupo->layout()->addWidget(c);
  return c;
}
