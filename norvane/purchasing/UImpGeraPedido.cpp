/*
 * Prints a purchase list as a request with product, unit, quantity and original number. The list's
 * dataset is first turned into a table of texts, then the bands are drawn from that table and the
 * result goes to the shared preview. The layout step takes the company, contact and date as
 * parameters, so it needs no connection or clock.
 */
#include "norvane/purchasing/UImpGeraPedido.h"

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/Clock.h"

namespace {

const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 12, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 9};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 9, true};

}  // namespace

// Field names in the detail band must match those requested in Visualiza, because the cells are
// looked up by name. The table is passed to the report by address and has to live until build has
// run.
plat::LayoutDocument TFrmImpGeraPedido::Monta(const TEmpresaImpressaoCompra& Empresa, const QString& Titulo,
                                              const QString& Contato, const QDate& Data, const plat::TableRows& Linhas) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  r.setRows(&Linhas);
  r.pageHeader.heightMm = 16;
  // Company, contact and date are copied into the lambda, so drawing does not depend on the
  // caller's variables.
  r.pageHeader.draw = [Empresa, Contato, Data](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, Empresa.NomeFantasia, kNegrito);
    c.text({0, 10}, Empresa.Telefone, kTexto);
    c.text({100, 5}, QStringLiteral("CONTATO ") + Contato, kTexto);
    c.text({100, 10}, QStringLiteral("Data ") + Data.toString(QStringLiteral("dd/MM/yyyy")), kTexto);
    c.horizontalLine(0, b.widthMm, 14);
  };
  r.title.heightMm = 10;
  r.title.draw = [Titulo](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 7}, Titulo, kTitulo, plat::HAlign::Center);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 4}, QStringLiteral("PRODUTO"), kNegrito);
    c.text({100, 4}, QStringLiteral("UNIDADE"), kNegrito);
    // The quantity ends at 140 mm, in heading and row alike, and the original number starts at 150
    // mm. This leaves a 10 mm gap, so a longer quantity grows to the left towards the unit.
    c.text({140, 4}, QStringLiteral("QTDE A PEDIR"), kNegrito, plat::HAlign::Right);
    c.text({150, 4}, QStringLiteral("N.ORIGINAL"), kNegrito);
    c.horizontalLine(0, b.widthMm, 5.5);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 4}, b.value(QStringLiteral("DESCRICAO")).toString(), kTexto);
    c.text({100, 4}, b.value(QStringLiteral("UNIDADE")).toString(), kTexto);
    c.text({140, 4}, b.value(QStringLiteral("QUANT")).toString(), kTexto, plat::HAlign::Right);
    c.text({150, 4}, b.value(QStringLiteral("NUMORIGINAL")).toString(), kTexto);
  };
  return r.build();
}

// Only QUANT asks for 2 decimals; the other fields are passed without a count. The print date is
// taken from the platform clock at the moment of the call.
void TFrmImpGeraPedido::Visualiza(plat::Connection& Conexao, plat::ClientDataSet& Lista, const QString& Titulo,
                                  const QString& Contato, QWidget* Pai) {
  const plat::TableRows linhas = LinhasDaImpressao(
      Lista, {{QStringLiteral("DESCRICAO")}, {QStringLiteral("UNIDADE")}, {QStringLiteral("QUANT"), 2}, {QStringLiteral("NUMORIGINAL")}});
  VisualizaImpressao(Monta(EmpresaDaImpressao(Conexao), Titulo, Contato, plat::Clock::Date(), linhas),
                     QStringLiteral("Impressão"), Pai);
}
