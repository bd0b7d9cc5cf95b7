#pragma once
// The arithmetic of purchasing, kept out of the windows: a purchase-order line's total from its
// unit price and back, a quotation's price with IPI, the lowest-price choice of a quotation row,
// a supplier column's totals, and the two stock criteria of a purchase list. Plain functions.
//
// Roundings, named here once: a line total and a price with IPI are cents (NUMERIC(15,2)), a unit
// price has 8 decimals (NUMERIC(15,8)); both half away from zero.
#include <QString>

#include <array>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

inline constexpr int CasasValorTotal = 2;
inline constexpr int CasasValorUnitario = 8;
inline constexpr plat::Rounding ArredondamentoCompra = plat::Rounding::HalfAwayFromZero;

// VALORTOTAL of a line: Quant x (Unitario + Unitario x IPI / 100) when IPI > 0, else
// Quant x Unitario; in cents. An empty IPI counts as 0.
plat::Decimal TotalDaLinhaCompra(const plat::Decimal& Quant, const plat::Decimal& Unitario,
                                 const std::optional<plat::Decimal>& Ipi);
// VALORUNITARIO of a line from its total: Total / (Quant x (1 + IPI / 100)) when IPI > 0, else
// Total / Quant; 8 decimals. nullopt when the quantity (or the divisor) is 0.
std::optional<plat::Decimal> UnitarioDaLinhaCompra(const plat::Decimal& Quant, const plat::Decimal& Total,
                                                   const std::optional<plat::Decimal>& Ipi);

// The price with IPI of a quotation column: Val + Val x IPI / 100, in cents (an empty IPI is 0).
plat::Decimal CalculaValorFinal(const plat::Decimal& Val, const plat::Decimal& Ipi);

// The six supplier columns of a quotation.
inline constexpr int ColunasCotacao = 6;
using TPrecosCotacao = std::array<std::optional<plat::Decimal>, ColunasCotacao>;
// The column (1..6) with the smallest price above 0, the lowest column on equal prices; 0 when no
// column has a positive price (the row keeps its choice then).
int ColunaMenorPreco(const TPrecosCotacao& ValoresFinais);
// True when at least one column has a positive price ("APENAS COTADOS").
bool LinhaCotada(const TPrecosCotacao& Valores);

// One row as the totals of a column read it.
struct TLinhaTotalCotacao {
  bool Escolhido = false;
  plat::Decimal Quant;
  std::optional<plat::Decimal> ValorFinal;
};
struct TTotalColunaCotacao {
  int QuantItens = 0;
  plat::Decimal Total;  // the exact sum of Quant x ValorFinal of the chosen rows
  // "TOTAL:" as shown ("##,#0.00": thousands separated, two decimals) and the order's VALOR.
  QString TotalFormatado() const;
  plat::Decimal TotalEmCentavos() const;
};
TTotalColunaCotacao TotalizaColuna(const std::vector<TLinhaTotalCotacao>& Linhas);

// The two criteria of a purchase list. A product is proposed below minimum stock when its
// available stock is under its minimum and its ideal stock is above its minimum; below a
// percentage P of its ideal stock when its available stock is under ESTIDEAL x F, F = (100 - P) /
// 100. An empty stock figure never proposes.
bool AbaixoEstoqueMinimo(const std::optional<plat::Decimal>& EstoquePrevisto, const std::optional<plat::Decimal>& EstMin,
                         const std::optional<plat::Decimal>& EstIdeal);
bool AbaixoEstoqueIdeal(const std::optional<plat::Decimal>& EstoquePrevisto, const std::optional<plat::Decimal>& EstIdeal,
                        const plat::Decimal& Fator);
// F from the typed percentage; nullopt for a text that is not a number (or a percentage outside
// 0..100).
std::optional<plat::Decimal> FatorEstoqueIdeal(const QString& Porcentagem);
// The quantity proposed: ESTIDEAL - ESTOQUEPREVISTO.
plat::Decimal QuantidadeAPedir(const plat::Decimal& EstIdeal, const plat::Decimal& EstoquePrevisto);

enum class TCriterioLista { AbaixoDoMinimo, AbaixoDoIdeal };
// The SELECT of a criterion over PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTIDEAL,
// ESTOQUEPREVISTO), F as the parameter :PFATOR, the product filter's condition (with its own
// parameters) joined as its own term when given.
QString ConsultaProdutosAPedir(TCriterioLista Criterio, const QString& CondicaoFiltro = QString());
