#pragma once
// The enveloped XML signature (W3C XML Signature, RSA-SHA1 over the referenced element) over a
// document that already holds its Signature template. The layout's own template (inclusive
// canonical form, RSA-SHA1, one Reference by Id with the enveloped-signature and canonical-form
// transforms, SHA-1 digest) is computed here on the document's tree with libxml2's canonical form
// and OpenSSL; any other template goes through xmlsec, which gives the same bytes for the layout's
// one. The signing key of the certificate last used is kept for the whole process and rebuilt
// when another certificate signs.
//
// When the signed tree is to be checked against a schema, the layout's template lets the check be
// made on the XML worker while the private key signs: once the digest is known the Signature
// element is whole but for its value, which a stand-in of the real one's length holds meanwhile
// (the layout's schemas type SignatureValue as base64Binary, bound at most in its length, so any
// Base64 value of that length gets the same answer). The text is written with the stand-in, the
// worker reads that text into a tree of its own and checks it, and the real value then takes the
// stand-in's place in the text and in the tree. Without a schema to check against, or for a
// document the direct writer does not cover, nothing goes to the worker.
#include <memory>
#include <optional>
#include <string>

#include "norvane/nfe_services/ValidadorSchema.h"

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
// and "Assinatura Falhou." when the signature cannot be computed. When `veredito` is given with a
// schema and the layout's template was signed, it receives the check of the signed tree against
// that schema (the answer and reason a validation of the text gives); otherwise it is emptied.
std::string AssinarDocumentoComTemplate(const std::string& documento, const TCertificadoA1& certificado,
                                        std::shared_ptr<_xmlDoc>* arvore = nullptr,
                                        const std::shared_ptr<_xmlSchema>& schema = nullptr,
                                        std::optional<VereditoDoSchema>* veredito = nullptr);

// The same through xmlsec whatever the template holds (the path of templates of other shapes).
std::string AssinarDocumentoComXmlsec(const std::string& documento, const TCertificadoA1& certificado);

}  // namespace nfe
