#pragma once
// The production reports' main window: the reference numbers of the sales orders of one or more
// loads typed into a list kept in memory ("LANÇAR"; digits only, "0" left out), and from it the
// listings of the materials the orders consume (discs, accessories or both), of the products sold
// and of the products to be produced with the kits broken into their components, each shown in its
// result window; "Gerar Produção" opens the production window.
#include <QString>
#include <QStringList>

#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

// The condition choosing the orders whose NUMREFERENCIA is one of Quantas references, given as the
// parameters PREF0, PREF1 ... (Alias: the order table's alias).
QString CondicaoReferencias(const QString& Alias, int Quantas);
// The product of quantities with four decimals ("CAST(a * b AS NUMERIC(18,4))", each factor so
// cast first): the factors' own scales would run past the database's exact numbers.
QString ProdutoDeQuantidades(const QStringList& Fatores);
// Sets those parameters on the dataset.
void ParametrosReferencias(plat::ClientDataSet& DataSet, const QStringList& Referencias);

// What the two result windows share: the caption "Relatório de Produção", the title panel
// (Pn_Titulo), the grid of the listing with its columns and the print button at the bottom.
class TFrmResultadoProducao : public TFrmListagem {
  Q_OBJECT
 public:
  // The grid is bound to the rows by the window (its dataset is made after this part).
  TFrmResultadoProducao(const QString& Nome, const char* NomeGrade, std::vector<plat::GridColumn> Colunas,
                        const char* NomeBotao, QWidget* parent);

  QLabel* Pn_Titulo;
  plat::DBGrid* Grade;
  QPushButton* BotaoImprimir;

 protected:
  plat::DataGrid* GradeDaBusca() const override;
};

class TFrmRelProducao : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelProducao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelProducao() override;

  // The typed references (DESCRICAO) with their sequence number of the run (CDGRUPO); in memory.
  plat::ClientDataSet Tb_Referencias;
  QLineEdit* Edit_NReferencia;
  QPushButton* bt_Inserir;
  QPushButton* BitBtn2;  // "Gerar Produção"
  QPushButton* Bt_DiscoAcessorio;
  QPushButton* Bt_RelProdutos;
  plat::DBGrid* Grid_Referencias;
  QMenu* Pm_DiscoAcessorio;
  QMenu* Pm_Produtos;
  QAction* ListarDiscos;
  QAction* ListarAcessorios;
  QAction* ListarAmbos;
  QAction* ListarVendidos;
  QAction* ListarAProduzir;

  void bt_InserirClick();
  void BitBtn2Click();
  // The references of the list, in their order.
  QStringList Referencias();
  // The listings; false, with "Escolha uma referência!", when the list is empty.
  bool ListaMateriais(const QString& Tipo);  // "DISCO", "ACESSÓRIO" or empty for both
  bool ListaProdutos(bool AProduzir);

  void ImprimirClick() override {}
  void ExportarClick() override {}

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Referencias; }
  plat::DataGrid* GradeDaBusca() const override;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool TemReferencias();
  void AbreMenu(QPushButton* Botao, QMenu* Menu);
  plat::Connection* conexao_;
};
