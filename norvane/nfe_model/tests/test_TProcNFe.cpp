// The processed note: the signed NFe with its protocol from the caller's values, from a saved
// batch-result answer or from a saved situation answer, and the refusals when something is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_model/tests/XmlDeTeste.h"

using namespace nfe;
using nfe::teste::BemFormado;
using nfe::teste::RaizBemFormada;
namespace fs = std::filesystem;

namespace {

// The 44-digit access key. It stands in the note's Id behind the prefix NFe, and MontarXml takes
// it from there to fill chNFe and to find the right protocol in a batch answer.
const std::string kChave = "35150340718263000155550010000001231123456782";
// The note as saved on disk, with an XML declaration and line breaks that must not reach the
// processed note.
const std::string kNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                         "<infNFe versao=\"3.10\" Id=\"NFe" + kChave + "\"><ide><cUF>35</cUF></ide></infNFe>"
                         "</NFe>\n";
// The same note as it must appear inside nfeProc: no declaration, no line breaks, everything else
// unchanged. Edit it together with kNFe.
const std::string kNFeNoProc = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"3.10\" Id=\"NFe" +
                               kChave + "\"><ide><cUF>35</cUF></ide></infNFe></NFe>";
// Everything before the embedded note. Tests append the note, the protocol and the closing tag,
// and compare exactly, so the attribute order counts.
const std::string kInicio =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"3.10\" "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\">";


// Gives each test its own directory with a saved note and a TProcNFe pointing at it. A test then
// adds only its source of the protocol: direct values, a batch answer or a situation answer.
class ProcNFe : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run in parallel from sharing or deleting
    // each other's files.
    dir_ = fs::temp_directory_path() / ("procnfe_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    Gravar("nfe.xml", kNFe);
    p.PathNFe = (dir_ / "nfe.xml").string();
    p.Versao = "3.10";
  }
  // GoogleTest calls this after a failed ASSERT too, so the directory does not stay behind.
  void TearDown() override { fs::remove_all(dir_); }
  // Writes or overwrites a file in the test's directory and returns its path, ready for a Path
  // field. The stream closes on return, so the content is on disk before MontarXml reads it.
  std::string Gravar(const std::string& nome, const std::string& texto) {
    // Binary mode keeps line breaks exactly as given, which the test with "\r\n" depends on.
    std::ofstream f(dir_ / nome, std::ios::binary);
    f << texto;
    return (dir_ / nome).string();
  }
  fs::path dir_;
  TProcNFe p;
};

// With nProt given and no answer file, the protocol is built from the fields. The Id becomes "ID"
// plus nProt, the time gains -03:00 in layout 3.10, and the & and < of xMotivo are escaped.
TEST_F(ProcNFe, ProtocoloDosValoresComMotivoEscapado) {
  p.tpAmb = taHomologacao;
  p.verAplic = "SP_NFE_PL_008i2";
  p.dhRecbto = DataHora(2015, 3, 10, 14, 5, 0);
  p.nProt = "135150000000001";
  p.digVal = "abc=";
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso da NF-e & <ok>";
  // The streamed alert is evaluated only on failure, so a successful run does not index an empty
  // list.
  ASSERT_TRUE(p.MontarXml()) << p.Gerador.ListaDeAlertas[0];
  // The test did not set chNFe; it was read from the note.
  EXPECT_EQ(p.chNFe, kChave);
  const std::string esperado =
      kInicio + kNFeNoProc +
      "<protNFe versao=\"3.10\"><infProt Id=\"ID135150000000001\"><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL_008i2</verAplic><chNFe>" + kChave +
      "</chNFe><dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto><nProt>135150000000001</nProt>"
      "<digVal>abc=</digVal><cStat>100</cStat>"
      "<xMotivo>Autorizado o uso da NF-e &amp; &lt;ok&gt;</xMotivo></infProt></protNFe></nfeProc>";
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, esperado);
  EXPECT_TRUE(BemFormado(p.Gerador.ArquivoFormatoXML));
}

// Layout 2.00 writes the time without an offset, and an nProt that already starts with ID is not
// prefixed again: ID135 stays ID135 rather than IDID135.
TEST_F(ProcNFe, VersaoAnteriorSemFusoEIdJaComID) {
  p.Versao = "2.00";
  p.nProt = "ID135";
  p.dhRecbto = DataHora(2015, 3, 10, 14, 5, 0);
  ASSERT_TRUE(p.MontarXml());
  const std::string& xml = p.Gerador.ArquivoFormatoXML;
  EXPECT_NE(xml.find("<infProt Id=\"ID135\">"), std::string::npos);
  EXPECT_NE(xml.find("<dhRecbto>2015-03-10T14:05:00</dhRecbto>"), std::string::npos);
}

// A missing note gives two alerts, one for the file and one for the key that could not be read
// from it. Having nProt does not help: the output stays empty.
TEST_F(ProcNFe, SemNotaNaoHaProcessado) {
  p.PathNFe = (dir_ / "falta.xml").string();
  p.nProt = "1";
  EXPECT_FALSE(p.MontarXml());
  // Fatal, because the next lines index the list.
  ASSERT_EQ(p.Gerador.ListaDeAlertas.size(), 2u);
  EXPECT_EQ(p.Gerador.ListaDeAlertas[0], "TAG: ID:XR04/NFE(NFE) - Arquivo não encontrado.");
  EXPECT_EQ(p.Gerador.ListaDeAlertas[1],
            "TAG: ID:XR01/ID/NFE(Numero da chave da NFe) - Nenhum valor informado.");
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
}

// The note exists but has no Id, and there is neither nProt nor an answer file. The alert about
// the missing receipt or situation comes second, after the one left unpinned here.
TEST_F(ProcNFe, SemProtocoloNemChaveNemArquivo) {
  p.PathNFe = Gravar("semid.xml", "<NFe xmlns=\"x\"></NFe>");
  EXPECT_FALSE(p.MontarXml());
  ASSERT_EQ(p.Gerador.ListaDeAlertas.size(), 2u);
  EXPECT_EQ(p.Gerador.ListaDeAlertas[1],
            "TAG: ID:XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado.");
}

// With both answer files set, neither supplies a protocol. The text is still produced, without
// protNFe, but the result is false, so callers must go by the return value and not by whether the
// XML is empty.
TEST_F(ProcNFe, ComOsDoisArquivosEscreveSemProtocoloMasNaoComoSucesso) {
  p.PathRetConsReciNFe = Gravar("reci.xml", "<retConsReciNFe/>");
  p.PathRetConsSitNFe = Gravar("sit.xml", "<retConsSitNFe/>");
  EXPECT_FALSE(p.MontarXml());
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, kInicio + kNFeNoProc + "</nfeProc>");
  ASSERT_EQ(p.Gerador.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(p.Gerador.ListaDeAlertas[0],
            "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.");
}

// The batch holds protocols for two notes, and the wanted one is second, so it must be chosen by
// chNFe and not by position. It is copied as it stands: &amp; is not escaped again, and the line
// break between the two is left behind.
TEST_F(ProcNFe, ProtocoloDoRetornoDoLote) {
  const std::string outro =
      "<protNFe versao=\"3.10\"><infProt><chNFe>35150340718263000155550010000009991123456780</chNFe>"
      "<nProt>999</nProt></infProt></protNFe>";
  const std::string deste = "<protNFe versao=\"3.10\"><infProt Id=\"ID777\"><chNFe>" + kChave +
                            "</chNFe><nProt>777</nProt><xMotivo>A &amp; B</xMotivo></infProt></protNFe>";
  p.PathRetConsReciNFe = Gravar("reci.xml", "<retConsReciNFe><cStat>104</cStat>" + outro + "\n" + deste +
                                                "</retConsReciNFe>");
  ASSERT_TRUE(p.MontarXml()) << p.Gerador.ListaDeAlertas[0];
  // The number found in the answer is also stored in the object for the caller.
  EXPECT_EQ(p.nProt, "777");
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, kInicio + kNFeNoProc + deste + "</nfeProc>");
  EXPECT_TRUE(BemFormado(p.Gerador.ArquivoFormatoXML));
}

// A protocol for another key must not be attached to this note. Unlike the case with both files,
// nothing is written.
TEST_F(ProcNFe, RetornoDoLoteSemEstaNota) {
  p.PathRetConsReciNFe = Gravar(
      "reci.xml", "<retConsReciNFe><protNFe><infProt><chNFe>1</chNFe><nProt>9</nProt></infProt></protNFe>"
                  "</retConsReciNFe>");
  EXPECT_FALSE(p.MontarXml());
  ASSERT_EQ(p.Gerador.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(p.Gerador.ListaDeAlertas[0],
            "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.");
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");

  // A fresh object, so that no alert or value from the first attempt can influence the second one.
  TProcNFe vazio;
  vazio.PathNFe = p.PathNFe;
  vazio.Versao = "3.10";
  vazio.PathRetConsReciNFe = Gravar("vazio.xml", "<retConsReciNFe><cStat>225</cStat></retConsReciNFe>");
  EXPECT_FALSE(vazio.MontarXml()) << "an answer without any protocol is no processed note";
}

// The note is readable here; the alert concerns the answer file, and its ID differs from the one
// given when no answer path is set.
TEST_F(ProcNFe, RetornoDoLoteAusente) {
  p.PathRetConsReciNFe = (dir_ / "falta.xml").string();
  EXPECT_FALSE(p.MontarXml());
  EXPECT_EQ(p.Gerador.ListaDeAlertas.back(), "TAG: ID:XR06/PROTOCOLO(PROTOCOLO) - Arquivo não encontrado.");
}

// Here the protocol is rebuilt rather than copied: the answer's infProt has no Id, yet the result
// carries one made from nProt. The time keeps the offset it came with.
TEST_F(ProcNFe, RetornoDaSituacaoAutorizada) {
  p.PathRetConsSitNFe = Gravar(
      "sit.xml",
      "<retConsSitNFe versao=\"3.10\"><tpAmb>1</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic><cStat>100</cStat>"
      "<xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF><chNFe>" + kChave +
      "</chNFe><protNFe versao=\"3.10\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic>"
      "<chNFe>" + kChave + "</chNFe><dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto><nProt>135150000000001"
      "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
      "</infProt></protNFe></retConsSitNFe>");
  ASSERT_TRUE(p.MontarXml());
  EXPECT_EQ(p.Gerador.ArquivoFormatoXML,
            kInicio + kNFeNoProc +
                "<protNFe versao=\"3.10\"><infProt Id=\"ID135150000000001\"><tpAmb>1</tpAmb>"
                "<verAplic>SP_NFE_PL_008i2</verAplic><chNFe>" + kChave +
                "</chNFe><dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto><nProt>135150000000001</nProt>"
                "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                "</infProt></protNFe></nfeProc>");
}

// For status 101 the number and time come from the cancellation (222, not 111), and the status and
// reason from the top of the answer. Missing values such as verAplic become empty elements, and a
// time without an offset stays so even in 3.10.
TEST_F(ProcNFe, RetornoDaSituacaoCancelada) {
  p.PathRetConsSitNFe = Gravar(
      "sit.xml",
      "<retConsSitNFe><tpAmb>1</tpAmb><cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo>"
      "<chNFe>" + kChave + "</chNFe><protNFe><infProt><dhRecbto>2015-03-10T14:05:00</dhRecbto>"
      "<nProt>111</nProt></infProt></protNFe><retCancNFe><infCanc Id=\"ID222\"><dhRecbto>2015-03-11T09:00:00"
      "</dhRecbto><nProt>222</nProt></infCanc></retCancNFe></retConsSitNFe>");
  ASSERT_TRUE(p.MontarXml());
  EXPECT_EQ(p.nProt, "222");
  const std::string& xml = p.Gerador.ArquivoFormatoXML;
  EXPECT_NE(xml.find("<infProt Id=\"ID222\"><tpAmb>1</tpAmb><verAplic></verAplic><chNFe>" + kChave +
                     "</chNFe><dhRecbto>2015-03-11T09:00:00</dhRecbto><nProt>222</nProt><digVal></digVal>"
                     "<cStat>101</cStat><xMotivo>Cancelamento homologado</xMotivo></infProt>"),
            std::string::npos)
      << xml;
}

TEST_F(ProcNFe, RetornoDaSituacaoSemProtocolo) {
  p.PathRetConsSitNFe = Gravar("sit.xml", "<retConsSitNFe><cStat>217</cStat></retConsSitNFe>");
  EXPECT_FALSE(p.MontarXml());
  EXPECT_EQ(p.Gerador.ListaDeAlertas.back(),
            "TAG: ID:XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado.");
}

}  // namespace

namespace {
// The signed note given as text (with line breaks of either kind) builds the same processed note
// as the same note read from its file.
TEST_F(ProcNFe, TextoDaNotaIgualAoArquivo) {
  p.nProt = "135150000000001";
  p.dhRecbto = DataHora(2015, 3, 10, 14, 5, 0);
  p.cStat = 100;
  // Position 40 falls just behind the < of the NFe tag: 38 characters of declaration, a line feed
  // and the bracket. The tag can be recognised only once the line breaks are gone.
  const std::string texto = kNFe.substr(0, 40) + "\r\n" + kNFe.substr(40);
  // Replaces the note from SetUp, so both objects receive identical bytes.
  Gravar("nfe.xml", texto);
  ASSERT_TRUE(p.MontarXml());
  // Receives the same protocol values but not chNFe, which must therefore come from the text.
  TProcNFe deTexto;
  deTexto.Versao = p.Versao;
  deTexto.nProt = p.nProt;
  deTexto.dhRecbto = p.dhRecbto;
  deTexto.cStat = p.cStat;
  deTexto.PathNFe = (dir_ / "falta.xml").string();  // the text is read, not the path
  deTexto.XmlNFe = texto;
  ASSERT_TRUE(deTexto.MontarXml());
  EXPECT_EQ(deTexto.chNFe, kChave);
  EXPECT_EQ(deTexto.Gerador.ArquivoFormatoXML, p.Gerador.ArquivoFormatoXML);
}
}  // namespace
