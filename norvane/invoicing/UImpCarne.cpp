/*
 * Fills the booklet's fields from the company, the bill and the caller's list of duplicates, then
 * draws them on A4 pages. PreencheDaFatura has to run before Monta or Mostra, because the drawing
 * reads nothing but the members it left behind. Monta does not change them, so the same booklet
 * can be built again, and Mostra passes a freshly built document to the preview.
 */
#include "norvane/invoicing/UImpCarne.h"

#include "norvane/core/U_Biblioteca.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutCanvas.h"

namespace {
const plat::LayoutFont kFonte{QStringLiteral("Arial"), 8};
// 8 mm of margin plus 3 x 88 ends at 272 mm, inside the 297 mm of A4. The frame is drawn 4 mm
// shorter than the band, which leaves a gap for cutting.
constexpr double kAlturaBanda = 88;  // mm: three bands a page
}  // namespace

void TFrmImpCarne::PreencheDaFatura(plat::Connection& Conexao, int CdFatura, plat::ClientDataSet& Duplicatas) {
  const TEmpresaImpressao e = LeEmpresaImpressao(Conexao);
  Foto = e.Foto;
  RazaoSocial = e.RazaoSocial;
  Telefone = e.Telefone;
  Fax = e.Fax;
  Endereco = Conexao.scalar("SELECT FIRST 1 ENDERECO FROM EMPRESA").asString();
  if (const auto f = Conexao.queryOne("SELECT F.NUMERO, F.DTMONTAGEM, C.CDCLIENTE, C.NOME, C.ENDERECO, C.ENDER_NUMERO "
                                      "FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE F.CDFATURA = :F",
                                      {{"F", CdFatura}})) {
    NumeroFatura = (*f)[0].asString();
    Emissao = (*f)[1].asDate();
    Cliente = (*f)[2].asString() + QStringLiteral(" - ") + (*f)[3].asString();
    // A null house number drops the comma as well, so the address does not end in ", ".
    EnderecoCliente = (*f)[4].asString() + ((*f)[5].isNull() ? QString() : QStringLiteral(", ") + (*f)[5].asString());
  }
  // Emptied first, so that filling the same object again does not append to the earlier bill's
  // duplicates.
  QRSubDetail1.clear();
  // The loop moves the caller's current row; the bookmark puts it back afterwards.
  const auto marca = Duplicatas.GetBookmark();
  for (Duplicatas.First(); !Duplicatas.Eof(); Duplicatas.Next())
    QRSubDetail1.push_back({Duplicatas.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString(),
                            Duplicatas.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate(),
                            Duplicatas.FieldByName(QStringLiteral("VALOR")).AsDecimal()});
  Duplicatas.GotoBookmark(marca);
}

plat::LayoutDocument TFrmImpCarne::Monta() const {
  plat::LayoutDocument doc(plat::PageSetup::a4().withMargins(8, 8, 8, 8));
  doc.setTitle(QStringLiteral("Carnê"));
  plat::TextOptions meio;
  meio.valign = plat::VAlign::Middle;
  const QString data = QStringLiteral("dd/MM/yyyy");
  // Draws one stub from its own corner (0, 0); the caller places it by translating the canvas.
  auto canhoto = [&](plat::LayoutCanvas& c, const TParcela& p) {
    const double w = 93;
    c.rect(QRectF(0, 0, w, kAlturaBanda - 4), plat::LayoutPen::solid(0.3));
    if (!Foto.isNull()) c.image(QRectF(2, 2, 18, 14), Foto, plat::ImageFit::KeepAspect);
    c.textBox(QRectF(22, 2, w - 24, 5), RazaoSocial, kFonte.withBold().sized(9), meio);
    c.textBox(QRectF(22, 7, w - 24, 4), Endereco, kFonte, meio);
    c.textBox(QRectF(22, 11, w - 24, 4), QStringLiteral("Fone: ") + Telefone + QStringLiteral("  Fax: ") + Fax, kFonte, meio);
    c.textBox(QRectF(2, 18, w - 4, 4), QStringLiteral("DADOS DO CLIENTE: ") + Cliente, kFonte.withBold(), meio);
    c.textBox(QRectF(2, 22, w - 4, 4), EnderecoCliente, kFonte, meio);
    const std::vector<std::pair<QString, QString>> caixas = {
        {QStringLiteral("N° DOCUMENTO"), NumeroFatura},
        {QStringLiteral("PARCELA N°"), p.NumDuplicata},
        {QStringLiteral("EMISSÃO:"), Emissao.toString(data)},
        {QStringLiteral("VENCIMENTO:"), p.Vencimento.toString(data)},
        {QStringLiteral("DATA RECEBIMENTO"), QString()},
        {QStringLiteral("JUROS/DESCONTO"), QString()},
        {QStringLiteral("VALOR RECEBIDO"), QString()},
        {QStringLiteral("VALOR"), FormataValor(p.Valor, 2)}};
    for (std::size_t i = 0; i < caixas.size(); ++i) {
      // Two boxes a row, 13 mm apart: i = 5 gives x = 2 + 89 / 2 = 46.5 and y = 28 + 2 x 13 = 54.
      // The integer division i / 2 picks the row.
      const double x = 2 + double(i % 2) * (w - 4) / 2, y = 28 + double(i / 2) * 13;
      c.rect(QRectF(x, y, (w - 4) / 2 - 1, 12), plat::LayoutPen::solid(0.2));
      c.textBox(QRectF(x + 1, y, (w - 4) / 2 - 3, 4), caixas[i].first, kFonte.sized(6), meio);
      c.textBox(QRectF(x + 1, y + 5, (w - 4) / 2 - 3, 6), caixas[i].second, kFonte.withBold().sized(10), meio);
    }
  };
  for (std::size_t i = 0; i < QRSubDetail1.size(); ++i) {
    const int naPagina = int(i % 3);
    // The fourth duplicate (i = 3) is band 0 again and opens page two; bands 1 and 2 go on the
    // last page opened.
    plat::LayoutCanvas pagina = naPagina == 0 ? doc.newPage() : doc.canvas(doc.pageCount() - 1);
    for (double x : {8.0, 105.0}) {
      plat::LayoutCanvas c = pagina.translated({x, 8 + naPagina * kAlturaBanda});
      canhoto(c, QRSubDetail1[i]);
    }
  }
  // An empty list still yields a document of one blank page.
  if (doc.pageCount() == 0) doc.newPage();
  return doc;
}

void TFrmImpCarne::Mostra() const { EnviaLayout(Monta(), TSaidaImpressao::Previa, QStringLiteral("Carnê")); }
