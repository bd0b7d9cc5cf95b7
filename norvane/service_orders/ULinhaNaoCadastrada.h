#pragma once
// The screen both "not registered" line dialogs of the service documents share: a line typed on the
// calling document's new product or service line, through the caller's own line data source
// (description, part number or service type, unit value, quantity, total, discount, discounted
// value), with OK and Sair. The dialogs differ in how they check and value the line
// (TFrmServicoNaoCadastrado of the service order, TFrmProdutoNaoCadastradoOrcOS of its quote); the
// screen, the keys, the discounted value and the cancel of an unconfirmed line are this unit's.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class ClientDataSet;
class DBCurrencyEdit;
class DBEdit;
class DBLookupCombo;
class DataSource;
class Panel;
}  // namespace plat

class TFrmLinhaNaoCadastrada : public plat::Form {
  Q_OBJECT
 public:
  plat::Panel* Painel_Dados;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_NumOriginal = nullptr;  // product line only
  plat::DBLookupCombo* Lkp_Tipo = nullptr;   // service line only ("Escolha o Tipo")
  plat::DBCurrencyEdit* Edit_ValorUnitario;
  plat::DBCurrencyEdit* Edit_Quantidade;
  plat::DBCurrencyEdit* Edit_ValorTotal;
  plat::DBCurrencyEdit* Edit_Desconto;
  plat::DBCurrencyEdit* Edit_ValorCDesc;
  QLabel* Lb_Desconto;
  QLabel* Lb_ValorCDesc;
  QPushButton* bt_OK;
  QPushButton* bt_Sair;

 public slots:
  // Leaving the discount: "VL. C/ DESC." := total - discount.
  void CalculaValorComDesconto();
  virtual void bt_OKClick() {}
  void bt_SairClick();

 protected:
  // Fonte: the caller's lines, on the new line. Servico: a service line (its type in place of the
  // part number; Tipos: the service types, by description).
  TFrmLinhaNaoCadastrada(const QString& Nome, const QString& Titulo, plat::DataSource* Fonte, plat::DataSource* Tipos,
                         bool Servico, QWidget* parent);
  plat::ClientDataSet* Linha() const;
  // Leaving the unit value or the quantity.
  virtual void SaiuDoValor(QObject* Caixa) { Q_UNUSED(Caixa); }
  // Set by OK once the line is posted: the close then keeps it.
  bool confirmado_ = false;

  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  plat::DataSource* fonte_;
};
