/*
 * Keeps the chart of accounts, three levels held in the tables CONTA, SUBCONTA and SUBSUBCONTA,
 * each with its own cached dataset. nivel_ picks the dataset that display, save and delete work
 * on; it comes from the node clicked in the tree when the page changes to the entry page. Edits
 * stay in the cache until AplicaEmUmaTransacao sends them, and a level-1 account takes its credit
 * account along in the same transaction. An insertion starts as a level-1 draft and becomes a row
 * of a lower level when it is marked secondary and a parent is chosen.
 */
#include "norvane/receivables/UCadConta.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UPlanoContas.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

namespace {

REGISTRA_FORMULARIO(TFrmCadConta);

const QString MensagemEditando =
    QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?");

// The key column of each level.
const char* const ChaveDoNivel[] = {"NUMCONTA", "SUBNUMCONTA", "SUBSUBNUMCONTA"};

QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }

void AvisoCamposObrigatorios() {
  // Without the main form there is no shared warning to call, so a plain one is shown.
  if (FrmPrincipal)
    FrmPrincipal->AvisoCamposObrigatorios(QString());
  else
    plat::ShowWarning(QStringLiteral("Preencha os campos! ()"));
}

// The refusal of a save or delete: the shared warning, the cached changes kept.
void AvisaRecusa(const TResultadoGravacao& r) {
  plat::ShowWarning(TextoFalhaGravacao(r.Resultado));
}

}  // namespace

// Brings the credit account with the same number as the level-1 account in line with Mostra. It
// opens no transaction of its own; the save and the delete call it inside theirs, so that both
// rows change together or not at all.
void MantemContaCredito(plat::Connection& c, int NumConta, const QString& Nome, bool Mostra) {
  const auto credito =
      c.queryOne("SELECT ATIVO FROM CONTA_CREDITO WHERE NUMCONTACRED = :N", {{"N", NumConta}});
  // Wanted: a missing row is inserted as active and a row marked 'N' is made active again; a row
  // already 'S' is left untouched. The trim lets a blank-padded 'N' match too.
  if (Mostra) {
    if (!credito)
      c.execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (:N, :NOME, 'S')",
                {{"N", NumConta}, {"NOME", Nome}});
    else if ((*credito)["ATIVO"].asString().trimmed() == QLatin1String("N"))
      c.execute("UPDATE CONTA_CREDITO SET ATIVO = 'S' WHERE NUMCONTACRED = :N", {{"N", NumConta}});
    return;
  }
  if (!credito) return;
  // Not wanted: a credit account with balance rows is only marked 'N', so that those rows keep
  // their account; one without balances is deleted.
  if (c.queryOne("SELECT FIRST 1 1 FROM SALDOCONTA_CREDITO WHERE NUMCONTACRED = :N", {{"N", NumConta}}))
    c.execute("UPDATE CONTA_CREDITO SET ATIVO = 'N' WHERE NUMCONTACRED = :N", {{"N", NumConta}});
  else
    c.execute("DELETE FROM CONTA_CREDITO WHERE NUMCONTACRED = :N", {{"N", NumConta}});
}

// Uses the given connection, or the main form's when none is given. One of the two must exist,
// because the constructor already queries CONFIGUSA and opens the three tables.
TFrmCadConta::TFrmCadConta(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_conta(nullptr, QStringLiteral("Tb_conta")),
      tb_subconta(nullptr, QStringLiteral("tb_subconta")),
      tb_subSubConta(nullptr, QStringLiteral("tb_subSubConta")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmCadConta"));
  setCaption(QStringLiteral("Manutenção de Contas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  contas_ = std::make_unique<TContasBusca>(conexao_);
  Tb_conta.SetConnection(conexao_);
  Tb_conta.SetCommandText(QStringLiteral("SELECT * FROM CONTA ORDER BY NOME"));
  tb_subconta.SetConnection(conexao_);
  tb_subconta.SetCommandText(QStringLiteral("SELECT * FROM SUBCONTA ORDER BY NOME"));
  tb_subSubConta.SetConnection(conexao_);
  tb_subSubConta.SetCommandText(QStringLiteral("SELECT * FROM SUBSUBCONTA ORDER BY NOME"));

  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  BT_INSERIR = new QPushButton(QStringLiteral("Inserir"), this);
  BT_ALTERAR = new QPushButton(QStringLiteral("Alterar"), this);
  BT_DELETAR = new QPushButton(QStringLiteral("Deletar"), this);
  BT_GRAVAR = new QPushButton(QStringLiteral("Gravar"), this);
  BT_CANCELAR = new QPushButton(QStringLiteral("Cancelar"), this);
  BT_SAIR = new QPushButton(QStringLiteral("Sair"), this);
  for (QPushButton* b : {BT_INSERIR, BT_ALTERAR, BT_DELETAR, BT_GRAVAR, BT_CANCELAR, BT_SAIR}) barra->addWidget(b);
  barra->addStretch(1);
  raiz->addLayout(barra);
  BT_INSERIR->setObjectName(QStringLiteral("BT_INSERIR"));

  PageControl1 = new plat::PageControl(this);
  TabConsulta = new QWidget;
  TabCadastro = new QWidget;
  PageControl1->addTab(TabConsulta, QStringLiteral("Consulta "));
  PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro "));
  raiz->addWidget(PageControl1, 1);
  Arvore = new QTreeWidget(TabConsulta);
  Arvore->setObjectName(QStringLiteral("Arvore"));
  Arvore->setHeaderHidden(true);
  (new QVBoxLayout(TabConsulta))->addWidget(Arvore);

  auto* cadastro = new QHBoxLayout(TabCadastro);
  Pn_Dados = new plat::Panel(TabCadastro);
  auto* g = new QGridLayout(Pn_Dados);
  EDIT_NUMCONTA = new QLineEdit(Pn_Dados);
  EDIT_NUMCONTA->setReadOnly(true);
  EDIT_NOME = new QLineEdit(Pn_Dados);
  EDIT_NOME->setObjectName(QStringLiteral("EDIT_NOME"));
  EDIT_NOME->setMaxLength(40);
  g->addWidget(new QLabel(QStringLiteral("Nº CONTA"), Pn_Dados), 0, 0);
  g->addWidget(EDIT_NUMCONTA, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO *"), Pn_Dados), 1, 0);
  g->addWidget(EDIT_NOME, 1, 1);
  auto* tipo = new QGroupBox(QStringLiteral("TIPO DA CONTA"), Pn_Dados);
  tipo->setToolTip(QStringLiteral("1 -  Crédito\n2 -  Débito\n3 -  Ambos"));
  auto* tl = new QHBoxLayout(tipo);
  RB_Credito = new QRadioButton(QStringLiteral("CREDITO"), tipo);
  RB_Debito = new QRadioButton(QStringLiteral("DEBITO"), tipo);
  RB_Ambos = new QRadioButton(QStringLiteral("AMBOS"), tipo);
  for (QRadioButton* r : {RB_Credito, RB_Debito, RB_Ambos}) tl->addWidget(r);
  g->addWidget(tipo, 2, 0, 1, 2);
  Conta_Pn_Banco_Custo_Saldo = new plat::Panel(Pn_Dados);
  Conta_Pn_Banco_Custo_Saldo->setObjectName(QStringLiteral("Conta_Pn_Banco_Custo_Saldo"));
  auto* bl = new QGridLayout(Conta_Pn_Banco_Custo_Saldo);
  auto* banco = new QGroupBox(QStringLiteral("BANCO"), Conta_Pn_Banco_Custo_Saldo);
  auto* bg = new QGridLayout(banco);
  CB_EmiteCheques = new QCheckBox(QStringLiteral("EMITE CHEQUES"), banco);
  EDIT_AGENCIA = new QLineEdit(banco);
  EDIT_AGENCIA->setMaxLength(6);
  EDIT_NUMCONTABANCO = new QLineEdit(banco);
  EDIT_NUMCONTABANCO->setMaxLength(15);
  bg->addWidget(CB_EmiteCheques, 0, 0, 1, 2);
  bg->addWidget(new QLabel(QStringLiteral("AGENCIA"), banco), 1, 0);
  bg->addWidget(EDIT_AGENCIA, 1, 1);
  bg->addWidget(new QLabel(QStringLiteral("Nº CONTA BANCO"), banco), 2, 0);
  bg->addWidget(EDIT_NUMCONTABANCO, 2, 1);
  auto* custo = new QGroupBox(QStringLiteral("TIPO DE CUSTO"), Conta_Pn_Banco_Custo_Saldo);
  auto* cl = new QVBoxLayout(custo);
  CB_CustoVariavel = new QCheckBox(QStringLiteral("CUSTO VARIÁVEL"), custo);
  CB_CustoFixo = new QCheckBox(QStringLiteral("CUSTO FIXO"), custo);
  cl->addWidget(CB_CustoVariavel);
  cl->addWidget(CB_CustoFixo);
  auto* saldo = new QGroupBox(QStringLiteral("MOSTRAR SALDO"), Conta_Pn_Banco_Custo_Saldo);
  CB_MostraSaldo = new QCheckBox(QStringLiteral("( NO CAIXA )"), saldo);
  (new QVBoxLayout(saldo))->addWidget(CB_MostraSaldo);
  bl->addWidget(banco, 0, 0, 2, 1);
  bl->addWidget(custo, 0, 1);
  bl->addWidget(saldo, 1, 1);
  g->addWidget(Conta_Pn_Banco_Custo_Saldo, 3, 0, 1, 2);
  GB_Modalidade = new QGroupBox(QStringLiteral("MODALIDADE DA CONTA"), Pn_Dados);
  auto* ml = new QHBoxLayout(GB_Modalidade);
  CB_ContaSecundaria = new QCheckBox(QStringLiteral("CONTA SECUNDARIA"), GB_Modalidade);
  CB_Filial = new QCheckBox(QStringLiteral("LOJA FILIAL"), GB_Modalidade);
  ml->addWidget(CB_ContaSecundaria);
  ml->addWidget(CB_Filial);
  g->addWidget(GB_Modalidade, 4, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("* CAMPOS OBRIGATÓRIOS"), Pn_Dados), 5, 0, 1, 2);
  cadastro->addWidget(Pn_Dados, 2);
  Pn_EscolhaContaPrincipal = new plat::Panel(TabCadastro);
  Pn_EscolhaContaPrincipal->setCaption(QStringLiteral("ESCOLHA A CONTA PRINCIPAL"));
  ArvorePai = new QTreeWidget(Pn_EscolhaContaPrincipal);
  ArvorePai->setObjectName(QStringLiteral("ArvorePai"));
  ArvorePai->setHeaderHidden(true);
  auto* pl = new QVBoxLayout(Pn_EscolhaContaPrincipal);
  pl->addWidget(new QLabel(QStringLiteral("ESCOLHA A CONTA PRINCIPAL"), Pn_EscolhaContaPrincipal));
  pl->addWidget(ArvorePai);
  // Shown only while a new account is marked as secondary; the save and the cancel hide it again.
  Pn_EscolhaContaPrincipal->hide();
  cadastro->addWidget(Pn_EscolhaContaPrincipal, 1);

  connect(BT_INSERIR, &QPushButton::clicked, this, [this] { AdicionarClick(); });
  connect(BT_ALTERAR, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(BT_DELETAR, &QPushButton::clicked, this, [this] { DeletarClick(); });
  connect(BT_GRAVAR, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(BT_CANCELAR, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(BT_SAIR, &QPushButton::clicked, this, [this] { close(); });
  connect(Arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* no) { ArvoreClick(no); });
  connect(ArvorePai, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* no) { EscolhePai(no); });
  connect(CB_ContaSecundaria, &QCheckBox::clicked, this, [this] { CB_ContaSecundariaClick(); });
  connect(CB_Filial, &QCheckBox::clicked, this, [this] { CB_ContaSecundariaClick(); });
  // Fixed and variable cost exclude each other, and asking for the balance also takes variable
  // cost off. The handlers hang on clicked, which setChecked does not emit, so MostraRegistro can
  // load the boxes without one clearing another.
  connect(CB_CustoFixo, &QCheckBox::clicked, this, [this] { CB_CustoVariavel->setChecked(false); });
  connect(CB_MostraSaldo, &QCheckBox::clicked, this, [this] { CB_CustoVariavel->setChecked(false); });
  connect(CB_CustoVariavel, &QCheckBox::clicked, this, [this] { CB_CustoFixo->setChecked(false); });
  // While this handler runs, the active page is still the one being left. Leaving the tree page
  // loads the chosen account into the entry controls; leaving the entry page during an insertion
  // asks first, and a yes discards the draft before the tree is filled again.
  PageControl1->setChangingHandler([this](bool& permite) {
    if (PageControl1->activePage() == TabConsulta) {
      MostraCadastro();
      return;
    }
    if (inserindo_) {
      permite = plat::AskYesNo(MensagemEditando);
      if (permite) CancelarClick();
    }
    if (permite) PreencheArvore();
  });

  // FormCreate: the bank, cost and balance panel by its switch (shown when the switch is missing).
  if (const auto chave = conexao_->queryOne(
          "SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = 'Conta_Pn_Banco_Custo_Saldo'")) {
    // Any value other than 'S' hides the panel. Its controls are still loaded by MostraRegistro
    // and written by GravaCampos, so a hidden panel saves back the values it was loaded with.
    Conta_Pn_Banco_Custo_Saldo->setVisible((*chave)[0].asString() == QLatin1String("S"));
  }
  Tb_conta.Open();
  tb_subconta.Open();
  tb_subSubConta.Open();
  Estado(false);
  // Enabled only during an insertion. Qt keeps a control that was disabled by itself disabled when
  // its panel is enabled, so Estado(true) alone does not open it.
  CB_ContaSecundaria->setEnabled(false);
  resize(760, 480);
  AplicaSkin(this);
  PreencheArvore();
}

TFrmCadConta::~TFrmCadConta() = default;

// Level 0 is CONTA, 1 is SUBCONTA and 2 is SUBSUBCONTA, the same numbering as ChaveDoNivel.
plat::ClientDataSet& TFrmCadConta::DataSetAtual() {
  return nivel_ == 1 ? tb_subconta : (nivel_ == 2 ? tb_subSubConta : Tb_conta);
}

void TFrmCadConta::PreencheArvore() {
  IncluindoConta = false;
  PreencheArvoreContas(*contas_, Arvore);
  // The pointer refers to an item of the tree just refilled, so it must not outlive the refill.
  // With it empty, MostraCadastro falls back to the first top-level node.
  noClicado_ = nullptr;
  noEscolhido_ = false;
}

// Switches the form between browsing and editing: the data panel, Gravar and Cancelar go together,
// and the other three operations are their opposite. It changes no dataset state, so callers pair
// it with Edit, Append, Post or Cancel.
void TFrmCadConta::Estado(bool Editando) {
  Pn_Dados->setEnabled(Editando);
  BT_INSERIR->setEnabled(!Editando);
  BT_ALTERAR->setEnabled(!Editando);
  BT_DELETAR->setEnabled(!Editando);
  BT_GRAVAR->setEnabled(Editando);
  BT_CANCELAR->setEnabled(Editando);
}

// Loads the controls from the current row of the level in use. With the dataset closed or empty,
// every text becomes blank and every box and radio button is cleared.
void TFrmCadConta::MostraRegistro() {
  plat::ClientDataSet& ds = DataSetAtual();
  const bool tem = ds.Active() && !ds.IsEmpty();
  auto texto = [&](const char* c) { return tem ? ds.FieldByName(QString::fromLatin1(c)).AsString() : QString(); };
  EDIT_NUMCONTA->setText(texto(ChaveDoNivel[nivel_]));
  EDIT_NOME->setText(texto("NOME"));
  const QString dc = texto("DEBCRED");
  // Qt does not let the checked button of an exclusive group be unchecked, so the exclusivity is
  // lifted while the three are set. Without this, going from an account with 'C' to one with an
  // empty DEBCRED would leave CREDITO marked.
  for (QRadioButton* r : {RB_Credito, RB_Debito, RB_Ambos}) r->setAutoExclusive(false), r->setChecked(false);
  RB_Credito->setChecked(dc == QLatin1String("C"));
  RB_Debito->setChecked(dc == QLatin1String("D"));
  RB_Ambos->setChecked(dc == QLatin1String("A"));
  for (QRadioButton* r : {RB_Credito, RB_Debito, RB_Ambos}) r->setAutoExclusive(true);
  CB_ContaSecundaria->setChecked(texto("CONTASECUNDARIA") == QLatin1String("S"));
  CB_Filial->setChecked(texto("FILIAL") == QLatin1String("S"));
  CB_EmiteCheques->setChecked(texto("EMISSAOCHEQUE") == QLatin1String("S"));
  EDIT_AGENCIA->setText(texto("AGENCIA"));
  EDIT_NUMCONTABANCO->setText(texto("NUMCONTABANCO"));
  CB_CustoVariavel->setChecked(texto("TIPOCUSTO") == QLatin1String("V"));
  CB_CustoFixo->setChecked(texto("TIPOCUSTO") == QLatin1String("F"));
  CB_MostraSaldo->setChecked(texto("MOSTRASALDO") == QLatin1String("S"));
}

// Writes the fields that the three levels have in common; the dataset must already be in edit or
// insert. The account type DEBCRED is left to CopiaCampos.
void TFrmCadConta::GravaCampos(plat::ClientDataSet& Ds) {
  auto poe = [&](const char* c, const QString& v) { Ds.FieldByName(QString::fromLatin1(c)).SetAsString(v); };
  // Names are kept in capitals, accented letters included, as in every register.
  poe("NOME", EDIT_NOME->text().trimmed().toUpper());
  poe("FILIAL", SN(CB_Filial->isChecked()));
  poe("EMISSAOCHEQUE", SN(CB_EmiteCheques->isChecked()));
  poe("AGENCIA", EDIT_AGENCIA->text());
  poe("NUMCONTABANCO", EDIT_NUMCONTABANCO->text());
  // Variable cost is tested first: 'V' when it is ticked, otherwise 'F' for fixed cost, and 'N'
  // when neither is.
  poe("TIPOCUSTO", CB_CustoVariavel->isChecked() ? QStringLiteral("V")
                                                 : (CB_CustoFixo->isChecked() ? QStringLiteral("F") : QStringLiteral("N")));
  poe("MOSTRASALDO", SN(CB_MostraSaldo->isChecked()));
}

void TFrmCadConta::CopiaCampos(plat::ClientDataSet& Ds) {
  GravaCampos(Ds);
  // With no radio button marked the type is stored as 'A', the same as AMBOS.
  Ds.FieldByName(QStringLiteral("DEBCRED"))
      .SetAsString(RB_Credito->isChecked() ? QStringLiteral("C") : (RB_Debito->isChecked() ? QStringLiteral("D") : QStringLiteral("A")));
}

// A click only remembers the node; the record is looked up when the page changes.
void TFrmCadConta::ArvoreClick(QTreeWidgetItem* No) {
  noClicado_ = No;
  noEscolhido_ = true;
}

// Turns the remembered node into a level and a current record. For a node of sub-account 12,
// nivel_ becomes 1 and tb_subconta is placed on SUBNUMCONTA 12. When there is no node or it is not
// found, level 0 stays and the current row of Tb_conta is shown.
void TFrmCadConta::MostraCadastro() {
  QTreeWidgetItem* no = noClicado_ ? noClicado_ : Arvore->topLevelItem(0);
  nivel_ = 0;
  if (no && LocalizaContaDoNo(*contas_, IndiceDoNo(no), false)) {
    // LocalizaContaDoNo leaves its answer in NivelEncontrado and ContaEncontrada, which are read
    // here before another search can replace them.
    nivel_ = NivelEncontrado;
    DataSetAtual().Locate(QString::fromLatin1(ChaveDoNivel[nivel_]), plat::Value(ContaEncontrada));
  }
  MostraRegistro();
}

// Starts an insertion, always as a level-1 draft in Tb_conta; whether it ends up in a lower table
// is decided only by GravarClick.
void TFrmCadConta::AdicionarClick() {
  Estado(true);
  CB_ContaSecundaria->setEnabled(true);
  PageControl1->setActivePage(TabCadastro);
  inserindo_ = true;
  paiEscolhido_ = false;
  paiConta_ = paiSubConta_ = 0;
  // Set after the page change, since MostraCadastro may have put nivel_ on the clicked node's
  // level, and the draft belongs to Tb_conta.
  nivel_ = 0;
  Tb_conta.Append();
  // The number proposed; the save reads it again inside its transaction.
  Tb_conta.FieldByName(QStringLiteral("NUMCONTA"))
      .SetAsInteger(conexao_->scalar("SELECT COALESCE(MAX(NUMCONTA), 0) + 1 FROM CONTA").asInt());
  Tb_conta.FieldByName(QStringLiteral("MOSTRASALDO")).SetAsString(QStringLiteral("N"));
  MostraRegistro();
  // Must follow MostraRegistro, which clears the three buttons because the draft has no DEBCRED
  // yet.
  RB_Ambos->setChecked(true);
  if (isMdiChild() || isVisible()) EDIT_NOME->setFocus();
}

// Opens or hides the choice of the parent account; outside an insertion it does nothing.
void TFrmCadConta::CB_ContaSecundariaClick() {
  if (!inserindo_) return;
  if (CB_ContaSecundaria->isChecked()) {
    // The flag is on only while the parent tree is filled, so that later fills of the main tree
    // are not affected by it.
    IncluindoConta = true;
    PreencheArvoreContas(*contas_, ArvorePai);
    IncluindoConta = false;
    Pn_EscolhaContaPrincipal->show();
  } else {
    Pn_EscolhaContaPrincipal->hide();
  }
}

// Records the parent of the new secondary account. Answering no keeps the earlier choice; after a
// yes the old numbers go before the search, so a node that is not found leaves none behind.
void TFrmCadConta::EscolhePai(QTreeWidgetItem* No) {
  if (!No || !plat::AskYesNo(QStringLiteral("Deseja realmente selecionar essa conta?"))) return;
  paiConta_ = paiSubConta_ = 0;
  if (!LocalizaContaDoNo(*contas_, IndiceDoNo(No), true)) return;
  paiEscolhido_ = true;
  if (NivelEncontrado == 0) {
    paiConta_ = ContaEncontrada;
  } else {
    // For a sub-account both numbers are needed, because the new row carries its whole path. If
    // sub-account 7 belongs to account 3, paiSubConta_ becomes 7 and paiConta_ becomes 3.
    paiSubConta_ = ContaEncontrada;
    paiConta_ = int(conexao_->scalar("SELECT NUMCONTA FROM SUBCONTA WHERE SUBNUMCONTA = :N", {{"N", paiSubConta_}})
                        .asInt());
  }
}

void TFrmCadConta::AlterarClick() {
  if (!Tb_conta.Active() || Tb_conta.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  PageControl1->setActivePage(TabCadastro);
  // The page change comes before this line because its handler can select the level and the
  // record; Edit must act on the record that is on display.
  DataSetAtual().Edit();
  Estado(true);
  // An existing account cannot be turned into a secondary one or back, since that would move it to
  // another table.
  CB_ContaSecundaria->setEnabled(false);
  paiEscolhido_ = false;
  EDIT_NOME->setFocus();
}

// Saves the new account under the chosen parent and returns true only when it was stored. A
// level-1 parent gives a SUBCONTA row, a sub-account as parent gives a SUBSUBCONTA row; with no
// parent chosen, nothing is touched and the draft stays.
bool TFrmCadConta::GravaSecundaria() {
  if (!(paiConta_ > 0 || (paiSubConta_ > 0 && paiEscolhido_))) {
    plat::ShowInformation(QStringLiteral("Impossivel gravar Escolha a sub-Conta"));
    return false;
  }
  // The level-1 draft goes: a secondary account never makes a level-1 account.
  Tb_conta.Cancel();
  // Cancel drops the row being typed, CancelUpdates whatever was already posted to the cache.
  Tb_conta.CancelUpdates();
  const bool terceiro = paiSubConta_ > 0;
  plat::ClientDataSet& ds = terceiro ? tb_subSubConta : tb_subconta;
  const QString chave = QString::fromLatin1(terceiro ? "SUBSUBNUMCONTA" : "SUBNUMCONTA");
  ds.Append();
  ds.FieldByName(QStringLiteral("NUMCONTA")).SetAsInteger(paiConta_);
  if (terceiro) ds.FieldByName(QStringLiteral("SUBNUMCONTA")).SetAsInteger(paiSubConta_);
  ds.FieldByName(QStringLiteral("CONTASECUNDARIA")).SetAsString(QStringLiteral("S"));
  CopiaCampos(ds);
  // A placeholder that lets the row be posted to the cache; the real number replaces it inside the
  // transaction.
  ds.FieldByName(chave).SetAsInteger(1);
  ds.Post();
  const QString maior = terceiro ? QStringLiteral("SELECT COALESCE(MAX(SUBSUBNUMCONTA), 0) + 1 FROM SUBSUBCONTA")
                                 : QStringLiteral("SELECT COALESCE(MAX(SUBNUMCONTA), 0) + 1 FROM SUBCONTA");
  // The number is the highest one plus 1, so 41 gives 42 and an empty table gives 1. Reading it
  // within the transaction keeps the time between reading and storing it short.
  const TResultadoGravacao r = AplicaEmUmaTransacao(*conexao_, {&ds}, [&] {
    ds.Edit();
    ds.FieldByName(chave).SetAsInteger(conexao_->scalar(maior.toStdString()).asInt());
    ds.Post();
  });
  if (!r.ok()) {
    AvisaRecusa(r);
    // Takes the refused row out of the cache, so that a new attempt appends a fresh one instead of
    // sending two.
    ds.CancelUpdates();
    return false;
  }
  return true;
}

// Saves what is on the entry page. A new secondary account goes through GravaSecundaria,
// everything else through the dataset of its level; both ways meet at the end, which returns the
// form to browsing. Any refusal returns earlier and leaves the form open for editing.
void TFrmCadConta::GravarClick() {
  if (EDIT_NOME->text().trimmed().isEmpty()) {
    AvisoCamposObrigatorios();
    EDIT_NOME->setFocus();
    return;
  }
  if (inserindo_ && CB_ContaSecundaria->isChecked()) {
    if (!GravaSecundaria()) return;
  } else {
    plat::ClientDataSet& ds = DataSetAtual();
    // Setting fields needs an editing state. A draft in insert state is left as it is, so it stays
    // a new row.
    if (ds.State() == plat::DataSetState::Browse) ds.Edit();
    GravaCampos(ds);
    TResultadoGravacao r;
    if (nivel_ == 0) {
      CopiaCampos(ds);
      ds.FieldByName(QStringLiteral("CONTASECUNDARIA")).SetAsString(SN(CB_ContaSecundaria->isChecked()));
      ds.Post();
      const bool novo = inserindo_;
      const QString nome = EDIT_NOME->text().trimmed().toUpper();
      const bool mostra = CB_MostraSaldo->isChecked();
      // The credit account goes with the account's row, in the same transaction.
      r = AplicaEmUmaTransacao(*conexao_, {&Tb_conta}, [&] {
        // Only a new account is renumbered. If 15 was proposed and another station has stored 15
        // meanwhile, this reads 16; an existing account must keep its number, as entries refer to
        // it.
        if (novo) {
          Tb_conta.Edit();
          Tb_conta.FieldByName(QStringLiteral("NUMCONTA"))
              .SetAsInteger(conexao_->scalar("SELECT COALESCE(MAX(NUMCONTA), 0) + 1 FROM CONTA").asInt());
          Tb_conta.Post();
        }
        // Runs after the renumbering, so that the credit account gets the final number and not the
        // proposed one.
        MantemContaCredito(*conexao_, int(Tb_conta.FieldByName(QStringLiteral("NUMCONTA")).AsInteger()), nome, mostra);
      });
    } else {
      ds.Post();
      // Only the lower level's row is being saved, so level-1 changes still in the cache are
      // dropped rather than left for a later save.
      Tb_conta.CancelUpdates();
      r = AplicaEmUmaTransacao(*conexao_, {&ds});
    }
    if (!r.ok()) {
      // The form stays in edit with what was typed.
      AvisaRecusa(r);
      // Post had ended the editing state. Without going back to it, formKeyPress would see no edit
      // in progress and F7 and F8 would not respond.
      ds.Edit();
      return;
    }
  }
  Estado(false);
  Pn_EscolhaContaPrincipal->hide();
  CB_ContaSecundaria->setEnabled(false);
  // Clearing inserindo_ also stops the question asked on leaving the page or closing the form.
  inserindo_ = paiEscolhido_ = false;
  paiConta_ = paiSubConta_ = 0;
  PreencheArvore();
}

// Discards the changes of all three levels, whichever was being edited, and shows the current row
// of the level again. The page-change handler also calls it when the user gives up an insertion.
void TFrmCadConta::CancelarClick() {
  for (plat::ClientDataSet* ds : {&Tb_conta, &tb_subconta, &tb_subSubConta}) {
    ds->Cancel();
    ds->CancelUpdates();
  }
  Estado(false);
  Pn_EscolhaContaPrincipal->hide();
  CB_ContaSecundaria->setEnabled(false);
  inserindo_ = false;
  MostraRegistro();
}

// Deletes nothing itself: it tells whether the account may be deleted. SqlUso must take the number
// as :N; if it returns a row the account is in use, Recusa is shown and the answer is false.
bool TFrmCadConta::Exclui(const char* SqlUso, const QString& Recusa, int Numero) {
  if (conexao_->queryOne(SqlUso, {{"N", Numero}})) {
    plat::ShowError(Recusa);
    return false;
  }
  return true;
}

// Deletes the current record of the level in use, after three barriers: a filled TIPO, the user's
// answer and existing entries in MOVIMENTO.
void TFrmCadConta::DeletarClick() {
  plat::ClientDataSet& ds = DataSetAtual();
  if (!ds.Active() || ds.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio !!!"));
    return;
  }
  // An account with a TIPO cannot be deleted here at all; a value of blanks only counts as empty.
  if (!ds.FieldByName(QStringLiteral("TIPO")).AsString().trimmed().isEmpty()) {
    plat::ShowError(QStringLiteral("Impossivel Apagar!, Contate o Administrador do Sistema"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta Conta ???"))) {
    ds.Cancel();
    return;
  }
  // The number and the name are read before Delete, because afterwards the dataset no longer
  // stands on this record.
  const int numero = int(ds.FieldByName(QString::fromLatin1(ChaveDoNivel[nivel_])).AsInteger());
  // Entries carrying the account keep it, and its credit account, as they are.
  const QString subcontas = QStringLiteral("Impossivel Apagar!, Primeiro Apague as Sub-contas");
  // Each level looks for its own number in its own column: for sub-account 12, one entry with
  // SUBNUMCONTA 12 is enough to refuse.
  const bool pode =
      nivel_ == 0 ? Exclui("SELECT FIRST 1 1 FROM MOVIMENTO WHERE NUMCONTA = :N",
                           QStringLiteral("Impossivel Apagar!, Primeiro Apague as contas"), numero)
                  : Exclui(nivel_ == 1 ? "SELECT FIRST 1 1 FROM MOVIMENTO WHERE SUBNUMCONTA = :N"
                                       : "SELECT FIRST 1 1 FROM MOVIMENTO WHERE SUBSUBNUMCONTA = :N",
                           subcontas, numero);
  if (!pode) return;
  const QString nome = ds.FieldByName(QStringLiteral("NOME")).AsString();
  ds.Delete();
  // At level 0, passing false for Mostra also removes the credit account, or only deactivates it
  // if it has balances. The lower levels have none.
  const TResultadoGravacao r =
      nivel_ == 0 ? AplicaEmUmaTransacao(*conexao_, {&ds}, [&] { MantemContaCredito(*conexao_, numero, nome, false); })
                  : AplicaEmUmaTransacao(*conexao_, {&ds});
  if (!r.ok()) {
    AvisaRecusa(r);
    // Undoes the cached deletion, so the account is back in the dataset.
    ds.CancelUpdates();
    return;
  }
  PreencheArvore();
  // The refill has forgotten the clicked node, so the display returns to level 1.
  nivel_ = 0;
  MostraRegistro();
}

void TFrmCadConta::formKeyPress(plat::FormKey& Key) {
  // An edit in any of the three datasets counts, so F4 to F6 work only while browsing and F7 and
  // F8 only while editing, as the buttons do.
  const bool editando = EstaEditando(Tb_conta) || EstaEditando(tb_subconta) || EstaEditando(tb_subSubConta);
  switch (Key.key) {
    case Qt::Key_F4:
      if (!editando) AdicionarClick();
      break;
    case Qt::Key_F5:
      if (!editando) AlterarClick();
      break;
    case Qt::Key_F6:
      if (!editando) DeletarClick();
      break;
    case Qt::Key_F7:
      if (editando) GravarClick();
      break;
    case Qt::Key_F8:
      if (editando) CancelarClick();
      break;
    case Qt::Key_Escape:
      close();
      break;
    default:
      // Other keys leave before the key is marked as handled, so they still reach the focused
      // control.
      return;
  }
  Key.handled = true;
}

// Asks only during an insertion; otherwise CanClose keeps the value it came with. A yes also drops
// the draft row.
void TFrmCadConta::formCloseQuery(bool& CanClose) {
  if (!inserindo_) return;
  CanClose = plat::AskYesNo(MensagemEditando);
  if (CanClose) Tb_conta.Cancel();
}

void TFrmCadConta::formClose(plat::CloseAction& Action) {
  for (plat::ClientDataSet* ds : {&Tb_conta, &tb_subconta, &tb_subSubConta}) ds->Close();
  if (FrmPrincipal && isMdiChild()) FrmPrincipal->RemoveItemJanela(caption());
  // Empties the variable that holds this form, since the form is freed on closing and the variable
  // would otherwise point to a destroyed object.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
