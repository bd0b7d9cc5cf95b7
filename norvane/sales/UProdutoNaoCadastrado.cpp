/*
 * Edits one line of the caller's dataset through bound boxes, keeps its totals in step and finally
 * posts or cancels it. The values live in the dataset behind linha_, with no copy here, and the
 * dataset's state tells the methods whether there is still anything to compute or cancel. Leaving
 * a box recomputes the totals through eventFilter; OKClick computes them again before it judges
 * the discount and posts. A close without a successful post goes through CancelaLinha.
 */
#include "norvane/sales/UProdutoNaoCadastrado.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/sales/UCalculoPedido.h"
#include "norvane/sales/UOrcamento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

// Outlives the dialog, which is freed on closing, so the caller can still learn how it ended. The
// dialog only raises it and never lowers it.
bool ProdutoNaoCadastradoGravado = false;

namespace {

plat::ClientDataSet* Linha(plat::DataSource* Fonte) { return Fonte ? Fonte->dataSet() : nullptr; }

Decimal Valor(plat::ClientDataSet& l, const char* c) { return l.FieldByName(QString::fromLatin1(c)).AsDecimal(); }

// Moves a dataset in browse to edit first, since a field takes a value only while its record is
// being edited or inserted. A line still being appended stays in insert.
void Define(plat::ClientDataSet& l, const char* c, const Decimal& v) {
  if (l.State() == plat::DataSetState::Browse) l.Edit();
  l.FieldByName(QString::fromLatin1(c)).SetAsDecimal(v);
}

}  // namespace

TFrmProdutoNaoCadastrado::TFrmProdutoNaoCadastrado(plat::DataSource* Fonte, QWidget* parent)
    : plat::Form(parent), linha_(Fonte) {
  setObjectName(QStringLiteral("FrmProdutoNaoCadastrado"));
  setCaption(QStringLiteral("Inserção de Produto não Cadastrado"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  auto texto = [&](plat::DBEdit*& e, const char* nome, const char* campo) {
    e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(Fonte);
    e->setDataField(QString::fromLatin1(campo));
    e->installEventFilter(this);
  };
  auto moeda = [&](plat::DBCurrencyEdit*& e, const char* nome, const char* campo) {
    e = new plat::DBCurrencyEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(Fonte);
    e->setDataField(QString::fromLatin1(campo));
    e->installEventFilter(this);
  };
  texto(EDIT_DESCRICAO, "EDIT_DESCRICAO", "DESCRICAO");
  EDIT_DESCRICAO->setCharCase(plat::CharCase::Upper);
  moeda(EDIT_VALORUNITARIO, "EDIT_VALORUNITARIO", "VALORUNITARIO");
  texto(EDIT_QUANTIDADE, "EDIT_QUANTIDADE", "QUANTIDADE");
  moeda(EDIT_VALORTOTAL, "EDIT_VALORTOTAL", "VALORTOTAL");
  moeda(EDIT_DESCONTO, "EDIT_DESCONTO", "DESCONTO");
  moeda(EDIT_VALORCDESC, "EDIT_VALORCDESC", "VALORCDESC");
  texto(EDIT_NUMORIGINAL, "EDIT_NUMORIGINAL", "NUMORIGINAL");
  EDIT_NUMORIGINAL->setCharCase(plat::CharCase::Upper);
  f->addRow(QStringLiteral("DESCRIÇÃO"), EDIT_DESCRICAO);
  f->addRow(QStringLiteral("VL. UNIT."), EDIT_VALORUNITARIO);
  f->addRow(QStringLiteral("QUANTIDADE"), EDIT_QUANTIDADE);
  f->addRow(QStringLiteral("VL. TOTAL"), EDIT_VALORTOTAL);
  f->addRow(QStringLiteral("DESCONTO"), EDIT_DESCONTO);
  f->addRow(QStringLiteral("VL. C/ DESC."), EDIT_VALORCDESC);
  f->addRow(QStringLiteral("Nº ORIGINAL"), EDIT_NUMORIGINAL);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  bt_OK = new QPushButton(QStringLiteral("OK"), this);
  bt_OK->setObjectName(QStringLiteral("bt_OK"));
  bt_Sair = new QPushButton(QStringLiteral("Sair"), this);
  bt_Sair->setObjectName(QStringLiteral("bt_Sair"));
  b->addWidget(bt_OK);
  b->addWidget(bt_Sair);
  v->addLayout(b);
  connect(bt_OK, &QPushButton::clicked, this, &TFrmProdutoNaoCadastrado::OKClick);
  connect(bt_Sair, &QPushButton::clicked, this, &TFrmProdutoNaoCadastrado::SairClick);
  // A null discount becomes zero, so the net value and the checks in OKClick start from a number.
  if (plat::ClientDataSet* l = Linha(linha_); l && l->FieldByName(QStringLiteral("DESCONTO")).IsNull())
    Define(*l, "DESCONTO", Decimal());
}

TFrmProdutoNaoCadastrado::~TFrmProdutoNaoCadastrado() = default;

// Derives both totals from quantity and price and replaces whatever they held. With 2.25 x 3.33 =
// 7.4925, VALORTOTAL becomes 7.49, and a discount of 0.50 gives a VALORCDESC of 6.99. The browse
// test matters because Define would otherwise reopen a line that is already posted or cancelled.
void TFrmProdutoNaoCadastrado::CalculaTotais() {
  plat::ClientDataSet* l = Linha(linha_);
  if (!l || !l->Active() || l->State() == plat::DataSetState::Browse) return;
  // The quantity as entered, with its decimals; the totals to the cent.
  const Decimal total = ACentavos(Valor(*l, "QUANTIDADE") * Valor(*l, "VALORUNITARIO"));
  Define(*l, "VALORTOTAL", total);
  Define(*l, "VALORCDESC", total - Valor(*l, "DESCONTO"));
}

// The discount does not enter VALORTOTAL, so only the net value changes: 7.49 less 1.00 gives
// 6.49. The discount's range is not checked here but in OKClick.
void TFrmProdutoNaoCadastrado::CalculaComDesconto() {
  plat::ClientDataSet* l = Linha(linha_);
  if (!l || !l->Active() || l->State() == plat::DataSetState::Browse) return;
  Define(*l, "VALORCDESC", Valor(*l, "VALORTOTAL") - Valor(*l, "DESCONTO"));
}

void TFrmProdutoNaoCadastrado::OKClick() {
  plat::ClientDataSet* l = Linha(linha_);
  if (!l || !l->Active()) return;
  if (l->State() == plat::DataSetState::Browse) l->Edit();
  // A refusal leaves the line unposted and the dialog open, with the focus on the box to correct.
  auto recusa = [&](const char* texto, QWidget* caixa) {
    plat::ShowWarning(QString::fromUtf8(texto));
    caixa->setFocus();
  };
  auto zeraDesconto = [&] {
    Define(*l, "DESCONTO", Decimal());
    Define(*l, "VALORCDESC", Valor(*l, "VALORTOTAL"));
  };
  if (l->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
    return recusa("A descrição do serviço não pode ficar vazia!", EDIT_DESCRICAO);
  if (Valor(*l, "VALORUNITARIO") <= 0)
    return recusa("O valor do serviço não pode ser menor ou igual a zero!", EDIT_VALORUNITARIO);
  if (Valor(*l, "QUANTIDADE") <= 0)
    return recusa("A quantidade do serviço não pode ser menor ou igual a zero!", EDIT_QUANTIDADE);
  // Runs once price and quantity are known to be positive, so the discount is compared with a
  // total made from the current values.
  CalculaTotais();
  if (Valor(*l, "DESCONTO") < 0) {
    recusa("O desconto do serviço não pode ser menor que zero!", EDIT_DESCONTO);
    return zeraDesconto();
  }
  // Equality is refused too, so a posted line keeps a net value above zero: on a total of 10.00, a
  // discount of 9.99 passes and leaves 0.01, while 10.00 is refused and reset to zero.
  if (Valor(*l, "DESCONTO") >= Valor(*l, "VALORTOTAL")) {
    recusa("O desconto não pode ser maior ou igual ao valor do serviço!", EDIT_DESCONTO);
    return zeraDesconto();
  }
  CalculaTotais();
  l->Post();
  // Both marks follow Post: if it throws, they are not raised here and closing the dialog still
  // cancels the line.
  gravado_ = true;
  ProdutoNaoCadastradoGravado = true;
  close();
}

// SairClick calls this and its close() leads here again through formClose; the second call finds
// the line no longer open and returns. SuprimeEventosItens is up just for the Cancel.
void TFrmProdutoNaoCadastrado::CancelaLinha() {
  plat::ClientDataSet* l = Linha(linha_);
  if (!l || !l->Active() || l->State() == plat::DataSetState::Browse) return;
  SuprimeEventosItens = true;
  l->Cancel();
  SuprimeEventosItens = false;
}

void TFrmProdutoNaoCadastrado::SairClick() {
  CancelaLinha();
  close();
}

void TFrmProdutoNaoCadastrado::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  if (!gravado_) CancelaLinha();
}

// Only listens: the event still goes on to the base class. Focus can also leave without a change,
// and the same values then give the same totals.
bool TFrmProdutoNaoCadastrado::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == EDIT_VALORUNITARIO || watched == EDIT_VALORTOTAL || watched == EDIT_VALORCDESC ||
        watched == EDIT_QUANTIDADE)
      CalculaTotais();
    else if (watched == EDIT_DESCONTO)
      CalculaComDesconto();
  }
  return plat::Form::eventFilter(watched, event);
}

// Enter moves forward through the controls and confirms only on bt_OK; on bt_Sair it also just
// moves on. Esc moves back, and leaves the dialog only from the description.
void TFrmProdutoNaoCadastrado::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    Key.handled = true;
    if (QApplication::focusWidget() == bt_OK)
      OKClick();
    else
      selectNext();
  } else if (Key.isEscape()) {
    Key.handled = true;
    if (EDIT_DESCRICAO->hasFocus())
      SairClick();
    else
      selectNext(nullptr, false);
  }
}
