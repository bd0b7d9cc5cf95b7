/*
 * Takes the number of instalments and the credit or debit type of a card receipt, and derives the
 * instalment value from the receipt's total. The caller's TCartaoRecebido stays unchanged until
 * formCloseQuery has passed its checks and writes the three results. Bt_SalvarClick makes the same
 * checks before calling close, and a close by other means meets them in formCloseQuery, so an
 * incomplete form keeps the dialog open.
 */
#include "norvane/receivables/URecebimentoCartao.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "norvane/receivables/U_Recebimento.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Dialogs.h"

namespace {
const QString MensagemCampos = QStringLiteral("Preecha Todos os Campos!");

// An amount too small for the instalments typed: said, with how many fit, and the count to type again.
bool RecusaParcelas(const TCartaoRecebido& Cartao, int Parcelas, QLineEdit* Edit) {
  // An empty text means the count is accepted. On true the caller must stop, as the message has
  // been shown and the focus moved.
  const QString recusa = RecusaParcelasCartao(Cartao.ValorTotal, Parcelas);
  if (recusa.isEmpty()) return false;
  plat::ShowWarning(recusa);
  Edit->setFocus();
  return true;
}
}  // namespace

// Cartao is kept by reference and must outlive the dialog. Its ValorTotal has to be set
// beforehand, since it is read here and not written.
TFrmRecebimentoCartao::TFrmRecebimentoCartao(TCartaoRecebido& Cartao, QWidget* parent)
    : plat::Form(parent), cartao_(Cartao) {
  setObjectName(QStringLiteral("FrmRecebimentoCartao"));
  setCaption(QStringLiteral("Recebimento a Cartão"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* f = new QFormLayout(this);
  Edit_NumParcelas = new QLineEdit(this);
  Edit_NumParcelas->setObjectName(QStringLiteral("Edit_NumParcelas"));
  f->addRow(QStringLiteral("NÚM. PARCELAS"), Edit_NumParcelas);
  Edit_ValorParcela = new QLineEdit(this);
  Edit_ValorParcela->setObjectName(QStringLiteral("Edit_ValorParcela"));
  Edit_ValorParcela->setReadOnly(true);
  Edit_ValorParcela->setFocusPolicy(Qt::NoFocus);
  f->addRow(QStringLiteral("VALOR PARCELA"), Edit_ValorParcela);
  Combo_Tipo = new QComboBox(this);
  Combo_Tipo->setObjectName(QStringLiteral("Combo_Tipo"));
  // The letter stored with each entry is what goes into CreditoDebito; the label is for display.
  Combo_Tipo->addItem(QStringLiteral("CRÉDITO"), QStringLiteral("C"));
  Combo_Tipo->addItem(QStringLiteral("DÉBITO"), QStringLiteral("D"));
  // A combo box selects its first entry by itself, so the selection is cleared to make the cashier
  // choose a type.
  Combo_Tipo->setCurrentIndex(-1);
  f->addRow(QStringLiteral("TIPO"), Combo_Tipo);
  f->addRow(Bt_Salvar = new QPushButton(QStringLiteral("Salvar"), this));
  Bt_Salvar->setObjectName(QStringLiteral("Bt_Salvar"));
  connect(Bt_Salvar, &QPushButton::clicked, this, &TFrmRecebimentoCartao::Bt_SalvarClick);
  Edit_NumParcelas->installEventFilter(this);
  // A row described before is shown again for correction; a new one leaves the count empty.
  if (Cartao.NumParcelas >= 1 && !Cartao.ValorParcela.isZero()) {
    Edit_NumParcelas->setText(QString::number(Cartao.NumParcelas));
    Edit_ValorParcela->setText(QString::fromStdString(Cartao.ValorParcela.toBr(2)));
  }
  // A code found in neither entry gives -1, which counts as no type chosen.
  if (!Cartao.CreditoDebito.isEmpty()) Combo_Tipo->setCurrentIndex(Combo_Tipo->findData(Cartao.CreditoDebito));
}

TFrmRecebimentoCartao::~TFrmRecebimentoCartao() = default;

void TFrmRecebimentoCartao::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  Edit_NumParcelas->setFocus();
}

// Empty or non-numeric text gives 0, so "3" is 3 and "3x" is 0. Negative counts come back as
// typed, hence the callers test for at least 1.
int TFrmRecebimentoCartao::parcelas() const {
  bool ok = false;
  const int n = Edit_NumParcelas->text().trimmed().toInt(&ok);
  return ok ? n : 0;
}

void TFrmRecebimentoCartao::CalculaParcela() {
  // A count below 1 gives no instalment value (and no division by it): the dialog then asks for it.
  const int n = parcelas();
  if (n < 1) {
    Edit_ValorParcela->clear();
    return;
  }
  Edit_ValorParcela->setText(QString::fromStdString(ValorParcelaCartao(cartao_.ValorTotal, n).toBr(2)));
}

bool TFrmRecebimentoCartao::Preenchido() const {
  return parcelas() >= 1 && !Edit_ValorParcela->text().isEmpty() && Combo_Tipo->currentIndex() >= 0;
}

void TFrmRecebimentoCartao::Bt_SalvarClick() {
  // Brings the value in line with the count even if the count field has not lost the focus yet.
  CalculaParcela();
  if (!Preenchido()) {
    plat::ShowInformation(MensagemCampos);
    return;
  }
  // Returning before close avoids a second message, because formCloseQuery would refuse the same
  // count again.
  if (RecusaParcelas(cartao_, parcelas(), Edit_NumParcelas)) return;
  close();
}

bool TFrmRecebimentoCartao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Edit_NumParcelas && Evento->type() == QEvent::FocusOut) CalculaParcela();
  return plat::Form::eventFilter(Objeto, Evento);
}

// Setting CanClose to false keeps the dialog open; the row is not touched on those paths.
void TFrmRecebimentoCartao::formCloseQuery(bool& CanClose) {
  CalculaParcela();
  if (!Preenchido()) {
    plat::ShowInformation(MensagemCampos);
    CanClose = false;
    return;
  }
  if (RecusaParcelas(cartao_, parcelas(), Edit_NumParcelas)) {
    CanClose = false;
    return;
  }
  cartao_.NumParcelas = parcelas();
  // Computed anew from the total instead of being parsed back from the formatted field.
  cartao_.ValorParcela = ValorParcelaCartao(cartao_.ValorTotal, cartao_.NumParcelas);
  cartao_.CreditoDebito = Combo_Tipo->currentData().toString();
}
