#include "norvane/nfe_services/TextoXml.h"

#include <libxml/tree.h>

#include <string_view>

namespace nfe {
namespace {

std::string_view texto(const xmlChar* t) { return t ? std::string_view(reinterpret_cast<const char*>(t)) : std::string_view(); }

// What the serialiser escapes: in text <, >, & and carriage returns; in attribute values also the
// quote, tabs and line feeds. Other characters go as they are (the document is UTF-8).
const char* troca(char c, bool atributo) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '"': return atributo ? "&quot;" : nullptr;
    case '\t': return atributo ? "&#9;" : nullptr;
    case '\n': return atributo ? "&#10;" : nullptr;
    default: return nullptr;
  }
}

// The characters troca changes, looked up by byte (text, then attribute value).
struct Especiais {
  bool texto[256] = {};
  bool atributo[256] = {};
  constexpr Especiais() {
    for (const char c : {'&', '<', '>', '\r'}) texto[static_cast<unsigned char>(c)] = atributo[static_cast<unsigned char>(c)] = true;
    for (const char c : {'"', '\t', '\n'}) atributo[static_cast<unsigned char>(c)] = true;
  }
};
constexpr Especiais kEspeciais;

void escapar(std::string& saida, std::string_view t, bool atributo) {
  // Base64 values and most texts hold none of them: the runs between them go in whole.
  const bool* especial = atributo ? kEspeciais.atributo : kEspeciais.texto;
  size_t inicio = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!especial[static_cast<unsigned char>(t[i])]) continue;
    saida.append(t.data() + inicio, i - inicio);
    saida.append(troca(t[i], atributo));
    inicio = i + 1;
  }
  saida.append(t.data() + inicio, t.size() - inicio);
}

void nome(std::string& saida, const xmlNs* ns, const xmlChar* local) {
  if (ns != nullptr && ns->prefix != nullptr) {
    saida.append(texto(ns->prefix));
    saida.push_back(':');
  }
  saida.append(texto(local));
}

// The element whose content's place in the text is asked for.
struct Marca {
  const xmlNode* elemento = nullptr;
  size_t* inicio = nullptr;
};

// False for a text node the serialiser writes unescaped.
bool elemento(const xmlNode* e, std::string& saida, const Marca& marca) {
  saida.push_back('<');
  nome(saida, e->ns, e->name);
  for (const xmlNs* ns = e->nsDef; ns != nullptr; ns = ns->next) {
    if (ns->href == nullptr) continue;
    saida.append(ns->prefix ? " xmlns:" : " xmlns");
    saida.append(texto(ns->prefix));
    saida.append("=\"");
    saida.append(texto(ns->href));
    saida.push_back('"');
  }
  for (const xmlAttr* a = e->properties; a != nullptr; a = a->next) {
    saida.push_back(' ');
    nome(saida, a->ns, a->name);
    saida.append("=\"");
    for (const xmlNode* c = a->children; c != nullptr; c = c->next) escapar(saida, texto(c->content), true);
    saida.push_back('"');
  }
  if (e->children == nullptr) {
    saida.append("/>");
    return true;
  }
  saida.push_back('>');
  if (e == marca.elemento) *marca.inicio = saida.size();
  for (const xmlNode* c = e->children; c != nullptr; c = c->next) {
    if (c->type == XML_TEXT_NODE) {
      if (xmlStrEqual(c->name, BAD_CAST "textnoenc")) return false;
      escapar(saida, texto(c->content), false);
    } else if (!elemento(c, saida, marca)) {
      return false;
    }
  }
  saida.append("</");
  nome(saida, e->ns, e->name);
  saida.push_back('>');
  return true;
}

}  // namespace

bool EscreverTextoXml(const _xmlDoc* documento, std::string& saida, const _xmlNode* marcado, size_t* inicioMarcado) {
  size_t semUso = std::string::npos;
  const Marca marca{marcado, inicioMarcado != nullptr ? inicioMarcado : &semUso};
  *marca.inicio = std::string::npos;
  if (documento == nullptr || !xmlStrEqual(documento->encoding, BAD_CAST "UTF-8")) return false;
  const size_t inicio = saida.size();
  for (const xmlNode* n = documento->children; n != nullptr; n = n->next)
    if (!elemento(n, saida, marca)) {
      saida.resize(inicio);
      *marca.inicio = std::string::npos;
      return false;
    }
  return true;
}

}  // namespace nfe
