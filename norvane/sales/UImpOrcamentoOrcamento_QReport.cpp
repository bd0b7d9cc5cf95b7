/*
 * Builds the drawn A4 version of a quote from the same record that the text printout uses, and
 * shows it in the preview. Monta gives the banded report one row per item, holding just the item's
 * index, and the detail band looks the item up in the record. The other bands draw from the
 * record, the company and the customer labels. The draw functions refer to the caller's objects,
 * so the report has to be built before Monta returns.
 */
#include "norvane/sales/UImpOrcamentoOrcamento_QReport.h"

#include <memory>

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;
using plat::LayoutFont;

const LayoutFont kFonte{QStringLiteral("Arial"), 8};
const LayoutFont kNegrito = kFonte.withBold();
const plat::LayoutPen kTraco = plat::LayoutPen::solid(0.2);

// A table column: left edge and width in millimetres, caption, and the alignment used for both the
// caption and the cells.
struct TColuna {
  double x, w;
  const char* titulo;
  HAlign a;
};
// The columns adjoin, each starting where the one before it ends, and the last ends at 185 + 20 =
// 205 mm. That is the 210 mm of A4 less side margins of 4 and 1 mm, so widening one column means
// narrowing another. The order must match the texts in the detail band.
const TColuna kColunas[] = {
    {0, 26, "Nº ORIG.", HAlign::Center},     {26, 16, "QTDE", HAlign::Center},
    {42, 10, "UN", HAlign::Center},          {52, 93, "DESCRIÇÃO DO PRODUTO", HAlign::Left},
    {145, 20, "DESC. UNT", HAlign::Right},   {165, 20, "VL C/ DESC", HAlign::Right},
    {185, 20, "VAL TOTAL", HAlign::Right},
};

}  // namespace

plat::LayoutDocument TFrmImpOrcamentoOrcamento_QReport::Monta(const TOrcamentoImpressao& O, const TEmpresaImpressao& E,
                                                              const QString& EnderecoEmpresa, const TLabelsPedido& L) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(4, 10, 1, 10));
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("I")});
  // The row count is the number of items loaded, not the header's QuantidadeItens, which limits
  // the text printout.
  for (int i = 0; i < int(O.Itens.size()); ++i) linhas->addRow({i});
  const double largura = r.setup().contentMm().width();

  r.pageHeader.heightMm = 44;
  // O, E and L are held by reference, which is valid because build() runs below, while the
  // arguments still exist.
  r.pageHeader.draw = [&O, &E, &L, EnderecoEmpresa, largura](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, largura, 8, E.NomeFantasia, kNegrito.sized(14), HAlign::Center);
    CaixaDeTexto(c, 0, 8, largura, 5, EnderecoEmpresa, kFonte, HAlign::Center);
    CaixaDeTexto(c, 0, 13, largura, 5, E.Telefone + QStringLiteral("/") + E.Fax, kFonte, HAlign::Center);
    // The frame spans 19 to 43 mm and the band is 44 mm high, so another line of customer data
    // needs both the frame and the band enlarged.
    c.rect(QRectF(0, 19, largura, 24), kTraco);
    CaixaDeTexto(c, 2, 20, 28, 5, QStringLiteral("Nº ORCAMENTO:"), kNegrito);
    CaixaDeTexto(c, 30, 20, 20, 5, QString::number(O.CdOrcamento), kNegrito.sized(10));
    CaixaDeTexto(c, 52, 20, 10, 5, QStringLiteral("DATA:"), kNegrito);
    CaixaDeTexto(c, 62, 20, 20, 5, O.Data.toString(QStringLiteral("dd/MM/yyyy")), kFonte);
    CaixaDeTexto(c, 84, 20, 10, 5, QStringLiteral("HORA:"), kNegrito);
    CaixaDeTexto(c, 94, 20, 16, 5, O.Hora.toString(QStringLiteral("hh:mm")), kFonte);
    CaixaDeTexto(c, 112, 20, 12, 5, QStringLiteral("VEND.:"), kNegrito);
    CaixaDeTexto(c, 124, 20, 40, 5, O.NomeFunc, kFonte);
    // Placed from the right edge, unlike the fields to its left, so it follows a change of the
    // margins.
    CaixaDeTexto(c, largura - 38, 20, 36, 5, QStringLiteral("VALIDADE ORC.:"), kNegrito, HAlign::Right);
    CaixaDeTexto(c, largura - 38, 25, 36, 5, O.DataValidade.toString(QStringLiteral("dd/MM/yyyy")), kFonte, HAlign::Right);
    CaixaDeTexto(c, 2, 26, 16, 5, QStringLiteral("CLIENTE:"), kNegrito);
    CaixaDeTexto(c, 18, 26, 14, 5, L.Lab_cdcliente, kFonte);
    CaixaDeTexto(c, 32, 26, 120, 5, L.Lab_nomecliente, kNegrito.sized(9));
    CaixaDeTexto(c, 2, 31, 10, 5, QStringLiteral("END:"), kNegrito);
    CaixaDeTexto(c, 12, 31, 90, 5, L.Lab_endereco, kFonte);
    CaixaDeTexto(c, 104, 31, 16, 5, QStringLiteral("BAIRRO:"), kNegrito);
    CaixaDeTexto(c, 120, 31, 50, 5, L.Lab_Bairro, kFonte);
    CaixaDeTexto(c, 2, 36, 18, 5, QStringLiteral("CPF/CNPJ:"), kNegrito);
    CaixaDeTexto(c, 20, 36, 38, 5, L.Lab_CPF_CNPJ, kFonte);
    CaixaDeTexto(c, 60, 36, 12, 5, QStringLiteral("FONE:"), kNegrito);
    CaixaDeTexto(c, 72, 36, 36, 5, L.Lab_Fone, kFonte);
    CaixaDeTexto(c, 110, 36, 16, 5, QStringLiteral("CIDADE:"), kNegrito);
    CaixaDeTexto(c, 126, 36, 50, 5, L.Lab_Cidade, kFonte);
  };
  r.title.heightMm = 8;
  r.title.draw = [largura](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 1, largura, 6, QStringLiteral("ORÇAMENTO"), kNegrito.sized(11), HAlign::Center);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [largura](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 0, largura, 6), kTraco);
    // The cell is inset by 1 mm on both sides; the detail band uses the same inset, which keeps
    // captions and values aligned. The captions hold accented letters in a plain char array, hence
    // the conversion from UTF-8.
    for (const TColuna& k : kColunas) CaixaDeTexto(c, k.x + 1, 0, k.w - 2, 6, QString::fromUtf8(k.titulo), kNegrito, k.a);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [&O](LayoutCanvas& c, const plat::BandInfo& b) {
    const TLinhaOrcamentoImpressao& x = O.Itens[std::size_t(b.value(QStringLiteral("I")).toInt())];
    // The item's discount is a percentage or an amount for the whole quote at once, as
    // DescontoPercentual says. The blanks around the number are trimmed so that the percent sign
    // follows its last digit.
    const QString desconto = O.DescontoPercentual ? FormataMascara(x.Desconto).trimmed() + QStringLiteral("%")
                                                  : FormataMascara(x.Desconto);
    // One text per entry of kColunas, in the same order. The loop below takes them by position, so
    // a new column needs an entry in both places; a missing text would be read past the end of the
    // array.
    const QString textos[] = {x.NumOriginal,
                              TextoDecimal(x.Quantidade),
                              x.Unidade,
                              x.Descricao,
                              desconto,
                              FormataMascara(x.ValorUnitarioCDesc),
                              FormataMascara(x.ValorTotal)};
    int i = 0;
    for (const TColuna& k : kColunas) CaixaDeTexto(c, k.x + 1, 0, k.w - 2, 5, textos[i++], kFonte, k.a);
  };
  r.summary.heightMm = 46;
  r.summary.draw = [&O, &L, largura](LayoutCanvas& c, const plat::BandInfo&) {
    c.rect(QRectF(0, 1, largura, 44), kTraco);
    CaixaDeTexto(c, 2, 2, 12, 5, QStringLiteral("OBS.:"), kNegrito);
    plat::TextOptions quebra;
    quebra.wrap = true;
    // The remark comes from the labels, not from O.Observacao, and wraps inside a box 120 mm wide
    // that ends at 134 mm, before the totals at 140.
    c.textBox(QRectF(14, 2, 120, 20), L.Lb_Observacao, kFonte, quebra);
    // The sub-total here is ValorTotal and the discount is Desconto alone, whereas the text
    // printout shows ValorTotalProdutos and adds the product discounts.
    const std::pair<QString, QString> totais[] = {
        {QStringLiteral("SUB-TOTAL:"), FormataMascara(O.ValorTotal)},
        {QStringLiteral("DESCONTO:"), FormataMascara(O.Desconto)},
        {QStringLiteral("VALOR TOTAL:"), FormataMascara(O.ValorCDesc)},
    };
    double y = 2;
    for (const auto& [legenda, valor] : totais) {
      // The bold total is recognised by its caption, so a new wording in the table above has to be
      // repeated here.
      const LayoutFont f = legenda == QLatin1String("VALOR TOTAL:") ? kNegrito.sized(9) : kFonte;
      CaixaDeTexto(c, 140, y, 30, 5, legenda, kNegrito, HAlign::Right);
      CaixaDeTexto(c, 170, y, largura - 172, 5, valor, f, HAlign::Right);
      y += 5;
    }
    CaixaDeTexto(c, 2, 24, 100, 5, QStringLiteral("ASSINATURA: _____________________________"), kFonte);
    CaixaDeTexto(c, 110, 24, 34, 5, QStringLiteral("DESCONTO TOTAL:"), kNegrito, HAlign::Right);
    // LeOrcamentoImpressao derives this figure as the products' total less the discounted value,
    // so it can differ from the DESCONTO line above.
    CaixaDeTexto(c, 144, 24, largura - 146, 5, FormataMascara(O.DescontoTotal), kFonte.withItalic(), HAlign::Right);
    CaixaDeTexto(c, 2, 30, 24, 5, QStringLiteral("FORMA PGTO:"), kNegrito);
    CaixaDeTexto(c, 26, 30, 100, 5, O.FormaPag, kFonte);
    CaixaDeTexto(c, 0, 38, largura, 6, QStringLiteral("AGRADECEMOS A PREFERÊNCIA!"), kNegrito.sized(9), HAlign::Center);
  };
  // The report receives a plain pointer; linhas keeps the rows and must still exist when build()
  // runs on the next line.
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Orçamento"));
  return doc;
}

// Goes to the preview without consulting a switch; the caller supplies the company address and the
// customer labels ready to print.
void TFrmImpOrcamentoOrcamento_QReport::Mostra(const TOrcamentoImpressao& Orcamento, const TEmpresaImpressao& Empresa,
                                               const QString& EnderecoEmpresa, const TLabelsPedido& Labels) {
  EnviaLayout(Monta(Orcamento, Empresa, EnderecoEmpresa, Labels), TSaidaImpressao::Previa,
              QStringLiteral("Impressão de Orçamento"));
}
