// The user groups register and the menu-rights window on the main window of a database of its own:
// the rights a group receives at its first save, the members and their removal, the delete refused
// while members remain, and the ticks of the menu items written back per group.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "AcessoDeTeste.h"
#include "norvane/core/UCadGrupoUsuarios.h"
#include "norvane/core/UConfiguraAcesso.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_Login.h"
#include "platform/ui/DBEdit.h"

using plat::DialogKind;
using plat::DialogResult;
using teste::UmUsuario;

namespace {

// Drives the group register and the rights window through their own handlers, then checks the
// result in the forms' data sets and by direct SQL on the test's database. A case calls Inicia
// first for the main window, and only then opens a form. Both windows meet in CONFIGACESSO, one
// row per group and menu item with VISIVEL at S or N: the register fills it when a group is saved,
// the rights window shows it as ticks and writes the ticks back. A dialog is announced to dialogos
// before the click that raises it, and its text is read afterwards with last().
class CadGrupo : public teste::TesteDeAcesso {
 protected:
  // A QPointer turns null when its form is destroyed, so a window that is already gone is not
  // deleted twice. The forms go before the base class takes down what they were opened on.
  void TearDown() override {
    if (f) delete f.data();
    if (c) delete c.data();
    TesteDeAcesso::TearDown();
  }
  TFrmCadGrupoUsuario* Abre() {
    f = new TFrmCadGrupoUsuario();
    principal->MostraFilha(f);
    return f;
  }
  // Counts the rows of one group with one flag. A missing row shows up under neither S nor N,
  // which is how the cases tell a deleted right from a refused one.
  int Direitos(int Grupo, const char* Visivel = "S") {
    return Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = :G AND VISIVEL = :V", {{"G", Grupo}, {"V", Visivel}});
  }
  QPointer<TFrmCadGrupoUsuario> f;
  QPointer<TFrmConfiguraAcesso> c;
};

TEST_F(CadGrupo, PrimeiraGravacaoDaTodosOsDireitosDoCatalogo) {
  TFrmPrincipal& p = Inicia();
  Abre();
  EXPECT_EQ(f->caption(), QStringLiteral("Manutenção de Grupos"));
  f->AdicionarClick();
  EXPECT_EQ(f->Tb_Grupo.FieldByName(QStringLiteral("CDGRUPO")).AsInteger(), 1);
  f->Tb_Grupo.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("CAIXAS"));
  f->GravarClick();
  // The expected number comes from the catalogue itself, so it follows the menu. The lower bound
  // below keeps the comparison from passing with an empty catalogue.
  const int catalogo = int(ItensComDireitos(p, p.DB_Norvane).size());
  EXPECT_GT(catalogo, 150);
  EXPECT_EQ(Direitos(1), catalogo);
  // These two menu names must have no row at all, whatever the flag; the count above sees only the
  // S rows.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 1 AND MENU = 'Janelas1'"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 1 AND MENU = 'Movimentacao_Financeira_Extrato_Ana'"), 0);
  // A group with rights is left alone by later saves.
  Banco().execute("UPDATE CONFIGACESSO SET VISIVEL = 'N' WHERE CDGRUPO = 1 AND MENU = 'Calculadora'");
  Banco().execute("DELETE FROM CONFIGACESSO WHERE CDGRUPO = 1 AND MENU = 'Agenda_Telefonica'");
  f->AlterarClick();
  f->Tb_Grupo.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("CAIXAS DA LOJA"));
  f->GravarClick();
  // One right was set to N and one row was deleted, so the S rows are two short of the catalogue.
  // Had the second save made the rights again, the deleted row would be back.
  EXPECT_EQ(Direitos(1, "N"), 1);
  EXPECT_EQ(Direitos(1), catalogo - 2);
  // The next group takes the largest key plus one; a group whose rights were never made gets them
  // when it is altered and saved.
  Grupo(7, QStringLiteral("ANTIGO"));
  // The group was inserted by SQL, behind the open data set, so it has to be read again before
  // Locate can find it.
  f->Tb_Grupo.Close();
  f->Tb_Grupo.Open();
  ASSERT_TRUE(f->Tb_Grupo.Locate(QStringLiteral("CDGRUPO"), 7));
  f->AlterarClick();
  f->GravarClick();
  EXPECT_EQ(Direitos(7), catalogo);
  f->AdicionarClick();
  // Only groups 1 and 7 exist, so the key is 7 + 1 = 8: the gap from 2 to 6 is not filled.
  EXPECT_EQ(f->Tb_Grupo.FieldByName(QStringLiteral("CDGRUPO")).AsInteger(), 8);
  f->CancelarClick();
}

TEST_F(CadGrupo, DescricaoVaziaEListaVazia) {
  Inicia();
  Abre();
  dialogos->expectError();
  f->AlterarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Banco de dados vazio!"));
  f->AdicionarClick();
  dialogos->expectWarning();
  f->GravarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! ()"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM GRUPO"), 0);
  // The rights are made by the save, so a refused save must leave neither the group nor rights for
  // a group that does not exist.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO"), 0);
}

TEST_F(CadGrupo, MembrosImpedemODeleteERemoverTiraOUsuarioDoGrupo) {
  TFrmPrincipal& p = Inicia();
  Grupo(1, QStringLiteral("VENDAS"));
  Direito(1, QStringLiteral("Cadastros"), QStringLiteral("S"));
  Usuario(UmUsuario(201, QStringLiteral("ANA"), QStringLiteral("A1"), 1));
  Abre();
  EXPECT_EQ(f->Tb_Membros.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Membros.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("ANA"));
  dialogos->expectInformation();
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Remova todos os usuários do grupo, antes de apagá-lo!!!"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM GRUPO"), 1);
  // The popup handler is called directly because it decides whether the removal entry is shown:
  // visible with a member in the list, hidden once the list is empty.
  f->PopupMenu1Popup();
  EXPECT_TRUE(f->Removerusuriodogrupo1->isVisible());
  f->Removerusuriodogrupo1Click();
  // Removal clears the group in the user's row; the user itself stays, which the login below
  // depends on.
  EXPECT_TRUE(Banco().scalar("SELECT CDGRUPO FROM USUARIO WHERE CDUSUARIO = 201").isNull());
  EXPECT_TRUE(f->Tb_Membros.IsEmpty());
  f->PopupMenu1Popup();
  EXPECT_FALSE(f->Removerusuriodogrupo1->isVisible());
  // Without a group the user can no longer log in.
  {
    TFrm_Login d;
    d.E_Usuario->setText(QStringLiteral("ANA"));
    d.E_Senha->setText(QStringLiteral("A1"));
    dialogos->expectInformation();
    d.Image3Click();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Usuário não habilitado !!!"));
    EXPECT_EQ(p.Tag, 1);
  }
  // Now the group goes, and its rights rows stay.
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  // With no member left the same click reaches the confirmation, which the first attempt never
  // did.
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM GRUPO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 1"), 1);
}

// ---- The menu rights of a group -----------------------------------------------------------------

TEST_F(CadGrupo, ListaDosItensComRecuoEMarcasGravadas) {
  TFrmPrincipal& p = Inicia();
  Grupo(1, QStringLiteral("VENDAS"));
  Grupo(2, QStringLiteral("ESTOQUE"));
  SemeiaDireitosDoGrupo(p, p.DB_Norvane, 1);
  // Group 1 now has all three states the list must cope with: rows at S, one row at N and, after
  // the next statement, one item without a row.
  Banco().execute("UPDATE CONFIGACESSO SET VISIVEL = 'N' WHERE CDGRUPO = 1 AND MENU = 'Cadastro_de_Prazo'");
  // An item added to the catalogue after the rights were made.
  Banco().execute("DELETE FROM CONFIGACESSO WHERE CDGRUPO = 1 AND MENU = 'Calculadora'");
  c = new TFrmConfiguraAcesso();
  c->show();
  EXPECT_EQ(c->caption(), QStringLiteral("Configuração do Acesso aos Itens de Menu"));
  EXPECT_EQ(c->L_Grupo->text(), QStringLiteral("Selecione um Grupo de Usuários"));
  EXPECT_FALSE(c->B_Ok->isEnabled());
  EXPECT_EQ(c->wwDBLookupComboDlg1->count(), 2);
  // ESTOQUE sorts before VENDAS, so group 2 comes first and a position in the list is not a group
  // key.
  EXPECT_EQ(c->wwDBLookupComboDlg1->itemData(0).toInt(), 2);  // by description
  c->wwDBLookupComboDlg1CloseUp(1);
  EXPECT_TRUE(c->B_Ok->isEnabled());
  EXPECT_EQ(c->L_Grupo->text(), QStringLiteral("Grupo Selecionado : 1"));
  const QStringList itens = ItensComDireitos(p, p.DB_Norvane);
  ASSERT_EQ(c->CheckListBox1->count(), itens.size());
  // Finds a line by its menu name with the indentation trimmed, so callers need not know how deep
  // the item lies.
  auto linha = [&](const QString& nome) -> QListWidgetItem* {
    for (int i = 0; i < c->CheckListBox1->count(); ++i)
      if (c->CheckListBox1->item(i)->text().trimmed() == nome) return c->CheckListBox1->item(i);
    ADD_FAILURE() << nome.toStdString();
    return nullptr;
  };
  EXPECT_EQ(c->CheckListBox1->item(0)->text(), QStringLiteral("Cadastros"));               // top level
  // Each menu level below the top adds five spaces: none for Cadastros, five here, ten for the
  // item under it.
  EXPECT_EQ(linha("Cadastros_Cliente")->text(), QStringLiteral("     Cadastros_Cliente"));  // second level
  EXPECT_EQ(linha("Cadastro_de_Clientes")->text(), QStringLiteral("          Cadastro_de_Clientes"));
  EXPECT_EQ(linha("Cadastro_de_Clientes")->checkState(), Qt::Checked);
  EXPECT_EQ(linha("Cadastro_de_Prazo")->checkState(), Qt::Unchecked);
  // An item without a row looks the same as one refused with N.
  EXPECT_EQ(linha("Calculadora")->checkState(), Qt::Unchecked);
  // Ticks written back, the missing row inserted.
  linha("Cadastro_de_Prazo")->setCheckState(Qt::Checked);
  // One line is ticked and another unticked, so that the save is checked in both directions.
  linha("Pre_Venda")->setCheckState(Qt::Unchecked);
  dialogos->expectInformation();
  c->B_OkClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Suas configurações foram salvas com sucesso !!!"));
  auto visivel = [&](const char* menu) {
    return Banco().scalar("SELECT VISIVEL FROM CONFIGACESSO WHERE CDGRUPO = 1 AND MENU = :M", {{"M", menu}}).asString();
  };
  EXPECT_EQ(visivel("Cadastro_de_Prazo"), QStringLiteral("S"));
  EXPECT_EQ(visivel("Pre_Venda"), QStringLiteral("N"));
  EXPECT_EQ(visivel("Calculadora"), QStringLiteral("N"));
  // The row for Calculadora was inserted, with N because its line was left unticked, and the
  // others were updated in place: one row per line again, with no duplicates.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 1"), itens.size());
  // The list keeps its lines when the window is activated again.
  c->hide();
  c->show();
  // Comparing the exact count catches a list that was emptied as well as one that was filled
  // twice.
  EXPECT_EQ(c->CheckListBox1->count(), itens.size());
  EXPECT_EQ(c->GrupoEscolhido(), 1);
}

TEST_F(CadGrupo, GrupoSemDireitosNaoGravaECatalogoVazioDaListaVazia) {
  TFrmPrincipal& p = Inicia();
  Grupo(1, QStringLiteral("NOVO"));
  Grupo(2, QStringLiteral("VELHO"));
  Direito(2, QStringLiteral("Cadastros"), QStringLiteral("S"));
  c = new TFrmConfiguraAcesso();
  c->show();
  // The argument is the group's key, not its position: by description NOVO is at 0 and VELHO at 1,
  // yet the error below names group 1.
  c->wwDBLookupComboDlg1CloseUp(1);
  dialogos->expectError();
  c->B_OkClick();
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("O grupo 1 não está cadastrado na tabela de Acesso !!!\rContacte O administrador!"));
  // A group without a single row is refused and nothing is inserted, unlike the group of the
  // previous case, which lacked only one row.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 1"), 0);
  Banco().execute("DELETE FROM PERMITEACESSO");
  c->wwDBLookupComboDlg1CloseUp(2);
  EXPECT_EQ(c->CheckListBox1->count(), 0);
  dialogos->expectInformation();
  c->B_OkClick();
  // With no lines to write, the save still reports success and leaves the group's existing row
  // alone.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 2"), 1);
  (void)p;
}

}  // namespace

namespace {

TEST_F(CadGrupo, JanelaDosDireitosCabeNaTelaEMostraONomeInteiroDoGrupo) {
  TFrmPrincipal& p = Inicia();
  Grupo(1, QStringLiteral("ADMINISTRADORES DO SISTEMA E DA LOJA MATRIZ"));
  p.resize(1036, 656);  // the main window when not maximised
  p.show();
  p.ExecutaMenu(QStringLiteral("Configuracao_de_Acesso_Usuario"));
  c = qobject_cast<TFrmConfiguraAcesso*>(Formulario(QStringLiteral("TFrmConfiguraAcesso")));
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->isMdiChild());
  // Lets the pending layout and resize events run, so that the sizes measured below are the final
  // ones.
  QApplication::processEvents();
  const QRect area = p.AreaJanelas()->viewport()->rect();
  // The frame's geometry is relative to the viewport of the MDI area, so the two rectangles can be
  // compared without mapping.
  EXPECT_TRUE(area.contains(c->mdiFrame()->geometry()))
      << c->mdiFrame()->width() << "x" << c->mdiFrame()->height() << " in " << area.width() << "x" << area.height();
  const QString nome = QStringLiteral("ADMINISTRADORES DO SISTEMA E DA LOJA MATRIZ (1)");
  ASSERT_EQ(c->wwDBLookupComboDlg1->itemText(0), nome);
  // The text is measured in the combo's own font, so the check holds whatever font the platform
  // gives.
  EXPECT_GE(c->wwDBLookupComboDlg1->width(), c->wwDBLookupComboDlg1->fontMetrics().horizontalAdvance(nome))
      << "form " << c->width() << " frame " << c->mdiFrame()->width() << " hint " << c->wwDBLookupComboDlg1->sizeHint().width() << " area " << area.width() << "x" << area.height() << " min " << c->minimumSizeHint().width();
}

}  // namespace
