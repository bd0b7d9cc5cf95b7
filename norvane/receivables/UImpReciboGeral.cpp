/*
 * Draws a free-text receipt on a single A4 page from three texts given at construction. Documento
 * places each text in a fixed box measured from the page's content corner, and Preview passes a
 * freshly built document to the financial reports' viewer.
 */
#include "norvane/receivables/UImpReciboGeral.h"

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/PageSetup.h"

namespace {

// Heights of the page header and of the summary that follows it.
constexpr double AlturaCabecalho = 85.5;

}  // namespace

TFrmImpReciboGeral::TFrmImpReciboGeral(QString MEMO_TEXTO, QString Lb_Data, QString Lb_Assinado)
    : texto_(std::move(MEMO_TEXTO)), data_(std::move(Lb_Data)), assinado_(std::move(Lb_Assinado)) {}

plat::LayoutDocument TFrmImpReciboGeral::Documento() const {
  plat::LayoutDocument doc(plat::PageSetup::a4().withMargins(15, 10, 15, 10));
  doc.setTitle(QStringLiteral("Recibo"));
  // Moves the origin to the content corner, so the coordinates below leave out the margins.
  plat::LayoutCanvas c = doc.newPage().translated(doc.contentMm().topLeft());
  const double largura = doc.contentMm().width();
  const plat::LayoutFont arial11{QStringLiteral("Arial"), 11};
  plat::LayoutFont titulo{QStringLiteral("Arial"), 12};
  titulo.bold = true;
  titulo.underline = true;
  plat::TextOptions direita;
  direita.align = plat::HAlign::Right;
  c.textBox(QRectF(68.8, 4.2, 109.8, 6), data_, arial11, direita);
  plat::TextOptions centro;
  centro.align = plat::HAlign::Center;
  c.textBox(QRectF(0, 32.6, largura, 7), QStringLiteral("RECIBO"), titulo, centro);
  plat::TextOptions memo;
  memo.wrap = true;
  // The sentence wraps within a box that ends at 58.9 + 24 = 82.9, just above the summary at 85.5.
  // A taller box means raising AlturaCabecalho as well.
  c.textBox(QRectF(2.0, 58.9, 179.3, 24.0), texto_, arial11, memo);
  // The summary.
  const double y = AlturaCabecalho;
  c.textBox(QRectF(3.1, y + 7.7, 60, 6), QStringLiteral("Atenciosamente,"), arial11);
  // The line lies at 85.5 + 25.6 = 111.1 and runs from 2.9 to 65.7; the name is centred in nearly
  // the same span, 1.5 below it.
  c.horizontalLine(2.9, 2.9 + 62.8, y + 25.6, plat::LayoutPen::solid(0.2));
  c.textBox(QRectF(3.1, y + 27.1, 62.4, 6), assinado_, arial11.sized(12), centro);
  return doc;
}

void TFrmImpReciboGeral::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmImpReciboGeral"), Documento()); }
