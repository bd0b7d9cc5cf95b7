/*
 * Shows one day of one credit account for correction and printing. LocalizarClick is the centre:
 * it checks the inputs and the login, loads the balance row and both entry lists, and enables the
 * panels; the button, the combo and the date picker all lead to it. The two lists share one
 * apportionment dataset, Tb_Rateio, so moving in a list or focusing its grid reloads it for that
 * side and collapses the other side's area. Leaving a grid or closing the window with a pending
 * correction asks a question first. Printing uses the day and account kept by the last successful
 * search.
 */
#include "norvane/receivables/UCaixaGeralRecurso.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UCaixaGeral.h"
#include "norvane/receivables/UImpCaixaGeralRecurso.h"
#include "norvane/receivables/U_EscolhaConta.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {

REGISTRA_FORMULARIO(TFrmCaixaGeralRecurso);

const QString PerguntaEditando = QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                 QStringLiteral("Deseja realmente cancelar as alterações feitas ?");

// The amounts of the balance displays and totals lines: "#,##0.00".
QString Valor(const plat::Decimal& v) { return Valor2(v); }

}  // namespace

TFrmCaixaGeralRecurso::TFrmCaixaGeralRecurso(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      tb_ContaCredito(nullptr, QStringLiteral("tb_ContaCredito")),
      tb_Conta(nullptr, QStringLiteral("tb_Conta")),
      tb_SubConta(nullptr, QStringLiteral("tb_SubConta")),
      tb_SubSubConta(nullptr, QStringLiteral("tb_SubSubConta")),
      Tb_Saldo(nullptr, QStringLiteral("Tb_Saldo")),
      Tb_Creditos(nullptr, QStringLiteral("Tb_Creditos")),
      Tb_Debitos(nullptr, QStringLiteral("Tb_Debitos")),
      Tb_Rateio(nullptr, QStringLiteral("Tb_Rateio")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmCaixaGeralRecurso"));
  setCaption(QStringLiteral("Manutenção de Caixa Geral"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // The datasets are declared before conexao_ and so are constructed before it has a value; they
  // start with no connection and get it here, before any of them is opened.
  for (plat::ClientDataSet* d : {&tb_ContaCredito, &tb_Conta, &tb_SubConta, &tb_SubSubConta, &Tb_Saldo, &Tb_Creditos,
                                 &Tb_Debitos, &Tb_Rateio})
    d->SetConnection(conexao_);
  tb_ContaCredito.SetCommandText(
      QStringLiteral("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NUMCONTACRED"));
  tb_Conta.SetCommandText(QStringLiteral("SELECT * FROM CONTA"));
  tb_SubConta.SetCommandText(QStringLiteral("SELECT * FROM SUBCONTA"));
  tb_SubSubConta.SetCommandText(QStringLiteral("SELECT * FROM SUBSUBCONTA"));
  Tb_Saldo.SetCommandText(QStringLiteral(
      "select * from SALDOCONTA_CREDITO where DTSALDO = :PDATASALDO AND NUMCONTACRED = :PNUMCONTA ORDER BY DTSALDO"
      " DESCENDING"));
  // The credit and debit lists differ only in TIPO and take the same two parameters, which lets
  // LocalizarClick fill both in one loop.
  Tb_Creditos.SetCommandText(
      QStringLiteral("select * from MOVIMENTO where DTMOVIMENTO = :PDATA and TIPO='C' AND NUMCONTACRED = :PNUMCONTA"));
  Tb_Debitos.SetCommandText(
      QStringLiteral("select * from MOVIMENTO where DTMOVIMENTO = :PDATA and TIPO='D' AND NUMCONTACRED = :PNUMCONTA"));
  Tb_Rateio.SetCommandText(QStringLiteral("SELECT * FROM RATEIODPLAPAGAR WHERE CDAPAGAR = :PCDAPAGAR"));
  // The lookup fields turn the three codes of an apportionment row into names. They read tb_Conta,
  // tb_SubConta and tb_SubSubConta, which the constructor opens further down, before Tb_Rateio is
  // first opened.
  Tb_Rateio.AddLookupField(QStringLiteral("EMPDEBITADA"), QStringLiteral("CDEMPDEBITADA"), &tb_Conta,
                           QStringLiteral("NUMCONTA"), QStringLiteral("NOME"));
  Tb_Rateio.AddLookupField(QStringLiteral("DEPARTAMENTO"), QStringLiteral("CDDEPARTAMENTO"), &tb_SubConta,
                           QStringLiteral("SUBNUMCONTA"), QStringLiteral("NOME"));
  Tb_Rateio.AddLookupField(QStringLiteral("NATUREZA"), QStringLiteral("CDNATUREZA"), &tb_SubSubConta,
                           QStringLiteral("SUBSUBNUMCONTA"), QStringLiteral("NOME"));
  for (plat::ClientDataSet* m : {&Tb_Creditos, &Tb_Debitos}) {
    m->SetKeyFields(QStringLiteral("CDMOVIMENTO"));
    m->SetUpdateTable(QStringLiteral("MOVIMENTO"));
    // Entries are not added here.
    m->AfterInsert = [](plat::ClientDataSet& d) { d.Cancel(); };
    // Tb_Rateio has just been pointed at this list's entry, so the other side's grid, bound to the
    // same dataset, would show rows that are not its own; it is collapsed. For the debit list the
    // first argument is true, which collapses the credit side.
    m->AfterScroll = [this, m](plat::ClientDataSet&) {
      AbreRateio(*m);
      MostraRateio(m != &Tb_Creditos, false);
    };
  }
  Dts_Creditos = new plat::DataSource(&Tb_Creditos, this);
  Dts_Debitos = new plat::DataSource(&Tb_Debitos, this);
  Dts_Rateio = new plat::DataSource(&Tb_Rateio, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("CAIXA DIÁRIO"), this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("DATA CAIXA"), this));
  DT_Caixa = new plat::DBDateEdit(this);
  DT_Caixa->setObjectName(QStringLiteral("DT_Caixa"));
  topo->addWidget(DT_Caixa);
  topo->addWidget(new QLabel(QStringLiteral("RECURSO"), this));
  Cmb_Recurso = new QComboBox(this);
  Cmb_Recurso->setObjectName(QStringLiteral("Cmb_Recurso"));
  topo->addWidget(Cmb_Recurso, 1);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_Localizar, Bt_Imprimir, Bt_Sair}) topo->addWidget(b);
  raiz->addLayout(topo);
  auto* saldos = new QHBoxLayout;
  Lb_SaldoAnterior = new QLabel(this);
  Lb_SaldoAnterior->setObjectName(QStringLiteral("Lb_SaldoAnterior"));
  Lb_SaldoAtual = new QLabel(this);
  Lb_SaldoAtual->setObjectName(QStringLiteral("Lb_SaldoAtual"));
  saldos->addWidget(new QLabel(QStringLiteral("SALDO ANTERIOR"), this));
  saldos->addWidget(Lb_SaldoAnterior);
  saldos->addWidget(new QLabel(QStringLiteral("SALDO ATUAL"), this));
  saldos->addWidget(Lb_SaldoAtual);
  saldos->addStretch(1);
  raiz->addLayout(saldos);

  auto* lados = new QHBoxLayout;
  // Builds one side of the window and hands its widgets back through the reference parameters, so
  // the member pointers are unset until monta has run for that side. The final name becomes the
  // suffix of the object names, such as Grid_Creditos and Grid_RateioCreditos.
  auto monta = [&](const QString& tituloLado, plat::Panel*& painel, QLabel*& total, plat::DBGrid*& grade,
                   plat::DataSource* fonte, QLabel*& rotuloRateio, plat::DBGrid*& rateio, const QString& nome) {
    painel = new plat::Panel(this);
    painel->setObjectName(QStringLiteral("Pn_") + nome);
    auto* v = new QVBoxLayout(painel);
    v->addWidget(new QLabel(tituloLado, painel));
    total = new QLabel(painel);
    total->setObjectName(QStringLiteral("Lb_Total") + nome);
    v->addWidget(total);
    grade = new plat::DBGrid(painel);
    grade->setObjectName(QStringLiteral("Grid_") + nome);
    grade->setDataSource(fonte);
    grade->setColumns({{QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                       {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")}});
    grade->setCellEditing(true);
    grade->setCellCharCase(plat::CharCase::Upper);
    // "." typed in the amount is its decimal comma.
    grade->setCellKeyFilter([](const QString& campo, QString& texto) {
      // Typing 12.50 in VALOR gives 12,50. A dot is therefore no thousands separator there, while
      // in DESCRICAO it stays as typed.
      if (campo == QLatin1String("VALOR")) texto.replace(QLatin1Char('.'), QLatin1Char(','));
      return true;
    });
    grade->installEventFilter(this);
    v->addWidget(grade, 1);
    // A QLabel has no click signal, so the mouse events of this text are caught in eventFilter.
    rotuloRateio = new QLabel(QStringLiteral(">> Mostrar Rateio"), painel);
    rotuloRateio->installEventFilter(this);
    v->addWidget(rotuloRateio);
    rateio = new plat::DBGrid(painel);
    rateio->setObjectName(QStringLiteral("Grid_Rateio") + nome);
    rateio->setDataSource(Dts_Rateio);
    rateio->setColumns({{QStringLiteral("EMPDEBITADA"), 20, QStringLiteral("EMP DEBITADA")},
                        {QStringLiteral("DEPARTAMENTO"), 20, QStringLiteral("DEPARTAMENTO")},
                        {QStringLiteral("NATUREZA"), 20, QStringLiteral("NATUREZA")},
                        {QStringLiteral("VALORLANCAMENTO"), 12, QStringLiteral("VALOR")}});
    v->addWidget(rateio);
    // The side stays disabled until LocalizarClick has loaded a day successfully.
    painel->setEnabled(false);
    lados->addWidget(painel);
  };
  monta(QStringLiteral("Lançamentos de Créditos"), Pn_Creditos, Lb_TotalCredito, Grid_Creditos, Dts_Creditos,
        Lb_RateioCredito, Grid_RateioCredito, QStringLiteral("Creditos"));
  monta(QStringLiteral("Lançamentos de Débitos"), Pn_Debitos, Lb_TotalDebito, Grid_Debitos, Dts_Debitos, Lb_RateioDebito,
        Grid_RateioDebito, QStringLiteral("Debitos"));
  raiz->addLayout(lados, 1);

  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // The activated signal comes only from a choice by the user, so filling the combo and resetting
  // its index below start no search.
  connect(Cmb_Recurso, qOverload<int>(&QComboBox::activated), this, [this](int) {
    if (!DT_Caixa->isBlank()) LocalizarClick();
  });
  // A date change searches only once an account is chosen and the window is visible; otherwise the
  // missing-input message would appear while the user is still filling in the first field.
  connect(DT_Caixa, &plat::DBDateEdit::dateChanged, this, [this](const QDate&) {
    if (Cmb_Recurso->currentIndex() >= 0 && !DT_Caixa->isBlank() && isVisible()) LocalizarClick();
  });

  tb_Conta.Open();
  tb_SubConta.Open();
  tb_SubSubConta.Open();
  tb_ContaCredito.Open();
  // The account number travels as the item's data, where RecursoAtual reads it; the visible name
  // serves for display only.
  for (tb_ContaCredito.First(); !tb_ContaCredito.Eof(); tb_ContaCredito.Next())
    Cmb_Recurso->addItem(tb_ContaCredito.FieldByName(QStringLiteral("NOME")).AsString(),
                         tb_ContaCredito.FieldByName(QStringLiteral("NUMCONTACRED")).AsInteger());
  // Qt selects the first item added to an empty combo, so the selection is removed again to make
  // the user choose an account.
  Cmb_Recurso->setCurrentIndex(-1);
  // The picker starts on the shared cash-book day, or on today when none has been set. Signals are
  // blocked so that this preset does not count as a change by the user.
  DT_Caixa->blockSignals(true);
  DT_Caixa->setDate(DataCaixaGeral.isValid() ? DataCaixaGeral : plat::Clock::Date());
  DT_Caixa->blockSignals(false);
  MostraRateio(true, false);
  MostraRateio(false, false);
  AplicaSkin(this);
  resize(1000, 600);
}

TFrmCaixaGeralRecurso::~TFrmCaixaGeralRecurso() { EsvaziaVariavelDoFormulario(this); }

// Returns 0 when no account is selected; LocalizarClick treats 0 and below as a missing account.
int TFrmCaixaGeralRecurso::RecursoAtual() const {
  return Cmb_Recurso->currentIndex() < 0 ? 0 : Cmb_Recurso->currentData().toInt();
}

// Empties the display after a refused login, labels included, so that no figures of an earlier
// search stay on the screen.
void TFrmCaixaGeralRecurso::FechaListas() {
  for (plat::ClientDataSet* d : {&Tb_Saldo, &Tb_Creditos, &Tb_Debitos, &Tb_Rateio}) d->Close();
  Lb_SaldoAnterior->clear();
  Lb_SaldoAtual->clear();
  Lb_TotalCredito->clear();
  Lb_TotalDebito->clear();
}

bool TFrmCaixaGeralRecurso::LocalizarClick() {
  DataCaixaGeral = DT_Caixa->date();
  if (DT_Caixa->isBlank() || RecursoAtual() <= 0) {
    plat::ShowInformation(QStringLiteral("Entre com a Data do Caixa, e o recurso! "));
    return false;
  }
  if (!LoginCaixaGeral(*conexao_)) {
    plat::ShowInformation(QStringLiteral("Senha incorreta!"));
    FechaListas();
    return false;
  }
  // Both inputs are read once here, so the balance, the lists and the values kept for printing all
  // refer to the same day and account.
  const QDate data = DT_Caixa->date();
  const int recurso = RecursoAtual();
  // A new parameter value takes effect when the query is opened again, hence close, set, open,
  // here and for the two lists below.
  Tb_Saldo.Close();
  Tb_Saldo.ParamByName(QStringLiteral("PDATASALDO")) = data;
  Tb_Saldo.ParamByName(QStringLiteral("PNUMCONTA")) = recurso;
  Tb_Saldo.Open();
  // The previous balance is that of the latest row strictly before the day, not of the calendar
  // day before. With rows on the 3rd and the 5th, a search for the 7th shows the balance of the
  // 5th.
  const plat::Decimal anterior =
      conexao_
          ->scalar("SELECT FIRST 1 SALDOATUAL FROM SALDOCONTA_CREDITO WHERE NUMCONTACRED = :PNUMCONTA AND DTSALDO < :PDATA"
                   " ORDER BY NUMCONTACRED DESC, DTSALDO DESC",
                   {{"PNUMCONTA", recurso}, {"PDATA", data}})
          .asDecimal();
  for (plat::ClientDataSet* m : {&Tb_Creditos, &Tb_Debitos}) {
    m->Close();
    m->ParamByName(QStringLiteral("PDATA")) = data;
    m->ParamByName(QStringLiteral("PNUMCONTA")) = recurso;
    m->Open();
  }
  Lb_SaldoAnterior->setText(Valor(anterior));
  // The totals come from the stored balance row and are not summed from the grids. One entry on
  // either side is enough to take this branch.
  if (!Tb_Creditos.IsEmpty() || !Tb_Debitos.IsEmpty()) {
    Lb_TotalCredito->setText(QStringLiteral("TOTAL CRÉDITO  R$ ") +
                             Valor(Tb_Saldo.FieldByName(QStringLiteral("TOTCREDITO")).AsDecimal()));
    Lb_TotalDebito->setText(QStringLiteral("TOTAL DÉBITO  R$ ") +
                            Valor(Tb_Saldo.FieldByName(QStringLiteral("TOTDEBITO")).AsDecimal()));
    Lb_SaldoAtual->setText(Valor(Tb_Saldo.FieldByName(QStringLiteral("SALDOATUAL")).AsDecimal()));
  } else {
    // A day without entries: the totals as the book has always shown them, and the previous
    // balance as the current one (nothing is written).
    Lb_TotalCredito->setText(QStringLiteral("TOTAL CRÉDITO  R$ 0.00"));
    Lb_TotalDebito->setText(QStringLiteral("TOTAL DÉBITO  R$ 0.00"));
    Lb_SaldoAtual->setText(Valor(anterior));
  }
  // Set only after a successful load. ImprimirClick reads these two and not the inputs, so a
  // refused search leaves the printed day and account as they were.
  data_ = data;
  recurso_ = recurso;
  Pn_Creditos->setEnabled(true);
  Pn_Debitos->setEnabled(true);
  // Tb_Rateio serves both sides, so after a load it is put on the current credit entry, whichever
  // list was opened last.
  AbreRateio(Tb_Creditos);
  return true;
}

// Reloads the apportionment for the current entry of the given list, using the entry's CDLCTO as
// the payable's key. With a closed or empty list Tb_Rateio stays closed, so no rows of an earlier
// entry remain visible.
void TFrmCaixaGeralRecurso::AbreRateio(plat::ClientDataSet& Lista) {
  Tb_Rateio.Close();
  if (!Lista.Active() || Lista.IsEmpty()) return;
  Tb_Rateio.ParamByName(QStringLiteral("PCDAPAGAR")) = Lista.FieldByName(QStringLiteral("CDLCTO")).AsValue();
  Tb_Rateio.Open();
}

// The heights describe the whole area: open, the grid gets 128 - 16 = 112 pixels, and collapsed it
// gets 0, leaving the 16 pixels of the clickable text.
void TFrmCaixaGeralRecurso::MostraRateio(bool Credito, bool Aberto) {
  (Credito ? Grid_RateioCredito : Grid_RateioDebito)->setFixedHeight(Aberto ? 128 - 16 : 0);
  (Credito ? Grid_RateioCredito : Grid_RateioDebito)->setVisible(Aberto);
}

// Opens the account picker with the entry's present accounts and copies a choice into the entry.
// The change stays in the dataset; SaiDaGrade later asks whether to save it. Without a current
// entry nothing happens.
void TFrmCaixaGeralRecurso::EscolheConta(plat::ClientDataSet& m, QChar Tipo, plat::DBGrid* Grade) {
  if (!m.Active() || m.IsEmpty()) return;
  const TContasLancamento atual{m.FieldByName(QStringLiteral("NUMCONTA")).AsInteger(),
                                m.FieldByName(QStringLiteral("SUBNUMCONTA")).AsInteger(),
                                m.FieldByName(QStringLiteral("SUBSUBNUMCONTA")).AsInteger()};
  // The leading :: is needed because this class has a member of the same name, which would hide
  // the free function. The last argument is true only for a credit that already has an account.
  const auto escolha =
      ::EscolheConta(*conexao_, QString(Tipo), atual, Tipo == QLatin1Char('C') && atual.Conta > 0);
  // An entry already being edited keeps its state, so text typed before the picker opened is not
  // lost.
  if (m.State() == plat::DataSetState::Browse) m.Edit();
  if (escolha) AplicaContasEscolhidas(m, *escolha);
  Grade->setFocus();
}

void TFrmCaixaGeralRecurso::EscolheContaCredito() { EscolheConta(Tb_Creditos, QLatin1Char('C'), Grid_Creditos); }
void TFrmCaixaGeralRecurso::EscolheContaDebito() { EscolheConta(Tb_Debitos, QLatin1Char('D'), Grid_Debitos); }

// Handles two kinds of pending change: a record still being edited, and changes already posted to
// the dataset but not yet written. Yes writes them through GravaAlteracoes. No cancels the open
// edit first, then drops the posted changes, and returns the focus to the grid; with nothing
// pending any more, the next exit passes without a question.
void TFrmCaixaGeralRecurso::SaiDaGrade(plat::ClientDataSet& m, const QString& Pergunta, plat::DBGrid* Grade) {
  if (!m.Active() || (!EstaEditando(m) && !m.UpdatesPending())) return;
  if (!plat::AskYesNo(Pergunta)) {
    if (EstaEditando(m)) m.Cancel();
    m.CancelUpdates();
    Grade->setFocus();
    return;
  }
  GravaAlteracoes(m);
}

void TFrmCaixaGeralRecurso::SaiDaGradeCredito() {
  SaiDaGrade(Tb_Creditos, QStringLiteral(" Salva Ultimas Alterações ?"), Grid_Creditos);
}
void TFrmCaixaGeralRecurso::SaiDaGradeDebito() {
  SaiDaGrade(Tb_Debitos, QStringLiteral(" Salvar Últimas Alterações ?"), Grid_Debitos);
}

// Reads the entries afresh for the last searched day and account instead of taking them from the
// grids. Before a first successful search data_ is invalid, which ends in the same message as a
// day without entries.
void TFrmCaixaGeralRecurso::ImprimirClick() {
  TDadosCaixaGeral dados = LeDadosCaixaGeralRecurso(*conexao_, data_, recurso_);
  if (!data_.isValid() || dados.Lancamentos.empty()) {
    plat::ShowInformation(QStringLiteral("Não Existe dados para serem impressos !!"));
    return;
  }
  // The name is looked up by recurso_ and not taken from the combo, whose selection may have
  // changed since the search.
  const QString nome = tb_ContaCredito.Lookup(QStringLiteral("NUMCONTACRED"), {recurso_}, QStringLiteral("NOME")).asString();
  TFrmImpCaixaGeralRecurso(std::move(dados), nome, conexao_->scalar("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESA").asString(),
                           plat::Clock::Now())
      .Preview();
}

bool TFrmCaixaGeralRecurso::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Lb_RateioCredito || Objeto == Lb_RateioDebito) {
    const bool credito = Objeto == Lb_RateioCredito;
    // Qt reports a double click as press, release, double click, release. The area therefore opens
    // on the second press and collapses when the button is let go, so it is visible while the
    // button is held.
    if (Evento->type() == QEvent::MouseButtonDblClick) MostraRateio(credito, true);
    else if (Evento->type() == QEvent::MouseButtonRelease) MostraRateio(credito, false);
  } else if (Objeto == Grid_Creditos || Objeto == Grid_Debitos) {
    const bool credito = Objeto == Grid_Creditos;
    if (Evento->type() == QEvent::FocusIn) {
      // Entering a grid collapses the other side's area before the shared dataset is reloaded for
      // this side.
      MostraRateio(!credito, false);
      AbreRateio(credito ? Tb_Creditos : Tb_Debitos);
    } else if (Evento->type() == QEvent::FocusOut && !static_cast<plat::DBGrid*>(Objeto)->hasFocusInGrid()) {
      // Reached only when the focus has really left the grid; a move into its own cell editor also
      // sends FocusOut but must not raise the save question.
      credito ? SaiDaGradeCredito() : SaiDaGradeDebito();
    } else if (Evento->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(Evento);
      auto* g = static_cast<plat::DBGrid*>(Objeto);
      const QModelIndex i = g->currentIndex();
      // Space opens the picker only in the first column and while no cell is being edited; inside
      // an editor it has to remain an ordinary character. Returning true keeps the grid from
      // handling the key as well.
      if (k->key() == Qt::Key_Space && i.isValid() && i.column() == 0 && !g->isEditingCell()) {
        credito ? EscolheContaCredito() : EscolheContaDebito();
        return true;
      }
      // Enter moves from the description to the amount of the same row; in the amount column the
      // key goes on to the normal handling.
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && i.isValid() && i.column() == 0) {
        g->setCurrentIndex(g->model()->index(i.row(), 1));
        return true;
      }
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmCaixaGeralRecurso::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// Yes means something different here than in SaiDaGrade: it discards the pending changes of both
// sides and lets the window close, while No keeps it open with the changes intact. Lists not yet
// opened are skipped, so a window closed before any search asks nothing.
void TFrmCaixaGeralRecurso::formCloseQuery(bool& CanClose) {
  const bool pendente = (Tb_Creditos.Active() && (EstaEditando(Tb_Creditos) || Tb_Creditos.UpdatesPending())) ||
                        (Tb_Debitos.Active() && (EstaEditando(Tb_Debitos) || Tb_Debitos.UpdatesPending()));
  if (!pendente) return;
  if (!plat::AskYesNo(PerguntaEditando)) {
    CanClose = false;
    return;
  }
  for (plat::ClientDataSet* m : {&Tb_Creditos, &Tb_Debitos}) {
    if (!m->Active()) continue;
    if (EstaEditando(*m)) m->Cancel();
    m->CancelUpdates();
  }
}
