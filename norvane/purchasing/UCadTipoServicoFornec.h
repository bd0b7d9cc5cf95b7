#pragma once
// The kinds of service a supplier provides ("Manutenção do Cadastro do Tipo de Serviço dos
// Fornecedores"): code and description, listed by description. The code of a new type comes from
// INCREMENTA_TIPOSERVICOFORNEC at "Inserir"; a type that a supplier names cannot be deleted.
#include "norvane/purchasing/UCadastroSimplesCompras.h"

class TFrmCadTipoServicoFornec : public TFrmCadastroSimplesCompras {
  Q_OBJECT
 public:
  explicit TFrmCadTipoServicoFornec(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
};
