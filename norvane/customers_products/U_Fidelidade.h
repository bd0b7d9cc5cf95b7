#pragma once
#include "norvane/core/U_RotinasCadastro.h"
// The customer relationship programme worked for one customer: whether the relationship is active,
// the points still available and those redeemed, the activation or extension of the relationship
// (with the activation points of the first one) and the redemption of a prize, which takes the
// customer's unexpired points earliest expiry first. The windows ask the questions and show the
// messages; these routines only read and store.
//
// A redemption is one transaction: the PONTRECUPERADO row, its PONTITENSRECUPERADO rows and the
// lowered PONTCLIENTE rows are stored together or not at all, with keys from generators. The
// customer's points rows are locked while the redemption reads them, so two workstations
// redeeming for the same customer never spend the same points: the second one waits for the
// first, then reads what the first left and is refused when that no longer covers its prize.
#include <QDate>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace plat {
class ClientDataSet;
class Connection;
class DBDateEdit;
class DBLookupCombo;
class DataSource;
}  // namespace plat

// The relationship counts as active while RELACIONAMENTOATIVO is 'S' and RELACIONAMENTOVALIDADE is
// today or later.
bool RelacionamentoAtivo(const QString& Ativo, const QDate& Validade);
// The same for a stored customer (false for one that does not exist).
bool ClienteComRelacionamentoAtivo(plat::Connection& Conexao, int CdCliente);

// The available points: FALTA summed over the customer's rows whose VENCIMENTO is today or later.
int PontosDisponiveis(plat::Connection& Conexao, int CdCliente);
// The redeemed points: PONTUACAO summed over the customer's redemptions.
int PontosResgatados(plat::Connection& Conexao, int CdCliente);

// The end date an activation gives: today + 365 days for a relationship never activated, and for
// one whose end date has passed (a renewal runs a year from today); otherwise its end date + 365.
QDate NovaValidadeRelacionamento(const QString& Ativo, const QDate& Validade);
// A relationship may be extended only while its end date is at most today + 365 days.
bool PodeEstenderRelacionamento(const QString& Ativo, const QDate& Validade);

// The question of the activation for that end date.
QString PerguntaAtivacao(const QDate& NovaValidade);

struct TAtivacao {
  bool Ativado = false;   // false: the customer does not exist or may not be extended yet
  bool Primeira = false;  // the first activation
  bool Pontuou = false;   // the activation points were granted
  QDate Validade;         // the new end date
};
// Activates or extends the relationship of the customer in one transaction: the first activation
// grants the points of event 1 by rule; RELACIONAMENTOATIVO 'S' and the new end date are stored.
TAtivacao AtivaRelacionamento(plat::Connection& Conexao, int CdCliente);

enum class TSituacaoResgate { Resgatado, PontuacaoInsuficiente, PremiacaoIndisponivel };
struct TResgate {
  TSituacaoResgate Situacao = TSituacaoResgate::PremiacaoIndisponivel;
  int CdPontRecuperado = 0;
  int Pontuacao = 0;   // the prize's cost
  QString Descricao;   // the prize's description
  QDate Data;          // the day of the redemption
  int Itens = 0;       // points rows consumed
};
// Redeems the prize for the customer (the prize must be enabled and valid today): refused without
// storing anything when the customer's available points no longer cover its cost. The logged user
// is stored with it. A unit the caller has open on the connection is joined; otherwise the
// redemption runs in a unit of its own and is run again once when another workstation's redemption
// for the same customer changed the rows meanwhile.
TResgate ResgataPremiacao(plat::Connection& Conexao, int CdCliente, int CdPontPremiacao);

// ---- What the customer register's save does for the programme (run after its commit)

// The customers who may be named as referrer: relationship flagged and not ended before PDATA
// (the register's Tb_LkpClienteIndicacao); (re)opened for today.
void AbreClientesIndicacao(plat::ClientDataSet& Tb_LkpClienteIndicacao);

// The referral of a new customer: the question; Yes: EscolheIndicador shows the referrers and
// returns the one chosen (0: nobody, and nothing happens); the new customer's CDCLIENTEINDICACAO
// takes it and the referrer gets the points of event 2 by rule ("Pontuação gerada com sucesso!"
// when granted). True when points were granted.
bool PontuaIndicacao(plat::Connection& Conexao, int CdNovoCliente, const std::function<int()>& EscolheIndicador);
// The update of an existing customer whose relationship is active: the question; Yes grants the
// points of event 3 by rule (every confirmed save grants again). True when granted.
bool PontuaAtualizacaoCadastro(plat::Connection& Conexao, int CdCliente);
// The step of the register's save: with the programme on, the referral for a new customer, the
// update for a changed one whose relationship is active; nothing otherwise.
void PontuaGravacaoCliente(plat::Connection& Conexao, int CdCliente, bool Novo,
                           const std::function<int()>& EscolheIndicador);

extern const QString PerguntaIndicacao;
extern const QString PerguntaAtualizacaoCadastro;

// The texts of the programme's windows.
extern const QString MensagemPontuacaoInsuficiente;  // "Pontuação insuficiente para resgatar esta premiação!"
extern const QString PerguntaResgate;                // "Tem certeza que deseja resgatar esta premiação?"
extern const QString MensagemPontuacaoGerada;        // "Pontuação gerada com sucesso!"
// "Premiação resgatada com sucesso!", two carriage returns, the prize's description, " - " and its cost.
QString MensagemPremiacaoResgatada(const QString& Descricao, int Pontuacao);

// ---- What the programme's registers share

// "SIM" and "NÃO", storing 'S' and 'N'.
void PreencheListaHabilitado(plat::ClientDataSet& Lista);
// A lookup combo bound to Campo of Fonte, offering the rows of Lista (Chave stored, Mostra shown).
plat::DBLookupCombo* NovaListaDoCadastro(const QString& Nome, plat::DataSource* Fonte, const QString& Campo,
                                         plat::DataSource* Lista, const QString& Chave, const QString& Mostra);
// A date edit bound to Campo of Fonte.
plat::DBDateEdit* NovaDataDoCadastro(const QString& Nome, plat::DataSource* Fonte, const QString& Campo);

// A rule or prize saved without its points: "Informe a PONTUAÇÃO!"
extern const QString MensagemPontuacaoVazia;
// "Deseja realmente deletar o registro ?"
extern const QString PerguntaDeletaRegistroFidelidade;
// The delete of the rules and prizes registers: "O Banco de Dados está vazio !!!" on an empty
// table; otherwise the question, and Yes deletes the current row and applies it at once (a
// refusal by the database shows the warning of a refused save).
void DeletaRegistroFidelidade(plat::ClientDataSet& Tabela);
