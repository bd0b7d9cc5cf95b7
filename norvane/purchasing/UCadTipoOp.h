#pragma once
// The operation types of purchase invoices ("Manutenção de Tipo Operação"): the code typed by the
// user and the description, listed by code. A code that exists is refused by the database's key
// with "Este Tipo de Operação já está cadastrado no Banco de Dados!!!", the register staying in
// edit; a type that a purchase invoice names cannot be deleted. Opened by the main window's
// Cadastro_de_Tipo_de_OperacaoClick.
#include "norvane/purchasing/UCadastroSimplesCompras.h"

class TFrmCadTipoOp : public TFrmCadastroSimplesCompras {
  Q_OBJECT
 public:
  explicit TFrmCadTipoOp(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
};
