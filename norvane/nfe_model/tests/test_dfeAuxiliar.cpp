// Text preparation, digits, hexadecimal, state codes, the access key, taxpayer and code checks and
// the states' time zones, with the daylight-saving end of 2019.
#include <gtest/gtest.h>

#include <set>

#include "norvane/nfe_model/dfeAuxiliar.h"

using namespace nfe;

// ---- XML text ----------------------------------------------------------------------------------

TEST(PrepararTextoXml, ComAsDuasOpcoesTiraAcentosEspacosDuplosEControles) {
  // The first argument collapses runs of blanks and the third replaces accented letters. Here "ç"
  // and "ã" become "c" and "a", the two blanks on either side of "&" become one, and the leading
  // blank and final tab are trimmed.
  EXPECT_EQ(PrepararTextoXml(true, " Ação  &  Cia\t", true), "Acao &amp; Cia");
}

TEST(PrepararTextoXml, SemOpcoesSoEscapaEApara) {
  // With both options off, the inner double blanks and the accents stay. Trimming the ends and
  // escaping do not depend on the options.
  EXPECT_EQ(PrepararTextoXml(false, " Ação  &  Cia\t", false), "Ação  &amp;  Cia");
}

TEST(PrepararTextoXml, EscapaOsCincoCaracteresSemEscaparDuasVezes) {
  // "&" has to be escaped before the other characters. If it came last, the "&" of a fresh "&lt;"
  // would be escaped again and give "&amp;lt;". The apostrophe is written as the numeric reference
  // "&#39;".
  EXPECT_EQ(PrepararTextoXml(false, "a<b>\"c\"'d'&", false), "a&lt;b&gt;&quot;c&quot;&#39;d&#39;&amp;");
}

TEST(PrepararTextoXml, CaracteresForaDaTabelaViramBrancoUmPorCaractere) {
  // "º", "ª", "ñ" and a character outside Latin-1 each become one blank (then collapsed).
  EXPECT_EQ(PrepararTextoXml(false, "Nº 1ª señor €x", true), "N  1  se or  x");
  // Same input as above, now with collapsing on. "Nº 1" first becomes "N", two blanks and "1",
  // then "N 1", so blanks are collapsed after unknown characters are replaced. In the opposite
  // order the double blanks would remain.
  EXPECT_EQ(PrepararTextoXml(true, "Nº 1ª señor €x", true), "N 1 se or x");
  // The letters are matched by position with the expected text: each accented letter gives its
  // base letter in the same case, so a wrong or missing entry in the table shows up at its own
  // place.
  EXPECT_EQ(PrepararTextoXml(true, "ÀÂÊÔÛÃÕÁÉÍÓÚÇÜÎÄËÏÖÈÌÒÙàâêôûãõáéíóúçüîäëïöèìòù", true),
            "AAEOUAOAEIOUCUIAEIOEIOUaaeouaoaeioucuiaeioeiou");
}

TEST(DecodificarXml, EntidadesEReferenciasHexadecimais) {
  // "&amp;lt;" turns into "&lt;" and then into "<" in the same call. A text that stood for the
  // literal characters "&lt;" therefore comes out as "<".
  EXPECT_EQ(DecodificarXml("a &amp;lt; b"), "a < b");  // "&amp;" goes first
  EXPECT_EQ(DecodificarXml("&#x41;BC"), "ABC");
  EXPECT_EQ(DecodificarXml("&#x41;&#x41;"), "AA");
  // The number is read as a character code and written as UTF-8: E1 is 225, the letter "á", which
  // takes two bytes in the result.
  EXPECT_EQ(DecodificarXml("&#xE1;gua"), "água");
  EXPECT_EQ(DecodificarXml("  &lt;x&gt; &quot;&#39;  "), "<x> \"'");
}

TEST(DecodificarXml, ReferenciaMalFormadaNaoTravaNemFalha) {
  // Without the closing ";" the reference is left in the text as it stands, and the search still
  // ends.
  EXPECT_EQ(DecodificarXml("a &#x41 b"), "a &#x41 b");
  // Digits that are not hexadecimal leave the reference untouched, and decoding goes on to the
  // next one: "&#x42;" is still read as "B".
  EXPECT_EQ(DecodificarXml("&#xZZ; e &#x42;"), "&#xZZ; e B");
  // A reference with no digits at all is removed, unlike the two malformed cases above, which are
  // kept.
  EXPECT_EQ(DecodificarXml("&#x;fim"), "fim");
}

// ---- digits and fill ---------------------------------------------------------------------------

TEST(Digitos, FiltrosEVerificacoes) {
  EXPECT_EQ(SomenteDigitos("40.718.263/0001-55"), "40718263000155");
  EXPECT_EQ(FiltrarDigitos("a1b2"), "12");
  // An empty text passes because it holds no character that is not a digit. A caller that needs at
  // least one digit must check the length itself.
  EXPECT_TRUE(ApenasDigitos(""));
  EXPECT_TRUE(ApenasDigitos("0123"));
  EXPECT_FALSE(ApenasDigitos("12a"));
  EXPECT_TRUE(CaractereDigito('7'));
  EXPECT_FALSE(CaractereDigito('x'));
}

TEST(Digitos, InteiroComZerosGuardaOsDigitosDaDireita) {
  // InteiroComZeros takes the value first and the width second, and Int64ParaTextoPreenchido takes
  // them the other way round. They also cut on opposite sides: 123 in width 2 gives "23" here,
  // while 12345 in width 2 gives "12" below.
  EXPECT_EQ(InteiroComZeros(7, 2), "07");
  EXPECT_EQ(InteiroComZeros(123, 2), "23");
  EXPECT_EQ(InteiroComZeros(12345, 3), "345");
  EXPECT_EQ(InteiroComZeros(0, 3), "000");
  EXPECT_EQ(Int64ParaTextoPreenchido(5, 42), "00042");
  EXPECT_EQ(Int64ParaTextoPreenchido(2, 12345), "12");  // cut to its first characters
}

TEST(Digitos, AjustarNumero) {
  // With true, a number shorter than three digits is filled with zeros on the left after trimming.
  // Longer numbers, texts such as "S/N" and the empty text are returned unchanged, so an empty
  // number does not turn into "000".
  EXPECT_EQ(AjustarNumero(true, "5"), "005");
  EXPECT_EQ(AjustarNumero(true, " 12 "), "012");
  EXPECT_EQ(AjustarNumero(true, "S/N"), "S/N");
  EXPECT_EQ(AjustarNumero(true, "1234"), "1234");
  EXPECT_EQ(AjustarNumero(false, "5"), "5");
  EXPECT_EQ(AjustarNumero(true, ""), "");
}

TEST(Hexadecimal, LeituraEFalhas) {
  // Both letter cases are accepted: "1F" is 1 * 16 + 15 = 31. A foreign character or an empty text
  // throws instead of giving 0, which could be mistaken for a real value.
  EXPECT_EQ(HexParaInteiro("1F"), 31);
  EXPECT_EQ(HexParaInteiro("ff"), 255);
  EXPECT_THROW(HexParaInteiro("G1"), std::invalid_argument);
  EXPECT_THROW(HexParaInteiro(""), std::invalid_argument);
  EXPECT_EQ(HexParaCaracteres("414243"), "ABC");
  EXPECT_EQ(HexParaCaracteres("41424"), std::string("AB") + '\x04');  // a last single character alone
  EXPECT_THROW(HexParaCaracteres("4G"), std::invalid_argument);
  // HexParaTexto is the tolerant reader. It trims the text, drops an unpaired last character where
  // HexParaCaracteres turns it into a byte, and writes a blank for a pair it cannot read, as "ZZ"
  // in the next case.
  EXPECT_EQ(HexParaTexto(" 41424 "), "AB");
  EXPECT_EQ(HexParaTexto("41ZZ43"), "A C");
  EXPECT_EQ(HexParaTexto("E1"), "á");
}

TEST(Busca, PosicaoListaETroca) {
  // The sought text comes first. Positions count from 1, which leaves 0 free to mean not found.
  // "ab" stands at 3 and 6 in "xxabxab", so a search from 4 finds 6 and a search from 7 finds
  // nothing.
  EXPECT_EQ(PosicaoDesde("ab", "xxabxab", 1), 3u);
  EXPECT_EQ(PosicaoDesde("ab", "xxabxab", 4), 6u);
  EXPECT_EQ(PosicaoDesde("ab", "xxabxab", 7), 0u);
  EXPECT_EQ(PosicaoDesde("zz", "xxabxab"), 0u);
  // The test asks whether the text holds an item of the list, not the reverse: a tag name followed
  // by attributes matches "obsCont", while "obs", a mere piece of an item, does not.
  EXPECT_TRUE(ContemNaLista("obsCont xCampo=\"a\"", "|obsCont|obsFisco|"));
  EXPECT_FALSE(ContemNaLista("obs", "|obsCont|obsFisco|"));
  EXPECT_FALSE(ContemNaLista("det", "|obsCont|det"));  // an item after the last "|" is ignored
  // The item between two bars is empty here. It must not count as a match, or it would match
  // whatever text is given.
  EXPECT_FALSE(ContemNaLista("x", "||"));
  // With these two arguments the matches are removed. The comparison respects case: "A" is taken
  // out of "aAa" and both "a" stay.
  EXPECT_EQ(TrocarTudo("-", "12-34-5"), "12345");
  EXPECT_EQ(TrocarTudo("A", "aAa"), "aa");
  EXPECT_EQ(CopiaTexto("x"), "x");
  EXPECT_EQ(EscolherValor(true, 1, 2), 1);
  EXPECT_EQ(EscolherValor<std::string>(false, "a", "b"), "b");
}

// ---- states ------------------------------------------------------------------------------------

TEST(Estados, CodigosESiglas) {
  // The 27 abbreviations and their codes, used for both directions and both validity checks, so a
  // pair that is wrong in one function alone also fails.
  const std::pair<const char*, int> ufs[] = {
      {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
      {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
      {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
  for (const auto& [sigla, codigo] : ufs) {
    EXPECT_EQ(SiglaDoCodigoUF(codigo), sigla);
    EXPECT_EQ(CodigoDaSiglaUF(sigla), codigo);
    EXPECT_TRUE(CodigoUFValido(codigo));
    EXPECT_TRUE(SiglaUFValida(sigla));
  }
  // 90 and 91 read as "DF", but "DF" writes 53, so these two codes do not survive a round trip.
  EXPECT_EQ(SiglaDoCodigoUF(90), "DF");
  EXPECT_EQ(SiglaDoCodigoUF(91), "DF");
  EXPECT_EQ(SiglaDoCodigoUF(99), "");
  EXPECT_EQ(SiglaDoCodigoUF(0), "");
  EXPECT_EQ(SiglaDoCodigoUF(1), "");
  // "EX" has no code and gives 0, although SiglaUFValida accepts it below. A result of 0 therefore
  // does not prove that the abbreviation is invalid. Lower case is refused by both functions.
  EXPECT_EQ(CodigoDaSiglaUF("EX"), 0);
  EXPECT_EQ(CodigoDaSiglaUF("sp"), 0);
  EXPECT_EQ(CodigoDaSiglaUF("XX"), 0);
  EXPECT_TRUE(CodigoUFValido(90));
  EXPECT_TRUE(CodigoUFValido(91));
  EXPECT_FALSE(CodigoUFValido(92));
  EXPECT_TRUE(SiglaUFValida("EX"));
  EXPECT_FALSE(SiglaUFValida("sp"));
  EXPECT_FALSE(SiglaUFValida(""));
}

// ---- taxpayer numbers --------------------------------------------------------------------------

TEST(CNPJeCPF, DigitosVerificadores) {
  // First check digit: the twelve digits weighted 5, 4, 3, 2, 9 down to 2 add up to 193, 193 mod
  // 11 = 6 and 11 - 6 = 5. With that 5 included and the weights starting at 6 the sum is 171,
  // again remainder 6 and digit 5.
  EXPECT_TRUE(CNPJValido("40718263000155"));
  // Here the second check digit is wrong and in the next case the first one, so both are shown to
  // be compared.
  EXPECT_FALSE(CNPJValido("40718263000156"));
  EXPECT_FALSE(CNPJValido("40718263000145"));
  EXPECT_FALSE(CNPJValido("40.718.263/0001-55"));  // callers pass digits
  EXPECT_FALSE(CNPJValido("4071826300015"));
  EXPECT_FALSE(CNPJValido("4071826300015X"));
  // Zeros add up to 0, which gives check digits 0 and 0, so the number passes. There is no
  // separate rule against it.
  EXPECT_TRUE(CNPJValido("00000000000000"));
  EXPECT_TRUE(CNPJValido("11222333000181"));
  // Weights 10 down to 2 give 295, remainder 9, digit 2. Weights 11 down to 2, with that digit
  // included, give 347, remainder 6, digit 5.
  EXPECT_TRUE(CPFValido("52998224725"));
  EXPECT_TRUE(CPFValido("11144477735"));
  EXPECT_FALSE(CPFValido("52998224726"));
  EXPECT_FALSE(CPFValido("52998224715"));
  EXPECT_FALSE(CPFValido("529.982.247-25"));
  EXPECT_FALSE(CPFValido("5299822472"));
  EXPECT_FALSE(CPFValido("5299822472a"));
  EXPECT_TRUE(CPFValido("11111111111"));  // no extra rule against equal digits
}

// ---- the access key ----------------------------------------------------------------------------

TEST(ChaveDeAcesso, ExemploComCodigoNumericoDado) {
  std::string chave;
  // After the date come the emission type, the number, the series and the model. Several
  // neighbours are plain integers, so swapping two of them compiles and gives a wrong key without
  // an error.
  ASSERT_TRUE(GerarChaveAcesso(chave, 35, 12345678, "40718263000155", DataHora(2015, 3, 10, 14, 30), 1, 123, 1, 55));
  // The parts are 35, 1503, the CNPJ, 55, 001, 000000123, 1, 12345678 and the check digit 2. That
  // digit comes from weights 2 to 9 repeated from the right: the sum is 570, 570 mod 11 = 9 and 11
  // - 9 = 2.
  EXPECT_EQ(chave, "NFe35150340718263000155550010000001231123456782");
  EXPECT_EQ(chave.size(), 47u);
  EXPECT_EQ(UltimoDigito(chave), 2);
  EXPECT_TRUE(ChaveAcessoValida(chave));
  // The key is accepted with the three letters in front and also as bare digits.
  EXPECT_TRUE(ChaveAcessoValida(chave.substr(3)));
  EXPECT_EQ(CodigoNumericoDaChave(chave, 3.10), 12345678);
  // Before 3.10 the numeric code had nine digits, so version 1.10 reads one position further left
  // and takes in the emission type 1: 1 and 12345678 become 112345678.
  EXPECT_EQ(CodigoNumericoDaChave(chave, 1.10), 112345678);
}

TEST(ChaveDeAcesso, CodigoNumericoDerivadoZeroESorteado) {
  EXPECT_EQ(CodigoNumericoDerivado(123), 81837610);
  std::string chave;
  // The numeric code has three special values: -1 derives it from the number, -2 writes zeros and
  // 0 draws one at random. A caller that leaves it at 0 gets a different key on each call.
  ASSERT_TRUE(GerarChaveAcesso(chave, 35, -1, "40718263000155", DataHora(2015, 3, 10), 1, 123, 1, 55));
  EXPECT_EQ(CodigoNumericoDaChave(chave, 3.10), 81837610);
  ASSERT_TRUE(GerarChaveAcesso(chave, 35, -2, "40718263000155", DataHora(2015, 3, 10), 1, 123, 1, 55));
  EXPECT_EQ(CodigoNumericoDaChave(chave, 3.10), 0);
  EXPECT_TRUE(ChaveAcessoValida(chave));
  std::set<int> sorteados;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, 0, "40718263000155", DataHora(2015, 3, 10), 1, 123, 1, 55));
    const int codigo = CodigoNumericoDaChave(chave, 3.10);
    EXPECT_GT(codigo, 0);
    EXPECT_LE(codigo, 99999998);
    EXPECT_TRUE(ChaveAcessoValida(chave));
    sorteados.insert(codigo);
  }
  // Twenty draws may repeat by chance, so the test asks for more than 15 different codes instead
  // of 20. A constant or barely changing code still fails.
  EXPECT_GT(sorteados.size(), 15u);
}

TEST(ChaveDeAcesso, EmitentePessoaFisicaEValoresLargos) {
  std::string chave;
  // A person's CPF takes the 14 positions with zeros on the left, and the key is valid.
  ASSERT_TRUE(GerarChaveAcesso(chave, 35, 1, "529.982.247-25", DataHora(2015, 3, 10), 1, 123, 1, 55));
  // Position 9 is the start of the issuer: 3 letters, 2 digits of state and 4 of year and month
  // come before it. The punctuation of the CPF is dropped before the zeros are added.
  EXPECT_EQ(chave.substr(9, 14), "00052998224725");
  EXPECT_TRUE(ChaveAcessoValida(chave)) << chave;
  ASSERT_TRUE(GerarChaveAcessoCTe(chave, 35, 1, "52998224725", DataHora(2015, 3, 10), 123, 1, 57));
  EXPECT_EQ(chave.substr(9, 14), "00052998224725");
  // Numbers wider than their fields keep their rightmost digits.
  ASSERT_TRUE(GerarChaveAcesso(chave, 135, 1, "40718263000155", DataHora(2015, 3, 10), 11, 1234567890, 1001, 155));
  // State 135 keeps "35", model 155 keeps "55", series 1001 keeps "001", number 1234567890 keeps
  // "234567890" and emission type 11 keeps "1". The fixed widths hold the later fields at their
  // positions.
  EXPECT_EQ(chave.substr(3, 2), "35");
  EXPECT_EQ(chave.substr(23, 2), "55");
  EXPECT_EQ(chave.substr(25, 3), "001");
  EXPECT_EQ(chave.substr(28, 9), "234567890");
  EXPECT_EQ(chave.substr(37, 1), "1");
}

TEST(ChaveDeAcesso, NumerosNegativosNaoFormamChave) {
  // The variable starts with a text so that the test can see it emptied: after a failure no
  // earlier key is left for the caller to use.
  std::string chave = "antiga";
  EXPECT_FALSE(GerarChaveAcesso(chave, 35, 1, "40718263000155", DataHora(2015, 3, 10), 1, -5, 1, 55));
  EXPECT_EQ(chave, "");
}

TEST(ChaveDeAcesso, DigitoEValidacao) {
  int dv = -1;
  // The input must be exactly the 43 digits before the check digit. The two refused cases have 42
  // and 44.
  EXPECT_TRUE(DigitoChaveAcesso(dv, "3515034071826300015555001000000123112345678"));
  EXPECT_EQ(dv, 2);
  EXPECT_FALSE(DigitoChaveAcesso(dv, "351503407182630001555500100000012311234567"));
  EXPECT_FALSE(DigitoChaveAcesso(dv, "35150340718263000155550010000001231123456781"));
  const std::string boa = "35150340718263000155550010000001231123456782";
  EXPECT_TRUE(ChaveAcessoValida(boa));
  EXPECT_FALSE(ChaveAcessoValida(boa.substr(0, 43) + "3"));  // wrong check digit
  EXPECT_FALSE(ChaveAcessoValida(boa.substr(0, 43)));
  // Right check digits, refused fields.
  const auto comDigito = [](std::string corpo) {
    int d = 0;
    DigitoChaveAcesso(d, corpo);
    return corpo + std::to_string(d);
  };
  // In these three keys the check digit is computed for the altered body, so a refusal can come
  // only from the field itself: month 13, state 99, or a CNPJ ending in 56 instead of 55.
  const std::string mes13 = comDigito("3515134071826300015555001000000123112345678");
  const std::string uf99 = comDigito("9915034071826300015555001000000123112345678");
  const std::string cnpjRuim = comDigito("3515034071826300015655001000000123112345678");
  EXPECT_FALSE(ChaveAcessoValida(mes13));
  EXPECT_FALSE(ChaveAcessoValida(uf99));
  EXPECT_FALSE(ChaveAcessoValida(cnpjRuim));
  // A valid key with another code: the last digit goes from 8 to 0, which takes 8 * 2 = 16 off the
  // sum of 570. 554 mod 11 = 4 gives the check digit 7.
  EXPECT_TRUE(ChaveAcessoValida(comDigito("3515034071826300015555001000000123112345670")));
  // A person as issuer: the CPF after three zeros; padded on the right, with a wrong check digit
  // or without the zeros in front it is refused.
  EXPECT_TRUE(ChaveAcessoValida(comDigito("3515030005299822472555001000000123112345678")));
  EXPECT_TRUE(ChaveAcessoValida(comDigito("3515030001114447773555001000000123112345678")));
  EXPECT_FALSE(ChaveAcessoValida(comDigito("3515035299822472500055001000000123112345678")));
  EXPECT_FALSE(ChaveAcessoValida(comDigito("3515030005299822472655001000000123112345678")));
  EXPECT_FALSE(ChaveAcessoValida(comDigito("3515031005299822472555001000000123112345678")));
}

TEST(ChaveDeAcesso, AnoMesEChaveDoCTe) {
  // Two digits of year, then two of month: "1503" is month 03 of year 15. The month must lie
  // between 01 and 12.
  EXPECT_TRUE(AnoMesValido("1503"));
  EXPECT_TRUE(AnoMesValido("9912"));
  EXPECT_FALSE(AnoMesValido("1513"));
  EXPECT_FALSE(AnoMesValido("1500"));
  EXPECT_FALSE(AnoMesValido("150"));
  EXPECT_FALSE(AnoMesValido("15a3"));
  std::string chave;
  // This key has no argument for the emission type, and its numeric code takes nine digits instead
  // of eight. Both forms therefore come to 43 digits before the check digit and 47 characters with
  // the letters.
  ASSERT_TRUE(GerarChaveAcessoCTe(chave, 35, 123456789, "40718263000155", DataHora(2015, 3, 10), 123, 1, 57));
  EXPECT_EQ(chave.substr(0, 3), "CTe");
  EXPECT_EQ(chave.size(), 47u);
  EXPECT_EQ(chave.substr(3, 43), "3515034071826300015557001000000123123456789");
  int dv = 0;
  DigitoChaveAcesso(dv, chave.substr(3, 43));
  EXPECT_EQ(UltimoDigito(chave), dv);
  EXPECT_EQ(UltimoDigito(""), 0);
}

// ---- other codes -------------------------------------------------------------------------------

TEST(Codigos, Municipio) {
  // This code passes as a special case: 99 is no state, and its last digit is not the check digit
  // of the first six.
  EXPECT_TRUE(CodigoMunicipioValido(9999999));
  // Weights 1 and 2 alternate and the digits of each product are added: 3 + 1 + 5 + 0 + 3 + 0 =
  // 12, and 20 - 12 = 8, the last digit.
  EXPECT_TRUE(CodigoMunicipioValido(3550308));  // São Paulo
  EXPECT_TRUE(CodigoMunicipioValido(4106902));  // Curitiba
  EXPECT_FALSE(CodigoMunicipioValido(3550307));
  // The first six digits give 19, so the computed digit would be 1. The code passes by the list
  // alone, and 2201910 fails both ways.
  EXPECT_TRUE(CodigoMunicipioValido(2201919));   // listed although its digit differs
  EXPECT_FALSE(CodigoMunicipioValido(2201910));  // same first six digits, not listed
  EXPECT_FALSE(CodigoMunicipioValido(3500000));  // digits 3-6 "0000"
  EXPECT_FALSE(CodigoMunicipioValido(9950308));  // no such state
  EXPECT_FALSE(CodigoMunicipioValido(355030));
  EXPECT_FALSE(CodigoMunicipioValido(0));
}

TEST(Codigos, Pais) {
  EXPECT_TRUE(CodigoPaisValido(1058));
  // 1*4 + 5*3 + 0*2 = 19, 19 mod 11 = 8 and 11 - 8 = 3, not 4. The list must be consulted before
  // the check digit, or this code would be refused.
  EXPECT_TRUE(CodigoPaisValido(1504));  // listed although its digit differs
  EXPECT_TRUE(CodigoPaisValido(132));
  // Unlisted codes pass exactly when the fourth digit is their check digit.
  EXPECT_TRUE(CodigoPaisValido(1236));   // 1*4 + 2*3 + 3*2 = 16, 16 mod 11 = 5, 11 - 5 = 6
  EXPECT_FALSE(CodigoPaisValido(1235));
  EXPECT_TRUE(CodigoPaisValido(116));    // 0116: 0 + 3 + 2 = 5, 11 - 5 = 6
  EXPECT_FALSE(CodigoPaisValido(110));
  EXPECT_FALSE(CodigoPaisValido(10000));
  EXPECT_FALSE(CodigoPaisValido(-1));
}

TEST(Codigos, ListaDeServicosModeloEISUF) {
  // An item is its group times 100 plus the item within it, so 716 is 7.16. The list has gaps: 714
  // and 715 are refused although 716 is accepted, so a test by range would not do.
  for (int item : {101, 108, 201, 302, 401, 423, 716, 1001, 1708, 1724, 2001, 2003, 2504, 4001})
    EXPECT_TRUE(ItemListaServicoValido(item)) << item;
  for (int item : {0, 109, 202, 301, 714, 715, 1301, 1707, 4002, 2005})
    EXPECT_FALSE(ItemListaServicoValido(item)) << item;
  int total = 0;
  for (int item = 0; item < 5000; ++item) total += ItemListaServicoValido(item);
  // The true results are added as 1. The total catches a row that was added or lost among the
  // items not named above.
  EXPECT_EQ(total, 193);
  EXPECT_TRUE(ModeloNFReferenciadaValido(1));
  EXPECT_FALSE(ModeloNFReferenciadaValido(2));
  // The ninth character weighs 1 in its own sum: S = 9 + 1 = 10, d = 11 - 10 = 1.
  EXPECT_TRUE(ISUFValida("100000001"));
  // S = 9 + 2 = 11 leaves remainder 0, which does not lead to the digit 2.
  EXPECT_FALSE(ISUFValida("100000002"));
  EXPECT_TRUE(ISUFValida("1000000012"));  // only the first nine characters are weighed
  EXPECT_FALSE(ISUFValida("12345678"));
  EXPECT_FALSE(ISUFValida("12345678a"));
}

// ---- time zones --------------------------------------------------------------------------------

TEST(FusoHorario, Exemplosde2015) {
  const TDateTime janeiro = DataHora(2015, 1, 10, 12);
  const TDateTime marco = DataHora(2015, 3, 10, 12);
  // São Paulo moves from -03:00 to -02:00 in January because of daylight saving, and Mato Grosso
  // from -04:00 to -03:00. Amazonas, Bahia and Acre keep their offset in the cases below.
  EXPECT_EQ(FusoHorarioDaUF("SP", janeiro), "-02:00");
  EXPECT_EQ(FusoHorarioDaUF("SP", marco), "-03:00");
  EXPECT_EQ(FusoHorarioDaUF("MT", janeiro), "-03:00");
  EXPECT_EQ(FusoHorarioDaUF("MT", marco), "-04:00");
  EXPECT_EQ(FusoHorarioDaUF("AM", janeiro), "-04:00");
  EXPECT_EQ(FusoHorarioDaUF("BA", janeiro), "-03:00");
  EXPECT_EQ(FusoHorarioDaUF("AC", janeiro), "-05:00");
  EXPECT_EQ(FusoHorarioDaUF("AC", marco), "-05:00");
  EXPECT_EQ(FusoHorarioDaUF("90", janeiro), FusoHorarioDaUF("DF", janeiro));
  EXPECT_EQ(FusoHorarioDaUF("91", janeiro), "-02:00");
  EXPECT_EQ(FusoHorarioDaUF("", janeiro), "-02:00");
  // An unknown state gives an empty text, and so does "EX", which SiglaUFValida accepts. A caller
  // must be ready for a missing offset.
  EXPECT_EQ(FusoHorarioDaUF("XX", janeiro), "");
  EXPECT_EQ(FusoHorarioDaUF("EX", janeiro), "");
}

TEST(FusoHorario, MesmosEstadosEm2026NaoTemHorarioDeVerao) {
  const TDateTime janeiro = DataHora(2026, 1, 10, 12);
  const TDateTime dezembro = DataHora(2026, 12, 14, 9, 5);
  // One date lies in January and one in December, months that fell inside the old daylight-saving
  // period, so a rule still applied after 2019 would show here.
  for (TDateTime d : {janeiro, dezembro}) {
    EXPECT_EQ(FusoHorarioDaUF("SP", d), "-03:00");
    EXPECT_EQ(FusoHorarioDaUF("MT", d), "-04:00");
    EXPECT_EQ(FusoHorarioDaUF("AM", d), "-04:00");
    EXPECT_EQ(FusoHorarioDaUF("BA", d), "-03:00");
    EXPECT_EQ(FusoHorarioDaUF("AC", d), "-05:00");
    EXPECT_EQ(FusoHorarioDaUF("90", d), "-03:00");
    EXPECT_FALSE(HorarioDeVerao("SP", d));
  }
}

TEST(FusoHorario, UltimoPeriodoTerminouEm17DeFevereirode2019) {
  EXPECT_TRUE(HorarioDeVerao("SP", DataHora(2019, 2, 16, 23, 59, 59)));
  // Midnight of 17/02/2019 is already outside, unlike the last day of earlier periods, whose
  // midnight still counts (see the test of 22/02/2015 below).
  EXPECT_FALSE(HorarioDeVerao("SP", DataHora(2019, 2, 17)));
  EXPECT_FALSE(HorarioDeVerao("SP", DataHora(2019, 11, 20)));
  EXPECT_FALSE(HorarioDeVerao("RS", DataHora(2020, 1, 15)));
  EXPECT_EQ(FusoHorarioDaUF("SP", DataHora(2019, 2, 16, 12)), "-02:00");
  EXPECT_EQ(FusoHorarioDaUF("SP", DataHora(2019, 2, 17, 12)), "-03:00");
  // The rules of the time hold before that day.
  EXPECT_TRUE(HorarioDeVerao("SP", DataHora(2018, 10, 21)));
  EXPECT_FALSE(HorarioDeVerao("SP", DataHora(2018, 10, 20, 23)));
}

TEST(FusoHorario, DiaFinalSoContaAMeiaNoite) {
  // The end is compared as a date and time at 00:00. Exactly midnight is still inside, and 10:00
  // on the same day is past it.
  EXPECT_EQ(FusoHorarioDaUF("SP", DataHora(2015, 2, 22)), "-02:00");
  EXPECT_EQ(FusoHorarioDaUF("SP", DataHora(2015, 2, 22, 10)), "-03:00");
  EXPECT_TRUE(HorarioDeVerao("SP", DataHora(2014, 10, 19)));
  EXPECT_FALSE(HorarioDeVerao("SP", DataHora(2014, 10, 18, 23, 59)));
  EXPECT_FALSE(HorarioDeVerao("BA", DataHora(2015, 1, 10)));
  EXPECT_FALSE(HorarioDeVerao("sp", DataHora(2015, 1, 10)));
}

TEST(FusoHorario, FimDoPeriodoECarnaval) {
  EXPECT_EQ(FimHorarioVerao(2012), DataHora(2012, 2, 26));  // the third Sunday, 19/02, was Carnival Sunday
  EXPECT_EQ(TerceiroDomingo(2012, 2), DataHora(2012, 2, 19));
  // Easter fell on 5/4/2015, so Carnival Sunday, 49 days earlier, was 15/02, the third Sunday. The
  // end moves one week to 22/02. In 2016 Carnival Sunday was 7/02 and the third Sunday, 21/02,
  // stands.
  EXPECT_EQ(FimHorarioVerao(2015), DataHora(2015, 2, 22));
  EXPECT_EQ(FimHorarioVerao(2016), DataHora(2016, 2, 21));
  EXPECT_EQ(InicioHorarioVerao(2014), DataHora(2014, 10, 19));
  EXPECT_EQ(InicioHorarioVerao(2011), DataHora(2011, 10, 16));
  EXPECT_EQ(DomingoDePascoa(2015), DataHora(2015, 4, 5));
  EXPECT_EQ(DomingoDePascoa(2012), DataHora(2012, 4, 8));
  EXPECT_EQ(DomingoDePascoa(2016), DataHora(2016, 3, 27));
  // Carnival Tuesday is 47 days before Easter: from 5/4/2015 back to 17/02/2015.
  EXPECT_EQ(TercaDeCarnaval(2015), DataHora(2015, 2, 17));
  EXPECT_EQ(TerceiroDomingo(2015, 2), DataHora(2015, 2, 15));
  EXPECT_EQ(TerceiroDomingo(2026, 10), DataHora(2026, 10, 18));
  // 2011-2012: inside on 25/02/2012 because the period was lengthened.
  EXPECT_TRUE(HorarioDeVerao("RJ", DataHora(2012, 2, 25, 12)));
  EXPECT_FALSE(HorarioDeVerao("RJ", DataHora(2012, 2, 26, 12)));
}

TEST(DataHoraXml, SemFuso) {
  // Month, day, hour, minute and second are padded to two digits. No offset is added, so a caller
  // that needs one must append the text of FusoHorarioDaUF.
  EXPECT_EQ(DataHoraXml(DataHora(2015, 3, 10, 14, 5, 9)), "2015-03-10T14:05:09");
  EXPECT_EQ(DataHoraXml(DataHora(2026, 12, 31, 23, 59, 59)), "2026-12-31T23:59:59");
}
