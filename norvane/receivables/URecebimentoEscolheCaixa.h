#pragma once
// "Escolha o Caixa": the small modal list of the active credit accounts (cash drawers and bank
// resources) from which the receipts form takes the account that each kind of a receipt is credited
// to in the cash book. The answer is in ContaCreditoEscolhida (0 while none was chosen).
#include <QString>
#include <vector>

#include "platform/ui/Form.h"

class QPushButton;
class QTableWidget;

namespace plat {
class Connection;
}

// The credit account of the last choice; 0 when the list was closed without one.
extern int ContaCreditoEscolhida;

class TFrmRecebimentoEscolheCaixa : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRecebimentoEscolheCaixa(plat::Connection& Conexao, QWidget* parent = nullptr);
  ~TFrmRecebimentoEscolheCaixa() override;

  QTableWidget* Grid_Caixas;  // column "CAIXA"
  QPushButton* Bt_OK;

  int Contas() const;
  // The current row becomes ContaCreditoEscolhida and the list closes.
  void Escolhe();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  std::vector<int> contas_;
};

// The account of one kind's credit: the list is shown again until an account is chosen. With no
// active credit account there is nothing to choose: the warning is shown and 0 returned, and the
// caller stores nothing.
int EscolheCaixa(plat::Connection& Conexao);
// The warning of a receipt that needs a credit account when none is active.
extern const QString MensagemSemCaixaAtivo;
