#pragma once
// The products bought since the last stock count began: read at opening, the count's generation
// date, time and date shown in "ÚLTIMO BALANÇO"; "TODOS OS PRODUTOS COMPRADOS" (the default) or
// "APENAS PRODUTOS NÃO CORRIGIDOS NO INVENTÁRIO" reloads the list, one row per product and kind
// (purchases 'NC', returns to suppliers 'DE'); the grid search, the product count, "Imprimir" with
// the preview, "&Sair" and Esc.
#include "norvane/customers_products/UFormListagem.h"
#include "norvane/customers_products/U_RelMovimentoProduto.h"
#include "platform/data/ClientDataSet.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmRelProd_compradosDepoisInventario : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelProd_compradosDepoisInventario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelProd_compradosDepoisInventario() override;

  plat::ClientDataSet Tb_Produtos;
  plat::DBGrid* Grid;
  QLabel* Lb_DataGeracao;
  QLabel* Lb_Hora;
  QLabel* Lb_Data;
  QRadioButton* RB_Todos;
  QRadioButton* RB_NaoCorrigidos;
  QLabel* Pn_total;
  QLabel* pn_busca;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;

  // Reloads the list for the option chosen; false, with the two-line message, without a count.
  bool OpcaoClick();
  void ImprimirClick() override;
  void ExportarClick() override {}  // the report has no spreadsheet export
  const TUltimoInventario& Inventario() const { return inventario_; }

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Produtos; }
  plat::DataGrid* GradeDaBusca() const override;
  void AposBusca() override { AtualizaTotal(); }

 private:
  void AtualizaTotal();
  plat::Connection* conexao_;
  TUltimoInventario inventario_;
};
