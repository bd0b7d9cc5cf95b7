#pragma once
// The representative register ("Manutenção do Cadastro de Representante"): the sales
// representatives through whom suppliers sell, with their phone, mobile and registration date.
// The name is required; a representative named by a supplier cannot be deleted. The code of a new
// representative comes from INCREMENTA_REPRESENTANTE at "Inserir".
#include "norvane/core/UCadastroBase.h"

class TFrmCadRepresentante : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadRepresentante(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 public slots:
  void AdicionarClick() override;
};
