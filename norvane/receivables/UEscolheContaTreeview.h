#pragma once
// "Escolha a Conta": the chart of accounts as a tree (accounts, sub-accounts, sub-sub-accounts by
// name); a double click or Enter on a node chooses it: the tree walk's results (NivelEncontrado:
// 0, 1 or 2; ContaEncontrada: its NUMCONTA, SUBNUMCONTA or SUBSUBNUMCONTA) and ContaArvoreEscolhida
// set. "&Sair" leaves without a choice. It frees itself when it closes.
#include <memory>

#include "platform/ui/Form.h"

class QPushButton;
class QTreeWidget;
class TContasBusca;

namespace plat {
class Connection;
}

// True once a node was chosen in the picker; the report windows clear it when their account is emptied.
extern bool ContaArvoreEscolhida;

class TFrmEscolheContaTreeview : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheContaTreeview(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmEscolheContaTreeview() override;

  QTreeWidget* TreeView2;
  QPushButton* Abandonar;  // "&Sair"

  // Chooses the selected node (double click, Enter); nothing happens without one.
  void TreeView2DblClick();
  void AbandonarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  std::unique_ptr<TContasBusca> contas_;
};

// The picker shown modally (created for the call); true when a node was chosen.
bool EscolheContaNaArvore(plat::Connection& Conexao);
