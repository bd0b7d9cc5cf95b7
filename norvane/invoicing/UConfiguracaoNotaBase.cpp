/*
 * Runs a settings dialog over CONFIGURACAO for its derived forms. The constructor opens the table
 * and puts its row in edit, then the derived constructor adds boxes and bound controls with Grupo,
 * Edit and Check. Saving goes through Verifica and GravaAlteracoes and closes only when both
 * succeed; Cancel and Esc undo the edit. Closing makes the main window read its own copy of the
 * settings again.
 */
#include "norvane/invoicing/UConfiguracaoNotaBase.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"

TFrmConfiguracaoNotaBase::TFrmConfiguracaoNotaBase(plat::Connection* Conexao, const QString& Nome, QWidget* parent)
    : plat::Form(parent), Tb_Configuracao(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr),
                                          QStringLiteral("Tb_Configuracao")) {
  setObjectName(Nome);
  setCaption(QStringLiteral("Configuração de Nota Fiscal"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setEnterMovesFocus(true);
  Tb_Configuracao.SetCommandText(QStringLiteral("SELECT * FROM CONFIGURACAO"));
  Dts_Configuracao = new plat::DataSource(&Tb_Configuracao, this);
  auto* v = new QVBoxLayout(this);
  area_ = new QWidget(this);
  new QVBoxLayout(area_);
  v->addWidget(area_);
  auto* botoes = new QHBoxLayout;
  BT_SALVAR = new QPushButton(QStringLiteral("Salvar"), this);
  BT_SALVAR->setObjectName(QStringLiteral("BT_SALVAR"));
  BT_CANCELAR = new QPushButton(QStringLiteral("Cancelar"), this);
  BT_CANCELAR->setObjectName(QStringLiteral("BT_CANCELAR"));
  botoes->addStretch();
  botoes->addWidget(BT_SALVAR);
  botoes->addWidget(BT_CANCELAR);
  v->addLayout(botoes);
  connect(BT_SALVAR, &QPushButton::clicked, this, &TFrmConfiguracaoNotaBase::SalvarClick);
  connect(BT_CANCELAR, &QPushButton::clicked, this, &TFrmConfiguracaoNotaBase::CancelarClick);
  Tb_Configuracao.Open();
  // An empty CONFIGURACAO stays unedited: no row is inserted here.
  if (!Tb_Configuracao.IsEmpty()) Tb_Configuracao.Edit();
}

TFrmConfiguracaoNotaBase::~TFrmConfiguracaoNotaBase() = default;

// Groups created afterwards without a Pai go into Area, so this has to come before the Grupo calls
// meant for it.
void TFrmConfiguracaoNotaBase::DefineArea(QWidget* Area) { area_ = Area; }

QFormLayout* TFrmConfiguracaoNotaBase::Grupo(const QString& Titulo, QWidget* Pai) {
  QWidget* dono = Pai ? Pai : area_;
  auto* g = new QGroupBox(Titulo, dono);
  auto* f = new QFormLayout(g);
  // A Pai handed in without a layout gets one here; otherwise the next line would go through a
  // null pointer.
  if (!dono->layout()) new QVBoxLayout(dono);
  dono->layout()->addWidget(g);
  return f;
}

plat::DBEdit* TFrmConfiguracaoNotaBase::Edit(QFormLayout* Grupo, const char* Nome, const QString& Rotulo,
                                             const char* Campo, bool Maiusculas) {
  auto* e = new plat::DBEdit(Grupo->parentWidget());
  e->setObjectName(QString::fromLatin1(Nome));
  e->setDataSource(Dts_Configuracao);
  e->setDataField(QString::fromLatin1(Campo));
  if (Maiusculas) e->setCharCase(plat::CharCase::Upper);
  Grupo->addRow(Rotulo, e);
  return e;
}

plat::DBCheckBox* TFrmConfiguracaoNotaBase::Check(QFormLayout* Grupo, const char* Nome, const QString& Texto,
                                                  const char* Campo) {
  auto* c = new plat::DBCheckBox(Texto, Grupo->parentWidget());
  c->setObjectName(QString::fromLatin1(Nome));
  c->setDataSource(Dts_Configuracao);
  c->setDataField(QString::fromLatin1(Campo));
  // The box stores S when checked and N when not; readers such as TEscolhaPedidosNota::Salva test
  // for S.
  c->setValues(QStringLiteral("S"), QStringLiteral("N"));
  Grupo->addRow(c);
  return c;
}

void TFrmConfiguracaoNotaBase::formActivate() {
  // Coming back to the window resumes the edit if the row has left it, but only on an open table
  // with a row.
  if (Tb_Configuracao.Active() && !EstaEditando(Tb_Configuracao) && !Tb_Configuracao.IsEmpty()) Tb_Configuracao.Edit();
}

void TFrmConfiguracaoNotaBase::SalvarClick() {
  if (!Verifica()) return;
  if (!GravaAlteracoes(Tb_Configuracao)) {
    // Read again (the other workstation's values) and left open for the user.
    if (!Tb_Configuracao.IsEmpty()) Tb_Configuracao.Edit();
    return;
  }
  close();
}

void TFrmConfiguracaoNotaBase::CancelarClick() {
  if (EstaEditando(Tb_Configuracao)) Tb_Configuracao.Cancel();
  // Cancel drops the row in edit and CancelUpdates what was already posted, so both are needed to
  // leave nothing pending.
  Tb_Configuracao.CancelUpdates();
  close();
}

void TFrmConfiguracaoNotaBase::RelePrincipal() {
  // Without a main window, or with its connection closed, there is no copy to read again.
  if (!FrmPrincipal || !FrmPrincipal->DB_Norvane.isOpen()) return;
  FrmPrincipal->Tb_Configuracao.Close();
  FrmPrincipal->Tb_Configuracao.Open();
}

void TFrmConfiguracaoNotaBase::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    CancelarClick();
    return;
  }
  plat::Form::formKeyDown(Key);
}

void TFrmConfiguracaoNotaBase::formClose(plat::CloseAction& Action) {
  // Also reached when the window is closed without either button, so a row still in edit is
  // dropped here.
  if (EstaEditando(Tb_Configuracao)) Tb_Configuracao.Cancel();
  RelePrincipal();
  plat::Form::formClose(Action);
}
