// The product commission-rate register on a real database: a new rate with today's date and its
// active flag left empty, an alteration moving the date to today, the delete refused while a
// product carries the rate, and the product master adding a rate through it and offering the rate
// when it is active.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "CatalogoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadComissaoProduto.h"
#include "norvane/customers_products/UCadProduto.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Each test starts with the catalogue rows plus one active rate, code 4, carried by product 12,
// and with the clock stopped on 14 December 2026. The form factory is pointed at this test's
// connection, so a register opened from another form works on the same rows as one opened by abre.
// Saved values are read back with coluna, straight from the table and not from the form's dataset.
struct CadComissaoProduto : TTesteDeCadastro<TFrmCadComissaoProduto> {
  void SetUp() override {
    InsereCatalogoDeTeste(db.connection());
    // The January date differs from the clock's, so an alteration that moves it shows up. As 4 is
    // the largest code, the next new rate gets 5.
    db->execute("INSERT INTO COMISSAOPRODUTO (CDCOMISSAOPROD, DESCRICAO, PORCENTAGEM, DATA, ATIVO) "
                "VALUES (4, 'BALCAO', 2.5, '2026-01-10', 'S')");
    db->execute("UPDATE PRODUTO SET CDCOMISSAOPROD = 4 WHERE CDPRODUTO = 12");
    plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
    IniciaPrincipal();
    plat::Connection* c = &db.connection();
    // The lambda keeps a pointer to this fixture's connection, so TearDown must put the plain
    // factory back before the base class tears down.
    RegistraFormulario("TFrmCadComissaoProduto", [c] { return new TFrmCadComissaoProduto(c); });
  }
  void TearDown() override {
    RegistraFormulario("TFrmCadComissaoProduto", [] { return new TFrmCadComissaoProduto(); });
    TTesteDeCadastro::TearDown();
    plat::Clock::reset();
  }
  // A column name cannot be a bound parameter, so it is joined into the text, while the code is
  // bound as :C.
  plat::Value coluna(int Codigo, const char* Coluna) {
    return db->scalar(std::string("SELECT ") + Coluna + " FROM COMISSAOPRODUTO WHERE CDCOMISSAOPROD = :C", {{"C", Codigo}});
  }
};

TEST_F(CadComissaoProduto, NovaTaxaComADataDeHojeEAtivoVazio) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Comissão de Produto");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO"), "DESCRIÇÃO DA COMISSÃO *");
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_ComissaoProduto.FieldByName("CDCOMISSAOPROD").AsInteger(), 5);
  EXPECT_EQ(f->Tb_ComissaoProduto.FieldByName("DATA").AsDate(), QDate(2026, 12, 14));
  EXPECT_FALSE(f->Edit_Data->isEnabled());
  digita("vitrine");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();  // the percentage is required
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (PORCENTAGEM)");
  }
  f->Edit_Porcentagem->setFocus();
  // The decimal comma is typed as the user types it; the stored value compares equal to 1.25.
  digita("1,25");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(coluna(5, "DESCRICAO").asString(), "VITRINE");
  EXPECT_EQ(coluna(5, "PORCENTAGEM").asDecimal(), plat::Decimal::fromString("1.25"));
  // The active box was not touched during the insert, so the column stays null instead of
  // receiving a "no" value.
  EXPECT_TRUE(coluna(5, "ATIVO").isNull());
}

TEST_F(CadComissaoProduto, AlterarMoveADataParaHoje) {
  abre(true);
  // Nothing is typed between the two keys: entering and saving the alteration is enough to move
  // the date from 10 January to 14 December.
  tecla(Qt::Key_F5);
  tecla(Qt::Key_F7);
  EXPECT_EQ(coluna(4, "DATA").asDate(), QDate(2026, 12, 14));
}

TEST_F(CadComissaoProduto, TaxaDeUmProdutoNaoEApagada) {
  abre(true);
  ScriptedDialogs caixas;
  // The boxes are queued in the order they appear: the question is answered Yes, and the refusal
  // comes after it.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.last().text, "IMPOSSIVEL APAGAR! o Produto CHAVE DE RODA\r\r Está vinculado a esta Comissão !");
  EXPECT_EQ(coluna(4, "DESCRICAO").asString(), "BALCAO");
}

// From the product master: the register starts a new rate at once; an active rate saved there is
// offered by the master afterwards, an inactive one is not.
TEST_F(CadComissaoProduto, OCadastroDeProdutoAdicionaETrazATaxaAtiva) {
  auto produto = std::make_unique<TFrmCadProduto>(&db.connection());
  auto ofertas = [&] {
    QStringList out;
    // Blank entries of the combo are skipped, so the lists compared below hold real rates.
    for (int i = 0; i < produto->Lkp_Comissao->count(); ++i)
      if (!produto->Lkp_Comissao->itemText(i).isEmpty()) out << produto->Lkp_Comissao->itemText(i);
    return out;
  };
  EXPECT_EQ(ofertas(), QStringList({"BALCAO"}));
  auto* item = produto->Lkp_Comissao->findChild<QAction*>("CadastrarComissaoProduto");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text().trimmed(), "Cadastrar Comissão");
  for (const bool ativa : {true, false}) {
    // The script must exist before the trigger, because the register opens modally and the lambda
    // has to drive it while it is open.
    ModalScript modais;
    modais.then<TFrmCadComissaoProduto>([&](TFrmCadComissaoProduto* r) {
      EXPECT_FALSE(r->isMdiChild());
      EXPECT_TRUE(r->Editando());
      r->Tb_ComissaoProduto.FieldByName("DESCRICAO").SetAsString(ativa ? "ATACADO" : "PARADA");
      r->Tb_ComissaoProduto.FieldByName("PORCENTAGEM").SetAsString("3");
      // In the second pass the box is left alone, so PARADA is inactive through an empty flag.
      if (ativa) r->CB_Ativo->click();
      r->GravarClick();
      r->close();
    });
    item->trigger();
    EXPECT_EQ(modais.pending(), 0);
  }
  // No event loop runs here to carry out deferred deletions, so they are delivered by hand before
  // the offers are read again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ofertas(), QStringList({"BALCAO", "ATACADO"}));
}

}  // namespace
