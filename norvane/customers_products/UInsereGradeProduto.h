#pragma once
// The size/colour grid of a product ("Grade de Produtos"), in two modes:
// - edit (ModoEdicaoGrade 1): the rows of the product being edited in the master; leaving checks
//   that they add up to the product's available stock, or switches the grid off on the user's word;
//   the rows are typed in the grid in capitals (the stock of a row only by a master user while the
//   stock may be typed);
// - pick (ModoEdicaoGrade 0): the rows of product CdProdutoGrade, one of which the picker or the
//   quick sale chooses (CdGradeEscolhida, GradeProdutoEscolhido, NumOriginalGradeEscolhida).
#include <QString>

#include "norvane/customers_products/U_ContratoEscolheProduto.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class TFrmCadProduto;

namespace plat {
class DataGrid;
}

// The grid row chosen in pick mode (CdGradeEscolhida, GradeProdutoEscolhido,
// NumOriginalGradeEscolhida; 0 and empty: nothing chosen) and the quick sale's GradePelaVendaRapida
// belong to the product picker's calling contract.

class TFrmInsereGradeProduto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmInsereGradeProduto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmInsereGradeProduto() override;

  int ModoEdicaoGrade = 0;
  int CdProdutoGrade = 0;
  // The grid rows shown: the master's in edit mode, the dialog's own in pick mode.
  plat::ClientDataSet Tb_ProdutoGrade;
  plat::ClientDataSet* Grade = &Tb_ProdutoGrade;
  QLabel* Lb_Produto;
  plat::DataGrid* GRID;
  QPushButton* Bt_Remover;
  QPushButton* Bt_Salvar;  // "&OK"
  QPushButton* Bt_cancelar;

 public slots:
  void Bt_RemoverClick();
  void Bt_SalvarClick();
  void Bt_cancelarClick();

 protected:
  // The mode's setup, at the first showing.
  void showEvent(QShowEvent* Event) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TFrmCadProduto* produto_ = nullptr;
  bool ativado_ = false;
};
