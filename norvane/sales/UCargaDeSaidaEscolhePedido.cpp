/*
 * Takes a typed order number through three checks in turn: it must be a number, must not be among
 * the orders handed in at construction, and must pass PedidoExiste on the connection. A failed
 * check warns and leaves the dialog open for another try; only a number that passes them all is
 * published and closes it.
 */
#include "norvane/sales/UCargaDeSaidaEscolhePedido.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "norvane/sales/UCargaSaidaGravacao.h"
#include "platform/ui/Dialogs.h"

// Written only when a number is accepted. Esc leaves the previous value in place, so a caller must
// zero it before showing the dialog.
int CdPedidoCarga = 0;
int CdCargaAtual = 0;

TFrmEscolhePedidoCargaDeSaida::TFrmEscolhePedidoCargaDeSaida(plat::Connection& Conexao, std::vector<int> PedidosDaCarga,
                                                             QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), pedidos_(std::move(PedidosDaCarga)) {
  setObjectName(QStringLiteral("FrmEscolhePedidoCargaDeSaida"));
  setCaption(QStringLiteral("Escolha o Pedido"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QString::fromUtf8("N° PEDIDO"), this));
  EDIT_Pedido = new QLineEdit(this);
  EDIT_Pedido->setObjectName(QStringLiteral("EDIT_Pedido"));
  EDIT_Pedido->setValidator(new QIntValidator(1, 2147483647, EDIT_Pedido));
  v->addWidget(EDIT_Pedido);
}

void TFrmEscolhePedidoCargaDeSaida::EDIT_PedidoEnter() {
  bool ok = false;
  const int numero = EDIT_Pedido->text().trimmed().toInt(&ok);
  if (!ok) {
    plat::ShowWarning(QStringLiteral("O Campo Nº PEDIDO deve conter algum valor!"));
    return;
  }
  // Checked against the window's own list because an order just added there is not saved yet, so
  // the database could not reveal the duplicate.
  if (std::find(pedidos_.begin(), pedidos_.end(), numero) != pedidos_.end()) {
    plat::ShowWarning(QString::fromUtf8("Este pedido já se econtra nesta saída!"));
    return;
  }
  if (!PedidoExiste(conexao_, numero)) {
    plat::ShowWarning(MensagemPedidoNaoEncontrado);
    return;
  }
  CdPedidoCarga = numero;
  close();
}

void TFrmEscolhePedidoCargaDeSaida::formKeyPress(plat::FormKey& Key) {
  if (Key.isEnter()) {
    Key.handled = true;
    EDIT_PedidoEnter();
  } else if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
