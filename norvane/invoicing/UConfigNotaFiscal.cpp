/*
 * Edits the rows of CONFIGNOTAFISCAL in a grid. The constructor opens the table and ties grid,
 * data source and buttons together; changes then pass through two stages, a row being edited,
 * which Post turns into a pending change, and pending changes, which GravarClick hands to
 * GravaAlteracoes. Closing goes through formCloseQuery, which may refuse, and then formClose,
 * which drops whatever is still pending and closes the table.
 */
#include "norvane/invoicing/UConfigNotaFiscal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmConfigNotaFiscal);

TFrmConfigNotaFiscal::TFrmConfigNotaFiscal(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_ConfigNota(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Tb_ConfigNota")) {
  setObjectName(QStringLiteral("FrmConfigNotaFiscal"));
  setCaption(QStringLiteral("Configuração de Nota Fiscal"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_ConfigNota.SetTable(QStringLiteral("CONFIGNOTAFISCAL"), QStringLiteral("CDCONFNOTA"));
  // What is typed in the grid goes in capitals.
  Tb_ConfigNota.BeforePost = [](plat::ClientDataSet& d) {
    // Null fields are skipped, and a field is written only when its capitals differ, so a value
    // already in capitals is not set again.
    for (const char* c : {"DESCRICAO", "TIPO", "IMPRIME"}) {
      plat::Field& f = d.FieldByName(QString::fromLatin1(c));
      if (!f.IsNull() && f.AsString() != f.AsString().toUpper()) f.SetAsString(f.AsString().toUpper());
    }
  };
  Dts_ConfigNota = new plat::DataSource(&Tb_ConfigNota, this);
  auto* v = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  BT_GRAVAR = new QPushButton(QStringLiteral("&Gravar"), this);
  BT_CANCELAR = new QPushButton(QStringLiteral("&Cancelar"), this);
  BT_SAIR = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {BT_GRAVAR, BT_CANCELAR, BT_SAIR}) barra->addWidget(b);
  barra->addStretch();
  v->addLayout(barra);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_ConfigNota);
  Grid->setColumns({{QStringLiteral("CDCONFNOTA"), 8, QStringLiteral("CÓDIGO")},
                    {QStringLiteral("DESCRICAO"), 25, QStringLiteral("DESCRIÇÃO")},
                    {QStringLiteral("LINHA"), 8, QStringLiteral("LINHA")},
                    {QStringLiteral("COLUNA"), 8, QStringLiteral("COLUNA")},
                    {QStringLiteral("TIPO"), 6, QStringLiteral("TIPO")},
                    {QStringLiteral("IMPRIME"), 8, QStringLiteral("IMPRIME")}});
  v->addWidget(Grid);
  connect(BT_GRAVAR, &QPushButton::clicked, this, &TFrmConfigNotaFiscal::GravarClick);
  connect(BT_CANCELAR, &QPushButton::clicked, this, &TFrmConfigNotaFiscal::CancelarClick);
  connect(BT_SAIR, &QPushButton::clicked, this, &QWidget::close);
  Tb_ConfigNota.Open();
  AplicaSkin(this);
}

void TFrmConfigNotaFiscal::GravarClick() {
  // The current row is put in edit even when nobody is typing, so Post runs BeforePost on it and
  // its text is put in capitals; an empty table has no row to edit.
  if (!Tb_ConfigNota.IsEmpty() && !EstaEditando(Tb_ConfigNota)) Tb_ConfigNota.Edit();
  if (EstaEditando(Tb_ConfigNota)) Tb_ConfigNota.Post();
  GravaAlteracoes(Tb_ConfigNota);
}

void TFrmConfigNotaFiscal::CancelarClick() {
  // Rows already posted keep their pending changes; only the row in edit is undone.
  if (EstaEditando(Tb_ConfigNota)) Tb_ConfigNota.Cancel();
}

void TFrmConfigNotaFiscal::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmConfigNotaFiscal::formCloseQuery(bool& CanClose) {
  if (!EstaEditando(Tb_ConfigNota)) return;
  if (!plat::AskYesNo(PerguntaCancelaAlteracoes, plat::DialogKind::Information)) {
    // A No keeps the window open and the row in edit; a Yes cancels the row so that the close can
    // go on.
    CanClose = false;
    return;
  }
  Tb_ConfigNota.Cancel();
}

void TFrmConfigNotaFiscal::formClose(plat::CloseAction& Action) {
  // Changes posted but not saved with Gravar end here.
  Tb_ConfigNota.CancelUpdates();
  Tb_ConfigNota.Close();
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  plat::Form::formClose(Action);
}
