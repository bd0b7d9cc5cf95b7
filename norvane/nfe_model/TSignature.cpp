/*
 * Writes the XML Signature block of a note through Gerador, in the element order the XML-DSig
 * standard requires. SignedInfo names the algorithms and the signed element and holds the digest,
 * and the signature value and certificate follow it. The three values are written as they stand in
 * the fields.
 */
#include "norvane/nfe_model/TSignature.h"

namespace nfe {

namespace {
// Ends in "#", so appending "sha1" or "rsa-sha1" gives a complete algorithm identifier.
constexpr const char* kXmlDSig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
}  // namespace

bool TSignature::MontarXml() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
  // Tags written one level out when the block is indented; the canonicalisation Transform entry
  // stops inside its identifier so that the enveloped-signature Transform does not match it.
  Gerador.TagsRecuadas = std::string("|Reference URI|SignatureMethod|Transform Algorithm=\"") +
                         "http://www.w3.org/TR/2001/REC-xml-c14n|/Transforms|/Reference|";

  const std::string ns(kXmlDSig);
  const std::string c14n(kC14N);
  Gerador.AbrirFecharGrupo("Signature xmlns=\"" + ns + "\"", "XS01");
  Gerador.AbrirFecharGrupo("SignedInfo", "XS02");
  Gerador.AbrirFecharGrupo("CanonicalizationMethod Algorithm=\"" + c14n + "\"/", "XS03");
  Gerador.AbrirFecharGrupo("SignatureMethod Algorithm=\"" + ns + "rsa-sha1\"/", "XS05");
  // URI holds digits only; the "#NFe" added here makes the reference point to the Id attribute of
  // the note.
  Gerador.AbrirFecharGrupo("Reference URI=\"#NFe" + URI + "\"", "XS07");
  Gerador.AbrirFecharGrupo("Transforms", "XS10");
  // Transforms apply in document order: the Signature element is first taken out of the signed
  // content, then the rest is canonicalised.
  Gerador.AbrirFecharGrupo("Transform Algorithm=\"" + ns + "enveloped-signature\"/", "SX12");
  Gerador.AbrirFecharGrupo("Transform Algorithm=\"" + c14n + "\"/", "SX12");
  Gerador.AbrirFecharGrupo("/Transforms");
  Gerador.AbrirFecharGrupo("DigestMethod Algorithm=\"" + ns + "sha1\"/", "XS15");
  // The digest lies inside SignedInfo, which the signature covers, so it has to be final before
  // SignatureValue is computed.
  Gerador.EscreverCampo(tcTexto, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value");
  Gerador.AbrirFecharGrupo("/Reference");
  Gerador.AbrirFecharGrupo("/SignedInfo");
  Gerador.EscreverCampo(tcTexto, "XS18", "SignatureValue", 0, 999, 1, SignatureValue,
                        "Signature Value");
  Gerador.AbrirFecharGrupo("KeyInfo", "XS19");
  Gerador.AbrirFecharGrupo("X509Data", "XS20");
  Gerador.EscreverCampo(tcTexto, "XS21", "X509Certificate", 0, 999, 1, X509Certificate,
                        "X509 Certificate");
  Gerador.AbrirFecharGrupo("/X509Data");
  Gerador.AbrirFecharGrupo("/KeyInfo");
  Gerador.AbrirFecharGrupo("/Signature");
  return Gerador.ListaDeAlertas.empty();
}

}  // namespace nfe
