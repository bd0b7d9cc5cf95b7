// The arithmetic of purchasing as tables: a line's total from its unit price and back (IPI on and
// off, cents and 8 decimals half away from zero), the price with IPI of a quotation, the column of
// the lowest price, a column's totals and the two stock criteria of a purchase list.
#include <gtest/gtest.h>

#include "norvane/purchasing/URegrasCompra.h"
#include "norvane/purchasing/U_CadastrosCompras.h"

namespace {

using plat::Decimal;

Decimal D(const char* t) { return Decimal::fromString(t); }
std::optional<Decimal> O(const char* t) { return t ? std::optional<Decimal>(D(t)) : std::nullopt; }

TEST(RegrasCompraLinha, TotalPeloUnitarioEUnitarioPeloTotal) {
  const struct {
    const char *quant, *ipi, *unitario, *total;
  } casos[] = {
      {"3", "10", "10.00", "33.00"},        // IPI 10: both ways
      {"3", "0", "10.00", "30.00"},         // no IPI
      {"3", nullptr, "12", "36.00"},        // an empty IPI counts as 0
      {"2", "5", "1.005", "2.11"},          // 2.1105 to the cent
      {"1", "0", "0", "0.00"},              // a price of 0 is a price
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.quant) + " x " + c.unitario);
    EXPECT_EQ(TotalDaLinhaCompra(D(c.quant), D(c.unitario), O(c.ipi)), D(c.total));
  }
  const struct {
    const char *quant, *ipi, *total, *unitario;
  } volta[] = {
      {"3", "10", "33.00", "10.00"},
      {"3", "0", "33.00", "11.00"},
      {"3", nullptr, "45", "15"},
      {"3", "0", "10", "3.33333333"},   // 8 decimals
      {"3", "0", "20", "6.66666667"},   // half away from zero
  };
  for (const auto& c : volta) {
    SCOPED_TRACE(std::string(c.quant) + " / " + c.total);
    EXPECT_EQ(UnitarioDaLinhaCompra(D(c.quant), D(c.total), O(c.ipi)), D(c.unitario));
  }
  EXPECT_EQ(UnitarioDaLinhaCompra(D("0"), D("10"), std::nullopt), std::nullopt);
}

TEST(RegrasCompraCotacao, ValorFinalMenorPrecoETotais) {
  EXPECT_EQ(CalculaValorFinal(D("10"), D("0")), D("10.00"));
  EXPECT_EQ(CalculaValorFinal(D("10"), D("15")), D("11.50"));
  EXPECT_EQ(CalculaValorFinal(D("3.333"), D("10")), D("3.67"));  // 3.6663 to the cent

  const struct {
    TPrecosCotacao precos;
    int coluna;
  } casos[] = {
      {TPrecosCotacao{O("12.00"), O("11.50"), O("11.50"), {}, {}, {}}, 2},  // equal prices: the lowest column
      {TPrecosCotacao{O("0"), {}, O("9.00"), {}, {}, {}}, 3},              // 0 and empty never win
      {TPrecosCotacao{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, O("1")}, 6},
      {TPrecosCotacao{O("0"), {}, {}, {}, {}, {}}, 0},  // no positive price: keep the choice
      {TPrecosCotacao{O("-1"), O("5"), O("4.99"), {}, {}, {}}, 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.coluna);
    EXPECT_EQ(ColunaMenorPreco(c.precos), c.coluna);
    EXPECT_EQ(LinhaCotada(c.precos), c.coluna != 0);
  }

  const TTotalColunaCotacao t = TotalizaColuna({{true, D("2"), O("11.50")},
                                               {true, D("1"), O("3.25")},
                                               {false, D("7"), O("100")},
                                               {true, D("1"), std::nullopt}});
  EXPECT_EQ(t.QuantItens, 3);
  EXPECT_EQ(t.TotalEmCentavos(), D("26.25"));
  EXPECT_EQ(t.TotalFormatado(), QStringLiteral("26,25"));
  EXPECT_EQ(TotalizaColuna({{true, D("1000"), O("1.5")}}).TotalFormatado(), QStringLiteral("1.500,00"));
  EXPECT_EQ(TotalizaColuna({}).TotalFormatado(), QStringLiteral("0,00"));
}

TEST(RegrasCompraLista, CriteriosDeEstoque) {
  const struct {
    const char *previsto, *minimo, *ideal;
    bool propoe;
  } minimo[] = {
      {"2", "5", "12", true},   // quantity 10
      {"2", "5", "5", false},   // ideal not above minimum
      {"5", "5", "12", false},  // not under the minimum
      {"2", nullptr, "12", false},
      {"2", "5", nullptr, false},
  };
  for (const auto& c : minimo) {
    SCOPED_TRACE(std::string(c.previsto) + "/" + (c.minimo ? c.minimo : "-") + "/" + (c.ideal ? c.ideal : "-"));
    EXPECT_EQ(AbaixoEstoqueMinimo(O(c.previsto), O(c.minimo), O(c.ideal)), c.propoe);
  }
  EXPECT_EQ(QuantidadeAPedir(D("12"), D("2")), D("10"));

  const Decimal f50 = *FatorEstoqueIdeal(QStringLiteral("50"));
  EXPECT_EQ(f50, D("0.5"));
  const struct {
    const char *previsto, *ideal;
    Decimal fator;
    bool propoe;
  } ideal[] = {
      {"4", "10", f50, true},  // quantity 6
      {"5", "10", f50, false},
      {"7.9", "10", *FatorEstoqueIdeal(QStringLiteral("20")), true},
      {"8", "10", *FatorEstoqueIdeal(QStringLiteral("20")), false},
      {"9.99", "10", *FatorEstoqueIdeal(QStringLiteral("0")), true},
      {"4", nullptr, f50, false},
  };
  for (const auto& c : ideal) {
    SCOPED_TRACE(std::string(c.previsto) + " of " + (c.ideal ? c.ideal : "-"));
    EXPECT_EQ(AbaixoEstoqueIdeal(O(c.previsto), O(c.ideal), c.fator), c.propoe);
  }
  EXPECT_EQ(FatorEstoqueIdeal(QStringLiteral("12,5")), D("0.875"));
  EXPECT_EQ(FatorEstoqueIdeal(QStringLiteral("12.5")), D("0.875"));
  for (const char* ruim : {"", "abc", "-5", "101", "1e3"}) {
    SCOPED_TRACE(ruim);
    EXPECT_EQ(FatorEstoqueIdeal(QString::fromLatin1(ruim)), std::nullopt);
  }
  // The criteria's SELECT: F as a parameter, the product filter as its own term.
  EXPECT_TRUE(ConsultaProdutosAPedir(TCriterioLista::AbaixoDoIdeal).contains(QStringLiteral("ESTIDEAL * :PFATOR")));
  const QString comFiltro = ConsultaProdutosAPedir(TCriterioLista::AbaixoDoMinimo, QStringLiteral("CDGRUPO1 = :PF1"));
  EXPECT_TRUE(comFiltro.contains(QStringLiteral("(ESTIDEAL - ESTMIN) > 0 AND (CDGRUPO1 = :PF1)"))) << comFiltro.toStdString();
}

TEST(RegrasCompraTecla, QuantidadesEPrecosSoAceitamNumeros) {
  const struct {
    const char *tecla, *fica;
    bool aceita;
  } casos[] = {{"7", "7", true}, {".", ",", true}, {",", ",", true}, {"-", "-", false}, {"a", "a", false}, {" ", " ", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecla);
    QString t = QString::fromLatin1(c.tecla);
    EXPECT_EQ(TeclaNumericaCompra(t), c.aceita);
    EXPECT_EQ(t, QString::fromLatin1(c.fica));
  }
}

}  // namespace
