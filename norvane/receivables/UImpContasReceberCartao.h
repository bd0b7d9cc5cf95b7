#pragma once
// "RELATÓRIO DE CONTAS A RECEBER - CARTÃO": the list of its window as it stands, with the period and the total.
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpContasReceberCartao {
 public:
  TFrmImpContasReceberCartao(plat::ClientDataSet& Lista, QString Periodo, QString Total, QString NomeFantasia, QDateTime Impressao);
  plat::LayoutDocument Documento() const;
  void Preview() const;

 private:
  plat::ClientDataSet& lista_;
  QString periodo_, total_, fantasia_;
  QDateTime impressao_;
};
