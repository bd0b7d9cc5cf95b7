#pragma once
// The window-free rules of a service order's values: the running totals of its lines, the
// general discount and its limit, the payment amounts against the amount to pay, the card
// instalments, the two receivable notes of a closing on account and the display text of a service
// line's mechanics. The form (UOrdemServico) shows the warnings and moves the focus; the save
// (UGravacaoOS) writes what these compute.
#include <QString>
#include <QStringList>
#include <vector>

#include "norvane/sales/UCalculoPedido.h"
#include "platform/data/Decimal.h"

// ---- Totals ----------------------------------------------------------------------------------------

struct TTotaisOS {
  plat::Decimal VALORTOTAL;          // the lines' net values, products and services
  plat::Decimal VALORCDESCPRODUTOS;  // net values of the product lines
  plat::Decimal VALORCDESCSERVICOS;  // net values of the service lines
  plat::Decimal VALORCDESC;          // amount to pay: VALORTOTAL - DESCONTO + VALORTERCEIROS
};

// The order's totals from the net values of its lines (recomputed whole after every line change).
TTotaisOS RecalculaTotais(const std::vector<plat::Decimal>& LiquidoProdutos,
                          const std::vector<plat::Decimal>& LiquidoServicos, const plat::Decimal& Desconto,
                          const plat::Decimal& Terceiros);

// ---- A product line -----------------------------------------------------------------------------

struct TLinhaProdutoOS {
  QString DESCRICAO;
  plat::Decimal QUANTIDADE;
  plat::Decimal VALORUNITARIO;
  plat::Decimal VALORTOTAL;
  plat::Decimal DESCONTO;
  plat::Decimal VALORCDESC;
};

struct TCalculoLinhaOS {
  bool Inalterada = false;        // same product, same quantity, customer not changed, a net value present
  bool ClienteMudou = false;      // the customer changed since the line was computed
  bool ColunaPreco = false;       // the price column is the current one
  bool Master = false;            // UsuarioMaster 'S'
  bool PermiteDescontoCliente = false;  // CONFIGURACAO.PERMITE_DESCONTO_CLIENTE_CAD 'S'
};

// The line's values from its quantity, price and discount: the total; on a product with a minimum
// price, the customer-class discount (a registered customer with DESCONTOHBL 'S', the product's
// DESCONTOCLIENTEHBL 'S' and the setting on; else none) unless the line is unchanged; the net
// value; then the minimum price for a user who is not master (a net unit price below it is
// warned, the price column then takes the minimum, and the line goes at its price without
// discount), and for a master user on a product without a minimum price no line discount. Returns
// the warning to show (empty: none).
QString CalculaLinhaProduto(TLinhaProdutoOS& Linha, const TProdutoPreco& Produto, const TClienteDesconto& Cliente,
                            const TCalculoLinhaOS& Estado);

// ---- General discount ---------------------------------------------------------------------------

struct TLimiteDesconto {
  plat::Decimal LIMITE_DESC_VALOR;     // CONFIGURACAO: a fixed amount ...
  plat::Decimal LIMITE_DESC_PORCENT;   // ... plus a percentage of the subtotal; 0 and 0: no limit
  bool Master = false;                 // UsuarioMaster 'S'
  bool LiberadoSuperSenha = false;     // a supervisor authorised this order
};

// The refusal of a general discount on the subtotal (empty: accepted):
// "O valor do desconto não pode ser maior ou igual ao valor total!", "O valor do desconto não pode
// ser negativo!" or "Desconto acima do permitido!". A limit of 0 (both settings 0) means no limit.
QString ValidaDescontoGeral(const plat::Decimal& Desconto, const plat::Decimal& ValorTotal, const TLimiteDesconto& Limite);

// The percentage edit: 100 or more is refused ("Desconto acima do permitido!"); otherwise the
// discount is that percentage of the subtotal, to the cent (half up).
plat::Decimal DescontoDoPercentual(const plat::Decimal& Percentual, const plat::Decimal& ValorTotal);

// ---- Payment -------------------------------------------------------------------------------------

// The amounts of the kinds against the amount to pay of a form of several kinds (empty: accepted):
// below it, "O valor total das formas de pagamento é menor que o valor da ordem de serviço."; an
// excess is change only up to the cash amount, beyond it "O valor total das formas de pagamento é
// maior que o valor da ordem de serviço.". All compared to the cent.
QString ConfereValoresPagamento(const plat::Decimal& ValorCDesc, const plat::Decimal& Dinheiro,
                                const plat::Decimal& Cheque, const plat::Decimal& Nota, const plat::Decimal& Cartao);

// The card instalments: the instalments together are not above the card amount and fall short of
// it by at most one currency unit.
bool ValidaParcelasCartao(const plat::Decimal& ValorParcela, int NumParcelas, const plat::Decimal& ValorCartao);
inline const char* const MsgParcelasCartao = "O valor total das parcelas é diferente do valor em cartão.";

// ---- Receivable notes of a closing on account ----------------------------------------------------

struct TEntradaNotasOS {
  plat::Decimal VALORTOTAL;      // V: the lines' net values
  plat::Decimal DESCONTO;        // D: the general discount
  plat::Decimal VALORCDESC;      // the amount to pay
  plat::Decimal VALOREMNOTA;     // the part on account
  plat::Decimal VALORTERCEIROS;  // T: outside services, charged on the services note
  plat::Decimal BrutoProdutos, DescontoLinhasProdutos;  // Gp, Lp
  plat::Decimal BrutoServicos, DescontoLinhasServicos;  // Gs, Ls
  bool TemProdutos = false, TemServicos = false;
  bool DescontoGeralNosProdutos = false;  // CONFIGURACAO.DESCONTO_OS_GERAL_PRODUTOS 'P'
};

struct TNotaOS {
  bool Existe = false;  // the order has lines of the kind
  plat::Decimal VALORTOTALBRUTO;
  plat::Decimal DESCONTOGERAL;
  plat::Decimal VALOR;
  plat::Decimal TERCEIRO;
};

struct TNotasOS {
  TNotaOS Produtos;  // PROD_OU_SERV 'P'
  TNotaOS Servicos;  // PROD_OU_SERV 'S'
};

// The products note and the services note. Each note's share of the general discount and of what
// other kinds paid follows the net value of its lines (the general discount all on the products
// note when the setting says 'P'), half up to the cent; the services note takes the remainder, so
// the notes together hold exactly VALOREMNOTA; an order with lines of one kind only puts it all on
// that kind's note.
TNotasOS CalculaNotasOS(const TEntradaNotasOS& E);

// ---- Mechanics -------------------------------------------------------------------------------------

// MECANICOS of a service line from the display names of its mechanics (nickname, else the first
// word of the name; empty for one who is not a mechanic): names are added, each after ", ", while
// the text's length plus the name's plus 2 stays below 50; the result is trimmed.
QString TextoMecanicos(const QStringList& Nomes);
// The display name of a mechanic.
QString NomeDoMecanico(const QString& Apelido, const QString& Nome);
