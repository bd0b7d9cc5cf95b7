// The employee register driven offscreen over a real database: the save's checks in their order
// and the record kept in edit on a refusal, the dismissed employee, the registration date, the
// time-clock tab with the simulated fingerprint reader (enrolments stored only by its "Gravar",
// whole or not at all), the dismissal through the tab, the lists with their headings and totals,
// and the menu opening every staff window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/uGrFingerBiblioteca.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/staff/UCadDigitalFunc.h"
#include "norvane/staff/UCadFuncionario.h"
#include "norvane/staff/UCadImpostoFuncao.h"
#include "norvane/staff/UFuncionarios.h"
#include "norvane/staff/UImpFichaCadFuncionario.h"
#include "platform/biometrics/FingerprintTemplate.h"
#include "platform/biometrics/SimulatedReader.h"
#include "platform/data/Decimal.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Runs the employee register with its clock fixed and its fingerprint reader replaced, so dates
// and enrolments come out the same on each run. A test inserts rows by SQL, opens the form with
// abreRegistro, moves to a row with vaiPara, writes fields through campo and calls the handlers
// directly. Modal windows and dialogs are answered by scripts queued before the call that opens
// them. Results are then read twice, from the form's datasets and from the database, because the
// two must differ while changes are pending and agree after a save. The menu fixture at the end
// does without this reader and clock.
Decimal Dec(const char* t) { return Decimal::fromString(t); }

class CadFuncionario : public TTesteDeCompras<TFrmCadFuncionario> {
 protected:
  // Owned by the fixture: created in SetUp and deleted in TearDown, after the earlier device is
  // back in place.
  plat::bio::SimulatedReader* leitor = nullptr;
  // The device DefineLeitor handed back when the simulated one went in; it is kept so that
  // TearDown can restore it.
  plat::bio::ReaderDevice* anterior = nullptr;

  // The reader, the pause and the clock are set before the base SetUp, so whatever it starts
  // already finds them. The data follows, since it needs the database the base provides.
  void SetUp() override {
    leitor = new plat::bio::SimulatedReader;
    anterior = plat::bio::DefineLeitor(leitor);
    PausaAposCaptura = 0;
    // The expected results hang on this day: a vacation due on 2026-03-01 is overdue, one due on
    // 2027-01-10 is not, and the prints carry 21/03/2026. Moving the clock means going over those
    // dates too.
    plat::Clock::set(QDate(2026, 3, 21), QTime(10, 0));
    TTesteDeCompras::SetUp();
    db->execute("UPDATE EMPRESA SET CIDADE = 'FEIRA DE SANTANA', NOMEFANTASIA = 'OFICINA DO TESTE'");
    db->execute("UPDATE CONFIGURACAO SET QUANTSALFERIAS = 1, VALSALARIOMINIMO = 1500");
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    // The two salaries add up to the 2100,50 that the salary list must print when there is one
    // employee in each function.
    db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (2, 'VENDEDOR', 900.50, 'VE')");
  }
  // The print viewer goes first, as it may still hold references to locals of a test that has
  // ended. The base then tears down while the simulated reader still exists, and the reader is
  // deleted only once the earlier device is back, so that no dangling pointer stays installed.
  void TearDown() override {
    DefineVisualizadorFinanceiro({});
    TTesteDeCompras::TearDown();
    plat::bio::DefineLeitor(anterior);
    delete leitor;
    // Written back as a fixed value, not one saved in SetUp, so it has to follow the default if
    // that changes.
    PausaAposCaptura = 2000;
    plat::Clock::reset();
  }
  // Writes to the dataset's field and not to the edit on the screen, so a check tied to leaving an
  // edit has to be called by hand, as the registration date test does.
  plat::Field& campo(const char* nome) { return f->Tb_Funcionario.FieldByName(QString::fromLatin1(nome)); }
  // Inserts a complete employee in function 1 with no debt or commission. The last commission
  // payment, 2020-01-01, lies before the admission, which lets a test see the save move it.
  void funcionario(int cd, const char* nome, const char* extra = "") {
    db->execute(std::string("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, CPF, RG, DTADMISSAO, DTINICIOFERIAS, "
                            "DTINICIO13, TIPOFUNC, ENDERECO, BAIRRO, CIDADE, UF, DEBITO, TOTCOMISSAO, "
                            "DTULTIMOPGTOCOMISSAO) VALUES (:C, 1, :N, '52998224725', '123', '2025-01-10', '2026-01-10', "
                            "'2026-01-01', 'CO', 'RUA A', 'CENTRO', 'FEIRA', 'BA', 0, 0, '2020-01-01')"),
                {{"C", cd}, {"N", nome}});
    // extra is an SQL assignment list such as "DEBITO = 10". It runs as a second statement, so it
    // can also override a column the insert has just filled, as with DTINICIO13 = NULL.
    if (*extra) db->execute(std::string("UPDATE FUNCIONARIO SET ") + extra + " WHERE CDFUNC = :C", {{"C", cd}});
  }
  // Everything the save requires, typed into a new row.
  void preenche() {
    campo("NOME").SetAsString(QStringLiteral("JOSE DA SILVA"));
    campo("CPF").SetAsString(QStringLiteral("52998224725"));
    campo("RG").SetAsString(QStringLiteral("1234567"));
    campo("DTADMISSAO").SetAsDate(QDate(2025, 2, 1));
    campo("CDFUNCAO").SetAsInteger(1);
    // A leap day on purpose: the due date falls a year later, in 2029, which has no 29 February.
    campo("DTINICIOFERIAS").SetAsDate(QDate(2028, 2, 29));
    campo("DTINICIO13").SetAsDate(QDate(2026, 1, 1));
    campo("TIPOFUNC").SetAsString(QStringLiteral("CO"));
    campo("ENDERECO").SetAsString(QStringLiteral("RUA DAS FLORES"));
    campo("BAIRRO").SetAsString(QStringLiteral("CENTRO"));
    // City and state are filled just when empty. A new row already carries proposed values that
    // must survive, while a row made by the user register has none.
    if (campo("CIDADE").IsNull()) campo("CIDADE").SetAsString(QStringLiteral("FEIRA"));
    if (campo("UF").IsNull()) campo("UF").SetAsString(QStringLiteral("BA"));
  }
  // Asks the database and not the form, so rows still held in a cache are not counted.
  long long Conta(const std::string& Sql) { return db->scalar(Sql).asInt(); }
  // ASSERT_TRUE needs a void function and, when it fails, returns from this helper alone; the
  // calling test is marked as failed but runs on.
  void vaiPara(int cd) { ASSERT_TRUE(f->Tb_Funcionario.Locate(QStringLiteral("CDFUNC"), cd)); }
};

TEST_F(CadFuncionario, NovoFuncionarioComValoresIniciaisEGravacaoNaOrdemDasVerificacoes) {
  abreRegistro();
  EXPECT_EQ(f->caption(), "Manutenção de Funcionários");
  f->AdicionarClick();
  EXPECT_EQ(campo("CDFUNC").AsInteger(), 1);
  // Nothing has been typed yet: these values come from AdicionarClick itself, and the city is the
  // one SetUp gave the company.
  EXPECT_EQ(campo("DIASTRAB").AsInteger(), 30);
  EXPECT_EQ(campo("PAGO").AsString(), "N");
  EXPECT_EQ(campo("ENTRAFOLHA").AsString(), "S");
  EXPECT_TRUE(campo("TOTCOMISSAO").AsDecimal().isZero());
  EXPECT_EQ(campo("CIDADE").AsString(), "FEIRA DE SANTANA");
  EXPECT_EQ(campo("UF").AsString(), "BA");
  EXPECT_EQ(campo("UF_RG").AsString(), "BA");
  // The CPF is looked at before any other field: incomplete, then with wrong check digits.
  struct {
    const char* cpf;
    DialogKind tipo;
    const char* texto;
  } cpfs[] = {{"5299822472", DialogKind::Warning, "Digite o CPF completo"},
              {"", DialogKind::Warning, "Digite o CPF completo"},
              {"52998224724", DialogKind::Error, "CPF INVÁLIDO"}};
  // The other fields are still empty, yet the complaint is about the CPF, which shows that it is
  // checked first. In the last case just the final digit is wrong: the weighted sum is 347, 347
  // mod 11 is 6, and 11 - 6 gives 5 where 4 was typed.
  for (const auto& c : cpfs) {
    campo("CPF").SetAsString(QString::fromLatin1(c.cpf));
    ScriptedDialogs caixas;
    caixas.expect(c.tipo, DialogResult::Ok);
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.texto));
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_CPF);
  }
  campo("CPF").SetAsString(QStringLiteral("52998224725"));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    // With a valid CPF the next check is reached. It lists the required fields in one text and
    // puts the focus on the name.
    EXPECT_EQ(caixas.last().text, "Preencha os campos! ((Nome, Data Entrada, Função, RG, Data Férias e Data 13º))");
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_Nome);
  }
  // None of the refused saves may have left a row behind.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNCIONARIO"), 0);
  preenche();
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  const auto r = db->queryOne("SELECT * FROM FUNCIONARIO WHERE CDFUNC = 1");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["DTVENCFERIAS"].asDate(), QDate(2029, 2, 28));  // 29 February: 28 February a year on
  // preenche sets neither the debt nor the two quantities, so their zeros come from the register.
  // The last commission payment takes the admission date that was typed.
  EXPECT_TRUE((*r)["DEBITO"].asDecimal().isZero());
  EXPECT_EQ((*r)["QUANTVALETRANS"].asInt(-1), 0);
  EXPECT_EQ((*r)["QUANTSALFAM"].asInt(-1), 0);
  EXPECT_EQ((*r)["DTULTIMOPGTOCOMISSAO"].asDate(), QDate(2025, 2, 1));
  EXPECT_EQ(f->Lb_SalarioFuncao->text(), "R$ 1200,00");
}

TEST_F(CadFuncionario, DuasEstacoesIncluindoAoMesmoTempoGravamComCodigosDiferentes) {
  abreRegistro();
  f->AdicionarClick();
  ASSERT_EQ(campo("CDFUNC").AsInteger(), 1);  // the code proposed
  preenche();
  // Another workstation stores code 1 meanwhile.
  plat::Connection outra = plat::Connection::attach(db.options());
  // A separate connection commits the same code while the form still holds it. The save is
  // expected to take the next code, 2, without a dialog, and to leave the other station's row
  // untouched.
  outra.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'DA OUTRA ESTACAO')");
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 2").asString(), "JOSE DA SILVA");
  EXPECT_EQ(db->scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 1").asString(), "DA OUTRA ESTACAO");
}

TEST_F(CadFuncionario, AlteradoVoltaAUltimaComissaoParaAEntradaERecusaDoBancoFicaEmEdicao) {
  funcionario(5, "ANA");
  abreRegistro();
  vaiPara(5);
  f->AlterarClick();
  ASSERT_TRUE(f->Editando());
  campo("APELIDO").SetAsString(QStringLiteral("ANINHA"));
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  // The row was inserted with 2020-01-01. The save brings the date up to the admission, although
  // the test changed nothing but the nickname.
  EXPECT_EQ(db->scalar("SELECT DTULTIMOPGTOCOMISSAO FROM FUNCIONARIO WHERE CDFUNC = 5").asDate(), QDate(2025, 1, 10));
  // A text the database cannot keep: one warning, the typed values stay in edit, nothing stored.
  f->AlterarClick();
  campo("APELIDO").SetAsString(QStringLiteral("ANA \u4E2D"));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->GravarClick();
    EXPECT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao));
    // The warning must not show the employee's CPF, even though it is among the values being
    // saved.
    EXPECT_FALSE(caixas.last().text.contains(QStringLiteral("52998224725")));
  }
  EXPECT_TRUE(f->Editando());
  // The dataset keeps the refused text for correction while the table keeps the nickname of the
  // earlier save.
  EXPECT_EQ(campo("APELIDO").AsString(), QStringLiteral("ANA \u4E2D"));
  EXPECT_EQ(db->scalar("SELECT APELIDO FROM FUNCIONARIO WHERE CDFUNC = 5").asString(), "ANINHA");
  // Leaves edit mode, so that the form is not torn down with a change still pending.
  f->CancelarClick();
}

TEST_F(CadFuncionario, DemitidoNaoEAlteradoMasEApagadoSemDividaNemComissao) {
  funcionario(5, "ANA", "DTDEMISSAO = '2026-01-31'");
  funcionario(6, "BIA", "DEBITO = 10");
  // Has just a code and a name, so it also lacks the CPF, the dates and the type that the register
  // demands at a save.
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (7, 'CARLOS DO USUARIO')");  // made by the user register
  abreRegistro();
  vaiPara(5);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->AlterarClick();
    EXPECT_EQ(caixas.last().text, "Funcionário Demitido!!!   Impossível fazer alteração.");
  }
  EXPECT_FALSE(f->Editando());
  vaiPara(6);
  {
    ScriptedDialogs caixas;
    // No confirmation is scripted: a debt, here 10, stops the delete before the question is asked.
    caixas.expectInformation();
    f->DeletarClick();
    EXPECT_EQ(caixas.last().text,
              "Impossível deletar funcionário. Existe débitos ou alguma comissão a pagar a esse funcionário !!!");
  }
  vaiPara(5);
  {
    ScriptedDialogs caixas;
    // Being dismissed blocks altering but not deleting: with no debt and no commission owed, one
    // confirmation is enough.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->DeletarClick();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNCIONARIO WHERE CDFUNC = 5"), 0);
  // The row of the user register is there and is completed like any other.
  vaiPara(7);
  f->AlterarClick();
  ASSERT_TRUE(f->Editando());
  preenche();
  // preenche has just overwritten the name, so it is put back before the save.
  campo("NOME").SetAsString(QStringLiteral("CARLOS DO USUARIO"));
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(db->scalar("SELECT TIPOFUNC FROM FUNCIONARIO WHERE CDFUNC = 7").asString(), "CO");
}

TEST_F(CadFuncionario, DataDeRegistroAntesDaEntradaEApagadaEFicaComOFoco) {
  funcionario(5, "ANA");
  abreRegistro();
  vaiPara(5);
  f->AlterarClick();
  // Ten days before the admission of 2025-01-10, so the exit check has to refuse it.
  campo("DTREGISTRO").SetAsDate(QDate(2024, 12, 31));
  ScriptedDialogs caixas;
  caixas.expectError();
  // Called directly because the date was set in the dataset and the edit never had the focus to
  // lose.
  f->Edit_DtRegistroExit();
  EXPECT_EQ(caixas.last().text, "A Data de Registro não pode ser inferior à Data de Entrada ! ");
  EXPECT_TRUE(campo("DTREGISTRO").IsNull());
  EXPECT_EQ(QApplication::focusWidget(), f->Edit_DtRegistro);
  f->CancelarClick();
}

TEST_F(CadFuncionario, PontoEletronicoSoComAChaveEDigitaisSoComOGravarDaAba) {
  funcionario(5, "ANA");
  abreRegistro();
  EXPECT_FALSE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->TabSheet_Ponto)));
  // The tab's visibility is checked on a fresh form, so the first one is closed and freed before
  // the switch is turned on.
  f->close();
  Libera();
  liga("Funcionario_Usa_PontoEletronico");
  abreRegistro();
  ASSERT_TRUE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->TabSheet_Ponto)));
  db->execute("INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO, ENTRADA1, SAIDA1, CHSEGUNDA, CHTOTAL) "
              "VALUES (3, 'COMERCIAL', '08:00', '12:00', 8, 40)");
  // The working hours were inserted after the form had opened, so its table is opened again to see
  // them.
  f->Tb_Expediente.Close();
  f->Tb_Expediente.Open();
  vaiPara(5);
  leitor->connectReader(QStringLiteral("R1"));
  f->PageControl->setActivePage(f->TabSheet_Ponto);
  // Two fingers enrolled: only in the cache.
  for (int dedo = 0; dedo < 2; ++dedo) {
    ModalScript modais;
    // Two windows are scripted because they nest: Bt_LerDigitalClick, called inside the enrolment
    // window, opens the reader status window, and the second script then places the finger. The
    // reader name must be the one connected above.
    modais.then<TFrmCadDigitalFunc>([&](TFrmCadDigitalFunc* c) {
      EXPECT_EQ(c->caption(), "Cadastro de Impressão Digital de Funcionário");
      // The first pass keeps the finger selected at opening, stored as POLEGAR; the second picks
      // the index finger, stored as INDICADOR. Each pass places a different finger number.
      if (dedo) c->Rb_Indicador->setChecked(true);
      c->Bt_LerDigitalClick();
      EXPECT_TRUE(c->LeituraEfetuada);
      EXPECT_TRUE(c->LbAtencao->text().startsWith(QStringLiteral("Leitura completa. Clique no botão")));
      c->BTSalvarClick();
    });
    modais.then<TFrmBiometriaStatus>([&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 40 + dedo); });
    f->Bt_CadastrarDigitalClick();
  }
  ASSERT_EQ(f->Tb_BiometriaFunc.RecordCount(), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM BIOMETRIAFUNC"), 0);
  // Another workstation stores a fingerprint meanwhile: the keys are taken at the save.
  funcionario(6, "BIA");
  // Takes key 1 for another employee, so the two cached fingerprints must end up with keys 2 and
  // 3.
  db->execute("INSERT INTO BIOMETRIAFUNC (CDBIOMETRIAFUNC, CDFUNC, DESCRICAO) VALUES (1, 6, 'POLEGAR')");
  // The working hours are changed in the same edit, which lets the refusal below show whether the
  // employee row and the fingerprints are stored together.
  f->Tb_Funcionario.Edit();
  campo("CDEXPEDIENTE").SetAsInteger(3);
  // Refused in the fingerprints' apply: nothing stored, one warning, the cache kept.
  db->executeRaw("CREATE EXCEPTION E_TESTE_DIGITAL 'digital recusada'");
  // Refuses fingerprint inserts for employee 5 alone. Updating the employee row would succeed on
  // its own, so finding CDEXPEDIENTE still NULL afterwards proves that the whole save was undone.
  db->executeRaw("CREATE TRIGGER TESTE_DIGITAL FOR BIOMETRIAFUNC ACTIVE BEFORE INSERT POSITION 0 AS "
                 "BEGIN IF (NEW.CDFUNC = 5) THEN EXCEPTION E_TESTE_DIGITAL; END");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->Bt_GravarPontoClick();
    EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao)) << caixas.last().text.toStdString();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM BIOMETRIAFUNC WHERE CDFUNC = 5"), 0);
  EXPECT_TRUE(db->scalar("SELECT CDEXPEDIENTE FROM FUNCIONARIO WHERE CDFUNC = 5").isNull());
  // Both enrolments must still be cached, because the second attempt saves them without asking for
  // the fingers again.
  EXPECT_EQ(f->Tb_BiometriaFunc.RecordCount(), 2);
  // Tried again once the database takes it: all of it.
  db->executeRaw("DROP TRIGGER TESTE_DIGITAL");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_GravarPontoClick();
    EXPECT_EQ(caixas.last().text, "Dados do Ponto Eletrônico Salvos com sucesso!");
  }
  EXPECT_EQ(db->scalar("SELECT CDEXPEDIENTE FROM FUNCIONARIO WHERE CDFUNC = 5").asInt(), 3);
  // The inner query fixes the order, so the joined text can be compared as one string of key and
  // finger.
  EXPECT_EQ(db->scalar("SELECT LIST(CDBIOMETRIAFUNC || ':' || DESCRICAO) FROM (SELECT * FROM BIOMETRIAFUNC "
                       "WHERE CDFUNC = 5 ORDER BY CDBIOMETRIAFUNC)").asString(),
            "2:POLEGAR,3:INDICADOR");
  EXPECT_TRUE(f->Lb_Expediente->text().contains(QStringLiteral("PRIMEIRO PERÍODO: 08:00 - 12:00")));
  // A template of 10,000 bytes with NULs inside is stored byte for byte.
  QByteArray bruto(10000, '\0');
  for (int i = 0; i < bruto.size(); i += 7) bruto[i] = char(i % 251);
  f->Tb_BiometriaFunc.Append();
  // A provisional key is enough here, since the final one is given at the save. For the same
  // reason the stored row is looked up by its description.
  f->Tb_BiometriaFunc.FieldByName(QStringLiteral("CDBIOMETRIAFUNC")).SetAsInteger(f->ProximaChaveProvisoriaDigital());
  f->Tb_BiometriaFunc.FieldByName(QStringLiteral("CDFUNC")).SetAsInteger(5);
  f->Tb_BiometriaFunc.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MÍNIMO"));
  f->Tb_BiometriaFunc.FieldByName(QStringLiteral("DEDO")).SetAsBytes(bruto);
  f->Tb_BiometriaFunc.Post();
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_GravarPontoClick();
  }
  EXPECT_EQ(db->scalar("SELECT DEDO FROM BIOMETRIAFUNC WHERE DESCRICAO = 'MÍNIMO'").asBytes(), bruto);
  // Deleting one goes only with the save; leaving without it stores nothing.
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Bt_ExcluirDigitalClick();
  }
  f->close();
  Libera();
  // The two enrolments and the 10,000-byte template are all still stored: the confirmed deletion
  // was held in the cache and went away with the form.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM BIOMETRIAFUNC WHERE CDFUNC = 5"), 3);
}

TEST_F(CadFuncionario, EnrolarSemLeituraPerguntaEFecharSemGravarNaoGuardaNada) {
  funcionario(5, "ANA");
  liga("Funcionario_Usa_PontoEletronico");
  abreRegistro();
  vaiPara(5);
  leitor->connectReader(QStringLiteral("R1"));
  {
    ModalScript modais;
    modais.then<TFrmCadDigitalFunc>([&](TFrmCadDigitalFunc* c) {
      ScriptedDialogs caixas;
      // Saving without a reading asks first; answering No leads to the warning, and the window
      // stays open for the next step.
      caixas.expect(DialogKind::Confirmation, DialogResult::No).expectWarning();
      c->BTSalvarClick();
      EXPECT_EQ(caixas.last().text, "Verifique se todos os dados estão completos!!");
      caixas.expectInformation();
      c->Bt_LerDigitalClick();  // Esc before a finger: nothing read
      EXPECT_EQ(caixas.last().text, "Erro na leitura! Tente Novamente.");
      c->BT_Cancelar->click();
    });
    // Runs while Bt_LerDigitalClick is waiting in the script above, closing the status window
    // before any finger is placed.
    modais.then<TFrmBiometriaStatus>([&](TFrmBiometriaStatus* d) { QTest::keyClick(d, Qt::Key_Escape); });
    f->Bt_CadastrarDigitalClick();
  }
  EXPECT_EQ(f->Tb_BiometriaFunc.RecordCount(), 0);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_ExcluirDigitalClick();
    EXPECT_EQ(caixas.last().text, "Não existem registros para excluir!");
  }
}

TEST_F(CadFuncionario, DemissaoPelaAbaCalculaGravaEBloqueia) {
  // The debt equals the voucher inserted next, 150, and the missing start date of the 13th salary
  // is there to provoke the second refusal.
  funcionario(5, "JOSE DA SILVA SAURO JUNIOR", "DEBITO = 150, DTINICIO13 = NULL");
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO) VALUES (1, 5, '2026-02-01', 150, 0, 0)");
  abreRegistro();
  vaiPara(5);
  f->PageControl->setActivePage(f->TabSheet_Demissao);
  EXPECT_FALSE(f->Bt_Demitir->isEnabled());
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_CalcularClick();
    EXPECT_EQ(caixas.last().text, "Digite a data de Demissão");
  }
  f->Edit_DtDemissao->setDate(QDate(2026, 3, 20));
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->Bt_CalcularClick();
    EXPECT_EQ(caixas.last().text, "Preencha os campos! (Data 13º)");
  }
  f->Bt_CancelarDemissaoClick();
  // Changed by SQL behind the form, after the pending dismissal was cancelled; Refresh is what
  // brings the date into the register.
  db->execute("UPDATE FUNCIONARIO SET DTINICIO13 = '2026-01-01' WHERE CDFUNC = 5");
  f->Tb_Funcionario.Refresh();
  // Earlier than the admission of 2025-01-10, so the calculation must stop.
  f->Edit_DtDemissao->setDate(QDate(2024, 3, 20));
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_CalcularClick();
    EXPECT_EQ(caixas.last().text, MensagemDataDemissaoAnterior);
  }
  f->Edit_DtDemissao->setDate(QDate(2026, 3, 20));
  f->Bt_CalcularClick();
  ASSERT_TRUE(f->Bt_Demitir->isEnabled());
  EXPECT_EQ(f->Lb_MesesFerias->text(), "2");
  EXPECT_EQ(f->Lb_Meses13->text(), "2");
  EXPECT_EQ(f->Lb_DiasTrabalhados->text(), "20");
  // The figures match a 360-day year on the 1200 salary. Vacation runs from 10 January to 20
  // March, 2 months and 10 days: 1200 x 70 / 360 = 233,33. The 13th runs from 1 January, 2 months
  // and 19 days: 1200 x 79 / 360 = 263,33.
  EXPECT_EQ(f->Lb_ValorFerias->text(), "233,33");
  EXPECT_EQ(f->Lb_Valor13->text(), "263,33");
  // The total is the formula's (1296,666... less the debt); the salary takes the cent.
  EXPECT_EQ(f->Lb_SalarioReceber->text(), "800,01");
  EXPECT_EQ(f->Lb_Vales->text(), "150,00");
  // The parts on the screen have to add up to this: 233,33 + 263,33 + 800,01 - 150,00 = 1146,67.
  // With a plain 800,00 for the 20 days they would give 1146,66.
  EXPECT_EQ(f->Edit_TotalPagar->text(), "1146,67");
  // A total that is no number, then one below zero: nothing written.
  for (const char* total : {"mil", "-1,00"}) {
    f->Edit_TotalPagar->setText(QString::fromLatin1(total));
    ScriptedDialogs caixas;
    // The total is looked at after the confirmation, so Yes is answered first and the refusal
    // follows.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
    f->Bt_DemitirClick();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  // Lowered by hand to 0: accepted.
  f->Edit_TotalPagar->setText(QStringLiteral("0,00"));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->Bt_DemitirClick();
  }
  // The amount to pay was lowered to zero, yet the debt is still settled: one movement of each
  // type for 150, and the voucher marked as fully discounted.
  EXPECT_EQ(db->scalar("SELECT LIST(TIPO || ':' || VALOR) FROM (SELECT * FROM MOVIMENTO ORDER BY CDMOVIMENTO)").asString(),
            "C:150.00,D:150.00");
  EXPECT_EQ(db->scalar("SELECT VALDESCONTADO FROM VALE").asDecimal(), Dec("150"));
  EXPECT_EQ(db->scalar("SELECT DTDEMISSAO FROM FUNCIONARIO WHERE CDFUNC = 5").asDate(), QDate(2026, 3, 20));
  EXPECT_TRUE(f->Lb_Demitido->isVisibleTo(f));
  // Once the dismissal is stored, neither calculating nor dismissing can be repeated for this
  // employee.
  EXPECT_FALSE(f->Bt_Calcular->isEnabled());
  EXPECT_FALSE(f->Bt_Demitir->isEnabled());
}

TEST_F(CadFuncionario, ListasComTitulosTotaisEEscolhaDoFuncionario) {
  funcionario(5, "ANA", "DEBITO = 20.25, TIPOFUNC = 'AS', DTVENCFERIAS = '2027-01-10'");
  // Both vacations fall due in 2027, after the fixed clock, which is what leaves the overdue list
  // empty further down.
  funcionario(6, "BIA", "DEBITO = 10, DTVENCFERIAS = '2027-01-10'");
  funcionario(7, "ZECA", "DTDEMISSAO = '2025-12-01'");
  abreRegistro();
  EXPECT_EQ(f->Lb_Titulo->text(), "CONSULTA DE FUNCIONÁRIOS ");
  EXPECT_EQ(f->Q_Lista.RecordCount(), 3);  // the dismissed one too
  EXPECT_FALSE(f->Bt_Imprimir->isVisibleTo(f));
  f->Cb_Lista->setCurrentIndex(1);
  // Choosing a list sets up its filters and searching fills the grid, so the two handlers are
  // called in this order for each list.
  f->Cb_ListaChange();
  f->Bt_LocalizarClick();
  EXPECT_EQ(f->Q_Lista.RecordCount(), 2);
  EXPECT_EQ(f->Lb_Titulo->text(), "CONSULTA DE FUNCIONÁRIOS POR DÉBITO ");
  // 20,25 + 10,00 from the two employees in debt; the dismissed one owes nothing.
  EXPECT_EQ(f->Lb_Total->text(), "TOTAL DÉBITO: R$ 30,25");
  EXPECT_TRUE(f->Bt_Imprimir->isVisibleTo(f));
  // Nobody's vacation due: no rows, a zero total and nothing to print.
  f->Cb_Lista->setCurrentIndex(7);
  f->Cb_ListaChange();
  f->Bt_LocalizarClick();
  EXPECT_EQ(f->Q_Lista.RecordCount(), 0);
  EXPECT_EQ(f->Lb_Total->text(), "TOTAL FÉRIAS: R$ 0,00");
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não Existe Items para Impressão !");
  }
  // The vouchers' list with only the start date.
  f->Cb_Lista->setCurrentIndex(8);
  f->Cb_ListaChange();
  EXPECT_TRUE(f->Edit_DataInicial->isVisibleTo(f));
  EXPECT_FALSE(f->Cb_Funcionario->isVisibleTo(f));
  f->Edit_DataInicial->setDate(QDate(2026, 3, 1));
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->Bt_LocalizarClick();
    EXPECT_EQ(caixas.last().text, "Preencha todos os campos");
  }
  // The refused search must also clear the title left by the previous list.
  EXPECT_TRUE(f->Lb_Titulo->text().isEmpty());
  // The commission lists offer only commissioned employees.
  f->Cb_Lista->setCurrentIndex(10);
  f->Cb_ListaChange();
  EXPECT_FALSE(f->Edit_DataInicial->isVisibleTo(f));
  // Of the three employees one is of type AS and another is dismissed, which leaves BIA as the
  // single choice.
  ASSERT_EQ(f->Cb_Funcionario->count(), 1);
  EXPECT_EQ(f->Cb_Funcionario->itemText(0), "BIA");
  f->Cb_Funcionario->setCurrentIndex(0);
  f->Bt_LocalizarClick();
  EXPECT_EQ(f->Lb_Titulo->text(), "CONSULTA COMISSÕES À PAGAR.    FUNCIONÁRIO: BIA");
  EXPECT_GE(f->Cb_Funcionario->count(), 2);  // the restriction lifted again
  // A double click on a row opens that employee for alteration.
  f->Cb_Lista->setCurrentIndex(1);
  f->Cb_ListaChange();
  f->Bt_LocalizarClick();
  // Moves off the default row, so that the double click has to open the employee selected in the
  // grid.
  ASSERT_TRUE(f->Q_Lista.Locate(QStringLiteral("CDFUNC"), 6));
  f->Grid_ListaDblClick();
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(campo("NOME").AsString(), "BIA");
  f->CancelarClick();
  // Ctrl+B on the lists tells how to search.
  f->PageControl->setActivePage(f->TabSheet_Consulta);
  f->setFocus();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  tecla(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(caixas.last().text, "Clique no título da coluna desejada da grade para efetuar a busca.");
}

TEST_F(CadFuncionario, CadaImpressaoEAFichaEmPdf) {
  funcionario(5, "ANA", "DEBITO = 20.25, QUANTVALETRANS = 3, QUANTSALFAM = 2, DTREGISTRO = '2025-02-01', "
                        "DTVENCFERIAS = '2026-03-01', FONE = '7533221100', CEP = '44001000'");
  funcionario(6, "BIA", "CDFUNCAO = 2, DTVENCFERIAS = '2027-01-10'");
  // 100 less the 40 already discounted gives the 60,00 the vouchers' print must show as the
  // current value.
  db->execute("INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALDESCONTADO) VALUES (1, 5, '2026-03-02', 100, 40)");
  db->execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM) VALUES (1, 'MECANICA', 10)");
  db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, CDTIPO, "
              "VALSERVICO, VALCOMISSAO) VALUES (1, '2026-03-05', 'TROCA DE OLEO', 321, 1, 200, 20)");
  db->execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, CDTIPO, "
              "VALSERVICO, VALCOMISSAO) VALUES (2, '2026-03-06', 'ALINHAMENTO', 322, 1, 80, 8)");
  // One service is paid and the other is not, so the two commission prints must split them: 200,00
  // with 20,00 paid, 80,00 with 8,00 still to pay.
  db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO, DTPGTO) "
              "VALUES (1, 1, 6, 20, 'S', '2026-03-10')");
  db->execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
              "VALUES (2, 2, 6, 8, 'N')");
  abreRegistro();
  std::optional<plat::LayoutDocument> visto;
  QString relatorio;
  // Takes the place of the viewer and keeps the report's name and document in locals captured by
  // reference, so it must not be called once this test has ended.
  DefineVisualizadorFinanceiro([&](const QString& r, const plat::LayoutDocument& d) {
    relatorio = r;
    visto = d;
  });
  const struct {
    int lista;
    const char* impressao;
    std::vector<const char*> textos;
  } casos[] = {
      {1, "TFrmImpFuncDebito", {"DÉBITO DOS FUNCIONARIOS", "FUNCIONÁRIO", "DÉBITO", "ANA", "20,25", "TOTAL DÉBITO", "R$ 20,25"}},
      {2, "TFrmImpFuncSalario", {"RELATÓRIO DE SALÁRIO DE FUNCIONÁRIOS", "NOVO SALÁRIO", "_______________", "TOTAL SALÁRIO",
                                 "R$ 2100,50"}},
      {3, "TFrmImpFuncVtransp", {"RELATÓRIO DE VALES TRANSPORTES POR FUNCIONÁRIO", "NOVA QUANTIDADE", "TOTAL VALES"}},
      {4, "TFrmImpFuncSalFam", {"RELATÓRIO DE SALÁRIO FAMILIA  POR FUNCIONÁRIO", "QUANTIDADE", "ANA"}},
      {5, "TFrmImpFuncRegistrado", {"RELATÓRIO DE  FUNCIONÁRIOS REGISTRADOS", "DATA REGISTRO", "01/02/2025"}},
      {6, "TFrmImpFuncNRegistrado", {"RELATÓRIO DE  FUNCIONÁRIOS NÃO REGISTRADOS", "BIA"}},
      {7, "TFrmImpFuncFerias", {"RELATÓRIO DE FÉRIAS VENCIDAS", "ULTIMA FÉRIAS", "DATA FÉRIAS", "TOTAL FÉRIAS VENCIDAS",
                                "R$ 1200,00"}},
      {8, "Tfrm_Impvalesefetuados", {"VALES DOS FUNCIONARIOS", "VALOR DESCONTADO", "VALOR ATUAL", "TOTAL VALOR ATUAL",
                                     "R$ 60,00"}},
      {9, "TFrmImpFuncTotComissao", {"TOTAL DE COMISSÕES PAGAS", "FUNCIONÁRIO: BIA", "PERÍODO: 01/03/2026  À   31/03/2026",
                                     "Nº ORDEM SERV", "DT PGTO", "TROCA DE OLEO", "TOTAL DE SERVIÇOS PAGOS:", "R$ 200,00",
                                     "TOTAL DE COMISSÕES PAGAS:", "R$ 20,00"}},
      {10, "TFrmImpFuncTotComissaoAPagar", {"TOTAL DE COMISSÕES À PAGAR", "FUNCIONÁRIO: BIA", "ALINHAMENTO",
                                            "TOTAL DE SERVIÇOS À PAGAR:", "R$ 80,00", "TOTAL DE COMISSÕES À PAGAR:",
                                            "R$ 8,00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.impressao);
    f->Cb_Lista->setCurrentIndex(c.lista);
    f->Cb_ListaChange();
    // Lists 8 and 9 need a period, and lists 9 and 10 need an employee; the others search without
    // filters.
    if (c.lista == 8 || c.lista == 9) {
      f->Edit_DataInicial->setDate(QDate(2026, 3, 1));
      f->Edit_DataFinal->setDate(QDate(2026, 3, 31));
    }
    if (c.lista >= 9) f->Cb_Funcionario->setCurrentIndex(f->Cb_Funcionario->findText(QStringLiteral("BIA")));
    f->Bt_LocalizarClick();
    ASSERT_GT(f->Q_Lista.RecordCount(), 0);
    // Emptied before each print, so that a report that never reaches the viewer cannot pass with
    // the previous document.
    visto.reset();
    f->Bt_ImprimirClick();
    ASSERT_TRUE(visto);
    EXPECT_EQ(relatorio, QString::fromLatin1(c.impressao));
    // pdftotext gives runs of blanks as one: both sides are compared so.
    const QString texto = impressao_teste::TextoDoPdf(*visto).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("NORVANE - OFICINA DO TESTE"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Data 21/03/2026")));
    for (const char* t : c.textos)
      EXPECT_TRUE(texto.contains(QString::fromUtf8(t).simplified())) << t << "\n" << texto.toStdString();
  }
  // The record sheet of the current employee.
  f->PageControl->setActivePage(f->TabSheet_MANUTENCAO);
  vaiPara(5);
  visto.reset();
  f->ImprimirClick();
  ASSERT_TRUE(visto);
  EXPECT_EQ(relatorio, "TFrmImpFichaCadFuncionario");
  const QString texto = impressao_teste::TextoDoPdf(*visto);
  for (const char* t : {"OFICINA DO TESTE", "Ficha do Funcionário", "Nome:", "ANA", "CPF:", "529.982.247-25", "Função:",
                        "MECANICO", "CEP:", "44001-000", "Fone:", "(75)3322-1100", "Data Cadastro.:", "10/01/2025", "Obs.:"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // An employee code that does not exist gives a document with no pages.
  EXPECT_EQ(TFrmImpFichaCadFuncionario::MontaFicha(*db, 99).pageCount(), 0);
}

class MenuDePessoal : public TTesteDeCompras<TFrmCadFuncionario> {};

TEST_F(MenuDePessoal, MenuAbreCadaJanelaDePessoal) {
  conectaPrincipal();
  for (auto [item, classe] : {std::pair{"Cadastro_de_Funcionarios", "TFrmCadFuncionario"},
                              std::pair{"Cadastro_de_Funcoes", "TFrmCadFuncao"},
                              std::pair{"", "TFrmCadImpostoFuncao"}}) {
    SCOPED_TRACE(classe);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
    if (*item)
      principal->ExecutaMenu(QString::fromLatin1(item));
    else
      principal->Manutencao_de_ImpostosClick();
    QPointer<QWidget> w = Formulario(QString::fromLatin1(classe));
    ASSERT_TRUE(w);
    auto* form = qobject_cast<plat::Form*>(w.data());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isMdiChild());
    EXPECT_GT(form->tag(), 0);
    // Closed and freed before the next entry, and the QPointer must then be null, which shows that
    // closing destroys the window.
    form->close();
    Libera();
    EXPECT_FALSE(w);
  }
  // The payroll settings: modal, and the enrolment and taxes dialogs are known by name too.
  ModalScript modais;
  // Queued first, because the menu call does not return until the modal window closes. The script
  // takes a plain QWidget and checks the class by name.
  modais.then([](QWidget* w) {
    EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), "TFrmConfFolhaPgto");
    w->close();
  });
  principal->ExecutaMenu(QStringLiteral("Configuracao_Folha_de_Pagamento"));
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmCadDigitalFunc")));
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmInsereImposto")));
}

}  // namespace
