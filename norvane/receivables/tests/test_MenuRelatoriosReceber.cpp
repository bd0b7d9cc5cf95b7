// The main menu opens every receivables, receipt and cash-book report window through the form
// factory, once each.
#include <QApplication>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ScriptedDialogs.h"

// Walks a table of menu items and window classes, running each item through ExecutaMenu and asking
// the factory for the window by class name. A second run must give the same pointer, and deleting
// the window must make the lookup return null, so each item starts with no window left by the one
// before.
TEST(MenuRelatoriosReceber, TheMenuOpensEveryReportWindow) {
  plat::test::TestDatabase db;
  auto principal = std::make_unique<TFrmPrincipal>();
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const struct {
    const char* item;
    const char* classe;
  } itens[] = {{"Relatorio_Financeiro_Contas_a_Receber_Pedidos", "TFrmContasReceberNotas"},
               {"Relatorio_Financeiro_Contas_a_Receber_Duplicatas", "TFrmContasReceberFaturas"},
               {"Relatorio_Recebimento", "TFrmRelRecebimento"},
               {"Relatorio_Faturas_Pagas", "TFrmFaturasPagas"},
               {"Relatorio_Finan_lancamentos_Por_Contas", "TFrmrelCaixaGeral"},
               {"LanamentoPorContaFixoVariavel", "TFrmRelCaixaFixoVariavel"},
               {"Relatorio_Recebimento_Apurado", "TFrmRelRecebimentoApuradinhoPedido"}};
  for (const auto& i : itens) {
    // Checked ahead of the click, so a class the factory does not know is reported by name.
    ASSERT_TRUE(FormularioDisponivel(i.classe)) << i.classe;
    plat::test::ScriptedDialogs caixas;
    principal->ExecutaMenu(i.item);
    QApplication::processEvents();
    QWidget* janela = Formulario(i.classe);
    ASSERT_NE(janela, nullptr) << i.item;
    // Compares the runtime class, so a different widget handed back under this name fails.
    EXPECT_EQ(QString::fromLatin1(janela->metaObject()->className()), QString::fromLatin1(i.classe));
    // A second click shows the same window.
    principal->ExecutaMenu(i.item);
    QApplication::processEvents();
    EXPECT_EQ(Formulario(i.classe), janela);
    delete janela;
    QApplication::processEvents();
    EXPECT_EQ(Formulario(i.classe), nullptr);
  }
  // The account chooser has no item in the table above, so just its availability is checked.
  EXPECT_TRUE(FormularioDisponivel("TFrmEscolheContaTreeview"));
  principal->DB_Norvane.close();
}
