/*
 * Edits how a sale's amount is split among cash, cheque, term and card, along with the card's
 * instalments. r_ holds the working record: MontaPainelPagamento loads it, MostraValores copies it
 * to the controls, and leaving a control writes the value back, applies the payment rules, shows
 * the result and emits PagamentoAlterado. The flag mostrando_ keeps values set by the code from
 * being taken as user input. Enter on the closing control emits FimDoPagamento.
 */
#include "norvane/sales/UPainelPagamento.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "norvane/sales/UPagamentoPedido.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

namespace {

// A captioned panel holding one control.
QWidget* Painel(QWidget* Pai, const QString& Nome, const QString& Rotulo, QWidget* Controle) {
  auto* P = new QWidget(Pai);
  P->setObjectName(Nome);
  auto* L = new QHBoxLayout(P);
  L->setContentsMargins(2, 1, 2, 1);
  L->addWidget(new QLabel(Rotulo, P));
  L->addWidget(Controle);
  return P;
}

plat::DBCurrencyEdit* EditDeValor(QWidget* Pai, const QString& Nome) {
  auto* E = new plat::DBCurrencyEdit(Pai);
  E->setObjectName(Nome);
  return E;
}

}  // namespace

// Working copies: edits stay here and do not reach the record given to MontaPainelPagamento, so
// the owner reads them back through Pagamento().
struct TPainelPagamento::Registros {
  TFormasPagamento Formas;
  TPagamentoPedido Pagamento;
};

TPainelPagamento::~TPainelPagamento() = default;
const TPagamentoPedido& TPainelPagamento::Pagamento() const { return r_->Pagamento; }
const TFormasPagamento& TPainelPagamento::Formas() const { return r_->Formas; }

TPainelPagamento::TPainelPagamento(QWidget* parent) : QWidget(parent), r_(std::make_unique<Registros>()) {
  setObjectName(QStringLiteral("PainelPagamento"));
  auto* Raiz = new QVBoxLayout(this);
  Raiz->setContentsMargins(0, 0, 0, 0);
  ed_Dinheiro = EditDeValor(this, QStringLiteral("ed_Dinheiro"));
  ed_Cheque = EditDeValor(this, QStringLiteral("ed_Cheque"));
  ed_APrazo = EditDeValor(this, QStringLiteral("ed_APrazo"));
  ed_Cartao = EditDeValor(this, QStringLiteral("ed_Cartao"));
  pn_Dinheiro = Painel(this, QStringLiteral("pn_Dinheiro"), QStringLiteral("VL. DINHEIRO"), ed_Dinheiro);
  pn_Cheque = Painel(this, QStringLiteral("pn_Cheque"), QStringLiteral("VL. CHEQUE"), ed_Cheque);
  pn_APrazo = Painel(this, QStringLiteral("pn_APrazo"), QStringLiteral("VL. A PRAZO"), ed_APrazo);
  pn_Cartao = Painel(this, QStringLiteral("pn_Cartao"), QStringLiteral("VL. CARTÃO"), ed_Cartao);

  pn_DadosCartao = new QWidget(this);
  pn_DadosCartao->setObjectName(QStringLiteral("pn_DadosCartao"));
  auto* LC = new QHBoxLayout(pn_DadosCartao);
  LC->setContentsMargins(2, 1, 2, 1);
  ed_NumParcelas = new QLineEdit(pn_DadosCartao);
  ed_NumParcelas->setObjectName(QStringLiteral("ed_NumParcelas"));
  ed_ValorParcela = EditDeValor(pn_DadosCartao, QStringLiteral("ed_ValorParcela"));
  ed_ValorParcela->setReadOnly(true);
  cb_TipoCartao = new QComboBox(pn_DadosCartao);
  cb_TipoCartao->setObjectName(QStringLiteral("cb_TipoCartao"));
  // The order is a rule: index 0 is credit and 1 is debit, as MostraValores and MudaTipo assume.
  cb_TipoCartao->addItems({QString::fromUtf8(TextoCredito), QString::fromUtf8(TextoDebito)});
  LC->addWidget(new QLabel(QStringLiteral("Nº PARCELAS"), pn_DadosCartao));
  LC->addWidget(ed_NumParcelas);
  LC->addWidget(new QLabel(QStringLiteral("VL. PARCELA"), pn_DadosCartao));
  LC->addWidget(ed_ValorParcela);
  LC->addWidget(new QLabel(QStringLiteral("TIPO"), pn_DadosCartao));
  LC->addWidget(cb_TipoCartao);

  for (QWidget* P : {pn_Dinheiro, pn_Cheque, pn_APrazo, pn_Cartao, pn_DadosCartao}) Raiz->addWidget(P);
  Raiz->addStretch();
  for (QWidget* W : std::initializer_list<QWidget*>{ed_Dinheiro, ed_Cheque, ed_APrazo, ed_Cartao, ed_NumParcelas,
                                                    ed_ValorParcela, pn_DadosCartao})
    W->installEventFilter(this);
  // Connected after the items are added, because filling an empty combo selects its first item and
  // would already fire MudaTipo.
  connect(cb_TipoCartao, &QComboBox::currentIndexChanged, this, [this] {
    if (!mostrando_) MudaTipo();
  });
  for (QWidget* P : {pn_Dinheiro, pn_Cheque, pn_APrazo, pn_Cartao, pn_DadosCartao}) P->hide();
}

// Maps the form letters to their boxes: D cash, X cheque, N term. Anything else, C included, goes
// to the card.
plat::DBCurrencyEdit* TPainelPagamento::EditDaForma(QChar Forma) const {
  switch (Forma.unicode()) {
    case 'D': return ed_Dinheiro;
    case 'X': return ed_Cheque;
    case 'N': return ed_APrazo;
    default: return ed_Cartao;
  }
}

// The amount boxes appear only with two or more forms, as a single form leaves nothing to split;
// the card details appear for a lone card too. The result is the control suggested for the focus,
// and the last assignment wins: cash and cheque give ed_Cheque, adding a card gives cb_TipoCartao,
// and cash alone gives nullptr.
QWidget* TPainelPagamento::MontaPainelPagamento(const TFormasPagamento& Formas, const TPagamentoPedido& Pagamento) {
  r_->Formas = Formas;
  r_->Pagamento = Pagamento;
  QWidget* Proximo = nullptr;
  const bool Varias = Formas.N >= 2;
  pn_Dinheiro->setVisible(Varias && Formas.Dinheiro);
  pn_Cheque->setVisible(Varias && Formas.Cheque);
  // Asks whether the box would show within this panel, since isVisible would be false while the
  // panel itself is not on screen yet.
  if (pn_Cheque->isVisibleTo(this)) Proximo = ed_Cheque;
  pn_APrazo->setVisible(Varias && Formas.APrazo);
  if (pn_APrazo->isVisibleTo(this)) Proximo = ed_APrazo;
  pn_Cartao->setVisible(Varias && Formas.Cartao);
  pn_DadosCartao->setVisible(Formas.Cartao);
  if (Formas.Cartao) {
    // A card row that has none gets one credit instalment.
    if (!r_->Pagamento.NUMPARCELAS) {
      // With the card as the only form, the single instalment is the whole amount: 150,00 becomes
      // 1 x 150,00. With several forms its value is not set here, as the card's share is not the
      // total.
      r_->Pagamento.NUMPARCELAS = 1;
      if (Formas.N == 1) r_->Pagamento.VALORPARCELA = r_->Pagamento.VALORCDESC;
    }
    if (r_->Pagamento.CREDITODEBITO.isEmpty()) r_->Pagamento.CREDITODEBITO = QStringLiteral("C");
    // Runs after the defaults, so the type is never empty here. The result tells whether the
    // instalment boxes may be used.
    const bool Credito = AjustaTipoCartao(r_->Pagamento, r_->Formas);
    ed_NumParcelas->setEnabled(Credito);
    ed_ValorParcela->setEnabled(Credito);
    Proximo = cb_TipoCartao;
  }
  MostraValores();
  return Proximo;
}

// Changes only the record: the controls are not refreshed, the split is not redone and no signal
// goes out.
void TPainelPagamento::DefineValorAPagar(const Decimal& ValorCDesc) { r_->Pagamento.VALORCDESC = ValorCDesc; }

// Setting the combo's index can fire its signal, and without mostrando_ that would run MudaTipo in
// the middle of the copy. A record with no instalment count shows an empty box, and any type other
// than "D" shows as credit.
void TPainelPagamento::MostraValores() {
  mostrando_ = true;
  for (char F : OrdemDasFormas) EditDaForma(QLatin1Char(F))->setValue(r_->Pagamento.Campo(QLatin1Char(F)));
  ed_NumParcelas->setText(r_->Pagamento.NUMPARCELAS ? QString::number(*r_->Pagamento.NUMPARCELAS) : QString());
  ed_ValorParcela->setValue(r_->Pagamento.VALORPARCELA);
  cb_TipoCartao->setCurrentIndex(r_->Pagamento.CREDITODEBITO == QLatin1String("D") ? 1 : 0);
  mostrando_ = false;
}

// Stores the box's value first, since the rules work on the record and not on the controls. The
// signal comes last, when record and screen agree.
void TPainelPagamento::SaiValor(QChar Forma) {
  r_->Pagamento.Campo(Forma) = EditDaForma(Forma)->value();
  if (Forma == QLatin1Char('C')) {
    // The card amount: the instalments follow it, then they are checked against it.
    if (r_->Pagamento.VALOREMCARTAO) SaiNumeroParcelas(r_->Pagamento, r_->Formas, ed_NumParcelas->text());
    MostraValores();
    // The instalments are checked only once they have a value. The screen is already up to date by
    // then, so a warning appears over the figures it refers to, and the focus goes to the control
    // the check points at.
    if (!r_->Pagamento.VALORPARCELA.isZero()) {
      const TConferencia C = ConfereParcelasCartao(r_->Pagamento, r_->Formas, false, VendaRapida);
      for (const QString& Aviso : C.Avisos) plat::ShowWarning(Aviso);
      if (C.Foco == TFocoPagamento::NumeroParcelas) ed_NumParcelas->setFocus();
      if (C.Foco == TFocoPagamento::TipoCartao) cb_TipoCartao->setFocus();
    }
  } else {
    // Forma tells the rule which amount was just entered; the redisplay then shows what it did to
    // the others.
    EspalhaResto(r_->Pagamento, r_->Formas, Forma);
    MostraValores();
  }
  emit PagamentoAlterado();
}

// The corrected values are shown before the warning, and the signal goes out even when there was
// one, because the record may have changed.
void TPainelPagamento::SaiNumParcelas() {
  const QString Aviso = SaiNumeroParcelas(r_->Pagamento, r_->Formas, ed_NumParcelas->text());
  MostraValores();
  if (!Aviso.isEmpty()) {
    plat::ShowWarning(Aviso);
    ed_NumParcelas->setFocus();
  }
  emit PagamentoAlterado();
}

// Also called straight from TrataEnter, so it must work when the type has not changed. The type is
// stored first because AjustaTipoCartao works from the record.
void TPainelPagamento::MudaTipo() {
  r_->Pagamento.CREDITODEBITO = cb_TipoCartao->currentIndex() == 1 ? QStringLiteral("D") : QStringLiteral("C");
  const bool Credito = AjustaTipoCartao(r_->Pagamento, r_->Formas);
  ed_NumParcelas->setEnabled(Credito);
  ed_ValorParcela->setEnabled(Credito);
  MostraValores();
  emit PagamentoAlterado();
}

// Leaving a box is what commits it; no button is needed. Qt also sends FocusOut when the whole
// window loses activation, so switching windows commits too. The filter consumes nothing, and the
// control still gets its own event.
bool TPainelPagamento::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusOut && !mostrando_) {
    if (Objeto == ed_Dinheiro) SaiValor(QLatin1Char('D'));
    if (Objeto == ed_Cheque) SaiValor(QLatin1Char('X'));
    if (Objeto == ed_APrazo) SaiValor(QLatin1Char('N'));
    if (Objeto == ed_Cartao) SaiValor(QLatin1Char('C'));
    if (Objeto == ed_NumParcelas) SaiNumParcelas();
  }
  if (Evento->type() == QEvent::FocusIn) {
    // The instalment value is never typed; the card panel starts at its instalments.
    if (Objeto == ed_ValorParcela) cb_TipoCartao->setFocus();
    if (Objeto == pn_DadosCartao && ed_NumParcelas->isEnabled()) ed_NumParcelas->setFocus();
  }
  return QWidget::eventFilter(Objeto, Evento);
}

// True means Enter was used here; false leaves it to the caller. A cheque or term box ends the
// payment only when it is the last form. Its value is stored before the signal, because the focus
// has not left the box yet and listeners would otherwise read the old record.
bool TPainelPagamento::TrataEnter(QWidget* Foco) {
  if ((Foco == ed_Cheque && r_->Formas.UltimaForma == QLatin1Char('X')) ||
      (Foco == ed_APrazo && r_->Formas.UltimaForma == QLatin1Char('N'))) {
    SaiValor(Foco == ed_Cheque ? QLatin1Char('X') : QLatin1Char('N'));
    emit FimDoPagamento();
    return true;
  }
  if (Foco == cb_TipoCartao) {
    // Applied at each Enter, including the ones that do not end the payment: with the counter at 0
    // and 2 the signal goes out, at 1 and 3 only the type is applied again.
    MudaTipo();
    // The first Enter after the reset confirms, then every second one.
    if (enterNoTipo_++ % 2 == 0) emit FimDoPagamento();
    return true;
  }
  return false;
}
