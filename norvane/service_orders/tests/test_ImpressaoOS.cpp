// The service-order printouts: the text pages read line by line on the document (positions,
// pitch and bold), the report layouts read back from their PDF, and the print form of closed
// orders on a real database.
#include <QAction>
#include <QPushButton>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "ServicoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MenuPrincipal.h"
#include "norvane/service_orders/UImpOS.h"
#include "norvane/service_orders/UImpOSMecanicos.h"
#include "norvane/service_orders/UImpOrdemServicoNumero.h"
#include "norvane/service_orders/UImpOrdemServico_PnAlternativo.h"
#include "norvane/service_orders/UImpOrdemServico_QReport.h"
#include "norvane/service_orders/UImpOrdemServico_ReciboEntrega.h"
#include "norvane/service_orders/UImpReimpressaoOS.h"
#include "norvane/service_orders/UReimpressaoOrdemServico.h"
#include "norvane/service_orders/UUImpOrdemServicoDadosSeguradora.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;
using plat::Pitch;

namespace {

// The texts use a decimal point, unlike the comma on the printed pages.
Decimal Dec(const char* t) { return Decimal::fromString(t); }

// Builds row i with codes that can be recognised in print: row 1 has product 101 and original
// number N1. An empty description becomes LINHA 1, which lets the page-break tests find a row by
// its number.
TLinhaOS Linha(int i, const QString& Descricao = QString(), const char* Valor = "10") {
  TLinhaOS l;
  l.CdItem = i;
  l.CdProduto = 100 + i;
  l.NumOriginal = QStringLiteral("N%1").arg(i);
  l.Quantidade = QStringLiteral("1");
  l.Descricao = Descricao.isEmpty() ? QStringLiteral("LINHA %1").arg(i) : Descricao;
  // Unit price, total and discounted total are equal: quantity 1 and no discount.
  l.ValorUnitario = l.ValorTotal = l.ValorCDesc = Dec(Valor);
  return l;
}

// Builds order 321 with the wanted number of rows. The totals are fixed at 1234.5 and do not
// follow the rows, so they are no use for checking sums.
TOSImpressao Ordem(int Produtos, int Servicos) {
  TOSImpressao o;
  o.CdOrdemServico = 321;
  o.CdCliente = 10;
  o.NomeCliente = QStringLiteral("MARIA CLIENTE");
  o.Data = QDate(2026, 12, 14);
  o.Hora = QTime(9, 5, 0);
  o.NomeFunc = QStringLiteral("VENDEDOR COMPRIDO");
  o.Prazo = QStringLiteral("30 DIAS");
  o.FormaPag = QStringLiteral("DINHEIRO");
  // Longer than the printout allows, so that the cut can be seen.
  o.AutorizadoPor = QString(50, QLatin1Char('A'));
  o.Observacao = QStringLiteral("OBSERVACAO");
  for (int i = 1; i <= Produtos; ++i) o.Produtos.push_back(Linha(i));
  // Services are numbered from 1 like the products, so LINHA 1 can come from either table.
  for (int i = 1; i <= Servicos; ++i) o.Servicos.push_back(Linha(i));
  o.ValorTotalSoProdutos = Dec("1234.5");
  o.ValorTotal = o.ValorCDesc = Dec("1234.5");
  return o;
}

TEmpresaOS Empresa() {
  TEmpresaOS e;
  e.NomeFantasia = QStringLiteral("OFICINA");
  e.Endereco = QStringLiteral("RUA A");
  e.Cidade = QStringLiteral("CIDADE");
  e.Uf = QStringLiteral("SP");
  e.Telefone = QStringLiteral("1133334444");
  return e;
}

// Motorista and Frota carry their caption inside the value, because the order document prints
// these fields as they come. The reprint and the mechanics' copy print labels of their own.
TCabecalhoImpressao Cabecalho() {
  TCabecalhoImpressao c;
  c.NomeCliente = QStringLiteral("MARIA CLIENTE");
  c.Endereco = QStringLiteral("RUA B   N 10");
  c.Motorista = QStringLiteral("MOTORISTA: JOSE");
  c.Frota = QStringLiteral("FROTA: 7");
  return c;
}

// The dashes fill columns 2 to 93, between the borders at 1 and 94. The tests compare whole lines
// with it, so a rule has nothing else on its line.
QString Regra() { return QStringLiteral(" ") + QString(92, QLatin1Char('-')); }

// The first line of a page that reads as the text from its column.
int LinhaCom(const plat::TextDocument& d, int Pagina, const QString& Texto) {
  // Lines count from 1, which leaves 0 free to mean that the text is not on the page.
  for (int l = 1; l <= d.lineCount(Pagina); ++l)
    if (d.line(Pagina, l).contains(Texto)) return l;
  return 0;
}

}  // namespace

// ---- Text pages ---------------------------------------------------------------------------------

TEST(ImpressaoOSTexto, CabecalhoComPosicoesEstilosENumeroExpandido) {
  // One product and one service fit on a single page, so every position below can be given as a
  // fixed line.
  const plat::TextDocument d = TFrmImpOS::Monta(Ordem(1, 1), Empresa(), Cabecalho());
  EXPECT_EQ(d.settings().lines, 67);
  EXPECT_EQ(d.settings().columns, 99);
  EXPECT_EQ(d.pageCount(), 1);
  // The text of a line is indexed from 0 while styleAt and isWritten count columns from 1: index
  // 34 is column 35.
  EXPECT_EQ(d.line(1, 4), Regra());
  // "OFICINA" expanded takes 16,8 columns: centred on 43 it starts at 35.
  EXPECT_EQ(d.line(1, 1).indexOf(QStringLiteral("OFICINA")), 34);
  EXPECT_EQ(d.styleAt(1, 1, 35).pitch, Pitch::Expanded);
  EXPECT_TRUE(d.line(1, 5).startsWith(QStringLiteral("|N. ORDEM SERVIÇO : ")));
  EXPECT_EQ(d.styleAt(1, 5, 23).pitch, Pitch::Expanded);
  EXPECT_TRUE(d.styleAt(1, 5, 23).bold);
  // The right border must still be written after the expanded number, which takes more room than
  // its count of letters.
  EXPECT_TRUE(d.isWritten(1, 5, 94));
  // The seller's name is cut to 10 characters, so VENDEDOR COMPRIDO ends at its first C.
  EXPECT_TRUE(d.line(1, 5).contains(QStringLiteral(" VD: VENDEDOR C")));
  EXPECT_FALSE(d.line(1, 5).contains(QStringLiteral("VENDEDOR CO")));
  EXPECT_EQ(d.line(1, 7).mid(1, 9), QStringLiteral("CLIENTE: "));
  // The caption fills columns 2 to 10, so column 11 is the first letter of the name: bold for the
  // value, plain for the caption.
  EXPECT_TRUE(d.styleAt(1, 7, 11).bold);
  EXPECT_FALSE(d.styleAt(1, 7, 2).bold);
  // The extra fields carry their own captions on the order document.
  EXPECT_EQ(d.line(1, 11).mid(1, 15), QStringLiteral("MOTORISTA: JOSE"));
  EXPECT_EQ(d.line(1, 11).mid(50, 8), QStringLiteral("FROTA: 7"));
  EXPECT_EQ(d.line(1, 13), Regra());
  // Products from line 14: name, rule, titles, rule, the row.
  EXPECT_EQ(d.line(1, 15).mid(1, 8), QStringLiteral("PRODUTOS"));
  EXPECT_EQ(d.styleAt(1, 15, 2).pitch, Pitch::Expanded);
  EXPECT_TRUE(d.styleAt(1, 17, 3).bold);
  // The column borders, counted from 1; a cell's text has to fit between two of them.
  for (int c : {1, 14, 20, 54, 64, 74, 83, 94}) EXPECT_EQ(d.line(1, 17).at(c - 1), QLatin1Char('|')) << c;
  EXPECT_EQ(d.line(1, 19).mid(8, 5), QStringLiteral("   N1"));
  // Money is aligned to the right in 8 places, ending just before the border in column 64.
  EXPECT_EQ(d.line(1, 19).mid(55, 8), QStringLiteral("   10,00"));
  EXPECT_EQ(d.line(1, 20), Regra());
}

TEST(ImpressaoOSTexto, CortesDeDescricaoEDinheiroNaMascara) {
  TOSImpressao o = Ordem(1, 1);
  // Both descriptions are longer than their columns; products are cut at 26 characters and
  // services at 35.
  o.Produtos[0].Descricao = QString(40, QLatin1Char('P'));
  o.Servicos[0].Descricao = QString(40, QLatin1Char('S'));
  o.Produtos[0].ValorUnitario = Dec("1234.5");
  const plat::TextDocument d = TFrmImpReimpressaoOS::Monta(o, Empresa(), Cabecalho());
  // The reprint's page has 66 lines, one fewer than the order document's.
  EXPECT_EQ(d.settings().lines, 66);
  // One place more than the cut is read: the blank after the last P shows that the text stops
  // there.
  EXPECT_EQ(d.line(1, 19).mid(20, 27), QString(26, QLatin1Char('P')) + QLatin1Char(' '));
  // With the thousands point this value fills the 8 places exactly.
  EXPECT_EQ(d.line(1, 19).mid(55, 8), QStringLiteral("1.234,50"));
  // The services start wherever the products end, so their row is searched for by its text.
  const int s = LinhaCom(d, 1, QStringLiteral("SSSS"));
  ASSERT_GT(s, 0);
  EXPECT_EQ(d.line(1, s).mid(9, 36), QString(35, QLatin1Char('S')) + QLatin1Char(' '));
  // The reprint prints the driver and fleet with their own labels.
  EXPECT_EQ(d.line(1, 11).mid(1, 11), QStringLiteral("MOTORISTA: "));
  // The authorisation cut to 30.
  const int a = LinhaCom(d, 1, QStringLiteral("AUTORIZADO POR: "));
  EXPECT_TRUE(d.line(1, a).contains(QStringLiteral("AUTORIZADO POR: ") + QString(30, QLatin1Char('A')) + QLatin1Char(' ')));
}

// The page breaks of the three text printouts (the rules are one for all).
TEST(ImpressaoOSTexto, QuebrasEm58E53E51ComCabecalhoDeContinuacao) {
  // The limits are checked on the three documents, since a change in the shared layout would move
  // them all.
  for (TModeloTextoOS m : {TModeloTextoOS::Ordem, TModeloTextoOS::Reimpressao, TModeloTextoOS::Mecanicos}) {
    SCOPED_TRACE(int(m));
    // 45 products: 40 on page 1 (19 to 58), the footer on 59 and 60, 5 on page 2 from line 10.
    const plat::TextDocument d = MontaTextoOS(Ordem(45, 0), Empresa(), Cabecalho(), m);
    // The lines of page 2 are read below, so a wrong page count stops the test here.
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_TRUE(d.line(1, 58).contains(QStringLiteral("LINHA 40 ")));
    EXPECT_EQ(d.line(1, 59), Regra());
    EXPECT_EQ(d.line(1, 60).mid(15), QStringLiteral("    CONTINUACAO NA PROXIMA PAG.  ------------------->"));
    EXPECT_TRUE(d.line(2, 1).contains(QStringLiteral("CONTINUAÇÃO DA ORDEM DE SERVIÇO:")));
    // The continuation header is printed at 10 characters per inch, unlike the expanded name that
    // heads page 1.
    EXPECT_EQ(d.styleAt(2, 1, 2).pitch, Pitch::Cpi10);
    EXPECT_TRUE(d.line(2, 1).contains(QStringLiteral("Pag. 2")));
    EXPECT_EQ(d.line(2, 2), Regra());
    EXPECT_TRUE(d.line(2, 3).contains(QStringLiteral(" DATA: 14/12/2026      HORA 09:05:00")));
    // A table carried over prints its name and column titles again, so page 2 can be read by
    // itself.
    EXPECT_EQ(d.line(2, 6).mid(1, 8), QStringLiteral("PRODUTOS"));
    EXPECT_TRUE(d.line(2, 8).contains(QStringLiteral("N. ORIGINAL")));
    EXPECT_TRUE(d.line(2, 10).contains(QStringLiteral("LINHA 41 ")));
    EXPECT_TRUE(d.line(2, 14).contains(QStringLiteral("LINHA 45 ")));
    EXPECT_EQ(d.line(2, 15), Regra());
    // The totals follow at 16.
    EXPECT_TRUE(d.line(2, 17).contains(QStringLiteral("CONDIÇÕES: 30 DIAS")));

    // The last product row on 51: the services start on the next page at line 5.
    const plat::TextDocument s = MontaTextoOS(Ordem(33, 2), Empresa(), Cabecalho(), m);
    ASSERT_EQ(s.pageCount(), 2);
    EXPECT_TRUE(s.line(1, 51).contains(QStringLiteral("LINHA 33 ")));
    EXPECT_EQ(s.line(1, 53), Regra());
    EXPECT_TRUE(s.line(1, 54).contains(QStringLiteral("CONTINUACAO NA PROXIMA PAG.")));
    EXPECT_EQ(s.line(2, 6).mid(1, 8), QStringLiteral("SERVIÇOS"));
    // One row fewer: the services follow on the same page.
    EXPECT_EQ(MontaTextoOS(Ordem(32, 1), Empresa(), Cabecalho(), m).line(1, 53).mid(1, 8), QStringLiteral("SERVIÇOS"));

    // The last row of the last table on 49: the totals on the next page from line 5.
    const plat::TextDocument t = MontaTextoOS(Ordem(31, 0), Empresa(), Cabecalho(), m);
    // 31 products end on 19 + 30 = 49. With 30 they end on 48 and the totals stay on page 1, as
    // the last check of this loop confirms.
    ASSERT_EQ(t.pageCount(), 2);
    EXPECT_TRUE(t.line(1, 49).contains(QStringLiteral("LINHA 31 ")));
    // The notice follows the table wherever it ends, here on 52, instead of keeping to the 60 of a
    // full page.
    EXPECT_TRUE(t.line(1, 52).contains(QStringLiteral("CONTINUACAO NA PROXIMA PAG.")));
    EXPECT_EQ(t.line(2, 5), Regra());
    EXPECT_TRUE(t.line(2, 6).contains(QStringLiteral("CONDIÇÕES:")));
    EXPECT_EQ(MontaTextoOS(Ordem(30, 0), Empresa(), Cabecalho(), m).pageCount(), 1);
  }
}

TEST(ImpressaoOSTexto, SemLinhasOsTotaisComecamNa14) {
  const plat::TextDocument d = TFrmImpReimpressaoOS::Monta(Ordem(0, 0), Empresa(), Cabecalho());
  EXPECT_EQ(d.line(1, 14), Regra());
  EXPECT_TRUE(d.line(1, 15).startsWith(QStringLiteral("|CONDIÇÕES: 30 DIAS")));
  // The border at 63 shows through the label's leading blank.
  EXPECT_TRUE(d.line(1, 15).contains(QStringLiteral("|TOTAL DAS PEÇAS  : ")));
  // Column 84 lies in the amount to the right of the label, which is printed bold.
  EXPECT_TRUE(d.styleAt(1, 15, 84).bold);
  EXPECT_EQ(d.styleAt(1, 22, 64).pitch, Pitch::Cpi10);
  EXPECT_EQ(d.styleAt(1, 22, 75).pitch, Pitch::Expanded);
  EXPECT_TRUE(d.line(1, 23).contains(QStringLiteral(" ASSINATURA: ")));
  // The reprint's block: a rule at t+10, nothing of the payment.
  EXPECT_EQ(d.line(1, 24), Regra());
  // The payment labels belong to the order document; the reprint closes its block without them.
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("VL DINHEIRO")));
  // Only services: no products block.
  EXPECT_FALSE(TFrmImpOS::Monta(Ordem(0, 1), Empresa(), Cabecalho()).plainText().contains(QStringLiteral("PRODUTOS")));
}

// The payment lines of the order document: one per kind paid, the rule after the last.
TEST(ImpressaoOSTexto, LinhasDePagamentoDeUmAQuatroERegraDepoisDaUltima) {
  struct Caso {
    std::vector<const char*> valores;  // cash, cheque, on account, card
    std::vector<const char*> rotulos;
    // The rule falls on 10 + the number of payment lines, but not before 12: one payment and two
    // both give 12, three give 13 and four give 14.
    int regra;  // the closing rule, from the block's first line
  };
  // The payment lines close up. With cash and card alone the card takes the second line, where the
  // cheque stands when there is one.
  const Caso casos[] = {
      {{"50", "0", "0", "0"}, {" VL DINHEIRO:  "}, 12},
      {{"50", "0", "0", "20"}, {" VL DINHEIRO:  ", " VL CARTÃO:  "}, 12},
      {{"50", "10", "0", "20"}, {" VL DINHEIRO:  ", " VL CHEQUE:  ", " VL CARTÃO:  "}, 13},
      {{"50", "10", "5", "20"}, {" VL DINHEIRO:  ", " VL CHEQUE:  ", " VL PRAZO:  ", " VL CARTÃO:  "}, 14},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.rotulos.size()));
    TOSImpressao o = Ordem(0, 0);
    o.ValorEmDinheiro = Dec(c.valores[0]);
    o.ValorEmCheque = Dec(c.valores[1]);
    o.ValorEmNota = Dec(c.valores[2]);
    o.ValorEmCartao = Dec(c.valores[3]);
    const plat::TextDocument d = TFrmImpOS::Monta(o, Empresa(), Cabecalho());
    // The order has no rows, so the totals block starts on 14 and every offset counts from there.
    const int t = 14;
    EXPECT_TRUE(d.line(1, t + 7).contains(QStringLiteral("OBSERVAÇÕES: OBSERVACAO")));
    for (std::size_t i = 0; i < c.rotulos.size(); ++i) {
      // Index 62 is the border in column 63, with the label right after it. Both sides are trimmed
      // because the padding after the label is not under test.
      EXPECT_EQ(d.line(1, t + 10 + int(i)).mid(62, 20).trimmed(), QLatin1Char('|') + QString::fromUtf8(c.rotulos[i]).trimmed());
      EXPECT_TRUE(d.styleAt(1, t + 10 + int(i), 90).bold);
    }
    EXPECT_EQ(d.line(1, t + c.regra), Regra());
    // With a single payment the line above the rule holds no payment, but its left border must be
    // there all the same.
    EXPECT_EQ(d.line(1, t + c.regra - 1).at(0), QLatin1Char('|'));
  }
}

TEST(ImpressaoOSTexto, CopiaDosMecanicosComDescricaoAntesDaBorda) {
  TOSImpressao o = Ordem(0, 1);
  // 50 letters against a column that takes 33: an uncut text would run over the border in column
  // 43.
  o.Servicos[0].Descricao = QString(50, QLatin1Char('D'));
  o.Servicos[0].Mecanicos = QStringLiteral("JOAO, PEDRO, ANINHA");
  TCabecalhoImpressao c = Cabecalho();
  // This copy prints the MOTORISTA label itself, so the value is given without its caption;
  // otherwise the word would come out twice.
  c.Motorista = QStringLiteral("JOSE");
  const plat::TextDocument d = TFrmImpOSMecanicos::Monta(o, Empresa(), c);
  EXPECT_EQ(d.line(1, 11).mid(1, 15), QStringLiteral("MOTORISTA: JOSE"));
  // The title row is found by its text; the service's row is two lines below it, after the rule.
  const int titulos = LinhaCom(d, 1, QStringLiteral(" MECANICO "));
  ASSERT_GT(titulos, 0);
  for (int col : {1, 8, 43, 59, 70, 82, 94}) EXPECT_EQ(d.line(1, titulos).at(col - 1), QLatin1Char('|')) << col;
  const QString linha = d.line(1, titulos + 2);
  EXPECT_EQ(linha.mid(9, 33), QString(33, QLatin1Char('D')));
  EXPECT_EQ(linha.at(42), QLatin1Char('|'));
  // The mechanics' names are cut to 15 places, in the middle of ANINHA if need be, to keep inside
  // their column.
  EXPECT_EQ(linha.mid(43, 15), QStringLiteral("JOAO, PEDRO, AN"));
  EXPECT_EQ(linha.at(3), QLatin1Char('1'));
}

// ---- Payment slots and report layouts -----------------------------------------------------------

TEST(ImpressaoOSLayout, SlotsDePagamentoNaOrdemDasFormas) {
  // The slots are filled without gaps in the order cash, cheque, on account, card, skipping the
  // kinds with no value.
  TOSImpressao o = Ordem(1, 0);
  o.ValorEmDinheiro = Dec("50");
  auto s = SlotsPagamentoOS(o);
  // There are at least three slots; the unused ones have empty texts, so a layout can print them
  // without asking which are filled.
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].Legenda, QStringLiteral("VL. EM DINHEIRO"));
  EXPECT_TRUE(s[1].Legenda.isEmpty() && s[2].Valor.isEmpty());
  o.ValorEmCartao = Dec("20");
  s = SlotsPagamentoOS(o);
  // Cheque and on account are zero, so the card takes the second slot.
  EXPECT_EQ(s[1].Legenda, QStringLiteral("VL. EM CARTÃO"));
  EXPECT_EQ(s[1].Valor, QStringLiteral("20,00"));
  o.ValorEmCheque = Dec("1");
  o.ValorEmNota = Dec("2");
  s = SlotsPagamentoOS(o);
  // Four kinds paid make the list grow to four.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[2].Legenda, QStringLiteral("VL. À PRAZO"));
  EXPECT_EQ(s[3].Legenda, QStringLiteral("VL. EM CARTÃO"));
  o = Ordem(1, 0);
  o.ValorEmCartao = Dec("20");
  // Paid by card alone, the card moves up to the first slot.
  EXPECT_EQ(SlotsPagamentoOS(o)[0].Legenda, QStringLiteral("VL. EM CARTÃO"));
}


// The same order is laid out with one, two and four payments, building the slots again after each
// change of the values.
TEST(ImpressaoOSLayout, PainelAlternativoComUmDoisEQuatroPagamentos) {
  TOSImpressao o = Ordem(2, 1);
  o.ValorEmDinheiro = Dec("50");
  TCabecalhoImpressao c = Cabecalho();
  c.Aparelho = QStringLiteral("GELADEIRA");
  // Each PDF gets a name of its own within the test.
  QString t = TextoPdf(TFrmImpOrdemServico_PnAlternativo::Monta(o, Empresa(), c, SlotsPagamentoOS(o)), "alt1");
  for (const char* s : {"Nº ORDEM DE SERVIÇO:", "FOLHA:", "CLIENTE:", "APARELHO:", "GELADEIRA", "DESCRIÇÃO DE PRODUTO",
                        "Nº ORIGINAL", "DESCRIÇÃO DE SERVIÇOS", "MECÂNICOS", "TOTAL DAS PEÇAS", "SUB-TOTAL:",
                        "ASSINATURA: _____"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  // A single payment must appear once and must not be repeated in the empty slots.
  EXPECT_EQ(t.count(QStringLiteral("VL. EM DINHEIRO")), 1);
  EXPECT_FALSE(t.contains(QStringLiteral("VL. EM CARTÃO")));
  o.ValorEmCartao = Dec("20");
  t = TextoPdf(TFrmImpOrdemServico_PnAlternativo::Monta(o, Empresa(), c, SlotsPagamentoOS(o)), "alt2");
  // Compares positions in the text read back. A missing card label gives -1, which fails this
  // check too.
  EXPECT_LT(t.indexOf(QStringLiteral("VL. EM DINHEIRO")), t.indexOf(QStringLiteral("VL. EM CARTÃO")));
  o.ValorEmCheque = Dec("1");
  o.ValorEmNota = Dec("2");
  t = TextoPdf(TFrmImpOrdemServico_PnAlternativo::Monta(o, Empresa(), c, SlotsPagamentoOS(o)), "alt4");
  for (const char* s : {"VL. EM DINHEIRO", "VL. EM CHEQUE", "VL. À PRAZO", "VL. EM CARTÃO"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

TEST(ImpressaoOSLayout, ReciboNumeroSeguradoraEColunaCodigo) {
  const TOSImpressao o = Ordem(1, 1);
  // A walk-in customer: just the name is filled and the other header fields stay empty.
  TCabecalhoImpressao avulso;
  // Differs from the MARIA CLIENTE of the order, so finding it in print proves that the name is
  // taken from the header.
  avulso.NomeCliente = QStringLiteral("CLIENTE DE BALCAO");
  // The title and the warranty text are handed in by the caller.
  QString t = TextoPdf(TFrmImpOrdemServico_ReciboEntrega::Monta(o, Empresa(), avulso, QStringLiteral("RECIBO DE ENTREGA"),
                                                                QStringLiteral("GARANTIA DE 90 DIAS")),
                       "recibo");
  for (const char* s : {"RECIBO DE ENTREGA", "GARANTIA DE 90 DIAS", "PREVISÃO DE ENTREGA:", "CLIENTE DE BALCAO",
                        "AUTORIZADO POR:"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
  // The receipt shows the expected delivery but no departure date and none of the order's rows.
  EXPECT_FALSE(t.contains(QStringLiteral("DATA SAIDA:")));
  EXPECT_FALSE(t.contains(QStringLiteral("LINHA 1")));

  TOSImpressao n = o;
  // The service and the mechanic on this slip come from the order's own fields, not from its list
  // of services.
  n.ServicoAtual = QStringLiteral("TROCA DE OLEO");
  n.NomeMecanico = QStringLiteral("JOAO DA SILVA");
  t = TextoPdf(TFrmImpOrdemServicoNumero::Monta(n, Empresa()), "numero");
  for (const char* s : {"Nº OS:", "321", "MECÂNICO:", "JOAO DA SILVA", "SERVIÇO:", "TROCA DE OLEO", "OBS:"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;

  TDadosSeguradoraOS d;
  d.CdOrdemServico = 321;
  d.Veiculo = QStringLiteral("GOL");
  d.Segurado = QStringLiteral("FULANO");
  d.Entrada[0] = {QStringLiteral("CHASSI:"), QStringLiteral("F1"), true, false};
  // The third slot is filled while the two before it stay empty; those must not keep it from being
  // printed.
  d.Saida[2] = {QStringLiteral("MARCA N.:"), QStringLiteral("F9"), true, true};
  t = TextoPdf(TFrmUImpOrdemServicoDadosSeguradora::Monta(d, Empresa()), "seguradora");
  for (const char* s : {"Nº OS:", "Veículo:", "GOL", "Segurado/Particular:", "FULANO", "CONTROLE DE FOTOS", ":: ENTRADA",
                        ":: SAÍDA", "MARCA N.:", "ENVIADO", "INICIALIZAÇÃO", "FINALIZAÇÃO", "Combustível"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;

  // The last two arguments choose columns: the first adds the mechanics, the second the product
  // code. Code 101 is that of row 1, 100 + 1.
  t = TextoPdf(TFrmImpOrdemServico_QReport::Monta(o, Empresa(), avulso, SlotsPagamentoOS(o), false, true), "quela");
  EXPECT_TRUE(t.contains(QStringLiteral("CODIGO")));
  EXPECT_TRUE(t.contains(QStringLiteral("101")));
  EXPECT_FALSE(t.contains(QStringLiteral("MECÂNICOS")));
  t = TextoPdf(TFrmImpOrdemServico_QReport::Monta(o, Empresa(), avulso, SlotsPagamentoOS(o), true, false), "mecanicos");
  EXPECT_TRUE(t.contains(QStringLiteral("MECÂNICOS")));
  EXPECT_TRUE(t.contains(QStringLiteral("Nº ORIGINAL")));
  // Without products the product titles still print.
  t = TextoPdf(TFrmImpOrdemServico_QReport::Monta(Ordem(0, 1), Empresa(), avulso, SlotsPagamentoOS(o), false, false),
               "semprodutos");
  // The slots passed here come from another order, which does no harm because the titles and the
  // name are all that is checked.
  EXPECT_TRUE(t.contains(QStringLiteral("DESCRIÇÃO DE PRODUTO")));
  EXPECT_TRUE(t.contains(QStringLiteral("CLIENTE DE BALCAO")));
}

// ---- The print form on a real database ----------------------------------------------------------

namespace {

// Drives the print form with the printer replaced: each text page that would be printed is kept in
// impressas, so a test can count the documents and read them in order.
class ReimpressaoOS : public TesteDeServico {
 protected:
  void SetUp() override {
    TesteDeServico::SetUp();
    impressas.clear();
    recusa = true;
    // The return value tells the form whether the document was printed. Despite its name, recusa
    // true means printed, and false stands for a preview closed without printing.
    DefineDestinoTextoOS([this](const plat::TextDocument& d, bool, const QString&) {
      impressas.push_back(d.plainText());
      return recusa;
    });
    // Customer 10 has an address, which tells an order of a registered customer from one of a
    // walk-in.
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CPF_CNPJ) "
                    "VALUES (10, 'MARIA CLIENTE', 'RUA B', 'CENTRO', 'CAMPINAS', 'SP', '123')");
  }
  // The order matters: the destination holds a pointer to this fixture and is removed first, then
  // the form goes while its database is still there, and the base comes last.
  void TearDown() override {
    DefineDestinoTextoOS({});
    if (auto* f = Formulario(QStringLiteral("TFrmReimpressaoOrdemServico"))) delete f;
    TesteDeServico::TearDown();
  }
  // Stores a settled order, neither printed nor marked. A null Nota becomes SQL NULL, which is not
  // the same as "". Cliente 0 leaves the customer null and writes the name AVULSO.
  void Ordem(int Cd, const char* Data, const char* Valor, const char* Nota, int Cliente = 0,
             const char* Placa = "ABC1234") {
    Banco().execute(
        "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, HORA, NOMECLIENTE, CDCLIENTE, EFETIVADO, VALORCDESC, "
        "JAIMPRESSONOTA, JAIMPRESSONOTAGRANDE, JAIMPRESSO, IMPRIME, PLACA) "
        "VALUES (:C, :D, '10:00:00', :N, :CL, 'S', :V, :NF, 'N', 'N', 'N', :P)",
        {{"C", Cd}, {"D", Data}, {"N", Cliente ? "MARIA CLIENTE" : "AVULSO"}, {"CL", Cliente ? plat::Value(Cliente) : plat::Value()},
         {"V", Dec(Valor)}, {"NF", Nota ? plat::Value(Nota) : plat::Value()}, {"P", Placa}});
  }
  // The form is left to TearDown, which finds it by its class name and deletes it.
  TFrmReimpressaoOrdemServico* Abre() {
    auto* f = new TFrmReimpressaoOrdemServico(&Banco());
    f->show();
    return f;
  }
  std::vector<QString> impressas;
  bool recusa = true;
};

}  // namespace

// Six orders, of which three stay out for a reason each: 1 is not settled, 4 has its coupon and 5
// is too old. That leaves 2, 3 and 6, worth 20 + 30,50 + 10 = 60,50.
TEST_F(ReimpressaoOS, ListaDesdeADataComOrdensDeOrcamentoETotais) {
  Ordem(1, "2026-12-01", "10", "N");
  Ordem(2, "2026-12-02", "20", nullptr);  // made from a quote: the mark left empty
  Ordem(3, "2026-12-03", "30.5", "");
  Ordem(4, "2026-12-04", "99", "S");  // already on a coupon
  Ordem(5, "2026-11-01", "7", "N");   // before the date
  // The builder writes EFETIVADO 'S', so the unsettled order is made by changing it afterwards.
  Banco().execute("UPDATE ORDEMSERVICO SET EFETIVADO = 'N' WHERE CDORDEMSERVICO = 1");
  Ordem(6, "2026-12-05", "10", "N");
  TFrmReimpressaoOrdemServico* f = Abre();
  EXPECT_TRUE(f->Tb_PedidoVenda.IsEmpty());
  // The date may be typed with a two-digit year.
  f->edit_data->setText(QStringLiteral("01/12/26"));
  f->BuscaPorData();
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 3);
  f->Tb_PedidoVenda.First();
  // The list is newest first, so order 6 of 5 December leads.
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDORDEMSERVICO")).AsInteger(), 6);
  EXPECT_EQ(f->Painel_Total->text(),
            QStringLiteral("TOTAL GERAL = 60,50                  TOTAL DOS PEDIDOS MARCADOS = 0,00"));
  // Marks of 10, 20 and 30,50 without the first: 50,50; one taken away.
  f->Tb_PedidoVenda.Locate(QStringLiteral("CDORDEMSERVICO"), {plat::Value(2)});
  // The mark is set on the current row, which is why each call follows a Locate.
  f->MarcaOrdem(true);
  f->Tb_PedidoVenda.Locate(QStringLiteral("CDORDEMSERVICO"), {plat::Value(3)});
  f->MarcaOrdem(true);
  EXPECT_TRUE(f->Painel_Total->text().endsWith(QStringLiteral("= 50,50")));
  // Order 3 is still the current row: 50,50 less 30,50 leaves 20,00.
  f->MarcaOrdem(false);
  EXPECT_TRUE(f->Painel_Total->text().endsWith(QStringLiteral("= 20,00")));
  f->MarcarTodosClick(true);
  EXPECT_TRUE(f->Painel_Total->text().endsWith(QStringLiteral("= 60,50")));
  f->MarcarTodosClick(false);
  EXPECT_TRUE(f->Painel_Total->text().endsWith(QStringLiteral("= 0,00")));
  // By customer and by plate, with an empty date box: any date.
  f->edit_data->clear();
  f->EDIT_CLIENTE->setText(QStringLiteral("AVU"));
  f->BuscaPorCliente();
  // Without a date, order 5 of November joins 2, 3 and 6. Orders 1 and 4 stay out, as the other
  // conditions still hold.
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 4);
  f->edit_placa_consulta->setValue(QStringLiteral("ABC"));
  f->BuscaPorPlaca();
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 4);
  f->EDIT_NUMERO->setText(QStringLiteral("2"));
  f->BuscaPorNumero();
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 1);
  // A number that cannot be read gives an empty list and a disabled grid, without a message.
  f->EDIT_NUMERO->setText(QStringLiteral("X"));
  f->BuscaPorNumero();
  EXPECT_TRUE(f->Tb_PedidoVenda.IsEmpty());
  EXPECT_FALSE(f->gridPedidoVendas->isEnabled());
}

TEST_F(ReimpressaoOS, ImprimeAsMarcadasEGravaCadaUmaNaHora) {
  // Order 1 belongs to the registered customer 10; the other two are walk-ins.
  Ordem(1, "2026-12-01", "10", "N", 10);
  Ordem(2, "2026-12-02", "20", "N");
  Ordem(3, "2026-12-03", "30", "N");
  Banco().execute("UPDATE ORDEMSERVICO SET JAIMPRESSO = 'S' WHERE CDORDEMSERVICO = 3");
  TFrmReimpressaoOrdemServico* f = Abre();
  f->edit_data->setText(QStringLiteral("01/12/2026"));
  f->BuscaPorData();
  f->MarcarTodosClick(true);
  // The order already printed: not again.
  dialogos->answer(plat::DialogResult::No);
  // Order 3 raises the question whether to print it again. The No skips that order alone, and the
  // run goes on with 2 and 1.
  f->ImprimirPedidoClick();
  ASSERT_EQ(impressas.size(), 2u);
  // Newest first: 2 (no registered customer) then 1 with the customer's data.
  EXPECT_TRUE(impressas[0].contains(QStringLiteral("CLIENTE: AVULSO")));
  EXPECT_FALSE(impressas[0].contains(QStringLiteral("RUA B")));
  EXPECT_TRUE(impressas[1].contains(QStringLiteral("END: RUA B")));
  // Order 3 had the flag from the start, and 2 and 1 got theirs now.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE JAIMPRESSO = 'S'"), 3);
  // The mark is lifted from every order, including the one the user chose not to print again.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE IMPRIME = 'S'"), 0);
  EXPECT_TRUE(f->Painel_Total->text().endsWith(QStringLiteral("= 0,00")));
  // Printed orders stay in the list, so the grand total does not change.
  EXPECT_TRUE(f->Painel_Total->text().startsWith(QStringLiteral("TOTAL GERAL = 60,00")));
  // A preview closed without printing leaves the order unprinted.
  recusa = false;
  f->Tb_PedidoVenda.Locate(QStringLiteral("CDORDEMSERVICO"), {plat::Value(2)});
  Banco().execute("UPDATE ORDEMSERVICO SET JAIMPRESSO = 'N' WHERE CDORDEMSERVICO = 2");
  // The flag was put back by SQL, behind the open list, so the list is read again before the order
  // is marked.
  f->BuscaPorData();
  f->Tb_PedidoVenda.Locate(QStringLiteral("CDORDEMSERVICO"), {plat::Value(2)});
  f->MarcaOrdem(true);
  f->ImprimirPedidoClick();
  // Order 2 keeps its 'N', since the destination answered that nothing was printed.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE JAIMPRESSO = 'N'"), 1);
}

TEST_F(ReimpressaoOS, GravacaoRecusadaNoMeioParaComUmaMensagem) {
  Ordem(1, "2026-12-01", "10", "N");
  Ordem(2, "2026-12-02", "20", "N");
  Ordem(3, "2026-12-03", "30", "N");
  // Order 2's printed flag is refused by the database.
  Banco().execute("CREATE EXCEPTION E_TESTE_IMPRESSAO 'recusada'");
  // The trigger stops one change only, order 2 becoming printed; storing the marks and the other
  // orders goes through.
  Banco().execute(
      "CREATE TRIGGER T_TESTE_IMPRESSAO FOR ORDEMSERVICO BEFORE UPDATE AS BEGIN "
      "IF (NEW.CDORDEMSERVICO = 2 AND NEW.JAIMPRESSO = 'S') THEN EXCEPTION E_TESTE_IMPRESSAO; END");
  TFrmReimpressaoOrdemServico* f = Abre();
  f->edit_data->setText(QStringLiteral("01/12/2026"));
  f->BuscaPorData();
  // The run goes newest first, 3, 2, 1, which puts the failing order in the middle.
  f->MarcarTodosClick(true);
  dialogos->answer(plat::DialogResult::Ok);
  f->ImprimirPedidoClick();
  // 3 printed and stored; 2 printed, refused: one message naming it; 1 not reached.
  EXPECT_EQ(impressas.size(), 2u);
  // One message for the whole run: the failure ends it instead of being repeated for the orders
  // left.
  ASSERT_EQ(dialogos->shown().size(), 1u);
  EXPECT_TRUE(dialogos->shown()[0].text.contains(QStringLiteral("Nº 2")));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE JAIMPRESSO = 'S'"), 1);
  // Together with the line above, this shows that order 3 was stored on its own and that the
  // failure of 2 did not undo it.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE JAIMPRESSO = 'S' AND CDORDEMSERVICO = 3"), 1);
  // The orders not stored stay marked for the next run.
  for (int os : {1, 2}) {
    ASSERT_TRUE(f->Tb_PedidoVenda.Locate(QStringLiteral("CDORDEMSERVICO"), {plat::Value(os)}));
    // Trimmed, so that blanks padding the field do not matter.
    EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("IMPRIME")).AsString().trimmed(), QStringLiteral("S")) << os;
  }
  // Order 3 was stored, so its mark is lifted and a new run would start with 2.
  ASSERT_TRUE(f->Tb_PedidoVenda.Locate(QStringLiteral("CDORDEMSERVICO"), {plat::Value(3)}));
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("IMPRIME")).AsString().trimmed(), QStringLiteral("N"));
}

// The window opens on an empty list; a list longer than its first screen is not read whole for its
// totals: they count every order, the marks of those read as they are now and the stored marks of
// those not read yet.
TEST_F(ReimpressaoOS, TotaisDeUmaListaAindaNaoLidaInteira) {
  // Order 1 is worth 1 and the other 149 are worth 2 each, so the grand total is 1 + 298 = 299.
  // The odd value makes its share of a total easy to recognise.
  for (int os = 1; os <= 150; ++os) Ordem(os, "2026-12-01", os == 1 ? "1" : "2", "N");
  Banco().execute("UPDATE ORDEMSERVICO SET IMPRIME = 'S' WHERE CDORDEMSERVICO = 1");  // the oldest: read last
  TFrmReimpressaoOrdemServico* f = Abre();
  EXPECT_TRUE(f->Tb_PedidoVenda.Active());
  EXPECT_TRUE(f->Tb_PedidoVenda.IsEmpty());
  EXPECT_FALSE(f->gridPedidoVendas->isEnabled());
  EXPECT_EQ(f->TextoTotalGeral(), QStringLiteral("0,00"));
  f->edit_data->setText(QStringLiteral("01/12/2026"));
  f->BuscaPorData();
  // The rest of the test depends on this: with every row read, the stored marks would not be
  // needed for the totals.
  ASSERT_FALSE(f->Tb_PedidoVenda.AllRowsRead());
  // Without the wait, the texts below could be read before the statement has answered.
  f->AguardaTotais();  // their statement runs in the background
  EXPECT_EQ(f->TextoTotalGeral(), QStringLiteral("299,00"));
  // The 1,00 is order 1, marked in the database and not yet read by the list.
  EXPECT_EQ(f->TextoTotalMarcado(), QStringLiteral("1,00"));
  f->MarcaOrdem(true);  // the newest, among the rows read
  // The stored 1,00 plus the 2,00 of the row just marked.
  EXPECT_EQ(f->TextoTotalMarcado(), QStringLiteral("3,00"));
  // Marking one row and showing the totals must not make the list read the rest.
  EXPECT_FALSE(f->Tb_PedidoVenda.AllRowsRead());
  f->MarcarTodosClick(true);
  // Marking all reaches the rows not read before as well, so the marked total equals the grand
  // total and the list now holds all 150.
  EXPECT_EQ(f->TextoTotalMarcado(), QStringLiteral("299,00"));
  EXPECT_EQ(f->Tb_PedidoVenda.RecordCount(), 150);
}

TEST_F(ReimpressaoOS, MenuAbreAJanelaDeImpressao) {
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmReimpressaoOrdemServico")));
  // The entry is triggered as the user would do it, which also checks that it is connected to the
  // window.
  QAction* item = principal->ItemDeMenu(QStringLiteral("Impressao_de_Ordens_de_Servico"));
  ASSERT_TRUE(item);
  item->trigger();
  Processa();
  auto* f = Formulario<TFrmReimpressaoOrdemServico>(QStringLiteral("TFrmReimpressaoOrdemServico"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Impressão de Ordens de Serviço"));
}

// The order tab lays the payment boxes out by the kinds of the payment form; the keys of the list.
TEST_F(ReimpressaoOS, AbaDaOrdemPelasFormasETeclas) {
  // Clears the payment forms already there, so that form 4 is the one the order uses. Its TIPO
  // 'DC' stands for cash and card.
  Banco().execute("DELETE FROM FORMAPAG");
  Banco().execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (4, 4, 'DINHEIRO E CARTAO', 'DC')");
  // The order finds its card instalments through receipt 77: 3 of 10 make the 30 paid by card, and
  // with 10 in cash they give the order's 40.
  Banco().execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CREDITODEBITO, NUMPARCELAS, "
                  "VALORPARCELA) VALUES (1, 77, 'C', 3, 10)");
  Ordem(1, "2026-12-01", "40", "N");
  Banco().execute("UPDATE ORDEMSERVICO SET CDFORMAPAG = 4, CDRECEBIMENTO = 77, VALOREMDINHEIRO = 10, "
                  "VALOREMCARTAO = 30 WHERE CDORDEMSERVICO = 1");
  TFrmReimpressaoOrdemServico* f = Abre();
  f->edit_data->setText(QStringLiteral("01/12/2026"));
  f->BuscaPorData();
  ASSERT_EQ(f->Tb_PedidoVenda.RecordCount(), 1);
  EXPECT_TRUE(f->gridPedidoVendas->isEnabled());
  // Enter on the list shows the order tab.
  f->gridPedidoVendas->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // The key is handed straight to the form's handler together with the control it was pressed on,
  // so the test does not depend on window focus.
  f->previewKey(&enter, f->gridPedidoVendas);
  EXPECT_EQ(f->PageControl1->activePageIndex(), 1);
  // The order is shown for reading, so its panel is disabled.
  EXPECT_FALSE(f->Panel_Itens->isEnabled());
  // The plate is stored as ABC1234 and gets its dash on the screen.
  EXPECT_EQ(f->lb_Placa->text(), QStringLiteral("ABC-1234"));
  // isHidden reads the label's own state, whether or not the tab around it is on screen.
  EXPECT_FALSE(f->lb_Dinheiro->isHidden());
  EXPECT_TRUE(f->lb_Dinheiro->text().endsWith(QStringLiteral("10,00")));
  EXPECT_TRUE(f->lb_Cheque->isHidden());
  EXPECT_TRUE(f->lb_APrazo->isHidden());
  EXPECT_FALSE(f->lb_Cartao->isHidden());
  // The instalment text is put together from the card row: NUMPARCELAS 3, and CREDITODEBITO 'C'
  // written out as CRÉDITO.
  EXPECT_TRUE(f->lb_CartaoParcelas->text().contains(QStringLiteral("Nº PARCELAS 3")));
  EXPECT_TRUE(f->lb_CartaoParcelas->text().contains(QStringLiteral("CRÉDITO")));
  EXPECT_FALSE(f->bt_Encerrada->isEnabled());
  // Esc on the order tab goes back to the list; F11 prints the marked orders.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  f->previewKey(&esc, f->Panel_Itens);
  EXPECT_EQ(f->PageControl1->activePageIndex(), 0);
  // F11 works on the marked orders, so the current one has to be marked first.
  f->MarcaOrdem(true);
  QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
  f->previewKey(&f11, f->gridPedidoVendas);
  EXPECT_EQ(impressas.size(), 1u);
  // Printing by key stores the flag just as the button does.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ORDEMSERVICO WHERE JAIMPRESSO = 'S'"), 1);
}
