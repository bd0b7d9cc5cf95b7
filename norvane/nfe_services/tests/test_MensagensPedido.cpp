// The request messages of the services: their elements in order, their conditions and the
// writer's alerts that make MontarXml answer false.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include "norvane/nfe_services/dfeAdmCSCNFCe.h"
#include "norvane/nfe_services/dfeConsCad.h"
#include "norvane/nfe_services/dfeConsDPEC.h"
#include "norvane/nfe_services/dfeConsNFeDest.h"
#include "norvane/nfe_services/dfeConsReciNFe.h"
#include "norvane/nfe_services/dfeConsSitNFe.h"
#include "norvane/nfe_services/dfeConsStatServ.h"
#include "norvane/nfe_services/dfeDistDFeInt.h"
#include "norvane/nfe_services/dfeDownloadNFe.h"
#include "norvane/nfe_services/dfeEnvDPEC.h"

using namespace nfe;

namespace {

const std::string kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// An access key of 44 digits whose last one is the modulo 11 check digit: the other 43 give a
// weighted sum of 570, the remainder is 9, and 11 - 9 = 2.
const std::string kChave = "35150340718263000155550010000001231123456782";

// Tells whether libxml2 can parse the text, which proves that it is well formed but not that it
// follows a schema. XML_PARSE_NONET keeps the parser off the network, and the document returned
// belongs to the caller, so it is freed here.
bool bemFormado(const std::string& xml) {
  xmlDocPtr d = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (!d) return false;
  xmlFreeDoc(d);
  return true;
}

// Looks for a fragment in the alerts the writer has gathered, so MontarXml must have run before.
bool temAlerta(const TGerador& g, const std::string& trecho) {
  for (const std::string& a : g.ListaDeAlertas)
    if (a.find(trecho) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(MensagensPedido, StatusSituationAndReceipt) {
  TConsStatServ st;
  st.tpAmb = taHomologacao;
  st.cUF = 35;
  st.Versao = "3.10";
  EXPECT_TRUE(st.MontarXml());
  // The whole text is compared, so the order of the elements and the absence of blanks between
  // them are part of what is tested.
  EXPECT_EQ("<consStatServ " + kNS + " versao=\"3.10\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>",
            st.Gerador.ArquivoFormatoXML);

  TConsSitNFe sit;
  sit.tpAmb = taProducao;
  sit.chNFe = kChave;
  sit.Versao = "3.10";
  EXPECT_TRUE(sit.MontarXml());
  EXPECT_EQ("<consSitNFe " + kNS + " versao=\"3.10\"><tpAmb>1</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + kChave +
                "</chNFe></consSitNFe>",
            sit.Gerador.ArquivoFormatoXML);

  TConsReciNFe rec;
  rec.tpAmb = taHomologacao;
  rec.nRec = "351000012345678";
  rec.Versao = "3.10";
  EXPECT_TRUE(rec.MontarXml());
  EXPECT_EQ("<consReciNFe " + kNS + " versao=\"3.10\"><tpAmb>2</tpAmb><nRec>351000012345678</nRec></consReciNFe>",
            rec.Gerador.ArquivoFormatoXML);

  // Five digits instead of the fifteen of the receipt above are enough to make the answer false.
  TConsReciNFe curto;
  curto.nRec = "12345";
  EXPECT_FALSE(curto.MontarXml());
}

// With IE, CNPJ and CPF filled in together, just the IE is written and the other two are dropped
// without an alert, since MontarXml still answers true.
TEST(MensagensPedido, RegisterQueryWritesOneIdentifierByPriority) {
  TConsCad todos;
  todos.UF = "SP";
  todos.IE = "110042490114";
  todos.CNPJ = "11222333000181";
  todos.CPF = "11144477735";
  todos.Versao = "2.00";
  EXPECT_TRUE(todos.MontarXml());
  const std::string& x = todos.Gerador.ArquivoFormatoXML;
  EXPECT_EQ("<ConsCad " + kNS +
                " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>SP</UF><IE>110042490114</IE></infCons></ConsCad>",
            x);

  // The choice of the element depends on the length of the value: with 13 digits the CNPJ is not
  // written at all. The query is left without an identifier, and this is what the alert reports,
  // not a wrong CNPJ.
  TConsCad cnpj13;
  cnpj13.UF = "MG";
  cnpj13.CNPJ = "1122233300018";
  EXPECT_FALSE(cnpj13.MontarXml());
  EXPECT_EQ(std::string::npos, cnpj13.Gerador.ArquivoFormatoXML.find("<CNPJ>"));
  EXPECT_TRUE(temAlerta(cnpj13.Gerador, "Nenhum valor informado"));

  TConsCad cpf;
  cpf.UF = "MG";
  // The punctuation is removed first, which leaves the 11 digits of a CPF.
  cpf.CPF = "111.444.777-35";
  EXPECT_TRUE(cpf.MontarXml());
  EXPECT_NE(std::string::npos, cpf.Gerador.ArquivoFormatoXML.find("<CPF>11144477735</CPF>"));
}

TEST(MensagensPedido, DownloadKeysAndTheirLimits) {
  TDownloadNFe onze;
  onze.CNPJ = "11.222.333/0001-81";
  onze.Versao = "1.00";
  // Eleven keys, one above the limit of ten that the alert states.
  for (int i = 0; i < 11; ++i) onze.chNFe.Add().chNFe = kChave;
  EXPECT_FALSE(onze.MontarXml());
  EXPECT_TRUE(temAlerta(onze.Gerador, "Número de ocorrências maior que o máximo permitido - Máximo 10"));
  std::size_t n = 0;
  // Counts the opening tags; a closing tag has a slash after "<" and does not match. The count of
  // 11 shows that the surplus key is written too: the limit raises an alert but cuts nothing.
  for (std::size_t p = onze.Gerador.ArquivoFormatoXML.find("<chNFe>"); p != std::string::npos;
       p = onze.Gerador.ArquivoFormatoXML.find("<chNFe>", p + 1))
    ++n;
  EXPECT_EQ(11u, n);

  // The CNPJ is valid here, so the alert comes from the empty list. No empty chNFe element is
  // written in its place.
  TDownloadNFe nenhuma;
  nenhuma.CNPJ = "11222333000181";
  EXPECT_FALSE(nenhuma.MontarXml());
  EXPECT_TRUE(temAlerta(nenhuma.Gerador, "Mínimo 1"));
  EXPECT_EQ(std::string::npos, nenhuma.Gerador.ArquivoFormatoXML.find("<chNFe>"));

  TDownloadNFe cnpjRuim;
  // This is the valid CNPJ used above with its last check digit changed from 1 to 2, so its length
  // is right and its content is not.
  cnpjRuim.CNPJ = "11222333000182";
  cnpjRuim.chNFe.Add().chNFe = kChave;
  EXPECT_FALSE(cnpjRuim.MontarXml());
  EXPECT_TRUE(temAlerta(cnpjRuim.Gerador, "Conteúdo inválido"));
}

// A filled NSU asks for that one document through consNSU; without it the writer uses distNSU with
// ultNSU. In both cases the number is padded with zeros to 15 digits, "123" becoming
// 000000000000123.
TEST(MensagensPedido, DistributionBySpecificOrLastNsu) {
  TDistDFeInt nsu;
  nsu.tpAmb = taHomologacao;
  nsu.cUFAutor = 35;
  nsu.CNPJouCPF = "11222333000181";
  nsu.NSU = "123";
  nsu.Versao = "1.00";
  EXPECT_TRUE(nsu.MontarXml());
  EXPECT_EQ("<distDFeInt " + kNS +
                " versao=\"1.00\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>"
                "<consNSU><NSU>000000000000123</NSU></consNSU></distDFeInt>",
            nsu.Gerador.ArquivoFormatoXML);

  TDistDFeInt ultimo;
  ultimo.cUFAutor = 35;
  ultimo.CNPJouCPF = "11222333000181";
  // A value that is not a number is written as fifteen zeros and raises no alert, so the request
  // starts from the beginning instead of failing.
  ultimo.ultNSU = "abc";
  EXPECT_TRUE(ultimo.MontarXml());
  EXPECT_NE(std::string::npos, ultimo.Gerador.ArquivoFormatoXML.find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"));
  EXPECT_EQ(std::string::npos, ultimo.Gerador.ArquivoFormatoXML.find("consNSU"));
}

// Neither tpAmb nor ultNSU is set. The environment comes out as 1, the value of taProducao, and
// the last NSU as a single 0, without the padding of the distribution request.
TEST(MensagensPedido, DestinedNotesWithAnEmptyLastNsu) {
  TConsNFeDest d;
  d.CNPJ = "11222333000181";
  d.indNFe = inSemManifestacaoComCiencia;
  d.indEmi = ieRaizCNPJDiferente;
  d.Versao = "1.01";
  EXPECT_TRUE(d.MontarXml());
  EXPECT_EQ("<consNFeDest " + kNS +
                " versao=\"1.01\"><tpAmb>1</tpAmb><xServ>CONSULTAR NFE DEST</xServ><CNPJ>11222333000181</CNPJ>"
                "<indNFe>1</indNFe><indEmi>1</indEmi><ultNSU>0</ultNSU></consNFeDest>",
            d.Gerador.ArquivoFormatoXML);
}

// The dadosCsc group depends on the operation: a query leaves it out, and the revocation, written
// as indOp 3, carries both the identifier and the code.
TEST(MensagensPedido, SecurityCodeGroupOnlyForTheRevocation) {
  TAdmCSCNFCe consulta;
  consulta.raizCNPJ = "11222333";
  consulta.indOp = ioConsultaCSC;
  consulta.Versao = "1.00";
  EXPECT_TRUE(consulta.MontarXml());
  EXPECT_EQ(std::string::npos, consulta.Gerador.ArquivoFormatoXML.find("dadosCsc"));

  TAdmCSCNFCe revoga;
  revoga.raizCNPJ = "11222333";
  revoga.indOp = ioRevogaCSC;
  // Written with six digits, so 7 becomes 000007.
  revoga.idCsc = 7;
  // The code is stored through Definir, not by assignment as the other fields are.
  revoga.codigoCsc.Definir("ABCDEF0123456789");
  revoga.Versao = "1.00";
  EXPECT_TRUE(revoga.MontarXml());
  EXPECT_NE(std::string::npos, revoga.Gerador.ArquivoFormatoXML.find(
                                   "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000007</idCsc>"
                                   "<codigoCsc>ABCDEF0123456789</codigoCsc></dadosCsc>"));
}

// The key and the registration number exclude each other, but the writer does not choose between
// them. With both filled in it writes both, adds the alert and answers false.
TEST(MensagensPedido, DpecQueryByKeyOrRegistration) {
  TConsDPEC ambos;
  ambos.tpAmb = taHomologacao;
  ambos.verAplic = "2.0.0.0";
  ambos.chNFe = kChave;
  ambos.nRegDPEC = "123456789012345";
  ambos.Versao = "1.01";
  EXPECT_FALSE(ambos.MontarXml());
  EXPECT_TRUE(temAlerta(ambos.Gerador, "Somente um campo deve ser preenchido"));
  EXPECT_NE(std::string::npos, ambos.Gerador.ArquivoFormatoXML.find("<chNFe>"));
  EXPECT_NE(std::string::npos, ambos.Gerador.ArquivoFormatoXML.find("<nRegDPEC>"));
  // Unlike the requests compared in full above, this one begins with an XML declaration and puts
  // versao before the namespace.
  EXPECT_EQ(0u, ambos.Gerador.ArquivoFormatoXML.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><consDPEC versao=\"1.01\" " + kNS + ">"));

  // The environment and the version are left at their defaults; a single identifier is enough for
  // a true answer.
  TConsDPEC chave;
  chave.verAplic = "2.0.0.0";
  chave.chNFe = kChave;
  EXPECT_TRUE(chave.MontarXml());
  EXPECT_EQ(std::string::npos, chave.Gerador.ArquivoFormatoXML.find("nRegDPEC"));
}

TEST(MensagensPedido, DpecDeclarationOfTheNotes) {
  TEnvDPEC d;
  // The identifier written is "DPEC" followed by the digits of this value, so the punctuation is
  // removed here as well.
  d.infDPEC.Id = "11.222.333/0001-81";
  d.infDPEC.ideDec.cUF = 35;
  d.infDPEC.ideDec.tpAmb = taHomologacao;
  d.infDPEC.ideDec.verProc = "0.5.0a";
  d.infDPEC.ideDec.CNPJ = "11.222.333/0001-81";
  d.infDPEC.ideDec.IE = "110.042.490.114";
  // A reference to the item inside the collection: what is set through it goes into the
  // declaration, and what MontarXml changes can be read back from it.
  TresNFeCollectionItem& r = d.infDPEC.resNFe.Add();
  // The prefix "NFe" is dropped, leaving the bare 44 digits in the chNFe element.
  r.chNFe = "NFe" + kChave;
  r.CNPJouCPF = "111.444.777-35";
  r.UF = "MG";
  r.vNF = *plat::Decimal::parse("150.5");
  r.vICMS = *plat::Decimal::parse("18");
  d.Versao = "1.01";
  EXPECT_TRUE(d.MontarXml());
  const std::string& x = d.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(bemFormado(x)) << x;
  // MontarXml changes the object it writes: the CNPJ of the declarant and the document of the note
  // are left in it as digits only. Code that needs the punctuated values afterwards has to keep
  // its own copy.
  EXPECT_EQ("11222333000181", d.infDPEC.ideDec.CNPJ);
  EXPECT_EQ("11144477735", r.CNPJouCPF);
  // The 11 digits of the recipient's document select the CPF element. Amounts are written with two
  // decimals, 150.5 as 150.50, and vST, which was not set, still appears as 0.00.
  EXPECT_NE(std::string::npos,
            x.find("<envDPEC versao=\"1.01\" " + kNS + "><infDPEC Id=\"DPEC11222333000181\"><ideDec><cUF>35</cUF>"
                   "<tpAmb>2</tpAmb><verProc>0.5.0a</verProc><CNPJ>11222333000181</CNPJ><IE>110042490114</IE></ideDec>"
                   "<resNFe><chNFe>" + kChave + "</chNFe><CPF>11144477735</CPF><UF>MG</UF><vNF>150.50</vNF>"
                   "<vICMS>18.00</vICMS><vST>0.00</vST></resNFe></infDPEC></envDPEC>"))
      << x;
  EXPECT_EQ(std::string::npos, x.find("<Signature"));  // never, by default

  // The declaration has no notes and several minimal values, so the false answer alone would not
  // show its cause. The alert's identifier ties the check to the unknown state code 99.
  TEnvDPEC ufRuim;
  ufRuim.infDPEC.ideDec.cUF = 99;
  ufRuim.infDPEC.ideDec.CNPJ = "11222333000181";
  ufRuim.infDPEC.ideDec.verProc = "1";
  ufRuim.infDPEC.ideDec.IE = "12";
  EXPECT_FALSE(ufRuim.MontarXml());
  EXPECT_TRUE(temAlerta(ufRuim.Gerador, "ID:AP06/cUF"));
}
