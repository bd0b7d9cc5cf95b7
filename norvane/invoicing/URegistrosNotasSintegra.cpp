/*
 * Turns one invoice held in memory into the text lines of its Sintegra records 50 and 54. For
 * record 50 the items are first summed into groups held in an ordered map; for record 54 each item
 * gives its own line. Amounts known only for the whole invoice, such as expenses, discount and
 * IPI, are shared out in proportion to the value of the group or item. Outgoing freight is the
 * exception: FretesDosItens splits it per line first, and both outgoing functions use that split.
 * Amounts stay unrounded to cents until ValorRegistroSintegra writes them.
 */
#include "norvane/invoicing/URegistrosNotasSintegra.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/invoicing/UCalculoNotaFiscal.h"
#include "norvane/invoicing/UnitSintegra.h"

using plat::Decimal;
using plat::Rounding;

namespace {

// The shares of a part of the invoice: X x Percentual(total, part) / 100, kept at the decimals of
// the dividing routines. The part's percentage is worked out once for all the amounts it shares.
class Rateio {
 public:
  // A part of 30 in a total of 120 is 25 percent, so an amount of 10 gives that part 2.50.
  Rateio(const Decimal& Parte, const Decimal& Total) : percentual_(Percentual(Total, Parte)) {}
  Decimal operator()(const Decimal& X) const {
    if (X.isZero() || percentual_.isZero()) return Decimal(0);
    return (X * percentual_).divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
  }

 private:
  Decimal percentual_;
};

Decimal Parcela(const Decimal& X, const Decimal& Parte, const Decimal& Total) { return Rateio(Parte, Total)(X); }

// Returns percentage times value, not yet divided by 100: 10% on 200.00 gives 2000. The record 50
// functions sum these per group and divide once, so rounding happens once per group and not once
// per item.
Decimal Reducao(const ItemNotaCompraSintegra& i) { return i.ReducaoBICMS * i.ValorTotal; }
Decimal Reducao(const ItemNotaSaidaSintegra& i) { return i.ReducaoBICMS * i.ValorTotal; }
Decimal Porcento(const Decimal& Taxa, const Decimal& Valor) {
  return (Taxa * Valor).divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
}

// "DD/MM/YYYY".
QString Data(const QDate& d) {
  // An invalid date gives an empty string. The digits are placed by hand with leading zeros: 5
  // March 2024 becomes "05/03/2024".
  if (!d.isValid()) return QString();
  int dia = 0, mes = 0, ano = 0;
  d.getDate(&ano, &mes, &dia);
  const char t[] = {char('0' + dia / 10), char('0' + dia % 10), '/', char('0' + mes / 10), char('0' + mes % 10), '/',
                    char('0' + ano / 1000 % 10), char('0' + ano / 100 % 10), char('0' + ano / 10 % 10),
                    char('0' + ano % 10)};
  return QString::fromLatin1(t, 10);
}

// The discount of an outgoing line or group: the product discount for goods, the service discount
// for services, in proportion to its value.
Decimal DescontoSaida(const NotaSaidaSintegra& n, const QString& ProdOuServ, const Decimal& Valor) {
  // The discount is added back to the total to get the sum before discount. With products at 90.00
  // and a discount of 10.00, a line of 50.00 is half of 100.00 and takes 5.00.
  if (ProdOuServ == QLatin1String("P"))
    return Parcela(n.Desconto, Valor, n.ValorTotalProdutos + n.Desconto);
  return Parcela(n.DescontoServ, Valor, n.ValorTotalServicos + n.DescontoServ);
}

// The common divisor for amounts that goods and services share: both totals with both discounts
// added back.
Decimal TotalRateioSaida(const NotaSaidaSintegra& n) {
  return n.ValorTotalProdutos + n.ValorTotalServicos + n.Desconto + n.DescontoServ;
}

// The record 54 of one item from its amounts.
QString Linha54(const QString& CNPJ, const QString& Modelo, const QString& Serie, const QString& NumNota,
                const QString& CFOP, const QString& CST, int NumItem, int CdProduto, const Decimal& Quant,
                const Decimal& Valor, const Decimal& DescontoDespesa, const Decimal& Base, const Decimal& BaseST,
                const Decimal& TaxaIPI, const Decimal& Aliquota) {
  // The IPI amount is worked out here from the item's value, so 5% on 200.00 gives 10.00. Porcento
  // multiplies its two arguments, so their order makes no difference.
  return MontaRegistro54(CNPJ, Modelo, Serie, NumNota, CFOP, CST, QString::number(NumItem),
                         ZerosAEsquerda(14, QString::number(CdProduto)), ValorRegistroSintegra(Quant, 3),
                         ValorRegistroSintegra(Valor), ValorRegistroSintegra(DescontoDespesa),
                         ValorRegistroSintegra(Base), ValorRegistroSintegra(BaseST),
                         ValorRegistroSintegra(Porcento(Valor, TaxaIPI)), ValorRegistroSintegra(Aliquota));
}

// Each item's share of the outgoing invoice's freight, as the invoice gave it to its lines: the
// product lines carry it in proportion to their values, to the cent, the last line (by item
// number) taking the remainder; a service line carries none. An invoice of services only spreads
// it over its service lines the same way, so that its records still hold it.
std::vector<Decimal> FretesDosItens(const NotaSaidaSintegra& n) {
  std::vector<std::size_t> ordem;
  for (std::size_t i = 0; i < n.Itens.size(); ++i)
    if (n.Itens[i].ProdOuServ == QLatin1String("P")) ordem.push_back(i);
  if (ordem.empty())
    for (std::size_t i = 0; i < n.Itens.size(); ++i) ordem.push_back(i);
  // The line that takes the remainder must be the one with the highest item number, whatever order
  // the items were read in. Three equal lines sharing 10.00 get 3.33, 3.33 and 3.34.
  std::stable_sort(ordem.begin(), ordem.end(),
                   [&](std::size_t a, std::size_t b) { return n.Itens[a].NumItem < n.Itens[b].NumItem; });
  std::vector<Decimal> valores;
  for (std::size_t i : ordem) valores.push_back(n.Itens[i].ValorTotal);
  const std::vector<Decimal> partes = Reparte(n.ValorFrete, valores);
  std::vector<Decimal> fretes(n.Itens.size());
  // Puts each share back at its item's original index, so callers can read fretes[k] beside
  // Itens[k]. Items left out of ordem keep zero.
  for (std::size_t k = 0; k < ordem.size(); ++k) fretes[ordem[k]] = partes[k];
  return fretes;
}

// The ICMS rate of an outgoing line's own ICMS: 0 for goods whose ICMS was withheld earlier.
Decimal AliquotaPropria(const ItemNotaSaidaSintegra& i) { return TemICMSProprio(i.SitTributaria) ? i.ICMS : Decimal(0); }

}  // namespace

// The two rounding steps can differ from a single one: 2.00495 first becomes 2.0050 and then 2.01,
// while rounding straight to cents would give 2.00.
QString ValorRegistroSintegra(const Decimal& Valor, int Decimais) {
  // The amount in cents (thousandths) as a whole number, then written with its point.
  const std::int64_t u = Valor.rounded(4, Rounding::HalfEven).unscaled(Decimais, Rounding::HalfAwayFromZero);
  // The sign is removed in unsigned arithmetic, which is defined even for the lowest 64-bit value.
  std::uint64_t a = u < 0 ? 0 - std::uint64_t(u) : std::uint64_t(u);
  char t[32];
  char* p = t + sizeof t;
  // The digits are written from the end of the buffer backwards. For 5 cents this loop writes
  // "05", then come the point and, from the do-while, at least one whole digit: "0.05".
  for (int i = 0; i < Decimais; ++i, a /= 10) *--p = char('0' + a % 10);
  if (Decimais > 0) *--p = '.';
  do {
    *--p = char('0' + a % 10);
    a /= 10;
  } while (a != 0);
  if (u < 0) *--p = '-';  // a value that rounds to zero carries no sign
  return QString::fromLatin1(p, int(t + sizeof t - p));
}

QStringList Registros50NotaCompra(const NotaCompraSintegra& n, const QString& CNPJEmpresa, const QString& Modelo) {
  struct Grupo {
    Decimal Valor, Reducao;
  };
  std::map<Decimal, Grupo> grupos;
  for (const auto& i : n.Itens) {
    // The first item of a rate creates its group with zero sums. The map's order by key is also
    // the order of the lines returned.
    Grupo& g = grupos[i.ICMS];
    g.Valor += i.ValorTotal;
    g.Reducao += Reducao(i);
  }
  const QString digitosFornecedor = SoDigitos(n.CPF_CNPJ);
  // The test for empty digits keeps a supplier without a document from matching a company whose
  // CNPJ is empty too.
  const QString emitente =
      !digitosFornecedor.isEmpty() && digitosFornecedor == SoDigitos(CNPJEmpresa) ? QStringLiteral("P")
                                                                                  : QStringLiteral("T");
  const QString ie = n.IE_RG.trimmed().isEmpty() ? QStringLiteral("ISENTO") : SoDigitos(n.IE_RG);
  // Freight that is not included in the invoice counts as zero in all the amounts below.
  const Decimal frete = n.FreteIncluso ? n.ValorFrete : Decimal(0);
  const QString data = Data(n.DtEntradaNota);
  QStringList linhas;
  for (const auto& [aliquota, g] : grupos) {
    const Decimal reducao = g.Reducao.divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
    const Rateio share(g.Valor, n.ValorTotalProdutos);
    Decimal base, isenta, outras;
    // An exempt CFOP puts everything in isenta, expenses too. Otherwise the expenses go to outras,
    // joined by the goods themselves when the rate is zero. For a single group of 200.00 at 18%
    // with a 10% reduction, freight 10.00 and expenses 5.00, base is 200 - 20 + 10 = 190.00,
    // outras 5.00, ICMS 34.20 and the total 215.00.
    if (n.CFOPIsento) {
      isenta = g.Valor + share(frete) + share(n.OutrasDespesas) - share(n.Desconto);
    } else {
      outras = share(n.OutrasDespesas);
      if (!aliquota.isZero())
        base = g.Valor - reducao + share(frete) - share(n.Desconto);
      else
        outras += g.Valor + share(frete) - share(n.Desconto);
    }
    const Decimal icms = Porcento(aliquota, base);
    // Substitution ICMS and IPI enter the total alone, and the base reduction is in no other
    // column, so base, isenta and outras need not add up to it.
    const Decimal total = g.Valor + share(frete) + share(n.OutrasDespesas) - share(n.Desconto) +
                          share(n.ValorICMSSub) + share(n.ValorIPI);
    linhas << MontaRegistro50(n.CPF_CNPJ, ie, data, n.UF, Modelo, n.Serie, n.NumNota, n.CFOP,
                              emitente, ValorRegistroSintegra(total), ValorRegistroSintegra(base),
                              ValorRegistroSintegra(icms), ValorRegistroSintegra(isenta),
                              ValorRegistroSintegra(outras), ValorRegistroSintegra(aliquota),
                              QStringLiteral("N"));
  }
  return linhas;
}

QStringList Registros50NotaSaida(const NotaSaidaSintegra& n, const QString& Modelo, const QString& Serie) {
  using Chave = std::tuple<Decimal, QString, bool, QString>;
  struct Grupo {
    Decimal Valor, Reducao, Frete;
  };
  std::map<Chave, Grupo> grupos;
  const std::vector<Decimal> fretes = FretesDosItens(n);
  // The index is needed to pair each item with its freight share.
  for (std::size_t k = 0; k < n.Itens.size(); ++k) {
    const ItemNotaSaidaSintegra& i = n.Itens[k];
    // Goods whose ICMS was withheld earlier carry none of their own: they go with the rate 0.
    Grupo& g = grupos[Chave{AliquotaPropria(i), i.CFOP, i.CFOPIsento, i.ProdOuServ}];
    g.Valor += i.ValorTotal;
    g.Reducao += Reducao(i);
    g.Frete += fretes[k];
  }
  const QString ie = n.IE.trimmed().isEmpty() ? QStringLiteral("ISENTO") : SoDigitos(n.IE);
  const QString zero = ValorRegistroSintegra(Decimal(0));
  QStringList linhas;
  if (grupos.empty()) {
    linhas << MontaRegistro50(n.CNPJ, ie, Data(n.DtEmissao), n.UF, Modelo, Serie, n.NumNota, n.CFOP,
                              QStringLiteral("P"), zero, zero, zero, zero, zero, zero, n.Situacao);
    return linhas;
  }
  const Decimal totalRateio = TotalRateioSaida(n);
  const QString data = Data(n.DtEmissao);
  for (const auto& [chave, g] : grupos) {
    const auto& [aliquota, cfop, isento, prodOuServ] = chave;
    const Decimal reducao = g.Reducao.divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
    // This share is measured against goods and services together, while the discount below is
    // measured against the group's own kind. With goods of 300.00, services of 100.00, no
    // discounts and expenses of 8.00, the goods group takes 6.00.
    const Rateio share(g.Valor, totalRateio);
    const Decimal d = DescontoSaida(n, prodOuServ, g.Valor);
    Decimal base, isenta;
    Decimal outras = share(n.OutrasDespesas);
    // The share of OutrasDespesas stays in outras whichever branch is taken. Goods with ICMS
    // withheld earlier have rate 0 in the key, so they end in the last branch unless their CFOP is
    // exempt.
    if (isento) {
      isenta = g.Valor + g.Frete - d;
    } else if (!aliquota.isZero()) {
      base = g.Valor - reducao + g.Frete - d;
    } else {
      outras += g.Valor + g.Frete - d;
    }
    const Decimal icms = Porcento(aliquota, base);
    const Decimal total = g.Valor + g.Frete + share(n.OutrasDespesas) - d + share(n.ValorICMSSubst) +
                          share(n.ValorIPI);
    linhas << MontaRegistro50(n.CNPJ, ie, data, n.UF, Modelo, Serie, n.NumNota, cfop,
                              QStringLiteral("P"), ValorRegistroSintegra(total), ValorRegistroSintegra(base),
                              ValorRegistroSintegra(icms), ValorRegistroSintegra(isenta),
                              ValorRegistroSintegra(outras), ValorRegistroSintegra(aliquota), n.Situacao);
  }
  return linhas;
}

QStringList Registros54NotaCompra(const NotaCompraSintegra& n, const QString& Modelo) {
  const Decimal frete = n.FreteIncluso ? n.ValorFrete : Decimal(0);
  QStringList linhas;
  for (const auto& i : n.Itens) {
    const Rateio share(i.ValorTotal, n.ValorTotalProdutos);
    // Expenses are set against the discount and the result is floored at zero: shares of 8.00 and
    // 5.00 give 3.00, while 3.00 and 5.00 give 0.
    Decimal descontoDespesa = share(n.Desconto) - share(n.OutrasDespesas);
    if (descontoDespesa.sign() < 0) descontoDespesa = Decimal(0);
    const Decimal reducao = Porcento(i.ReducaoBICMS, i.ValorTotal);
    // The base uses the full shares, not the floored figure above. An item of 100.00 without
    // reduction, with freight 4.00, expenses 5.00 and discount 3.00, has a base of 106.00; a rate
    // of zero has none.
    const Decimal base = i.ICMS.sign() > 0
                             ? i.ValorTotal - reducao + share(frete) + share(n.OutrasDespesas) - share(n.Desconto)
                             : Decimal(0);
    linhas << Linha54(n.CPF_CNPJ, Modelo, n.Serie, n.NumNota, i.CFOP, i.STributaria, i.NumItem, i.CdProduto,
                      i.Quant, i.ValorTotal, descontoDespesa, base, share(n.BaseICMSSub), i.IPI, i.ICMS);
  }
  return linhas;
}

QStringList Registros54NotaSaida(const NotaSaidaSintegra& n, const QString& Modelo, const QString& Serie) {
  const Decimal totalRateio = TotalRateioSaida(n);
  const std::vector<Decimal> fretes = FretesDosItens(n);
  QStringList linhas;
  for (std::size_t k = 0; k < n.Itens.size(); ++k) {
    const ItemNotaSaidaSintegra& i = n.Itens[k];
    const Rateio share(i.ValorTotal, totalRateio);
    const Decimal d = DescontoSaida(n, i.ProdOuServ, i.ValorTotal);
    // Unlike in the purchase records, expenses are not set against the discount here.
    const Decimal descontoDespesa = d.sign() < 0 ? Decimal(0) : d;
    const Decimal reducao = Porcento(i.ReducaoBICMS, i.ValorTotal);
    const Decimal aliquota = AliquotaPropria(i);
    // For goods with ICMS withheld earlier both the base and the rate are written as zero, while
    // the item's SitTributaria goes out as stored.
    const Decimal base = aliquota.sign() > 0
                             ? i.ValorTotal - reducao + fretes[k] + share(n.OutrasDespesas) - d
                             : Decimal(0);
    linhas << Linha54(n.CNPJ, Modelo, Serie, n.NumNota, i.CFOP, i.SitTributaria, i.NumItem, i.CdProduto, i.Quant,
                      i.ValorTotal, descontoDespesa, base, share(n.BaseCalcICMSSubst), i.IPI, aliquota);
  }
  return linhas;
}
