// The cost and price rules of a purchase invoice as tables of figures: the real cost with its
// shares of expenses, ST and IPI, the three price methods and their margins, the averages with the
// stock on hand, the settled divisions by zero, the line update and the full recalculation, the
// warnings shown once per run, and the fiscal cost.
#include <gtest/gtest.h>

#include "norvane/purchasing/UCustoNotaCompra.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::Decimal;

Decimal D(const char* t) { return Decimal::fromString(t); }

TConfigCustoEntrada Config(const char* metodo, const char* ml, const char* mn, const char* mi = "0", const char* md = "0") {
  TConfigCustoEntrada c;
  c.MontanteOuPCusto = QString::fromLatin1(metodo);
  c.MargemLucro = D(ml);
  c.MargemLucroPMin = D(mn);
  c.MargemImposto = D(mi);
  c.MargemDespOperac = D(md);
  c.ChavePrecoCusto = QStringLiteral("ABCDEFGHIJ");
  return c;
}

TLinhaNotaCompra Linha(const char* quant, const char* unitario, const char* icms = "0", const char* ipi = "0",
                       const char* sit = "000") {
  TLinhaNotaCompra l;
  l.CdProduto = 1;
  l.Quant = D(quant);
  l.ValorUnitario = D(unitario);
  l.ValorTotal = (D(quant) * D(unitario)).rounded(2, plat::Rounding::HalfAwayFromZero);
  l.Icms = D(icms);
  l.Ipi = D(ipi);
  l.CdSitTributaria = 1;
  l.STributaria = QString::fromLatin1(sit);
  return l;
}

// An invoice of one line whose products total is that line's.
TNotaCompraCusto NotaDe(std::vector<TLinhaNotaCompra> linhas) {
  TNotaCompraCusto n;
  for (const auto& l : linhas) {
    n.ValorTotalProdutos += *l.ValorTotal;
    if (ItemComSubstituicao(l)) n.ValorTotalProdutosSubst += *l.ValorTotal;
  }
  n.Linhas = std::move(linhas);
  return n;
}

struct Avisos {
  QStringList textos;
  TExecucaoCusto Execucao() {
    TExecucaoCusto e;
    e.Aviso = [this](const QString& t) { textos << t; };
    return e;
  }
};

TEST(CustoNotaCompra, SubstituicaoEBaseDoIcms) {
  for (const char* st : {"010", "060", "070", "110", "260"}) EXPECT_TRUE(ItemComSubstituicao(QString::fromLatin1(st))) << st;
  for (const char* st : {"000", "020", "10", "", "0600"}) EXPECT_FALSE(ItemComSubstituicao(QString::fromLatin1(st))) << st;

  TLinhaNotaCompra l = Linha("3", "10", "12", "5");
  l.ReducaoBIcms = D("10");
  EXPECT_EQ(ReducaoBaseICMS(l), D("3.00"));
  EXPECT_EQ(BaseIcmsLinha(l), D("27.00"));
  EXPECT_EQ(ValorIcmsLinha(l), D("3.24"));
  EXPECT_EQ(ValorIpiLinha(l), D("1.50"));
  l.Icms = D("0");  // no ICMS: no base
  EXPECT_EQ(BaseIcmsLinha(l), D("0"));
  EXPECT_EQ(ValorIcmsLinha(l), D("0"));
}

// The real cost and the prices of the three methods, each on one line of its own invoice.
TEST(CustoNotaCompra, CustoRealEPrecosPorMetodo) {
  const struct {
    const char* caso;
    TConfigCustoEntrada config;
    const char *quant, *unitario, *icms, *ipi, *sit;
    const char *frete, *debito, *mva;
    const char *custo, *venda, *minimo;
  } casos[] = {
      // M: 10 + 10 + 30 on a cost of 50 is 100.
      {"montante", Config("M", "30", "20", "10", "10"), "1", "50", "0", "0", "000", "0", "0", "0", "50", "100", "83.33333333"},
      // P prices on the unit price: the freight share (5 a unit) only raises the cost.
      {"preco de custo", Config("P", "50", "20"), "2", "10", "0", "0", "000", "10", "0", "0", "15", "15", "12"},
      // C and M price on the real cost.
      {"cmv", Config("C", "50", "20"), "2", "10", "0", "0", "000", "10", "0", "0", "15", "22.5", "18"},
      {"montante sem impostos", Config("M", "50", "20"), "2", "10", "0", "0", "000", "10", "0", "0", "15", "30", "18.75"},
      // Estimated ST: 18% of (10 + 40%) less 12% of 10 = 1.32; IPI 10% = 1.
      {"st estimado e ipi", Config("C", "0", "0"), "2", "10", "12", "10", "000", "0", "18", "40", "12.32", "12.32", "12.32"},
      // 1/3 of freight 1 a unit: cost to 8 decimals, half away from zero.
      {"oito casas", Config("C", "0", "0"), "3", "1", "0", "0", "000", "1", "0", "0", "1.33333333", "1.33333333",
       "1.33333333"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TConfigCustoEntrada config = c.config;
    config.MvaUnico = D(c.mva);
    TNotaCompraCusto n = NotaDe({Linha(c.quant, c.unitario, c.icms, c.ipi, c.sit)});
    n.ValorFrete = D(c.frete);
    n.DebitoIcms = D(c.debito);
    Avisos avisos;
    TExecucaoCusto e = avisos.Execucao();
    CalculaCustosItem(n, 0, config, e);
    const TLinhaNotaCompra& l = n.Linhas[0];
    EXPECT_EQ(l.PCustoReal, D(c.custo));
    EXPECT_EQ(l.PrecoVenda, D(c.venda));
    EXPECT_EQ(l.PrecoMinimo, D(c.minimo));
    // No stock before: the averages are the new values.
    EXPECT_EQ(l.PrecoCustoMp, D(c.custo));
    EXPECT_EQ(l.PrecoVendaMp, D(c.venda));
    EXPECT_EQ(l.PrecoVendaNovo, D(c.venda).rounded(2, plat::Rounding::HalfAwayFromZero));
    EXPECT_EQ(l.PrecoMinimoMp, D(c.minimo));
    EXPECT_EQ(n.Mva, D(c.mva));
    EXPECT_TRUE(avisos.textos.isEmpty());
  }
}

// A line under substitution takes its share of the invoice's ST value, not the estimate; the per-unit
// shares of freight, expenses, discount, IPI and sale tax.
TEST(CustoNotaCompra, ParcelaDaSubstituicaoEParcelasPorUnidade) {
  TNotaCompraCusto n = NotaDe({Linha("2", "10", "12", "10", "060"), Linha("2", "10", "12", "10", "000")});
  ASSERT_EQ(n.ValorTotalProdutos, D("40"));
  ASSERT_EQ(n.ValorTotalProdutosSubst, D("20"));
  n.ValorIcmsSub = D("6");
  n.DebitoIcms = D("18");
  n.ValorFrete = D("8");
  n.OutrasDespesas = D("4");
  n.Desconto = D("4");
  TConfigCustoEntrada config = Config("C", "0", "0", "10");
  config.MvaUnico = D("40");
  Avisos avisos;
  TExecucaoCusto e = avisos.Execucao();
  CalculaCustosItem(n, 0, config, e);
  CalculaCustosItem(n, 1, config, e);
  // F = 20 / 40 / 2 = 0.25; expenses 8 + 4 - 4 = 8 give E = 2 a unit; IPI 1 a unit.
  const TLinhaNotaCompra& st = n.Linhas[0];
  EXPECT_EQ(st.PCustoReal, D("16"));  // 10 + 2 + 3 (20 / 20 x 6 / 2) + 1
  EXPECT_EQ(st.ValIcmsCompra, D("3.00"));
  const TLinhaNotaCompra& comum = n.Linhas[1];
  EXPECT_EQ(comum.PCustoReal, D("14.32"));  // 10 + 2 + 1.32 + 1
  EXPECT_EQ(comum.ValIcmsCompra, D("1.32"));
  for (const TLinhaNotaCompra* l : {&st, &comum}) {
    EXPECT_EQ(l->ValIpiCompra, D("1.00"));
    EXPECT_EQ(l->ValFreteCompra, D("2.00"));
    EXPECT_EQ(l->ValOutroCompra, D("1.00"));
    EXPECT_EQ(l->ValCompraCDesc, D("9.00"));
  }
  EXPECT_EQ(st.ValImpostoVenda, D("1.60"));
  EXPECT_EQ(comum.ValImpostoVenda, D("1.43"));  // 1.432
  EXPECT_EQ(st.PrecoCustoMpCript, QStringLiteral("AF,JJ"));

  // No ST products on the invoice: the share is 0, not a division error.
  TNotaCompraCusto semSt = NotaDe({Linha("2", "10", "0", "0", "060")});
  semSt.ValorTotalProdutosSubst = D("0");
  semSt.ValorIcmsSub = D("6");
  CalculaCustosItem(semSt, 0, config, e);
  EXPECT_EQ(semSt.Linhas[0].PCustoReal, D("10"));
}

TEST(CustoNotaCompra, MargensDoProdutoOuDaConfiguracao) {
  const struct {
    bool individual;
    const char *mlProduto, *mnProduto, *venda, *minimo;
  } casos[] = {
      {true, "0", "0", "15", "12"},      // both 0: the settings' 50 / 20
      {true, "100", "0", "20", "10"},    // one 0: 0 for that one
      {true, "10", "30", "11", "13"},    // the product's own
      {false, "10", "30", "15", "12"},   // not in use: the settings'
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.mlProduto) + "/" + c.mnProduto);
    TConfigCustoEntrada config = Config("P", "50", "20");
    config.UsaMargemIndividual = c.individual;
    TLinhaNotaCompra l = Linha("1", "10");
    l.MargemLucroProduto = D(c.mlProduto);
    l.MargemLucroPMinProduto = D(c.mnProduto);
    TNotaCompraCusto n = NotaDe({l});
    TExecucaoCusto e;
    CalculaCustosItem(n, 0, config, e);
    EXPECT_EQ(n.Linhas[0].PrecoVenda, D(c.venda));
    EXPECT_EQ(n.Linhas[0].PrecoMinimo, D(c.minimo));
  }
}

// The average sale price keeps its digits; the proposed price is that average to the cent.
TEST(CustoNotaCompra, PrecoPropostoEmCentavos) {
  TLinhaNotaCompra l = Linha("2", "13");
  l.QuantAnt = D("1");
  l.PrecoVendaAtual = D("12.01");
  TNotaCompraCusto n = NotaDe({l});
  TExecucaoCusto e;
  CalculaCustosItem(n, 0, Config("C", "50", "20"), e);
  // (1 x 12,01 + 2 x 19,50) / 3
  EXPECT_EQ(n.Linhas[0].PrecoVendaMp, D("17.00333333"));
  EXPECT_EQ(n.Linhas[0].PrecoVendaNovo, D("17.00"));
}

TEST(CustoNotaCompra, MediasComOEstoqueDaEntrada) {
  const struct {
    const char *quantAnt, *quantMedioAnt, *quant, *custoMp, *vendaMp, *minimoMp, *custoMedioMp;
  } casos[] = {
      // 3 in stock at cost 8, sale 12, minimum 9, average cost 7 (average pool 1); 2 bought at 13 / 19.5 / 15.6.
      {"3", "1", "2", "10", "15", "11.64", "11"},
      {"-5", "-2", "2", "13", "19.5", "15.6", "13"},   // a negative stock counts as none
      {"0", "0", "0", "13", "19.5", "15.6", "13"},     // quantities adding up to 0: the new value
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.quantAnt);
    TLinhaNotaCompra l = Linha(c.quant, "13");
    l.QuantAnt = D(c.quantAnt);
    l.QuantMedioAnt = D(c.quantMedioAnt);
    l.PrecoCustoAtual = D("8");
    l.PrecoVendaAtual = D("12");
    l.PrecoMinimoAtual = D("9");
    l.PrecoCustoMedioAtual = D("7");
    TNotaCompraCusto n = NotaDe({l});
    TExecucaoCusto e;
    CalculaCustosItem(n, 0, Config("C", "50", "20"), e);
    const TLinhaNotaCompra& r = n.Linhas[0];
    EXPECT_EQ(r.PCustoReal, D("13"));
    EXPECT_EQ(r.PrecoCustoMp, D(c.custoMp));
    EXPECT_EQ(r.PrecoVendaMp, D(c.vendaMp));
    EXPECT_EQ(r.PrecoVendaNovo, D(c.vendaMp).rounded(2, plat::Rounding::HalfAwayFromZero));
    EXPECT_EQ(r.PrecoMinimoMp, D(c.minimoMp));
    EXPECT_EQ(r.PrecoCustoMedioMp, D(c.custoMedioMp));
    EXPECT_GE(r.QuantAnt, D("0"));
  }
}

// A margin sum of 100 or more under 'M', and an unknown method, keep the product's current prices
// with one warning for the whole run.
TEST(CustoNotaCompra, MargemDeCemOuMetodoDesconhecidoMantemPrecoAtual) {
  const struct {
    const char *metodo, *ml, *mn, *venda, *minimo;
  } casos[] = {
      {"M", "20", "0", "12", "12.5"},  // M1 = 50 + 30 + 20 = 100: sale kept; M2 = 80: 10 x 100 / 20
      {"M", "30", "25", "12", "9"},    // both at 100 or more
      {"X", "30", "20", "12", "9"},    // unknown method
      {"", "30", "20", "12", "9"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.metodo) + c.ml);
    TLinhaNotaCompra l = Linha("1", "2.5");
    l.PrecoVendaAtual = D("12");
    l.PrecoMinimoAtual = D("9");
    TNotaCompraCusto n = NotaDe({l, l, l});
    Avisos avisos;
    TExecucaoCusto e = avisos.Execucao();
    RecalculaNota(n, TFormaRecalculo::Completa, 0, Config(c.metodo, c.ml, c.mn, "50", "30"), e);
    for (const auto& r : n.Linhas) {
      EXPECT_EQ(r.PrecoVenda, D(c.venda));
      EXPECT_EQ(r.PrecoMinimo, D(c.minimo));
    }
    ASSERT_EQ(avisos.textos.size(), 1);
  }
}

// The MVA from the table by the line's ICMS rate; a missing rate warns once in the run and the
// fixed MVA is used.
TEST(CustoNotaCompra, MvaDaTabelaEAvisoUmaVezPorTaxa) {
  TConfigCustoEntrada config = Config("C", "0", "0");
  config.UsaTabelaMva = true;
  config.MvaUnico = D("35");
  TNotaCompraCusto n = NotaDe({Linha("1", "10", "12"), Linha("1", "10", "7"), Linha("1", "10", "12"), Linha("1", "10", "0")});
  n.DebitoIcms = D("18");
  Avisos avisos;
  TExecucaoCusto e = avisos.Execucao();
  int consultas = 0;
  e.ProcuraMva = [&](const Decimal& icms) -> std::optional<Decimal> {
    ++consultas;
    if (icms == D("7")) return D("50");
    return std::nullopt;
  };
  std::vector<Decimal> mvas;
  for (std::size_t i = 0; i < n.Linhas.size(); ++i) mvas.push_back(BuscaMVA(n, n.Linhas[i], config, e));
  EXPECT_EQ(mvas, (std::vector<Decimal>{D("35"), D("50"), D("35"), D("35")}));
  EXPECT_EQ(consultas, 3);  // an ICMS of 0 takes the fixed MVA without the table
  ASSERT_EQ(avisos.textos.size(), 1);
  EXPECT_EQ(avisos.textos[0],
            QStringLiteral("Não foi encontrado MVA para este ICMS 12%.\rPor favor cadastre o ICMS e o MVA correspondente "
                           "através do menu \"Cadastro > Nota Fiscal(Estrada/Saida)\".\r\rAssumindo MVA Fixo para "
                           "cálculo de impostos 35,00%"));
  // A full recalculation of the same invoice in the same run warns no more.
  RecalculaNota(n, TFormaRecalculo::Completa, 0, config, e);
  EXPECT_EQ(avisos.textos.size(), 1);
  // Not in use: the fixed MVA, no look-up.
  config.UsaTabelaMva = false;
  consultas = 0;
  EXPECT_EQ(BuscaMVA(n, n.Linhas[1], config, e), D("35"));
  EXPECT_EQ(consultas, 0);
}

// The full form costs with the totals before the pass, numbers the lines (every line counts) and
// stores the sums; a second pass costs with the settled totals. Incomplete lines are skipped, kept
// and named.
TEST(CustoNotaCompra, RecalculoCompletoEmDuasPassadas) {
  TLinhaNotaCompra incompleta;
  incompleta.CdProduto = 9;
  incompleta.Quant = D("1");
  incompleta.NumItem = 2;
  TNotaCompraCusto n;
  n.Linhas = {Linha("2", "10", "12", "10", "060"), incompleta, Linha("1", "20", "18", "0", "000")};
  n.Linhas[2].ReducaoBIcms = D("50");
  n.ValorFrete = D("8");
  TExecucaoCusto e;
  const TConfigCustoEntrada config = Config("C", "0", "0");
  RecalculaNota(n, TFormaRecalculo::Completa, 0, config, e);
  EXPECT_TRUE(e.CustosRecalculados);
  EXPECT_EQ(n.ValorTotalProdutos, D("40"));
  EXPECT_EQ(n.ValorTotalProdutosSubst, D("20"));
  EXPECT_EQ(n.ValorIpi, D("2.00"));
  EXPECT_EQ(n.BaseIcms, D("30.00"));  // 20 + (20 - 50%)
  EXPECT_EQ(n.ValIcms, D("4.20"));    // 2.40 + 1.80
  EXPECT_EQ(n.Linhas[0].NumItem, 1);
  EXPECT_EQ(n.Linhas[1].NumItem, 2);
  EXPECT_EQ(n.Linhas[2].NumItem, 3);
  // First pass: the products total was 0, so no share of the freight yet.
  EXPECT_EQ(n.Linhas[0].PCustoReal, D("11"));
  RecalculaNota(n, TFormaRecalculo::Completa, 0, config, e);
  EXPECT_EQ(n.Linhas[0].PCustoReal, D("13"));  // + 20 / 40 x 8 / 2
  EXPECT_EQ(n.Linhas[2].PCustoReal, D("20.4"));  // 20 + 4 of freight - the ICMS credit of 3.60
  EXPECT_TRUE(n.Linhas[1].PCustoReal.isZero());
  EXPECT_EQ(LinhasIncompletas(n), std::vector<int>{2});
  EXPECT_TRUE(MensagemLinhasIncompletas(LinhasIncompletas(n)).startsWith(QStringLiteral("Os itens 2 ")));
  EXPECT_TRUE(MensagemLinhasIncompletas({}).isEmpty());

  // Sintegra mode recalculates without noting it for the save's message; no lines: nothing.
  TExecucaoCusto sintegra;
  sintegra.ModoSintegra = true;
  RecalculaNota(n, TFormaRecalculo::Completa, 0, config, sintegra);
  EXPECT_FALSE(sintegra.CustosRecalculados);
  TNotaCompraCusto vazia;
  TExecucaoCusto e2;
  RecalculaNota(vazia, TFormaRecalculo::Completa, 0, config, e2);
  EXPECT_FALSE(e2.CustosRecalculados);
}

TEST(CustoNotaCompra, AtualizacaoDaLinhaPorDiferencas) {
  TNotaCompraCusto n;
  TLinhaNotaCompra l;
  l.CdProduto = 1;
  l.Quant = D("3");
  l.ValorUnitario = D("10");
  l.CdSitTributaria = 1;
  l.STributaria = QStringLiteral("000");
  l.Icms = D("12");
  n.Linhas = {Linha("1", "5"), l};
  n.ValorTotalProdutos = D("5");
  n.QuantItens = 1;
  const TConfigCustoEntrada config = Config("C", "0", "0");
  TExecucaoCusto e;

  // Entering the new line: nothing yet.
  TValoresAnterioresLinha anteriores = ValoresAnterioresLinha(n.Linhas[1]);
  EXPECT_FALSE(AtualizaTotaisItem(n, 1, anteriores, {false, false, false}, config, e));
  // Changed, leaving the price column: total = 3 x 10, empty IPI 0, marked for the list.
  ASSERT_TRUE(AtualizaTotaisItem(n, 1, anteriores, {true, false, false}, config, e));
  EXPECT_EQ(*n.Linhas[1].ValorTotal, D("30.00"));
  EXPECT_EQ(*n.Linhas[1].Ipi, D("0"));
  EXPECT_EQ(n.Linhas[1].ListaComparativa, QStringLiteral("S"));
  EXPECT_EQ(n.QuantItens, 2);
  EXPECT_EQ(n.ValorTotalProdutos, D("35.00"));
  EXPECT_EQ(n.BaseIcms, D("30.00"));
  EXPECT_EQ(n.ValIcms, D("3.60"));
  EXPECT_FALSE(n.Linhas[1].PCustoReal.isZero());  // costed
  // Typing a total of 10 and leaving the ICMS column: the unit price follows, the total stays.
  n.Linhas[1].ValorTotal = D("10");
  n.Linhas[1].Ipi = D("5");
  ASSERT_TRUE(AtualizaTotaisItem(n, 1, anteriores, {true, true, false}, config, e));
  EXPECT_EQ(*n.Linhas[1].ValorUnitario, D("3.33333333"));
  EXPECT_EQ(*n.Linhas[1].ValorTotal, D("10"));
  EXPECT_EQ(n.ValorTotalProdutos, D("15.00"));
  EXPECT_EQ(n.BaseIcms, D("10.00"));
  EXPECT_EQ(n.ValIcms, D("1.20"));
  EXPECT_EQ(n.ValorIpi, D("0.50"));
  EXPECT_EQ(anteriores.Total, D("10"));
  // A tax situation changed: the full form settles the sums from every line.
  n.Linhas[1].STributaria = QStringLiteral("060");
  ASSERT_TRUE(AtualizaTotaisItem(n, 1, anteriores, {true, false, true}, config, e));
  EXPECT_EQ(n.ValorTotalProdutosSubst, D("10.00"));
  EXPECT_EQ(n.Linhas[0].NumItem, 1);
  EXPECT_EQ(n.Linhas[1].NumItem, 2);
  // An incomplete line ends the update.
  n.Linhas[1].CdSitTributaria.reset();
  EXPECT_FALSE(AtualizaTotaisItem(n, 1, anteriores, {true, false, false}, config, e));
  // Sintegra mode does not mark the line for the list.
  TExecucaoCusto sintegra;
  sintegra.ModoSintegra = true;
  n.Linhas[1].CdSitTributaria = 1;
  n.Linhas[1].ListaComparativa = QStringLiteral("N");
  ASSERT_TRUE(AtualizaTotaisItem(n, 1, anteriores, {true, false, false}, config, sintegra));
  EXPECT_EQ(n.Linhas[1].ListaComparativa, QStringLiteral("N"));
}

TEST(CustoNotaCompra, CustoFiscal) {
  const struct {
    const char *ultimo, *estoque, *quant, *real, *fiscal;
  } casos[] = {
      {"10", "5", "2", "13", "11.2"},           // 3 old at 10, 2 new at 13
      {"10", "1", "2", "13", "13"},             // less stock than bought: no old stock
      {"10", "-4", "2", "13", "13"},
      {"10", "0", "0", "13", "13"},             // nothing on either side: the purchase's cost
      {"10", "9", "3", "11", "10.33333333"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.estoque);
    EXPECT_EQ(PrecoCustoFiscal(D(c.ultimo), D(c.estoque), D(c.quant), D(c.real)), D(c.fiscal));
  }
}

}  // namespace

// ---- The database side: the settings row, the MVA table, the datasets and the fiscal cost.

namespace {

using plat::Decimal;

TEST(CustoNotaCompraBanco, ConfiguracaoTabelaMvaEMargensDoProduto) {
  plat::test::TestDatabase db;
  db->execute("UPDATE CONFIGURACAO SET MONTANTE_OU_PCUSTO = 'M', MARGEM_LUCRO = 30, MARGEM_LUCROPMIN = 20, "
              "MARGEM_IMPOSTO = 10, MARGEM_DESPOPERAC = 10, USA_MARGEM_LUCRO_INDIVID_PROD = 'S', "
              "USA_TABELA_MVA_ENTRDA = 'S', MVAUNICO = 35, CRIPTOGRAFIA_PRECOCUSTO = 'ABCDEFGHIJ'");
  db->execute("INSERT INTO MVA (CDMVA, ICMSINTERESTADUAL, MVA) VALUES (1, 7, 52.5)");
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, MARGEM_LUCRO, MARGEM_LUCROPMIN, REDUCAO_BICMS) "
              "VALUES (1, 'FILTRO', 40, 25, 10)");
  const TConfigCustoEntrada c = LeConfigCustoEntrada(*db);
  EXPECT_EQ(c.MontanteOuPCusto, QStringLiteral("M"));
  EXPECT_EQ(c.MargemLucro, Decimal(30));
  EXPECT_EQ(c.MargemImposto, Decimal(10));
  EXPECT_TRUE(c.UsaMargemIndividual);
  EXPECT_TRUE(c.UsaTabelaMva);
  EXPECT_EQ(c.MvaUnico, Decimal(35));
  EXPECT_EQ(c.ChavePrecoCusto, QStringLiteral("ABCDEFGHIJ"));
  const auto mva = ProcuraMvaNoBanco(*db);
  EXPECT_EQ(mva(Decimal(7)), Decimal::fromString("52.5"));
  EXPECT_EQ(mva(Decimal(12)), std::nullopt);
  TLinhaNotaCompra l;
  l.CdProduto = 1;
  LeMargensProduto(*db, l);
  EXPECT_EQ(l.MargemLucroProduto, Decimal(40));
  EXPECT_EQ(l.MargemLucroPMinProduto, Decimal(25));
  EXPECT_EQ(l.ReducaoBIcms, Decimal(10));
}

// A line read from the receipt's dataset, costed and written back; the invoice's sums likewise.
TEST(CustoNotaCompraBanco, LinhaEAtravesDosDataSets) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, VALORFRETE, QUANTITENS) VALUES (1, '10', 4, 1)");
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, QUANT, VALORUNITARIO, "
              "VALORTOTAL, CDSITTRIBUTARIA, PRECOVENDA_ATUAL, QUANT_ANT) VALUES (1, 1, 5, 1, 2, 10, 20, 1, 12, -3)");
  plat::ClientDataSet nota(&db.connection()), itens(&db.connection());
  nota.SetCommandText(QStringLiteral("SELECT * FROM NOTACOMPRA"));
  itens.SetCommandText(QStringLiteral("SELECT * FROM ITENSNOTACOMPRA"));
  nota.Open();
  itens.Open();
  TNotaCompraCusto custo;
  LeCabecalhoNotaCompra(nota, custo);
  custo.Linhas.push_back(LeLinhaNotaCompra(itens, QStringLiteral("000")));
  EXPECT_EQ(custo.ValorFrete, Decimal(4));
  ASSERT_TRUE(LinhaCompleta(custo.Linhas[0]));
  EXPECT_FALSE(custo.Linhas[0].Icms.has_value());
  TConfigCustoEntrada config;
  config.MontanteOuPCusto = QStringLiteral("C");
  config.ChavePrecoCusto = QStringLiteral("ABCDEFGHIJ");
  TExecucaoCusto e;
  RecalculaNota(custo, TFormaRecalculo::Completa, 0, config, e);
  RecalculaNota(custo, TFormaRecalculo::Completa, 0, config, e);
  itens.Edit();
  GravaLinhaNotaCompra(itens, custo.Linhas[0]);
  itens.Post();
  nota.Edit();
  GravaTotaisNotaCompra(nota, custo);
  nota.Post();
  ASSERT_TRUE(itens.ApplyUpdates());
  ASSERT_TRUE(nota.ApplyUpdates());
  const plat::Record r = *db->queryOne(
      "SELECT PCUSTO_REAL, PRECOCUSTO_MP, PRECOCUSTO_MP_CRIPT, VALFRETECOMPRA, QUANT_ANT FROM ITENSNOTACOMPRA");
  EXPECT_EQ(r[0].asDecimal(), Decimal(12));  // 10 + 20 / 20 x 4 / 2
  EXPECT_EQ(r[1].asDecimal(), Decimal(12));
  EXPECT_EQ(r[2].asString(), QStringLiteral("AB,JJ"));
  EXPECT_EQ(r[3].asDecimal(), Decimal(2));
  EXPECT_EQ(r[4].asDecimal(), Decimal(0));  // a negative stock stored as none
  EXPECT_EQ(db->scalar("SELECT VALORTOTALPRODUTOS FROM NOTACOMPRA").asDecimal(), Decimal(20));
}

// The same through the whole-invoice helper: every complete line costed and numbered, the sums stored.
TEST(CustoNotaCompraBanco, RecalculoNosDataSets) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, REDUCAO_BICMS) VALUES (5, 'A', 50)");
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, VALORFRETE, VALORICMSSUB, QUANTITENS, "
              "VALORTOTALPRODUTOS) VALUES (1, '10', 4, 3, 3, 40)");
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, QUANT, VALORUNITARIO, "
              "VALORTOTAL, ICMS, CDSITTRIBUTARIA) VALUES (1, 1, 5, 7, 2, 10, 20, 12, 1)");
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, QUANT) "
              "VALUES (2, 1, 5, 8, 1)");
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, NUMITEM, QUANT, VALORUNITARIO, "
              "VALORTOTAL, ICMS, CDSITTRIBUTARIA) VALUES (3, 1, 5, 9, 1, 20, 20, 0, 2)");
  plat::ClientDataSet nota(&db.connection()), itens(&db.connection());
  nota.SetCommandText(QStringLiteral("SELECT * FROM NOTACOMPRA"));
  itens.SetCommandText(QStringLiteral("SELECT * FROM ITENSNOTACOMPRA ORDER BY CDITENSNOTACOMPRA"));
  nota.Open();
  itens.Open();
  itens.Last();
  TConfigCustoEntrada config;
  config.MontanteOuPCusto = QStringLiteral("C");
  TExecucaoCusto e;
  const auto situacao = [](int cd) { return cd == 2 ? QStringLiteral("060") : QStringLiteral("000"); };
  RecalculaNotaNosDataSets(*db, nota, itens, situacao, TFormaRecalculo::Completa, config, e);
  // The first pass had no ST products total yet: no ST share.
  EXPECT_EQ(itens.FieldByName(QStringLiteral("PCUSTO_REAL")).AsDecimal(), Decimal(22));
  RecalculaNotaNosDataSets(*db, nota, itens, situacao, TFormaRecalculo::Completa, config, e);
  EXPECT_EQ(itens.FieldByName(QStringLiteral("CDITENSNOTACOMPRA")).AsInteger(), 3);  // the cursor stays
  EXPECT_EQ(nota.FieldByName(QStringLiteral("VALORTOTALPRODUTOS")).AsDecimal(), Decimal(40));
  EXPECT_EQ(nota.FieldByName(QStringLiteral("VALORTOTALPRODUTOSSUBST")).AsDecimal(), Decimal(20));
  EXPECT_EQ(nota.FieldByName(QStringLiteral("BASEICMS")).AsDecimal(), Decimal(10));  // 20 less 50%
  EXPECT_EQ(nota.FieldByName(QStringLiteral("VALICMS")).AsDecimal(), Decimal::fromString("1.2"));
  // ST line: 20 + 20 / 40 x 4 / 1 + 20 / 20 x 3 / 1 = 25.
  EXPECT_EQ(itens.FieldByName(QStringLiteral("PCUSTO_REAL")).AsDecimal(), Decimal(25));
  EXPECT_EQ(itens.FieldByName(QStringLiteral("NUMITEM")).AsInteger(), 3);
  itens.First();
  EXPECT_EQ(itens.FieldByName(QStringLiteral("NUMITEM")).AsInteger(), 1);
  itens.Next();
  EXPECT_EQ(itens.FieldByName(QStringLiteral("NUMITEM")).AsInteger(), 8);  // incomplete: kept, not costed
  EXPECT_TRUE(itens.FieldByName(QStringLiteral("PCUSTO_REAL")).IsNull());
}

// "Atualizar P. Custo": refused for AGRUPAR PRODUTOS, asked, refused without lines, and the
// products updated in one transaction with the old stock weighed as max(EST - Q, 0).
TEST(CustoNotaCompraBanco, AtualizarPrecoDeCustoFiscal) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, ULTIMOCUSTO, ESTOQUE) VALUES (1, 'A', 10, 5)");
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, ULTIMOCUSTO, ESTOQUE) VALUES (2, 'B', 10, 0)");
  const std::vector<TLinhaCustoFiscal> linhas = {{1, Decimal(2), Decimal(13)}, {2, Decimal(2), Decimal(13)}};
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  EXPECT_FALSE(AtualizarPCustoFiscal(*db, true, linhas));
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não é possivel atualizar Preço de custo do estoque!\rEsta NOTA está "
                                               "marcada como: AGRUPAR PRODUTOS."));
  caixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  EXPECT_FALSE(AtualizarPCustoFiscal(*db, false, linhas));
  caixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes).expectInformation();
  EXPECT_FALSE(AtualizarPCustoFiscal(*db, false, {}));
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem itens na nota!"));
  EXPECT_TRUE(db->scalar("SELECT PRECOCUSTOFISCAL FROM PRODUTO WHERE CDPRODUTO = 1").isNull());
  caixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  EXPECT_TRUE(AtualizarPCustoFiscal(*db, false, linhas));
  EXPECT_EQ(db->scalar("SELECT PRECOCUSTOFISCAL FROM PRODUTO WHERE CDPRODUTO = 1").asDecimal(), Decimal::fromString("11.2"));
  EXPECT_EQ(db->scalar("SELECT PRECOCUSTOFISCAL FROM PRODUTO WHERE CDPRODUTO = 2").asDecimal(), Decimal(13));
  // A failure on one product leaves the others as they were.
  db->execute("UPDATE PRODUTO SET PRECOCUSTOFISCAL = NULL");
  caixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes).expectError();
  db->executeRaw("CREATE EXCEPTION E_TESTE_CUSTO 'recusado'");
  db->executeRaw("CREATE TRIGGER T_TESTE_CUSTO FOR PRODUTO BEFORE UPDATE AS BEGIN IF (NEW.CDPRODUTO = 2) THEN "
                 "EXCEPTION E_TESTE_CUSTO; END");
  EXPECT_FALSE(AtualizarPCustoFiscal(*db, false, linhas));
  EXPECT_TRUE(db->scalar("SELECT PRECOCUSTOFISCAL FROM PRODUTO WHERE CDPRODUTO = 1").isNull());
}

}  // namespace
