#pragma once
// "Alteração de Produto": the correction of one line's product from the price comparison list.
// It shows the product of the line (number, description, group, unit, its minimum-price and
// customer-discount switches, its cost and minimum prices) and the line's new sale price for
// correction; "Salvar" refuses a price of 0 ("Entre com preco de venda!"), then asks whether the
// product leaves the list: Yes writes LISTA_COMPARATIVA 'N', No 'S', Cancel keeps the dialog open;
// the product takes the price and CORRIGIDO 'S' in one statement, and the dialog closes.
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
}

class TFrmListaComprarativa_AlteraProd : public plat::Form {
  Q_OBJECT
 public:
  // The product of the line and its price as the list shows it.
  TFrmListaComprarativa_AlteraProd(plat::Connection* Conexao, int CdProduto, const plat::Decimal& PrecoVenda,
                                   QWidget* parent = nullptr);

  QLineEdit* edit_NumOriginal;
  QLineEdit* edit_Produto;
  QLineEdit* edit_Grupo;
  QLineEdit* edit_Unidade;
  QLineEdit* edit_PrecoMinimoHbl;
  QLineEdit* edit_DescontoClienteHbl;
  QLineEdit* edit_PrecoCusto;
  QLineEdit* edit_PrecoMinimo;
  QLineEdit* edit_PrecoVenda;
  QPushButton* bt_Salvar;
  QPushButton* bt_Cancelar;

  // After "Salvar": the price stored and whether the product left the list.
  bool Gravado() const { return gravado_; }
  plat::Decimal PrecoGravado() const { return preco_; }
  bool RetiradoDaLista() const { return retirado_; }

 public slots:
  bool SalvarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
  int cdProduto_;
  bool gravado_ = false, retirado_ = false;
  plat::Decimal preco_;
};
