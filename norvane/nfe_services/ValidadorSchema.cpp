#include "norvane/nfe_services/ValidadorSchema.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "norvane/nfe_services/AssinadorXml.h"
#include "norvane/nfe_services/ENfxNFeException.h"

namespace nfe {
namespace {

std::string textoDoErro(const xmlError* e) {
  if (e == nullptr || e->message == nullptr) return {};
  std::string m = e->message;
  while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' ')) m.pop_back();
  return m;
}

// Keeps the first error a validation reports.
void guardarPrimeiroErro(void* destino, xmlErrorPtr erro) {
  auto* m = static_cast<std::string*>(destino);
  if (m->empty()) *m = textoDoErro(erro);
}

// Collects every error of a schema compilation.
void juntarErros(void* destino, xmlErrorPtr erro) {
  auto* m = static_cast<std::string*>(destino);
  const std::string t = textoDoErro(erro);
  if (t.empty()) return;
  if (!m->empty()) *m += "\r\n";
  *m += t;
}

struct SchemaCompilado {
  off_t tamanho = 0;
  struct timespec alteracao {};
  std::shared_ptr<xmlSchema> schema;
};

// A validation context of the schema last used by the thread, kept for its next validation (a new
// one costs a good part of a small document's check). A context serves one validation at a time.
struct ContextoDeValidacao {
  std::shared_ptr<xmlSchema> schema;
  xmlSchemaValidCtxtPtr ctx = nullptr;
  ~ContextoDeValidacao() {
    if (ctx) xmlSchemaFreeValidCtxt(ctx);
  }
};

struct CacheDeSchemas {
  std::mutex trava;
  std::map<std::string, SchemaCompilado> schemas;
};

CacheDeSchemas& cache() {
  static CacheDeSchemas c;
  return c;
}

// The last document signed, with its tree and the check made while it was signed.
struct ArvoreGuardada {
  std::mutex trava;
  std::string texto;
  std::shared_ptr<xmlDoc> arvore;
  std::optional<VereditoDoSchema> veredito;
};

ArvoreGuardada& arvoreGuardada() {
  static ArvoreGuardada a;
  return a;
}

// The text after its XML declaration of version 1.0, when it begins with one: the declaration
// does not change the tree a validation checks (the text is always read as UTF-8).
std::string_view semDeclaracao(std::string_view texto) {
  if (texto.starts_with("<?xml version=\"1.0\"")) {
    const size_t fim = texto.find("?>");
    if (fim != std::string_view::npos) return texto.substr(fim + 2);
  }
  return texto;
}

std::shared_ptr<xmlSchema> schemaDe(const std::string& arquivo) {
  // One look at the file tells both that it is there and whether it changed.
  struct stat info {};
  if (::stat(arquivo.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    throw ENfxNFeException("Arquivo " + arquivo + " não encontrado");
  CacheDeSchemas& c = cache();
  std::lock_guard<std::mutex> lock(c.trava);
  auto it = c.schemas.find(arquivo);
  if (it != c.schemas.end() && it->second.tamanho == info.st_size && it->second.alteracao.tv_sec == info.st_mtim.tv_sec &&
      it->second.alteracao.tv_nsec == info.st_mtim.tv_nsec)
    return it->second.schema;

  std::string erros;
  xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(arquivo.c_str());
  xmlSchemaSetParserStructuredErrors(p, juntarErros, &erros);
  xmlSchemaPtr schema = xmlSchemaParse(p);
  xmlSchemaFreeParserCtxt(p);
  if (schema == nullptr) throw ENfxNFeException("Schema " + arquivo + " inválido: " + erros);
  std::shared_ptr<xmlSchema> compilado(schema, xmlSchemaFree);
  c.schemas[arquivo] = SchemaCompilado{info.st_size, info.st_mtim, compilado};
  return compilado;
}

bool validarArvore(const std::shared_ptr<xmlSchema>& schema, xmlDoc* doc, std::string& mensagem) {
  thread_local ContextoDeValidacao guardado;
  if (guardado.schema != schema) {
    if (guardado.ctx) xmlSchemaFreeValidCtxt(guardado.ctx);
    guardado.ctx = xmlSchemaNewValidCtxt(schema.get());
    guardado.schema = guardado.ctx ? schema : nullptr;
  }
  if (guardado.ctx == nullptr) throw ENfxNFeException("Não foi possível validar o documento.");
  xmlSchemaSetValidStructuredErrors(guardado.ctx, guardarPrimeiroErro, &mensagem);
  const int resultado = xmlSchemaValidateDoc(guardado.ctx, doc);
  xmlSchemaSetValidStructuredErrors(guardado.ctx, nullptr, nullptr);
  if (resultado != 0 && mensagem.empty()) mensagem = "Documento não confere com o schema";
  return resultado == 0;
}

}  // namespace

std::shared_ptr<_xmlSchema> SchemaJaCompilado(const std::string& arquivoSchema) {
  CacheDeSchemas& c = cache();
  std::lock_guard<std::mutex> lock(c.trava);
  const auto it = c.schemas.find(arquivoSchema);
  return it != c.schemas.end() ? it->second.schema : nullptr;
}

bool ValidarArvoreContraSchema(const std::shared_ptr<_xmlSchema>& schema, _xmlDoc* arvore, std::string& mensagem) {
  mensagem.clear();
  return validarArvore(schema, arvore, mensagem);
}

void GuardarArvoreDoDocumento(const std::string& texto, std::shared_ptr<_xmlDoc> arvore,
                              std::optional<VereditoDoSchema> veredito) {
  ArvoreGuardada& g = arvoreGuardada();
  // The tree kept before is freed once the lock is given back.
  std::shared_ptr<xmlDoc> anterior;
  std::lock_guard<std::mutex> lock(g.trava);
  anterior = std::move(g.arvore);
  g.texto.assign(texto);  // into the memory the text kept before had
  g.arvore = std::move(arvore);
  g.veredito = std::move(veredito);
}

bool ValidarContraSchema(const std::string& documento, const std::string& arquivoSchema, std::string& mensagem) {
  IniciarBibliotecasXml();
  mensagem.clear();
  const std::shared_ptr<xmlSchema> schema = schemaDe(arquivoSchema);

  {
    // The text just signed (with or without its declaration): its tree is the one parsing it
    // would give.
    ArvoreGuardada& g = arvoreGuardada();
    std::lock_guard<std::mutex> lock(g.trava);
    if (g.arvore && semDeclaracao(g.texto) == semDeclaracao(documento)) {
      if (g.veredito && g.veredito->schema == schema) {
        mensagem = g.veredito->mensagem;
        return g.veredito->valido;
      }
      return validarArvore(schema, g.arvore.get(), mensagem);
    }
  }

  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  xmlDocPtr doc = xmlCtxtReadMemory(parser, documento.data(), static_cast<int>(documento.size()), nullptr, "UTF-8",
                                    XML_PARSE_NONET);
  if (doc == nullptr) {
    mensagem = textoDoErro(xmlCtxtGetLastError(parser));
    if (mensagem.empty()) mensagem = "Documento XML inválido";
    xmlFreeParserCtxt(parser);
    return false;
  }
  xmlFreeParserCtxt(parser);
  const bool valido = validarArvore(schema, doc, mensagem);
  xmlFreeDoc(doc);
  return valido;
}

}  // namespace nfe
