/*
 * Moves product stock by stamping the document's context on the product row, adding signed
 * quantities and clearing the context again. Both kinds of movement pass through Executa, which
 * joins a transaction already open on the connection or else runs the work as its own unit with
 * retries. The order of stamp, move and clear matters, because the history row is written from the
 * context present at the move. The movement object keeps its prepared statements, so the lines of
 * one document can share them.
 */
#include "norvane/customers_products/U_EstoqueProduto.h"

#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

const char* const Q_LIMPA_CDITEM_PRODUTO =
    "UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = NULL, CD_TABELA_ORIGINADA = NULL, "
    "CD_ITEM_TABELA_ORIGINADA = NULL, PRECOVENDEU = NULL, DESCONTODEU = NULL, NUMDOCUMENTO = NULL, "
    "CDCLIENTE_HIST = NULL, CDFORNECEDOR_HIST = NULL, PRECOCOMPROU = NULL, PRECOCOMPROU_CRIPT = NULL "
    "WHERE CDPRODUTO = :PCDPRODUTO";

// Sets the same ten columns that the clearing statement empties. A column added here must be added
// there too, or its value would stay on the row after the movement.
const char* const Q_CARIMBA_MOVIMENTACAO_PRODUTO =
    "UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = :PTIPO, CD_TABELA_ORIGINADA = :PCDTABELA, "
    "CD_ITEM_TABELA_ORIGINADA = :PCDITEM, PRECOVENDEU = :PPRECOVENDEU, DESCONTODEU = :PDESCONTODEU, "
    "NUMDOCUMENTO = :PNUMDOCUMENTO, CDCLIENTE_HIST = :PCDCLIENTE, CDFORNECEDOR_HIST = :PCDFORNECEDOR, "
    "PRECOCOMPROU = :PPRECOCOMPROU, PRECOCOMPROU_CRIPT = :PPRECOCOMPROU_CRIPT WHERE CDPRODUTO = :PCDPRODUTO";

namespace {

// An empty text becomes a default value, so the column is stamped NULL and not with an empty
// string.
plat::Value Texto(const QString& t) { return t.isEmpty() ? plat::Value() : plat::Value(t); }

}  // namespace

// Sets every parameter on each call, so a statement reused for the next line carries nothing over
// from the previous one.
void DefineCarimboMovimentacao(plat::Statement& Carimbo, int CdProduto, const TContextoMovimentacao& x) {
  Carimbo.set("PTIPO", Texto(x.Tipo))
      .set("PCDTABELA", x.CdTabelaOriginada)
      .set("PCDITEM", x.CdItemTabelaOriginada)
      .set("PPRECOVENDEU", x.PrecoVendeu)
      .set("PDESCONTODEU", x.DescontoDeu)
      .set("PNUMDOCUMENTO", x.NumDocumento)
      .set("PCDCLIENTE", x.CdClienteHist)
      .set("PCDFORNECEDOR", x.CdFornecedorHist)
      .set("PPRECOCOMPROU", x.PrecoComprou)
      .set("PPRECOCOMPROU_CRIPT", x.PrecoComprouCript)
      .set("PCDPRODUTO", CdProduto);
}

namespace {

// COALESCE is needed because NULL plus a number is NULL in SQL: an empty pool moved by -3 becomes
// -3 and does not stay NULL. Disponivel leaves the switch and takes the final return, which also
// gives every path a result.
const char* SqlDoMovimento(TEstoqueMovimentado Estoque) {
  switch (Estoque) {
    case TEstoqueMovimentado::Fiscal:
      return "UPDATE PRODUTO SET ESTOQUE = COALESCE(ESTOQUE, 0) + :PQUANTIDADE WHERE CDPRODUTO = :PCDPRODUTO";
    case TEstoqueMovimentado::Medio:
      return "UPDATE PRODUTO SET ESTMEDIO = COALESCE(ESTMEDIO, 0) + :PQUANTIDADE WHERE CDPRODUTO = :PCDPRODUTO";
    case TEstoqueMovimentado::Disponivel:
      break;
  }
  return "UPDATE PRODUTO SET ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) + :PQUANTIDADE WHERE CDPRODUTO = :PCDPRODUTO";
}

const char* const kMovimentoGrade =
    "UPDATE PRODUTOGRADE SET QUANTIDADE = COALESCE(QUANTIDADE, 0) + :PQUANTIDADE WHERE CDGRADE = :PCDGRADE";

// The text promises that nothing was moved, so this may be called only where the unit's work is
// undone, as in the two handlers of Executa.
[[noreturn]] void RecusaPorBloqueio(int CdProduto) {
  throw EMovimentacaoEstoque(
      QStringLiteral("O estoque do produto %1 está sendo movimentado em outra estação. Nada foi movimentado; tente "
                     "novamente.")
          .arg(CdProduto)
          .toStdString());
}

}  // namespace

int NumeroTabelaHistorico(int CdProduto) {
  const int resto = CdProduto % 10;
  // The result lies between 1 and 10: 37 gives 7 and 40 gives 10. A negative code has a negative
  // remainder in C++, so -3 gives -3 + 10 = 7.
  return resto <= 0 ? resto + 10 : resto;
}

QString TabelaHistoricoProduto(int CdProduto) {
  return QStringLiteral("HISTORICOPRODUTO%1").arg(NumeroTabelaHistorico(CdProduto));
}

void LimpaMovimentacaoProduto(plat::Connection& Conexao, int CdProduto) {
  Conexao.execute(Q_LIMPA_CDITEM_PRODUTO, {{"PCDPRODUTO", CdProduto}});
}

// Needs the main window to exist, since its connection is reached through FrmPrincipal.
void LimpaMovimentacaoProduto(int CdProduto) { LimpaMovimentacaoProduto(FrmPrincipal->DB_Norvane, CdProduto); }

QString ColunaDoEstoque(TEstoqueMovimentado Estoque) {
  switch (Estoque) {
    case TEstoqueMovimentado::Fiscal: return QStringLiteral("ESTOQUE");
    case TEstoqueMovimentado::Medio: return QStringLiteral("ESTMEDIO");
    case TEstoqueMovimentado::Disponivel: break;
  }
  return QStringLiteral("ESTOQUEPREVISTO");
}

TMovimentacaoEstoque::TMovimentacaoEstoque(plat::Connection& Conexao) : conexao_(Conexao) {}

plat::Statement& TMovimentacaoEstoque::Preparada(plat::Statement& Instrucao, const char* Sql) {
  // Sql counts only on the first call for a given statement; later calls reuse what was prepared.
  // Each member must therefore always be paired with the same text.
  if (!Instrucao.isValid()) Instrucao = conexao_.prepare(Sql);
  return Instrucao;
}

// The stamp; a product without a row is refused.
void TMovimentacaoEstoque::Carimba(int CdProduto, const TContextoMovimentacao& x) {
  plat::Statement& carimbo = Preparada(carimbo_, Q_CARIMBA_MOVIMENTACAO_PRODUTO);
  DefineCarimboMovimentacao(carimbo, CdProduto, x);
  // No row updated means the product does not exist. The check sits on the stamp, so the refusal
  // comes before any stock changes; it is not a DbError, so the handlers in Executa do not
  // translate it.
  if (carimbo.execute().rowsAffected == 0)
    throw EMovimentacaoEstoque(QStringLiteral("O produto %1 não está cadastrado: o estoque não foi movimentado.")
                                   .arg(CdProduto)
                                   .toStdString());
}

// Stamp, move and clear, in the transaction open on the connection.
void TMovimentacaoEstoque::MovimentaNaTransacao(int CdProduto, const TContextoMovimentacao& x,
                                                TEstoqueMovimentado Estoque, const plat::Decimal& Quantidade,
                                                std::optional<int> Grade) {
  Carimba(CdProduto, x);
  // Each pool has its own statement because the column is part of the SQL text. The enum value is
  // the index, so a further pool needs a larger array.
  Preparada(movimento_[static_cast<int>(Estoque)], SqlDoMovimento(Estoque))
      .set("PQUANTIDADE", Quantidade)
      .set("PCDPRODUTO", CdProduto)
      .execute();
  // The size/colour row moves by the same quantity as the pool.
  if (Grade) Preparada(grade_, kMovimentoGrade).set("PQUANTIDADE", Quantidade).set("PCDGRADE", *Grade).execute();
  Preparada(limpa_, Q_LIMPA_CDITEM_PRODUTO).set("PCDPRODUTO", CdProduto).execute();
}

// Runs the work in the caller's unit when one is open, else in a unit of its own run again on
// a conflict; a conflict that stands is refused as a row kept locked elsewhere.
template <class F>
void TMovimentacaoEstoque::Executa(int CdProduto, F&& Trabalho) {
  if (conexao_.inTransaction()) {
    // Part of the caller's document: a conflict undoes the caller's whole unit, so it is not run
    // again here.
    plat::TransactionScope parte(conexao_);
    try {
      Trabalho();
    } catch (const plat::DbError& e) {
      // Throwing from here leaves the scope without its commit, and the caller gets the stock
      // refusal in place of the database error.
      if (e.isUpdateConflict()) RecusaPorBloqueio(CdProduto);
      throw;
    }
    // This closes only the inner part; the movement is stored when the caller's own transaction
    // is.
    parte.commit();
    return;
  }
  try {
    // The work may run up to five times, so it must do nothing that a rollback cannot undo. Both
    // callers pass only database statements. A conflict that remains after the last attempt
    // reaches the handler below.
    plat::retryOnUpdateConflict(conexao_, TentativasMovimentacaoEstoque, [&](plat::Connection&) { Trabalho(); });
  } catch (const plat::DbError& e) {
    if (e.isUpdateConflict()) RecusaPorBloqueio(CdProduto);
    throw;
  }
}

void TMovimentacaoEstoque::Movimenta(int CdProduto, const TContextoMovimentacao& Contexto,
                                     TEstoqueMovimentado Estoque, const plat::Decimal& PQUANTIDADE,
                                     std::optional<int> PCDGRADE) {
  Executa(CdProduto, [&] { MovimentaNaTransacao(CdProduto, Contexto, Estoque, PQUANTIDADE, PCDGRADE); });
}

void TMovimentacaoEstoque::MovimentaEstoques(int CdProduto, const TContextoMovimentacao& Contexto,
                                             const TQuantidadesEstoque& q, const std::vector<TQuantidadeGrade>& Grades) {
  // Size/colour rows can move while all pools are zero, so both are checked before giving up.
  // Pools at 0 with rows of 0 and 2 still run; if everything is 0, the return comes before the
  // stamp and the product is not even looked up.
  bool gradeMove = false;
  for (const TQuantidadeGrade& g : Grades) gradeMove = gradeMove || !g.Quantidade.isZero();
  if (q.Nenhuma() && !gradeMove) return;
  Executa(CdProduto, [&] {
    Carimba(CdProduto, Contexto);
    // The product update is left out when only size/colour rows move. Otherwise one update covers
    // all pools: Fiscal 10 and Disponivel 10 change together under a single stamp.
    if (!q.Nenhuma())
      Preparada(estoques_,
                "UPDATE PRODUTO SET ESTOQUE = COALESCE(ESTOQUE, 0) + :PFISCAL, "
                "ESTOQUEPREVISTO = COALESCE(ESTOQUEPREVISTO, 0) + :PDISPONIVEL, "
                "ESTMEDIO = COALESCE(ESTMEDIO, 0) + :PMEDIO WHERE CDPRODUTO = :PCDPRODUTO")
          .set("PFISCAL", q.Fiscal)
          .set("PDISPONIVEL", q.Disponivel)
          .set("PMEDIO", q.Medio)
          .set("PCDPRODUTO", CdProduto)
          .execute();
    // Rows with quantity 0 are passed over, so they cause no update.
    for (const TQuantidadeGrade& g : Grades)
      if (!g.Quantidade.isZero())
        Preparada(grade_, kMovimentoGrade).set("PQUANTIDADE", g.Quantidade).set("PCDGRADE", g.CdGrade).execute();
    // The clear comes last, once every move has been made under the stamped context.
    Preparada(limpa_, Q_LIMPA_CDITEM_PRODUTO).set("PCDPRODUTO", CdProduto).execute();
  });
}

void MovimentaEstoqueProduto(plat::Connection& Conexao, int CdProduto, const TContextoMovimentacao& Contexto,
                             TEstoqueMovimentado Estoque, const plat::Decimal& PQUANTIDADE, std::optional<int> PCDGRADE) {
  // The object lives for this one call, so its statements are prepared anew each time; a loop over
  // many lines should keep one TMovimentacaoEstoque instead.
  TMovimentacaoEstoque(Conexao).Movimenta(CdProduto, Contexto, Estoque, PQUANTIDADE, PCDGRADE);
}
