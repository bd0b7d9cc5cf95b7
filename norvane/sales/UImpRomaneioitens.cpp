/*
 * Lays out the printed list of a manifest's product lines from data already read. Monta takes the
 * shared report from RelatorioRomaneio, gives its title, column header, detail and summary bands
 * their draw functions, and lets build turn them into the document. The detail band receives only
 * a row index and looks the line up in the manifest's Itens, so the rows and the captured manifest
 * must describe the same list.
 */
#include "norvane/sales/UImpRomaneioitens.h"

#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

using plat::HAlign;

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};
// Left edge of the part number and the description; right edges of the figures.
const double kNumOriginal = 0, kProduto = 34, kQuantDir = 120, kValorDir = 142, kPesoLiqDir = 168, kPesoBrutoDir = 196;

}  // namespace

plat::LayoutDocument TFrmImpRomaneioitens::Monta(const TRomaneioImpressao& Romaneio) const {
  plat::BandedReport r = RelatorioRomaneio(Cabecalho);
  const TRomaneioImpressao rom = Romaneio;
  r.title.heightMm = 7;
  r.title.draw = [rom](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaEmissaoRomaneio(c, b.widthMm, 4, rom); };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({kNumOriginal, 4}, QStringLiteral("Nº ORIGINAL"), kNegrito);
    c.text({kProduto, 4}, QStringLiteral("PRODUTO"), kNegrito);
    c.text({kQuantDir, 4}, QStringLiteral("QUANT"), kNegrito, HAlign::Right);
    c.text({kValorDir, 4}, QStringLiteral("VALOR TOTAL"), kNegrito, HAlign::Right);
    c.text({kPesoLiqDir, 4}, QStringLiteral("PESO LIQUID. (Kg)"), kNegrito, HAlign::Right);
    c.text({kPesoBrutoDir, 4}, QStringLiteral("PESO BRUTO (Kg)"), kNegrito, HAlign::Right);
    c.horizontalLine(0, b.widthMm, 5.5);
  };
  // setRows receives the address of linhas, so it has to stay alive until build has run. Three
  // lines give the indices 0, 1 and 2; an empty Itens gives no detail row.
  const plat::TableRows linhas = IndicesDasLinhas(rom.Itens.size());
  r.setRows(&linhas);
  r.detail.heightMm = 5;
  r.detail.draw = [rom](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const TItemRomaneio& i = rom.Itens[std::size_t(b.value(QStringLiteral("I")).toInt())];
    c.text({kNumOriginal, 3.3}, i.NumOriginal, kTexto);
    // The description starts at 34 mm and shares the space up to 120 mm with the right-aligned
    // quantity; the cut to 48 characters limits how far it runs towards the figures.
    c.text({kProduto, 3.3}, i.Descricao.left(48), kTexto);
    c.text({kQuantDir, 3.3}, i.Quant, kTexto, HAlign::Right);
    c.text({kValorDir, 3.3}, FormataMascara(i.ValorTotal), kTexto, HAlign::Right);
    c.text({kPesoLiqDir, 3.3}, FormataMascara(i.PesoLiq), kTexto, HAlign::Right);
    c.text({kPesoBrutoDir, 3.3}, FormataMascara(i.PesoBruto), kTexto, HAlign::Right);
    c.horizontalLine(0, b.widthMm, 4.6, plat::LayoutPen::dotted(0.2));
  };
  const QString credito = LinhaCreditoRomaneio();
  r.summary.heightMm = 24;
  // The totals are printed as the manifest carries them; nothing is added up here.
  r.summary.draw = [rom, credito](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 6}, QStringLiteral("QUANT ITENS:"), kNegrito);
    c.text({24, 6}, rom.QuantItens, kTexto);
    c.text({0, 11}, QStringLiteral("PESO LIQUIDO TOTAL (Kg):"), kNegrito);
    c.text({42, 11}, FormataMascara(rom.PesoLiqTotal), kTexto);
    c.text({90, 11}, QStringLiteral("PESO BRUTO TOTAL (Kg):"), kNegrito);
    c.text({130, 11}, FormataMascara(rom.PesoBrutoTotal), kTexto);
    c.text({b.widthMm, 20}, credito, kTexto.sized(7), HAlign::Right);
  };
  return r.build();
}
