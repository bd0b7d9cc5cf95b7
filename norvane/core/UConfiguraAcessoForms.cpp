/*
 * Edits the CONFIGUSA switches on top of the shared technical editor. The constructor describes
 * the table, adds the name editor and the tick box, and opens the list. AdicionarClick starts a
 * new row, and GravarClick posts it, sends it to the database and reopens the main window's own
 * copy of the switches. Both save buttons end in GravarClick, so the check for a name covers
 * either one.
 */
#include "norvane/core/UConfiguraAcessoForms.h"


#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

namespace {
REGISTRA_FORMULARIO(TFrmConfiguraAcessoForms);
}

TFrmConfiguraAcessoForms::TFrmConfiguraAcessoForms(plat::Connection* Conexao, QWidget* parent)
    : TFrmEditorTecnico(Conexao, parent), Tb_ConfigUsa(TbCadastro()) {
  setObjectName(QStringLiteral("FrmConfiguraAcessoForms"));
  setCaption(QStringLiteral("Configuração de Acesso Formularios"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("CONFIGUSA");
  c.ColunaOrdem = QStringLiteral("NOMECAMPO");
  c.ColunaChave = QStringLiteral("CDCONFIGUSA");
  Configura(c);
  // The code is the same on every row: a switch is found by its name.
  Tb_ConfigUsa.SetKeyFields(QStringLiteral("NOMECAMPO"));
  MostraTitulo(QStringLiteral("Configusa - Configuração Interna dos Forms"));
  Edit_NomeCampo = AdicionaEdit(QStringLiteral("Edit_NomeCampo"), QStringLiteral("DEFINIÇÃO/CONFIGURAÇÃO"),
                                QStringLiteral("NOMECAMPO"), 40, true, QString(), false);
  DB_Ver = new plat::DBCheckBox(QStringLiteral("ACESSA"), Painel_Dados);
  DB_Ver->setObjectName(QStringLiteral("DB_Ver"));
  DB_Ver->setDataSource(DtsCadastro);
  DB_Ver->setDataField(QStringLiteral("VER"));
  AdicionaControle(QString(), DB_Ver, false);
  Grid->setColumns({{QStringLiteral("NOMECAMPO"), 40, QStringLiteral("NOME CAMPO")}, {QStringLiteral("VER"), 4, QStringLiteral("VER")}});
  // Comes last because it opens the table configured above and leaves the data panel disabled with
  // the list in front.
  AbreEditor();
}

void TFrmConfiguraAcessoForms::AdicionarClick() {
  // AbreEditor left the panel disabled, and a disabled editor cannot take the focus given at the
  // end.
  Painel_Dados->setEnabled(true);
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  Tb_ConfigUsa.Insert();
  // Set before the user types, so a row saved without touching the tick box holds VER = N.
  Tb_ConfigUsa.FieldByName(QStringLiteral("CDCONFIGUSA")).SetAsInteger(1);
  Tb_ConfigUsa.FieldByName(QStringLiteral("VER")).SetAsString(QStringLiteral("N"));
  EstadoEdicao();
  Edit_NomeCampo->setFocus();
}

void TFrmConfiguraAcessoForms::GravarClick() {
  // A name of blanks counts as empty: nothing is posted and the row stays as it is.
  if (Edit_NomeCampo->text().trimmed().isEmpty()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QString());
    Edit_NomeCampo->setFocus();
    return;
  }
  // A save from the list can come with no edit open, so one is opened before Post.
  if (!EstaEditando(Tb_ConfigUsa)) Tb_ConfigUsa.Edit();
  Tb_ConfigUsa.Post();
  GravaAlteracoes(Tb_ConfigUsa);
  EstadoNavegacao();
  // Every screen opened from now on reads the new values.
  if (FrmPrincipal) {
    FrmPrincipal->tb_configusa.Close();
    FrmPrincipal->tb_configusa.Open();
  }
}

void TFrmConfiguraAcessoForms::GravarConsultaClick() { GravarClick(); }
