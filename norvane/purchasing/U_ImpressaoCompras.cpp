/*
 * Turns database rows into display text and draws that text into the bands of a printed report.
 * Dataset values are formatted before they reach the report, so the drawing helpers only look up
 * ready strings by field name. A column's field must therefore be among those given when the rows
 * were built. Titles and detail fields go through one routine, which keeps them aligned.
 */
#include "norvane/purchasing/U_ImpressaoCompras.h"

#include <QPrintPreviewDialog>

#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/Modal.h"

// Without a company row the struct comes back empty; without FOTO bytes the logo stays a null
// image, so callers must accept both.
TEmpresaImpressaoCompra EmpresaDaImpressao(plat::Connection& Conexao) {
  TEmpresaImpressaoCompra e;
  const auto linha = Conexao.queryOne("SELECT FIRST 1 NOMEFANTASIA, TELEFONE, FOTO FROM EMPRESA");
  if (!linha) return e;
  e.NomeFantasia = (*linha)["NOMEFANTASIA"].asString();
  e.Telefone = (*linha)["TELEFONE"].asString();
  const QByteArray foto = (*linha)["FOTO"].asBytes();
  if (!foto.isEmpty()) e.Logotipo.loadFromData(foto);
  return e;
}

QString TextoDaImpressao(const plat::Value& Valor, int Decimais) {
  if (Valor.isNull()) return QString();
  // The decimals are tested before the kind, so a date must be passed with -1 to reach the date
  // format.
  if (Decimais >= 0) return QString::fromStdString(Valor.asDecimal().toBr(Decimais, true));
  if (Valor.kind() == plat::Value::Kind::Date) return Valor.asDate().toString(QStringLiteral("dd/MM/yyyy"));
  return Valor.asString();
}

plat::TableRows LinhasDaImpressao(plat::ClientDataSet& DataSet, const std::vector<TCampoImpressao>& Campos) {
  QStringList nomes;
  for (const TCampoImpressao& c : Campos) nomes << c.Campo;
  plat::TableRows linhas(nomes);
  // A closed dataset yields the column names with no rows.
  if (!DataSet.Active()) return linhas;
  const auto marca = DataSet.GetBookmark();
  DataSet.DisableControls();
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
    QVariantList valores;
    for (const TCampoImpressao& c : Campos) valores << TextoDaImpressao(DataSet.FieldByName(c.Campo).AsValue(), c.Decimais);
    linhas.addRow(valores);
  }
  // The cursor goes back before the controls are enabled, so bound widgets don't show the end of
  // the loop.
  DataSet.GotoBookmark(marca);
  DataSet.EnableControls();
  return linhas;
}

void VisualizaImpressao(const plat::LayoutDocument& Documento, const QString& Titulo, QWidget* Pai) {
  QPrintPreviewDialog* previa = plat::LayoutOutput::createPreview(Documento, Pai, Titulo);
  plat::ShowModal(previa);
  delete previa;
}

namespace {

// For right alignment X + 10 is the text's right edge: a column at 50 ends at 60.
void DesenhaColunas(plat::LayoutCanvas& Canvas, const std::vector<TColunaImpressao>& Colunas, const plat::LayoutFont& Fonte,
                    const std::function<QString(const TColunaImpressao&)>& Texto) {
  for (const TColunaImpressao& k : Colunas)
    Canvas.text({k.Direita ? k.X + 10 : k.X, 4}, Texto(k), Fonte, k.Direita ? plat::HAlign::Right : plat::HAlign::Left);
}

}  // namespace

void DesenhaTitulosColunas(plat::LayoutCanvas& Canvas, const plat::BandInfo& Banda,
                           const std::vector<TColunaImpressao>& Colunas, const plat::LayoutFont& Fonte) {
  DesenhaColunas(Canvas, Colunas, Fonte, [](const TColunaImpressao& k) { return QString::fromUtf8(k.Titulo); });
  Canvas.horizontalLine(0, Banda.widthMm, 5.5);
}

void DesenhaColunasDaLinha(plat::LayoutCanvas& Canvas, const plat::BandInfo& Banda,
                           const std::vector<TColunaImpressao>& Colunas, const plat::LayoutFont& Fonte) {
  DesenhaColunas(Canvas, Colunas, Fonte,
                 [&Banda](const TColunaImpressao& k) { return Banda.value(QString::fromLatin1(k.Campo)).toString(); });
}
