#pragma once
// The supplier classifications ("Manutenção do Cadastro da Classificação dos Fornecedores"): code
// and description, listed by description. The code of a new classification comes from
// INCREMENTA_CLASSIFORNEC at "Inserir"; a classification that a supplier names cannot be deleted.
#include "norvane/purchasing/UCadastroSimplesCompras.h"

class TFrmCadClassifornec : public TFrmCadastroSimplesCompras {
  Q_OBJECT
 public:
  explicit TFrmCadClassifornec(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  // Back to the window while editing: the Cadastro tab and its first field.
  void formActivate() override;
};
