#pragma once
// The text of a signed document written straight from its libxml2 tree, byte for byte as libxml2's
// own serialiser writes it (UTF-8, no declaration, no indentation), for the trees the canonical
// form's writer covers (the caller has FormaCanonicaCobre's answer) that were read as UTF-8. For a
// tree not read as UTF-8, or holding a text written unescaped, it answers false and the caller
// takes libxml2's serialiser.
#include <string>

struct _xmlDoc;
struct _xmlNode;

namespace nfe {

// When `marcado` is given, `inicioMarcado` receives where the content of that element begins in
// `saida` (npos when it is not written or has no content).
bool EscreverTextoXml(const _xmlDoc* documento, std::string& saida, const _xmlNode* marcado = nullptr,
                      size_t* inicioMarcado = nullptr);

}  // namespace nfe
