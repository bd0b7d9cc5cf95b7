#pragma once
// The price maintenance of the enabled products ("Manutenção de Tabela de Preço"): "Localizar"
// lists them with their stock (available, or average with "Agrupar Produtos"; only those with
// available stock with "Somente Produtos com Estoque"), "Filtro" narrows the list with the product
// filter, the cost and sale prices are edited in the grid, and "Atualizar" sets every listed sale
// price from its cost with the markup percentage, after a confirmation, and stores all of it at
// once. Typed prices stay in the list until the user stores them ("Atualizar" or "&Gravar"):
// leaving the grid keeps them, closing the window with changes asks first.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "norvane/customers_products/UFormListagem.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataGrid;
}  // namespace plat

class TFrmAlteraTabelaPreco : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmAlteraTabelaPreco(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmAlteraTabelaPreco() override;

  plat::ClientDataSet Tb_Produto;
  plat::ClientDataSet Tb_Exportacao;
  plat::DBGrid* GRID;
  plat::DBGrid* Grid1;  // the editing grid of the switch "Relatorios_estoque_Grids_Basicas"
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Filtro;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Sair;
  QCheckBox* CK_Agrupar;
  QCheckBox* CK_SomenteEstoque;
  QLineEdit* Edit_Porcentagem;
  QPushButton* Bt_Atualizar;
  QLabel* Pn_Totais;
  QLabel* Pn_Filtro;
  QLabel* Pn_Busca;


  plat::DataGrid* GradeVisivel() const;
  QString TextoTotais() const;

  void LocalizarClick();
  void FiltroClick();
  void AtualizarClick();
  void GravarClick();
  void ImprimirClick() override;
  void ExportarClick() override;
  // The export's title and rows.
  QString TituloExportacao() const;
  void MontaExportacao();

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Produto; }
  plat::DataGrid* GradeDaBusca() const override { return GradeVisivel(); }
  void AposBusca() override { AtualizaTotais(); }
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;

 private:
  void AtualizaTotais();
  plat::Connection* conexao_;
};
