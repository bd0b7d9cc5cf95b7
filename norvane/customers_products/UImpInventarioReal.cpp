/*
 * Produces the inventory book in two passes. The first copies the window's lines into a row table
 * of ready texts, leaving the window's cursor where it was. The second draws that table in bands:
 * the header advances the sheet number, each row adds its total to a running sum, and the footer
 * prints the sum. The bands depend on being drawn in page order, because number and sum live in
 * one state object they share.
 */
#include "norvane/customers_products/UImpInventarioReal.h"

#include <memory>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/UImpInventario.h"
#include "norvane/customers_products/UInventario.h"
#include "platform/data/Decimal.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/NumberMask.h"
#include "platform/print/RowSource.h"

using plat::Decimal;

namespace {

const plat::LayoutFont kFonte{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};
const QString kMascara = QStringLiteral("##,#0.00");

// Columns: x of the left edge and width (mm).
struct TCol {
  double x, w;
};
// The columns touch without gaps and end at 162 + 28 = 190, which is the A4 width of 210 mm less
// the two margins of 10. Changing a width means moving each x to its right.
constexpr TCol cCodigo{0, 14}, cDiscriminacao{14, 82}, cUnidade{96, 16}, cQuantidade{112, 24}, cUnitario{136, 26},
    cTotal{162, 28};

// What the book's bands share during one print: the sheet counter and the running total.
struct TEstadoLivro {
  // Starts at 1 because the header adds one before printing, so the first page shows "00002".
  int Folha = 1;
  Decimal Acumulado;
};

}  // namespace

plat::LayoutDocument TFrmImpInventarioReal::Monta(TFrmInventario& Inventario, const QDate& Data) {
  plat::ClientDataSet& itens = Inventario.Tb_ItensInventario;
  // The profile changes only which field supplies the unit price. The line total is read from its
  // own field in both cases and is not recomputed from the printed price.
  const bool fiscal = ClienteEspecifico == QLatin1String("QUELA_MOTI");
  const QString unitario = fiscal ? QStringLiteral("PRECOCUSTOFISCAL") : QStringLiteral("PRECOCUSTO");
  // Row values are matched to these names by position, so addRow below must keep the same order.
  plat::TableRows linhas({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("UNIDADE"),
                          QStringLiteral("ESTOQUE"), QStringLiteral("UNITARIO"), QStringLiteral("TOTAL")});
  // The loop moves the cursor of the dataset the window itself uses. Controls are disabled so that
  // the screen does not follow it, and the bookmark remembers the user's line.
  itens.DisableControls();
  const plat::ClientDataSet::Bookmark b = itens.GetBookmark();
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const Decimal total = itens.FieldByName(QStringLiteral("total")).AsDecimal();
    linhas.addRow({ZerosAEsquerda(5, itens.FieldByName(QStringLiteral("CDPRODUTO")).AsString()),
                   itens.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                   itens.FieldByName(QStringLiteral("UNIDADE")).AsString(),
                   itens.FieldByName(QStringLiteral("ESTOQUE")).AsString(),
                   QString::fromStdString(itens.FieldByName(unitario).AsDecimal().toBr(2)),
                   QString::fromStdString(total.toString())});
  }
  // The cursor goes back before the controls are enabled again, so the window shows the line it
  // was on.
  if (itens.BookmarkValid(b)) itens.GotoBookmark(b);
  itens.EnableControls();

  plat::Connection& c = Inventario.Conexao();
  // Takes the company with the lowest CDEMPRESA. Without a company row the three texts stay empty
  // and the header prints its labels alone.
  const auto e = c.queryOne("SELECT FIRST 1 RAZAOSOCIAL, CNPJ, INSCRICAOESTADUAL FROM EMPRESA ORDER BY CDEMPRESA");
  const QString razao = e ? (*e)[0].asString() : QString();
  const QString cnpj = e ? (*e)[1].asString() : QString();
  const QString ie = e ? (*e)[2].asString() : QString();
  const QString data = Data.toString(QStringLiteral("dd/MM/yyyy"));
  // The band functions capture by value, but copying the shared pointer keeps them on one state.
  // Creating it here makes each call of Monta start again at the first sheet with a fresh sum.
  auto estado = std::make_shared<TEstadoLivro>();

  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  // Only the address of the row table is handed over, so the table must live until build has run,
  // as it does here.
  r.setRows(&linhas);
  r.pageHeader.heightMm = 34;
  r.pageHeader.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& bi) {
    ++estado->Folha;
    p.text({bi.widthMm / 2, 5}, QStringLiteral("REGISTRO DE INVENTARIO"), kNegrito.sized(12), plat::HAlign::Center);
    p.text({bi.widthMm / 2, 10}, QStringLiteral("MERCADORIAS SUBS. TRIBUTARIA"), kNegrito, plat::HAlign::Center);
    p.text({0, 16}, QStringLiteral("FIRMA.: ") + razao, kFonte);
    p.text({bi.widthMm, 16}, QStringLiteral("FOLHA.: ") + ZerosAEsquerda(5, QString::number(estado->Folha)), kNegrito,
           plat::HAlign::Right);
    p.text({0, 21}, QStringLiteral("CNPJ..: ") + cnpj, kFonte);
    p.text({90, 21}, QStringLiteral("INSC. EST..: ") + ie, kFonte);
    p.text({0, 26}, QStringLiteral("ESTOQUE EXISTENTE EM.: ") + data, kFonte);
    // Centred over unit price and total together: (136 + 162 + 28) / 2 = 163, the middle of 136 to
    // 190.
    p.text({(cUnitario.x + cTotal.x + cTotal.w) / 2, 29}, QStringLiteral("VALORES"), kNegrito, plat::HAlign::Center);
    const std::pair<TCol, const char*> titulos[] = {{cCodigo, "CÓDIGO"},       {cDiscriminacao, "DISCRIMINAÇÃO"},
                                                    {cUnidade, "UNIDADE"},     {cQuantidade, "QUANTIDADE"},
                                                    {cUnitario, "UNITARIO"},   {cTotal, "TOTAL"}};
    // The titles are plain char literals, so they are decoded as UTF-8 to keep accented letters
    // such as those of "DISCRIMINAÇÃO".
    for (const auto& [col, t] : titulos) p.text({col.x + 1, 33}, QString::fromUtf8(t), kNegrito);
    p.horizontalLine(0, bi.widthMm, 34);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& bi) {
    p.text({cCodigo.x + 1, 3.6}, bi.value(QStringLiteral("CODIGO")).toString(), kFonte);
    p.text({cDiscriminacao.x + 1, 3.6}, bi.value(QStringLiteral("DESCRICAO")).toString(), kFonte);
    p.text({cUnidade.x + 1, 3.6}, bi.value(QStringLiteral("UNIDADE")).toString(), kFonte);
    p.text({cQuantidade.x + cQuantidade.w - 1, 3.6}, bi.value(QStringLiteral("ESTOQUE")).toString(), kFonte,
           plat::HAlign::Right);
    p.text({cUnitario.x + cUnitario.w - 1, 3.6}, bi.value(QStringLiteral("UNITARIO")).toString(), kFonte,
           plat::HAlign::Right);
    // The total travels through the row table as unformatted text and is parsed back, so the sum
    // does not start from the masked figure. With 10.0000 so far, a row of 2.34565 gives 12.34565,
    // kept as 12.3457.
    const Decimal total = Decimal::fromString(bi.value(QStringLiteral("TOTAL")).toString().toStdString());
    p.text({cTotal.x + cTotal.w - 1, 3.6}, plat::formatMask(total, kMascara), kFonte, plat::HAlign::Right);
    // Money arithmetic of four decimals.
    estado->Acumulado = (estado->Acumulado + total).rounded(4, plat::Rounding::HalfAwayFromZero);
  };
  r.pageFooter.heightMm = 8;
  // Prints the sum carried over from earlier sheets, not a page total: if the rows of two pages
  // add up to 100 and 50, their footers show 100 and 150.
  r.pageFooter.draw = [=](plat::LayoutCanvas& p, const plat::BandInfo& bi) {
    p.horizontalLine(0, bi.widthMm, 1);
    p.text({cTotal.x + cTotal.w - 1, 5}, plat::formatMask(estado->Acumulado, kMascara), kNegrito, plat::HAlign::Right);
  };
  return r.build();
}

void TFrmImpInventarioReal::Imprime(TFrmInventario& Inventario, const QDate& Data) {
  MostraImpressao(Monta(Inventario, Data), QStringLiteral("REGISTRO DE INVENTARIO"), true, &Inventario);
}
