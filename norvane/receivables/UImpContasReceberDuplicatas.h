#pragma once
// "RELATÓRIO DE CONTAS A RECEBER - DUPLICATAS": the duplicates listed by the bills receivables
// window, with the date line, the grid-search line and the three totals; the plain layout and the
// one with the customer's address, phone and notes (TFrmImpContasReceberDuplicatasComEndereco).
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

struct TTextosImpDuplicatas {
  QString RazaoSocial;
  QString Datas;   // "Datas:  " start "  a  " end, or empty
  QString Filtro;  // "Filtro:  " + the grid search's description
  QString TotalAVencer, TotalVencido, TotalDuplicatas;
  QDateTime Impressao;
};

class TFrmImpContasReceberDuplicatas {
 public:
  static plat::LayoutDocument Documento(plat::ClientDataSet& Duplicatas, const TTextosImpDuplicatas& Textos);
};

class TFrmImpContasReceberDuplicatasComEndereco {
 public:
  static plat::LayoutDocument Documento(plat::ClientDataSet& Duplicatas, const TTextosImpDuplicatas& Textos);
};
