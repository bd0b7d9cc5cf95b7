#pragma once
// The writers of purchase orders, quotations and purchase lists that run without a window: the
// order a quotation generates for one supplier column, the order and the quotation a purchase
// list becomes, and the proposal of a new purchase list from stock levels. Each runs in one
// transaction (joining the caller's when one is open): everything it writes is stored together or
// not at all. Order numbers and row keys come from the key procedures inside it. A refusal of the
// database is thrown as plat::DbError, nothing being stored.
#include <QString>

#include <optional>
#include <vector>

#include "norvane/purchasing/URegrasCompra.h"
#include "platform/data/Decimal.h"
#include "platform/db/Record.h"

namespace plat {
class Connection;
}

// ---- Orders -------------------------------------------------------------------------------------

// A new order number (INCREMENTA_PEDIDOCOMPRA); drawn and not stored leaves a gap.
int ProximoNumeroPedidoCompra(plat::Connection& Conexao);
// A new line key (INCREMENTA_ITENS_PEDIDOCOMP).
int ProximaChaveItemPedidoCompra(plat::Connection& Conexao);

// ---- Quotation to order ------------------------------------------------------------------------

struct TPedidoDaCotacao {
  enum Situacao { Gerado, SemFornecedor, JaGerado } Resultado = Gerado;
  int CdPedido = 0;  // the new order, or the one generated before
  int QuantItens = 0;
  plat::Decimal Valor;
};

// Generates the order of supplier column Coluna (1..6) of the quotation from its stored rows:
// the rows with ESCOLHE<Coluna> = 'S' (only those whose CDCOTACAOPRODUTO is in LinhasMostradas,
// when given). The header takes the column's supplier, terms and freight from the quotation's first
// row (by CDCOTACAOPRODUTO), VALOR = the exact sum of QUANT x VALORFINAL in cents, the line count,
// OBS "PRAZO: ... FRETE: ..." cut to 50, CDCOTACAO, the four flags 'N'; each line its price, IPI
// and total, CDPRODUTO only when the product is registered. COTACAO.CDPEDIDO<Coluna> is stored in
// the same transaction, and only while it is still empty: a column generated meanwhile elsewhere
// gives JaGerado and nothing is written.
TPedidoDaCotacao GeraPedidoDaCotacao(plat::Connection& Conexao, int CdCotacao, int Coluna,
                                     const std::optional<std::vector<int>>& LinhasMostradas = std::nullopt);

// ---- Purchase lists ----------------------------------------------------------------------------

// The open purchase list: the list of a PRODUTOAPEDIR row whose COTACAO is not closed.
std::optional<int> ListaDeCompraAberta(plat::Connection& Conexao);

struct TProdutoAPedir {
  int CdProduto = 0;
  QString Descricao;
  QString NumOriginal;
  plat::Decimal Quant;
};
// The products a criterion proposes (Fator: F of the ideal-stock criterion), with the product
// filter's condition and parameters when given, quantity ESTIDEAL - ESTOQUEPREVISTO.
std::vector<TProdutoAPedir> SelecionaProdutosAPedir(plat::Connection& Conexao, TCriterioLista Criterio,
                                                    const plat::Decimal& Fator, const QString& CondicaoFiltro = QString(),
                                                    const plat::Params& ParametrosFiltro = {});

struct TListaProposta {
  bool Criada = false;  // false: a list was opened elsewhere meanwhile (CdCotacao names it)
  int CdCotacao = 0;
};
// Stores a proposed list: the COTACAO row (today, FINALIZADO 'N', the name), one PRODUTOAPEDIR row
// per product and CONFIGURACAO.NOME_LISTACOMPRA, after checking again that no list is open.
TListaProposta GravaListaProposta(plat::Connection& Conexao, const std::vector<TProdutoAPedir>& Produtos,
                                  const QString& Nome);

// "Gerar Cotação": the list's rows become the quotation's product rows (the list's COTACAO row is
// the quotation) and the list rows are deleted. Returns the rows copied.
int GeraCotacaoDaLista(plat::Connection& Conexao, int CdCotacao);

// "Gerar Pedido": an order without supplier and prices (today, flags 'N'), one line per list row
// (CDPRODUTO only when the product is registered), and the list rows deleted. Returns the order
// number.
int GeraPedidoDaLista(plat::Connection& Conexao, int CdCotacao);
