// The three small registers of the cheques and product groups over a real database: cheque
// situations (the blocking mark, the delete refused with a cheque's number), return reasons (the
// use check on the code a cheque carries, its plainer manners) and group interest rates (their own
// required-field box, the delete refused while a group points to the rate); each with its key from
// its key procedure, and all opened from the main menu.
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "FinanceiroDeTeste.h"
#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UCadAlinea.h"
#include "norvane/receivables/UCadJuros.h"
#include "norvane/receivables/UCadSituacaoCheque.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;
using namespace financeiro_teste;

namespace {

// Runs three small registers through one fixture that takes the form class as its parameter and
// starts each test with one bank and the main window. The tests press the same keys in each
// register (F4 new, F5 edit, F6 delete, F7 save) and compare the boxes word for word, since the
// registers differ in their texts and kinds of box. Rows are inserted by SQL before abre(), so the
// form finds them when it opens. The last test uses the main window instead and opens five
// registers through its menu.
template <class T>
struct CadastroDoCheque : TTesteDeCadastro<T> {
  void SetUp() override {
    // The base class depends on T, so its members are only found through this->.
    InsereBanco(this->db.connection(), 1, "BANCO DO BRASIL");
    this->IniciaPrincipal();
  }
  int linhas(const char* tabela) {
    // A table name can't be passed as a parameter, so it is joined to the text; the callers give
    // fixed names.
    return int(this->db->scalar(std::string("SELECT COUNT(*) FROM ") + tabela).asInt());
  }
};

// Named types, because TEST_F takes the name of its suite from the fixture.
struct CadSituacaoCheque : CadastroDoCheque<TFrmCadSituacaoCheque> {};
struct CadAlinea : CadastroDoCheque<TFrmCadAlinea> {};
struct CadJuros : CadastroDoCheque<TFrmCadJuros> {};

}  // namespace

// ---- Cheque situations

TEST_F(CadSituacaoCheque, TelaEChaveDoProcedimento) {
  abre(true);
  EXPECT_EQ(f->caption(), "Cadastro de Situação de Cheque");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO").toStdString(), "DESCRIÇÃO DA SITUAÇÃO DO CHEQUE *");
  EXPECT_EQ(f->Grid->columnTitle("BLOQUEIACLIENTE"), "BLOQUEIA CLIENTE");
  EXPECT_EQ(f->CB_BloqueiaCliente->text(), "Bloqueia Cliente");
  EXPECT_EQ(f->Tb_SituacaoCheque.RecordCount(), 2);  // the two every cheque relies on
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_SituacaoCheque.FieldByName("CDSITUACAO").AsInteger(), 3);  // 1 and 2 are taken
  EXPECT_EQ(QApplication::focusWidget(), f->EDIT_SITUACAOCHEQUE);
  digita("devolvido");
  f->CB_BloqueiaCliente->click();
  tecla(Qt::Key_F7);
  // Joins the two columns: "DEVOLVIDO" and the mark "S" give "DEVOLVIDOS". If the mark were NULL
  // the whole result would be NULL, so one comparison covers both.
  EXPECT_EQ(db->scalar("SELECT DESCRICAO || BLOQUEIACLIENTE FROM SITUACAOCHEQUE WHERE CDSITUACAO = 3").asString(),
            "DEVOLVIDOS");
}

TEST_F(CadSituacaoCheque, MarcaVaziaApareceDesmarcadaEDesmarcarGravaN) {
  // BLOQUEIACLIENTE is left out, so the record starts without a mark.
  db->execute("INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO) VALUES (5, 'CUSTODIA')");
  abre(true);
  ASSERT_TRUE(f->Tb_SituacaoCheque.Locate("CDSITUACAO", 5));
  EXPECT_FALSE(f->CB_BloqueiaCliente->isChecked());
  tecla(Qt::Key_F5);
  // Two clicks, on and off again: the box looks as it did at first, but the field now holds 'N'
  // rather than nothing.
  f->CB_BloqueiaCliente->click();
  f->CB_BloqueiaCliente->click();
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT BLOQUEIACLIENTE FROM SITUACAOCHEQUE WHERE CDSITUACAO = 5").asString(), "N");
}

TEST_F(CadSituacaoCheque, SemDescricaoAvisaOsCamposObrigatorios) {
  abre(true);
  tecla(Qt::Key_F4);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  // Only the start is compared: the bracket must open with the name of the missing field.
  EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Preencha os campos! (DESCRI"))) << caixas.last().text.toStdString();
  EXPECT_TRUE(f->Editando());
}

TEST_F(CadSituacaoCheque, SituacaoDeVariosChequesNaoSeApagaENomeiaUmDeles) {
  // Both cheques are in situation 2, the one the test then tries to delete.
  InsereCheque(db.connection(), 1, 1, "000501", nullptr, 0, 2);
  InsereCheque(db.connection(), 2, 1, "000502", nullptr, 0, 2);
  abre(true);
  ASSERT_TRUE(f->Tb_SituacaoCheque.Locate("CDSITUACAO", 2));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar o registro ?");
  const QString recusa = caixas.last().text;
  // The message names one cheque, and which of the two comes first isn't fixed, so either number
  // is accepted.
  EXPECT_TRUE(recusa == "Impossível apagar! Situação usada no cheque Nº 000501 !" ||
              recusa == "Impossível apagar! Situação usada no cheque Nº 000502 !")
      << recusa.toStdString();
  EXPECT_EQ(linhas("SITUACAOCHEQUE"), 2);
}

// ---- Return reasons

TEST_F(CadAlinea, TelaEChaveDoProcedimento) {
  abre(true);
  EXPECT_EQ(f->caption(), "Cadastro de Alínea de Cheque");
  EXPECT_EQ(f->PageControl->tabText(0), "Consulta");
  EXPECT_EQ(f->PageControl->tabText(1), "Cadastro  ");
  EXPECT_EQ(f->Grid->columnTitle("ALINEA"), "ALINEA");
  tecla(Qt::Key_F4);
  // The key is counted from 1 in the empty table and has nothing to do with the code "11" typed
  // below, which goes to ALINEA.
  EXPECT_EQ(f->Tb_Alinea.FieldByName("CDALINEA").AsInteger(), 1);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Alinea);
  digita("11");
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT ALINEA FROM ALINEA WHERE CDALINEA = 1").asString().trimmed(), "11");
}

TEST_F(CadAlinea, SemCodigoAvisaComSuaExclamacao) {
  abre(true);
  tecla(Qt::Key_F4);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (ALÍNEA)");
}

TEST_F(CadAlinea, AlineaDeUmChequeNaoSeApagaEALivreSim) {
  // Key 3 holds code '12' and key 4 holds code '21'. The cheque below is inserted with number 4
  // and code "12", so a check that compared keys would refuse the free reason and let the used one
  // go.
  db->execute("INSERT INTO ALINEA (CDALINEA, ALINEA) VALUES (3, '12')");
  db->execute("INSERT INTO ALINEA (CDALINEA, ALINEA) VALUES (4, '21')");
  // A cheque bounced for reason 12: it carries the code itself; its key-like number is another one.
  InsereCheque(db.connection(), 4, 1, "000777", "12");
  abre(true);
  ASSERT_TRUE(f->Tb_Alinea.Locate("CDALINEA", 3));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    tecla(Qt::Key_F6);
    // Three question marks here, against one in the cheque situations; the texts are compared
    // exactly.
    EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar o registro ???");
    EXPECT_EQ(caixas.last().text, "Impossível apagar! Existe Cheque cadastrado com essa Alínea !!!");
  }
  EXPECT_EQ(linhas("ALINEA"), 2);
  ASSERT_TRUE(f->Tb_Alinea.Locate("CDALINEA", 4));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  tecla(Qt::Key_F6);
  EXPECT_EQ(linhas("ALINEA"), 1);
}

TEST_F(CadAlinea, EscNaoFechaENavegacaoNaoMove) {
  db->execute("INSERT INTO ALINEA (CDALINEA, ALINEA) VALUES (3, '12')");
  db->execute("INSERT INTO ALINEA (CDALINEA, ALINEA) VALUES (4, '21')");
  abre(true);
  // Puts the set on record 1, the position checked after the click on the button.
  f->Tb_Alinea.First();
  tecla(Qt::Key_Escape);
  // Gives a pending close the chance to take effect, so that the form still being there means
  // something.
  Libera();
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->isVisible());
  // A click on a disabled button does nothing, so it is enabled by hand to show that the click
  // itself doesn't move the record.
  f->Ultimo->setEnabled(true);
  f->Ultimo->click();
  EXPECT_EQ(f->Tb_Alinea.RecNo(), 1);
  f->Sair->click();
  Libera();
  // The exit button does close the form, unlike Esc, and the pointer turns null once it is
  // destroyed.
  EXPECT_TRUE(f.isNull());
}

// ---- Group interest

TEST_F(CadJuros, TelaEChaveDoProcedimento) {
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Juros do Grupo de Produtos");
  EXPECT_EQ(f->Grid->columnTitle("PORCENTAGEM"), "PORCENTAGEM *");
  tecla(Qt::Key_F4);
  EXPECT_EQ(f->Tb_Juros.FieldByName("CDJUROS").AsInteger(), 1);
  EXPECT_EQ(QApplication::focusWidget(), f->EDIT_PERCENTUAL);
  // Typed with a decimal comma and stored as 2.5; the comparison below uses Decimal, so no
  // rounding enters into it.
  digita("2,5");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT PORCENTAGEM FROM JUROS WHERE CDJUROS = 1").asDecimal(), plat::Decimal::fromString("2.5"));
}

TEST_F(CadJuros, SemPorcentagemMostraSeuErro) {
  abre(true);
  tecla(Qt::Key_F4);
  ScriptedDialogs caixas;
  // An error box with its own text, where the other two registers show a warning that lists the
  // fields.
  caixas.expectError();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Preencha o campo porcentagem!!!");
  EXPECT_TRUE(f->Editando());
}

TEST_F(CadJuros, TaxaDeUmGrupoNaoSeApagaEALivreSim) {
  db->execute("INSERT INTO JUROS (CDJUROS, PORCENTAGEM) VALUES (1, 2)");
  db->execute("INSERT INTO JUROS (CDJUROS, PORCENTAGEM) VALUES (2, 3)");
  // The group points to rate 1, so that one is refused, while rate 2 has no group and can go.
  db->execute("INSERT INTO GRUPON3 (CDGRUPO3, DESCRICAO, CDJUROS) VALUES (1, 'PNEUS', 1)");
  abre(true);
  ASSERT_TRUE(f->Tb_Juros.Locate("CDJUROS", 1));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    tecla(Qt::Key_F6);
    EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar o registro ???");
    EXPECT_EQ(caixas.last().text, "Impossível apagar! Este juros está sendo usado por algum grupo !!!");
  }
  // Both rates are still stored after the refusal; the next delete brings the count to 1.
  EXPECT_EQ(linhas("JUROS"), 2);
  ASSERT_TRUE(f->Tb_Juros.Locate("CDJUROS", 2));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  tecla(Qt::Key_F6);
  EXPECT_EQ(linhas("JUROS"), 1);
}

// ---- The menu opens every register of the money side

TEST_F(CadJuros, OMenuEOsManipuladoresDaJanelaPrincipalAbremCadaCadastro) {
  // The forms are opened by the main window here and not by abre(), so it needs a connection of
  // its own to the test database.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  // Three registers are opened by the name of their menu item and two through the window's
  // handlers; each entry is run twice in the loop.
  const struct {
    const char* classe;
    std::function<void()> abre;
  } janelas[] = {
      {"TFrmCadBanco", [this] { principal->ExecutaMenu("Cadastro_de_Bancos"); }},
      {"TFrmCadFormaPag", [this] { principal->ExecutaMenu("Cadastro_de_Forma_de_Pgto"); }},
      {"TFrmCadSituacaoCheque", [this] { principal->ExecutaMenu("Cadastro_de_Situacao_de_Cheque"); }},
      {"TFrmCadAlinea", [this] { principal->CadastrodeAlineaClick(); }},
      {"TFrmCadJuros", [this] { principal->CadastrodeJuros1Click(); }},
  };
  for (const auto& j : janelas) {
    SCOPED_TRACE(j.classe);
    j.abre();
    QPointer<QWidget> aberto = Formulario(j.classe);
    ASSERT_TRUE(aberto);
    // Compares the real class of the window, so a form registered under another's name would be
    // noticed.
    EXPECT_EQ(QString::fromLatin1(aberto->metaObject()->className()), j.classe);
    auto* form = qobject_cast<plat::Form*>(aberto.data());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isMdiChild());
    j.abre();  // once only
    EXPECT_EQ(Formulario(j.classe), aberto.data());
  }
  // Ten calls have been made, two for each register, yet only five windows are listed.
  EXPECT_EQ(principal->ItensJanela().size(), 5);
  EXPECT_TRUE(principal->ItemDeMenu("CadastrodeAlinea"));
  EXPECT_TRUE(principal->ItemDeMenu("CadastrodeJuros1"));
  EXPECT_TRUE(principal->FecharTodas1Click());
  // Lets the closed forms be destroyed, so that the lookups below find none of them and the
  // connection is closed only after they are gone.
  Libera();
  for (const auto& j : janelas) EXPECT_EQ(Formulario(j.classe), nullptr) << j.classe;
  principal->DB_Norvane.close();
}
