/*
 * Runs the desk for cheques issued from the firm's own accounts: account balances, the pending
 * cheques of one account, and a search over cheques already posted. The current row of the balance
 * list picks the account, and scrolling it reloads the pending list, whose rows are entered,
 * marked, printed, posted, annulled or deleted. Edits and marks go into the local dataset first
 * and reach the database when GravaAlteracoes is called. Posting and reversing are done by outside
 * routines that get plain copies of the cheques, after which the lists are read again. The state
 * of Painel_Entrada tells a cheque being typed from a mark merely ticked in the grid, and several
 * guards depend on that.
 */
#include "norvane/receivables/UEmissaoCheques.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UImpChequeBradesco.h"
#include "norvane/receivables/UImpChequeBrasil.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_LancamentosCaixa.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

// Last cheque number typed or saved here; InserirClick proposes the next one. It is a global, so
// it outlives the form and is shared by all accounts. Zero means there is nothing to propose.
int UltimoNumeroCheque = 0;

namespace {

REGISTRA_FORMULARIO(TFrmEmissaoCheques);

// Asked both when leaving the entry tab and when closing the form with a cheque half typed.
// QChar(13) breaks the message into two lines.
const QString PerguntaEditando = QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                 QStringLiteral("Deseja realmente cancelar as alterações feitas ?");
const QString SemContas = QStringLiteral("Não existe contas para emissão de cheques");

// Field value as text, used for the 'S'/'N' flags and for building captions.
QString S(const plat::ClientDataSet& d, const char* c) { return d.FieldByName(QString::fromLatin1(c)).AsString(); }

// Copies the current row into a plain struct, so the posting and reversal routines do not depend
// on the cursor or on the dataset staying open. It serves both Tb_EmissaoCheque and Q_Consulta,
// which works because both select every column of EMISSAOCHEQUE; narrowing either query would
// break it.
TChequeEmitido ChequeAtual(const plat::ClientDataSet& d) {
  TChequeEmitido c;
  c.Codigo = d.FieldByName(QStringLiteral("CDEMISSAOCHEQUE")).AsInteger();
  c.NumConta = d.FieldByName(QStringLiteral("NUMCONTA")).AsInteger();
  c.ContaLancamento = d.FieldByName(QStringLiteral("CONTALANCAMENTO")).AsInteger();
  c.NumCheque = d.FieldByName(QStringLiteral("NUMCHEQUE")).AsInteger();
  c.DtEmissao = d.FieldByName(QStringLiteral("DTEMISSAO")).AsDate();
  c.Valor = d.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  c.Descricao = S(d, "DESCRICAO");
  return c;
}

}  // namespace

// WHERE clause for one search criterion. The parameter names must match those LocalizarClick fills
// in for the same criterion, and each clause uses PLANCADO. The account search alone also filters
// on CANCELADO, so that case needs one more parameter.
QString CondicaoConsultaEmitido(int Criterio) {
  switch (Criterio) {
    case ceDataEmissao: return QStringLiteral("DTEMISSAO >= :PDTINICIAL AND DTEMISSAO <= :PDTFINAL AND LANCADO = :PLANCADO");
    case ceNumCheque: return QStringLiteral("NUMCHEQUE = :PNUMCHEQUE AND LANCADO = :PLANCADO");
    case ceValor: return QStringLiteral("VALOR = :PVALOR AND LANCADO = :PLANCADO");
    // Any value outside the three cases above falls here and is treated as a search by account,
    // just as the default branch in LocalizarClick does; the two must stay paired.
    default: return QStringLiteral("CONTALANCAMENTO = :PCONTA AND LANCADO = :PLANCADO AND CANCELADO = :PCANCELADO");
  }
}

// Builds the datasets, then the three tabs, then the signal connections, and opens the tables
// last. Without a connection argument it uses the main form's database, or null if there is no
// main form.
TFrmEmissaoCheques::TFrmEmissaoCheques(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      tb_SaldoContas(nullptr, QStringLiteral("tb_SaldoContas")),
      tb_Contas(nullptr, QStringLiteral("tb_Contas")),
      Tb_EmissaoCheque(nullptr, QStringLiteral("Tb_EmissaoCheque")),
      Q_Consulta(nullptr, QStringLiteral("Q_Consulta")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmEmissaoCheques"));
  setCaption(QStringLiteral("CONTROLE DE CHEQUES EMITIDOS"));
  setDefaultCloseAction(plat::CloseAction::Free);
  for (plat::ClientDataSet* d : {&tb_SaldoContas, &tb_Contas, &Tb_EmissaoCheque, &Q_Consulta}) d->SetConnection(conexao_);
  // Each account that may issue cheques with its balance of the latest date.
  tb_SaldoContas.SetCommandText(QStringLiteral(
      "SELECT S.DTSALDO, C.NUMCONTA, C.AGENCIA, C.NOME, S.SALDOATUAL FROM CONTA C JOIN SALDOCONTA S ON S.NUMCONTA ="
      " C.NUMCONTA WHERE C.EMISSAOCHEQUE = 'S' AND S.DTSALDO = (SELECT MAX(S2.DTSALDO) FROM SALDOCONTA S2 WHERE"
      " S2.NUMCONTA = C.NUMCONTA) ORDER BY C.NOME"));
  // Lists every account, including those that may not issue cheques, because it supplies names for
  // the lookup columns and the choices for the account to charge.
  tb_Contas.SetCommandText(QStringLiteral("SELECT NUMCONTA, NOME FROM CONTA ORDER BY NOME"));
  // Pending means neither posted nor annulled. A cheque whose LANCADO or CANCELADO becomes 'S'
  // therefore stays visible until the list is read again, which is why those actions end with a
  // reload.
  Tb_EmissaoCheque.SetCommandText(QStringLiteral(
      "SELECT * FROM EMISSAOCHEQUE WHERE NUMCONTA = :PNUMCONTA AND LANCADO = 'N' AND CANCELADO = 'N' ORDER BY"
      " CDEMISSAOCHEQUE"));
  Tb_EmissaoCheque.SetKeyFields(QStringLiteral("CDEMISSAOCHEQUE"));
  // Display-only name taken from tb_Contas by account number, so tb_Contas has to be open for the
  // column to show anything.
  Tb_EmissaoCheque.AddLookupField(QStringLiteral("NOMECONTALANCAMENTO"), QStringLiteral("CONTALANCAMENTO"), &tb_Contas,
                                  QStringLiteral("NUMCONTA"), QStringLiteral("NOME"));
  // Rows are added only by Inserir.
  Tb_EmissaoCheque.AfterInsert = [this](plat::ClientDataSet& d) {
    // A row that already has its key is left alone. InserirClick assigns the key only after
    // Append, so at this point its row is still without one and is recognised by the "inserindo"
    // property instead. Any other new row is cancelled.
    if (!d.FieldByName(QStringLiteral("CDEMISSAOCHEQUE")).IsNull()) return;
    if (property("inserindo").toBool()) return;
    d.Cancel();
  };
  // The posting action depends on the account of the current row, so the menus are recomputed at
  // each move.
  Tb_EmissaoCheque.AfterScroll = [this](plat::ClientDataSet&) { AtualizaMenus(); };
  // A new cheque posted without an amount leaves the list at once (it was never stored).
  Tb_EmissaoCheque.AfterPost = [](plat::ClientDataSet& d) {
    // GravarClick refuses a missing amount before it posts, so this catches posts that come by
    // another way. The status test keeps a stored cheque from being reverted when its amount is
    // emptied.
    if (d.FieldByName(QStringLiteral("VALOR")).IsNull() && d.RecordUpdateStatus() == plat::UpdateStatus::Inserted)
      d.RevertRecord();
  };
  Q_Consulta.SetKeyFields(QStringLiteral("CDEMISSAOCHEQUE"));
  Q_Consulta.AddLookupField(QStringLiteral("NOMECONTA"), QStringLiteral("NUMCONTA"), &tb_Contas, QStringLiteral("NUMCONTA"),
                            QStringLiteral("NOME"));
  Q_Consulta.AddLookupField(QStringLiteral("NOMECONTALANCAMENTO"), QStringLiteral("CONTALANCAMENTO"), &tb_Contas,
                            QStringLiteral("NUMCONTA"), QStringLiteral("NOME"));
  // Moving through the balances changes the account whose pending cheques are listed.
  tb_SaldoContas.AfterScroll = [this](plat::ClientDataSet&) { MostraContaAtual(); };
  Dts_SaldoContas = new plat::DataSource(&tb_SaldoContas, this);
  Dts_Contas = new plat::DataSource(&tb_Contas, this);
  Dts_EmissaoCheque = new plat::DataSource(&Tb_EmissaoCheque, this);
  Dts_Consulta = new plat::DataSource(&Q_Consulta, this);

  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  TabSaldo = new QWidget;
  TabImpressao = new QWidget;
  TabConsulta = new QWidget;
  PageControl1->addTab(TabSaldo, QStringLiteral("Saldo de Contas "));
  PageControl1->addTab(TabImpressao, QStringLiteral("Impressão de Cheques "));
  PageControl1->addTab(TabConsulta, QStringLiteral("Consulta de Cheques "));
  raiz->addWidget(PageControl1);

  // Balances.
  auto* ls = new QVBoxLayout(TabSaldo);
  Grid_Saldo = new plat::DBGrid(TabSaldo);
  Grid_Saldo->setObjectName(QStringLiteral("Grid_Saldo"));
  Grid_Saldo->setDataSource(Dts_SaldoContas);
  Grid_Saldo->setColumns({{QStringLiteral("DTSALDO"), 10, QStringLiteral("DATA SALDO")},
                          {QStringLiteral("NUMCONTA"), 6, QStringLiteral("Nº CONTA")},
                          {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGÊNCIA")},
                          {QStringLiteral("NOME"), 30, QStringLiteral("BANCO")},
                          {QStringLiteral("SALDOATUAL"), 14, QStringLiteral("SALDO ATUAL")}});
  ls->addWidget(Grid_Saldo, 1);
  Lb_TotalGeral = new QLabel(TabSaldo);
  Lb_TotalGeral->setObjectName(QStringLiteral("Lb_TotalGeral"));
  auto* lt = new QHBoxLayout;
  lt->addStretch(1);
  lt->addWidget(new QLabel(QStringLiteral("TOTAL GERAL"), TabSaldo));
  lt->addWidget(Lb_TotalGeral);
  ls->addLayout(lt);

  // Pending cheques and the entry.
  auto* li = new QVBoxLayout(TabImpressao);
  Lb_TituloImpressao = new QLabel(TabImpressao);
  Lb_TituloImpressao->setObjectName(QStringLiteral("Lb_TituloImpressao"));
  li->addWidget(Lb_TituloImpressao);
  Grid_Cheques = new plat::DBGrid(TabImpressao);
  Grid_Cheques->setObjectName(QStringLiteral("Grid_Cheques"));
  Grid_Cheques->setDataSource(Dts_EmissaoCheque);
  // ACAO is the selection mark, 'S' or 'N', shown as a check box. Ticking it edits the cheque row
  // itself, so the dataset can be in edit state while the entry panel is disabled.
  plat::GridColumn marca{QStringLiteral("ACAO"), 3, QString()};
  marca.checkBox = true;
  Grid_Cheques->setColumns({marca,
                            {QStringLiteral("DTEMISSAO"), 10, QStringLiteral("DT EMISSÃO")},
                            {QStringLiteral("NUMCHEQUE"), 8, QStringLiteral("Nº CHEQUE")},
                            {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                            {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("DT VENCTO")},
                            {QStringLiteral("NOMINAL"), 25, QStringLiteral("NOMINAL")},
                            {QStringLiteral("DESCRICAO"), 25, QStringLiteral("DESCRIÇÃO")},
                            {QStringLiteral("IMPRESSO"), 4, QStringLiteral("IMPRESSO")},
                            {QStringLiteral("NOMECONTALANCAMENTO"), 20, QStringLiteral("CONTA LANÇAMENTO")}});
  li->addWidget(Grid_Cheques, 1);
  auto* totais = new QHBoxLayout;
  Lb_Quantidade = new QLabel(TabImpressao);
  Lb_Quantidade->setObjectName(QStringLiteral("Lb_Quantidade"));
  Lb_Valor = new QLabel(TabImpressao);
  Lb_Valor->setObjectName(QStringLiteral("Lb_Valor"));
  totais->addWidget(new QLabel(QStringLiteral("Quantidade"), TabImpressao));
  totais->addWidget(Lb_Quantidade);
  totais->addWidget(new QLabel(QStringLiteral("Valor"), TabImpressao));
  totais->addWidget(Lb_Valor);
  totais->addStretch(1);
  li->addLayout(totais);
  Painel_Entrada = new QWidget(TabImpressao);
  auto* ge = new QGridLayout(Painel_Entrada);
  // Names an input and binds it to a field of the pending cheque. It returns the same pointer type
  // it received, so the result can be assigned directly to the typed member.
  auto ligado = [&](auto* w, const char* nome, const char* campo) {
    w->setObjectName(QString::fromLatin1(nome));
    w->setDataSource(Dts_EmissaoCheque);
    w->setDataField(QString::fromLatin1(campo));
    return w;
  };
  DT_Emissao = ligado(new plat::DBDateEdit(Painel_Entrada), "DT_Emissao", "DTEMISSAO");
  Edit_NumCheque = ligado(new plat::DBEdit(Painel_Entrada), "Edit_NumCheque", "NUMCHEQUE");
  Edit_Valor = ligado(new plat::DBCurrencyEdit(Painel_Entrada), "Edit_Valor", "VALOR");
  Edit_Nominal = ligado(new plat::DBEdit(Painel_Entrada), "Edit_Nominal", "NOMINAL");
  Edit_Descricao = ligado(new plat::DBEdit(Painel_Entrada), "Edit_Descricao", "DESCRICAO");
  DT_Vencimento = ligado(new plat::DBDateEdit(Painel_Entrada), "DT_Vencimento", "DTVENCIMENTO");
  Cmb_ContaLancamento = ligado(new plat::DBLookupCombo(Painel_Entrada), "Cmb_ContaLancamento", "CONTALANCAMENTO");
  Cmb_ContaLancamento->setLookup(Dts_Contas, QStringLiteral("NUMCONTA"), QStringLiteral("NOME"));
  // Clearing the combo is allowed because a cheque may be saved without an account to charge;
  // GravarClick turns the emptied value into null.
  Cmb_ContaLancamento->setAllowClear(true);
  Edit_Nominal->setCharCase(plat::CharCase::Upper);
  Edit_Descricao->setCharCase(plat::CharCase::Upper);
  const std::pair<const char*, QWidget*> campos[] = {
      {"DT EMISSÃO", DT_Emissao},   {"Nº CHEQUE", Edit_NumCheque},  {"VALOR", Edit_Valor},
      {"NOMINAL", Edit_Nominal},    {"DESCRIÇÃO", Edit_Descricao}, {"DT VENCTO", DT_Vencimento},
      {"CONTA DE LANÇAMENTO", Cmb_ContaLancamento}};
  // Lays the inputs out four to a line, each label one grid row above its input. For n = 5, n / 4
  // * 2 gives label row 2, input row 3, and n % 4 gives column 1. The integer division must come
  // before the multiplication.
  int n = 0;
  for (const auto& [rotulo, w] : campos) {
    ge->addWidget(new QLabel(QString::fromUtf8(rotulo), Painel_Entrada), n / 4 * 2, n % 4);
    ge->addWidget(w, n / 4 * 2 + 1, n % 4);
    ++n;
  }
  li->addWidget(Painel_Entrada);
  auto* barra = new QHBoxLayout;
  CB_MarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabImpressao);
  barra->addWidget(CB_MarcarTodos);
  // Takes the member pointer by reference, so it both creates the button and stores it. The order
  // of the calls is the order on the bar.
  auto botao = [&](QPushButton*& b, const char* t) {
    b = new QPushButton(QString::fromUtf8(t), TabImpressao);
    barra->addWidget(b);
  };
  botao(Inserir, "Inserir");
  botao(Alterar, "Alterar");
  botao(Deletar, "Deletar");
  botao(Gravar, "Gravar");
  botao(Cancelar, "Cancelar");
  botao(Primeiro, "Primeiro");
  botao(Anterior, "Anterior");
  botao(Proximo, "Próximo");
  botao(Ultimo, "Último");
  botao(Sair, "Sair");
  li->addLayout(barra);
  PopupCheques = new QMenu(this);
  ImprimirBradesco = PopupCheques->addAction(QStringLiteral("Imprimir  Cheques  Selecionados (BRADESCO)"));
  ImprimirBrasil = PopupCheques->addAction(QStringLiteral("Imprimir Cheques Selecionados - (BANCO DO BRASIL)"));
  LancarSelecionados = PopupCheques->addAction(QStringLiteral("Lançar Cheques Selecionados"));
  ApagarSelecionados = PopupCheques->addAction(QStringLiteral("Apagar Cheques Selecionados"));
  AnularSelecionados = PopupCheques->addAction(QStringLiteral("Anular Cheques Selecionados"));
  Grid_Cheques->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Cheques, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // A tick in the grid may still be unposted when the menu opens. It is posted here so that the
    // menu actions, which loop over the rows, see the mark. With the panel enabled the row is a
    // cheque being typed and must not be posted this way.
    if (EstaEditando(Tb_EmissaoCheque) && Tb_EmissaoCheque.State() == plat::DataSetState::Edit && !Painel_Entrada->isEnabled())
      Tb_EmissaoCheque.Post();
    AtualizaMenus();
    PopupCheques->popup(Grid_Cheques->mapToGlobal(p));
  });
  auto* cadConta = new QAction(QStringLiteral("Cadastrar Contas de Lancamento"), Cmb_ContaLancamento);
  Cmb_ContaLancamento->setContextMenuPolicy(Qt::ActionsContextMenu);
  Cmb_ContaLancamento->addAction(cadConta);
  connect(cadConta, &QAction::triggered, this, [this] {
    InsereRegistroPorDialogo(QStringLiteral("TFrmCadConta"));
    // Reopened so that an account just registered appears in the combo and in the lookup columns.
    tb_Contas.Close();
    tb_Contas.Open();
  });

  // Consultation.
  auto* lc = new QVBoxLayout(TabConsulta);
  auto* topo = new QHBoxLayout;
  Cmb_Criterio = new QComboBox(TabConsulta);
  Cmb_Criterio->setObjectName(QStringLiteral("Cmb_Criterio"));
  // The position of each item is the criterion number, so this order must agree with the ce
  // constants and with the pages added to Paineis_Consulta below.
  Cmb_Criterio->addItems({QStringLiteral("DATA EMISSÃO"), QStringLiteral("Nº CHEQUE"), QStringLiteral("VALOR"),
                          QStringLiteral("CONTA")});
  topo->addWidget(Cmb_Criterio);
  Paineis_Consulta = new QStackedWidget(TabConsulta);
  auto* datas = new QWidget;
  auto* ld = new QHBoxLayout(datas);
  ld->addWidget(new QLabel(QStringLiteral("DIGITE A DATA DE EMISSÃO"), datas));
  DT_Inicial = new plat::DBDateEdit(datas);
  DT_Final = new plat::DBDateEdit(datas);
  ld->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), datas));
  ld->addWidget(DT_Inicial);
  ld->addWidget(new QLabel(QStringLiteral("DATA FINAL"), datas));
  ld->addWidget(DT_Final);
  Edit_ConsultaNumero = new QLineEdit;
  Edit_ConsultaNumero->setPlaceholderText(QStringLiteral("DIGITE O Nº DO CHEQUE"));
  Edit_ConsultaValor = new plat::DBCurrencyEdit;
  Edit_ConsultaValor->setPlaceholderText(QStringLiteral("DIGITE O VALOR"));
  Edit_ConsultaConta = new QLineEdit;
  Edit_ConsultaConta->setPlaceholderText(QStringLiteral("DIGITE A CONTA"));
  // Page order must follow the items of Cmb_Criterio, since EscolheCriterio uses one index for
  // both.
  for (QWidget* w : {datas, static_cast<QWidget*>(Edit_ConsultaNumero), static_cast<QWidget*>(Edit_ConsultaValor),
                     static_cast<QWidget*>(Edit_ConsultaConta)})
    Paineis_Consulta->addWidget(w);
  topo->addWidget(Paineis_Consulta, 1);
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), TabConsulta);
  topo->addWidget(Bt_Localizar);
  lc->addLayout(topo);
  Grid_Consulta = new plat::DBGrid(TabConsulta);
  Grid_Consulta->setObjectName(QStringLiteral("Grid_Consulta"));
  Grid_Consulta->setDataSource(Dts_Consulta);
  Grid_Consulta->setColumns({{QStringLiteral("DTEMISSAO"), 10, QStringLiteral("DT EMISSÃO")},
                             {QStringLiteral("NUMCHEQUE"), 8, QStringLiteral("Nº CHEQUE")},
                             {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                             {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("DT VENCTO")},
                             {QStringLiteral("DESCRICAO"), 25, QStringLiteral("DESCRIÇÃO")},
                             {QStringLiteral("NOMECONTA"), 20, QStringLiteral("BANCO")},
                             {QStringLiteral("NOMECONTALANCAMENTO"), 20, QStringLiteral("CONTA LANÇAMENTO")}});
  lc->addWidget(Grid_Consulta, 1);
  auto* tc = new QHBoxLayout;
  Lb_QuantidadeConsulta = new QLabel(TabConsulta);
  Lb_ValorConsulta = new QLabel(TabConsulta);
  tc->addWidget(new QLabel(QStringLiteral("Quantidade"), TabConsulta));
  tc->addWidget(Lb_QuantidadeConsulta);
  tc->addWidget(new QLabel(QStringLiteral("Valor"), TabConsulta));
  tc->addWidget(Lb_ValorConsulta);
  tc->addStretch(1);
  lc->addLayout(tc);
  auto* popupConsulta = new QMenu(this);
  EstornarCheque = popupConsulta->addAction(QStringLiteral("Estornar Este Cheque"));
  Grid_Consulta->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Consulta, &QWidget::customContextMenuRequested, this, [this, popupConsulta](const QPoint& p) {
    AtualizaMenus();
    popupConsulta->popup(Grid_Consulta->mapToGlobal(p));
  });

  connect(ImprimirBradesco, &QAction::triggered, this, [this] { ImprimeChequeEmitido(true); });
  connect(ImprimirBrasil, &QAction::triggered, this, [this] { ImprimeChequeEmitido(false); });
  connect(LancarSelecionados, &QAction::triggered, this, [this] { LancarSelecionadosClick(); });
  connect(ApagarSelecionados, &QAction::triggered, this, [this] { ApagarSelecionadosClick(); });
  connect(AnularSelecionados, &QAction::triggered, this, [this] { AnularSelecionadosClick(); });
  connect(EstornarCheque, &QAction::triggered, this, [this] { EstornarClick(); });
  connect(Inserir, &QPushButton::clicked, this, [this] { InserirClick(); });
  connect(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Primeiro, &QPushButton::clicked, this, [this] { Tb_EmissaoCheque.First(); });
  connect(Anterior, &QPushButton::clicked, this, [this] { Tb_EmissaoCheque.Prior(); });
  connect(Proximo, &QPushButton::clicked, this, [this] { Tb_EmissaoCheque.Next(); });
  connect(Ultimo, &QPushButton::clicked, this, [this] { Tb_EmissaoCheque.Last(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(CB_MarcarTodos, &QCheckBox::clicked, this, [this](bool on) { MarcarTodos(on); });
  // Remembers the number as soon as the input is left, even if the cheque is later cancelled. Text
  // that is not a number converts to 0 and is ignored.
  connect(Edit_NumCheque, &QLineEdit::editingFinished, this, [this] {
    if (Edit_NumCheque->text().trimmed().toInt() > 0) UltimoNumeroCheque = Edit_NumCheque->text().trimmed().toInt();
  });
  connect(Cmb_Criterio, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheCriterio(i); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  // Enter in these three inputs starts the search. The date inputs are not connected, so a date
  // search is started with the button.
  for (QLineEdit* e : {Edit_ConsultaNumero, static_cast<QLineEdit*>(Edit_ConsultaValor), Edit_ConsultaConta})
    connect(e, &QLineEdit::returnPressed, this, [this] { LocalizarClick(); });
  // Runs before the page changes and can veto it by clearing Permite. The page tested is the one
  // being left.
  PageControl1->setChangingHandler([this](bool& Permite) {
    QWidget* atual = PageControl1->activePage();
    // With no account in the balance list there is nothing to work on, so the user is kept on the
    // balance or search page.
    if ((atual == TabSaldo || atual == TabConsulta) && tb_SaldoContas.IsEmpty()) {
      plat::ShowInformation(SemContas);
      Permite = false;
      return;
    }
    // The panel test limits the question to a cheque opened by Inserir or Alterar; a mere tick in
    // the grid does not hold the user back. After a yes the entry is cancelled before the page
    // changes, so no edit is left open on a hidden tab.
    if (atual == TabImpressao && EstaEditando(Tb_EmissaoCheque) && Painel_Entrada->isEnabled()) {
      if (!plat::AskYesNo(PerguntaEditando)) {
        Permite = false;
        return;
      }
      CancelarClick();
    }
  });
  // Each arrival on the search tab goes back to the issue date criterion and repeats the search,
  // so cheques posted meanwhile show up.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
    if (PageControl1->activePage() == TabConsulta) {
      EscolheCriterio(ceDataEmissao);
      LocalizarClick();
    }
  });

  // Opening.
  tb_Contas.Open();
  // Opening comes after all widgets and menu actions exist, because scrolling this dataset leads
  // to MostraContaAtual, which writes labels and enables actions.
  tb_SaldoContas.Open();
  // Called directly as well, so the title, totals and menus are set even when there is no account
  // to scroll to.
  MostraContaAtual();
  // The first search covers the last ten days and today, both ends included: opened on the 20th,
  // it runs from the 10th to the 20th.
  DT_Inicial->setDate(plat::Clock::Date().addDays(-10));
  DT_Final->setDate(plat::Clock::Date());
  TotalGeral();
  EstadoEdicao(false);
  // Blocked so that currentChanged does not start a search of its own; the criterion and the first
  // search are run explicitly below.
  PageControl1->blockSignals(true);
  PageControl1->setActivePage(TabConsulta);
  PageControl1->blockSignals(false);
  EscolheCriterio(ceDataEmissao);
  LocalizarClick();
  AplicaSkin(this);
  resize(1000, 600);
}

TFrmEmissaoCheques::~TFrmEmissaoCheques() { EsvaziaVariavelDoFormulario(this); }

// Account number of the current balance row, or 0 when the list is closed or empty. InserirClick
// takes 0 as a reason to refuse. An account without any balance record is not in the list, since
// the query joins the two tables.
int TFrmEmissaoCheques::ContaAtual() const {
  return tb_SaldoContas.Active() && !tb_SaldoContas.IsEmpty() ? tb_SaldoContas.FieldByName(QStringLiteral("NUMCONTA")).AsInteger()
                                                              : 0;
}

// Reloads the pending cheques for the current account and refreshes the title, totals and menus.
void TFrmEmissaoCheques::MostraContaAtual() {
  // Closing the dataset would discard a row under edit, so while one is open the list stays on the
  // account it was loaded for.
  if (EstaEditando(Tb_EmissaoCheque)) return;
  Tb_EmissaoCheque.Close();
  // The parameter has to be set while the dataset is closed, since it is read at Open.
  Tb_EmissaoCheque.ParamByName(QStringLiteral("PNUMCONTA")) = ContaAtual();
  Tb_EmissaoCheque.Open();
  Lb_TituloImpressao->setText(QStringLiteral("IMPRESSÃO DE CHEQUES - BANCO ") + S(tb_SaldoContas, "NOME") +
                              QStringLiteral(" CONTA Nº ") + S(tb_SaldoContas, "NUMCONTA"));
  TotaisPendentes();
  AtualizaMenus();
}

// Counts and sums the pending cheques through the display rows rather than by moving the cursor,
// so the current cheque, and an edit in progress, are not disturbed. With the dataset closed both
// totals show zero.
void TFrmEmissaoCheques::TotaisPendentes() {
  plat::Decimal total;
  int n = 0;
  if (Tb_EmissaoCheque.Active()) {
    const int iValor = Tb_EmissaoCheque.FieldByName(QStringLiteral("VALOR")).Index();
    for (int i = 0; i < Tb_EmissaoCheque.DisplayRowCount(); ++i) {
      // The row still being inserted is not a cheque yet, so it enters neither the count nor the
      // sum.
      if (Tb_EmissaoCheque.IsInsertRow(i)) continue;
      total += Tb_EmissaoCheque.DisplayValue(i, iValor).asDecimal();
      ++n;
    }
  }
  Lb_Quantidade->setText(QString::number(n));
  Lb_Valor->setText(Reais(total));
}

// Adds up the balances in the list. Each account contributes its own latest balance, so the total
// can mix dates: one account's from the 3rd with another's from the 5th.
void TFrmEmissaoCheques::TotalGeral() {
  plat::Decimal total;
  const int iSaldo = tb_SaldoContas.FieldByName(QStringLiteral("SALDOATUAL")).Index();
  for (int i = 0; i < tb_SaldoContas.DisplayRowCount(); ++i) total += tb_SaldoContas.DisplayValue(i, iSaldo).asDecimal();
  Lb_TotalGeral->setText(Reais(total));
}

// Rereads the balances and returns to the given account. Callers read the account number before
// this runs, because closing the dataset loses the position. With 0, or an account no longer
// listed, the current row is whatever the reopened list gives.
void TFrmEmissaoCheques::ReabreSaldos(int NumConta) {
  tb_SaldoContas.Close();
  tb_SaldoContas.Open();
  if (NumConta > 0) tb_SaldoContas.Locate(QStringLiteral("NUMCONTA"), NumConta);
  // Needed even if Locate did not move the cursor, since the pending cheques themselves may have
  // changed.
  MostraContaAtual();
  TotalGeral();
}

// Enables the menu actions from the state of the two lists. Printing, deleting and annulling need
// at least one pending row, and reversal needs a search result.
void TFrmEmissaoCheques::AtualizaMenus() {
  const bool temLinhas = Tb_EmissaoCheque.Active() && !Tb_EmissaoCheque.IsEmpty();
  for (QAction* a : {ImprimirBradesco, ImprimirBrasil, ApagarSelecionados, AnularSelecionados}) a->setEnabled(temLinhas);
  // Looks only at the current row, not at the marked ones. LancarSelecionadosClick checks the
  // account again for each marked cheque.
  LancarSelecionados->setEnabled(temLinhas &&
                                 Tb_EmissaoCheque.FieldByName(QStringLiteral("CONTALANCAMENTO")).AsInteger() > 0);
  EstornarCheque->setEnabled(Q_Consulta.Active() && !Q_Consulta.IsEmpty());
}

// Switches between browsing and typing. The grid is disabled while typing so the user cannot move
// off the row being edited, and an enabled Painel_Entrada is what the other methods read as "a
// cheque is being typed". CB_MarcarTodos stays enabled because MarcarTodos itself refuses to run
// during an edit.
void TFrmEmissaoCheques::EstadoEdicao(bool Editando) {
  for (QPushButton* b : {Inserir, Alterar, Deletar, Primeiro, Anterior, Proximo, Ultimo}) b->setEnabled(!Editando);
  Gravar->setEnabled(Editando);
  Cancelar->setEnabled(Editando);
  Grid_Cheques->setEnabled(!Editando);
  Painel_Entrada->setEnabled(Editando);
}

// Starts a new cheque on the current account with its defaults filled in. Nothing is stored until
// GravarClick.
void TFrmEmissaoCheques::InserirClick() {
  if (ContaAtual() <= 0) {
    plat::ShowInformation(SemContas);
    return;
  }
  EstadoEdicao(true);
  // The key comes from the database before the row exists. Cancelling the entry does not give it
  // back here, so gaps in the numbering are normal.
  const int chave = int(conexao_->execute("EXECUTE PROCEDURE INCREMENTA_EMISSAOCHEQUE").outputs["CODIGO"].asInt());
  // Raised just around Append, so that AfterInsert accepts this row, whose key is still null, and
  // goes on cancelling others.
  setProperty("inserindo", true);
  Tb_EmissaoCheque.Append();
  setProperty("inserindo", false);
  const QDate hoje = plat::Clock::Date();
  auto f = [&](const char* c) -> plat::Field& { return Tb_EmissaoCheque.FieldByName(QString::fromLatin1(c)); };
  f("CDEMISSAOCHEQUE").SetAsInteger(chave);
  f("DTEMISSAO").SetValue(hoje);
  f("DTVENCIMENTO").SetValue(hoje);
  f("NUMCONTA").SetAsInteger(ContaAtual());
  // Not printed, not posted and not annulled: the last two flags are what keeps the cheque in the
  // pending list when it is read again.
  f("IMPRESSO").SetAsString(QStringLiteral("N"));
  f("LANCADO").SetAsString(QStringLiteral("N"));
  f("CANCELADO").SetAsString(QStringLiteral("N"));
  // A new cheque starts marked, ready for the next print or posting.
  f("ACAO").SetAsString(QStringLiteral("S"));
  // After cheque 120 the entry opens with 121. The user can still overwrite it.
  if (UltimoNumeroCheque > 0) f("NUMCHEQUE").SetAsInteger(UltimoNumeroCheque + 1);
  PageControl1->blockSignals(true);
  PageControl1->setActivePage(TabImpressao);
  PageControl1->blockSignals(false);
  if (isVisible()) DT_Emissao->setFocus();
}

// Opens the current cheque in the entry panel. An empty list is refused first, as there would be
// no row to edit.
void TFrmEmissaoCheques::AlterarClick() {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  EstadoEdicao(true);
  Tb_EmissaoCheque.Edit();
  if (isVisible()) DT_Emissao->setFocus();
}

// Checks, posts and stores the cheque being typed, then offers to start another. Returns true only
// if the changes were stored; with no edit open, or a required field empty, it returns false.
bool TFrmEmissaoCheques::GravarClick() {
  if (!EstaEditando(Tb_EmissaoCheque)) return false;
  auto f = [&](const char* c) -> plat::Field& { return Tb_EmissaoCheque.FieldByName(QString::fromLatin1(c)); };
  // Only null counts as missing, so an amount of zero passes. The payee, the description and the
  // account to charge may stay empty.
  if (f("DTEMISSAO").IsNull() || f("VALOR").IsNull() || f("NUMCHEQUE").IsNull() || f("DTVENCIMENTO").IsNull()) {
    if (FrmPrincipal)
      FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral("Data, nº Cheque,Valor"));
    else
      plat::ShowWarning(QStringLiteral("Preencha os campos! (Data, nº Cheque,Valor)"));
    if (isVisible()) DT_Emissao->setFocus();
    return false;
  }
  // An emptied account input leaves no account to charge.
  if (f("CONTALANCAMENTO").AsInteger() <= 0) f("CONTALANCAMENTO").SetValue({});
  // Repeated here because the number may have been proposed by InserirClick and saved without the
  // input ever being edited. Saving 121 makes the next proposal 122.
  if (f("NUMCHEQUE").AsInteger() > 0) UltimoNumeroCheque = f("NUMCHEQUE").AsInteger();
  // Post completes the row in the local dataset, and GravaAlteracoes then sends it to the
  // database; the order cannot be swapped.
  Tb_EmissaoCheque.Post();
  const bool ok = GravaAlteracoes(Tb_EmissaoCheque);
  EstadoEdicao(false);
  TotaisPendentes();
  AtualizaMenus();
  // Answering yes goes straight into a new entry, which enables the panel again. A failed save
  // does not offer it.
  if (ok && plat::AskYesNo(QStringLiteral("Inserir outro?"))) InserirClick();
  return ok;
}

// Drops the edit in progress, locks the panel and recounts. It is also used when leaving the tab
// or closing the form, so it must work with no edit open.
void TFrmEmissaoCheques::CancelarClick() {
  if (EstaEditando(Tb_EmissaoCheque)) Tb_EmissaoCheque.Cancel();
  EstadoEdicao(false);
  TotaisPendentes();
}

// Deletes the current cheque, whatever its mark, and stores the deletion at once.
void TFrmEmissaoCheques::DeletarClick() {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio !!!"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar o registro?"))) {
    // A refusal also drops an unposted change on the row, such as a mark just ticked.
    if (EstaEditando(Tb_EmissaoCheque)) Tb_EmissaoCheque.Cancel();
    return;
  }
  Tb_EmissaoCheque.Delete();
  GravaAlteracoes(Tb_EmissaoCheque);
  TotaisPendentes();
}

// Sets or clears the mark on every pending cheque and returns to the first. The marks stay in the
// local dataset until some later action calls GravaAlteracoes. It does nothing while a row is
// under edit, since moving the cursor would disturb that row.
void TFrmEmissaoCheques::MarcarTodos(bool Marcar) {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty() || EstaEditando(Tb_EmissaoCheque)) return;
  for (Tb_EmissaoCheque.First(); !Tb_EmissaoCheque.Eof(); Tb_EmissaoCheque.Next()) {
    Tb_EmissaoCheque.Edit();
    Tb_EmissaoCheque.FieldByName(QStringLiteral("ACAO")).SetAsString(Marcar ? QStringLiteral("S") : QStringLiteral("N"));
    Tb_EmissaoCheque.Post();
  }
  Tb_EmissaoCheque.First();
}

// Shows a preview of each marked cheque in the layout of the chosen bank, one after another in
// list order. IMPRESSO is not tested, so marking a printed cheque again prints it again.
void TFrmEmissaoCheques::ImprimeChequeEmitido(bool Bradesco) {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty()) return;
  // Read once for the whole batch, as the same city goes on each cheque.
  const QString cidade = conexao_->scalar("SELECT FIRST 1 CIDADE FROM EMPRESA").asString();
  for (Tb_EmissaoCheque.First(); !Tb_EmissaoCheque.Eof(); Tb_EmissaoCheque.Next()) {
    if (S(Tb_EmissaoCheque, "ACAO") != QLatin1String("S")) continue;
    const TDadosImpressaoCheque dados{Tb_EmissaoCheque.FieldByName(QStringLiteral("VALOR")).AsDecimal(),
                                      Tb_EmissaoCheque.FieldByName(QStringLiteral("DTEMISSAO")).AsDate(),
                                      S(Tb_EmissaoCheque, "NOMINAL"), cidade};
    if (Bradesco)
      TFrmImpChequeBradesco(dados).Preview();
    else
      TFrmImpChequeBrasil(dados).Preview();
    // Once its preview returns, the cheque is unmarked and flagged as printed, so running the
    // action again does not repeat it. What the user did in the preview is not consulted.
    Tb_EmissaoCheque.Edit();
    Tb_EmissaoCheque.FieldByName(QStringLiteral("ACAO")).SetAsString(QStringLiteral("N"));
    Tb_EmissaoCheque.FieldByName(QStringLiteral("IMPRESSO")).SetAsString(QStringLiteral("S"));
    Tb_EmissaoCheque.Post();
  }
  // One call stores the flags of the whole batch.
  GravaAlteracoes(Tb_EmissaoCheque);
  AtualizaMenus();
}

// Posts the marked cheques of the account to the cash entries, then rereads balances and list.
void TFrmEmissaoCheques::LancarSelecionadosClick() {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty()) return;
  const int conta = ContaAtual();
  // The marks of the list are stored first; then the marked cheques with an account to charge
  // are posted together. Those without one stay marked.
  if (!GravaAlteracoes(Tb_EmissaoCheque)) return;
  // Collected first and handed over in one call. With three marked cheques, one of them without an
  // account, the vector holds two; with none left, nothing is posted.
  std::vector<TChequeEmitido> cheques;
  for (Tb_EmissaoCheque.First(); !Tb_EmissaoCheque.Eof(); Tb_EmissaoCheque.Next())
    if (S(Tb_EmissaoCheque, "ACAO") == QLatin1String("S") &&
        Tb_EmissaoCheque.FieldByName(QStringLiteral("CONTALANCAMENTO")).AsInteger() > 0)
      cheques.push_back(ChequeAtual(Tb_EmissaoCheque));
  if (!cheques.empty()) LancaChequesEmitidos(*conexao_, cheques);
  // Back to the same account, with balances and pending cheques read afresh.
  ReabreSaldos(conta);
}

// Annuls the marked cheques: the record is kept, but with CANCELADO 'S', no mark and an amount of
// zero. Zero is written rather than null, because null stands for an amount not filled in.
void TFrmEmissaoCheques::AnularSelecionadosClick() {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty()) return;
  for (Tb_EmissaoCheque.First(); !Tb_EmissaoCheque.Eof(); Tb_EmissaoCheque.Next()) {
    if (S(Tb_EmissaoCheque, "ACAO") != QLatin1String("S")) continue;
    Tb_EmissaoCheque.Edit();
    Tb_EmissaoCheque.FieldByName(QStringLiteral("ACAO")).SetAsString(QStringLiteral("N"));
    Tb_EmissaoCheque.FieldByName(QStringLiteral("CANCELADO")).SetAsString(QStringLiteral("S"));
    Tb_EmissaoCheque.FieldByName(QStringLiteral("VALOR")).SetValue(plat::Decimal());
    Tb_EmissaoCheque.Post();
  }
  GravaAlteracoes(Tb_EmissaoCheque);
  // Annulled cheques no longer meet the pending filter, so this reload takes them off the list.
  // The balances are not read again.
  MostraContaAtual();
}

// Deletes the marked cheques for good after one confirmation for the whole batch.
void TFrmEmissaoCheques::ApagarSelecionadosClick() {
  if (!Tb_EmissaoCheque.Active() || Tb_EmissaoCheque.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente apagar os cheques selecionados?"))) return;
  const int conta = ContaAtual();
  Tb_EmissaoCheque.First();
  // Delete leaves the cursor on the following row, so Next is called only for rows that are kept.
  // With A and B marked and C not, deleting A lands on B, deleting B lands on C, and Next then
  // reaches the end; a plain for loop would skip B.
  while (!Tb_EmissaoCheque.Eof()) {
    if (S(Tb_EmissaoCheque, "ACAO") == QLatin1String("S"))
      Tb_EmissaoCheque.Delete();
    else
      Tb_EmissaoCheque.Next();
  }
  GravaAlteracoes(Tb_EmissaoCheque);
  ReabreSaldos(conta);
}

// Makes a criterion current and shows its input page. Numbers outside the known range are ignored.
void TFrmEmissaoCheques::EscolheCriterio(int Criterio) {
  if (Criterio < 0 || Criterio > ceConta) return;
  // Only a real change closes the old result and empties the dates, number, account and totals.
  // Choosing the same criterion again keeps the typed dates and the list.
  if (Criterio != criterio_) {
    Q_Consulta.Close();
    DT_Inicial->setDate(QDate());
    DT_Final->setDate(QDate());
    Edit_ConsultaNumero->clear();
    Edit_ConsultaConta->clear();
    Lb_QuantidadeConsulta->clear();
    Lb_ValorConsulta->clear();
  }
  criterio_ = Criterio;
  Cmb_Criterio->setCurrentIndex(Criterio);
  Paineis_Consulta->setCurrentIndex(Criterio);
  AtualizaMenus();
}

// Checks the input of the current criterion, runs the search over posted cheques and totals the
// result. If the input is missing it returns false before touching Q_Consulta, so the previous
// result stays on screen.
bool TFrmEmissaoCheques::LocalizarClick() {
  // Each search is limited to posted cheques; pending ones are on the other tab.
  plat::Params p{{"PLANCADO", "S"}};
  switch (criterio_) {
    case ceDataEmissao:
      if (DT_Inicial->isBlank() || DT_Final->isBlank()) {
        plat::ShowInformation(QStringLiteral("Digite a data [inicial] e [final]"));
        return false;
      }
      p.push_back({"PDTINICIAL", DT_Inicial->date()});
      p.push_back({"PDTFINAL", DT_Final->date()});
      break;
    case ceNumCheque:
      if (Edit_ConsultaNumero->text().trimmed().isEmpty()) {
        plat::ShowInformation(QStringLiteral("Digite o nº do [cheque]!"));
        return false;
      }
      p.push_back({"PNUMCHEQUE", Edit_ConsultaNumero->text().trimmed().toInt()});
      break;
    case ceValor:
      // An empty amount and one of zero or less are both refused.
      if (!Edit_ConsultaValor->value() || *Edit_ConsultaValor->value() <= plat::Decimal()) {
        plat::ShowInformation(QStringLiteral("Digite o [Valor]!"));
        return false;
      }
      p.push_back({"PVALOR", *Edit_ConsultaValor->value()});
      break;
    default:
      if (Edit_ConsultaConta->text().trimmed().isEmpty()) {
        plat::ShowInformation(QStringLiteral("Digite a [CONTA]!"));
        return false;
      }
      p.push_back({"PCONTA", Edit_ConsultaConta->text().trimmed().toInt()});
      // Goes with the extra CANCELADO test of the account clause; the other clauses do not have
      // this parameter.
      p.push_back({"PCANCELADO", "N"});
      break;
  }
  Q_Consulta.Close();
  // The text must be set before the parameters are filled, since they belong to the statement.
  // Only fixed clauses are joined here; what the user typed goes in as parameter values.
  Q_Consulta.SetCommandText(QStringLiteral("SELECT * FROM EMISSAOCHEQUE WHERE ") + CondicaoConsultaEmitido(criterio_) +
                            QStringLiteral(" ORDER BY DTEMISSAO,NUMCHEQUE"));
  for (const plat::Param& x : p) Q_Consulta.ParamByName(QString::fromStdString(x.name)) = x.value;
  Q_Consulta.Open();
  plat::Decimal total;
  for (Q_Consulta.First(); !Q_Consulta.Eof(); Q_Consulta.Next())
    total += Q_Consulta.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  // The summing loop leaves the cursor at the end, so it is put back on the first cheque, the one
  // a reversal would act on.
  Q_Consulta.First();
  Lb_QuantidadeConsulta->setText(QString::number(Q_Consulta.RecordCount()));
  Lb_ValorConsulta->setText(Reais(total));
  AtualizaMenus();
  return true;
}

void TFrmEmissaoCheques::EstornarClick() {
  // Only a found cheque can be reversed.
  if (!Q_Consulta.Active() || Q_Consulta.IsEmpty()) return;
  // The cheque is copied out of the result before the call. The search is then repeated and the
  // balances reread, so the screen reflects the reversal.
  EstornaChequeEmitido(*conexao_, ChequeAtual(Q_Consulta));
  LocalizarClick();
  ReabreSaldos(ContaAtual());
}

// Keyboard shortcuts of the form. Insert, change and delete work only when no cheque is being
// typed, save and cancel only when one is. A shortcut that does not apply is still marked handled;
// keys not listed are passed on.
void TFrmEmissaoCheques::formKeyDown(plat::FormKey& Key) {
  const bool editando = EstaEditando(Tb_EmissaoCheque) && Painel_Entrada->isEnabled();
  // Enter in a grid moves its selected column one to the right, from the last back to the first.
  if (Key.isEnter() && Tb_EmissaoCheque.Active()) {
    for (plat::DBGrid* g : {Grid_Saldo, Grid_Cheques, Grid_Consulta}) {
      if (!g->hasFocus()) continue;
      const QModelIndex i = g->currentIndex();
      const int colunas = g->model()->columnCount();
      // With 9 columns, column 8 goes to (8 + 1) % 9 = 0 on the same row. With no current cell the
      // row is -1, so max brings it to 0 and the first cell is selected.
      if (colunas > 0) g->setCurrentIndex(g->model()->index(std::max(0, i.row()), i.isValid() ? (i.column() + 1) % colunas : 0));
      Key.handled = true;
      return;
    }
  }
  switch (Key.key) {
    case Qt::Key_F4: if (!editando) InserirClick(); break;
    case Qt::Key_F5: if (!editando) AlterarClick(); break;
    case Qt::Key_F6: if (!editando) DeletarClick(); break;
    case Qt::Key_F7: if (editando) GravarClick(); break;
    case Qt::Key_F8: if (editando) CancelarClick(); break;
    case Qt::Key_Escape: close(); break;
    default: return;
  }
  Key.handled = true;
}

// Asks before closing over a half-typed cheque; a no keeps the form open. CanClose is left as
// received in the other cases, and a mark merely ticked in the grid raises no question.
void TFrmEmissaoCheques::formCloseQuery(bool& CanClose) {
  if (!(EstaEditando(Tb_EmissaoCheque) && Painel_Entrada->isEnabled())) return;
  if (!plat::AskYesNo(PerguntaEditando)) {
    CanClose = false;
    return;
  }
  CancelarClick();
}
