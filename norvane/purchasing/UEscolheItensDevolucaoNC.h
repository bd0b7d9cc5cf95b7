#pragma once
// "Notas de Compra": the purchase-invoice picker of a return to a supplier. It lists the purchase
// invoices already applied to stock (CORRIGIDO 'S') found by supplier, number or entry dates, and
// moves their lines still returnable into the return screen's cached list, one at a time with a
// reason each (at most 20 per return), or the whole invoice at once in a total return. The first
// line fixes the return's invoice, supplier, discount share and stock kind. It stores nothing in
// the database. The screen and the moves are those of the return pickers' base
// (norvane/sales/UEscolheItensDevolucaoBase).
#include <QString>

#include "norvane/sales/UEscolheItensDevolucaoBase.h"

class TFrmDevolucaoNC;

// The most lines a partial return takes, and the texts of the limit.
constexpr int MaximoItensDevolucaoNC = 20;
extern const QString MensagemMaximoItensDevolucaoNC;

class TFrmEscolheItensDevolucaoNC : public TFrmEscolheItensDevolucaoBase {
  Q_OBJECT
 public:
  explicit TFrmEscolheItensDevolucaoNC(TFrmDevolucaoNC* Devolucao, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_NotaCompra;       // the invoices found
  plat::ClientDataSet& Tb_ItensNotaCompra;  // the offered lines of the current invoice
  QLabel* lb_tit;
  QWidget*& TabSheet_Notas;  // "Notas "
  QLabel*& lb_BuscaFornecedor;
  QLineEdit*& edit_BuscaFornecedor;  // "FORNECEDOR"
  QLineEdit* edit_DataInicial;       // "DATA INICIAL"
  QLineEdit* edit_DataFinal;         // "DATA FINAL"
  QPushButton* BT_PESQUISAR;         // "Pesquisar"
  plat::DBGrid*& Grid_Notas;
  QLabel* lb_fornecedor;  // the invoice's supplier on the lines tab

  // The three searches (Enter in the two edits, "Pesquisar").
  void BuscaFornecedor();
  void BuscaNumero() override;
  void BuscaPeriodo();
  // Double click in "FORNECEDOR": the suppliers whose name begins with the text; the chosen name
  // in the edit.
  void EscolheFornecedor();
  // The current line into the return with the reason.
  void AdicionaItemDevolucao(const QString& Motivo);

 public slots:
  // Double click / Enter on an invoice.
  void EscolheNota() { EscolheDocumento(); }

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool TotalDevolucao() const override;
  bool PodeIncluirItem() override;
  void IncluiItem(const QString& Motivo) override { AdicionaItemDevolucao(Motivo); }
  void Totaliza() override;
  void TomaDocumento() override;
  void BuscaNome() override { BuscaFornecedor(); }
  void EscolheNaBusca() override { EscolheFornecedor(); }

 private:
  void MontaTela();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros, const QString& Ordem);
  TFrmDevolucaoNC* dev_;
};
