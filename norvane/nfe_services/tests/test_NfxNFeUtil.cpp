// The contingency data of a DANFE and the small formatting operations of the printouts.
#include <gtest/gtest.h>

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/NfxNFeUtil.h"

using namespace nfe;

namespace {

// One note and the 36 digits expected from it. The two municipalities are separate fields because
// which one supplies the state depends on tpNF, and ufDest matters only when it is "EX".
struct CasoContingencia {
  const char* nome;
  TdfeTipoNFe tpNF;
  TdfeTipoEmissao tpEmis;
  const char* ufDest;
  int cMunDest, cMunEmit;
  const char* documentoDest;
  const char* vNF;
  const char* vICMS;
  const char* vST;
  int dia;
  const char* esperado;
};
// gtest calls this for a failing parameter, so the report shows the case's name instead of the
// struct's bytes.
void PrintTo(const CasoContingencia& c, std::ostream* os) { *os << c.nome; }

class DadosDeContingencia : public ::testing::TestWithParam<CasoContingencia> {};

}  // namespace

TEST_P(DadosDeContingencia, ThirtySixDigitsFromTheNote) {
  const auto& c = GetParam();
  TNFe nfe;
  nfe.Ide.tpNF = c.tpNF;
  nfe.Ide.tpEmis = c.tpEmis;
  // Of the date only the day reaches the digits, as two of them: 5 gives "05".
  nfe.Ide.dEmi = DataHora(2015, 3, c.dia, 14, 30);
  nfe.Dest.EnderDest.UF = c.ufDest;
  nfe.Dest.EnderDest.cMun = c.cMunDest;
  nfe.Emit.EnderEmit.cMun = c.cMunEmit;
  nfe.Dest.CNPJCPF = c.documentoDest;
  nfe.Total.ICMSTot.vNF = plat::Decimal::fromString(c.vNF);
  // ICMS and ST enter as one flag each, 1 when there is a value and 2 when it is zero; their
  // amounts do not show.
  nfe.Total.ICMSTot.vICMS = plat::Decimal::fromString(c.vICMS);
  nfe.Total.ICMSTot.vST = plat::Decimal::fromString(c.vST);
  const std::string dados = NotaUtil::DadosContingencia(nfe);
  EXPECT_EQ(c.esperado, dados);
  EXPECT_EQ(36u, dados.size());
}

// The digits are state (2), emission form (1), document (14), total in cents (14), ICMS flag, ST
// flag, day (2) and check digit. The first case reads 35, 2, 11222333000181, 00000000123456, 1, 2,
// 05, 9. Its 35 comes from the municipality 3550308, although the UF says "RJ".
INSTANTIATE_TEST_SUITE_P(
    Notas, DadosDeContingencia,
    ::testing::Values(
        // Outgoing: the recipient's state; FS-DA... forms by their digit; ICMS present, no ST.
        CasoContingencia{"saida_contingencia", tnSaida, teContingencia, "RJ", 3550308, 3304557, "11222333000181",
                         "1234.56", "10", "0", 5, "352112223330001810000000012345612059"},
        // Abroad: "99" and a zero document, whatever the municipality.
        CasoContingencia{"exterior_fsda", tnSaida, teFSDA, "EX", 9999999, 3550308, "", "1.00", "0", "0", 22,
                         "995000000000000000000000000010022221"},
        // Incoming: the issuer's state; a normal form gives 0; a CPF is padded to 14.
        CasoContingencia{"entrada_normal", tnEntrada, teNormal, "SP", 3550308, 4305108, " 12345678901 ", "0", "0", "0",
                         31, "430000123456789010000000000000022312"},
        // A document typed with its punctuation counts by its digits.
        CasoContingencia{"cnpj_pontuado", tnSaida, teContingencia, "RJ", 3550308, 3304557, "11.222.333/0001-81",
                         "1234.56", "10", "0", 5, "352112223330001810000000012345612059"},
        CasoContingencia{"svcrs_com_st", tnSaida, teSVCRS, "SP", 3550308, 0, "11222333000181", "10.5", "0", "1.5", 9,
                         "357112223330001810000000000105021096"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The check digit is a modulo 11 with weights 2 to 9 repeating from the right, over exactly 35
// digits. The first text sums to 321, remainder 2, so 11 - 2 = 9. Remainders 0 and 1 both give 0:
// thirty-four ones and an 8 sum to 199, remainder 1.
TEST(NfxNFeUtil, ContingencyCheckDigit) {
  struct Caso {
    const char* texto;
    bool ok;
    int digito;
  };
  const Caso casos[] = {
      {"35211222333000181000000001234561205", true, 9},
      {"11111111111111111111111111111111118", true, 0},   // remainder 1
      {"11111111111111111111111111111111112", true, 0},   // remainder 0
      {"11111111111111111111111111111111117", true, 1},   // remainder 10
      {"1111111111.1111111111-1111111111 11117", true, 1},  // only the digits count
      {"1111111111111111111111111111111111", false, -1},  // 34 digits
      {"111111111111111111111111111111111111", false, -1},  // 36 digits
      {"", false, -1},
  };
  for (const Caso& c : casos) {
    // Starts at -1, which is also what a refused text must leave here; a 0 would look like a real
    // digit.
    int digito = -1;
    EXPECT_EQ(c.ok, NotaUtil::DigitoContingencia(c.texto, digito)) << c.texto;
    EXPECT_EQ(c.digito, digito) << c.texto;
  }
}

TEST(NfxNFeUtil, PrintoutFormats) {
  EXPECT_EQ("3515 0340 7182 6300 0155 5500 1000 0001 2311 2345 6782",
            NotaUtil::FormatarChaveAcesso("NFe35150340718263000155550010000001231123456782"));
  EXPECT_EQ("3521 1222 3330 0018 1000 0000 0123 4561 2059",
            NotaUtil::FormatarDadosContingencia("352112223330001810000000012345612059"));
  // Seven digits are taken as a CEP that lost its leading zero and are padded on the left to
  // eight.
  EXPECT_EQ("01234-567", NotaUtil::FormatarCEP("1234567"));
  EXPECT_EQ("01310-100", NotaUtil::FormatarCEP("01310-100"));
  // No CEP, or one of zeros only, prints as nine blanks, the width of a formatted one.
  EXPECT_EQ("         ", NotaUtil::FormatarCEP(""));
  EXPECT_EQ("         ", NotaUtil::FormatarCEP("00000-000"));
  EXPECT_EQ("000.000.123", NotaUtil::FormatarNumeroDocumento(" 123 "));
  // A number longer than nine digits keeps its first nine, so the final 0 is dropped.
  EXPECT_EQ("123.456.789", NotaUtil::FormatarNumeroDocumento("1234567890"));
  // Zero or negative decimals give a mask without a decimal point.
  EXPECT_EQ("0", NotaUtil::MascaraDecimais(0));
  EXPECT_EQ("0", NotaUtil::MascaraDecimais(-2));
  EXPECT_EQ("0.000", NotaUtil::MascaraDecimais(3));
  EXPECT_EQ("AÇÃO É ÚTIL", NotaUtil::MaiusculasComAcentos("ação é útil"));
  EXPECT_EQ('/', NotaUtil::PastaDoPrograma().back());
}

TEST(NfxNFeUtil, ModelOfAValidKeyOnly) {
  // The model is digits 21 and 22 of the key, after state (2), year and month (4) and CNPJ (14).
  // It is given only when the key's check digit holds, with or without the "NFe" prefix.
  EXPECT_EQ("55", NotaUtil::ModeloDaChave("35150340718263000155550010000001231123456782"));
  EXPECT_EQ("55", NotaUtil::ModeloDaChave("NFe35150340718263000155550010000001231123456782"));
  EXPECT_EQ("", NotaUtil::ModeloDaChave("35150340718263000155550010000001231123456783"));  // wrong check digit
  EXPECT_EQ("", NotaUtil::ModeloDaChave(""));
}

TEST(NfxNFeUtil, ProcessedStatuses) {
  // The status is streamed so that a failure inside the loop names the number that caused it.
  for (int s : {100, 110, 150, 301, 302}) EXPECT_TRUE(NotaUtil::StatusProcessado(s)) << s;
  for (int s : {0, 101, 103, 104, 135, 204, 539}) EXPECT_FALSE(NotaUtil::StatusProcessado(s)) << s;
}
