// The money rules of a service-order quote: see UCalculoOrcamentoOS.h.
#include "norvane/service_orders/UCalculoOrcamentoOS.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/sales/UCalculoPedido.h"
#include "norvane/sales/U_ClientePedido.h"
#include "platform/db/Connection.h"

using plat::Decimal;

// The limits are tested separately, not added up as in ValidaDescontoGeral. On a subtotal of 200
// with limits of 30 and 10%, a discount of 20 passes (2000 is not above 2000), while 25 is within
// the value limit but fails the percentage (2500 > 2000). The refusal text names both limits,
// whichever was exceeded.
QString ValidaDescontoGeralOrcamentoOS(const Decimal& Desconto, const Decimal& ValorTotal, const Decimal& LimiteValor,
                                       const Decimal& LimitePorcent) {
  if (Desconto != 0 && Desconto >= ValorTotal)
    return QStringLiteral("O valor do desconto não pode ser maior ou igual ao valor total!");
  if (Desconto <= 0 || ValorTotal <= 0) return {};
  const bool AcimaDoValor = LimiteValor != 0 && Desconto > LimiteValor;
  // Desconto / ValorTotal x 100 above the percentage, compared exactly: Desconto x 100 > Porcent x ValorTotal.
  const bool AcimaDoPercentual = LimitePorcent != 0 && Desconto * Decimal(100) > LimitePorcent * ValorTotal;
  if (!AcimaDoValor && !AcimaDoPercentual) return {};
  return QStringLiteral("O valor do desconto não pode ultrapassar o limite de R$ ") + FormataValor(LimiteValor, 2).trimmed() +
         QStringLiteral(" e ") + QString::number(LimitePorcent.toDouble()).replace(QLatin1Char('.'), QLatin1Char(',')) +
         QStringLiteral("% do total!");
}

// Only the field of the matching kind is written; the others keep what they hold, so they must
// already be zero if the kinds are to add up to VALORCDESC.
void DistribuiPagamentoOrcamentoOS(TOrcamentoOS& O, const QString& Letras) {
  const QString L = Letras.trimmed();
  if (L.size() != 1) return;
  if (L == QStringLiteral("D")) O.VALOREMDINHEIRO = O.VALORCDESC;
  else if (L == QStringLiteral("C")) O.VALOREMCARTAO = O.VALORCDESC;
  else if (L == QStringLiteral("N")) O.VALOREMNOTA = O.VALORCDESC;
  else if (L == QStringLiteral("X") && O.VALORCDESC >= O.VALOREMCHEQUE) O.VALOREMCHEQUE = O.VALORCDESC;
}

QString VerificaLimiteCreditoOrcamentoOS(plat::Connection& Conexao, const TOrcamentoOS& O, const QDate& DataCaixa) {
  // Without a registered customer there is no limit to compare with.
  if (O.CDCLIENTE == 0) return {};
  const Decimal Limite = Conexao.scalar("SELECT LIMITECREDITO FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE",
                                        {{"PCDCLIENTE", O.CDCLIENTE}})
                             .asDecimal();
  // Cash is left out, as it creates no debt. With a limit of 500, debts of 300, 150 on account and
  // a cheque of 100, the customer would owe 550 and the text reports 50,00. Owing exactly the
  // limit passes.
  const Decimal Deve = DebitoCliente(Conexao, O.CDCLIENTE, DataCaixa) + O.VALOREMNOTA + O.VALOREMCHEQUE + O.VALOREMCARTAO;
  if (Limite >= Deve) return {};
  return QStringLiteral("Não é possível gravar o pedido. Limite de crédito ultrapassado em R$ ") +
         FormataValor(Deve - Limite, 2).trimmed();
}

TConferenciaLinhaAvulsa ConfereLinhaNaoCadastradaOrcOS(TLinhaOrcamentoOS& L, bool Servico) {
  // The whole part serves only the quantity test; the total uses the exact quantity, so 2.5 at
  // 10.00 makes 25.00.
  const Decimal Inteira = L.QUANTIDADE.rounded(0, plat::Rounding::Truncate);
  const Decimal Total = ACentavos(L.VALORUNITARIO * L.QUANTIDADE);
  if (L.DESCRICAO.trimmed().isEmpty())
    return {QStringLiteral("A descrição do serviço não pode ficar vazia!"), QStringLiteral("DESCRICAO")};
  if (Servico && L.CDTIPO == 0) return {QStringLiteral("O tipo do serviço não pode ficar vazio!"), QStringLiteral("CDTIPO")};
  if (L.VALORUNITARIO <= 0)
    return {QStringLiteral("O valor do serviço não pode ser menor ou igual a zero!"), QStringLiteral("VALORUNITARIO")};
  if (Inteira <= 0)
    return {QStringLiteral("A quantidade do serviço não pode ser menor ou igual a zero!"), QStringLiteral("QUANTIDADE")};
  if (L.DESCONTO < 0)
    return {QStringLiteral("O desconto do serviço não pode ser menor que zero!"), QStringLiteral("DESCONTO")};
  if (Total <= L.DESCONTO)
    return {QStringLiteral("O desconto não pode ser maior ou igual ao valor do serviço!"), QStringLiteral("DESCONTO")};
  // The line is changed only from here on, so a refused one keeps its values. CADASTRADO 'N' and a
  // code of 0 together mark it as typed in.
  L.VALORTOTAL = Total;
  L.VALORCDESC = Total - L.DESCONTO;
  L.CADASTRADO = QStringLiteral("N");
  if (Servico) L.CDSERVICO = 0;
  else L.CDPRODUTO = 0;
  return {};
}

// For 5 wanted and 3 available, an average-stock line is cut to 3, while an available-stock line
// fails without a mark. With none left both are marked sold out. R.Quantidade is filled only for a
// cut.
TVerificacaoEstoqueOrcOS VerificaEstoqueOrcamentoOS(const Decimal& Quantidade, const Decimal& Disponivel, bool Medio) {
  TVerificacaoEstoqueOrcOS R;
  if (Quantidade <= Disponivel) return R;
  if (!Medio) {
    R.Resultado = TEstoqueOrcOS::Falha;
    R.MarcaEsgotado = Disponivel <= 0;
    return R;
  }
  if (Disponivel > 0) {
    R.Resultado = TEstoqueOrcOS::Cortado;
    R.Quantidade = Disponivel;
    return R;
  }
  R.Resultado = TEstoqueOrcOS::Esgotado;
  R.MarcaEsgotado = true;
  return R;
}
