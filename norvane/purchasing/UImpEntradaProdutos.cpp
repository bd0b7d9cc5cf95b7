/*
 * Lays out one purchase invoice on A4 pages and opens it in a preview. Data goes one way: the
 * goods receipt form's invoice and item datasets are turned into ready texts, the texts are placed
 * in report bands, and the finished document is handed to the shared preview helper. Layout is
 * kept apart from reading, so the layout step touches neither a dataset nor the database. Reading
 * walks the form's own item dataset, so its cursor has to be put back afterwards.
 */
#include "norvane/purchasing/UImpEntradaProdutos.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/U_ImpressaoCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/Clock.h"

namespace {

// Fonts and columns sit at namespace scope, so the drawing lambdas can use them without capturing
// them.
const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 10, true};
const plat::LayoutFont kTexto{QStringLiteral("Arial"), 7};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 7, true};

// Each entry gives the distance in mm from the left edge, the heading, the row field and a flag
// that is true for the quantity, value and rate columns. The field names must match those of the
// table filled in MontaDaEntrada. Headings and rows are both drawn from this list, so moving a
// column here moves both.
const std::vector<TColunaImpressao> kColunas = {{0, "CÓD.PRODUTO", "CDPRODUTO", false},
                                                {20, "DESCRIÇAO PRODUTOS", "DESCRICAO", false},
                                                {84, "SIT.TR.", "SITTRIB", false},
                                                {90, "QUANT.", "QUANT", true},
                                                {108, "VAL. UNIT", "VALORUNITARIO", true},
                                                {126, "VAL.TOT", "VALORTOTAL", true},
                                                {142, "I.C.M.S.", "ICMS", true},
                                                {156, "I.P.I.", "IPI", true},
                                                {172, "VALOR I.P.I.", "VALORIPI", true}};

}  // namespace

// Expects texts that are already formatted: nothing here rounds, sums or converts. The table is
// passed to the report by address and belongs to the caller, so it must stay alive until build has
// run.
plat::LayoutDocument TFrmImpEntradaProdutos::Monta(const TNotaEntradaImpressao& Nota, const plat::TableRows& Linhas) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  r.setRows(&Linhas);
  r.pageHeader.heightMm = 34;
  // Nota is captured by value, so the band does not depend on the caller's structure when it is
  // drawn.
  r.pageHeader.draw = [Nota](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 4}, Nota.NomeFantasia, kTitulo);
    c.text({b.widthMm, 4}, QStringLiteral("Nº: ") + Nota.NumNota, kTitulo, plat::HAlign::Right);
    c.text({0, 11}, QStringLiteral("NOTA ENTRADA DE PRODUTOS"), kTitulo);
    c.text({b.widthMm, 11}, QStringLiteral("Data de Impressão ") + Nota.DataImpressao, kTexto, plat::HAlign::Right);
    c.text({0, 18}, QStringLiteral("NOME / RAZÃO SOCIAL: ") + Nota.Fornecedor, kNegrito);
    c.text({0, 24}, QStringLiteral("DT EMISSÃO: ") + Nota.Emissao, kTexto);
    c.text({45, 24}, QStringLiteral("DT ENTRADA NOTA ") + Nota.Entrada, kTexto);
    c.text({95, 24}, QStringLiteral("CFOP ") + Nota.Cfop, kTexto);
    c.text({130, 24}, QStringLiteral("UF: ") + Nota.UF, kTexto);
    c.horizontalLine(0, b.widthMm, 30);
  };
  r.columnHeader.heightMm = 9;
  r.columnHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({142, 1.5}, QStringLiteral("ALIQUOTA"), kNegrito);
    // The shared headings are drawn 3 mm lower to leave room for "ALIQUOTA", which starts at the
    // same 142 mm as the I.C.M.S. column. The band is 9 mm high for these two levels.
    plat::LayoutCanvas abaixo = c.translated({0, 3});
    DesenhaTitulosColunas(abaixo, b, kColunas, kNegrito);
  };
  r.detail.heightMm = 4.5;
  r.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& b) { DesenhaColunasDaLinha(c, b, kColunas, kTexto); };
  r.summary.heightMm = 28;
  r.summary.draw = [Nota](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    const std::vector<std::pair<QString, QString>> caixas = {
        {QStringLiteral("BASE DE CÁCULO DO I.C.M.S."), Nota.BaseIcms},
        {QStringLiteral("VALOR I.C.M.S"), Nota.ValIcms},
        {QStringLiteral("BASE DE CÁLC. I.C.M.S. SUBSTITUIÇÃO"), Nota.BaseIcmsSub},
        {QStringLiteral("VALOR TOTAL DOS PRODUTOS"), Nota.TotalProdutos},
        {QStringLiteral("VALOR DO FRETE"), Nota.Frete},
        {QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS"), Nota.OutrasDespesas},
        {QStringLiteral("VALOR DO I.P.I."), Nota.ValIpi},
        {QStringLiteral("VALOR TOTAL DA NOTA"), Nota.TotalNota}};
    // The eight boxes form two rows of four. With a 190 mm band (210 less two margins of 10) a box
    // is 47.5 mm wide, and i = 5 lands at x = 47.5 and y = 15. The second row ends at 26 mm,
    // inside the 28 mm band; a ninth box would need a higher band.
    const double largura = b.widthMm / 4;
    for (std::size_t i = 0; i < caixas.size(); ++i) {
      const double x = largura * double(i % 4);
      // The division i / 4 is done on integers before the conversion, which gives whole row
      // numbers.
      const double y = 3 + 12 * double(i / 4);
      c.rect({x, y, largura, 11});
      c.text({x + 1, y + 3.5}, caixas[i].first, kTexto);
      c.text({x + largura - 1, y + 9}, caixas[i].second, kNegrito, plat::HAlign::Right);
    }
  };
  return r.build();
}

// Takes the invoice on which the form's dataset stands, and that dataset must have a connection,
// since the pointer is dereferenced at once. The item rows are whatever the item dataset yields
// from first to last.
plat::LayoutDocument TFrmImpEntradaProdutos::MontaDaEntrada(TFrmEntProduto& Entrada) {
  plat::ClientDataSet& n = Entrada.Tb_NotaCompra;
  plat::Connection& conexao = *n.GetConnection();
  TNotaEntradaImpressao nota;
  // Amounts ask for 2 decimals; codes, names and dates leave the default of -1.
  auto texto = [&n](const char* c, int d = -1) { return TextoDaImpressao(n.FieldByName(QString::fromLatin1(c)).AsValue(), d); };
  nota.NomeFantasia = conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA ORDER BY CDEMPRESA").asString();
  nota.NumNota = texto("NUMNOTA");
  nota.DataImpressao = plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
  nota.Fornecedor = texto("NOMEFORNECEDOR");
  nota.Emissao = texto("DTEMISSAO");
  nota.Entrada = texto("DTENTRADANOTA");
  nota.Cfop = texto("CFOPNOTA");
  nota.UF = texto("UF");
  nota.BaseIcms = texto("BASEICMS", 2);
  nota.ValIcms = texto("VALICMS", 2);
  nota.BaseIcmsSub = texto("BASEICMSSUB", 2);
  nota.TotalProdutos = texto("VALORTOTALPRODUTOS", 2);
  nota.Frete = texto("VALORFRETE", 2);
  nota.OutrasDespesas = texto("OUTRASDESPESAS", 2);
  nota.ValIpi = texto("VALORIPI", 2);
  nota.TotalNota = texto("VALORTOTALNOTA", 2);
  // The lines with the IPI value of each.
  plat::ClientDataSet& l = Entrada.Tb_ItensNotaCompra;
  plat::TableRows linhas(QStringList{QStringLiteral("CDPRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("SITTRIB"),
                                     QStringLiteral("QUANT"), QStringLiteral("VALORUNITARIO"), QStringLiteral("VALORTOTAL"),
                                     QStringLiteral("ICMS"), QStringLiteral("IPI"), QStringLiteral("VALORIPI")});
  // The loop below moves the cursor of the dataset the form itself uses. The bookmark keeps the
  // user's row, and disabling the controls stops the screen from following each step.
  const auto marca = l.GetBookmark();
  l.DisableControls();
  for (l.First(); !l.Eof(); l.Next()) {
    auto v = [&l](const char* c, int d = -1) { return TextoDaImpressao(l.FieldByName(QString::fromLatin1(c)).AsValue(), d); };
    // The IPI value is worked out from the line's total and rate instead of being read from a
    // field. It is rounded to cents with halves going away from zero, so 1.005 becomes 1.01.
    const plat::Decimal valorIpi = ValorPercentual(l.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal(),
                                                   l.FieldByName(QStringLiteral("IPI")).AsDecimal())
                                       .rounded(2, plat::Rounding::HalfAwayFromZero);
    // The values must follow the order of the field names given to the table above, as they are
    // matched by position.
    linhas.addRow({v("CDPRODUTO"), v("DESCRICAO"), v("SITTRIB"), v("QUANT", 2), v("VALORUNITARIO", 2), v("VALORTOTAL", 2),
                   v("ICMS", 2), v("IPI", 2), TextoDaImpressao(plat::Value(valorIpi), 2)});
  }
  // The row is restored before the controls are enabled again, so the screen resumes on the row it
  // showed before.
  l.GotoBookmark(marca);
  l.EnableControls();
  return Monta(nota, linhas);
}

void TFrmImpEntradaProdutos::Visualiza(TFrmEntProduto& Entrada) {
  VisualizaImpressao(MontaDaEntrada(Entrada), QStringLiteral("Impressão de Nota Entrada de Produtos"), &Entrada);
}
