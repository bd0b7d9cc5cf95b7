#include "norvane/sales/UCalculaItemPedido.h"

#include "norvane/core/U_Principal.h"
#include "norvane/sales/UCalculoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"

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
  TCabecalhoPedido cabecalho;
  cabecalho.VALORTOTAL = Valor(Pedido, "VALORTOTAL");
  cabecalho.DESCONTO = Valor(Pedido, "DESCONTO");
  cabecalho.VALORTOTALPRODSEMPMIN = Valor(Pedido, "VALORTOTALPRODSEMPMIN");
  if (cabecalho.DESCONTO.sign() <= 0) return plat::Decimal();  // no general discount, nothing to share
  TConfigPrecoPedido config;
  if (FrmPrincipal && FrmPrincipal->Tb_Configuracao.Active())
    if (const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QStringLiteral("DESC_GERAL_PED_TODOS_ITENS")))
      config.DESC_GERAL_PED_TODOS_ITENS = f->AsString();
  TProdutoPreco produto;
  if (plat::Connection* c = Itens.GetConnection()) {
    const auto r = c->queryOne("SELECT PRECOMINIMO, PRECOMINIMOHBL FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
                               {{"PCDPRODUTO", Itens.FieldByName(QStringLiteral("CDPRODUTO")).AsValue()}});
    if (r) {
      produto.PRECOMINIMO = (*r)[0].asDecimal();
      produto.PRECOMINIMOHBL = (*r)[1].asString();
    }
  }
  return RateioDescontoGeral(cabecalho, Valor(Itens, "VALORCDESC"), PrecoMinimoAtivo(produto), config);
}
