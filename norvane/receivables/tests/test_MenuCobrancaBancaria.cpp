// The main menu's items of bank billing, payment terms, duplicate situations, financial settings,
// credit accounts and the accountant's cash journal open their windows.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UConfFinanceiro.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// Drives the main menu by item name against a test database and checks which window each item
// brings up. SetUp attaches the main form to that database before showing it; the tests then call
// ExecutaMenu and look the window up by class name through Formulario. The ordinary windows must
// be reused on a second call and forgotten once gone, while the financial settings run modally and
// are answered by a step queued beforehand.
struct MenuCobrancaBancaria : ::testing::Test {
  plat::test::TestDatabase db;
  std::unique_ptr<TFrmPrincipal> principal;

  void SetUp() override {
    principal = std::make_unique<TFrmPrincipal>();
    principal->DB_Norvane = plat::Connection::attach(db.options());
    principal->show();
  }
  void TearDown() override {
    QApplication::processEvents();
    // With no event loop running, processEvents leaves deferred deletions pending, so they are
    // sent here while the main form and its connection still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The connection closes before the form that holds it is destroyed, and the database itself
    // goes last, with the fixture.
    principal->DB_Norvane.close();
    principal.reset();
    QApplication::processEvents();
  }
};

TEST_F(MenuCobrancaBancaria, CadaItemAbreSuaJanelaUmaVezSo) {
  const struct {
    const char* item;
    const char* classe;
  } itens[] = {
      {"Contas_de_Credito", "TFrmCadContaCred"},
      {"Cadastro_de_Prazos_Pgto", "TFrmCadPrazoPgto"},
      {"Cadastro_de_Carteira_pra_Duplicata", "TFrmCadCarteiraDuplicata"},
      {"Cadastro_Banco_Para_Duplicata", "TfrmCadBancoDuplicata"},
      {"Situacao_de_duplicatas_Bancarias", "TFrmCadSituacaoDPL"},
      {"Relatorio_Financeiro_Duplicatas_a_Enviar_Banco", "TFrmRelDuplicatasAEnviar"},
      {"Movimentacao_Financeira_Lcto_Caixa_Contabil", "TFrmCaixaContabilidade"},
      {"Manutencao_de_Duplicatas_bancarias", "TFrmRelDuplicatas"},
      {"Relatorio_Finan_lancamentos_Por_Contas_Credito", "TFrmrelContaCredito"},
      {"Configuracao_Boleto_Remessa_Bradesco", "TFrmConfNumArqRemessa"},
  };
  plat::test::ScriptedDialogs nenhum;
  for (const auto& i : itens) {
    SCOPED_TRACE(i.item);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(i.classe)));
    principal->ExecutaMenu(QString::fromLatin1(i.item));
    QApplication::processEvents();
    // QPointer becomes null by itself when the window is destroyed, which the cleanup further down
    // depends on.
    QPointer<QWidget> f = Formulario(QString::fromLatin1(i.classe));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    // The item again shows the same window.
    principal->ExecutaMenu(QString::fromLatin1(i.item));
    EXPECT_EQ(Formulario(QString::fromLatin1(i.classe)), f.data());
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // A window that deletes itself on close has already left f null; one that was only hidden is
    // deleted here, so the lookup below must give null either way.
    if (f) delete f.data();
    EXPECT_EQ(Formulario(QString::fromLatin1(i.classe)), nullptr);
  }
}

TEST_F(MenuCobrancaBancaria, ConfiguracaoFinanceiraAbreModal) {
  plat::test::ScriptedDialogs nenhum;
  plat::test::ModalScript modais;
  bool aberta = false;
  // Queued before the menu call, because a modal window keeps that call from returning until it is
  // closed.
  modais.then<TFrmConfFinanceiro>([&](TFrmConfFinanceiro* f) { aberta = f != nullptr; });
  principal->ExecutaMenu(QStringLiteral("Configuracao_Financeiro"));
  EXPECT_TRUE(aberta);
  EXPECT_EQ(modais.pending(), 0);
}

}  // namespace
