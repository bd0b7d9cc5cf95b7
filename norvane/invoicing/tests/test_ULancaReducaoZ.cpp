// The Z reductions window on a real database: a reduction saved with its non-zero totalizers in one
// transaction (keys from the counters, the movement date written), a change replacing the
// totalizers, the ',' display of totalizers stored with '.', the gap a cancelled insert leaves, a
// refused save storing nothing and keeping what was typed, the required and money checks, the
// period swap, the delete of a reduction with its rows, and the printout read back from its PDF.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "norvane/invoicing/ULancaReducaoZ.h"
#include "norvane/invoicing/tests/LayoutDeTeste.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

// Gives each test an empty set of reductions, scripted dialogs and a fixed clock, and works the Z
// reductions window through its handlers. An entry starts with AdicionarClick, is typed into the
// edit controls by Digita and is stored by GravarClick, which writes one PAF_REGISTRO60M row and
// its PAF_REGISTRO60A totalizers. The tests then compare three things that must agree: the tables,
// the key counters in PAF_SEQUENCIAIS and the state of the window. Expected dialogs are queued
// before the call that raises them.
class ULancaReducaoZTest : public ::testing::Test {
 protected:
  // The time matters as well as the date: 18:30:05 must come back in HORA_EMISSAO, and the default
  // search period of the printout test ends on this day.
  void SetUp() override { plat::Clock::set(QDate(2026, 11, 20), QTime(18, 30, 5)); }
  void TearDown() override { plat::Clock::reset(); }
  // The window loads its list as it is built, so rows that a test wants to see at once must be
  // inserted before this call.
  std::unique_ptr<TFrmLancaReducaoZ> Janela() { return std::make_unique<TFrmLancaReducaoZ>(&db.connection()); }
  // A new reduction typed in full; the totalizers as given (field name, text).
  static void Digita(TFrmLancaReducaoZ& f, const std::vector<std::pair<const char*, const char*>>& Totalizadores) {
    f.edt_NumSerieECF->setText("BE0123456");
    f.EDIT_diamesano->setDate(QDate(2026, 11, 18));
    f.edt_NumCaixa->setText("0001");
    f.edt_CooInicial->setText("000325");
    f.edt_CooFinal->setText("000329");
    f.edt_ContadorReducao->setText("000330");
    f.edt_VendaBruta->setText("1.234,56");
    f.edt_GrandeTotal->setText("98.765,43");
    f.edt_contadorReinicio->setText("2");
    for (const auto& [campo, texto] : Totalizadores) f.CampoTotalizador(campo)->setText(texto);
  }
  // Puts the totalizers of one reduction into a single string such as "01T0700=5,00 01T0500=9,00".
  // Ordering by ID makes the string show the order in which the rows were numbered as well as
  // their contents. A NULL reads as empty text.
  QString Totalizadores(int Id) {
    QStringList r;
    for (const auto& l : db->query("SELECT ALIQUOTA_TRIB, TOTALIZADOR FROM PAF_REGISTRO60A WHERE ID_REG60M = :P ORDER BY ID",
                                   {{"P", Id}}))
      r << l["ALIQUOTA_TRIB"].toText().value_or("") + "=" + l["TOTALIZADOR"].toText().value_or("");
    return r.join(' ');
  }
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
};

// Follows one reduction through an insert and then a change, so the keys checked at the end depend
// on the rows stored at the beginning.
TEST_F(ULancaReducaoZTest, ReducaoGravadaComTotalizadoresNaoZeradosEAlteracaoOsSubstitui) {
  auto f = Janela();
  f->AdicionarClick();
  EXPECT_EQ(f->PageControl->activePage(), f->TabManutencao);
  EXPECT_FALSE(f->Inserir->isEnabled());
  EXPECT_TRUE(f->Gravar->isEnabled());
  // Five totalizers are typed and three are stored: 10,5 becomes 10,50, 1.000,00 loses its
  // thousands dot and becomes 1000,00, and 50 becomes 50,00.
  Digita(*f, {{"EDIT_CANCELAMENTOS", "10,5"}, {"EDIT_DESCONTOS", ""}, {"Edit_SUDBST", "0,00"},
              {"Edit_t17", "1.000,00"}, {"Edit_t05", "50"}});
  dialogos.expectInformation();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Redução Z lançada com sucesso!");
  EXPECT_FALSE(f->Gravar->isEnabled());
  EXPECT_FALSE(f->Inserindo());
  const auto m = db->queryOne("SELECT * FROM PAF_REGISTRO60M");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ((*m)["ID"].toInt().value_or(0), 1);
  // The typed day is stored three times, once as a date and twice as dd/mm/yyyy text. The emission
  // date is also the typed 18 November, not the clock's 20 November; just the emission time comes
  // from the clock.
  EXPECT_EQ((*m)["DTMOVIMENTO"].toDate().value_or(QDate()), QDate(2026, 11, 18));
  EXPECT_EQ((*m)["DATA_MOVIMENTO"].toText().value_or(""), "18/11/2026");
  EXPECT_EQ((*m)["DATA_EMISSAO"].toText().value_or(""), "18/11/2026");
  EXPECT_EQ((*m)["HORA_EMISSAO"].toText().value_or(""), "18:30:05");
  // The counter is stored as a number, so 000329 loses its zeros, while the cash register number
  // below remains the text 0001.
  EXPECT_EQ((*m)["COO_FINAL"].toInt().value_or(0), 329);
  // The gross sale keeps its text as typed, thousands dot included, unlike the totalizers.
  EXPECT_EQ((*m)["VENDA_BRUTA"].toText().value_or(""), "1.234,56");
  EXPECT_EQ((*m)["CODIGO_EMPRESA"].toText().value_or(""), "001");
  EXPECT_EQ((*m)["MODO_BD"].toText().value_or(""), "2");
  // The empty and the zero totalizer have no row; the amounts are written with two decimals.
  EXPECT_EQ(Totalizadores(1), "Can-T=10,50 01T1700=1000,00 01T0500=50,00");
  const auto a = db->queryOne("SELECT NUM_CAIXA_ECF, DATA_MOVIMENTO, NUM_SERIE_ECF, MODO_BD FROM PAF_REGISTRO60A");
  EXPECT_EQ((*a)["NUM_CAIXA_ECF"].toText().value_or(""), "0001");
  EXPECT_EQ((*a)["DATA_MOVIMENTO"].toText().value_or(""), "18/11/2026");
  EXPECT_EQ((*a)["NUM_SERIE_ECF"].toText().value_or(""), "BE0123456");
  // One key for each stored row: the empty and the zero totalizer used none.
  EXPECT_EQ(db->scalar("SELECT VALOR FROM PAF_SEQUENCIAIS WHERE TABELA = 'PAF_REGISTRO60A'").asString(), "3");

  // A change replaces every totalizer row of the reduction, with no success box.
  f->AlterarClick();
  // Emptying a field is how a totalizer is removed: its row is missing after the save.
  f->CampoTotalizador("EDIT_CANCELAMENTOS")->clear();
  f->CampoTotalizador("EDIT_T7")->setText("7,77");
  f->GravarClick();
  // Still the one box of the first save.
  EXPECT_EQ(dialogos.count(), 1);
  // The new 7% row comes first although it was typed last, so the rows follow the window's own
  // order and not the order of typing.
  EXPECT_EQ(Totalizadores(1), "01T0700=7,77 01T1700=1000,00 01T0500=50,00");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60A").asInt(), 3);
  // The old rows 1 to 3 are deleted and the new ones take 4 to 6; keys are not used again.
  EXPECT_EQ(db->scalar("SELECT MIN(ID) FROM PAF_REGISTRO60A").asInt(), 4);
}

TEST_F(ULancaReducaoZTest, TotalizadoresComPontoMostradosComVirgulaECamposLimposSemLinha) {
  // Dated inside the default period, so the window shows this reduction as soon as it opens.
  db->execute("INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, DATA_EMISSAO, NUM_SERIE_ECF, VENDA_BRUTA) "
              "VALUES (7, '2026-11-10', '10/11/2026', 'X1', '5,00')");
  db->execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, ALIQUOTA_TRIB, TOTALIZADOR) VALUES "
              "(1, 7, 'DT', '12.50')");
  db->execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, ALIQUOTA_TRIB, TOTALIZADOR) VALUES "
              "(2, 7, 'Can-T', '1.5')");
  db->execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, ALIQUOTA_TRIB, TOTALIZADOR) VALUES "
              "(3, 7, '01T1200', '3.25')");
  auto f = Janela();
  EXPECT_EQ(f->EDIT_DESCONTOS->text(), "12,50");
  // The point alone is exchanged for a comma; no second decimal is added, so 1.5 becomes 1,5 and
  // not 1,50.
  EXPECT_EQ(f->EDIT_CANCELAMENTOS->text(), "1,5");
  EXPECT_EQ(f->Edit_T12->text(), "3.25");  // the rates are shown as stored
  // This rate has no row, and its field stays empty instead of showing a zero.
  EXPECT_TRUE(f->Edit_t17->text().isEmpty());
  EXPECT_EQ(f->EDIT_diamesano->date(), QDate(2026, 11, 10));
  EXPECT_EQ(f->edt_VendaBruta->text(), "5,00");
}

// Sets the two kinds of key side by side. The reduction's number is taken when the insert begins
// and is lost if it is cancelled, while the totalizer keys are taken within the save and are
// undone with it.
TEST_F(ULancaReducaoZTest, InsercaoCanceladaDeixaSeuNumeroEGravacaoRecusadaNaoGuardaNada) {
  auto f = Janela();
  f->AdicionarClick();
  f->CancelarClick();
  EXPECT_TRUE(f->Inserir->isEnabled());
  // AdicionarClick took number 1 and the cancel did not give it back.
  EXPECT_EQ(db->scalar("SELECT VALOR FROM PAF_SEQUENCIAIS WHERE TABELA = 'PAF_REGISTRO60M'").asString(), "1");
  // A totalizer the database refuses: neither the reduction nor any row is stored, no totalizer key
  // is used, and the window keeps what was typed.
  db->executeRaw("CREATE EXCEPTION E_TOTALIZADOR 'totalizador recusado'");
  // Refuses the 5% rate alone. The 7% row typed below is written before it, so the save fails with
  // one totalizer already inserted and the checks on empty tables prove a real rollback.
  db->executeRaw("CREATE TRIGGER T_RECUSA_60A FOR PAF_REGISTRO60A BEFORE INSERT AS BEGIN "
                 "IF (NEW.ALIQUOTA_TRIB = '01T0500') THEN EXCEPTION E_TOTALIZADOR; END");
  f->AdicionarClick();
  Digita(*f, {{"EDIT_T7", "5,00"}, {"Edit_t05", "9,00"}});
  dialogos.expectError();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Redução Z não lançada, houve erro nos dados informados!");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60M").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60A").asInt(), 0);
  // The key taken for the 7% row was rolled back too, so the counter is at 0 again.
  EXPECT_EQ(db->scalar("SELECT VALOR FROM PAF_SEQUENCIAIS WHERE TABELA = 'PAF_REGISTRO60A'").asString(), "0");
  EXPECT_TRUE(f->Inserindo());
  EXPECT_TRUE(f->Gravar->isEnabled());
  EXPECT_EQ(f->edt_VendaBruta->text(), "1.234,56");
  EXPECT_EQ(f->CampoTotalizador("Edit_t05")->text(), "9,00");
  // Once the database takes it, the same entry is saved under the second number.
  db->executeRaw("DROP TRIGGER T_RECUSA_60A");
  dialogos.expectInformation();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Redução Z lançada com sucesso!");
  // The number is 2, taken by the second AdicionarClick; the repeated save did not take another.
  EXPECT_EQ(db->scalar("SELECT ID FROM PAF_REGISTRO60M").asInt(), 2);
  EXPECT_EQ(Totalizadores(2), "01T0700=5,00 01T0500=9,00");
  // With the counter back at 0, the two totalizers get keys 1 and 2, leaving no gap from the
  // failed save.
  EXPECT_EQ(db->scalar("SELECT MAX(ID) FROM PAF_REGISTRO60A").asInt(), 2);
}

// Breaks one field at a time and restores it before the next, because the checks run in order:
// required fields, then money, then the numeric counters.
TEST_F(ULancaReducaoZTest, CamposObrigatoriosValoresEmReaisEContadoresNumericos) {
  auto f = Janela();
  f->AdicionarClick();
  Digita(*f, {});
  f->edt_CooFinal->clear();
  dialogos.expectError();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Preencha os campos marcados com *!");
  f->edt_CooFinal->setText("000329");
  f->edt_GrandeTotal->setText("noventa");
  dialogos.expectError();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Digite a venda bruta e o grande total como valores em reais (ex: 1.234,56)!");
  f->edt_GrandeTotal->setText("98.765,43");
  // This passes the required and money checks and fails later, where the text has to become a
  // number. It gives the same general message as a row refused by the database.
  f->edt_contadorReinicio->setText("dois");
  dialogos.expectError();
  f->GravarClick();
  EXPECT_EQ(dialogos.last().text, "Redução Z não lançada, houve erro nos dados informados!");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60M").asInt(), 0);
  EXPECT_TRUE(f->Inserindo());
}

TEST_F(ULancaReducaoZTest, PeriodoInvertidoTrocadoListaVaziaEExclusaoDaReducaoComSeusTotalizadores) {
  // 10 November is one day before the corrected period of 11 to 30 November, so the list must be
  // empty after the swap although the table is not.
  db->execute("INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, VENDA_BRUTA) VALUES (1, '2026-11-10', '5,00')");
  db->execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, ALIQUOTA_TRIB, TOTALIZADOR) VALUES (1, 1, 'DT', '1,00')");
  auto f = Janela();
  // The start is set after the end, and the search swaps the two dates in the controls themselves.
  f->edit_datainicial->setDate(QDate(2026, 11, 30));
  f->edit_datafinal->setDate(QDate(2026, 11, 11));
  dialogos.expectInformation();
  f->PesquisarClick();
  EXPECT_EQ(dialogos.last().text, "O intervalo de datas escolhido está incorreto e será corrigido.");
  EXPECT_EQ(f->edit_datainicial->date(), QDate(2026, 11, 11));
  EXPECT_EQ(f->edit_datafinal->date(), QDate(2026, 11, 30));
  EXPECT_TRUE(f->Tb_PafRegistro60M.IsEmpty());
  dialogos.expectError();
  // With an empty list there is nothing to change, and the click must end in a message, as the
  // print click does next.
  f->AlterarClick();
  EXPECT_EQ(dialogos.last().text, "O Banco de Dados está vazio !!!");
  dialogos.expectInformation();
  f->ImprimirCimaClick();
  EXPECT_EQ(dialogos.last().text, "Não existem dados para a impressão!");

  // Moves the start back so that the period takes in 10 November; the end stays at the 30th from
  // the swap.
  f->edit_datainicial->setDate(QDate(2026, 11, 1));
  f->PesquisarClick();
  dialogos.expect(DialogKind::Confirmation, DialogResult::No);
  f->DeletarClick();
  EXPECT_EQ(dialogos.last().text, "Deseja realmente deletar o registro?");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60M").asInt(), 1);
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60M").asInt(), 0);
  // The totalizers go with their reduction, so no row is left pointing to a missing ID.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PAF_REGISTRO60A").asInt(), 0);
  EXPECT_TRUE(f->Tb_PafRegistro60M.IsEmpty());
}

// requestPage reports whether the page was changed, so the answer No must give false and leave the
// entry open, while Yes cancels the entry and lets the change through.
TEST_F(ULancaReducaoZTest, SaidaDeManutencaoEmEdicaoPergunta) {
  auto f = Janela();
  f->AdicionarClick();
  dialogos.expect(DialogKind::Confirmation, DialogResult::No);
  EXPECT_FALSE(f->PageControl->requestPage(0));
  EXPECT_EQ(f->PageControl->activePage(), f->TabManutencao);
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  EXPECT_TRUE(f->PageControl->requestPage(0));
  EXPECT_EQ(dialogos.last().text,
            "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");
  EXPECT_FALSE(f->Inserindo());
  EXPECT_TRUE(f->Tb_PafRegistro60M.IsEmpty());
}

TEST_F(ULancaReducaoZTest, TeclasDeFuncaoSoComOBotaoHabilitado) {
  auto f = Janela();
  // Hands the key straight to the window's preview handler with the grid as its target, so the
  // test needs neither keyboard focus nor an event loop.
  auto tecla = [&f](int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    f->previewKey(&e, f->gridRegistrosImprimir);
  };
  tecla(Qt::Key_F7);  // nothing being typed: no save
  EXPECT_EQ(dialogos.count(), 0);
  // F4 starts an insert, the state in which F5 is then tried.
  tecla(Qt::Key_F4);
  EXPECT_TRUE(f->Inserindo());
  tecla(Qt::Key_F5);  // while inserting, F5 does nothing
  EXPECT_FALSE(f->Editando());
  // F8 cancels the insert and leaves the list empty again.
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f->Inserindo());
  EXPECT_TRUE(f->Tb_PafRegistro60M.IsEmpty());
  dialogos.expectError();
  // The same key now acts, though just to report the empty list, which shows that the open insert
  // was what held it back before.
  tecla(Qt::Key_F5);
  EXPECT_EQ(dialogos.last().text, "O Banco de Dados está vazio !!!");
}

TEST_F(ULancaReducaoZTest, ImpressaoListaCadaReducaoComSeusTotaisSemOGrandeTotal) {
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'MERCEARIA NORVANE'");
  const struct {
    int Id;
    const char* Dia;
    const char* Texto;
    const char* Venda;
    const char* T17;
  } reducoes[] = {{1, "2026-11-05", "05/11/2026", "1.000,00", "100,00"}, {2, "2026-11-06", "06/11/2026", "234,56", "20,50"}};
  for (const auto& r : reducoes) {
    db->execute("INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, DATA_EMISSAO, DATA_MOVIMENTO, VENDA_BRUTA, GRANDE_TOTAL) "
                "VALUES (:I, :D, :T, :T, :V, '50.000,00')",
                {{"I", r.Id}, {"D", QDate::fromString(r.Dia, Qt::ISODate)}, {"T", r.Texto}, {"V", r.Venda}});
    db->execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, ALIQUOTA_TRIB, TOTALIZADOR) VALUES (:I, :I, '01T1700', :V)",
                {{"I", r.Id}, {"V", r.T17}});
  }
  auto f = Janela();
  // Building the print list goes through the reductions, so the test starts on the last one to see
  // that the position is restored.
  f->Tb_PafRegistro60M.Last();
  f->MontaListaImpressao();
  EXPECT_EQ(f->Tb_PafRegistro60M.FieldByName("ID").AsInteger(), 2);  // back on the reduction it was on
  EXPECT_EQ(f->Tb_Registros60_Imprimir.RecordCount(), 2);
  // The amounts are stored as text and summed as decimals: 1.000,00 + 234,56 = 1234.56, and for
  // the 17% rate 100,00 + 20,50 = 120.50.
  EXPECT_EQ(f->TotalVendaBruta, plat::Decimal::fromString("1234.56"));
  EXPECT_EQ(f->TotalT17, plat::Decimal::fromString("120.50"));
  f->Tb_Registros60_Imprimir.First();
  EXPECT_EQ(f->Tb_Registros60_Imprimir.FieldByName("DATA").AsDate(), QDate(2026, 11, 5));
  EXPECT_EQ(f->Tb_Registros60_Imprimir.FieldByName("T17").AsDecimal(), plat::Decimal(100));
  EXPECT_EQ(f->Tb_Registros60_Imprimir.FieldByName("GRANDETOTAL").AsDecimal(), plat::Decimal(50000));
  const QString texto = nota_teste::TextoDoLayout(f->RelatorioRegistros60());
  EXPECT_TRUE(texto.contains("MERCEARIA NORVANE")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("RELATÓRIO DE REGISTROS 60"));
  // The test sets no period, so this is the window's default: it ends on the pinned day and starts
  // 30 days earlier.
  EXPECT_TRUE(texto.contains("21/10/2026 A 20/11/2026"));
  EXPECT_TRUE(texto.contains("05/11/2026"));
  EXPECT_TRUE(texto.contains("06/11/2026"));
  EXPECT_TRUE(texto.contains("T17,00%"));
  EXPECT_TRUE(texto.contains("TOTAIS:"));
  EXPECT_TRUE(texto.contains("1.234,56"));
  EXPECT_TRUE(texto.contains("120,50"));
  // Each line shows the grand total, the totals line does not add them up.
  EXPECT_EQ(texto.count("50.000,00"), 2);
  // 100.000,00 is what the two lines of 50.000,00 would add up to.
  EXPECT_FALSE(texto.contains("100.000,00"));
}

// Plays two workstations on one reduction. Unlike a refused insert, which keeps what was typed,
// this refusal drops the typed change and shows the row as the other station left it.
TEST_F(ULancaReducaoZTest, ReducaoAlteradaEmOutraEstacaoNaoESobrescritaEELidaDeNovo) {
  // All the required fields are filled, so the save cannot stop at the missing-field check before
  // it reaches the conflict.
  db->execute("INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, DATA_EMISSAO, NUM_SERIE_ECF, NUM_CAIXA_ECF, COO_INICIAL, "
              "COO_FINAL, CONTADOR_REDUCAO, CONTADOR_REINICIO, VENDA_BRUTA, GRANDE_TOTAL) VALUES (1, '2026-11-18', "
              "'18/11/2026', 'BE0123456', '0001', 1, 2, 3, 4, '5,00', '6,00')");
  auto f = Janela();
  f->AlterarClick();
  // Attached after AlterarClick, so the other station's update lands between the moment this
  // window read the row and the moment it saves.
  plat::Connection outra = plat::Connection::attach(db.options());
  outra.execute("UPDATE PAF_REGISTRO60M SET NUM_SERIE_ECF = 'DA OUTRA' WHERE ID = 1");
  f->edt_NumSerieECF->setText("MINHA");
  dialogos.expectWarning();
  f->GravarClick();
  EXPECT_TRUE(dialogos.last().text.startsWith("Não foi possível completar a operação!")) << dialogos.last().text.toStdString();
  EXPECT_EQ(db->scalar("SELECT NUM_SERIE_ECF FROM PAF_REGISTRO60M").asString(), "DA OUTRA");
  EXPECT_EQ(f->edt_NumSerieECF->text(), "DA OUTRA");
  EXPECT_FALSE(f->Editando());
}

// Calls IncrementaBD without a window. It is a plain TEST, so it makes its own database.
TEST(IncrementaBD, ChavesSeguidasECriaOContadorQueFalta) {
  plat::test::TestDatabase db;
  EXPECT_EQ(IncrementaBD(db.connection(), "PAF_REGISTRO60M"), 1);
  EXPECT_EQ(IncrementaBD(db.connection(), "PAF_REGISTRO60M"), 2);
  // With VALOR now at 2, VALOR_ANTERIOR holds the key given before it.
  EXPECT_EQ(db->scalar("SELECT VALOR_ANTERIOR FROM PAF_SEQUENCIAIS WHERE TABELA = 'PAF_REGISTRO60M'").asString(), "1");
  // OUTRA_TABELA has no counter yet: the first call must create it and return 1, and the second
  // must find it and return 2.
  EXPECT_EQ(IncrementaBD(db.connection(), "OUTRA_TABELA"), 1);
  EXPECT_EQ(IncrementaBD(db.connection(), "OUTRA_TABELA"), 2);
  // Another workstation's key comes from the same counter.
  plat::Connection outra = plat::Connection::attach(db.options());
  EXPECT_EQ(IncrementaBD(outra, "PAF_REGISTRO60M"), 3);
  // The first connection continues from the 3 given to the other one, so keys are not counted
  // separately for each connection.
  EXPECT_EQ(IncrementaBD(db.connection(), "PAF_REGISTRO60M"), 4);
}

}  // namespace
