#pragma once
// "RELATORIO DE RECEBIMENTO": the receipts of the receipt report, one line each, with the period,
// the customer and payment-form filters and the six totals. The detailed layout
// (TFrmImpRelRecebimentoDetalhe) adds under each receipt the duplicates and the orders it paid.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

struct TDuplicataPagaRecebimento {
  QString Numero;
  QDate Vencimento;
  plat::Decimal ValorPago, Falta;
};

struct TPedidoPagoRecebimento {
  QString Pedido, OrdemServico;
  QDate Data;
  plat::Decimal ValorPago;
};

struct TLinhaRelRecebimento {
  QDate Data, DtPagamento;
  QString Tipo, Cliente;
  plat::Decimal Valor, Desconto, Juros, Cheque, Dinheiro, Cartao;
  std::vector<TDuplicataPagaRecebimento> Duplicatas;
  std::vector<TPedidoPagoRecebimento> Pedidos;
};

struct TDadosRelRecebimento {
  QString RazaoSocial;
  QDateTime Impressao;
  QString Inicio, Final;  // the two dates
  QString Cliente, FormaPag;  // the lookups' texts
  // The detailed layout with a customer chosen: the customer and CPF/CNPJ of the current receipt.
  QString ClienteDoRecebimento, CpfCnpj;
  bool ComCliente = false;
  std::vector<TLinhaRelRecebimento> Linhas;
  QString TotalPagamento, TotalDescontos, TotalJuros, TotalDinheiro, TotalCheque, TotalCartao;
};

class TFolhaRelatorio;
// What both layouts print around their lines: the company, the date and time of printing, the
// title and the filters; and at the end the six totals.
void CabecalhoRelRecebimento(TFolhaRelatorio& Folha, const TDadosRelRecebimento& Dados, const QString& Titulo,
                             bool Detalhe);
void TotaisRelRecebimento(TFolhaRelatorio& Folha, const TDadosRelRecebimento& Dados);

class TFrmImpRelRecebimento {
 public:
  static plat::LayoutDocument Documento(const TDadosRelRecebimento& Dados);
};
