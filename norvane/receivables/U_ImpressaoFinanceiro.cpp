/*
 * Sends finished report layouts to a registered viewer if there is one, otherwise to preview or
 * printer, and draws text lines on millimetre pages. The drawing methods go through Garante first,
 * which opens a page when none exists or the height no longer fits, then draw at y_ and move y_
 * down. No page exists until the first of these calls, so the header callback has to be set before
 * it to appear on page one.
 */
#include "norvane/receivables/U_ImpressaoFinanceiro.h"

#include "platform/print/LayoutOutput.h"
#include "platform/print/PageSetup.h"

namespace {

// The static lives inside the function so that it is built on first use, whatever the
// initialisation order. An empty function tests false, which selects the normal preview or print
// path.
TVisualizadorFinanceiro& Visualizador() {
  static TVisualizadorFinanceiro v;
  return v;
}

}  // namespace

void DefineVisualizadorFinanceiro(TVisualizadorFinanceiro V) { Visualizador() = std::move(V); }

void MostraRelatorioFinanceiro(const QString& Relatorio, const plat::LayoutDocument& Documento, QWidget* Pai) {
  if (const TVisualizadorFinanceiro& v = Visualizador()) {
    v(Relatorio, Documento);
    return;
  }
  plat::LayoutOutput::preview(Documento, Pai, Relatorio);
}

void ImprimeRelatorioFinanceiro(const QString& Relatorio, const plat::LayoutDocument& Documento) {
  if (const TVisualizadorFinanceiro& v = Visualizador()) {
    v(Relatorio, Documento);
    return;
  }
  plat::LayoutOutput::print(Documento);
}

QString Reais(const plat::Decimal& Valor) { return QStringLiteral("R$ ") + Valor2(Valor); }

QString Valor2(const plat::Decimal& Valor) { return QString::fromStdString(Valor.toBr(2)); }

TFolhaRelatorio::TFolhaRelatorio(const QString& Titulo, const plat::PageSetup& Pagina)
    : doc_(plat::PageSetup(Pagina).withMargins(10, 10, 10, 10)) {
  doc_.setTitle(Titulo);
  // Measured after the margins are applied: A4 portrait, 210 x 297 mm, leaves 190 x 277.
  largura_ = doc_.contentMm().width();
  altura_ = doc_.contentMm().height();
}

plat::LayoutFont TFolhaRelatorio::Fonte(double Pontos, bool Negrito, bool Italico) {
  plat::LayoutFont f{QStringLiteral("Arial"), Pontos};
  f.bold = Negrito;
  f.italic = Italico;
  return f;
}

void TFolhaRelatorio::Garante(double Altura) {
  // A line may end exactly at the bottom: with 277 mm, y_ 272 plus 5 still fits, 273 plus 5 opens
  // a page.
  if (canvas_ && y_ + Altura <= altura_) return;
  const plat::LayoutCanvas pagina = doc_.newPage();
  canvas_.emplace(pagina.translated(doc_.contentMm().topLeft()));
  y_ = 0;
  // The header draws with the same methods and so re-enters Garante; the flag stops it from
  // starting another header if it overflows the page.
  if (Cabecalho && !cabecalhoAtivo_) {
    cabecalhoAtivo_ = true;
    Cabecalho(*this);
    cabecalhoAtivo_ = false;
  }
}

void TFolhaRelatorio::Linha(const std::vector<std::pair<TColunaFolha, QString>>& Textos, const plat::LayoutFont& Fonte,
                            double Altura) {
  Garante(Altura);
  for (const auto& [coluna, texto] : Textos) {
    plat::TextOptions o;
    o.align = coluna.Alinha;
    o.valign = plat::VAlign::Middle;
    canvas_->textBox(QRectF(coluna.X, y_, coluna.Largura, Altura), texto, Fonte, o);
  }
  y_ += Altura;
}

void TFolhaRelatorio::Centro(const QString& Texto, const plat::LayoutFont& Fonte, double Altura) {
  Linha({{{0, largura_, plat::HAlign::Center}, Texto}}, Fonte, Altura);
}

void TFolhaRelatorio::Valor(const QString& Rotulo, const QString& Valor, const plat::LayoutFont& Fonte,
                            const QString& Marca, bool Moldura) {
  // Reserves the height before the frame is drawn, so frame and text share a page; the same check
  // inside Linha then passes.
  Garante(6);
  if (Moldura) canvas_->rect(QRectF(20, y_, largura_ - 40, 6), plat::LayoutPen::solid(0.2));
  Linha({{{12, 8}, Marca}, {{22, 100}, Rotulo}, {{largura_ - 82, 60, plat::HAlign::Right}, Valor}}, Fonte, 6);
}

void TFolhaRelatorio::Regua(double Espaco) {
  Garante(Espaco);
  canvas_->horizontalLine(0, largura_, y_ + Espaco / 2, plat::LayoutPen::solid(0.2));
  y_ += Espaco;
}

void TFolhaRelatorio::DataTituloHora(const QString& Titulo, const QDateTime& Momento) {
  Linha({{{0, 40}, QStringLiteral("Data ") + Momento.date().toString(QStringLiteral("dd/MM/yyyy"))},
         {{40, largura_ - 80, plat::HAlign::Center}, Titulo},
         {{largura_ - 40, 40, plat::HAlign::Right}, QStringLiteral("Hora ") + Momento.time().toString(QStringLiteral("HH:mm:ss"))}},
        Fonte(11, true), 7);
}
