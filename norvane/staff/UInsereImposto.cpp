/*
 * Lets the user attach taxes to a function and detach them, working directly on the two datasets
 * passed in by the caller. The insert button fills the picker with the taxes still free, and
 * choosing one appends a record and hides the picker again. Records are only posted to the dataset
 * here; nothing is sent to the database. Both datasets are held by reference and must outlive the
 * form.
 */
#include "norvane/staff/UInsereImposto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

TFrmInsereImposto::TFrmInsereImposto(plat::ClientDataSet& ImpostosDaFuncao, plat::ClientDataSet& Impostos, int CdFuncao,
                                     QWidget* parent)
    : plat::Form(parent), daFuncao_(ImpostosDaFuncao), impostos_(Impostos), cdFuncao_(CdFuncao) {
  setObjectName(QStringLiteral("FrmInsereImposto"));
  setCaption(QStringLiteral("Cadastro  de  Impostos"));
  auto* raiz = new QVBoxLayout(this);
  Grid_Impostos = new plat::DBGrid(this);
  Grid_Impostos->setObjectName(QStringLiteral("Grid_Impostos"));
  Grid_Impostos->setDataSource(new plat::DataSource(&daFuncao_, this));
  Grid_Impostos->setColumns({{QStringLiteral("CDIMPOSTOFUNC"), 20, QStringLiteral("IMPOSTO")}});
  raiz->addWidget(Grid_Impostos, 1);
  raiz->addWidget(new QLabel(QStringLiteral("ESCOLHA O IMPOSTO"), this));
  Cb_Imposto = new QComboBox(this);
  Cb_Imposto->setObjectName(QStringLiteral("Cb_Imposto"));
  // The picker stays hidden until the insert button has filled it.
  Cb_Imposto->setVisible(false);
  raiz->addWidget(Cb_Imposto);
  auto* botoes = new QHBoxLayout;
  Bt_Inserir = new QPushButton(QStringLiteral("&INSERIR"), this);
  Bt_Remover = new QPushButton(QStringLiteral("&Remover"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_Inserir, Bt_Remover, Bt_Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(Bt_Inserir, &QPushButton::clicked, this, [this] { Bt_InserirClick(); });
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // The activated signal comes only from a choice by the user, so clearing and refilling the
  // picker in code attaches nothing.
  connect(Cb_Imposto, qOverload<int>(&QComboBox::activated), this, [this](int i) { Cb_ImpostoEscolhido(i); });
}

void TFrmInsereImposto::Bt_InserirClick() {
  // Only the taxes not attached to the function yet.
  Cb_Imposto->clear();
  for (impostos_.First(); !impostos_.Eof(); impostos_.Next()) {
    const plat::Value cd = impostos_.FieldByName(QStringLiteral("CDIMPOSTOFUNC")).AsValue();
    // A tax found among those of the function is left out. The search runs on the dataset behind
    // the grid, so a match also moves the grid's current row.
    if (daFuncao_.Locate(QStringLiteral("CDIMPOSTOFUNC"), cd)) continue;
    // The tax code travels as the item's data, because the name shown can't be turned back into a
    // key.
    Cb_Imposto->addItem(impostos_.FieldByName(QStringLiteral("NOME")).AsString(), QVariant::fromValue(cd.asInt()));
  }
  // No tax is preselected, so the user has to pick one.
  Cb_Imposto->setCurrentIndex(-1);
  Cb_Imposto->setVisible(true);
}

void TFrmInsereImposto::Cb_ImpostoEscolhido(int Indice) {
  if (Indice < 0) return;
  daFuncao_.Append();
  daFuncao_.FieldByName(QStringLiteral("CDFUNCAO")).SetAsInteger(cdFuncao_);
  daFuncao_.FieldByName(QStringLiteral("CDIMPOSTOFUNC")).SetAsInteger(int(Cb_Imposto->itemData(Indice).toLongLong()));
  daFuncao_.Post();
  // Hiding the picker after one choice keeps its outdated list from attaching the same tax twice;
  // the next insert builds it afresh.
  Cb_Imposto->setVisible(false);
}

void TFrmInsereImposto::Bt_RemoverClick() {
  // Removes the row the grid stands on, without asking; an empty dataset has nothing to delete.
  if (!daFuncao_.IsEmpty()) daFuncao_.Delete();
}
