// The job functions, their taxes and the payroll settings driven offscreen over a real database:
// the required name and salary, the delete refused for active employees and by the database for
// dismissed ones, the quick add from the employee register, a tax in use kept, and the settings
// saved with an empty minimum wage.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/staff/UCadFuncao.h"
#include "norvane/staff/UCadFuncionario.h"
#include "norvane/staff/UCadImpostoFuncao.h"
#include "norvane/staff/UConfFolhaPgto.h"
#include "platform/data/Decimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Calls the forms' button handlers directly, answers the dialogs they raise from scripts queued
// beforehand, and compares the form's state with what a fresh query finds stored. Starting rows go
// in by SQL before abreRegistro opens the form, which is reached through f. The quick add and the
// payroll settings build their own windows instead, held in a QPointer so that a freed window
// reads as null. Libera follows a close wherever the test needs the window really gone.
class CadFuncao : public TTesteDeCompras<TFrmCadFuncao> {
 protected:
  plat::Field& campo(const char* nome) { return f->Tb_Funcao.FieldByName(QString::fromLatin1(nome)); }
};

TEST_F(CadFuncao, SemSalarioAvisaENaoGravaComSalarioGravaComOPontoComoVirgula) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção de funções");
  EXPECT_FALSE(f->Bt_InserirImpostos->isVisibleTo(f));
  f->AdicionarClick();
  EXPECT_EQ(campo("CDFUNCAO").AsInteger(), 1);
  campo("FUNCAO").SetAsString(QStringLiteral("MECANICO"));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    // One message serves both required fields: the name is already filled and just the salary is
    // missing, yet the text names both and the focus goes to the name.
    EXPECT_EQ(caixas.last().text, "Preencha os campos! ((Função, Valor))");
  }
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Funcao);
  EXPECT_EQ(conta("FUNCAO"), 0);
  f->Edit_Salario->setFocus();
  // digita names no widget, so the salary must have the focus first, and selectAll makes the typed
  // text replace what the edit shows.
  f->Edit_Salario->selectAll();
  digita("1500.75");
  campo("TIPO").SetAsString(QStringLiteral("ME"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT SALARIO FROM FUNCAO WHERE CDFUNCAO = 1").asDecimal(), plat::Decimal::fromString("1500.75"));
}

TEST_F(CadFuncao, FuncaoDeAtivoNaoEApagadaDeDemitidoORegistroDeixaEOBancoRecusa) {
  db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1000, 'ME')");
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO) VALUES (1, 1, 'ANA', '2025-01-01')");
  abreRegistro();
  ASSERT_EQ(f->Q_FuncionariosFuncao.RecordCount(), 1);
  {
    ScriptedDialogs caixas;
    // No confirmation is scripted here: with an active employee the refusal comes before the
    // delete is even asked about.
    caixas.expectError();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, "Impossível apagar! Existem funcionários nesta função!");
  }
  // Changed behind the open form. The next delete gets as far as the confirmation, so the check
  // reads the employees again and passes over dismissed ones; the employee row still points at the
  // function, which is what the database refuses.
  db->execute("UPDATE FUNCIONARIO SET DTDEMISSAO = '2026-01-01'");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    EXPECT_EQ(caixas.shown().front().text, "Deseja realmente deletar o registro ?");
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao));
  }
  EXPECT_EQ(conta("FUNCAO"), 1);
  // The refused row has to be back in the form's dataset too, not just still in the table.
  EXPECT_EQ(f->Tb_Funcao.RecordCount(), 1);
}

TEST_F(CadFuncao, CadastroDeFuncionarioAcrescentaFuncaoPeloMenuDoCampo) {
  conectaPrincipal();
  QPointer<TFrmCadFuncionario> cad = new TFrmCadFuncionario(&principal->DB_Norvane);
  principal->MostraFilha(cad);
  QAction* cadastrar = cad->Lkp_Funcao->findChild<QAction*>(QStringLiteral("Cadastrar_TFrmCadFuncao"));
  ASSERT_TRUE(cadastrar);
  EXPECT_EQ(cadastrar->text(), "Cadastrar Função");
  ModalScript modais;
  // Queued before the trigger, because the action opens a modal window and does not return until
  // it closes. The window must come up already adding a row, as the script never calls
  // AdicionarClick.
  modais.then<TFrmCadFuncao>([](TFrmCadFuncao* r) {
    EXPECT_FALSE(r->isMdiChild());
    ASSERT_TRUE(r->Editando());
    r->Tb_Funcao.FieldByName(QStringLiteral("FUNCAO")).SetAsString(QStringLiteral("VENDEDOR"));
    r->Tb_Funcao.FieldByName(QStringLiteral("SALARIO")).SetAsString(QStringLiteral("900"));
    r->GravarClick();
    EXPECT_FALSE(r->Editando());
    r->close();
  });
  cadastrar->trigger();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(cad->Tb_Funcao.RecordCount(), 1);  // the list read again
  EXPECT_GE(cad->Lkp_Funcao->findText(QStringLiteral("VENDEDOR")), 0);
  cad->close();
  Libera();
}

class CadImpostoFuncao : public TTesteDeCompras<TFrmCadImpostoFuncao> {};

TEST_F(CadImpostoFuncao, ImpostoDeUmaFuncaoNaoEApagado) {
  db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1000, 'ME')");
  db->execute("INSERT INTO IMPOSTOFUNCAO (CDIMPOSTOFUNC, NOME, PORCETAGEM) VALUES (1, 'INSS', 8.125)");
  db->execute("INSERT INTO FUNCAOXIMPOSTO (CDFUNCAO, CDIMPOSTOFUNC) VALUES (1, 1)");
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção  de Impostos ");
  {
    ScriptedDialogs caixas;
    // Unlike a function with active employees, a tax in use is refused after the confirmation, so
    // both dialogs are scripted in that order.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text, "Impossível apagar! Esse imposto está alocada em função !!!");
  }
  EXPECT_EQ(conta("IMPOSTOFUNCAO"), 1);
  db->execute("DELETE FROM FUNCAOXIMPOSTO");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
  }
  EXPECT_EQ(conta("IMPOSTOFUNCAO"), 0);
  ScriptedDialogs caixas;
  caixas.expectError();
  f->AlterarClick();
  EXPECT_EQ(caixas.last().text, "O Banco de Dados está vazio !!!");
}

// The form type just satisfies the base template; the test never opens it and creates the settings
// window itself over the same connection.
class ConfFolhaPgto : public TTesteDeCompras<TFrmCadFuncao> {};

TEST_F(ConfFolhaPgto, SalarioMinimoPodeFicarVazioOsOutrosNao) {
  QPointer<TFrmConfFolhaPgto> c = new TFrmConfFolhaPgto(&db.connection());
  EXPECT_EQ(c->caption(), "Configuração de Salários");
  c->show();
  c->activateWindow();
  // Keyboard focus needs an active window, so the typing below must wait for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(c.data()));
  // Types through the keyboard rather than setting the text, so that the edit's own handling of
  // the decimal mark is exercised: "1.33" with a point and "12,5" with a comma are stored as 1.33
  // and 12.5.
  auto poe = [&](plat::DBCurrencyEdit* e, const char* texto) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
  };
  poe(c->Edit_QuantSalFerias, "1.33");
  poe(c->Edit_ValValeTransp, "12,5");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    c->Bt_SalvarClick();
    EXPECT_EQ(caixas.last().text, "Preecha Todos os Campos!");
  }
  // The refusal must leave the window open, since the rest of the test goes on using it.
  ASSERT_TRUE(c);
  poe(c->Edit_ValSalFamilia, "50");
  c->Edit_NomePagadorVale->setFocus();
  QTest::keyClicks(c->Edit_NomePagadorVale, "AUTO PECAS NORTE");
  c->Bt_SalvarClick();
  Libera();
  EXPECT_FALSE(c);
  const auto r = db->queryOne(
      "SELECT QUANTSALFERIAS, VALVALETRANSP, VALSALFAMILIA, VALSALARIOMINIMO, NOMEPAGADORVALE FROM CONFIGURACAO");
  EXPECT_EQ((*r)["NOMEPAGADORVALE"].asString(), "AUTO PECAS NORTE");
  EXPECT_EQ((*r)["QUANTSALFERIAS"].asDecimal(), plat::Decimal::fromString("1.33"));
  EXPECT_EQ((*r)["VALVALETRANSP"].asDecimal(), plat::Decimal::fromString("12.5"));
  EXPECT_EQ((*r)["VALSALFAMILIA"].asDecimal(), plat::Decimal::fromString("50"));
  // Left blank, the minimum wage is stored as NULL and not as zero.
  EXPECT_TRUE((*r)["VALSALARIOMINIMO"].isNull());
}

}  // namespace
