/*
 * Prints a list of orders on portrait A4 with the period at the top and one grand total at the
 * foot. Relatorio first copies the dataset into its own rows, then sets up the bands, which read
 * those rows by field name. The total is the one handed in through Total, not a sum of the rows
 * printed, so the caller must keep the two in step.
 */
#include "norvane/invoicing/UImpRelPedidoSemNota.h"

#include "norvane/core/U_Biblioteca.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 8, true};
// Left edges in mm of the seven columns, shared by titles, cells and the total. The margins leave
// 190 mm, so the last column has 5 mm.
const double kColunas[] = {0, 22, 80, 105, 125, 160, 185};

}  // namespace

plat::LayoutDocument TFrmImpRelPedidoSemNota::Relatorio(plat::ClientDataSet& Lista) const {
  plat::TableRows linhas({QStringLiteral("NUMPEDIDO"), QStringLiteral("CLIENTE"), QStringLiteral("VALOR"),
                          QStringLiteral("DATA"), QStringLiteral("VENDEDOR"), QStringLiteral("FORMA"),
                          QStringLiteral("TIPO")});
  if (Lista.Active()) {
    // The loop moves the dataset's cursor; the bookmark puts it back afterwards.
    const plat::ClientDataSet::Bookmark b = Lista.GetBookmark();
    for (Lista.First(); !Lista.Eof(); Lista.Next()) {
      auto t = [&Lista](const char* c) { return Lista.FieldByName(QString::fromLatin1(c)).AsString(); };
      // Values follow the order of the names given to linhas: VALORCDESC fills VALOR and DESCRICAO
      // fills FORMA, with amounts and dates already formatted as text.
      linhas.addRow({t("NUMPEDIDO"), t("CLIENTE"),
                     QString::fromStdString(Lista.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal().toBr(2)),
                     Lista.FieldByName(QStringLiteral("DATA")).AsValue().asDate().toString(QStringLiteral("dd/MM/yyyy")),
                     t("VENDEDOR"), t("DESCRICAO"), t("TIPO")});
    }
    Lista.GotoBookmark(b);
  }
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  // Local copies let the bands capture by value and not depend on this object.
  const QString nome = NomeFantasia, quando = Impressao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  r.pageHeader.heightMm = 10;
  r.pageHeader.draw = [nome, quando](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 5}, quando, kTexto);
    c.text({b.widthMm / 2, 5}, nome, kNegrito.sized(11), plat::HAlign::Center);
    c.variableText({b.widthMm, 5}, QStringLiteral("Página {page}"), kTexto, plat::HAlign::Right);
  };
  const QString inicio = Inicio, fim = Fim, tipo = TipoPagamento;
  r.title.heightMm = 16;
  r.title.draw = [inicio, fim, tipo](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 6}, QStringLiteral("RELATÓRIO DE PEDIDOS/OS A TIRAR NOTA"), kNegrito.sized(11),
           plat::HAlign::Center);
    c.text({0, 13},
           QStringLiteral("DATA INICIAL: ") + inicio + QStringLiteral("   DATA FINAL: ") + fim + QStringLiteral("   ") + tipo,
           kTexto);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const char* titulos[] = {"Nº PEDIDO/OS", "CLIENTE", "VALOR TOTAL", "DATA", "VENDEDOR", "FORMA PGTO", "TIPO"};
    for (int i = 0; i < 7; ++i) c.text({kColunas[i], 4}, QString::fromUtf8(titulos[i]), kNegrito);
    c.horizontalLine(0, b.widthMm, 5.5);
  };
  r.detail.heightMm = 4.5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    const char* campos[] = {"NUMPEDIDO", "CLIENTE", "VALOR", "DATA", "VENDEDOR", "FORMA", "TIPO"};
    // Texts are cut by character count, 32 for the customer and 20 for the others, to limit how
    // far a long one runs to the right.
    for (int i = 0; i < 7; ++i)
      c.text({kColunas[i], 3.5}, b.value(QString::fromLatin1(campos[i])).toString().left(i == 1 ? 32 : 20), kTexto);
  };
  r.setRows(&linhas);
  const QString total = QString::fromStdString(Total.toBr(2));
  r.summary.heightMm = 8;
  r.summary.draw = [total](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    c.text({0, 6}, QStringLiteral("TOTAL GERAL"), kNegrito);
    // Placed at the left edge of VALOR TOTAL, because the amounts above are left-aligned there
    // too.
    c.text({kColunas[2], 6}, total, kNegrito);
  };
  return r.build();
}
