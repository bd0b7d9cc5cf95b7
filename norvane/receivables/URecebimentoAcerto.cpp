/*
 * Works out the discount, interest and change of a payment in a form whose figures live in the
 * text of its fields. The constructor fills the fields from the payment state. Leaving a field, or
 * coming back from the interest dialog, recomputes the totals from those texts through the
 * routines of U_Recebimento. The state takes the figures when the form closes, while the items'
 * interest can change before that, through the interest dialog.
 */
#include "norvane/receivables/URecebimentoAcerto.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "norvane/receivables/URecebimentoAcertoJuros.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

using plat::Decimal;

namespace {
// Figures pass between calculations as this two-decimal text, so what Le reads back is the rounded
// amount shown.
QString V(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// Text that does not parse counts as zero, so a half-typed field does not stop a calculation.
Decimal Le(const QLineEdit* e) { return Decimal::parseBr(e->text().trimmed().toStdString()).value_or(Decimal()); }

QLineEdit* Campo(QWidget* pai, const char* Nome, bool SoLeitura = false) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setReadOnly(SoLeitura);
  return e;
}
}  // namespace

// Contexto is held by reference and must outlive the dialog, because formClose writes into its
// Estado.
TFrmRecebimentoAcerto::TFrmRecebimentoAcerto(TContextoAcerto& Contexto, QWidget* parent)
    : plat::Form(parent), ctx_(Contexto) {
  setObjectName(QStringLiteral("FrmRecebimentoAcerto"));
  setCaption(QStringLiteral("Recebimento - Acerto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* f = new QFormLayout(this);
  f->addRow(QStringLiteral("VALOR"), Edit_Valor = Campo(this, "Edit_Valor", true));
  f->addRow(QStringLiteral("DESCONTOS %"), Edit_DescontoPorc = Campo(this, "Edit_DescontoPorc"));
  f->addRow(QStringLiteral("DESCONTOS R$"), Edit_DescontoValor = Campo(this, "Edit_DescontoValor"));
  f->addRow(QStringLiteral("PORC. JUROS AO MES"), Edit_TaxaJuros = Campo(this, "Edit_TaxaJuros"));
  f->addRow(QStringLiteral("JUROS"), Edit_Juros = Campo(this, "Edit_Juros", true));
  Lb_Alterar = new QPushButton(QStringLiteral(" ALTERAR »"), this);
  Lb_Alterar->setObjectName(QStringLiteral("Lb_Alterar"));
  Lb_Alterar->setFlat(true);
  // Without focus of its own, the button leaves the cursor where it is, so clicking it does not
  // set off the calculation tied to leaving a field.
  Lb_Alterar->setFocusPolicy(Qt::NoFocus);
  f->addRow(Lb_Alterar);
  f->addRow(QStringLiteral("TOTAL A PAGAR"), Edit_TotalAPagar = Campo(this, "Edit_TotalAPagar", true));
  f->addRow(QStringLiteral("VALOR PAGO"), Edit_ValorPago = Campo(this, "Edit_ValorPago"));
  f->addRow(QStringLiteral("TROCO"), Edit_Troco = Campo(this, "Edit_Troco", true));
  // Edit_Troco is read-only too but keeps its place in the focus order, because Enter on it closes
  // the dialog.
  for (QLineEdit* e : {Edit_Valor, Edit_Juros, Edit_TotalAPagar}) e->setFocusPolicy(Qt::NoFocus);
  for (QLineEdit* e : {Edit_DescontoPorc, Edit_DescontoValor, Edit_TaxaJuros, Edit_ValorPago}) e->installEventFilter(this);
  connect(Lb_Alterar, &QPushButton::clicked, this, &TFrmRecebimentoAcerto::AlterarClick);

  const TEstadoAcerto& s = *ctx_.Estado;
  Edit_DescontoValor->setText(V(s.DescontoAcerto));
  Edit_DescontoPorc->setText(V(s.PorcDescontoAcerto));
  Edit_TaxaJuros->setText(V(s.PorcJurosAcerto));
  // Automatic and extra interest are shown as one sum, which formClose splits again: automatic
  // 5,00 and extra 2,00 show 7,00.
  Edit_Juros->setText(V(s.JurosAutomaticos + s.JurosExtraAcerto));
  // A non-zero stored total means an adjustment was made before, so its subtotal is shown again
  // instead of the payment's value.
  Edit_Valor->setText(V(!s.TotalAPagarAcerto.isZero() ? s.SubTotalAcerto : ctx_.ValorPagamento));
  CalculaTotais();
}

TFrmRecebimentoAcerto::~TFrmRecebimentoAcerto() = default;

void TFrmRecebimentoAcerto::CalculaTotais(bool MantemValorPago) {
  // With nullopt, TotaisAcerto supplies the amount paid and the typed one is replaced;
  // SaiDoValorPago is the one caller that keeps it.
  const auto pago = MantemValorPago ? std::optional<Decimal>(Le(Edit_ValorPago)) : std::nullopt;
  const TTotaisAcerto t =
      TotaisAcerto(Le(Edit_Valor), Le(Edit_Juros), ctx_.Estado->JurosAutomaticos, Le(Edit_DescontoValor), pago);
  Edit_TotalAPagar->setText(V(t.TotalAPagar));
  Edit_ValorPago->setText(V(t.ValorPago));
  Edit_Troco->setText(V(t.Troco));
}

void TFrmRecebimentoAcerto::SaiDoDescontoPorc() {
  // The percentage overwrites the amount in R$, and the totals are then taken from that amount.
  Edit_DescontoValor->setText(V(DescontoPorPercentual(Le(Edit_Valor), Le(Edit_DescontoPorc))));
  CalculaTotais();
}

void TFrmRecebimentoAcerto::SaiDoDescontoValor() { CalculaTotais(); }

void TFrmRecebimentoAcerto::SaiDoValorPago() { CalculaTotais(true); }

void TFrmRecebimentoAcerto::SaiDaTaxa() {
  const Decimal taxa = Le(Edit_TaxaJuros);
  // A zero rate is accepted while JUROS holds an amount: rate 0,00 with JUROS 12,50 asks the
  // question, with JUROS 0,00 it returns silently, as a negative rate does.
  if (!(taxa > Decimal() || (taxa.isZero() && Le(Edit_Juros) > Decimal()))) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Calcular o Juros?"))) return;
  // A joined copy of the pointers: the context's own lists keep their contents, and the routine
  // still reaches the form's items.
  std::vector<TItemRecebimento*> itens = ctx_.Notas;
  itens.insert(itens.end(), ctx_.Duplicatas.begin(), ctx_.Duplicatas.end());
  Edit_Juros->setText(V(RecalculaJuros(itens, taxa, ctx_.Hoje)));
  CalculaTotais();
}

void TFrmRecebimentoAcerto::AlterarClick() {
  // The dialog fills Edit_Juros on its OK, so the totals have to wait until the modal call
  // returns.
  plat::ShowModal(new TFrmRecebimentoAcertoJuros(ctx_.Notas, ctx_.Duplicatas, Edit_Juros, Edit_ValorPago));
  CalculaTotais();
}

bool TFrmRecebimentoAcerto::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusOut) {
    // The visibility test keeps the focus lost by a closing dialog from recalculating or asking
    // anything.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(Evento)->reason();
    // Only a move to another field of the dialog is leaving (not a box over it).
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && isVisible()) {
      if (Objeto == Edit_DescontoPorc) SaiDoDescontoPorc();
      else if (Objeto == Edit_DescontoValor) SaiDoDescontoValor();
      else if (Objeto == Edit_ValorPago) SaiDoValorPago();
      else if (Objeto == Edit_TaxaJuros) SaiDaTaxa();
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmRecebimentoAcerto::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter() && focusWidget() == Edit_Troco) {
    Key.handled = true;
    close();
  } else if (Key.isEscape()) {
    Key.handled = true;
    // Escape closes from the first editable field; from the others it just moves the focus.
    if (focusWidget() == Edit_DescontoPorc)
      close();
    else
      selectNext(nullptr, false);
  }
}

void TFrmRecebimentoAcerto::formClose(plat::CloseAction& Action) {
  TEstadoAcerto& s = *ctx_.Estado;
  s.DescontoAcerto = Le(Edit_DescontoValor);
  s.PorcDescontoAcerto = Le(Edit_DescontoPorc);
  // The inverse of the sum made on opening. It may be negative: automatic 5,00 with 3,00 shown
  // stores -2,00.
  s.JurosExtraAcerto = Le(Edit_Juros) - s.JurosAutomaticos;
  s.PorcJurosAcerto = Le(Edit_TaxaJuros);
  s.TotalAPagarAcerto = Le(Edit_TotalAPagar);
  s.SubTotalAcerto = Le(Edit_Valor);
  plat::Form::formClose(Action);
}
