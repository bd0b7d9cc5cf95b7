#pragma once
// Rules of the money rows that every writer applies the same way: the due dates and the value of
// the instalments of a credit-card payment, the split of an amount into instalments that add up to
// it, and the fixed-account look-up of automatic postings.
#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
class Value;
}

// The due dates of the instalments 1..Parcelas of a credit-card payment made on Base: instalment k
// falls k months after Base, on Base's day, or on the month's last day when that month is shorter
// (each month is clamped from Base's day, never from a clamped month). Base is the receipt's DATA
// for receipts and the computer's date for the sales order save. Empty when Parcelas is below 1 or
// Base is not a date.
std::vector<QDate> DatasParcelasCartao(const QDate& Base, int Parcelas);

// VALORPARCELA of a card payment: Total / Parcelas cut to the cent (R$ 100,00 in 3 gives 33,33),
// the value the payment panel shows for every instalment. Zero when Parcelas is below 1.
plat::Decimal ValorParcelaCartao(const plat::Decimal& Total, int Parcelas);

// Total split into Parcelas values that add up to it: Total / Parcelas cut to the cent for each,
// the last taking what the others leave (100,00 in 3: 33,33, 33,33, 33,34). Cut, never rounded up,
// so the last can never fall below the others. Empty when Parcelas is below 1.
std::vector<plat::Decimal> DivideEmParcelas(const plat::Decimal& Total, int Parcelas);

// How many instalments of at least R$ 0,01 a card amount holds: its cents (0 for 0 or less).
int MaximoParcelasCartao(const plat::Decimal& Total);
// Empty when Total divided into Parcelas gives every instalment at least R$ 0,01 (and for a Total of
// 0 or less, which no instalment can hold and other checks refuse); otherwise the refusal, saying
// so and how many instalments fit: "Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,02
// no cartão cabe em no máximo 2 parcelas (foram informadas 3)."
QString RecusaParcelasCartao(const plat::Decimal& Total, int Parcelas);

// A card payment that cannot be divided into its instalments (what() is RecusaParcelasCartao).
class EParcelasCartao : public std::runtime_error {
 public:
  explicit EParcelasCartao(const QString& Texto) : std::runtime_error(Texto.toStdString()) {}
};

// Inside the caller's unit: the instalments 1..Parcelas of the credit-card payment CdPagamento,
// values from DivideEmParcelas, due dates from DatasParcelasCartao(Base), keys from
// SP_GEN_PAGAMENTOSACARTAO_ID, not yet posted (LANCADO 'N'). An amount too small for its
// instalments throws EParcelasCartao before anything is written: every writer of instalments
// refuses it, whatever its window checked.
void GravaParcelasCartao(plat::Connection& Conexao, const plat::Value& CdPagamento, const plat::Decimal& Total,
                         int Parcelas, const QDate& Base);

// The level-1 account carrying the fixed-account code Tipo ("DI", "CH", "RE", ...): the first row
// the database returns for SELECT NUMCONTA FROM CONTA WHERE TIPO=:PTIPO; 0 when none carries it.
// Without a connection the main window's database is used.
int NumContaFixa(const QString& Tipo);
int NumContaFixa(plat::Connection& Conexao, const QString& Tipo);
