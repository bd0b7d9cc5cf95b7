/*
 * Makes the test certificates with openssl commands and hands out one shared description of them.
 * Certificados() takes a file lock, has gerar build the folder unless its marker file pronto
 * exists, and then has preencher write paths, serials and CNPJs into the result. Both steps walk
 * the list from pedidos, so a new certificate needs an entry there and a field in
 * CertificadosDeTeste. The shell and file helpers at the end also serve the other test support
 * code.
 */
#include "CertificadosDeTeste.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "PastasDeTeste.h"

namespace nfe::test {
namespace fs = std::filesystem;

namespace {

// Raise this when the way the certificates are made changes, so that an old folder is not reused.
constexpr const char* kVersao = "v3";

// The build folder is preferred, so test processes of one build tree meet in the same place; the
// system's temporary folder stands in when PastaDoBuild() is empty.
std::string pastaBase() {
  const std::string bin = PastaDoBuild();
  fs::path base = !bin.empty() ? fs::path(bin) : fs::temp_directory_path();
  return (base / (std::string("nfe_services_certificados_") + kVersao)).string();
}

void exigir(const std::string& comando) {
  std::string saida;
  if (Executar(comando, &saida) != 0) throw std::runtime_error("falhou: " + comando + "\n" + saida);
}

// The paths are relative, so openssl must run inside the certificate folder, which is why gerar
// puts a cd before its commands. Each ext_ section is chosen by name through Pedido::extensoes, so
// the names here and in pedidos must agree.
const char* kConfiguracaoCA = R"([ ca ]
default_ca = ca_teste
[ ca_teste ]
dir = .
database = ./index.txt
new_certs_dir = ./novos
serial = ./serial
certificate = ./ca.pem
private_key = ./ca.key
default_md = sha256
default_days = 3650
policy = politica
unique_subject = no
copy_extensions = none
[ politica ]
countryName = optional
organizationName = optional
organizationalUnitName = optional
commonName = supplied
[ ext_cnpj_octeto ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = @san_octeto
[ san_octeto ]
otherName.1 = 2.16.76.1.3.4;UTF8:010119801234567890100000000000000000000000000
otherName.2 = 2.16.76.1.3.2;UTF8:FULANO DE TAL
otherName.3 = 2.16.76.1.3.3;OCTETSTRING:11222333000181
otherName.4 = 2.16.76.1.3.7;UTF8:000000000000
[ ext_cnpj_texto ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation, keyEncipherment
subjectAltName = @san_texto
[ san_texto ]
otherName.1 = 2.16.76.1.3.2;UTF8:CICLANO DE TAL
otherName.2 = 2.16.76.1.3.3;PRINTABLESTRING:44555666000172
[ ext_sem_cnpj ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, keyEncipherment
subjectAltName = email:contato@exemplo.com.br
)";

// One certificate to make. destino points into the CertificadosDeTeste given to pedidos, so a
// Pedido must not outlive that object.
struct Pedido {
  CertificadoDeTeste* destino;
  const char* nome;
  const char* serial;
  const char* cnpj;
  const char* assunto;
  const char* extensoes;
  const char* datas;   // extra options of "openssl ca"
  const char* pkcs12;  // extra options of "openssl pkcs12 -export"
  bool outraSenha;
};

std::vector<Pedido> pedidos(CertificadosDeTeste& c) {
  return {
      {&c.empresa, "empresa", "0A1B2C3D4E5F", "11222333000181", "/C=BR/O=ICP-Brasil/OU=Teste/CN=EMPRESA TESTE LTDA:11222333000181",
       "ext_cnpj_octeto", "", "-certfile ca.pem", false},
      {&c.legado, "legado", "1C2D3E4F", "44555666000172", "/C=BR/O=ICP-Brasil/CN=LOJA ANTIGA ME:44555666000172",
       "ext_cnpj_texto", "", "-legacy -certpbe PBE-SHA1-RC2-40 -keypbe PBE-SHA1-3DES", false},
      {&c.vencido, "vencido", "5A5A5A01", "11222333000181", "/C=BR/O=ICP-Brasil/CN=EMPRESA VENCIDA LTDA",
       "ext_cnpj_octeto", "-startdate 20200101000000Z -enddate 20210101000000Z", "", false},
      {&c.semCnpj, "semcnpj", "77AA01", "", "/C=BR/O=Teste/CN=PESSOA SEM CNPJ", "ext_sem_cnpj", "", "", false},
      {&c.outraSenha, "outrasenha", "6B6B01", "11222333000181", "/C=BR/O=ICP-Brasil/CN=OUTRA SENHA LTDA",
       "ext_cnpj_octeto", "", "", true},
  };
}

void gerar(const std::string& pasta, CertificadosDeTeste& c) {
  fs::remove_all(pasta);
  fs::create_directories(pasta + "/novos");
  fs::create_directories(pasta + "/pfx");
  GravarTexto(pasta + "/ca.cnf", kConfiguracaoCA);
  // openssl ca needs its database file to exist, even when it is empty.
  GravarTexto(pasta + "/index.txt", "");
  const std::string cd = "cd '" + pasta + "' && ";
  exigir(cd + "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 -sha256 "
              "-subj '/C=BR/O=ICP-Brasil Teste/CN=AC Teste Norvane'");
  for (const Pedido& p : pedidos(c)) {
    const std::string n = p.nome;
    // openssl ca takes the next serial number from this file and then advances it, so the file is
    // written anew for each certificate. That keeps the issued number equal to Pedido::serial,
    // which preencher reports without reading the certificate.
    GravarTexto(pasta + "/serial", std::string(p.serial) + "\n");
    exigir(cd + "openssl req -new -newkey rsa:2048 -nodes -keyout " + n + ".key -out " + n + ".csr -subj '" + p.assunto + "'");
    exigir(cd + "openssl ca -batch -notext -config ca.cnf -extensions " + p.extensoes + " " + p.datas + " -in " + n +
           ".csr -out " + n + ".pem");
    const std::string senha = p.outraSenha ? c.senhaOutra : c.senha;
    exigir(cd + "openssl pkcs12 -export " + p.pkcs12 + " -inkey " + n + ".key -in " + n + ".pem -name " + n +
           " -passout pass:'" + senha + "' -out pfx/" + n + ".pfx");
  }
  // Written last: when a command above throws, the marker is missing and the next call to gerar
  // starts again from an emptied folder.
  GravarTexto(pasta + "/pronto", "ok\n");
}

// Kept apart from gerar because a process that finds the folder ready makes nothing but still
// needs the paths.
void preencher(const std::string& pasta, CertificadosDeTeste& c) {
  c.pasta = pasta;
  c.pastaPfx = pasta + "/pfx";
  c.caPem = pasta + "/ca.pem";
  for (const Pedido& p : pedidos(c)) {
    p.destino->p12 = pasta + "/pfx/" + p.nome + ".pfx";
    p.destino->pem = pasta + "/" + p.nome + ".pem";
    p.destino->serial = p.serial;
    p.destino->cnpj = p.cnpj;
  }
}

}  // namespace

// The output is read to its end before pclose, so a command with much output does not block on a
// full pipe. The result is the exit code itself, or -1 when the command could not be started or
// did not exit normally, for example when a signal ended it.
int Executar(const std::string& comando, std::string* saida) {
  FILE* f = popen((comando + " 2>&1").c_str(), "r");
  if (f == nullptr) return -1;
  std::string texto;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) texto.append(buf.data(), n);
  const int status = pclose(f);
  if (saida) *saida = texto;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void GravarTexto(const std::string& arquivo, const std::string& texto) {
  const fs::path p(arquivo);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out << texto;
}

// A file that cannot be opened gives an empty string and no exception; Resposta relies on this to
// notice an absent fixture.
std::string LerTexto(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PastaTemporaria(const std::string& nome) {
  const fs::path p = fs::temp_directory_path() / ("nfe_services_" + nome + "_" + std::to_string(getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

const CertificadosDeTeste& Certificados() {
  static CertificadosDeTeste c = [] {
    CertificadosDeTeste r;
    // The PINs are set before gerar runs, since it passes them to openssl for the PKCS#12 files.
    r.senha = "1234";
    r.senhaOutra = "s3nh@-0utra";
    const std::string pasta = pastaBase();
    fs::create_directories(fs::path(pasta).parent_path());
    // The lock file lies beside the folder and not in it, because gerar deletes the folder while
    // the lock is held.
    const int trava = open((pasta + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
    if (trava >= 0) flock(trava, LOCK_EX);
    try {
      // The marker is looked for only after the lock step: a process that waited there finds the
      // folder finished by the other one and does not build it again. If gerar throws, the static
      // stays uninitialised and the next call tries again.
      if (!fs::exists(pasta + "/pronto")) gerar(pasta, r);
    } catch (...) {
      if (trava >= 0) close(trava);
      throw;
    }
    if (trava >= 0) close(trava);
    preencher(pasta, r);
    return r;
  }();
  return c;
}

}  // namespace nfe::test
