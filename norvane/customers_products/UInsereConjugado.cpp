/*
 * Edits the pair rows of the product register directly: the base form receives the register's
 * Tb_conjugado and this class works on it as Lista. Adding a pair changes just that list, while
 * removing one also calls the register's ApagaConjugado.
 */
#include "norvane/customers_products/UInsereConjugado.h"

#include <QLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmInsereConjugado);

// ProdutoEditado is dereferenced for the base class, so the product register must exist before
// this form is built.
TFrmInsereConjugado::TFrmInsereConjugado(TFrmCadProduto* ProdutoEditado, QWidget* parent)
    : TFrmSubRegistroProduto(ProdutoEditado->Tb_conjugado, QStringLiteral("Código Conjugado deste Produto"), parent),
      Produto(ProdutoEditado) {
  setObjectName(QStringLiteral("FrmInsereConjugado"));
  setCaption(QStringLiteral("Cadastro  de  Pares dos Produtos"));
  GRID->setToolTip(QStringLiteral("Pressione a Tecla Espaço Para Inserir Produto"));
  GRID->setColumns({{QStringLiteral("CDPRODUTOCONJUGADO"), 10, QStringLiteral("CD PRODUTO")},
                    {QStringLiteral("noriginal"), 18, QStringLiteral("Nº ORIGINAL")},
                    {QStringLiteral("descricao"), 40, QStringLiteral("DESCRIÇÃO")}});
  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setPanels({QStringLiteral("Teclas de Atalho"), QStringLiteral("<F4> Inserir"), QStringLiteral("<F6> Remover")});
  layout()->addWidget(StatusBar1);
}

// A row still being edited is posted before the new one is appended, and the new row exists before
// the picker opens.
void TFrmInsereConjugado::InsereConjugado() {
  if (EstaEditando(Lista)) Lista.Post();
  Lista.Append();
  const int escolhido = EscolheProdutoPeloSeletor();
  // The state is checked again after the picker, because the field can be set only while the row
  // is still in edit.
  if (escolhido != 0 && EstaEditando(Lista))
    Lista.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).SetAsInteger(escolhido);
}

void TFrmInsereConjugado::formKeyDown(plat::FormKey& Key) {
  // Combinations with Ctrl or Alt are left alone, so Alt+F4 is not taken for F4.
  if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  if (Key.key == Qt::Key_F4 || Key.key == Qt::Key_Space) {
    Key.handled = true;
    InsereConjugado();
  } else if (Key.key == Qt::Key_F6) {
    Key.handled = true;
    Bt_RemoverClick();
  } else if (Key.isEnter() && focusWidget() == GRID) {
    // Enter in the grid: the row is stored in the list and a new one begins.
    Key.handled = true;
    if (EstaEditando(Lista)) Lista.Post();
    Lista.Append();
  }
}

void TFrmInsereConjugado::Bt_RemoverClick() {
  if (Lista.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral(" Deseja Realmente Apagar este lançamento?") + QChar(13) +
                          QStringLiteral(" Esta Ação Apagara tambem o conjugado deste Produto!"),
                      plat::DialogKind::Warning))
    return;
  // Drops an unposted row. If it was the only one, the list is now empty and nothing is left to
  // delete.
  Lista.Cancel();
  if (Lista.IsEmpty()) return;
  const plat::Value par = Lista.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
  // The partner's code is read before Delete removes the row; a row without a partner has no
  // stored pair, so it just leaves the list.
  if (!par.isNull()) Produto->ApagaConjugado(int(par.asInt()));
  Lista.Delete();
}
