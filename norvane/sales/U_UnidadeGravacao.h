#pragma once
// What the saves of the documents kept in several datasets (sales order, service order) share for
// their one unit of work: applying a dataset inside the unit with its refusal carried out of it,
// the refusal as the warning reads it, the test of a conflict with another workstation, walking a
// dataset's rows without its scroll handlers, and the memory of the rows before the save, put back
// when the unit fails so the form shows the document as the user left it; and the loyalty points
// that a closed sale or service order grants.
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"

// A refused apply, carried out of the unit with what the database said.
struct EAplicacaoRecusada : std::runtime_error {
  EAplicacaoRecusada(plat::ApplyResult r, plat::ClientDataSet* recusou)
      : std::runtime_error(r.message.toStdString()), Resultado(std::move(r)), Recusou(recusou) {}
  plat::ApplyResult Resultado;
  plat::ClientDataSet* Recusou;  // the dataset whose apply was refused
};

// Posts the row being edited and applies the dataset's changes inside the open unit; a refusal
// throws EAplicacaoRecusada. A closed dataset or one without changes sends nothing.
void AplicaNaUnidade(plat::ClientDataSet* DataSet);

// Any error of a unit as an apply result (the server's codes kept when it was the database's).
plat::ApplyResult ResultadoDoErro(const std::exception& e);

// The refusal was a row changed or locked by another workstation: the unit may run again.
bool ConflitoDeGravacao(const plat::ApplyResult& r);

// While a save walks a dataset's rows, the form's scroll handlers stay quiet (the walk is not the
// user's) and the controls follow only at the end.
class TPercurso {
 public:
  explicit TPercurso(plat::ClientDataSet* ds);
  ~TPercurso();
  TPercurso(const TPercurso&) = delete;
  TPercurso& operator=(const TPercurso&) = delete;

 private:
  plat::ClientDataSet* ds_;
  plat::ClientDataSet::Handler antes_, depois_;
};

// What the rows of a dataset held before the save: put back when the save fails (rows the save
// added go; the user's own cached entries stay).
class TMemoriaDataSet {
 public:
  void Guarda(plat::ClientDataSet* ds);
  void Repoe();

 private:
  struct Linha {
    plat::ClientDataSet::Bookmark marca = 0;
    plat::UpdateStatus situacao = plat::UpdateStatus::Unmodified;
    std::vector<plat::Value> valores;
  };
  plat::ClientDataSet* ds_ = nullptr;
  plat::ClientDataSet::Bookmark atual_ = 0;
  std::vector<Linha> linhas_;
};

// ---- Receivable notes ----------------------------------------------------------------------------

// The customer's VALORAFATURAR moved by a signed amount, with one parameterised update (nothing for
// no customer or an amount of 0).
void MoveAFaturar(plat::Connection& Conexao, const plat::Value& CdCliente, const plat::Decimal& Valor);
// Deletes a receivable note and takes what was still open on it off its customer's VALORAFATURAR.
void ApagaNotaAFaturar(plat::Connection& Conexao, const plat::Value& CdNota);

// ---- Receipt of a closed document ----------------------------------------------------------------

// Inside the caller's unit: the receipt row of a closed document (key Recebimento; its amounts
// from the header: VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMNOTA, VALOREMCARTAO, CDFORMAPAG, and
// VALORTOTAL = VALORCDESC - VALOREMNOTA; PEDIDO 'S'; DATA the cash day, HORA now) and its one line
// (key from INCREMENTA_ITENSRECEBIMENTO, the document in ColunaDocumento, VALOR = VALORCDESC).
void GravaRecebimentoDocumento(plat::Connection& Conexao, plat::ClientDataSet& Cabecalho, const plat::Value& Recebimento,
                               const char* ColunaDocumento, const plat::Value& Documento, int CdCliente,
                               const QDate& Data, const QDate& DtPagamento, int CdUsuario);

// ---- Card payment of a document ------------------------------------------------------------------

// The card payment of a document's receipt key as its save writes it.
struct TCartaoDocumento {
  plat::Value Recebimento;       // CDRECEBIMENTO
  const char* ColunaDocumento;   // "CDPEDIDOVENDA", "CDORDEMSERVICO"
  plat::Value Documento;
  plat::Decimal Valor;           // VALORTOTAL: the card amount
  int CdCliente = 0;             // 0: none
  QDate Data;                    // DATARECEBIMENTO
  // What the payment panel holds; empty: the row's own values.
  QString CreditoDebito;
  std::optional<int> NumParcelas;
  std::optional<plat::Decimal> ValorParcela;
  // A row without a type or instalment count becomes a credit card in one instalment.
  bool CreditoEmUmaParcelaSemDados = false;
  // The document is closed by this save. A document only saved keeps its card row as typed but
  // undated (DATARECEBIMENTO null) and without instalments: its money enters the cash day only
  // when it is closed, all of it together.
  bool Encerrado = true;
};

// Inside the caller's unit: the card row (the form's dataset Cartao when open, else one of its
// own; appended with a key from SP_GEN_PAGAMENTOSACARTAO_ID when there is none) takes the
// document's values and is applied; its instalments are written again: none for a debit card or a
// document not closed, one
// per instalment of a credit card, falling month by month from the computer's date, adding up to
// the card row's VALORTOTAL (the last instalment takes the remainder of the cut).
void GravaCartaoDocumento(plat::Connection& Conexao, plat::ClientDataSet* Cartao, const TCartaoDocumento& Dados);

// ---- Loyalty points of a closed document ---------------------------------------------------------

// What a closed sale or service order grants points for.
struct TDocumentoPontuado {
  int CdDocumento = 0;
  int CdCliente = 0;
  QString Prefixo;        // the text before the number: "VENDA Nº: ", "ORDEM DE SERVIÇO Nº: "
  QString TipoDocumento;  // TipoDocPedido, TipoDocOrdemServico
  struct Produto {
    int CdProduto = 0;
    plat::Decimal Quantidade;
    QString Descricao;
  };
  std::vector<Produto> Produtos;  // the document's product lines, in order (a product may repeat)
  QString TipoForma;              // the payment form's kind letters
  plat::Decimal Dinheiro, Cheque, Nota, Cartao, Total;
};

// Grants the points of the rules in force today, inside the caller's unit: event 5 for each
// promoted product, by the document's whole quantity of it (whole units) divided by the rule's
// quantity; event 6 for each kind letter of the form and for the whole ('T'), by the amount (whole
// units) divided by the rule's value. A rule whose divisor is 0 grants nothing. True when any points
// were granted.
bool PontuaDocumento(plat::Connection& Conexao, const TDocumentoPontuado& Documento);

// The same for a document kept in datasets: the header's VALOREMDINHEIRO, VALOREMCHEQUE,
// VALOREMNOTA, VALOREMCARTAO and VALORCDESC, the lines' CDPRODUTO, QUANTIDADE and DESCRICAO.
bool PontuaDocumento(plat::Connection& Conexao, plat::ClientDataSet& Cabecalho, plat::ClientDataSet& Linhas,
                     const QString& TipoForma, int CdDocumento, int CdCliente, const QString& Prefixo,
                     const QString& TipoDocumento);
