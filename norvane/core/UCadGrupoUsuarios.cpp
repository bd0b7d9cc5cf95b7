/*
 * Builds the user group register on TFrmCadastroBase and adds a second grid with the members of
 * the current group. Tb_Membros follows Tb_Grupo as its detail, and the deletion check and the
 * popup menu both rely on it showing the current group's users. Saving a group also gives it
 * initial rights, while removing a member changes the user's row and not the group's.
 */
#include "norvane/core/UCadGrupoUsuarios.h"

#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

namespace {
REGISTRA_FORMULARIO(TFrmCadGrupoUsuario);
}

TFrmCadGrupoUsuario::TFrmCadGrupoUsuario(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent), Tb_Grupo(TbCadastro()), Tb_Membros(NovoDataSet(QStringLiteral("Tb_Membros"))) {
  setObjectName(QStringLiteral("FrmCadGrupoUsuario"));
  setCaption(QStringLiteral("Manutenção de Grupos"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("GRUPO");
  c.ColunaOrdem = QStringLiteral("DESCRICAO");
  c.ColunaChave = QStringLiteral("CDGRUPO");
  Configura(c);
  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  Edit_desc = AdicionaEdit(QStringLiteral("Edit_desc"), QStringLiteral("DESCRIÇÃO GRUPO"), QStringLiteral("DESCRICAO"), 50, true);
  Grid->setColumns({{QStringLiteral("CDGRUPO"), 8, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO GRUPO *")}});

  // The parameter has the name of the master's key column, so the query follows the current group:
  // on group 3 it lists the users whose CDGRUPO is 3. The update table is named because removing a
  // member writes back to USUARIO.
  Tb_Membros.SetCommandText(QStringLiteral("SELECT CDUSUARIO, NOME, CDGRUPO FROM USUARIO WHERE CDGRUPO = :CDGRUPO ORDER BY NOME"));
  Tb_Membros.SetUpdateTable(QStringLiteral("USUARIO"));
  Tb_Membros.SetMasterSource(&Tb_Grupo);

  // The members below the list, with a splitter in the theme's dark colour.
  auto* membros = new plat::Panel;
  membros->setObjectName(QStringLiteral("Painel_Membros"));
  auto* pm = new QVBoxLayout(membros);
  pm->setContentsMargins(2, 2, 2, 2);
  pm->addWidget(new QLabel(QStringLiteral("Usuarios Pertencentes ao Grupo Atual"), membros));
  Grid_Membros = new plat::DBGrid(membros);
  Grid_Membros->setObjectName(QStringLiteral("Grid_Membros"));
  Grid_Membros->setDataSource(NovaFonte(Tb_Membros));
  Grid_Membros->setColumns({{QStringLiteral("CDUSUARIO"), 8, QStringLiteral("CÓDIGO")},
                            {QStringLiteral("NOME"), 40, QStringLiteral("USUÁRIO")}});
  pm->addWidget(Grid_Membros);
  Splitter1 = new QSplitter(Qt::Vertical);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  auto* consulta = qobject_cast<QVBoxLayout*>(TabSheet_Consulta->layout());
  // The grid leaves the page's layout before the splitter takes it over as its upper half. This
  // relies on the page having a QVBoxLayout.
  consulta->removeWidget(Grid);
  Splitter1->addWidget(Grid);
  Splitter1->addWidget(membros);
  consulta->addWidget(Splitter1, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Removerusuriodogrupo1 = PopupMenu1->addAction(QStringLiteral("Remover usuário do grupo"));
  Removerusuriodogrupo1->setObjectName(QStringLiteral("Removerusuriodogrupo1"));
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
  connect(Removerusuriodogrupo1, &QAction::triggered, this, [this] { Removerusuriodogrupo1Click(); });
  // Both grids open the same menu, and its action works on the current member even when the click
  // was in the group grid. The casts give the list one element type.
  for (QWidget* g : {static_cast<QWidget*>(Grid), static_cast<QWidget*>(Grid_Membros)}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { PopupMenu1->popup(g->mapToGlobal(p)); });
  }
  PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { font-weight: bold; padding: 3px 8px; }"));

  FormCreate();
  // Without a theme colour the splitter keeps its default look.
  if (const std::optional<QColor> escuro = CorDoTema(QStringLiteral("ESCURO")))
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }").arg(escuro->name()));
}

// The command text and the master link set in the constructor must be in place before this open.
void TFrmCadGrupoUsuario::AbreTabelasAuxiliares() { Tb_Membros.Open(); }

void TFrmCadGrupoUsuario::AlterarClick() {
  if (Tb_Grupo.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

// A group with members is refused, because its users would be left with the code of a group that
// no longer exists. The confirmation comes last, so it is asked only when the deletion can go
// ahead.
void TFrmCadGrupoUsuario::DeletarClick() {
  if (Tb_Grupo.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!Tb_Membros.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Remova todos os usuários do grupo, antes de apagá-lo!!!"));
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  Tb_Grupo.Delete();
  GravaAlteracoes(Tb_Grupo);
}

void TFrmCadGrupoUsuario::GravarClick() {
  if (Edit_desc->text().trimmed().isEmpty()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QString());
    Edit_desc->setFocus();
    return;
  }
  Tb_Grupo.Post();
  const bool gravou = GravaCadastro();  // a new group takes its key here
  // The key is read only after GravaCadastro, because until then a new group does not have it; the
  // seeding of rights below needs the final value.
  const int grupo = Tb_Grupo.FieldByName(QStringLiteral("CDGRUPO")).AsInteger();
  EstadoNavegacao();
  // A group saved without rights gets the whole catalogue.
  if (gravou && FrmPrincipal) SemeiaDireitosDoGrupo(*FrmPrincipal, *Conexao(), grupo);
  HabilitaNavegacao();
}

// Runs each time the menu is about to open, so the action is offered only while the current group
// has members.
void TFrmCadGrupoUsuario::PopupMenu1Popup() { Removerusuriodogrupo1->setVisible(!Tb_Membros.IsEmpty()); }

// Takes the current member out of the group by setting the user's CDGRUPO to null; the user itself
// is kept.
void TFrmCadGrupoUsuario::Removerusuriodogrupo1Click() {
  if (Tb_Membros.IsEmpty()) return;
  Tb_Membros.Edit();
  Tb_Membros.FieldByName(QStringLiteral("CDGRUPO")).Clear();
  Tb_Membros.Post();
  GravaAlteracoes(Tb_Membros);
  // The changed row would stay in the loaded data, so the query is run again: a null CDGRUPO no
  // longer matches the WHERE clause and the user leaves the list.
  Tb_Membros.Close();
  Tb_Membros.Open();
}
