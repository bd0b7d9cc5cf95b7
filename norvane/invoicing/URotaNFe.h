#pragma once
// The road of an invoice's NF-e, built so that a note is never lost, never sent twice under two
// signatures and never counted as failed when its outcome is unknown:
//   - PreparaNFe: in one unit with the invoice save, the note is built, validated against the
//     schema of its layout (an invalid note is refused with the validator's reason, nothing signed
//     or stored), signed, validated again with its signature and stored ('G': XMLNFE, CHAVEACESSONFE, DIGESTNFE, NFE 'S'). A note already sent is loaded
//     from XMLNFE and never rebuilt.
//   - EnviaNFe: a conditional 'G' -> 'E' is committed before a byte leaves (another workstation
//     holding the note changes no row and is told so); then the stored signed document is posted
//     as it is. An authorisation is stored in one unit ('A', the protocol, XMLNFE := nfeProc)
//     before anything else happens; a denial is 'D' with its protocol; a refusal of the note
//     itself (a status of the note in the answer) 'R' with its code and reason, the number kept;
//     so is a batch the authority refused at reception (no receipt: 225 and the like), for it
//     received nothing: corrected, the note is built and signed again under the same number.
//     Any other answer (the batch received, still in processing to the last receipt query, a
//     status of the batch without one of the note, no answer) is an unknown outcome: the
//     authority may still authorise the note, so it stays 'E' and is never built or signed
//     again. On an 'E' note the
//     key is queried first, and only a note the authority does not know is sent again, with the
//     same XML. A protocol is adopted only when its digest is the note's.
//   - ConsultaPendenciasNFe (start-up): every 'E' note is claimed and queried once, never resent.
// Nothing here deletes a note past 'G'.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>

namespace nfe {
class NotaFiscal;
class TNfxNFe;
}
namespace plat {
class Connection;
}
class TLeiturasNFe;
class TNotaFiscalSaida;

enum class TResultadoNFe {
  Autorizada,        // 'A' (now or already)
  Denegada,          // 'D'
  Rejeitada,         // 'R', the number kept
  Duplicidade,       // 539: 'R', the authority holds another note with this number (ChaveAutoridade)
  Pendente,          // 'E': the outcome is unknown, to be queried again
  DigestDivergente,  // 'E': the protocol the authority holds is not of this signed note
  OutraEstacao,      // another workstation holds the note; re-read
  NaoPreparada       // nothing built to send
};

struct TRespostaNFe {
  TResultadoNFe Resultado = TResultadoNFe::NaoPreparada;
  int cStat = 0;
  QString Mensagem;        // for the user
  QString Protocolo;
  QString ChaveAutoridade;  // 539: the key of the note the authority holds
  QStringList Log;         // the answer lines of the send
};

// Why a note stays 'E' after a send or a query: nothing left the machine, the answer was lost
// (the authority may hold the batch), the batch was received and the note's result is not out, or
// the query of an 'E' note was not answered. The text for the user, naming which and what settles it.
enum class TPendenciaEnvio { NadaEnviado, RespostaPerdida, SemResultado, ConsultaSemResposta };
QString MensagemPendenciaEnvio(TPendenciaEnvio Tipo);
// The batch send's own answer refused the batch (no receipt, no status of its result): the
// authority received nothing of its notes.
bool LoteRecusadoNaRecepcao(int StatusRecepcao, const std::string& Recibo, int StatusRetorno);

// Texts of the road.
extern const QString AvisoNFeOutraEstacao;
extern const QString PerguntaBaixaProdutos;  // "Efetuar Baixa de Produtos?"

class TRotaNFe {
 public:
  TRotaNFe(TNotaFiscalSaida& Nota, nfe::TNfxNFe& NfxNFe, plat::Connection& Conexao);

  // After an authorisation: print the DANFE through the component's printer and ask about the
  // write-off of the stock. A failing print never undoes the authorisation.
  bool ImprimeDepoisDeAutorizar = true;
  bool PerguntaBaixa = true;
  // The prepared reads of the build kept by the caller (none: prepared for each build).
  TLeiturasNFe* Leituras = nullptr;

  // Builds (or, past 'G', loads) the note into the component: see above. Raises ENFeRecusada for
  // a refused build or a note its layout's schema refuses (nothing stored), and ENfxNFeException
  // for a signing failure. False
  // when the invoice save was refused (its warning shown).
  bool PreparaNFe(const QString& ChaveReferenciada = {});
  // Sends the prepared note (or settles an 'E' note first by its key).
  TRespostaNFe EnviaNFe();

 private:
  TRespostaNFe envia();
  TRespostaNFe guardaAutorizacao(QStringList log);
  void carregaXml(const QString& situacao, const QString& xml);
  int cd() const;

  TNotaFiscalSaida& nota_;
  nfe::TNfxNFe& nfxNFe_;
  plat::Connection& conexao_;
};

struct TPendenciasNFe {
  int Consultadas = 0;
  int Resolvidas = 0;
  QStringList Pendentes;  // one line per note still unknown
};
// After login, with USANFE 'S': every 'E' note claimed by a conditional update of DTTENTATIVANFE
// (another workstation's claim is left alone) and queried once; the settled ones stored as the
// send stores them; the rest listed. Nothing is resent.
TPendenciasNFe ConsultaPendenciasNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe);
// The one message of the start-up for the notes still unknown; empty when none.
QString MensagemPendenciasNFe(const TPendenciasNFe& Pendencias);

// Stores a settled answer of an 'E' note (protocol of 100/150 -> 'A', 110/301/302 -> 'D') from
// the component's note 0, in one unit, only while the note is still 'E'. True when stored.
bool GuardaProtocoloNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe, int CdNotaSaida);

// A date-time of the NF-e model as the program's (invalid for "no date"), and as the answer logs
// write it (day/month/four-digit year hours:minutes).
QDateTime DataHoraDaNFe(double Momento);
QString TextoDataHoraNFe(const QDateTime& Momento);

// In DPEC contingency (the note's tpEmis) the DANFE carries the registration of the declaration as
// its protocol: the DPEC query for the note's key gives the registration number, a blank and the
// registration time to the component's DANFE printer. The query's outcome is not required (a note
// printed without it shows no protocol). Nothing happens for another emission form.
void RegistroDPECNoDANFE(nfe::TNfxNFe& NfxNFe, nfe::NotaFiscal& Nota);
