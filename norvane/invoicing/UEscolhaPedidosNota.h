#pragma once
// The orders and service orders an invoice is made from: the documents offered (closed, not yet
// invoiced, not on account; in coupons mode those whose coupon was printed), their marks, the
// total of the marked ones, and the save that links the marked documents to the open invoice and
// turns their lines into invoice items (one item per code, description, unit price and kind),
// with their discounts in the invoice header and the list of their numbers in its additional data.
//
// The save is one transaction: the documents' links, the scratch rows of this invoice (inserted,
// grouped, read and deleted inside it, by this invoice's key and the keys the save itself got),
// the invoice row and its lines. A document is linked only while it is free (no invoice, this
// invoice, or an invoice that no longer exists) and not yet printed on an invoice; one that another
// workstation linked meanwhile rolls the whole save back with a message naming it. On any failure
// nothing is stored, one warning is shown, the marks stay, and the invoice's row and lines are put
// back as they were before the save.
#include <QString>
#include <QStringList>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"

class TNotaFiscalSaida;
namespace plat {
class Connection;
}

extern const QString AvisoEscolhaVazia;      // "Escolha algum Pedido ou O.S. para compor a Nota Fiscal!"
extern const QString AvisoNumeroSoDigitos;   // the number filter takes digits only

// The additional-data listings: a header, then two blanks and a number per entry, 11 entries a
// line (the lines after the first without header); a header with no entry stands alone.
QStringList ListagemDeNumeros(const QString& Cabecalho, const QStringList& Numeros);

// The share of a service order's general discount that goes to its goods and to its services.
struct TDivisaoDesconto {
  plat::Decimal Produtos;
  plat::Decimal Servicos;
};
// 'P' (DESCONTO_OS_GERAL_PRODUTOS): all of it to the goods; otherwise in proportion to the goods
// and services net of their own discounts over VALORTOTAL (both 0 when VALORTOTAL is 0).
TDivisaoDesconto DivideDescontoOS(const plat::Decimal& Desconto, const plat::Decimal& ProdutosMenosDesconto,
                                  const plat::Decimal& ServicosMenosDesconto, const plat::Decimal& ValorTotal,
                                  bool TudoParaProdutos);

class TEscolhaPedidosNota {
 public:
  // Nota: the open invoice (its datasets and line operations); Conexao: the database.
  TEscolhaPedidosNota(TNotaFiscalSaida& Nota, plat::Connection& Conexao);

  plat::ClientDataSet Tb_Pedido;  // the orders offered
  plat::ClientDataSet Tb_OS;      // the service orders offered; VALORCDESCCALC is the value shown

  // Opens both lists for the mode (ModoNotaCupons) and the client (CdClienteEscolhaNotas).
  void AbreListas(bool ModoCupons, int CdCliente);
  // The filters, on both lists at once.
  void FiltraTodos();
  void FiltraCliente(int CdCliente);
  // Digits only (else false, nothing changed): orders by number, service orders by NUMEROOS.
  bool FiltraNumero(const QString& Texto);
  // Marks of the current row / of every row shown.
  void MarcaPedido(bool Marca);
  void MarcaOS(bool Marca);
  void MarcaTodosPedidos(bool Marca);
  void MarcaTodasOS(bool Marca);
  // The value of the current row (0 on an empty list).
  plat::Decimal ValorPedidoAtual() const;
  plat::Decimal ValorOSAtual() const;
  // The total of the marked rows the filters show; each list stays on its row.
  plat::Decimal SomaMarcados();

  // The save; false when nothing was chosen (the information shown, filters removed) or when it
  // was refused and undone (one warning shown).
  bool Salva();

  int CdNota() const;

 private:
  struct Documento;
  void abre(plat::ClientDataSet& D, const QString& Sql, bool ModoCupons, int CdCliente);
  void filtra(const QString& Pedidos, const QString& OS);
  static void marcaTodos(plat::ClientDataSet& D, bool Marca);

  TNotaFiscalSaida& nota_;
  plat::Connection& conexao_;
  bool modoCupons_ = false;
};
