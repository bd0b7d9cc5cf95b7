#pragma once
// Pricing of a quote: the checks and the calculation of a line in the two versions the settings
// choose, the quote's totals, the general discount with its limit, the payment-terms rule of the
// payment kinds and what the conversion into a sales order needs of each line (transferable or not,
// the text that lists it, the share of the general discount). Plain functions over records, no
// dataset and no window: the quote form fills the records and does what the results say.
//
// Where the rules of the quote are those of the sales order, the order's pricing engine
// (UCalculoPedido) computes: version 2 after the quote's own line check, version 1 after the
// quote's price check of a typed line, the limit and checks of the general discount with the
// order-only bounds left out. The quote keeps its own percentage check (above 100 refused) and
// shows no warning while all lines are recomputed at once.
#include <QString>
#include <QStringList>
#include <vector>

#include "norvane/sales/UCalculoPedido.h"
#include "platform/data/Decimal.h"

// ---- Line ------------------------------------------------------------------------------------

// The line check that both versions start with (ValidaItem). Empty quantity, price or discount
// count as 0 (an empty discount also zeroes DESCONTOUNIT). Valido false: the line is not computed;
// the result carries the warning (only with messages on), the focus and whether to post.
struct TValidacaoItemOrcamento {
  bool Valido = false;
  TResultadoCalculoLinha Resultado;
};
TValidacaoItemOrcamento ValidaItemOrcamento(TLinhaPedido& Linha, bool Cadastrado, bool MensagensLigadas,
                                            TEstadoCalculoLinha& Estado);

// Computes the line (CalculaItem of the quote): version 2 when VERSAO_CALCULA_PRODUTO is "2",
// version 1 otherwise. TiposDescontos is the quote's TIPOS_DESCONTOS_PC_VL. While
// Estado.RecalculoCompleto is set no warning is given. The line-invalid mark comes back in
// Estado.LinhaInvalida.
TResultadoCalculoLinha CalculaItemOrcamento(TLinhaPedido& Linha, bool Cadastrado, const TProdutoPreco& Produto,
                                            const TClienteDesconto& Cliente, const QString& TiposDescontos,
                                            const TConfigPrecoPedido& Config, TEstadoCalculoLinha& Estado);

// ---- Totals ----------------------------------------------------------------------------------

// The header totals of a quote (ORCAMENTO) and the form's DescontoTotal.
struct TTotaisOrcamento {
  plat::Decimal VALORTOTAL;          // "SUBTOTAL": sum of the lines' VALORCDESC
  plat::Decimal VALORTOTALPRODUTOS;  // "TOTAL BRUTO": sum of the lines' VALORTOTAL
  plat::Decimal DESCONTO;            // general discount amount
  plat::Decimal VALORCDESC;          // "TOTAL A PAGAR": VALORTOTAL - DESCONTO
  plat::Decimal DESCONTOPRODUTOS;    // sum of VALORTOTAL - VALORCDESC over the lines
  plat::Decimal DescontoTotal;       // "DESC. TOTAL": VALORTOTALPRODUTOS - VALORCDESC
};
// The totals from the lines and the general discount.
TTotaisOrcamento TotaisDoOrcamento(const std::vector<TLinhaPedido>& Linhas, const plat::Decimal& Desconto);
// VALORCDESC and DescontoTotal again from the other totals.
void AtualizaTotalAPagar(TTotaisOrcamento& Totais);
// A line taken out of, or put back into, VALORTOTAL and VALORTOTALPRODUTOS (RecalculaItem), with
// the amount to pay following.
void TiraLinhaDosTotais(TTotaisOrcamento& Totais, const TLinhaPedido& Linha);
void PoeLinhaNosTotais(TTotaisOrcamento& Totais, const TLinhaPedido& Linha);

// ---- General discount ------------------------------------------------------------------------

// The general-discount limit in percent: LIMITE_PORCENT_DESC_CLI_CAD when the customer's class
// rate is not 0, else LIMITE_PORCENT_DESC_CLI_NAO.
plat::Decimal LimiteDescontoGeralOrcamento(const TClienteDesconto& Cliente, const TConfigPrecoPedido& Config);
// A percentage of the lines without an active minimum price (typed lines included); 0 without lines.
plat::Decimal DescontoPorPercentual(const std::vector<TItemDescontoGeral>& Itens, const plat::Decimal& Percentual);
// The sum of VALORCDESC over the same lines.
plat::Decimal SomaItensSemPrecoMinimo(const std::vector<TItemDescontoGeral>& Itens);

// What the checks of the general discount know besides the totals.
struct TContextoDescontoOrcamento {
  bool LiberadoSuperSenha = false;
  std::optional<plat::Decimal> Percentual;  // the "%" box; empty when it holds no text
  std::vector<TItemDescontoGeral> Itens;
  TClienteDesconto Cliente;
};

// ValidaDescontoGeral of the quote over Totais.DESCONTO: the refusal, its warning and whether the
// "%" box goes to 0.
TValidacaoDescontoGeral ValidaDescontoGeralOrcamento(const TTotaisOrcamento& Totais,
                                                     const TContextoDescontoOrcamento& Contexto,
                                                     const TConfigPrecoPedido& Config);

// Leaving "DESC." while editing: Digitado the typed amount (empty or negative counts as 0). A
// refusal sets DESCONTO to 0; the amount to pay follows in every case.
TValidacaoDescontoGeral SaiDescontoGeralOrcamento(TTotaisOrcamento& Totais, const std::optional<plat::Decimal>& Digitado,
                                                  const TContextoDescontoOrcamento& Contexto,
                                                  const TConfigPrecoPedido& Config);

// Leaving "%" while editing: Valor the box's value, ValorNaEntrada its value when entered. A value
// not above 0 shows "0" and clears the discount; a changed value above the limit (without the
// supervisor's grant) or above 100 is refused; otherwise DESCONTO := DescontoPorPercentual. The
// amount to pay follows.
struct TSaidaPercentualOrcamento {
  QString Aviso;
  bool Recusado = false;
  bool MostraZero = false;
};
TSaidaPercentualOrcamento SaiPercentualOrcamento(TTotaisOrcamento& Totais, const std::optional<plat::Decimal>& Valor,
                                                 const std::optional<plat::Decimal>& ValorNaEntrada,
                                                 const TContextoDescontoOrcamento& Contexto,
                                                 const TConfigPrecoPedido& Config);

// ---- Payment terms ---------------------------------------------------------------------------

// What the payment form's kinds (FORMAPAG.TIPO) do to the terms box.
enum class TRegraPrazo {
  SemPrazo,    // 'D' or 'C': CDPRAZO cleared, box disabled
  AFaturar,    // 'N': only the 'A FATURAR' terms, the first taken, box disabled
  PorValor,    // 'X': the terms whose VALORMIN fits the amount to pay, the first taken, box enabled
  Livre        // two or more kinds (or none): box enabled, nothing changed
};
TRegraPrazo RegraPrazoDoTipo(const QString& Tipo);

// ---- Conversion into a sales order -------------------------------------------------------------

// How a quote line goes into the order (ItemTransferivel).
enum class TTransferencia { Transfere, Reduzida, NaoTransfere };
struct TDecisaoTransferencia {
  TTransferencia Decisao = TTransferencia::Transfere;
  QString Linha;  // the text that lists the line ("» Acabado         " ...); empty when not listed
  plat::Decimal Quantidade;  // the quantity transferred (the stock when reduced)
};
// Cadastrado: the line's CADASTRADO is not 'N'. EstoqueNegativo: DEIXAR_BAIXAR_ESTOQUE_NEGATIVO 'S'.
// Estoque: the product's ESTOQUEPREVISTO as read on its locked row.
TDecisaoTransferencia ItemTransferivel(bool Cadastrado, bool EstoqueNegativo, const plat::Decimal& Quantidade,
                                       const plat::Decimal& Estoque, const QString& NumOriginal,
                                       const QString& Descricao);

// The labels of the listed lines, each padded with blanks to 18 characters.
QString RotuloTransferencia(const char* Texto);

// The warning that lists the lines not transferred as quoted (one line, or several).
QString MensagemItensNaoTransferidos(const QStringList& Linhas);

// The order's PORCENTAGEM_DESCONTO: DESCONTO / SomaItensSemPrecoMinimo x 100, 0 when the sum is not
// positive.
plat::Decimal PercentualDescontoDoPedido(const plat::Decimal& Desconto, const plat::Decimal& SomaSemPrecoMinimo);

// A line's share of the general discount: VALORCDESC x DESCONTO / VALORTOTAL of the header, 0 when
// DESCONTO or VALORTOTAL is not positive (kept with the intermediate digits).
plat::Decimal RateioDescontoOrcamento(const plat::Decimal& ValorCDescLinha, const plat::Decimal& Desconto,
                                      const plat::Decimal& ValorTotal);

namespace MsgOrcamento {
inline const char* const ClienteAlteradoAdministrador =
    "O cliente não pode ser alterado porque o orçamento já foi alterado pelo administrador.";
inline const char* const CamposObrigatorios = "Itens do Orçamento, Forma de Pagamento ou Vendedor";
inline const char* const DesejaGravar = "Deseja gravar o orçamento agora?";
inline const char* const DesejaDeletarProduto = "Deseja realmente deletar este produto?";
inline const char* const DescontoMaiorQueProduto = "O desconto não pode ser maior ou igual ao valor do produto!";
inline const char* const PrecoMenorQueVenda = "O preço deste produto não pode ser menor que o preço de venda cadastrado!";
inline const char* const PrecoZeroProduto = "O preço deste produto não pode ser menor ou igual a zero!";
}  // namespace MsgOrcamento
