#pragma once
// The register of the prizes of the loyalty programme ("Cadastro de Premiação") over PONTPREMIACAO:
// the prize, its cost in points, the last day it is offered and whether it is enabled. Keys come
// from the generator of the prizes inside the saving transaction.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
}  // namespace plat

class TFrmCadPremiacao : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadPremiacao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_premiacao;
  plat::ClientDataSet& Tb_ListaHabilitado;
  plat::DataSource* Dts_premiacao;

  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Pontuacao;
  plat::DBDateEdit* Edit_Validade;
  plat::DBLookupCombo* Cbx_Habilitado;

 public slots:
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;

 protected:
  void AbreTabelasAuxiliares() override;
};
