/*
 * Computes the money values of a service order without a window or a database. CalculaLinhaProduto
 * gives a line's net value, RecalculaTotais adds the net values up, the discount and payment
 * checks compare against such totals, and CalculaNotasOS splits the part on account between two
 * notes. The checks that return a text use an empty one for no objection. Nothing is kept between
 * calls, and where values are rounded, halves go away from zero.
 */
#include "norvane/service_orders/UCalculoOS.h"

using plat::Decimal;
using plat::Rounding;

namespace {
Decimal Centavos(const Decimal& v) { return v.rounded(2, Rounding::HalfAwayFromZero); }
// RegraDeTres(A, V, C) = C / V x A, to the cent.
Decimal Proporcao(const Decimal& Parte, const Decimal& Todo, const Decimal& Valor) {
  // A zero whole gives a zero share instead of a division by zero.
  if (Todo.isZero()) return Decimal();
  return (Valor * Parte).divide(Todo, 2, Rounding::HalfAwayFromZero);
}
}  // namespace

QString CalculaLinhaProduto(TLinhaProdutoOS& L, const TProdutoPreco& P, const TClienteDesconto& C,
                            const TCalculoLinhaOS& E) {
  QString aviso;
  // Divides by QUANTIDADE, so it may be called only where that is above zero, as both uses below
  // ensure.
  const auto unitario = [&L](const Decimal& v) { return v.divide(L.QUANTIDADE, 2, Rounding::HalfAwayFromZero); };
  // 1. The total.
  if (L.VALORUNITARIO.sign() <= 0)
    aviso = QStringLiteral("O preço do produto não pode ser menor ou igual a zero!");
  else if (L.QUANTIDADE.sign() > 0)
    L.VALORTOTAL = Centavos(L.QUANTIDADE * L.VALORUNITARIO);
  const bool minimoHbl = P.PRECOMINIMOHBL == QLatin1String("S");
  // 2. The customer-class discount.
  if (minimoHbl && !E.Inalterada && L.QUANTIDADE.sign() > 0) {
    const bool comClasse = C.ClienteAtual > 0 && C.DESCONTOHBL == QLatin1String("S") &&
                           P.DESCONTOCLIENTEHBL == QLatin1String("S") && E.PermiteDescontoCliente;
    const Decimal taxa = comClasse ? C.TXDESCONTO : Decimal();
    // A line whose net unit price already equals the minimum keeps its discount unless the
    // customer changed. Otherwise the class rate sets it anew, to 0 when no class applies: 30.00
    // at 10 gives 3.00.
    if (unitario(L.VALORTOTAL - L.DESCONTO) != Centavos(P.PRECOMINIMO) || E.ClienteMudou)
      L.DESCONTO = (L.VALORTOTAL * taxa).divide(100, 2, Rounding::HalfAwayFromZero);
  }
  // 3. The net value.
  L.VALORCDESC = L.VALORTOTAL - L.DESCONTO;
  // 4. The minimum price.
  if (L.QUANTIDADE.sign() > 0 && (minimoHbl || !E.Master)) {
    // With 3 units at 10.00, a discount of 3.00 and a minimum of 9.50, the net unit price is 27.00
    // / 3 = 9.00, too low. In the price column the price becomes 9.50 and the total 28.50;
    // elsewhere they stay 10.00 and 30.00. The discount goes to 0 either way.
    if (!E.Master && unitario(L.VALORCDESC) < Centavos(P.PRECOMINIMO)) {
      aviso = QStringLiteral("Preço de venda do produto [") + L.DESCRICAO.trimmed() + QStringLiteral("] abaixo do preço mínimo!");
      if (E.ColunaPreco) L.VALORUNITARIO = P.PRECOMINIMO;
      L.VALORTOTAL = Centavos(L.QUANTIDADE * L.VALORUNITARIO);
      L.VALORCDESC = L.VALORTOTAL;
      L.DESCONTO = Decimal();
    }
  } else if (E.Master && !minimoHbl && L.DESCONTO.sign() > 0) {
    aviso = QStringLiteral("Este produto não aceita desconto!");
    L.VALORCDESC = L.VALORTOTAL;
    L.DESCONTO = Decimal();
  }
  return aviso;
}

TTotaisOS RecalculaTotais(const std::vector<Decimal>& LiquidoProdutos, const std::vector<Decimal>& LiquidoServicos,
                          const Decimal& Desconto, const Decimal& Terceiros) {
  TTotaisOS t;
  for (const Decimal& v : LiquidoProdutos) t.VALORCDESCPRODUTOS += v;
  for (const Decimal& v : LiquidoServicos) t.VALORCDESCSERVICOS += v;
  t.VALORTOTAL = t.VALORCDESCPRODUTOS + t.VALORCDESCSERVICOS;
  t.VALORCDESC = t.VALORTOTAL - Desconto + Terceiros;
  return t;
}

QString ValidaDescontoGeral(const Decimal& Desconto, const Decimal& ValorTotal, const TLimiteDesconto& L) {
  if (!Desconto.isZero() && Desconto >= ValorTotal)
    return QStringLiteral("O valor do desconto não pode ser maior ou igual ao valor total!");
  if (Desconto.sign() < 0) return QStringLiteral("O valor do desconto não pode ser negativo!");
  if (Desconto.isZero() || ValorTotal.isZero() || L.Master || L.LiberadoSuperSenha) return {};
  if (L.LIMITE_DESC_VALOR.isZero() && L.LIMITE_DESC_PORCENT.isZero()) return {};
  // The two limits add up: 10.00 plus 5% of 200.00 makes 20.00, so 20.00 passes and 20.01 is
  // refused.
  const Decimal teto =
      Centavos(L.LIMITE_DESC_VALOR + (L.LIMITE_DESC_PORCENT * ValorTotal).divide(100, 10, Rounding::HalfAwayFromZero));
  if (teto >= Centavos(Desconto)) return {};
  return QStringLiteral("Desconto acima do permitido!");
}

Decimal DescontoDoPercentual(const Decimal& Percentual, const Decimal& ValorTotal) {
  // The range of the percentage is left to the caller. 7.5 on 33.33 is 2.49975, which gives 2.50.
  return (Percentual * ValorTotal).divide(100, 2, Rounding::HalfAwayFromZero);
}

QString ConfereValoresPagamento(const Decimal& ValorCDesc, const Decimal& Dinheiro, const Decimal& Cheque,
                                const Decimal& Nota, const Decimal& Cartao) {
  const Decimal soma = Centavos(Dinheiro) + Centavos(Cheque) + Centavos(Nota) + Centavos(Cartao);
  const Decimal aPagar = Centavos(ValorCDesc);
  if (aPagar > soma) return QStringLiteral("O valor total das formas de pagamento é menor que o valor da ordem de serviço.");
  // To pay 100.00, cash 50.00 and card 60.00 pass, as the excess of 10.00 can be change from the
  // cash. Cash 5.00 and card 110.00 do not: 15.00 is more than the cash.
  if (soma - aPagar > Centavos(Dinheiro))
    return QStringLiteral("O valor total das formas de pagamento é maior que o valor da ordem de serviço.");
  return {};
}

bool ValidaParcelasCartao(const Decimal& ValorParcela, int NumParcelas, const Decimal& ValorCartao) {
  const Decimal parcelas = ValorParcela * NumParcelas;
  // For a card amount of 100.00, 3 x 33.33 = 99.99 passes and 3 x 33.34 = 100.02 does not.
  return parcelas <= ValorCartao && ValorCartao <= parcelas + 1;
}

TNotasOS CalculaNotasOS(const TEntradaNotasOS& E) {
  TNotasOS n;
  const Decimal pagoOutras = E.VALORCDESC - E.VALOREMNOTA;  // P
  const Decimal np = E.BrutoProdutos - E.DescontoLinhasProdutos;
  n.Produtos.Existe = E.TemProdutos;
  n.Servicos.Existe = E.TemServicos;
  n.Produtos.VALORTOTALBRUTO = E.BrutoProdutos;
  n.Servicos.VALORTOTALBRUTO = E.VALORTERCEIROS + E.BrutoServicos;
  n.Servicos.TERCEIRO = E.VALORTERCEIROS;
  if (E.TemProdutos && E.TemServicos) {
    // Products of 120 gross and 100 net, services of 100, a general discount of 20 and 90 of the
    // 180 on account: jp is 10, pp is 45, the products note is 120 - (20 + 10 + 45) = 45 and the
    // services note the other 45.
    const Decimal jp = E.DescontoGeralNosProdutos ? E.DESCONTO : Proporcao(np, E.VALORTOTAL, E.DESCONTO);
    const Decimal pp = Proporcao(np, E.VALORTOTAL, pagoOutras);
    n.Produtos.DESCONTOGERAL = E.DescontoLinhasProdutos + jp + pp;
    n.Produtos.VALOR = E.BrutoProdutos - n.Produtos.DESCONTOGERAL;
    n.Servicos.VALOR = E.VALOREMNOTA - n.Produtos.VALOR;
  } else if (E.TemProdutos) {
    n.Produtos.VALOR = E.VALOREMNOTA;
  } else if (E.TemServicos) {
    n.Servicos.VALOR = E.VALOREMNOTA;
  }
  // Gross less value also covers the one-kind orders, where no share was computed above. With both
  // kinds it gives the same figure again, 120 - 45 = 75 in that example.
  n.Produtos.DESCONTOGERAL = n.Produtos.VALORTOTALBRUTO - n.Produtos.VALOR;
  n.Servicos.DESCONTOGERAL = n.Servicos.VALORTOTALBRUTO - n.Servicos.VALOR;
  return n;
}

QString NomeDoMecanico(const QString& Apelido, const QString& Nome) {
  if (!Apelido.trimmed().isEmpty()) return Apelido.trimmed();
  return Nome.trimmed().section(QLatin1Char(' '), 0, 0);
}

QString TextoMecanicos(const QStringList& Nomes) {
  QString t;
  for (const QString& nome : Nomes) {
    // The first name that does not fit ends the text; later, shorter names are not tried. The
    // length counts the leading blank that the final trim removes.
    if (t.length() + nome.length() + 2 >= 50) break;
    if (!t.isEmpty()) t += QLatin1Char(',');
    t += QLatin1Char(' ') + nome;
  }
  return t.trimmed();
}
