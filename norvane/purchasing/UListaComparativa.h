#pragma once
// The price comparison list outside its window: what applying a ticked line of a purchase
// invoice does to the product (stock pools by the invoice's CFOP, costs and prices, grid rows,
// conjugated products, the line's mark), the questions about conjugated products, and the list's
// queries and texts. TFrmListaComparativa (UFrmListaComparativa) wires them to its grids.
//
// The apply is one transaction over every ticked line of an invoice and the invoice's own mark:
// all of it is stored or none. A line is taken only while it is not yet applied (a conditional
// update of its CORRIGIDO): a line applied meanwhile by another workstation is skipped and named,
// so no line ever reaches the stock twice. The stock moves through the stock-movement routine
// with the context 'NF COMPRA' (the invoice, the line, the invoice number, the supplier).
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The invoice of the lines applied.
struct TNotaListaComparativa {
  int CdNotaCompra = 0;
  QString NumNota;
  QString Cfop;  // CFOP.CFOP, the code text
  int CdFornecedor = 0;
  QString Fornecedor;  // the supplier's name
  bool AgruparProduto = false;  // AGRUPAR_PRODUTO = 'S'
};

// One ticked line as the window holds it (with the user's corrections).
struct TLinhaListaComparativa {
  int CdItensNotaCompra = 0;
  int CdProduto = 0;
  QString NumOriginal, Descricao, Localizacao, Unidade;
  plat::Decimal Quant;
  plat::Decimal PrecoVendaNovo;  // PRECOVENDA_NOVO, possibly corrected
  plat::Decimal PrecoVenda;      // PRECOVENDA: the proposed price
  plat::Decimal PrecoMinimoMp, PrecoCustoMp, PCustoReal, ValCompraCDesc;
  plat::Decimal ValIcmsCompra, ValIpiCompra, ValFreteCompra, ValOutroCompra, ValImpostoVenda;
  QDate DtEntrada;
  bool HabilitaGrade = false, HabilitaAgrupamento = false, UsoEConsumo = false;
  // The conjugated products (CONJUGADO.CDPRODUTO) whose price the user agreed to update.
  std::vector<int> ConjugadosAprovados;
};

struct TOpcoesListaComparativa {
  bool SomenteEstoque = false;    // NAO_ATUALIZA_PRECO_ENTPRODUTO = 'S' (or the window's check box)
  bool ClienteTolverina = false;  // the client profile TOLVERINA
  QString ChavePrecoCusto;        // CONFIGURACAO.CRIPTOGRAFIA_PRECOCUSTO
};

// The grouping factor of a line: the product's AGRUPAMENTOQUANTIDADE when the line groups
// (HABILITAAGRUPAMENTO 'S') and its unit is the product's grouping unit; else 1. A grouping
// quantity of 0 or less (an unfilled register) counts as 1, so no purchase vanishes.
plat::Decimal FatorAgrupamento(bool HabilitaAgrupamento, const QString& UnidadeLinha, const QString& UnidadeProduto,
                               const plat::Decimal& QuantidadeAgrupamento);

// The pools a line moves, for Q = QUANT x factor: the CFOPs 1915, 2915, 1916 and 2916 move
// neither the available nor the average stock; otherwise the available stock, or the average one
// for an "AGRUPAR PRODUTOS" invoice under the client profile TOLVERINA. The fiscal stock moves
// unless the invoice is "AGRUPAR PRODUTOS" or the line is for use and consumption, and in the
// stock-only mode unless the CFOP ends in 556.
struct TPoolsDaLinha {
  plat::Decimal QE, QR, QM;  // ESTOQUE, ESTOQUEPREVISTO, ESTMEDIO
};
TPoolsDaLinha PoolsDaLinha(const QString& Cfop, bool AgruparProduto, bool ClienteTolverina, bool UsoEConsumo,
                           bool SomenteEstoque, const plat::Decimal& Q);

// A product conjugated with a line's product (CONJUGADO.CDPRODUTOCONJUGADO = the line's product).
struct TConjugado {
  int CdProduto = 0;
  QString Descricao, NumOriginal;
};
std::vector<TConjugado> ConjugadosDoProduto(plat::Connection& Conexao, int CdProduto);
// The question asked for each of them.
QString PerguntaConjugado(const QString& DescricaoLinha, const TConjugado& Conjugado);
// Asks every question of the ticked lines' conjugated products (prices mode only) through the
// dialog service and keeps the approved ones on each line. Asked before anything is stored.
void PerguntaConjugados(plat::Connection& Conexao, std::vector<TLinhaListaComparativa>& Linhas);

// What the apply did.
struct TResultadoListaComparativa {
  int Aplicadas = 0;
  QStringList Puladas;          // the lines applied elsewhere meanwhile: "DESCRICAO (Nº ORIGINAL)"
  std::vector<int> ItensAplicados;  // CDITENSNOTACOMPRA
  std::vector<plat::Decimal> QuantidadesAplicadas;  // Q of each applied line (QUANT x factor)
  bool NotaCorrigida = false;   // every listed line of the invoice is applied: NOTACOMPRA.CORRIGIDO 'S'
};

// Applies the ticked lines of one invoice and, when no listed line remains, the invoice's mark, in
// one transaction (run again on a conflict with another workstation, a few times). Throws the
// database's or the stock routine's error with nothing stored.
TResultadoListaComparativa AtualizaEstoquePrecos(plat::Connection& Conexao, const TNotaListaComparativa& Nota,
                                                 const std::vector<TLinhaListaComparativa>& Linhas,
                                                 const TOpcoesListaComparativa& Opcoes);
// The conjugated products of one line (inside the apply's transaction): the new price of the line
// for each approved product, stamped 'CONJUGADO' and cleared again.
void AtualizaConjugados(plat::Connection& Conexao, const TNotaListaComparativa& Nota,
                        const TLinhaListaComparativa& Linha);

// The message naming the lines applied elsewhere ("" when none).
QString MensagemLinhasPuladas(const QStringList& Puladas);

// The list's texts.
QString TituloNotaListaComparativa(const QString& NumNota, const QDate& DtEmissao, const QString& Fornecedor);
QString TituloExportacaoListaComparativa(const QDate& Hoje, const QString& NumNota);

// The queries of the window: the invoices not yet applied, the listed lines of one invoice
// (parameter PCDNOTA) and the listed lines of several invoices for the printout.
extern const char* const Q_NOTAS_LISTA_COMPARATIVA;
QString ConsultaItensListaComparativa();
QString ConsultaItensDasNotas(int QuantNotas);  // parameters PCDNOTA1 .. PCDNOTAn

// The product correction dialog's statement: the line's product takes the price, CORRIGIDO 'S' and
// LISTA_COMPARATIVA 'N' (remove from the list) or 'S' (keep).
void GravaCorrecaoProduto(plat::Connection& Conexao, int CdProduto, const plat::Decimal& PrecoVenda, bool RetiraDaLista);
