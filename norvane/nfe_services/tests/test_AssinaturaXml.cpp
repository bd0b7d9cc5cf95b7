// The enveloped signature of notes, events and voiding requests, checked by the xmlsec1 command
// line as an independent verifier.
#include <gtest/gtest.h>

#include <regex>

#include "norvane/nfe_services/AssinadorXml.h"
#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/Segredo.h"
#include "support/CertificadosDeTeste.h"
#include "support/DocumentosDeTeste.h"

#include <filesystem>

using namespace nfe;
using nfe::test::Certificados;
using nfe::test::CertificadoDeTeste;
using nfe::test::VerificarComXmlsec1;

namespace {

// Opens a test certificate with the PIN that the shared set uses. A null result becomes an
// exception carrying the path, so callers dereference the pointer without a check and a file that
// does not open fails the test at once, as GoogleTest reports an escaped exception as a failure.
std::shared_ptr<const TCertificadoA1> abrir(const CertificadoDeTeste& c) {
  auto cert = TCertificadoA1::DePkcs12(nfe::test::LerTexto(c.p12), TSegredo(Certificados().senha), c.p12);
  if (!cert) throw std::runtime_error("certificado de teste não abriu: " + c.p12);
  return cert;
}

// The message starts as "resto" so that the second check proves AssinarXml clears it on success;
// starting from an empty string, a message left untouched would pass as well. Both checks are
// non-fatal: after a failure the caller still gets whatever was written to assinado and goes on
// with its own checks.
std::string assinar(const std::string& xml, const TCertificadoA1& cert) {
  std::string mensagem = "resto", assinado;
  EXPECT_TRUE(NotaUtil::AssinarXml(xml, cert, mensagem, assinado));
  EXPECT_EQ("", mensagem);
  return assinado;
}

// The search resumes one character after each hit, so overlapping occurrences count too. Callers
// look for "<Signature " with the trailing blank, because without it "<SignatureMethod" and
// "<SignatureValue>" would be counted as signatures.
size_t contar(const std::string& texto, const std::string& oque) {
  size_t n = 0;
  for (size_t p = texto.find(oque); p != std::string::npos; p = texto.find(oque, p + 1)) ++n;
  return n;
}

// Takes the first a and the first b after it. For "<d>ab</d>" with "<d>" and "</d>", i is 0 and j
// is 5, so the piece starts at 3 and has 5 - 0 - 3 = 2 characters: "ab". A missing mark gives an
// empty string, the same as marks with nothing between them.
std::string entre(const std::string& texto, const std::string& a, const std::string& b) {
  const size_t i = texto.find(a);
  if (i == std::string::npos) return {};
  const size_t j = texto.find(b, i + a.size());
  return j == std::string::npos ? std::string() : texto.substr(i + a.size(), j - i - a.size());
}

// Returns the text of the refusal so that it can be compared whole. When signing raises nothing,
// the fixed text returned matches none of the expected errors and the comparison fails. Only
// ENfxNFeException is caught; an exception of an unrelated type escapes and fails the test.
std::string erroAoAssinar(const std::string& xml) {
  auto cert = abrir(Certificados().empresa);
  std::string mensagem, assinado;
  try {
    NotaUtil::AssinarXml(xml, *cert, mensagem, assinado);
  } catch (const ENfxNFeException& e) {
    return e.what();
  }
  return "(nada levantado)";
}

}  // namespace

TEST(AssinaturaXml, SignedNoteIsAcceptedByXmlsec1AndHasTheLayoutsShape) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string assinado = assinar(nfe::test::NotaSimples(), *cert);

  std::string saida;
  // Verified twice: first with the certificate handed over as a PEM file, then with no file and
  // the key taken from the document's own KeyInfo. The second pass fails if the embedded
  // certificate does not belong to the key that signed.
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", c.empresa.pem, false, &saida)) << saida << assinado;
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", "", true, &saida)) << "KeyInfo carries the signer: " << saida;

  EXPECT_EQ(0u, assinado.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe")) << assinado.substr(0, 80);
  EXPECT_EQ(std::string::npos, assinado.find('\n'));
  EXPECT_EQ(std::string::npos, assinado.find('\r'));
  EXPECT_EQ(1u, contar(assinado, "<Signature "));
  EXPECT_NE(std::string::npos, assinado.find("<Reference URI=\"#NFe" + std::string(nfe::test::kChave) + "\">"));
  EXPECT_NE(std::string::npos, assinado.find("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
  EXPECT_NE(std::string::npos, assinado.find("</Signature></NFe>"));
  for (const std::string algoritmo :
       {"<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"",
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"",
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"",
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\""})
    EXPECT_NE(std::string::npos, assinado.find(algoritmo)) << algoritmo;

  const std::string digest = entre(assinado, "<DigestValue>", "</DigestValue>");
  const std::string valor = entre(assinado, "<SignatureValue>", "</SignatureValue>");
  // Base64 writes 4 characters for every 3 bytes, rounded up: the 20 bytes of SHA-1 take 7 groups,
  // 28 characters, and the 256 bytes of a 2048-bit RSA signature take 86 groups, 344 characters.
  // Certificates with another key size would need another number here.
  EXPECT_EQ(28u, digest.size()) << "SHA-1 in Base64";
  EXPECT_EQ(344u, valor.size()) << "2048-bit RSA in Base64, with no blanks or breaks";
  EXPECT_TRUE(std::regex_match(valor, std::regex("[A-Za-z0-9+/=]+")));
  EXPECT_EQ(1u, contar(assinado, "<X509Certificate>"));
  EXPECT_EQ(cert->CertificadoBase64(), entre(assinado, "<X509Certificate>", "</X509Certificate>"))
      << "only the leaf certificate, not the CA of the file's chain";
  EXPECT_NE(std::string::npos, assinado.find("<infCpl>Linha umlinha dois</infCpl>"))
      << "line breaks are removed before the digest";
  // RSA-SHA1 signatures use PKCS#1 v1.5 padding, which has no random part, so equal input and key
  // give equal bytes. The tests below that compare whole signed texts depend on this.
  EXPECT_EQ(assinado, assinar(nfe::test::NotaSimples(), *cert)) << "the same note signs to the same text";
}

// A document with the layout's template before its closing tag, as AssinarXml gives it to the
// signer (line breaks removed).
std::string comTemplate(std::string xml, const std::string& fechamento) {
  std::erase(xml, '\n');
  // The search starts at index 5, past the opening of the root tag, and the 4 added skips Id="
  // itself. In <NFe><infNFe Id="NFe1"> the Id mark is at 13, so id is 17 and the text up to the
  // next quote is NFe1.
  const size_t id = xml.find("Id=\"", 5) + 4;
  const std::string uri = xml.substr(id, xml.find('"', id) - id);
  // The last closing tag is the one searched for, so the template becomes the last child of the
  // root, next to the signed element and not inside it.
  xml.insert(xml.rfind(fechamento), NotaUtil::TemplateAssinatura(uri));
  return xml;
}

// The document comes from a function that the test body calls, so registering the cases builds no
// document and opens no certificate. The name becomes part of the test's name, so it must be
// unique in the suite and use only letters, digits and underscores.
struct CasoIdentico {
  const char* nome;
  std::string (*documento)();
};
// GoogleTest finds this overload through the argument's type, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const CasoIdentico& c, std::ostream* os) { *os << c.nome; }

class AssinaturaIdentica : public ::testing::TestWithParam<CasoIdentico> {};

// The layout's template is signed on the tree by the program itself; the general engine signs any
// template. Both give the same text, byte for byte, for documents of every shape: escaped text and
// attributes, other namespaces declared above and inside the signed element, blanks in the
// template, a comment (which the writer of the canonical form leaves to libxml2), an earlier
// signature.
TEST_P(AssinaturaIdentica, TheLayoutsTemplateSignsAsTheGeneralEngine) {
  auto cert = abrir(Certificados().empresa);
  const std::string documento = GetParam().documento();
  // One byte of difference in the canonical form changes the whole digest, and with it the
  // signature value, so comparing the final texts also compares the two canonical forms.
  EXPECT_EQ(AssinarDocumentoComXmlsec(documento, *cert), AssinarDocumentoComTemplate(documento, *cert));
}

// Each case aims at one rule of the canonical form or one shape of the template. The edits made
// after comTemplate count on the text they replace being there: the lengths given to replace are
// those of the searched marks, for example 13 for versao="3.10".
INSTANTIATE_TEST_SUITE_P(
    Documentos, AssinaturaIdentica,
    ::testing::Values(
        CasoIdentico{"nota", [] { return comTemplate(nfe::test::NotaComItens(10, 7), "</NFe>"); }},
        CasoIdentico{"nota_com_declaracao", [] { return comTemplate(nfe::test::NotaSimples(), "</NFe>"); }},
        CasoIdentico{"acentos_e_escapes",
                     [] {
                       // Character data and attributes are escaped by different rules in the
                       // canonical form: a quote stays as it is in text but becomes &quot; in an
                       // attribute, while > becomes &gt; in text only. The quoted "A" here and the
                       // attribute b below exercise both sides.
                       std::string xml = comTemplate(nfe::test::NotaSimples("JOSÉ &amp; FILHOS &lt;CONFECÇÕES&gt; \"A\""), "</NFe>");
                       // The new attributes are out of order on purpose, since the canonical form
                       // sorts them: a, b, c, versao. The tab and line breaks in b are written as
                       // references because a parser turns raw ones in an attribute into blanks;
                       // canonical output writes them as &#x9;, &#xA; and &#xD;.
                       xml.replace(xml.find("versao=\"3.10\""), 13,
                                   "versao=\"3.10\" b=\"x&amp;y&lt;z&quot;w&#9;t&#10;n&#13;r&gt;\" a=\"1\" c=\"ação\"");
                       // In text a tab stays raw in the canonical form, a carriage return is
                       // written as &#xD; and the bare > becomes &gt;.
                       xml.replace(xml.find("<natOp>"), 7, "<natOp>tab\tcr&#13;gt>");
                       return xml;
                     }},
        CasoIdentico{"namespaces",
                     [] {
                       std::string xml = comTemplate(nfe::test::NotaComItens(2, 3), "</NFe>");
                       // Declared above the signed element, these two prefixes still enter its
                       // digest: inclusive canonicalization writes the namespaces in scope on the
                       // top element of the signed subtree, used or not.
                       xml.replace(xml.find("<NFe "), 5,
                                   "<NFe xmlns:z=\"http://exemplo.com.br/z\" xmlns:a=\"urn:a\" ");
                       xml.replace(xml.find("<ide>"), 5,
                                   "<ide xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" z:k=\"2\" a:k=\"1\">"
                                   "<b:x xmlns=\"\" b:y=\"1\"><semNs/></b:x>");
                       return xml;
                     }},
        CasoIdentico{"template_indentado", [] {
                       // This note brings its own template, so comTemplate is not used. Only line
                       // breaks go; blanks inside SignedInfo are signed content and must reach the
                       // canonical form unchanged.
                       std::string xml = nfe::test::NotaComTemplate();
                       std::erase(xml, '\n');
                       return xml;
                     }},
        CasoIdentico{"comentario", [] {
                       std::string xml = comTemplate(nfe::test::NotaComItens(1, 1), "</NFe>");
                       // The layout's canonicalization algorithm is the one without comments, so
                       // the comment stays in the document but must not enter the digest.
                       xml.replace(xml.find("<ide>"), 5, "<ide><!-- fora da forma canônica -->");
                       return xml;
                     }},
        CasoIdentico{"prefixo_ds", [] {
                       std::string xml = comTemplate(nfe::test::NotaComItens(1, 2), "</NFe>");
                       const size_t ini = xml.find("<Signature"), fim = xml.find("</NFe>");
                       std::string assinatura = xml.substr(ini, fim - ini), com;
                       // Puts ds: in front of every tag name of the signature block.
                       // "<SignedInfo>" becomes "<ds:SignedInfo>"; for "</SignedInfo>" the slash
                       // is written together with the prefix and skipped, giving
                       // "</ds:SignedInfo>". Reading i + 1 stays inside the text because the block
                       // ends in ">", so "<" is never its last character.
                       for (size_t i = 0; i < assinatura.size(); ++i) {
                         com += assinatura[i];
                         if (assinatura[i] == '<') com += assinatura[i + 1] == '/' ? "/ds:" : "ds:";
                         if (assinatura[i] == '<' && assinatura[i + 1] == '/') ++i;
                       }
                       // The first xmlns= belongs to the Signature tag. It has to declare the new
                       // prefix, otherwise ds: would be unbound and the elements would leave the
                       // signature namespace.
                       com.replace(com.find("xmlns="), 6, "xmlns:ds=");
                       return xml.replace(ini, fim - ini, com);
                     }},
        CasoIdentico{"evento", [] { return comTemplate(nfe::test::Evento("110110"), "</evento>"); }},
        CasoIdentico{"inutilizacao", [] { return comTemplate(nfe::test::Inutilizacao(), "</inutNFe>"); }},
        CasoIdentico{"assinada_antes", [] {
                       // Signed first with another certificate, so both engines start from filled
                       // digest, signature and certificate elements and must replace the old
                       // values in the same way.
                       auto cert = abrir(Certificados().legado);
                       return assinar(nfe::test::NotaSimples(), *cert);
                     }}),
    [](const auto& info) { return std::string(info.param.nome); });

// The digest and the signature value are those the xmlsec1 command line computes for the same
// template and key.
TEST(AssinaturaXml, DigestAndSignatureValueAreThoseOfXmlsec1) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string pasta = nfe::test::PastaTemporaria("assinar_xmlsec1");
  for (const auto& [documento, elemento] :
       {std::pair{comTemplate(nfe::test::NotaComItens(10, 5), "</NFe>"), "infNFe"},
        std::pair{comTemplate(nfe::test::Evento(), "</evento>"), "infEvento"}}) {
    std::string modelo = documento;
    // The X509Data element is the placeholder xmlsec1 fills with the certificate. KeyInfo lies
    // outside both SignedInfo and the referenced element, so this edit changes neither of the
    // values compared below.
    modelo.replace(modelo.find("<KeyInfo></KeyInfo>"), 19, "<KeyInfo><X509Data/></KeyInfo>");
    nfe::test::GravarTexto(pasta + "/modelo.xml", modelo);
    std::string saida;
    // Without a DTD nothing tells xmlsec1 that Id is an identifier, so --id-attr names the
    // attribute with its element and namespace; otherwise the "#..." reference would not resolve.
    // The check is fatal because the output file is read right after it.
    ASSERT_EQ(0, nfe::test::Executar("xmlsec1 --sign --privkey-pem '" + c.pasta + "/empresa.key," + c.empresa.pem +
                                         "' --id-attr:Id http://www.portalfiscal.inf.br/nfe:" + elemento +
                                         " --output '" + pasta + "/assinado.xml' '" + pasta + "/modelo.xml'",
                                     &saida))
        << saida;
    std::string referencia = nfe::test::LerTexto(pasta + "/assinado.xml");
    // xmlsec1 breaks long Base64 values into lines while the program writes them in one, so the
    // breaks go before comparing.
    std::erase_if(referencia, [](char ch) { return ch == '\n' || ch == '\r'; });
    const std::string nosso = AssinarDocumentoComTemplate(documento, *cert);
    for (const char* valor : {"DigestValue", "SignatureValue"}) {
      const std::string a = std::string("<") + valor + ">", b = std::string("</") + valor + ">";
      EXPECT_EQ(entre(referencia, a, b), entre(nosso, a, b)) << valor << " of " << elemento;
    }
  }
  std::filesystem::remove_all(pasta);
}

// The certificate is chosen by a function called in the test body, so the certificate set is not
// needed while the cases are being registered.
struct CasoCertificado {
  const char* nome;
  const CertificadoDeTeste& (*qual)();
};
void PrintTo(const CasoCertificado& c, std::ostream* os) { *os << c.nome; }

class AssinaturaPorCertificado : public ::testing::TestWithParam<CasoCertificado> {};

// The expired certificate is expected to sign like the others: a validity check added inside
// AssinarXml would break that case.
TEST_P(AssinaturaPorCertificado, EachCertificateSignsWithItsOwnKey) {
  const CertificadoDeTeste& c = GetParam().qual();
  auto cert = abrir(c);
  const std::string assinado = assinar(nfe::test::NotaSimples(), *cert);
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", c.pem, false, &saida)) << saida;
  // The wrong key must really be another one. The certificate without CNPJ plays that part for
  // legado_rc2 and vencido; when it is itself the signer, the company's certificate takes its
  // place.
  EXPECT_NE(0, VerificarComXmlsec1(assinado, "infNFe", Certificados().semCnpj.pem == c.pem ? Certificados().empresa.pem
                                                                                          : Certificados().semCnpj.pem,
                                   false, &saida))
      << "another certificate's key must not verify it";
  EXPECT_EQ(cert->CertificadoBase64(), entre(assinado, "<X509Certificate>", "</X509Certificate>"));
}

INSTANTIATE_TEST_SUITE_P(
    Certificados, AssinaturaPorCertificado,
    ::testing::Values(CasoCertificado{"legado_rc2", []() -> const CertificadoDeTeste& { return Certificados().legado; }},
                      CasoCertificado{"vencido", []() -> const CertificadoDeTeste& { return Certificados().vencido; }},
                      CasoCertificado{"sem_cnpj", []() -> const CertificadoDeTeste& { return Certificados().semCnpj; }}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(AssinaturaXml, NoteChangedAfterSigningIsRefused) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string assinado = assinar(nfe::test::NotaSimples(), *cert);
  std::string alterado = assinado;
  // Changes signed content only, keeping the length of 16 characters, so the refusal comes from
  // the digest of infNFe while SignedInfo and its signature stay intact.
  alterado.replace(alterado.find("<vNF>10.50</vNF>"), 16, "<vNF>99.50</vNF>");
  std::string saida;
  EXPECT_NE(0, VerificarComXmlsec1(alterado, "infNFe", c.empresa.pem, false, &saida)) << saida;

  std::string outroValor = assinado;
  // The opening tag has 16 characters, so adding 20 reaches the fifth character of the value.
  // Swapping it for A, or for B when it already is A, always changes it and keeps it valid Base64,
  // so the refusal comes from the RSA check and not from decoding.
  const size_t p = outroValor.find("<SignatureValue>") + 20;
  outroValor[p] = outroValor[p] == 'A' ? 'B' : 'A';
  EXPECT_NE(0, VerificarComXmlsec1(outroValor, "infNFe", c.empresa.pem, false, &saida)) << saida;
}

TEST(AssinaturaXml, AccentedTextStaysUtf8AndSigned) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string assinado = assinar(nfe::test::NotaSimples("JOSÉ &amp; FILHOS CONFECÇÕES"), *cert);
  // The whole element is compared, so the accents must come out as UTF-8 characters and not as
  // numeric references, and the ampersand must remain escaped.
  EXPECT_NE(std::string::npos, assinado.find("<xNome>JOSÉ &amp; FILHOS CONFECÇÕES</xNome>"));
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", c.empresa.pem, false, &saida)) << saida;
}

// A line break written as a character reference is signed content: the signed text stays on one
// line with the break written as a reference again, and the signature holds.
TEST(AssinaturaXml, LineBreakWrittenAsAReferenceStaysSigned) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string assinado = assinar(nfe::test::NotaSimples("LINHA UM&#10;LINHA DOIS&#13;"), *cert);
  EXPECT_EQ(std::string::npos, assinado.find('\n'));
  EXPECT_EQ(std::string::npos, assinado.find('\r'));
  // The breaks have to go out as references: a raw carriage return would be read back as a line
  // feed by an XML parser, and a raw line feed would be deleted when the note is signed again,
  // since AssinarXml removes line breaks before the digest. Either would change the signed
  // content.
  EXPECT_NE(std::string::npos, assinado.find("<xNome>LINHA UM&#10;LINHA DOIS&#13;</xNome>"));
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", c.empresa.pem, false, &saida)) << saida;
}

TEST(AssinaturaXml, WritersTemplateIsUsedAndNoSecondOneIsAdded) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string assinado = assinar(nfe::test::NotaComTemplate(), *cert);
  // A document that already holds a Signature is filled in place. A second template next to the
  // first would raise either count to 2.
  EXPECT_EQ(1u, contar(assinado, "<Signature "));
  EXPECT_EQ(1u, contar(assinado, "<X509Certificate>"));
  EXPECT_EQ(std::string::npos, assinado.find('\n'));
  EXPECT_EQ(std::string::npos, assinado.find("<?xml")) << "a document without a declaration gets none";
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", c.empresa.pem, false, &saida)) << saida << assinado;
}

TEST(AssinaturaXml, ResigningWithAnotherCertificateKeepsOnlyTheNewCertificate) {
  const auto& c = Certificados();
  auto primeiro = abrir(c.empresa);
  auto segundo = abrir(c.legado);
  const std::string umaVez = assinar(nfe::test::NotaSimples(), *primeiro);
  // The input already carries a complete signature. Its element is reused with new values; the old
  // ones do not disturb the digest, because the reference covers infNFe and the signature stands
  // beside it.
  const std::string duasVezes = assinar(umaVez, *segundo);
  EXPECT_EQ(1u, contar(duasVezes, "<Signature "));
  EXPECT_EQ(1u, contar(duasVezes, "<X509Certificate>"));
  EXPECT_EQ(segundo->CertificadoBase64(), entre(duasVezes, "<X509Certificate>", "</X509Certificate>"));
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(duasVezes, "infNFe", c.legado.pem, false, &saida)) << saida;
  // And back to the first certificate: the process's key follows the certificate.
  const std::string tresVezes = assinar(duasVezes, *primeiro);
  EXPECT_EQ(0, VerificarComXmlsec1(tresVezes, "infNFe", c.empresa.pem, false, &saida)) << saida;
}

TEST(AssinaturaXml, CertificatesAlreadyInKeyInfoGiveWayToTheSignersOne) {
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  std::string xml = nfe::test::NotaComTemplate();
  const std::string outro = abrir(c.legado)->CertificadoBase64();
  // Two foreign certificates take the place of the empty element (35 characters, both tags
  // included), so overwriting just the first one would leave the second behind and the count would
  // be 2.
  xml.replace(xml.find("<X509Certificate></X509Certificate>"), 35,
              "<X509Certificate>" + outro + "</X509Certificate><X509Certificate>" + outro + "</X509Certificate>");
  const std::string assinado = assinar(xml, *cert);
  EXPECT_EQ(1u, contar(assinado, "<X509Certificate>"));
  EXPECT_EQ(cert->CertificadoBase64(), entre(assinado, "<X509Certificate>", "</X509Certificate>"));
  std::string saida;
  // The key comes from KeyInfo alone here, so the one certificate left there must be the one whose
  // key signed.
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, "infNFe", "", true, &saida)) << saida;
}

// The element is the one whose Id the signature references, given to xmlsec1 by its local name;
// the closing tag is the root's, before which the signature must stand.
struct CasoDocumento {
  const char* nome;
  std::string (*documento)();
  const char* elemento;
  const char* fechamento;
};
void PrintTo(const CasoDocumento& c, std::ostream* os) { *os << c.nome; }

class AssinaturaDeDocumento : public ::testing::TestWithParam<CasoDocumento> {};

TEST_P(AssinaturaDeDocumento, EventsAndVoidingAreSignedBeforeTheirClosingTag) {
  const auto& caso = GetParam();
  const auto& c = Certificados();
  auto cert = abrir(c.empresa);
  const std::string assinado = assinar(caso.documento(), *cert);
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(assinado, caso.elemento, c.empresa.pem, false, &saida)) << saida << assinado;
  const std::string fim = std::string("</Signature>") + caso.fechamento;
  // The last match has to end exactly at the end of the text, so nothing, not even a line break,
  // may follow the root. If the pair is absent, rfind gives npos and the check fails too.
  EXPECT_EQ(assinado.size() - fim.size(), assinado.rfind(fim)) << assinado;
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, AssinaturaDeDocumento,
    ::testing::Values(CasoDocumento{"cancelamento", [] { return nfe::test::Evento("110111"); }, "infEvento", "</evento>"},
                      CasoDocumento{"carta_correcao", [] { return nfe::test::Evento("110110"); }, "infEvento", "</evento>"},
                      CasoDocumento{"ciencia", [] { return nfe::test::Evento("210210"); }, "infEvento", "</evento>"},
                      CasoDocumento{"inutilizacao", [] { return nfe::test::Inutilizacao(); }, "infInut", "</inutNFe>"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoRecusa {
  const char* nome;
  const char* documento;
  const char* erro;
};
void PrintTo(const CasoRecusa& c, std::ostream* os) { *os << c.nome; }

class RecusaDaAssinatura : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(RecusaDaAssinatura, RefusalsCarryTheirTexts) {
  // The expected text is a plain pointer but the other side is a std::string, so contents are
  // compared, whole and with accents: rewording an error message breaks these cases.
  EXPECT_EQ(GetParam().erro, erroAoAssinar(GetParam().documento));
}

// The first four cases fail in the text search for the Id; in id_nos_cinco_primeiros it sits at
// index 3, too early to be found. mal_formado passes that search, so its error quotes the document
// with the template already inserted, and changing the template's text means changing this one. A
// bare <Signature/> keeps a template from being added but, lacking the namespace, does not serve
// as one. The last two have a usable template whose reference points to a missing Id or to a file.
INSTANTIATE_TEST_SUITE_P(
    Recusas, RecusaDaAssinatura,
    ::testing::Values(
        CasoRecusa{"id_nos_cinco_primeiros", "<a Id=\"x\"><infNFe/></a></NFe>", "Não encontrei inicio do URI: Id="},
        CasoRecusa{"sem_id", "<NFe><infNFe versao=\"3.10\"/></NFe>", "Não encontrei inicio do URI: Id="},
        CasoRecusa{"sem_aspas", "<NFe><infNFe Id=NFe1/></NFe>", "Não encontrei inicio do URI: aspas inicial"},
        CasoRecusa{"sem_aspas_final", "<NFe><infNFe Id=\"NFe1/></NFe>", "Não encontrei inicio do URI: aspas final"},
        CasoRecusa{"mal_formado", "<NFe><infNFe Id=\"NFe1\"><x></infNFe></NFe>",
                   "Não foi possível carregar o arquivo: <NFe><infNFe Id=\"NFe1\"><x></infNFe>"
                   "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
                   "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
                   "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe1\"><Transforms>"
                   "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
                   "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
                   "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference>"
                   "</SignedInfo><SignatureValue></SignatureValue><KeyInfo></KeyInfo></Signature></NFe>"},
        CasoRecusa{"signature_sem_namespace", "<NFe><infNFe Id=\"NFe1\"/><Signature/></NFe>",
                   "É preciso carregar o template antes de assinar."},
        CasoRecusa{"referencia_inexistente",
                   "<NFe><infNFe Id=\"NFe1\"/><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                   "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                   "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference "
                   "URI=\"#NFe2\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/>"
                   "</Reference></SignedInfo><SignatureValue/><KeyInfo/></Signature></NFe>",
                   "Assinatura Falhou."},
        CasoRecusa{"referencia_externa",
                   "<NFe><infNFe Id=\"NFe1\"/><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                   "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                   "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference "
                   "URI=\"file:///etc/passwd\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
                   "<DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo/></Signature></NFe>",
                   "Assinatura Falhou."}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(AssinaturaXml, DocumentKindsFollowTheirMarkersAndEventType) {
  struct Caso {
    std::string texto;
    int tipo;
  };
  // Event texts are told apart by tpEvento, with blanks around the number ignored, so " 110111 "
  // gives 6. An unknown number such as 999999, or no tpEvento at all, falls back to 5, the same
  // kind as 110110.
  const Caso casos[] = {
      {"<NFe><infNFe Id=\"x\"/></NFe>", 1},
      {"<cancNFe><infCanc Id=\"x\"/></cancNFe>", 2},
      {"<inutNFe><infInut Id=\"x\"/></inutNFe>", 3},
      {"<envDPEC><infDPEC Id=\"x\"/></envDPEC>", 4},
      {"<evento><infEvento><tpEvento>110110</tpEvento></infEvento></evento>", 5},
      {"<evento><infEvento><tpEvento>999999</tpEvento></infEvento></evento>", 5},
      {"<evento><infEvento></infEvento></evento>", 5},
      {"<evento><infEvento><tpEvento> 110111 </tpEvento></infEvento></evento>", 6},
      {"<evento><infEvento><tpEvento>210200</tpEvento></infEvento></evento>", 7},
      {"<evento><infEvento><tpEvento>210210</tpEvento></infEvento></evento>", 8},
      {"<evento><infEvento><tpEvento>210220</tpEvento></infEvento></evento>", 9},
      {"<evento><infEvento><tpEvento>210240</tpEvento></infEvento></evento>", 10},
      {"<evento><infEvento><tpEvento>110140</tpEvento></infEvento></evento>", 11},
      // The note's marker wins over everything else in the text.
      {"<nfeProc><NFe><infNFe/></NFe><infEvento><tpEvento>110111</tpEvento></infEvento></nfeProc>", 1},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.tipo, NotaUtil::TipoDoDocumento(c.texto)) << c.texto;
}
