/*
 * Lets the user tick the pages of a customer's history and then prints or exports the ticked ones.
 * The tree's items are also kept in itens_ in creation order, and Marcados turns them into a list
 * of flags by position, from which the section and spreadsheet lists are derived. Mouse and
 * keyboard toggles pass through the event filter to PedeAlternar and on to AlternaMarcaNo, which
 * keeps parents and children in step. The dialog holds a reference to the history window and reads
 * its datasets directly, so that window must outlive it.
 */
#include "norvane/customers_products/UEscolheImpressao.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "norvane/core/UExportaExcel.h"
#include "norvane/customers_products/UImpHistoricoCliente.h"
#include "norvane/customers_products/URelHistoricoCliente.h"
#include "norvane/customers_products/U_HistoricoCliente.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

namespace {

const QString kDesmarcarTodos = QStringLiteral("Desmarcar Todos");
const QString kMarcarTodos = QStringLiteral("Marcar Todos");

bool Ticado(const QTreeWidgetItem* No) { return No->checkState(0) == Qt::Checked; }

}  // namespace

TFrmEscolheImpressao::TFrmEscolheImpressao(TFrmRelHistoricoCliente& Historico, QWidget* parent)
    : plat::Form(parent), historico_(Historico) {
  setObjectName(QStringLiteral("FrmEscolheImpressao"));
  setCaption(QStringLiteral("Imprimir/Exportar Histórico do Cliente"));
  setWindowFlag(Qt::Tool, true);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Imprimir/Exportar Histórico do Cliente"), this));
  auto* cliente = new QHBoxLayout;
  cliente->addWidget(new QLabel(QStringLiteral("CLIENTE"), this));
  Lb_Cliente = new QLabel(Historico.Edit_Nome->text(), this);
  cliente->addWidget(Lb_Cliente, 1);
  cliente->addWidget(new QLabel(QStringLiteral("CPF/CNPJ"), this));
  Lb_CpfCnpj = new QLabel(Historico.Edit_CpfCnpj->text(), this);
  cliente->addWidget(Lb_CpfCnpj);
  raiz->addLayout(cliente);
  auto* grupo = new QGroupBox(QStringLiteral("Selecione as páginas para Imprimir/Exportar"), this);
  auto* lg = new QVBoxLayout(grupo);
  TreeView1 = new QTreeWidget(grupo);
  TreeView1->setHeaderHidden(true);
  lg->addWidget(TreeView1);
  raiz->addWidget(grupo, 1);
  // The tree in the order of its positions.
  auto novo = [this](QTreeWidgetItem* pai, const QString& texto) {
    auto* i = pai ? new QTreeWidgetItem(pai, {texto}) : new QTreeWidgetItem(TreeView1, {texto});
    // The tick is the dialog's own: Qt does not toggle it, AlternaMarcaNo does.
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setCheckState(0, Qt::Checked);
    // The index in this vector is the item's position, counted parent first and then its children:
    // "Contas a receber" is 2 with its children at 3 to 6, and "Contas pagas" is 7 with "Cheques"
    // at 10. Changing the order of the calls below shifts the positions used by Item, Marcados and
    // phProdutosComprados.
    itens_.push_back(i);
    return i;
  };
  novo(nullptr, QStringLiteral("Produtos comprados"));
  novo(nullptr, QStringLiteral("Compras do cliente"));
  for (const QString& topo : {QStringLiteral("Contas a receber"), QStringLiteral("Contas pagas")}) {
    QTreeWidgetItem* pai = novo(nullptr, topo);
    for (const QString& filho :
         {QStringLiteral("A prazo"), QStringLiteral("Duplicatas"), QStringLiteral("Cheques"), QStringLiteral("Cartões")})
      novo(pai, filho);
  }
  TreeView1->expandAll();
  TreeView1->viewport()->installEventFilter(this);
  TreeView1->installEventFilter(this);

  auto* botoes = new QHBoxLayout;
  Marcar = new QPushButton(kDesmarcarTodos, this);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Exportar = new QPushButton(QStringLiteral("Exportar"), this);
  Sair = new QPushButton(QStringLiteral("Sair"), this);
  Sair->setToolTip(QStringLiteral("Fecha esta janela"));
  for (QPushButton* b : {Marcar, Imprimir, Exportar, Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(Marcar, &QPushButton::clicked, this, [this] { MarcarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  // The products bought cannot be chosen while there is no product: the choice unticks it and the
  // selection stays where it was.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual, QTreeWidgetItem* antes) {
    if (atual != itens_[phProdutosComprados] || !historico_.Tb_Produtos.IsEmpty()) return;
    atual->setCheckState(0, Qt::Unchecked);
    // Without the blocker, moving the selection back would emit currentItemChanged and run this
    // handler again. On the first selection antes is null, and the tree is then left with no
    // current item.
    QSignalBlocker b(TreeView1);
    TreeView1->setCurrentItem(antes);
  });
  resize(420, 400);
}

// at() throws on a position outside the tree; a negative one becomes a huge index and throws as
// well.
QTreeWidgetItem* TFrmEscolheImpressao::Item(int Posicao) const { return itens_.at(std::size_t(Posicao)); }

bool TFrmEscolheImpressao::Marcado(int Posicao) const { return Ticado(Item(Posicao)); }

std::vector<bool> TFrmEscolheImpressao::Marcados() const {
  std::vector<bool> r;
  for (const QTreeWidgetItem* i : itens_) r.push_back(Ticado(i));
  return r;
}

void TFrmEscolheImpressao::Marca(QTreeWidgetItem* No, bool Valor) {
  No->setCheckState(0, Valor ? Qt::Checked : Qt::Unchecked);
}

// A top item hands its new value down to all its children, while a child hands its own up to its
// parent and leaves its siblings alone. With everything ticked, toggling "Cheques" under "Contas a
// receber" unticks both of these and keeps the other three children ticked.
void TFrmEscolheImpressao::AlternaMarcaNo(QTreeWidgetItem* No) {
  if (!No) return;
  const bool novo = !Ticado(No);
  Marca(No, novo);
  if (QTreeWidgetItem* pai = No->parent()) {
    Marca(pai, novo);
  } else {
    for (int i = 0; i < No->childCount(); ++i) Marca(No->child(i), novo);
  }
}

// The check for an empty product list sits here and not in AlternaMarcaNo, so a toggle made by the
// user has to come in through this method.
void TFrmEscolheImpressao::PedeAlternar(QTreeWidgetItem* No) {
  if (!No) return;
  if (No == itens_[phProdutosComprados] && historico_.Tb_Produtos.IsEmpty()) {
    Marca(No, false);
    return;
  }
  AlternaMarcaNo(No);
}

// The button's caption is the only record of what the next click does. It starts as
// kDesmarcarTodos because the items are created ticked, and toggling single items does not change
// it. The captions must therefore be compared and set through the two constants.
void TFrmEscolheImpressao::MarcarClick() {
  const bool marcar = Marcar->text() != kDesmarcarTodos;
  for (QTreeWidgetItem* i : itens_) Marca(i, marcar);
  Marcar->setText(marcar ? kDesmarcarTodos : kMarcarTodos);
}

void TFrmEscolheImpressao::ImprimirClick() {
  const std::vector<int> secoes = SecoesImpressasHistorico(Marcados());
  if (secoes.empty()) {
    plat::ShowInformation(QStringLiteral("Não existem itens para imprimir!"));
    return;
  }
  // One object and one clock reading serve all the sections, so they share the same moment even if
  // the user lingers between previews.
  const TFrmImpHistoricoCliente impressao(historico_, plat::Clock::Now());
  for (int s : secoes) impressao.Visualiza(s);
}

void TFrmEscolheImpressao::ExportarClick() {
  const std::vector<TExportacaoHistorico> planilhas = ExportacoesHistorico(Marcados());
  if (planilhas.empty()) {
    plat::ShowInformation(QStringLiteral("Não existem itens para exportar!"));
    return;
  }
  plat::ClientDataSet& cliente = historico_.Tb_Cliente;
  // With no customer row loaded the date stays a null QDate, since there is no current record to
  // read the field from.
  const QDate ultima = cliente.Active() && !cliente.IsEmpty()
                           ? cliente.FieldByName(QStringLiteral("DTULTIMOMOV")).AsDate()
                           : QDate();
  // Built once, before the loop, so every spreadsheet carries the same heading.
  const QStringList cabecalho = CabecalhoExportacaoHistorico(historico_.Edit_Nome->text(),
                                                             historico_.Edit_CpfCnpj->text(), ultima,
                                                             plat::Clock::Date());
  for (const TExportacaoHistorico& p : planilhas) {
    plat::ClientDataSet& lista = historico_.Lista(p.Lista);
    ExportaExcel(lista, lista.FieldCount(), p.Titulo, cabecalho, int(cabecalho.size()), {}, 0);
    // The list belongs to the history window and was handed over by reference, so its cursor is
    // put back on the first row after the export.
    lista.First();
  }
}

void TFrmEscolheImpressao::Executa() { plat::ShowModal(this); }

void TFrmEscolheImpressao::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// Two objects are watched because Qt sends key presses to the tree but mouse presses to its
// viewport. Space is consumed after the toggle; a mouse press normally goes on to the tree, so
// that a click on the tick also selects the item.
bool TFrmEscolheImpressao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == TreeView1 && Evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space) {
    PedeAlternar(TreeView1->currentItem());
    return true;
  }
  if (Objeto == TreeView1->viewport() && Evento->type() == QEvent::MouseButtonPress) {
    const QPoint p = static_cast<QMouseEvent*>(Evento)->position().toPoint();
    QTreeWidgetItem* no = TreeView1->itemAt(p);
    if (!no) return false;
    // Only a click on the tick image toggles the item.
    QStyleOptionViewItem opcao;
    opcao.initFrom(TreeView1);
    opcao.rect = TreeView1->visualItemRect(no);
    // The style needs this feature flag to reserve room for a tick and give back its rectangle.
    opcao.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect tique = TreeView1->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, TreeView1);
    if (tique.contains(p)) {
      PedeAlternar(no);
      // With no products the press stops here, so the item does not become current and the handler
      // that moves the selection back is not needed.
      if (no == itens_[phProdutosComprados] && historico_.Tb_Produtos.IsEmpty()) return true;
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}
