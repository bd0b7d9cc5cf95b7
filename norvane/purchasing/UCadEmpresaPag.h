#pragma once
// "Cadastro de Empresa Pagadora": the paying companies of the master payables. A new company's
// code comes from INCREMENTA_APAGARMASTER, so company and master-payable codes never repeat each
// other; a company that a master payable names is kept by the database's reference. "BUSCA POR
// NOME" finds a company by the beginning of its name, in any case.
#include "norvane/core/UCadastroBase.h"

class TFrmCadEmpresaPag : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadEmpresaPag(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  QLineEdit* Edit_Busca;  // "BUSCA POR NOME"
};
