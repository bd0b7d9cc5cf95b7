/*
 * Runs the dialog that adds a quote or service-order line for an item outside the catalogue, a
 * product or a service depending on servico_. The base class supplies the edits and the bound
 * line; this class recalculates the totals as value boxes are left. OK checks the line, posts it
 * and records the confirmation in a global for the caller. The line must already be in edit or
 * insert mode, otherwise both the calculation and OK do nothing.
 */
#include "norvane/service_orders/UProdutoNaoCadastradoOrcOS.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/service_orders/UCalculoOrcamentoOS.h"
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

QWidget* FrmOrcamentoChamador = nullptr;
// The dialog sets this to true and never back to false, so clearing it is up to the code that
// reads it.
bool LinhaNaoCadastradaOrcOSConfirmada = false;

using plat::Decimal;

// The short form is for products, which need no source of service types.
TFrmProdutoNaoCadastradoOrcOS::TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, QWidget* parent)
    : TFrmProdutoNaoCadastradoOrcOS(Linha, nullptr, false, parent) {}

TFrmProdutoNaoCadastradoOrcOS::TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, plat::DataSource* Tipos,
                                                             bool Servico, QWidget* parent)
    : TFrmLinhaNaoCadastrada(
          Servico ? QStringLiteral("FrmServicoNaoCadastradoOrcOS") : QStringLiteral("FrmProdutoNaoCadastradoOrcOS"),
          Servico ? QStringLiteral("Inserção de Serviço não Cadastrado") : QStringLiteral("Inserção de Produto não Cadastrado"),
          Linha, Tipos, Servico, parent),
      servico_(Servico) {
  // The skin is read through the main window's connection, so it is skipped when there is no main
  // window.
  if (FrmPrincipal)
    AplicaSkinOrcamentoOS(this, FrmPrincipal->DB_Norvane, [this] {
      PintaComCorDoTema({Painel_Dados}, QStringLiteral("ESCURO"));
    });
}

TFrmProdutoNaoCadastradoOrcOS::~TFrmProdutoNaoCadastradoOrcOS() {
  // Each kind clears only its own caller pointer: the product dialog the quote's, the service
  // dialog the service order's.
  if (FrmOrcamentoChamador && !servico_) FrmOrcamentoChamador = nullptr;
  if (FrmOSChamador && servico_) FrmOSChamador = nullptr;
}

void TFrmProdutoNaoCadastradoOrcOS::SaiuDoValor(QObject* Caixa) { CalculaTotais(Caixa == Edit_ValorUnitario); }

void TFrmProdutoNaoCadastradoOrcOS::CalculaTotais(bool ParteInteira) {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  Decimal q = l->FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal();
  if (ParteInteira) q = q.rounded(0, plat::Rounding::Truncate);
  l->FieldByName(QStringLiteral("VALORTOTAL"))
      .SetAsDecimal((l->FieldByName(QStringLiteral("VALORUNITARIO")).AsDecimal() * q).rounded(2, plat::Rounding::HalfAwayFromZero));
  CalculaValorComDesconto();
}

void TFrmProdutoNaoCadastradoOrcOS::bt_OKClick() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  auto campo = [l](const char* Nome) -> plat::Field& { return l->FieldByName(QString::fromLatin1(Nome)); };
  TLinhaOrcamentoOS x;
  x.DESCRICAO = campo("DESCRICAO").AsString();
  x.CDTIPO = servico_ ? campo("CDTIPO").AsInteger() : 0;
  x.VALORUNITARIO = campo("VALORUNITARIO").AsDecimal();
  x.QUANTIDADE = campo("QUANTIDADE").AsDecimal();
  x.DESCONTO = campo("DESCONTO").AsDecimal();
  // The totals stored below are taken from x after this check, not from what CalculaTotais left in
  // the row.
  const TConferenciaLinhaAvulsa c = ConfereLinhaNaoCadastradaOrcOS(x, servico_);
  if (!c.Aviso.isEmpty()) {
    plat::ShowWarning(c.Aviso);
    // Focus goes to the field the check named, with the discount as the fallback for any other
    // name. The row stays in edit mode, so the user can correct it and press OK again.
    QWidget* foco = c.Campo == QLatin1String("DESCRICAO") ? static_cast<QWidget*>(Edit_Descricao)
                    : c.Campo == QLatin1String("CDTIPO")  ? static_cast<QWidget*>(Lkp_Tipo)
                    : c.Campo == QLatin1String("VALORUNITARIO") ? static_cast<QWidget*>(Edit_ValorUnitario)
                    : c.Campo == QLatin1String("QUANTIDADE")    ? static_cast<QWidget*>(Edit_Quantidade)
                                                                : static_cast<QWidget*>(Edit_Desconto);
    if (foco && foco->isVisible()) foco->setFocus();
    return;
  }
  // An untouched discount is stored as zero instead of null.
  if (campo("DESCONTO").IsNull()) campo("DESCONTO").SetAsDecimal(Decimal());
  campo("VALORTOTAL").SetAsDecimal(x.VALORTOTAL);
  campo("VALORCDESC").SetAsDecimal(x.VALORCDESC);
  l->Post();
  // Both flags follow the post, so an exception thrown by it leaves the line unconfirmed and the
  // dialog open.
  LinhaNaoCadastradaOrcOSConfirmada = true;
  confirmado_ = true;
  close();
}

