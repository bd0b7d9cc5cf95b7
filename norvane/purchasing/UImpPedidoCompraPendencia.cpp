/*
 * Prints the lines of a purchase order that are still pending, under the order's supplier, date,
 * number and value. It shares the order's structure, its reading function and its line fields with
 * the full order printout and adds only its own bands and columns. It does not select the pending
 * lines: it prints the rows the item dataset yields, so the filter must be in force before the
 * preview is called.
 */
#include "norvane/purchasing/UImpPedidoCompraPendencia.h"

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/Clock.h"

namespace {

const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 11, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

// The fields are the ones CamposDosItensDoPedido supplies, only placed differently, with the
// original number last. A new column here needs its field added there.
const std::vector<TColunaImpressao> kColunas = {{0, "CÓD.PRODUTO", "CDPRODUTO", false}, {22, "DESCRIÇAO PRODUTOS", "DESCRICAO", false},
                            {100, "QUANT.", "QUANT", true},           {118, "VAL. UNIT", "VALORUNITARIO", true},
                            {136, "VAL.TOT", "VALORTOTAL", true},     {150, "IPI", "IPI", true},
                            {162, "Nº ORIGINAL", "NUMORIGINAL", false}};

}  // namespace

// The print date comes in as a parameter, which keeps the clock out of the layout. There is no
// summary band, so the order's value appears in the title band.
plat::LayoutDocument TFrmImpPedidoCompraPendencia::Monta(const TEmpresaImpressaoCompra& Empresa, const QDate& DataImpressao,
                                                         const TPedidoCompraImpressao& Pedido, const plat::TableRows& Linhas) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  r.setRows(&Linhas);
  r.pageHeader.heightMm = 10;
  r.pageHeader.draw = [Empresa, DataImpressao](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, Empresa.NomeFantasia, kTitulo);
    c.text({b.widthMm, 5}, QStringLiteral("Data de Impressão ") + DataImpressao.toString(QStringLiteral("dd/MM/yyyy")),
           kTexto, plat::HAlign::Right);
    c.horizontalLine(0, b.widthMm, 8);
  };
  r.title.heightMm = 20;
  // Labels and values form two lines, at 12 and 17 mm, and share the same x positions; move a
  // label and its value together. The band information is left unnamed because nothing here
  // depends on the width.
  r.title.draw = [Pedido](plat::LayoutCanvas& c, const plat::BandInfo&) {
    c.text({0, 6}, QStringLiteral("ITENS PENDENTES DO PEDIDO DE COMPRA "), kTitulo);
    c.text({0, 12}, QStringLiteral("FORNECEDOR"), kNegrito);
    c.text({80, 12}, QStringLiteral("DATA:"), kNegrito);
    c.text({110, 12}, QStringLiteral("NUMERO"), kNegrito);
    c.text({140, 12}, QStringLiteral("VALOR TOTAL NOTA"), kNegrito);
    c.text({0, 17}, Pedido.Fornecedor, kTexto);
    c.text({80, 17}, Pedido.Data, kTexto);
    c.text({110, 17}, Pedido.Numero, kTexto);
    // This is the value of the whole order, read from its VALOR field, not a sum of the pending
    // lines below it.
    c.text({140, 17}, Pedido.Valor, kTexto);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    DesenhaTitulosColunas(c, b, kColunas, kNegrito);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaColunasDaLinha(c, b, kColunas, kTexto); };
  return r.build();
}

// The lines are put in a local table first, so they stay alive while Monta builds the document
// from their address.
void TFrmImpPedidoCompraPendencia::Visualiza(plat::Connection& Conexao, plat::ClientDataSet& Pedido,
                                             plat::ClientDataSet& Itens, QWidget* Pai) {
  const plat::TableRows linhas = LinhasDaImpressao(Itens, CamposDosItensDoPedido());
  VisualizaImpressao(Monta(EmpresaDaImpressao(Conexao), plat::Clock::Date(), PedidoDaImpressao(Pedido), linhas),
                     QStringLiteral("Impressão de Pedidos de Compra Com Pendencia"), Pai);
}
