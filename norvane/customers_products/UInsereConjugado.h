#pragma once
// The paired products of the product being edited ("Cadastro  de  Pares dos Produtos"). A pair is
// kept in both directions; removing one here deletes both directions from the database at once
// (in one transaction), whether or not the product is then saved. New pairs are written by the
// master's save. F4 or Space adds a pair whose partner is chosen in the product picker; F6 removes.
#include "norvane/customers_products/USubRegistroProduto.h"

namespace plat {
class StatusBar;
}

class TFrmInsereConjugado : public TFrmSubRegistroProduto {
  Q_OBJECT
 public:
  explicit TFrmInsereConjugado(TFrmCadProduto* Produto = FrmCadProduto(), QWidget* parent = nullptr);

  TFrmCadProduto* Produto;
  plat::StatusBar* StatusBar1;

 public slots:
  void Bt_RemoverClick() override;
  // A new pair row whose partner is the product chosen in the picker (none chosen: left empty,
  // and an empty row goes when it is posted).
  void InsereConjugado();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
};
