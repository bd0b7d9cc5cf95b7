#pragma once
// The return reasons register ("Cadastro de Alínea de Cheque") over ALINEA: the two-character
// codes of bounced cheques. New reasons take their code from INCREMENTA_ALINEA. A reason that a
// cheque carries (CHEQUE.ALINEA, the code as typed in the cheque forms) cannot be deleted. This
// register keeps its own plainer manners: no grid search, no colour scheme, Esc does not close it
// and its navigation buttons do nothing.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadAlinea : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadAlinea(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Alinea;
  plat::DataSource* Dts_Alinea;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Alinea;

 public slots:
  void GridTitleButtonClick(const QString& Campo) override;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void TbCadastroAfterScroll() override;
};
