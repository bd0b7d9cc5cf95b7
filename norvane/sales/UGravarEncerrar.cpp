/*
 * Asks whether a sales order is to be closed or only saved, and starts the save accordingly.
 * ConfirmaGravacao runs the order's checks, shows the dialog modally and then reads the answer
 * from the global OpcaoGravarEncerrar, not from the dialog, whose close action is Free. The button
 * slots write that global before closing; closing any other way leaves it as it was. The choice
 * reaches the save through DefineEncerrarAoGravar, called before GravarClick.
 */
#include "norvane/sales/UGravarEncerrar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/Modal.h"

QString OpcaoGravarEncerrar = QStringLiteral("nenhuma");

namespace {
const QString EstiloEncerrar = QStringLiteral(
    "QPushButton { font-weight: bold; min-height: 40px; min-width: 120px; }"
    "QPushButton:focus { background-color: #d00000; color: white; }");
const QString EstiloGravar = QStringLiteral(
    "QPushButton { font-weight: bold; min-height: 40px; min-width: 120px; }"
    "QPushButton:focus { background-color: #008000; color: white; }");
}  // namespace

TFrmGravarEncerrar::TFrmGravarEncerrar(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmGravarEncerrar"));
  setCaption(QStringLiteral("Fechamento de Pré-Venda"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* Raiz = new QVBoxLayout(this);
  auto* Botoes = new QHBoxLayout;
  Raiz->addLayout(Botoes);
  bt_Encerrar = new QPushButton(QStringLiteral("Encerrar"), this);
  bt_Encerrar->setObjectName(QStringLiteral("bt_Encerrar"));
  bt_Encerrar->setToolTip(QStringLiteral("Finaliza e Imprime a Pré-Venda"));
  bt_Encerrar->setStyleSheet(EstiloEncerrar);
  bt_Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  bt_Gravar->setObjectName(QStringLiteral("bt_Gravar"));
  bt_Gravar->setToolTip(QStringLiteral("Grava e Continua a Pré-Venda"));
  bt_Gravar->setStyleSheet(EstiloGravar);
  Botoes->addWidget(bt_Encerrar);
  Botoes->addWidget(bt_Gravar);
  lb_Dica = new QLabel(this);
  lb_Dica->setObjectName(QStringLiteral("lb_Dica"));
  lb_Dica->setAlignment(Qt::AlignCenter);
  Raiz->addWidget(lb_Dica);
  // Both buttons report their focus changes to eventFilter, which keeps lb_Dica in step with the
  // focused one.
  for (QPushButton* B : {bt_Encerrar, bt_Gravar}) B->installEventFilter(this);
  connect(bt_Encerrar, &QPushButton::clicked, this, &TFrmGravarEncerrar::EncerrarClick);
  connect(bt_Gravar, &QPushButton::clicked, this, &TFrmGravarEncerrar::GravarClick);
  // Enter presses the focused button instead of moving to the next one.
  setEnterMovesFocus(false);
  AplicaSkin(this);
  bt_Encerrar->setFocus();
  // The window is not shown yet, so setFocus brings no FocusIn event here; the first hint is set
  // by hand.
  lb_Dica->setText(bt_Encerrar->toolTip());
}

void TFrmGravarEncerrar::EncerrarClick() {
  OpcaoGravarEncerrar = QStringLiteral("encerrar");
  setModalResult(plat::mrOk);
  close();
}

void TFrmGravarEncerrar::GravarClick() {
  OpcaoGravarEncerrar = QStringLiteral("gravar");
  setModalResult(plat::mrOk);
  close();
}

bool TFrmGravarEncerrar::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusIn)
    if (auto* B = qobject_cast<QPushButton*>(Objeto)) lb_Dica->setText(B->toolTip());
  // The event is only observed: passing it on lets the button still handle its own focus.
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmGravarEncerrar::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    // Handled without writing OpcaoGravarEncerrar, so the caller still finds "nenhuma".
    Key.handled = true;
    close();
    return;
  }
  if (Key.isEnter()) {
    if (auto* B = qobject_cast<QPushButton*>(focusWidget()); B && B->isEnabled()) {
      Key.handled = true;
      // click() emits clicked, so Enter takes the same slots as the mouse.
      B->click();
    }
  }
}

bool ConfirmaGravacao(const TConfirmacaoGravacao& Pedido) {
  // A running save is tested first, so the checks don't run again during it. ValidaPedido must be
  // set, while VerificaDescontoAcima may be empty and then passes.
  if (Pedido.GravandoPedido || !Pedido.ValidaPedido()) return false;
  if (Pedido.VerificaDescontoAcima && !Pedido.VerificaDescontoAcima()) return false;
  // The global keeps the previous dialog's answer; without this reset, Esc after an earlier
  // "encerrar" would close the order.
  OpcaoGravarEncerrar = QStringLiteral("nenhuma");
  Pedido.DefineEncerrarAoGravar(false);
  auto* Dialogo = new TFrmGravarEncerrar();
  if (Pedido.SoEncerrar) Dialogo->bt_Gravar->setEnabled(false);
  plat::ShowModal(Dialogo);
  if (OpcaoGravarEncerrar == QLatin1String("nenhuma")) {
    if (Pedido.FocaProximoControle) Pedido.FocaProximoControle();
    return false;
  }
  // "gravar" leaves the flag at the false set above.
  if (OpcaoGravarEncerrar == QLatin1String("encerrar")) Pedido.DefineEncerrarAoGravar(true);
  Pedido.GravarClick();
  return true;
}
