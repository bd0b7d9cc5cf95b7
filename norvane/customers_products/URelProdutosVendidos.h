#pragma once
// The products sold with their PIS and COFINS (at the products' current rates): closed service
// orders carrying a coupon or an invoice, by order date, coupon date or coupon number, or the
// invoices themselves by emission date; only the lines of products with a PIS or COFINS rate. The
// lines of the highlighted document below, the three totals over the listed rows, the title search,
// "Imprimir" with the preview and "Exportar" to the spreadsheet.
#include <QDate>
#include <QString>

#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

// The SELECT of a kind (0 order date, 1 coupon date, 2 invoice emission date, 3 coupon number);
// parameters PDTINICIAL, PDTFINAL or PCUPOMINICIAL, PCUPOMFINAL. Coupon numbers compare as numbers.
QString SqlProdutosVendidos(int Tipo);
// The lines of one document: the invoice's (Tipo 2, parameter PCDNOTASAIDA) or the service order's
// (PCDORDEMSERVICO).
QString SqlItensVendidos(int Tipo);

class TFrmRelProdutosVendidos : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelProdutosVendidos(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelProdutosVendidos() override;

  plat::ClientDataSet tb_ProdutoVendidos;
  plat::ClientDataSet tb_itensVendidos;
  QComboBox* cmb_filtro;
  QGroupBox* Groupboxdata;
  QLineEdit* EDItDtInicial;
  QLineEdit* editDTFinal;
  QGroupBox* GroupBoxCupom;
  QLineEdit* editCupomInicial;
  QLineEdit* editCupomFinal;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid;
  plat::DBGrid* GridDetalhes;
  QLabel* pn_busca;
  QLabel* Lb_TotalCofins;
  QLabel* Lb_TotalPis;
  QLabel* Lb_TotalProdutos;

  void cmb_filtroChange();
  // False, with the warning, on a missing or bad input; nothing is loaded then.
  bool LocalizarClick();
  void ImprimirClick() override;
  void ExportarClick() override;
  static QString TituloExportacao() { return QStringLiteral("Relatório de Inmpotos [Pis e COFINS]"); }
  static constexpr int ColunasExportacao = 10;
  QStringList CabecalhoExportacao() const;
  QStringList RodapeExportacao() const;

 protected:
  plat::ClientDataSet& Lista() override { return tb_ProdutoVendidos; }
  plat::DataGrid* GradeDaBusca() const override;
  void AposBusca() override { CalculaTotais(); }

 private:
  void CalculaTotais();
  void CarregaItens();
  plat::Connection* conexao_;
  int tipoBusca_ = -1;  // the kind of the last search
};
