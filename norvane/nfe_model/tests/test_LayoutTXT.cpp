// The TXT form of the note: the layouts of 2.00 and 3.10 and the form the writer fills from them,
// against golden files, with the records that a layout lists but no writer opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "norvane/nfe_model/LayoutTXT.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_model/tests/PastaDosTestes.h"

using namespace nfe;
namespace fs = std::filesystem;

namespace {

fs::path PastaGolden() { return teste::PastaDosTestes() / "txt"; }

std::string Ler(const fs::path& p) { return teste::LerArquivo(p); }

// Splits at CRLF and keeps empty lines. Because the loop runs while ini <= size, a text that ends
// in CRLF yields a last empty string and an empty text yields one empty line: "a\r\n" gives "a"
// and "". The line counts checked below include such an entry.
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> r;
  std::size_t ini = 0;
  while (ini <= texto.size()) {
    std::size_t fim = texto.find("\r\n", ini);
    if (fim == std::string::npos) fim = texto.size();
    r.push_back(texto.substr(ini, fim - ini));
    ini = fim + 2;
  }
  return r;
}

// The TXT form is a by-product of MontarXml, so the option must be set before that call and the
// text read after it.
std::string TXTDaNota(TNFe& nfe) {
  TNFeW w(nfe);
  w.Opcoes.GerarTXTSimultaneamente = true;
  w.MontarXml();
  return w.Gerador.ArquivoFormatoTXT;
}

struct CasoTXT {
  const char* arquivo;
  int modelo;
  double versao;
};

// GoogleTest finds this by its name and signature and shows the file name for a failing case;
// without it the parameter would be printed as raw bytes.
void PrintTo(const CasoTXT& c, std::ostream* os) { *os << c.arquivo; }

class FormaTXT : public ::testing::TestWithParam<CasoTXT> {};

// The form as the notes list saves it beside the XML; NORVANE_ATUALIZAR_GOLDEN writes the file.
TEST_P(FormaTXT, IgualAoGolden) {
  const CasoTXT& c = GetParam();
  TNFe nfe;
  if (c.modelo == 55) {
    exemplo::PreencherNFe55(nfe, c.versao);
  } else {
    exemplo::PreencherNFe65(nfe, c.versao);
  }
  TNFeW w(nfe);
  w.Opcoes.GerarTXTSimultaneamente = true;
  w.MontarXml();
  // The process id keeps test programs that run at the same time from writing to the same
  // temporary file.
  const fs::path arq =
      fs::temp_directory_path() / ("txt_" + std::to_string(::getpid()) + "_" + c.arquivo);
  w.Gerador.GravarEmArquivo(arq.string(), true);
  const std::string escrito = Ler(arq);
  fs::remove(arq);
  // The variable only has to exist, even with an empty value. The run then replaces the golden
  // file and returns without comparing, so it passes whatever was written; a second run without
  // the variable does the check.
  if (std::getenv("NORVANE_ATUALIZAR_GOLDEN")) {
    std::ofstream(PastaGolden() / c.arquivo, std::ios::binary) << escrito;
    return;
  }
  const std::string golden = Ler(PastaGolden() / c.arquivo);
  // LerArquivo returns an empty text for a file it cannot read, so this separates a missing golden
  // file from a wrong form.
  ASSERT_FALSE(golden.empty()) << "no golden file " << c.arquivo;
  EXPECT_EQ(escrito, golden);
}

// The prefix makes these cases the suite Notas/FormaTXT, apart from the plain FormaTXT tests
// further down.
INSTANTIATE_TEST_SUITE_P(Notas, FormaTXT,
                         ::testing::Values(CasoTXT{"nfe55_v200.txt", 55, 2.00},
                                           CasoTXT{"nfe55_v310.txt", 55, 3.10}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in the name of
                           // a case, so the extension is cut off: "nfe55_v200.txt" becomes
                           // "nfe55_v200".
                           std::string n = info.param.arquivo;
                           return n.substr(0, n.find('.'));
                         });

TEST(ObterLayoutTXT, LinhasDasDuasVersoes) {
  const std::vector<std::string> v200 = Linhas(ObterLayoutTXT("2.00"));
  const std::vector<std::string> v310 = Linhas(ObterLayoutTXT("3.10"));
  EXPECT_EQ(v200.size(), 105u);
  EXPECT_EQ(v310.size(), 113u);
  EXPECT_EQ(v200[0], "<B01>   NOTA FISCAL|1");
  EXPECT_EQ(v200[1], "<B01>   A|2.00|^id^");
  // The bytes C2 A8 are the UTF-8 form of the mark that follows a field name in the layout.
  EXPECT_EQ(v310[1], "<B01>   A|versao\xC2\xA8|^id^");
  EXPECT_EQ(v310[0], "<B>     NOTA FISCAL|1");
  for (const auto& linhas : {v200, v310}) {
    for (const std::string& l : linhas) {
      EXPECT_EQ(l.front(), '<') << l;
      EXPECT_NE(l.find('>'), std::string::npos) << l;
    }
  }
  // The version is matched as text, so "2.0" is not taken for "2.00"; an unknown version gives an
  // empty result, not an exception.
  for (const char* outra : {"3.00", "4.00", "", "2.0"}) {
    EXPECT_EQ(ObterLayoutTXT(outra), "") << outra;
    EXPECT_TRUE(LinhasDoLayoutTXT(outra).empty()) << outra;
  }
}

// The writer's list has the same 105 lines as the 2.00 layout but in capitals, so a search in it
// must use capitals too: "^id^" becomes "^ID^".
TEST(ObterLayoutTXT, LinhasDoEscritorEmMaiusculas) {
  const std::vector<std::string> layout = LinhasDoLayoutTXT("2.00");
  ASSERT_EQ(layout.size(), 105u);
  EXPECT_EQ(layout[1], "<B01>   A|2.00|^ID^");
  // rfind with position 0 can match only at the start, which makes it a prefix test; the tests
  // below use it in the same way.
  EXPECT_EQ(layout[2].rfind("<B01>   B|CUF\xC2\xA8|CNF\xC2\xA8|NATOP\xC2\xA8|", 0), 0u);
}

TEST(FormaTXT, Versao200ComecaPeloCabecalhoEIdentificacao) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 2.00);
  const std::vector<std::string> l = Linhas(TXTDaNota(nfe));
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "NOTA FISCAL|1");
  // The example fills in no access key, so the one in this record is built by the writer from the
  // identification and the issuer.
  EXPECT_EQ(l[1], "A|2.00|NFe35150340718263000155550010000001231123456782");
  EXPECT_EQ(l[2].rfind("B|35|12345678|Venda de mercadoria|1|55|1|123|2015-03-10|", 0), 0u);
}

// Records whose group id no writer opens never reach the form, whatever the note holds.
TEST(FormaTXT, Versao310SemCabecalhoNemRegistrosSemGrupo) {
  TNFe nfe;
  exemplo::PreencherNFe65(nfe, 3.10);
  // Gives the note a reference to another note, so that the absence of BA02 below is not merely
  // for lack of data.
  nfe.Ide.NFref.Add().refNFe = "35150340718263000155550010000001231123456782";
  const std::vector<std::string> l = Linhas(TXTDaNota(nfe));
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0].rfind("B|35|", 0), 0u);
  for (const std::string& linha : l) {
    for (const char* registro : {"NOTA FISCAL|", "A|", "BA02|", "YA|"}) {
      EXPECT_NE(linha.rfind(registro, 0), 0u) << linha;
    }
  }
}

// One record per item and per volume, in the order they were added. Unset fields stay as empty
// places: the second volume has no brand, numbering or net weight, hence four separators in a row
// before 9.000. Weights come out with three decimals, so 12.5 is written as 12.500.
TEST(FormaTXT, GrupoRepetidoTemSeusPropriosRegistros) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 2.00);
  std::vector<std::string> itens, volumes;
  for (const std::string& linha : Linhas(TXTDaNota(nfe))) {
    if (linha.rfind("H|", 0) == 0) itens.push_back(linha);
    if (linha.rfind("X26|", 0) == 0) volumes.push_back(linha);
  }
  EXPECT_EQ(itens,
            (std::vector<std::string>{"H|1|", "H|2|Produto sujeito à substituição tributária"}));
  EXPECT_EQ(volumes, (std::vector<std::string>{"X26|2|CAIXA|NORVANE|1/2|12.500|13.250",
                                               "X26|1|FARDO||||9.000"}));
}

// The single field Entrega.CNPJCPF feeds two records of the 3.10 layout, G02 and GA02, and both
// must appear, in this order.
TEST(FormaTXT, EntregaEm310PreencheOsDoisRegistrosDeCNPJ) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 3.10);
  nfe.Entrega.CNPJCPF = "11222333000181";
  nfe.Entrega.xLgr = "Rua do Depósito";
  nfe.Entrega.nro = "10";
  nfe.Entrega.xBairro = "Centro";
  nfe.Entrega.cMun = 3509502;
  nfe.Entrega.xMun = "Campinas";
  nfe.Entrega.UF = "SP";
  std::vector<std::string> cnpj;
  for (const std::string& linha : Linhas(TXTDaNota(nfe))) {
    if (linha.rfind("G02|", 0) == 0 || linha.rfind("GA02|", 0) == 0) cnpj.push_back(linha);
  }
  EXPECT_EQ(cnpj, (std::vector<std::string>{"G02|11222333000181", "GA02|11222333000181"}));
}

}  // namespace
