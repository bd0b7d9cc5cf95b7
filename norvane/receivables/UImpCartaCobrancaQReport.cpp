/*
 * Builds the collection letter in two variants, one for duplicates and one for orders and service
 * orders. TPaginaCarta is the writing cursor: it keeps the current page and the height used, opens
 * pages on demand and calls back for the header. Documento supplies that header, writes the item
 * rows and then the closing block through the same cursor. Because a page exists only after the
 * first request for room, text must go through methods that call Garante before they draw.
 * LogoEmpresa and CidadeDataCarta prepare two of the values the letter prints.
 */
#include "norvane/receivables/UImpCartaCobrancaQReport.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutCanvas.h"

namespace {

const QString Aviso = QStringLiteral(
    "INFORMAMOS QUE ATÉ A DATA DE EMISSÃO DESTA COMUNICAÇÃO NÃO IDENTIFICAMOS O PAGAMENTO DA PRESTAÇÃO ABAIXO, "
    "REFERENTE À FATURA DE SUA RESPONSABILIDADE:");
const QString Encerramento = QStringLiteral(
    "O ATENDIMENTO AO REQUERIDO GERARÁ A IMEDIATA REGULARIZAÇÃO EM NOSSOS ARQUIVOS.CASO CONTRÁRIO, ESTAREMOS "
    "ACIONANDO O SETOR JURÍDICO RESPONSÁVEL PARA A TOMADA DAS DEVIDAS PROVIDÊNCIAS LEGAIS.  ");

plat::LayoutFont Fonte(double Pontos, bool Negrito = false) {
  return plat::LayoutFont{QStringLiteral("Arial"), Pontos, Negrito};
}

// The page being written: lines from the top down, the page header again on a new page.
class TPaginaCarta {
 public:
  // Opens no page yet; the document is held by reference and must outlive this object.
  TPaginaCarta(plat::LayoutDocument& d, std::function<void(TPaginaCarta&)> cabecalho)
      : doc_(d), cabecalho_(std::move(cabecalho)) {
    area_ = d.contentMm();
  }
  double Largura() const { return area_.width(); }
  // Starts a page when there is none or when altura does not fit: in an area 270 mm high with y_
  // at 268, a 5 mm line would end at 273 and moves on. The canvas and y_ are set before the
  // callback because the header writes through these same methods and comes back here; it then
  // finds an open page. The header must therefore fit on one page, or it would call itself again.
  void Garante(double altura) {
    if (canvas_ && y_ + altura <= area_.height()) return;
    canvas_.emplace(doc_.newPage().translated(area_.topLeft()));
    y_ = 0;
    if (cabecalho_) cabecalho_(*this);
  }
  // Dereferences the optional, so it may be called only once Garante has opened a page. The header
  // callback meets this, as it runs after the canvas is set.
  plat::LayoutCanvas& Canvas() { return *canvas_; }
  double Y() const { return y_; }
  // A text in a box of the whole width (wrapped when asked), the height it took added.
  void Texto(const QString& t, const plat::LayoutFont& f, double altura = 5, bool quebra = false,
             plat::HAlign a = plat::HAlign::Left) {
    plat::TextOptions o;
    o.align = a;
    o.wrap = quebra;
    // A one-line text is cut at its box, while a wrapped one may run on.
    o.clip = !quebra;
    if (quebra) {
      Garante(altura * 2);
      const double usado = canvas_->textBox(QRectF(0, y_, Largura(), altura * 4), t, f, o);
      // The height of wrapped text is known only after drawing. With altura 5, a text that used 12
      // moves y_ by 13, and one that used 3 moves it by 6.
      y_ += std::max(altura, usado) + 1;
      return;
    }
    Garante(altura);
    canvas_->textBox(QRectF(0, y_, Largura(), altura), t, f, o);
    y_ += altura;
  }
  void Colunas(const std::vector<std::pair<TColunaFolha, QString>>& textos, const plat::LayoutFont& f,
               double altura = 5) {
    // Room is asked for once per row and y_ moves after the loop, so the cells stay on one line
    // and one page.
    Garante(altura);
    for (const auto& [c, t] : textos) {
      plat::TextOptions o;
      o.align = c.Alinha;
      canvas_->textBox(QRectF(c.X, y_, c.Largura, altura), t, f, o);
    }
    y_ += altura;
  }
  void Regua() {
    Garante(3);
    // The line is drawn in the middle of the 3 mm reserved for it.
    canvas_->horizontalLine(0, Largura(), y_ + 1.5, plat::LayoutPen::solid(0.3));
    y_ += 3;
  }
  // Moves the cursor without asking for room; the next write decides on the page break. A gap that
  // falls at the foot of a page is dropped, since a new page starts again at 0.
  void Espaco(double mm) { y_ += mm; }

 private:
  plat::LayoutDocument& doc_;
  std::function<void(TPaginaCarta&)> cabecalho_;
  QRectF area_;
  std::optional<plat::LayoutCanvas> canvas_;
  double y_ = 0;
};

}  // namespace

QImage LogoEmpresa(plat::Connection& Conexao) {
  QImage logo;
  // With several companies in the table, the one with the lowest CDEMPRESA supplies the picture.
  const QByteArray foto =
      Conexao.scalar("SELECT FIRST 1 FOTO FROM EMPRESA ORDER BY CDEMPRESA").asBytes();
  if (!foto.isEmpty()) logo.loadFromData(foto);
  return logo;
}

QString CidadeDataCarta(const QString& Cidade, const QDate& Hoje) {
  return Cidade + QStringLiteral(", ") + DataPorExtenso(Hoje);
}

TFrmImpCartaCobrancaQReport::TFrmImpCartaCobrancaQReport(TDadosCartaPagina Dados, TTipoCarta Tipo)
    : dados_(std::move(Dados)), tipo_(Tipo) {}

plat::LayoutDocument TFrmImpCartaCobrancaQReport::Documento() const {
  plat::LayoutDocument doc;
  doc.setTitle(QStringLiteral("CARTA DE COBRANÇA"));
  // dup picks the column set, the titles and the cells of the item loop. These three must keep the
  // same length and order: three for duplicates, four for orders, which add the service order
  // number.
  const bool dup = tipo_ == TTipoCarta::Duplicatas;
  const TClienteCarta& c = dados_.Cliente;
  const TEmpresaCarta& e = dados_.Empresa;
  const plat::LayoutFont normal = Fonte(9), negrito = Fonte(9, true);
  const double w = doc.contentMm().width();
  // The columns of the items.
  const std::vector<TColunaFolha> colunas =
      dup ? std::vector<TColunaFolha>{{10, 40}, {55, 35}, {95, 35, plat::HAlign::Right}}
          : std::vector<TColunaFolha>{{10, 30}, {45, 30}, {80, 30}, {115, 35, plat::HAlign::Right}};
  const QStringList titulos = dup ? QStringList{QStringLiteral("Nº DUPLICATA"), QStringLiteral("VENCIMENTO"),
                                                QStringLiteral("VALOR R$")}
                                  : QStringList{QStringLiteral("NUM PED."), QStringLiteral("NUM O.S."),
                                                QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR R$")};
  // Pairs texts with columns by index, so textos may be shorter than colunas but never longer.
  auto linha = [&](TPaginaCarta& p, const QStringList& textos, const plat::LayoutFont& f) {
    std::vector<std::pair<TColunaFolha, QString>> t;
    for (int i = 0; i < textos.size(); ++i) t.push_back({colunas[std::size_t(i)], textos[i]});
    p.Colunas(t, f);
  };
  // This header is written on each page the cursor opens, so the customer's block and the notice
  // appear again when the items run over.
  TPaginaCarta p(doc, [&](TPaginaCarta& pg) {
    // The logo takes the right 40 mm and does not move the cursor, so the rows below are written
    // beside it. The name cell ends at 35 + (w - 80) = w - 45, as does the address cell, which
    // leaves 5 mm before the picture.
    if (!dados_.Logo.isNull()) pg.Canvas().image(QRectF(w - 40, 0, 40, 20), dados_.Logo, plat::ImageFit::KeepAspect);
    pg.Colunas({{{0, 35}, QStringLiteral("Ilmo(a) sr(a).:")}, {{35, w - 80}, c.NOME}}, negrito);
    pg.Colunas({{{0, 25}, QStringLiteral("Endereço.:")}, {{25, w - 70}, c.ENDERECO}}, normal);
    pg.Colunas({{{0, 25}, QStringLiteral("Bairro.:")}, {{25, 70}, c.BAIRRO}, {{100, 12}, QStringLiteral("CEP:")},
                {{112, 40}, c.CEP}},
               normal);
    pg.Colunas({{{0, 25}, QStringLiteral("Cidade.:")}, {{25, 70}, c.CIDADE}, {{100, 15}, QStringLiteral("Estado:")},
                {{115, 20}, c.ESTADO}},
               normal);
    pg.Espaco(2);
    pg.Regua();
    pg.Texto(dados_.CidadeData, normal, 5, false, plat::HAlign::Right);
    pg.Regua();
    pg.Texto(QStringLiteral("CARTA DE COBRANÇA"), Fonte(12, true), 8, false, plat::HAlign::Center);
    pg.Texto(QStringLiteral("PREZADO(A) CLIENTE"), negrito, 6);
    pg.Texto(Aviso, normal, 5, true);
    pg.Espaco(2);
    // The titles close the header so that they stand directly above the item rows, on a continued
    // page too.
    linha(pg, titulos, negrito);
  });
  for (const TItemCartaPagina& i : dados_.Itens) {
    const QString venc = i.Vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    linha(p, dup ? QStringList{i.Numero, venc, Valor2(i.Valor)} : QStringList{i.Numero, i.NumeroOS, venc, Valor2(i.Valor)},
          normal);
  }
  // Without items no page is open yet. Were Espaco to run first, its 4 mm would be lost, because
  // opening the page sets y_ back to 0.
  if (dados_.Itens.empty()) p.Garante(5);
  p.Espaco(4);
  p.Texto(Encerramento, normal, 5, true);
  p.Texto(QStringLiteral("QUALQUER DÚVIDA ENTRE EM CONTATO CONOSCO ATRAVÉS DO TELEFONE: ") + e.TELEFONE, normal, 5, true);
  p.Espaco(4);
  p.Texto(QStringLiteral("ATENCIOSAMENTE,"), normal, 6);
  p.Texto(e.RAZAOSOCIAL, negrito, 6);
  p.Colunas({{{0, 25}, QStringLiteral("Endereço.:")}, {{25, w - 25}, e.ENDERECO}}, normal);
  p.Colunas({{{0, 25}, QStringLiteral("Bairro.:")}, {{25, 70}, e.BAIRRO}, {{100, 12}, QStringLiteral("CEP:")},
             {{112, 40}, e.CEP}},
            normal);
  p.Colunas({{{0, 25}, QStringLiteral("Cidade.:")}, {{25, 70}, e.CIDADE}, {{100, 15}, QStringLiteral("Estado:")},
             {{115, 20}, e.UF}},
            normal);
  p.Espaco(4);
  p.Texto(QStringLiteral("OBS.: CASO JÁ TENHA EFETUADO O PAGAMENTO, FAVOR DESCONSIDERAR ESTA CORRESPONDÊNCIA."), negrito,
          5, true);
  return doc;
}

// The derived class has no Preview of its own; tipo_ decides which of the two form names goes with
// the document.
void TFrmImpCartaCobrancaQReport::Preview() const {
  MostraRelatorioFinanceiro(tipo_ == TTipoCarta::Duplicatas ? QStringLiteral("TFrmImpCartaCobrancaQReport")
                                                            : QStringLiteral("TFrmImpCartaCobrancaOSQReport"),
                            Documento());
}
