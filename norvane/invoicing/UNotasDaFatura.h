#pragma once
// The invoices of a bill: its items become the lines of one or more outgoing invoices, one per
// printed page (ItensPorPagina + 1 product lines; a services-only invoice ItensServicoPorPagina + 1
// service lines), the first with the bill's number and the others with the counter's. The bill's
// discounts are shared among the invoices (as invoice discounts, or spread into the unit prices),
// the last invoice is corrected so that the invoices add up to the bill (up to three corrections
// when the prices carry the discount), and each invoice gets the bill's duplicates, the transport
// and the listing of its orders, service orders and coupons. Exact decimals throughout.
//
// A bill's invoices are made once: when the bill already has invoices (not cancelled), those are
// reprinted or opened instead of making new ones with the same number.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/data/Decimal.h"

class TNotaFiscalSaida;
namespace plat {
class Connection;
}

// Where the invoices of a bill are made: the invoice window (hidden in print mode, one per
// invoice in show mode) or a window-free invoice.
class TAlvoNotaDaFatura {
 public:
  virtual ~TAlvoNotaDaFatura() = default;
  virtual TNotaFiscalSaida& Nota() = 0;
  // The addressee from the customer, as the window's client choice fills it.
  virtual void EscolheCliente(int CdCliente) = 0;
  // The invoice is complete (print mode: it is printed and confirmed now).
  virtual void NotaCompleta(int Indice, bool Ultima) = 0;
};

struct TOpcoesNotasDaFatura {
  int ItensPorPagina = 20;
  int ItensServicoPorPagina = 20;
  // The target of the invoice Indice (from 0); print mode gives the same one every time.
  std::function<TAlvoNotaDaFatura*(int Indice)> Alvo;
};

// The FATURA text of an invoice: "[k- dd/MM/yyyy  R$falta] | " per duplicate, cut to the column.
QString TextoFaturaDasDuplicatas(const std::vector<std::pair<QDate, plat::Decimal>>& Duplicatas, int Largura = 120);
// How many invoices the bill's items make.
int QuantidadeNotasDaFatura(int Produtos, int Servicos, bool ImprimeServicos, int ItensPorPagina,
                            int ItensServicoPorPagina);
// The invoices already made for the bill (not cancelled), by key.
std::vector<int> NotasExistentesDaFatura(plat::Connection& Conexao, int CdFatura);

// Builds the invoices; returns how many were made (0: the bill has no items).
int ConstroiNotasDaFatura(plat::Connection& Conexao, int CdFatura, const TOpcoesNotasDaFatura& Opcoes);

// The bill window's entry: print mode (one hidden invoice window, each invoice printed) or show
// mode (one window per invoice, more than 10 refused with the offer of the print mode).
void MontaNotaDaFatura(plat::Connection& Conexao, int CdFatura, bool Impressao);
