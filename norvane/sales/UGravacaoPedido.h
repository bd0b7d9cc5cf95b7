#pragma once
// The save of a sales order: its checks (ValidaPedido) and the save itself (GravaPedidoVenda, the
// body of the order form's "Gravar", F7 and "Encerrar"). The quick sale, the quote conversion and
// the customer return save through the same routine.
//
// The routine works over TGravacaoPedido: the datasets of the form (header on the order's row,
// lines, typed lines, cheques and card payment), the payment record of the payment panel, the
// form's state and the settings, with a few hooks for what only the window can do (its customer
// edit, its line grid, its focus, its title and buttons). The form fills the record and calls it.
//
// What a save is:
//   - the checks first (customer edit, line grid, payment kinds, ValidaPedido, the customer of an
//     on-account sale, the discounts): a refusal shows its own message and nothing is written;
//   - then the whole document in ONE unit of work on the connection: the history clean-up of a
//     closing, the removal of the cheques and card payments of kinds the order no longer uses,
//     every product and customer update, the header, lines and typed lines (applied from the
//     form's datasets), the receipt with its line, the cash, the receivable note and the
//     customer's balance, the card payment with its instalments, the cheques, and the loyalty
//     points. Every key other than the order's own (reserved when the order was created) is taken
//     inside the unit from its key procedure; gaps are accepted;
//   - the unit is committed; only then the bill of an on-account sale, the prints, the question
//     "Deseja Imprimir o Pedido?" and "Pontuação gerada com sucesso!".
// On any failure the unit is rolled back whole, the save's own changes to the form's rows are put
// back (state, date, last saved quantities, line positions, the header's computed columns, the
// card row), the user's entries stay cached, the save warning is shown once and the form stays in
// edit. A unit that met a row changed or locked by another workstation is run again (a few times)
// before the warning: the change logs survive a rollback, so nothing is lost. A closed sale holds
// its cash day as open first; a day closed elsewhere refuses the save with the closed-day message
// and the open day is read again for the next try.
//
// Stock moved while the lines were typed stays where it is: the save moves no stock.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/sales/UCalculoPedido.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "platform/data/Decimal.h"

class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// ---- Settings ------------------------------------------------------------------------------------

struct TConfigGravacaoPedido {
  bool UsaFormaPagDito = false;           // CONFIGURACAO.USA_FORMAPAGDITO_PEDIDO 'S': form 5 is stored
  bool ComissaoVendCalcProduto = false;   // CONFIGURACAO.COMISSAO_VEND_CALC_PRODUTO 'S'
  bool GeraFaturaAposPedido = false;      // CONFIGURACAO.GERAFATURA_APOSPEDIDO 'S'
  bool ImpNotaPromissoria = false;        // CONFIGURACAO.IMP_NOTA_PROMISSORIA 'S'
  bool VisualizaImpressaoPedido = false;  // switch Visualiza_Impressao_Pedido 'S'
  bool VersaoCompacta = false;            // the main window's "Versão Compacta"
  bool UsaRelacionamentoCliente = false;  // loyalty points on
};

// The settings as the main window holds them (all off without a main window).
TConfigGravacaoPedido LeConfigGravacaoPedido();

// ---- What the save works over -----------------------------------------------------------------------

struct TResultadoGravacaoPedido;

struct TGravacaoPedido {
  plat::Connection* Conexao = nullptr;
  // The form's datasets. Pedido (on the order's row) and Itens are required; the others may be
  // missing: without ItensNaoCad there are no typed lines, without Cheques nothing is applied for
  // the cheques (the cheque dialog stores them itself), and without Cartao the save keeps the
  // order's card payment in a dataset of its own.
  plat::ClientDataSet* Pedido = nullptr;       // PEDIDOVENDA
  plat::ClientDataSet* Itens = nullptr;        // ITENSPEDIDOVENDA of the order
  plat::ClientDataSet* ItensNaoCad = nullptr;  // ITENSPVNAOCAD of the order
  plat::ClientDataSet* Cheques = nullptr;      // CHEQUE of the order's receipt key
  plat::ClientDataSet* Cartao = nullptr;       // PAGAMENTOSACARTAO of the order's receipt key
  // The payment panel's record: the amounts of the kinds and the card's instalments and type. The
  // save completes it (one-kind distribution) and writes it into the header and the card row.
  TPagamentoPedido* Pagamento = nullptr;

  // The form's state.
  bool AlterandoPedido = false;
  bool AlterandoEncerrado = false;
  bool ModoAutomatico = false;
  bool EncerrarAoGravar = false;
  bool LiberadoSuperSenha = false;
  bool Master = false;           // the window's master-user test
  int CdUsuarioAutorizador = 0;  // who authorised the last restricted action (0: nobody)
  int CdUsuarioLogado = 0;
  QDate DataCaixa;               // the open cash day (read from the database when not valid)
  std::optional<plat::Decimal> PercentualDesconto;  // the general discount "%" edit; empty: 0
  bool DescontoRecusado = false;  // the last exit of the general discount refused it
  // The customer's discount data and the pricing settings (the allowed general discount).
  TClienteDesconto Cliente;
  TConfigPrecoPedido ConfigPreco;
  TConfigGravacaoPedido Config;
  // The form's flags that the save raises while it runs and lowers at its end.
  bool* GravandoPedido = nullptr;
  bool* RegistraHistorico = nullptr;

  // ---- Hooks of the window (each may be empty)
  std::function<void()> SaiCliente;            // the customer edit's exit rule, while saving
  std::function<void()> SaiLinha;              // the line grid's exit rule (posts the line in edit)
  std::function<bool()> ConfereCliente;        // the customer checks; empty: passes
  std::function<bool()> VerificaDescontoAcima; // empty: passes
  std::function<bool()> ConfereDescontoMaximo; // empty: passes
  std::function<void(TFocoPagamento)> FocaPagamento;  // a payment check's focus
  // The movement context of the current line of Itens, asked with RegistraHistorico raised for
  // the call: the save stamps it on the product and clears it. Empty: the lines are not stamped.
  std::function<std::optional<TContextoMovimentacao>()> ContextoDaLinha;
  // After the commit: the closed order's caption ("Pré-Venda Encerrada", disabled), the window
  // title, the browse state with the payment panel enabled.
  std::function<void(bool Encerrado)> MostraSituacao;
  std::function<void()> AtualizaTitulo;
  std::function<void()> EntraNavegacao;
  // The printouts of a closed order: the order and its promissory note. Empty: nothing printed.
  std::function<void()> ImprimePedido;
  std::function<void()> ImprimeNotaPromissoria;

  // A quick counter sale (UFastVenda): its checks, change and cheques ran before the call, and its
  // lines were priced, numbered and written as they were typed. The unit then only completes them
  // (each product's last exit, the sums) and writes the header's totals (VALORTOTALPRODUTOS,
  // DESCONTOPRODUTOS, DESCONTOTOTAL; the change stays as the change dialog left it); its notes get
  // NUMNOTA cleared and their DTNOTA from the header first; the receipt is paid on the workstation's
  // date; the receivable is written anew (any note of the sale deleted, the new one dated on the
  // workstation's date and attached to the cash day, without term or third party). After the commit
  // of a closed sale AposGravarVendaRapida runs (its bill question, printouts and questions) in place
  // of the order's, and then the points information.
  bool VendaRapida = false;
  std::function<void(const TResultadoGravacaoPedido&)> AposGravarVendaRapida;
};

// ---- Checks --------------------------------------------------------------------------------------

// The checks before a save: the missing groups ("Dados da Forma de Pagamento", "Itens do Pedido",
// or "Cliente" when the customer checks refuse) in the required-fields warning, then the one-kind
// distribution and the payment checks with their warnings and focus. True when the order may be
// saved. Writes nothing.
bool ValidaPedido(TGravacaoPedido& G);

// ---- The save ------------------------------------------------------------------------------------

struct TResultadoGravacaoPedido {
  bool Gravado = false;          // the unit was committed
  bool Encerrado = false;        // the order was saved closed
  bool PontuacaoGerada = false;  // loyalty points were granted
  int Tentativas = 0;            // units run (more than 1 after conflicts with other workstations)
  int CdNota = 0;                // the receivable written or updated (0: none)
  plat::Decimal FaltaNota;       // its open amount
  bool FaturaGerada = false;     // the bill assembly was called
  // The cash day of a closed sale was found closed: nothing was stored, and the record's
  // DataCaixa holds the open day read again (unchanged when none is open).
  bool CaixaFechado = false;
};

// Saves the order (see the top of this file). The failed checks and the failed save show their
// message themselves.
TResultadoGravacaoPedido GravaPedidoVenda(TGravacaoPedido& G);

// How many times a unit that met another workstation's rows is run before the warning (every
// money unit of the day holds the day's row, so two counters meet there often).
inline constexpr int TentativasGravacaoPedido = 12;

// ---- Bill, due date -------------------------------------------------------------------------------

// The bill assembly's window class. A registered window offers the Qt-invokable method
//   GeraFaturaDoPedido(int CdNota, int CdCliente, QString FormaPagamento, QString Valor, int CdFormaPagDito)
// (Valor: the note's open amount with its cents, as "123.45") and takes the order's number in its
// property "NumeroPedido" first. While the class is not registered the bill is skipped.
extern const char* const ClasseMontagemNotas;  // "TFrmMontagemNotas"

// The bill of a closed sale's receivable note CdNota through the bill assembly (the payment form's
// text as the header states it, FaltaNota its open amount). DoPedidoVenda: asked by the sales order
// (false: by the quick sale). False when the assembly is not in this program.
bool GeraFaturaDoPedido(plat::Connection& Conexao, plat::ClientDataSet& Pedido, int CdNota,
                        const plat::Decimal& FaltaNota, bool DoPedidoVenda);

// Raised by a sale before it asks for a bill; raised when the sales order asks for it.
extern bool FaturaAutomatica;
extern bool FaturaDoPedidoVenda;
// The due date of the last receivable note written by a sale (its promissory note reads it).
extern QDate DtVencimentoUltimaNota;
