/*
 * Keeps the cheques of one receipt in the list of lanc_ and edits them one at a time in an entry
 * panel. The form is either browsing or editing, and estadoNavegacao and estadoEdicao switch
 * editando_, the panel, the grid and the buttons together. Inserting or altering fills the panel,
 * BT_GRAVARClick puts the result into the list, and mostraLista redraws the grid, whose row
 * numbers serve as list indexes. The connection is used to read the banks. On closing, the sum of
 * the cheques is compared with the receipt's cheque amount and may raise it.
 */
#include "norvane/receivables/URecebimentoCheque.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

namespace {
QString Valor(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }

// The limit also cuts text set by the program: a customer name longer than 50 characters is
// shortened when it is proposed as EMITENTE, and the short form is what gets saved.
QLineEdit* Campo(QWidget* pai, const char* Nome, int Tamanho) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setMaxLength(Tamanho);
  return e;
}
}  // namespace

// Both references must outlive the form. Lancamento changes as soon as a cheque is saved or
// deleted, not when the form closes.
TFrmRecebimentoCheque::TFrmRecebimentoCheque(plat::Connection& Conexao, TLancamentoCheques& Lancamento,
                                             QWidget* parent)
    : plat::Form(parent), conexao_(Conexao), lanc_(Lancamento) {
  setObjectName(QStringLiteral("FrmRecebimentoCheque"));
  setCaption(QStringLiteral("LANÇAMENTO DE CHEQUES"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  Grid_Cheques = new QTableWidget(0, 7, this);
  Grid_Cheques->setObjectName(QStringLiteral("Grid_Cheques"));
  Grid_Cheques->setHorizontalHeaderLabels(
      {"VALOR", "BANCO", "AGÊNCIA", "CONTA", "Nº CHEQUE", "EMITENTE", "VENCIMENTO"});
  Grid_Cheques->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells are not typed into; changes go through the entry panel, where they are checked.
  Grid_Cheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Cheques->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(this);
  Apagarestecheque1 = popup->addAction(QStringLiteral("Apagar este Cheque"));
  connect(Grid_Cheques, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& p) { popup->popup(Grid_Cheques->mapToGlobal(p)); });
  connect(Apagarestecheque1, &QAction::triggered, this, &TFrmRecebimentoCheque::Apagarestecheque1Click);
  raiz->addWidget(Grid_Cheques);

  Painel_Entrada = new QWidget(this);
  Painel_Entrada->setObjectName(QStringLiteral("Painel_Entrada"));
  auto* f = new QFormLayout(Painel_Entrada);
  CB_AVISTA = new QCheckBox(QStringLiteral("A VISTA"), Painel_Entrada);
  CB_AVISTA->setObjectName(QStringLiteral("CB_AVISTA"));
  f->addRow(CB_AVISTA);
  f->addRow(QStringLiteral("VALOR"), EDIT_VALOR = Campo(Painel_Entrada, "EDIT_VALOR", 18));
  f->addRow(QStringLiteral("CPF/CNPJ EMITENTE"),
            EDIT_CPFCNPJEMITENTE = Campo(Painel_Entrada, "EDIT_CPFCNPJEMITENTE", 18));
  f->addRow(QStringLiteral("EMITENTE"), EDIT_EMITENTE = Campo(Painel_Entrada, "EDIT_EMITENTE", 50));
  f->addRow(QStringLiteral("CPF/CNPJ PORTADOR"),
            EDIT_CPFCNPJPORTADOR = Campo(Painel_Entrada, "EDIT_CPFCNPJPORTADOR", 18));
  f->addRow(QStringLiteral("PORTADOR"), EDIT_PORTADOR = Campo(Painel_Entrada, "EDIT_PORTADOR", 50));
  LKP_BANCO = new QComboBox(Painel_Entrada);
  LKP_BANCO->setObjectName(QStringLiteral("LKP_BANCO"));
  LKP_BANCO->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popupBanco = new QMenu(this);
  CadastrarBanco1 = popupBanco->addAction(QStringLiteral("Cadastrar Banco"));
  connect(CadastrarBanco1, &QAction::triggered, this, &TFrmRecebimentoCheque::CadastrarBanco1Click);
  connect(LKP_BANCO, &QWidget::customContextMenuRequested, this,
          [this, popupBanco](const QPoint& p) { popupBanco->popup(LKP_BANCO->mapToGlobal(p)); });
  f->addRow(QStringLiteral("BANCO"), LKP_BANCO);
  f->addRow(QStringLiteral("AGÊNCIA"), EDIT_AGENCIA = Campo(Painel_Entrada, "EDIT_AGENCIA", 4));
  f->addRow(QStringLiteral("CONTA"), EDIT_CONTA = Campo(Painel_Entrada, "EDIT_CONTA", 8));
  f->addRow(QStringLiteral("Nº CHEQUE"), EDIT_NUMERO = Campo(Painel_Entrada, "EDIT_NUMERO", 8));
  EDIT_RECEBIMENTO = new QDateEdit(Painel_Entrada);
  EDIT_RECEBIMENTO->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  EDIT_RECEBIMENTO->setObjectName(QStringLiteral("EDIT_RECEBIMENTO"));
  f->addRow(QStringLiteral("RECEBIMENTO"), EDIT_RECEBIMENTO);
  EDIT_VENCIMENTO = new QDateEdit(Painel_Entrada);
  EDIT_VENCIMENTO->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  EDIT_VENCIMENTO->setObjectName(QStringLiteral("EDIT_VENCIMENTO"));
  f->addRow(QStringLiteral("VENCIMENTO"), EDIT_VENCIMENTO);
  f->addRow(QStringLiteral("OBSERVAÇÃO"), EDIT_OBSERVACAO = Campo(Painel_Entrada, "EDIT_OBSERVACAO", 80));
  raiz->addWidget(Painel_Entrada);

  auto* total = new QHBoxLayout;
  total->addWidget(new QLabel(QStringLiteral("TOTAL DOS CHEQUES:"), this));
  total->addWidget(Lb_TotalCheques = new QLabel(this));
  Lb_TotalCheques->setObjectName(QStringLiteral("Lb_TotalCheques"));
  total->addStretch();
  raiz->addLayout(total);
  auto* botoes = new QHBoxLayout;
  // Takes the pointer by reference, so the member itself is set, and adds the buttons in the order
  // of the calls.
  auto botao = [&](QPushButton*& b, const char* Nome, const QString& Texto) {
    b = new QPushButton(Texto, this);
    b->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(b);
  };
  botao(BT_INSERIR, "BT_INSERIR", QStringLiteral("INSERIR"));
  botao(BT_ALTERAR, "BT_ALTERAR", QStringLiteral("&ALTERAR"));
  botao(BT_GRAVAR, "BT_GRAVAR", QStringLiteral("GRAVAR"));
  botao(BT_CANCELAR, "BT_CANCELAR", QStringLiteral("CANCELAR"));
  botao(BT_SAIR, "BT_SAIR", QStringLiteral("SAIR"));
  raiz->addLayout(botoes);

  connect(BT_INSERIR, &QPushButton::clicked, this, &TFrmRecebimentoCheque::BT_INSERIRClick);
  connect(BT_ALTERAR, &QPushButton::clicked, this, &TFrmRecebimentoCheque::BT_ALTERARClick);
  connect(BT_GRAVAR, &QPushButton::clicked, this, &TFrmRecebimentoCheque::BT_GRAVARClick);
  connect(BT_CANCELAR, &QPushButton::clicked, this, &TFrmRecebimentoCheque::BT_CANCELARClick);
  connect(BT_SAIR, &QPushButton::clicked, this, [this] { close(); });
  // clicked reports the user's clicks and not setChecked, so mostraCheque can load a cheque
  // without touching its dates; estadoEdicao then applies the rule itself.
  connect(CB_AVISTA, &QCheckBox::clicked, this, &TFrmRecebimentoCheque::CB_AVISTAClick);
  for (QLineEdit* e : {EDIT_CPFCNPJEMITENTE, EDIT_CPFCNPJPORTADOR}) {
    // Blue while the text has the length of a CPF or CNPJ, red otherwise.
    connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
      e->setStyleSheet(TamanhoCpfCnpj(t) ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    });
    // The colour follows the length alone; ConfereCpfCnpj runs when the field is left.
    e->installEventFilter(this);
  }
  EDIT_RECEBIMENTO->installEventFilter(this);
  // The banks come first because mostraLista looks up their names in the combo box, and
  // estadoNavegacao looks at the list to enable BT_ALTERAR.
  leBancos();
  mostraLista();
  estadoNavegacao();
}

TFrmRecebimentoCheque::~TFrmRecebimentoCheque() = default;

void TFrmRecebimentoCheque::leBancos() {
  // The selection is remembered by bank code, as a new bank can shift the positions: code 7 at
  // position 2 may be at 3 after the reading.
  const QVariant atual = LKP_BANCO->currentData();
  LKP_BANCO->clear();
  for (const auto& r : conexao_.query("SELECT CDBANCO, DESCRICAO FROM BANCO ORDER BY DESCRICAO"))
    LKP_BANCO->addItem(r[1].asString(), int(r[0].asInt()));
  // Filling an empty combo box selects its first entry, so -1 must be set when no bank was chosen.
  // A bank that is no longer there also ends as -1.
  LKP_BANCO->setCurrentIndex(atual.isValid() ? LKP_BANCO->findData(atual) : -1);
}

void TFrmRecebimentoCheque::mostraLista() {
  // The grid is rebuilt from the list after each change, which keeps row i on Cheques[i].
  Grid_Cheques->setRowCount(int(lanc_.Cheques.size()));
  for (int i = 0; i < int(lanc_.Cheques.size()); ++i) {
    const auto& ch = lanc_.Cheques[std::size_t(i)];
    // A code missing from the combo box gives -1, and the bank's cell stays empty instead of
    // failing.
    const int b = LKP_BANCO->findData(ch.CdBanco);
    const QStringList t{Valor(ch.Valor), b >= 0 ? LKP_BANCO->itemText(b) : QString(), ch.Agencia, ch.Conta,
                        ch.Numero, ch.Emitente, ch.DataVencimento.toString("dd/MM/yyyy")};
    for (int c = 0; c < t.size(); ++c) Grid_Cheques->setItem(i, c, new QTableWidgetItem(t[c]));
  }
  // The sum comes from the amounts in the list, so a cheque still being typed is not part of it.
  Lb_TotalCheques->setText(Valor(lanc_.Total()));
}

void TFrmRecebimentoCheque::estadoNavegacao() {
  // Cleared before the panel is disabled: disabling takes the focus out of a field, and
  // eventFilter would otherwise check a CPF or CNPJ that is no longer being edited.
  editando_ = false;
  linhaEditada_ = -1;
  Painel_Entrada->setEnabled(false);
  Grid_Cheques->setEnabled(true);
  BT_INSERIR->setEnabled(true);
  // Depends on the list, so this method has to be called after a cheque is added or deleted.
  BT_ALTERAR->setEnabled(!lanc_.Cheques.empty());
  BT_GRAVAR->setEnabled(false);
  BT_CANCELAR->setEnabled(false);
}

void TFrmRecebimentoCheque::estadoEdicao() {
  editando_ = true;
  Painel_Entrada->setEnabled(true);
  // While the grid is disabled the user cannot delete or select rows, so linhaEditada_ keeps
  // pointing at the cheque being altered.
  Grid_Cheques->setEnabled(false);
  BT_INSERIR->setEnabled(false);
  BT_ALTERAR->setEnabled(false);
  BT_GRAVAR->setEnabled(true);
  BT_CANCELAR->setEnabled(true);
  // Needs editando_ already true and the fields already filled by mostraCheque, because it reads
  // the A VISTA box and the receipt date.
  confereVencimento();
  EDIT_VALOR->setFocus();
}

void TFrmRecebimentoCheque::mostraCheque(const TChequeRecebido& ch) {
  CB_AVISTA->setChecked(ch.AVista);
  // A zero amount is shown as an empty field, ready for typing, instead of 0,00.
  EDIT_VALOR->setText(ch.Valor.isZero() ? QString() : Valor(ch.Valor));
  EDIT_CPFCNPJEMITENTE->setText(ch.CpfCnpjEmitente);
  EDIT_EMITENTE->setText(ch.Emitente);
  EDIT_CPFCNPJPORTADOR->setText(ch.CpfCnpjPortador);
  EDIT_PORTADOR->setText(ch.Portador);
  // Code 0 stands for no bank yet and leaves the combo box without a selection.
  LKP_BANCO->setCurrentIndex(ch.CdBanco ? LKP_BANCO->findData(ch.CdBanco) : -1);
  EDIT_AGENCIA->setText(ch.Agencia);
  EDIT_CONTA->setText(ch.Conta);
  EDIT_NUMERO->setText(ch.Numero);
  EDIT_RECEBIMENTO->setDate(ch.DataRecebimento);
  EDIT_VENCIMENTO->setDate(ch.DataVencimento);
  EDIT_OBSERVACAO->setText(ch.Observacao);
}

void TFrmRecebimentoCheque::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  // The form opens ready for a new cheque. The test keeps a later show event from wiping one that
  // is being typed.
  if (!editando_) BT_INSERIRClick();
}

void TFrmRecebimentoCheque::BT_INSERIRClick() {
  if (editando_) return;
  TChequeRecebido ch;
  ch.AVista = true;
  // The first cheque of the receipt proposes the receipt's whole cheque amount.
  if (lanc_.Cheques.empty()) ch.Valor = lanc_.ValorEmCheque;
  // With a customer on the receipt, issuer and bearer both start as that customer and can be
  // overtyped; otherwise the four fields start empty.
  if (lanc_.CdCliente) {
    ch.Emitente = ch.Portador = lanc_.Nome;
    ch.CpfCnpjEmitente = ch.CpfCnpjPortador = lanc_.CpfCnpj;
  }
  // A new cheque starts as A VISTA, so estadoEdicao replaces this date with the receipt date: if
  // the cash day is yesterday's, VENCIMENTO shows yesterday.
  ch.DataVencimento = plat::Clock::Date();
  ch.DataRecebimento = lanc_.DataCaixa;
  // -1 tells BT_GRAVARClick to append instead of replacing a row.
  linhaEditada_ = -1;
  // The fields are filled before estadoEdicao, which derives the due date from them.
  mostraCheque(ch);
  estadoEdicao();
}

void TFrmRecebimentoCheque::BT_ALTERARClick() {
  const int l = Grid_Cheques->currentRow();
  // currentRow is -1 when no row is current, and then nothing happens.
  if (editando_ || l < 0 || l >= int(lanc_.Cheques.size())) return;
  linhaEditada_ = l;
  mostraCheque(lanc_.Cheques[std::size_t(l)]);
  estadoEdicao();
}

void TFrmRecebimentoCheque::BT_GRAVARClick() {
  if (!editando_) return;
  const auto valor = Decimal::parseBr(EDIT_VALOR->text().trimmed().toStdString());
  // CPF/CNPJ, bearer and remark may stay empty. An amount that does not parse is treated like a
  // missing one.
  if (EDIT_EMITENTE->text().trimmed().isEmpty() || !valor || LKP_BANCO->currentIndex() < 0 ||
      EDIT_AGENCIA->text().trimmed().isEmpty() || EDIT_CONTA->text().trimmed().isEmpty() ||
      EDIT_NUMERO->text().trimmed().isEmpty()) {
    plat::ShowError(QStringLiteral("Campos Vazios! [Emitente, Valor, Banco, Agência, Conta ou Nº Cheque]"));
    EDIT_VALOR->setFocus();
    return;
  }
  // The cheque is built complete before the list is touched, so a refused entry leaves the list as
  // it was.
  TChequeRecebido ch;
  ch.AVista = CB_AVISTA->isChecked();
  ch.Valor = *valor;
  ch.CpfCnpjEmitente = EDIT_CPFCNPJEMITENTE->text().trimmed();
  ch.Emitente = EDIT_EMITENTE->text().trimmed().toUpper();
  ch.CpfCnpjPortador = EDIT_CPFCNPJPORTADOR->text().trimmed();
  ch.Portador = EDIT_PORTADOR->text().trimmed().toUpper();
  // The data of the entry is its CDBANCO, the code that leBancos stored with the name.
  ch.CdBanco = LKP_BANCO->currentData().toInt();
  ch.Agencia = EDIT_AGENCIA->text().trimmed();
  ch.Conta = EDIT_CONTA->text().trimmed();
  ch.Numero = EDIT_NUMERO->text().trimmed();
  ch.DataRecebimento = EDIT_RECEBIMENTO->date();
  // Taken from the receipt date and not from the locked due field, which may lag behind: F7 can
  // save while the cursor is still in RECEBIMENTO.
  ch.DataVencimento = ch.AVista ? ch.DataRecebimento : EDIT_VENCIMENTO->date();
  ch.Observacao = EDIT_OBSERVACAO->text().trimmed();
  if (linhaEditada_ >= 0)
    lanc_.Cheques[std::size_t(linhaEditada_)] = ch;
  else
    lanc_.Cheques.push_back(ch);
  // Worked out before estadoNavegacao resets linhaEditada_ to -1. A third cheque appended to two
  // makes the size 3 and the row 2.
  const int linha = linhaEditada_ >= 0 ? linhaEditada_ : int(lanc_.Cheques.size()) - 1;
  mostraLista();
  estadoNavegacao();
  Grid_Cheques->selectRow(linha);
  // Leaves the focus on INSERIR, so the next cheque can be started from the keyboard.
  BT_INSERIR->setFocus();
}

void TFrmRecebimentoCheque::BT_CANCELARClick() {
  if (!editando_) return;
  // Dropping the entry is enough, because the typed fields reach the list through BT_GRAVARClick
  // alone.
  estadoNavegacao();
  mostraLista();
}

void TFrmRecebimentoCheque::Apagarestecheque1Click() {
  const int l = Grid_Cheques->currentRow();
  if (lanc_.Cheques.empty() || l < 0) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja apagar o cheque selecionado?"), plat::DialogKind::Warning)) return;
  // The grid row is used as the list index, which holds because the grid is redrawn right after.
  lanc_.Cheques.erase(lanc_.Cheques.begin() + l);
  mostraLista();
  // Called again so that BT_ALTERAR goes off when the last cheque has been deleted.
  estadoNavegacao();
}

void TFrmRecebimentoCheque::CadastrarBanco1Click() {
  // The banks register opens already adding a bank; the list is read again after it.
  InsereRegistroPorDialogo(QStringLiteral("TFrmCadBanco"));
  // The bank already chosen for the cheque being typed survives the reading, as leBancos selects
  // it again by code.
  leBancos();
}

// A cheque A VISTA falls due on its receipt date, so the due field copies that date and is locked.
// While browsing, the field is enabled here but still blocked by its disabled panel.
void TFrmRecebimentoCheque::confereVencimento() {
  if (editando_ && CB_AVISTA->isChecked()) {
    EDIT_VENCIMENTO->setDate(EDIT_RECEBIMENTO->date());
    EDIT_VENCIMENTO->setEnabled(false);
  } else {
    EDIT_VENCIMENTO->setEnabled(true);
  }
}

void TFrmRecebimentoCheque::CB_AVISTAClick() { confereVencimento(); }

bool TFrmRecebimentoCheque::ConfereCampoCpfCnpj(QLineEdit* Campo) {
  const QString erro = ConfereCpfCnpj(Campo->text().trimmed());
  if (erro.isEmpty()) return true;
  plat::ShowError(erro);
  // Puts the cursor back into the field, so the number can be corrected after the message.
  Campo->setFocus();
  return false;
}

bool TFrmRecebimentoCheque::eventFilter(QObject* Objeto, QEvent* Evento) {
  // Fields losing the focus while the form is hidden or browsing are not checked, as no entry is
  // in progress.
  if (Evento->type() == QEvent::FocusOut && isVisible() && editando_) {
    const Qt::FocusReason razao = static_cast<QFocusEvent*>(Evento)->reason();
    // Opening a popup or switching to another window is not leaving the field. This also keeps the
    // error box from setting off the same check again.
    if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
      if (Objeto == EDIT_CPFCNPJEMITENTE || Objeto == EDIT_CPFCNPJPORTADOR)
        ConfereCampoCpfCnpj(static_cast<QLineEdit*>(Objeto));
      else if (Objeto == EDIT_RECEBIMENTO)
        confereVencimento();
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmRecebimentoCheque::formKeyDown(plat::FormKey& Key) {
  // Combinations with Ctrl or Alt pass on unhandled, so Alt+F4 is not taken for F4.
  if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  switch (Key.key) {
    case Qt::Key_F4:
      Key.handled = true;
      // The key obeys the state of its button and counts as handled even when the button is
      // disabled. The other button keys below work alike.
      if (BT_INSERIR->isEnabled()) BT_INSERIRClick();
      return;
    case Qt::Key_F5:
      Key.handled = true;
      if (BT_ALTERAR->isEnabled()) BT_ALTERARClick();
      return;
    case Qt::Key_F7:
      Key.handled = true;
      if (BT_GRAVAR->isEnabled()) BT_GRAVARClick();
      return;
    case Qt::Key_F8:
      Key.handled = true;
      if (BT_CANCELAR->isEnabled()) BT_CANCELARClick();
      return;
    case Qt::Key_F2:
      Key.handled = true;
      if (editando_) EDIT_CPFCNPJEMITENTE->setFocus();
      return;
    case Qt::Key_Escape:
      Key.handled = true;
      // Escape does not cancel the entry by itself; formCloseQuery asks first if one is open.
      close();
      return;
    default:
      return;
  }
}

void TFrmRecebimentoCheque::formCloseQuery(bool& CanClose) {
  // An open entry is settled first, so that the comparison below deals with saved cheques.
  // Refusing here keeps both the form and the typed data.
  if (editando_) {
    if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !") + "\n" +
                        QStringLiteral("Deseja realmente CANCELAR AS ALTERAÇÕES feitas ?"))) {
      CanClose = false;
      return;
    }
    // From here on the entry is gone, even if the next question is answered with no and the form
    // stays open.
    BT_CANCELARClick();
  }
  const Decimal total = lanc_.Total();
  // A zero cheque amount means there is nothing to compare with. Otherwise a difference in either
  // direction asks: 300,00 expected with cheques of 250,00 or of 320,00.
  if (!lanc_.ValorEmCheque.isZero() && total != lanc_.ValorEmCheque &&
      !plat::AskYesNo(QStringLiteral("Valor total do(s) cheque(s) não confere com o valor em cheque!") + "\r\r" +
                          QString(lanc_.VariasFormas ? 10 : 11, QLatin1Char(' ')) +
                          QStringLiteral("Deseja realmente fechar o lançamento de cheques? "),
                      plat::DialogKind::Warning)) {
    CanClose = false;
    return;
  }
}

void TFrmRecebimentoCheque::formClose(plat::CloseAction& Action) {
  // Cheques above the receipt's cheque amount raise it to their sum.
  const Decimal total = lanc_.Total();
  // With 300,00 expected, cheques of 320,00 make it 320,00, while cheques of 250,00 leave it at
  // 300,00. From an amount of zero, a positive sum becomes the amount.
  if (total > lanc_.ValorEmCheque) lanc_.ValorEmCheque = total;
  plat::Form::formClose(Action);
}
