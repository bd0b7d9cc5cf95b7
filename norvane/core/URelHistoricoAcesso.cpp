/*
 * Lists the HISTORICOACESSO rows of a date range, optionally of one user and one action, and
 * deletes those the user marks. The constructor builds the window, fills the filters and runs the
 * first search; PesquisarClick writes the query anew from the filters each time. Marks are posted
 * into the APAGAR field of the open list, one by one in the grid or all together by the check box.
 * ApagarItensSelecionados1Click collects the marked keys, asks for a supervisor's authorisation,
 * deletes by key and searches again.
 */
#include "norvane/core/URelHistoricoAcesso.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// PesquisarClick compares these texts with H.ACAO for equality, so a spelling that differs from
// the stored one finds no rows.
const QStringList AcoesDoFiltroHistorico = {QStringLiteral("FAZER DEVOLUÇÃO"), QStringLiteral("ALTERAR PEDIDO"),
                                            QStringLiteral("ALTERAR CAIXA GERAL")};

namespace {

REGISTRA_FORMULARIO(TFrmRelHistoricoAcesso);

QGroupBox* Grupo(const QString& Titulo, QWidget* Pai) {
  auto* g = new QGroupBox(Titulo, Pai);
  // A layout built with the box as its parent installs itself there, which is why the constructor
  // can reach it through layout().
  new QHBoxLayout(g);
  return g;
}

}  // namespace

TFrmRelHistoricoAcesso::TFrmRelHistoricoAcesso(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      tb_historicoacesso(nullptr, QStringLiteral("tb_historicoacesso")),
      tb_usuarios(nullptr, QStringLiteral("tb_usuarios")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelHistoricoAcesso"));
  setCaption(QStringLiteral("VISUALIZAÇAO DE HISTORICO ACESSO"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(860, 520);
  tb_historicoacesso.SetConnection(conexao_);
  tb_usuarios.SetConnection(conexao_);
  tb_usuarios.SetCommandText(QStringLiteral("SELECT CDUSUARIO, NOME FROM USUARIO ORDER BY NOME"));
  dts_historicoacesso = new plat::DataSource(&tb_historicoacesso, this);

  auto* raiz = new QVBoxLayout(this);
  auto* filtros = new QHBoxLayout;
  QGroupBox* data = Grupo(QStringLiteral("DATA"), this);
  EDIT_DTinicio = new plat::DBDateEdit(data);
  EDIT_DTinicio->setObjectName(QStringLiteral("EDIT_DTinicio"));
  Edit_Dtfinal = new plat::DBDateEdit(data);
  Edit_Dtfinal->setObjectName(QStringLiteral("Edit_Dtfinal"));
  data->layout()->addWidget(new QLabel(QStringLiteral("INICIAL"), data));
  data->layout()->addWidget(EDIT_DTinicio);
  data->layout()->addWidget(new QLabel(QStringLiteral("FINAL"), data));
  data->layout()->addWidget(Edit_Dtfinal);
  QGroupBox* acao = Grupo(QStringLiteral("AÇÃO"), this);
  LKP_ACAO = new QComboBox(acao);
  LKP_ACAO->setObjectName(QStringLiteral("LKP_ACAO"));
  // The blank first entry stands for no filter on the action.
  LKP_ACAO->addItem(QString());
  LKP_ACAO->addItems(AcoesDoFiltroHistorico);
  acao->layout()->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), acao));
  acao->layout()->addWidget(LKP_ACAO);
  QGroupBox* usuario = Grupo(QStringLiteral("USUÁRIO"), this);
  lkp_usuario = new QComboBox(usuario);
  lkp_usuario->setObjectName(QStringLiteral("lkp_usuario"));
  usuario->layout()->addWidget(new QLabel(QStringLiteral("NOME"), usuario));
  usuario->layout()->addWidget(lkp_usuario);
  Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
  Pesquisar->setObjectName(QStringLiteral("Pesquisar"));
  for (QWidget* w : {static_cast<QWidget*>(data), static_cast<QWidget*>(acao), static_cast<QWidget*>(usuario),
                     static_cast<QWidget*>(Pesquisar)})
    filtros->addWidget(w);
  raiz->addLayout(filtros);

  grid = new plat::DBGrid(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setDataSource(dts_historicoacesso);
  plat::GridColumn apagar{QStringLiteral("APAGAR"), 7, QStringLiteral("APAGAR")};
  apagar.checkBox = true;
  grid->setColumns({{QStringLiteral("DATA"), 18, QStringLiteral("DATA")},
                    {QStringLiteral("ACAO"), 30, QStringLiteral("AÇÃO")},
                    {QStringLiteral("NOME"), 25, QStringLiteral("USUÁRIO")},
                    {QStringLiteral("OBS"), 50, QStringLiteral("OBS")},
                    apagar});
  raiz->addWidget(grid, 1);
  auto* rodape = new QHBoxLayout;
  Cqbox_montar = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), this);
  Cqbox_montar->setObjectName(QStringLiteral("Cqbox_montar"));
  rodape->addWidget(Cqbox_montar);
  rodape->addStretch(1);
  bt_sair = new QPushButton(QStringLiteral("&Sair"), this);
  bt_sair->setObjectName(QStringLiteral("bt_sair"));
  rodape->addWidget(bt_sair);
  raiz->addLayout(rodape);

  PopupMenu1 = new QMenu(this);
  ApagarItensSelecionados1 = PopupMenu1->addAction(QStringLiteral("Apagar Itens Selecionados"));
  ApagarItensSelecionados1->setObjectName(QStringLiteral("ApagarItensSelecionados1"));
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The state is worked out at each opening of the menu, because every search can change whether
    // the list has rows.
    ApagarItensSelecionados1->setEnabled(tb_historicoacesso.Active() && !tb_historicoacesso.IsEmpty());
    PopupMenu1->popup(grid->mapToGlobal(p));
  });
  connect(ApagarItensSelecionados1, &QAction::triggered, this, [this] { ApagarItensSelecionados1Click(); });
  connect(Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
  // The clicked signal comes from the user's action only, not from setChecked. PesquisarClick can
  // therefore clear the box without starting Cqbox_montarClick and rewriting the mark of every
  // row.
  connect(Cqbox_montar, &QCheckBox::clicked, this, [this] { Cqbox_montarClick(); });
  connect(grid, &plat::DataGrid::titleClicked, this, [this](const QString& c) { gridTitleButtonClick(c); });
  // The list takes no new rows.
  tb_historicoacesso.AfterInsert = [](plat::ClientDataSet& ds) { ds.Cancel(); };

  // FormCreate.
  tb_usuarios.Open();
  // The blank entry carries 0, the value that PesquisarClick takes as no filter on the user.
  lkp_usuario->addItem(QString(), 0);
  for (tb_usuarios.First(); !tb_usuarios.Eof(); tb_usuarios.Next())
    lkp_usuario->addItem(tb_usuarios.FieldByName(QStringLiteral("NOME")).AsString(),
                         tb_usuarios.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger());
  EDIT_DTinicio->setDate(plat::Clock::Date());
  Edit_Dtfinal->setDate(plat::Clock::Date());
  // The first search comes after both dates are set, since an invalid date would end it with a
  // message and no list.
  PesquisarClick();
  AplicaSkin(this);
}

// Members are destroyed before the base class deletes the child widgets, so the grid and the data
// sources would outlive the dataset they point to. They are deleted here by hand, the grid first
// because it uses the data source. The insert handler is dropped before that, so it cannot run
// during the teardown.
TFrmRelHistoricoAcesso::~TFrmRelHistoricoAcesso() {
  tb_historicoacesso.AfterInsert = nullptr;
  delete grid;
  grid = nullptr;
  for (plat::DataSource* s : findChildren<plat::DataSource*>(QString(), Qt::FindDirectChildrenOnly)) delete s;
}

int TFrmRelHistoricoAcesso::UsuarioEscolhido() const {
  // The blank entry is recognised by its text, before its data is looked at.
  if (lkp_usuario->currentText().isEmpty()) return 0;
  return lkp_usuario->currentData().toInt();
}

void TFrmRelHistoricoAcesso::PesquisarClick() {
  const QDate inicio = EDIT_DTinicio->date();
  const QDate fim = Edit_Dtfinal->date();
  if (!inicio.isValid() || !fim.isValid()) {
    plat::ShowInformation(QStringLiteral(" Digite a Data [Inicial,Final] !"));
    return;
  }
  const QString acao = LKP_ACAO->currentText();
  const int usuario = UsuarioEscolhido();
  // The left join keeps entries whose user has no row in USUARIO; their NOME is then null.
  QString sql = QStringLiteral(
      "SELECT H.CDHISTORICOACESSO, H.DATA, H.ACAO, U.NOME, H.OBS, H.APAGAR, H.CDUSUARIO FROM HISTORICOACESSO H "
      "LEFT JOIN USUARIO U ON U.CDUSUARIO = H.CDUSUARIO WHERE H.DATA BETWEEN :PINICIO AND :PFIM");
  // The same two tests guard the conditions here and the parameters below, so a value is set only
  // when its placeholder is in the text. Changing one place means changing the other.
  if (usuario) sql += QStringLiteral(" AND H.CDUSUARIO = :PCDUSUARIO");
  if (!acao.isEmpty()) sql += QStringLiteral(" AND H.ACAO = :PACAO");
  sql += QStringLiteral(" ORDER BY H.DATA");
  tb_historicoacesso.Close();
  // Drops an order chosen through a column title, so the new result appears by date as the query
  // sorts it.
  tb_historicoacesso.SetIndexFieldNames(QString());
  tb_historicoacesso.SetCommandText(sql);
  tb_historicoacesso.ParamByName(QStringLiteral("PINICIO")) = QDateTime(inicio, QTime(0, 0));
  // The final date is moved to the midnight that ends it, because H.DATA is compared with a time.
  // A search from 10/03 to 10/03 runs from 10/03 00:00 to 11/03 00:00 and so finds an entry of
  // 10/03 at 15:30.
  tb_historicoacesso.ParamByName(QStringLiteral("PFIM")) = QDateTime(fim.addDays(1), QTime(0, 0));
  if (usuario) tb_historicoacesso.ParamByName(QStringLiteral("PCDUSUARIO")) = usuario;
  if (!acao.isEmpty()) tb_historicoacesso.ParamByName(QStringLiteral("PACAO")) = acao;
  tb_historicoacesso.Open();
  // Read-only but for the deletion mark.
  for (plat::Field* f : tb_historicoacesso.FieldList()) f->SetReadOnly(f->FieldName() != QLatin1String("APAGAR"));
  // The box is cleared because it described the rows of the previous search.
  Cqbox_montar->setChecked(false);
}

void TFrmRelHistoricoAcesso::Cqbox_montarClick() {
  if (!tb_historicoacesso.Active() || tb_historicoacesso.IsEmpty()) return;
  const QString marca = Cqbox_montar->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
  // The grid is held still while the cursor runs through all rows, and is released once the cursor
  // is back on the first.
  tb_historicoacesso.DisableControls();
  for (tb_historicoacesso.First(); !tb_historicoacesso.Eof(); tb_historicoacesso.Next()) {
    tb_historicoacesso.Edit();
    tb_historicoacesso.FieldByName(QStringLiteral("APAGAR")).SetAsString(marca);
    tb_historicoacesso.Post();
  }
  tb_historicoacesso.First();
  tb_historicoacesso.EnableControls();
}

int TFrmRelHistoricoAcesso::ApagarItensSelecionados1Click() {
  if (!tb_historicoacesso.Active()) return 0;
  // The last tick may still be in a row being edited; it is posted first, so that the row counts
  // as marked.
  if (EstaEditando(tb_historicoacesso)) tb_historicoacesso.Post();
  // The keys are collected before the authorisation is asked, because their number goes into its
  // text: three marked rows give "APAGOU 3 REGISTRO(S)" and so on.
  std::vector<int> marcados;
  for (tb_historicoacesso.First(); !tb_historicoacesso.Eof(); tb_historicoacesso.Next())
    if (tb_historicoacesso.FieldByName(QStringLiteral("APAGAR")).AsString() == QLatin1String("S"))
      marcados.push_back(tb_historicoacesso.FieldByName(QStringLiteral("CDHISTORICOACESSO")).AsInteger());
  int apagados = 0;
  if (!marcados.empty()) {
    const QString obs = QStringLiteral("APAGOU %1 REGISTRO(S) DO HISTÓRICO DE ACESSO DE %2 A %3")
                            .arg(marcados.size())
                            .arg(EDIT_DTinicio->date().toString(QStringLiteral("dd/MM/yyyy")),
                                 Edit_Dtfinal->date().toString(QStringLiteral("dd/MM/yyyy")));
    // An audit trail: a supervisor authorises every deletion, whatever the gate switch.
    if (PedeSuperSenha(AcaoApagarHistorico, obs, QString(), 0, true)) {
      plat::TransactionScope unidade(*conexao_);
      plat::Statement apaga = conexao_->prepare("DELETE FROM HISTORICOACESSO WHERE CDHISTORICOACESSO = :PCODIGO");
      // One prepared statement serves all keys. The rows really deleted are added up, so an entry
      // that is already gone adds 0 and the total can be lower than the number marked.
      for (int codigo : marcados) apagados += int(apaga.set("PCODIGO", codigo).execute().rowsAffected);
      unidade.commit();
    }
  }
  // Runs also when nothing was marked or the authorisation was refused; the list is then read
  // again and 0 is returned.
  PesquisarClick();
  return apagados;
}

// Sorts the rows already loaded, without a new query; the order lasts until the next search. A
// title that matches no field is ignored, and a calculated field is refused with a message.
void TFrmRelHistoricoAcesso::gridTitleButtonClick(const QString& Campo) {
  plat::Field* f = tb_historicoacesso.FindField(Campo);
  if (!f) return;
  if (f->IsCalculated()) {
    plat::ShowInformation(QStringLiteral("Não é possível ordenar por esta Coluna!"));
    return;
  }
  try {
    tb_historicoacesso.SetIndexFieldNames(Campo);
  } catch (const std::exception&) {
    // an order the list cannot take is ignored
  }
}

void TFrmRelHistoricoAcesso::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmRelHistoricoAcesso::formClose(plat::CloseAction& Action) {
  tb_historicoacesso.Close();
  // This call uses the form's pointer, so it comes while the form still exists; the Free action
  // set next gives the form up for deletion.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
