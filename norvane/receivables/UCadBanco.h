#pragma once
// The banks register ("Cadastro de Banco") over BANCO: the banks that received cheques name and
// other registers look up. The register pattern with the bank's name as its one required field; a
// new bank takes its code from INCREMENTA_BANCO; a bank that a cheque names cannot be deleted (the
// refusal gives the number of one such cheque). The cheque dialogs and some registers add a bank
// through it as a modal window that opens straight on a new bank (InsereRegistroPorDialogo), and
// reopen their own bank list afterwards.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadBanco : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadBanco(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Banco;
  plat::DataSource* Dts_Banco;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};

// Adds a bank through the banks register shown as a modal dialog, then closes and reopens the
// caller's bank list so the new bank can be chosen (the "Cadastrar Banco" items of the cheque
// dialogs and registers). Nothing happens to the list when this version has no banks register.
void CadastraBancoPorDialogo(plat::ClientDataSet& ListaBancos);
