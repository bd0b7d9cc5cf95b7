#pragma once
// The window of the stock reports: one filter form configured by its member (Existente, Previsto,
// Esgotado ... the fiscal/real comparison), with "Localizar" and "Agrupar Produtos" where the member
// has them, the product filter over the rows in memory, the grid search, the totals panel, the
// print preview of the listed rows and the spreadsheet export with the "Data: " and "Filtro: "
// lines; the comparison adds its detail panel of the current product's orders and service orders
// still to be invoiced. Each member is registered in the form factory under its own class name.
#include <QString>
#include <QStringList>

#include <QDate>

#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/BackgroundQuery.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

enum class TMembroRelEstoque;
struct TSomasRelEstoque;

class TFrmRelEstoque : public TFrmListagem {
  Q_OBJECT
 public:
  TFrmRelEstoque(TMembroRelEstoque Membro, plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelEstoque() override;

  plat::ClientDataSet Tb_Relatorio;
  plat::DBGrid* GRID;   // the full column set
  plat::DBGrid* Grid1;  // the basic column set ("Relatorios_estoque_Grids_Basicas")
  QPushButton* Bt_Localizar = nullptr;
  QCheckBox* CB_agrupar = nullptr;
  QPushButton* Bt_Filtro;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  QLabel* pn_filtro;
  QLabel* Pn_total;
  QLineEdit* Edit_Data = nullptr;          // "Data Alteração" and the comparison's "DATA INICIAL"
  QRadioButton* RB_EntradaMenor = nullptr;  // "Data Alteração": "Entrada Menor" (else "Saída Menor")

  // The comparison's detail panel under the grid: its clickable title, and the lists "PEDIDOS" and
  // "OS" of the current product (only while it is expanded).
  QWidget* pn_detalhes = nullptr;
  QPushButton* pn_tit = nullptr;
  plat::ClientDataSet Tb_Pedidos;
  plat::ClientDataSet Tb_OS;
  plat::DBGrid* Grid_Pedidos = nullptr;
  plat::DBGrid* Grid_OS = nullptr;
  bool DetalhesAbertos() const { return detalhesAbertos_; }
  // A click on the panel's title: expands it (211 pixels, the lists of the current product loaded)
  // or collapses it (20 pixels).
  void pn_titClick();

  TMembroRelEstoque Membro() const { return membro_; }
  // "Localizar" (and the comparison's load by its date): false, with the message, on a bad date.
  bool LocalizarClick();
  void FiltroClick();
  void ImprimirClick() override;
  void ExportarClick() override;
  QStringList CabecalhoExportacao() const;
  // The totals text; empty while the totals' background statement is not in.
  QString TextoTotais() const { return textoTotais_; }
  // Blocks until the totals are in (printouts and exports use them); computed here if the
  // background statement failed.
  void AguardaTotais();
  // The weight variant of the totals (the client-specific FALGORIVANTERA); read at creation.
  bool Tonelagem = false;

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Relatorio; }
  plat::DataGrid* GradeDaBusca() const override;
  void AposBusca() override { AtualizaTotais(); }

 private:
  void AtualizaTotais();
  void MostraTotais(const TSomasRelEstoque& Somas);
  void CarregaDetalhes();
  plat::Connection* conexao_;
  bool detalhesAbertos_ = false;
  QWidget* listasDetalhes_ = nullptr;  // the two lists of the detail panel
  QDate inicio_;          // the comparison's start date of the last load
  // The choices of the last load (the totals' own statement uses them).
  bool agrupar_ = false, entradaMenor_ = false;
  int produtoDetalhes_ = -1;  // the product whose lists are loaded
  TMembroRelEstoque membro_;
  QString textoTotais_;
  QString resumoImpressao_;  // the printout's summary line
  plat::BackgroundQuery totais_;
  bool totaisEmFalta_ = false;  // the background statement's totals not in yet
  plat::DBGrid* grade_ = nullptr;  // the visible grid
};

// Registers the twelve members in the form factory (also done at program start).
void RegistraRelatoriosEstoque();
