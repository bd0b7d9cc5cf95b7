#pragma once
// "Escolha o Produto": the quick sale's own product picker, modal. It lists the quick sale's product
// query Tb_PRODUTO (built by its MontaConsultaProdutos) and on OK writes the chosen product straight
// into the quick sale's entry line through FrmFastVenda; a grid product is chosen by its row in the
// size/colour dialog in pick mode. Set before showing: EstoqueMedio (the average-stock grid), PorCodigo
// (which search box is shown) and Texto (its text).
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmFastImportarProduto : public plat::Form {
  Q_OBJECT
  Q_PROPERTY(bool EstoqueMedio MEMBER EstoqueMedio)
  Q_PROPERTY(bool PorCodigo MEMBER PorCodigo)
  Q_PROPERTY(QString Texto MEMBER Texto)
 public:
  explicit TFrmFastImportarProduto(QWidget* parent = nullptr);
  ~TFrmFastImportarProduto() override;

  bool EstoqueMedio = false;
  bool PorCodigo = true;
  QString Texto;

  QLineEdit* EDIT_NUMORIGINAL_IMPORTAR;  // "CÓDIGO"
  QLineEdit* EDIT_DESCRICAO_IMPORTAR;    // "DESCRIÇÃO"
  plat::DBGrid* Grid_RelacaoProd;
  plat::DBGrid* GridMedio;
  QPushButton* BT_OK;
  QPushButton* BT_CANCELAR;

  void FormActivate();
  void PesquisaCodigo();      // Enter in the code box
  void PesquisaDescricao();   // Enter in the description box
  void EscolheDaGrade();      // Enter or double click on a grid
  void GravarClick();         // OK

 protected:
  void showEvent(QShowEvent* event) override;
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::DataSource* dts_Produto = nullptr;
  plat::DBGrid* GradeVisivel() const;
};
