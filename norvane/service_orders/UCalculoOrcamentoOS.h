#pragma once
// The window-free rules of a service-order quote's money: the general discount with its limits,
// the split of the amount to pay by the payment form's kind and the customer's credit limit for a
// quote on account. The quote window shows the texts these return and moves the focus.
#include <QDate>
#include <QString>

#include "norvane/service_orders/UGravacaoOrcamentoOS.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The refusal of a general discount (empty: accepted): not below the subtotal, "O valor do
// desconto não pode ser maior ou igual ao valor total!"; above a limit of CONFIGURACAO, "O valor do
// desconto não pode ultrapassar o limite de R$ " + the value limit with 2 decimals + " e " + the
// percentage + "% do total!". A limit of 0 means none: each limit applies only when it is not 0.
QString ValidaDescontoGeralOrcamentoOS(const plat::Decimal& Desconto, const plat::Decimal& ValorTotal,
                                       const plat::Decimal& LimiteValor, const plat::Decimal& LimitePorcent);

// A one-letter payment form puts the whole amount to pay into its kind ('D' cash, 'C' card, 'N' on
// account, 'X' cheque when the amount is at least the cheque amount); several letters keep them.
void DistribuiPagamentoOrcamentoOS(TOrcamentoOS& O, const QString& Letras);

// The credit-limit refusal of a quote on account (empty: within the limit): the customer's debts
// (DebitoCliente on the cash day, today when none) plus the quote's on-account, cheque and card
// amounts against CLIENTE.LIMITECREDITO: "Não é possível gravar o pedido. Limite de crédito
// ultrapassado em R$ " + the excess with 2 decimals.
QString VerificaLimiteCreditoOrcamentoOS(plat::Connection& Conexao, const TOrcamentoOS& O, const QDate& DataCaixa);

// The "OK" of the dialogs of a typed-in product or service line, checks in order; the first failure
// gives its text and the field to focus ("DESCRICAO", "CDTIPO", "VALORUNITARIO", "QUANTIDADE",
// "DESCONTO"). Both dialogs use the service wording. The quantity's whole part must be above 0
// (0,5 is refused). On success the line's "VL. TOTAL" is unit price × the exact quantity (the value
// it is stored with) and its net the total less the discount.
struct TConferenciaLinhaAvulsa {
  QString Aviso;  // empty: confirmed
  QString Campo;
};
TConferenciaLinhaAvulsa ConfereLinhaNaoCadastradaOrcOS(TLinhaOrcamentoOS& Linha, bool Servico);

// The stock check of a quote's product line (no stock is taken; the check only limits the line).
// Disponivel: the product's ESTMEDIO for an average-stock line ('M'), else its ESTOQUEPREVISTO,
// plus the quantity the line held when the cursor came to it while it still holds that product.
enum class TEstoqueOrcOS {
  Passa,     // the quantity is within the stock
  Falha,     // available stock: above it, silently (the line stays, the cursor comes back)
  Cortado,   // average stock: above it with some left, "A quantidade desejada não está disponível!"
  Esgotado,  // average stock: none left, "O estoque médio deste produto está esgotado!"
};
struct TVerificacaoEstoqueOrcOS {
  TEstoqueOrcOS Resultado = TEstoqueOrcOS::Passa;
  plat::Decimal Quantidade;  // Cortado: the quantity the line is cut to
  bool MarcaEsgotado = false;  // the line is marked sold out (no stock of its kind left)
};
TVerificacaoEstoqueOrcOS VerificaEstoqueOrcamentoOS(const plat::Decimal& Quantidade, const plat::Decimal& Disponivel,
                                                    bool Medio);
