#pragma once
// The product reports over a period typed by the user: the product flow with profit and the sales
// volume with weights (read from the connection's own run of PROC_RELSOMAPRODUTO), the cost of the
// goods sold and of the goods bought (valued at the products' current cost price, orders of every
// state) and the sales by item (one row per sales-order line). One window configured by its report:
// the period, "&Localizar", the product filter over the rows in memory, the title search, the totals
// panels, the printout of the listed rows (not for the sales by item) and the spreadsheet export.
#include <QDate>
#include <QString>
#include <QStringList>

#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/LayoutDocument.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

enum class TRelPeriodo { Lucro, Peso, CustoVenda, CustoCompra, VendaPorItem };

// The report's SELECT (parameters PDTINICIAL and PDTFINAL where it reads documents).
QString SqlRelEstoquePeriodo(TRelPeriodo Relatorio);

class TFrmRelEstoquePeriodo : public TFrmListagem {
  Q_OBJECT
 public:
  TFrmRelEstoquePeriodo(TRelPeriodo Relatorio, plat::Connection* Conexao, QWidget* parent);
  ~TFrmRelEstoquePeriodo() override;

  plat::ClientDataSet Tb_Relatorio;
  QLineEdit* edit_DTINICIAL;
  QLineEdit* EDIT_DTFINAL;
  QPushButton* bt_buscar;
  QPushButton* Bt_Filtro;
  QPushButton* Bt_Imprimir = nullptr;  // not on the sales by item
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  QLabel* pn_filtro;
  plat::DBGrid* GRID;
  plat::DBGrid* Grid1 = nullptr;  // the profit report's basic columns
  // Totals: profit (Pn_Compra, Pn_Venda, Pn_Lucro), volume (Pn_PesoBruto, Pn_Venda, Pn_PesoLiquido),
  // cost reports (PN_TOTAL).
  QLabel* Pn_Compra = nullptr;
  QLabel* Pn_Venda = nullptr;
  QLabel* Pn_Lucro = nullptr;
  QLabel* Pn_PesoBruto = nullptr;
  QLabel* Pn_PesoLiquido = nullptr;
  QLabel* PN_TOTAL = nullptr;

  TRelPeriodo Relatorio() const { return relatorio_; }
  // False, with "Digite a data [Inicial,Final]" (or the bad-date message), when nothing was loaded.
  bool bt_buscarClick();
  void Bt_FiltroClick();
  void ImprimirClick() override;
  void ExportarClick() override;
  plat::LayoutDocument MontaImpressao();
  QString TituloExportacao() const;
  QStringList CabecalhoExportacao() const;
  QStringList RodapeExportacao() const;
  int ColunasExportacao() const;

 protected:
  plat::ClientDataSet& Lista() override { return Tb_Relatorio; }
  plat::DataGrid* GradeDaBusca() const override;
  void AposBusca() override { CalculaTotais(); }

 private:
  void CalculaTotais();
  plat::Connection* conexao_;
  TRelPeriodo relatorio_;
  plat::DBGrid* grade_ = nullptr;
};

class TFrmRelEstoqueLucro : public TFrmRelEstoquePeriodo {
  Q_OBJECT
 public:
  explicit TFrmRelEstoqueLucro(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr)
      : TFrmRelEstoquePeriodo(TRelPeriodo::Lucro, Conexao, parent) {}
};
class TFrmRelEstoquePeso : public TFrmRelEstoquePeriodo {
  Q_OBJECT
 public:
  explicit TFrmRelEstoquePeso(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr)
      : TFrmRelEstoquePeriodo(TRelPeriodo::Peso, Conexao, parent) {}
};
class TFrmRelEstoqueCustoVenda : public TFrmRelEstoquePeriodo {
  Q_OBJECT
 public:
  explicit TFrmRelEstoqueCustoVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr)
      : TFrmRelEstoquePeriodo(TRelPeriodo::CustoVenda, Conexao, parent) {}
};
class TFrmRelEstoqueCustoCompra : public TFrmRelEstoquePeriodo {
  Q_OBJECT
 public:
  explicit TFrmRelEstoqueCustoCompra(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr)
      : TFrmRelEstoquePeriodo(TRelPeriodo::CustoCompra, Conexao, parent) {}
};
class TFrmRelEstoqueVendaPorItem : public TFrmRelEstoquePeriodo {
  Q_OBJECT
 public:
  explicit TFrmRelEstoqueVendaPorItem(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr)
      : TFrmRelEstoquePeriodo(TRelPeriodo::VendaPorItem, Conexao, parent) {}
};
