#pragma once
// The purchase orders ("Manutenção de Pedidos de Compra"): the orders the shop places with its
// suppliers, a header (PEDIDOCOMPRA) and its lines (ITENSPEDIDOCOMPRA), each line a registered
// product or a product typed by name. The query tab lists the orders from a date on (60 days back
// when it opens); the edit tab holds the header, the lines grid and the toolbar of the registers.
//
// The order number is drawn from INCREMENTA_PEDIDOCOMPRA when a new order starts. The lines are
// priced in the grid: Enter on "VALOR UNIT" computes the total, Enter on "VALOR TOTAL" the unit
// price (URegrasCompra.h), and the header's VALOR moves by the change of the line's total. The
// save stores header and lines in one transaction: on a refusal nothing is stored, one warning is
// shown and the order stays in edit with its lines.
#include <QString>

#include "norvane/core/UCadastroBase.h"

class QAction;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace plat {
class DBCheckBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmCadPedidoCompra : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadPedidoCompra(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadPedidoCompra() override;

  plat::ClientDataSet& Tb_PedidoCompra;
  plat::ClientDataSet& Tb_ItensPedidoCompra;
  plat::ClientDataSet& Tb_Fornecedor;
  plat::ClientDataSet& Tb_Transportadora;
  plat::DataSource* Dts_ItensPedidoCompra;

  QDateEdit* DataInicial;  // "A Partir da Data"
  QPushButton* Bt_Exportar;
  QPushButton* Bt_Imprimir;
  QAction* Produtos_Pendentes;

  plat::DBEdit* Edit_Numero;
  plat::DBLookupCombo* Lkp_Fornecedor;
  plat::DBDateEdit* Edit_DtPedido;
  plat::DBCurrencyEdit* Edit_Valor;
  plat::DBEdit* Edit_Prazo;
  plat::DBEdit* Edit_Obs;
  plat::DBLookupCombo* Lkp_Transportadora;
  plat::DBCheckBox* Chk_Efetivado;
  plat::DBCheckBox* Chk_Erro;
  plat::DBCheckBox* Chk_Defeito;
  plat::DBCheckBox* Chk_Devolvido;
  plat::DataGrid* Grid_Itens;
  QPushButton* Bt_InserirProdutos;
  QLabel* Lb_Itens;
  QAction* Apagar_este_Produto;
  QAction* Cadastrar_Produto;
  QAction* Alterar_o_Produto_Selecionado;

  // An order being typed or altered (the header may already be posted into the cache).
  bool EmEdicao() const { return emEdicao_; }
  bool Editando() const override { return emEdicao_; }

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;
  void GridTitleButtonClick(const QString& Campo) override;
  void DataInicialChange();
  void Bt_InserirProdutosClick();
  void Apagar_este_ProdutoClick();
  void Cadastrar_ProdutoClick();
  void Alterar_o_Produto_SelecionadoClick();
  void Bt_ExportarClick();
  void Bt_ImprimirClick();
  void Produtos_PendentesClick();
  // Typed products whose description and original number are those of a registered product,
  // exactly and with the same letter case, are linked to it (the first one found).
  void VinculaProdutosCadastrados();
  // Shows an order of the list (the quotation opens the order it generated); false when the list
  // does not hold it.
  bool LocalizaPedido(int CdPedido);
  // The picker over the current line (space bar in "CÓDIGO" or "Nº ORIGINAL").
  void EscolheProdutoDaLinha();
  // Enter in a price column of the current line: "VALORUNITARIO" or "VALORTOTAL".
  void CalculaLinha(const QString& Coluna);

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void AbreItens();
  void EntraEdicao(bool ComItens);
  void SaiDaEdicao();
  void CancelaTudo();
  // The header's QUANTITENS and VALOR after a line's total moved by Diferenca.
  void AjustaCabecalho(const plat::Decimal& Diferenca);
  void ItensAfterPost();
  QString ColunaAtualDosItens() const;
  bool TeclaNaGradeDeItens(plat::FormKey& Key);

  bool emEdicao_ = false;
  QString filtroBase_, textoBase_;  // the searches of the supplier column
  bool apagandoLinhaVazia_ = false;
  bool escolhendo_ = false;  // the product picker is open over the current line
  plat::Value totalAnterior_;  // the line's VALORTOTAL when its edit began
};

// The title of the order's spreadsheet: " PEDID0 COMPRA - " + number + "  -  " + supplier + three
// blanks + "VALOR: " + the total in "##,#00.0".
QString TituloExportacaoPedido(plat::ClientDataSet& Pedido);
