#pragma once
// Small pieces the sales windows build their screens from: a text box that turns what is typed
// into capitals, a named text box and a named button.
#include <QString>
#include <utility>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace plat {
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
