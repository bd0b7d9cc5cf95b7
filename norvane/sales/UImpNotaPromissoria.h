#pragma once
// The promissory note of an on-account sale: one framed slip at the top of an A4 page with the
// note's number, due date and amount, the promise to pay the company the amount in words, the
// issuer (the customer) with CPF/CNPJ and address, the place and date, and the signature line;
// shown in a preview. The caller fills the labels.
#include <QDate>
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class Connection;
}

class TFrmImpNotaPromissoria {
 public:
  QString QRVencimento, QRNumero, QRValor, QREmitente, QRCpf, QRcidade, QREndereco, QREmpresa, QR_cpfempresa,
      QR_valorExtenso, QRlocal;

  // The slip of an order's on-account amount: due date and the order's date in words, the order
  // number, the amount in figures and in words, the issuer from the print header (loaded for the
  // order's registered customer), the company's name, CNPJ and city.
  void PreencheDoPedido(plat::Connection& Conexao, const QString& Numero, const plat::Decimal& ValorEmNota,
                        const QDate& Data, const QDate& Vencimento);

  plat::LayoutDocument Monta() const;
  // The preview.
  void Mostra() const;
};
