// The banks register driven offscreen over a real database: its screen, the key from the key
// procedure, the required name, the delete refused while a cheque names the bank, the quick add
// from another window and the opening from the menu.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "FinanceiroDeTeste.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UCadBanco.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;
using namespace financeiro_teste;

namespace {

// Codes 7 and 9 leave free keys below and between them, so the tests can tell the first free key
// from the largest plus one.
struct CadBanco : TTesteDeCadastro<TFrmCadBanco> {
  void SetUp() override {
    InsereBanco(db.connection(), 7, "BANCO DO BRASIL");
    InsereBanco(db.connection(), 9, "CAIXA ECONOMICA");
    IniciaPrincipal();
  }
  // Reads from the database and not from the window. A bank that does not exist gives an empty
  // name, which the delete test relies on.
  QString nome(int codigo) {
    return db->scalar("SELECT DESCRICAO FROM BANCO WHERE CDBANCO = :C", {{"C", codigo}}).asString();
  }
  int bancos() { return int(db->scalar("SELECT COUNT(*) FROM BANCO").asInt()); }
};

}  // namespace

TEST_F(CadBanco, TelaComSeusTitulos) {
  abre(true);
  EXPECT_EQ(f->caption(), "Cadastro de Banco");
  EXPECT_EQ(f->PageControl->tabText(0), "Consulta");
  EXPECT_EQ(f->PageControl->tabText(1), "Cadastro  ");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO"), "NOME DO BANCO *");
  // The code cannot be typed, since it comes from the key procedure, and the data panel stays
  // disabled while nothing is being edited.
  EXPECT_FALSE(f->Edit_Codigo->isEnabled());
  EXPECT_FALSE(f->Painel_Dados->isEnabled());
  EXPECT_EQ(f->StatusBar1->panelText(0), "Utilize as seguintes Teclas de Atalho p/ as operações");
  EXPECT_EQ(f->StatusBar1->panelText(6), "<Ctrl + B> Efetuar Busca");
  EXPECT_EQ(f->Tb_Banco.RecordCount(), 2);
}

TEST_F(CadBanco, NovoBancoTomaAChaveDoProcedimentoENaoOMaiorMaisUm) {
  abre(true);
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Descricao);
  // 1 is free: the key procedure hands it out (the largest plus one would be 10).
  EXPECT_EQ(f->Tb_Banco.FieldByName("CDBANCO").AsInteger(), 1);
  // Typed in lower case and stored as "ITAU": the name is turned into capitals on the way.
  digita("itau");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(nome(1), "ITAU");
  // The next one skips the keys already taken.
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_Banco.FieldByName("CDBANCO").AsInteger(), 2);
  tecla(Qt::Key_F8);
}

TEST_F(CadBanco, PrimeiroBancoDeTabelaVaziaTemCodigoUm) {
  // Removes the two banks from SetUp before the window opens, so the key is taken with no row in
  // the table.
  db->execute("DELETE FROM BANCO");
  abre(true);
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_Banco.FieldByName("CDBANCO").AsInteger(), 1);
}

TEST_F(CadBanco, SemNomeRecusaComOAvisoDosCamposObrigatorios) {
  abre(true);
  tecla(Qt::Key_F4);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  // The field is named by its column title without the asterisk: "NOME DO BANCO *" in the grid
  // becomes "NOME DO BANCO" here.
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (NOME DO BANCO)");
  // The refusal keeps the record in editing, so the user can fill in the name and save again.
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(bancos(), 2);
}

TEST_F(CadBanco, BancoDeUmChequeNaoSeApagaERecusaComONumeroDoCheque) {
  // The cheque points to bank 9, and its number is what the refusal must quote.
  InsereCheque(db.connection(), 1, 9, "000123");
  abre(true);
  ASSERT_TRUE(f->Tb_Banco.Locate("CDBANCO", 9));
  ScriptedDialogs caixas;
  // Two boxes in this order: the question is answered with yes, and only then does the refusal
  // come.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar o registro ?");
  EXPECT_EQ(caixas.last().text, "Impossível apagar! Banco usado no cheque Nº 000123 !");
  EXPECT_EQ(nome(9), "CAIXA ECONOMICA");
  EXPECT_EQ(f->Tb_Banco.RecordCount(), 2);
}

TEST_F(CadBanco, BancoSemChequeSeApaga) {
  // The same cheque exists here, but it names bank 9: a cheque of another bank must not stop bank
  // 7 from being deleted.
  InsereCheque(db.connection(), 1, 9, "000123");
  abre(true);
  ASSERT_TRUE(f->Tb_Banco.Locate("CDBANCO", 7));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  tecla(Qt::Key_F6);
  EXPECT_EQ(bancos(), 1);
  EXPECT_TRUE(nome(7).isEmpty());
}

TEST_F(CadBanco, BancoIncluidoPorOutraJanelaApareceNaListaDela) {
  plat::Connection* conn = &db.connection();
  // The quick add creates the window by its registered name, so the registration is replaced by
  // one that uses the test's connection.
  RegistraFormulario("TFrmCadBanco", [conn] { return new TFrmCadBanco(conn); });
  plat::ClientDataSet lista(conn, "tb_Banco");
  lista.SetCommandText("SELECT * FROM BANCO ORDER BY DESCRICAO");
  lista.Open();
  ASSERT_EQ(lista.RecordCount(), 2);
  ModalScript modais;
  // Queued first because the quick add does not return until the window closes.
  modais.then<TFrmCadBanco>([](TFrmCadBanco* d) {
    EXPECT_FALSE(d->isMdiChild());
    EXPECT_EQ(d->Tb_Banco.State(), plat::DataSetState::Insert);
    EXPECT_EQ(d->PageControl->activePage(), d->TabSheet_MANUTENCAO);
    d->Edit_Descricao->setFocus();
    QTest::keyClicks(d->Edit_Descricao, "santander");
    QTest::keyClick(d->Edit_Descricao, Qt::Key_F7);
    // Closes the window after F7 has saved; without it the modal call below would not return.
    QTest::keyClick(d->Edit_Descricao, Qt::Key_Escape);
  });
  CadastraBancoPorDialogo(lista);
  Libera();
  // Nothing pending means the script did run, and so did the checks inside it.
  EXPECT_EQ(modais.pending(), 0);
  // The caller's list was opened before the bank existed, so the third row shows that it was
  // brought up to date.
  EXPECT_EQ(lista.RecordCount(), 3);
  EXPECT_TRUE(lista.Locate("DESCRICAO", "SANTANDER"));
  EXPECT_EQ(Formulario("TFrmCadBanco"), nullptr);
  // Registrations outlive the test, and the one above holds a pointer to this fixture's
  // connection, so the plain one is put back.
  RegistraFormulario("TFrmCadBanco", [] { return new TFrmCadBanco(); });
}

TEST_F(CadBanco, OMenuAbreOCadastro) {
  // The window opened from the menu has to work on the test's database, so the main window's
  // connection is attached first.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  principal->ExecutaMenu("Cadastro_de_Bancos");
  QPointer<QWidget> aberto = Formulario("TFrmCadBanco");
  ASSERT_TRUE(aberto);
  auto* banco = qobject_cast<TFrmCadBanco*>(aberto.data());
  ASSERT_TRUE(banco);
  EXPECT_TRUE(banco->isMdiChild());
  EXPECT_EQ(principal->ItensJanela().size(), 1);
  banco->close();
  // Lets the deferred delete run, so that the pointer below can be expected to be null.
  Libera();
  EXPECT_TRUE(aberto.isNull());
  principal->DB_Norvane.close();
}
