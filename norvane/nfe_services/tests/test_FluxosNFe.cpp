// The service flows end to end against the local peer of the tax authority, which demands the
// client certificate and answers from one fixture per outcome: the SOAP envelope and headers of the
// requests, the files each call saves, and that no outcome loses a note's signed XML or its
// protocol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/NfxHTTPReqResp.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/NfxNFeWebServices.h"
#include "support/CertificadosDeTeste.h"
#include "support/ComponenteDeTeste.h"
#include "support/DocumentosDeTeste.h"
#include "support/LimiteDeArquivo.h"
#include "support/ServidorSefaz.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

// Stands in for {NREC} in the answers. The same number must come back in the result query and at
// the start of the query's file names, as in 351000012345678-pro-rec.xml.
constexpr const char* kRecibo = "351000012345678";

// A test queues the peer's answers in the order the flow will ask for them, runs one service, then
// checks four traces: the requests received, the state of the note, the saved files, and the log
// with its pauses. The members are built in the order written: the component needs the folder and
// the server, and the services need the component, so they must not be reordered.
class Fluxos : public ::testing::Test {
 protected:
  ServidorSefaz servidor;
  std::string pasta = PastaTemporaria("fluxos");
  ComponenteDeTeste componente{pasta, servidor};
  TWebServices ws{componente};

  // The form with an error code does not throw, so a folder that cannot be removed does not turn a
  // passed test into a failed one.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }

  // The number given here is the one that opens the note's line in the error texts, as in
  // "123->Uso Denegado".
  NotaDeTeste& nota(int nNF = 123) { return componente.AdicionarNota(nNF); }

  // The fixture with the markers of the note.
  std::string resposta(const std::string& arquivo, NotaDeTeste& n,
                       std::vector<std::pair<std::string, std::string>> outras = {}) {
    // Markers the caller replaces come first, so they win over the note's own values.
    outras.push_back({"{CHAVE}", SomenteDigitos(n.NFe().infNFe.ID)});
    // The digest comes from the note's own signature, so an answer agrees with the note unless the
    // test passes another value for {DIGEST}.
    outras.push_back({"{DIGEST}", n.NFe().signature.DigestValue});
    outras.push_back({"{NREC}", kRecibo});
    return Resposta(arquivo, outras);
  }

  std::string arquivo(const std::string& nome) const { return LerTexto(pasta + "/" + nome); }
  bool existe(const std::string& nome) const { return fs::exists(pasta + "/" + nome); }

  std::vector<std::string> arquivos() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(pasta)) r.push_back(e.path().filename().string());
    // A directory is listed in no defined order; sorting lets a test compare the whole list at
    // once.
    std::sort(r.begin(), r.end());
    return r;
  }

  // The note's file holds its signed NFe, whole.
  void notaAssinadaNoDisco(NotaDeTeste& n) {
    const std::string nome = SomenteDigitos(n.NFe().infNFe.ID) + "-nfe.xml";
    // A failed ASSERT leaves this helper but not the test that called it, so the checks after the
    // call still run.
    ASSERT_TRUE(existe(nome));
    const std::string assinado = n.XmlAssinado();
    // The comparison runs from "<NFe" through the closing tag, whose length is the 6 added below.
    // It leaves out the XML declaration and the nfeProc wrapper, so the check holds for a signed
    // note and for a processed one alike.
    const std::string nfe = assinado.substr(assinado.find("<NFe"));
    EXPECT_NE(std::string::npos, arquivo(nome).find(nfe.substr(0, nfe.find("</NFe>") + 6)));
  }

  // An event of the test company for the note with this key, in the component's batch.
  TInfEvento& evento(const std::string& chave, TdfeTpEvento tipo, int seq) {
    TInfEvento& e = componente.EventoNFe.evento.Add().infEvento;
    e.chNFe = chave;
    e.CNPJ = "11222333000181";
    // The minute follows the sequence, 15:00 for the first event and 15:01 for the second, so that
    // two events of one note do not share a time.
    e.dhEvento = DataHora(2015, 3, 10, 15, seq - 1, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = seq;
    return e;
  }

  TInfEvento& cancelamento(const std::string& chave) {
    TInfEvento& e = evento(chave, teCancelamento, 1);
    // The details a cancellation needs: a protocol of the note and a justification of at least 15
    // characters.
    e.detEvento.nProt = "135150000000101";
    e.detEvento.xJust = "Cancelamento por erro de digitacao";
    return e;
  }

  template <class E = ENfxNFeException>
  std::string falhaDeEnvia() {
    // Sends the notes as asynchronous batch 123 and returns the text of the error. The template
    // argument is the type the test demands: ENfxNFeSemResposta stands for an unknown outcome. An
    // exception that is not of the type escapes and fails the test; no exception at all is
    // recorded as a failure and gives an empty text.
    try {
      ws.Envia("123", false);
    } catch (const E& e) {
      return e.what();
    }
    ADD_FAILURE() << "Envia did not raise the expected error";
    return {};
  }
};

}  // namespace

TEST_F(Fluxos, AuthorisedNoteTakesItsProtocolAndBecomesAProcessedNote) {
  NotaDeTeste& n = nota();
  // The asynchronous path takes two answers: the first hands over the receipt, the second, asked
  // for with that receipt, brings the protocol. Queuing them the other way round would break the
  // flow.
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-autorizado.xml", n));
  EXPECT_TRUE(ws.Envia("123", false));

  EXPECT_TRUE(n.Confirmada);
  EXPECT_FALSE(n.Pendente);
  EXPECT_EQ("Autorizado o uso da NF-e", n.Mensagem);
  EXPECT_EQ("135150000000101", n.NFe().procNFe.nProt);
  EXPECT_EQ(100, n.NFe().procNFe.cStat);
  // One pause comes before the first result query. The states below show that the send and the
  // query each set a state of their own and go back to 0.
  EXPECT_EQ(std::vector<unsigned>{500}, componente.pausas);
  EXPECT_EQ((std::vector<int>{2, 0, 3, 0}), componente.estados);
  EXPECT_EQ(0, componente.Status());

  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(2u, reqs.size());
  // The batch send: SOAP 1.2 envelope, the header with state and data version, the signed note.
  const auto& envio = reqs[0];
  EXPECT_EQ("POST /ws/nfeautorizacao.asmx HTTP/1.1", envio.linha);
  EXPECT_EQ("homologacao.nfe.fazenda.sp.gov.br", envio.Cabecalho("Host"));
  EXPECT_EQ("application/soap+xml", envio.Cabecalho("Content-Type"));
  EXPECT_EQ("\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeAutorizacao\"", envio.Cabecalho("SOAPAction"));
  EXPECT_NE(std::string::npos, envio.certificado.find("EMPRESA TESTE LTDA"));
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  const std::string nfe = n.XmlAssinado().substr(n.XmlAssinado().find("<NFe"));
  // The whole body is compared, not a fragment. The signed note has to enter the envelope
  // unchanged, without its XML declaration, because a change inside the signed part would
  // invalidate the signature. The argument false of Envia shows up as indSinc 0.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header>"
            "<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeAutorizacao\"><cUF>35</cUF>"
            "<versaoDados>3.10</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body>"
            "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeAutorizacao\">"
            "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><idLote>123</idLote>"
            "<indSinc>0</indSinc>" +
                nfe.substr(0, nfe.find("</NFe>") + 6) +
                "</enviNFe></nfeDadosMsg></soap12:Body></soap12:Envelope>",
            envio.corpo);
  // The result query by the receipt.
  EXPECT_EQ("POST /ws/nferetautorizacao.asmx HTTP/1.1", reqs[1].linha);
  EXPECT_EQ("\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeRetAutorizacao\"", reqs[1].Cabecalho("SOAPAction"));
  EXPECT_NE(std::string::npos, reqs[1].corpo.find("<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                                  "versao=\"3.10\"><tpAmb>2</tpAmb><nRec>351000012345678</nRec>"
                                                  "</consReciNFe>"));

  // The files: requests and answers named as the services name them, and the processed note.
  const std::vector<std::string> esperados = {"123-env-lot-soap.xml",          "123-env-lot.xml",
                                              "123-rec-soap.xml",              "123-rec.xml",
                                              std::string(kRecibo) + "-ped-rec-soap.xml", std::string(kRecibo) + "-ped-rec.xml",
                                              std::string(kRecibo) + "-pro-rec-soap.xml", std::string(kRecibo) + "-pro-rec.xml",
                                              chave + "-nfe.xml"};
  // Comparing complete lists also catches a file too many. The expected names must stand in sorted
  // order: batch number, receipt, then key.
  EXPECT_EQ(esperados, arquivos());
  EXPECT_NE(std::string::npos, arquivo("123-env-lot.xml").find("<enviNFe"));
  EXPECT_NE(std::string::npos, arquivo(std::string(kRecibo) + "-pro-rec.xml").find("<cStat>104</cStat>"));
  const std::string proc = arquivo(chave + "-nfe.xml");
  EXPECT_NE(std::string::npos, proc.find("<nfeProc versao=\"3.10\""));
  EXPECT_NE(std::string::npos, proc.find("<nProt>135150000000101</nProt>"));
  notaAssinadaNoDisco(n);
  // The signature still holds in the processed note.
  std::string saida;
  // Wrapping the note in nfeProc must leave the signed element as it was; an outside tool confirms
  // it on the file itself.
  EXPECT_EQ(0, VerificarComXmlsec1(proc, "infNFe", Certificados().empresa.pem, false, &saida)) << saida;
}

TEST_F(Fluxos, BatchInProcessIsQueriedAgainAfterGrowingPauses) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-em-processamento.xml", n));
  servidor.Responder(resposta("lote-em-processamento.xml", n));
  servidor.Responder(resposta("lote-autorizado.xml", n));
  EXPECT_TRUE(ws.Envia("123", false));
  EXPECT_TRUE(n.Confirmada);
  // The pauses double from 500 to 1000 and 2000. Two answers say "in process" and the third
  // settles it, which with the send makes four requests.
  EXPECT_EQ((std::vector<unsigned>{500, 1000, 2000}), componente.pausas);
  EXPECT_EQ(4u, servidor.Requisicoes().size());
}

TEST_F(Fluxos, QueriesAreBoundedAndABatchStillInProcessIsNoSuccess) {
  NotaDeTeste& n = nota();
  componente.configuracoes.WebServices().SetIntervaloTentativas(2000);
  servidor.Responder(resposta("lote-recebido.xml", n));
  // Five answers are queued and three are taken. The surplus shows that the service stopped by its
  // own limit and not because the peer had nothing more to give.
  for (int i = 0; i < 5; ++i) servidor.Responder(resposta("lote-em-processamento.xml", n));
  EXPECT_EQ("Lote em processamento", falhaDeEnvia());
  // Tentativas 2: three queries, the pauses of the setting between them.
  EXPECT_EQ(4u, servidor.Requisicoes().size());
  EXPECT_EQ((std::vector<unsigned>{500, 2000, 2000}), componente.pausas);
  EXPECT_FALSE(n.Confirmada);
  notaAssinadaNoDisco(n);
  // An error is logged with the prefix "ERRO: ", and the state returns to 0 although the call
  // ended in an exception.
  EXPECT_EQ("ERRO: Lote em processamento", componente.log.back());
  EXPECT_EQ(0, componente.Status());
}

TEST_F(Fluxos, DeniedNoteIsReportedAsDeniedAndKeepsItsProtocol) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-denegado.xml", n));
  // The text lists the notes not confirmed, one line for each as number, arrow and reason, with
  // CRLF endings.
  EXPECT_EQ("Nota(s) não confirmadas:\r\n123->Uso Denegado : Irregularidade fiscal do emitente\r\n", falhaDeEnvia());
  EXPECT_FALSE(n.Confirmada);
  // Pendente means that the outcome is unknown. A denial is a definite outcome, so the note is
  // neither confirmed nor pending, yet it keeps its protocol.
  EXPECT_FALSE(n.Pendente);
  EXPECT_EQ(110, n.NFe().procNFe.cStat);
  EXPECT_EQ("135150000000110", n.NFe().procNFe.nProt);
  // The denial protocol travels with the document: the number is used.
  const std::string proc = arquivo(SomenteDigitos(n.NFe().infNFe.ID) + "-nfe.xml");
  EXPECT_NE(std::string::npos, proc.find("<cStat>110</cStat>"));
  EXPECT_NE(std::string::npos, proc.find("<nProt>135150000000110</nProt>"));
}

TEST_F(Fluxos, ThePeerAddsUpEveryTotalAgainstTheItemsAndRefusesOneThatDiffers) {
  // Two items of 100,00 and 50,00 carrying 10,00 and 5,00 of freight, ICMS on the first; the
  // totals as the case writes them. A figure no item makes is refused in the note's protocol.
  auto documento = [](int nNF, const std::string& vBC, const std::string& vFrete, const std::string& vNF) {
    // The five markers are filled in for each item. Each occurs once in the template, so replacing
    // its first occurrence is enough; a marker that is not there would make replace throw.
    const std::string item = "<det nItem=\"%N\"><prod><vProd>%P</vProd><vFrete>%F</vFrete></prod><imposto><ICMS>"
                             "<ICMS00><vBC>%B</vBC><vICMS>%I</vICMS></ICMS00></ICMS></imposto></det>";
    auto troca = [](std::string t, std::vector<std::pair<std::string, std::string>> v) {
      for (const auto& [de, para] : v) t.replace(t.find(de), de.size(), para);
      return t;
    };
    // A minimal note: just the elements needed for adding up the totals. The arguments vary the
    // three totals under test, while vICMS and vProd stay at the correct 19.80 and 150.00.
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + ChaveDeTeste(nNF) +
           "\" versao=\"3.10\"><ide><cUF>35</cUF><nNF>" + std::to_string(nNF) + "</nNF></ide>" +
           troca(item, {{"%N", "1"}, {"%P", "100.00"}, {"%F", "10.00"}, {"%B", "110.00"}, {"%I", "19.80"}}) +
           troca(item, {{"%N", "2"}, {"%P", "50.00"}, {"%F", "5.00"}, {"%B", "0.00"}, {"%I", "0.00"}}) +
           "<total><ICMSTot><vBC>" + vBC + "</vBC><vICMS>19.80</vICMS><vBCST>0.00</vBCST><vST>0.00</vST>"
           "<vProd>150.00</vProd><vFrete>" + vFrete + "</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc>"
           "<vII>0.00</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"
           "<vNF>" + vNF + "</vNF></ICMSTot></total></infNFe></NFe>";
  };
  struct Caso {
    const char* nome;
    const char *vBC, *vFrete, *vNF;
    const char* veredito;
  };
  // The items make 100.00 + 50.00 = 150.00 of goods and 10.00 + 5.00 = 15.00 of freight, hence
  // 165.00 for the note; the ICMS base is 100.00 + 10.00 = 110.00. The second case agrees with
  // itself (150.00 + 30.00 = 180.00) and is wrong only against the items. In each of the last
  // three cases the peer finds one kind of difference.
  const std::vector<Caso> casos = {
      {"totais dos itens", "110.00", "15.00", "165.00", "ok"},
      {"frete que os itens nao levam", "110.00", "30.00", "180.00",
       "535 Rejeicao: Total do Frete difere do somatorio dos itens"},
      {"vNF sem o frete", "110.00", "15.00", "150.00",
       "610 Rejeicao: Total da NF difere do somatorio dos Valores compoe o valor Total da NF."},
      {"base do ICMS sem o frete", "100.00", "15.00", "165.00",
       "531 Rejeicao: Total da BC ICMS difere do somatorio dos itens"},
  };
  int numero = 200;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    componente.notas.Clear();
    // A new number gives each case its own key, 201 to 204, so no note is a repeat of the one
    // before.
    ++numero;
    std::string mensagem, assinado;
    ASSERT_TRUE(NotaUtil::AssinarXml(documento(numero, c.vBC, c.vFrete, c.vNF),
                                     *componente.configuracoes.Certificados().CarregarCertificado(), mensagem, assinado))
        << mensagem;
    NotaDeTeste& n = componente.notas.Add(std::make_unique<NotaDeTeste>(componente.configuracoes, assinado, numero));
    // The server keeps its requests from one case to the next; this count is the index of the
    // first request of the present case.
    const std::size_t antes = servidor.Requisicoes().size();
    const std::string chave = ChaveDeTeste(numero);
    // The key is passed explicitly, and as a caller's marker it wins over the one resposta would
    // take from the note.
    const std::vector<std::pair<std::string, std::string>> marcas = {{"{CHAVE}", chave}};
    servidor.Responder(resposta("lote-recebido.xml", n, marcas));
    // The authorising answer is queued in the refused cases too. It is the peer's own sum that
    // turns the protocol into a refusal.
    servidor.Responder(resposta("lote-autorizado.xml", n, marcas));
    const bool aceita = std::string(c.veredito) == "ok";
    if (aceita)
      EXPECT_TRUE(ws.Envia("123", false));
    else
      EXPECT_NE(std::string::npos, falhaDeEnvia().find(std::string(c.veredito).substr(4)));
    const auto reqs = servidor.Requisicoes();
    ASSERT_EQ(antes + 2, reqs.size());
    EXPECT_EQ(c.veredito, reqs[antes].totais);
    // The result query carries no note and therefore no totals to add up.
    EXPECT_TRUE(reqs[antes + 1].totais.empty());
    EXPECT_EQ(aceita, n.Confirmada);
    // atoi reads the code at the start of the verdict, 535 for example, and stops at the blank;
    // the text check above skips the same four characters.
    EXPECT_EQ(aceita ? 100 : std::atoi(c.veredito), n.NFe().procNFe.cStat);
    EXPECT_EQ(aceita, !n.NFe().procNFe.nProt.empty());
  }
}

TEST_F(Fluxos, BatchRejectedBySchemaIsARefusalAndTheSignedNoteStays) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-rejeitado-schema.xml", n));
  EXPECT_EQ("Rejeicao: Falha no Schema XML do lote de NFe", falhaDeEnvia());
  // A refusal of the whole batch gives no receipt, so there is nothing to query and the flow ends
  // after one request.
  EXPECT_EQ(1u, servidor.Requisicoes().size());
  EXPECT_FALSE(n.Confirmada);
  EXPECT_FALSE(n.Pendente);
  notaAssinadaNoDisco(n);
  EXPECT_TRUE(existe("123-rec.xml"));
}

// After the duplicate answer the flow asks for the note's situation by its key and takes the
// protocol from there. The fixture's number ends in 777, unlike the 101 of the authorising answer,
// so the checks show which answer it came from.
TEST_F(Fluxos, DuplicateNoteTakesTheProtocolTheAuthorityHolds) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-duplicidade.xml", n));
  servidor.Responder(resposta("situacao-autorizada.xml", n));
  EXPECT_TRUE(ws.Envia("123", false));
  EXPECT_TRUE(n.Confirmada);
  EXPECT_EQ("135150000000777", n.NFe().procNFe.nProt);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(3u, reqs.size());
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  EXPECT_EQ("POST /ws/nfeconsulta2.asmx HTTP/1.1", reqs[2].linha);
  EXPECT_EQ("\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeConsulta2\"", reqs[2].Cabecalho("SOAPAction"));
  EXPECT_NE(std::string::npos, reqs[2].corpo.find("<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                                  "versao=\"3.10\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>" +
                                                  chave + "</chNFe></consSitNFe>"));
  EXPECT_TRUE(existe(chave + "-ped-sit.xml"));
  EXPECT_TRUE(existe(chave + "-sit.xml"));
  // The processed note carries the protocol of this situation answer.
  EXPECT_NE(std::string::npos, arquivo(chave + "-nfe.xml").find("<nProt>135150000000777</nProt>"));
}

TEST_F(Fluxos, SendThatTimesOutIsNoRefusalTheSituationQueryTakesTheProtocol) {
  NotaDeTeste& n = nota();
  // The queued answer is held back longer than this limit, so the peer receives the batch and the
  // client gives up waiting. The note may have been authorised, which is why the flow asks for its
  // situation instead of reporting a refusal.
  componente.Conexao.TempoLimite = 800;
  servidor.Responder(resposta("lote-recebido.xml", n), 200, 3);
  servidor.Responder(resposta("situacao-autorizada.xml", n));
  EXPECT_TRUE(ws.Envia("123", false));
  EXPECT_TRUE(n.Confirmada);
  EXPECT_FALSE(n.Pendente);
  EXPECT_EQ("135150000000777", n.NFe().procNFe.nProt);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(2u, reqs.size());
  EXPECT_NE(std::string::npos, reqs[1].corpo.find("<consSitNFe"));
  EXPECT_NE(std::string::npos, arquivo(SomenteDigitos(n.NFe().infNFe.ID) + "-nfe.xml").find("<nfeProc"));
  bool registrouErro = false;
  // The error of the first attempt has to be in the log even though the call as a whole succeeds;
  // it may stand at any position, as later steps log too.
  for (const std::string& l : componente.log) registrouErro = registrouErro || l.find("ERRO: Erro: Requisição não enviada.") == 0;
  EXPECT_TRUE(registrouErro);
}

TEST_F(Fluxos, NoteTheAuthorityDoesNotKnowYetStaysPendingWithItsSignedXml) {
  NotaDeTeste& n = nota();
  componente.Conexao.TempoLimite = 800;
  servidor.Responder(resposta("lote-recebido.xml", n), 200, 3);
  servidor.Responder(resposta("situacao-inexistente.xml", n));
  // That the authority does not know the key yet is no proof that the batch was lost. The error
  // type says the outcome is open, and the text gives both the failed send and the result of the
  // situation query.
  const std::string texto = falhaDeEnvia<ENfxNFeSemResposta>();
  EXPECT_NE(std::string::npos, texto.find("Nota(s) não confirmadas:\r\n123->Envio sem resposta: ")) << texto;
  EXPECT_NE(std::string::npos, texto.find("Situação consultada: Rejeicao: NF-e nao consta na base de dados da SEFAZ"));
  EXPECT_TRUE(n.Pendente);
  EXPECT_FALSE(n.Confirmada);
  EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
  notaAssinadaNoDisco(n);
}

TEST_F(Fluxos, LostConnectionOnTheResultQueryIsSettledBySituation) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-recebido.xml", n));
  // The last argument makes the peer drop the connection without answering. The batch has already
  // been accepted by then, so the situation query must settle the note.
  servidor.Responder("", 200, 0, true);
  servidor.Responder(resposta("situacao-autorizada.xml", n));
  EXPECT_TRUE(ws.Envia("123", false));
  EXPECT_TRUE(n.Confirmada);
  EXPECT_EQ(3u, servidor.Requisicoes().size());
}

TEST_F(Fluxos, MalformedAnswerIsNoRefusal) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-recebido.xml", n));
  // The answer breaks off in the middle of a tag. Being unreadable, it says nothing about the
  // note, and the flow turns to the situation query as it does after a lost connection.
  servidor.Responder(resposta("resposta-malformada.xml", n));
  servidor.Responder(resposta("situacao-autorizada.xml", n));
  EXPECT_TRUE(ws.Envia("123", false));
  EXPECT_TRUE(n.Confirmada);
  // The answer that could not be read is kept as it came.
  EXPECT_NE(std::string::npos, arquivo(std::string(kRecibo) + "-pro-rec-soap.xml").find("<nRec>351000012345678</nR"));
}

TEST_F(Fluxos, HtmlErrorPageLeavesTheNotePendingWhenTheSituationIsUnknownToo) {
  NotaDeTeste& n = nota();
  // Two error pages are needed, one for the send and one for the situation query that follows it.
  // With both unanswered the note has to stay pending, its signed XML on disk.
  servidor.Responder(Resposta("pagina-erro.html"), 503, 0, false, "text/html");
  servidor.Responder(Resposta("pagina-erro.html"), 503, 0, false, "text/html");
  const std::string texto = falhaDeEnvia<ENfxNFeSemResposta>();
  EXPECT_NE(std::string::npos, texto.find("Erro: Requisição não enviada.\r\nService Unavailable")) << texto;
  EXPECT_TRUE(n.Pendente);
  notaAssinadaNoDisco(n);
}

TEST_F(Fluxos, SynchronousSendAuthorisesAtOnceAndADeniedOneIsNoSuccess) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("sincrono-processado.xml", n, {{"{CSTAT}", "100"}, {"{MOTIVO}", "Autorizado o uso da NF-e"}}));
  EXPECT_TRUE(ws.Envia("77", true));
  EXPECT_TRUE(n.Confirmada);
  EXPECT_EQ("135150000000201", n.NFe().procNFe.nProt);
  auto reqs = servidor.Requisicoes();
  // With a synchronous answer the protocol is already there: one request, indSinc 1, no receipt
  // query, and the answer saved under the batch number as 77-pro-lot.xml.
  ASSERT_EQ(1u, reqs.size());
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<idLote>77</idLote><indSinc>1</indSinc>"));
  EXPECT_TRUE(existe("77-pro-lot.xml"));
  EXPECT_NE(std::string::npos, arquivo(SomenteDigitos(n.NFe().infNFe.ID) + "-nfe.xml").find("<nfeProc"));

  // The first note leaves the list so that the second batch holds the denied one alone; from here
  // on the checks use d and no longer n.
  componente.notas.Clear();
  NotaDeTeste& d = nota(124);
  servidor.Responder(resposta("sincrono-processado.xml", d, {{"{CSTAT}", "110"}, {"{MOTIVO}", "Uso Denegado"}}));
  try {
    ws.Envia("78", true);
    ADD_FAILURE() << "a denied note was reported as sent";
  } catch (const ENfxNFeException& e) {
    // In the synchronous path the error is the bare reason, without the heading and the number
    // that the receipt path puts before it.
    EXPECT_STREQ("Uso Denegado", e.what());
  }
  EXPECT_FALSE(d.Confirmada);
  EXPECT_EQ(110, d.NFe().procNFe.cStat);
  EXPECT_NE(std::string::npos, arquivo(SomenteDigitos(d.NFe().infNFe.ID) + "-nfe.xml").find("<cStat>110</cStat>"));
}

TEST_F(Fluxos, ResendOfAnAuthorisedNoteKeepsItsProtocol) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-autorizado.xml", n));
  ASSERT_TRUE(ws.Envia("123", false));
  // The second batch gets a duplicate answer, but the note already holds its protocol from the
  // first. It counts as confirmed and the number ending in 101 stays; a third request in this
  // round would mean that a situation query was made.
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-duplicidade.xml", n));
  EXPECT_TRUE(ws.Envia("124", false));
  EXPECT_TRUE(n.Confirmada);
  EXPECT_EQ("135150000000101", n.NFe().procNFe.nProt);
  EXPECT_EQ(4u, servidor.Requisicoes().size());  // no situation query was needed
}

TEST_F(Fluxos, StatusServiceReadsAnEscapedAnswerUnescapingOnce) {
  servidor.Responder(Resposta("status-em-operacao-escapado.xml"));
  // With this switch on, the answer to the status query itself sets AguardarConsultaRet, checked
  // below as 3000.
  componente.configuracoes.WebServices().AjustaAguardaConsultaRet = true;
  EXPECT_TRUE(ws.StatusServico.Processar());
  EXPECT_EQ(107, ws.StatusServico.cStat);
  EXPECT_EQ("Serviço em Operação", ws.StatusServico.xMotivo);
  // The answer is escaped inside its envelope and is unescaped exactly once. An entity that was
  // itself escaped therefore remains as "&lt;"; unescaping a second time would turn it into a tag
  // character.
  EXPECT_EQ("Tempo &lt; 5s & estável", ws.StatusServico.xObs);
  EXPECT_EQ("Serviço em Operação\r\nTempo &lt; 5s & estável", ws.StatusServico.Mensagem);
  EXPECT_EQ(3000u, componente.configuracoes.WebServices().AguardarConsultaRet);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST /ws/nfestatusservico2.asmx HTTP/1.1", reqs[0].linha);
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                                  "versao=\"3.10\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"));
  const std::vector<std::string> arquivosEsperados = {"-ped-sta-soap.xml", "-ped-sta.xml", "-sta-soap.xml", "-sta.xml"};
  const auto feitos = arquivos();
  ASSERT_EQ(4u, feitos.size());
  // The names differ from run to run in their first fourteen characters, which are cut off before
  // comparing the suffixes.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(arquivosEsperados[i], feitos[i].substr(14)) << feitos[i];
  EXPECT_NE(std::string::npos, componente.log.back().find("Status Código : 107\r\n"));
}

TEST_F(Fluxos, StatusOtherThanInOperationAndAnErrorPage) {
  servidor.Responder(Resposta("status-paralisado.xml"));
  // A service that answers but is not in operation gives false with a message. Only a failed
  // exchange, as with the page below, raises an exception, and that one opens with the name of the
  // service.
  EXPECT_FALSE(ws.StatusServico.Processar());
  EXPECT_EQ("Servico Paralisado Momentaneamente (curto prazo)\r\nVolta &lt;logo&gt;", ws.StatusServico.Mensagem);

  servidor.Responder(Resposta("pagina-erro.html"), 503, 0, false, "text/html");
  try {
    ws.StatusServico.Processar();
    ADD_FAILURE() << "no error";
  } catch (const ENfxNFeException& e) {
    EXPECT_STREQ("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n- "
                 "Erro: Requisição não enviada.\r\nService Unavailable",
                 e.what());
  }
  EXPECT_EQ(0, componente.Status());
}

TEST_F(Fluxos, OnlyTheSoapFilesWhenOnlyTheServicesSwitchIsOn) {
  // Two switches govern the files: this one the plain XML documents, the one of WebServices the
  // SOAP envelopes. Turning off the first leaves two files, request and answer; turning off both
  // leaves none.
  componente.configuracoes.Geral().Salvar = false;
  servidor.Responder(Resposta("status-paralisado.xml"));
  ws.StatusServico.Processar();
  for (const std::string& f : arquivos()) EXPECT_NE(std::string::npos, f.find("-soap.xml")) << f;
  EXPECT_EQ(2u, arquivos().size());
  componente.configuracoes.WebServices().Salvar = false;
  servidor.Responder(Resposta("status-paralisado.xml"));
  // The two files of the first query must go before the second one runs. The folder is made again
  // because listing a folder that does not exist throws.
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  ws.StatusServico.Processar();
  EXPECT_TRUE(arquivos().empty());
}

TEST_F(Fluxos, NoEndpointStopsBeforeAnythingIsSent) {
  // This form of issue has no address for the state, and that must be found out before the
  // exchange begins: no state is set and the peer sees no request.
  componente.configuracoes.Geral().SetFormaEmissao(teSVCSP);
  try {
    ws.StatusServico.Processar();
    ADD_FAILURE() << "no error";
  } catch (const ENfxNFeException& e) {
    EXPECT_STREQ("URL não disponível para o estado solicitado.", e.what());
  }
  EXPECT_TRUE(componente.estados.empty());
  EXPECT_TRUE(servidor.Requisicoes().empty());
}

TEST_F(Fluxos, SituationAnswerCannotNameAFileOutsideTheSaveFolder) {
  NotaDeTeste& n = nota();
  std::string r = resposta("situacao-inexistente.xml", n);
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  // The 7 is the length of "<chNFe>", so the tag and its 44 digits are replaced together by a text
  // holding a path. The query must go on using the key it was given, both in NFeChave and in the
  // name of the saved answer.
  r.replace(r.find("<chNFe>" + chave), 7 + chave.size(), "<chNFe>../../../tmp/invasao");
  servidor.Responder(r);
  ws.Consulta.NFeChave = chave;
  EXPECT_FALSE(ws.Consulta.Processar());
  EXPECT_EQ(chave, ws.Consulta.NFeChave);
  EXPECT_TRUE(existe(chave + "-sit.xml"));
  for (const std::string& f : arquivos()) EXPECT_EQ(std::string::npos, f.find("invasao")) << f;
}

TEST_F(Fluxos, CancellationEventIsSignedSentAndItsProcessedEventWritten) {
  NotaDeTeste& n = nota();
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  // The event is passed without an Id. Processar completes it, signs it and fills in the answer in
  // the same batch item, so the checks read it after the call.
  TInfEvento& e = cancelamento(chave);
  ws.EnvEvento.idLote = 42;
  servidor.Responder(resposta("evento-registrado.xml", n));
  EXPECT_TRUE(ws.EnvEvento.Processar());

  const std::string id = "ID110111" + chave + "01";
  EXPECT_EQ(id, e.Id);
  const TRetInfEvento& ret = componente.EventoNFe.evento[0].retEvento;
  EXPECT_EQ(135, ret.cStat);
  EXPECT_EQ("135150000000900", ret.nProt);

  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST /ws/recepcaoevento.asmx HTTP/1.1", reqs[0].linha);
  EXPECT_EQ("\"http://www.portalfiscal.inf.br/nfe/wsdl/RecepcaoEvento\"", reqs[0].Cabecalho("SOAPAction"));
  // The part between the tags is the document exactly as it was sent. Its signature is checked
  // here and again in the saved file, since the processed event is put together anew with line
  // breaks around the signed element.
  const std::string envio = Entre(reqs[0].corpo, "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/RecepcaoEvento\">",
                                  "</nfeDadosMsg>");
  EXPECT_EQ(0u, envio.find("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>42</idLote>"
                           "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"" + id + "\">"))
      << envio;
  std::string saida;
  EXPECT_EQ(0, VerificarComXmlsec1(envio, "infEvento", Certificados().empresa.pem, false, &saida)) << saida;

  const std::string proc = arquivo(id.substr(2) + "-procEventoNFe.xml");
  EXPECT_EQ(0u, proc.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<procEventoNFe versao=\"1.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n<evento versao=\"1.00\">\r\n<infEvento Id=\"" + id))
      << proc;
  EXPECT_NE(std::string::npos, proc.find("<nProt>135150000000900</nProt>"));
  EXPECT_EQ(0, VerificarComXmlsec1(proc, "infEvento", Certificados().empresa.pem, false, &saida)) << saida;
  // The stored text and the file must be equal to the last character, so either can serve as the
  // processed event.
  EXPECT_EQ(proc, ret.XML);
  EXPECT_TRUE(existe("42-ped-eve.xml"));
  EXPECT_TRUE(existe("42-eve.xml"));
}

TEST_F(Fluxos, NumberVoidingKeepsTheSignedRequestWithTheAnswer) {
  servidor.Responder(Resposta("inutilizacao.xml", {{"{CSTAT}", "102"}, {"{MOTIVO}", "Inutilizacao de numero homologado"}}));
  ws.InutilizarNumeracao("11.222.333/0001-81", "Numeracao pulada por falha & erro", 15, 55, 1, 10, 12);
  // State 35, year 15, CNPJ 11222333000181 without its punctuation, model 55, series 001, then 10
  // and 12 padded to nine digits each. The same digits name all the files of the voiding.
  const std::string id = "35151122233300018155001000000010000000012";
  EXPECT_EQ("ID" + id, ws.Inutilizacao.ID);
  EXPECT_EQ("135150000000555", ws.Inutilizacao.Protocolo);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST /ws/nfeinutilizacao2.asmx HTTP/1.1", reqs[0].linha);
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<xJust>Numeracao pulada por falha &amp; erro</xJust>"));
  std::string saida;
  const std::string pedido = arquivo(id + "-ped-inu.xml");
  // The justification contains "&", which is written as an entity. The signature must be made over
  // that form, otherwise this check of the saved request would fail.
  EXPECT_EQ(0, VerificarComXmlsec1(pedido, "infInut", Certificados().empresa.pem, false, &saida)) << saida;
  const std::string proc = arquivo(id + "-procInutNFe.xml");
  EXPECT_EQ(0u, proc.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ProcInutNFe versao=\"3.10\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n"));
  EXPECT_NE(std::string::npos, proc.find("<nProt>135150000000555</nProt>"));
  EXPECT_TRUE(existe(id + "-inu.xml"));
}

TEST_F(Fluxos, NumberVoidingRefusals) {
  struct Caso {
    const char* cnpj;
    const char* justificativa;
    const char* erro;
  };
  // The first CNPJ ends in 82 where the valid one ends in 81, so its check digits are wrong. The
  // last justification has 14 characters and a trailing blank: 15 in all, but the blank does not
  // count. All three are stopped before a request is made.
  const Caso casos[] = {
      {"11.222.333/0001-82", "Numeracao pulada por erro", "CNPJ: 11222333000182, inválido."},
      {"11222333000181", "", "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"},
      {"11222333000181", "Catorze letras ",
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"},
  };
  for (const Caso& c : casos) {
    try {
      ws.InutilizarNumeracao(c.cnpj, c.justificativa, 15, 55, 1, 10, 12);
      ADD_FAILURE() << c.erro;
    } catch (const ENfxNFeException& e) {
      EXPECT_STREQ(c.erro, e.what());
    }
  }
  EXPECT_TRUE(servidor.Requisicoes().empty());

  // Answer 563: the voiding document is kept, and the call ends with the reason.
  servidor.Responder(Resposta("inutilizacao.xml", {{"{CSTAT}", "563"}, {"{MOTIVO}", "Rejeicao: Ja existe pedido"}}));
  try {
    ws.InutilizarNumeracao("11222333000181", "Numeracao pulada por erro", 15, 55, 1, 10, 12);
    ADD_FAILURE() << "no error";
  } catch (const ENfxNFeException& e) {
    EXPECT_STREQ("Rejeicao: Ja existe pedido", e.what());
  }
  EXPECT_TRUE(existe("35151122233300018155001000000010000000012-procInutNFe.xml"));
}

TEST_F(Fluxos, SecurityCodeIsNeverWrittenToASavedFile) {
  // State and model are set first because the address of this service depends on them; the request
  // line below shows where it went.
  componente.configuracoes.WebServices().SetUF("AM");
  componente.configuracoes.Geral().SetModeloDF(moNFCe);
  ws.AdministrarCSCNFCe.raizCNPJ = "11222333";
  ws.AdministrarCSCNFCe.indOP = ioRevogaCSC;
  ws.AdministrarCSCNFCe.idCsc = 1;
  ws.AdministrarCSCNFCe.codigoCsc.Definir("SEGREDO012345678");
  servidor.Responder(Resposta("csc-gerado.xml"));
  EXPECT_TRUE(ws.AdministrarCSCNFCe.Processar());
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST /nfce-services/services/CscNFCe HTTP/1.1", reqs[0].linha);
  // The code does travel in the request, where the authority needs it. The rule concerns what
  // stays behind: neither the code sent nor the new one received may appear in the saved files or
  // in the log.
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<codigoCsc>SEGREDO012345678</codigoCsc>"));
  EXPECT_EQ("NOVOCODIGO123456", ws.AdministrarCSCNFCe.RetAdmCSCNFCe->dadosCsc[0].codigoCsc.Usar());
  // The number of files is asserted first; with an empty folder the loop below would pass without
  // having looked at anything.
  ASSERT_EQ(4u, arquivos().size());
  for (const std::string& f : arquivos()) {
    const std::string t = arquivo(f);
    EXPECT_EQ(std::string::npos, t.find("SEGREDO012345678")) << f;
    EXPECT_EQ(std::string::npos, t.find("NOVOCODIGO123456")) << f;
  }
  for (const std::string& l : componente.log) {
    EXPECT_EQ(std::string::npos, l.find("SEGREDO")) << l;
    EXPECT_EQ(std::string::npos, l.find("NOVOCODIGO")) << l;
  }
}

namespace {

// Wraps a hand-written situation document in the envelope and result element of the query service,
// for answers that no fixture covers.
std::string soapDaSituacao(const std::string& documento) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap:Body><nfeConsultaNF2Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeConsulta2\">" +
         documento + "</nfeConsultaNF2Result></soap:Body></soap:Envelope>";
}

// An authorisation whose number ends in 101. The tests put a cancellation with another number
// beside it, so they can tell which of the two was reported.
std::string protocoloDe(const std::string& chave) {
  return "<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + chave +
         "</chNFe><dhRecbto>2015-03-10T14:05:30-03:00</dhRecbto><nProt>135150000000101</nProt><digVal>x</digVal>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

}  // namespace

TEST_F(Fluxos, SituationOfANoteCancelledByTheFormerServiceLeavesItAlone) {
  NotaDeTeste& n = nota();
  componente.configuracoes.Geral().AtualizarXMLCancelado = false;
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  // The signed note is written first, so that there is a file to compare: the query must leave it
  // exactly as it was.
  n.GravarXml("");
  const std::string antes = arquivo(chave + "-nfe.xml");
  servidor.Responder(soapDaSituacao(
      "<retConsSitNFe versao=\"2.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
      "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" + chave + "</chNFe>" +
      protocoloDe(chave) +
      "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><cStat>101</cStat><xMotivo>Cancelada</xMotivo><chNFe>" +
      chave + "</chNFe><dhRecbto>2015-03-11T10:00:00</dhRecbto><nProt>135150000000999</nProt></infCanc></retCancNFe>"
      "</retConsSitNFe>"));
  ws.Consulta.NFeChave = chave;
  EXPECT_TRUE(ws.Consulta.Processar());
  EXPECT_TRUE(ws.Consulta.Cancelada);
  // The answer holds two protocols, and the query reports the cancellation's, 999, with its date.
  // The authorisation's number must not reach the note either, since the note is cancelled.
  EXPECT_EQ("135150000000999", ws.Consulta.Protocolo);
  EXPECT_EQ(DataHora(2015, 3, 11, 10, 0, 0), ws.Consulta.dhRecbto);
  EXPECT_FALSE(n.Confirmada);
  EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
  EXPECT_EQ(antes, arquivo(chave + "-nfe.xml"));
}

TEST_F(Fluxos, SituationWithACancellationEventReportsTheEvent) {
  NotaDeTeste& n = nota();
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  servidor.Responder(soapDaSituacao(
      "<retConsSitNFe versao=\"3.10\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
      "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF><chNFe>" + chave + "</chNFe>" +
      protocoloDe(chave) +
      "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + chave + "01\"><chNFe>" + chave +
      "</chNFe><tpEvento>110111</tpEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
      "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>110111</tpEvento>"
      "<dhRegEvento>2015-03-12T09:00:00-03:00</dhRegEvento><nProt>135150000000900</nProt></infEvento></retEvento>"
      "</procEventoNFe></retConsSitNFe>"));
  ws.Consulta.NFeChave = chave;
  EXPECT_TRUE(ws.Consulta.Processar());
  // The status remains 100, for the authority still answers with the authorisation. Whether the
  // note is cancelled has to be read from Cancelada, which comes from the registered event;
  // protocol and message are the event's as well.
  EXPECT_EQ(100, ws.Consulta.cStat);
  EXPECT_TRUE(ws.Consulta.Cancelada);
  EXPECT_EQ("135150000000900", ws.Consulta.Protocolo);
  EXPECT_EQ("Evento registrado e vinculado a NF-e", ws.Consulta.Mensagem);
  EXPECT_EQ(1, ws.Consulta.procEventoNFe.Count());
  EXPECT_NE(std::string::npos, componente.log.back().find("Protocolo : 135150000000900\r\n"));
}

TEST_F(Fluxos, DpecRegistrationTravelsAsSoap11AndKeepsTheDeclarationWithTheAnswer) {
  NotaDeTeste& n = nota();
  componente.configuracoes.Geral().SetFormaEmissao(teDPEC);
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  const std::string ret = "<retDPEC versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infDPECReg Id=\"RETDPEC1\">"
                          "<tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>124</cStat><xMotivo>DPEC recebido pelo Sistema de "
                          "Contingencia Eletronica</xMotivo><dhRegDPEC>2015-03-10T14:05:00</dhRegDPEC>"
                          "<nRegDPEC>835150000000001</nRegDPEC><chNFe>" + chave + "</chNFe></infDPECReg></retDPEC>";
  // The answer uses the SOAP 1.1 namespace and the matching content type. The request below
  // differs from the other services in the same way: text/xml, the prefix soap, and a header that
  // carries the data version but no state.
  servidor.Responder("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><sceRecepcaoDPECResult "
                     "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/SCERecepcaoRFB\">" + ret +
                     "</sceRecepcaoDPECResult></soap:Body></soap:Envelope>",
                     200, 0, false, "text/xml; charset=utf-8");
  EXPECT_TRUE(ws.EnvDPEC.Processar());
  EXPECT_EQ("835150000000001", ws.EnvDPEC.nRegDPEC);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("POST /SCERecepcaoRFB/SCERecepcaoRFB.asmx HTTP/1.1", reqs[0].linha);
  EXPECT_EQ("hom.nfe.fazenda.gov.br", reqs[0].Cabecalho("Host"));
  EXPECT_EQ("text/xml", reqs[0].Cabecalho("Content-Type"));
  EXPECT_EQ("\"http://www.portalfiscal.inf.br/nfe/wsdl/SCERecepcaoRFB/sceRecepcaoDPEC\"", reqs[0].Cabecalho("SOAPAction"));
  EXPECT_EQ(0u, reqs[0].corpo.find("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                   "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Header>"
                                   "<sceCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/SCERecepcaoRFB\">"
                                   "<versaoDados>1.01</versaoDados></sceCabecMsg></soap:Header><soap:Body>"
                                   "<sceDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/SCERecepcaoRFB\">"));
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<resNFe><chNFe>" + chave + "</chNFe><CPF>11144477735</CPF><UF>MG</UF>"));
  std::string procdpec;
  // The start of the file's name is left open, so the file is looked up by its suffix; the
  // assertion after the loop fails if there is none.
  for (const std::string& f : arquivos())
    if (f.find("-procdpec.xml") != std::string::npos) procdpec = arquivo(f);
  ASSERT_FALSE(procdpec.empty());
  EXPECT_NE(std::string::npos, procdpec.find("<procDPEC>"));
  EXPECT_NE(std::string::npos, procdpec.find("<nRegDPEC>835150000000001</nRegDPEC>"));
  std::string saida;
  const std::string declaracao = Entre(reqs[0].corpo, "<sceDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/SCERecepcaoRFB\">",
                                       "</sceDadosMsg>");
  EXPECT_EQ(0, VerificarComXmlsec1(declaracao, "infDPEC", Certificados().empresa.pem, false, &saida)) << saida;
}

TEST_F(Fluxos, DataMessageOfMoreThan512000CharactersIsNotSent) {
  // These two texts must match what the service writes for batch 123. If they differ by one
  // character, the totals computed below miss the limit by as much.
  const std::string cabeca = "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><idLote>123</idLote>"
                             "<indSinc>0</indSinc>";
  const std::string pe = "</enviNFe>";
  auto notaDeTamanho = [&](std::size_t total) {
    const std::string abre = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + ChaveDeTeste(123) + "\">";
    const std::string fecha = "</infNFe></NFe>";
    // The filler takes up what the fixed parts leave, so the complete data message has exactly the
    // wanted length. The total must be larger than those parts, because the subtraction is
    // unsigned and would wrap round.
    const std::size_t enchimento = total - cabeca.size() - pe.size() - abre.size() - fecha.size();
    return abre + std::string(enchimento, 'x') + fecha;
  };
  // The limit is 500 * 1024 = 512000 characters. 512001 is one too many and is refused before
  // sending; the text still says 500, as the size is given in whole kilobytes.
  componente.notas.Add(std::make_unique<NotaDeTeste>(componente.configuracoes, notaDeTamanho(512001), 123));
  EXPECT_EQ("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: 500 Kbytes", falhaDeEnvia());
  EXPECT_TRUE(servidor.Requisicoes().empty());

  componente.notas.Clear();
  NotaDeTeste& exata = componente.notas.Add(std::make_unique<NotaDeTeste>(componente.configuracoes, notaDeTamanho(512000), 123));
  // At exactly 512000 the message goes out. The refusal queued here is just a short way to end the
  // flow: getting it back proves that the peer was reached.
  servidor.Responder(resposta("lote-rejeitado-schema.xml", exata));
  EXPECT_EQ("Rejeicao: Falha no Schema XML do lote de NFe", falhaDeEnvia());
  ASSERT_EQ(1u, servidor.Requisicoes().size());
}

TEST_F(Fluxos, LoggedAnswersAreShownWhenTheSettingAsks) {
  std::vector<std::string> mostrados;
  // The callback collects what the component wants to show. It is set from the start, so the empty
  // list after the first query shows that the setting, not a missing handler, kept it silent.
  componente.OnMostrarMensagem = [&](const std::string& t) { mostrados.push_back(t); };
  servidor.Responder(Resposta("status-paralisado.xml"));
  ws.StatusServico.Processar();
  EXPECT_TRUE(mostrados.empty());
  componente.configuracoes.WebServices().Visualizar = true;
  servidor.Responder(Resposta("status-paralisado.xml"));
  ws.StatusServico.Processar();
  ASSERT_EQ(1u, mostrados.size());
  EXPECT_EQ(0u, mostrados[0].find("Versão Layout : 3.10\r\nAmbiente : 2\r\n"));
}

TEST_F(Fluxos, SynchronousAskOfLayout200IsAnsweredAsynchronouslyAndTheResultIsStillQueried) {
  NotaDeTeste& n = nota();
  componente.configuracoes.Geral().VersaoDF = ve200;
  // Turns the fixtures of layout 3.10 into answers of layout 2.00 by renaming the result elements
  // and the version. The search goes on after each replacement, so a replaced text is not examined
  // again.
  auto layout2 = [&](const std::string& fixture) {
    std::string r = resposta(fixture, n);
    for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
             {"nfeAutorizacaoLoteResult", "nfeRecepcaoLote2Result"},
             {"nfeRetAutorizacaoLoteResult", "nfeRetRecepcao2Result"},
             {"versao=\"3.10\"", "versao=\"2.00\""}})
      for (std::size_t p = r.find(de); p != std::string::npos; p = r.find(de, p + para.size())) r.replace(p, de.size(), para);
    return r;
  };
  servidor.Responder(layout2("lote-recebido.xml"));
  servidor.Responder(layout2("lote-autorizado.xml"));
  // Synchronous sending is asked for, but the 2.00 request has no indSinc to say so. The flow must
  // go by the answer, which is a receipt, and query the result.
  EXPECT_TRUE(ws.Envia("9", true));
  EXPECT_TRUE(n.Confirmada);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(2u, reqs.size());
  EXPECT_EQ("POST /nfeweb/services/NfeRecepcao2.asmx HTTP/1.1", reqs[0].linha);
  EXPECT_EQ(std::string::npos, reqs[0].corpo.find("indSinc"));
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">"));
  EXPECT_EQ("POST /nfeweb/services/NfeRetRecepcao2.asmx HTTP/1.1", reqs[1].linha);
}

TEST_F(Fluxos, DuplicateWithAnotherKeyReportsTheNoteTheAuthorityHolds) {
  NotaDeTeste& n = nota();
  const std::string outra = ChaveDeTeste(999);
  std::string r = resposta("lote-duplicidade.xml", n);
  const std::string de = "<cStat>204</cStat><xMotivo>Rejeicao: Duplicidade de NF-e [nRec:351000000099999]</xMotivo>";
  // The reason now names another key in brackets, and the flow has to take that key for its
  // situation query, as the last check shows.
  r.replace(r.find(de), de.size(),
            "<cStat>539</cStat><xMotivo>Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso [chNFe:" + outra +
                "][nRec:351000000099999]</xMotivo>");
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(r);
  std::string situacao = resposta("situacao-autorizada.xml", n);
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  // Each replacement puts 44 digits in place of 44, and the search can resume at the same position
  // because the new key differs from the old one.
  for (std::size_t p = situacao.find(chave); p != std::string::npos; p = situacao.find(chave, p)) situacao.replace(p, 44, outra);
  servidor.Responder(situacao);
  const std::string texto = falhaDeEnvia();
  EXPECT_NE(std::string::npos, texto.find("NF-e autorizada com a chave " + outra + ", protocolo 135150000000777")) << texto;
  EXPECT_FALSE(n.Confirmada);
  // The authority holds another document under this number, so the protocol goes into the error
  // text and not onto the note, which keeps the refusal 539.
  EXPECT_EQ(539, n.NFe().procNFe.cStat);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(3u, reqs.size());
  EXPECT_NE(std::string::npos, reqs[2].corpo.find("<chNFe>" + outra + "</chNFe>"));
}

TEST_F(Fluxos, ProtocolWhoseDigestDiffersFromTheSignedNoteIsNotTakenAndTheNoteStaysPending) {
  NotaDeTeste& n = nota();
  componente.configuracoes.Geral().ValidarDigest = true;
  servidor.Responder(resposta("lote-recebido.xml", n));
  // The caller's marker wins over the note's own digest, so the answer authorises a document that
  // is not the one signed here. Its protocol is left aside, and the error type marks the outcome
  // as unknown rather than refused.
  servidor.Responder(resposta("lote-autorizado.xml", n, {{"{DIGEST}", "outroDigest="}}));
  EXPECT_EQ("Nota(s) não confirmadas:\r\n123->DigestValue do documento " + SomenteDigitos(n.NFe().infNFe.ID) +
                " não confere.\r\n",
            falhaDeEnvia<ENfxNFeSemResposta>());
  EXPECT_FALSE(n.Confirmada);
  EXPECT_TRUE(n.Pendente);
  EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
}

TEST_F(Fluxos, OneMismatchingDigestInABatchLeavesThatNotePendingAndTheOthersTakeTheirProtocols) {
  componente.configuracoes.Geral().ValidarDigest = true;
  NotaDeTeste& boa = nota(123);
  NotaDeTeste& divergente = nota(124);
  const std::string chaveBoa = SomenteDigitos(boa.NFe().infNFe.ID);
  const std::string chaveDivergente = SomenteDigitos(divergente.NFe().infNFe.ID);
  servidor.Responder(resposta("lote-recebido.xml", boa));
  // The mismatching protocol comes first in the answer.
  servidor.Responder(resposta("lote-digest-divergente.xml", boa, {{"{CHAVE2}", chaveDivergente}}));
  // The call returns true although one note was left out. A caller must therefore look at Pendente
  // of the notes, or at the message of RetRecepcao, to learn about the other one.
  EXPECT_TRUE(ws.Envia("123", false));

  EXPECT_TRUE(boa.Confirmada);
  EXPECT_FALSE(boa.Pendente);
  EXPECT_EQ("135150000000101", boa.NFe().procNFe.nProt);
  EXPECT_NE(std::string::npos, arquivo(chaveBoa + "-nfe.xml").find("<nProt>135150000000101</nProt>"));

  EXPECT_FALSE(divergente.Confirmada);
  EXPECT_TRUE(divergente.Pendente);
  EXPECT_EQ("DigestValue do documento " + chaveDivergente + " não confere.", divergente.Mensagem);
  EXPECT_TRUE(divergente.NFe().procNFe.nProt.empty());
  EXPECT_EQ(std::string::npos, arquivo(chaveDivergente + "-nfe.xml").find("<nfeProc"));
  notaAssinadaNoDisco(divergente);
  // The answer is kept, for whoever must examine it.
  EXPECT_NE(std::string::npos, arquivo(std::string(kRecibo) + "-pro-rec.xml").find("outroDigestQueNaoConfere="));
  EXPECT_EQ("Nota(s) não confirmadas:\r\n124->DigestValue do documento " + chaveDivergente + " não confere.\r\n",
            ws.RetRecepcao.Mensagem);
}

TEST_F(Fluxos, SynchronousAnswerWithAMismatchingDigestIsKeptInItsFileAndTheNoteStaysPending) {
  NotaDeTeste& n = nota();
  componente.configuracoes.Geral().ValidarDigest = true;
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  servidor.Responder(resposta("sincrono-digest-divergente.xml", n));
  try {
    ws.Envia("77", true);
    ADD_FAILURE() << "a protocol of another document was taken";
  } catch (const ENfxNFeSemResposta& e) {
    EXPECT_STREQ(("Nota(s) não confirmadas:\r\n123->DigestValue do documento " + chave + " não confere.\r\n").c_str(),
                 e.what());
  }
  EXPECT_TRUE(n.Pendente);
  EXPECT_FALSE(n.Confirmada);
  EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
  // The answer is saved although its protocol is not taken, and the note's own file stays the
  // signed one without the nfeProc wrapper.
  EXPECT_NE(std::string::npos, arquivo("77-pro-lot.xml").find("outroDigestQueNaoConfere="));
  EXPECT_TRUE(existe("77-pro-lot-soap.xml"));
  EXPECT_EQ(std::string::npos, arquivo(chave + "-nfe.xml").find("<nfeProc"));
  notaAssinadaNoDisco(n);
}

TEST_F(Fluxos, DuplicateWhoseSituationCannotBeQueriedStaysPendingAndIsQueriedAgainOnTheNextTry) {
  struct Caso {
    const char* nome;
    int nNF;
    int status;
    double atraso;
    const char* tipo;
    const char* corpo;  // empty: the situation fixture, late
  };
  const Caso casos[] = {{"HTML page", 123, 503, 0, "text/html", "pagina-erro.html"},
                        {"timeout", 124, 200, 3, "application/soap+xml; charset=utf-8", ""}};
  // The limit is shorter than the delay of the second case, so the situation answer arrives too
  // late there; in the first case the peer replies in time, but with an error page.
  componente.Conexao.TempoLimite = 1500;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    componente.notas.Clear();
    NotaDeTeste& n = nota(c.nNF);
    servidor.Responder(resposta("lote-recebido.xml", n));
    servidor.Responder(resposta("lote-duplicidade.xml", n));
    servidor.Responder(*c.corpo ? Resposta(c.corpo) : resposta("situacao-autorizada.xml", n), c.status, c.atraso, false,
                       c.tipo);
    const std::string texto = falhaDeEnvia<ENfxNFeSemResposta>();
    // The text joins two facts: the authority calls the note a duplicate, and the question which
    // protocol it holds went unanswered. The note is therefore pending and not refused.
    EXPECT_NE(std::string::npos,
              texto.find("->Rejeicao: Duplicidade de NF-e [nRec:351000000099999]\r\nSituação desconhecida, consulta "
                         "sem resposta: Erro: Requisição não enviada."))
        << texto;
    EXPECT_TRUE(n.Pendente);
    EXPECT_FALSE(n.Confirmada);
    EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
    notaAssinadaNoDisco(n);

    // The next try asks again and takes the protocol the authority holds.
    servidor.Responder(resposta("lote-recebido.xml", n));
    servidor.Responder(resposta("lote-duplicidade.xml", n));
    servidor.Responder(resposta("situacao-autorizada.xml", n));
    EXPECT_TRUE(ws.Envia("124", false));
    EXPECT_TRUE(n.Confirmada);
    EXPECT_FALSE(n.Pendente);
    EXPECT_EQ("135150000000777", n.NFe().procNFe.nProt);
  }
}

TEST_F(Fluxos, RefusalWhoseAnswerCarriesAProtocolNumberPutsNoNumberOnTheNote) {
  NotaDeTeste& n = nota();
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  servidor.Responder(resposta("lote-recebido.xml", n));
  servidor.Responder(resposta("lote-rejeitado-com-protocolo.xml", n));
  EXPECT_EQ("Nota(s) não confirmadas:\r\n123->Rejeicao: Erro nao catalogado\r\n", falhaDeEnvia());
  EXPECT_EQ(999, n.NFe().procNFe.cStat);
  EXPECT_EQ("Rejeicao: Erro nao catalogado", n.NFe().procNFe.xMotivo);
  // Status and reason of the refusal are taken over, its number is not. A denial is different:
  // with 110 the protocol is kept, as the denied note's test shows.
  EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
  EXPECT_EQ(std::string::npos, arquivo(chave + "-nfe.xml").find("135150000000333"));
  notaAssinadaNoDisco(n);

  // The same refusal in a synchronous answer.
  componente.notas.Clear();
  NotaDeTeste& s = nota(124);
  // The same fixture gives its number ending in 201 to an authorised note in the synchronous test;
  // here the refusing status must keep that number off the note and out of its file.
  servidor.Responder(resposta("sincrono-processado.xml", s, {{"{CSTAT}", "999"}, {"{MOTIVO}", "Rejeicao: Erro nao catalogado"}}));
  try {
    ws.Envia("78", true);
    ADD_FAILURE() << "a refused note was reported as sent";
  } catch (const ENfxNFeException& e) {
    EXPECT_STREQ("Rejeicao: Erro nao catalogado", e.what());
  }
  EXPECT_EQ(999, s.NFe().procNFe.cStat);
  EXPECT_TRUE(s.NFe().procNFe.nProt.empty());
  EXPECT_EQ(std::string::npos, arquivo(SomenteDigitos(s.NFe().infNFe.ID) + "-nfe.xml").find("135150000000201"));
}

TEST_F(Fluxos, ProcessedNoteReplacesTheSignedOneWholeOrNotAtAll) {
  NotaDeTeste& n = nota();
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  n.GravarXml("");
  const std::string assinado = arquivo(chave + "-nfe.xml");
  ws.Consulta.NFeChave = chave;
  // A disk that takes a few bytes more than the signed note: the processed note cannot be written.
  servidor.Responder(resposta("situacao-autorizada.xml", n));
  {
    // The limit leaves room for the signed note and 64 bytes more, too little for the note
    // together with its protocol. It applies until the end of this block, so the second attempt
    // below can write freely.
    LimiteDeArquivo limite(assinado.size() + 64);
    EXPECT_THROW(ws.Consulta.Processar(), ENfxNFeException);
  }
  EXPECT_EQ(assinado, arquivo(chave + "-nfe.xml"));
  // The new text goes to a temporary file beside the note, recognised by a further ending after
  // ".xml". A failed write must remove it, and a successful one must leave none either.
  for (const std::string& f : arquivos()) EXPECT_EQ(std::string::npos, f.find(".xml.")) << "temporary left: " << f;

  servidor.Responder(resposta("situacao-autorizada.xml", n));
  EXPECT_TRUE(ws.Consulta.Processar());
  const std::string proc = arquivo(chave + "-nfe.xml");
  EXPECT_NE(std::string::npos, proc.find("<nfeProc versao=\"3.10\""));
  EXPECT_NE(std::string::npos, proc.find("<nProt>135150000000777</nProt>"));
  notaAssinadaNoDisco(n);
  for (const std::string& f : arquivos()) EXPECT_EQ(std::string::npos, f.find(".xml.")) << "temporary left: " << f;
}

TEST_F(Fluxos, AnswerPastItsBoundIsAClearErrorAndTheOutcomeStaysUnknown) {
  NotaDeTeste& n = nota();
  // One character more than the bound. The content does not matter: the size alone ends the
  // reading, and since the answer was not read, the error is the one for an unknown outcome.
  servidor.Responder(std::string(TNfxHTTPReqResp::kTamanhoMaximoResposta + 1, ' '));
  ws.Consulta.NFeChave = SomenteDigitos(n.NFe().infNFe.ID);
  try {
    ws.Consulta.Processar();
    ADD_FAILURE() << "an answer past the bound was read";
  } catch (const ENfxNFeSemResposta& e) {
    EXPECT_STREQ(TNfxHTTPReqResp::kRespostaGrande, e.what());
  }
  EXPECT_EQ(std::string("ERRO: ") + TNfxHTTPReqResp::kRespostaGrande, componente.log.back());
}

TEST_F(Fluxos, EachEventTakesTheAnswerOfItsKeyTypeAndSequence) {
  NotaDeTeste& n = nota();
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  for (int seq = 1; seq <= 2; ++seq) {
    TInfEvento& e = evento(chave, teCCe, seq);
    e.detEvento.xCorrecao = "Correcao numero " + std::to_string(seq) + " do endereco de entrega";
    e.detEvento.AtribuirCondUso("");
  }
  ws.EnvEvento.idLote = 42;
  // The answer lists the second letter first.
  servidor.Responder(resposta("eventos-cce-duas-sequencias.xml", n));
  EXPECT_TRUE(ws.EnvEvento.Processar());
  for (int seq = 1; seq <= 2; ++seq) {
    SCOPED_TRACE(seq);
    const TInfEventoCollectionItem& item = componente.EventoNFe.evento[seq - 1];
    // The fixture's numbers end in the sequence, 901 for the first letter and 902 for the second.
    // As the answer lists them in reverse, matching by position would give each event the other's
    // protocol.
    const std::string protocolo = "13515000000090" + std::to_string(seq);
    EXPECT_EQ(protocolo, item.retEvento.nProt);
    EXPECT_EQ(135, item.retEvento.cStat);
    const std::string proc = arquivo(SomenteDigitos(item.infEvento.Id) + "-procEventoNFe.xml");
    EXPECT_NE(std::string::npos, proc.find("<nProt>" + protocolo + "</nProt>"));
    // Protocol and correction text are looked for in the same file, which shows that request and
    // answer were joined in the right pair.
    EXPECT_NE(std::string::npos, proc.find("Correcao numero " + std::to_string(seq)));
    EXPECT_EQ(proc, item.retEvento.XML);
  }
}

TEST_F(Fluxos, EventRefusedInsideAProcessedBatchIsNoSuccessAndGetsNoProcessedEvent) {
  NotaDeTeste& n = nota();
  const std::string chave = SomenteDigitos(n.NFe().infNFe.ID);
  cancelamento(chave);
  ws.EnvEvento.idLote = 42;
  servidor.Responder(resposta("evento-rejeitado.xml", n));
  EXPECT_FALSE(ws.EnvEvento.Processar());
  // 128 says that the batch was processed, not that the event was accepted. The result depends on
  // the event's own status, here 573, and the message is the event's too.
  EXPECT_EQ(128, ws.EnvEvento.cStat);
  EXPECT_EQ("Rejeicao: Duplicidade de Evento", ws.EnvEvento.Mensagem);
  const TRetInfEvento& ret = componente.EventoNFe.evento[0].retEvento;
  EXPECT_EQ(573, ret.cStat);
  EXPECT_EQ("Rejeicao: Duplicidade de Evento", ret.xMotivo);
  EXPECT_TRUE(ret.nProt.empty());
  EXPECT_TRUE(ret.XML.empty());
  for (const std::string& f : arquivos()) EXPECT_EQ(std::string::npos, f.find("procEventoNFe")) << f;
  // The answer itself is kept.
  EXPECT_TRUE(existe("42-eve.xml"));
}

TEST_F(Fluxos, RegisterQueryGoesToTheAuthorityOfTheQueriedState) {
  servidor.Responder("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                     "<consultaCadastro2Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro2\">"
                     "<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
                     "<verAplic>MG</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo>"
                     "<UF>MG</UF><IE>0620501160089</IE><dhCons>2015-03-10T14:05:00</dhCons><cUF>31</cUF><infCad>"
                     "<IE>0620501160089</IE><UF>MG</UF><cSit>1</cSit><xNome>CLIENTE MINEIRO</xNome></infCad>"
                     "</infCons></retConsCad></consultaCadastro2Result></soap:Body></soap:Envelope>");
  // The component's own state is 35. Host, request line and cUF 31 must follow the state asked
  // about instead.
  ws.ConsultaCadastro.UF = "MG";
  ws.ConsultaCadastro.IE = "0620501160089";
  EXPECT_TRUE(ws.ConsultaCadastro.Processar());
  EXPECT_EQ("CLIENTE MINEIRO", ws.ConsultaCadastro.RetConsCad->infCad[0].xNome);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("hnfe.fazenda.mg.gov.br", reqs[0].Cabecalho("Host"));
  EXPECT_EQ("POST /nfe2/services/cadconsultacadastro2 HTTP/1.1", reqs[0].linha);
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<cUF>31</cUF><versaoDados>2.00</versaoDados>"));
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<IE>0620501160089</IE>"));
}

TEST_F(Fluxos, ReceiptQueryAsksOnceAndHandsOutNothing) {
  NotaDeTeste& n = nota();
  servidor.Responder(resposta("lote-autorizado.xml", n));
  ws.Recibo.Recibo = kRecibo;
  EXPECT_TRUE(ws.Recibo.Processar());
  // The receipt is queried once, without a pause before it. The answer stays in RetConsReciNFe,
  // and the loaded note does not take its protocol even though the answer authorises it.
  EXPECT_FALSE(n.Confirmada);
  EXPECT_EQ(104, ws.Recibo.cStat);
  EXPECT_EQ("135150000000101", ws.Recibo.RetConsReciNFe->protNFe[0].nProt);
  EXPECT_TRUE(componente.pausas.empty());
  EXPECT_EQ((std::vector<int>{7, 0}), componente.estados);
  EXPECT_NE(std::string::npos, componente.log.back().find("Status Descrição : Autorizado o uso da NF-e\r\n"));
}

TEST_F(Fluxos, RawSendPostsTheDocumentAsItIsAndSavesNothing) {
  servidor.Responder("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><qualquer>ok"
                     "</qualquer></soap:Body></soap:Envelope>");
  ws.EnvioWebService.XmlEnvio = "<pedidoLivre><x>1</x></pedidoLivre>";
  ws.EnvioWebService.UrlEnvio = "https://homologacao.nfe.fazenda.sp.gov.br/ws/qualquer.asmx";
  // The action serves twice: as the SOAPAction header and as the namespace of the header and data
  // elements.
  ws.EnvioWebService.SoapAction = "http://exemplo/acao";
  EXPECT_TRUE(ws.EnvioWebService.Processar());
  // The answer is handed over as the content of the SOAP body. Nothing is written to the folder,
  // unlike the status query, which saves four files with the same settings.
  EXPECT_EQ("<qualquer>ok</qualquer>", ws.EnvioWebService.RespostaXml);
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  EXPECT_EQ("\"http://exemplo/acao\"", reqs[0].Cabecalho("SOAPAction"));
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<nfeCabecMsg xmlns=\"http://exemplo/acao\"><cUF>35</cUF>"
                                                  "<versaoDados></versaoDados></nfeCabecMsg>"));
  EXPECT_NE(std::string::npos, reqs[0].corpo.find("<nfeDadosMsg xmlns=\"http://exemplo/acao\"><pedidoLivre>"));
  EXPECT_TRUE(arquivos().empty());
}
