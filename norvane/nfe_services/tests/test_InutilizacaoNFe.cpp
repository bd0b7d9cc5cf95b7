// The number voiding request and its answer: the identifier rule, the writer's alerts, and the
// reading of an answer and of a stored voiding document.
#include <gtest/gtest.h>

#include "norvane/nfe_services/dfeInutNFe.h"
#include "norvane/nfe_services/dfeRetInutNFe.h"

using namespace nfe;

namespace {

// Builds a valid request as the baseline, so that a test spoils one field and can tie the alert to
// it. The CNPJ is set with its punctuation on purpose: the XML expected below carries
// 11222333000181, which shows that the writer reduces it to digits.
TinutNFe pedido(int ano, int inicial, int final, const std::string& xJust = "Numeracao pulada por erro no sistema") {
  TinutNFe p;
  p.tpAmb = taHomologacao;
  p.cUF = 35;
  p.ano = ano;
  p.CNPJ = "11.222.333/0001-81";
  p.mod = 55;
  p.serie = 1;
  p.nNFIni = inicial;
  p.nNFFin = final;
  p.xJust = xJust;
  p.Versao = "3.10";
  return p;
}

// Searches by substring, so a test can name just the alert's identifier, such as "ID:DP08/ano",
// without fixing the rest of its wording.
bool temAlerta(const TGerador& g, const std::string& trecho) {
  for (const std::string& a : g.ListaDeAlertas)
    if (a.find(trecho) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(InutilizacaoNFe, IdentifierAndRequest) {
  TinutNFe p = pedido(15, 10, 12, "Numeracao pulada & perdida");
  EXPECT_TRUE(p.MontarXml());
  // The identifier is "ID" followed by fixed-width fields: cUF 35, ano 15, CNPJ 11222333000181,
  // mod 55, serie 001, nNFIni 000000010 and nNFFin 000000012. That makes 2+2+2+14+2+3+9+9 = 43
  // characters. Series and numbers are padded with zeros here, while the elements of the XML hold
  // them unpadded.
  EXPECT_EQ("ID3515112223330001815500100000001000000001" "2", p.ID);
  EXPECT_EQ(43u, p.ID.size());
  EXPECT_EQ("<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><infInut Id=\"" + p.ID +
                "\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>15</ano><CNPJ>11222333000181</CNPJ>"
                "<mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                "<xJust>Numeracao pulada &amp; perdida</xJust></infInut></inutNFe>",
            p.Gerador.ArquivoFormatoXML);
}

TEST(InutilizacaoNFe, AlertsOfTheWriter) {
  TinutNFe ano4 = pedido(2015, 10, 12);
  EXPECT_FALSE(ano4.MontarXml());
  // A four-digit year still gives the identifier of the two-digit one, 2015 becoming 15, so the
  // identifier keeps its width. The field itself is reported nevertheless, and MontarXml answers
  // false.
  EXPECT_EQ(pedido(15, 10, 12).IdDaInutilizacao(35, 15, "11222333000181", 55, 1, 10, 12), ano4.ID);
  EXPECT_TRUE(temAlerta(ano4.Gerador, "ID:DP08/ano"));

  TinutNFe invertida = pedido(15, 12, 10);
  EXPECT_FALSE(invertida.MontarXml());
  EXPECT_TRUE(temAlerta(invertida.Gerador, "O numero final não pode ser menor que o inicial"));
  // An alert does not stop the writing: the reversed range appears in the XML as it was given, 12
  // then 10, without being swapped. Callers must therefore look at the answer of MontarXml and not
  // at whether there is text.
  EXPECT_NE(std::string::npos, invertida.Gerador.ArquivoFormatoXML.find("<nNFIni>12</nNFIni><nNFFin>10</nNFFin>"));

  TinutNFe curta = pedido(15, 10, 12, "Curta demais");
  EXPECT_FALSE(curta.MontarXml());
  EXPECT_TRUE(temAlerta(curta.Gerador, "ID:CP14/xJust"));

  TinutNFe ufRuim = pedido(15, 10, 12);
  ufRuim.cUF = 99;
  EXPECT_FALSE(ufRuim.MontarXml());
  EXPECT_TRUE(temAlerta(ufRuim.Gerador, "ID:DP07/cUF"));
}

TEST(InutilizacaoNFe, AnswerAndStoredDocument) {
  TRetInutNFe r;
  r.Leitor.Arquivo =
      "<retInutNFe versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut><tpAmb>2</tpAmb>"
      "<verAplic>SP_NFE_PL_008i2</verAplic><cStat>102</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo>"
      "<cUF>35</cUF><ano>15</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni>"
      "<nNFFin>12</nNFFin><dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto><nProt>135150000000123</nProt></infInut>"
      "</retInutNFe>";
  // Asserted rather than expected, because the fields checked afterwards mean nothing if the
  // reading failed.
  ASSERT_TRUE(r.InterpretarXml());
  EXPECT_EQ("3.10", r.versao);
  EXPECT_EQ(102, r.cStat);
  EXPECT_EQ(12, r.nNFFin);
  EXPECT_EQ("135150000000123", r.nProt);
  EXPECT_EQ(taHomologacao, r.tpAmb);

  // A stored document holds the request and its answer, each with an infInut of its own. Id and
  // xJust come from the request's group, since the answer's group has neither.
  TRetInutNFe doc;
  doc.Leitor.Arquivo =
      "<ProcInutNFe versao=\"3.10\"><inutNFe versao=\"3.10\"><infInut Id=\"ID35151122233300018155001000000010000000012\">"
      "<xJust>Justificativa enviada</xJust></infInut></inutNFe><retInutNFe versao=\"3.10\"><infInut><cStat>102</cStat>"
      "<nProt>1</nProt></infInut></retInutNFe></ProcInutNFe>";
  ASSERT_TRUE(doc.InterpretarXml());
  EXPECT_EQ("ID35151122233300018155001000000010000000012", doc.Id);
  EXPECT_EQ("Justificativa enviada", doc.xJust);

  // An infInut without the enclosing retInutNFe is accepted as well, so a bare rejection still
  // yields its status code.
  TRetInutNFe soInfInut;
  soInfInut.Leitor.Arquivo = "<infInut><cStat>563</cStat><xMotivo>Rejeicao</xMotivo></infInut>";
  ASSERT_TRUE(soInfInut.InterpretarXml());
  EXPECT_EQ(563, soInfInut.cStat);

  // Text with none of the known groups makes the reading answer false.
  TRetInutNFe nada;
  nada.Leitor.Arquivo = "<html/>";
  EXPECT_FALSE(nada.InterpretarXml());
}
