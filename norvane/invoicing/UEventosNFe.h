#pragma once
// The events of an authorised NF-e (its cancellation and its correction letters) and the voiding of
// ranges of numbers, on the same road as the note itself: each is stored as sent ('E') in a unit of
// its own before a byte leaves, and settled by the answer in one unit with everything it changes
// (the cancellation with the invoice's local cancellation and its 'C'; a letter with the invoice's
// letter number and history). An answer that never came leaves the row 'E': the next attempt, or
// the start-up query, asks the authority first and never sends a second document for the same
// thing unasked.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace nfe {
class TNfxNFe;
}
namespace plat {
class Connection;
}
class TNotaFiscalSaida;

enum class TResultadoEventoNFe {
  Registrado,    // accepted (135, 136, 155) and stored
  Recusado,      // refused by the authority: stored 'R', nothing else changed
  Pendente,      // sent, no answer that tells: stays 'E'
  OutraEstacao,  // another workstation holds the note or the range: re-read
  NaoPermitido   // refused here before anything was stored (Mensagem says why)
};

struct TRespostaEventoNFe {
  TResultadoEventoNFe Resultado = TResultadoEventoNFe::NaoPermitido;
  int cStat = 0;
  QString xMotivo;
  QString Protocolo;
  QDateTime DataRegistro;
  QString Mensagem;  // for the user
  QStringList Log;   // the answer lines shown in the window
};

// Texts.
extern const QString AvisoSoNFeAutorizadaCancela;
extern const QString AvisoJustificativaCancelamento;
extern const QString AvisoEventoOutraEstacao;
extern const QString AvisoCartaLonga;
extern const QString CondicaoDeUsoCartaCorrecao;

// ---- Cancellation by event
// Only an 'A' note, with a justification of 15 to 255 characters. The event row is stored 'E'
// first; 135/155 store in one unit the event's protocol and XML, PROTOCOLOCANCELAMENTO, the local
// cancellation (stock back, documents freed, SITUACAO 'S') and 'C'. A duplicate event (573) or a
// send without answer asks the note's situation, which adopts a cancellation the authority holds.
// A pending cancellation of the note is settled (queried, then sent again as it was) rather than
// doubled.
TRespostaEventoNFe CancelaNFe(TNotaFiscalSaida& Nota, nfe::TNfxNFe& NfxNFe, plat::Connection& Conexao,
                              const QString& Justificativa);
// The error text of a refused cancellation.
QString MensagemCancelamentoRecusado(int cStat, const QString& Motivo);

// ---- Correction letter
// The letter's text from the memo: each non-empty line among the first six after a CR LF.
QString TextoDaCartaCorrecao(const QStringList& LinhasDoMemo);
// What the event carries: the text alone for letter 1; after it, the earlier history under
// "Correções Anteriores" and the text under "Correção Atual".
QString CorrecaoDaCarta(int Sequencia, const QString& Historico, const QString& Texto);
// The batch id "yymmddhhmm" read as a number.
unsigned long long LoteDaCartaCorrecao(const QDateTime& Momento);
// The number of the invoice's next letter: a null SEQCARTACORRECAO counts as 1.
int SequenciaDaCarta(plat::Connection& Conexao, int CdNotaSaida);
// Sends letter Sequencia of the note (an 'A' note; a correction over 1000 characters is refused).
// 135 stores in one unit the event row 'A' with its protocol, SEQCARTACORRECAO + 1 and the history.
TRespostaEventoNFe EnviaCartaCorrecao(TNotaFiscalSaida& Nota, nfe::TNfxNFe& NfxNFe, plat::Connection& Conexao,
                                      const QString& Texto);
QString MensagemCartaRecusada(int cStat, const QString& Motivo);

// ---- Voiding of a range of numbers (model 55, series 0)
// The texts are those typed in the four boxes; a year or a number that is not a whole number is
// refused with the conversion error before anything is stored or sent. A range holding a number of
// a transmitted note (E, A, D, C) is refused. The range is stored 'E' first, then 'A' with the
// protocol and the answer XML, or 'R' with the code and reason.
TRespostaEventoNFe InutilizaNumeracaoNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe, const QString& Ano,
                                         const QString& NumeroInicial, const QString& NumeroFinal,
                                         const QString& Justificativa);

// ---- Start-up
struct TPendenciasEventosNFe {
  int Consultados = 0;
  int Resolvidos = 0;
  QStringList Pendentes;  // one line per event or voiding still unknown
};
// Each 'E' event is claimed by a conditional update of its attempt time and its note's situation
// queried once: an event the authority holds is stored as the send stores it. Voidings cannot be
// queried: each 'E' voiding is claimed and listed. Nothing is sent again.
TPendenciasEventosNFe ConsultaEventosPendentesNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe);
QString MensagemPendenciasEventosNFe(const TPendenciasEventosNFe& Pendencias);
