/*
 * Computes commission amounts, builds the SQL of the commission searches and employee reports, and
 * saves or deletes a base row with its shares. The row and total statements of a search share one
 * WHERE text and one parameter list, and the employee statements share another, so a total covers
 * the same rows as its list. The save and the delete go through Unidade, which runs a key or check
 * step first, then applies the datasets in one transaction, and repeats the whole unit on a key
 * clash or a lock. For a stored row, paid shares are looked up inside that transaction.
 */
#include "norvane/staff/URegrasComissao.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/staff/UComissoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FilterExpression.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

using plat::Decimal;
using plat::Rounding;

// The product is rounded once, at the end: 1.5 x 3.35 = 5.025 gives 5.03, and -5.025 gives -5.03.
Decimal ValorServicoDaQuantidade(const Decimal& Quantidade, const Decimal& Valor) {
  return (Quantidade * Valor).rounded(2, Rounding::HalfAwayFromZero);
}

Decimal ValorServicoPorFuncionario(const Decimal& ValServico, int Partes) {
  // Below one share there is nothing to divide by, so the amount comes back unrounded. 100.00 over
  // 3 shares gives 33.33 each.
  if (Partes < 1) return ValServico;
  return ValServico.divide(Partes, 2, Rounding::HalfAwayFromZero);
}

Decimal ParteDoGrupo(const Decimal& Porcentagem, const Decimal& ValServico) {
  // Multiplying before dividing leaves a single rounding: 12.5 percent of 80.20 is 1002.50 / 100 =
  // 10.025, giving 10.03.
  return (Porcentagem * ValServico).divide(100, 2, Rounding::HalfAwayFromZero);
}

QString DescricaoComissaoRecebimento(const QDate& Data) {
  return QStringLiteral("COMISSÃO PELO RECEBIMENTO - ") + MesPorExtenso(Data);
}

// ---- Searches

QString CondicaoTipoServicoEfetuado(TTipoServicoEfetuado Tipo) {
  switch (Tipo) {
    case TTipoServicoEfetuado::Servico:
      return QStringLiteral("S.CDSERVICO IS NOT NULL");
    case TTipoServicoEfetuado::Venda:
      return QStringLiteral("S.CDPEDIDOVENDA IS NOT NULL");
    case TTipoServicoEfetuado::Recebimento:
      return QStringLiteral("S.CDSERVICO IS NULL AND S.CDPEDIDOVENDA IS NULL");
    case TTipoServicoEfetuado::Todos:
      break;
  }
  // A condition that holds for every row, not an empty text, because OndeBusca puts an AND after
  // it.
  return QStringLiteral("1 = 1");
}

QString CondicaoBuscaComissao(TModoBuscaComissao Modo) {
  switch (Modo) {
    // A prefix match: 12 finds 12, 120 and 1234, whatever their dates.
    case TModoBuscaComissao::NumOS:
      // The number as decimal text, the same expression as the index of the searches.
      return QStringLiteral("CAST(S.NUMORDEMSERVICO AS VARCHAR(11) CHARACTER SET ISO8859_1) STARTING WITH :PNUM");
    case TModoBuscaComissao::Servico:
      return QStringLiteral("S.DTSERVICO BETWEEN :PINICIO AND :PFIM AND S.DESCRICAO = :PDESCRICAO");
    case TModoBuscaComissao::Data:
      break;
  }
  return QStringLiteral("S.DTSERVICO BETWEEN :PINICIO AND :PFIM");
}

namespace {
QString OndeBusca(TTipoServicoEfetuado Tipo, TModoBuscaComissao Modo) {
  // The two conditions are joined without parentheses, which works because neither holds an OR;
  // one that did would need its own.
  return QStringLiteral(" FROM SERVICOSEFETUADOS S WHERE ") + CondicaoTipoServicoEfetuado(Tipo) +
         QStringLiteral(" AND ") + CondicaoBuscaComissao(Modo);
}
}  // namespace

QString SqlBuscaServicosEfetuados(TTipoServicoEfetuado Tipo, TModoBuscaComissao Modo, const QString& Ordem) {
  QString sql = QStringLiteral("SELECT S.*") + OndeBusca(Tipo, Modo);
  // Ordem goes in as SQL text, not as a parameter, so its columns must be reachable through the
  // alias S. Empty leaves the order to the database.
  if (!Ordem.isEmpty()) sql += QStringLiteral(" ORDER BY ") + Ordem;
  return sql;
}

QString SqlTotaisServicosEfetuados(TTipoServicoEfetuado Tipo, TModoBuscaComissao Modo) {
  // SUM over no rows is null, so COALESCE turns an empty search into 0.
  return QStringLiteral("SELECT COALESCE(SUM(S.VALSERVICO), 0) AS TOTSERVICO, COALESCE(SUM(S.VALCOMISSAO), 0) AS TOTCOMISSAO") +
         OndeBusca(Tipo, Modo);
}

namespace {
// Gives just the parameters that CondicaoBuscaComissao names for the same mode; a new placeholder
// there needs its value here.
plat::Params ParametrosDaBusca(TModoBuscaComissao Modo, const TParametrosBusca& p) {
  if (Modo == TModoBuscaComissao::NumOS) return {{"PNUM", p.Numero}};
  plat::Params r{{"PINICIO", p.Inicio}, {"PFIM", p.Fim}};
  if (Modo == TModoBuscaComissao::Servico) r.push_back({"PDESCRICAO", p.Descricao});
  return r;
}
}  // namespace

TTotaisComissao TotaisServicosEfetuados(plat::Connection& Conexao, TTipoServicoEfetuado Tipo, TModoBuscaComissao Modo,
                                        const TParametrosBusca& Parametros) {
  const auto r = Conexao.queryOne(SqlTotaisServicosEfetuados(Tipo, Modo).toStdString(), ParametrosDaBusca(Modo, Parametros));
  if (!r) return {};
  return {(*r)["TOTSERVICO"].asDecimal(), (*r)["TOTCOMISSAO"].asDecimal()};
}

void DefineParametrosBusca(plat::ClientDataSet& DataSet, TModoBuscaComissao Modo, const TParametrosBusca& Parametros) {
  for (const auto& [nome, valor] : ParametrosDaBusca(Modo, Parametros)) DataSet.ParamByName(QString::fromStdString(nome)) = valor;
}

QString SqlComissoesDoServico() {
  // The left joins keep a share in the list when its employee or function is missing; NOME or
  // FUNCAO is then null.
  return QStringLiteral(
      "SELECT C.CDCOMISSAOSERVICO, C.CDSERVICOEFETUADO, C.CDFUNC, C.VALOR, C.PAGO, C.DTPGTO, F.NOME, FU.FUNCAO "
      "FROM COMISSAOSERVICOEFETUADO C LEFT JOIN FUNCIONARIO F ON F.CDFUNC = C.CDFUNC "
      "LEFT JOIN FUNCAO FU ON FU.CDFUNCAO = F.CDFUNCAO WHERE C.CDSERVICOEFETUADO = :PCD ORDER BY C.CDCOMISSAOSERVICO");
}

// ---- Per employee

TFiltroPago FiltroPagoDoTexto(const QString& Texto) {
  // The comparison is exact and APagar is the fallback, so an empty or unknown text also selects
  // the shares to pay.
  if (Texto == QLatin1String("TODAS")) return TFiltroPago::Todas;
  if (Texto == QLatin1String("PAGAS")) return TFiltroPago::Pagas;
  return TFiltroPago::APagar;
}

QString CondicaoPago(TFiltroPago Filtro) {
  switch (Filtro) {
    case TFiltroPago::APagar:
      // A null PAGO compared with 'S' is neither true nor false, and the share would drop out;
      // COALESCE makes it count as unpaid.
      return QStringLiteral("COALESCE(C.PAGO, '') <> 'S'");
    case TFiltroPago::Pagas:
      return QStringLiteral("C.PAGO = 'S'");
    case TFiltroPago::Todas:
      break;
  }
  return QStringLiteral("1 = 1");
}

namespace {
QString DoPeriodo(TFiltroPago Filtro) {
  // The period is tested on the service date of the base row, not on the payment date of the
  // share.
  return QStringLiteral(" FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO ") +
         QStringLiteral("WHERE S.DTSERVICO BETWEEN :PINICIO AND :PFIM AND ") + CondicaoPago(Filtro);
}
}  // namespace

QString SqlResumoComissoesFuncionario(TFiltroPago Filtro, bool ComFuncionario) {
  // The replace puts the employee join in front of WHERE and would change every match, so
  // DoPeriodo must hold that word with its spaces just once. Grouping by CDFUNC as well as NOME
  // keeps two employees of the same name apart.
  return QStringLiteral("SELECT C.CDFUNC, F.NOME, SUM(C.VALOR) AS TOTAL") + DoPeriodo(Filtro).replace(
             QStringLiteral(" WHERE "), QStringLiteral(" JOIN FUNCIONARIO F ON F.CDFUNC = C.CDFUNC WHERE ")) +
         (ComFuncionario ? QStringLiteral(" AND C.CDFUNC = :PCDFUNC") : QString()) +
         QStringLiteral(" GROUP BY C.CDFUNC, F.NOME ORDER BY F.NOME");
}

QString SqlDetalhesComissoesFuncionario(TFiltroPago Filtro) {
  return QStringLiteral("SELECT S.NUMORDEMSERVICO, S.DTSERVICO, S.QUANTIDADE, S.DESCRICAO, S.VALSERVICO, C.VALOR, C.PAGO") +
         DoPeriodo(Filtro) + QStringLiteral(" AND C.CDFUNC = :PCDFUNC ORDER BY S.DTSERVICO");
}

QString SqlTotaisDetalhesFuncionario(TFiltroPago Filtro) {
  // Sums the same joined rows as the details, so the VALSERVICO of a base row counts once for each
  // share listed.
  return QStringLiteral("SELECT COALESCE(SUM(S.VALSERVICO), 0) AS TOTSERVICO, COALESCE(SUM(C.VALOR), 0) AS TOTCOMISSAO, "
                        "COALESCE(SUM(S.QUANTIDADE), 0) AS TOTQUANTIDADE") +
         DoPeriodo(Filtro) + QStringLiteral(" AND C.CDFUNC = :PCDFUNC");
}

QString TituloTotalDoFiltro(TFiltroPago Filtro) {
  switch (Filtro) {
    case TFiltroPago::APagar:
      return QStringLiteral("TOTAL A PAGAR");
    case TFiltroPago::Pagas:
      return QStringLiteral("TOTAL PAGO");
    case TFiltroPago::Todas:
      break;
  }
  return QStringLiteral("TOTAL");
}

QString FiltroDescricaoDetalhes(const QString& Texto) {
  if (Texto.isEmpty()) return {};
  // The % is added before the quoting so that it ends up inside the quotes.
  return QStringLiteral("DESCRICAO like ") + plat::QuotedFilterValue(Texto + QLatin1Char('%'));
}

// ---- Save

bool TemComissaoPaga(plat::Connection& Conexao, int CdServicoEfetuado) {
  // One row is enough to answer, so FIRST 1 stops there; a null PAGO does not count as paid.
  return Conexao
      .queryOne("SELECT FIRST 1 1 FROM COMISSAOSERVICOEFETUADO WHERE CDSERVICOEFETUADO = :PCD AND PAGO = 'S'",
                {{"PCD", CdServicoEfetuado}})
      .has_value();
}

namespace {

const QString kCD = QStringLiteral("CDSERVICOEFETUADO");

// Thrown by the step that Unidade runs first, to leave the transaction without a commit. It is not
// a DbError, so the unit is not tried again.
struct TPagaNoMeio {};

// The key of a new row, read inside the unit, in the row and in every share of it.
void ChaveDaLinhaNova(plat::Connection& Conexao, plat::ClientDataSet& Base, plat::ClientDataSet& Partes) {
  // Read again at each attempt, so a key lost to another workstation is replaced by a fresh one,
  // in the base row and in its shares.
  const int chave = ProximoCdServicoEfetuado(Conexao);
  if (Base.FieldByName(kCD).AsInteger() != chave) {
    Base.Edit();
    Base.FieldByName(kCD).SetAsInteger(chave);
    Base.Post();
  }
  if (!Partes.Active()) return;
  Partes.DisableControls();
  for (Partes.First(); !Partes.Eof(); Partes.Next()) {
    // A share that already holds the key is not edited. The loop ends with the cursor on the first
    // share, not where it was before.
    if (Partes.FieldByName(kCD).AsInteger() == chave) continue;
    Partes.Edit();
    Partes.FieldByName(kCD).SetAsInteger(chave);
    Partes.Post();
  }
  Partes.First();
  Partes.EnableControls();
}

bool TentaDeNovo(const plat::ApplyResult& r) {
  // Wraps the codes of a refused ApplyUpdates in a DbError, so that the same three tests decide
  // here and for a thrown error.
  const plat::DbError e("", r.sqlCode, r.gdsCodes);
  return e.isUniqueViolation() || e.isUpdateConflict() || e.isLockTimeout();
}

TResultadoComissao Unidade(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                           const std::function<void()>& Antes) {
  // Rows still being edited are posted once, before the first attempt and outside the try, so an
  // exception from Post goes to the caller.
  for (plat::ClientDataSet* d : DataSets)
    if (d->Active() && EstaEditando(*d)) d->Post();
  TResultadoComissao r;
  for (int tentativa = 1;; ++tentativa) {
    // Cleared at each attempt, so that a refusal from the one before does not stay in a result
    // that ends as Gravado.
    r = {};
    try {
      plat::TransactionScope unidade(Conexao);
      Antes();
      // The order of DataSets matters: the base row is applied before the shares that refer to it.
      for (plat::ClientDataSet* d : DataSets) {
        if (!d->Active()) continue;
        r.Gravacao.Resultado = d->ApplyUpdates();
        if (!r.Gravacao.ok()) {
          r.Gravacao.Recusou = d;
          break;
        }
      }
      // Leaving the block without a commit drops the unit, so a refused share also undoes the base
      // row accepted just before it.
      if (!r.Gravacao.Recusou) {
        unidade.commit();
        return r;
      }
    } catch (const TPagaNoMeio&) {
      r.Fim = TFimGravacaoComissao::ComissaoPaga;
      return r;
    } catch (const plat::DbError& e) {
      // A statement of the unit or its commit refused: nothing was stored.
      if ((e.isUpdateConflict() || e.isLockTimeout() || e.isUniqueViolation()) && tentativa < 3) continue;
      // Filled like a refused ApplyUpdates, so callers find the reason in the same fields. A lock
      // repeats the unit after attempts 1 and 2 and ends here after the third.
      r.Fim = TFimGravacaoComissao::Recusado;
      r.Gravacao.Resultado.errorCount = 1;
      r.Gravacao.Resultado.message = QString::fromUtf8(e.what());
      r.Gravacao.Resultado.sqlCode = e.sqlCode();
      r.Gravacao.Resultado.gdsCodes = e.gdsCodes();
      return r;
    }
    // Refused by a change: the unit was rolled back and the datasets keep their changes.
    if (TentaDeNovo(r.Gravacao.Resultado) && tentativa < 3) continue;
    // Tested first, so a row changed elsewhere is reported as such whatever the message says.
    if (r.Gravacao.Resultado.changedElsewhere)
      r.Fim = TFimGravacaoComissao::AlteradoPorOutro;
    else if (r.Gravacao.Resultado.message.contains(MensagemComissaoPagaApagar))
      r.Fim = TFimGravacaoComissao::ComissaoPaga;  // the database's own refusal of a paid share
    else
      r.Fim = TFimGravacaoComissao::Recusado;
    return r;
  }
}

}  // namespace

TResultadoComissao GravaServicoComPartes(plat::Connection& Conexao, plat::ClientDataSet& Base, plat::ClientDataSet& Partes) {
  if (EstaEditando(Base)) Base.Post();
  // Decided once, after the edit is posted, and kept for all attempts: an inserted row takes a
  // key, any other is checked for paid shares.
  const bool nova = Base.RecordUpdateStatus() == plat::UpdateStatus::Inserted;
  const int chave = Base.FieldByName(kCD).AsInteger();
  return Unidade(Conexao, {&Base, &Partes}, [&] {
    if (nova)
      ChaveDaLinhaNova(Conexao, Base, Partes);
    else if (TemComissaoPaga(Conexao, chave))
      throw TPagaNoMeio{};
  });
}

TResultadoComissao ApagaServicoComPartes(plat::Connection& Conexao, plat::ClientDataSet& Base) {
  // The key is read before Delete, after which this row is no longer the current one.
  const int chave = Base.FieldByName(kCD).AsInteger();
  Base.Delete();
  TResultadoComissao r = Unidade(Conexao, {&Base}, [&] {
    if (TemComissaoPaga(Conexao, chave)) throw TPagaNoMeio{};
  });
  if (r.Fim != TFimGravacaoComissao::Gravado) Base.CancelUpdates();  // the row is back as it was read
  return r;
}
