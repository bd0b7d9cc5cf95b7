#pragma once
// The payment booklet of a bill: one band per duplicate with two equal stubs side by side (the
// left kept by the shop, the right by the customer): the company's logo, name, address and
// phones, the customer, the bill's number and date, the duplicate's number, due date and value,
// and the empty boxes of the receipt. Shown in a preview.
#include <QDate>
#include <QImage>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpCarne {
 public:
  struct TParcela {
    QString NumDuplicata;
    QDate Vencimento;
    plat::Decimal Valor;
  };
  QImage Foto;
  QString RazaoSocial, Endereco, Telefone, Fax;
  QString Cliente, EnderecoCliente, NumeroFatura;
  QDate Emissao;
  std::vector<TParcela> QRSubDetail1;  // the duplicates, one band each

  // The bill's customer and fields and the duplicates of the list (every row, in its order).
  void PreencheDaFatura(plat::Connection& Conexao, int CdFatura, plat::ClientDataSet& Duplicatas);
  plat::LayoutDocument Monta() const;
  void Mostra() const;
};
