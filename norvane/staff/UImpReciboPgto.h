#pragma once
// The payment receipt of an employee ("RECIBO DE PAGAMENTO", A4, one boxed block): the month,
// the company and its CNPJ, the employee and his function, the table of what he received and what
// was discounted, the totals, and a strip printed at 90 degrees for his signature.
#include <QString>

#include "norvane/staff/UFolhaPagamento.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

class TFrmImpReciboPgto {
 public:
  static plat::LayoutDocument Monta(const TRotulosRecibo& Rotulos, const QString& NomeFantasia, const QString& Cnpj);
  // Reads the company and previews the receipt (the caller waits until it is closed).
  static void Imprime(plat::Connection& Conexao, const TRotulosRecibo& Rotulos, QWidget* Pai = nullptr);
};
