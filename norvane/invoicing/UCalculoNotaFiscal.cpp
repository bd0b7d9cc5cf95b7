/*
 * Computes the taxes and totals of an outgoing invoice from lines already valued by
 * ValoraLinhaProduto and ValoraLinhaServico. CalculaTotais splits the discount and charges over
 * the lines with Reparte, then builds each line's ICMS and collects the lines whose ST is charged.
 * The ST comes after that loop because it needs their summed values, IPI and own ICMS;
 * BuscaTipoCalculoST picks the formula, and the result is split back over the same lines. A
 * missing state rate or margin does not stop the computation: it counts as 0 and leaves a warning
 * in the result.
 */
#include "norvane/invoicing/UCalculoNotaFiscal.h"

using plat::Rounding;

namespace {

const QChar CR(13);
const QChar ASPAS('"');

// Turns a percentage into a factor, 18 into 0.18. Eight decimal places keep the rounding of the
// factor well below a cent for ordinary amounts.
Decimal Percentual(const Decimal& Taxa) { return Taxa.divide(100, 8, Rounding::HalfAwayFromZero); }

// Drops the origin digit of a CST, "060" becoming "60". A CSOSN has no such digit, so callers
// compare it whole.
QString SemOrigem(const QString& SitTributaria) { return SitTributaria.mid(1); }

}  // namespace

std::vector<Decimal> Reparte(const Decimal& Total, const std::vector<Decimal>& Partes) {
  std::vector<Decimal> out(Partes.size());
  if (Partes.empty()) return out;
  Decimal soma;
  for (const Decimal& p : Partes) soma += p;
  Decimal dado;
  // Stops before the last part, which takes what is left: 10.00 over three equal parts gives 3.33,
  // 3.33 and 3.34. Rounding all three separately would lose a cent.
  for (std::size_t i = 0; i + 1 < Partes.size(); ++i) {
    out[i] = soma.isZero() ? Decimal() : (Total * Partes[i]).divide(soma, 2, Rounding::HalfAwayFromZero);
    dado += out[i];
  }
  out.back() = Total - dado;
  return out;
}

void TAvisosCalculo::Adiciona(const QString& Texto) {
  // The same lookup can run twice in one computation, as BuscaICMSEstado does for type 2, and its
  // warning must appear once.
  if (!textos_.contains(Texto)) textos_ << Texto;
}

QString AvisoSemTipoCalculoST(const QString& NomeDestinatario) {
  return QStringLiteral("Não foi encontrado o tipo de cálculo de Substituição Tribútaira para este Cliente [") +
         NomeDestinatario + QStringLiteral("]") + CR +
         QStringLiteral("Por favor cadastre o Tipo de Cálculo par o Cliente, acessando o menu ") + ASPAS +
         QStringLiteral("Cadastro -> Cliente -> Cliente.") + ASPAS + CR + CR +
         QStringLiteral("Assumindo cálculo sem substituição tributaria");
}

QString AvisoSemICMSEstado(const QString& UF) {
  return QStringLiteral("Não foi encontrado ICMS para este Estado [") + UF + QStringLiteral("]") + CR +
         QStringLiteral("Por favor cadastre o Estado através do menu ") + ASPAS +
         QStringLiteral("Cadastro -> Nota Fiscal(Estrada/Saida)-> Estado.") + ASPAS + CR + CR +
         QStringLiteral("Assumindo ICMS Interno do Estado para cálculo de impostos.   ICMS = 0,00%");
}

QString AvisoSemMVA(const QString& UF) {
  return QStringLiteral("Não foi encontrado MVA para este Estado [") + UF + QStringLiteral("]") + CR +
         QStringLiteral("Por favor cadastre o Estado e o MVA correspondente através do menu ") + ASPAS +
         QStringLiteral("Cadastro -> Nota Fiscal(Estrada/Saida).") + ASPAS + CR + CR +
         QStringLiteral("Assumindo MVA Fixo para cálculo de impostos.   MVA = 0,00%");
}

TIcmsECfop EscolheIcmsECfop(const TProdutoFiscal& Produto, const TCasoLinha& Caso, const TConfigFiscal& Config,
                            TFonteFiscal& Fonte) {
  // Three cases follow: same state, another state with a company, another state with a person. The
  // last takes its rate from the settings instead of the product. Any client type other than "J"
  // counts as a person.
  const bool mesmoEstado = Config.UfEmpresa == Caso.UfDestinatario;
  const bool empresa = Caso.TipoCliente == QLatin1String("J");
  TIcmsECfop r;
  QString cfopConfig;
  std::optional<int> cfopProduto;
  if (mesmoEstado) {
    r.ICMS = Produto.IcmsDentro.value_or(Decimal());
    cfopProduto = Produto.CdCfop;
    cfopConfig = empresa ? Config.CfopVendaDentro : Config.CfopVendaPFisicaDentro;
  } else if (empresa) {
    r.ICMS = Produto.IcmsFora.value_or(Decimal());
    cfopProduto = Produto.CdCfopFora;
    cfopConfig = Config.CfopVendaFora;
  } else {
    r.ICMS = Config.IcmsVendaPFisica;
    cfopProduto = Produto.CdCfopFora;
    cfopConfig = Config.CfopVendaPFisica;
  }
  if (Caso.CdCfopCabecalho) {
    r.CDCFOP = Caso.CdCfopCabecalho;
    // An empty rate tells the caller to keep the one on the line, so filling a line again does not
    // overwrite it.
    if (!Caso.LinhaNova) r.ICMS.reset();
    return r;
  }
  // The product's own CFOP wins; the configured text is looked up only when the product has none,
  // and the result may still be empty.
  r.CDCFOP = cfopProduto ? cfopProduto : Fonte.CdCfopPorTexto(cfopConfig);
  return r;
}

QString CfopDoServico(const QString& UfEmpresa, const QString& UfDestinatario) {
  return UfEmpresa == UfDestinatario ? QStringLiteral("5933") : QStringLiteral("6933");
}

QString VerificaQuantidadeEPreco(const Decimal& Quant, const Decimal& ValorUnit) {
  // A quantity of 0 is refused, but a unit price of 0 passes.
  if (Quant.sign() <= 0) return QStringLiteral("A Quantidade do Item não pode ser Vazia!");
  if (ValorUnit.sign() < 0) return QStringLiteral("O Valor Unitário do Item não pode ser Vazio!");
  return {};
}

Decimal Centavos(const Decimal& Valor) { return Valor.rounded(2, Rounding::HalfAwayFromZero); }

void ValoraLinhaProduto(TLinhaProduto& Linha) {
  Linha.VALORTOTAL = Centavos(Linha.QUANT * Linha.VALORUNIT);
  // IPI is taken on the total already rounded to the cent, so the order of these two lines
  // matters. 3 x 0.335 gives 1.01, and 10% IPI on it gives 0.10.
  Linha.VALIPI = Centavos(Linha.VALORTOTAL * Percentual(Linha.IPI));
}

void ValoraLinhaServico(TLinhaServico& Linha) { Linha.VALORTOTAL = Centavos(Linha.QUANT * Linha.VALORUNIT); }

bool EhLinhaST(const QString& SitTributaria, bool UsaSubstTrib) {
  if (!UsaSubstTrib) return false;
  const QString cst = SemOrigem(SitTributaria);
  return cst == QLatin1String("10") || cst == QLatin1String("60") || cst == QLatin1String("70") ||
         SitTributaria == QLatin1String("201") || SitTributaria == QLatin1String("202") ||
         SitTributaria == QLatin1String("203") || SitTributaria == QLatin1String("500");
}

bool CobraST(const QString& SitTributaria, bool UsaSubstTrib) {
  // Both exclusions are needed because the same goods are coded "60" after the origin digit in a
  // CST and "500" in a CSOSN.
  return EhLinhaST(SitTributaria, UsaSubstTrib) && SemOrigem(SitTributaria) != QLatin1String("60") &&
         SitTributaria != QLatin1String("500");
}

bool TemICMSProprio(const QString& SitTributaria, bool SimplesNacional) {
  const QString c = SitTributaria.trimmed();
  if (SimplesNacional) return c == QLatin1String("900");
  return SemOrigem(c) != QLatin1String("60") && c != QLatin1String("500");
}

int BuscaTipoCalculoST(const TNotaFiscal& Nota, const TConfigFiscal& Config, TFonteFiscal& Fonte,
                       TAvisosCalculo& Avisos) {
  // The first rule that applies decides. Inside the company's state, or with the setting off, the
  // type is 1 even if another was fixed by hand. After that come the hand-fixed type, the state's
  // own switch and the customer's type.
  if (!Config.UsaSubstTrib || Nota.UF == Config.UfEmpresa) return 1;
  if (Nota.FIXARTIPOCALCULO == QLatin1String("S")) return Nota.CDTIPONFSAIDA;
  const std::optional<TEstadoFiscal> estado = Fonte.Estado(Nota.UF);
  if (!estado || estado->USA_SUBSTTRIB_NOTASAIDA != QLatin1String("S")) return 1;
  const std::optional<TClienteFiscal> cliente =
      Nota.CDCLIENTE ? Fonte.Cliente(*Nota.CDCLIENTE) : std::optional<TClienteFiscal>();
  if (cliente && cliente->CDTIPONFSAIDA) return *cliente->CDTIPONFSAIDA;
  // A registered person without a type falls to 1 silently; a company, or a customer not found,
  // also gets 1 but with a warning.
  if (!cliente || cliente->TIPO != QLatin1String("F")) Avisos.Adiciona(AvisoSemTipoCalculoST(Nota.NOME));
  return 1;
}

Decimal BuscaICMSEstado(const TNotaFiscal& Nota, TFonteFiscal& Fonte, TAvisosCalculo& Avisos) {
  const std::optional<TEstadoFiscal> estado = Fonte.Estado(Nota.UF);
  if (estado && estado->ICMSINTERNO) return *estado->ICMSINTERNO;
  Avisos.Adiciona(AvisoSemICMSEstado(Nota.UF));
  return Decimal();
}

Decimal BuscaMVA(const TNotaFiscal& Nota, const TConfigFiscal& Config, TFonteFiscal& Fonte, TAvisosCalculo& Avisos) {
  // The margin is found by the pair of rates, so a state without an internal rate is searched with
  // 0.
  const Decimal interno = BuscaICMSEstado(Nota, Fonte, Avisos);
  if (std::optional<Decimal> mva = Fonte.Mva(Config.IcmsInterestadualEstado, interno)) return *mva;
  Avisos.Adiciona(AvisoSemMVA(Nota.UF));
  return Decimal();
}

TTotaisNota CalculaTotais(const TNotaFiscal& Nota, const std::vector<TLinhaProduto>& Produtos,
                          const std::vector<TLinhaServico>& Servicos, const TConfigFiscal& Config, TFonteFiscal& Fonte) {
  TTotaisNota t;
  TAvisosCalculo avisos;
  // Products: their values, the discount shares, ICMS.
  Decimal P, pesoBruto, pesoLiq;
  std::vector<Decimal> valores;
  for (const TLinhaProduto& l : Produtos) {
    P += l.VALORTOTAL;
    valores.push_back(l.VALORTOTAL);
    pesoBruto += l.QUANT * l.PESOBRUTO;
    pesoLiq += l.QUANT * l.PESOLIQ;
  }
  // With products worth 0 in all, Reparte would give the whole discount to the last line; passing
  // 0 keeps the lines free of it.
  const std::vector<Decimal> descontos = Reparte(P.isZero() ? Decimal() : Nota.DESCONTO, valores);
  // The freight, insurance and other expenses charged on the invoice are carried by the product
  // lines, each its share.
  const std::vector<Decimal> fretes = Reparte(Nota.VALORFRETE, valores);
  const std::vector<Decimal> seguros = Reparte(Nota.VALORSEGURO, valores);
  const std::vector<Decimal> outras = Reparte(Nota.OUTRASDESPESAS, valores);
  bool temST = false;
  Decimal valorST, ipiST, icmsProprioST;
  std::vector<std::size_t> cobrados;
  std::vector<Decimal> partesB;
  int item = 0;
  for (std::size_t i = 0; i < Produtos.size(); ++i) {
    const TLinhaProduto& l = Produtos[i];
    TValoresLinhaProduto v;
    v.NUMITEM = ++item;
    v.VALORTOTAL = l.VALORTOTAL;
    v.DESCONTO = descontos[i];
    v.FRETE = fretes[i];
    v.SEGURO = seguros[i];
    v.OUTRAS = outras[i];
    v.VALIPI = l.VALIPI;
    t.VALORIPI += l.VALIPI;
    if (l.ICMS.sign() > 0 && TemICMSProprio(l.SITTRIBUTARIA, Config.SimplesNacional)) {
      // Freight the seller charges the buyer in the invoice is part of the ICMS base: each taxed
      // line's base carries its freight share.
      v.BASEICMS = Centavos(l.VALORTOTAL - l.VALORTOTAL * Percentual(l.REDUCAOBASEICMS) - v.DESCONTO + v.FRETE);
      v.VALORICMS = Centavos(v.BASEICMS * Percentual(l.ICMS));
      t.BASECALCICMS += v.BASEICMS;
      t.VALORICMS += v.VALORICMS;
    }
    v.LinhaST = EhLinhaST(l.SITTRIBUTARIA, Config.UsaSubstTrib);
    v.STCobrado = CobraST(l.SITTRIBUTARIA, Config.UsaSubstTrib);
    temST = temST || v.LinhaST;
    if (v.STCobrado) {
      const Decimal parte = l.VALORTOTAL - v.DESCONTO;
      valorST += parte;
      ipiST += l.VALIPI;
      icmsProprioST += v.VALORICMS;
      cobrados.push_back(i);
      // The weight for splitting the ST is the line's net value plus its IPI. cobrados keeps the
      // matching product index, so both vectors must grow together.
      partesB.push_back(parte + l.VALIPI);
    }
    t.Produtos.push_back(v);
  }
  // Services, numbered after the products.
  Decimal S;
  std::vector<Decimal> valoresServ;
  for (const TLinhaServico& l : Servicos) {
    S += l.VALORTOTAL;
    valoresServ.push_back(l.VALORTOTAL);
  }
  const std::vector<Decimal> descontosServ = Reparte(S.isZero() ? Decimal() : Nota.DESCONTOSERV, valoresServ);
  for (std::size_t i = 0; i < Servicos.size(); ++i) {
    TValoresLinhaServico v;
    v.NUMITEM = ++item;
    v.VALORTOTAL = Servicos[i].VALORTOTAL;
    v.DESCONTO = descontosServ[i];
    if (Config.ValorIss.sign() > 0) v.VALORISS = Centavos((v.VALORTOTAL - v.DESCONTO) * Percentual(Config.ValorIss));
    t.VALORISS += v.VALORISS;
    t.Servicos.push_back(v);
  }
  t.VALORTOTALPRODUTOS = P - Nota.DESCONTO;
  // With service printing off, services add nothing to the invoice total, though their lines and
  // ISS are still computed.
  t.VALORTOTALSERVICOS = Config.ImprimeServico ? S - Nota.DESCONTOSERV : Decimal();
  t.CDTIPONFSAIDA = BuscaTipoCalculoST(Nota, Config, Fonte, avisos);
  // Tax substitution: once from B, then split over the charged lines.
  if (temST && !cobrados.empty()) {
    // B takes the invoice's whole freight, insurance and other expenses, not just the shares of
    // the charged lines.
    const Decimal B = valorST + Nota.VALORFRETE + Nota.VALORSEGURO + Nota.OUTRASDESPESAS + ipiST;
    // Type 2 applies the margin and subtracts own ICMS: B 1000, margin 40%, internal rate 18% and
    // own ICMS 120 give a base of 1400 and ST of 252 - 120 = 132. Type 3 charges the rate
    // difference: 18% less 12% on 1000 gives 60, and its base stays 0. Other types leave both at
    // 0.
    if (t.CDTIPONFSAIDA == 2) {
      const Decimal mva = BuscaMVA(Nota, Config, Fonte, avisos);
      const Decimal interno = BuscaICMSEstado(Nota, Fonte, avisos);
      t.BASECALCICMSSUBST = Centavos(B * (Decimal(1) + Percentual(mva)));
      t.VALORICMSSUBST = Centavos(t.BASECALCICMSSUBST * Percentual(interno) - icmsProprioST);
    } else if (t.CDTIPONFSAIDA == 3) {
      const Decimal interno = BuscaICMSEstado(Nota, Fonte, avisos);
      t.VALORICMSSUBST = Centavos((Percentual(interno) - Percentual(Config.IcmsInterestadualEstado)) * B);
    }
    const std::vector<Decimal> bases = Reparte(t.BASECALCICMSSUBST, partesB);
    const std::vector<Decimal> icms = Reparte(t.VALORICMSSUBST, partesB);
    for (std::size_t k = 0; k < cobrados.size(); ++k) {
      // k counts charged lines only; cobrados[k] leads back to the product's place in the full
      // list.
      t.Produtos[cobrados[k]].BASEICMSST = bases[k];
      t.Produtos[cobrados[k]].VALORICMSST = icms[k];
    }
  }
  // ST and IPI are added on top of the goods. Own ICMS and ISS are not, as this sum treats them as
  // contained in the prices.
  t.VALORTOTALNOTA = Nota.VALORFRETE + t.VALORTOTALPRODUTOS + t.VALORTOTALSERVICOS + Nota.VALORSEGURO +
                     Nota.OUTRASDESPESAS + t.VALORICMSSUBST + t.VALORIPI;
  t.QUANTITENS = int(Produtos.size() + Servicos.size());
  t.PESOBRUTOTRANSP = Centavos(pesoBruto);
  t.PESOLIQUIDOTRANSP = Centavos(pesoLiq);
  t.Avisos = avisos.Textos();
  return t;
}
