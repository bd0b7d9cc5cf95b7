#pragma once
// Class operations of the NF-e utilities that the services, the notes list and the DANFE printers
// share: the enveloped signature of a note, an event, a voiding request or a DPEC declaration with
// the user's certificate; validation against the official XSD files; the contingency data of a
// DANFE issued in contingency; small formatting operations. Further operations of the same family
// (the endpoint lookup) reopen this namespace in their own units.
#include <string>
#include <string_view>

#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TCertificadoA1;
class TNFe;

namespace NotaUtil {

// The W3C XML Signature namespace and the algorithm identifiers of the signature.
inline constexpr std::string_view kNamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr std::string_view kAlgoritmoC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kAlgoritmoRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr std::string_view kAlgoritmoEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr std::string_view kAlgoritmoSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
// The namespace of the NF-e documents.
inline constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// Signs the document with the certificate: adds the signature template when the text holds no
// "<Signature" yet, computes it and returns true with the signed document in `assinado` (on one
// line, the document's own XML declaration kept). `mensagem` is always emptied. Every failure
// raises ENfxNFeException. Once ValidarXml has named the schema file of the document's kind, the
// signed document is checked against that schema while the private key signs, and a ValidarXml of
// the signed text against the same unchanged file gives that answer (the same answer and reason a
// check of the text gives).
bool AssinarXml(const std::string& documento, const TCertificadoA1& certificado, std::string& mensagem,
                std::string& assinado);

// Validates the document against the schema of its kind for the model and layout version, found in
// `pastaSchemas` (empty: the "Schemas" folder beside the program). True when valid; otherwise
// false with the validator's reason in `mensagem`. A missing folder or schema file raises.
bool ValidarXml(const std::string& documento, std::string& mensagem, TdfeVersaoDF versao, TdfeModeloDF modelo,
                const std::string& pastaSchemas);

// Kind of a document, 1 to 11: 1 note, 2 cancellation, 3 number voiding, 4 DPEC, 5 correction
// letter (any other event), 6 cancellation event, 7 to 10 recipient manifestations (210200,
// 210210, 210220, 210240), 11 EPEC event (110140).
int TipoDoDocumento(std::string_view documento);
// The closing tag before which the signature goes ("</NFe>", "</evento>", ...).
std::string_view FechamentoDoDocumento(int tipo);
// The schema file prefix of a kind ("nfe_v", "envConfRecebto_v", ...).
std::string_view SchemaDoDocumento(int tipo);
// The service whose data-message version names the schema file of a kind.
TServicoNFe ServicoDoSchema(int tipo);
// The schema file of a document kind: folder + prefix + data version + ".xsd".
std::string ArquivoSchema(const std::string& pasta, int tipo, TdfeModeloDF modelo, TdfeVersaoDF versao);

// The empty Signature template over the element whose Id is `uri`, on one line.
std::string TemplateAssinatura(std::string_view uri);
// The template with placeholder values of the shapes a signature has (a digest, a signature value,
// a certificate), for checking an unsigned document against a schema that requires its signature:
// everything but the signature's values is checked before anything is signed.
std::string AssinaturaDeForma(std::string_view uri);

// The 36 digits of the contingency data of a note (the DANFE's second bar code).
std::string DadosContingencia(const TNFe& nfe);
// Check digit (modulus 11, weights 2 to 9 from the right) of the first 35 digits of a text; true
// only when the text holds exactly 35 digits.
bool DigitoContingencia(std::string_view texto, int& digito);

// Formatting for the printouts.
std::string FormatarChaveAcesso(std::string_view chave);
std::string FormatarDadosContingencia(std::string_view dados);
std::string FormatarCEP(std::string_view cep);
std::string FormatarNumeroDocumento(std::string_view numero);
std::string MascaraDecimais(int casas);
std::string MaiusculasComAcentos(std::string_view texto);
// The folder of the running program (or NORVANE_HOME), ending in "/".
std::string PastaDoPrograma();
// The model ("55" or "65") of a valid access key; empty otherwise.
std::string ModeloDaChave(std::string_view chave);
// True for the statuses of a note the authority has processed: 100, 110, 150, 301 and 302.
bool StatusProcessado(int status);

}  // namespace NotaUtil
}  // namespace nfe
