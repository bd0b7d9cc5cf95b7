// The simple payables list and its payment dialog driven offscreen over a real database: the
// default period and search, the refusals of mixed criteria, the Enter searches, the totals with
// a row due today, the menu on an empty list, a payment through the dialog with interest and
// discount and its reversal, a master instalment refused, and the export read back.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/purchasing/UAlteraContasAPagar.h"
#include "norvane/purchasing/UCadApagar.h"
#include "norvane/purchasing/UFavorecidoAPagar.h"
#include "norvane/purchasing/UImpContasaPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/UEscolheSubConta.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UGeraAPagarAvulso.h"
#include "norvane/purchasing/UInserirAPagarAvulso.h"
#include "norvane/purchasing/UPagaContasAPagar.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;

namespace {

// The fixed "today" of all these tests. The fixture rows fall due on 12, 14 and 17 March 2025, so
// they stay inside the default period of 1 to 31 March. Moving this date towards a month end would
// push some rows out of the list.
const QDate Hoje(2025, 3, 14);

// Fixture that gives each test its own database, scripted message boxes and list window. SetUp
// stores three simple payables but opens no window, so a test can add rows or change the
// configuration first and then call abre(). The handlers run synchronously, so a test queues the
// expected box or the modal script before the call that raises it, then checks the database and
// the list afterwards.
class CadApagar : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs caixas;
  // A QPointer becomes null by itself if the window is destroyed earlier, so TearDown cannot
  // delete it twice and a test that never opens it is also handled.
  QPointer<TFrmCadApagar> f;

  void SetUp() override {
    // The clock is set before any window opens, because the default period and the split between
    // overdue and still to come are both expected relative to this date.
    plat::Clock::set(Hoje, QTime(9, 0));
    db->execute("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA MODELO'");
    // The generator test expects its rows to carry account 5, which is this one of type 'AP'.
    // Changing the number or the type here changes that result.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (5, 'FORNECEDORES', 'D', 'AP')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (6, 'JUROS PAGOS', 'D', 'JP')");
    // The values 10, 20 and 40 give a different sum for every combination, so a total tells which
    // rows went into it: 30,00 can only be NF1 with NF2, and 40,00 only NF3.
    parcela("NF1", "10.00", "ATACADO", Hoje.addDays(-2));
    parcela("NF2", "20.00", "AUTO PECAS", Hoje);
    parcela("NF3", "40.00", "BAZAR", Hoje.addDays(3));
  }
  // The window was built on the connection of db, so it is deleted here, while db is still alive;
  // the members are destroyed only after TearDown. The clock is global state and is reset so that
  // the fixed date does not leak into the next test.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // Stores one open payable through GravaNovosAPagar, the routine of the module itself, and
  // returns the first key it gives back. Only the supplier's name is filled, no supplier code, and
  // the alteration test depends on that.
  int parcela(const char* doc, const char* valor, const char* nome, const QDate& venc) {
    TNovoAPagar n;
    n.NomeFornecedor = nome;
    n.NumDocumento = doc;
    n.Vencimento = venc;
    n.Valor = Decimal::fromString(valor);
    return GravaNovosAPagar(*db, {n}).front();
  }
  // Opens the list and lets the pending events run before the test reads it. Rows inserted
  // directly into the database after this call are not expected in the list until something reads
  // it again.
  void abre() {
    f = new TFrmCadApagar(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  QString docAtual() { return f->Tb_Apagar.FieldByName("NUMDOCUMENTO").AsString(); }
  // Moves the list's own cursor, since the menu handlers act on the current row. Callers assert
  // the result: if the document were not found, the handler would run on whichever row happened to
  // be current.
  bool vaiPara(const char* doc) { return f->Tb_Apagar.Locate("NUMDOCUMENTO", doc); }
};

}  // namespace

TEST_F(CadApagar, AbreNoMesCorrenteComOsTotais) {
  abre();
  EXPECT_EQ(f->Dt_Inicial->date(), QDate(2025, 3, 1));
  EXPECT_EQ(f->Dt_Final->date(), QDate(2025, 3, 31));
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 3);
  EXPECT_EQ(f->Lb_TotalVencido->text(), "30,00");  // due today counts as overdue
  EXPECT_EQ(f->Lb_TotalAVencer->text(), "40,00");
  EXPECT_EQ(f->Lb_TotalQuitado->text(), "0,00");
  EXPECT_EQ(f->Tb_Apagar.FieldByName("NUMPARCELA").DisplayLabel(), QString::fromUtf8("Nº PARCELA"));
  EXPECT_TRUE(FormularioDisponivel("TFrmCadApagar"));
}

TEST_F(CadApagar, CriteriosMisturadosEBuscasPeloEnter) {
  abre();
  // Two criteria filled at once, a name and a document number, make the general search refuse to
  // run. Each field's own Enter search below still works with both filled.
  f->Edit_NOME->setText("A");
  f->Edit_NDOC->setText("NF3");
  // The expectation goes in before the call because the box is raised, and answered, inside
  // LocalizarClick.
  caixas.expectError();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Escolha a [DATA] OU [VALOR] OU [Nº DOC]!");
  ASSERT_TRUE(f->Edit_NOMEKeyPress());
  // The name matches from its beginning: "A" finds ATACADO and AUTO PECAS. A match anywhere in the
  // name would also bring BAZAR and give 3.
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 2);
  ASSERT_TRUE(f->Edit_NDOCKeyPress());
  // NF3 belongs to BAZAR, which does not begin with "A", so finding it shows that the name typed
  // earlier does not restrict the document search.
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 1);
  // A null date leaves the period without a start. The name search needs one and refuses with an
  // information box, where the mixed criteria gave an error box.
  f->Dt_Inicial->setDate(QDate());
  caixas.expectInformation();
  EXPECT_FALSE(f->Edit_NOMEKeyPress());
  EXPECT_EQ(caixas.last().text, "Digite a Data Inicial");
}

TEST_F(CadApagar, ListaVaziaDesligaOMenu) {
  abre();
  f->Edit_NOME->setText("ZZZ");
  // A search that finds nothing still succeeds and returns true; the empty result shows in the
  // menu, not in the return value.
  ASSERT_TRUE(f->Edit_NOMEKeyPress());
  // The enabled state of the menu items is worked out when the menu pops up, so the handler must
  // run again after each change of row or list before the actions are checked.
  f->PopupMenu1Popup();
  EXPECT_FALSE(f->QuitarEstaDuplicata1->isEnabled());
  EXPECT_FALSE(f->ApagarEstaDuplicata1->isEnabled());
  EXPECT_FALSE(f->EstornarEstePagamento1->isEnabled());
}

TEST_F(CadApagar, QuitaPeloDialogoEEstorna) {
  abre();
  ASSERT_TRUE(vaiPara("NF1"));
  // The payment dialog blocks inside QuitarEstaDuplicata1Click, so its steps are registered
  // beforehand and run while it is open. The lambda takes the surrounding objects by reference,
  // which holds because the click returns before they go out of scope.
  plat::test::ModalScript modal;
  modal.then<TFrmPagaContasAPagar>([&](TFrmPagaContasAPagar* d) {
    EXPECT_FALSE(d->Lkp_Recurso->isVisibleTo(d));
    d->edit_juros->setText("5,00");
    // The amount to pay follows each edit without any button: 10,00 plus 5,00 interest is 15,00,
    // and the 2,00 discount then brings it to 13,00.
    EXPECT_EQ(d->Lb_ValorPago->text(), "15,00");
    d->edit_desconto->setText("2,00");
    EXPECT_EQ(d->Lb_ValorPago->text(), "13,00");
    caixas.expectInformation();
    EXPECT_TRUE(d->BT_GERARClick());
    // The button is switched off once the payment is posted, so a second click cannot post it
    // again.
    EXPECT_FALSE(d->BT_GERAR->isEnabled());
  });
  f->QuitarEstaDuplicata1Click();
  // One payment of 10,00 with interest 5,00 and discount 2,00 leaves three movements, while
  // VALORPAGO keeps the net amount of 13.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(), 3);
  EXPECT_EQ(db->scalar("SELECT VALORPAGO FROM APAGAR WHERE NUMDOCUMENTO = 'NF1'").asDecimal(), Decimal::fromString("13"));
  // The paid row leaves the open list; in payment order it is listed and reversed.
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 2);
  // Order 1 is the order by payment. With it the search lists the paid row and drops the two open
  // ones, hence one row.
  f->EscolheOrdem(1);
  ASSERT_TRUE(f->LocalizarClick());
  ASSERT_EQ(f->Tb_Apagar.RecordCount(), 1);
  f->PopupMenu1Popup();
  EXPECT_TRUE(f->EstornarEstePagamento1->isEnabled());
  EXPECT_FALSE(f->QuitarEstaDuplicata1->isEnabled());
  caixas.expect(DialogKind::Information, DialogResult::Yes);
  f->EstornarEstePagamento1Click();
  EXPECT_EQ(caixas.last().text, "Deseja Estornar este Pagamento?");
  // A reversal deletes nothing: it adds three movements to the three of the payment, which keeps
  // the history. The payable itself goes back to PAGO = 'N'.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(), 6);
  EXPECT_EQ(db->scalar("SELECT PAGO FROM APAGAR WHERE NUMDOCUMENTO = 'NF1'").asString(), "N");
  // The list is read again after the reversal and still shows payments, so the row that is open
  // again disappears from it.
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 0);
}

TEST_F(CadApagar, ValoresInvalidosNoDialogoNaoLancam) {
  abre();
  ASSERT_TRUE(vaiPara("NF2"));
  plat::test::ModalScript modal;
  modal.then<TFrmPagaContasAPagar>([&](TFrmPagaContasAPagar* d) {
    // Three refusals follow in the same open dialog, each with its own kind of box: text that is
    // not a number gives an error, a negative amount a warning, and a missing payment date an
    // error.
    d->edit_juros->setText("abc");
    caixas.expectError();
    EXPECT_FALSE(d->BT_GERARClick());
    d->edit_juros->setText("-1");
    caixas.expectWarning();
    EXPECT_FALSE(d->BT_GERARClick());
    // The interest is cleared first, so that the missing date is the only reason left for the
    // third refusal.
    d->edit_juros->clear();
    d->Dt_Pgto->setDate(QDate());
    caixas.expectError();
    EXPECT_FALSE(d->BT_GERARClick());
    EXPECT_EQ(caixas.last().text, "Escolha a [Data do Pagamento],[Valor Pago]");
  });
  f->QuitarEstaDuplicata1Click();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(), 0);
}

TEST_F(CadApagar, ParcelaMasterRecusadaEApagarPerguntaAntes) {
  // The master refers to company 1 and supplier 1, so both are stored before it. Tying NF1 to
  // master 9 then turns a simple payable into an instalment of a master one.
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'ATACADO')");
  db->execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
  db->execute("INSERT INTO APAGARMASTER (CDAPAGARMASTER, CDEMPRESA, CDFORNECEDOR, TOTAL) VALUES (9, 1, 1, 10)");
  db->execute("UPDATE APAGAR SET CDAPAGARMASTER = 9 WHERE NUMDOCUMENTO = 'NF1'");
  abre();
  ASSERT_TRUE(vaiPara("NF1"));
  caixas.expectWarning();
  f->ApagarEstaDuplicata1Click();
  // The warning names the master the instalment belongs to, here number 9, and the row stays. NF3
  // has no master, so it is deleted after a Yes.
  EXPECT_TRUE(caixas.last().text.contains("9"));
  ASSERT_TRUE(vaiPara("NF3"));
  caixas.expect(DialogKind::Warning, DialogResult::Yes);
  f->ApagarEstaDuplicata1Click();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR WHERE NUMDOCUMENTO = 'NF3'").asInt(), 0);
  // NF1, which was refused, and NF2 remain; the list was read again after the deletion.
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 2);
}

TEST_F(CadApagar, ExportacaoComCabecalhoERodape) {
  abre();
  const std::filesystem::path pasta = plat::test::makeTempFolder("norvane-apagar");
  const QString arquivo = QString::fromStdString((pasta / "a.xlsx").string());
  ASSERT_TRUE(f->GravaExportacao(arquivo));
  QProcess unzip;
  // An xlsx file is a zip archive whose cell texts are usually gathered in sharedStrings.xml; "-p"
  // writes that entry to standard output. Without the unzip program the text stays empty and every
  // expectation below fails.
  unzip.start("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
  unzip.waitForFinished(30000);
  const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
  for (const char* t : {"Relatório de Contas A Pagar     -    LOJA MODELO", "Período: 01/03/2025 a 31/03/2025",
                        "Ordenação: Dt Vencimento", "Sit.Pagamento: Não Pago", "Fornecedor: ", "Total Vencido: 30,00",
                        "Total A Vencer: 40,00", "Total Quitado: 0,00", "VENCIMENTO", "DATTA PGTO", "AUTO PECAS"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
  std::filesystem::remove_all(pasta);
}

TEST_F(CadApagar, GeradorListaAsParcelasEGravaJuntas) {
  db->execute("INSERT INTO TRANSPORTADORA (CDTRANSPORTADORA, NOME, PRAZO) VALUES (4, 'RODOVIARIO SUL', 30)");
  // 'N' selects the one-level mode, in which the user is not asked for accounts and the rows
  // receive the 'AP' account of the fixture.
  db->execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'");
  abre();
  plat::test::ModalScript modal;
  modal.then<TFrmGeraAPagarAvulso>([&](TFrmGeraAPagarAvulso* g) {
    EXPECT_FALSE(g->Bt_Novo->isEnabled());
    EXPECT_TRUE(g->Rb_Fornecedor->isChecked());
    g->Edit_NumDoc->setText("12345678");
    g->Edit_ValorTotal->setText("1.000,00");
    g->Edit_Parcelas->setText("3");
    g->Rb_Transportadora->setChecked(true);
    g->EscolheTipo(1);
    g->EscolheTransportadora(g->Lkp_Transportadora->findText("RODOVIARIO SUL"));
    // The term is proposed from the PRAZO of the chosen carrier, 30 in the row inserted above.
    EXPECT_EQ(g->Edit_Prazo->text(), "30");
    caixas.expectInformation();  // no emission date
    EXPECT_FALSE(g->GerarClick());
    g->Dt_Emissao->setDate(QDate(2025, 1, 10));
    // A failed ASSERT inside this lambda leaves only the lambda; the test body still goes on after
    // the click and reports its own failures.
    ASSERT_TRUE(g->GerarClick());
    ASSERT_EQ(g->Parcelas().size(), 3u);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM APAGAR").asInt(), 3);  // nothing stored yet
    EXPECT_TRUE(g->GravarClick());
    EXPECT_TRUE(g->Bt_Novo->isEnabled());
  });
  f->GerarContasaPagar1Click();
  const auto linhas = db->query(
      "SELECT NUMDOCUMENTO, VALOR, DTVENCIMENTO, CDTRANSPORTADORA, NOMEFORNECEDOR, NUMCONTA FROM APAGAR"
      " WHERE CDTRANSPORTADORA = 4 ORDER BY NUMPARCELA");
  ASSERT_EQ(linhas.size(), 3u);
  // The instalment number is appended to the document: "12345678" becomes "12345678/1", which is
  // 10 characters, the length to which the alteration test sees a document number cut.
  EXPECT_EQ(linhas[0][0].asString(), "12345678/1");
  // The last instalment takes the rounding difference: 1000 / 3 gives 333.33, twice that is
  // 666.66, and 333.34 is left.
  EXPECT_EQ(linhas[2][1].asDecimal(), Decimal::fromString("333.34"));
  // Three terms of 30 days from 10 January 2025 end on 10 April (21 + 28 + 31 + 10 = 90). Three
  // calendar months give the same day, so this date does not tell the two rules apart.
  EXPECT_EQ(linhas[2][2].asDate(), QDate(2025, 4, 10));
  EXPECT_EQ(linhas[1][4].asString(), "RODOVIARIO SUL");
  EXPECT_EQ(linhas[0][5].asInt(), 5);  // one-level mode: the 'AP' account
}

TEST_F(CadApagar, EntradaAvulsaComNomeEditadoSemFornecedor) {
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (2, 'ATACADO BOM PRECO')");
  abre();
  plat::test::ModalScript modal;
  modal.then<TFrmInserirAPagarAvulso>([&](TFrmInserirAPagarAvulso* d) {
    caixas.expectInformation();
    EXPECT_FALSE(d->GravarClick());
    EXPECT_EQ(caixas.last().text, "Preencha corretamente os campos VENCIMENTO, NUMERO DOC e VALOR TOTAL!");
    d->Dt_Vencto->setDate(Hoje.addDays(5));
    d->EscolheFornecedor(d->Lkp_Fornecedor->findText("ATACADO BOM PRECO"));
    EXPECT_EQ(d->Edit_Nome->text(), "ATACADO BOM PRECO");
    d->Edit_NumDoc->setText("NF900");
    // The value must be positive as well as present: -5 is refused although all the other fields
    // are now filled.
    d->Edit_Valor->setText("-5");
    caixas.expectInformation();
    EXPECT_FALSE(d->GravarClick());
    d->Edit_Valor->setText("55,90");
    ASSERT_TRUE(d->GravarClick());
    d->NovoClick();
    d->Dt_Vencto->setDate(Hoje.addDays(6));
    d->EscolheFornecedor(d->Lkp_Fornecedor->findText("ATACADO BOM PRECO"));
    // Editing the name after choosing the supplier breaks the link. NF901 is stored with the typed
    // name and a null CDFORNECEDOR, while NF900, left as chosen, keeps supplier 2.
    d->Edit_Nome->setText("ATACADO BOM PRECO FILIAL");
    d->Edit_NumDoc->setText("NF901");
    d->Edit_Valor->setText("10");
    ASSERT_TRUE(d->GravarClick());
  });
  f->InserirContasaPagar1Click();
  EXPECT_EQ(db->scalar("SELECT CDFORNECEDOR FROM APAGAR WHERE NUMDOCUMENTO = 'NF900'").asInt(), 2);
  EXPECT_TRUE(db->scalar("SELECT CDFORNECEDOR FROM APAGAR WHERE NUMDOCUMENTO = 'NF901'").isNull());
  EXPECT_EQ(db->scalar("SELECT VALOR FROM APAGAR WHERE NUMDOCUMENTO = 'NF900'").asDecimal(), Decimal::fromString("55.90"));
  // The new rows fall due on 19 and 20 March, inside the period, so they join the three of the
  // fixture once the dialog closes.
  EXPECT_EQ(f->Tb_Apagar.RecordCount(), 5);
}

TEST_F(CadApagar, AlteracaoNavegaEParaNaLinhaPaga) {
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (2, 'ATACADO BOM PRECO')");
  db->execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :D WHERE NUMDOCUMENTO = 'NF3'", {{"D", Hoje}});
  abre();
  // The list holding open and paid rows, as after a search by payment date and one by due date.
  f->Tb_Apagar.Close();
  // The due date order puts NF1, NF2 and NF3 in positions 0, 1 and 2, and the navigation steps
  // below count on it. The dataset is closed before its command is changed.
  f->Tb_Apagar.SetCommandText("SELECT * FROM APAGAR ORDER BY DTVENCIMENTO");
  f->Tb_Apagar.Open();
  ASSERT_EQ(f->Tb_Apagar.RecordCount(), 3);
  ASSERT_TRUE(vaiPara("NF1"));
  plat::test::ModalScript modal;
  modal.then<TFrmAlteraContasAPagar>([&](TFrmAlteraContasAPagar* a) {
    EXPECT_TRUE(a->Edit_NumDoc->isEnabled());  // opened in alteration
    // The fixture stored this row with a name but no supplier code, so the payee opens as "other"
    // with the name as free text.
    EXPECT_TRUE(a->Favorecido->Rb_Outro->isChecked());
    EXPECT_EQ(a->Favorecido->Edit_Outro->text(), "ATACADO");
    a->Edit_Valor->clear();
    caixas.expectInformation();
    EXPECT_FALSE(a->GravarClick());
    EXPECT_EQ(caixas.last().text, "Preencha corretamente os campos !");
    a->Edit_Valor->setText("12,00");
    a->Edit_NumDoc->setText("NF1-ALTERADA");  // cut to 10
    a->Favorecido->EscolheTipo(0);
    a->Favorecido->Lkp_Fornecedor->setCurrentIndex(a->Favorecido->Lkp_Fornecedor->findText("ATACADO BOM PRECO"));
    ASSERT_TRUE(a->GravarClick());
    EXPECT_FALSE(a->Edit_NumDoc->isEnabled());
    EXPECT_TRUE(a->Bt_Alterar->isEnabled());
    // The argument is a step relative to the current row: 2 goes from NF1 to NF3, and the -1
    // further down goes back to NF2.
    a->Navega(2);  // the paid row
    EXPECT_EQ(a->Edit_NumDoc->text(), "NF3");
    EXPECT_FALSE(a->Bt_Alterar->isEnabled());
    EXPECT_FALSE(a->AlterarClick());
    EXPECT_FALSE(a->Bt_Proximo->isEnabled());
    a->Navega(-1);
    EXPECT_TRUE(a->Bt_Alterar->isEnabled());
    // Changed on another workstation since it was read: refused, and the row read again.
    ASSERT_TRUE(a->AlterarClick());
    // This changes NF2 from 20 to 21 after AlterarClick has read it. Saving must notice that the
    // stored row differs from the one read, otherwise the older value would overwrite the newer
    // one.
    db->execute("UPDATE APAGAR SET VALOR = 21 WHERE NUMDOCUMENTO = 'NF2'");
    a->Edit_Descricao->setText("OUTRA");
    caixas.expectWarning();
    EXPECT_FALSE(a->GravarClick());
    EXPECT_EQ(a->Edit_Valor->text(), "21,00");
  });
  f->AlterarEstaDuplicata1Click();
  const auto r = db->queryOne("SELECT NUMDOCUMENTO, VALOR, CDFORNECEDOR, NOMEFORNECEDOR, CDTRANSPORTADORA, NUMCONTA FROM APAGAR"
                              " WHERE NUMDOCUMENTO STARTING WITH 'NF1'");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].asString(), "NF1-ALTERA");
  EXPECT_EQ((*r)[1].asDecimal(), Decimal::fromString("12"));
  EXPECT_EQ((*r)[2].asInt(), 2);
  EXPECT_EQ((*r)[3].asString(), "ATACADO BOM PRECO");
  EXPECT_TRUE((*r)[4].isNull());
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM APAGAR WHERE NUMDOCUMENTO = 'NF2'").asString(), "");
}

TEST_F(CadApagar, EscolhaDeContasNoModoDeTresNiveis) {
  db->execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'");
  db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (7, 'DESPESAS', 'D')");
  db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (20, 7, 'ALUGUEL', 'D')");
  abre();
  ASSERT_TRUE(vaiPara("NF2"));
  plat::test::ModalScript modal;
  modal.then<TFrmAlteraContasAPagar>([&](TFrmAlteraContasAPagar* a) {
    ASSERT_TRUE(a->Painel_Contas->SpeedButton1->isVisibleTo(a));
    // Both account windows open one after the other inside SpeedButton1Click, so their steps are
    // queued from within the script of the dialog that opens them, in the order in which they
    // appear.
    modal.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
      e->Tb_Conta.Locate("NOME", plat::Value("DESPESAS"));
      e->EspacoNaGrade();
    });
    modal.then<TFrmEscolheSubConta>([](TFrmEscolheSubConta* e) { e->Bt_OKClick(); });
    ASSERT_TRUE(a->Painel_Contas->SpeedButton1Click());
    EXPECT_EQ(a->Painel_Contas->Lb_Contas->text(), QString::fromUtf8("DESPESAS » ALUGUEL"));
    ASSERT_TRUE(a->GravarClick());
  });
  f->AlterarEstaDuplicata1Click();
  const auto r = db->queryOne("SELECT NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA FROM APAGAR WHERE NUMDOCUMENTO = 'NF2'");
  EXPECT_EQ((*r)[0].asInt(), 7);
  EXPECT_EQ((*r)[1].asInt(), 20);
  // ALUGUEL has no third-level account beneath it, so the choice ends at the second level and the
  // third column stays null.
  EXPECT_TRUE((*r)[2].isNull());
}

TEST_F(CadApagar, ImpressaoDaListaSimples) {
  abre();
  const QString pdf = QString::fromStdString((db.folder() / "simples.pdf").string());
  plat::LayoutOutput::writePdf(TFrmImpContasaPagar::MontaDaLista(*db, f->Tb_Apagar, f->DadosDaImpressao()), pdf);
  // "-layout" keeps the columns side by side, so that a label and its amount come out on one line,
  // and the final "-" sends the text to standard output.
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  p.waitForFinished(60000);
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* t : {"RELATÓRIO DE CONTAS A PAGAR", "LOJA MODELO", "Nº PARC", "AUTO PECAS", "BAZAR", "40,00",
                        "TOTAL VENCIDO 30,00", "TOTAL A VENCER 40,00", "TOTAL QUITADO 0,00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  f->Edit_NOME->setText("ZZZ");
  ASSERT_TRUE(f->Edit_NOMEKeyPress());
  caixas.expectError();
  // Printing an empty list is refused before any preview opens, so no modal script is needed here.
  EXPECT_FALSE(f->imprimirClick());
  EXPECT_EQ(caixas.last().text, "Impossivel imprimir!, faça outra seleção");
}

// Needs neither database nor window. Windows are looked up by class name as text, so the compiler
// would not notice a renamed or unregistered one.
TEST(CadApagarFormularios, JanelasDoContasAPagarRegistradas) {
  for (const char* c : {"TFrmCadApagar", "TFrmCadApagarMaster", "TFrmCadCentrodeCusto", "TFrmCadEmpresaPag",
                        "TFrmRelCentrodeCusto"})
    EXPECT_TRUE(FormularioDisponivel(c)) << c;
}
