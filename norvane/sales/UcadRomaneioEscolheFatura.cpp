/*
 * Lets the user mark which bills go on one delivery manifest and hands the choice to the manifest
 * routine. FormActivate loads the candidate bills for CdRomaneioAtual into Tb_Fatura. The grid,
 * the filters, the marks and the total all work on that one dataset, so a filter also narrows what
 * the total and the mark-all box reach. A mark is the bill's ACAO field set to 'S' in the dataset.
 * The database changes only when bt_salvarClick collects the rows and calls GravaEscolhaFaturas,
 * so CdRomaneioAtual must be set before activation and stay the same until the save.
 */
#include "norvane/sales/UcadRomaneioEscolheFatura.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Panel.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/sales/URomaneio.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmcadRomaneioEscolheFatura);

// Read at three points: as the query parameter on activation, to tell which bills already belong
// to the manifest, and as the target of the save. Changing it while the window is open would save
// a list loaded for one manifest onto another.
int CdRomaneioAtual = 0;

// Builds the window and prepares both queries without opening them; the rows come with
// FormActivate. Banco() is already used here, so when no connection is passed the main form must
// exist before this one is created.
TFrmcadRomaneioEscolheFatura::TFrmcadRomaneioEscolheFatura(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmcadRomaneioEscolheFatura"));
  setCaption(QStringLiteral("Escolha de Faturas"));
  setEnterMovesFocus(true);
  Tb_Fatura.SetConnection(&Banco());
  // The LEFT JOIN keeps a bill whose customer row is missing, with an empty name. Bills on another
  // manifest are left out, so they can be neither marked nor released from here.
  Tb_Fatura.SetCommandText(QStringLiteral(
      "SELECT F.CDFATURA, F.NUMERO, F.CDCLIENTE, F.VALOR, F.DTMONTAGEM, F.ACAO, F.CDROMANEIO, C.NOME AS NOMECLIENTE "
      "FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE F.CDROMANEIO IS NULL OR F.CDROMANEIO = "
      ":PCDROMANEIO ORDER BY F.NUMERO, F.DTMONTAGEM"));
  dts_ = new plat::DataSource(&Tb_Fatura, this);
  tb_Cliente.SetConnection(&Banco());
  tb_Cliente.SetCommandText(
      QStringLiteral("SELECT CDCLIENTE, NOME, ENDERECO, CIDADE, CPF_CNPJ FROM CLIENTE ORDER BY NOME"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Escolha as Faturas para o Romaneio"), this));
  auto* filtros = new QHBoxLayout;
  v->addLayout(filtros);
  RB_Todos = new QRadioButton(QStringLiteral("Todos"), this);
  RB_Cliente = new QRadioButton(QStringLiteral("Cliente"), this);
  RB_Numero = new QRadioButton(QString::fromUtf8("Nº FATURA"), this);
  RB_Todos->setChecked(true);
  connect(RB_Todos, &QRadioButton::clicked, this, &TFrmcadRomaneioEscolheFatura::RB_TodosClick);
  connect(RB_Cliente, &QRadioButton::clicked, this, &TFrmcadRomaneioEscolheFatura::RB_ClienteClick);
  connect(RB_Numero, &QRadioButton::clicked, this, &TFrmcadRomaneioEscolheFatura::RB_NumeroClick);
  edit_cliente_consulta = new plat::DBLookupCombo(this);
  edit_cliente_consulta->setObjectName(QStringLiteral("edit_cliente_consulta"));
  edit_cliente_consulta->setLookup(new plat::DataSource(&tb_Cliente, this), QStringLiteral("CDCLIENTE"),
                                   QStringLiteral("NOME"));
  edit_cliente_consulta->setAllowClear(true);
  edit_cliente_consulta->setMinimumWidth(260);
  // The activated signal comes only from a user's choice, so emptying the lookup in
  // RB_ClienteClick does not start a filter.
  connect(edit_cliente_consulta, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { edit_cliente_consultaCloseUp(); });
  Edit_Numero_Cosnulta = new QLineEdit(this);
  Edit_Numero_Cosnulta->setObjectName(QStringLiteral("Edit_Numero_Cosnulta"));
  // The upper bound of nine digits keeps every accepted number within an int, so the conversion in
  // Edit_Numero_CosnultaEnter cannot overflow.
  Edit_Numero_Cosnulta->setValidator(new QIntValidator(0, 999999999, Edit_Numero_Cosnulta));
  connect(Edit_Numero_Cosnulta, &QLineEdit::returnPressed, this, &TFrmcadRomaneioEscolheFatura::Edit_Numero_CosnultaEnter);
  for (QWidget* w : {static_cast<QWidget*>(RB_Todos), static_cast<QWidget*>(RB_Cliente), static_cast<QWidget*>(RB_Numero),
                     static_cast<QWidget*>(edit_cliente_consulta), static_cast<QWidget*>(Edit_Numero_Cosnulta)})
    filtros->addWidget(w);
  filtros->addStretch(1);
  edit_cliente_consulta->hide();
  Edit_Numero_Cosnulta->hide();
  auto* titulo = new plat::Panel(this);
  titulo->setObjectName(QStringLiteral("Panel_Faturas"));
  auto* t = new QHBoxLayout(titulo);
  t->addWidget(new QLabel(QStringLiteral("FATURAS"), titulo));
  v->addWidget(titulo);
  Grid_Pedido = new plat::DataGrid(this);
  Grid_Pedido->setObjectName(QStringLiteral("Grid_Pedido"));
  Grid_Pedido->setDataSource(dts_);
  Grid_Pedido->setColumns({{QStringLiteral("ACAO"), 4, QStringLiteral(" -- "), true},
                           {QStringLiteral("NUMERO"), 10, QStringLiteral("Nº FATURA")},
                           {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("DATA")},
                           {QStringLiteral("NOMECLIENTE"), 30, QStringLiteral("CLIENTE")},
                           {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")}});
  v->addWidget(Grid_Pedido);
  PopupMenu1 = new QMenu(Grid_Pedido);
  Marcar_Pedido = PopupMenu1->addAction(QStringLiteral("Marcar esta Fatura"), this,
                                        &TFrmcadRomaneioEscolheFatura::Marcar_PedidoClick);
  Desmarcar_Pedido = PopupMenu1->addAction(QStringLiteral("Desmarcar esta Fatura"), this,
                                           &TFrmcadRomaneioEscolheFatura::Desmarcar_PedidoClick);
  // The items are enabled just before the menu appears, so they follow the bill that is current at
  // that moment.
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TFrmcadRomaneioEscolheFatura::PopupMenu1Popup);
  Grid_Pedido->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Pedido, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(Grid_Pedido->mapToGlobal(p)); });
  CK_MarcaTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), this);
  connect(CK_MarcaTodos, &QCheckBox::clicked, this, &TFrmcadRomaneioEscolheFatura::CK_MarcaTodosClick);
  v->addWidget(CK_MarcaTodos);
  auto* h = new QHBoxLayout;
  h->addWidget(new QLabel(QStringLiteral("TOTAL:    R$"), this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  h->addWidget(Lb_Total);
  auto* salvar = new QPushButton(QStringLiteral("&SALVAR"), this);
  connect(salvar, &QPushButton::clicked, this, [this] { bt_salvarClick(); });
  auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
  connect(cancelar, &QPushButton::clicked, this, &TFrmcadRomaneioEscolheFatura::Bt_cancelarClick);
  h->addWidget(salvar);
  h->addWidget(cancelar);
  v->addLayout(h);
  AplicaSkin(this);
  PintaComCorDoTema({titulo}, QStringLiteral("ESCURO"));
}

// The connection given at construction wins; without one the main form's database is used. Both
// queries and the save go through here, so they work on the same database.
plat::Connection& TFrmcadRomaneioEscolheFatura::Banco() const {
  return conexao_ ? *conexao_ : FrmPrincipal->DB_Norvane;
}

void TFrmcadRomaneioEscolheFatura::FormActivate() {
  // Closing first makes the query run again with the new parameter. The reload also drops marks
  // left unsaved from an earlier activation.
  Tb_Fatura.Close();
  Tb_Fatura.SetParam(QStringLiteral("PCDROMANEIO"), CdRomaneioAtual);
  Tb_Fatura.Open();
  tb_Cliente.Close();
  tb_Cliente.Open();
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::RB_TodosClick() {
  RB_Todos->setChecked(true);
  edit_cliente_consulta->hide();
  Edit_Numero_Cosnulta->hide();
  FiltraTodos();
}

// Only swaps the search fields. The filter in force stays, and so do the rows and the total, until
// a customer is actually picked.
void TFrmcadRomaneioEscolheFatura::RB_ClienteClick() {
  RB_Cliente->setChecked(true);
  edit_cliente_consulta->setKeyValue(plat::Value());
  edit_cliente_consulta->show();
  Edit_Numero_Cosnulta->hide();
  edit_cliente_consulta->setFocus();
}

void TFrmcadRomaneioEscolheFatura::RB_NumeroClick() {
  RB_Numero->setChecked(true);
  Edit_Numero_Cosnulta->clear();
  Edit_Numero_Cosnulta->show();
  edit_cliente_consulta->hide();
  Edit_Numero_Cosnulta->setFocus();
}

void TFrmcadRomaneioEscolheFatura::edit_cliente_consultaCloseUp() {
  const plat::Value cliente = edit_cliente_consulta->keyValue();
  // With no customer chosen the current filter is left alone.
  if (cliente.isNull()) return;
  FiltraCliente(int(cliente.asInt()));
  Grid_Pedido->setFocus();
}

void TFrmcadRomaneioEscolheFatura::Edit_Numero_CosnultaEnter() {
  bool ok = false;
  const int numero = Edit_Numero_Cosnulta->text().trimmed().toInt(&ok);
  if (!ok) return;
  FiltraNumero(numero);
  Grid_Pedido->setFocus();
}

// At most one of the two items is enabled, and neither on an empty or closed list. The mark is
// read only once a current row is known to exist.
void TFrmcadRomaneioEscolheFatura::PopupMenu1Popup() {
  const bool vazio = !Tb_Fatura.Active() || Tb_Fatura.IsEmpty();
  const bool marcada = !vazio && Tb_Fatura.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S");
  Marcar_Pedido->setEnabled(!vazio && !marcada);
  Desmarcar_Pedido->setEnabled(!vazio && marcada);
}

void TFrmcadRomaneioEscolheFatura::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  Bt_cancelarClick();
}

void TFrmcadRomaneioEscolheFatura::CalculaTotal() {
  const plat::ClientDataSet::Bookmark atual = Tb_Fatura.GetBookmark();
  plat::Decimal total;
  for (Tb_Fatura.First(); !Tb_Fatura.Eof(); Tb_Fatura.Next())
    if (Tb_Fatura.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S"))
      total += Tb_Fatura.FieldByName(QStringLiteral("VALOR")).AsValue().asDecimal();
  // The check covers a bookmark that points to no row, as when the list is empty.
  if (Tb_Fatura.BookmarkValid(atual)) Tb_Fatura.GotoBookmark(atual);
  Lb_Total->setText(FormataValor(total, 2).trimmed());
}

void TFrmcadRomaneioEscolheFatura::FiltraTodos() {
  Tb_Fatura.SetFiltered(false);
  CalculaTotal();
}

// Replaces the previous filter expression, so the customer and number filters never combine. The
// total is computed again because the visible rows changed.
void TFrmcadRomaneioEscolheFatura::FiltraCliente(int CdCliente) {
  Tb_Fatura.SetFilter(QStringLiteral("CDCLIENTE = %1").arg(CdCliente));
  Tb_Fatura.SetFiltered(true);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::FiltraNumero(int Numero) {
  Tb_Fatura.SetFilter(QStringLiteral("NUMERO = %1").arg(Numero));
  Tb_Fatura.SetFiltered(true);
  CalculaTotal();
}

// Marks or unmarks the current row and posts it at once, in the dataset only. The total is left to
// the callers, so marking many rows computes it once.
void TFrmcadRomaneioEscolheFatura::Marca(bool Sim) {
  if (Tb_Fatura.IsEmpty()) return;
  Tb_Fatura.Edit();
  Tb_Fatura.FieldByName(QStringLiteral("ACAO")).SetAsString(Sim ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_Fatura.Post();
}

void TFrmcadRomaneioEscolheFatura::Marcar_PedidoClick() {
  Marca(true);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::Desmarcar_PedidoClick() {
  Marca(false);
  CalculaTotal();
}

void TFrmcadRomaneioEscolheFatura::CK_MarcaTodosClick() {
  // Reaches only the rows the filter shows: with a customer's 3 bills showing out of 40, the other
  // 37 keep their marks. Changing ACAO cannot drop a row out of the walk, since the filters test
  // only CDCLIENTE or NUMERO.
  for (Tb_Fatura.First(); !Tb_Fatura.Eof(); Tb_Fatura.Next()) Marca(CK_MarcaTodos->isChecked());
  CalculaTotal();
}

bool TFrmcadRomaneioEscolheFatura::bt_salvarClick() {
  // The save always considers every marked bill and every bill of this manifest, whatever the
  // filter shows.
  Tb_Fatura.SetFiltered(false);
  std::vector<TFaturaEscolha> lista;
  // Each entry carries both the mark and whether the bill is already on this manifest, so an
  // unmarked bill that belonged to it can be told from one that was never on it. The IsNull test
  // keeps a bill on no manifest from counting as this one's, even while CdRomaneioAtual is 0.
  for (Tb_Fatura.First(); !Tb_Fatura.Eof(); Tb_Fatura.Next())
    lista.push_back({Tb_Fatura.FieldByName(QStringLiteral("CDFATURA")).AsInteger(),
                     Tb_Fatura.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S"),
                     Tb_Fatura.FieldByName(QStringLiteral("CDROMANEIO")).AsInteger() == CdRomaneioAtual &&
                         !Tb_Fatura.FieldByName(QStringLiteral("CDROMANEIO")).IsNull(),
                     Tb_Fatura.FieldByName(QStringLiteral("VALOR")).AsValue().asDecimal(),
                     Tb_Fatura.FieldByName(QStringLiteral("NUMERO")).AsInteger()});
  try {
    GravaEscolhaFaturas(Banco(), CdRomaneioAtual, lista);
  } catch (const ERomaneio& e) {
    // This message is shown as information and every other refusal as a warning. The match is on
    // the text itself, so the routine must raise this same constant.
    if (e.Mensagem() == MensagemEscolhaAlgumaFatura)
      plat::ShowInformation(e.Mensagem());
    else
      plat::ShowWarning(e.Mensagem());
    // The filter was switched off above, so the total has to be computed over the full list. The
    // window stays open with its marks for another try.
    CalculaTotal();
    return false;
  }
  close();
  return true;
}

void TFrmcadRomaneioEscolheFatura::Bt_cancelarClick() {
  // Only an edit still open is undone here. Marks already posted stay in the dataset until the
  // next activation reloads it, and none of them reach the database.
  if (Tb_Fatura.State() == plat::DataSetState::Edit) Tb_Fatura.Cancel();
  close();
}
