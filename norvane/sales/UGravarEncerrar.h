#pragma once
// The closing dialog of a sales order ("Fechamento de Pré-Venda"): "Encerrar" closes the pre-sale
// and prints it, "Gravar" saves it and keeps it open; Esc closes the dialog without a choice. The
// answer comes back in OpcaoGravarEncerrar: "nenhuma" before showing, "gravar" or "encerrar" after
// a click. ConfirmaGravacao is the order form's confirmation around it.
#include <QString>
#include <functional>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

// The dialog's answer: "nenhuma", "gravar" or "encerrar".
extern QString OpcaoGravarEncerrar;

class TFrmGravarEncerrar : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmGravarEncerrar(QWidget* parent = nullptr);

  QPushButton* bt_Encerrar;
  QPushButton* bt_Gravar;
  QLabel* lb_Dica;  // the hint line of the focused button

 public slots:
  void EncerrarClick();
  void GravarClick();

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void formKeyPress(plat::FormKey& Key) override;
};

// What the confirmation of a save needs of the order form.
struct TConfirmacaoGravacao {
  std::function<bool()> ValidaPedido;           // the order's checks before saving
  std::function<bool()> VerificaDescontoAcima;  // the supervisor-discount check (may ask); false stops
  bool GravandoPedido = false;                  // a save is running
  // Only "Encerrar" is offered: a supervisor granted, a closed order is being altered, or the
  // form's "Gravar" is disabled.
  bool SoEncerrar = false;
  std::function<void(bool)> DefineEncerrarAoGravar;
  std::function<void()> GravarClick;
  std::function<void()> FocaProximoControle;  // the control that was active before (no choice)
};

// Runs the checks, asks "Encerrar" or "Gravar" and saves: true when the order was saved.
bool ConfirmaGravacao(const TConfirmacaoGravacao& Pedido);
