/*
 * Enters the cheques of one order in a modal dialog that works directly on the caller's cheque and
 * order datasets. LancaCheques loads the order's cheques and shows the dialog, which switches
 * between browsing and typing one cheque. Saving a cheque writes it at once, while closing the
 * order's cheques also writes the order and, if already settled, its receipt. The running sum
 * total_ links these steps: TotalCheques refreshes it, and the comparison, the closing and the
 * exit adjustment read it. Differences between kinds of caller come from a set of switches,
 * TVarianteCheque.
 */
#include "norvane/receivables/UCadCheque2.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UCadBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

using plat::Decimal;

TChamadorCheque::~TChamadorCheque() = default;

namespace {

// The columns a cheque must have before it may be stored. The error text in BT_GRAVARClick names
// the same six, so a change here needs one there.
const QString kCampos[] = {QStringLiteral("EMITENTE"), QStringLiteral("VALOR"),  QStringLiteral("CDBANCO"),
                           QStringLiteral("AGENCIA"),  QStringLiteral("CONTA"), QStringLiteral("NUMERO")};

// A null amount reads as zero, so a blank value adds nothing to a sum and can be compared like any
// other.
Decimal ValorDe(const plat::ClientDataSet& ds, const QString& campo) {
  const plat::Field& f = ds.FieldByName(campo);
  return f.IsNull() ? Decimal() : f.AsDecimal();
}

}  // namespace

// ---- Variants -------------------------------------------------------------------------------------

TVarianteCheque VarianteChequePedido() { return {}; }

// Begins with the default switches and sets those this caller needs. Among them, a new cheque
// needs an open cash day, the CPF/CNPJ is read from the database instead of asked from the caller,
// and the bearer is overwritten with the issuer each time the issuer field is left.
TVarianteCheque VarianteChequeOS() {
  TVarianteCheque v;
  v.ConfereCaixaAoInserir = true;
  v.LeCpfDoCliente = true;
  v.CompensadoAoInserir = false;
  v.GravarHabilitaEncerrar = false;
  v.AlterarFocaValor = true;
  v.PortadorSempreEmitente = true;
  v.OfereceGravarNaObservacao = true;
  v.FocoSairQuandoEncerrado = false;
  v.TextoApagar = QStringLiteral("APAGAR ESTE CHEQUE");
  v.AtalhoApagar = false;
  v.SetimoPainel = QStringLiteral("<Ctrl+Del> Apagar Este Cheque");
  v.RecebimentoSomenteLeitura = true;
  return v;
}

// ---- Plain rules ----------------------------------------------------------------------------------

bool ChequePreenchido(const plat::ClientDataSet& Tb_Cheque) {
  // One empty column is enough to refuse the cheque. Bearer, dates and the CPF/CNPJ fields are not
  // in the list and may stay blank.
  for (const QString& c : kCampos)
    if (Tb_Cheque.FieldByName(c).AsString().isEmpty()) return false;
  return true;
}

void PreparaTbCheque(plat::ClientDataSet& Tb_Cheque, plat::ClientDataSet& tb_Banco,
                     plat::ClientDataSet& Tb_SituacaoCheque) {
  // The dataset is only prepared here. LancaCheques gives PCDRECEBIMENTO its value and opens it.
  Tb_Cheque.SetCommandText(QStringLiteral("SELECT * FROM CHEQUE WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
  Tb_Cheque.SetUpdateTable(QStringLiteral("CHEQUE"));
  Tb_Cheque.AddLookupField(QStringLiteral("NOMEBANCO"), QStringLiteral("CDBANCO"), &tb_Banco, QStringLiteral("CDBANCO"),
                           QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  Tb_Cheque.AddLookupField(QStringLiteral("NOMESITUACAO"), QStringLiteral("CDSITUACAO"), &Tb_SituacaoCheque,
                           QStringLiteral("CDSITUACAO"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 20);
  // An incomplete cheque is never stored: posted by the order window (its own save), it is dropped.
  Tb_Cheque.BeforePost = [](plat::ClientDataSet& ds) {
    if (ChequePreenchido(ds)) return;
    // Cancel discards the row being typed, and the exception then stops the Post that called this
    // handler, which would otherwise carry on with a row no longer in edit. BT_GRAVARClick makes
    // the same test beforehand, so there the user gets a message instead.
    ds.Cancel();
    throw plat::Abort();
  };
}

// 11 is a CPF in digits, 14 a masked CPF or a CNPJ in digits, and 18 a masked CNPJ. Only the
// length is judged.
bool TamanhoCpfCnpj(const QString& Texto) {
  const auto n = Texto.size();
  return n == 11 || n == 14 || n == 18;
}

// Returns an empty text when the input is acceptable and the message to show otherwise. An empty
// field is acceptable, since the document number is optional. The length is tested first, which
// keeps the position tests below inside the text.
QString ConfereCpfCnpj(const QString& s) {
  if (s.isEmpty()) return {};
  const auto n = s.size();
  if (!TamanhoCpfCnpj(s)) return QStringLiteral("CPF ou CNPJ inválido!");
  // Positions below are counted from 1, as the masks are written.
  auto em = [&](int pos, char c) { return s.at(pos - 1) == QLatin1Char(c); };
  // In 123.456.789-09 the dots stand at 4 and 8 and the dash at 12, which makes it a masked CPF.
  // The mask is taken off before the digits are checked.
  const bool mascaraCpf = n == 14 && em(4, '.') && em(8, '.') && em(12, '-');
  if ((n == 11 && !ValidaCPF(s)) || (mascaraCpf && !ValidaCPF(TiraMascaraCPF(s)))) return QStringLiteral("CPF inválido!");
  // In 12.345.678/0001-95 the dots stand at 3 and 7, the slash at 11 and the dash at 16.
  const bool mascaraCnpj = n == 18 && em(3, '.') && em(7, '.') && em(11, '/') && em(16, '-');
  // A CPF with its mask and a CNPJ without one both have 14 characters. The dot at position 4
  // tells them apart: without it the text is checked as a CNPJ.
  if ((n == 14 && !em(4, '.') && !ValidaCNPJ(s)) || (mascaraCnpj && !ValidaCNPJ(TiraMascaraCNPJ(s))))
    return QStringLiteral("CNPJ inválido!");
  // A 14- or 18-character text of neither shape is no CPF or CNPJ at all: refused like a wrong length.
  const bool cnpjSemMascara = n == 14 && !em(4, '.');
  if (!(n == 11 || mascaraCpf || cnpjSemMascara || mascaraCnpj)) return QStringLiteral("CPF ou CNPJ inválido!");
  return {};
}

// The result describes the cheques against the amount expected in cheques. With 200.00 expected, a
// total of 150.00 gives Menor, 250.00 gives Maior and 200.00 is accepted. An expected amount of
// zero means there is nothing to compare with, so any total is accepted.
TConferenciaCheques ConfereTotal(const Decimal& Total, const Decimal& ValorEmCheque) {
  if (Total == ValorEmCheque || ValorEmCheque == Decimal()) return TConferenciaCheques::Aceita;
  return ValorEmCheque > Total ? TConferenciaCheques::Menor : TConferenciaCheques::Maior;
}

QString MensagemTotalMenor(const Decimal& Total, const Decimal& ValorEmCheque) {
  return QStringLiteral("Valor total do(s) cheque(s) (R$") + FormataValor(Total, 2) +
         QStringLiteral(") é menor que o valor em cheque! (R$") + FormataValor(ValorEmCheque, 2) + QStringLiteral(").");
}

QString MensagemTotalMaior(const Decimal& Total, const Decimal& ValorEmCheque) {
  return QStringLiteral("Valor total do(s) cheque(s) (R$") + FormataValor(Total, 2) +
         QStringLiteral(") é maior que o valor em cheque! (R$") + FormataValor(ValorEmCheque, 2) + QStringLiteral(").") +
         QChar(13) + QStringLiteral("Deseja realmente encerrar o cadastro dos cheques?");
}

// ---- The dialog -----------------------------------------------------------------------------------

TFrmCadCheque2::TFrmCadCheque2(TChamadorCheque& Chamador, QWidget* parent)
    : TFrmCadCheque2(Chamador, VarianteChequePedido(), parent) {}

// The dialog uses the caller's connection and datasets throughout its life, so they must outlive
// it. monta has to run before estadoNavegacao, which already switches the buttons and panels that
// monta creates.
TFrmCadCheque2::TFrmCadCheque2(TChamadorCheque& Chamador, const TVarianteCheque& Variante, QWidget* parent)
    : plat::Form(parent),
      Q_CPFCLIENTE(&Chamador.ConexaoCheques(), QStringLiteral("Q_CPFCLIENTE")),
      chamador_(Chamador),
      variante_(Variante) {
  setObjectName(QStringLiteral("FrmCadCheque2"));
  setCaption(QStringLiteral("LANÇAMENTO DE CHEQUES"));
  setWindowFlag(Qt::Tool);
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  Q_CPFCLIENTE.SetCommandText(QStringLiteral("SELECT CPF_CNPJ FROM CLIENTE WHERE CDCLIENTE=:PCDCLIENTE"));
  monta();
  estadoNavegacao();
}

TFrmCadCheque2::~TFrmCadCheque2() {
  desmontando_ = true;  // the fields losing their focus now are not being left by the user
  // The controls go before the data sources they follow.
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
  delete Dts_Cheque;
  delete Dts_Banco;
}

// Creates the two data sources first, since the grid and the fields are bound to them as they are
// built. Lambdas connected early, such as the title click that uses Painel_Entrada, read the
// members when they run, so they may name controls created further down.
void TFrmCadCheque2::monta() {
  Dts_Cheque = new plat::DataSource(&chamador_.Tb_Cheque(), this);
  Dts_Banco = new plat::DataSource(&chamador_.tb_Banco(), this);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 0);

  DBGrid1 = new plat::DBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setDataSource(Dts_Cheque);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setToolTip(QStringLiteral("Clique com o botão direito do mouse para mais opções"));
  plat::GridColumn avista{QStringLiteral("AVISTA"), 7, QStringLiteral("AVISTA *")};
  avista.checkBox = true;
  DBGrid1->setColumns({{QStringLiteral("EMITENTE"), 30, QStringLiteral("EMITENTE *")},
                       {QStringLiteral("PORTADOR"), 30, QStringLiteral("PORTADOR *")},
                       {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR *")},
                       {QStringLiteral("NOMEBANCO"), 20, QStringLiteral("BANCO *")},
                       {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGÊNCIA *")},
                       {QStringLiteral("CONTA"), 8, QStringLiteral("CONTA *")},
                       {QStringLiteral("NUMERO"), 8, QStringLiteral("Nº CHEQUE *")},
                       {QStringLiteral("DATAVENCIMENTO"), 10, QStringLiteral("DT. VENC. *")},
                       avista,
                       {QStringLiteral("NOMESITUACAO"), 15, QStringLiteral("SITUAÇÃO *")},
                       {QStringLiteral("ALINEA"), 6, QStringLiteral("ALÍNEA *")},
                       {QStringLiteral("DATARECEBIMENTO"), 10, QStringLiteral("DT. RECEB. *")},
                       {QStringLiteral("OBSERVACAO"), 30, QStringLiteral("OBSERVAÇÃO *")},
                       {QStringLiteral("CPFCNPJEMITENTE"), 18, QStringLiteral("CPF/CNPJ EMITENTE *")},
                       {QStringLiteral("CPFCNPJPORTADOR"), 18, QStringLiteral("CPF/CNPJ PORTADOR *")}});
  raiz->addWidget(DBGrid1, 1);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Apagarestecheque1 = PopupMenu1->addAction(variante_.TextoApagar);
  Apagarestecheque1->setObjectName(QStringLiteral("Apagarestecheque1"));
  if (variante_.AtalhoApagar) {
    Apagarestecheque1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Apagarestecheque1->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the dialog as well as to the menu, so that Ctrl+Del works while the
    // popup is closed.
    addAction(Apagarestecheque1);
  }
  connect(Apagarestecheque1, &QAction::triggered, this, [this] { Apagarestecheque1Click(); });
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The item's state is set just before the menu opens. The shortcut does not pass through here,
    // so Apagarestecheque1Click tests for an empty list itself.
    Apagarestecheque1->setEnabled(!chamador_.Tb_Cheque().IsEmpty());
    PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
  });
  // A double click does the same as the Alterar button and obeys its enabled state.
  connect(DBGrid1, &plat::DataGrid::rowDoubleClicked, this, [this] {
    if (!chamador_.Tb_Cheque().IsEmpty() && BT_ALTERAR->isEnabled()) BT_ALTERARClick();
  });
  connect(DBGrid1, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    QString base;
    BuscaNaGrade(chamador_.Tb_Cheque(), campo, ColunaBuscaAtiva, base, base, Painel_Entrada, DBGrid1);
  });

  auto* totais = new QHBoxLayout;
  totais->addStretch(1);
  Lb_TotalCheques = new QLabel(QStringLiteral("TOTAL DOS CHEQUES:"), this);
  Lb_ValorTotal = new QLabel(this);
  Lb_ValorTotal->setObjectName(QStringLiteral("Lb_ValorTotal"));
  totais->addWidget(Lb_TotalCheques);
  totais->addWidget(Lb_ValorTotal);
  raiz->addLayout(totais);

  // The entry panel, in tab order.
  Painel_Entrada = new plat::Panel(this);
  Painel_Entrada->setObjectName(QStringLiteral("Painel_Entrada"));
  auto* g = new QGridLayout(Painel_Entrada);
  int linha = 0;
  auto poe = [&](const QString& rotulo, QWidget* w) {
    g->addWidget(new QLabel(rotulo, Painel_Entrada), linha, 0);
    g->addWidget(w, linha, 1);
    ++linha;
  };
  // A control of the entry panel bound to a column of the cheque.
  auto liga = [&]<class T>(T* c, const char* nome, const char* campo) {
    c->setObjectName(QString::fromLatin1(nome));
    c->setDataSource(Dts_Cheque);
    c->setDataField(QString::fromLatin1(campo));
    return c;
  };
  auto edit = [&](const char* nome, const char* campo, int largura) {
    auto* e = liga(new plat::DBEdit(Painel_Entrada), nome, campo);
    e->setCharCase(plat::CharCase::Upper);
    e->setMaxLength(largura);
    return e;
  };
  CB_AVISTA = liga(new plat::DBCheckBox(QStringLiteral("A VISTA"), Painel_Entrada), "CB_AVISTA", "AVISTA");
  // The box carries its own caption, so it takes a grid row without a label and advances the row
  // counter itself instead of through poe.
  g->addWidget(CB_AVISTA, linha++, 1);
  EDIT_VALOR = liga(new plat::DBCurrencyEdit(Painel_Entrada), "EDIT_VALOR", "VALOR");
  poe(QStringLiteral("VALOR"), EDIT_VALOR);
  EDIT_CPFCNPJEMITENTE = edit("EDIT_CPFCNPJEMITENTE", "CPFCNPJEMITENTE", 18);
  poe(QStringLiteral("CPF/CNPJ EMITENTE"), EDIT_CPFCNPJEMITENTE);
  EDIT_EMITENTE = edit("EDIT_EMITENTE", "EMITENTE", 50);
  poe(QStringLiteral("NOME DO EMITENTE"), EDIT_EMITENTE);
  EDIT_CPFCNPJPORTADOR = edit("EDIT_CPFCNPJPORTADOR", "CPFCNPJPORTADOR", 18);
  poe(QStringLiteral("CPF/CNPJ PORTADOR"), EDIT_CPFCNPJPORTADOR);
  EDIT_PORTADOR = edit("EDIT_PORTADOR", "PORTADOR", 50);
  poe(QStringLiteral("PORTADOR"), EDIT_PORTADOR);
  LKP_BANCO = liga(new plat::DBLookupCombo(Painel_Entrada), "LKP_BANCO", "CDBANCO");
  LKP_BANCO->setToolTip(QStringLiteral("Escolha o Banco"));
  LKP_BANCO->setLookup(Dts_Banco, QStringLiteral("CDBANCO"), QStringLiteral("DESCRICAO"));
  LKP_BANCO->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupBanco = new QMenu(this);
  PopupBanco->setObjectName(QStringLiteral("PopupBanco"));
  CadastrarBanco1 = PopupBanco->addAction(QStringLiteral("Cadastrar Banco"));
  CadastrarBanco1->setObjectName(QStringLiteral("CadastrarBanco1"));
  connect(CadastrarBanco1, &QAction::triggered, this, [this] { CadastrarBanco1Click(); });
  connect(LKP_BANCO, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupBanco->popup(LKP_BANCO->mapToGlobal(p)); });
  poe(QStringLiteral("BANCO"), LKP_BANCO);
  EDIT_AGENCIA = edit("EDIT_AGENCIA", "AGENCIA", 10);
  poe(QStringLiteral("AGÊNCIA"), EDIT_AGENCIA);
  EDIT_CONTA = edit("EDIT_CONTA", "CONTA", 8);
  poe(QStringLiteral("CONTA"), EDIT_CONTA);
  EDIT_NUMERO = edit("EDIT_NUMERO", "NUMERO", 8);
  poe(QStringLiteral("Nº CHEQUE"), EDIT_NUMERO);
  EDIT_RECEBIMENTO = liga(new plat::DBDateEdit(Painel_Entrada), "EDIT_RECEBIMENTO", "DATARECEBIMENTO");
  // The date comes from the cash day when a cheque is inserted. Qt keeps a child's own disabled
  // state, so enabling Painel_Entrada later does not open this field.
  EDIT_RECEBIMENTO->setEnabled(false);
  if (variante_.RecebimentoSomenteLeitura) EDIT_RECEBIMENTO->setReadOnly(true);
  poe(QStringLiteral("RECEBIMENTO"), EDIT_RECEBIMENTO);
  EDIT_VENCIMENTO = liga(new plat::DBDateEdit(Painel_Entrada), "EDIT_VENCIMENTO", "DATAVENCIMENTO");
  poe(QStringLiteral("VENCIMENTO"), EDIT_VENCIMENTO);
  EDIT_OBSERVACAO = edit("EDIT_OBSERVACAO", "OBSERVACAO", 80);
  poe(QStringLiteral("OBSERVAÇÃO"), EDIT_OBSERVACAO);
  raiz->addWidget(Painel_Entrada);

  auto* botoes = new QHBoxLayout;
  auto botao = [&](const char* nome, const char* texto, void (TFrmCadCheque2::*clique)()) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    // Without auto-default, Enter in a field does not press one of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, clique] { (this->*clique)(); });
    botoes->addWidget(b);
    return b;
  };
  BT_INSERIR = botao("BT_INSERIR", "&Inserir", &TFrmCadCheque2::BT_INSERIRClick);
  BT_ALTERAR = botao("BT_ALTERAR", "&Alterar", &TFrmCadCheque2::BT_ALTERARClick);
  BT_GRAVAR = botao("BT_GRAVAR", "&Gravar", &TFrmCadCheque2::BT_GRAVARClick);
  BT_CANCELAR = botao("BT_CANCELAR", "&Cancelar", &TFrmCadCheque2::BT_CANCELARClick);
  BT_ENCERRAR = botao("BT_ENCERRAR", "&Encerrar", &TFrmCadCheque2::BT_ENCERRARClick);
  BT_SAIR = botao("BT_SAIR", "&Sair", &TFrmCadCheque2::BT_SAIRClick);
  raiz->addLayout(botoes);

  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setPanels({QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F7> Gravar"),
                         QStringLiteral("<F8> Cancelar"), QStringLiteral("<F9> Encerrar"), QStringLiteral("<F2> Emitente"),
                         variante_.SetimoPainel, QStringLiteral("<Ctrl + B> Efetuar Busca")});
  raiz->addWidget(StatusBar1);

  // Leaving fields, the CPF/CNPJ colours, the bank list's Down key.
  for (QWidget* w : {static_cast<QWidget*>(EDIT_EMITENTE), static_cast<QWidget*>(EDIT_CPFCNPJEMITENTE),
                     static_cast<QWidget*>(EDIT_CPFCNPJPORTADOR), static_cast<QWidget*>(EDIT_OBSERVACAO),
                     static_cast<QWidget*>(EDIT_RECEBIMENTO), static_cast<QWidget*>(LKP_BANCO)})
    w->installEventFilter(this);
  // textChanged also fires when the text is set by code, so the colour follows the current cheque
  // as well as the typing.
  for (plat::DBEdit* e : {EDIT_CPFCNPJEMITENTE, EDIT_CPFCNPJPORTADOR})
    connect(e, &QLineEdit::textChanged, this, [this, e] { pintaCpfCnpj(e); });
  // clicked comes from the user's action and not from a state set by code, so moving to another
  // cheque does not rewrite its due date. confereVencimento reads AVISTA from the row, so the box
  // must have written it there by then.
  connect(CB_AVISTA, &QCheckBox::clicked, this, [this] { CB_AVISTAClick(); });
  resize(900, 560);
}

bool TFrmCadCheque2::editando() const { return EstaEditando(chamador_.Tb_Cheque()); }

// Reads the order, not the cheque; a null amount counts as zero.
Decimal TFrmCadCheque2::campoDecimal(const QString& Campo) const { return ValorDe(chamador_.Tb_PedidoVenda(), Campo); }

// The state with no cheque being typed. BT_ALTERAR and BT_ENCERRAR are left untouched because they
// depend on there being cheques; callers follow with habilitaPorCheques.
void TFrmCadCheque2::estadoNavegacao() {
  BT_INSERIR->setEnabled(true);
  BT_GRAVAR->setEnabled(false);
  BT_CANCELAR->setEnabled(false);
  DBGrid1->setEnabled(true);
  Painel_Entrada->setEnabled(false);
  CB_AVISTA->setEnabled(false);
}

// The grid is switched off so the current row cannot change under the cheque being typed. Closing
// the order's cheques is blocked until the row is saved or cancelled.
void TFrmCadCheque2::estadoEdicao() {
  for (QWidget* b : {BT_INSERIR, BT_ALTERAR, BT_ENCERRAR}) b->setEnabled(false);
  BT_GRAVAR->setEnabled(true);
  BT_CANCELAR->setEnabled(true);
  DBGrid1->setEnabled(false);
  Painel_Entrada->setEnabled(true);
  CB_AVISTA->setEnabled(true);
}

void TFrmCadCheque2::habilitaPorCheques() {
  const bool cheques = !chamador_.Tb_Cheque().IsEmpty();
  BT_ALTERAR->setEnabled(cheques);
  BT_ENCERRAR->setEnabled(cheques);
}

void TFrmCadCheque2::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  FormActivate();
}

// Runs each time the dialog is shown and picks its state from CHEQUESENCERRADO. For an order
// without cheques it starts the first one right away. The test of BT_INSERIR keeps that from
// happening when the cheques are closed, since the branch above has disabled the button.
void TFrmCadCheque2::FormActivate() {
  if (chamador_.Tb_PedidoVenda().FieldByName(QStringLiteral("CHEQUESENCERRADO")).AsString() != QLatin1String("S")) {
    estadoNavegacao();
    habilitaPorCheques();
  } else {
    // The order's cheques are closed: a view of them and nothing else.
    for (QWidget* w : {BT_INSERIR, BT_ALTERAR, BT_GRAVAR, BT_CANCELAR, BT_ENCERRAR}) w->setEnabled(false);
    DBGrid1->setEnabled(false);
    Painel_Entrada->setEnabled(false);
    CB_AVISTA->setEnabled(false);
    if (variante_.FocoSairQuandoEncerrado) BT_SAIR->setFocus();
  }
  TotalCheques();
  if (chamador_.Tb_Cheque().IsEmpty() && BT_INSERIR->isEnabled()) BT_INSERIRClick();
}

// Adds up the cheques by walking the dataset, then returns to the row that was current. The walk
// is skipped during an edit because leaving the row would disturb what is being typed, and the
// last sum is kept. With saved cheques of 100.00 and 50.50 it stays 150.50 while a third is typed.
// An inactive dataset gives zero.
Decimal TFrmCadCheque2::TotalCheques() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  Decimal total;
  if (ch.Active() && !editando()) {
    const plat::ClientDataSet::Bookmark marca = ch.GetBookmark();
    // Controls are disabled so the grid and the fields do not follow the walk, and enabled again
    // only after the bookmark has restored the row.
    ch.DisableControls();
    for (ch.First(); !ch.Eof(); ch.Next()) total += ValorDe(ch, QStringLiteral("VALOR"));
    ch.GotoBookmark(marca);
    ch.EnableControls();
  } else if (ch.Active()) {
    total = total_;  // a row being typed is not counted until it is saved
  }
  total_ = total;
  Lb_ValorTotal->setText(QString::fromStdString(total.toBr(2, true)));
  return total;
}

bool TFrmCadCheque2::CamposPreenchidos() const { return ChequePreenchido(chamador_.Tb_Cheque()); }

// Compares total_ as it stands, so TotalCheques must be called first. A total below the expected
// amount always refuses, while one above it leaves the decision to the user.
bool TFrmCadCheque2::ConfereTotalCheques() {
  const Decimal v = campoDecimal(QStringLiteral("VALOREMCHEQUE"));
  switch (ConfereTotal(total_, v)) {
    case TConferenciaCheques::Aceita:
      return true;
    case TConferenciaCheques::Menor:
      plat::ShowWarning(MensagemTotalMenor(total_, v));
      return false;
    case TConferenciaCheques::Maior:
      return plat::AskYesNo(MensagemTotalMaior(total_, v), plat::DialogKind::Information);
  }
  return false;
}

// Raises the order's cheque amount to the sum of the cheques and never lowers it. With a sum of
// 150.00 an amount of 100.00 becomes 150.00, but one of 200.00 stays.
void TFrmCadCheque2::AjustaValorEmCheque() {
  plat::ClientDataSet& h = chamador_.Tb_PedidoVenda();
  if (!(campoDecimal(QStringLiteral("VALOREMCHEQUE")) < total_)) return;
  // If the caller was already editing the order, that edit is left open for the caller to finish;
  // otherwise it is opened and posted here.
  const bool jaEditando = EstaEditando(h);
  if (!jaEditando) h.Edit();
  h.FieldByName(QStringLiteral("VALOREMCHEQUE")).SetAsDecimal(total_);
  if (!jaEditando) h.Post();  // in the caller's cache: its own save stores it
}

void TFrmCadCheque2::fechaEAbreCaixa() {
  // The close action is Free, so nothing of the dialog is used after this call.
  close();
  if (FrmPrincipal) FrmPrincipal->Abertura_Fechamento_DiarioClick();
}

// Starts a new cheque and fills in what is already known: key, customer, names, document numbers
// and dates. The row stays in edit until it is saved or cancelled.
void TFrmCadCheque2::BT_INSERIRClick() {
  std::optional<QDate> dia = chamador_.DataCaixaAberto();
  if (variante_.ConfereCaixaAoInserir && !dia) {
    plat::ShowWarning(QStringLiteral("Não existe caixa aberto! Abra o caixa antes de lançar um cheque."));
    // Shown just now (the first cheque of the order starts as the dialog opens): closed once it is up.
    if (isVisible())
      fechaEAbreCaixa();
    else
      QTimer::singleShot(0, this, [this] { fechaEAbreCaixa(); });
    return;
  }
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  plat::ClientDataSet& h = chamador_.Tb_PedidoVenda();
  // Taken before Append, after which the new row would count as well.
  const bool primeiro = ch.IsEmpty();
  // The key is fetched before the row is started, so a failure here leaves no half-made cheque in
  // the dataset.
  plat::Statement proc = chamador_.ConexaoCheques().prepare("EXECUTE PROCEDURE SP_GEN_CHEQUE_ID");
  const plat::Value chave = proc.execute().outputs["ID"];
  ch.Append();
  ch.FieldByName(QStringLiteral("CDCHEQUE")).SetValue(chave);
  ch.FieldByName(QStringLiteral("AVISTA")).SetAsString(QStringLiteral("S"));
  // The first cheque proposes the whole amount expected in cheques. With 300.00 on the order it
  // starts at 300.00, and later cheques start without a value.
  if (primeiro) ch.FieldByName(QStringLiteral("VALOR")).SetValue(h.FieldByName(QStringLiteral("VALOREMCHEQUE")).AsValue());
  // With no customer code the names and document numbers stay blank for the user to type.
  const int cliente = h.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  if (cliente > 0) {
    ch.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(cliente);
    const QString nome = chamador_.NomeCliente();
    ch.FieldByName(QStringLiteral("PORTADOR")).SetAsString(nome);
    ch.FieldByName(QStringLiteral("EMITENTE")).SetAsString(nome);
    QString cpf;
    if (variante_.LeCpfDoCliente) {
      Q_CPFCLIENTE.Close();
      Q_CPFCLIENTE.ParamByName(QStringLiteral("PCDCLIENTE")) = cliente;
      Q_CPFCLIENTE.Open();
      // The customer is taken as both bearer and issuer at first; the user can change either.
      cpf = Q_CPFCLIENTE.FieldByName(QStringLiteral("CPF_CNPJ")).AsString();
      Q_CPFCLIENTE.Close();
    } else {
      cpf = chamador_.CpfCnpjCliente();
    }
    ch.FieldByName(QStringLiteral("CPFCNPJPORTADOR")).SetAsString(cpf);
    ch.FieldByName(QStringLiteral("CPFCNPJEMITENTE")).SetAsString(cpf);
  }
  // A variant that does not insist on an open cash day can arrive here without one, and both dates
  // then stay empty.
  if (dia) {
    ch.FieldByName(QStringLiteral("DATARECEBIMENTO")).SetAsDate(*dia);
    ch.FieldByName(QStringLiteral("DATAVENCIMENTO")).SetAsDate(*dia);
  }
  ch.FieldByName(QStringLiteral("CDRECEBIMENTO")).SetValue(h.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue());
  ch.FieldByName(QStringLiteral("CDSITUACAO")).SetAsInteger(1);
  if (variante_.CompensadoAoInserir) ch.FieldByName(QStringLiteral("COMPENSADO")).SetAsString(QStringLiteral("N"));
  // The panel must be enabled before focus is set, because Qt gives no focus to a disabled
  // control. confereVencimento comes after AVISTA and the receipt date have been filled, since it
  // reads both.
  estadoEdicao();
  confereVencimento();
  CB_AVISTA->setFocus();
}

// Opens the fields without calling Edit on the dataset. A row saved with no change may therefore
// still be in browse state, which BT_GRAVARClick allows for.
void TFrmCadCheque2::BT_ALTERARClick() {
  estadoEdicao();
  confereVencimento();
  if (variante_.AlterarFocaValor)
    EDIT_VALOR->setFocus();
  else
    CB_AVISTA->setFocus();
}

// Posts the current cheque and writes the pending changes of the cheque dataset, earlier deletions
// included. The fields are tested first, because BeforePost would drop an incomplete row.
// BT_ENCERRARClick calls this as well, with no edit under way.
void TFrmCadCheque2::BT_GRAVARClick() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  if (!CamposPreenchidos()) {
    plat::ShowError(QStringLiteral("Campos Vazios! [Emitente, Valor, Banco, Agência, Conta ou Nº Cheque]"));
    EDIT_VALOR->setFocus();
    return;
  }
  const Decimal antes = total_;
  // Covers a cheque opened with Alterar and left unchanged, and the call made when closing; a
  // field can be set only in edit state.
  if (!editando()) ch.Edit();
  ch.FieldByName(QStringLiteral("COMPENSADO")).SetAsString(QStringLiteral("N"));
  ch.Post();
  GravaAlteracoes(ch);
  BT_INSERIR->setEnabled(true);
  BT_ALTERAR->setEnabled(true);
  if (variante_.GravarHabilitaEncerrar) BT_ENCERRAR->setEnabled(true);
  BT_GRAVAR->setEnabled(false);
  BT_CANCELAR->setEnabled(false);
  DBGrid1->setEnabled(true);
  Painel_Entrada->setEnabled(false);
  CB_AVISTA->setEnabled(false);
  const Decimal v = campoDecimal(QStringLiteral("VALOREMCHEQUE"));
  if (!variante_.GravarHabilitaEncerrar || (v != antes && v != Decimal())) BT_INSERIR->setFocus();
  // Must follow the Post: during an edit TotalCheques would just repeat the old sum.
  TotalCheques();
}

// After Cancel the list may be empty again, so the buttons that need a cheque are worked out anew.
void TFrmCadCheque2::BT_CANCELARClick() {
  chamador_.Tb_Cheque().Cancel();
  estadoNavegacao();
  habilitaPorCheques();
  BT_INSERIR->setFocus();
}

// Reached from the menu and, in variants that have it, from Ctrl+Del, so it makes its own checks.
// The buttons are refreshed after either answer, since deleting the last cheque must disable
// Alterar and Encerrar.
void TFrmCadCheque2::Apagarestecheque1Click() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  if (editando()) return;  // the grid is off while a cheque is typed
  if (ch.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  if (plat::ShowWarning(QStringLiteral("Deseja apagar o cheque selecionado?"), plat::DialogButtons::YesNo) ==
      plat::DialogResult::Yes) {
    ch.Delete();  // cached: stored with the next cheque saved here or the order's own save
    TotalCheques();
  }
  estadoNavegacao();
  habilitaPorCheques();
}

// Closes the order's cheques: compares the total, writes the result to the order and then saves
// the cheques. Any refusal on the way, by the comparison or by the database, returns with the
// dialog still open.
void TFrmCadCheque2::BT_ENCERRARClick() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  plat::ClientDataSet& h = chamador_.Tb_PedidoVenda();
  if (ch.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não foi cadastrado nenhum cheque!") + QChar(13) +
                          QStringLiteral("Cadastre o(s) cheque(s) antes de encerrar a pré-venda."));
    return;
  }
  // ConfereTotalCheques and the amounts written below use total_, so it is refreshed first.
  TotalCheques();
  if (!ConfereTotalCheques()) return;

  const bool pedidoFechado = h.FieldByName(QStringLiteral("EFETIVADO")).AsString() == QLatin1String("S");
  const auto valor = [&](const char* c) { return campoDecimal(QString::fromLatin1(c)); };
  if (!EstaEditando(h)) h.Edit();
  h.FieldByName(QStringLiteral("CHEQUESENCERRADO")).SetAsString(QStringLiteral("S"));
  h.FieldByName(QStringLiteral("VALOREMCHEQUE")).SetAsDecimal(total_);
  // VALOREMCHEQUE has just been replaced by the real total, and the change has to be worked out
  // from that. With cheques of 120.00, no other payment and VALORCDESC 100.00, the change is
  // 20.00; from an older amount of 100.00 it would be zero.
  h.FieldByName(QStringLiteral("VALOREMTROCO"))
      .SetAsDecimal(valor("VALOREMCHEQUE") + valor("VALOREMDINHEIRO") + valor("VALOREMCARTAO") + valor("VALOREMNOTA") -
                    valor("VALORCDESC"));
  h.Post();
  // The header, and for an order already closed its receipt's cheque amount too, in one unit: the
  // receipt and the order keep telling the same amount.
  TResultadoGravacao g;
  try {
    plat::TransactionScope unidade(chamador_.ConexaoCheques());
    // The commit is reached only when the order was accepted and, for a settled order, the
    // receipt's update ran without an error.
    g.Resultado = h.ApplyUpdates();
    if (g.ok()) {
      if (pedidoFechado)
        chamador_.ConexaoCheques()
            .prepare("UPDATE RECEBIMENTO SET VALOREMCHEQUE = :PVALOR WHERE CDRECEBIMENTO = :PCDRECEBIMENTO")
            .set("PVALOR", plat::Value(total_))
            .set("PCDRECEBIMENTO", h.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue())
            .execute();
      unidade.commit();
    } else {
      g.Recusou = &h;
    }
  } catch (const plat::DbError& e) {
    // A database exception is turned into the same result as a refused update, so one message path
    // below serves both.
    g.Resultado.errorCount = 1;
    g.Resultado.message = QString::fromStdString(e.what());
    g.Resultado.sqlCode = e.sqlCode();
    g.Resultado.gdsCodes = e.gdsCodes();
  }
  if (!g.ok()) {
    AvisaFalhaGravacao(g.Resultado, {&h}, g.Recusou);
    return;
  }
  // Writes cheque changes still held in the dataset, such as deletions. It also enables some
  // buttons again, which is why they are all switched off after it and not before.
  BT_GRAVARClick();
  for (QWidget* w : {BT_INSERIR, BT_ALTERAR, BT_GRAVAR, BT_CANCELAR, BT_ENCERRAR}) w->setEnabled(false);
  DBGrid1->setEnabled(true);
  Painel_Entrada->setEnabled(false);
  CB_AVISTA->setEnabled(false);
  close();
}

void TFrmCadCheque2::BT_SAIRClick() { close(); }

void TFrmCadCheque2::CadastrarBanco1Click() { CadastraBancoPorDialogo(chamador_.tb_Banco()); }

// A cheque at sight falls due on the day it is received, so its due date is copied from
// DATARECEBIMENTO and locked. Otherwise the date is left as it is and may be edited. Outside an
// edit nothing is written to the row.
void TFrmCadCheque2::confereVencimento() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  if (editando() && ch.FieldByName(QStringLiteral("AVISTA")).AsString() == QLatin1String("S")) {
    ch.FieldByName(QStringLiteral("DATAVENCIMENTO")).SetValue(ch.FieldByName(QStringLiteral("DATARECEBIMENTO")).AsValue());
    EDIT_VENCIMENTO->setEnabled(false);
  } else {
    EDIT_VENCIMENTO->setEnabled(true);
  }
}

void TFrmCadCheque2::CB_AVISTAClick() { confereVencimento(); }

// An empty bearer takes the issuer's name. With PortadorSempreEmitente the bearer is replaced on
// each exit, even if it was typed by hand or the issuer is now blank.
void TFrmCadCheque2::EDIT_EMITENTEExit() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  if (!editando()) return;
  const QString emitente = ch.FieldByName(QStringLiteral("EMITENTE")).AsString();
  plat::Field& portador = ch.FieldByName(QStringLiteral("PORTADOR"));
  if (!emitente.isEmpty() && portador.AsString().isEmpty()) portador.SetAsString(emitente);
  if (variante_.PortadorSempreEmitente) portador.SetAsString(emitente);
}

// Fills an empty bearer number only. Unlike the names, no variant overwrites one that was typed.
void TFrmCadCheque2::EDIT_CPFCNPJEMITENTEExit() {
  plat::ClientDataSet& ch = chamador_.Tb_Cheque();
  if (!editando()) return;
  const QString emitente = ch.FieldByName(QStringLiteral("CPFCNPJEMITENTE")).AsString();
  plat::Field& portador = ch.FieldByName(QStringLiteral("CPFCNPJPORTADOR"));
  if (!emitente.isEmpty() && portador.AsString().isEmpty()) portador.SetAsString(emitente);
}

// This is the last field in the tab order, so a variant may offer to save on leaving it. An
// incomplete cheque brings up no question.
void TFrmCadCheque2::EDIT_OBSERVACAOExit() {
  if (!variante_.OfereceGravarNaObservacao || !editando() || !CamposPreenchidos()) return;
  if (plat::AskYesNo(QStringLiteral("Deseja gravar os dados do cheque agora?"))) BT_GRAVARClick();
}

// False tells eventFilter to skip the copy to the bearer, so a refused number is not spread to the
// second field.
bool TFrmCadCheque2::ConfereCampoCpfCnpj(plat::DBEdit* Campo) {
  const QString erro = ConfereCpfCnpj(Campo->text());
  if (erro.isEmpty()) return true;
  plat::ShowError(erro);
  // Back into the field once the move that left it has ended (a focus taken inside that move would
  // be taken away again by it).
  QTimer::singleShot(0, Campo, [Campo] { Campo->setFocus(); });
  return false;
}

// Blue means the length is possible, not that the check digits are right; those are tested when
// the field is left.
void TFrmCadCheque2::pintaCpfCnpj(plat::DBEdit* Campo) {
  Campo->setStyleSheet(TamanhoCpfCnpj(Campo->text()) ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
}

// Turns focus changes into the exit handlers of the fields. The Down key on the bank combo is
// consumed once its list is open, while focus events go on to the base so the control still does
// its own work.
bool TFrmCadCheque2::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::KeyPress && Objeto == LKP_BANCO &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down) {
    LKP_BANCO->showPopup();
    return true;
  }
  if (Evento->type() != QEvent::FocusOut) return plat::Form::eventFilter(Objeto, Evento);
  // Only a move to another control of the dialog is a "leaving" (not a box or menu over it).
  const Qt::FocusReason razao = static_cast<QFocusEvent*>(Evento)->reason();
  if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || !isVisible() || desmontando_)
    return plat::Form::eventFilter(Objeto, Evento);
  if (Objeto == EDIT_EMITENTE) {
    EDIT_EMITENTEExit();
  } else if (Objeto == EDIT_CPFCNPJEMITENTE) {
    if (ConfereCampoCpfCnpj(EDIT_CPFCNPJEMITENTE)) EDIT_CPFCNPJEMITENTEExit();
  } else if (Objeto == EDIT_CPFCNPJPORTADOR) {
    ConfereCampoCpfCnpj(EDIT_CPFCNPJPORTADOR);
  } else if (Objeto == EDIT_OBSERVACAO) {
    EDIT_OBSERVACAOExit();
  } else if (Objeto == EDIT_RECEBIMENTO) {
    confereVencimento();
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Function keys press the matching button, so a key can do no more than the button allows at that
// moment. The key counts as handled even when the button is disabled. Other combinations with Ctrl
// or Alt are left alone.
void TFrmCadCheque2::formKeyDown(plat::FormKey& Key) {
  if (Key.ctrl() && Key.key == Qt::Key_B) {
    Key.handled = true;
    EscolheColunaBusca(DBGrid1, ColunaBuscaAtiva);
    return;
  }
  if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  QPushButton* botao = nullptr;
  switch (Key.key) {
    case Qt::Key_F4: botao = BT_INSERIR; break;
    case Qt::Key_F5: botao = BT_ALTERAR; break;
    case Qt::Key_F7: botao = BT_GRAVAR; break;
    case Qt::Key_F8: botao = BT_CANCELAR; break;
    case Qt::Key_F9: botao = BT_ENCERRAR; break;
    case Qt::Key_F2:
      Key.handled = true;
      if (Painel_Entrada->isEnabled()) EDIT_CPFCNPJEMITENTE->setFocus();
      return;
    default:
      return;
  }
  Key.handled = true;
  if (botao->isEnabled()) botao->click();
}

// Esc moves back through the fields while a cheque is typed and closes the dialog from the first
// one, CB_AVISTA. When BT_INSERIR is enabled nothing is being typed, and it closes at once.
void TFrmCadCheque2::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (BT_INSERIR->isEnabled() || focusWidget() == CB_AVISTA)
    close();
  else
    selectNext(nullptr, false);
}

// Answering no keeps the dialog open with the cheque still in edit. Otherwise the unfinished
// cheque is cancelled first, because TotalCheques does not recount during an edit and the
// adjustment would use an old sum. An order already settled is not adjusted here.
void TFrmCadCheque2::formCloseQuery(bool& CanClose) {
  if (editando()) {
    if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                            QStringLiteral("Deseja realmente CANCELAR AS ALTERAÇÕES feitas ?"),
                        plat::DialogKind::Information)) {
      CanClose = false;
      return;
    }
    chamador_.Tb_Cheque().Cancel();
  }
  if (chamador_.Tb_PedidoVenda().FieldByName(QStringLiteral("EFETIVADO")).AsString() != QLatin1String("S")) {
    TotalCheques();
    AjustaValorEmCheque();
  }
}

// Undoes the DefineFormulario made in LancaCheques, so the next call creates a new dialog instead
// of finding this one.
void TFrmCadCheque2::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}

// ---- The caller's protocol --------------------------------------------------------------------------

void LancaCheques(TChamadorCheque& Chamador, const QString& Classe,
                  const std::function<TFrmCadCheque2*(TChamadorCheque&)>& Cria) {
  plat::ClientDataSet& ch = Chamador.Tb_Cheque();
  // The dataset is closed and opened again so that the query runs with this order's CDRECEBIMENTO.
  ch.Close();
  ch.ParamByName(QStringLiteral("PCDRECEBIMENTO")) =
      Chamador.Tb_PedidoVenda().FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
  ch.Open();
  // The dialog is looked up and stored under its class name, so one already registered is used
  // again and Cria is called only when there is none. The cheques are loaded before this, as the
  // dialog reads them when it is shown.
  QWidget* aberto = Formulario(Classe);
  if (!aberto) {
    aberto = Cria(Chamador);
    DefineFormulario(Classe, aberto);
  }
  plat::ShowModal(aberto);
}

void LancaChequesDoPedido(TChamadorCheque& Chamador) {
  LancaCheques(Chamador, QStringLiteral("TFrmCadCheque2"),
               [](TChamadorCheque& c) -> TFrmCadCheque2* { return new TFrmCadCheque2(c); });
}
