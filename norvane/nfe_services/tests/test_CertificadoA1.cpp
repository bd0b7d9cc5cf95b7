// The certificate layer: A1 certificates from PKCS#12 files opened with the PIN, their serial,
// subject, expiry and ICP-Brasil CNPJ, and the store's lookups and refusals.
#include <gtest/gtest.h>

#include <ctime>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ProvedoresOpenSsl.h"
#include "norvane/nfe_services/RepositorioCertificados.h"
#include "norvane/nfe_services/Segredo.h"
#include "support/CertificadosDeTeste.h"

using namespace nfe;
using nfe::test::Certificados;
using nfe::test::LerTexto;

namespace {

// The current moment as a local date-time number, the scale in which VencidoEm expects its
// argument and which DataVenc also uses.
double agora() { return DataHoraLocalDeSegundos(static_cast<long long>(std::time(nullptr))); }

// Unlike a helper that throws, this one hands the null result back, because several tests here
// expect it. The path goes along as the third argument and is what Arquivo() returns later.
std::shared_ptr<const TCertificadoA1> abrir(const nfe::test::CertificadoDeTeste& c, const std::string& senha) {
  return TCertificadoA1::DePkcs12(LerTexto(c.p12), TSegredo(senha), c.p12);
}

}  // namespace

// OpenSSL 3 keeps RC2 in its legacy provider, which is not loaded by default; without it, files
// encrypted with 40-bit RC2 would not open even with the right PIN.
TEST(CertificadoA1, LegacyProviderIsLoadedSoOldFilesOpen) { EXPECT_TRUE(ProvedorLegadoCarregado()); }

TEST(CertificadoA1, OldRc2FileIsReallyRc2AndOpensWithThePin) {
  const auto& c = Certificados();
  std::string info;
  // The test file itself is checked first: if it had been made with a modern cipher, opening it
  // would prove nothing about the legacy provider.
  ASSERT_EQ(0, nfe::test::Executar("openssl pkcs12 -legacy -info -noout -passin pass:" + c.senha + " -in " + c.legado.p12, &info));
  EXPECT_NE(std::string::npos, info.find("pbeWithSHA1And40BitRC2-CBC")) << info;
  auto cert = abrir(c.legado, c.senha);
  ASSERT_TRUE(cert);
  EXPECT_EQ("1C2D3E4F", cert->NumeroSerie());
  EXPECT_EQ("44555666000172", cert->CNPJ());
}

// The subject is checked by a fragment, so a case may give the full CN or just the holder's name.
// The certificate is fetched by a function, called when the test runs.
struct CasoPropriedades {
  const char* nome;
  const nfe::test::CertificadoDeTeste& (*qual)();
  const char* trechoDoSujeito;
  bool vencido;
};

void PrintTo(const CasoPropriedades& c, std::ostream* os) { *os << c.nome; }

class PropriedadesDoCertificado : public ::testing::TestWithParam<CasoPropriedades> {};

TEST_P(PropriedadesDoCertificado, SerialSubjectExpiryAndCnpjComeFromTheFile) {
  const auto& caso = GetParam();
  const auto& esperado = caso.qual();
  auto cert = abrir(esperado, Certificados().senha);
  ASSERT_TRUE(cert);
  EXPECT_EQ(esperado.serial, cert->NumeroSerie());
  EXPECT_EQ(esperado.cnpj, cert->CNPJ());
  EXPECT_NE(std::string::npos, cert->SubjectName().find(caso.trechoDoSujeito)) << cert->SubjectName();
  EXPECT_EQ(0u, cert->SubjectName().find("CN=")) << "most specific part first: " << cert->SubjectName();
  // The expiry is judged against the real clock, so the cases marked false hold only while the
  // generated certificates are within their validity.
  EXPECT_EQ(caso.vencido, cert->VencidoEm(agora()));
  EXPECT_EQ(esperado.p12, cert->Arquivo());
  EXPECT_EQ(0u, cert->CertificadoPem().find("-----BEGIN CERTIFICATE-----"));
}

INSTANTIATE_TEST_SUITE_P(
    Certificados, PropriedadesDoCertificado,
    ::testing::Values(
        CasoPropriedades{"empresa", []() -> const nfe::test::CertificadoDeTeste& { return Certificados().empresa; },
                        "CN=EMPRESA TESTE LTDA:11222333000181", false},
        CasoPropriedades{"legado", []() -> const nfe::test::CertificadoDeTeste& { return Certificados().legado; },
                        "LOJA ANTIGA ME", false},
        CasoPropriedades{"vencido", []() -> const nfe::test::CertificadoDeTeste& { return Certificados().vencido; },
                        "EMPRESA VENCIDA LTDA", true},
        CasoPropriedades{"semcnpj", []() -> const nfe::test::CertificadoDeTeste& { return Certificados().semCnpj; },
                        "PESSOA SEM CNPJ", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CertificadoA1, ExpiredCertificateReportsItsEndOfValidity) {
  auto cert = abrir(Certificados().vencido, Certificados().senha);
  ASSERT_TRUE(cert);
  // 2021-01-01 00:00 UTC is day 44197 of the date-time numbers; local time moves it by hours only.
  EXPECT_NEAR(44197.0, cert->DataVenc(), 1.0);
  // 44197 - 43831 = 366 days, the whole leap year 2020, so validity starts on 2020-01-01. The
  // tolerance of one day covers every time zone, whose offsets stay within 14 hours, about 0.58 of
  // a day.
  EXPECT_NEAR(43831.0, cert->DataInicio(), 1.0);
}

TEST(CertificadoA1, ChainOfTheFileIsKeptApartFromTheLeaf) {
  auto cert = abrir(Certificados().empresa, Certificados().senha);
  ASSERT_TRUE(cert);
  // The file carries one certificate besides the leaf. It is counted apart, and the Base64 text
  // holds the leaf without line breaks, as the signature's X509Certificate element needs it.
  EXPECT_EQ(1, cert->QuantidadeCadeia());
  EXPECT_FALSE(cert->CertificadoBase64().empty());
  EXPECT_EQ(std::string::npos, cert->CertificadoBase64().find('\n'));
}

TEST(CertificadoA1, WrongPinOrBytesThatAreNoPkcs12GiveNothing) {
  const auto& c = Certificados();
  EXPECT_FALSE(abrir(c.empresa, "errada"));
  EXPECT_FALSE(abrir(c.outraSenha, c.senha));
  // The same file opens with its own PIN, which shows that the refusal just above comes from the
  // PIN and not from a damaged file.
  EXPECT_TRUE(abrir(c.outraSenha, c.senhaOutra));
  EXPECT_FALSE(TCertificadoA1::DePkcs12("not a pkcs12 file", TSegredo(c.senha)));
  EXPECT_FALSE(TCertificadoA1::DePkcs12("", TSegredo(c.senha)));
}

TEST(RepositorioCertificados, FolderListsTheFilesThePinOpensInNameOrder) {
  const auto& c = Certificados();
  TRepositorioCertificados store(c.pastaPfx, TSegredo(c.senha));
  const auto lista = store.Certificados();
  ASSERT_EQ(4u, lista.size());  // the file of another PIN is not part of this user's store
  EXPECT_EQ(c.empresa.serial, lista[0]->NumeroSerie());
  EXPECT_EQ(c.legado.serial, lista[1]->NumeroSerie());
  EXPECT_EQ(c.semCnpj.serial, lista[2]->NumeroSerie());
  EXPECT_EQ(c.vencido.serial, lista[3]->NumeroSerie());
  // Arquivos lists what is in the folder, whether or not the PIN opens it, so it counts five files
  // where Certificados gives four certificates.
  EXPECT_EQ(5u, store.Arquivos().size());
}

TEST(RepositorioCertificados, LookupBySerialIsExact) {
  const auto& c = Certificados();
  TRepositorioCertificados store(c.pastaPfx, TSegredo(c.senha));
  // The serial found belongs to the expired certificate: the lookup does not filter by validity,
  // so a caller that cares has to ask VencidoEm.
  auto achado = store.PorNumeroSerie("5A5A5A01");
  ASSERT_TRUE(achado);
  EXPECT_EQ(c.vencido.p12, achado->Arquivo());
  // Serials are compared as text in upper-case hexadecimal. Lower case, a prefix, an empty string
  // and the serial of a file this PIN does not open all give null, never a near match.
  EXPECT_FALSE(store.PorNumeroSerie("5a5a5a01"));
  EXPECT_FALSE(store.PorNumeroSerie("5A5A5A"));
  EXPECT_FALSE(store.PorNumeroSerie(""));
  EXPECT_FALSE(store.PorNumeroSerie(c.outraSenha.serial));
}

TEST(RepositorioCertificados, SingleFileOrMissingPath) {
  const auto& c = Certificados();
  // The path may name a single file as well as a folder. A path that does not exist, or an empty
  // one, gives an empty store and no exception.
  TRepositorioCertificados umArquivo(c.legado.p12, TSegredo(c.senha));
  ASSERT_EQ(1u, umArquivo.Certificados().size());
  EXPECT_TRUE(umArquivo.PorNumeroSerie(c.legado.serial));
  EXPECT_FALSE(umArquivo.PorNumeroSerie(c.empresa.serial));
  TRepositorioCertificados nada(c.pasta + "/nao-existe", TSegredo(c.senha));
  EXPECT_TRUE(nada.Certificados().empty());
  TRepositorioCertificados vazio("", TSegredo(c.senha));
  EXPECT_TRUE(vazio.Arquivos().empty());
}

TEST(Segredo, ComparesAndClearsWithoutExposingItself) {
  TSegredo a("1234"), b("1234"), c("4321");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  TSegredo d(std::move(a));
  EXPECT_EQ("1234", d.Usar());
  // Reading the moved-from object is deliberate. The standard leaves a moved-from std::string with
  // unspecified content, and a text as short as "1234" may well stay in its internal buffer, so
  // the move has to empty the source itself or a second copy of the PIN would remain in memory.
  EXPECT_TRUE(a.Vazio());
  d.Limpar();
  EXPECT_TRUE(d.Vazio());
}
