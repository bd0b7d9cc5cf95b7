// The endpoint lookup: the path of each kind of service by contingency mode, national services and
// the state's authority, the hosts from the shipped hosts file, and the refusal where no address
// exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "support/CertificadosDeTeste.h"
#include "support/ServidorSefaz.h"

using namespace nfe;
using namespace nfe::NotaUtil;

namespace {

class Enderecos : public ::testing::Test {
 protected:
  void SetUp() override { DefinirArquivoEnderecos(nfe::test::ArquivoEnderecosDoProjeto()); }
  void TearDown() override { DefinirArquivoEnderecos(""); }
};

constexpr int kHom = 2, kProd = 1;

}  // namespace

TEST_F(Enderecos, AddressOfEachCase) {
  struct Caso {
    int uf, amb, forma;
    TServicoNFe servico;
    TdfeModeloDF modelo;
    TdfeVersaoDF versao;
    const char* url;
  };
  const Caso casos[] = {
      // São Paulo: the layout picks the part of the table.
      {35, kHom, 1, svStatusServico, moNFe, ve310, "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico2.asmx"},
      {35, kHom, 1, svStatusServico, moNFe, ve200,
       "https://homologacao.nfe.fazenda.sp.gov.br/nfeweb/services/NfeStatusServico2.asmx"},
      {35, kProd, 1, svStatusServico, moNFe, ve200, "https://nfe.fazenda.sp.gov.br/nfeweb/services/nfestatusservico2.asmx"},
      {35, kProd, 1, svAutorizacao, moNFCe, ve310, "https://nfce.fazenda.sp.gov.br/ws/nfeautorizacao.asmx"},
      {35, kHom, 1, svCartaCorrecao, moNFe, ve310, "https://homologacao.nfe.fazenda.sp.gov.br/ws/recepcaoevento.asmx"},
      // National services keep the national address, but RS answers its own destined notes.
      {35, kHom, 1, svConsultaNFeDest, moNFe, ve310, "https://hom.nfe.fazenda.gov.br/NFeConsultaDest/NFeConsultaDest.asmx"},
      {43, kHom, 1, svConsultaNFeDest, moNFe, ve310,
       "https://nfe-homologacao.sefazrs.rs.gov.br/ws/nfeConsultaDest/nfeConsultaDest.asmx"},
      {35, kProd, 1, svEventoAN, moNFe, ve310, "https://www.nfe.fazenda.gov.br/RecepcaoEvento/RecepcaoEvento.asmx"},
      {31, kProd, 4, svEnvioDPEC, moNFe, ve310, "https://www.nfe.fazenda.gov.br/SCERecepcaoRFB/SCERecepcaoRFB.asmx"},
      {35, kProd, 1, svDistribuicaoDFe, moNFe, ve310,
       "https://www1.nfe.fazenda.gov.br/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"},
      // Maranhão: Table B for notes, Table A for consumer notes.
      {21, kProd, 1, svConsulta, moNFe, ve310, "https://www.sefazvirtual.fazenda.gov.br/nfeconsulta2/nfeconsulta2.asmx"},
      {21, kHom, 1, svConsulta, moNFCe, ve310, "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx"},
      // The shared authority's register query runs on a host of its own.
      {42, kProd, 1, svConsultaCadastro, moNFe, ve310,
       "https://cad.svrs.rs.gov.br/ws/CadConsultaCadastro/CadConsultaCadastro2.asmx"},
      {32, kProd, 1, svConsultaCadastro, moNFe, ve310,
       "https://app.sefaz.es.gov.br/ConsultaCadastroService/CadConsultaCadastro2.asmx"},
      {32, kHom, 1, svConsulta, moNFe, ve310, "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx"},
      // Paraná: the layout picks the host too.
      {41, kHom, 1, svConsulta, moNFe, ve310, "https://homologacao.nfe.fazenda.pr.gov.br/nfe/NFeConsulta3"},
      {41, kHom, 1, svConsulta, moNFe, ve200, "https://homologacao.nfe2.fazenda.pr.gov.br/nfe/NFeConsulta2"},
      // Paths ending in ?wsdl keep it in the address.
      {52, kHom, 1, svStatusServico, moNFe, ve310, "https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeStatusServico2?wsdl"},
      // Contingency environments take over every state.
      {35, kHom, 3, svStatusServico, moNFe, ve310, "https://hom.nfe.fazenda.gov.br/SCAN/NfeStatusServico2/NfeStatusServico2.asmx"},
      {35, kProd, 3, svStatusServico, moNFe, ve310, "https://www.scan.fazenda.gov.br/NFeStatusServico2/NFeStatusServico2.asmx"},
      {35, kProd, 6, svAutorizacao, moNFe, ve310, "https://www.svc.fazenda.gov.br/NfeAutorizacao/NfeAutorizacao.asmx"},
      {29, kHom, 7, svConsulta, moNFe, ve310, "https://nfe-homologacao.svrs.rs.gov.br/ws/NfeConsulta/NfeConsulta2.asmx"},
      // The security codes exist for Amazonas consumer notes only.
      {13, kProd, 1, svAdministrarCSC, moNFCe, ve310, "https://nfce.sefaz.am.gov.br/nfce-services/services/CscNFCe"},
      // Bahia: the register query is in both parts of its table.
      {29, kProd, 1, svConsultaCadastro, moNFe, ve310, "https://nfe.sefaz.ba.gov.br/webservices/nfenw/CadConsultaCadastro2.asmx"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.url, EnderecoDoServico(c.uf, c.amb, c.forma, c.servico, c.modelo, c.versao));
  }
}

TEST_F(Enderecos, NoAddressIsRefusedBeforeAnythingIsSent) {
  struct Caso {
    int uf, forma;
    TServicoNFe servico;
    TdfeModeloDF modelo;
    TdfeVersaoDF versao;
  };
  const Caso casos[] = {
      {35, 8, svStatusServico, moNFe, ve310},     // SVC-SP
      {35, 0, svStatusServico, moNFe, ve310},     // no emission form
      {31, 1, svStatusServico, moNFCe, ve310},    // Minas Gerais has no consumer-note services
      {31, 1, svAutorizacao, moNFCe, ve310},
      {35, 6, svConsultaCadastro, moNFe, ve310},  // SVC-AN has no register query
      {35, 1, svAdministrarCSC, moNFCe, ve310},   // only Amazonas
      {29, 1, svRecepcao, moNFe, ve310},          // Bahia 3.x has no batch reception
      {99, 1, svStatusServico, moNFe, ve310},     // no such state
      {23, 1, svRecepcao, moNFCe, ve310},         // no entry for the kind
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.uf) + "/" + std::to_string(c.forma) + "/" + NomeDoServico(c.servico));
    try {
      EnderecoDoServico(c.uf, kHom, c.forma, c.servico, c.modelo, c.versao);
      ADD_FAILURE() << "an address was given";
    } catch (const ENfxNFeException& e) {
      EXPECT_STREQ("URL não disponível para o estado solicitado.", e.what());
    }
  }
}

TEST_F(Enderecos, HostsComeFromTheFileTheShopCanUpdate) {
  const std::string pasta = nfe::test::PastaTemporaria("enderecos");
  const std::string arquivo = pasta + "/EnderecosNFe.ini";
  nfe::test::GravarTexto(arquivo, "[SP]\r\nHomologacao=sp.antigo.example\r\n");
  DefinirArquivoEnderecos(arquivo);
  EXPECT_EQ("https://sp.antigo.example/ws/nfeconsulta2.asmx",
            EnderecoDoServico(35, kHom, 1, svConsulta, moNFe, ve310));
  // A consumer note finds no NFCe host there, and no host is no address.
  EXPECT_THROW(EnderecoDoServico(35, kProd, 1, svConsulta, moNFe, ve310), ENfxNFeException);

  // The authority moved: the file changes and the next lookup follows it.
  nfe::test::GravarTexto(arquivo, "[SP]\r\nHomologacao=sp.novo.example\r\nProducao=sp.prod.example\r\n");
  std::filesystem::last_write_time(arquivo, std::filesystem::last_write_time(arquivo) + std::chrono::seconds(2));
  EXPECT_EQ("https://sp.novo.example/ws/nfeconsulta2.asmx", EnderecoDoServico(35, kHom, 1, svConsulta, moNFe, ve310));
  EXPECT_EQ("https://sp.prod.example/ws/nfeconsulta2.asmx", EnderecoDoServico(35, kProd, 1, svConsulta, moNFe, ve310));
  std::filesystem::remove_all(pasta);
}

TEST_F(Enderecos, EveryPathOfTheTablesHasAHostInTheShippedFile) {
  for (int uf : {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53}) {
    for (int forma : {1, 3, 6, 7}) {
      for (int s = svRecepcao; s <= svDistribuicaoDFe; ++s) {
        for (TdfeModeloDF modelo : {moNFe, moNFCe}) {
          for (TdfeVersaoDF versao : {ve200, ve310}) {
            for (int amb : {kProd, kHom}) {
              std::string autoridade;
              const std::string caminho =
                  CaminhoDoServico(uf, amb, forma, static_cast<TServicoNFe>(s), modelo, versao, autoridade);
              if (caminho.empty()) continue;
              SCOPED_TRACE(autoridade + caminho);
              EXPECT_NO_THROW(EnderecoDoServico(uf, amb, forma, static_cast<TServicoNFe>(s), modelo, versao));
            }
          }
        }
      }
    }
  }
}
