#pragma once
// What the purchase-order and purchase-list printouts share: the company row they print in their
// headers, the rows of the caller's dataset as the report reads them (the rows shown: a filter in
// force is kept), the numbers in the report's formats and the preview window.
#include <QImage>
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>

#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"

class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
class LayoutCanvas;
class Value;
struct BandInfo;
struct LayoutFont;
}  // namespace plat

struct TEmpresaImpressaoCompra {
  QString NomeFantasia;
  QString Telefone;
  QImage Logotipo;  // FOTO; null when the company has none
};
TEmpresaImpressaoCompra EmpresaDaImpressao(plat::Connection& Conexao);

// The texts of the fields of every row shown by the dataset, in their order, the cursor put back.
// Numbers with the given decimals (a comma, thousands separated), dates dd/MM/yyyy.
struct TCampoImpressao {
  QString Campo;
  int Decimais = -1;  // -1: as text
};
plat::TableRows LinhasDaImpressao(plat::ClientDataSet& DataSet, const std::vector<TCampoImpressao>& Campos);
// A value as a report prints it (the same rules).
QString TextoDaImpressao(const plat::Value& Valor, int Decimais = -1);

// A column of a printout's rows: its left edge in mm (a right-aligned column ends 10 mm further),
// its title and its field.
struct TColunaImpressao {
  double X;
  const char* Titulo;  // UTF-8
  const char* Campo;
  bool Direita = false;
};
// The column titles, underlined, in a column-header band; the row's fields in a detail band.
void DesenhaTitulosColunas(plat::LayoutCanvas& Canvas, const plat::BandInfo& Banda,
                           const std::vector<TColunaImpressao>& Colunas, const plat::LayoutFont& Fonte);
void DesenhaColunasDaLinha(plat::LayoutCanvas& Canvas, const plat::BandInfo& Banda,
                           const std::vector<TColunaImpressao>& Colunas, const plat::LayoutFont& Fonte);

// The document in the modal preview window with that caption.
void VisualizaImpressao(const plat::LayoutDocument& Documento, const QString& Titulo, QWidget* Pai);
