#pragma once
// The register of the collection situations of registered duplicates ("Cadastro de Situação de
// Duplicatas") over SITUACAODPL. New situations take their key from INCREMENTA_SITUACAODPL; key 2
// is the overdue situation the maintenance list's bulk action sets. A situation a duplicate is in
// cannot be deleted (the refusal names one such duplicate).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}  // namespace plat

class TFrmCadSituacaoDPL : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadSituacaoDPL(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_SituacaoDPL;
  plat::DataSource* Dts_SituacaoDPL;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
