// The NFe XML writer: complete notes against golden files (models 55 and 65, layouts 2.00 and
// 3.10, a processed note), well-formedness, the signature template's place, the access key, Id,
// check digit and numeric code, the group order by version, and the group writers' rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_model/tests/PastaDosTestes.h"
#include "norvane/nfe_model/tests/XmlDeTeste.h"

using namespace nfe;
using nfe::teste::BemFormado;
using nfe::teste::RaizBemFormada;
using nfe::exemplo::D;
namespace fs = std::filesystem;

namespace {

fs::path PastaGolden() { return teste::PastaDosTestes() / "golden"; }

// Shared by the golden check for both sides of the comparison, so the written file and the golden
// file are read in the same way.
std::string Ler(const fs::path& p) { return teste::LerArquivo(p); }


// Writes the note as the notes list saves it and compares it with its golden file; with
// NORVANE_ATUALIZAR_GOLDEN set the golden file is written instead.
void ConferirGolden(TNFeW& w, const std::string& nome) {
  // The process id and the golden name in the file name keep tests running in parallel processes
  // from overwriting each other's output. Going through a saved file also puts the save step, not
  // just the in-memory XML, under the byte comparison.
  const fs::path arq = fs::temp_directory_path() / ("golden_" + std::to_string(::getpid()) + "_" + nome);
  w.Gerador.GravarEmArquivo(arq.string());
  const std::string escrito = Ler(arq);
  fs::remove(arq);
  // The variable counts as set with whatever value it has, even an empty one. In that mode the
  // function returns before the comparison, so a run that rewrites the golden files says nothing
  // about whether the output was right.
  if (std::getenv("NORVANE_ATUALIZAR_GOLDEN")) {
    std::ofstream(PastaGolden() / nome, std::ios::binary) << escrito;
    return;
  }
  const std::string golden = Ler(PastaGolden() / nome);
  // An empty golden file ends the helper here with its name in the message, instead of printing a
  // whole note as a difference. The assertion leaves this function alone; the calling test goes
  // on.
  ASSERT_FALSE(golden.empty()) << "no golden file " << nome;
  EXPECT_EQ(escrito, golden) << nome;
}

struct CasoGolden {
  const char* arquivo;
  int modelo;
  double versao;
  bool protocolo;
  const char* raiz;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as CasoGolden. Without it a failing case would be shown as raw bytes instead of its
// file name.
void PrintTo(const CasoGolden& c, std::ostream* os) { *os << c.arquivo; }

class NotaCompleta : public ::testing::TestWithParam<CasoGolden> {};

// The protocol is added after the note is filled and before the writer runs; it turns the root
// from NFe into nfeProc. The alerts are joined just to explain a false answer from MontarXml.
TEST_P(NotaCompleta, IgualAoGoldenEBemFormada) {
  const CasoGolden& c = GetParam();
  TNFe nfe;
  if (c.modelo == 55) {
    exemplo::PreencherNFe55(nfe, c.versao);
  } else {
    exemplo::PreencherNFe65(nfe, c.versao);
  }
  if (c.protocolo) exemplo::PreencherProtocolo(nfe);
  TNFeW w(nfe);
  const bool ok = w.MontarXml();
  std::string alertas;
  for (const auto& a : w.Gerador.ListaDeAlertas) alertas += a + "\n";
  EXPECT_TRUE(ok) << alertas;
  EXPECT_EQ(RaizBemFormada(w.Gerador.ArquivoFormatoXML), c.raiz);
  ConferirGolden(w, c.arquivo);
}

INSTANTIATE_TEST_SUITE_P(
    Notas, NotaCompleta,
    ::testing::Values(CasoGolden{"nfe55_v200.xml", 55, 2.00, false, "NFe"},
                      CasoGolden{"nfe55_v310.xml", 55, 3.10, false, "NFe"},
                      CasoGolden{"nfe65_v200.xml", 65, 2.00, false, "NFe"},
                      CasoGolden{"nfe65_v310.xml", 65, 3.10, false, "NFe"},
                      CasoGolden{"nfeproc55_v310.xml", 55, 3.10, true, "nfeProc"}),
    [](const auto& info) {
      std::string n = info.param.arquivo;
      // Test names may hold letters, digits and underscores but no dot, so the name is cut at the
      // first one: "nfe55_v310.xml" becomes "nfe55_v310". File names must therefore differ before
      // the dot.
      return n.substr(0, n.find('.'));
    });

// The key reads 35, 1503, 40718263000155, 55, 001, 000000123, 1, 12345678 and the check digit.
// With weights 2 to 9 from the right the first 43 digits sum to 570; 570 mod 11 is 9, and 11 - 9
// gives 2. The writer stores Id, digit and code back in the note, so the XML and the note must
// agree.
TEST(TNFeW, ChaveIdDigitoECodigoVoltamParaANota) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 3.10);
  TNFeW w(nfe);
  w.MontarXml();
  EXPECT_EQ(nfe.infNFe.ID, "NFe35150340718263000155550010000001231123456782");
  EXPECT_EQ(nfe.Ide.cDV, 2);
  EXPECT_EQ(nfe.Ide.cNF, 12345678);
  const std::string& xml = w.Gerador.ArquivoFormatoXML;
  EXPECT_NE(xml.find("<infNFe versao=\"3.10\" Id=\"NFe35150340718263000155550010000001231123456782\">"),
            std::string::npos);
  EXPECT_NE(xml.find("<cNF>12345678</cNF>"), std::string::npos);
  EXPECT_NE(xml.find("<cDV>2</cDV>"), std::string::npos);
}

TEST(TNFeW, CodigoNumericoAleatorioNuncaZeroEIgualNaChave) {
  std::set<int> vistos;
  for (int i = 0; i < 20; ++i) {
    TNFe nfe;
    exemplo::PreencherNFe65(nfe, 3.10);
    // Zero asks the writer to draw a code, which must fall between 1 and 99999998.
    nfe.Ide.cNF = 0;
    TNFeW w(nfe);
    w.MontarXml();
    ASSERT_GE(nfe.Ide.cNF, 1);
    ASSERT_LE(nfe.Ide.cNF, 99999998);
    // The code starts at 38: three letters of "NFe" plus the 35 key digits before it. It is padded
    // to eight digits, so 4321 would stand as 00004321.
    EXPECT_EQ(nfe.infNFe.ID.substr(38, 8), InteiroComZeros(nfe.Ide.cNF, 8));
    EXPECT_TRUE(ChaveAcessoValida(nfe.infNFe.ID));
    EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<cNF>" + InteiroComZeros(nfe.Ide.cNF, 8) + "</cNF>"),
              std::string::npos);
    vistos.insert(nfe.Ide.cNF);
  }
  // The bound leaves room for a few repeated draws, so chance alone does not fail the test, while
  // a generator stuck on a few values does.
  EXPECT_GT(vistos.size(), 15u) << "twenty draws give (almost) twenty codes";
}

// Here -1 gives a repeatable code, the same for this example note on each run, and -2 gives a real
// zero, which the value 0 cannot ask for because it starts a draw. The writers are temporaries;
// their results are read from the note.
TEST(TNFeW, CodigoNumericoDerivadoEZero) {
  TNFe a;
  exemplo::PreencherNFe55(a, 3.10);
  a.Ide.cNF = -1;
  TNFeW(a).MontarXml();
  EXPECT_EQ(a.Ide.cNF, 81837610);
  TNFe b;
  exemplo::PreencherNFe55(b, 3.10);
  b.Ide.cNF = -2;
  TNFeW(b).MontarXml();
  EXPECT_EQ(b.Ide.cNF, 0);
  EXPECT_EQ(b.infNFe.ID.substr(38, 8), "00000000");
}

TEST(TNFeW, IdDoChamador) {
  TNFe a;
  exemplo::PreencherNFe55(a, 3.10);
  a.Ide.cNF = 1;  // would give another key: the caller's valid Id wins
  // A bare 44-digit key is accepted too: the writer adds the "NFe" prefix and takes cNF back from
  // the key, replacing the 1 set above.
  a.infNFe.ID = "35150340718263000155550010000001231123456782";
  TNFeW(a).MontarXml();
  EXPECT_EQ(a.infNFe.ID, "NFe35150340718263000155550010000001231123456782");
  EXPECT_EQ(a.Ide.cNF, 12345678);

  TNFe b;
  exemplo::PreencherNFe55(b, 3.10);
  b.infNFe.ID = "NFe35150340718263000155550010000001231123456781";  // wrong check digit
  TNFeW(b).MontarXml();
  EXPECT_EQ(b.infNFe.ID, "NFe35150340718263000155550010000001231123456782");
}

// Without the issuer's document and the state the test accepts two outcomes: no key, with the
// alert given, cDV at 0 and cNF left at 4321, or a key that fails validation. In both, MontarXml
// answers false and the XML is still well-formed.
TEST(TNFeW, ChaveQueNaoSeFormaEAlertada) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 3.10);
  nfe.Ide.cNF = 4321;
  nfe.Emit.CNPJCPF = "";
  nfe.Ide.cUF = 0;
  TNFeW w(nfe);
  EXPECT_FALSE(w.MontarXml());
  bool achou = false;
  for (const auto& a : w.Gerador.ListaDeAlertas) {
    achou |= a == "TAG: ID:A01/infNFe(Chave da NFe) - Erro ao gerar a chave da NFe!.";
  }
  if (nfe.infNFe.ID.empty()) {
    EXPECT_TRUE(achou);
    EXPECT_EQ(nfe.Ide.cDV, 0);
    EXPECT_EQ(nfe.Ide.cNF, 4321);
  } else {
    EXPECT_FALSE(ChaveAcessoValida(nfe.infNFe.ID)) << "an invalid key is never taken as valid";
  }
  EXPECT_FALSE(RaizBemFormada(w.Gerador.ArquivoFormatoXML).empty());
}

TEST(TNFeW, AssinaturaSoQuandoPedidaEOndeOAssinadorEspera) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 3.10);
  TNFeW padrao(nfe);
  padrao.MontarXml();
  const std::string sem = padrao.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(sem.find("<Signature"), std::string::npos) << "an unsigned note has no Signature by default";

  TNFe nfe2;
  exemplo::PreencherNFe55(nfe2, 3.10);
  TNFeW w(nfe2);
  w.Opcoes.GerarTagAssinatura = taSempre;
  w.MontarXml();
  const std::string com = w.Gerador.ArquivoFormatoXML;
  // The position just after </infNFe> in the unsigned text. Up to there both texts must be equal;
  // what lies between it and the closing </NFe>, six characters long, is the signature template.
  const std::size_t p = sem.find("</infNFe></NFe>") + std::string("</infNFe>").size();
  ASSERT_EQ(com.substr(0, p), sem.substr(0, p));
  EXPECT_EQ(com.substr(com.size() - 6), "</NFe>");
  const std::string bloco = com.substr(p, com.size() - 6 - p);
  EXPECT_EQ(bloco.rfind("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">", 0), 0u);
  EXPECT_NE(bloco.find("<Reference URI=\"#NFe35150340718263000155550010000001231123456782\">"),
            std::string::npos);
  EXPECT_EQ(RaizBemFormada(com), "NFe");

  TNFe nfe3;
  exemplo::PreencherNFe55(nfe3, 3.10);
  // With these three values filled the default setting writes the signature, while
  // taSomenteParaNaoAssinada leaves it out, since the note already has one.
  nfe3.signature.DigestValue = "d";
  nfe3.signature.SignatureValue = "s";
  nfe3.signature.X509Certificate = "c";
  TNFeW assinada(nfe3);
  assinada.MontarXml();
  EXPECT_NE(assinada.Gerador.ArquivoFormatoXML.find("<DigestValue>d</DigestValue>"), std::string::npos);
  TNFeW naoAssinada(nfe3);
  naoAssinada.Opcoes.GerarTagAssinatura = taSomenteParaNaoAssinada;
  naoAssinada.MontarXml();
  EXPECT_EQ(naoAssinada.Gerador.ArquivoFormatoXML.find("<Signature"), std::string::npos);
}

TEST(TNFeW, ProtocoloComMotivoEscapado) {
  TNFe nfe;
  exemplo::PreencherNFe55(nfe, 3.10);
  exemplo::PreencherProtocolo(nfe);
  // The accents of the protocol's reason survive and just the markup characters are escaped,
  // unlike the note's own texts, where the writer drops accents.
  nfe.procNFe.xMotivo = "Rejeição: A & B <x>";
  TNFeW w(nfe);
  w.MontarXml();
  EXPECT_EQ(RaizBemFormada(w.Gerador.ArquivoFormatoXML), "nfeProc");
  EXPECT_NE(w.Gerador.ArquivoFormatoXML.find("<xMotivo>Rejeição: A &amp; B &lt;x&gt;</xMotivo>"),
            std::string::npos);
}

// Without a recipient document, model 65 drops <dest> while model 55 still writes it. <pag>
// appears for model 65 under 3.00 and 3.10 but not for model 55.
TEST(TNFeW, DestinatarioEPagamentoPorModeloEVersao) {
  TNFe a;
  exemplo::PreencherNFe65(a, 3.10);
  a.Dest.CNPJCPF = "";
  TNFeW wa(a);
  wa.MontarXml();
  EXPECT_EQ(wa.Gerador.ArquivoFormatoXML.find("<dest>"), std::string::npos);
  EXPECT_NE(wa.Gerador.ArquivoFormatoXML.find("<pag>"), std::string::npos);

  TNFe b;
  exemplo::PreencherNFe65(b, 3.00);
  TNFeW wb(b);
  wb.MontarXml();
  EXPECT_NE(wb.Gerador.ArquivoFormatoXML.find("<pag>"), std::string::npos);

  TNFe c;
  exemplo::PreencherNFe55(c, 3.10);
  // A payment is added so that the missing <pag> comes from the model and not from an empty list.
  c.pag.Add().vPag = D("1");
  c.Dest.CNPJCPF = "";
  TNFeW wc(c);
  wc.MontarXml();
  EXPECT_EQ(wc.Gerador.ArquivoFormatoXML.find("<pag>"), std::string::npos);
  EXPECT_NE(wc.Gerador.ArquivoFormatoXML.find("<dest>"), std::string::npos);
}

// The text output stays empty under layout 3.00 even when the option asks for it.
TEST(TNFeW, TXTDaVersao300EVazio) {
  TNFe nfe;
  exemplo::PreencherNFe65(nfe, 3.00);
  TNFeW w(nfe);
  w.Opcoes.GerarTXTSimultaneamente = true;
  w.MontarXml();
  EXPECT_EQ(w.Gerador.ArquivoFormatoTXT, "");
}

}  // namespace
