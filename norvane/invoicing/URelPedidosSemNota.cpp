/*
 * Lists the sales orders and service orders of a date range that still need an invoice, shows
 * their total and previews them as a printout. A search checks the two dates, runs one union query
 * into TB_pedidovenda and then sums the rows into total_. The grid and the printout both work on
 * that same open dataset, so title clicks are ignored and printing is refused until a search has
 * opened it. The printout takes total_ as the last search left it, while its period and payment
 * text come from the form's controls.
 */
#include "norvane/invoicing/URelPedidosSemNota.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UImpRelPedidoSemNota.h"
#include "norvane/invoicing/UimpNotaFiscal_QReport.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelPedidosSemNota);

namespace {

const QString kAvisoDatas = QStringLiteral(" Digite a Data [Inicial,Final] !");
const QString kSemDados = QStringLiteral("Não existem dados para a impressão!");

// Builds one half of the union. Both halves share this text so that their columns match in number
// and order. Tabela, Chave and Tipo go into the SQL unescaped, so they must stay fixed literals as
// in SqlPedidosSemNota; the dates are bound as parameters instead. A null printed flag counts as
// 'N', so the document is listed. A null F.TIPO becomes an empty text, where POSITION gives 0, so
// it falls under payment at once; a TIPO of 'N' gives 1 and falls under payment on account. The
// LEFT JOINs keep documents that have no client or salesperson.
QString Selecao(const char* Tabela, const char* Chave, const char* Tipo, bool APrazo) {
  return QStringLiteral("SELECT F.DESCRICAO, C.NOME AS CLIENTE, FU.NOME AS VENDEDOR, D.DATA, D.VALORCDESC, D.") +
         QString::fromLatin1(Chave) + QStringLiteral(" AS NUMPEDIDO, CAST('") + QString::fromLatin1(Tipo) +
         QStringLiteral("' AS CHAR(2)) AS TIPO FROM ") + QString::fromLatin1(Tabela) +
         QStringLiteral(" D JOIN FORMAPAG F ON F.CDFORMAPAG = D.CDFORMAPAG "
                        "LEFT JOIN CLIENTE C ON C.CDCLIENTE = D.CDCLIENTE "
                        "LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = D.CDFUNC "
                        "WHERE COALESCE(D.JAIMPRESSONOTAGRANDE, 'N') <> 'S' AND COALESCE(D.JAIMPRESSONOTA, 'N') <> 'S' "
                        "AND D.EFETIVADO = 'S' AND D.DATA BETWEEN :PINICIO AND :PFIM AND POSITION('N' IN COALESCE(F.TIPO, '')) ") +
         (APrazo ? QStringLiteral("> 0") : QStringLiteral("= 0"));
}

}  // namespace

QString SqlPedidosSemNota(bool APrazo) {
  // ORDER BY goes by column position over the whole union: 4 is DATA and 6 is NUMPEDIDO. Adding or
  // moving a column in Selecao means changing these numbers too.
  return Selecao("PEDIDOVENDA", "CDPEDIDOVENDA", "PD", APrazo) + QStringLiteral(" UNION ALL ") +
         Selecao("ORDEMSERVICO", "CDORDEMSERVICO", "OS", APrazo) + QStringLiteral(" ORDER BY 4, 6");
}

// The connection given by the caller wins; without one the main form's is used, and with no main
// form either the dataset gets a null connection.
TFrmRelPedidosSemNota::TFrmRelPedidosSemNota(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      TB_pedidovenda(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr),
                     QStringLiteral("TB_pedidovenda")) {
  setObjectName(QStringLiteral("FrmRelPedidosSemNota"));
  setCaption(QStringLiteral("Relatório Pedidos/OS a Tirar Nota"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  auto* datas = new QGroupBox(QStringLiteral("DATA"), this);
  auto* ld = new QGridLayout(datas);
  EDIT_DTinicio = new QLineEdit(datas);
  EDIT_DTinicio->setObjectName(QStringLiteral("EDIT_DTinicio"));
  Edit_Dtfinal = new QLineEdit(datas);
  Edit_Dtfinal->setObjectName(QStringLiteral("Edit_Dtfinal"));
  // Both dates start as today, so an untouched form searches a single day. The mask only forces
  // digits into place: 31/02/2024 fits it, and the check in PesquisarClick is what turns it down.
  for (QLineEdit* e : {EDIT_DTinicio, Edit_Dtfinal}) {
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setText(plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")));
  }
  ld->addWidget(new QLabel(QStringLiteral("INICIAL"), datas), 0, 0);
  ld->addWidget(EDIT_DTinicio, 1, 0);
  ld->addWidget(new QLabel(QStringLiteral("FINAL"), datas), 0, 1);
  ld->addWidget(Edit_Dtfinal, 1, 1);
  topo->addWidget(datas);
  RDB_PAGAVISTA = new QRadioButton(QStringLiteral("PAGAMENTO A VISTA"), this);
  RDB_PAGAVISTA->setObjectName(QStringLiteral("RDB_PAGAVISTA"));
  // The two radio buttons share one parent, so Qt keeps them exclusive. That is why the rest of
  // the form needs to test only RDB_PAGAPRAZO.
  RDB_PAGAVISTA->setChecked(true);
  RDB_PAGAPRAZO = new QRadioButton(QStringLiteral("PAGAMENTO A PRAZ0"), this);
  RDB_PAGAPRAZO->setObjectName(QStringLiteral("RDB_PAGAPRAZO"));
  topo->addWidget(RDB_PAGAVISTA);
  topo->addWidget(RDB_PAGAPRAZO);
  Bt_Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_Pesquisar, Bt_Imprimir, Bt_Sair}) topo->addWidget(b);
  raiz->addLayout(topo);
  Grid = new plat::DataGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(new plat::DataSource(&TB_pedidovenda, this));
  // The field names must match the column names and aliases that Selecao produces.
  Grid->setColumns({{QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                    {QStringLiteral("NUMPEDIDO"), 10, QStringLiteral("Nº PEDIDO/OS *")},
                    {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR TOTAL *")},
                    {QStringLiteral("DESCRICAO"), 18, QStringLiteral("FORMA PAGAMENTO *")},
                    {QStringLiteral("CLIENTE"), 30, QStringLiteral("CLIENTE *")},
                    {QStringLiteral("VENDEDOR"), 20, QStringLiteral("VENDEDOR *")},
                    {QStringLiteral("TIPO"), 5, QStringLiteral("TIPO *")}});
  raiz->addWidget(Grid);
  auto* pe = new QHBoxLayout;
  Lb_Filtro = new QLabel(this);
  pe->addWidget(Lb_Filtro);
  pe->addStretch();
  pe->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
  LB_TOTGERAL = new QLabel(this);
  LB_TOTGERAL->setObjectName(QStringLiteral("LB_TOTGERAL"));
  pe->addWidget(LB_TOTGERAL);
  raiz->addLayout(pe);
  connect(Bt_Pesquisar, &QPushButton::clicked, this, &TFrmRelPedidosSemNota::PesquisarClick);
  connect(Bt_Imprimir, &QPushButton::clicked, this, &TFrmRelPedidosSemNota::ImprimirClick);
  connect(Bt_Sair, &QPushButton::clicked, this, &QWidget::close);
  connect(Grid, &plat::DataGrid::titleClicked, this, &TFrmRelPedidosSemNota::GridTitleClick);
  AplicaSkin(this);
}

TFrmRelPedidosSemNota::~TFrmRelPedidosSemNota() {
  // Clears the registered form only when it is this instance, so destroying another instance
  // leaves the registered pointer alone.
  if (Formulario(QStringLiteral("TFrmRelPedidosSemNota")) == this)
    DefineFormulario(QStringLiteral("TFrmRelPedidosSemNota"), nullptr);
}

void TFrmRelPedidosSemNota::PesquisarClick() {
  const QDate inicio = QDate::fromString(EDIT_DTinicio->text(), QStringLiteral("dd/MM/yyyy"));
  const QDate fim = QDate::fromString(Edit_Dtfinal->text(), QStringLiteral("dd/MM/yyyy"));
  // Checked before the dataset is touched, so a wrong or incomplete date leaves the previous list
  // and its total on screen.
  if (!inicio.isValid() || !fim.isValid()) {
    plat::ShowInformation(kAvisoDatas);
    return;
  }
  TB_pedidovenda.Close();
  TB_pedidovenda.SetCommandText(SqlPedidosSemNota(RDB_PAGAPRAZO->isChecked()));
  TB_pedidovenda.ParamByName(QStringLiteral("PINICIO")) = inicio;
  TB_pedidovenda.ParamByName(QStringLiteral("PFIM")) = fim;
  TB_pedidovenda.Open();
  totaliza();
}

// Starts again from zero on each call, so repeated searches do not add up: rows of 100.50 and
// 20.25 give 120.75 however often the search is run. With the dataset closed the total is zero.
void TFrmRelPedidosSemNota::totaliza() {
  total_ = plat::Decimal();
  if (TB_pedidovenda.Active()) {
    for (TB_pedidovenda.First(); !TB_pedidovenda.Eof(); TB_pedidovenda.Next())
      total_ += TB_pedidovenda.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal();
    // The loop ends past the last row; going back to the first puts the list at its start for the
    // user.
    TB_pedidovenda.First();
  }
  LB_TOTGERAL->setText(QStringLiteral("R$ ") + QString::fromStdString(total_.toBr(2)));
}

void TFrmRelPedidosSemNota::GridTitleClick(const QString& Campo) {
  if (!TB_pedidovenda.Active()) return;
  QString base;
  BuscaNaGrade(TB_pedidovenda, Campo, ColunaBuscaAtiva, base, base, Lb_Filtro, Grid);
}

plat::LayoutDocument TFrmRelPedidosSemNota::Relatorio() {
  TFrmImpRelPedidoSemNota r;
  // Without a connection the company name is simply left unset and the report is still built.
  if (TB_pedidovenda.GetConnection())
    r.NomeFantasia = TB_pedidovenda.GetConnection()->scalar("SELECT NOMEFANTASIA FROM EMPRESA").asString();
  r.Impressao = plat::Clock::Now();
  r.Inicio = EDIT_DTinicio->text();
  r.Fim = Edit_Dtfinal->text();
  r.TipoPagamento = RDB_PAGAPRAZO->isChecked() ? RDB_PAGAPRAZO->text() : RDB_PAGAVISTA->text();
  r.Total = total_;
  return r.Relatorio(TB_pedidovenda);
}

void TFrmRelPedidosSemNota::ImprimirClick() {
  // Active is tested first, so a form that has not searched yet gets the same message as a search
  // that found nothing.
  if (!TB_pedidovenda.Active() || TB_pedidovenda.IsEmpty()) {
    plat::ShowInformation(kSemDados);
    return;
  }
  VisualizaLayout(Relatorio(), this, QStringLiteral("Relatório Pedidos/OS a Tirar Nota"));
}

void TFrmRelPedidosSemNota::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    // Marked as handled before closing, so the key is already flagged when close runs.
    Key.handled = true;
    close();
  }
}

void TFrmRelPedidosSemNota::formClose(plat::CloseAction& Action) {
  // The dataset is closed before the base class handles the close action.
  TB_pedidovenda.Close();
  plat::Form::formClose(Action);
}
