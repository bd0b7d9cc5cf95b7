#pragma once
// The list of notes of the NF-e component: each note's document model and XML, the production,
// signing, validation, saving and loading of the notes, their printout through the component's
// DANFE printer and the invoice e-mail of a note; and the mail thread that sends an e-mail beside
// the window thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/ClienteSmtp.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {

class TNfxNFe;
class TNotasFiscais;

// What a note's e-mail is made of: the SMTP server and login, the addresses, the subject and
// body, the attachments and how it is sent.
struct TEmailNFe {
  std::string HostSmtp;
  std::string PortaSmtp;  // blank: the SMTP client's default port
  std::string UsuarioSmtp;
  TSegredo SenhaSmtp;
  std::string Remetente;  // MAIL FROM, From (and Reply-To when sent by the mail thread)
  std::string Destinatario;
  std::string Assunto;
  std::optional<std::vector<std::string>> Mensagem;  // the body lines; none: no text part
  bool SSL = false;       // TLS from the first byte
  bool EnviaPDF = true;   // attach the DANFE as PDF (when the component has a DANFE printer)
  std::vector<std::string> Copias;  // further recipients (RCPT TO only)
  std::vector<std::string> Anexos;  // names of further files to attach
  bool PedeConfirmacao = false;     // ask for a read confirmation (mail thread only)
  bool AguardarEnvio = false;       // the caller waits for the mail thread to finish
  std::string NomeRemetente;        // the sender's display name
  bool TLS = true;                  // STARTTLS during login
  bool UsarThread = true;           // send by a mail thread
  bool HTML = false;                // the body is HTML
};

// How a send ended: sent, or the text of the step that failed.
struct TResultadoEmail {
  bool Enviado = false;
  std::string Erro;
};

class NotaFiscal : public TNotaDoLote {
 public:
  // A new note with the defaults of the component's settings and DANFE printer.
  explicit NotaFiscal(TNotasFiscais& notas);
  // A note lives in its list only (XmlGerado and Motivo are its own fields under their names).
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFe& NFe() override { return nfe_; }
  const TNFe& NFe() const { return nfe_; }
  std::string XmlDoModelo() override { return XmlAtual(); }
  bool GravarXml(const std::string& arquivo) override { return GravarXml(arquivo, false); }

  // The XML of the note as produced, signed or loaded (the list's XML field).
  std::string& XmlGerado{XML};
  // The whole text of the file the note was loaded from.
  std::string XmlLido;
  // The authority's reason for this note (set with Confirmada).
  std::string& Motivo{Mensagem};
  std::string FalhaValidacao;          // as shown to the user
  std::string FalhaValidacaoCompleta;  // with the whole schema error

  // The XML produced from the model with the component's settings (version, alert format, accent
  // removal), its alert lines and, when asked, the TXT form.
  void ProduzirXml(bool GerarTXT, std::string& xml, std::string& alertas, std::string& txt);
  std::string XmlAtual();
  // Writes a freshly produced XML into the stream; false on any failure.
  bool GravarEmFluxo(std::ostream& fluxo);
  // Writes the XML (and the TXT beside it, named with ".txt") to the file: a blank name is the
  // save folder + the access key + "-nfe.xml". Raises "Caminho Inválido: " plus the name when
  // the name's folder does not exist, writing nothing.
  bool GravarXml(const std::string& arquivo, bool GerarTXT);
  // Prints the note's DANFE; "Componente DANFE não associado." without a printer.
  void Imprimir();
  // E-mails the note: its XML from memory and, when asked and the component has a DANFE printer,
  // its DANFE written as PDF first.
  void MandarEmail(const TEmailNFe& email);

  // Takes a note signed and stored earlier (its NFe document as signed): the model is read from it
  // and from then on the note's XML, in the batch it travels in and in its file, is that text byte
  // for byte; signing the list again leaves it as it is. A note sent again after an unknown
  // outcome must be the very document the authority may already hold. Reader errors propagate.
  void UsarXmlAssinado(const std::string& xmlAssinado);
  bool XmlAssinadoFixo() const { return assinadoFixo_; }

  std::string NamePath() const { return "NotaFiscal"; }

 private:
  TNotasFiscais& notas_;
  TNFe nfe_;
  bool assinadoFixo_ = false;
};

class TNotasFiscais : public TNotasDoLote {
 public:
  // The owner must be a TNfxNFe: any other raises "AOwner deve ser do tipo TNfxNFe".
  explicit TNotasFiscais(TComponenteNFe& AOwner);

  TNfxNFe& NfxNFe() const { return componente_; }
  TConfiguracoes& Configuracoes() const;

  NotaFiscal& Add();
  NotaFiscal& Items(int indice) override;
  int Count() const override { return static_cast<int>(notas_.size()); }
  void Clear() { notas_.clear(); }
  void Delete(int indice);
  std::string NamePath() const { return "NotaFiscal"; }

  // Produces the XML of every note into XmlGerado and Alertas.
  void GerarTodas() override;
  // Signs every note: XmlGerado holds the signed text and the model the signature values; the
  // signed note is saved (when the settings say so) and written again at its NomeArquivo.
  void AssinarTodas();
  // Validates every note against the schema of the configured model and layout (signing them all
  // first when a note is not signed); the first failing note raises its FalhaValidacao.
  void ValidarTodas();
  // Validates every note not signed yet, before it is signed: its document as written from the
  // model, the place of its signature held by a signature of the right shape, against the schema
  // of the configured model and layout. The first failing note raises its FalhaValidacao, with the
  // validator's reason; nothing is signed or saved.
  void ValidarAntesDeAssinar();
  // Writes every note as access key + "-nfe.xml" into the folder of the name (blank: the save
  // folder); false when anything failed.
  bool GravarArquivos(const std::string& pastaOuArquivo) override { return GravarArquivos(pastaOuArquivo, false); }
  bool GravarArquivos(const std::string& pastaOuArquivo, bool GerarTXT);
  // Loads the NFe and nfeProc documents of a file (or of a text) as new notes, the settings taking
  // the model and layout version read; with GerarXml the XML of every note is produced again.
  // Reader errors propagate; the note being read is then not kept.
  bool CarregarArquivo(const std::string& arquivo, bool GerarXml = true);
  bool CarregarTexto(const std::string& texto, bool GerarXml = true);
  // Prints the DANFE of every note; "Componente DANFE não associado." without a printer.
  void ImprimirDANFE();

 private:
  bool carregar(const std::string& texto, const std::string& arquivo, bool GerarXml);

  TNfxNFe& componente_;
  std::vector<std::unique_ptr<NotaFiscal>> notas_;
};

// The thread that sends one e-mail beside the window thread. It holds its own SMTP client and
// copies of the addresses and of the encoded message; it shares nothing with its caller. Its
// outcome is handed to the callback on the mail thread when it ends (the program marshals it to
// the window thread and shows the error in its error box).
class TSendMailThread : public std::enable_shared_from_this<TSendMailThread> {
 public:
  // Created suspended; the caller fills it and starts it.
  static std::shared_ptr<TSendMailThread> Criar();
  TSendMailThread(const TSendMailThread&) = delete;
  TSendMailThread& operator=(const TSendMailThread&) = delete;

  TClienteSmtp smtp;
  std::string sFrom;
  std::string sTo;
  std::vector<std::string> sCC;
  std::string slmsg_Lines;  // the encoded message
  std::function<void(const TResultadoEmail&)> OnConcluido;

  // Starts the work. The thread keeps itself alive until it ends, whether or not the caller
  // keeps a reference.
  void Start();
  bool Terminado() const { return terminado_.load(); }
  // Waits at most `ms` milliseconds for the end; true once it has ended.
  bool AguardarTermino(unsigned ms);
  const TResultadoEmail& Resultado() const { return resultado_; }

 private:
  TSendMailThread() = default;
  void Execute();

  std::atomic<bool> terminado_{false};
  TResultadoEmail resultado_;
  std::mutex mutex_;
  std::condition_variable fim_;
};

}  // namespace nfe
