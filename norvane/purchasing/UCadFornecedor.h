#pragma once
// The supplier register ("Manutenção de Fornecedor"): the suppliers the shop buys goods and
// services from, with their representative, classification, service type, payment terms, taxes
// withheld and bank accounts. Two pages: "Dados Gerais " and "Dados Adicionais  " (hidden when the
// switch "Fornecedor_TabSheet_Dados_Adicionais" exists without 'S'). The save is strict (type, a
// complete and valid CPF/CNPJ, the names and IE/RG) unless the switch
// "Fornecedor_Permite_Campos_Vazios" is on, which only asks for the names. The supplier and its
// bank accounts are stored in one transaction. "Imprimir" previews the supplier card.
//
// Other windows add a supplier through it (InsereRegistroPorDialogo("TFrmCadFornecedor")): a
// hidden window receives AdicionarClick and is shown modally.
#include "norvane/purchasing/UCadPessoaCompras.h"

class QPushButton;

namespace plat {
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
}  // namespace plat

class TFrmCadFornecedor : public TFrmCadPessoaCompras {
  Q_OBJECT
 public:
  explicit TFrmCadFornecedor(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  // ---- Datasets
  plat::ClientDataSet& Tb_Fornecedor;
  plat::ClientDataSet& Tb_ContaBancaria;
  plat::ClientDataSet& Tb_Representante;
  plat::ClientDataSet& Tb_ClassiFornec;
  plat::ClientDataSet& Tb_TipoServicoFornec;

  // ---- Controls
  plat::DBLookupCombo* Lkp_Representante;
  QWidget* TabSheet_DadosAdicionais;
  plat::DBLookupCombo* Lkp_Classificacao;
  plat::DBLookupCombo* Lkp_TipoServico;
  plat::DBCheckBox* Chk_Produto;
  plat::DBCheckBox* Chk_Servico;
  plat::DBDateEdit* Edit_UltCompra;
  plat::DBDateEdit* Edit_DtCadastro;
  plat::DBEdit* Edit_Prazo;
  plat::DBCurrencyEdit* Edit_ValorMinFatura;
  plat::DBEdit* Edit_PrazoPag;
  plat::DBCheckBox* Chk_IRF;
  plat::DBCheckBox* Chk_ContribuicaoSocial;
  plat::DBCheckBox* Chk_ISS;
  QPushButton* Bt_ContaBancaria;  // "CONTAS BANCÁRIAS"
  QPushButton* Imprimir;

  // The switches read at opening.
  bool PermiteCamposVazios = false;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  // The relaxed save: only the names are required.
  bool GravaSemValidarDocumento();
  void Chk_ServicoClick();
  void Bt_ContaBancariaClick();
  void ImprimirClick();
  void GridTitleButtonClick(const QString& Campo) override;

 protected:
  void AbreTabelasAuxiliares() override;
  bool ValidaGravacao() override;
  void AntesDeGravar() override;
  void LayoutPorTipo() override;
  void VoltaParaNavegacao() override;

 private:
  bool ValidaNomes();
  void HabilitaTipoServico();
};
