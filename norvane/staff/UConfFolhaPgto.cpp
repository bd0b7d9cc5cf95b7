/*
 * Edits the payroll amounts kept in the CONFIGURACAO table, in a window that is in edit from the
 * moment it opens. The constructor binds each input to a column of Tb_Configuracao, so typed
 * values reach the dataset through the data source and not through code in the handlers.
 * Bt_SalvarClick posts the row, sends it to the database and closes the window on success.
 * Bt_CancelarClick, also reached with Escape, drops the changes first.
 */
#include "norvane/staff/UConfFolhaPgto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmConfFolhaPgto);

// Works on the given connection, else on the main window's, and on none when there is no main
// window either.
TFrmConfFolhaPgto::TFrmConfFolhaPgto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Configuracao(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr),
                      QStringLiteral("Tb_Configuracao")) {
  setObjectName(QStringLiteral("FrmConfFolhaPgto"));
  setCaption(QStringLiteral("Configuração de Salários"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_Configuracao.SetCommandText(QStringLiteral(
      "SELECT CDCONFIGURACAO, QUANTSALFERIAS, VALVALETRANSP, VALSALFAMILIA, VALSALARIOMINIMO, NOMEPAGADORVALE "
      "FROM CONFIGURACAO"));
  Tb_Configuracao.SetUpdateTable(QStringLiteral("CONFIGURACAO"));
  auto* fonte = new plat::DataSource(&Tb_Configuracao, this);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("Configurações de Folha de Pagamento"), this));
  auto* linhas = new QFormLayout;
  // Gives the four amount inputs the same wiring. It captures the constructor's locals by
  // reference, so it must not be kept beyond the constructor.
  auto edit = [&](const char* nome, const QString& rotulo, const char* campo) {
    auto* e = new plat::DBCurrencyEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(fonte);
    e->setDataField(QString::fromLatin1(campo));
    PontoViraVirgula(e);
    linhas->addRow(rotulo, e);
    return e;
  };
  Edit_QuantSalFerias = edit("Edit_QuantSalFerias", QStringLiteral("ADICIONAL DE FÉRIAS"), "QUANTSALFERIAS");
  Edit_ValValeTransp = edit("Edit_ValValeTransp", QStringLiteral("VALOR UNITÁRIO DO VALE GÁS"), "VALVALETRANSP");
  Edit_ValSalFamilia = edit("Edit_ValSalFamilia", QStringLiteral("VALOR SALÁRIO FAMÍLIA"), "VALSALFAMILIA");
  Edit_ValSalarioMinimo = edit("Edit_ValSalarioMinimo", QStringLiteral("VALOR SALÁRIO MÍNIMO"), "VALSALARIOMINIMO");
  Edit_NomePagadorVale = new plat::DBEdit(this);
  Edit_NomePagadorVale->setObjectName(QStringLiteral("Edit_NomePagadorVale"));
  Edit_NomePagadorVale->setDataSource(fonte);
  Edit_NomePagadorVale->setDataField(QStringLiteral("NOMEPAGADORVALE"));
  Edit_NomePagadorVale->setMaxLength(40);
  linhas->addRow(QStringLiteral("PAGADOR DOS VALES"), Edit_NomePagadorVale);
  raiz->addLayout(linhas);
  auto* botoes = new QHBoxLayout;
  Bt_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  botoes->addWidget(Bt_Salvar);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);
  connect(Bt_Salvar, &QPushButton::clicked, this, [this] { Bt_SalvarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { Bt_CancelarClick(); });
  // The settings row is edited as soon as the window opens.
  Tb_Configuracao.Open();
  // With no settings row yet, one is appended so that the inputs have a record to write to;
  // otherwise the existing one is put in edit.
  if (Tb_Configuracao.IsEmpty())
    Tb_Configuracao.Append();
  else
    Tb_Configuracao.Edit();
  AplicaSkin(this);
}

TFrmConfFolhaPgto::~TFrmConfFolhaPgto() {
  // The inputs are bound to Tb_Configuracao, a member, which is destroyed before the QObject base
  // deletes its children. They are therefore deleted here, while the dataset still exists. The
  // loop runs over a copy because each delete alters children().
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

void TFrmConfFolhaPgto::Bt_SalvarClick() {
  // Only these three amounts are required; the minimum wage and the name of the payer may be saved
  // empty.
  if (ControleVazio(Edit_QuantSalFerias) || ControleVazio(Edit_ValValeTransp) || ControleVazio(Edit_ValSalFamilia)) {
    plat::ShowInformation(QStringLiteral("Preecha Todos os Campos!"));
    return;
  }
  if (!EstaEditando(Tb_Configuracao)) Tb_Configuracao.Edit();
  // The key is set to 1 on every save, which also gives a newly appended row its key.
  Tb_Configuracao.FieldByName(QStringLiteral("CDCONFIGURACAO")).SetAsInteger(1);
  Tb_Configuracao.Post();
  // The window closes only when the changes were stored. Otherwise the row goes back to edit, so
  // that the user can correct it and save again.
  if (GravaAlteracoes(Tb_Configuracao)) close();
  else if (Tb_Configuracao.Active() && !Tb_Configuracao.IsEmpty()) Tb_Configuracao.Edit();
}

void TFrmConfFolhaPgto::Bt_CancelarClick() {
  // Cancel drops what is being typed; CancelUpdates also drops a row that was posted by a failed
  // save and is still pending.
  Tb_Configuracao.Cancel();
  Tb_Configuracao.CancelUpdates();
  close();
}

void TFrmConfFolhaPgto::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  Bt_CancelarClick();
}

void TFrmConfFolhaPgto::formClose(plat::CloseAction& Action) {
  // The window can be closed without Bt_CancelarClick, so an open edit is dropped here before the
  // dataset closes.
  if (EstaEditando(Tb_Configuracao)) Tb_Configuracao.Cancel();
  Tb_Configuracao.Close();
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
