#pragma once
// The screen both reprint windows share: a list of closed documents not invoiced (sales orders of
// TFrmReimpressaoPedidoVenda, service orders of TFrmReimpressaoOrdemServico), newest first, found
// from a date, by number or by customer; a print mark per document (IMPRIME) that the user ticks
// one by one or all at once; the total of the list and of the marked documents; and a tab showing
// the current document. The list reads on demand: it opens empty without a query, and its totals
// sum the rows read as they are now plus, for the rows not read yet, their stored values through one
// aggregate statement run in the background (asked again only when more rows were read): the first
// screen shows at once, the totals line with its captions and no values until that statement is in. The windows give their
// statements, their searches, their printouts and how they store what was printed.
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetTableModel.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace plat {
class Connection;
class Decimal;
class DBGrid;
class DataSource;
class PageControl;
}  // namespace plat

// What tells one list from the other.
struct TListaReimpressao {
  const char* Nome;         // the form's object name
  QString Titulo;           // its caption
  QString Cabecalho;        // the heading over the tabs
  const char* Tabela;       // the documents' table, saved through the list
  const char* Alias;        // its alias in the statements ("" for none)
  const char* Chave;        // the document's number
  const char* SqlColunas;   // the list's SELECT ... FROM (with its joins)
  const char* SqlOnde;      // " WHERE ..." of every list; a search adds its conditions
  // The boxes of the searches' row, the check box, the list grid, the totals line and the buttons.
  const char* NomeData;
  QString RotuloNumero;
  const char* NomeNumero;
  const char* NomeCliente;
  const char* NomeTodos;
  const char* NomeGrade;
  const char* NomeTotais;
  const char* NomeImprimir;
  QString TextoImprimir;
  const char* NomeSair;
};

class TFrmReimpressaoBase : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmReimpressaoBase() override;

  // ---- Datasets
  plat::ClientDataSet Tb_PedidoVenda;       // the list (cached)
  plat::ClientDataSet Tb_ItensPedidoVenda;  // the current document's product lines
  plat::DataSource* Dts_PedidoVenda = nullptr;
  plat::DataSource* Dts_ItensPedidoVenda = nullptr;

  // ---- Controls
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;  // "Consulta "
  QWidget* TabSheet_Itens;     // "Itens "
  // The "Itens " tab, read-only: its labels (the window lays them out).
  QWidget* Panel_Itens;
  QLabel* lb_Numero;
  QLabel* lb_FormaPag;
  QLabel* lb_Prazo;
  QLabel* lb_SubTotal;
  QLabel* lb_Desconto;
  QLabel* lb_TotalAPagar;
  QLabel* lb_Dinheiro;
  QLabel* lb_Cheque;
  QLabel* lb_APrazo;
  QLabel* lb_Cartao;
  QLabel* lb_CartaoParcelas;

  // ---- Searches (Enter in the boxes)
  virtual void BuscaPorNumero() = 0;
  virtual void BuscaPorCliente() = 0;

  // ---- Totals and marks
  // The totals line ("TOTAL GERAL = ...   TOTAL DOS PEDIDOS MARCADOS = ...").
  void CalculaTotais();
  // Blocks until the totals' background statement (if one runs) is in and shown.
  void AguardaTotais();
  QString TextoTotalGeral() const;  // "60,00"; empty while the totals are not in
  QString TextoTotalMarcado() const;
  QString TextoTotais() const;
  // Every document of the list marked or unmarked (the check box follows); the rows not read yet
  // get the mark as they are read.
  void MarcarTodosClick(bool Marcado);
  // A click on a column's title: the list read again in that column's order, asked of the
  // database (an order in memory would read every row).
  void OrdenaPelaColuna(const QString& Campo);

  // ---- Printing: the marked documents ("Imprimir", F11).
  virtual void ImprimirPedidoClick() = 0;

 protected:
  // The window with its heading, its tabs and the searches' row with the date, number and customer
  // boxes; the window adds its own boxes to the row, then calls MontaLista (the order the controls
  // are made in is the order the focus follows).
  TFrmReimpressaoBase(const TListaReimpressao& Lista, plat::Connection* Conexao, QWidget* parent);

  // The check box, the list grid with its columns, the totals line and the buttons' row
  // ("Imprimir", those Botoes adds, "&Sair"), and the tab added.
  void MontaLista(std::vector<plat::GridColumn> Colunas, const std::function<void(QHBoxLayout*)>& Botoes = {});
  // The "Itens " tab's panel with the labels above; the layout to put them in.
  QVBoxLayout* MontaAbaItens();
  QLabel* Rotulo(const char* Nome);
  // A check-box column of the list.
  static plat::GridColumn Caixa(const char* Campo, const QString& Titulo, int Largura,
                                const QString& Marcado = QStringLiteral("S"), const QString& Limpo = QStringLiteral("N"));

  // Opens the list with the documents of SqlOnde and Condicao (Vazia: its columns and no rows,
  // without a query), then DepoisDeAbrir.
  void AbreLista(const QString& Condicao, const plat::Params& Parametros, bool Vazia = false);
  void ListaVazia() { AbreLista(QString(), {}, true); }
  // The list read again as it is stored, with the same condition, from its first row.
  void ReleLista();
  // The grid enabled when the list has rows, the current document shown, the totals.
  void DepoisDeAbrir();
  // The lines of the current document (none: of document 0), each dataset by its parameter.
  void ReabreLinhas(std::initializer_list<plat::ClientDataSet*> Linhas, const char* Parametro);
  // The amounts of each kind of the current document's payment form (two kinds or more), shown.
  void MostraPagamentos(const QString& Tipo);
  // A column of the current document.
  QString Texto(const char* Campo) const;
  // A column of the current row set (the row posted).
  void DefineNaLista(const char* Campo, const QString& Valor);
  void MarcaLinha(bool Marcado);
  // A mark changed while the row is edited: the marked total shown at once (the post counts again).
  void SomaAoMarcado(const plat::Decimal& Valor);
  // The marked documents in the order of the list; one printed before is asked about, and No
  // unmarks it and leaves it out.
  std::vector<plat::ClientDataSet::Bookmark> LoteParaImprimir();
  // The stored marks of the documents of the list not read yet cleared in the database; false (and
  // the message shown) when the database refuses.
  bool DesmarcaOsNaoLidos();
  // F11 prints; Esc in the list moves one column left, or to UltimaBusca from the first column; Esc
  // in one of Caixas goes to the control before; Esc elsewhere leaves the "Itens " tab or closes the
  // window. True when the key was one of these.
  bool TeclaDaLista(plat::FormKey& Key, QWidget* Foco, QWidget* UltimaBusca, std::initializer_list<QWidget*> Caixas);

  // The list closed without its events, for the window's destructor (its lookups go first).
  void FechaLista();

  // After each open of the list, before the totals.
  virtual void ListaAberta() {}
  // The current document on the "Itens " tab (with its lines).
  virtual void MostraDocumento() = 0;

  plat::Connection* conexao_;
  QVBoxLayout* raiz_;         // the window: the heading, the tabs
  QLabel* lb_Cabecalho;
  QVBoxLayout* consulta_;     // the "Consulta " tab
  QHBoxLayout* buscas_;       // the searches' row
  QVBoxLayout* abaItens_ = nullptr;  // the "Itens " tab: the panel
  QLineEdit* edit_Data;
  QLineEdit* edit_Numero;
  QLineEdit* edit_Cliente;
  QCheckBox* cb_Todos = nullptr;
  plat::DBGrid* grid_Lista = nullptr;
  QLabel* lb_Total = nullptr;
  QPushButton* bt_Imprimir = nullptr;
  QPushButton* bt_Fechar = nullptr;
  // The condition and parameters of the list open now (its totals' own statement uses them).
  QString condicao_;
  plat::Params parametros_;
  bool percorrendo_ = false;  // walking the list: no totals nor document shown on each row

 private:
  // The sums of the whole list as it was read, asked of the background statement in the list's
  // own moment.
  void PedeSomas();
  // The current document's mark changed one by one (from Antes, as last saved, to Agora).
  void MarcaMudou(bool Agora, bool Antes);
  // Marked documents remain among the rows not read yet.
  bool HaMarcadasPorLer() const;
  QString ordem_;  // the list's ORDER BY
  TListaReimpressao lista_;
  struct Totais;
  std::unique_ptr<Totais> totais_;
};
