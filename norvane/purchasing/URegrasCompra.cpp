/*
 * Computes purchase line totals, quotation choices and stock proposals without touching a window
 * or a database; the one query here is returned as text. Amounts stay exact through sums and
 * percentages and are rounded at the end of a calculation. An empty optional means no tax, no
 * price or no proposal, depending on the function.
 */
#include "norvane/purchasing/URegrasCompra.h"

namespace {

const plat::Decimal Cem(100);

bool Positivo(const std::optional<plat::Decimal>& v) { return v && v->sign() > 0; }

// A percentage of a value, exact (a division by 100 only moves the point).
plat::Decimal Porcento(const plat::Decimal& Valor, const plat::Decimal& Taxa) {
  return (Valor * Taxa).divide(Cem, plat::Decimal::kMaxScale, plat::Rounding::HalfAwayFromZero);
}

}  // namespace

plat::Decimal TotalDaLinhaCompra(const plat::Decimal& Quant, const plat::Decimal& Unitario,
                                 const std::optional<plat::Decimal>& Ipi) {
  // 3 units at 10.00 with 10% IPI: 11.00 x 3 = 33.00. The taxed unit price is not rounded on its
  // own, only the total is.
  const plat::Decimal unitario = Positivo(Ipi) ? Unitario + Porcento(Unitario, *Ipi) : Unitario;
  return (Quant * unitario).rounded(CasasValorTotal, ArredondamentoCompra);
}

std::optional<plat::Decimal> UnitarioDaLinhaCompra(const plat::Decimal& Quant, const plat::Decimal& Total,
                                                   const std::optional<plat::Decimal>& Ipi) {
  plat::Decimal divisor = Quant;
  // The tax goes onto the quantity, which leaves a single division: 33.00 for 3 units at 10% is
  // 33.00 / 3.3 = 10.00000000.
  if (Positivo(Ipi)) divisor = Quant + Porcento(Quant, *Ipi);
  if (divisor.isZero()) return std::nullopt;
  return Total.divide(divisor, CasasValorUnitario, ArredondamentoCompra);
}

plat::Decimal CalculaValorFinal(const plat::Decimal& Val, const plat::Decimal& Ipi) {
  return (Val + Porcento(Val, Ipi)).rounded(CasasValorTotal, ArredondamentoCompra);
}

int ColunaMenorPreco(const TPrecosCotacao& ValoresFinais) {
  int coluna = 0;
  for (int i = 0; i < ColunasCotacao; ++i) {
    const auto& v = ValoresFinais[std::size_t(i)];
    if (!Positivo(v)) continue;
    // coluna counts from 1, hence the -1 for the array. The strict < keeps the first of equal
    // prices: 5.00, empty, 4.00, 4.00 gives column 3.
    if (coluna == 0 || *v < *ValoresFinais[std::size_t(coluna - 1)]) coluna = i + 1;
  }
  return coluna;
}

bool LinhaCotada(const TPrecosCotacao& Valores) {
  for (const auto& v : Valores)
    if (Positivo(v)) return true;
  return false;
}

QString TTotalColunaCotacao::TotalFormatado() const {
  return QString::fromStdString(TotalEmCentavos().toBr(CasasValorTotal, true));
}

plat::Decimal TTotalColunaCotacao::TotalEmCentavos() const {
  return Total.rounded(CasasValorTotal, ArredondamentoCompra);
}

TTotalColunaCotacao TotalizaColuna(const std::vector<TLinhaTotalCotacao>& Linhas) {
  TTotalColunaCotacao t;
  for (const TLinhaTotalCotacao& l : Linhas) {
    if (!l.Escolhido) continue;
    // A chosen row without a price still counts as an item but adds nothing to the sum. Products
    // are added unrounded: two rows of 1.5 x 0.33 make 0.99, where rounding each would make 1.00.
    ++t.QuantItens;
    if (l.ValorFinal) t.Total += l.Quant * *l.ValorFinal;
  }
  return t;
}

bool AbaixoEstoqueMinimo(const std::optional<plat::Decimal>& EstoquePrevisto, const std::optional<plat::Decimal>& EstMin,
                         const std::optional<plat::Decimal>& EstIdeal) {
  if (!EstoquePrevisto || !EstMin || !EstIdeal) return false;
  // Stock equal to the minimum is not below it, and a product whose ideal equals its minimum is
  // not proposed even at zero stock.
  return *EstoquePrevisto < *EstMin && (*EstIdeal - *EstMin).sign() > 0;
}

bool AbaixoEstoqueIdeal(const std::optional<plat::Decimal>& EstoquePrevisto, const std::optional<plat::Decimal>& EstIdeal,
                        const plat::Decimal& Fator) {
  if (!EstoquePrevisto || !EstIdeal) return false;
  return *EstoquePrevisto < *EstIdeal * Fator;
}

std::optional<plat::Decimal> FatorEstoqueIdeal(const QString& Porcentagem) {
  // A typed ',' or '.' is the decimal separator.
  QString texto = Porcentagem.trimmed();
  texto.replace(QChar(','), QChar('.'));
  const std::optional<plat::Decimal> p = plat::Decimal::parse(texto.toStdString());
  if (!p || p->sign() < 0 || *p > Cem) return std::nullopt;
  // 25 gives 0.75 and 12,5 gives 0.875; 100 gives 0, below which only negative stock falls.
  return (Cem - *p).divide(Cem, plat::Decimal::kMaxScale, plat::Rounding::HalfAwayFromZero);
}

plat::Decimal QuantidadeAPedir(const plat::Decimal& EstIdeal, const plat::Decimal& EstoquePrevisto) {
  return EstIdeal - EstoquePrevisto;
}

QString ConsultaProdutosAPedir(TCriterioLista Criterio, const QString& CondicaoFiltro) {
  QString sql = QStringLiteral("SELECT CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTIDEAL, ESTOQUEPREVISTO FROM PRODUTO WHERE ");
  if (Criterio == TCriterioLista::AbaixoDoMinimo)
    sql += QStringLiteral("ESTOQUEPREVISTO < ESTMIN AND (ESTIDEAL - ESTMIN) > 0");
  else
    sql += QStringLiteral("ESTOQUEPREVISTO < ESTIDEAL * :PFATOR");
  // The parentheses keep an OR inside the filter from widening the criterion. In SQL a comparison
  // with NULL is not true, so products with an empty stock figure drop out, as in the functions
  // above.
  if (!CondicaoFiltro.isEmpty()) sql += QStringLiteral(" AND (") + CondicaoFiltro + QStringLiteral(")");
  return sql + QStringLiteral(" ORDER BY DESCRICAO");
}
