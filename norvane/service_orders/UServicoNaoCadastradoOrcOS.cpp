/*
 * Builds the quote's service dialog on top of the product dialog and drops the discount controls
 * when the service grid has six columns or fewer.
 */
#include "norvane/service_orders/UServicoNaoCadastradoOrcOS.h"

#include <QLabel>

#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/Panel.h"

TFrmServicoNaoCadastradoOrcOS::TFrmServicoNaoCadastradoOrcOS(plat::DataSource* Linha, plat::DataSource* Tipos,
                                                             int ColunasGrade, QWidget* parent)
    : TFrmProdutoNaoCadastradoOrcOS(Linha, Tipos, true, parent) {
  // With seven or more columns the controls and both heights stay as the base constructor left
  // them.
  if (ColunasGrade <= 6) {
    for (QWidget* w : {static_cast<QWidget*>(Lb_Desconto), static_cast<QWidget*>(Edit_Desconto),
                       static_cast<QWidget*>(Lb_ValorCDesc), static_cast<QWidget*>(Edit_ValorCDesc)})
      w->setVisible(false);
    Painel_Dados->setFixedHeight(175);
    setFixedHeight(267);
  }
}
