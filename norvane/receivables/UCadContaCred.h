#pragma once
// The credit-account register ("Manutenção de Contas") over CONTA_CREDITO: the cash drawers and
// bank accounts ("Recurso") that money enters and leaves. The key is the largest plus one, read
// inside the saving transaction (the chart register numbers credit accounts too); an account named
// by any cash-book entry is not deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCheckBox;
class DBEdit;
}  // namespace plat

class TFrmCadContaCred : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadContaCred(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_ContaCred;
  plat::DataSource* Dts_ContaCred;
  plat::DBEdit* Edit_NumConta;
  plat::DBEdit* Edit_Nome;
  plat::DBCheckBox* CB_Ativo;

 public slots:
  void AlterarClick() override;
  void DeletarClick() override;

 protected:
  // Whenever the window becomes active: the consult tab, or the name while a record is being edited.
  void formActivate() override;
};
