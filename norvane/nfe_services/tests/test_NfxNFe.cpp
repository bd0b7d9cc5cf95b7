// The NF-e component as the invoice forms drive it: notes loaded from a file, from a text and from
// the model, signed, validated and saved by the file-naming rules; the batch and event limits; a
// batch sent to the local peer of the tax authority where each note ends with its own protocol or
// its own refusal; the event batch completed from the notes; the printouts handed to the DANFE
// printer.
#include <gtest/gtest.h>

#include <filesystem>

#include "norvane/nfe_model/tests/NotasDeExemplo.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "support/CertificadosDeTeste.h"
#include "support/DocumentosDeTeste.h"
#include "support/LimiteDeArquivo.h"
#include "support/NfxNFeDeTeste.h"
#include "support/PastasDeTeste.h"
#include "support/ScriptDeTeste.h"
#include "support/ServidorSefaz.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

// A golden file of the NF-e writer, without its final line break.
std::string golden(const std::string& nome) {
  std::string t = LerTexto(ArquivoDouradoDoModelo(nome));
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

bool contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

std::size_t ocorrencias(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

class Componente : public ::testing::Test {
 protected:
  std::string pasta = PastaTemporaria("componente");
  NfxNFeDeTeste nfe{pasta};

  void TearDown() override {
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
  std::string arquivo(const std::string& nome) const { return LerTexto(pasta + "/" + nome); }
};

}  // namespace

// ---- the component and its list ----------------------------------------------------------------

TEST_F(Componente, NewNotesTakeTheSettingsAndThePrintersLayout) {
  struct Caso {
    TdfeModeloDF modelo;
    TdfeVersaoDF versao;
    int mod;
    double layout;
    bool enderecoDest;
  };
  DANFEDeTeste danfe;
  danfe.TipoDANFE = tiPaisagem;
  nfe.Configuracoes().Geral().SetFormaEmissao(teContingencia);
  nfe.Configuracoes().WebServices().SetAmbiente(taProducao);
  for (const Caso& c : {Caso{moNFe, ve200, 55, 2.00, true}, Caso{moNFe, ve300, 55, 3.00, true},
                        Caso{moNFCe, ve310, 65, 3.10, false}}) {
    nfe.Configuracoes().Geral().SetModeloDF(c.modelo);
    nfe.Configuracoes().Geral().VersaoDF = c.versao;
    NotaFiscal& sem = nfe.NotasFiscais().Add();
    EXPECT_EQ(tiSemGeracao, sem.NFe().Ide.tpImp);
    nfe.SetDANFE(&danfe);
    const TNFe& n = nfe.NotasFiscais().Add().NFe();
    nfe.SetDANFE(nullptr);
    EXPECT_EQ(c.mod, n.Ide.modelo);
    EXPECT_DOUBLE_EQ(c.layout, n.infNFe.Versao());
    EXPECT_EQ(tnSaida, n.Ide.tpNF);
    EXPECT_EQ(ipVista, n.Ide.indPag);
    EXPECT_EQ("NfxNFe2", n.Ide.verProc);
    EXPECT_EQ(taProducao, n.Ide.tpAmb);
    EXPECT_EQ(teContingencia, n.Ide.tpEmis);
    EXPECT_EQ(tiPaisagem, n.Ide.tpImp);
    EXPECT_EQ("BRASIL", n.Emit.EnderEmit.xPais);
    EXPECT_EQ(1058, n.Emit.EnderEmit.cPais);
    EXPECT_EQ("SEM NUMERO", n.Emit.EnderEmit.nro);
    EXPECT_EQ(c.enderecoDest ? "BRASIL" : "", n.Dest.EnderDest.xPais);
    EXPECT_EQ(c.enderecoDest ? 1058 : 0, n.Dest.EnderDest.cPais);
    EXPECT_EQ(c.enderecoDest ? "SEM NUMERO" : "", n.Dest.EnderDest.nro);
  }
  EXPECT_EQ(6, nfe.NotasFiscais().Count());
  nfe.NotasFiscais().Clear();
  EXPECT_EQ(0, nfe.NotasFiscais().Count());
}

TEST_F(Componente, TheListAndThePrinterBelongOnlyToTheComponent) {
  ComponenteQualquer outro;
  EXPECT_EQ("AOwner deve ser do tipo TNfxNFe", TextoDaFalha([&] { TNotasFiscais lista(outro); }));
  TNotasFiscais lista(nfe);
  EXPECT_EQ(&nfe, &lista.NfxNFe());
  EXPECT_EQ("NotaFiscal", lista.NamePath());
  TNfxNFe novo;
  EXPECT_EQ(5, novo.Configuracoes().WebServices().Tentativas());
  EXPECT_FALSE(static_cast<bool>(novo.OnGerarLog));
  EXPECT_EQ(nullptr, novo.DANFE());
}

TEST_F(Componente, SigningStoresTheSignedTextAndTheSignatureThatLaterXmlCarries) {
  NotaFiscal& n = nfe.AdicionarNota(123);
  n.NomeArquivo = pasta + "/copia/minha-nota.xml";
  nfe.NotasFiscais().AssinarTodas();

  const std::string chave = n.NFe().infNFe.ID.substr(3);
  ASSERT_EQ(44u, chave.size());
  EXPECT_EQ(0u, n.XmlGerado.find("<NFe xmlns="));
  EXPECT_FALSE(contem(n.XmlGerado, "<?xml"));
  EXPECT_EQ(chave, n.NFe().signature.URI);
  EXPECT_FALSE(n.NFe().signature.DigestValue.empty());
  EXPECT_FALSE(n.NFe().signature.SignatureValue.empty());
  EXPECT_FALSE(n.NFe().signature.X509Certificate.empty());
  // The note produced again from its model carries the same, valid signature.
  const std::string atual = n.XmlAtual();
  EXPECT_TRUE(contem(atual, "<DigestValue>" + n.NFe().signature.DigestValue + "</DigestValue>"));
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(n.XmlGerado, "infNFe", Certificados().empresa.pem, false, &saida)) << saida;
  EXPECT_EQ(0, VerificarComXmlsec1(atual, "infNFe", Certificados().empresa.pem, false, &saida)) << saida;
  // Saved by its key in the save folder, and again under its own name.
  EXPECT_TRUE(contem(arquivo(chave + "-nfe.xml"), n.NFe().signature.SignatureValue));
  EXPECT_TRUE(contem(LerTexto(n.NomeArquivo), n.NFe().signature.SignatureValue));

  nfe.Configuracoes().Certificados().SetNumeroSerie("00FF00FF");
  EXPECT_EQ("Falha ao assinar Nota Fiscal Eletrônica 123Certificado Digital não encontrado!",
            TextoDaFalha([&] { nfe.NotasFiscais().AssinarTodas(); }));
}

TEST_F(Componente, ValidationSignsUnsignedNotesAndStopsAtTheFirstFailingNote) {
  NotaFiscal& boa = nfe.AdicionarNota(1);
  NotaFiscal& ruim = nfe.AdicionarNota(2);
  NotaFiscal& depois = nfe.AdicionarNota(3);
  ruim.NFe().Ide.natOp = std::string(61, 'V');
  const std::string texto = TextoDaFalha([&] { nfe.NotasFiscais().ValidarTodas(); });
  // Signed first, for no note held a signature.
  EXPECT_FALSE(boa.XmlGerado.empty());
  EXPECT_TRUE(contem(depois.XmlGerado, "<Signature"));
  EXPECT_EQ(texto, ruim.FalhaValidacao);
  EXPECT_TRUE(contem(ruim.Alertas, "natOp"));
  const std::string inicio = "Falha na validação dos dados da nota 2\r\n" + ruim.Alertas;
  EXPECT_EQ(inicio, texto.substr(0, inicio.size()));
  // The schema's own reason follows the writer's alerts.
  EXPECT_GT(texto.size(), inicio.size());
  EXPECT_TRUE(contem(texto.substr(inicio.size()), "natOp")) << texto;
  EXPECT_EQ(ruim.FalhaValidacaoCompleta, ruim.FalhaValidacao);
  EXPECT_TRUE(boa.FalhaValidacao.empty());
  EXPECT_TRUE(depois.FalhaValidacao.empty());

  // Without the schema error on screen the full text is still kept.
  nfe.Configuracoes().Geral().ExibirErroSchema = false;
  const std::string curto = TextoDaFalha([&] { nfe.NotasFiscais().ValidarTodas(); });
  EXPECT_EQ(inicio, curto);
  EXPECT_GT(ruim.FalhaValidacaoCompleta.size(), curto.size());

  ruim.NFe().Ide.natOp = "Venda de mercadoria";
  nfe.NotasFiscais().ValidarTodas();
}

TEST_F(Componente, ValidationBeforeSigningChecksTheNoteWithTheSignaturesPlaceHeldAndSignsNothing) {
  // The schema of the program, which requires the signature.
  nfe.Configuracoes().Geral().PathSchemas = PastaSchemasDoPrograma();
  NotaFiscal& boa = nfe.AdicionarNota(1);
  NotaFiscal& ruim = nfe.AdicionarNota(2);
  ruim.NFe().Det.Items(0).Prod.NCM = "8471";
  const std::string texto = TextoDaFalha([&] { nfe.NotasFiscais().ValidarAntesDeAssinar(); });
  EXPECT_EQ(texto, ruim.FalhaValidacao);
  EXPECT_TRUE(contem(texto, "Falha na validação dos dados da nota 2")) << texto;
  EXPECT_TRUE(contem(texto, "NCM")) << texto;
  EXPECT_TRUE(boa.FalhaValidacao.empty());
  // Nothing was signed or saved.
  EXPECT_FALSE(contem(boa.XmlGerado, "<Signature"));
  EXPECT_FALSE(contem(ruim.XmlGerado, "<Signature"));
  for (const auto& f : fs::directory_iterator(pasta)) ADD_FAILURE() << f.path();

  // Mended, the notes pass; signed, they pass again with their real signature.
  ruim.NFe().Det.Items(0).Prod.NCM = "84713012";
  nfe.NotasFiscais().ValidarAntesDeAssinar();
  nfe.NotasFiscais().AssinarTodas();
  nfe.NotasFiscais().ValidarTodas();
  // A note signed already is left to the check of its signed text.
  nfe.NotasFiscais().ValidarAntesDeAssinar();
}

TEST_F(Componente, SavingNamesTheFileByTheKeyAndRefusesAFolderThatDoesNotExist) {
  NotaFiscal& n = nfe.AdicionarNota(77);
  EXPECT_TRUE(n.GravarXml("  ", false));
  const std::string chave = n.NFe().infNFe.ID.substr(3);
  EXPECT_EQ(pasta + "/" + chave + "-nfe.xml", n.NomeArquivo);
  EXPECT_EQ(n.XmlAtual(), arquivo(chave + "-nfe.xml"));

  EXPECT_TRUE(n.GravarXml(pasta + "/nota.xml", true));
  EXPECT_EQ(pasta + "/nota.xml", n.NomeArquivo);
  EXPECT_FALSE(arquivo("nota.txt").empty());

  const std::string invalido = pasta + "/nao/existe/nota.xml";
  EXPECT_EQ("Caminho Inválido: " + invalido, TextoDaFalha([&] { n.GravarXml(invalido, false); }));
  EXPECT_FALSE(fs::exists(pasta + "/nao"));
  EXPECT_EQ(pasta + "/nota.xml", n.NomeArquivo);

  std::ostringstream fluxo;
  EXPECT_TRUE(n.GravarEmFluxo(fluxo));
  EXPECT_EQ(n.XmlAtual(), fluxo.str());
}

TEST_F(Componente, ASaveThatCannotCompleteLeavesTheNoteFileAsItWas) {
  NotaFiscal& n = nfe.AdicionarNota(78);
  const std::string nome = pasta + "/nota.xml";
  GravarTexto(nome, "<anterior/>");
  {
    // A disk with room for a few bytes only.
    LimiteDeArquivo limite(64);
    EXPECT_ANY_THROW(n.GravarXml(nome, false));
  }
  EXPECT_EQ("<anterior/>", arquivo("nota.xml"));
  for (const auto& e : fs::directory_iterator(pasta))
    EXPECT_NE(0u, e.path().filename().string().find("nota.xml.")) << "temporary left: " << e.path();

  EXPECT_TRUE(n.GravarXml(nome, false));
  EXPECT_EQ(n.XmlAtual(), arquivo("nota.xml"));
}

TEST_F(Componente, SavingAllNotesUsesTheFolderOfTheNameGiven) {
  NotaFiscal& a = nfe.AdicionarNota(10);
  NotaFiscal& b = nfe.AdicionarNota(11);
  const std::string ka = a.XmlAtual().empty() ? "" : a.NFe().infNFe.ID.substr(3);
  const std::string kb = b.XmlAtual().empty() ? "" : b.NFe().infNFe.ID.substr(3);
  fs::create_directories(pasta + "/lote");
  struct Caso {
    std::string nome;
    std::string pastaEsperada;
  };
  for (const Caso& c : {Caso{"", pasta + "/"}, Caso{pasta + "/lote", pasta + "/lote/"},
                        Caso{pasta + "/lote/qualquer-nome.xml", pasta + "/lote/"}}) {
    EXPECT_TRUE(nfe.NotasFiscais().GravarArquivos(c.nome)) << c.nome;
    EXPECT_EQ(c.pastaEsperada + ka + "-nfe.xml", a.NomeArquivo);
    EXPECT_EQ(c.pastaEsperada + kb + "-nfe.xml", b.NomeArquivo);
    EXPECT_TRUE(fs::exists(b.NomeArquivo));
  }
  EXPECT_FALSE(nfe.NotasFiscais().GravarArquivos(pasta + "/nao/existe/x.xml", true));
}

TEST_F(Componente, LoadingCutsTheFileIntoItsNotesAndTakesModelAndVersionFromIt) {
  const std::string nfe55 = golden("nfe55_v310.xml"), nfe65 = golden("nfe65_v310.xml");
  const std::string proc = golden("nfeproc55_v310.xml");
  ASSERT_FALSE(nfe55.empty());
  ASSERT_FALSE(proc.empty());

  // Two notes one after the other; the model and version are read from the file.
  nfe.Configuracoes().Geral().VersaoDF = ve200;
  GravarTexto(pasta + "/duas.xml", nfe55 + "\r\n" + nfe65 + "\r\n");
  ASSERT_TRUE(nfe.NotasFiscais().CarregarArquivo(pasta + "/duas.xml", false));
  ASSERT_EQ(2, nfe.NotasFiscais().Count());
  NotaFiscal& primeira = nfe.NotasFiscais().Items(0);
  EXPECT_EQ(123, primeira.NFe().Ide.nNF);
  EXPECT_EQ(55, primeira.NFe().Ide.modelo);
  EXPECT_EQ(65, nfe.NotasFiscais().Items(1).NFe().Ide.modelo);
  EXPECT_EQ(nfe55, primeira.XmlGerado);
  EXPECT_EQ(nfe65, nfe.NotasFiscais().Items(1).XmlGerado);
  EXPECT_EQ(nfe55 + "\r\n" + nfe65 + "\r\n", primeira.XmlLido);
  EXPECT_EQ(pasta + "/duas.xml", primeira.NomeArquivo);
  EXPECT_EQ(moNFCe, nfe.Configuracoes().Geral().ModeloDF());
  EXPECT_EQ(ve310, nfe.Configuracoes().Geral().VersaoDF);

  // A processed note loaded as it is keeps its protocol in the text.
  nfe.NotasFiscais().Clear();
  ASSERT_TRUE(nfe.NotasFiscais().CarregarTexto(proc, false));
  ASSERT_EQ(1, nfe.NotasFiscais().Count());
  const std::string& xml = nfe.NotasFiscais().Items(0).XmlGerado;
  EXPECT_EQ("</nfeProc>", xml.substr(xml.size() - 10));
  EXPECT_FALSE(nfe.NotasFiscais().Items(0).NFe().procNFe.nProt.empty());
  EXPECT_EQ("", nfe.NotasFiscais().Items(0).NomeArquivo);
  EXPECT_EQ(moNFe, nfe.Configuracoes().Geral().ModeloDF());

  // A note followed by a processed note gives both notes.
  nfe.NotasFiscais().Clear();
  ASSERT_TRUE(nfe.NotasFiscais().CarregarTexto(nfe65 + proc, true));
  ASSERT_EQ(2, nfe.NotasFiscais().Count());
  EXPECT_EQ(65, nfe.NotasFiscais().Items(0).NFe().Ide.modelo);
  EXPECT_EQ(55, nfe.NotasFiscais().Items(1).NFe().Ide.modelo);
  // Produced again from the model read.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(nfe.NotasFiscais().Items(i).XmlAtual(), nfe.NotasFiscais().Items(i).XmlGerado);

  // A document the reader refuses leaves no note behind.
  nfe.NotasFiscais().Clear();
  EXPECT_FALSE(TextoDaFalha([&] { nfe.NotasFiscais().CarregarTexto(nfe55 + "<NFe><infNFe></infNFe></NFe>", false); }).empty());
  EXPECT_EQ(1, nfe.NotasFiscais().Count());
  EXPECT_FALSE(TextoDaFalha([&] { nfe.NotasFiscais().CarregarArquivo(pasta + "/nao-existe.xml"); }).empty());
}

TEST_F(Componente, BatchAndEventLimitsAreLoggedAndRaisedBeforeAnythingIsSent) {
  EXPECT_EQ("ERRO: Nenhuma NF-e adicionada ao Lote", TextoDaFalha([&] { nfe.EnviarLote(1); }));
  for (int i = 0; i < 51; ++i) nfe.NotasFiscais().Add();
  const std::string limite = "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51";
  EXPECT_EQ(limite, TextoDaFalha([&] { nfe.EnviarLoteTexto("1"); }));

  EXPECT_EQ("ERRO: Nenhum Evento adicionado ao Lote", TextoDaFalha([&] { nfe.EnviarEventos(1); }));
  for (int i = 0; i < 21; ++i) nfe.EventoNFe.evento.Add();
  const std::string eventos = "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21";
  EXPECT_EQ(eventos, TextoDaFalha([&] { nfe.EnviarEventos(1); }));

  EXPECT_EQ((std::vector<std::string>{"ERRO: Nenhuma NF-e adicionada ao Lote", limite,
                                      "ERRO: Nenhum Evento adicionado ao Lote", eventos}),
            nfe.log);
  // Nothing was signed.
  EXPECT_TRUE(nfe.NotasFiscais().Items(0).XmlGerado.empty());
}

TEST_F(Componente, PrintoutsGoToTheLinkedPrinterAndAreRefusedWithoutOne) {
  NotaFiscal& n = nfe.AdicionarNota(5);
  const std::string sem = "Componente DANFE não associado.";
  EXPECT_EQ(sem, TextoDaFalha([&] { n.Imprimir(); }));
  EXPECT_EQ(sem, TextoDaFalha([&] { nfe.NotasFiscais().ImprimirDANFE(); }));
  EXPECT_EQ(sem, TextoDaFalha([&] { nfe.ImprimirLoteEventos(); }));

  DANFEDeTeste danfe;
  nfe.SetDANFE(&danfe);
  n.Imprimir();
  nfe.NotasFiscais().ImprimirDANFE();
  EXPECT_EQ((std::vector<std::string>{"Imprimir:5", "Imprimir:todas"}), danfe.chamadas);
  // The base printer prints no events.
  EXPECT_EQ("Imprimir", TextoDaFalha([&] { nfe.ImprimirLoteEventos(); }));
}

// ---- against the local peer of the tax authority -------------------------------------------------

namespace {

constexpr const char* kRecibo = "351000012345678";
constexpr const char* kNs = "http://www.portalfiscal.inf.br/nfe";

std::string envelope(const std::string& resultado, const std::string& servico, const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap:Body><" + resultado + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + servico + "\">" + corpo +
         "</" + resultado + "></soap:Body></soap:Envelope>";
}

std::string cabecalhoDoRetorno(int cStat, const std::string& motivo) {
  return "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" +
         motivo + "</xMotivo><cUF>35</cUF>";
}

std::string loteRecebido() {
  return envelope("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                  std::string("<retEnviNFe versao=\"3.10\" xmlns=\"") + kNs + "\">" +
                      cabecalhoDoRetorno(103, "Lote recebido com sucesso") +
                      "<dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto><infRec><nRec>" + kRecibo +
                      "</nRec><tMed>1</tMed></infRec></retEnviNFe>");
}

std::string loteRecusado(const std::string& motivo) {
  return envelope("nfeAutorizacaoLoteResult", "NfeAutorizacao",
                  std::string("<retEnviNFe versao=\"3.10\" xmlns=\"") + kNs + "\">" + cabecalhoDoRetorno(225, motivo) +
                      "<dhRecbto>2015-03-10T14:05:00-03:00</dhRecbto></retEnviNFe>");
}

// One protocol of a processed batch: the note's own status and reason, a protocol number when it
// was authorised.
struct Protocolo {
  NotaFiscal* nota;
  int cStat;
  std::string motivo;
  std::string nProt;
};

std::string infProt(const Protocolo& p) {
  return "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic><chNFe>" +
         ChaveDaNota(*p.nota) + "</chNFe><dhRecbto>2015-03-10T14:05:30-03:00</dhRecbto>" +
         (p.nProt.empty() ? std::string() : "<nProt>" + p.nProt + "</nProt>") + "<digVal>" +
         p.nota->NFe().signature.DigestValue + "</digVal><cStat>" + std::to_string(p.cStat) + "</cStat><xMotivo>" +
         p.motivo + "</xMotivo></infProt></protNFe>";
}

std::string loteProcessado(const std::vector<Protocolo>& protocolos) {
  std::string itens;
  for (const Protocolo& p : protocolos) itens += infProt(p);
  return envelope("nfeRetAutorizacaoLoteResult", "NfeRetAutorizacao",
                  std::string("<retConsReciNFe versao=\"3.10\" xmlns=\"") + kNs + "\"><tpAmb>2</tpAmb>" +
                      "<verAplic>SP_NFE_PL_008i2</verAplic><nRec>" + kRecibo + "</nRec><cStat>104</cStat>" +
                      "<xMotivo>Lote processado</xMotivo><cUF>35</cUF>" + itens + "</retConsReciNFe>");
}

std::string situacaoAutorizada(const std::string& chave, const std::string& nProt) {
  return envelope("nfeConsultaNF2Result", "NfeConsulta2",
                  std::string("<retConsSitNFe versao=\"3.10\" xmlns=\"") + kNs + "\">" +
                      cabecalhoDoRetorno(100, "Autorizado o uso da NF-e") +
                      "<dhRecbto>2015-03-10T14:07:00-03:00</dhRecbto><chNFe>" + chave +
                      "</chNFe><protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + chave +
                      "</chNFe><dhRecbto>2015-03-10T14:05:30-03:00</dhRecbto><nProt>" + nProt +
                      "</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
                      "</retConsSitNFe>");
}

// A processed event batch with one answer per key, each with this status.
std::string eventosRespondidos(const std::vector<std::string>& chaves, int cStat, const std::string& motivo) {
  std::string respostas;
  for (const std::string& chave : chaves)
    respostas += "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
                 "<cOrgao>35</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo +
                 "</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
                 "<dhRegEvento>2015-03-10T15:00:00-03:00</dhRegEvento>" +
                 (cStat == 135 ? "<nProt>135150000000900</nProt>" : "") + "</infEvento></retEvento>";
  return envelope("nfeRecepcaoEventoResult", "RecepcaoEvento",
                  std::string("<retEnvEvento versao=\"1.00\" xmlns=\"") + kNs +
                      "\"><idLote>42</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao>"
                      "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" + respostas + "</retEnvEvento>");
}

std::string eventoRespondido(const std::string& chave, int cStat, const std::string& motivo) {
  return eventosRespondidos({chave}, cStat, motivo);
}

class ComponenteNaSefaz : public ::testing::Test {
 protected:
  ServidorSefaz servidor;
  std::string pasta = PastaTemporaria("componente_sefaz");
  NfxNFeDeTeste nfe{pasta, &servidor};
  DANFEDeTeste danfe;

  void TearDown() override {
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }

  // Queues the answers to a batch: received, then processed with these protocols. The notes are
  // signed first, as the send will sign them, so that the protocols carry their digests.
  void responderLote(const std::vector<Protocolo>& protocolos) {
    nfe.NotasFiscais().AssinarTodas();
    servidor.Responder(loteRecebido());
    servidor.Responder(loteProcessado(protocolos));
  }

  // A cancellation of the note with no author, key or protocol of its own; the events are checked
  // against the authority's schemas the program ships.
  TInfEvento& cancelamento() {
    nfe.Configuracoes().Geral().PathSchemas = PastaSchemasDoPrograma();
    TInfEvento& e = nfe.EventoNFe.evento.Add().infEvento;
    e.tpEvento = teCancelamento;
    e.dhEvento = DataHora(2015, 3, 10, 15, 0, 0);
    e.tpAmb = taHomologacao;
    e.detEvento.xJust = "Cancelamento por erro de digitação do pedido";
    return e;
  }

  // The NFe documents of the batch request, each checked against the test certificate.
  void notasDoPedidoAssinadas(const std::string& corpo, int quantas) {
    int achadas = 0;
    for (std::size_t p = corpo.find("<NFe xmlns"); p != std::string::npos; p = corpo.find("<NFe xmlns", p + 1)) {
      const std::string documento = corpo.substr(p, corpo.find("</NFe>", p) + 6 - p);
      std::string saida;
      EXPECT_EQ(0, VerificarComXmlsec1(documento, "infNFe", Certificados().empresa.pem, false, &saida)) << saida;
      ++achadas;
    }
    EXPECT_EQ(quantas, achadas);
  }
};

}  // namespace

TEST_F(ComponenteNaSefaz, AuthorisedNoteIsSignedValidatedSentPrintedAndKeepsItsProtocol) {
  NotaFiscal& n = nfe.AdicionarNota(123);
  nfe.SetDANFE(&danfe);
  responderLote({{&n, 100, "Autorizado o uso da NF-e", "135150000000101"}});
  EXPECT_TRUE(nfe.EnviarLote(123));

  EXPECT_TRUE(n.Confirmada);
  EXPECT_EQ("Autorizado o uso da NF-e", n.Motivo);
  EXPECT_EQ("135150000000101", n.NFe().procNFe.nProt);
  EXPECT_EQ(100, n.NFe().procNFe.cStat);
  EXPECT_EQ(std::vector<std::string>{"Imprimir:123"}, danfe.chamadas);

  const auto pedidos = servidor.Requisicoes();
  ASSERT_EQ(2u, pedidos.size());
  EXPECT_TRUE(contem(pedidos[0].corpo, "<idLote>123</idLote><indSinc>0</indSinc>"));
  notasDoPedidoAssinadas(pedidos[0].corpo, 1);
  // The note's file is the processed note.
  const std::string arquivo = LerTexto(pasta + "/" + ChaveDaNota(n) + "-nfe.xml");
  EXPECT_TRUE(contem(arquivo, "<nfeProc"));
  EXPECT_TRUE(contem(arquivo, "<nProt>135150000000101</nProt>"));
}

TEST_F(ComponenteNaSefaz, PartlyAuthorisedBatchGivesEachNoteItsOwnProtocolOrRefusal) {
  NotaFiscal& a = nfe.AdicionarNota(201);
  NotaFiscal& b = nfe.AdicionarNota(202);
  NotaFiscal& c = nfe.AdicionarNota(203);
  const std::vector<Protocolo> protocolos = {{&a, 100, "Autorizado o uso da NF-e", "135150000000201"},
                                             {&b, 228, "Rejeicao: Data de Emissao muito atrasada", ""},
                                             {&c, 100, "Autorizado o uso da NF-e", "135150000000203"}};
  DANFEDeTeste todasDeUmaVez(true);
  for (TNfxNFeDANFEClass* impressora : {static_cast<TNfxNFeDANFEClass*>(&danfe), static_cast<TNfxNFeDANFEClass*>(&todasDeUmaVez)}) {
    for (NotaFiscal* n : {&a, &b, &c}) {
      n->Confirmada = false;
      n->NFe().procNFe = TProcNFe();
    }
    nfe.SetDANFE(impressora);
    responderLote(protocolos);
    EXPECT_TRUE(nfe.EnviarLote(77));
    EXPECT_TRUE(a.Confirmada);
    EXPECT_EQ("135150000000201", a.NFe().procNFe.nProt);
    EXPECT_FALSE(b.Confirmada);
    EXPECT_EQ("Rejeicao: Data de Emissao muito atrasada", b.Motivo);
    EXPECT_EQ(228, b.NFe().procNFe.cStat);
    EXPECT_TRUE(c.Confirmada);
    EXPECT_EQ("135150000000203", c.NFe().procNFe.nProt);
  }
  // The report-file printer prints each authorised note; the printer of all notes prints once.
  EXPECT_EQ((std::vector<std::string>{"Imprimir:201", "Imprimir:203"}), danfe.chamadas);
  EXPECT_EQ(std::vector<std::string>{"Imprimir:201"}, todasDeUmaVez.chamadas);
  notasDoPedidoAssinadas(servidor.Requisicoes()[0].corpo, 3);

  // Without Imprimir nothing is printed.
  danfe.chamadas.clear();
  nfe.SetDANFE(&danfe);
  for (NotaFiscal* n : {&a, &b, &c}) n->NFe().procNFe = TProcNFe();
  responderLote(protocolos);
  EXPECT_TRUE(nfe.EnviarLote(78, false));
  EXPECT_TRUE(danfe.chamadas.empty());
}

TEST_F(ComponenteNaSefaz, RefusedNoteAndRefusedBatchRaiseTheirReasons) {
  NotaFiscal& n = nfe.AdicionarNota(301);
  nfe.SetDANFE(&danfe);
  responderLote({{&n, 228, "Rejeicao: Data de Emissao muito atrasada", ""}});
  EXPECT_EQ("Nota(s) não confirmadas:\r\n301->Rejeicao: Data de Emissao muito atrasada\r\n",
            TextoDaFalha([&] { nfe.EnviarLote(1); }));
  EXPECT_FALSE(n.Confirmada);
  EXPECT_EQ("Rejeicao: Data de Emissao muito atrasada", n.Motivo);
  EXPECT_TRUE(danfe.chamadas.empty());

  servidor.Responder(loteRecusado("Rejeicao: Falha no Schema XML do lote de NFe"));
  EXPECT_EQ("Rejeicao: Falha no Schema XML do lote de NFe", TextoDaFalha([&] { nfe.EnviarLote(2); }));
  EXPECT_FALSE(n.Confirmada);
  EXPECT_EQ("ERRO: Rejeicao: Falha no Schema XML do lote de NFe", nfe.log.back());
}

TEST_F(ComponenteNaSefaz, AnInvalidNoteStopsTheBatchBeforeAnythingIsSent) {
  nfe.AdicionarNota(401);
  nfe.AdicionarNota(402).NFe().Ide.natOp = std::string(61, 'V');
  EXPECT_EQ(0u, TextoDaFalha([&] { nfe.EnviarLote(1); }).find("Falha na validação dos dados da nota 402\r\n"));
  EXPECT_TRUE(servidor.Requisicoes().empty());
}

TEST_F(ComponenteNaSefaz, FiftyNotesGoInOneBatch) {
  std::vector<Protocolo> protocolos;
  for (int i = 1; i <= TNfxNFe::kMaximoNotas; ++i) nfe.AdicionarNota(500 + i);
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i)
    protocolos.push_back({&nfe.NotasFiscais().Items(i), 100, "Autorizado o uso da NF-e", std::to_string(135150000001000 + i)});
  responderLote(protocolos);
  EXPECT_TRUE(nfe.EnviarLote(50, false));
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) EXPECT_TRUE(nfe.NotasFiscais().Items(i).Confirmada) << i;
  const auto pedidos = servidor.Requisicoes();
  ASSERT_EQ(2u, pedidos.size());
  EXPECT_EQ(50u, ocorrencias(pedidos[0].corpo, "<NFe xmlns"));
}

TEST_F(ComponenteNaSefaz, CancellationTakesTheProtocolFromTheSituationQueryAndEventsAreCompletedFromTheNotes) {
  NotaFiscal& n = nfe.AdicionarNota(600);
  n.XmlAtual();  // the note gets its key
  const std::string chave = ChaveDaNota(n);
  TInfEvento& e = cancelamento();
  servidor.Responder(situacaoAutorizada(chave, "135150000000777"));
  servidor.Responder(eventoRespondido(chave, 135, "Evento registrado e vinculado a NF-e"));
  EXPECT_TRUE(nfe.EnviarEventos(42));

  EXPECT_EQ(1, e.nSeqEvento);
  EXPECT_EQ(n.NFe().Emit.CNPJCPF, e.CNPJ);
  EXPECT_EQ(chave, e.chNFe);
  EXPECT_EQ("135150000000777", e.detEvento.nProt);
  const auto pedidos = servidor.Requisicoes();
  ASSERT_EQ(2u, pedidos.size());
  EXPECT_TRUE(contem(pedidos[0].corpo, "<consSitNFe"));
  EXPECT_TRUE(contem(pedidos[1].corpo, "<nProt>135150000000777</nProt>"));
  EXPECT_TRUE(contem(pedidos[1].corpo, "<chNFe>" + chave + "</chNFe>"));
  EXPECT_EQ(135, nfe.EventoNFe.evento[0].retEvento.cStat);
  EXPECT_EQ("135150000000900", nfe.EventoNFe.evento[0].retEvento.nProt);

  // A protocol the note already holds is used as it is, with no query.
  e.detEvento.nProt.clear();
  n.NFe().procNFe.nProt = "135150000000555";
  servidor.Responder(eventoRespondido(chave, 135, "Evento registrado e vinculado a NF-e"));
  EXPECT_TRUE(nfe.EnviarEventos(43));
  EXPECT_EQ("135150000000555", e.detEvento.nProt);
  EXPECT_EQ(3u, servidor.Requisicoes().size());
}

TEST_F(ComponenteNaSefaz, AFailingSituationQueryLeavesTheCancellationWithoutProtocolAndTheLayoutStopsItBeforeSending) {
  NotaFiscal& n = nfe.AdicionarNota(601);
  n.XmlAtual();
  TInfEvento& e = cancelamento();
  servidor.Responder("erro interno", 500, 0, false, "text/plain");
  // The authority's schema requires the note's protocol: the event without one is not sent.
  const std::string falha = TextoDaFalha([&] { nfe.EnviarEventos(44); });
  EXPECT_EQ(0u, falha.find("Falha na validação dos dados do Envio de Evento")) << falha;
  EXPECT_NE(std::string::npos, falha.find("nProt")) << falha;
  EXPECT_EQ("", e.detEvento.nProt);
  EXPECT_EQ(1u, servidor.Requisicoes().size());
  EXPECT_EQ(0, nfe.EventoNFe.evento[0].retEvento.cStat);
}

TEST_F(ComponenteNaSefaz, TwentyEventsAreSentInOneBatch) {
  for (int i = 0; i < TNfxNFe::kMaximoEventos; ++i) {
    TInfEvento& e = cancelamento();
    e.CNPJ = "40718263000155";
    e.chNFe = "351503407182630001555500100000" + std::to_string(1000 + i) + "1123456782";
    e.detEvento.nProt = "135150000000" + std::to_string(100 + i);
  }
  std::vector<std::string> chaves;
  for (int i = 0; i < nfe.EventoNFe.evento.Count(); ++i) chaves.push_back(nfe.EventoNFe.evento[i].infEvento.chNFe);
  servidor.Responder(eventosRespondidos(chaves, 135, "Evento registrado"));
  EXPECT_TRUE(nfe.EnviarEventos(45));
  const auto pedidos = servidor.Requisicoes();
  ASSERT_EQ(1u, pedidos.size());
  EXPECT_EQ(20u, ocorrencias(pedidos[0].corpo, "<evento "));
}
