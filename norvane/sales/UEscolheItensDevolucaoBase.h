#pragma once
// The screen both line pickers of a return share: a tab listing the documents that may come back
// (a customer's sales orders, a supplier's purchase invoices), found by a name or a number, and a
// tab with the current document's lines still to return, those already in the return left out.
// In a total return the whole document comes at once, with one reason; otherwise the user moves
// lines one by one, a reason each. The pickers (TFrmEscolheItensDevolucao of the customer return,
// TFrmEscolheItensDevolucaoNC of the return to a supplier) give their queries, their refusal rules,
// how a line becomes a return line and how the return takes the document; the tabs, the grids, the
// search frame, the reason, the Enter keys and the button are this unit's. It stores nothing in the
// database.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetTableModel.h"
#include "platform/ui/Form.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
class PageControl;
}  // namespace plat

// What tells one picker from the other.
struct TEscolhaDevolucao {
  const char* Nome;                  // the form's object name
  QString Titulo;                    // its caption
  const char* NomeLista;             // the datasets' names
  const char* NomeItens;
  const char* SqlItens;              // the offered lines of a document, by the parameter below
  const char* ParametroItens;
  const char* ChaveLista;            // the document's key in the list
  const char* ChaveItem;             // the line's key among the offered lines
  const char* ChaveDevolvida;        // and among the return's lines
  // The tabs, the name search ("CLIENTE", "FORNECEDOR") with its box and length limit, the length
  // limit of "NÚMERO", the list grid's name and both grids' columns.
  QString AbaLista, AbaItens;
  QString RotuloBusca;
  const char* NomeBusca;
  int TamanhoBusca, TamanhoNumero;
  const char* NomeGradeLista;
  std::vector<plat::GridColumn> ColunasLista, ColunasItens;
  // A total return takes the document before it asks the reason (a cancelled reason leaves the
  // document taken), instead of after.
  bool TomaAntesDoMotivo;
};

class TFrmEscolheItensDevolucaoBase : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmEscolheItensDevolucaoBase() override;

  plat::PageControl* PageControl1;
  QWidget* TabSheet_Itens;
  QLabel* lb_numero;
  QLineEdit* edit_numero;  // "NÚMERO"
  plat::DBGrid* Grid_Itens = nullptr;
  QPushButton* BT_DEVOLVER = nullptr;  // "Devolver &Item" / "Devolver Pedido"
  QPushButton* Primeiro;
  QPushButton* Anterior;
  QPushButton* Proximo;
  QPushButton* Ultimo;

  // Enter in "NÚMERO".
  virtual void BuscaNumero() = 0;

 public slots:
  // Double click / Enter on a line; the button.
  void EscolheItem();
  void BT_DEVOLVERClick();

 protected:
  // The window with its tabs and the list tab's searches; the picker adds its own controls to the
  // layouts below, then calls MontaGrades and MontaBotaoDevolver where its layout puts them (the
  // order the controls are made in is the order the focus follows).
  TFrmEscolheItensDevolucaoBase(const TEscolhaDevolucao& Escolha, plat::Connection& Conexao,
                                plat::ClientDataSet& Devolvidos, QWidget* parent);

  plat::ClientDataSet Tb_Lista;  // the documents found
  plat::ClientDataSet Tb_Itens;  // the offered lines of the current document
  plat::DataSource* Dts_Lista = nullptr;
  plat::DataSource* Dts_Itens = nullptr;
  QWidget* TabSheet_Lista;
  QLabel* lb_Busca;
  QLineEdit* edit_Busca;
  plat::DBGrid* Grid_Lista = nullptr;
  QVBoxLayout* raiz_;      // the window: the tabs
  QVBoxLayout* abaLista_;  // the list tab: the searches' row, the grid
  QVBoxLayout* abaItens_;  // the lines tab: the grid
  QHBoxLayout* buscas_;    // the searches' row

  // ---- What the picker does its own way
  virtual bool TotalDevolucao() const = 0;
  // The refusal rules of the current document, each failing one shown.
  virtual bool PodeDevolver() { return true; }
  // Whether the return takes one more line, said when it does not.
  virtual bool PodeIncluirItem() { return true; }
  virtual void IncluiItem(const QString& Motivo) = 0;
  virtual void Totaliza() = 0;
  // The first line fixes the return's document (nothing when it has one).
  virtual void TomaDocumento() = 0;
  // After a line went into the return and the lines were read again.
  virtual void DepoisDeIncluirItem() {}
  // Enter, and a double click, in the name search.
  virtual void BuscaNome() = 0;
  virtual void EscolheNaBusca() = 0;

  // ---- What this unit does for both
  // The list grid under the searches, the lines tab with its grid.
  void MontaGrades();
  // "Devolver &Item", for the picker to lay out.
  QPushButton* MontaBotaoDevolver();
  // The list from its statement; with no document the lines tab is emptied.
  void AbreConsulta(const QString& Sql, const plat::Params& Parametros);
  // The current document's offered lines, those already in the return left out.
  void AbreItens();
  // The ending of the opening: the button's caption; when the return has its document already,
  // no searches nor button, and the lines tab in a partial return; else the list tab.
  void Inicia(bool TemDocumento);
  // A search's frame: an empty box moves to the other one; when Abre did search, the grid takes the
  // focus if it lists something.
  void Busca(QLineEdit* Caixa, QLineEdit* SeVazia, const std::function<bool(const QString&)>& Abre);
  void FocaLista();
  // The four buttons that move over Dados (NavegaRegistro), in a row.
  QHBoxLayout* Navegacao(QWidget* Pai, plat::ClientDataSet& Dados);
  // Enter in the searches and the grids; true when it was one of them.
  bool TeclaEnter(plat::FormKey& Key, QWidget* Foco);
  // Double click / Enter on a document.
  void EscolheDocumento();
  std::optional<QString> PedeMotivo();
  plat::Connection& Conexao() const { return *conexao_; }

  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  TEscolhaDevolucao escolha_;
  plat::Connection* conexao_;
  plat::ClientDataSet* devolvidos_;
  bool tomou_ = false;  // a total return took its document in this opening
};
