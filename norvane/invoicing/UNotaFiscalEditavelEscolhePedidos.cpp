/*
 * Lets the user mark sales orders and service orders to be put on the invoice being typed, with a
 * running total of what is marked. The two datasets, their filters, the marking and the saving
 * belong to a TEscolhaPedidosNota built on the invoice window's note; the window here wires
 * controls to it. The lists are opened on the first activation, then narrowed by client or number,
 * marked row by row or all at once, and finally saved or cancelled. Both lists share one total
 * label, which single marks adjust and every other path recomputes. The context menus follow the
 * current row's mark.
 */
#include "norvane/invoicing/UNotaFiscalEditavelEscolhePedidos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/U_Globais.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UEscolhaPedidosNota.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// Yields no form while no invoice window is open: the constructor takes its note and connection
// from that window.
static const TRegistroFormulario RegistroEscolhePedidos("TFrmNotaFiscalEditavelEscolhePedidos", [] {
  return FrmNotaFiscalEditavel() ? new TFrmNotaFiscalEditavelEscolhePedidos() : nullptr;
});

namespace {

// Column layout common to both grids; only the number field, its title and the value field differ.
// The title is read as UTF-8 because it carries characters such as "º", while field names are
// plain ASCII.
std::vector<plat::GridColumn> Colunas(const char* Numero, const char* Titulo, const char* Valor) {
  plat::GridColumn marca;
  marca.field = QStringLiteral("MONTA");
  marca.title = QStringLiteral(" --");
  marca.checkBox = true;
  return {marca,
          {QString::fromLatin1(Numero), 9, QString::fromUtf8(Titulo)},
          {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
          {QString::fromLatin1(Valor), 11, QStringLiteral("VALOR")},
          {QStringLiteral("NOMECLIENTE"), 30, QStringLiteral("CLIENTE")},
          {QStringLiteral("NUMCUPOM"), 9, QStringLiteral("Nº CUPOM")}};
}

}  // namespace

// Without a Janela the invoice window opened last is used. One of the two must exist, since its
// note and connection are dereferenced below.
TFrmNotaFiscalEditavelEscolhePedidos::TFrmNotaFiscalEditavelEscolhePedidos(TFrmNotaFiscalEditavel* Janela,
                                                                           QWidget* parent)
    : plat::Form(parent), janela_(Janela ? Janela : FrmNotaFiscalEditavel()) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavelEscolhePedidos"));
  setCaption(QStringLiteral("Escolha de Notas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // formKeyDown relies on this to see Escape and Enter while a child control has the focus.
  setKeyPreview(true);
  setEnterMovesFocus(true);
  // Has to exist before the data sources, which keep pointers to its two datasets.
  escolha_ = std::make_unique<TEscolhaPedidosNota>(janela_->Nota(), janela_->Conexao());
  dtsPedido_ = new plat::DataSource(&escolha_->Tb_Pedido, this);
  dtsOS_ = new plat::DataSource(&escolha_->Tb_OS, this);

  auto* raiz = new QVBoxLayout(this);
  auto* cabeca = new QGroupBox(QStringLiteral("Escolha os Pedidos e O.S. para Nota Fiscal"), this);
  auto* lc = new QGridLayout(cabeca);
  radTodos = new QRadioButton(QStringLiteral("Todos"), cabeca);
  radTodos->setObjectName(QStringLiteral("radTodos"));
  radTodos->setChecked(true);
  radCliente = new QRadioButton(QStringLiteral("Cliente"), cabeca);
  radCliente->setObjectName(QStringLiteral("radCliente"));
  radNumPedido = new QRadioButton(QStringLiteral("Nº Pedido ou O.S."), cabeca);
  radNumPedido->setObjectName(QStringLiteral("radNumPedido"));
  lc->addWidget(radTodos, 0, 0);
  lc->addWidget(radCliente, 0, 1);
  lc->addWidget(radNumPedido, 0, 2);
  auto* lbCliente = new QLabel(QStringLiteral("CLIENTE"), cabeca);
  edit_cliente_consulta = new QComboBox(cabeca);
  edit_cliente_consulta->setObjectName(QStringLiteral("edit_cliente_consulta"));
  edit_cliente_consulta->setPlaceholderText(QStringLiteral("Escolha o Cliente"));
  auto* lbNumero = new QLabel(QStringLiteral("Nº PEDIDO OU O.S."), cabeca);
  Edit_Numero_Cosnulta = new QLineEdit(cabeca);
  Edit_Numero_Cosnulta->setObjectName(QStringLiteral("Edit_Numero_Cosnulta"));
  lc->addWidget(lbCliente, 1, 0);
  lc->addWidget(edit_cliente_consulta, 1, 1, 1, 2);
  lc->addWidget(lbNumero, 2, 0);
  lc->addWidget(Edit_Numero_Cosnulta, 2, 1);
  for (QWidget* w : {static_cast<QWidget*>(lbCliente), static_cast<QWidget*>(edit_cliente_consulta),
                     static_cast<QWidget*>(lbNumero), static_cast<QWidget*>(Edit_Numero_Cosnulta)})
    w->setVisible(false);
  // The labels follow toggled, which also fires when another radio button takes the choice away,
  // so they hide by themselves. The matching boxes are shown and hidden by the click handlers
  // instead.
  connect(radCliente, &QRadioButton::toggled, lbCliente, &QWidget::setVisible);
  connect(radNumPedido, &QRadioButton::toggled, lbNumero, &QWidget::setVisible);
  raiz->addWidget(cabeca);

  // Builds one titled list with its grid, mark and unmark actions and "all" checkbox. The control
  // pointers are taken by reference, so the same body fills the fields of either list.
  auto lista = [this, raiz](const QString& Titulo, plat::DataGrid*& Grade, QCheckBox*& Marcar, plat::DataSource* Fonte,
                            std::vector<plat::GridColumn> Cols, QAction*& Marca, QAction*& Desmarca,
                            const QString& TextoMarca, const QString& TextoDesmarca) {
    auto* caixa = new QGroupBox(Titulo, this);
    auto* l = new QVBoxLayout(caixa);
    Grade = new plat::DataGrid(caixa);
    Grade->setDataSource(Fonte);
    Grade->setColumns(std::move(Cols));
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Marca = new QAction(TextoMarca, Grade);
    Desmarca = new QAction(TextoDesmarca, Grade);
    Grade->addAction(Marca);
    Grade->addAction(Desmarca);
    // Turns the two actions added to the grid into its right-click menu.
    Grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    Marcar = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), caixa);
    l->addWidget(Grade);
    l->addWidget(Marcar);
    raiz->addWidget(caixa);
  };
  lista(QStringLiteral("PEDIDOS"), Grid_Pedido, Cqbox_marcar, dtsPedido_, Colunas("CDPEDIDOVENDA", "Nº PEDIDO", "VALORCDESC"),
        MarcarPedido, DesmarcarPedido, QStringLiteral("Marcar este Pedido"), QStringLiteral("Desmarcar este Pedido"));
  lista(QStringLiteral("ORDENS SERVIÇO"), Grid_OS, Cqbox_marcarOS, dtsOS_, Colunas("NUMEROOS", "Nº O.S.", "VALORCDESCCALC"),
        MarcarOS, DesmarcarOS, QStringLiteral("Marcar esta OS"), QStringLiteral("Desmarcar esta OS"));
  Grid_Pedido->setObjectName(QStringLiteral("Grid_Pedido"));
  Grid_OS->setObjectName(QStringLiteral("Grid_OS"));
  Cqbox_marcar->setObjectName(QStringLiteral("Cqbox_marcar"));
  Cqbox_marcarOS->setObjectName(QStringLiteral("Cqbox_marcarOS"));

  auto* pe = new QHBoxLayout;
  pe->addWidget(new QLabel(QStringLiteral("TOTAL:    R$"), this));
  Lb_Total = new QLabel(QStringLiteral("0,00"), this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  pe->addWidget(Lb_Total);
  pe->addStretch();
  bt_salvar = new QPushButton(QStringLiteral("&SALVAR"), this);
  bt_salvar->setObjectName(QStringLiteral("bt_salvar"));
  Bt_cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
  Bt_cancelar->setObjectName(QStringLiteral("Bt_cancelar"));
  pe->addWidget(bt_salvar);
  pe->addWidget(Bt_cancelar);
  raiz->addLayout(pe);

  connect(radTodos, &QRadioButton::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::radTodosClick);
  connect(radCliente, &QRadioButton::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::radClienteClick);
  connect(radNumPedido, &QRadioButton::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::radNumPedidoClick);
  // activated fires only for a choice made by the user, so filling the box or resetting it to -1
  // in code runs no filter. Picking the same client again does filter again.
  connect(edit_cliente_consulta, qOverload<int>(&QComboBox::activated), this,
          &TFrmNotaFiscalEditavelEscolhePedidos::ClienteEscolhido);
  // textEdited is not emitted by setText, so writing the upper-case text back does not call this
  // again.
  connect(Edit_Numero_Cosnulta, &QLineEdit::textEdited, this,
          [this](const QString& t) { Edit_Numero_Cosnulta->setText(t.toUpper()); });
  connect(MarcarPedido, &QAction::triggered, this, [this] { MarcaPedidoAtual(true); });
  connect(DesmarcarPedido, &QAction::triggered, this, [this] { MarcaPedidoAtual(false); });
  connect(MarcarOS, &QAction::triggered, this, [this] { MarcaOSAtual(true); });
  connect(DesmarcarOS, &QAction::triggered, this, [this] { MarcaOSAtual(false); });
  connect(Cqbox_marcar, &QCheckBox::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::Cqbox_marcarClick);
  connect(Cqbox_marcarOS, &QCheckBox::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::Cqbox_marcarOSClick);
  connect(bt_salvar, &QPushButton::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::bt_salvarClick);
  connect(Bt_cancelar, &QPushButton::clicked, this, &TFrmNotaFiscalEditavelEscolhePedidos::Bt_cancelarClick);
  // Which action is enabled depends on the row each dataset stands on, so a notification from
  // either source refreshes both menus.
  for (plat::DataSource* d : {dtsPedido_, dtsOS_})
    connect(d, &plat::DataSource::notified, this, [this] { atualizaMenus(); });
  AplicaSkin(this);
}

TFrmNotaFiscalEditavelEscolhePedidos::~TFrmNotaFiscalEditavelEscolhePedidos() {
  // The registered entry is emptied only if it still points here; otherwise a newer window's entry
  // would be lost.
  if (Formulario(QStringLiteral("TFrmNotaFiscalEditavelEscolhePedidos")) == this)
    DefineFormulario(QStringLiteral("TFrmNotaFiscalEditavelEscolhePedidos"), nullptr);
}

// A window can be activated many times; only the first activation loads, so filters and marks
// survive a switch to another window and back.
void TFrmNotaFiscalEditavelEscolhePedidos::formActivate() {
  if (!aberta_) AbreListas();
}

void TFrmNotaFiscalEditavelEscolhePedidos::AbreListas() {
  if (aberta_ || !janela_) return;
  // Set before the loading starts, so an activation arriving meanwhile returns at once.
  aberta_ = true;
  MostraSplash(QStringLiteral("Aguarde ..."));
  escolha_->AbreListas(ModoNotaCupons != 0, CdClienteEscolhaNotas);
  edit_cliente_consulta->clear();
  // The client's key travels as item data, and ClienteEscolhido reads it back from there for the
  // filter.
  for (const plat::Record& r : janela_->Conexao().query("SELECT CDCLIENTE, NOME FROM CLIENTE ORDER BY NOME"))
    edit_cliente_consulta->addItem(r[1].asString(), QVariant::fromValue<qlonglong>(r[0].asInt()));
  FechaSplash();
  SomaMarcados();
  atualizaMenus();
}

// Run after a filter: refreshes the total and moves to the first list with rows, orders before
// service orders. With both empty the focus stays where it was.
void TFrmNotaFiscalEditavelEscolhePedidos::focaLista() {
  SomaMarcados();
  if (!escolha_->Tb_Pedido.IsEmpty())
    Grid_Pedido->setFocus();
  else if (!escolha_->Tb_OS.IsEmpty())
    Grid_OS->setFocus();
}

void TFrmNotaFiscalEditavelEscolhePedidos::radTodosClick() {
  escolha_->FiltraTodos();
  edit_cliente_consulta->setVisible(false);
  Edit_Numero_Cosnulta->setVisible(false);
  SomaMarcados();
}

// Only prepares the box, with no client chosen; the lists keep their present filter until
// ClienteEscolhido runs.
void TFrmNotaFiscalEditavelEscolhePedidos::radClienteClick() {
  Edit_Numero_Cosnulta->setVisible(false);
  edit_cliente_consulta->setCurrentIndex(-1);
  edit_cliente_consulta->setVisible(true);
  edit_cliente_consulta->setFocus();
}

// Filters nothing yet: the number is applied when Enter is pressed in the box, through
// formKeyDown.
void TFrmNotaFiscalEditavelEscolhePedidos::radNumPedidoClick() {
  edit_cliente_consulta->setVisible(false);
  Edit_Numero_Cosnulta->clear();
  Edit_Numero_Cosnulta->setVisible(true);
  Edit_Numero_Cosnulta->setFocus();
}

void TFrmNotaFiscalEditavelEscolhePedidos::ClienteEscolhido(int Indice) {
  if (Indice < 0) return;
  escolha_->FiltraCliente(int(edit_cliente_consulta->itemData(Indice).toLongLong()));
  focaLista();
}

// A blank number leaves the lists as they are. A refused one shows the message and returns to the
// box without touching the total.
void TFrmNotaFiscalEditavelEscolhePedidos::NumeroDigitado() {
  if (Edit_Numero_Cosnulta->text().trimmed().isEmpty()) return;
  if (!escolha_->FiltraNumero(Edit_Numero_Cosnulta->text())) {
    plat::ShowInformation(AvisoNumeroSoDigitos);
    Edit_Numero_Cosnulta->setFocus();
    return;
  }
  focaLista();
}

// Adjusts the total shown instead of summing again: with "150,00" on the label and an order of
// 49,90, marking gives "199,90" and unmarking brings back "150,00". The label text is itself the
// running amount, so it must stay parseable by TextoParaValor. Marking a row twice would add it
// twice; atualizaMenus prevents that by enabling only the opposite action.
void TFrmNotaFiscalEditavelEscolhePedidos::MarcaPedidoAtual(bool Marca) {
  escolha_->MarcaPedido(Marca);
  const plat::Decimal v = escolha_->ValorPedidoAtual();
  const plat::Decimal t = TextoParaValor(Lb_Total->text());
  Lb_Total->setText(FormataValor(Marca ? t + v : t - v, 2).trimmed());
  atualizaMenus();
}

// Works on the same label as the orders, so the total covers both lists together.
void TFrmNotaFiscalEditavelEscolhePedidos::MarcaOSAtual(bool Marca) {
  escolha_->MarcaOS(Marca);
  const plat::Decimal v = escolha_->ValorOSAtual();
  const plat::Decimal t = TextoParaValor(Lb_Total->text());
  Lb_Total->setText(FormataValor(Marca ? t + v : t - v, 2).trimmed());
  atualizaMenus();
}

// The number of rows that change is not known here, so the total is summed afresh rather than
// adjusted. The checkbox already holds its new state when clicked arrives.
void TFrmNotaFiscalEditavelEscolhePedidos::Cqbox_marcarClick() {
  escolha_->MarcaTodosPedidos(Cqbox_marcar->isChecked());
  SomaMarcados();
}

void TFrmNotaFiscalEditavelEscolhePedidos::Cqbox_marcarOSClick() {
  escolha_->MarcaTodasOS(Cqbox_marcarOS->isChecked());
  SomaMarcados();
}

// Replaces the label with the sum taken from the datasets, discarding whatever the single marks
// had accumulated there.
void TFrmNotaFiscalEditavelEscolhePedidos::SomaMarcados() {
  Lb_Total->setText(FormataValor(escolha_->SomaMarcados(), 2).trimmed());
  atualizaMenus();
}

void TFrmNotaFiscalEditavelEscolhePedidos::atualizaMenus() {
  auto marca = [](plat::ClientDataSet& d, QAction* m, QAction* dm) {
    // Tested first, so that MONTA is not read from a closed or empty dataset; in that case both
    // actions are disabled.
    const bool vazio = !d.Active() || d.IsEmpty();
    // The trim makes a padded "S " count as marked; any other content, blank included, counts as
    // unmarked.
    const bool marcado = !vazio && d.FieldByName(QStringLiteral("MONTA")).AsString().trimmed() == QLatin1String("S");
    m->setEnabled(!vazio && !marcado);
    dm->setEnabled(!vazio && marcado);
  };
  marca(escolha_->Tb_Pedido, MarcarPedido, DesmarcarPedido);
  marca(escolha_->Tb_OS, MarcarOS, DesmarcarOS);
}

// A refused save keeps the window open, with the total brought in line with the lists. On success
// the result is set before close, since closing frees the form.
void TFrmNotaFiscalEditavelEscolhePedidos::bt_salvarClick() {
  if (!escolha_->Salva()) {
    SomaMarcados();
    return;
  }
  setModalResult(plat::mrOk);
  close();
}

void TFrmNotaFiscalEditavelEscolhePedidos::Bt_cancelarClick() {
  // A row still in edit is abandoned before the window goes; a closed dataset is passed over.
  for (plat::ClientDataSet* d : {&escolha_->Tb_Pedido, &escolha_->Tb_OS})
    if (d->Active() && EstaEditando(*d)) d->Cancel();
  setModalResult(plat::mrCancel);
  close();
}

// Escape takes the same road as the cancel button. Enter outside the number box is left unhandled,
// so it keeps moving the focus as set in the constructor.
void TFrmNotaFiscalEditavelEscolhePedidos::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    Bt_cancelarClick();
  } else if (Key.isEnter() && focusWidget() == Edit_Numero_Cosnulta) {
    // Enter in the number box runs its filter instead of moving on.
    Key.handled = true;
    NumeroDigitado();
  }
}
