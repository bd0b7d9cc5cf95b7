/*
 * Works out a goods receipt's line totals, invoice check, instalments and freight shares from
 * plain values, and builds a few texts for messages and searches. Nothing is kept between calls;
 * the result of ConfereTotalNota is what MensagemTotalDiferente puts into words.
 */
#include "norvane/purchasing/URegrasEntrada.h"

#include <QChar>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/data/Field.h"
#include "platform/db/Value.h"

using plat::Decimal;
using plat::Rounding;

Decimal TotalDaLinhaEntrada(const Decimal& Quant, const Decimal& Unitario) {
  return (Quant * Unitario).rounded(2, Rounding::HalfAwayFromZero);
}

TConferenciaTotal ConfereTotalNota(const Decimal& TotalNota, const Decimal& Produtos, const Decimal& Ipi,
                                   const Decimal& OutrasDespesas, const Decimal& IcmsSubst, const Decimal& Desconto,
                                   const Decimal& Frete) {
  TConferenciaTotal c;
  c.SemFrete = Produtos + Ipi + OutrasDespesas + IcmsSubst - Desconto;
  c.ComFrete = c.SemFrete + Frete;
  // Either reading of the typed total passes, with or without freight: values of 95.00 plus 5.00
  // freight accept a total from 94.00 to 96.00 or from 99.00 to 101.00.
  auto dentro = [&TotalNota](const Decimal& v) { return TotalNota - 1 <= v && v <= TotalNota + 1; };
  c.Confere = dentro(c.SemFrete) || dentro(c.ComFrete);
  return c;
}

QString MensagemTotalDiferente(const Decimal& TotalNota, const TConferenciaTotal& Conferencia) {
  auto f = [](const Decimal& v) { return plat::FormatValue(plat::Value(v), QStringLiteral("##,#0.00")); };
  const QChar r(13);
  return QStringLiteral("O Valor Total da Nota está diferente dos valores digitados!") + r +
         QStringLiteral("Confira os Valores e os produtos digitados!") + r + r +
         QStringLiteral("Valor Total da Nota R$ ") + f(TotalNota) + r + QStringLiteral("Valor Digitado com frete  ") +
         QStringLiteral("R$ ") + f(Conferencia.ComFrete) + r + QStringLiteral("Valor Digitado sem frete  ") +
         QStringLiteral("R$ ") + f(Conferencia.SemFrete);
}

std::vector<TParcelaEntrada> ParcelasDaEntrada(int Quantidade, const Decimal& Valor, const QDate& Emissao, int Prazo,
                                               const QString& NumNota, const QString& Descricao) {
  std::vector<TParcelaEntrada> parcelas;
  if (Quantidade < 1) return parcelas;
  const std::vector<Decimal> valores = DivideEmParcelas(Valor, Quantidade);
  for (int i = 1; i <= Quantidade; ++i) {
    TParcelaEntrada p;
    p.Numero = i;
    // Each date is counted from the issue date, not from the previous instalment: 10 January with
    // 30 days gives 9 February, then 11 March in a common year. qint64 keeps the product from
    // overflowing an int.
    p.Vencimento = Emissao.addDays(qint64(i) * Prazo);
    p.Valor = valores[std::size_t(i - 1)];
    p.NumDocumento = NumNota + QStringLiteral("/") + QString::number(i);
    p.Descricao = (Descricao + QStringLiteral(" PARC. ") + QString::number(i) + QStringLiteral("/") +
                   QString::number(Quantidade))
                      .left(60);
    parcelas.push_back(p);
  }
  return parcelas;
}

std::vector<Decimal> DivideFreteEntreNotas(const std::vector<Decimal>& Valores, const Decimal& Frete) {
  Decimal soma;
  // The sum must be complete before any share is taken. Values of 300.00 and 100.00 split a
  // freight of 50.00 at 75% and 25% into 37.50 and 12.50, in the order of the input.
  for (const Decimal& v : Valores) soma += v;
  std::vector<Decimal> partes;
  for (const Decimal& v : Valores)
    partes.push_back(ValorPercentual(Frete, Percentual(soma, v)).rounded(2, Rounding::HalfAwayFromZero));
  return partes;
}

QString TrechoBuscaTransportadora(const QString& Nome) {
  const int branco = Nome.indexOf(QChar(' '));
  // "RAPIDO SUL" has its blank at index 6, so 8 characters are kept: "RAPIDO S".
  return branco < 0 ? Nome : Nome.left(branco + 2);
}

QString ListaDeItens(const std::vector<int>& Itens) {
  QString t;
  for (std::size_t i = 0; i < Itens.size(); ++i) {
    // The last separator is " e ", so two items read "3 e 5"; one item has none, and an empty list
    // gives an empty text.
    if (i > 0) t += i + 1 == Itens.size() ? QStringLiteral(" e ") : QStringLiteral(", ");
    t += QString::number(Itens[i]);
  }
  return t;
}
