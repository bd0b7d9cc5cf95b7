/*
 * Lists the unpaid duplicates that already have a nosso número and lets the user change their
 * situation or export them. LocalizarClick turns the two due dates and the situation combo into
 * one of three queries and opens Tb_Duplicatas, which the grid, the popup menu and the export
 * share. Both change actions need that list open with rows, and both run LocalizarClick afterwards
 * to read the rows again under the filter in the fields. A listener on Tb_Duplicatas keeps the
 * popup actions in step with whether there are rows.
 */
#include "norvane/receivables/URelDuplicatas.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UAlteraSituacaoDPL.h"
#include "norvane/receivables/U_SituacaoDuplicatas.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

REGISTRA_FORMULARIO(TFrmRelDuplicatas);

namespace {

// The open registered duplicates; the first ten columns are the exported ones.
const QString SqlDuplicatas = QStringLiteral(
    "SELECT D.NUMDUPLICATA, C.NOME, F.DTMONTAGEM, D.DTVENCIMENTO, D.VALOR, D.JUROS, D.DESPCARTORIO, D.OUTRASDESPAS,"
    " S.DESCRICAO AS SITUACAO, D.DTSITUACAO, D.FALTA, D.CDDUPLICATADAFATURA, D.CDSITUACAO, C.CPF_CNPJ"
    " FROM DUPLICATADAFATURA D"
    " JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
    " LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE"
    " LEFT JOIN SITUACAODPL S ON S.CDSITUACAO = D.CDSITUACAO"
    " WHERE COALESCE(D.PAGO, 'N') = 'N' AND COALESCE(D.NOSSONUMERO, '') <> '' %1"
    " ORDER BY D.NUMDUPLICATA, F.DTMONTAGEM");

}  // namespace

// A connection passed in wins; without one the main window's DB_Norvane is used, and without a
// main window conexao_ stays null. The window still builds then, but the situation combo holds
// just its blank line.
TFrmRelDuplicatas::TFrmRelDuplicatas(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Duplicatas(nullptr, QStringLiteral("Tb_Duplicatas")),
      Tb_Situacao(nullptr, QStringLiteral("Tb_Situacao")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setCaption(QStringLiteral("Manutenção de Duplicatas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_Duplicatas.SetConnection(conexao_);
  Tb_Duplicatas.SetKeyFields(QStringLiteral("CDDUPLICATADAFATURA"));
  // A row inserted through the grid is cancelled at once, so nobody can type a new duplicate into
  // the list.
  Tb_Duplicatas.AfterInsert = [](plat::ClientDataSet& d) { d.Cancel(); };
  Tb_Situacao.SetConnection(conexao_);
  Dts_Duplicatas = new plat::DataSource(&Tb_Duplicatas, this);
  Dts_Situacao = new plat::DataSource(&Tb_Situacao, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("MANUTENÇAO DE DUPLICATAS"), this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("DT VENC. INICIAL"), this));
  DT_VencInicial = new plat::DBDateEdit(this);
  topo->addWidget(DT_VencInicial);
  topo->addWidget(new QLabel(QStringLiteral("DT VENC. FINAL"), this));
  DT_VencFinal = new plat::DBDateEdit(this);
  topo->addWidget(DT_VencFinal);
  topo->addWidget(new QLabel(QStringLiteral("SITUAÇÃO DA DUPLICATA"), this));
  Lkp_Situacao = new QComboBox(this);
  Lkp_Situacao->setToolTip(QStringLiteral("ESCOLHA A SITUAÇÃO"));
  topo->addWidget(Lkp_Situacao);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Exportar = new QPushButton(QStringLiteral("&Exportar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  topo->addWidget(Bt_Localizar);
  topo->addWidget(Bt_Exportar);
  topo->addWidget(Bt_Sair);
  raiz->addLayout(topo);
  Lb_Filtro = new QLabel(this);
  raiz->addWidget(Lb_Filtro);
  Grid = new plat::DBGrid(this);
  Grid->setDataSource(Dts_Duplicatas);
  Grid->setColumns({{QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("TITULO N. *")},
                    {QStringLiteral("NOME"), 30, QStringLiteral("NOME DO CLIENTE *")},
                    {QStringLiteral("DTMONTAGEM"), 10, QStringLiteral("EMISSÃO *")},
                    {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO *")},
                    {QStringLiteral("VALOR"), 10, QStringLiteral("VALOR TIT*")},
                    {QStringLiteral("FALTA"), 10, QStringLiteral("FALTA *")},
                    {QStringLiteral("DESPCARTORIO"), 10, QStringLiteral("DESP CARTORIO")},
                    {QStringLiteral("JUROS"), 10, QStringLiteral("JUROS")},
                    {QStringLiteral("OUTRASDESPAS"), 10, QStringLiteral("OUTRAS DESPESAS")},
                    {QStringLiteral("SITUACAO"), 16, QStringLiteral("SITUAÇÃO")},
                    {QStringLiteral("DTSITUACAO"), 10, QStringLiteral("DT SITUAÇÃO")}});
  raiz->addWidget(Grid, 1);

  Popup = new QMenu(this);
  AlteracaoSituacao = Popup->addAction(QStringLiteral("Alteração de Situaçao de Duplicatas/Despesas"));
  AlterarTodasVencida = Popup->addAction(QStringLiteral("Alterar Todas Duplicatas selecionadas para Situação \" VENCIDA\""));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    AtualizaMenu();
    Popup->popup(Grid->mapToGlobal(p));
  });
  connect(AlteracaoSituacao, &QAction::triggered, this, [this] { AlteracaoSituacaoClick(); });
  connect(AlterarTodasVencida, &QAction::triggered, this, [this] { AlterarTodasVencidaClick(); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // colunaBusca_, filtroBase_ and textoBase_ carry the title search from one click to the next;
  // colunaBusca_ is also what Ctrl+B hands to EscolheColunaBusca.
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    if (Tb_Duplicatas.Active()) BuscaNaGrade(Tb_Duplicatas, campo, colunaBusca_, filtroBase_, textoBase_, Lb_Filtro, Grid);
  });
  // Added after the popup actions exist, because AtualizaMenu uses both of them without a null
  // test.
  Tb_Duplicatas.AddListener([this](const plat::DataSetNotification&) { AtualizaMenu(); });

  // The blank line takes index 0, which is why LocalizarClick counts a situation as chosen from
  // index 1 on.
  Lkp_Situacao->addItem(QString(), QVariant());
  if (conexao_) {
    Tb_Situacao.SetCommandText(QStringLiteral("SELECT CDSITUACAO, DESCRICAO FROM SITUACAODPL ORDER BY DESCRICAO"));
    Tb_Situacao.Open();
    for (Tb_Situacao.First(); !Tb_Situacao.Eof(); Tb_Situacao.Next())
      Lkp_Situacao->addItem(Tb_Situacao.FieldByName("DESCRICAO").AsString(), Tb_Situacao.FieldByName("CDSITUACAO").AsInteger());
  }
  AtualizaMenu();
  AplicaSkin(this);
  resize(1000, 560);
}

TFrmRelDuplicatas::~TFrmRelDuplicatas() { EsvaziaVariavelDoFormulario(this); }

void TFrmRelDuplicatas::AtualizaMenu() {
  const bool temLinhas = Tb_Duplicatas.Active() && !Tb_Duplicatas.IsEmpty();
  AlteracaoSituacao->setEnabled(temLinhas);
  AlterarTodasVencida->setEnabled(temLinhas);
}

// Three cases run a query: both dates, both dates with a situation, or a situation with both dates
// blank. A single date fits none of them, even with a situation chosen: 01/03 to blank makes datas
// and semDatas both false, so the method returns false. That return comes before Close, so the
// list already on screen stays as it was.
bool TFrmRelDuplicatas::LocalizarClick() {
  const bool datas = !DT_VencInicial->isBlank() && !DT_VencFinal->isBlank() && DT_VencInicial->date().isValid() &&
                     DT_VencFinal->date().isValid();
  const bool situacao = Lkp_Situacao->currentIndex() > 0;
  const bool semDatas = DT_VencInicial->isBlank() && DT_VencFinal->isBlank();
  QString onde;
  if (datas && !situacao)
    onde = QStringLiteral("AND D.DTVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL");
  else if (datas && situacao)
    onde = QStringLiteral("AND D.DTVENCIMENTO BETWEEN :PDTINICIAL AND :PDTFINAL AND D.CDSITUACAO = :PCDSITUACAO");
  else if (situacao && semDatas)
    onde = QStringLiteral("AND D.CDSITUACAO = :PCDSITUACAO");
  else
    return false;
  Tb_Duplicatas.Close();
  // A filter left on by a title search would hide rows of the new result.
  Tb_Duplicatas.SetFiltered(false);
  Tb_Duplicatas.SetCommandText(SqlDuplicatas.arg(onde));
  // Parameters are set under the same flags that chose the text, so none is set that the query
  // does not name.
  if (datas) {
    Tb_Duplicatas.ParamByName(QStringLiteral("PDTINICIAL")) = DT_VencInicial->date();
    Tb_Duplicatas.ParamByName(QStringLiteral("PDTFINAL")) = DT_VencFinal->date();
  }
  if (situacao) Tb_Duplicatas.ParamByName(QStringLiteral("PCDSITUACAO")) = Lkp_Situacao->currentData().toInt();
  Tb_Duplicatas.Open();
  AtualizaMenu();
  return true;
}

// Works in two passes: the keys are gathered from the open list first, then AlteraParaVencidas
// gets them all in one call, so the update does not depend on the cursor of Tb_Duplicatas.
void TFrmRelDuplicatas::AlterarTodasVencidaClick() {
  if (!Tb_Duplicatas.Active() || Tb_Duplicatas.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente alterar a situação de todas dupplicatas selecionadas para \"VENCIDO\" "),
                      plat::DialogKind::Warning))
    return;
  // The wished situation date is the final due date in the filter, or today when that field has no
  // valid date. With a final date of 10/03 and today 15/03 it is 10/03; DataSituacaoCaixa then
  // gives the date that is really used.
  const QDate desejada = DT_VencFinal->date().isValid() ? DT_VencFinal->date() : plat::Clock::Date();
  std::vector<int> chaves;
  // Every listed duplicate, not only the current row (nor only those a title search shows).
  Tb_Duplicatas.SetFiltered(false);
  for (Tb_Duplicatas.First(); !Tb_Duplicatas.Eof(); Tb_Duplicatas.Next())
    chaves.push_back(Tb_Duplicatas.FieldByName("CDDUPLICATADAFATURA").AsInteger());
  AlteraParaVencidas(*conexao_, chaves, DataSituacaoCaixa(*conexao_, desejada));
  LocalizarClick();
}

void TFrmRelDuplicatas::AlteracaoSituacaoClick() {
  if (!Tb_Duplicatas.Active() || Tb_Duplicatas.IsEmpty()) return;
  // QPointer turns null if the dialog is destroyed while it is shown, so the delete below cannot
  // hit it a second time.
  QPointer<TFrmAlteraSituacaoDPL> d = new TFrmAlteraSituacaoDPL(*this);
  plat::ShowModal(d);
  if (d) delete d.data();
  // The key has to be read before LocalizarClick, which closes the list and loses the current row.
  // Locate then returns to the same duplicate; if its new situation no longer fits the filter, it
  // is not in the list to be found.
  const int atual = Tb_Duplicatas.FieldByName("CDDUPLICATADAFATURA").AsInteger();
  // The row as stored now (also after a refusal: another workstation's change is shown).
  LocalizarClick();
  Tb_Duplicatas.Locate(QStringLiteral("CDDUPLICATADAFATURA"), std::vector<plat::Value>{plat::Value(atual)});
}

void TFrmRelDuplicatas::ExportarClick() {
  if (!Tb_Duplicatas.Active() || Tb_Duplicatas.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe Itens para Exportar!"));
    return;
  }
  // The count of 10 runs over the select list of SqlDuplicatas, from NUMDUPLICATA to DTSITUACAO,
  // and not over the grid columns. A field put in before DTSITUACAO would change what is exported.
  ExportaExcelTitulo(Tb_Duplicatas, 10, QStringLiteral("DUPLICATAS BANCARIAS - ") + plat::Clock::Date().toString("dd/MM/yyyy"));
}

void TFrmRelDuplicatas::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;
    EscolheColunaBusca(Grid, colunaBusca_);
  }
}
