/*
 * Builds and prints product labels in two ways. Text labels are written cell by cell on a
 * TextDocument by a fixed layout per size. Graphic labels start from a table of formats that is
 * turned into report XML, registered with the report source, loaded again by file name and run
 * into one LayoutDocument. Both ways start from TDadosEtiqueta and share the same code and price
 * formatting. The XML, the column list and the row values refer to each other by name or by
 * position, so they must be changed together. Finished documents of the graphic kind leave through
 * one replaceable output function.
 */
#include "norvane/customers_products/U_EtiquetasProduto.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeZone>
#include <algorithm>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Relatorios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/print/Barcode.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportProject.h"
#include "platform/print/TextDocument.h"
#include "platform/ui/Dialogs.h"

namespace {

// Holds the output function for the whole program. Being a local static, it is built on first use
// and starts empty, which SaidaEtiquetas takes as a request for the preview.
TSaidaEtiquetas& Saida() {
  static TSaidaEtiquetas saida;
  return saida;
}

// ---- The carried label projects -----------------------------------------------------------------

// What a label of a carried project shows.
enum class TConteudo { Pequena, Media, Grande, GrandeParcela, GrandeCodigo };

// One row of the format table, from which ProjetoFaixa writes a whole project. The label width is
// not stored: it is the paper width divided by PorLinha, so 108 mm with two to a row gives labels
// of 54 mm.
struct TModeloFaixa {
  const char* Arquivo;
  const char* Relatorio;
  const char* Conexao;
  double LarguraPapel, AlturaPapel;  // mm
  int PorLinha;
  double AlturaEtiqueta;
  TConteudo Conteudo;
  double Fonte;  // points
};

// QString::number ignores the system locale, so the decimal mark stays a point, as in "36.67",
// even where Windows uses a comma. The XML attributes depend on that.
QString Num(double v) { return QString::number(v, 'f', 2); }

// Writes one text element of a label. Nothing is escaped here, so Nome, Conteudo and Extra must
// already be valid inside XML, and Extra must bring its own leading space.
QString Texto(const QString& Nome, double X, double Y, double L, double A, double Fonte, const QString& Conteudo,
              bool Negrito = false, const char* Tipo = "DataText", const QString& Extra = {}) {
  // All the values go into a single arg call, which replaces the markers in one pass. Chained
  // calls would also replace a "%1" that came in with an earlier value.
  return QStringLiteral("          <%1 name=\"%2\" left=\"%3\" top=\"%4\" width=\"%5\" height=\"%6\" size=\"%7\"%8 text=\"%9\"%10/>\n")
      .arg(QString::fromLatin1(Tipo), Nome, Num(X), Num(Y), Num(L), Num(A), Num(Fonte),
           Negrito ? QStringLiteral(" bold=\"true\"") : QString(), Conteudo, Extra);
}

// The components of one label of width L and height A: the description, the code with the
// original number, the brand, the price and the bar code of the original number (EAN-13 or
// Code 128, whichever it is), and what the large kinds add.
QString ComponentesEtiqueta(TConteudo Conteudo, double L, double A, double Fonte) {
  const double m = 1.5;
  // Height of a text line in mm: points times 0.3528 mm, with 30% added for spacing. A 6 point
  // font gives about 2.75 mm.
  const double linha = Fonte * 0.3528 * 1.3;
  const double largura = L - 2 * m;
  // The same test is made in ProjetoFaixa, which declares the "Empresa" view for these kinds. A
  // new kind that prints the company name must be added in both places, or the field has no view
  // to read from.
  const bool grande = Conteudo == TConteudo::Grande || Conteudo == TConteudo::GrandeParcela || Conteudo == TConteudo::GrandeCodigo;
  QString x;
  double y = m;
  if (grande) {
    x += Texto(QStringLiteral("Empresa"), m, y, largura, linha, Fonte, QStringLiteral("{Empresa.NOMEFANTASIA}"), true);
    y += linha;
  }
  x += Texto(QStringLiteral("Descricao"), m, y, largura, linha, Fonte, QStringLiteral("{Produto.DESCRICAO}"), true);
  y += linha;
  x += Texto(QStringLiteral("Codigo"), m, y, largura, linha, Fonte,
             QStringLiteral("Cód.: {Produto.CODIGO}  Nº Orig.: {Produto.NUMORIGINAL}"));
  y += linha;
  x += Texto(QStringLiteral("Marca"), m, y, largura, linha, Fonte, QStringLiteral("Marca: {Produto.MARCA}"));
  y += linha;
  // The price is set 2 points larger than the rest, so y advances by a line height of its own.
  const double preco = Fonte + 2;
  x += Texto(QStringLiteral("Preco"), m, y, largura, preco * 0.3528 * 1.3, preco, QStringLiteral("{Produto.PRECO}"), true);
  y += preco * 0.3528 * 1.3;
  // The large kinds keep the lower right part for what they add.
  const double larguraBarras = grande ? largura / 2 : largura;
  if (Conteudo == TConteudo::Grande) {
    x += Texto(QStringLiteral("Obs"), m + largura / 2 + 1, y, largura / 2 - 1, A - y - m, Fonte, QStringLiteral("{obs}"), false,
               "Memo");
  } else if (Conteudo == TConteudo::GrandeParcela) {
    x += Texto(QStringLiteral("ValorTotal"), m + largura / 2 + 1, y, largura / 2 - 1, linha, Fonte,
               QStringLiteral("Total: R$ {ValorTotal}"), false, "Text");
    x += Texto(QStringLiteral("Parcelas"), m + largura / 2 + 1, y + linha, largura / 2 - 1, 2 * linha, Fonte + 4,
               QStringLiteral("{Parcela} X R$ {obs}"), true, "Text");
  } else if (Conteudo == TConteudo::GrandeCodigo) {
    x += Texto(QStringLiteral("CodigoGrande"), m + largura / 2 + 1, y, largura / 2 - 1, A - y - m, Fonte * 3,
               QStringLiteral("{Produto.CODIGO}"), true);
  }
  // The bars take what height is left, but at least 6 mm. For the 22 mm label with a 6 point font,
  // y has reached about 13.42 here, so 22 - 13.42 - 1.5 leaves about 7.08 mm.
  const double barras = std::max(6.0, A - y - m);
  // Both bar codes are placed on the same spot and the printIf condition picks one by TIPOBARRA.
  // "EAN" and "128" must stay equal to what TipoCodigoBarras returns; its empty result matches
  // neither, so such a label has no bars.
  for (const auto& [tipo, condicao] : {std::pair{"ean13", "EAN"}, std::pair{"code128", "128"}})
    x += QStringLiteral(
             "          <BarCode name=\"Barras%1\" left=\"%2\" top=\"%3\" width=\"%4\" height=\"%5\" type=\"%6\""
             " field=\"Produto.NUMORIGINAL\" humanReadable=\"true\" size=\"%7\" printIf=\"Produto.TIPOBARRA=%1\"/>\n")
             .arg(QString::fromLatin1(condicao), Num(m), Num(y), Num(larguraBarras), Num(barras), QString::fromLatin1(tipo),
                  Num(std::max(5.0, Fonte - 1)));
  return x;
}

// Writes the complete project text for one table row: parameters, views, one report, and a detail
// band that lays the labels out in PorLinha columns. The three parameters are declared empty and
// get their values through setParameter at print time.
QString ProjetoFaixa(const TModeloFaixa& f) {
  const bool grande = f.Conteudo == TConteudo::Grande || f.Conteudo == TConteudo::GrandeParcela ||
                      f.Conteudo == TConteudo::GrandeCodigo;
  const double largura = f.LarguraPapel / f.PorLinha;
  QString x = QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<ReportProject units=\"mm\">\n"
                  "  <Parameter name=\"obs\" value=\"\"/>\n"
                  "  <Parameter name=\"ValorTotal\" value=\"\"/>\n"
                  "  <Parameter name=\"Parcela\" value=\"\"/>\n"
                  "  <DataView name=\"Produto\" connection=\"%1\"/>\n")
                  .arg(QString::fromLatin1(f.Conexao));
  // Declared just for the kinds whose label prints the company name. The connection name must
  // match the one ImprimeEtiquetas builds.
  if (grande) x += QStringLiteral("  <DataView name=\"Empresa\" connection=\"RvDs_Empresa\"/>\n");
  // The first arg call fills %1 to %4 with strings; the calls after it fill %5 and then %6, since
  // a single arg takes the lowest marker still left. Their order therefore matters.
  x += QStringLiteral(
           "  <Report name=\"%1\" paper=\"Custom\" width=\"%2\" height=\"%3\">\n"
           "    <Page name=\"Page1\" repeat=\"untilDone\">\n"
           "      <Region name=\"Etiquetas\" left=\"0\" top=\"0\" width=\"%2\" height=\"%3\">\n"
           "        <Band name=\"Etiqueta\" kind=\"detail\" dataView=\"Produto\" height=\"%4\" columns=\"%5\" columnWidth=\"%6\">\n")
           .arg(QString::fromLatin1(f.Relatorio), Num(f.LarguraPapel), Num(f.AlturaPapel), Num(f.AlturaEtiqueta))
           .arg(f.PorLinha)
           .arg(Num(largura));
  x += ComponentesEtiqueta(f.Conteudo, largura, f.AlturaEtiqueta, f.Fonte);
  x += QStringLiteral("        </Band>\n      </Region>\n    </Page>\n  </Report>\n</ReportProject>\n");
  return x;
}

// Sizes are in mm and the fields are positional. Arquivo, Relatorio and Conexao are the names a
// caller of ImprimeEtiquetas has to pass for the format. In the sheet format, 254 mm of paper over
// labels of 25.4 mm gives the ten rows, and 203.2 over two columns gives labels 101.6 mm wide.
const TModeloFaixa kFaixas[] = {
    // the picker's label dialog: three, two or one to a row
    {"FrmDetalhesEtiqueta13.rav", "FrmDetalhesEtiqueta13", "RvDs_ProdutoEtiquetaNova", 110, 22, 3, 22, TConteudo::Pequena, 6},
    {"FrmDetalhesEtiqueta12.rav", "FrmDetalhesEtiqueta12", "RvDs_ProdutoEtiquetaNova", 108, 30, 2, 30, TConteudo::Media, 7},
    {"FrmDetalhesEtiqueta11.rav", "FrmDetalhesEtiqueta11", "RvDs_ProdutoEtiquetaNova", 100, 70, 1, 70, TConteudo::Grande, 10},
    {"FrmDetalhesEtiqueta11_Parcela.rav", "FrmDetalhesEtiqueta11_Parcela", "RvDs_ProdutoEtiquetaNova", 100, 70, 1, 70,
     TConteudo::GrandeParcela, 10},
    {"FrmDetalhesEtiqueta11_Codigo.rav", "FrmDetalhesEtiqueta11_Codigo", "RvDs_ProdutoEtiquetaNova", 100, 70, 1, 70,
     TConteudo::GrandeCodigo, 10},
    // the unit bar-code labels: 11,0 x 2,2 three to a row, 10,8 x 3,0 two, 10,0 x 7,0 one, and the
    // PIMACO 6081 sheet of two columns of ten (A4)
    {"FrmCodBarrasEtiqueta13.rav", "FrmCodBarrasEtiqueta13", "RvDs_ProdutoEtiquetaUnidade", 110, 22, 3, 22, TConteudo::Pequena, 6},
    {"FrmCodBarrasEtiqueta12.rav", "FrmCodBarrasEtiqueta12", "RvDs_ProdutoEtiquetaUnidade", 108, 30, 2, 30, TConteudo::Media, 7},
    {"FrmCodBarrasEtiqueta11.rav", "FrmCodBarrasEtiqueta11", "RvDs_ProdutoEtiquetaUnidade", 100, 70, 1, 70, TConteudo::Media, 10},
    {"FrmCodBarrasEtiquetaPimaco6081.rav", "FrmCodBarrasEtiquetaPimaco6081", "RvDs_ProdutoEtiquetaUnidade", 203.2, 254, 2,
     25.4, TConteudo::Media, 7},
};

}  // namespace

// Copies the current row, so the result no longer depends on the data set. A closed or empty data
// set gives the default values, with code 0 and empty texts.
TDadosEtiqueta DadosEtiqueta(const plat::ClientDataSet& Produto) {
  TDadosEtiqueta d;
  if (!Produto.Active() || Produto.IsEmpty()) return d;
  d.CdProduto = Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  d.NumOriginal = Produto.FieldByName(QStringLiteral("NUMORIGINAL")).AsString();
  d.Descricao = Produto.FieldByName(QStringLiteral("DESCRICAO")).AsString();
  // MARCA is looked up with FindField because a product list may lack that column; the brand then
  // stays empty.
  if (plat::Field* marca = Produto.FindField(QStringLiteral("MARCA"))) d.Marca = marca->AsString();
  d.PrecoVenda = Produto.FieldByName(QStringLiteral("PRECOVENDA")).AsDecimal();
  return d;
}

// Four is a minimum width, not a limit: 12345 is printed whole as "12345".
QString CodigoEtiqueta(int CdProduto) { return QStringLiteral("%1").arg(CdProduto, 4, 10, QLatin1Char('0')); }

// Rounds before formatting, with halves going away from zero: 1234.495 becomes "R$ 1.234,50".
QString PrecoEtiqueta(const plat::Decimal& Preco) {
  return QStringLiteral("R$ ") + QString::fromStdString(Preco.rounded(2, plat::Rounding::HalfAwayFromZero).toBr(2, true));
}

// An empty number must leave first, because the character loop below would find nothing wrong with
// it and answer "128". A number of 13 digits with a wrong check digit is not refused but falls
// through to Code 128: "1234567890128" gives "EAN", "1234567890123" gives "128".
QString TipoCodigoBarras(const QString& NumOriginal) {
  if (NumOriginal.isEmpty()) return {};
  bool digitos = NumOriginal.size() == 13;
  // isDigit also accepts the digits of other scripts, hence the extra test for ASCII. Once digitos
  // is false it stays false, which also keeps at(12) below from being reached on a shorter text.
  for (QChar c : NumOriginal) digitos = digitos && c.isDigit() && c.unicode() < 128;
  if (digitos && plat::ean13CheckDigit(NumOriginal.left(12)) == NumOriginal.at(12).digitValue()) return QStringLiteral("EAN");
  for (QChar c : NumOriginal)
    if (c.unicode() < 32 || c.unicode() > 126) return {};
  return QStringLiteral("128");
}

// Seven labels at three to a row give (7 + 2) / 3 = 3 runs, so nine labels come out. PorLinha must
// not be 0.
int CopiasDaLinha(int Quantidade, int PorLinha) { return Quantidade <= 0 ? 0 : (Quantidade + PorLinha - 1) / PorLinha; }

// ---- Text labels --------------------------------------------------------------------------------

const TLayoutEtiquetaTexto& LayoutEtiquetaTexto(TTamanhoEtiquetaTexto Tamanho) {
  // The values follow the field order of TLayoutEtiquetaTexto. ColunasBase needs an entry for each
  // of the PorLinha labels, since EscreveEtiquetasTexto indexes it without a check. The layouts
  // are static, so the reference returned stays valid.
  static const TLayoutEtiquetaTexto pequena{5, 13, 3, {1, 17, 35, 53, 71}, {2, 3, 6, 7, 8, 11}, 6, 5, true};
  static const TLayoutEtiquetaTexto media{2, 10, 3, {1, 45}, {1, 2, 3, 5, 6, 7, 10}, 7, 6, false};
  static const TLayoutEtiquetaTexto grande{2, 5, 4, {1, 47}, {4}, 14, 13, false};
  // Grande leaves the switch and shares the final return, so the function returns a layout for
  // every value it is given.
  switch (Tamanho) {
    case TTamanhoEtiquetaTexto::Pequena: return pequena;
    case TTamanhoEtiquetaTexto::Media: return media;
    case TTamanhoEtiquetaTexto::Grande: break;
  }
  return grande;
}

namespace {
// One label of a size at line `l`, base column `b`, `k`-th of its row (0-based).
void EscreveEtiqueta(plat::TextDocument& doc, TTamanhoEtiquetaTexto t, int l, int b, int k, const TDadosEtiqueta& d) {
  const QString codigo = CodigoEtiqueta(d.CdProduto);
  const QString preco = PrecoEtiqueta(d.PrecoVenda);
  switch (t) {
    case TTamanhoEtiquetaTexto::Pequena: {
      // The offsets count page columns while the compressed font is narrower: "N° ORIG:" has eight
      // characters but gets the four columns from b + 6 to b + 10. Without the style the captions
      // would run into their values.
      const plat::TextStyle c = plat::TextStyle::compressed();
      doc.write(l, b, QStringLiteral("COD:"), c);
      doc.write(l, b + 2, codigo, c);
      doc.write(l, b + 6, QStringLiteral("N° ORIG:"), c);
      doc.write(l, b + 10, d.NumOriginal, c);
      doc.write(l + 1, b, QStringLiteral("DESC:"), c);
      // The description of the third label of a row starts one column further right than in the
      // others. Text is cut to 19 characters to limit how far it runs towards the next label.
      doc.write(l + 1, b + (k == 2 ? 4 : 3), d.Descricao.left(19), c);
      doc.write(l + 2, b, QStringLiteral("MARCA:"), c);
      doc.write(l + 2, b + 3, d.Marca.left(18), c);
      doc.write(l + 3, b, QStringLiteral("VALOR:"), c);
      doc.write(l + 3, b + 3, preco, c);
      return;
    }
    case TTamanhoEtiquetaTexto::Media:
      doc.write(l, b, QStringLiteral("COD.:"));
      doc.write(l, b + 5, codigo);
      doc.write(l, b + 13, QStringLiteral("N° ORIG.:"));
      doc.write(l, b + 22, d.NumOriginal);
      doc.write(l + 1, b, QStringLiteral("DESC.:"));
      // Thirty characters are the room there is: on the right label a brand starts at column 45 +
      // 8 = 53 and ends at 82, inside the 85 columns of the page.
      doc.write(l + 1, b + 7, d.Descricao.left(30));
      doc.write(l + 2, b, QStringLiteral("MARCA.:"));
      doc.write(l + 2, b + 8, d.Marca.left(30));
      doc.write(l + 3, b, QStringLiteral("VALOR.:"));
      doc.write(l + 3, b + 8, preco);
      return;
    case TTamanhoEtiquetaTexto::Grande:
      // the left label spells the code's caption out, the right one abbreviates it
      doc.write(l, b, k == 0 ? QStringLiteral("CODIGO.:") : QStringLiteral("COD.:"));
      // The offset follows the caption chosen above: "CODIGO.:" has eight characters and "COD.:"
      // five.
      doc.write(l, b + (k == 0 ? 9 : 5), codigo);
      doc.write(l + 1, b, QStringLiteral("N° ORIG:"));
      doc.write(l + 1, b + 9, d.NumOriginal);
      doc.write(l + 2, b, QStringLiteral("DESC.:"));
      doc.write(l + 2, b + 7, d.Descricao.left(30));
      doc.write(l + 3, b, QStringLiteral("MARCA.:"));
      doc.write(l + 3, b + 8, d.Marca.left(30));
      doc.write(l + 4, b, QStringLiteral("VALOR.:"));
      doc.write(l + 4, b + 8, preco);
      return;
  }
}
}  // namespace

void EscreveEtiquetasTexto(plat::TextDocument& Documento, TTamanhoEtiquetaTexto Tamanho, const TDadosEtiqueta& Dados,
                           int Quantidade) {
  // Works row by row: contador is the number of rows already written on the page and linha the
  // line where the next one starts. A quantity of 0 or less writes nothing and adds no page.
  const TLayoutEtiquetaTexto& l = LayoutEtiquetaTexto(Tamanho);
  int linha = l.PrimeiraLinha;
  int contador = 0;
  int restantes = Quantidade;
  while (restantes > 0) {
    // restantes falls with each label, so the last row may be partly filled.
    for (int k = 0; k < l.PorLinha && restantes > 0; ++k, --restantes)
      EscreveEtiqueta(Documento, Tamanho, linha, l.ColunasBase[size_t(k)], k, Dados);
    ++contador;
    if (restantes > 0 && contador == l.LinhasPorPagina) {
      Documento.newPage();
      contador = 0;
      linha = l.PrimeiraLinha;
    } else {
      const bool maior = std::find(l.ContadoresMaiores.begin(), l.ContadoresMaiores.end(), contador) != l.ContadoresMaiores.end();
      linha += maior ? l.PassoMaior : l.PassoMenor;
    }
  }
}

// ---- Label projects -----------------------------------------------------------------------------

std::vector<plat::ReportColumn> ColunasEtiqueta() {
  using T = plat::ReportFieldType;
  // LinhaEtiqueta fills these by position, so a column added or moved here must be added or moved
  // there too. The project texts refer to them by name.
  return {{QStringLiteral("CODIGO"), T::Text, 10},      {QStringLiteral("CDPRODUTO"), T::Integer, 0},
          {QStringLiteral("NUMORIGINAL"), T::Text, 18}, {QStringLiteral("DESCRICAO"), T::Text, 50},
          {QStringLiteral("MARCA"), T::Text, 30},       {QStringLiteral("PRECOVENDA"), T::Number, 0},
          {QStringLiteral("PRECO"), T::Text, 20},       {QStringLiteral("TIPOBARRA"), T::Text, 3}};
}

// The price goes out twice: as a number, and as the finished text that the carried projects print.
// A project therefore needs no price formatting of its own.
QVariantList LinhaEtiqueta(const TDadosEtiqueta& d) {
  return {CodigoEtiqueta(d.CdProduto), qlonglong(d.CdProduto), d.NumOriginal, d.Descricao, d.Marca, d.PrecoVenda.toDouble(),
          PrecoEtiqueta(d.PrecoVenda), TipoCodigoBarras(d.NumOriginal)};
}

// The texts are generated once, on the first call, and kept for the life of the program.
const std::vector<TProjetoEtiqueta>& ProjetosEtiquetasCarregados() {
  static const std::vector<TProjetoEtiqueta> projetos = [] {
    std::vector<TProjetoEtiqueta> p;
    for (const TModeloFaixa& f : kFaixas)
      p.push_back({QString::fromLatin1(f.Arquivo), QString::fromLatin1(f.Relatorio), ProjetoFaixa(f)});
    return p;
  }();
  return projetos;
}

// The check with carries makes repeated calls harmless, which matters because each
// ImprimeEtiquetas starts with one. The timestamp is fixed in UTC so that it means the same
// instant in whatever time zone the program runs.
void CarregaProjetosEtiquetas() {
  // The copies carried were made with this version of the program.
  static const QDateTime feitos(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
  for (const TProjetoEtiqueta& p : ProjetosEtiquetasCarregados())
    if (!FonteDeRelatorios().carries(p.Arquivo)) FonteDeRelatorios().carry(p.Arquivo, p.Texto, feitos);
}

void DefineSaidaEtiquetas(TSaidaEtiquetas Nova) { Saida() = std::move(Nova); }

// The test is needed because calling an empty std::function throws.
void SaidaEtiquetas(const plat::LayoutDocument& Documento, const QString& Titulo) {
  if (Saida())
    Saida()(Documento, Titulo);
  else
    plat::LayoutOutput::preview(Documento, nullptr, Titulo);
}

// With no copies to make it returns before building a document, so no empty preview opens. The
// output is called after the last run, so an exception in any run means that nothing is sent.
void ImprimeCopiasDoRelatorio(plat::ReportProject& Projeto, const QString& Relatorio, int Copias, const QString& Titulo) {
  if (Copias <= 0) return;
  plat::LayoutDocument documento(Projeto.pageSetup(Relatorio));
  for (int i = 0; i < Copias; ++i) Projeto.runInto(documento, Relatorio);
  SaidaEtiquetas(documento, Titulo);
}

bool ImprimeEtiquetas(const QString& Arquivo, const QString& Relatorio, const QString& Conexao,
                      const std::vector<TDadosEtiqueta>& Linhas, int Copias,
                      const std::vector<std::pair<QString, QString>>& Parametros, const QString& Titulo) {
  // Must come before CarregaRelatorio, which looks the file up in the report source by name.
  CarregaProjetosEtiquetas();
  plat::ReportTableConnection produto(Conexao, ColunasEtiqueta());
  for (const TDadosEtiqueta& d : Linhas) produto.addRow(LinhaEtiqueta(d));
  using T = plat::ReportFieldType;
  plat::ReportTableConnection empresa(QStringLiteral("RvDs_Empresa"), {{QStringLiteral("NOMEFANTASIA"), T::Text, 50},
                                                                       {QStringLiteral("RAZAOSOCIAL"), T::Text, 50},
                                                                       {QStringLiteral("TELEFONE"), T::Text, 20}});
  // Without an open company record the connection is still handed over, just with no rows.
  if (FrmPrincipal && FrmPrincipal->tb_empresa.Active() && !FrmPrincipal->tb_empresa.IsEmpty()) {
    plat::ClientDataSet& e = FrmPrincipal->tb_empresa;
    empresa.addRow({e.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString(), e.FieldByName(QStringLiteral("RAZAOSOCIAL")).AsString(),
                    e.FieldByName(QStringLiteral("TELEFONE")).AsString()});
  }
  // Declared after the two connections so that it is destroyed before them: it is given their
  // addresses, and they have to outlive it.
  plat::ReportProject projeto;
  // Parameters and connections are set after loading and before the run. Just PrintError is turned
  // into an error box and false; other exceptions pass on to the caller. True does not prove that
  // labels came out: with Copias at 0 nothing is sent and the result is still true.
  try {
    CarregaRelatorio(projeto, Arquivo);
    for (const auto& [nome, valor] : Parametros) projeto.setParameter(nome, valor);
    projeto.setConnection(&produto);
    projeto.setConnection(&empresa);
    ImprimeCopiasDoRelatorio(projeto, Relatorio, Copias, Titulo);
  } catch (const plat::PrintError& e) {
    projeto.close();
    plat::ShowError(e.message());
    return false;
  }
  projeto.close();
  return true;
}

// Hands both buttons back through the reference parameters. No signal is connected here, so the
// caller has to do that. Dialogo owns the buttons and Raiz takes over the row layout.
void BotoesEtiqueta(QWidget* Dialogo, QBoxLayout* Raiz, QPushButton*& Imprimir, QPushButton*& Sair) {
  auto* botoes = new QHBoxLayout;
  Imprimir = new QPushButton(QStringLiteral("&Imprimir"), Dialogo);
  Sair = new QPushButton(QStringLiteral("&Sair"), Dialogo);
  botoes->addWidget(Imprimir);
  botoes->addWidget(Sair);
  Raiz->addLayout(botoes);
}
