#pragma once
// The register of the loyalty rules ("Cadastro de Forma de Pontuacao") over PONTFORMA: per event,
// the points granted, the last day the rule applies, how many days the points stay usable and
// whether it is enabled; a rule of event 5 names a product and the quantity per grant (the
// product is chosen in the product picker), one of event 6 the amount per grant and the payment
// form it counts. Events 1 to 4 admit one enabled rule each. A rule of event 5 with a quantity
// below 1, or of event 6 with an amount below 1, is refused at save: the sales save divides by
// them. Keys come from the generator of the rules inside the saving transaction.
#include <QString>

#include "norvane/core/UCadastroBase.h"

class QGroupBox;
class QPushButton;

namespace plat {
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
}  // namespace plat

// The product picker's answer (TFrmEscolheProduto fills them; 0 and empty: nothing chosen).
extern int CdProdutoEscolhido;
extern QString DescProdutoEscolhido;

// The warning of a second enabled rule of events 1 to 4.
extern const QString MensagemFormaPontuacaoUnica;
extern const QString MensagemQuantidadeMinima;
extern const QString MensagemValorMinimo;

class TFrmCadFormaPontuacao : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadFormaPontuacao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_FormaPontuacao;
  plat::ClientDataSet& Tb_Evento;
  plat::ClientDataSet& Tb_PRODUTO;
  plat::ClientDataSet& Q_VerificaFormaPontuacao;
  plat::ClientDataSet& Tb_ListaHabilitado;
  plat::ClientDataSet& Tb_ListaFormaPagamento;
  plat::DataSource* Dts_FormaPontuacao;

  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Pontuacao;
  plat::DBDateEdit* Edit_Validade;
  plat::DBLookupCombo* LKP_EVENTO;
  plat::DBEdit* Edit_DiasUtil;
  plat::DBLookupCombo* Cbx_Habilitado;
  QGroupBox* Gb_VendaProdutos;
  plat::DBEdit* Edit_Quantidade;
  plat::DBLookupCombo* LKP_PRODUTO;
  QPushButton* btn_escolheProduto;
  QGroupBox* Gb_Venda;
  plat::DBEdit* Edit_Valor;
  plat::DBLookupCombo* Cbx_FormaPagamento;

  // True when the rule may be saved: events other than 1 to 4, a rule not enabled, or no other
  // enabled rule of its event.
  bool VerificaFormaPontuacao();

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void LKP_EVENTOChange();
  void btn_escolheProdutoClick();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;
};
