#pragma once
// The stock-kind dialog of the product picker ("Estoque Médio do Produto"): which stock pool the
// caller's document line takes its quantity from, the average stock ESTMEDIO or the available
// stock ESTOQUEPREVISTO. The picker fills its labels and enables its buttons before it shows it
// modally; "&Utilizar Estoque Médio" sets LinhaEstoqueMedio to 1 and closes, "&Utilizar Estoque
// Disponível" sets it to 0 and closes, "&Sair" and Esc close without changing it. It frees itself
// when it closes.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class Panel;
}

class TFrmEscolheProdutoMedio : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheProdutoMedio(QWidget* parent = nullptr);
  ~TFrmEscolheProdutoMedio() override;

  plat::Panel* Panel_Descricao;
  QLabel* Lb_Descricao;          // the product's description
  QLabel* Lb_EstoqueMedio;       // its average stock
  QLabel* Lb_EstoqueUtilizado;   // "Médio", "Disponível", "Nenhum ainda" (+ " (de outro produto)")
  QPushButton* Bt_UtilizarMedio;
  QPushButton* Bt_UtilizarDisponivel;
  QPushButton* Bt_Sair;

 public slots:
  void UtilizarEstoqueMedioClick();
  void UtilizarEstoqueDisponivelClick();
  void SairClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};

// The dialog while it exists (its form variable), else nullptr.
TFrmEscolheProdutoMedio* FrmEscolheProdutoMedio();
