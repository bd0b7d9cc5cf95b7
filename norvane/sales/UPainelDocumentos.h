#pragma once
// What the panels of open sales documents share ("Pedidos em Aberto", "Orçamentos em Aberto"): a
// small window at the right edge of the main window with a column of buttons, the first starting a
// new document and one per document still in work, read again at every activation. Each layout
// first removes the buttons of the earlier one; the number of buttons follows
// CONFIGURACAO.LIMITE_BOTOES_PN_PEDIDO_OS (the new-document button included), at most the 500 of
// the panel's table. A document button opens its document, or brings forward the window that
// already shows it.
#include <QColor>
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;
class QScrollArea;

// True while the panel of open orders / of open quotes is showing.
extern bool PainelPedidoAtivo;
extern bool PainelOrcamentoAtivo;

// The panel's table of buttons holds 500 (the new-document button included).
constexpr int MaximoBotoesPainel = 500;

// The number of buttons a panel of open documents shows, as the settings row holds it now
// (CONFIGURACAO.LIMITE_BOTOES_PN_PEDIDO_OS), at most Maximo. A limit never set (NULL, as a new
// database has it) is Maximo: every open document is listed until the shop sets a smaller one.
int LimiteBotoesPainel(plat::Connection* Conexao, int Maximo);

// The caption of a document button: the number, then " - " and the first 25 characters of the
// customer's name when there is one.
QString LegendaBotaoDocumento(int Numero, const QString& NomeCliente);
// The number a document button's caption carries (the text up to its first blank).
int NumeroDoBotao(const QString& Legenda);

// The panel's size and place from the number of buttons and the main window's size: the height
// the buttons need (35 a button + 34); when the main window's height less 90 is smaller, that
// height with a vertical scroll over the needed one and width 280, else width 260; top 48, the
// right edge 9 from the main window's (Recuo: the width of the panels shown to its right).
struct TGeometriaPainel {
  int Largura = 0, Altura = 0, Necessaria = 0, Esquerda = 0, Topo = 48;
  bool Rola = false;
};
TGeometriaPainel GeometriaPainel(int Botoes, int LarguraPrincipal, int AlturaPrincipal, int Recuo);

class TFrmPainelDocumentos : public plat::Form {
  Q_OBJECT
 public:
  TFrmPainelDocumentos(plat::Connection* Conexao, QWidget* parent);
  ~TFrmPainelDocumentos() override;

  plat::ClientDataSet Q_Documentos;
  QScrollArea* Rolagem;
  QWidget* Area;
  std::vector<QPushButton*> Botoes;  // the new-document button, then one per document
  TGeometriaPainel Geometria;

  // Lays the panel out again from a fresh list (every activation).
  void FormActivate();
  // The click of a document button.
  void AbreDocumentoDoBotao(QPushButton* Botao);
  // The new-document button.
  virtual void CriaNovoDocumento() = 0;

 protected:
  // The panel's own parts.
  virtual QString LegendaNovo() const = 0;
  virtual QColor CorDosBotoes() const = 0;
  virtual QString ComandoDaLista() const = 0;  // with :PHOJE when it needs today, :PCDFUNC for a salesman's own
  virtual bool& Ativo() const = 0;
  // Recuo of the panel's place (panels shown to its right).
  virtual int Recuo() const { return 0; }
  // The window already showing the document, or nullptr.
  virtual QWidget* JanelaDoDocumento(int Numero) const = 0;
  // Opens the document in a new window.
  virtual void AbreNovaJanela(int Numero) = 0;

  void formActivate() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  // Minimises the panel when it is showing.
  void Minimiza();
  // The width of a panel window (its frame when it is a child window) when it shows; 0 otherwise.
  static int LarguraSeVisivel(QWidget* Painel);

 private:
  QPushButton* NovoBotao(const QString& Legenda, int Posicao, bool Novo);
  void Colore(QPushButton* Botao, bool Destaque);
  void RestauraCores();
  bool sobre_ = false;
};
