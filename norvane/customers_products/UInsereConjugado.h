#pragma once
// The paired products of the product being edited ("Cadastro  de  Pares dos Produtos"). A pair is
// kept in both directions; removing one here deletes both directions from the database at once
// (in one transaction), whether or not the product is then saved. New pairs are written by the
// master's save.
#include "norvane/customers_products/USubRegistroProduto.h"

class TFrmInsereConjugado : public TFrmSubRegistroProduto {
  Q_OBJECT
 public:
  explicit TFrmInsereConjugado(TFrmCadProduto* Produto = FrmCadProduto(), QWidget* parent = nullptr);

  TFrmCadProduto* Produto;

 public slots:
  void Bt_RemoverClick() override;
};
