#pragma once
// What the receivables-by-customer screen computes outside its window: the situation conditions of
// the four kinds of receivable (orders and service orders on account, bill duplicates, received
// cheques, card instalments), the per-customer totals of every kind read by one grouped statement
// per kind over the customers whose name or trade name begins with the typed text, the interest of
// a duplicate by the receipts' own routine and rounding, and the overdue totals of the dot-matrix
// collection letters.
#include <QDate>
#include <QString>
#include <unordered_map>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"

namespace plat {
class Connection;
}

// "TIPO DE PESQUISA": 0 "NÃO PAGAS", 1 "PAGAS", 2 "TODAS ".
enum class TSituacaoReceber { NaoPagas = 0, Pagas = 1, Todas = 2 };

// The conditions of one search. With "TODAS" the interval bounds the dates (inclusive) and sets no
// paid condition; "TODAS" without an interval has no condition at all.
struct TCondicoesReceber {
  TSituacaoReceber Situacao = TSituacaoReceber::NaoPagas;
  QDate Inicio, Fim;

  bool PorIntervalo() const { return Situacao == TSituacaoReceber::Todas && Inicio.isValid() && Fim.isValid(); }
  // The amount summed for orders and duplicates: FALTA for "NÃO PAGAS", VALOR otherwise.
  QString CampoSoma() const;
  // The conditions of each kind, starting with " AND " (or empty), over the aliases N (NOTA),
  // D (DUPLICATADAFATURA), CH (CHEQUE) and PC (PARCELASCARTAO); the dates as :PDTINICIO / :PDTFIM.
  QString Notas() const;
  QString Duplicatas() const;
  QString Cheques() const;
  QString Cartoes() const;
  // The date parameters (none without an interval).
  plat::Params Parametros() const;
};

// The rows every kind always keeps, whatever the situation: notes not on a bill, duplicates not of
// a sale paid at sight, card instalments of credit payments.
extern const QString CondicaoNotasSemFatura;        // CDFATURA null
extern const QString CondicaoDuplicatasAPrazo;      // DPL_PEDIDO_A_VISTA not 'S' (or null)
extern const QString CondicaoCartoesCredito;        // CREDITODEBITO 'C'

// The name parameter: the typed text in capitals followed by the wildcard.
QString ParametroNomeCliente(const QString& Texto);
// The customers the search lists: NOME or NOMEFANTASIA beginning with :PNOME.
extern const QString CondicaoClientesPorNome;  // over the alias C (CLIENTE)

// The four grouped statements (CDCLIENTE, TOTAL) of the per-customer totals, in the order orders,
// duplicates, cheques, cards; parameters :PNOME and the dates.
std::vector<QString> SqlTotaisPorCliente(const TCondicoesReceber& Condicoes);

using TTotalPorCliente = std::unordered_map<int, plat::Decimal>;
struct TTotaisReceber {
  TTotalPorCliente Pedido, Duplicata, Cheque, Cartao;
  // The overall totals over every matching customer.
  plat::Decimal TotalPedido, TotalDuplicata, TotalCheque, TotalCartao;
  static plat::Decimal De(const TTotalPorCliente& Mapa, int CdCliente);
};
// Runs the four grouped statements (in the caller's transaction).
TTotaisReceber TotaisPorCliente(plat::Connection& Conexao, const QString& ParametroNome,
                                const TCondicoesReceber& Condicoes);

// ---- Interest --------------------------------------------------------------------------------------

// The interest of one duplicate at the interest date, as a receipt would charge it: TaxaMensal% of
// FALTA per 30 days since DTCALCJUROS (DTVENCIMENTO when unset), 0 before that day, to the cent.
plat::Decimal JurosDuplicata(const plat::Decimal& TaxaMensal, const QDate& DataJuros, const QDate& Vencimento,
                             const QDate& DtCalcJuros, const plat::Decimal& Falta);

// The sums of a duplicate list after its interest.
struct TSomaDuplicatas {
  plat::Decimal Juros, Cartorio, Outras, Falta;
  void Soma(const plat::Decimal& J, const plat::Decimal& Cart, const plat::Decimal& Out, const plat::Decimal& F) {
    Juros += J;
    Cartorio += Cart;
    Outras += Out;
    Falta += F;
  }
  // "DUPLICATA": the remaining amount carries the notary and other expenses.
  plat::Decimal Duplicata() const { return Falta - Cartorio - Outras; }
  // "TOT A PAGAR" and the customer's duplicates with their interest.
  plat::Decimal APagar() const { return Falta + Juros; }
};

// The unpaid duplicates of every matching customer with their interest at the rate and date: what
// each customer's duplicate list sums to once its interest is computed (one statement for all).
std::unordered_map<int, TSomaDuplicatas> JurosPorCliente(plat::Connection& Conexao, const QString& ParametroNome,
                                                         const plat::Decimal& TaxaMensal, const QDate& DataJuros);

// ---- Dot-matrix letters ----------------------------------------------------------------------------

// ΣFALTA of the customer's duplicates due on or before the date whose PAGO is not 'S' or null,
// leaving out those of sales paid at sight (as the list does), so the total is that of the rows the
// letter lists.
plat::Decimal TotalDuplicatasAtrasadas(plat::Connection& Conexao, int CdCliente, const QDate& Data);
// ΣFALTA of the customer's notes without bill due on or before the date whose PAGO is not 'S' or null.
plat::Decimal TotalPedidosAtrasados(plat::Connection& Conexao, int CdCliente, const QDate& Data);
