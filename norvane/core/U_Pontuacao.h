#pragma once
// Loyalty points of the customer relationship programme as every document grants, looks up and
// withdraws them: the rules of an event in force today, the insert of one points row and the
// withdrawal of the unused points of one document. The main window publishes them as
// BuscaFormaPontuacao, GeraPontuacao and ApagaPontuacao over its connection DB_Norvane.
//
// Transactions. Each routine runs its statements on the connection it is given: inside a unit the
// caller has open there (a TransactionScope of the sales, receipt or service-order save) they join
// that unit and are stored or undone with it; with no unit open each statement is a transaction of
// its own. The granting routines ask nothing of the user and show nothing.
//
// Document kinds. CDLANCAMENTO is the key of the document the points came from; an order and a
// service order may have the same number, so the documents of events 4 to 6 name their kind
// (TipoDocPedido, TipoDocOrdemServico, TipoDocRecebimento) and withdrawals reach only the points of
// their own kind, or of none (rows granted without a kind).
#include <QDate>
#include <QString>

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The document kinds stored with the points of events 4 to 6.
extern const QString TipoDocPedido;        // "PEDIDO": sales order and quick sale
extern const QString TipoDocOrdemServico;  // "OS": service order
extern const QString TipoDocRecebimento;   // "RECEBIMENTO": receipt

// The events the program relies on (PONTEVENTO).
enum TEventoPontuacao {
  EventoAtivacao = 1,     // activation of the relationship
  EventoIndicacao = 2,    // a new customer referred by this one
  EventoAtualizacao = 3,  // registration update
  EventoQuitacao = 4,     // full payment
  EventoProduto = 5,      // sale of a promoted product
  EventoValor = 6         // sale by value
};

// The texts of the points rows of events 1 to 3.
extern const QString TextoPontuacaoAtivacao;     // "ATIVAÇÃO DO RELACIONAMENTO COM CLIENTE"
extern const QString TextoPontuacaoIndicacao;    // "INDICAÇÃO DE CLIENTE"
extern const QString TextoPontuacaoAtualizacao;  // "ATUALIZAÇÃO DE CADASTRO"

// The messages of the withdrawal.
extern const QString MensagemPontuacaoUsada;
extern const QString MensagemPontuacaoApagada;  // "Pontuação apagada com sucesso!"

// (Re)opens Q (the main window's Q_CONSULTAPONTFORMA) with the PONTFORMA rows of the event whose
// VALIDADE is today or later and whose HABILITADO is 'S' (parameters PCDPONTEVENTO, PDATA), in key
// order: the current row is the first one. It does not look at the programme's switch.
void AbreFormasPontuacao(plat::ClientDataSet& Q, int CdPontEvento);

// Inserts one PONTCLIENTE row: DATA now, FALTA = Pontuacao, RECUPERADA 'N', CDUSUARIO the logged
// user; the database gives its key. TipoDocumento empty stores NULL. No message; a database error
// is thrown to the caller (inside the caller's unit it undoes that unit).
void InserePontuacao(plat::Connection& Conexao, int CdPontForma, int CdPontEvento, const QString& Descricao,
                     int CdLancamento, int Pontuacao, const QDate& Vencimento, int CdCliente,
                     const QString& TipoDocumento = QString());

// The grant by rule of events 1 to 4: the first rule of the event in force today; none: nothing is
// granted. Otherwise a points row of the rule's PONTUACAO, usable until today + its DIASUTILPONT.
// True when granted.
bool ConcedePontuacaoPorRegra(plat::Connection& Conexao, int CdPontEvento, const QString& Descricao, int CdLancamento,
                              int CdCliente, const QString& TipoDocumento = QString());

// What a withdrawal found.
struct TRetiradaPontuacao {
  int Encontradas = 0;  // points rows of the document and events (of the kind)
  int Usadas = 0;       // those that a redemption used: they stay
  int Apagadas = 0;     // unused rows removed
};

// Removes the unused points rows of one document for either event (of the caller's kind, or of
// none), in one statement on the connection; no message.
TRetiradaPontuacao RetiraPontuacao(plat::Connection& Conexao, int CdLancamento, int CdEvento1, int CdEvento2,
                                   const QString& TipoDocumento = QString());
