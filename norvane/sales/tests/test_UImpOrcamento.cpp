// The quote printouts as built from their records: the text pages (page break, continuation line,
// columns, totals and the weights footer) and the page layout read back from its PDF.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "norvane/sales/UImpOrcamento.h"
#include "norvane/sales/UImpOrcamentoOrcamento_QReport.h"
#include "platform/print/LayoutOutput.h"

using plat::Decimal;

namespace {

Decimal D(const char* t) { return Decimal::fromString(t); }

// Builds a quote whose rows differ only in their number. The amounts are written by hand and must
// stay consistent: 2 x 10 = 20 gross, 2 x 1 = 2 discount, 18 net per row. Totals scale with
// Linhas, so 14 rows give 280, 28 and 252.
TOrcamentoImpressao Orcamento(int Linhas) {
  TOrcamentoImpressao o;
  o.CdOrcamento = 321;
  o.Data = QDate(2026, 12, 14);
  o.Hora = QTime(9, 30);
  o.DataValidade = QDate(2026, 12, 24);
  o.NomeFunc = QStringLiteral("VENDEDOR COM NOME LONGO");
  o.FormaPag = QStringLiteral("A PRAZO");
  o.Prazo = QStringLiteral("30/60/90 DIAS");
  o.QuantidadeItens = Linhas;
  // Counting from 1 gives the code, the original number and the description the same number, which
  // the tests search for.
  for (int i = 1; i <= Linhas; ++i) {
    TLinhaOrcamentoImpressao l;
    l.CdProduto = i;
    l.NumOriginal = QStringLiteral("ORIG%1").arg(i);
    l.Descricao = QStringLiteral("PRODUTO NUMERO %1 COM DESCRICAO COMPRIDA").arg(i);
    l.Localizacao = QStringLiteral("A1");
    l.Unidade = QStringLiteral("UN");
    l.Quantidade = D("2");
    // Differs from the quantity of 2 so that a test can tell the availability column from the
    // quantity column.
    l.Disponivel = D("1");
    l.ValorUnitario = D("10");
    l.Desconto = D("2");
    l.DescontoUnit = D("1");
    l.ValorUnitarioCDesc = D("9");
    l.ValorTotal = D("20");
    l.ValorCDesc = D("18");
    o.Itens.push_back(l);
  }
  o.ValorTotalProdutos = D("20") * Decimal(Linhas);
  // Both fields hold the net amount; the gross one is only in ValorTotalProdutos.
  o.ValorTotal = o.ValorCDesc = D("18") * Decimal(Linhas);
  o.DescontoProdutos = D("2") * Decimal(Linhas);
  o.DescontoTotal = o.DescontoProdutos;
  return o;
}

// Phone and fax differ because the text footer is expected to show the phone alone, while the PDF
// joins both with a slash.
TEmpresaImpressao Empresa() {
  TEmpresaImpressao e;
  e.NomeFantasia = QStringLiteral("LOJA MODELO");
  e.Telefone = QStringLiteral("3333-4444");
  e.Fax = QStringLiteral("3333-5555");
  return e;
}

TCabecalhoImpressao Cliente() {
  TCabecalhoImpressao c;
  c.NomeCliente = QStringLiteral("JOAO DA SILVA");
  c.Endereco = QStringLiteral("RUA A, 10");
  c.Cidade = QStringLiteral("CURITIBA");
  c.Fone = QStringLiteral("9999-0000");
  c.CpfCnpj = QStringLiteral("52998224725");
  c.Bairro = QStringLiteral("CENTRO");
  return c;
}

// Returns the 1-based number of the first line holding the text, or 0 when there is none, so "> 0"
// means present and "== 0" absent. The result can be passed on to d.line.
int LinhaCom(const plat::TextDocument& d, int Pagina, const QString& Texto) {
  const QStringList l = d.lines(Pagina);
  for (int i = 0; i < l.size(); ++i)
    if (l[i].contains(Texto)) return i + 1;
  return 0;
}

// Counts lines, not occurrences: a line holding the text twice counts once. As each product takes
// one line, this gives the number of rows on the page.
int Contem(const plat::TextDocument& d, int Pagina, const QString& Texto) {
  int n = 0;
  for (const QString& l : d.lines(Pagina)) n += l.contains(Texto) ? 1 : 0;
  return n;
}

// One row more than a page holds: 14 stay on page 1 and the fifteenth moves to page 2, with the
// continuation notice on page 1 only.
TEST(UImpOrcamentoTexto, QuinzeLinhasQuebramAPaginaComContinuacao) {
  const plat::TextDocument d = TFrm_ImpOrcamento::Monta(Orcamento(15), Empresa(), Cliente(), {});
  // Stops the test here if the count is wrong, before page 2 is read.
  ASSERT_EQ(d.pageCount(), 2);
  EXPECT_EQ(Contem(d, 1, QStringLiteral("PRODUTO NUMERO")), 14);
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("CONTINUACAO NA PROXIMA PAG.")), 0);
  EXPECT_EQ(Contem(d, 2, QStringLiteral("PRODUTO NUMERO")), 1);
  EXPECT_GT(LinhaCom(d, 2, QStringLiteral("PRODUTO NUMERO 15")), 0);
  EXPECT_EQ(LinhaCom(d, 2, QStringLiteral("CONTINUACAO")), 0);
  // Each page has its header, with its number, and its column header; the totals on the last.
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("Pag:1")), 0);
  EXPECT_GT(LinhaCom(d, 2, QStringLiteral("Pag:2")), 0);
  EXPECT_GT(LinhaCom(d, 2, QStringLiteral("|N. ORIGINAL| QTDE| DISP| DESCRICAO PRODUTO")), 0);
  EXPECT_EQ(LinhaCom(d, 1, QStringLiteral("SUB TOTAL:")), 0);
  EXPECT_GT(LinhaCom(d, 2, QStringLiteral("SUB TOTAL:")), 0);
}

// The other side of the page limit: exactly 14 rows fit, so neither a second page nor a
// continuation notice may appear.
TEST(UImpOrcamentoTexto, QuatorzeLinhasNumaPaginaEColunas) {
  const plat::TextDocument d = TFrm_ImpOrcamento::Monta(Orcamento(14), Empresa(), Cliente(), {});
  ASSERT_EQ(d.pageCount(), 1);
  EXPECT_EQ(LinhaCom(d, 1, QStringLiteral("CONTINUACAO")), 0);
  // Header: the quote, the salesman cut to 12 characters, the customer.
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral(" VD: VENDEDOR COM")), 0);
  EXPECT_EQ(LinhaCom(d, 1, QStringLiteral("VENDEDOR COM NOME")), 0);
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("CLIENTE: JOAO DA SILVA")), 0);
  // A row: the code right-aligned before the first stop, the description cut to 24 characters.
  const int r = LinhaCom(d, 1, QStringLiteral("PRODUTO NUMERO 1 "));
  ASSERT_GT(r, 0);
  const QString linha = d.line(1, r);
  // The original number fills positions 1 to 11, between the bars at 0 and 12. "ORIG1" has five
  // characters, so right-aligned it starts at 7.
  EXPECT_EQ(linha.mid(7, 6), QStringLiteral("ORIG1|"));
  EXPECT_EQ(linha.at(0), QLatin1Char('|'));
  EXPECT_TRUE(linha.contains(QStringLiteral("PRODUTO NUMERO 1 COM DES|")));
  EXPECT_TRUE(linha.contains(QStringLiteral("10,00")));
  EXPECT_TRUE(linha.contains(QStringLiteral("18,00")));
  // Totals: gross 280, discounts 28, to pay 252.
  const QString totais = d.line(1, LinhaCom(d, 1, QStringLiteral("SUB TOTAL:")));
  EXPECT_TRUE(totais.contains(QStringLiteral("280,00")));
  // "280,00" does not contain "28,00", so the discount has to be printed on its own for this to
  // pass.
  EXPECT_TRUE(totais.contains(QStringLiteral("28,00")));
  EXPECT_TRUE(totais.contains(QStringLiteral("252,00")));
  // Footer: no weights; the terms cut to 9 characters.
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("|OBS: ")), 0);
  EXPECT_EQ(LinhaCom(d, 1, QStringLiteral("PESO TOTAL")), 0);
  // The ninth character of "30/60/90 DIAS" is the space after 90, so "DIAS" is dropped entirely.
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("VALIDADE: 24/12/2026   PRAZO ENTREGA :_______     CONDIÇÕES:30/60/90     VISTO: ")), 0);
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("LOJA MODELO - 3333-4444  AGRADECEMOS A PREFERENCIA!")), 0);
}

// Prints the same two-row quote under different options, changing one option at a time from the
// defaults.
TEST(UImpOrcamentoTexto, RodapeComPesosEVariantes) {
  TOrcamentoImpressao o = Orcamento(2);
  o.PesoTotalBruto = D("12.5");
  o.PesoTotalLiq = D("10");
  plat::TextDocument d = TFrm_ImpOrcamento::Monta(o, Empresa(), Cliente(), {});
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("OBS: PESO TOTAL BRUTO: 12,50Kg,  PESO TOTAL LIQ: 10,00Kg.")), 0);
  // A longer page header moves everything down one line.
  const int semTitulo = LinhaCom(d, 1, QStringLiteral("PRODUTO NUMERO 1 "));
  TOpcoesImpressaoOrcamento completo;
  completo.TituloCompleto = true;
  d = TFrm_ImpOrcamento::Monta(o, Empresa(), Cliente(), completo);
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("CPF/CNPJ: 52998224725")), 0);
  EXPECT_EQ(LinhaCom(d, 1, QStringLiteral("PRODUTO NUMERO 1 ")), semTitulo + 1);
  // The product codes of one profile; the available stock of another.
  TOpcoesImpressaoOrcamento quela;
  quela.QuelaMoti = true;
  d = TFrm_ImpOrcamento::Monta(o, Empresa(), Cliente(), quela);
  EXPECT_GT(LinhaCom(d, 1, QStringLiteral("CODIGO |")), 0);
  // The digit matters: the heading "N. ORIGINAL" would not match "ORIG1", so this looks only at
  // the row's value.
  EXPECT_EQ(LinhaCom(d, 1, QStringLiteral("ORIG1")), 0);
  TOpcoesImpressaoOrcamento bravelo;
  bravelo.Bravelo = true;
  d = TFrm_ImpOrcamento::Monta(o, Empresa(), Cliente(), bravelo);
  const QString linha = d.line(1, LinhaCom(d, 1, QStringLiteral("PRODUTO NUMERO 1 ")));
  // With bars at 0, 12, 18 and 24, positions 19 to 23 are the field under " DISP". The expected 1
  // is Disponivel; the quantity would read 2.
  EXPECT_EQ(linha.mid(19, 5).trimmed(), QStringLiteral("1"));  // the availability column
}

// A row counter of one byte would wrap 300 to 44. At 14 rows a page, 21 pages take 294 rows and
// page 22 takes the last 6.
TEST(UImpOrcamentoTexto, OrcamentoLongoImprimeTodasAsLinhas) {
  // More rows than a byte counts.
  const plat::TextDocument d = TFrm_ImpOrcamento::Monta(Orcamento(300), Empresa(), Cliente(), {});
  int linhas = 0;
  for (int p = 1; p <= d.pageCount(); ++p) linhas += Contem(d, p, QStringLiteral("PRODUTO NUMERO"));
  EXPECT_EQ(linhas, 300);
  EXPECT_EQ(d.pageCount(), 22);
  EXPECT_GT(LinhaCom(d, 22, QStringLiteral("PRODUTO NUMERO 300")), 0);
}

// Writes the layout to a PDF and returns the text that pdftotext extracts from it. The tool must
// be on the path; if it cannot start, the result is empty and the caller's text checks fail. The
// static folder lasts until the program exits, and each call reuses the same file name.
QString TextoDoPdf(const plat::LayoutDocument& Doc) {
  static QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("orcamento.pdf"));
  plat::LayoutOutput::writePdf(Doc, pdf);
  QProcess p;
  // "-layout" keeps the text arranged as on the page, and the last "-" sends it to standard
  // output, which is read below.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(UImpOrcamentoLayout, PdfComCabecalhoLinhasETotais) {
  TOrcamentoImpressao o = Orcamento(3);
  // Three rows net 3 x 18 = 54, the expected subtotal; the further discount of 4 leaves 50, set by
  // hand on the next line as the expected total.
  o.Desconto = D("4");
  o.ValorCDesc = D("50");
  // The customer reaches this layout through these labels, not through Cliente() as in the text
  // pages.
  TLabelsPedido l;
  l.Lab_cdcliente = QStringLiteral("12");
  l.Lab_nomecliente = QStringLiteral("JOAO DA SILVA");
  l.Lb_Observacao = QStringLiteral("PESO TOTAL BRUTO: 3Kg, PESO TOTAL LÍQUIDO: 2Kg. ENTREGAR CEDO");
  const QString t = TextoDoPdf(TFrmImpOrcamentoOrcamento_QReport::Monta(o, Empresa(), QStringLiteral("RUA B, 5 - CENTRO"), l));
  // Each text is checked separately and named on failure, so one run reports all that are missing.
  for (const char* esperado : {"LOJA MODELO", "RUA B, 5 - CENTRO", "3333-4444/3333-5555", "Nº ORCAMENTO:", "321",
                               "VALIDADE ORC.:", "24/12/2026", "ORÇAMENTO", "DESCRIÇÃO DO PRODUTO", "VAL TOTAL",
                               "PRODUTO NUMERO 3", "ENTREGAR CEDO", "SUB-TOTAL:", "54,00", "VALOR TOTAL:", "50,00",
                               "FORMA PGTO:", "A PRAZO", "AGRADECEMOS A PREFERÊNCIA!", "JOAO DA SILVA"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
  // The line's "VAL TOTAL" is its total before the discount.
  EXPECT_TRUE(t.contains(QStringLiteral("20,00")));
}

}  // namespace
