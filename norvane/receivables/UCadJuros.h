#pragma once
// The group interest register ("Manutenção de Juros do Grupo de Produtos") over JUROS: interest
// rates in percent that a level-3 product group can point to (GRUPON3.CDJUROS). New rates take
// their code from INCREMENTA_JUROS; a rate that a group names cannot be deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadJuros : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadJuros(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Juros;
  plat::DataSource* Dts_Juros;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* EDIT_PERCENTUAL;

 public slots:
  void GravarClick() override;
};
