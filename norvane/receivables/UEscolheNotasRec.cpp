/*
 * Lets the user tick the notes and duplicates that a payment covers, working directly on the two
 * lists owned by the receipts form. Each grid row has the same index as its list item, and every
 * handler relies on that to get from the current row to the item. Single marks go through Marca,
 * which changes the list and the box together; marking all and the date filter change the lists
 * and then redraw through mostra. Totals are recomputed from the lists after each change, and
 * SalvarClick has the receipts form take over the result.
 */
#include "norvane/receivables/UEscolheNotasRec.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/WaitBox.h"

TFrmEscolheNotasRec* FrmEscolheNotasRec = nullptr;

namespace {
// An invalid date gives an empty cell.
QString Dt(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }
QString V(const plat::Decimal& v) { return QString::fromStdString(v.toBr(2)); }

QTableWidget* Grade(QWidget* pai, const char* Nome, const QStringList& Colunas, QMenu* Popup) {
  auto* g = new QTableWidget(0, int(Colunas.size()), pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setHorizontalHeaderLabels(Colunas);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row at a time, since the menu actions work on the grid's current row.
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(g, &QWidget::customContextMenuRequested, g,
                   [g, Popup](const QPoint& p) { Popup->popup(g->mapToGlobal(p)); });
  return g;
}

// One row: the mark as a check box (a click on it, Space, the popup and "Marcar/Desmarcar Todos"
// change it), the texts, the colour of its due date against the open cash day.
void Linha(QTableWidget* g, int l, const TItemRecebimento& i, const QStringList& Textos, const QDate& DataCaixa) {
  auto* marca = new QTableWidgetItem;
  // Without ItemIsUserCheckable Qt does not turn the box over by itself. Alterna does it, so the
  // box cannot change without the item's mark changing too.
  marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  marca->setCheckState(i.Marcado() ? Qt::Checked : Qt::Unchecked);
  g->setItem(l, 0, marca);
  // Column 0 holds the box, so text c goes to column c + 1.
  for (int c = 0; c < Textos.size(); ++c) g->setItem(l, c + 1, new QTableWidgetItem(Textos[c]));
  QColor cor;
  switch (CorVencimento(i.DtVencimento, DataCaixa)) {
    case TCorVencimento::Vencido: cor = QColor(196, 28, 19); break;
    case TCorVencimento::NoDia: cor = Qt::black; break;
    case TCorVencimento::AVencer: cor = Qt::darkGreen; break;
  }
  // Every cell of the row must exist here, so Textos needs one entry fewer than the grid has
  // columns: both grids have 9 columns and pass 8 texts.
  for (int c = 0; c < g->columnCount(); ++c) g->item(l, c)->setForeground(cor);
  // Filtered items are hidden and not left out, which keeps row l equal to list index l.
  g->setRowHidden(l, !i.Visivel);
}
}  // namespace

TFrmEscolheNotasRec::TFrmEscolheNotasRec(TFrmRecebimento& Recebimento, QWidget* parent)
    : plat::Form(parent), rec_(Recebimento) {
  FrmEscolheNotasRec = this;
  setObjectName(QStringLiteral("FrmEscolheNotasRec"));
  setCaption(QStringLiteral("Escolha de Notas/Faturas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  auto* filtro = new QHBoxLayout;
  filtro->addWidget(new QLabel(QStringLiteral("INÍCIO"), this));
  filtro->addWidget(Edit_Inicio = new QLineEdit(this));
  Edit_Inicio->setObjectName(QStringLiteral("Edit_Inicio"));
  Edit_Inicio->setInputMask(QStringLiteral("99/99/9999;_"));
  filtro->addWidget(new QLabel(QStringLiteral("FIM"), this));
  filtro->addWidget(Edit_Fim = new QLineEdit(this));
  Edit_Fim->setObjectName(QStringLiteral("Edit_Fim"));
  Edit_Fim->setInputMask(QStringLiteral("99/99/9999;_"));
  filtro->addWidget(Bt_Filtro = new QPushButton(QStringLiteral("FILTRO"), this));
  filtro->addWidget(Bt_LimparFiltro = new QPushButton(QStringLiteral("LIMPAR FILTRO"), this));
  filtro->addStretch();
  raiz->addLayout(filtro);

  auto* popupNotas = new QMenu(this);
  MarcarNota = popupNotas->addAction(QStringLiteral("Marcar esta Nota"));
  DesmarcarNota = popupNotas->addAction(QStringLiteral("Desmarcar esta Nota"));
  VerificarDetalhes = popupNotas->addAction(QStringLiteral("Verificar Detalhes do Pedido/OS"));
  auto* popupDupl = new QMenu(this);
  MarcarDuplicata = popupDupl->addAction(QStringLiteral("Marcar esta Nota"));
  DesmarcarDuplicata = popupDupl->addAction(QStringLiteral("Desmarcar esta Nota"));
  MostrarNotasFatura = popupDupl->addAction(QStringLiteral("Mostrar Notas da fatura"));

  raiz->addWidget(CB_TodasNotas = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), this));
  CB_TodasNotas->setObjectName(QStringLiteral("CB_TodasNotas"));
  raiz->addWidget(Grid_Notas = Grade(this, "Grid_Notas",
                                     {"--", "Nº PEDIDO", "Nº O.S.", "DATA", "VALOR", "FALTA", "JUROS TOTAL",
                                      "DT CÁLCULO JUROS", "DT VENCIMENTO"},
                                     popupNotas));
  Panel_Duplicatas = new QWidget(this);
  Panel_Duplicatas->setObjectName(QStringLiteral("Panel_Duplicatas"));
  auto* ld = new QVBoxLayout(Panel_Duplicatas);
  ld->setContentsMargins(0, 0, 0, 0);
  ld->addWidget(CB_TodasDuplicatas = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), Panel_Duplicatas));
  CB_TodasDuplicatas->setObjectName(QStringLiteral("CB_TodasDuplicatas"));
  ld->addWidget(Grid_Duplicatas = Grade(Panel_Duplicatas, "Grid_Duplicatas",
                                        {"--", "NÚMERO", "VENCIMENTO", "VALOR", "FALTA", "JUROS TOTAL", "DESP. CART.",
                                         "OUTRAS DESP.", "DT CÁLCULO JUROS"},
                                        popupDupl));
  raiz->addWidget(Panel_Duplicatas);
  Panel_Duplicatas->setVisible(rec_.PanelDuplicatas());

  auto* totais = new QGridLayout;
  totais->addWidget(new QLabel(QStringLiteral("TOTAL NOTAS:  R$"), this), 0, 0);
  totais->addWidget(Lb_TotalNotas = new QLabel(this), 0, 1);
  totais->addWidget(new QLabel(QStringLiteral("TOTAL DUPLICATAS:  R$"), this), 1, 0);
  totais->addWidget(Lb_TotalDuplicatas = new QLabel(this), 1, 1);
  totais->addWidget(new QLabel(QStringLiteral("TOTAL:  R$"), this), 2, 0);
  totais->addWidget(Lb_Total = new QLabel(this), 2, 1);
  raiz->addLayout(totais);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(Bt_Salvar = new QPushButton(QStringLiteral("&SALVAR"), this));
  botoes->addWidget(Bt_Cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this));
  Bt_Salvar->setObjectName(QStringLiteral("Bt_Salvar"));
  Bt_Cancelar->setObjectName(QStringLiteral("Bt_Cancelar"));
  raiz->addLayout(botoes);

  connect(MarcarNota, &QAction::triggered, this, [this] { Marca('N', true); });
  connect(DesmarcarNota, &QAction::triggered, this, [this] { Marca('N', false); });
  connect(MarcarDuplicata, &QAction::triggered, this, [this] { Marca('F', true); });
  connect(DesmarcarDuplicata, &QAction::triggered, this, [this] { Marca('F', false); });
  connect(VerificarDetalhes, &QAction::triggered, this, &TFrmEscolheNotasRec::VerificarDetalhesClick);
  connect(MostrarNotasFatura, &QAction::triggered, this, &TFrmEscolheNotasRec::MostrarNotasFaturaClick);
  // The clicked signal is used and not toggled, because MarcaTodos calls setChecked itself and
  // would otherwise be entered again.
  connect(CB_TodasNotas, &QCheckBox::clicked, this, [this](bool m) { MarcaTodos('N', m); });
  connect(CB_TodasDuplicatas, &QCheckBox::clicked, this, [this](bool m) { MarcaTodos('F', m); });
  connect(Bt_Filtro, &QPushButton::clicked, this, &TFrmEscolheNotasRec::FiltroClick);
  connect(Bt_LimparFiltro, &QPushButton::clicked, this, &TFrmEscolheNotasRec::LimparFiltroClick);
  connect(Bt_Salvar, &QPushButton::clicked, this, &TFrmEscolheNotasRec::SalvarClick);
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { close(); });
  // A click on a row's box marks or clears it.
  connect(Grid_Notas, &QTableWidget::cellClicked, this, [this](int l, int c) {
    if (c == 0) Alterna('N', l);
  });
  connect(Grid_Duplicatas, &QTableWidget::cellClicked, this, [this](int l, int c) {
    if (c == 0) Alterna('F', l);
  });
  // The form sees the grids' key presses before they do, which lets eventFilter take Space.
  Grid_Notas->installEventFilter(this);
  Grid_Duplicatas->installEventFilter(this);
  // The mark and unmark items depend on the current row, so they are refreshed whenever it
  // changes.
  connect(Grid_Notas, &QTableWidget::currentCellChanged, this, [this] { habilitaPopups(); });
  connect(Grid_Duplicatas, &QTableWidget::currentCellChanged, this, [this] { habilitaPopups(); });
  // The rows must exist before one can be selected below.
  mostra();
  if (!rec_.NotasCliente().empty()) Grid_Notas->selectRow(0);
  if (!rec_.DuplicatasCliente().empty()) Grid_Duplicatas->selectRow(0);
  // With both lists empty no row change is signalled, so the menus get their first state here.
  habilitaPopups();
}

TFrmEscolheNotasRec::~TFrmEscolheNotasRec() {
  if (FrmEscolheNotasRec == this) FrmEscolheNotasRec = nullptr;
}

// Redraws both grids from the lists, then the totals. It must follow any change made to the lists
// as a whole; setItem replaces the old cells, so calling it again is harmless to the row count.
void TFrmEscolheNotasRec::mostra() {
  const QDate caixa = rec_.DataCaixaAberto();
  const TItens& notas = rec_.NotasCliente();
  Grid_Notas->setRowCount(int(notas.size()));
  for (int l = 0; l < int(notas.size()); ++l) {
    const auto& n = notas[std::size_t(l)];
    // An order number of 0 means the note has no sales order and is shown blank.
    Linha(Grid_Notas, l, n,
          {n.CdPedidoVenda ? QString::number(n.CdPedidoVenda) : QString(), n.NumeroOS, Dt(n.DtNota), V(n.Valor),
           V(n.E.Falta), V(n.E.JurosTotalPago), Dt(n.E.DtCalcJuros), Dt(n.DtVencimento)},
          caixa);
  }
  const TItens& dupls = rec_.DuplicatasCliente();
  Grid_Duplicatas->setRowCount(int(dupls.size()));
  for (int l = 0; l < int(dupls.size()); ++l) {
    const auto& d = dupls[std::size_t(l)];
    Linha(Grid_Duplicatas, l, d,
          {d.NumDuplicata, Dt(d.DtVencimento), V(d.Valor), V(d.E.Falta), V(d.E.JurosTotalPago), V(d.DespCartorio),
           V(d.OutrasDespas), Dt(d.E.DtCalcJuros)},
          caixa);
  }
  ContaTotais();
}

// Reads the mark from the box in column 0, so it has to run after the box was updated. Marking is
// offered only on an unticked current row and unmarking only on a ticked one.
void TFrmEscolheNotasRec::habilitaPopups() {
  const auto marcada = [](QTableWidget* g) {
    const int l = g->currentRow();
    return l >= 0 && g->item(l, 0) && g->item(l, 0)->checkState() == Qt::Checked;
  };
  const bool temNotas = Grid_Notas->rowCount() > 0 && Grid_Notas->currentRow() >= 0;
  const bool temDupl = Grid_Duplicatas->rowCount() > 0 && Grid_Duplicatas->currentRow() >= 0;
  MarcarNota->setEnabled(temNotas && !marcada(Grid_Notas));
  DesmarcarNota->setEnabled(temNotas && marcada(Grid_Notas));
  // Rows are enough here, even with none current, as the click handler checks the row itself. The
  // same holds for MostrarNotasFatura.
  VerificarDetalhes->setEnabled(Grid_Notas->rowCount() > 0);
  MarcarDuplicata->setEnabled(temDupl && !marcada(Grid_Duplicatas));
  DesmarcarDuplicata->setEnabled(temDupl && marcada(Grid_Duplicatas));
  MostrarNotasFatura->setEnabled(Grid_Duplicatas->rowCount() > 0);
}

// Any Tipo other than 'N' means the duplicates. The list item receives "S" or "N" and the box is
// set to match without a full redraw, then the totals and the menus follow.
void TFrmEscolheNotasRec::Marca(QChar Tipo, bool Marcar) {
  QTableWidget* g = Tipo == 'N' ? Grid_Notas : Grid_Duplicatas;
  TItens& itens = Tipo == 'N' ? rec_.NotasCliente() : rec_.DuplicatasCliente();
  const int l = g->currentRow();
  // currentRow is -1 when no row is current.
  if (l < 0 || l >= int(itens.size())) return;
  itens[std::size_t(l)].E.Marca = Marcar ? QStringLiteral("S") : QStringLiteral("N");
  g->item(l, 0)->setCheckState(Marcar ? Qt::Checked : Qt::Unchecked);
  ContaTotais();
  habilitaPopups();
}

void TFrmEscolheNotasRec::Alterna(QChar Tipo, int Linha) {
  QTableWidget* g = Tipo == 'N' ? Grid_Notas : Grid_Duplicatas;
  if (Linha < 0 || Linha >= g->rowCount() || !g->item(Linha, 0)) return;
  // Marca acts on the current row, so the clicked row must become current first. With row 0
  // current and an unticked row 2 clicked, row 2 becomes current, Marca receives true and item 2
  // gets "S".
  if (g->currentRow() != Linha) g->setCurrentCell(Linha, 0);
  Marca(Tipo, g->item(Linha, 0)->checkState() != Qt::Checked);
}

bool TFrmEscolheNotasRec::eventFilter(QObject* Objeto, QEvent* Evento) {
  // Space on a grid marks or clears its current row.
  if (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space &&
      (Objeto == Grid_Notas || Objeto == Grid_Duplicatas)) {
    auto* g = static_cast<QTableWidget*>(Objeto);
    Alterna(g == Grid_Notas ? QChar('N') : QChar('F'), g->currentRow());
    // Returning true keeps the key from the table's own handling, so one press turns the mark over
    // once.
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// The leading :: reaches the free function that works on a list; without it the name would mean
// this method. The box is set as well, so it agrees with the rows when the call does not come from
// a click on it. Only the lists have changed by then, hence the redraw.
void TFrmEscolheNotasRec::MarcaTodos(QChar Tipo, bool Marcar) {
  ::MarcaTodos(Tipo == 'N' ? rec_.NotasCliente() : rec_.DuplicatasCliente(), Marcar);
  (Tipo == 'N' ? CB_TodasNotas : CB_TodasDuplicatas)->setChecked(Marcar);
  mostra();
  habilitaPopups();
}

// The sums are taken afresh from both lists and not adjusted by the item that changed, so it can
// be called at any time and in any order.
void TFrmEscolheNotasRec::ContaTotais() {
  const TTotaisEscolha t = TotaisEscolha(rec_.NotasCliente(), rec_.DuplicatasCliente());
  Lb_TotalNotas->setText(FormataValor(t.Notas, 2));
  Lb_TotalDuplicatas->setText(FormataValor(t.Duplicatas, 2));
  Lb_Total->setText(FormataValor(t.Total(), 2));
}

void TFrmEscolheNotasRec::FiltroClick() {
  const QDate ini = QDate::fromString(Edit_Inicio->text(), "dd/MM/yyyy");
  const QDate fim = QDate::fromString(Edit_Fim->text(), "dd/MM/yyyy");
  // Both ends are required. A mask left blank, or a day that does not exist such as 31/02/2024,
  // gives an invalid date, and the lists stay as they were.
  if (!ini.isValid() || !fim.isValid()) {
    plat::ShowInformation(QStringLiteral("Entre com o intervalo de datas!"));
    return;
  }
  FiltraPorData(rec_.NotasCliente(), rec_.DuplicatasCliente(), ini, fim);
  // The filter works on the lists, so the grids show it only after this redraw, which hides the
  // rows and recounts the totals.
  mostra();
}

void TFrmEscolheNotasRec::LimparFiltroClick() {
  LimpaFiltroData(rec_.NotasCliente(), rec_.DuplicatasCliente());
  mostra();
}

void TFrmEscolheNotasRec::SalvarClick() {
  // The receipts form takes the totals, the interest of the ticked items and enables its panel.
  rec_.SalvarEscolha();
  close();
}

void TFrmEscolheNotasRec::VerificarDetalhesClick() {
  const int l = Grid_Notas->currentRow();
  const TItens& notas = rec_.NotasCliente();
  if (l < 0 || l >= int(notas.size())) return;
  // Both numbers are passed on; the function itself picks which window to open.
  VerificaDetalhesPedidoOS(notas[std::size_t(l)].CdPedidoVenda, notas[std::size_t(l)].CdOrdemServico);
}

void TFrmEscolheNotasRec::MostrarNotasFaturaClick() {
  const int l = Grid_Duplicatas->currentRow();
  const TItens& dupls = rec_.DuplicatasCliente();
  // The menu item is enabled even with no current row, so the index is checked here.
  if (l < 0 || l >= int(dupls.size())) return;
  MostraNotasDaFatura(rec_.Conexao(), dupls[std::size_t(l)], false);
}

void TFrmEscolheNotasRec::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// A sales order takes precedence: when both numbers are set only the order is opened. With both 0
// the wait box appears and closes again and no window is asked for. Without a main window nothing
// happens at all.
void VerificaDetalhesPedidoOS(int CdPedidoVenda, int CdOrdemServico) {
  if (!FrmPrincipal) return;
  plat::WaitBox espera;
  espera.setText(QStringLiteral("Aguarde ..."));
  // Shown before the handlers run, since they do their work within this call.
  espera.showNow();
  if (CdPedidoVenda) {
    FrmPrincipal->Pedidos_EncerradosClick();
    // The order window is the sales subsystem's: reached through the form factory.
    if (QWidget* p = Formulario(QStringLiteral("TFrmPedidoVenda")))
      ChamaMetodo(p, "MostraItensDoPedido", {CdPedidoVenda});
  } else if (CdOrdemServico) {
    FrmPrincipal->Ordens_Servico_EncerradasClick();
  }
  espera.close();
}
