#pragma once
// The register of invoice calculation types ("Manutenção do Tipo de Cálculo Nota Fiscal Saida")
// over TIPONFSAIDA. Types 1 to 3 are basic data: neither altered nor deleted.
#include "norvane/core/UCadastroBase.h"

class TFrmCadTipoNFSaida : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadTipoNFSaida(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_TipoNFSaida;
  plat::DBEdit* Edit_Descricao;

 public slots:
  void AlterarClick() override;
  void DeletarClick() override;
};

extern const QString AvisoBasicoAlterar;  // "Dados de Cadastro Básico. Impossivel Alterar!"
extern const QString AvisoBasicoDeletar;  // "Dados de Cadastro Básico. Impossivel Deletar!"
