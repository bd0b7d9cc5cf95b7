#pragma once
// The register of IPI rates ("Manutenção de IPI do Produto") over IPI, rows by rate: a description
// and the percentage, both required; a rate that a product uses cannot be deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadIPI : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadIPI(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_IPI;
  plat::DataSource* Dts_IPI;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Percentual;
};
