#include "norvane/customers_products/UInsereConjugado.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadProduto.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmInsereConjugado);

TFrmInsereConjugado::TFrmInsereConjugado(TFrmCadProduto* ProdutoEditado, QWidget* parent)
    : TFrmSubRegistroProduto(ProdutoEditado->Tb_conjugado, QStringLiteral("Código Conjugado deste Produto"), parent),
      Produto(ProdutoEditado) {
  setObjectName(QStringLiteral("FrmInsereConjugado"));
  setCaption(QStringLiteral("Cadastro  de  Pares dos Produtos"));
  GRID->setToolTip(QStringLiteral("Pressione a Tecla Espaço Para Inserir Produto"));
  GRID->setColumns({{QStringLiteral("CDPRODUTOCONJUGADO"), 10, QStringLiteral("CD PRODUTO")}});
}

void TFrmInsereConjugado::Bt_RemoverClick() {
  if (Lista.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral(" Deseja Realmente Apagar este lançamento?") + QChar(13) +
                          QStringLiteral(" Esta Ação Apagara tambem o conjugado deste Produto!"),
                      plat::DialogKind::Warning))
    return;
  Lista.Cancel();
  if (Lista.IsEmpty()) return;
  const plat::Value par = Lista.FieldByName(QStringLiteral("CDPRODUTOCONJUGADO")).AsValue();
  if (!par.isNull()) Produto->ApagaConjugado(int(par.asInt()));
  Lista.Delete();
}
