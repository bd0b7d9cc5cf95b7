/*
 * Draws a salary advance receipt on one A4 page and previews it. The page header carries the
 * payer, and the title band below it carries the declaration, the place and date, and the
 * signature line. Positions in the band follow from the number of declaration lines.
 */
#include "norvane/staff/UImpvalelumex9.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

plat::LayoutDocument TFrmImpvalelumex9::Monta(const TReciboVale& r, const QString& Pagador) {
  const plat::LayoutFont texto{QStringLiteral("Arial"), 11};
  plat::BandedReport rel(plat::PageSetup::a4().withMargins(15, 15, 15, 15));
  rel.pageHeader.heightMm = 20;
  rel.pageHeader.draw = [Pagador, texto](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 7}, Pagador, texto.withBold().sized(14), plat::HAlign::Center);
    c.text({b.widthMm / 2, 15}, QStringLiteral("Adiantamento Salarial"), texto.withBold(), plat::HAlign::Center);
  };
  rel.title.heightMm = 80;
  rel.title.draw = [r, Pagador, texto](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    double y = 10;
    for (const QString& l : TextoReciboValePagina(Pagador, r.Valor)) {
      c.text({0, y}, l, texto);
      y += 7;
    }
    // Three declaration lines stand at 10, 17 and 24 and leave y at 31. The date then falls at 41,
    // the signature line at 66 and the name at 72, inside the band of 80 mm.
    c.text({0, y + 10}, r.Cidade + QStringLiteral(", ") + DataPorExtenso(r.DtVale), texto);
    c.horizontalLine(b.widthMm / 2 - 50, b.widthMm / 2 + 50, y + 35);
    c.text({b.widthMm / 2, y + 41}, r.NomeFuncionario, texto, plat::HAlign::Center);
  };
  return rel.build();
}

void TFrmImpvalelumex9::Visualiza(const TReciboVale& Recibo, const QString& Pagador, QWidget* Pai) {
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpvalelumex9"), Monta(Recibo, Pagador), Pai);
}
