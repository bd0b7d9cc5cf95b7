/*
 * Asks for one date in a modal dialog and hands it back by value. Pede builds the form, waits for
 * it and reads DataEscolhida, which ContinuarClick fills before it sets the OK result.
 */
#include "norvane/customers_products/UDataInventario.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

TFrmDataInventario::TFrmDataInventario(const QDate& Inicial, QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmDataInventario"));
  setCaption(QStringLiteral("Insira a Data para Inventário"));
  setKeyPreview(true);
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Insira a Data para Inventário"), this));
  Edit_Data = new plat::DBDateEdit(this);
  Edit_Data->setObjectName(QStringLiteral("Edit_Data"));
  Edit_Data->setDate(Inicial);
  l->addWidget(Edit_Data);
  Bt_Continuar = new QPushButton(QStringLiteral("Continuar"), this);
  Bt_Continuar->setObjectName(QStringLiteral("Bt_Continuar"));
  connect(Bt_Continuar, &QPushButton::clicked, this, [this] { ContinuarClick(); });
  l->addWidget(Bt_Continuar);
  AplicaSkin(this);
}

void TFrmDataInventario::ContinuarClick() {
  // A blank box becomes an invalid date, so one test covers both missing and wrong input; the
  // dialog then stays open for another try.
  const QDate d = Edit_Data->isBlank() ? QDate() : Edit_Data->date();
  if (!d.isValid()) {
    plat::ShowWarning(QStringLiteral("Digite uma data válida."));
    return;
  }
  DataEscolhida = d;
  setModalResult(plat::mrOk);
}

QDate TFrmDataInventario::Pede(const QDate& Inicial, QWidget* Pai) {
  TFrmDataInventario d(Inicial, Pai);
  // The form lives on the stack and is destroyed on return, so the date is copied out. Any result
  // other than mrOk gives an invalid date, which callers must test.
  if (plat::ShowModal(&d) != plat::mrOk) return QDate();
  return d.DataEscolhida;
}

void TFrmDataInventario::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    Key.handled = true;
    ContinuarClick();
  } else if (Key.isEscape()) {
    Key.handled = true;
    setModalResult(plat::mrCancel);
  }
}
