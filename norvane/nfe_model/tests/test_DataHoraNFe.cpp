// Date-times as days since 30/12/1899, their parts, and the clock the NF-e routines read.
#include <gtest/gtest.h>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TextoNFe.h"

using namespace nfe;

// Day zero is 30/12/1899, so 1 January 1900 is day 2 and noon adds 0.5. DataHora throws on an
// impossible date, while CodificarDataHora returns false and leaves the output as it was, here 7.
TEST(DataHora, DiasDesde1899) {
  EXPECT_EQ(DataHora(1899, 12, 30), 0.0);
  EXPECT_EQ(DataHora(1900, 1, 1), 2.0);
  EXPECT_EQ(DataHora(2015, 3, 10), 42073.0);
  EXPECT_DOUBLE_EQ(DataHora(2015, 3, 10, 12), 42073.5);
  EXPECT_THROW(DataHora(2015, 2, 29), std::invalid_argument);
  TDateTime r = 7;
  EXPECT_FALSE(CodificarDataHora(2015, 13, 1, 0, 0, 0, r));
  EXPECT_FALSE(CodificarDataHora(2015, 1, 1, 24, 0, 0, r));
  EXPECT_EQ(r, 7);
  EXPECT_TRUE(DataValida(2016, 2, 29));
  EXPECT_FALSE(DataValida(2015, 2, 29));
}

// Most times of day have no exact binary fraction, so the parts must be rounded to the
// millisecond; plain truncation could turn a whole second into the one before it.
TEST(DataHora, PartesVoltamAoMilissegundo) {
  for (int h : {0, 9, 10, 23})
    for (int m : {0, 5, 59})
      for (int s : {0, 1, 59}) {
        const TDataHoraPartes p = DecodificarDataHora(DataHora(2026, 12, 14, h, m, s));
        EXPECT_EQ(p.ano, 2026);
        EXPECT_EQ(p.mes, 12);
        EXPECT_EQ(p.dia, 14);
        EXPECT_EQ(p.hora, h);
        EXPECT_EQ(p.minuto, m);
        EXPECT_EQ(p.segundo, s);
        EXPECT_EQ(p.milissegundo, 0);
        EXPECT_FALSE(p.Nula());
      }
  // Zero counts as no date, yet its parts still decode to the year 1899, so callers must ask
  // Nula() and not look at the year.
  const TDataHoraPartes zero = DecodificarDataHora(0);
  EXPECT_TRUE(zero.Nula());
  EXPECT_EQ(zero.ano, 1899);
  // Just under midnight rounds up to the next day's midnight.
  const TDataHoraPartes quase = DecodificarDataHora(42073.9999999999);
  EXPECT_EQ(quase.dia, 11);
  EXPECT_EQ(quase.hora, 0);
}

TEST(DataHora, DiaDaSemanaESomenteData) {
  EXPECT_EQ(DiaDaSemana(DataHora(2015, 2, 1)), 1);   // a Sunday
  EXPECT_EQ(DiaDaSemana(DataHora(2026, 12, 14)), 2); // a Monday
  EXPECT_EQ(SomenteData(DataHora(2015, 3, 10, 18, 30)), DataHora(2015, 3, 10));
}

// The clock is shared by the whole program. EXPECT lets the test go on after a failure, so the
// reset with nullptr is still reached.
TEST(Relogio, PodeSerFixadoEVoltaAoDaMaquina) {
  DefinirRelogio([] { return DataHora(2026, 12, 14, 9, 5); });
  EXPECT_EQ(Agora(), DataHora(2026, 12, 14, 9, 5));
  DefinirRelogio(nullptr);
  EXPECT_GT(Agora(), DataHora(2024, 1, 1));
}

// Lengths and cuts count characters, not UTF-8 bytes: "ação" has 4 characters in 6 bytes. A
// character outside Latin-1 becomes a single "?", however many bytes it takes.
TEST(TextoUtf8, CaracteresNaoBytes) {
  EXPECT_EQ(ComprimentoTexto("ação"), 4u);
  EXPECT_EQ(CaracteresDoTexto("aç€"), std::u32string(U"aç€"));
  EXPECT_EQ(TextoDosCaracteres(U"São"), "São");
  EXPECT_EQ(CaracteresDoTexto("S\xE3o"), std::u32string(U"São"));  // a Latin-1 byte counts as its character
  EXPECT_EQ(ComprimentoTexto("\xC3"), 1u);                          // cut short
  EXPECT_EQ(ParaLatin1("ação € 😀"), "ação ? ?");
  EXPECT_EQ(PrimeirosCaracteres("ação", 2), "aç");
  EXPECT_EQ(Aparar(" \t x \r\n"), "x");
  EXPECT_EQ(MaiusculasAscii("isento ção"), "ISENTO çãO");
}
