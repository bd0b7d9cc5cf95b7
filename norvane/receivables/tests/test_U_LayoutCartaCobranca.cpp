// The collection letters on the text page, their input read from real rows: fifteen items in three
// groups of five, one item alone in the first group, a partly paid duplicate showing its value
// while the total counts what is open, an order item without an OS number, the refusal of more
// than fifteen items, the differences of the order/OS letter, the company block and the preview.
#include <gtest/gtest.h>

#include "norvane/receivables/U_CartaCobranca.h"
#include "norvane/receivables/U_CartaCobrancaOS.h"
#include "norvane/receivables/U_LayoutCartaCobranca.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"
#include "platform/sys/Clock.h"

using plat::Decimal;

namespace {

// The letter prints this day as "5 de Março de 2024", and most tests pass it as the end date too,
// so what counts as overdue is fixed whatever day the tests run.
const QDate Hoje(2024, 3, 5);

// Each test gets its own database with customer 7, bill 1 and the company data. The usual path is
// rows in through duplicata() or nota(), DadosCartaCobranca to select and total them, carta() to
// write the page, and em() to read the text back by line and column.
struct LayoutCartaCobranca : ::testing::Test {
  plat::test::TestDatabase db;
  // Last key handed out. Both helpers raise it before use, so keys start at 1 and do not repeat
  // within a test, even across the two tables.
  int chave = 0;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(9, 0));
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, ENDERECO, BAIRRO, CEP, CIDADE, ESTADO)"
                " VALUES (7, 'MARIA DA SILVA', 'RUA DAS FLORES, 10', 'CENTRO', '80000000', 'CURITIBA', 'PR')");
    // Duplicates reach the customer through this bill, while notes carry the customer's code
    // themselves.
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE) VALUES (1, 7)");
    // An update without a condition: it counts on the company row being in the test database
    // already, since on an empty table it would change nothing and the company block would lack
    // these texts.
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA MODELO LTDA', ENDERECO = 'AV BRASIL, 500', BAIRRO = 'BATEL',"
                " CEP = '80010000', CIDADE = 'CURITIBA', UF = 'PR', TELEFONE = '(41) 3333-4444'");
  }
  void TearDown() override { plat::Clock::reset(); }
  // valor is the face value and falta what is still open; they differ for a partly paid duplicate.
  // Amounts come as text so that the decimals are exact.
  void duplicata(const char* numero, const QDate& venc, const char* valor, const char* falta, const char* pago = "N") {
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA, PAGO)"
                " VALUES (:C, 1, :N, :V, :D, :F, :P)",
                {{"C", ++chave}, {"N", numero}, {"V", Decimal::fromString(valor)}, {"D", venc},
                 {"F", Decimal::fromString(falta)}, {"P", pago}});
  }
  // The value is fixed at 500, so a printed amount equal to falta proves that the letter shows the
  // open balance. A null os is stored as SQL NULL, and venc serves as both issue and due date.
  void nota(int pedido, const char* os, const QDate& venc, const char* falta) {
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, NUMEROOS, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
                " VALUES (:C, 7, :P, :OS, :D, :D, 500, :F, 'N')",
                {{"C", ++chave}, {"P", pedido}, {"OS", os ? plat::Value(os) : plat::Value()}, {"D", venc},
                 {"F", Decimal::fromString(falta)}});
  }
  // The text of the run written at a column of a line, or empty.
  static QString em(const plat::TextDocument& d, int linha, int coluna) {
    // Only page 1 is searched. A run that starts exactly at the column wins whatever its pitch,
    // which is how the expanded customer name is found.
    for (const auto& s : d.segments(1, linha)) {
      if (s.column == coluna) return s.text.trimmed();
      // a run joined to the one before it (same style, touching): from its own column on
      const int dentro = coluna - s.column;
      // The offset counts characters, and that equals columns only at the default pitch. For
      // example, column 11 inside a run that began at column 3 is character 8 of its text. The
      // strict upper bound keeps a column just past the run from matching.
      if (dentro > 0 && dentro < s.text.size() && s.style.pitch == d.settings().defaultPitch)
        return s.text.mid(dentro).trimmed();
    }
    // Blank text is trimmed to the same empty result, so a cell holding spaces and a cell never
    // written look alike to the tests.
    return {};
  }
  // The company is read from the database at each call, while the items come from the caller, so a
  // test can check dados before it is laid out.
  plat::TextDocument carta(TTipoCarta tipo, const TDadosCarta& dados) {
    plat::TextDocument d(PaginaCartaCobranca());
    EscreveCartaCobranca(d, tipo, dados, LeEmpresaCarta(*db), Hoje);
    return d;
  }
};

}  // namespace

TEST_F(LayoutCartaCobranca, QuinzeItensEmTresGruposDeCinco) {
  // The numbers are padded to two digits, D01 to D15, and the due dates rise with them, so an
  // item's place on the page can be told from its number.
  for (int k = 1; k <= 15; ++k) duplicata(QStringLiteral("D%1").arg(k, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                                          QDate(2024, 1, k), "10", "10");
  const auto dados = DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, Hoje);
  // Stops the test here when the selection was refused, because the lines below dereference the
  // result.
  ASSERT_TRUE(dados);
  ASSERT_EQ(dados->Itens.size(), 15u);
  EXPECT_EQ(dados->Total, Decimal(150));
  const plat::TextDocument d = carta(TTipoCarta::Duplicatas, *dados);
  EXPECT_EQ(em(d, 20, 4), "D01");
  EXPECT_EQ(em(d, 20, 12), "01/01/2024");
  EXPECT_EQ(em(d, 20, 22), "10,00");
  EXPECT_EQ(em(d, 24, 4), "D05");
  EXPECT_EQ(em(d, 20, 30), "D06");
  EXPECT_EQ(em(d, 21, 38), "07/01/2024");
  EXPECT_EQ(em(d, 20, 48), "10,00");
  EXPECT_EQ(em(d, 20, 57), "D11");
  EXPECT_EQ(em(d, 24, 57), "D15");
  EXPECT_EQ(em(d, 24, 75), "10,00");
  EXPECT_EQ(em(d, 26, 36), "150,00");
  EXPECT_TRUE(d.styleAt(1, 26, 36).bold || d.isWritten(1, 26, 36));
}

TEST_F(LayoutCartaCobranca, UmItemSoNoPrimeiroGrupo) {
  duplicata("123", QDate(2024, 2, 1), "99.9", "99.9");
  const plat::TextDocument d = carta(TTipoCarta::Duplicatas, *DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, Hoje));
  EXPECT_EQ(em(d, 20, 4), "123");
  for (int col : {4, 30, 57}) {
    // Looks at the number cell of the fifteen places and skips the one that is filled, so an item
    // repeated in another group or line would show.
    for (int linha = 20; linha <= 24; ++linha)
      if (linha != 20 || col != 4) EXPECT_TRUE(em(d, linha, col).isEmpty()) << linha << "," << col;
  }
}

TEST_F(LayoutCartaCobranca, DuplicataParcialMostraOValorEOTotalOAberto) {
  duplicata("1", QDate(2024, 2, 1), "100", "40");
  // Still has 50 open on purpose: it is the paid mark that keeps it out, not a zero balance.
  duplicata("2", QDate(2024, 2, 2), "50", "50", "S");       // paid
  duplicata("3", QDate(2024, 4, 1), "70", "70");            // after the end date
  // Written by hand because duplicata() does not set the at-sight column. Key 99 stays clear of
  // the counter, which stands at 3.
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
              " PAGO, DPL_PEDIDO_A_VISTA) VALUES (99, 1, '4', 30, '2024-02-01', 30, 'N', 'S')");  // sold at sight
  const auto dados = DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, Hoje);
  ASSERT_TRUE(dados);
  ASSERT_EQ(dados->Itens.size(), 1u);
  const plat::TextDocument d = carta(TTipoCarta::Duplicatas, *dados);
  // The item line shows the face value of 100,00, while the total adds the 40,00 still open.
  EXPECT_EQ(em(d, 20, 22), "100,00");
  EXPECT_EQ(em(d, 26, 36), "40,00");
}

TEST_F(LayoutCartaCobranca, TextosDaCartaDeDuplicatas) {
  duplicata("1", QDate(2024, 2, 1), "10", "10");
  const plat::TextDocument d = carta(TTipoCarta::Duplicatas, *DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, Hoje));
  EXPECT_EQ(em(d, 1, 2), "Ilmo(a). sr(a).");
  EXPECT_EQ(em(d, 2, 2), "MARIA DA SILVA");
  EXPECT_EQ(d.styleAt(1, 2, 2).pitch, plat::Pitch::Expanded);
  EXPECT_EQ(em(d, 3, 2), "Endereço: RUA DAS FLORES, 10");
  EXPECT_EQ(em(d, 4, 2), "Bairro..: CENTRO");
  EXPECT_EQ(em(d, 4, 51), "CEP: 80000000");
  EXPECT_EQ(em(d, 5, 51), "PR");
  EXPECT_EQ(em(d, 12, 36), "PRIMEIRO AVISO");
  EXPECT_EQ(em(d, 15, 2), "A(S)  DUPLICATA(S)  ABAIXO RELACIONADA(S),  NEGOCIADA(S)  COM O");
  EXPECT_EQ(em(d, 16, 2), "BANCO_________________,ENCONTRA(M)-SE SEM REGISTRO DE PAGAMENTO.");
  EXPECT_EQ(em(d, 26, 2), "TOTAL DA(S) DUP(S) EM ATRASO:");
  EXPECT_EQ(em(d, 36, 2), "CASO A(S) DUPLICATA(S) ESTIVER(EM) PAGA(S), FAVOR DESCONSIDERAR");
  EXPECT_EQ(em(d, 41, 2), QString(46, '-'));
  EXPECT_EQ(em(d, 42, 2), "LOJA MODELO LTDA");
  // The place comes from the company's city and the date from the day given to the letter.
  EXPECT_EQ(em(d, 45, 2), "CURITIBA,5 de Março de 2024");
  EXPECT_EQ(em(d, 50, 2), "LOJA MODELO LTDA");
  EXPECT_EQ(em(d, 52, 51), "CEP: 80010000");
  EXPECT_EQ(em(d, 53, 51), "PR");
  EXPECT_EQ(em(d, 54, 2), "Fone/Fax: (41) 3333-4444");
  EXPECT_EQ(em(d, 9, 1), QString(80, '-'));
  EXPECT_EQ(em(d, 17, 1), QStringLiteral(".-------------------------.--------------------------.--------------------------."));
  EXPECT_EQ(em(d, 25, 1), QStringLiteral("-------^---------^--------^-------^---------^--------^-------^---------^--------"));
  EXPECT_TRUE(d.styleAt(1, 18, 3).bold);
  EXPECT_EQ(em(d, 18, 11), "VENCIMENTO");
  EXPECT_EQ(em(d, 18, 75), "VALOR R$");
}

TEST_F(LayoutCartaCobranca, CartaDePedidosEOSUsaONumeroDoPedidoSemOS) {
  // No service-order number here, so the order number 501 has to stand in for it; the next note
  // has both and shows OS-77.
  nota(501, nullptr, QDate(2024, 1, 10), "25.5");
  nota(502, "OS-77", QDate(2024, 1, 11), "30");
  const auto dados = DadosCartaCobranca(*db, TTipoCarta::PedidosOS, 7, Hoje);
  ASSERT_TRUE(dados);
  EXPECT_EQ(dados->Total, Decimal::fromString("55.5"));
  const plat::TextDocument d = carta(TTipoCarta::PedidosOS, *dados);
  EXPECT_EQ(em(d, 20, 4), "501");
  EXPECT_EQ(em(d, 20, 22), "25,50");  // the open amount
  EXPECT_EQ(em(d, 21, 4), "OS-77");
  EXPECT_EQ(em(d, 15, 2), "O(S)  PEDIDO(S) E O.S.  ABAIXO RELACIONADO(S),  NEGOCIADO(S)  COM O");
  // The longer caption runs under the total at column 36, which covers its end on paper.
  EXPECT_EQ(em(d, 26, 2), "TOTAL DO(S) PEDIDO(S) OU O.S. EM");
  EXPECT_EQ(em(d, 26, 36), "55,50");
  EXPECT_EQ(em(d, 36, 2), "CASO O(S) PEDIDOS(S) E O.S. ESTIVER(EM) PAGO(S), FAVOR DESCONSIDERAR");
}

TEST_F(LayoutCartaCobranca, MaisDeQuinzeItensRecusados) {
  // Sixteen items due on 1 to 16 January, one more than the three groups of five can hold.
  for (int k = 1; k <= 16; ++k) duplicata(QByteArray::number(k).constData(), QDate(2024, 1, k), "1", "1");
  QString recusa;
  // A refusal gives an empty result and puts the message in recusa. The argument may be left out,
  // as the last call of this test does.
  EXPECT_FALSE(DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, Hoje, &recusa));
  EXPECT_EQ(recusa, "Este Cliente tem mais de 15 Duplicatas atrasadas, diminua a data final para imprimir Corretamente ");
  for (int k = 1; k <= 16; ++k) nota(k, nullptr, QDate(2024, 1, k), "1");
  EXPECT_FALSE(DadosCartaCobranca(*db, TTipoCarta::PedidosOS, 7, Hoje, &recusa));
  EXPECT_EQ(recusa, "Este Cliente tem mais de 15 Pedidos ou O.S. atrasadas, diminua a data final para imprimir Corretamente ");
  // The end date brings them under the limit.
  EXPECT_TRUE(DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, QDate(2024, 1, 15)));
}

TEST_F(LayoutCartaCobranca, ImprimeMostraAPrevia) {
  duplicata("1", QDate(2024, 2, 1), "10", "10");
  QStringList vistas;
  // Takes the place of the preview window and notes five texts for each document, which is why two
  // letters make ten entries below.
  plat::TextPrintJob::setPreviewHandler([&](const plat::TextDocument& d, QWidget*) {
    vistas << d.settings().previewCaption << d.settings().title << QString::number(d.settings().columns)
           << QString::number(d.settings().lines) << d.line(1, 12).trimmed();
    return false;
  });
  {
    TFrm_CartaCobranca carta(&db.connection());
    EXPECT_EQ(carta.caption(), "IMPRESSAO DE CARTAS COBRANÇAS");
    carta.Dados = *DadosCartaCobranca(*db, TTipoCarta::Duplicatas, 7, Hoje);
    carta.Imprime();
  }
  {
    // This letter gets no data, yet it must still reach the preview.
    TFrm_CartaCobrancaOS carta(&db.connection());
    carta.Imprime();
  }
  // The handler holds a reference to the local list, so it is removed before the test can end. It
  // comes ahead of the assertion because a failed ASSERT leaves the function at once.
  plat::TextPrintJob::setPreviewHandler({});
  ASSERT_EQ(vistas.size(), 10);
  EXPECT_EQ(vistas.mid(0, 5), QStringList({"IMPRESÃO ORÇAMENTO - NORVANE", "IMPRESSÃO DE PEDIDOS", "99", "66",
                                           "PRIMEIRO AVISO"}));
}
