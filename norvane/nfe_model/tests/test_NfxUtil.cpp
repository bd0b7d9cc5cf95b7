// Fill to a width, tag extraction, entities and the small file operations.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "norvane/nfe_model/NfxUtil.h"

using namespace nfe;

namespace {

// Gives each test a directory of its own under the system's temporary path. The process id and the
// test's name are both part of the directory name, so test processes running side by side do not
// touch each other's files.
class PastaTemporaria : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = std::filesystem::temp_directory_path() /
             ("nfe_model_nfxutil_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same name may have left, because the mask tests need the
    // directory to start empty. A missing directory is not an error for remove_all.
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
  }
  void TearDown() override { std::filesystem::remove_all(pasta_); }
  std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }
  // Reads in binary so that "\r\n" is compared byte for byte. A file that cannot be opened comes
  // back as "", the same as an empty one.
  static std::string Ler(const std::string& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path pasta_;
};

}  // namespace

TEST(Preenchimento, CompletarEPreencher) {
  EXPECT_EQ(CompletarTexto("12", 5, '0'), "00012");
  // The fill goes on the left, but a text that is too long loses its right end: "123456" at width
  // 3 keeps "123".
  EXPECT_EQ(CompletarTexto("123456", 3, '0'), "123");
  EXPECT_EQ(CompletarTexto("ção", 5, '*'), "**ção");  // widths count characters
  EXPECT_EQ(CompletarTexto("Ação", 2, ' '), "Aç");
  // The blanks are trimmed before the fill, so " 42 " counts as two characters and gets two zeros.
  EXPECT_EQ(PreencherComZeros(" 42 ", 4), "0042");
  EXPECT_EQ(Espacos(3), "   ");
  EXPECT_EQ(Espacos(-1), "");
}

// The start tag of retConsStatServ carries an attribute, so finding its content means skipping to
// the end of that tag.
const char* const kResposta =
    "<soap:Body><retConsStatServ versao=\"3.10\"><tpAmb>2</tpAmb><cStat>107</cStat>"
    "<xMotivo>Servico em Operacao</xMotivo></retConsStatServ></soap:Body>";

TEST(ConteudoDaTag, ConteudoEElementoInteiro) {
  EXPECT_EQ(ConteudoDaTag(kResposta, "cstat"), "107");
  // The name is matched without regard to case, and the whole element comes back in the document's
  // own spelling.
  EXPECT_EQ(ConteudoDaTag(kResposta, "CSTAT", true), "<cStat>107</cStat>");
  EXPECT_EQ(ConteudoDaTag(kResposta, "retConsStatServ"),
            "<tpAmb>2</tpAmb><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>");
  EXPECT_EQ(ConteudoDaTag(kResposta, "nRec"), "");
  EXPECT_EQ(ConteudoDaTag(kResposta, "nRec", true), "");
}

// The caller gives the bare name. The prefix is found by the lookup and stays in the result when
// the whole element is asked for.
TEST(ConteudoDaTag, ComPrefixoNs2) {
  const std::string xml = "<ns2:retDPEC><ns2:cStat>124</ns2:cStat></ns2:retDPEC>";
  EXPECT_EQ(ConteudoDaTag(xml, "cStat"), "124");
  EXPECT_EQ(ConteudoDaTag(xml, "cstat", true), "<ns2:cStat>124</ns2:cStat>");
  EXPECT_EQ(ConteudoDaTag(xml, "retDPEC", true), xml);
}

TEST(TrechoEntre, MarcadoresPresentesEAusentes) {
  EXPECT_EQ(TrechoEntre(kResposta, "<cStat>", "</cStat>"), "107");
  EXPECT_EQ(TrechoEntre(kResposta, "<nRec>", "</nRec>"), "");
  // "</cStat>" does occur in the text, but before "<xMotivo>". The end marker is only looked for
  // after the start marker.
  EXPECT_EQ(TrechoEntre(kResposta, "<xMotivo>", "</cStat>"), "");  // the end marker does not follow
}

TEST(DecodificarEntidades, DecodificaEmOrdemECodifica) {
  // Shows the order of the replacements: "&amp;lt;" first becomes "&lt;", which the later step
  // turns into "<". Text that was encoded twice is therefore decoded fully.
  EXPECT_EQ(DecodificarEntidades("a &amp;lt; b"), "a < b");
  EXPECT_EQ(DecodificarEntidades("S&atilde;o Jo&atilde;o &amp; &Ccedil;a &apos;x&apos; &quot;"),
            "São João & Ça 'x' \"");
  EXPECT_EQ(DecodificarEntidades("&eacute;&Eacute;&ecirc;&Ecirc;&iacute;&Iacute;&oacute;&Oacute;&otilde;&Otilde;"
                                 "&ocirc;&Ocirc;&uacute;&Uacute;&uuml;&Uuml;&ccedil;&aacute;&Aacute;&acirc;"
                                 "&Acirc;&Atilde;&agrave;&Agrave;",
                                 true, false),
            "éÉêÊíÍóÓõÕôÔúÚüÜçáÁâÂÃàÀ");
  // With the second argument false the function encodes instead. The apostrophe is written as
  // "&#39;", and the ampersands of the new entities are not encoded again.
  EXPECT_EQ(DecodificarEntidades("<a href=\"x\">'&'</a>", false, false),
            "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(DecodificarEntidades, TextoTrazidoAoLatin1) {
  // The third argument limits the text to Latin-1 characters. The euro sign has none and becomes
  // "?", while "ç" and "ã" stay, and the result is still UTF-8.
  EXPECT_EQ(DecodificarEntidades("Operação €", true, true), "Operação ?");
  EXPECT_EQ(DecodificarEntidades("Operação €", true, false), "Operação €");
  // A byte that is not UTF-8 counts as its Latin-1 character.
  EXPECT_EQ(DecodificarEntidades("S\xE3o", true, true), "São");
}

TEST(Pastas, ComBarraFinal) {
  EXPECT_EQ(ComBarraFinal(" /tmp/nfe "), "/tmp/nfe/");
  EXPECT_EQ(ComBarraFinal("/tmp/nfe/"), "/tmp/nfe/");
  EXPECT_EQ(ComBarraFinal("C:\\NFE\\"), "C:\\NFE\\");
  // A blank path stays empty. Adding the slash here would turn "no folder" into the root folder.
  EXPECT_EQ(ComBarraFinal("  "), "");
}

TEST_F(PastaTemporaria, PastaTemArquivosPelaMascara) {
  EXPECT_FALSE(PastaTemArquivos(Caminho("*.xml")));
  // Even the widest mask finds nothing in a new directory, so the entries "." and ".." must not
  // count as files.
  EXPECT_FALSE(PastaTemArquivos(Caminho("*")));
  std::ofstream(Caminho("35150340718263000155550010000001231123456782-nfe.xml")) << "x";
  EXPECT_TRUE(PastaTemArquivos(Caminho("*.xml")));
  // The mask ignores case: "*-NFE.XML" finds a name ending in "-nfe.xml".
  EXPECT_TRUE(PastaTemArquivos(Caminho("*-NFE.XML")));
  EXPECT_TRUE(PastaTemArquivos(Caminho("*.*")));
  EXPECT_FALSE(PastaTemArquivos(Caminho("*.pdf")));
  // A missing directory answers false and does not throw.
  EXPECT_FALSE(PastaTemArquivos(Caminho("nao-existe/*.xml")));
}

TEST_F(PastaTemporaria, GravarTextoCriaSubstituiEAcrescenta) {
  const std::string arquivo = Caminho("log.txt");
  GravarTextoEmArquivo(arquivo, "primeira");
  EXPECT_EQ(Ler(arquivo), "primeira\r\n");
  GravarTextoEmArquivo(arquivo, "segunda", true);
  EXPECT_EQ(Ler(arquivo), "primeira\r\nsegunda\r\n");
  // The third argument chooses appending over replacing and the fourth the closing line break.
  // With both false the two earlier lines are gone and no "\r\n" follows.
  GravarTextoEmArquivo(arquivo, "nova", false, false);
  EXPECT_EQ(Ler(arquivo), "nova");
  GravarTextoEmArquivo(Caminho("outro.txt"), "ação", true, false);  // appending to a missing file creates it
  EXPECT_EQ(Ler(Caminho("outro.txt")), "ação");
}

TEST_F(PastaTemporaria, GravarTextoFalhaSemPastaOuComOArquivoEmUso) {
  EXPECT_THROW(GravarTextoEmArquivo(Caminho("nao-existe/log.txt"), "x"), std::runtime_error);
  const std::string arquivo = Caminho("em-uso.txt");
  GravarTextoEmArquivo(arquivo, "antes", false, false);
  // A flock lock belongs to the open file description, so a second open in this same process
  // conflicts with it and the test needs no other process.
  const int fd = ::open(arquivo.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_THROW(GravarTextoEmArquivo(arquivo, "depois"), std::runtime_error);
  ::close(fd);
  // The refused call was a replacing one, so the old content surviving shows that the file is not
  // truncated before the lock is obtained.
  EXPECT_EQ(Ler(arquivo), "antes");
}
