/*
 * Lays out an order as a graphic page for a paper roll in one of two widths and sends it to the
 * printer. MontaRoloPedido takes the measures from Modelo, then gives a banded report the height
 * and a drawing function for the title, the column titles, each order line and the summary.
 * Heights are worked out before anything is drawn, so each must cover what its function draws. The
 * drawing functions refer to the caller's data and to locals, so the report has to be built before
 * the function returns.
 */
#include "norvane/sales/UImpPedidoVendaMiniGraficaGeral.h"

#include <algorithm>
#include <memory>

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/TextMetrics.h"

namespace {

using plat::HAlign;
using plat::LayoutCanvas;
using plat::LayoutFont;
using plat::VAlign;

const plat::LayoutPen kTraco = plat::LayoutPen::solid(0.2);

// The measures that set the two rolls apart; positions and heights further down are derived from
// them, and micro picks the variants of layout and captions.
struct TModelo {
  double largura;  // paper width
  LayoutFont fonte;
  double linha;    // height of a text line
  bool micro;
};

// Any value other than Mm58 gets the wider roll.
TModelo Modelo(TRoloPedido Rolo) {
  if (Rolo == TRoloPedido::Mm58) return {48, LayoutFont{QStringLiteral("Arial Narrow"), 6}, 3, true};
  return {70.6, LayoutFont{QStringLiteral("Arial Narrow"), 7.5}, 3.6, false};
}

// The width of a box that shows a text whole (amounts and dates are never cut): its column's
// width, or the text's with a blank before it when wider.
double LarguraInteira(const QString& Texto, const LayoutFont& f, double Coluna = 0) {
  // With Coluna left at 0 the result is just the text's own width. A 14 mm column stays 14 for a
  // text that needs 12 and grows to 16 for one that needs 16.
  return std::max(Coluna, plat::TextMetrics::widthMm(QLatin1Char(' ') + Texto, f));
}

// An instalment across the roll: its amount at the right and its due date before it, both whole;
// its kind and number in the width left, the kind cut when they do not fit.
void LinhaParcelaRolo(LayoutCanvas& c, double y, double w, double h, const TParcelaImpressao& x, const LayoutFont& f) {
  const QString valor = FormataMascara(x.Valor);
  const QString data = x.Vencimento.toString(QStringLiteral("dd/MM/yyyy"));
  const double largValor = LarguraInteira(valor, f);
  const double largData = LarguraInteira(data, f);
  // Held at zero, since a very wide amount and date could otherwise leave a negative width.
  const double largLegenda = std::max(0.0, w - largValor - largData);
  QString legenda = LegendaParcela(x);
  // Tries the whole caption first, then rebuilds it with an ever smaller limit n until it fits.
  // The n > 0 test ends the search when even the shortest form is too wide.
  for (int n = int(legenda.size()); n > 0 && plat::TextMetrics::widthMm(legenda, f) > largLegenda; --n)
    legenda = LegendaParcela(x, n);
  CaixaDeTexto(c, 0, y, largLegenda, h, legenda, f);
  CaixaDeTexto(c, w - largValor - largData, y, largData, h, data, f, HAlign::Right);
  CaixaDeTexto(c, w - largValor, y, largValor, h, valor, f, HAlign::Right);
}

}  // namespace

plat::LayoutDocument MontaRoloPedido(const TPedidoImpressao& P, const TEmpresaImpressao& E, const TLabelsPedido& L,
                                     TRoloPedido Rolo) {
  const TModelo m = Modelo(Rolo);
  plat::BandedReport r(plat::PageSetup::custom(m.largura, 297).withMargins(3, 10, 2, 5));
  const double w = r.setup().contentMm().width();
  const double h = m.linha;
  const LayoutFont f = m.fonte;
  const LayoutFont n = f.withBold();
  // The report's rows carry only an index into P.Itens, in column "I"; the detail band uses it to
  // fetch the line itself.
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("I")});
  for (int i = 0; i < int(P.Itens.size()); ++i) linhas->addRow({i});

  // The header: company, order and customer lines, the title.
  const std::pair<QString, QString> campos[] = {
      {QStringLiteral("Nº PEDIDO:"), QString::number(P.CdPedidoVenda)},
      {QStringLiteral("DATA:"), L.Data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
                                    P.Hora.toString(QStringLiteral("hh:mm"))},
      {QStringLiteral("VEND:"), P.NomeFunc},
      {QStringLiteral("CLIENTE:"), L.Lab_nomecliente},
      {QStringLiteral("DEPEND.:"), L.Lab_nomeDEPENDENTE},
      {QStringLiteral("CPF/CNPJ:"), L.Lab_CPF_CNPJ},
      {QStringLiteral("END:"), L.Lab_endereco},
      {QStringLiteral("BAIRRO:"), L.Lab_Bairro},
      {QStringLiteral("CIDADE:"), L.Lab_Cidade},
      {QStringLiteral("FONE:"), L.Lab_Fone},
  };
  const double logo = E.Foto.isNull() ? 0 : (m.micro ? 14 : 12);
  // On the narrow roll the logo sits below the two company lines, so the heights add up: 6 + 14 +
  // 1 = 21 mm. On the wide one it stands beside them and the taller counts: 12 + 1 = 13 mm, or 8.2
  // without a logo.
  const double topo = m.micro ? 2 * h + logo + 1 : std::max(2 * h, logo) + 1;
  const int ncampos = int(std::size(campos));
  // Each field keeps its line even when its value is empty, so the height follows from the count
  // of fields. The last 3 mm hold the gap and the frame around the title.
  r.title.heightMm = topo + ncampos * h + h + 3;
  // campos is a local taken by reference, so this function must not run after MontaRoloPedido
  // returns.
  r.title.draw = [=, &E, &campos](LayoutCanvas& c, const plat::BandInfo&) {
    if (m.micro) {
      CaixaDeTexto(c, 0, 0, w, h, E.NomeFantasia, n, HAlign::Center);
      CaixaDeTexto(c, 0, h, w, h, E.Telefone, f, HAlign::Center);
      if (logo > 0) c.image(QRectF(0, 2 * h, w, logo), E.Foto);
    } else {
      // The name and phone are centred in the width beside the logo, or across the whole roll
      // without one.
      const double x = logo > 0 ? logo + 1 : 0;
      if (logo > 0) c.image(QRectF(0, 0, logo, logo), E.Foto);
      CaixaDeTexto(c, x, 0, w - x, h, E.NomeFantasia, n, HAlign::Center);
      CaixaDeTexto(c, x, h, w - x, h, E.Telefone, f, HAlign::Center);
    }
    double y = topo;
    for (const auto& [legenda, valor] : campos) {
      // Bold is chosen by comparing captions, so one reworded in campos must be reworded here too.
      const bool negrito = legenda == QLatin1String("Nº PEDIDO:") || legenda == QLatin1String("CLIENTE:");
      CaixaDeTexto(c, 0, y, 14, h, legenda, n);
      CaixaDeTexto(c, 14, y, w - 14, h, valor, negrito ? n : f);
      y += h;
    }
    if (!m.micro) c.rect(QRectF(0, y + 0.5, w, h + 1), kTraco);
    CaixaDeTexto(c, 0, y + 1, w, h, QStringLiteral("P E D I D O"), m.micro ? f : n.sized(f.pointSize + 1), HAlign::Center);
  };
  // Column titles on two lines.
  r.columnHeader.heightMm = 2 * h + 1;
  r.columnHeader.draw = [=](LayoutCanvas& c, const plat::BandInfo&) {
    const LayoutFont t = m.micro ? f : n;
    CaixaDeTexto(c, 0, 0, 14, h, QStringLiteral("N ORIG"), t);
    CaixaDeTexto(c, 15, 0, w - 15, h, QStringLiteral("DESC"), t);
    // The shares 0.3, 0.35 and 0.35 fill the width and match the detail band's columns while its
    // amounts fit.
    CaixaDeTexto(c, 0, h, w * 0.3, h, QStringLiteral("QTD UN"), t);
    CaixaDeTexto(c, w * 0.3, h, w * 0.35, h, m.micro ? QStringLiteral("V UNT") : QStringLiteral("VL UNT"), t, HAlign::Right);
    CaixaDeTexto(c, w * 0.65, h, w * 0.35, h, m.micro ? QStringLiteral("V TOTAL") : QStringLiteral("VL TOTAL"), t, HAlign::Right);
    c.horizontalLine(0, w, 2 * h + 0.5, kTraco);
  };
  r.detail.heightMm = 2 * h;
  r.detail.draw = [=, &P](LayoutCanvas& c, const plat::BandInfo& b) {
    const TLinhaImpressao& x = P.Itens[std::size_t(b.value(QStringLiteral("I")).toInt())];
    CaixaDeTexto(c, 0, 0, 14, h, x.NumOriginal, f, HAlign::Right);
    CaixaDeTexto(c, 15, 0, w - 15, h, x.Descricao, f);
    // The amounts in their columns, wider ones whole at the quantity's cost.
    const QString unitario = FormataMascara(x.ValorUnitario), total = FormataMascara(x.ValorCDesc);
    const double largTotal = LarguraInteira(total, f, w * 0.35);
    const double largUnitario = LarguraInteira(unitario, f, w * 0.35);
    // For a width of 40 mm the amount columns are 14 each and leave 12 for the quantity; a total
    // that needs 16 leaves 10.
    const double largQtd = std::max(0.0, w - largTotal - largUnitario);
    CaixaDeTexto(c, 0, h, largQtd, h, QuantidadeComUnidade(x.Quantidade, x.Unidade), f);
    CaixaDeTexto(c, largQtd, h, largUnitario, h, unitario, f, HAlign::Right);
    CaixaDeTexto(c, w - largTotal, h, largTotal, h, total, f, HAlign::Right);
  };
  const TFormasPagamentoImpressas pares =
      PreencheFormasPagamento(P.ValorEmDinheiro, P.ValorEmCheque, P.ValorEmNota, P.ValorEmCartao, true);
  // The instalments under the payment lines: a title, then one to a line.
  const double alturaParcelas = P.Parcelas.empty() ? 0 : double(P.Parcelas.size() + 1) * h;
  // Totals, payment form, blank line and closing texts take 7 lines plus 1 mm, so 13 leave room
  // for five payment pairs. Instalments add a line each and one for their title: three add 4
  // lines, 12 mm on the narrow roll.
  r.summary.heightMm = 13 * h + alturaParcelas;
  r.summary.draw = [=, &P](LayoutCanvas& c, const plat::BandInfo&) {
    c.horizontalLine(0, w, 0.5, kTraco);
    double y = 1;
    // Writes a caption and its amount, then moves y down a line, so the order of the calls is the
    // order on paper. The caption gets what the amount leaves.
    auto par = [&](const QString& legenda, const QString& valor, bool negrito) {
      const double largValor = LarguraInteira(valor, negrito ? n : f, w * 0.4);
      CaixaDeTexto(c, 0, y, w - largValor, h, legenda, n, HAlign::Right);
      CaixaDeTexto(c, w - largValor, y, largValor, h, valor, negrito ? n : f, HAlign::Right);
      y += h;
    };
    par(QStringLiteral("SUB-TOTAL:"), FormataMascara(P.ValorTotalProdutos), false);
    par(QStringLiteral("DESCONTO:"), FormataMascara(P.DescontoTotal), false);
    par(QStringLiteral("VALOR TOTAL:"), FormataMascara(P.ValorCDesc), true);
    CaixaDeTexto(c, 0, y, w * 0.35, h, QStringLiteral("FORMA PAG:"), n, m.micro ? HAlign::Left : HAlign::Right);
    CaixaDeTexto(c, w * 0.36, y, w * 0.64, h, P.FormaPag, f, m.micro ? HAlign::Left : HAlign::Right);
    y += h;
    for (const TParFormaPagamento& p : pares) par(p.Legenda, p.Valor, false);
    if (!P.Parcelas.empty()) {
      CaixaDeTexto(c, 0, y, w, h, QStringLiteral("PARCELAS:"), n);
      y += h;
      for (const TParcelaImpressao& x : P.Parcelas) {
        LinhaParcelaRolo(c, y, w, h, x, f);
        y += h;
      }
    }
    // Leaves a blank line before the closing texts.
    y += h;
    CaixaDeTexto(c, 0, y, w, h, m.micro ? QStringLiteral("SISTEMA NORVANE") : QStringLiteral("-------- SISTEMA NORVANE --------"), f,
          HAlign::Center);
    CaixaDeTexto(c, 0, y + h, w, h, QStringLiteral("NÃO É DOCUMENTO FISCAL"), f, HAlign::Center);
  };
  // The report gets a plain pointer, so linhas must stay alive until build has run.
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("Impressão de Pedido"));
  return doc;
}

// Prints at once, with no preview.
void TFrmImpPedidoVendaMiniGraficaGeral::Imprime(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                                 const TLabelsPedido& Labels) {
  EnviaLayout(Monta(Pedido, Empresa, Labels), TSaidaImpressao::Impressora, QStringLiteral("Impressão de Pedido"));
}
