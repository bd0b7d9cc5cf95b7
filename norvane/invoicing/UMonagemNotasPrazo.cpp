/*
 * Collects payment terms in an in-memory dataset and hands them over through two globals.
 * Activation opens a new row for typing, and the OK button merely asks the form to close. The
 * checking and the hand-over happen in formCloseQuery, which can refuse the close.
 */
#include "norvane/invoicing/UMonagemNotasPrazo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UFaturamento.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

TFrmMonagemNotasPrazo::TFrmMonagemNotasPrazo(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmMonagemNotasPrazo"));
  setCaption(QStringLiteral("Prazos"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setEnterMovesFocus(true);
  Tb_TempDiasPrazoDuplicata.AddFieldDef(QStringLiteral("CDCONF"), plat::SqlType::SmallInt);
  Tb_TempDiasPrazoDuplicata.CreateDataSet();
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Prazos do Faturamento"), this));
  Grid_Dias = new plat::DataGrid(this);
  Grid_Dias->setDataSource(new plat::DataSource(&Tb_TempDiasPrazoDuplicata, this));
  Grid_Dias->setColumns({{QStringLiteral("CDCONF"), 8, QStringLiteral("DIAS DE PRAZO")}});
  Grid_Dias->setCellEditing(true);
  l->addWidget(Grid_Dias);
  Bt_OK = new QPushButton(QStringLiteral("OK"), this);
  l->addWidget(Bt_OK);
  connect(Bt_OK, &QPushButton::clicked, this, &TFrmMonagemNotasPrazo::Bt_OKClick);
  AplicaSkin(this);
}

void TFrmMonagemNotasPrazo::formActivate() {
  Tb_TempDiasPrazoDuplicata.Append();
  Grid_Dias->setFocus();
}

void TFrmMonagemNotasPrazo::Bt_OKClick() { close(); }

void TFrmMonagemNotasPrazo::formCloseQuery(bool& CanClose) {
  // The last typed row may still be unposted: it is posted if it holds a value, and dropped if
  // blank so that it adds no empty term.
  if (EstaEditando(Tb_TempDiasPrazoDuplicata)) {
    if (Tb_TempDiasPrazoDuplicata.FieldByName(QStringLiteral("CDCONF")).IsNull())
      Tb_TempDiasPrazoDuplicata.Cancel();
    else
      Tb_TempDiasPrazoDuplicata.Post();
  }
  // Rows are read in dataset order, neither sorted nor merged: 30, 60, blank gives {30, 60}. A
  // typed 0 is not null, so it counts as a term.
  std::vector<int> dias;
  for (Tb_TempDiasPrazoDuplicata.First(); !Tb_TempDiasPrazoDuplicata.Eof(); Tb_TempDiasPrazoDuplicata.Next())
    if (!Tb_TempDiasPrazoDuplicata.FieldByName(QStringLiteral("CDCONF")).IsNull())
      dias.push_back(Tb_TempDiasPrazoDuplicata.FieldByName(QStringLiteral("CDCONF")).AsInteger());
  if (dias.empty()) {
    plat::ShowInformation(QStringLiteral("Preecha os Dias de Prazo!"));
    CanClose = false;
    return;
  }
  // Reached with at least one term; a refused close leaves both globals as they were. The form is
  // freed on closing, so the result must live outside it.
  DiasPrazoDaFatura = dias;
  DiasPrazoDigitados = true;
}
