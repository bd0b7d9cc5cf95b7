/*
 * Lets the user pick the cash-book day to work on, from the recent daily balances or by typing a
 * date. Both ways store the day in DataCaixaGeral and then call MostraCaixaGeral, which opens or
 * reuses the cash-book window and closes this one. The order matters, because the window receives
 * its day through that shared variable. A day marked as closed in the list must first be
 * authorised.
 */
#include "norvane/receivables/UChamacaixaGeral.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UCaixaGeral.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

namespace {
REGISTRA_FORMULARIO(TFrmChamacaixaGeral);
}

TFrmChamacaixaGeral::TFrmChamacaixaGeral(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_SaldoCaixa(nullptr, QStringLiteral("Tb_SaldoCaixa")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmChamacaixaGeral"));
  setCaption(QStringLiteral("Caixa Geral"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  Tb_SaldoCaixa.SetConnection(conexao_);
  Tb_SaldoCaixa.SetCommandText(QString::fromLatin1(SqlSaldoCaixaDesde));
  Tb_SaldoCaixa.SetKeyFields(QStringLiteral("DTSALDO"));
  Ds_SaldoCaixa = new plat::DataSource(&Tb_SaldoCaixa, this);

  auto* raiz = new QVBoxLayout(this);
  Grid_Saldo = new plat::DBGrid(this);
  Grid_Saldo->setObjectName(QStringLiteral("Grid_Saldo"));
  Grid_Saldo->setDataSource(Ds_SaldoCaixa);
  // The balances are for choosing a day only; nothing is edited in this grid.
  Grid_Saldo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  plat::GridColumn encerrado{QStringLiteral("ENCERRADO"), 10, QStringLiteral("ENCERRADO")};
  encerrado.checkBox = true;
  Grid_Saldo->setColumns({{QStringLiteral("DTSALDO"), 10, QStringLiteral("Data")},
                          {QStringLiteral("TOTCREDITO"), 14, QStringLiteral("Total Crédito")},
                          {QStringLiteral("TOTDEBITO"), 14, QStringLiteral("Total Débito")},
                          {QStringLiteral("SALDOATUAL"), 14, QStringLiteral("Saldo Atual")},
                          encerrado});
  raiz->addWidget(Grid_Saldo, 1);
  auto* baixo = new QHBoxLayout;
  auto* rotulo = new QLabel(QStringLiteral("Data Novo Caixa"), this);
  DTP_NovoCaixa = new plat::DBDateEdit(this);
  DTP_NovoCaixa->setObjectName(QStringLiteral("DTP_NovoCaixa"));
  rotulo->setBuddy(DTP_NovoCaixa);
  Bt_CriarNovoCaixa = new QPushButton(QStringLiteral("Criar Novo Caixa"), this);
  Bt_CriarNovoCaixa->setObjectName(QStringLiteral("Bt_CriarNovoCaixa"));
  baixo->addWidget(rotulo);
  baixo->addWidget(DTP_NovoCaixa);
  baixo->addWidget(Bt_CriarNovoCaixa);
  baixo->addStretch(1);
  raiz->addLayout(baixo);

  auto* menu = new QMenu(this);
  AlterarEsteCaixa1 = menu->addAction(QStringLiteral("Alterar Este Caixa"));
  AlterarEsteCaixa1->setObjectName(QStringLiteral("AlterarEsteCaixa1"));
  Grid_Saldo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Saldo, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& p) {
    // Checked each time the menu opens, since the command needs a current row.
    AlterarEsteCaixa1->setEnabled(!Tb_SaldoCaixa.IsEmpty());
    menu->popup(Grid_Saldo->viewport()->mapToGlobal(p));
  });
  connect(AlterarEsteCaixa1, &QAction::triggered, this, [this] { AlterarEsteCaixa1Click(); });
  connect(Bt_CriarNovoCaixa, &QPushButton::clicked, this, [this] { Bt_CriarNovoCaixaClick(); });

  resize(560, 400);
  // The list starts 40 days back: opened on 10 March of a non-leap year, it begins with 29
  // January.
  Tb_SaldoCaixa.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date().addDays(-40);
  Tb_SaldoCaixa.Open();
  for (const char* c : {"TOTCREDITO", "TOTDEBITO", "SALDOATUAL"})
    Tb_SaldoCaixa.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("#,##0.00"));
  AlterarEsteCaixa1->setEnabled(!Tb_SaldoCaixa.IsEmpty());
  AplicaSkin(this);
}

// The grid uses the data source and the source uses Tb_SaldoCaixa. As a member, the dataset is
// destroyed before Qt deletes the child objects, so both are deleted here first, the user before
// what it uses.
TFrmChamacaixaGeral::~TFrmChamacaixaGeral() {
  delete Grid_Saldo;
  Grid_Saldo = nullptr;
  delete Ds_SaldoCaixa;
}

// DataCaixaGeral must be set before this call. A cash-book window that is already open is reused:
// it gets the new date and is loaded again, so there is no second one.
void TFrmChamacaixaGeral::MostraCaixaGeral() {
  auto* janela = Formulario<TFrmCaixaGeral>(QStringLiteral("TFrmCaixaGeral"));
  if (!janela) {
    janela = new TFrmCaixaGeral(conexao_);
    DefineFormulario(QStringLiteral("TFrmCaixaGeral"), janela);
  } else {
    janela->DTP_DataCaixa->setDate(DataCaixaGeral);
    janela->LocalizarClick();
  }
  if (FrmPrincipal)
    FrmPrincipal->MostraFilha(janela);
  else
    janela->show();
  // The result is set before closing, so a caller can tell a chosen day from a window that was
  // merely closed.
  setModalResult(plat::mrOk);
  close();
}

void TFrmChamacaixaGeral::Bt_CriarNovoCaixaClick() {
  const QDate data = DTP_NovoCaixa->date();
  if (!data.isValid()) {
    plat::ShowInformation(QStringLiteral("Digite Uma Data antes de Criar um novo caixa "));
    DTP_NovoCaixa->setFocus();
    return;
  }
  // No balance row is written here; the button only makes the typed date the current day.
  DataCaixaGeral = data;
  MostraCaixaGeral();
}

void TFrmChamacaixaGeral::AlterarEsteCaixa1Click() {
  if (!Tb_SaldoCaixa.Active() || Tb_SaldoCaixa.IsEmpty()) return;
  const QDate data = Tb_SaldoCaixa.FieldByName(QStringLiteral("DTSALDO")).AsDate();
  // An open day skips the question. After a refusal DataCaixaGeral keeps its value and the chooser
  // stays open for another choice.
  if (Tb_SaldoCaixa.FieldByName(QStringLiteral("ENCERRADO")).AsString() == QLatin1String("S") &&
      !AutorizaCaixaGeralEncerrado(*conexao_, data))
    return;
  DataCaixaGeral = data;
  MostraCaixaGeral();
}

// Escape leaves without choosing: neither the shared day nor the modal result is set.
void TFrmChamacaixaGeral::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmChamacaixaGeral::formClose(plat::CloseAction& Action) {
  Tb_SaldoCaixa.Close();
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
