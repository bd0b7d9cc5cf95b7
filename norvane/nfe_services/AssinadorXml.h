#pragma once
// The enveloped XML signature (W3C XML Signature, RSA-SHA1 over the referenced element) over a
// document that already holds its Signature template. The layout's own template (inclusive
// canonical form, RSA-SHA1, one Reference by Id with the enveloped-signature and canonical-form
// transforms, SHA-1 digest) is computed here on the document's tree with libxml2's canonical form
// and OpenSSL; any other template goes through xmlsec, which gives the same bytes for the layout's
// one. The signing key of the certificate last used is kept for the whole process and rebuilt
// when another certificate signs.
#include <memory>
#include <string>

struct _xmlDoc;

namespace nfe {

class TCertificadoA1;

// Makes libxml2 and xmlsec ready (once per process): OpenSSL's providers, xmlsec's OpenSSL back
// end, no line breaks in Base64 values and no network access for any XML entity.
void IniciarBibliotecasXml();

// Fills the first Signature element of `documento` (digest, signature value and the signer's
// certificate in KeyInfo/X509Data) and returns the whole document serialised as UTF-8 without an
// XML declaration. When `arvore` is given and the layout's template was signed, it receives the
// signed tree the text was serialised from, as parsing that text gives it (no IDs registered
// beyond the parser's own). Raises ENfxNFeException with "Não foi possível carregar o arquivo: "
// plus the text when it is no XML, "É preciso carregar o template antes de assinar." when it
// holds no Signature, "Erro ao criar a chave do CSP." when the certificate's key cannot be used
// and "Assinatura Falhou." when the signature cannot be computed.
std::string AssinarDocumentoComTemplate(const std::string& documento, const TCertificadoA1& certificado,
                                        std::shared_ptr<_xmlDoc>* arvore = nullptr);

// The same through xmlsec whatever the template holds (the path of templates of other shapes).
std::string AssinarDocumentoComXmlsec(const std::string& documento, const TCertificadoA1& certificado);

}  // namespace nfe
