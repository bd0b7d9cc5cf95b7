// The loyalty rules and prizes registers driven offscreen as child windows of the main window over
// a real database: keys from the generators, the single enabled rule of events 1 to 4, several
// rules of events 5 and 6, the quantity and amount that the sales divide by, the product chosen in
// the picker (scripted through a stand-in registered under the picker's name), the groups that
// follow the event, the delete question and the navigation buttons that follow the current row.
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "CatalogoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadFormaPontuacao.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/customers_products/UCadPremiacao.h"
#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Both fixtures drive a register form through its function keys and then check the dataset, the
// widgets and the stored rows. F4 starts a record, F5 edits the current one, F6 deletes, F7 saves
// and F8 cancels. TTesteDeCadastro supplies the database `db`, the open form `f` and `tecla`, so a
// SetUp inserts its rows first, then starts the main window, and opens the form last. Boxes and
// modal windows have to be scripted before the key or click that raises them. A refused save
// leaves the form in edit, and a test has to correct or cancel it before going on.
struct UCadFormaPontuacaoTela : TTesteDeCadastro<TFrmCadFormaPontuacao> {
  void SetUp() override {
    // The catalogue goes in before the rules because rule 9 names its product 10.
    InsereCatalogoDeTeste(db.connection());
    // Rule 4 is the enabled rule of event 2 that the uniqueness test collides with. With rule 9
    // below, a test starts from two stored rules.
    db->execute("INSERT INTO PONTFORMA (CDPONTFORMA, DESCRICAO, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, "
                "HABILITADO) VALUES (4, 'INDICOU AMIGO', 2, 50, '2027-06-30', 90, 'S')");
    db->execute("INSERT INTO PONTFORMA (CDPONTFORMA, DESCRICAO, CDPONTEVENTO, PONTUACAO, VALIDADE, DIASUTILPONT, "
                "HABILITADO, CDPRODUTO, QUANTIDADE) VALUES (9, 'FILTRO EM DOBRO', 5, 10, '2027-06-30', 30, 'S', 10, 2)");
    IniciaPrincipal();
    abre();
  }
  void TearDown() override {
    RemoveRegistroFormulario(QStringLiteral("TFrmEscolheProduto"));
    TTesteDeCadastro::TearDown();
  }
  plat::ClientDataSet& tb() { return f->Tb_FormaPontuacao; }
  // Writes straight to the dataset field of the current record, so the edit controls get no user
  // event. A test that needs a control's reaction calls the handler itself, as with
  // LKP_EVENTOChange.
  void campo(const char* nome, const plat::Value& v) { tb().FieldByName(QString::fromLatin1(nome)).SetValue(v); }
  // A new rule typed up to the save.
  void nova(const char* descricao, int evento, int pontos, const char* habilitado = "S") {
    // QUANTIDADE and VALOR are left unset: for event 5 or 6 the caller fills the matching one
    // before F7, or the save is refused.
    tecla(Qt::Key_F4);
    campo("DESCRICAO", descricao);
    campo("CDPONTEVENTO", evento);
    campo("PONTUACAO", pontos);
    campo("VALIDADE", QDate(2027, 1, 31));
    campo("DIASUTILPONT", 30);
    campo("HABILITADO", habilitado);
  }
  // Counts stored rows, so a record still being edited does not show here.
  int regras() { return int(db->scalar("SELECT COUNT(*) FROM PONTFORMA").asInt()); }
};

}  // namespace

TEST_F(UCadFormaPontuacaoTela, CriacaoEGrade) {
  EXPECT_EQ(f->caption(), "Cadastro de Forma de Pontuacao");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO").toStdString(), "DESCRIÇÃO DA FORMA DE PONTUAÇÃO");
  EXPECT_EQ(f->Grid->columnTitle("DIASUTILPONT"), "PRAZO UTIL.");
  EXPECT_EQ(f->Edit_DiasUtil->toolTip(), "Quantidade de dias que o Cliente pode utilizar uma pontuação adquirida.");
  EXPECT_EQ(f->Tb_Evento.RecordCount(), 6);
  EXPECT_FALSE(f->Painel_Dados->isEnabled());
}

TEST_F(UCadFormaPontuacaoTela, NovaRegraTomaAChaveDoGeradorEComecaNoEventoUm) {
  tecla(Qt::Key_F4);
  EXPECT_EQ(tb().FieldByName("CDPONTEVENTO").AsInteger(), 1);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Pontuacao);
  // The key is already there before the save, and it is kept to find the stored row afterwards.
  const int chave = tb().FieldByName("CDPONTFORMA").AsInteger();
  EXPECT_GT(chave, 0);
  EXPECT_NE(chave, 4);
  // VALIDADE and DIASUTILPONT stay as F4 left them, and the save is still accepted.
  campo("DESCRICAO", "ATIVOU");
  campo("PONTUACAO", 100);
  campo("HABILITADO", "S");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM PONTFORMA WHERE CDPONTFORMA = :C", {{"C", chave}}).asString(), "ATIVOU");
}

TEST_F(UCadFormaPontuacaoTela, SoUmaRegraHabilitadaPorEventoDeUmAQuatro) {
  ScriptedDialogs caixas;
  caixas.expectWarning();
  nova("OUTRA INDICACAO", 2, 30);
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Para os eventos de Cadastro, Indicação, Atualização e Quitação só é permitido\r"
                                "uma única Forma de Pontuação habilitada!");
  EXPECT_TRUE(f->Editando());
  // Disabled it is accepted ...
  campo("HABILITADO", "N");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(regras(), 3);
  // ... and enabling it later is refused while the first stays enabled.
  caixas.expectWarning();
  // F5 acts on the current row, which is still the rule just saved as disabled.
  tecla(Qt::Key_F5);
  campo("HABILITADO", "S");
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, MensagemFormaPontuacaoUnica);
  EXPECT_TRUE(f->Editando());
  tecla(Qt::Key_F8);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PONTFORMA WHERE CDPONTEVENTO = 2 AND HABILITADO = 'S'").asInt(), 1);
  // The enabled rule itself saves again.
  ASSERT_TRUE(tb().Locate("CDPONTFORMA", 4));
  // The uniqueness check must leave out the record being saved, or rule 4 would collide with
  // itself.
  tecla(Qt::Key_F5);
  campo("PONTUACAO", 55);
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT PONTUACAO FROM PONTFORMA WHERE CDPONTFORMA = 4").asInt(), 55);
}

TEST_F(UCadFormaPontuacaoTela, VariasRegrasDosEventosCincoESeis) {
  // Rule 9 is already enabled for event 5, so accepting this one shows that the limit stops at
  // event 4.
  nova("CORREIA", 5, 20);
  campo("CDPRODUTO", 11);
  campo("QUANTIDADE", 1);
  tecla(Qt::Key_F7);
  nova("COMPRA NO CARTAO", 6, 5);
  campo("VALOR", "100");
  campo("FORMAPAGAMENTO", "C");
  tecla(Qt::Key_F7);
  nova("COMPRA EM DINHEIRO", 6, 8);
  campo("VALOR", "50");
  campo("FORMAPAGAMENTO", "D");
  tecla(Qt::Key_F7);
  // The two rules of SetUp plus the three saved here.
  EXPECT_EQ(regras(), 5);
}

TEST_F(UCadFormaPontuacaoTela, QuantidadeEValorAbaixoDeUmSaoRecusados) {
  // An empty value counts as below the minimum. The quantity is tried at exactly 1, which passes,
  // while 0.99 and 1.5 bracket the limit for the amount.
  const struct {
    int evento;
    const char* coluna;
    plat::Value valor;
    bool aceita;
  } casos[] = {{5, "QUANTIDADE", plat::Value(), false}, {5, "QUANTIDADE", "0.5", false}, {5, "QUANTIDADE", 1, true},
               {6, "VALOR", plat::Value(), false},      {6, "VALOR", "0.99", false},     {6, "VALOR", "1.5", true}};
  // Starts at 2 and rises only on the accepted cases, so it ends at 4.
  int esperadas = regras();
  for (const auto& c : casos) {
    // A new script for each case keeps last() from returning an earlier case's box.
    ScriptedDialogs caixas;
    if (!c.aceita) caixas.expectWarning();
    nova("REGRA DE VENDA", c.evento, 3);
    campo(c.coluna, c.valor);
    tecla(Qt::Key_F7);
    if (c.aceita) {
      ++esperadas;
      EXPECT_FALSE(f->Editando());
    } else {
      EXPECT_EQ(caixas.last().text, c.evento == 5 ? MensagemQuantidadeMinima : MensagemValorMinimo);
      EXPECT_TRUE(f->Editando());
      // Cancels the refused record so that the next case's F4 starts a new one.
      tecla(Qt::Key_F8);
    }
    EXPECT_EQ(regras(), esperadas) << c.coluna << " " << c.valor.asString().toStdString();
  }
}

TEST_F(UCadFormaPontuacaoTela, PontuacaoOuDescricaoVaziasSaoRecusadas) {
  ScriptedDialogs caixas;
  // The two refusals come in a fixed order: the empty description stops the first save, and the
  // points are reported only once it is filled.
  caixas.expectWarning().expectWarning();
  tecla(Qt::Key_F4);
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.shown()[0].text, "Preencha os campos! (Campos marcados com *)");
  campo("DESCRICAO", "SEM PONTOS");
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, MensagemPontuacaoVazia);
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(regras(), 2);
}

TEST_F(UCadFormaPontuacaoTela, ProdutoEscolhidoNoPickerECancelarMantemOAnterior) {
  // A bare form is enough, because the choice travels through the globals CdProdutoEscolhido and
  // DescProdutoEscolhido, which the script sets in the picker's place.
  RegistraFormulario(QStringLiteral("TFrmEscolheProduto"), [] { return new plat::Form; });
  ASSERT_TRUE(tb().Locate("CDPONTFORMA", 9));
  EXPECT_FALSE(f->Gb_VendaProdutos->isHidden());
  EXPECT_TRUE(f->Gb_Venda->isHidden());
  // The product combo stays disabled even on an event 5 rule; the product is chosen with the
  // button.
  EXPECT_FALSE(f->LKP_PRODUTO->isEnabled());
  tecla(Qt::Key_F5);
  {
    ModalScript modais;
    modais.then([](QWidget*) {
      CdProdutoEscolhido = 13;
      DescProdutoEscolhido = QStringLiteral("BOMBA D AGUA");
    });
    QTest::mouseClick(f->btn_escolheProduto, Qt::LeftButton);
  }
  EXPECT_EQ(tb().FieldByName("CDPRODUTO").AsInteger(), 13);
  EXPECT_EQ(f->LKP_PRODUTO->currentText(), "BOMBA D AGUA");
  {
    ModalScript modais;
    modais.then([](QWidget*) {});  // left without choosing
    QTest::mouseClick(f->btn_escolheProduto, Qt::LeftButton);
  }
  EXPECT_EQ(tb().FieldByName("CDPRODUTO").AsInteger(), 13);
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT CDPRODUTO FROM PONTFORMA WHERE CDPONTFORMA = 9").asInt(), 13);
}

TEST_F(UCadFormaPontuacaoTela, GruposSeguemOEventoEOProdutoGuardadoFica) {
  ASSERT_TRUE(tb().Locate("CDPONTFORMA", 9));
  tecla(Qt::Key_F5);
  campo("CDPONTEVENTO", 6);
  // Called by hand because the field was written through the dataset.
  f->LKP_EVENTOChange();
  EXPECT_TRUE(f->Gb_VendaProdutos->isHidden());
  EXPECT_FALSE(f->Gb_Venda->isHidden());
  campo("CDPONTEVENTO", 1);
  f->LKP_EVENTOChange();
  EXPECT_TRUE(f->Gb_VendaProdutos->isHidden());
  EXPECT_TRUE(f->Gb_Venda->isHidden());
  campo("HABILITADO", "N");
  tecla(Qt::Key_F7);
  // Moving from event 5 to 1 hides the product group but does not clear its fields, so product 10
  // and quantity 2 are still stored.
  const plat::Record r = *db->queryOne("SELECT CDPRODUTO, QUANTIDADE FROM PONTFORMA WHERE CDPONTFORMA = 9");
  EXPECT_EQ(r["CDPRODUTO"].asInt(), 10);
  EXPECT_EQ(r["QUANTIDADE"].asDecimal(), plat::Decimal(2));
}

TEST_F(UCadFormaPontuacaoTela, DeletarPerguntaComUmaInterrogacao) {
  ASSERT_TRUE(tb().Locate("CDPONTFORMA", 4));
  ScriptedDialogs caixas;
  // The answers are used in order: No for the first F6, which keeps both rules, and Yes for the
  // second.
  caixas.expect(DialogKind::Confirmation, DialogResult::No).expect(DialogKind::Confirmation, DialogResult::Yes);
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.last().text, "Deseja realmente deletar o registro ?");
  EXPECT_EQ(regras(), 2);
  tecla(Qt::Key_F6);
  EXPECT_EQ(regras(), 1);
}

TEST_F(UCadFormaPontuacaoTela, BotoesDeNavegacaoSeguemALinhaAtual) {
  // With two rules, Last and First land on the two ends, where the buttons leading further must be
  // disabled.
  tb().Last();
  EXPECT_FALSE(f->Proximo->isEnabled());
  EXPECT_FALSE(f->Ultimo->isEnabled());
  EXPECT_TRUE(f->Primeiro->isEnabled());
  tb().First();
  EXPECT_FALSE(f->Primeiro->isEnabled());
  EXPECT_TRUE(f->Proximo->isEnabled());
}

// ---- Prizes --------------------------------------------------------------------------------------

namespace {

// Needs no product catalogue, since the prize row names no product. Prize 1 is the row that must
// survive the insert and delete below.
struct UCadPremiacaoTela : TTesteDeCadastro<TFrmCadPremiacao> {
  void SetUp() override {
    db->execute("INSERT INTO PONTPREMIACAO (CDPONTPREMIACAO, DESCRICAO, PONTUACAO, VALIDADE, HABILITADO) "
                "VALUES (1, 'CANECA', 100, '2027-01-31', 'S')");
    IniciaPrincipal();
    abre();
  }
  int premios() { return int(db->scalar("SELECT COUNT(*) FROM PONTPREMIACAO").asInt()); }
};

}  // namespace

TEST_F(UCadPremiacaoTela, InsereGravaEDeleta) {
  EXPECT_EQ(f->caption(), "Cadastro de Premiação");
  EXPECT_EQ(f->Grid->columnTitle("DESCRICAO"), "DESCRIÇÃO DA PREMIAÇÃO");
  tecla(Qt::Key_F4);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_Pontuacao);
  const int chave = f->Tb_premiacao.FieldByName("CDPONTPREMIACAO").AsInteger();
  EXPECT_NE(chave, 1);
  ScriptedDialogs caixas;
  // As with the rules, the missing description is refused first and the missing points second.
  caixas.expectWarning().expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.shown()[0].text, "Preencha os campos! (DESCRIÇÃO DA PREMIAÇÃO)");
  f->Tb_premiacao.FieldByName("DESCRICAO").SetAsString("CAMISETA");
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, MensagemPontuacaoVazia);
  f->Tb_premiacao.FieldByName("PONTUACAO").SetAsInteger(250);
  f->Tb_premiacao.FieldByName("HABILITADO").SetAsString("S");
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT PONTUACAO FROM PONTPREMIACAO WHERE CDPONTPREMIACAO = :C", {{"C", chave}}).asInt(), 250);
  // Queued only now, after both warnings were used, so the delete question takes this answer.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  // Deletes the current row, the prize just saved, so the count goes from 2 back to 1.
  tecla(Qt::Key_F6);
  EXPECT_EQ(caixas.last().text, PerguntaDeletaRegistroFidelidade);
  EXPECT_EQ(premios(), 1);
}
