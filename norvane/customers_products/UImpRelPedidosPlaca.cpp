/*
 * Prepares the two-section printout of orders and service orders and passes it to the common
 * movement layout. The caller's settings arrive by value: title, section names, paper and columns
 * are overwritten in the copy, while the rest goes through as the caller set it.
 */
#include "norvane/customers_products/UImpRelPedidosPlaca.h"

plat::LayoutDocument TFrmImpRelPedidosPlaca::Monta(TImpressaoMovimento Dados, plat::ClientDataSet& Pedidos,
                                                   plat::ClientDataSet& Ordens) {
  Dados.Titulo = QStringLiteral("RELATÓRIO DE PEDIDOS E O.S POR PLACA");
  Dados.SecaoEntrada = QStringLiteral("PEDIDOS");
  Dados.SecaoSaida = QStringLiteral("ORDEM DE SERVIÇO");
  Dados.Carta = true;
  // Both sections read the same field names, so the service orders' dataset must also deliver its
  // number as NUMPEDIDO and its value as VALORCDESC. Only the number's heading differs.
  const auto colunas = [](const QString& numero) {
    return std::vector<TColunaMovimento>{{QStringLiteral("DATA"), 22, QStringLiteral("DATA")},
                                         {numero, 22, QStringLiteral("NUMPEDIDO"), true},
                                         {QStringLiteral("CLIENTE"), 62, QStringLiteral("CLIENTE")},
                                         {QStringLiteral("VALOR TOTAL"), 26, QStringLiteral("VALORCDESC"), true},
                                         {QStringLiteral("VENDEDOR"), 38, QStringLiteral("VENDEDOR")},
                                         {QStringLiteral("PLACA"), 20, QStringLiteral("PLACA")}};
  };
  Dados.ColunasEntrada = colunas(QStringLiteral("Nº PEDIDO"));
  Dados.ColunasSaida = colunas(QStringLiteral("N° O.S"));
  return MontaImpressaoMovimento(Dados, Pedidos, Ordens);
}
