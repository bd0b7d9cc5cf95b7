#pragma once
// "Manutenção de Tipo de Saída de Cheque": the exit types given to received cheques when they are
// posted to the cash book. New types take their code from INCREMENTA_TIPOSAIDA; a type that a
// cheque carries cannot be deleted (the refusal names that cheque's drawer).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmChequeTipoSaida : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmChequeTipoSaida(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_TipoSaida;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
