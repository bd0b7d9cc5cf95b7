/*
 * Sets up the sub-record dialog with a single typed column over Tb_Similaridade. Produto must not
 * be null, as its dataset is taken in the initialiser, before the body runs.
 */
#include "norvane/customers_products/UInsereSimilaridade.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadProduto.h"
#include "platform/ui/DataGrid.h"

REGISTRA_FORMULARIO(TFrmInsereSimilaridade);

TFrmInsereSimilaridade::TFrmInsereSimilaridade(TFrmCadProduto* Produto, QWidget* parent)
    : TFrmSubRegistroProduto(Produto->Tb_Similaridade, QStringLiteral("Número Original deste Produto"), parent) {
  setObjectName(QStringLiteral("FrmInsereSimilaridade"));
  CampoDaLinha = QStringLiteral("NUMORIGINAL");
  setCaption(QStringLiteral("Cadastro  de  Números Originais"));
  GRID->setColumns({{QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("Nº ORIGINAL")}});
  DigitacaoNaGrade();
}
