#pragma once
// The register of product commission rates ("Manutenção de Comissão de Produto") over
// COMISSAOPRODUTO: the register pattern with the rate's name and percentage required, its start
// date set to today whenever the rate is started or altered, and its active flag, which stays
// empty until the user ticks or clears it (only active rates are offered to products). A rate that
// a product carries cannot be deleted: the refusal names the first such product.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCheckBox;
class DBEdit;
}  // namespace plat

class TFrmCadComissaoProduto : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadComissaoProduto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  // What differs between the rate registers.
  struct TRegistroDeComissao {
    QString ObjectName;   // "FrmCadComissaoProduto"
    QString Caption;      // "Manutenção de Comissão de Produto"
    QString Tabela;       // "COMISSAOPRODUTO"
    QString ColunaChave;  // "CDCOMISSAOPROD"
    QString ConsultaUso;  // the rows that carry the rate (:CODIGO)
    QString CampoNomeUso; // the column of them the refusal names
    QString PrefixoRecusa;
  };

  plat::ClientDataSet& Tb_ComissaoProduto;
  plat::DataSource* Dts_ComissaoProduto;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Porcentagem;
  plat::DBEdit* Edit_Data;
  plat::DBCheckBox* CB_Ativo;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;

 protected:
  TFrmCadComissaoProduto(const TRegistroDeComissao& Registro, plat::Connection* Conexao, QWidget* parent);

 private:
  void DataDeHoje();
};
