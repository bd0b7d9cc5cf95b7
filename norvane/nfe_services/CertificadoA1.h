#pragma once
// An A1 client certificate: the leaf certificate of a PKCS#12 file with its private key, and the
// other certificates of the file (its chain). It stands where the system uses a certificate of the
// user's certificate store: serial number, subject, expiry and the CNPJ that ICP-Brasil writes in
// the certificate (other-name 2.16.76.1.3.3 of the subject's alternative names).
#include <memory>
#include <string>
#include <string_view>

#include "norvane/nfe_model/DataHoraNFe.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace nfe {

class TSegredo;

class TCertificadoA1 {
 public:
  // Opens a PKCS#12 file's bytes with the PIN (old RC2-40 files included). nullptr when the bytes
  // are no PKCS#12, the PIN does not open them, or they hold no certificate with its key.
  static std::shared_ptr<const TCertificadoA1> DePkcs12(std::string_view conteudo, const TSegredo& senha,
                                                        std::string arquivo = {});
  ~TCertificadoA1();
  TCertificadoA1(const TCertificadoA1&) = delete;
  TCertificadoA1& operator=(const TCertificadoA1&) = delete;

  // Serial number as hexadecimal digits in capitals, without separators ("0A1B...").
  const std::string& NumeroSerie() const { return numeroSerie_; }
  // End of validity as a date-time number (days since 30/12/1899, local time).
  TDateTime DataVenc() const { return dataVenc_; }
  // Start of validity, same form.
  TDateTime DataInicio() const { return dataInicio_; }
  // Subject and issuer, most specific part first: "CN=..., OU=..., O=..., C=BR".
  const std::string& SubjectName() const { return subjectName_; }
  const std::string& IssuerName() const { return issuerName_; }
  // Digits of the CNPJ written in the certificate; empty when it carries none.
  const std::string& CNPJ() const { return cnpj_; }
  // The file the certificate was read from (empty when read from memory).
  const std::string& Arquivo() const { return arquivo_; }
  // True when `agora` (a date-time number, local time) is past the end of validity.
  bool VencidoEm(TDateTime agora) const { return agora > dataVenc_; }

  // The leaf certificate in DER, Base64 without line breaks (the X509Certificate of a signature).
  std::string CertificadoBase64() const;
  // The leaf certificate in PEM.
  std::string CertificadoPem() const;

  // The OpenSSL objects, owned by this certificate (for the signer and the HTTPS poster).
  X509* Certificado() const { return x509_; }
  EVP_PKEY* ChavePrivada() const { return chave_; }
  // The other certificates of the file, in the file's order (may be empty).
  int QuantidadeCadeia() const;
  X509* Cadeia(int i) const;

  // The CNPJ digits found in a certificate's ICP-Brasil other-name (or an extension of that
  // identifier); empty when none.
  static std::string CNPJDoCertificado(X509* certificado);

 private:
  TCertificadoA1() = default;
  X509* x509_ = nullptr;
  EVP_PKEY* chave_ = nullptr;
  void* cadeia_ = nullptr;  // STACK_OF(X509)
  std::string numeroSerie_, subjectName_, issuerName_, cnpj_, arquivo_;
  TDateTime dataVenc_ = 0, dataInicio_ = 0;
};

// Date-time number (days since 30/12/1899 with the time as fraction) of a moment given as seconds
// since 1970-01-01 UTC, in local time.
TDateTime DataHoraLocalDeSegundos(long long segundosUtc);

}  // namespace nfe
