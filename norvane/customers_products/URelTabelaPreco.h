#pragma once
// The price list of the products in stock ("TABELA  DE PREÇO PRODUTOS"): the enabled products with
// available stock by original number, narrowed by the product filter and the grid search, printed
// ("TABELA DE PREÇO") or exported. Read only.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "norvane/customers_products/UFormListagem.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmRelTabelaPreco : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelTabelaPreco(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelTabelaPreco() override;

  plat::ClientDataSet Tb_Produto;
  plat::DBGrid* GRID;
  QPushButton* Bt_Filtro;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  QLabel* Pn_Filtro;
  QLabel* Pn_Busca;


  void FiltroClick();
  void ImprimirClick() override;
  void ExportarClick() override;
  // The export's title and header lines.
  static QString TituloExportacao();
  QStringList CabecalhoExportacao() const;

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Produto; }
  plat::DataGrid* GradeDaBusca() const override;

 private:
  plat::Connection* conexao_;
};
