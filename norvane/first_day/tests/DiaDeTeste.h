#pragma once
// What the whole-day test uses to work the program as a person does: a program folder made by the
// first start, the main window shown at 1366x768 and active, menu items reached by clicking the
// menu bar and walking the menus with the arrow keys, fields typed into with the keyboard, combo
// lines chosen with the arrow keys, buttons clicked with the mouse; and the reads of the database
// that check each step.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/Decimal.h"
#include "platform/db/Record.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

class TFrmPedidoVenda;
class TFrmEntProduto;
class TFrmNotaFiscalEditavel;
namespace nfe::test {
class ServidorSefaz;
}

namespace plat {
// Amounts in a failure message as the shop reads them.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString(); }
}  // namespace plat

namespace dia {

// Waits (running the event loop) until `condicao` holds, for at most `ms`; false when it never did.
bool Espera(const std::function<bool()>& condicao, int ms = 5000);

// The child of `pai` named `nome` of class T; fails the test when there is none.
template <class T>
T* Filho(QObject* pai, const QString& nome) {
  T* w = pai ? pai->findChild<T*>(nome) : nullptr;
  EXPECT_TRUE(w) << "no " << T::staticMetaObject.className() << " named " << nome.toStdString();
  return w;
}

// The controls the day found squeezed below their size (reached with the keyboard instead).
QStringList& ControlesEsmagados();
// The window of the control active again (after a dialog over it closed).
void Ativa(QWidget* w);
// A mouse click in the middle of the control (it takes the focus when it can).
void Clica(QWidget* w);
// The control takes the focus as a click gives it, its text is selected and the text typed in.
void Digita(QWidget* w, const QString& texto);
// The text typed at the control, key by key.
void Escreve(QWidget* w, const QString& texto);
// A key pressed and released at the control with the focus (or at `w`).
void Tecla(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier, QWidget* w = nullptr);
// The line of the combo that begins with `texto`, reached with the arrow keys.
void Escolhe(QComboBox* combo, const QString& texto);

plat::Decimal Dec(const char* texto);

// The menu of a list opened by a right click on its line, and shown.
void MenuDaLista(QAbstractItemView* lista, const QModelIndex& linha, QMenu* menu);

// The tabs that hold the control brought forward with a click on each.
void MostraAba(QWidget* w);
// A field of a window by its control's name and what goes into it: typed into an edit, the line
// that begins with it in a combo.
struct TCampo {
  QString Nome;
  QString Texto;
};
// Fills the fields of `janela` in order.
void Preenche(QWidget* janela, const std::vector<TCampo>& campos);

class TDiaDaLoja : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The steps of the day, in order.
  void PrimeiraPartida();
  void Empresa();
  void Produtos();
  void Cliente();
  void FormasDePagamento();
  void AbreCaixa();
  void VendaRapida();
  void PedidoComDesconto();
  void PedidoAPrazo();
  void RecebimentoParcial();
  // The NF-e settings as the shop fills them, and the invoice of the counter order sent, authorised
  // and its DANFE written.
  void ConfiguraNFe();
  void NotaFiscalDoPedido();
  // The invoice of the counter sale: the authority takes the batch and does not answer its query;
  // the note stays pending, and the next send settles it from the authority's situation.
  void NotaFiscalPendente();
  // The invoice window of the menu's cash orders with the closed order `pedido` (its total
  // `total`) chosen for the customer; the window's note in `nota`.
  void NotaDoPedido(TFrmNotaFiscalEditavel*& w, int pedido, const char* total, int& nota);
  // The invoice's nature of the operation typed, and its CFOP chosen for every line.
  void NaturezaECfop(TFrmNotaFiscalEditavel* w);
  void CfopDaNota(TFrmNotaFiscalEditavel* w);
  // A service the shop offers, and a service order for the customer: a product line and a
  // service line, closed and paid in cash on the open day.
  void OrdemDeServico();
  // A supplier registered, and its invoice of goods received: two lines, the payable in two
  // instalments; the lines applied to the stock from the price comparison list.
  void EntradaDeMercadorias();
  // The first instalment of the supplier's payable paid, from the payables list.
  void PagaParcela();
  // A line of the goods receipt: the product from the picker, the tax situation, quantity and unit
  // price typed in the grid.
  void LinhaDaEntrada(TFrmEntProduto* f, const QString& descricao, const QString& quantidade, const QString& unitario);
  // A new order for the day's customer, and a line of it.
  void NovoPedido(TFrmPedidoVenda*& f);
  void LinhaDoPedido(TFrmPedidoVenda* f, const QString& descricao, const QString& quantidade);
  void FechaCaixa();
  void Reinicio();
  // The closed day's row: its totals to the cent.
  void ConfereCaixaDoDia();

  // The product picker of a document, next on the modal script: the description searched, Enter
  // on the first line listed.
  void EscolheProdutoNoPicker(const QString& descricao);
  // The customer picker, next on the modal script: Enter on the first customer listed.
  void EscolheClienteNoPicker();

  // The main window started on the program folder (the login dialog answered by the master).
  void Inicia(bool Primeira);
  void Encerra();
  // The menu item named `item` (its object name), reached through the menu bar and its menus.
  void Menu(const QString& item);
  // The focus inside the window (a click on it when it has none).
  void Foca(QWidget* janela);
  // The window of the class, open.
  template <class T>
  T* Janela(const QString& classe) {
    T* w = qobject_cast<T*>(Formulario(classe));
    EXPECT_TRUE(w) << classe.toStdString() << " is not open";
    return w;
  }
  // A row of a small register: its window opened from the menu item, F4, the fields, F7, closed.
  void Registra(const QString& item, const QString& classe, const std::vector<TCampo>& campos);
  // The window of the class closed with Esc or its own close, and gone.
  void Fecha(QWidget* w);

  plat::Connection& Banco();
  plat::Value Le(const std::string& sql, const plat::Params& p = {});
  plat::Decimal Valor(const std::string& sql, const plat::Params& p = {});
  std::int64_t Conta(const std::string& sql, const plat::Params& p = {});
  // The stock sales take (ESTOQUEPREVISTO) of the product.
  plat::Decimal Estoque(int produto);

  // What the day registered.
  int Arroz = 0, Feijao = 0;
  int ClienteJose = 0;
  int VendaBalcao = 0;
  int Pedido = 0, PedidoNota = 0;
  int NotaSaida = 0, NotaPendente = 0;
  int Ordem = 0;
  int Fornecedor = 0, NotaCompra = 0;
  QString ChaveNFe;

  QStringList Impressos;  // the printouts sent, by their captions

  QString pasta_;
  std::unique_ptr<plat::test::ScriptedDialogs> dialogos;
  std::unique_ptr<plat::test::ModalScript> modais;
  std::unique_ptr<TFrmPrincipal> principal;
  // The tax authority's peer on 127.0.0.1 the invoice is sent to.
  std::unique_ptr<nfe::test::ServidorSefaz> sefaz;
};

}  // namespace dia
