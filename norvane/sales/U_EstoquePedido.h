#pragma once
// The stock of a sales-order line. A line takes its goods from stock the moment it is typed:
// every change of its quantity or product moves the product's stock at once by the difference,
// and deleting it gives the quantity back.
//
// Each check and move of one line is one short unit on the product row: the row is locked first,
// then its stock is read, then the moves are made and the movement context cleared, and the unit
// is committed. So two workstations cannot both sell the same last units (the second waits for the
// first and then reads what is left), and each history row carries the document that really moved
// the stock. A unit that meets a row changed or locked by another workstation is run again a few
// times; when it still cannot be done it is refused with EMovimentacaoEstoque and nothing moved.
//
// The stock pool of the order: ESTMEDIO for an average-stock order, else ESTOQUEPREVISTO together
// with the line's size/colour row (PRODUTOGRADE.QUANTIDADE).
#include <optional>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// A signed move (a sale passes a negative quantity) of the product, and of its size/colour row
// when Grade is above 0 and the order uses the available stock. With a context the product's
// movement context is stamped before the move (the history row takes it); without one it is not.
// The context is cleared afterwards in every case. Joins the caller's open unit, if any.
void MovimentaEstoque(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                      bool EstoqueMedio, const std::optional<TContextoMovimentacao>& Contexto);

// The stock of the product in the order's pool (0 for a product without a row).
plat::Decimal EstoqueDoProduto(plat::Connection& Conexao, int CdProduto, bool EstoqueMedio);

// What the stock check knows of a line.
struct TLinhaEstoque {
  int CdProduto = 0;
  int CdGrade = 0;
  plat::Decimal Quantidade;            // the quantity wanted
  plat::Decimal QuantidadeAnterior;    // what the line holds from stock already
  plat::Decimal QuantidadeAntesTroca;  // what it held before its product was changed to one without stock
  bool Inserindo = false;              // the line is being inserted
  int ProdutoAnterior = 0;             // product and row the line held when it was last accepted
  int GradeAnterior = 0;
  bool EstoqueMedio = false;
  bool PermiteNegativo = false;        // CONFIGURACAO.DEIXAR_BAIXAR_ESTOQUE_NEGATIVO 'S'
  // The stamp of the moves (the order, the line, prices, customer); none: no history context.
  std::optional<TContextoMovimentacao> Contexto;
};

enum class TResultadoEstoque {
  SemMudanca,  // nothing to check: same quantity, same product, not being inserted
  Aceito,      // the quantity was taken
  Cortado,     // cut to what the stock holds, which was taken
  Esgotado     // the product is sold out: the line holds nothing
};

struct TRespostaEstoque {
  TResultadoEstoque Resultado = TResultadoEstoque::SemMudanca;
  plat::Decimal Quantidade;  // the line's quantity now (and what it holds from stock)
  plat::Decimal Estoque;     // the stock read under the lock, before the moves
};

// The stock check and move of a line, in one unit (see above):
// - the stock available to the line A is the product's stock S, plus what the line already holds
//   when it keeps its product;
// - a quantity above A, while negative stock is not allowed, is cut to A when A is above 0 (the
//   line takes S more), or finds the product sold out (the line then holds nothing: what it held
//   goes back); a line that changed its product gives the old product back what it held first;
// - otherwise the line takes the difference (a changed product gives the old one back what the
//   line held and takes the whole quantity from the new one).
TRespostaEstoque VerificaEstoqueLinha(plat::Connection& Conexao, const TLinhaEstoque& Linha);

// Gives back to stock the whole quantity of a deleted line, which it took in up to two moves:
// (Quantidade - QuantAnterior) since the last save, then QuantAnterior of the earlier saves. One
// unit, retried as above.
void DevolveEstoqueLinha(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                         const plat::Decimal& QuantAnterior, bool EstoqueMedio,
                         const std::optional<TContextoMovimentacao>& Contexto);
