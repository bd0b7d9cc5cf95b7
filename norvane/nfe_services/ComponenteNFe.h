#pragma once
// What the web services need of the NF-e component that owns them: its settings, the status it
// announces while a service runs, its log, its list of notes, its event batch, its download
// request, and how the connection to the authorities is made. The component derives from
// TComponenteNFe and its notes from TNotaDoLote; the services see nothing else of them.
#include <functional>
#include <string>
#include <vector>

#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/dfeDownloadNFe.h"
#include "norvane/nfe_services/dfeEnvEventoNFe.h"

namespace nfe {

class TNFe;

// One note of the component's list as the services use it.
class TNotaDoLote {
 public:
  virtual ~TNotaDoLote() = default;

  // The note's document model (its procNFe protocol fields and signature included).
  virtual TNFe& NFe() = 0;
  // The note's XML produced anew from its model (the signature included when the model holds it).
  virtual std::string XmlDoModelo() = 0;
  // Writes the note's XML to the file (empty: the access key + "-nfe.xml" in the save folder),
  // remembers the name in NomeArquivo and returns true; raises ENfxNFeException "Caminho
  // Inválido: " + the name when its folder does not exist.
  virtual bool GravarXml(const std::string& arquivo) = 0;

  bool Confirmada = false;  // authorised by the tax authority (100 or 150)
  // Sent, but no answer told what became of it (a timeout, a lost connection, an answer that could
  // not be read, and a situation query that could not settle it). The note keeps its number and
  // its signed XML; it must be queried or sent again as it is, never renumbered.
  bool Pendente = false;
  std::string Mensagem;     // the reason last received for this note
  std::string NomeArquivo;  // the file the note was last written to
  std::string XML;          // the XML of the last generation of the whole list
  std::string Alertas;      // the writer's alerts of that generation
};

// The component's list of notes.
class TNotasDoLote {
 public:
  virtual ~TNotasDoLote() = default;
  virtual int Count() const = 0;
  virtual TNotaDoLote& Items(int indice) = 0;
  // Produces every note's XML anew into XML and Alertas.
  virtual void GerarTodas() = 0;
  // Writes every note into the folder (empty: the save folder); false when any write failed.
  virtual bool GravarArquivos(const std::string& pastaOuArquivo) = 0;
};

// How the connection to the authorities is made, beyond the settings of the component.
struct TConexaoConf {
  // Limit of each exchange in milliseconds; a call that reaches it has an unknown outcome.
  long TempoLimite = 60000;
  // Certificates of the authorities that issue the servers' certificates (a PEM file, or a folder
  // of PEM files added to the system's list); empty: "ICPBrasil/" beside the program when it
  // exists, else the system's list.
  std::string CertificadosAC;
  // Redirections "host:port:address:port" (a local peer of the tests, a relay of the shop).
  std::vector<std::string> ConectarA;
};

class TComponenteNFe {
 public:
  explicit TComponenteNFe(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}
  virtual ~TComponenteNFe() = default;
  TComponenteNFe(const TComponenteNFe&) = delete;
  TComponenteNFe& operator=(const TComponenteNFe&) = delete;

  TConfiguracoes& Configuracoes() const { return configuracoes_; }

  // The status announced to the program (0 idle, then the value of the running service); the
  // change event fires only when the value changes.
  int Status() const { return status_; }
  void DefinirStatus(int valor) {
    if (valor == status_) return;
    status_ = valor;
    if (OnStatusChange) OnStatusChange();
  }

  std::function<void()> OnStatusChange;
  // Every log text of the services.
  std::function<void(const std::string&)> OnGerarLog;
  // Shows a logged text to the user when WebServices.Visualizar is on (an information box).
  std::function<void(const std::string&)> OnMostrarMensagem;
  // The pause between the queries of a batch result; empty: the thread sleeps.
  std::function<void(unsigned milissegundos)> Aguardar;

  virtual TNotasDoLote& NotasFiscais() = 0;
  TEventoNFe EventoNFe;
  TDownloadNFe DownloadNFe;
  TConexaoConf Conexao;

 private:
  TConfiguracoes& configuracoes_;
  int status_ = 0;
};

}  // namespace nfe
