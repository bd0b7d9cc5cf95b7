/*
 * Lists the payables of a period, totals and colours them by due state, and runs the right-click
 * actions on the current row. The searches go through Busca, which turns the filter fields into a
 * query, reopens Tb_Apagar and refreshes the total labels that printing and export read later. An
 * action on a row checks the menu state again, turns away instalments that belong to a master
 * payable, works through a dialog or a database routine and ends in Repete, which runs the last
 * search again. Declining a question leaves the list as it is.
 */
#include "norvane/purchasing/UCadApagar.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/purchasing/UAlteraContasAPagar.h"
#include "norvane/purchasing/UContasPagar.h"
#include "norvane/purchasing/UImpContasaPagar.h"
#include "norvane/purchasing/UPainelContasAPagar.h"
#include "norvane/purchasing/UGeraAPagarAvulso.h"
#include "norvane/purchasing/UInserirAPagarAvulso.h"
#include "norvane/purchasing/UPagaContasAPagar.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmCadApagar);

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QString Campo(const char* Nome) { return QString::fromLatin1(Nome); }

// The captions of the list's fields, in the order of the export.
const std::pair<const char*, const char*> Legendas[] = {
    {"DTVENCIMENTO", "VENCIMENTO"}, {"NUMPARCELA", "Nº PARCELA"},   {"NUMDOCUMENTO", "Nº DOC"},
    {"VALOR", "VALOR"},             {"NOMEFORNECEDOR", "FORNECEDOR"}, {"DESCRICAO", "DESCRIÇÃO"},
    {"VALORPAGO", "VALOR PAGO"},    {"DTPGTO", "DATTA PGTO"}};

// FIRST 1 limits the query to one row of EMPRESA, whose name completes the title shared by the
// file and the interactive export.
QString TituloExportacao(plat::Connection& Conexao) {
  return QStringLiteral("Relatório de Contas A Pagar     -    ") +
         Conexao.scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
}

}  // namespace

// Tb_Apagar is declared before conexao_, so it is built first, when the connection isn't known
// yet; it therefore starts with nullptr and is connected in the body. A connection passed in wins
// over the main form's DB_Norvane.
TFrmCadApagar::TFrmCadApagar(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Apagar(nullptr, QStringLiteral("Tb_Apagar")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmCadApagar"));
  setCaption(QStringLiteral("Manutenção de Contas a Pagar"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_Apagar.SetConnection(conexao_);
  Dts_Apagar = new plat::DataSource(&Tb_Apagar, this);

  auto* raiz = new QVBoxLayout(this);
  auto* filtro = new QHBoxLayout;
  const auto rotulo = [&](const char* t) { filtro->addWidget(new QLabel(QString::fromUtf8(t), this)); };
  // Creates the combo and both date fields through the reference arguments. The item order
  // matters: index 0 is read as paid and index 1 as open by Busca, EscolhePago and the export
  // heading.
  FiltroPeriodoAPagar(this, filtro, {QStringLiteral("SIM"), QStringLiteral("NÃO")}, Cmb_Pago, Dt_Inicial, Dt_Final);
  rotulo("ORDEM");
  Cmb_Ordem = new QComboBox(this);
  Cmb_Ordem->addItems({QStringLiteral("VENCIMENTO"), QStringLiteral("PAGAMENTO")});
  filtro->addWidget(Cmb_Ordem);
  rotulo("VALOR");
  EDIT_VALOR = new QLineEdit(this);
  filtro->addWidget(EDIT_VALOR);
  rotulo("Nº DOC");
  Edit_NDOC = new QLineEdit(this);
  filtro->addWidget(Edit_NDOC);
  rotulo("NOME");
  Edit_NOME = new QLineEdit(this);
  filtro->addWidget(Edit_NOME);
  Bt_Localizar = new QPushButton(QStringLiteral("Localizar"), this);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Bt_Exportar = new QPushButton(QStringLiteral("Exportar"), this);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Bt_Localizar, Bt_Imprimir, Bt_Exportar, Bt_Sair}) filtro->addWidget(b);
  raiz->addLayout(filtro);

  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_Apagar);
  Grid->setColumns({{Campo("DTVENCIMENTO"), 12, QStringLiteral("DT VENCIMENTO <-")},
                    {Campo("NUMPARCELA"), 8, QStringLiteral("Nº PARCELA <-")},
                    {Campo("NUMDOCUMENTO"), 10, QStringLiteral("Nº DOC <-")},
                    {Campo("VALOR"), 12, QStringLiteral("VALOR <-")},
                    {Campo("NOMEFORNECEDOR"), 30, QStringLiteral("FORNECEDOR")},
                    {Campo("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                    {Campo("DTPGTO"), 12, QStringLiteral("DT PGTO")}});
  // Runs for a cell being drawn and judges its whole row, so the cells of one row share a colour.
  // PAGO is read although it isn't a grid column. Example: an open row due yesterday is judged
  // Vencido and drawn red. The colours must match the legend built below the grid.
  Grid->setCellFontColor([](const plat::GridCell& c) -> std::optional<QColor> {
    TSituacaoAPagar l;
    l.Vencimento = c.value(QStringLiteral("DTVENCIMENTO")).asDate();
    l.Pago = c.value(QStringLiteral("PAGO")).asString() == QStringLiteral("S");
    switch (CorAPagar(l, plat::Clock::Date())) {
      case TCorAPagar::Pago: return QColor(Qt::blue);
      case TCorAPagar::Vencido: return QColor(Qt::red);
      case TCorAPagar::VenceHoje: return QColor(Qt::black);
      case TCorAPagar::AVencer: return QColor(Qt::darkGreen);
    }
    // Reached only if CorAPagar returns a value outside the four cases; the cell then gets no
    // colour of its own.
    return std::nullopt;
  });
  Grid->setToolTip(QStringLiteral("Para mais opções clique com o botão direito do mouse."));
  raiz->addWidget(Grid, 1);

  auto* rodape = new QHBoxLayout;
  RodapeTotaisAPagar(this, rodape, Lb_TotalVencido, Lb_TotalAVencer, Lb_TotalQuitado);
  rodape->addWidget(new QLabel(QStringLiteral("LEGENDAS:"), this));
  const std::pair<const char*, Qt::GlobalColor> legendas[] = {
      {"- VENCIDO", Qt::red}, {"- VENCE HOJE", Qt::black}, {"- A VENCER", Qt::darkGreen}, {"- PAGO", Qt::blue}};
  for (const auto& [texto, cor] : legendas) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setStyleSheet(QStringLiteral("color: %1").arg(QColor(cor).name()));
    rodape->addWidget(l);
  }
  raiz->addLayout(rodape);

  PopupMenu1 = new QMenu(this);
  QuitarEstaDuplicata1 = PopupMenu1->addAction(QStringLiteral("Quitar Esta Duplicata"));
  ApagarEstaDuplicata1 = PopupMenu1->addAction(QStringLiteral("Apagar Esta Duplicata"));
  AlterarEstaDuplicata1 = PopupMenu1->addAction(QStringLiteral("Alterar Esta Duplicata"));
  EstornarEstePagamento1 = PopupMenu1->addAction(QStringLiteral("Estornar Este Pagamento"));
  InserirContasaPagar1 = PopupMenu1->addAction(QStringLiteral("Inserir Contas a Pagar"));
  GerarContasaPagar1 = PopupMenu1->addAction(QStringLiteral("Gerar Contas a Pagar"));
  CadastrarFornecedor1 = PopupMenu1->addAction(QStringLiteral("Cadastrar Fornecedor"));
  CadastrarTransportador1 = PopupMenu1->addAction(QStringLiteral("Cadastrar Transportador"));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The items are enabled for the current row just before the menu appears, since the row may have
  // changed since it was last opened.
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PopupMenu1Popup();
    PopupMenu1->popup(Grid->mapToGlobal(p));
  });
  connect(QuitarEstaDuplicata1, &QAction::triggered, this, [this] { QuitarEstaDuplicata1Click(); });
  connect(ApagarEstaDuplicata1, &QAction::triggered, this, [this] { ApagarEstaDuplicata1Click(); });
  connect(AlterarEstaDuplicata1, &QAction::triggered, this, [this] { AlterarEstaDuplicata1Click(); });
  connect(CadastrarFornecedor1, &QAction::triggered, this, [this] { CadastrarFornecedor1Click(); });
  connect(CadastrarTransportador1, &QAction::triggered, this, [this] { CadastrarTransportador1Click(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { imprimirClick(); });
  connect(EstornarEstePagamento1, &QAction::triggered, this, [this] { EstornarEstePagamento1Click(); });
  connect(InserirContasaPagar1, &QAction::triggered, this, [this] { InserirContasaPagar1Click(); });
  connect(GerarContasaPagar1, &QAction::triggered, this, [this] { GerarContasaPagar1Click(); });
  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  // activated fires on a user's choice but not on setCurrentIndex, so the two handlers can set
  // each other's combo without calling each other in a loop.
  connect(Cmb_Ordem, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolheOrdem(i); });
  connect(Cmb_Pago, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolhePago(i); });
  // textEdited isn't emitted by setText, so writing the upper-case text back doesn't trigger this
  // handler again.
  connect(Edit_NOME, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toUpper()) Edit_NOME->setText(t.toUpper());
  });
  connect(Edit_NOME, &QLineEdit::returnPressed, this, [this] { Edit_NOMEKeyPress(); });
  connect(EDIT_VALOR, &QLineEdit::returnPressed, this, [this] { EDIT_VALORKeyPress(); });
  connect(Edit_NDOC, &QLineEdit::returnPressed, this, [this] { Edit_NDOCKeyPress(); });

  // The period must be set before the first search, because ConfereDatas refuses blank dates. The
  // search also writes to the total labels and the grid's dataset, so it comes after the controls
  // are built.
  PeriodoDoMesCorrente(Dt_Inicial, Dt_Final);
  LocalizarClick();
  AplicaSkin(this);
  resize(1000, 560);
}

// The data source and the grid are child objects, deleted by the base class after Tb_Apagar itself
// is destroyed, so the dataset is closed here while they still exist.
TFrmCadApagar::~TFrmCadApagar() {
  Tb_Apagar.Close();
  EsvaziaVariavelDoFormulario(this);
}

// Together with EscolhePago this keeps "PAGAMENTO" and "NÃO" from being chosen together, as an
// open row has no payment date to sort by. Choosing "PAGAMENTO" (index 1) sets the other combo to
// "SIM" (index 0).
void TFrmCadApagar::EscolheOrdem(int Indice) {
  Cmb_Ordem->setCurrentIndex(Indice);
  if (Indice == 1) Cmb_Pago->setCurrentIndex(0);
}

// The other half of the rule: choosing "NÃO" (index 1) puts the order back to "VENCIMENTO" (index
// 0).
void TFrmCadApagar::EscolhePago(int Indice) {
  Cmb_Pago->setCurrentIndex(Indice);
  if (Indice == 1) Cmb_Ordem->setCurrentIndex(0);
}

// Stops at the first missing date and moves the focus there, so with both blank only the initial
// one is reported. The flag adds nothing but the "!" at the end of the message.
bool TFrmCadApagar::ConfereDatas(bool ComPontoExclamacao) {
  const QString fim = ComPontoExclamacao ? QStringLiteral("!") : QString();
  if (Dt_Inicial->isBlank() || !Dt_Inicial->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Digite a Data Inicial") + fim);
    Dt_Inicial->setFocus();
    return false;
  }
  if (Dt_Final->isBlank() || !Dt_Final->date().isValid()) {
    plat::ShowInformation(QStringLiteral("Digite a Data Final") + fim);
    Dt_Final->setFocus();
    return false;
  }
  return true;
}

// Caso 0 lets CasoBuscaAPagar pick the search from the filled criteria; another value is a
// TCasoBuscaAPagar cast to int. That makes 0 reserved: no real case may use it, here or in
// ultimoCaso_. A refused search returns before the dataset is touched, so the previous list stays
// on screen.
bool TFrmCadApagar::Busca(int Caso, bool ComPontoExclamacao) {
  if (!ConfereDatas(ComPontoExclamacao)) return false;
  TCriteriosAPagar c;
  c.Pago = Cmb_Pago->currentIndex() == 0;
  c.OrdemPagamento = Cmb_Ordem->currentIndex() == 1;
  c.Inicial = Dt_Inicial->date();
  c.Final = Dt_Final->date();
  c.Valor = TextoParaValor(EDIT_VALOR->text());
  c.NumDocumento = Edit_NDOC->text();
  c.Nome = Edit_NOME->text();
  const TCasoBuscaAPagar caso = Caso == 0 ? CasoBuscaAPagar(c) : TCasoBuscaAPagar(Caso);
  const TBuscaAPagar b = BuscaAPagar(caso, c);
  if (!b.Mensagem.isEmpty()) {
    plat::ShowError(b.Mensagem);
    return false;
  }
  // Stores the resolved case, not the 0 that "Localizar" passes. If the criteria led to Nome,
  // Repete later asks for Nome directly instead of choosing again.
  ultimoCaso_ = int(caso);
  Tb_Apagar.Close();
  Tb_Apagar.SetCommandText(SqlBuscaAPagar(b));
  // The parameters belong to the command text just set, so they are filled after it and before
  // Open.
  for (const plat::Param& p : b.Parametros) Tb_Apagar.ParamByName(QString::fromStdString(p.name)) = p.value;
  Tb_Apagar.Open();
  // The captions are set again after each Open, when the fields of the new result can be looked up
  // by name.
  for (const auto& [campo, legenda] : Legendas) Tb_Apagar.FieldByName(Campo(campo)).SetDisplayLabel(QString::fromUtf8(legenda));
  CalculaTotais();
  return true;
}

// These four differ only in the case they ask for and the message ending. The Enter searches fix
// the case, yet still need both dates, because Busca checks the period first.
bool TFrmCadApagar::LocalizarClick() { return Busca(0, true); }
bool TFrmCadApagar::Edit_NOMEKeyPress() { return Busca(int(TCasoBuscaAPagar::Nome), false); }
bool TFrmCadApagar::EDIT_VALORKeyPress() { return Busca(int(TCasoBuscaAPagar::Valor), true); }
// With "PAGAMENTO" the number searches the settled rows, as the same case does from "Localizar".
bool TFrmCadApagar::Edit_NDOCKeyPress() { return Busca(int(TCasoBuscaAPagar::NumDocumento), true); }

// Does nothing until a search has been accepted. The case is remembered but the criteria are not:
// dates, value, number and name are read from the fields again.
void TFrmCadApagar::Repete() {
  if (ultimoCaso_ != 0) Busca(ultimoCaso_, true);
}

// Takes the day from the same clock as the grid colours, so a row counts as overdue in the totals
// on the same date as it is coloured so.
void TFrmCadApagar::CalculaTotais() {
  const TTotaisAPagar t = TotaisDaLista(Tb_Apagar, plat::Clock::Date());
  MostraTotaisAPagar(t, Lb_TotalVencido, Lb_TotalAVencer, Lb_TotalQuitado);
}

// PAGO is read only when there is a current row. Paying, deleting and altering need "N" and
// reversing needs "S", so with another value or an empty list all four are disabled.
void TFrmCadApagar::PopupMenu1Popup() {
  const bool linha = Tb_Apagar.Active() && !Tb_Apagar.IsEmpty();
  const QString pago = linha ? Tb_Apagar.FieldByName(Campo("PAGO")).AsString() : QString();
  QuitarEstaDuplicata1->setEnabled(linha && pago == QStringLiteral("N"));
  ApagarEstaDuplicata1->setEnabled(linha && pago == QStringLiteral("N"));
  AlterarEstaDuplicata1->setEnabled(linha && pago == QStringLiteral("N"));
  EstornarEstePagamento1->setEnabled(linha && pago == QStringLiteral("S"));
}

// A null CDAPAGARMASTER marks a payable that stands alone and may be handled here. Call it only
// with a current row; the callers test the enabled item first, and || then skips this call on an
// empty list.
bool TFrmCadApagar::RecusaParcelaMaster() {
  const plat::Field& master = Tb_Apagar.FieldByName(Campo("CDAPAGARMASTER"));
  if (master.IsNull()) return false;
  plat::ShowWarning(MensagemParcelaMaster(master.AsInteger()));
  return true;
}

// The row may have been paid or deleted since the list was loaded, so it is read again by its key
// and the dialog receives the fresh values. The list is reloaded either way, which also removes an
// outdated row after the warning.
void TFrmCadApagar::QuitarEstaDuplicata1Click() {
  PopupMenu1Popup();
  if (!QuitarEstaDuplicata1->isEnabled() || RecusaParcelaMaster()) return;
  const auto parcela = LeAPagar(*conexao_, Tb_Apagar.FieldByName(Campo("CDAPAGAR")).AsInteger());
  if (parcela && !parcela->Pago) {
    TFrmPagaContasAPagar dialogo(*conexao_, *parcela, this);
    dialogo.showModal();
  } else {
    plat::ShowWarning(MensagemAPagarAlterado(Tb_Apagar.FieldByName(Campo("NUMDOCUMENTO")).AsString()));
  }
  Repete();
}

void TFrmCadApagar::ApagarEstaDuplicata1Click() {
  PopupMenu1Popup();
  if (!ApagarEstaDuplicata1->isEnabled() || RecusaParcelaMaster()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Realmente Apagar Esta Duplicata"), plat::DialogKind::Warning)) return;
  // Only the key and the document number are filled in, taken from the list row without reading
  // the payable again. A failed delete comes back in r with its message.
  TAPagarLido p;
  p.CdAPagar = Tb_Apagar.FieldByName(Campo("CDAPAGAR")).AsInteger();
  p.NumDocumento = Tb_Apagar.FieldByName(Campo("NUMDOCUMENTO")).AsString();
  const TRetornoAPagar r = ApagaAPagar(*conexao_, p);
  if (!r.ok()) plat::ShowWarning(r.Mensagem);
  Repete();
}

void TFrmCadApagar::EstornarEstePagamento1Click() {
  PopupMenu1Popup();
  if (!EstornarEstePagamento1->isEnabled() || RecusaParcelaMaster()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Estornar este Pagamento?"), plat::DialogKind::Information)) return;
  // The reversal mirrors the payment as the list read it; a change since then is refused.
  auto parcela = LeAPagar(*conexao_, Tb_Apagar.FieldByName(Campo("CDAPAGAR")).AsInteger());
  TRetornoAPagar r;
  // parcela is tested first, as the later terms dereference it. Example: the list shows 100.00
  // paid but the row read now holds 80.00; r becomes Alterado and EstornaAPagar isn't called.
  if (!parcela || !parcela->Pago ||
      parcela->ValorPago != Tb_Apagar.FieldByName(Campo("VALORPAGO")).AsDecimal() ||
      parcela->DtPgto != Tb_Apagar.FieldByName(Campo("DTPGTO")).AsDate())
    r = {TResultadoAPagar::Alterado, MensagemAPagarAlterado(Tb_Apagar.FieldByName(Campo("NUMDOCUMENTO")).AsString())};
  else
    r = EstornaAPagar(*conexao_, LeModoContasPagar(*conexao_), *parcela);
  if (!r.ok()) plat::ShowWarning(r.Mensagem);
  Repete();
}

void TFrmCadApagar::AlterarEstaDuplicata1Click() {
  PopupMenu1Popup();
  if (!AlterarEstaDuplicata1->isEnabled() || RecusaParcelaMaster()) return;
  {
    // The dialog takes this form itself because it moves through this list. The block destroys it
    // before Repete closes and reopens the dataset it was working on.
    TFrmAlteraContasAPagar dialogo(*this, this);
    dialogo.showModal();
  }
  Repete();
}

void TFrmCadApagar::CadastrarFornecedor1Click() { InsereRegistroPorDialogo(QStringLiteral("TFrmCadFornecedor")); }
void TFrmCadApagar::CadastrarTransportador1Click() { InsereRegistroPorDialogo(QStringLiteral("TFrmCadTransportadora")); }

// The totals are passed as the labels show them, so the report agrees with the screen rather than
// being computed anew.
TDadosImpContasaPagar TFrmCadApagar::DadosDaImpressao() const {
  return DadosImpressaoDaLista(Dt_Inicial, Dt_Final, Lb_TotalVencido, Lb_TotalAVencer, Lb_TotalQuitado);
}

// An unsuccessful print is reported here, so the caller gets false after the message was shown.
bool TFrmCadApagar::imprimirClick() {
  if (!ImprimeContasaPagar(*conexao_, Tb_Apagar, DadosDaImpressao(), this)) {
    plat::ShowError(QStringLiteral("Impossivel imprimir!, faça outra seleção"));
    return false;
  }
  return true;
}

void TFrmCadApagar::InserirContasaPagar1Click() {
  {
    TFrmInserirAPagarAvulso dialogo(*conexao_, this);
    dialogo.showModal();
  }
  Repete();
}

void TFrmCadApagar::GerarContasaPagar1Click() {
  {
    TFrmGeraAPagarAvulso dialogo(*conexao_, this);
    dialogo.showModal();
  }
  Repete();
}

// Describes the filter fields as they stand now. It returns seven entries, the last one blank, the
// same number that both export calls pass after it; change them together.
QStringList TFrmCadApagar::CabecalhoExportacao() const {
  return {QStringLiteral("Período: ") + Dt_Inicial->date().toString(FormatoData) + QStringLiteral(" a ") +
              Dt_Final->date().toString(FormatoData),
          Cmb_Ordem->currentIndex() == 1 ? QStringLiteral("Ordenação: Dt Pagamento") : QStringLiteral("Ordenação: Dt Vencimento"),
          Cmb_Pago->currentIndex() == 0 ? QStringLiteral("Sit.Pagamento: Pago") : QStringLiteral("Sit.Pagamento: Não Pago"),
          QStringLiteral("Valor: ") + EDIT_VALOR->text(), QStringLiteral("Nº Doc.: ") + Edit_NDOC->text(),
          QStringLiteral("Fornecedor: ") + Edit_NOME->text(), QString()};
}

// Returns four entries including the blank one, matching the 4 passed by both export calls.
QStringList TFrmCadApagar::RodapeExportacao() const {
  return {QStringLiteral("Total Vencido: ") + Lb_TotalVencido->text(),
          QStringLiteral("Total A Vencer: ") + Lb_TotalAVencer->text(),
          QStringLiteral("Total Quitado: ") + Lb_TotalQuitado->text(), QString()};
}

// Writes to a given file without showing a message; an inactive or empty list just gives false.
// The 8 equals the number of captions in Legendas.
bool TFrmCadApagar::GravaExportacao(const QString& Arquivo) {
  if (!Tb_Apagar.Active() || Tb_Apagar.IsEmpty()) return false;
  GravaPlanilha(Tb_Apagar, 8, TituloExportacao(*conexao_),
                CabecalhoExportacao(), 7, RodapeExportacao(), 4, Arquivo);
  return true;
}

// Uses the same title, heading, footer and counts as GravaExportacao, so a change to the sheet's
// layout has to be made in both.
void TFrmCadApagar::ExportarClick() {
  if (!Tb_Apagar.Active() || Tb_Apagar.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem itens para exportar!"));
    return;
  }
  ExportaExcel(Tb_Apagar, 8, TituloExportacao(*conexao_),
               CabecalhoExportacao(), 7, RodapeExportacao(), 4);
}

// Escape is marked as handled before closing.
void TFrmCadApagar::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
