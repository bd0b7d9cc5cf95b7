/*
 * Shows a price dataset owned by the caller in a read-only grid and closes without returning a
 * value: the row left current in that dataset is the outcome. The constructor puts the dialog into
 * its form variable, and closing or destroying it empties that variable again. The dataset must
 * outlive the dialog.
 */
#include "norvane/customers_products/UEscolhePrecoProdutos.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

TFrmEscolhePrecoProdutos* FrmEscolhePrecoProdutos() {
  return Formulario<TFrmEscolhePrecoProdutos>(QStringLiteral("TFrmEscolhePrecoProdutos"));
}

TFrmEscolhePrecoProdutos::TFrmEscolhePrecoProdutos(plat::ClientDataSet& Precos, QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmEscolhePrecoProdutos"));
  setCaption(QStringLiteral("PREÇOS PRODUTOS"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(480, 300);
  DefineFormulario(QStringLiteral("TFrmEscolhePrecoProdutos"), this);
  fonte_ = new plat::DataSource(&Precos, this);
  // Together with the grid's missing edit triggers this keeps a key or click from putting the
  // caller's dataset into edit mode.
  fonte_->setAutoEdit(false);
  auto* raiz = new QVBoxLayout(this);
  GRID_COMPRA = new plat::DBGrid(this);
  GRID_COMPRA->setObjectName(QStringLiteral("GRID_COMPRA"));
  GRID_COMPRA->setDataSource(fonte_);
  GRID_COMPRA->setColumns({{QStringLiteral("DESCRICAOP"), 40, QStringLiteral("DESCRICÃO")},
                           {QStringLiteral("VALOR"), 12, QStringLiteral("PREÇO")}});
  GRID_COMPRA->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(GRID_COMPRA, 1);
  auto* botoes = new QHBoxLayout;
  Bt_cancelar = new QPushButton(QStringLiteral("&Sair"), this);
  botoes->addStretch(1);
  botoes->addWidget(Bt_cancelar);
  raiz->addLayout(botoes);
  connect(Bt_cancelar, &QPushButton::clicked, this, [this] { Bt_cancelarClick(); });
  connect(GRID_COMPRA, &plat::DataGrid::rowDoubleClicked, this, [this] { GRID_COMPRADblClick(); });
  AplicaSkin(this);
}

TFrmEscolhePrecoProdutos::~TFrmEscolhePrecoProdutos() {
  delete GRID_COMPRA;  // the grid and its source go before the picker's dataset they show
  delete fonte_;
  EsvaziaVariavelDoFormulario(this);
}

void TFrmEscolhePrecoProdutos::Bt_cancelarClick() { close(); }

void TFrmEscolhePrecoProdutos::GRID_COMPRADblClick() { close(); }

void TFrmEscolhePrecoProdutos::formKeyPress(plat::FormKey& Key) {
  // Enter counts only while the grid has the focus, so that on the button it stays the button's
  // own key.
  if (Key.isEscape() || (Key.isEnter() && GRID_COMPRA->hasFocus())) {
    Key.handled = true;
    close();
  }
}

void TFrmEscolhePrecoProdutos::formClose(plat::CloseAction& Action) {
  // Emptied here already and not left to the destructor, so that a lookup after the close does not
  // get a dialog about to be freed.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
