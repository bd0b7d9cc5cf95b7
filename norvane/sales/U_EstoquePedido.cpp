#include "norvane/sales/U_EstoquePedido.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace {

// The product row locked for this unit, with its stock in the order's pool.
plat::Decimal TravaELeEstoque(plat::Connection& c, int CdProduto, bool EstoqueMedio) {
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
  try {
    if (c.inTransaction()) {
      plat::TransactionScope parte(c);
      trabalho(c);
      parte.commit();
      return;
    }
    plat::retryOnUpdateConflict(c, TentativasMovimentacaoEstoque, trabalho);
  } catch (const plat::DbError& e) {
    if (!e.isUpdateConflict()) throw;
    throw EMovimentacaoEstoque(
        QStringLiteral("O estoque do produto %1 está sendo movimentado em outra estação. Nada foi movimentado; "
                       "tente novamente.")
            .arg(CdProduto)
            .toStdString());
  }
}

}  // namespace

void MovimentaEstoque(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                      bool EstoqueMedio, const std::optional<TContextoMovimentacao>& Contexto) {
  if (CdProduto <= 0 || Quantidade.isZero()) return;
  std::optional<int> grade;
  if (!EstoqueMedio && Grade > 0) grade = Grade;
  MovimentaEstoqueProduto(Conexao, CdProduto, Contexto.value_or(TContextoMovimentacao{}),
                          EstoqueMedio ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel, Quantidade,
                          grade);
}

plat::Decimal EstoqueDoProduto(plat::Connection& Conexao, int CdProduto, bool EstoqueMedio) {
  const char* sql = EstoqueMedio ? "SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO"
                                 : "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO";
  const auto linha = Conexao.queryOne(sql, {{"PCDPRODUTO", CdProduto}});
  return linha ? (*linha)[0].asDecimal() : plat::Decimal();
}

TRespostaEstoque VerificaEstoqueLinha(plat::Connection& Conexao, const TLinhaEstoque& L) {
  const bool trocou = L.CdProduto != L.ProdutoAnterior || L.CdGrade != L.GradeAnterior;
  TRespostaEstoque r;
  r.Quantidade = L.QuantidadeAnterior;
  if (L.Quantidade == L.QuantidadeAnterior && !L.Inserindo && !trocou) return r;
  const bool temAnterior = trocou && L.ProdutoAnterior > 0;
  EmUmaUnidade(Conexao, L.CdProduto, [&](plat::Connection& c) {
    r = TRespostaEstoque{};
    // The rows first, always in the same order, so two lines never wait for each other.
    if (temAnterior && L.ProdutoAnterior < L.CdProduto) TravaELeEstoque(c, L.ProdutoAnterior, L.EstoqueMedio);
    const plat::Decimal S = TravaELeEstoque(c, L.CdProduto, L.EstoqueMedio);
    if (temAnterior && L.ProdutoAnterior > L.CdProduto) TravaELeEstoque(c, L.ProdutoAnterior, L.EstoqueMedio);
    r.Estoque = S;
    const plat::Decimal A = trocou ? S : S + L.QuantidadeAnterior;
    if (L.Quantidade > A && !L.PermiteNegativo) {
      if (temAnterior) {
        const plat::Decimal devolve = L.QuantidadeAnterior.isZero() ? L.QuantidadeAntesTroca : L.QuantidadeAnterior;
        MovimentaEstoque(c, L.ProdutoAnterior, L.GradeAnterior, devolve, L.EstoqueMedio, L.Contexto);
      }
      if (A.sign() > 0) {
        MovimentaEstoque(c, L.CdProduto, L.CdGrade, -S, L.EstoqueMedio, L.Contexto);
        r.Resultado = TResultadoEstoque::Cortado;
        r.Quantidade = A;
      } else {
        // Sold out: the line holds nothing from now on, so what it held of this product goes back.
        if (!trocou)
          MovimentaEstoque(c, L.CdProduto, L.CdGrade, L.QuantidadeAnterior, L.EstoqueMedio, L.Contexto);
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
        MovimentaEstoque(c, L.ProdutoAnterior, L.GradeAnterior, devolve, L.EstoqueMedio, L.Contexto);
      }
      MovimentaEstoque(c, L.CdProduto, L.CdGrade, -L.Quantidade, L.EstoqueMedio, L.Contexto);
    } else {
      MovimentaEstoque(c, L.CdProduto, L.CdGrade, L.QuantidadeAnterior - L.Quantidade, L.EstoqueMedio, L.Contexto);
    }
    r.Resultado = TResultadoEstoque::Aceito;
    r.Quantidade = L.Quantidade;
  });
  return r;
}

void DevolveEstoqueLinha(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                         const plat::Decimal& QuantAnterior, bool EstoqueMedio,
                         const std::optional<TContextoMovimentacao>& Contexto) {
  if (CdProduto <= 0) return;
  EmUmaUnidade(Conexao, CdProduto, [&](plat::Connection& c) {
    TravaELeEstoque(c, CdProduto, EstoqueMedio);
    MovimentaEstoque(c, CdProduto, Grade, Quantidade - QuantAnterior, EstoqueMedio, Contexto);
    MovimentaEstoque(c, CdProduto, Grade, QuantAnterior, EstoqueMedio, Contexto);
  });
}
