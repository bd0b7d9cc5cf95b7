#pragma once
// The stock of a product and how every document moves it. A movement of one document line is
//   1. the stamp: the product row takes the movement's context (kind, document, line, prices,
//      customer or supplier; what the kind does not fill is NULL);
//   2. the move: the signed quantity is added to one stock pool of the product (and to the
//      line's size/colour row when it has one);
//   3. the clear: LimpaMovimentacaoProduto sets the context back to NULL.
// The database writes the history row of the move from the context that stands on the row then.
//
// The three steps run in one transaction: the stamp locks the product row, so a second
// workstation moving the same product waits until this movement is stored, and each history row
// carries the document that really moved the stock; a failure undoes all three. When the caller
// has a TransactionScope open (a document saved over several tables), the movement joins it and
// is stored with the document. Otherwise a movement that meets a row locked or changed by
// another workstation is run again a few times and then refused with EMovimentacaoEstoque;
// nothing is half-moved.
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Value.h"

// The history table of a product: CDPRODUTO mod 10, a remainder of 0 meaning table 10
// ("HISTORICOPRODUTO7" for product 7, "HISTORICOPRODUTO10" for product 120).
int NumeroTabelaHistorico(int CdProduto);
QString TabelaHistoricoProduto(int CdProduto);

// The statement of the main window that clears a product's movement context (parameter
// PCDPRODUTO).
extern const char* const Q_LIMPA_CDITEM_PRODUTO;

// Clears the ten movement-context columns of the product. A product without a row, or without a
// context, is left as it is. Errors of the database reach the caller. Without a connection the
// main window's database is used.
void LimpaMovimentacaoProduto(int CdProduto);
void LimpaMovimentacaoProduto(plat::Connection& Conexao, int CdProduto);

// The stock pool a movement changes.
enum class TEstoqueMovimentado {
  Disponivel,  // ESTOQUEPREVISTO
  Fiscal,      // ESTOQUE
  Medio        // ESTMEDIO
};
// The column of the pool ("ESTOQUEPREVISTO", "ESTOQUE", "ESTMEDIO").
QString ColunaDoEstoque(TEstoqueMovimentado Estoque);

// The context a movement stamps on the product row; the columns left NULL are stamped NULL.
struct TContextoMovimentacao {
  QString Tipo;                        // TIPO_ULTIMA_MOVIMENTACAO: "PEDIDO", "NF SAIDA", ...
  plat::Value CdTabelaOriginada;       // CD_TABELA_ORIGINADA: the document
  plat::Value CdItemTabelaOriginada;   // CD_ITEM_TABELA_ORIGINADA: its line
  plat::Value PrecoVendeu;             // PRECOVENDEU
  plat::Value DescontoDeu;             // DESCONTODEU
  plat::Value NumDocumento;            // NUMDOCUMENTO (text)
  plat::Value CdClienteHist;           // CDCLIENTE_HIST
  plat::Value CdFornecedorHist;        // CDFORNECEDOR_HIST
  plat::Value PrecoComprou;            // PRECOCOMPROU
  plat::Value PrecoComprouCript;       // PRECOCOMPROU_CRIPT (coded, carried as it is)
};

// The stamp alone (a document that records its lines' context without moving stock, as the
// sales order's save does): the statement, and its parameters set from a context on a statement
// prepared from it. The caller clears the context afterwards (Q_LIMPA_CDITEM_PRODUTO).
extern const char* const Q_CARIMBA_MOVIMENTACAO_PRODUTO;
void DefineCarimboMovimentacao(plat::Statement& Carimbo, int CdProduto, const TContextoMovimentacao& Contexto);

// A movement that could not be made: the product is missing, or another workstation kept its row
// locked through every attempt.
class EMovimentacaoEstoque : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How many times a movement outside a caller's transaction is tried before it is refused.
constexpr int TentativasMovimentacaoEstoque = 5;

// Moves PQUANTIDADE (signed: a leaving quantity is negative) of the product's pool, and of its
// size/colour row PCDGRADE when given, under the movement's context.
void MovimentaEstoqueProduto(plat::Connection& Conexao, int CdProduto, const TContextoMovimentacao& Contexto,
                             TEstoqueMovimentado Estoque, const plat::Decimal& PQUANTIDADE,
                             std::optional<int> PCDGRADE = std::nullopt);

// The pools one line moves together (a purchase entering the fiscal, available and average stock
// at once), each a signed quantity; a pool given 0 stays as it is.
struct TQuantidadesEstoque {
  plat::Decimal Fiscal;      // ESTOQUE
  plat::Decimal Disponivel;  // ESTOQUEPREVISTO
  plat::Decimal Medio;       // ESTMEDIO
  bool Nenhuma() const { return Fiscal.isZero() && Disponivel.isZero() && Medio.isZero(); }
};
// One size/colour row of a line and its own signed quantity.
struct TQuantidadeGrade {
  int CdGrade = 0;
  plat::Decimal Quantidade;
};

// The movements of many lines of one document (an invoice's write-off): each line is stamped,
// moved and cleared exactly as MovimentaEstoqueProduto does it, one line after another in the
// caller's order, with the same refusals; the statements are prepared on the first line that needs
// them and run again for the next ones. Holds them for one call or one unit of the caller only
// (a local next to the loop): they stand for the tables as they are now.
class TMovimentacaoEstoque {
 public:
  explicit TMovimentacaoEstoque(plat::Connection& Conexao);
  TMovimentacaoEstoque(const TMovimentacaoEstoque&) = delete;
  TMovimentacaoEstoque& operator=(const TMovimentacaoEstoque&) = delete;

  void Movimenta(int CdProduto, const TContextoMovimentacao& Contexto, TEstoqueMovimentado Estoque,
                 const plat::Decimal& PQUANTIDADE, std::optional<int> PCDGRADE = std::nullopt);
  // Several pools of one line in one statement, so the product's history gets one row for the
  // line; its size/colour rows move by their own quantities (the product's pools are not counted
  // again). Stamped, moved and cleared as Movimenta does it, with the same refusals. Nothing is
  // done when no pool and no row moves.
  void MovimentaEstoques(int CdProduto, const TContextoMovimentacao& Contexto, const TQuantidadesEstoque& Quantidades,
                         const std::vector<TQuantidadeGrade>& Grades = {});

 private:
  template <class F>
  void Executa(int CdProduto, F&& Trabalho);
  void Carimba(int CdProduto, const TContextoMovimentacao& Contexto);
  void MovimentaNaTransacao(int CdProduto, const TContextoMovimentacao& Contexto, TEstoqueMovimentado Estoque,
                            const plat::Decimal& Quantidade, std::optional<int> Grade);
  plat::Statement& Preparada(plat::Statement& Instrucao, const char* Sql);

  plat::Connection& conexao_;
  plat::Statement carimbo_;
  plat::Statement movimento_[3];  // by TEstoqueMovimentado
  plat::Statement grade_;
  plat::Statement limpa_;
  plat::Statement estoques_;
};
