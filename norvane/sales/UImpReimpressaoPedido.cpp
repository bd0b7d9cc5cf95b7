/*
 * Builds the delivery list, in which each order is one tall detail row holding its customer data,
 * a small table of lines and a receipt to sign. The height of that row depends on the number of
 * lines, so it is computed twice from the same constants: once for the report, to place the block,
 * and once while drawing, for its frame. Mostra takes the current time and passes it to Monta,
 * which reads no clock itself.
 */
#include "norvane/sales/UImpReimpressaoPedido.h"

#include <memory>

#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/sys/Clock.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;
using plat::LayoutFont;

const LayoutFont kFonte{QStringLiteral("Arial"), 8};
const LayoutFont kNegrito = kFonte.withBold();
const plat::LayoutPen kTraco = plat::LayoutPen::solid(0.2);
// A block is 27 mm of customer data and titles, 4.5 for each line, and 42 for the signature, grade
// and observation. With three lines that makes 27 + 13.5 + 42 = 82.5 mm.
constexpr double kAlturaLinha = 4.5;
constexpr double kCabecalhoBloco = 27;
constexpr double kRodapeBloco = 42;

struct TColunaEntrega {
  double x, w;
  const char* titulo;
};
// The last width is 33.9 so that the columns end at 209.9 mm, the Letter width of 215.9 less two
// margins of 3.
const TColunaEntrega kColunas[] = {
    {0, 22, "CÓDIGO"}, {22, 98, "DESCRIÇÃO"}, {120, 22, "QUANT."}, {142, 34, "MARCA"}, {176, 33.9, "QNT.EMB."}};

}  // namespace

plat::LayoutDocument TFrmImpReimpressaoPedido::Monta(const QString& NomeFantasia, const std::vector<TPedidoEntrega>& Pedidos,
                                                     const QDateTime& Agora) {
  plat::BandedReport r(plat::PageSetup::letter().withMargins(3, 10, 3, 10));
  const double w = r.setup().contentMm().width();
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("I")});
  for (int i = 0; i < int(Pedidos.size()); ++i) linhas->addRow({i});
  r.pageHeader.heightMm = 6;
  // Agora is a single moment passed in and copied, so all pages show the same time however long
  // the building takes.
  r.pageHeader.draw = [w, Agora](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, w - 70, 0, 70, 5,
          QStringLiteral("Data ") + Agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Hora ") +
              Agora.time().toString(QStringLiteral("hh:mm:ss")),
          kFonte, HAlign::Right);
  };
  r.title.heightMm = 16;
  r.title.draw = [w, NomeFantasia](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, w, 7, NomeFantasia, kNegrito.sized(12), HAlign::Center);
    CaixaDeTexto(c, 0, 8, w, 6, QStringLiteral("RELAÇÃO DE ENTREGAS"), kNegrito.sized(10), HAlign::Center);
  };
  // Must agree with what the draw callback uses up; a part added to the block has to be added to
  // one of the constants too, or it runs into the next order.
  r.detail.height = [&Pedidos](const plat::BandInfo& b) {
    const TPedidoEntrega& p = Pedidos[std::size_t(b.value(QStringLiteral("I")).toInt())];
    return kCabecalhoBloco + kAlturaLinha * double(p.Linhas.size()) + kRodapeBloco;
  };
  r.detail.draw = [&Pedidos, w](LayoutCanvas& c, const plat::BandInfo& b) {
    const TPedidoEntrega& p = Pedidos[std::size_t(b.value(QStringLiteral("I")).toInt())];
    // The frame stops 2 mm short of the band's height, which leaves a gap between one order and
    // the next.
    const double altura = kCabecalhoBloco + kAlturaLinha * double(p.Linhas.size()) + kRodapeBloco - 2;
    c.rect(QRectF(0, 0, w, altura), kTraco);
    CaixaDeTexto(c, 2, 1, 24, 5, QStringLiteral("Nº PEDIDO:"), kNegrito);
    CaixaDeTexto(c, 26, 1, 30, 5, p.Numero, kNegrito.sized(10));
    CaixaDeTexto(c, 60, 1, 14, 5, QStringLiteral("DATA:"), kNegrito);
    CaixaDeTexto(c, 74, 1, 30, 5, p.Data, kFonte);
    CaixaDeTexto(c, 106, 1, 14, 5, QStringLiteral("HORA:"), kNegrito);
    CaixaDeTexto(c, 120, 1, 30, 5, p.Hora, kFonte);
    CaixaDeTexto(c, 2, 6, 18, 5, QStringLiteral("CLIENTE"), kNegrito);
    CaixaDeTexto(c, 20, 6, 110, 5, p.Cliente, kFonte);
    CaixaDeTexto(c, 132, 6, 18, 5, QStringLiteral("APELIDO"), kNegrito);
    CaixaDeTexto(c, 150, 6, w - 152, 5, p.Apelido, kFonte);
    CaixaDeTexto(c, 2, 11, 20, 5, QStringLiteral("ENDEREÇO"), kNegrito);
    CaixaDeTexto(c, 22, 11, 108, 5, p.Endereco, kFonte);
    CaixaDeTexto(c, 132, 11, 18, 5, QStringLiteral("BAIRRO"), kNegrito);
    CaixaDeTexto(c, 150, 11, w - 152, 5, p.Bairro, kFonte);
    CaixaDeTexto(c, 2, 16, 18, 5, QStringLiteral("CIDADE"), kNegrito);
    CaixaDeTexto(c, 20, 16, 110, 5, p.Cidade, kFonte);
    CaixaDeTexto(c, 132, 16, 22, 5, QStringLiteral("PONTO R.F."), kNegrito);
    CaixaDeTexto(c, 154, 16, w - 156, 5, p.PontoRF, kFonte);
    const LayoutFont titulo = kNegrito.withItalic();
    for (const TColunaEntrega& k : kColunas) CaixaDeTexto(c, k.x + 2, 21.5, k.w - 3, 5, QString::fromUtf8(k.titulo), titulo);
    // This rule and the one at 26.5 enclose the titles; the lines start right below, at
    // kCabecalhoBloco.
    c.horizontalLine(0, w, 21.5, kTraco);
    c.horizontalLine(0, w, 26.5, kTraco);
    double y = kCabecalhoBloco;
    for (const TLinhaEntrega& l : p.Linhas) {
      // One text for each entry of kColunas, in the same order, as they are paired by position.
      const QString textos[] = {l.CdProduto, l.Descricao, QuantidadeComUnidade(l.Quantidade, l.Unidade), l.Marca,
                                l.QuantidadeEmb};
      int i = 0;
      for (const TColunaEntrega& k : kColunas) {
        CaixaDeTexto(c, k.x + 2, y, k.w - 3, kAlturaLinha, textos[i++], kFonte);
        if (k.x > 0) c.verticalLine(k.x, y, y + kAlturaLinha, kTraco);
      }
      y += kAlturaLinha;
    }
    // From here y is the bottom of the last line, and the rest of the block hangs from it. An
    // order without lines keeps y at 27, and the footer follows the titles directly.
    c.horizontalLine(0, w, y, kTraco);
    CaixaDeTexto(c, 2, y + 6, 24, 5, QStringLiteral("ASSINATURA"), kNegrito);
    c.horizontalLine(26, 120, y + 10, kTraco);
    CaixaDeTexto(c, 2, y + 12, 120, 5, QStringLiteral("Afirmamos que recebemos às mercadorias acima em perfeito estado."), kFonte);
    // The outer box ends 3 mm before the frame. The inner one, 12 by 10, is left empty for the
    // grade, beyond the two texts that end at 182 mm.
    c.rect(QRectF(130, y + 3, w - 133, 14), kTraco);
    CaixaDeTexto(c, 132, y + 4, 50, 5, QStringLiteral("Dê sua nota de 0 a 10 "), kFonte);
    CaixaDeTexto(c, 132, y + 9, 50, 5, QStringLiteral("ao nosso atendimento:"), kFonte);
    c.rect(QRectF(w - 18, y + 5, 12, 10), kTraco);
    // Ends at y + 37, within the frame's bottom at y + 40. The text box below is inset so that
    // wrapped text stays clear of this border.
    c.rect(QRectF(2, y + 19, w - 4, 18), kTraco);
    CaixaDeTexto(c, 3, y + 19, 12, 5, QStringLiteral("OBS:"), kNegrito);
    plat::TextOptions quebra;
    quebra.wrap = true;
    c.textBox(QRectF(15, y + 20, w - 19, 16), p.Observacao, kFonte, quebra);
  };
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão"));
  return doc;
}

void TFrmImpReimpressaoPedido::Mostra(const QString& NomeFantasia, const std::vector<TPedidoEntrega>& Pedidos) {
  EnviaLayout(Monta(NomeFantasia, Pedidos, plat::Clock::Now()), TSaidaImpressao::Previa, QStringLiteral("Impressão"));
}
