/*
 * Moves product stock while the lines of a document are typed, and gives it back when the
 * connection that typed them is gone. A movement typed under a defined document also leaves a row
 * in ESTOQUEPENDENTE, written together with it. LiquidaEstoquePendente drops those rows so that
 * the movements stand; the DevolveEstoquePendente functions reverse the rows of ended connections.
 * The line check locks the product row, decides on the figure it read and moves the stock, all in
 * one unit. Throughout, a positive quantity puts stock back and a negative one takes it.
 */
#include "norvane/sales/U_EstoquePedido.h"

#include <QDateTime>
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "norvane/core/U_ConexaoViva.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Latin1File.h"

namespace {

// The product row locked for this unit, with its stock in the order's pool.
plat::Decimal TravaELeEstoque(plat::Connection& c, int CdProduto, bool EstoqueMedio) {
  // WITH LOCK holds the row until the transaction ends, so the figure returned cannot be changed
  // by another workstation before the movement decided on it is posted. A missing product reads as
  // 0.
  const char* sql = EstoqueMedio
                        ? "SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO WITH LOCK"
                        : "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO WITH LOCK";
  const auto linha = c.queryOne(sql, {{"PCDPRODUTO", CdProduto}});
  return linha ? (*linha)[0].asDecimal() : plat::Decimal();
}

// Runs the unit on its own, again on a conflict with another workstation; a conflict that stays
// is refused with a clear message.
template <class F>
void EmUmaUnidade(plat::Connection& c, int CdProduto, F&& trabalho) {
  // Inside a caller's transaction the work runs once, since a retry would need the whole outer
  // transaction to start again; otherwise it may run several times. The work must therefore reset
  // whatever results it fills in outside itself.
  try {
    if (c.inTransaction()) {
      plat::TransactionScope parte(c);
      trabalho(c);
      parte.commit();
      return;
    }
    plat::retryOnUpdateConflict(c, TentativasMovimentacaoEstoque, trabalho);
  } catch (const plat::DbError& e) {
    // Only a conflict gets the friendly message; other database errors reach the caller unchanged.
    if (!e.isUpdateConflict()) throw;
    throw EMovimentacaoEstoque(
        QStringLiteral("O estoque do produto %1 está sendo movimentado em outra estação. Nada foi movimentado; "
                       "tente novamente.")
            .arg(CdProduto)
            .toStdString());
  }
}

}  // namespace

// Chooses the pool for the movement: average stock or available stock. The grade is passed on only
// for available stock and only when above 0. No product or a zero quantity does nothing, so
// callers can pass a computed difference without testing it first.
void MovimentaEstoque(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                      bool EstoqueMedio, const std::optional<TContextoMovimentacao>& Contexto) {
  if (CdProduto <= 0 || Quantidade.isZero()) return;
  std::optional<int> grade;
  if (!EstoqueMedio && Grade > 0) grade = Grade;
  MovimentaEstoqueProduto(Conexao, CdProduto, Contexto.value_or(TContextoMovimentacao{}),
                          EstoqueMedio ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel, Quantidade,
                          grade);
}

namespace {

QString Estacao() { return EstacaoDaConexao(); }

// Keeps the quantity with the sign it was moved with and ties the row to the database connection,
// which is how rows of a connection that ended are told from those still being typed.
const char* const kRegistraPendente =
    "INSERT INTO ESTOQUEPENDENTE (CDESTOQUEPENDENTE, TIPODOCUMENTO, CDDOCUMENTO, ESTACAO, CONEXAO, CDPRODUTO,"
    " CDPRODUTOGRADE, ESTOQUEMEDIO, QUANTIDADE) VALUES (NEXT VALUE FOR GEN_ESTOQUEPENDENTE, :PTIPO, :PDOC, :PESTACAO,"
    " CURRENT_CONNECTION, :PCDPRODUTO, :PGRADE, :PMEDIO, :PQUANTIDADE)";

// Ends in an open WHERE: the caller appends a condition on alias P. DevolvePendentes reads the
// columns by position, so their order must not change.
const char* const kPendentesDaConexao =
    "SELECT P.CDESTOQUEPENDENTE, P.TIPODOCUMENTO, P.CDDOCUMENTO, P.CDPRODUTO, P.CDPRODUTOGRADE,"
    " P.ESTOQUEMEDIO, P.QUANTIDADE FROM ESTOQUEPENDENTE P WHERE ";

// The other connections with records under the condition that are gone: nobody holds their row of
// live connections (it is removed on the way). A connection still typing holds it, whatever
// database user either workstation logged in as.
std::vector<std::int64_t> ConexoesEncerradas(plat::Connection& c, const char* Condicao, const plat::Params& Parametros) {
  std::vector<std::int64_t> encerradas;
  // The caller's own connection is left out, so what this session is still typing is not given
  // back under it.
  for (const plat::Record& r :
       c.query(std::string("SELECT DISTINCT P.CONEXAO FROM ESTOQUEPENDENTE P WHERE ") + Condicao +
                   " AND P.CONEXAO <> CURRENT_CONNECTION",
               Parametros))
    if (ConexaoEncerrada(c, r[0].asInt())) encerradas.push_back(r[0].asInt());
  return encerradas;
}

// Reverses the pending rows that match the condition and belong to ended connections, and returns
// how many were given back. The ended connections are found before the unit starts; the rows
// themselves are read inside it, so that a retry sees them afresh.
int DevolvePendentes(plat::Connection& c, const char* Condicao, const plat::Params& Parametros) {
  const std::vector<std::int64_t> encerradas = ConexoesEncerradas(c, Condicao, Parametros);
  if (encerradas.empty()) return 0;
  const std::string Sql = std::string(kPendentesDaConexao) + Condicao +
                          " AND P.CONEXAO = :PCONEXAO ORDER BY P.CDPRODUTO, P.CDESTOQUEPENDENTE";
  std::vector<plat::Record> registros;
  std::map<std::pair<QString, int>, int> porDocumento;
  int devolvidos = 0;
  EmUmaUnidade(c, 0, [&](plat::Connection& u) {
    // A retry runs this body again, so the counts and rows of the failed attempt are dropped
    // first.
    porDocumento.clear();
    devolvidos = 0;
    registros.clear();
    for (std::int64_t conexao : encerradas) {
      plat::Params p = Parametros;
      p.push_back({"PCONEXAO", plat::Value(conexao)});
      for (plat::Record& r : u.query(Sql, p)) registros.push_back(std::move(r));
    }
    // in product order over all of them, so two workstations never wait for each other
    std::stable_sort(registros.begin(), registros.end(), [](const plat::Record& a, const plat::Record& b) {
      return a[3].asInt() < b[3].asInt();
    });
    for (const plat::Record& r : registros) {
      // Removed first: a record another workstation gave back meanwhile is not given back again.
      if (u.execute("DELETE FROM ESTOQUEPENDENTE WHERE CDESTOQUEPENDENTE = :K", {{"K", r[0]}}).rowsAffected != 1)
        continue;
      const QString tipo = r[1].asString().trimmed();
      const int documento = int(r[2].asInt());
      const bool medio = r[5].asString().trimmed() == QLatin1String("S");
      TContextoMovimentacao x;
      // Any type other than "OS" is posted as "PEDIDO".
      x.Tipo = tipo == QLatin1String("OS") ? QStringLiteral("OS") : QStringLiteral("PEDIDO");
      x.CdTabelaOriginada = documento;
      x.NumDocumento = QString::number(documento);
      TravaELeEstoque(u, int(r[3].asInt()), medio);
      // The sign is turned round: a row of -3 (three taken) puts 3 back. Calling MovimentaEstoque
      // directly, not MovimentaEstoqueDigitado, keeps the reversal from leaving a pending row of
      // its own.
      MovimentaEstoque(u, int(r[3].asInt()), int(r[4].asInt()), -r[6].asDecimal(), medio, x);
      ++porDocumento[{tipo, documento}];
      ++devolvidos;
    }
  });
  // Logged after the unit, so attempts that were retried leave no lines; one line per document
  // with its number of movements.
  if (!ArquivoLogAcesso.isEmpty()) {
    for (const auto& [doc, n] : porDocumento) {
      const QString nome = (doc.first == QLatin1String("OS") ? QStringLiteral("ESTOQUE DEVOLVIDO OS Nº ")
                                                            : QStringLiteral("ESTOQUE DEVOLVIDO PEDIDO Nº ")) +
                           QString::number(doc.second) + QStringLiteral(" (") + QString::number(n) +
                           QStringLiteral(" MOV. NÃO GRAVADAS)");
      try {
        plat::AppendLatin1File(ArquivoLogAcesso,
                               LinhaLogAcesso(plat::Clock::Now(), nome, CdUsuarioLogado) + QStringLiteral("\r\n"));
      } catch (const std::exception&) {
        // The stock is given back; a log that cannot be written does not undo it.
      }
    }
  }
  return devolvidos;
}

}  // namespace

QString EstacaoDoEstoque() { return Estacao(); }
void DefineEstacaoDoEstoque(const QString& E) { DefineEstacaoDaConexao(E); }

// The typed form of MovimentaEstoque. Without a defined document the stock moves but no pending
// row is written, so DevolvePendentes has nothing to reverse for it.
void MovimentaEstoqueDigitado(plat::Connection& Conexao, const TDocumentoEstoque& Documento, int CdProduto, int Grade,
                              const plat::Decimal& Quantidade, bool EstoqueMedio,
                              const std::optional<TContextoMovimentacao>& Contexto) {
  if (CdProduto <= 0 || Quantidade.isZero()) return;
  // the connection shows itself alive before its first record can be seen
  if (Documento.Definido()) MantemConexaoViva(Conexao, Documento);
  // One scope for the movement and its row: stock moved without a row could not be given back
  // later, and a row without a movement would give back stock that was not taken.
  plat::TransactionScope parte(Conexao);
  MovimentaEstoque(Conexao, CdProduto, Grade, Quantidade, EstoqueMedio, Contexto);
  // The grade follows the same rule as in MovimentaEstoque, so a reversal reaches the same place
  // the movement did.
  if (Documento.Definido())
    Conexao.execute(kRegistraPendente, {{"PTIPO", Documento.Tipo},
                                        {"PDOC", Documento.Codigo},
                                        {"PESTACAO", Estacao()},
                                        {"PCDPRODUTO", CdProduto},
                                        {"PGRADE", !EstoqueMedio && Grade > 0 ? plat::Value(Grade) : plat::Value()},
                                        {"PMEDIO", EstoqueMedio ? "S" : "N"},
                                        {"PQUANTIDADE", Quantidade}});
  parte.commit();
}

// Makes the typed movements final: the rows go and the stock stays as moved. Only this
// connection's rows are touched, so another workstation's on the same document remain.
void LiquidaEstoquePendente(plat::Connection& Conexao, const TDocumentoEstoque& Documento) {
  if (!Documento.Definido()) return;
  Conexao.execute(
      "DELETE FROM ESTOQUEPENDENTE WHERE TIPODOCUMENTO = :PTIPO AND CDDOCUMENTO = :PDOC AND CONEXAO = CURRENT_CONNECTION",
      {{"PTIPO", Documento.Tipo}, {"PDOC", Documento.Codigo}});
  // Once the records are really gone, the document no longer keeps the connection's lock.
  LiberaConexaoViva(Conexao, Documento);
}

int DevolveEstoquePendenteDaEstacao(plat::Connection& Conexao, const QString& E) {
  return DevolvePendentes(Conexao, "P.ESTACAO = :PESTACAO", {{"PESTACAO", E.left(60)}});
}

// Covers rows from whichever station typed the document, provided their connection has ended.
int DevolveEstoquePendenteDoDocumento(plat::Connection& Conexao, const TDocumentoEstoque& Documento) {
  if (!Documento.Definido()) return 0;
  return DevolvePendentes(Conexao, "P.TIPODOCUMENTO = :PTIPO AND P.CDDOCUMENTO = :PDOC",
                          {{"PTIPO", Documento.Tipo}, {"PDOC", Documento.Codigo}});
}

// Reads without a lock, so the figure may be out of date by the time it is used;
// VerificaEstoqueLinha reads again under its own lock.
plat::Decimal EstoqueDoProduto(plat::Connection& Conexao, int CdProduto, bool EstoqueMedio) {
  const char* sql = EstoqueMedio ? "SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO"
                                 : "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO";
  const auto linha = Conexao.queryOne(sql, {{"PCDPRODUTO", CdProduto}});
  return linha ? (*linha)[0].asDecimal() : plat::Decimal();
}

// Decides whether a line may hold the quantity asked for and moves the stock to match. The answer
// is accepted in full, cut to what is available, or sold out, and Quantidade is what the line
// holds afterwards.
TRespostaEstoque VerificaEstoqueLinha(plat::Connection& Conexao, const TLinhaEstoque& L) {
  const bool trocou = L.CdProduto != L.ProdutoAnterior || L.CdGrade != L.GradeAnterior;
  TRespostaEstoque r;
  r.Quantidade = L.QuantidadeAnterior;
  // Nothing changed on an existing line: it returns before any lock or read, so Estoque is not
  // filled in.
  if (L.Quantidade == L.QuantidadeAnterior && !L.Inserindo && !trocou) return r;
  const bool temAnterior = trocou && L.ProdutoAnterior > 0;
  EmUmaUnidade(Conexao, L.CdProduto, [&](plat::Connection& c) {
    // Cleared on each attempt, so that a retry does not keep an earlier answer.
    r = TRespostaEstoque{};
    // The rows first, always in the same order, so two lines never wait for each other.
    if (temAnterior && L.ProdutoAnterior < L.CdProduto) TravaELeEstoque(c, L.ProdutoAnterior, L.EstoqueMedio);
    const plat::Decimal S = TravaELeEstoque(c, L.CdProduto, L.EstoqueMedio);
    // Together with the check above this locks in ascending code order: going from product 7 to 4
    // locks 4, then 7. When only the grade changed the codes are equal and the one lock is enough.
    if (temAnterior && L.ProdutoAnterior > L.CdProduto) TravaELeEstoque(c, L.ProdutoAnterior, L.EstoqueMedio);
    r.Estoque = S;
    // What the line already holds of the same product counts as available: 5 in stock and 3 held
    // allow up to 8. After a change of product the held quantity belongs to the old one and does
    // not count.
    const plat::Decimal A = trocou ? S : S + L.QuantidadeAnterior;
    if (L.Quantidade > A && !L.PermiteNegativo) {
      if (temAnterior) {
        // When the previous quantity is already 0 after the change, the quantity held before it is
        // what goes back to the old product.
        const plat::Decimal devolve = L.QuantidadeAnterior.isZero() ? L.QuantidadeAntesTroca : L.QuantidadeAnterior;
        MovimentaEstoqueDigitado(c, L.Documento, L.ProdutoAnterior, L.GradeAnterior, devolve, L.EstoqueMedio, L.Contexto);
      }
      if (A.sign() > 0) {
        // Moving -S brings the stock to exactly 0. With 5 in stock, 3 held and 10 asked, 5 more
        // are taken and the line ends with 8. With -2 in stock and 5 held, 2 go back and the line
        // keeps 3.
        MovimentaEstoqueDigitado(c, L.Documento, L.CdProduto, L.CdGrade, -S, L.EstoqueMedio, L.Contexto);
        r.Resultado = TResultadoEstoque::Cortado;
        r.Quantidade = A;
      } else {
        // Sold out: the line holds nothing from now on, so what it held of this product goes back.
        if (!trocou)
          MovimentaEstoqueDigitado(c, L.Documento, L.CdProduto, L.CdGrade, L.QuantidadeAnterior, L.EstoqueMedio, L.Contexto);
        r.Resultado = TResultadoEstoque::Esgotado;
        r.Quantidade = plat::Decimal();
      }
      return;
    }
    if (trocou) {
      if (temAnterior) {
        plat::Decimal devolve = L.QuantidadeAnterior;
        if (L.PermiteNegativo && L.Quantidade > A && L.QuantidadeAntesTroca.sign() > 0 &&
            L.QuantidadeAnterior.isZero())
          devolve = L.QuantidadeAntesTroca;
        MovimentaEstoqueDigitado(c, L.Documento, L.ProdutoAnterior, L.GradeAnterior, devolve, L.EstoqueMedio, L.Contexto);
      }
      // The new product had nothing held for this line, so the whole quantity is taken.
      MovimentaEstoqueDigitado(c, L.Documento, L.CdProduto, L.CdGrade, -L.Quantidade, L.EstoqueMedio, L.Contexto);
    } else {
      // Only the difference moves: from 3 to 5 takes 2, from 5 to 3 gives 2 back, and no
      // difference moves nothing.
      MovimentaEstoqueDigitado(c, L.Documento, L.CdProduto, L.CdGrade, L.QuantidadeAnterior - L.Quantidade, L.EstoqueMedio, L.Contexto);
    }
    r.Resultado = TResultadoEstoque::Aceito;
    r.Quantidade = L.Quantidade;
  });
  return r;
}

// Gives back a line's whole Quantidade in two movements: with 5 and a QuantAnterior of 3, first 2
// and then 3. A part equal to 0 is skipped. Both run in one unit under the product's lock, so a
// failure leaves neither posted.
void DevolveEstoqueLinha(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                         const plat::Decimal& QuantAnterior, bool EstoqueMedio,
                         const std::optional<TContextoMovimentacao>& Contexto, const TDocumentoEstoque& Documento) {
  if (CdProduto <= 0) return;
  EmUmaUnidade(Conexao, CdProduto, [&](plat::Connection& c) {
    TravaELeEstoque(c, CdProduto, EstoqueMedio);
    MovimentaEstoqueDigitado(c, Documento, CdProduto, Grade, Quantidade - QuantAnterior, EstoqueMedio, Contexto);
    MovimentaEstoqueDigitado(c, Documento, CdProduto, Grade, QuantAnterior, EstoqueMedio, Contexto);
  });
}
