// The cost dialog of a product: every value of the product row, and no cost for a user who is not
// a master user.
#include <QLabel>
#include <gtest/gtest.h>

#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/UMostraCustoProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// The dataset is declared after the database whose connection it uses, so it is destroyed first.
struct MostraCusto : ::testing::Test {
  plat::test::TestDatabase db;
  plat::ClientDataSet produto{&db.connection()};
  void SetUp() override {
    // The two cost prices differ, 9.5 and 9.75, and both are hidden from ordinary users, while the
    // purchase price and freight stay visible.
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOCOMPRADO, VALFRETECOMPRA, PRECOCUSTO, PRECOVENDA, "
                "PRECOCUSTOREALNOTA, FORNECEDOR) VALUES (1, 'A', 8, 1.5, 9.5, 15, 9.75, 'PECAS SUL')");
    produto.SetCommandText("SELECT * FROM PRODUTO");
    produto.Open();
  }
  // UsuarioMaster is a global, so it is emptied for the tests that follow.
  void TearDown() override { UsuarioMaster.clear(); }
};

TEST_F(MostraCusto, MasterVeTudoOsOutrosNaoVeemCusto) {
  for (const char* master : {"S", "N"}) {
    // Set before the dialog is built, with a new dialog for each kind of user.
    UsuarioMaster = QString::fromLatin1(master);
    auto f = std::make_unique<TFrmMostraCustoProduto>(produto);
    f->show();
    EXPECT_EQ(f->caption(), "Custos do Produto");
    const bool ve = UsuarioMaster == "S";
    for (const char* c : {"PRECOCOMPRADO", "VALFRETECOMPRA", "PRECOVENDA", "FORNECEDOR"})
      EXPECT_TRUE(f->Campo(c)->isVisible()) << c;
    EXPECT_EQ(f->Campo("FORNECEDOR")->text(), "PECAS SUL");
    EXPECT_EQ(f->Campo("PRECOCUSTO")->isVisible(), ve);
    EXPECT_EQ(f->Campo("PRECOCUSTOREALNOTA")->isVisible(), ve);
    // The notice label takes the opposite state: it shows exactly when the costs do not.
    EXPECT_EQ(f->Lb_SomenteMaster->isVisible(), !ve);
  }
}

}  // namespace
