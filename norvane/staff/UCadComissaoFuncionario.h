#pragma once
// The register of employee commission groups ("Manutenção de Comissão de Funcionários") over
// COMISSAOFUNCIONARIO: the product rate register configured for the groups an employee carries in
// FUNCIONARIO.CDCOMISSAO. A group's rate keeps three decimals; only groups with ATIVO 'S' give
// receipt commissions. The employee register adds a group through it ("Cadastrar Comissão").
#include "norvane/customers_products/UCadComissaoProduto.h"

class TFrmCadComissaoFuncionario : public TFrmCadComissaoProduto {
  Q_OBJECT
 public:
  explicit TFrmCadComissaoFuncionario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Comissaofuncionario;
  plat::DataSource* Dts_Comissaofuncionario;
};
