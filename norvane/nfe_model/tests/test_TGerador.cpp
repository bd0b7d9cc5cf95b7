// The element writer: every field kind with its formats, presence rules and alerts, the groups
// with their alert path and indentation, the taxpayer-number writer, saving and the TXT side.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TGerador.h"

using namespace nfe;

namespace {

// Month, day, minute and second have one digit each, so a format that forgets its leading zeros
// fails.
const TDateTime kMarco5 = DataHora(2015, 3, 5, 14, 7, 9);

// One row of the table below. The name also becomes part of the test's name, so it has to be
// unique and hold only letters, digits and underscores.
struct Caso {
  const char* nome;
  TTipoCampo tipo;
  int min, max, ocorrencia;
  TValorCampo valor;
  const char* xml;     // what the element adds to the XML
  const char* alerta;  // the alert's message part, "" for none
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure,
// instead of the bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class CampoPorTipo : public ::testing::TestWithParam<Caso> {};

// Each case runs on its own TGerador, so no text or alert carries over from the case before.
TEST_P(CampoPorTipo, EscreveOTextoEOAlertaDoCampo) {
  const Caso& c = GetParam();
  TGerador g;
  g.EscreverCampo(c.tipo, "X01", "campo", c.min, c.max, c.ocorrencia, c.valor, "Descrição");
  // Checked for the cases with an alert too: an alert reports the value but does not keep the
  // element from being written.
  EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
  if (*c.alerta) {
    // ASSERT stops the test here when the count is wrong, so the index below cannot run past an
    // empty list.
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], std::string("TAG: ID:X01/campo(Descrição) - ") + c.alerta + ".");
  } else {
    // The message after << is evaluated only on failure, when the list has at least one entry, so
    // the index is valid.
    EXPECT_TRUE(g.ListaDeAlertas.empty()) << g.ListaDeAlertas[0];
  }
}

// Occurrence 0 lets an empty or zero value vanish, while 1 writes the element anyway. A mandatory
// empty text is reported unless its minimum is 0. For decimals the point is not counted:
// 1234567890123.45 has 13 + 2 = 15 digits and fits a maximum of 15. Text length is checked in
// characters, and a single letter is not reported as short even with a minimum of 2. An optional
// hour at midnight is left out although its date is set, because only the time part counts.
const Caso kCasos[] = {
    // Integers: fixed width pads; a wider value is written whole and reported.
    {"inteiro_preenchido", tcInteiro, 2, 2, 1, 7, "<campo>07</campo>", ""},
    {"inteiro_largo_inteiro", tcInteiro, 2, 2, 1, 355, "<campo>355</campo>",
     "Tamanho maior que o máximo permitido [355]"},
    {"inteiro_sem_largura_fixa", tcInteiro, 1, 9, 1, 123, "<campo>123</campo>", ""},
    {"inteiro_opcional_zero_omitido", tcInteiro, 1, 9, 0, 0, "", ""},
    {"inteiro_obrigatorio_zero", tcInteiro, 1, 9, 1, 0, "<campo>0</campo>", ""},
    {"inteiro_de_texto", tcInteiro, 1, 4, 1, std::string("04"), "<campo>4</campo>", ""},
    {"inteiro_largo_sem_largura_fixa", tcInteiro, 1, 3, 1, 1234, "<campo>1234</campo>",
     "Tamanho maior que o máximo permitido [1234]"},
    // Decimals: rounded to the kind's places, "." as separator, max counts digits only.
    {"decimal2", tcDecimal2, 1, 15, 1, plat::Decimal::fromString("1234.5"),
     "<campo>1234.50</campo>", ""},
    {"decimal2_arredonda", tcDecimal2, 1, 15, 1, plat::Decimal::fromString("2.345"),
     "<campo>2.35</campo>", ""},
    {"decimal2_negativo_arredonda", tcDecimal2, 1, 15, 1, plat::Decimal::fromString("-2.345"),
     "<campo>-2.35</campo>", ""},
    {"decimal2_quinze_digitos", tcDecimal2, 1, 15, 1,
     plat::Decimal::fromString("1234567890123.45"), "<campo>1234567890123.45</campo>", ""},
    {"decimal2_dezesseis_digitos", tcDecimal2, 1, 15, 1,
     plat::Decimal::fromString("12345678901234.56"), "<campo>12345678901234.56</campo>",
     "Tamanho maior que o máximo permitido [12345678901234.56]"},
    {"decimal2_opcional_zero_omitido", tcDecimal2, 1, 15, 0, plat::Decimal(), "", ""},
    {"decimal2_obrigatorio_zero", tcDecimal2, 1, 15, 1, plat::Decimal(), "<campo>0.00</campo>", ""},
    {"decimal3", tcDecimal3, 1, 15, 0, plat::Decimal::fromString("1.5"), "<campo>1.500</campo>", ""},
    {"decimal4", tcDecimal4, 0, 15, 1, 2, "<campo>2.0000</campo>", ""},
    {"decimal6", tcDecimal6, 1, 15, 1, plat::Decimal::fromString("0.1234567"),
     "<campo>0.123457</campo>", ""},
    {"decimal10_de_double", tcDecimal10, 0, 21, 1, 10.5, "<campo>10.5000000000</campo>", ""},
    {"decimal10_double_inexato", tcDecimal10, 0, 21, 1, 0.1 + 0.2, "<campo>0.3000000000</campo>", ""},
    // Texts.
    {"texto", tcTexto, 1, 60, 1, std::string("  Venda  "), "<campo>Venda</campo>", ""},
    {"texto_obrigatorio_vazio", tcTexto, 1, 60, 1, std::string(""), "<campo/>", "Nenhum valor informado"},
    {"texto_obrigatorio_vazio_min0", tcTexto, 0, 14, 1, std::string(""), "<campo/>", ""},
    {"texto_obrigatorio_brancos", tcTexto, 1, 60, 1, std::string("   "), "<campo/>",
     "Nenhum valor informado"},
    {"texto_opcional_vazio", tcTexto, 1, 60, 0, std::string(""), "", ""},
    // Texts that the preparation empties count as empty texts.
    {"texto_so_letras_chinesas", tcTexto, 2, 60, 1, std::string("北京贸易"), "<campo/>",
     "Nenhum valor informado"},
    {"texto_so_espaco_inseparavel", tcTexto, 2, 60, 1, std::string("\u00A0"), "<campo/>",
     "Nenhum valor informado"},
    {"texto_so_euro", tcTexto, 1, 60, 1, std::string("€"), "<campo/>", "Nenhum valor informado"},
    {"texto_esvaziado_min0", tcTexto, 0, 14, 1, std::string("€ €"), "<campo/>", ""},
    {"texto_opcional_esvaziado", tcTexto, 1, 60, 0, std::string("北京 €"), "", ""},
    {"texto_com_euro_fica_o_resto", tcTexto, 2, 60, 1, std::string("€ Loja"), "<campo>Loja</campo>", ""},
    {"texto_uma_letra_nao_e_curto", tcTexto, 2, 60, 1, std::string("A"), "<campo>A</campo>", ""},
    {"texto_curto", tcTexto, 3, 60, 1, std::string("AB"), "<campo>AB</campo>",
     "Tamanho menor que o mínimo permitido [AB]"},
    {"texto_longo", tcTexto, 1, 3, 1, std::string("ABCD"), "<campo>ABCD</campo>",
     "Tamanho maior que o máximo permitido [ABCD]"},
    {"texto_conta_caracteres_nao_bytes", tcTexto, 1, 4, 1, std::string("Ação"), "<campo>Acao</campo>", ""},
    {"texto_escapado", tcTexto, 1, 60, 1, std::string("A & B < C"), "<campo>A &amp; B &lt; C</campo>", ""},
    {"texto_brancos_duplos", tcTexto, 1, 60, 1, std::string("A  B"), "<campo>A B</campo>", ""},
    {"texto_com_tabulacao", tcTexto, 1, 60, 1, std::string("x\ty"), "<campo>x y</campo>", ""},
    {"texto_aspas", tcTexto, 1, 60, 1, std::string("O'Neil \"J\""), "<campo>O&#39;Neil &quot;J&quot;</campo>", ""},
    {"texto_de_inteiro", tcTexto, 1, 2, 1, 12, "<campo>12</campo>", ""},
    // Digits-only texts.
    {"especial", tcEspecial, 4, 4, 1, std::string("5102"), "<campo>5102</campo>", ""},
    {"especial_invalido", tcEspecial, 4, 4, 1, std::string("12A4"), "<campo>12A4</campo>",
     "Conteúdo inválido"},
    {"especial_vazio_passa", tcEspecial, 0, 4, 1, std::string(""), "<campo/>", ""},
    // Dates and times.
    {"data", tcData, 10, 10, 1, kMarco5, "<campo>2015-03-05</campo>", ""},
    {"data_hora", tcDataHora, 19, 19, 1, kMarco5, "<campo>2015-03-05T14:07:09</campo>", ""},
    {"data_digitos", tcDataDigitos, 8, 8, 1, kMarco5, "<campo>20150305</campo>", ""},
    {"data_br", tcDataBR, 10, 10, 1, kMarco5, "<campo>05/03/2015</campo>", ""},
    {"hora", tcHora, 8, 8, 1, kMarco5, "<campo>14:07:09</campo>", ""},
    {"hora_digitos", tcHoraDigitos, 6, 6, 1, kMarco5, "<campo>140709</campo>", ""},
    {"data_nula_opcional", tcData, 10, 10, 0, 0.0, "", ""},
    {"data_nula_obrigatoria", tcData, 10, 10, 1, 0.0, "<campo/>", "Nenhum valor informado"},
    {"data_hora_nula_opcional", tcDataHora, 19, 19, 0, 0.0, "", ""},
    {"hora_meia_noite_opcional", tcHora, 8, 8, 0, DataHora(2015, 3, 5), "", ""},
};

// Uses the case name as the test suffix, so a single row can be picked with a filter instead of by
// its index.
INSTANTIATE_TEST_SUITE_P(Tipos, CampoPorTipo, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TGerador, IdETagSaoAparadosEOFormatoPadraoMostraOCaminho) {
  TGerador g;
  // Puts "<ide>" on the alert path. The table cases open no group, which is why their alerts show
  // nothing between "TAG:" and " ID:".
  g.AbrirFecharGrupo("ide", "B01");
  // The blanks around the ID, the tag and the description are there to be trimmed, both in the
  // alert and in the element name.
  g.EscreverCampo(tcTexto, " B04 ", " natOp ", 1, 60, 1, std::string(""),
                  "Descrição da Natureza da Operação ");
  ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(g.ListaDeAlertas[0],
            "TAG:<ide> ID:B04/natOp(Descrição da Natureza da Operação) - Nenhum valor informado.");
  // The group was never closed, so the XML ends without "</ide>". The generator does not close it
  // by itself.
  EXPECT_EQ(g.ArquivoFormatoXML, "<ide><natOp/>");
}

TEST(TGerador, FormatoAlertaProprio) {
  TGerador g;
  // Every placeholder may stand anywhere and more than once: both uses of %TAG% are replaced.
  g.Opcoes.FormatoAlerta = "%ID% %TAG% %MSG% %DESCRICAO% %TAG%";
  g.AnotarAlerta("B02", "cUF", "  UF  ", "Conteúdo inválido");
  g.AnotarAlerta("B02", "cUF", "UF", "   ");  // an empty alert records nothing
  ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(g.ListaDeAlertas[0], "B02 cUF Conteúdo inválido UF cUF");
}

TEST(TGerador, OpcoesDeSaida) {
  TGerador g;
  // Drops the decimals only when they are all zero: 12 becomes "12", but 12.5 still gets its two
  // places, "12.50".
  g.Opcoes.SuprimirDecimais = true;
  g.EscreverCampo(tcDecimal2, "X", "a", 1, 15, 1, 12);
  g.EscreverCampo(tcDecimal2, "X", "b", 1, 15, 1, plat::Decimal::fromString("12.5"));
  // The options are read at each write, so a change made here affects the fields that follow and
  // not the text already written.
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  g.EscreverCampo(tcTexto, "X", "c", 0, 10, 1, std::string());
  // With both options off the accents and the double blank survive, where the defaults give "Acao"
  // for "Ação" and one blank for two.
  g.Opcoes.RetirarAcentos = false;
  g.Opcoes.RetirarEspacos = false;
  g.EscreverCampo(tcTexto, "X", "d", 0, 20, 1, std::string("Ação  já"));
  EXPECT_EQ(g.ArquivoFormatoXML, "<a>12</a><b>12.50</b><c></c><d>Ação  já</d>");
}

TEST(TGerador, SomenteValidarNaoEscreveMasAlerta) {
  TGerador g;
  g.Opcoes.SomenteValidar = true;
  g.AbrirFecharGrupo("ide", "B01");
  // The missing value is still reported when only validating, so the alerts can be collected
  // without building any XML.
  g.EscreverCampo(tcTexto, "B04", "natOp", 1, 60, 1, std::string(""), "Natureza");
  g.AbrirFecharGrupo("/ide");
  EXPECT_EQ(g.ArquivoFormatoXML, "");
  EXPECT_EQ(g.ListaDeAlertas.size(), 1u);
}

TEST(TGerador, CaminhoDeTagsDosGrupos) {
  TGerador g;
  // Entries stand between bars and hold the group's text up to its first "=", here "NFe xmlns" and
  // not just "NFe".
  g.TagsForaDoCaminho = "|NFe xmlns|infNFe versao|";
  g.AbrirFecharGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "");
  g.AbrirFecharGrupo("infNFe versao=\"3.10\" Id=\"NFe1\"", "A01");
  // Both outer groups are open, but being listed they are kept out of the path, which would
  // otherwise start with them in every alert.
  EXPECT_EQ(g.CaminhoDeTags(), "");
  // The attributes stay in the path, so an alert tells which item it belongs to.
  g.AbrirFecharGrupo("det nItem=\"1\"", "H01");
  g.AbrirFecharGrupo("prod", "I01");
  EXPECT_EQ(g.CaminhoDeTags(), "<det nItem=\"1\"><prod>");
  g.AbrirFecharGrupo("/prod");
  EXPECT_EQ(g.CaminhoDeTags(), "<det nItem=\"1\">");
  g.AbrirFecharGrupo("imposto", "M01");
  g.AbrirFecharGrupo("ICMS", "N01");
  // The end of det cuts everything from the det on, whatever is still open inside it.
  g.AbrirFecharGrupo("/det");
  EXPECT_EQ(g.CaminhoDeTags(), "");
  g.AbrirFecharGrupo("total", "W01");
  g.AbrirFecharGrupo("/total");
  EXPECT_EQ(g.CaminhoDeTags(), "");
  // The path recovers from the groups left open, but the XML does not: no "</ICMS>" or
  // "</imposto>" is added. The caller has to close each group for the document to be well formed.
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe1\">"
            "<det nItem=\"1\"><prod></prod><imposto><ICMS></det><total></total>");
  // The closing calls pass no ID, and the last of them leaves the level empty.
  EXPECT_EQ(g.IDNivel, "");
}

TEST(TGerador, IDNivelEmMaiusculas) {
  TGerador g;
  g.AbrirFecharGrupo("ICMSSN102", "N10d");
  EXPECT_EQ(g.IDNivel, "N10D");
}

TEST(TGerador, IndentacaoERecuo) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  g.Opcoes.TamanhoIdentacao = 2;
  // A self-closing group listed here still moves the level one step deeper. "<Auto/>" is not
  // listed and leaves the level as it was.
  g.TagsRecuadas = "|Recuado|";
  // The third argument false keeps the XML declaration from opening a level, so "<a>" starts at
  // column zero.
  g.AbrirFecharGrupo("?xml version=\"1.0\"?", "", false);
  g.AbrirFecharGrupo("a", "A");
  g.EscreverCampo(tcTexto, "B", "b", 0, 5, 1, std::string("x"));
  g.AbrirFecharGrupo("Auto/", "C");
  g.AbrirFecharGrupo("Recuado/", "D");
  // After "<Recuado/>" the level stands at 2, and closing brings it back to 1. "</a>" is therefore
  // written with two blanks and not at the margin.
  g.AbrirFecharGrupo("/a");
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<?xml version=\"1.0\"?>\r\n"
            "<a>\r\n"
            "  <b>x</b>\r\n"
            "  <Auto/>\r\n"
            "  <Recuado/>\r\n"
            "  </a>\r\n");
}

TEST(TGerador, CNPJouCPF) {
  TGerador g;
  // Punctuation and blanks are removed first, then the number of digits chooses the element: 11
  // give a CPF and 14 a CNPJ. The last argument is the country code, and 1058 is the one a new
  // Brazilian address carries.
  g.EscreverCNPJouCPF("E02", "E03", " 123.456.789-09 ", 1058);
  g.EscreverCNPJouCPF("E02", "E03", "40.718.263/0001-55", 1058);
  EXPECT_EQ(g.ArquivoFormatoXML, "<CPF>12345678909</CPF><CNPJ>40718263000155</CNPJ>");
  EXPECT_TRUE(g.ListaDeAlertas.empty());
}

TEST(TGerador, CNPJouCPFInvalidoOuAusente) {
  TGerador g;
  // The length is right but the check digits are not: 12345678909 is accepted and the same number
  // ending in 00 is reported. The element is written all the same.
  g.EscreverCNPJouCPF("E02", "E03", "12345678900", 1058);
  g.EscreverCNPJouCPF("E02", "E03", "40718263000156", 1058);
  g.EscreverCNPJouCPF("E02", "E03", "", 1058);
  g.EscreverCNPJouCPF("E02", "E03", "123", 1058);
  EXPECT_EQ(g.ArquivoFormatoXML, "<CPF>12345678900</CPF><CNPJ>40718263000156</CNPJ>");
  ASSERT_EQ(g.ListaDeAlertas.size(), 4u);
  // The first ID passed belongs to the CNPJ and the second to the CPF, so the alert names the
  // element that was chosen.
  EXPECT_EQ(g.ListaDeAlertas[0], "TAG: ID:E03/CPF(CPF) - Conteúdo inválido.");
  EXPECT_EQ(g.ListaDeAlertas[1], "TAG: ID:E02/CNPJ(CNPJ) - Conteúdo inválido.");
  // With no digits there is nothing to choose an element by, so the alert names both and nothing
  // is written.
  EXPECT_EQ(g.ListaDeAlertas[2], "TAG: ID:E02-E03/CNPJ-CPF(CNPJ/CPF) - Nenhum valor informado.");
  // Three digits fit neither kind, and the number is reported exactly like a missing one.
  EXPECT_EQ(g.ListaDeAlertas[3], g.ListaDeAlertas[2]);
}

TEST(TGerador, CNPJouCPFDeOutroPais) {
  TGerador g;
  // For another country the number given is not written: an empty CNPJ takes its place, without an
  // alert and without any check of the digits.
  g.EscreverCNPJouCPF("E02", "E03", "12345", 5860);
  EXPECT_EQ(g.ArquivoFormatoXML, "<CNPJ/>");
  EXPECT_TRUE(g.ListaDeAlertas.empty());
}

TEST(TGerador, AcrescentarTextoEGravarEmArquivo) {
  TGerador g;
  // The text goes in as it is. Unlike a field's value, the "&" is not escaped, so the caller has
  // to pass finished XML.
  g.AcrescentarTexto("<a>&</a>");
  EXPECT_EQ(g.ArquivoFormatoXML, "<a>&</a>");
  g.ArquivoFormatoTXT = "T|1";
  const auto dir = std::filesystem::temp_directory_path() / ("gerador_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(g.GravarEmArquivo((dir / "a.xml").string()));
  // The second argument chooses the TXT side instead of the XML.
  ASSERT_TRUE(g.GravarEmArquivo((dir / "a.txt").string(), true));
  auto ler = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  };
  // Saving adds a line break that is not part of ArquivoFormatoXML.
  EXPECT_EQ(ler(dir / "a.xml"), "<a>&</a>\r\n");
  EXPECT_EQ(ler(dir / "a.txt"), "T|1\r\n");
  // A missing directory throws instead of returning false, and the directory is not created.
  EXPECT_THROW(g.GravarEmArquivo((dir / "sem_pasta" / "a.xml").string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}

TEST(TGerador, LadoTXT) {
  TGerador g;
  // Each layout line starts with the group ID that selects it, then the record name and its
  // fields. The bytes C2 A8 are the character "¨" in UTF-8 and mark the end of a field name.
  g.LayoutArquivoTXT = {"<A01>   A|VERSAO\xC2\xA8|^ID^", "<B01>   B|CUF\xC2\xA8|NATOP\xC2\xA8|MOD\xC2\xA8",
                        "<B12A>  B13|REFNFE\xC2\xA8", "<C02A>  C02A|CPF\xC2\xA8"};
  g.AbrirFecharGrupo("infNFe versao=\"3.10\" Id=\"NFe1\"", "A01");
  g.AbrirFecharGrupo("ide", "B01");
  g.EscreverCampo(tcInteiro, "B02", "cUF", 2, 2, 1, 35);
  // The TXT side keeps the plain "&", since the escaping belongs to the XML alone.
  g.EscreverCampo(tcTexto, "B04", "natOp", 1, 60, 1, std::string("Venda & cia"));
  g.AbrirFecharGrupo("/ide");
  // The record comes out as "C02a" although the layout line spells it "C02A".
  g.AbrirFecharGrupo("emit", "C02A");
  g.EscreverCampo(tcTexto, "C02a", "CPF", 11, 11, 1, std::string("12345678909"));
  g.AbrirFecharGrupo("/emit");
  // Puts the given key in the place of ^ID^ in record A, not the Id="NFe1" of the group. MOD was
  // never written and leaves an empty field after the last bar of record B. The B13 line yields no
  // record, because no group opened it. The last record has no line break after it.
  g.ConcluirTXT("NFe35150340718263000155550010000001231123456782");
  EXPECT_EQ(g.ArquivoFormatoTXT,
            "A|3.10|NFe35150340718263000155550010000001231123456782\r\n"
            "B|35|Venda & cia|\r\n"
            "C02a|12345678909");
}

}  // namespace
