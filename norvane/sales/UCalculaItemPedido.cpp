#include "norvane/sales/UCalculaItemPedido.h"

#include "platform/data/ClientDataSet.h"

namespace {
plat::Decimal Valor(plat::ClientDataSet& ds, const char* campo) {
  return ds.FieldByName(QString::fromLatin1(campo)).AsDecimal();
}
}  // namespace

void CalculaItemPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido) {
  (void)Pedido;
  if (Itens.State() == plat::DataSetState::Browse) Itens.Edit();
  const plat::Decimal quantidade = Valor(Itens, "QUANTIDADE");
  const plat::Decimal total = (quantidade * Valor(Itens, "VALORUNITARIO")).rounded(2, plat::Rounding::HalfAwayFromZero);
  const plat::Decimal desconto = Valor(Itens, "DESCONTO");
  const plat::Decimal liquido = total - desconto;
  Itens.FieldByName(QStringLiteral("VALORTOTAL")).SetAsDecimal(total);
  Itens.FieldByName(QStringLiteral("VALORCDESC")).SetAsDecimal(liquido);
  if (quantidade.sign() > 0) {
    Itens.FieldByName(QStringLiteral("DESCONTOUNIT"))
        .SetAsDecimal(desconto.divide(quantidade, 2, plat::Rounding::HalfAwayFromZero));
    Itens.FieldByName(QStringLiteral("VALORUNITARIOCDESC"))
        .SetAsDecimal(liquido.divide(quantidade, 2, plat::Rounding::HalfAwayFromZero));
  }
}

plat::Decimal RateioDescontoGeralPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido) {
  const plat::Decimal desconto = Valor(Pedido, "DESCONTO");
  const plat::Decimal total = Valor(Pedido, "VALORTOTAL");
  if (desconto.sign() <= 0 || total.sign() <= 0) return plat::Decimal();
  return (Valor(Itens, "VALORCDESC") * desconto).divide(total, 8, plat::Rounding::HalfAwayFromZero);
}
