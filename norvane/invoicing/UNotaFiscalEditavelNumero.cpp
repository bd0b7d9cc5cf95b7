/*
 * Asks the user to confirm the invoice number and gives the answer twice: as the modal result and
 * in NumeroNotaConfirmado, which is declared outside this class. The edit box works directly on
 * the dataset passed in, with no copy in between.
 */
#include "norvane/invoicing/UNotaFiscalEditavelNumero.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

TFrmNotaFiscalEditavelNumero::TFrmNotaFiscalEditavelNumero(plat::ClientDataSet& Tb_NotaSaida, QWidget* parent)
    : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavelNumero"));
  setCaption(QStringLiteral("Configuração de Nota Fiscal"));
  setWindowFlag(Qt::Tool);
  setEnterMovesFocus(true);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* caixa = new QGroupBox(QStringLiteral("CONFIRA O Nº DA NOTA FISCAL"), this);
  auto* lc = new QVBoxLayout(caixa);
  // The data source belongs to this window, but the dataset is the caller's and must stay alive as
  // long as the window does.
  auto* fonte = new plat::DataSource(&Tb_NotaSaida, this);
  EDIT_NumNota = new plat::DBEdit(caixa);
  EDIT_NumNota->setObjectName(QStringLiteral("EDIT_NumNota"));
  EDIT_NumNota->setDataSource(fonte);
  EDIT_NumNota->setDataField(QStringLiteral("NUMNOTA"));
  EDIT_NumNota->setMaxLength(9);
  // The pattern keeps letters and signs out and agrees with the length limit above: 123456789 is
  // accepted, a tenth digit is not. An empty box also matches, so emptiness is not refused here.
  EDIT_NumNota->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EDIT_NumNota));
  lc->addWidget(EDIT_NumNota);
  raiz->addWidget(caixa);
  auto* botoes = new QHBoxLayout;
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Imprimir->setObjectName(QStringLiteral("Bt_Imprimir"));
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Cancelar->setObjectName(QStringLiteral("Bt_Cancelar"));
  botoes->addWidget(Bt_Imprimir);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);
  connect(Bt_Imprimir, &QPushButton::clicked, this, &TFrmNotaFiscalEditavelNumero::Bt_ImprimirClick);
  connect(Bt_Cancelar, &QPushButton::clicked, this, &TFrmNotaFiscalEditavelNumero::Bt_CancelarClick);
  AplicaSkin(this);
  // The settings row read again, so the reprint sees the numbers as they are now.
  if (FrmPrincipal && FrmPrincipal->Tb_Configuracao.Active()) FrmPrincipal->Tb_Configuracao.Refresh();
}

void TFrmNotaFiscalEditavelNumero::Bt_ImprimirClick() {
  // The answer is stored before close, so it is already in place when the caller goes on after the
  // window.
  NumeroNotaConfirmado = 1;
  setModalResult(plat::mrOk);
  close();
}

void TFrmNotaFiscalEditavelNumero::Bt_CancelarClick() {
  NumeroNotaConfirmado = 0;
  setModalResult(plat::mrCancel);
  close();
}

void TFrmNotaFiscalEditavelNumero::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    // Esc goes through the cancel slot rather than a plain close, so that both forms of the answer
    // are set.
    Bt_CancelarClick();
  }
}

void TFrmNotaFiscalEditavelNumero::showEvent(QShowEvent* event) {
  // The base class handles the event first, so the focus request below comes last and the number
  // is ready for typing at each showing.
  plat::Form::showEvent(event);
  EDIT_NumNota->setFocus();
}
