#pragma once
// "RELATÓRIO DE CONTAS A RECEBER": one line per customer with the open amounts by kind and the
// totals, as the receivables-by-customer screen shows them. The screen fills the input (its
// customer list, totals and captions) and previews the layout.
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

// A customer of the list: its open orders and service orders on account ("Pedido"), duplicates
// (TEMP_VALDUPLICATAS), cheques ("Cheque"), card instalments ("Cartao") and the whole debt
// (TEMP_VALDEBITO).
struct TClienteReceber {
  int CDCLIENTE = 0;
  QString NOME;
  plat::Decimal Pedido, Duplicatas, Cheque, Cartao, Debito;
};

struct TDadosContasReceber {
  QString TituloPagina;  // "Norvane - " + EMPRESA.NOMEFANTASIA
  std::vector<TClienteReceber> Clientes;
  plat::Decimal TOTAL_PEDIDO, TOTAL_DUPLICATA, TOTAL_CHEQUE, TOTAL_CARTAO;
  QString TotalDebito;  // the screen's total, as it shows it
};

class TFrmImpContasReceberCliente {
 public:
  TFrmImpContasReceberCliente(TDadosContasReceber Dados, QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  TDadosContasReceber dados_;
  QDateTime impressao_;
};
