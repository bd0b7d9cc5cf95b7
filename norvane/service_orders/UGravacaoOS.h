#pragma once
// The save, close and delete of a service order, as one unit of work each.
//
// The order form keeps the order in its datasets (the order row, the product lines, the service
// lines, the mechanics of the service lines, the card payment row) and a list of the saved lines
// deleted since the last save. GravaOrdemServico writes all of it in one transaction:
//   the deleted lines give their saved quantities back to stock (and their rows go with the apply
//   of the lines), the kinds the payment form no longer uses lose their cheques and card rows, the
//   order takes the open cash day's date, the lines their profit, last saved quantity and
//   position, the products their last exit, the header its summary, the customer his last
//   movement; then the order, its lines and their mechanics are applied; and a closed order
//   rewrites its commission rows (its own only), its receipt with its line and cash, its
//   receivable notes with the customer's balance and its loyalty points; the card payment with its
//   instalments and the cheques' customer follow on every save.
// Every key other than the order's own (reserved when it was created) and its lines' (reserved
// when they were appended) is taken inside the unit from its key procedure.
// A unit that met another workstation's rows (a conflict, a lock held too long, a commission key
// taken meanwhile) is rolled back and run again a few times. Any other failure, or the last
// conflict, rolls it back whole: the save's own changes to the form's rows are put back (state,
// date, last saved quantities, positions, profit, summary, card row), the user's entries stay
// cached, the deleted-lines list is kept, the save warning is shown once and the form stays in
// edit. A row changed elsewhere since it was read is read again.
//
// DeletaOrdemServico removes an order in one unit: the stock of its product lines comes back, its
// cheques, card payment with instalments, receipt with its lines and cash, receivable notes (with
// the customer's balance), commission rows, mechanics, lines and the order row go.
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// A saved line deleted since the last save (the shape of TEMP_ITENSAPAGADOS; kept in memory).
struct TItemApagado {
  int CDITEMAPAGADO = 0;  // the line
  int CDPRODUTO = 0;
  plat::Decimal QUANTIDADE;  // the quantity it held as last saved
  plat::Decimal VALORCDESC;
  plat::Decimal DESCONTO;
  QString TIPOESTOQUE;       // 'M' average stock, else available stock
  int CDTABELAAPAGADO = 0;   // the order
};

struct TConfigGravacaoOS {
  bool DescontoGeralNosProdutos = false;  // CONFIGURACAO.DESCONTO_OS_GERAL_PRODUTOS 'P'
  bool UsaRelacionamentoOS = false;       // loyalty points on, also for service orders
};

struct TGravacaoOS {
  plat::Connection* Conexao = nullptr;
  plat::ClientDataSet* Ordem = nullptr;       // ORDEMSERVICO, on the order's row
  plat::ClientDataSet* Produtos = nullptr;    // its product lines
  plat::ClientDataSet* Servicos = nullptr;    // its service lines
  plat::ClientDataSet* Mecanicos = nullptr;   // FUNC_ITENSORDEMSERVICO of its service lines (unfiltered)
  plat::ClientDataSet* Cartao = nullptr;      // PAGAMENTOSACARTAO of its receipt key (may be missing)
  std::vector<TItemApagado>* ItensApagados = nullptr;
  bool Encerrando = false;          // the close button runs: the order is closed by this save
  bool AbertaParaAlteracao = false; // opened through "Alterar" or the cheque dialog
  int CdUsuarioLogado = 0;
  QDate DataCaixa;                  // the open cash day (read inside the unit when not valid)
  TConfigGravacaoOS Config;
  // After the commit, the order's row re-read (its summary as stored).
};

struct TResultadoGravacaoOS {
  bool Gravado = false;
  bool Encerrado = false;
  bool PontuacaoGerada = false;
  int Tentativas = 0;
};

// How many times a unit that met another workstation's rows is run (a closed order holds its cash
// day, which every money unit of the day holds too).
inline constexpr int TentativasGravacaoOS = 12;

// The save (see above). Refusals and the failure warning are shown here.
TResultadoGravacaoOS GravaOrdemServico(TGravacaoOS& G);

// The delete (see above), with its refusals: a note of the order paid, partly paid or billed
// ("A OS não pode ser deletada porque a nota referente a ela já foi paga ou faturada!"), a paid
// commission share ("Impossivel Apagar! Esta Comissão já foi paga a um funcionário !!!"). True
// when the order is gone.
bool DeletaOrdemServico(plat::Connection& Conexao, int CdOrdemServico);

// A note of the order that is paid, partly paid or billed (it can then be neither altered nor
// deleted).
bool NotaDaOSPagaOuFaturada(plat::Connection& Conexao, int CdOrdemServico);
