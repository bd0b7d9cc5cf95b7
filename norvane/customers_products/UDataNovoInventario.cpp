/*
 * Asks for the date and kind of a new stock count and remembers the date in the configuration
 * record. The constructor ties the date box to Tb_Configuracao, and OKClick checks the input,
 * keeps the choice in the two public fields, saves the date and only then sets the OK result.
 * Callers should go by that result and not by the fields.
 */
#include "norvane/customers_products/UDataNovoInventario.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Inventario.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

// Without a connection argument the main window must already exist, because its database is used
// instead.
TFrmDataNovoInventario::TFrmDataNovoInventario(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Configuracao(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Configuracao")) {
  setObjectName(QStringLiteral("FrmDataNovoInventario"));
  setCaption(QStringLiteral("Balanço"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("NOVO BALANÇO"), this);
  titulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(titulo);
  auto* campos = new QFormLayout;
  Edit_Data = new plat::DBDateEdit(this);
  Edit_Data->setObjectName(QStringLiteral("Edit_Data"));
  Edit_Data->setDataSource(new plat::DataSource(&Tb_Configuracao, this));
  Edit_Data->setDataField(QStringLiteral("DATANOVOINVENTARIO_TEMP"));
  CB_Tipo = new QComboBox(this);
  CB_Tipo->setObjectName(QStringLiteral("CB_Tipo"));
  // The empty first entry makes the user choose a kind: OKClick refuses an empty text.
  CB_Tipo->addItems({QString(), TipoInventarioContagemFisica, TipoInventarioLivroFiscal});
  campos->addRow(QStringLiteral("DATA"), Edit_Data);
  campos->addRow(QStringLiteral("TIPO"), CB_Tipo);
  raiz->addLayout(campos);
  Bt_OK = new QPushButton(QStringLiteral("OK"), this);
  Bt_OK->setObjectName(QStringLiteral("Bt_OK"));
  connect(Bt_OK, &QPushButton::clicked, this, [this] { OKClick(); });
  raiz->addWidget(Bt_OK);

  Tb_Configuracao.SetCommandText(
      QStringLiteral("SELECT CDCONFIGURACAO, DATANOVOINVENTARIO_TEMP FROM CONFIGURACAO ORDER BY CDCONFIGURACAO"));
  Tb_Configuracao.SetUpdateTable(QStringLiteral("CONFIGURACAO"));
  Tb_Configuracao.SetKeyFields(QStringLiteral("CDCONFIGURACAO"));
  Tb_Configuracao.Open();
  AplicaSkin(this);
}

TFrmDataNovoInventario::~TFrmDataNovoInventario() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmDataNovoInventario::OKClick() {
  const QDate data = Edit_Data->isBlank() ? QDate() : Edit_Data->date();
  if (!data.isValid() || CB_Tipo->currentText().isEmpty()) {
    plat::ShowInformation(QStringLiteral("Preencha Todos os Campos  ->  [ DATA ]   [ TIPO ]  !"));
    return;
  }
  TipoEscolhido = CB_Tipo->currentText();
  DataEscolhida = data;
  // With no configuration record there is nowhere to store the date, yet the dialog still ends
  // with OK and the choice stands.
  if (!Tb_Configuracao.IsEmpty()) {
    // Changing the date box may already have put the record into edit mode, so Edit is called only
    // if it is not.
    if (!EstaEditando(Tb_Configuracao)) Tb_Configuracao.Edit();
    Tb_Configuracao.FieldByName(QStringLiteral("DATANOVOINVENTARIO_TEMP")).SetValue(data);
    // A failed save leaves the dialog open, although TipoEscolhido and DataEscolhida are already
    // filled.
    if (!GravaAlteracoes(Tb_Configuracao)) return;
  }
  setModalResult(plat::mrOk);
}

void TFrmDataNovoInventario::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    Key.handled = true;
    OKClick();
  } else if (Key.isEscape()) {
    Key.handled = true;
    setModalResult(plat::mrCancel);
  }
}
