// The tag reader: groups cut by level and occurrence, element values by kind, the limit tag,
// attributes, the taxpayer number, file loading and the refusals of malformed values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TLeitor.h"

using namespace nfe;

namespace {

// Three cStat elements with different values, the outermost first, so a read from the wrong group
// gives 104 instead of 100 or 110.
const char* kRetorno =
    "<retConsReciNFe versao=\"3.10\"><cStat>104</cStat>"
    "<protNFe versao=\"3.10\"><infProt Id=\"ID1\"><chNFe>111</chNFe><nProt>135150000000001</nProt>"
    "<cStat>100</cStat></infProt></protNFe>  "
    "<protNFe versao=\"3.10\"><infProt Id=\"ID2\"><chNFe>222</chNFe><nProt>135150000000002</nProt>"
    "<cStat>110</cStat><xMotivo>Uso Denegado &amp; outros</xMotivo></infProt></protNFe>"
    "</retConsReciNFe>";

TEST(TLeitor, RecortarGrupoPorOcorrencia) {
  TLeitor l;
  l.Arquivo = kRetorno;
  // The arguments are the level, the tag, an end tag of its own ("" for the same name) and the
  // occurrence counted from 1.
  const std::string segundo = l.RecortarGrupo(1, "protNFe", "", 2);
  EXPECT_EQ(segundo,
            "<protNFe versao=\"3.10\"><infProt Id=\"ID2\"><chNFe>222</chNFe><nProt>135150000000002"
            "</nProt><cStat>110</cStat><xMotivo>Uso Denegado &amp; outros</xMotivo></infProt>"
            "</protNFe>");
  // The cut also becomes the current group, which is where LerValor reads. That is why chNFe below
  // gives 222 and not the first 111.
  EXPECT_EQ(l.Grupo, segundo);
  EXPECT_EQ(l.Nivel(1), segundo);
  EXPECT_EQ(l.LerValor(tcTexto, "chNFe").Texto(), "222");
  // The cut keeps "&amp;" as it stands in the document, and only reading the value decodes it.
  EXPECT_EQ(l.LerValor(tcTexto, "xMotivo").Texto(), "Uso Denegado & outros");
  EXPECT_EQ(l.RecortarGrupo(1, "protNFe", "", 3), "");
  // A failed cut clears the current group, so later reads find nothing instead of values from the
  // previous occurrence.
  EXPECT_EQ(l.Grupo, "");
}

TEST(TLeitor, NiveisAninhados) {
  TLeitor l;
  l.Arquivo = kRetorno;
  l.RecortarGrupo(1, "protNFe");
  const std::string inf = l.RecortarGrupo(2, "infProt");
  EXPECT_EQ(inf.rfind("<infProt Id=\"ID1\">", 0), 0u);
  // The name may be given with or without its "=".
  EXPECT_EQ(l.LerAtributo("Id="), "ID1");
  EXPECT_EQ(l.LerValor(tcInteiro, "cStat").Inteiro(), 100);
  // Level 2 cuts inside level 1 only: the second protocol is not reachable from the first.
  EXPECT_EQ(l.RecortarGrupo(2, "infProt", "", 2), "");
}

TEST(TLeitor, LerValorSemDistinguirCaixaETagComAtributos) {
  TLeitor l;
  // The start and end tags differ in case from each other and from the name asked for, and the
  // blanks around 100 are trimmed.
  l.Grupo = "<Grupo><CSTAT> 100 </cstat><nfe versao=\"3.10\">x</nfe></Grupo>";
  EXPECT_EQ(l.LerValor(tcTexto, "cStat").Texto(), "100");
  EXPECT_EQ(l.LerValor(tcTexto, "NFe").Texto(), "") << "a start tag with attributes is not read";
  EXPECT_EQ(l.LerValor(tcTexto, "ausente").Texto(), "");
}

TEST(TLeitor, LimiteImpedeElementoDeSubgrupoPosterior) {
  TLeitor l;
  l.Grupo = "<emit><xNome>Loja</xNome><enderEmit><fone>1133334444</fone></enderEmit></emit>"
            "<dest><CNPJ>40718263000155</CNPJ><enderDest><xLgr>Rua</xLgr></enderDest></dest>";
  // The third argument names a tag that the element has to come before. xNome does, so it is read.
  EXPECT_EQ(l.LerValor(tcTexto, "xNome", "enderEmit").Texto(), "Loja");
  EXPECT_EQ(l.LerValor(tcTexto, "CNPJ", "enderEmit").Texto(), "") << "CNPJ comes after the limit";
  // A limit tag that does not occur sets no limit.
  EXPECT_EQ(l.LerValor(tcTexto, "CNPJ", "naoexiste").Texto(), "40718263000155");
  // Takes the CNPJ when there is one and the CPF otherwise, as the second group shows.
  EXPECT_EQ(l.LerCNPJouCPF(), "40718263000155");
  l.Grupo = "<dest><CPF>12345678909</CPF></dest>";
  EXPECT_EQ(l.LerCNPJouCPF(), "12345678909");
}

TEST(TLeitor, ValoresPorTipo) {
  TLeitor l;
  l.Grupo =
      "<g><v2>10.50</v2><v4>-3.1415</v4><ruim>1.234.5</ruim><i>a1b2</i><e>&amp;1</e>"
      "<d>2015-03-05</d><dh>2015-03-05T14:07:09-03:00</dh><h>14:07:09</h><dd>20150305</dd>"
      "<hd>140709</hd><br>05/03/2015</br><vazio></vazio></g>";
  EXPECT_EQ(l.LerValor(tcDecimal2, "v2").Decimal(2), plat::Decimal::fromString("10.5"));
  EXPECT_EQ(l.LerValor(tcDecimal4, "v4").Decimal(4), plat::Decimal::fromString("-3.1415"));
  // Two decimal points make the number unreadable, and the result is zero without an exception.
  // Malformed dates, in contrast, throw.
  EXPECT_EQ(l.LerValor(tcDecimal2, "ruim").Decimal(2), plat::Decimal());
  // Only the digits are kept, so "a1b2" reads as 12.
  EXPECT_EQ(l.LerValor(tcInteiro, "i").Inteiro(), 12);
  EXPECT_EQ(l.LerValor(tcInteiro, "vazio").Inteiro(), 0);
  // This kind returns the raw text, while tcTexto decodes the entities of the same element.
  EXPECT_EQ(l.LerValor(tcEspecial, "e").Texto(), "&amp;1");
  EXPECT_EQ(l.LerValor(tcTexto, "e").Texto(), "&1");
  EXPECT_DOUBLE_EQ(l.LerValor(tcData, "d").DataHora(), DataHora(2015, 3, 5));
  // The offset "-03:00" is dropped without any conversion: 14:07:09 stays the hour.
  EXPECT_DOUBLE_EQ(l.LerValor(tcDataHora, "dh").DataHora(), DataHora(2015, 3, 5, 14, 7, 9));
  // A time without a date is placed on 30 December 1899, so only its time part carries meaning.
  EXPECT_DOUBLE_EQ(l.LerValor(tcHora, "h").DataHora(), DataHora(1899, 12, 30, 14, 7, 9));
  EXPECT_DOUBLE_EQ(l.LerValor(tcDataDigitos, "dd").DataHora(), DataHora(2015, 3, 5));
  EXPECT_DOUBLE_EQ(l.LerValor(tcHoraDigitos, "hd").DataHora(), DataHora(1899, 12, 30, 14, 7, 9));
  EXPECT_DOUBLE_EQ(l.LerValor(tcDataBR, "br").DataHora(), DataHora(2015, 3, 5));
  // An empty or missing date is 0 and not an error, so callers can test for 0 to see whether one
  // was given.
  EXPECT_EQ(l.LerValor(tcData, "vazio").DataHora(), 0);
  EXPECT_EQ(l.LerValor(tcDataHora, "ausente").DataHora(), 0);
}

TEST(TLeitor, DatasMalFormadasSaoRecusadasComATag) {
  TLeitor l;
  // A month of 13, a letter inside the year, a text that is too short and an hour of 25: one flaw
  // in each.
  l.Grupo = "<g><d>2015-13-05</d><t>20x5-03-05</t><c>2015</c><h>25:00:00</h></g>";
  for (const char* tag : {"d", "t", "c"}) {
    try {
      l.LerValor(tcData, tag);
      // Reached only if the read did not throw.
      ADD_FAILURE() << tag;
    } catch (const ELeitorException& e) {
      // Finding the text at position 0 makes this a prefix test, so the rest of the message is
      // free to change. The tag appears in capitals: "d" is reported as "<D>".
      EXPECT_EQ(std::string(e.what()).rfind("Tag <" + std::string(1, static_cast<char>(toupper(*tag))) +
                                                "> com conteúdo inválido. ",
                                            0),
                0u)
          << e.what();
    }
  }
  EXPECT_THROW(l.LerValor(tcHora, "h"), ELeitorException);
  EXPECT_THROW(l.LerValor(static_cast<TTipoCampo>(99), "d"), ELeitorException);
}

TEST(TLeitor, Atributos) {
  TLeitor l;
  // Blanks around the "=" and single quotes are both accepted, and the entity in the value is
  // decoded.
  l.Grupo = "<obsCont xCampo = 'Vendedor &amp; cia'><xTexto>Ana</xTexto></obsCont>";
  EXPECT_EQ(l.LerAtributo("xCampo"), "Vendedor & cia");
  EXPECT_EQ(l.LerAtributo("outro"), "");
  // Without the closing quote the value has no end and comes back empty, not as the rest of the
  // text.
  l.Grupo = "<a b=\"sem fim>";
  EXPECT_EQ(l.LerAtributo("b"), "");
}

TEST(TLeitor, RecortarGrupoComFimProprioEPrefixo) {
  TLeitor l;
  l.Arquivo = "<ret><ns2:retDist><cStat>138</cStat></ns2:retDist></ret>";
  EXPECT_EQ(l.RecortarGrupo(1, "cStat"), "<cStat>138</cStat>");
  l.Arquivo = "<a><infCanc Id=\"ID9\"><nProt>9</nProt></infCanc><x/></a>";
  EXPECT_EQ(l.RecortarGrupo(1, "infCanc"), "<infCanc Id=\"ID9\"><nProt>9</nProt></infCanc>");
  // "<x/>" is in the text, but it does not count as the end of the group, so the cut fails with
  // "".
  EXPECT_EQ(l.RecortarGrupo(1, "a", "x/"), "");
  EXPECT_EQ(l.RecortarGrupo(1, "sem"), "");
  // A level outside the range throws, unlike a tag that is not found, which gives "".
  EXPECT_THROW(l.RecortarGrupo(0, "a"), std::out_of_range);
  EXPECT_THROW(l.RecortarGrupo(10, "a"), std::out_of_range);
}

TEST(TLeitor, CarregarArquivoJuntaLinhasComCRLF) {
  const auto arq = std::filesystem::temp_directory_path() / ("leitor_" + std::to_string(::getpid()));
  {
    // The stream lives in its own block so that it is closed and flushed before the file is read.
    std::ofstream f(arq, std::ios::binary);
    f << "<a>\n<b>1</b>\r\n</a>\n";
  }
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(arq.string()));
  // Both kinds of line end become CRLF, and the break after the last line is dropped.
  EXPECT_EQ(l.Arquivo, "<a>\r\n<b>1</b>\r\n</a>");
  std::filesystem::remove(arq);
  EXPECT_THROW(l.CarregarArquivo(arq.string()), std::runtime_error);
}

}  // namespace
