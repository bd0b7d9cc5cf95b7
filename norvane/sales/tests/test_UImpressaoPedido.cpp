// The order printouts as they come out: the text printout's character grid line by line (one page,
// the page break at 15 rows, registered and typed lines counted together, the plate, the full
// title and the product-code column), the small-printer ticket and the debit statement, and the
// three report layouts and the promissory note read back from their PDF; the lines' units and the
// order's instalments on every printout of the printer letter, and the ticket and rolls kept to
// their width with the amounts whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <tuple>

#include "PedidoDeTeste.h"
#include "norvane/core/U_Globais.h"
#include "norvane/sales/UImpNotaPromissoria.h"
#include "norvane/sales/UImpPedidoVendaGeral.h"
#include "norvane/sales/UImpPedidoVendaMicroQRepGeral.h"
#include "norvane/sales/UImpPedidoVendaMiniGeral.h"
#include "norvane/sales/UImpPedidoVendaMiniGraficaGeral.h"
#include "norvane/sales/UImpPedidoVendaQRepGeral.h"
#include "norvane/sales/UImpReimpressaoPedido.h"
#include "norvane/sales/U_EscolhaImpressao.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/TextMetrics.h"

namespace {

using plat::Decimal;

// Amounts are built from text, so cents such as 1234.56 are exact and do not pass through a binary
// fraction.
Decimal Dec(const char* t) { return Decimal::fromString(t); }

// Texts compared as UTF-8, so a failure shows them.
#define EXPECT_TEXTO(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

// A blank in column 1 and dashes in columns 2 to 93, so the rule is as wide as the frame: 1 + 92 =
// 93.
const QString kTracos = QLatin1Char(' ') + QString(92, QLatin1Char('-'));
// Dashes where the frame's bars stand at columns 1 and 93.
const QString kTracosComBarras = QLatin1Char('|') + QString(91, QLatin1Char('-')) + QLatin1Char('|');

// Builds line i with amounts that differ from column to column, so a value printed in the wrong
// place shows up: 2 pieces at 10 make 20, less 1 each they cost 9 and make 18.
TLinhaImpressao Linha(int i, bool Cadastrado = true) {
  TLinhaImpressao l;
  l.Cadastrado = Cadastrado;
  l.CdProduto = 100 + i;
  l.NumOriginal = QStringLiteral("N%1").arg(i);
  l.Descricao = QStringLiteral("PRODUTO NUMERO %1 COM NOME LONGO").arg(i);
  // The quantity is held twice, as the printed text and as a number. A test that changes one has
  // to change the other to keep the line consistent.
  l.Quantidade = QStringLiteral("2");
  l.QuantidadeValor = 2;
  l.Localizacao = QStringLiteral("A1");
  l.Unidade = QStringLiteral("UN");
  l.ValorUnitario = Dec("10");
  l.DescontoUnit = Dec("1");
  l.ValorUnitarioCDesc = Dec("9");
  l.ValorTotal = Dec("20");
  l.ValorCDesc = Dec("18");
  return l;
}

// Builds an order with the given numbers of registered and typed lines. The header amounts are
// fixed and do not follow the lines: 15 lines of 20 make 300, yet the order still says 1234.56, so
// the totals checked on the printouts come from the header.
TPedidoImpressao Pedido(int Cadastrados, int Digitados) {
  TPedidoImpressao p;
  p.CdPedidoVenda = 4321;
  p.CdCliente = 7;
  p.NomeCliente = QStringLiteral("MARIA DAS GRACAS");
  p.Data = QDate(2026, 12, 14);
  p.Hora = QTime(9, 30, 15);
  p.Placa = QStringLiteral("ABC1234");
  p.NomeFunc = QStringLiteral("VENDEDOR UM COM NOME GRANDE");
  p.FormaPag = QStringLiteral("A PRAZO 30 DIAS");
  p.Observacao = QStringLiteral("ENTREGAR PELA MANHA");
  p.ValorTotal = p.ValorTotalProdutos = Dec("1234.56");
  p.Desconto = Dec("4");
  p.DescontoProdutos = Dec("30.5");
  // The discounts fit together: 4 on the order plus 30.5 on the products give 34.5, and 1234.56 -
  // 34.5 = 1200.06, the net value that is also owed in notes.
  p.DescontoTotal = Dec("34.5");
  p.ValorCDesc = Dec("1200.06");
  p.ValorEmNota = Dec("1200.06");
  for (int i = 1; i <= Cadastrados; ++i) p.Itens.push_back(Linha(i));
  // Typed lines are numbered from 51, apart from the registered ones, so a code such as N52 says
  // which list a row came from.
  for (int i = 1; i <= Digitados; ++i) p.NaoCadastrados.push_back(Linha(50 + i, false));
  return p;
}

TEmpresaImpressao Empresa() {
  TEmpresaImpressao e;
  e.NomeFantasia = QStringLiteral("LOJA BOA");
  e.Telefone = QStringLiteral("3333-4444");
  e.Fax = QStringLiteral("(11)3333-5555");
  e.RazaoSocial = QStringLiteral("LOJA BOA COMERCIO LTDA");
  e.Cnpj = QStringLiteral("11.222.333/0001-81");
  e.Cidade = QStringLiteral("CAMPINAS");
  return e;
}

// Customer data for the header. The text printouts take it as an argument, while the tests of the
// page and roll layouts put it in the global CabecalhoImpressao before building their labels.
TCabecalhoImpressao Cabecalho() {
  TCabecalhoImpressao c;
  c.NomeCliente = QStringLiteral("MARIA DAS GRACAS");
  c.NomeFantasia = QStringLiteral("MERCADINHO MARIA");
  c.Endereco = QStringLiteral("RUA DAS FLORES, 10");
  c.Bairro = QStringLiteral("CENTRO");
  c.Cidade = QStringLiteral("CAMPINAS");
  c.CpfCnpj = QStringLiteral("123.456.789-09");
  c.Fone = QStringLiteral("(19)9999-8888");
  return c;
}

// The text at a column of a line (columns from 1).
QString Em(const plat::TextDocument& d, int pagina, int linha, int coluna, int tamanho) {
  // mid() counts from 0, hence the -1. Past the end of a line it gives a shorter or empty text, so
  // a missing column fails the comparison instead of reading out of range.
  return d.line(pagina, linha).mid(coluna - 1, tamanho);
}

// The rows of the table on a page: the line texts from the first row's line on, while they are rows.
int LinhasDaTabela(const plat::TextDocument& d, int pagina, int primeira) {
  // A row is known by its bars in columns 1 and 14, the second one closing the 12 columns of the
  // code. The rules under the table have a blank in column 1 or a dash in column 14, so the count
  // stops there.
  int n = 0;
  while (d.line(pagina, primeira + n).startsWith(QLatin1Char('|')) &&
         Em(d, pagina, primeira + n, 14, 1) == QLatin1String("|"))
    ++n;
  return n;
}

TEST(UImpPedidoVendaGeral, QuinzeLinhasNumaPaginaComCabecalhoTotaisERodape) {
  const plat::TextDocument d =
      TFrmImpPedidoVendaGeral::MontaPedido(Pedido(15, 0), Empresa(), Cabecalho(), TOpcoesImpressaoPedido{});
  ASSERT_EQ(d.pageCount(), 1);
  EXPECT_EQ(d.settings().lines, 33);
  EXPECT_EQ(d.settings().columns, 99);
  EXPECT_TEXTO(d.settings().previewCaption, QStringLiteral("IMPRESSÃO DE PEDIDOS - NORVANE"));
  // B1
  EXPECT_TEXTO(d.line(1, 1), QString(13, ' ') + QStringLiteral("LOJA BOA  -  3333-4444  -  Pag:1"));
  // Column 14 is the first printed character, after the 13 leading blanks.
  EXPECT_EQ(d.styleAt(1, 1, 14).pitch, plat::Pitch::Expanded);
  EXPECT_TEXTO(d.line(1, 2), kTracos);
  EXPECT_TEXTO(Em(d, 1, 3, 1, 10), QStringLiteral("| PEDIDO: "));
  EXPECT_TEXTO(Em(d, 1, 3, 13, 4), QStringLiteral("4321"));
  EXPECT_TEXTO(Em(d, 1, 3, 26, 35), QStringLiteral(" DATA: 14/12/2026     HORA 09:30:15"));
  // The bars of the frame stand on the dashes between the order line and the customer.
  EXPECT_TEXTO(d.line(1, 4), kTracosComBarras);
  EXPECT_TEXTO(Em(d, 1, 5, 1, 26), QStringLiteral("|CLIENTE: MARIA DAS GRACAS"));
  // The label with its bar takes columns 1 to 10, so column 11 is the first letter of the name.
  EXPECT_TRUE(d.styleAt(1, 5, 11).bold);
  EXPECT_TEXTO(Em(d, 1, 6, 2, 31), QStringLiteral("NOME FANTASIA: MERCADINHO MARIA"));
  EXPECT_TEXTO(Em(d, 1, 6, 71, 19), QStringLiteral("FONE: (19)9999-8888"));
  EXPECT_TEXTO(Em(d, 1, 7, 2, 23), QStringLiteral("END: RUA DAS FLORES, 10"));
  EXPECT_TEXTO(Em(d, 1, 7, 51, 16), QStringLiteral("CIDADE: CAMPINAS"));
  // The right bar has to stay in column 93 whatever the length of the texts before it.
  for (int l = 3; l <= 7; ++l) EXPECT_EQ(Em(d, 1, l, 93, 1), QStringLiteral("|")) << l;
  // B2
  EXPECT_TEXTO(d.line(1, 8), kTracos);
  EXPECT_TEXTO(d.line(1, 9), QStringLiteral("| N. ORIGINAL| QTDE|UN | DESCRICAO PRODUTO    |LOCAL| VL UNIT |DESCONTO|VL C/DESC| "
                                         "VL TOTAL |"));
  EXPECT_TEXTO(d.line(1, 10), kTracos);
  // B3: 15 rows from line 11.
  EXPECT_TEXTO(d.line(1, 11), QStringLiteral("|          N1|  2  |UN |PRODUTO NUMERO 1 COM  |A1   |   10,00 |    1,00|    9,00 "
                                             "|    18,00 |"));
  EXPECT_EQ(LinhasDaTabela(d, 1, 11), 15);
  // B5 on the line after the last row.
  EXPECT_TEXTO(d.line(1, 26), kTracosComBarras);
  // Subtotal, discount and total are ValorTotal, DescontoTotal and ValorCDesc of the order,
  // printed as they are and not added up from the rows.
  EXPECT_TEXTO(d.line(1, 27), QStringLiteral("|        SUB TOTAL:  1.234,56        DESCONTO:   34,50       VALOR TOTAL:  "
                                             "1.200,06         |"));
  // Column 22 is where the subtotal's amount begins: a bar, 8 blanks, the 10 characters of the
  // label and 2 blanks come before it.
  EXPECT_TRUE(d.styleAt(1, 27, 22).bold);
  // B6
  EXPECT_TEXTO(Em(d, 1, 29, 60, 28), QStringLiteral(" FORMA PGTO: A PRAZO 30 DIAS"));
  EXPECT_TEXTO(Em(d, 1, 30, 2, 53), QStringLiteral(" ASSINATURA: ________________________________________"));
  EXPECT_TEXTO(Em(d, 1, 30, 60, 16), QStringLiteral(" VALOR EM NOTA: "));
  EXPECT_TEXTO(Em(d, 1, 30, 84, 8), QStringLiteral("1.200,06"));
  EXPECT_TRUE(d.line(1, 31).mid(59).trimmed() == QLatin1String("|"));  // one payment line only
  EXPECT_TEXTO(Em(d, 1, 32, 2, 25), QStringLiteral(" OBS: ENTREGAR PELA MANHA"));
  EXPECT_TEXTO(d.line(1, 34), kTracos);
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("CONTINUACAO")));
}

// The rows of each page for registered and typed lines, and where the breaks fall.
struct TCasoPagina {
  // How many lines of each kind the order gets; they share the 15 rows of a page.
  int Cadastrados, Digitados;
  std::vector<int> LinhasPorPagina;
  const char* PrimeiraDaPagina2;  // the code of the first row of page 2
};

class UImpPedidoVendaGeralPaginas : public ::testing::TestWithParam<TCasoPagina> {};

// Runs once for each pair of counts in the list below and checks that a page is broken when a
// sixteenth row exists, not when the fifteenth is filled.
TEST_P(UImpPedidoVendaGeralPaginas, QuebraSoQuandoHaLinhasDepois) {
  const TCasoPagina& c = GetParam();
  const plat::TextDocument d = TFrmImpPedidoVendaGeral::MontaPedido(Pedido(c.Cadastrados, c.Digitados), Empresa(),
                                                                    Cabecalho(), TOpcoesImpressaoPedido{});
  // The vector has one entry for each expected page. The test must stop here on a wrong count,
  // since the loop indexes the vector by page.
  ASSERT_EQ(d.pageCount(), int(c.LinhasPorPagina.size()));
  for (int p = 1; p <= d.pageCount(); ++p) {
    EXPECT_EQ(LinhasDaTabela(d, p, 11), c.LinhasPorPagina[std::size_t(p - 1)]) << "page " << p;
    EXPECT_TRUE(d.line(p, 1).contains(QStringLiteral("Pag:%1").arg(p)));
  }
  if (d.pageCount() > 1) {
    EXPECT_TEXTO(d.line(1, 26), kTracos);
    EXPECT_TEXTO(d.line(1, 27), QString(15, ' ') + QStringLiteral("    CONTINUACAO NA PROXIMA PAG.  ------------------->"));
    // With 14 registered and 2 typed lines, the first page takes N1 to N14 and N51, so N52 opens
    // the second.
    EXPECT_TEXTO(Em(d, 2, 11, 2, 12).trimmed(), QString::fromLatin1(c.PrimeiraDaPagina2));
    // The totals follow the rows of the last page.
    EXPECT_TRUE(d.line(2, 11 + c.LinhasPorPagina[1] + 1).contains(QStringLiteral("SUB TOTAL:")));
  } else {
    // The line right after the last row: 11 + 15 = 26 for a full page. It carries the rule with
    // bars, and the totals come one line lower.
    const int ultima = 11 + c.LinhasPorPagina[0];
    EXPECT_TEXTO(d.line(1, ultima), kTracosComBarras);
    EXPECT_TRUE(d.line(1, ultima + 1).contains(QStringLiteral("SUB TOTAL:")));
  }
}

// The cases stand on both sides of the limit: 15 + 0 and 14 + 1 fill one page exactly, 16 + 0 and
// 14 + 2 have one row left over for the second.
INSTANTIATE_TEST_SUITE_P(Casos, UImpPedidoVendaGeralPaginas,
                         ::testing::Values(TCasoPagina{15, 0, {15}, ""}, TCasoPagina{16, 0, {15, 1}, "N16"},
                                           TCasoPagina{14, 2, {15, 1}, "N52"}, TCasoPagina{14, 1, {15}, ""}));

TEST(UImpPedidoVendaGeral, LinhasDigitadasDepoisDasCadastradas) {
  const plat::TextDocument d =
      TFrmImpPedidoVendaGeral::MontaPedido(Pedido(1, 2), Empresa(), Cabecalho(), TOpcoesImpressaoPedido{});
  // Codes are set to the right and end in column 13, so the shorter N1 has a blank where N51 has
  // its first letter.
  EXPECT_TEXTO(Em(d, 1, 11, 11, 3), QStringLiteral(" N1"));
  EXPECT_TEXTO(Em(d, 1, 12, 11, 3), QStringLiteral("N51"));
  EXPECT_TEXTO(Em(d, 1, 13, 11, 3), QStringLiteral("N52"));
  // A typed line: no discount, its unit price as the net price, its total.
  EXPECT_TEXTO(Em(d, 1, 12, 64, 8), QStringLiteral("    1,00"));
  // For a typed line the total column shows ValorTotal, 2 x 10 = 20,00. A registered line shows
  // ValorCDesc there, 18,00 for the same amounts.
  EXPECT_TEXTO(Em(d, 1, 12, 84, 8), QStringLiteral("   20,00"));
}

// The plate and the full title each add a line at the top. The order line therefore moves from 3
// to 4, and the column titles from 9 to 11, with the first row on 13.
TEST(UImpPedidoVendaGeral, PlacaTituloCompletoEColunaDeCodigo) {
  TOpcoesImpressaoPedido o;
  o.UsaPlaca = true;
  o.TituloCompleto = true;
  o.QuelaMoti = true;
  const plat::TextDocument d = TFrmImpPedidoVendaGeral::MontaPedido(Pedido(2, 1), Empresa(), Cabecalho(), o);
  EXPECT_TEXTO(d.line(1, 1), QString(13, ' ') + QStringLiteral("PLACA: ABC1234"));
  EXPECT_TRUE(d.line(1, 2).contains(QStringLiteral("LOJA BOA  -  ")));
  EXPECT_TEXTO(Em(d, 1, 4, 1, 10), QStringLiteral("| PEDIDO: "));
  EXPECT_TEXTO(Em(d, 1, 9, 1, 25), QStringLiteral("|CPF/CNPJ: 123.456.789-09"));
  EXPECT_TEXTO(Em(d, 1, 9, 36, 14), QStringLiteral("BAIRRO: CENTRO"));
  EXPECT_TEXTO(Em(d, 1, 9, 71, 16), QStringLiteral("VD: VENDEDOR UM "));
  // The seller's name begins in column 75 and its 27 letters would reach column 101, so the bar in
  // column 93 shows that the name is cut to fit the frame.
  EXPECT_TEXTO(Em(d, 1, 9, 93, 1), QStringLiteral("|"));
  EXPECT_TEXTO(d.line(1, 10), kTracos);
  EXPECT_TEXTO(Em(d, 1, 11, 2, 12), QStringLiteral("   CODIGO   "));
  // Registered lines by code to column 8, the typed line by its original number to column 13.
  EXPECT_TEXTO(Em(d, 1, 13, 1, 13), QStringLiteral("|    101     "));
  // This is the third row, after the two registered lines on 13 and 14.
  EXPECT_TEXTO(Em(d, 1, 15, 1, 13), QStringLiteral("|         N51"));
}

// Weights push the order's own note down: they take the first observation line, 18, and the note
// goes to 19. ValorEmNota is still 1200.06 from Pedido(), so with the three amounts set here all
// four payment forms have a value.
TEST(UImpPedidoVendaGeral, PesosNaObservacaoEValoresDeCadaForma) {
  TPedidoImpressao p = Pedido(1, 0);
  p.PesoTotalBruto = Dec("12.5");
  p.PesoTotalLiq = Dec("11");
  p.ValorEmDinheiro = Dec("100");
  p.ValorEmCartao = Dec("50");
  p.ValorEmCheque = Dec("25");
  const plat::TextDocument d = TFrmImpPedidoVendaGeral::MontaPedido(p, Empresa(), Cabecalho(), TOpcoesImpressaoPedido{});
  // d = 12, f = 15
  EXPECT_TEXTO(Em(d, 1, 18, 2, 42), QStringLiteral(" OBS:  PESO BRUTO: 12,5Kg. PESO LIQ: 11Kg."));
  EXPECT_TEXTO(Em(d, 1, 19, 7, 19), QStringLiteral("ENTREGAR PELA MANHA"));
  const char* esperado[] = {" VALOR EM DINHEIRO: ", " VALOR EM NOTA: ", " VALOR EM CARTÃO: ", " VALOR EM CHEQUE: "};
  for (int i = 0; i < 4; ++i)
    EXPECT_TEXTO(Em(d, 1, 16 + i, 60, int(QString::fromUtf8(esperado[i]).size())), QString::fromUtf8(esperado[i])) << i;
  // Printed without accents.
  EXPECT_EQ(d.printedText(QStringLiteral(" VALOR EM CARTÃO: ")), QStringLiteral(" VALOR EM CARTAO: "));
}

// ---- Ticket and debit statement ---------------------------------------------------------------------

TEST(UImpPedidoVendaMiniGeral, TicketComPrecoSemCorteEValoresPagos) {
  TPedidoImpressao p = Pedido(1, 0);
  // 1234,56 fills the seven columns of the unit price exactly, without a thousands dot; the total
  // next to it, 2 x 1234.56, does have one.
  p.Itens[0].ValorUnitario = Dec("1234.56");
  p.Itens[0].ValorTotal = Dec("2469.12");
  p.NomeDependente = QStringLiteral("JOAOZINHO");
  // A change of zero is expected to give no line on the ticket.
  p.ValorEmTroco = Dec("0");
  const plat::TextDocument d = TFrmImpPedidoVendaMiniGeral::MontaPedidoMini(p, Empresa(), Cabecalho(), 1);
  EXPECT_EQ(d.settings().lines, 50);
  EXPECT_EQ(d.settings().columns, 80);
  EXPECT_EQ(d.settings().defaultPitch, plat::Pitch::Expanded);
  EXPECT_EQ(d.settings().model, plat::PrinterModel::Rima);
  // The full ticket, line by line. The subtotal still says 1.234,56 although the line was changed
  // to 2.469,12, because it comes from the order's header. Only the form with an amount, A PRAZO,
  // has a line of its own, and the time is cut to hours and minutes.
  const QStringList esperado = {
      QStringLiteral("LOJA BOA"),
      QStringLiteral("     3333-4444 / (11)3333-5555"),
      QString(42, '-'),
      QStringLiteral("N. PED. : 4321"),
      QStringLiteral("DATA    : 14/12/2026  09:30"),
      QStringLiteral("OPER.   : VENDEDOR UM COM NOME GRANDE"),
      QStringLiteral("CLIENTE : MARIA DAS GRACAS"),
      QStringLiteral("DEPEND  : JOAOZINHO"),
      QStringLiteral("FONE    : (19)9999-8888"),
      QStringLiteral("ENDERECO: RUA DAS FLORES, 10"),
      QStringLiteral("BAIRRO  : CENTRO"),
      QString(42, '-'),
      QStringLiteral("QTD  UN  DESCRICAO       VL UNIT  VL TOTAL"),
      QString(42, '-'),
      QStringLiteral("2    UN  PRODUTO NUMERO  1234,56  2.469,12"),
      QString(42, '-'),
      QStringLiteral("SUB-TOTAL    1.234,56"),
      QStringLiteral("DESCONTO        34,50"),
      QStringLiteral("TOTAL        1.200,06"),
      QStringLiteral("        FORMA PAGAMENTO: A PRAZO 30 DIAS"),
      QStringLiteral("A PRAZO:     1.200,06"),
      QString(42, '-'),
      QString(),
      QStringLiteral("      _______________________________"),
      QStringLiteral("                 Assinatura"),
      QString(),
      QStringLiteral("----------< Sistema NORVANE >------------"),
      QStringLiteral("******* NAO E DOCUMENTO FISCAL *********"),
  };
  // Lines of the document count from 1 and the list from 0. An empty entry stands for a blank
  // line, so it checks the spacing as well.
  for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(d.line(1, i + 1), esperado[i]) << "line " << i + 1;
}

// The price is padded on the left to seven columns and has no thousands dot. A longer one is not
// cut: 123456,70 takes nine columns, and the ticket has to take them from elsewhere.
TEST(UImpPedidoVendaMiniGeral, PrecoDoTicketEmSeteColunas) {
  EXPECT_TEXTO(TFrmImpPedidoVendaMiniGeral::PrecoDoTicket(Dec("10")), QStringLiteral("  10,00"));
  EXPECT_TEXTO(TFrmImpPedidoVendaMiniGeral::PrecoDoTicket(Dec("1234.56")), QStringLiteral("1234,56"));
  EXPECT_TEXTO(TFrmImpPedidoVendaMiniGeral::PrecoDoTicket(Dec("123456.7")), QStringLiteral("123456,70"));
}

TEST(UImpPedidoVendaMiniGeral, ExtratoDeDebitos) {
  // A customer with two open orders, one with a dependant and one without, and a duplicate that
  // was paid in part.
  TDebitosCliente x;
  x.Pedidos.push_back({QDate(2026, 11, 2), QTime(14, 5, 9), QStringLiteral("88"), Dec("150"), QStringLiteral("FILHO")});
  x.Pedidos.push_back({QDate(2026, 11, 9), QTime(8, 0), QStringLiteral("OS-12"), Dec("1234.56"), QString()});
  // Worth 300 with 250 still owed. The statement prints both, but the total counts the 250.
  x.Duplicatas.push_back({QDate(2026, 12, 30), QStringLiteral("77/1"), Dec("300"), Dec("250")});
  // The totals are given ready-made and must agree with the rows: 150 + 1234.56 = 1384.56 for the
  // orders.
  x.TotalPedidos = Dec("1384.56");
  x.TotalDuplicatas = Dec("250");
  const plat::TextDocument d = TFrmImpPedidoVendaMiniGeral::MontaDebitos(
      x, Empresa(), Cabecalho(), QStringLiteral("OPERADOR"), QDateTime(QDate(2026, 12, 14), QTime(10, 20)), 0);
  EXPECT_TEXTO(d.line(1, 4), QStringLiteral("DATA    : 14/12/2026  10:20"));
  EXPECT_TEXTO(d.line(1, 5), QStringLiteral("OPER.   : OPERADOR"));
  EXPECT_TEXTO(d.line(1, 6), QStringLiteral("CLIENTE : MARIA DAS GRACAS"));
  EXPECT_TRUE(d.styleAt(1, 6, 1).bold);
  // The header ends two lines earlier than on the ticket above, since the statement has neither an
  // order number nor a dependant there.
  EXPECT_TEXTO(d.line(1, 10), QString(42, '-'));
  EXPECT_TEXTO(d.line(1, 11), QStringLiteral(" PEDIDOS EM DÉBITO"));
  EXPECT_TEXTO(d.line(1, 12), QStringLiteral("  DATA        HORA   PEDIDO/OS   VALOR    DEPENDENTE"));
  EXPECT_TEXTO(d.line(1, 13), QString(42, '-'));
  // The seconds are left out, so 14:05:09 reads 14:05. The dependant follows the amount, and the
  // next row shows that nothing trails it when there is none.
  EXPECT_TEXTO(d.line(1, 14), QStringLiteral("  02/11/2026  14:05       88     150,00 FILHO"));
  EXPECT_TEXTO(d.line(1, 15), QStringLiteral("  09/11/2026  08:00    OS-12   1.234,56"));
  EXPECT_TEXTO(d.line(1, 16), QString(42, '-'));
  EXPECT_TEXTO(d.line(1, 18), QStringLiteral(" DUPLICATAS EM DÉBITO"));
  EXPECT_TEXTO(d.line(1, 19), QStringLiteral("  VENC.       Nº DUPL  VALOR     FALTA"));
  EXPECT_TEXTO(d.line(1, 21), QStringLiteral("  30/12/2026  77/1     300,00    250,00"));
  EXPECT_TEXTO(d.line(1, 22), QString(42, '-'));
  // Orders and duplicates are added together: 1384.56 + 250 = 1634.56.
  EXPECT_TEXTO(d.line(1, 23), QStringLiteral("TOTAL      1.634,56"));
  EXPECT_EQ(d.styleAt(1, 23, 1).pitch, plat::Pitch::Expanded);
  EXPECT_TEXTO(d.line(1, 24), QString(42, '-'));
  EXPECT_TEXTO(d.line(1, 27), QStringLiteral("----------< Sistema NORVANE >------------"));
  EXPECT_TEXTO(d.line(1, 32), QStringLiteral("."));
}

// ---- Report layouts -----------------------------------------------------------------------------------

QString TextoDoPdf(const plat::LayoutDocument& Doc, const QString& Nome, QString* Png = nullptr) {
  // The folder is static, so the calls share it and it is removed when the program ends. Nome must
  // differ from call to call, or one PDF overwrites another.
  static QTemporaryDir pasta;
  const QString pdf = pasta.filePath(Nome + QStringLiteral(".pdf"));
  plat::LayoutOutput::writePdf(Doc, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // pdftotext has to be on the path and gets up to 20 seconds. If it does not run, the text comes
  // back empty and the checks that look for a text in it fail.
  p.waitForFinished(20000);
  if (Png) {
    QProcess r;
    r.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), pdf, pasta.filePath(Nome)});
    r.waitForFinished(20000);
    *Png = pasta.filePath(Nome);
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// An order that uses all four payment forms, with amounts that add up to its net value: 100 + 200
// + 300 + 600.06 = 1200.06.
TPedidoImpressao PedidoDosLayouts() {
  TPedidoImpressao p = Pedido(3, 0);
  p.NomeDependente = QStringLiteral("JOAOZINHO");
  p.PesoTotalBruto = Dec("12.5");
  p.PesoTotalLiq = Dec("11");
  p.ValorEmDinheiro = Dec("100");
  p.ValorEmCheque = Dec("200");
  p.ValorEmNota = Dec("300");
  p.ValorEmCartao = Dec("600.06");
  return p;
}

TEST(UImpPedidoVendaQRepGeral, PaginaInteiraComClientePesosEQuatroFormas) {
  // The customer header is a global read while the labels are made, so it is set first. MERCADINHO
  // MARIA, expected in the PDF, is in neither the order nor the client passed below.
  CabecalhoImpressao = Cabecalho();
  const TPedidoImpressao p = PedidoDosLayouts();
  TClienteImpressao c{QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("CENTRO"), QStringLiteral("123.456.789-09"),
                      QStringLiteral("ISENTO"), QStringLiteral("CAMPINAS")};
  const TLabelsPedido l = LabelsPaginaInteira(p, c, true);
  // When the order has a dependant, the name is joined to the customer's with a dash.
  EXPECT_TEXTO(l.Lab_nomecliente, QStringLiteral("MARIA DAS GRACAS - JOAOZINHO"));
  // The weights go ahead of the typed note and lose their idle zeros: 12.5 reads 12,5Kg and 11
  // reads 11Kg.
  EXPECT_TRUE(l.Lb_Observacao.startsWith(
      QStringLiteral("PESO TOTAL BRUTO: 12,5Kg, PESO TOTAL LÍQUIDO: 11Kg. ENTREGAR PELA MANHA")));
  const plat::LayoutDocument doc = TFrmImpPedidoVendaQRepGeral::Monta(p, Empresa(), l);
  // Looked up in the layout itself, where the spaced title is one text; pdftotext works out its
  // blanks from positions on the page.
  EXPECT_TRUE(doc.pageTexts(0).contains(QStringLiteral("P E D I D O")));
  const QString t = TextoDoPdf(doc, QStringLiteral("pagina"));
  for (const char* s : {"Nº PEDIDO: 4321", "LOJA BOA", "Nº FOLHA: 1", "MARIA DAS GRACAS - JOAOZINHO", "MERCADINHO MARIA",
                        "(19)9999-8888", "RUA DAS FLORES, 10", "CENTRO", "14/12/2026", "123.456.789-09", "ISENTO",
                        "CAMPINAS", "VENDEDOR UM", "DESCRIÇÃO DO PRODUTO", "PRODUTO NUMERO 3", "18,00",
                        "SUB-TOTAL:", "1.234,56", "34,50", "1.200,06", "PESO TOTAL BRUTO: 12,5Kg",
                        "VL. EM DINHEIRO", "R$ 100,00", "VL. EM CHEQUE", "R$ 200,00", "VL. À PRAZO", "R$ 300,00",
                        "VL. EM CARTÃO", "R$ 600,06", "AGRADECEMOS A PREFERÊNCIA!", "ASSINATURA:"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

// The page printout of an order read from the database: each line with its product's unit (the
// lines table keeps none), and the instalments stored for the order, its card's and its notes'.
class UImpPedidoVendaParcelas : public teste_vendas::TesteDePedido {
 protected:
  // The order's header and its registered lines, as an order window holds them.
  void AbrePedido(int CdPedidoVenda) {
    // The statement must be set before its parameter, and both before Open(), which runs the
    // query. Rows the printout should see have to be inserted before this call.
    pedido.SetConnection(&Banco());
    pedido.SetCommandText(QStringLiteral("SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA"));
    pedido.SetParam(QStringLiteral("PCDPEDIDOVENDA"), CdPedidoVenda);
    pedido.Open();
    itens.SetConnection(&Banco());
    // The fixed order makes Itens[0] the line with the lowest CDITEMPEDIDOVENDA.
    itens.SetCommandText(
        QStringLiteral("SELECT * FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY CDITEMPEDIDOVENDA"));
    itens.SetParam(QStringLiteral("PCDPEDIDOVENDA"), CdPedidoVenda);
    itens.Open();
  }
  // Members, so that the data sets stay open for the whole test; the printouts are handed their
  // addresses.
  plat::ClientDataSet pedido, itens;
};

TEST_F(UImpPedidoVendaParcelas, UnidadeDasLinhasEParcelasDoCartaoEDasNotas) {
  plat::Connection& c = Banco();
  InsereProduto(801, "CABO DE REDE", "30", "10");
  // The unit is stored on the product alone, so finding MT on the order's line shows that it was
  // looked up through CDPRODUTO.
  c.execute("UPDATE PRODUTO SET UNIDADE = 'MT' WHERE CDPRODUTO = 801");
  // The net value of 90 is split into 60 by card and 30 in a note, and the rows below follow that
  // split.
  c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC, CDFORMAPAG, CDRECEBIMENTO, NOMECLIENTE, VALORCDESC,"
            " VALOREMCARTAO, VALOREMNOTA) VALUES (71, 'S', 1, 1, 9071, 'ANA', 90, 60, 30)");
  c.execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE,"
            " VALORUNITARIO, VALORTOTAL, VALORCDESC, VALORUNITARIOCDESC) VALUES (1, 71, 801, 'CABO DE REDE', '801', 3, 30, 90,"
            " 90, 30)");
  // The card payment shares receipt 9071 and order 71 with the order. Its two instalments of 30
  // make the 60, and the C in CREDITODEBITO is expected to read as CARTÃO DE CRÉDITO.
  c.execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDPEDIDOVENDA, VALORTOTAL, DATARECEBIMENTO,"
            " CREDITODEBITO, NUMPARCELAS, VALORPARCELA) VALUES (5, 9071, 71, 60, '2026-12-17', 'C', 2, 30)");
  c.execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO)"
            " VALUES (1, 5, 1, 30, '2027-01-17')");
  c.execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO)"
            " VALUES (2, 5, 2, 30, '2027-02-17')");
  // Falls due on 16/01/2027, a day before the first card instalment, yet it is expected last: the
  // list puts the card first and does not sort by date.
  c.execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES (3, 71, '2027-01-16', 30, 30, 'N')");
  AbrePedido(71);
  const TPedidoImpressao p = LePedidoImpressao(c, pedido, &itens, nullptr, TFormaPagImpressa::CdFormaPag);
  ASSERT_EQ(p.Itens.size(), 1u);
  EXPECT_TEXTO(p.Itens[0].Unidade, QStringLiteral("MT"));
  // Two from the card and one from the note. A wrong count stops the test before the three entries
  // are read.
  ASSERT_EQ(p.Parcelas.size(), 3u);
  EXPECT_TEXTO(TextoParcela(p.Parcelas[0]), QStringLiteral("CARTÃO DE CRÉDITO 1/2  VENC. 17/01/2027  R$ 30,00"));
  EXPECT_TEXTO(TextoParcela(p.Parcelas[1]), QStringLiteral("CARTÃO DE CRÉDITO 2/2  VENC. 17/02/2027  R$ 30,00"));
  // The NOTA row is inserted without an instalment number, so 1/1 comes from counting the order's
  // notes.
  EXPECT_TEXTO(TextoParcela(p.Parcelas[2]), QStringLiteral("NOTA 1/1  VENC. 16/01/2027  R$ 30,00"));
  CabecalhoImpressao = Cabecalho();
  TClienteImpressao cliente{QStringLiteral("RUA A, 1"), QStringLiteral("CENTRO"), QString(), QString(),
                            QStringLiteral("CAMPINAS")};
  const plat::LayoutDocument doc =
      TFrmImpPedidoVendaQRepGeral::Monta(p, Empresa(), LabelsPaginaInteira(p, cliente, true));
  const QString t = TextoDoPdf(doc, QStringLiteral("parcelas"));
  // The blanks around MT keep it from being found inside a longer word.
  for (const char* s : {"CABO DE REDE", " MT ", "PARCELAS:", "CARTÃO DE CRÉDITO 1/2", "CARTÃO DE CRÉDITO 2/2",
                        "VENC. 17/02/2027", "NOTA 1/1", "AGRADECEMOS A PREFERÊNCIA!", "ASSINATURA:"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
  // An order without instalments prints none, nor their title.
  TPedidoImpressao semParcelas = p;
  // The labels are built again from this copy, so the missing block is not due to labels left over
  // from the first printout.
  semParcelas.Parcelas.clear();
  const QString u = TextoDoPdf(TFrmImpPedidoVendaQRepGeral::Monta(semParcelas, Empresa(),
                                                                  LabelsPaginaInteira(semParcelas, cliente, true)),
                               QStringLiteral("semparcelas"));
  EXPECT_FALSE(u.contains(QStringLiteral("PARCELAS:")));
  // The title is rightly absent only if there is a text to search; finding the unit shows that
  // this PDF was read.
  EXPECT_TRUE(u.contains(QStringLiteral(" MT ")));
}

// The two roll widths are built from one order and one set of labels, so what differs between them
// comes from the layouts.
TEST(UImpPedidoVendaMiniGraficaGeral, RolosDe80E58) {
  CabecalhoImpressao = Cabecalho();
  const TPedidoImpressao p = PedidoDosLayouts();
  TClienteImpressao c{QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("CENTRO"), QStringLiteral("123.456.789-09"),
                      QString(), QStringLiteral("CAMPINAS")};
  const TLabelsPedido l = LabelsRolo(p, c);
  const plat::LayoutDocument rolo80 = TFrmImpPedidoVendaMiniGraficaGeral::Monta(p, Empresa(), l);
  // The pages are narrower than the paper names in the test's title: 70.6 mm for the 80 roll and
  // 48 mm for the 58 roll.
  EXPECT_NEAR(rolo80.pageSizeMm().width(), 70.6, 0.01);
  EXPECT_TRUE(rolo80.pageTexts(0).contains(QStringLiteral("P E D I D O")));
  const QString t80 = TextoDoPdf(rolo80, QStringLiteral("rolo80"));
  for (const char* s : {"Nº PEDIDO:", "4321", "MARIA DAS GRACAS", "JOAOZINHO", "CAMPINAS", "VL TOTAL",
                        "PRODUTO NUMERO 2", "VALOR TOTAL:", "1.200,06", "VL. DINHEIRO:", "VL. CHEQUE:", "VL. PRAZO:",
                        "VL. CARTÃO:", "R$ 600,06", "SISTEMA NORVANE", "NÃO É DOCUMENTO FISCAL"})
    EXPECT_TRUE(t80.contains(QString::fromUtf8(s))) << s << "\n" << t80.toStdString();
  const plat::LayoutDocument rolo58 = TFrmImpPedidoVendaMicroQRepGeral::Monta(p, Empresa(), l);
  EXPECT_NEAR(rolo58.pageSizeMm().width(), 48, 0.01);
  const QString t58 = TextoDoPdf(rolo58, QStringLiteral("rolo58"));
  for (const char* s : {"4321", "V TOTAL", "V UNT", "R$ 300,00", "SISTEMA NORVANE", "NÃO É DOCUMENTO FISCAL"})
    EXPECT_TRUE(t58.contains(QString::fromUtf8(s))) << s << "\n" << t58.toStdString();
  // The narrow roll closes with the system's name without dashes right before it.
  EXPECT_FALSE(t58.contains(QStringLiteral("--- SISTEMA")));
}

TEST(UImpPedidoVendaQRepGeral, FormasDePagamentoNosPares) {
  // Writes the four pairs as legend=value joined by bars, so a single comparison checks the texts,
  // their order and the empty places.
  auto legendas = [](const TFormasPagamentoImpressas& p) {
    QStringList l;
    for (const auto& x : p) l << x.Legenda + '=' + x.Valor;
    return l.join('|');
  };
  // The arguments go in the order cash, cheque, on account, card. The last one picks the legends:
  // false for the full page, true for the shorter ones of the roll.
  EXPECT_TEXTO(legendas(PreencheFormasPagamento(Dec("1"), Dec("2"), Dec("3"), Dec("4"), false)),
            QStringLiteral("VL. EM DINHEIRO=R$ 1,00|VL. EM CHEQUE=R$ 2,00|VL. À PRAZO=R$ 3,00|VL. EM CARTÃO=R$ 4,00"));
  // Forms with a zero amount are left out and the others move up, so card lands in the second
  // pair. The list still has four entries, the unused ones empty, as the next check shows when
  // nothing was paid.
  EXPECT_TEXTO(legendas(PreencheFormasPagamento(0, 0, Dec("3"), Dec("1234.5"), true)),
            QStringLiteral("VL. PRAZO:=R$ 3,00|VL. CARTÃO:=R$ 1.234,50|=|="));
  EXPECT_TEXTO(legendas(PreencheFormasPagamento(0, 0, 0, 0, false)), QStringLiteral("=|=|=|="));
}

TEST(UImpNotaPromissoria, OnzeCamposNaNota) {
  // The note takes finished texts: the date in words, the amount and its wording are set as
  // strings before Monta() lays them out.
  TFrmImpNotaPromissoria n;
  n.QRVencimento = QStringLiteral("13 de Janeiro de 2027");
  n.QRNumero = QStringLiteral("4321");
  n.QRValor = QStringLiteral("300,00");
  n.QREmitente = QStringLiteral("MARIA DAS GRACAS");
  n.QRCpf = QStringLiteral("123.456.789-09");
  n.QRcidade = QStringLiteral("CAMPINAS");
  n.QREndereco = QStringLiteral("RUA DAS FLORES, 10");
  n.QREmpresa = QStringLiteral("LOJA BOA COMERCIO LTDA");
  n.QR_cpfempresa = QStringLiteral("11.222.333/0001-81");
  n.QR_valorExtenso = QStringLiteral("TREZENTOS REAIS ");
  // Place and date share one field and are kept apart by 73 blanks, which count as part of the
  // printed text.
  n.QRlocal = QStringLiteral("CAMPINAS") + QString(73, ' ') + QStringLiteral("14 de Dezembro de 2026");
  // simplified() folds line breaks and blanks over the whole text, so a phrase is found even when
  // the PDF spreads it over wide gaps or two lines.
  const QString t = TextoDoPdf(n.Monta(), QStringLiteral("promissoria")).simplified();
  for (const char* s : {"NOTA PROMISSÓRIA Nº 4321", "13 de Janeiro de 2027", "R$ 300,00", "MARIA DAS GRACAS",
                        "123.456.789-09", "RUA DAS FLORES, 10", "LOJA BOA COMERCIO LTDA", "11.222.333/0001-81",
                        "TREZENTOS REAIS", "Pagável em CAMPINAS", "14 de Dezembro de 2026"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST(UImpReimpressaoPedido, RelacaoDeEntregasUmBlocoPorPedido) {
  std::vector<TPedidoEntrega> pedidos;
  for (int i = 1; i <= 5; ++i) {
    TPedidoEntrega e;
    e.Numero = QString::number(900 + i);
    e.Cliente = QStringLiteral("CLIENTE %1").arg(i);
    e.Apelido = QStringLiteral("APELIDO %1").arg(i);
    e.Endereco = QStringLiteral("RUA %1").arg(i);
    e.Data = QStringLiteral("14/12/2026");
    e.Observacao = QStringLiteral("OBSERVACAO %1").arg(i);
    // Order 3 gets no lines, to show that an order without products still has its block with
    // heading, note and signature text.
    if (i != 3) e.Linhas.push_back({QStringLiteral("10%1").arg(i), QStringLiteral("PARAFUSO %1").arg(i), QStringLiteral("2"),
                                    QStringLiteral("MARCA X"), QStringLiteral("12")});
    pedidos.push_back(e);
  }
  const QString t = TextoDoPdf(TFrmImpReimpressaoPedido::Monta(QStringLiteral("LOJA BOA"), pedidos,
                                                               QDateTime(QDate(2026, 12, 14), QTime(10, 0))),
                               QStringLiteral("entregas"));
  EXPECT_TRUE(t.contains(QStringLiteral("RELAÇÃO DE ENTREGAS")));
  EXPECT_TRUE(t.contains(QStringLiteral("Data 14/12/2026")));
  // Counting the headings proves one block per order, five in all, the one without products
  // included.
  EXPECT_EQ(t.count(QStringLiteral("Nº PEDIDO:")), 5);
  EXPECT_EQ(t.count(QStringLiteral("Afirmamos que recebemos às mercadorias acima em perfeito estado.")), 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(t.contains(QStringLiteral("CLIENTE %1").arg(i)));
    EXPECT_TRUE(t.contains(QStringLiteral("OBSERVACAO %1").arg(i)));
  }
  EXPECT_TRUE(t.contains(QStringLiteral("PARAFUSO 4")));
  // Order 3 had no line, so its product must not appear; PARAFUSO 4 above shows that the order
  // after it still prints its own.
  EXPECT_FALSE(t.contains(QStringLiteral("PARAFUSO 3")));
  EXPECT_TRUE(t.contains(QStringLiteral("QNT.EMB.")));
}

// ---- Units and instalments on the text, ticket and roll printouts --------------------------------

// An order of two lines in different units (2 UN, 1,5 MT) paid in two card instalments.
TPedidoImpressao PedidoComUnidadesEParcelas() {
  // Starts from two equal lines of 2 UN and changes the second, so each printout has to show a
  // whole and a broken quantity, each with its own unit.
  TPedidoImpressao p = Pedido(2, 0);
  p.Itens[1].Unidade = QStringLiteral("MT");
  p.Itens[1].Quantidade = QStringLiteral("1,5");
  p.Itens[1].QuantidadeValor = Dec("1.5");
  p.ValorEmNota = 0;
  p.ValorEmCartao = Dec("1200.06");
  // The two amounts differ, so a mix-up between instalments is noticed, and they add up to the
  // card's value: 617.29 + 582.77 = 1200.06.
  p.Parcelas = {{QStringLiteral("CARTÃO DE CRÉDITO"), 1, 2, QDate(2027, 1, 17), Dec("617.29")},
                {QStringLiteral("CARTÃO DE CRÉDITO"), 2, 2, QDate(2027, 2, 17), Dec("582.77")}};
  return p;
}

// The texts of a layout's pages as lines: the texts drawn on one baseline (within half a
// millimetre), left to right, joined by " | ".
QStringList LinhasDoLayout(const plat::LayoutDocument& Doc) {
  QStringList linhas;
  for (int pagina = 0; pagina < Doc.pageCount(); ++pagina) {
    // These are pointers into the layout's own operations, so Doc has to live until the lines are
    // joined.
    std::vector<const plat::layout_op::Text*> textos;
    for (const plat::LayoutOp& op : Doc.ops(pagina))
      if (const auto* t = std::get_if<plat::layout_op::Text>(&op)) textos.push_back(t);
    // Top to bottom first. The stable sort keeps the drawing order for texts at the same height.
    std::stable_sort(textos.begin(), textos.end(), [](auto* a, auto* b) { return a->anchor.y() < b->anchor.y(); });
    // There is no increment here because the inner loop moves i: the first text is at distance 0
    // from itself and is taken each time. The distance is measured from that first text, so with
    // heights 10.0, 10.3 and 10.6 the last one starts a new line.
    for (std::size_t i = 0; i < textos.size();) {
      std::vector<const plat::layout_op::Text*> linha;
      const double y = textos[i]->anchor.y();
      while (i < textos.size() && textos[i]->anchor.y() - y < 0.5) linha.push_back(textos[i++]);
      // Sorted by anchor, which is the left edge only for text aligned left; for a right-aligned
      // amount it is the right edge.
      std::sort(linha.begin(), linha.end(), [](auto* a, auto* b) { return a->anchor.x() < b->anchor.x(); });
      QStringList partes;
      for (auto* t : linha) partes << t->text;
      linhas << partes.join(QStringLiteral(" | "));
    }
  }
  return linhas;
}

QStringList LinhasDoTexto(const plat::TextDocument& Doc) {
  QStringList linhas;
  // Pages of a text document count from 1, those of a layout from 0.
  for (int p = 1; p <= Doc.pageCount(); ++p) linhas << Doc.lines(p);
  return linhas;
}

// One printout to be put through the same checks. Each case turns its document into plain lines,
// so that the test does not need to know whether it is a text grid or a drawn layout.
struct TCasoImpressao {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* Nome;
  std::function<QStringList(const TPedidoImpressao&)> Linhas;
  // How each line's quantity and unit read on the printout.
  const char* Unidade1;
  const char* Unidade2;
};

class ImpressaoComUnidadesEParcelas : public ::testing::TestWithParam<TCasoImpressao> {};

// The same order goes through every printout of the list below, once with its instalments and once
// without.
TEST_P(ImpressaoComUnidadesEParcelas, UnidadeJuntoDaQuantidadeECadaParcelaComDataEValor) {
  const TPedidoImpressao p = PedidoComUnidadesEParcelas();
  const QStringList linhas = GetParam().Linhas(p);
  const QString todas = linhas.join('\n');
  for (const char* u : {GetParam().Unidade1, GetParam().Unidade2})
    EXPECT_TRUE(todas.contains(QString::fromUtf8(u))) << u << "\n" << todas.toStdString();
  // Each instalment on one line: its number, its due date and its amount to the cent.
  const std::tuple<const char*, const char*, const char*> parcelas[] = {{"1/2", "17/01/2027", "617,29"},
                                                                       {"2/2", "17/02/2027", "582,77"}};
  for (const auto& [numero, data, valor] : parcelas) {
    // Number, date and amount have to stand on one line; searching the joined text would accept a
    // date next to the wrong amount. The kind is looked up as CART because narrow printouts cut it
    // and the fourth letter is the last before the accent.
    const bool achou = std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
      return l.contains(QString::fromLatin1(numero)) && l.contains(QString::fromLatin1(data)) &&
             l.contains(QString::fromLatin1(valor)) && l.contains(QStringLiteral("CART"));
    });
    EXPECT_TRUE(achou) << numero << "\n" << todas.toStdString();
  }
  EXPECT_TRUE(todas.contains(QStringLiteral("PARCELAS:")));
  // Without instalments, no block.
  TPedidoImpressao semParcelas = p;
  // Everything else stays the same, so the title can only vanish because the list is empty.
  semParcelas.Parcelas.clear();
  EXPECT_FALSE(GetParam().Linhas(semParcelas).join('\n').contains(QStringLiteral("PARCELAS:")));
}

// The rolls get empty labels: units and instalments must come from the order itself. On them
// quantity and unit are one drawn text and the price is the next on the same baseline, hence the
// bar between 2 UN and 10,00.
INSTANTIATE_TEST_SUITE_P(
    Impressoes, ImpressaoComUnidadesEParcelas,
    ::testing::Values(
        TCasoImpressao{"Texto",
                       [](const TPedidoImpressao& p) {
                         return LinhasDoTexto(TFrmImpPedidoVendaGeral::MontaPedido(p, Empresa(), Cabecalho(),
                                                                                   TOpcoesImpressaoPedido{}));
                       },
                       "|  2  |UN |PRODUTO NUMERO 1", "| 1,5 |MT |PRODUTO NUMERO 2"},
        TCasoImpressao{"Ticket",
                       [](const TPedidoImpressao& p) {
                         return LinhasDoTexto(TFrmImpPedidoVendaMiniGeral::MontaPedidoMini(p, Empresa(), Cabecalho(), 1));
                       },
                       "2    UN  PRODUTO NUMERO", "1,5  MT  PRODUTO NUMERO"},
        TCasoImpressao{"Rolo80",
                       [](const TPedidoImpressao& p) {
                         return LinhasDoLayout(TFrmImpPedidoVendaMiniGraficaGeral::Monta(p, Empresa(), TLabelsPedido{}));
                       },
                       "2 UN | 10,00", "1,5 MT | 10,00"},
        TCasoImpressao{"Rolo58",
                       [](const TPedidoImpressao& p) {
                         return LinhasDoLayout(TFrmImpPedidoVendaMicroQRepGeral::Monta(p, Empresa(), TLabelsPedido{}));
                       },
                       "2 UN | 10,00", "1,5 MT | 10,00"}),
    [](const ::testing::TestParamInfo<TCasoImpressao>& i) { return std::string(i.param.Nome); });

TEST(UImpPedidoVendaGeral, ParcelasDuasPorLinhaSobORodapeDentroDaMoldura) {
  TPedidoImpressao p = PedidoComUnidadesEParcelas();
  // A third instalment leaves the second row half full, and its larger amount tests how the
  // columns give way.
  p.Parcelas.push_back({QStringLiteral("NOTA"), 1, 1, QDate(2027, 3, 16), Dec("12345.67")});
  const plat::TextDocument d = TFrmImpPedidoVendaGeral::MontaPedido(p, Empresa(), Cabecalho(), TOpcoesImpressaoPedido{});
  // Two rows: the footer from line 16 (f) to its dashes on 21, the block from 22.
  EXPECT_TEXTO(d.line(1, 21), kTracos);
  EXPECT_TEXTO(d.line(1, 22), QStringLiteral("| PARCELAS:") + QString(81, ' ') + QLatin1Char('|'));
  // Each instalment takes 44 columns. With the bar and blank on the left, a blank between the two
  // and a blank and bar on the right, the row comes to 2 + 44 + 1 + 44 + 2 = 93.
  EXPECT_TEXTO(d.line(1, 23), QStringLiteral("| CARTÃO DE CRÉDITO 1/2    17/01/2027   617,29 CARTÃO DE CRÉDITO 2/2    "
                                             "17/02/2027   582,77 |"));
  // The amount 12.345,67 needs one column more than 617,29 is given, so the date starts one column
  // earlier and the 44 columns are kept. The empty second half is filled up to the bar.
  EXPECT_TEXTO(d.line(1, 24), QStringLiteral("| NOTA 1/1                16/03/2027 12.345,67") + QString(46, ' ') +
                                  QLatin1Char('|'));
  EXPECT_TEXTO(d.line(1, 25), kTracos);
  // Covers the whole page, so a row that pushes the frame out is caught wherever it stands.
  for (const QString& l : d.lines(1)) EXPECT_LE(l.size(), 93) << l.toStdString();
}

// The ticket and the rolls keep to their width: the description is cut, the amounts and the
// instalments' dates and amounts are whole.
TPedidoImpressao PedidoLargo() {
  // Stretches the order until the texts cannot fit: a long description and payment form, a
  // quantity of seven characters, amounts in the millions and a twelfth instalment with a
  // two-digit number.
  TPedidoImpressao p = PedidoComUnidadesEParcelas();
  p.Itens[0].Descricao = QStringLiteral("PARAFUSO SEXTAVADO ZINCADO DE ROSCA INTEIRA COM PORCA");
  p.Itens[0].Quantidade = QStringLiteral("1250,75");
  p.Itens[0].ValorUnitario = Dec("98765.43");
  // Both totals get the same amount, so the expected text holds whichever of the two a printout
  // shows.
  p.Itens[0].ValorTotal = p.Itens[0].ValorCDesc = Dec("123530196.38");
  p.Parcelas.push_back({QStringLiteral("CARTÃO DE CRÉDITO"), 12, 12, QDate(2027, 12, 17), Dec("10293849.70")});
  p.FormaPag = QStringLiteral("CARTAO DE CREDITO PARCELADO EM DOZE VEZES SEM JUROS");
  return p;
}

TEST(UImpPedidoVendaMiniGeral, TicketNaoPassaDe42Colunas) {
  TCabecalhoImpressao c = Cabecalho();
  // Far longer than the 42 columns of the ticket, to put the header to the test as well as the
  // rows.
  c.Endereco = QStringLiteral("AVENIDA DOUTOR JOSE BONIFACIO COUTINHO NOGUEIRA, 1500 BLOCO B");
  const plat::TextDocument d = TFrmImpPedidoVendaMiniGeral::MontaPedidoMini(PedidoLargo(), Empresa(), c, 1);
  const QStringList linhas = d.lines(1);
  for (const QString& l : linhas) EXPECT_LE(l.size(), 42) << l.toStdString();
  const QString t = linhas.join('\n');
  // Both crowded lines come to exactly 42 columns. In the first, 7 + 1 + 2 + 2 + 5 + 2 + 8 + 1 +
  // 14 leaves five letters of the description; in the second, the kind is cut to CARTÃO DE C so
  // that number, date and amount stay whole.
  for (const char* s : {"1250,75 UN  PARAF  98765,43 123.530.196,38", "CARTÃO DE C 12/12 17/12/2027 10.293.849,70",
                        "CARTÃO DE CRÉDITO 1/2  17/01/2027   617,29"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST(UImpPedidoVendaMiniGraficaGeral, RolosNaoPassamDaLarguraEValoresInteiros) {
  const TPedidoImpressao p = PedidoLargo();
  for (const plat::LayoutDocument& doc : {TFrmImpPedidoVendaMiniGraficaGeral::Monta(p, Empresa(), TLabelsPedido{}),
                                          TFrmImpPedidoVendaMicroQRepGeral::Monta(p, Empresa(), TLabelsPedido{})}) {
    // The printable area inside the margins, against which each text is measured.
    const QRectF area = doc.contentMm();
    for (int pagina = 0; pagina < doc.pageCount(); ++pagina)
      for (const plat::LayoutOp& op : doc.ops(pagina)) {
        const auto* t = std::get_if<plat::layout_op::Text>(&op);
        if (!t) continue;
        // Measured with the text's own font, since a width in characters says nothing on a drawn
        // layout.
        const double largura = plat::TextMetrics::widthMm(t->text, t->font);
        // The anchor means something else for each alignment: a text 10 mm wide anchored at 40
        // begins at 40 on the left, at 35 when centred and at 30 on the right.
        const double esquerda = t->align == plat::HAlign::Left     ? t->anchor.x()
                                : t->align == plat::HAlign::Center ? t->anchor.x() - largura / 2
                                                                   : t->anchor.x() - largura;
        // The hundredth of a millimetre allows for rounding in the measures.
        EXPECT_GE(esquerda, area.left() - 0.01) << t->text.toStdString() << " " << doc.pageSizeMm().width();
        EXPECT_LE(esquerda + largura, area.right() + 0.01) << t->text.toStdString() << " " << doc.pageSizeMm().width();
      }
    const QStringList linhas = LinhasDoLayout(doc);
    const QString todas = linhas.join('\n');
    // The bar shows that date and amount are separate texts on one baseline, so a longer amount
    // did not push the date to another line.
    for (const char* s : {"98.765,43", "123.530.196,38", "17/12/2027 | 10.293.849,70", "17/01/2027 | 617,29"})
      EXPECT_TRUE(todas.contains(QString::fromUtf8(s))) << s << " " << doc.pageSizeMm().width() << "\n"
                                                        << todas.toStdString();
    // The twelfth instalment keeps its number whatever of its kind is cut.
    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const QString& l) {
      // The blank before the number shows that something of the kind is still printed in front of
      // it on the same line.
      return l.contains(QStringLiteral(" 12/12 | 17/12/2027"));
    })) << todas.toStdString();
  }
}

// Every printout of the printer letter reads the units and instalments of an order the same way:
// two lines in different units, two notes on account.
TEST_F(UImpPedidoVendaParcelas, CadaImpressaoDaLetraComUnidadesENotas) {
  plat::Connection& c = Banco();
  InsereProduto(811, "CABO PARALELO", "4.5", "100");
  InsereProduto(812, "TOMADA DUPLA", "12.3", "100");
  // The two products get different units, so a printout that used one unit for both lines would
  // fail.
  c.execute("UPDATE PRODUTO SET UNIDADE = 'MT' WHERE CDPRODUTO = 811");
  c.execute("UPDATE PRODUTO SET UNIDADE = 'PC' WHERE CDPRODUTO = 812");
  // The order's 47.1 is the sum of its lines, 22.5 + 24.6, and is owed in two notes of 23.56 and
  // 23.54, unequal so that they can be told apart.
  c.execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, EFETIVADO, CDFUNC, CDFORMAPAG, CDFORMAPAGDITO, NOMECLIENTE, DATA, HORA,"
            " VALORTOTAL, VALORTOTALPRODUTOS, VALORCDESC, VALOREMNOTA) VALUES (72, 'S', 1, 1, 1, 'ANA', '2026-12-17', '10:00',"
            " 47.1, 47.1, 47.1, 47.1)");
  c.execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE,"
            " VALORUNITARIO, VALORTOTAL, VALORCDESC, VALORUNITARIOCDESC) VALUES (1, 72, 811, 'CABO PARALELO', '811', 5, 4.5,"
            " 22.5, 22.5, 4.5)");
  c.execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, NUMORIGINAL, QUANTIDADE,"
            " VALORUNITARIO, VALORTOTAL, VALORCDESC, VALORUNITARIOCDESC) VALUES (2, 72, 812, 'TOMADA DUPLA', '812', 2, 12.3,"
            " 24.6, 24.6, 12.3)");
  c.execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES (11, 72, '2027-01-16', 23.56, 23.56,"
            " 'N')");
  c.execute("INSERT INTO NOTA (CDNOTA, CDPEDIDOVENDA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES (12, 72, '2027-02-16', 23.54, 23.54,"
            " 'N')");
  // Opened after the inserts, because the query reads the rows as they are at that moment.
  AbrePedido(72);
  CabecalhoImpressao = Cabecalho();
  // Holds addresses and not copies: the connection and the two data sets must stay open while the
  // letters are printed.
  TPedidoParaImprimir x;
  x.Conexao = &c;
  x.Pedido = &pedido;
  x.Itens = &itens;
  struct TCaso {
    const char* Letra;
    const char* Unidades[2];
  };
  const TCaso casos[] = {{"M", {"|  5  |MT |CABO PARALELO", "|  2  |PC |TOMADA DUPLA"}},
                         {"I", {"5    MT  CABO PARALELO", "2    PC  TOMADA DUPLA"}},
                         {"G", {"5 MT | 4,50", "2 PC | 12,30"}},
                         {"C", {"5 MT | 4,50", "2 PC | 12,30"}}};
  for (const TCaso& k : casos) {
    // Both lists are emptied for each letter, so the last document found in them belongs to this
    // printout and not to the letter before.
    Textos.clear();
    Layouts.clear();
    // An empty result means that nothing was printed for the letter; the test stops, as there
    // would be no document to read.
    ASSERT_TRUE(ImprimePedidoPelaLetra(QString::fromLatin1(k.Letra), x).has_value()) << k.Letra;
    QStringList linhas;
    // A letter fills one of the two lists, and either kind ends up as plain lines for the checks
    // below.
    if (!Textos.empty()) linhas = LinhasDoTexto(Textos.back().Documento);
    if (!Layouts.empty()) linhas = LinhasDoLayout(Layouts.back().Documento);
    const QString t = linhas.join('\n');
    for (const char* u : k.Unidades) EXPECT_TRUE(t.contains(QString::fromUtf8(u))) << k.Letra << " " << u << "\n" << t.toStdString();
    // The stored notes have no number of their own, so 1/2 and 2/2 show that they were counted
    // within the order, the earlier due date first.
    for (const auto& [numero, data, valor] : {std::tuple{"NOTA 1/2", "16/01/2027", "23,56"}, {"NOTA 2/2", "16/02/2027", "23,54"}})
      EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) {
        // Number, date and amount have to be on the same line, as a note's number beside the other
        // note's date would otherwise pass.
        return l.contains(QString::fromLatin1(numero)) && l.contains(QString::fromLatin1(data)) &&
               l.contains(QString::fromLatin1(valor));
      })) << k.Letra << " " << numero << "\n" << t.toStdString();
  }
}

}  // namespace
