/*
 * Asks for a customer name and hands the answer back through global variables, which are set
 * before the dialog closes. Buttons and keys end in the same two handlers, OkClick and
 * CancelarClick. The open dialog is tracked in a file-level pointer, cleared on close and again in
 * the destructor.
 */
#include "norvane/sales/UClienteNaoCadastrado.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/ui/Dialogs.h"

namespace {
// A QPointer turns null by itself when the dialog is destroyed, so the accessor cannot return a
// dangling pointer.
QPointer<TFrmClienteNaoCadastrado> aberto;
}

REGISTRA_FORMULARIO(TFrmClienteNaoCadastrado);

TFrmClienteNaoCadastrado* FrmClienteNaoCadastrado() { return aberto.data(); }

TFrmClienteNaoCadastrado::TFrmClienteNaoCadastrado(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmClienteNaoCadastrado"));
  setCaption(QStringLiteral("Cliente não Cadastrado"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(420, 110);
  auto* raiz = new QVBoxLayout(this);
  EDIT_NOME = LinhaComCaixaMaiuscula(raiz, this, QStringLiteral("NOME"), "EDIT_NOME", 60);
  std::tie(Bt_Ok, Bt_Cancelar) = LinhaOkCancelar(raiz, this);
  connect(Bt_Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  AplicaSkin(this);
  aberto = this;
}

TFrmClienteNaoCadastrado::~TFrmClienteNaoCadastrado() {
  // The comparison matters when a newer dialog has already taken the pointer: destroying the older
  // one must not clear it.
  if (aberto == this) aberto = nullptr;
  EsvaziaVariavelDoFormulario(this);
}

void TFrmClienteNaoCadastrado::OkClick() {
  if (EDIT_NOME->text().isEmpty()) {
    EDIT_NOME->setFocus();
    plat::ShowWarning(QStringLiteral("O nome do cliente não pode ficar vazio!"));
    return;
  }
  ConfirmouClienteNaoCadastrado = true;
  NomeClienteEscolhido = EDIT_NOME->text();
  CdClienteEscolhido = 0;
  close();
}

void TFrmClienteNaoCadastrado::CancelarClick() {
  ConfirmouClienteNaoCadastrado = false;
  close();
}

void TFrmClienteNaoCadastrado::formKeyDown(plat::FormKey& Key) {
  // An empty box is left out here, so Enter then goes on as an ordinary key without the warning.
  if (Key.isEnter() && QApplication::focusWidget() == EDIT_NOME && !EDIT_NOME->text().isEmpty()) {
    Key.handled = true;
    OkClick();
  }
}

void TFrmClienteNaoCadastrado::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (QApplication::focusWidget() == EDIT_NOME)
    CancelarClick();
  else
    selectNext(nullptr, false);
}

void TFrmClienteNaoCadastrado::formClose(plat::CloseAction& Action) {
  if (aberto == this) aberto = nullptr;
  // Closing frees the form later, so the variables are emptied now and nobody picks up a closing
  // dialog.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
