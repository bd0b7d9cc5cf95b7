/*
 * Lists agency commissions and pays the marked ones. AbreComissoesAgencias runs the query that
 * SqlComissoesAgencias writes for the same filter. PagaComissoesAgencias first groups the marked
 * orders into one debit per agency, then, in a single transaction, checks the cash day and the
 * account, marks the orders and inserts the debits. Expected refusals and database errors come
 * back as an outcome in the result, not as exceptions.
 */
#include "norvane/service_orders/U_ComissoesAgencias.h"

#include <QDateTime>
#include <algorithm>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

// The position of each text must equal the value of its TSituacaoComissao member, so a new
// situation has to be added in the same place in both.
const QStringList SituacoesComissao = {QStringLiteral("COMISSÕES DEVIDAS"), QStringLiteral("COMISSÕES PAGAS"),
                                       QStringLiteral("TODAS AS COMISSÕES")};

const QString MensagemPagamentoRealizado = QStringLiteral("Pagamento realizado com sucesso!");
const QString MensagemComissaoSemCaixa =
    QStringLiteral("Não existe caixa aberto! Abra o caixa antes de pagar as comissões.");
const QString MensagemSemContaComissao = QStringLiteral(
    "Não existe conta de comissões (tipo CO) no Plano de Contas! Cadastre a conta antes de pagar as comissões.");

QString MensagemComissaoJaPaga(int CdOrdemServico) {
  return QStringLiteral("A comissão da OS Nº %1 já foi paga (ou está sendo paga) por outro usuário!").arg(CdOrdemServico) +
         QChar(13) +
         QStringLiteral("Nenhum pagamento foi feito. A lista será lida novamente.");
}

QString SqlComissoesAgencias(const TFiltroComissoes& Filtro) {
  // A null VALORCOMISSAO is left out too, since comparing null with 0 is not true. BETWEEN
  // includes both the first and the last day.
  QString sql = QStringLiteral(
      "SELECT O.CDORDEMSERVICO, O.CDCLIENTE, O.NOMECLIENTE, O.DATA, O.VALORCDESC, O.CDAGENCIAPUBL,"
      " O.PORCENTAGEM_AGENCIA, O.VALORCOMISSAO, O.COMISSAOPAGA, O.PAGARCOMISSAO, O.FALTACOMISSAO"
      " FROM ORDEMSERVICO O WHERE O.CDAGENCIAPUBL IS NOT NULL AND O.VALORCOMISSAO > 0 AND O.DATA BETWEEN :PINICIO AND :PFIM");
  switch (Filtro.Situacao) {
    case TSituacaoComissao::Devidas: sql += QStringLiteral(" AND O.COMISSAOPAGA = 'N'"); break;
    case TSituacaoComissao::Pagas: sql += QStringLiteral(" AND O.COMISSAOPAGA = 'S'"); break;
    // No condition is added, so an order whose COMISSAOPAGA is null or holds another value is
    // listed only here.
    case TSituacaoComissao::Todas: break;
  }
  // AbreComissoesAgencias repeats this test before setting PCDAGENCIAPUBL; the two must stay
  // alike, or a parameter would be set without its placeholder or left without a value.
  if (Filtro.CdAgencia) sql += QStringLiteral(" AND O.CDAGENCIAPUBL = :PCDAGENCIAPUBL");
  sql += QStringLiteral(" ORDER BY O.DATA, O.CDORDEMSERVICO");
  return sql;
}

void DefineAgenciaDaLista(plat::ClientDataSet& Lista, plat::ClientDataSet& Agencias) {
  Lista.AddLookupField(QStringLiteral("NOMEAGENCIA"), QStringLiteral("CDAGENCIAPUBL"), &Agencias,
                       QStringLiteral("CDAGENCIAPUBL"), QStringLiteral("NOME"), plat::SqlType::VarChar, 60);
}

void AbreComissoesAgencias(plat::ClientDataSet& Lista, const TFiltroComissoes& Filtro) {
  Lista.Close();
  // The text comes before the parameters because they are looked up by the names it contains.
  Lista.SetCommandText(SqlComissoesAgencias(Filtro));
  Lista.ParamByName(QStringLiteral("PINICIO")) = Filtro.Inicio;
  Lista.ParamByName(QStringLiteral("PFIM")) = Filtro.Fim;
  if (Filtro.CdAgencia) Lista.ParamByName(QStringLiteral("PCDAGENCIAPUBL")) = Filtro.CdAgencia;
  Lista.Open();
}

QString TextoTotalComissoes(const plat::Decimal& Valor) {
  return QStringLiteral("R$ ") + plat::FormatValue(plat::Value(Valor), QStringLiteral("#,##0.00"));
}

QString DescricaoPagamentoAgencia(const QString& NomeAgencia) {
  // The fixed text has 27 characters, so with at most 23 of the name the description never exceeds
  // 50.
  return QStringLiteral("Pagamento Comissão Agência ") + Esquerda(NomeAgencia, 23);
}

// Rounds after summing, not per order: two commissions of 10.004 give 20.008 and a debit of 20.01,
// where rounding each first would give 20.00. The description uses the name from the agency's
// first marked order.
std::vector<TDebitoComissao> DebitosDasComissoes(const std::vector<TComissaoMarcada>& Marcadas) {
  std::vector<TDebitoComissao> debitos;
  for (const TComissaoMarcada& m : Marcadas) {
    auto it = std::find_if(debitos.begin(), debitos.end(),
                           [&m](const TDebitoComissao& d) { return d.CdAgencia == m.CdAgencia; });
    if (it == debitos.end()) {
      debitos.push_back({m.CdAgencia, DescricaoPagamentoAgencia(m.NomeAgencia), m.Valor});
    } else {
      it->Valor += m.Valor;
    }
  }
  // The cash book keeps cents.
  for (TDebitoComissao& d : debitos) d.Valor = d.Valor.rounded(2, plat::Rounding::HalfAwayFromZero);
  return debitos;
}

namespace {

// Thrown inside the unit when an order's commission was paid meanwhile.
struct TComissaoJaPaga {
  int CdOrdemServico;
};

}  // namespace

TPagamentoComissoes PagaComissoesAgencias(plat::Connection& Conexao, const std::vector<TComissaoMarcada>& Marcadas) {
  TPagamentoComissoes r;
  // Returns with the default outcome, NadaMarcado, before any transaction is opened.
  if (Marcadas.empty()) return r;
  const std::vector<TDebitoComissao> debitos = DebitosDasComissoes(Marcadas);
  int emPagamento = 0;  // the order being changed, for a conflict with another workstation
  try {
    // Declared inside the try so that it is destroyed before a handler runs. The early returns and
    // the exceptions below leave without reaching commit, so none of their changes are kept.
    plat::TransactionScope unidade(Conexao);
    const std::optional<QDate> dia = CaixaAberto(Conexao);
    if (!dia) {
      r.Desfecho = TDesfechoPagamento::SemCaixaAberto;
      return r;
    }
    const std::optional<plat::Record> conta =
        Conexao.queryOne("SELECT FIRST 1 NUMCONTA FROM CONTA WHERE TIPO = :PTIPO ORDER BY NUMCONTA", {{"PTIPO", "CO"}});
    if (!conta) {
      r.Desfecho = TDesfechoPagamento::SemContaComissao;
      return r;
    }
    const plat::Value numConta = (*conta)[0];
    // Only a commission not yet paid is changed: a row paid elsewhere meanwhile stops the unit.
    plat::Statement paga = Conexao.prepare(
        "UPDATE ORDEMSERVICO SET COMISSAOPAGA = 'S', FALTACOMISSAO = 0, PAGARCOMISSAO = 'N'"
        " WHERE CDORDEMSERVICO = :PCDORDEMSERVICO AND COMISSAOPAGA IS DISTINCT FROM 'S'");
    // Anything but one changed row stops the payment: an order already paid, one that no longer
    // exists, or one marked twice, whose second update finds the 'S' just written. A null
    // COMISSAOPAGA counts as unpaid, because IS DISTINCT FROM treats null as different from 'S'.
    for (const TComissaoMarcada& m : Marcadas) {
      emPagamento = m.CdOrdemServico;
      if (paga.set("PCDORDEMSERVICO", m.CdOrdemServico).execute().rowsAffected != 1)
        throw TComissaoJaPaga{m.CdOrdemServico};
    }
    // Cleared so that a conflict while inserting debits is reported as Recusado and not blamed on
    // the last order.
    emPagamento = 0;
    plat::Statement debito = Conexao.prepare(
        "INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO)"
        " VALUES (:PNUMCONTA, :PDTMOVIMENTO, :PDESCRICAO, :PVALOR, 'D')");
    for (const TDebitoComissao& d : debitos)
      debito.set({{"PNUMCONTA", numConta}, {"PDTMOVIMENTO", *dia}, {"PDESCRICAO", d.Descricao}, {"PVALOR", d.Valor}})
          .execute();
    unidade.commit();
  } catch (const TComissaoJaPaga& j) {
    r.Desfecho = TDesfechoPagamento::JaPagaPorOutro;
    r.OrdemJaPaga = j.CdOrdemServico;
    return r;
  } catch (const plat::DbError& e) {
    // The whole unit was rolled back. An order that another workstation was changing at the same
    // moment (its payment committed while this one waited) is the case of an order paid meanwhile.
    if (e.isUpdateConflict() && emPagamento) {
      r.Desfecho = TDesfechoPagamento::JaPagaPorOutro;
      r.OrdemJaPaga = emPagamento;
      return r;
    }
    r.Desfecho = TDesfechoPagamento::Recusado;
    r.Motivo = QString::fromStdString(e.what());
    return r;
  }
  // Reached only after the commit, so Debitos is filled only with debits that were stored.
  r.Desfecho = TDesfechoPagamento::Pago;
  r.Debitos = debitos;
  return r;
}
