#pragma once
// The service-order report: the orders of a date range (optionally of one employee) or of a range
// of order numbers, whatever their state, with their grand total and their totals per form of
// payment. The three queries share one condition, built here from what the search fields hold.
#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "platform/db/Value.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// What the search panel holds.
struct TFaixaRelVendaOS {
  QDate Inicio;
  QDate Fim;
  QString NumInicial;
  QString NumFinal;
  int CdFunc = 0;  // 0: every employee
};

enum class TTipoFaixaOS {
  Datas,           // both dates filled
  Numeros,         // no complete date range, both numbers filled (the employee ignored)
  Incompleta,      // neither range complete
  NumeroInvalido   // a number field holds something other than a whole number
};

struct TCondicaoRelVendaOS {
  TTipoFaixaOS Tipo = TTipoFaixaOS::Incompleta;
  QString Where;                                      // over ORDEMSERVICO O, with named parameters
  std::vector<std::pair<QString, plat::Value>> Parametros;
  int CampoInvalido = -1;                             // NumeroInvalido: 0 the initial number, 1 the final
};

// The condition of the search (a plain function: no window, no database).
TCondicaoRelVendaOS CondicaoRelVendaOS(const TFaixaRelVendaOS& Faixa);

// The three queries over the condition.
QString SqlListaRelVendaOS(const TCondicaoRelVendaOS& Condicao);
QString SqlTotaisFormaPagRelVendaOS(const TCondicaoRelVendaOS& Condicao);
QString SqlTotalGeralRelVendaOS(const TCondicaoRelVendaOS& Condicao);

// Closes the dataset, sets the query and the condition's parameters and opens it.
void AbreComCondicaoRelVendaOS(plat::ClientDataSet& DataSet, const QString& Sql, const TCondicaoRelVendaOS& Condicao);
// The grand total of the condition, as its text beside "TOTAL GERAL:": "R$ " and "##,#0.00".
QString TotalGeralRelVendaOS(plat::Connection& Conexao, const TCondicaoRelVendaOS& Condicao);

// A click on a column title: the list ordered by the column; the names looked up by a key (form of
// payment, customer, employee) by that key; a calculated column is refused with
// MensagemColunaNaoOrdenavel. False when not ordered.
bool OrdenaListaRelVendaOS(plat::ClientDataSet& Lista, const QString& Campo);

extern const QString MensagemFaixaIncompletaOS;  // " Digite as Datas [Inicial,Final] ou os Númemros da OS [Nº Inical,Nº Final] !"
extern const QString MensagemNumeroInteiroOS;    // "Deve ser digitado um número inteiro!"
