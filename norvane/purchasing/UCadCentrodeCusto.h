#pragma once
// "Manutenção do Cadastro de Centros de Custos": the cost centres that payables, apportionment
// rows and cash-book rows point at. The code of a new centre continues past the largest one
// (INCREMENTA_CENTRODECUSTO); a centre named by a cash-book row cannot be deleted.
#include "norvane/purchasing/UCadastroSimplesCompras.h"

class TFrmCadCentrodeCusto : public TFrmCadastroSimplesCompras {
  Q_OBJECT
 public:
  explicit TFrmCadCentrodeCusto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
};
