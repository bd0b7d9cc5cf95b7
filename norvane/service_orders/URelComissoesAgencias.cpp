/*
 * Lists the commissions owed to advertising agencies, lets the user mark unpaid ones and pays the
 * marked ones together. LocalizarClick opens the list from the filter boxes, attaches the mark
 * handler and computes the totals. From then on MarcaPagar adjusts totais_ with each change of a
 * mark, while CalculaTotais rebuilds it from the rows after bulk changes. Payment collects the
 * marked rows anew, hands them to PagaComissoesAgencias and reloads the list when it was paid or
 * when another user had paid one of them. The handler has to be attached again after each
 * reopening.
 */
#include "norvane/service_orders/URelComissoesAgencias.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/service_orders/UImpRelComissoesAgencias.h"
#include "norvane/service_orders/U_ComissoesAgencias.h"
#include "norvane/service_orders/U_PainelBuscaOS.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

namespace {

REGISTRA_FORMULARIO(TFrmRelComissoesAgencias);

const QString kPagar = QStringLiteral("PAGARCOMISSAO");
const QString kPaga = QStringLiteral("COMISSAOPAGA");
const QString kValor = QStringLiteral("VALORCOMISSAO");
const QString kOrdem = QStringLiteral("CDORDEMSERVICO");

// Only an exact "S" counts; "N", an empty text or a lower-case letter reads as not paid. Both
// tests look at the current row, so the caller positions the dataset.
bool Paga(const plat::ClientDataSet& ds) { return ds.FieldByName(kPaga).AsString() == QLatin1String("S"); }
bool Marcada(const plat::ClientDataSet& ds) { return ds.FieldByName(kPagar).AsString() == QLatin1String("S"); }

}  // namespace

// Without a given connection the main form's is used, and without a main form conexao_ stays null:
// the window is then built, but neither the agencies nor the list are opened. The controls and
// handlers are set up before the opening block, because LocalizarClick reads the filter boxes and
// writes to the grid and labels.
TFrmRelComissoesAgencias::TFrmRelComissoesAgencias(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Comissoes(nullptr, QStringLiteral("Tb_Comissoes")),
      Tb_Agencias(nullptr, QStringLiteral("Tb_Agencias")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      totais_(std::make_unique<TTotaisComissoesAgencias>()) {
  setObjectName(QStringLiteral("FrmRelComissoesAgencias"));
  setCaption(QStringLiteral("Comissões de Agências de Publicidade"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(980, 560);
  Tb_Comissoes.SetConnection(conexao_);
  Tb_Agencias.SetConnection(conexao_);
  Tb_Agencias.SetCommandText(QStringLiteral("SELECT CDAGENCIAPUBL, NOME FROM AGENCIAPUBL ORDER BY NOME"));
  DefineAgenciaDaLista(Tb_Comissoes, Tb_Agencias);
  dts_Comissoes = new plat::DataSource(&Tb_Comissoes, this);

  auto* raiz = new QVBoxLayout(this);
  auto* filtros = new QHBoxLayout;
  QGroupBox* situacao = GrupoDeBusca(QStringLiteral("SITUAÇÃO DA COMISSÃO"), this);
  cmb_filtro = CampoDeBusca<QComboBox>(situacao, QString(), QStringLiteral("cmb_filtro"));
  // The position in the box is converted straight to TSituacaoComissao and back, so the texts have
  // to stay in the order of the enum values.
  cmb_filtro->addItems(SituacoesComissao);
  QGroupBox* datas = GrupoDeBusca(QString(), this);
  edit_inicial = CampoDeBusca<plat::DBDateEdit>(datas, QStringLiteral("DATA INICIAL"), QStringLiteral("edit_inicial"));
  edit_final = CampoDeBusca<plat::DBDateEdit>(datas, QStringLiteral("DATA FINAL"), QStringLiteral("edit_final"));
  QGroupBox* agencia = GrupoDeBusca(QStringLiteral("AGÊNCIA"), this);
  lkp_BuscaServico = CampoDeBusca<QComboBox>(agencia, QString(), QStringLiteral("lkp_BuscaServico"));
  lkp_BuscaServico->setMinimumWidth(220);
  Localizar = new QPushButton(QStringLiteral("&Localizar"), this);
  Localizar->setObjectName(QStringLiteral("Localizar"));
  Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  Sair = new QPushButton(QStringLiteral("&Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  for (QWidget* w : {static_cast<QWidget*>(situacao), static_cast<QWidget*>(datas), static_cast<QWidget*>(agencia)})
    filtros->addWidget(w);
  for (QPushButton* b : {Localizar, Imprimir, Sair}) filtros->addWidget(b);
  raiz->addLayout(filtros);

  grid = new plat::DBGrid(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setDataSource(dts_Comissoes);
  plat::GridColumn pago{kPaga, 6, QStringLiteral("PAGO *")};
  pago.checkBox = true;
  plat::GridColumn pagar{kPagar, 6, QStringLiteral("PAGAR *")};
  pagar.checkBox = true;
  grid->setColumns({{QStringLiteral("NOMEAGENCIA"), 25, QStringLiteral("AGÊNCIA *")},
                    {QStringLiteral("NOMECLIENTE"), 30, QStringLiteral("CLIENTE *")},
                    {kOrdem, 8, QStringLiteral("Nº OS *")},
                    {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                    {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR OS *")},
                    {QStringLiteral("PORCENTAGEM_AGENCIA"), 6, QStringLiteral("% *")},
                    {kValor, 12, QStringLiteral("COMISSÃO *")},
                    pago,
                    pagar});
  raiz->addWidget(grid, 1);
  lb_Filtro = new QLabel(this);
  lb_Filtro->setObjectName(QStringLiteral("lb_Filtro"));
  raiz->addWidget(lb_Filtro);
  auto* rodape = new QHBoxLayout;
  Cqbox_todos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todas as Comissões não Pagas"), this);
  Cqbox_todos->setObjectName(QStringLiteral("Cqbox_todos"));
  rodape->addWidget(Cqbox_todos);
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL DAS COMISSÕES MARCADAS: "), this));
  Lb_TOT_COMISSOES_MARCADAS = new QLabel(this);
  Lb_TOT_COMISSOES_MARCADAS->setObjectName(QStringLiteral("Lb_TOT_COMISSOES_MARCADAS"));
  rodape->addWidget(Lb_TOT_COMISSOES_MARCADAS);
  rodape->addSpacing(20);
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL GERAL DAS COMISSÕES:"), this));
  LB_TOT_GERAL_COMISSOES = new QLabel(this);
  LB_TOT_GERAL_COMISSOES->setObjectName(QStringLiteral("LB_TOT_GERAL_COMISSOES"));
  rodape->addWidget(LB_TOT_GERAL_COMISSOES);
  raiz->addLayout(rodape);

  PopupMenu1 = new QMenu(this);
  // Created without a text; AtualizaItemPagar supplies text and state whenever the marks change
  // and again just before the menu shows.
  Pagar_Comissoes_Marcadas = PopupMenu1->addAction(QString());
  Pagar_Comissoes_Marcadas->setObjectName(QStringLiteral("Pagar_Comissoes_Marcadas"));
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(grid->viewport()->mapToGlobal(p)); });
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { AtualizaItemPagar(); });
  connect(Pagar_Comissoes_Marcadas, &QAction::triggered, this, [this] { Pagar_Comissoes_MarcadasClick(); });
  connect(Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  // clicked, not toggled: LocalizarClick unchecks the box by code, and with toggled that would run
  // through the whole list and rewrite the marks.
  connect(Cqbox_todos, &QCheckBox::clicked, this, [this] { Cqbox_todosClick(); });
  connect(grid, &plat::DataGrid::titleClicked, this, [this](const QString& c) { gridTitleClick(c); });
  // The list takes no new rows.
  Tb_Comissoes.AfterInsert = [](plat::ClientDataSet& ds) { ds.Cancel(); };

  // Opening: the current month up to today, every situation, the agencies, the list.
  const QDate hoje = plat::Clock::Date();
  // On 17 May the list opens with 1 May to 17 May.
  edit_inicial->setDate(QDate(hoje.year(), hoje.month(), 1));
  edit_final->setDate(hoje);
  cmb_filtro->setCurrentIndex(int(TSituacaoComissao::Todas));
  if (conexao_) {
    Tb_Agencias.Open();
    // The empty first entry carries code 0, the value AgenciaEscolhida returns for no agency
    // chosen.
    lkp_BuscaServico->addItem(QString(), 0);
    for (Tb_Agencias.First(); !Tb_Agencias.Eof(); Tb_Agencias.Next())
      lkp_BuscaServico->addItem(Tb_Agencias.FieldByName(QStringLiteral("NOME")).AsString(),
                                Tb_Agencias.FieldByName(QStringLiteral("CDAGENCIAPUBL")).AsInteger());
    LocalizarClick();
  }
  AplicaSkin(this);
}

// Members are destroyed before the QWidget base deletes its child controls, so the grid would
// outlive the dataset it shows. It is therefore deleted here, while Tb_Comissoes still exists. The
// handlers are removed first, so nothing that happens during the teardown calls back into the
// form.
TFrmRelComissoesAgencias::~TFrmRelComissoesAgencias() {
  Tb_Comissoes.AfterInsert = nullptr;
  if (plat::Field* f = Tb_Comissoes.FindField(kPagar)) f->OnChange = nullptr;
  delete grid;
  grid = nullptr;
}

// An empty text means 0 whatever the current entry is; with an agency chosen, the code stored with
// the entry is returned.
int TFrmRelComissoesAgencias::AgenciaEscolhida() const {
  if (lkp_BuscaServico->currentText().isEmpty()) return 0;
  return lkp_BuscaServico->currentData().toInt();
}

TFiltroComissoes TFrmRelComissoesAgencias::Filtro() const {
  TFiltroComissoes f;
  f.Inicio = edit_inicial->date();
  f.Fim = edit_final->date();
  // A box with nothing selected has index -1, which is raised to 0, the first situation.
  f.Situacao = TSituacaoComissao(std::max(0, cmb_filtro->currentIndex()));
  f.CdAgencia = AgenciaEscolhida();
  return f;
}

// Reads the list again from the filter boxes and resets everything that belonged to the old one:
// the search column, the grid's filter and its caption, the "all" box and the totals. The mark
// handler is taken off before the opening, so that loading rows does not count as marking.
// FindField is used for this because the field does not exist before the first opening.
void TFrmRelComissoesAgencias::LocalizarClick() {
  if (plat::Field* f = Tb_Comissoes.FindField(kPagar)) f->OnChange = nullptr;
  filtroBase_.clear();
  textoBase_.clear();
  ColunaBuscaAtiva.clear();
  DefineLegendaDoPainel(lb_Filtro, QString());
  AbreComissoesAgencias(Tb_Comissoes, Filtro());
  Tb_Comissoes.FieldByName(QStringLiteral("VALORCDESC")).SetDisplayFormat(QStringLiteral("#,##0.00"));
  Tb_Comissoes.FieldByName(kValor).SetDisplayFormat(QStringLiteral("#,##0.00"));
  Tb_Comissoes.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // PAGARCOMISSAO stays the one editable field; the paid flag and the amounts cannot be typed over
  // in the grid.
  for (plat::Field* f : Tb_Comissoes.FieldList()) f->SetReadOnly(f->FieldName() != kPagar);
  grid->setEnabled(!Tb_Comissoes.IsEmpty());
  Cqbox_todos->setChecked(false);
  LigaMarcacao();
  CalculaTotais();
}

void TFrmRelComissoesAgencias::LigaMarcacao() {
  Tb_Comissoes.FieldByName(kPagar).OnChange = [this](plat::Field& f) { MarcaPagar(f); };
}

// Runs on every change of a mark. For order 10 with a commission of 50, marking inserts 10 and
// raises Marcadas from 0 to 50; setting 'S' again finds 10 already there and adds nothing;
// unmarking erases it and returns to 0. The set thus keeps an amount from being added or
// subtracted twice. Marks made by code, such as those of Cqbox_todosClick, pass through here too.
void TFrmRelComissoesAgencias::MarcaPagar(plat::Field& Campo) {
  if (ajustando_) return;
  const int ordem = Tb_Comissoes.FieldByName(kOrdem).AsInteger();
  const plat::Decimal valor = Tb_Comissoes.FieldByName(kValor).AsDecimal();
  TTotaisComissoesAgencias& t = *totais_;
  // Setting the field back to "N" raises the same event again; ajustando_ makes that inner call
  // return at once. The totals are not touched, as a paid order is not added to the set.
  if (Marcada(Tb_Comissoes) && Paga(Tb_Comissoes)) {
    // A paid commission cannot be marked again.
    ajustando_ = true;
    Campo.SetAsString(QStringLiteral("N"));
    ajustando_ = false;
  } else if (Marcada(Tb_Comissoes)) {
    if (t.OrdensMarcadas.insert(ordem).second) t.Marcadas += valor;
  } else if (t.OrdensMarcadas.erase(ordem)) {
    t.Marcadas -= valor;
  }
  Lb_TOT_COMISSOES_MARCADAS->setText(TextoTotalComissoes(t.Marcadas));
  AtualizaItemPagar();
}

// Rebuilds both totals from the rows. With commissions of 100 already paid, 50 marked and 30
// unmarked, Geral is 180 and Marcadas is 50: the general total takes in paid rows, the marked one
// does not. A closed list shows the starting values.
void TFrmRelComissoesAgencias::CalculaTotais() {
  TTotaisComissoesAgencias& t = *totais_;
  t = TTotaisComissoesAgencias();
  if (Tb_Comissoes.Active()) {
    // A mark still being edited is posted first, since the walk below leaves the row. The bookmark
    // then brings the user back to it, if it is still valid.
    if (EstaEditando(Tb_Comissoes)) Tb_Comissoes.Post();
    const plat::ClientDataSet::Bookmark atual = Tb_Comissoes.GetBookmark();
    Tb_Comissoes.DisableControls();
    for (Tb_Comissoes.First(); !Tb_Comissoes.Eof(); Tb_Comissoes.Next()) {
      const plat::Decimal valor = Tb_Comissoes.FieldByName(kValor).AsDecimal();
      t.Geral += valor;
      if (Marcada(Tb_Comissoes) && !Paga(Tb_Comissoes)) {
        t.Marcadas += valor;
        t.OrdensMarcadas.insert(Tb_Comissoes.FieldByName(kOrdem).AsInteger());
      }
    }
    if (Tb_Comissoes.BookmarkValid(atual)) Tb_Comissoes.GotoBookmark(atual);
    Tb_Comissoes.EnableControls();
  }
  LB_TOT_GERAL_COMISSOES->setText(TextoTotalComissoes(t.Geral));
  Lb_TOT_COMISSOES_MARCADAS->setText(TextoTotalComissoes(t.Marcadas));
  AtualizaItemPagar();
}

// Writes the same mark to all rows and leaves it to MarcaPagar to put paid ones back to "N", so
// checking the box marks the unpaid commissions only. The walk ends on the first row, and
// CalculaTotais then settles the totals from what the rows hold.
void TFrmRelComissoesAgencias::Cqbox_todosClick() {
  if (!Tb_Comissoes.Active() || Tb_Comissoes.IsEmpty()) return;
  const QString marca = Cqbox_todos->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
  if (EstaEditando(Tb_Comissoes)) Tb_Comissoes.Post();
  Tb_Comissoes.DisableControls();
  for (Tb_Comissoes.First(); !Tb_Comissoes.Eof(); Tb_Comissoes.Next()) {
    Tb_Comissoes.Edit();
    Tb_Comissoes.FieldByName(kPagar).SetAsString(marca);
    Tb_Comissoes.Post();
  }
  Tb_Comissoes.First();
  Tb_Comissoes.EnableControls();
  CalculaTotais();
}

// Follows the set of marked orders and not the amount, so a marked commission of 0 can still be
// paid.
void TFrmRelComissoesAgencias::AtualizaItemPagar() {
  const bool alguma = !totais_->OrdensMarcadas.empty();
  Pagar_Comissoes_Marcadas->setText(alguma ? QStringLiteral("Pagar Comissões Marcadas")
                                           : QStringLiteral("<- Marque PAGAR antes de pagar uma comissão"));
  Pagar_Comissoes_Marcadas->setEnabled(alguma);
}

// Returns true only when the payment went through. The rows are gathered from the list itself and
// copied into marcadas, so the later reload does not affect them. With no open cash register, no
// commission account or a refused store, the list is not reloaded and the marks stay for another
// try.
bool TFrmRelComissoesAgencias::Pagar_Comissoes_MarcadasClick() {
  if (!Tb_Comissoes.Active()) return false;
  if (EstaEditando(Tb_Comissoes)) Tb_Comissoes.Post();
  std::vector<TComissaoMarcada> marcadas;
  const plat::ClientDataSet::Bookmark atual = Tb_Comissoes.GetBookmark();
  Tb_Comissoes.DisableControls();
  for (Tb_Comissoes.First(); !Tb_Comissoes.Eof(); Tb_Comissoes.Next())
    if (Marcada(Tb_Comissoes) && !Paga(Tb_Comissoes))
      marcadas.push_back({Tb_Comissoes.FieldByName(kOrdem).AsInteger(),
                          Tb_Comissoes.FieldByName(QStringLiteral("CDAGENCIAPUBL")).AsInteger(),
                          Tb_Comissoes.FieldByName(QStringLiteral("NOMEAGENCIA")).AsString(),
                          Tb_Comissoes.FieldByName(kValor).AsDecimal()});
  if (Tb_Comissoes.BookmarkValid(atual)) Tb_Comissoes.GotoBookmark(atual);
  Tb_Comissoes.EnableControls();
  if (marcadas.empty()) return false;

  const TPagamentoComissoes r = PagaComissoesAgencias(*conexao_, marcadas);
  switch (r.Desfecho) {
    case TDesfechoPagamento::Pago:
      // Reloaded before the message, so the user already sees the new state of the list behind it.
      LocalizarClick();
      plat::ShowInformation(MensagemPagamentoRealizado);
      return true;
    case TDesfechoPagamento::SemCaixaAberto: plat::ShowWarning(MensagemComissaoSemCaixa); break;
    case TDesfechoPagamento::SemContaComissao: plat::ShowWarning(MensagemSemContaComissao); break;
    case TDesfechoPagamento::JaPagaPorOutro: {
      plat::ShowWarning(MensagemComissaoJaPaga(r.OrdemJaPaga));
      // The list as stored now, with the marks of the commissions still owed.
      std::set<int> marcas;
      // The order numbers are kept because the reload discards the marks. If 10, 11 and 12 were
      // marked and 11 was paid elsewhere, 10 and 12 are marked again. 11 is either no longer
      // listed or, when the filter includes paid ones, set back to "N" by MarcaPagar, which
      // LocalizarClick has attached again. Nothing is paid at this point; the user starts the
      // payment once more.
      for (const TComissaoMarcada& m : marcadas) marcas.insert(m.CdOrdemServico);
      LocalizarClick();
      Tb_Comissoes.DisableControls();
      for (Tb_Comissoes.First(); !Tb_Comissoes.Eof(); Tb_Comissoes.Next()) {
        if (!marcas.count(Tb_Comissoes.FieldByName(kOrdem).AsInteger())) continue;
        Tb_Comissoes.Edit();
        Tb_Comissoes.FieldByName(kPagar).SetAsString(QStringLiteral("S"));
        Tb_Comissoes.Post();
      }
      Tb_Comissoes.First();
      Tb_Comissoes.EnableControls();
      CalculaTotais();
      break;
    }
    case TDesfechoPagamento::Recusado: plat::ShowWarning(MensagemFalhaGravacao); break;
    case TDesfechoPagamento::NadaMarcado: break;
  }
  return false;
}

// The report receives the form itself and the current time, so it has to be used while this window
// exists.
void TFrmRelComissoesAgencias::ImprimirClick() {
  if (!Tb_Comissoes.Active() || Tb_Comissoes.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  const TFrmimpRelComissoesAgencias relatorio(*this, plat::Clock::Now());
  plat::LayoutOutput::preview(relatorio.QuickRep1(), this, QStringLiteral("Relatório de Comissões de Agências"));
}

// Starts a search on the clicked column. The active column, filter and filter text are passed on
// from click to click, until LocalizarClick clears them. A pending edit is posted first, so that a
// mark just set is not left open when the search changes the rows.
void TFrmRelComissoesAgencias::gridTitleClick(const QString& Campo) {
  if (EstaEditando(Tb_Comissoes)) Tb_Comissoes.Post();
  if (Campo == QLatin1String("NOMEAGENCIA")) {
    // The agency's name is looked up from its code, so this column is searched by NOME in
    // Tb_Agencias and tied to the list through CDAGENCIAPUBL.
    const TCampoLookup agencia{QStringLiteral("NOME"), QStringLiteral("CDAGENCIAPUBL"), QStringLiteral("CDAGENCIAPUBL")};
    BuscaNaGradeLookup(Tb_Comissoes, Tb_Agencias, Campo, agencia, ColunaBuscaAtiva, filtroBase_, textoBase_, lb_Filtro,
                       grid);
    return;
  }
  BuscaNaGrade(Tb_Comissoes, Campo, ColunaBuscaAtiva, filtroBase_, textoBase_, lb_Filtro, grid);
}

// Ctrl+B opens the choice of the search column, as an alternative to clicking a title.
void TFrmRelComissoesAgencias::formKeyDown(plat::FormKey& Key) {
  if (Key.key == Qt::Key_B && Key.ctrl()) {
    Key.handled = true;
    EscolheColunaBusca(grid, ColunaBuscaAtiva);
  }
}

void TFrmRelComissoesAgencias::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmRelComissoesAgencias::formClose(plat::CloseAction& Action) {
  Tb_Comissoes.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
