#pragma once
// The extra price lines of the product being edited ("Cadastro  de Preços Produtos"): description,
// price and the "PREÇO NF" mark of the line used on invoices, typed in the grid (in capitals). Only one line may carry the mark: with
// two or more the dialog says so and stays open.
#include "norvane/customers_products/USubRegistroProduto.h"

class TFrmInserePrecosProduto : public TFrmSubRegistroProduto {
  Q_OBJECT
 public:
  explicit TFrmInserePrecosProduto(TFrmCadProduto* Produto = FrmCadProduto(), QWidget* parent = nullptr);

 protected:
  bool PodeFechar() override;
};
