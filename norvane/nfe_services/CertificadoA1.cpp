/*
 * Opens an A1 certificate held as PKCS#12 bytes and keeps its OpenSSL objects together with the
 * texts and dates read from them. DePkcs12 does all the parsing at once: it hands the key, the
 * leaf and the chain to a new object, then derives the serial number, names, validity and CNPJ, so
 * the getters only return stored values. The Base64 and PEM forms are built anew from the leaf on
 * each call. The object owns the three OpenSSL pointers until its destructor runs, so callers must
 * not free what they borrow.
 */
#include "norvane/nfe_services/CertificadoA1.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <ctime>

#include "norvane/nfe_services/ProvedoresOpenSsl.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {
namespace {

constexpr const char* kOidCNPJ = "2.16.76.1.3.3";

// The name is printed from its last part to its first, joined by ", ". Taking ESC_MSB out of the
// RFC 2253 flags keeps accented letters as UTF-8 bytes: "ç" stays as it is and does not become
// "\C3\A7". A null name gives an empty text.
std::string textoDoNome(X509_NAME* nome) {
  if (nome == nullptr) return {};
  BIO* bio = BIO_new(BIO_s_mem());
  const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | XN_FLAG_FN_SN |
                              (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  X509_NAME_print_ex(bio, nome, 0, flags);
  char* dados = nullptr;
  const long n = BIO_get_mem_data(bio, &dados);
  // The bytes belong to the BIO, so they are copied before it is freed.
  std::string texto(dados, static_cast<size_t>(n));
  BIO_free(bio);
  return texto;
}

// ASN1_TIME_to_tm fills the fields in UTC, hence timegm and not mktime, which would apply the
// local offset. A missing or unreadable time gives 0, the start of 1970.
long long segundosDe(const ASN1_TIME* t) {
  struct tm tm {};
  if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1) return 0;
  return static_cast<long long>(timegm(&tm));
}

// Punctuation is dropped: "12.345.678/0001-95" gives "12345678000195". The length of the result is
// not checked.
std::string somenteDigitos(const unsigned char* dados, int n) {
  std::string r;
  for (int i = 0; i < n; ++i)
    if (std::isdigit(dados[i])) r.push_back(static_cast<char>(dados[i]));
  return r;
}

// The digits of an other-name value: a string type (OCTET STRING, PrintableString, UTF8String,
// IA5String...) holding the CNPJ as characters.
std::string digitosDoValor(const ASN1_TYPE* valor) {
  if (valor == nullptr) return {};
  switch (valor->type) {
    case V_ASN1_OCTET_STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_UTF8STRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_T61STRING:
    case V_ASN1_VISIBLESTRING:
    case V_ASN1_NUMERICSTRING: {
      // The string types listed above share this member of the union, so one read serves them all.
      const ASN1_STRING* s = valor->value.asn1_string;
      return somenteDigitos(ASN1_STRING_get0_data(s), ASN1_STRING_length(s));
    }
    default:
      return {};
  }
}

}  // namespace

TDateTime DataHoraLocalDeSegundos(long long segundosUtc) {
  const time_t t = static_cast<time_t>(segundosUtc);
  struct tm local {};
  localtime_r(&t, &local);
  TDateTime r = 0;
  // struct tm counts years from 1900 and months from 0: March 2025 arrives as 125 and 2.
  CodificarDataHora(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec, r);
  return r;
}

std::string TCertificadoA1::CNPJDoCertificado(X509* certificado) {
  if (certificado == nullptr) return {};
  // The 1 makes OpenSSL read the text as a dotted identifier only, never as a name.
  ASN1_OBJECT* oid = OBJ_txt2obj(kOidCNPJ, 1);
  std::string cnpj;
  auto* nomes = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificado, NID_subject_alt_name, nullptr, nullptr));
  if (nomes != nullptr) {
    // The search ends at the first entry that yields digits; a matching entry without digits lets
    // it go on.
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && cnpj.empty(); ++i) {
      const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes, i);
      if (nome->type != GEN_OTHERNAME) continue;
      if (OBJ_cmp(nome->d.otherName->type_id, oid) != 0) continue;
      cnpj = digitosDoValor(nome->d.otherName->value);
    }
    GENERAL_NAMES_free(nomes);
  }
  if (cnpj.empty()) {
    // Some issuers write the CNPJ as an extension of its own under the same identifier.
    const int pos = X509_get_ext_by_OBJ(certificado, oid, -1);
    if (pos >= 0) {
      X509_EXTENSION* ext = X509_get_ext(certificado, pos);
      const ASN1_OCTET_STRING* dados = X509_EXTENSION_get_data(ext);
      const unsigned char* p = ASN1_STRING_get0_data(dados);
      ASN1_TYPE* valor = d2i_ASN1_TYPE(nullptr, &p, ASN1_STRING_length(dados));
      // d2i_ASN1_TYPE may move p, so the fallback for bytes that are no DER value starts again
      // from dados.
      cnpj = valor != nullptr ? digitosDoValor(valor)
                              : somenteDigitos(ASN1_STRING_get0_data(dados), ASN1_STRING_length(dados));
      ASN1_TYPE_free(valor);
    }
  }
  ASN1_OBJECT_free(oid);
  return cnpj;
}

std::shared_ptr<const TCertificadoA1> TCertificadoA1::DePkcs12(std::string_view conteudo, const TSegredo& senha,
                                                              std::string arquivo) {
  CarregarProvedoresOpenSsl();
  BIO* bio = BIO_new_mem_buf(conteudo.data(), static_cast<int>(conteudo.size()));
  PKCS12* p12 = d2i_PKCS12_bio(bio, nullptr);
  BIO_free(bio);
  if (p12 == nullptr) {
    // Emptying the thread's error queue keeps this failure from showing up in a later OpenSSL
    // call.
    ERR_clear_error();
    return nullptr;
  }
  EVP_PKEY* chave = nullptr;
  X509* x509 = nullptr;
  STACK_OF(X509)* cadeia = nullptr;
  const int ok = PKCS12_parse(p12, senha.Usar().c_str(), &chave, &x509, &cadeia);
  PKCS12_free(p12);
  // A file may parse well and still lack a key or a leaf, so both are checked. The free functions
  // accept null, which lets one path release whatever was filled.
  if (ok != 1 || x509 == nullptr || chave == nullptr) {
    ERR_clear_error();
    EVP_PKEY_free(chave);
    X509_free(x509);
    sk_X509_pop_free(cadeia, X509_free);
    return nullptr;
  }
  std::shared_ptr<TCertificadoA1> c(new TCertificadoA1());
  // From here on the object's destructor releases the three pointers.
  c->x509_ = x509;
  c->chave_ = chave;
  c->cadeia_ = cadeia;
  c->arquivo_ = std::move(arquivo);

  const ASN1_INTEGER* serial = X509_get0_serialNumber(x509);
  BIGNUM* bn = ASN1_INTEGER_to_BN(serial, nullptr);
  char* hex = BN_bn2hex(bn);
  c->numeroSerie_ = hex;
  OPENSSL_free(hex);
  BN_free(bn);
  // BN_bn2hex writes whole bytes (10 gives "0A") except for zero, which is padded here to match.
  if (c->numeroSerie_ == "0") c->numeroSerie_ = "00";

  c->subjectName_ = textoDoNome(X509_get_subject_name(x509));
  c->issuerName_ = textoDoNome(X509_get_issuer_name(x509));
  c->dataVenc_ = DataHoraLocalDeSegundos(segundosDe(X509_get0_notAfter(x509)));
  c->dataInicio_ = DataHoraLocalDeSegundos(segundosDe(X509_get0_notBefore(x509)));
  c->cnpj_ = CNPJDoCertificado(x509);
  return c;
}

TCertificadoA1::~TCertificadoA1() {
  EVP_PKEY_free(chave_);
  X509_free(x509_);
  sk_X509_pop_free(static_cast<STACK_OF(X509)*>(cadeia_), X509_free);
}

int TCertificadoA1::QuantidadeCadeia() const {
  return cadeia_ == nullptr ? 0 : sk_X509_num(static_cast<STACK_OF(X509)*>(cadeia_));
}

X509* TCertificadoA1::Cadeia(int i) const {
  // An index out of range gives nullptr; the certificate returned stays owned by this object.
  return sk_X509_value(static_cast<STACK_OF(X509)*>(cadeia_), i);
}

std::string TCertificadoA1::CertificadoBase64() const {
  unsigned char* der = nullptr;
  const int n = i2d_X509(x509_, &der);
  if (n <= 0) return {};
  // Base64 takes four characters for every three bytes begun, and EVP_EncodeBlock adds a final
  // NUL: 1000 bytes need 4 * 334 + 1 = 1337. The resize below drops the NUL.
  std::string b64(static_cast<size_t>(4 * ((n + 2) / 3)) + 1, '\0');
  const int m = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), der, n);
  OPENSSL_free(der);
  b64.resize(static_cast<size_t>(m));
  return b64;
}

std::string TCertificadoA1::CertificadoPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, x509_);
  char* dados = nullptr;
  const long n = BIO_get_mem_data(bio, &dados);
  std::string pem(dados, static_cast<size_t>(n));
  BIO_free(bio);
  return pem;
}

}  // namespace nfe
