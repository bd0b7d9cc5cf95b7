#pragma once
// The foot of the settings forms (printers, backup): the buttons "Salvar" and "Cancelar" on the
// right of one row, named BT_SALVAR and BT_CANCELAR.
class QBoxLayout;
class QPushButton;
class QWidget;

struct TBotoesSalvarCancelar {
  QPushButton* Salvar;
  QPushButton* Cancelar;
};

// Adds the row to the form's layout; the buttons belong to the form.
TBotoesSalvarCancelar CriaBotoesSalvarCancelar(QWidget* Form, QBoxLayout* Layout);
