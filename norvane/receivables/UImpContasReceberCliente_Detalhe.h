#pragma once
// "RELATÓRIO DE CONTAS A RECEBER - DETALHADO": every open item of one customer - its orders and
// service orders on account, its duplicates with their charges, the cheques to clear and the card
// instalments to come. The receivables screen fills the input and previews the layout;
// DetalheContasReceber reads the same items from the rows.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "norvane/receivables/UImpContasReceberCliente.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class Connection;
}

struct TNotaReceber {
  int CDPEDIDOVENDA = 0;
  QString NUMEROOS;
  QDate DTNOTA;
  plat::Decimal VALOR, FALTA;
  QDate DTVENCIMENTO;
};
struct TDuplicataReceber {
  QDate DTVENCIMENTO;
  QString NUMDUPLICATA;
  plat::Decimal VALOR, FALTA, JUROS, DESPCARTORIO, OUTRASDESPAS;
};
struct TChequeReceber {
  QDate DATAVENCIMENTO;
  QString NUMERO, AGENCIA, CONTA;
  plat::Decimal VALOR;
  QString Banco, Situacao;
};
struct TParcelaReceber {
  QDate DTVENCIMENTO;
  int PARCELANUM = 0;
  plat::Decimal VALOR;
};

struct TDetalheContasReceber {
  QString TituloPagina;
  TClienteReceber Cliente;
  std::vector<TNotaReceber> Notas;
  std::vector<TDuplicataReceber> Duplicatas;
  std::vector<TChequeReceber> Cheques;
  std::vector<TParcelaReceber> Parcelas;
  QString TotalJuros, TotalCartorio, TotalOutras;  // the three charge totals as captions
};

// A charge total as the screen sets it: "##,#0.00", or "0,00" when not above zero.
QString TotalEncargo(const plat::Decimal& Valor);

// The open items of a customer from the rows: notes not paid nor on a bill, duplicates not paid,
// cheques not cleared, card instalments not posted; the amounts of the customer's line and the
// charge totals.
TDetalheContasReceber DetalheContasReceber(plat::Connection& Conexao, int CdCliente);

class TFrmImpContasReceberCliente_Detalhe {
 public:
  TFrmImpContasReceberCliente_Detalhe(TDetalheContasReceber Dados, QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  TDetalheContasReceber dados_;
  QDateTime impressao_;
};
