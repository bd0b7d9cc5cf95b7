/*
 * Dialog for typing in a service line by hand, with description, type, quantity, unit price and
 * discount. It edits the record that Linha() returns and leaves it alone unless that record is
 * being edited. CalculaTotais keeps the total and the discounted value in step with the inputs.
 * bt_OKClick validates, recalculates, posts the record and raises the flags that tell of a
 * confirmed line.
 */
#include "norvane/service_orders/UServicoNaoCadastrado.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Panel.h"

// The registered creator passes no caller, so a dialog made this way depends on FrmOSChamador
// being set beforehand.
static const TRegistroFormulario RegistroServicoNaoCadastrado("TFrmServicoNaoCadastrado",
                                                              [] { return new TFrmServicoNaoCadastrado(); });

TChamadorServicoNaoCadastrado::~TChamadorServicoNaoCadastrado() = default;

namespace {

// An explicit caller wins. Otherwise FrmOSChamador is tried, and the cast gives null when it is
// empty or does not implement the caller interface.
TChamadorServicoNaoCadastrado* ChamadorDe(TChamadorServicoNaoCadastrado* Chamador) {
  return Chamador ? Chamador : dynamic_cast<TChamadorServicoNaoCadastrado*>(FrmOSChamador);
}

}  // namespace

// ChamadorDe is repeated in the base arguments because chamador_ is initialised only after the
// base class. With no caller both data sources are passed as null.
TFrmServicoNaoCadastrado::TFrmServicoNaoCadastrado(TChamadorServicoNaoCadastrado* Chamador, QWidget* parent)
    : TFrmLinhaNaoCadastrada(QStringLiteral("FrmServicoNaoCadastrado"), QStringLiteral("Inserção de Serviço não Cadastrado"),
                             ChamadorDe(Chamador) ? ChamadorDe(Chamador)->FonteServicos() : nullptr,
                             ChamadorDe(Chamador) ? ChamadorDe(Chamador)->FonteTiposServico() : nullptr, true, parent),
      chamador_(ChamadorDe(Chamador)) {
  AplicaSkin(this);
}

TFrmServicoNaoCadastrado::~TFrmServicoNaoCadastrado() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmServicoNaoCadastrado::SaiuDoValor(QObject*) { CalculaTotais(); }

void TFrmServicoNaoCadastrado::formActivate() { FormActivate(); }

// Fewer than seven columns in the caller's grid means it shows no discount. Each activation also
// returns the focus to the description.
void TFrmServicoNaoCadastrado::FormActivate() {
  if (chamador_ && chamador_->ColunasGradeServicos() < 7) {
    // The caller's grid has no discount: neither has the dialog.
    for (QWidget* w : {static_cast<QWidget*>(Lb_Desconto), static_cast<QWidget*>(Edit_Desconto),
                       static_cast<QWidget*>(Lb_ValorCDesc), static_cast<QWidget*>(Edit_ValorCDesc)})
      w->setVisible(false);
    Painel_Dados->setFixedHeight(181);
    setFixedHeight(273);
  }
  Edit_Descricao->setFocus();
}

// Rounds quantity times unit price to cents, halves away from zero: 1.5 x 0.33 = 0.495 becomes
// 0.50. VALORTOTAL must be stored before CalculaValorComDesconto runs, as the discounted value
// follows from it.
void TFrmServicoNaoCadastrado::CalculaTotais() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  const plat::Decimal total = (l->FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal() *
                               l->FieldByName(QStringLiteral("VALORUNITARIO")).AsDecimal())
                                  .rounded(2, plat::Rounding::HalfAwayFromZero);
  l->FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(total);
  CalculaValorComDesconto();
}

// Sets the discounted value equal to the total, so the record stays consistent after a refused
// discount. The caller must have checked that Linha() is not null and that VALORTOTAL is current.
void TFrmServicoNaoCadastrado::ZeraDesconto() {
  plat::ClientDataSet* l = Linha();
  l->FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(plat::Decimal());
  l->FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(l->FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal());
}

// The first failed check shows its message, focuses the field at fault and returns, leaving the
// dialog open and the record unposted.
void TFrmServicoNaoCadastrado::bt_OKClick() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  auto recusa = [](const char* Texto, QWidget* Caixa) {
    plat::ShowWarning(QString::fromUtf8(Texto));
    Caixa->setFocus();
  };
  auto dec = [l](const char* Campo) { return l->FieldByName(QString::fromLatin1(Campo)).AsDecimal(); };
  const plat::Decimal zero;
  if (l->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
    return recusa("A descrição do serviço não pode ficar vazia!", Edit_Descricao);
  if (l->FieldByName(QStringLiteral("CDTIPO")).IsNull())
    return recusa("O tipo do serviço não pode ficar vazio!", Lkp_Tipo);
  if (dec("VALORUNITARIO") <= zero)
    return recusa("O valor do serviço não pode ser menor ou igual a zero!", Edit_ValorUnitario);
  if (dec("QUANTIDADE") <= zero)
    return recusa("A quantidade do serviço não pode ser menor ou igual a zero!", Edit_Quantidade);
  // Refreshes the total so the discount is compared with the present quantity and price.
  CalculaTotais();
  if (dec("DESCONTO") < zero) {
    ZeraDesconto();
    return recusa("O desconto do serviço não pode ser menor que zero!", Edit_Desconto);
  }
  // A discount equal to the total is refused too: 2 x 10.00 gives 20.00, so 20.00 fails and 19.99
  // passes.
  if (dec("VALORTOTAL") <= dec("DESCONTO")) {
    ZeraDesconto();
    return recusa("O desconto não pode ser maior ou igual ao valor do serviço!", Edit_Desconto);
  }
  CalculaTotais();
  // Post comes before the flags, so an exception from it leaves them unset and the dialog open.
  // They are raised before close() so that closing code finds them set.
  l->Post();
  ServicoNaoCadastradoGravado = true;
  confirmado_ = true;
  close();
}

// The base class decides the close action; this override leaves its choice unchanged.
void TFrmServicoNaoCadastrado::formClose(plat::CloseAction& Action) {
  TFrmLinhaNaoCadastrada::formClose(Action);
  EsvaziaVariavelDoFormulario(this);
}
