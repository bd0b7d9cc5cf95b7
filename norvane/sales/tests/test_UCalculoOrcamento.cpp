// The pricing of a quote over plain records: the line check, both calculation versions, the totals,
// the general discount's limits, the payment-terms rule and the conversion's line decisions.
#include <gtest/gtest.h>

#include <QStringList>

#include "norvane/sales/UCalculoOrcamento.h"

using plat::Decimal;

namespace {

// Amounts are written as text and parsed, so a value such as 0.50 doesn't pass through a binary
// double before the exact comparisons below.
Decimal D(const char* t) { return Decimal::fromString(t); }

// VALORCDESC stays unset here, which is the mark of a line not computed yet. A test that wants a
// line already computed must set it after this call. DESCONTOUNIT starts at zero even when a
// discount is given.
TLinhaPedido Linha(const char* Preco, const char* Quantidade, const char* Desconto = "0") {
  TLinhaPedido l;
  l.CDPRODUTO = 1;
  l.DESCRICAO = QStringLiteral("PARAFUSO");
  l.VALORUNITARIO = D(Preco);
  l.QUANTIDADE = D(Quantidade);
  l.DESCONTO = D(Desconto);
  l.DESCONTOUNIT = Decimal();
  return l;
}

// The two percentage limits and the 0.50 allowance matter to the general discount; the line tests
// mainly need the version and the client permission.
TConfigPrecoPedido Versao(const char* v) {
  TConfigPrecoPedido c;
  c.VERSAO_CALCULA_PRODUTO = QString::fromLatin1(v);
  c.PERMITE_DESCONTO_CLIENTE_CAD = QStringLiteral("S");
  c.LIMITE_PORCENT_DESC_CLI_CAD = D("10");
  c.LIMITE_PORCENT_DESC_CLI_NAO = D("5");
  c.VALOR_ACERTINHO_MENOS = D("0.50");
  return c;
}

// The class counts only with all four fields filled: a current client, the "S" switch, a class
// code and its rate.
TClienteDesconto ClienteComClasse(const char* Taxa) {
  TClienteDesconto c;
  c.ClienteAtual = 3;
  c.DESCONTOHBL = QStringLiteral("S");
  c.CDDESCONTO = 1;
  c.TXDESCONTO = D(Taxa);
  return c;
}

// The price refusal depends on whether the product is registered. A registered one at price 0
// marks the line invalid and warns, while a typed one is merely not valid, with no notice and no
// mark.
TEST(UCalculoOrcamentoLinha, ValidaItemCasos) {
  const struct {
    const char *preco, *quantidade, *desconto;
    bool cadastrado, valido, invalida;
    const char* aviso;
  } casos[] = {
      {"10", "2", "0", true, true, false, ""},
      {"10", "2", "-1", true, false, false, "O desconto não pode ser menor que zero!"},
      {"0", "2", "0", true, false, true, "O preço do produto não pode ser menor ou igual a zero!"},
      {"0", "2", "0", false, false, false, ""},  // a typed line still without a total: silent
      {"10", "0", "0", true, false, false, "A quantidade não pode ser menor ou igual a zero!"},
  };
  for (const auto& c : casos) {
    // Line and state are rebuilt for each case because the check writes to both: it may restore
    // the quantity and raise LinhaInvalida.
    TLinhaPedido l = Linha(c.preco, c.quantidade, c.desconto);
    TEstadoCalculoLinha e;
    // A previous quantity of 4 differs from the 2 and 0 used in the table, so finding 4 afterwards
    // can only mean it was restored.
    e.QuantidadeAnterior = D("4");
    const TValidacaoItemOrcamento v = ValidaItemOrcamento(l, c.cadastrado, true, e);
    EXPECT_EQ(v.Valido, c.valido) << c.preco << " " << c.quantidade;
    EXPECT_EQ(e.LinhaInvalida, c.invalida) << c.preco;
    EXPECT_EQ(v.Resultado.Aviso, QString::fromUtf8(c.aviso));
    // A refused quantity of 0 is not left in the line; the previous quantity comes back.
    if (QString::fromLatin1(c.quantidade) == QLatin1String("0")) EXPECT_EQ(*l.QUANTIDADE, D("4"));
  }
  // Messages off: the same refusal without a word.
  TLinhaPedido l = Linha("10", "2", "-1");
  TEstadoCalculoLinha e;
  EXPECT_TRUE(ValidaItemOrcamento(l, true, false, e).Resultado.Aviso.isEmpty());
}

// The line has no earlier net value, so the class rate supplies the discount: 10 % of 2 x 100 is
// 20, or 10 a unit, which leaves 180 for the line and 90 a unit.
TEST(UCalculoOrcamentoLinha, Versao2ComClasseDoCliente) {
  TLinhaPedido l = Linha("100", "2");
  TProdutoPreco p;
  p.DESCONTOCLIENTEHBL = QStringLiteral("S");
  TEstadoCalculoLinha e;
  const auto r = CalculaItemOrcamento(l, true, p, ClienteComClasse("10"), QStringLiteral("VV"), Versao("2"), e);
  EXPECT_TRUE(r.Aviso.isEmpty());
  EXPECT_EQ(*l.DESCONTO, D("20"));
  EXPECT_EQ(*l.DESCONTOUNIT, D("10"));
  EXPECT_EQ(*l.VALORCDESC, D("180"));
  EXPECT_EQ(l.VALORUNITARIOCDESC, D("90"));
  EXPECT_FALSE(r.CarimbaHistorico);  // a quote moves no stock
}

// With a floor of 95 a price of 100 has room for a discount of 5. The typed 20 would give 80, so a
// normal user gets the discount cleared, while a master keeps it and the line is marked as
// accepted.
TEST(UCalculoOrcamentoLinha, Versao2AbaixoDoPisoPorUsuarioEMaster) {
  TProdutoPreco p;
  p.PRECOMINIMO = D("95");
  p.PRECOMINIMOHBL = QStringLiteral("S");
  // A discount typed on an unchanged line that brings the price below the floor.
  auto calcula = [&](bool master, TLinhaPedido& l) {
    // Each call gets a fresh state whose product and quantity match the line. Together with a
    // VALORCDESC already set this makes the line unchanged, so the typed discount is judged
    // instead of being replaced by the class rate. The product is captured by reference, so a
    // later change of its floor reaches the next call.
    TEstadoCalculoLinha e;
    e.Master = master;
    e.ProdutoAnterior = 1;
    e.QuantidadeAnterior = D("1");
    return CalculaItemOrcamento(l, true, p, TClienteDesconto(), QStringLiteral("VV"), Versao("2"), e);
  };
  TLinhaPedido l = Linha("100", "1", "20");
  l.VALORCDESC = D("80");
  auto r = calcula(false, l);
  EXPECT_EQ(r.Aviso, QStringLiteral("Desconto acima do permitido!"));
  EXPECT_EQ(*l.DESCONTO, Decimal());
  EXPECT_EQ(r.Foco, TColunaFoco::DescontoUnitario);
  TLinhaPedido m = Linha("100", "1", "20");
  m.VALORCDESC = D("80");
  r = calcula(true, m);
  EXPECT_TRUE(r.Aviso.isEmpty());
  EXPECT_EQ(*m.DESCONTO, D("20"));
  EXPECT_EQ(m.ACEITODESCONTOMAIOR, QStringLiteral("S"));
  // A decided line stays as it is for another user.
  m.DESCONTO = D("30");
  // The mark left by the master's call is what protects the line: 30 would give 70, below 95, yet
  // the normal user's calculation doesn't reset it.
  r = calcula(false, m);
  EXPECT_EQ(*m.DESCONTO, D("30"));
  // A price already at the floor takes no discount.
  p.PRECOMINIMO = D("100");
  // Floor and price are both 100 now, so even a discount of 1 is refused, and with a different
  // notice from the one for an excessive discount.
  TLinhaPedido n = Linha("100", "1", "1");
  n.VALORCDESC = D("99");
  r = calcula(false, n);
  EXPECT_EQ(r.Aviso, QStringLiteral("Este produto não aceita desconto!"));
}

// Version 1 handles a breach differently from version 2: it cuts the discount to what the floor
// allows instead of clearing it. From 60 with a floor of 50, a discount of 30 becomes 10.
TEST(UCalculoOrcamentoLinha, Versao1MinimoEProdutoSemMinimo) {
  TEstadoCalculoLinha e;
  e.ProdutoAnterior = 1;
  e.QuantidadeAnterior = D("1");
  // Without the minimum-price switch every discount goes.
  TLinhaPedido l = Linha("60", "1", "5");
  auto r = CalculaItemOrcamento(l, true, TProdutoPreco(), TClienteDesconto(), QStringLiteral("VV"), Versao("1"), e);
  EXPECT_EQ(r.Aviso, QStringLiteral("Este produto não aceita desconto!"));
  EXPECT_EQ(*l.DESCONTO, Decimal());
  EXPECT_EQ(*l.VALORCDESC, D("60"));
  // Minimum 50, price 60, discount 30: held at the minimum.
  TProdutoPreco p;
  p.PRECOMINIMO = D("50");
  p.PRECOMINIMOHBL = QStringLiteral("S");
  TLinhaPedido m = Linha("60", "1", "30");
  m.VALORCDESC = D("30");
  r = CalculaItemOrcamento(m, true, p, TClienteDesconto(), QStringLiteral("VV"), Versao("1"), e);
  EXPECT_EQ(r.Aviso, QStringLiteral("Preço de venda do produto [PARAFUSO] abaixo do preço mínimo!"));
  EXPECT_EQ(*m.VALORCDESC, D("50"));
  EXPECT_EQ(*m.DESCONTO, D("10"));
  // A typed line without a price is not computed and not refused; a registered one is refused.
  TLinhaPedido t = Linha("0", "1");
  // The second argument tells a typed line (false) from a registered one (true). The same line and
  // state go through both calls, so LinhaInvalida must be checked between them.
  r = CalculaItemOrcamento(t, false, TProdutoPreco(), TClienteDesconto(), QStringLiteral("VV"), Versao("1"), e);
  EXPECT_TRUE(r.Aviso.isEmpty());
  EXPECT_FALSE(e.LinhaInvalida);
  r = CalculaItemOrcamento(t, true, TProdutoPreco(), TClienteDesconto(), QStringLiteral("VV"), Versao("1"), e);
  EXPECT_EQ(r.Aviso, QStringLiteral("O preço do produto não pode ser menor ou igual a zero!"));
  EXPECT_TRUE(e.LinhaInvalida);
}

TEST(UCalculoOrcamentoLinha, QuantidadeAlteradaVoltaATaxaDaClasseERecalculoNaoAvisa) {
  TProdutoPreco p;
  p.DESCONTOCLIENTEHBL = QStringLiteral("S");
  // Version 1 refuses discounts without an active floor, so its pass switches one on. The product
  // outlives the pass, so version 2 sees it too, but a floor of 1 is far below the net unit price
  // of 90.
  for (const char* versao : {"1", "2"}) {
    if (QString::fromLatin1(versao) == QLatin1String("1")) {
      p.PRECOMINIMOHBL = QStringLiteral("S");
      p.PRECOMINIMO = D("1");
    }
    TEstadoCalculoLinha e;
    e.ProdutoAnterior = 1;
    e.QuantidadeAnterior = D("1");
    TLinhaPedido l = Linha("100", "2", "3");  // quantity changed from 1 to 2: the class rate again
    // The net value 200 - 3 marks the line as computed, which leaves the changed quantity as the
    // reason to drop the typed 3 for 10 % of 200.
    l.VALORCDESC = D("197");
    CalculaItemOrcamento(l, true, p, ClienteComClasse("10"), QStringLiteral("VV"), Versao(versao), e);
    EXPECT_EQ(*l.DESCONTO, D("20")) << versao;
    // Unchanged: the typed discount stays.
    e.QuantidadeAnterior = D("2");
    // The earlier call left VALORCDESC filled and the previous quantity now matches, so 7 counts
    // as the user's own discount and the class rate of 20 doesn't return.
    l.DESCONTO = D("7");
    CalculaItemOrcamento(l, true, p, ClienteComClasse("10"), QStringLiteral("VV"), Versao(versao), e);
    EXPECT_EQ(*l.DESCONTO, D("7")) << versao;
  }
  // All lines at once: no warning, the refused discount still goes to 0.
  TProdutoPreco semMinimo;
  TEstadoCalculoLinha e;
  e.RecalculoCompleto = true;
  e.ProdutoAnterior = 1;
  e.QuantidadeAnterior = D("1");
  TLinhaPedido l = Linha("10", "1", "2");
  l.VALORCDESC = D("8");
  const auto r = CalculaItemOrcamento(l, true, semMinimo, TClienteDesconto(), QStringLiteral("VV"), Versao("1"), e);
  EXPECT_TRUE(r.Aviso.isEmpty());
  EXPECT_EQ(*l.DESCONTO, Decimal());
}

// VALORTOTAL is already net of the line discounts, and the general discount comes off after it.
TEST(UCalculoOrcamentoTotais, SomasETirarEPorLinha) {
  TLinhaPedido a = Linha("10", "2");
  a.VALORTOTAL = D("20");
  a.VALORCDESC = D("18");
  TLinhaPedido b = Linha("5", "1");
  b.VALORTOTAL = D("5");
  b.VALORCDESC = D("5");
  // Gross 20 + 5 = 25 and net 18 + 5 = 23, so the lines give 2. The general discount of 3 leaves
  // 20 and brings the total discount to 5.
  TTotaisOrcamento t = TotaisDoOrcamento({a, b}, D("3"));
  EXPECT_EQ(t.VALORTOTAL, D("23"));
  EXPECT_EQ(t.VALORTOTALPRODUTOS, D("25"));
  EXPECT_EQ(t.DESCONTOPRODUTOS, D("2"));
  EXPECT_EQ(t.VALORCDESC, D("20"));
  EXPECT_EQ(t.DescontoTotal, D("5"));
  // Taking a line out subtracts its net value: 23 - 18 = 5, and 5 - 3 = 2 after the general
  // discount. Putting the same line back is the exact inverse, so its values must not change
  // between the two calls unless the totals should.
  TiraLinhaDosTotais(t, a);
  EXPECT_EQ(t.VALORTOTAL, D("5"));
  EXPECT_EQ(t.VALORCDESC, D("2"));
  PoeLinhaNosTotais(t, a);
  EXPECT_EQ(t.VALORTOTAL, D("23"));
}

TEST(UCalculoOrcamentoDescontoGeral, LimitesEPercentual) {
  const TConfigPrecoPedido c = Versao("1");
  EXPECT_EQ(LimiteDescontoGeralOrcamento(ClienteComClasse("10"), c), D("10"));
  EXPECT_EQ(LimiteDescontoGeralOrcamento(TClienteDesconto(), c), D("5"));
  // Lines with an active minimum price take no part (a typed line does).
  const std::vector<TItemDescontoGeral> itens{{D("100"), Decimal()}, {D("50"), D("40")}, {D("20"), Decimal()}};
  // The line of 50 has a minimum of 40 and drops out, so the base is 100 + 20 = 120 and 5 % of it
  // is 6.
  EXPECT_EQ(DescontoPorPercentual(itens, D("5")), D("6"));
  EXPECT_EQ(SomaItensSemPrecoMinimo(itens), D("120"));
  EXPECT_EQ(DescontoPorPercentual({}, D("5")), Decimal());

  TTotaisOrcamento t;
  t.VALORTOTAL = D("170");
  t.VALORTOTALPRODUTOS = D("170");
  TContextoDescontoOrcamento ctx;
  ctx.Itens = itens;
  // The grant lifts the percentage limit but not the rule that a discount must stay below the
  // order total of 170.
  const struct {
    const char* desconto;
    bool liberado;
    bool recusado;
    const char* aviso;
  } casos[] = {
      {"6.50", false, false, ""},  // 5 % of 120 plus the rounding allowance
      {"6.51", false, true, "Desconto acima do permitido!"},
      {"50", true, false, ""},     // the supervisor's grant
      {"170", true, true, "O valor do desconto não pode ser maior ou igual ao valor total!"},
  };
  for (const auto& k : casos) {
    // The call writes the discount and the net value into the totals, so each case works on its
    // own copy.
    TTotaisOrcamento x = t;
    ctx.LiberadoSuperSenha = k.liberado;
    const auto v = SaiDescontoGeralOrcamento(x, D(k.desconto), ctx, c);
    EXPECT_EQ(v.Recusado, k.recusado) << k.desconto;
    EXPECT_EQ(v.Aviso, QString::fromUtf8(k.aviso)) << k.desconto;
    // A refused discount goes to 0, not down to the limit, and the net value returns to the full
    // total.
    EXPECT_EQ(x.DESCONTO, k.recusado ? Decimal() : D(k.desconto));
    EXPECT_EQ(x.VALORCDESC, x.VALORTOTAL - x.DESCONTO);
  }
  // The percentage: 101 refused even with the grant, 100 accepted with it.
  ctx.LiberadoSuperSenha = true;
  TTotaisOrcamento x = t;
  auto s = SaiPercentualOrcamento(x, D("101"), D("0"), ctx, c);
  EXPECT_TRUE(s.Recusado);
  EXPECT_TRUE(s.MostraZero);
  EXPECT_EQ(x.DESCONTO, Decimal());
  s = SaiPercentualOrcamento(x, D("100"), D("0"), ctx, c);
  EXPECT_FALSE(s.Recusado);
  // 100 % covers only the 120 without a minimum price, which is still below the total of 170. That
  // is why a quote can accept it.
  EXPECT_EQ(x.DESCONTO, D("120"));
  ctx.LiberadoSuperSenha = false;
  s = SaiPercentualOrcamento(x, D("6"), D("0"), ctx, c);
  EXPECT_EQ(s.Aviso, QStringLiteral("Desconto acima do permitido!"));
  s = SaiPercentualOrcamento(x, D("5"), D("0"), ctx, c);
  EXPECT_EQ(x.DESCONTO, D("6"));
  // Going from 5 to 0 counts as a change, so the discount of 6 from the previous call is cleared.
  s = SaiPercentualOrcamento(x, D("0"), D("5"), ctx, c);
  EXPECT_TRUE(s.MostraZero);
  EXPECT_EQ(x.DESCONTO, Decimal());
}

// The whole text decides, not its first letter: D and X each have their own rule, but DX falls to
// Livre, as does an empty text.
TEST(UCalculoOrcamentoPrazo, RegraPorLetrasDaForma) {
  EXPECT_EQ(RegraPrazoDoTipo(QStringLiteral("D")), TRegraPrazo::SemPrazo);
  EXPECT_EQ(RegraPrazoDoTipo(QStringLiteral("C")), TRegraPrazo::SemPrazo);
  EXPECT_EQ(RegraPrazoDoTipo(QStringLiteral("N")), TRegraPrazo::AFaturar);
  EXPECT_EQ(RegraPrazoDoTipo(QStringLiteral("X")), TRegraPrazo::PorValor);
  EXPECT_EQ(RegraPrazoDoTipo(QStringLiteral("DX")), TRegraPrazo::Livre);
  EXPECT_EQ(RegraPrazoDoTipo(QString()), TRegraPrazo::Livre);
}

TEST(UCalculoOrcamentoConversao, ItemTransferivelRotulos) {
  const QString num = QStringLiteral("A1"), desc = QStringLiteral("PORCA");
  // An unregistered product is rejected before quantities matter: 9 available would cover the 1
  // asked for.
  auto d = ItemTransferivel(false, false, D("1"), D("9"), num, desc);
  EXPECT_EQ(d.Decisao, TTransferencia::NaoTransfere);
  EXPECT_EQ(d.Linha, QStringLiteral("» Não Cadastrado  A1   PORCA\r"));
  // Only 3 of the 5 asked for are available, so the item still goes, with the quantity lowered and
  // a line for the report.
  d = ItemTransferivel(true, false, D("5"), D("3"), num, desc);
  EXPECT_EQ(d.Decisao, TTransferencia::Reduzida);
  EXPECT_EQ(d.Quantidade, D("3"));
  EXPECT_EQ(d.Linha, QStringLiteral("» Insuficiente    A1   PORCA\r"));
  d = ItemTransferivel(true, false, D("5"), D("0"), num, desc);
  EXPECT_EQ(d.Linha, QStringLiteral("» Acabado         A1   PORCA\r"));
  EXPECT_EQ(d.Decisao, TTransferencia::NaoTransfere);
  // With the second flag set the available quantity doesn't hold the item back, even at -2, and
  // nothing is reported.
  d = ItemTransferivel(true, true, D("5"), D("-2"), num, desc);
  EXPECT_EQ(d.Decisao, TTransferencia::Transfere);
  EXPECT_TRUE(d.Linha.isEmpty());
  // Labels are padded to 18 characters so the product numbers line up: the 9 of "» Acabado" gain 9
  // spaces, the 16 of "» Não Cadastrado" gain 2.
  EXPECT_EQ(RotuloTransferencia("» Acabado").size(), 18);
  EXPECT_TRUE(MensagemItensNaoTransferidos(QStringList{QStringLiteral("x\r")})
                  .startsWith(QStringLiteral("O seguinte produto não pode ser transferido corretamente:\r\r")));
  EXPECT_TRUE(MensagemItensNaoTransferidos(QStringList{QStringLiteral("x\r"), QStringLiteral("y\r")})
                  .startsWith(QStringLiteral("Os seguintes produtos não puderam ser transferidos corretamente:\r\r")));
  EXPECT_EQ(PercentualDescontoDoPedido(D("10"), D("200")), D("5"));
  // A zero total gives 0 % instead of a division by zero.
  EXPECT_EQ(PercentualDescontoDoPedido(D("10"), Decimal()), Decimal());
  // The line's share follows its part of the total: 10 x 50 / 200 = 2.5.
  EXPECT_EQ(RateioDescontoOrcamento(D("50"), D("10"), D("200")), D("2.5"));
  EXPECT_EQ(RateioDescontoOrcamento(D("50"), Decimal(), D("200")), Decimal());
}

}  // namespace
