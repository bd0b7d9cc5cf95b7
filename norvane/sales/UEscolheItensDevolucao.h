#pragma once
// "Pedidos": the line picker of a customer return. It lists the closed orders that may still come
// back (not older than PRAZODEVOLUCAO days before the open cash day), refuses the orders that are
// partly paid, billed or fiscally printed, asks for the reason and puts order lines into the return
// screen's cached list with the value the customer really paid. In a total return the whole order
// comes at once; in a partial one the user adds lines one by one. It stores nothing in the database.
// The screen and the moves are those of the return pickers' base (UEscolheItensDevolucaoBase).
#include <QString>

#include "norvane/sales/UEscolheItensDevolucaoBase.h"

class TFrmDevolucao;

class TFrmEscolheItensDevolucao : public TFrmEscolheItensDevolucaoBase {
  Q_OBJECT
 public:
  explicit TFrmEscolheItensDevolucao(TFrmDevolucao* Devolucao, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_PedidoVenda;       // the orders that may be returned
  plat::ClientDataSet& Tb_ItensPedidoVenda;  // the lines of the current order
  QWidget*& TabSheet_Consulta;   // "Consulta"
  QLabel*& lb_BuscaCliente;
  QLineEdit*& edit_BuscaCliente;  // "CLIENTE"
  plat::DBGrid*& Grid_Pedidos;
  QLabel* lb_cliente;   // the order's customer on the lines tab
  QLabel* lb_vendedor;  // and its salesman
  QPushButton* Sair;

  // The refusal rules of the current order, each failing one shown; true when it may be returned.
  bool PodeDevolverPedido();
  // Adds the current order line to the return with the reason.
  void IncluiItemNaDevolucao(const QString& Motivo);
  // The searches of the two edits (Enter).
  void BuscaCliente();
  void BuscaNumero() override;
  // Double click in "CLIENTE": the customer picker with the typed text; the chosen name in the edit.
  void EscolheCliente();

 public slots:
  // Double click / Enter on an order.
  void EscolhePedido() { EscolheDocumento(); }

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool TotalDevolucao() const override;
  bool PodeDevolver() override { return PodeDevolverPedido(); }
  void IncluiItem(const QString& Motivo) override { IncluiItemNaDevolucao(Motivo); }
  void Totaliza() override;
  void TomaDocumento() override;
  void DepoisDeIncluirItem() override;
  void BuscaNome() override { BuscaCliente(); }
  void EscolheNaBusca() override { EscolheCliente(); }

 private:
  void MontaTela();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros);
  QString Config(const char* Coluna);
  TFrmDevolucao* dev_;
};
