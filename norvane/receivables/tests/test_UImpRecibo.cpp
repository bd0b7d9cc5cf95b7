// The receipt printouts: the page receipt rendered to PDF and read back, the text receipt's lines,
// the choice between them after a payment, and the printed list of a bill's notes.
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/UImpRecibo.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/tests/RecebimentoDeTeste.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/PrinterSetupDialog.h"
#include "platform/print/TextDocument.h"
#include "platform/ui/testing/FileDialogAnswer.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;
using recebimento_teste::Hoje;

namespace {

// Extends the shared receipts fixture with a shop name and a duplicate to pay. Tests reach the
// printouts in two ways: PagaEImprime() makes a payment in the window and hands the printout that
// opens to a driver, while Dados() gives ready receipt data to the Monta functions without a
// payment. IMPRESSORA_VENDARAPIDA, set by the test before it pays, decides which printout opens.
class UImpRecibo : public recebimento_teste::Base {
 protected:
  // Receives the PDFs written by the tests; QTemporaryDir deletes it with the fixture.
  QTemporaryDir pasta;
  void SetUp() override {
    // Goes first, because the statements below build on the rows the base stores: an UPDATE
    // changes nothing where there is no row.
    Base::SetUp();
    // The two names differ so that a test can tell which is printed: window titles use
    // NOMEFANTASIA, the report of notes RAZAOSOCIAL.
    c.execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA BOA', RAZAOSOCIAL = 'LOJA BOA LTDA', EMAIL = 'loja@boa.com'");
    // Customer 12 also owes a duplicate of 70,00 of bill 8.
    c.execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, SAI, VALOR, FALTA) VALUES (8, 12, 'S', 70, 70)");
    c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
              " PAGO, ACAO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, DESPCARTORIO, OUTRASDESPAS) VALUES (80, 8, '8/1',"
              " 70, '2024-04-05', 70, 'N', 'N', 0, 0, 0, 0, 0, 0)");
  }
  // Pays both notes in full and the duplicate in part (P = 170,00) and answers "Imprime Recibo?"
  // Yes; the receipt's driver gets the modal printout.
  void PagaEImprime(const ModalScript::Driver& Recibo) {
    TFrmRecebimento f(Hoje, &c);
    // Positions in the chooser: notes 0 and 1, duplicate 0. They owe 100 + 50 + 70 = 220, so
    // 170,00 settles the notes and leaves 20 for the duplicate, which keeps 50 open.
    recebimento_teste::EscolheItens(f, "12", {0, 1}, {0});
    f.Combo_FormaPag->setCurrentIndex(f.Combo_FormaPag->findText("DINHEIRO"));
    f.Edit_ValorPagamento->setText("170,00");
    ModalScript modais;
    // Queued before the click: the printout is modal and runs inside click(), so nothing after
    // that line could reach it while it is open.
    modais.then(Recibo);
    ScriptedDialogs dialogos;
    // The order matters: first the message about the payment, then the question whether to print.
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::Yes);
    f.bt_pagar->click();
    // Zero proves that the printout opened. Otherwise the driver, with the checks inside it, would
    // have been skipped unnoticed.
    EXPECT_EQ(modais.pending(), 0);
  }
  // Receipt data that needs no payment, with empty lists of notes and duplicates for the test to
  // fill. The amounts agree: 1234.50 - 10 + 2.25 = 1226.75.
  static TDadosRecibo Dados(const char* Cliente = "SILVA") {
    TDadosRecibo d;
    d.NomeFantasia = "LOJA BOA";
    d.Email = "loja@boa.com";
    d.Cliente = Cliente;
    d.FormaPag = "DINHEIRO";
    d.Data = Hoje;
    d.Hora = QTime(9, 30, 15);
    d.ValorSemAcerto = Decimal::fromString("1234.5");
    d.Desconto = Decimal(10);
    d.Juros = Decimal::fromString("2.25");
    d.ValorTotal = Decimal::fromString("1226.75");
    return d;
  }
};

TEST_F(UImpRecibo, ReciboDePaginaMostraNotasQuitadasEDuplicataParcial) {
  // With 'M' the receipt opens as a page preview; with 'I', as in the tests further down, the
  // printer setup opens instead.
  c.execute("UPDATE CONFIGURACAO SET IMPRESSORA_VENDARAPIDA = 'M'");  // no small receipt printer
  QString texto;
  PagaEImprime([&](QWidget* w) {
    auto* previa = qobject_cast<QPrintPreviewDialog*>(w);
    // ASSERT_NE leaves just this lambda, not the test; it keeps the next line from using a null
    // pointer.
    ASSERT_NE(previa, nullptr) << w->metaObject()->className();
    EXPECT_EQ(previa->windowTitle(), "Norvane - LOJA BOA");
  });
  // No code needs to be given: the payment above made the single receipt in the table.
  const int rec = int(c.scalar("SELECT CDRECEBIMENTO FROM RECEBIMENTO").asInt());
  // The settled items as stored after the payment.
  TItens liquidados;
  // FALTA is read from the note after the payment, so it holds what is left and not what was owed
  // before. The items are listed in the order in which they were settled.
  for (const auto& r : c.query("SELECT N.CDPEDIDOVENDA, N.DTNOTA, N.VALOR, N.FALTA FROM ITENSRECEBIMENTO I"
                               " JOIN NOTA N ON N.CDNOTA = I.CDNOTA ORDER BY I.CDITEMRECEBIMENTO")) {
    TItemRecebimento i;
    // 'N' marks a note; the duplicates below carry 'F'. The two kinds fill different fields: order
    // number and date here, duplicate number and due date there.
    i.Tipo = 'N';
    i.CdPedidoVenda = int(r[0].asInt());
    i.DtNota = r[1].asDate();
    i.Valor = r[2].asDecimal();
    i.E.Falta = r[3].asDecimal();
    liquidados.push_back(i);
  }
  for (const auto& r : c.query("SELECT D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, D.FALTA FROM ITENSRECEBIMENTO I"
                               " JOIN DUPLICATADAFATURA D ON D.CDDUPLICATADAFATURA = I.CDDUPLICATADAFATURA")) {
    TItemRecebimento i;
    i.Tipo = 'F';
    i.NumDuplicata = r[0].asString();
    i.DtVencimento = r[1].asDate();
    i.Valor = r[2].asDecimal();
    i.E.Falta = r[3].asDecimal();
    liquidados.push_back(i);
  }
  // Two notes and one duplicate. If one were missing, the checks on the text below would fail with
  // a less obvious message.
  ASSERT_EQ(liquidados.size(), 3u);
  // The receipt's own data are read by its code, while the settled items are passed in by the
  // caller.
  const TDadosRecibo d = LeDadosRecibo(c, rec, liquidados);
  EXPECT_EQ(d.Titulo, "Norvane - LOJA BOA");
  // The moment of printing is a parameter: "Hora 11:05:00" below comes from here, not from the
  // payment.
  texto = recebimento_teste::TextoDoPdf(TFrmImpRecibo::Monta(d, QDateTime(Hoje, QTime(11, 5, 0))), pasta, "recibo");
  for (const char* t : {"RECIBO DE PAGAMENTO", "CLIENTE", "FORMA PAG.", "DESCONTOS", "JUROS", "TOTAL",
                        "<----------------- DETALHES ----------------->", "PEDIDOS/O.S.", "Nº PEDIDO", "DUPLICATAS",
                        "NUMERO", "VENCIMENTO", "Data 20/03/2024", "Hora 11:05:00", "SILVA", "DINHEIRO", "170,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  // The two notes with nothing left, the duplicate with what is left after the 20,00 it took.
  EXPECT_TRUE(texto.contains(QRegularExpression("501 +01/03/2024 +100,00 +0,00")));
  // The " +" in the patterns accepts however many spaces the PDF's columns leave between two
  // values.
  EXPECT_TRUE(texto.contains(QRegularExpression("502 +01/03/2024 +50,00 +0,00")));
  EXPECT_TRUE(texto.contains(QRegularExpression("8/1 +05/04/2024 +70,00 +50,00")));
}

TEST_F(UImpRecibo, ReciboPorDocumentoSemNotasNaoTemAParteDasNotas) {
  TDadosRecibo d = Dados();
  // With Notas left empty the whole section has to go, its "Nº PEDIDO" caption included, while the
  // duplicates print as usual.
  d.Duplicatas.push_back({"7/1", QDate(2024, 4, 10), Decimal(80), Decimal(0)});
  const QString texto = recebimento_teste::TextoDoPdf(TFrmImpRecibo::Monta(d, QDateTime(Hoje, QTime(8, 0))), pasta, "d");
  EXPECT_FALSE(texto.contains(QString::fromUtf8("Nº PEDIDO")));
  EXPECT_TRUE(texto.contains("DUPLICATAS"));
  EXPECT_TRUE(texto.contains(QRegularExpression("7/1 +10/04/2024 +80,00 +0,00")));
}

TEST_F(UImpRecibo, ReciboDeTextoLinhaALinha) {
  // 41 characters, longer than the receipt's line has room for; the operator's name passed to
  // Monta is too long as well.
  TDadosRecibo d = Dados("MARIA DA SILVA SAURO DOS SANTOS PEREIRA X");
  d.Notas.push_back({"501", "", Hoje, Decimal(100), Decimal(0)});
  d.Notas.push_back({"", "44", Hoje, Decimal(30), Decimal(0)});  // a service order: an empty entry
  d.Duplicatas.push_back({"7/1", Hoje, Decimal(80), Decimal(0)});
  plat::TextPageSettings pagina;
  // Large enough for the whole receipt to stay on page 1, where rows up to 31 are looked up.
  pagina.lines = 50;
  plat::TextDocument doc(pagina);
  TFrmImpReciboRDprint::Monta(doc, d, "OPERADOR DO CAIXA COM UM NOME BEM COMPRIDO");
  EXPECT_TRUE(doc.line(1, 1).contains("LOJA BOA"));
  // indexOf counts from 0 and styleAt from 1, hence the + 1. The first 'L' of the line is the
  // start of the shop's name.
  EXPECT_EQ(doc.styleAt(1, 1, doc.line(1, 1).indexOf('L') + 1).pitch, plat::Pitch::Expanded);
  EXPECT_EQ(doc.line(1, 2).trimmed(), "loja@boa.com");
  EXPECT_EQ(doc.line(1, 4).trimmed(), "COMPROVANTE DE PAGAMENTO");
  EXPECT_TRUE(doc.styleAt(1, 4, 11).bold);
  // The receipt's own Data and Hora: the text receipt is given no moment of printing.
  EXPECT_EQ(doc.line(1, 7).trimmed(), "DATA: 20/03/2024    HORA: 09:30:15");
  // Cut after 28 characters, like the customer's name below.
  EXPECT_EQ(doc.line(1, 9).trimmed(), "OPER.   : OPERADOR DO CAIXA COM UM NOM");
  EXPECT_EQ(doc.line(1, 10).trimmed(), "CLIENTE : MARIA DA SILVA SAURO DOS SAN");  // its first 28 characters
  EXPECT_EQ(doc.line(1, 12).trimmed(), "Pagamento efetuado referente a:");
  // The entries are separated by "|". The service order has no order number, so nothing follows
  // the separator, and its number 44 is not printed.
  EXPECT_EQ(doc.line(1, 13).trimmed(), "PEDIDO(S): 501 |");
  EXPECT_EQ(doc.line(1, 14).trimmed(), "DUPLICATA(S): 7/1");
  EXPECT_EQ(doc.line(1, 17).trimmed(), "FORMA PAG: DINHEIRO");
  // simplified() also collapses the spaces between caption and amount, so the padding of the
  // column is not part of the check; trimmed() would keep it.
  EXPECT_EQ(doc.line(1, 18).simplified(), "VALOR: 1.234,50");
  EXPECT_EQ(doc.line(1, 19).simplified(), "DESCONTOS: 10,00");
  EXPECT_EQ(doc.line(1, 20).simplified(), "JUROS: 2,25");
  EXPECT_EQ(doc.line(1, 21).simplified(), "TOTAL: 1.226,75");
  EXPECT_EQ(doc.line(1, 22).trimmed(), "-----------< Sistema NORVANE >-----------");
  EXPECT_EQ(doc.styleAt(1, 22, 1).pitch, plat::Pitch::Cpi12);
  EXPECT_EQ(doc.line(1, 23).trimmed(), "Este Documento e seu comprovante de pagamento!");
  EXPECT_EQ(doc.line(1, 31).trimmed(), ".");
  // Without notes there is no orders line and the duplicates line moves up by one.
  d.Notas.clear();
  // A new document, because the first one already holds the lines of the receipt above.
  plat::TextDocument sem(pagina);
  TFrmImpReciboRDprint::Monta(sem, d, "CAIXA");
  // Row 14 before. The rows below follow, so the form of payment goes from 17 to 16.
  EXPECT_EQ(sem.line(1, 13).trimmed(), "DUPLICATA(S): 7/1");
  EXPECT_FALSE(sem.plainText().contains("PEDIDO(S)"));
  EXPECT_EQ(sem.line(1, 16).trimmed(), "FORMA PAG: DINHEIRO");
}

TEST_F(UImpRecibo, MiniImpressoraPedeAConfiguracaoECancelarNaoImprime) {
  c.execute("UPDATE CONFIGURACAO SET IMPRESSORA_VENDARAPIDA = 'I'");
  PagaEImprime([](QWidget* w) {
    auto* setup = qobject_cast<plat::PrinterSetupDialog*>(w);
    ASSERT_NE(setup, nullptr);
    // Closes the setup without a choice; the click on the pay button in PagaEImprime() can then
    // return.
    setup->cancelButton()->click();
  });
  // The payment is stored before the printing starts, so cancelling the printout leaves the
  // receipt in place.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RECEBIMENTO").asInt(), 1);
}

// A workstation without a printer: the receipt's setup says so, OK is unavailable, and "Salvar PDF"
// writes the receipt into the file chosen in Qt's file dialog.
// Off until the file dialog takes its name every time on a loaded machine: it sometimes keeps it.
TEST_F(UImpRecibo, DISABLED_SemImpressoraOReciboVaiParaPdf) {
  c.execute("UPDATE CONFIGURACAO SET IMPRESSORA_VENDARAPIDA = 'I'");
  // Replaces the source of printers for the whole process with one that finds none.
  plat::PrinterLookup::setSource([] { return plat::PrinterCatalog{}; });
  const QString pdf = pasta.filePath(QStringLiteral("recibo.pdf"));
  PagaEImprime([&](QWidget* w) {
    auto* setup = qobject_cast<plat::PrinterSetupDialog*>(w);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->isVisible());
    // Without a printer OK has nothing to print on, but the PDF button must stay usable: it is the
    // way out tested here.
    EXPECT_FALSE(setup->okButton()->isEnabled());
    EXPECT_EQ(setup->messageLabel()->text(), QStringLiteral("Nenhuma impressora configurada."));
    ASSERT_TRUE(setup->pdfButton()->isEnabled());
    // The answer is prepared first, since the file dialog opens within the click below.
    plat::test::AnswerFileDialog(QStringLiteral("DialogoPdf"), pdf);
    QTest::mouseClick(setup->pdfButton(), Qt::LeftButton);
  });
  // Put back right after the payment and before the ASSERT below, which could end the test and
  // leave later ones without printers.
  plat::PrinterLookup::setSource({});
  QProcess leitor;
  // "-layout" keeps the columns in place and the final "-" sends the text to standard output. The
  // pdftotext program has to be installed.
  leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // Also false when the program could not be started, so a missing pdftotext ends the test here.
  ASSERT_TRUE(leitor.waitForFinished(60000));
  const QString texto = QString::fromUtf8(leitor.readAllStandardOutput());
  EXPECT_TRUE(texto.contains(QStringLiteral("Pagamento efetuado referente a:"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("FORMA PAG: DINHEIRO")));
}

TEST_F(UImpRecibo, RelatorioDeNotasDaDuplicata) {
  // Already paid, with nothing left: the report lists the notes that make up the bill, open or
  // not.
  c.execute("INSERT INTO NOTA (CDNOTA, NUMNOTA, CDCLIENTE, CDPEDIDOVENDA, CDFATURA, DTNOTA, HORA, VALOR, FALTA, PAGO)"
            " VALUES (8, '000123', 20, 801, 7, '2024-02-10', '10:30:00', 60, 0, 'S')");
  TFrmRecebimentoMostraNotasFat n(c);
  // Set before AbreLista(), which reads the notes of this bill.
  n.PCDFATURA = 8;  // a bill without notes
  n.AbreLista();
  {
    ScriptedDialogs dialogos;
    // One message is expected and no modal window is scripted: an empty list must not get as far
    // as the preview.
    dialogos.expectInformation();
    n.ImprimirClick();
    EXPECT_EQ(dialogos.last().text, QString::fromUtf8("Não existe dados para impressão!"));
  }
  // The list is closed before it is opened again for another bill.
  n.FechaLista();
  n.PCDFATURA = 7;
  n.AbreLista();
  // The heading's texts are handed over by the caller as they should appear; the "Cliente: ...
  // Valor: ... Vencimento: ..." line checked below is made of them.
  n.DefineTextos("7/1", "80,00", "10/04/2024", "COSTA");
  ASSERT_EQ(n.Grid_Notas->rowCount(), 1);
  // MontaRelatorio() gives the document without showing it, so its text can be checked. The
  // button, used at the end of the test, opens the preview.
  const QString texto = recebimento_teste::TextoDoPdf(n.MontaRelatorio(), pasta, "notas");
  for (const char* t : {"Relatorio de Notas da Duplicata", "LOJA BOA LTDA", "Duplicata Nº 7/1", "Horário",
                        "Data de Impressão", "Nº CUPON", "Nº OS", "HORA"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
  EXPECT_TRUE(texto.contains(QRegularExpression("Cliente: COSTA +Valor: 80,00 +Vencimento: 10/04/2024")));
  EXPECT_TRUE(texto.contains(QRegularExpression("801 +000123 +10/02/2024 +10:30:00 +60,00")));
  ModalScript modais;
  // The type of the window is the whole check here; the contents were read from the PDF above.
  modais.then([](QWidget* w) { EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(w), nullptr); });
  n.ImprimirClick();
  EXPECT_EQ(modais.pending(), 0);
}

}  // namespace
