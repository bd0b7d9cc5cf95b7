#pragma once
// The NF-e component the invoicing forms place on themselves: the NF-e settings, the list of
// notes, the event batch, the voiding record, one object per tax-authority web service and the
// link to a DANFE printer; and the entry points the forms call: send a batch of notes, send a
// batch of events, print, e-mail a note. It touches no table, INI file or global of the program:
// the forms copy settings into it and read its answers. Every error is an ENfxNFeException with
// its Portuguese text, except those of the e-mail (ESmtpException and the like).
#include <functional>
#include <string>

#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeNotasFiscais.h"
#include "norvane/nfe_services/NfxNFeWebServices.h"
#include "norvane/nfe_services/dfeCCeNFe.h"
#include "norvane/nfe_services/dfeInutNFe.h"
#include "norvane/nfe_services/dfeRetDistDFeInt.h"
#include "norvane/nfe_services/dfeRetDownloadNFe.h"

namespace nfe {

class TNfxNFeDANFEClass;

// Information shown at design time only.
struct TNfxNFeAboutInfo {
  std::string Texto = "NfxNFe";
};

// Holds one correction-letter batch; the program's correction letters travel in the event batch.
class TCartaCorrecao {
 public:
  TCCeNFe CCe;
};

namespace detalhe {
// The settings are made before the component's base, which keeps a reference to them.
struct ConfiguracoesProprias {
  TConfiguracoes configuracoesProprias;
};
}  // namespace detalhe

class TNfxNFe : private detalhe::ConfiguracoesProprias, public TComponenteNFe {
 public:
  // Largest batches the authority accepts.
  static constexpr int kMaximoNotas = 50;
  static constexpr int kMaximoEventos = 20;

  TNfxNFe();
  // A component that goes away leaves its DANFE printer unlinked.
  ~TNfxNFe() override;

  // The linked DANFE printer, or none. Linking a printer links it back to this component and
  // unlinks the printer linked before; the same printer again changes nothing.
  TNfxNFeDANFEClass* DANFE() const { return danfe_; }
  void SetDANFE(TNfxNFeDANFEClass* danfe);
  TNfxNFeAboutInfo AboutNfxNFe;

  TNotasFiscais& NotasFiscais() override { return notasFiscais_; }
  TCartaCorrecao CartaCorrecao;
  TinutNFe InutNFe;
  TRetDistDFeInt RetDistDFeInt;
  TRetDownloadNFe RetDownloadNFe;
  TWebServices WebServices{*this};

  // Signs, validates and sends the notes as one batch and, unless synchronous, queries its
  // result; each note takes its own protocol or its own refusal. True when at least one note was
  // authorised; a batch with no note authorised raises "Nota(s) não confirmadas:" with a line per
  // note, a refused batch raises the authority's reason. No note or more than 50 raise the batch
  // limits. With Imprimir the authorised notes are printed through the DANFE printer.
  bool EnviarLote(int lote, bool Imprimir = true, bool Sincrono = false);
  bool EnviarLoteTexto(const std::string& lote, bool Imprimir = true, bool Sincrono = false);
  // Sends the event batch (1 to 20 events), completing each event's sequence, author, key and,
  // for a cancellation, the note's protocol; true when the batch was processed.
  bool EnviarEventos(unsigned long long lote);
  // Prints the event batch; "Componente DANFE não associado." without a printer.
  void ImprimirLoteEventos();

  // Sends an e-mail carrying `xml` (when given) as the attachment `nomeXml`, by the mail thread
  // when UsarThread, else on the caller's thread. EnviaPDF is not looked at here.
  void EnviarEmail(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml);
  // On the caller's thread: each failing step raises its ESmtpException; Status is 9 meanwhile.
  void EnviarEmailDireto(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml);
  // By a mail thread that owns copies of everything it sends; the call returns at once unless
  // AguardarEnvio, in which case it waits (processing the window's messages) until the thread
  // ends. The outcome reaches OnEmailConcluido.
  void EnviarEmailEmThread(const TEmailNFe& email, const std::string* xml, const std::string& nomeXml);

  // Called on the mail thread when it ends, sent or not; the program marshals it to the window
  // thread, shows the error in its error box and reports a sent e-mail only when Enviado.
  std::function<void(const TResultadoEmail&)> OnEmailConcluido;
  // Processes the window's pending messages while the caller waits for the mail thread.
  std::function<void()> ProcessarMensagens;
  // Authorities trusted for the SMTP server's certificate (a PEM file; empty: the system's list)
  // and the limit of an SMTP exchange in milliseconds.
  std::string CertificadosACEmail;
  long TempoLimiteEmail = 60000;

 private:
  friend class TNfxNFeDANFEClass;
  // The printer is going away: the link is dropped without calling it back.
  void danfeRemovido(TNfxNFeDANFEClass* danfe) {
    if (danfe_ == danfe) danfe_ = nullptr;
  }
  // The error is logged ("ERRO: " comes with it) and raised.
  [[noreturn]] void erroDeLote(const std::string& texto);
  TClienteSmtp clienteSmtp(const TEmailNFe& email) const;

  TNotasFiscais notasFiscais_{*this};
  TNfxNFeDANFEClass* danfe_ = nullptr;
};

}  // namespace nfe
