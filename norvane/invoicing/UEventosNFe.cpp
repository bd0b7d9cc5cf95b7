/*
 * Cancels authorised electronic invoices, sends their correction letters, voids number ranges and
 * follows up what got no answer. A request is committed to the database as 'E' before it leaves,
 * and is closed as 'A' when registered or 'R' when refused; without an answer it stays 'E'. A
 * later attempt on the same note finds that row, claims it through its attempt stamp and asks the
 * authority about it before sending. Request and answer share the component's one-event batch, so
 * the answer must be copied out before the next event is built. Callers get the outcome, a message
 * and log lines in one response value.
 */
#include "norvane/invoicing/UEventosNFe.h"

#include <optional>

#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/ENfxNFeException.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeEnvEvento.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

using plat::Record;
using plat::Value;

const QString AvisoSoNFeAutorizadaCancela = QStringLiteral("Somente uma NF-e autorizada pode ser cancelada.");
const QString AvisoJustificativaCancelamento =
    QStringLiteral("A justificativa do cancelamento deve ter de 15 a 255 caracteres.");
const QString AvisoEventoOutraEstacao = QStringLiteral(
    "Esta NF-e está sendo tratada por outra estação. A nota foi lida novamente: confira a situação antes de "
    "continuar.");
const QString AvisoCartaLonga =
    QStringLiteral("O texto da carta de correção, com as correções anteriores, passa de 1000 caracteres.");
const QString CondicaoDeUsoCartaCorrecao = QStringLiteral(
    "A Carta de Correção é disciplinada pelo 1º-A do art. 7º do Convênio S/N, de 15 de dezembro de 1970 e pode ser "
    "utilizada para regularização de erro ocorrido na emissão de documento fiscal, desde que o erro não esteja "
    "relacionado com: I - as variáveis que determinam o valor do imposto tais como: base de cálculo, alíquota, "
    "diferença de preço, quantidade, valor da operação ou da prestação; II - a correção de dados cadastrais que "
    "implique mudança do remetente ou do destinatário; III - a data de emissão ou de saída.");

namespace {

// The TPEVENTO values stored in the event rows. The component is given its own enumerators
// (teCancelamento, teCCe) for the same events, so a call must pick the matching pair.
constexpr int kCancelamento = 110111;
constexpr int kCartaCorrecao = 110110;
const QString kCrLf = QStringLiteral("\r\n");

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// One reading of the note's row, with its texts trimmed. tentativa is the attempt stamp as it
// stood at that reading; GravaEventoEnviado compares it with the row to notice that someone else
// has been there since.
struct NotaDoEvento {
  int cd = 0;
  QString numero;
  QString situacao;
  QString chave;  // 44 digits
  QString protocolo;
  Value tentativa;
};

std::optional<NotaDoEvento> LeNota(plat::Connection& c, int cd) {
  const std::optional<Record> r = c.queryOne(
      "SELECT NUMNOTA, SITUACAONFE, CHAVEACESSONFE, PROTOCOLOENVIONFE, DTTENTATIVANFE FROM NOTASAIDA "
      "WHERE CDNOTASAIDA = :C",
      {{"C", cd}});
  // The callers treat a missing row like a note that is not authorised.
  if (!r) return std::nullopt;
  NotaDoEvento n;
  n.cd = cd;
  n.numero = (*r)[0].asString().trimmed();
  n.situacao = (*r)[1].asString().trimmed();
  // The column holds three characters ahead of the key, so a stored text of 47 characters leaves
  // the 44 digits. The component's queries and events take the key without that prefix.
  n.chave = (*r)[2].asString().trimmed().mid(3);
  n.protocolo = (*r)[3].asString().trimmed();
  // Kept as a Value so that a null stamp stays null and can be compared as such later.
  n.tentativa = (*r)[4];
  return n;
}

int CdDaNota(TNotaFiscalSaida& Nota) {
  return int(Nota.Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger());
}

// The note is not what the open window shows because another workstation is on it: it is being
// sent ('E'), or the window still shows it authorised and the database no longer does. The window
// then reads it again.
bool MudouEmOutraEstacao(TNotaFiscalSaida& Nota, const std::optional<NotaDoEvento>& nota) {
  // A missing note is no sign of another workstation; the caller refuses it in its own check
  // afterwards.
  if (!nota) return false;
  // This is what the window's dataset holds, perhaps long after it was read. Window 'A' against
  // database 'C' gives true and a new reading; 'C' on both sides gives false and leaves the window
  // as it is.
  const QString vista = Nota.Tb_NotaSaida.FieldByName(QStringLiteral("SITUACAONFE")).AsString().trimmed();
  const bool outra = nota->situacao == QLatin1String("E") ||
                     (vista == QLatin1String("A") && nota->situacao != QLatin1String("A"));
  if (outra) Nota.ReleNota();
  return outra;
}

// A pending event row of the note of this type (an earlier attempt without answer).
struct EventoPendente {
  // The row's key, letter number, text and event time let an earlier attempt be asked for or
  // repeated exactly; tentativa is the stamp that ReivindicaEvento must still find in the row.
  int cd = 0;
  int seq = 1;
  QString texto;
  QDateTime dhEvento;
  Value tentativa;
};
std::optional<EventoPendente> PendenteDaNota(plat::Connection& c, int cdNota, int tipo) {
  // The oldest pending row comes first. GravaEventoEnviado refuses a second 'E' row of the same
  // note and type, so normally there is one at most.
  const std::optional<Record> r = c.queryOne(
      "SELECT FIRST 1 CDEVENTONFE, NSEQEVENTO, TEXTO, DHEVENTO, DTTENTATIVA FROM EVENTONFE "
      "WHERE CDNOTASAIDA = :N AND TPEVENTO = :T AND SITUACAO = 'E' ORDER BY CDEVENTONFE",
      {{"N", cdNota}, {"T", tipo}});
  if (!r) return std::nullopt;
  return EventoPendente{int((*r)[0].asInt()), int((*r)[1].asInt()), (*r)[2].asString(), (*r)[3].asDateTime(),
                        (*r)[4]};
}

// Stores the event 'E' before it leaves, while the note is 'A' and no other workstation is on
// it: the note's row is taken in the same unit (a second workstation doing the same meets an
// update conflict and is told). The key of the new row; 0 when the note is not ours to change.
int GravaEventoEnviado(plat::Connection& c, const NotaDoEvento& nota, int tipo, int seq, const QString& texto,
                       const QDateTime& dh) {
  try {
    // The stamp update and the new event row stand or fall together: the early returns below leave
    // without reaching commit.
    plat::TransactionScope unidade(c);
    // IS NOT DISTINCT FROM makes a null stamp match a null stamp, where '=' would match no row and
    // a note without an earlier attempt could not be taken.
    const auto u = c.execute(
        "UPDATE NOTASAIDA SET DTTENTATIVANFE = CURRENT_TIMESTAMP WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'A' "
        "AND DTTENTATIVANFE IS NOT DISTINCT FROM :T",
        {{"C", nota.cd}, {"T", nota.tentativa}});
    // Zero rows means that the note is no longer 'A' or that its stamp moved after LeNota read it.
    if (u.rowsAffected != 1) return 0;
    // A pending event of the same type must be settled first, or two requests for one note could
    // be waiting for an answer at once.
    if (c.queryOne("SELECT 1 FROM EVENTONFE WHERE CDNOTASAIDA = :C AND TPEVENTO = :T AND SITUACAO = 'E'",
                   {{"C", nota.cd}, {"T", tipo}}))
      return 0;
    const int cd = int(c.scalar("SELECT NEXT VALUE FOR GEN_EVENTONFE FROM RDB$DATABASE").asInt());
    c.execute(
        "INSERT INTO EVENTONFE (CDEVENTONFE, CDNOTASAIDA, TPEVENTO, NSEQEVENTO, TEXTO, DHEVENTO, SITUACAO, DTTENTATIVA) "
        "VALUES (:E, :C, :T, :S, :X, :D, 'E', CURRENT_TIMESTAMP)",
        {{"E", cd}, {"C", nota.cd}, {"T", tipo}, {"S", seq}, {"X", texto}, {"D", dh}});
    // Committed before anything is sent, so if the program stops during the send the 'E' row
    // remains and the next attempt knows to ask.
    unidade.commit();
    return cd;
  } catch (const plat::DbError&) {
    // An update conflict arrives here as a database error and gets the same answer as a lost race:
    // 0, with nothing to send.
    return 0;
  }
}

// Claims a pending event for one more attempt (committed at once).
bool ReivindicaEvento(plat::Connection& c, int cdEvento, const Value& tentativa) {
  plat::TransactionScope unidade(c);
  // The stamp read earlier acts as the ticket. If two workstations read the same stamp, the first
  // changes it, the second then matches zero rows and gets false.
  const auto u = c.execute(
      "UPDATE EVENTONFE SET DTTENTATIVA = CURRENT_TIMESTAMP WHERE CDEVENTONFE = :E AND SITUACAO = 'E' "
      "AND DTTENTATIVA IS NOT DISTINCT FROM :T",
      {{"E", cdEvento}, {"T", tentativa}});
  unidade.commit();
  return u.rowsAffected == 1;
}

// Closes an event as 'R' so that it no longer counts as pending. The test on 'E' keeps an event
// already registered from being overwritten, and a cStat of 0 is passed when no status of the
// authority is at hand.
void MarcaEventoRecusado(plat::Connection& c, int cdEvento, int cStat, const QString& motivo) {
  plat::TransactionScope unidade(c);
  c.execute("UPDATE EVENTONFE SET SITUACAO = 'R', CSTAT = :S, XMOTIVO = :M WHERE CDEVENTONFE = :E AND SITUACAO = 'E'",
            {{"S", cStat}, {"M", motivo.left(255)}, {"E", cdEvento}});
  unidade.commit();
}

// The event batch of the component: one event of the note.
nfe::TInfEvento& NovoEvento(nfe::TNfxNFe& NfxNFe, const NotaDoEvento& nota, nfe::TdfeTpEvento tipo, int seq,
                            const QDateTime& dh) {
  nfe::TEventoNFe& lote = NfxNFe.EventoNFe;
  // Emptying the batch first makes the new event number 0, the index at which EnviaLote and
  // RespostaDoLote look for the answer.
  lote.evento.Clear();
  nfe::TInfEvento& e = lote.evento.Add().infEvento;
  e.chNFe = S(nota.chave);
  // Both values are cut from the access key: its first two digits are the issuing state's code,
  // and the 14 digits after the first six are the issuer's CNPJ. A key starting with 352405 gives
  // cOrgao 35.
  e.CNPJ = S(nota.chave.mid(6, 14));
  e.cOrgao = nota.chave.left(2).toInt();
  // The time comes from the caller, so a repeated cancellation carries the time stored with its
  // first attempt and not the present one.
  e.dhEvento = nfe::DataHora(dh.date().year(), dh.date().month(), dh.date().day(), dh.time().hour(),
                             dh.time().minute(), dh.time().second());
  e.tpEvento = tipo;
  e.nSeqEvento = seq;
  // The reference points into the batch; it holds until the batch is cleared for the next event.
  return e;
}

// The four outcomes decide the fate of the 'E' row. Registrado closes it as 'A'; Recusado and
// Falhou close it as 'R', the latter because the event never left; SemResposta leaves it pending,
// since the authority may have taken the event.
enum class Envio { Registrado, Recusado, SemResposta, Falhou };

// Sends the component's one-event batch; the answer stays in the batch's first event.
Envio EnviaLote(nfe::TNfxNFe& NfxNFe, unsigned long long lote, QString& erro) {
  try {
    NfxNFe.EnviarEventos(lote);
  } catch (const nfe::ENfxNFeSemResposta& e) {
    // A missing answer is kept apart from the other component errors: taking it for a refusal
    // would close an event that may be registered.
    erro = QString::fromUtf8(e.what());
    return Envio::SemResposta;
  } catch (const nfe::ENfxNFeException& e) {
    erro = QString::fromUtf8(e.what());
    // Without an answer of the authority the event failed here (signing, schema): it never left.
    if (NfxNFe.EventoNFe.evento.Count() == 0 || NfxNFe.EventoNFe.evento[0].retEvento.cStat == 0)
      return Envio::Falhou;
    // The component raised an error but a status did come back, so the caller can read the refusal
    // with RespostaDoLote.
    return Envio::Recusado;
  }
  // A call that ends without an exception is not yet a success; the status of the event itself
  // decides.
  return nfe::EventoRegistrado(NfxNFe.EventoNFe.evento[0].retEvento.cStat) ? Envio::Registrado : Envio::Recusado;
}

// The answer lines of a cancellation, as the actions window logs them.
QStringList LogDoCancelamento(const TRespostaEventoNFe& r, const QString& chave) {
  return {QStringLiteral("............. CANCELAMENTO DE NFE ............."), QStringLiteral(":: RESPOTA SERVIDOR ::"),
          QStringLiteral("Situação Receb.  -> ") + QString::number(r.cStat),
          QStringLiteral("Respota Servidor -> ") + r.xMotivo,
          QStringLiteral("Data Recebimento -> ") + TextoDataHoraNFe(r.DataRegistro),
          QStringLiteral("Protocolo        -> ") + r.Protocolo, QStringLiteral("Nº Chave NFE     -> ") + chave};
}

// The registered cancellation stored with the invoice's local cancellation and its 'C', in one
// unit, only while the event is 'E' and the note 'A'.
bool GuardaCancelamento(TNotaFiscalSaida& Nota, plat::Connection& c, int cdEvento, const TRespostaEventoNFe& r,
                        const QString& xml) {
  const int cd = CdDaNota(Nota);
  // The lambda holds the event and note updates that CancelaNFeAutorizada runs along with the
  // invoice's local cancellation. It needs the invoice open in Nota, since the note's key is taken
  // from there.
  return Nota.CancelaNFeAutorizada([&] {
    const auto e = c.execute(
        "UPDATE EVENTONFE SET SITUACAO = 'A', CSTAT = :S, XMOTIVO = :M, NPROT = :P, DHREGEVENTO = :D, XML = :X "
        "WHERE CDEVENTONFE = :E AND SITUACAO = 'E'",
        {{"S", r.cStat}, {"M", r.xMotivo.left(255)}, {"P", r.Protocolo}, {"D", r.DataRegistro}, {"X", xml},
         {"E", cdEvento}});
    const auto n = c.execute(
        "UPDATE NOTASAIDA SET PROTOCOLOCANCELAMENTO = :P, SITUACAONFE = 'C' WHERE CDNOTASAIDA = :C AND "
        "SITUACAONFE = 'A'",
        {{"P", r.Protocolo}, {"C", cd}});
    // Both rows must have changed. If the event was still 'E' but the note had already left 'A',
    // the counts are 1 and 0, and the throw stops the cancellation from being stored by halves.
    if (e.rowsAffected != 1 || n.rowsAffected != 1) throw plat::DbError(S(AvisoEventoOutraEstacao));
  });
}

// The note's situation asked by its key; null (and the error) when no answer came.
nfe::TNFeConsulta* ConsultaSituacao(nfe::TNfxNFe& NfxNFe, const QString& chave, QString& erro) {
  // The query brings a listed note up to date; the note's own document is not to take an event's
  // protocol, so the list is emptied for it.
  NfxNFe.NotasFiscais().Clear();
  // This is the component's own query object, so the returned pointer is not owned and its
  // contents last until the next query.
  nfe::TNFeConsulta& consulta = NfxNFe.WebServices.Consulta;
  consulta.NFeChave = S(chave);
  try {
    consulta.Processar();
  } catch (const std::exception& e) {
    // A failure of the query ends here as text plus null; the callers cannot learn from it whether
    // the event exists.
    erro = QString::fromUtf8(e.what());
    return nullptr;
  }
  return &consulta;
}

// Rebuilds the answer of a cancellation from the note's situation, for use when the event's own
// answer was lost. r is written only on success, so a caller may pass one it goes on using.
bool ConsultaCancelamento(nfe::TNfxNFe& NfxNFe, const QString& chave, TRespostaEventoNFe& r, QString& erro) {
  nfe::TNFeConsulta* c = ConsultaSituacao(NfxNFe, chave, erro);
  if (!c) return false;
  nfe::TNFeConsulta& consulta = *c;
  // A cancelled note without a protocol does not count, because the protocol is what gets stored
  // on the note and on the event.
  if (!consulta.Cancelada || consulta.Protocolo.empty()) {
    erro = Q(consulta.xMotivo);
    return false;
  }
  // The status is a fixed value here, not one read from the query; the text, protocol and time do
  // come from the query.
  r.cStat = 135;
  r.xMotivo = Q(consulta.Mensagem);
  r.Protocolo = Q(consulta.Protocolo);
  r.DataRegistro = DataHoraDaNFe(consulta.dhRecbto);
  return true;
}

// A correction letter the authority holds, found in the situation answer by its sequence.
bool ConsultaCarta(nfe::TNfxNFe& NfxNFe, const QString& chave, int seq, TRespostaEventoNFe& r, QString& erro) {
  nfe::TNFeConsulta* c = ConsultaSituacao(NfxNFe, chave, erro);
  if (!c) return false;
  nfe::TNFeConsulta& consulta = *c;
  // The situation answer nests responses inside events, and the first response that passes the
  // tests below is taken.
  for (const nfe::TRetEventoNFeCollectionItem& ev : consulta.procEventoNFe)
    for (const nfe::TRetInfEventoCollectionItem& resp : ev.RetEventoNFe.retEvento) {
      const nfe::TRetInfEvento& e = resp.RetInfEvento;
      // Looking for letter 2, a response numbered 1 is skipped, while one numbered 2 or carrying
      // no number (0) goes on. A response without a protocol is passed over, as there would be
      // nothing to store as proof.
      if (e.tpEvento != nfe::teCCe || (e.nSeqEvento != 0 && e.nSeqEvento != seq) || e.nProt.empty()) continue;
      if (!nfe::EventoRegistrado(e.cStat)) continue;
      r.cStat = e.cStat;
      r.xMotivo = Q(e.xMotivo);
      r.Protocolo = Q(e.nProt);
      r.DataRegistro = DataHoraDaNFe(e.dhRegEvento);
      return true;
    }
  // No response matched, so the reason given is the one of the note's situation as a whole.
  erro = Q(consulta.xMotivo);
  return false;
}

QString Erro(const char* titulo, int cStat, const QString& motivo) {
  // The caption is a plain char literal with accents, so it has to be converted as UTF-8. The
  // lines are parted by '\r', as in the other messages here.
  return QString::fromUtf8(titulo) + QStringLiteral("\r\n\rCódigo: \r\n\rStatus Motivo: ") + QString::number(cStat) +
         QStringLiteral("\rMotivo: ") + motivo;
}

// The letter's history after one more accepted letter.
QString HistoricoComCarta(const QString& historico, int seq, const TRespostaEventoNFe& r, const QString& texto) {
  // Appends one block: a line break, a heading with number, time and protocol, then the text. The
  // result is sent again inside the next letter, so whatever is added here uses up part of that
  // letter's 1000 characters.
  return historico + kCrLf + QStringLiteral("===> Sequencia: ") + QString::number(seq) + QStringLiteral(" Data: ") +
         TextoDataHoraNFe(r.DataRegistro) + QStringLiteral(" Protocolo: ") + r.Protocolo + kCrLf + texto;
}

// The accepted letter stored in one unit: its event row, the next letter number and the history.
bool GuardaCarta(plat::Connection& c, int cdNota, int cdEvento, int seq, const TRespostaEventoNFe& r,
                 const QString& texto, const QString& xml) {
  plat::TransactionScope unidade(c);
  // Read inside the same unit that writes it back, so that the new block is added to the history
  // as it stands now.
  const QString historico =
      c.scalar("SELECT TEXTOCARTACORRECAO FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cdNota}}).asString();
  const auto e = c.execute(
      "UPDATE EVENTONFE SET SITUACAO = 'A', CSTAT = :S, XMOTIVO = :M, NPROT = :P, DHREGEVENTO = :D, XML = :X "
      "WHERE CDEVENTONFE = :E AND SITUACAO = 'E'",
      {{"S", r.cStat}, {"M", r.xMotivo.left(255)}, {"P", r.Protocolo}, {"D", r.DataRegistro}, {"X", xml},
       {"E", cdEvento}});
  // Somebody else has closed this event already; returning before commit leaves the note's history
  // without a second copy of the letter.
  if (e.rowsAffected != 1) return false;
  // The column holds the number of the next letter, and null counts as 1. Storing letter 1
  // therefore turns null or 1 into 2, and the text is added only while the counter still stands at
  // this letter's number.
  c.execute(
      "UPDATE NOTASAIDA SET SEQCARTACORRECAO = :N, TEXTOCARTACORRECAO = :T WHERE CDNOTASAIDA = :C AND "
      "COALESCE(SEQCARTACORRECAO, 1) = :S",
      {{"N", seq + 1}, {"T", HistoricoComCarta(historico, seq, r, texto)}, {"C", cdNota}, {"S", seq}});
  unidade.commit();
  return true;
}

// For outcomes that end without an answer to show: status, protocol and log keep their defaults.
TRespostaEventoNFe Resposta(TResultadoEventoNFe resultado, const QString& mensagem) {
  TRespostaEventoNFe r;
  r.Resultado = resultado;
  r.Mensagem = mensagem;
  return r;
}

// Copies the answer out of the shared batch. Call it after EnviaLote and before the next
// NovoEvento, which clears the batch.
void RespostaDoLote(nfe::TNfxNFe& NfxNFe, TRespostaEventoNFe& r) {
  const nfe::TRetInfEvento& ret = NfxNFe.EventoNFe.evento[0].retEvento;
  r.cStat = ret.cStat;
  r.xMotivo = Q(ret.xMotivo);
  r.Protocolo = Q(ret.nProt);
  r.DataRegistro = DataHoraDaNFe(ret.dhRegEvento);
}

// A whole number as the conversion reads it; raises its error otherwise.
int Inteiro(const QString& texto) {
  // Spaces around the number are accepted, so " 12 " gives 12, while an empty text or "12a" raises
  // the error, quoting the text as it was typed.
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  if (!ok) throw std::invalid_argument(S(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto)));
  return n;
}

}  // namespace

QString MensagemCancelamentoRecusado(int cStat, const QString& Motivo) {
  return Erro("Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:", cStat, Motivo);
}

QString MensagemCartaRecusada(int cStat, const QString& Motivo) {
  return Erro("Ocorreu o seguinte erro ao enviar a carta de correção:", cStat, Motivo);
}

// Checks the note, settles or creates the 'E' row, sends, and stores the outcome. A pending
// cancellation is asked for first, so one that the authority already holds is completed here
// without a second send.
TRespostaEventoNFe CancelaNFe(TNotaFiscalSaida& Nota, nfe::TNfxNFe& NfxNFe, plat::Connection& Conexao,
                              const QString& Justificativa) {
  const int cd = CdDaNota(Nota);
  std::optional<NotaDoEvento> nota = LeNota(Conexao, cd);
  // Tested before the check for 'A', so a note being sent elsewhere ('E') is reported as busy and
  // not as one that cannot be cancelled.
  if (MudouEmOutraEstacao(Nota, nota)) return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
  if (!nota || nota->situacao != QLatin1String("A"))
    return Resposta(TResultadoEventoNFe::NaoPermitido, AvisoSoNFeAutorizadaCancela);
  const QString justificativa = Justificativa.trimmed();

  int cdEvento = 0;
  QDateTime dh = QDateTime::currentDateTime();
  QString texto = justificativa;
  QString erro;
  TRespostaEventoNFe r;
  if (std::optional<EventoPendente> p = PendenteDaNota(Conexao, cd, kCancelamento)) {
    // An earlier cancellation without answer: it is asked first, and sent again only as it was.
    if (!ReivindicaEvento(Conexao, p->cd, p->tentativa)) {
      Nota.ReleNota();
      return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
    }
    cdEvento = p->cd;
    // The stored time and text replace the new ones: the repeat must be the same event, so the
    // justification just typed is not used for it.
    dh = p->dhEvento;
    texto = p->texto;
    if (ConsultaCancelamento(NfxNFe, nota->chave, r, erro)) {
      // What came from a query brings no event document to store, hence the empty XML.
      if (!GuardaCancelamento(Nota, Conexao, cdEvento, r, {})) return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
      r.Resultado = TResultadoEventoNFe::Registrado;
      r.Log = LogDoCancelamento(r, nota->chave);
      return r;
    }
  } else {
    // Lengths 15 and 255 both pass, counted after trimming. Only a new cancellation is tested, as
    // the text of a pending one passed this test when it was first stored.
    if (justificativa.size() < 15 || justificativa.size() > 255)
      return Resposta(TResultadoEventoNFe::NaoPermitido, AvisoJustificativaCancelamento);
    cdEvento = GravaEventoEnviado(Conexao, *nota, kCancelamento, 1, texto, dh);
    if (cdEvento == 0) {
      Nota.ReleNota();
      return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
    }
  }

  nfe::TInfEvento& e = NovoEvento(NfxNFe, *nota, nfe::teCancelamento, 1, dh);
  e.detEvento.nProt = S(nota->protocolo);
  e.detEvento.xJust = S(texto);
  NfxNFe.NotasFiscais().Clear();
  // The note's number serves as the batch number; a number that is not purely numeric would give
  // 0.
  const Envio envio = EnviaLote(NfxNFe, static_cast<unsigned long long>(nota->numero.toLongLong()), erro);
  if (envio == Envio::Registrado) {
    RespostaDoLote(NfxNFe, r);
    const std::string xml = NfxNFe.EventoNFe.evento[0].retEvento.XML;
    if (!GuardaCancelamento(Nota, Conexao, cdEvento, r, Q(xml)))
      return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
    r.Resultado = TResultadoEventoNFe::Registrado;
    r.Log = LogDoCancelamento(r, nota->chave);
    return r;
  }
  // The event never left, so its row can be closed at once. Left as 'E', it would be taken for one
  // the authority may hold.
  if (envio == Envio::Falhou) {
    MarcaEventoRecusado(Conexao, cdEvento, 0, erro);
    return Resposta(TResultadoEventoNFe::NaoPermitido, erro);
  }
  // Without an answer r keeps its default status, so the test for 573 below sees a real status
  // only after a refusal.
  if (envio == Envio::Recusado) RespostaDoLote(NfxNFe, r);
  // A duplicate event, or no answer: the authority may hold the cancellation already.
  if (envio == Envio::SemResposta || r.cStat == 573) {
    TRespostaEventoNFe c;
    // The query gets an error text of its own, so the pending message below still shows why the
    // send failed.
    QString erroConsulta;
    if (ConsultaCancelamento(NfxNFe, nota->chave, c, erroConsulta)) {
      if (!GuardaCancelamento(Nota, Conexao, cdEvento, c, {}))
        return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
      c.Resultado = TResultadoEventoNFe::Registrado;
      c.Log = LogDoCancelamento(c, nota->chave);
      return c;
    }
    // With no answer the row stays 'E' for the next attempt. A 573 that the query does not confirm
    // goes on and is closed as a refusal.
    if (envio == Envio::SemResposta) {
      r.Resultado = TResultadoEventoNFe::Pendente;
      r.Mensagem = QStringLiteral("Cancelamento sem resposta da autoridade: ele continua pendente e será consultado "
                                  "antes de qualquer novo envio.\r") +
                   erro;
      return r;
    }
  }
  MarcaEventoRecusado(Conexao, cdEvento, r.cStat, r.xMotivo);
  r.Resultado = TResultadoEventoNFe::Recusado;
  r.Mensagem = MensagemCancelamentoRecusado(r.cStat, r.xMotivo);
  return r;
}

// Joins at most the first six lines of the memo, each with a line break ahead of it. Blank lines
// are dropped but still use up a place: "A", "", "B" gives break, A, break, B, and a seventh line
// is left out.
QString TextoDaCartaCorrecao(const QStringList& LinhasDoMemo) {
  QString t;
  for (int i = 0; i < LinhasDoMemo.size() && i < 6; ++i)
    if (!LinhasDoMemo[i].isEmpty()) t += kCrLf + LinhasDoMemo[i];
  return t;
}

// The first letter is its text alone. A later one repeats the whole history under a heading of its
// own, then the new text, so the latest letter holds all the corrections made so far.
QString CorrecaoDaCarta(int Sequencia, const QString& Historico, const QString& Texto) {
  if (Sequencia <= 1) return Texto;
  return QStringLiteral(".:::::::::::::: Correções Anteriores ::::::::::::::.") + kCrLf + Historico + kCrLf + kCrLf +
         QStringLiteral(".:::::::::::::: Correção Atual ::::::::::::::.") + kCrLf + Texto;
}

// Ten digits, from the two-digit year down to the minute: a letter at 14:07 gets a number ending
// in 1407, and two letters within one minute get the same number.
unsigned long long LoteDaCartaCorrecao(const QDateTime& Momento) {
  return Momento.toString(QStringLiteral("yyMMddHHmm")).toULongLong();
}

int SequenciaDaCarta(plat::Connection& Conexao, int CdNotaSaida) {
  const Value v = Conexao.scalar("SELECT SEQCARTACORRECAO FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNotaSaida}});
  // The column holds the next letter's number, so a note that never had a letter, with null or 0,
  // starts at 1.
  return v.isNull() || v.asInt() < 1 ? 1 : int(v.asInt());
}

// Sends the text as the note's next letter, after settling one still pending. That pending letter
// may turn out to be registered, in which case the numbering and the history move on before the
// new text goes.
TRespostaEventoNFe EnviaCartaCorrecao(TNotaFiscalSaida& Nota, nfe::TNfxNFe& NfxNFe, plat::Connection& Conexao,
                                      const QString& Texto) {
  const int cd = CdDaNota(Nota);
  std::optional<NotaDoEvento> nota = LeNota(Conexao, cd);
  if (MudouEmOutraEstacao(Nota, nota)) return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
  if (!nota || nota->situacao != QLatin1String("A"))
    return Resposta(TResultadoEventoNFe::NaoPermitido,
                    QStringLiteral("Somente uma NF-e autorizada pode receber carta de correção."));
  if (Texto.trimmed().isEmpty())
    return Resposta(TResultadoEventoNFe::NaoPermitido, QStringLiteral("Digite o texto da carta de correção."));
  // The letter's number and what it carries, as the database holds them now.
  int seq = 1;
  QString correcao;
  // Run again once a pending letter has been stored, because both values change then: if letter 1
  // was pending, the first run gives number 1 and the second gives number 2 with letter 1 in the
  // history.
  auto leCarta = [&] {
    seq = SequenciaDaCarta(Conexao, cd);
    const QString historico =
        Conexao.scalar("SELECT TEXTOCARTACORRECAO FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd}}).asString();
    correcao = CorrecaoDaCarta(seq, historico, Texto);
  };
  leCarta();
  // The limit applies to all that is sent, headings and history included: 300 new characters over
  // a history of 750 are refused. Testing here stops the call before any row is touched.
  if (correcao.size() > 1000) return Resposta(TResultadoEventoNFe::NaoPermitido, AvisoCartaLonga);

  TRespostaEventoNFe r;
  QString erro;
  int cdEvento = 0;
  QDateTime dh = QDateTime::currentDateTime();
  // Set when a pending letter turned out registered and the new text goes as the next one.
  QString registrada;
  if (std::optional<EventoPendente> p = PendenteDaNota(Conexao, cd, kCartaCorrecao)) {
    // A letter sent without answer: the authority is asked for it before another is sent.
    if (!ReivindicaEvento(Conexao, p->cd, p->tentativa)) {
      Nota.ReleNota();
      return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
    }
    if (ConsultaCarta(NfxNFe, nota->chave, p->seq, r, erro)) {
      // Stored with the pending row's own text and number, as those are what the authority
      // registered.
      GuardaCarta(Conexao, cd, p->cd, p->seq, r, p->texto, {});
      Nota.ReleNota();
      // The letter sent again with the same text is the one the authority holds: nothing more to send.
      if (p->texto.trimmed() == Texto.trimmed()) {
        r.Resultado = TResultadoEventoNFe::Registrado;
        r.Mensagem = QStringLiteral("A carta de correção pendente já estava registrada pela autoridade.");
        r.Log = {QStringLiteral("Carta de correção nº ") + QString::number(p->seq) +
                     QStringLiteral(" (pendente) já registrada pela autoridade:"),
                 QStringLiteral("Nº Protocolo: ") + r.Protocolo, QStringLiteral("Codigo Status: ") + QString::number(r.cStat),
                 QStringLiteral("Motivo Status: ") + r.xMotivo};
        return r;
      }
      // A new text is a correction of its own: it goes as the next letter, over the history that
      // now holds the registered one, and the user is told both.
      registrada = QStringLiteral("A carta de correção nº ") + QString::number(p->seq) +
                   QStringLiteral(", que estava pendente, já estava registrada pela autoridade (protocolo ") + r.Protocolo +
                   QStringLiteral("). O novo texto é enviado como carta nº ") + QString::number(p->seq + 1) +
                   QStringLiteral(".");
      // Cleared so that the protocol and status of the earlier letter cannot appear as the answer
      // to the new one.
      r = TRespostaEventoNFe();
      leCarta();
      // The history has just grown, so a text that fitted before may not fit now. The message
      // reuses the sentence above up to " O novo texto"; that search text has to stay in step with
      // its wording.
      if (correcao.size() > 1000)
        return Resposta(TResultadoEventoNFe::NaoPermitido,
                        registrada.left(registrada.indexOf(QStringLiteral(" O novo texto"))) +
                            QStringLiteral(" O novo texto não foi enviado: ") + AvisoCartaLonga);
    } else {
      MarcaEventoRecusado(Conexao, p->cd, 0, QStringLiteral("Não registrada pela autoridade"));
    }
    // Read again so that GravaEventoEnviado compares the stamp and situation as they are after the
    // query, not as they were when the call began.
    nota = LeNota(Conexao, cd);
  }
  // The row keeps the new text alone although the event carries the history too; GuardaCarta adds
  // this text to the history, which would otherwise repeat itself with each letter.
  cdEvento = GravaEventoEnviado(Conexao, *nota, kCartaCorrecao, seq, Texto, dh);
  if (cdEvento == 0) {
    Nota.ReleNota();
    return Resposta(TResultadoEventoNFe::OutraEstacao, AvisoEventoOutraEstacao);
  }
  nfe::TInfEvento& e = NovoEvento(NfxNFe, *nota, nfe::teCCe, seq, dh);
  e.detEvento.descEvento = "Carta de Correção";
  e.detEvento.xCorrecao = S(correcao);
  NfxNFe.NotasFiscais().Clear();
  const Envio envio = EnviaLote(NfxNFe, LoteDaCartaCorrecao(dh), erro);
  if (envio == Envio::Registrado) {
    RespostaDoLote(NfxNFe, r);
    GuardaCarta(Conexao, cd, cdEvento, seq, r, Texto, Q(NfxNFe.EventoNFe.evento[0].retEvento.XML));
    Nota.ReleNota();
    r.Resultado = TResultadoEventoNFe::Registrado;
    r.Log = {QStringLiteral("Envio com Sucesso:"), QStringLiteral("Data Envio: ") + TextoDataHoraNFe(r.DataRegistro),
             QStringLiteral("Nº Protocolo: ") + r.Protocolo, QStringLiteral("Codigo Status: ") + QString::number(r.cStat),
             QStringLiteral("Motivo Status: ") + r.xMotivo};
    // When an earlier letter was settled on the way, the user is told that as well, since two
    // letters are now registered.
    if (!registrada.isEmpty()) {
      r.Log.prepend(registrada);
      r.Mensagem = registrada;
    }
    // The printout of the letter carries the conditions of use.
    NfxNFe.EventoNFe.evento[0].infEvento.detEvento.AtribuirCondUso(S(CondicaoDeUsoCartaCorrecao));
    return r;
  }
  // The row is left as 'E', so the next call finds this letter and asks for it before sending
  // anything.
  if (envio == Envio::SemResposta) {
    r.Resultado = TResultadoEventoNFe::Pendente;
    r.Mensagem = QStringLiteral("Carta de correção sem resposta da autoridade: ela continua pendente e será "
                                "consultada antes de outra carta.\r") +
                 erro;
    if (!registrada.isEmpty()) r.Mensagem.prepend(registrada + QStringLiteral("\r"));
    return r;
  }
  if (envio == Envio::Falhou) {
    MarcaEventoRecusado(Conexao, cdEvento, 0, erro);
    return Resposta(TResultadoEventoNFe::NaoPermitido, registrada.isEmpty() ? erro : registrada + QStringLiteral("\r") + erro);
  }
  // The answer must be copied first: the row and the message below take their status and reason
  // from r.
  RespostaDoLote(NfxNFe, r);
  MarcaEventoRecusado(Conexao, cdEvento, r.cStat, r.xMotivo);
  r.Resultado = TResultadoEventoNFe::Recusado;
  r.Mensagem = MensagemCartaRecusada(r.cStat, r.xMotivo);
  if (!registrada.isEmpty()) r.Mensagem.prepend(registrada + QStringLiteral("\r"));
  return r;
}

// Reserves the range as an 'E' row, asks for it to be voided and closes the row with the answer.
// Texts that are not whole numbers raise an exception before anything is stored.
TRespostaEventoNFe InutilizaNumeracaoNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe, const QString& Ano,
                                         const QString& NumeroInicial, const QString& NumeroFinal,
                                         const QString& Justificativa) {
  const int ano = Inteiro(Ano);
  const int inicial = Inteiro(NumeroInicial);
  const int final_ = Inteiro(NumeroFinal);
  // A range of one number, such as 10 to 10, is valid; one starting at 0 or running from 10 to 9
  // is not.
  if (inicial <= 0 || final_ < inicial)
    return Resposta(TResultadoEventoNFe::NaoPermitido, QStringLiteral("Faixa de numeração inválida."));
  // A number a transmitted note holds is the authority's; it cannot be voided.
  const std::vector<Record> usadas = Conexao.query(
      "SELECT NUMNOTA FROM NOTASAIDA WHERE SITUACAONFE IN ('E', 'A', 'D', 'C') AND " + NumeroDaNotaSql() +
          " BETWEEN :I AND :F ORDER BY " + NumeroDaNotaSql(),
      {{"I", inicial}, {"F", final_}});
  // The rows are ordered by number, so the message names the lowest number in use.
  if (!usadas.empty())
    return Resposta(TResultadoEventoNFe::NaoPermitido,
                    QStringLiteral("A faixa contém o número %1, de uma NF-e já transmitida: ela não pode ser "
                                   "inutilizada.")
                        .arg(usadas.front()[0].asString().trimmed()));
  const QString cnpj = Conexao.scalar("SELECT FIRST 1 CNPJ FROM EMPRESA").asString().trimmed();
  const QString justificativa = Justificativa.trimmed();
  int cd = 0;
  {
    plat::TransactionScope unidade(Conexao);
    // Two ranges overlap when each starts no later than the other ends. With 10 to 20 stored, 15
    // to 30 is refused, while 21 to 30 passes because 20 is below 21. Refused ranges ('R') do not
    // block a new attempt.
    if (Conexao.queryOne("SELECT 1 FROM INUTILIZACAONFE WHERE SITUACAO IN ('E', 'A') AND ANO = :A AND "
                         "NUMINICIAL <= :F AND NUMFINAL >= :I",
                         {{"A", ano}, {"I", inicial}, {"F", final_}}))
      return Resposta(TResultadoEventoNFe::OutraEstacao,
                      QStringLiteral("Esta faixa já foi inutilizada ou está sendo inutilizada."));
    cd = int(Conexao.scalar("SELECT NEXT VALUE FOR GEN_INUTILIZACAONFE FROM RDB$DATABASE").asInt());
    // The 55 and 0 written as model and series are the same values passed to InutilizarNumeracao
    // below; they must be changed together, or the row would describe another range.
    Conexao.execute(
        "INSERT INTO INUTILIZACAONFE (CDINUTILIZACAONFE, ANO, MODELO, SERIE, NUMINICIAL, NUMFINAL, TEXTO, DHEVENTO, "
        "SITUACAO, DTTENTATIVA) VALUES (:C, :A, 55, 0, :I, :F, :T, CURRENT_TIMESTAMP, 'E', CURRENT_TIMESTAMP)",
        {{"C", cd}, {"A", ano}, {"I", inicial}, {"F", final_}, {"T", justificativa.left(255)}});
    // Committed before sending, so the reservation is seen by other workstations and survives a
    // stop during the call.
    unidade.commit();
  }
  TRespostaEventoNFe r;
  nfe::TNFeInutilizacao& inut = NfxNFe.WebServices.Inutilizacao;
  // Writes r and the component's document into the row, both read when it is called, so r has to
  // be filled first. An empty protocol or document is stored as null, and a row no longer 'E' is
  // left alone.
  auto fecha = [&](const char* situacao) {
    plat::TransactionScope unidade(Conexao);
    Conexao.execute(
        "UPDATE INUTILIZACAONFE SET SITUACAO = :S, CSTAT = :CS, XMOTIVO = :M, NPROT = :P, DHRECBTO = :D, XML = :X "
        "WHERE CDINUTILIZACAONFE = :C AND SITUACAO = 'E'",
        {{"S", QString::fromLatin1(situacao)}, {"CS", r.cStat}, {"M", r.xMotivo.left(255)},
         {"P", r.Protocolo.isEmpty() ? Value() : Value(r.Protocolo)},
         {"D", Value(r.DataRegistro)},
         {"X", inut.XmlProcInutNFe.empty() ? Value() : Value(Q(inut.XmlProcInutNFe))}, {"C", cd}});
    unidade.commit();
  };
  try {
    NfxNFe.WebServices.InutilizarNumeracao(S(cnpj), S(justificativa), ano, 55, 0, inicial, final_);
  } catch (const nfe::ENfxNFeSemResposta& e) {
    // The row is not closed here: while it stays 'E', the overlap test refuses any new request of
    // that year touching these numbers.
    r.Resultado = TResultadoEventoNFe::Pendente;
    r.Mensagem = QStringLiteral("Inutilização sem resposta da autoridade: a faixa continua pendente.\r") +
                 QString::fromUtf8(e.what());
    return r;
  } catch (const std::exception& e) {
    r.cStat = inut.cStat;
    // With a status the authority's reason is kept; without one, the text of the exception is all
    // there is.
    r.xMotivo = inut.cStat ? Q(inut.xMotivo) : QString::fromUtf8(e.what());
    r.Mensagem = QString::fromUtf8(e.what());
    // Both tests are needed: a status of 0 with some answer text means that something did come
    // back, and that range is closed as 'R' and kept.
    if (inut.cStat == 0 && inut.RespostaSoap.empty()) {
      // Refused before it left (CNPJ, justification): the stored range is no attempt.
      plat::TransactionScope unidade(Conexao);
      Conexao.execute("DELETE FROM INUTILIZACAONFE WHERE CDINUTILIZACAONFE = :C AND SITUACAO = 'E'", {{"C", cd}});
      unidade.commit();
      r.Resultado = TResultadoEventoNFe::NaoPermitido;
      return r;
    }
    fecha("R");
    r.Resultado = TResultadoEventoNFe::Recusado;
    return r;
  }
  r.cStat = inut.cStat;
  r.xMotivo = Q(inut.xMotivo);
  r.Protocolo = Q(inut.Protocolo);
  r.DataRegistro = DataHoraDaNFe(inut.dhRecbto);
  fecha("A");
  r.Resultado = TResultadoEventoNFe::Registrado;
  r.Log = {QStringLiteral("............. INUTILIZAÇÃO DE NFE ............."), QStringLiteral(":: RESPOTA SERVIDOR ::"),
           QStringLiteral("Situação Receb.  -> ") + QString::number(r.cStat),
           QStringLiteral("Respota Servidor -> ") + r.xMotivo,
           QStringLiteral("Data Recebimento -> ") + TextoDataHoraNFe(r.DataRegistro),
           QStringLiteral("Protocolo        -> ") + r.Protocolo,
           QStringLiteral("Nº inicial       -> ") + QString::number(inicial),
           QStringLiteral("Nº Final         -> ") + QString::number(final_)};
  return r;
}

// Goes through all that is still 'E' and only asks, without sending any event again. What the
// authority confirms is stored and counted as resolved; the rest is listed with a reason and
// remains pending.
TPendenciasEventosNFe ConsultaEventosPendentesNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe) {
  TPendenciasEventosNFe p;
  const std::vector<Record> eventos = Conexao.query(
      "SELECT E.CDEVENTONFE, E.CDNOTASAIDA, E.TPEVENTO, E.NSEQEVENTO, E.TEXTO, E.DTTENTATIVA, N.NUMNOTA, "
      "N.CHAVEACESSONFE, N.SITUACAONFE FROM EVENTONFE E JOIN NOTASAIDA N ON N.CDNOTASAIDA = E.CDNOTASAIDA "
      "WHERE E.SITUACAO = 'E' ORDER BY E.CDEVENTONFE");
  for (const Record& e : eventos) {
    const int cdEvento = int(e[0].asInt());
    // The claim uses the stamp from the list read above, so an event taken up by another
    // workstation in the meantime is left out of the counts.
    if (!ReivindicaEvento(Conexao, cdEvento, e[5])) continue;  // another workstation is on it
    ++p.Consultados;
    const int tipo = int(e[2].asInt());
    const QString chave = e[7].asString().trimmed().mid(3);
    const QString linha = (tipo == kCancelamento ? QStringLiteral("Cancelamento da nota ")
                                                 : QStringLiteral("Carta de correção da nota ")) +
                          e[6].asString().trimmed() + QStringLiteral(": ");
    TRespostaEventoNFe r;
    QString erro;
    if (tipo == kCancelamento && ConsultaCancelamento(NfxNFe, chave, r, erro)) {
      // No window is open for this note, so an invoice object is opened just for it:
      // GuardaCancelamento needs one to run the local cancellation.
      TNotaFiscalSaida nota(&Conexao);
      nota.AbreNota(int(e[1].asInt()));
      if (GuardaCancelamento(nota, Conexao, cdEvento, r, {})) {
        ++p.Resolvidos;
        continue;
      }
      // The authority confirmed the cancellation but it could not be stored here, so the event is
      // listed with that reason.
      erro = AvisoEventoOutraEstacao;
    } else if (tipo == kCartaCorrecao && ConsultaCarta(NfxNFe, chave, int(e[3].asInt()), r, erro)) {
      if (GuardaCarta(Conexao, int(e[1].asInt()), cdEvento, int(e[3].asInt()), r, e[4].asString(), {})) {
        ++p.Resolvidos;
        continue;
      }
    }
    p.Pendentes << linha + erro;
  }
  const std::vector<Record> faixas = Conexao.query(
      "SELECT CDINUTILIZACAONFE, ANO, NUMINICIAL, NUMFINAL, DTTENTATIVA FROM INUTILIZACAONFE WHERE SITUACAO = 'E' "
      "ORDER BY CDINUTILIZACAONFE");
  // Ranges are claimed and listed but not asked about, so they add to the consulted and pending
  // entries and not to the resolved ones.
  for (const Record& f : faixas) {
    plat::TransactionScope unidade(Conexao);
    const auto u = Conexao.execute(
        "UPDATE INUTILIZACAONFE SET DTTENTATIVA = CURRENT_TIMESTAMP WHERE CDINUTILIZACAONFE = :C AND SITUACAO = 'E' "
        "AND DTTENTATIVA IS NOT DISTINCT FROM :T",
        {{"C", f[0]}, {"T", f[4]}});
    unidade.commit();
    if (u.rowsAffected != 1) continue;
    ++p.Consultados;
    p.Pendentes << QStringLiteral("Inutilização %1 a %2 (ano %3): sem resposta da autoridade")
                       .arg(f[2].asString(), f[3].asString(), f[1].asString());
  }
  return p;
}

QString MensagemPendenciasEventosNFe(const TPendenciasEventosNFe& Pendencias) {
  // An empty text tells the caller that there is nothing to warn about.
  if (Pendencias.Pendentes.isEmpty()) return {};
  return QStringLiteral("Eventos e inutilizações de NF-e sem resposta da autoridade (confira-os antes de enviá-los "
                        "de novo):\r") +
         Pendencias.Pendentes.join(QStringLiteral("\r"));
}
