/*
 * Edits one row of CHEQUE through data-bound inputs, either a new cheque or an existing one, as
 * the global ModoInsercaoCheque decides when the form is built. InserirClick and AlterarClick put
 * Q_Cheque into an editing state; the inputs then write to its fields, and GravarClick checks
 * them, posts the row and sends it to the database in one transaction. A refused save returns the
 * dataset to editing, so GRAVAR can be tried again. Customers, banks and the connection belong to
 * the maintenance form, held by reference, which must therefore outlive this dialog.
 */
#include "norvane/receivables/UChequeAltera.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/receivables/UChequeManutencao.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

const QString MensagemChequeCamposVazios =
    QStringLiteral("Campos Vazios! [Emitente, Valor, Banco, Agência, Conta ou Nº Cheque]");

// The clearing date and situation 2 are tested before the box, so they win over it: AVista "N" in
// situation 2 gives "S", while AVista "N" in situation 1 without a date gives "N". An AVista that
// is empty or anything other than exactly "S" counts as not at sight.
QString CompensadoDoCheque(const QString& AVista, bool TemDataCompensado, int Situacao) {
  if (TemDataCompensado || Situacao == 2) return QStringLiteral("S");
  return AVista == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

namespace {

// Asked by formCloseQuery alone; CancelarClick discards the changes without this question.
const QString PerguntaCancelaCheque = QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                      QStringLiteral("Deseja realmente CANCELAR AS ALTERAÇÕES feitas ?");

}  // namespace

// Builds and binds the inputs first and opens Q_Cheque only afterwards, so handlers fired by the
// inputs in between meet a closed dataset; AplicaAVista tests Active() for that reason. The last
// step starts the insertion or the alteration, so the form appears already in editing.
TFrmChequeAltera::TFrmChequeAltera(TFrmChequeManutencao& Manutencao, int CdCheque, QWidget* parent)
    : plat::Form(parent), Q_Cheque(&Manutencao.Conexao(), QStringLiteral("Q_Cheque")), manut_(Manutencao) {
  setObjectName(QStringLiteral("FrmChequeAltera"));
  setDefaultCloseAction(plat::CloseAction::Hide);
  Q_Cheque.SetCommandText(QStringLiteral(
      "SELECT CDCHEQUE, CDBANCO, AGENCIA, CONTA, NUMERO, VALOR, EMITENTE, CPFCNPJEMITENTE, PORTADOR,"
      " CPFCNPJPORTADOR, DATARECEBIMENTO, DATAVENCIMENTO, AVISTA, COMPENSADO, CDSITUACAO, ALINEA, OBSERVACAO,"
      " CDCLIENTE, TIPOSAIDA, DTCOMPENSADO FROM CHEQUE WHERE CDCHEQUE = :PCDCHEQUE"));
  Q_Cheque.SetKeyFields(QStringLiteral("CDCHEQUE"));
  Dts_Cheque = new plat::DataSource(&Q_Cheque, this);

  auto* raiz = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(this);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(Lb_Titulo);
  Painel_Dados = new QWidget(this);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* g = new QGridLayout(Painel_Dados);
  // The row counter is shared by reference with poe, which never advances it. Two poe calls in a
  // row, with columns 0 and 2, therefore land side by side on the same grid row, label and input
  // taking columns 0-1 and 2-3; the caller then increments it.
  int linha = 0;
  auto edit = [&](const char* nome, const char* campo, bool maiusculas) {
    auto* e = new plat::DBEdit(Painel_Dados);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(Dts_Cheque);
    e->setDataField(QString::fromLatin1(campo));
    if (maiusculas) e->setCharCase(plat::CharCase::Upper);
    return e;
  };
  auto poe = [&](const QString& rotulo, QWidget* w, int col = 0) {
    g->addWidget(new QLabel(rotulo, Painel_Dados), linha, col);
    g->addWidget(w, linha, col + 1);
  };
  Edit_CpfEmitente = edit("Edit_CpfEmitente", "CPFCNPJEMITENTE", false);
  Edit_Emitente = edit("Edit_Emitente", "EMITENTE", true);
  Cmb_ClienteEmitente = new QComboBox(Painel_Dados);
  Cmb_ClienteEmitente->setObjectName(QStringLiteral("Cmb_ClienteEmitente"));
  Edit_CpfPortador = edit("Edit_CpfPortador", "CPFCNPJPORTADOR", false);
  Edit_Portador = edit("Edit_Portador", "PORTADOR", true);
  Cmb_ClientePortador = new QComboBox(Painel_Dados);
  Cmb_ClientePortador->setObjectName(QStringLiteral("Cmb_ClientePortador"));
  g->addWidget(new QLabel(QStringLiteral("EMITENTE"), Painel_Dados), linha++, 0);
  poe(QStringLiteral("CPF/CNPJ"), Edit_CpfEmitente);
  poe(QStringLiteral("NOME"), Edit_Emitente, 2);
  ++linha;
  poe(QStringLiteral("ESCOLHA O CLIENTE"), Cmb_ClienteEmitente);
  ++linha;
  g->addWidget(new QLabel(QStringLiteral("PORTADOR"), Painel_Dados), linha++, 0);
  poe(QStringLiteral("CPF/CNPJ"), Edit_CpfPortador);
  poe(QStringLiteral("NOME"), Edit_Portador, 2);
  ++linha;
  poe(QStringLiteral("ESCOLHA O CLIENTE"), Cmb_ClientePortador);
  ++linha;
  DT_Recebimento = new plat::DBDateEdit(Painel_Dados);
  DT_Recebimento->setObjectName(QStringLiteral("DT_Recebimento"));
  DT_Recebimento->setDataSource(Dts_Cheque);
  DT_Recebimento->setDataField(QStringLiteral("DATARECEBIMENTO"));
  DT_Vencimento = new plat::DBDateEdit(Painel_Dados);
  DT_Vencimento->setObjectName(QStringLiteral("DT_Vencimento"));
  DT_Vencimento->setDataSource(Dts_Cheque);
  DT_Vencimento->setDataField(QStringLiteral("DATAVENCIMENTO"));
  poe(QStringLiteral("RECEBIMENTO"), DT_Recebimento);
  poe(QStringLiteral("VENCIMENTO"), DT_Vencimento, 2);
  ++linha;
  Cmb_Banco = new plat::DBLookupCombo(Painel_Dados);
  Cmb_Banco->setObjectName(QStringLiteral("Cmb_Banco"));
  Cmb_Banco->setDataSource(Dts_Cheque);
  Cmb_Banco->setDataField(QStringLiteral("CDBANCO"));
  Cmb_Banco->setLookup(Manutencao.Dts_banco, QStringLiteral("CDBANCO"), QStringLiteral("DESCRICAO"));
  Cmb_Banco->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* cadastraBanco = new QAction(QStringLiteral("Cadastrar Banco"), Cmb_Banco);
  Cmb_Banco->addAction(cadastraBanco);
  connect(cadastraBanco, &QAction::triggered, this, [this] { CadastrarBancoClick(); });
  Edit_Agencia = edit("Edit_Agencia", "AGENCIA", true);
  poe(QStringLiteral("BANCO"), Cmb_Banco);
  poe(QStringLiteral("AGÊNCIA"), Edit_Agencia, 2);
  ++linha;
  Edit_Conta = edit("Edit_Conta", "CONTA", true);
  Edit_Numero = edit("Edit_Numero", "NUMERO", true);
  poe(QStringLiteral("CONTA"), Edit_Conta);
  poe(QStringLiteral("Nº CHEQUE"), Edit_Numero, 2);
  ++linha;
  Edit_Valor = new plat::DBCurrencyEdit(Painel_Dados);
  Edit_Valor->setObjectName(QStringLiteral("Edit_Valor"));
  Edit_Valor->setDataSource(Dts_Cheque);
  Edit_Valor->setDataField(QStringLiteral("VALOR"));
  CB_AVista = new plat::DBCheckBox(QStringLiteral("A VISTA"), Painel_Dados);
  CB_AVista->setObjectName(QStringLiteral("CB_AVista"));
  CB_AVista->setDataSource(Dts_Cheque);
  CB_AVista->setDataField(QStringLiteral("AVISTA"));
  poe(QStringLiteral("VALOR"), Edit_Valor);
  g->addWidget(CB_AVista, linha, 2);
  ++linha;
  Edit_Observacao = edit("Edit_Observacao", "OBSERVACAO", true);
  poe(QStringLiteral("OBSERVAÇÃO"), Edit_Observacao);
  raiz->addWidget(Painel_Dados);

  auto* botoes = new QHBoxLayout;
  BT_INSERIR = new QPushButton(QStringLiteral("INSERIR"), this);
  BT_ALTERAR = new QPushButton(QStringLiteral("&ALTERAR"), this);
  BT_GRAVAR = new QPushButton(QStringLiteral("GRAVAR"), this);
  BT_CANCELAR = new QPushButton(QStringLiteral("CANCELAR"), this);
  for (QPushButton* b : {BT_INSERIR, BT_ALTERAR, BT_GRAVAR, BT_CANCELAR}) botoes->addWidget(b);
  raiz->addLayout(botoes);

  // The lists are filled before their signals are connected, and activated is emitted only for a
  // choice made by the user, so setting the index from code does not write a customer into the
  // cheque.
  PreencheClientes(Cmb_ClienteEmitente);
  PreencheClientes(Cmb_ClientePortador);
  connect(BT_INSERIR, &QPushButton::clicked, this, [this] { InserirClick(); });
  connect(BT_ALTERAR, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(BT_GRAVAR, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(BT_CANCELAR, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Cmb_ClienteEmitente, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheClienteEmitente(i); });
  connect(Cmb_ClientePortador, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheClientePortador(i); });
  connect(Edit_Emitente, &QLineEdit::editingFinished, this, [this] { SaiDoNomeEmitente(); });
  connect(Edit_Portador, &QLineEdit::editingFinished, this, [this] { SaiDoNomePortador(); });
  // Both the box and the receipt date lead to AplicaAVista, because the due date of a cheque at
  // sight has to follow a change in either. toggled also fires when the box is changed by code or
  // by the loading of a record.
  connect(CB_AVista, &QCheckBox::toggled, this, [this] { AplicaAVista(); });
  connect(DT_Recebimento, &QLineEdit::editingFinished, this, [this] { AplicaAVista(); });
  for (plat::DBEdit* cpf : {Edit_CpfEmitente, Edit_CpfPortador}) {
    // Blue at the lengths of a CPF or CNPJ, red otherwise.
    connect(cpf, &QLineEdit::textChanged, cpf, [cpf](const QString& t) {
      QPalette p = cpf->palette();
      p.setColor(QPalette::Text, TamanhoCpfCnpj(t) ? Qt::blue : Qt::red);
      cpf->setPalette(p);
    });
  }

  // An insertion opens the query on key 0 whatever CdCheque was passed, since Append needs an open
  // dataset but no existing cheque.
  Q_Cheque.ParamByName(QStringLiteral("PCDCHEQUE")) = ModoInsercaoCheque ? 0 : CdCheque;
  Q_Cheque.Open();
  if (ModoInsercaoCheque) {
    setCaption(QStringLiteral("INSERÇÃO DE NOVO CHEQUE "));
    BT_ALTERAR->hide();
    InserirClick();
  } else {
    setCaption(QStringLiteral(" ALTERAÇÃO DOS DADOS DO CHEQUE "));
    BT_INSERIR->hide();
    BT_ALTERAR->hide();
    AlterarClick();
  }
  Lb_Titulo->setText(caption());
  AplicaSkin(this);
}

TFrmChequeAltera::~TFrmChequeAltera() = default;

// The position in the list is not the customer's key: the key CDCLIENTE travels as item data, and
// EscolheCliente reads it back from there. The loop moves the cursor of the shared tb_cliente to
// its end. The final -1 leaves no customer chosen, which SaiDoNome takes to mean that the name was
// typed by hand.
void TFrmChequeAltera::PreencheClientes(QComboBox* Lista) {
  plat::ClientDataSet& c = manut_.tb_cliente;
  Lista->clear();
  for (c.First(); !c.Eof(); c.Next())
    Lista->addItem(c.FieldByName(QStringLiteral("NOME")).AsString(), c.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  Lista->setCurrentIndex(-1);
}

// Input and GRAVAR/CANCELAR are enabled together, INSERIR/ALTERAR in the opposite state. After a
// save in insertion mode this is what makes INSERIR available for the next cheque. The constructor
// hides ALTERAR in both modes and INSERIR in alteration, so enabling those has no visible effect
// there.
void TFrmChequeAltera::EstadoEdicao(bool Editando) {
  Painel_Dados->setEnabled(Editando);
  CB_AVista->setEnabled(Editando);
  BT_GRAVAR->setEnabled(Editando);
  BT_CANCELAR->setEnabled(Editando);
  BT_INSERIR->setEnabled(!Editando);
  BT_ALTERAR->setEnabled(!Editando);
}

void TFrmChequeAltera::InserirClick() {
  // Each new cheque takes its key now; an abandoned one leaves a gap.
  const int chave = int(manut_.Conexao().execute("EXECUTE PROCEDURE SP_GEN_CHEQUE_ID").outputs["ID"].asInt());
  Q_Cheque.Append();
  const QDate hoje = plat::Clock::Date();
  Q_Cheque.FieldByName(QStringLiteral("CDCHEQUE")).SetAsInteger(chave);
  Q_Cheque.FieldByName(QStringLiteral("AVISTA")).SetAsString(QStringLiteral("S"));
  // The zero is only a starting value; GravarClick refuses the cheque while it remains.
  Q_Cheque.FieldByName(QStringLiteral("VALOR")).SetValue(plat::Decimal());
  Q_Cheque.FieldByName(QStringLiteral("DATARECEBIMENTO")).SetValue(hoje);
  Q_Cheque.FieldByName(QStringLiteral("DATAVENCIMENTO")).SetValue(hoje);
  Q_Cheque.FieldByName(QStringLiteral("CDSITUACAO")).SetAsInteger(1);
  // Provisional as well: GravarClick works COMPENSADO out again before posting, so a new cheque
  // left at sight is stored with "S".
  Q_Cheque.FieldByName(QStringLiteral("COMPENSADO")).SetAsString(QStringLiteral("N"));
  EstadoEdicao(true);
  // Has to come after AVISTA and DATARECEBIMENTO are set, as it reads both to fill and lock the
  // due date.
  AplicaAVista();
}

// When the key matched no row, nothing enters editing, and GravarClick then returns false at its
// first test.
void TFrmChequeAltera::AlterarClick() {
  if (Q_Cheque.IsEmpty()) return;
  Q_Cheque.Edit();
  EstadoEdicao(true);
  AplicaAVista();
}

// With a receipt date of 10/03 and a due date of 10/04, ticking the box while editing sets the due
// date to 10/03 and disables its input. Unticking it enables the input again but leaves 10/03
// there; the earlier date is not brought back. Outside editing no field is written.
void TFrmChequeAltera::AplicaAVista() {
  const bool aVista = Q_Cheque.Active() && Q_Cheque.FieldByName(QStringLiteral("AVISTA")).AsString() == QLatin1String("S");
  if (EstaEditando(Q_Cheque) && aVista) {
    Q_Cheque.FieldByName(QStringLiteral("DATAVENCIMENTO")).SetValue(Q_Cheque.FieldByName(QStringLiteral("DATARECEBIMENTO")).AsValue());
    DT_Vencimento->setEnabled(false);
  } else {
    DT_Vencimento->setEnabled(true);
  }
}

// Copies the chosen customer's CPF/CNPJ and name into the two fields given, so one routine serves
// drawer and bearer. A position outside the list, -1 included, only clears the selection and
// leaves the cheque's fields as they were.
void TFrmChequeAltera::EscolheCliente(int Indice, QComboBox* Lista, const char* CampoCpf, const char* CampoNome) {
  if (Indice < 0 || Indice >= Lista->count()) {
    Lista->setCurrentIndex(-1);
    return;
  }
  // The index is set here too because the public callers can pass a position without the user
  // touching the list; SaiDoNome later compares the typed name with this selection.
  Lista->setCurrentIndex(Indice);
  if (!EstaEditando(Q_Cheque)) Q_Cheque.Edit();
  const plat::Value cpf =
      manut_.tb_cliente.Lookup(QStringLiteral("CDCLIENTE"), {Lista->itemData(Indice).toInt()}, QStringLiteral("CPF_CNPJ"));
  Q_Cheque.FieldByName(QString::fromLatin1(CampoCpf)).SetValue(cpf);
  Q_Cheque.FieldByName(QString::fromLatin1(CampoNome)).SetAsString(Lista->itemText(Indice));
}

void TFrmChequeAltera::EscolheClienteEmitente(int Indice) {
  EscolheCliente(Indice, Cmb_ClienteEmitente, "CPFCNPJEMITENTE", "EMITENTE");
}

void TFrmChequeAltera::EscolheClientePortador(int Indice) {
  EscolheCliente(Indice, Cmb_ClientePortador, "CPFCNPJPORTADOR", "PORTADOR");
}

// Guards against a document number staying beside another person's name. With "LOJA A" chosen and
// the name changed to "LOJA A FILIAL", the CPF/CNPJ is emptied; without a chosen customer, a
// number typed by hand is kept. Spaces around the typed name do not count as a difference.
void TFrmChequeAltera::SaiDoNome(QComboBox* Lista, plat::DBEdit* Nome, const char* CampoCpf) {
  if (!EstaEditando(Q_Cheque) || !Q_Cheque.Modified() || Lista->currentIndex() < 0) return;
  if (Nome->text().trimmed() != Lista->currentText()) Q_Cheque.FieldByName(QString::fromLatin1(CampoCpf)).SetValue({});
}

void TFrmChequeAltera::SaiDoNomeEmitente() { SaiDoNome(Cmb_ClienteEmitente, Edit_Emitente, "CPFCNPJEMITENTE"); }
void TFrmChequeAltera::SaiDoNomePortador() { SaiDoNome(Cmb_ClientePortador, Edit_Portador, "CPFCNPJPORTADOR"); }

// ConfereCpfCnpj answers with the text of the error, and an empty text means that the number is
// accepted.
bool TFrmChequeAltera::ConfereCpfCnpjDe(plat::DBEdit* Campo) {
  const QString erro = ConfereCpfCnpj(Campo->text().trimmed());
  if (erro.isEmpty()) return true;
  plat::ShowError(erro);
  Campo->setFocus();
  return false;
}

// Validates, derives COMPENSADO, posts to the local dataset and then applies it to the database.
// The checks come before Post, so a refusal leaves the row in editing with nothing to undo.
bool TFrmChequeAltera::GravarClick() {
  if (!EstaEditando(Q_Cheque)) return false;
  auto vazio = [&](const char* c) { return Q_Cheque.FieldByName(QString::fromLatin1(c)).AsString().trimmed().isEmpty(); };
  // A cheque of no amount is refused with the others.
  const bool semValor = Q_Cheque.FieldByName(QStringLiteral("VALOR")).IsNull() ||
                        Q_Cheque.FieldByName(QStringLiteral("VALOR")).AsDecimal() == plat::Decimal();
  if (vazio("EMITENTE") || semValor || Q_Cheque.FieldByName(QStringLiteral("CDBANCO")).IsNull() || vazio("AGENCIA") ||
      vazio("CONTA") || vazio("NUMERO")) {
    plat::ShowError(MensagemChequeCamposVazios);
    Edit_Emitente->setFocus();
    return false;
  }
  // The bearer's number is checked only once the drawer's has passed, so the user gets one message
  // at a time and the focus stays on the field it refers to.
  if (!ConfereCpfCnpjDe(Edit_CpfEmitente) || !ConfereCpfCnpjDe(Edit_CpfPortador)) return false;
  // Must precede Post to be part of the saved row. It reads the clearing date and the situation
  // from the dataset, so unticking "A VISTA" on a cheque in situation 2 still stores "S".
  Q_Cheque.FieldByName(QStringLiteral("COMPENSADO"))
      .SetAsString(CompensadoDoCheque(Q_Cheque.FieldByName(QStringLiteral("AVISTA")).AsString(),
                                      !Q_Cheque.FieldByName(QStringLiteral("DTCOMPENSADO")).IsNull(),
                                      Q_Cheque.FieldByName(QStringLiteral("CDSITUACAO")).AsInteger()));
  Q_Cheque.Post();
  const TResultadoGravacao g = AplicaEmUmaTransacao(manut_.Conexao(), {&Q_Cheque});
  if (!g.ok()) {
    // What was typed is kept; a cheque changed elsewhere is read again first, the typed changes
    // laid over it, so the user sees the other workstation's values where nothing was typed.
    std::vector<std::pair<QString, plat::Value>> digitados;
    if (g.Resultado.changedElsewhere) {
      // Typed changes are recognised by differing from OldValue, and have to be collected, along
      // with the key, before CancelUpdates discards them. For example, VALOR changed here from 100
      // to 120 while AGENCIA was changed elsewhere: the row is read again with the new AGENCIA,
      // and 120 is then laid over VALOR.
      for (plat::Field* f : Q_Cheque.FieldList())
        if (!f->IsLookup() && !f->IsCalculated() && !(f->AsValue() == f->OldValue()))
          digitados.emplace_back(f->FieldName(), f->AsValue());
      const int chave = Q_Cheque.FieldByName(QStringLiteral("CDCHEQUE")).AsInteger();
      Q_Cheque.CancelUpdates();
      Q_Cheque.Close();
      Q_Cheque.ParamByName(QStringLiteral("PCDCHEQUE")) = chave;
      Q_Cheque.Open();
    }
    plat::ShowWarning(TextoFalhaGravacao(g.Resultado));
    // If the row read again no longer exists, there is nothing to edit and the collected values
    // are dropped. For the other failures digitados is empty and the posted values are still in
    // the dataset; Edit is needed all the same, as GravarClick refuses to run outside editing.
    if (!Q_Cheque.IsEmpty()) {
      Q_Cheque.Edit();
      for (const auto& [campo, valor] : digitados) Q_Cheque.FieldByName(campo).SetValue(valor);
    }
    return false;
  }
  EstadoEdicao(false);
  // Only an alteration ends the dialog's work with result 1; an insertion sets no result, so
  // further cheques can follow.
  if (!ModoInsercaoCheque) setModalResult(1);
  return true;
}

// Everything is discarded before close(), so formCloseQuery finds neither editing nor pending
// updates and does not ask. Cancel drops the edit in progress, CancelUpdates what was posted but
// not applied.
void TFrmChequeAltera::CancelarClick() {
  if (EstaEditando(Q_Cheque)) Q_Cheque.Cancel();
  Q_Cheque.CancelUpdates();
  EstadoEdicao(false);
  setModalResult(2);
  close();
}

// The bank list is closed and opened again to read the new bank from the database, whatever the
// outcome of the registration dialog.
void TFrmChequeAltera::CadastrarBancoClick() {
  InsereRegistroPorDialogo(QStringLiteral("TFrmCadBanco"));
  manut_.tb_banco.Close();
  manut_.tb_banco.Open();
}

// Lets the form close at once when nothing is in editing or pending. Otherwise "no" keeps it open
// with the data untouched, and "yes" discards both the current edit and the unapplied updates.
void TFrmChequeAltera::formCloseQuery(bool& CanClose) {
  if (!EstaEditando(Q_Cheque) && !Q_Cheque.UpdatesPending()) return;
  if (!plat::AskYesNo(PerguntaCancelaCheque)) {
    CanClose = false;
    return;
  }
  if (EstaEditando(Q_Cheque)) Q_Cheque.Cancel();
  Q_Cheque.CancelUpdates();
}

// Escape goes through close() and so through the question of formCloseQuery, unlike the CANCELAR
// button. Ctrl+Space opens the customer list belonging to the name input that has the focus, and
// is consumed even when neither has it.
void TFrmChequeAltera::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  if (Key.key == Qt::Key_Space && Key.ctrl()) {
    if (Edit_Emitente->hasFocus()) Cmb_ClienteEmitente->showPopup();
    if (Edit_Portador->hasFocus()) Cmb_ClientePortador->showPopup();
    Key.handled = true;
  }
}
