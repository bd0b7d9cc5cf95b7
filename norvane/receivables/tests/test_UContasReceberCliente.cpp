// The receivables by customer on a real database: the three situations and their sums (FALTA for
// the unpaid, VALOR otherwise; cheques and cards always VALOR), the "TODAS" interval and its
// refusal, a customer owing nothing, a trade-name match, a quote in a name, the empty-name
// question, duplicates of sales paid at sight left out, the interest (DTCALCJUROS, a duplicate not
// yet due, rate 0, the refusal, the automatic mode agreeing with a receipt), the due filter
// dropping a null PAGO, the rate cleared on a move, the printouts and letters read back (15 versus
// 16 overdue rows, NUMDUPLICATA printed, the letter's total), the bill's notes, Ctrl+F10 with and
// without a match and the menu.
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/receivables/UContasReceberCliente.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/U_LayoutCartaCobranca.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/TextDocument.h"
#include "platform/print/TextPrintJob.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Due dates and interest days in the tests are counted from this date. 2024 is a leap year, so 4
// February to 5 March is 30 days and 1 February to 5 March is 33.
const QDate Hoje(2024, 3, 5);

Decimal D(const char* v) { return Decimal::fromString(v); }

// Each test gets its own database and at most one form on it. The form is held through a QPointer,
// which turns null if the form deletes itself, so TearDown can tell whether there is still
// something to delete.
struct ContasReceberCliente : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmContasReceberCliente> f;
  // Shared key counter for NOTA and DUPLICATADAFATURA. It is incremented before use, so the first
  // row gets 1001, and rows a test adds later continue the sequence without clashing.
  int chave = 1000;

  void SetUp() override {
    // The clock must be fixed before a form is created, because the form fills Edit_DtFim with the
    // current date when it opens.
    plat::Clock::set(Hoje, QTime(9, 0));
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO', RAZAOSOCIAL = 'LOJA MODELO LTDA', CIDADE = 'CURITIBA',"
                " UF = 'PR', TELEFONE = '(41) 3333-4444', ENDERECO = 'AV BRASIL, 500', BAIRRO = 'BATEL', CEP = '80010000'");
    // Automatic interest starts switched off but with its rate already at 3. The automatic test
    // only flips the flag and relies on this rate to reach the same 7,83 as a typed 3.
    db->execute("UPDATE CONFIGURACAO SET CALCULOJUROSAUTOMATICO = 'N', JUROSDUPLPEDIDO = 3");
    db->execute("INSERT INTO TIPOCLIENTE (CDTIPO, DESCRICAO) VALUES (1, 'VAREJO')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA, CDTIPO, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP)"
                " VALUES (7, 'MARIA DA SILVA', 'LOJA DA MARIA', 1, 'RUA DAS FLORES, 10', 'CENTRO', 'CURITIBA', 'PR',"
                " '80000000')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA) VALUES (8, 'JOAO PEREIRA', 'ZECA MODAS')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (9, 'MARIA D''AVILA')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (10, 'MARCOS SEM DEBITO')");
    // Orders and service orders of MARIA DA SILVA; one on a bill never counts.
    nota(7, 501, "OS-9", QDate(2024, 2, 1), QDate(2024, 3, 1), "300", "120.50", "N");
    // Issued on 10 January and due on 10 February. The interval starting on 1 February leaves it
    // out, which shows that orders are selected by DTNOTA and not by due date.
    nota(7, 502, "", QDate(2024, 1, 10), QDate(2024, 2, 10), "80", "0", "S");
    // A null PAGO counts as unpaid for orders. The issue date is the last day of the later
    // interval while the due date lies a month beyond it.
    nota(7, 503, "", QDate(2024, 3, 4), QDate(2024, 4, 4), "50", "50", nullptr);
    nota(7, 504, "", QDate(2024, 3, 1), QDate(2024, 3, 1), "999", "999", "N", 1);
    nota(8, 600, "", QDate(2024, 2, 2), QDate(2024, 3, 2), "1000", "1000", "N");
    // Her duplicates: due 30 days ago, not due yet (PAGO null), interest from DTCALCJUROS with
    // expenses, a sale paid at sight, a paid one, an overdue one with PAGO null.
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, SAI) VALUES (1, 7, 'S')");
    // Open duplicates that count: 200 + 150 + 100 + 10 = 460, the null PAGO rows included.
    // Changing a FALTA, due date or expense here shifts the totals, interest and letters expected
    // in several tests.
    duplicata(1, "1/3", QDate(2024, 2, 4), "200", "200", "N");
    duplicata(1, "2/3", QDate(2024, 3, 10), "200", "150", nullptr);
    duplicata(1, "3/3", QDate(2024, 1, 5), "100", "100", "N", QDate(2024, 2, 19), "10", "5");
    duplicata(1, "AV", QDate(2024, 1, 1), "500", "500", "N", {}, "0", "0", "S");
    duplicata(1, "9/9", QDate(2024, 2, 20), "70", "0", "S");
    duplicata(1, "4/4", QDate(2024, 2, 1), "10", "10", nullptr);
    db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BRADESCO')");
    cheque(1, 7, "40", QDate(2024, 3, 1), "N");
    cheque(2, 7, "25", QDate(2024, 2, 1), "S");
    cheque(3, 9, "12", QDate(2024, 4, 1), "N");
    // One credit payment and one debit payment. Only instalments of the credit one enter the sums,
    // so the 99 below would show up at once if CREDITODEBITO were ignored.
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (100, 7, 'C')");
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (101, 7, 'D')");
    parcela(1, 100, 1, "30", QDate(2024, 3, 20), "N");
    parcela(2, 100, 2, "30", QDate(2024, 2, 20), "S");
    parcela(3, 101, 1, "99", QDate(2024, 3, 20), "N");
  }
  // The form works on the fixture's connection, so it is deleted here, before the db member is
  // destroyed. Deferred deletions are flushed explicitly, since processEvents alone does not
  // deliver them outside an event loop, and the clock is reset because it is shared by the whole
  // process.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::Clock::reset();
  }
  // Inserts one order. A null pago is stored as SQL NULL rather than as 'N', and fatura 0 means
  // the order is on no bill and also becomes NULL.
  void nota(int cli, int pedido, const char* os, const QDate& data, const QDate& venc, const char* valor,
            const char* falta, const char* pago, int fatura = 0) {
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, NUMEROOS, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO,"
                " CDFATURA) VALUES (:C, :CLI, :P, :OS, :DT, :V, :VAL, :F, :PG, :FAT)",
                {{"C", ++chave}, {"CLI", cli}, {"P", pedido}, {"OS", os}, {"DT", data}, {"V", venc}, {"VAL", D(valor)},
                 {"F", D(falta)}, {"PG", pago ? plat::Value(pago) : plat::Value()},
                 {"FAT", fatura ? plat::Value(fatura) : plat::Value()}});
  }
  // Inserts one duplicate. JUROS is always written as 0, so interest seen in a test was computed
  // by the screen. An invalid calc leaves DTCALCJUROS null, and interest then runs from the due
  // date.
  void duplicata(int fatura, const char* numero, const QDate& venc, const char* valor, const char* falta,
                 const char* pago, const QDate& calc = {}, const char* cart = "0", const char* outras = "0",
                 const char* aVista = nullptr) {
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
                " PAGO, JUROS, DESPCARTORIO, OUTRASDESPAS, DTCALCJUROS, DPL_PEDIDO_A_VISTA)"
                " VALUES (:C, :F, :N, :V, :D, :FA, :P, 0, :DC, :OD, :DJ, :AV)",
                {{"C", ++chave}, {"F", fatura}, {"N", numero}, {"V", D(valor)}, {"D", venc}, {"FA", D(falta)},
                 {"P", pago ? plat::Value(pago) : plat::Value()}, {"DC", D(cart)}, {"OD", D(outras)},
                 {"DJ", calc.isValid() ? plat::Value(calc) : plat::Value()},
                 {"AV", aVista ? plat::Value(aVista) : plat::Value()}});
  }
  // The cheque points to bank 1, which SetUp inserts first. NUMERO is derived from the key, so
  // cheque 1 is number 101.
  void cheque(int cd, int cli, const char* valor, const QDate& venc, const char* compensado) {
    db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, CDBANCO, NUMERO, VALOR, DATAVENCIMENTO, COMPENSADO, CDSITUACAO)"
                " VALUES (:C, :CLI, 1, :N, :V, :D, :K, 1)",
                {{"C", cd}, {"CLI", cli}, {"N", QString::number(100 + cd)}, {"V", D(valor)}, {"D", venc},
                 {"K", compensado}});
  }
  // An instalment carries no customer of its own; it belongs to one only through the
  // PAGAMENTOSACARTAO row named by pagamento.
  void parcela(int cd, int pagamento, int num, const char* valor, const QDate& venc, const char* lancado) {
    db->execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO)"
                " VALUES (:C, :P, :N, :V, :D, :L)",
                {{"C", cd}, {"P", pagamento}, {"N", num}, {"V", D(valor)}, {"D", venc}, {"L", lancado}});
  }
  // Opens the screen on the test's connection. Tests that change the configuration, the company
  // logo or the environment do so before calling this.
  void abre() {
    f = new TFrmContasReceberCliente(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  // Types the name and presses Enter in it.
  void busca(const QString& nome, int situacao = 0) {
    f->CMB_BUSCA->setCurrentIndex(situacao);
    f->EDIT_BUSCANOME->setText(nome);
    f->EDIT_BUSCANOME->setFocus();
    QTest::keyClick(f->EDIT_BUSCANOME, Qt::Key_Return);
  }
  // Moves the list's cursor and returns false when the customer is not listed. Calls to campo read
  // the current row, so a test moves first and asserts the result.
  bool vaiPara(int cd) { return f->TB_Clientes.Locate("CDCLIENTE", cd); }
  Decimal campo(const char* c) { return f->TB_Clientes.FieldByName(c).AsDecimal(); }
  // Queues the answer to the date dialog. The handler runs later, when the dialog opens, so the
  // dates are captured by value, and the ModalScript must already exist when the search is
  // started.
  static void intervalo(ModalScript& s, const QDate& a, const QDate& b) {
    s.then<TFrmDigitaBusca>([a, b](TFrmDigitaBusca* d) {
      EXPECT_TRUE(d->RDB_INTERVALO->isChecked());
      d->EDIT_DATA->setDate(a);
      d->EDIT_DATA_FINAL->setDate(b);
      EXPECT_TRUE(d->ConfirmaBusca());
    });
  }
};

}  // namespace

// Follows customer 7 through unpaid, paid, an interval and everything, on the same rows, so a
// wrong column or condition in one situation gives a different number from the others.
TEST_F(ContasReceberCliente, SituationsSumTheirColumnAndTheOverallTotals) {
  abre();
  // 18 is the height of the collapsed detail panel; opened, it is 265.
  EXPECT_EQ(f->Painel_Analitico->height(), 18);
  EXPECT_EQ(f->Edit_DtFim->date(), Hoje);
  busca("MAR");
  // MARIA DA SILVA, MARIA D'AVILA and MARCOS SEM DEBITO; JOAO PEREIRA matches by neither of his
  // names.
  ASSERT_EQ(f->TB_Clientes.RecordCount(), 3);
  // Ordered by name; a customer owing nothing is listed with zeros.
  EXPECT_EQ(f->TB_Clientes.FieldByName("NOME").AsString(), "MARCOS SEM DEBITO");
  EXPECT_EQ(campo("TEMP_VALDEBITO"), D("0"));
  ASSERT_TRUE(vaiPara(7));
  EXPECT_EQ(f->TB_Clientes.FieldByName("TIPO").AsString(), "VAREJO");
  // 120.50 still owed on order 501 plus 50 on order 503, whose PAGO is null. Order 504 would add
  // 999 if billed orders counted.
  EXPECT_EQ(campo("Pedido"), D("170.50"));
  EXPECT_EQ(campo("TEMP_VALDUPLICATAS"), D("460"));  // the sale paid at sight left out
  EXPECT_EQ(campo("Cheque"), D("40"));
  EXPECT_EQ(campo("Cartao"), D("30"));  // the debit-card payment left out
  // 170.50 + 460 + 40 + 30.
  EXPECT_EQ(campo("TEMP_VALDEBITO"), D("700.50"));
  EXPECT_EQ(f->Lb_TotalPedido->text(), "R$ 170,50");
  // The labels add up the listed customers, not just the current one: 40 from customer 7 and 12
  // from customer 9. The overall total is therefore 12 above the 700,50 of customer 7.
  EXPECT_EQ(f->Lb_TotalCheque->text(), "R$ 52,00");
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 712,50");
  EXPECT_EQ(f->TB_Clientes.ChangeCount(), 0);  // nothing ever reaches CLIENTE
  // PAGAS sums VALOR of orders and duplicates.
  f->CMB_BUSCA->setCurrentIndex(1);
  f->CMB_BUSCAChange();
  ASSERT_TRUE(vaiPara(7));
  // Order 502 has FALTA 0, so 80 can only come from VALOR; the paid duplicate 9/9 gives its 70 the
  // same way.
  EXPECT_EQ(campo("Pedido"), D("80"));
  EXPECT_EQ(campo("TEMP_VALDUPLICATAS"), D("70"));
  EXPECT_EQ(campo("Cheque"), D("25"));
  EXPECT_EQ(campo("Cartao"), D("30"));
  // TODAS within an interval: the dates only, paid or not.
  {
    ModalScript s;
    intervalo(s, QDate(2024, 2, 1), QDate(2024, 3, 4));
    f->CMB_BUSCA->setCurrentIndex(2);
    f->CMB_BUSCAChange();
  }
  ASSERT_TRUE(vaiPara(7));
  EXPECT_EQ(campo("Pedido"), D("350"));                // 501 and 503
  // Duplicates are selected by due date: 200 + 70 + 10. The 3/3 fell due in January and the 2/3
  // only on 10 March, so both stay out.
  EXPECT_EQ(campo("TEMP_VALDUPLICATAS"), D("280"));    // 1/3, 9/9, 4/4
  EXPECT_EQ(campo("Cheque"), D("65"));
  // Only the instalment due on 20 February; the other falls on 20 March.
  EXPECT_EQ(campo("Cartao"), D("30"));
  // TODAS without both dates: the message, then everything.
  {
    ModalScript s;
    // Closing the dialog without confirming leaves the search without dates, which triggers the
    // message expected below.
    s.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) { d->close(); });
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->CMB_BUSCAChange();
    EXPECT_EQ(caixas.last().text, "Escolha o Intervalo de Datas!");
  }
  ASSERT_TRUE(vaiPara(7));
  // 300 + 80 + 50, now with order 502. Duplicates give 200 + 200 + 100 + 70 + 10 = 580, the sale
  // paid at sight still left out.
  EXPECT_EQ(campo("Pedido"), D("430"));
  EXPECT_EQ(campo("TEMP_VALDUPLICATAS"), D("580"));
  EXPECT_EQ(campo("Cartao"), D("60"));
}

TEST_F(ContasReceberCliente, NamesTradeNamesQuotesAndTheEmptyName) {
  abre();
  // ZECA occurs only in NOMEFANTASIA, so the row found carries a NOME that does not contain the
  // text typed.
  busca("ZECA");
  ASSERT_EQ(f->TB_Clientes.RecordCount(), 1);
  EXPECT_EQ(f->TB_Clientes.FieldByName("NOME").AsString(), "JOAO PEREIRA");
  EXPECT_EQ(f->Lb_TotalPedido->text(), "R$ 1.000,00");
  // Lower case and an apostrophe together: the search ignores case, and the quote must neither
  // break the statement nor be dropped, or MARIA DA SILVA would match as well.
  busca("maria d'");
  ASSERT_EQ(f->TB_Clientes.RecordCount(), 1);
  EXPECT_EQ(f->TB_Clientes.FieldByName("NOME").AsString(), "MARIA D'AVILA");
  EXPECT_EQ(campo("Cheque"), D("12"));
  {
    ScriptedDialogs caixas;
    caixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
    busca("");
    EXPECT_EQ(caixas.last().text, "Deseja buscar todos os cliente? (Esta ação pode demorar um pouco).");
  }
  EXPECT_EQ(f->TB_Clientes.RecordCount(), 1);  // left as it was
  {
    ScriptedDialogs caixas;
    caixas.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
    busca("");
  }
  EXPECT_EQ(f->TB_Clientes.RecordCount(), 4);
  // The 712,50 of the MAR customers plus the 1.000,00 of JOAO PEREIRA.
  EXPECT_EQ(f->Lb_TotalGeral->text(), "R$ 1.712,50");
}

// Computes interest by hand with the panel open, then checks that the figures reach the customer's
// row but not the database, and that changing the due filter computes them again.
TEST_F(ContasReceberCliente, InterestOfTheDuplicatesAndItsPanel) {
  abre();
  busca("MARIA DA");
  f->Lb_analiticoClick();
  EXPECT_EQ(f->Lb_analitico->text(), QStringLiteral("   ANALÍTICO   ««"));
  EXPECT_EQ(f->Painel_Analitico->height(), 265);
  // 1/3, 2/3, 3/3 and 4/4: the paid 9/9 and the sale paid at sight are not loaded.
  ASSERT_EQ(f->Tb_Duplicata.RecordCount(), 4);
  EXPECT_EQ(f->Tb_Notas.RecordCount(), 2);
  EXPECT_EQ(f->Tb_Cheques.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Cartao.RecordCount(), 1);
  // Refused without a rate.
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->BT_JUROSClick();
    EXPECT_EQ(caixas.last().text, "Digite a taxa de juros");
  }
  // 3 % a month: 30 days on 200 = 6,00; not due = 0; from DTCALCJUROS (15 days) on 100 = 1,50
  // rather than from its due date; 33 days on 10 = 0,33.
  f->Edit_Taxa->setText("3");
  f->BT_JUROSClick();
  // Moves the duplicates' cursor to the row before reading it. A missing number is reported by
  // name, but the lambda still goes on to read whatever row is current.
  auto juros = [&](const char* n) {
    EXPECT_TRUE(f->Tb_Duplicata.Locate("NUMDUPLICATA", n)) << n;
    return f->Tb_Duplicata.FieldByName("JUROS").AsDecimal();
  };
  EXPECT_EQ(juros("1/3"), D("6"));
  EXPECT_EQ(juros("2/3"), D("0"));
  EXPECT_EQ(juros("3/3"), D("1.5"));
  EXPECT_EQ(juros("4/4"), D("0.33"));
  EXPECT_EQ(f->Edit_Juros->text(), "R$ 7,83");
  // FALTA already includes the expenses, so they are taken out of this field and shown in their
  // own: 460 - 10 - 5 = 445. The amount to pay puts them back and adds interest: 445 + 10 + 5 +
  // 7.83 = 467.83.
  EXPECT_EQ(f->Edit_Duplicata->text(), "R$ 445,00");
  EXPECT_EQ(f->Edit_DespCart->text(), "R$ 10,00");
  EXPECT_EQ(f->Edit_OutrasDesp->text(), "R$ 5,00");
  EXPECT_EQ(f->Edit_TotAPagar->text(), "R$ 467,83");
  EXPECT_EQ(campo("TEMP_VALDUPLICATAS"), D("467.83"));
  // The debt of 700.50 rises by the same 7.83.
  EXPECT_EQ(campo("TEMP_VALDEBITO"), D("708.33"));
  // The interest sits in the list only: it leaves no pending change, and the stored JUROS remain
  // 0.
  EXPECT_EQ(f->Tb_Duplicata.ChangeCount(), 0);
  EXPECT_EQ(db->scalar("SELECT SUM(JUROS) FROM DUPLICATADAFATURA").asDecimal(), D("0"));
  // Rate 0: no interest, the total is ΣFALTA.
  f->Edit_Taxa->setText("0");
  f->BT_JUROSClick();
  EXPECT_EQ(f->Edit_Juros->text(), "R$ 0,00");
  EXPECT_EQ(f->Edit_TotAPagar->text(), "R$ 460,00");
  // The due filter keeps PAGO 'N' only: a null PAGO is dropped either way.
  f->Edit_Taxa->setText("3");
  // The click alone applies the new rate, without BT_JUROSClick: 6,00 for 1/3 plus 1,50 for 3/3.
  f->rdb_vencidas->click();
  EXPECT_EQ(f->Tb_Duplicata.RecordCount(), 2);  // 1/3 and 3/3, not 4/4
  EXPECT_EQ(f->Edit_Juros->text(), "R$ 7,50");
  f->rdb_avencer->click();
  EXPECT_EQ(f->Tb_Duplicata.RecordCount(), 0);  // 2/3 has a null PAGO
  EXPECT_EQ(f->Edit_Duplicata->text(), "R$ 0,00");
  // Interest is computed only for NÃO PAGAS.
  f->rdb_todas->click();
  EXPECT_EQ(f->Tb_Duplicata.RecordCount(), 4);
  f->CMB_BUSCA->setCurrentIndex(1);
  f->CMB_BUSCAChange();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->BT_JUROSClick();
  EXPECT_EQ(caixas.last().text, "Digite a taxa de juros");
}

// Covers the configured rate, with nothing typed: interest is worked out during the search itself
// and must match what the receipts compute for the same customer and day.
TEST_F(ContasReceberCliente, AutomaticInterestAgreesWithAReceipt) {
  db->execute("UPDATE CONFIGURACAO SET CALCULOJUROSAUTOMATICO = 'S'");
  abre();
  busca("MAR");
  ASSERT_TRUE(vaiPara(7));
  // The customer's row carries the interest with the panel closed; the overall total does not.
  EXPECT_EQ(campo("TEMP_VALDUPLICATAS"), D("467.83"));
  EXPECT_EQ(campo("TEMP_VALDEBITO"), D("708.33"));
  EXPECT_EQ(f->Lb_TotalDuplicata->text(), "R$ 460,00");
  // The receipts list the same interest on the same duplicates.
  const TConfigRecebimento config = LeConfigRecebimento(*db);
  Decimal recibo;
  // The receipts' list is summed without the sale paid at sight, because this screen leaves that
  // duplicate out and the two sums would otherwise not cover the same rows.
  for (const TItemRecebimento& i : DuplicatasAbertasCliente(*db, 7, config, Hoje))
    if (i.NumDuplicata != "AV") recibo += i.E.Juros;
  EXPECT_EQ(recibo, D("7.83"));
  // Opening the panel computes it again on the list; a move clears the panel's fields and the
  // due filter returns to "Todas".
  f->Lb_analiticoClick();
  // A typed rate and a due filter give the move below something to clear.
  f->Edit_Taxa->setText("2");
  f->rdb_vencidas->click();
  EXPECT_FALSE(f->Edit_Juros->text().isEmpty());
  ASSERT_TRUE(vaiPara(9));
  EXPECT_TRUE(f->rdb_todas->isChecked());
  EXPECT_FALSE(f->Tb_Duplicata.Filtered());
  for (QLineEdit* e : {f->Edit_Duplicata, f->Edit_DespCart, f->Edit_OutrasDesp, f->Edit_Juros, f->Edit_TotAPagar, f->Edit_Taxa})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
  EXPECT_EQ(f->Tb_Cheques.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Duplicata.RecordCount(), 0);
  // Collapsed, a move loads nothing.
  f->Lb_analiticoClick();
  ASSERT_TRUE(vaiPara(7));
  // The cursor is on customer 7, whose open cheque is 40, yet the list still holds the 12 of
  // customer 9. That is how the test sees that nothing was loaded.
  EXPECT_EQ(f->Tb_Cheques.FieldByName("VALOR").AsDecimal(), D("12"));
}

TEST_F(ContasReceberCliente, SyntheticAndDetailedPrintouts) {
  abre();
  // Captures each report in Mostrados instead of showing it, so it must exist before the first
  // print call.
  impressao_teste::VisualizadorDeTeste visor;
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->ImprimirClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem dados para impressão!"));
  }
  busca("MAR");
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  EXPECT_EQ(visor.Mostrados[0].Relatorio, "TFrmImpContasReceberCliente");
  const QStringList linhas = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento);
  const QString texto = linhas.join('\n');
  for (const char* t : {"Norvane - LOJA MODELO", "RELATÓRIO DE CONTAS A RECEBER", "MARCOS SEM DEBITO",
                        "7 MARIA DA SILVA 170,50 460,00 40,00 30,00 700,50", "170,50 460,00 52,00 30,00 R$ 712,50"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // A customer without a detail row: nothing to print.
  ASSERT_TRUE(vaiPara(10));
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // The panel has not been opened in this test; printing the details opens it, even when there
    // turns out to be nothing to print.
    f->Imprimi_detahesClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem dados para impressão!"));
  }
  EXPECT_TRUE(f->Expandido());
  ASSERT_TRUE(vaiPara(7));
  f->Edit_Taxa->setText("3");
  f->BT_JUROSClick();
  f->Imprimi_detahesClick();
  ASSERT_EQ(visor.Mostrados.size(), 2u);
  const QString detalhe = impressao_teste::LinhasDoPdf(visor.Mostrados[1].Documento).join('\n');
  // The charges line holds interest, registry expenses and other expenses, in that order. The 7,83
  // is there only because the rate was applied just before printing.
  for (const char* t : {"RELATÓRIO DE CONTAS A RECEBER - DETALHADO", "7 - MARIA DA SILVA", "OS-9", "3/3", "BRADESCO",
                        "TOTAIS ENCARGOS 7,83 10,00 5,00"})
    EXPECT_TRUE(detalhe.contains(QString::fromUtf8(t))) << t << "\n" << detalhe.toStdString();
}

// Prints five documents in a fixed order: the duplicate letter, the orders letter and the three
// models. The checks that follow find them by that position.
TEST_F(ContasReceberCliente, PageLettersAndReportModels) {
  // A company logo stored in EMPRESA.FOTO.
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  logo.save(&b, "PNG");
  db->execute("UPDATE EMPRESA SET FOTO = :F", {{"F", png}});
  // Set before the form opens and removed after the last letter, since an environment variable is
  // shared by every test in the process.
  qputenv("NORVANE_HOME", (QCoreApplication::applicationDirPath() + QStringLiteral("/app")).toUtf8());
  abre();
  busca("MARIA DA");
  impressao_teste::VisualizadorDeTeste visor;
  f->ImprimirCartaCobrancaDuplicataClick();
  f->ImprimirCartaCobrancaPedidosOSClick();
  // The models are started through their menu actions, so the connection between action and
  // handler is tested too.
  for (int m = 1; m <= 3; ++m) (m == 1 ? f->ImprimirCartaCobrancaModelo1 : m == 2 ? f->ImprimirCartaCobrancaModelo2
                                                                                  : f->ImprimirCartaCobrancaModelo3)
                                   ->trigger();
  qunsetenv("NORVANE_HOME");
  ASSERT_EQ(visor.Mostrados.size(), 5u);
  // The duplicate letter: the rows due by the interest date, by NUMDUPLICATA, with FALTA.
  const QString dup = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join('\n');
  for (const char* t : {"Ilmo(a) sr(a).: MARIA DA SILVA", "Endereço.: RUA DAS FLORES, 10", "CURITIBA, 5 de Março de 2024",
                        "CARTA DE COBRANÇA", "Nº DUPLICATA VENCIMENTO VALOR R$", "1/3 04/02/2024 200,00",
                        "3/3 05/01/2024 100,00", "4/4 01/02/2024 10,00", "(41) 3333-4444", "LOJA MODELO LTDA",
                        "OBS.: CASO JÁ TENHA EFETUADO O PAGAMENTO"})
    EXPECT_TRUE(dup.contains(QString::fromUtf8(t))) << t << "\n" << dup.toStdString();
  EXPECT_FALSE(dup.contains("2/3"));  // not due yet
  // Looked for by its due date, because its number AV is also the start of the company's street.
  EXPECT_FALSE(dup.contains(QStringLiteral("01/01/2024")));  // the sale paid at sight
  bool temLogo = false;
  // The logo leaves no text in the document, so it is looked for among the drawing operations of
  // the first page.
  for (const plat::LayoutOp& op : visor.Mostrados[0].Documento.ops(0))
    if (std::holds_alternative<plat::layout_op::Image>(op)) temLogo = true;
  EXPECT_TRUE(temLogo);
  const QString os = impressao_teste::LinhasDoPdf(visor.Mostrados[1].Documento).join('\n');
  for (const char* t : {"NUM PED. NUM O.S. VENCIMENTO VALOR R$", "501 OS-9 01/03/2024 120,50"})
    EXPECT_TRUE(os.contains(QString::fromUtf8(t))) << t << "\n" << os.toStdString();
  // Order 503 is unpaid but due only on 4 April.
  EXPECT_FALSE(os.contains("503"));
  for (int m = 1; m <= 3; ++m) {
    SCOPED_TRACE(m);
    // Positions 0 and 1 hold the two plain letters, so model m is at m + 1.
    EXPECT_EQ(visor.Mostrados[std::size_t(m + 1)].Relatorio, QStringLiteral("FrmContasReceberCliente%1").arg(m));
    const QString t = impressao_teste::LinhasDoPdf(visor.Mostrados[std::size_t(m + 1)].Documento).join('\n');
    for (const char* e : {"CURITIBA, 5 de Março de 2024", "MARIA DA SILVA", "1/3", "3/3", "LOJA MODELO LTDA"})
      EXPECT_TRUE(t.contains(QString::fromUtf8(e))) << e << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains("2/3"));
  }
  // After the letters the lists are whole again.
  EXPECT_FALSE(f->Tb_Duplicata.Filtered());
}

// Tests the row limit from both sides: 15 overdue rows print, 16 are refused, and an earlier date
// brings 16 back to 15.
TEST_F(ContasReceberCliente, DotMatrixLettersFifteenRowsAtMost) {
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (11, 'PEDRO QUINZE')");
  db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE) VALUES (2, 11)");
  // Due 1 to 15 days ago at 10 each, which makes a total of 150,00. The text from qPrintable lives
  // only until the end of the call, which is enough because duplicata uses it at once.
  for (int i = 1; i <= 15; ++i) duplicata(2, qPrintable(QStringLiteral("Q%1").arg(i)), Hoje.addDays(-i), "10", "10", "N");
  QStringList totais;
  // Receives each dot-matrix document and keeps its total line with the spacing collapsed. The
  // handler is global and refers to the local totais, so it has to be removed before the test
  // ends.
  plat::TextPrintJob::setPreviewHandler([&](const plat::TextDocument& d, QWidget*) {
    totais << d.line(1, 26).simplified();
    return false;
  });
  abre();
  busca("PEDRO");
  f->ImprimirCartaCobranaDuplicataMatricialClick();
  ASSERT_EQ(totais.size(), 1);
  EXPECT_TRUE(totais[0].contains("150,00")) << totais[0].toStdString();
  // Added after the search, and the letter must count it without a new one: the rows are read
  // again when it prints.
  duplicata(2, "Q16", Hoje.addDays(-16), "10", "10", "N");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->ImprimirCartaCobranaDuplicataMatricialClick();
    EXPECT_EQ(caixas.last().text, "Este Cliente tem mais de 15 Duplicatas atrasadas, diminua a data final para imprimir "
                                  "Corretamente ");
  }
  // The refused letter never reached the preview handler.
  EXPECT_EQ(totais.size(), 1);
  EXPECT_FALSE(f->Tb_Duplicata.Filtered());
  // An earlier interest date brings it under the limit.
  {
    // Signals are blocked so that only the date in the field changes and the letter itself has to
    // take it into account.
    const QSignalBlocker bloqueio(f->Edit_DtFim);
    // With 3 March as the limit, Q1 (due on the 4th) drops out and Q2 to Q16 remain. Q2 is due on
    // the limit itself, so the comparison must be inclusive to reach 15 rows and 150,00.
    f->Edit_DtFim->setDate(Hoje.addDays(-2));
  }
  f->ImprimirCartaCobranaDuplicataMatricialClick();
  ASSERT_EQ(totais.size(), 2);
  EXPECT_TRUE(totais[1].contains("150,00")) << totais[1].toStdString();
  // MARIA's total leaves out the sale paid at sight: the sum of the rows the letter lists.
  {
    const QSignalBlocker bloqueio(f->Edit_DtFim);
    f->Edit_DtFim->setDate(Hoje);
  }
  busca("MARIA DA");
  f->ImprimirCartaCobranaDuplicataMatricialClick();
  f->ImprimirCartaCobranaPedidoseOSClick();
  plat::TextPrintJob::setPreviewHandler({});
  ASSERT_EQ(totais.size(), 4);
  // 200 + 100 + 10 for 1/3, 3/3 and 4/4. The orders letter that follows totals only order 501.
  EXPECT_TRUE(totais[2].contains("310,00")) << totais[2].toStdString();
  EXPECT_TRUE(totais[3].contains("120,50")) << totais[3].toStdString();
  // ClienteCartaCobranca is a global that still holds the addressee of the last letter.
  EXPECT_EQ(ClienteCartaCobranca.NOME, "MARIA DA SILVA");
  EXPECT_EQ(ClienteCartaCobranca.CIDADE, "CURITIBA");
}

TEST_F(ContasReceberCliente, TheBillsNotesOfADuplicate) {
  abre();
  busca("MARIA DA");
  f->Lb_analiticoClick();
  ASSERT_TRUE(f->Tb_Duplicata.Locate("NUMDUPLICATA", "3/3"));
  ModalScript s;
  int fatura = 0;
  // The bill's code is read while the dialog is open. If the dialog never appeared, fatura would
  // stay 0 and the step would still be pending.
  s.then<TFrmRecebimentoMostraNotasFat>([&](TFrmRecebimentoMostraNotasFat* n) { fatura = n->PCDFATURA; });
  f->MostrarNotasdaFaturaClick();
  EXPECT_EQ(fatura, 1);
  EXPECT_EQ(s.pending(), 0);
}

TEST_F(ContasReceberCliente, FingerprintSearchClearsAnEarlierCustomer) {
  // The form registry is global, so the real creator is kept and put back at the end of the test
  // for later users of that name.
  const TCriaFormulario real = CriadorDoFormulario(QStringLiteral("TFrmBiometriaStatus"));
  // A bare form takes the place of the fingerprint screen, so no reader is needed. It frees itself
  // on closing.
  RegistraFormulario(QStringLiteral("TFrmBiometriaStatus"), [] {
    auto* w = new plat::Form();
    w->setDefaultCloseAction(plat::CloseAction::Free);
    return w;
  });
  abre();
  busca("MAR");
  {
    // Identified: the customer's name is searched.
    ModalScript s;
    // Plays a successful identification by setting the globals that the receivables screen reads
    // once the dialog has closed.
    s.then([](QWidget*) {
      CdDependenteIdentificado = 3;
      CdClienteEscolhido = 8;
      NomeClienteEscolhido = "JOAO PEREIRA";
    });
    QTest::keyClick(static_cast<QWidget*>(f->Grid_Clientes), Qt::Key_F10, Qt::ControlModifier);
  }
  EXPECT_EQ(f->EDIT_BUSCANOME->text(), "JOAO PEREIRA");
  ASSERT_EQ(f->TB_Clientes.RecordCount(), 1);
  EXPECT_EQ(f->TB_Clientes.FieldByName("CDCLIENTE").AsInteger(), 8);
  {
    // Not identified: the customer of the earlier identification is not searched again.
    ModalScript s;
    // Leaves the globals untouched. They still hold customer 8 from the block above, so the screen
    // has to clear CdClienteEscolhido before opening the dialog.
    s.then([](QWidget*) {});
    f->EDIT_BUSCANOME->setText("MARCOS");
    QTest::keyClick(static_cast<QWidget*>(f->Grid_Clientes), Qt::Key_F10, Qt::ControlModifier);
  }
  EXPECT_EQ(CdClienteEscolhido, 0);
  EXPECT_EQ(f->EDIT_BUSCANOME->text(), "MARCOS");
  // The typed MARCOS was not searched either: the list still shows the earlier result.
  EXPECT_EQ(f->TB_Clientes.FieldByName("CDCLIENTE").AsInteger(), 8);
  RegistraFormulario(QStringLiteral("TFrmBiometriaStatus"), real);
}

// Goes through the main window instead of the fixture: the menu name has to lead to the registered
// form, and a second call must return the same instance.
TEST(ContasReceberClienteMenu, TheMenuOpensTheScreenOnce) {
  plat::test::TestDatabase db;
  auto principal = std::make_unique<TFrmPrincipal>();
  // The main window gets a connection of its own to the test database. It is closed before the
  // window is released, and db, declared first, is destroyed last.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  principal->show();
  ASSERT_TRUE(FormularioDisponivel(QStringLiteral("TFrmContasReceberCliente")));
  principal->ExecutaMenu(QStringLiteral("Relatorio_Finan_Contas_a_Rec_Analitico_Sint"));
  QApplication::processEvents();
  QPointer<QWidget> f = Formulario(QStringLiteral("TFrmContasReceberCliente"));
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Contas a Receber (Analítico / Sintético)"));
  principal->ExecutaMenu(QStringLiteral("Relatorio_Finan_Contas_a_Rec_Analitico_Sint"));
  EXPECT_EQ(Formulario(QStringLiteral("TFrmContasReceberCliente")), f.data());
  f->close();
  QApplication::processEvents();
  // Closing only schedules the deletion, so it is carried out here before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(f);
  principal->DB_Norvane.close();
  principal.reset();
  QApplication::processEvents();
}
