// The access-history viewer on the main window of a database of its own: today's rows on opening,
// the filters and their queries, the read-only rows with their deletion marks, and the deletion
// through the supervisor gate, logged.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

#include "AcessoDeTeste.h"
#include "norvane/core/URelHistoricoAcesso.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ModalScript.h"

using plat::DialogKind;
using plat::DialogResult;
using teste::TUsuarioDeTeste;
using teste::UmUsuario;

namespace {

// Every test starts from the same five rows: three on 14 December 2026, the day the tests take as
// today, one from the day before and one from the 10th. The expected lists are in date order, not
// in the order of insertion.
class Historico : public teste::TesteDeAcesso {
 protected:
  void SetUp() override {
    TesteDeAcesso::SetUp();
    Grupo(1, QStringLiteral("G"));
    // ANA has both an active super password and the permission to delete history, which the
    // deletion test needs to get through the gate. BIA is given neither here and only serves the
    // user filter.
    TUsuarioDeTeste ana = UmUsuario(201, QStringLiteral("ANA"), QStringLiteral("A"), 1);
    ana.Nome = QStringLiteral("ANA GERENTE");
    ana.SuperSenha = QStringLiteral("SUPER");
    ana.AtivaSuperSenha = QStringLiteral("S");
    Usuario(ana);
    Permite(201, AcaoApagarHistorico);
    TUsuarioDeTeste bia = UmUsuario(402, QStringLiteral("BIA"), QStringLiteral("B"), 1);
    bia.Nome = QStringLiteral("BIA CAIXA");
    Usuario(bia);
    Linha(201, "2026-12-14 08:00:00", "ALTERAR PEDIDO", "PEDIDO 1");
    // The last second of the day: this row is lost if the end date is compared as midnight instead
    // of covering the whole day.
    Linha(402, "2026-12-14 23:59:59", "FAZER DEVOLUÇÃO", "PEDIDO 2");
    Linha(201, "2026-12-13 10:00:00", "ALTERAR PEDIDO", "ONTEM");
    // No user 603 is created, so this row must survive the lookup of the name. Its action begins
    // with "ALTERAR PEDIDO", which also shows that the action filter compares the whole text.
    Linha(603, "2026-12-14 09:00:00", "ALTERAR PEDIDO X", "USUARIO QUE SAIU");
    Linha(402, "2026-12-10 09:00:00", "ALTERAR CAIXA GERAL", "CAIXA");
  }
  void TearDown() override {
    // The form goes before the base is torn down. The QPointer is null if the form was already
    // destroyed elsewhere, so it is not deleted twice.
    if (f) delete f.data();
    TesteDeAcesso::TearDown();
  }
  // Data must follow the pattern below exactly, since any other form gives an invalid QDateTime.
  // Acao is read as UTF-8 because the action names carry accents.
  void Linha(int Usuario, const char* Data, const char* Acao, const char* Obs) {
    Banco().execute("INSERT INTO HISTORICOACESSO (CDUSUARIO, DATA, ACAO, OBS, APAGAR) VALUES (:U, :D, :A, :O, 'N')",
                    {{"U", Usuario},
                     {"D", QDateTime::fromString(QString::fromLatin1(Data), QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                     {"A", QString::fromUtf8(Acao)},
                     {"O", Obs}});
  }
  // Call Inicia() first, as every test does: the form is shown through principal.
  TFrmRelHistoricoAcesso* Abre() {
    f = new TFrmRelHistoricoAcesso();
    principal->MostraFilha(f);
    return f;
  }
  // Returns the texts in the present order of the dataset, so comparing the list also checks the
  // sorting. The cursor is left past the last row, and a caller that wants a row must move it
  // again.
  QStringList Obs() {
    QStringList o;
    plat::ClientDataSet& h = f->tb_historicoacesso;
    for (h.First(); !h.Eof(); h.Next()) o << h.FieldByName(QStringLiteral("OBS")).AsString();
    return o;
  }
  // Only fills in the two dates; the rows change when PesquisarClick runs.
  void Periodo(const QDate& Inicio, const QDate& Fim) {
    f->EDIT_DTinicio->setDate(Inicio);
    f->Edit_Dtfinal->setDate(Fim);
  }
  QPointer<TFrmRelHistoricoAcesso> f;
};

TEST_F(Historico, AoAbrirMostraOsDeHojeDeTodos) {
  Inicia();
  Abre();
  EXPECT_EQ(f->caption(), QStringLiteral("VISUALIZAÇAO DE HISTORICO ACESSO"));
  EXPECT_EQ(Obs(), (QStringList{QStringLiteral("PEDIDO 1"), QStringLiteral("USUARIO QUE SAIU"), QStringLiteral("PEDIDO 2")}));
  plat::ClientDataSet& h = f->tb_historicoacesso;
  // Obs() left the cursor at the end.
  h.First();
  EXPECT_EQ(h.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("ANA GERENTE"));
  h.Next();
  EXPECT_TRUE(h.FieldByName(QStringLiteral("NOME")).AsString().isEmpty());  // the user no longer exists
  EXPECT_EQ(f->LKP_ACAO->count(), 4);
  EXPECT_EQ(f->LKP_ACAO->itemText(1), QStringLiteral("FAZER DEVOLUÇÃO"));
}

TEST_F(Historico, FiltrosEscolhemAConsulta) {
  Inicia();
  Abre();
  // The period covers all five rows, so whatever is absent from a case was taken out by the action
  // or the user.
  Periodo(QDate(2026, 12, 1), QDate(2026, 12, 14));
  struct Caso {
    const char* caso;
    const char* acao;
    int usuario;  // index in the user list
    QStringList obs;
  } casos[] = {
      {"so datas", "", 0,
       {QStringLiteral("CAIXA"), QStringLiteral("ONTEM"), QStringLiteral("PEDIDO 1"), QStringLiteral("USUARIO QUE SAIU"),
        QStringLiteral("PEDIDO 2")}},
      {"acao exata", "ALTERAR PEDIDO", 0, {QStringLiteral("ONTEM"), QStringLiteral("PEDIDO 1")}},
      {"usuario", "", 2, {QStringLiteral("CAIXA"), QStringLiteral("PEDIDO 2")}},
      {"acao e usuario", "ALTERAR PEDIDO", 2, {}},
      {"acao e usuario com linhas", "FAZER DEVOLUÇÃO", 2, {QStringLiteral("PEDIDO 2")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // Both filters are set in each pass, so that none is carried over from the case before.
    f->LKP_ACAO->setCurrentText(QString::fromUtf8(c.acao));
    f->lkp_usuario->setCurrentIndex(c.usuario);
    f->PesquisarClick();
    EXPECT_EQ(Obs(), c.obs);
  }
  EXPECT_EQ(f->lkp_usuario->itemText(2), QStringLiteral("BIA CAIXA"));  // the users by name
  // An end date two days before the start: empty, without a message.
  f->LKP_ACAO->setCurrentIndex(0);
  // With both filters back at their first entry, the empty result below comes from the dates
  // alone.
  f->lkp_usuario->setCurrentIndex(0);
  Periodo(QDate(2026, 12, 14), QDate(2026, 12, 12));
  f->PesquisarClick();
  EXPECT_TRUE(f->tb_historicoacesso.IsEmpty());
  // A missing date: the message, and nothing searched.
  f->EDIT_DTinicio->clear();
  // The expected dialog is announced before the click because it opens inside the call.
  dialogos->expectInformation();
  f->PesquisarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral(" Digite a Data [Inicial,Final] !"));
}

TEST_F(Historico, LinhasSoDeLeituraEMarcasSoNaMemoria) {
  Inicia();
  Abre();
  plat::ClientDataSet& h = f->tb_historicoacesso;
  for (const char* c : {"DATA", "ACAO", "NOME", "OBS", "CDUSUARIO"}) EXPECT_TRUE(h.FieldByName(QString::fromLatin1(c)).ReadOnly()) << c;
  // The mark has to stay writable, or no row could be chosen for deletion.
  EXPECT_FALSE(h.FieldByName(QStringLiteral("APAGAR")).ReadOnly());
  f->Cqbox_montar->setChecked(true);
  // The handler is called directly after the box is set, because setChecked does not emit clicked.
  f->Cqbox_montarClick();
  for (h.First(); !h.Eof(); h.Next()) EXPECT_EQ(h.FieldByName(QStringLiteral("APAGAR")).AsString(), QStringLiteral("S"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOACESSO WHERE APAGAR = 'S'"), 0);  // never the table
  f->Cqbox_montar->setChecked(false);
  f->Cqbox_montarClick();
  for (h.First(); !h.Eof(); h.Next()) EXPECT_EQ(h.FieldByName(QStringLiteral("APAGAR")).AsString(), QStringLiteral("N"));
  // The list takes no new rows.
  h.Append();
  // Still the three rows of today.
  EXPECT_EQ(h.RecordCount(), 3);
  // Ordered by a column title.
  f->gridTitleButtonClick(QStringLiteral("OBS"));
  // In date order "USUARIO QUE SAIU" stood between the two orders; by text it comes last.
  EXPECT_EQ(Obs(), (QStringList{QStringLiteral("PEDIDO 1"), QStringLiteral("PEDIDO 2"), QStringLiteral("USUARIO QUE SAIU")}));
}

TEST_F(Historico, ApagarPedeOSupervisorEFicaRegistrado) {
  Inicia();
  Abre();
  // Counted after opening, so that any row written by the start itself is already in the number.
  const int antes = Conta("SELECT COUNT(*) FROM HISTORICOACESSO");
  // Nothing marked: nothing deleted, no gate, the list searched again.
  plat::test::ModalScript modais;
  EXPECT_EQ(f->ApagarItensSelecionados1Click(), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOACESSO"), antes);
  // Marked, and the gate given up: nothing deleted.
  plat::ClientDataSet& h = f->tb_historicoacesso;
  // Marks one row in the dataset only. A failed ASSERT leaves just this lambda, not the test, so
  // the counts further down still run.
  auto marca = [&](const char* obs) {
    ASSERT_TRUE(h.Locate(QStringLiteral("OBS"), QString::fromLatin1(obs)));
    h.Edit();
    h.FieldByName(QStringLiteral("APAGAR")).SetAsString(QStringLiteral("S"));
    h.Post();
  };
  marca("PEDIDO 1");
  marca("PEDIDO 2");
  // The step is queued before the call, since the gate is modal and holds the call until it
  // closes.
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha* g) { g->close(); });
  EXPECT_EQ(f->ApagarItensSelecionados1Click(), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOACESSO"), antes);
  // Marked and authorised (the gate asks even with the gate switched off).
  ASSERT_NE(principal->Tb_Configuracao.FieldByName(QStringLiteral("USABLOQ_SUPERSENHA")).AsString(), QStringLiteral("S"));
  // Marked again, so that this part does not depend on the marks outliving the refused attempt.
  marca("PEDIDO 1");
  marca("PEDIDO 2");
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha* g) {
    g->E_Usuario->setText(QStringLiteral("ANA"));
    g->E_Senha->setText(QStringLiteral("SUPER"));
    g->Image3Click();
  });
  // At 11:00 the log row falls within the day shown and after the 09:00 row, which fixes its place
  // in the last list.
  plat::Clock::set(QDate(2026, 12, 14), QTime(11, 0));
  EXPECT_EQ(f->ApagarItensSelecionados1Click(), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM HISTORICOACESSO WHERE OBS IN ('PEDIDO 1', 'PEDIDO 2')"), 0);
  auto log = Banco().queryOne("SELECT CDUSUARIO, ACAO, OBS FROM HISTORICOACESSO WHERE ACAO = 'APAGAR HISTÓRICO DE ACESSO'");
  ASSERT_TRUE(log);
  EXPECT_EQ((*log)[0].asInt(), 201);
  // Both dates are the 14th because the form still has the period it opened with.
  EXPECT_EQ((*log)[2].asString(), QStringLiteral("APAGOU 2 REGISTRO(S) DO HISTÓRICO DE ACESSO DE 14/12/2026 A 14/12/2026"));
  // The list shows what is left, with the deletion's own row.
  EXPECT_EQ(Obs(), (QStringList{QStringLiteral("USUARIO QUE SAIU"), (*log)[2].asString()}));
  // The authorisation does not outlast the deletion it was given for.
  EXPECT_FALSE(LiberadoSuperSenha);
}

}  // namespace
