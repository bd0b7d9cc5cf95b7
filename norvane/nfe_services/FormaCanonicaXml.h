#pragma once
// The inclusive canonical form (Canonical XML 1.0, without comments) of an element's subtree,
// written straight from a libxml2 tree, as the signature's digest and SignedInfo need it. It
// covers the trees the documents of the layout give: elements, attributes and text, namespaces
// with absolute names, no attributes of the xml namespace. For any other document it writes
// nothing and answers false, and the caller takes libxml2's canonical form, which gives the same
// bytes for the documents covered here.
#include <string>

struct _xmlDoc;
struct _xmlNode;

namespace nfe {

// Whether the whole document holds only what the writer below covers (checked once per document:
// libxml2's canonical form looks at every node of it, inside the subtree or not).
bool FormaCanonicaCobre(const _xmlDoc* documento);

// Appends to `saida` the canonical form of the subtree of `raiz` less the subtree of `fora` (may be
// null: the enveloped signature, left out with its tags). Only for a document FormaCanonicaCobre
// accepts.
void EscreverFormaCanonica(const _xmlNode* raiz, const _xmlNode* fora, std::string& saida);

}  // namespace nfe
