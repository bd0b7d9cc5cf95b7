#pragma once
// The assignor bank accounts register ("Manutenção do Cadastro de Bancos para Duplicata") over
// CEDENTEDUPLICATA: the bank, agency and account with their digits, the assignor code and the
// assignor's identity and address that bank billing puts on boletos and remittances. Keys from
// INCREMENTA_CEDENTEDUPLICATA. No field is required; the save asks the user to confirm the fields.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}  // namespace plat

class TfrmCadBancoDuplicata : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TfrmCadBancoDuplicata(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_CedenteDuplicata;
  plat::DataSource* Dts_CedenteDuplicata;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Tipo;
  plat::DBEdit* Edit_Nome;

 public slots:
  void AlterarClick() override;
  void GravarClick() override;
};
