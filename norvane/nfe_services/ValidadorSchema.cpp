#include "norvane/nfe_services/ValidadorSchema.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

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
  std::uintmax_t tamanho = 0;
  std::filesystem::file_time_type alteracao;
  std::shared_ptr<xmlSchema> schema;
};

struct CacheDeSchemas {
  std::mutex trava;
  std::map<std::string, SchemaCompilado> schemas;
};

CacheDeSchemas& cache() {
  static CacheDeSchemas c;
  return c;
}

std::shared_ptr<xmlSchema> schemaDe(const std::string& arquivo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto tamanho = fs::file_size(arquivo, ec);
  const auto alteracao = fs::last_write_time(arquivo, ec);
  CacheDeSchemas& c = cache();
  std::lock_guard<std::mutex> lock(c.trava);
  auto it = c.schemas.find(arquivo);
  if (it != c.schemas.end() && it->second.tamanho == tamanho && it->second.alteracao == alteracao)
    return it->second.schema;

  std::string erros;
  xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(arquivo.c_str());
  xmlSchemaSetParserStructuredErrors(p, juntarErros, &erros);
  xmlSchemaPtr schema = xmlSchemaParse(p);
  xmlSchemaFreeParserCtxt(p);
  if (schema == nullptr) throw ENfxNFeException("Schema " + arquivo + " inválido: " + erros);
  std::shared_ptr<xmlSchema> compilado(schema, xmlSchemaFree);
  c.schemas[arquivo] = SchemaCompilado{tamanho, alteracao, compilado};
  return compilado;
}

}  // namespace

bool ValidarContraSchema(const std::string& documento, const std::string& arquivoSchema, std::string& mensagem) {
  IniciarBibliotecasXml();
  mensagem.clear();
  const std::shared_ptr<xmlSchema> schema = schemaDe(arquivoSchema);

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

  xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema.get());
  xmlSchemaSetValidStructuredErrors(v, guardarPrimeiroErro, &mensagem);
  const int resultado = xmlSchemaValidateDoc(v, doc);
  xmlSchemaFreeValidCtxt(v);
  xmlFreeDoc(doc);
  if (resultado != 0 && mensagem.empty()) mensagem = "Documento não confere com o schema";
  return resultado == 0;
}

}  // namespace nfe
