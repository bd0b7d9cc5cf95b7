/*
 * Maintains the PERMITEACESSO rows with the controls and dataset of the technical editor base. The
 * constructor sets up the table, adds the two editing controls, opens the editor and only then
 * seeds, because PreencheCatalogo decides by whether the open dataset is empty. The seeding and
 * both save handlers post rows into the dataset first and then pass it to GravaAlteracoes.
 */
#include "norvane/core/UPermiteAcessoSistema.h"

#include <QAction>
#include <QMenu>
#include <QSet>

#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

namespace {
REGISTRA_FORMULARIO(TFrmPermissaoAcessoSistema);
}

TFrmPermissaoAcessoSistema::TFrmPermissaoAcessoSistema(plat::Connection* Conexao, QWidget* parent)
    : TFrmEditorTecnico(Conexao, parent), Tb_PermiteAcesso(TbCadastro()) {
  setObjectName(QStringLiteral("FrmPermissaoAcessoSistema"));
  setCaption(QStringLiteral("Permissão de Acesso ao Sistema"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("PERMITEACESSO");
  c.ColunaOrdem = QStringLiteral("MENU");
  c.ColunaChave = QStringLiteral("MENU");
  Configura(c);
  MostraTitulo(QStringLiteral("Permite Acesso - Configuração do Menu"));
  Edit_Menu = AdicionaEdit(QStringLiteral("Edit_Menu"), QStringLiteral("MENU"), QStringLiteral("MENU"), 100, true,
                           QString(), false);
  DB_Visivel = new plat::DBCheckBox(QStringLiteral("VISIVEL"), Painel_Dados);
  DB_Visivel->setObjectName(QStringLiteral("DB_Visivel"));
  DB_Visivel->setDataSource(DtsCadastro);
  DB_Visivel->setDataField(QStringLiteral("VISIVEL"));
  AdicionaControle(QString(), DB_Visivel, false);
  plat::GridColumn visivel{QStringLiteral("VISIVEL"), 8, QStringLiteral("VISIVEL")};
  visivel.checkBox = true;
  Grid->setColumns({{QStringLiteral("MENU"), 60, QStringLiteral("MENU")}, visivel});
  AbreEditor();
  PreencheCatalogo();
}

int TFrmPermissaoAcessoSistema::PreencheCatalogo() {
  // Zero means nothing was seeded: either rows exist already and must not be doubled, or there is
  // no main window whose menu could be read.
  if (!Tb_PermiteAcesso.IsEmpty() || !FrmPrincipal) return 0;
  const bool compacta = FrmPrincipal->VersaoCompacta;
  QAction* janelas = FrmPrincipal->Janelas1 ? FrmPrincipal->Janelas1->menuAction() : nullptr;
  const std::vector<TItemDoMenu> itens = ItensDoMenu(
      FrmPrincipal->MainMenu1, janelas, true, [compacta](const TItemDoMenu& i) { return !compacta || i.Tag == 1; });
  QSet<QString> feitos;
  for (const TItemDoMenu& i : itens) {
    // MENU is the key column, so an item without a name cannot become a row, and a name met twice
    // gives one row, from its first item.
    if ((compacta && i.Tag != 1) || i.Nome.isEmpty() || feitos.contains(i.Nome)) continue;
    feitos.insert(i.Nome);
    Tb_PermiteAcesso.Append();
    Tb_PermiteAcesso.FieldByName(QStringLiteral("MENU")).SetAsString(i.Nome);
    Tb_PermiteAcesso.FieldByName(QStringLiteral("VISIVEL")).SetAsString(QStringLiteral("S"));
    Tb_PermiteAcesso.Post();
  }
  GravaAlteracoes(Tb_PermiteAcesso);
  Tb_PermiteAcesso.First();
  return int(feitos.size());
}

void TFrmPermissaoAcessoSistema::AdicionarClick() {
  Painel_Dados->setEnabled(true);
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  Tb_PermiteAcesso.Insert();
  // A row added by hand starts as "N", while the seeded rows start as "S".
  Tb_PermiteAcesso.FieldByName(QStringLiteral("VISIVEL")).SetAsString(QStringLiteral("N"));
  EstadoEdicao();
  Edit_Menu->setFocus();
}

void TFrmPermissaoAcessoSistema::GravarClick() {
  // The key is checked before Post, so after the warning the row is still being edited and the
  // user can go on typing.
  if (Edit_Menu->text().trimmed().isEmpty()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QString());
    Edit_Menu->setFocus();
    return;
  }
  Tb_PermiteAcesso.Post();
  GravaAlteracoes(Tb_PermiteAcesso);
  EstadoNavegacao();
}

bool TFrmPermissaoAcessoSistema::Apagartudo1Click() {
  // When the base reports that nothing was deleted, the catalogue is left as it is and false is
  // passed on.
  if (!TFrmEditorTecnico::Apagartudo1Click()) return false;
  PreencheCatalogo();
  return true;
}

void TFrmPermissaoAcessoSistema::GravarConsultaClick() {
  // A tick made in the grid may still sit in an unposted row; without this Post it would not be
  // among the changes saved.
  if (EstaEditando(Tb_PermiteAcesso)) Tb_PermiteAcesso.Post();
  GravaAlteracoes(Tb_PermiteAcesso);
}
