#pragma once
// The rules of the quick counter sale (UFastVenda) that live outside its window: the grammar of the
// entry line and of scale labels, the product look-ups, the stock and line checks, the general
// discount check, the one-kind fill of the payment and the three units of work that change a sale
// while it is typed (a line added, a line removed, the sale cancelled).
//
// A quick sale is an ordinary sales order (PEDIDOVENDA with its ITENSPEDIDOVENDA) that exists in
// the database while it is typed: the header is written with the first line (or when the customer
// box is left) and every line the moment it is added, with its stock. Each add, removal and
// cancel is ONE unit of work: header if new, the line, the product's last exit, the header's totals
// and the stock move (the product row locked before its stock is read, stamped and cleared around
// the move) are stored together or not at all. A unit that fails leaves the form's datasets as they
// were before it (the cached header row, the line grid) and is reported to the caller as an
// exception; nothing is half-stored.
#include <QDate>
#include <QString>
#include <optional>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

struct TFormasPagamento;
struct TPagamentoPedido;

// ---- Entry line --------------------------------------------------------------------------------

// What the code box holds: a code; a quantity, '*', a code; or a typed line (text beginning with '+').
struct TEntradaCodigo {
  bool Digitada = false;      // a typed line: no product, no stock
  bool TemAsterisco = false;  // a quantity came before '*'
  QString Quantidade;         // the text before the first '*', without any '+', trimmed
  QString Codigo;             // the code part (after '*', or the whole text), without any '+'
};
TEntradaCodigo AnalisaEntrada(const QString& Texto);

// A quantity or amount text ("3", "1,5", "1.5", "1.234,56"); empty or not a number: none.
std::optional<plat::Decimal> NumeroDoTexto(const QString& Texto);

// A scale label: the product code and the line's total in one bar code. With n digits
// (N_DIGITOS_CODIGO_BALANCA above 0) and a text without '*' longer than n: the product code is the
// first n characters without their first (the label prefix), the total the rest without its check
// digit, its last two digits the centavos. A 13-digit label whose EAN-13 check digit is wrong is not
// a label, nor is a text of n characters or fewer, nor one whose price part is not digits.
struct TEtiquetaBalanca {
  QString CodigoProduto;
  plat::Decimal Total;
};
std::optional<TEtiquetaBalanca> LeEtiquetaBalanca(const QString& Texto, int Digitos);

// ---- Product look-ups --------------------------------------------------------------------------

struct TProdutoVenda {
  int CdProduto = 0;
  int CdGrade = 0;           // the size/colour row chosen (PRODUTOGRADE.CDGRADE), 0 none
  QString NumOriginal;       // the code shown in the code box
  QString Descricao;         // with a grid row: the product's description, a blank and the row's TIPO
  plat::Decimal PrecoVenda;
  bool HabilitaGrade = false;
};

// The exact code: a PRODUTO whose NUMORIGINAL equals it (not a grid product: its row must be
// chosen), else a PRODUTOGRADE row whose NUMORIGINAL equals it, sold as that row of its product,
// else a PRODUTO whose CODIGOBARRA (the maker's bar code: EAN-13, EAN-8, Code 128) equals it.
std::optional<TProdutoVenda> LocalizaCodigoExato(plat::Connection& Conexao, const QString& Codigo);
// The first PRODUTO whose NUMORIGINAL (BuscaPorCodigo) or DESCRICAO (BuscaPorDescricao) is LIKE
// the text as typed (no wildcard added), with its own price; none when there is none.
std::optional<TProdutoVenda> BuscaPorCodigo(plat::Connection& Conexao, const QString& Texto);
std::optional<TProdutoVenda> BuscaPorDescricao(plat::Connection& Conexao, const QString& Texto);
// The picker's product query (parameters PDESCRICAO and PNUMORIGINAL): distinct products with a
// price above 0 whose description, code, bar code or a grid row's code is LIKE the parameters (the
// description without regard to case or accents), by description;
// while negative stock is not allowed only those with stock in the sale's pool.
QString MontaConsultaProdutos(bool PermiteNegativo, bool EstoqueMedio);

// ---- Line checks -------------------------------------------------------------------------------

// The stock check of a line: the quantity wanted against the product's stock S in the sale's pool.
enum class TResultadoConferencia { Passa, Reduzida, Esgotado };
struct TConferenciaEstoque {
  TResultadoConferencia Resultado = TResultadoConferencia::Passa;
  plat::Decimal Quantidade;  // the quantity that may be sold (lowered to S when Reduzida)
  QString Aviso;             // "A quantidade desejada não está disponível!" / "O estoque deste produto está esgotado!"
};
TConferenciaEstoque ConfereEstoque(const plat::Decimal& Estoque, const plat::Decimal& Quantidade, bool PermiteNegativo);

// A line as the entry line holds it.
struct TLinhaVenda {
  int CdProduto = 0;
  int CdGrade = 0;
  QString NumOriginal;  // the code part, without '+'
  QString Descricao;    // without '+'
  std::optional<plat::Decimal> Quantidade;
  plat::Decimal ValorUnitario;
  plat::Decimal ValorTotal;
  bool Digitada = false;
};

// The line's total: quantity x unit price to the cent (half away from zero).
plat::Decimal TotalDaLinha(const plat::Decimal& Quantidade, const plat::Decimal& ValorUnitario);

enum class TCampoLinha { Nenhum, Descricao, Quantidade, ValorUnitario };
struct TValidacaoLinha {
  QString Aviso;  // empty: the line may be added
  TCampoLinha Campo = TCampoLinha::Nenhum;
};
// ValidaLinha: description, quantity, unit price, and for a user who is not master the floor
// (PRECOMINIMO when the product's PRECOMINIMOHBL is 'S', else PRECOVENDA).
TValidacaoLinha ValidaLinha(plat::Connection& Conexao, const TLinhaVenda& Linha, bool Master);

// ---- General discount ----------------------------------------------------------------------------

struct TConfigDescontoVenda {
  bool EmValor = false;        // DESCONTO_VALOR_PORCENT 'V': DESCONTO is an amount, else a percentage
  plat::Decimal LimitePorcento;  // LIMITE_DESC_PORCENT
  plat::Decimal LimiteValor;     // LIMITE_DESC_VALOR
};
// The discount's amount for the header's DESCONTO and VALORTOTAL (to the cent).
plat::Decimal ValorDoDesconto(const plat::Decimal& Desconto, const plat::Decimal& ValorTotal, bool EmValor);
// VerificaDescontoGeral: the refusal's text, empty when the discount is accepted.
QString VerificaDescontoGeral(const plat::Decimal& Desconto, const plat::Decimal& ValorTotal,
                              const TConfigDescontoVenda& Config);

// ---- Payment -------------------------------------------------------------------------------------

// PreencheValorUnico: a one-kind form takes the whole amount to pay in its kind (closed cheques
// above it stay as they are, see DistribuiPagamentoUnico); a form with any kind letter closes the
// sale. Returns the EFETIVADO the sale gets ('S', or empty when the form has no kind letter).
QString PreencheValorUnico(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas,
                           plat::Connection& Conexao, int CdRecebimento);
// The amount handed over at first (ValorPagoInicial) and the change it gives (never below 0).
struct TValorPago {
  plat::Decimal Pago;
  plat::Decimal Troco;
};
TValorPago ValorPagoInicial(const TPagamentoPedido& Pagamento);
// ConfereValorPago: the refusal's text, empty when the paid amount covers the total.
QString ConfereValorPago(const plat::Decimal& Pago, const plat::Decimal& Total);
// ---- The sale in the database ------------------------------------------------------------------

// What the units work over: the form's cached header (on the sale's row) and line datasets.
struct TVendaRapida {
  plat::Connection* Conexao = nullptr;
  plat::ClientDataSet* Pedido = nullptr;  // PEDIDOVENDA of the sale
  plat::ClientDataSet* Itens = nullptr;   // its ITENSPEDIDOVENDA, by CDITEMPEDIDOVENDA
  QDate DataCaixa;                        // the open cash day
  bool EstoqueMedio = false;              // the sale moves ESTMEDIO (VELHO 'O')
  bool PermiteNegativo = false;           // DEIXAR_BAIXAR_ESTOQUE_NEGATIVO 'S'
  bool CabecalhoGravado = false;          // the header row is stored (the per-sale mark)
  int ContadorLinhas = 0;                 // ORDEMNOCUPOM of the last line; 0 at a new sale
};

// Starts a new sale on the form's datasets: both reopened empty, the keys of the sale and of its
// receipt taken from their key procedures, the header appended with its defaults (not stored yet).
struct TPadroesVenda {
  int CdFormaPag = 0;  // the payment form whose NUMERO is 1 (0: none)
  int CdFunc = 0;
  QString TiposDesconto;  // DESCONTO_VALOR_PORCENT and DESCONTO_ITEM_VALOR_PORCENT, two letters
  std::optional<QString> Entregue;  // ENTREGUE when the "ENTREGUE:" box is shown
};
void NovaVendaRapida(TVendaRapida& V, const TPadroesVenda& Padroes);

// GravaCabecalhoSeNovo: stores the header (post and apply) when it is not stored yet. Joins the
// caller's unit, if any; the mark is set when that unit is stored.
void GravaCabecalhoSeNovo(TVendaRapida& V);

// Adds a checked line (ValidaLinha passed): one unit as described at the top. The stock is checked
// under the product row's lock; a quantity the stock cannot give is refused (nothing stored) with
// the check's result, otherwise the line is stored and appended to the line dataset.
struct TResultadoLinha {
  bool Gravada = false;
  TConferenciaEstoque Estoque;  // a refusal of the stock
};
TResultadoLinha AdicionaLinhaVenda(TVendaRapida& V, const TLinhaVenda& Linha);

// Removes the current line of the line dataset: its stock back, the header's totals, and the four
// payment amounts reset to 0; one unit.
void RemoveLinhaVenda(TVendaRapida& V);

// Cancels the sale: every line's stock back and the lines deleted, the sale's cheques, card payment
// and instalments deleted, and the header removed when it is a quick sale's ('V'); one unit. True
// when cheque rows of the sale were removed.
bool CancelaVendaRapida(TVendaRapida& V);

// The sums of the header from its lines (RecalculaTotais): VALORTOTAL, VALORCDESC, VALORTOTALPRODUTOS,
// DESCONTOTOTAL, QUANTIDADEITENS (the header put in edit, not applied).
void RecalculaTotaisVenda(TVendaRapida& V);

// The texts of the quick sale.
namespace MsgVendaRapida {
inline constexpr const char* SemCaixa = "Não existe caixa aberto! Abra o caixa antes de efetuar o pedido.";
inline constexpr const char* QuantidadeIndisponivel = "A quantidade desejada não está disponível!";
inline constexpr const char* Esgotado = "O estoque deste produto está esgotado!";
inline constexpr const char* DescricaoEmBranco = "A descrição não pode ficar em branco!";
inline constexpr const char* QuantidadeZero = "A quantidade não pode ser zero!";
inline constexpr const char* QuantidadeNegativa = "A quantidade não pode ser menor ou igual a zero!";
inline constexpr const char* UnitarioZero = "O valor unitário não pode ser menor ou igual a zero!";
inline constexpr const char* AbaixoMinimo =
    "O valor Unitário não pode ser menor que o Preço Mínimo do cadastrado no produto!";
inline constexpr const char* CancelarItem = "Deseja realmente cancelar este item?";
inline constexpr const char* ChequesNaoSalvos = "Os cheques lançados desta venda não foram salvos!";
inline constexpr const char* DescontoMaior = "O valor do desconto não pode ser maior ou igual ao valor total!";
inline constexpr const char* DescontoNegativo = "O valor do desconto não pode ser negativo!";
inline constexpr const char* DescontoLimite = "O valor do desconto não pode ultrapassar o limite estipulado!";
inline constexpr const char* NaoCadastrado =
    "Uma Venda a Prazo ou com Cheque não pode ser emitida para cliente não cadastrado!";
inline constexpr const char* LimiteUltrapassado = "LIMITE DE CREDITO ULTRAPASSADO!";
inline constexpr const char* SemCheque = "Não foi cadastrado nenhum cheque!";
inline constexpr const char* ProdutoNaoEncontrado = "Produto não encontrado!";
}  // namespace MsgVendaRapida
