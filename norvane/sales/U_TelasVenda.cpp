#include "norvane/sales/U_TelasVenda.h"

#include <QHBoxLayout>
#include <QLabel>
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

QLineEdit* LinhaComCaixaMaiuscula(QBoxLayout* Layout, QWidget* Pai, const QString& Rotulo, const char* Nome,
                                  int Maximo) {
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(Rotulo, Pai));
  QLineEdit* e = NovaCaixaTexto(Pai, Nome, Maximo);
  MaiusculasAoDigitar(e);
  linha->addWidget(e, 1);
  Layout->addLayout(linha);
  return e;
}

std::pair<QPushButton*, QPushButton*> LinhaOkCancelar(QBoxLayout* Layout, QWidget* Pai) {
  auto* botoes = new QHBoxLayout;
  QPushButton* ok = NovoBotao(Pai, "Bt_Ok", QStringLiteral("OK"));
  QPushButton* cancelar = NovoBotao(Pai, "Bt_Cancelar", QStringLiteral("Cancelar"));
  botoes->addStretch(1);
  botoes->addWidget(ok);
  botoes->addWidget(cancelar);
  Layout->addLayout(botoes);
  return {ok, cancelar};
}
