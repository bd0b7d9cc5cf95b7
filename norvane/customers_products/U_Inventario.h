#pragma once
// The stock count ("balanço") outside its window: making a count over the whole catalogue, the
// lists of its lines, typing a count into a line, the correction of the products from the accepted
// counts, the products created after the count, disabling the listed products, deleting a count
// and the movement figures of a product since its initial-stock date.
//
// A count is made in one transaction: the key, the count row and its lines (INSERE_INVENTARIO);
// a count of the same date that is being replaced goes in the same transaction, so a failure leaves
// the old count as it was and no new lines. The lines of a count go with it (the database deletes
// them with the count).
//
// The correction of the listed lines is one transaction: every line's product is locked in the
// order of the product codes (two workstations never wait for each other in a circle), moved to the
// accepted count through the stock-movement routine with the context "INVENTARIO", and the line
// marked CORRIGIDO. Any failure undoes every product and every line. A second workstation that
// corrects the same count waits for the first and then finds its lines corrected.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The two kinds of count.
extern const QString TipoInventarioContagemFisica;  // "Contagem Fisica"
extern const QString TipoInventarioLivroFiscal;     // "Livro Fiscal"

// The count of a date, if there is one (its CDINVENTARIO).
std::optional<int> InventarioDaData(plat::Connection& Conexao, const QDate& Data);

// Makes the count of Data with its lines, all in one transaction; the count of the same date, if
// any, is deleted in it first. HORA is the time of the clock, DATAGERACAO today, GEROUSINTEGRA 'N'.
// Returns the new key. Throws the database's error (nothing is stored then).
int CriaInventario(plat::Connection& Conexao, const QDate& Data, const QString& Tipo);

// The scale of the window's progress bar for a catalogue of NumProdutos rows.
int MaximoProgressoInventario(int NumProdutos);

// The lists of the review, in the order of the menu "&Listar Contagens ".
struct TListaInventario {
  const char* Item;      // the menu entry
  const char* Titulo;    // the panel title
  const char* Condicao;  // over the line alias I; a fixed text, no value of the user in it
  bool TotalDoCusto;     // the totals panel adds the cost total of the whole count
  bool TotalDoLivro;     // the totals panel adds the sum of the lines' `total`
};
const std::vector<TListaInventario>& ListasInventario();
// The list at opening: the lines not yet corrected, by product code.
extern const char* const CondicaoInventarioNaoCorrigidos;

// The SELECT of a count's lines under a condition, ordered by the given columns (PCDINVENTARIO
// carries the count).
QString SqlItensInventario(const QString& Condicao, const QString& Ordem);

// The counted quantity as typed (Brazilian decimal comma, or a point): empty, not a number or
// negative gives the reason in Erro.
std::optional<plat::Decimal> LeQuantidadeContada(const QString& Texto, QString* Erro = nullptr);

// What a line of the entry panel stores.
enum class TContagemInventario { Primeira, Segunda, EstoqueMedio };

// Stores a typed count in the line (count, product) with one statement: the first count also
// takes the product's current available stock into the line; both counts the typed texts and
// DATADIGITACAO today; the average stock only ESTOQUEMEDIO. False when the count has no line for
// the product.
bool GravaContagemInventario(plat::Connection& Conexao, int CdInventario, int CdProduto, TContagemInventario Contagem,
                             const plat::Decimal& Quantidade, const QString& NumOriginal, const QString& Descricao,
                             const QString& Localizacao);

// The right count a line gets from its counts by the rules of the correction, in order (a later
// rule overwrites an earlier one, an existing right count stays unless one applies):
//   a. first count set and equal to the available stock: the first count;
//   b. second count set and equal to the available stock: the second count;
//   c. both set, equal to each other and different from the available stock: the second count.
std::optional<plat::Decimal> ContagemCertaDaLinha(const std::optional<plat::Decimal>& EstoquePrevisto,
                                                  const std::optional<plat::Decimal>& Primeira,
                                                  const std::optional<plat::Decimal>& Segunda,
                                                  const std::optional<plat::Decimal>& CertaAtual);

// The quantity of the product sold and not yet invoiced since Desde (orders and service orders
// whose JAIMPRESSONOTA and JAIMPRESSONOTAGRANDE are not 'S'); 0 where those tables do not exist
// or with no date.
plat::Decimal VendidoNaoFaturado(plat::Connection& Conexao, int CdProduto, const QDate& Desde);

// Corrects the lines CdItens of the count (the listed lines), in one transaction, and returns how
// many were corrected. Lines already corrected and lines without a right count are left as they
// are. Progresso, when given, is told after each line (1 .. the number of lines). Throws the
// database's or the movement's error: nothing was corrected then.
int CorrigeInventario(plat::Connection& Conexao, int CdInventario, const std::vector<int>& CdItens,
                      const std::function<void(int)>& Progresso = {});

// The highest product code among the count's lines (0 without lines).
int MaiorProdutoDoInventario(plat::Connection& Conexao, int CdInventario);
// Whether products were created after the count's highest product code.
bool ExistemProdutosNovos(plat::Connection& Conexao, int MaiorCdProduto);
// Adds the lines of the products above MaiorCdProduto and records the new highest code, in one
// transaction.
void AdicionaProdutosNovosInventario(plat::Connection& Conexao, int CdInventario, int MaiorCdProduto);

// Disables the products of the lines CdItens (HABILITADO 'N') and marks the lines CORRIGIDO with
// today's date, in one transaction.
void DesabilitaProdutosInventario(plat::Connection& Conexao, const std::vector<int>& CdItens);

// Deletes the count with its lines.
void ApagaInventario(plat::Connection& Conexao, int CdInventario);

// The movement panel of a product: its initial stock, what entered (purchase invoices) and left
// (orders and service orders) since its initial-stock date, and the stock that makes.
struct TMovimentacaoInventario {
  plat::Decimal EstoqueInicial;
  plat::Decimal Entrada;
  plat::Decimal Saida;
  plat::Decimal EstoqueFinal;
};
TMovimentacaoInventario MovimentacaoProdutoInventario(plat::Connection& Conexao, int CdProduto);

// The line's `diferenca`: |available − second count| when the second is set, else |available −
// first count| when the first is set, else 0.
plat::Decimal DiferencaInventario(const std::optional<plat::Decimal>& EstoquePrevisto,
                                  const std::optional<plat::Decimal>& Primeira,
                                  const std::optional<plat::Decimal>& Segunda);
// The line's `total`: the fiscal stock times the unit cost, rounded to cents.
plat::Decimal TotalInventario(const std::optional<plat::Decimal>& Estoque, const std::optional<plat::Decimal>& Custo);
