/*
 * Lays out one sales order as a framed A4 report and hands it to the preview. Monta gives each
 * band a height and a draw callback, feeds the detail band with row numbers instead of data, and
 * builds the document last; the callbacks look up the order's values themselves. Positions are in
 * millimetres from the corner of the band being drawn. The column edges are shared by the column
 * header and the detail band, and the summary's divider continues one of them, so a changed width
 * has to be followed through all three.
 */
#include "norvane/sales/UImpPedidoVendaQRepGeral.h"

#include <memory>

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;
using plat::LayoutFont;
using plat::VAlign;

const LayoutFont kFonte{QStringLiteral("Arial"), 8};
// Derived from kFonte, so it has to stay below it: the constants of a file are initialised from
// top to bottom.
const LayoutFont kNegrito = kFonte.withBold();
const plat::LayoutPen kTraco = plat::LayoutPen::solid(0.2);

// The columns of the lines: left edge, width, title, alignment.
struct TColuna {
  // Millimetres from the left edge of the content. Texts start at x + 1 and are w - 2 wide, which
  // keeps them 1 mm clear of the vertical rules on both sides.
  double x, w;
  const char* titulo;
  HAlign a;
};
// The columns touch one another and end at 185 + 20 = 205 mm, the A4 width of 210 less the side
// margins of 4 and 1. Their order is also the order of the texts in the detail band.
const TColuna kColunas[] = {
    {0, 24, "Nº ORIG.", HAlign::Center},          {24, 14, "QTDE.", HAlign::Center},
    {38, 10, "UN", HAlign::Center},               {48, 77, "DESCRIÇÃO DO PRODUTO", HAlign::Left},
    {125, 20, "VL UNIT.", HAlign::Right},         {145, 20, "DESC. UNT", HAlign::Right},
    {165, 20, "VL C/ DESC", HAlign::Right},       {185, 20, "VAL TOTAL", HAlign::Right},
};

}  // namespace

plat::LayoutDocument TFrmImpPedidoVendaQRepGeral::Monta(const TPedidoImpressao& P, const TEmpresaImpressao& E,
                                                        const TLabelsPedido& L) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(4, 10, 1, 10));
  // The rows carry just an index, in a column named I, which the detail band turns back into an
  // entry of P.Itens. setRows receives a bare pointer, so this object must live until build() has
  // run.
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("I")});
  for (int i = 0; i < int(P.Itens.size()); ++i) linhas->addRow({i});
  const double largura = r.setup().contentMm().width();

  r.pageHeader.heightMm = 36;
  // The order, the company and the labels are captured by reference, so this callback must not run
  // once the caller's objects are gone.
  r.pageHeader.draw = [&P, &E, &L, largura](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 0, largura, 35), kTraco);
    c.horizontalLine(0, largura, 8, kTraco);
    CaixaDeTexto(c, 2, 1, 40, 6, QStringLiteral("Nº PEDIDO: ") + QString::number(P.CdPedidoVenda), kNegrito.sized(10));
    CaixaDeTexto(c, 45, 1, largura - 90, 6, E.NomeFantasia, kNegrito.sized(12), HAlign::Center);
    // The page number stays a {page} placeholder in the text, because the callback ignores its
    // band information and has no number to print.
    c.variableText({largura - 2, 5.5}, QStringLiteral("Nº FOLHA: {page}"), kFonte.sized(9), HAlign::Right);
    // The customer block.
    CaixaDeTexto(c, 2, 9, 16, 6, QStringLiteral("CLIENTE:"), kNegrito);
    c.rect(QRectF(18, 9.5, 16, 5), kTraco);
    CaixaDeTexto(c, 18, 9, 16, 6, L.Lab_cdcliente, kFonte, HAlign::Center);
    CaixaDeTexto(c, 36, 9, largura - 38, 6, L.Lab_nomecliente, kNegrito.sized(9));
    CaixaDeTexto(c, 2, 15, 26, 6, QStringLiteral("NOME FANTASIA:"), kNegrito);
    CaixaDeTexto(c, 28, 15, 110, 6, L.Lab_nomeFantasia, kFonte);
    CaixaDeTexto(c, 140, 15, 10, 6, QStringLiteral("FONE:"), kNegrito);
    CaixaDeTexto(c, 150, 15, largura - 152, 6, L.Lab_Fone, kFonte);
    CaixaDeTexto(c, 2, 21, 9, 6, QStringLiteral("END:"), kNegrito);
    CaixaDeTexto(c, 11, 21, 85, 6, L.Lab_endereco, kFonte);
    CaixaDeTexto(c, 98, 21, 14, 6, QStringLiteral("BAIRRO:"), kNegrito);
    CaixaDeTexto(c, 112, 21, 50, 6, L.Lab_Bairro, kFonte);
    CaixaDeTexto(c, 164, 21, 10, 6, QStringLiteral("DATA:"), kNegrito);
    // Two sources meet here: the date comes from the labels the caller set, the time from the
    // order.
    CaixaDeTexto(c, 174, 21, largura - 176, 6,
          L.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") + P.Hora.toString(QStringLiteral("hh:mm")),
          kFonte);
    CaixaDeTexto(c, 2, 27, 18, 6, QStringLiteral("CPF/CNPJ:"), kNegrito);
    CaixaDeTexto(c, 20, 27, 38, 6, L.Lab_CPF_CNPJ, kFonte);
    CaixaDeTexto(c, 60, 27, 14, 6, QStringLiteral("RG/IES:"), kNegrito);
    CaixaDeTexto(c, 74, 27, 30, 6, L.Lab_IE, kFonte);
    CaixaDeTexto(c, 106, 27, 14, 6, QStringLiteral("CIDADE:"), kNegrito);
    CaixaDeTexto(c, 120, 27, 42, 6, L.Lab_Cidade, kFonte);
    CaixaDeTexto(c, 164, 27, 12, 6, QStringLiteral("VEND.:"), kNegrito);
    CaixaDeTexto(c, 176, 27, largura - 178, 6, P.NomeFunc, kFonte);
  };
  r.title.heightMm = 8;
  r.title.draw = [largura](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 1, largura, 6, QStringLiteral("P E D I D O"), kNegrito.sized(11), HAlign::Center);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [largura](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 0, largura, 6), kTraco);
    for (const TColuna& k : kColunas) {
      CaixaDeTexto(c, k.x + 1, 0, k.w - 2, 6, QString::fromUtf8(k.titulo), kNegrito, k.a);
      // The first column gets no rule, as its left edge at 0 is already a side of the rectangle.
      if (k.x > 0) c.verticalLine(k.x, 0, 6, kTraco);
    }
  };
  r.detail.heightMm = 5;
  r.detail.draw = [&P, largura](LayoutCanvas& c, const plat::BandInfo& b) {
    const TLinhaImpressao& x = P.Itens[std::size_t(b.value(QStringLiteral("I")).toInt())];
    // Matched with kColunas by position: a column added, removed or moved there needs the same
    // change here, or texts land under the wrong title and i can run past the array.
    const QString textos[] = {x.NumOriginal,
                              x.Quantidade,
                              x.Unidade,
                              x.Descricao,
                              FormataMascara(x.ValorUnitario),
                              FormataMascara(x.DescontoUnit),
                              FormataMascara(x.ValorUnitarioCDesc),
                              FormataMascara(x.ValorCDesc)};
    int i = 0;
    for (const TColuna& k : kColunas) {
      CaixaDeTexto(c, k.x + 1, 0, k.w - 2, 5, textos[i++], kFonte, k.a);
      c.verticalLine(k.x, 0, 5, kTraco);
    }
    // The rows have no rectangle of their own. The rule of the first column at 0 and this one at
    // the right edge form the sides, and as they span the full 5 mm they join up from row to row.
    c.verticalLine(largura, 0, 5, kTraco);
    c.horizontalLine(0, largura, 5, plat::LayoutPen::solid(0.1));
  };
  // The instalments (card and notes on account) under the totals, two to a line.
  const int linhasParcelas = (int(P.Parcelas.size()) + 1) / 2;
  // 5 mm for the caption plus 4 for each pair of instalments, rounded up. Three instalments take
  // two lines, so 5 + 8 = 13: the band grows from 52 to 65 mm, and the thanks and the signature
  // move down by the same 13. Without instalments nothing is added.
  const double alturaParcelas = linhasParcelas > 0 ? 5 + 4.0 * linhasParcelas : 0;
  r.summary.heightMm = 52 + alturaParcelas;
  r.summary.draw = [&P, &L, largura, alturaParcelas](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 0, largura, 51 + alturaParcelas), kTraco);
    // Continues the right edge of the description column, leaving the observation at the left and
    // the amounts at the right.
    c.verticalLine(125, 0, 34, kTraco);
    c.horizontalLine(0, largura, 34, kTraco);
    CaixaDeTexto(c, 2, 1, 12, 5, QStringLiteral("OBS.:"), kNegrito);
    plat::TextOptions quebra;
    quebra.wrap = true;
    c.textBox(QRectF(2, 6, 121, 27), L.Lb_Observacao, kFonte, quebra);
    const std::pair<QString, QString> totais[] = {
        {QStringLiteral("SUB-TOTAL:"), FormataMascara(P.ValorTotalProdutos)},
        {QStringLiteral("DESCONTO:"), FormataMascara(P.DescontoTotal)},
        {QStringLiteral("VALOR TOTAL:"), FormataMascara(P.ValorCDesc)},
    };
    double y = 1;
    for (const auto& [legenda, valor] : totais) {
      // The larger bold figure is chosen by comparing the caption, so rewording it in the array
      // above needs the same change here.
      const LayoutFont f = legenda == QLatin1String("VALOR TOTAL:") ? kNegrito.sized(9) : kFonte;
      CaixaDeTexto(c, 127, y, 40, 5, legenda, kNegrito, HAlign::Right);
      CaixaDeTexto(c, 168, y, largura - 170, 5, valor, f, HAlign::Right);
      y += 5;
    }
    const TFormasPagamentoImpressas pares =
        PreencheFormasPagamento(P.ValorEmDinheiro, P.ValorEmCheque, P.ValorEmNota, P.ValorEmCartao, false);
    // The three totals end at 1 + 3 x 5 = 16. From 17 on, four payment lines of 4 mm reach 33,
    // just above the rule at 34.
    y = 17;
    for (const TParFormaPagamento& par : pares) {
      CaixaDeTexto(c, 127, y, 40, 4, par.Legenda, kNegrito, HAlign::Right);
      CaixaDeTexto(c, 168, y, largura - 170, 4, par.Valor, kFonte, HAlign::Right);
      y += 4;
    }
    if (!P.Parcelas.empty()) {
      CaixaDeTexto(c, 2, 35, 40, 4, QStringLiteral("PARCELAS:"), kNegrito);
      for (std::size_t i = 0; i < P.Parcelas.size(); ++i) {
        // Even indexes go left and odd ones right, while i / 2 gives the line: index 2 is at the
        // left of the second line, at 39 + 4 = 43.
        const double x = i % 2 == 0 ? 2 : largura / 2 + 1;
        CaixaDeTexto(c, x, 39 + 4.0 * double(i / 2), largura / 2 - 3, 4, TextoParcela(P.Parcelas[i]), kFonte);
      }
      c.horizontalLine(0, largura, 34 + alturaParcelas, kTraco);
    }
    CaixaDeTexto(c, 0, 35 + alturaParcelas, largura, 6, QStringLiteral("AGRADECEMOS A PREFERÊNCIA!"), kNegrito.sized(9),
                 HAlign::Center);
    CaixaDeTexto(c, 2, 43 + alturaParcelas, largura - 4, 6,
                 QStringLiteral("ASSINATURA: __________________________________________________"), kFonte.sized(9));
  };
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Pedido"));
  return doc;
}

void TFrmImpPedidoVendaQRepGeral::Mostra(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                         const TLabelsPedido& Labels) {
  EnviaLayout(Monta(Pedido, Empresa, Labels), TSaidaImpressao::Previa, QStringLiteral("Impressão de Pedido"));
}
