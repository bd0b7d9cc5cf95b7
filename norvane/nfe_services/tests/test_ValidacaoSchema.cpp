// Validation of signed documents against the XSD folder: the schema file of each kind, model and
// layout version, the reasons of invalid documents and the refusals of a missing folder or file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "norvane/nfe_services/AssinadorXml.h"
#include "norvane/nfe_services/ValidadorSchema.h"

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

// Has no final separator; tests that build a file name from it add the "/" themselves.
std::string pastaSchemas() { return nfe::test::PastaDadosDeTeste() + "/schemas"; }

// Loaded once, on first use, and kept for the whole run. The initialisation of a local static is
// thread-safe, which matters because the two-thread test signs through this function from both
// threads.
const TCertificadoA1& certificado() {
  static auto cert = TCertificadoA1::DePkcs12(nfe::test::LerTexto(Certificados().empresa.p12),
                                              TSegredo(Certificados().senha));
  return *cert;
}

// Returns just the signed text. The signer's return value and message are dropped, so a failed
// signing shows only through what the caller checks afterwards.
std::string assinado(const std::string& xml) {
  std::string mensagem, resultado;
  NotaUtil::AssinarXml(xml, certificado(), mensagem, resultado);
  return resultado;
}

// The note with the layout's template before its closing tag, as the signer takes it.
std::string comTemplate(std::string xml) {
  // The sample note carries a line break in its text. It has to go before the template is added,
  // because this text goes straight to AssinarDocumentoComTemplate and a break left in it fails
  // the schema.
  std::erase_if(xml, [](char c) { return c == '\n' || c == '\r'; });
  // The 4 is the length of Id=" and moves the position to the first character of the value; the
  // next line reads from there to the closing quote. The note must therefore have an Id attribute.
  const size_t id = xml.find("Id=\"", 5) + 4;
  xml.insert(xml.rfind("</NFe>"), NotaUtil::TemplateAssinatura(xml.substr(id, xml.find('"', id) - id)));
  return xml;
}

// Gives the text of the ENfxNFeException that a validation raises. An invalid document raises
// nothing and only returns false, so it ends in the fixed text at the bottom; an exception of
// another type passes through and fails the test.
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
  // Filled beforehand to prove that a successful validation empties the message instead of leaving
  // the old one.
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
  // Stops the test here if the declaration is absent, since the substr below cuts everything up to
  // and including the first "?>".
  ASSERT_EQ(0u, nota.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));
  EXPECT_TRUE(NotaUtil::ValidarXml(nota.substr(nota.find("?>") + 2), mensagem, ve310, moNFe, pastaSchemas())) << mensagem;
  std::string alterada = nota;
  // Both texts have 16 characters, so only the decimal point becomes a comma. The note was valid
  // when it was signed; the refusal must come from the text as it stands now, not from an answer
  // kept since the signing.
  alterada.replace(alterada.find("<vNF>10.50</vNF>"), 16, "<vNF>10,50</vNF>");
  EXPECT_FALSE(NotaUtil::ValidarXml(alterada, mensagem, ve310, moNFe, pastaSchemas()));
  EXPECT_NE(std::string::npos, mensagem.find("vNF")) << mensagem;
  // Here the bad value is already in the note when it is signed, and the reason must be the same
  // with and without the declaration.
  const std::string invalida = assinado(nfe::test::NotaSimples("LOJA", "10,50"));
  for (const std::string& texto : {invalida, invalida.substr(invalida.find("?>") + 2)}) {
    EXPECT_FALSE(NotaUtil::ValidarXml(texto, mensagem, ve310, moNFe, pastaSchemas()));
    EXPECT_NE(std::string::npos, mensagem.find("vNF")) << mensagem;
  }
}

// The document is a function, not a text, so it is built and signed when its test runs and not
// while the cases are being registered. Lambdas without captures convert to this pointer type.
struct CasoInvalido {
  const char* nome;
  std::string (*documento)();
  const char* trechoDoMotivo;
};
void PrintTo(const CasoInvalido& c, std::ostream* os) { *os << c.nome; }

class NotaInvalida : public ::testing::TestWithParam<CasoInvalido> {};

// Only a piece of the reason is compared, the name of the element at fault, because the rest of
// the wording is the validator's.
TEST_P(NotaInvalida, ValidatorsReasonComesBack) {
  std::string mensagem;
  EXPECT_FALSE(NotaUtil::ValidarXml(GetParam().documento(), mensagem, ve310, moNFe, pastaSchemas()));
  EXPECT_NE(std::string::npos, mensagem.find(GetParam().trechoDoMotivo)) << mensagem;
  EXPECT_EQ(std::string::npos, mensagem.find("\r\n")) << "one reason, the first";
}

// Each document is meant to break one rule. For instance, the long name has 61 characters where
// xNome takes 60, and "10,50" has a comma where a decimal point belongs.
INSTANTIATE_TEST_SUITE_P(
    Motivos, NotaInvalida,
    ::testing::Values(
        CasoInvalido{"nome_longo", [] { return assinado(nfe::test::NotaSimples(std::string(61, 'X'))); }, "xNome"},
        CasoInvalido{"valor_mal_escrito", [] { return assinado(nfe::test::NotaSimples("LOJA", "10,50")); }, "vNF"},
        CasoInvalido{"sem_assinatura",
                     [] {
                       std::string x = nfe::test::NotaSimples();
                       // Without this the line break in infCpl would be the first reason reported,
                       // as the next case shows, and the absent signature would not be reached.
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
                       // The 34 is the length of the namespace address. Only its first occurrence
                       // is replaced, and only after signing, so the signer still works on a
                       // proper note.
                       x.replace(x.find("http://www.portalfiscal.inf.br/nfe"), 34, "urn:outra");
                       return x;
                     },
                     "NFe"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The folder must end in its separator, because the file name is appended to it as is. For kinds 1
// to 3 the name follows the layout version passed in; from kind 4 on the versions are fixed, so
// kind 4 gives v1.01 even with ve310.
TEST(ValidacaoSchema, SchemaFileFollowsKindModelAndDataVersion) {
  const std::string p = "/s/";
  EXPECT_EQ("/s/nfe_v3.10.xsd", NotaUtil::ArquivoSchema(p, 1, moNFe, ve310));
  EXPECT_EQ("/s/nfe_v2.00.xsd", NotaUtil::ArquivoSchema(p, 1, moNFe, ve200));
  // The model moNFCe uses the same nfe_ file names as moNFe.
  EXPECT_EQ("/s/nfe_v3.00.xsd", NotaUtil::ArquivoSchema(p, 1, moNFCe, ve300));
  EXPECT_EQ("/s/cancNFe_v2.00.xsd", NotaUtil::ArquivoSchema(p, 2, moNFe, ve200));
  EXPECT_EQ("/s/inutNFe_v3.10.xsd", NotaUtil::ArquivoSchema(p, 3, moNFe, ve310));
  EXPECT_EQ("/s/envDPEC_v1.01.xsd", NotaUtil::ArquivoSchema(p, 4, moNFe, ve310));
  EXPECT_EQ("/s/envCCe_v1.00.xsd", NotaUtil::ArquivoSchema(p, 5, moNFe, ve310));
  EXPECT_EQ("/s/envEventoCancNFe_v1.00.xsd", NotaUtil::ArquivoSchema(p, 6, moNFe, ve310));
  // Kinds 7 to 10 share one schema file, and passing ve200 does not alter its v1.00.
  for (int tipo = 7; tipo <= 10; ++tipo)
    EXPECT_EQ("/s/envConfRecebto_v1.00.xsd", NotaUtil::ArquivoSchema(p, tipo, moNFe, ve200));
  EXPECT_EQ("/s/envEPEC_v1.00.xsd", NotaUtil::ArquivoSchema(p, 11, moNFe, ve310));
}

TEST(ValidacaoSchema, ManifestationIsValidatedAgainstItsEventSchema) {
  std::string mensagem;
  EXPECT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::Evento("210210")), mensagem, ve310, moNFe, pastaSchemas()))
      << mensagem;
  // The signed event also validates inside a batch envelope, and the layout version differs
  // between the two calls without affecting the answer.
  const std::string lote = "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>" +
                           assinado(nfe::test::Evento("210200")) + "</envEvento>";
  EXPECT_TRUE(NotaUtil::ValidarXml(lote, mensagem, ve200, moNFe, pastaSchemas())) << mensagem;
}

// The notes here are unsigned and would not validate, yet the error is about the folder or the
// file: both are looked for before the document is judged. The folder is reported with its final
// separator added.
TEST(ValidacaoSchema, MissingFolderOrSchemaFileRaise) {
  const std::string nada = pastaSchemas() + "/nao-existe";
  EXPECT_EQ("Diretório de Schemas não encontrado\r\n" + nada + "/", erroDeValidacao(nfe::test::NotaSimples(), nada));
  EXPECT_EQ("Arquivo " + pastaSchemas() + "/nfe_v2.00.xsd não encontrado",
            erroDeValidacao(nfe::test::NotaSimples(), pastaSchemas(), ve200));
  // The caller does not name the kind. The event type 110111 in the document alone leads to the
  // cancellation schema, which the test folder does not have.
  EXPECT_EQ("Arquivo " + pastaSchemas() + "/envEventoCancNFe_v1.00.xsd não encontrado",
            erroDeValidacao(nfe::test::Evento("110111"), pastaSchemas()));
}

TEST(ValidacaoSchema, EmptyFolderSettingMeansSchemasBesideTheProgram) {
  const std::string casa = nfe::test::PastaTemporaria("casa");
  // The setting belongs to the whole process, so it has to be unset at the end or later tests
  // would look for their schemas in this folder.
  setenv("NORVANE_HOME", casa.c_str(), 1);
  // Run before Schemas is created, so the error text shows which path an empty setting leads to.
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
  // The name has 10 characters: within the limit of 60 in the copied schema, beyond the 5 it is
  // lowered to below.
  const std::string nota = assinado(nfe::test::NotaSimples("LOJA DO ZE"));
  std::string mensagem;
  EXPECT_TRUE(NotaUtil::ValidarXml(nota, mensagem, ve310, moNFe, pasta)) << mensagem;
  // Signed again, the note is checked against this folder's schema as it is now; the answer does
  // not outlive the change below.
  EXPECT_EQ(nota, assinado(nfe::test::NotaSimples("LOJA DO ZE")));
  std::string xsd = nfe::test::LerTexto(pasta + "/nfe_v3.10.xsd");
  // xNome may now hold 5 characters at most.
  const size_t limite = xsd.find("<xs:maxLength value=\"60\"/>", xsd.find("name=\"xNome\""));
  // A position of npos would make the replace below throw, so the test stops here if the schema no
  // longer has this limit.
  ASSERT_NE(std::string::npos, limite);
  xsd.replace(limite, 26, "<xs:maxLength value=\"5\"/>");
  nfe::test::GravarTexto(pasta + "/nfe_v3.10.xsd", xsd);
  // Moves the file's time ahead by five seconds. The rewrite may come so soon after the copy that
  // both would carry the same time on a coarse file system, and the change could go unnoticed.
  fs::last_write_time(pasta + "/nfe_v3.10.xsd", fs::last_write_time(pasta + "/nfe_v3.10.xsd") + std::chrono::seconds(5));
  EXPECT_FALSE(NotaUtil::ValidarXml(nota, mensagem, ve310, moNFe, pasta));
  EXPECT_NE(std::string::npos, mensagem.find("xNome")) << mensagem;
  fs::remove_all(pasta);
}

// The import points to this machine's own discard port, so the test does not depend on an outside
// network. Only the start of the error is compared, as what follows is the parser's own reason.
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

// A note is checked against its schema while it is signed once a validation has named the schema
// of its kind: a note whose content breaks the schema is still refused, with the reason a
// validation of its text gives, and the signed text is the one signed without the check.
TEST(ValidacaoSchema, NoteCheckedWhileSignedIsRefusedWithTheSameReason) {
  std::string mensagem;
  // This validation must come first: it compiles the schema that SchemaJaCompilado looks up below,
  // and without it there would be nothing to hand to the signer.
  ASSERT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::NotaSimples()), mensagem, ve310, moNFe, pastaSchemas()))
      << mensagem;
  const std::string arquivo = NotaUtil::ArquivoSchema(pastaSchemas() + "/", 1, moNFe, ve310);
  const auto schema = SchemaJaCompilado(arquivo);
  ASSERT_TRUE(schema);

  // A null trecho marks a note that must be valid; otherwise it is the element the reason has to
  // name.
  struct Caso {
    std::string nota;
    const char* trecho;
  };
  for (const Caso& c : {Caso{nfe::test::NotaSimples("LOJA", "10,50"), "vNF"},
                        Caso{nfe::test::NotaSimples(std::string(61, 'X')), "xNome"},
                        Caso{nfe::test::NotaComItens(10, 4), nullptr}}) {
    // The signer's own answer is the one a validation of the signed text gives.
    const std::string documento = comTemplate(c.nota);
    // Stays empty unless the signer really checked the note, which is why has_value is asserted
    // before the verdict is read.
    std::optional<VereditoDoSchema> veredito;
    const std::string texto = AssinarDocumentoComTemplate(documento, certificado(), nullptr, schema, &veredito);
    // Signing with and without the schema must give the same text, byte for byte.
    EXPECT_EQ(AssinarDocumentoComTemplate(documento, certificado()), texto);
    ASSERT_TRUE(veredito.has_value());
    std::string doTexto;
    EXPECT_EQ(ValidarContraSchema(texto, arquivo, doTexto), veredito->valido);
    EXPECT_EQ(doTexto, veredito->mensagem);

    // Through the component's routines: the validation after signing takes the signer's answer,
    // the same as when the text is parsed again (another note was signed in between).
    const std::string nota = assinado(c.nota);
    std::string logoApos, depois;
    const bool valida = NotaUtil::ValidarXml(nota, logoApos, ve310, moNFe, pastaSchemas());
    // Signing another note replaces the answer kept from the last signing, so the next validation
    // has to parse the text. Removing this line would compare the kept answer with itself.
    assinado(nfe::test::NotaComItens(2, 9));
    EXPECT_EQ(valida, NotaUtil::ValidarXml(nota, depois, ve310, moNFe, pastaSchemas()));
    EXPECT_EQ(depois, logoApos);
    // Ties the result to the case: valid exactly when no reason is expected.
    EXPECT_EQ(c.trecho == nullptr, valida) << logoApos;
    if (c.trecho != nullptr) {
      EXPECT_NE(std::string::npos, logoApos.find(c.trecho)) << logoApos;
    }
  }
}

// The routines keep their state safe from a second thread: notes signed and validated from two
// threads at once each validate (an invalid one is refused for its own reason) and verify.
TEST(ValidacaoSchema, NotesSignedFromTwoThreadsAtOnceEachValidateAndVerify) {
  // Validated once before the threads start, so that the schema is already known and notes are
  // checked while they are being signed in both.
  std::string mensagem;
  ASSERT_TRUE(NotaUtil::ValidarXml(assinado(nfe::test::NotaSimples()), mensagem, ve310, moNFe, pastaSchemas()));
  constexpr int kNotas = 8;
  // Three parallel lists: index i in each belongs to the i-th note of one thread.
  struct Resultado {
    std::vector<std::string> notas;
    std::vector<bool> validas;
    std::vector<std::string> motivos;
  };
  Resultado resultados[2];
  // Note 3 of each thread is the invalid one. For the others 100 * fio + i + 1 keeps the notes
  // apart: 1 to 8 in thread 0 and 101 to 108 in thread 1, so an answer handed to the wrong thread
  // cannot pass as its own.
  auto trabalhar = [](int fio, Resultado& r) {
    for (int i = 0; i < kNotas; ++i) {
      const std::string nota = i == 3 ? assinado(nfe::test::NotaSimples("LOJA", "10,50"))
                                      : assinado(nfe::test::NotaComItens(3, 100 * fio + i + 1));
      std::string motivo;
      r.validas.push_back(NotaUtil::ValidarXml(nota, motivo, ve310, moNFe, pastaSchemas()));
      r.notas.push_back(nota);
      r.motivos.push_back(motivo);
    }
  };
  // std::thread copies its arguments, so std::ref is needed for the results to reach this array.
  // Each thread writes to its own element, which is why no lock is used.
  std::thread outro(trabalhar, 1, std::ref(resultados[1]));
  trabalhar(0, resultados[0]);
  // The results are read only after the join; until then the other thread may still be adding to
  // its lists.
  outro.join();
  for (const Resultado& r : resultados) {
    ASSERT_EQ(static_cast<size_t>(kNotas), r.notas.size());
    for (int i = 0; i < kNotas; ++i) {
      EXPECT_EQ(i != 3, r.validas[i]) << r.motivos[i];
      if (i == 3) {
        EXPECT_NE(std::string::npos, r.motivos[i].find("vNF")) << r.motivos[i];
      }
      std::string saida;
      // The signature is verified for the invalid note too, since breaking the schema does not
      // spoil a signature made over that same content.
      EXPECT_EQ(0, nfe::test::VerificarComXmlsec1(r.notas[i], "infNFe", Certificados().empresa.pem, false, &saida))
          << saida;
    }
  }
}
