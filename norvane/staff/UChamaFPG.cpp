/*
 * Lets the user either create a payroll or reopen the open one, and passes the choice on through
 * the global DataFolhaPagamento. FormCreate reads the last payroll and enables one of the two
 * paths; each button's handler sets the date, then MostraFolha shows the payroll window and closes
 * the dialog. The date has to be set before MostraFolha, which takes no argument.
 */
#include "norvane/staff/UChamaFPG.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UFolhaPagamento.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmChamaFPG);

QDate DataFolhaPagamento;

// Needs a connection or an existing main window to borrow one from, since FormCreate reads the
// database through conexao_ before the constructor ends.
TFrmChamaFPG::TFrmChamaFPG(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmChamaFPG"));
  setCaption(QStringLiteral("Folha de Pagamento"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  auto* linhas = new QFormLayout;
  Edit_Data = new QLineEdit(this);
  Edit_Data->setObjectName(QStringLiteral("Edit_Data"));
  Edit_Data->setInputMask(QStringLiteral("99/99/9999;_"));
  linhas->addRow(QStringLiteral("DATA PAGAMENTO"), Edit_Data);
  raiz->addLayout(linhas);
  auto* botoes = new QHBoxLayout;
  bt_criar = new QPushButton(QStringLiteral("Criar Nova Folha"), this);
  Bt_UltFolha = new QPushButton(QStringLiteral("Última Folha Criada"), this);
  botoes->addWidget(bt_criar);
  botoes->addWidget(Bt_UltFolha);
  raiz->addLayout(botoes);
  connect(bt_criar, &QPushButton::clicked, this, [this] { bt_criarClick(); });
  connect(Bt_UltFolha, &QPushButton::clicked, this, [this] { Bt_UltFolhaClick(); });
  FormCreate();
  AplicaSkin(this);
}

// Iterates over a copy because each deleted child removes itself from children().
TFrmChamaFPG::~TFrmChamaFPG() {
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

// Also called again after a refusal, so that the buttons follow the database's current state.
void TFrmChamaFPG::FormCreate() {
  const std::optional<TUltimaFolha> ultima = UltimaFolha(*conexao_);
  const bool aberta = ultima && ultima->Aberta;
  Edit_Data->setEnabled(!aberta);
  bt_criar->setEnabled(!aberta);
  Bt_UltFolha->setEnabled(aberta);
}

// An existing payroll window is reused; only a new one is registered with the main window.
void TFrmChamaFPG::MostraFolha() {
  const QString classe = QStringLiteral("TFrmMontaFPG");
  QWidget* w = Formulario(classe);
  if (!w) {
    w = CriaFormulario(classe);
    if (w && FrmPrincipal) FrmPrincipal->RegistraJanela(w);
  }
  if (w && FrmPrincipal) FrmPrincipal->MostraFilha(w, true);
  close();
}

void TFrmChamaFPG::bt_criarClick() {
  // An unfilled mask or an impossible day such as 31/02/2024 gives an invalid date and stops here.
  const QDate data = QDate::fromString(Edit_Data->text(), QStringLiteral("dd/MM/yyyy"));
  if (!data.isValid()) {
    plat::ShowInformation(QStringLiteral("Escolha a data da Folha!"));
    return;
  }
  // On either failure DataFolhaPagamento keeps its earlier value and the dialog stays open.
  try {
    if (!CriaFolha(*conexao_, data)) {
      plat::ShowError(MensagemFolhaJaExiste);
      FormCreate();
      return;
    }
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  DataFolhaPagamento = data;
  MostraFolha();
}

void TFrmChamaFPG::Bt_UltFolhaClick() {
  // With the payroll window already open, its date is left alone and the window is just shown
  // again.
  if (!Formulario(QStringLiteral("TFrmMontaFPG"))) {
    const std::optional<QDate> aberta = FolhaAberta(*conexao_);
    if (!aberta) {  // closed elsewhere since the dialog opened
      plat::ShowInformation(MensagemFolhaFechada);
      FormCreate();
      return;
    }
    DataFolhaPagamento = *aberta;
  }
  MostraFolha();
}

void TFrmChamaFPG::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmChamaFPG::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
