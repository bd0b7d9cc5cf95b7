#pragma once
// The chooser of one line of the current stock count by original number ("Escolha o Produto"):
// the box "Nº ORIGINAL" and the lines of the count whose number begins with it. Confirming with
// text and a highlighted line hands that line's number, description, location, average stock and
// product code to the count window's entry panel; confirming with an empty box or an empty list
// empties the panel (product 0). Esc in the box or "Cancelar" leaves the panel as it was.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class TFrmInventario;

namespace plat {
class DBGrid;
}

class TFrmImportarProduto : public plat::Form {
  Q_OBJECT
 public:
  // Inventario: the count window whose entry panel receives the line; Texto: the number typed there.
  TFrmImportarProduto(TFrmInventario* Inventario, int CdInventario, const QString& Texto, QWidget* parent = nullptr);
  ~TFrmImportarProduto() override;

  plat::ClientDataSet Tb_Itens;
  QLineEdit* Edit_NumOriginal;
  plat::DBGrid* Grid_Itens;
  QPushButton* Bt_OK;
  QPushButton* Bt_Cancelar;

  void Pesquisa();
  void OKClick();
  void CancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;

 private:
  TFrmInventario* inventario_;
  int cdInventario_;
};
