#pragma once
// The supplier quotations ("Cotação de Produtos "): the prices up to six suppliers quote for the
// products of a purchase list, the choice of one supplier per product (by hand or by the lowest
// price), the totals of each supplier column and, per column, the purchase order of the products
// chosen for that supplier. A quotation is the COTACAO row of a purchase list with the product rows
// its "Gerar Cotação" copied; this window adds no row. The supplier, terms and freight of a column
// live on the quotation's first product row (by CDCOTACAOPRODUTO).
//
// The window saves the quotation (header and rows in one transaction) when the cursor leaves a
// grid, before it moves to another quotation, before an order is generated and when it closes.
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QAction;

namespace plat {
class Connection;
class DBLookupCombo;
class DataGrid;
class DataSource;
class PageControl;
}  // namespace plat

class TFrmCotacaoProdutos : public plat::Form {
  Q_OBJECT
 public:
  static constexpr int Colunas = 6;

  explicit TFrmCotacaoProdutos(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCotacaoProdutos() override;

  plat::ClientDataSet Tb_Cotacao;
  plat::ClientDataSet Tb_CotacaoProduto;
  plat::ClientDataSet Tb_Fornecedor;

  plat::PageControl* PageControl;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_Cadastro;
  QDateEdit* DataInicial;
  plat::DataGrid* Grid_Cotacao;
  QAction* Apagar_esta_Cotacao;
  plat::DataGrid* Grid_Produtos;
  QAction* Apagar_este_Produto;
  std::array<plat::DBLookupCombo*, Colunas> Lkp_Fornecedor{};
  std::array<QLabel*, Colunas> Lb_Fone{};
  std::array<QPushButton*, Colunas> Bt_GeraPedido{};
  std::array<QLineEdit*, Colunas> Edit_Prazo{};
  std::array<QLineEdit*, Colunas> Edit_Frete{};
  std::array<plat::DataGrid*, Colunas> Grid_Fornecedor{};
  std::array<QLabel*, Colunas> Lb_QntItens{};
  std::array<QLabel*, Colunas> Lb_Total{};
  QPushButton* Bt_Encerrar;
  QPushButton* Bt_MenorPreco;
  QPushButton* Bt_Totalizar;
  QRadioButton* Rb_Todos;
  QRadioButton* Rb_ApenasCotados;

 public slots:
  void DataInicialChange();
  // Opens a quotation on the "Cadastro " tab (double click; the purchase list after "Gerar Cotação").
  bool AbreCotacao(int CdCotacao);
  void CalculaValorFinal(int Coluna);
  void RecalculaPendente();
  void DesmarcaOutrosFornecedores(int Coluna);
  void DefinirMenorPrecoClick();
  void TotalizaFornecedores();
  void GravaFornecedorColuna(int Coluna);
  void GravaPrazoFrete();
  void CarregaFornecedores();
  void CarregaPrazoFrete();
  void GeraPedidoFornecedor(int Coluna);
  void FiltroChange();
  void EncerrarClick();
  void Apagar_este_ProdutoClick();
  void Apagar_esta_CotacaoClick();
  // Saves header and rows together; false after the refusal's warning.
  bool GravaCotacao();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void AbreProdutos();
  // Puts values on the quotation's first row, whatever the filter shows.
  void GravaNaPrimeiraLinha(const std::vector<std::pair<QString, plat::Value>>& Valores);
  plat::Value DaPrimeiraLinha(const QString& Campo);
  std::vector<plat::DataGrid*> Grades() const;
  int CdCotacaoAtual() const;
  void TbCotacaoBeforeScroll();

  plat::Connection* conexao_;
  std::array<bool, Colunas> pendente_{};
  bool desmarcando_ = false;
  bool apagando_ = false;
  bool calculando_ = false;  // the price with IPI being written: no new mark
};
