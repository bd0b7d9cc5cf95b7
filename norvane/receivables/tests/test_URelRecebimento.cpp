// The receipt reports on a real database: the receipts of the receipts window in a period (those of
// sales orders never), a receipt without customer or form, the customer and form lookups and their
// clearing, the items of each receipt, the two printouts read back from their PDF, the export read
// back from its sheet; the paid duplicates with a duplicate paid in two receipts listed twice and
// counted once, the payment-date interval, the quick search and the printout.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "norvane/core/UDigitaBusca.h"
#include "platform/ui/DBEdit.h"
#include "norvane/receivables/UFaturasPagas.h"
#include "norvane/receivables/URelRecebimento.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Each test gets a fresh database and opens its own window, through f or fp. Both are QPointers:
// they start null and turn null if the window is destroyed elsewhere, so TearDown can delete
// whatever is still alive without tracking which window the test used.
struct RelRecebimento : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmRelRecebimento> f;
  QPointer<TFrmFaturasPagas> fp;

  void SetUp() override {
    plat::Clock::set(QDate(2024, 8, 1), QTime(11, 0));
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO', RAZAOSOCIAL = 'MODELO COMERCIO LTDA'");
    // The switch row is removed before it is inserted, so one row with VER = 'S' remains whatever
    // the test database came with. EachMoveShowsTheItemsOfTheCurrentReceipt later turns that same
    // row to 'N'.
    db->execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = 'Recebimento_Panel_Duplicatas'");
    db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (90, 'Recebimento_Panel_Duplicatas', 'S')");
    // ANA has a CPF and BRUNO none. The detailed printout and the paid-duplicates printout both
    // look for ANA's number.
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ) VALUES (1, 'ANA', '529.982.247-25')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (2, 'BRUNO')");
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'CHEQUE', 'X')");
    db->execute("INSERT INTO GRUPO (CDGRUPO, DESCRICAO) VALUES (901, 'CAIXAS')");
    db->execute("INSERT INTO USUARIO (CDUSUARIO, CDGRUPO, NOME) VALUES (901, 901, 'CAIXA UM')");
    // The amounts are total, cash, cheque, card and interest. Receipts 1 to 3 use a different
    // means of payment each, so a mix-up between the cash, cheque and card totals shows at once.
    // Receipt 5 falls in August and must stay out of the July searches.
    recebimento(1, "2024-07-01", 1, 1, "N", "100.00", "100.00", "0", "0", "2.00");
    recebimento(2, "2024-07-02", 2, 2, "N", "50.00", "0", "50.00", "0", "0");
    recebimento(3, "2024-07-03", 0, 0, "N", "30.00", "0", "0", "30.00", "0");
    recebimento(4, "2024-07-04", 1, 1, "S", "500.00", "500.00", "0", "0", "0");  // made by a sales order
    recebimento(5, "2024-08-05", 1, 1, "N", "70.00", "70.00", "0", "0", "0");
    db->execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, VALOR, FALTA, PAGO) VALUES"
                " (1, 1, 501, '2024-06-20', 60, 0, 'S')");
    // Bill 9 is worth 120,00, split into duplicates 9/1 of 90,00 and 9/2 of 30,00. Both are fully
    // paid (FALTA 0, PAGO 'S').
    db->execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (9, 1, 120, 0)");
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR,"
                " FALTA, PAGO) VALUES (91, 9, '9/1', '2024-06-30', 90, 0, 'S')");
    db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR,"
                " FALTA, PAGO) VALUES (92, 9, '9/2', '2024-07-30', 30, 0, 'S')");
    // Receipt 1 is split between note 1 (60,00) and duplicate 9/1 (40,00), which add up to its
    // 100,00. With the 50,00 of the next receipt, 9/1 reaches its 90,00 over two payments.
    item(1, 1, 1, 0, "60.00");
    item(2, 1, 0, 91, "40.00");
    item(3, 2, 0, 91, "50.00");  // the rest of 9/1, paid in a second receipt
    item(4, 3, 0, 92, "30.00");
  }
  // The windows go first, while the database they were opened on still exists: db is a member and
  // is destroyed only after TearDown. Pending events are then processed, and the clock fixed in
  // SetUp is released so that it does not leak into other tests.
  void TearDown() override {
    if (f) delete f.data();
    if (fp) delete fp.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // The one date goes into both DATA and DTPAGAMENTO, so a test here cannot tell which of the two
  // a search uses. Amounts come as text and go through Decimal, which keeps cents exact.
  void recebimento(int cd, const char* data, int cliente, int forma, const char* pedido, const char* total,
                   const char* din, const char* chq, const char* cart, const char* juros) {
    // A code of 0 means none and is bound as an empty Value instead of the number 0, which would
    // point to a customer or form that does not exist.
    const auto n = [](int x) { return x ? plat::Value(x) : plat::Value(); };
    const auto d = [](const char* v) { return plat::Decimal::fromString(v); };
    db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, DATA, HORA, DTPAGAMENTO, CDCLIENTE, CDFORMAPAG, PEDIDO,"
                " VALORTOTAL, VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, DESCONTO, JUROS, CDUSUARIO) VALUES"
                " (:C, :D, '10:00', :D, :CL, :F, :P, :T, :DI, :CH, :CA, 0, :J, 901)",
                {{"C", cd}, {"D", data}, {"CL", n(cliente)}, {"F", n(forma)}, {"P", pedido}, {"T", d(total)},
                 {"DI", d(din)}, {"CH", d(chq)}, {"CA", d(cart)}, {"J", d(juros)}});
  }
  // A line pays either a note or a duplicate; the code passed as 0 is stored empty. valor is what
  // this receipt paid, which may be less than the duplicate's own value.
  void item(int cd, int receb, int nota, int dup, const char* valor) {
    const auto n = [](int x) { return x ? plat::Value(x) : plat::Value(); };
    db->execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDNOTA, CDDUPLICATADAFATURA, VALOR)"
                " VALUES (:C, :R, :N, :D, :V)",
                {{"C", cd}, {"R", receb}, {"N", n(nota)}, {"D", n(dup)}, {"V", plat::Decimal::fromString(valor)}});
  }
  // Fills in the interval without searching, so a test can still choose a customer or form before
  // it calls bt_buscarClick.
  void julho() {
    f->DT_INICIAL->setDate(QDate(2024, 7, 1));
    f->DT_FINAL->setDate(QDate(2024, 7, 31));
  }
  // Returns the codes in the order of the dataset, so comparisons check the order too. The final
  // First() puts the cursor back on the first receipt, since the position decides which items the
  // window shows.
  QStringList recebimentos() {
    QStringList l;
    for (f->TB_RECEb.First(); !f->TB_RECEb.Eof(); f->TB_RECEb.Next())
      l << f->TB_RECEb.FieldByName("CDRECEBIMENTO").AsString();
    f->TB_RECEb.First();
    return l;
  }
  // The order is payment, discount, interest, cheque, cash, card; expected lists must follow it.
  QStringList totais() {
    return {f->Lb_TotalPagamento->text(), f->Lb_TotalDesconto->text(), f->Lb_TotalJuros->text(),
            f->Lb_TotalCheque->text(),    f->Lb_TotalDinheiro->text(), f->Lb_TotalCartao->text()};
  }
};

}  // namespace

TEST_F(RelRecebimento, ReceiptsOfThePeriodWithoutThoseOfOrdersAndTheirTotals) {
  f = new TFrmRelRecebimento(&db.connection());
  EXPECT_EQ(f->caption(), "Relatório de Recebimento");
  EXPECT_EQ(f->Lb_TotalPagamento->text(), "R$ 0,00");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    // Without dates the search must refuse, return false and show one information box. The script
    // lives in its own block, so it covers this call and not the successful search below.
    EXPECT_FALSE(f->bt_buscarClick());
    EXPECT_EQ(caixas.last().text, "Digite a data [Inicial,Final]");
  }
  julho();
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(recebimentos(), (QStringList{"1", "2", "3"}));
  // The payment total is 100 + 50 + 30 = 180; the order's 500,00 and August's 70,00 are left out.
  // The 2,00 of interest is shown apart and not added to the 180,00.
  EXPECT_EQ(totais(), (QStringList{"R$ 180,00", "R$ 0,00", "R$ 2,00", "R$ 50,00", "R$ 100,00", "R$ 30,00"}));
  EXPECT_EQ(f->Lb_Filtro->text(), " DATA INICIAL = 01/07/2024    DATA FINAL = 31/07/2024");
  // Receipt 3 was stored without customer and form, so it would vanish from the list if the query
  // demanded a match in those tables.
  ASSERT_TRUE(f->TB_RECEb.Locate("CDRECEBIMENTO", 3));
  // A receipt without customer or form: listed with those columns empty.
  EXPECT_EQ(f->TB_RECEb.FieldByName("CLIENTE").AsString(), "");
  EXPECT_EQ(f->TB_RECEb.FieldByName("TIPO").AsString(), "");
  EXPECT_EQ(f->TB_RECEb.FieldByName("USUARIO").AsString(), "CAIXA UM");
}

TEST_F(RelRecebimento, TheLookupsNarrowTheSearchAndAnEmptiedOneListsAllAgain) {
  f = new TFrmRelRecebimento(&db.connection());
  julho();
  f->LKP_cliente->setCurrentIndex(f->LKP_cliente->findText("ANA"));
  ASSERT_TRUE(f->bt_buscarClick());
  // ANA also has receipts 4 and 5, but one belongs to an order and the other to August, which
  // leaves receipt 1.
  EXPECT_EQ(recebimentos(), (QStringList{"1"}));
  EXPECT_EQ(f->Lb_TotalPagamento->text(), "R$ 100,00");
  // Setting the edit text does not by itself move the combo's current index, so the exit handler
  // is called as if the user had left the field. It must drop the selection to -1.
  f->LKP_cliente->setEditText(QString());
  f->LKP_clienteExit();
  EXPECT_EQ(f->LKP_cliente->currentIndex(), -1);
  f->LKP_formapag->setCurrentIndex(f->LKP_formapag->findText("CHEQUE"));
  ASSERT_TRUE(f->bt_buscarClick());
  // Receipt 2 belongs to BRUNO. If ANA were still filtering after her name was erased, this list
  // would be empty.
  EXPECT_EQ(recebimentos(), (QStringList{"2"}));
  // This time no exit handler is called: the search itself has to treat an emptied lookup as no
  // filter, even though an item was selected before.
  f->LKP_formapag->setEditText(QString());
  ASSERT_TRUE(f->bt_buscarClick());
  EXPECT_EQ(recebimentos(), (QStringList{"1", "2", "3"}));
}

TEST_F(RelRecebimento, EachMoveShowsTheItemsOfTheCurrentReceipt) {
  f = new TFrmRelRecebimento(&db.connection());
  // The window has to be shown because isVisible() is false for a child of a hidden window.
  f->show();
  EXPECT_TRUE(f->Recebimento_Panel_Duplicatas->isVisible());
  julho();
  ASSERT_TRUE(f->bt_buscarClick());
  // No move has been made yet: the search alone must leave the first receipt current with its
  // items loaded.
  EXPECT_EQ(f->Q_Pedidos.RecordCount(), 1);
  EXPECT_EQ(f->Q_Pedidos.FieldByName("CDPEDIDOVENDA").AsInteger(), 501);
  EXPECT_EQ(f->Q_Pedidos.FieldByName("VALORPAGO").AsDecimal(), plat::Decimal(60));
  EXPECT_EQ(f->Q_Duplicatas.RecordCount(), 1);
  // VALORPAGO is the 40,00 this receipt paid, not the 90,00 the duplicate is worth. After the move
  // below, the same duplicate shows 50,00.
  EXPECT_EQ(f->Q_Duplicatas.FieldByName("VALORPAGO").AsDecimal(), plat::Decimal(40));
  // Moving the dataset is enough; the test calls nothing else to refresh the two item queries.
  // Receipt 2 paid no note, so Q_Pedidos must become empty and not keep the row of receipt 1.
  f->TB_RECEb.Next();
  EXPECT_EQ(f->Q_Pedidos.RecordCount(), 0);
  ASSERT_EQ(f->Q_Duplicatas.RecordCount(), 1);
  EXPECT_EQ(f->Q_Duplicatas.FieldByName("NUMDUPLICATA").AsString(), "9/1");
  EXPECT_EQ(f->Q_Duplicatas.FieldByName("VALORPAGO").AsDecimal(), plat::Decimal(50));
  // The switch off hides the duplicates part.
  db->execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Recebimento_Panel_Duplicatas'");
  // A second window is built after the update, so it starts with the switch off. It is never
  // shown, hence isVisibleTo(&sem), which tells whether the panel would appear with its window;
  // isVisible() would be false in either case.
  TFrmRelRecebimento sem(&db.connection());
  EXPECT_FALSE(sem.Recebimento_Panel_Duplicatas->isVisibleTo(&sem));
}

TEST_F(RelRecebimento, PrintoutsAndExport) {
  f = new TFrmRelRecebimento(&db.connection());
  // Created before the first print attempt, so Mostrados would also record a document shown by a
  // refused one. The count of 2 further down therefore proves that the refusals showed nothing.
  impressao_teste::VisualizadorDeTeste v;
  {
    ScriptedDialogs caixas;
    // Three boxes are queued, one for each of the three refused calls below: the summary, the
    // detailed printout and the export.
    caixas.expectInformation().expectInformation().expectInformation();
    EXPECT_FALSE(f->ImprimirClick());
    EXPECT_EQ(caixas.last().text, "Não exite dados para a impressão!");
    EXPECT_FALSE(f->imprimirDetalhesClick());
    EXPECT_FALSE(f->ExportarClick());
    EXPECT_EQ(caixas.last().text, "Não Existe Itens para Exportar!");
  }
  julho();
  // Narrowing to ANA puts her name in the heading and leaves receipt 1 alone in the totals: 100,00
  // paid, 2,00 interest, nothing by card.
  f->LKP_cliente->setCurrentIndex(f->LKP_cliente->findText("ANA"));
  ASSERT_TRUE(f->bt_buscarClick());
  ASSERT_TRUE(f->ImprimirClick());
  ASSERT_TRUE(f->imprimirDetalhesClick());
  ASSERT_EQ(v.Mostrados.size(), 2u);
  EXPECT_EQ(v.Mostrados[0].Relatorio, "TFrmImpRelRecebimento");
  // The lines are joined with line breaks, so a fragment is found only when its words stand
  // together on one extracted line. That ties a caption to its amount, as in TOTAL PAGAMENTO R$
  // 100,00. On failure the full text is printed.
  const QString resumo = impressao_teste::LinhasDoPdf(v.Mostrados[0].Documento).join('\n');
  for (const char* t : {"MODELO COMERCIO LTDA", "RELATORIO DE RECEBIMENTO", "INICIO: 01/07/2024", "FINAL: 31/07/2024",
                        "CLIENTE: ANA", "FORMA PAG.", "DT RECEBTO", "TIPO PGTO", "CARTÃO", "DINHEIRO", "100,00",
                        "TOTAL PAGAMENTO R$ 100,00", "TOT. JUROS R$ 2,00", "TOT. CARTÃO R$ 0,00"})
    EXPECT_TRUE(resumo.contains(QString::fromUtf8(t))) << t << "\n" << resumo.toStdString();
  EXPECT_EQ(v.Mostrados[1].Relatorio, "TFrmImpRelRecebimentoDetalhe");
  const QString detalhe = impressao_teste::LinhasDoPdf(v.Mostrados[1].Documento).join('\n');
  // The duplicate's line mixes two sources: 40,00 is the amount paid by this receipt, while the
  // due date and the zero FALTA come from duplicate 9/1.
  for (const char* t : {"RECEBIMENTO DE CLIENTE DETALHADO", "CLIENTE: ANA", "CPF/CNPJ: 529.982.247-25", "FORMA PAG.:",
                        "Duplicata -> 9/1 DT VENCTO 30/06/2024 VALOR 40,00 FALTA 0,00",
                        "Pedido - O.S. -> 501 - 20/06/2024 60,00"})
    EXPECT_TRUE(detalhe.contains(QString::fromUtf8(t))) << t << "\n" << detalhe.toStdString();

  // With the customer emptied the search lists three receipts again, so the exported totals are
  // those of the whole of July and the customer line has no name.
  f->LKP_cliente->setEditText(QString());
  ASSERT_TRUE(f->bt_buscarClick());
  const std::filesystem::path pasta = plat::test::makeTempFolder("norvane-xlsx");
  const QString arquivo = QString::fromStdString((pasta / "recebimento.xlsx").string());
  ASSERT_TRUE(f->GravaExportacao(arquivo));
  QProcess unzip;
  // An xlsx file is a zip archive that keeps its shared cell texts in xl/sharedStrings.xml. The -p
  // option writes that entry to standard output, so nothing is unpacked on disk. The test needs
  // the unzip command on the machine; without it textos stays empty and the text checks fail.
  unzip.start("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
  unzip.waitForFinished(30000);
  const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
  for (const char* t : {"Relatório de Recebimento", "Data: 01/07/2024 até 31/07/2024", "Cliente: ", "Froma Pag: ",
                        "Total Pagamento: R$ 180,00", "Total Descontos: R$ 0,00", "Total Juros: R$ 2,00",
                        "Total Cheque: R$ 50,00", "Total Dinheiro: R$ 100,00", "Total Cartão: R$ 30,00",
                        "----------------------------------", "FORMA PAGTO", "RECEBIDO POR", "CARTAO", "CAIXA UM",
                        "BRUNO"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  // The customer's document column must not reach the sheet, not even as a heading.
  EXPECT_FALSE(textos.contains("CPF_CNPJ"));
  std::filesystem::remove_all(pasta);
}

TEST_F(RelRecebimento, PaidDuplicatesOneRowPerReceiptCountedOnce) {
  fp = new TFrmFaturasPagas(&db.connection());
  fp->show();
  EXPECT_EQ(fp->caption(), "Faturas Pagas");
  EXPECT_EQ(fp->CMB_BUSCA->currentIndex(), -1);
  // With no kind of search chosen there is nothing to run: the call returns false, and no dialog
  // is scripted for it.
  EXPECT_FALSE(fp->PesquisarClick());
  // Choosing entry 0 lists at once, without PesquisarClick. The three rows are the three receipt
  // lines that paid a duplicate; the line that paid note 1 does not appear.
  fp->CMB_BUSCAChange(0);
  ASSERT_EQ(fp->Q_Faturas.RecordCount(), 3);
  QStringList linhas;
  for (fp->Q_Faturas.First(); !fp->Q_Faturas.Eof(); fp->Q_Faturas.Next())
    linhas << fp->Q_Faturas.FieldByName("NUMDUPLICATA").AsString() + " " +
                  fp->Q_Faturas.FieldByName("DTPAGAMENTO").AsString() + " " + fp->Q_Faturas.FieldByName("VALOR").AsString();
  // The date is that of each receipt, but VALOR is the duplicate's full 90 on both rows of 9/1,
  // not the 40 and 50 paid. Adding the rows would give 210.
  EXPECT_EQ(linhas, (QStringList{"9/1 01/07/2024 90", "9/1 02/07/2024 90", "9/2 03/07/2024 30"}));
  // 9/1 paid in two receipts: its value counts once.
  EXPECT_EQ(fp->Lb_Total->text(), "120,00");
  // Entry 1 is the search by payment date. Switching to it closes the previous list, and nothing
  // is listed until both dates are given.
  fp->CMB_BUSCAChange(1);
  EXPECT_FALSE(fp->Q_Faturas.Active());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    EXPECT_FALSE(fp->PesquisarClick());
    EXPECT_EQ(caixas.last().text, "Escolha as datas!");
  }
  // Both ends on the same day still find the receipt of 2 July, so the interval includes its
  // limits. The footer shows 90,00, the full duplicate, although that receipt paid 50,00.
  fp->DT_INICIAL->setDate(QDate(2024, 7, 2));
  fp->DT_FINAL->setDate(QDate(2024, 7, 2));
  ASSERT_TRUE(fp->PesquisarClick());
  EXPECT_EQ(fp->Q_Faturas.RecordCount(), 1);
  EXPECT_EQ(fp->Lb_Total->text(), "90,00");
  // From 2 to 31 July there are two rows, 9/1 and 9/2, so 90 + 30 = 120. The total equals that of
  // the full list although the row of 1 July is gone.
  fp->DT_FINAL->setDate(QDate(2024, 7, 31));
  ASSERT_TRUE(fp->PesquisarClick());
  EXPECT_EQ(fp->Lb_Total->text(), "120,00");
  // The quick search and a grid search that recomputes the footer.
  fp->EDIT_BUSCACODIGO->setText("9/2");
  // The quick search moves the cursor to the duplicate typed. A number that is not in the list
  // gives a warning, not an information box, and returns false.
  EXPECT_TRUE(fp->EDIT_BUSCACODIGOKeyPress());
  EXPECT_EQ(fp->Q_Faturas.FieldByName("NUMDUPLICATA").AsString(), "9/2");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    fp->EDIT_BUSCACODIGO->setText("7/");
    EXPECT_FALSE(fp->EDIT_BUSCACODIGOKeyPress());
    EXPECT_EQ(caixas.last().text, "Duplicata não encontrada!");
  }
  fp->Lb_LocalizarClick();
  EXPECT_EQ(fp->Painel_Pesquisa->height(), 117);
  impressao_teste::VisualizadorDeTeste v;
  ASSERT_TRUE(fp->ImprimirClick());
  const QString texto = impressao_teste::LinhasDoPdf(v.Mostrados.at(0).Documento).join('\n');
  // The dates are those of the last search, 2 to 31 July, and the total paid repeats the footer's
  // 120,00.
  for (const char* t : {"Norvane - LOJA MODELO", "RELATÓRIO DE FATURAS PAGAS", "Datas: 02/07/2024 a 31/07/2024",
                        "CLIENTE", "DT PGTO", "DT VCTO", "CPF/CNPJ", "529.982.247-25", "TOTAL PAGO: R$ 120,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  {
    ModalScript modais;
    // The answer is registered before the title click because the dialog opens inside that call.
    // It types the number and presses Return, as a user would.
    modais.then<TFrmDigitaBusca>([](TFrmDigitaBusca* b) {
      QTest::keyClicks(b->Edit_string, "9/2");
      QTest::keyClick(b->Edit_string, Qt::Key_Return);
    });
    fp->GRIDTitleButtonClick("NUMDUPLICATA");
  }
  // The grid search leaves just the row of 9/2, and the footer must follow it from 120,00 down to
  // 30,00.
  EXPECT_EQ(fp->Q_Faturas.RecordCount(), 1);
  EXPECT_EQ(fp->Lb_Total->text(), "30,00");
}
