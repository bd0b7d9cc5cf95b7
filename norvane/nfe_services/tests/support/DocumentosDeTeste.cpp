/*
 * Returns NF-e texts assembled from literals and checks signed ones with xmlsec1. The notes and
 * events share the key kChave, whose value appears both in the Id attributes and in the references
 * to them, so those places must change together. Texts come back unsigned; a caller signs one and
 * may pass the result to VerificarComXmlsec1, which goes through a temporary file.
 */
#include "DocumentosDeTeste.h"

#include <atomic>
#include <filesystem>

#include "CertificadosDeTeste.h"

namespace nfe::test {

// xNome and vNF go in as they are, so characters such as & must already be escaped by the caller.
// An XML parser turns the CR LF inside infCpl into a single line feed, so the parsed text differs
// from the bytes here.
std::string NotaSimples(const std::string& xNome, const std::string& vNF) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + kChave +
         "\" versao=\"3.10\"><ide><cUF>35</cUF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>123</nNF>"
         "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>" +
         xNome + "</xNome></emit><total><vNF>" + vNF +
         "</vNF></total><infAdic><infCpl>Linha um\r\nlinha dois</infCpl></infAdic></infNFe></NFe>\n";
}

// Only the nNF tag follows the parameter: the Id keeps kChave, so notes with different numbers
// share one key. With itens at 0 the note has no det group and a total of 0.00.
std::string NotaComItens(int itens, int nNF) {
  std::string xml = std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") + kChave +
                    "\" versao=\"3.10\"><ide><cUF>35</cUF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie>"
                    "<nNF>" + std::to_string(nNF) + "</nNF></ide><emit><CNPJ>11222333000181</CNPJ>"
                    "<xNome>EMPRESA TESTE LTDA</xNome></emit>";
  for (int i = 1; i <= itens; ++i) {
    xml += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + std::to_string(1000 + i) +
           "</cProd><xProd>PARAFUSO SEXTAVADO ACO INOX M8 X 40MM ITEM " + std::to_string(i) +
           "</xProd><NCM>73181500</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>10.0000</qCom>"
           "<vUnCom>1.2500000000</vUnCom><vProd>12.50</vProd></prod></det>";
  }
  // The total is counted in whole cents, 1250 per item, to avoid floating point. Three items give
  // 3750, written as 37 and 50, so 37.50; two give 2500, where the remainder 0 gets a leading
  // zero, so 25.00. The product fits a 32-bit int up to 1717986 items.
  xml += "<total><vNF>" + std::to_string(itens * 1250 / 100) + "." + (itens * 1250 % 100 < 10 ? "0" : "") +
         std::to_string(itens * 1250 % 100) + "</vNF></total></infNFe></NFe>";
  return xml;
}

// The Reference URI must be # followed by the Id of infNFe, or the signature would point at
// nothing. The canonical form keeps the line breaks and indentation inside SignedInfo, so changing
// them changes the resulting SignatureValue.
std::string NotaComTemplate() {
  return std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") + kChave +
         "\" versao=\"3.10\"><ide><cUF>35</cUF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>123</nNF>"
         "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome></emit><total><vNF>10.50</vNF>"
         "</total></infNFe>\n"
         "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\n"
         "   <SignedInfo>\n"
         "      <CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\n"
         "      <SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>\n"
         "      <Reference URI=\"#NFe" +
         kChave +
         "\">\n"
         "         <Transforms>\n"
         "            <Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\n"
         "            <Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\n"
         "         </Transforms>\n"
         "         <DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>\n"
         "         <DigestValue></DigestValue>\n"
         "      </Reference>\n"
         "   </SignedInfo>\n"
         "   <SignatureValue></SignatureValue>\n"
         "   <KeyInfo>\n"
         "      <X509Data>\n"
         "         <X509Certificate></X509Certificate>\n"
         "      </X509Data>\n"
         "   </KeyInfo>\n"
         "</Signature>\n"
         "</NFe>";
}

// Codes other than 110111 and 110110 get the Ciencia da Operacao detail, whatever the code is. The
// Id is "ID", the code, the key and "01", which is nSeqEvento in two digits: 2 + 6 + 44 + 2 = 54
// characters.
std::string Evento(const std::string& tpEvento) {
  const std::string detalhe =
      tpEvento == "110111"
          ? "<descEvento>Cancelamento</descEvento><nProt>135150000000001</nProt>"
            "<xJust>Erro na emissao da nota fiscal</xJust>"
          : tpEvento == "110110" ? "<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereco do destinatario"
                                   "</xCorrecao>"
                                 : "<descEvento>Ciencia da Operacao</descEvento>";
  return std::string("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID") +
         tpEvento + kChave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + kChave +
         "</chNFe><dhEvento>2015-03-10T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">" + detalhe +
         "</detEvento></infEvento></evento>";
}

// The Id repeats the fields after "ID": 35 for cUF, 15 for ano, the CNPJ, 55 for mod, 001 for
// serie, then 000000001 and 000000010 for the first and last number. Changing one of these fields
// means changing the Id too.
std::string Inutilizacao() {
  return "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><infInut "
         "Id=\"ID35151122233300018155001000000001000000010\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF>"
         "<ano>15</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>1</nNFIni>"
         "<nNFFin>10</nNFFin><xJust>Numeracao pulada por falha do sistema</xJust></infInut></inutNFe>";
}

// The two modes answer different questions: with confiarNaCA the certificate inside the document
// must chain to the test CA and certificadoPem is not used; without it, the signature must match
// the key in certificadoPem. The first mode calls Certificados(), which may have to make the
// certificates.
int VerificarComXmlsec1(const std::string& xml, const std::string& elemento, const std::string& certificadoPem,
                        bool confiarNaCA, std::string* saida) {
  static std::atomic<int> contador{0};
  const std::string pasta = PastaTemporaria("verificar");
  const std::string arquivo = pasta + "/assinado" + std::to_string(contador++) + ".xml";
  GravarTexto(arquivo, xml);
  const std::string chave = confiarNaCA ? "--trusted-pem '" + Certificados().caPem + "'"
                                        : "--pubkey-cert-pem '" + certificadoPem + "'";
  // These documents carry no DTD, so xmlsec1 must be told that Id is an identifier, or it could
  // not resolve the Reference URI. elemento therefore has to be the element that bears the signed
  // Id, such as infNFe or infEvento.
  const int status = Executar("xmlsec1 --verify " + chave + " --id-attr:Id http://www.portalfiscal.inf.br/nfe:" +
                                  elemento + " '" + arquivo + "'",
                              saida);
  std::filesystem::remove_all(pasta);
  return status;
}

}  // namespace nfe::test
