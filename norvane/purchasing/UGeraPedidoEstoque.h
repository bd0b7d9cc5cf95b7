#pragma once
// The purchase list ("Gera Pedidos Estoque"): the products the shop should buy, proposed from stock
// levels (TFrmChama_GeraPedido) and edited here by hand; it becomes a supplier quotation or a
// purchase order without supplier and prices, and is exported and printed as a price request.
//
// Every row posted with a product and a quantity is stored at once; the database refuses a product
// that is already on the list, and the user gets "O produto escolhido já existe!" and the picker
// again. "Gerar Cotação" and "Gerar Pedido" each run in one transaction with the deletion of the
// list rows (UGeraPedidoCompra.h).
#include <QDate>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
}  // namespace plat

// The title of the list's spreadsheet: its name, two blanks, the date dd/MM/yyyy, thirteen blanks,
// the company's trade name, three blanks and its phone.
QString TituloExportacaoLista(const QString& Nome, const QDate& Data, const QString& NomeFantasia, const QString& Telefone);

// The list shown in the list form (its COTACAO.CDCOTACAO); new rows take it.
extern int CdListaCompraAtual;

class TFrmGeraPedidosEstoque : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmGeraPedidosEstoque(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmGeraPedidosEstoque() override;

  plat::ClientDataSet Tb_ProdutoAPedir;
  plat::DataSource* Dts_ProdutoAPedir;
  QLabel* Lb_Titulo;
  plat::DataGrid* Grid;
  QPushButton* Bt_GerarCotacao;
  QPushButton* Bt_GerarPedido;
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  QAction* Apagar_este_produto;
  QAction* Apagar_Todos_os_Produtos;
  QAction* Apagar_Produtos_Selecionados;
  QAction* Inserir_Produtos_Nao_Cadastrados;

  // The list's name (CONFIGURACAO.NOME_LISTACOMPRA), shown in the title.
  QString NomeLista() const;

 public slots:
  void AbreLista();
  // The picker over the current row; the row takes the product and, when its ideal stock is above
  // its available stock, the difference as quantity. False when nothing was chosen.
  bool EscolheProdutoDaLinha();
  void Apagar_este_produtoClick();
  void Apagar_Todos_os_ProdutosClick();
  void Apagar_Produtos_SelecionadosClick();
  void Inserir_Produtos_Nao_CadastradosClick();
  void Bt_GerarCotacaoClick();
  void Bt_GerarPedidoClick();
  void Bt_ExportarClick();
  void Bt_ImprimirClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formActivate() override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void AposGravarLinha();
  void HabilitaMenu();
  QString ColunaAtual() const;

  plat::Connection* conexao_;
  bool gravandoLinha_ = false;
};
