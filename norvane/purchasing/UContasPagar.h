#pragma once
// The rules of the payables that every payables window applies the same way: the document numbers
// and values of a generated series, the search of the simple list, the amount paid, the tolerance
// between totals of the master payables, and the cash-book rows of a payment and of its reversal.
//
// A payment or a reversal is one database transaction: the instalment is changed only while it is
// as the list read it (still open for a payment, still paid with the same amounts for a
// reversal), and then its cash-book rows are inserted. When another workstation paid, reversed or
// altered it meanwhile nothing is stored and the caller is told; when a statement is refused
// nothing is stored either. A reversal posts the mirror of exactly the rows the payment posted,
// on the same account columns, so every balance of the cash book returns to its prior figure.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/db/Record.h"

namespace plat {
class ClientDataSet;
class Connection;
}

// Largest difference allowed between totals that must agree in the master payables (instalments
// against the document, apportionment against the instalment, payment split against the amount
// paid); a difference of exactly this amount passes.
plat::Decimal ToleranciaRateio();
// True when A and B differ by at most the tolerance.
bool TotaisConferem(const plat::Decimal& A, const plat::Decimal& B);

// ---- Document numbers and generated series ------------------------------------------------------

constexpr int TamanhoNumDocumento = 10;  // APAGAR.NUMDOCUMENTO
constexpr int TamanhoDescricaoMovimento = 50;  // MOVIMENTO.DESCRICAO

// A typed document number as stored: cut to 10 characters.
QString NumDocumentoAPagar(const QString& Texto);
// The document number of instalment Parcela of a series: Base + "/" + Parcela, the suffix kept
// whole and the base cut so that both fit 10 characters ("12345678" instalment 10 gives
// "1234567/10"), so no two instalments of a series read alike.
QString NumDocumentoParcela(const QString& Base, int Parcela);

// What the generator's fields give once read: the emission date, the total, the count and the
// term in days.
struct TParametrosSerie {
  QDate Emissao;
  plat::Decimal Total;
  int Parcelas = 0;
  int Prazo = 0;
};

// Reads the generator's typed "DATA EMISSÃO", "VALOR TOTAL", "PRAZO " and "QUANT PARCELAS":
// the date is required, the count and the term whole numbers above 0 and the total an amount above
// 0; otherwise Mensagem holds the message to show and nothing is returned.
std::optional<TParametrosSerie> LeParametrosSerie(const QDate& Emissao, const QString& Total, const QString& Prazo,
                                                  const QString& Parcelas, QString& Mensagem);

// One instalment of a generated series.
struct TParcelaSerie {
  int NumParcela = 0;
  QString NumDocumento;
  QDate Vencimento;
  plat::Decimal Valor;
};

// The series: instalment i (1..n) due Emissao + i × Prazo days, its value Total / n cut to the
// cent, the last one taking the remainder so that the series adds up to Total (1.000,00 in 3:
// 333,33, 333,33 and 333,34).
std::vector<TParcelaSerie> SerieAPagar(const QString& NumDocumento, const TParametrosSerie& Parametros);

// ---- Simple list search -------------------------------------------------------------------------

// The criteria of the simple list's filter panel.
struct TCriteriosAPagar {
  bool Pago = false;            // "PAGO" "SIM"
  bool OrdemPagamento = false;  // "ORDEM" "PAGAMENTO"
  QDate Inicial, Final;
  plat::Decimal Valor;          // filled when not zero
  QString NumDocumento;
  QString Nome;
};

// The cases of the search: the criteria filled decide which one applies.
enum class TCasoBuscaAPagar { Nome = 1, Periodo = 2, NumDocumento = 3, Valor = 4, NumDocumentoEValor = 5, Outro = 6 };

TCasoBuscaAPagar CasoBuscaAPagar(const TCriteriosAPagar& Criterios);

// A search ready to run: its condition and order with every value as a parameter, or the error
// message to show instead (Mensagem not empty).
struct TBuscaAPagar {
  QString Condicao;
  QString Ordem;
  plat::Params Parametros;
  QString Mensagem;
};

// The search of the given case over the criteria (the Enter searches name their case and ignore
// the other criteria).
TBuscaAPagar BuscaAPagar(TCasoBuscaAPagar Caso, const TCriteriosAPagar& Criterios);
// The full SELECT of a search (empty when it carries a message): the list's first eight columns in the
// order of its grid and export, then every other column.
QString SqlBuscaAPagar(const TBuscaAPagar& Busca);

// The three totals of the list's bottom panel.
struct TTotaisAPagar {
  plat::Decimal Vencido, AVencer, Quitado;
};
// A row of the list as the totals and colours need it.
struct TSituacaoAPagar {
  QDate Vencimento;
  bool Pago = false;
  plat::Decimal Valor;
};
TTotaisAPagar TotaisAPagar(const std::vector<TSituacaoAPagar>& Linhas, const QDate& Hoje);
// The totals over every row a list shows (DTVENCIMENTO, PAGO, VALOR), its current row kept.
TTotaisAPagar TotaisDaLista(plat::ClientDataSet& Lista, const QDate& Hoje);

// The colour of a row: paid blue, overdue red, due today black, due later green.
enum class TCorAPagar { Vencido, VenceHoje, AVencer, Pago };
TCorAPagar CorAPagar(const TSituacaoAPagar& Linha, const QDate& Hoje);

// ---- Payment and reversal -----------------------------------------------------------------------

// The two switches of CONFIGUSA that decide where a payment is posted.
struct TModoContasPagar {
  bool TresNiveis = false;  // Escolhe_Contas_ContasAPagar 'S'
  bool UsaRecurso = false;  // Usa_recurso_lancar_caixa 'S'
};
TModoContasPagar LeModoContasPagar(plat::Connection& Conexao);

// An instalment as the list read it.
struct TAPagarLido {
  int CdAPagar = 0;
  QString NumDocumento;
  QString NomeFornecedor;
  plat::Decimal Valor;
  std::optional<int> NumConta, SubNumConta, SubSubNumConta, CdCentroDeCusto, NumContaCred;
  std::optional<int> CdAPagarMaster;
  bool Pago = false;
  // The rest of the row, for the alteration.
  QString Descricao;
  QDate Vencimento;
  int NumParcela = 0;
  std::optional<int> CdFornecedor, CdTransportadora;
  // Only for a reversal: the payment as stored.
  QDate DtPgto;
  plat::Decimal ValorJuros, ValorDesconto, ValorPago;
};
// Reads an instalment by its key (nothing when it is gone).
std::optional<TAPagarLido> LeAPagar(plat::Connection& Conexao, int CdAPagar);

// What the payment dialog gives.
struct TDadosPagamento {
  QDate DtPgto;
  plat::Decimal Juros, Desconto;
  std::optional<int> NumContaCred;  // the chosen "RECURSO"
};

// The amount paid: VALOR + VALORJUROS - VALORDESCONTO.
plat::Decimal ValorPagoAPagar(const plat::Decimal& Valor, const plat::Decimal& Juros, const plat::Decimal& Desconto);

// One cash-book row a payable posts.
struct TLinhaMovimentoAPagar {
  QDate Data;
  QString Descricao;
  plat::Decimal Valor;
  QString Tipo;  // "D" or "C"
  std::optional<int> NumConta, SubNumConta, SubSubNumConta, CdCentroDeCusto, NumContaCred;
};

// The rows of a simple payment: the payment (VALOR), the interest when above 0 and the discount
// when above 0; ContaAP and ContaJP are the accounts of the fixed codes 'AP' and 'JP'.
std::vector<TLinhaMovimentoAPagar> LinhasPagamentoAPagar(const TModoContasPagar& Modo, const TAPagarLido& Parcela,
                                                         const TDadosPagamento& Dados, int ContaAP, int ContaJP);
// The mirror of the payment's rows of a paid instalment (credit for debit, the reversal texts).
std::vector<TLinhaMovimentoAPagar> LinhasEstornoAPagar(const TModoContasPagar& Modo, const TAPagarLido& Parcela,
                                                       int ContaAP, int ContaJP);

enum class TResultadoAPagar {
  Gravado,          // stored
  Invalido,         // refused before anything was written (the message says why)
  Alterado,         // paid, reversed, altered or deleted elsewhere: nothing stored; read the list again
  Recusado          // the database refused a statement: nothing stored
};

struct TRetornoAPagar {
  TResultadoAPagar Resultado = TResultadoAPagar::Gravado;
  QString Mensagem;  // the message to show (empty when stored)
  bool ok() const { return Resultado == TResultadoAPagar::Gravado; }
};

// The message of a master instalment that the simple list must not pay, alter or delete.
QString MensagemParcelaMaster(int CdAPagarMaster);
// The message of a fixed-account code that no account carries.
QString MensagemSemContaFixaAPagar(const QString& Codigo);
// The message of an instalment changed by another workstation since it was read.
QString MensagemAPagarAlterado(const QString& NumDocumento);

// Pays an open simple instalment: the instalment PAGO 'S' with the payment's date, interest,
// discount and amount paid (and the credit account with credit accounts on) while it is still
// open with the value read, then its cash-book rows. One transaction, run again when the balances
// are being written by another workstation at the same moment.
TRetornoAPagar QuitaAPagar(plat::Connection& Conexao, const TModoContasPagar& Modo, const TAPagarLido& Parcela,
                           const TDadosPagamento& Dados);
// Reverses a paid simple instalment: the instalment open again (amounts 0, DTPGTO NULL; the credit
// account and the accounts stay) while it is still paid as read, then the mirror rows. One
// transaction.
TRetornoAPagar EstornaAPagar(plat::Connection& Conexao, const TModoContasPagar& Modo, const TAPagarLido& Parcela);
// Deletes an open simple instalment while it is still open.
TRetornoAPagar ApagaAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela);

// A new simple instalment (entry or generated series), before its key is taken.
struct TNovoAPagar {
  std::optional<int> CdFornecedor, CdTransportadora;
  QString NomeFornecedor;
  QString NumDocumento;
  QString Descricao;
  int NumParcela = 1;
  QDate Vencimento;
  plat::Decimal Valor;
  std::optional<int> NumConta, SubNumConta, SubSubNumConta, CdCentroDeCusto, NumContaCred;
};

// In one-level mode an instalment without an account takes the 'AP' account.
void ContaPadraoAPagar(const TModoContasPagar& Modo, int ContaAP, TNovoAPagar& Novo);

// Changes an open simple instalment (document number, due date, history, value, instalment
// number, payee and accounts) while it is open and as read; the document number is cut to 10.
TRetornoAPagar AlteraAPagar(plat::Connection& Conexao, const TAPagarLido& Parcela, const TNovoAPagar& Novo);

// Stores new simple instalments, each with a key from INCREMENTA_APAGAR, all in one transaction
// (open, FRETE 'N', the amounts 0). The keys are returned in order.
std::vector<int> GravaNovosAPagar(plat::Connection& Conexao, const std::vector<TNovoAPagar>& Novos);

// ---- Master payables ----------------------------------------------------------------------------
//
// A master payable is a header (APAGARMASTER) with its instalments (APAGAR with CDAPAGARMASTER)
// and each instalment's apportionment (RATEIODPLAPAGAR). The entry window edits the three in
// memory and stores them together: one transaction that takes every new key from its procedure,
// changes a stored row only while it is as it was read, and deletes the rows removed in the window.

// One apportionment row of an instalment.
struct TRateioDpl {
  int CdRateioDpl = 0;  // 0 until stored
  plat::Decimal ValorLancamento;
  std::optional<int> CdEmpDebitada, CdDepartamento, CdNatureza, CdCustoEspecifico;
  QString Obs;
  bool operator==(const TRateioDpl&) const = default;
};

// One instalment of a master payable.
struct TParcelaMaster {
  int CdAPagar = 0;  // 0 until stored
  QString NumDocumento;
  QDate Vencimento;
  plat::Decimal Valor;
  std::optional<int> NumContaCred;
  // As stored: a paid instalment is not changed by the entry window.
  bool Pago = false;
  QString Autorizado = QStringLiteral("N");
  std::optional<int> CdUsuarioCad;
  std::vector<TRateioDpl> Rateios;
  // The sum of the apportionment (TOTALITENSDPL).
  plat::Decimal TotalItensDpl() const;
  bool operator==(const TParcelaMaster&) const = default;
};

// A master payable as the entry window holds it.
struct TAPagarMaster {
  int CdAPagarMaster = 0;  // 0 until stored
  std::optional<int> CdEmpresa, CdFornecedor, CdTipoServicoIss;
  QString NumDocumento, Descricao;
  plat::Decimal ValorProdutos, ValorServicos;
  QDate DtLancamento;
  plat::Value TotalItensLido;  // TOTALITENS as stored when read (the save's check that nobody saved since)
  std::vector<TParcelaMaster> Parcelas;
  // TOTAL: goods plus services.
  plat::Decimal Total() const;
  // TOTALITENS: the sum of the instalments.
  plat::Decimal TotalItens() const;
};

// Reads a master payable with its instalments and their apportionment (nothing when it is gone).
std::optional<TAPagarMaster> LeAPagarMaster(plat::Connection& Conexao, int CdAPagarMaster);

// The message of the required header fields ("*": paying company, supplier, TOTAL above 0).
QString MensagemCamposMaster();
// The messages of totals that do not agree within the tolerance.
QString MensagemTotalDuplicatas();
QString MensagemTotalRateios();

// Checks a master payable before it is stored: the header's required fields, its instalments
// against TOTAL and every instalment against its own apportionment (the message names the first
// that fails); each instalment needs a document number, a due date, a credit account and a value
// above 0, each apportionment row a debited company and a value above 0. Empty when it may be stored.
QString ConfereAPagarMaster(const TAPagarMaster& Documento);

// Stores a master payable in one transaction. Lido is the payable as it was read (nullptr for a
// new one): the header and the instalments and rows read are changed or deleted only while they
// are still as read; a paid instalment is never changed. On success Documento carries its new keys
// (and TOTALITENS, TOTALITENSDPL as stored); otherwise nothing was stored and Documento is untouched.
TRetornoAPagar GravaAPagarMaster(plat::Connection& Conexao, TAPagarMaster& Documento, const TAPagarMaster* Lido);

// Deletes a master payable with its instalments and apportionment; refused while one of its
// instalments is paid.
TRetornoAPagar ApagaAPagarMaster(plat::Connection& Conexao, int CdAPagarMaster);

// ---- Master list: authorisation and the alteration of an instalment ----------------------------

// A master instalment as the master list read it.
struct TParcelaMasterLida {
  int CdAPagar = 0;
  int CdAPagarMaster = 0;
  QString NumDocumento;
  QDate Vencimento;
  plat::Decimal Valor;
  std::optional<int> NumContaCred;
  bool Pago = false;
  QString Autorizado;
  QDate DtPgto;
  plat::Decimal ValorPago, ValorJuros, ValorDesconto, TotalItensQuitacao;
};
std::optional<TParcelaMasterLida> LeParcelaMaster(plat::Connection& Conexao, int CdAPagar);

// The authorisation states and what the gate records for each.
struct TAutorizacaoAPagar {
  int Acao = 0;          // ACAOSUPERSENHA
  QString Historico;     // the text written with the authorisation
  QString Autorizado;    // 'S', 'N' or 'D'
  bool GravaUsuario = false;  // CDUSUARIOAUTORIZOU := the logged-in user (else NULL)
};
enum class TTipoAutorizacao { Autorizar, Pendente, Desautorizar };
TAutorizacaoAPagar AutorizacaoAPagar(TTipoAutorizacao Tipo, int CdAPagarMaster);

// Sets the authorisation of one open instalment while it is open with the state read.
TRetornoAPagar AutorizaParcelaMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela,
                                     TTipoAutorizacao Tipo, int CdUsuario);

// "Alteração de Duplicatas a Pagar": document number, due date and credit account of an open
// instalment, while it is as read.
TRetornoAPagar AlteraParcelaMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela,
                                   const QString& NumDocumento, const QDate& Vencimento,
                                   std::optional<int> NumContaCred);

// ---- Master payment split, payment and reversal -------------------------------------------------

// One part of the payment of an instalment, paid from one credit account.
struct TRateioQuitacao {
  int CdRateioQuitacao = 0;  // 0 until stored
  std::optional<int> CdRecurso;
  QDate DtPgto;
  plat::Decimal Valor;
  QString Historico;
};
std::vector<TRateioQuitacao> LeRateiosQuitacao(plat::Connection& Conexao, int CdAPagar);

// The value a new split row proposes: the amount paid less what is split already.
plat::Decimal PropostaRateioQuitacao(const plat::Decimal& ValorPago, const std::vector<TRateioQuitacao>& Rateios);

// Stores (inserts when new, else changes) one split row of an open instalment and keeps the
// instalment's TOTALITENSQUITACAO equal to the sum of its split rows, in one transaction; refused
// when the instalment was paid meanwhile. On success Rateio carries its key.
TRetornoAPagar GravaRateioQuitacao(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, TRateioQuitacao& Rateio);
// Deletes one split row of an open instalment, the total kept the same way.
TRetornoAPagar ApagaRateioQuitacao(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, int CdRateioQuitacao);

// The message of a split that does not match the amount paid.
QString MensagemTotalRateioQuitacao();

// Pays a master instalment: while it is still open, PAGO 'S' with the date and the amount paid,
// the user who paid and the split's total; then one debit per split row on its own credit account
// and date, linked to the instalment. Refused when the split (as stored) and the amount paid differ
// by more than the tolerance. One transaction.
TRetornoAPagar QuitaAPagarMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, const QDate& DtPgto,
                                 const plat::Decimal& ValorPago, int CdUsuario);
// Reverses a paid master instalment while it is paid as read: one credit per split row on its own
// credit account with its value and date, the interest and discount credits when above 0 on the
// instalment's credit account, and the instalment open again. One transaction.
TRetornoAPagar EstornaAPagarMaster(plat::Connection& Conexao, const TParcelaMasterLida& Parcela);

// ---- Master list search -------------------------------------------------------------------------

// "PAGO" of the master list: 0 "SIM", 1 "NÃO", 2 "TODOS"; the two letters searched.
std::pair<QString, QString> FiltroPago(int Indice);
// "AUTORIZAÇÃO": 0 "PENDENTE", 1 "AUTORIZADO", 2 "DESAUTORIZADO", 3 "TODOS"; the three letters.
std::vector<QString> FiltroAutorizacao(int Indice);
// The master list's search: the instalments due in the period (both days included) with one of the
// paid letters and one of the authorisation letters, every value a parameter, with the names of
// the supplier, the credit account and the three users. Empty dates give the message instead.
TBuscaAPagar BuscaAPagarMaster(const QDate& Inicial, const QDate& Final, int Pago, int Autorizacao);
QString SqlBuscaAPagarMaster(const TBuscaAPagar& Busca);

// The message of a paid instalment that must be reversed before it is changed (Acao: "alterada",
// "apagada").
QString MensagemParcelaAPagarPaga(const QString& NumDocumento, const QString& Acao);
