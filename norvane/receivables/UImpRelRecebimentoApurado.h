#pragma once
// "RELATÓRIO DE RECEBIMENTO APURADO DE PEDIDOS": the realised money of the period's orders, per
// origin the five kinds and the origin's total, and the general total.
#include <QDateTime>
#include <QString>
#include <array>

#include "platform/print/LayoutDocument.h"

struct TTotaisApurados {
  QString NomeFantasia;
  QDateTime Impressao;
  QString Periodo;                       // "DATA:" (the search's dates)
  std::array<QString, 15> Tipos;         // per origin (at sight, orders, duplicates) the five kinds
  std::array<QString, 3> Origens;        // "TOTAL REC. A VISTA", "... PEDIDOS", "... DUPLICATA"
  QString Geral;                         // "TOTAL GERAL RECEBIDO"
};

class TFrmImpRelRecebimentoApurado {
 public:
  static plat::LayoutDocument Documento(const TTotaisApurados& Totais);
};
