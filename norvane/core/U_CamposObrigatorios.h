#pragma once
// The required fields a form checks before saving. The warning of the main window names only the
// fields left empty, by their captions and in the form's order ("Preencha os campos! (Bairro,
// Cidade)"), and the first of them gets the focus, so the user goes straight to what is missing.
#include <QString>
#include <initializer_list>

class QWidget;

struct TCampoObrigatorio {
  QString Rotulo;               // the caption the warning names: "Razão Social"
  QWidget* Controle = nullptr;  // the control that takes the focus when it is the first empty one
  bool Vazio = false;
};

// A required field that is empty when its control shows no text (ControleVazio).
TCampoObrigatorio CampoObrigatorio(const QString& Rotulo, QWidget* Controle);

// The captions of the empty fields, in order, separated by ", "; empty when every field is filled.
QString CamposVazios(std::initializer_list<TCampoObrigatorio> Campos);

// True when no field is empty. Otherwise the main window's required-fields warning with the
// captions of the empty fields, the focus on the first empty one, and false.
bool CamposObrigatoriosPreenchidos(std::initializer_list<TCampoObrigatorio> Campos);
