/*
 * Shows why a customer is behind: overdue orders, overdue duplicates and pending cheques, each in
 * a grid with its total, then the grand total beside the credit limit. The constructor fixes the
 * three statements and builds the layout, but reads nothing. Carrega does all the reading, for the
 * customer in CdClienteSituacao, and runs both when the form is shown and when it is activated.
 * The customer code must therefore be set before the form is shown, and a connection must exist by
 * then.
 */
#include "norvane/receivables/UDetalhesContasAtraso.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

namespace {

REGISTRA_FORMULARIO(TFrmDetalhesContasAtraso);

}  // namespace

// A null PAGO counts as unpaid. Notes already gathered into a bill are left out, since their debt
// appears in the bill's duplicates and would otherwise enter the grand total twice. The date test
// is strict: with a reference date on the 10th, a note due on the 9th is listed and one due on the
// 10th is not. A note without a due date never passes the test.
const char* const SqlNotasEmAtraso =
    "SELECT N.*, C.NOME FROM NOTA N JOIN CLIENTE C ON C.CDCLIENTE = N.CDCLIENTE"
    " WHERE N.CDCLIENTE = :PCDCLIENTE AND (N.PAGO <> 'S' OR N.PAGO IS NULL) AND N.CDFATURA IS NULL"
    " AND N.DTVENCIMENTO < :PDATA ORDER BY N.DTNOTA, N.CDPEDIDOVENDA, N.CDORDEMSERVICO";
// The duplicate is tied to the customer through its bill, hence the join. Null PAGO and the strict
// date test work as in the notes statement.
const char* const SqlDuplicatasEmAtraso =
    "SELECT D.* FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA"
    " WHERE F.CDCLIENTE = :PCDCLIENTE AND (D.PAGO <> 'S' OR D.PAGO IS NULL) AND D.DTVENCIMENTO < :PDATA"
    " ORDER BY D.DTVENCIMENTO, D.NUMDUPLICATA";
// No date is involved: a cheque is pending when its situation has BLOQUEIACLIENTE = 'S', however
// old or recent it is. The join also drops cheques whose situation is not registered.
const char* const SqlChequesPendentes =
    "SELECT CH.*, S.DESCRICAO AS SITUACAO FROM CHEQUE CH JOIN SITUACAOCHEQUE S ON S.CDSITUACAO = CH.CDSITUACAO"
    " WHERE CH.CDCLIENTE = :PCDCLIENTE AND S.BLOQUEIACLIENTE = 'S' ORDER BY CH.DATARECEBIMENTO, CH.CDCHEQUE";

namespace {

QString Reais(const plat::Decimal& v) { return QStringLiteral("R$ ") + FormataValor(v, 2); }

// Adds one field over the rows by walking the dataset itself, so the total covers exactly what the
// grid lists. Controls are disabled meanwhile so that the grid does not follow the cursor through
// every row. The cursor ends on the first row, not where it was before. For rows of 100.00 and
// 50.50 the result is 150.50; with no rows the loop is skipped and the initial value is returned.
plat::Decimal Soma(plat::ClientDataSet& ds, const char* Campo) {
  plat::Decimal t;
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next()) t += ds.FieldByName(QString::fromLatin1(Campo)).AsDecimal();
  ds.First();
  ds.EnableControls();
  return t;
}

}  // namespace

// Without a connection given, the main form's is taken if that form exists; otherwise the pointer
// stays null. Carrega dereferences it, so the form may be built without a connection but not
// shown.
TFrmDetalhesContasAtraso::TFrmDetalhesContasAtraso(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Notas(nullptr, QStringLiteral("Q_Notas")),
      Q_Duplicatas(nullptr, QStringLiteral("Q_Duplicatas")),
      Q_Cheques(nullptr, QStringLiteral("Q_Cheques")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmDetalhesContasAtraso"));
  setCaption(QStringLiteral("Detalhes da Situação do Cliente"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // Lets the form see keys before the focused control, so that Escape reaches formKeyPress even
  // while a grid has the focus.
  setKeyPreview(true);
  Q_Notas.SetConnection(conexao_);
  Q_Notas.SetCommandText(QString::fromLatin1(SqlNotasEmAtraso));
  Q_Duplicatas.SetConnection(conexao_);
  Q_Duplicatas.SetCommandText(QString::fromLatin1(SqlDuplicatasEmAtraso));
  Q_Cheques.SetConnection(conexao_);
  Q_Cheques.SetCommandText(QString::fromLatin1(SqlChequesPendentes));
  Ds_Notas = new plat::DataSource(&Q_Notas, this);
  Ds_Duplicatas = new plat::DataSource(&Q_Duplicatas, this);
  Ds_Cheques = new plat::DataSource(&Q_Cheques, this);

  auto* raiz = new QVBoxLayout(this);
  auto* cab = new QGridLayout;
  Lb_Nome = new QLabel(this);
  Lb_Situacao = new QLabel(this);
  Lb_DtUltCompra = new QLabel(this);
  cab->addWidget(Lb_Nome, 0, 0, 1, 4);
  cab->addWidget(new QLabel(QStringLiteral("SITUAÇÃO:"), this), 1, 0);
  cab->addWidget(Lb_Situacao, 1, 1);
  cab->addWidget(new QLabel(QStringLiteral("DT ULT COMPRA:"), this), 1, 2);
  cab->addWidget(Lb_DtUltCompra, 1, 3);
  raiz->addLayout(cab);
  // Builds one section: title, read-only grid, and a right-aligned total line. The label is
  // created inside and handed back through the reference parameter total, which is how the
  // Lb_Total members get their value; the grid is the return value. The stretch of 1 makes the
  // three grids share the spare height equally.
  auto grade = [&](const QString& titulo, plat::DataSource* ds, std::vector<plat::GridColumn> colunas, QLabel*& total) {
    raiz->addWidget(new QLabel(titulo, this));
    auto* g = new plat::DBGrid(this);
    g->setDataSource(ds);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setColumns(std::move(colunas));
    raiz->addWidget(g, 1);
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    linha->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
    total = new QLabel(this);
    linha->addWidget(total);
    raiz->addLayout(linha);
    return g;
  };
  Grid_Notas = grade(QStringLiteral("PEDIDOS EM ATRASO"), Ds_Notas,
                     {{QStringLiteral("NUMEROOS"), 9, QStringLiteral("Nº OS")},
                      {QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO")},
                      {QStringLiteral("DTNOTA"), 10, QStringLiteral("DATA")},
                      {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                      {QStringLiteral("FALTA"), 12, QStringLiteral("FALTA")}},
                     Lb_TotalNotas);
  Grid_Duplicatas = grade(QStringLiteral("DUPLICATAS EM ATRASO"), Ds_Duplicatas,
                          {{QStringLiteral("NUMDUPLICATA"), 12, QStringLiteral("Nº")},
                           {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                           {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                           {QStringLiteral("FALTA"), 12, QStringLiteral("FALTA")}},
                          Lb_TotalDuplicatas);
  Grid_Cheques = grade(QStringLiteral("CHEQUES PENDENTES"), Ds_Cheques,
                       {{QStringLiteral("EMITENTE"), 25, QStringLiteral("EMITENTE")},
                        {QStringLiteral("CPFCNPJEMITENTE"), 18, QStringLiteral("CPF/CNPJ")},
                        {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                        {QStringLiteral("SITUACAO"), 15, QStringLiteral("SITUAÇÃO")},
                        {QStringLiteral("DATARECEBIMENTO"), 10, QStringLiteral("DT RECEBIMENTO")},
                        {QStringLiteral("DTDEVOLUCAO"), 10, QStringLiteral("DT DEVOLUÇÃO")},
                        {QStringLiteral("ALINEA"), 6, QStringLiteral("ALINEA")},
                        {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGENCIA")},
                        {QStringLiteral("PORTADOR"), 20, QStringLiteral("PORTADOR")}},
                       Lb_TotalCheques);
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL GERAL:"), this));
  Lb_TotalGeral = new QLabel(this);
  rodape->addWidget(Lb_TotalGeral);
  rodape->addWidget(new QLabel(QStringLiteral("LIMITE DE CRÉDITO:"), this));
  Lb_Limite = new QLabel(this);
  rodape->addWidget(Lb_Limite);
  rodape->addStretch(1);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  rodape->addWidget(Bt_Sair);
  raiz->addLayout(rodape);
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  resize(820, 600);
  AplicaSkin(this);
}

// The grids go first, while the datasets they display still exist. As children of the form they
// would otherwise be deleted by the base destructor, which runs after the members Q_Notas,
// Q_Duplicatas and Q_Cheques are gone. Deleting a child detaches it from its parent, so Qt does
// not delete it again.
TFrmDetalhesContasAtraso::~TFrmDetalhesContasAtraso() {
  for (plat::DataGrid* g : {static_cast<plat::DataGrid*>(Grid_Notas), static_cast<plat::DataGrid*>(Grid_Duplicatas),
                            static_cast<plat::DataGrid*>(Grid_Cheques)})
    delete g;
}

// Reads everything afresh, so it may run any number of times: each list is closed, given its
// parameters and reopened. One reference date is taken at the start, so notes and duplicates are
// judged overdue against the same day.
void TFrmDetalhesContasAtraso::Carrega() {
  referencia_ = DataReferenciaCaixa(*conexao_);
  for (plat::ClientDataSet* ds : {&Q_Notas, &Q_Duplicatas, &Q_Cheques}) {
    ds->Close();
    ds->ParamByName(QStringLiteral("PCDCLIENTE")) = CdClienteSituacao;
    // The cheque statement has no PDATA parameter, so only the other two lists receive the date.
    if (ds != &Q_Cheques) ds->ParamByName(QStringLiteral("PDATA")) = referencia_;
    ds->Open();
  }
  // When the customer is not found, the texts below become empty and the limit falls back to a
  // default Decimal, while the lists and totals are still shown.
  const auto cliente = conexao_->queryOne(
      "SELECT NOME, SITUACAO, DTULTIMOMOV, LIMITECREDITO FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", CdClienteSituacao}});
  const QString situacao = cliente ? (*cliente)["SITUACAO"].asString() : QString();
  Lb_Nome->setText(cliente ? (*cliente)["NOME"].asString() : QString());
  Lb_Situacao->setText(situacao);
  QPalette p = Lb_Situacao->palette();
  // Trimmed because a fixed-length column comes padded with blanks, which would make the
  // comparison fail. Only "SUSPENSO" is red; an empty or any other situation is blue.
  p.setColor(QPalette::WindowText, situacao.trimmed() == QLatin1String("SUSPENSO") ? Qt::red : Qt::blue);
  Lb_Situacao->setPalette(p);
  Lb_DtUltCompra->setText(cliente ? (*cliente)["DTULTIMOMOV"].asDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
  QPalette azul = Lb_DtUltCompra->palette();
  azul.setColor(QPalette::WindowText, Qt::blue);
  Lb_DtUltCompra->setPalette(azul);
  // The totals of the rows listed.
  const plat::Decimal notas = Soma(Q_Notas, "FALTA"), duplicatas = Soma(Q_Duplicatas, "FALTA"),
                      cheques = Soma(Q_Cheques, "VALOR");
  Lb_TotalNotas->setText(Reais(notas));
  Lb_TotalDuplicatas->setText(Reais(duplicatas));
  Lb_TotalCheques->setText(Reais(cheques));
  Lb_TotalGeral->setText(Reais(notas + duplicatas + cheques));
  Lb_Limite->setText(Reais(cliente ? (*cliente)["LIMITECREDITO"].asDecimal() : plat::Decimal()));
}

// Coming back to the form reads the lists again, so changes made elsewhere in the meantime appear;
// the cursor of each list returns to the first row.
void TFrmDetalhesContasAtraso::formActivate() { Carrega(); }

// Shown (a modal run starts): read at once, before any activation.
void TFrmDetalhesContasAtraso::showEvent(QShowEvent* Evento) {
  plat::Form::showEvent(Evento);
  Carrega();
}

// Escape is marked as handled before closing, so it does not go on to the focused control; other
// keys pass untouched.
void TFrmDetalhesContasAtraso::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// Sets Free whatever action arrives, in line with the default chosen in the constructor.
void TFrmDetalhesContasAtraso::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
