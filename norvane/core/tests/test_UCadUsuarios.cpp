// The users register on the main window of a database of its own: the key of a new user, its
// defaults and supervisor-action rows, the password kept only as its hash, the supervisor-password
// change, the employee row of a new user, the delete refused for a user with receipts.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPointer>

#include "AcessoDeTeste.h"
#include "norvane/core/UCadUsuarios.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"

using plat::DialogKind;
using plat::DialogResult;
using teste::UmUsuario;

namespace {

// Drives the users register from a new record to the saved rows, reading the result back by SQL so
// that the checks do not rest on what the form shows. A case calls Inicia, then Abre, which sets
// the switch of the employee panel and creates the form, then a button handler, with Preenche
// supplying the required fields. Saving touches several tables: USUARIO, the supervisor-action
// rows in USUARIOSUPERSENHA and, with the panel hidden, FUNCIONARIO. New keys advance by 201, so
// the first two users are 201 and 402, numbers that many cases count on. Expected dialogs are
// announced before the click that raises them.
class CadUsuario : public teste::TesteDeAcesso {
 protected:
  // The users made here belong to group 1, so it is created before any case starts the main
  // window.
  void SetUp() override {
    TesteDeAcesso::SetUp();
    Grupo(1, QStringLiteral("CAIXAS"));
    Direito(1, QStringLiteral("Cadastros"), QStringLiteral("S"));
  }
  // Some cases end on a refused save with the record still in edit, so the pending changes are
  // dropped before the form is deleted.
  void TearDown() override {
    if (f) {
      f->Tb_Usuario.CancelUpdates();
      delete f.data();
    }
    TesteDeAcesso::TearDown();
  }
  // The switch of the employee panel, then the register as the menu opens it.
  TFrmCadUsuario* Abre(bool PainelFuncionario = true) {
    // The switch has to be written before the form is created, because the form shows or hides the
    // employee panel according to it.
    Banco().execute("UPDATE CONFIGUSA SET VER = :V WHERE NOMECAMPO = 'Usuario_Panel_Funcionario'",
                    {{"V", PainelFuncionario ? "S" : "N"}});
    // The main window's copy of the settings may already be open with the old value; reopening it
    // reads the one just written.
    principal->tb_configusa.Close();
    principal->tb_configusa.Open();
    f = new TFrmCadUsuario();
    principal->MostraFilha(f);
    return f;
  }
  // Fills the required fields of the row in edit.
  void Preenche(const QString& Nome, const QString& Login, const QString& Senha, TFrmCadUsuario* Form = nullptr) {
    // Form is for a case with a second register open; without it the fixture's own form is filled.
    // The password goes into the edit box and not into a field, because the record only ever
    // receives its hash.
    TFrmCadUsuario* r = Form ? Form : f.data();
    r->Tb_Usuario.FieldByName(QStringLiteral("NOME")).SetAsString(Nome);
    r->Tb_Usuario.FieldByName(QStringLiteral("LOGIN")).SetAsString(Login);
    r->Tb_Usuario.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(1);
    r->Edit_senha->setText(Senha);
  }
  // The column name is joined into the text because an SQL parameter can stand only for a value.
  // The raw value is returned, so callers can read it as text or as a number.
  plat::Value Coluna(int Usuario, const char* Coluna) {
    return Banco().scalar(std::string("SELECT ") + Coluna + " FROM USUARIO WHERE CDUSUARIO = :C", {{"C", Usuario}});
  }
  QPointer<TFrmCadUsuario> f;
};

TEST_F(CadUsuario, ChaveDoNovoUsuarioEhOMaiorMais201) {
  Inicia();
  Abre();
  EXPECT_EQ(f->caption(), QStringLiteral("Manutenção de Usuários"));
  f->AdicionarClick();
  // The table is empty, so the largest key counts as 0 and the first user gets 0 + 201.
  EXPECT_EQ(f->Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger(), 201);  // 201, not 1
  Preenche(QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("A1"));
  f->GravarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO WHERE CDUSUARIO = 201"), 1);
  Usuario(UmUsuario(500, QStringLiteral("OUTRO"), QStringLiteral("X"), 1));
  f->AdicionarClick();
  // The step is added to the largest key, 500 + 201, and not to the last key this form made.
  EXPECT_EQ(f->Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger(), 701);
}

TEST_F(CadUsuario, DuasEstacoesIncluindoUsuariosAoMesmoTempoGravamChavesDiferentes) {
  Inicia();
  Abre();
  // the register of another workstation, on an attachment of its own
  QPointer<TFrmCadUsuario> g = new TFrmCadUsuario(&Banco());
  principal->MostraFilha(g);
  f->AdicionarClick();
  Preenche(QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("A1"));
  g->AdicionarClick();
  Preenche(QStringLiteral("BIA"), QStringLiteral("BIA"), QStringLiteral("B1"), g);
  EXPECT_EQ(g->Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger(), 201);  // both propose 201
  // The first save takes 201. The second finds that key in use and moves on to 201 + 201 = 402,
  // instead of failing or overwriting ANA.
  f->GravarClick();
  g->GravarClick();
  EXPECT_EQ(Coluna(201, "LOGIN").asString(), QStringLiteral("ANA"));
  EXPECT_EQ(Coluna(402, "LOGIN").asString(), QStringLiteral("BIA"));
  // The register's own record must follow the key that was stored, or later changes would go to
  // the other user.
  EXPECT_EQ(g->Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger(), 402);
  // the supervisor-action rows went with the key their user stored
  const int acoes = Conta("SELECT COUNT(*) FROM ACAOSUPERSENHA WHERE ATIVO = 'S'");
  // Without this, the two comparisons below would also pass with no actions at all.
  EXPECT_GT(acoes, 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 201"), acoes);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 402"), acoes);
  // TearDown knows only f, so this second form is discarded here, in the same order: pending
  // changes first, then the form.
  g->Tb_Usuario.CancelUpdates();
  delete g.data();
}

TEST_F(CadUsuario, UsuarioESuasPermissoesSaoGravadosJuntosOuNenhum) {
  Inicia();
  Abre();
  f->AdicionarClick();
  Preenche(QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("A1"));
  // a supervisor-action row the database refuses: a flag longer than its column
  f->Tb_UsuarioSuperSenha.Last();
  // The row is left in edit without a Post, so the save has to take the open row along with the
  // user.
  f->Tb_UsuarioSuperSenha.Edit();
  f->Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("PERMITE")).SetAsString(QStringLiteral("SIM"));
  dialogos->expectWarning();
  f->GravarClick();
  // the reason names the field, the database's own text comes below it
  EXPECT_EQ(dialogos->last().text.section(QChar(13), 0, 0),
            MensagemFalhaGravacao +
                QStringLiteral(" O texto do campo PERMITE é mais longo do que o campo permite (1 caractere)."));
  // The message is split at the carriage return: the first part is the readable reason, and what
  // follows must not be empty.
  EXPECT_FALSE(dialogos->last().text.section(QChar(13), 1).isEmpty());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'ANA'"), 0);  // not a user without its rows
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 201"), 0);
  // Unlike a refused check, which keeps the record in edit, a failed write ends the edit and drops
  // the changes of both data sets, so nothing of this user waits for a later save.
  EXPECT_FALSE(f->Editando());
  EXPECT_EQ(f->Tb_Usuario.ChangeCount(), 0);
  EXPECT_EQ(f->Tb_UsuarioSuperSenha.ChangeCount(), 0);
}

TEST_F(CadUsuario, NovoUsuarioTemOsPadroesEUmaPermissaoDesmarcadaPorAcaoAtiva) {
  Inicia();
  // Switched off before the register opens, so action 14 must be absent from the new user's rows.
  Banco().execute("UPDATE ACAOSUPERSENHA SET ATIVO = 'N' WHERE CDACAO = 14");
  Abre();
  f->AdicionarClick();
  const plat::ClientDataSet& u = f->Tb_Usuario;
  EXPECT_EQ(u.FieldByName(QStringLiteral("HABILITADO")).AsString(), QStringLiteral("S"));
  for (const char* c : {"MASTER", "ATIVASUPERSENHA", "ACESSAPDV", "ACESSAFINANCEIRO", "VERAVISO"})
    EXPECT_EQ(u.FieldByName(QString::fromLatin1(c)).AsString(), QStringLiteral("N")) << c;
  plat::ClientDataSet& p = f->Tb_UsuarioSuperSenha;
  EXPECT_EQ(p.RecordCount(), Conta("SELECT COUNT(*) FROM ACAOSUPERSENHA WHERE ATIVO = 'S'"));
  int anterior = 0;
  for (p.First(); !p.Eof(); p.Next()) {
    // Strictly rising keys prove the order and also that no action appears twice.
    EXPECT_GT(p.FieldByName(QStringLiteral("CDACAO")).AsInteger(), anterior);  // in action order
    anterior = p.FieldByName(QStringLiteral("CDACAO")).AsInteger();
    EXPECT_NE(anterior, 14);
    EXPECT_EQ(p.FieldByName(QStringLiteral("PERMITE")).AsString(), QStringLiteral("N"));
    EXPECT_FALSE(p.FieldByName(QStringLiteral("ACAO")).AsString().isEmpty());
  }
  // One action allowed in the grid, saved with the user.
  p.First();
  p.Edit();
  p.FieldByName(QStringLiteral("PERMITE")).SetAsString(QStringLiteral("S"));
  p.Post();
  Preenche(QStringLiteral("BIA"), QStringLiteral("BIA"), QStringLiteral("B1"));
  f->GravarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 201"), p.RecordCount());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 201 AND PERMITE = 'S' AND CDACAO = 1"), 1);
  // An action made active later gets no row for the existing user.
  Banco().execute("UPDATE ACAOSUPERSENHA SET ATIVO = 'S' WHERE CDACAO = 14");
  // Altering works on the current row, so the register is placed on the user first. Neither
  // opening the record nor cancelling may add the row for action 14.
  f->Tb_Usuario.First();
  f->AlterarClick();
  f->CancelarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 201 AND CDACAO = 14"), 0);
}

TEST_F(CadUsuario, SenhaGuardadaSoComoHashEMantidaQuandoNaoDigitada) {
  Inicia();
  Abre();
  f->AdicionarClick();
  Preenche(QStringLiteral("CARLA"), QStringLiteral("CARLA"), QStringLiteral("MINHA123"));
  f->GravarClick();
  // Kept to compare with later saves. The two checks that follow show that the typed text is not
  // part of what is stored, yet still matches it.
  const QString guardada = Coluna(201, "SENHA").asString();
  EXPECT_FALSE(guardada.contains(QStringLiteral("MINHA123")));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("MINHA123"), guardada));
  // The box must be empty after a save, because an empty box is what tells the next save to keep
  // the password.
  EXPECT_TRUE(f->Edit_senha->text().isEmpty());
  // Altered without a new password: the old one stays.
  f->AlterarClick();
  // This tells an existing user, whose password may be left empty, from a new one, who must have
  // one.
  EXPECT_TRUE(f->AlterandoExistente());
  f->Tb_Usuario.FieldByName(QStringLiteral("SETOR")).SetAsString(QStringLiteral("LOJA"));
  f->GravarClick();
  EXPECT_EQ(Coluna(201, "SETOR").asString(), QStringLiteral("LOJA"));
  // The stored text is identical, not merely another hash of the same password, so the column was
  // not rewritten with a new value.
  EXPECT_EQ(Coluna(201, "SENHA").asString(), guardada);
  // A new password replaces it.
  f->AlterarClick();
  f->Edit_senha->setText(QStringLiteral("OUTRA"));
  f->GravarClick();
  EXPECT_TRUE(ConfereSenha(QStringLiteral("OUTRA"), Coluna(201, "SENHA").asString()));
}

TEST_F(CadUsuario, CamposObrigatorios) {
  Inicia();
  Abre();
  f->AdicionarClick();
  Preenche(QStringLiteral("DANI"), QStringLiteral("DANI"), QString());  // a new user needs a password
  dialogos->expectWarning();
  f->GravarClick();
  // The warning lists all the required fields even though only the password is missing here.
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (Grupo, Login, Senha,Nome)"));
  EXPECT_TRUE(EstaEditando(f->Tb_Usuario));
  // The second attempt turns the case round: the password is given and the group is missing. It
  // must be refused as well.
  f->Tb_Usuario.FieldByName(QStringLiteral("CDGRUPO")).Clear();
  f->Edit_senha->setText(QStringLiteral("D1"));
  dialogos->expectWarning();
  f->GravarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 0);
}

TEST_F(CadUsuario, SuperSenhaAtivaPedeAAnteriorEUmaNova) {
  Inicia();
  Abre();
  f->AdicionarClick();
  Preenche(QStringLiteral("EVA"), QStringLiteral("EVA"), QStringLiteral("E1"));
  // The box is clicked, rather than the field set, so that the form reacts and shows the password
  // groups.
  f->DB_SUPERSENHA->click();
  // isHidden looks at the widget's own state, so the check does not depend on its parents being on
  // screen.
  EXPECT_FALSE(f->GP_BOXSENHA->isHidden());
  EXPECT_FALSE(f->GP_BOXSENHA_PERMISSOES->isHidden());
  // No stored password: an empty previous one matches, the new one must be typed.
  dialogos->expectInformation();
  f->GravarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Senha Anterior Incorreta ou Nova Senha Vazia"));
  EXPECT_TRUE(EstaEditando(f->Tb_Usuario));
  // The refused save left the record in edit, so typing the new password is enough to save again
  // without altering anew.
  f->EDIT_NOVASENHA->setText(QStringLiteral("SUPER1"));
  f->GravarClick();
  const QString super1 = Coluna(201, "SUPERSENHA").asString();
  EXPECT_TRUE(ConfereSenha(QStringLiteral("SUPER1"), super1));
  EXPECT_TRUE(f->EDIT_NOVASENHA->text().isEmpty());
  // Every later save asks again, even when nothing else changed.
  struct Caso {
    const char* anterior;
    // The three refusals are the right previous password with no new one, a wrong previous one,
    // and an empty previous one, which stops matching once a password is stored.
    const char* nova;
  } recusas[] = {{"SUPER1", ""}, {"ERRADA", "SUPER2"}, {"", "SUPER2"}};
  for (const Caso& c : recusas) {
    f->AlterarClick();
    f->EDIT_SENHAANTERIOR->setText(QString::fromLatin1(c.anterior));
    f->EDIT_NOVASENHA->setText(QString::fromLatin1(c.nova));
    dialogos->expectInformation();
    f->GravarClick();
    // The refused record is still in edit; cancelling brings the register back to browsing for the
    // next round.
    f->CancelarClick();
    EXPECT_EQ(Coluna(201, "SUPERSENHA").asString(), super1) << c.anterior;
  }
  f->AlterarClick();
  f->EDIT_SENHAANTERIOR->setText(QStringLiteral("SUPER1"));
  f->EDIT_NOVASENHA->setText(QStringLiteral("SUPER2"));
  f->GravarClick();
  EXPECT_TRUE(ConfereSenha(QStringLiteral("SUPER2"), Coluna(201, "SUPERSENHA").asString()));
  // Unticked, the groups go away.
  f->AlterarClick();
  f->DB_SUPERSENHA->click();
  EXPECT_TRUE(f->GP_BOXSENHA->isHidden());
  // Neither password is typed this time and no dialog is expected: they are asked for only while
  // the box is ticked.
  f->GravarClick();
  EXPECT_EQ(Coluna(201, "ATIVASUPERSENHA").asString(), QStringLiteral("N"));
}

TEST_F(CadUsuario, NovoUsuarioComPainelOcultoGanhaFuncionarioProprioSemTocarNoDeOutro) {
  Inicia();
  // PEDRO holds 402, the very key the second user below will receive.
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (402, 'PEDRO')");
  Abre(false);
  EXPECT_TRUE(f->Cadastro_usuario_Panel_funcionario->isHidden());
  EXPECT_EQ(f->PrimeiroCampo(), f->edit_Nome);
  f->AdicionarClick();
  Preenche(QStringLiteral("FABIO"), QStringLiteral("FABIO"), QStringLiteral("F1"));
  f->GravarClick();
  // With the panel hidden nobody picks an employee, so the save makes one under the user's own
  // key, which is still free.
  EXPECT_EQ(Coluna(201, "CDFUNC").asInt(), 201);
  EXPECT_EQ(Banco().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 201").asString(), QStringLiteral("FABIO"));
  EXPECT_EQ(f->Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger(), 201);  // positioned on the saved user
  // The next user's code is held by another employee: that row stays as it is.
  f->AdicionarClick();
  Preenche(QStringLiteral("GIL"), QStringLiteral("GIL"), QStringLiteral("G1"));
  f->GravarClick();
  EXPECT_EQ(Banco().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 402").asString(), QStringLiteral("PEDRO"));
  // Employee 402 is taken, so GIL's employee gets 403 while the user keeps key 402: the two codes
  // need not be equal.
  EXPECT_EQ(Coluna(402, "CDFUNC").asInt(), 403);
  EXPECT_EQ(Banco().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 403").asString(), QStringLiteral("GIL"));
  // Altering an existing user never makes an employee.
  f->AlterarClick();
  f->GravarClick();
  // PEDRO, FABIO and GIL: the save of an altered user added none.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNCIONARIO"), 3);
}

TEST_F(CadUsuario, PainelVisivelEscolheOFuncionarioECopiaONome) {
  Inicia();
  Banco().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'VENDEDOR', 'VE')");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME) VALUES (9, 1, 'HELENA')");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (10, 'SEM FUNCAO')");
  Abre(true);
  EXPECT_EQ(f->Q_Funcionarios.RecordCount(), 1);  // only employees with a function
  EXPECT_EQ(f->PrimeiroCampo(), f->EDIT_FUNC);
  f->AdicionarClick();
  // No list is opened here, so the chosen key, the field and the closing handler are each set or
  // called by hand. The name is checked before Preenche, which would write the same name itself.
  f->EDIT_FUNC->setKeyValue(9);
  f->Tb_Usuario.FieldByName(QStringLiteral("CDFUNC")).SetAsInteger(9);
  f->EDIT_FUNCCloseUp();
  EXPECT_EQ(f->Tb_Usuario.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("HELENA"));
  Preenche(QStringLiteral("HELENA"), QStringLiteral("HELENA"), QStringLiteral("H1"));
  f->GravarClick();
  EXPECT_EQ(Coluna(201, "CDFUNC").asInt(), 9);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM FUNCIONARIO"), 2);  // no employee made
}

TEST_F(CadUsuario, QuemFezRecebimentosNaoEhApagado) {
  Inicia();
  Usuario(UmUsuario(201, QStringLiteral("IVO"), QStringLiteral("I1"), 1));
  Usuario(UmUsuario(402, QStringLiteral("JOSE"), QStringLiteral("J1"), 1));
  // Gives the user a supervisor-action row, so that the delete has something to remove besides the
  // user.
  Permite(402, 6);
  Banco().execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDUSUARIO, DATA) VALUES (1, 201, '2026-11-03')");
  Abre();
  ASSERT_TRUE(f->Tb_Usuario.Locate(QStringLiteral("CDUSUARIO"), 201));
  // The order matters: the confirmation comes first, and the receipts stop the delete only after
  // the answer Yes.
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("IMPOSSIVEL APAGAR!\r Este usuário efetuou recebimentos na data 03/11/2026.\r\r Para inativar o "
                           "usuário desmarque a opção \"USUÁRIO HABILITADO\" no cadastro."));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO WHERE CDUSUARIO = 201"), 1);
  ASSERT_TRUE(f->Tb_Usuario.Locate(QStringLiteral("CDUSUARIO"), 402));
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO WHERE CDUSUARIO = 402"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 402"), 0);
  // No: nothing deleted.
  dialogos->expect(DialogKind::Confirmation, DialogResult::No);
  // Only user 201 is left, the one with receipts. The answer No ends the delete before they are
  // looked at, so no warning is expected.
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 1);
}

TEST_F(CadUsuario, TabelaVazia) {
  Inicia();
  Abre();
  dialogos->expectError();
  f->AlterarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Banco de dados vazio!"));
  dialogos->expectError();
  f->DeletarClick();
  // Altering and deleting on an empty table give different texts, and both are checked word for
  // word.
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O Banco de Dados está vazio !!!"));
}

TEST_F(CadUsuario, OUsuarioGravadoEntraNoSistema) {
  Inicia();
  Abre();
  f->AdicionarClick();
  Preenche(QStringLiteral("LUIS"), QStringLiteral("LUIS"), QStringLiteral("L123"));
  f->GravarClick();
  // A separate data set on the main window's database looks the user up, so the check rests on the
  // stored row and not on the register's memory. The login parameter is not set here; the lookup
  // receives login and password as arguments.
  plat::ClientDataSet usuarios(&principal->DB_Norvane);
  usuarios.SetCommandText(QStringLiteral("SELECT * FROM USUARIO WHERE LOGIN = :PLOGIN"));
  EXPECT_TRUE(LocalizaUsuarioPorSenha(usuarios, QStringLiteral("LUIS"), QStringLiteral("L123")));
}

}  // namespace
