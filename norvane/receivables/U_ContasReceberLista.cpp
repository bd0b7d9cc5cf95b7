/*
 * Runs a receivables list window whose queries, columns and options come from a configuration,
 * while derived windows supply the printout through Imprime. Choosing a search closes the old
 * list; Abre then puts the period condition into both configured statements, opens Q_Lista for the
 * grid and reads the total from the database. A title click narrows or reorders the rows already
 * loaded, and from then on the total is added up from the visible rows. Printing and exporting
 * work on that same open dataset, so they refuse a closed or empty list. The page builder at the
 * top is independent of the window and needs just a dataset and a page description.
 */
#include "norvane/receivables/U_ContasReceberLista.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// These two captions are also the state of the search panel: AlternaLocalizar compares the label
// with Expandir to know which way to switch.
const QString Expandir = QStringLiteral("   LOCALIZAR   »»");
const QString Recolher = QStringLiteral("   LOCALIZAR   ««");

// ":PERIODO" is a text marker, not a bound parameter, so it has to be replaced before the
// statement reaches the database. An empty condition simply removes it; otherwise the condition
// brings its own leading " AND ".
QString ComPeriodo(const QString& Sql, const QString& Condicao) {
  QString s = Sql;
  return s.replace(QStringLiteral(":PERIODO"), Condicao);
}

}  // namespace

// The summary goes in as a label with an empty amount, since this form receives it as one finished
// text. Paisagem keeps its default, so the page is portrait.
plat::LayoutDocument DocumentoContasReceber(plat::ClientDataSet& Lista, const QString& Titulo, const QString& Periodo,
                                            const std::vector<TColunaImpressaoReceber>& Colunas,
                                            const QString& Resumo, const QString& NomeFantasia,
                                            const QDateTime& Impressao) {
  TPaginaContasReceber p;
  p.Empresa = NomeFantasia;
  p.Titulo = Titulo;
  p.Cabecalho = QStringList{Periodo};
  p.Colunas = Colunas;
  p.Resumo = {{Resumo, QString()}};
  p.Impressao = Impressao;
  return DocumentoContasReceber(Lista, p);
}

plat::LayoutDocument DocumentoContasReceber(plat::ClientDataSet& Lista, const TPaginaContasReceber& Pagina) {
  TFolhaRelatorio f(Pagina.Titulo, Pagina.Paisagem ? plat::PageSetup::a4(plat::Orientation::Landscape)
                                                   : plat::PageSetup::a4());
  const plat::LayoutFont normal = TFolhaRelatorio::Fonte(8);
  const plat::LayoutFont negrito = TFolhaRelatorio::Fonte(8, true);
  std::vector<TColunaFolha> cols;
  double x = 0;
  // Each column starts where the previous one ends plus a gap of 1: widths of 20 and 30 give
  // starts at 0 and 21, and a third column would start at 52. The heading and the rows share these
  // positions, which keeps titles above their values.
  for (const TColunaImpressaoReceber& c : Pagina.Colunas) {
    cols.push_back({x, c.Largura, c.Direita ? plat::HAlign::Right : plat::HAlign::Left});
    x += c.Largura + 1;
  }
  // The heading captures cols, negrito and Pagina by reference, so it can run only while this
  // function is still active.
  f.Cabecalho = [&](TFolhaRelatorio& p) {
    p.Centro(QStringLiteral("Norvane - ") + Pagina.Empresa, TFolhaRelatorio::Fonte(11, true), 7);
    p.DataTituloHora(Pagina.Titulo, Pagina.Impressao);
    for (const QString& l : Pagina.Cabecalho)
      if (!l.isEmpty()) p.Centro(l, TFolhaRelatorio::Fonte(9), 5);
    std::vector<std::pair<TColunaFolha, QString>> t;
    for (size_t i = 0; i < Pagina.Colunas.size(); ++i) t.push_back({cols[i], Pagina.Colunas[i].Titulo});
    p.Linha(t, negrito);
    p.Regua();
  };
  // The loop moves the cursor of the caller's own dataset, which may be the one a grid is showing;
  // the bookmark puts the user back on the row selected before printing.
  const plat::ClientDataSet::Bookmark b = Lista.GetBookmark();
  for (Lista.First(); !Lista.Eof(); Lista.Next()) {
    std::vector<std::pair<TColunaFolha, QString>> t;
    for (size_t i = 0; i < Pagina.Colunas.size(); ++i) {
      const plat::Field& campo = Lista.FieldByName(Pagina.Colunas[i].Campo);
      // Decimal fields pass through Valor2 to get the format of amounts, while other types print
      // their plain text. Each Campo must name a field of the dataset.
      t.push_back({cols[i], campo.DataType() == plat::SqlType::Decimal ? Valor2(campo.AsDecimal()) : campo.AsString()});
    }
    f.Linha(t, normal, 4.5);
  }
  Lista.GotoBookmark(b);
  f.Regua();
  for (const auto& [rotulo, valor] : Pagina.Resumo) f.Valor(rotulo, valor, TFolhaRelatorio::Fonte(9, true));
  return std::move(f.Documento());
}

// Without a connection argument the main window's database is used, so one of the two must exist
// before a search runs. Widgets are created whatever the configuration says, and options that are
// off are hidden or ignored, so the public pointers are valid in each derived window.
TFrmContasReceberLista::TFrmContasReceberLista(TConfiguracaoContasReceber Configuracao, plat::Connection* Conexao,
                                               QWidget* parent)
    : plat::Form(parent),
      Q_Lista(nullptr, QStringLiteral("Q_Lista")),
      config_(std::move(Configuracao)),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setCaption(config_.Caption);
  setDefaultCloseAction(plat::CloseAction::Free);
  Q_Lista.SetConnection(conexao_);
  Dts_Lista = new plat::DataSource(&Q_Lista, this);

  auto* raiz = new QVBoxLayout(this);
  Painel_Pesquisa = new plat::Panel(this);
  Painel_Pesquisa->setObjectName(QStringLiteral("Painel_Pesquisa"));
  auto* lp = new QVBoxLayout(Painel_Pesquisa);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("PESQUISA"), Painel_Pesquisa));
  Cmb_Pesquisa = new QComboBox(Painel_Pesquisa);
  Cmb_Pesquisa->setObjectName(QStringLiteral("Cmb_Pesquisa"));
  Cmb_Pesquisa->addItems({QStringLiteral("TODOS"), QStringLiteral("DATA DE VENCIMENTO")});
  // No choice is preselected: the window opens without querying, and PorPeriodo stays false until
  // the user picks the period search.
  Cmb_Pesquisa->setCurrentIndex(-1);
  topo->addWidget(Cmb_Pesquisa);
  DT_Inicio = new plat::DBDateEdit(Painel_Pesquisa);
  DT_Inicio->setObjectName(QStringLiteral("DT_Inicio"));
  DT_Final = new plat::DBDateEdit(Painel_Pesquisa);
  DT_Final->setObjectName(QStringLiteral("DT_Final"));
  topo->addWidget(DT_Inicio);
  topo->addWidget(DT_Final);
  DT_Inicio->hide();
  DT_Final->hide();
  Bt_Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), Painel_Pesquisa);
  Bt_Imprimir = new QPushButton(QStringLiteral("Imprimir"), Painel_Pesquisa);
  Bt_Exportar = new QPushButton(QStringLiteral("&Exportar"), Painel_Pesquisa);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), Painel_Pesquisa);
  for (QPushButton* b : {Bt_Pesquisar, Bt_Imprimir, Bt_Exportar, Bt_Sair}) topo->addWidget(b);
  if (!config_.Exporta) Bt_Exportar->hide();
  lp->addLayout(topo);
  auto* loc = new QHBoxLayout;
  Lb_Localizar = new QLabel(Expandir, Painel_Pesquisa);
  Lb_Localizar->setObjectName(QStringLiteral("Lb_Localizar"));
  Edit_NumCheque = new QLineEdit(Painel_Pesquisa);
  Edit_NumCheque->setObjectName(QStringLiteral("Edit_NumCheque"));
  Edit_NumCheque->setPlaceholderText(QStringLiteral("Nº CHEQUE"));
  loc->addWidget(Lb_Localizar);
  loc->addWidget(Edit_NumCheque);
  loc->addStretch(1);
  lp->addLayout(loc);
  // The height of the list's search panel, never less than its two lines need.
  Painel_Pesquisa->setMinimumHeight(config_.AlturaPesquisa);
  // The fixed vertical policy leaves spare height to the grid, which is added with a stretch of 1.
  Painel_Pesquisa->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  raiz->addWidget(Painel_Pesquisa);
  auto* tituloGrade = new QLabel(config_.TituloGrade, this);
  raiz->addWidget(tituloGrade);
  Painel_Filtro = new plat::Panel(this);
  Painel_Filtro->setObjectName(QStringLiteral("Painel_Filtro"));
  raiz->addWidget(Painel_Filtro);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_Lista);
  Grid->setColumns(config_.Colunas);
  raiz->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(config_.RotuloTotal, this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  rodape->addWidget(Lb_Total);
  raiz->addLayout(rodape);

  connect(Cmb_Pesquisa, qOverload<int>(&QComboBox::activated), this, [this](int i) { EscolhePesquisa(i); });
  connect(Bt_Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& c) { TituloClick(c); });
  // A QLabel has no click signal and a QLineEdit no focus signal, so both are watched through
  // eventFilter.
  Lb_Localizar->installEventFilter(this);
  Edit_NumCheque->installEventFilter(this);
  connect(Edit_NumCheque, &QLineEdit::returnPressed, this, [this] { LocalizaCheque(); });
  AplicaSkin(this);
  resize(900, 520);
}

// Closing the list here happens while the data source and the grid still exist; as children of the
// form they are deleted after the Q_Lista member is gone.
TFrmContasReceberLista::~TFrmContasReceberLista() {
  Q_Lista.Close();
  EsvaziaVariavelDoFormulario(this);
}

bool TFrmContasReceberLista::PorPeriodo() const { return Cmb_Pesquisa->currentIndex() == 1; }

QString TFrmContasReceberLista::TextoPeriodo() const {
  if (!PorPeriodo()) return {};
  return QStringLiteral("Datas:  ") + DT_Inicio->date().toString(FormatoData) + QStringLiteral("  a  ") +
         DT_Final->date().toString(FormatoData);
}

// Loads the list and its total for everything or for the chosen dates. The callers make sure both
// dates are filled before passing true.
void TFrmContasReceberLista::Abre(bool Periodo) {
  Q_Lista.Close();
  // The grid search of the previous result is dropped first: its filter, active column and caption
  // would otherwise carry over to the new rows.
  Q_Lista.SetFiltered(false);
  ColunaBuscaAtiva.clear();
  FiltroBase.clear();
  TextoBase.clear();
  Painel_Filtro->setCaption(QString());
  Q_Lista.SetCommandText(ComPeriodo(config_.SqlLista, Periodo ? QStringLiteral(" AND ") + config_.CondicaoPeriodo : QString()));
  plat::Params p;
  if (Periodo) {
    // These parameters exist in the command only once the period condition has been inserted, so
    // they are set after SetCommandText and only in that case.
    Q_Lista.ParamByName(QStringLiteral("pDTINICIO")) = DT_Inicio->date();
    Q_Lista.ParamByName(QStringLiteral("pDTFINAL")) = DT_Final->date();
    // The total runs directly on the connection, apart from Q_Lista, and needs its own copy of the
    // same two dates.
    p = {{"pDTINICIO", DT_Inicio->date()}, {"pDTFINAL", DT_Final->date()}};
  }
  Q_Lista.Open();
  // The total has a condition of its own, as its statement may name tables differently from the
  // list. Both conditions must select the same rows for the total to match the grid.
  const QString total =
      ComPeriodo(config_.SqlTotal, Periodo ? QStringLiteral(" AND ") + config_.CondicaoPeriodoTotal : QString());
  Lb_Total->setText(Valor2(conexao_->scalar(total.toStdString(), p).asDecimal()));
}

void TFrmContasReceberLista::EscolhePesquisa(int Indice) {
  Cmb_Pesquisa->setCurrentIndex(Indice);
  // The old rows and total disappear as soon as the choice changes, so they are never shown under
  // a different search.
  Q_Lista.Close();
  Lb_Total->clear();
  if (Indice == 0) {
    DT_Inicio->setDate(QDate());
    DT_Final->setDate(QDate());
    DT_Inicio->hide();
    DT_Final->hide();
    Abre(false);
  } else if (Indice == 1) {
    DT_Inicio->show();
    DT_Final->show();
  }
}

bool TFrmContasReceberLista::PesquisarClick() {
  if (!PorPeriodo()) return false;
  if (DT_Inicio->isBlank() || DT_Final->isBlank()) {
    plat::ShowInformation(QStringLiteral("Escolha as datas!"));
    DT_Inicio->setFocus();
    return false;
  }
  Abre(true);
  return true;
}

// Adds up VALOR over the display rows, without moving the cursor, so rows hidden by the grid
// search do not count: of 100.00 and 250.50 with only the second visible, the label shows the
// amount 250.50. The list's statement must therefore return a field called VALOR.
void TFrmContasReceberLista::MostraTotalVisivel() {
  plat::Decimal total;
  if (Q_Lista.Active()) {
    const int i = Q_Lista.FieldByName(QStringLiteral("VALOR")).Index();
    for (int r = 0; r < Q_Lista.DisplayRowCount(); ++r) total += Q_Lista.DisplayValue(r, i).asDecimal();
  }
  Lb_Total->setText(Valor2(total));
}

void TFrmContasReceberLista::TituloClick(const QString& Campo) {
  if (!Q_Lista.Active()) return;
  // The search keeps its state in the three strings passed here, the same ones Abre clears. The
  // total follows afterwards because the search can change which rows are visible.
  BuscaNaGrade(Q_Lista, Campo, ColunaBuscaAtiva, FiltroBase, TextoBase, Painel_Filtro, Grid,
               [this](const QString& c) { OrdenaPelaConsulta(c, Q_Lista); });
  MostraTotalVisivel();
}

void TFrmContasReceberLista::AlternaLocalizar() {
  const bool expandir = Lb_Localizar->text() == Expandir;
  // setFixedHeight replaces both the minimum and the maximum height, so each switch overrides the
  // minimum set in the constructor. With the default configuration the panel alternates between
  // 117 and 76.
  Painel_Pesquisa->setFixedHeight(expandir ? 117 : config_.AlturaPesquisa);
  Lb_Localizar->setText(expandir ? Recolher : Expandir);
}

bool TFrmContasReceberLista::LocalizaCheque() {
  // The cards' locate input does nothing.
  if (!config_.Localiza || !Q_Lista.Active()) return false;
  // A partial match is enough, so typing 12 can stop at cheque 1234. A hit moves the focus to the
  // grid, on the row found.
  if (Q_Lista.Locate(QStringLiteral("NUMERO"), Edit_NumCheque->text(), plat::loCaseInsensitive | plat::loPartialKey)) {
    Grid->setFocus();
    return true;
  }
  plat::ShowWarning(QStringLiteral("Cheque não encontrado!"));
  Edit_NumCheque->setFocus();
  return false;
}

void TFrmContasReceberLista::ImprimirClick() {
  if (!Q_Lista.Active() || Q_Lista.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão!"));
    return;
  }
  Imprime(TextoPeriodo());
}

// Gives three lines: the search, the filter and the moment of the export. The filter line repeats
// the caption of Painel_Filtro, which is blank until a grid search sets it.
QStringList TFrmContasReceberLista::CabecalhoExportacao() const {
  const QString pesquisa = PorPeriodo() ? QStringLiteral("Pesquisa: DATA DE VENCIMENTO ENTRE ") +
                                              DT_Inicio->date().toString(FormatoData) + QStringLiteral(" E ") +
                                              DT_Final->date().toString(FormatoData)
                                        : QStringLiteral("Pesquisa: TODOS");
  return {pesquisa, QStringLiteral("Filtro: ") + Painel_Filtro->caption(),
          QStringLiteral("Data relatório: ") + plat::Clock::Date().toString(FormatoData) + QStringLiteral(" ") +
              plat::Clock::Time().toString(QStringLiteral("HH:mm:ss"))};
}

// Refuses silently with false where ExportarClick shows a message, so a caller has to check the
// result. Title, heading and total must be kept equal to those in ExportarClick for both exports
// to agree.
bool TFrmContasReceberLista::GravaExportacao(const QString& Arquivo) {
  if (!config_.Exporta || !Q_Lista.Active() || Q_Lista.IsEmpty()) return false;
  GravaPlanilha(Q_Lista, 10, QStringLiteral("Relatório de Contas a Receber - Cheques"), CabecalhoExportacao(), 3,
                {QStringLiteral("Total Cheques: ") + Lb_Total->text()}, 1, Arquivo);
  return true;
}

void TFrmContasReceberLista::ExportarClick() {
  if (!config_.Exporta) return;
  if (!Q_Lista.Active() || Q_Lista.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem itens para exportar!"));
    return;
  }
  // The total is taken from the label, so after a grid search the sheet carries the sum of the
  // visible rows rather than the one read from the database.
  ExportaExcel(Q_Lista, 10, QStringLiteral("Relatório de Contas a Receber - Cheques"), CabecalhoExportacao(), 3,
               {QStringLiteral("Total Cheques: ") + Lb_Total->text()}, 1);
}

// Both reactions happen before the event goes on to the base class, and neither consumes it, so
// the widgets still handle their clicks and focus as usual. Clearing on focus means each new
// cheque number starts from an empty field.
bool TFrmContasReceberLista::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Lb_Localizar && Evento->type() == QEvent::MouseButtonRelease) AlternaLocalizar();
  if (Objeto == Edit_NumCheque && Evento->type() == QEvent::FocusIn) Edit_NumCheque->clear();
  return plat::Form::eventFilter(Objeto, Evento);
}

// Escape is marked as handled before the window closes; other keys are left untouched.
void TFrmContasReceberLista::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
