#pragma once
// Small pieces the sales windows build their screens from: a text box that turns what is typed
// into capitals, a named text box and a named button.
#include <QString>
#include <utility>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// Letters in capitals as they are typed (the cursor stays where it was).
void MaiusculasAoDigitar(QLineEdit* Edit);
// A text box with its object name and, when Maximo is above 0, its length limit.
QLineEdit* NovaCaixaTexto(QWidget* Pai, const char* Nome, int Maximo = 0);
// A button with its object name and caption.
QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const QString& Texto);
// A row added to the layout: the label, then a capitals box (its name, its length limit) that
// takes the rest of the width.
QLineEdit* LinhaComCaixaMaiuscula(QBoxLayout* Layout, QWidget* Pai, const QString& Rotulo, const char* Nome,
                                  int Maximo);
// The row of the buttons "OK" (Bt_Ok) and "Cancelar" (Bt_Cancelar) at the right of the layout.
std::pair<QPushButton*, QPushButton*> LinhaOkCancelar(QBoxLayout* Layout, QWidget* Pai);
