/*
 * Lists the movements of one cost centre within a period, with their credits, debits and
 * difference, and prints what was found. LocalizarClick checks the filter, opens Q_Movimento for
 * the grid and runs a second query for the totals, which it writes into the labels. ImprimirClick
 * needs that search to have found rows; Documento then gathers the filter, the labels and the open
 * dataset into the cash book's report. The connection is borrowed and must outlast the window.
 */
#include "norvane/purchasing/URelCentrodeCusto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpAbreFechaCaixa.h"
#include "norvane/receivables/UImpcaixaGeralDiario.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelCentrodeCusto);

// Falls back to the main window's connection when none is given; one of the two must exist,
// because the cost centres are read here at once.
TFrmRelCentrodeCusto::TFrmRelCentrodeCusto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Movimento(nullptr, QStringLiteral("Q_Movimento")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelCentrodeCusto"));
  setCaption(QStringLiteral("Demonstração de Movimentos por Centro de Custo"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Q_Movimento.SetConnection(conexao_);
  Dts_Movimento = new plat::DataSource(&Q_Movimento, this);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(new QLabel(QStringLiteral("DEMONSTRAÇÃO DE MOVIMENTOS POR CENTRO DE CUSTO"), this));
  auto* filtro = new QHBoxLayout;
  filtro->addWidget(new QLabel(QStringLiteral("CENTRO DE CUSTO"), this));
  Lkp_CentroDeCusto = new QComboBox(this);
  for (const auto& r : conexao_->query("SELECT CDCENTRODECUSTO, DESCRICAO FROM CENTRODECUSTO ORDER BY DESCRICAO"))
    Lkp_CentroDeCusto->addItem(r[1].asString(), int(r[0].asInt()));
  // Adding items to an empty combo selects the first one; going back to -1 makes the user choose,
  // and LocalizarClick tests for it.
  Lkp_CentroDeCusto->setCurrentIndex(-1);
  filtro->addWidget(Lkp_CentroDeCusto, 1);
  filtro->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  Dt_Inicial = new plat::DBDateEdit(this);
  filtro->addWidget(Dt_Inicial);
  filtro->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  Dt_Final = new plat::DBDateEdit(this);
  filtro->addWidget(Dt_Final);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  filtro->addWidget(Bt_Localizar);
  filtro->addWidget(Bt_Imprimir);
  filtro->addWidget(Bt_Sair);
  raiz->addLayout(filtro);
  Grid = new plat::DBGrid(this);
  Grid->setDataSource(Dts_Movimento);
  Grid->setColumns({{QStringLiteral("DTMOVIMENTO"), 12, QStringLiteral("DT MOVIMENTO")},
                    {QStringLiteral("DESCRICAO"), 50, QStringLiteral("DESCRIÇÃO")},
                    {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                    {QStringLiteral("TIPO"), 4, QStringLiteral("TIPO")}});
  raiz->addWidget(Grid, 1);
  auto* totais = new QHBoxLayout;
  const auto total = [&](const char* t, QLabel*& l) {
    totais->addWidget(new QLabel(QString::fromUtf8(t), this));
    l = new QLabel(this);
    totais->addWidget(l);
  };
  total("Total de Créditos", Lb_Creditos);
  total("Total de Débitos", Lb_Debitos);
  total("Diferença", Lb_Diferenca);
  raiz->addLayout(totais);
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
}

TFrmRelCentrodeCusto::~TFrmRelCentrodeCusto() {
  // Qt deletes the child objects, Dts_Movimento among them, only after this class's members are
  // gone, so the dataset is closed while both still exist.
  Q_Movimento.Close();
  EsvaziaVariavelDoFormulario(this);
}

bool TFrmRelCentrodeCusto::LocalizarClick() {
  if (Lkp_CentroDeCusto->currentIndex() < 0 || !Dt_Inicial->date().isValid() || !Dt_Final->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Preencha Os Campos de Busca !!"));
    return false;
  }
  // One set of parameters serves both queries, so the totals cover the same centre and period as
  // the rows. BETWEEN includes both dates; an initial date after the final one finds nothing and
  // gives totals of 0.
  const plat::Params p = {{"CENTRO", Lkp_CentroDeCusto->currentData().toInt()},
                          {"INICIAL", Dt_Inicial->date()},
                          {"FINAL", Dt_Final->date()}};
  Q_Movimento.Close();
  // The centre's DESCRICAO gets the alias DESCRICENTRO so that it does not clash with the
  // movement's own DESCRICAO shown in the grid; Documento asks for it by that name.
  Q_Movimento.SetCommandText(QStringLiteral(
      "SELECT M.*, C.DESCRICAO AS DESCRICENTRO FROM MOVIMENTO M JOIN CENTRODECUSTO C ON C.CDCENTRODECUSTO ="
      " M.CDCENTRODECUSTO WHERE M.CDCENTRODECUSTO = :CENTRO AND M.DTMOVIMENTO BETWEEN :INICIAL AND :FINAL"
      " ORDER BY M.DTMOVIMENTO DESC"));
  for (const plat::Param& q : p) Q_Movimento.ParamByName(QString::fromStdString(q.name)) = q.value;
  Q_Movimento.Open();
  // Credits of 500.00 and 200.00 with a debit of 300.00 give 700.00, 300.00 and a difference of
  // 400.00. A row with another TIPO is listed but counts in neither sum.
  const auto r = conexao_->queryOne(
      "SELECT COALESCE(SUM(CASE WHEN TIPO = 'C' THEN VALOR END), 0), COALESCE(SUM(CASE WHEN TIPO = 'D' THEN VALOR END), 0)"
      " FROM MOVIMENTO WHERE CDCENTRODECUSTO = :CENTRO AND DTMOVIMENTO BETWEEN :INICIAL AND :FINAL",
      p);
  // An aggregate without GROUP BY returns one row even when nothing matches, and COALESCE turns
  // its NULL sums into 0, so a query that succeeds leaves both values readable.
  const plat::Decimal creditos = (*r)[0].asDecimal(), debitos = (*r)[1].asDecimal();
  Lb_Creditos->setText(Reais(creditos));
  Lb_Debitos->setText(Reais(debitos));
  Lb_Diferenca->setText(Reais(creditos - debitos));
  return true;
}

plat::LayoutDocument TFrmRelCentrodeCusto::Documento() {
  // The cash book's movement report: the centre as its title, the period, the rows found and the
  // credits, debits and difference.
  TDadosCaixaGeralDiario d;
  d.RazaoSocial = RazaoSocialEmpresa(*conexao_);
  d.Impressao = plat::Clock::Now();
  d.Titulo = Lkp_CentroDeCusto->currentText();
  d.DataInicial = Dt_Inicial->date().toString(QStringLiteral("dd/MM/yyyy"));
  d.DataFinal = Dt_Final->date().toString(QStringLiteral("dd/MM/yyyy"));
  d.CentroDeCusto = Lkp_CentroDeCusto->currentText();
  // The totals are taken as the text already on screen, not computed again, so paper and window
  // show the same figures.
  d.Credito = Lb_Creditos->text();
  d.Debito = Lb_Debitos->text();
  d.Diferenca = Lb_Diferenca->text();
  d.Linhas = LinhasDoMovimento(Q_Movimento, QString(), QStringLiteral("DESCRICENTRO"));
  return TFrmImpcaixaGeralDiario::Documento(d);
}

bool TFrmRelCentrodeCusto::ImprimirClick() {
  // Refuses before the first search, when the dataset is closed, as well as after one that found
  // nothing.
  if (!Q_Movimento.Active() || Q_Movimento.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não é possível Imprimir Verifique os dados Selecionados !!"));
    return false;
  }
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpcaixaGeralDiario"), Documento(), this);
  return true;
}

void TFrmRelCentrodeCusto::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
