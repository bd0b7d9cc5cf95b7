#pragma once
// The register of tax situations ("Manutenção de Situação Tributaria") over SITTRIBUTARIA: a
// description and the situation code an invoice line carries, both required, and the goods' origin
// a CSOSN goes out with in the NF-e; a situation that a product uses cannot be deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadSituacaoTributaria : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadSituacaoTributaria(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_SitTributaria;
  plat::DataSource* Dts_SitTributaria;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_SitTributaria;
  plat::DBEdit* Edit_Origem;
};
