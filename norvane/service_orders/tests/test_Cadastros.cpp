// The service registers driven offscreen on a real database: service types and services (first
// key, inactive types, the deletes and their refusals, the switches), the three small registers of
// the orders (situations, agencies, service items) and the menu opening them.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <QRadioButton>

#include "ServicoDeTeste.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UConfigImpressora.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/invoicing/UCadEstado.h"
#include "norvane/service_orders/UCadAgenciaPubl.h"
#include "norvane/service_orders/UCadItemServico.h"
#include "norvane/service_orders/UCadServico.h"
#include "norvane/service_orders/UCadSituacaoOS.h"
#include "norvane/service_orders/UCadTipo.h"
#include "platform/data/Decimal.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

// Adds SQL row builders to the base fixture, so that a test can put types, services and
// commissions in the database before a register opens. The tests insert a type before the services
// that name it, and a service before its commissions.
class CadastrosServico : public TesteDeServico {
 protected:
  // DATA is not written here, so a test that checks the date has to save its row through the form.
  // Ativo "S" puts the type in the service register's list and "N" keeps it out.
  void Tipo(int Cd, const char* Descricao, const char* Porcentagem, const char* Ativo) {
    Banco().execute("INSERT INTO TIPO (CDTIPO, DESCRICAO, PORCENTAGEM, ATIVO) VALUES (:C, :D, :P, :A)",
                    {{"C", Cd}, {"D", Descricao}, {"P", Porcentagem}, {"A", Ativo}});
  }
  // The value is a fixed 10. Inside the body the parameter Tipo hides the method of the same name.
  void Servico(int Cd, const char* Descricao, int Tipo) {
    Banco().execute("INSERT INTO SERVICO (CDSERVICO, DESCRICAO, CDTIPO, VALOR) VALUES (:C, :D, :T, 10)",
                    {{"C", Cd}, {"D", Descricao}, {"T", Tipo}});
  }
  // Efetuado serves as the key of both rows, one performed service and its one commission, so each
  // call in a test passes a new number. Pago "N" is what blocks deleting the service; with "S" the
  // delete goes through.
  void Comissao(int CdServico, int Efetuado, const char* Pago) {
    Banco().execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, CDSERVICO) VALUES (:E, :S)", {{"E", Efetuado}, {"S", CdServico}});
    // The :E marker stands twice in the statement and one binding fills both places.
    Banco().execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, PAGO) VALUES (:E, :E, :P)",
                    {{"E", Efetuado}, {"P", Pago}});
  }
};

}  // namespace

TEST_F(CadastrosServico, TipoPrimeiroCodigoUmDataDeHojeSemAtivo) {
  TFrmCadTipo f(&Banco());
  f.AdicionarClick();
  // The key is proposed by AdicionarClick, before anything is saved; on an empty table it is 1.
  EXPECT_EQ(f.Tb_Tipo.FieldByName(QStringLiteral("CDTIPO")).AsInteger(), 1);
  f.Tb_Tipo.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("MAO DE OBRA"));
  f.Tb_Tipo.FieldByName(QStringLiteral("PORCENTAGEM")).SetAsString(QStringLiteral("10"));
  f.GravarClick();
  // This test has not set the clock yet, so the day expected here is the one already in force when
  // it starts. ATIVO stays null because neither the form nor the test fills it.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TIPO WHERE CDTIPO = 1 AND DATA = '2026-12-14' AND ATIVO IS NULL"), 1);
  // Altered later: the date follows.
  plat::Clock::set(QDate(2026, 12, 20), QTime(10, 0));
  // Nothing is edited between the two clicks: the save alone moves DATA to the clock's new day.
  f.AlterarClick();
  f.GravarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TIPO WHERE CDTIPO = 1 AND DATA = '2026-12-20'"), 1);
  // Without a percentage the save is refused and the row stays.
  f.AdicionarClick();
  f.Tb_Tipo.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("SEM"));
  QApplication::processEvents();
  // The expected dialog is announced before the click, because the save shows its warning before
  // it returns.
  dialogos->expectWarning();
  f.GravarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (PORCENTAGEM)"));
  // A refused save leaves the form editing, so the pending row has to be cancelled before the
  // table is counted.
  EXPECT_TRUE(f.Editando());
  f.CancelarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TIPO"), 1);
}

// Two forms on two connections propose a key before either has saved. The first save keeps its
// number and the second has to find a new one by itself, without a message.
TEST_F(CadastrosServico, DuasEstacoesInserindoTipoAoMesmoTempoGravamAsDuas) {
  TFrmCadTipo a(&Banco());
  TFrmCadTipo b(&banco->connection());
  a.AdicionarClick();
  b.AdicionarClick();
  for (TFrmCadTipo* f : {&a, &b}) {
    // Both read 1, as neither row is stored yet.
    EXPECT_EQ(f->Tb_Tipo.FieldByName(QStringLiteral("CDTIPO")).AsInteger(), 1);
    f->Tb_Tipo.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(f == &a ? QStringLiteral("A") : QStringLiteral("B"));
    f->Tb_Tipo.FieldByName(QStringLiteral("PORCENTAGEM")).SetAsString(QStringLiteral("5"));
  }
  a.GravarClick();
  b.GravarClick();
  // Key and description are checked as pairs: a lost row would give 1, and keys given the other
  // way round would give 0.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TIPO WHERE (CDTIPO = 1 AND DESCRICAO = 'A') OR (CDTIPO = 2 AND DESCRICAO = 'B')"), 2);
}

// Services 1 and 2 belong to type 1, services 3 and 4 to type 2. Service 1 has an unpaid
// commission, 2 and 3 have paid ones and 4 has none, which gives the cases below their different
// outcomes.
TEST_F(CadastrosServico, DelecoesDeTiposEServicos) {
  Tipo(1, "MECANICA", "10", "S");
  Tipo(2, "LIVRE", "5", "S");
  Servico(1, "TROCA DE OLEO", 1);
  Servico(2, "REVISAO", 1);
  Servico(3, "ALINHAMENTO", 2);
  Servico(4, "BALANCEAMENTO", 2);
  Comissao(1, 1, "N");
  Comissao(2, 2, "S");
  Comissao(3, 3, "S");
  struct Caso {
    const char* nome;
    bool tipo;
    int chave;
    // This choice also decides the dialogs: caixa is read when there is a refusal text, so its
    // value in the deleted rows has no effect.
    const char* recusa;  // nullptr: deleted
    DialogKind caixa;
  };
  // The texts are compared whole, down to the \r\r and the trailing space. Type 1 has two services
  // and the message names TROCA DE OLEO, code 1, although REVISAO comes before it in the alphabet.
  const Caso casos[] = {
      {"tipo usado nomeia o primeiro servico", true, 1,
       "IMPOSSIVEL APAGAR! o Serviço TROCA DE OLEO\r\r Está vinculado a este Tipo de Serviço!", DialogKind::Warning},
      {"servico com comissao nao paga", false, 1, "Impossivel Apagar!, Existe Comissão não paga deste serviço ",
       DialogKind::Error},
      {"servico so com comissao paga", false, 2, nullptr, DialogKind::Error},
      {"servico sem comissao", false, 4, nullptr, DialogKind::Error},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Both registers are driven through their common base. A new form for each case opens on the
    // data as the case before left it.
    std::unique_ptr<TFrmCadastroBase> f;
    if (c.tipo)
      f = std::make_unique<TFrmCadTipo>(&Banco());
    else
      f = std::make_unique<TFrmCadServico>(&Banco());
    const QString chave = c.tipo ? QStringLiteral("CDTIPO") : QStringLiteral("CDSERVICO");
    ASSERT_TRUE(f->TbCadastro().Locate(chave, plat::Value(c.chave)));
    // Answers are queued in the order the dialogs appear. The question comes first, so the link to
    // other rows is checked after the user has said Yes.
    dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
    if (c.recusa) dialogos->expect(c.caixa, DialogResult::Ok);
    f->DeletarClick();
    const std::string tabela = c.tipo ? "TIPO WHERE CDTIPO = " : "SERVICO WHERE CDSERVICO = ";
    // A refused delete must leave its one row and an accepted one must leave none.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM " + tabela + std::to_string(c.chave)), c.recusa ? 1 : 0);
    if (c.recusa) { EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.recusa)); }
  }
  // A type no service has goes.
  Tipo(3, "SEM USO", "1", "S");
  TFrmCadTipo t(&Banco());
  ASSERT_TRUE(t.Tb_Tipo.Locate(QStringLiteral("CDTIPO"), plat::Value(3)));
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  t.DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TIPO WHERE CDTIPO = 3"), 0);
}

// Each case stores its configuration keys, opens a new register and saves one service. After the
// loop come the per-metre switch, the type column and the button that opens the type register.
TEST_F(CadastrosServico, ServicoChavePorProcedimentoEChavesDoCadastro) {
  Tipo(1, "MECANICA", "10", "S");
  Tipo(2, "ANTIGO", "3", "N");
  // Service 50 hangs on the inactive type 2 and is used near the end, where its type must show as
  // empty.
  Servico(50, "ANTIGO SERVICO", 2);
  struct Caso {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> chaves;
    bool comValor;
    bool comTipo;
    bool grava;
    // The name is the one shown to the user, so a missing CDTIPO is reported as TIPO DE SERVIÇO.
    const char* vazio;  // the empty field the refusal names
  };
  // The refused cases lack just the field their key asks for: the second gives a type without a
  // value, the fourth a value without a type. The third gives neither and is saved, because the
  // per-metre key cancels the value key.
  const Caso casos[] = {
      {"sem chaves: so a descricao", {}, false, false, true, ""},
      {"valor obrigatorio sem valor", {{"Cadastro_servico_Obriga_valor", "S"}}, false, true, false, "VALOR"},
      {"por metro vence o valor obrigatorio",
       {{"Cadastro_servico_Obriga_valor", "S"}, {"Cadastro_Servico_USA_SERVICO_POR_METRO", "S"}}, false, false, true, ""},
      {"tipo obrigatorio sem tipo", {{"Cadastro_servico_Obriga_Tipo", "S"}}, true, false, false, "TIPO DE SERVIÇO"},
      {"tipo obrigatorio com tipo", {{"Cadastro_servico_Obriga_Tipo", "S"}}, true, true, true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The prefix stops before the next word, whose first letter varies: Cadastro_servico_ and
    // Cadastro_Servico_ keys both go.
    Banco().execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO STARTING WITH 'Cadastro_'");
    for (auto [nome, ver] : c.chaves) Chave(nome, ver);
    // The delete went by SQL, behind the table the main form holds open. Reopening it before the
    // register is built keeps a key of the previous case from counting.
    principal->tb_configusa.Close();
    principal->tb_configusa.Open();
    TFrmCadServico f(&Banco());
    // Saved services stay from one case to the next, so each case is measured as a difference.
    const std::int64_t antes = Conta("SELECT COUNT(*) FROM SERVICO");
    f.AdicionarClick();
    // The key comes from INCREMENTA_SERVICO (the generator skips codes already taken).
    EXPECT_GT(f.Tb_Servico.FieldByName(QStringLiteral("CDSERVICO")).AsInteger(), 0);
    f.Tb_Servico.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PINTURA"));
    // The value is typed with a decimal comma.
    if (c.comValor) f.Tb_Servico.FieldByName(QStringLiteral("VALOR")).SetAsString(QStringLiteral("12,50"));
    if (c.comTipo) f.Tb_Servico.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
    QApplication::processEvents();
    if (!c.grava) dialogos->expectWarning();
    f.GravarClick();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM SERVICO") - antes, c.grava ? 1 : 0);
    if (!c.grava) {
      EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (") + QString::fromUtf8(c.vazio) + ')');
      f.CancelarClick();
    }
  }
  // Per metre: the value label and the list follow.
  Chave("Cadastro_Servico_USA_SERVICO_POR_METRO", "S");
  {
    // The switches are set before each form is created; a form already open is not expected to
    // follow them.
    TFrmCadServico f(&Banco());
    EXPECT_EQ(f.Grid->columnFields(), (QStringList{QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")}));
    EXPECT_TRUE(f.ServicoPorMetro);
    EXPECT_FALSE(f.ObrigaValor);
  }
  Chave("Cadastro_Servico_USA_SERVICO_POR_METRO", "N");
  Chave("Cadastro_servico_Ver_tipo_servico", "S");
  TFrmCadServico f(&Banco());
  EXPECT_EQ(f.Grid->columnTitle(QStringLiteral("desctipo")), QStringLiteral("TIPO SERVIÇO *"));
  // Only active types are offered; a service of an inactive type shows an empty type.
  EXPECT_EQ(f.Tb_Tipo.RecordCount(), 1);
  ASSERT_TRUE(f.Tb_Servico.Locate(QStringLiteral("CDSERVICO"), plat::Value(50)));
  // The service keeps its CDTIPO of 2, but the lookup list holds no such type, so the description
  // and the combo stay empty.
  EXPECT_TRUE(f.Tb_Servico.FieldByName(QStringLiteral("desctipo")).AsString().isEmpty());
  EXPECT_TRUE(f.Lkp_Tipo->currentText().isEmpty());
  // A new type made in the register's dialog can be chosen at once (once it is active).
  Tipo(3, "NOVO", "2", "S");
  // The button finds the type register by its class name, so a creator has to be registered first.
  RegistraFormulario(QStringLiteral("TFrmCadTipo"), [] { return new TFrmCadTipo(); });
  EXPECT_EQ(f.CadastrarTipoServico->text(), QStringLiteral("Cadastrar Tipo Serviço"));
  // Queued before the click, this runs from the event loop once the type register is open, then
  // cancels any entry and closes it, which lets the click finish.
  QTimer::singleShot(0, [] {
    if (auto* t = Formulario<TFrmCadTipo>(QStringLiteral("TFrmCadTipo"))) {
      t->CancelarClick();
      t->close();
    }
  });
  f.CadastrarTipoServicoClick();
  Processa();
  // Type 3 was inserted by SQL after this form had opened, so the count goes from 1 to 2 because
  // the list is read again on return.
  EXPECT_EQ(f.Tb_Tipo.RecordCount(), 2);
}

// The situation seeded here has TIPO 'F' and belongs to the system; those made in the form get
// TIPO 'O' and may be deleted while no order uses them.
TEST_F(CadastrosServico, SituacoesDeOS) {
  Banco().execute("INSERT INTO SITUACAOOS (CDSITUACAOOS, DESCRICAO, TIPO) VALUES (5, 'PAGA', 'F')");
  TFrmCadSituacaoOS f(&Banco());
  f.AdicionarClick();
  // The next key follows the highest code, 5 + 1 = 6, not the number of rows.
  EXPECT_EQ(f.Tb_SituacaoOS.FieldByName(QStringLiteral("CDSITUACAOOS")).AsInteger(), 6);
  f.Tb_SituacaoOS.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("EM PRODUCAO"));
  f.RG_ProducaoFinanceiro->botao(0)->click();
  f.GravarClick();
  // The test sets neither code: 'O' is written by the form and 'P ' comes from the first radio
  // button.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SITUACAOOS WHERE CDSITUACAOOS = 6 AND TIPO = 'O' AND PRODUCAO_FINANCEIRO = 'P '"), 1);
  // A situation of the system's is refused before the question.
  ASSERT_TRUE(f.Tb_SituacaoOS.Locate(QStringLiteral("CDSITUACAOOS"), plat::Value(5)));
  dialogos->expectWarning();
  f.DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Esta situação não pode ser apagada!"));
  // One dialog in all proves that the confirmation was not asked before the refusal.
  EXPECT_EQ(dialogos->count(), 1);
  // Used by order 1520 of JOSE: the number followed at once by the name.
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NOMECLIENTE, CDSITUACAOOS) VALUES (1520, 'JOSE', 6)");
  ASSERT_TRUE(f.Tb_SituacaoOS.Locate(QStringLiteral("CDSITUACAOOS"), plat::Value(6)));
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f.DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("IMPOSSÍVEL APAGAR! A OS Nº 1520JOSE\r\r Está vinculado a esta Situação de OS!"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SITUACAOOS WHERE CDSITUACAOOS = 6"), 1);
  Banco().execute("DELETE FROM ORDEMSERVICO");
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  // The refused delete left the form on situation 6, so the same row goes now without another
  // Locate.
  f.DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM SITUACAOOS WHERE CDSITUACAOOS = 6"), 0);
}

TEST_F(CadastrosServico, AgenciasDePublicidade) {
  TFrmCadAgenciaPubl f(&Banco());
  f.AdicionarClick();
  EXPECT_EQ(f.Tb_AgenciaPubl.FieldByName(QStringLiteral("CDAGENCIAPUBL")).AsInteger(), 1);
  f.Tb_AgenciaPubl.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("AGENCIA X"));
  // The user's choice is imitated in three steps: combo, field, then the change handler called by
  // hand.
  f.Lkp_Tipo->setKeyValue(plat::Value(QStringLiteral("J")));
  f.Tb_AgenciaPubl.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("J"));
  f.Lkp_TipoChange();
  EXPECT_EQ(f.Lb_CPF_CNPJ->text(), QStringLiteral("CNPJ"));
  EXPECT_EQ(f.Lb_IE_RG->text(), QStringLiteral("INSCRIÇÃO ESTADUAL"));
  EXPECT_TRUE(f.Lkp_UF_RG->isHidden());
  f.Edit_CPF_CNPJ->setFocus();
  // The box has a mask, so typing has to start at its first position. The 14 digits are stored
  // with their punctuation.
  f.Edit_CPF_CNPJ->setCursorPosition(0);
  QTest::keyClicks(f.Edit_CPF_CNPJ, QStringLiteral("12345678000195"));
  f.Edit_Email->setFocus();
  // Typed in mixed case, the address is stored in lower case.
  QTest::keyClicks(f.Edit_Email, QStringLiteral("Contato@Agencia.com"));
  f.GravarClick();
  EXPECT_EQ(Banco().scalar("SELECT CPF_CNPJ FROM AGENCIAPUBL WHERE CDAGENCIAPUBL = 1").asString(), "12.345.678/0001-95");
  EXPECT_EQ(Banco().scalar("SELECT EMAIL FROM AGENCIAPUBL WHERE CDAGENCIAPUBL = 1").asString(), "contato@agencia.com");
  // The 26 states and the Federal District.
  EXPECT_EQ(SiglasDosEstados().size(), 27);
  // A customer names it: refused, naming the customer.
  Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CDAGENCIAPUBL) VALUES (1, 'MARIA', 1)");
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f.DeletarClick();
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("IMPOSSÍVEL APAGAR! o Cliente MARIA\r\r Está vinculado a esta Agência de Publicidade!"));
  // An order names it: refused too.
  Banco().execute("UPDATE CLIENTE SET CDAGENCIAPUBL = NULL");
  Banco().execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, NOMECLIENTE, CDAGENCIAPUBL) VALUES (77, 'JOSE', 1)");
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f.DeletarClick();
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("IMPOSSÍVEL APAGAR! A OS Nº 77JOSE\r\r Está vinculado a esta Agência de Publicidade!"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM AGENCIAPUBL"), 1);
  Banco().execute("DELETE FROM ORDEMSERVICO");
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  f.DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM AGENCIAPUBL"), 0);
}

TEST_F(CadastrosServico, ItensDoServico) {
  TFrmCadItemServico f(&Banco());
  // On an empty table the delete shows an error at once, with no confirmation before it.
  dialogos->expectError();
  f.DeletarClick();
  EXPECT_EQ(dialogos->last().text, MensagemBancoVazio);
  f.AdicionarClick();
  EXPECT_EQ(f.Tb_ItemServico.FieldByName(QStringLiteral("CDITEMSERVICO")).AsInteger(), 1);
  f.Tb_ItemServico.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("PARAFUSO"));
  f.GravarClick();
  // The subitem's text differs from the item's on purpose: the message must quote PARAFUSO M8,
  // from the order, and not PARAFUSO.
  Banco().execute("INSERT INTO SUBITENSOS (CDITEMSERVICO, DESCRICAO, CDORDEMSERVICO) VALUES (1, 'PARAFUSO M8', 31)");
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f.DeletarClick();
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("IMPOSSÍVEL APAGAR! O Item de Serviço PARAFUSO M8\r\r Está referenciado na OS Nº 31!"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITEMSERVICO"), 1);
  // A text outside Latin-1 is refused by the server and nothing is stored.
  f.AlterarClick();
  // The check mark has no code in Latin-1, so the text cannot be stored in the column.
  f.Tb_ItemServico.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("TUBO ✓"));
  dialogos->expectWarning();
  f.GravarClick();
  EXPECT_EQ(Banco().scalar("SELECT DESCRICAO FROM ITEMSERVICO").asString(), "PARAFUSO");
}

TEST_F(CadastrosServico, MenuAbreOsCadastros) {
  // Each menu item is paired with the class name under which its window is registered and later
  // found.
  const std::pair<const char*, const char*> itens[] = {
      {"Cadastro_de_Servicos", "TFrmCadServico"},     {"Cadastro_de_Tipos_de_Servicos", "TFrmCadTipo"},
      {"Situacao_de_OS", "TFrmCadSituacaoOS"},        {"Itens_do_Servico", "TFrmCadItemServico"},
      {"Agencia_publicidade", "TFrmCadAgenciaPubl"},  {"Ordens_de_Servico_em_Aberto", "TFrmPainelOS"},
  };
  for (auto [item, classe] : itens) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
    principal->ExecutaMenu(QString::fromLatin1(item));
    QPointer<QWidget> w = Formulario(QString::fromLatin1(classe));
    // Stops the test here, since the lines below use the window.
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    w->close();
    // Lets the closing finish before the next item opens its window.
    Processa();
  }
  // These two are opened by other forms, so their registration is checked without a menu item.
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmEscolheServico")));
  EXPECT_TRUE(FormularioDisponivel(QStringLiteral("TFrmServicoNaoCadastrado")));
}
