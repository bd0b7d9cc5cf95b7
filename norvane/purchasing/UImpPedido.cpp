/*
 * Prints a purchase order from the order form's datasets. The order's values and its lines are
 * read into texts, joined with the company data and the system's web address, then drawn in bands
 * and sent to the shared preview. The two functions that read the order and name its line fields
 * are free functions, and the printout of pending lines uses them too, so a change there affects
 * both layouts.
 */
#include "norvane/purchasing/UImpPedido.h"

#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 10, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};

// The position in mm, heading, field and number flag of each column. Every field named here must
// also be requested in CamposDosItensDoPedido, or the row table will not hold it.
const std::vector<TColunaImpressao> kColunas = {{0, "CODIGO", "CDPRODUTO", false},           {16, "Nº ORIGINAL", "NUMORIGINAL", false},
                            {44, "PRODUTO", "DESCRICAO", false},         {120, "QTDE", "QUANT", true},
                            {143, "VALOR UNIT", "VALORUNITARIO", true},  {158, "IPI%", "IPI", true},
                            {180, "VALOR TOTAL", "VALORTOTAL", true}};

}  // namespace

// The 2 is the number of decimals asked for; codes and names go without one. The printout of
// pending lines draws the same seven fields in another order, so removing one here breaks a column
// there.
std::vector<TCampoImpressao> CamposDosItensDoPedido() {
  return {{QStringLiteral("CDPRODUTO")},      {QStringLiteral("NUMORIGINAL")}, {QStringLiteral("DESCRICAO")},
          {QStringLiteral("QUANT"), 2},       {QStringLiteral("VALORUNITARIO"), 2}, {QStringLiteral("IPI"), 2},
          {QStringLiteral("VALORTOTAL"), 2}};
}

// Reads the row on which the order dataset stands and leaves the cursor where it is.
TPedidoCompraImpressao PedidoDaImpressao(plat::ClientDataSet& Pedido) {
  TPedidoCompraImpressao p;
  auto valor = [&Pedido](const char* c, int d = -1) { return TextoDaImpressao(Pedido.FieldByName(QString::fromLatin1(c)).AsValue(), d); };
  p.Numero = valor("CDPEDIDO");
  p.Data = valor("DTPEDIDO");
  p.Prazo = valor("PRAZO");
  // The supplier's name is looked for before it is read, so a dataset without this field gives a
  // blank supplier on the paper.
  p.Fornecedor = Pedido.FindField(QStringLiteral("NOMEFORNECEDOR")) ? valor("NOMEFORNECEDOR") : QString();
  p.Valor = valor("VALOR", 2);
  p.Obs = valor("OBS");
  return p;
}

// Takes finished texts and queries nothing. The lines are passed by address and must live until
// build has run, while the lambdas keep their own copies of the other values.
plat::LayoutDocument TFrmImpPedido::Monta(const TEmpresaImpressaoCompra& Empresa, const QString& CaptionEmpresa,
                                          const TPedidoCompraImpressao& Pedido, const plat::TableRows& Linhas,
                                          const QString& SiteSistema) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  r.setRows(&Linhas);
  r.pageHeader.heightMm = 34;
  r.pageHeader.draw = [Empresa, CaptionEmpresa, Pedido](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    // Without a logo only the image is skipped; the caption stays at 34 mm, clear of the 30 mm the
    // logo would fill.
    if (!Empresa.Logotipo.isNull()) c.image({0, 0, 30, 14}, Empresa.Logotipo, plat::ImageFit::Stretch);
    c.text({34, 6}, CaptionEmpresa, kTitulo);
    c.text({0, 19},
           QStringLiteral("Solicitamos o forneceimnto do(s) seguinte(s) item(ns) abaixo relacionados, conforme "
                          "condições estabelecidas "),
           kTexto);
    c.text({0, 25}, QStringLiteral("Nº PEDIDO: ") + Pedido.Numero, kNegrito);
    c.text({40, 25}, QStringLiteral("DATA: ") + Pedido.Data, kNegrito);
    c.text({80, 25}, QStringLiteral("PRAZO ENTREGA: ") + Pedido.Prazo, kNegrito);
    c.text({0, 30}, QStringLiteral("FORNECEDOR: ") + Pedido.Fornecedor, kNegrito);
    c.horizontalLine(0, b.widthMm, 32);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    DesenhaTitulosColunas(c, b, kColunas, kNegrito);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaColunasDaLinha(c, b, kColunas, kTexto); };
  r.summary.heightMm = 30;
  r.summary.draw = [Pedido, SiteSistema](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    c.text({0, 6}, QStringLiteral("VALOR FRETE:"), kNegrito);
    c.text({80, 6}, QStringLiteral("VALOR NOTA: ") + Pedido.Valor, kNegrito);
    c.text({0, 12}, QStringLiteral("OBS: ") + Pedido.Obs, kTexto);
    c.horizontalLine(0, b.widthMm, 20);
    c.text({0, 25}, QStringLiteral("Sistema Norvane ERP"), kTexto);
    // The address is drawn only when one is configured, flush with the right edge.
    if (!SiteSistema.isEmpty()) c.text({b.widthMm, 25}, SiteSistema, kTexto, plat::HAlign::Right);
  };
  return r.build();
}

// Gathers all that Monta needs: company data and web address from the connection, order and lines
// from the form's datasets. A company "ABC" with phone "1234" gives the caption "ABC -  1234".
plat::LayoutDocument TFrmImpPedido::MontaDoPedido(plat::Connection& Conexao, plat::ClientDataSet& Pedido,
                                                  plat::ClientDataSet& Itens) {
  const TEmpresaImpressaoCompra empresa = EmpresaDaImpressao(Conexao);
  const QString site = Conexao.scalar("SELECT FIRST 1 ENDERECO_SITE_SISTEMA FROM CONFIGURACAO").asString();
  const plat::TableRows linhas = LinhasDaImpressao(Itens, CamposDosItensDoPedido());
  return Monta(empresa, empresa.NomeFantasia + QStringLiteral(" -  ") + empresa.Telefone, PedidoDaImpressao(Pedido), linhas,
               site);
}

// Pai is handed on to the preview helper and may be null, which is its default.
void TFrmImpPedido::Visualiza(plat::Connection& Conexao, plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens,
                              QWidget* Pai) {
  VisualizaImpressao(MontaDoPedido(Conexao, Pedido, Itens), QStringLiteral("Impressão"), Pai);
}
