#pragma once
// "Recebimento - Acerto": the modal dialog of the receipts form that grants a discount, recomputes
// the interest of the items at another monthly rate and works out the change. It works on the
// form's payment state and items (TContextoAcerto) and stores its figures in the state on closing.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

struct TContextoAcerto;

class TFrmRecebimentoAcerto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRecebimentoAcerto(TContextoAcerto& Contexto, QWidget* parent = nullptr);
  ~TFrmRecebimentoAcerto() override;

  QLineEdit* Edit_Valor;          // "VALOR", read-only
  QLineEdit* Edit_DescontoPorc;   // "DESCONTOS" %
  QLineEdit* Edit_DescontoValor;  // "DESCONTOS" R$
  QLineEdit* Edit_TaxaJuros;      // "PORC. JUROS AO MES"
  QLineEdit* Edit_Juros;          // "JUROS", read-only
  QPushButton* Lb_Alterar;        // " ALTERAR »"
  QLineEdit* Edit_TotalAPagar;    // read-only
  QLineEdit* Edit_ValorPago;
  QLineEdit* Edit_Troco;          // read-only

  // TOTAL A PAGAR, VALOR PAGO (kept when typed and KeepValorPago) and TROCO.
  void CalculaTotais(bool MantemValorPago = false);
  void SaiDoDescontoPorc();
  void SaiDoDescontoValor();
  void SaiDoValorPago();
  // Leaving the rate: the question, then the interest of the items at the rate.
  void SaiDaTaxa();
  // " ALTERAR »": the interest dialog on the items, then the totals.
  void AlterarClick();

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TContextoAcerto& ctx_;
};
