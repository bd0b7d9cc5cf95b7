#pragma once
// The register of fiscal operation codes ("Manutenção do CFOP") over CFOP, rows by code: the code
// as typed, its description, its kind (entry, exit, billing, return) and whether it is exempt.
// "Importação de CFOP" fills the code and the description from the official catalogue
// (IMPORTACFOP). A code is registered once: the database refuses a second one, and the save then
// keeps the typed row in edit with "Este CFOP já está cadastrado no Banco de Dados!!!", the cursor
// back in the code. A code that a purchase invoice carries cannot be deleted; codes that products
// use are kept by the database. Goods receipt adds a code through it as a modal window
// (AdicionarClick on a hidden instance).
#include "norvane/core/UCadastroBase.h"

class QComboBox;

namespace plat {
class DBEdit;
class DBLookupCombo;
}

class TFrmCadCFOP : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadCFOP(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_CFOP;
  plat::DataSource* Dts_CFOP;
  plat::ClientDataSet& Tb_IMPORTACFOP;  // the official catalogue, by code
  plat::ClientDataSet& Tb_Tipos;
  plat::ClientDataSet& Tb_SimNao;
  plat::DBEdit* Edit_CFOP;
  plat::DBEdit* Edit_Descricao;
  plat::DBLookupCombo* Cbox_Tipo;
  plat::DBLookupCombo* Cbox_Isento;
  QComboBox* lkp_importacfop;  // an empty line, then "code - description" of the catalogue

 public slots:
  void lkp_importacfopCloseUp();
  void GravarClick() override;

 protected:
  void AbreTabelasAuxiliares() override;
};

extern const QString MensagemCFOPJaCadastrado;
