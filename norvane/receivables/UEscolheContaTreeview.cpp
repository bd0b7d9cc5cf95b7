/*
 * Shows the chart of accounts as a tree and reports which node was picked through shared variables
 * rather than a return value. The constructor fills the tree from contas_, and a double click or
 * Enter looks the node up in the same object. Only a successful lookup sets ContaArvoreEscolhida
 * and closes the window.
 */
#include "norvane/receivables/UEscolheContaTreeview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "norvane/core/UPlanoContas.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/Modal.h"

bool ContaArvoreEscolhida = false;

namespace {
REGISTRA_FORMULARIO(TFrmEscolheContaTreeview);
}

TFrmEscolheContaTreeview::TFrmEscolheContaTreeview(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      contas_(std::make_unique<TContasBusca>(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr))) {
  setObjectName(QStringLiteral("FrmEscolheContaTreeview"));
  setCaption(QStringLiteral("Escolha a Conta"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  TreeView2 = new QTreeWidget(this);
  TreeView2->setObjectName(QStringLiteral("TreeView2"));
  TreeView2->setHeaderHidden(true);
  raiz->addWidget(TreeView2, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  Abandonar = new QPushButton(QStringLiteral("&Sair"), this);
  botoes->addWidget(Abandonar);
  raiz->addLayout(botoes);
  connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView2DblClick(); });
  connect(Abandonar, &QPushButton::clicked, this, [this] { AbandonarClick(); });
  // The whole chart, all three levels.
  IncluindoConta = false;
  PreencheArvoreContas(*contas_, TreeView2);
  AplicaSkin(this);
  resize(420, 520);
}

// Defined here because unique_ptr needs the complete TContasBusca to delete it, and the header
// only declares that type.
TFrmEscolheContaTreeview::~TFrmEscolheContaTreeview() = default;

void TFrmEscolheContaTreeview::TreeView2DblClick() {
  QTreeWidgetItem* no = TreeView2->currentItem();
  if (!no) return;
  // A node whose account is not found leaves the window open and the flag false.
  if (!LocalizaContaDoNo(*contas_, IndiceDoNo(no), false)) return;
  ContaArvoreEscolhida = true;
  close();
}

void TFrmEscolheContaTreeview::AbandonarClick() { close(); }

void TFrmEscolheContaTreeview::formKeyDown(plat::FormKey& Key) {
  // With the focus on the button, Enter is not taken as a choice.
  if (Key.isEnter() && TreeView2->hasFocus()) {
    Key.handled = true;
    TreeView2DblClick();
  } else if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

bool EscolheContaNaArvore(plat::Connection& Conexao) {
  // Cleared first, or a choice from an earlier call would be reported again.
  ContaArvoreEscolhida = false;
  auto* f = new TFrmEscolheContaTreeview(&Conexao);
  plat::ShowModal(f);
  // The form frees itself on closing, so the answer comes from the global and not from f.
  return ContaArvoreEscolhida;
}
