// The fingerprint reader layer and the fingerprint dialog over the simulated reader: templates of
// one finger match and of different fingers do not, a late reader, an extraction that fails, a
// reader unplugged, two runs in a row, a too large image; identification of a dependant (one
// match, two fingers of one dependant, none) and of an employee; the enrolment of a dependant in
// the customer register and the customer found by a fingerprint with Ctrl+F10.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/UCadDigital.h"
#include "norvane/customers_products/UMultDig.h"
#include "norvane/customers_products/uGrFingerBiblioteca.h"
#include "platform/biometrics/FingerprintTemplate.h"
#include "platform/biometrics/SimulatedReader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::bio::SimulatedReader;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Template of a simulated finger: the same arguments give the same bytes, while a shift or noise
// imitates another placing of that finger. The check is an EXPECT because ASSERT needs a function
// that returns void.
QByteArray TemplateDe(int dedo, int dx = 0, int dy = 0, int ruido = 0) {
  QByteArray t;
  EXPECT_EQ(plat::bio::ExtraiTemplateDeImagem(plat::bio::SimulatedFingerImage(dedo, dx, dy, ruido), t), 0);
  return t;
}

TEST(CamadaDigital, MesmoDedoCorrespondeOutroNaoSempreIgual) {
  const QByteArray a = TemplateDe(1);
  // 10000 bytes is also the size of the dialog's capture buffer, and the next test shows that
  // 10001 bytes are refused.
  EXPECT_LE(a.size(), 10000);
  EXPECT_EQ(TemplateDe(1), a);  // deterministic
  // Three further placings of finger 1, each with its own shift and noise, must all match the
  // plain one. On a failure the similarity is printed beside the shift.
  for (auto [dx, dy, ruido] : {std::tuple{3, -2, 7}, std::tuple{-5, 4, 11}, std::tuple{0, 6, 3}})
    EXPECT_EQ(plat::bio::ComparaTemplates(a, TemplateDe(1, dx, dy, ruido)), 1)
        << dx << "," << dy << " " << plat::bio::SemelhancaTemplates(a, TemplateDe(1, dx, dy, ruido));
  for (int outro = 2; outro <= 12; ++outro) EXPECT_EQ(plat::bio::ComparaTemplates(a, TemplateDe(outro, 2, 1, 5)), 0) << outro;
  // Bytes that are no template give the error -997, not 0, so a caller can tell "cannot compare"
  // from "a different finger".
  EXPECT_EQ(plat::bio::ComparaTemplates(QByteArray("lixo"), a), -997);
  EXPECT_FALSE(plat::bio::MinuciasDoTemplate(a).empty());
}

TEST(CamadaDigital, TemplateCortadoOuDeOutraOrigemNaoEComparado) {
  const QByteArray a = TemplateDe(6);
  ASSERT_FALSE(plat::bio::MinuciasDoTemplate(a).empty());
  // Four bytes less takes away exactly one point, as the count two lines below shows, and the
  // shortened template still matches the whole one.
  const QByteArray semUltimoPonto = a.left(a.size() - 4);  // fewer points than announced: still read
  EXPECT_EQ(plat::bio::ValidaTemplate(semUltimoPonto), 0);
  EXPECT_EQ(plat::bio::MinuciasDoTemplate(semUltimoPonto).size() + 1, plat::bio::MinuciasDoTemplate(a).size());
  EXPECT_EQ(plat::bio::ComparaTemplates(semUltimoPonto, a), 1);
  QByteArray outraAssinatura = a;
  outraAssinatura[0] = 'X';
  // Four refusals: a cut of 2 bytes, which leaves half a point; a cut to 100 bytes; a changed
  // first byte; and a length one byte over 10000. Both validation and comparison must answer -997.
  for (const QByteArray& ruim : {a.left(a.size() - 2), a.left(100), outraAssinatura, QByteArray(10001, 'x')}) {
    EXPECT_EQ(plat::bio::ValidaTemplate(ruim), -997) << ruim.size();
    EXPECT_EQ(plat::bio::ComparaTemplates(a, ruim), -997) << ruim.size();
  }
}

TEST(CamadaDigital, TextosDosErros) {
  // A known code has its own sentence with the number at the end; -50 has none and falls to the
  // bare form. The spaces are part of the expected texts.
  EXPECT_EQ(TextoErroGrFinger(-108), "Template Extraction failed. (Error:-108)");
  EXPECT_EQ(TextoErroGrFinger(-6), "Fail to create a GDI object.  (Error:-6)");
  EXPECT_EQ(TextoErroGrFinger(-50), "Error:(-50)");
  EXPECT_EQ(TextoErroGrFinger(-999), "Unable to connect to DataBase. (Error:-999)");
}

// Runs the customer register and the fingerprint dialog over a simulated reader. The reader is a
// process-wide setting, so SetUp swaps it in and TearDown puts the former one back; the fixture
// owns leitor but not anterior.
class Biometria : public TTesteDeCadastro<TFrmCadCliente> {
 protected:
  SimulatedReader* leitor = nullptr;
  plat::bio::ReaderDevice* anterior = nullptr;
  void SetUp() override {
    leitor = new SimulatedReader;
    // DefineLeitor returns the reader that was set before, kept for TearDown. The swap comes
    // before the main window starts, so that nothing begins on the former reader.
    anterior = plat::bio::DefineLeitor(leitor);
    // A global: with no pause the dialog can close well inside the 3 seconds that captura waits.
    // TearDown sets it to 2000 again for the tests that follow.
    PausaAposCaptura = 0;
    IniciaPrincipal();
  }
  void TearDown() override {
    // The base class takes its windows down first, while the reader still exists; then the former
    // reader is set again, and only after that is leitor deleted.
    TTesteDeCadastro::TearDown();
    plat::bio::DefineLeitor(anterior);
    delete leitor;
    PausaAposCaptura = 2000;
  }
  // The dialog shown and activated (the reader started); Age acts on it; then it is waited for.
  void abreCliente() {
    // Reopened on the test's own connection, so it reads the rows as they stand now. A test that
    // changes settings in the database does so before it calls abreCliente.
    principal->tb_configusa.Close();
    principal->tb_configusa.SetConnection(&db.connection());
    principal->tb_configusa.Open();
    abre(true);
  }
  // One whole run of the dialog. The modes used here are 1 to return the template in DigitalLida,
  // 2 to identify a dependant and 5 to identify an employee. Age must lead to the dialog's
  // closing, by a finger or by Esc, or the wait below fails.
  void captura(int modo, const std::function<void(TFrmBiometriaStatus*)>& Age) {
    // The dialog is destroyed after it closes, so it is held by a QPointer, which turns null then
    // instead of dangling.
    QPointer<TFrmBiometriaStatus> d = new TFrmBiometriaStatus(&db.connection());
    d->ModoBiometria = modo;
    d->show();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.data()));
    Age(d);
    // Ends as soon as the dialog is hidden or destroyed, after 3 seconds at the latest. The check
    // after Libera then demands that it is really gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.isNull() || !d->isVisible(); }, 3000));
    Libera();
    EXPECT_TRUE(d.isNull());
  }
  // Customer and dependant are inserted only when missing, so a second call with the same cod and
  // a new bio enrols one more finger of that dependant.
  void dependente(int cod, int cliente, const char* nome, int dedo, int bio) {
    if (db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", cliente}}).asInt() == 0)
      db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (:C, :N, 'F')",
                  {{"C", cliente}, {"N", QStringLiteral("CLIENTE %1").arg(cliente)}});
    if (db->scalar("SELECT COUNT(*) FROM DEPENDENTE WHERE COD = :C", {{"C", cod}}).asInt() == 0)
      db->execute("INSERT INTO DEPENDENTE (COD, NOME, TIPO, COD_CLIENTE) VALUES (:C, :N, 'Outro', :K)",
                  {{"C", cod}, {"N", nome}, {"K", cliente}});
    // bio is both the row's key and the noise of the image: enrolments 100 and 101 of finger 1 are
    // made from different images of the same finger.
    db->execute("INSERT INTO BIOMETRIA (COD, COD_DEP, DEDO) VALUES (:B, :C, :D)",
                {{"B", bio}, {"C", cod}, {"D", plat::Value(TemplateDe(dedo, 1, 1, bio))}});
  }
};

// The dialog opens with no reader at all and must start capturing when one appears. The checks
// follow each reader call directly, without waiting, so the simulated reader is expected to act
// within the call.
TEST_F(Biometria, LeitorConectadoDepoisCapturaEDevolveOTemplate) {
  DigitalLida.clear();
  captura(1, [&](TFrmBiometriaStatus* d) {
    EXPECT_EQ(d->caption(), "Biometria");
    EXPECT_EQ(d->lb_msg->text(), "Coloque a digital e aguarde a captura.");
    EXPECT_EQ(d->BufferCaptura.size(), 10000);
    EXPECT_EQ(ImagemBruta.size(), 1638400);
    leitor->connectReader(QStringLiteral("R1"));  // late: capture starts at its connection
    EXPECT_TRUE(leitor->isCapturing(QStringLiteral("R1")));
    leitor->placeFinger(QStringLiteral("R1"), 4, 2, 2, 9);
    EXPECT_EQ(d->lb_msg->text(), "Capturada com sucesso!");
    EXPECT_TRUE(d->img_sucesso->isVisibleTo(d));
    EXPECT_FALSE(d->img_info->isVisibleTo(d));
    EXPECT_TRUE(d->MinuciasMostradas);
  });
  ASSERT_FALSE(DigitalLida.isEmpty());
  EXPECT_EQ(plat::bio::ComparaTemplates(DigitalLida, TemplateDe(4)), 1);
  EXPECT_TRUE(ImagemBruta.isEmpty());  // the run's buffer is freed at the close
  // A second run allocates the buffer again.
  captura(1, [&](TFrmBiometriaStatus*) {
    // R1 stayed connected from the first run, so this one needs no connectReader. Finger 5 shows
    // that the template read is the new one, not finger 4's.
    EXPECT_EQ(ImagemBruta.size(), 1638400);
    leitor->placeFinger(QStringLiteral("R1"), 5);
  });
  EXPECT_EQ(plat::bio::ComparaTemplates(DigitalLida, TemplateDe(5)), 1);
}

TEST_F(Biometria, ExtracaoRecusadaMostraOErroEFechaSemTemplate) {
  leitor->connectReader(QStringLiteral("R1"));
  // Set to something so that the empty value at the end proves the failed run cleared it.
  DigitalLida = "antes";
  ScriptedDialogs caixas;
  caixas.expectError();
  captura(1, [&](TFrmBiometriaStatus* d) {
    leitor->failNextExtraction(-108);
    leitor->placeFinger(QStringLiteral("R1"), 1);
    // The label still reports success: the image itself was captured, and it is the extraction
    // after it that fails and raises the error box.
    EXPECT_EQ(d->lb_msg->text(), "Capturada com sucesso!");
  });
  EXPECT_EQ(caixas.last().text, "Template Extraction failed. (Error:-108)");
  EXPECT_TRUE(DigitalLida.isEmpty());
}

TEST_F(Biometria, LeitorDesconectadoEImagemGrandeDemaisDeixamODialogoAberto) {
  leitor->connectReader(QStringLiteral("R1"));
  DigitalLida.clear();
  captura(1, [&](TFrmBiometriaStatus* d) {
    plat::bio::FingerprintImage grande;
    // One byte for each pixel: 2000 x 1000 is 2,000,000 bytes, more than the 1,638,400 of
    // ImagemBruta.
    grande.width = 2000;
    grande.height = 1000;
    grande.resolution = 500;
    grande.pixels = QByteArray(2000 * 1000, 'x');
    {
      ScriptedDialogs caixas;
      caixas.expectError();
      leitor->deliverImage(QStringLiteral("R1"), grande);  // larger than the buffer: refused
      EXPECT_EQ(caixas.last().text, "Image is too larger or too short. (Error:-109)");
    }
    leitor->disconnectReader(QStringLiteral("R1"));
    leitor->placeFinger(QStringLiteral("R1"), 1);  // nothing: no reader
    QApplication::processEvents();
    EXPECT_TRUE(d->isVisible());
    // Neither the refused image nor the lost reader closes the dialog, so Esc does; otherwise the
    // wait in captura would run out.
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_TRUE(DigitalLida.isEmpty());
}

TEST_F(Biometria, IdentificaDependenteUmVariosOuNenhum) {
  // Three enrolments for two dependants: ANA with finger 1 under keys 100 and 101, BIA with finger
  // 2 under 102. The runs below place fingers 1, 2 and 7.
  dependente(10, 1, "ANA", 1, 100);
  dependente(10, 1, "ANA", 1, 101);  // the same finger enrolled twice
  dependente(20, 2, "BIA", 2, 102);
  leitor->connectReader(QStringLiteral("R1"));
  // Two fingers of one dependant: the choice, with that dependant once.
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    ModalScript modais;
    // Both of ANA's enrolments match, yet the list holds one row, because it shows dependants and
    // not enrolments. The step is queued before the capture, since the choice opens while the run
    // is being worked out.
    modais.then<TFrmMultDig>([&](TFrmMultDig* m) {
      EXPECT_EQ(m->caption(), "Múltiplos Cadastros");
      EXPECT_EQ(m->Q_Dependentes.RecordCount(), 1);
      m->OkClick();
    });
    captura(2, [&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 1, -2, 3, 8); });
    EXPECT_EQ(caixas.last().text, "Multiplos Cadastros de Dependência forma encontrados. Escolha um Cliente.");
  }
  // The choice fills the customer as well as the dependant: dependant 10 belongs to customer 1,
  // whose name dependente built as "CLIENTE 1".
  EXPECT_EQ(CdDependenteIdentificado, 10);
  EXPECT_EQ(CdClienteEscolhido, 1);
  EXPECT_EQ(NomeClienteEscolhido, "CLIENTE 1");
  EXPECT_EQ(NomeDependenteIdentificado, "ANA");
  // One match.
  captura(2, [&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 2, 1, 0, 4); });
  EXPECT_EQ(CdDependenteIdentificado, 20);
  EXPECT_EQ(CdClienteEscolhido, 2);
  // No match.
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    captura(2, [&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 7); });
    EXPECT_EQ(caixas.last().text, "Impressão Digital Não Encontrada!");
  }
  // The run before left 20 here, so 0 shows that a search without a match clears the earlier
  // result.
  EXPECT_EQ(CdDependenteIdentificado, 0);
  // Esc before any finger: nothing to compare.
  {
    ScriptedDialogs caixas;
    caixas.expectError();
    // With no template read the text differs from that of a finger which was read but not found.
    captura(2, [&](TFrmBiometriaStatus* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(caixas.last().text, "Erro ao comparar digital.");
  }
}

TEST_F(Biometria, IdentificaFuncionarioOPrimeiroQueCorresponde) {
  db->execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'VENDEDOR', 'VE')");
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, CDFUNCAO) VALUES (5, 'JOSE', 1)");
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, CDFUNCAO) VALUES (6, 'PEDRO', 1)");
  // Employees 5 and 6 are both given finger 3, with different shifts and noise, so both could
  // match. Employee 5 must come back with no choice asked, and no dialog is scripted for one.
  db->execute("INSERT INTO BIOMETRIAFUNC (CDBIOMETRIAFUNC, CDFUNC, DESCRICAO, DEDO) VALUES (1, 5, 'POLEGAR', :D)",
              {{"D", plat::Value(TemplateDe(3, 1, 0, 1))}});
  db->execute("INSERT INTO BIOMETRIAFUNC (CDBIOMETRIAFUNC, CDFUNC, DESCRICAO, DEDO) VALUES (2, 6, 'POLEGAR', :D)",
              {{"D", plat::Value(TemplateDe(3, 0, 1, 2))}});
  leitor->connectReader(QStringLiteral("R1"));
  captura(5, [&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 3); });
  EXPECT_EQ(CdFuncionarioIdentificado, 5);
  EXPECT_EQ(NomeFuncionarioIdentificado, "JOSE");
  EXPECT_EQ(FuncaoFuncionarioIdentificado, "VENDEDOR");
}

TEST_F(Biometria, DependenteCadastradoComOClienteECtrlF10AchaOCliente) {
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, SITUACAO) VALUES (1, 'ANA', 'F', 'ATIVO')");
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, SITUACAO) VALUES (2, 'BIA', 'F', 'ATIVO')");
  // Written before abreCliente, which reopens the settings.
  db->execute("UPDATE CONFIGURACAO SET PERMITECPFCNPJZERADO = 'S'");
  // A dependant of customer 2 already holds key 40, the value the sequence is restarted with. The
  // checks below find 41 and 42, and 76 and 77 after a restart with 75: the first key given is one
  // past the restart value.
  db->execute("INSERT INTO DEPENDENTE (COD, NOME, TIPO, COD_CLIENTE) VALUES (40, 'X', 'Outro', 2)");
  db->execute("ALTER SEQUENCE GEN_DEPENDENTE RESTART WITH 40");
  db->execute("ALTER SEQUENCE GEN_BIOMETRIA RESTART WITH 75");
  leitor->connectReader(QStringLiteral("R1"));
  abreCliente();
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 1));
  f->AlterarClick();
  // Two enrolments in one edit of customer 1: ANA with finger 30, then JOAO with finger 31. The
  // steps are queued in the order the dialogs open: the enrolment dialog first, then the reader's
  // dialog, which opens from inside Bt_LerDigitalClick.
  for (int vez = 0; vez < 2; ++vez) {
    ModalScript modais;
    modais.then<TFrmCadDigital>([&](TFrmCadDigital* c) {
      ScriptedDialogs caixas;
      caixas.expectInformation();
      c->EditNome->setText(vez ? QStringLiteral("JOAO") : QStringLiteral("ANA"));
      c->Rb_Propria->setChecked(true);
      c->Bt_LerDigitalClick();
      EXPECT_TRUE(c->LeituraEfetuada);
      EXPECT_TRUE(c->LbAtencao->text().startsWith(QStringLiteral("Leitura completa. Clique no botão")));
      c->BTSalvarClick();
      EXPECT_EQ(caixas.last().text, "Dados Salvos com sucesso!!!");
    });
    modais.then<TFrmBiometriaStatus>([&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 30 + vez); });
    f->Bt_CadDigitalClick();
  }
  // Each opening of the enrolment dialog moves the sequence on by one, from 1 to 3 after two. The
  // save sets it back to 1.
  EXPECT_EQ(f->SequenciaDigital, 3);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DEPENDENTE").asInt(), 1);  // nothing before the save
  f->GravarClick();
  ASSERT_FALSE(f->Editando());
  // The inner ORDER BY fixes the order of the keys that LIST joins.
  EXPECT_EQ(db->scalar("SELECT LIST(COD) FROM (SELECT COD FROM DEPENDENTE WHERE COD_CLIENTE = 1 ORDER BY COD)").asString(),
            "41,42");  // from the generator, past the key taken
  EXPECT_EQ(db->scalar("SELECT LIST(COD) FROM (SELECT B.COD FROM BIOMETRIA B JOIN DEPENDENTE D ON D.COD = B.COD_DEP "
                       "WHERE D.COD_CLIENTE = 1 ORDER BY B.COD)").asString(),
            "76,77");
  EXPECT_EQ(f->SequenciaDigital, 1);

  // Ctrl+F10 on another customer: the fingerprint's customer is put into edit.
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 2));
  // The key goes to the customer form, so the form needs the focus first.
  f->setFocus();
  ModalScript modais;
  // Finger 31 is JOAO's, stored as dependant 42 of customer 1, while the list stands on customer
  // 2. That the window ends on 1 shows the finger moved it.
  modais.then<TFrmBiometriaStatus>([&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 31, 2, 2, 3); });
  tecla(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(CdDependenteIdentificado, 42);
  EXPECT_TRUE(f->Editando());
  EXPECT_EQ(f->Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), 1);
  // Leaves the edit, so that the window is not taken down with a change pending.
  f->CancelarClick();
}

TEST_F(Biometria, ExcluirDigitalVaiComAGravacaoECancelarTrazDeVolta) {
  dependente(10, 1, "ANA", 1, 100);
  db->execute("UPDATE CONFIGURACAO SET PERMITECPFCNPJZERADO = 'S'");
  abreCliente();
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 1));
  f->AlterarClick();
  {
    ScriptedDialogs caixas;
    // The boxes come in this order: the question, answered Yes, and then a notice that it was
    // done.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
    f->BT_ExcDigitalClick();
  }
  // The rows leave the form's tables at once, but the database is changed only by the save.
  // Cancelling therefore brings both back, and the delete has to be repeated before it can be
  // stored.
  EXPECT_TRUE(f->Tb_Dependente.IsEmpty());
  f->CancelarClick();
  EXPECT_EQ(f->Tb_Dependente.RecordCount(), 1);  // both back
  EXPECT_EQ(f->Tb_Biometria.RecordCount(), 1);
  f->AlterarClick();
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
    f->BT_ExcDigitalClick();
  }
  f->GravarClick();
  EXPECT_FALSE(f->Editando());
  // One save removes the dependant and its fingerprint together.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DEPENDENTE").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM BIOMETRIA").asInt(), 0);
}

}  // namespace

namespace {

TEST_F(Biometria, CtrlF10SemCorrespondenciaAvisaENadaMais) {
  dependente(10, 1, "ANA", 1, 100);
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO) VALUES (2, 'BIA', 'F')");
  leitor->connectReader(QStringLiteral("R1"));
  abreCliente();
  f->Edit_NOME_busca->clear();
  {
    ScriptedDialogs caixas;
    // The search with an empty name raises an Information box, which is answered Yes. The list it
    // leaves, with both customers, is the one Ctrl+F10 must not disturb.
    caixas.expect(DialogKind::Information, DialogResult::Yes);
    f->Edit_NOME_buscaKeyPress();
  }
  // The cursor is put on customer 2, who has no fingerprint; finger 9 belongs to nobody, as only
  // finger 1 is enrolled.
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 2));
  f->setFocus();
  ScriptedDialogs caixas;
  caixas.expectError();
  ModalScript modais;
  modais.then<TFrmBiometriaStatus>([&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 9); });
  tecla(Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(caixas.last().text, "Impressão Digital Não Encontrada!");
  EXPECT_EQ(CdDependenteIdentificado, 0);
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(f->Tb_Cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(), 2);  // the list as it was
  EXPECT_EQ(f->Tb_Cliente.RecordCount(), 2);
}

TEST_F(Biometria, CadastroSemTipoPerguntaECanceladoAindaAvancaASequencia) {
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, TIPO, SITUACAO) VALUES (1, 'ANA', 'F', 'ATIVO')");
  db->execute("UPDATE CONFIGURACAO SET PERMITECPFCNPJZERADO = 'S'");
  leitor->connectReader(QStringLiteral("R1"));
  abreCliente();
  ASSERT_TRUE(f->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), 1));
  f->AlterarClick();
  // Cancelled before saving: nothing cached, and the sequence moves on all the same.
  {
    ModalScript modais;
    // Cancelled at once, so the reader's dialog never opens and needs no step.
    modais.then<TFrmCadDigital>([&](TFrmCadDigital* c) { c->BT_Cancelar->click(); });
    f->Bt_CadDigitalClick();
  }
  EXPECT_EQ(f->SequenciaDigital, 2);
  EXPECT_TRUE(f->Tb_Dependente.IsEmpty());
  // SALVAR after the capture with no type chosen: the question; No keeps the fingerprint read.
  {
    ModalScript modais;
    // Name and fingerprint are given but no type, so the first save asks whether to leave. After
    // No a warning follows, and the dialog must stay open with its reading kept; once Rb_Filho is
    // chosen, the same reading is saved without a second capture.
    modais.then<TFrmCadDigital>([&](TFrmCadDigital* c) {
      c->EditNome->setText(QStringLiteral("JOAO"));
      c->Bt_LerDigitalClick();
      {
        ScriptedDialogs caixas;
        caixas.expect(DialogKind::Confirmation, DialogResult::No).expectWarning();
        c->BTSalvarClick();
        // shown() holds the boxes in the order they came: the question is at 0, the warning is
        // last.
        EXPECT_EQ(caixas.shown()[0].text,
                  "Algum dado não foi lido. Se sair, perderá todos os dados.\r\nDeseja realmente sair?");
        EXPECT_EQ(caixas.last().text, "Verifique se todos os dados estão completos!!");
      }
      EXPECT_TRUE(c->isVisible());
      EXPECT_TRUE(c->LeituraEfetuada);
      c->Rb_Filho->setChecked(true);
      ScriptedDialogs caixas;
      caixas.expectInformation();
      c->BTSalvarClick();
    });
    modais.then<TFrmBiometriaStatus>([&](TFrmBiometriaStatus*) { leitor->placeFinger(QStringLiteral("R1"), 12); });
    f->Bt_CadDigitalClick();
  }
  EXPECT_EQ(f->SequenciaDigital, 3);
  ASSERT_EQ(f->Tb_Dependente.RecordCount(), 1);
  // The cancelled dialog used number 1, so this row took 2 and carries it negative. A negative key
  // cannot meet one from the generator, which replaces it at the save.
  EXPECT_EQ(f->Tb_Dependente.FieldByName(QStringLiteral("COD")).AsInteger(), -2);  // provisional, from the sequence
  // Cancelling the customer's edit stores neither the dependant nor its fingerprint.
  f->CancelarClick();
  // The key was never a stored one, so cancelling leaves no trace in either table.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM DEPENDENTE").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM BIOMETRIA").asInt(), 0);
  EXPECT_TRUE(f->Tb_Biometria.IsEmpty());
}

}  // namespace
