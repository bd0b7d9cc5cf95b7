// Pricing of a sales order over plain records: see UCalculoPedido.h.
#include "norvane/sales/UCalculoPedido.h"

using plat::Decimal;
using plat::Rounding;

namespace {

// Namespace-scope constants shared by the percentage arithmetic below. A rate is held as a plain
// percent, so 10 means ten percent and has to be multiplied by UmCentesimo before it acts as a
// factor.
const Decimal Cem = 100;
const Decimal UmCentesimo = Decimal::fromUnscaled(1, 2);  // x / 100 without a division

// A division whose result is compared at the cent or used in a further step.
Decimal Divide(const Decimal& A, const Decimal& B) {
  // B must not be zero. Each caller tests the quantity or the total first.
  return A.divide(B, CasasIntermediarias, Rounding::HalfAwayFromZero);
}

// A division whose result is stored in a money column: to the cent, half away from zero.
Decimal DivideACentavos(const Decimal& A, const Decimal& B) {
  return A.divide(B, 2, Rounding::HalfAwayFromZero);
}

// The length is tested before at(1), which must not be called beyond the end of the text. An empty
// or one-letter setting therefore means discounts as amounts.
bool ModoPercentual(const TCabecalhoPedido& Pedido) {
  return Pedido.TIPOS_DESCONTOS_PC_VL.size() >= 2 && Pedido.TIPOS_DESCONTOS_PC_VL.at(1) == QLatin1Char('P');
}

// All three conditions must hold before TXDESCONTO may be used: a chosen customer, the discount
// flag and a class. A rate left in the record without them has no effect.
bool ClienteComClasse(const TClienteDesconto& Cliente) {
  return Cliente.ClienteAtual != 0 && Cliente.DESCONTOHBL == QLatin1String("S") && Cliente.CDDESCONTO.has_value();
}

}  // namespace

// Negative values round away from zero too: 2.345 becomes 2.35 and -2.345 becomes -2.35.
Decimal ACentavos(const Decimal& Valor) { return Valor.rounded(2, Rounding::HalfAwayFromZero); }

QString MsgPreco::AbaixoPrecoMinimo(const QString& Descricao) {
  return QStringLiteral("Preço de venda do produto [") + Descricao + QStringLiteral("] abaixo do preço mínimo!");
}

// ---- Line calculation ----------------------------------------------------------------------------

Decimal PrecoMinimoAtivo(const TProdutoPreco& Produto) {
  // The result 0 doubles as "no minimum", which is how callers test it with isZero. A product
  // flagged 'S' with PRECOMINIMO 0 therefore counts as having none.
  return Produto.PRECOMINIMOHBL == QLatin1String("S") ? Produto.PRECOMINIMO : Decimal();
}

Decimal TaxaDescontoClienteProduto(const TClienteDesconto& Cliente, const TProdutoPreco& Produto,
                                   const TConfigPrecoPedido& Config) {
  // Customer, product and settings must all agree. TaxaDescontoClienteCadastro looks at the
  // customer alone, so the same customer can have a rate there and 0 here.
  if (ClienteComClasse(Cliente) && Produto.DESCONTOCLIENTEHBL == QLatin1String("S") &&
      Config.PERMITE_DESCONTO_CLIENTE_CAD == QLatin1String("S"))
    return Cliente.TXDESCONTO;
  return 0;
}

Decimal TaxaDescontoClienteCadastro(const TClienteDesconto& Cliente) {
  return ClienteComClasse(Cliente) ? Cliente.TXDESCONTO : Decimal();
}

bool AplicaDescontoPadrao(const TLinhaPedido& Linha, TEstadoCalculoLinha& Estado) {
  // A line is due when it was never computed, or when product, grade, customer or quantity differ
  // from the trackers. The trackers are read and not updated here, so the caller must set them to
  // the line's former values beforehand.
  const bool Devido = !Linha.VALORCDESC.has_value() || Linha.CDPRODUTO != Estado.ProdutoAnterior ||
                      Linha.CDGRADE != Estado.GradeAnterior || Estado.ClienteMudou ||
                      Linha.QUANTIDADE.value_or(Decimal()) != Estado.QuantidadeAnterior;
  // The test above has already read the mark, so clearing it now cannot affect this line. In a
  // full recomputation it stays set, because the lines still to come must see the customer change
  // too.
  if (!Estado.RecalculoCompleto) Estado.ClienteMudou = false;
  return Devido;
}

// Works in a fixed order: fill empty cells, refuse bad values, compute gross and floor price, put
// in the default discount if due, hold the net price against the floor, then store the net values.
// An early return leaves the amounts not yet reached as they were, and Posta tells whether cells
// changed before it still need posting.
TResultadoCalculoLinha CalculaItemV2(TLinhaPedido& Linha, const TProdutoPreco& Produto,
                                     const TClienteDesconto& Cliente, const TCabecalhoPedido& Pedido,
                                     const TConfigPrecoPedido& Config, TEstadoCalculoLinha& Estado) {
  TResultadoCalculoLinha R;
  if (!Estado.OrdemTemLinhas) return R;
  // A full recomputation shows no warning of this version.
  auto Avisa = [&](const QString& Texto) {
    if (!Estado.RecalculoCompleto) R.Aviso = Texto;
  };

  // The line must be valid: empty cells become 0 (and are posted).
  Estado.LinhaInvalida = false;
  if (!Linha.QUANTIDADE) {
    Linha.QUANTIDADE = Decimal();
    R.Posta = true;
  }
  if (!Linha.VALORUNITARIO) {
    Linha.VALORUNITARIO = Decimal();
    R.Posta = true;
  }
  // Both discount cells are zeroed together, since DESCONTOUNIT is derived from DESCONTO. Filling
  // the three cells here also makes the dereferences further down valid.
  if (!Linha.DESCONTO) {
    Linha.DESCONTO = Decimal();
    Linha.DESCONTOUNIT = Decimal();
    R.Posta = true;
  }
  const Decimal Q = *Linha.QUANTIDADE;
  const Decimal P = *Linha.VALORUNITARIO;
  if (*Linha.DESCONTO < 0) {
    Avisa(QString::fromUtf8(MsgPreco::DescontoNegativo));
    return R;
  }
  // An empty price was turned into 0 above and ends here as well. Posta is taken back because the
  // line is to be deleted, even if an empty cell had already asked for posting.
  if (P <= 0) {
    Avisa(QString::fromUtf8(MsgPreco::PrecoZero));
    R.ApagaLinha = true;
    R.Posta = false;
    Estado.LinhaInvalida = true;
    return R;
  }
  // Past this point Q is positive, which every division by Q below relies on. With the stock sold
  // out the quantity is left as it is and no warning is given.
  if (Q <= 0) {
    if (!Estado.EstoqueEsgotado) {
      Avisa(QString::fromUtf8(MsgPreco::QuantidadeZero));
      Linha.QUANTIDADE = Estado.QuantidadeAnterior;
      R.Foco = TColunaFoco::Quantidade;
      R.Posta = true;
    }
    return R;
  }

  // A discount a master user kept stays frozen for everybody else.
  if (Linha.ACEITODESCONTOMAIOR == QLatin1String("S") && !Estado.Master) {
    R.Posta = true;
    return R;
  }

  const bool Percentual = ModoPercentual(Pedido);
  // Gross total from the unit price at four decimal places (half away from zero), stored to the cent.
  Linha.VALORTOTAL = ACentavos(Q * P.rounded(4, Rounding::HalfAwayFromZero));
  Linha.PRECOCUSTO = ACentavos(Q * Produto.PRECOCUSTO);

  // The customer's default discount c and the floor unit price f.
  Decimal C = TaxaDescontoClienteProduto(Cliente, Produto, Config);
  Decimal F;
  // In percentage mode C stays a percent; otherwise it becomes an amount, so that it can go
  // straight into DESCONTO. With a gross of 200, a rate of 10 and Q 4, F is 45 in both modes,
  // while C ends as 10 or as 20.
  if (Percentual) {
    F = Divide(Linha.VALORTOTAL * (Cem - C) * UmCentesimo, Q);
  } else {
    C = Linha.VALORTOTAL * C * UmCentesimo;
    F = Divide(Linha.VALORTOTAL - C, Q);
  }
  const Decimal Minimo = PrecoMinimoAtivo(Produto);
  // The minimum price can lower the floor but not raise it. With F at 45, a minimum of 40 gives a
  // floor of 40, and a minimum of 48 leaves 45.
  if (!Minimo.isZero() && Minimo < F) F = Minimo;

  // Replaces whatever discount the line held, typed ones included. It must come before the floor
  // check, which reads DESCONTO, and be called once per calculation because it may clear
  // ClienteMudou.
  if (AplicaDescontoPadrao(Linha, Estado)) {
    Linha.DESCONTO = ACentavos(C);
    Linha.DESCONTOUNIT = DivideACentavos(*Linha.DESCONTO, Q);
  }

  // The net unit price e.
  auto PrecoLiquido = [&]() {
    return Percentual ? Divide((Cem - *Linha.DESCONTO) * UmCentesimo * Linha.VALORTOTAL, Q)
                      : Divide(Linha.VALORTOTAL - *Linha.DESCONTO, Q);
  };
  // Floor and net price are compared at 2 decimal places.
  if (ACentavos(F) > ACentavos(PrecoLiquido())) {
    if (!Estado.Master) {
      // If the price itself lies above the floor, some discount was possible and the typed one was
      // too large. Otherwise the price leaves no room for a discount at all, hence the other text.
      Avisa(QString::fromUtf8(ACentavos(P) > ACentavos(F) ? MsgPreco::DescontoAcima : MsgPreco::NaoAceitaDesconto));
      // Set again after AplicaDescontoPadrao may have cleared it, so the next calculation puts the
      // customer's default discount back in place of the 0 stored here. This calculation goes on
      // and stores the net at the full gross.
      Estado.ClienteMudou = true;
      Linha.DESCONTO = Decimal();
      Linha.DESCONTOUNIT = Decimal();
      R.Foco = TColunaFoco::DescontoUnitario;
    } else {
      // A master user may go below the floor, but not give away the whole line: a discount of 100
      // percent, or of the full gross amount, goes back to 0.
      const bool Excede = Percentual ? *Linha.DESCONTO >= Cem : *Linha.DESCONTO >= Linha.VALORTOTAL;
      if (Excede) {
        Avisa(QString::fromUtf8(MsgPreco::DescontoAcimaLimite));
        Linha.DESCONTO = Decimal();
        Linha.DESCONTOUNIT = Decimal();
      }
      // This mark is what makes later calculations by other users return early. It is set even
      // when the discount was just reset to 0.
      Linha.ACEITODESCONTOMAIOR = QStringLiteral("S");
      if (Estado.Listando && !Estado.RecalculoCompleto) {
        Estado.LinhaListada = true;
        Estado.PisoLinhaListada = F;
        Estado.MostraListaDescontos = true;
      }
    }
  }

  // The amount mode needs no rounding as long as DESCONTO holds cents, because the gross is
  // already rounded. Once VALORCDESC has a value, AplicaDescontoPadrao no longer takes the line
  // for a new one.
  Linha.VALORCDESC = Percentual ? ACentavos((Cem - *Linha.DESCONTO) * UmCentesimo * Linha.VALORTOTAL)
                                : Linha.VALORTOTAL - *Linha.DESCONTO;
  // Rounded on its own, so multiplying it by the quantity need not give VALORCDESC back: 10.00
  // over 3 pieces stores 3.33. Totals have to be built from VALORCDESC.
  Linha.VALORUNITARIOCDESC = DivideACentavos(*Linha.VALORCDESC, Q);
  R.CarimbaHistorico = true;
  R.Posta = true;
  return R;
}

// Stores the discount as an amount, whatever the line-discount mode, and corrects it after
// computing the net instead of checking a floor first. Unlike version 2, it gives its warnings
// during a full recomputation too.
TResultadoCalculoLinha CalculaItemV1(TLinhaPedido& Linha, const TProdutoPreco& Produto,
                                     const TClienteDesconto& Cliente, TEstadoCalculoLinha& Estado) {
  TResultadoCalculoLinha R;
  const Decimal Q = Linha.QUANTIDADE.value_or(Decimal());
  const Decimal P = Linha.VALORUNITARIO.value_or(Decimal());
  if (Q <= 0) {
    // Without lines there is nothing to compute; a sold-out line waits for its product choice.
    if (!Estado.OrdemTemLinhas || Estado.EstoqueEsgotado) return R;
    R.Aviso = QString::fromUtf8(MsgPreco::QuantidadeZero);
    Linha.QUANTIDADE = Estado.QuantidadeAnterior;
    R.Foco = TColunaFoco::Quantidade;
    R.Posta = true;
    return R;
  }
  // The line is kept, not deleted as in version 2. LinhaInvalida is only ever set here, so the
  // caller has to pass it in cleared.
  if (P <= 0) {
    R.Aviso = QString::fromUtf8(MsgPreco::PrecoZero);
    Estado.LinhaInvalida = true;
    return R;
  }
  if (!Linha.DESCONTO) Linha.DESCONTO = Decimal();
  if (!Linha.DESCONTOUNIT) Linha.DESCONTOUNIT = Decimal();

  Linha.VALORTOTAL = ACentavos(Q * P);
  // The line's cost, so that the order's coded cost total holds what its lines cost.
  Linha.PRECOCUSTO = ACentavos(Q * Produto.PRECOCUSTO);
  // The flag alone decides here, not PrecoMinimoAtivo: a product flagged 'S' with a minimum of 0
  // still accepts discounts in this version.
  const bool ComMinimo = Produto.PRECOMINIMOHBL == QLatin1String("S");
  const Decimal MinimoACentavos = ACentavos(Produto.PRECOMINIMO);
  // Captures by reference and reads DESCONTO at each call, so the check at the end sees the
  // discount as it stands after the steps between.
  auto PrecoLiquidoACentavos = [&]() { return DivideACentavos(Linha.VALORTOTAL - *Linha.DESCONTO, Q); };

  if (ComMinimo) {
    // The exact opposite of the test in AplicaDescontoPadrao, written out here because that
    // function may also clear ClienteMudou. On an unchanged line the typed discount survives.
    const bool Inalterada = Linha.VALORCDESC.has_value() && Linha.CDPRODUTO == Estado.ProdutoAnterior &&
                            Linha.CDGRADE == Estado.GradeAnterior && !Estado.ClienteMudou &&
                            Q == Estado.QuantidadeAnterior;
    if (!Inalterada) {
      // The class rate, whatever the setting of the default discount says.
      const Decimal Taxa = ClienteComClasse(Cliente) && Produto.DESCONTOCLIENTEHBL == QLatin1String("S")
                               ? Cliente.TXDESCONTO
                               : Decimal();
      // A changed line whose net price already sits exactly at the minimum keeps its discount,
      // unless the customer changed.
      if (PrecoLiquidoACentavos() != MinimoACentavos || Estado.ClienteMudou) {
        Linha.DESCONTO = ACentavos(Linha.VALORTOTAL * Taxa * UmCentesimo);
        Linha.DESCONTOUNIT = DivideACentavos(*Linha.DESCONTO, Q);
      }
    }
  }

  Linha.VALORCDESC = Linha.VALORTOTAL - *Linha.DESCONTO;
  Linha.VALORUNITARIOCDESC = DivideACentavos(*Linha.VALORCDESC, Q);

  // Without a minimum price the product takes no discount at all, so the net values just stored
  // are put back to the gross.
  if (!ComMinimo && !Linha.DESCONTO->isZero()) {
    R.Aviso = QString::fromUtf8(MsgPreco::NaoAceitaDesconto);
    Linha.VALORCDESC = Linha.VALORTOTAL;
    Linha.VALORUNITARIOCDESC = DivideACentavos(*Linha.VALORCDESC, Q);
    Linha.DESCONTO = Decimal();
    Linha.DESCONTOUNIT = Decimal();
  }
  // The net is raised to the minimum and the discount worked back from it. Two pieces at 50 with a
  // discount of 30 and a minimum of 40 give 35 each, so the net becomes 80, the discount 20 and
  // its unit share 10.
  if (ComMinimo && PrecoLiquidoACentavos() < MinimoACentavos) {
    R.Aviso = MsgPreco::AbaixoPrecoMinimo(Linha.DESCRICAO);
    Linha.VALORCDESC = ACentavos(Q * Produto.PRECOMINIMO);
    Linha.VALORUNITARIOCDESC = DivideACentavos(*Linha.VALORCDESC, Q);
    Linha.DESCONTO = Linha.VALORTOTAL - *Linha.VALORCDESC;
    Linha.DESCONTOUNIT = DivideACentavos(*Linha.DESCONTO, Q);
  }
  R.Posta = true;
  return R;
}

TResultadoCalculoLinha CalculaItem(TLinhaPedido& Linha, const TProdutoPreco& Produto,
                                   const TClienteDesconto& Cliente, const TCabecalhoPedido& Pedido,
                                   const TConfigPrecoPedido& Config, TEstadoCalculoLinha& Estado) {
  // Blanks around the setting are ignored, so " 2 " also chooses version 2. An empty setting gives
  // version 1.
  if (Config.VERSAO_CALCULA_PRODUTO.trimmed() == QLatin1String("2"))
    return CalculaItemV2(Linha, Produto, Cliente, Pedido, Config, Estado);
  return CalculaItemV1(Linha, Produto, Cliente, Estado);
}

// ---- General discount ----------------------------------------------------------------------------

Decimal LimiteDescontoGeral(const TCabecalhoPedido& Pedido, bool Master, const TClienteDesconto& Cliente,
                            const TConfigPrecoPedido& Config) {
  // The granted amount is turned into a percent of the current subtotal: 50 granted on 400 is
  // 12.5. The limit thus moves when lines change, and the zero test prevents a division by zero.
  if (!Master && Pedido.DESCONTOMAXIMO) {
    if (Pedido.VALORTOTAL.isZero()) return 0;
    return Divide(*Pedido.DESCONTOMAXIMO * Cem, Pedido.VALORTOTAL);
  }
  return TaxaDescontoClienteCadastro(Cliente).isZero() ? Config.LIMITE_PORCENT_DESC_CLI_NAO
                                                        : Config.LIMITE_PORCENT_DESC_CLI_CAD;
}

Decimal DescontoGeralDosItens(const std::vector<TItemDescontoGeral>& Itens, const Decimal& Percentual) {
  Decimal Soma;
  // Lines with a minimum price in force add nothing. At 10 percent, a line of 100 without one and
  // a line of 50 with one give 10. The sum is not rounded, so callers round once at the end.
  for (const TItemDescontoGeral& Item : Itens)
    if (Item.PrecoMinimoAtivo.isZero()) Soma += Item.VALORCDESC * Percentual * UmCentesimo;
  return Soma;
}

Decimal DescontoPermitido(const TCabecalhoPedido& Pedido, const std::vector<TItemDescontoGeral>& Itens,
                          const Decimal& Percentual, const TConfigPrecoPedido& Config) {
  if (Config.DESC_GERAL_PED_TODOS_ITENS == QLatin1String("S")) return Pedido.VALORTOTAL * Percentual * UmCentesimo;
  return DescontoGeralDosItens(Itens, Percentual);
}

Decimal RateioDescontoGeral(const TCabecalhoPedido& Pedido, const Decimal& ValorCDescLinha,
                            const Decimal& PrecoMinimoAtivoDaLinha, const TConfigPrecoPedido& Config) {
  // The divisor must match the lines that share the discount: the whole subtotal here,
  // VALORTOTALPRODSEMPMIN below. Each share is rounded by itself, so a discount of 1.00 over three
  // lines of 10.00 gives 0.33 each, 0.99 together.
  if (Config.DESC_GERAL_PED_TODOS_ITENS == QLatin1String("S")) {
    if (Pedido.DESCONTO > 0 && Pedido.VALORTOTAL > 0)
      return DivideACentavos(ValorCDescLinha * Pedido.DESCONTO, Pedido.VALORTOTAL);
    return 0;
  }
  if (Pedido.DESCONTO > 0 && Pedido.VALORTOTALPRODSEMPMIN > 0) {
    if (!PrecoMinimoAtivoDaLinha.isZero()) return 0;
    return DivideACentavos(ValorCDescLinha * Pedido.DESCONTO, Pedido.VALORTOTALPRODSEMPMIN);
  }
  return 0;
}

TValidacaoDescontoGeral ValidaDescontoGeral(const TCabecalhoPedido& Pedido, const TContextoDescontoGeral& Contexto,
                                            const TConfigPrecoPedido& Config) {
  TValidacaoDescontoGeral V;
  const Decimal& D = Pedido.DESCONTO;
  const Decimal& Total = Pedido.VALORTOTAL;
  // The zero test lets an order with subtotal 0 and no discount pass instead of being refused as
  // "equal to the total".
  if (D >= Total && !D.isZero()) {
    V.Recusado = true;
    V.Aviso = QString::fromUtf8(MsgPreco::DescontoMaiorQueTotal);
    return V;
  }
  if (D.isZero() || Total.isZero()) return V;
  // The granted amount replaces the percentage limit entirely: neither the supervisor's grant nor
  // the "%" edit is looked at on this path.
  if (!Contexto.Master && Pedido.DESCONTOMAXIMO) {
    // A non-master user keeps within what the master user granted.
    if (D > *Pedido.DESCONTOMAXIMO) {
      V.Recusado = true;
      V.Aviso = QString::fromUtf8(MsgPreco::DescontoAcima);
    }
    return V;
  }
  // With a limit of 5 percent, 200 of eligible lines and an allowance of 0.05, the bound is 10.05:
  // that amount passes and 10.06 is refused.
  const Decimal Permitido =
      DescontoPermitido(Pedido, Contexto.Itens, LimiteDescontoGeral(Pedido, Contexto.Master, Contexto.Cliente, Config),
                        Config);
  // The discount and its limit plus the rounding allowance are compared at 2 decimal places.
  const bool AcimaDoLimite = !Contexto.Master && !Contexto.LiberadoSuperSenha &&
                             ACentavos(D) > ACentavos(Config.VALOR_ACERTINHO_MENOS + Permitido);
  // Applies to master users and after a supervisor's grant as well.
  const bool PercentualAcima = Contexto.Percentual && *Contexto.Percentual > Cem;
  if (AcimaDoLimite || PercentualAcima) {
    V.Recusado = true;
    V.Aviso = QString::fromUtf8(MsgPreco::DescontoAcima);
    V.ZeraPercentual = true;
  }
  return V;
}

TSaidaDescontoGeral SaiDescontoGeral(TCabecalhoPedido& Pedido, const std::optional<Decimal>& Digitado,
                                     const Decimal& DescontoNaEntrada, const TContextoDescontoGeral& Contexto,
                                     const TConfigPrecoPedido& Config) {
  TSaidaDescontoGeral S;
  Decimal D = Digitado.value_or(Decimal());
  if (D < 0) D = 0;
  // Must be stored before the check, since ValidaDescontoGeral reads the amount from the header.
  Pedido.DESCONTO = ACentavos(D);
  S.Validacao = ValidaDescontoGeral(Pedido, Contexto, Config);
  S.ZeraPercentual = S.Validacao.ZeraPercentual;
  // Comes before the comparison with the entry amount, so a refused entry counts as 0 there. The
  // totals at the end are computed from this 0 too.
  if (S.Validacao.Recusado) Pedido.DESCONTO = 0;
  // Amount and amount at entry compared at 2 decimal places.
  if (ACentavos(Pedido.DESCONTO) != ACentavos(DescontoNaEntrada)) S.ZeraPercentual = true;
  Pedido.VALORCDESC = Pedido.VALORTOTAL - Pedido.DESCONTO;
  Pedido.DESCONTOTOTAL = Pedido.VALORTOTALPRODUTOS - Pedido.VALORCDESC;
  return S;
}

TSaidaPercentualDesconto SaiPercentualDesconto(TCabecalhoPedido& Pedido, const std::optional<Decimal>& Valor,
                                               const std::optional<Decimal>& ValorNaEntrada,
                                               const TContextoDescontoGeral& Contexto,
                                               const TConfigPrecoPedido& Config) {
  TSaidaPercentualDesconto S;
  const Decimal V = Valor.value_or(Decimal());
  if (V <= 0) {
    // An empty edit does not clear the discount at this step, nor does it when EFETIVADO is 'S'.
    if (Valor && Pedido.EFETIVADO != QLatin1String("S")) Pedido.DESCONTO = 0;
    S.MostraZero = true;
  }
  // An unchanged percentage leaves DESCONTO alone, so merely passing through the edit does not
  // replace an amount typed in "DESC.". Empty and 0 count as the same value.
  if (V != ValorNaEntrada.value_or(Decimal())) {
    const bool AcimaDoLimite = !Contexto.Master && !Contexto.LiberadoSuperSenha &&
                               V > LimiteDescontoGeral(Pedido, Contexto.Master, Contexto.Cliente, Config);
    // Exactly 100 is refused here, for master users too, whereas ValidaDescontoGeral refuses a
    // percentage only above 100.
    if (AcimaDoLimite || V >= Cem) {
      S.Aviso = QString::fromUtf8(MsgPreco::DescontoAcima);
      S.Recusado = true;
      S.MostraZero = true;
      Pedido.DESCONTO = 0;
    } else {
      // The discount amount is stored to the cent, half away from zero.
      Pedido.DESCONTO = ACentavos(DescontoPermitido(Pedido, Contexto.Itens, V, Config));
    }
  }
  Pedido.VALORCDESC = Pedido.VALORTOTAL - Pedido.DESCONTO;
  Pedido.DESCONTOTOTAL = Pedido.VALORTOTALPRODUTOS - Pedido.VALORCDESC;
  return S;
}

TConfereDescontoMaximo ConfereDescontoMaximo(TCabecalhoPedido& Pedido, const Decimal& TotalNoInicioDaAlteracao,
                                             bool Master) {
  TConfereDescontoMaximo C;
  // A subtotal equal to the one at the start passes. Past this line DESCONTOMAXIMO is known to
  // hold a value and the user is not a master user.
  if (Pedido.VALORTOTAL >= TotalNoInicioDaAlteracao || Master || !Pedido.DESCONTOMAXIMO) return C;
  C.Passa = false;
  C.Aviso = QString::fromUtf8(MsgPreco::TotalDiminuido);
  // With the grant gone, LimiteDescontoGeral falls back to the percentages of the settings for
  // this order.
  Pedido.DESCONTOMAXIMO.reset();
  Pedido.DESCONTO = 0;
  Pedido.VALORCDESC = Pedido.VALORTOTAL;
  Pedido.DESCONTOTOTAL = Pedido.VALORTOTALPRODUTOS - Pedido.VALORCDESC;
  return C;
}

TDivisaoDescontoGeral DivideDescontoGeral(const TCabecalhoPedido& Pedido, bool Master, const TClienteDesconto& Cliente,
                                          const std::vector<TItemDescontoGeral>& Itens,
                                          const TConfigPrecoPedido& Config) {
  // With a discount of 12, 10 permitted and an allowance of 0.50, DESCONTO_SUPERSENHA is 1.50 and
  // DESCONTO_ARREDONDAMENTO 0.50. The second is computed from the already rounded first, so the
  // two add up to the excess of 2.00.
  const Decimal Permitido = DescontoGeralDosItens(Itens, LimiteDescontoGeral(Pedido, Master, Cliente, Config));
  TDivisaoDescontoGeral D;
  // Both parts are kept at 2 decimal places, half away from zero.
  D.DESCONTO_SUPERSENHA = ACentavos(Pedido.DESCONTO - (Config.VALOR_ACERTINHO_MENOS + Permitido));
  D.DESCONTO_ARREDONDAMENTO = ACentavos((Pedido.DESCONTO - Permitido) - D.DESCONTO_SUPERSENHA);
  if (D.DESCONTO_ARREDONDAMENTO < 0) D.DESCONTO_ARREDONDAMENTO = 0;
  return D;
}
