#pragma once
// "RELATÓRIO DE CHEQUES": the list of the cheque maintenance as it stands, under the description
// of its search, with its total.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

struct TLinhaChequeImp {
  QDate DATAVENCIMENTO, DATARECEBIMENTO;
  QString NUMERO, BANCO;
  plat::Decimal VALOR;
  QString EMITENTE, PORTADOR, SITUACAO, ALINEA, CPFCNPJEMITENTE;
};

// The rows of the list in their order (the list is left on the row it was on).
std::vector<TLinhaChequeImp> LeChequesImpressao(plat::ClientDataSet& Lista);

class TFrmChequeImp {
 public:
  TFrmChequeImp(std::vector<TLinhaChequeImp> Linhas, QString SubTitulo, QString Total, QString RazaoSocial,
                QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  std::vector<TLinhaChequeImp> linhas_;
  QString subtitulo_, total_, razao_;
  QDateTime impressao_;
};
