/*
 * Keeps the general cash book for one day at a time: credit and debit entries in two grids, and a
 * second tab with the balance of each day and of the accounts behind it. A day is opened by
 * LocalizarClick or from the balance list; both pass the password and closed-day checks before
 * CarregaDia fills the grids. A posted entry goes through BeforePost, which stamps it, then
 * AposPostar, which stores it and reloads the balances. Both sides share their code through a Lado
 * record, and the global DataCaixaGeral holds the day that new entries receive. Totals come from
 * SALDOCAIXA and are not summed here, so a stored change has to be followed by a reload.
 */
#include "norvane/receivables/UCaixaGeral.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSenha.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpCaixaGeral.h"
#include "norvane/receivables/U_EscolhaConta.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

// Global day of the book: BeforePost writes it into new entries and MostraTotais compares the
// balance row with it. It outlives the window, so the constructor starts the next one on the day
// left here.
QDate DataCaixaGeral;

const char* const SqlLancamentosCredito = "SELECT * FROM MOVIMENTO WHERE DTMOVIMENTO = :PDATA AND TIPO='C'";
const char* const SqlLancamentosDebito = "SELECT * FROM MOVIMENTO WHERE DTMOVIMENTO = :PDATA AND TIPO='D'";
// Newest day first, with no upper limit: asking for 10/03 also brings 11/03 and 12/03, and 10/03
// comes last. That is why callers use Locate to reach a day after loading.
const char* const SqlSaldoCaixaDesde = "SELECT * FROM SALDOCAIXA WHERE DTSALDO >= :PDATA ORDER BY DTSALDO DESCENDING";
// One row per account marked MOSTRASALDO = 'S', with its latest balance on or before PDATA. With
// balances on 01/03 and 08/03, asking for 05/03 gives the one of 01/03. The EXISTS leaves out
// accounts that had no balance yet by that day, which would otherwise show as null.
const char* const SqlSaldoContas =
    "SELECT C.NUMCONTA, C.NOME, (SELECT FIRST 1 S.SALDOATUAL FROM SALDOCONTA S WHERE S.NUMCONTA = C.NUMCONTA"
    " AND S.DTSALDO <= :PDATA ORDER BY S.NUMCONTA DESC, S.DTSALDO DESC) AS SALDOATUAL FROM CONTA C"
    " WHERE C.MOSTRASALDO = 'S' AND EXISTS (SELECT 1 FROM SALDOCONTA S WHERE S.NUMCONTA = C.NUMCONTA"
    " AND S.DTSALDO <= :PDATA) ORDER BY C.NOME";

const QString MensagemCaixaGeralSemAutorizacao =
    QStringLiteral("Não foi possível alterar este caixa, você não tem autorização!");

namespace {

REGISTRA_FORMULARIO(TFrmCaixaGeral);

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString MensagemEditando =
    QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");

QString Reais(const plat::Value& v) {
  return QStringLiteral("R$ ") + QString::fromStdString(v.asDecimal().toBr(2));
}

}  // namespace

// True when the book may be opened. Any setting other than 'S' means no password is asked;
// otherwise the answer is what AcessoLiberado holds once the modal login has closed.
bool LoginCaixaGeral(plat::Connection& Conexao) {
  if (Conexao.scalar("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = 'Caixa_geral_Usa_Senha'").asString() !=
      QLatin1String("S"))
    return true;
  ExigeAcessoFinanceiro = true;
  // Cleared before the dialog opens, so that access granted earlier does not count as a yes when
  // this login is cancelled.
  AcessoLiberado = false;
  // The dialog may delete itself on closing. The QPointer then becomes null and the delete below
  // is skipped instead of freeing it twice.
  QPointer<TFrm_LoginSenha> login = new TFrm_LoginSenha(&Conexao);
  plat::ShowModal(login);
  if (login) delete login.data();
  return AcessoLiberado;
}

// Only an ENCERRADO of 'S' closes a day; any other value leaves it open.
bool CaixaGeralEncerrado(plat::Connection& Conexao, const QDate& Data) {
  return Conexao.scalar("SELECT ENCERRADO FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", Data}}).asString() ==
         QLatin1String("S");
}

// The refusal message is shown here, so callers only have to stop when this returns false.
bool AutorizaCaixaGeralEncerrado(plat::Connection& Conexao, const QDate& Data) {
  // The supervisor gate on this window's connection: the book also works without a main window.
  if (PedeSuperSenha(12, QStringLiteral("ALTEROU CAIXA ENCERRADO DO DIA ") + Data.toString(FormatoData), QString(), 0,
                     false, &Conexao))
    return true;
  plat::ShowError(MensagemCaixaGeralSemAutorizacao);
  return false;
}

// One side of the book: its entries, accounts, grid, total and sub-account panel.
struct TFrmCaixaGeral::Lado {
  QChar Tipo;
  plat::ClientDataSet* Movimento;
  plat::ClientDataSet* Contas;
  plat::DBGrid* Grade;
  QLabel* Total;
  QLabel* SubContas;
  QString Vazio;  // the empty-grid error of its delete
  plat::DBEdit* Descricao = nullptr;
  plat::DBCurrencyEdit* Valor = nullptr;
};

// The event handlers keep the addresses of these two records, so the object must stay in place
// until the destructor has removed the handlers.
struct TFrmCaixaGeral::Lados {
  Lado Credito, Debito;
};

// Any character other than 'C' selects the debit side.
TFrmCaixaGeral::Lado& TFrmCaixaGeral::lado(QChar Tipo) { return Tipo == QLatin1Char('C') ? lados_->Credito : lados_->Debito; }

// Builds the window and opens its first day. Without a connection argument it uses the main
// window's, so one of the two has to exist: the checks made while opening a day dereference it.
TFrmCaixaGeral::TFrmCaixaGeral(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      tb_contaCRED(nullptr, QStringLiteral("tb_contaCRED")),
      TB_CONTADEB(nullptr, QStringLiteral("TB_CONTADEB")),
      tb_subconta(nullptr, QStringLiteral("tb_subconta")),
      tb_subsubconta(nullptr, QStringLiteral("tb_subsubconta")),
      Tb_movimentocred(nullptr, QStringLiteral("Tb_movimentocred")),
      tb_movimentoDeb(nullptr, QStringLiteral("tb_movimentoDeb")),
      Tb_SaldoCaixa(nullptr, QStringLiteral("Tb_SaldoCaixa")),
      tb_saldoConta(nullptr, QStringLiteral("tb_saldoConta")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      lados_(new Lados) {
  setObjectName(QStringLiteral("FrmCaixaGeral"));
  setCaption(QStringLiteral("Manutenção de Caixa Geral"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);

  for (plat::ClientDataSet* ds : {&tb_contaCRED, &TB_CONTADEB, &tb_subconta, &tb_subsubconta, &Tb_movimentocred,
                                  &tb_movimentoDeb, &Tb_SaldoCaixa, &tb_saldoConta})
    ds->SetConnection(conexao_);
  // Accounts marked 'A' serve both sides and so appear in this list and in the debit list below.
  tb_contaCRED.SetCommandText(QStringLiteral("SELECT * FROM CONTA WHERE DEBCRED = 'C' or (debcred = 'A') ORDER BY NOME"));
  TB_CONTADEB.SetCommandText(QStringLiteral("SELECT * FROM CONTA WHERE DEBCRED = 'D' or (debcred = 'A') ORDER BY NOME"));
  tb_subconta.SetCommandText(QStringLiteral("SELECT * FROM SUBCONTA"));
  tb_subsubconta.SetCommandText(QStringLiteral("SELECT * FROM SUBSUBCONTA"));
  Tb_movimentocred.SetCommandText(QString::fromLatin1(SqlLancamentosCredito));
  tb_movimentoDeb.SetCommandText(QString::fromLatin1(SqlLancamentosDebito));
  Tb_SaldoCaixa.SetCommandText(QString::fromLatin1(SqlSaldoCaixaDesde));
  Tb_SaldoCaixa.SetKeyFields(QStringLiteral("DTSALDO"));
  tb_saldoConta.SetCommandText(QString::fromLatin1(SqlSaldoContas));
  // An entry row holds account numbers only; these lookup fields supply the names for the grid and
  // the sub-account label. Each side looks in its own account list, so an account missing from
  // that list has no name to show.
  for (plat::ClientDataSet* m : {&Tb_movimentocred, &tb_movimentoDeb}) {
    m->SetKeyFields(QStringLiteral("CDMOVIMENTO"));
    m->AddLookupField(QStringLiteral("NOMECONTA"), QStringLiteral("NUMCONTA"),
                      m == &Tb_movimentocred ? &tb_contaCRED : &TB_CONTADEB, QStringLiteral("NUMCONTA"),
                      QStringLiteral("NOME"));
    m->AddLookupField(QStringLiteral("NOMESUBCONTA"), QStringLiteral("SUBNUMCONTA"), &tb_subconta,
                      QStringLiteral("SUBNUMCONTA"), QStringLiteral("NOME"));
    m->AddLookupField(QStringLiteral("NOMESUBSUBCONTA"), QStringLiteral("SUBSUBNUMCONTA"), &tb_subsubconta,
                      QStringLiteral("SUBSUBNUMCONTA"), QStringLiteral("NOME"));
  }
  Ds_movimentocred = new plat::DataSource(&Tb_movimentocred, this);
  Ds_movimentoDeb = new plat::DataSource(&tb_movimentoDeb, this);
  Ds_SaldoCaixa = new plat::DataSource(&Tb_SaldoCaixa, this);
  Ds_saldoConta = new plat::DataSource(&tb_saldoConta, this);

  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  TabManutencao = new QWidget;
  TabSaldo = new QWidget;
  PageControl1->addTab(TabManutencao, QStringLiteral("Manutenção de Caixa "));
  PageControl1->addTab(TabSaldo, QStringLiteral("Saldo do Caixa "));
  raiz->addWidget(PageControl1);

  // The entry tab.
  auto* manut = new QVBoxLayout(TabManutencao);
  auto* topo = new QHBoxLayout;
  auto* rotuloData = new QLabel(QStringLiteral("DATA CAIXA"), TabManutencao);
  DTP_DataCaixa = new plat::DBDateEdit(TabManutencao);
  DTP_DataCaixa->setObjectName(QStringLiteral("DTP_DataCaixa"));
  rotuloData->setBuddy(DTP_DataCaixa);
  Lb_Titulo = new QLabel(QStringLiteral("Caixa do Dia"), TabManutencao);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), TabManutencao);
  Bt_Localizar->setObjectName(QStringLiteral("Bt_Localizar"));
  Bt_Localizar->setToolTip(QStringLiteral("Localiza um Determinado Caixa"));
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), TabManutencao);
  Bt_Imprimir->setObjectName(QStringLiteral("Bt_Imprimir"));
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), TabManutencao);
  Bt_Sair->setObjectName(QStringLiteral("Bt_Sair"));
  topo->addWidget(rotuloData);
  topo->addWidget(DTP_DataCaixa);
  topo->addWidget(Lb_Titulo, 1);
  for (QPushButton* b : {Bt_Localizar, Bt_Imprimir, Bt_Sair}) topo->addWidget(b);
  manut->addLayout(topo);

  auto* paineis = new QHBoxLayout;
  // Builds one side and hands its widgets back through the pointer references, which are the
  // form's own members. The credit and debit calls differ only in their arguments, so a change to
  // the layout here applies to both.
  auto montaLado = [&](Lado& l, QChar tipo, const QString& titulo, plat::ClientDataSet* mov, plat::ClientDataSet* contas,
                       plat::DataSource* ds, plat::Panel*& painel, QLabel*& total, plat::DBGrid*& grade,
                       QLabel*& subcontas, QAction*& deletar, const QString& nome) {
    painel = new plat::Panel(TabManutencao);
    painel->setObjectName(QStringLiteral("Pn_") + nome);
    auto* v = new QVBoxLayout(painel);
    v->addWidget(new QLabel(titulo, painel));
    total = new QLabel(painel);
    total->setObjectName(QStringLiteral("Lb_Total") + nome);
    v->addWidget(total);
    grade = new plat::DBGrid(painel);
    grade->setObjectName(QStringLiteral("Grid_") + nome);
    grade->setDataSource(ds);
    grade->setColumns({{QStringLiteral("NOMECONTA"), 20, QStringLiteral("CONTA")},
                       {QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                       {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")}});
    // Needed for the space key on the account column and for noticing that the user leaves the
    // grid; both are handled in eventFilter.
    grade->installEventFilter(this);
    v->addWidget(grade, 1);
    subcontas = new QLabel(painel);
    subcontas->setObjectName(QStringLiteral("Lb_SubContas") + nome);
    v->addWidget(subcontas);
    auto* digitacao = new QHBoxLayout;
    auto* descricao = new plat::DBEdit(painel);
    descricao->setObjectName(QStringLiteral("Edit_Descricao") + nome);
    descricao->setDataSource(ds);
    descricao->setDataField(QStringLiteral("DESCRICAO"));
    descricao->setCharCase(plat::CharCase::Upper);
    descricao->setMaxLength(50);
    auto* valor = new plat::DBCurrencyEdit(painel);
    valor->setObjectName(QStringLiteral("Edit_Valor") + nome);
    valor->setDataSource(ds);
    valor->setDataField(QStringLiteral("VALOR"));
    for (QWidget* w : {static_cast<QWidget*>(descricao), static_cast<QWidget*>(valor)}) w->installEventFilter(this);
    digitacao->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), painel));
    digitacao->addWidget(descricao, 3);
    digitacao->addWidget(new QLabel(QStringLiteral("VALOR"), painel));
    digitacao->addWidget(valor, 1);
    v->addLayout(digitacao);
    auto* menu = new QMenu(grade);
    deletar = menu->addAction(QStringLiteral("Deletar Este Registro"));
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports the position in viewport coordinates for a scrolling view, so it is mapped from
    // the viewport and not from the grid, which would shift the menu by the height of the headers.
    connect(grade, &QWidget::customContextMenuRequested, this,
            [menu, grade](const QPoint& p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
    // Entries cannot be typed until CarregaDia enables the panel. DiaCarregado reads this same
    // state.
    painel->setEnabled(false);
    paineis->addWidget(painel);
    // Replaces the whole record, with an empty Vazio. The two messages are therefore assigned
    // after both calls of this lambda.
    l = Lado{tipo, mov, contas, grade, total, subcontas, {}, descricao, valor};
  };
  montaLado(lados_->Credito, QLatin1Char('C'), QStringLiteral("Lançamentos de Créditos"), &Tb_movimentocred,
            &tb_contaCRED, Ds_movimentocred, Pn_Credito, Lb_TotalCredito, Grid_Credito, Lb_SubContasCredito,
            DeletarCredito, QStringLiteral("Credito"));
  montaLado(lados_->Debito, QLatin1Char('D'), QStringLiteral("Lançamentos de Débitos"), &tb_movimentoDeb, &TB_CONTADEB,
            Ds_movimentoDeb, Pn_Debito, Lb_TotalDebito, Grid_Debito, Lb_SubContasDebito, DeletarDebito,
            QStringLiteral("Debito"));
  Edit_DescricaoCredito = lados_->Credito.Descricao;
  Edit_ValorCredito = lados_->Credito.Valor;
  Edit_DescricaoDebito = lados_->Debito.Descricao;
  Edit_ValorDebito = lados_->Debito.Valor;
  lados_->Credito.Vazio = QStringLiteral("O Banco de Dados está vazio!!! ");
  lados_->Debito.Vazio = QStringLiteral("O Banco de Dados está vazio! ");
  manut->addLayout(paineis, 1);

  // The balance tab.
  auto* saldo = new QVBoxLayout(TabSaldo);
  Grid_Saldo = new plat::DBGrid(TabSaldo);
  Grid_Saldo->setObjectName(QStringLiteral("Grid_Saldo"));
  Grid_Saldo->setDataSource(Ds_SaldoCaixa);
  // Balances are only consulted here; a double click opens the day instead of a cell editor.
  Grid_Saldo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Saldo->setColumns({{QStringLiteral("DTSALDO"), 10, QStringLiteral("DATA")},
                          {QStringLiteral("TOTCREDITO"), 14, QStringLiteral("TOTAL CRÉDITO")},
                          {QStringLiteral("TOTDEBITO"), 14, QStringLiteral("TOTAL DÉBITO")},
                          {QStringLiteral("SALDOATUAL"), 14, QStringLiteral("SALDO ATUAL")}});
  saldo->addWidget(Grid_Saldo, 2);
  auto* detalhe = new plat::Panel(TabSaldo);
  auto* dv = new QVBoxLayout(detalhe);
  dv->addWidget(new QLabel(QStringLiteral("Detalhes do Saldo"), detalhe));
  Grid_DetalheSaldo = new plat::DBGrid(detalhe);
  Grid_DetalheSaldo->setObjectName(QStringLiteral("Grid_DetalheSaldo"));
  Grid_DetalheSaldo->setDataSource(Ds_saldoConta);
  Grid_DetalheSaldo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_DetalheSaldo->setColumns({{QStringLiteral("NOME"), 30, QStringLiteral("CONTA")},
                                 {QStringLiteral("SALDOATUAL"), 14, QStringLiteral("SALDO ATUAL")}});
  dv->addWidget(Grid_DetalheSaldo);
  saldo->addWidget(detalhe, 1);

  // Events.
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(DeletarCredito, &QAction::triggered, this, [this] { DeletarCreditoClick(); });
  connect(DeletarDebito, &QAction::triggered, this, [this] { DeletarDebitoClick(); });
  connect(Grid_Saldo, &plat::DataGrid::rowDoubleClicked, this, [this] { AbreDiaDoSaldo(true); });
  connect(Grid_DetalheSaldo, &plat::DataGrid::rowDoubleClicked, this, [this] { AbreDiaDoSaldo(true); });
  // Setting permite to false keeps the current tab. Going back to the entry tab opens the day
  // selected in the balance list, with the same checks as a double click; false is passed because
  // the tab change is already under way.
  PageControl1->setChangingHandler([this](bool& permite) {
    if (PageControl1->activePage() == TabManutencao) {
      // Leaving the entry tab while an entry is being typed.
      permite = CancelaEdicoes();
    } else {
      permite = AbreDiaDoSaldo(false);
    }
  });
  // The account balances follow the selected day, so each move in the balance list queries them
  // again.
  Tb_SaldoCaixa.AfterScroll = [this](plat::ClientDataSet&) { AbreDetalheSaldo(); };
  for (Lado* l : {&lados_->Credito, &lados_->Debito}) {
    // Clears the accounts chosen for the previous entry, so that a new one does not start with
    // them.
    l->Movimento->OnNewRecord = [](plat::ClientDataSet&) {
      ContaEscolhida = 0;
      SubContaEscolhida = 0;
      SubSubContaEscolhida = 0;
    };
    // Runs for new entries only. An edited entry keeps its key, day and type.
    l->Movimento->BeforePost = [l](plat::ClientDataSet& ds) {
      if (ds.State() != plat::DataSetState::Insert) return;
      // Placeholder value; the Refresh in AposPostar reads the entry again once it has been
      // stored.
      ds.FieldByName(QStringLiteral("CDMOVIMENTO")).SetAsInteger(1);  // the database gives the key
      ds.FieldByName(QStringLiteral("DTMOVIMENTO")).SetAsDate(DataCaixaGeral);
      ds.FieldByName(QStringLiteral("TIPO")).SetAsString(QString(l->Tipo));
    };
    l->Movimento->AfterPost = [this, l](plat::ClientDataSet&) { AposPostar(*l); };
    l->Movimento->AfterScroll = [this, l](plat::ClientDataSet&) { MostraSubContas(*l); };
  }

  // FormCreate.
  for (plat::ClientDataSet* ds : {&tb_contaCRED, &TB_CONTADEB, &tb_subconta, &tb_subsubconta}) ds->Open();
  resize(900, 560);
  // Starts the balance list with the last 40 days and the days after today, if there are any.
  // Opening a day below replaces it with a list that begins on that day.
  CarregaSaldos(plat::Clock::Date().addDays(-40));
  Tb_SaldoCaixa.First();
  // LocalizarClick takes the day from this field, so it has to be filled first.
  DTP_DataCaixa->setDate(DataCaixaGeral);
  LocalizarClick();
  AplicaSkin(this);
}

// The handlers use lados_ and the widgets, while the datasets, being members, are destroyed only
// after this body ends. They are detached first so that nothing they raise on the way down reaches
// freed objects.
TFrmCaixaGeral::~TFrmCaixaGeral() {
  for (plat::ClientDataSet* m : {&Tb_movimentocred, &tb_movimentoDeb}) {
    m->OnNewRecord = nullptr;
    m->BeforePost = nullptr;
    m->AfterPost = nullptr;
    m->AfterScroll = nullptr;
  }
  Tb_SaldoCaixa.AfterScroll = nullptr;
  // Child widgets would otherwise be deleted by the base class, after the dataset members they
  // display are already gone.
  for (plat::DataGrid* g : {static_cast<plat::DataGrid*>(Grid_Credito), static_cast<plat::DataGrid*>(Grid_Debito),
                            static_cast<plat::DataGrid*>(Grid_Saldo), static_cast<plat::DataGrid*>(Grid_DetalheSaldo)})
    delete g;
  delete lados_;
}

// The panel's enabled state doubles as the flag: it is set by CarregaDia and not taken back
// afterwards.
bool TFrmCaixaGeral::DiaCarregado() const { return Pn_Credito->isEnabled(); }

// Reloads the days from Desde onwards and leaves the choice of row to the caller. The closing call
// also covers an empty result, where the account balances of the earlier list must disappear.
void TFrmCaixaGeral::CarregaSaldos(const QDate& Desde) {
  Tb_SaldoCaixa.Close();
  Tb_SaldoCaixa.ParamByName(QStringLiteral("PDATA")) = Desde;
  Tb_SaldoCaixa.Open();
  for (const char* c : {"TOTCREDITO", "TOTDEBITO", "SALDOATUAL"})
    Tb_SaldoCaixa.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("#,##0.00"));
  AbreDetalheSaldo();
}

// Shows the account balances as of the selected day. Closing comes first, so with no day to show
// the detail grid stays empty instead of keeping old figures.
void TFrmCaixaGeral::AbreDetalheSaldo() {
  tb_saldoConta.Close();
  if (!Tb_SaldoCaixa.Active() || Tb_SaldoCaixa.IsEmpty()) return;
  tb_saldoConta.ParamByName(QStringLiteral("PDATA")) = Tb_SaldoCaixa.FieldByName(QStringLiteral("DTSALDO")).AsDate();
  tb_saldoConta.Open();
  tb_saldoConta.FieldByName(QStringLiteral("SALDOATUAL")).SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// Loads both sides, the balances and the labels for one day, without any check of access: callers
// do that first. Data may be DataCaixaGeral itself, as in LocalizarClick, so the assignment must
// not be turned into something that clears the global beforehand.
void TFrmCaixaGeral::CarregaDia(const QDate& Data) {
  DataCaixaGeral = Data;
  for (plat::ClientDataSet* m : {&Tb_movimentocred, &tb_movimentoDeb}) {
    m->Close();
    m->ParamByName(QStringLiteral("PDATA")) = Data;
    m->Open();
    m->FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral("#,##0.00"));
  }
  // From here the balance list holds only this day and later ones. The day is its last row, so
  // Locate must run before MostraTotais, which reads the row at the cursor.
  CarregaSaldos(Data);
  Tb_SaldoCaixa.Locate(QStringLiteral("DTSALDO"), plat::Value(Data));
  MostraTotais();
  Lb_Titulo->setText(QStringLiteral("Caixa do Dia ") + Data.toString(FormatoData));
  DTP_DataCaixa->setDate(Data);
  Pn_Credito->setEnabled(true);
  Pn_Debito->setEnabled(true);
  // Called for both sides so that a day without entries clears the label left by the day before.
  MostraSubContas(lados_->Credito);
  MostraSubContas(lados_->Debito);
}

// Reads the row at the cursor and does not search for it. A day with no row yet, such as 10/03
// when the list holds only 11/03 and 12/03, shows zero on both sides instead of another day's
// totals.
void TFrmCaixaGeral::MostraTotais() {
  const bool achou = Tb_SaldoCaixa.Active() && !Tb_SaldoCaixa.IsEmpty() &&
                     Tb_SaldoCaixa.FieldByName(QStringLiteral("DTSALDO")).AsDate() == DataCaixaGeral;
  Lb_TotalCredito->setText(achou ? Reais(Tb_SaldoCaixa.FieldByName(QStringLiteral("TOTCREDITO")).AsValue())
                                 : Reais(plat::Value(0)));
  Lb_TotalDebito->setText(achou ? Reais(Tb_SaldoCaixa.FieldByName(QStringLiteral("TOTDEBITO")).AsValue())
                                : Reais(plat::Value(0)));
}

void TFrmCaixaGeral::LocalizarClick() {
  DataCaixaGeral = DTP_DataCaixa->date();
  Lb_TotalCredito->clear();
  Lb_TotalDebito->clear();
  if (!DataCaixaGeral.isValid()) {
    plat::ShowInformation(QStringLiteral("Entre com a Data do Caixa! "));
    return;
  }
  // The password comes before the closed-day question, and CarregaDia runs only when both have
  // passed.
  if (!LoginCaixaGeral(*conexao_)) return;
  // A closed day opens for editing only with authorisation, whichever way it is asked for.
  if (CaixaGeralEncerrado(*conexao_, DataCaixaGeral) && !AutorizaCaixaGeralEncerrado(*conexao_, DataCaixaGeral))
    return;
  CarregaDia(DataCaixaGeral);
}

// Returns false only when the password or the authorisation is refused, which makes the tab
// handler stay on the balances. An empty list returns true, so the user can still go to the entry
// tab without a day being loaded.
bool TFrmCaixaGeral::AbreDiaDoSaldo(bool MudaAba) {
  if (!Tb_SaldoCaixa.Active() || Tb_SaldoCaixa.IsEmpty()) return true;
  if (!LoginCaixaGeral(*conexao_)) return false;
  // Kept in a local copy because CarregaDia closes and reopens the dataset this field belongs to.
  const QDate data = Tb_SaldoCaixa.FieldByName(QStringLiteral("DTSALDO")).AsDate();
  if (Tb_SaldoCaixa.FieldByName(QStringLiteral("ENCERRADO")).AsString() == QLatin1String("S") &&
      !AutorizaCaixaGeralEncerrado(*conexao_, data))
    return false;
  if (MudaAba) PageControl1->setActivePage(TabManutencao);
  CarregaDia(data);
  return true;
}

void TFrmCaixaGeral::MostraManutencao() { PageControl1->requestPage(PageControl1->indexOf(TabManutencao)); }

// True means the caller may go on, whether to change tab or to close. One question covers both
// sides: a yes discards what is being typed on either, a no keeps it and stops the caller.
bool TFrmCaixaGeral::CancelaEdicoes() {
  if (!EstaEditando(Tb_movimentocred) && !EstaEditando(tb_movimentoDeb)) return true;
  if (!plat::AskYesNo(MensagemEditando)) return false;
  Tb_movimentocred.Cancel();
  tb_movimentoDeb.Cancel();
  return true;
}

// Runs after each post of either side: the entry is stored, its list read again, and the balances
// and totals reloaded.
void TFrmCaixaGeral::AposPostar(Lado& l) {
  plat::ClientDataSet& m = *l.Movimento;
  // An entry without a value is not kept.
  if (m.FieldByName(QStringLiteral("VALOR")).IsNull()) {
    if (m.RecordUpdateStatus() == plat::UpdateStatus::Inserted)
      m.Delete();
    else
      m.RevertRecord();
    return;
  }
  // When storing fails, the reload is skipped and the totals on screen stay as they were.
  if (!GravaAlteracoes(m)) return;
  m.Refresh();
  CarregaSaldos(DataCaixaGeral);
  Tb_SaldoCaixa.Locate(QStringLiteral("DTSALDO"), plat::Value(DataCaixaGeral));
  MostraTotais();
}

// Writes the sub-account path of the current entry, each name cut to 15 characters. The third
// level appears only when the second exists, and an entry without a sub-account clears the label.
void TFrmCaixaGeral::MostraSubContas(Lado& l) {
  plat::ClientDataSet& m = *l.Movimento;
  QString texto;
  if (m.Active() && !m.IsEmpty() && !m.FieldByName(QStringLiteral("SUBNUMCONTA")).IsNull()) {
    texto = QStringLiteral("SubConta  ->  ") + m.FieldByName(QStringLiteral("NOMESUBCONTA")).AsString().left(15);
    if (!m.FieldByName(QStringLiteral("SUBSUBNUMCONTA")).IsNull())
      texto += QStringLiteral("  ->  ") + m.FieldByName(QStringLiteral("NOMESUBSUBCONTA")).AsString().left(15);
  }
  l.SubContas->setText(texto);
}

// Opens the account picker for this side with the entry's present accounts, then writes the choice
// into the entry.
void TFrmCaixaGeral::EscolheConta(Lado& l) {
  plat::ClientDataSet& m = *l.Movimento;
  if (!m.Active()) return;
  const TContasLancamento atual{int(m.FieldByName(QStringLiteral("NUMCONTA")).AsInteger()),
                                int(m.FieldByName(QStringLiteral("SUBNUMCONTA")).AsInteger()),
                                int(m.FieldByName(QStringLiteral("SUBSUBNUMCONTA")).AsInteger())};
  // The leading :: calls the free function; without it the name would resolve to this method.
  const auto escolha = ::EscolheConta(*conexao_, QString(l.Tipo), atual, l.Tipo == QLatin1Char('C'));
  // An entry being inserted or edited keeps its state; only one that is merely browsed has to
  // enter editing before its accounts can be written.
  if (m.State() == plat::DataSetState::Browse) m.Edit();
  if (escolha) AplicaContasEscolhidas(m, *escolha);
  MostraSubContas(l);
  l.Grade->setFocus();
}

void TFrmCaixaGeral::EscolheContaCredito() { EscolheConta(lados_->Credito); }
void TFrmCaixaGeral::EscolheContaDebito() { EscolheConta(lados_->Debito); }

// Asks, deletes and stores at once. AposPostar is tied to posting and does not run for a delete,
// so the balances and totals are reloaded here.
void TFrmCaixaGeral::Deletar(Lado& l) {
  plat::ClientDataSet& m = *l.Movimento;
  if (!m.Active() || m.IsEmpty()) {
    plat::ShowError(l.Vazio);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar o registro ???"))) {
    // A no also drops whatever was being typed in the entry.
    m.Cancel();
    return;
  }
  m.Delete();
  if (!GravaAlteracoes(m)) return;
  CarregaSaldos(DataCaixaGeral);
  Tb_SaldoCaixa.Locate(QStringLiteral("DTSALDO"), plat::Value(DataCaixaGeral));
  MostraTotais();
}

void TFrmCaixaGeral::DeletarCreditoClick() { Deletar(lados_->Credito); }
void TFrmCaixaGeral::DeletarDebitoClick() { Deletar(lados_->Debito); }

void TFrmCaixaGeral::ImprimirClick() {
  if (!Tb_SaldoCaixa.Active() || Tb_SaldoCaixa.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe dados para serem impressos !!"));
    return;
  }
  // The day printed is that of the row at the cursor of the balance list.
  ImprimeCaixaGeral(*conexao_, Tb_SaldoCaixa.FieldByName(QStringLiteral("DTSALDO")).AsDate());
}

// Moves through account (0), description (1) and value (2). Enter on 0 goes to 1 and on 1 to 2; on
// 2 a complete entry is stored, a new one begins and the cursor returns to 0. NoValor means that
// Enter came from the value field below the grid, which counts as column 2 wherever the grid
// cursor is.
void TFrmCaixaGeral::EnterNaGrade(Lado& l, bool NoValor) {
  plat::ClientDataSet& m = *l.Movimento;
  const QModelIndex atual = l.Grade->currentIndex();
  const int coluna = NoValor ? 2 : (atual.isValid() ? atual.column() : 0);
  // The row is read at each call, so after the Append it is the new entry's. The lower limit of 0
  // covers a dataset that reports no current row.
  auto vai = [&](int c) {
    l.Grade->setCurrentIndex(l.Grade->model()->index(std::max(0, m.DisplayCurrentRow()), c));
  };
  if (coluna < 2) {
    vai(coluna + 1);
    return;
  }
  // Enter in "VALOR": an entry with a description and a value is stored and a new one begins.
  const bool completa = m.Active() && !m.IsEmpty() &&
                        !m.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty() &&
                        !m.FieldByName(QStringLiteral("VALOR")).IsNull();
  if (completa) {
    // Post runs AposPostar, so the entry is stored and the list read again before Append adds the
    // next one. An entry not being edited is already stored and only the Append is needed.
    if (EstaEditando(m)) m.Post();
    m.Append();
  }
  vai(0);
  if (NoValor) l.Grade->setFocus();
}

// A yes posts, which stores through AposPostar; a no discards the typing and brings the focus back
// to the grid.
void TFrmCaixaGeral::SaiDaGrade(Lado& l) {
  if (!EstaEditando(*l.Movimento)) return;
  if (plat::AskYesNo(QStringLiteral(" Salva Ultimas Alterações ?"))) {
    l.Movimento->Post();
  } else {
    l.Movimento->Cancel();
    l.Grade->setFocus();
  }
}

void TFrmCaixaGeral::SaiDaGradeCredito() { SaiDaGrade(lados_->Credito); }
void TFrmCaixaGeral::SaiDaGradeDebito() { SaiDaGrade(lados_->Debito); }

void TFrmCaixaGeral::EnterNaGradeCredito() { EnterNaGrade(lados_->Credito); }
void TFrmCaixaGeral::EnterNaGradeDebito() { EnterNaGrade(lados_->Debito); }

bool TFrmCaixaGeral::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    const int tecla = k->key();
    for (Lado* l : {&lados_->Credito, &lados_->Debito}) {
      // Matching the typed text covers the main keyboard and the numeric pad alike. The
      // replacement event carries a comma, so it passes this test when it comes through the filter
      // again, and returning true swallows the point.
      if (Objeto == l->Valor && k->text() == QLatin1String(".")) {
        // Typed as the decimal separator.
        QKeyEvent virgula(QEvent::KeyPress, Qt::Key_Comma, k->modifiers(), QStringLiteral(","));
        QApplication::sendEvent(l->Valor, &virgula);
        return true;
      }
      if (Objeto != l->Grade) continue;
      // Space opens the account picker instead of typing into the cell. Without a current cell the
      // column is -1 and the key passes on as usual.
      if (tecla == Qt::Key_Space && l->Grade->currentIndex().column() == 0) {
        EscolheConta(*l);
        return true;
      }
    }
  }
  if (Evento->type() == QEvent::FocusOut) {
    // The user leaving a grid for another control (not a picker or a box opening over it).
    const Qt::FocusReason razao = static_cast<QFocusEvent*>(Evento)->reason();
    if (razao == Qt::MouseFocusReason || razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
      for (Lado* l : {&lados_->Credito, &lados_->Debito})
        if (Objeto == l->Grade && !l->Grade->isAncestorOf(QApplication::focusWidget())) SaiDaGrade(*l);
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Ctrl and Alt combinations are left alone. Marking the key as handled keeps the form from also
// moving to the next control; with the focus elsewhere the key stays unhandled.
void TFrmCaixaGeral::formKeyDown(plat::FormKey& Key) {
  // Enter in an entry follows the entry's own order (account, description, value) instead of the
  // next control.
  if (!Key.isEnter() || (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) return;
  QWidget* foco = focusWidget();
  for (Lado* l : {&lados_->Credito, &lados_->Debito}) {
    if (foco == l->Descricao) {
      l->Valor->setFocus();
    } else if (foco == l->Valor) {
      EnterNaGrade(*l, true);
    } else if (foco == l->Grade || l->Grade->isAncestorOf(foco)) {
      EnterNaGrade(*l);
    } else {
      continue;
    }
    Key.handled = true;
    return;
  }
}

// Esc takes the same way out as the exit button, so formCloseQuery still asks about an entry being
// typed.
void TFrmCaixaGeral::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmCaixaGeral::formCloseQuery(bool& CanClose) { CanClose = CancelaEdicoes(); }

void TFrmCaixaGeral::formClose(plat::CloseAction& Action) {
  Tb_movimentocred.Close();
  tb_movimentoDeb.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
