// The answer messages of the services: the groups each reader takes, the items it adds, the
// compressed documents of the distribution and download answers, and the refusal of an answer
// without its root.
#include <gtest/gtest.h>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_services/DocumentoZip.h"
#include "norvane/nfe_services/dfeMensagem.h"
#include "norvane/nfe_services/dfeRetAdmCSCNFCe.h"
#include "norvane/nfe_services/dfeRetConsCad.h"
#include "norvane/nfe_services/dfeRetConsNFeDest.h"
#include "norvane/nfe_services/dfeRetConsReciNFe.h"
#include "norvane/nfe_services/dfeRetConsSitNFe.h"
#include "norvane/nfe_services/dfeRetConsStatServ.h"
#include "norvane/nfe_services/dfeRetDPEC.h"
#include "norvane/nfe_services/dfeRetDistDFeInt.h"
#include "norvane/nfe_services/dfeRetDownloadNFe.h"
#include "norvane/nfe_services/dfeRetEnvNFe.h"

using namespace nfe;

namespace {

const std::string kNS = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

std::string infProt(const std::string& chave, int cStat) {
  return "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + chave +
         "</chNFe><dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto><nProt>1351500000" + chave.substr(0, 5) +
         "</nProt><digVal>abc=</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Motivo " + chave +
         "</xMotivo></infProt></protNFe>";
}

template <class R>
bool ler(R& r, const std::string& texto) {
  r.Leitor.Arquivo = texto;
  return r.InterpretarXml();
}

}  // namespace

TEST(MensagensResposta, BatchReceptionAndResult) {
  TretEnvNFe env;
  ASSERT_TRUE(ler(env, "<retEnviNFe versao=\"3.10\"" + kNS + "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>103</cStat>"
                       "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><dhRecbto>2015-03-10T14:05:00-03:00"
                       "</dhRecbto><infRec><nRec>351000012345678</nRec><tMed>2</tMed></infRec></retEnviNFe>"));
  EXPECT_EQ("3.10", env.versao);
  EXPECT_EQ(103, env.cStat);
  EXPECT_EQ("351000012345678", env.infRec.nRec);
  EXPECT_EQ(2, env.infRec.tMed);
  EXPECT_EQ(DataHora(2015, 3, 10, 14, 5, 0), env.infRec.dhRecbto);

  TRetConsReciNFe emProcesso;
  ASSERT_TRUE(ler(emProcesso, "<retConsReciNFe versao=\"3.10\"" + kNS + "><cStat>105</cStat><xMotivo>Lote em processamento"
                              "</xMotivo></retConsReciNFe>"));
  ASSERT_EQ(1, emProcesso.protNFe.Count());
  EXPECT_TRUE(emProcesso.protNFe[0].chNFe.empty());

  TRetConsReciNFe processado;
  ASSERT_TRUE(ler(processado, "<retConsReciNFe versao=\"3.10\"" + kNS + "><cStat>104</cStat><xMotivo>Lote processado"
                              "</xMotivo>" + infProt("11111", 100) + infProt("22222", 110) + infProt("33333", 225) +
                              "</retConsReciNFe>"));
  ASSERT_EQ(3, processado.protNFe.Count());
  EXPECT_EQ("11111", processado.protNFe[0].chNFe);
  EXPECT_EQ(110, processado.protNFe[1].cStat);
  EXPECT_EQ("Motivo 33333", processado.protNFe[2].xMotivo);
  EXPECT_EQ(taHomologacao, processado.protNFe[2].tpAmb);

  TRetConsReciNFe vazio;
  EXPECT_FALSE(ler(vazio, ""));
  EXPECT_EQ(0, vazio.cStat);
  EXPECT_EQ(0, vazio.protNFe.Count());
}

TEST(MensagensResposta, SituationOfACancelledNoteAndOfAnUnknownOne) {
  TRetConsSitNFe cancelada;
  ASSERT_TRUE(ler(cancelada,
                  "<retConsSitNFe versao=\"2.01\"" + kNS + "><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                  "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>11111</chNFe>" +
                  infProt("11111", 100) +
                  "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><cStat>101</cStat><xMotivo>Cancelada</xMotivo>"
                  "<chNFe>11111</chNFe><dhRecbto>2015-03-11T10:00:00</dhRecbto><nProt>135150000000999</nProt>"
                  "</infCanc></retCancNFe></retConsSitNFe>"));
  EXPECT_EQ("135150000011111", cancelada.protNFe.nProt);
  EXPECT_EQ(101, cancelada.retCancNFe.cStat);
  EXPECT_EQ("135150000000999", cancelada.retCancNFe.nProt);

  TRetConsSitNFe desconhecida;
  ASSERT_TRUE(ler(desconhecida,
                  "<retConsSitNFe versao=\"3.10\"" + kNS + "><cStat>217</cStat><xMotivo>Rejeicao: NF-e nao consta"
                  "</xMotivo>" + infProt("11111", 100) +
                  "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID1\"><tpEvento>110110</tpEvento>"
                  "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><nProt>1</nProt>"
                  "</infEvento></retEvento></procEventoNFe></retConsSitNFe>"));
  EXPECT_TRUE(desconhecida.protNFe.nProt.empty());
  EXPECT_EQ(0, desconhecida.retCancNFe.cStat);
  ASSERT_EQ(1, desconhecida.procEventoNFe.Count());
  EXPECT_EQ(135, desconhecida.procEventoNFe[0].RetEventoNFe.retEvento[0].RetInfEvento.cStat);
  // Reading again rebuilds the events instead of adding to them.
  desconhecida.InterpretarXml();
  EXPECT_EQ(1, desconhecida.procEventoNFe.Count());
}

TEST(MensagensResposta, TextsAreUnescapedOnce) {
  TRetConsStatServ st;
  ASSERT_TRUE(ler(st, "<retConsStatServ versao=\"3.10\"" + kNS + "><cStat>107</cStat><xMotivo>A &amp;lt; B &amp; C &gt; D"
                      "</xMotivo><xObs>Servi&ccedil;o ok &#65; &#x42;</xObs><tMed>1</tMed></retConsStatServ>"));
  EXPECT_EQ("A &lt; B & C > D", st.xMotivo);
  EXPECT_EQ("Serviço ok A B", st.xObs);
  EXPECT_EQ("x &amp y &zz; &", DesfazerReferencias("x &amp y &zz; &amp;", true));
  EXPECT_EQ("&lt;é", DesfazerReferencias("&lt;&eacute;", false));
}

TEST(MensagensResposta, RegisterAnswerFillsDocumentsWithZeros) {
  TRetConsCad r;
  ASSERT_TRUE(ler(r, "<retConsCad versao=\"2.00\"" + kNS + "><infCons><verAplic>SP</verAplic><cStat>111</cStat>"
                     "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>191</CNPJ>"
                     "<dhCons>2015-03-10T14:05:00</dhCons><cUF>35</cUF><infCad><IE>110042490114</IE><CNPJ>191</CNPJ>"
                     "<UF>SP</UF><cSit>1</cSit><xNome>BANCO</xNome><ender><xLgr>RUA</xLgr><cMun>3550308</cMun>"
                     "<CEP>1001000</CEP></ender></infCad></infCons></retConsCad>"));
  EXPECT_EQ("2.00", r.versao);
  EXPECT_EQ("00000000000191", r.CNPJ);
  EXPECT_EQ("", r.CPF);
  ASSERT_EQ(1, r.infCad.Count());
  EXPECT_EQ("00000000000191", r.infCad[0].CNPJ);
  EXPECT_EQ(3550308, r.infCad[0].cMun);
  EXPECT_EQ("BANCO", r.infCad[0].xNome);

  TRetConsCad semCadastro;
  ASSERT_TRUE(ler(semCadastro, "<retConsCad versao=\"2.00\"><infCons><cStat>259</cStat></infCons></retConsCad>"));
  EXPECT_EQ(1, semCadastro.infCad.Count());
  TRetConsCad semInfCons;
  EXPECT_FALSE(ler(semInfCons, "<retConsCad versao=\"2.00\"><cStat>999</cStat></retConsCad>"));
}

TEST(MensagensResposta, DpecRegistrationNumberOnlyWhenRegistered) {
  TRetDPEC ok;
  ASSERT_TRUE(ler(ok, "<retDPEC versao=\"1.01\"" + kNS + "><infDPECReg Id=\"RETDPEC123\"><tpAmb>2</tpAmb><verAplic>AN"
                      "</verAplic><cStat>124</cStat><xMotivo>DPEC recebido</xMotivo><dhRegDPEC>2015-03-10T14:05:00"
                      "</dhRegDPEC><nRegDPEC>835150000000001</nRegDPEC><chNFe>11111</chNFe></infDPECReg></retDPEC>"));
  EXPECT_EQ("RETDPEC123", ok.Id);
  EXPECT_EQ("835150000000001", ok.nRegDPEC);
  TRetDPEC recusado;
  ASSERT_TRUE(ler(recusado, "<retDPEC versao=\"1.01\"><infDPECReg Id=\"X\"><cStat>999</cStat><nRegDPEC>1</nRegDPEC>"
                            "</infDPECReg></retDPEC>"));
  EXPECT_TRUE(recusado.nRegDPEC.empty());
}

TEST(MensagensResposta, DestinedNotesAndSecurityCodes) {
  TRetConsNFeDest d;
  ASSERT_TRUE(ler(d, "<retConsNFeDest versao=\"1.01\"" + kNS + "><tpAmb>1</tpAmb><cStat>138</cStat><xMotivo>Documento"
                     "</xMotivo><indCont>1</indCont><ultNSU>42</ultNSU><ret><resNFe NSU=\"41\"><chNFe>111</chNFe>"
                     "<CPF>11144477735</CPF><xNome>FULANO</xNome><dEmi>2015-03-09</dEmi><tpNF>1</tpNF>"
                     "<vNF>10.50</vNF><cSitNFe>3</cSitNFe><cSitConf>1</cSitConf></resNFe></ret><ret><resCCe NSU=\"42\">"
                     "<chNFe>222</chNFe><tpEvento>110110</tpEvento><xCorrecao>Texto</xCorrecao></resCCe></ret>"
                     "</retConsNFeDest>"));
  EXPECT_EQ(icPossuiMaisDocumentos, d.indCont);
  ASSERT_EQ(2, d.ret.Count());
  EXPECT_EQ("41", d.ret[0].resNFe.NSU);
  EXPECT_EQ("11144477735", d.ret[0].resNFe.CNPJouCPF);
  EXPECT_EQ(srCancelada, d.ret[0].resNFe.cSitNFe);
  EXPECT_EQ(smConfirmada, d.ret[0].resNFe.cSitConf);
  EXPECT_EQ("Texto", d.ret[1].resCCe.xCorrecao);

  TRetAdmCSCNFCe csc;
  ASSERT_TRUE(ler(csc, "<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat><dadosCsc>"
                       "<idCsc>1</idCsc><codigoCsc>AAAA</codigoCsc></dadosCsc><dadosCsc><idCsc>2</idCsc><codigoCsc>BBBB"
                       "</codigoCsc></dadosCsc></retAdmCscNFCe>"));
  ASSERT_EQ(2, csc.dadosCsc.Count());
  EXPECT_EQ("BBBB", csc.dadosCsc[1].codigoCsc.Usar());
}

TEST(MensagensResposta, CompressedDocumentsOfTheDownloadAndTheDistribution) {
  const std::string nfe = "<NFe" + kNS + "><infNFe Id=\"NFe11112222333344445555666677778888999900001111\" versao=\"3.10\">"
                          "<ide><dEmi>2015-03-09</dEmi><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181</CNPJ>"
                          "<xNome>EMPRESA</xNome></emit><total><vNF>99.90</vNF></total></infNFe></NFe>";
  const std::string proc = "<nfeProc versao=\"3.10\"" + kNS + ">" + nfe + "<protNFe><infProt><digVal>d=</digVal>"
                           "<nProt>1</nProt><cStat>110</cStat></infProt></protNFe></nfeProc>";
  EXPECT_EQ(proc, DescompactarDocumento(CompactarDocumento(proc)));

  TRetDownloadNFe down;
  ASSERT_TRUE(ler(down, "<retDownloadNFe versao=\"1.00\"" + kNS + "><cStat>139</cStat><retNFe><chNFe>1111</chNFe>"
                        "<cStat>140</cStat><procNFeZip>" + CompactarDocumento(proc) + "</procNFeZip></retNFe>"
                        "</retDownloadNFe>"));
  ASSERT_EQ(1, down.retNFe.Count());
  EXPECT_EQ(proc, down.retNFe[0].NFeZip);
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc, down.retNFe[0].procNFe);
  TRetDownloadNFe quebrado;
  EXPECT_FALSE(ler(quebrado, "<retDownloadNFe versao=\"1.00\"><retNFe><procNFeZip>!!!!</procNFeZip></retNFe></retDownloadNFe>"));

  TRetDistDFeInt dist;
  ASSERT_TRUE(ler(dist, "<retDistDFeInt versao=\"1.00\"" + kNS + "><cStat>138</cStat><ultNSU>000000000000005</ultNSU>"
                        "<maxNSU>000000000000009</maxNSU><loteDistDFeInt><docZip NSU=\"000000000000005\" "
                        "schema=\"procNFe_v3.10.xsd\">" + CompactarDocumento(proc) + "</docZip></loteDistDFeInt>"
                        "</retDistDFeInt>"));
  ASSERT_EQ(1, dist.docZip.Count());
  const TdocZipCollectionItem& doc = dist.docZip[0];
  EXPECT_EQ(tsprocNFe, doc.schema);
  EXPECT_EQ(proc, doc.XML);
  EXPECT_EQ("11112222333344445555666677778888999900001111", doc.resNFe.chNFe);
  EXPECT_EQ(srDenegada, doc.resNFe.cSitNFe);
  EXPECT_EQ(DataHora(2015, 3, 9), doc.resNFe.dhEmi);
  EXPECT_EQ("EMPRESA", doc.resNFe.xNome);

  TRetDistDFeInt danificado;
  danificado.Leitor.Arquivo = "<retDistDFeInt versao=\"1.00\"><docZip NSU=\"1\" schema=\"resNFe_v1.00.xsd\">QUJD"
                              "</docZip></retDistDFeInt>";
  EXPECT_THROW(danificado.InterpretarXml(), std::runtime_error);
}

TEST(MensagensResposta, ACompressedDocumentThatInflatesPastItsBoundIsAClearError) {
  // A few kilobytes that inflate to more than the bound.
  const std::string exato(kTamanhoMaximoDocumento, 'a');
  EXPECT_EQ(exato, DescompactarDocumento(CompactarDocumento(exato)));
  const std::string compactado = CompactarDocumento(exato + "a");
  EXPECT_LT(compactado.size(), 64u * 1024u);
  const std::string esperado = "Documento compactado superior a 4096 Kbytes.";
  try {
    DescompactarDocumento(compactado);
    ADD_FAILURE() << "inflated past the bound";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(esperado, e.what());
  }
  TRetDistDFeInt dist;
  dist.Leitor.Arquivo = "<retDistDFeInt versao=\"1.00\"" + kNS + "><cStat>138</cStat><loteDistDFeInt><docZip NSU=\"1\" "
                        "schema=\"procNFe_v3.10.xsd\">" + compactado + "</docZip></loteDistDFeInt></retDistDFeInt>";
  try {
    dist.InterpretarXml();
    ADD_FAILURE() << "a distribution document inflated past the bound";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(esperado, e.what());
  }
}
