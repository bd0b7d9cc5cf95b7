#pragma once
// The register of states ("Manutenção do Cadastro de Estados") over ESTADO: name, state code
// chosen from the 27, the interstate and internal ICMS rates (0 to 100), and the tax-substitution
// flag, whose box shows only while the settings use tax substitution on outgoing invoices.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCheckBox;
class DBLookupCombo;
}  // namespace plat

class TFrmCadEstado : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadEstado(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Estado;
  plat::DBEdit* Edit_Descricao;
  plat::DBLookupCombo* Lkp_Sigla;
  plat::DBEdit* Edit_ICMS;
  plat::DBEdit* Edit_ICMSInterno;
  plat::DBCheckBox* CK_SubstTrib;
  QWidget* Box_SubstTrib;

 public slots:
  void GravarClick() override;
};

// The 27 state codes, AC ... TO.
const QStringList& SiglasDosEstados();
