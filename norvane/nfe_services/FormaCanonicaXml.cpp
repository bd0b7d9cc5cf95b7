#include "norvane/nfe_services/FormaCanonicaXml.h"

#include <libxml/tree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace nfe {
namespace {

std::string_view texto(const xmlChar* t) { return t ? std::string_view(reinterpret_cast<const char*>(t)) : std::string_view(); }

// A namespace name libxml2's canonical form accepts: empty, or a URI with a scheme (a relative one
// makes it fail).
bool nomeAbsoluto(const xmlChar* href) {
  if (href == nullptr || *href == '\0') return true;
  if (texto(href).find('"') != std::string_view::npos) return false;
  // The few namespace names of the layout come back in every document: the last ones found
  // absolute are kept by the thread, so that they are not parsed again.
  thread_local std::string aceitos[4];
  thread_local unsigned proximo = 0;
  for (const std::string& a : aceitos)
    if (!a.empty() && a == texto(href)) return true;
  xmlURIPtr uri = xmlParseURI(reinterpret_cast<const char*>(href));
  const bool absoluto = uri != nullptr && uri->scheme != nullptr;
  if (uri) xmlFreeURI(uri);
  if (absoluto) aceitos[proximo++ % 4] = texto(href);
  return absoluto;
}

bool atributosCobertos(const xmlNode* e) {
  for (const xmlAttr* a = e->properties; a != nullptr; a = a->next) {
    if (a->ns != nullptr && (a->ns->prefix == nullptr || xmlStrEqual(a->ns->href, XML_XML_NAMESPACE))) return false;
    for (const xmlNode* c = a->children; c != nullptr; c = c->next)
      if (c->type != XML_TEXT_NODE) return false;
  }
  for (const xmlNs* ns = e->nsDef; ns != nullptr; ns = ns->next)
    if (!nomeAbsoluto(ns->href) || xmlStrEqual(ns->prefix, BAD_CAST "xml")) return false;
  return true;
}

bool arvoreCoberta(const xmlNode* n) {
  for (; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE) continue;
    if (n->type != XML_ELEMENT_NODE || !atributosCobertos(n) || !arvoreCoberta(n->children)) return false;
  }
  return true;
}

// The characters the canonical form escapes, looked up by byte (text, then attribute value).
struct Especiais {
  bool texto[256] = {};
  bool atributo[256] = {};
  constexpr Especiais() {
    for (const char c : {'&', '<', '>', '\r'}) texto[static_cast<unsigned char>(c)] = true;
    for (const char c : {'&', '<', '"', '\t', '\n', '\r'}) atributo[static_cast<unsigned char>(c)] = true;
  }
};
constexpr Especiais kEspeciais;

void escapar(std::string& saida, std::string_view t, bool atributo) {
  const bool* especial = atributo ? kEspeciais.atributo : kEspeciais.texto;
  size_t inicio = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (!especial[static_cast<unsigned char>(t[i])]) continue;
    const char* troca = nullptr;
    switch (t[i]) {
      case '&': troca = "&amp;"; break;
      case '<': troca = "&lt;"; break;
      case '>': troca = atributo ? nullptr : "&gt;"; break;
      case '"': troca = atributo ? "&quot;" : nullptr; break;
      case '\t': troca = atributo ? "&#x9;" : nullptr; break;
      case '\n': troca = atributo ? "&#xA;" : nullptr; break;
      case '\r': troca = "&#xD;"; break;
      default: break;
    }
    if (troca == nullptr) continue;
    saida.append(t.substr(inicio, i - inicio));
    saida.append(troca);
    inicio = i + 1;
  }
  saida.append(t.substr(inicio));
}

void nomeQualificado(std::string& saida, const xmlNs* ns, const xmlChar* nome) {
  if (ns != nullptr && ns->prefix != nullptr) {
    saida.append(texto(ns->prefix));
    saida.push_back(':');
  }
  saida.append(texto(nome));
}

// The namespaces in force in the output: prefix and name, the nearest last.
using Declaracoes = std::vector<std::pair<std::string_view, std::string_view>>;

const std::string_view* procurar(const Declaracoes& d, std::string_view prefixo) {
  for (auto it = d.rbegin(); it != d.rend(); ++it)
    if (it->first == prefixo) return &it->second;
  return nullptr;
}

class Escritor {
 public:
  Escritor(const xmlNode* fora, std::string& saida) : fora_(fora), saida_(saida) {}

  void Raiz(const xmlNode* raiz) {
    // A subtree inside the part left out has nothing to write.
    for (const xmlNode* n = raiz; n != nullptr; n = n->parent)
      if (n == fora_) return;
    // Every namespace in force at the element (the nearest declaration of each prefix) is written
    // on it, but an empty default one.
    for (const xmlNode* n = raiz; n != nullptr && n->type == XML_ELEMENT_NODE; n = n->parent)
      for (const xmlNs* ns = n->nsDef; ns != nullptr; ns = ns->next)
        if (procurar(emVigor_, texto(ns->prefix)) == nullptr) emVigor_.emplace_back(texto(ns->prefix), texto(ns->href));
    Declaracoes escritas;
    for (const auto& d : emVigor_)
      if (!(d.first.empty() && d.second.empty())) escritas.push_back(d);
    Elemento(raiz, escritas);
  }

 private:
  // `escritas`: the declarations written on the element; emVigor_ already holds its own.
  void Elemento(const xmlNode* e, Declaracoes& escritas) {
    saida_.push_back('<');
    nomeQualificado(saida_, e->ns, e->name);
    std::sort(escritas.begin(), escritas.end());
    for (const auto& [prefixo, href] : escritas) {
      saida_.append(prefixo.empty() ? " xmlns" : " xmlns:");
      saida_.append(prefixo);
      saida_.append("=\"");
      saida_.append(href);
      saida_.push_back('"');
    }
    if (e->properties != nullptr) Atributos(e);
    saida_.push_back('>');
    Declaracoes novas;
    for (const xmlNode* c = e->children; c != nullptr; c = c->next) {
      if (c == fora_) continue;
      if (c->type == XML_TEXT_NODE) {
        escapar(saida_, texto(c->content), false);
        continue;
      }
      // A child writes the declarations it makes that differ from those in force here.
      novas.clear();
      const size_t antes = emVigor_.size();
      for (const xmlNs* ns = c->nsDef; ns != nullptr; ns = ns->next) {
        const std::string_view prefixo = texto(ns->prefix), href = texto(ns->href);
        const std::string_view* atual = procurar(emVigor_, prefixo);
        if (atual ? *atual != href : !href.empty()) novas.emplace_back(prefixo, href);
      }
      for (const xmlNs* ns = c->nsDef; ns != nullptr; ns = ns->next) emVigor_.emplace_back(texto(ns->prefix), texto(ns->href));
      Elemento(c, novas);
      emVigor_.resize(antes);
    }
    saida_.append("</");
    nomeQualificado(saida_, e->ns, e->name);
    saida_.push_back('>');
  }

  void Atributos(const xmlNode* e) {
    atributos_.clear();
    for (const xmlAttr* a = e->properties; a != nullptr; a = a->next) atributos_.push_back(a);
    std::vector<const xmlAttr*>& atributos = atributos_;
    // Unqualified attributes first, then by namespace name and local name.
    std::sort(atributos.begin(), atributos.end(), [](const xmlAttr* a, const xmlAttr* b) {
      if (a->ns == b->ns) return texto(a->name) < texto(b->name);
      if (a->ns == nullptr || b->ns == nullptr) return a->ns == nullptr;
      const int c = texto(a->ns->href).compare(texto(b->ns->href));
      return c != 0 ? c < 0 : texto(a->name) < texto(b->name);
    });
    for (const xmlAttr* a : atributos) {
      saida_.push_back(' ');
      nomeQualificado(saida_, a->ns, a->name);
      saida_.append("=\"");
      for (const xmlNode* c = a->children; c != nullptr; c = c->next) escapar(saida_, texto(c->content), true);
      saida_.push_back('"');
    }
  }

  const xmlNode* fora_;
  std::string& saida_;
  Declaracoes emVigor_;  // the namespaces in force at the element being written
  std::vector<const xmlAttr*> atributos_;  // the attributes of the element being written, in order
};

}  // namespace

bool FormaCanonicaCobre(const _xmlDoc* documento) {
  if (documento == nullptr || documento->intSubset != nullptr || documento->extSubset != nullptr) return false;
  for (const xmlNode* n = documento->children; n != nullptr; n = n->next)
    if (n->type != XML_ELEMENT_NODE || !atributosCobertos(n) || !arvoreCoberta(n->children)) return false;
  return true;
}

void EscreverFormaCanonica(const _xmlNode* raiz, const _xmlNode* fora, std::string& saida) {
  Escritor(fora, saida).Raiz(raiz);
}

}  // namespace nfe
