/*
 * Finds customers by the beginning of their CPF/CNPJ and hands the chosen one back through global
 * variables. Enter in the edit searches and moves to the list; Enter or a double-click on a row
 * copies its CPF/CNPJ into the edit and confirms. Confirming writes the globals from the list's
 * current row, cancelling writes nothing, and both close the form. The close action is Free, so
 * the caller has to read the globals and not the form afterwards.
 */
#include "norvane/service_orders/UImportarCPF_CNPJ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FocusHighlight.h"

// Any nonzero value makes formActivate focus the list even when it is empty. The class only reads
// it, so setting it back is up to the caller.
int IniciaNaListaCPF_CNPJ = 0;

// Registered by name with no arguments, so a form made this way works on the main form's database.
static const TRegistroFormulario RegistroImportarCPF_CNPJ("TFrmImportarCPF_CNPJ", [] { return new TFrmImportarCPF_CNPJ(); });

TFrmImportarCPF_CNPJ::TFrmImportarCPF_CNPJ(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), TB_CLIENTE(nullptr, QStringLiteral("TB_CLIENTE")) {
  setObjectName(QStringLiteral("FrmImportarCPF_CNPJ"));
  setCaption(QStringLiteral("Escolha o Cliente"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("CPF/CNPJ"), this));
  auto* edit = new plat::DBEdit(this);
  edit->setCharCase(plat::CharCase::Upper);
  EDIT_CLIENTE_IMPORTAR = edit;
  EDIT_CLIENTE_IMPORTAR->setObjectName(QStringLiteral("EDIT_CLIENTE_IMPORTAR"));
  EDIT_CLIENTE_IMPORTAR->setMaxLength(60);
  busca->addWidget(EDIT_CLIENTE_IMPORTAR, 1);
  raiz->addLayout(busca);
  Grid_RelacaoProd = new plat::DBGrid(this);
  Grid_RelacaoProd->setObjectName(QStringLiteral("Grid_RelacaoProd"));
  Grid_RelacaoProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Dts_Cliente = new plat::DataSource(&TB_CLIENTE, this);
  Grid_RelacaoProd->setDataSource(Dts_Cliente);
  raiz->addWidget(Grid_RelacaoProd);
  auto* botoes = new QHBoxLayout;
  bt_OK = new QPushButton(QStringLiteral("OK"), this);
  bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  botoes->addWidget(bt_OK);
  botoes->addWidget(bt_Cancelar);
  raiz->addLayout(botoes);
  connect(bt_OK, &QPushButton::clicked, this, &TFrmImportarCPF_CNPJ::GravarClick);
  connect(bt_Cancelar, &QPushButton::clicked, this, &TFrmImportarCPF_CNPJ::CancelarClick);
  connect(Grid_RelacaoProd, &plat::DataGrid::rowDoubleClicked, this, [this] {
    if (!TB_CLIENTE.Active() || TB_CLIENTE.IsEmpty()) return;
    EDIT_CLIENTE_IMPORTAR->setText(TB_CLIENTE.FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
    GravarClick();
  });
  new plat::FocusHighlight(plat::ColorFromBgr(plat::kFocusColorBgr), this);

  // Without a connection argument the main form's is used, so FrmPrincipal must exist by then.
  TB_CLIENTE.SetConnection(Conexao ? Conexao : &FrmPrincipal->DB_Norvane);
  TB_CLIENTE.SetCommandText(QStringLiteral(
      "SELECT CDCLIENTE, NOME, CPF_CNPJ FROM CLIENTE WHERE CPF_CNPJ LIKE :PCPFCNPJ ORDER BY CPF_CNPJ"));
  Grid_RelacaoProd->setColumns({{QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF/CNPJ")},
                                {QStringLiteral("NOME"), 50, QStringLiteral("NOME")}});
  // 1. Nothing chosen until OK.
  CdClienteEscolhido = 0;
}

void TFrmImportarCPF_CNPJ::PesquisaCPF_CNPJ(const QString& Texto) {
  // 2. The text is a prefix: the parameter carries it, never the statement.
  TB_CLIENTE.Close();
  // Typing 123 searches for "123%". An empty text would become "%" and match every filled
  // CPF/CNPJ; formKeyDown does not search with an empty edit.
  TB_CLIENTE.ParamByName(QStringLiteral("PCPFCNPJ")) = plat::Value(Texto + QLatin1Char('%'));
  TB_CLIENTE.Open();
}

void TFrmImportarCPF_CNPJ::formActivate() {
  plat::Form::formActivate();
  EDIT_CLIENTE_IMPORTAR->setFocus();
  EDIT_CLIENTE_IMPORTAR->selectAll();
  // The caller may have searched before showing the form; the focus then goes straight to the
  // list, after the edit's text was selected for retyping.
  if (IniciaNaListaCPF_CNPJ || (TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())) Grid_RelacaoProd->setFocus();
}

void TFrmImportarCPF_CNPJ::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (foco == EDIT_CLIENTE_IMPORTAR) {
    if (Key.isEnter()) {
      // 3. Search, and on to the list when it found someone; an empty edit is "OK".
      Key.handled = true;
      const QString t = EDIT_CLIENTE_IMPORTAR->text();
      if (t.isEmpty()) {
        GravarClick();
        return;
      }
      PesquisaCPF_CNPJ(t);
      if (!TB_CLIENTE.IsEmpty())
        Grid_RelacaoProd->setFocus();
      else
        EDIT_CLIENTE_IMPORTAR->selectAll();
    } else if (Key.isEscape()) {
      Key.handled = true;
      CancelarClick();
    }
  } else if (foco == Grid_RelacaoProd) {
    if (Key.isEnter()) {
      // 4. The row's CPF/CNPJ into the edit, then "OK".
      Key.handled = true;
      // With no row to copy, the edit keeps its text and GravarClick returns code 0.
      if (TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())
        EDIT_CLIENTE_IMPORTAR->setText(TB_CLIENTE.FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
      GravarClick();
    } else if (Key.isEscape()) {
      Key.handled = true;
      // Escape steps back to the edit; a second Escape there closes the form.
      EDIT_CLIENTE_IMPORTAR->setFocus();
    }
  }
}

void TFrmImportarCPF_CNPJ::GravarClick() {
  // 5. The current row is the choice (none when the list is empty).
  if (!EDIT_CLIENTE_IMPORTAR->text().isEmpty()) {
    // With an empty edit neither global is written: the code keeps the 0 set by the constructor.
    // Otherwise the row decides and not the typed text, so a number typed without a search still
    // returns the row the list stands on.
    const bool linha = TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty();
    CpfCnpjClienteEscolhido = linha ? TB_CLIENTE.FieldByName(QStringLiteral("CPF_CNPJ")).AsString() : QString();
    CdClienteEscolhido = linha ? int(TB_CLIENTE.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger()) : 0;
  }
  close();
}

void TFrmImportarCPF_CNPJ::CancelarClick() { close(); }

void TFrmImportarCPF_CNPJ::formClose(plat::CloseAction& Action) {
  TB_CLIENTE.Close();
  Action = plat::CloseAction::Free;
}
