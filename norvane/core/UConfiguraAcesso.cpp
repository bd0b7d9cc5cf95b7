/*
 * Lets the user pick a user group and tick menu items for it, kept as "S" or "N" per group and
 * item in CONFIGACESSO. The first activation loads the groups; picking one reads its rows and
 * builds one tick line per catalogue item; saving reads the rows again and compares them with the
 * ticks. Lines and items are paired by position only, so both walks of the catalogue must give the
 * same order. The ticks live in the list alone until saving, when the changed rows are posted to
 * the dataset and then handed over in one call of GravaAlteracoes.
 */
#include "norvane/core/UConfiguraAcesso.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

namespace {

REGISTRA_FORMULARIO(TFrmConfiguraAcesso);

}  // namespace

// Uses the connection given, else the main window's, else none. The datasets are created without a
// connection and receive it in the body, once conexao_ is settled.
TFrmConfiguraAcesso::TFrmConfiguraAcesso(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Grupos(nullptr, QStringLiteral("Tb_Grupos")),
      Tb_ConfigAcesso(nullptr, QStringLiteral("Tb_ConfigAcesso")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmConfiguraAcesso"));
  setCaption(QStringLiteral("Configuração do Acesso aos Itens de Menu"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(520, 560);
  Tb_Grupos.SetConnection(conexao_);
  Tb_Grupos.SetCommandText(QStringLiteral("SELECT CDGRUPO, DESCRICAO FROM GRUPO ORDER BY DESCRICAO"));
  Tb_ConfigAcesso.SetConnection(conexao_);
  // Reads a single group's rows: PCDGRUPO must be set before each Open.
  Tb_ConfigAcesso.SetCommandText(QStringLiteral("SELECT CDGRUPO, MENU, VISIVEL FROM CONFIGACESSO WHERE CDGRUPO = :PCDGRUPO"));

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("Selecionar Grupo de Usuarios"), this));
  wwDBLookupComboDlg1 = new QComboBox(this);
  wwDBLookupComboDlg1->setObjectName(QStringLiteral("wwDBLookupComboDlg1"));
  // Wide enough for the longest "DESCRIÇÃO (CÓDIGO)" of the list.
  wwDBLookupComboDlg1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  topo->addWidget(wwDBLookupComboDlg1, 1);
  raiz->addLayout(topo);
  L_Grupo = new QLabel(QStringLiteral("Selecione um Grupo de Usuários"), this);
  L_Grupo->setObjectName(QStringLiteral("L_Grupo"));
  raiz->addWidget(L_Grupo);
  raiz->addWidget(new QLabel(QStringLiteral(" Configuração dos Items de Menu "), this));
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  raiz->addWidget(CheckListBox1, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  B_Ok = new QPushButton(QStringLiteral("&Gravar"), this);
  B_Ok->setObjectName(QStringLiteral("B_Ok"));
  // Stays disabled until a group is picked, as there is nothing to save before that.
  B_Ok->setEnabled(false);
  B_Cancela = new QPushButton(QStringLiteral("&Sair"), this);
  B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
  botoes->addWidget(B_Ok);
  botoes->addWidget(B_Cancela);
  raiz->addLayout(botoes);
  // activated comes only from the user's choice, so filling or clearing the combo in FormActivate
  // loads no group. Picking the same group again reloads it and drops unsaved ticks.
  connect(wwDBLookupComboDlg1, &QComboBox::activated, this,
          [this](int i) { wwDBLookupComboDlg1CloseUp(wwDBLookupComboDlg1->itemData(i).toInt()); });
  connect(B_Ok, &QPushButton::clicked, this, [this] { B_OkClick(); });
  connect(B_Cancela, &QPushButton::clicked, this, [this] { B_CancelaClick(); });
  AplicaSkin(this);
}

TFrmConfiguraAcesso::~TFrmConfiguraAcesso() = default;

// Showing and activation both lead to FormActivate, and ativado_ lets only the first of them
// through; a later activation would otherwise clear the group and the ticks in progress.
void TFrmConfiguraAcesso::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  if (!ativado_) FormActivate();
}

void TFrmConfiguraAcesso::formActivate() {
  if (!ativado_) FormActivate();
}

void TFrmConfiguraAcesso::FormActivate() {
  ativado_ = true;
  Tb_Grupos.Close();
  Tb_Grupos.Open();
  wwDBLookupComboDlg1->clear();
  // The group code goes in twice: in the text for the user, as in "Vendas (3)", and as the item's
  // data, which is what the selection handler reads.
  for (Tb_Grupos.First(); !Tb_Grupos.Eof(); Tb_Grupos.Next())
    wwDBLookupComboDlg1->addItem(QStringLiteral("%1 (%2)")
                                     .arg(Tb_Grupos.FieldByName(QStringLiteral("DESCRICAO")).AsString())
                                     .arg(Tb_Grupos.FieldByName(QStringLiteral("CDGRUPO")).AsInteger()),
                                 Tb_Grupos.FieldByName(QStringLiteral("CDGRUPO")).AsInteger());
  // A combo selects its first item when filled; removing that selection keeps it from showing a
  // group that has not been picked.
  wwDBLookupComboDlg1->setCurrentIndex(-1);
  // The longest "DESCRIÇÃO (CÓDIGO)" shows whole: the window widens for it.
  wwDBLookupComboDlg1->setMinimumWidth(wwDBLookupComboDlg1->sizeHint().width());
  wwDBLookupComboDlg1->setFocus();
  CheckListBox1->clear();
}

void TFrmConfiguraAcesso::wwDBLookupComboDlg1CloseUp(int CdGrupo) {
  grupo_ = CdGrupo;
  B_Ok->setEnabled(true);
  L_Grupo->setText(QStringLiteral("Grupo Selecionado : ") + QString::number(CdGrupo));
  CheckListBox1->clear();
  // The items come from the main window's menu, so without that window the list stays empty.
  if (!FrmPrincipal) return;
  Tb_ConfigAcesso.Close();
  // Set between Close and Open, so that the query runs for the newly picked group.
  Tb_ConfigAcesso.ParamByName(QStringLiteral("PCDGRUPO")) = CdGrupo;
  Tb_ConfigAcesso.Open();
  for (const TItemDoMenu& i : ItensDoCatalogoNoMenu(*FrmPrincipal, *conexao_)) {
    // Indents by level: none for level 1, five spaces for level 2, ten for any other. The spaces
    // are for display only; lookups use i.Nome without them.
    const QString recuo = i.Nivel == 1 ? QString() : i.Nivel == 2 ? QString(5, ' ') : QString(10, ' ');
    auto* linha = new QListWidgetItem(recuo + i.Nome, CheckListBox1);
    linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
    // Ticked only when the item has a row for this group and that row says "S"; a missing row
    // shows as unticked.
    const bool marcado = Tb_ConfigAcesso.Locate(QStringLiteral("MENU"), i.Nome) &&
                         Tb_ConfigAcesso.FieldByName(QStringLiteral("VISIVEL")).AsString() == QLatin1String("S");
    linha->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
  }
}

void TFrmConfiguraAcesso::B_OkClick() {
  if (grupo_ == 0 || !FrmPrincipal) return;
  // Reopened so that the ticks are compared with the rows as the database holds them at saving
  // time, not as they were when the group was picked.
  Tb_ConfigAcesso.Close();
  Tb_ConfigAcesso.ParamByName(QStringLiteral("PCDGRUPO")) = grupo_;
  Tb_ConfigAcesso.Open();
  // Missing rows are added only for a group that already has at least one; a group with none is
  // refused with this message.
  if (Tb_ConfigAcesso.IsEmpty()) {
    plat::ShowError(QStringLiteral("O grupo ") + QString::number(grupo_) +
                    QStringLiteral(" não está cadastrado na tabela de Acesso !!!") + QChar(13) +
                    QStringLiteral("Contacte O administrador!"));
    return;
  }
  // The n-th item of the walk takes the n-th line's tick.
  const std::vector<TItemDoMenu> itens = ItensDoCatalogoNoMenu(*FrmPrincipal, *conexao_);
  // The second bound keeps item(n) from being asked for a line that does not exist, should this
  // walk return more items than the list shows.
  for (int n = 0; n < int(itens.size()) && n < CheckListBox1->count(); ++n) {
    const QString visivel = CheckListBox1->item(n)->checkState() == Qt::Checked ? QStringLiteral("S") : QStringLiteral("N");
    if (Tb_ConfigAcesso.Locate(QStringLiteral("MENU"), itens[size_t(n)].Nome)) {
      // An unchanged item is skipped, so only rows whose value differs are edited.
      if (Tb_ConfigAcesso.FieldByName(QStringLiteral("VISIVEL")).AsString() == visivel) continue;
      Tb_ConfigAcesso.Edit();
    } else {
      // An item without a row gets one even when unticked, with "N"; the group and item name are
      // filled in here, and VISIVEL below for both branches.
      Tb_ConfigAcesso.Append();
      Tb_ConfigAcesso.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(grupo_);
      Tb_ConfigAcesso.FieldByName(QStringLiteral("MENU")).SetAsString(itens[size_t(n)].Nome);
    }
    Tb_ConfigAcesso.FieldByName(QStringLiteral("VISIVEL")).SetAsString(visivel);
    Tb_ConfigAcesso.Post();
  }
  // Success is reported only when GravaAlteracoes returns true. The form stays open, so another
  // group can be configured next.
  if (GravaAlteracoes(Tb_ConfigAcesso)) plat::ShowInformation(QStringLiteral("Suas configurações foram salvas com sucesso !!!"));
}

void TFrmConfiguraAcesso::B_CancelaClick() { close(); }

// Escape leaves without asking, and ticks not yet saved are dropped; other keys pass through
// untouched.
void TFrmConfiguraAcesso::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmConfiguraAcesso::formClose(plat::CloseAction& Action) {
  Tb_ConfigAcesso.Close();
  Tb_Grupos.Close();
  // Done while the form still exists, as this call needs its caption and the next one its pointer.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
