// Pricing of a quote over plain records: see UCalculoOrcamento.h.
#include "norvane/sales/UCalculoOrcamento.h"

#include <QStringList>

using plat::Decimal;
using plat::Rounding;

namespace {

const Decimal Cem = 100;

// Switching messages off silences only the text; the refusal and the marks set beside it still
// hold.
void Aviso(TResultadoCalculoLinha& R, bool Ligadas, const char* Texto) {
  if (Ligadas) R.Aviso = QString::fromUtf8(Texto);
}

}  // namespace

// ---- Line ------------------------------------------------------------------------------------

TValidacaoItemOrcamento ValidaItemOrcamento(TLinhaPedido& Linha, bool Cadastrado, bool MensagensLigadas,
                                            TEstadoCalculoLinha& Estado) {
  TValidacaoItemOrcamento V;
  // Cleared on entry so that a refusal of an earlier line does not stick to this one.
  Estado.LinhaInvalida = false;
  // Missing values become zero here, which is what makes the dereferences below valid. A missing
  // discount resets the unit discount too, so the pair agrees.
  if (!Linha.QUANTIDADE) Linha.QUANTIDADE = Decimal();
  if (!Linha.VALORUNITARIO) Linha.VALORUNITARIO = Decimal();
  if (!Linha.DESCONTO) {
    Linha.DESCONTO = Decimal();
    Linha.DESCONTOUNIT = Decimal();
  }
  const Decimal Q = *Linha.QUANTIDADE;
  const Decimal P = *Linha.VALORUNITARIO;
  if (Q > 0 && P > 0) {
    // A negative discount stops the calculation, but the line is not marked invalid.
    if (*Linha.DESCONTO < 0) {
      Aviso(V.Resultado, MensagensLigadas, MsgPreco::DescontoNegativo);
      return V;
    }
    V.Valido = true;
    return V;
  }
  if (Q > 0) {
    // A typed line still being filled (no total yet) is left without a word.
    if (!Cadastrado && !Linha.VALORCDESC) return V;
    Aviso(V.Resultado, MensagensLigadas, MsgPreco::PrecoZero);
    // Reached for a registered product without a price, or a typed line that already had a total.
    Estado.LinhaInvalida = true;
    return V;
  }
  Aviso(V.Resultado, MensagensLigadas, MsgPreco::QuantidadeZero);
  // Zero or negative quantity goes back to the last accepted one, whatever the price: a line of 3
  // retyped as 0 returns to 3. The result asks for the row to be posted and the focus put on the
  // quantity, even with messages off.
  Linha.QUANTIDADE = Estado.QuantidadeAnterior;
  V.Resultado.Foco = TColunaFoco::Quantidade;
  V.Resultado.Posta = true;
  return V;
}

TResultadoCalculoLinha CalculaItemOrcamento(TLinhaPedido& Linha, bool Cadastrado, const TProdutoPreco& Produto,
                                            const TClienteDesconto& Cliente, const QString& TiposDescontos,
                                            const TConfigPrecoPedido& Config, TEstadoCalculoLinha& Estado) {
  // During a full recalculation the user is not told about line after line.
  const bool Mensagens = !Estado.RecalculoCompleto;
  // The order's engine, without the order's own marks (stock sold out, listing above the limit).
  Estado.EstoqueEsgotado = false;
  Estado.Listando = false;
  TResultadoCalculoLinha R;
  // Only "2", blanks around it ignored, picks version 2; a blank or other setting falls to version
  // 1.
  if (Config.VERSAO_CALCULA_PRODUTO.trimmed() == QLatin1String("2")) {
    TValidacaoItemOrcamento V = ValidaItemOrcamento(Linha, Cadastrado, Mensagens, Estado);
    if (!V.Valido) return V.Resultado;
    TCabecalhoPedido Cabecalho;
    // The discount types are the only header value handed over; the quote's totals are not part of
    // a line's calculation.
    Cabecalho.TIPOS_DESCONTOS_PC_VL = TiposDescontos;
    // The flag is forced on just for the version 2 run and then put back, because Estado outlives
    // this call and version 1 tests the real value below.
    const bool TinhaLinhas = Estado.OrdemTemLinhas;
    Estado.OrdemTemLinhas = true;
    R = CalculaItemV2(Linha, Produto, Cliente, Cabecalho, Config, Estado);
    Estado.OrdemTemLinhas = TinhaLinhas;
  } else {
    const Decimal Q = Linha.QUANTIDADE.value_or(Decimal());
    const Decimal P = Linha.VALORUNITARIO.value_or(Decimal());
    // A missing price stops the line when the quantity is positive or there are no lines yet. With
    // quantity 0, price 0 and lines present, the engine is still run.
    if ((Q > 0 || !Estado.OrdemTemLinhas) && P <= 0) {
      // A typed line without a price yet is not computed, and not refused.
      if (Cadastrado) {
        Aviso(R, Mensagens, MsgPreco::PrecoZero);
        Estado.LinhaInvalida = true;
      }
      return R;
    }
    R = CalculaItemV1(Linha, Produto, Cliente, Estado);
    // Version 1's warning is dropped after the run, while its other results are kept.
    if (!Mensagens) R.Aviso.clear();
  }
  // A quote moves no stock: nothing to stamp on the product.
  R.CarimbaHistorico = false;
  // Even when the engine asks for the line's removal, the quote keeps it.
  R.ApagaLinha = false;
  return R;
}

// ---- Totals ----------------------------------------------------------------------------------

TTotaisOrcamento TotaisDoOrcamento(const std::vector<TLinhaPedido>& Linhas, const Decimal& Desconto) {
  // Lines of 100 net 90 and 50 net 50 with a general discount of 14 give VALORTOTAL 140,
  // VALORTOTALPRODUTOS 150 and DESCONTOPRODUTOS 10, then VALORCDESC 126 and DescontoTotal 24. A
  // line without a net value counts as zero net, so its whole gross amount shows as discount.
  TTotaisOrcamento T;
  for (const TLinhaPedido& L : Linhas) {
    const Decimal Liquido = L.VALORCDESC.value_or(Decimal());
    T.VALORTOTAL += Liquido;
    T.VALORTOTALPRODUTOS += L.VALORTOTAL;
    T.DESCONTOPRODUTOS += L.VALORTOTAL - Liquido;
  }
  T.DESCONTO = Desconto;
  AtualizaTotalAPagar(T);
  return T;
}

void AtualizaTotalAPagar(TTotaisOrcamento& Totais) {
  // This must come first, as the total discount is worked out from the new amount to pay.
  Totais.VALORCDESC = Totais.VALORTOTAL - Totais.DESCONTO;
  Totais.DescontoTotal = Totais.VALORTOTALPRODUTOS - Totais.VALORCDESC;
}

// Linha must hold the values it had when it was counted, so call this before the line changes and
// PoeLinhaNosTotais after it. The general discount itself is not reworked.
void TiraLinhaDosTotais(TTotaisOrcamento& Totais, const TLinhaPedido& Linha) {
  Totais.VALORTOTAL -= Linha.VALORCDESC.value_or(Decimal());
  Totais.VALORTOTALPRODUTOS -= Linha.VALORTOTAL;
  Totais.DESCONTOPRODUTOS -= Linha.VALORTOTAL - Linha.VALORCDESC.value_or(Decimal());
  AtualizaTotalAPagar(Totais);
}

// The mirror of TiraLinhaDosTotais: from a VALORTOTAL of 140, a line whose net goes from 90 to 100
// brings it to 50 and then to 150.
void PoeLinhaNosTotais(TTotaisOrcamento& Totais, const TLinhaPedido& Linha) {
  Totais.VALORTOTAL += Linha.VALORCDESC.value_or(Decimal());
  Totais.VALORTOTALPRODUTOS += Linha.VALORTOTAL;
  Totais.DESCONTOPRODUTOS += Linha.VALORTOTAL - Linha.VALORCDESC.value_or(Decimal());
  AtualizaTotalAPagar(Totais);
}

// ---- General discount ------------------------------------------------------------------------

namespace {

// The order's settings with the order-only rule of the percentage on the whole subtotal left out.
TConfigPrecoPedido ConfigDoOrcamento(const TConfigPrecoPedido& Config) {
  // Works on a copy, so the caller's settings keep the rule for orders.
  TConfigPrecoPedido C = Config;
  C.DESC_GERAL_PED_TODOS_ITENS.clear();
  return C;
}

TCabecalhoPedido CabecalhoDosTotais(const TTotaisOrcamento& Totais) {
  TCabecalhoPedido C;
  C.VALORTOTAL = Totais.VALORTOTAL;
  C.DESCONTO = Totais.DESCONTO;
  C.VALORCDESC = Totais.VALORCDESC;
  C.VALORTOTALPRODUTOS = Totais.VALORTOTALPRODUTOS;
  return C;
}

}  // namespace

Decimal LimiteDescontoGeralOrcamento(const TClienteDesconto& Cliente, const TConfigPrecoPedido& Config) {
  // An empty header is passed, so the limit depends on the customer and the settings, not on the
  // quote's amounts.
  return LimiteDescontoGeral(TCabecalhoPedido(), false, Cliente, Config);
}

Decimal DescontoPorPercentual(const std::vector<TItemDescontoGeral>& Itens, const Decimal& Percentual) {
  return DescontoGeralDosItens(Itens, Percentual);
}

Decimal SomaItensSemPrecoMinimo(const std::vector<TItemDescontoGeral>& Itens) {
  // Lines whose product has an active minimum price are left out: nets of 100 without one and 60
  // with one add up to 100.
  Decimal Soma;
  for (const TItemDescontoGeral& Item : Itens)
    if (Item.PrecoMinimoAtivo.isZero()) Soma += Item.VALORCDESC;
  return Soma;
}

TValidacaoDescontoGeral ValidaDescontoGeralOrcamento(const TTotaisOrcamento& Totais,
                                                     const TContextoDescontoOrcamento& Contexto,
                                                     const TConfigPrecoPedido& Config) {
  // The quote knows no master-user exception and no bound granted at an earlier save.
  TContextoDescontoGeral C;
  C.Master = false;
  C.LiberadoSuperSenha = Contexto.LiberadoSuperSenha;
  C.Percentual = Contexto.Percentual;
  C.Itens = Contexto.Itens;
  C.Cliente = Contexto.Cliente;
  return ValidaDescontoGeral(CabecalhoDosTotais(Totais), C, ConfigDoOrcamento(Config));
}

TValidacaoDescontoGeral SaiDescontoGeralOrcamento(TTotaisOrcamento& Totais, const std::optional<Decimal>& Digitado,
                                                  const TContextoDescontoOrcamento& Contexto,
                                                  const TConfigPrecoPedido& Config) {
  Decimal D = Digitado.value_or(Decimal());
  if (D < 0) D = 0;
  // The typed amount, with missing or negative taken as zero, must be in Totais before the check,
  // which reads it from there. A refusal sets it back to zero, and the amount to pay is refreshed
  // either way.
  Totais.DESCONTO = ACentavos(D);
  TValidacaoDescontoGeral V = ValidaDescontoGeralOrcamento(Totais, Contexto, Config);
  if (V.Recusado) Totais.DESCONTO = 0;
  AtualizaTotalAPagar(Totais);
  return V;
}

TSaidaPercentualOrcamento SaiPercentualOrcamento(TTotaisOrcamento& Totais, const std::optional<Decimal>& Valor,
                                                 const std::optional<Decimal>& ValorNaEntrada,
                                                 const TContextoDescontoOrcamento& Contexto,
                                                 const TConfigPrecoPedido& Config) {
  TSaidaPercentualOrcamento S;
  const Decimal V = Valor.value_or(Decimal());
  // Three outcomes: zero or less removes the discount, a changed percentage is checked and turned
  // into an amount, and one equal to its value on entry leaves the amount alone, so merely passing
  // through the field does not replace an amount typed directly.
  if (V <= 0) {
    S.MostraZero = true;
    Totais.DESCONTO = 0;
  } else if (V != ValorNaEntrada.value_or(Decimal())) {
    // The super password lifts the customer's limit but not the 100 percent ceiling. With a limit
    // of 5, a percentage of 8 passes only when released, and 101 is refused regardless.
    const bool AcimaDoLimite = !Contexto.LiberadoSuperSenha && V > LimiteDescontoGeralOrcamento(Contexto.Cliente, Config);
    if (AcimaDoLimite || V > Cem) {
      S.Aviso = QString::fromUtf8(MsgPreco::DescontoAcima);
      S.Recusado = true;
      S.MostraZero = true;
      Totais.DESCONTO = 0;
    } else {
      // The amount is stored to the cent, half away from zero.
      Totais.DESCONTO = ACentavos(DescontoPorPercentual(Contexto.Itens, V));
    }
  }
  AtualizaTotalAPagar(Totais);
  return S;
}

// ---- Payment terms ---------------------------------------------------------------------------

TRegraPrazo RegraPrazoDoTipo(const QString& Tipo) {
  const QString t = Tipo.trimmed();
  // Guards the reading of the first character: empty or longer text gets the free rule. The
  // letters are matched in capitals only.
  if (t.size() != 1) return TRegraPrazo::Livre;
  switch (t.at(0).toLatin1()) {
    case 'D':
    case 'C': return TRegraPrazo::SemPrazo;
    case 'N': return TRegraPrazo::AFaturar;
    case 'X': return TRegraPrazo::PorValor;
    default: return TRegraPrazo::Livre;
  }
}

// ---- Conversion into a sales order -------------------------------------------------------------

QString RotuloTransferencia(const char* Texto) { return QString::fromUtf8(Texto).leftJustified(18, QLatin1Char(' ')); }

TDecisaoTransferencia ItemTransferivel(bool Cadastrado, bool EstoqueNegativo, const Decimal& Quantidade,
                                       const Decimal& Estoque, const QString& NumOriginal, const QString& Descricao) {
  // The tests run in order: an unregistered item is refused even where negative stock is allowed.
  // Wanting 10 with 4 in stock gives Reduzida with 4; with none in stock it is not transferred,
  // yet Quantidade still says 10, so the caller must go by Decisao.
  TDecisaoTransferencia D;
  D.Quantidade = Quantidade;
  auto Lista = [&](const char* Rotulo) {
    // The label is padded to 18 characters so the part numbers line up, and the closing return
    // ends the entry.
    D.Linha = RotuloTransferencia(Rotulo) + NumOriginal + QStringLiteral("   ") + Descricao + QLatin1Char('\r');
  };
  if (!Cadastrado) {
    D.Decisao = TTransferencia::NaoTransfere;
    Lista("» Não Cadastrado");
  } else if (EstoqueNegativo || Quantidade <= Estoque) {
    D.Decisao = TTransferencia::Transfere;
  } else if (Estoque > 0) {
    D.Decisao = TTransferencia::Reduzida;
    D.Quantidade = Estoque;
    Lista("» Insuficiente");
  } else {
    D.Decisao = TTransferencia::NaoTransfere;
    Lista("» Acabado");
  }
  return D;
}

QString MensagemItensNaoTransferidos(const QStringList& Linhas) {
  // Only exactly one entry gets the singular title; an empty list would still produce the plural
  // one. The entries are joined with nothing between them because they carry their own line ends.
  const QString Titulo = Linhas.size() == 1
                             ? QStringLiteral("O seguinte produto não pode ser transferido corretamente:")
                             : QStringLiteral("Os seguintes produtos não puderam ser transferidos corretamente:");
  return Titulo + QStringLiteral("\r\r") + Linhas.join(QString());
}

Decimal PercentualDescontoDoPedido(const Decimal& Desconto, const Decimal& SomaSemPrecoMinimo) {
  // Avoids a division by zero when no line is free of a minimum price. A discount of 15 over 300
  // gives 5 percent.
  if (SomaSemPrecoMinimo <= 0) return 0;
  return (Desconto * Cem).divide(SomaSemPrecoMinimo, CasasIntermediarias, Rounding::HalfAwayFromZero);
}

Decimal RateioDescontoOrcamento(const Decimal& ValorCDescLinha, const Decimal& Desconto, const Decimal& ValorTotal) {
  if (Desconto <= 0 || ValorTotal <= 0) return 0;
  // Multiplying before dividing means a single rounding: a line of 40 in a quote of 300 with a
  // discount of 15 bears 2. The share keeps the intermediate places and is not cut to cents here.
  return (ValorCDescLinha * Desconto).divide(ValorTotal, CasasIntermediarias, Rounding::HalfAwayFromZero);
}
