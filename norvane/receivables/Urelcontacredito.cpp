/*
 * Shows and prints the movements of one credit account over a period, with its totals and
 * balances. A search reads the figures into busca_ and the rows into Tb_Movimento using the same
 * account and dates. The labels are filled from busca_, and the printout is built from it too, so
 * printing depends on an earlier successful search. The constructor builds the whole window in
 * code and fills the account list once.
 */
#include "norvane/receivables/Urelcontacredito.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmrelContaCredito);

// The connection is the one given, else the main window's, else null; with null the window still
// opens, but with no account to choose.
TFrmrelContaCredito::TFrmrelContaCredito(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Movimento(nullptr, QStringLiteral("Tb_Movimento")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setCaption(QStringLiteral("Demonstração de Movimentos por Recurso"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_Movimento.SetConnection(conexao_);
  // A row started in the grid is cancelled at once, which keeps the list for viewing only as far
  // as inserts go.
  Tb_Movimento.AfterInsert = [](plat::ClientDataSet& d) { d.Cancel(); };
  Dts_Movimento = new plat::DataSource(&Tb_Movimento, this);

  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("DEMONSTRAÇÃO DE MOVIMENTOS POR CONTA"), this));
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("RECURSO:"), this));
  Lkp_Recurso = new QComboBox(this);
  Lkp_Recurso->setToolTip(QStringLiteral("Escolha o Recurso:"));
  busca->addWidget(Lkp_Recurso, 1);
  busca->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  DT_Inicial = new plat::DBDateEdit(this);
  busca->addWidget(DT_Inicial);
  busca->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  DT_Final = new plat::DBDateEdit(this);
  busca->addWidget(DT_Final);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  busca->addWidget(Bt_Localizar);
  busca->addWidget(Bt_Imprimir);
  busca->addWidget(Bt_Sair);
  raiz->addLayout(busca);
  auto* anterior = new QHBoxLayout;
  anterior->addWidget(new QLabel(QStringLiteral("SALDO ANTERIOR:"), this));
  Lb_SaldoAnterior = new QLabel(this);
  anterior->addWidget(Lb_SaldoAnterior);
  anterior->addStretch(1);
  raiz->addLayout(anterior);
  Grid = new plat::DBGrid(this);
  Grid->setDataSource(Dts_Movimento);
  Grid->setColumns({{QStringLiteral("DTMOVIMENTO"), 12, QStringLiteral("DT MOVIMENTO")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                    {QStringLiteral("TIPO"), 4, QStringLiteral("TIPO")}});
  raiz->addWidget(Grid, 1);
  auto* totais = new QGridLayout;
  // Puts the caption in row 0 and an empty value label below it in row 1, and returns the value
  // label for LocalizarClick to fill.
  const auto total = [&](int coluna, const QString& rotulo) {
    totais->addWidget(new QLabel(rotulo, this), 0, coluna);
    auto* l = new QLabel(this);
    totais->addWidget(l, 1, coluna);
    return l;
  };
  Lb_TotalCreditos = total(0, QStringLiteral("Total de Créditos"));
  Lb_TotalDebitos = total(1, QStringLiteral("Total de Débitos"));
  Lb_Diferenca = total(2, QStringLiteral("Diferença"));
  Lb_SaldoAtual = total(3, QStringLiteral("SALDO ATUAL:"));
  raiz->addLayout(totais);

  // The blank line stays at index 0, which LocalizarClick treats as nothing chosen; accounts start
  // at index 1.
  Lkp_Recurso->addItem(QString(), QVariant());
  // Only active accounts are offered; TRIM lets the comparison work when ATIVO comes padded with
  // blanks.
  if (conexao_)
    for (const plat::Record& r :
         conexao_->query("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE TRIM(ATIVO) = 'S' ORDER BY NUMCONTACRED"))
      Lkp_Recurso->addItem(r["NOME"].asString(), int(r["NUMCONTACRED"].asInt()));
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
  resize(900, 520);
}

TFrmrelContaCredito::~TFrmrelContaCredito() { EsvaziaVariavelDoFormulario(this); }

bool TFrmrelContaCredito::LocalizarClick() {
  // Index -1 (no selection) and 0 (the blank line) are both refused. This also protects the
  // dereference of conexao_ below: without a connection the constructor adds no accounts, so the
  // index cannot get past 0. A refused search leaves the previous results and busca_ as they were.
  if (Lkp_Recurso->currentIndex() <= 0 || DT_Inicial->isBlank() || DT_Final->isBlank() || !DT_Inicial->date().isValid() ||
      !DT_Final->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Preencha Os Campos de Busca !!"));
    return false;
  }
  const int conta = Lkp_Recurso->currentData().toInt();
  // Kept as a member because the printout is made later from these same figures, even if the
  // fields have been changed since.
  busca_ = LeDadosContaCredito(*conexao_, conta, DT_Inicial->date(), DT_Final->date());
  // The list is closed before its command and parameters change, so that Open runs the query again
  // with the new values.
  Tb_Movimento.Close();
  // BETWEEN includes both dates. The newest movements come first, and CDMOVIMENTO settles the
  // order within a day, so equal dates always list the same way.
  Tb_Movimento.SetCommandText(QStringLiteral(
      "SELECT M.DTMOVIMENTO, M.DESCRICAO, M.VALOR, M.TIPO, M.CDMOVIMENTO, M.NUMCONTA, M.CDLCTO, CC.NOME AS NOMECONTACRED"
      " FROM MOVIMENTO M JOIN CONTA_CREDITO CC ON CC.NUMCONTACRED = M.NUMCONTACRED"
      " WHERE M.NUMCONTACRED = :PNUMCONTACRED AND M.DTMOVIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL"
      " ORDER BY M.DTMOVIMENTO DESC, M.CDMOVIMENTO DESC"));
  Tb_Movimento.ParamByName(QStringLiteral("PNUMCONTACRED")) = conta;
  Tb_Movimento.ParamByName(QStringLiteral("PDTINICIAL")) = DT_Inicial->date();
  Tb_Movimento.ParamByName(QStringLiteral("PDTFINAL")) = DT_Final->date();
  Tb_Movimento.Open();
  Lb_TotalCreditos->setText(Reais(busca_->Creditos));
  Lb_TotalDebitos->setText(Reais(busca_->Debitos));
  Lb_Diferenca->setText(Reais(busca_->Diferenca()));
  // The balances are optional: a missing one leaves its label blank, which keeps it apart from a
  // balance of zero and clears the figure of the previous search.
  Lb_SaldoAnterior->setText(busca_->SaldoAnterior ? Reais(*busca_->SaldoAnterior) : QString());
  Lb_SaldoAtual->setText(busca_->SaldoAtual ? Reais(*busca_->SaldoAtual) : QString());
  return true;
}

void TFrmrelContaCredito::ImprimirClick() {
  // busca_ is tested first because it is empty until a search succeeds and is dereferenced below.
  // A search that found no rows is not printed, even though its totals exist.
  if (!busca_ || !Tb_Movimento.Active() || Tb_Movimento.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não é possível Imprimir Verifique os dados Selecionados !!"));
    return;
  }
  // The printout is of the last search (its account and dates), whatever the filter shows now.
  const TFrmImpContaCredito layout(*busca_, conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString(),
                                   plat::Clock::Now());
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContaCredito"), layout.Documento(), this);
}

// Escape closes the window and Ctrl+B opens the choice of the grid's search column, with
// colunaBusca_ keeping the choice between uses. Keys taken here are marked as handled; others are
// left untouched.
void TFrmrelContaCredito::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;
    EscolheColunaBusca(Grid, colunaBusca_);
  }
}
