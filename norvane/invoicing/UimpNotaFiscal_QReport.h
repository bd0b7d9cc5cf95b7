#pragma once
// "Impressão de Nota Fiscal": the invoice on a page layout, previewed, for a shop without a
// dot-matrix invoice printer. The page header carries the company, the invoice's number, page,
// direction, nature, CFOP and addressee; then the product lines with their discount, the service
// lines with theirs, and a summary with the totals, the additional data and the carrier.
#include <QString>

#include "norvane/invoicing/UImpressaoNotaFiscal.h"
#include "platform/print/LayoutDocument.h"

class QWidget;
namespace plat {
class Connection;
}

// A layout in the report component's modal preview (printing from it), through the program's
// modal service.
void VisualizaLayout(const plat::LayoutDocument& Documento, QWidget* Pai, const QString& Titulo);

class TFrmimpNotaFiscal_QReport {
 public:
  // The layout reads the invoice and the company when it is created.
  TFrmimpNotaFiscal_QReport(const TNotaParaImpressao& Nota, plat::Connection& Conexao);

  plat::LayoutDocument Relatorio() const;
  // The modal preview (printing from it).
  void Visualiza(QWidget* Pai = nullptr) const;

 private:
  TNotaParaImpressao nota_;
  QString nomeFantasia_, endereco_, telefone_, fax_;
};
