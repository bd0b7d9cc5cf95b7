#pragma once
// The similar numbers of the product being edited ("Cadastro  de  Números Originais"): other part
// numbers under which the product is also found, typed in the grid in capitals. A new row left
// empty disappears when it is posted.
#include "norvane/customers_products/USubRegistroProduto.h"

class TFrmInsereSimilaridade : public TFrmSubRegistroProduto {
  Q_OBJECT
 public:
  explicit TFrmInsereSimilaridade(TFrmCadProduto* Produto = FrmCadProduto(), QWidget* parent = nullptr);
};
