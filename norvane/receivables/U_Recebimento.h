#pragma once
// The arithmetic and the saving of a receipt of open items: the interest charged on the notes and
// duplicates a customer owes, the spreading of one amount over the items paid, what every settled
// item stores, the money kinds of the receipt, and the reversal that puts all of it back. Plain
// routines over the receipts form's lists; the form (TFrmRecebimento) shows the questions and the
// messages and calls these.
//
// One payment is one database unit: the receipt header, its kind rows and cash-book credits, the
// settled items with their receipt lines, the bills' open amounts, the customer's balances, the
// cash day, the billing notices, the service-order situations and the points are stored together
// or not at all. The unit first holds the receipt's cash day as open (a closed day refuses it with
// TCaixaFechado). A settled item is updated only while it is as the form read it: another
// workstation that paid it in between makes the whole payment fail with MensagemItemAlterado. A
// unit that only met another workstation's unit (the same day, customer or item, still as read)
// is run again, so two cashiers do not refuse each other.
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>
#include <vector>

#include "norvane/sales/UPagamentoPedido.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// ---- Settings -----------------------------------------------------------------------------------

struct TConfigRecebimento {
  bool JurosAutomatico = false;        // CONFIGURACAO.CALCULOJUROSAUTOMATICO 'S'
  plat::Decimal TaxaJuros;             // CONFIGURACAO.JUROSDUPLPEDIDO, % a month
  bool UsaSituacaoOS = false;          // CONFIGUSA Usa_situacao_OS
  bool UsaRecursoLancarCaixa = false;  // CONFIGUSA Usa_recurso_lancar_caixa
  bool PanelDuplicatas = false;        // CONFIGUSA Recebimento_Panel_Duplicatas
  bool UsaRelacionamento = false;      // loyalty programme on
  QString ImpressoraVendaRapida;       // CONFIGURACAO.IMPRESSORA_VENDARAPIDA
};
// The settings as stored; UsaRelacionamento from the program's switch UsaRelacionamentoCliente.
TConfigRecebimento LeConfigRecebimento(plat::Connection& Conexao);
// A CONFIGUSA switch is 'S'.
bool ConfigUsaLigado(plat::Connection& Conexao, const QString& NomeCampo);

// ---- Open items ---------------------------------------------------------------------------------

// The settlement columns of an item, as stored.
struct TEstadoItem {
  plat::Decimal Falta, UltPgto, Juros, JurosAnt, JurosTotalPago;
  QString Pago, Marca;  // PAGO; MONTA or ACAO
  QDate DtUltPgto, DtUltPgto1, DtCalcJuros;
};

struct TItemRecebimento {
  QChar Tipo = 'N';  // 'N' a note (NOTA), 'F' a duplicate (DUPLICATADAFATURA)
  int Codigo = 0;    // CDNOTA or CDDUPLICATADAFATURA
  int CdCliente = 0;
  QString NomeCliente, CpfCnpj;
  int CdFatura = 0;
  int CdPedidoVenda = 0;
  int CdOrdemServico = 0;
  QString NumeroOS, NumNota, NumDuplicata;
  QDate DtNota, DtVencimento, DtMontagem;
  QTime Hora;
  plat::Decimal Valor, DespCartorio, OutrasDespas;
  // The working columns (the list's row): FALTA, PAGO, JUROS ... as the form edits them.
  TEstadoItem E;
  // The row as read from the database, before any interest of this listing.
  TEstadoItem Lido;
  plat::Decimal JurosListado;  // JUROS once the listing's automatic interest was applied
  bool Visivel = true;         // shown by the chooser's date filter

  bool Marcado() const { return E.Marca == "S"; }
  // E = JUROS - JUROSANT: interest put on the item beyond what is in its FALTA.
  plat::Decimal JurosExtra() const { return E.Juros - E.JurosAnt; }
  // The amount the chooser counts: FALTA + JUROS.
  plat::Decimal TotalEscolha() const { return E.Falta + E.Juros; }
};
using TItens = std::vector<TItemRecebimento>;

// Automatic interest of one item listed today: TaxaJuros% of FALTA per 30 days since DTCALCJUROS,
// or DTVENCIMENTO when unset; 0 before that day. To the cent, half away from zero.
plat::Decimal JurosAutomaticoItem(const TConfigRecebimento& Config, const TItemRecebimento& Item, const QDate& Hoje);
// Applies it to every item when automatic interest is on; otherwise JUROS stays as stored.
void AplicaJurosAutomaticos(TItens& Itens, const TConfigRecebimento& Config, const QDate& Hoje);

// The lists, each with the automatic interest applied. Prefix searches pass the text as a
// parameter of a STARTING WITH match.
TItens NotasAbertasCliente(plat::Connection& Conexao, int CdCliente, const TConfigRecebimento& Config, const QDate& Hoje);
TItens DuplicatasAbertasCliente(plat::Connection& Conexao, int CdCliente, const TConfigRecebimento& Config,
                                const QDate& Hoje);
TItens NotasPorNumero(plat::Connection& Conexao, const QString& Texto, const TConfigRecebimento& Config,
                      const QDate& Hoje);
TItens DuplicatasPorNumero(plat::Connection& Conexao, const QString& Texto, const TConfigRecebimento& Config,
                           const QDate& Hoje);
// The one item read again (payment by document); nullopt when it is gone or paid.
std::optional<TItemRecebimento> LeItem(plat::Connection& Conexao, QChar Tipo, int Codigo);
// The one item as stored, paid or not; nullopt when it is gone.
std::optional<TItemRecebimento> LeItemQualquer(plat::Connection& Conexao, QChar Tipo, int Codigo);

// Customers whose code read as text begins with the text / whose NOME or NOMEFANTASIA begins with it.
struct TClienteBusca {
  int CdCliente = 0;
  QString Nome, CpfCnpj;
};
std::vector<TClienteBusca> BuscaClientesPorCodigo(plat::Connection& Conexao, const QString& Texto);
std::vector<TClienteBusca> BuscaClientesPorNome(plat::Connection& Conexao, const QString& Texto);

// ---- Preparing a payment ------------------------------------------------------------------------

// By customer, when the chooser is confirmed: every marked, shown item gets JUROSANT := JUROS and
// FALTA += JUROS. Returns JurosAutomaticos.
plat::Decimal TomaJurosPorCliente(TItens& Notas, TItens& Duplicatas);
// By document: the item read again gets FALTA := listed FALTA + listed JUROS (+ the notary and other
// expenses of a duplicate), JUROS := listed JUROS, JUROSANT := JUROS. Returns JurosAutomaticos.
plat::Decimal TomaJurosDocumento(TItemRecebimento& Item, const TItemRecebimento& Listado);

// The money to spread: R = P + DescontoAcerto - JurosExtraAcerto.
plat::Decimal ValorASpalhar(const plat::Decimal& P, const plat::Decimal& DescontoAcerto,
                            const plat::Decimal& JurosExtraAcerto);
// x to the cent, a half going to the even cent.
plat::Decimal Dois(const plat::Decimal& x);

enum class TLiquidacao { Nenhuma, Total, Parcial };
// Settles one item with the money left R (the receipt's DATA): in full or in part; R goes down by
// what the item's balance went down. The caller has decided which. Returns the item's E.
plat::Decimal LiquidaItem(TItemRecebimento& Item, plat::Decimal& R, TLiquidacao Modo, const QDate& Data);
// The rule of the payment by customer for one marked item.
TLiquidacao LiquidacaoPorCliente(const TItemRecebimento& Item, const plat::Decimal& R);

// The checks of the payment by customer on R; an empty text passes.
QString ValidaValorPago(const plat::Decimal& R, const TItens& Notas, const TItens& Duplicatas);
// The checks of the payment by document; an empty text passes.
QString ValidaValorPagoDocumento(const plat::Decimal& R, const TItemRecebimento& Item);

// ---- Choosing items and adjusting ---------------------------------------------------------------

// The chooser's totals: FALTA + JUROS of the ticked rows the date filter shows.
struct TTotaisEscolha {
  plat::Decimal Notas, Duplicatas;
  plat::Decimal Total() const { return Notas + Duplicatas; }
};
TTotaisEscolha TotaisEscolha(const TItens& Notas, const TItens& Duplicatas);
// The chooser's filter: only the notes whose DTNOTA and the duplicates whose DTVENCIMENTO lie between
// the two dates (both included) are shown; LimpaFiltroData shows all again.
void FiltraPorData(TItens& Notas, TItens& Duplicatas, const QDate& Inicio, const QDate& Fim);
void LimpaFiltroData(TItens& Notas, TItens& Duplicatas);
// Ticks (or clears) every row the filter shows.
void MarcaTodos(TItens& Itens, bool Marca);
// A row's colour by its due date against the open cash day.
enum class TCorVencimento { Vencido, NoDia, AVencer };
TCorVencimento CorVencimento(const QDate& Vencimento, const QDate& DataCaixa);

// The payment state the adjustment dialogs work on, held by the receipts form from the choice of the
// items to the end of the payment.
struct TEstadoAcerto {
  plat::Decimal JurosAutomaticos, DescontoAcerto, PorcDescontoAcerto, JurosExtraAcerto, PorcJurosAcerto,
      TotalAPagarAcerto, SubTotalAcerto;
  int ModoAcerto = 1;      // 1 by customer, 2 by document
  QChar TipoDocumentoPago;  // by document: 'N' a note, 'F' a duplicate
  // A new choice: everything but the automatic interest back to nothing.
  void Zera() {
    const plat::Decimal j = JurosAutomaticos;
    *this = TEstadoAcerto();
    JurosAutomaticos = j;
  }
};

// What the adjustment dialog is opened on: the state, the items it recomputes (the ticked shown
// notes and duplicates by customer, the chosen item by document) and the payment value of the tab.
struct TContextoAcerto {
  TEstadoAcerto* Estado = nullptr;
  std::vector<TItemRecebimento*> Notas, Duplicatas;
  plat::Decimal ValorPagamento;
  QDate Hoje;
};

// The adjustment's totals: TOTAL A PAGAR = VALOR + (JUROS - JurosAutomaticos) - DESCONTOS; VALOR PAGO is
// the total unless one was typed; TROCO = VALOR PAGO - TOTAL, 0 when not positive.
struct TTotaisAcerto {
  plat::Decimal TotalAPagar, ValorPago, Troco;
};
TTotaisAcerto TotaisAcerto(const plat::Decimal& Valor, const plat::Decimal& Juros, const plat::Decimal& JurosAutomaticos,
                           const plat::Decimal& Desconto, const std::optional<plat::Decimal>& ValorPagoDigitado);
// DESCONTOS R$ from the percentage: VALOR x % / 100, to the cent.
plat::Decimal DescontoPorPercentual(const plat::Decimal& Valor, const plat::Decimal& Porcentagem);
// The interest of every item at the monthly rate: JUROS := Taxa% of (FALTA - JUROSANT), the amount due
// without the interest already taken in, per 30 days since DTCALCJUROS or else DTVENCIMENTO. The sum.
plat::Decimal RecalculaJuros(const std::vector<TItemRecebimento*>& Itens, const plat::Decimal& Taxa, const QDate& Hoje);
// The sum of JUROS of the items.
plat::Decimal SomaJuros(const std::vector<TItemRecebimento*>& Itens);
// The ticked rows the filter shows.
std::vector<TItemRecebimento*> ItensMarcados(TItens& Itens);

// ---- Kinds --------------------------------------------------------------------------------------

// The kinds of the payment form whose DESCRICAO is the text (none for an unknown form).
TFormasPagamento IdentificaFormasPagamento(plat::Connection& Conexao, const QString& DescricaoForma);

struct TChequeRecebido {
  int CdBanco = 0;
  QString Agencia, Conta, Numero, Emitente, CpfCnpjEmitente, Portador, CpfCnpjPortador, Observacao;
  plat::Decimal Valor;
  QDate DataRecebimento, DataVencimento;
  bool AVista = true;
};
struct TCartaoRecebido {
  plat::Decimal ValorTotal;
  QString CreditoDebito;  // 'C' or 'D'
  int NumParcelas = 1;
  plat::Decimal ValorParcela;
};
// What the receipt's cheque dialog works on: the cheques typed for the new receipt (kept in memory,
// stored with the payment), the receipt's cheque amount (RECEBIMENTO.VALOREMCHEQUE, raised on
// closing to the cheques' sum when that is larger), and the customer's data that a new cheque takes.
struct TLancamentoCheques {
  std::vector<TChequeRecebido> Cheques;
  plat::Decimal ValorEmCheque;
  int CdCliente = 0;
  QString Nome, CpfCnpj;
  QDate DataCaixa;            // the open cash day: DATARECEBIMENTO of a new cheque
  bool VariasFormas = false;  // the payment form has several kinds (the closing warning's spacing)
  plat::Decimal Total() const;
};
// One cash-book credit (written only with Usa_recurso_lancar_caixa).
struct TCreditoCaixa {
  int NumContaCred = 0;
  QString Descricao;
  plat::Decimal Valor;
};

// The texts of the cash-book credits. Documento empty: by customer; else "DUPLIC. Nº 12",
// "PEDIDO Nº 5" or "OS Nº 7".
QString TextoCreditoDinheiro(const QString& Documento);
QString TextoCreditoCheque(const QString& Documento);
QString TextoCreditoCartao(const QString& CreditoDebito, const QString& Documento);
// "DUPLIC. Nº "/"PEDIDO Nº "/"OS Nº " and the number of the item paid by document.
QString DocumentoDoItem(const TItemRecebimento& Item);

// Two or more kind letters: the kind amounts typed must add up to P (as texts with two decimals).
bool SomaDasFormasConfere(const TFormasPagamento& Formas, const plat::Decimal& P,
                          const std::optional<plat::Decimal>& Dinheiro, const std::optional<plat::Decimal>& Cheque,
                          const std::optional<plat::Decimal>& Cartao);
struct TPagamento;
// The amount of one kind of the payment (D cash, X cheque, C card): all of P with a one-letter form,
// else the kind's field; 0 for a kind the form has not.
plat::Decimal ValorDaForma(const TPagamento& Pagamento, QChar Forma);
// Leaving the cash field / the cheque field of a two-letter form: the amount the next kind gets.
std::optional<plat::Decimal> RestoAposDinheiro(const TFormasPagamento& Formas, const plat::Decimal& P,
                                               const plat::Decimal& Dinheiro);

// ---- The payment --------------------------------------------------------------------------------

struct TPagamento {
  int CdCliente = 0;
  int CdFormaPag = 0;
  TFormasPagamento Formas;
  plat::Decimal P;
  plat::Decimal DescontoAcerto, JurosExtraAcerto, JurosAutomaticos;
  QDate Data;  // DTPAGAMENTO and DATA
  QTime Hora;
  int CdUsuario = 0;
  int CdFunc = 0;
  // Kind amounts of a form of several letters (ignored with one letter: P goes to that kind).
  plat::Decimal Dinheiro, Cheque, Cartao;
  std::vector<TChequeRecebido> Cheques;
  std::optional<TCartaoRecebido> CartaoDados;
  std::vector<TCreditoCaixa> Creditos;
};

struct TResultadoPagamento {
  int CdRecebimento = 0;
  int NotasQuitadas = 0, DuplicatasQuitadas = 0;
  bool NotaParcial = false, DuplicataParcial = false;
  bool Pontuou = false;  // the last item settled in full granted points
  plat::Decimal TotalNotas, TotalDuplicatas;
  TItens Liquidados;  // the settled items as stored (for the receipt printout)
  QString Texto;      // the result box
};

// Another workstation changed a settled item: nothing of this payment was stored.
extern const QString MensagemItemAlterado;  // "O item já foi pago ou alterado em outra estação. Nada foi gravado."
class TItemAlterado : public std::runtime_error {
 public:
  TItemAlterado();
};

// Payment by customer, steps 5 to 11, in one unit; the lists are not changed (read them again).
// Throws TItemAlterado, TCaixaFechado or the database's error; then nothing is stored.
TResultadoPagamento PagaPorCliente(plat::Connection& Conexao, const TPagamento& Pagamento, const TItens& Notas,
                                   const TItens& Duplicatas, const TConfigRecebimento& Config);
// Payment by document of one note or duplicate, in one unit.
TResultadoPagamento PagaPorDocumento(plat::Connection& Conexao, const TPagamento& Pagamento,
                                     const TItemRecebimento& Item, const TConfigRecebimento& Config);

// The result box texts.
QString TextoResultadoPorCliente(const TResultadoPagamento& Resultado, const plat::Decimal& P);
QString TextoResultadoPorDocumento(QChar Tipo, bool Total, const plat::Decimal& P);

// ---- Service-order situation, points ------------------------------------------------------------

void QuitaSituacaoOS(plat::Connection& Conexao, int CdOrdemServico, int CdFunc);
void DesquitaSituacaoOS(plat::Connection& Conexao, int CdOrdemServico, int CdFunc);
// Every service order of the bill's notes, when the bill's FALTA is at most 0,10.
void QuitaSituacaoOSFatura(plat::Connection& Conexao, int CdFatura, int CdFunc);
void DesquitaSituacaoOSFatura(plat::Connection& Conexao, int CdFatura, int CdFunc);
// RELACIONAMENTOATIVO 'S' and Hoje not after RELACIONAMENTOVALIDADE.
bool ClienteEmPromocao(plat::Connection& Conexao, int CdCliente, const QDate& Hoje);
bool PontuaQuitacaoNota(plat::Connection& Conexao, int CdRecebimento, int CdCliente, const TItemRecebimento& Nota);
bool PontuaQuitacaoDuplicata(plat::Connection& Conexao, int CdRecebimento, int CdCliente,
                             const TItemRecebimento& Duplicata);

// ---- Reversal -----------------------------------------------------------------------------------

// Why a receipt cannot be reversed; empty when it may.
QString MotivoRecusaEstorno(plat::Connection& Conexao, int CdRecebimento, int CdUsuario, bool Master);
// A reversal already posted, and the receipt it reversed, are refused as well.
//
// The question before a reversal: "Deseja Realmente Estornar este Pagamento?", preceded for a
// receipt of a closed day by where the reversal goes (the open day; the closed day stays as closed).
QString PerguntaEstorno(plat::Connection& Conexao, int CdRecebimento);
//
// The reversal in one unit: service orders back, EXTORNA_RECEBIMENTO, the receipt's points removed,
// the cash day of its DATA lowered while that day is open. A receipt of a day already closed is
// reversed on the open day instead (TCaixaFechado with the reversal's own text when no day is
// open): that day keeps every row it posted, the items come back open, and a reversal receipt of
// the open day (CDUSUARIO CdUsuario, CDRECEBIMENTOESTORNADO the receipt) carries its amounts, cash,
// cheques and card payments with the sign turned and its cash-book credits as debits; the open
// day's receipts, interest and discount go down by the receipt's. Run again after a conflict with
// another workstation. Returns the points rows removed.
int EstornaRecebimento(plat::Connection& Conexao, int CdRecebimento, const TConfigRecebimento& Config, int CdFunc,
                       int CdUsuario = 0);
