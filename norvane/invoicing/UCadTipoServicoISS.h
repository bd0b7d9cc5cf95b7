#pragma once
// The register of ISS service types ("Cadastro Tipo de Serviço") over TIPO_SERVICOISS: name and
// ISS rate (0 to 100). A search box on the list moves to the first type whose name begins with
// what is typed, in any case.
#include "norvane/core/UCadastroBase.h"

class QLineEdit;

class TFrmCadTipoServicoISS : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadTipoServicoISS(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_CadTipoServicoISS;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Porcentagem;
  QLineEdit* Edit_Busca;  // "BUSCA POR NOME"

 public slots:
  void Edit_BuscaChange(const QString& Texto);
  void GravarClick() override;
};
