#pragma once
// "Relatório de Vendas": the closed sales orders (not returned in full) and closed service orders
// of a period, optionally of one salesman and/or one payment form, with the totals per payment
// kind and the salesmen's commission; on "TOTALIZAR" the totals per salesman or per payment form
// (PROC_RELSOMAOSPEDIDO into the connection's own RELSOMAOSPEDIDO rows); three printed layouts,
// the printed totals and the spreadsheet export. It only reads.
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/data/ClientDataSet.h"
#include "platform/print/LayoutDocument.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class DBLookupCombo;
class DataSource;
class PageControl;
}  // namespace plat

#include <memory>

// The totals of the list (URelVenda.cpp).
struct TTotaisRelVenda;

// The list's statement: the period's closed orders (not returned in full) with their commission and
// gross weight, then the closed service orders; parameters :PDTINICIAL and :PDTFINAL, and
// :PCDFUNC / :PCDFORMAPAG when the list is of one salesman / one payment form.
QString SqlListaRelVenda(bool PorVendedor, bool PorFormaPag);

class TFrmRelVenda : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelVenda() override;

  plat::ClientDataSet TB_pedidovenda;     // the list
  plat::ClientDataSet Tb_RelSomaosPedido; // the totals per salesman or payment form
  plat::ClientDataSet Q_Vendedores;
  plat::ClientDataSet Q_FormaPag;
  plat::DataSource* Dts_PedidoVenda;
  plat::DataSource* Dts_RelSoma;
  plat::DataSource* Dts_Vendedores;
  plat::DataSource* Dts_FormaPag;

  plat::PageControl* PageControl1;
  QWidget* TabSheet_Vendas;     // "VENDAS"
  QWidget* TabSheet_Totalizar;  // "TOTALIZAR"
  QLineEdit* edit_DataInicial;  // "INICIAL" (dd/MM/yyyy)
  QLineEdit* edit_DataFinal;    // "FINAL"
  QWidget* gb_Vendedor;
  QWidget* gb_FormaPag;
  plat::DBLookupCombo* lkp_Vendedor;
  plat::DBLookupCombo* lkp_FormaPag;
  plat::DBGrid* Grid_Vendas;
  plat::DBGrid* Grid_Totais;
  QRadioButton* RDB_VENDEDOR;
  QRadioButton* RDB_FORMAPAG;
  QLabel* pn_TotalGeral;
  QLabel* pn_TotalCheque;
  QLabel* pn_TotalCartao;
  QLabel* pn_TotalDinheiro;
  QLabel* pn_TotalPedido;
  QLabel* pn_Comissao;
  QLabel* pn_Peso;
  QLabel* pn_TotalTotalizar;  // "TOTAL GERAL" of the totals grid
  QPushButton* Pesquisar;
  QPushButton* Imprimir;
  QPushButton* Exportar;
  QPushButton* Sair;

  bool UsaFormaPagDito() const;
  // The export's header and total lines.
  QStringList CabecalhoExportacao() const;
  QStringList RodapeExportacao() const;
  // The printouts as they are sent.
  plat::LayoutDocument MontaImpressao();
  plat::LayoutDocument MontaImpressaoTotais();
  // Sorts the list by a column title's field; false (after the box) for a computed column.
  bool OrdenaPor(const QString& Campo);

 public slots:
  void PesquisarClick();
  void RDB_VENDEDORClick();
  void RDB_FORMAPAGClick();
  void ImprimirClick();
  void Imprimir1Click();  // "Imprimir Totais"
  void ExportarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaTela();
  bool Datas(QDate& Inicio, QDate& Fim);
  void AbreLista(const QDate& Inicio, const QDate& Fim);
  void Totaliza(const char* Tabela);
  void MostraTotais();
  void MostraColunas(bool UsaFormaPagDito);
  void MudouAba();
  plat::Connection* conexao_;
  std::unique_ptr<TTotaisRelVenda> totais_;
  int colunasDito_ = -1;  // the setting the grid's columns were made for (-1: none yet)
};
