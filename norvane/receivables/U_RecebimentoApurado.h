#pragma once
// The money of sales orders realised in a period, by where it came from (taken with the order, paid
// on a note of an order, paid on a duplicate of a bill of orders) and by payment kind, each kind on
// the day it becomes real: cash on its receipt day, a cheque on the day it cleared, a debit card on
// its receipt day, a credit card instalment by instalment on the day each was posted as cleared,
// any other form (bank) on the receipt's date.
//
// A receipt that paid several items with several kinds is apportioned: each pair of a money row
// and a paid item gets the item's share of that kind in proportion to the receipt's totals, worked
// in exact decimals and rounded to the cent half away from zero. A pair whose divisor is zero (the
// receipt's total, its cheque amount, the card payment's total) gets 0.
//
// One query per origin and kind reads every qualifying pair; the list shows each distinct row once
// (a credit card once per instalment) and the total sums every pair.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/db/Record.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

enum TOrigemApurado { oaAVista = 0, oaPedidos = 1, oaDuplicatas = 2 };
enum TTipoApurado { taDinheiro = 0, taCheque = 1, taCartaoDebito = 2, taCartaoCredito = 3, taBanco = 4 };
constexpr int QtdOrigensApurado = 3;
constexpr int QtdTiposApurado = 5;
constexpr int QtdListasApurado = QtdOrigensApurado * QtdTiposApurado;

// The index of a list, 0..14, in the order the screen opens them (origin, then kind).
constexpr int IndiceApurado(TOrigemApurado Origem, TTipoApurado Tipo) { return Origem * QtdTiposApurado + Tipo; }

// The query of the pairs of one origin and kind, with :PDTINICIAL and :PDTFINAL.
QString SqlApurado(TOrigemApurado Origem, TTipoApurado Tipo);

// The share of a pair in the money it realised: Parte / Total × Item, or, for a kind split
// further (a cheque among the receipt's cheques, an instalment of a card payment),
// Parte / Total × (Fracao / Divisor) × Item; rounded to the cent half away from zero, 0 when a
// divisor is zero.
plat::Decimal RateioApurado(const plat::Decimal& Parte, const plat::Decimal& Total, const plat::Decimal& Item);
plat::Decimal RateioApurado(const plat::Decimal& Parte, const plat::Decimal& Total, const plat::Decimal& Fracao,
                            const plat::Decimal& Divisor, const plat::Decimal& Item);

// "VALOR PAGO" of a pair as the list shows it, and what the pair adds to the kind's total.
plat::Decimal ValorPagoApurado(TOrigemApurado Origem, TTipoApurado Tipo, const plat::Record& Par);
plat::Decimal ParteDoTotalApurado(TOrigemApurado Origem, TTipoApurado Tipo, const plat::Record& Par);

// The columns of a list: origins of orders "Nº PEDIDO" (CDPEDIDOVENDA), "DATA", "CLIENTE",
// "DATA PGTO", "FORMA PAG.", "VALOR PAGO", "VALOR PEDIDO", "VALOR GERAL PAGO"; duplicates
// "Nº DUPLIC." (NUMDUPLICATA), "DT VENC.", "CLIENTE", "DATA PGTO", "FORMA PAG.", "VALOR PAGO",
// "VALOR DUPLIC.", "VALOR GERAL PAGO".
void DefineListaApurada(plat::ClientDataSet& Lista, TOrigemApurado Origem);
// Fills the list (defined above) with the distinct rows of the pairs.
void PreencheListaApurada(plat::ClientDataSet& Lista, TOrigemApurado Origem, TTipoApurado Tipo,
                          const std::vector<plat::Record>& Pares);
// The kind's total over every pair.
plat::Decimal TotalApurado(TOrigemApurado Origem, TTipoApurado Tipo, const std::vector<plat::Record>& Pares);
