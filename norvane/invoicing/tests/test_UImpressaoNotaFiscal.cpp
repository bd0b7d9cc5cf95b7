// The paper invoice on the text page, read back line by line (texts, columns, pitch and bold), and
// its print entry in the invoice window on a real database: the coupon CFOP question first, the
// menu question, a cancelled printer setup that prints and asks nothing, a page setting of 0
// refused, the layout previewed and then asked about (its PDF read back).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/invoicing/UCorreNotaFiscal.h"
#include "norvane/invoicing/UImpCorreNotaFiscal.h"
#include "norvane/invoicing/UImpressaoNotaFiscal.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalEditavelImpressao.h"
#include "norvane/invoicing/UNotaFiscalEditavelNumero.h"
#include "norvane/invoicing/UNotaFiscalEditavel_NFNormal.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/tests/LayoutDeTeste.h"
#include "norvane/invoicing/UimpNotaFiscal_QReport.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::Pitch;

namespace {

// Amounts are parsed from text, so a value such as 1234.5 enters the tests as an exact decimal and
// never passes through a binary float.
Decimal D(const char* t) { return Decimal::fromString(t); }

// A clean layout: header keys on lines 1-8, product lines from line 10, service lines from line 30,
// the goods discount on line 28, the foot from line 45.
TPosicoesNota PosicoesNG() {
  TPosicoesNota p;
  const std::pair<const char*, std::pair<int, int>> pos[] = {
      {"NOTA FISCAL CIMA", {1, 100}}, {"SAIDA", {1, 60}},         {"ENTRADA", {1, 70}},      {"NATUREZA", {2, 1}},
      {"CFOP", {2, 40}},              {"IE SUBST TRIB", {2, 60}}, {"NOME", {3, 1}},          {"CNPJ", {3, 80}},
      {"ENDERECO", {4, 1}},           {"BAIRRO", {4, 60}},        {"CEP", {4, 100}},         {"MUNICIPIO", {5, 1}},
      {"FONE", {5, 60}},              {"UF", {5, 100}},           {"IE", {6, 1}},            {"DT EMI", {6, 60}},
      {"DT SAI/ENT", {7, 1}},         {"H SAI", {7, 60}},         {"FATURA", {8, 1}},        {"CODIGO", {10, 1}},
      {"DESCRICAO", {10, 12}},        {"NCM", {10, 36}},          {"SITUACAO", {10, 48}},    {"UNIDADE", {10, 53}},
      {"CFOP ITEM", {10, 57}},        {"QUANTIDADE", {10, 75}},   {"UNITARIO", {10, 90}},    {"TOTAL", {10, 105}},
      {"ALIQUOTA ICMS", {10, 115}},   {"ALIQUOTA IPI", {10, 122}}, {"VAL IPI", {10, 130}},   {"DESCONTO", {28, 1}},
      {"DESCRICAO SERV", {30, 1}},    {"QUANT SERV", {30, 60}},   {"VALOR SERV UNIT", {30, 80}}, {"VALOR SERV", {30, 100}},
      {"DESCONTO SERV", {44, 1}},     {"ISS", {45, 1}},           {"TOTAL SERVICOS", {45, 30}}, {"BASE ICMS", {46, 1}},
      {"ICMS", {46, 30}},             {"BASE ICMS SUB", {46, 60}}, {"ICMS SUB", {46, 90}},    {"FRETE", {47, 1}},
      {"SEGURO", {47, 30}},           {"DESPESAS", {47, 60}},     {"TOTAL IPI", {47, 90}},   {"TOTAL PRODUTOS", {48, 1}},
      {"TOTAL NOTA", {48, 30}},       {"T NOME", {50, 1}},        {"T FRETE", {50, 60}},     {"T PLACA", {50, 80}},
      {"T UF PLACA", {50, 100}},      {"T CNPJ", {51, 1}},        {"T ENDERECO", {51, 30}},  {"T MUNICIPIO", {51, 80}},
      {"T UF", {51, 110}},            {"T IE", {52, 1}},          {"T QUANTIDADE", {52, 30}}, {"T ESPECIE", {52, 50}},
      {"T MARCA", {52, 70}},          {"T NUMERO", {52, 90}},     {"T PESO BRUTO", {53, 1}}, {"T PESO LIQUIDO", {53, 30}},
      {"NOTAS", {55, 1}},             {"LEI", {55, 80}},          {"FOLHA", {62, 1}},        {"NOTA FISCAL", {62, 100}},
      {"RISCO NOTA FISCAL NUM", {64, 1}}, {"NOTA FISCAL NUM", {64, 40}}};
  // The fourth argument of Define is left out here, which leaves the key printed; a test that
  // wants a key kept off the paper defines it again with false.
  for (const auto& [k, lc] : pos) p.Define(QString::fromLatin1(k), lc.first, lc.second);
  return p;
}

TPosicoesNota PosicoesNS() {
  TPosicoesNota p;
  const std::pair<const char*, std::pair<int, int>> pos[] = {
      {"NOTA FISCAL CIMA", {1, 100}}, {"DT EMI", {2, 1}},       {"NOME", {3, 1}},        {"ENDERECO", {4, 1}},
      {"BAIRRO", {5, 1}},             {"MUNICIPIO", {5, 40}},   {"UF", {5, 80}},         {"CNPJ", {6, 1}},
      {"IE", {6, 40}},                {"FATURA", {7, 1}},       {"QUANT SERV", {9, 8}},  {"DESCRICAO SERV", {9, 12}},
      {"VALOR SERV UNIT", {9, 90}},   {"VALOR SERV", {9, 110}}, {"DESCONTO SERV", {28, 1}}, {"TOTAL NOTA", {29, 1}},
      {"ALIQUOTA ISS", {29, 40}},     {"ISS", {29, 60}},        {"OBS", {30, 1}}};
  for (const auto& [k, lc] : pos) p.Define(QString::fromLatin1(k), lc.first, lc.second);
  return p;
}

// One goods row whose texts are longer than their printed width: the description passes 23
// characters and the NCM has 11 digits where 10 are printed. The quantity is 1, so the unit price
// and the total are the same unless a test changes one of them.
TLinhaNotaImpressa Linha(int i, const char* Total = "10") {
  TLinhaNotaImpressa l;
  l.Codigo = QStringLiteral("C%1").arg(i);
  l.Descricao = QStringLiteral("PRODUTO NUMERO %1 COM NOME LONGO").arg(i);
  l.NCM = QStringLiteral("84713012999");
  l.Situacao = QStringLiteral("000");
  l.Unidade = QStringLiteral("UN");
  l.CFOP = QStringLiteral("5102");
  l.Quant = D("1");
  l.ValorUnit = D(Total);
  l.ValorTotal = D(Total);
  l.ICMS = D("18");
  return l;
}

// An invoice held in memory, with no database behind it. The header totals are fixed and do not
// follow the number of rows asked for, so a test may vary the rows and still expect 1234,50 at the
// foot.
TNotaParaImpressao Nota(int Produtos, int Servicos = 0) {
  TNotaParaImpressao n;
  n.Campos.insert(QStringLiteral("NUMNOTA"), plat::Value("123"));
  n.Campos.insert(QStringLiteral("SAIDAENTRADA"), plat::Value("S"));
  n.Campos.insert(QStringLiteral("NATUREZA"), plat::Value("VENDA"));
  // Sixty letters, more than the 54 that are printed, so the cut of the name shows.
  n.Campos.insert(QStringLiteral("NOME"), plat::Value(QString(60, QLatin1Char('N'))));
  n.Campos.insert(QStringLiteral("DTEMISSAO"), plat::Value(QDate(2026, 3, 4)));
  n.Campos.insert(QStringLiteral("HSAIDA"), plat::Value(QDateTime(QDate(2026, 3, 4), QTime(9, 5))));
  n.Campos.insert(QStringLiteral("VALORTOTALNOTA"), plat::Value(D("1234.5")));
  n.Campos.insert(QStringLiteral("VALORTOTALPRODUTOS"), plat::Value(D("1234.5")));
  n.Campos.insert(QStringLiteral("BASECALCICMS"), plat::Value(D("1000")));
  n.Campos.insert(QStringLiteral("VALORTOTALSERVICOS"), plat::Value(D("80")));
  n.Campos.insert(QStringLiteral("VALORISS"), plat::Value(D("4")));
  n.Campos.insert(QStringLiteral("DESCONTO"), plat::Value(D("5")));
  n.Campos.insert(QStringLiteral("PESOBRUTOTRANSP"), plat::Value(D("3.5")));
  // Five lines, because the goods invoice prints three or five of them depending on the LEI key;
  // with fewer lines the two cases would look alike.
  n.Campos.insert(QStringLiteral("DADOSADICIONAIS"), plat::Value("LINHA 1\r\nLINHA 2\r\nLINHA 3\r\nLINHA 4\r\nLINHA 5"));
  n.CFOPCabecalho = QStringLiteral("5102");
  for (int i = 1; i <= Produtos; ++i) n.Produtos.push_back(Linha(i));
  for (int i = 1; i <= Servicos; ++i) {
    TLinhaNotaImpressa s;
    s.Descricao = QStringLiteral("SERVICO %1").arg(i);
    s.CFOP = QStringLiteral("5933");
    s.Quant = D("2");
    // Two at 20 give 40 a row, so the usual two services add up to the 80 set above as the
    // services total.
    s.ValorUnit = D("20");
    s.ValorTotal = D("40");
    n.Servicos.push_back(s);
  }
  n.ItensPorPagina = 10;
  n.ItensServicoPorPagina = 5;
  n.AliquotaISS = D("5");
  n.MensagemLei = {QStringLiteral("LEI UM"), QStringLiteral("LEI DOIS"), QStringLiteral("LEI TRES")};
  // Both layouts are filled in, so the same invoice can go through the goods routine or the
  // services routine.
  n.PosicoesProdutos = PosicoesNG();
  n.PosicoesServicos = PosicoesNS();
  return n;
}

plat::TextDocument Goods(const TNotaParaImpressao& n) {
  plat::TextDocument d(PaginaNotaProdutos());
  ImprimeNotaProdutos(d, n);
  return d;
}

// The column (1-based, in lines()) where a text starts on a line; 0 when absent.
int Coluna(const plat::TextDocument& d, int Pagina, int Linha, const QString& Texto) {
  // A miss gives -1 from indexOf and so 0 here, which is no valid column. Tests that go on to read
  // the style at the result therefore assert first that it is above 0. When the text occurs more
  // than once, the leftmost one counts.
  return int(d.line(Pagina, Linha).indexOf(Texto)) + 1;
}

TEST(UImpressaoNotaFiscalTexto, OnzeLinhasNumaFolhaDozeEmDuas) {
  {
    const plat::TextDocument d = Goods(Nota(11));
    EXPECT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.line(1, 62).trimmed().left(9), QStringLiteral("Folha 1/1"));
    EXPECT_TRUE(d.line(1, 20).startsWith(QStringLiteral("C11")));
    EXPECT_FALSE(d.plainText().contains(QStringLiteral("XXXXXXX")));
  }
  const plat::TextDocument d = Goods(Nota(12));
  ASSERT_EQ(d.pageCount(), 2);
  EXPECT_TRUE(d.line(1, 20).startsWith(QStringLiteral("C11")));
  EXPECT_TRUE(d.line(2, 10).startsWith(QStringLiteral("C12")));
  // The second page holds just the one row left over; rows of page 1 are not repeated.
  EXPECT_FALSE(d.line(2, 11).startsWith(QStringLiteral("C")));
  EXPECT_TRUE(d.line(1, 62).startsWith(QStringLiteral("Folha 1/2")));
  EXPECT_TRUE(d.line(2, 62).startsWith(QStringLiteral("Folha 2/2")));
  // Page 1: every total struck out (bold where the value is bold), no strike-out of the number.
  for (int l : {45, 46, 47, 48}) EXPECT_TRUE(d.line(1, l).contains(QStringLiteral("XXXXXXX"))) << l;
  // The currency sign goes with a real value, as in the "R$ 1000,00" of the last page, so a
  // struck-out tax base must not show it.
  EXPECT_FALSE(d.line(1, 46).contains(QStringLiteral("R$")));
  EXPECT_TRUE(d.styleAt(1, 48, Coluna(d, 1, 48, QStringLiteral("XXXXXXX"))).bold);  // TOTAL PRODUTOS
  EXPECT_FALSE(d.styleAt(1, 47, 1).bold);                                              // FRETE
  EXPECT_TRUE(d.line(1, 64).trimmed().isEmpty());
  // The page that continues the first: the form's number struck out, the invoice's printed.
  const int risco = Coluna(d, 2, 64, QStringLiteral("XXXXXX"));
  ASSERT_EQ(risco, 1);
  EXPECT_EQ(d.styleAt(2, 64, risco).pitch, Pitch::Expanded);
  EXPECT_TRUE(d.styleAt(2, 64, risco).bold);
  const int numero = Coluna(d, 2, 64, QStringLiteral("0000123"));
  ASSERT_GT(numero, 0);
  EXPECT_TRUE(d.styleAt(2, 64, numero).bold);
  EXPECT_EQ(d.styleAt(2, 64, numero).pitch, Pitch::Expanded);
  // The values on the last page.
  EXPECT_TRUE(d.line(2, 48).startsWith(QStringLiteral("1234,50")));
  EXPECT_TRUE(d.line(2, 46).startsWith(QStringLiteral("R$ 1000,00")));
  EXPECT_TRUE(d.line(2, 53).startsWith(QStringLiteral("3,50Kg")));
}

// Follows one page through its header, one goods row and the discount line, checking the cuts, the
// alignment and the pitch of each piece. Pitch matters as much as text here, since a wrong one
// shifts everything that is measured in columns.
TEST(UImpressaoNotaFiscalTexto, CabecalhoLinhasEPitch) {
  TNotaParaImpressao n = Nota(1);
  // The unit price stays at 10, so 1234,50 appears once on the row and the search below lands on
  // the total, not on the price.
  n.Produtos[0].ValorTotal = D("1234.5");
  const plat::TextDocument d = Goods(n);
  // The number padded to 7 digits, expanded.
  const int num = Coluna(d, 1, 1, QStringLiteral("0000123"));
  ASSERT_GT(num, 0);
  EXPECT_EQ(d.styleAt(1, 1, num).pitch, Pitch::Expanded);
  // "X" at the outgoing key, at 10 cpi; none at the incoming one.
  EXPECT_EQ(d.line(1, 1).indexOf(QLatin1Char('X')), 59);
  // styleAt counts columns from 1 while indexOf counts from 0, hence 60 here for the position 59
  // above.
  EXPECT_EQ(d.styleAt(1, 1, 60).pitch, Pitch::Cpi10);
  EXPECT_EQ(d.line(1, 3).trimmed(), QString(54, QLatin1Char('N')));
  EXPECT_EQ(d.styleAt(1, 3, 1).pitch, Pitch::Cpi12);
  EXPECT_TRUE(d.line(1, 7).contains(QStringLiteral("09:05")));
  EXPECT_TRUE(d.line(1, 6).contains(QStringLiteral("04/03/2026")));
  // The line: description cut at 23, the product's NCM at 10, the value right-aligned with its comma.
  const QString l = d.line(1, 10);
  // The trailing space is part of the check: the 23 characters end in "NO", and without the cut an
  // M would follow.
  EXPECT_TRUE(l.contains(QStringLiteral("PRODUTO NUMERO 1 COM NO ")));
  EXPECT_FALSE(l.contains(QStringLiteral("NOME LONGO")));
  // The eleventh digit, a 9, would stand where this text expects a space, so the match fails if
  // the NCM is not cut at ten.
  EXPECT_TRUE(l.contains(QStringLiteral("8471301299 ")));
  const int total = Coluna(d, 1, 10, QStringLiteral("1234,50"));
  ASSERT_GT(total, 0);
  EXPECT_EQ(d.styleAt(1, 10, total).pitch, Pitch::Cpi12);
  // Ends at its column (105), measured at 12 cpi: 7 characters take about 6 columns.
  EXPECT_GE(total + 6, 104);
  // With a start near column 99, 99 + 6 gives 105. The two limits accept a start from 98 to 100,
  // which leaves one column for rounding between pitches.
  EXPECT_LE(total + 6, 106);
  const int aliquota = Coluna(d, 1, 10, QStringLiteral("18,00"));
  ASSERT_GT(aliquota, 0);
  EXPECT_EQ(d.styleAt(1, 10, aliquota).pitch, Pitch::Compressed);
  // The goods discount line at 12 cpi.
  EXPECT_EQ(d.line(1, 28).trimmed(), QStringLiteral("VALOR TOTAL DO DESCONTO PRODUTOS .........   5,00"));
}

// A key can be missing from the paper in two ways: defined with the print flag false, or not
// defined at all. Both must leave its text out, with no fallback position.
TEST(UImpressaoNotaFiscalTexto, PosicaoNaoImpressaOuAusenteNaoImprime) {
  TNotaParaImpressao n = Nota(1);
  // Defining a key a second time replaces its earlier entry, which is how this test and the next
  // switch off single keys of the shared layout.
  n.PosicoesProdutos.Define(QStringLiteral("NATUREZA"), 2, 1, false);
  n.PosicoesProdutos.Define(QStringLiteral("CODIGO"), 10, 1, false);
  const plat::TextDocument d = Goods(n);
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("VENDA")));
  EXPECT_FALSE(d.line(1, 10).contains(QStringLiteral("C1 ")));
  // A key with no row at all prints nothing either.
  TNotaParaImpressao semChave = Nota(1);
  semChave.PosicoesProdutos = TPosicoesNota();
  semChave.PosicoesProdutos.Define(QStringLiteral("FOLHA"), 5, 1);
  const plat::TextDocument v = Goods(semChave);
  // The whole page is compared, not one line, so a value printed at some default position would
  // make this fail.
  EXPECT_EQ(v.plainText().simplified(), QStringLiteral("Folha 1/1"));
}

TEST(UImpressaoNotaFiscalTexto, NotasELei) {
  // "LEI" printed: three lines of additional data and the footer message.
  TNotaParaImpressao n = Nota(1);
  plat::TextDocument d = Goods(n);
  EXPECT_TRUE(d.line(1, 55).startsWith(QStringLiteral("LINHA 1")));
  EXPECT_TRUE(d.line(1, 57).startsWith(QStringLiteral("LINHA 3")));
  // The fourth line of the data is dropped, not moved elsewhere, while LEI is printed.
  EXPECT_TRUE(d.line(1, 58).trimmed().isEmpty());
  EXPECT_EQ(d.styleAt(1, 55, 1).pitch, Pitch::Compressed);
  EXPECT_TRUE(d.line(1, 55).contains(QStringLiteral("LEI UM")));
  EXPECT_TRUE(d.line(1, 57).contains(QStringLiteral("LEI TRES")));
  // "LEI" kept out: five lines of additional data, no footer message.
  n.PosicoesProdutos.Define(QStringLiteral("LEI"), 55, 80, false);
  d = Goods(n);
  EXPECT_TRUE(d.line(1, 59).startsWith(QStringLiteral("LINHA 5")));
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("LEI UM")));
  // A bill's invoice leaves the form's own numbers alone.
  n.FaturaAutomatica = true;
  d = Goods(n);
  EXPECT_FALSE(d.line(1, 62).contains(QStringLiteral("0000123")));
}

// Services can be printed in two places: below the goods on the 72-line invoice, or alone on the
// 36-line one. The two routines use different layouts, so each is checked against its own
// positions.
TEST(UImpressaoNotaFiscalTexto, ServicosNaNotaDeProdutosENaNotaDeServicos) {
  // Goods invoice with services at their positions; CFOP header + "/" + the service CFOP.
  TNotaParaImpressao n = Nota(2, 2);
  n.Campos.insert(QStringLiteral("DESCONTOSERV"), plat::Value(D("3")));
  plat::TextDocument d = Goods(n);
  EXPECT_TRUE(d.line(1, 2).contains(QStringLiteral("5102/5933")));
  EXPECT_TRUE(d.line(1, 31).startsWith(QStringLiteral("SERVICO 2")));
  EXPECT_TRUE(d.line(1, 30).contains(QStringLiteral("2,0")));
  // Service quantities have one decimal. The line before would also accept 2,00, so this one rules
  // out the second zero.
  EXPECT_FALSE(d.line(1, 30).contains(QStringLiteral("2,00")));
  EXPECT_EQ(d.line(1, 44).trimmed(), QStringLiteral("VALOR TOTAL DO DESCONTO SERVIÇOS ........   3,00"));
  // The services invoice: 36-line pages, ItensServicoPorPagina + 1 lines a page.
  n = Nota(0, 36);
  // The setting of 17 gives 18 rows a page, so 36 services fill exactly two pages. A page break
  // made too early, after a full last page, would show up as a third page.
  n.ItensServicoPorPagina = 17;
  // The page size belongs to the document, so the services invoice needs a new one; the goods
  // document still has its 72 lines.
  d = plat::TextDocument(PaginaNotaServicos());
  ImprimeNotaServicos(d, n);
  EXPECT_EQ(d.settings().lines, 36);
  ASSERT_EQ(d.pageCount(), 2);
  EXPECT_TRUE(d.line(1, 26).contains(QStringLiteral("SERVICO 18")));
  EXPECT_TRUE(d.line(2, 26).contains(QStringLiteral("SERVICO 36")));
  EXPECT_TRUE(d.line(1, 29).startsWith(QStringLiteral("XXXXXXX")));
  EXPECT_TRUE(d.styleAt(1, 29, 1).bold);
  EXPECT_TRUE(d.line(1, 29).contains(QStringLiteral("XX ")));
  EXPECT_TRUE(d.line(1, 33).startsWith(QStringLiteral("LINHA 4")));
  // The total printed here is the services total, 80, although the key is TOTAL NOTA and the
  // invoice total in the fields is 1234.5.
  EXPECT_TRUE(d.line(2, 29).startsWith(QStringLiteral("80,00")));
  EXPECT_TRUE(d.line(2, 29).contains(QStringLiteral("5,00")));
  EXPECT_TRUE(d.line(2, 1).contains(QStringLiteral("0000123")));
  // The customer's name is repeated on the continuation page.
  EXPECT_TRUE(d.line(2, 3).startsWith(QStringLiteral("NNNN")));
}

// ConfereItensPorPagina returns an empty text when the setting is usable and a message naming the
// setting when it is zero or negative. Its second argument picks the invoice: with true the
// services setting is checked and a bad goods setting is ignored.
TEST(UImpressaoNotaFiscalTexto, ItensPorPaginaZeroRecusado) {
  TNotaParaImpressao n = Nota(1, 1);
  EXPECT_TRUE(ConfereItensPorPagina(n, false).isEmpty());
  n.ItensPorPagina = 0;
  // The closing parenthesis is needed in the match, because the name of the goods setting is also
  // the beginning of the services one and would be found in either message.
  EXPECT_TRUE(ConfereItensPorPagina(n, false).contains(QStringLiteral("QUANT_ITENS_IMP_NF)")));
  EXPECT_TRUE(ConfereItensPorPagina(n, true).isEmpty());
  n.ItensServicoPorPagina = -1;
  EXPECT_TRUE(ConfereItensPorPagina(n, true).contains(QStringLiteral("QUANT_ITENS_IMP_NF_SERVICO")));
}

// ---- The print entry of the window, on a database


struct UImpressaoNotaFiscalJanela : ::testing::Test {
  // The database is declared before the window, so it is destroyed after it; the window holds a
  // pointer to this connection and must not outlive it.
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
  std::unique_ptr<TFrmNotaFiscalEditavel> w;

  void SetUp() override {
    db->execute("UPDATE EMPRESA SET UF = 'SP', NOMEFANTASIA = 'LOJA BOA', ENDERECO = 'RUA A'");
    // Fixes the values the tests read back: invoice number 123, ten rows a page, and 'S' for the
    // text page. One test changes this last setting to 'N' to reach the layout with the preview
    // window.
    db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 123, QUANT_ITENS_IMP_NF = 10, IMP_NOTAFISCAL_MATRICIAL = 'S'");
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (1, '5102', 'VENDA')");
    // The second CFOP, 6929, is the one that brings up the coupon question; the invoice starts
    // with the first, so other tests do not meet it.
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (2, '6929', 'CUPOM')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (1, 'CLIENTE UM', 'J')");
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, NCM, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO, "
                "PRECOVENDA, CDCFOP) VALUES (1, 'PARAFUSO', 'P-1', '73181500', 10, 10, 10, 1234.5, 1)");
    w = std::make_unique<TFrmNotaFiscalEditavel>(&db.connection());
    // These are global variables, not members of the window, so they keep their values from one
    // test to the next unless set. The value 1 here makes the window count as opened from the
    // menu, which adds a question before printing.
    ModoNotaDoMenu = 1;
    ModoNotaEditavel = 1;
    ModoManutencaoNota = 0;
    // The invoice must exist before its fields are written, so this comes before the assignments
    // below and stops the setup if it fails.
    ASSERT_TRUE(w->CriaNota(0, 0, QStringLiteral("E")));
    auto f = [this](const char* c) -> plat::Field& { return w->Tb_NotaSaida.FieldByName(QString::fromLatin1(c)); };
    f("CDCLIENTE").SetAsInteger(1);
    f("NOME").SetAsString(QStringLiteral("CLIENTE UM"));
    f("UF").SetAsString(QStringLiteral("SP"));
    f("TIPOCLIENTE").SetAsString(QStringLiteral("J"));
    f("CDCFOP").SetAsInteger(1);
    PermiteInserirItem = 1;
    ASSERT_TRUE(w->Nota().NovoItemProduto());
    w->Nota().PreencheItemProduto(1, Decimal());
    // The order matters: first the quantity, then the row, then the invoice totals, each step
    // working on the result of the one before. One unit at 1234.5 gives the 1234,50 that the
    // printed pages are searched for.
    w->Tb_ItensNota.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("1"));
    ASSERT_TRUE(w->Nota().CalculaItemProduto());
    w->Nota().CalculaTotais();
  }
  void TearDown() override {
    // The setup hook and the preview handler are static and would carry over into the next test,
    // along with captured references to locals that are gone. Empty functions remove them, and the
    // real setup dialog is used again.
    TFrmNotaFiscalEditavelImpressao::DefineConfiguraImpressora({});
    plat::TextPrintJob::setPreviewHandler({});
    w.reset();
    ModoNotaDoMenu = 0;
  }
  QString estoque() { return db->scalar("SELECT ESTOQUE FROM PRODUTO WHERE CDPRODUTO = 1").asString(); }
  // Joins two columns into one short text so that both are checked at once: "SN" before the print
  // is confirmed, "NS" after it. A cancelled invoice reads "SN" again, so tests of cancelling also
  // look at the stock.
  QString situacao() {
    return db->scalar("SELECT SITUACAO || BAIXADO_PROD FROM NOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNotaAtual}})
        .asString();
  }
};

// The coupon question comes before the menu question. With No as the answer the print returns
// false, and the count of one dialog shows that neither the menu question nor anything after it
// was reached.
TEST_F(UImpressaoNotaFiscalJanela, CfopDeCuponsPerguntadoPrimeiroENaoParaTudo) {
  w->Tb_NotaSaida.FieldByName(QStringLiteral("CDCFOP")).SetAsInteger(2);
  dialogos.expect(DialogKind::Warning, DialogResult::No);
  EXPECT_FALSE(TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*w));
  EXPECT_EQ(dialogos.last().text, PerguntaCfopCupons);
  EXPECT_EQ(dialogos.count(), 1);
  EXPECT_EQ(situacao(), QStringLiteral("SN"));
}

TEST_F(UImpressaoNotaFiscalJanela, PerguntaDoMenuSoNaJanelaDoMenuEConfiguracaoCanceladaNaoPergunta) {
  // From the menu: the question, then the setup, cancelled: nothing more is asked or done.
  plat::test::ModalScript modais;
  // The dialog blocks until it is closed, so the step that closes it has to be queued before the
  // print is called.
  modais.then([](QWidget* m) {
    auto* s = qobject_cast<plat::PrinterSetupDialog*>(m);
    ASSERT_NE(s, nullptr);
    s->cancelButton()->click();
  });
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  EXPECT_FALSE(TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*w));
  EXPECT_EQ(dialogos.count(), 1);
  EXPECT_EQ(dialogos.last().text, PerguntaDadosCorretos);
  EXPECT_EQ(modais.pending(), 0);
  // Cancelling the setup leaves the invoice unconfirmed and the stock at 10, so the same invoice
  // can be printed again in the second half.
  EXPECT_EQ(situacao(), QStringLiteral("SN"));
  EXPECT_EQ(estoque(), QStringLiteral("10"));
  // Opened by another subsystem: no menu question; the print confirmed, then the question after it.
  ModoNotaDoMenu = 0;
  QString impresso;
  // The hook stands in for the setup dialog: returning true counts as confirmed, and the preview
  // flag sends the page to the handler below instead of a printer.
  TFrmNotaFiscalEditavelImpressao::DefineConfiguraImpressora([](plat::TextPrintJob& j, QWidget*) {
    j.setPreview(true);
    return true;
  });
  plat::TextPrintJob::setPreviewHandler([&](const plat::TextDocument& d, QWidget*) {
    impresso = d.plainText();
    EXPECT_EQ(d.settings().lines, 72);
    // The print still counts as made after this false: the question follows and
    // ImprimeNotaDaJanela returns true.
    return false;
  });
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  EXPECT_TRUE(TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*w));
  // The count runs on from the first half: one menu question there, one question after printing
  // here.
  EXPECT_EQ(dialogos.count(), 2);
  EXPECT_EQ(dialogos.last().text, PerguntaNotaImpressa(QStringLiteral("123")));
  EXPECT_TRUE(impresso.contains(QStringLiteral("0000123")));
  EXPECT_TRUE(impresso.contains(QStringLiteral("1234,50")));
  EXPECT_EQ(situacao(), QStringLiteral("NS"));
  // Answering Yes is what confirms the invoice, and it takes the one unit sold from the stock, 10
  // to 9.
  EXPECT_EQ(estoque(), QStringLiteral("9"));
}

// One invoice with a product and a service is printed under both values of
// IMPRIME_NF_SOMENTE_SERVICO. The setting decides between the 72-line invoice with both rows and
// the 36-line one with the service alone.
TEST_F(UImpressaoNotaFiscalJanela, NotaComServicosSoServicosNaNotaDeServicos) {
  db->execute("UPDATE CONFIGURACAO SET IMPRIME_SERVICO_NF = 'S', QUANT_ITENS_IMP_NF_SERVICO = 5");
  db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO) VALUES (3, '5933', 'SERVICO')");
  db->execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, VALOR) VALUES (7, 'TROCA DE OLEO', 30)");
  PermiteInserirItem = 1;
  ASSERT_TRUE(w->Nota().NovoItemServico());
  w->Nota().PreencheItemServico(7, QString(), Decimal());
  w->Tb_ItensNotaServ.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("1"));
  ASSERT_TRUE(w->Nota().CalculaItemServico());
  ModoNotaDoMenu = 0;
  int linhas = 0;
  QString impresso;
  TFrmNotaFiscalEditavelImpressao::DefineConfiguraImpressora([](plat::TextPrintJob& j, QWidget*) {
    j.setPreview(true);
    return true;
  });
  plat::TextPrintJob::setPreviewHandler([&](const plat::TextDocument& d, QWidget*) {
    linhas = d.settings().lines;
    impresso = d.plainText();
    return false;
  });
  for (const char* soServicos : {"N", "S"}) {
    SCOPED_TRACE(soServicos);
    db->execute("UPDATE CONFIGURACAO SET IMPRIME_NF_SOMENTE_SERVICO = :S", {{"S", soServicos}});
    // No leaves the invoice unconfirmed, so the second pass starts from the same state as the
    // first.
    dialogos.expect(DialogKind::Information, DialogResult::No);
    EXPECT_TRUE(TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*w));
    EXPECT_TRUE(impresso.contains(QStringLiteral("TROCA DE OLEO")));
    EXPECT_EQ(linhas, *soServicos == 'S' ? 36 : 72);
    EXPECT_EQ(impresso.contains(QStringLiteral("PARAFUSO")), *soServicos == 'N');
  }
}

TEST_F(UImpressaoNotaFiscalJanela, ItensPorPaginaZeroNaoImprimeNemPergunta) {
  db->execute("UPDATE CONFIGURACAO SET QUANT_ITENS_IMP_NF = 0");
  // The menu question is still asked, because the setting is checked after it. The warning then
  // ends the print: no setup dialog is scripted here, and the question after printing is not
  // expected either.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Warning, DialogResult::Ok);
  EXPECT_FALSE(TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*w));
  EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("QUANT_ITENS_IMP_NF")));
  EXPECT_EQ(situacao(), QStringLiteral("SN"));
}

// With the text page switched off, printing goes through the graphic layout and its preview
// window. The order is the menu question, the preview, then the question whether the invoice was
// printed.
TEST_F(UImpressaoNotaFiscalJanela, LayoutVisualizadoDepoisPerguntadoEPdf) {
  db->execute("UPDATE CONFIGURACAO SET IMP_NOTAFISCAL_MATRICIAL = 'N'");
  w->Tb_NotaSaida.FieldByName(QStringLiteral("DADOSADICIONAIS")).SetAsString(QStringLiteral("ENTREGAR DE MANHA"));
  plat::test::ModalScript modais;
  bool visto = false;
  modais.then([&](QWidget* m) {
    // The result is kept in a variable and checked after the call, which also proves that the step
    // ran at all.
    visto = qobject_cast<QPrintPreviewDialog*>(m) != nullptr;
    EXPECT_EQ(dialogos.count(), 1);  // the question comes after the preview
  });
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Information, DialogResult::No);
  EXPECT_TRUE(TFrmNotaFiscalEditavelImpressao::ImprimeNotaDaJanela(*w));
  EXPECT_TRUE(visto);
  EXPECT_EQ(dialogos.count(), 2);
  // The preview alone confirms nothing; after No the invoice is as it was.
  EXPECT_EQ(situacao(), QStringLiteral("SN"));
  // The preview shows no text a test could read, so the same invoice is read again and the report
  // built directly. This needs the row and the field edits still in place, which holds because No
  // changed nothing.
  const QString pdf = nota_teste::TextoDoLayout(TFrmimpNotaFiscal_QReport(LeNotaParaImpressao(w->Nota(), db.connection()),
                                                           db.connection())
                                     .Relatorio());
  for (const char* t : {"LOJA BOA", "0000123", "PRODUTOS", "PARAFUSO", "P-1", "1234,50", "DESCONTOS PRODUTOS",
                        "CLIENTE UM", "ENTREGAR DE MANHA", "VALOR TOTAL DA NOTA: 1234,50"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
}

TEST_F(UImpressaoNotaFiscalJanela, PosicoesDoBancoEF10PelaFabrica) {
  // The positions come from CONFIGNOTAFISCAL; a key printed 'N' stays out.
  db->execute("UPDATE CONFIGNOTAFISCAL SET IMPRIME = 'N' WHERE TIPO = 'NG' AND DESCRICAO = 'NATUREZA'");
  // NATUREZA gets a text, so its absence can come just from the 'N' in the table and not from an
  // empty field.
  w->Tb_NotaSaida.FieldByName(QStringLiteral("NATUREZA")).SetAsString(QStringLiteral("VENDA TESTE"));
  const TNotaParaImpressao n = LeNotaParaImpressao(w->Nota(), db.connection());
  EXPECT_EQ(n.CFOPCabecalho, QStringLiteral("5102"));
  ASSERT_EQ(n.Produtos.size(), 1u);
  EXPECT_EQ(n.Produtos[0].NCM, QStringLiteral("73181500"));
  EXPECT_EQ(n.ItensPorPagina, 10);
  EXPECT_FALSE(n.PosicoesProdutos.Impressa(QStringLiteral("NATUREZA")));
  EXPECT_TRUE(n.PosicoesProdutos.Impressa(QStringLiteral("NOME")));
  // F10 reaches the print entry by its registered name.
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmNotaFiscalEditavelImpressao")));
  plat::test::ModalScript modais;
  // The cancel button ends the print right after the setup opens; reaching this dialog is enough
  // to show that the button leads to the print routine.
  modais.then([](QWidget* m) { qobject_cast<plat::PrinterSetupDialog*>(m)->cancelButton()->click(); });
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  w->Bt_ImprimirClick();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(dialogos.count(), 1);
}

// ---- The paper actions and the correction letter

TEST_F(UImpressaoNotaFiscalJanela, ReimpressaoPeloDialogoDoNumero) {
  // The dialog works on the invoice already open in the window, so it shows that number and
  // customer at once.
  TFrmNotaFiscalEditavel_NFNormal d(w.get());
  EXPECT_EQ(d.Edit_NumNota->text(), QStringLiteral("123"));
  EXPECT_EQ(d.Edit_Cliente->text(), QStringLiteral("CLIENTE UM"));
  // "Cancelar": nothing else happens.
  {
    // The inner block ends this script before the second one is created, so each click has its own
    // queue of dialogs.
    plat::test::ModalScript modais;
    modais.then<TFrmNotaFiscalEditavelNumero>([](TFrmNotaFiscalEditavelNumero* n) { n->Bt_Cancelar->click(); });
    d.bt_ReImprimeNF->click();
    EXPECT_EQ(modais.pending(), 0);
    EXPECT_EQ(dialogos.count(), 0);
  }
  // The number typed changes the invoice's; then the print routine of F10 (here its setup cancelled).
  plat::test::ModalScript modais;
  modais.then<TFrmNotaFiscalEditavelNumero>([](TFrmNotaFiscalEditavelNumero* n) {
    EXPECT_EQ(n->caption(), QStringLiteral("Configuração de Nota Fiscal"));
    n->EDIT_NumNota->setFocus();
    n->EDIT_NumNota->selectAll();
    // Letters are refused while typing: seven keys are sent, the A is dropped and 124567 remains.
    QTest::keyClicks(n->EDIT_NumNota, QStringLiteral("12A4567"));
    EXPECT_EQ(n->EDIT_NumNota->text(), QStringLiteral("124567"));
    n->Bt_Imprimir->click();
    // The flag is checked while the dialog is still being handled, because it is back at 0 once
    // the reprint has finished, as checked further down.
    EXPECT_EQ(NumeroNotaConfirmado, 1);
  });
  modais.then([](QWidget* m) { qobject_cast<plat::PrinterSetupDialog*>(m)->cancelButton()->click(); });
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  d.bt_ReImprimeNF->click();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(dialogos.count(), 1);
  EXPECT_EQ(NumeroNotaConfirmado, 0);
  // The new number stays on the invoice even though the printer setup was cancelled afterwards.
  EXPECT_EQ(w->Tb_NotaSaida.FieldByName(QStringLiteral("NUMNOTA")).AsString(), QStringLiteral("124567"));
  EXPECT_EQ(d.Edit_NumNota->text(), QStringLiteral("124567"));
}

// Runs the button in three states: an unconfirmed invoice gets a warning and nothing else, a
// confirmed one answered No stays as it is, and one answered Yes is undone.
TEST_F(UImpressaoNotaFiscalJanela, CancelamentoDaNotaDePapelETextos) {
  TFrmNotaFiscalEditavel_NFNormal d(w.get());
  // Not yet confirmed: "ja foi Cacelada".
  dialogos.expectWarning();
  d.Bt_CANCELAR->click();
  EXPECT_EQ(dialogos.last().text, AvisoNotaJaCancelada);
  // Confirmed: the question with the number; No keeps it, Yes cancels it and returns the stock.
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  // Confirms the invoice without printing a page. The call asks the question itself, so its Yes
  // has to be scripted before it.
  w->Nota().ConcluiImpressao();
  ASSERT_EQ(situacao(), QStringLiteral("NS"));
  ASSERT_EQ(estoque(), QStringLiteral("9"));
  dialogos.expect(DialogKind::Warning, DialogResult::No);
  d.Bt_CANCELAR->click();
  EXPECT_EQ(dialogos.last().text, PerguntaCancelaNotaPapel(QStringLiteral("123")));
  // The text is also written out in full, since comparing with the function that builds it would
  // not notice a change in the wording.
  EXPECT_EQ(dialogos.last().text,
            QStringLiteral("As notas Canceladas não poderão ser recuperadas.\r\rDeseja realmente Cancelar a Nota Fiscal "
                           "Nº [ 123 ]?"));
  EXPECT_EQ(situacao(), QStringLiteral("NS"));
  dialogos.expect(DialogKind::Warning, DialogResult::Yes);
  d.Bt_CANCELAR->click();
  EXPECT_EQ(situacao(), QStringLiteral("SN"));
  EXPECT_EQ(estoque(), QStringLiteral("10"));
  // Cancelling also deletes the rows of the invoice, besides returning the unit to the stock.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSNOTASAIDA WHERE CDNOTASAIDA = :C", {{"C", CdNotaAtual}}).asInt(), 0);
}

TEST_F(UImpressaoNotaFiscalJanela, NotaEnviadaASefazNaoCancelaAqui) {
  dialogos.expect(DialogKind::Information, DialogResult::Yes);
  w->Nota().ConcluiImpressao();
  TFrmNotaFiscalEditavel_NFNormal d(w.get());
  // Either mark alone must block the cancelling, so they are tried one at a time.
  for (const char* marca : {"ENVIADOSEFAZ = 'S'", "PROTOCOLOENVIONFE = '135260000000001'"}) {
    SCOPED_TRACE(marca);
    // Both columns are cleared on each pass; otherwise the first mark would still be there and
    // hide a missing check of the second.
    db->execute("UPDATE NOTASAIDA SET ENVIADOSEFAZ = NULL, PROTOCOLOENVIONFE = NULL");
    db->execute(std::string("UPDATE NOTASAIDA SET ") + marca);
    dialogos.expectWarning();
    d.Bt_CANCELAR->click();
    EXPECT_EQ(dialogos.last().text, AvisoCancelaPelaNFe);
    EXPECT_TRUE(dialogos.last().text.contains(QStringLiteral("Opções NF-Eletrônica")));
    EXPECT_EQ(situacao(), QStringLiteral("NS"));
    // The warning is no question: the invoice stays confirmed and the unit stays out of the stock.
    EXPECT_EQ(estoque(), QStringLiteral("9"));
  }
}

// Follows the correction letter from the button to the paper. The first half checks what the
// window takes from the invoice and that its print button opens a preview; the second builds the
// letter from fixed values and reads its text.
TEST_F(UImpressaoNotaFiscalJanela, CartaDeCorrecaoDaNotaEImpressa) {
  db->execute("UPDATE CONFIGURACAO SET SERIE_NOTASAIDA = '2'");
  auto f = [this](const char* c, const char* v) {
    w->Tb_NotaSaida.FieldByName(QString::fromLatin1(c)).SetAsString(QString::fromLatin1(v));
  };
  f("ENDERECO", "RUA DAS FLORES");
  f("ENDER_NUMERO", "45");
  f("BAIRRO", "CENTRO");
  f("MUNICIPIO", "CAMPINAS");
  TFrmNotaFiscalEditavel_NFNormal d(w.get());
  d.Bt_CartaCorrecao->click();
  // The letter stays open as a separate window after the click, so the test looks it up by name
  // instead of scripting it as a modal dialog.
  TFrmCorreNotaFiscal* carta = Formulario<TFrmCorreNotaFiscal>(QStringLiteral("TFrmCorreNotaFiscal"));
  ASSERT_NE(carta, nullptr);
  EXPECT_EQ(carta->Edit_Cliente->text(), QStringLiteral("CLIENTE UM"));
  EXPECT_EQ(carta->Edit_NumNota->text(), QStringLiteral("123"));
  EXPECT_EQ(carta->Edit_Serie->text(), QStringLiteral("2"));
  EXPECT_TRUE(carta->Edit_Cliente->isReadOnly());
  EXPECT_EQ(carta->LinhaEndereco(), QStringLiteral("RUA DAS FLORES, 45 - CENTRO"));
  EXPECT_EQ(carta->LinhaCidade(), QStringLiteral("CAMPINAS - SP"));
  // Typed in capitals; "Imprimir" previews the letter.
  carta->Codigos[0]->setFocus();
  QTest::keyClicks(carta->Codigos[0], QStringLiteral("14"));
  QTest::keyClicks(carta->Textos[0], QStringLiteral("parafuso sextavado"));
  EXPECT_EQ(carta->Textos[0]->text(), QStringLiteral("PARAFUSO SEXTAVADO"));
  plat::test::ModalScript modais;
  modais.then([](QWidget* m) { EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(m), nullptr); });
  carta->bt_salvar->click();
  EXPECT_EQ(modais.pending(), 0);
  delete carta;
  // Deleting the window must also take it out of the lookup, or a later search would return a
  // pointer to a destroyed object.
  EXPECT_EQ(Formulario(QStringLiteral("TFrmCorreNotaFiscal")), nullptr);

  TFrmImpCorreNotaFiscal l;
  l.CidadeEmpresa = QStringLiteral("SOROCABA");
  l.UFEmpresa = QStringLiteral("SP");
  // The date is a field of the letter, so the expected "05/03/2026" does not depend on the day the
  // test runs.
  l.DataImpressao = QDate(2026, 3, 5);
  l.Cliente = QStringLiteral("CLIENTE UM");
  l.LinhaEndereco = QStringLiteral("RUA DAS FLORES, 45 - CENTRO");
  l.LinhaCidade = QStringLiteral("CAMPINAS - SP");
  l.NumNota = QStringLiteral("123");
  l.Serie = QStringLiteral("2");
  l.Emissao = QDate(2026, 3, 4);
  // The second pair is empty, like a row of the window left blank, and must not disturb the one
  // before it.
  l.Correcoes = {{QStringLiteral("14"), QStringLiteral("PARAFUSO SEXTAVADO")}, {QString(), QString()}};
  QString pdf = nota_teste::TextoDoLayout(l.Relatorio());
  for (const char* t : {"SOROCABA-SP, 05/03/2026", "A(o)", "RUA DAS FLORES, 45 - CENTRO",
                        "REF.: Conferência de Documento Fiscal e Comunicação de Incorreções.", "Prezado( s )", "Senhor(es),",
                        "Nossa Nota Fiscal nº: 123", "Série: 2", "de 04/03/2026", "01", "RAZÃO SOCIAL", "36",
                        "RESERVA DE DOMINIO", "TERMO INSENSÃO ICMS", "RETIFICAÇÕES A SEREM FEITAS", "PARAFUSO SEXTAVADO",
                        "Cordialmente,", "(Assinatura)", "Local / Data", "Carimbo / Assinatura", "acmopanha"})
    EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
  // No corrections typed: the box still prints, empty.
  l.Correcoes.clear();
  pdf = nota_teste::TextoDoLayout(l.Relatorio());
  EXPECT_TRUE(pdf.contains(QStringLiteral("RETIFICAÇÕES A SEREM FEITAS")));
  EXPECT_FALSE(pdf.contains(QStringLiteral("PARAFUSO")));
  // The printed list numbers its items from 01 to 36, the two ends looked for in the text above.
  EXPECT_EQ(ItensCartaCorrecao().size(), 36);
}

// Windows are opened by name, so a missing registration would still compile and show up only when
// somebody opens one. Each name is checked for being known to the factory; no window is created
// here.
TEST(UImpressaoNotaFiscalMenu, JanelasRegistradasNaFabrica) {
  for (const char* c : {"TFrmNotaFiscalEditavelImpressao", "TFrmNotaFiscalEditavel_NFNormal",
                        "TFrmNotaFiscalEditavelEscolhePedidos", "TFrmNotaFiscalEditavelMostraPedidos",
                        "TFrmCorreNotaFiscal", "TFrmRelPedidosSemNota"})
    EXPECT_TRUE(FormularioDisponivel(QString::fromLatin1(c))) << c;
}

}  // namespace
