#pragma once
// The commission rows every writer keeps the same way. A piece of work (a service done on an
// order line, a sale, an amount received) is one base row of SERVICOSEFETUADOS with the amount it
// was worth (VALSERVICO) and its commission total (VALCOMISSAO); each employee's part of it is one
// share of COMISSAOSERVICOEFETUADO, unpaid ('N') when written.
//
// The rules:
// - the base-row key is the largest key plus one, read inside the writer's own transaction just
//   before the insert; two workstations that read the same largest key clash on the insert, and
//   the writer's unit is then run again (EChaveServicoEfetuado tells it so);
// - share keys come from the key procedure INCREMENTA_CD_COMSERVEFETUADO, one call per share;
// - the commission total of a rate is VALSERVICO x rate / 100, half up to the cent;
// - an equal split gives every share the total / n cut to the cent, so the shares never add up to
//   more than the total (100,00 in three: 33,33 each, 99,99 together);
// - deleting a base row deletes its shares (the database's cascade); a paid share is never
//   removed: the database refuses the delete, and the writers check first to say why.
//
// Every routine runs its statements on the connection it is given, inside the caller's unit when
// one is open there; none shows anything.
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The message of a paid share that blocks a delete of its rows, and of one that blocks a change.
extern const QString MensagemComissaoPagaApagar;   // "Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!"
extern const QString MensagemComissaoPagaAlterar;  // "Impossivel Alterar! Esta Comissão já foi paga a um funcionário !!!"

// A base row's key was taken by another workstation between the reading and the insert: the
// writer's unit is to be run again (the key is read afresh then).
class EChaveServicoEfetuado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Rows that hold a paid share were to be deleted: nothing was deleted.
class EComissaoPaga : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The next base-row key: the largest CDSERVICOEFETUADO plus one (1 on an empty table). Read it
// inside the unit that inserts the row.
int ProximoCdServicoEfetuado(plat::Connection& Conexao);

// VALCOMISSAO of a rate in percent: Valor x Porcentagem / 100, half up to the cent.
plat::Decimal ValorComissao(const plat::Decimal& Valor, const plat::Decimal& Porcentagem);

// The split of a commission total among n shares that add up to it: each Total / n cut to the cent,
// the last share taking what the others leave (100,00 among 3: 33,33, 33,33, 33,34). Empty for n
// below 1.
std::vector<plat::Decimal> DivideComissao(const plat::Decimal& Total, int N);

// A base row as a writer fills it; the empty optionals are stored NULL.
struct TServicoEfetuado {
  QDate DTSERVICO;
  QString DESCRICAO;
  std::optional<int> NUMORDEMSERVICO;
  std::optional<int> CDSERVICO;
  std::optional<int> CDPEDIDOVENDA;
  std::optional<int> CDTIPO;
  std::optional<plat::Decimal> QUANTIDADE;
  plat::Decimal VALSERVICO;
  plat::Decimal VALCOMISSAO;
  std::optional<plat::Decimal> VALORSERVICOFUNC;
  std::optional<int> CDITEMORDEMSERVICO;
  std::optional<int> CDFATURA_ENTREGA;
};

// Inserts the base row with the next key (ProximoCdServicoEfetuado) and returns the key. A key
// taken meanwhile by another workstation throws EChaveServicoEfetuado; other errors reach the
// caller as they are.
int GravaServicosEfetuados(plat::Connection& Conexao, const TServicoEfetuado& Servico);

// The shares of a base row: one per employee, in the given order, with the equal split of
// ValComissao, PAGO 'N'. Returns the shares' values. No employee: no share.
std::vector<plat::Decimal> GravaComissaoServico(plat::Connection& Conexao, int CdServicoEfetuado,
                                                const std::vector<int>& Funcionarios,
                                                const plat::Decimal& ValComissao);

// Whether any of the base rows of a service order that a service-order close wrote (NUMORDEMSERVICO
// = the order, CDITEMORDEMSERVICO set) has a paid share.
bool TemComissaoPagaDaOS(plat::Connection& Conexao, int NumOrdemServico);

// Deletes the base rows a service-order close wrote for the order (NUMORDEMSERVICO = the order and
// CDITEMORDEMSERVICO set; rows of other writers with the same number stay) and with them their
// shares. A paid share among them throws EComissaoPaga with Mensagem and deletes nothing. Returns
// the base rows deleted.
int ApagaServicosEfetuadosDaOS(plat::Connection& Conexao, int NumOrdemServico, const QString& Mensagem);
