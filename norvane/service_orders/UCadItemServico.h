#pragma once
// The register of service items ("Manutenção de Item de Serviço") over ITEMSERVICO, listed by
// description. An item that a sub-item of an order names is not deleted.
#include "norvane/core/UCadastroBase.h"

class TFrmCadItemServico : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadItemServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_ItemServico;
  plat::DBEdit* Edit_Descricao;

 protected:
  bool PodeDeletar() override;
};
