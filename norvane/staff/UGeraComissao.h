#pragma once
// "Entrada de Comissão de Serviços" (TFrmGeraComissao): the service base rows of a search (by
// the order number's first digits, by a service in a period, or by a period), a service typed by
// hand with its order number, quantity, type and amounts, the mechanics who share its commission
// equally, and its printout TFrmImpComissaoServico. The sales entry (TFrmGeraComissaoVenda) is
// this window configured for sales rows and salesmen.
#include "norvane/staff/UBuscaServicosEfetuados.h"
#include "norvane/staff/UEntradaComissao.h"

class QComboBox;
class QLineEdit;

namespace plat {
class DBCurrencyEdit;
class DBEdit;
}  // namespace plat

class TFrmGeraComissao : public TFrmEntradaComissao {
  Q_OBJECT
 public:
  explicit TFrmGeraComissao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  bool Venda() const { return venda_; }

  plat::ClientDataSet& Tb_Servico;
  plat::ClientDataSet& Tb_TipoServico;
  // Consulta: the search modes of the service window (none in the sales window)
  TBuscaServicosEfetuados* Busca = nullptr;
  // Cadastro
  plat::DBEdit* Edit_Numero;
  plat::DBLookupCombo* LKP_SERVICO = nullptr;
  plat::DBEdit* EDIT_DESCRICAO;
  plat::DBDateEdit* Edit_Data;
  plat::DBEdit* edit_quant = nullptr;
  plat::DBLookupCombo* Lkp_Tipo;
  plat::DBCurrencyEdit* Edit_TotServico;
  plat::DBCurrencyEdit* Edit_TotComissao;
  plat::DBLookupCombo* LKP_Func;

 public slots:
  void LocalizarClick() override;
  void ImprimirClick() override;
  void AdicionarClick() override;
  void GravarClick() override;
  void LKP_SERVICOCloseUp();
  void EDIT_DESCRICAOExit();
  void edit_quantExit();
  void Lkp_TipoExit();
  void Edit_TotServicoExit();
  void LKP_FuncDropDown();
  void LKP_FuncCloseUp();
  void RemoverFuncClick();
  void GridTitleButtonClick(const QString& Campo) override;
  void gridTitleButtonClick(const QString& Campo) { GridTitleButtonClick(Campo); }

 protected:
  // Venda: the sales rows (CDPEDIDOVENDA set) and the salesmen ('VE').
  TFrmGeraComissao(plat::Connection* Conexao, QWidget* parent, bool Venda);
  void AbreTabelasAuxiliares() override;
  void FiltraEscolha() override;
  // Ctrl+Space in a description opens the service list (EDIT_DESCRICAOKeyDown, Edit_DescricaoBuscaKeyDown).
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void Monta();
  plat::Decimal TaxaDoTipo();
  plat::Decimal PrecoDoServico();
  void RecalculaDoServico();
  void RedivideComissao();
  // The re-check of the amounts (the fifth step): the messages, VALCOMISSAO and the re-split.
  void ConfereValores();
  bool venda_;
  // An exit handler is running: the focus it moves raises no other one.
  bool verificando_ = false;
};
