#pragma once
// "Quitação de Contas a Pagar": pays the simple list's current open instalment with interest and
// discount, from the credit account chosen when the shop posts payments by credit account.
#include <memory>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TAPagarLido;

namespace plat {
class Connection;
class DBDateEdit;
}  // namespace plat

class TFrmPagaContasAPagar : public plat::Form {
  Q_OBJECT
 public:
  // The instalment as the list read it (Conexao: where it is paid).
  TFrmPagaContasAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela, QWidget* parent = nullptr);
  ~TFrmPagaContasAPagar() override;

  QLabel* Lb_NumDocumento;
  QLabel* Lb_Descricao;
  QLabel* Lb_Vencimento;
  QLabel* Lb_Fornecedor;
  QLabel* Lb_Valor;
  QLineEdit* edit_juros;
  QLineEdit* edit_desconto;
  QLabel* Lb_ValorPago;  // "VALOR PAGO", recomputed whenever interest or discount changes
  plat::DBDateEdit* Dt_Pgto;
  QComboBox* Lkp_Recurso;  // "RECURSO", shown only with credit accounts
  QPushButton* BT_GERAR;   // "&Quitar"
  QPushButton* Bt_Cancelar;
  // True once a payment was stored (the button is then disabled).
  bool Pago = false;

  // "&Quitar": the payment; false when refused (the message shown, nothing posted).
  bool BT_GERARClick();
  // VALORPAGO := VALOR + VALORJUROS - VALORDESCONTO, shown in "VALOR PAGO".
  void RecalculaValorPago();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection& conexao_;
  std::unique_ptr<TAPagarLido> parcela_;
  bool tresNiveis_ = false, usaRecurso_ = false;
};
