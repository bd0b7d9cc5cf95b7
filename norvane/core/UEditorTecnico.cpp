/*
 * Extends the common register with a save button on the list, a grid popup that empties the table,
 * and a blocked search. The constructor just wires these controls; a derived class then configures
 * its table and calls AbreEditor. The buttons and the popup reach virtual methods, so each editor
 * can supply its own behaviour.
 */
#include "norvane/core/UEditorTecnico.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

TFrmEditorTecnico::TFrmEditorTecnico(plat::Connection* Conexao, QWidget* parent) : TFrmCadastroBase(Conexao, parent) {
  GravarConsulta = DBNavigator_Triagem->addButton(plat::NavAction::Custom, QStringLiteral("GravarConsulta"),
                                                  QStringLiteral("Gravar"), QStringLiteral("Grava as alterações da lista"));
  // GravarConsultaClick is pure virtual here. The lambda puts the call off until a click, when the
  // derived object is complete.
  GravarConsulta->setOnClick([this] { GravarConsultaClick(); });
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Apagartudo1 = PopupMenu1->addAction(QStringLiteral("Apagar tudo"));
  Apagartudo1->setObjectName(QStringLiteral("Apagartudo1"));
  connect(Apagartudo1, &QAction::triggered, this, [this] { Apagartudo1Click(); });
  // Without this policy Qt does not send customContextMenuRequested, and the popup would not
  // appear.
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { PopupMenu1->popup(Grid->mapToGlobal(p)); });
}

void TFrmEditorTecnico::AbreEditor() {
  TbCadastro().Open();
  Painel_Dados->setEnabled(false);
  PageControl->setActivePage(TabSheet_Consulta);
}

void TFrmEditorTecnico::MostraTitulo(const QString& Titulo) {
  auto* titulo = new QLabel(Titulo, this);
  titulo->setObjectName(QStringLiteral("lb_Titulo"));
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSize(12);
  titulo->setFont(f);
  // The heading goes in at position 0, above everything else, provided the form's layout is a
  // vertical box.
  if (auto* l = qobject_cast<QVBoxLayout*>(layout())) l->insertWidget(0, titulo);
}

void TFrmEditorTecnico::RecarregaLista() {
  TbCadastro().Close();
  TbCadastro().Open();
}

void TFrmEditorTecnico::AlterarClick() {
  if (TbCadastro().IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  TFrmCadastroBase::AlterarClick();
}

void TFrmEditorTecnico::GridTitleButtonClick(const QString&) {}

bool TFrmEditorTecnico::Apagartudo1Click() {
  if (plat::ShowInformation(QStringLiteral("DESEJA APAGAR A CONFIGURAÇÃO TODA "), plat::DialogButtons::YesNo) !=
      plat::DialogResult::Yes)
    return false;
  // Pending edits belong to rows about to disappear, so they are dropped before the DELETE. The
  // statement bypasses the dataset, hence the reload afterwards.
  TbCadastro().CancelUpdates();
  Conexao()->execute(QStringLiteral("DELETE FROM %1").arg(Configuracao().Tabela).toStdString());
  RecarregaLista();
  return true;
}

void TFrmEditorTecnico::formKeyDown(plat::FormKey& Key) {
  if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;  // no search here
    return;
  }
  TFrmCadastroBase::formKeyDown(Key);
}
