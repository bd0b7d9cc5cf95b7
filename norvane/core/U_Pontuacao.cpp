/*
 * Grants and withdraws loyalty points through SQL on the caller's connection. The query
 * kFormasDoEvento is the one definition of a rule in force, shared by the dataset and the direct
 * grant. A granted row starts with FALTA equal to PONTUACAO, and the withdrawal relies on that
 * equality to tell unused rows from used ones. Its count and its delete share the filter built by
 * DoDocumento, so both look at the same document, events and kind.
 */
#include "norvane/core/U_Pontuacao.h"

#include "norvane/core/U_Globais.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"

const QString TipoDocPedido = QStringLiteral("PEDIDO");
const QString TipoDocOrdemServico = QStringLiteral("OS");
const QString TipoDocRecebimento = QStringLiteral("RECEBIMENTO");

const QString TextoPontuacaoAtivacao = QStringLiteral("ATIVAÇÃO DO RELACIONAMENTO COM CLIENTE");
const QString TextoPontuacaoIndicacao = QStringLiteral("INDICAÇÃO DE CLIENTE");
const QString TextoPontuacaoAtualizacao = QStringLiteral("ATUALIZAÇÃO DE CADASTRO");

const QString MensagemPontuacaoUsada = QStringLiteral(
    "Existem pontuações geradas por este evento que já foram utilizadas ou recuperadas e não poderão ser apagadas!");
const QString MensagemPontuacaoApagada = QStringLiteral("Pontuação apagada com sucesso!");

namespace {

// A rule whose VALIDADE is today still counts. With several rules in force, the lowest CDPONTFORMA
// comes first and is the one granted.
const char* const kFormasDoEvento =
    "SELECT CDPONTFORMA, DESCRICAO, CDPONTEVENTO, PONTUACAO, VALIDADE, FORMAPAGAMENTO, QUANTIDADE, CDPRODUTO, "
    "VALOR, DIASUTILPONT, HABILITADO FROM PONTFORMA "
    "WHERE CDPONTEVENTO = :PCDPONTEVENTO AND VALIDADE >= :PDATA AND HABILITADO = 'S' ORDER BY CDPONTFORMA";

// The rows of the document and events, of the caller's kind or of none; a caller without a kind
// reaches only the rows without one.
QString DoDocumento(const QString& Tipo) {
  // The text names :PTIPO only when a kind is given, so the caller's parameter list must follow
  // the same test. The parentheses keep the OR from escaping the document and event conditions.
  return QStringLiteral(" FROM PONTCLIENTE WHERE CDLANCAMENTO = :PCDLANCAMENTO AND CDPONTEVENTO IN (:PEVENTO1, "
                        ":PEVENTO2) AND ") +
         (Tipo.isEmpty() ? QStringLiteral("TIPODOCUMENTO IS NULL")
                         : QStringLiteral("(TIPODOCUMENTO IS NULL OR TIPODOCUMENTO = :PTIPO)"));
}
// Any difference between the two amounts means that points were spent, even if only some of them.
const char* const kUsada = "(FALTA <> PONTUACAO OR RECUPERADA = 'S')";

// An empty text in the column would match neither branch of DoDocumento for a caller without a
// kind, so it becomes NULL.
plat::Value TipoOuNulo(const QString& Tipo) { return Tipo.isEmpty() ? plat::Value() : plat::Value(Tipo); }

}  // namespace

void AbreFormasPontuacao(plat::ClientDataSet& Q, int CdPontEvento) {
  Q.Close();
  Q.SetCommandText(QString::fromLatin1(kFormasDoEvento));
  Q.ParamByName(QStringLiteral("PCDPONTEVENTO")) = CdPontEvento;
  Q.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Q.Open();
}

void InserePontuacao(plat::Connection& Conexao, int CdPontForma, int CdPontEvento, const QString& Descricao,
                     int CdLancamento, int Pontuacao, const QDate& Vencimento, int CdCliente,
                     const QString& TipoDocumento) {
  // PPONTUACAO fills both PONTUACAO and FALTA, so a new row always starts as unused. The user
  // comes from the global CdUsuarioLogado, which must already hold the logged user.
  Conexao.execute(
      "INSERT INTO PONTCLIENTE (CDPONTFORMA, CDPONTEVENTO, DESCRICAO, CDLANCAMENTO, DATA, PONTUACAO, VENCIMENTO, "
      "FALTA, RECUPERADA, CDUSUARIO, CDCLIENTE, TIPODOCUMENTO) VALUES (:PCDPONTFORMA, :PCDPONTEVENTO, :PDESCRICAO, "
      ":PCDLANCAMENTO, :PDATA, :PPONTUACAO, :PVENCIMENTO, :PPONTUACAO, 'N', :PCDUSUARIO, :PCDCLIENTE, :PTIPO)",
      {{"PCDPONTFORMA", CdPontForma},
       {"PCDPONTEVENTO", CdPontEvento},
       {"PDESCRICAO", Descricao},
       {"PCDLANCAMENTO", CdLancamento},
       {"PDATA", plat::Clock::Now()},
       {"PPONTUACAO", Pontuacao},
       {"PVENCIMENTO", Vencimento},
       {"PCDUSUARIO", CdUsuarioLogado},
       {"PCDCLIENTE", CdCliente},
       {"PTIPO", TipoOuNulo(TipoDocumento)}});
}

bool ConcedePontuacaoPorRegra(plat::Connection& Conexao, int CdPontEvento, const QString& Descricao, int CdLancamento,
                              int CdCliente, const QString& TipoDocumento) {
  // Read once, so the rule's validity and the expiry count from the same day even around midnight.
  // With DIASUTILPONT 30, points granted on 1 June expire on 1 July.
  const QDate hoje = plat::Clock::Date();
  const std::optional<plat::Record> regra =
      Conexao.queryOne(kFormasDoEvento, {{"PCDPONTEVENTO", CdPontEvento}, {"PDATA", hoje}});
  // Having no rule in force is a normal outcome and not an error.
  if (!regra) return false;
  InserePontuacao(Conexao, int((*regra)["CDPONTFORMA"].asInt()), CdPontEvento, Descricao, CdLancamento,
                  int((*regra)["PONTUACAO"].asInt()), hoje.addDays((*regra)["DIASUTILPONT"].asInt()), CdCliente,
                  TipoDocumento);
  return true;
}

TRetiradaPontuacao RetiraPontuacao(plat::Connection& Conexao, int CdLancamento, int CdEvento1, int CdEvento2,
                                   const QString& TipoDocumento) {
  // A caller with a single event can pass it twice, since the IN list accepts equal values.
  plat::Params p = {{"PCDLANCAMENTO", CdLancamento}, {"PEVENTO1", CdEvento1}, {"PEVENTO2", CdEvento2}};
  if (!TipoDocumento.isEmpty()) p.push_back({"PTIPO", TipoDocumento});
  const QString doDocumento = DoDocumento(TipoDocumento);
  TRetiradaPontuacao r;
  // The result is dereferenced unchecked because a count without GROUP BY returns one row even
  // when nothing matches.
  const plat::Record contagem =
      *Conexao.queryOne((QStringLiteral("SELECT COUNT(*) AS TOTAL, SUM(CASE WHEN ") + QString::fromLatin1(kUsada) +
                         QStringLiteral(" THEN 1 ELSE 0 END) AS USADAS") + doDocumento)
                            .toStdString(),
                        p);
  r.Encontradas = int(contagem["TOTAL"].asInt());
  r.Usadas = int(contagem["USADAS"].asInt());
  // With 3 rows found and 3 used there is nothing to delete and Apagadas stays 0; with 3 found and
  // 1 used, the delete goes for the other 2.
  if (r.Encontradas == r.Usadas) return r;
  // The delete tests for unused rows itself instead of trusting the count, so points spent between
  // the two statements stay. IS DISTINCT FROM also accepts a null RECUPERADA, which a plain <>
  // would leave behind.
  r.Apagadas = int(Conexao
                       .execute((QStringLiteral("DELETE") + doDocumento +
                                 QStringLiteral(" AND FALTA = PONTUACAO AND RECUPERADA IS DISTINCT FROM 'S'"))
                                    .toStdString(),
                                p)
                       .rowsAffected);
  return r;
}
