#pragma once
// "Recebimento a Cartão": the modal dialog of the receipts form in which the card part of a
// receipt is described (instalments, credit or debit). It edits the receipt's card row held in
// memory (TCartaoRecebido); the receipts form stores it with the payment.
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

struct TCartaoRecebido;

class TFrmRecebimentoCartao : public plat::Form {
  Q_OBJECT
 public:
  TFrmRecebimentoCartao(TCartaoRecebido& Cartao, QWidget* parent = nullptr);
  ~TFrmRecebimentoCartao() override;

  QLineEdit* Edit_NumParcelas;   // "NÚM. PARCELAS"
  QLineEdit* Edit_ValorParcela;  // "VALOR PARCELA", read-only
  QComboBox* Combo_Tipo;         // "TIPO": "CRÉDITO" / "DÉBITO"
  QPushButton* Bt_Salvar;

  // Leaving "NÚM. PARCELAS" with a count of at least 1: the instalment value.
  void CalculaParcela();
  // The three fields are filled (a count of at least 1, its value, a type).
  bool Preenchido() const;

 public slots:
  void Bt_SalvarClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void formCloseQuery(bool& CanClose) override;

 private:
  int parcelas() const;
  TCartaoRecebido& cartao_;
};
