// The fiscal registers and invoice settings driven offscreen on a real database: a table of cases
// (add, alter, refusals, a used row's delete), the settings dialogs saving only what changed and
// refusing a counter moved by another workstation, and the menu opening every one of them.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include "platform/ui/DBEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UCadEstado.h"
#include "norvane/invoicing/UCadMVA.h"
#include "norvane/invoicing/UCadMunicipio.h"
#include "norvane/invoicing/UCadTipoNFSaida.h"
#include "norvane/invoicing/UCadTipoServicoISS.h"
#include "norvane/invoicing/UConfFiscalImpostos.h"
#include "norvane/invoicing/UConfNotaFiscal.h"
#include "norvane/invoicing/UConfNotaFiscalModelo.h"
#include "norvane/invoicing/UConfigNotaFiscal.h"
#include "norvane/invoicing/UMensagemRodapeNFSaida.h"
#include "norvane/invoicing/URotinasFiscais.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/Modal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

// Each test gets a fresh database, a shown main window and scripted answers for the message boxes.
// The database is declared first and so is destroyed last, after whatever still uses it.
struct RegistrosFiscais : ::testing::Test {
  plat::test::TestDatabase db;
  std::unique_ptr<TFrmPrincipal> principal;
  plat::test::ScriptedDialogs dialogos;
  void SetUp() override {
    principal = std::make_unique<TFrmPrincipal>();
    principal->show();
  }
  // Destroys the main window while the scripted boxes and the database still exist. Left to member
  // order, the boxes would go before the window, since they are declared after it.
  void TearDown() override { principal.reset(); }
  std::int64_t conta(const char* sql) { return db->scalar(sql).asInt(); }
};

// One register case: fill the fields of a new (or the current) row, save, and what follows.
struct Caso {
  const char* nome;
  // Makes a new form on the given connection. The loop that runs the case owns the form and
  // deletes it.
  std::function<TFrmCadastroBase*(plat::Connection&)> abre;
  // Field name and text pairs, set in this order. A field left out keeps what the new row has,
  // which is how the cases with a missing required field are written.
  std::vector<std::pair<const char*, const char*>> campos;
  // True alters the row described as ESPECIAL; false adds a new row.
  bool altera;
  const char* aviso;      // the box the save shows, or nullptr for a stored row
  // The kind of box expected; it counts only when aviso is set.
  DialogKind tipo;
  const char* verifica;   // SQL that counts 1 when the case went as it should
};

}  // namespace

TEST_F(RegistrosFiscais, TabelaDeCasosDosCadastros) {
  // This row sets up both MVA cases: the new one with 7 gets code 2, after this code 1, and the
  // one that repeats 12 is refused.
  db->execute("INSERT INTO MVA (CDMVA, ICMSINTERESTADUAL, ICMSINTERNO_DESTINO, MVA) VALUES (1, 12, 18, 40)");
  // Type 4 is the row the alter case changes, and it makes the next new type number 5.
  db->execute("INSERT INTO TIPONFSAIDA (CDTIPONFSAIDA, DESCRICAO) VALUES (4, 'ESPECIAL')");
  auto estado = [](plat::Connection& c) -> TFrmCadastroBase* { return new TFrmCadEstado(&c); };
  auto mva = [](plat::Connection& c) -> TFrmCadastroBase* { return new TFrmCadMVA(&c); };
  auto municipio = [](plat::Connection& c) -> TFrmCadastroBase* { return new TFrmCadMunicipio(&c); };
  auto tipo = [](plat::Connection& c) -> TFrmCadastroBase* { return new TFrmCadTipoNFSaida(&c); };
  auto mensagem = [](plat::Connection& c) -> TFrmCadastroBase* { return new TFrmMensagemRodapeNFSaida(&c); };
  auto iss = [](plat::Connection& c) -> TFrmCadastroBase* { return new TFrmCadTipoServicoISS(&c); };
  const QString obrigatorios = QStringLiteral("Preencha os campos! ( Campos marcados com [ * ] !)");
  // The cases run in order on one database, so the codes they check build on earlier rows. A
  // refusal is checked with 1 - COUNT(*): no row stored gives 1, a row stored by mistake gives 0.
  // The first case also shows that an ICMSINTERNO of 0 is accepted, while the second, which leaves
  // it out, is refused.
  const Caso casos[] = {
      {"estado novo", estado, {{"DESCRICAO", "EXTERIOR"}, {"SIGLA", "SP"}, {"ICMS", "4"}, {"ICMSINTERNO", "0"}}, false,
       nullptr, DialogKind::Information, "SELECT COUNT(*) FROM ESTADO WHERE CDESTADO = 54 AND DESCRICAO = 'EXTERIOR'"},
      {"estado sem aliquota interna", estado, {{"DESCRICAO", "X"}, {"SIGLA", "SP"}, {"ICMS", "4"}}, false,
       "Preencha os campos! ( Campos marcados com [ * ] !)", DialogKind::Warning,
       "SELECT 1 - COUNT(*) FROM ESTADO WHERE DESCRICAO = 'X'"},
      {"estado com aliquota acima de 100", estado, {{"DESCRICAO", "Y"}, {"SIGLA", "SP"}, {"ICMS", "101"}, {"ICMSINTERNO", "18"}},
       false, "A alíquota deve estar entre 0 e 100!", DialogKind::Warning,
       "SELECT 1 - COUNT(*) FROM ESTADO WHERE DESCRICAO = 'Y'"},
      {"MVA primeiro com outro ICMS", mva, {{"ICMSINTERESTADUAL", "7"}, {"ICMSINTERNO_DESTINO", "18"}, {"MVA", "30"}}, false,
       nullptr, DialogKind::Information, "SELECT COUNT(*) FROM MVA WHERE CDMVA = 2 AND ICMSINTERESTADUAL = 7"},
      {"MVA com o mesmo ICMS interestadual", mva, {{"ICMSINTERESTADUAL", "12"}, {"ICMSINTERNO_DESTINO", "17"}, {"MVA", "30"}},
       false, "Este ICMS já foi cadastrado para outro MVA!", DialogKind::Information,
       "SELECT 1 - COUNT(*) FROM MVA WHERE ICMSINTERNO_DESTINO = 17"},
      {"municipio sem codigo oficial", municipio, {{"NOMEMUNICIPIO", "CAMPINAS"}, {"CODUF", "35"}}, false, nullptr,
       DialogKind::Information,
       "SELECT COUNT(*) FROM MUNICIPIO WHERE CDMUNIC = 1 AND NOMEUF = 'SÃO PAULO' AND CODMUNICIPIO IS NULL"},
      {"municipio sem estado", municipio, {{"NOMEMUNICIPIO", "SEM UF"}}, false, "Preencha os campos! (Campos marcados com *)",
       DialogKind::Warning, "SELECT 1 - COUNT(*) FROM MUNICIPIO WHERE NOMEMUNICIPIO = 'SEM UF'"},
      {"tipo de calculo novo", tipo, {{"DESCRICAO", "OUTRO"}}, false, nullptr, DialogKind::Information,
       "SELECT COUNT(*) FROM TIPONFSAIDA WHERE CDTIPONFSAIDA = 5"},
      {"tipo 4 alterado", tipo, {{"DESCRICAO", "MUDADO"}}, true, nullptr, DialogKind::Information,
       "SELECT COUNT(*) FROM TIPONFSAIDA WHERE CDTIPONFSAIDA = 4 AND DESCRICAO = 'MUDADO'"},
      {"mensagem do tipo 2", mensagem, {{"LINHA1", "ICMS RETIDO POR ST"}, {"CDTIPONFSAIDA", "2"}}, false, nullptr,
       DialogKind::Information, "SELECT COUNT(*) FROM MENSAGEMNFSAIDA WHERE CDMSG = 1 AND CDTIPONFSAIDA = 2"},
      {"mensagem sem texto", mensagem, {{"LINHA2", "SO A SEGUNDA"}}, false, "Preencha os campos! (MENSAGEM)",
       DialogKind::Warning, "SELECT 1 - COUNT(*) FROM MENSAGEMNFSAIDA WHERE LINHA2 = 'SO A SEGUNDA'"},
      {"tipo de ISS", iss, {{"DESCRICAO", "CONSULTORIA"}, {"PROCENTAGEMIISS", "5"}}, false, nullptr, DialogKind::Information,
       "SELECT COUNT(*) FROM TIPO_SERVICOISS WHERE CDTIPOSERVICOISS = 1"},
      {"tipo de ISS sem nome", iss, {{"PROCENTAGEMIISS", "5"}}, false, "Preencha os campos! (O nome não pode ser vazio!)",
       DialogKind::Warning, "SELECT 1 - COUNT(*) FROM TIPO_SERVICOISS WHERE CDTIPOSERVICOISS = 2"},
  };
  (void)obrigatorios;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The pointer clears itself if the form is destroyed along the way, so the delete at the end
    // of the case can't hit a dead form.
    QPointer<TFrmCadastroBase> f = c.abre(db.connection());
    principal->MostraFilha(f);
    if (c.altera) {
      // The alter case has to stand on its row before AlterarClick, which works on the current
      // one. ESPECIAL still exists then, because no earlier case renames it.
      f->TbCadastro().Locate(QStringLiteral("DESCRICAO"), plat::Value(QStringLiteral("ESPECIAL")));
      f->AlterarClick();
    } else {
      f->AdicionarClick();
    }
    for (auto [campo, valor] : c.campos)
      f->TbCadastro().FieldByName(QString::fromLatin1(campo)).SetAsString(QString::fromUtf8(valor));
    // Lets events queued by showing the form and filling the fields run before the save.
    QApplication::processEvents();
    // The answer must be scripted before the click, because the box opens inside GravarClick.
    if (c.aviso) dialogos.expect(c.tipo, DialogResult::Ok);
    f->GravarClick();
    if (c.aviso) {
      EXPECT_EQ(dialogos.last().text, QString::fromUtf8(c.aviso));
      EXPECT_TRUE(f->Editando());  // the row stays for correction
      // Drops the refused row, so that the count below sees what the database holds and the form
      // is not deleted in the middle of an edit.
      f->CancelarClick();
    } else {
      EXPECT_FALSE(f->Editando());
    }
    // Asked of the database rather than of the form, so a row that exists only in the form's table
    // does not pass.
    EXPECT_EQ(db->scalar(c.verifica).asInt(), 1) << c.verifica;
    delete f.data();
  }
}

// Covers two reasons for refusing: the form itself protects a basic type such as 2, and the
// database protects a type that a customer still refers to. It then checks the ISS search and a
// box of the state register that depends on a setting.
TEST_F(RegistrosFiscais, RecusasDosTiposBasicosEDeUmTipoEmUso) {
  db->execute("INSERT INTO TIPONFSAIDA (CDTIPONFSAIDA, DESCRICAO) VALUES (4, 'ESPECIAL')");
  // This customer's reference to type 4 is what makes the database refuse the first delete.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CDTIPONFSAIDA) VALUES (1, 'A', 4)");
  TFrmCadTipoNFSaida f(&db.connection());
  f.Tb_TipoNFSaida.Locate(QStringLiteral("CDTIPONFSAIDA"), plat::Value(2));
  // Two warnings are queued, one for the alter and one for the delete. No confirmation is queued,
  // since a basic type is refused before the question is asked.
  dialogos.expectWarning().expectWarning();
  f.AlterarClick();
  EXPECT_EQ(dialogos.last().text, AvisoBasicoAlterar);
  f.DeletarClick();
  EXPECT_EQ(dialogos.last().text, AvisoBasicoDeletar);
  // The refused alter must not leave the row open for editing.
  EXPECT_FALSE(f.Editando());
  // Type 4, used by a customer: the database refuses, the save warning says why and nothing goes.
  f.Tb_TipoNFSaida.Locate(QStringLiteral("CDTIPONFSAIDA"), plat::Value(4));
  // Here the form does ask, gets a Yes, and the warning comes from the failed delete.
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f.DeletarClick();
  // Only the beginning is compared, because the reason given by the database follows it.
  EXPECT_TRUE(dialogos.last().text.startsWith(MensagemFalhaGravacao));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM TIPONFSAIDA WHERE CDTIPONFSAIDA = 4"), 1);
  // Clearing the reference removes the obstacle, so the same delete must now go through with the
  // confirmation alone.
  db->execute("UPDATE CLIENTE SET CDTIPONFSAIDA = NULL");
  // Finds the row again instead of relying on where the refused delete left the cursor.
  f.Tb_TipoNFSaida.Locate(QStringLiteral("CDTIPONFSAIDA"), plat::Value(4));
  dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
  f.DeletarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM TIPONFSAIDA WHERE CDTIPONFSAIDA = 4"), 0);
  // The ISS search box moves to the first name that begins with what is typed, in any case.
  db->execute("INSERT INTO TIPO_SERVICOISS (CDTIPOSERVICOISS, DESCRICAO) VALUES (1, 'AUDITORIA')");
  // The wanted name is the second row, so the search has to move off AUDITORIA to pass. Typing
  // "cons" in lower case also checks that case is ignored.
  db->execute("INSERT INTO TIPO_SERVICOISS (CDTIPOSERVICOISS, DESCRICAO) VALUES (2, 'CONSULTORIA')");
  TFrmCadTipoServicoISS i(&db.connection());
  i.Edit_BuscaChange(QStringLiteral("cons"));
  EXPECT_EQ(i.Tb_CadTipoServicoISS.FieldByName(QStringLiteral("CDTIPOSERVICOISS")).AsInteger(), 2);
  // The state register's tax-substitution box follows the setting.
  TFrmCadEstado e1(&db.connection());
  // The form is not shown in this test, so isVisible() would be false either way; isHidden() tells
  // the state of the box itself.
  EXPECT_TRUE(e1.Box_SubstTrib->isHidden());
  db->execute("UPDATE CONFIGURACAO SET USA_SUBSTTRIB_NOTASAIDA = 'S'");
  // A second form is made because the first was built before the setting changed.
  TFrmCadEstado e2(&db.connection());
  EXPECT_FALSE(e2.Box_SubstTrib->isHidden());
}

// Each block opens one settings window on the same row, and the blocks build on each other: the
// counter goes from 500 to 510, 520 and 600. The rule under test is that a save writes the changed
// columns and refuses a counter that no longer holds the value the window read.
TEST_F(RegistrosFiscais, ConfiguracoesGravamSoOQueMudouEContadorMovidoPorOutraEstacao) {
  db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 500, MODELO_NOTA = '1'");
  {
    // Another setting saved while the counter moved on another workstation: the counter stays.
    auto* f = new TFrmConfFiscalImpostos(&db.connection());
    // Runs after the window has read 500, so the window now holds an old counter.
    db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 510");
    // The text uses the decimal comma; it must reach the database as 2.5.
    f->Tb_Configuracao.FieldByName(QStringLiteral("VALOR_ISS")).SetAsString(QStringLiteral("2,5"));
    f->SalvarClick();
    // Writing the whole row back would return the counter to 500, and the numbers from 500 to 509
    // would be given out again.
    EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 510);
    EXPECT_EQ(db->scalar("SELECT VALOR_ISS FROM CONFIGURACAO").asDecimal(), plat::Decimal::fromString("2.5"));
  }
  {
    // The counter typed here after another workstation moved it: refused and read again.
    auto* f = new TFrmConfNotaFiscal(&db.connection());
    // Checked relative to the form, so the answer does not depend on the form itself being on
    // screen.
    EXPECT_FALSE(f->Grupo_NotaFiscalSaida->isVisibleTo(f));
    db->execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 520");
    // The window read 510, left by the block above, while the database now holds 520. The typed
    // 600 is therefore based on an old value and must be refused.
    f->Tb_Configuracao.FieldByName(QStringLiteral("NUMNOTAFISCAL")).SetAsInteger(600);
    dialogos.expectWarning();
    f->SalvarClick();
    EXPECT_TRUE(dialogos.last().text.startsWith(MensagemFalhaGravacao));
    EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 520);
    // After the refusal the window shows 520, the value just read, and no longer the 600 typed.
    EXPECT_EQ(f->Tb_Configuracao.FieldByName(QStringLiteral("NUMNOTAFISCAL")).AsInteger(), 520);
    // The same 600 now passes, because it starts from the current 520.
    f->Tb_Configuracao.FieldByName(QStringLiteral("NUMNOTAFISCAL")).SetAsInteger(600);
    f->SalvarClick();
    EXPECT_EQ(db->scalar("SELECT NUMNOTAFISCAL FROM CONFIGURACAO").asInt(), 600);
  }
  {
    auto* f = new TFrmConfNotaFiscalModelo(&db.connection());
    // An emptied model is refused before anything is written, so the '1' set at the start is still
    // there after the cancel.
    f->Tb_Configuracao.FieldByName(QStringLiteral("MODELO_NOTA")).Clear();
    dialogos.expectWarning();
    f->SalvarClick();
    EXPECT_EQ(dialogos.last().text, "Preencha os campos! (Modelo Nota)");
    f->CancelarClick();
    EXPECT_EQ(db->scalar("SELECT MODELO_NOTA FROM CONFIGURACAO").asString(), "1");
  }
  {
    TFrmConfFiscalImpostos f(&db.connection());
    EXPECT_EQ(f.PageControl1->count(), 3);
    // The two trailing spaces belong to the tab's text.
    EXPECT_EQ(f.PageControl1->tabText(0), "CFOP/Impostos  ");
    f.MostraAjuda(QStringLiteral("ISS"));
    EXPECT_EQ(f.Lb_Ajuda->text(), "Alíquota do ISS.");
    // Asking for the same topic a second time hides the help panel, so the call works as a switch.
    f.MostraAjuda(QStringLiteral("ISS"));
    EXPECT_FALSE(f.Painel_Ajuda->isVisibleTo(&f));
    f.Tb_Configuracao.FieldByName(QStringLiteral("USA_TABELA_MVA_ENTRDA")).SetAsString(QStringLiteral("S"));
    // The click handler is called directly, because setting the field from code does not click the
    // box. With the table in use, the single MVA value can't be typed.
    f.CK_UsaTabelaMVAClick();
    EXPECT_FALSE(f.Edit_MVAUnico->isEnabled());
    // 150 is above the limit for a rate, so the save must stop with the warning.
    f.Tb_Configuracao.FieldByName(QStringLiteral("VALOR_ISS")).SetAsString(QStringLiteral("150"));
    dialogos.expectWarning();
    f.SalvarClick();
    EXPECT_EQ(dialogos.last().text, AvisoTaxaForaDoLimite);
    f.CancelarClick();
  }
  {
    TFrmConfigNotaFiscal g(&db.connection());
    ASSERT_TRUE(g.Tb_ConfigNota.Locate(QStringLiteral("CDCONFNOTA"), plat::Value(1)));
    // The table has to be in edit mode before the field is set.
    g.Tb_ConfigNota.Edit();
    // Typed in lower case on purpose: the stored value must be the capital N.
    g.Tb_ConfigNota.FieldByName(QStringLiteral("IMPRIME")).SetAsString(QStringLiteral("n"));
    g.GravarClick();
    EXPECT_EQ(db->scalar("SELECT IMPRIME FROM CONFIGNOTAFISCAL WHERE CDCONFNOTA = 1").asString(), "N");
  }
}

// Runs the menu entries in four groups: plain windows, the invoice window in its modes, the modal
// settings and the NF-e windows. Plain windows can be checked after ExecutaMenu returns; modal
// ones need a check queued before it.
TEST_F(RegistrosFiscais, OMenuAbreCadaFormulario) {
  // Gives the main window its own connection to the test database, as the menu needs one before it
  // opens forms; it is closed at the end of the test.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  const std::pair<const char*, const char*> entradas[] = {
      {"Cadastro_Entrada_Nota_Estados", "TFrmCadEstado"},
      {"Cadastro_Nota_Fiscal_MVA", "TFrmCadMVA"},
      {"Cadastro_Entrada_Nota_Cidade", "TFrmCadMunicipio"},
      {"Tipo_de_Calculo_NF_Saida", "TFrmCadTipoNFSaida"},
      {"Mensagem_Rodape_NF_Saida", "TFrmMensagemRodapeNFSaida"},
      {"TipodeServicoISS", "TFrmCadTipoServicoISS"},
      {"Configuracao_Nota_Fiscal_Saida_Impressao_NF", "TFrmConfigNotaFiscal"},
      {"Nota_Fiscal_Editavel", "TFrmNotaFiscalEditavel"},
      {"Edita_Cancela_Nota_Fiscal", "TFrmNotaFiscalEditavel"},
      {"Movimentacao_Cliente_Carta_Correcao", "TFrmCorreNotaFiscal"},
      {"Pedidos_A_Emitir_Nota", "TFrmRelPedidosSemNota"},
  };
  for (auto [menu, classe] : entradas) {
    SCOPED_TRACE(menu);
    // Stops the test when the form is not registered, before the menu tries to open it.
    ASSERT_TRUE(FormularioDisponivel(classe));
    principal->ExecutaMenu(menu);
    QPointer<QWidget> w = Formulario(classe);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    // Carries out the deletion queued by close(), so the next lookup by class can't find the old
    // window. Two entries of this list open the same class.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The invoice window's entries, each with its modes: orders, coupons, the partner entry that asks
  // the number first (empty: the counter's next), free editing and maintenance.
  struct Nota {
    const char* menu;
    // The values the mode globals must hold once the entry has opened the window.
    int editavel, cupons, manutencao;
  };
  for (const Nota& n : {Nota{"Nota_Fiscal_Pedido_a_Vista", 0, 0, 0}, Nota{"Nota_Fiscal_de_Cupons", 0, 1, 0},
                        Nota{"Nota_Fiscal_QUOLT", 1, 0, 0}, Nota{"Nota_Fiscal_Editavel", 1, 0, 0},
                        Nota{"Edita_Cancela_Nota_Fiscal", 1, 0, 1}}) {
    SCOPED_TRACE(n.menu);
    // Queues an empty answer, meaning a new invoice, before the menu call, because the question is
    // asked inside it.
    if (std::string(n.menu) == "Nota_Fiscal_QUOLT") dialogos.type(QString());
    principal->ExecutaMenu(n.menu);
    if (std::string(n.menu) == "Nota_Fiscal_QUOLT")
      EXPECT_EQ(QStringLiteral("Digite o Nº da Nota, ou deixe vazio para uma criar uma Nova Nota Fiscal"),
                dialogos.last().text);
    QPointer<QWidget> w = Formulario(QStringLiteral("TFrmNotaFiscalEditavel"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // The menu passes the mode to the window through these globals, so they are read right after
    // it opens.
    EXPECT_EQ(1, ModoNotaDoMenu);
    EXPECT_EQ(n.editavel, ModoNotaEditavel);
    EXPECT_EQ(n.cupons, ModoNotaCupons);
    EXPECT_EQ(n.manutencao, ModoManutencaoNota);
    // The status bar lists the keys of the mode: F11 in free editing, F8/F9 in orders mode.
    auto* teclas = w->findChild<plat::StatusBar*>(QStringLiteral("StatusFuncoes"));
    ASSERT_TRUE(teclas);
    QStringList textos;
    for (int i = 0; i < teclas->panelCount(); ++i) textos << teclas->panelText(i);
    EXPECT_TRUE(textos.contains(QStringLiteral("<F10> Imprimir")));
    // Comparing two booleans checks both directions: the key must be listed in its mode and absent
    // in the others. The coupons entry has editavel 0 and so must list F8 too.
    EXPECT_EQ(n.editavel == 1, textos.contains(QStringLiteral("<F11> Limpar Campos")));
    EXPECT_EQ(n.editavel == 0, textos.contains(QStringLiteral("<F8> Escolher Pedidos")));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // These globals outlive the window. Back at 0, the coupons mode of one entry can't carry over
    // into the next, which expects 0.
    ModoManutencaoNota = 0;
    ModoNotaCupons = 0;
  }
  // The modal settings: each opens, and its Cancelar closes it.
  const std::pair<const char*, const char*> dialogosModais[] = {
      {"Configuracao_Fiscal_Impostos", "TFrmConfFiscalImpostos"},
      {"Configuracao_Nota_Fiscal_Saida_Num_NF", "TFrmConfNotaFiscal"},
      {"Configuracao_Nota_Fiscal_Saida_Modelo_Serie_NF", "TFrmConfNotaFiscalModelo"},
      {"Conf_Nota_Fiscal_Imprime_Serv", "TFrmConfNotaFiscalImpServico"},
  };
  for (auto [menu, classe] : dialogosModais) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(FormularioDisponivel(classe));
    bool abriu = false;
    // Queued before the menu call, since ExecutaMenu does not return while the modal window is
    // open. The check runs inside the window's loop, and its cancel is what ends that loop.
    QTimer::singleShot(0, [&, classe = classe] {
      // The cast to the common base lets one check serve the four windows. If it fails, abriu
      // stays false and the expectation below reports it.
      if (auto* f = qobject_cast<TFrmConfiguracaoNotaBase*>(Formulario(classe))) {
        abriu = f->isVisible();
        f->CancelarClick();
      }
    });
    principal->ExecutaMenu(menu);
    EXPECT_TRUE(abriu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The NF-e settings and options (the options window sets up its component from the settings).
  db->execute("UPDATE EMPRESA SET UF = 'SP'");
  // The settings row has to exist before the options window opens, because its component is set up
  // from it.
  db->execute("INSERT INTO CONFIGNFE (CDCONF, TIPO_DANFE, FROMA_EMISSAO, HAMBIERNTE_ENVIO) VALUES (1, 1, 1, 2)");
  const std::pair<const char*, const char*> nfe[] = {
      {"Configuracao_Nota_Fiscal_Saida_NFE", "TFrmConfNFE"},
      {"Movimentacao_Sintegra_OpcoesParaNFe", "TFrmOpcoesNFE"},
  };
  for (auto [menu, classe] : nfe) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(FormularioDisponivel(classe));
    bool abriu = false;
    QTimer::singleShot(0, [&, classe = classe] {
      // Any widget will do here, so the window is closed with close() instead of the cancel of the
      // settings base.
      if (QWidget* f = Formulario(classe)) {
        abriu = f->isVisible();
        f->close();
      }
    });
    principal->ExecutaMenu(menu);
    EXPECT_TRUE(abriu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Detaches the main window's connection before the fixture takes the database down.
  principal->DB_Norvane.close();
}
