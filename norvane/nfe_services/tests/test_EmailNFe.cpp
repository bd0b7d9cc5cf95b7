// The invoice e-mail end to end: a local SMTP server (aiosmtpd) demanding STARTTLS and a login
// receives what the component sends, and Python's own e-mail parser reads it back: the envelope,
// the decoded headers, the body and both attachments byte for byte. A refused login, a refused
// copy and a server that cannot be reached give the step's error text and nothing counts as sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "norvane/nfe_services/ClienteSmtp.h"
#include "norvane/nfe_services/MensagemMime.h"
#include "support/CertificadosDeTeste.h"
#include "support/NfxNFeDeTeste.h"
#include "support/ServidorSmtp.h"

using namespace nfe;
using namespace nfe::test;
namespace fs = std::filesystem;

namespace {

// The test server and the client both get this login pair. The sender address differs from the
// user name, so a test can tell the login from the envelope sender.
constexpr const char* kUsuario = "loja@norvane.teste";
constexpr const char* kSenha = "s3nh@-Sm7p";
constexpr const char* kRemetente = "nfe@norvane.teste";
constexpr const char* kDestinatario = "compras@cliente.teste";

// An e-mail to the local server with its login, by STARTTLS, sent on the caller's thread.
TEmailNFe emailDeTeste(int porta) {
  TEmailNFe e;
  e.HostSmtp = "localhost";
  e.PortaSmtp = std::to_string(porta);
  e.UsuarioSmtp = kUsuario;
  e.SenhaSmtp.Definir(kSenha);
  e.Remetente = kRemetente;
  e.Destinatario = kDestinatario;
  e.Assunto = "NF-e 123";
  e.TLS = true;
  e.UsarThread = false;
  return e;
}

// Members are built in declaration order: the server listens before a test asks for its port, and
// the folder's name exists before the component takes it. The DANFE printer is not attached here;
// a test that wants the PDF calls SetDANFE itself, and without it the XML is the only attachment
// the note itself brings.
class EmailNFe : public ::testing::Test {
 protected:
  ServidorSmtp servidor{ServidorSmtp::Modo::StartTls, kUsuario, kSenha};
  std::string pasta = PastaTemporaria("email");
  NfxNFeDeTeste componente{pasta};
  DANFEDeTeste danfe;

  void SetUp() override {
    // The server's certificate is checked against this authority, so the encrypted login depends
    // on it; the SMTPS test below swaps it to see the login fail.
    componente.CertificadosACEmail = ServidorSmtp::ArquivoAC();
    componente.TempoLimiteEmail = 15000;
    // A subfolder of the test's folder, so TearDown removes the PDFs too.
    danfe.SetPathPDF(pasta + "/pdf");
  }
  void TearDown() override {
    // With an error code remove_all reports a failure there instead of throwing, so a leftover
    // file does not fail the test.
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }

  // Port 0 stands for the fixture's own server; a test passes another port only to miss that
  // server.
  TEmailNFe email(int porta = 0) const { return emailDeTeste(porta ? porta : servidor.Porta()); }

  // Sends by the mail thread and waits for its report.
  TResultadoEmail porThread(NotaFiscal& nota, TEmailNFe e) {
    // A promise takes its value only once, so each call makes a new one and installs a new
    // callback for it.
    std::promise<TResultadoEmail> fim;
    componente.OnEmailConcluido = [&fim](const TResultadoEmail& r) { fim.set_value(r); };
    // The e-mail was taken by value, so the caller's object keeps its direct mode and can be sent
    // again either way.
    e.UsarThread = true;
    e.AguardarEnvio = false;
    nota.MandarEmail(e);
    // The future may be taken after the send has begun: a result already set by the mail thread
    // stays in the promise's shared state.
    auto futuro = fim.get_future();
    // The wait is bounded, so a thread that never reports fails the test instead of hanging the
    // whole run.
    if (futuro.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "the mail thread did not report";
      return {};
    }
    return futuro.get();
  }
};

}  // namespace

// The direct path: MandarEmail returns with the message already delivered, so the server can be
// read right after it.
TEST_F(EmailNFe, StartTlsLoginDeliversSubjectAddressesBodyAndBothAttachmentsUnchanged) {
  NotaFiscal& nota = componente.AdicionarNota(123);
  componente.SetDANFE(&danfe);
  TEmailNFe e = email();
  // Runs of non-ASCII words long enough to need several encoded words, folded over lines.
  e.Assunto = "Nota Fiscal Eletrônica nº 123 – Loja Ação & Cia – Ação Promoção Comunicação Informação Atenção";
  e.NomeRemetente = "Loja Norvane Ação";
  e.Copias = {"financeiro@cliente.teste", "contador@cliente.teste"};
  // A line of a dot alone would end the data if the client did not double it.
  e.Mensagem = std::vector<std::string>{"Prezado cliente,", ".", "..dois pontos", "Segue a nota número 123."};
  nota.MandarEmail(e);

  const auto recebidas = servidor.Mensagens();
  // A fatal check, because the next line takes the first element.
  ASSERT_EQ(1u, recebidas.size());
  const MensagemRecebida& m = recebidas[0];
  EXPECT_TRUE(m.tls);
  EXPECT_EQ(kUsuario, m.login);
  EXPECT_EQ(kRemetente, m.remetente);
  // The main recipient comes first and the copies follow in the order they were given.
  EXPECT_EQ((std::vector<std::string>{kDestinatario, "financeiro@cliente.teste", "contador@cliente.teste"}),
            m.destinatarios);
  // MAIL FROM carries the size, the server announcing SIZE.
  ASSERT_EQ(1u, m.opcoes.size());
  EXPECT_EQ("SIZE=", m.opcoes[0].substr(0, 5));

  EXPECT_EQ(e.Assunto, m.Cabecalho("Subject"));
  EXPECT_EQ(kDestinatario, m.Cabecalho("To"));
  // This is the parsed header, shown with a space before the address; the raw bytes have none, as
  // the search for "?=<" below proves, "?=" being the end of an encoded word.
  EXPECT_EQ(std::string("Loja Norvane Ação <") + kRemetente + ">", m.Cabecalho("From"));
  // The display name is directly followed by the address, and no raw non-ASCII byte is in a header.
  const std::string cabecalho = m.bruta.substr(0, m.bruta.find("\r\n\r\n"));
  EXPECT_NE(std::string::npos, cabecalho.find(std::string("?=<") + kRemetente + ">"));
  // The loop variable is unsigned on purpose: where char is signed, a byte such as 0xC3 would be
  // negative and pass as less than 0x80.
  for (unsigned char c : cabecalho) EXPECT_LT(c, 0x80);
  // The copies travel in the envelope only; the direct send sets neither Reply-To nor a
  // read-confirmation request.
  EXPECT_FALSE(m.TemCabecalho("Cc"));
  EXPECT_FALSE(m.TemCabecalho("Reply-To"));
  EXPECT_FALSE(m.TemCabecalho("Disposition-Notification-To"));

  // Lines end in CR LF; the line break before the part's boundary belongs to the boundary.
  EXPECT_EQ("Prezado cliente,\r\n.\r\n..dois pontos\r\nSegue a nota número 123.", m.corpo);

  // The ID holds three leading characters before the access key, and the attachment names use the
  // key alone.
  const std::string chave = nota.NFe().infNFe.ID.substr(3);
  // The order is fixed: the note's XML first, then the PDF.
  ASSERT_EQ(2u, m.anexos.size());
  EXPECT_EQ(chave + "-nfe.xml", m.anexos[0].first);
  EXPECT_EQ(nota.XmlAtual(), m.anexos[0].second);
  EXPECT_EQ(chave + "-nfe.pdf", m.anexos[1].first);
  EXPECT_EQ(danfe.pdf, m.anexos[1].second);
  // Comparing the whole list shows that the printer was called once and for this note only.
  EXPECT_EQ(std::vector<std::string>{"ImprimirPDF:123"}, danfe.chamadas);
  EXPECT_EQ(pasta + "/pdf/" + chave + "-nfe.pdf", danfe.arquivoPdf);
  // No XML file is written for the e-mail.
  EXPECT_FALSE(fs::exists(pasta + "/" + chave + "-nfe.xml"));
  EXPECT_EQ((std::vector<int>{9, 0}), componente.estados);
}

TEST_F(EmailNFe, ThreadSendsItsOwnCopiesWithReplyToAndReadConfirmationAndReportsSent) {
  NotaFiscal& nota = componente.AdicionarNota(124);
  TEmailNFe e = email();
  e.PedeConfirmacao = true;
  e.NomeRemetente = "Loja Norvane";
  e.EnviaPDF = true;  // no DANFE printer: only the XML goes
  e.Mensagem = std::vector<std::string>{"<p>Segue a nota.</p>"};
  e.HTML = true;
  const TResultadoEmail r = porThread(nota, e);
  EXPECT_TRUE(r.Enviado);
  EXPECT_EQ("", r.Erro);

  const auto recebidas = servidor.Mensagens();
  ASSERT_EQ(1u, recebidas.size());
  const MensagemRecebida& m = recebidas[0];
  EXPECT_EQ(kRemetente, m.Cabecalho("Reply-To"));
  EXPECT_EQ(kRemetente, m.Cabecalho("Disposition-Notification-To"));
  EXPECT_EQ(std::string("Loja Norvane<") + kRemetente + ">", m.bruta.substr(6, m.bruta.find("\r\n") - 6));
  EXPECT_NE(std::string::npos, m.bruta.find("Content-Type: text/html; charset=\"utf-8\""));
  EXPECT_EQ("<p>Segue a nota.</p>", m.corpo);
  // EnviaPDF is on, yet a missing printer neither fails the send nor adds an empty attachment.
  ASSERT_EQ(1u, m.anexos.size());
  EXPECT_EQ(nota.XmlAtual(), m.anexos[0].second);
  // The call returned at once: busy, then idle again.
  EXPECT_EQ((std::vector<int>{9, 0}), componente.estados);
}

// With AguardarEnvio the mail thread does the sending, but the call returns only after the
// callback has run, so the local result can be read without a promise.
TEST_F(EmailNFe, CallerThatWaitsFindsTheOutcomeReportedAndKeepsProcessingItsMessages) {
  NotaFiscal& nota = componente.AdicionarNota(125);
  TResultadoEmail resultado;
  componente.OnEmailConcluido = [&resultado](const TResultadoEmail& r) { resultado = r; };
  int processadas = 0;
  // Called while the caller waits. How often depends on the time the send takes, so the test asks
  // only for at least one call.
  componente.ProcessarMensagens = [&processadas] { ++processadas; };
  TEmailNFe e = email();
  e.UsarThread = true;
  e.AguardarEnvio = true;
  e.Anexos = {pasta + "/extra.txt"};
  GravarTexto(pasta + "/extra.txt", "condições de pagamento\r\n");
  nota.MandarEmail(e);
  EXPECT_TRUE(resultado.Enviado);
  EXPECT_GE(processadas, 1);
  const auto recebidas = servidor.Mensagens();
  ASSERT_EQ(1u, recebidas.size());
  // The XML keeps the first place and the extra file follows it, named without its folder.
  ASSERT_EQ(2u, recebidas[0].anexos.size());
  EXPECT_EQ("extra.txt", recebidas[0].anexos[1].first);
  EXPECT_EQ("condições de pagamento\r\n", recebidas[0].anexos[1].second);
}

// The same e-mail is tried directly and by the thread. The direct failure arrives as an exception
// and the thread's in the result, and their texts differ by one space after "Login:".
TEST_F(EmailNFe, RefusedLoginGivesTheLoginTextAndNothingIsSent) {
  NotaFiscal& nota = componente.AdicionarNota(126);
  TEmailNFe e = email();
  e.SenhaSmtp.Definir("senha-errada-123");
  const std::string direto = TextoDaFalha([&] { nota.MandarEmail(e); });
  EXPECT_EQ("SMTP ERROR: Login: Permanent Failure - Security or Policy Status - Authentication credentials invalid"
            "\r\n535 5.7.8 Authentication credentials invalid",
            direto);
  // The component is back to idle although the send ended in an exception.
  EXPECT_EQ(0, componente.Status());

  const TResultadoEmail r = porThread(nota, e);
  EXPECT_FALSE(r.Enviado);
  EXPECT_EQ("SMTP ERROR: Login:Permanent Failure - Security or Policy Status - Authentication credentials invalid"
            "\r\n535 5.7.8 Authentication credentials invalid",
            r.Erro);
  EXPECT_TRUE(servidor.Mensagens().empty());
  // The password never shows in a text.
  EXPECT_EQ(std::string::npos, (direto + r.Erro).find("senha-errada"));
}

TEST_F(EmailNFe, UnreachableServerGivesTheLoginTextWithTheTransportReasonAndNothingIsSent) {
  NotaFiscal& nota = componente.AdicionarNota(127);
  const int porta = PortaSemServidor();
  TEmailNFe e = email(porta);
  e.HostSmtp = "127.0.0.1";
  const std::string direto = TextoDaFalha([&] { nota.MandarEmail(e); });
  // Only the fixed start is compared, 21 characters with the space and line break, 20 in the
  // thread's form below. The rest is the transport's own wording, of which the test requires just
  // the port.
  EXPECT_EQ("SMTP ERROR: Login: \r\n", direto.substr(0, 21)) << direto;
  EXPECT_NE(std::string::npos, direto.find("port " + std::to_string(porta))) << direto;

  const TResultadoEmail r = porThread(nota, e);
  EXPECT_FALSE(r.Enviado);
  EXPECT_EQ("SMTP ERROR: Login:\r\n", r.Erro.substr(0, 20)) << r.Erro;
  EXPECT_TRUE(servidor.Mensagens().empty());
}

// The main recipient and the first copy are acceptable, but one refused address is enough for
// nobody to receive the message.
TEST_F(EmailNFe, RefusedCopyFailsTheWholeSendWithTheMailToText) {
  NotaFiscal& nota = componente.AdicionarNota(128);
  TEmailNFe e = email();
  e.Copias = {"boa@cliente.teste", "recusado@cliente.teste"};
  EXPECT_EQ("SMTP ERROR: MailTo: Permanent Failure - Addressing Status - Bad destination mailbox address\r\n"
            "550 5.1.1 <recusado@cliente.teste>: Recipient address rejected",
            TextoDaFalha([&] { nota.MandarEmail(e); }));
  EXPECT_TRUE(servidor.Mensagens().empty());
}

TEST_F(EmailNFe, LineBreaksInTheSubjectOpenNoHeaderAndBadAddressesAreRefusedBeforeSending) {
  NotaFiscal& nota = componente.AdicionarNota(129);
  TEmailNFe e = email();
  e.Assunto = "NF-e 129\r\nBcc: espiao@fora.teste";
  nota.MandarEmail(e);
  auto recebidas = servidor.Mensagens();
  ASSERT_EQ(1u, recebidas.size());
  EXPECT_FALSE(recebidas[0].TemCabecalho("Bcc"));
  EXPECT_EQ((std::vector<std::string>{kDestinatario}), recebidas[0].destinatarios);
  // CR and LF each become one space, hence the two spaces before "Bcc:", which stays plain subject
  // text.
  EXPECT_EQ("NF-e 129  Bcc: espiao@fora.teste", recebidas[0].Cabecalho("Subject"));

  // One address for each rule: a line break that would start another SMTP command, no at sign, two
  // at signs, and a space inside.
  for (const std::string ruim : {"a@b>\r\nRCPT TO:<espiao@fora.teste", "sem-arroba", "dois@@x.teste", "a b@c.teste"}) {
    TEmailNFe x = email();
    x.Destinatario = ruim;
    EXPECT_EQ("Endereço de e-mail inválido: " + ruim, TextoDaFalha([&] { nota.MandarEmail(x); }));
    x = email();
    x.Copias = {ruim};
    // Even when the thread is to send, a bad address is refused by an exception from the call
    // itself, not through the callback.
    x.UsarThread = true;
    EXPECT_EQ("Endereço de e-mail inválido: " + ruim, TextoDaFalha([&] { nota.MandarEmail(x); }));
  }
  // Still only the message with the odd subject; none of the refused addresses led to a delivery.
  EXPECT_EQ(1u, servidor.Mensagens().size());
}

TEST(EmailNFeSmtps, TlsFromTheFirstByte) {
  ServidorSmtp servidor{ServidorSmtp::Modo::Smtps, kUsuario, kSenha};
  const std::string pasta = PastaTemporaria("email_smtps");
  NfxNFeDeTeste componente{pasta};
  componente.CertificadosACEmail = ServidorSmtp::ArquivoAC();
  NotaFiscal& nota = componente.AdicionarNota(130);
  TEmailNFe e = emailDeTeste(servidor.Porta());
  e.SSL = true;
  e.TLS = false;
  nota.MandarEmail(e);
  const auto recebidas = servidor.Mensagens();
  ASSERT_EQ(1u, recebidas.size());
  EXPECT_TRUE(recebidas[0].tls);

  // A server certificate the client does not trust stops the login.
  componente.CertificadosACEmail = Certificados().caPem;
  // Only the trusted authority has changed since the successful send, so the failure comes from
  // the certificate check.
  const std::string erro = TextoDaFalha([&] { nota.MandarEmail(e); });
  EXPECT_EQ("SMTP ERROR: Login: \r\n", erro.substr(0, 21)) << erro;
  EXPECT_EQ(1u, servidor.Mensagens().size());
}

// The server takes the message and then refuses QUIT. The caller gets an error although the mail
// was delivered, so an error of the Logout step does not mean that sending again is harmless: it
// would deliver a second copy.
TEST(EmailNFeQuit, ARefusedQuitIsReportedAsTheLogoutStepAfterTheMessageWasAccepted) {
  ServidorSmtp servidor{ServidorSmtp::Modo::QuitRecusado, kUsuario, kSenha};
  TClienteSmtp smtp;
  smtp.Host = "localhost";
  smtp.Porta = std::to_string(servidor.Porta());
  smtp.Usuario = kUsuario;
  smtp.Senha.Definir(kSenha);
  smtp.TLS = true;
  smtp.CertificadosAC = ServidorSmtp::ArquivoAC();
  TMensagemMime m;
  m.De = kRemetente;
  m.Para = kDestinatario;
  m.Assunto = "NF-e";
  const std::string texto = TextoDaFalha([&] { smtp.Enviar(kRemetente, {kDestinatario}, m.Codificar(), ""); });
  EXPECT_EQ("SMTP ERROR: Logout:Permanent Failure - Mail System Status - Other or undefined mail system status"
            "\r\n554 5.3.0 Encerramento recusado",
            texto);
  EXPECT_EQ(1u, servidor.Mensagens().size());
}

TEST(EmailNFeSemTls, APasswordTravelsInClearOnlyToAServerOnThisMachine) {
  ServidorSmtp servidor{ServidorSmtp::Modo::SemTls, kUsuario, kSenha};
  TMensagemMime m;
  m.De = kRemetente;
  m.Para = kDestinatario;
  m.Assunto = "NF-e";
  // A new client for each host, all with the same port and login and with no encryption switched
  // on, so the host name alone decides the outcome.
  auto cliente = [&](const std::string& host) {
    TClienteSmtp smtp;
    smtp.Host = host;
    smtp.Porta = std::to_string(servidor.Porta());
    smtp.Usuario = kUsuario;
    smtp.Senha.Definir(kSenha);
    smtp.TempoLimite = 15000;
    return smtp;
  };
  std::size_t entregues = 0;
  for (const char* local : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(local);
    cliente(local).Enviar(kRemetente, {kDestinatario}, m.Codificar());
    const auto recebidas = servidor.Mensagens();
    ASSERT_EQ(++entregues, recebidas.size());
    EXPECT_EQ(kUsuario, recebidas.back().login);
    EXPECT_FALSE(recebidas.back().tls);
  }
  // Near misses are included: another loopback address, a name that merely begins with
  // "localhost", and an IPv6 address one away from ::1. The local check must match the whole host,
  // not a prefix or range.
  for (const char* remoto : {"smtp.exemplo.teste", "192.0.2.10", "127.0.0.2", "localhost.exemplo.teste", "::2"}) {
    SCOPED_TRACE(remoto);
    // The refusal carries the client's own constant text and no server reply code.
    EXPECT_EQ(std::string("SMTP ERROR: Login:\r\n") + TClienteSmtp::kSemCriptografia,
              TextoDaFalha([&] { cliente(remoto).Enviar(kRemetente, {kDestinatario}, m.Codificar(), ""); }));
  }
  EXPECT_EQ(entregues, servidor.Mensagens().size());
  // The check ignores case, surrounding spaces and a final dot, and takes the IPv6 loopback with
  // or without brackets.
  for (const char* local : {"localhost", "127.0.0.1", "::1", "[::1]", " LocalHost. "}) EXPECT_TRUE(ServidorLocal(local)) << local;
}
