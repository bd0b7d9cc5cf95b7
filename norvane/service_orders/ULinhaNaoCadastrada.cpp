/*
 * Builds and runs the entry screen for a line that is typed in instead of picked from the
 * register. The edits are bound to the caller's own data source, so typing changes the caller's
 * pending line and OK has nothing to copy back. Leaving the unit value or the quantity calls the
 * virtual SaiuDoValor, leaving the discount recomputes the discounted value, and OK calls the
 * virtual bt_OKClick. A derived dialog must post the line and set confirmado_ before it closes,
 * because the close cancels an unconfirmed line that is still being edited.
 */
#include "norvane/service_orders/ULinhaNaoCadastrada.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Panel.h"

namespace {

// Makes one money or quantity box bound to a column of the line; the box belongs to Pai, which
// deletes it.
plat::DBCurrencyEdit* Caixa(const char* Nome, plat::DataSource* Fonte, const char* Campo, QWidget* Pai) {
  auto* e = new plat::DBCurrencyEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(Fonte);
  e->setDataField(QString::fromLatin1(Campo));
  return e;
}

}  // namespace

// Fonte should already stand on the new line when the dialog opens. Tipos matters only for a
// service line and may be null, which leaves the type combo without a list.
TFrmLinhaNaoCadastrada::TFrmLinhaNaoCadastrada(const QString& Nome, const QString& Titulo, plat::DataSource* Fonte,
                                               plat::DataSource* Tipos, bool Servico, QWidget* parent)
    : plat::Form(parent), fonte_(Fonte) {
  setObjectName(Nome);
  setCaption(Titulo);
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(420, 340);
  auto* raiz = new QVBoxLayout(this);
  Painel_Dados = new plat::Panel(this);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* g = new QGridLayout(Painel_Dados);
  Edit_Descricao = new plat::DBEdit(Painel_Dados);
  Edit_Descricao->setObjectName(QStringLiteral("Edit_Descricao"));
  Edit_Descricao->setDataSource(Fonte);
  Edit_Descricao->setDataField(QStringLiteral("DESCRICAO"));
  Edit_Descricao->setCharCase(plat::CharCase::Upper);
  QWidget* segundo = nullptr;
  // The second row is either the service type or the part number. The pointer not used here stays
  // null, so code that touches Lkp_Tipo or Edit_NumOriginal has to test it first, as eventFilter
  // does.
  if (Servico) {
    Lkp_Tipo = new plat::DBLookupCombo(Painel_Dados);
    Lkp_Tipo->setObjectName(QStringLiteral("Lkp_Tipo"));
    Lkp_Tipo->setToolTip(QStringLiteral("Escolha o Tipo"));
    Lkp_Tipo->setDataSource(Fonte);
    Lkp_Tipo->setDataField(QStringLiteral("CDTIPO"));
    if (Tipos) Lkp_Tipo->setLookup(Tipos, QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"));
    Lkp_Tipo->installEventFilter(this);
    segundo = Lkp_Tipo;
  } else {
    Edit_NumOriginal = new plat::DBEdit(Painel_Dados);
    Edit_NumOriginal->setObjectName(QStringLiteral("Edit_NumOriginal"));
    Edit_NumOriginal->setDataSource(Fonte);
    Edit_NumOriginal->setDataField(QStringLiteral("NUMORIGINAL"));
    Edit_NumOriginal->setCharCase(plat::CharCase::Upper);
    segundo = Edit_NumOriginal;
  }
  Edit_ValorUnitario = Caixa("Edit_ValorUnitario", Fonte, "VALORUNITARIO", Painel_Dados);
  Edit_Quantidade = Caixa("Edit_Quantidade", Fonte, "QUANTIDADE", Painel_Dados);
  Edit_ValorTotal = Caixa("Edit_ValorTotal", Fonte, "VALORTOTAL", Painel_Dados);
  Edit_Desconto = Caixa("Edit_Desconto", Fonte, "DESCONTO", Painel_Dados);
  Edit_ValorCDesc = Caixa("Edit_ValorCDesc", Fonte, "VALORCDESC", Painel_Dados);
  // Both values are computed. Without a focus policy the keyboard passes over them on its way
  // through the fields.
  for (plat::DBCurrencyEdit* e : {Edit_ValorTotal, Edit_ValorCDesc}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  Lb_Desconto = new QLabel(QStringLiteral("DESCONTO"), Painel_Dados);
  Lb_ValorCDesc = new QLabel(QStringLiteral("VL. C/ DESC."), Painel_Dados);
  const std::pair<QLabel*, QWidget*> linhas[] = {
      {new QLabel(QStringLiteral("DESCRIÇÃO"), Painel_Dados), Edit_Descricao},
      {new QLabel(Servico ? QStringLiteral("TIPO") : QStringLiteral("Nº ORIGINAL"), Painel_Dados), segundo},
      {new QLabel(QStringLiteral("VL. UNIT."), Painel_Dados), Edit_ValorUnitario},
      {new QLabel(QStringLiteral("QUANTIDADE"), Painel_Dados), Edit_Quantidade},
      {new QLabel(QStringLiteral("VL. TOTAL"), Painel_Dados), Edit_ValorTotal},
      {Lb_Desconto, Edit_Desconto},
      {Lb_ValorCDesc, Edit_ValorCDesc},
  };
  int n = 0;
  for (const auto& [rotulo, controle] : linhas) {
    g->addWidget(rotulo, n, 0);
    g->addWidget(controle, n, 1);
    ++n;
  }
  raiz->addWidget(Painel_Dados, 1);
  auto* botoes = new QHBoxLayout;
  bt_OK = new QPushButton(QStringLiteral("OK"), this);
  bt_OK->setObjectName(QStringLiteral("bt_OK"));
  bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  bt_Sair->setObjectName(QStringLiteral("bt_Sair"));
  botoes->addStretch(1);
  botoes->addWidget(bt_OK);
  botoes->addWidget(bt_Sair);
  raiz->addLayout(botoes);
  // The order follows the typing: description, type or part number, unit value, quantity,
  // discount, OK. The two computed boxes are left out.
  setTabOrder(Edit_Descricao, segundo);
  setTabOrder(segundo, Edit_ValorUnitario);
  setTabOrder(Edit_ValorUnitario, Edit_Quantidade);
  setTabOrder(Edit_Quantidade, Edit_Desconto);
  setTabOrder(Edit_Desconto, bt_OK);
  // The call is virtual and made at the click, so the derived dialog's bt_OKClick runs although
  // the connection is made in the base constructor.
  connect(bt_OK, &QPushButton::clicked, this, [this] { bt_OKClick(); });
  connect(bt_Sair, &QPushButton::clicked, this, &TFrmLinhaNaoCadastrada::bt_SairClick);
  // The focus events of these three boxes reach eventFilter only through this; without it the
  // values would not be recomputed on leaving a box.
  for (QWidget* w : {static_cast<QWidget*>(Edit_ValorUnitario), static_cast<QWidget*>(Edit_Quantidade),
                     static_cast<QWidget*>(Edit_Desconto)})
    w->installEventFilter(this);
  // The box with the focus is light yellow ($B0FFFF), white again when the focus leaves.
  new plat::FocusHighlight(QColor(0xFF, 0xFF, 0xB0), this);
}

// Null when there is no data source, so callers test the result before using it.
plat::ClientDataSet* TFrmLinhaNaoCadastrada::Linha() const { return fonte_ ? fonte_->dataSet() : nullptr; }

// Works only while the line is in insert or edit, as writing a field needs that state. A total of
// 100.00 with a discount of 15.50 gives 84.50.
void TFrmLinhaNaoCadastrada::CalculaValorComDesconto() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  l->FieldByName(QStringLiteral("VALORCDESC"))
      .SetAsDecimal(l->FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal() - l->FieldByName(QStringLiteral("DESCONTO")).AsDecimal());
}

void TFrmLinhaNaoCadastrada::bt_SairClick() { close(); }

void TFrmLinhaNaoCadastrada::formKeyPress(plat::FormKey& Key) {
  // Escape walks back one control at a time and closes from the description, the first field. From
  // the quantity it takes several presses to leave, so a stray Escape does not lose the line.
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (QApplication::focusWidget() == Edit_Descricao)
    close();
  else
    selectNext(QApplication::focusWidget(), false);
}

bool TFrmLinhaNaoCadastrada::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The recalculations run on the way out of a box; the event then goes on to the base class, so
  // the box still handles its own loss of focus.
  if (Evento->type() == QEvent::FocusOut) {
    if (Objeto == Edit_ValorUnitario || Objeto == Edit_Quantidade)
      SaiuDoValor(Objeto);
    else if (Objeto == Edit_Desconto)
      CalculaValorComDesconto();
  } else if (Evento->type() == QEvent::KeyPress && Lkp_Tipo && Objeto == Lkp_Tipo) {
    // Down opens the type list.
    if (static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down && !Lkp_Tipo->view()->isVisible()) {
      Lkp_Tipo->showPopup();
      // The key stops here, or the closed combo would also step to the next type.
      return true;
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmLinhaNaoCadastrada::formClose(plat::CloseAction& Action) {
  // Set while the line is cancelled, so that the grid checks of the calling document ignore the
  // cursor move the cancel causes. It is cleared again at the end.
  IgnoraValidacaoItens = true;
  // Any close that did not confirm drops the new line, so the document keeps no empty line.
  plat::ClientDataSet* l = Linha();
  if (!confirmado_ && l && EstaEditando(*l)) l->Cancel();
  Action = plat::CloseAction::Free;
  IgnoraValidacaoItens = false;
}
