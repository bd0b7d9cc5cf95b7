#pragma once
// The price tables outside their windows: the lists of the price maintenance and of the price
// list, the totals line, the markup percentage as typed and the sale price it gives.
#include <QString>
#include <optional>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
}

// The enabled products with the stock shown (ESTOQUE: ESTMEDIO when Agrupar, else
// ESTOQUEPREVISTO); SomenteComEstoque keeps those whose available stock is above 0.
QString SqlManutencaoTabelaPreco(bool Agrupar, bool SomenteComEstoque);
// The price list: enabled products with available stock, by original number.
QString SqlTabelaPreco();

// "  QNT = " n "                   TOTAL PREÇO CUSTO   R$ " sum "                          TOTAL PREÇO
// VENDA    R$ " sum, the sums of the listed unit prices formatted "##,#0.00".
QString TextoTotaisTabelaPreco(plat::ClientDataSet& Lista);

// The percentage as typed ("35", "12,5", "-10", "35%"); nullopt when it is not a number.
std::optional<plat::Decimal> LePorcentagemLucro(const QString& Texto);
// PRECOCUSTO × (1 + Porcentagem / 100), kept at the column's 8 decimals, rounded half away from zero.
plat::Decimal PrecoVendaComLucro(const plat::Decimal& Custo, const plat::Decimal& Porcentagem);
// Sets PRECOVENDA of every listed row from its PRECOCUSTO (cached; the caller stores them).
void AplicaPorcentagemLucro(plat::ClientDataSet& Lista, const plat::Decimal& Porcentagem);
