#pragma once
// What the small dialogs over a sub-record list of the product master share: the title, the grid
// of the master's dataset, "&Remover" (the current row's pending edit cancelled, the row deleted)
// and "&Sair" / Esc (the current row posted, the dialog closed). The changes stay in the master's
// cache until its save. The dialog frees itself on close and empties its form variable.
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class TFrmCadProduto;

namespace plat {
class ClientDataSet;
class DataGrid;
}  // namespace plat

// The product master whose datasets the dialogs work on (its form variable).
TFrmCadProduto* FrmCadProduto();

class TFrmSubRegistroProduto : public plat::Form {
  Q_OBJECT
 public:
  TFrmSubRegistroProduto(plat::ClientDataSet& Lista, const QString& Titulo, QWidget* parent = nullptr);

  plat::ClientDataSet& Lista;
  QLabel* Lb_Titulo;
  plat::DataGrid* GRID;
  QPushButton* Bt_Remover;
  QPushButton* Bt_cancelar;

 public slots:
  virtual void Bt_RemoverClick();
  virtual void Bt_cancelarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  // Enter in the grid (or in the edit of one of its cells): when the current row's CampoDaLinha is
  // filled, the row is posted and a new one begins at the first column, the focus staying in the
  // grid. In a cell's edit with the row not yet filled, the edit closes and the grid goes on to the
  // next column.
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  // Whether the dialog may close now (the price lines refuse two "PREÇO NF").
  virtual bool PodeFechar() { return true; }
  // The cells are typed in capitals (the dialogs whose grid takes typing).
  void DigitacaoNaGrade();
  // The column a row needs before Enter starts another (empty: Enter does nothing of its own).
  QString CampoDaLinha;
};
