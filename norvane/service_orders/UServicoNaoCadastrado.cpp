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

static const TRegistroFormulario RegistroServicoNaoCadastrado("TFrmServicoNaoCadastrado",
                                                              [] { return new TFrmServicoNaoCadastrado(); });

TChamadorServicoNaoCadastrado::~TChamadorServicoNaoCadastrado() = default;

namespace {

plat::DBCurrencyEdit* Caixa(const QString& Nome, plat::DataSource* Fonte, const QString& Campo, QWidget* Pai) {
  auto* e = new plat::DBCurrencyEdit(Pai);
  e->setObjectName(Nome);
  e->setDataSource(Fonte);
  e->setDataField(Campo);
  return e;
}
}  // namespace

TFrmServicoNaoCadastrado::TFrmServicoNaoCadastrado(TChamadorServicoNaoCadastrado* Chamador, QWidget* parent)
    : plat::Form(parent),
      chamador_(Chamador ? Chamador : dynamic_cast<TChamadorServicoNaoCadastrado*>(FrmOSChamador)) {
  setObjectName(QStringLiteral("FrmServicoNaoCadastrado"));
  setCaption(QStringLiteral("Inserção de Serviço não Cadastrado"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(420, 340);
  plat::DataSource* fonte = chamador_ ? chamador_->FonteServicos() : nullptr;

  auto* raiz = new QVBoxLayout(this);
  Painel_Dados = new plat::Panel(this);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* g = new QGridLayout(Painel_Dados);
  Edit_Descricao = new plat::DBEdit(Painel_Dados);
  Edit_Descricao->setObjectName(QStringLiteral("Edit_Descricao"));
  Edit_Descricao->setDataSource(fonte);
  Edit_Descricao->setDataField(QStringLiteral("DESCRICAO"));
  Edit_Descricao->setCharCase(plat::CharCase::Upper);
  Lkp_Tipo = new plat::DBLookupCombo(Painel_Dados);
  Lkp_Tipo->setObjectName(QStringLiteral("Lkp_Tipo"));
  Lkp_Tipo->setToolTip(QStringLiteral("Escolha o Tipo"));
  Lkp_Tipo->setDataSource(fonte);
  Lkp_Tipo->setDataField(QStringLiteral("CDTIPO"));
  if (chamador_) Lkp_Tipo->setLookup(chamador_->FonteTiposServico(), QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"));
  Edit_ValorUnitario = Caixa(QStringLiteral("Edit_ValorUnitario"), fonte, QStringLiteral("VALORUNITARIO"), Painel_Dados);
  Edit_Quantidade = Caixa(QStringLiteral("Edit_Quantidade"), fonte, QStringLiteral("QUANTIDADE"), Painel_Dados);
  Edit_ValorTotal = Caixa(QStringLiteral("Edit_ValorTotal"), fonte, QStringLiteral("VALORTOTAL"), Painel_Dados);
  Edit_Desconto = Caixa(QStringLiteral("Edit_Desconto"), fonte, QStringLiteral("DESCONTO"), Painel_Dados);
  Edit_ValorCDesc = Caixa(QStringLiteral("Edit_ValorCDesc"), fonte, QStringLiteral("VALORCDESC"), Painel_Dados);
  for (plat::DBCurrencyEdit* e : {Edit_ValorTotal, Edit_ValorCDesc}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  Lb_Desconto = new QLabel(QStringLiteral("DESCONTO"), Painel_Dados);
  Lb_ValorCDesc = new QLabel(QStringLiteral("VL. C/ DESC."), Painel_Dados);
  const std::pair<QLabel*, QWidget*> linhas[] = {
      {new QLabel(QStringLiteral("DESCRIÇÃO"), Painel_Dados), Edit_Descricao},
      {new QLabel(QStringLiteral("TIPO"), Painel_Dados), Lkp_Tipo},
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
  setTabOrder(Edit_Descricao, Lkp_Tipo);
  setTabOrder(Lkp_Tipo, Edit_ValorUnitario);
  setTabOrder(Edit_ValorUnitario, Edit_Quantidade);
  setTabOrder(Edit_Quantidade, Edit_Desconto);
  setTabOrder(Edit_Desconto, bt_OK);
  connect(bt_OK, &QPushButton::clicked, this, &TFrmServicoNaoCadastrado::bt_OKClick);
  connect(bt_Sair, &QPushButton::clicked, this, &TFrmServicoNaoCadastrado::bt_SairClick);
  for (QWidget* w : {static_cast<QWidget*>(Edit_ValorUnitario), static_cast<QWidget*>(Edit_Quantidade),
                     static_cast<QWidget*>(Edit_Desconto), static_cast<QWidget*>(Lkp_Tipo)})
    w->installEventFilter(this);
  // The box with the focus is light yellow ($B0FFFF), white again when the focus leaves.
  destaque_ = new plat::FocusHighlight(QColor(0xFF, 0xFF, 0xB0), this);
  AplicaSkin(this);
}

TFrmServicoNaoCadastrado::~TFrmServicoNaoCadastrado() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

plat::ClientDataSet* TFrmServicoNaoCadastrado::Linha() const {
  plat::DataSource* f = chamador_ ? chamador_->FonteServicos() : nullptr;
  return f ? f->dataSet() : nullptr;
}

void TFrmServicoNaoCadastrado::formActivate() { FormActivate(); }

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

void TFrmServicoNaoCadastrado::CalculaTotais() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  const plat::Decimal total = (l->FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal() *
                               l->FieldByName(QStringLiteral("VALORUNITARIO")).AsDecimal())
                                  .rounded(2, plat::Rounding::HalfAwayFromZero);
  l->FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(total);
  CalculaValorComDesconto();
}

void TFrmServicoNaoCadastrado::CalculaValorComDesconto() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  l->FieldByName(QStringLiteral("VALORCDESC"))
      .SetAsDecimal(l->FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal() - l->FieldByName(QStringLiteral("DESCONTO")).AsDecimal());
}

void TFrmServicoNaoCadastrado::ZeraDesconto() {
  plat::ClientDataSet* l = Linha();
  l->FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(plat::Decimal());
  l->FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(l->FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal());
}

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
  CalculaTotais();
  if (dec("DESCONTO") < zero) {
    ZeraDesconto();
    return recusa("O desconto do serviço não pode ser menor que zero!", Edit_Desconto);
  }
  if (dec("VALORTOTAL") <= dec("DESCONTO")) {
    ZeraDesconto();
    return recusa("O desconto não pode ser maior ou igual ao valor do serviço!", Edit_Desconto);
  }
  CalculaTotais();
  l->Post();
  ServicoNaoCadastradoGravado = true;
  confirmado_ = true;
  close();
}

void TFrmServicoNaoCadastrado::bt_SairClick() { close(); }

void TFrmServicoNaoCadastrado::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (QApplication::focusWidget() == Edit_Descricao)
    close();
  else
    selectNext(QApplication::focusWidget(), false);
}

bool TFrmServicoNaoCadastrado::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusOut) {
    if (Objeto == Edit_ValorUnitario || Objeto == Edit_Quantidade)
      CalculaTotais();
    else if (Objeto == Edit_Desconto)
      CalculaValorComDesconto();
  } else if (Evento->type() == QEvent::KeyPress && Objeto == Lkp_Tipo) {
    if (static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down && !Lkp_Tipo->view()->isVisible()) {
      Lkp_Tipo->showPopup();
      return true;
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmServicoNaoCadastrado::formClose(plat::CloseAction& Action) {
  IgnoraValidacaoItens = true;
  // Any close that did not confirm drops the new line, so the document keeps no empty line.
  plat::ClientDataSet* l = Linha();
  if (!confirmado_ && l && EstaEditando(*l)) l->Cancel();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
  IgnoraValidacaoItens = false;
}
