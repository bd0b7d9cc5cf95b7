#pragma once
// Small NF-e documents written by hand for the signing and validation tests: a note, a note that
// already holds the writer's signature template, a cancellation event, a recipient manifestation,
// a number voiding request, and the check of a signed file with the xmlsec1 command line.
#include <string>

namespace nfe::test {

inline constexpr const char* kChave = "35150340718263000155550010000001231123456782";

// A note (infNFe Id "NFe" + kChave) with an XML declaration; `xNome` and `vNF` are placed in it.
std::string NotaSimples(const std::string& xNome = "EMPRESA TESTE LTDA", const std::string& vNF = "10.50");
// A note of `itens` items whose number is `nNF` (a sales note of everyday size), no declaration.
std::string NotaComItens(int itens, int nNF);
// The same note with the writer's empty signature template (indented, with empty X509Certificate).
std::string NotaComTemplate();
// An event (cancellation 110111 by default) of the note.
std::string Evento(const std::string& tpEvento = "110111");
// A number voiding request.
std::string Inutilizacao();

// Runs "xmlsec1 --verify" on the text with the certificate (PEM) as the key, the Id attribute of
// `elemento` (in the NF-e namespace) registered. With `confiarNaCA` the key is taken from the
// certificate in KeyInfo and checked against the CA instead. Returns xmlsec1's exit status and
// its output in `saida`.
int VerificarComXmlsec1(const std::string& xml, const std::string& elemento, const std::string& certificadoPem,
                        bool confiarNaCA, std::string* saida = nullptr);

}  // namespace nfe::test
