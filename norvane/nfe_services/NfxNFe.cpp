/*
 * Checks batch sizes, hands notes and events to the web-service objects, prints the confirmed
 * notes and sends e-mail. Notes pass through signing, validation and sending in that order; events
 * are first completed from the note at the same position, and a cancellation lacking its protocol
 * may need a query before the batch goes out. Both e-mail paths check the addresses and encode the
 * message on the caller's thread, and differ in which thread talks to the server. The settings,
 * the note list, the event batch and the printer link are shared by these calls.
 */
#include "norvane/nfe_services/NfxNFe.h"

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/MensagemMime.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"

namespace nfe {
namespace {

// Status 9 while an e-mail is being handed over or sent; idle again at the end, also on error.
struct StatusDeEmail {
  TComponenteNFe& c;
  explicit StatusDeEmail(TComponenteNFe& componente) : c(componente) { c.DefinirStatus(9); }
  ~StatusDeEmail() { c.DefinirStatus(0); }
};

std::vector<std::string> destinatarios(const TEmailNFe& email) {
  std::vector<std::string> r{email.Destinatario};
  r.insert(r.end(), email.Copias.begin(), email.Copias.end());
  return r;
}

// The message both senders send; the mail thread's also carries Reply-To and, when asked, the
// read confirmation.
TMensagemMime montarMensagem(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml,
                             bool daThread) {
  TMensagemMime m;
  m.De = Aparar(email.NomeRemetente).empty() ? email.Remetente : EnderecoComNome(email.NomeRemetente, email.Remetente);
  m.Para = email.Destinatario;
  m.Assunto = email.Assunto;
  if (daThread) {
    m.ResponderPara = email.Remetente;
    if (email.PedeConfirmacao) m.ConfirmacaoLeitura = email.Remetente;
  }
  if (email.Mensagem) {
    m.TemCorpo = true;
    m.Corpo = *email.Mensagem;
    m.HTML = email.HTML;
  }
  if (xml) m.Anexos.push_back({nomeXml, *xml});
  for (const std::string& arquivo : email.Anexos) m.AnexarArquivo(arquivo);
  return m;
}

}  // namespace

TNfxNFe::TNfxNFe() : TComponenteNFe(configuracoesProprias) {
  if (Configuracoes().WebServices().Tentativas() <= 0) Configuracoes().WebServices().SetTentativas(5);
  OnGerarLog = nullptr;
}

TNfxNFe::~TNfxNFe() {
  if (danfe_) danfe_->componenteRemovido();
}

void TNfxNFe::SetDANFE(TNfxNFeDANFEClass* danfe) {
  if (danfe == danfe_) return;
  TNfxNFeDANFEClass* anterior = danfe_;
  // danfe_ changes before either printer is called, so a call back into SetDANFE with the new
  // printer meets the equality test above and ends there.
  danfe_ = danfe;
  if (anterior && anterior->NfxNFe() == this) anterior->SetNfxNFe(nullptr);
  if (danfe) danfe->SetNfxNFe(this);
}

// Logs before raising, so the text reaches the log even when the caller swallows the exception.
void TNfxNFe::erroDeLote(const std::string& texto) {
  if (OnGerarLog) OnGerarLog(texto);
  throw ENfxNFeException(texto);
}

bool TNfxNFe::EnviarLote(int lote, bool Imprimir, bool Sincrono) {
  return EnviarLoteTexto(std::to_string(lote), Imprimir, Sincrono);
}

bool TNfxNFe::EnviarLoteTexto(const std::string& lote, bool Imprimir, bool Sincrono) {
  TNotasFiscais& notas = NotasFiscais();
  if (notas.Count() <= 0) erroDeLote("ERRO: Nenhuma NF-e adicionada ao Lote");
  if (notas.Count() > kMaximoNotas)
    erroDeLote("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: " +
               std::to_string(notas.Count()));

  // Signing comes first so that validation and sending work on the signed notes.
  notas.AssinarTodas();
  notas.ValidarTodas();
  // Nothing is tested after this call: a failure has to leave by exception, or the method goes on
  // to print and return true.
  WebServices.Envia(lote, Sincrono);

  if (danfe_ && Imprimir) {
    for (int i = 0; i < notas.Count(); ++i) {
      if (!notas.Items(i).Confirmada) continue;
      notas.Items(i).Imprimir();
      // Such a printer is called once, for the first confirmed note, instead of once per note.
      if (danfe_->ImprimeTodasAsNotas()) break;
    }
  }
  return true;
}

bool TNfxNFe::EnviarEventos(unsigned long long lote) {
  TInfEventoCollection& eventos = EventoNFe.evento;
  if (eventos.Count() <= 0) erroDeLote("ERRO: Nenhum Evento adicionado ao Lote");
  if (eventos.Count() > kMaximoEventos)
    erroDeLote("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
               std::to_string(eventos.Count()));

  WebServices.EnvEvento.idLote = lote;
  TNotasFiscais& notas = NotasFiscais();
  for (int i = 0; i < eventos.Count(); ++i) {
    // A reference into the batch itself: the values completed below stay in EventoNFe after the
    // sending.
    TInfEvento& evento = eventos[i].infEvento;
    // Each completion is best effort: an event that cannot be completed keeps what it has and the
    // authority's answer tells what is missing.
    try {
      if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
      if (notas.Count() > 0) {
        TNFe& nfe = notas.Items(i).NFe();
        if (Aparar(evento.CNPJ).empty()) evento.CNPJ = nfe.Emit.CNPJCPF;
        if (Aparar(evento.chNFe).empty()) {
          // Keeps the last 44 characters, dropping a prefix: a 47-character ID loses its first 3.
          const std::string& id = nfe.infNFe.ID;
          evento.chNFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
        }
        // The protocol is looked for in the event, then in the note, and only then asked of the
        // authority.
        if (evento.tpEvento == teCancelamento && Aparar(evento.detEvento.nProt).empty()) {
          evento.detEvento.nProt = nfe.procNFe.nProt;
          if (Aparar(evento.detEvento.nProt).empty()) {
            WebServices.Consulta.NFeChave = evento.chNFe;
            // An error raised here ends in the catch below, so the event goes out without a
            // protocol and the loop continues with the next one.
            if (!WebServices.Consulta.Processar()) WebServices.Consulta.GerarErro(WebServices.Consulta.Mensagem);
            evento.detEvento.nProt = WebServices.Consulta.Protocolo;
          }
        }
      }
    } catch (const std::exception&) {
    }
  }

  if (!WebServices.EnvEvento.Processar()) WebServices.EnvEvento.GerarErro(WebServices.EnvEvento.Mensagem);
  return true;
}

void TNfxNFe::ImprimirLoteEventos() {
  if (!danfe_) throw ENfxNFeException("Componente DANFE não associado.");
  danfe_->ImprimirEvento(nullptr);
}

TClienteSmtp TNfxNFe::clienteSmtp(const TEmailNFe& email) const {
  TClienteSmtp c;
  c.Host = email.HostSmtp;
  c.Porta = email.PortaSmtp;
  c.Usuario = email.UsuarioSmtp;
  c.Senha = email.SenhaSmtp;
  c.SSL = email.SSL;
  c.TLS = email.TLS;
  c.CertificadosAC = CertificadosACEmail;
  c.TempoLimite = TempoLimiteEmail;
  return c;
}

void TNfxNFe::EnviarEmail(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml) {
  if (email.UsarThread)
    EnviarEmailEmThread(email, xml, nomeXml);
  else
    EnviarEmailDireto(email, xml, nomeXml);
}

void TNfxNFe::EnviarEmailDireto(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml) {
  StatusDeEmail status(*this);
  const std::vector<std::string> para = destinatarios(email);
  ConferirEnderecos(email.Remetente, para);
  const std::string mensagem = montarMensagem(email, xml, nomeXml, false).Codificar();
  clienteSmtp(email).Enviar(email.Remetente, para, mensagem, " ");
}

void TNfxNFe::EnviarEmailEmThread(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml) {
  const std::vector<std::string> para = destinatarios(email);
  ConferirEnderecos(email.Remetente, para);
  std::shared_ptr<TSendMailThread> thread = TSendMailThread::Criar();
  // Encoded before the thread exists: a bad address or attachment raises to the caller and not
  // through OnEmailConcluido.
  thread->slmsg_Lines = montarMensagem(email, xml, nomeXml, true).Codificar();
  thread->sFrom = email.Remetente;
  thread->sTo = email.Destinatario;
  thread->sCC = email.Copias;
  thread->smtp = clienteSmtp(email);
  thread->OnConcluido = OnEmailConcluido;

  // Made only now, so an error above leaves the status untouched. Without AguardarEnvio it falls
  // back to 0 once the thread is started, even if the sending still runs.
  StatusDeEmail status(*this);
  thread->Start();
  if (email.AguardarEnvio) {
    // Waits in slices, so the window's messages are processed between one slice and the next.
    while (!thread->AguardarTermino(1000))
      if (ProcessarMensagens) ProcessarMensagens();
    // One more round for messages queued while the thread was ending, such as those
    // OnEmailConcluido may have passed to the window.
    if (ProcessarMensagens) ProcessarMensagens();
  }
}

}  // namespace nfe
