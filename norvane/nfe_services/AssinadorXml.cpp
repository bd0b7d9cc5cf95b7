#include "norvane/nfe_services/AssinadorXml.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <xmlsec/base64.h>
#include <xmlsec/errors.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/FormaCanonicaXml.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/ProvedoresOpenSsl.h"
#include "norvane/nfe_services/TextoXml.h"
#include "norvane/nfe_services/TrabalhadorXml.h"

namespace nfe {
namespace {

std::once_flag bibliotecasIniciadas;
// Longer than any Base64 value of a signature: no line breaks are written.
constexpr int kLinhaBase64 = 1 << 20;
bool xmlsecPronto = false;

struct DocumentoXml {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct ContextoAssinatura {
  void operator()(xmlSecDSigCtx* c) const { xmlSecDSigCtxDestroy(c); }
};

// The signing key of the certificate last used, for the whole process: xmlsec's key for the
// general path, and for the layout's template OpenSSL's RSA-SHA1 context (PKCS#1 v1.5) set up
// once, with the certificate's Base64 for KeyInfo and the stand-in signature value of its length.
// Only the user-interface thread signs, the lock only keeps a stray caller from corrupting it.
struct ChaveDoProcesso {
  std::mutex trava;
  X509* certificado = nullptr;  // a copy of the certificate it was built from
  xmlSecKeyPtr chave = nullptr;
  EVP_PKEY_CTX* contextoRsa = nullptr;  // null when the key is no RSA key
  std::string certificadoBase64;
  std::string valorProvisorio;  // Base64 of as many zero bytes as the key's signatures have

  void Limpar() {
    if (chave) xmlSecKeyDestroy(chave);
    if (contextoRsa) EVP_PKEY_CTX_free(contextoRsa);
    if (certificado) X509_free(certificado);
    chave = nullptr;
    contextoRsa = nullptr;
    certificado = nullptr;
    certificadoBase64.clear();
    valorProvisorio.clear();
  }
};

ChaveDoProcesso& chaveDoProcesso() {
  static ChaveDoProcesso c;
  return c;
}

std::string base64(const unsigned char* bytes, size_t n) {
  std::string b64(4 * ((n + 2) / 3) + 1, '\0');
  const int m = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), bytes, static_cast<int>(n));
  b64.resize(static_cast<size_t>(m));
  return b64;
}

// A key with the certificate's private key and, as the one certificate written into KeyInfo, the
// leaf certificate (a chain in the file is not sent).
xmlSecKeyPtr criarChave(const TCertificadoA1& cert) {
  EVP_PKEY* pkey = cert.ChavePrivada();
  if (pkey == nullptr || EVP_PKEY_up_ref(pkey) != 1) return nullptr;
  xmlSecKeyDataPtr valor = xmlSecOpenSSLEvpKeyAdopt(pkey);
  if (valor == nullptr) {
    EVP_PKEY_free(pkey);
    return nullptr;
  }
  xmlSecKeyPtr chave = xmlSecKeyCreate();
  if (chave == nullptr || xmlSecKeySetValue(chave, valor) < 0) {
    xmlSecKeyDataDestroy(valor);
    if (chave) xmlSecKeyDestroy(chave);
    return nullptr;
  }
  xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(chave, xmlSecOpenSSLKeyDataX509Id);
  X509* folhaChave = X509_dup(cert.Certificado());
  X509* folha = X509_dup(cert.Certificado());
  if (x509 == nullptr || folhaChave == nullptr || folha == nullptr ||
      xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, folhaChave) < 0) {
    X509_free(folhaChave);
    X509_free(folha);
    xmlSecKeyDestroy(chave);
    return nullptr;
  }
  if (xmlSecOpenSSLKeyDataX509AdoptCert(x509, folha) < 0) {
    X509_free(folha);
    xmlSecKeyDestroy(chave);
    return nullptr;
  }
  return chave;
}

// RSA-SHA1 with PKCS#1 v1.5 padding over a SHA-1 digest, with the certificate's key; null when the
// key is no RSA key.
EVP_PKEY_CTX* criarContextoRsa(const TCertificadoA1& cert) {
  EVP_PKEY* pkey = cert.ChavePrivada();
  if (pkey == nullptr || EVP_PKEY_is_a(pkey, "RSA") != 1) return nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(pkey, nullptr);
  if (ctx == nullptr) return nullptr;
  if (EVP_PKEY_sign_init(ctx) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_CTX_set_signature_md(ctx, EVP_sha1()) != 1) {
    EVP_PKEY_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

// The process's key for `cert`, built anew when another certificate signs (compared whole, not by
// its address, which a later certificate may take). The caller holds the lock while it signs.
ChaveDoProcesso& chaveParaAssinar(const TCertificadoA1& cert) {
  ChaveDoProcesso& p = chaveDoProcesso();
  if (p.certificado != nullptr && cert.Certificado() != nullptr && X509_cmp(p.certificado, cert.Certificado()) == 0)
    return p;
  p.Limpar();
  p.chave = criarChave(cert);
  if (p.chave == nullptr) return p;
  p.certificado = X509_dup(cert.Certificado());
  p.contextoRsa = criarContextoRsa(cert);
  p.certificadoBase64 = cert.CertificadoBase64();
  if (p.contextoRsa != nullptr) {
    // An RSA signature always has the modulus' length, leading zero bytes included.
    const int bytes = EVP_PKEY_get_size(EVP_PKEY_CTX_get0_pkey(p.contextoRsa));
    if (bytes > 0) {
      const std::vector<unsigned char> zeros(static_cast<size_t>(bytes), 0);
      p.valorProvisorio = base64(zeros.data(), zeros.size());
    }
  }
  if (p.certificado == nullptr) p.Limpar();
  return p;
}

// Every "Id" attribute becomes an XML ID, so that Reference URI="#..." finds its element. The
// attributes registered here are returned, so that the tree can be given back as parsed.
void registrarIds(xmlDoc* doc, xmlNode* no, std::vector<xmlAttr*>& registrados) {
  for (xmlNode* n = no; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
      if (a->ns == nullptr && xmlStrEqual(a->name, BAD_CAST "Id") && a->atype != XML_ATTRIBUTE_ID) {
        xmlChar* valor = xmlNodeListGetString(doc, a->children, 1);
        if (valor != nullptr) {
          if (xmlGetID(doc, valor) == nullptr && xmlAddID(nullptr, doc, valor, a) != nullptr) registrados.push_back(a);
          xmlFree(valor);
        }
      }
    }
    registrarIds(doc, n->children, registrados);
  }
}

xmlNode* filhoDsig(xmlNode* pai, const xmlChar* nome) {
  for (xmlNode* n = pai->children; n != nullptr; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlSecCheckNodeName(n, nome, xmlSecDSigNs)) return n;
  return nullptr;
}

// The signer's certificate goes into KeyInfo/X509Data: whatever KeyInfo held (an empty request of
// the template, or the certificates of an earlier signer) is replaced by one X509Data element that
// asks for the certificate of this signature.
xmlNode* prepararKeyInfo(xmlNode* assinatura) {
  xmlNode* keyInfo = filhoDsig(assinatura, xmlSecNodeKeyInfo);
  if (keyInfo == nullptr) keyInfo = xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr);
  if (keyInfo == nullptr) return nullptr;
  xmlNodeSetContent(keyInfo, nullptr);
  return xmlSecTmplKeyInfoAddX509Data(keyInfo);
}

// The document's text: written straight from the tree when `direto` (a tree FormaCanonicaCobre
// accepted), else by libxml2's serialiser (the general path always takes it).
std::string serializar(xmlDoc* doc, size_t tamanhoPrevisto, bool direto) {
  if (direto) {
    std::string texto;
    texto.reserve(tamanhoPrevisto);
    if (EscreverTextoXml(doc, texto)) return texto;
  }
  xmlBufferPtr buf = xmlBufferCreateSize(tamanhoPrevisto);
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL);
  xmlSaveDoc(ctx, doc);
  xmlSaveClose(ctx);
  std::string texto(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
  return texto;
}

struct Documento {
  std::unique_ptr<xmlDoc, DocumentoXml> doc;
  xmlNode* assinatura = nullptr;
  xmlNode* x509Data = nullptr;
  std::vector<xmlAttr*> idsRegistrados;
};

// The document's tree, through a parser kept by the thread (a new parser for every note costs as
// much as a good part of the reading).
xmlDoc* lerDocumento(const std::string& documento) {
  struct Leitor {
    xmlParserCtxtPtr ctx = xmlNewParserCtxt();
    ~Leitor() {
      if (ctx) xmlFreeParserCtxt(ctx);
    }
  };
  thread_local Leitor leitor;
  const int tamanho = static_cast<int>(documento.size());
  if (leitor.ctx == nullptr) return xmlReadMemory(documento.data(), tamanho, nullptr, "UTF-8", XML_PARSE_NONET);
  return xmlCtxtReadMemory(leitor.ctx, documento.data(), tamanho, nullptr, "UTF-8", XML_PARSE_NONET);
}

// Parses the document, finds its Signature, registers the Ids and readies KeyInfo.
Documento abrirDocumento(const std::string& documento) {
  Documento d;
  d.doc.reset(lerDocumento(documento));
  if (!d.doc || xmlDocGetRootElement(d.doc.get()) == nullptr)
    throw ENfxNFeException("Não foi possível carregar o arquivo: " + documento);
  d.assinatura = xmlSecFindNode(xmlDocGetRootElement(d.doc.get()), xmlSecNodeSignature, xmlSecDSigNs);
  if (d.assinatura == nullptr) throw ENfxNFeException("É preciso carregar o template antes de assinar.");
  registrarIds(d.doc.get(), xmlDocGetRootElement(d.doc.get()), d.idsRegistrados);
  d.x509Data = prepararKeyInfo(d.assinatura);
  if (d.x509Data == nullptr) throw ENfxNFeException("Assinatura Falhou.");
  return d;
}

// ---- The layout's template ----------------------------------------------------------------------

// The element children of `pai`, at most `maximo`; false when it holds more, or anything but
// elements and blank text (a comment, an instruction, text, an entity), which the general path
// then handles.
bool filhosElementos(const xmlNode* pai, xmlNode** filhos, int maximo, int& quantos) {
  quantos = 0;
  for (xmlNode* n = pai->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      if (quantos == maximo) return false;
      filhos[quantos++] = n;
    } else if (n->type != XML_TEXT_NODE || !xmlIsBlankNode(n)) {
      return false;
    }
  }
  return true;
}

bool eDsig(const xmlNode* n, const xmlChar* nome) { return xmlSecCheckNodeName(const_cast<xmlNode*>(n), nome, xmlSecDSigNs) != 0; }

// An element without element content whose Algorithm is `algoritmo`.
bool metodo(xmlNode* n, const xmlChar* nome, std::string_view algoritmo) {
  if (!eDsig(n, nome)) return false;
  int quantos = 0;
  xmlNode* filhos[1];
  if (!filhosElementos(n, filhos, 0, quantos)) return false;
  xmlChar* valor = xmlGetNoNsProp(n, BAD_CAST "Algorithm");
  const bool igual = valor != nullptr && std::string_view(reinterpret_cast<const char*>(valor)) == algoritmo;
  xmlFree(valor);
  return igual;
}

struct TemplateDoLeiaute {
  xmlNode* signedInfo = nullptr;
  xmlNode* digestValue = nullptr;
  xmlNode* signatureValue = nullptr;
  xmlNode* referenciado = nullptr;
};

// Whether the Signature is the layout's template: SignedInfo with the inclusive canonical form,
// RSA-SHA1 and one Reference to "#Id" (letters, digits, '_', '-', '.') whose transforms are the
// enveloped signature and the inclusive canonical form and whose digest is SHA-1; then
// SignatureValue and KeyInfo, nothing else.
bool lerTemplateDoLeiaute(xmlDoc* doc, xmlNode* assinatura, TemplateDoLeiaute& t) {
  using NotaUtil::kAlgoritmoC14N;
  xmlNode* partes[3];
  int n = 0;
  if (!filhosElementos(assinatura, partes, 3, n) || n != 3 || !eDsig(partes[0], xmlSecNodeSignedInfo) ||
      !eDsig(partes[1], xmlSecNodeSignatureValue) || !eDsig(partes[2], xmlSecNodeKeyInfo))
    return false;
  t.signedInfo = partes[0];
  t.signatureValue = partes[1];
  xmlNode* info[3];
  if (!filhosElementos(t.signedInfo, info, 3, n) || n != 3 ||
      !metodo(info[0], xmlSecNodeCanonicalizationMethod, kAlgoritmoC14N) ||
      !metodo(info[1], xmlSecNodeSignatureMethod, NotaUtil::kAlgoritmoRsaSha1) || !eDsig(info[2], xmlSecNodeReference))
    return false;
  xmlNode* referencia = info[2];
  xmlNode* ref[3];
  if (!filhosElementos(referencia, ref, 3, n) || n != 3 || !eDsig(ref[0], xmlSecNodeTransforms) ||
      !metodo(ref[1], xmlSecNodeDigestMethod, NotaUtil::kAlgoritmoSha1) || !eDsig(ref[2], xmlSecNodeDigestValue))
    return false;
  t.digestValue = ref[2];
  xmlNode* transformacoes[2];
  if (!filhosElementos(ref[0], transformacoes, 2, n) || n != 2 ||
      !metodo(transformacoes[0], xmlSecNodeTransform, NotaUtil::kAlgoritmoEnveloped) ||
      !metodo(transformacoes[1], xmlSecNodeTransform, kAlgoritmoC14N))
    return false;
  // DigestValue and SignatureValue hold no more than text (an earlier signer's values).
  for (const xmlNode* valor : {t.digestValue, t.signatureValue})
    for (const xmlNode* c = valor->children; c != nullptr; c = c->next)
      if (c->type != XML_TEXT_NODE) return false;
  xmlChar* uri = xmlGetNoNsProp(referencia, BAD_CAST "URI");
  bool simples = uri != nullptr && uri[0] == '#' && uri[1] != '\0';
  for (const xmlChar* c = uri ? uri + 1 : nullptr; simples && *c; ++c)
    simples = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_' ||
              *c == '-' || *c == '.';
  xmlAttr* id = simples ? xmlGetID(doc, uri + 1) : nullptr;
  xmlFree(uri);
  if (!simples) return false;
  // An Id of the template that names no element: the general path refuses it.
  if (id == nullptr || id->type != XML_ATTRIBUTE_NODE || id->parent == nullptr) return false;
  t.referenciado = id->parent;
  return true;
}

// What a canonical form covers: the subtree of `raiz` less the subtree of `fora` (when given).
struct Subarvore {
  const xmlNode* raiz;
  const xmlNode* fora;
};

// The visibility the canonical form asks of each node: an attribute or namespace by its element.
int visivel(void* dados, xmlNodePtr no, xmlNodePtr pai) {
  const auto* s = static_cast<const Subarvore*>(dados);
  const xmlNode* n = (no->type == XML_NAMESPACE_DECL || no->type == XML_ATTRIBUTE_NODE) ? pai : no;
  bool dentro = false;
  for (; n != nullptr; n = n->parent) {
    if (n == s->fora) return 0;
    if (n == s->raiz) dentro = true;
  }
  return dentro ? 1 : 0;
}

int escreverNoResumo(void* contexto, const char* bytes, int tamanho) {
  return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(contexto), bytes, static_cast<size_t>(tamanho)) == 1 ? tamanho : -1;
}

// SHA-1 of the inclusive canonical form (without comments) of a subtree: written straight from the
// tree when the document holds only what that writer covers (`coberto`), else by libxml2.
bool resumoCanonico(xmlDoc* doc, const Subarvore& s, bool coberto, unsigned char (&resumo)[20]) {
  // The digest's context, the algorithm looked up once and the canonical form's memory are kept by
  // the thread from note to note.
  struct Resumidor {
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    std::string forma;
    ~Resumidor() {
      EVP_MD_CTX_free(md);
      EVP_MD_free(sha1);
    }
  };
  thread_local Resumidor r;
  if (r.md == nullptr || EVP_DigestInit_ex(r.md, r.sha1 ? r.sha1 : EVP_sha1(), nullptr) != 1) return false;
  unsigned int n = 0;
  if (coberto) {
    r.forma.clear();
    EscreverFormaCanonica(s.raiz, s.fora, r.forma);
    return EVP_DigestUpdate(r.md, r.forma.data(), r.forma.size()) == 1 && EVP_DigestFinal_ex(r.md, resumo, &n) == 1 &&
           n == 20;
  }
  xmlOutputBufferPtr saida = xmlOutputBufferCreateIO(escreverNoResumo, nullptr, r.md, nullptr);
  if (saida == nullptr) return false;
  const int escrito = xmlC14NExecute(doc, visivel, const_cast<Subarvore*>(&s), XML_C14N_1_0, nullptr, 0, saida);
  if (xmlOutputBufferClose(saida) < 0 || escrito < 0) return false;
  return EVP_DigestFinal_ex(r.md, resumo, &n) == 1 && n == 20;
}

// What the caller of the layout's signature asks besides the text: whether the tree is kept, and
// the check of the signed document against a schema.
struct PedidoDaAssinatura {
  bool guardarArvore = false;
  std::shared_ptr<xmlSchema> schema;
  std::optional<VereditoDoSchema>* veredito = nullptr;
};

// The layout's signature on the tree: the digest of the referenced element without the
// Signature, the certificate in X509Data, SignedInfo in its canonical form signed with RSA-SHA1;
// returns the document's text. `coberto`: what FormaCanonicaCobre answers for the document (the
// values and the certificate set here do not change it).
std::string assinarTemplateDoLeiaute(Documento& d, const TemplateDoLeiaute& t, ChaveDoProcesso& chave, bool coberto,
                                     size_t tamanhoPrevisto, const PedidoDaAssinatura& pedido) {
  xmlDoc* doc = d.doc.get();
  unsigned char resumo[20];
  if (!resumoCanonico(doc, Subarvore{t.referenciado, d.assinatura}, coberto, resumo))
    throw ENfxNFeException("Assinatura Falhou.");
  xmlNodeSetContent(t.digestValue, BAD_CAST base64(resumo, sizeof resumo).c_str());
  xmlNode* certificado = xmlSecAddChild(d.x509Data, xmlSecNodeX509Certificate, xmlSecDSigNs);
  if (certificado == nullptr) throw ENfxNFeException("Assinatura Falhou.");
  xmlNodeSetContent(certificado, BAD_CAST chave.certificadoBase64.c_str());
  if (!resumoCanonico(doc, Subarvore{t.signedInfo, nullptr}, coberto, resumo))
    throw ENfxNFeException("Assinatura Falhou.");
  // The tree as parsing its text gives it: the Ids registered for the reference are dropped.
  if (pedido.guardarArvore) {
    for (xmlAttr* a : d.idsRegistrados) xmlRemoveID(doc, a);
    d.idsRegistrados.clear();
  }

  // With a check to make, the whole Signature but its value is final now: with the stand-in value
  // in its place the text is written, and the worker reads it into a tree of its own and checks
  // that. (Were the worker to check this thread's tree, the tree's memory would pass through the
  // worker's caches and freeing it here would cost more than the worker's reading of the text.)
  // The text stays as it is until the worker is done.
  std::string texto;
  size_t inicioDoValor = std::string::npos;
  std::optional<VereditoDoSchema> veredito;
  std::optional<TarefaEmAndamento> tarefa;
  if (pedido.schema && coberto && !chave.valorProvisorio.empty()) {
    xmlNodeSetContent(t.signatureValue, BAD_CAST chave.valorProvisorio.c_str());
    texto.reserve(tamanhoPrevisto);
    if (EscreverTextoXml(doc, texto, t.signatureValue, &inicioDoValor) && inicioDoValor != std::string::npos &&
        texto.compare(inicioDoValor, chave.valorProvisorio.size(), chave.valorProvisorio) == 0) {
      tarefa.emplace(ExecutarNoTrabalhadorXml([&texto, &veredito, &pedido] {
        std::unique_ptr<xmlDoc, DocumentoXml> lido(lerDocumento(texto));
        if (!lido) return;
        VereditoDoSchema v;
        v.schema = pedido.schema;
        v.valido = ValidarArvoreContraSchema(v.schema, lido.get(), v.mensagem);
        veredito = std::move(v);
      }));
    }
  }

  // The key signs the digest of SignedInfo's canonical form, already computed.
  unsigned char assinatura[1024];
  size_t tamanho = sizeof assinatura;
  const bool assinou = EVP_PKEY_sign(chave.contextoRsa, assinatura, &tamanho, resumo, sizeof resumo) == 1;
  const std::string valor = assinou ? base64(assinatura, tamanho) : std::string();
  if (tarefa) tarefa->Aguardar();
  if (!assinou) throw ENfxNFeException("Assinatura Falhou.");
  xmlNodeSetContent(t.signatureValue, BAD_CAST valor.c_str());

  // The stand-in stood for a value of the same length: the check and the text hold for the real one.
  if (tarefa && valor.size() == chave.valorProvisorio.size()) {
    if (pedido.veredito != nullptr) *pedido.veredito = std::move(veredito);
    texto.replace(inicioDoValor, valor.size(), valor);
    return texto;
  }
  return serializar(doc, tamanhoPrevisto, coberto);
}

// ---- The general path ---------------------------------------------------------------------------

void assinarComXmlsec(Documento& d, ChaveDoProcesso& chave) {
  std::unique_ptr<xmlSecDSigCtx, ContextoAssinatura> ctx(xmlSecDSigCtxCreate(nullptr));
  if (!ctx) throw ENfxNFeException("Assinatura Falhou.");
  // The context signs with the process's key but does not own it.
  struct Devolver {
    xmlSecDSigCtx* c;
    ~Devolver() { c->signKey = nullptr; }
  } devolver{ctx.get()};
  ctx->signKey = chave.chave;
  ctx->keyInfoWriteCtx.base64LineSize = kLinhaBase64;
  // Only a reference to an element of this document, with the transforms and digest of the layout.
  ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
  if (xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformEnvelopedId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformInclC14NId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformInclC14NWithCommentsId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformExclC14NId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformSha1Id) < 0)
    throw ENfxNFeException("Assinatura Falhou.");
  if (xmlSecDSigCtxSign(ctx.get(), d.assinatura) < 0) throw ENfxNFeException("Assinatura Falhou.");
}

std::string assinar(const std::string& documento, const TCertificadoA1& certificado, bool geral,
                    std::shared_ptr<_xmlDoc>* arvore, const std::shared_ptr<xmlSchema>& schema,
                    std::optional<VereditoDoSchema>* veredito) {
  IniciarBibliotecasXml();
  Documento d = abrirDocumento(documento);
  ChaveDoProcesso& processo = chaveDoProcesso();
  std::lock_guard<std::mutex> lock(processo.trava);
  ChaveDoProcesso& chave = chaveParaAssinar(certificado);
  if (chave.chave == nullptr) throw ENfxNFeException("Erro ao criar a chave do CSP.");
  TemplateDoLeiaute t;
  const bool doLeiaute = !geral && chave.contextoRsa != nullptr && lerTemplateDoLeiaute(d.doc.get(), d.assinatura, t);
  // The walk over the whole tree is done once: the digests and the text both take its answer.
  const bool coberto = doLeiaute && FormaCanonicaCobre(d.doc.get());
  const size_t tamanhoPrevisto = documento.size() + 2 * chave.certificadoBase64.size() + 1024;
  if (!doLeiaute) {
    assinarComXmlsec(d, chave);
    return serializar(d.doc.get(), tamanhoPrevisto, false);
  }
  PedidoDaAssinatura pedido;
  pedido.guardarArvore = arvore != nullptr;
  if (veredito != nullptr) {
    veredito->reset();
    pedido.schema = schema;
    pedido.veredito = veredito;
  }
  std::string texto = assinarTemplateDoLeiaute(d, t, chave, coberto, tamanhoPrevisto, pedido);
  if (arvore != nullptr) *arvore = std::shared_ptr<_xmlDoc>(d.doc.release(), xmlFreeDoc);
  return texto;
}

}  // namespace

void IniciarBibliotecasXml() {
  CarregarProvedoresOpenSsl();
  std::call_once(bibliotecasIniciadas, [] {
    xmlInitParser();
    // Nothing in an NF-e document, schema or answer may reach the network.
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    if (xmlSecInit() < 0) return;
    if (xmlSecCheckVersion() != 1) return;
    if (xmlSecCryptoAppInit(nullptr) < 0) return;
    if (xmlSecCryptoInit() < 0) return;
    // Failures reach the caller as the component's own texts, not as lines on the console.
    xmlSecErrorsDefaultCallbackEnableOutput(0);
    // Digest, signature and certificate values are written on one line.
    xmlSecBase64SetDefaultLineSize(kLinhaBase64);
    xmlSecSetDefaultLineFeed(BAD_CAST "");
    xmlsecPronto = true;
  });
  if (!xmlsecPronto) throw ENfxNFeException("Não foi possível iniciar a biblioteca de assinatura XML.");
}

std::string AssinarDocumentoComTemplate(const std::string& documento, const TCertificadoA1& certificado,
                                        std::shared_ptr<_xmlDoc>* arvore, const std::shared_ptr<_xmlSchema>& schema,
                                        std::optional<VereditoDoSchema>* veredito) {
  return assinar(documento, certificado, false, arvore, schema, veredito);
}

std::string AssinarDocumentoComXmlsec(const std::string& documento, const TCertificadoA1& certificado) {
  return assinar(documento, certificado, true, nullptr, nullptr, nullptr);
}

}  // namespace nfe
