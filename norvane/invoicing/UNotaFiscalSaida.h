#pragma once
// The life of an outgoing invoice over its datasets: creation and numbering, the confirmation
// after a print (the marks on its orders and service orders, the write-off of its stock, its
// bill's freight), the discard of an unfinished invoice, the local cancellation, the maintenance
// save and delete, and the filling and valuation of its lines. The invoice window owns one
// TNotaFiscalSaida and forwards to it; other subsystems (the bill assembly, the return to a
// supplier, the reversal of a delivery load) drive the same operations.
//
// Each operation that writes is one transaction: its questions are asked before it opens; when
// anything in it fails (a refused apply, a trigger, a lock), all of it is undone, the save warning
// is shown once and the datasets keep the user's entries. The invoice number comes from
// PROXIMO_NUMNOTAFISCAL inside the creating transaction, so two workstations never share a
// number. The write-off marks BAIXADO_PROD 'N' -> 'S' with a conditional update in the same
// transaction as the stock moves, so a second confirmation, from any window or workstation,
// moves nothing.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "norvane/core/U_NumeroNota.h"
#include "norvane/invoicing/UCalculoNotaFiscal.h"
#include "platform/data/ClientDataSet.h"

namespace plat {
class Connection;
}

// Process-wide state of the invoice unit, shared by every open invoice.
extern int CdNotaAtual;           // key of the invoice being made
extern int PermiteInserirItem;    // a line may be appended while set
extern int NotaImpressa;          // a print was confirmed
extern int NumeroNotaConfirmado;  // the number dialog's answer: 1 "Imprimir", 0 "Cancelar"
extern int BaixaPelaNFe;          // 1 while the NF-e send runs ConcluiImpressao

// The question after a print, the freight question, the existing-number box, the discard of a
// maintenance invoice.
QString PerguntaNotaImpressa(const QString& Numero);
extern const QString PerguntaAtualizaFrete;
QString AvisoNumeroExistente(int Numero);
extern const QString PerguntaApagaNota;
extern const QString AvisoFaturaSemDuplicataAberta;
// A note sent to the tax authority (SITUACAONFE 'E', 'A', 'D', 'C') is never discarded or deleted,
// and an authorised one is cancelled only through its NF-e cancellation.
extern const QString AvisoNFeTransmitida;
extern const QString AvisoNFeAutorizadaCancelamento;

// The widest invoice number (the NF-e's nine digits).
constexpr int MaiorNumeroNota = 999999999;

// One row of the invoice's totals per CFOP: the lines' value net of their discount.
struct TTotalCFOP {
  QString CFOP;
  QString Descricao;
  Decimal Valor;
};

// The start's cleaning of invoices a program left empty when it died with the invoice window
// open: an invoice noted by a connection that is gone and still as it was made (no line, no
// customer, no total, not printed, signed, sent, billed or linked to an order) is removed, and its
// number goes back to the counter when it is the counter's last. Nothing else is touched. The
// number of invoices removed. Run as a start-up task.
int RemoveNotasAbandonadas(plat::Connection& Conexao);

class TNotaFiscalSaida {
 public:
  // Conexao: the database (the main window's when null).
  explicit TNotaFiscalSaida(plat::Connection* Conexao = nullptr);
  ~TNotaFiscalSaida();

  plat::ClientDataSet Tb_NotaSaida;
  plat::ClientDataSet Tb_ItensNota;       // product lines
  plat::ClientDataSet Tb_ItensNotaServ;   // service lines
  plat::ClientDataSet Tb_PedidoMostra;    // the orders linked to the invoice
  plat::ClientDataSet Tb_OSMostra;        // the service orders linked to the invoice
  plat::ClientDataSet Tb_config;          // the form's copy of CONFIGURACAO
  plat::ClientDataSet Tb_Mensagem;        // footer messages of the invoice's calculation type

  // Set by the return to a supplier.
  bool NotaDevolucaoCompra = false;
  // The window is showing (a hidden form leaves its bill untouched when it confirms).
  bool JanelaVisivel = true;
  // The text of the window's municipality choice; copied into MUNICIPIO when saved (nullopt:
  // MUNICIPIO stays as it is).
  std::optional<QString> TextoMunicipio;
  // The window's BloqueiaEdicao / LiberaEdicao.
  std::function<void()> BloqueiaEdicao, LiberaEdicao;

  // ---- Opening
  // The invoice of this key with its lines and linked documents.
  void AbreNota(int CdNotaSaida);
  // The written-off invoice of this number (the reversal of a delivery load); false when none.
  bool AbreNotaBaixadaPorNumero(const QString& Numero);
  // The orders and service orders linked to the invoice (after the picker linked more).
  void AbreDocumentosDaNota();

  // ---- Life of the invoice (each one transaction; false when it was refused and undone)
  bool CriaNota(int Numero, int CdFatura, const QString& TipoBaixaEstoque);
  bool BaixaEstoque();
  bool DevolveEstoque();
  bool ConfirmaNota();
  bool MarcaPedidosOS();
  // The question after a print and what a Yes commits; true when the window is to close.
  bool ConcluiImpressao();
  bool DescartaNota();
  bool CancelaNota();
  // The local side of an NF-e cancellation the authority registered: stock back, orders and
  // service orders freed, SITUACAO 'S', with NaMesmaUnidade (the event and the note's 'C') in the
  // same unit. The lines and fiscal values stay as the authority holds them.
  bool CancelaNFeAutorizada(const std::function<void()>& NaMesmaUnidade);
  // Maintenance: "Salvar Nota Fiscal" and "&Apagar Nota Fiscal" (asks first).
  bool SalvaNota();
  // The same save with more work in its unit (the NF-e stored with the invoice); an exception of
  // that work other than the database's undoes the unit and reaches the caller.
  bool SalvaNota(const std::function<void()>& NaMesmaUnidade);
  // The invoice and its lines as the database now holds them (after a unit of another routine).
  void ReleNota() { Rele(); }
  bool ApagaNota();
  // The window closes: the invoice it made no longer keeps this connection alive (left empty and
  // unsaved, another workstation's start may now remove it). Also on opening another invoice.
  void LiberaNotaAberta();
  int LeContadorFalgoriva();
  bool AvancaContadorFalgoriva();

  // ---- Lines (the line datasets' current row)
  // Appends a line when PermiteInserirItem is set (in orders mode it is cleared afterwards);
  // false when the append is refused.
  bool NovoItemProduto();
  bool NovoItemServico();
  void PreencheItemProduto(int CdProduto, const Decimal& Preco);
  void PreencheItemServico(int CdServico, const QString& Descricao, const Decimal& Preco);
  // Values the current line and posts it; a quantity not above 0 or a negative price is refused
  // with its warning and the line stays in edit for correction (false).
  bool CalculaItemProduto();
  bool CalculaItemServico();
  // Every total into the invoice row (posted, put back in edit); the per-line values for the NF-e.
  TTotaisNota CalculaTotais();
  // One row per CFOP of the lines (products and services, in the order met): a goods CFOP loses
  // its share of the product discount, the service CFOPs 5933 and 6933 the whole service discount.
  std::vector<TTotalCFOP> TotaisPorCFOP();
  // The settings and registers the computation reads.
  TConfigFiscal ConfigFiscal();
  TFonteFiscal& Fonte();

 private:
  struct FalhaDaUnidade;
  // Runs one unit of work: commits it, or undoes it, warns once and returns false.
  bool Unidade(const std::function<void()>& Trabalho);
  void Aplica(plat::ClientDataSet& DataSet);
  void Rele();
  void AbreLinhas();
  TNotaFiscal NotaDoRegistro() const;
  void EscreveTotais(const TTotaisNota& Totais);
  int CdNota() const;
  QString NumeroNota() const;
  bool MoveEstoqueDasLinhas(int Sinal);
  void BaixaEstoqueNaUnidade();
  void DevolveEstoqueNaUnidade();
  void ConfirmaNotaNaUnidade(std::optional<bool> AtualizaFrete);
  void MarcaPedidosOSNaUnidade();
  void LiberaDocumentosNaUnidade();
  void CancelaNotaNaUnidade();
  void MarcaCanceladaNaUnidade();
  QString CfopDoCabecalho() const;
  // The freight question, asked before the unit: nullopt when there is nothing to ask.
  std::optional<bool> PerguntaFrete();

  plat::Connection* conexao_;
  int notaAberta_ = 0;
  bool notaGuardada_ = false;  // the unit being run saves or removes it  // the invoice made here, noted open, for which this connection keeps itself alive
  void NotaAbertaGuardada();  // in the unit that saves or removes it: the note goes, the lock after the unit
  class Fonte_;
  Fonte_* fonte_;
};
