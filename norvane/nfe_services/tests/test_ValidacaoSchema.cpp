// Validation of signed documents against the XSD folder: the schema file of each kind, model and
// layout version, the reasons of invalid documents and the refusals of a missing folder or file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/Segredo.h"
#include "support/PastasDeTeste.h"
#include "support/CertificadosDeTeste.h"
#include "support/DocumentosDeTeste.h"

using namespace nfe;
using nfe::test::Certificados;
namespace fs = std::filesystem;

namespace {

std::string pastaSchemas() { return nfe::test::PastaDadosDeTeste() + "/schemas"; }

std::string assinado(const std::string& xml) {
  static auto cert = TCertificadoA1::DePkcs12(nfe::test::LerTexto(Certificados().empresa.p12),
                                              TSegredo(Certificados().senha));
  std::string mensagem, resultado;
  NotaUtil::AssinarXml(xml, *cert, mensagem, resultado);
  return resultado;
}

std::string erroDeValidacao(const std::string& xml, const std::string& pasta, TdfeVersaoDF versao = ve310,
                            TdfeModeloDF modelo = moNFe) {
  std::string mensagem;
  try {
    NotaUtil::ValidarXml(xml, mensagem, versao, modelo, pasta);
  } catch (const ENfxNFeException& e) {
    return e.what();
  }
  return "(nada levantado)";
}

}  // namespace

TEST(ValidacaoSchema, SignedNoteIsValid) {
  std::string mensagem = "resto";
  EXPECT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::NotaSimples()), mensagem, ve310, moNFe, pastaSchemas()))
      << mensagem;
  EXPECT_EQ("", mensagem);
  // The folder may be given with or without its final separator.
  EXPECT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::NotaSimples()), mensagem, ve310, moNFe, pastaSchemas() + "/"));
}

// The note flow validates the signed note without its declaration, and a text changed after
// signing is checked as changed: the same answers as for any text.
TEST(ValidacaoSchema, SignedTextWithoutItsDeclarationOrChangedAfterwards) {
  std::string mensagem;
  const std::string nota = assinado(nfe::test::NotaSimples());
  ASSERT_EQ(0u, nota.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));
  EXPECT_TRUE(NotaUtil::ValidarXml(nota.substr(nota.find("?>") + 2), mensagem, ve310, moNFe, pastaSchemas())) << mensagem;
  std::string alterada = nota;
  alterada.replace(alterada.find("<vNF>10.50</vNF>"), 16, "<vNF>10,50</vNF>");
  EXPECT_FALSE(NotaUtil::ValidarXml(alterada, mensagem, ve310, moNFe, pastaSchemas()));
  EXPECT_NE(std::string::npos, mensagem.find("vNF")) << mensagem;
  const std::string invalida = assinado(nfe::test::NotaSimples("LOJA", "10,50"));
  for (const std::string& texto : {invalida, invalida.substr(invalida.find("?>") + 2)}) {
    EXPECT_FALSE(NotaUtil::ValidarXml(texto, mensagem, ve310, moNFe, pastaSchemas()));
    EXPECT_NE(std::string::npos, mensagem.find("vNF")) << mensagem;
  }
}

struct CasoInvalido {
  const char* nome;
  std::string (*documento)();
  const char* trechoDoMotivo;
};
void PrintTo(const CasoInvalido& c, std::ostream* os) { *os << c.nome; }

class NotaInvalida : public ::testing::TestWithParam<CasoInvalido> {};

TEST_P(NotaInvalida, ValidatorsReasonComesBack) {
  std::string mensagem;
  EXPECT_FALSE(NotaUtil::ValidarXml(GetParam().documento(), mensagem, ve310, moNFe, pastaSchemas()));
  EXPECT_NE(std::string::npos, mensagem.find(GetParam().trechoDoMotivo)) << mensagem;
  EXPECT_EQ(std::string::npos, mensagem.find("\r\n")) << "one reason, the first";
}

INSTANTIATE_TEST_SUITE_P(
    Motivos, NotaInvalida,
    ::testing::Values(
        CasoInvalido{"nome_longo", [] { return assinado(nfe::test::NotaSimples(std::string(61, 'X'))); }, "xNome"},
        CasoInvalido{"valor_mal_escrito", [] { return assinado(nfe::test::NotaSimples("LOJA", "10,50")); }, "vNF"},
        CasoInvalido{"sem_assinatura",
                     [] {
                       std::string x = nfe::test::NotaSimples();
                       x.erase(x.find("\r\n"), 2);
                       return x;
                     },
                     "Signature"},
        CasoInvalido{"quebra_de_linha_nao_assinada", [] { return nfe::test::NotaSimples(); }, "infCpl"},
        CasoInvalido{"mal_formado", [] { return std::string("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>"); },
                     "infNFe"},
        CasoInvalido{"outro_namespace",
                     [] {
                       std::string x = assinado(nfe::test::NotaSimples());
                       x.replace(x.find("http://www.portalfiscal.inf.br/nfe"), 34, "urn:outra");
                       return x;
                     },
                     "NFe"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ValidacaoSchema, SchemaFileFollowsKindModelAndDataVersion) {
  const std::string p = "/s/";
  EXPECT_EQ("/s/nfe_v3.10.xsd", NotaUtil::ArquivoSchema(p, 1, moNFe, ve310));
  EXPECT_EQ("/s/nfe_v2.00.xsd", NotaUtil::ArquivoSchema(p, 1, moNFe, ve200));
  EXPECT_EQ("/s/nfe_v3.00.xsd", NotaUtil::ArquivoSchema(p, 1, moNFCe, ve300));
  EXPECT_EQ("/s/cancNFe_v2.00.xsd", NotaUtil::ArquivoSchema(p, 2, moNFe, ve200));
  EXPECT_EQ("/s/inutNFe_v3.10.xsd", NotaUtil::ArquivoSchema(p, 3, moNFe, ve310));
  EXPECT_EQ("/s/envDPEC_v1.01.xsd", NotaUtil::ArquivoSchema(p, 4, moNFe, ve310));
  EXPECT_EQ("/s/envCCe_v1.00.xsd", NotaUtil::ArquivoSchema(p, 5, moNFe, ve310));
  EXPECT_EQ("/s/envEventoCancNFe_v1.00.xsd", NotaUtil::ArquivoSchema(p, 6, moNFe, ve310));
  for (int tipo = 7; tipo <= 10; ++tipo)
    EXPECT_EQ("/s/envConfRecebto_v1.00.xsd", NotaUtil::ArquivoSchema(p, tipo, moNFe, ve200));
  EXPECT_EQ("/s/envEPEC_v1.00.xsd", NotaUtil::ArquivoSchema(p, 11, moNFe, ve310));
}

TEST(ValidacaoSchema, ManifestationIsValidatedAgainstItsEventSchema) {
  std::string mensagem;
  EXPECT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::Evento("210210")), mensagem, ve310, moNFe, pastaSchemas()))
      << mensagem;
  const std::string lote = "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>" +
                           assinado(nfe::test::Evento("210200")) + "</envEvento>";
  EXPECT_TRUE(NotaUtil::ValidarXml(lote, mensagem, ve200, moNFe, pastaSchemas())) << mensagem;
}

TEST(ValidacaoSchema, MissingFolderOrSchemaFileRaise) {
  const std::string nada = pastaSchemas() + "/nao-existe";
  EXPECT_EQ("Diretório de Schemas não encontrado\r\n" + nada + "/", erroDeValidacao(nfe::test::NotaSimples(), nada));
  EXPECT_EQ("Arquivo " + pastaSchemas() + "/nfe_v2.00.xsd não encontrado",
            erroDeValidacao(nfe::test::NotaSimples(), pastaSchemas(), ve200));
  EXPECT_EQ("Arquivo " + pastaSchemas() + "/envEventoCancNFe_v1.00.xsd não encontrado",
            erroDeValidacao(nfe::test::Evento("110111"), pastaSchemas()));
}

TEST(ValidacaoSchema, EmptyFolderSettingMeansSchemasBesideTheProgram) {
  const std::string casa = nfe::test::PastaTemporaria("casa");
  setenv("NORVANE_HOME", casa.c_str(), 1);
  EXPECT_EQ("Diretório de Schemas não encontrado\r\n" + casa + "/Schemas/", erroDeValidacao(nfe::test::NotaSimples(), ""));
  fs::create_directories(casa + "/Schemas");
  for (const char* f : {"nfe_v3.10.xsd", "xmldsig_teste.xsd", "tipos_teste.xsd"})
    fs::copy_file(pastaSchemas() + "/" + f, casa + "/Schemas/" + f);
  std::string mensagem;
  EXPECT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::NotaSimples()), mensagem, ve310, moNFe, "")) << mensagem;
  unsetenv("NORVANE_HOME");
  fs::remove_all(casa);
}

TEST(ValidacaoSchema, SchemaChangedOnDiskIsReadAgain) {
  const std::string pasta = nfe::test::PastaTemporaria("schema_muda");
  for (const char* f : {"nfe_v3.10.xsd", "xmldsig_teste.xsd", "tipos_teste.xsd"})
    fs::copy_file(pastaSchemas() + "/" + f, pasta + "/" + f);
  const std::string nota = assinado(nfe::test::NotaSimples("LOJA DO ZE"));
  std::string mensagem;
  EXPECT_TRUE(NotaUtil::ValidarXml(nota, mensagem, ve310, moNFe, pasta)) << mensagem;
  std::string xsd = nfe::test::LerTexto(pasta + "/nfe_v3.10.xsd");
  // xNome may now hold 5 characters at most.
  const size_t limite = xsd.find("<xs:maxLength value=\"60\"/>", xsd.find("name=\"xNome\""));
  ASSERT_NE(std::string::npos, limite);
  xsd.replace(limite, 26, "<xs:maxLength value=\"5\"/>");
  nfe::test::GravarTexto(pasta + "/nfe_v3.10.xsd", xsd);
  fs::last_write_time(pasta + "/nfe_v3.10.xsd", fs::last_write_time(pasta + "/nfe_v3.10.xsd") + std::chrono::seconds(5));
  EXPECT_FALSE(NotaUtil::ValidarXml(nota, mensagem, ve310, moNFe, pasta));
  EXPECT_NE(std::string::npos, mensagem.find("xNome")) << mensagem;
  fs::remove_all(pasta);
}

TEST(ValidacaoSchema, SchemaThatImportsFromTheNetworkIsRefusedWithoutFetching) {
  const std::string pasta = nfe::test::PastaTemporaria("schema_rede");
  nfe::test::GravarTexto(pasta + "/nfe_v3.10.xsd",
                         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                         "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\"><xs:import "
                         "namespace=\"http://www.w3.org/2000/09/xmldsig#\" schemaLocation=\"http://127.0.0.1:9/ds.xsd\"/>"
                         "<xs:element name=\"NFe\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><xs:complexType>"
                         "<xs:sequence><xs:element ref=\"ds:Signature\"/></xs:sequence></xs:complexType></xs:element>"
                         "</xs:schema>");
  const std::string erro = erroDeValidacao(nfe::test::NotaSimples(), pasta);
  EXPECT_EQ(0u, erro.find("Schema " + pasta + "/nfe_v3.10.xsd inválido: ")) << erro;
  fs::remove_all(pasta);
}
