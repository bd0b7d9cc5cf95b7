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
#include <QString>
#include <optional>

#include "norvane/core/U_ConexaoViva.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// ---- Stock of lines not stored yet ---------------------------------------------------------------
// A document being typed (a sales order, a service order) moves stock line by line, long before its
// lines are stored by its save. Each such move is recorded, in the unit that makes it, in
// ESTOQUEPENDENTE with its document, the workstation and the connection that made it. The save
// that stores the lines (or the deletion that gives their stock back itself) removes its
// document's records in its own unit: what is recorded is exactly the stock moved for lines as
// they are not stored. When the connection that made a record is gone (the program was killed,
// the power went, the session was closed) its moves are given back, once, in one unit: at that
// workstation's next start, and when the document is opened again.

// The document a move is made for: its kind ("PV" a sales order, "OS" a service order) and number;
// the same document keeps the connection shown alive while its moves are pending.
using TDocumentoEstoque = TDocumentoVivo;
inline TDocumentoEstoque DocumentoPedido(int CdPedidoVenda) { return {QStringLiteral("PV"), CdPedidoVenda}; }
inline TDocumentoEstoque DocumentoOS(int CdOrdemServico) { return {QStringLiteral("OS"), CdOrdemServico}; }

// This workstation's name as the records carry it (the host name unless set).
QString EstacaoDoEstoque();
void DefineEstacaoDoEstoque(const QString& Estacao);

// Inside the unit that stores the document's lines, or gives their stock back: the records this
// connection made for the document are settled.
void LiquidaEstoquePendente(plat::Connection& Conexao, const TDocumentoEstoque& Documento);

// Gives back the moves recorded by connections that are gone: those of the workstation (at its
// start), or those of the document (when it is opened again). One unit; each record is given back
// and removed together, so no move is given back twice. A line is written in the access log for
// each document. Returns how many records were given back.
int DevolveEstoquePendenteDaEstacao(plat::Connection& Conexao, const QString& Estacao);
int DevolveEstoquePendenteDoDocumento(plat::Connection& Conexao, const TDocumentoEstoque& Documento);

// A signed move (a sale passes a negative quantity) of the product, and of its size/colour row
// when Grade is above 0 and the order uses the available stock. With a context the product's
// movement context is stamped before the move (the history row takes it); without one it is not.
// The context is cleared afterwards in every case. Joins the caller's open unit, if any.
void MovimentaEstoque(plat::Connection& Conexao, int CdProduto, int Grade, const plat::Decimal& Quantidade,
                      bool EstoqueMedio, const std::optional<TContextoMovimentacao>& Contexto);
// The same for a line of a document being typed: the move is recorded for the document (above).
void MovimentaEstoqueDigitado(plat::Connection& Conexao, const TDocumentoEstoque& Documento, int CdProduto,
                              int Grade, const plat::Decimal& Quantidade, bool EstoqueMedio,
                              const std::optional<TContextoMovimentacao>& Contexto);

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
  // The document being typed: its moves are recorded until its lines are stored (none: not recorded).
  TDocumentoEstoque Documento;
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
                         const std::optional<TContextoMovimentacao>& Contexto,
                         const TDocumentoEstoque& Documento = {});
