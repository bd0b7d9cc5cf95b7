#pragma once
// Small pieces the sales windows build their screens from: a text box that turns what is typed
// into capitals, a named text box and a named button.
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Letters in capitals as they are typed (the cursor stays where it was).
void MaiusculasAoDigitar(QLineEdit* Edit);
// A text box with its object name and, when Maximo is above 0, its length limit.
QLineEdit* NovaCaixaTexto(QWidget* Pai, const char* Nome, int Maximo = 0);
// A button with its object name and caption.
QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const QString& Texto);
