/*
 * Lays out the price comparison list on landscape A4, with a blank box on each row. One method
 * turns the dataset's rows into texts and the other draws the bands from that table, so a caller
 * runs them in that order. Both rest on the same set of field names, which has to be kept in step
 * when a column is added or removed.
 */
#include "norvane/purchasing/UImpListaComparativa.h"

#include "norvane/purchasing/U_ImpressaoCompras.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 11, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 7};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 7, true};

// The real cost is printed under "PÇ CUSTO REAL" (not the averaged sale price a second time).
const std::vector<TColunaImpressao> kColunas = {
    {0, "Nº ORIGINAL", "NUMORIGINAL", false},     {26, "PRODUTO", "DESCRICAO", false},
    {92, "DT NOTA", "DTENTRADA", false},          {110, "GRUPO", "GRUPO1", false},
    {132, "PREÇO ANT", "PRECOVENDA_ATUAL", true}, {150, "PREÇO PROP", "PRECOVENDA", true},
    {168, "PREÇO MP", "PRECOVENDA_MP", true},     {186, "P. CUSTO", "PRECOCUSTO_MP_CRIPT", true},
    {200, "CODIGO", "CDPRODUTO", true},           {220, "PÇ CUSTO REAL", "PCUSTO_REAL", true},
    {236, "QUANT", "QUANT", true}};

}  // namespace

// Asks for the fields that kColunas prints, in the same order. Prices and the quantity get 2
// decimals, while PRECOCUSTO_MP_CRIPT is passed without a count, as a code and not an amount.
plat::TableRows TFrmImpListaComparativa::Linhas(plat::ClientDataSet& Itens) {
  return LinhasDaImpressao(Itens, {{QStringLiteral("NUMORIGINAL")},
                                   {QStringLiteral("DESCRICAO")},
                                   {QStringLiteral("DTENTRADA")},
                                   {QStringLiteral("GRUPO1")},
                                   {QStringLiteral("PRECOVENDA_ATUAL"), 2},
                                   {QStringLiteral("PRECOVENDA"), 2},
                                   {QStringLiteral("PRECOVENDA_MP"), 2},
                                   {QStringLiteral("PRECOCUSTO_MP_CRIPT")},
                                   {QStringLiteral("CDPRODUTO")},
                                   {QStringLiteral("PCUSTO_REAL"), 2},
                                   {QStringLiteral("QUANT"), 2}});
}

// Inside this method Linhas means the parameter, which hides the static method of the same name.
// The moment printed is the one the caller gives, not the time of drawing.
plat::LayoutDocument TFrmImpListaComparativa::Monta(const QString& NomeFantasia, const QDateTime& Momento,
                                                    const plat::TableRows& Linhas) {
  plat::BandedReport r(plat::PageSetup::a4(plat::Orientation::Landscape).withMargins(10, 10, 10, 10));
  r.setRows(&Linhas);
  r.pageHeader.heightMm = 8;
  r.pageHeader.draw = [NomeFantasia, Momento](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 4}, QStringLiteral("NORVANE  -  ") + NomeFantasia, kNegrito);
    c.text({b.widthMm, 4}, Momento.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss")), kTexto, plat::HAlign::Right);
    c.horizontalLine(0, b.widthMm, 6);
  };
  r.title.heightMm = 10;
  r.title.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 6}, QStringLiteral("LISTA COMPARATIVA DE PREÇOS"), kTitulo, plat::HAlign::Center);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    DesenhaTitulosColunas(c, b, kColunas, kNegrito);
    // The correction column has no field behind it, so it is left out of kColunas; its heading and
    // box are drawn separately at the same 250 mm.
    c.text({250, 4}, QStringLiteral("CORREÇÃO"), kNegrito);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    DesenhaColunasDaLinha(c, b, kColunas, kTexto);
    // The box ends at 277 mm, the full width of a landscape A4 page of 297 mm less two margins of
    // 10. It starts 0.5 mm down and ends at 5 mm, the height of the band, so the boxes of
    // successive rows stay 0.5 mm apart.
    c.rect(QRectF(250, 0.5, 27, 4.5));
  };
  return r.build();
}
