// The registers' own rules, offscreen over a real database: the ICMS rate rule judged on the
// percentage as typed, the group and CFOP saves that keep a refused row in edit (Cancelar then
// drops it), the CFOP catalogue filling code and description, the term's single option, the
// billing place's branch stored without its dash and a bank added from its bank box.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UCadCFOP.h"
#include "norvane/customers_products/UCadGrupoProduto.h"
#include "norvane/customers_products/UCadICMS.h"
#include "norvane/customers_products/UCadLocalCobranca.h"
#include "norvane/customers_products/UCadPrazo.h"
#include "norvane/customers_products/U_CadastrosAuxiliares.h"
#include "norvane/receivables/UCadBanco.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Qt emits activated only when the user picks a row, so setCurrentIndex alone would leave the
// form's handlers idle. The index moves first, so a handler that reads the current row finds the
// new one.
void EscolheLinha(QComboBox* Lista, int Linha) {
  Lista->setCurrentIndex(Linha);
  emit Lista->activated(Linha);
}
// Focus comes first and the text goes in key by key, so what the field does on each keystroke
// happens as it would for a user. Setting the text directly would bypass that.
void Digita(QWidget* Campo, const char* Texto) {
  Campo->setFocus();
  QTest::keyClicks(Campo, QString::fromUtf8(Texto));
}

struct CasoICMS {
  const char* Situacao;  // as the list shows it
  // Typed with a decimal comma: "0,4" is expected back from the database as "0.40".
  const char* Digitado;
  const char* Guardado;  // as the database reads it back
  const char* Aviso;     // empty: no box
};

class RegraICMS : public TTesteDeCadastro<TFrmCadICMS>, public ::testing::WithParamInterface<CasoICMS> {
 protected:
  void SetUp() override { IniciaPrincipal(); }
};

}  // namespace

// Types a new rate, picks the situation and saves with F7, then compares the box shown and the
// stored percentage with the case.
TEST_P(RegraICMS, PercentualJulgadoComoDigitado) {
  const CasoICMS& c = GetParam();
  abre(true);
  tecla(Qt::Key_F4);
  Digita(f->Edit_Descricao, "aliquota");
  Digita(f->Edit_Percentual, c.Digitado);
  EscolheLinha(f->Cbox_Situacao, f->Cbox_Situacao->findText(QString::fromUtf8(c.Situacao)));
  // The script must exist before F7, because the box opens during the save itself.
  ScriptedDialogs caixas;
  if (*c.Aviso) caixas.expectInformation();
  tecla(Qt::Key_F7);
  // This holds for each case, with or without a box: the rule replaces the percentage and lets the
  // save finish, unlike the group and CFOP saves, which keep the row in edit.
  EXPECT_FALSE(f->Editando());
  if (*c.Aviso) {
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.Aviso));
  } else {
    EXPECT_TRUE(caixas.shown().empty());
  }
  // The cast returns the number as text with its two decimals, so 0.40 is compared exactly and not
  // as a binary fraction. The rate is looked up by key 1, the first one drawn.
  EXPECT_EQ(db->scalar("SELECT CAST(PERCENTUAL AS VARCHAR(20)) FROM ICMS WHERE CDICMS = 1").asString(), c.Guardado);
}

// The 0,4 rows guard against rounding before judging. Were 0,4 cut to 0, TRIBUTADO would be taken
// for empty and become 17.00, and ISENTO would pass without its box. As typed, TRIBUTADO keeps
// 0.40, while ISENTO shows the message and stores 0.00.
INSTANTIATE_TEST_SUITE_P(
    UCadICMS, RegraICMS,
    ::testing::Values(CasoICMS{"TRIBUTADO", "0", "17.00", "PRODUTOS TRIBUTARIOS NAO PODE TER PERCENTUAL NULO"},
                      CasoICMS{"TRIBUTADO", "0,4", "0.40", ""}, CasoICMS{"TRIBUTADO", "17", "17.00", ""},
                      CasoICMS{"ISENTO", "0", "0.00", ""},
                      CasoICMS{"ISENTO", "0,4", "0.00", "ESTA SITUAÇÃO TRIBUTARIA SÓ ACEITA PORCENTAGEM = 0"},
                      CasoICMS{"ISENTO", "17", "0.00", "ESTA SITUAÇÃO TRIBUTARIA SÓ ACEITA PORCENTAGEM = 0"}));

// Calls the rule directly, with no form or database. For "N" and a zero percentage it returns no
// message and hands the zero back, so the 17 that TRIBUTADO receives is not applied here.
TEST(UCadICMSRegra, SemMensagemGuardaOPercentual) {
  const TRegraICMS r = RegraPercentualICMS("N", plat::Decimal());
  EXPECT_TRUE(r.Mensagem.isEmpty());
  EXPECT_TRUE(r.Percentual.isZero());
}

namespace {
struct UCadGrupoProdutoTeste : TTesteDeCadastro<TFrmCadGrupoN1> {
  // The group is stored before the form opens, so the description typed later meets a row that
  // already exists.
  void SetUp() override {
    db->execute("INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (1, 'PECAS')");
    IniciaPrincipal();
  }
};
}  // namespace

TEST_F(UCadGrupoProdutoTeste, GrupoRepetidoFicaEmEdicaoECancelarORetira) {
  abre(true);
  tecla(Qt::Key_F4);
  // Typed in lower case on purpose: the field turns it into "PECAS", which then matches the stored
  // group. The check after the save confirms that the typed text is still there.
  digita("pecas");
  ScriptedDialogs caixas;
  caixas.expectInformation();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Verifique se Já Existe esse Grupo Cadastrado");
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(f->Edit_Descricao->text(), "PECAS");
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f->Editando());
  // Both sides are counted: the form's dataset must have dropped the pending row, and the table
  // must never have received it.
  EXPECT_EQ(f->Tb_Grupo.RecordCount(), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM GRUPON1").asInt(), 1);
}

namespace {
struct UCadCFOPTeste : TTesteDeCadastro<TFrmCadCFOP> {
  // Besides supplying the code to be repeated, this row takes key 1, so the next CFOP added gets
  // key 2.
  void SetUp() override {
    db->execute("INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, TIPO, ISENTO) VALUES (1, '5102', 'VENDA', 'S', 'N')");
    IniciaPrincipal();
  }
};
}  // namespace

TEST_F(UCadCFOPTeste, ImportacaoPreencheCodigoEDescricaoDoCatalogo) {
  abre(true);
  // Row 0 is the blank one, so a count above 1 means that at least one catalogue entry was loaded.
  ASSERT_GT(f->lkp_importacfop->count(), 1);
  EXPECT_EQ(f->lkp_importacfop->itemText(0), QString());
  tecla(Qt::Key_F4);
  const int linha = f->lkp_importacfop->findData(QStringLiteral("5405"));
  // findData gives -1 for a missing code and 0 would be the blank row, so only a positive row is a
  // real entry.
  ASSERT_GT(linha, 0);
  EscolheLinha(f->lkp_importacfop, linha);
  EXPECT_EQ(f->Tb_CFOP.FieldByName("CFOP").AsString(), "5405");
  EXPECT_TRUE(f->Tb_CFOP.FieldByName("DESCRICAO").AsString().startsWith("VENDA DE MERCADORIA ADQUIRIDA"));
  // The list goes back to its blank row once the fields are filled: it is a tool for filling, and
  // the choice lives in the record.
  EXPECT_EQ(f->lkp_importacfop->currentIndex(), 0);
  tecla(Qt::Key_F7);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CFOP WHERE CFOP = '5405'").asInt(), 1);
}

TEST_F(UCadCFOPTeste, CatalogoTemOsCodigosDeCadaGrupo) {
  // Entries within the state, from other states and abroad; exits within, to other states, abroad.
  const struct {
    int Codigo;
    const char* Inicio;
  } codigos[] = {{1118, "COMPRA DE MERCADORIA PARA COMERCIALIZAÇÃO PELO ADQUIRENTE"},
                 {2949, "OUTRA ENTRADA DE MERCADORIA"},
                 {3127, "COMPRA PARA INDUSTRIALIZAÇÃO SOB O REGIME DE DRAWBACK"},
                 {5667, "VENDA DE COMBUSTÍVEL OU LUBRIFICANTE A CONSUMIDOR"},
                 {6108, "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, DESTINADA A NÃO"},
                 {6404, "VENDA DE MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA"},
                 {7358, "PRESTAÇÃO DE SERVIÇO DE TRANSPORTE"}};
  // A missing code reads as null and stops the test there, before its text is compared. Only the
  // start of each description is checked, and the trace names the code that failed.
  for (const auto& c : codigos) {
    SCOPED_TRACE(c.Codigo);
    const plat::Value d = db->scalar("SELECT DESCRICAO FROM IMPORTACFOP WHERE CODIGO = :C", {{"C", c.Codigo}});
    ASSERT_FALSE(d.isNull());
    EXPECT_TRUE(d.asString().startsWith(QString::fromUtf8(c.Inicio))) << d.asString().toStdString();
  }
  // Codes that exist only within the state have no interstate twin.
  EXPECT_TRUE(db->scalar("SELECT DESCRICAO FROM IMPORTACFOP WHERE CODIGO = 6927").isNull());
}

TEST_F(UCadCFOPTeste, CodigoRepetidoFicaEmEdicaoComOCursorNoCodigo) {
  abre(true);
  tecla(Qt::Key_F4);
  digita("5102");
  ScriptedDialogs caixas;
  caixas.expectInformation();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Este CFOP já está cadastrado no Banco de Dados!!!");
  EXPECT_TRUE(f->Editando());
  // The cursor must be back on the code, with the refused text kept, so that the user can correct
  // it at once.
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_CFOP);
  EXPECT_EQ(f->Edit_CFOP->text(), "5102");
  tecla(Qt::Key_F8);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(f->Tb_CFOP.RecordCount(), 1);
}

TEST_F(UCadCFOPTeste, AdicionarPorOutraJanelaAbreUmNovoCodigoModal) {
  plat::Connection* conn = &db.connection();
  // The dialog is created by name through the registry, so the factory is replaced by one that
  // opens the form on this test's database.
  RegistraFormulario("TFrmCadCFOP", [conn] { return new TFrmCadCFOP(conn); });
  // The steps are queued beforehand because the call that opens the dialog does not return until
  // the dialog closes.
  ModalScript modais;
  modais.then<TFrmCadCFOP>([](TFrmCadCFOP* d) {
    EXPECT_FALSE(d->isMdiChild());
    EXPECT_EQ(d->Tb_CFOP.State(), plat::DataSetState::Insert);
    // The dialog opens already inserting, with key 2, since the seeded CFOP holds key 1.
    EXPECT_EQ(d->Tb_CFOP.FieldByName("CDCFOP").AsInteger(), 2);
    d->Edit_CFOP->setFocus();
    QTest::keyClicks(d->Edit_CFOP, "1102");
    QTest::keyClick(d->Edit_CFOP, Qt::Key_F7);
    // F7 saves and Escape closes. Without the Escape the modal call would go on waiting.
    QTest::keyClick(d->Edit_CFOP, Qt::Key_Escape);
  });
  EXPECT_TRUE(InsereRegistroPorDialogo("TFrmCadCFOP"));
  Libera();
  // Zero pending steps shows that the dialog really appeared. Otherwise the checks inside the
  // script would be skipped without failing.
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CFOP WHERE CFOP = '1102'").asInt(), 1);
  // The registry is shared beyond this test and the factory above holds a pointer to this test's
  // connection, so the plain factory is put back.
  RegistraFormulario("TFrmCadCFOP", [] { return new TFrmCadCFOP(); });
}

namespace {
// The helpers read the dataset fields and not the controls, so they show what would be saved. An
// absent day is null, not zero.
struct UCadPrazoTeste : TTesteDeCadastro<TFrmCadPrazo> {
  void SetUp() override { IniciaPrincipal(); }
  QString semanal() { return f->Tb_Prazo.FieldByName("SEMANAL").AsString(); }
  bool semDia() { return f->Tb_Prazo.FieldByName("PRAZO").IsNull(); }
  QString finalMes() { return f->Tb_Prazo.FieldByName("FINALMES").AsString(); }
};
}  // namespace

// Walks through the three options in turn, each choice clearing the one before: day 10, then
// Tuesday, which empties the day, then end of month, which empties the weekday.
TEST_F(UCadPrazoTeste, UmaSoOpcaoFicaEscolhida) {
  abre(true);
  tecla(Qt::Key_F4);
  digita("prazo");
  // Row 0 is blank, so the row number equals the day: row 10 stores 10.
  EscolheLinha(f->Cbox_mes, 10);
  EXPECT_EQ(f->Tb_Prazo.FieldByName("PRAZO").AsInteger(), 10);
  EscolheLinha(f->Cbox_Semana, 2);
  EXPECT_TRUE(semDia());
  EXPECT_EQ(semanal(), "TERÇA-FEIRA");
  EXPECT_EQ(finalMes(), "N");
  EXPECT_EQ(f->Cbox_mes->currentIndex(), 0);
  f->CBox_FimMes->click();
  EXPECT_TRUE(semDia());
  EXPECT_TRUE(semanal().isEmpty());
  EXPECT_EQ(finalMes(), "S");
  EXPECT_EQ(f->Cbox_Semana->currentText(), QString());
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  // The unused options must be stored as null. An empty weekday or a day 0 would not be counted
  // here.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRAZOS WHERE FINALMES = 'S' AND PRAZO IS NULL AND SEMANAL IS NULL").asInt(), 1);
}

TEST_F(UCadPrazoTeste, SemNenhumaOpcaoRecusaComOAviso) {
  abre(true);
  tecla(Qt::Key_F4);
  digita("prazo");
  ScriptedDialogs caixas;
  // This refusal is a warning box, whereas the repeated group and CFOP use an information box.
  caixas.expectWarning();
  tecla(Qt::Key_F7);
  EXPECT_EQ(caixas.last().text, "Preencha os campos! (Descrição e Dia do Mês ou da Semana)");
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRAZOS").asInt(), 0);
}

namespace {
struct UCadLocalCobrancaTeste : TTesteDeCadastro<TFrmCadLocalCobranca> {
  void SetUp() override {
    // The bank must exist before the form opens, so that its list can offer it.
    db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BANCO DO BRASIL')");
    IniciaPrincipal();
  }
};
}  // namespace

TEST_F(UCadLocalCobrancaTeste, AgenciaGuardaOsCincoDigitosEOBancoEscolhido) {
  abre(true);
  tecla(Qt::Key_F4);
  digita("londrina");
  Digita(f->Edit_Agencia, "12345");
  // The dash belongs to the display only: 12345 is shown as 1234-5 and the table receives the five
  // digits.
  EXPECT_EQ(f->Edit_Agencia->displayText(), "1234-5");
  EscolheLinha(f->Lkp_Banco, f->Lkp_Banco->findText("BANCO DO BRASIL"));
  tecla(Qt::Key_F7);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT AGENCIA FROM LOCALCOBRANCA WHERE CDLOCALCOBRANCA = 1").asString(), "12345");
  EXPECT_EQ(db->scalar("SELECT CDBANCO FROM LOCALCOBRANCA WHERE CDLOCALCOBRANCA = 1").asInt(), 1);
  EXPECT_EQ(f->Tb_LocalCobranca.FieldByName("NOMEBANCO").AsString(), "BANCO DO BRASIL");
}

TEST_F(UCadLocalCobrancaTeste, CadastrarBancoOfereceONovoBancoNaHora) {
  plat::Connection* conn = &db.connection();
  RegistraFormulario("TFrmCadBanco", [conn] { return new TFrmCadBanco(conn); });
  abre(true);
  // Queued before the menu item is triggered, since the bank form runs modally inside that call.
  ModalScript modais;
  modais.then<TFrmCadBanco>([](TFrmCadBanco* d) {
    d->Edit_Descricao->setFocus();
    QTest::keyClicks(d->Edit_Descricao, "sicredi");
    QTest::keyClick(d->Edit_Descricao, Qt::Key_F7);
    QTest::keyClick(d->Edit_Descricao, Qt::Key_Escape);
  });
  f->MenuItem4->trigger();
  Libera();
  EXPECT_EQ(modais.pending(), 0);
  // findText gives -1 when nothing matches, so 0 or more means the new bank is in the list without
  // reopening the form. It is searched in capitals although typed in lower case.
  EXPECT_GE(f->Lkp_Banco->findText("SICREDI"), 0);
  // Puts back the plain factory, for the same reason as in the CFOP test: the other one points at
  // this test's connection.
  RegistraFormulario("TFrmCadBanco", [] { return new TFrmCadBanco(); });
}
