#pragma once
// The register of advertising agencies ("Manutenção de Agência") over AGENCIAPUBL: name, person
// type, documents, address, contact and bank data. Picking the person type changes the document
// labels and the CPF/CNPJ mask (the punctuation is stored with the digits); moving to another
// agency keeps them as the last type picked. An agency that a customer or a service order names is
// not deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBLookupCombo;
}

class TFrmCadAgenciaPubl : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadAgenciaPubl(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_AgenciaPubl;
  plat::ClientDataSet& Tb_TipoPessoa;
  plat::ClientDataSet& Tb_UF;
  plat::DBEdit* Edit_Nome;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBEdit* Edit_CPF_CNPJ;
  plat::DBEdit* Edit_IE_RG;
  plat::DBLookupCombo* Lkp_UF_RG;
  plat::DBLookupCombo* Lkp_UF;
  plat::DBEdit* Edit_Email;
  plat::DBEdit* Edit_Site;
  QLabel* Lb_CPF_CNPJ;
  QLabel* Lb_IE_RG;
  QLabel* Lb_SSP;
  QLabel* Lb_UF_RG;

 public slots:
  // The person type just picked: labels, the issuing-state box and the CPF/CNPJ mask.
  void Lkp_TipoChange();

 protected:
  void AbreTabelasAuxiliares() override;
  bool PodeDeletar() override;
};
