#pragma once
// The promissory note of an on-account sale: one framed slip at the top of an A4 page with the
// note's number, due date and amount, the promise to pay the company the amount in words, the
// issuer (the customer) with CPF/CNPJ and address, the place and date, and the signature line;
// shown in a preview. The caller fills the labels.
#include <QString>

#include "platform/print/LayoutDocument.h"

class TFrmImpNotaPromissoria {
 public:
  QString QRVencimento, QRNumero, QRValor, QREmitente, QRCpf, QRcidade, QREndereco, QREmpresa, QR_cpfempresa,
      QR_valorExtenso, QRlocal;

  plat::LayoutDocument Monta() const;
  // The preview.
  void Mostra() const;
};
