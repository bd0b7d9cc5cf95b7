#pragma once
// A test CA and A1 certificates made with the openssl command line, once per build tree (the
// folder is shared by the test processes, guarded by a file lock): a current certificate with the
// ICP-Brasil CNPJ other-name and its chain, an old RC2-40 PKCS#12, an expired one, one without the
// CNPJ and one whose file opens with another PIN.
#include <string>

namespace nfe::test {

struct CertificadoDeTeste {
  std::string p12;     // the PKCS#12 file
  std::string pem;     // the leaf certificate alone
  std::string serial;  // serial number, hexadecimal capitals
  std::string cnpj;    // CNPJ written in it (empty: none)
};

struct CertificadosDeTeste {
  std::string pasta;      // folder of everything below
  std::string pastaPfx;   // a folder holding the five PKCS#12 files (the user's store)
  std::string caPem;      // the test CA
  std::string senha;      // PIN of every file but `outraSenha`
  CertificadoDeTeste empresa;     // current, CNPJ as OCTET STRING, chain in the file
  CertificadoDeTeste legado;      // RC2-40 certificate bag, CNPJ as PrintableString
  CertificadoDeTeste vencido;     // valid from 2020-01-01 to 2021-01-01
  CertificadoDeTeste semCnpj;     // no ICP-Brasil other-name
  CertificadoDeTeste outraSenha;  // opens only with `senhaOutra`
  std::string senhaOutra;
};

// The certificates, made on first use. Throws std::runtime_error with the command's output when
// openssl fails.
const CertificadosDeTeste& Certificados();

// Runs a shell command and returns its exit status; its standard output and error go to `saida`.
int Executar(const std::string& comando, std::string* saida = nullptr);

// Writes a text file (parents created).
void GravarTexto(const std::string& arquivo, const std::string& texto);
std::string LerTexto(const std::string& arquivo);

// A fresh empty folder for one test.
std::string PastaTemporaria(const std::string& nome);

}  // namespace nfe::test
