#pragma once
// The arithmetic of a goods receipt that needs no window: a line's total, whether a line is
// complete, the check of the invoice's typed total against its values, the instalments of its
// payables (to the cent, the last one taking the remainder), the split of a freight among
// invoices, and the words of a carrier's name the NF-e import searches by.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

// A line's total: quantity x unit price at the cent, half away from zero.
plat::Decimal TotalDaLinhaEntrada(const plat::Decimal& Quant, const plat::Decimal& Unitario);

// The values a line is costed with; a line is complete with a product, a quantity, a unit price,
// a total and a tax situation.
struct TLinhaEntrada {
  bool TemProduto = false;
  std::optional<plat::Decimal> Quant, Unitario, Total;
  bool TemSitTributaria = false;
  bool Completa() const { return TemProduto && Quant && Unitario && Total && TemSitTributaria; }
  // A line with a product that lacks one of the others: kept, shown red, refused by the save.
  bool Incompleta() const { return TemProduto && !Completa(); }
};

// The check of the invoice's typed total T against S = products + IPI + expenses + ST - discount
// and C = S + freight: accepted when either lies within one unit of money of T, bounds included.
struct TConferenciaTotal {
  plat::Decimal SemFrete, ComFrete;
  bool Confere = false;
};
TConferenciaTotal ConfereTotalNota(const plat::Decimal& TotalNota, const plat::Decimal& Produtos,
                                   const plat::Decimal& Ipi, const plat::Decimal& OutrasDespesas,
                                   const plat::Decimal& IcmsSubst, const plat::Decimal& Desconto,
                                   const plat::Decimal& Frete);
// The error box of a total that does not match, the three values in "##,#0.00".
QString MensagemTotalDiferente(const plat::Decimal& TotalNota, const TConferenciaTotal& Conferencia);

// One instalment of the payables of an invoice or of its freight.
struct TParcelaEntrada {
  int Numero = 0;  // NUMPARCELA, from 1
  QDate Vencimento;
  plat::Decimal Valor;
  QString NumDocumento;  // NUMNOTA + "/" + i
  QString Descricao;     // (description + " PARC. i/n") cut at 60 characters
};
// n instalments of V every d days from the issue date: V / n at the cent, the last one taking what
// the others leave (100.00 in 3: 33.33, 33.33, 33.34). Empty when n < 1.
std::vector<TParcelaEntrada> ParcelasDaEntrada(int Quantidade, const plat::Decimal& Valor, const QDate& Emissao,
                                               int Prazo, const QString& NumNota, const QString& Descricao);

// Each invoice's share of the freight: its value as a percentage of the sum of all values, of the
// freight, at the cent (0 for every one when the sum is 0).
std::vector<plat::Decimal> DivideFreteEntreNotas(const std::vector<plat::Decimal>& Valores, const plat::Decimal& Frete);

// The carrier's name as the import searches it: up to its first blank and the character after it,
// the whole name when it has no blank.
QString TrechoBuscaTransportadora(const QString& Nome);

// Numbers of the lines named in a refusal: "3, 5 e 8".
QString ListaDeItens(const std::vector<int>& Itens);
