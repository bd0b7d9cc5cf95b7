#pragma once
// The register of billing places ("Manutenção de Local de Cobrança") over LOCALCOBRANCA, rows by
// city: the city, the bank's branch (typed as four digits, a dash and the check digit, stored as
// the five digits) and the bank, chosen by name from the banks register. The bank box's pop-up
// "Cadastrar Banco" adds a bank through the banks register and offers it at once. A billing place
// that a customer has cannot be deleted.
#include "norvane/core/UCadastroBase.h"

class QAction;
class QMenu;

namespace plat {
class DBEdit;
class DBLookupCombo;
}

class TFrmCadLocalCobranca : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadLocalCobranca(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_LocalCobranca;
  plat::DataSource* Dts_LocalCobranca;
  plat::ClientDataSet& Tb_Banco;  // every bank, by name
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Cidade;
  plat::DBEdit* Edit_Agencia;
  plat::DBLookupCombo* Lkp_Banco;
  QMenu* PopupMenu1;
  QAction* MenuItem4;  // "Cadastrar Banco"

 public slots:
  void MenuItem4Click();
  void GridTitleButtonClick(const QString& Campo) override;

 protected:
  void AbreTabelasAuxiliares() override;
};
