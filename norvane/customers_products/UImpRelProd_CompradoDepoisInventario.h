#pragma once
// The printout of the products bought since the last stock count: "RELATORIO DE PRODUTOS COMPRADOS
// APÓS INVENTÁRIO", "INVENTÁRIO INICIADO:" with the count's generation date and time, the option
// chosen, the columns Nº ORIGINAL, CÓDIGO, PRODUTO, QUANT ENTRADA, LOCAL, TIPO and the product count.
#include <QString>

#include "norvane/customers_products/U_RelMovimentoProduto.h"

class TFrmImpRelProd_CompradoDepoisInventario {
 public:
  static plat::LayoutDocument Monta(const QString& Empresa, const TUltimoInventario& Inventario, const QString& Opcao,
                                    const QString& Total, plat::ClientDataSet& Linhas);
};
