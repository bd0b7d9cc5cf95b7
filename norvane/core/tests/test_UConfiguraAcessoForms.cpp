// The feature-switch editor on the main window of a database of its own: a switch added or changed
// is read by the main window right after the save, names are compared with their letter case, and
// "Apagar tudo" empties the table.
#include <gtest/gtest.h>

#include <QPointer>

#include "AcessoDeTeste.h"
#include "norvane/core/UConfiguraAcessoForms.h"
#include "platform/ui/DBEdit.h"

using plat::DialogKind;
using plat::DialogResult;

namespace {

// Each test gets its own form in `f`. The base fixture supplies `Inicia`, `Banco`, `Conta`, the
// main window and `dialogos`.
class Chaves : public teste::TesteDeAcesso {
 protected:
  void TearDown() override {
    // A QPointer turns null once its object is destroyed, so a form that is already gone is not
    // deleted twice. The form goes before the base fixture is torn down.
    if (f) delete f.data();
    TesteDeAcesso::TearDown();
  }
  TFrmConfiguraAcessoForms* Abre() {
    f = new TFrmConfiguraAcessoForms();
    principal->MostraFilha(f);
    return f;
  }
  QPointer<TFrmConfiguraAcessoForms> f;
};

TEST_F(Chaves, ChaveNovaLidaPelaJanelaPrincipalLogoAposGravar) {
  TFrmPrincipal& p = Inicia();
  Abre();
  EXPECT_EQ(f->caption(), QStringLiteral("Configuração de Acesso Formularios"));
  EXPECT_EQ(p.LeConfigUsa(QStringLiteral("Cliente_obriga_endereco")), QString());  // no row: empty
  f->AdicionarClick();
  // The key is filled in as soon as the row is added, before anything is typed. The same 1 is read
  // back from the table below.
  EXPECT_EQ(f->Tb_ConfigUsa.FieldByName(QStringLiteral("CDCONFIGUSA")).AsInteger(), 1);
  // The answer is queued before the click because the dialog opens during the click. The refused
  // save leaves the new row open, so its fields are set below without a second `AdicionarClick`.
  dialogos->expectWarning();
  f->GravarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! ()"));
  f->Tb_ConfigUsa.FieldByName(QStringLiteral("NOMECAMPO")).SetAsString(QStringLiteral("Cliente_obriga_endereco"));
  f->Tb_ConfigUsa.FieldByName(QStringLiteral("VER")).SetAsString(QStringLiteral("S"));
  f->GravarClick();
  EXPECT_EQ(p.LeConfigUsa(QStringLiteral("Cliente_obriga_endereco")), QStringLiteral("S"));
  EXPECT_EQ(Banco().scalar("SELECT CDCONFIGUSA FROM CONFIGUSA WHERE NOMECAMPO = 'Cliente_obriga_endereco'").asInt(), 1);
  // The letter case makes another switch.
  EXPECT_EQ(p.LeConfigUsa(QStringLiteral("cliente_obriga_endereco")), QString());
}

TEST_F(Chaves, ChaveAlteradaRecarregaAsChavesDaJanelaPrincipal) {
  TFrmPrincipal& p = Inicia();
  // Fixes the starting value: without an "S" here, the "N" read at the end would not prove that
  // the save reached the main window.
  ASSERT_EQ(p.LeConfigUsa(QStringLiteral("Principal_botao_agenda")), QStringLiteral("S"));
  Abre();
  ASSERT_TRUE(f->Tb_ConfigUsa.Locate(QStringLiteral("NOMECAMPO"), QStringLiteral("Principal_botao_agenda")));
  f->AlterarClick();
  f->Tb_ConfigUsa.FieldByName(QStringLiteral("VER")).SetAsString(QStringLiteral("N"));
  f->GravarClick();
  EXPECT_EQ(p.LeConfigUsa(QStringLiteral("Principal_botao_agenda")), QStringLiteral("N"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGUSA WHERE NOMECAMPO = 'Principal_botao_agenda' AND VER = 'N'"), 1);
  // Another switch must not turn to "N": the save touches the current row only.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGUSA WHERE VER = 'N' AND NOMECAMPO = 'Principal_botao_os'"), 0);
  // "Gravar" of the list saves the current row the same way.
  ASSERT_TRUE(f->Tb_ConfigUsa.Locate(QStringLiteral("NOMECAMPO"), QStringLiteral("Principal_botao_os")));
  // The edit is left without a `Post`, so `GravarConsultaClick` has to complete it itself.
  f->Tb_ConfigUsa.Edit();
  f->Tb_ConfigUsa.FieldByName(QStringLiteral("VER")).SetAsString(QStringLiteral("N"));
  f->GravarConsultaClick();
  EXPECT_EQ(p.LeConfigUsa(QStringLiteral("Principal_botao_os")), QStringLiteral("N"));
}

TEST_F(Chaves, ApagarTudoEsvaziaATabelaEAJanelaPrincipalGuardaAteRecarregar) {
  TFrmPrincipal& p = Inicia();
  Abre();
  dialogos->expect(DialogKind::Information, DialogResult::Yes);
  EXPECT_TRUE(f->Apagartudo1Click());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGUSA"), 0);
  EXPECT_TRUE(f->Tb_ConfigUsa.IsEmpty());
  // The table has no rows by now, yet the main window still answers "S" from the values it read
  // earlier.
  EXPECT_EQ(p.LeConfigUsa(QStringLiteral("Principal_botao_agenda")), QStringLiteral("S"));
  dialogos->expectError();
  f->AlterarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Banco de dados vazio!"));
  dialogos->expectError();
  f->DeletarClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("O Banco de Dados está vazio !!!"));
}

TEST_F(Chaves, ApagaUmaChave) {
  Inicia();
  Abre();
  const int antes = Conta("SELECT COUNT(*) FROM CONFIGUSA");
  ASSERT_TRUE(f->Tb_ConfigUsa.Locate(QStringLiteral("NOMECAMPO"), QStringLiteral("VALE_LUMEX9")));
  // Both clicks act on the same row. The first answer is No and must keep it, so the final count
  // is `antes - 1` and not two fewer.
  dialogos->expect(DialogKind::Confirmation, DialogResult::No);
  f->DeletarClick();
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGUSA"), antes - 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGUSA WHERE NOMECAMPO = 'VALE_LUMEX9'"), 0);
}

}  // namespace
