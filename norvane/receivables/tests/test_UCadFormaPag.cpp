// The payment forms register over a real database: its screen, the account panel under its
// feature switch, the save checks in their order (the kind letters with and without an account,
// as a table), a bank-account form stored with a NULL kind, and the delete refused while a sales
// order uses the form.
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include "FinanceiroDeTeste.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UCadFormaPag.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;
using namespace financeiro_teste;

namespace {

// Works the payment forms screen with the keyboard, as a user would: F4 starts a record, F5 edits,
// F7 saves, F8 gives up and F6 deletes. The base fixture supplies the database, the main window
// and the form f, and SetUp() adds two accounts and one form of payment. A test that wants the
// account panel calls painelDeConta() before abre(). Fields the test doesn't type are set on the
// form's dataset, and the result is read back by SQL. The save rules are also tested alone,
// through ConfereFormaPag(), without a screen.
struct CadFormaPag : TTesteDeCadastro<TFrmCadFormaPag> {
  // The rows go in before the main window is started. DINHEIRO has code 4 and no account; the
  // delete tests look for it by that code.
  void SetUp() override {
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME) VALUES (1, 'CAIXA')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME) VALUES (2, 'BANCO ITAU')");
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, PERMITETROCO) VALUES (4, 'DINHEIRO', 'D', 1, 'S')");
    IniciaPrincipal();
  }
  // The switch of the account panel, in the main window's feature switches.
  void painelDeConta(const char* ver) {
    // Inserted before the switches are opened below, so that the main window's set already holds
    // the row. The key is fixed at 1, so this is meant to be called once in a test.
    db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, 'FormaPag_Panel_LancaCaixa', :V)",
                {{"V", ver}});
    principal->tb_configusa.SetConnection(&db.connection());
    principal->tb_configusa.Open();
  }
  // Counts the row of SetUp() too, so an untouched table gives 1.
  int formas() { return int(db->scalar("SELECT COUNT(*) FROM FORMAPAG").asInt()); }
};

}  // namespace

TEST_F(CadFormaPag, TelaComSeusTitulos) {
  abre(true);
  EXPECT_EQ(f->caption(), "Cadastro de Forma de Pagamento");
  // Comparing the lists checks the order of the columns as well as their names.
  EXPECT_EQ(f->Grid->columnFields(), QStringList({"DESCRICAO", "TIPO", "PERMITETROCO", "NUMERO"}));
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO").toStdString(), "DESCRIÇÃO DA FORMA DE PAGAMENTO *");
  EXPECT_EQ(f->Grid->columnTitle("TIPO"), "TIPO DA FORMA DE PAGAMENTO *");
  EXPECT_EQ(f->Grid->columnTitle("PERMITETROCO"), "PERMITE TROCO *");
  EXPECT_EQ(f->Grid->columnTitle("NUMERO"), "ORDENAÇÃO");
  // The letters, and on the screen how they combine for a split payment (cash and card: "DC").
  EXPECT_TRUE(f->Lb_Tipos->text().startsWith("D = DINHEIRO, X = CHEQUE, N = NOTA, C = CARTÃO."));
  EXPECT_TRUE(f->Lb_Tipos->text().contains("DC = DINHEIRO + CARTÃO"));
  EXPECT_TRUE(f->EDIT_TIPO->toolTip().contains("dinheiro + cartão = DC"));
  EXPECT_EQ(f->CB_EhBoleto->text(), "FORMA DE PAGAMENTO DO FATURAMENTO");
  EXPECT_EQ(f->CB_PermiteTroco->text(), "PERMITE TROCO");
  // Without the feature switch the account panel is hidden.
  EXPECT_TRUE(f->FormaPag_Panel_LancaCaixa->isHidden());
}

TEST_F(CadFormaPag, ChaveLigadaMostraOPainelDaConta) {
  painelDeConta("S");
  abre(true);
  EXPECT_FALSE(f->FormaPag_Panel_LancaCaixa->isHidden());
  EXPECT_EQ(f->LKP_tipo1->count(), 3);  // no account, and the two accounts
}

TEST_F(CadFormaPag, PrimeiraFormaDeTabelaVaziaTemCodigoUm) {
  // Removes the row of SetUp(); with code 4 still there the first code couldn't be tested.
  db->execute("DELETE FROM FORMAPAG");
  abre(true);
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_FormaPag.FieldByName("CDFORMAPAG").AsInteger(), 1);
  // The cursor must already be in the description, because digita() in the other tests types
  // wherever the focus is.
  EXPECT_EQ(QApplication::focusWidget(), f->EDIT_FORMAPAG);
}

// A plain TEST without the fixture: the rule is a function of the name, the letters and whether an
// account is given.
TEST(CadFormaPagRegras, ConfereFormaPagNaOrdemDasRecusas) {
  struct Caso {
    const char* descricao;
    const char* tipo;
    bool conta;
    TRecusaFormaPag esperado;
  };
  // The rows are chosen so that two faults meet. "YC" without an account has both a wrong letter
  // and a C that needs an account, and the account is reported. An empty type also needs an
  // account, and the space in "D " counts as a wrong letter.
  const Caso casos[] = {
      {"", "D", true, TRecusaFormaPag::DescricaoVazia},   // the name first
      {"", "Y", false, TRecusaFormaPag::DescricaoVazia},
      {"CARTAO", "DXC", false, TRecusaFormaPag::FaltaConta},
      {"CARTAO", "DXC", true, TRecusaFormaPag::Nenhuma},
      {"MISTO", "DX", false, TRecusaFormaPag::Nenhuma},
      {"CONTA", "", false, TRecusaFormaPag::FaltaConta},
      {"CONTA", "", true, TRecusaFormaPag::Nenhuma},
      {"DINHEIRO", "DD", false, TRecusaFormaPag::Nenhuma},  // each letter by itself
      {"ERRADA", "DY", false, TRecusaFormaPag::TipoInvalido},
      {"ERRADA", "D ", false, TRecusaFormaPag::TipoInvalido},
      {"ERRADA", "YC", false, TRecusaFormaPag::FaltaConta},  // the account before the letters
  };
  for (const Caso& c : casos)
    EXPECT_EQ(ConfereFormaPag(QString::fromUtf8(c.descricao), QString::fromUtf8(c.tipo), c.conta), c.esperado)
        << c.descricao << " / '" << c.tipo << "' / " << c.conta;
}

// The same rules seen from the screen: which box appears, whether the form stays in editing and
// whether a row is stored.
TEST_F(CadFormaPag, TiposComESemContaPeloFormulario) {
  struct Caso {
    const char* tipo;
    int conta;  // 0: none chosen
    const char* recusa;  // nullptr: stored
  };
  const Caso casos[] = {
      {"DXC", 0, "Escolha a Conta de Lançamento"},
      {"DXC", 2, nullptr},
      {"DX", 0, nullptr},
      {"", 0, "Escolha a Conta de Lançamento"},
      {"", 1, nullptr},
      {"DD", 0, nullptr},
      {"DY", 0, "Tipo de Forma de Pagamento inválido!"},
      {"D ", 0, "Tipo de Forma de Pagamento inválido!"},
  };
  painelDeConta("S");
  abre(true);
  // All cases share one open form, so each has to leave it out of editing for the next F4.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("'") + c.tipo + "' conta " + std::to_string(c.conta));
    // Stored cases pile up in the table, so each one is compared with the count just before it.
    // Four of the eight are stored, which takes the table from 1 row to 5.
    const int antes = formas();
    tecla(Qt::Key_F4);
    const int codigo = f->Tb_FormaPag.FieldByName("CDFORMAPAG").AsInteger();
    f->Tb_FormaPag.FieldByName("DESCRICAO").SetAsString("FORMA " + QString::number(codigo));
    f->Tb_FormaPag.FieldByName("TIPO").SetAsString(QString::fromLatin1(c.tipo));
    // With 0 the field isn't touched, so it stays as the new record has it and doesn't become
    // account number 0.
    if (c.conta) f->Tb_FormaPag.FieldByName("CDCONTA_LANCA").SetAsInteger(c.conta);
    // Made anew in each turn, so that count() and last() speak of this case alone.
    ScriptedDialogs caixas;
    if (c.recusa) {
      // The kind of box follows from the text: a missing account is a warning, wrong letters are
      // an error.
      const bool aviso = QString::fromUtf8(c.recusa).startsWith("Escolha");
      caixas.expect(aviso ? DialogKind::Warning : DialogKind::Error, DialogResult::Ok);
    }
    tecla(Qt::Key_F7);
    if (c.recusa) {
      EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.recusa));
      EXPECT_TRUE(f->Editando());
      EXPECT_EQ(formas(), antes);
      // A refused save keeps the record open, so it is given up here before the next case.
      tecla(Qt::Key_F8);
    } else {
      EXPECT_EQ(caixas.count(), 0);
      EXPECT_FALSE(f->Editando());
      EXPECT_EQ(formas(), antes + 1);
    }
  }
}

TEST_F(CadFormaPag, FormaDeContaBancariaGuardaTipoNulo) {
  painelDeConta("S");
  abre(true);
  tecla(Qt::Key_F4);
  digita("deposito itau");
  // Set to an empty string on purpose: what reaches the table must be NULL, as checked below.
  f->Tb_FormaPag.FieldByName("TIPO").SetAsString("");
  f->Tb_FormaPag.FieldByName("CDCONTA_LANCA").SetAsInteger(2);
  // Read while the new record is still the current one; the queries after the save need it.
  const int codigo = f->Tb_FormaPag.FieldByName("CDFORMAPAG").AsInteger();
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM FORMAPAG WHERE CDFORMAPAG = :C", {{"C", codigo}}).asString(),
            "DEPOSITO ITAU");
  EXPECT_TRUE(db->scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :C", {{"C", codigo}}).isNull());
  EXPECT_EQ(db->scalar("SELECT CDCONTA_LANCA FROM FORMAPAG WHERE CDFORMAPAG = :C", {{"C", codigo}}).asInt(), 2);
}

// With the panel hidden the user can't choose an account, yet the rule still applies. Form 6
// already has account 1, so changing it to "DC" passes; form 7 has none, so "NC" is refused.
TEST_F(CadFormaPag, SemOPainelSoGravaCartaoQueJaTemConta) {
  db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, CDCONTA_LANCA) VALUES (6, 'CARTAO', 'C', 1)");
  db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (7, 'CREDIARIO', 'N')");
  abre(true);
  ASSERT_TRUE(f->FormaPag_Panel_LancaCaixa->isHidden());
  ASSERT_TRUE(f->Tb_FormaPag.Locate("CDFORMAPAG", 6));
  tecla(Qt::Key_F5);
  f->Tb_FormaPag.FieldByName("TIPO").SetAsString("DC");
  {
    // Kept in a block of its own so that it is gone before the second script below is made.
    ScriptedDialogs caixas;
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.count(), 0);
  }
  EXPECT_EQ(db->scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = 6").asString(), "DC");
  ASSERT_TRUE(f->Tb_FormaPag.Locate("CDFORMAPAG", 7));
  tecla(Qt::Key_F5);
  f->Tb_FormaPag.FieldByName("TIPO").SetAsString("NC");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Escolha a Conta de Lançamento");
  // The refused edit must not reach the table: 'N' is still stored.
  EXPECT_EQ(db->scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = 7").asString(), "N");
}

TEST_F(CadFormaPag, DescricaoVaziaAvisaOsCamposObrigatorios) {
  abre(true);
  tecla(Qt::Key_F4);
  f->Tb_FormaPag.FieldByName("TIPO").SetAsString("DY");  // the name is tested first
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (Campos marcados com *)");
}

TEST_F(CadFormaPag, FormaUsadaPorPedidoNaoSeApaga) {
  // Has to come before the insert, which needs the table of the sales orders.
  GaranteTabelaPedidoVenda(db.connection());
  db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, CDFORMAPAG) VALUES (1, 4)");
  abre(true);
  ASSERT_TRUE(f->Tb_FormaPag.Locate("CDFORMAPAG", 4));
  ScriptedDialogs caixas;
  // The use by an order is reported only after the user has confirmed.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar o registro ?");
  EXPECT_EQ(caixas.last().text, "Impossível apagar! Existe algum pagamento cadastrado nessa forma de pagamento!");
  EXPECT_EQ(formas(), 1);
}

TEST_F(CadFormaPag, FormaDeUmRecebimentoERecusadaPeloBancoEFormaLivreSeApaga) {
  GaranteTabelaPedidoVenda(db.connection());
  db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (8, 'CHEQUE', 'X')");
  // A receipt that uses form 4, with no sales order behind it. The check on the orders finds
  // nothing, so the refusal comes from the delete itself and has a different text.
  db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, PEDIDO) VALUES (1, 4, 'N')");
  abre(true);
  ASSERT_TRUE(f->Tb_FormaPag.Locate("CDFORMAPAG", 4));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    tecla(Qt::Key_F6);
    // Only the beginning is compared, as the box may go on with details of the failure.
    EXPECT_TRUE(caixas.last().text.startsWith("Não foi possível completar a operação!"));
  }
  EXPECT_EQ(formas(), 2);
  // The failed delete mustn't take the row out of the form's own set either; form 8 is then found
  // and deleted on the same screen.
  EXPECT_EQ(f->Tb_FormaPag.RecordCount(), 2);  // the register stays usable
  ASSERT_TRUE(f->Tb_FormaPag.Locate("CDFORMAPAG", 8));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  tecla(Qt::Key_F6);
  EXPECT_EQ(formas(), 1);
}
