#pragma once
// How a sales order is paid: the payment kinds of the chosen form (cash 'D', cheque 'X', on
// account 'N', card 'C'), the payment terms the kinds call for, the spreading of what is left over
// the kinds that follow a typed amount, the card's type and instalments, the distribution of a
// one-kind form, and the checks before a save. Plain routines over the order's payment record; the
// order form (and the payment panel it hosts, UPainelPagamento) shows the warnings, moves the focus
// and applies the header. The database routines at the end read the payment form, the terms and
// the cheques of a receipt.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
class ClientDataSet;
}  // namespace plat

// ---- Payment kinds -------------------------------------------------------------------------------

struct TFormasPagamento {
  bool Dinheiro = false;
  bool Cheque = false;
  bool APrazo = false;
  bool Cartao = false;
  int N = 0;                // letters of the form's TIPO
  QChar UltimaForma;        // the last kind present in the order D, X, N, C; null when none
  // The kind of a letter is on.
  bool Tem(QChar Forma) const;
};

// The kinds of a payment form's TIPO ("DX", "NCD" ...): the order of the letters does not matter.
TFormasPagamento IdentificaFormasPagamento(const QString& Tipo);

// ---- The order's payment record --------------------------------------------------------------------

// The header columns and the card payment row the payment rules read and write. An amount edit
// that holds no text is an empty optional.
struct TPagamentoPedido {
  plat::Decimal VALORCDESC;  // amount to pay
  std::optional<plat::Decimal> VALOREMDINHEIRO;
  std::optional<plat::Decimal> VALOREMCHEQUE;
  std::optional<plat::Decimal> VALOREMNOTA;
  std::optional<plat::Decimal> VALOREMCARTAO;
  QString CHEQUESENCERRADO;  // 'S' the order's cheques are closed
  QString EFETIVADO;
  // The card payment row (PAGAMENTOSACARTAO) of the order's receipt key.
  std::optional<int> NUMPARCELAS;
  plat::Decimal VALORPARCELA;
  QString CREDITODEBITO;  // 'C' credit, 'D' debit

  // The amount of a kind letter (0 when empty).
  plat::Decimal Valor(QChar Forma) const;
  std::optional<plat::Decimal>& Campo(QChar Forma);
  const std::optional<plat::Decimal>& Campo(QChar Forma) const;
};

// The four kinds in the order the panels, the spreading and the checks walk them.
inline constexpr char OrdemDasFormas[] = {'D', 'X', 'N', 'C'};

// ---- Payment terms -------------------------------------------------------------------------------

// Which terms list the kinds call for.
enum class TListaPrazos {
  Fechada,    // no list; CDPRAZO null (cash only, card only)
  AVista,     // the "A VISTA" term (a form without kind letters)
  AFaturar,   // the "A FATURAR" term (on account only)
  Filtrada    // the terms offered for the amount to pay (cheque only, or several kinds)
};

struct TSelecaoPrazos {
  TListaPrazos Lista = TListaPrazos::Fechada;
  bool EscolhaHabilitada = false;  // the terms chooser is enabled
  bool PrimeiroPrazo = false;      // CDPRAZO := the list's first row
  bool LimpaPrazo = false;         // CDPRAZO := null
  bool FocoNoPrazo = false;        // the next-focus control becomes the terms chooser
};

// The terms rule of an existing order (the next-focus control first becomes the payment-form
// chooser, then the terms chooser when FocoNoPrazo).
TSelecaoPrazos SelecionaPrazos(const TFormasPagamento& Formas);

// The SQL of a terms list (parameter VALOR of the filtered list: the amount to pay); empty for Fechada.
QString SqlPrazos(TListaPrazos Lista);
// Reopens the terms dataset for the list (also when its list drops down: always the filtered list
// for the current amount to pay). Fechada closes it.
void AbrePrazos(plat::ClientDataSet& Prazos, TListaPrazos Lista, const plat::Decimal& ValorAPagar);

// ---- Spreading what is left ----------------------------------------------------------------------

// Leaving the amount of kind Forma ('D', 'X' or 'N'): when it is above 0 and the amount to pay is
// above the amounts up to it, what is left is divided equally among the kinds that follow it and
// are on, each share to the cent (half away from zero) and the last of them taking the remainder,
// so the amounts add up to the amount to pay. Amounts of the kinds before it are not touched;
// nothing happens for the last kind. True when amounts were set.
bool EspalhaResto(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, QChar Forma);

// ---- Card --------------------------------------------------------------------------------------

inline constexpr const char* TextoCredito = "CRÉDITO";
inline constexpr const char* TextoDebito = "DÉBITO";

// The card type chosen (CREDITODEBITO 'C' or 'D'): debit takes one instalment of the card amount
// (the whole amount to pay for a one-kind card form); credit divides the amount by the instalments
// (0 or none becomes 1). The instalment value is cut to the cent (truncated). True when the instalment
// count and value may be edited (credit).
bool AjustaTipoCartao(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas);

// Leaving "Nº PARCELAS" with its text: empty gives 1; 0 or less gives the warning and 1 (the focus
// stays); then, unless the text is "0", the instalment value follows. Returns the warning, if any.
QString SaiNumeroParcelas(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, const QString& Texto);

// Where a failed check sends the focus.
enum class TFocoPagamento { Nenhum, FormaPagamento, NumeroParcelas, TipoCartao };

struct TConferencia {
  bool Passa = true;
  QStringList Avisos;  // in the order they are shown
  TFocoPagamento Foco = TFocoPagamento::Nenhum;
};

// The instalments add up to the card amount within 1 either way (always in the automatic mode).
// The quick sale (VendaRapida) allows them only up to 1 below the card amount, never above it.
TConferencia ConfereParcelasCartao(const TPagamentoPedido& Pagamento, const TFormasPagamento& Formas,
                                   bool ModoAutomatico, bool VendaRapida = false);

// ---- One kind, filled, checked -------------------------------------------------------------------

// For a one-letter form the whole amount to pay goes to its kind; with closed cheques whose amount
// is above the amount to pay, the cheque amount is the sum of the receipt's cheques (SomaCheques is
// asked only then). True when the form has one letter (the form posts and applies the header).
bool DistribuiPagamentoUnico(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas,
                             const std::function<plat::Decimal()>& SomaCheques);

// The payment is complete enough to save: a payment form is chosen; with two or more letters each
// amount of a kind that is on holds text; with the card, the instalments hold text and the
// instalment value is not 0 (unless in the automatic mode).
bool PagamentoPreenchido(const TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, bool FormaEscolhida,
                         bool ModoAutomatico);

// The check before a save (it first runs DistribuiPagamentoUnico). DescontoRecusado: the last exit
// of the general discount refused the discount.
// VendaRapida: the quick sale's card bound (ConfereParcelasCartao) and its texts for a one-kind form
// whose amount is missing or short.
TConferencia ValidaFormasPagamento(TPagamentoPedido& Pagamento, const TFormasPagamento& Formas, bool ModoAutomatico,
                                   bool DescontoRecusado, const std::function<plat::Decimal()>& SomaCheques,
                                   bool VendaRapida = false);

// The fixed texts of the payment rules.
namespace MsgPagamento {
inline constexpr const char* ParcelasZero = "O número de parcelas não pode menor ou igual a zero!";
inline constexpr const char* ParcelasDiferentes = "O valor total das parcelas é diferente do valor em cartão.";
inline constexpr const char* TodasAsFormas = "Os valores de todas as formas de pagamento devem ser informados!";
inline constexpr const char* PagoMenor = "O valor pago não pode ser menor que o valor total!";
inline constexpr const char* PagoInformado = "O valor pago deve ser informado!";
inline constexpr const char* SomaMenor = "A soma dos valores pagos não pode ser menor que o valor total!";
inline constexpr const char* ValoresInformados = "Os valores das formas de pagamento devem ser informados!";
inline constexpr const char* Ultrapassa = "Os valores das formas de pagamento não podem ultrapassar o valor do pedido!";
// "Valor total excedido antes que todas as formas de pagamento sejam somadas!\rA soma de [ " + Lista +
// " ] já excede o valor total! Reduza os valores."
QString CoberturaAntecipada(const QString& Lista);
// "Dinheiro", "Cheque", "A Prazo", "Cartão".
QString NomeDaForma(QChar Forma);
}  // namespace MsgPagamento

// ---- Database ------------------------------------------------------------------------------------

// The TIPO of the payment form that decides the kinds: form 5 when USA_FORMAPAGDITO_PEDIDO is 'S',
// else the form whose DESCRICAO is the chooser's text. Empty when there is no such row.
QString TipoFormaPagamento(plat::Connection& Conexao, bool UsaFormaPagDito, const QString& DescricaoEscolhida);
// The payment record of a sale's header (amounts, CHEQUESENCERRADO, EFETIVADO) and of its card
// payment row when Cartao holds one.
TPagamentoPedido LePagamentoPedido(const plat::ClientDataSet& Pedido, const plat::ClientDataSet* Cartao);
// Opens the card payment row of the header's receipt key; a new row (cached, not stored) starts with
// 1 instalment and credit.
void AbreCartaoDoRecebimento(plat::ClientDataSet& Cartao, const plat::ClientDataSet& Pedido);
// The record's instalments, instalment value and type into the open card row (cached, not stored).
void GravaPagamentoNoCartao(plat::ClientDataSet& Cartao, const TPagamentoPedido& Pagamento);

// The sum of the cheques of a receipt key (0 when none).
plat::Decimal SomaChequesRecebimento(plat::Connection& Conexao, int CdRecebimento);
