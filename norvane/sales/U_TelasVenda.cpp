#include "norvane/sales/U_TelasVenda.h"

#include <QLineEdit>
#include <QPushButton>

void MaiusculasAoDigitar(QLineEdit* Edit) {
  QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString& t) {
    if (t == t.toUpper()) return;
    const int p = Edit->cursorPosition();
    Edit->setText(t.toUpper());
    Edit->setCursorPosition(p);
  });
}

QLineEdit* NovaCaixaTexto(QWidget* Pai, const char* Nome, int Maximo) {
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  if (Maximo > 0) e->setMaxLength(Maximo);
  return e;
}

QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const QString& Texto) {
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}
