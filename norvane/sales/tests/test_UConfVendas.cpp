// The sales settings screen on a database of its own, opened from the menu: the support login and
// another user, the radio letters and the first-search switches, numbers refused naming their
// field, a refused switch write leaving the settings row as it was, and the one instance kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "PedidoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/sales/UConfVendas.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// Drives the settings form through the main menu and then checks with SQL what it stored. SetUp
// seeds the settings row and the switches and rereads the main window's datasets; each test hands
// Abre a function that works the form while it is open, and reads the tables through Coluna and
// Chave once Abre returns. The form instance survives its closing and shows up again on the next
// opening, so TearDown deletes it before the base fixture is torn down.
class UConfVendasTeste : public teste_vendas::TesteDePedido {
 public:
  void SetUp() override {
    TesteDePedido::SetUp();
    // Only missing switches are added, with 'N'; a row already in the database keeps its value, so
    // a test may start from 'S', as RefusedSwitchWriteStoresNothing expects of the code switch.
    for (const char* s : {"Escolhe_Produto_CODIGO_Primeiro", "Escolhe_Produto_Num_original_Primeiro",
                          "Usa_Relacionamento_Cliente", "Usa_Relacionamento_Cliente_na_OS"})
      if (!Banco().queryOne("SELECT 1 FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", s}}))
        Banco().execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, :N, 'N')", {{"N", s}});
    // Known starting values that the first test moves away from ('D' to 'M', 'S' to 'N'), and
    // against which an unwanted change of the stock kind shows.
    Banco().execute("UPDATE CONFIGURACAO SET ESTOQUE_DISPONIVEL_MEDIO = 'D', DESC_GERAL_PED_TODOS_ITENS = 'S'");
    // The updates above went straight to the tables, so the open datasets are closed and opened to
    // pick them up.
    principal->tb_configusa.Close();
    principal->tb_configusa.Open();
    principal->Tb_Configuracao.Close();
    principal->Tb_Configuracao.Open();
  }
  void TearDown() override {
    delete Formulario(QStringLiteral("TFrmConfVendas"));
    TesteDePedido::TearDown();
  }
  // The user number is fixed at 9, so a test that changes login has to delete the earlier row
  // first.
  void Usuario(const char* Login) {
    Banco().execute("INSERT INTO USUARIO (CDUSUARIO, LOGIN, CDFUNC, HABILITADO) VALUES (9, :L, 1, 'S')", {{"L", Login}});
  }
  // The driver is queued before the menu runs, since the form is worked while ExecutaMenu is still
  // busy. That is also why the drivers can capture the test's locals by reference.
  void Abre(std::function<void(TFrmConfVendas*)> Driver) {
    modais->then<TFrmConfVendas>(std::move(Driver));
    principal->ExecutaMenu(QStringLiteral("Configuracao_vendas"));
  }
  // A column name cannot be a bound parameter, so it is joined into the SQL text; pass literals
  // only. Trimming keeps blank padding out of the comparisons.
  QString Coluna(const char* C) {
    return Banco().scalar(std::string("SELECT ") + C + " FROM CONFIGURACAO").asString().trimmed();
  }
  QString Chave(const char* Nome) {
    return Banco().scalar("SELECT VER FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Nome}}).asString().trimmed();
  }
};

TEST_F(UConfVendasTeste, SupportLoginSetsTheStockKindAndTheRadioLetters) {
  Usuario("SUPORTE");
  Abre([&](TFrmConfVendas* f) {
    EXPECT_TRUE(f->SuporteOferecido());
    // The support page is put first, yet the form still opens on the discounts page.
    EXPECT_EQ(f->PageControl1->indexOf(f->TabSheet_Suporte), 0);
    EXPECT_EQ(f->PageControl1->activePage(), f->TabSheet_Descontos);
    f->rb_EstoqueMedio->setChecked(true);
    f->rb_ItemValor->setChecked(true);
    f->rb_OrcPorcentagem->setChecked(true);
    f->rb_OSSoProdutos->setChecked(true);
    f->rb_SemPrecoMinimo->setChecked(true);
    f->rb_Codigo->setChecked(true);
    f->cb_Relacionamento->setChecked(true);
    f->Numero(QStringLiteral("PRAZODEVOLUCAO"))->setText(QStringLiteral("15"));
    // Typed with a decimal comma; the check below compares decimals, so "2,50" matches 2.5
    // whatever the scale of the column.
    f->Numero(QStringLiteral("VALOR_ACERTINHO_MENOS"))->setText(QStringLiteral("2,50"));
    f->Caixa(QStringLiteral("GERAFATURA_APOSPEDIDO"))->setChecked(true);
    EXPECT_TRUE(f->bt_salvarClick());
  });
  EXPECT_EQ(Coluna("ESTOQUE_DISPONIVEL_MEDIO"), QStringLiteral("M"));
  EXPECT_EQ(Coluna("DESCONTO_VP_ITEM_NORVANE"), QStringLiteral("V"));
  EXPECT_EQ(Coluna("DESCONTO_VP_ITEM_ORC"), QStringLiteral("P"));
  EXPECT_EQ(Coluna("DESCONTO_OS_GERAL_PRODUTOS"), QStringLiteral("P"));
  EXPECT_EQ(Coluna("DESC_GERAL_PED_TODOS_ITENS"), QStringLiteral("N"));
  EXPECT_EQ(Coluna("PRAZODEVOLUCAO"), QStringLiteral("15"));
  EXPECT_EQ(Banco().scalar("SELECT VALOR_ACERTINHO_MENOS FROM CONFIGURACAO").asDecimal(), plat::Decimal::fromString("2.5"));
  EXPECT_EQ(Coluna("GERAFATURA_APOSPEDIDO"), QStringLiteral("S"));
  // One radio choice is spread over two switches: rb_Codigo gives 'S' and 'N', rb_NumOriginal sets
  // the second to 'S', and rb_Descricao leaves both at 'N'.
  EXPECT_EQ(Chave("Escolhe_Produto_CODIGO_Primeiro"), QStringLiteral("S"));
  EXPECT_EQ(Chave("Escolhe_Produto_Num_original_Primeiro"), QStringLiteral("N"));
  EXPECT_EQ(Chave("Usa_Relacionamento_Cliente"), QStringLiteral("S"));
  // The main window's datasets were read again.
  EXPECT_EQ(principal->Tb_Configuracao.FieldByName(QStringLiteral("PRAZODEVOLUCAO")).AsInteger(), 15);
  EXPECT_EQ(principal->LeConfigUsa(QStringLiteral("Escolhe_Produto_CODIGO_Primeiro")), QStringLiteral("S"));
  // The same instance shows what was last saved.
  QWidget* primeira = Formulario(QStringLiteral("TFrmConfVendas"));
  Abre([&](TFrmConfVendas* f) {
    EXPECT_EQ(f, primeira);
    EXPECT_EQ(f->Numero(QStringLiteral("PRAZODEVOLUCAO"))->text(), QStringLiteral("15"));
    EXPECT_TRUE(f->rb_Codigo->isChecked());
    f->rb_Descricao->setChecked(true);
    EXPECT_TRUE(f->bt_salvarClick());
  });
  EXPECT_EQ(Chave("Escolhe_Produto_CODIGO_Primeiro"), QStringLiteral("N"));
  EXPECT_EQ(Chave("Escolhe_Produto_Num_original_Primeiro"), QStringLiteral("N"));
}

TEST_F(UConfVendasTeste, OtherUsersNeitherSeeNorChangeTheStockKind) {
  // The empty login stands for no user row at all: the old row is deleted and none is inserted.
  for (const char* login : {"JOAO", ""}) {
    Banco().execute("DELETE FROM USUARIO WHERE CDUSUARIO = 9");
    if (*login) Usuario(login);
    Abre([&](TFrmConfVendas* f) {
      EXPECT_FALSE(f->SuporteOferecido()) << login;
      EXPECT_LT(f->PageControl1->indexOf(f->TabSheet_Suporte), 0);
      // The button still exists although its page is not in the control, so it can be checked from
      // code; the save must ignore it and leave the seeded 'D'.
      f->rb_EstoqueMedio->setChecked(true);
      f->rb_NumOriginal->setChecked(true);
      EXPECT_TRUE(f->bt_salvarClick());
    });
    EXPECT_EQ(Coluna("ESTOQUE_DISPONIVEL_MEDIO"), QStringLiteral("D")) << login;
    EXPECT_EQ(Chave("Escolhe_Produto_Num_original_Primeiro"), QStringLiteral("S"));
  }
}

TEST_F(UConfVendasTeste, BadNumbersAreRefusedNamingTheirField) {
  struct Caso {
    const char* Coluna;
    const char* Texto;
    const char* Mensagem;
  } casos[] = {
      {"PRAZODEVOLUCAO", "abc", "O valor de \"Prazo de Devolução (dias)\" não é um número válido!"},
      {"VALIDADEORCAMENTO", "1,5", "O valor de \"Validade do Orçamento (dias)\" não é um número válido!"},
      {"CLIENTEPRAZOPEDIDO", "-1", "O valor de \"Quantidade de dias Atraso Pedido\" não pode ser negativo!"},
      {"LIMITE_DESC_PORCENT", "-0,5", "O valor de \"% geral na OS\" não pode ser negativo!"},
      {"LIMITE_BOTOES_PN_PEDIDO_OS", "501",
       "O valor de \"LIMITE VISUALIZAÇÃO DE PEDIDOS EM OS EM ABERTO\" não pode passar de 500!"},
  };
  Abre([&](TFrmConfVendas* f) {
    for (const Caso& c : casos) {
      QLineEdit* e = f->Numero(QString::fromLatin1(c.Coluna));
      ASSERT_NE(e, nullptr) << c.Coluna;
      // The field's text is put back after each refusal, so the next case is refused for its own
      // field and not for this one.
      const QString antes = e->text();
      // This must come before the bad text: in the first case both are the same field, and the
      // reverse order would replace "abc" with a valid 20. The later cases set 20 again, and the
      // final save stores it.
      f->Numero(QStringLiteral("PRAZODEVOLUCAO"))->setText(QStringLiteral("20"));
      e->setText(QString::fromLatin1(c.Texto));
      // The answer is scripted first because the warning appears inside bt_salvarClick.
      dialogos->expectWarning();
      EXPECT_FALSE(f->bt_salvarClick());
      EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.Mensagem));
      e->setText(antes);
    }
    // 500 itself is the bound.
    f->Numero(QStringLiteral("LIMITE_BOTOES_PN_PEDIDO_OS"))->setText(QStringLiteral("500"));
    EXPECT_TRUE(f->bt_salvarClick());
  });
  EXPECT_EQ(Coluna("LIMITE_BOTOES_PN_PEDIDO_OS"), QStringLiteral("500"));
  EXPECT_EQ(Coluna("PRAZODEVOLUCAO"), QStringLiteral("20"));
}

TEST_F(UConfVendasTeste, RefusedSwitchWriteStoresNothing) {
  Banco().executeRaw("CREATE EXCEPTION E_TESTE_CONFIGUSA 'chave recusada'");
  // Only the update of this one switch fails, so the save breaks partway, after other writes have
  // gone through, and the checks below show whether those were undone.
  Banco().executeRaw(
      "CREATE TRIGGER T_TESTE_CONFIGUSA FOR CONFIGUSA ACTIVE BEFORE UPDATE AS BEGIN "
      "IF (NEW.NOMECAMPO = 'Usa_Relacionamento_Cliente') THEN EXCEPTION E_TESTE_CONFIGUSA; END");
  Abre([&](TFrmConfVendas* f) {
    f->Numero(QStringLiteral("PRAZODEVOLUCAO"))->setText(QStringLiteral("45"));
    f->Caixa(QStringLiteral("NUM_FATURA_IGUAL_PEDIDO"))->setChecked(true);
    f->rb_ItemValor->setChecked(true);
    f->rb_NumOriginal->setChecked(true);
    dialogos->expectWarning();
    EXPECT_FALSE(f->bt_salvarClick());
    EXPECT_TRUE(f->isVisible());
  });
  EXPECT_EQ(Coluna("PRAZODEVOLUCAO"), QStringLiteral("30"));
  EXPECT_NE(Coluna("NUM_FATURA_IGUAL_PEDIDO"), QStringLiteral("S"));
  EXPECT_NE(Coluna("DESCONTO_VP_ITEM_NORVANE"), QStringLiteral("V"));
  // The code switch written first went back with the rest.
  EXPECT_EQ(Chave("Escolhe_Produto_CODIGO_Primeiro"), QStringLiteral("S"));
  EXPECT_EQ(Chave("Escolhe_Produto_Num_original_Primeiro"), QStringLiteral("N"));
  // Closed without saving: the main window's row holds what is stored.
  EXPECT_EQ(principal->Tb_Configuracao.State(), plat::DataSetState::Browse);
  EXPECT_EQ(principal->Tb_Configuracao.FieldByName(QStringLiteral("PRAZODEVOLUCAO")).AsInteger(), 30);
}

TEST_F(UConfVendasTeste, SupervisorSwitchGreysTheCustomerChecks) {
  Abre([&](TFrmConfVendas* f) {
    // setChecked signals only a change, so if the box opens already checked, the next two lines
    // test the state set on opening.
    f->cb_UsaBloqSuperSenha->setChecked(true);
    EXPECT_TRUE(f->cb_OlhaLimite->isEnabled());
    EXPECT_TRUE(f->cb_OlhaLimiteVendaRapida->isEnabled());
    f->cb_UsaBloqSuperSenha->setChecked(false);
    EXPECT_FALSE(f->cb_OlhaLimite->isEnabled());
    EXPECT_FALSE(f->cb_OlhaLimiteVendaRapida->isEnabled());
    f->bt_cancelClick();
  });
}


TEST_F(UConfVendasTeste, HelpPanelOpensBelowItsIconAndFecharTurnsRedUnderTheMouse) {
  Abre([&](TFrmConfVendas* f) {
    QToolButton* icone = nullptr;
    for (QToolButton* b : f->findChildren<QToolButton*>())
      if (b->text() == QStringLiteral("?") && !icone) icone = b;
    ASSERT_TRUE(icone);
    icone->click();
    // isVisibleTo looks at the panel's own state relative to the form.
    ASSERT_TRUE(f->pn_Ajuda->isVisibleTo(f));
    EXPECT_FALSE(f->lb_Ajuda->text().isEmpty());
    EXPECT_GE(f->pn_Ajuda->height(), f->pn_Ajuda->sizeHint().height());  // the whole text shows
    // The icon's bottom edge is converted to form coordinates because the icon may sit inside
    // nested pages.
    EXPECT_EQ(f->pn_Ajuda->y(), icone->mapTo(f, QPoint(0, icone->height())).y());
    const QColor antes = f->lb_Fechar->palette().color(QPalette::WindowText);
    // Enter and leave events are sent by hand, with no real mouse needed; sendEvent delivers at
    // once, so the colour can be read on the next line.
    QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(f->lb_Fechar, &entra);
    EXPECT_EQ(f->lb_Fechar->palette().color(QPalette::WindowText), QColor(Qt::red));
    QEvent sai(QEvent::Leave);
    QApplication::sendEvent(f->lb_Fechar, &sai);
    EXPECT_EQ(f->lb_Fechar->palette().color(QPalette::WindowText), antes);
    QTest::mouseClick(f->lb_Fechar, Qt::LeftButton);
    EXPECT_FALSE(f->pn_Ajuda->isVisibleTo(f));
    // The same icon twice: opened, then closed.
    icone->click();
    icone->click();
    EXPECT_FALSE(f->pn_Ajuda->isVisibleTo(f));
    f->bt_cancelClick();
  });
}

}  // namespace
