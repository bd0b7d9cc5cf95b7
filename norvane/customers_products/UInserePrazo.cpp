/*
 * Edits the customer's billing terms by choosing from a list instead of typing. An insertion runs
 * in two steps: the button narrows the register's Tb_Prazo to the terms not yet used and opens the
 * combo, then the combo's activation appends the chosen code to TB_PrazoCli. The filter sits on a
 * dataset that belongs to the customer register, so it is taken off after a choice, before a
 * removal and at closing.
 */
#include "norvane/customers_products/UInserePrazo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/UInsereLinhasCliente.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

TFrmInserePrazo::TFrmInserePrazo(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmInserePrazo"));
  setCaption(QStringLiteral("Inserção de  Prazos"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(560, 360);
  // The register has to be open already: its data sources are used below without a test.
  TFrmCadCliente* cad = CadastroClienteAberto();
  auto* raiz = new QVBoxLayout(this);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(cad->Dts_PrazoCli);
  Grid->setColumns({{QStringLiteral("NomPrazo"), 30, QStringLiteral("DESCRIÇÃO")},
                    {QStringLiteral("Dia"), 8, QStringLiteral("DIA MÊS")},
                    {QStringLiteral("Semana"), 14, QStringLiteral("DIA SEMANA")},
                    {QStringLiteral("FinalMes"), 8, QStringLiteral("FINAL DE MÊS"), true}});
  raiz->addWidget(Grid, 1);
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("ESCOLHA O PRAZO"), this));
  Lkp_Prazo = new plat::DBLookupCombo(this);
  Lkp_Prazo->setObjectName(QStringLiteral("Lkp_Prazo"));
  Lkp_Prazo->setLookup(cad->Dts_Prazo, QStringLiteral("CDPRAZO"), QStringLiteral("DESCRICAO"));
  linha->addWidget(Lkp_Prazo, 1);
  raiz->addLayout(linha);
  RodapeDialogoCliente(this, raiz, Bt_Inserir, QStringLiteral("Bt_Inserir"), QStringLiteral("&INSERIR"), Bt_Remover, Bt_Sair);
  connect(Bt_Inserir, &QPushButton::clicked, this, [this] { Bt_InserirClick(); });
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
  // Qt sends activated on a user's choice and not on a change made by code, so clearing the key in
  // Bt_InserirClick does not come through here.
  connect(Lkp_Prazo, &QComboBox::activated, this, [this](int i) { Lkp_PrazoCloseUp(i >= 0 && !Lkp_Prazo->keyValue().isNull()); });
}

void TFrmInserePrazo::ModoConsulta() {
  resize(width(), 258);
  // The grid stays enabled, so its rows can still be scrolled and selected; only the cell editors
  // are kept shut.
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TFrmInserePrazo::Bt_InserirClick() {
  TFrmCadCliente* cad = CadastroClienteAberto();
  plat::ClientDataSet& termos = cad->TB_PrazoCli;
  // The terms the customer already has are left out of the list (the codes are numbers of the
  // customer's own rows).
  QStringList condicoes;
  // The walk below moves the current row of the grid's dataset, so the user's position is kept and
  // restored.
  const plat::ClientDataSet::Bookmark marca = termos.GetBookmark();
  for (termos.First(); !termos.Eof(); termos.Next())
    condicoes << QStringLiteral("( cdprazo <> %1 )").arg(termos.FieldByName(QStringLiteral("CDPRAZO")).AsInteger());
  termos.GotoBookmark(marca);
  // With terms 3 and 7 the filter reads "( cdprazo <> 3 ) AND ( cdprazo <> 7 )". A customer
  // without terms gives an empty text, and the filter is then left off.
  cad->Tb_Prazo.SetFilter(condicoes.join(QStringLiteral(" AND ")));
  cad->Tb_Prazo.SetFiltered(!condicoes.isEmpty());
  Lkp_Prazo->setKeyValue(plat::Value());
  Lkp_Prazo->showPopup();
}

void TFrmInserePrazo::Lkp_PrazoCloseUp(bool Escolheu) {
  TFrmCadCliente* cad = CadastroClienteAberto();
  // The key is copied before the filter changes, so the row appended below does not depend on what
  // the combo holds afterwards.
  const plat::Value prazo = Lkp_Prazo->keyValue();
  cad->Tb_Prazo.SetFiltered(false);
  if (!Escolheu || prazo.isNull()) return;
  cad->TB_PrazoCli.Append();
  cad->TB_PrazoCli.FieldByName(QStringLiteral("CDPRAZO")).SetValue(prazo);
  cad->TB_PrazoCli.Post();
}

void TFrmInserePrazo::Bt_RemoverClick() {
  TFrmCadCliente* cad = CadastroClienteAberto();
  if (cad->TB_PrazoCli.IsEmpty()) return;
  // A removed term is offered again at the next insertion, because the filter is rebuilt from the
  // rows that remain.
  cad->Tb_Prazo.SetFiltered(false);
  cad->TB_PrazoCli.Delete();
}

void TFrmInserePrazo::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmInserePrazo::formClose(plat::CloseAction& Action) {
  // Closing without a choice would otherwise leave the register's list of terms narrowed; the test
  // lets the dialog close even when the register is no longer there.
  if (TFrmCadCliente* cad = CadastroClienteAberto()) cad->Tb_Prazo.SetFiltered(false);
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
