// "Valor Pago e Troco": see UPagoTroco.h.
#include "norvane/sales/UPagoTroco.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/sales/UFastVenda.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "norvane/sales/U_VendaRapida.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// Takes the amount received for a quick sale, works out the change and writes it to the sale's
// header. FormActivate loads the total and the payment kinds into e_, ConfereValorPago turns the
// typed text into e_->Troco, and ImageOKClick posts that value once the amount and the cheques
// pass their checks. The keyboard flow hangs on the focus: Enter in the amount box checks it and
// moves to a one-pixel box, where a second Enter confirms. The handlers that touch the sale fetch
// it from FrmFastVenda() and return early when it is null.
REGISTRA_FORMULARIO(TFrmPagoTroco);

using plat::Decimal;

namespace {
QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + QString::fromStdString(v.toBr(2)); }
// Drops the currency mark and the blanks before parsing, so "R$ 12,50" reaches the parser as
// "12,50". Text that does not parse becomes a default Decimal instead of an error.
Decimal DoTexto(const QString& t) {
  QString s = t;
  s.remove(QStringLiteral("R$")).remove(QLatin1Char(' '));
  return NumeroDoTexto(s).value_or(Decimal());
}
// The sum of the cheques the dataset holds.
Decimal TotalDosCheques(plat::ClientDataSet& Cheques) {
  Decimal total;
  // The scan starts from First(), so the sum does not depend on where the cursor was, but it
  // leaves the dataset at its end. Code that needs a particular row afterwards must position it
  // again.
  for (Cheques.First(); !Cheques.Eof(); Cheques.Next()) total += Cheques.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  return total;
}
}  // namespace

struct TFrmPagoTroco::Estado {
  Decimal Total;  // VALORCDESC
  // The change last worked out; ImageOKClick posts this value, not the text of EDIT_TROCO.
  Decimal Troco;
  TFormasPagamento Formas;
  // True when there is exactly one payment form and it does not forbid change; formKeyDown also
  // uses it to decide whether Esc may return to the amount.
  bool Editavel = false;
};

TFrmPagoTroco::TFrmPagoTroco(QWidget* parent) : plat::Form(parent), e_(std::make_unique<Estado>()) {
  setObjectName(QStringLiteral("FrmPagoTroco"));
  setCaption(QStringLiteral("Valor Pago e Troco"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(420, 280);
  auto* raiz = new QVBoxLayout(this);
  auto* forma = new QHBoxLayout;
  forma->addWidget(new QLabel(QStringLiteral("FORMA PGTO."), this));
  lb_Formapag = new QLabel(this);
  lb_Formapag->setObjectName(QStringLiteral("lb_Formapag"));
  forma->addWidget(lb_Formapag, 1);
  raiz->addLayout(forma);
  raiz->addWidget(new QLabel(QStringLiteral("VALOR PAGO"), this));
  EDIT_DINHEIROPAGO = NovaCaixaTexto(this, "EDIT_DINHEIROPAGO", 20);
  raiz->addWidget(EDIT_DINHEIROPAGO);
  raiz->addWidget(new QLabel(QStringLiteral("TROCO"), this));
  EDIT_TROCO = NovaCaixaTexto(this, "EDIT_TROCO", 20);
  EDIT_TROCO->setReadOnly(true);
  EDIT_TROCO->setFocusPolicy(Qt::NoFocus);
  raiz->addWidget(EDIT_TROCO);
  // One pixel in size rather than hidden, because an invisible widget cannot hold the focus.
  // Having the focus here is how formKeyDown knows that the next Enter confirms.
  Edit_Escondido = NovaCaixaTexto(this, "Edit_Escondido", 1);
  Edit_Escondido->setFixedSize(1, 1);
  raiz->addWidget(Edit_Escondido);
  auto* botoes = new QHBoxLayout;
  bt_Cheques = NovoBotao(this, "bt_Cheques", QStringLiteral("Cadastrar Cheques (F9)"));
  ImageOK = NovoBotao(this, "ImageOK", QStringLiteral("OK"));
  // Neither button takes the focus, so a click leaves it on the amount or on Edit_Escondido and
  // formKeyDown can still tell the two steps apart.
  bt_Cheques->setFocusPolicy(Qt::NoFocus);
  ImageOK->setFocusPolicy(Qt::NoFocus);
  botoes->addWidget(bt_Cheques);
  botoes->addStretch(1);
  botoes->addWidget(ImageOK);
  raiz->addLayout(botoes);
  connect(ImageOK, &QPushButton::clicked, this, [this] { ImageOKClick(); });
  connect(bt_Cheques, &QPushButton::clicked, this, [this] { bt_ChequesClick(); });
}

TFrmPagoTroco::~TFrmPagoTroco() { EsvaziaVariavelDoFormulario(this); }

// Reloads at each show event, which replaces whatever amount was in the box.
void TFrmPagoTroco::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  FormActivate();
}

void TFrmPagoTroco::FormActivate() {
  TFrmFastVenda* v = FrmFastVenda();
  if (!v) return;
  auto& p = v->Tb_PedidoVenda;
  const TPagamentoPedido pg = LePagamentoPedido(p, nullptr);
  e_->Total = pg.VALORCDESC;
  const plat::Value forma = p.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue();
  const auto linha = v->Conexao().queryOne("SELECT DESCRICAO, TIPO, PERMITETROCO FROM FORMAPAG WHERE CDFORMAPAG = :P",
                                           {{"P", forma}});
  const QString tipo = linha ? (*linha)[1].asString().trimmed() : QString();
  e_->Formas = IdentificaFormasPagamento(tipo);
  lb_Formapag->setText(linha ? (*linha)[0].asString().trimmed().toUpper() : QString());
  bt_Cheques->setVisible(e_->Formas.Cheque);
  // The height is fixed; the taller one goes with the cheque button being shown.
  setFixedHeight(e_->Formas.Cheque ? 329 : 280);
  const TValorPago inicial = ValorPagoInicial(pg);
  // Only a PERMITETROCO of exactly "N" after trimming blocks typing. Any other value, or no
  // FORMAPAG row at all, leaves the decision to the number of forms.
  e_->Editavel = e_->Formas.N == 1 && !(linha && (*linha)[2].asString().trimmed() == QLatin1String("N"));
  EDIT_DINHEIROPAGO->setReadOnly(!e_->Editavel);
  // The box starts at the exact total with no change, so a sale of 80,00 shows "80,00". The text
  // is selected, so the first key typed replaces it.
  if (e_->Editavel) {
    EDIT_DINHEIROPAGO->setText(QString::fromStdString(e_->Total.toBr(2)));
    e_->Troco = Decimal();
    EDIT_TROCO->setText(Reais(Decimal()));
    EDIT_DINHEIROPAGO->setFocus();
    EDIT_DINHEIROPAGO->selectAll();
  } else {
    // With a fixed amount there is nothing to type: ValorPagoInicial supplies the paid value and
    // the change, and the focus goes straight to the box where Enter confirms.
    EDIT_DINHEIROPAGO->setText(QString::fromStdString(inicial.Pago.toBr(2)));
    e_->Troco = inicial.Troco;
    EDIT_TROCO->setText(Reais(inicial.Troco));
    Edit_Escondido->setFocus();
  }
}

// Both sides are rounded to cents before the subtraction, so the posted change matches what is
// shown: a total of 47,345 becomes 47,35 and 50,00 paid gives 2,65. The leading :: calls the free
// function of the same name; without it the name would resolve to this method.
bool TFrmPagoTroco::ConfereValorPago() {
  const Decimal pago = DoTexto(EDIT_DINHEIROPAGO->text()).rounded(2, plat::Rounding::HalfAwayFromZero);
  const QString aviso = ::ConfereValorPago(pago, e_->Total);
  if (!aviso.isEmpty()) {
    plat::ShowWarning(aviso);
    e_->Troco = Decimal();
    EDIT_TROCO->setText(Reais(Decimal()));
    EDIT_DINHEIROPAGO->setFocus();
    EDIT_DINHEIROPAGO->selectAll();
    return false;
  }
  e_->Troco = pago - e_->Total.rounded(2, plat::Rounding::HalfAwayFromZero);
  EDIT_TROCO->setText(Reais(e_->Troco));
  Edit_Escondido->setFocus();
  return true;
}

// True means nothing stops the sale, which includes the cases where the rule does not apply: no
// cheque among the forms, no such setting, or a setting other than "S".
bool TFrmPagoTroco::ChequesObrigatorios() {
  TFrmFastVenda* v = FrmFastVenda();
  if (!v || !e_->Formas.Cheque || !FrmPrincipal) return true;
  const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QStringLiteral("OBRIGA_CADASTRAR_CHEQUE"));
  if (!f || f->AsString().trimmed() != QLatin1String("S")) return true;
  auto& ch = v->Tb_Cheque;
  if (!ch.Active()) {
    ch.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = v->Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
    ch.Open();
  }
  if (ch.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não foi cadastrado nenhum cheque!\rCadastre o(s) cheque(s) antes de encerrar a venda."));
    return false;
  }
  const Decimal total = TotalDosCheques(ch);
  const Decimal emCheque = v->Tb_PedidoVenda.FieldByName(QStringLiteral("VALOREMCHEQUE")).AsDecimal();
  // A total below the header's cheque amount blocks the sale, while one above it is left to the
  // cashier, and only a yes lets it go on.
  switch (ConfereTotal(total, emCheque)) {
    case TConferenciaCheques::Aceita: return true;
    case TConferenciaCheques::Menor: plat::ShowWarning(MensagemTotalMenor(total, emCheque)); return false;
    case TConferenciaCheques::Maior:
      return plat::AskYesNo(MensagemTotalMaior(total, emCheque), plat::DialogKind::Information);
  }
  return true;
}

// The checks short-circuit, so a refused amount stops here before any cheque message appears. The
// amount check also refreshes e_->Troco, which is why it must come before the post.
void TFrmPagoTroco::ImageOKClick() {
  TFrmFastVenda* v = FrmFastVenda();
  if (!v || !ConfereValorPago() || !ChequesObrigatorios()) return;
  v->TrocoConfirmado = true;
  auto& p = v->Tb_PedidoVenda;
  // Edit is called only from Browse; a header already being edited or inserted keeps its state,
  // and its pending values are posted together with the change.
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  p.FieldByName(QStringLiteral("VALOREMTROCO")).SetAsDecimal(e_->Troco);
  p.Post();
  close();
}

// ChequesPeloTroco stays raised just while the cheque form is open, so the quick sale can tell
// that the form was called from here.
void TFrmPagoTroco::bt_ChequesClick() {
  TFrmFastVenda* v = FrmFastVenda();
  if (!v || !e_->Formas.Cheque) return;
  v->ChequesPeloTroco = true;
  auto& ch = v->Tb_Cheque;
  const plat::Value receb = v->Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
  // Reloads when the dataset is closed or its current row carries another receipt's code, so that
  // cheques of a different sale are not shown or summed.
  if (!ch.Active() || (!ch.IsEmpty() && !(ch.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue() == receb))) {
    ch.Close();
    ch.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = receb;
    ch.Open();
  }
  if (FormularioDisponivel(QStringLiteral("TFrmCadChequeFast"))) {
    // The form may free itself on closing. QPointer then turns null, so it is deleted here only if
    // it still exists.
    QPointer<QWidget> w = CriaFormulario(QStringLiteral("TFrmCadChequeFast"));
    plat::ShowModal(w);
    if (w) delete w.data();
  }
  v->ChequesPeloTroco = false;
  const Decimal total = TotalDosCheques(ch);
  auto& p = v->Tb_PedidoVenda;
  // The header's cheque amount is raised but not lowered: with 100,00 in the header, cheques of
  // 120,00 make it 120,00, while cheques of 80,00 leave it at 100,00.
  if (p.FieldByName(QStringLiteral("VALOREMCHEQUE")).AsDecimal() < total) {
    if (p.State() == plat::DataSetState::Browse) p.Edit();
    p.FieldByName(QStringLiteral("VALOREMCHEQUE")).SetAsDecimal(total);
    p.Post();
  }
  // Loads the dialog again from the header, since the cheque amount may have changed; a typed
  // amount goes back to its starting value.
  FormActivate();
}

// Esc has two steps when the amount can be typed: from Edit_Escondido it goes back to the amount,
// and from there it cancels. With a fixed amount the first Esc cancels. F9 answers only while the
// cheque button is visible.
void TFrmPagoTroco::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (Key.key == Qt::Key_F9 && bt_Cheques->isVisible()) {
    Key.handled = true;
    bt_ChequesClick();
  } else if (Key.isEnter() && foco == EDIT_DINHEIROPAGO) {
    Key.handled = true;
    ConfereValorPago();
  } else if (Key.isEnter() && foco == Edit_Escondido) {
    Key.handled = true;
    ImageOKClick();
  } else if (Key.isEscape()) {
    Key.handled = true;
    if (foco == Edit_Escondido && e_->Editavel) {
      EDIT_DINHEIROPAGO->setFocus();
      EDIT_DINHEIROPAGO->selectAll();
      return;
    }
    if (TFrmFastVenda* v = FrmFastVenda()) v->TrocoConfirmado = false;
    close();
  }
}

void TFrmPagoTroco::formCloseQuery(bool& CanClose) {
  // Whatever way it closes, the amount must be valid.
  if (!ConfereValorPago()) CanClose = false;
}
