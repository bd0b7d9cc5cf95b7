#pragma once
// "Notas de Compra": the purchase-invoice picker of a return to a supplier. It lists the purchase
// invoices already applied to stock (CORRIGIDO 'S') found by supplier, number or entry dates, and
// moves their lines still returnable into the return screen's cached list, one at a time with a
// reason each (at most 20 per return), or the whole invoice at once in a total return. The first
// line fixes the return's invoice, supplier, discount share and stock kind. It stores nothing in
// the database.
#include <QString>
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFrmDevolucaoNC;

namespace plat {
class DBGrid;
class DataSource;
class PageControl;
}  // namespace plat

// The most lines a partial return takes, and the texts of the limit.
constexpr int MaximoItensDevolucaoNC = 20;
extern const QString MensagemMaximoItensDevolucaoNC;

class TFrmEscolheItensDevolucaoNC : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheItensDevolucaoNC(TFrmDevolucaoNC* Devolucao, QWidget* parent = nullptr);
  ~TFrmEscolheItensDevolucaoNC() override;

  plat::ClientDataSet Tb_NotaCompra;       // the invoices found
  plat::ClientDataSet Tb_ItensNotaCompra;  // the offered lines of the current invoice
  plat::DataSource* Dts_NotaCompra;
  plat::DataSource* Dts_ItensNotaCompra;

  QLabel* lb_tit;
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Notas;  // "Notas "
  QWidget* TabSheet_Itens;  // "Itens "
  QLabel* lb_BuscaFornecedor;
  QLineEdit* edit_BuscaFornecedor;  // "FORNECEDOR"
  QLabel* lb_numero;
  QLineEdit* edit_numero;           // "NÚMERO"
  QLineEdit* edit_DataInicial;      // "DATA INICIAL"
  QLineEdit* edit_DataFinal;        // "DATA FINAL"
  QPushButton* BT_PESQUISAR;        // "Pesquisar"
  plat::DBGrid* Grid_Notas;
  plat::DBGrid* Grid_Itens;
  QLabel* lb_fornecedor;            // the invoice's supplier on the lines tab
  QPushButton* BT_DEVOLVER;         // "Devolver &Item" / "Devolver Pedido"
  QPushButton* Primeiro;
  QPushButton* Anterior;
  QPushButton* Proximo;
  QPushButton* Ultimo;

  // The three searches (Enter in the two edits, "Pesquisar").
  void BuscaFornecedor();
  void BuscaNumero();
  void BuscaPeriodo();
  // Double click in "FORNECEDOR": the suppliers whose name begins with the text; the chosen name
  // in the edit.
  void EscolheFornecedor();
  // The current line into the return with the reason.
  void AdicionaItemDevolucao(const QString& Motivo);

 public slots:
  // Double click / Enter on an invoice; on a line; the button.
  void EscolheNota();
  void EscolheItem();
  void BT_DEVOLVERClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void MontaTela();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros, const QString& Ordem);
  void AbreItens();
  void TomaNota();
  std::optional<QString> PedeMotivo();
  TFrmDevolucaoNC* dev_;
  bool tomou_ = false;  // a total return took its invoice in this opening
};
