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

// Stores new simple instalments, each with a key from INCREMENTA_APAGAR, all in one transaction
// (open, FRETE 'N', the amounts 0). The keys are returned in order.
std::vector<int> GravaNovosAPagar(plat::Connection& Conexao, const std::vector<TNovoAPagar>& Novos);
