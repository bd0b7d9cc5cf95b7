/*
 * Builds the row from a stretch followed by the two buttons, which keeps them at the right edge,
 * and hands the row to the form's layout.
 */
#include "norvane/core/UBotoesSalvarCancelar.h"

#include <QBoxLayout>
#include <QPushButton>

TBotoesSalvarCancelar CriaBotoesSalvarCancelar(QWidget* Form, QBoxLayout* Layout) {
  auto* linha = new QHBoxLayout;
  linha->addStretch();
  TBotoesSalvarCancelar b{new QPushButton(QStringLiteral("Salvar"), Form),
                          new QPushButton(QStringLiteral("Cancelar"), Form)};
  b.Salvar->setObjectName(QStringLiteral("BT_SALVAR"));
  b.Cancelar->setObjectName(QStringLiteral("BT_CANCELAR"));
  linha->addWidget(b.Salvar);
  linha->addWidget(b.Cancelar);
  Layout->addLayout(linha);
  return b;
}
