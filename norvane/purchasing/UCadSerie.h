#pragma once
// The invoice series ("Manutenção do Cadastro da Série"): the series code printed on invoices and
// its description, listed by series. The key of a new series comes from INCREMENTA_SERIE at
// "Inserir"; a series code that exists is refused by the database with "Esta SÉRIE já está
// cadastrada no Banco de Dados!!!", the register staying in edit; a series that a purchase invoice
// names cannot be deleted.
#include "norvane/purchasing/UCadastroSimplesCompras.h"

class TFrmCadSerie : public TFrmCadastroSimplesCompras {
  Q_OBJECT
 public:
  explicit TFrmCadSerie(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
};
