#pragma once
// The window of the stock reports: one filter form configured by its member (Existente, Previsto,
// Esgotado ... the fiscal/real comparison), with "Localizar" and "Agrupar Produtos" where the member
// has them, the product filter over the rows in memory, the grid search, the totals panel, the
// print preview of the listed rows and the spreadsheet export with the "Data: " and "Filtro: "
// lines. Each member is registered in the form factory under its own class name.
#include <QString>
#include <QStringList>

#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"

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

  TMembroRelEstoque Membro() const { return membro_; }
  // "Localizar" (and the comparison's load by its date): false, with the message, on a bad date.
  bool LocalizarClick();
  void FiltroClick();
  void ImprimirClick() override;
  void ExportarClick() override;
  QStringList CabecalhoExportacao() const;
  QString TextoTotais() const { return textoTotais_; }
  // The weight variant of the totals (the client-specific FALGORIVANTERA); read at creation.
  bool Tonelagem = false;

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Relatorio; }
  plat::DataGrid* GradeDaBusca() const override;
  void AposBusca() override { AtualizaTotais(); }

 private:
  void AtualizaTotais();
  plat::Connection* conexao_;
  TMembroRelEstoque membro_;
  QString textoTotais_;
  plat::DBGrid* grade_ = nullptr;  // the visible grid
};

// Registers the twelve members in the form factory (also done at program start).
void RegistraRelatoriosEstoque();
