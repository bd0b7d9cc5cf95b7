#pragma once
// Advertising-agency commissions of service orders: the list of a period (orders with an agency
// and a commission above 0), its totals, and the payment of the marked commissions.
//
// A payment is one unit of work: every marked order becomes paid (COMISSAOPAGA 'S', FALTACOMISSAO
// 0, PAGARCOMISSAO 'N') and the cash book takes one debit per agency, dated with the open cash day,
// on the first account of type 'CO'. It is refused before anything is written when no cash day is
// open or no commission account exists. An order is changed only while its commission is not yet
// paid: when another workstation paid one of the marked orders meanwhile, nothing of the payment
// is stored and the order is named, so a commission is never paid twice.
#include <QDate>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The situations of the filter, in the order of the box.
enum class TSituacaoComissao { Devidas = 0, Pagas = 1, Todas = 2 };
extern const QStringList SituacoesComissao;  // "COMISSÕES DEVIDAS", "COMISSÕES PAGAS", "TODAS AS COMISSÕES"

struct TFiltroComissoes {
  QDate Inicio;
  QDate Fim;
  TSituacaoComissao Situacao = TSituacaoComissao::Todas;
  int CdAgencia = 0;  // 0: every agency
};

// The list's query for a filter: the orders with an agency, VALORCOMISSAO > 0 and DATA between
// :PINICIO and :PFIM, limited by the situation ("devidas": COMISSAOPAGA 'N', so an empty mark is
// left out; "pagas": 'S') and, with an agency, by :PCDAGENCIAPUBL. Columns CDORDEMSERVICO,
// CDCLIENTE, NOMECLIENTE, DATA, VALORCDESC, CDAGENCIAPUBL, PORCENTAGEM_AGENCIA, VALORCOMISSAO,
// COMISSAOPAGA, PAGARCOMISSAO, FALTACOMISSAO.
QString SqlComissoesAgencias(const TFiltroComissoes& Filtro);
// The agency's name in the list (NOMEAGENCIA), looked up by its key in the agencies (CDAGENCIAPUBL,
// NOME) the window keeps open. Defined once, while the list is closed.
void DefineAgenciaDaLista(plat::ClientDataSet& Lista, plat::ClientDataSet& Agencias);
// Closes the list, sets its query and parameters and opens it. An empty or reversed period lists
// nothing.
void AbreComissoesAgencias(plat::ClientDataSet& Lista, const TFiltroComissoes& Filtro);

// The totals as the window shows them: "R$ " and the value formatted "#,##0.00".
QString TextoTotalComissoes(const plat::Decimal& Valor);

// A marked commission as the payment takes it.
struct TComissaoMarcada {
  int CdOrdemServico = 0;
  int CdAgencia = 0;
  QString NomeAgencia;
  plat::Decimal Valor;
};

// A debit of the cash book: one per agency, in the order the agencies first appear.
struct TDebitoComissao {
  int CdAgencia = 0;
  QString Descricao;
  plat::Decimal Valor;  // the agency's sum, rounded half away from zero to the cents the cash book keeps
};
// "Pagamento Comissão Agência " followed by the first 23 characters of the agency's name.
QString DescricaoPagamentoAgencia(const QString& NomeAgencia);
std::vector<TDebitoComissao> DebitosDasComissoes(const std::vector<TComissaoMarcada>& Marcadas);

enum class TDesfechoPagamento {
  Pago,
  NadaMarcado,
  SemCaixaAberto,     // no open cash day: the debit would have no date
  SemContaComissao,   // no account of type 'CO'
  JaPagaPorOutro,     // an order was paid meanwhile by another workstation (OrdemJaPaga)
  Recusado            // the database refused a statement (Motivo)
};
struct TPagamentoComissoes {
  TDesfechoPagamento Desfecho = TDesfechoPagamento::NadaMarcado;
  int OrdemJaPaga = 0;
  QString Motivo;
  std::vector<TDebitoComissao> Debitos;  // what was written, when paid
};

// Pays the marked commissions in one unit of work (see the top of this file). Nothing is stored
// unless the outcome is Pago.
TPagamentoComissoes PagaComissoesAgencias(plat::Connection& Conexao, const std::vector<TComissaoMarcada>& Marcadas);

// The messages of the payment.
extern const QString MensagemPagamentoRealizado;   // "Pagamento realizado com sucesso!"
extern const QString MensagemComissaoSemCaixa;     // no open cash day
extern const QString MensagemSemContaComissao;     // no account of type 'CO'
// The order another workstation paid meanwhile.
QString MensagemComissaoJaPaga(int CdOrdemServico);

// The totals the commission window keeps: all listed commissions and the marked ones, with the
// orders marked (a paid commission never among them).
struct TTotaisComissoesAgencias {
  plat::Decimal Geral;
  plat::Decimal Marcadas;
  std::set<int> OrdensMarcadas;
};
