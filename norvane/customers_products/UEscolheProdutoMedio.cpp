/*
 * Builds the stock-kind dialog in its constructor and turns a button press into LinhaEstoqueMedio,
 * a variable that lives outside the class. The two stock buttons write it and then close; the exit
 * button and Esc go through SairClick, which leaves it alone. The labels start blank and are
 * public, so whoever opens the dialog has to set their text before showing it. Closing empties the
 * form variable through formClose.
 */
#include "norvane/customers_products/UEscolheProdutoMedio.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmEscolheProdutoMedio);

TFrmEscolheProdutoMedio* FrmEscolheProdutoMedio() {
  return Formulario<TFrmEscolheProdutoMedio>(QStringLiteral("TFrmEscolheProdutoMedio"));
}

TFrmEscolheProdutoMedio::TFrmEscolheProdutoMedio(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmEscolheProdutoMedio"));
  setCaption(QStringLiteral("Estoque Médio do Produto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(460, 200);
  DefineFormulario(QStringLiteral("TFrmEscolheProdutoMedio"), this);
  auto* raiz = new QVBoxLayout(this);
  Panel_Descricao = new plat::Panel(this);
  auto* pd = new QVBoxLayout(Panel_Descricao);
  pd->addWidget(new QLabel(QStringLiteral("Descrição"), Panel_Descricao));
  Lb_Descricao = new QLabel(Panel_Descricao);
  Lb_Descricao->setObjectName(QStringLiteral("Lb_Descricao"));
  pd->addWidget(Lb_Descricao);
  raiz->addWidget(Panel_Descricao);
  auto* estoques = new QGridLayout;
  estoques->addWidget(new QLabel(QStringLiteral("Estoque Médio"), this), 0, 0);
  Lb_EstoqueMedio = new QLabel(this);
  Lb_EstoqueMedio->setObjectName(QStringLiteral("Lb_EstoqueMedio"));
  // A QLabel normally lets its parent's background show through; with the fill on, a palette
  // colour given to this label alone becomes visible.
  Lb_EstoqueMedio->setAutoFillBackground(true);
  estoques->addWidget(Lb_EstoqueMedio, 0, 1);
  estoques->addWidget(new QLabel(QStringLiteral("Estoque Utilizado no Momento:"), this), 1, 0);
  Lb_EstoqueUtilizado = new QLabel(this);
  Lb_EstoqueUtilizado->setObjectName(QStringLiteral("Lb_EstoqueUtilizado"));
  estoques->addWidget(Lb_EstoqueUtilizado, 1, 1);
  raiz->addLayout(estoques);
  auto* botoes = new QHBoxLayout;
  Bt_UtilizarMedio = new QPushButton(QStringLiteral("&Utilizar Estoque Médio"), this);
  Bt_UtilizarDisponivel = new QPushButton(QStringLiteral("&Utilizar Estoque Disponível"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_UtilizarMedio, Bt_UtilizarDisponivel, Bt_Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(Bt_UtilizarMedio, &QPushButton::clicked, this, [this] { UtilizarEstoqueMedioClick(); });
  connect(Bt_UtilizarDisponivel, &QPushButton::clicked, this, [this] { UtilizarEstoqueDisponivelClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { SairClick(); });
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
  PintaComCorDoTema({Panel_Descricao, Lb_EstoqueMedio}, QStringLiteral("MEDIO"));
}

// Covers a dialog that is destroyed without being closed, where formClose has not run to empty the
// form variable.
TFrmEscolheProdutoMedio::~TFrmEscolheProdutoMedio() { EsvaziaVariavelDoFormulario(this); }

// The choice is stored before close(), so it is already in place when a modal caller resumes.
void TFrmEscolheProdutoMedio::UtilizarEstoqueMedioClick() {
  LinhaEstoqueMedio = 1;
  close();
}

void TFrmEscolheProdutoMedio::UtilizarEstoqueDisponivelClick() {
  LinhaEstoqueMedio = 0;
  close();
}

void TFrmEscolheProdutoMedio::SairClick() { close(); }

// Keys other than Esc return with handled untouched and keep their usual effect.
void TFrmEscolheProdutoMedio::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  SairClick();
}

// The variable is emptied here, ahead of the destructor, so a lookup made between closing and
// destruction does not find a dialog on its way out.
void TFrmEscolheProdutoMedio::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
