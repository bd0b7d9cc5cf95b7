/*
 * Checks the chart of accounts as a tree of three levels, and the walk that turns a node's
 * position back into an account. Rows are inserted in a test database, `PreencheArvoreContas`
 * draws them in a tree widget, and `LocalizaContaDoNo` steps through the same tables to the node
 * with a given index. Both must visit nodes in the same order, parent before children and by name,
 * or a click would pick the wrong account. The walk leaves its answer in the globals
 * `NivelEncontrado`, `ContaEncontrada` and `NoEncontrado`. The global `IncluindoConta` leaves the
 * third level out of the tree, and the walk must be told the same through its own argument.
 */
#include "norvane/core/UPlanoContas.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/core/tests/PastaDeTeste.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// Level 0 is an account, 1 a sub-account and 2 the level below it. Number 0 stands for nothing
// found.
struct No {
  int nivel;
  int numero;
};

class PlanoContas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GaranteAplicacao(); }
  // The flag is global and outlives the fixture, so it is cleared before and after each test.
  void SetUp() override { IncluindoConta = false; }
  void TearDown() override { IncluindoConta = false; }

  void conta(int n, const char* nome) { db_->execute("INSERT INTO CONTA (NUMCONTA, NOME) VALUES (:N, :NOME)", {{"N", n}, {"NOME", nome}}); }
  void sub(int n, int conta, const char* nome) {
    db_->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME) VALUES (:N, :C, :NOME)",
                 {{"N", n}, {"C", conta}, {"NOME", nome}});
  }
  void subsub(int n, int sub, int conta, const char* nome) {
    db_->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME) VALUES (:N, :S, :C, :NOME)",
                 {{"N", n}, {"S", sub}, {"C", conta}, {"NOME", nome}});
  }
  // Accounts A and B, A with a1 and a2, a1 with x; numbers that do not follow the names.
  void exemplo() {
    // Account 7 sorts after account 3 and sub-account 12 after 15, so ordering by insertion or by
    // number would give a different tree.
    conta(7, "B RECEITAS");
    conta(3, "A DESPESAS");
    sub(12, 3, "a2 ALUGUEL");
    sub(15, 3, "a1 ENERGIA");
    subsub(40, 15, 3, "x LOJA");
  }
  QStringList nos(QTreeWidget& arvore) {
    QStringList r;
    // The iterator goes depth first, parent before children. The number of parents gives the
    // indent, two spaces a level, so one list shows both order and nesting.
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it) {
      int profundidade = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++profundidade;
      r << QString(profundidade * 2, ' ') + (*it)->text(0);
    }
    return r;
  }
  No procura(int indice, bool incluindo = false) {
    // The result comes back in globals that the next search overwrites, so it is copied into a
    // `No` at once.
    LocalizaContaDoNo(contas_, indice, incluindo);
    return {NivelEncontrado, ContaEncontrada};
  }

  plat::test::TestDatabase db_;
  // Declared after `db_` because it is built on that connection; members are destroyed in reverse
  // order, so it also goes first.
  TContasBusca contas_{&db_.connection()};
};

TEST_F(PlanoContas, TreeInNameOrder) {
  exemplo();
  QTreeWidget arvore;
  PreencheArvoreContas(contas_, &arvore);
  EXPECT_EQ(nos(arvore), QStringList({"A DESPESAS", "  a1 ENERGIA", "    x LOJA", "  a2 ALUGUEL", "B RECEITAS"}));
  // Filling again rebuilds it from the database.
  sub(16, 7, "b1 VENDAS");
  PreencheArvoreContas(contas_, &arvore);
  // Five nodes plus the new one. A second fill that did not clear the tree would give eleven.
  EXPECT_EQ(nos(arvore).size(), 6);
  EXPECT_EQ(nos(arvore).last(), "  b1 VENDAS");
}

TEST_F(PlanoContas, PickingANodeGivesItsLevelAndNumber) {
  exemplo();
  struct Caso {
    int indice;
    No esperado;
  };
  // Indexes follow the drawn order: 0 is A, 1 is a1, 2 is x, 3 is a2 and 4 is B.
  const Caso casos[] = {{0, {0, 3}}, {1, {1, 15}}, {2, {2, 40}}, {3, {1, 12}}, {4, {0, 7}},
                        {5, {0, 0}}, {99, {0, 0}}};  // beyond the last node: nothing found
  for (const Caso& c : casos) {
    const No n = procura(c.indice);
    EXPECT_EQ(n.nivel, c.esperado.nivel) << "index " << c.indice;
    EXPECT_EQ(n.numero, c.esperado.numero) << "index " << c.indice;
    EXPECT_EQ(NoEncontrado, c.esperado.numero != 0) << "index " << c.indice;
  }
}

TEST_F(PlanoContas, WhileAddingAnAccountTheThirdLevelIsLeftOut) {
  exemplo();
  IncluindoConta = true;
  QTreeWidget arvore;
  PreencheArvoreContas(contas_, &arvore);
  EXPECT_EQ(nos(arvore), QStringList({"A DESPESAS", "  a1 ENERGIA", "  a2 ALUGUEL", "B RECEITAS"}));
  // Without x the later nodes move up by one: index 2 is now a2, number 12, and index 3 is B,
  // number 7.
  EXPECT_EQ(procura(2, true).numero, 12);
  EXPECT_EQ(procura(3, true).nivel, 0);
  EXPECT_EQ(procura(3, true).numero, 7);
}

TEST_F(PlanoContas, AnAccountWithoutSubAccountsIsOneNode) {
  conta(1, "CAIXA");
  conta(2, "DESPESAS");
  sub(5, 2, "LUZ");
  QTreeWidget arvore;
  PreencheArvoreContas(contas_, &arvore);
  ASSERT_EQ(arvore.topLevelItemCount(), 2);
  EXPECT_EQ(arvore.topLevelItem(0)->childCount(), 0);
  // CAIXA has no children and uses only index 0, so the next account is already at index 1.
  EXPECT_EQ(procura(1).numero, 2);
  EXPECT_EQ(procura(2).nivel, 1);
  EXPECT_EQ(procura(2).numero, 5);
}

TEST_F(PlanoContas, AnEmptyChart) {
  QTreeWidget arvore;
  PreencheArvoreContas(contas_, &arvore);
  EXPECT_EQ(arvore.topLevelItemCount(), 0);
  EXPECT_EQ(procura(0).numero, 0);
  EXPECT_FALSE(NoEncontrado);
}

// Every node of a larger chart: the walk finds what the tree shows at that place.
TEST_F(PlanoContas, TheWalkAgreesWithTheTreeEverywhere) {
  int n = 1;
  for (int c = 0; c < 5; ++c) {
    const int numConta = 100 - c;  // numbers run against the names
    conta(numConta, qPrintable(QString("CONTA %1").arg(c)));
    // Account `c` gets `c` sub-accounts, so the first has none and the last has four.
    for (int s = 0; s < c; ++s) {
      const int numSub = n++;
      sub(numSub, numConta, qPrintable(QString("SUB %1.%2").arg(c).arg(s)));
      // Gives between 0 and 2 children: for account 2 the first sub-account gets 2 and the second
      // gets none.
      for (int x = 0; x < (s + c) % 3; ++x)
        subsub(n++, numSub, numConta, qPrintable(QString("SUBSUB %1.%2.%3").arg(c).arg(s).arg(x)));
    }
  }
  for (bool incluindo : {false, true}) {
    IncluindoConta = incluindo;
    QTreeWidget arvore;
    PreencheArvoreContas(contas_, &arvore);
    int visitados = 0;
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it, ++visitados) {
      // The index computed from the widget must equal the count of nodes visited so far.
      const int indice = IndiceDoNo(*it);
      ASSERT_EQ(indice, visitados);
      int nivel = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++nivel;
      const char* tabela[] = {"CONTA", "SUBCONTA", "SUBSUBCONTA"};
      const char* chave[] = {"NUMCONTA", "SUBNUMCONTA", "SUBSUBNUMCONTA"};
      // The names are unique, so the expected number is looked up by name in the table of that
      // level, independently of the walk.
      const int numero = int(db_->scalar(std::string("SELECT ") + chave[nivel] + " FROM " + tabela[nivel] +
                                             " WHERE NOME = :NOME",
                                         {{"NOME", (*it)->text(0)}})
                                 .asInt());
      const No achado = procura(indice, incluindo);
      EXPECT_EQ(achado.nivel, nivel) << (*it)->text(0).toStdString();
      EXPECT_EQ(achado.numero, numero) << (*it)->text(0).toStdString();
    }
    // Guards against a loop that checked nothing: there are 25 nodes with the third level and 15
    // without it.
    EXPECT_GT(visitados, 10);
  }
}

TEST_F(PlanoContas, TheLevelRoutines) {
  exemplo();
  contas_.tb_contaBus.Open();  // on account A, its sub-accounts loaded with it
  EXPECT_TRUE(NivelTemContas(contas_, 1));
  EXPECT_EQ(contas_.tb_subContaBus.RecordCount(), 2);
  EXPECT_FALSE(NivelTemContas(contas_, 0));
  EXPECT_FALSE(NivelTemContas(contas_, 3));
  // Loads the sub-accounts of account 7, which has none, so the same question now gives false.
  AbreNivelConta(contas_, 1, 7);
  EXPECT_FALSE(NivelTemContas(contas_, 1));
  AbreNivelConta(contas_, 2, 15);
  EXPECT_TRUE(NivelTemContas(contas_, 2));
  AbreNivelConta(contas_, 5, 15);  // nothing
  // `AbreNivelConta` did not move the account table, which is still on A; one step reaches B and
  // the next finds no more.
  EXPECT_TRUE(AvancaNivelConta(contas_, 0));   // to B
  EXPECT_FALSE(AvancaNivelConta(contas_, 0));  // past the last
  EXPECT_FALSE(AvancaNivelConta(contas_, 4));
  EXPECT_EQ(IndiceDoNo(nullptr), -1);
}

}  // namespace
