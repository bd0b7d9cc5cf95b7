/*
 * Lists receivable items of a period, lets the user tick them, and posts the ticked ones to the
 * cash book through a modal dialog. Both windows work on one dataset, Tb_Itens: ticks are "S" in
 * MARCOU, and the dialog filters that dataset instead of copying it. The list therefore posts
 * pending edits before the dialog opens. The dialog turns the ticked rows into items for
 * LancaItensNoCaixa, and takes its filter off when it closes. Afterwards the list discards pending
 * changes and runs its query again.
 */
#include "norvane/receivables/U_ItensALancar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

using plat::Decimal;

namespace {

// Applied by the dialog to the list's own dataset, so while it is on the list is narrowed to the
// ticked rows too.
const QString Marcado = QStringLiteral("(MARCOU = 'S')");

}  // namespace

// ---- The list ------------------------------------------------------------------------------------

TFrmItensALancar::TFrmItensALancar(TConfiguracaoItensALancar Configuracao, plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Itens(nullptr, QStringLiteral("Tb_Itens")),
      config_(std::move(Configuracao)),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  // Without a given connection the main window's database is used. If there is no main window
  // either, conexao_ is null and Conexao(), which dereferences it, must not be called.
  setCaption(config_.Caption);
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_Itens.SetConnection(conexao_);
  Tb_Itens.SetKeyFields(config_.CampoChave);
  Tb_Itens.SetUpdateTable(config_.Tipo == TTipoItemCaixa::Cheque ? QStringLiteral("CHEQUE") : QStringLiteral("PARCELASCARTAO"));
  // Rows are never added in the list.
  Tb_Itens.AfterInsert = [](plat::ClientDataSet& d) { d.Cancel(); };
  // Posting is enabled by the mark of the current row, so moving to another row has to evaluate
  // the menu again. The actions it touches are created further down, which works because the
  // dataset stays closed until LocalizarClick.
  Tb_Itens.AfterScroll = [this](plat::ClientDataSet&) { AtualizaMenu(); };
  Dts_Itens = new plat::DataSource(&Tb_Itens, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(config_.Caption, this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  auto* topo = new QHBoxLayout;
  DT_Inicial = new plat::DBDateEdit(this);
  DT_Inicial->setObjectName(QStringLiteral("DT_Inicial"));
  DT_Final = new plat::DBDateEdit(this);
  DT_Final->setObjectName(QStringLiteral("DT_Final"));
  topo->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), this));
  topo->addWidget(DT_Inicial);
  topo->addWidget(new QLabel(QStringLiteral("DATA FINAL"), this));
  topo->addWidget(DT_Final);
  RB_Vencimento = new QRadioButton(QStringLiteral("VENCIMENTO"), this);
  RB_Recebimento = new QRadioButton(QStringLiteral("RECEBIMENTO"), this);
  RB_Vencimento->setChecked(true);
  topo->addWidget(RB_Vencimento);
  topo->addWidget(RB_Recebimento);
  // With no receipt query there is nothing to choose: the buttons are hidden with VENCIMENTO
  // checked, and LocalizarClick keeps to the due-date query.
  if (config_.SqlRecebimento.isEmpty()) {
    RB_Vencimento->hide();
    RB_Recebimento->hide();
  }
  Bt_Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  topo->addWidget(Bt_Localizar);
  topo->addWidget(Bt_Sair);
  raiz->addLayout(topo);

  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_Itens);
  std::vector<plat::GridColumn> colunas;
  plat::GridColumn marca{QStringLiteral("MARCOU"), 3, QString()};
  marca.checkBox = true;
  colunas.push_back(marca);
  for (const plat::GridColumn& c : config_.Colunas) colunas.push_back(c);
  Grid->setColumns(colunas);
  raiz->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout;
  CB_MarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), this);
  rodape->addWidget(CB_MarcarTodos);
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("VALOR TOTAL "), this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  rodape->addWidget(Lb_Total);
  raiz->addLayout(rodape);

  PopupGrid = new QMenu(this);
  // Stays null when deletion is not allowed, so each use of it has to test the pointer first.
  ApagarItem = config_.PermiteApagar ? PopupGrid->addAction(QStringLiteral("Apagar Este Cheque")) : nullptr;
  LancarItens = PopupGrid->addAction(config_.TextoLancar);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // A tick still being edited is posted first, so that the menu is enabled according to the
    // row's final mark.
    if (EstaEditando(Tb_Itens)) Tb_Itens.Post();
    AtualizaMenu();
    PopupGrid->popup(Grid->mapToGlobal(p));
  });
  if (ApagarItem) connect(ApagarItem, &QAction::triggered, this, [this] { ApagarClick(); });
  connect(LancarItens, &QAction::triggered, this, [this] { LancarClick(); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // Uses clicked, not toggled: only a user's click rewrites the marks, while setting the box from
  // code leaves the rows alone.
  connect(CB_MarcarTodos, &QCheckBox::clicked, this, [this](bool on) { MarcarTodos(on); });
  if (config_.OrdenaPorTitulo)
    connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& c) {
      if (Tb_Itens.Active()) OrdenaPorColuna(c, Tb_Itens);
    });
  Tb_Itens.AddListener([this](const plat::DataSetNotification&) { AtualizaMenu(); });

  DT_Inicial->setDate(plat::Clock::Date());
  DT_Final->setDate(plat::Clock::Date());
  AplicaSkin(this);
  resize(900, 520);
}

TFrmItensALancar::~TFrmItensALancar() { EsvaziaVariavelDoFormulario(this); }

bool TFrmItensALancar::LocalizarClick() {
  if (DT_Inicial->isBlank() || DT_Final->isBlank()) {
    plat::ShowInformation(QStringLiteral("Digite a data[INICIAL, FINAL]"));
    return false;
  }
  // The dataset is closed and unfiltered before the new query, so a filter left by the dialog
  // can't hide rows of the new period or lower its total. The parameters are set after the command
  // text because they belong to it.
  Tb_Itens.Close();
  Tb_Itens.SetFiltered(false);
  Tb_Itens.SetCommandText(RB_Recebimento->isChecked() && !config_.SqlRecebimento.isEmpty() ? config_.SqlRecebimento
                                                                                           : config_.SqlVencimento);
  Tb_Itens.ParamByName(QStringLiteral("PDTINICIAL")) = DT_Inicial->date();
  Tb_Itens.ParamByName(QStringLiteral("PDTFINAL")) = DT_Final->date();
  Tb_Itens.Open();
  MostraTotal();
  AtualizaMenu();
  return true;
}

// Adds up the displayed rows by index, without moving the current record, so no scroll event fires
// and the selection stays. Marks play no part: a ticked 100,00 and an unticked 250,50 give 350,50.
// A closed dataset gives the initial Decimal, and a row being inserted is left out.
Decimal TFrmItensALancar::Total() const {
  Decimal t;
  if (!Tb_Itens.Active()) return t;
  plat::ClientDataSet& d = const_cast<plat::ClientDataSet&>(Tb_Itens);
  for (int i = 0; i < d.DisplayRowCount(); ++i)
    if (!d.IsInsertRow(i)) t += d.DisplayValue(i, d.FieldByName(QStringLiteral("VALOR")).Index()).asDecimal();
  return t;
}

void TFrmItensALancar::MostraTotal() { Lb_Total->setText(QStringLiteral("R$ ") + Valor2(Total())); }

void TFrmItensALancar::AtualizaMenu() {
  const bool temLinhas = Tb_Itens.Active() && !Tb_Itens.IsEmpty();
  if (ApagarItem) ApagarItem->setEnabled(temLinhas);
  // Looks at the current row only: with three rows ticked and the cursor on an unticked one,
  // posting stays disabled until a ticked row is selected.
  LancarItens->setEnabled(temLinhas && Tb_Itens.FieldByName(QStringLiteral("MARCOU")).AsString() == QLatin1String("S"));
}

// Changes the mark in the dataset without calling GravaAlteracoes. Where SalvaMarcasTodos is set,
// the mark is written by the next save, at the latest when LancarClick opens the dialog.
void TFrmItensALancar::MarcaAtual(bool Marcar) {
  if (!Tb_Itens.Active() || Tb_Itens.IsEmpty()) return;
  Tb_Itens.Edit();
  Tb_Itens.FieldByName(QStringLiteral("MARCOU")).SetAsString(Marcar ? QStringLiteral("S") : QStringLiteral("N"));
  Tb_Itens.Post();
  AtualizaMenu();
}

void TFrmItensALancar::MarcarTodos(bool Marcar) {
  if (!Tb_Itens.Active() || Tb_Itens.IsEmpty()) return;
  // The loop moves the current record through the whole list, so the position is kept and the
  // controls are switched off meanwhile. The position is restored before they are switched on
  // again, so the grid comes back on the same row.
  const plat::ClientDataSet::Bookmark b = Tb_Itens.GetBookmark();
  Tb_Itens.DisableControls();
  for (Tb_Itens.First(); !Tb_Itens.Eof(); Tb_Itens.Next()) {
    Tb_Itens.Edit();
    Tb_Itens.FieldByName(QStringLiteral("MARCOU")).SetAsString(Marcar ? QStringLiteral("S") : QStringLiteral("N"));
    Tb_Itens.Post();
  }
  Tb_Itens.GotoBookmark(b);
  Tb_Itens.EnableControls();
  // Saved once after the loop rather than per row. Without SalvaMarcasTodos the marks stay in the
  // dataset and are gone at the next search.
  if (config_.SalvaMarcasTodos) GravaAlteracoes(Tb_Itens);
  AtualizaMenu();
}

void TFrmItensALancar::ApagarClick() {
  if (!config_.PermiteApagar || !Tb_Itens.Active() || Tb_Itens.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar este cheque ?"))) return;
  Tb_Itens.Delete();
  GravaAlteracoes(Tb_Itens);
  // Runs whether or not the deletion was stored, so that the rows and the total come from the
  // database again.
  LocalizarClick();
}

void TFrmItensALancar::LancarClick() {
  if (!Tb_Itens.Active() || Tb_Itens.IsEmpty()) return;
  // The dialog filters on MARCOU and collects its items as it is built, so a tick still in edit
  // has to be posted before that.
  if (EstaEditando(Tb_Itens)) Tb_Itens.Post();
  // The cheques' marks are stored with the list (the cards' stay in it).
  if (config_.SalvaMarcasTodos && !GravaAlteracoes(Tb_Itens)) return;
  // The dialog may be destroyed as it closes; QPointer then becomes null and the delete below is
  // skipped instead of being done twice.
  QPointer<TFrmLancarItensCaixa> d = CriaDialogo();
  plat::ShowModal(d);
  if (d) delete d.data();
  // The posted items leave the list; the marks of the others are read as stored.
  Tb_Itens.SetFiltered(false);
  // Done after a cancelled dialog as well, so ticks that were not saved, as for the cards, are
  // lost even when nothing was posted.
  if (Tb_Itens.Active()) Tb_Itens.CancelUpdates();
  LocalizarClick();
}

void TFrmItensALancar::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// ---- The dialog ----------------------------------------------------------------------------------

TFrmLancarItensCaixa::TFrmLancarItensCaixa(TFrmItensALancar& Lista, QWidget* parent)
    : plat::Form(parent),
      tb_Contas(&Lista.Conexao(), QStringLiteral("tb_Contas")),
      tb_TipoSaida(&Lista.Conexao(), QStringLiteral("tb_TipoSaida")),
      lista_(Lista) {
  const TConfiguracaoItensALancar& cfg = Lista.Configuracao();
  setCaption(cfg.TituloDialogo);
  tb_Contas.SetCommandText(QStringLiteral("SELECT * FROM CONTA ORDER BY NOME"));
  tb_TipoSaida.SetCommandText(QStringLiteral("SELECT * FROM TIPOSAIDA ORDER BY DESCRICAO"));
  Dts_Contas = new plat::DataSource(&tb_Contas, this);
  Dts_TipoSaida = new plat::DataSource(&tb_TipoSaida, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(cfg.TituloDialogo, this);
  titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  raiz->addWidget(titulo);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  // The list's own data source: both grids show the same rows and share one current record.
  Grid->setDataSource(Lista.Dts_Itens);
  Grid->setColumns(cfg.ColunasDialogo);
  raiz->addWidget(Grid, 1);
  auto* g = new QGridLayout;
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  g->addWidget(new QLabel(QStringLiteral("TOTAL"), this), 0, 0);
  g->addWidget(Lb_Total, 0, 1);
  DT_Caixa = new plat::DBDateEdit(this);
  DT_Caixa->setObjectName(QStringLiteral("DT_Caixa"));
  g->addWidget(new QLabel(QStringLiteral("DATA CAIXA"), this), 1, 0);
  g->addWidget(DT_Caixa, 1, 1);
  Edit_Descricao = new QLineEdit(this);
  Edit_Descricao->setObjectName(QStringLiteral("Edit_Descricao"));
  Edit_Descricao->setMaxLength(50);
  // textEdited fires for typing only, so the setText inside does not call this again. setText puts
  // the cursor at the end, hence the saved position: typing "b" between "A" and "C" gives "ABC"
  // with the cursor still after the B.
  connect(Edit_Descricao, &QLineEdit::textEdited, Edit_Descricao, [this](const QString& t) {
    const int p = Edit_Descricao->cursorPosition();
    Edit_Descricao->setText(t.toUpper());
    Edit_Descricao->setCursorPosition(p);
  });
  g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), this), 2, 0);
  g->addWidget(Edit_Descricao, 2, 1);
  Cmb_Conta = new QComboBox(this);
  Cmb_Conta->setObjectName(QStringLiteral("Cmb_Conta"));
  Cmb_Conta->setToolTip(QStringLiteral("Escolha a conta de lançamento"));
  g->addWidget(new QLabel(QStringLiteral("CONTA LANÇAMENTO"), this), 3, 0);
  g->addWidget(Cmb_Conta, 3, 1);
  Cmb_TipoSaida = new QComboBox(this);
  Cmb_TipoSaida->setObjectName(QStringLiteral("Cmb_TipoSaida"));
  Cmb_TipoSaida->setToolTip(QStringLiteral("Escolha o Tipo saida"));
  g->addWidget(Cmb_TipoSaida, 4, 1);
  if (!cfg.EscolheTipoSaida) Cmb_TipoSaida->hide();
  raiz->addLayout(g);
  auto* b = new QHBoxLayout;
  Bt_Lancar = new QPushButton(QStringLiteral("&Lançar no Caixa"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar Operação"), this);
  b->addWidget(Bt_Lancar);
  b->addWidget(Bt_Cancelar);
  raiz->addLayout(b);

  Cmb_Conta->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* cadConta = new QAction(QStringLiteral("Cadastrar Conta Lançamento"), Cmb_Conta);
  Cmb_Conta->addAction(cadConta);
  connect(cadConta, &QAction::triggered, this, [this] { CadastrarContaClick(); });
  if (cfg.EscolheTipoSaida) {
    Edit_Descricao->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* cadTipo = new QAction(QStringLiteral("Cadastrar Tipo Saida Cheque"), Edit_Descricao);
    Edit_Descricao->addAction(cadTipo);
    connect(cadTipo, &QAction::triggered, this, [this] { CadastrarTipoSaidaClick(); });
  }
  // activated reports only the user's choice, so refilling the list in PreencheListas does not
  // overwrite a description already typed.
  connect(Cmb_TipoSaida, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheTipoSaida(i); });
  connect(Bt_Lancar, &QPushButton::clicked, this, [this] { LancarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { close(); });

  tb_Contas.Open();
  tb_TipoSaida.Open();
  PreencheListas();
  // The ticked items of the caller's list, and their total, which the posting keeps.
  lista_.Tb_Itens.SetFilter(Marcado);
  lista_.Tb_Itens.SetFiltered(true);
  // Taken from the same Itens() that LancarClick later posts, so the label speaks of the very rows
  // that go to the cash book. With 100,00 and 250,50 ticked and 80,00 not, it shows R$ 350,50.
  total_ = TotalItensCaixa(Itens());
  Lb_Total->setText(QStringLiteral("R$ ") + Valor2(total_));
  AplicaSkin(this);
  if (cfg.Tipo == TTipoItemCaixa::ParcelaCartao) PintaComCorDoTema({titulo}, QStringLiteral("ESCURO"));
}

// The filter sits on the caller's dataset, so the list must outlive the dialog. formClose removes
// it on a normal close; this covers a dialog destroyed without one.
TFrmLancarItensCaixa::~TFrmLancarItensCaixa() {
  if (lista_.Tb_Itens.Active()) lista_.Tb_Itens.SetFiltered(false);
}

// Needs both datasets open. Each entry carries its numeric key as item data, which LancarClick
// reads back.
void TFrmLancarItensCaixa::PreencheListas() {
  Cmb_Conta->clear();
  for (tb_Contas.First(); !tb_Contas.Eof(); tb_Contas.Next())
    Cmb_Conta->addItem(tb_Contas.FieldByName(QStringLiteral("NOME")).AsString(),
                       tb_Contas.FieldByName(QStringLiteral("NUMCONTA")).AsInteger());
  // A combo box selects its first entry when filled from empty. Resetting to -1 forces a
  // deliberate choice, since LancarClick refuses an account index below zero.
  Cmb_Conta->setCurrentIndex(-1);
  Cmb_TipoSaida->clear();
  for (tb_TipoSaida.First(); !tb_TipoSaida.Eof(); tb_TipoSaida.Next())
    Cmb_TipoSaida->addItem(tb_TipoSaida.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                           tb_TipoSaida.FieldByName(QStringLiteral("CDTIPOSAIDA")).AsInteger());
  Cmb_TipoSaida->setCurrentIndex(-1);
}

// Reads the rows by index, so the current record shared with the list does not move. The mark is
// tested again here, so the result holds even when the filter is off. A closed dataset gives an
// empty vector.
std::vector<TItemCaixa> TFrmLancarItensCaixa::Itens() const {
  std::vector<TItemCaixa> itens;
  plat::ClientDataSet& d = lista_.Tb_Itens;
  if (!d.Active()) return itens;
  const QString chave = lista_.Configuracao().CampoChave;
  const QString numero = lista_.Configuracao().CampoNumero;
  const int iChave = d.FieldByName(chave).Index(), iValor = d.FieldByName(QStringLiteral("VALOR")).Index(),
            iNumero = d.FieldByName(numero).Index(), iMarca = d.FieldByName(QStringLiteral("MARCOU")).Index();
  for (int i = 0; i < d.DisplayRowCount(); ++i) {
    if (d.IsInsertRow(i) || d.DisplayValue(i, iMarca).asString() != QLatin1String("S")) continue;
    itens.push_back({int(d.DisplayValue(i, iChave).asInt()), d.DisplayValue(i, iValor).asDecimal(),
                     d.DisplayValue(i, iNumero).asString()});
  }
  return itens;
}

// A position outside the list, such as -1, clears both the choice and the description. Otherwise
// the text is upper-cased here, because setText does not emit the textEdited signal that does it
// for typing.
void TFrmLancarItensCaixa::EscolheTipoSaida(int Indice) {
  if (Indice < 0 || Indice >= Cmb_TipoSaida->count()) {
    Cmb_TipoSaida->setCurrentIndex(-1);
    Edit_Descricao->clear();
    return;
  }
  Cmb_TipoSaida->setCurrentIndex(Indice);
  Edit_Descricao->setText(Cmb_TipoSaida->itemText(Indice).toUpper());
}

bool TFrmLancarItensCaixa::LancarClick() {
  // A description of blanks only counts as missing. Whichever field is empty, the focus goes to
  // the date.
  if (DT_Caixa->isBlank() || Edit_Descricao->text().trimmed().isEmpty() || Cmb_Conta->currentIndex() < 0) {
    plat::ShowInformation(QStringLiteral("Campos Vazios [DATA,DESCRICÃO,CONTA]"));
    DT_Caixa->setFocus();
    return false;
  }
  const std::vector<TItemCaixa> itens = Itens();
  // With nothing ticked the dialog stays open, without a message.
  if (itens.empty()) return false;
  TDadosLancamentoCaixa dados;
  dados.Data = DT_Caixa->date();
  dados.Descricao = Edit_Descricao->text().trimmed();
  dados.NumConta = Cmb_Conta->currentData().toInt();
  // The exit type is optional: with none chosen, or for the cards, both fields keep their initial
  // values.
  if (lista_.Configuracao().EscolheTipoSaida && Cmb_TipoSaida->currentIndex() >= 0) {
    dados.CdTipoSaida = Cmb_TipoSaida->currentData().toInt();
    dados.TipoSaida = Cmb_TipoSaida->currentText();
  }
  const TResultadoLancamento r = LancaItensNoCaixa(lista_.Conexao(), lista_.Configuracao().Tipo, dados, itens);
  // Posted, or an item changed elsewhere: the list is read again (by the caller, as the dialog
  // closes). A missing account or a refused statement keeps the dialog with its entries.
  if (r == TResultadoLancamento::Lancado || r == TResultadoLancamento::ItemAlterado) {
    // Closing takes the filter off the list, which is harmless here because the items were copied
    // before posting. Result 2 tells an item changed elsewhere from a completed posting, 1.
    setModalResult(r == TResultadoLancamento::Lancado ? 1 : 2);
    close();
  }
  // False does not mean the dialog is still open: after ItemAlterado it has closed too.
  return r == TResultadoLancamento::Lancado;
}

// The account dataset is reopened to pick up a new record. PreencheListas then resets both combo
// boxes, so account and exit type have to be chosen again, while the typed description stays.
void TFrmLancarItensCaixa::CadastrarContaClick() {
  InsereRegistroPorDialogo(QStringLiteral("TFrmCadConta"));
  tb_Contas.Close();
  tb_Contas.Open();
  PreencheListas();
}

// The same cycle for exit types, and it clears the chosen account as well.
void TFrmLancarItensCaixa::CadastrarTipoSaidaClick() {
  InsereRegistroPorDialogo(QStringLiteral("TFrmChequeTipoSaida"));
  tb_TipoSaida.Close();
  tb_TipoSaida.Open();
  PreencheListas();
}

void TFrmLancarItensCaixa::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  // Ctrl+Space in the description opens the exit types. The hidden test keeps the shortcut from
  // acting for the cards, where the combo box exists but is not offered.
  if (Key.key == Qt::Key_Space && Key.ctrl() && Edit_Descricao->hasFocus() && !Cmb_TipoSaida->isHidden()) {
    Key.handled = true;
    Cmb_TipoSaida->showPopup();
  }
}

void TFrmLancarItensCaixa::formClose(plat::CloseAction& Action) {
  // Done on closing rather than left to the destructor, so the list has all its rows back even if
  // the dialog object lives on for a while.
  if (lista_.Tb_Itens.Active()) lista_.Tb_Itens.SetFiltered(false);
  plat::Form::formClose(Action);
}
