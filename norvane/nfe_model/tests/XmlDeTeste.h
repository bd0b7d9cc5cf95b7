#pragma once
// Reading a written document back with libxml2 (no network, no entity expansion) in the tests.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace nfe::teste {

// The name of the root element, or "" when the text is not well-formed XML.
inline std::string RaizBemFormada(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "nfe.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return "";
  std::string raiz = reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name);
  xmlFreeDoc(doc);
  return raiz;
}

inline bool BemFormado(const std::string& xml) { return !RaizBemFormada(xml).empty(); }

}  // namespace nfe::teste
