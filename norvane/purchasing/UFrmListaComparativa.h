#pragma once
// "Lista Comparativa de Preços ": the purchase invoices not yet applied to the products and, for
// the current one, the lines the goods receipt marked for the list, with the previous, proposed
// and averaged prices side by side. The user ticks the lines to apply (CORRIGIDO), may correct the
// new sale price and the product's number, description and location, and presses "Atualizar
// Produtos": the conjugated products' questions are asked first, then every ticked line is
// applied in one transaction (UListaComparativa); a failure keeps the ticks for a retry. The
// corrections stay in the window: nothing is saved but through the apply.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/print/RowSource.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DataGrid;
class PageControl;
class StatusBar;
}  // namespace plat

class TFrmListaComparativa : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmListaComparativa(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmListaComparativa() override;

  plat::ClientDataSet Tb_NotasCompra;
  plat::ClientDataSet Tb_itens;

  plat::PageControl* PageControl;
  QWidget* TabSheet_Notas;     // "Notas "
  QWidget* TabSheet_Produtos;  // "Produtos da Nota "
  plat::DataGrid* Grid_Notas;
  plat::DataGrid* Grid_Itens;  // the main grid, or a client grid's columns when its switch is on
  QLabel* Lb_Titulo;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_ImprimirMarcados;
  QPushButton* BitBtn1;  // "Atualizar Produtos"
  QPushButton* Bt_Sair;
  QCheckBox* cb_NaoAtualizaPrecos;  // "NÃO ATUALIZAR PREÇOS DOS PRODUTOS"
  QAction* Alterar_este_produto;
  plat::StatusBar* StatusBar1;

  // Which columns the line grid shows.
  enum class TGradeCliente { Principal, Tolverina, Bravelo };
  TGradeCliente GradeCliente() const { return grade_; }
  bool Alterado() const { return alterado_; }
  // The rows "&Imprimir Marcados" prints: the listed lines of the ticked invoices (MONTA), by
  // invoice and line, or of the current invoice when none is ticked.
  plat::TableRows LinhasMarcadasParaImpressao();

 public slots:
  void BitBtn1Click();
  void ExportarClick();
  void ImprimirMarcadosClick();
  void Alterar_este_produtoClick();
  // The lines of the current invoice and the title, read again.
  void AbreItens();
  void AbreNotas();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void EnterNaGrade();
  plat::Connection* conexao_;
  TGradeCliente grade_ = TGradeCliente::Principal;
  bool alterado_ = false;
  bool lendo_ = false;
  QString colunaBusca_, filtroBase_, textoBase_;
};
