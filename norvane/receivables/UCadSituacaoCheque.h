#pragma once
// The cheque situations register ("Cadastro de Situação de Cheque") over SITUACAOCHEQUE: the
// situations a received cheque can be in, and which of them block the customer's credit
// (BLOQUEIACLIENTE 'S'; an empty mark counts as 'N'). New situations take their code from
// INCREMENTA_SITUACAOCHEQUE; a situation that a cheque is in cannot be deleted (the refusal gives
// the number of one such cheque).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCheckBox;
class DBEdit;
}  // namespace plat

class TFrmCadSituacaoCheque : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadSituacaoCheque(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_SituacaoCheque;
  plat::DataSource* Dts_SituacaoCheque;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* EDIT_SITUACAOCHEQUE;
  plat::DBCheckBox* CB_BloqueiaCliente;
};
