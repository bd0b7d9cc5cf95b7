#include "norvane/invoicing/URotaNFe.h"

#include <QDateTime>

#include "norvane/invoicing/UMontaNFe.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFEClass.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

using plat::Record;
using plat::Value;

const QString AvisoNFeOutraEstacao = QStringLiteral(
    "Esta NF-e está sendo enviada por outra estação. A nota foi lida novamente: confira a situação antes de "
    "enviar.");
const QString PerguntaBaixaProdutos = QStringLiteral("Efetuar Baixa de Produtos?");

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The processed note (nfeProc) of the note's signed document and the protocol it holds.
std::string NFeProc(nfe::NotaFiscal& nota) {
  nfe::TProcNFe montador;
  // The signed text is read as it is held: no file goes to disk and back.
  montador.XmlNFe = nota.XmlGerado;
  nfe::CopiarProtocolo(nfe::ProtocoloDe(nota.NFe().procNFe), montador);
  montador.Versao = "3.10";
  return montador.MontarXml() ? montador.Gerador.ArquivoFormatoXML : std::string();
}

// The answer lines of a send, as the NF-e actions window logs them.
QStringList LogDoEnvio(nfe::TNfxNFe& c, nfe::NotaFiscal& nota) {
  const nfe::TProcNFe& p = nota.NFe().procNFe;
  return {QStringLiteral("............. ENVIO DE NFE ............."), QStringLiteral(":: RESPOTA SERVIDOR ::"),
          QStringLiteral("Situação Receb.  -> ") + QString::number(p.cStat),
          QStringLiteral("Respota Servidor -> ") + Q(p.xMotivo),
          QStringLiteral("Nº do Receb.     -> ") + Q(c.WebServices.Recepcao.Recibo),
          QStringLiteral("Data Recebimento -> ") + TextoDataHoraNFe(DataHoraDaNFe(p.dhRecbto)),
          QStringLiteral("Protocolo        -> ") + Q(p.nProt),
          QStringLiteral("Nº Chave NFE     -> ") + Q(nfe::ChaveDaNota(nota))};
}

bool DigestNaMensagem(const std::string& texto) { return texto.find("DigestValue do documento") != std::string::npos; }

// Claims an 'E' note for one more attempt: committed at once, and only while no other workstation
// has claimed it since its attempt time was read. True when this workstation holds the note.
bool ReivindicaNotaEnviada(plat::Connection& Conexao, int Cd, const Value& Tentativa) {
  plat::TransactionScope unidade(Conexao);
  const auto u = Conexao.execute(
      "UPDATE NOTASAIDA SET DTTENTATIVANFE = CURRENT_TIMESTAMP WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'E' "
      "AND DTTENTATIVANFE IS NOT DISTINCT FROM :T",
      {{"C", Cd}, {"T", Tentativa}});
  unidade.commit();
  return u.rowsAffected == 1;
}

}  // namespace

bool LoteRecusadoNaRecepcao(int StatusRecepcao, const std::string& Recibo, int StatusRetorno) {
  // 103: received for processing; 104 and 105: processed or in processing (an answer of the
  // batch's result). Any other status of the batch send without a receipt is a refusal of the
  // batch at the door.
  if (StatusRecepcao == 0 || StatusRecepcao == 103 || StatusRecepcao == 104 || StatusRecepcao == 105) return false;
  return nfe::Aparar(Recibo).empty() && StatusRetorno == 0;
}

QString MensagemPendenciaEnvio(TPendenciaEnvio Tipo) {
  const QString depois = QStringLiteral(
      " Não a emita de novo: \"Enviar Nota Fiscal\", mais tarde, consulta a autoridade e conclui esta mesma nota, com "
      "o mesmo número.\r");
  switch (Tipo) {
    case TPendenciaEnvio::NadaEnviado:
      return QStringLiteral("A autoridade não foi alcançada: nada foi enviado. A nota está guardada com o seu número "
                            "e a sua assinatura.") +
             depois;
    case TPendenciaEnvio::RespostaPerdida:
      return QStringLiteral("A nota foi enviada, mas a resposta da autoridade se perdeu: ela pode ter sido "
                            "recebida.") +
             depois;
    case TPendenciaEnvio::SemResultado:
      return QStringLiteral("A autoridade recebeu o lote, mas ainda não deu o resultado desta nota.") + depois;
    case TPendenciaEnvio::ConsultaSemResposta:
      return QStringLiteral("A consulta da nota ficou sem resposta: nada foi enviado de novo.") + depois;
  }
  return {};
}

QDateTime DataHoraDaNFe(double Momento) {
  const nfe::TDataHoraPartes p = nfe::DecodificarDataHora(Momento);
  if (p.Nula()) return {};
  return QDateTime(QDate(p.ano, p.mes, p.dia), QTime(p.hora, p.minuto, p.segundo));
}

QString TextoDataHoraNFe(const QDateTime& Momento) { return Momento.toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

bool GuardaProtocoloNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe, int CdNotaSaida) {
  if (NfxNFe.NotasFiscais().Count() == 0) return false;
  nfe::NotaFiscal& nota = NfxNFe.NotasFiscais().Items(0);
  const nfe::TProcNFe& p = nota.NFe().procNFe;
  const bool autorizada = nfe::StatusAutorizado(p.cStat) && nota.Confirmada;
  const bool denegada = nfe::StatusDenegado(p.cStat);
  if ((!autorizada && !denegada) || p.nProt.empty()) return false;
  const std::string proc = NFeProc(nota);
  plat::TransactionScope unidade(Conexao);
  const auto r = Conexao.execute(
      "UPDATE NOTASAIDA SET ENVIADOSEFAZ = 'S', DTENVIOSEFAZ = :DH, PROTOCOLOENVIONFE = :P, DIGVALNFE = :DV, "
      "CODSTATUSNFE = :S, XMOTIVONFE = :M, XMLNFE = :X, SITUACAONFE = :SIT "
      "WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'E'",
      {{"DH", DataHoraDaNFe(p.dhRecbto)},
       {"P", Q(p.nProt)},
       {"DV", Q(p.digVal)},
       {"S", p.cStat},
       {"M", Q(p.xMotivo).left(100)},
       {"X", proc.empty() ? Value(Q(nota.XmlGerado)) : Value(Q(proc))},
       {"SIT", autorizada ? QStringLiteral("A") : QStringLiteral("D")},
       {"C", CdNotaSaida}});
  unidade.commit();
  return r.rowsAffected == 1;
}

TRotaNFe::TRotaNFe(TNotaFiscalSaida& Nota, nfe::TNfxNFe& NfxNFe, plat::Connection& Conexao)
    : nota_(Nota), nfxNFe_(NfxNFe), conexao_(Conexao) {}

int TRotaNFe::cd() const { return int(nota_.Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsInteger()); }

void TRotaNFe::carregaXml(const QString& situacao, const QString& xml) {
  nfe::TNotasFiscais& notas = nfxNFe_.NotasFiscais();
  notas.Clear();
  if (situacao == QLatin1String("E") || situacao == QLatin1String("G")) {
    notas.Add().UsarXmlAssinado(xml.toStdString());
  } else {
    notas.CarregarTexto(xml.toStdString(), false);
    notas.Items(0).Confirmada = situacao == QLatin1String("A") || situacao == QLatin1String("C");
  }
}

bool TRotaNFe::PreparaNFe(const QString& ChaveReferenciada) {
  const std::optional<Record> r =
      conexao_.queryOne("SELECT SITUACAONFE, XMLNFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd()}});
  const QString situacao = r ? (*r)[0].asString().trimmed() : QString();
  // Past 'G' the note is the authority's: it is loaded as sent, never built again.
  if (situacao == QLatin1String("E") || situacao == QLatin1String("A") || situacao == QLatin1String("D") ||
      situacao == QLatin1String("C")) {
    carregaXml(situacao, (*r)[1].asString());
    return true;
  }
  const TTotaisNota totais = nota_.CalculaTotais();
  std::string xml;
  const bool ok = nota_.SalvaNota([&] {
    nfe::TNotasFiscais& notas = nfxNFe_.NotasFiscais();
    notas.Clear();
    nfe::NotaFiscal& nf = notas.Add();
    MontaNFe(conexao_, cd(), totais, nota_.Fonte(), nota_.ConfigFiscal(), nf.NFe(), ChaveReferenciada, Leituras);
    // The note is checked against the schema of its layout before it is signed: an invalid note
    // is neither signed, stored nor sent, and the user reads the validator's reason.
    try {
      notas.ValidarAntesDeAssinar();
    } catch (const nfe::ENfxNFeException& e) {
      throw ENFeRecusada(QStringLiteral("A NF-e não foi gerada: ela não confere com o leiaute da autoridade.\r") +
                         QString::fromUtf8(e.what()));
    }
    notas.AssinarTodas();
    notas.ValidarTodas();
    xml = nf.XmlGerado;
    const auto u = conexao_.execute(
        "UPDATE NOTASAIDA SET XMLNFE = :X, CHAVEACESSONFE = :K, NFE = 'S', DIGESTNFE = :D, SITUACAONFE = 'G', "
        "CODSTATUSNFE = NULL, XMOTIVONFE = NULL WHERE CDNOTASAIDA = :C AND COALESCE(SITUACAONFE, 'G') IN ('G', 'R')",
        {{"X", Q(xml)},
         {"K", Q(nf.NFe().infNFe.ID)},
         {"D", Q(nf.NFe().signature.DigestValue)},
         {"C", cd()}});
    if (u.rowsAffected != 1) throw ENFeRecusada(AvisoNFeOutraEstacao);
  });
  if (!ok) return false;
  // From now on the note travels as it was signed and stored.
  nfxNFe_.NotasFiscais().Items(0).UsarXmlAssinado(xml);
  return true;
}

TRespostaNFe TRotaNFe::guardaAutorizacao(QStringList log) {
  TRespostaNFe resposta;
  nfe::NotaFiscal& nota = nfxNFe_.NotasFiscais().Items(0);
  const nfe::TProcNFe& p = nota.NFe().procNFe;
  resposta.cStat = p.cStat;
  resposta.Protocolo = Q(p.nProt);
  resposta.Log = std::move(log);
  resposta.Resultado = nfe::StatusDenegado(p.cStat) ? TResultadoNFe::Denegada : TResultadoNFe::Autorizada;
  resposta.Mensagem = Q(p.xMotivo);
  if (!GuardaProtocoloNFe(conexao_, nfxNFe_, cd())) {
    // Nothing stored (another workstation settled it first, or no protocol of this note came):
    // what the database holds is what counts.
    nota_.ReleNota();
    const QString s =
        conexao_.scalar("SELECT SITUACAONFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd()}}).asString().trimmed();
    resposta.Resultado = s == QLatin1String("A")   ? TResultadoNFe::Autorizada
                         : s == QLatin1String("D") ? TResultadoNFe::Denegada
                                                   : TResultadoNFe::Pendente;
    if (resposta.Resultado == TResultadoNFe::Pendente) resposta.Mensagem = Q(nota.Mensagem);
    return resposta;
  }
  nota_.ReleNota();
  if (resposta.Resultado != TResultadoNFe::Autorizada) return resposta;
  // Only now, with the authorisation stored: the printout and the write-off question. Neither can
  // undo the authorisation.
  if (ImprimeDepoisDeAutorizar && nfxNFe_.DANFE()) {
    try {
      nota.Imprimir();
    } catch (const std::exception& e) {
      plat::ShowWarning(QStringLiteral("NF-e autorizada, mas o DANFE não foi impresso: ") + QString::fromUtf8(e.what()));
    }
  }
  if (PerguntaBaixa && plat::AskYesNo(PerguntaBaixaProdutos)) {
    BaixaPelaNFe = 1;
    nota_.ConcluiImpressao();
    BaixaPelaNFe = 0;
  }
  return resposta;
}

TRespostaNFe TRotaNFe::envia() {
  TRespostaNFe resposta;
  nfe::NotaFiscal& nota = nfxNFe_.NotasFiscais().Items(0);
  // The statuses of this send only: a status left by an earlier send of the component is no answer
  // to this one.
  nfxNFe_.WebServices.Recepcao.cStat = 0;
  nfxNFe_.WebServices.RetRecepcao.cStat = 0;
  // The note stays 'E', with its number and its signed XML, and the user is told which of the
  // three it is: nothing left the machine, the answer was lost, or the batch was received and the
  // note's result is not out yet. In every case "Enviar Nota Fiscal" settles this same note later
  // (it queries the key first and sends the same XML only to an authority that does not know it).
  auto pendente = [&](bool digest, TPendenciaEnvio tipo, int status, const QString& motivo) {
    resposta.Resultado = digest ? TResultadoNFe::DigestDivergente : TResultadoNFe::Pendente;
    resposta.cStat = status;
    resposta.Mensagem = (digest ? QStringLiteral("A autoridade tem um protocolo para esta chave com outra "
                                                 "assinatura: a nota continua enviada, aguardando consulta.\r")
                                : MensagemPendenciaEnvio(tipo)) +
                        motivo;
    nota_.ReleNota();
    return resposta;
  };
  try {
    nfxNFe_.EnviarLote(nota.NFe().Ide.nNF, false, false);
  } catch (const nfe::ENfxNFeSemResposta& e) {
    // Sent, no answer that tells: the note stays 'E' with its number and its XML.
    const bool digest = DigestNaMensagem(e.what()) || DigestNaMensagem(nota.Mensagem);
    return pendente(digest, TPendenciaEnvio::RespostaPerdida, 0, TextoFalhaNFe(e, nfxNFe_));
  } catch (const nfe::ENfxNFeException& e) {
    const nfe::TProcNFe& p = nota.NFe().procNFe;
    const nfe::TNFeRecepcao& recepcao = nfxNFe_.WebServices.Recepcao;
    if (nfe::StatusDenegado(p.cStat) && !p.nProt.empty()) return guardaAutorizacao(LogDoEnvio(nfxNFe_, nota));
    if (LoteRecusadoNaRecepcao(recepcao.cStat, recepcao.Recibo, nfxNFe_.WebServices.RetRecepcao.cStat) &&
        p.cStat == 0 && !nota.Pendente && !DigestNaMensagem(e.what())) {
      // The authority refused the batch itself and gave no receipt: it holds nothing of this note.
      // The note is refused with that code and reason; corrected, it is built and signed again
      // under the same number.
      const int status = recepcao.cStat;
      const QString motivo = recepcao.xMotivo.empty() ? QString::fromUtf8(e.what()) : Q(recepcao.xMotivo);
      resposta.Resultado = TResultadoNFe::Rejeitada;
      resposta.cStat = status;
      resposta.Mensagem = QStringLiteral("A autoridade recusou o lote na recepção e não recebeu a nota: ") + motivo;
      plat::TransactionScope unidade(conexao_);
      conexao_.execute(
          "UPDATE NOTASAIDA SET SITUACAONFE = 'R', CODSTATUSNFE = :S, XMOTIVONFE = :M "
          "WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'E'",
          {{"S", status}, {"M", motivo.left(100)}, {"C", cd()}});
      unidade.commit();
      nota_.ReleNota();
      return resposta;
    }
    if (p.cStat == 0 || nota.Pendente || DigestNaMensagem(e.what())) {
      // No status of the note itself: the batch was received (103), is still in processing (105)
      // to the last receipt query, or answered with a status of the batch only; or no answer came
      // at all. The authority may authorise the note yet: it stays 'E', settled by the situation
      // query at start-up and before any resend, and it is never built or signed again.
      int status = nfxNFe_.WebServices.RetRecepcao.cStat;
      if (status == 0) status = recepcao.cStat;
      const bool digest = DigestNaMensagem(e.what()) || DigestNaMensagem(nota.Mensagem);
      const TPendenciaEnvio tipo = status != 0      ? TPendenciaEnvio::SemResultado
                                   : nota.Pendente ? TPendenciaEnvio::RespostaPerdida
                                                   : TPendenciaEnvio::NadaEnviado;
      return pendente(digest, tipo, status, TextoFalhaNFe(e, nfxNFe_));
    }
    // The authority refused the note itself: its number is kept, the note may be corrected.
    const int status = p.cStat;
    resposta.cStat = status;
    resposta.Mensagem = QString::fromUtf8(e.what());
    const std::string motivo = p.xMotivo.empty() ? std::string(e.what()) : p.xMotivo;
    resposta.Resultado = status == 539 ? TResultadoNFe::Duplicidade : TResultadoNFe::Rejeitada;
    if (status == 539)
      resposta.ChaveAutoridade = Q(nfe::SomenteDigitos(nfe::TrechoEntre(motivo, "[chNFe:", "]")));
    plat::TransactionScope unidade(conexao_);
    conexao_.execute(
        "UPDATE NOTASAIDA SET SITUACAONFE = 'R', CODSTATUSNFE = :S, XMOTIVONFE = :M "
        "WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'E'",
        {{"S", status}, {"M", Q(motivo).left(100)}, {"C", cd()}});
    unidade.commit();
    nota_.ReleNota();
    return resposta;
  }
  return guardaAutorizacao(LogDoEnvio(nfxNFe_, nota));
}

TRespostaNFe TRotaNFe::EnviaNFe() {
  TRespostaNFe resposta;
  const std::optional<Record> r = conexao_.queryOne(
      "SELECT SITUACAONFE, XMLNFE, DIGESTNFE, DTTENTATIVANFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", cd()}});
  if (!r) return resposta;
  const QString situacao = (*r)[0].asString().trimmed();
  if (situacao == QLatin1String("A") || situacao == QLatin1String("C") || situacao == QLatin1String("D")) {
    resposta.Resultado = situacao == QLatin1String("D") ? TResultadoNFe::Denegada : TResultadoNFe::Autorizada;
    resposta.Mensagem = QStringLiteral("Esta NF-e já foi processada pela autoridade.");
    return resposta;
  }
  if (situacao != QLatin1String("G") && situacao != QLatin1String("E")) {
    resposta.Mensagem = QStringLiteral("Gere a NF-e antes de enviá-la.");
    return resposta;
  }
  // Settings that give no address of the authority: nothing is claimed, the shop is told what to set.
  try {
    VerificaEnderecoNFe(nfxNFe_);
  } catch (const ENFeRecusada& e) {
    resposta.Mensagem = e.Mensagem;
    return resposta;
  }
  // The claim: committed before a byte leaves. Whoever changes the row holds the note.
  bool reivindicada = false;
  if (situacao == QLatin1String("G")) {
    plat::TransactionScope unidade(conexao_);
    reivindicada = conexao_
                       .execute("UPDATE NOTASAIDA SET SITUACAONFE = 'E', DTTENTATIVANFE = CURRENT_TIMESTAMP "
                                "WHERE CDNOTASAIDA = :C AND SITUACAONFE = 'G' AND DIGESTNFE IS NOT DISTINCT FROM :D",
                                {{"C", cd()}, {"D", (*r)[2]}})
                       .rowsAffected == 1;
    unidade.commit();
  } else {
    reivindicada = ReivindicaNotaEnviada(conexao_, cd(), (*r)[3]);
  }
  if (!reivindicada) {
    nota_.ReleNota();
    resposta.Resultado = TResultadoNFe::OutraEstacao;
    resposta.Mensagem = AvisoNFeOutraEstacao;
    return resposta;
  }
  carregaXml(QStringLiteral("E"), (*r)[1].asString());
  if (situacao == QLatin1String("G")) return envia();

  // An 'E' note: its key is queried first.
  nfe::NotaFiscal& nota = nfxNFe_.NotasFiscais().Items(0);
  nota.Pendente = true;
  nfe::TNFeConsulta& consulta = nfxNFe_.WebServices.Consulta;
  consulta.NFeChave = nfe::ChaveDaNota(nota);
  try {
    consulta.Processar();
  } catch (const nfe::ENfxNFeSemResposta& e) {
    resposta.Resultado = TResultadoNFe::Pendente;
    resposta.Mensagem = MensagemPendenciaEnvio(TPendenciaEnvio::ConsultaSemResposta) + QString::fromUtf8(e.what());
    return resposta;
  } catch (const nfe::ENfxNFeException& e) {
    resposta.Resultado = DigestNaMensagem(e.what()) ? TResultadoNFe::DigestDivergente : TResultadoNFe::Pendente;
    resposta.Mensagem = QString::fromUtf8(e.what());
    return resposta;
  }
  if (nota.Confirmada || nfe::StatusDenegado(consulta.cStat)) return guardaAutorizacao(LogDoEnvio(nfxNFe_, nota));
  if (consulta.cStat == 217) return envia();  // unknown to the authority: the same XML again
  resposta.Resultado = TResultadoNFe::Pendente;
  resposta.cStat = consulta.cStat;
  resposta.Mensagem = Q(consulta.xMotivo);
  return resposta;
}

TPendenciasNFe ConsultaPendenciasNFe(plat::Connection& Conexao, nfe::TNfxNFe& NfxNFe) {
  TPendenciasNFe r;
  const std::vector<Record> notas = Conexao.query(
      "SELECT CDNOTASAIDA, NUMNOTA, XMLNFE, DTTENTATIVANFE FROM NOTASAIDA WHERE SITUACAONFE = 'E' ORDER BY CDNOTASAIDA");
  for (const Record& n : notas) {
    const int cd = int(n[0].asInt());
    if (!ReivindicaNotaEnviada(Conexao, cd, n[3])) continue;  // another workstation is settling it
    ++r.Consultadas;
    const QString linha = QStringLiteral("Nota ") + n[1].asString().trimmed() + QStringLiteral(": ");
    try {
      nfe::TNotasFiscais& lista = NfxNFe.NotasFiscais();
      lista.Clear();
      nfe::NotaFiscal& nota = lista.Add();
      nota.UsarXmlAssinado(n[2].asStdString());
      nota.Pendente = true;
      NfxNFe.WebServices.Consulta.NFeChave = nfe::ChaveDaNota(nota);
      NfxNFe.WebServices.Consulta.Processar();
      if (GuardaProtocoloNFe(Conexao, NfxNFe, cd)) {
        ++r.Resolvidas;
        continue;
      }
      r.Pendentes << linha + Q(NfxNFe.WebServices.Consulta.xMotivo);
    } catch (const std::exception& e) {
      r.Pendentes << linha + TextoFalhaNFe(e, NfxNFe);
    }
  }
  return r;
}

QString MensagemPendenciasNFe(const TPendenciasNFe& Pendencias) {
  if (Pendencias.Pendentes.isEmpty()) return {};
  return QStringLiteral("NF-e enviadas sem resposta da autoridade (consulte-as novamente antes de emitir outra "
                        "nota com o mesmo número):\r") +
         Pendencias.Pendentes.join(QStringLiteral("\r"));
}

void RegistroDPECNoDANFE(nfe::TNfxNFe& NfxNFe, nfe::NotaFiscal& Nota) {
  if (Nota.NFe().Ide.tpEmis != nfe::teDPEC || !NfxNFe.DANFE()) return;
  nfe::TNFeConsultaDPEC& q = NfxNFe.WebServices.ConsultaDPEC;
  q.AtribuirChave(nfe::ChaveDaNota(Nota));
  try {
    q.Processar();
  } catch (const std::exception&) {
  }
  const QDateTime quando = DataHoraDaNFe(q.dhRegDPEC);
  NfxNFe.DANFE()->ProtocoloNFe =
      q.nRegDPEC + " " + (quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString() : "");
}
