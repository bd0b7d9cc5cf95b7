/*
 * Edits one row of a client dataset owned by the caller. The three edits are bound to it through
 * one data source, so typing changes the row itself and the buttons only decide whether it is
 * posted or cancelled. The form keeps a reference, so the dataset must outlive it.
 */
#include "norvane/purchasing/UInsereProdutoGeraPedido.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"

TFrmInsereProdutoGeraPedido::TFrmInsereProdutoGeraPedido(plat::ClientDataSet& Lista, QWidget* parent)
    : plat::Form(parent), lista_(Lista) {
  setObjectName(QStringLiteral("FrmInsereProdutoGeraPedido"));
  setCaption(QStringLiteral("Inserção de Produto não Cadastrado"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* fonte = new plat::DataSource(&Lista, this);
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  Edit_Descricao = CampoTexto(this, campos, fonte, "Edit_Descricao", QStringLiteral("DESCRIÇÃO"), "DESCRICAO", 50);
  Edit_Quant = CampoTexto(this, campos, fonte, "Edit_Quant", QStringLiteral("QNT A PEDIR"), "QUANT", 12);
  Edit_NumOriginal = CampoTexto(this, campos, fonte, "Edit_NumOriginal", QStringLiteral("Nº ORIGINAL"), "NUMORIGINAL", 18);
  for (plat::DBEdit* e : {Edit_Descricao, Edit_NumOriginal}) e->setCharCase(plat::CharCase::Upper);
  raiz->addLayout(campos);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  Bt_OK = Botao(this, botoes, "Bt_OK", QStringLiteral("OK"));
  Bt_Sair = Botao(this, botoes, "Bt_Sair", QStringLiteral("Sair"));
  raiz->addLayout(botoes);
  connect(Bt_OK, &QPushButton::clicked, this, [this] { Bt_OKClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { Bt_SairClick(); });
  AplicaSkin(this);
}

void TFrmInsereProdutoGeraPedido::Bt_OKClick() {
  // Posts only when the dataset is being edited; otherwise OK just closes.
  if (EstaEditando(lista_)) lista_.Post();
  close();
}

void TFrmInsereProdutoGeraPedido::Bt_SairClick() {
  lista_.Cancel();
  close();
}

void TFrmInsereProdutoGeraPedido::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  // Without a focused widget there is no field to go back to, so Esc then cancels the row and
  // closes, as it does in the first field.
  if (focusWidget() == Edit_Descricao || !focusWidget())
    Bt_SairClick();
  else
    selectNext(nullptr, false);
}
