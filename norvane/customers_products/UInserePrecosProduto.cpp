/*
 * Sets up the sub-record dialog for the product's extra prices and adds one rule of its own:
 * PodeFechar counts the marked lines and refuses the close when there is more than one.
 */
#include "norvane/customers_products/UInserePrecosProduto.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmInserePrecosProduto);

TFrmInserePrecosProduto::TFrmInserePrecosProduto(TFrmCadProduto* Produto, QWidget* parent)
    : TFrmSubRegistroProduto(Produto->Tb_PrecoProduto, QStringLiteral("Cadastro de Preços Por Produto"), parent) {
  setObjectName(QStringLiteral("FrmInserePrecosProduto"));
  CampoDaLinha = QStringLiteral("DESCRICAOP");
  setCaption(QStringLiteral("Cadastro  de Preços Produtos"));
  plat::GridColumn nf{QStringLiteral("PRECON"), 8, QStringLiteral("PREÇO NF")};
  nf.checkBox = true;
  GRID->setColumns({{QStringLiteral("DESCRICAOP"), 40, QStringLiteral("DESCRIÇÃO")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("PREÇO")},
                    nf});
  DigitacaoNaGrade();
}

bool TFrmInserePrecosProduto::PodeFechar() {
  int marcadas = 0;
  // The count walks the whole list, so the position is kept and the controls are held still,
  // sparing the grid from following each row.
  const plat::ClientDataSet::Bookmark aqui = Lista.GetBookmark();
  Lista.DisableControls();
  for (Lista.First(); !Lista.Eof(); Lista.Next())
    if (Lista.FieldByName(QStringLiteral("PRECON")).AsString() == QLatin1String("S")) ++marcadas;
  Lista.GotoBookmark(aqui);
  Lista.EnableControls();
  // A product without a mark is accepted too: 0 or 1 marked lines pass, 2 already block the close.
  if (marcadas < 2) return true;
  plat::ShowInformation(QStringLiteral("Mais de Um Preço de \"NF\" esta sendo atribuido a esse produto!") + QChar(13) +
                        QStringLiteral("Apenas um Preço pode ser marcado como \"Preço NF\""));
  return false;
}
