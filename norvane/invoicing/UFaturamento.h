#pragma once
// The life of a bill (FATURA) without a window: creation for a customer, assembly from its open
// on-credit receivables (links, sums, items), numbering with its duplicates and due dates, the
// launch that hands it to receivables (notices and customer balances), deletion before launch,
// reversal after it, and the edits of its open duplicates. The bill windows ask their questions
// and call these routines.
//
// Each routine that writes is one transaction: its questions are asked before it opens; keys come
// from INCREMENTA_FATURA / INCREMENTA_DUPLICATAFATURA and numbers from PROXIMO_NUMNOTAFISCAL inside
// it. A unit that meets another workstation's lock is run again; when it still cannot be stored,
// or a check inside it refuses, all of it is undone and one message is shown. Rows are written
// only while they are as read: a receivable is taken only while it is free or already in this bill
// and not paid, a bill is launched only while not launched, a duplicate is edited only while its
// payment state and open amount are as read.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// ---- State of the bill windows (user-interface thread) -----------------------------------------
extern bool DiasPrazoDigitados;      // the Prazos dialog was confirmed (its days are kept below)
extern std::vector<int> DiasPrazoDaFatura;  // the days typed there, in order
extern bool AcaoMarcadasEmCurso;     // a marked-list action is running
extern bool ModoImpressaoFatura;     // the bill's invoices are printed as they are made
extern bool ModoVisualizaFatura;     // one invoice window per invoice, left open
extern plat::Decimal TotalNotasDaFatura;  // running sum of the invoices made for the bill
extern plat::Decimal ValorFaturaConsultada;  // the bill's VALOR while its duplicates are shown

// ---- Texts ----------------------------------------------------------------------------------
extern const QString MensagemCamposFatura;          // "Preencha corretamente os campos QUANTIDADE PARCELAS, PRAZO e VALOR!"
extern const QString PerguntaGerarDuplicatasNovamente;  // "Já existe duplicatas desta fatura!, quer gerar novamente? "
extern const QString MensagemEscolhaPedidoOS;       // "Escolha algum Pedido ou O.S. para Faturar!"
extern const QString MensagemNumeroAntesDeLancar;   // "Entre com o numero da nota antes de lança-la!"
extern const QString MensagemValorDuplicatas;       // "Os valor(es) Das Duplicata(s) Não Podem ser diferente do valor da Fatura"
extern const QString MensagemDuplicataPaga;         // "Duplicata Não Pode Ser Alterada Pois já Foi Paga!"
extern const QString PerguntaDiferencaDuplicatas;   // "Há diferença entre o valor da fatura e das duplicatas,\rO valor ..."
extern const QString MensagemPreenchaCamposDuplicata;  // "Preencha todos os campos."
extern const QString PerguntaEstornaFatura;         // "Deseja realmente estornar esta Fatura?"
extern const QString MensagemFaturaAlteradaOutroUsuario;
extern const QString MensagemFaturaJaLancada;
extern const QString MensagemDuplicataComRecebimento;
extern const QString MensagemEstornoComRecebimento;
extern const QString MensagemNumeroInvalido;
extern const QString MensagemSemCaixaFatura;
QString MensagemFaturaEmRomaneio(int CdRomaneio);
// The receivable of this order / service order was taken by another bill or paid meanwhile.
QString MensagemDocumentoEmOutraFatura(int CdPedido, const QString& NumeroOS);

// ---- Reading ---------------------------------------------------------------------------------
struct TFatura {
  int CdFatura = 0, CdCliente = 0, Numero = 0, QuantParcela = 0, Prazo = 0, CdRomaneio = 0;
  plat::Decimal Valor, Falta;
  QDate DtMontagem;
  QString Montado, Impresso, Sai, TipoBaixaEstoque, TemProdutoEstMedio, DivideDesconto;
};
std::optional<TFatura> LeFatura(plat::Connection& Conexao, int CdFatura);

// The description of the first payment form paid by boleto (the payment text of a new bill).
QString FormaPagBoleto(plat::Connection& Conexao);

// ---- Pure rules --------------------------------------------------------------------------------
// The shares of a value in n duplicates: each rounded to the cent, the last takes the remainder,
// so they add up to the value (100,00 / 3: 33,33 33,33 33,34).
std::vector<plat::Decimal> ParcelasDaFatura(const plat::Decimal& Valor, int Quantidade);
// "512/A" for the i-th (from 1) duplicate of bill number 512; past Z the letters go on as a
// spreadsheet's columns do: the 27th is "512/AA", the 28th "512/AB", the 53rd "512/BA".
QString NumeroDuplicata(int Numero, int i);
// The number of a duplicate inserted after Ultimo ("512/C" -> "512/D", "512/Z" -> "512/AA",
// "512/AZ" -> "512/BA"); a numbered one goes on numbered ("512/3" -> "512/4"); with no previous
// letter "/A".
QString ProximoNumeroDuplicata(int Numero, const QString& Ultimo);
// The launch over the customer's notices (their open amounts in order): the rest of Valor after
// each notice; a notice is taken whole when the rest reaches its open amount less 1,00, else it is
// lowered by the rest, which is then spent. Returns, per notice, nullopt (deleted) or its new
// open amount (unchanged ones included).
std::vector<std::optional<plat::Decimal>> BaixaAvisos(const plat::Decimal& Valor,
                                                      const std::vector<plat::Decimal>& FaltaAvisos);
// A typed bill number: the integer, or nullopt (also for an empty text).
std::optional<int> NumeroDaFaturaDigitado(const QString& Texto);

// ---- Creation and assembly -------------------------------------------------------------------
// A new bill for the customer, dated by the open cash day; DiasPrazo 0 gives 30 days. Reads
// FaturaEstoqueMedio for its stock kind. The new key, or 0 (no open cash day: the warning, no bill).
int InsereFatura(plat::Connection& Conexao, int CdCliente, int DiasPrazo, const plat::Decimal& Valor,
                 const plat::Decimal& Falta, const QString& FormaPag);

// The picker's mark of a goods receivable, stored at once: CDFATURA := CdFatura unless 0 (a null
// CdFatura clears it), MONTA := Monta unless "0".
void AtualizaNota(plat::Connection& Conexao, int CdNota, std::optional<int> CdFatura, const QString& Monta);

struct TNotaEscolhida {
  int CdNota = 0;
  bool Marcada = false;
};
// The picker's save: the marked receivables (goods and services) linked to the bill, the others
// taken out of it; the bill's value, discounts, gross values, outside parties' amount, number of
// duplicates (the largest of their terms) and items (their lines grouped by product or service,
// description and unit price; with the price table on, the invoice price of the table).
bool MontaFatura(plat::Connection& Conexao, int CdFatura, const std::vector<TNotaEscolhida>& Produtos,
                 const std::vector<TNotaEscolhida>& Servicos);

// ---- Numbers and duplicates ------------------------------------------------------------------
// "Gerar Duplicatas": asks before replacing existing ones; checks the bill before anything is
// deleted; a duplicate holding a receipt refuses it.
bool GeraDuplicatasDaFatura(plat::Connection& Conexao, int CdFatura);
// Numbers an unnumbered bill (the order key with NUM_FATURA_IGUAL_PEDIDO and NumeroPedido, else the
// counter), generates or reletters its duplicates and, unless Automatica, marks its orders and
// service orders. The bill's number, or 0 when refused.
int NumeraFatura(plat::Connection& Conexao, int CdFatura, int NumeroPedido = 0, bool Automatica = false);
// "Inserir Número da Nota": the typed number, duplicates generated or relettered, documents marked.
bool InsereNumeroFatura(plat::Connection& Conexao, int CdFatura, const QString& Texto);
// "Alterar Número": the typed number, duplicates relettered, documents marked with it.
bool AlteraNumeroFatura(plat::Connection& Conexao, int CdFatura, const QString& Texto);
// The typed days of the Prazos dialog as due dates from the bill's date (the last repeats).
bool AplicaDiasPrazo(plat::Connection& Conexao, int CdFatura, const std::vector<int>& Dias);
// Every duplicate of an automatic bill left out of the customer's debt.
bool MarcaDuplicatasPedidoAVista(plat::Connection& Conexao, int CdFatura);
// The bill marked printed (IMPRESSO 'S', ACAO 'N').
bool MarcaFaturaImpressa(plat::Connection& Conexao, int CdFatura);

// ---- Launch, deletion, reversal ----------------------------------------------------------------
// Hands the bill to receivables: duplicates generated first when it has none and GeraDuplicatas,
// SAI 'S', PAGO 'N', ACAO 'N', the customer's notices and balances. A bill already launched moves
// nothing.
bool LancaFatura(plat::Connection& Conexao, int CdFatura, bool GeraDuplicatas);
// The notices and balances of a launch, inside the caller's unit.
void LancaFaturaCliente(plat::Connection& Conexao, int CdCliente, const plat::Decimal& Valor);
// Deletion before launch: documents unmarked, receivables freed, the bill with its items and
// duplicates; refused while a duplicate holds a receipt.
bool ApagaFatura(plat::Connection& Conexao, int CdFatura);
// Reversal of a launched bill: documents unmarked, receivables freed, the open amount back to the
// customer's unbilled balance, the bill with its items and duplicates deleted; refused while a
// duplicate is paid or partly paid. The delivery-load check and the question are the window's.
bool EstornaFatura(plat::Connection& Conexao, int CdFatura);

// ---- Duplicate edits (launched bills) ---------------------------------------------------------
struct TEdicaoDuplicata {
  int CdDuplicata = 0;  // 0: a new duplicate
  QString NumDuplicata;
  QDate Vencimento;
  plat::Decimal Valor, Falta;
  // As read (for an alteration): a row changed elsewhere meanwhile is not overwritten.
  plat::Decimal ValorLido, FaltaLida;
};
// The sums the bill would have with the edit: open VALOR, open FALTA and paid VALOR.
struct TSomasDuplicatas {
  plat::Decimal ValorAberto, FaltaAberta, ValorPago;
};
TSomasDuplicatas SomasComEdicao(plat::Connection& Conexao, int CdFatura, const TEdicaoDuplicata& Edicao);
// "Gravar" of an insert or alteration: the checks, the 0,50 question, then one unit (the bill's
// value and open amount and the customer's billed balance follow when the bill is updated).
bool GravaDuplicata(plat::Connection& Conexao, int CdFatura, const TEdicaoDuplicata& Edicao);
// "Gravar" in delete mode: the duplicate goes, the bill and the customer's billed balance lose it.
bool ApagaDuplicata(plat::Connection& Conexao, int CdFatura, const TEdicaoDuplicata& Edicao);
