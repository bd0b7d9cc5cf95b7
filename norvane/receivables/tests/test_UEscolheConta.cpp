// The account pickers on a real chart: the debit and credit filters at every level, space going
// down (and doing nothing over an account without sub-accounts), "&OK", "&Remover" and "&Sair" at
// each level with the caller's rule over the answer, the headers of the lower windows, the
// case-insensitive search and the accounts put on an entry.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/UEscolheSubConta.h"
#include "norvane/receivables/UEscolheSubSubConta.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"

using plat::test::ModalScript;

namespace {

// A small chart with three levels. DEBCRED decides where an account is offered: 'D' for debit, 'C'
// for credit, 'A' for both. Only account 3 has sub-accounts and only sub-account 10 has a third
// level, so the paths down are unambiguous.
struct EscolheConta_ : ::testing::Test {
  plat::test::TestDatabase db;

  void SetUp() override {
    // The numbers do not follow the alphabet, so the name order expected in the tests cannot come
    // from the order of insertion.
    const struct {
      int n;
      const char* nome;
      const char* dc;
    } contas[] = {{1, "BANCO", "C"}, {2, "CAIXA", "A"}, {3, "DESPESAS", "D"}, {4, "ALUGUEL", "D"}};
    for (const auto& c : contas)
      db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (:N, :NOME, :DC)",
                  {{"N", c.n}, {"NOME", c.nome}, {"DC", c.dc}});
    // The name is longer than the 15 characters that the third window's header shows of it.
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (10, 3, 'ENERGIA ELETRICA DA LOJA', 'D')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (11, 3, 'AGUA', 'A')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (12, 3, 'ESTORNOS', 'C')");
    db->execute(
        "INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (100, 10, 3, 'LUZ', 'D')");
    db->execute(
        "INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (101, 10, 3, 'MULTA', 'C')");
  }
  void TearDown() override { QApplication::processEvents(); }

  // Walks the dataset to its end and so moves the current row: check a preselection before calling
  // it, and use vai afterwards.
  static QStringList nomes(TFrmEscolheContaBase* f) {
    QStringList l;
    for (f->Tb_Conta.First(); !f->Tb_Conta.Eof(); f->Tb_Conta.Next()) l << f->Tb_Conta.FieldByName("NOME").AsString();
    return l;
  }
  // A failed ASSERT returns only from this helper; the step that called it goes on with the row it
  // had.
  static void vai(TFrmEscolheContaBase* f, const char* nome) {
    ASSERT_TRUE(f->Tb_Conta.Locate("NOME", plat::Value(nome)));
  }
  // Sends a real key press to the grid, whereas tests that call EspacoNaGrade go directly to its
  // handler.
  static void espaco(TFrmEscolheContaBase* f) {
    f->Grid_Conta->setFocus();
    QTest::keyClick(f->Grid_Conta, Qt::Key_Space);
  }
};

}  // namespace

// The names are copied out of the steps because the windows no longer exist when they are
// compared.
TEST_F(EscolheConta_, DebitoNuncaListaContaDeCredito) {
  QStringList debito, credito;
  {
    ModalScript modais;
    // EscolheConta blocks while its window is open, so the steps are registered beforehand; the
    // first serves the debit call and the second the credit call.
    modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
      EXPECT_EQ(f->caption(), "Escolha de Conta");
      EXPECT_EQ(f->Lb_Escolha->text(), "Escolha a Conta");
      EXPECT_EQ(f->Grid_Conta->columnTitle("NOME"), "CONTA");
      EXPECT_EQ(f->Grid_Conta->columnTitle("NUMCONTA"), "Nº CONTA");
      EXPECT_EQ(f->Grid_Conta->toolTip(), "Tecle espaço para escolher Subcontas");
      debito = nomes(f);
      // Each step must close its window, or the modal call would not return.
      f->Bt_SairClick();
    });
    modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
      credito = nomes(f);
      f->Bt_SairClick();
    });
    EXPECT_FALSE(EscolheConta(*db, "D", {}));
    EXPECT_FALSE(EscolheConta(*db, "C", {}));
  }
  // CAIXA, of type 'A', is in both lists; BANCO appears only for credit.
  EXPECT_EQ(debito, QStringList({"ALUGUEL", "CAIXA", "DESPESAS"}));
  EXPECT_EQ(credito, QStringList({"BANCO", "CAIXA"}));
  EXPECT_FALSE(ContaFoiEscolhida);
  EXPECT_EQ(Formulario("TFrmEscolheConta"), nullptr);  // freed with its variable
}

TEST_F(EscolheConta_, EspacoSemSubcontasNadaFazEOkEscolheAConta) {
  ModalScript modais;
  modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
    vai(f, "ALUGUEL");
    espaco(f);  // no sub-account: no window, this one stays
    EXPECT_TRUE(f->isVisible());
    f->Bt_OKClick();
  });
  const auto r = EscolheConta(*db, "D", {3, 11, 0});
  ASSERT_TRUE(r);
  // The entry came with 3 and 11. Choosing account 4 drops the old sub-account too, since it
  // belongs to account 3.
  EXPECT_EQ(*r, (TContasLancamento{4, 0, 0}));
  EXPECT_TRUE(ContaFoiEscolhida);
}

// The windows nest: each space opens the next level while the step of the level above is still
// running. OK on the third closes them all.
TEST_F(EscolheConta_, DescendoAteOTerceiroNivel) {
  QStringList subcontas, subsub;
  ModalScript modais;
  modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
    vai(f, "DESPESAS");
    espaco(f);
  });
  modais.then<TFrmEscolheSubConta>([&](TFrmEscolheSubConta* f) {
    EXPECT_EQ(f->caption(), "Escolha de Sub-Conta");
    EXPECT_EQ(f->Lb_Escolha->text(), "Escolha a Sub-Conta");
    EXPECT_EQ(f->Grid_Conta->columnTitle("SUBNUMCONTA"), "Nº  SUB-CONTA");
    EXPECT_EQ(f->Lb_Cabecalho->text(), "DESPESAS");
    // Must come before nomes, which moves the current row.
    EXPECT_EQ(f->NumeroAtual(), 11);  // the entry's sub-account preselected
    subcontas = nomes(f);
    vai(f, "ENERGIA ELETRICA DA LOJA");
    espaco(f);
  });
  modais.then<TFrmEscolheSubSubConta>([&](TFrmEscolheSubSubConta* f) {
    // The second name is cut to 15 characters: "ENERGIA ELETRIC".
    EXPECT_EQ(f->Lb_Cabecalho->text(), "DESPESAS --> ENERGIA ELETRIC");
    subsub = nomes(f);
    vai(f, "LUZ");
    f->Bt_OKClick();
  });
  const auto r = EscolheConta(*db, "D", {3, 11, 0});
  // Zero shows that all three windows really opened; otherwise the checks inside an unused step
  // would have been silently skipped.
  EXPECT_EQ(modais.pending(), 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (TContasLancamento{3, 10, 100}));
  // The debit filter holds below the first level as well: ESTORNOS, of type 'C', is missing here,
  // and MULTA from the list below.
  EXPECT_EQ(subcontas, QStringList({"AGUA", "ENERGIA ELETRICA DA LOJA"}));
  EXPECT_EQ(subsub, QStringList({"LUZ"}));
  EXPECT_EQ(Formulario("TFrmEscolheConta"), nullptr);
  EXPECT_EQ(Formulario("TFrmEscolheSubConta"), nullptr);
}

TEST_F(EscolheConta_, OkNoSegundoNivel) {
  ModalScript modais;
  modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
    vai(f, "DESPESAS");
    f->EspacoNaGrade();
  });
  modais.then<TFrmEscolheSubConta>([&](TFrmEscolheSubConta* f) {
    vai(f, "AGUA");
    // A double click on the current row answers like OK. It goes to the viewport, which is where
    // an item view receives mouse events.
    QTest::mouseDClick(f->Grid_Conta->viewport(), Qt::LeftButton, {},
                       f->Grid_Conta->visualRect(f->Grid_Conta->currentIndex()).center());
  });
  const auto r = EscolheConta(*db, "D", {});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (TContasLancamento{3, 11, 0}));
}

// Removing clears the level of the window and those below it, and keeps those above. From {3, 10,
// 100} the three blocks give {0, 0, 0}, {3, 0, 0} and {3, 10, 0}.
TEST_F(EscolheConta_, RemoverEmCadaNivel) {
  {
    ModalScript modais;
    modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) { f->Bt_Remover->click(); });
    const auto r = EscolheConta(*db, "D", {3, 10, 100});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, TContasLancamento{});
    // Removing counts as a choice, unlike leaving with "&Sair", which gives no result.
    EXPECT_TRUE(ContaFoiEscolhida);
  }
  {
    ModalScript modais;
    modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
      vai(f, "DESPESAS");
      f->EspacoNaGrade();
    });
    modais.then<TFrmEscolheSubConta>([&](TFrmEscolheSubConta* f) { f->Bt_Remover->click(); });
    const auto r = EscolheConta(*db, "D", {3, 10, 100});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (TContasLancamento{3, 0, 0}));
  }
  {
    ModalScript modais;
    modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
      vai(f, "DESPESAS");
      f->EspacoNaGrade();
    });
    modais.then<TFrmEscolheSubConta>([&](TFrmEscolheSubConta* f) {
      vai(f, "ENERGIA ELETRICA DA LOJA");
      f->EspacoNaGrade();
    });
    modais.then<TFrmEscolheSubSubConta>([&](TFrmEscolheSubSubConta* f) { f->Bt_Remover->click(); });
    const auto r = EscolheConta(*db, "D", {3, 10, 100});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (TContasLancamento{3, 10, 0}));
  }
}

TEST_F(EscolheConta_, SairVoltaUmNivel) {
  ModalScript modais;
  modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
    vai(f, "DESPESAS");
    // Returns only after the second window has closed, so the lines below run back on level 1.
    f->EspacoNaGrade();
    EXPECT_FALSE(ContaFoiEscolhida);
    EXPECT_TRUE(f->isVisible());  // back at level 1
    vai(f, "CAIXA");
    f->Bt_OK->click();
  });
  // Registered last but run in the middle of the step above, when the space opens the second
  // window.
  modais.then<TFrmEscolheSubConta>([&](TFrmEscolheSubConta* f) { f->Bt_Sair->click(); });
  const auto r = EscolheConta(*db, "D", {});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (TContasLancamento{2, 0, 0}));
}

TEST_F(EscolheConta_, BuscaIgnoraMaiusculas) {
  ModalScript modais;
  modais.then<TFrmEscolheConta>([&](TFrmEscolheConta* f) {
    QTest::keyClicks(f->Edit_Busca, "desp");
    EXPECT_EQ(f->NumeroAtual(), 3);
    // Without clearing, the next keys would be added to "desp" and search for "despal".
    f->Edit_Busca->clear();
    QTest::keyClicks(f->Edit_Busca, "al");
    EXPECT_EQ(f->NumeroAtual(), 4);
    f->Bt_OKClick();
  });
  const auto r = EscolheConta(*db, "D", {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Conta, 4);
}

TEST_F(EscolheConta_, RegraDoChamadorEContasNoLancamento) {
  // A level counts only if those above it are filled: in (3, 0, 100) the 100 is dropped because
  // there is no sub-account, and without an account nothing remains.
  EXPECT_EQ(ContasDaEscolha(3, 10, 100), (TContasLancamento{3, 10, 100}));
  EXPECT_EQ(ContasDaEscolha(3, 10, 0), (TContasLancamento{3, 10, 0}));
  EXPECT_EQ(ContasDaEscolha(3, 0, 100), (TContasLancamento{3, 0, 0}));
  EXPECT_EQ(ContasDaEscolha(0, 10, 100), TContasLancamento{});
  plat::ClientDataSet mov(&db.connection());
  mov.SetCommandText("SELECT * FROM MOVIMENTO");
  mov.Open();
  mov.Append();
  AplicaContasEscolhidas(mov, {3, 10, 100});
  EXPECT_EQ(mov.FieldByName("SUBSUBNUMCONTA").AsInteger(), 100);
  // Applied over the previous choice on the same row: the levels not chosen must become NULL, not
  // keep 10 and 100.
  AplicaContasEscolhidas(mov, {3, 0, 0});
  EXPECT_EQ(mov.FieldByName("NUMCONTA").AsInteger(), 3);
  EXPECT_TRUE(mov.FieldByName("SUBNUMCONTA").IsNull());
  EXPECT_TRUE(mov.FieldByName("SUBSUBNUMCONTA").IsNull());
  // The row was only a carrier for the fields and is discarded without being posted.
  mov.Cancel();
}
