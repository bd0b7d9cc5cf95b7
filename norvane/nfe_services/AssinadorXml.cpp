#include "norvane/nfe_services/AssinadorXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlIO.h>
#include <openssl/evp.h>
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

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/ProvedoresOpenSsl.h"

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

// The signing key of the certificate last used, for the whole process. Only the user-interface
// thread signs, the lock only keeps a stray caller from corrupting it.
struct ChaveDoProcesso {
  std::mutex trava;
  std::string impressaoDigital;  // serial number and SHA-256 of the certificate it was built from
  xmlSecKeyPtr chave = nullptr;
};

ChaveDoProcesso& chaveDoProcesso() {
  static ChaveDoProcesso c;
  return c;
}

std::string impressaoDigital(const TCertificadoA1& cert) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  X509_digest(cert.Certificado(), EVP_sha256(), md, &n);
  return cert.NumeroSerie() + ":" + std::string(reinterpret_cast<char*>(md), n);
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

// The process's key for `cert`, built anew when another certificate signs. The caller holds the
// lock while it signs with it.
xmlSecKeyPtr chaveParaAssinar(const TCertificadoA1& cert, ChaveDoProcesso& p) {
  const std::string id = impressaoDigital(cert);
  if (p.chave == nullptr || p.impressaoDigital != id) {
    if (p.chave) xmlSecKeyDestroy(p.chave);
    p.chave = criarChave(cert);
    p.impressaoDigital = p.chave ? id : std::string();
  }
  return p.chave;
}

// Every "Id" attribute becomes an XML ID, so that Reference URI="#..." finds its element.
void registrarIds(xmlDoc* doc, xmlNode* no) {
  for (xmlNode* n = no; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
      if (a->ns == nullptr && xmlStrEqual(a->name, BAD_CAST "Id")) {
        xmlChar* valor = xmlNodeListGetString(doc, a->children, 1);
        if (valor != nullptr) {
          if (xmlGetID(doc, valor) == nullptr) xmlAddID(nullptr, doc, valor, a);
          xmlFree(valor);
        }
      }
    }
    registrarIds(doc, n->children);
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
bool prepararKeyInfo(xmlNode* assinatura) {
  xmlNode* keyInfo = filhoDsig(assinatura, xmlSecNodeKeyInfo);
  if (keyInfo == nullptr) keyInfo = xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr);
  if (keyInfo == nullptr) return false;
  xmlNodeSetContent(keyInfo, nullptr);
  return xmlSecTmplKeyInfoAddX509Data(keyInfo) != nullptr;
}

std::string serializar(xmlDoc* doc) {
  xmlBufferPtr buf = xmlBufferCreate();
  xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL);
  xmlSaveDoc(ctx, doc);
  xmlSaveClose(ctx);
  std::string texto(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
  xmlBufferFree(buf);
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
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

std::string AssinarDocumentoComTemplate(const std::string& documento, const TCertificadoA1& certificado) {
  IniciarBibliotecasXml();
  std::unique_ptr<xmlDoc, DocumentoXml> doc(xmlReadMemory(documento.data(), static_cast<int>(documento.size()),
                                                          nullptr, "UTF-8", XML_PARSE_NONET));
  if (!doc || xmlDocGetRootElement(doc.get()) == nullptr)
    throw ENfxNFeException("Não foi possível carregar o arquivo: " + documento);

  xmlNode* assinatura = xmlSecFindNode(xmlDocGetRootElement(doc.get()), xmlSecNodeSignature, xmlSecDSigNs);
  if (assinatura == nullptr) throw ENfxNFeException("É preciso carregar o template antes de assinar.");
  registrarIds(doc.get(), xmlDocGetRootElement(doc.get()));
  if (!prepararKeyInfo(assinatura)) throw ENfxNFeException("Assinatura Falhou.");

  ChaveDoProcesso& processo = chaveDoProcesso();
  std::lock_guard<std::mutex> lock(processo.trava);
  xmlSecKeyPtr chave = chaveParaAssinar(certificado, processo);
  if (chave == nullptr) throw ENfxNFeException("Erro ao criar a chave do CSP.");

  std::unique_ptr<xmlSecDSigCtx, ContextoAssinatura> ctx(xmlSecDSigCtxCreate(nullptr));
  if (!ctx) throw ENfxNFeException("Assinatura Falhou.");
  // The context signs with the process's key but does not own it.
  struct Devolver {
    xmlSecDSigCtx* c;
    ~Devolver() { c->signKey = nullptr; }
  } devolver{ctx.get()};
  ctx->signKey = chave;
  ctx->keyInfoWriteCtx.base64LineSize = kLinhaBase64;
  // Only a reference to an element of this document, with the transforms and digest of the layout.
  ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
  if (xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformEnvelopedId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformInclC14NId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformInclC14NWithCommentsId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformExclC14NId) < 0 ||
      xmlSecDSigCtxEnableReferenceTransform(ctx.get(), xmlSecTransformSha1Id) < 0)
    throw ENfxNFeException("Assinatura Falhou.");
  if (xmlSecDSigCtxSign(ctx.get(), assinatura) < 0) throw ENfxNFeException("Assinatura Falhou.");
  return serializar(doc.get());
}

}  // namespace nfe
