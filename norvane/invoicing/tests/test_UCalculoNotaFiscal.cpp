// The invoice's tax computation as a table of cases over registers held in memory: the discount
// shares, ICMS bases and reductions, the ST lines and the calculation types, the ST split, the
// services, the warnings, and the ICMS rate and CFOP a line takes.
#include <gtest/gtest.h>

#include <map>

#include "norvane/invoicing/UCalculoNotaFiscal.h"

namespace {

Decimal D(const char* t) { return Decimal::fromString(t); }

// Answers the calculation's lookups from maps that a test can change before the call. A key that
// is absent gives nullopt, never a default, and that is how the cases reach the warnings and the
// fallbacks.
struct FonteDeTeste : TFonteFiscal {
  std::map<QString, TEstadoFiscal> estados;
  // The lookup compares the exact text that Decimal::toString gives, so an entry has to be written
  // in that form, as in {"12", "18"}.
  std::map<std::pair<QString, QString>, Decimal> mvas;  // by the rates' texts
  std::map<int, TClienteFiscal> clientes;
  // CFOP text to the key that CdCfopPorTexto returns. The keys 1 to 4 are kept apart from the
  // product's own 10 and 20 in the CFOP cases, so a result shows where it came from.
  std::map<QString, int> cfops{{"5102", 1}, {"6102", 2}, {"5405", 3}, {"6108", 4}};
  std::optional<TEstadoFiscal> Estado(const QString& s) override {
    auto i = estados.find(s);
    return i == estados.end() ? std::nullopt : std::optional<TEstadoFiscal>(i->second);
  }
  std::optional<Decimal> Mva(const Decimal& a, const Decimal& b) override {
    auto i = mvas.find({QString::fromStdString(a.toString()), QString::fromStdString(b.toString())});
    return i == mvas.end() ? std::nullopt : std::optional<Decimal>(i->second);
  }
  std::optional<TClienteFiscal> Cliente(int c) override {
    auto i = clientes.find(c);
    return i == clientes.end() ? std::nullopt : std::optional<TClienteFiscal>(i->second);
  }
  std::optional<int> CdCfopPorTexto(const QString& t) override {
    auto i = cfops.find(t);
    return i == cfops.end() ? std::nullopt : std::optional<int>(i->second);
  }
};

// Builds a product line with only the rates a case needs; the defaults leave it without ICMS, IPI,
// reduction or ST.
TLinhaProduto Linha(const char* quant, const char* unit, const char* icms = "0", const char* ipi = "0",
                    const char* reducao = "0", const char* st = "000") {
  TLinhaProduto l;
  l.QUANT = D(quant);
  l.VALORUNIT = D(unit);
  l.ICMS = D(icms);
  l.IPI = D(ipi);
  l.REDUCAOBASEICMS = D(reducao);
  l.SITTRIBUTARIA = QString::fromLatin1(st);
  // Valuing comes last because it works from the quantity and price set above: 2.5 x 3.333 =
  // 8.3325 becomes 8.33.
  ValoraLinhaProduto(l);
  return l;
}

TLinhaServico Servico(const char* quant, const char* unit) {
  TLinhaServico s;
  s.QUANT = D(quant);
  s.VALORUNIT = D(unit);
  ValoraLinhaServico(s);
  return s;
}

// An invoice from SP (the company) to PR, where sales carry ST, to a company of type 2.
struct Cenario {
  FonteDeTeste fonte;
  TConfigFiscal config;
  TNotaFiscal nota;
  Cenario() {
    config.UfEmpresa = "SP";
    config.UsaSubstTrib = true;
    config.ImprimeServico = true;
    config.IcmsInterestadualEstado = D("12");
    // The internal rate comes first in the braces. It is an optional, which the warnings test
    // resets for PR.
    fonte.estados["PR"] = {D("18"), "S"};
    fonte.estados["SP"] = {D("18"), "S"};
    // Found by the interstate rate 12 and PR's internal rate 18. The 40 is a percentage, so the ST
    // base is multiplied by 1.40.
    fonte.mvas[{"12", "18"}] = D("40");
    // Customer 1 is a company with calculation type 2. Customers 2 and 3 have no type and both end
    // in type 1, but only the company, customer 2, raises a warning.
    fonte.clientes[1] = {"J", 2};
    fonte.clientes[2] = {"J", std::nullopt};
    fonte.clientes[3] = {"F", std::nullopt};
    nota.UF = "PR";
    nota.NOME = "CLIENTE TESTE";
    nota.CDCLIENTE = 1;
  }
};

// The column is passed as a pointer to member, so one helper adds up the discounts, ICMS or ST of
// the lines. It relies on a new Decimal starting at zero.
Decimal Soma(const std::vector<TValoresLinhaProduto>& v, Decimal TValoresLinhaProduto::*campo) {
  Decimal s;
  for (const auto& l : v) s += l.*campo;
  return s;
}

}  // namespace

TEST(UCalculoNotaFiscal, DescontoRepartidoEBaseDoICMS) {
  struct Caso {
    const char* nome;
    std::vector<TLinhaProduto> linhas;
    const char* desconto;
    std::vector<const char*> partes, bases;
    const char* baseTotal;
    const char* icmsTotal;
  };
  // The discount is shared by line value: 40 over 100 and 300 gives 10 and 30, leaving bases of 90
  // and 270, and 17% of 360 is 61.20. With three lines of 33.33 the shares are 3.33, 3.33 and the
  // remainder 3.34, so the last base is 29.99. Its ICMS of 5.3982 rounds to 5.40, and three times
  // 5.40 makes 16.20.
  const Caso casos[] = {
      {"dois itens e 40 de desconto", {Linha("1", "100", "17"), Linha("1", "300", "17")}, "40",
       {"10", "30"}, {"90", "270"}, "360", "61.2"},
      {"reducao de 20%", {Linha("1", "100", "17", "0", "20")}, "0", {"0"}, {"80"}, "80", "13.6"},
      {"aliquota zero fica fora da base", {Linha("1", "100", "0"), Linha("1", "100", "12")}, "0", {"0", "0"},
       {"0", "100"}, "100", "12"},
      {"tres itens de 33,33 e 10 de desconto",
       {Linha("1", "33.33", "18"), Linha("1", "33.33", "18"), Linha("1", "33.33", "18")}, "10",
       {"3.33", "3.33", "3.34"}, {"30", "30", "29.99"}, "89.99", "16.2"},
      {"quantidade fracionada arredonda o valor", {Linha("2.5", "3.333", "10")}, "0", {"0"}, {"8.33"}, "8.33",
       "0.83"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cenario s;
    s.nota.DESCONTO = D(c.desconto);
    const TTotaisNota t = CalculaTotais(s.nota, c.linhas, {}, s.config, s.fonte);
    // Stops the case on a wrong line count, since the loop indexes Produtos by the expected
    // shares.
    ASSERT_EQ(t.Produtos.size(), c.partes.size());
    for (std::size_t i = 0; i < c.partes.size(); ++i) {
      EXPECT_EQ(t.Produtos[i].DESCONTO, D(c.partes[i])) << i;
      EXPECT_EQ(t.Produtos[i].BASEICMS, D(c.bases[i])) << i;
    }
    // The rounded shares have to add up to the discount with no cent lost or gained.
    EXPECT_EQ(Soma(t.Produtos, &TValoresLinhaProduto::DESCONTO), D(c.desconto));
    EXPECT_EQ(t.BASECALCICMS, D(c.baseTotal));
    EXPECT_EQ(t.VALORICMS, D(c.icmsTotal));
    // The invoice's ICMS equals the sum of the lines' rounded amounts, so header and lines agree
    // to the cent.
    EXPECT_EQ(t.VALORICMS, Soma(t.Produtos, &TValoresLinhaProduto::VALORICMS));
  }
}

TEST(UCalculoNotaFiscal, FreteSeguroEDespesasRepartidosNasLinhasEFreteNaBaseDoICMS) {
  // Three lines of 33,33 (the last at rate 0), 10,00 of freight, 0,05 of insurance, 1,00 of other
  // expenses: shares to the cent, the last line taking the remainder; the freight share enters the
  // base of the taxed lines only.
  Cenario s;
  s.nota.VALORFRETE = D("10");
  s.nota.VALORSEGURO = D("0.05");
  s.nota.OUTRASDESPESAS = D("1");
  const TTotaisNota t = CalculaTotais(
      s.nota, {Linha("1", "33.33", "18"), Linha("1", "33.33", "18"), Linha("1", "33.33", "0")}, {}, s.config, s.fonte);
  const char* fretes[] = {"3.33", "3.33", "3.34"};
  // A third of 0.05 is 0.0167, which rounds up to 0.02 twice, so the remainder left for the last
  // line is 0.01. The last share can therefore be smaller than the others as well as larger.
  const char* seguros[] = {"0.02", "0.02", "0.01"};
  const char* outras[] = {"0.33", "0.33", "0.34"};
  // 33.33 plus the freight share of 3.33. Insurance and other expenses stay out of the base,
  // though they count in the invoice total.
  const char* bases[] = {"36.66", "36.66", "0"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.Produtos[i].FRETE, D(fretes[i]));
    EXPECT_EQ(t.Produtos[i].SEGURO, D(seguros[i]));
    EXPECT_EQ(t.Produtos[i].OUTRAS, D(outras[i]));
    EXPECT_EQ(t.Produtos[i].BASEICMS, D(bases[i]));
  }
  EXPECT_EQ(t.BASECALCICMS, D("73.32"));
  EXPECT_EQ(t.VALORICMS, D("13.20"));  // 6,5988 -> 6,60 twice
  // Goods 99.99 + freight 10 + insurance 0.05 + other expenses 1. The ICMS is not added on top.
  EXPECT_EQ(t.VALORTOTALNOTA, D("111.04"));
}

TEST(UCalculoNotaFiscal, SubstituicaoTributariaPorTipoELinha) {
  struct Caso {
    const char* nome;
    bool usaST;
    const char* uf;
    const char* fixar;
    int tipoFixado;
    int cliente;
    const char* sit;
    int tipo;
    const char* baseST;
    const char* icmsST;
    bool linhaST;
  };
  // Type 3 charges the difference of the rates on the same 1150: 18% - 12% = 6%, which is 69, with
  // no ST base. Codes 060 and 500 mark the line as ST but charge nothing. With UsaSubstTrib off
  // the same 060 line is no ST line at all, and in the company's own state the type is 1 even when
  // the invoice fixes 2.
  const Caso casos[] = {
      // 1000 + 100 of IPI + 50 of freight = 1150; x 1,40 = 1610; 18% = 289,80 - 126 own (12 % of
      // the line's 1000 and its 50 of freight, which is in the own ICMS base) = 163,80
      {"tipo 2 pelo MVA", true, "PR", "N", 1, 1, "010", 2, "1610", "163.8", true},
      {"tipo 3 pela diferenca de aliquota", true, "PR", "S", 3, 1, "010", 3, "0", "69", true},
      {"CSOSN 202 cobra", true, "PR", "N", 1, 1, "202", 2, "1610", "163.8", true},
      {"CST 60 e linha ST mas nao paga de novo", true, "PR", "N", 1, 1, "060", 2, "0", "0", true},
      {"CSOSN 500 idem", true, "PR", "N", 1, 1, "500", 2, "0", "0", true},
      {"sem a configuracao nenhuma linha e ST", false, "PR", "N", 1, 1, "060", 1, "0", "0", false},
      {"proprio estado sempre tipo 1, mesmo fixado", true, "SP", "S", 2, 1, "010", 1, "0", "0", true},
      {"linha tributada sem ST", true, "PR", "N", 1, 1, "000", 2, "0", "0", false},
      {"cliente pessoa fisica sem tipo", true, "PR", "N", 1, 3, "010", 1, "0", "0", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cenario s;
    s.config.UsaSubstTrib = c.usaST;
    s.nota.UF = c.uf;
    s.nota.FIXARTIPOCALCULO = c.fixar;
    // Set in all the cases but obeyed only when FIXARTIPOCALCULO is "S": the first case carries 1
    // here and still ends in type 2, which comes from the customer.
    s.nota.CDTIPONFSAIDA = c.tipoFixado;
    s.nota.CDCLIENTE = c.cliente;
    s.nota.VALORFRETE = D("50");
    const TTotaisNota t = CalculaTotais(s.nota, {Linha("1", "1000", "12", "10", "0", c.sit)}, {}, s.config, s.fonte);
    EXPECT_EQ(t.CDTIPONFSAIDA, c.tipo);
    EXPECT_EQ(t.BASECALCICMSSUBST, D(c.baseST));
    EXPECT_EQ(t.VALORICMSSUBST, D(c.icmsST));
    EXPECT_EQ(t.Produtos[0].LinhaST, c.linhaST);
    // With a single line, the line has to carry the whole ST base of the invoice.
    EXPECT_EQ(t.Produtos[0].BASEICMSST, t.BASECALCICMSSUBST);
    EXPECT_EQ(t.VALORIPI, D("100"));
    // 1150 is the goods 1000, the IPI 100 and the freight 50. The ST charged comes on top, so the
    // first case totals 1313.80.
    EXPECT_EQ(t.VALORTOTALNOTA, D("1150") + t.VALORICMSSUBST);
    // No case may warn, not even the customer without a type, because he is a person and not a
    // company.
    EXPECT_TRUE(t.Avisos.isEmpty()) << t.Avisos.join("|").toStdString();
  }
}

TEST(UCalculoNotaFiscal, STRepartidoEntreAsLinhasSomaExata) {
  Cenario s;
  s.nota.VALORFRETE = D("10");
  // three charged lines and one withheld earlier (CST 60), which takes no share
  const std::vector<TLinhaProduto> linhas = {Linha("1", "33.33", "12", "0", "0", "010"),
                                             Linha("1", "33.33", "12", "0", "0", "010"),
                                             Linha("1", "33.34", "12", "5", "0", "070"),
                                             Linha("1", "50", "12", "0", "0", "060")};
  // The freight is shared over all four lines, 150 in value: 2.22 for each of the first three and
  // 3.34 for the last. The own ICMS of each charged line is then 4.27, for example 12% of 35.55 =
  // 4.266, and three of them make the 12.81 taken off below.
  const TTotaisNota t = CalculaTotais(s.nota, linhas, {}, s.config, s.fonte);
  EXPECT_EQ(t.CDTIPONFSAIDA, 2);
  // B = 100 + 10 of freight + 1,67 of IPI = 111,67; x 1,40 = 156,338 -> 156,34
  EXPECT_EQ(t.BASECALCICMSSUBST, D("156.34"));
  // 156,34 x 18% = 28,1412 - 12,81 own (each charged line's value and its freight share at 12 %)
  EXPECT_EQ(t.VALORICMSSUBST, D("15.33"));
  // The lines' rounded ST bases and amounts have to add up exactly to the header's.
  EXPECT_EQ(Soma(t.Produtos, &TValoresLinhaProduto::BASEICMSST), t.BASECALCICMSSUBST);
  EXPECT_EQ(Soma(t.Produtos, &TValoresLinhaProduto::VALORICMSST), t.VALORICMSSUBST);
  // Two equal lines get equal shares, so a rounding remainder may not fall on just one of them.
  EXPECT_EQ(t.Produtos[0].BASEICMSST, t.Produtos[1].BASEICMSST);
  EXPECT_TRUE(t.Produtos[3].LinhaST);
  // LinhaST and STCobrado are separate answers: a CST 60 line is an ST line, yet nothing is
  // charged on it.
  EXPECT_FALSE(t.Produtos[3].STCobrado);
  EXPECT_TRUE(t.Produtos[3].BASEICMSST.isZero());
}

TEST(UCalculoNotaFiscal, AvisosUmaVezPorCalculo) {
  {
    SCOPED_TRACE("estado sem aliquota interna no tipo 2");
    Cenario s;
    // Without PR's internal rate the 12/18 entry of the MVA map is not reached either, so a single
    // line yields two warnings, the rate first and the MVA second.
    s.fonte.estados["PR"].ICMSINTERNO.reset();
    const TTotaisNota t = CalculaTotais(s.nota, {Linha("1", "100", "12", "0", "0", "010")}, {}, s.config, s.fonte);
    // Asserted because the checks below index both warnings.
    ASSERT_EQ(t.Avisos.size(), 2);
    EXPECT_EQ(t.Avisos[0], AvisoSemICMSEstado("PR"));
    EXPECT_EQ(t.Avisos[1], AvisoSemMVA("PR"));
    EXPECT_TRUE(t.Avisos[1].endsWith("Assumindo MVA Fixo para cálculo de impostos.   MVA = 0,00%"));
  }
  {
    SCOPED_TRACE("empresa sem tipo de calculo");
    Cenario s;
    // Customer 2 is a company with no calculation type. The calculation falls back to type 1 and
    // says so once, naming the customer by the invoice's NOME.
    s.nota.CDCLIENTE = 2;
    const TTotaisNota t = CalculaTotais(s.nota, {Linha("1", "100", "12", "0", "0", "010")}, {}, s.config, s.fonte);
    EXPECT_EQ(t.CDTIPONFSAIDA, 1);
    ASSERT_EQ(t.Avisos.size(), 1);
    EXPECT_EQ(t.Avisos[0],
              QStringLiteral("Não foi encontrado o tipo de cálculo de Substituição Tribútaira para este Cliente [CLIENTE "
                             "TESTE]\rPor favor cadastre o Tipo de Cálculo par o Cliente, acessando o menu \"Cadastro -> "
                             "Cliente -> Cliente.\"\r\rAssumindo cálculo sem substituição tributaria"));
  }
}

TEST(UCalculoNotaFiscal, ServicosDepoisDosProdutosComISS) {
  struct Caso {
    const char* nome;
    bool imprimeServico;
    const char* totalServicos;
    const char* totalNota;
  };
  const Caso casos[] = {{"servicos na nota", true, "140", "440"}, {"servicos fora da nota", false, "0", "300"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cenario s;
    s.config.ImprimeServico = c.imprimeServico;
    s.config.ValorIss = D("5");
    s.nota.DESCONTOSERV = D("10");
    // The discount of 10 is shared over services of 50 and 100, giving 3.33 and 6.67. The net
    // services are 140, and with goods of 300 the invoice totals 440.
    const TTotaisNota t = CalculaTotais(s.nota, {Linha("1", "100"), Linha("1", "100"), Linha("1", "100")},
                                        {Servico("1", "50"), Servico("2", "50")}, s.config, s.fonte);
    // Services are numbered on from the three products. Numbers, item count and ISS are the same
    // in both cases; ImprimeServico decides only whether the services enter the totals.
    EXPECT_EQ(t.Servicos[0].NUMITEM, 4);
    EXPECT_EQ(t.Servicos[1].NUMITEM, 5);
    EXPECT_EQ(t.QUANTITENS, 5);
    EXPECT_EQ(t.Servicos[0].VALORISS, D("2.33"));  // (50 - 3,33) x 5%
    EXPECT_EQ(t.Servicos[1].VALORISS, D("4.67"));  // (100 - 6,67) x 5%
    EXPECT_EQ(t.VALORISS, D("7"));
    EXPECT_EQ(t.VALORTOTALSERVICOS, D(c.totalServicos));
    EXPECT_EQ(t.VALORTOTALNOTA, D(c.totalNota));  // the ISS is not added
  }
}

TEST(UCalculoNotaFiscal, AliquotaECfopDaLinha) {
  struct Caso {
    const char* nome;
    const char* uf;
    const char* tipo;
    std::optional<int> cabecalho;
    bool nova;
    bool produtoTemCfop;
    std::optional<const char*> icms;
    std::optional<int> cfop;
  };
  // The product's own CFOP wins over the configured one: 10 inside the state, 20 outside. Without
  // it the configured text is turned into a key, so 5102 gives 1 and 6108 gives 4. An empty
  // customer type is treated as a person. A CFOP in the header beats both, and then a line that is
  // not new gets no rate, which tells the caller to keep the one it has.
  const Caso casos[] = {
      {"mesmo estado, empresa", "SP", "J", {}, true, true, "18", 10},
      {"mesmo estado, empresa, produto sem CFOP", "SP", "J", {}, true, false, "18", 1},
      {"mesmo estado, pessoa, produto sem CFOP", "SP", "F", {}, true, false, "18", 3},
      {"outro estado, empresa", "PR", "J", {}, true, true, "12", 20},
      {"outro estado, empresa, produto sem CFOP", "PR", "J", {}, true, false, "12", 2},
      {"outro estado, pessoa: a aliquota da configuracao", "PR", "", {}, true, false, "7", 4},
      {"cabecalho com CFOP, linha nova leva a aliquota do caso", "PR", "J", 3, true, true, "12", 3},
      {"cabecalho com CFOP, linha preenchida de novo mantem a aliquota", "PR", "J", 3, false, true, {}, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cenario s;
    s.config.CfopVendaDentro = "5102";
    s.config.CfopVendaFora = "6102";
    s.config.CfopVendaPFisicaDentro = "5405";
    s.config.CfopVendaPFisica = "6108";
    s.config.IcmsVendaPFisica = D("7");
    TProdutoFiscal p;
    p.IcmsDentro = D("18");
    p.IcmsFora = D("12");
    if (c.produtoTemCfop) {
      // Neither key is among those of fonte.cfops, so a 10 or 20 in the result can only have come
      // from the product.
      p.CdCfop = 10;
      p.CdCfopFora = 20;
    }
    const TIcmsECfop r = EscolheIcmsECfop(p, {c.uf, c.tipo, c.cabecalho, c.nova}, s.config, s.fonte);
    // Both must have a rate or both must lack one; asserted before the optional is read on the
    // next line.
    ASSERT_EQ(r.ICMS.has_value(), c.icms.has_value());
    if (c.icms) EXPECT_EQ(*r.ICMS, D(*c.icms));
    EXPECT_EQ(r.CDCFOP, c.cfop);
  }
  // The arguments are two states: equal ones give 5933, different ones 6933.
  EXPECT_EQ(CfopDoServico("SP", "SP"), "5933");
  EXPECT_EQ(CfopDoServico("SP", "PR"), "6933");
}

TEST(UCalculoNotaFiscal, QuantidadeEPrecoRecusados) {
  // The quantity has to be above zero, while the price may be zero but not negative. An empty text
  // means that the item is accepted.
  EXPECT_EQ(VerificaQuantidadeEPreco(D("0"), D("1")), "A Quantidade do Item não pode ser Vazia!");
  EXPECT_EQ(VerificaQuantidadeEPreco(D("-1"), D("1")), "A Quantidade do Item não pode ser Vazia!");
  EXPECT_EQ(VerificaQuantidadeEPreco(D("1"), D("-0.01")), "O Valor Unitário do Item não pode ser Vazio!");
  EXPECT_TRUE(VerificaQuantidadeEPreco(D("0.5"), D("0")).isEmpty());
}
