#pragma once
// The job functions ("Manutenção de funções"): name, monthly salary for 30 days and kind ('VE'
// salesman, 'ME' mechanic, 'OU' others). Below the list, the active employees of the selected
// function. A function is saved together with its taxes (FUNCAOXIMPOSTO); the taxes' button
// ("Inserir Impostos") exists but is not shown. A function held by an active employee is not
// deleted; one held only by dismissed employees is refused by the database.
//
// The employee register adds a function through it (InsereRegistroPorDialogo("TFrmCadFuncao")): a
// hidden normal window receives AdicionarClick and is shown modally.
#include "norvane/core/UCadastroBase.h"

class QPushButton;

namespace plat {
class DBCurrencyEdit;
class DBLookupCombo;
class DBGrid;
}  // namespace plat

class TFrmCadFuncao : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadFuncao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Funcao;
  plat::ClientDataSet& Q_FuncionariosFuncao;  // the active employees of the function
  plat::ClientDataSet& Tb_FuncaoXImposto;     // the taxes of the function
  plat::ClientDataSet& Tb_ImpostoFuncao;      // every tax
  plat::ClientDataSet& Tb_ListaTipo;

  plat::DBEdit* Edit_Funcao;
  plat::DBCurrencyEdit* Edit_Salario;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBGrid* Grid_Funcionarios;
  QPushButton* Bt_InserirImpostos;  // created hidden

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  void Bt_InserirImpostosClick();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;

 private:
  void LeDetalhes();
};
