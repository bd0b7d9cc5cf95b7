/*
 * Gathers typed references in the in-memory table Tb_Referencias and hands them, as a plain string
 * list, to the windows that do the listing. A listing first checks through TemReferencias that
 * there is something to list, then finds or creates its window with JanelaDeResultado and calls
 * Lista on it. CondicaoReferencias and ParametrosReferencias work as a pair: one writes numbered
 * parameters into a query, the other fills them, so both need the same number of references.
 * TFrmResultadoProducao lays out what result windows share and leaves the data source to its
 * subclass.
 */
#include "norvane/customers_products/URelProducao.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/URelProducaoDetalhes.h"
#include "norvane/customers_products/URelProducaoDiscoAcessorio.h"
#include "norvane/customers_products/URelProdutosDaCarga.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelProducao);

namespace {

// The sequence numbers of the references go on for the whole run, across closings of the window.
int& UltimaReferencia() {
  // Returned by reference, so the caller's ++ moves the counter itself: the first reference
  // launched gets 1, the next 2.
  static int n = 0;
  return n;
}

// The result window of the class: the open one, or a new one over the connection, shown as a
// maximised child of the main window; brought to the front.
template <class T>
T* JanelaDeResultado(const QString& Classe, plat::Connection* Conexao) {
  // A window found under Classe is reused with the connection it was made with; Conexao matters
  // only for a new one. Classe must name the same class as T, since the lookup depends on it.
  T* f = Formulario<T>(Classe);
  if (!f) {
    f = new T(Conexao);
    DefineFormulario(Classe, f);
    if (FrmPrincipal) FrmPrincipal->MostraFilha(f, true);
  }
  // Covers a window that exists but is hidden, and a new one made when there is no main window to
  // show it.
  if (!f->isVisible()) f->showMaximized();
  f->raise();
  f->activateWindow();
  return f;
}

}  // namespace

// For the alias P and two references it gives "P.NUMREFERENCIA IN (:PREF0, :PREF1)". Quantas must
// be at least 1, because zero would leave "IN ()", which is not valid SQL; the listings here stop
// earlier on an empty list.
QString CondicaoReferencias(const QString& Alias, int Quantas) {
  QStringList p;
  for (int i = 0; i < Quantas; ++i) p << QStringLiteral(":PREF%1").arg(i);
  return QStringLiteral("%1.NUMREFERENCIA IN (%2)").arg(Alias, p.join(QStringLiteral(", ")));
}

QString ProdutoDeQuantidades(const QStringList& Fatores) {
  // At least one factor is needed: an empty list would leave the CAST without an operand. A single
  // factor is just cast.
  QString r = QStringLiteral("CAST(%1 AS NUMERIC(18,4))").arg(Fatores.value(0));
  // Each round multiplies two values of four decimals and casts the result back to four before the
  // next factor, so the scale does not grow with the number of factors. For A, B and C, the cast
  // product of A and B is multiplied by the cast C and cast again.
  for (int i = 1; i < Fatores.size(); ++i)
    r = QStringLiteral("CAST(%1 * CAST(%2 AS NUMERIC(18,4)) AS NUMERIC(18,4))").arg(r, Fatores[i]);
  return r;
}

// The command text must already hold the condition for this many references, as the names follow
// the position in the list: the first goes to PREF0. A repeated reference simply takes one more
// parameter.
void ParametrosReferencias(plat::ClientDataSet& DataSet, const QStringList& Referencias) {
  for (int i = 0; i < Referencias.size(); ++i) DataSet.ParamByName(QStringLiteral("PREF%1").arg(i)) = Referencias[i];
}

// The grid gets its columns but no dataset here; the subclass has to bind one.
TFrmResultadoProducao::TFrmResultadoProducao(const QString& Nome, const char* NomeGrade, std::vector<plat::GridColumn> Colunas,
                                             const char* NomeBotao, QWidget* parent)
    : TFrmListagem(parent) {
  setObjectName(Nome);
  setCaption(QStringLiteral("Relatório de Produção"));
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  Pn_Titulo = new QLabel(this);
  Pn_Titulo->setObjectName(QStringLiteral("Pn_Titulo"));
  Pn_Titulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(Pn_Titulo);
  Grade = new plat::DBGrid(this);
  Grade->setObjectName(QString::fromLatin1(NomeGrade));
  Grade->setColumns(std::move(Colunas));
  raiz->addWidget(Grade, 1);
  auto* barra = new QHBoxLayout;
  barra->addStretch(1);
  BotaoImprimir = NovoBotao(barra, NomeBotao, "&Imprimir");
  raiz->addLayout(barra);
  // ImprimirClick is virtual and is resolved at the click, so the button runs the printing of the
  // subclass.
  connect(BotaoImprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  AplicaSkin(this);
}

plat::DataGrid* TFrmResultadoProducao::GradeDaBusca() const { return Grade; }

TFrmRelProducao::TFrmRelProducao(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelProducao"));
  setCaption(QStringLiteral("Relatório de Produção"));
  resize(800, 560);
  // The 20 characters match the maximum length of Edit_NReferencia, so a typed reference fits
  // whole. Both fields must be defined before CreateDataSet builds the table.
  Tb_Referencias.AddFieldDef(QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 20);
  Tb_Referencias.AddFieldDef(QStringLiteral("CDGRUPO"), plat::SqlType::Integer);
  Tb_Referencias.CreateDataSet();

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("RELATORIO PARA PRODUÇÃO"), this);
  titulo->setObjectName(QStringLiteral("Pn_Titulo"));
  titulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(titulo);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("N° REFERÊNCIA"), this));
  Edit_NReferencia = new QLineEdit(this);
  Edit_NReferencia->setObjectName(QStringLiteral("Edit_NReferencia"));
  Edit_NReferencia->setMaxLength(20);
  // Digits only, though the value is kept as text, so leading zeros are not lost.
  Edit_NReferencia->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_NReferencia));
  topo->addWidget(Edit_NReferencia);
  bt_Inserir = NovoBotao(topo, "bt_Inserir", "LANÇAR");
  topo->addStretch(1);
  raiz->addLayout(topo);
  Grid_Referencias = new plat::DBGrid(this);
  Grid_Referencias->setObjectName(QStringLiteral("Grid_Referencias"));
  Grid_Referencias->setDataSource(new plat::DataSource(&Tb_Referencias, this));
  Grid_Referencias->setColumns({{QStringLiteral("DESCRICAO"), 0, QStringLiteral("REFERÊNCIA")}});
  raiz->addWidget(Grid_Referencias, 1);
  auto* barra = new QHBoxLayout;
  BitBtn2 = NovoBotao(barra, "BitBtn2", "Gerar Produção");
  Bt_DiscoAcessorio = NovoBotao(barra, "Bt_DiscoAcessorio", "&Relatório Disco/Acessório");
  Bt_RelProdutos = NovoBotao(barra, "Bt_RelProdutos", "&Relatório de Produtos");
  barra->addStretch(1);
  raiz->addLayout(barra);

  Pm_DiscoAcessorio = new QMenu(this);
  ListarDiscos = Pm_DiscoAcessorio->addAction(QStringLiteral("Listar Discos Para Produzir Carga"));
  ListarAcessorios = Pm_DiscoAcessorio->addAction(QStringLiteral("Listar Acessório Para Produzir Carga"));
  ListarAmbos = Pm_DiscoAcessorio->addAction(QStringLiteral("Listar Ambos Para Produzir Carga"));
  Pm_Produtos = new QMenu(this);
  ListarVendidos = Pm_Produtos->addAction(QStringLiteral("Listar produtos vendidos das cargas"));
  ListarAProduzir = Pm_Produtos->addAction(QStringLiteral("Listar produtos a serem produzidos das cargas"));
  connect(ListarDiscos, &QAction::triggered, this, [this] { ListaMateriais(QStringLiteral("DISCO")); });
  connect(ListarAcessorios, &QAction::triggered, this, [this] { ListaMateriais(QStringLiteral("ACESSÓRIO")); });
  connect(ListarAmbos, &QAction::triggered, this, [this] { ListaMateriais(QString()); });
  connect(ListarVendidos, &QAction::triggered, this, [this] { ListaProdutos(false); });
  connect(ListarAProduzir, &QAction::triggered, this, [this] { ListaProdutos(true); });

  connect(bt_Inserir, &QPushButton::clicked, this, [this] { bt_InserirClick(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(Bt_DiscoAcessorio, &QPushButton::clicked, this, [this] { AbreMenu(Bt_DiscoAcessorio, Pm_DiscoAcessorio); });
  connect(Bt_RelProdutos, &QPushButton::clicked, this, [this] { AbreMenu(Bt_RelProdutos, Pm_Produtos); });
  AplicaSkin(this);
  Edit_NReferencia->setFocus();
}

TFrmRelProducao::~TFrmRelProducao() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

plat::DataGrid* TFrmRelProducao::GradeDaBusca() const { return Grid_Referencias; }

void TFrmRelProducao::formKeyDown(plat::FormKey& Key) {
  // Enter in the reference edit with text launches it.
  if ((Key.key == Qt::Key_Return || Key.key == Qt::Key_Enter) && focusWidget() == Edit_NReferencia) {
    // Marked as handled even when the edit is empty; Enter in this edit does not reach the base
    // class.
    Key.handled = true;
    if (!Edit_NReferencia->text().isEmpty()) bt_InserirClick();
    return;
  }
  TFrmListagem::formKeyDown(Key);
}

// Repeated references are accepted and each gets its own row and sequence number. The edit is
// cleared and focused again only after Post, ready for the next one.
void TFrmRelProducao::bt_InserirClick() {
  const QString texto = Edit_NReferencia->text().trimmed();
  if (texto.isEmpty() || texto == QLatin1String("0")) return;
  Tb_Referencias.Append();
  Tb_Referencias.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(texto);
  Tb_Referencias.FieldByName(QStringLiteral("CDGRUPO")).SetAsInteger(++UltimaReferencia());
  Tb_Referencias.Post();
  Edit_NReferencia->clear();
  Edit_NReferencia->setFocus();
}

// Needs no references: the window opens even with an empty list, and none are passed to it.
void TFrmRelProducao::BitBtn2Click() {
  JanelaDeResultado<TFrmRelProducaoDetalhes>(QStringLiteral("TFrmRelProducaoDetalhes"), conexao_);
}

QStringList TFrmRelProducao::Referencias() {
  QStringList r;
  if (Tb_Referencias.IsEmpty()) return r;
  // The walk moves the dataset's current row, which the grid shares; the bookmark puts the user
  // back on the row selected before.
  const plat::ClientDataSet::Bookmark marca = Tb_Referencias.GetBookmark();
  for (Tb_Referencias.First(); !Tb_Referencias.Eof(); Tb_Referencias.Next())
    r << Tb_Referencias.FieldByName(QStringLiteral("DESCRICAO")).AsString();
  Tb_Referencias.GotoBookmark(marca);
  return r;
}

bool TFrmRelProducao::TemReferencias() {
  if (!Tb_Referencias.IsEmpty()) return true;
  plat::ShowInformation(QStringLiteral("Escolha uma referência!"));
  return false;
}

// The check comes first, so an empty list opens no window. Lista on f is the result window's own
// method and is called again on a reused window, with the references as they are now.
bool TFrmRelProducao::ListaMateriais(const QString& Tipo) {
  if (!TemReferencias()) return false;
  auto* f = JanelaDeResultado<TFrmRelProducaoDiscoAcessorio>(QStringLiteral("TFrmRelProducaoDiscoAcessorio"), conexao_);
  f->Lista(Referencias(), Tipo);
  return true;
}

// Follows the same steps as ListaMateriais; the menu passes false for the products sold and true
// for those to be produced.
bool TFrmRelProducao::ListaProdutos(bool AProduzir) {
  if (!TemReferencias()) return false;
  auto* f = JanelaDeResultado<TFrmRelProdutosDaCarga>(QStringLiteral("TFrmRelProdutosDaCarga"), conexao_);
  f->Lista(Referencias(), AProduzir);
  return true;
}

void TFrmRelProducao::AbreMenu(QPushButton* Botao, QMenu* Menu) {
  // At the button's left edge, at the height of the main window's status bar.
  QPoint ponto = Botao->mapToGlobal(QPoint(0, Botao->height()));
  // Only the height is replaced, in screen coordinates like the rest of the point; without a main
  // window the menu opens just below the button.
  if (FrmPrincipal && FrmPrincipal->statusBar()) ponto.setY(FrmPrincipal->statusBar()->mapToGlobal(QPoint(0, 0)).y());
  // popup returns at once; the chosen listing runs later, from the action's triggered signal.
  Menu->popup(ponto);
}
