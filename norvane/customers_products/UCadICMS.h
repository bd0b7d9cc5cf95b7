#pragma once
// The register of ICMS rates ("Manutenção de ICMS do Produto") over ICMS, rows by rate: a
// description, the tax situation of the rate (taxed, exempt, not levied, tax substitution; the
// letter is stored) and the percentage. The save applies the rate rule: a taxed rate of exactly 0
// becomes 17 %, a rate of any other situation that is not 0 becomes 0 %, each after its
// information box. A rate that a product uses, inside the state or for other states, cannot be
// deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
class DBLookupCombo;
}

class TFrmCadICMS : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadICMS(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_ICMS;
  plat::DataSource* Dts_ICMS;
  plat::ClientDataSet& Tb_Situacoes;  // the four situations offered
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBLookupCombo* Cbox_Situacao;
  plat::DBEdit* Edit_Percentual;

 public slots:
  void GravarClick() override;

 protected:
  void AbreTabelasAuxiliares() override;
};
