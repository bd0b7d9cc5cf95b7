#include "norvane/invoicing/URegistrosNotasSintegra.h"

#include <map>
#include <tuple>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/invoicing/UnitSintegra.h"

using plat::Decimal;
using plat::Rounding;

namespace {

// The share of X that falls to a part of the invoice: X x part / total, kept at the decimals of
// the dividing routines.
Decimal Parcela(const Decimal& X, const Decimal& Parte, const Decimal& Total) {
  return (X * Percentual(Total, Parte)).divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
}

Decimal Reducao(const ItemNotaCompraSintegra& i) { return i.ReducaoBICMS * i.ValorTotal; }
Decimal Reducao(const ItemNotaSaidaSintegra& i) { return i.ReducaoBICMS * i.ValorTotal; }
Decimal Porcento(const Decimal& Taxa, const Decimal& Valor) {
  return (Taxa * Valor).divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
}

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The discount of an outgoing line or group: the product discount for goods, the service discount
// for services, in proportion to its value.
Decimal DescontoSaida(const NotaSaidaSintegra& n, const QString& ProdOuServ, const Decimal& Valor) {
  if (ProdOuServ == QLatin1String("P"))
    return Parcela(n.Desconto, Valor, n.ValorTotalProdutos + n.Desconto);
  return Parcela(n.DescontoServ, Valor, n.ValorTotalServicos + n.DescontoServ);
}

Decimal TotalRateioSaida(const NotaSaidaSintegra& n) {
  return n.ValorTotalProdutos + n.ValorTotalServicos + n.Desconto + n.DescontoServ;
}

// The record 54 of one item from its amounts.
QString Linha54(const QString& CNPJ, const QString& Modelo, const QString& Serie, const QString& NumNota,
                const QString& CFOP, const QString& CST, int NumItem, int CdProduto, const Decimal& Quant,
                const Decimal& Valor, const Decimal& DescontoDespesa, const Decimal& Base, const Decimal& BaseST,
                const Decimal& TaxaIPI, const Decimal& Aliquota) {
  return MontaRegistro54(CNPJ, Modelo, Serie, NumNota, CFOP, CST, QString::number(NumItem),
                         ZerosAEsquerda(14, QString::number(CdProduto)), ValorRegistroSintegra(Quant, 3),
                         ValorRegistroSintegra(Valor), ValorRegistroSintegra(DescontoDespesa),
                         ValorRegistroSintegra(Base), ValorRegistroSintegra(BaseST),
                         ValorRegistroSintegra(Porcento(Valor, TaxaIPI)), ValorRegistroSintegra(Aliquota));
}

}  // namespace

QString ValorRegistroSintegra(const Decimal& Valor, int Decimais) {
  Decimal r = Valor.rounded(4, Rounding::HalfEven).rounded(Decimais, Rounding::HalfAwayFromZero);
  if (r.isZero()) r = Decimal(0);  // nothing left to carry a sign
  return QString::fromStdString(r.toFixed(Decimais));
}

QStringList Registros50NotaCompra(const NotaCompraSintegra& n, const QString& CNPJEmpresa, const QString& Modelo) {
  struct Grupo {
    Decimal Valor, Reducao;
  };
  std::map<Decimal, Grupo> grupos;
  for (const auto& i : n.Itens) {
    Grupo& g = grupos[i.ICMS];
    g.Valor += i.ValorTotal;
    g.Reducao += Reducao(i);
  }
  const QString digitosFornecedor = SoDigitos(n.CPF_CNPJ);
  const QString emitente =
      !digitosFornecedor.isEmpty() && digitosFornecedor == SoDigitos(CNPJEmpresa) ? QStringLiteral("P")
                                                                                  : QStringLiteral("T");
  const QString ie = n.IE_RG.trimmed().isEmpty() ? QStringLiteral("ISENTO") : SoDigitos(n.IE_RG);
  const Decimal frete = n.FreteIncluso ? n.ValorFrete : Decimal(0);
  QStringList linhas;
  for (const auto& [aliquota, g] : grupos) {
    const Decimal reducao = g.Reducao.divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
    auto share = [&](const Decimal& X) { return Parcela(X, g.Valor, n.ValorTotalProdutos); };
    Decimal base, isenta, outras;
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
    const Decimal total = g.Valor + share(frete) + share(n.OutrasDespesas) - share(n.Desconto) +
                          share(n.ValorICMSSub) + share(n.ValorIPI);
    linhas << MontaRegistro50(n.CPF_CNPJ, ie, Data(n.DtEntradaNota), n.UF, Modelo, n.Serie, n.NumNota, n.CFOP,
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
    Decimal Valor, Reducao;
  };
  std::map<Chave, Grupo> grupos;
  for (const auto& i : n.Itens) {
    Grupo& g = grupos[Chave{i.ICMS, i.CFOP, i.CFOPIsento, i.ProdOuServ}];
    g.Valor += i.ValorTotal;
    g.Reducao += Reducao(i);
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
  for (const auto& [chave, g] : grupos) {
    const auto& [aliquota, cfop, isento, prodOuServ] = chave;
    const Decimal reducao = g.Reducao.divide(Decimal(100), EscalaDeCalculo, Rounding::HalfEven);
    auto share = [&](const Decimal& X) { return Parcela(X, g.Valor, totalRateio); };
    const Decimal d = DescontoSaida(n, prodOuServ, g.Valor);
    Decimal base, isenta;
    Decimal outras = share(n.OutrasDespesas);
    if (isento) {
      isenta = g.Valor + share(n.ValorFrete) - d;
    } else if (!aliquota.isZero()) {
      base = g.Valor - reducao + share(n.ValorFrete) - d;
    } else {
      outras += g.Valor + share(n.ValorFrete) - d;
    }
    const Decimal icms = Porcento(aliquota, base);
    const Decimal total = g.Valor + share(n.ValorFrete) + share(n.OutrasDespesas) - d + share(n.ValorICMSSubst) +
                          share(n.ValorIPI);
    linhas << MontaRegistro50(n.CNPJ, ie, Data(n.DtEmissao), n.UF, Modelo, Serie, n.NumNota, cfop,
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
    auto share = [&](const Decimal& X) { return Parcela(X, i.ValorTotal, n.ValorTotalProdutos); };
    Decimal descontoDespesa = share(n.Desconto) - share(n.OutrasDespesas);
    if (descontoDespesa.sign() < 0) descontoDespesa = Decimal(0);
    const Decimal reducao = Porcento(i.ReducaoBICMS, i.ValorTotal);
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
  QStringList linhas;
  for (const auto& i : n.Itens) {
    auto share = [&](const Decimal& X) { return Parcela(X, i.ValorTotal, totalRateio); };
    const Decimal d = DescontoSaida(n, i.ProdOuServ, i.ValorTotal);
    const Decimal descontoDespesa = d.sign() < 0 ? Decimal(0) : d;
    const Decimal reducao = Porcento(i.ReducaoBICMS, i.ValorTotal);
    const Decimal base = i.ICMS.sign() > 0
                             ? i.ValorTotal - reducao + share(n.ValorFrete) + share(n.OutrasDespesas) - d
                             : Decimal(0);
    linhas << Linha54(n.CNPJ, Modelo, Serie, n.NumNota, i.CFOP, i.SitTributaria, i.NumItem, i.CdProduto, i.Quant,
                      i.ValorTotal, descontoDespesa, base, share(n.BaseCalcICMSSubst), i.IPI, i.ICMS);
  }
  return linhas;
}
