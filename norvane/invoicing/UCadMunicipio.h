#pragma once
// The register of municipalities ("Manutenção de Município") over MUNICIPIO: the name, the state
// chosen in the state picker (its name copied into NOMEUF) and the official code (not required).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBLookupCombo;
}

class TFrmCadMunicipio : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadMunicipio(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Municipio;
  plat::ClientDataSet& Tb_Estado;
  plat::DBEdit* Edit_Nome;
  plat::DBLookupCombo* LKP_ESTADO;
  plat::DBEdit* Edit_CodMunicipio;

 public slots:
  // The picker closed: the chosen state's name goes into NOMEUF.
  void LKP_ESTADOCloseUp();
  void GravarClick() override;

 protected:
  void AbreTabelasAuxiliares() override;
};
