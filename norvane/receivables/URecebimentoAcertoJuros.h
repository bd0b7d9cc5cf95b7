#pragma once
// "Cálculo de Juros": the modal dialog in which the interest of each chosen note and duplicate is
// edited by hand (its JUROS and DT CÁLCULO JUROS); "&OK" puts the total into the adjustment's
// "JUROS". The edited values stay in the receipts form's items.
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

struct TItemRecebimento;

class TFrmRecebimentoAcertoJuros : public plat::Form {
  Q_OBJECT
 public:
  // Destino: the adjustment's "JUROS" that "&OK" fills; Foco: where the focus goes then.
  TFrmRecebimentoAcertoJuros(const std::vector<TItemRecebimento*>& Notas,
                             const std::vector<TItemRecebimento*>& Duplicatas, QLineEdit* Destino, QWidget* Foco,
                             QWidget* parent = nullptr);
  ~TFrmRecebimentoAcertoJuros() override;

  QWidget* Panel_Notas;
  QWidget* Panel_Duplicatas;
  QTableWidget* Grid_Notas;       // "PEDIDOS E O.S."
  QTableWidget* Grid_Duplicatas;  // "DUPLICATAS"
  QLabel* Lb_TotalJuros;          // the value of "TOTAL JUROS:  R$"
  QPushButton* Bt_Totalizar;
  QPushButton* Bt_OK;

  void Totaliza();
  void OKClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void editado(QTableWidget* Grade, const std::vector<TItemRecebimento*>& Itens, int Linha, int Coluna);
  std::vector<TItemRecebimento*> notas_, dupls_;
  QLineEdit* destino_;
  QWidget* foco_;
  bool preenchendo_ = false;
};
