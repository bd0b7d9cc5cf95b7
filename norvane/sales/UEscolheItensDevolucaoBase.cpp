/*
 * Carries a return picker from the list of documents to the lines put into the return, leaving to
 * virtual methods what differs between pickers. Construction is in two stages: this constructor
 * makes the window and the search row, then the picker's constructor adds the grids and buttons,
 * opens its list and ends with Inicia. Choosing a document runs the refusal rules, then either
 * shows its lines or, in a total return, moves them all and closes. The return's lines belong to
 * the caller and are reached through a pointer, so they must outlive this form.
 */
#include "norvane/sales/UEscolheItensDevolucaoBase.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UDevolucao.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

namespace {

QString L(const char* texto) { return QString::fromLatin1(texto); }

// Fonte is an output: it receives the new source, which the destructor later deletes by hand.
// Colunas is taken by value, so moving it on leaves the lists in escolha_ intact.
plat::DBGrid* NovaGrade(QWidget* Aba, const char* Nome, plat::ClientDataSet& Dados, plat::DataSource*& Fonte,
                        QObject* Dono, std::vector<plat::GridColumn> Colunas) {
  auto* g = new plat::DBGrid(Aba);
  g->setObjectName(L(Nome));
  Fonte = new plat::DataSource(&Dados, Dono);
  g->setDataSource(Fonte);
  g->setColumns(std::move(Colunas));
  return g;
}

}  // namespace

TFrmEscolheItensDevolucaoBase::TFrmEscolheItensDevolucaoBase(const TEscolhaDevolucao& Escolha, plat::Connection& Conexao,
                                                             plat::ClientDataSet& Devolvidos, QWidget* parent)
    : plat::Form(parent), escolha_(Escolha), conexao_(&Conexao), devolvidos_(&Devolvidos) {
  setObjectName(L(Escolha.Nome));
  for (plat::ClientDataSet* ds : {&Tb_Lista, &Tb_Itens}) ds->SetConnection(conexao_);
  Tb_Lista.SetName(L(Escolha.NomeLista));
  Tb_Itens.SetName(L(Escolha.NomeItens));
  // Set once; AbreItens changes only the parameter.
  Tb_Itens.SetCommandText(L(Escolha.SqlItens));

  setCaption(Escolha.Titulo);
  // Lets the form see Enter before the focused edit or grid does.
  setKeyPreview(true);
  raiz_ = new QVBoxLayout(this);
  PageControl1 = new plat::PageControl(this);
  raiz_->addWidget(PageControl1, 1);

  TabSheet_Lista = new QWidget;
  abaLista_ = new QVBoxLayout(TabSheet_Lista);
  buscas_ = new QHBoxLayout;
  lb_Busca = new QLabel(Escolha.RotuloBusca, TabSheet_Lista);
  buscas_->addWidget(lb_Busca);
  edit_Busca = NovaCaixaTexto(TabSheet_Lista, Escolha.NomeBusca, Escolha.TamanhoBusca);
  MaiusculasAoDigitar(edit_Busca);
  // QLineEdit has no double-click signal, so eventFilter catches the event.
  edit_Busca->installEventFilter(this);
  buscas_->addWidget(edit_Busca, 1);
  lb_numero = new QLabel(QStringLiteral("NÚMERO"), TabSheet_Lista);
  buscas_->addWidget(lb_numero);
  edit_numero = NovaCaixaTexto(TabSheet_Lista, "edit_numero", Escolha.TamanhoNumero);
  buscas_->addWidget(edit_numero);
  abaLista_->addLayout(buscas_);
}

// TabSheet_Itens and abaItens_ have no value before this call, so a picker adds to the lines tab
// only after it.
void TFrmEscolheItensDevolucaoBase::MontaGrades() {
  Grid_Lista = NovaGrade(TabSheet_Lista, escolha_.NomeGradeLista, Tb_Lista, Dts_Lista, this, escolha_.ColunasLista);
  abaLista_->addWidget(Grid_Lista, 1);
  PageControl1->addTab(TabSheet_Lista, escolha_.AbaLista);
  TabSheet_Itens = new QWidget;
  abaItens_ = new QVBoxLayout(TabSheet_Itens);
  Grid_Itens = NovaGrade(TabSheet_Itens, "Grid_Itens", Tb_Itens, Dts_Itens, this, escolha_.ColunasItens);
  abaItens_->addWidget(Grid_Itens, 1);
  PageControl1->addTab(TabSheet_Itens, escolha_.AbaItens);
  connect(Grid_Lista, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolheDocumento(); });
  connect(Grid_Itens, &plat::DataGrid::rowDoubleClicked, this, [this] { EscolheItem(); });
}

QPushButton* TFrmEscolheItensDevolucaoBase::MontaBotaoDevolver() {
  BT_DEVOLVER = NovoBotao(this, "BT_DEVOLVER", QStringLiteral("Devolver &Item"));
  connect(BT_DEVOLVER, &QPushButton::clicked, this, [this] { BT_DEVOLVERClick(); });
  return BT_DEVOLVER;
}

TFrmEscolheItensDevolucaoBase::~TFrmEscolheItensDevolucaoBase() {
  // The grids and their sources go before the datasets they show.
  Tb_Lista.AfterScroll = nullptr;
  // Qt deletes child objects in the base class destructor, which runs after the members Tb_Lista
  // and Tb_Itens are gone. Deleting by hand here keeps the grids from outliving their data.
  delete Grid_Lista;
  delete Grid_Itens;
  delete Dts_Lista;
  delete Dts_Itens;
}

// Meant for one call per form: the clicks read the four button members when they happen, and a
// second call would replace them. Dados is held by reference and must outlive the buttons.
QHBoxLayout* TFrmEscolheItensDevolucaoBase::Navegacao(QWidget* Pai, plat::ClientDataSet& Dados) {
  auto* nav = new QHBoxLayout;
  Primeiro = NovoBotao(Pai, "Primeiro", QStringLiteral("Primeiro"));
  Anterior = NovoBotao(Pai, "Anterior", QStringLiteral("Anterior"));
  Proximo = NovoBotao(Pai, "Proximo", QStringLiteral("Próximo"));
  Ultimo = NovoBotao(Pai, "Ultimo", QStringLiteral("Último"));
  const std::pair<QPushButton*, const char*> navegacao[] = {
      {Primeiro, "Primeiro"}, {Anterior, "Anterior"}, {Proximo, "Proximo"}, {Ultimo, "Ultimo"}};
  for (auto [b, acao] : navegacao) {
    nav->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, &Dados, acao = L(acao)] {
      NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, acao, Dados);
    });
  }
  return nav;
}

void TFrmEscolheItensDevolucaoBase::Inicia(bool TemDocumento) {
  AplicaSkin(this);
  const bool total = TotalDevolucao();
  BT_DEVOLVER->setText(total ? QStringLiteral("Devolver Pedido") : QStringLiteral("Devolver &Item"));
  if (TemDocumento) {
    // Only that document, no searches.
    for (QWidget* w : {static_cast<QWidget*>(lb_Busca), static_cast<QWidget*>(edit_Busca),
                       static_cast<QWidget*>(lb_numero), static_cast<QWidget*>(edit_numero),
                       static_cast<QWidget*>(BT_DEVOLVER)})
      w->hide();
    // A total return that has its document stays on the list, where a double click or Enter still
    // returns it although the button is hidden.
    if (!total) {
      AbreItens();
      PageControl1->setActivePage(TabSheet_Itens);
    }
  } else {
    PageControl1->setActivePage(TabSheet_Lista);
  }
}

void TFrmEscolheItensDevolucaoBase::AbreConsulta(const QString& Sql, const plat::Params& Parametros) {
  Tb_Lista.Close();
  Tb_Lista.SetCommandText(Sql);
  // Set after the command text, since the parameters belong to the new statement.
  for (const plat::Param& x : Parametros) Tb_Lista.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  Tb_Lista.Open();
  // When documents are found, their lines are not read yet: that waits until one is chosen.
  if (Tb_Lista.IsEmpty()) AbreItens();
}

void TFrmEscolheItensDevolucaoBase::AbreItens() {
  Tb_Itens.Close();
  // With no document the key -1 is used, so that the query opens with its columns but no lines.
  Tb_Itens.ParamByName(L(escolha_.ParametroItens)) =
      Tb_Lista.IsEmpty() ? plat::Value(-1) : Tb_Lista.FieldByName(L(escolha_.ChaveLista)).AsValue();
  Tb_Itens.Open();
  // The lines already in the return are not offered again (the keys are the program's integers).
  QStringList fora;
  plat::ClientDataSet& d = *devolvidos_;
  // The walk below moves the cursor of the list shown on the return screen, so its place is kept
  // and put back.
  const auto marca = d.GetBookmark();
  for (d.First(); !d.Eof(); d.Next())
    fora << QStringLiteral("%1 <> %2").arg(L(escolha_.ChaveItem)).arg(d.FieldByName(L(escolha_.ChaveDevolvida)).AsInteger());
  if (!d.IsEmpty()) d.GotoBookmark(marca);
  Tb_Itens.SetFilter(fora.join(QStringLiteral(" AND ")));
  Tb_Itens.SetFiltered(!fora.isEmpty());
}

void TFrmEscolheItensDevolucaoBase::Busca(QLineEdit* Caixa, QLineEdit* SeVazia,
                                          const std::function<bool(const QString&)>& Abre) {
  // Abre receives the text trimmed and never empty.
  const QString texto = Caixa->text().trimmed();
  if (texto.isEmpty()) {
    SeVazia->setFocus();
    return;
  }
  if (Abre(texto)) FocaLista();
}

void TFrmEscolheItensDevolucaoBase::FocaLista() {
  if (!Tb_Lista.IsEmpty()) Grid_Lista->setFocus();
}

bool TFrmEscolheItensDevolucaoBase::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edit_Busca && Evento->type() == QEvent::MouseButtonDblClick) {
    EscolheNaBusca();
    // Stops the event here, so the edit does not also select the word under the mouse.
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

bool TFrmEscolheItensDevolucaoBase::TeclaEnter(plat::FormKey& Key, QWidget* Foco) {
  if (!Key.isEnter()) return false;
  if (Foco == edit_Busca)
    BuscaNome();
  else if (Foco == edit_numero)
    BuscaNumero();
  else if (Grid_Lista->hasFocusInGrid())
    EscolheDocumento();
  else if (Grid_Itens->hasFocusInGrid())
    EscolheItem();
  else
    return false;
  Key.handled = true;
  return true;
}

// Gives nothing when the question is cancelled or the answer is blank; the last reason in
// MotivoDevolucao then stays as it was.
std::optional<QString> TFrmEscolheItensDevolucaoBase::PedeMotivo() {
  const auto m = plat::InputText(QStringLiteral("Motivo da Devolução"), QStringLiteral("Digite o motivo da devolução:"));
  if (!m || m->trimmed().isEmpty()) return std::nullopt;
  // Trimmed before the cut, so leading spaces do not use up the 120 characters.
  MotivoDevolucao = m->trimmed().left(120);
  return MotivoDevolucao;
}

void TFrmEscolheItensDevolucaoBase::EscolheDocumento() {
  if (Tb_Lista.IsEmpty() || !PodeDevolver()) return;
  if (!TotalDevolucao()) {
    AbreItens();
    PageControl1->setActivePage(TabSheet_Itens);
    Grid_Itens->setFocus();
    return;
  }
  // A total return: the whole document at once, once per opening of the picker.
  if (tomou_) return;
  if (escolha_.TomaAntesDoMotivo) TomaDocumento();
  const auto motivo = PedeMotivo();
  if (!motivo) return;
  // Set only once a reason was given: a cancelled question can be tried again, while a second run
  // cannot add the lines twice.
  tomou_ = true;
  if (!escolha_.TomaAntesDoMotivo) TomaDocumento();
  AbreItens();
  // The filter was built before the loop and is not rebuilt inside it, so the walk covers a fixed
  // set of lines while the return's list grows.
  for (Tb_Itens.First(); !Tb_Itens.Eof(); Tb_Itens.Next()) IncluiItem(*motivo);
  Totaliza();
  close();
}

void TFrmEscolheItensDevolucaoBase::EscolheItem() {
  // In a total return a single line cannot be chosen: picking one returns the whole document.
  if (TotalDevolucao()) return EscolheDocumento();
  if (Tb_Itens.IsEmpty() || !PodeIncluirItem()) return;
  const auto motivo = PedeMotivo();
  if (!motivo) return;
  // The line must be in the return before AbreItens runs below, because the filter that hides it
  // is built from the return's lines.
  IncluiItem(*motivo);
  Totaliza();
  TomaDocumento();
  // The line leaves the list; with none left the picker is done.
  AbreItens();
  DepoisDeIncluirItem();
  if (Tb_Itens.IsEmpty()) close();
}

// In a partial return the button does nothing while the list tab is showing, as no line is chosen
// there.
void TFrmEscolheItensDevolucaoBase::BT_DEVOLVERClick() {
  if (TotalDevolucao())
    EscolheDocumento();
  else if (PageControl1->activePage() == TabSheet_Itens)
    EscolheItem();
}
