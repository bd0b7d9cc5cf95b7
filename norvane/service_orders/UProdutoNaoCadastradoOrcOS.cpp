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
bool LinhaNaoCadastradaOrcOSConfirmada = false;

namespace {

using plat::Decimal;

plat::DBCurrencyEdit* Caixa(const char* Nome, plat::DataSource* Fonte, const char* Campo, QWidget* Pai) {
  auto* e = new plat::DBCurrencyEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(Fonte);
  e->setDataField(QString::fromLatin1(Campo));
  return e;
}

}  // namespace

TFrmProdutoNaoCadastradoOrcOS::TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, QWidget* parent)
    : TFrmProdutoNaoCadastradoOrcOS(Linha, nullptr, false, parent) {}

TFrmProdutoNaoCadastradoOrcOS::TFrmProdutoNaoCadastradoOrcOS(plat::DataSource* Linha, plat::DataSource* Tipos,
                                                             bool Servico, QWidget* parent)
    : plat::Form(parent), linha_(Linha), servico_(Servico) {
  setObjectName(Servico ? QStringLiteral("FrmServicoNaoCadastradoOrcOS") : QStringLiteral("FrmProdutoNaoCadastradoOrcOS"));
  setCaption(Servico ? QStringLiteral("Inserção de Serviço não Cadastrado") : QStringLiteral("Inserção de Produto não Cadastrado"));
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
  Edit_Descricao->setDataSource(Linha);
  Edit_Descricao->setDataField(QStringLiteral("DESCRICAO"));
  Edit_Descricao->setCharCase(plat::CharCase::Upper);
  QWidget* segundo = nullptr;
  if (Servico) {
    Lkp_Tipo = new plat::DBLookupCombo(Painel_Dados);
    Lkp_Tipo->setObjectName(QStringLiteral("Lkp_Tipo"));
    Lkp_Tipo->setToolTip(QStringLiteral("Escolha o Tipo"));
    Lkp_Tipo->setDataSource(Linha);
    Lkp_Tipo->setDataField(QStringLiteral("CDTIPO"));
    if (Tipos) Lkp_Tipo->setLookup(Tipos, QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"));
    Lkp_Tipo->installEventFilter(this);
    segundo = Lkp_Tipo;
  } else {
    Edit_NumOriginal = new plat::DBEdit(Painel_Dados);
    Edit_NumOriginal->setObjectName(QStringLiteral("Edit_NumOriginal"));
    Edit_NumOriginal->setDataSource(Linha);
    Edit_NumOriginal->setDataField(QStringLiteral("NUMORIGINAL"));
    Edit_NumOriginal->setCharCase(plat::CharCase::Upper);
    segundo = Edit_NumOriginal;
  }
  Edit_ValorUnitario = Caixa("Edit_ValorUnitario", Linha, "VALORUNITARIO", Painel_Dados);
  Edit_Quantidade = Caixa("Edit_Quantidade", Linha, "QUANTIDADE", Painel_Dados);
  Edit_ValorTotal = Caixa("Edit_ValorTotal", Linha, "VALORTOTAL", Painel_Dados);
  Edit_Desconto = Caixa("Edit_Desconto", Linha, "DESCONTO", Painel_Dados);
  Edit_ValorCDesc = Caixa("Edit_ValorCDesc", Linha, "VALORCDESC", Painel_Dados);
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
  setTabOrder(Edit_Descricao, segundo);
  setTabOrder(segundo, Edit_ValorUnitario);
  setTabOrder(Edit_ValorUnitario, Edit_Quantidade);
  setTabOrder(Edit_Quantidade, Edit_Desconto);
  setTabOrder(Edit_Desconto, bt_OK);
  connect(bt_OK, &QPushButton::clicked, this, &TFrmProdutoNaoCadastradoOrcOS::bt_OKClick);
  connect(bt_Sair, &QPushButton::clicked, this, &TFrmProdutoNaoCadastradoOrcOS::bt_SairClick);
  for (QWidget* w : {static_cast<QWidget*>(Edit_ValorUnitario), static_cast<QWidget*>(Edit_Quantidade),
                     static_cast<QWidget*>(Edit_Desconto)})
    w->installEventFilter(this);
  new plat::FocusHighlight(QColor(0xFF, 0xFF, 0xB0), this);
  if (FrmPrincipal)
    AplicaSkinOrcamentoOS(this, FrmPrincipal->DB_Norvane, [this] {
      PintaComCorDoTema({Painel_Dados}, QStringLiteral("ESCURO"));
    });
}

TFrmProdutoNaoCadastradoOrcOS::~TFrmProdutoNaoCadastradoOrcOS() {
  if (FrmOrcamentoChamador && !servico_) FrmOrcamentoChamador = nullptr;
  if (FrmOSChamador && servico_) FrmOSChamador = nullptr;
}

plat::ClientDataSet* TFrmProdutoNaoCadastradoOrcOS::Linha() const { return linha_ ? linha_->dataSet() : nullptr; }

void TFrmProdutoNaoCadastradoOrcOS::CalculaTotais(bool ParteInteira) {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  Decimal q = l->FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal();
  if (ParteInteira) q = q.rounded(0, plat::Rounding::Truncate);
  l->FieldByName(QStringLiteral("VALORTOTAL"))
      .SetAsDecimal((l->FieldByName(QStringLiteral("VALORUNITARIO")).AsDecimal() * q).rounded(2, plat::Rounding::HalfAwayFromZero));
  CalculaValorComDesconto();
}

void TFrmProdutoNaoCadastradoOrcOS::CalculaValorComDesconto() {
  plat::ClientDataSet* l = Linha();
  if (!l || !EstaEditando(*l)) return;
  l->FieldByName(QStringLiteral("VALORCDESC"))
      .SetAsDecimal(l->FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal() - l->FieldByName(QStringLiteral("DESCONTO")).AsDecimal());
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
  const TConferenciaLinhaAvulsa c = ConfereLinhaNaoCadastradaOrcOS(x, servico_);
  if (!c.Aviso.isEmpty()) {
    plat::ShowWarning(c.Aviso);
    QWidget* foco = c.Campo == QLatin1String("DESCRICAO") ? static_cast<QWidget*>(Edit_Descricao)
                    : c.Campo == QLatin1String("CDTIPO")  ? static_cast<QWidget*>(Lkp_Tipo)
                    : c.Campo == QLatin1String("VALORUNITARIO") ? static_cast<QWidget*>(Edit_ValorUnitario)
                    : c.Campo == QLatin1String("QUANTIDADE")    ? static_cast<QWidget*>(Edit_Quantidade)
                                                                : static_cast<QWidget*>(Edit_Desconto);
    if (foco && foco->isVisible()) foco->setFocus();
    return;
  }
  if (campo("DESCONTO").IsNull()) campo("DESCONTO").SetAsDecimal(Decimal());
  campo("VALORTOTAL").SetAsDecimal(x.VALORTOTAL);
  campo("VALORCDESC").SetAsDecimal(x.VALORCDESC);
  l->Post();
  LinhaNaoCadastradaOrcOSConfirmada = true;
  confirmado_ = true;
  close();
}

void TFrmProdutoNaoCadastradoOrcOS::bt_SairClick() { close(); }

void TFrmProdutoNaoCadastradoOrcOS::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (QApplication::focusWidget() == Edit_Descricao)
    close();
  else
    selectNext(QApplication::focusWidget(), false);
}

bool TFrmProdutoNaoCadastradoOrcOS::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusOut) {
    if (Objeto == Edit_Quantidade)
      CalculaTotais(false);
    else if (Objeto == Edit_ValorUnitario)
      CalculaTotais(true);
    else if (Objeto == Edit_Desconto)
      CalculaValorComDesconto();
  } else if (Evento->type() == QEvent::KeyPress && Lkp_Tipo && Objeto == Lkp_Tipo) {
    if (static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down && !Lkp_Tipo->view()->isVisible()) {
      Lkp_Tipo->showPopup();
      return true;
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmProdutoNaoCadastradoOrcOS::formClose(plat::CloseAction& Action) {
  IgnoraValidacaoItens = true;
  // Any close that did not confirm drops the new line: the quote keeps no empty line.
  plat::ClientDataSet* l = Linha();
  if (!confirmado_ && l && EstaEditando(*l)) l->Cancel();
  Action = plat::CloseAction::Free;
  IgnoraValidacaoItens = false;
}
