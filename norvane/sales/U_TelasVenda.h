#pragma once
// Small pieces the sales windows build their screens from: a text box that turns what is typed
// into capitals, a named text box and a named button.
#include <QString>
#include <functional>
#include <utility>

#include "platform/data/Decimal.h"

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace plat {
struct FormKey;
class ClientDataSet;
class DataSource;
class DBGrid;
class StatusBar;
}  // namespace plat

// Letters in capitals as they are typed (the cursor stays where it was).
void MaiusculasAoDigitar(QLineEdit* Edit);
// A text box with its object name and, when Maximo is above 0, its length limit.
QLineEdit* NovaCaixaTexto(QWidget* Pai, const char* Nome, int Maximo = 0);
// A button with its object name and caption.
QPushButton* NovoBotao(QWidget* Pai, const char* Nome, const QString& Texto);
// A row added to the layout: the label, then a capitals box (its name, its length limit) that
// takes the rest of the width.
QLineEdit* LinhaComCaixaMaiuscula(QBoxLayout* Layout, QWidget* Pai, const QString& Rotulo, const char* Nome,
                                  int Maximo);
// The row of the buttons "OK" (Bt_Ok) and "Cancelar" (Bt_Cancelar) at the right of the layout.
std::pair<QPushButton*, QPushButton*> LinhaOkCancelar(QBoxLayout* Layout, QWidget* Pai);

// The screen of a return, of a customer's order or of a purchase invoice: the title, the button
// that picks the document beside the customer and salesman boxes, the lines grid over Itens (only
// quantity and reason editable, in capitals) with its "Tirar Este Item da Devolução" menu, the total
// line, and the buttons Inserir, Gravar, Cancelar and Sair above the status bar. The window connects
// its own handlers to them.
struct TTextosTelaDevolucao {
  QString Titulo;
  QString BotaoEscolher;
  QString TituloQuantidade;
  QString RotuloTotal;
  const char* NomeAcaoTirar;  // the object name of the menu's action
};
struct TTelaDevolucao {
  QLabel* lb_tit;
  QWidget* Panel_Dados;
  QPushButton* BT_INSERIR;
  QLineEdit* EDIT_CLIENTE;
  QLineEdit* EDIT_VENDEDOR;
  plat::DBGrid* Grid_RelacaoProd;
  plat::DataSource* Dts_Itens;
  QMenu* PopupMenu1;
  QAction* TirarItem;
  QLabel* LB_TOTAL;
  QPushButton* Inserir;
  QPushButton* Gravar;
  QPushButton* Cancelar;
  QPushButton* Sair;
  plat::StatusBar* StatusBar1;
};
TTelaDevolucao MontaTelaDevolucao(QWidget* Dono, plat::ClientDataSet& Itens, const TTextosTelaDevolucao& Textos);

// What the two return screens do alike with their lines (QUANTIDADE, QUANTANTERIOR, VALORUNITCDESC,
// VALORCDESC) and their buttons.
// The current line's value follows its quantity (edited only when it differs).
void ValorDaLinhaSegueQuantidade(plat::ClientDataSet& Itens);
// The quantity check of the current line: an empty quantity, one not above 0 or one past what was
// picked is refused ("A quantidade é inválida!") and set back to what was picked. False when refused.
bool ConfereQuantidadeDaLinha(plat::ClientDataSet& Itens);
// Whether every line's quantity is above 0 and within what was picked; the first line that is not is
// made current.
bool QuantidadesDasLinhasValidas(plat::ClientDataSet& Itens);
// A line another workstation returned part of first, at Linha (from 0): it offers what is left, or
// leaves the return when nothing is and RemoveSemResto.
void OfereceRestanteDaLinha(plat::ClientDataSet& Itens, int Linha, const plat::Decimal& Restante, bool RemoveSemResto);
// F4, F7 and F8 of a return screen press Inserir, Gravar and Cancelar when enabled; true when the key
// was one of them.
bool AtalhosDaDevolucao(plat::FormKey& Key, QPushButton* Inserir, QPushButton* Gravar, QPushButton* Cancelar);
// Esc in the lines grid: the line's edit is dropped and the cursor goes one column left, or to the
// button that picks the document from the first column.
void EscapeNaGradeDaDevolucao(plat::ClientDataSet& Itens, plat::DBGrid* Grade, QWidget* BotaoEscolher);
// The menu's "Tirar Este Item da Devolução": asks and deletes the current line; false when nothing
// was deleted.
bool TiraLinhaDaDevolucao(plat::ClientDataSet& Itens);
// The question of a return screen closed while lines are being entered.
bool ConfirmaAbandonoDaDevolucao();
// The screen's buttons and menu connected to the window's handlers; PodeTirar tells whether the menu's
// action is offered when the menu opens.
struct TAcoesTelaDevolucao {
  std::function<void()> Inserir, Escolher, Gravar, Cancelar, Sair, Tirar;
  std::function<bool()> PodeTirar;
};
void LigaTelaDevolucao(QWidget* Dono, const TTelaDevolucao& Tela, const TAcoesTelaDevolucao& Acoes);
