#pragma once
// The values of the XML signature of a document and the Signature block written as a template:
// digest, signature and certificate stay empty until the signing step fills them.
#include <string>

#include "norvane/nfe_model/TGerador.h"

namespace nfe {

class TSignature {
 public:
  TGerador Gerador;
  std::string URI;  // the digits of the Id of the signed document
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;

  // Writes the block into Gerador.ArquivoFormatoXML; true when no alert was recorded.
  bool MontarXml();
};

}  // namespace nfe
