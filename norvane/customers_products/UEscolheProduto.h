#pragma once
// The product picker ("Escolha de Produto", title "Escolha o Produto"): the one modal dialog through
// which every document takes a registered product, and the main menu's product query ("Consulta de
// Produtos", ModoConsultaProduto 1), which stays open after each choice. Its calling contract (the
// switches a caller sets and the results it reads) is U_ContratoEscolheProduto.h.
//
// The user searches PRODUTO by the beginning of its description, code, original number or
// reference number ("BUSCAR POR"), narrows the list by group, sub-group, sub-group N2, family,
// application or a combined filter, looks up similar part numbers, and chooses the highlighted
// product with OK, Enter or a double click. The list starts empty: nothing is read until a search
// or a filter choice. The typed text and every filter key travel as query parameters.
//
// From its menu (F4, the grids, the filter button) it also opens the product history, the labels,
// the barcode sheets, the size/colour grid and the product's price list. It frees itself when it
// closes and empties its form variable; the label dialogs it opened without blocking close with it.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "norvane/customers_products/UFiltroProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
class DBLookupCombo;
class Panel;
class StatusBar;
}  // namespace plat

class TFrmEscolheProduto;

// The picker's form variable: the dialog while it exists, nullptr once it closed.
TFrmEscolheProduto* FrmEscolheProduto();

// ---- The query of the list (plain builders) ----------------------------------------------------

// The columns of the list, as the SELECT names them over PRODUTO P.
QString ColunasListaProdutos();
// The SELECT of ConsultaProdutos: the base condition (goods-receipt mode: P.CDPRODUTO > 0; else
// the enabled products that are not fixed assets); with a text, the search column equal to
// :PTEXTO (Exato) or beginning with it (STARTING WITH :PTEXTO); then the filter condition, when
// not empty, joined as one parenthesised condition; then, with `Ordem` (a column of PRODUTO),
// ORDER BY it, so that the first screen is the statement's first rows.
QString SqlConsultaProdutos(bool ModoEntrada, const QString& Coluna, bool ComTexto, bool Exato,
                            const QString& CondicaoFiltro, const QString& Ordem = QString());
// The fallback of an original number found in no product: the distinct enabled products with a
// size/colour grid row whose NUMORIGINAL begins with :PTEXTO, in the order of `Ordem` as above.
QString SqlConsultaProdutosPelaGrade(const QString& Ordem = QString());
// " ORDER BY P.<Ordem>"; empty for a name that is no plain column name.
QString OrdemConsultaProdutos(const QString& Ordem);
// The value of :PTEXTO for a search: the text (cut at 255 characters when it begins a column).
QString ParametroBusca(const QString& Texto, bool Exato);

// The discounted price of the list (precoCDesc): the sale price less the general discount for
// non-registered customers, PRECOVENDA − Percentual × PRECOVENDA ÷ 100, at two decimals.
plat::Decimal PrecoComDesconto(const plat::Decimal& PrecoVenda, const plat::Decimal& Percentual);

// One item of "BUSCAR POR": its caption and its column.
struct TTipoBuscaProduto {
  QString Titulo;  // "DESCRIÇÃO"
  QString Coluna;  // "DESCRICAO"
};
// The items in the order the feature switches give them (missing switches count as off):
// "PedidoVenda_ConsultaSoCodigo", else "Escolhe_Produto_Num_original_Primeiro", else
// "Escolhe_Produto_CODIGO_Primeiro", else description first.
std::vector<TTipoBuscaProduto> TiposBuscaProduto(bool SoCodigo, bool NumOriginalPrimeiro, bool CodigoPrimeiro);

// The filter kind of the picker ("G1", "G2", "G3", "FA", "AP" or "TO"): it lives with the unit, so
// a new dialog starts with the kind the last one left.
QString TipoFiltroEscolhaProduto();

class TFrmEscolheProduto : public plat::Form {
  Q_OBJECT
 public:
  // Conexao: the database (the main window's DB_Norvane when null). Creation resets the picker's
  // results and ModoEntradaProduto and makes the dialog the form variable.
  explicit TFrmEscolheProduto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmEscolheProduto() override;

  // Rebuilds and reopens the list for the text (may be empty) under the search column and filter,
  // in the order of the search column, which the database gives: the list shows the statement's
  // first rows and reads the rest as the grid scrolls. A code (CÓDIGO or Nº ORIGINAL) found in no
  // product, nor in a grid row, is then looked up as the beginning of a bar code (CÓD. BARRA).
  // Descriptions compare and sort without case or accents.
  Q_INVOKABLE void ConsultaProdutos(const QString& Texto);
  // Modo "Num": the text looked up as the beginning of a similar number; any other mode ("Cod"):
  // the similar numbers of the product whose code is the text. A row picked lists that product.
  Q_INVOKABLE void BuscaSimilaridade(const QString& Texto, const QString& Modo);

  // ---- Datasets
  plat::ClientDataSet Tb_Produto;
  plat::ClientDataSet Tb_Grupo;        // GRUPON1
  plat::ClientDataSet Tb_SubGrupo;     // GRUPON2
  plat::ClientDataSet Tb_SubGrupoN2;   // GRUPON3
  plat::ClientDataSet Tb_Familia;      // FAMILIA
  plat::ClientDataSet Tb_Aplicacao;    // APLICACAO
  plat::ClientDataSet Tb_PrecoProduto; // PRECO_PRODUTO of the highlighted product (read only)
  plat::DataSource* Dts_Produto;

  // ---- Controls
  QGroupBox* RG_Busca;  // "BUSCAR POR"
  std::vector<QRadioButton*> ItensBusca;
  QLineEdit* EDIT_BUSCA;
  plat::DataGrid* GRID;
  plat::DataGrid* GridMedio;
  plat::DataGrid* GRID_CDPRIMEIRO;
  plat::DataGrid* GRID_COMPRA;
  QGroupBox* GroupBox_Filtro;
  plat::DBLookupCombo* Lkp_FILTRO;
  QPushButton* Bt_Filtro;
  QLineEdit* Edit_FILTRO;  // the combined filter in words
  plat::Panel* Panel_Produto;
  QLabel* Lb_Descricao;
  QLabel* Lb_PrecoVenda;
  QLabel* Lb_PrecoCDesc;
  QLabel* Lb_Desconto;
  QLabel* Lb_Estoque;
  QLabel* Lb_Localizacao;
  QPushButton* bt_salvar;    // "&OK"
  QPushButton* Bt_cancelar;  // "&Sair"
  plat::StatusBar* StatusBar1;
  QMenu* PopupMenu_filtro;
  QAction* Grupo1;
  QAction* SubGrupo1;
  QAction* SubGrupoN21;
  QAction* Familia1;
  QAction* Aplicacao1;
  QAction* Todos1;
  QAction* JuncaoFiltro1;
  QAction* Historico1;
  QAction* Etiquetas1;
  QAction* EtiquetasJuros1;
  QAction* CodigoBarrasUnidades1;
  QMenu* CodigoBarrasFolha1;
  QAction* CodigoBarrasGrande201;
  QAction* CodigoBarrasGrande121;
  QAction* CodigoBarrasGrande61;
  QAction* CodigoBarrasDescricao201;
  QAction* Similaridade1;
  QAction* Similares1;
  QAction* Grade1;
  QAction* Tabela_Precos1;

  // ---- State
  QString ColunaBusca;           // DESCRICAO, CDPRODUTO, NUMORIGINAL or NUMREFERENCIA
  int BuscaExata = 0;            // the next query matches the text exactly
  TCondicaoParametrizada CondicaoFiltro;
  const std::vector<TTipoBuscaProduto>& TiposBusca() const { return tipos_; }
  // The grid in front: the first visible of GridMedio, GRID_CDPRIMEIRO, GRID_COMPRA, GRID.
  plat::DataGrid* GradeVisivel() const;
  // The average stock is in force (GridMedio shown).
  bool EstoqueMedioEmUso() const { return medio_; }

 public slots:
  void bt_salvarClick();
  void Bt_cancelarClick();
  // Enter in the search box: the search of the typed text (an empty box does nothing).
  void BuscaClick();
  // The search type of the item: its column, the list's order, the item painted red.
  void AplicaTipoBusca(int Indice);
  // The filter menu's items.
  void FiltroClick(const QString& Tipo);  // "G1", "G2", "G3", "FA", "AP"
  void Lkp_FILTROCloseUp();
  void TodosClick();
  void JuncaoFiltroClick();
  void HistoricoClick();
  void GradeClick();
  void TabelaPrecosClick();
  void EtiquetasClick();             // the text labels, modal
  void EtiquetasJurosClick();        // the project labels, beside the picker
  void CodigoBarrasUnidadesClick();  // the unit bar-code labels, beside the picker
  // A barcode sheet of the products listed: the project of that file name in the report folder.
  void CodigoBarrasFolhaClick(const QString& Arquivo);
  void EstoqueMedioClick();  // the stock-kind dialog
  void CustoClick();         // the cost dialog
  // Opens the menu at a screen position: only the filter items (the filter button) or all.
  void AbreMenuFiltro(const QPoint& Posicao, bool SoFiltros);
  // Sets which menu items show, as AbreMenuFiltro does.
  void PreparaMenuFiltro(bool SoFiltros);
  // A click on a grid's title: the list asked again in the order of that column, refused for
  // lookup and calculated columns.
  void OrdenaPorColuna(const QString& Campo);
  // The column the list is ordered by (empty before the first search).
  const QString& OrdemDaLista() const { return ordem_; }

 protected:
  void showEvent(QShowEvent* Event) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Ativa();
  void CriaGrades(QWidget* Pai);
  void LigaGradeVisivel();
  void CriaMenu();
  void AtualizaPainel();
  // Copies the highlighted row into the results (Completa: with unit, flags and weights).
  void CopiaLinha(bool Completa);
  void ListaProdutoSimilar();
  void AbreCadastroDesabilitado(int CdProduto);
  // The list open again in the order of the column, with the same conditions, on the same product
  // when the first rows read hold it.
  void ReordenaLista(const QString& Coluna);
  void FocaGrade();
  void FocaBusca();
  bool GradeComFoco() const;
  bool MostraSimilares(const QString& Texto, const QString& Modo);
  bool SwitchLigado(const char* Nome) const;
  bool SwitchExiste(const char* Nome) const;
  std::vector<plat::DataGrid*> Grades() const;

  plat::Connection* conexao_;
  QString consulta_;  // the list's statement without its order
  QString ordem_;     // the column it is ordered by
  std::vector<TTipoBuscaProduto> tipos_;
  bool soCodigo_ = false;
  bool medio_ = false;
  bool medioConfigurado_ = false;  // CONFIGURACAO.ESTOQUE_DISPONIVEL_MEDIO is 'M'
  bool ativado_ = false;
  plat::Decimal desconto_;
  std::vector<plat::DataSource*> fontes_;
  plat::DataSource* fonteFiltro_ = nullptr;
  QAction* separadorGrade_ = nullptr;
  QAction* separadorTabela_ = nullptr;
  QAction* separadorItens_ = nullptr;
  void MostraAoLado(plat::Form* Dialogo);
  std::vector<QPointer<QWidget>> dialogosAbertos_;  // the label dialogs shown without blocking
};
