#pragma once
// Pricing of a sales order: the line calculation in its two versions, the general discount of the
// order with its limit, its share on each line and its checks. Plain functions over records that
// the order form fills from its datasets and writes back: no dataset, no window, no message box.
// What the user must be told, where the focus goes and what happens to the line come back in the
// result, and the form does it.
//
// Money columns of the line and of the header hold cents: every value a function stores in a
// record is rounded to the cent, half away from zero (ACentavos). Intermediate values (the floor
// unit price, the net unit price, percentages) keep CasasIntermediarias digits and are compared at
// the cent, as the price rules say ("at 2 decimal places").
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

// Digits kept by the divisions whose result is not stored (unit prices, percentages).
inline constexpr int CasasIntermediarias = 10;

// The value at 2 decimal places: half away from zero, to the cent.
plat::Decimal ACentavos(const plat::Decimal& Valor);

// ---- Records -------------------------------------------------------------------------------------

// The columns of a line (ITENSPEDIDOVENDA) that the calculation reads and writes. An empty cell is
// an empty optional.
struct TLinhaPedido {
  int CDITEMPEDIDOVENDA = 0;
  int CDPRODUTO = 0;
  int CDGRADE = 0;  // size/colour row; 0 = none
  QString DESCRICAO;
  std::optional<plat::Decimal> VALORUNITARIO;
  std::optional<plat::Decimal> QUANTIDADE;
  std::optional<plat::Decimal> DESCONTO;      // amount, or percentage in line-discount mode 'P'
  std::optional<plat::Decimal> DESCONTOUNIT;  // DESCONTO / QUANTIDADE
  plat::Decimal VALORTOTAL;                   // gross: QUANTIDADE x VALORUNITARIO
  std::optional<plat::Decimal> VALORCDESC;    // net; empty until the line was first computed
  plat::Decimal VALORUNITARIOCDESC;
  plat::Decimal PRECOCUSTO;  // QUANTIDADE x the product's cost
  QString TENTARDESCONTOMAIOR;  // 'S' the salesman asks for a discount above the limit
  QString ACEITODESCONTOMAIOR;  // 'S' a master user's calculation kept such a discount
};

// The product's price data: SELECT PRECOMINIMO, PRECOMINIMOHBL, DESCONTOCLIENTEHBL, PRECOCUSTO,
// PRECOVENDA FROM PRODUTO.
struct TProdutoPreco {
  plat::Decimal PRECOMINIMO;
  QString PRECOMINIMOHBL;      // 'S' the minimum price applies
  QString DESCONTOCLIENTEHBL;  // 'S' the customer's discount class applies to the product
  plat::Decimal PRECOCUSTO;
  plat::Decimal PRECOVENDA;
};

// The order's customer as the discount rules see him.
struct TClienteDesconto {
  int ClienteAtual = 0;       // CDCLIENTE chosen for the order; 0 = none
  QString DESCONTOHBL;        // 'S' the customer has a discount
  std::optional<int> CDDESCONTO;  // his discount class
  plat::Decimal TXDESCONTO;   // the class rate in percent (DESCONTO.TXDESCONTO of CDDESCONTO)
};

// The settings (CONFIGURACAO) of the sales order's prices and discounts.
struct TConfigPrecoPedido {
  QString VERSAO_CALCULA_PRODUTO;         // "2" version 2, anything else version 1
  QString PERMITE_DESCONTO_CLIENTE_CAD;   // 'S' the class rate is version 2's default line discount
  QString DESC_GERAL_PED_TODOS_ITENS;     // 'S' the general percentage applies to the whole subtotal
  plat::Decimal LIMITE_PORCENT_DESC_CLI_CAD;  // general-discount limit % with a class rate
  plat::Decimal LIMITE_PORCENT_DESC_CLI_NAO;  // ... without
  plat::Decimal VALOR_ACERTINHO_MENOS;        // rounding allowance of the general discount
};

// The header values (PEDIDOVENDA) of the general discount.
struct TCabecalhoPedido {
  int CDPEDIDOVENDA = 0;
  plat::Decimal VALORTOTAL;          // "SUBTOTAL"
  plat::Decimal DESCONTO;            // general discount amount, edit "DESC."
  plat::Decimal VALORCDESC;          // "TOTAL A PAGAR"
  plat::Decimal VALORTOTALPRODUTOS;  // "TOTAL BRUTO"
  plat::Decimal DESCONTOTOTAL;       // "DESC. TOTAL"
  plat::Decimal VALORTOTALPRODSEMPMIN;
  std::optional<plat::Decimal> DESCONTOMAXIMO;  // granted by a master user at the last save
  QString EFETIVADO;
  QString TIPOS_DESCONTOS_PC_VL;  // "VV" or "VP"
};

// The form state the line calculation reads and changes (one set per order window).
struct TEstadoCalculoLinha {
  bool Master = false;              // the window's master-user test
  bool OrdemTemLinhas = true;       // the line dataset is not empty
  bool RecalculoCompleto = false;   // RecalculaTotais is computing every line: no warnings of version 2
  bool EstoqueEsgotado = false;     // the last stock check found the product sold out
  int ProdutoAnterior = 0;          // trackers of the current line (Part of the lines' rules)
  int GradeAnterior = 0;
  plat::Decimal QuantidadeAnterior;
  bool ClienteMudou = false;        // customer-changed mark
  bool Listando = false;            // listing mark (ListaItensDescontoAcima)
  // Written by the calculation:
  bool LinhaInvalida = false;       // the price was refused
  bool LinhaListada = false;        // line-listed mark
  plat::Decimal PisoLinhaListada;   // floor unit price of the listed line
  bool MostraListaDescontos = false;  // the program-wide show-list flag was raised
};

// Where the calculation sends the focus of the line grid.
enum class TColunaFoco { Nenhuma, Quantidade, DescontoUnitario };

// What the form does after a line calculation.
struct TResultadoCalculoLinha {
  QString Aviso;                 // warning to show; empty = none
  TColunaFoco Foco = TColunaFoco::Nenhuma;
  bool ApagaLinha = false;       // the line is deleted (price refused in version 2)
  bool CarimbaHistorico = false; // stamp the product's movement context from the line, then clear it
  bool Posta = false;            // post the line
};

// ---- Line calculation ----------------------------------------------------------------------------

// The minimum price in force: PRECOMINIMO when PRECOMINIMOHBL is 'S', otherwise 0.
plat::Decimal PrecoMinimoAtivo(const TProdutoPreco& Produto);
// The customer rate of a line (version 2's default discount, in percent).
plat::Decimal TaxaDescontoClienteProduto(const TClienteDesconto& Cliente, const TProdutoPreco& Produto,
                                         const TConfigPrecoPedido& Config);
// The customer class rate (decides the general-discount limit).
plat::Decimal TaxaDescontoClienteCadastro(const TClienteDesconto& Cliente);
// Whether the customer's default discount is due on the line; outside a full recomputation it
// also clears the customer-changed mark.
bool AplicaDescontoPadrao(const TLinhaPedido& Linha, TEstadoCalculoLinha& Estado);

// Version 2 of the line calculation (VERSAO_CALCULA_PRODUTO "2"): line-discount mode 'V' or 'P'
// (second letter of TIPOS_DESCONTOS_PC_VL), customer default discount, floor price.
TResultadoCalculoLinha CalculaItemV2(TLinhaPedido& Linha, const TProdutoPreco& Produto,
                                     const TClienteDesconto& Cliente, const TCabecalhoPedido& Pedido,
                                     const TConfigPrecoPedido& Config, TEstadoCalculoLinha& Estado);
// Version 1: discounts as amounts, minimum price. Also sets the line's PRECOCUSTO, so that the
// order's coded cost total holds the cost of its lines.
TResultadoCalculoLinha CalculaItemV1(TLinhaPedido& Linha, const TProdutoPreco& Produto,
                                     const TClienteDesconto& Cliente, TEstadoCalculoLinha& Estado);
// The version the settings choose.
TResultadoCalculoLinha CalculaItem(TLinhaPedido& Linha, const TProdutoPreco& Produto,
                                   const TClienteDesconto& Cliente, const TCabecalhoPedido& Pedido,
                                   const TConfigPrecoPedido& Config, TEstadoCalculoLinha& Estado);

// ---- General discount ----------------------------------------------------------------------------

// A product line as the general discount sees it: its net total and its product's minimum price in
// force. Typed lines (products not in the register) are not given.
struct TItemDescontoGeral {
  plat::Decimal VALORCDESC;
  plat::Decimal PrecoMinimoAtivo;
};

// The general-discount limit in percent.
plat::Decimal LimiteDescontoGeral(const TCabecalhoPedido& Pedido, bool Master, const TClienteDesconto& Cliente,
                                  const TConfigPrecoPedido& Config);
// The amount of a percentage on the lines without a minimum price in force (exact; 0 without lines).
plat::Decimal DescontoGeralDosItens(const std::vector<TItemDescontoGeral>& Itens, const plat::Decimal& Percentual);
// The amount allowed for a percentage: of the whole subtotal when DESC_GERAL_PED_TODOS_ITENS is
// 'S', else of the lines without a minimum price (exact).
plat::Decimal DescontoPermitido(const TCabecalhoPedido& Pedido, const std::vector<TItemDescontoGeral>& Itens,
                                const plat::Decimal& Percentual, const TConfigPrecoPedido& Config);

// The line's share of the general discount, at 2 decimal places (half away from zero, to the cent).
// PrecoMinimoAtivoDaLinha: the line product's minimum price in force.
plat::Decimal RateioDescontoGeral(const TCabecalhoPedido& Pedido, const plat::Decimal& ValorCDescLinha,
                                  const plat::Decimal& PrecoMinimoAtivoDaLinha, const TConfigPrecoPedido& Config);

// What the checks of the general discount know besides the header.
struct TContextoDescontoGeral {
  bool Master = false;
  bool LiberadoSuperSenha = false;
  std::optional<plat::Decimal> Percentual;  // the "%" edit; empty when it holds no text
  std::vector<TItemDescontoGeral> Itens;
  TClienteDesconto Cliente;
};

struct TValidacaoDescontoGeral {
  bool Recusado = false;
  QString Aviso;                 // the refusal's warning
  bool ZeraPercentual = false;   // the "%" edit becomes 0
};

// The checks of the general discount amount now in Pedido.DESCONTO (the edit "DESC." being left).
// Recusado is the answer the rules call "true when refused".
TValidacaoDescontoGeral ValidaDescontoGeral(const TCabecalhoPedido& Pedido, const TContextoDescontoGeral& Contexto,
                                            const TConfigPrecoPedido& Config);

// Leaving "DESC." while editing: Digitado is the typed amount (empty or negative gives 0),
// DescontoNaEntrada the amount when the edit was entered. Sets DESCONTO, VALORCDESC and
// DESCONTOTOTAL of the header; the form shows the warning, applies the header (twice on a refusal,
// as the rule does), sets the discount-refused and discount-invalid marks from Recusado and gives
// the focus back to the edit on a refusal.
struct TSaidaDescontoGeral {
  TValidacaoDescontoGeral Validacao;
  bool ZeraPercentual = false;  // the "%" edit becomes 0 (refusal or a changed amount)
};
TSaidaDescontoGeral SaiDescontoGeral(TCabecalhoPedido& Pedido, const std::optional<plat::Decimal>& Digitado,
                                     const plat::Decimal& DescontoNaEntrada, const TContextoDescontoGeral& Contexto,
                                     const TConfigPrecoPedido& Config);

// Leaving "%" while editing: Valor the edit's value (empty when it holds no text), ValorNaEntrada its
// value when entered. Sets DESCONTO and VALORCDESC; the form shows the warning, shows MostraZero as
// "0" in the edit, keeps the focus on a refusal and applies the header.
struct TSaidaPercentualDesconto {
  QString Aviso;
  bool Recusado = false;
  bool MostraZero = false;
};
TSaidaPercentualDesconto SaiPercentualDesconto(TCabecalhoPedido& Pedido, const std::optional<plat::Decimal>& Valor,
                                               const std::optional<plat::Decimal>& ValorNaEntrada,
                                               const TContextoDescontoGeral& Contexto, const TConfigPrecoPedido& Config);

// The save's check that a non-master user's bound still fits: passes when VALORTOTAL is not below
// the total at alteration start, or the user is a master user, or there is no DESCONTOMAXIMO.
// Otherwise it clears DESCONTOMAXIMO and the general discount (VALORCDESC and DESCONTOTOTAL follow)
// and gives the warning; the form posts and applies the header and sets the "%" edit to 0.
struct TConfereDescontoMaximo {
  bool Passa = true;
  QString Aviso;
};
TConfereDescontoMaximo ConfereDescontoMaximo(TCabecalhoPedido& Pedido, const plat::Decimal& TotalNoInicioDaAlteracao,
                                             bool Master);

// The save's split of the general discount: A = DescontoGeralDosItens(LimiteDescontoGeral);
// DESCONTO_SUPERSENHA = DESCONTO - (VALOR_ACERTINHO_MENOS + A); DESCONTO_ARREDONDAMENTO =
// (DESCONTO - A) - DESCONTO_SUPERSENHA, 0 when negative. Both at 2 decimal places.
struct TDivisaoDescontoGeral {
  plat::Decimal DESCONTO_SUPERSENHA;
  plat::Decimal DESCONTO_ARREDONDAMENTO;
};
TDivisaoDescontoGeral DivideDescontoGeral(const TCabecalhoPedido& Pedido, bool Master, const TClienteDesconto& Cliente,
                                          const std::vector<TItemDescontoGeral>& Itens, const TConfigPrecoPedido& Config);

// The fixed texts of the price rules.
namespace MsgPreco {
inline const char* const DescontoNegativo = "O desconto não pode ser menor que zero!";
inline const char* const PrecoZero = "O preço do produto não pode ser menor ou igual a zero!";
inline const char* const QuantidadeZero = "A quantidade não pode ser menor ou igual a zero!";
inline const char* const DescontoAcima = "Desconto acima do permitido!";
inline const char* const NaoAceitaDesconto = "Este produto não aceita desconto!";
inline const char* const DescontoAcimaLimite = "Desconto acima do limite permitido!";
inline const char* const DescontoMaiorQueTotal = "O valor do desconto não pode ser maior ou igual ao valor total!";
inline const char* const TotalDiminuido = "O valor total foi diminuído e o desconto máximo deve ser redigitado!";
// "Preço de venda do produto [" + DESCRICAO + "] abaixo do preço mínimo!"
QString AbaixoPrecoMinimo(const QString& Descricao);
}  // namespace MsgPreco
