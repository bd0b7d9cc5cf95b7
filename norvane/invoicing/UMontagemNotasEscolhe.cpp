/*
 * Lets the user choose which open receivables of one customer go into a bill, from a goods list
 * and a services list that share one total. The constructor prepares the queries, builds the
 * window, wires the signals and opens the lists last. Marking goods writes through AtualizaNota
 * and reads the list again, while marking services posts into the list held in memory. Both paths
 * end in AtualizaTotal, which also brings the context menus up to date. Saving hands the rows of
 * both lists to MontaFatura, and the window closes if that succeeds.
 */
#include "norvane/invoicing/UMontagemNotasEscolhe.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UFaturamento.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

namespace {

// Goods get five columns and services four, since the order number is left out for services. The
// mark comes first and is drawn as a check box.
std::vector<plat::GridColumn> Colunas(bool Servicos) {
  plat::GridColumn marca;
  marca.field = QStringLiteral("MONTA");
  marca.title = QStringLiteral(" --");
  marca.checkBox = true;
  std::vector<plat::GridColumn> c{marca};
  if (!Servicos) c.push_back({QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO")});
  c.push_back({QStringLiteral("NUMEROOS"), 9, QStringLiteral("Nº O.S.")});
  c.push_back({QStringLiteral("DTNOTA"), 10, QStringLiteral("DATA")});
  c.push_back({QStringLiteral("VALOR"), 11, QStringLiteral("VALOR")});
  return c;
}

// Any value other than "S" counts as unmarked. The trim keeps padding around the stored letter
// from hiding a mark.
bool Marcada(const plat::ClientDataSet& d) {
  return d.FieldByName(QStringLiteral("MONTA")).AsString().trimmed() == QLatin1String("S");
}

}  // namespace

TFrmMontagemNotasEscolhe::TFrmMontagemNotasEscolhe(plat::Connection* Conexao, int CdFatura, int CdCliente,
                                                   const QString& NomeCliente, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), cdFatura_(CdFatura) {
  setObjectName(QStringLiteral("FrmMontagemNotasEscolhe"));
  setCaption(QStringLiteral("Escolha de Notas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  tb_Nota.SetConnection(Conexao);
  Tb_NotaServ.SetConnection(Conexao);
  const std::string colunas =
      "N.CDNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO, N.NUMEROOS, N.VALOR, N.DTNOTA, N.MONTA, N.CDFATURA ";
  // Goods come from NOTAS_A_FATURAR, or with FaturaEstoqueMedio straight from NOTA joined to its
  // order, limited to unpaid goods whose order has VELHO = 'S'. Both forms accept receivables
  // without a bill or already on this one, so reopening a bill shows its own rows beside the free
  // ones, and rows of another bill stay out.
  if (!FaturaEstoqueMedio) {
    tb_Nota.SetCommandText(QString::fromStdString(
        "SELECT " + colunas +
        "FROM NOTAS_A_FATURAR N WHERE N.CDCLIENTE = :C AND (N.CDFATURA IS NULL OR N.CDFATURA = :F) "
        "ORDER BY N.CDPEDIDOVENDA, N.CDORDEMSERVICO"));
  } else {
    tb_Nota.SetCommandText(QString::fromStdString(
        "SELECT DISTINCT " + colunas +
        "FROM NOTA N JOIN PEDIDOVENDA P ON P.CDPEDIDOVENDA = N.CDPEDIDOVENDA WHERE N.CDCLIENTE = :C "
        "AND (N.CDFATURA IS NULL OR N.CDFATURA = :F) AND COALESCE(N.PAGO, 'N') <> 'S' AND N.PROD_OU_SERV = 'P' "
        "AND P.VELHO = 'S' ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO"));
  }
  // COALESCE makes a null PAGO count as not paid; a plain comparison with null would drop those
  // rows.
  Tb_NotaServ.SetCommandText(QString::fromStdString(
      "SELECT " + colunas +
      "FROM NOTA N WHERE N.CDCLIENTE = :C AND (N.CDFATURA IS NULL OR N.CDFATURA = :F) AND COALESCE(N.PAGO, 'N') <> 'S' "
      "AND N.PROD_OU_SERV = 'S' ORDER BY N.CDORDEMSERVICO, N.DTNOTA"));
  tb_Nota.SetParam(QStringLiteral("C"), CdCliente);
  tb_Nota.SetParam(QStringLiteral("F"), CdFatura);
  // With FaturaEstoqueMedio on, the services query asks for customer 0 instead of the bill's
  // customer.
  Tb_NotaServ.SetParam(QStringLiteral("C"), FaturaEstoqueMedio ? 0 : CdCliente);
  Tb_NotaServ.SetParam(QStringLiteral("F"), CdFatura);

  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Escolha os Pedidos e O.S. para Fatura"), this));
  raiz->addWidget(new QLabel(QStringLiteral("CLIENTE: ") + NomeCliente, this));
  auto* busca = new QGroupBox(QStringLiteral("BUSCA"), this);
  auto* lb = new QHBoxLayout(busca);
  lb->addWidget(new QLabel(QStringLiteral("INÍCIO"), busca));
  Edit_DTinicio = new QLineEdit(busca);
  Edit_DTinicio->setObjectName(QStringLiteral("Edit_DTinicio"));
  lb->addWidget(Edit_DTinicio);
  lb->addWidget(new QLabel(QStringLiteral("FIM"), busca));
  Edit_DTFim = new QLineEdit(busca);
  Edit_DTFim->setObjectName(QStringLiteral("Edit_DTFim"));
  lb->addWidget(Edit_DTFim);
  auto* filtro = new QPushButton(QStringLiteral("FILTRO"), busca);
  auto* limpa = new QPushButton(QStringLiteral("LIMPAR FILTRO"), busca);
  lb->addWidget(filtro);
  lb->addWidget(limpa);
  raiz->addWidget(busca);

  // Builds one group box with its grid, menu actions and "all" box. The pointers come in by
  // reference, so each call fills the window's own members, and both calls must run before the
  // connects further down use them. Cell editing is off, which leaves the actions and the check
  // box as the ways to mark, and those keep the total in step.
  auto lista = [this, raiz](const QString& Titulo, plat::ClientDataSet& Dados, bool Servicos, plat::DataGrid*& Grade,
                            QCheckBox*& Todos, QAction*& Marca, QAction*& Desmarca, const QString& TMarca,
                            const QString& TDesmarca) {
    auto* caixa = new QGroupBox(Titulo, this);
    auto* l = new QVBoxLayout(caixa);
    Grade = new plat::DataGrid(caixa);
    Grade->setDataSource(new plat::DataSource(&Dados, this));
    Grade->setColumns(Colunas(Servicos));
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Marca = new QAction(TMarca, Grade);
    Desmarca = new QAction(TDesmarca, Grade);
    Grade->addAction(Marca);
    Grade->addAction(Desmarca);
    Grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    Todos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), caixa);
    l->addWidget(Grade);
    l->addWidget(Todos);
    raiz->addWidget(caixa);
    connect(Grade->dataSource(), &plat::DataSource::notified, this, [this] { atualizaMenus(); });
  };
  lista(QStringLiteral("PRODUTOS"), tb_Nota, false, Grid_Montagem, Cqbox_marcar, MarcarPefidoOS, DesmarcarPedidoOS,
        QStringLiteral("Marcar este Pedido/O.S."), QStringLiteral("Desmarcar este Pedido/O.S."));
  lista(QStringLiteral("SERVIÇOS"), Tb_NotaServ, true, wwDBGrid1, CqBox_MArcarServ, MarcarOS, DesmarcarOS,
        QStringLiteral("Marcar esta O.S."), QStringLiteral("Desmarcar esta O.S."));
  Grid_Montagem->setObjectName(QStringLiteral("Grid_Montagem"));
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));

  auto* pe = new QHBoxLayout;
  pe->addWidget(new QLabel(QStringLiteral("TOTAL:  R$"), this));
  Lb_Total = new QLabel(QStringLiteral("0,00"), this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  pe->addWidget(Lb_Total);
  pe->addStretch();
  Bt_cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
  bt_salvar = new QPushButton(QStringLiteral("&SALVAR"), this);
  pe->addWidget(Bt_cancelar);
  pe->addWidget(bt_salvar);
  raiz->addLayout(pe);

  connect(filtro, &QPushButton::clicked, this, &TFrmMontagemNotasEscolhe::bt_filtroClick);
  connect(limpa, &QPushButton::clicked, this, &TFrmMontagemNotasEscolhe::BitBtn1Click);
  // The clicked signal answers the user and not a setChecked from code, so setting the box in code
  // would not rewrite the marks.
  connect(Cqbox_marcar, &QCheckBox::clicked, this, &TFrmMontagemNotasEscolhe::Cqbox_marcarClick);
  connect(CqBox_MArcarServ, &QCheckBox::clicked, this, &TFrmMontagemNotasEscolhe::CqBox_MArcarServClick);
  connect(MarcarPefidoOS, &QAction::triggered, this, &TFrmMontagemNotasEscolhe::MarcarPefidoOSClick);
  connect(DesmarcarPedidoOS, &QAction::triggered, this, &TFrmMontagemNotasEscolhe::DesmarcarPedidoOSClick);
  connect(MarcarOS, &QAction::triggered, this, &TFrmMontagemNotasEscolhe::MarcarOSClick);
  connect(DesmarcarOS, &QAction::triggered, this, &TFrmMontagemNotasEscolhe::DesmarcarOSClick);
  connect(bt_salvar, &QPushButton::clicked, this, &TFrmMontagemNotasEscolhe::bt_salvarClick);
  connect(Bt_cancelar, &QPushButton::clicked, this, &TFrmMontagemNotasEscolhe::Bt_cancelarClick);

  // Opened last because a notification from either list runs atualizaMenus, which needs the
  // actions of both, and the total needs its label.
  tb_Nota.Open();
  Tb_NotaServ.Open();
  AtualizaTotal();
  AplicaSkin(this);
}

// Adds VALOR of the marked rows of both lists: goods of 100 marked and 50 unmarked with a service
// of 30 marked give 130. The text written to the label is what bt_salvarClick reads back before
// saving.
Decimal TFrmMontagemNotasEscolhe::AtualizaTotal() {
  Decimal t;
  for (plat::ClientDataSet* d : {&tb_Nota, &Tb_NotaServ}) {
    if (!d->Active()) continue;
    // The walk ends past the last row. Going back to the bookmark keeps the user's line, and
    // atualizaMenus then judges that line.
    const auto marca = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next())
      if (Marcada(*d)) t += d->FieldByName(QStringLiteral("VALOR")).AsDecimal();
    d->GotoBookmark(marca);
  }
  Lb_Total->setText(FormataValor(t, 2).trimmed());
  atualizaMenus();
  return t;
}

// For each list one of the two actions is enabled, according to the mark of the current row. A
// closed or empty list disables both.
void TFrmMontagemNotasEscolhe::atualizaMenus() {
  auto menus = [](plat::ClientDataSet& d, QAction* m, QAction* dm) {
    const bool vazio = !d.Active() || d.IsEmpty();
    const bool marcado = !vazio && Marcada(d);
    m->setEnabled(!vazio && !marcado);
    dm->setEnabled(!vazio && marcado);
  };
  menus(tb_Nota, MarcarPefidoOS, DesmarcarPedidoOS);
  menus(Tb_NotaServ, MarcarOS, DesmarcarOS);
}

// A goods mark is stored at once; the list is read again on the same receivable.
void TFrmMontagemNotasEscolhe::marcaProduto(bool Marca) {
  if (!tb_Nota.Active() || tb_Nota.IsEmpty()) return;
  const int cd = tb_Nota.FieldByName(QStringLiteral("CDNOTA")).AsInteger();
  AtualizaNota(*conexao_, cd, 0, Marca ? QStringLiteral("S") : QStringLiteral("N"));
  // The mark went to the database, so the list shows the old one until it is read again. The key
  // was taken beforehand to find the same row afterwards.
  tb_Nota.Refresh();
  tb_Nota.Locate(QStringLiteral("CDNOTA"), cd);
  AtualizaTotal();
}

void TFrmMontagemNotasEscolhe::MarcarPefidoOSClick() { marcaProduto(true); }
void TFrmMontagemNotasEscolhe::DesmarcarPedidoOSClick() { marcaProduto(false); }

void TFrmMontagemNotasEscolhe::Cqbox_marcarClick() {
  const QString m = Cqbox_marcar->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
  for (tb_Nota.First(); !tb_Nota.Eof(); tb_Nota.Next())
    AtualizaNota(*conexao_, tb_Nota.FieldByName(QStringLiteral("CDNOTA")).AsInteger(), 0, m);
  // Read once after the loop; a refresh inside it would disturb the walk over the rows.
  tb_Nota.Refresh();
  AtualizaTotal();
}

// Changes only the list's own copy. The mark stays pending there until saving merges it or
// cancelling drops it.
void TFrmMontagemNotasEscolhe::marcaServico(bool Marca) {
  if (!Tb_NotaServ.Active() || Tb_NotaServ.IsEmpty()) return;
  Tb_NotaServ.Edit();
  Tb_NotaServ.FieldByName(QStringLiteral("MONTA")).SetAsString(Marca ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_NotaServ.Post();
  AtualizaTotal();
}

void TFrmMontagemNotasEscolhe::MarcarOSClick() { marcaServico(true); }
void TFrmMontagemNotasEscolhe::DesmarcarOSClick() { marcaServico(false); }

void TFrmMontagemNotasEscolhe::CqBox_MArcarServClick() {
  const QString m = CqBox_MArcarServ->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
  // Each row is posted before moving on. The date filter looks at DTNOTA, so changing MONTA does
  // not take a row out of the walk.
  for (Tb_NotaServ.First(); !Tb_NotaServ.Eof(); Tb_NotaServ.Next()) {
    Tb_NotaServ.Edit();
    Tb_NotaServ.FieldByName(QStringLiteral("MONTA")).SetAsString(m);
    Tb_NotaServ.Post();
  }
  AtualizaTotal();
}

// Both dates must be valid in the form 05/03/2024; otherwise the message is shown and the filter
// in force stays. The two limits are included, and the same filter goes to both lists before the
// total is computed again.
void TFrmMontagemNotasEscolhe::bt_filtroClick() {
  const QDate ini = QDate::fromString(Edit_DTinicio->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  const QDate fim = QDate::fromString(Edit_DTFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!ini.isValid() || !fim.isValid()) {
    plat::ShowInformation(QStringLiteral("Entre com o intervalo de datas!"));
    return;
  }
  const QString filtro = QStringLiteral("DTNOTA >= ") + plat::QuotedFilterValue(ini) + QStringLiteral(" AND DTNOTA <= ") +
                         plat::QuotedFilterValue(fim);
  for (plat::ClientDataSet* d : {&tb_Nota, &Tb_NotaServ}) {
    d->SetFilter(filtro);
    d->SetFiltered(true);
  }
  AtualizaTotal();
}

void TFrmMontagemNotasEscolhe::BitBtn1Click() {
  for (plat::ClientDataSet* d : {&tb_Nota, &Tb_NotaServ}) d->SetFiltered(false);
}

void TFrmMontagemNotasEscolhe::bt_salvarClick() {
  // The total shown decides: zero or less means there is nothing to bill.
  if (TextoParaValor(Lb_Total->text()).sign() <= 0) {
    plat::ShowInformation(MensagemEscolhaPedidoOS);
    return;
  }
  std::vector<TNotaEscolhida> produtos, servicos;
  // The filter is lifted so rows outside the chosen dates are collected too. Unmarked rows go
  // along with false, which lets MontaFatura tell them from the marked ones. The filter is put
  // back because the window stays open if the bill is refused.
  auto colhe = [](plat::ClientDataSet& d, std::vector<TNotaEscolhida>& v) {
    const bool filtrado = d.Filtered();
    d.SetFiltered(false);
    for (d.First(); !d.Eof(); d.Next()) v.push_back({d.FieldByName(QStringLiteral("CDNOTA")).AsInteger(), Marcada(d)});
    d.SetFiltered(filtrado);
  };
  colhe(tb_Nota, produtos);
  colhe(Tb_NotaServ, servicos);
  if (!MontaFatura(*conexao_, cdFatura_, produtos, servicos)) {
    tb_Nota.Refresh();  // what the other workstation stored; the services marks stay as typed
    AtualizaTotal();
    return;
  }
  // The services marks become the list's settled state, leaving no pending changes behind.
  Tb_NotaServ.MergeChangeLog();
  close();
}

// Goods marks are already in the database and need a write for each row, while services marks are
// still pending and are simply dropped.
void TFrmMontagemNotasEscolhe::Bt_cancelarClick() {
  for (tb_Nota.First(); !tb_Nota.Eof(); tb_Nota.Next())
    AtualizaNota(*conexao_, tb_Nota.FieldByName(QStringLiteral("CDNOTA")).AsInteger(), 0, QStringLiteral("N"));
  Tb_NotaServ.CancelUpdates();
  close();
}

// Esc takes the same road as the cancel button, so the goods are unmarked before the window
// closes.
void TFrmMontagemNotasEscolhe::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    Bt_cancelarClick();
    return;
  }
  plat::Form::formKeyDown(Key);
}
