#pragma once
// The enveloped XML signature (W3C XML Signature, RSA-SHA1 over the referenced element) computed
// with xmlsec over a document that already holds its Signature template. The signing key of the
// certificate last used is kept for the whole process and rebuilt when another certificate (by
// serial number) signs.
#include <string>

namespace nfe {

class TCertificadoA1;

// Makes libxml2 and xmlsec ready (once per process): OpenSSL's providers, xmlsec's OpenSSL back
// end, no line breaks in Base64 values and no network access for any XML entity.
void IniciarBibliotecasXml();

// Fills the first Signature element of `documento` (digest, signature value and the signer's
// certificate in KeyInfo/X509Data) and returns the whole document serialised as UTF-8 without an
// XML declaration. Raises ENfxNFeException with "Não foi possível carregar o arquivo: " plus the
// text when it is no XML, "É preciso carregar o template antes de assinar." when it holds no
// Signature, "Erro ao criar a chave do CSP." when the certificate's key cannot be used and
// "Assinatura Falhou." when the signature cannot be computed.
std::string AssinarDocumentoComTemplate(const std::string& documento, const TCertificadoA1& certificado);

}  // namespace nfe
