// The menu-item catalogue editor on the main window of a database of its own: the catalogue made
// from the menu when it is empty (the whole menu, or the compact edition's items), "Apagar tudo",
// the save of a row and the check boxes of the list.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "AcessoDeTeste.h"
#include "norvane/core/UPermiteAcessoSistema.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBEdit.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

// Works on the table PERMITEACESSO through the form kept in `f`. Rights of the groups are in
// another table, CONFIGACESSO, which one test uses to show that the editor leaves it alone.
class Catalogo : public teste::TesteDeAcesso {
 protected:
  void TearDown() override {
    // The pointer is null if the form was never opened or is already destroyed.
    if (f) delete f.data();
    TesteDeAcesso::TearDown();
  }
  // Opening the form is what fills an empty catalogue, so a test must prepare the table, and the
  // edition, before it calls this.
  TFrmPermissaoAcessoSistema* Abre() {
    f = new TFrmPermissaoAcessoSistema();
    principal->MostraFilha(f);
    return f;
  }
  int Linhas() { return Conta("SELECT COUNT(*) FROM PERMITEACESSO"); }
  QPointer<TFrmPermissaoAcessoSistema> f;
};

TEST_F(Catalogo, CatalogoVazioEhFeitoDoMenuInteiro) {
  TFrmPrincipal& p = Inicia();
  Banco().execute("DELETE FROM PERMITEACESSO");
  Abre();
  EXPECT_EQ(f->caption(), QStringLiteral("Permissão de Acesso ao Sistema"));
  // The expected size is counted from the live menu, so adding a menu item does not break the
  // test.
  const std::vector<TItemDoMenu> menu = ItensDoMenu(p.MainMenu1, p.Janelas1->menuAction(), true);
  EXPECT_EQ(Linhas(), int(menu.size()));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE VISIVEL = 'S'"), int(menu.size()));
  // The window-list menu, its entry and the hidden item do not belong in the catalogue.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE MENU IN ('Janelas1', 'FecharTodas1', 'Invisivel1')"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE MENU = 'Movimentacoes_Cliente_Fatura_Duplicata'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE GRUPO IS NOT NULL"), 0);  // areas never written here
  EXPECT_EQ(f->Tb_PermiteAcesso.RecordCount(), int(menu.size()));
  // No change is pending: the rows made on opening are already stored, as the counts read from the
  // database also show.
  EXPECT_EQ(f->Tb_PermiteAcesso.ChangeCount(), 0);
}

TEST_F(Catalogo, VersaoCompactaSoOsItensMarcadosPorCaminhosMarcados) {
  TFrmPrincipal& p = Inicia();
  Banco().execute("DELETE FROM PERMITEACESSO");
  // Must be set before `Abre`, since the catalogue is made while the form opens.
  p.VersaoCompacta = true;
  Abre();
  auto tem = [&](const char* menu) {
    // Exactly one row, so an item written twice would fail as well.
    return Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE MENU = :M", {{"M", menu}}) == 1;
  };
  EXPECT_TRUE(tem("Cadastros"));
  EXPECT_TRUE(tem("Cadastro_de_Clientes"));     // Tag 1
  EXPECT_FALSE(tem("Cadastro_de_Prazo"));       // Tag 0
  EXPECT_FALSE(tem("Cadastros_Funcionario"));   // a menu of Tag 0 ...
  EXPECT_FALSE(tem("Configuracao_Nota_Fiscal_Saida_Impressao_NF"));  // ... hides its marked items
  for (const TItemDoMenu& i : ItensDoMenu(p.MainMenu1, p.Janelas1->menuAction(), true)) {
    // Only unmarked items can be checked this way. A marked item may be absent too, when a menu
    // above it is unmarked.
    if (i.Tag != 1) {
      EXPECT_FALSE(tem(i.Nome.toLatin1().constData())) << i.Nome.toStdString();
    }
  }
}

TEST_F(Catalogo, CatalogoComLinhasNaoEhRefeito) {
  Inicia();
  const int antes = Linhas();
  Banco().execute("DELETE FROM PERMITEACESSO WHERE MENU = 'Calculadora'");
  Abre();
  // The deleted row stays deleted: a catalogue is made only when the table has no rows, and one
  // missing item does not count as empty.
  EXPECT_EQ(Linhas(), antes - 1);
}

TEST_F(Catalogo, ApagarTudoDevolveOCatalogoInteiroVisivelSemTocarNosDireitos) {
  TFrmPrincipal& p = Inicia();
  Grupo(1, QStringLiteral("G"));
  // A right of a group for one item, which must still be there at the end.
  Direito(1, QStringLiteral("Calculadora"), QStringLiteral("N"));
  // The catalogue is disturbed in two ways, one item missing and one hidden. The totals at the end
  // hold only if both are put right.
  Banco().execute("DELETE FROM PERMITEACESSO WHERE MENU = 'Agenda_Telefonica'");
  Banco().execute("UPDATE PERMITEACESSO SET VISIVEL = 'N' WHERE MENU = 'Pre_Venda'");
  Abre();
  dialogos->expect(DialogKind::Information, DialogResult::No);
  // Answering No returns false; Yes below returns true.
  EXPECT_FALSE(f->Apagartudo1Click());
  EXPECT_EQ(dialogos->last().text, QStringLiteral("DESEJA APAGAR A CONFIGURAÇÃO TODA "));
  EXPECT_EQ(dialogos->last().buttons, plat::DialogButtons::YesNo);
  dialogos->expect(DialogKind::Information, DialogResult::Yes);
  EXPECT_TRUE(f->Apagartudo1Click());
  const int menu = int(ItensDoMenu(p.MainMenu1, p.Janelas1->menuAction(), true).size());
  // Clearing does not leave the table empty: it is made again from the menu at once, with each
  // item visible.
  EXPECT_EQ(Linhas(), menu);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE VISIVEL = 'S'"), menu);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = 1 AND VISIVEL = 'N'"), 1);
}

TEST_F(Catalogo, GravaUmItemEAsMarcasDaLista) {
  Inicia();
  Abre();
  f->AdicionarClick();
  EXPECT_EQ(f->Tb_PermiteAcesso.FieldByName(QStringLiteral("VISIVEL")).AsString(), QStringLiteral("N"));
  // The new row has no MENU yet, so the save is refused. The row stays open, and the fields below
  // are filled in without adding it again.
  dialogos->expectWarning();
  f->GravarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! ()"));
  f->Tb_PermiteAcesso.FieldByName(QStringLiteral("MENU")).SetAsString(QStringLiteral("Item_Novo"));
  f->Tb_PermiteAcesso.FieldByName(QStringLiteral("VISIVEL")).SetAsString(QStringLiteral("S"));
  f->GravarClick();
  EXPECT_EQ(Banco().scalar("SELECT VISIVEL FROM PERMITEACESSO WHERE MENU = 'Item_Novo'").asString(), QStringLiteral("S"));
  // A tick changed in the list, saved by the "Gravar" of the list.
  ASSERT_TRUE(f->Tb_PermiteAcesso.Locate(QStringLiteral("MENU"), QStringLiteral("Calculadora")));
  f->Tb_PermiteAcesso.Edit();
  f->Tb_PermiteAcesso.FieldByName(QStringLiteral("VISIVEL")).SetAsString(QStringLiteral("N"));
  // The row is already posted to the dataset here, so `GravarConsultaClick` has to store a
  // finished change and not an open edit. The check therefore reads the database.
  f->Tb_PermiteAcesso.Post();
  f->GravarConsultaClick();
  EXPECT_EQ(Banco().scalar("SELECT VISIVEL FROM PERMITEACESSO WHERE MENU = 'Calculadora'").asString(), QStringLiteral("N"));
  // The same name twice is refused by the database (the save warns and drops the row).
  f->AdicionarClick();
  f->Tb_PermiteAcesso.FieldByName(QStringLiteral("MENU")).SetAsString(QStringLiteral("Item_Novo"));
  dialogos->expectWarning();
  f->GravarClick();
  // Only the text before the first carriage return is compared; whatever follows it is left
  // unchecked.
  EXPECT_EQ(dialogos->last().text.section(QChar(13), 0, 0),
            MensagemFalhaGravacao + QStringLiteral(" Já existe um registro com este código ou com este valor, que "
                                                   "não pode se repetir."));
  // The first Item_Novo survives the refused duplicate.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE MENU = 'Item_Novo'"), 1);
  // One row deleted.
  ASSERT_TRUE(f->Tb_PermiteAcesso.Locate(QStringLiteral("MENU"), QStringLiteral("Item_Novo")));
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE MENU = 'Item_Novo'"), 0);
}

}  // namespace
