#pragma once
// The cost and price rules of a purchase invoice, kept out of the goods-receipt window: the
// invoice totals summed from its lines, and for each line the real unit cost of the purchase
// (price plus its share of freight and expenses, ICMS substitution and IPI), the proposed sale and
// minimum prices and their averages with the stock on hand. Plain functions over plain structures
// describing an invoice and its lines; the window copies its rows in and the results back
// (LeLinhaNotaCompra / GravaLinhaNotaCompra do it for the datasets). What needs the database (the
// settings row, the MVA table, the fiscal cost of the products) is at the end.
//
// Roundings, named once here: per-unit results (NUMERIC(15,8): costs, prices, averages) at 8
// decimals, money (NUMERIC(15,2): totals, bases, tax values, the per-unit shares of ICMS, IPI,
// freight, expenses, sale tax and discounted price) at the cent; both half away from zero.
// Divisions inside a step keep 12 decimals before the result is rounded.
//
// Where a division has no meaning the rule is settled so that no error reaches the user:
// - P (the invoice's products), Q (the line's quantity) or the ST products total 0: that share 0;
// - an average whose quantities add up to 0: the new value;
// - method 'M' with MARGEM_IMPOSTO + MARGEM_DESPOPERAC + margin at 100 or more: that price keeps
//   the product's current one (sale or minimum), with one warning per run; a method other than
//   'M', 'P' or 'C': both prices keep the current ones, one warning per run too.
#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

inline constexpr int CasasPorUnidade = 8;   // NUMERIC(15,8)
inline constexpr int CasasDinheiro = 2;     // NUMERIC(15,2)
inline constexpr int CasasCalculoCusto = 12;
inline constexpr plat::Rounding ArredondamentoCusto = plat::Rounding::HalfAwayFromZero;

// The entry price settings (CONFIGURACAO).
struct TConfigCustoEntrada {
  QString MontanteOuPCusto;  // MONTANTE_OU_PCUSTO: 'M', 'P' or 'C'
  plat::Decimal MargemLucro;       // MARGEM_LUCRO
  plat::Decimal MargemLucroPMin;   // MARGEM_LUCROPMIN
  plat::Decimal MargemImposto;     // MARGEM_IMPOSTO
  plat::Decimal MargemDespOperac;  // MARGEM_DESPOPERAC
  bool UsaMargemIndividual = false;  // USA_MARGEM_LUCRO_INDIVID_PROD = 'S'
  bool UsaTabelaMva = false;         // USA_TABELA_MVA_ENTRDA = 'S'
  plat::Decimal MvaUnico;            // MVAUNICO
  QString ChavePrecoCusto;           // CRIPTOGRAFIA_PRECOCUSTO
};

// One line of the invoice (ITENSNOTACOMPRA): what the costing reads and what it writes.
struct TLinhaNotaCompra {
  // Inputs.
  std::optional<int> CdProduto;
  std::optional<plat::Decimal> Quant, ValorUnitario, ValorTotal, Icms, Ipi;
  std::optional<int> CdSitTributaria;
  QString STributaria;  // SITTRIBUTARIA.STRIBUTARIA of the line's tax situation
  plat::Decimal MargemLucroProduto, MargemLucroPMinProduto;  // PRODUTO.MARGEM_LUCRO, MARGEM_LUCROPMIN
  plat::Decimal ReducaoBIcms;                                // PRODUTO.REDUCAO_BICMS (%)
  plat::Decimal PrecoCustoAtual, PrecoCustoMedioAtual, PrecoVendaAtual, PrecoMinimoAtual;
  plat::Decimal QuantAnt, QuantMedioAnt;
  // Results.
  int NumItem = 0;
  QString ListaComparativa;  // LISTA_COMPARATIVA
  plat::Decimal PCustoReal, PrecoVenda, PrecoMinimo;
  plat::Decimal PrecoCustoMp, PrecoCustoMedioMp, PrecoVendaMp, PrecoMinimoMp, PrecoVendaNovo;
  QString PrecoCustoMpCript;
  plat::Decimal ValIcmsCompra, ValIpiCompra, ValFreteCompra, ValOutroCompra, ValImpostoVenda, ValCompraCDesc;
};

// The invoice (NOTACOMPRA) and its lines in their order.
struct TNotaCompraCusto {
  // Inputs typed on the header.
  plat::Decimal ValorFrete, OutrasDespesas, Desconto, ValorIcmsSub, DebitoIcms;
  // Sums over the lines (kept by the line update, stored by the full recalculation).
  int QuantItens = 0;
  plat::Decimal ValorTotalProdutos, ValorTotalProdutosSubst, BaseIcms, ValIcms, ValorIpi;
  plat::Decimal Mva;  // MVA of the line costed last
  std::vector<TLinhaNotaCompra> Linhas;
};

// One run of the costing (one "Calcular Custo Real", one line update, one save): where the MVA
// table is read, how a warning is shown, and which warnings this run has already shown.
struct TExecucaoCusto {
  // The MVA of the table's row for an interstate ICMS rate; nullopt when the table has none.
  std::function<std::optional<plat::Decimal>(const plat::Decimal& Icms)> ProcuraMva;
  // Shows a warning box (the window passes the dialog service).
  std::function<void(const QString& Texto)> Aviso;
  // In normal mode a recalculation notes that costs were recalculated (the save's message).
  bool ModoSintegra = false;
  bool CustosRecalculados = false;
  std::set<std::string> MvaSemTabelaAvisados;
  bool AvisouMargem = false;
  bool AvisouMetodo = false;
};

// A line is complete when it has a product, a quantity, a unit price and a tax situation.
bool LinhaCompleta(const TLinhaNotaCompra& Linha);
// A line with a product that lacks a quantity, a unit price, a total or a tax situation: it stays
// on the invoice, painted red; the costing skips it and the save is refused naming it.
bool LinhaIncompleta(const TLinhaNotaCompra& Linha);
// The NUMITEM of the incomplete lines, in order.
std::vector<int> LinhasIncompletas(const TNotaCompraCusto& Nota);
// The refusal of a save with incomplete lines ("" when there are none).
QString MensagemLinhasIncompletas(const std::vector<int>& NumItens);

// A line under tax substitution: its STRIBUTARIA without its first character is "10", "60" or "70".
bool ItemComSubstituicao(const QString& STributaria);
inline bool ItemComSubstituicao(const TLinhaNotaCompra& Linha) { return ItemComSubstituicao(Linha.STributaria); }
// The reduction of the ICMS base: REDUCAO_BICMS / 100 x the line's total, in cents.
plat::Decimal ReducaoBaseICMS(const TLinhaNotaCompra& Linha);
// The line's ICMS base: its total minus the reduction when its ICMS rate is above 0, else 0.
plat::Decimal BaseIcmsLinha(const TLinhaNotaCompra& Linha);
// base x ICMS / 100 and total x IPI / 100, in cents.
plat::Decimal ValorIcmsLinha(const TLinhaNotaCompra& Linha);
plat::Decimal ValorIpiLinha(const TLinhaNotaCompra& Linha);

// The MVA of a line (into the invoice's MVA): with the table in use and the line's ICMS other than
// 0, the table's MVA for that rate, or, when the table has none, MVAUNICO after the warning (once
// per missing rate in a run); MVAUNICO in every other case.
plat::Decimal BuscaMVA(TNotaCompraCusto& Nota, const TLinhaNotaCompra& Linha, const TConfigCustoEntrada& Config,
                       TExecucaoCusto& Execucao);
// The warning shown when the table has no MVA for a rate.
QString MensagemMvaNaoEncontrado(const plat::Decimal& Icms, const plat::Decimal& MvaUnico);
// The warnings of a margin sum at 100 or more under method 'M' and of an unknown method.
QString MensagemMargemInvalida();
QString MensagemMetodoDesconhecido(const QString& Metodo);

// Costs line i (steps 1 to 11) with the invoice totals as they stand.
void CalculaCustosItem(TNotaCompraCusto& Nota, std::size_t Indice, const TConfigCustoEntrada& Config,
                       TExecucaoCusto& Execucao);

// The recalculation: the single-line form costs the line at Indice when it is complete; the full
// form costs every complete line with the totals as they stood before the pass, numbers the lines
// and stores the five sums in the invoice. Nothing when the invoice has no lines.
enum class TFormaRecalculo { UmaLinha, Completa };
void RecalculaNota(TNotaCompraCusto& Nota, TFormaRecalculo Forma, std::size_t Indice, const TConfigCustoEntrada& Config,
                   TExecucaoCusto& Execucao);

// What a line was worth when the cursor entered it: the line update corrects the invoice sums by
// the differences.
struct TValoresAnterioresLinha {
  plat::Decimal Total, Base, Icms, Ipi;
};
TValoresAnterioresLinha ValoresAnterioresLinha(const TLinhaNotaCompra& Linha);

// How the line update was called.
struct TSituacaoAtualizacao {
  bool LinhaAlterada = false;      // a value of the line changed
  bool NaColunaIcms = false;       // the grid column left is ICMS %
  bool RecalculaTudo = false;      // a tax situation changed: the full recalculation
};
// The line update of the line at Indice. Returns false when the line is not complete or was not
// changed (nothing done past step 1). Anteriores becomes the line's new values.
bool AtualizaTotaisItem(TNotaCompraCusto& Nota, std::size_t Indice, TValoresAnterioresLinha& Anteriores,
                        const TSituacaoAtualizacao& Situacao, const TConfigCustoEntrada& Config,
                        TExecucaoCusto& Execucao);

// The fiscal cost of a product after a purchase: (UC x W + Q x PCUSTO_REAL) / (W + Q) with the old
// stock's weight W = max(EST - Q, 0); the purchase's cost when W + Q is 0. 8 decimals.
plat::Decimal PrecoCustoFiscal(const plat::Decimal& UltimoCusto, const plat::Decimal& Estoque, const plat::Decimal& Quant,
                               const plat::Decimal& PCustoReal);

// ---- The database side.

// The settings row, read from CONFIGURACAO.
TConfigCustoEntrada LeConfigCustoEntrada(plat::Connection& Conexao);
// The MVA table's lookup on a connection (SELECT MVA FROM MVA WHERE ICMSINTERESTADUAL = :PICMS).
std::function<std::optional<plat::Decimal>(const plat::Decimal&)> ProcuraMvaNoBanco(plat::Connection& Conexao);
// The product's margins and base reduction into a line.
void LeMargensProduto(plat::Connection& Conexao, TLinhaNotaCompra& Linha);

// The current row of an ITENSNOTACOMPRA dataset into a line and the results back (the dataset in
// edit). The tax situation's text is given by the caller (the lookup of its SITTRIBUTARIA).
TLinhaNotaCompra LeLinhaNotaCompra(const plat::ClientDataSet& Itens, const QString& STributaria);
void GravaLinhaNotaCompra(plat::ClientDataSet& Itens, const TLinhaNotaCompra& Linha);
// The results only (the costs, prices, averages, shares and QUANT_ANT), each where it changed.
void GravaResultadosLinhaNotaCompra(plat::ClientDataSet& Itens, const TLinhaNotaCompra& Linha);
// Whether GravaLinhaNotaCompra would change any field of the current line (a pass that leaves
// the line as it stands need not edit it).
bool GravaLinhaNotaCompraMuda(const plat::ClientDataSet& Itens, const TLinhaNotaCompra& Linha);
// The header fields of a NOTACOMPRA dataset into an invoice and the sums back.
void LeCabecalhoNotaCompra(const plat::ClientDataSet& Nota, TNotaCompraCusto& Custo);
void GravaTotaisNotaCompra(plat::ClientDataSet& Nota, const TNotaCompraCusto& Custo);

// The recalculation over the receipt's own datasets: every row of Itens read (the tax situation's
// text through STributaria, the product's margins and base reduction from the database, once per
// product), RecalculaNota run, and the results written back into the rows (the single-line form:
// into the current row only); the full form stores the sums in the current row of Nota, either
// form its MVA. The rows are posted into the datasets' caches; Itens stays on its row. A row being
// edited is posted first.
void RecalculaNotaNosDataSets(plat::Connection& Conexao, plat::ClientDataSet& Nota, plat::ClientDataSet& Itens,
                              const std::function<QString(int CdSitTributaria)>& STributaria, TFormaRecalculo Forma,
                              const TConfigCustoEntrada& Config, TExecucaoCusto& Execucao);

// One line of the fiscal cost update.
struct TLinhaCustoFiscal {
  int CdProduto = 0;
  plat::Decimal Quant, PCustoReal;
};
// Sets PRODUTO.PRECOCUSTOFISCAL of every line's product from its ULTIMOCUSTO and ESTOQUE, all in
// one transaction (a failure leaves every product as it was). Returns the products updated.
int AtualizaPrecoCustoFiscal(plat::Connection& Conexao, const std::vector<TLinhaCustoFiscal>& Linhas);
// "Atualizar P. Custo" with its refusals and question (through the dialog service): refused for an
// invoice marked "AGRUPAR PRODUTOS"; asks; refuses an invoice without lines; then updates. A
// database error is shown in one box and leaves nothing changed. True when the products were updated.
bool AtualizarPCustoFiscal(plat::Connection& Conexao, bool AgruparProdutos, const std::vector<TLinhaCustoFiscal>& Linhas);
