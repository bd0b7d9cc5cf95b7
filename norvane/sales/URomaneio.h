#pragma once
// The delivery manifest's rules that live outside its windows: the bill choice and the product
// lines it rebuilds, freeing the bills of a deleted manifest, the delivery marks with the
// salesmen's delivery commissions, and the reversal of a bill on a manifest.
//
// Each routine is one unit of work on the connection it is given (it joins the caller's unit when
// one is open there): either everything it writes is stored, or nothing. None shows anything; a
// refusal is thrown as ERomaneio with the message to show.
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// A refusal of a manifest routine; what() is the message for the user (UTF-8). Nothing was stored.
class ERomaneio : public std::runtime_error {
 public:
  explicit ERomaneio(const QString& Mensagem) : std::runtime_error(Mensagem.toStdString()), Mensagem_(Mensagem) {}
  const QString& Mensagem() const { return Mensagem_; }

 private:
  QString Mensagem_;
};

extern const QString MensagemEscolhaAlgumaFatura;  // "Escolha alguma fatura para compor o Romaneio!"

// The refusal of a bill another manifest holds (or is taking now).
QString MensagemFaturaEmOutroRomaneio(int Numero);

// A bill of the picker's list as the window's cache holds it.
struct TFaturaEscolha {
  int CdFatura = 0;
  bool Marcada = false;       // ACAO 'S'
  bool NesteRomaneio = false;  // CDROMANEIO is the manifest being chosen for
  plat::Decimal Valor;
  int Numero = 0;  // NUMERO, for the messages that name the bill
};

// What the bill choice wrote on the manifest.
struct TTotaisRomaneio {
  plat::Decimal Valor;
  int QuantFaturas = 0;
  int QuantItens = 0;
  plat::Decimal PesoBruto;
  plat::Decimal PesoLiq;
};

// A quantity taken to a whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
plat::Decimal QuantidadeInteira(const plat::Decimal& Quantidade);

// The picker's list of manifest CdRomaneio: the bills on no manifest or on this one, ordered by
// NUMERO, DTMONTAGEM, each marked when its ACAO is 'S'.
std::vector<TFaturaEscolha> ListaEscolhaFaturas(plat::Connection& Conexao, int CdRomaneio);

// The bills that take part in the save: the marked ones and the unmarked ones still on this
// manifest, whatever filter the list shows.
std::vector<TFaturaEscolha> FaturasParaGravar(const std::vector<TFaturaEscolha>& Lista);

// The save of the bill choice of manifest CdRomaneio, in one unit:
// - every unmarked bill of the list still on this manifest leaves it (CDROMANEIO null, ACAO 'N');
// - every marked bill is tied to it (ACAO 'S') only when it is on no manifest or on this one; a
//   bill another workstation tied to its manifest meanwhile, or is tying in a unit still open (the
//   save waits for it), refuses the whole save with a message naming the bill;
// - the marked bills' items go into the work table grouped by product, description and unit price
//   (quantity taken to a whole number), the manifest's product lines are rebuilt from those work
//   rows grouped by product and description (unit price the product's current sale price, weights
//   quantity x the product's weights), and the work rows are deleted again before the unit ends;
// - the manifest's VALOR, QUANTFATURAS, QUANTITENS, PESOBRUTOTOTAL and PESOLIQTOTAL are set.
// No bill to save refuses with MensagemEscolhaAlgumaFatura. Returns the totals written.
TTotaisRomaneio GravaEscolhaFaturas(plat::Connection& Conexao, int CdRomaneio, const std::vector<TFaturaEscolha>& Lista);

// The bills on the manifest now, each marked (the list a reversal saves with one bill unmarked).
std::vector<TFaturaEscolha> FaturasDoRomaneio(plat::Connection& Conexao, int CdRomaneio);

// Deletes manifest CdRomaneio with its product lines and frees its bills (CDROMANEIO null,
// ACAO 'N'); their delivered marks and commissions stay. One unit.
void ApagaRomaneio(plat::Connection& Conexao, int CdRomaneio);

// The sales orders behind a bill: those named by its receivables (NOTA.CDFATURA).
std::vector<int> PedidosDaFatura(plat::Connection& Conexao, int CdFatura);

// Writes ('S') or removes ('N') the delivery commissions of the bill's orders. 'S': per order with
// an average line rate above 0, one base row (marked with the bill in CDFATURA_ENTREGA) of the
// service type of that rate (created once when missing) and one share for the order's salesman.
// 'N': deletes only the base rows carrying the bill, with their shares; a paid share among them
// refuses with the paid-commission message and deletes nothing. Joins the caller's unit.
void LancaComissaoEntrega(plat::Connection& Conexao, QChar Marca, int CdFatura);

// Marks ('S') or unmarks ('N') the bill delivered, with its commissions, in one unit. The bill's
// row is locked first: a second workstation marking or reversing the same bill waits, then runs
// again on the new state (a bill reversed meanwhile is left alone). Marking a bill already
// delivered writes nothing more.
void MarcaEntregue(plat::Connection& Conexao, QChar Marca, int CdFatura);

// The warning of a bill with a paid duplicate (empty when none is paid).
QString AvisoDuplicatasPagas(plat::Connection& Conexao, int CdFatura);

// The reversal of bill CdFatura on manifest CdRomaneio. First the paid-duplicate warning refuses
// (ERomaneio); then CancelaNota runs on its own (it may speak to the tax authority and cannot be
// undone): false stops the reversal with nothing changed. Then one unit: the delivery commissions
// removed, the manifest's notes given a line about the bill, the bill taken off the manifest
// (the bill choice's save), its duplicates deleted, the stock of every line of its orders given
// back ('ESTORNO PED'), the orders deleted with their lines, receivables and own receipt rows,
// the customer's VALORFATURADO lowered by the bill's value, and the bill deleted. The unit locks the
// bill first: while another workstation marks it, the reversal waits and then runs on what that
// one stored. AposEstoque, when given, runs inside the unit after the stock step (a failure there
// undoes everything). Etapa, when given, is told the wait text of each step ("Apagando Duplic....",
// "Apagando Pedido...", "Aguarde...").
void EstornaFatura(plat::Connection& Conexao, int CdRomaneio, int CdFatura, const std::function<bool()>& CancelaNota,
                   const std::function<void()>& AposEstoque = {},
                   const std::function<void(const QString&)>& Etapa = {});

// The line the reversal appends to the manifest's notes.
QString LinhaObsFaturaEstornada(int Numero, const plat::Decimal& Valor, const QString& Cliente);
