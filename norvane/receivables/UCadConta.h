#pragma once
// "Manutenção de Contas": the three-level chart of accounts as a tree, level-1 accounts and, with
// "CONTA SECUNDARIA", sub-accounts and sub-sub-accounts under a chosen parent; altering and
// deleting them; and the credit account (CONTA_CREDITO) of every level-1 account that shows its
// balance in the cash book. A save, and a delete, is one transaction with its credit-account
// statements: a new account's number is the largest of its level plus one, read inside that
// transaction (another workstation's new account makes it take the next); a delete is refused
// before anything is touched when entries carry the account.
#include <QString>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TContasBusca;

namespace plat {
class Connection;
class PageControl;
class Panel;
}  // namespace plat

// The credit account of level-1 account NumConta when its balance is shown (Mostra): created
// active, or reactivated; when it is not: deactivated when it has had movements
// (SALDOCONTA_CREDITO rows), otherwise deleted. Runs in the caller's transaction when one is open.
void MantemContaCredito(plat::Connection& Conexao, int NumConta, const QString& Nome, bool Mostra);

class TFrmCadConta : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCadConta(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadConta() override;

  plat::ClientDataSet Tb_conta, tb_subconta, tb_subSubConta;

  plat::PageControl* PageControl1;
  QWidget* TabConsulta;  // "Consulta "
  QWidget* TabCadastro;  // "Cadastro "
  QTreeWidget* Arvore;
  plat::Panel* Pn_Dados;
  QLineEdit* EDIT_NUMCONTA;
  QLineEdit* EDIT_NOME;  // "DESCRIÇÃO"
  QRadioButton* RB_Credito;
  QRadioButton* RB_Debito;
  QRadioButton* RB_Ambos;
  QGroupBox* GB_Modalidade;  // "MODALIDADE DA CONTA"
  QCheckBox* CB_ContaSecundaria;
  QCheckBox* CB_Filial;
  plat::Panel* Conta_Pn_Banco_Custo_Saldo;
  QCheckBox* CB_EmiteCheques;
  QLineEdit* EDIT_AGENCIA;
  QLineEdit* EDIT_NUMCONTABANCO;
  QCheckBox* CB_CustoVariavel;
  QCheckBox* CB_CustoFixo;
  QCheckBox* CB_MostraSaldo;
  plat::Panel* Pn_EscolhaContaPrincipal;  // "ESCOLHA A CONTA PRINCIPAL"
  QTreeWidget* ArvorePai;
  QPushButton *BT_INSERIR, *BT_ALTERAR, *BT_DELETAR, *BT_GRAVAR, *BT_CANCELAR, *BT_SAIR;

  Q_INVOKABLE void AdicionarClick();
  void AlterarClick();
  void DeletarClick();
  void GravarClick();
  void CancelarClick();
  // A node of the "Consulta " tree clicked, and the switch to "Cadastro " that shows it.
  void ArvoreClick(QTreeWidgetItem* No);
  void MostraCadastro();
  // A double click on the parent tree: the parent of the new secondary account.
  void EscolhePai(QTreeWidgetItem* No);
  void CB_ContaSecundariaClick();
  // The level (0, 1, 2) of the record the "Cadastro " tab shows, and its dataset.
  int NivelAtual() const { return nivel_; }
  plat::ClientDataSet& DataSetAtual();
  bool Inserindo() const { return inserindo_; }

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void PreencheArvore();
  void MostraRegistro();
  void GravaCampos(plat::ClientDataSet& Ds);
  void CopiaCampos(plat::ClientDataSet& Ds);
  void Estado(bool Editando);
  bool Exclui(const char* SqlUso, const QString& Recusa, int Numero);
  bool GravaSecundaria();

  plat::Connection* conexao_;
  std::unique_ptr<TContasBusca> contas_;
  bool inserindo_ = false;
  bool noEscolhido_ = false;
  bool paiEscolhido_ = false;
  int paiConta_ = 0;
  int paiSubConta_ = 0;
  int nivel_ = 0;
  QTreeWidgetItem* noClicado_ = nullptr;
};
