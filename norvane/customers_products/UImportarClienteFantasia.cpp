/*
 * Lets the user find a customer by the start of the trade name and leaves the choice in two shared
 * variables. BuscaCliente fills the list, from the caller or from Enter in the search box; Enter
 * or a double click in the list then goes through Grid_RelacaoProdKeyPress to GravarClick, which
 * stores the current row and closes. The code variable is set to 0 when the form is built, so
 * leaving without a choice reports 0.
 */
#include "norvane/customers_products/UImportarClienteFantasia.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

bool ListaClienteFantasia = false;

REGISTRA_FORMULARIO(TFrmImportarClienteFantasia);

// Without a connection from the caller the main window's database is used, and with no main window
// either the dataset gets a null connection.
TFrmImportarClienteFantasia::TFrmImportarClienteFantasia(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      TB_CLIENTE(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("TB_CLIENTE")) {
  setObjectName(QStringLiteral("FrmImportarClienteFantasia"));
  setCaption(QStringLiteral("Escolha o Cliente"));
  setWindowFlag(Qt::Tool);
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(520, 400);
  // The query is prepared but not opened here; the list stays empty until BuscaCliente runs.
  TB_CLIENTE.SetCommandText(QStringLiteral(
      "SELECT CDCLIENTE, NOMEFANTASIA FROM CLIENTE WHERE NOMEFANTASIA LIKE :PNOMECLIENTE ORDER BY NOMEFANTASIA"));
  auto* raiz = new QVBoxLayout(this);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("NOME"), this));
  EDIT_CLIENTE_IMPORTAR = new QLineEdit(this);
  EDIT_CLIENTE_IMPORTAR->setObjectName(QStringLiteral("EDIT_CLIENTE_IMPORTAR"));
  EDIT_CLIENTE_IMPORTAR->setMaxLength(60);
  // Letters in capitals as they are typed.
  connect(EDIT_CLIENTE_IMPORTAR, &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText moves the cursor to the end, so its position is saved and put back, which keeps
    // typing in mid-text possible. It does not emit textEdited, so this handler does not call
    // itself.
    if (t == t.toUpper()) return;
    const int p = EDIT_CLIENTE_IMPORTAR->cursorPosition();
    EDIT_CLIENTE_IMPORTAR->setText(t.toUpper());
    EDIT_CLIENTE_IMPORTAR->setCursorPosition(p);
  });
  busca->addWidget(EDIT_CLIENTE_IMPORTAR, 1);
  raiz->addLayout(busca);
  Grid_RelacaoProd = new plat::DBGrid(this);
  Grid_RelacaoProd->setObjectName(QStringLiteral("Grid_RelacaoProd"));
  Grid_RelacaoProd->setDataSource(new plat::DataSource(&TB_CLIENTE, this));
  Grid_RelacaoProd->setColumns({{QStringLiteral("CDCLIENTE"), 8, QStringLiteral("CÓDIGO")},
                                {QStringLiteral("NOMEFANTASIA"), 50, QStringLiteral("NOME")}});
  Grid_RelacaoProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(Grid_RelacaoProd, 1);
  auto* botoes = new QHBoxLayout;
  Bt_Ok = new QPushButton(QStringLiteral("OK"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Ok->setObjectName(QStringLiteral("Gravar"));
  Bt_Cancelar->setObjectName(QStringLiteral("Cancelar"));
  botoes->addStretch(1);
  botoes->addWidget(Bt_Ok);
  botoes->addWidget(Bt_Cancelar);
  raiz->addLayout(botoes);
  connect(Bt_Ok, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Grid_RelacaoProd, &plat::DataGrid::rowDoubleClicked, this, [this] { Grid_RelacaoProdKeyPress(); });
  // FormCreate.
  CdClienteEscolhido = 0;
  AplicaSkin(this);
}

// Qt deletes child widgets in the base destructor, after the members are gone. The grid shows
// TB_CLIENTE, so it is deleted while that dataset still exists.
TFrmImportarClienteFantasia::~TFrmImportarClienteFantasia() {
  EsvaziaVariavelDoFormulario(this);
  delete Grid_RelacaoProd;
}

// The dataset is closed first so that reopening runs the query with the new value. "MAR" becomes
// "MAR%"; an empty text becomes "%", which matches every trade name that is not null.
void TFrmImportarClienteFantasia::BuscaCliente(const QString& Texto) {
  TB_CLIENTE.Close();
  TB_CLIENTE.ParamByName(QStringLiteral("PNOMECLIENTE")) = Texto + QStringLiteral("%");
  TB_CLIENTE.Open();
}

void TFrmImportarClienteFantasia::formActivate() {
  EDIT_CLIENTE_IMPORTAR->setFocus();
  EDIT_CLIENTE_IMPORTAR->selectAll();
  if (ListaClienteFantasia || (TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())) Grid_RelacaoProd->setFocus();
}

// Enter in an empty box closes without a choice. Otherwise it searches: with rows the focus goes
// to the list, so a second Enter picks; with none the text is selected for retyping.
void TFrmImportarClienteFantasia::EDIT_CLIENTE_IMPORTARKeyPress() {
  const QString texto = EDIT_CLIENTE_IMPORTAR->text();
  if (texto.isEmpty()) {
    GravarClick();
    return;
  }
  BuscaCliente(texto);
  if (TB_CLIENTE.IsEmpty()) {
    EDIT_CLIENTE_IMPORTAR->selectAll();
  } else {
    Grid_RelacaoProd->setFocus();
  }
}

// The row's name is copied into the box first because GravarClick refuses an empty box.
void TFrmImportarClienteFantasia::Grid_RelacaoProdKeyPress() {
  if (TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())
    EDIT_CLIENTE_IMPORTAR->setText(TB_CLIENTE.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString());
  GravarClick();
}

void TFrmImportarClienteFantasia::GravarClick() {
  // With a row listed the current one is chosen; text typed without a row listed chooses nothing.
  if (!EDIT_CLIENTE_IMPORTAR->text().isEmpty() && TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty()) {
    // The values must be read before close(), since formClose closes the dataset.
    NomeClienteEscolhido = TB_CLIENTE.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
    CdClienteEscolhido = TB_CLIENTE.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  }
  close();
}

void TFrmImportarClienteFantasia::CancelarClick() { close(); }

// Enter is acted on by focus; on a button it stays unhandled here and goes its normal way.
void TFrmImportarClienteFantasia::formKeyDown(plat::FormKey& Key) {
  if (!Key.isEnter()) return;
  QWidget* foco = QApplication::focusWidget();
  if (foco == EDIT_CLIENTE_IMPORTAR) {
    Key.handled = true;
    EDIT_CLIENTE_IMPORTARKeyPress();
  } else if (foco == Grid_RelacaoProd) {
    Key.handled = true;
    Grid_RelacaoProdKeyPress();
  }
}

void TFrmImportarClienteFantasia::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  // Esc in the list returns to the search box; in the box it closes the picker.
  if (QApplication::focusWidget() == Grid_RelacaoProd)
    EDIT_CLIENTE_IMPORTAR->setFocus();
  else
    close();
}

// The form variable is emptied here because the form is about to be freed; the destructor does it
// again for a form destroyed without being closed.
void TFrmImportarClienteFantasia::formClose(plat::CloseAction& Action) {
  TB_CLIENTE.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
