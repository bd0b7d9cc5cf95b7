// The Signature block written as a template: element order, algorithms, the Reference to the
// document's Id, empty values written with start and end tag, and the indented form.
#include <gtest/gtest.h>

#include "norvane/nfe_model/TSignature.h"
#include "norvane/nfe_model/tests/XmlDeTeste.h"

using namespace nfe;
using nfe::teste::BemFormado;
using nfe::teste::RaizBemFormada;

namespace {

// The tests compare this text character by character, so a space, a line break or a different
// order of attributes fails them. Adjacent literals are joined with nothing between them, which
// makes the whole block one line. The key inside the Reference is the 44 digits that the first
// test sets in URI.
const char* kModelo =
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
    "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
    "<Reference URI=\"#NFe35150340718263000155550010000001231123456782\"><Transforms>"
    "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
    "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
    "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
    "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
    "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>";


TEST(TSignature, ModeloDeNotaNaoAssinada) {
  TSignature s;
  // URI takes the bare digits of the key. MontarXml puts "#NFe" in front when it writes the
  // Reference, so a prefix passed here would appear twice.
  s.URI = "35150340718263000155550010000001231123456782";
  EXPECT_TRUE(s.MontarXml());
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML, kModelo);
  EXPECT_TRUE(BemFormado(s.Gerador.ArquivoFormatoXML));
}

TEST(TSignature, ValoresPreenchidosEDeNovoDoInicio) {
  TSignature s;
  s.URI = "1";
  // This first call runs with the three values still empty. The same object is then filled in and
  // built again, which is how a template becomes a signed block.
  s.MontarXml();
  s.DigestValue = "ZGlnZXN0";
  s.SignatureValue = "c2lnbmF0dXJl";
  s.X509Certificate = "Y2VydA==";
  EXPECT_TRUE(s.MontarXml());
  // The reference is bound after the second MontarXml, so the searches below read the text that
  // holds the filled values.
  const std::string& xml = s.Gerador.ArquivoFormatoXML;
  EXPECT_EQ(xml.rfind("<Signature ", 0), 0u) << "the text is rebuilt, not appended";
  EXPECT_NE(xml.find("<DigestValue>ZGlnZXN0</DigestValue>"), std::string::npos);
  EXPECT_NE(xml.find("<SignatureValue>c2lnbmF0dXJl</SignatureValue>"), std::string::npos);
  EXPECT_NE(xml.find("<X509Certificate>Y2VydA==</X509Certificate>"), std::string::npos);
  EXPECT_NE(xml.find("<Reference URI=\"#NFe1\">"), std::string::npos);
}

TEST(TSignature, FormaIndentada) {
  TSignature s;
  s.URI = "1";
  // The options must be set before MontarXml, because they shape the text while it is written.
  // With a size of 1, one level adds one blank: SignedInfo has 1, Reference 2, Transforms 3 and
  // Transform 4. Lines end in CR LF, the last one included.
  s.Gerador.Opcoes.IdentarXML = true;
  s.Gerador.Opcoes.TamanhoIdentacao = 1;
  s.MontarXml();
  EXPECT_EQ(s.Gerador.ArquivoFormatoXML,
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\r\n"
            " <SignedInfo>\r\n"
            "  <CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"
            "  <SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>\r\n"
            "  <Reference URI=\"#NFe1\">\r\n"
            "   <Transforms>\r\n"
            "    <Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>\r\n"
            "    <Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>\r\n"
            "   </Transforms>\r\n"
            "   <DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>\r\n"
            "    <DigestValue></DigestValue>\r\n"
            "  </Reference>\r\n"
            " </SignedInfo>\r\n"
            " <SignatureValue></SignatureValue>\r\n"
            " <KeyInfo>\r\n"
            "  <X509Data>\r\n"
            "   <X509Certificate></X509Certificate>\r\n"
            "  </X509Data>\r\n"
            " </KeyInfo>\r\n"
            "</Signature>\r\n");
  // Well-formedness is checked again here because the indented form adds line breaks and blanks
  // between the elements.
  EXPECT_TRUE(BemFormado(s.Gerador.ArquivoFormatoXML));
}

}  // namespace
