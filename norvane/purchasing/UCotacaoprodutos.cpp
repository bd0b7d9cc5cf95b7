/*
 * Runs the quotation window: a list of quotations on one page and, on the other, the products of
 * the selected quotation beside six supplier columns. The products grid and the supplier grids
 * share one product data set, so a cell edit only flags its column as pending, and the final price
 * is computed when the cursor changes row or column or before a save. Supplier, term and freight
 * of each column are kept on the first product row. Scrolling the list reloads the product side,
 * and GravaCotacao is the gate before changing quotation, leaving the products page, generating an
 * order or closing.
 */
#include "norvane/purchasing/UCotacaoprodutos.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/purchasing/UCadPedidoCompra.h"
#include "norvane/purchasing/UGeraPedidoCompra.h"
#include "norvane/purchasing/URegrasCompra.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/data/DataSetError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmCotacaoProdutos);

namespace {

// Builds the name of a numbered field or widget, so C("VAL", 3) gives "VAL3". N counts from 1,
// while the widget arrays and pendente_ count from 0, hence the i - 1 wherever both meet.
QString C(const char* Nome, int N) { return QString::fromLatin1(Nome) + QString::number(N); }

// Opens the purchase-order form (created when absent) on an order.
void MostraPedido(int CdPedido) {
  // The cast gives null when no window of this type comes back, and then nothing is located.
  if (auto* pedidos = qobject_cast<TFrmCadPedidoCompra*>(MostraJanelaMaximizada(QStringLiteral("TFrmCadPedidoCompra"))))
    pedidos->LocalizaPedido(CdPedido);
}

}  // namespace

TFrmCotacaoProdutos::TFrmCotacaoProdutos(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Cotacao(nullptr, QStringLiteral("Tb_Cotacao")),
      Tb_CotacaoProduto(nullptr, QStringLiteral("Tb_CotacaoProduto")),
      Tb_Fornecedor(nullptr, QStringLiteral("Tb_Fornecedor")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmCotacaoProdutos"));
  setCaption(QStringLiteral("Cotação de Produtos "));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(1200, 680);
  // The data sets are built without a connection and receive it here, once the fallback to the
  // main form's database has been settled. Saving and order generation dereference conexao_, so
  // one of the two sources has to exist by then.
  for (plat::ClientDataSet* d : {&Tb_Cotacao, &Tb_CotacaoProduto, &Tb_Fornecedor}) d->SetConnection(conexao_);
  Tb_Cotacao.SetCommandText(QStringLiteral("SELECT * FROM COTACAO WHERE DT_INICIO >= :PDATA ORDER BY DT_INICIO"));
  Tb_Cotacao.SetUpdateTable(QStringLiteral("COTACAO"));
  // Must stay equal to the starting value of DataInicial below. That date is set before its signal
  // is connected, so it does not rerun this query by itself.
  Tb_Cotacao.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date().addDays(-60);
  Tb_CotacaoProduto.SetCommandText(
      QStringLiteral("SELECT * FROM COTACAOPRODUTO WHERE CDCOTACAO = :PCDCOTACAO ORDER BY CDCOTACAOPRODUTO"));
  Tb_CotacaoProduto.SetUpdateTable(QStringLiteral("COTACAOPRODUTO"));
  // This window adds no product row.
  Tb_CotacaoProduto.BeforeInsert = [](plat::ClientDataSet&) { throw plat::Abort(); };
  // Turns field edits into pending work instead of computing at once. A change to VAL2 or IPI2
  // flags column 2, and a change to QUANT flags all the columns. Writes made by CalculaValorFinal
  // are skipped through calculando_, otherwise storing a default IPI would flag the column again.
  // Setting an ESCOLHE field to S clears the other suppliers of the row immediately.
  Tb_CotacaoProduto.AddListener([this](const plat::DataSetNotification& n) {
    if (n.event != plat::DataEvent::FieldChanged || !n.field || calculando_) return;
    const QString campo = n.field->FieldName();
    if (campo == QStringLiteral("QUANT")) pendente_.fill(true);
    for (int i = 1; i <= Colunas; ++i) {
      if (campo == C("VAL", i) || campo == C("IPI", i)) pendente_[std::size_t(i - 1)] = true;
      if (campo == C("ESCOLHE", i) && n.field->AsString() == QStringLiteral("S") && !desmarcando_) DesmarcaOutrosFornecedores(i);
    }
  });
  // The prices changed on a row are computed before the cursor leaves it.
  Tb_CotacaoProduto.BeforeScroll = [this](plat::ClientDataSet&) { RecalculaPendente(); };
  Tb_Fornecedor.SetCommandText(
      QStringLiteral("SELECT CDFORNECEDOR, NOME, FONE, FAX, CIDADE, UF, CPF_CNPJ FROM FORNECEDOR ORDER BY NOME"));
  // One source serves the products grid and all the supplier grids, which keeps them on the same
  // current row.
  auto* fonteCotacao = new plat::DataSource(&Tb_Cotacao, this);
  auto* fonteProdutos = new plat::DataSource(&Tb_CotacaoProduto, this);
  auto* fonteFornecedores = new plat::DataSource(&Tb_Fornecedor, this);

  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl, 1);

  // ---- Consulta
  TabSheet_Consulta = new QWidget;
  TabSheet_Consulta->setObjectName(QStringLiteral("TabSheet_Consulta"));
  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  auto* barra = new QHBoxLayout;
  barra->addWidget(new QLabel(QStringLiteral("A Partir da Data"), TabSheet_Consulta));
  DataInicial = new QDateEdit(TabSheet_Consulta);
  DataInicial->setObjectName(QStringLiteral("DataInicial"));
  DataInicial->setCalendarPopup(true);
  DataInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  DataInicial->setDate(plat::Clock::Date().addDays(-60));
  barra->addWidget(DataInicial);
  barra->addStretch(1);
  auto* sair = new QPushButton(QStringLiteral("&Sair"), TabSheet_Consulta);
  sair->setObjectName(QStringLiteral("Bt_Sair"));
  barra->addWidget(sair);
  consulta->addLayout(barra);
  Grid_Cotacao = new plat::DBGrid(TabSheet_Consulta);
  Grid_Cotacao->setObjectName(QStringLiteral("Grid_Cotacao"));
  Grid_Cotacao->setDataSource(fonteCotacao);
  Grid_Cotacao->setColumns({{QStringLiteral("DT_INICIO"), 10, QStringLiteral("DATA INICIO")},
                            {QStringLiteral("DT_FINAL"), 10, QStringLiteral("DATA FINAL")},
                            {QStringLiteral("NOME"), 40, QStringLiteral("NOME COTAÇÃO")},
                            {QStringLiteral("FINALIZADO"), 10, QStringLiteral("FINALIZADO"), true}});
  Apagar_esta_Cotacao = new QAction(QStringLiteral("Apagar esta Cotação"), Grid_Cotacao);
  Apagar_esta_Cotacao->setObjectName(QStringLiteral("Apagar_esta_Cotacao"));
  Grid_Cotacao->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Cotacao->addAction(Apagar_esta_Cotacao);
  consulta->addWidget(Grid_Cotacao, 1);
  PageControl->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));

  // ---- Cadastro: the products and the six supplier columns over the same rows
  TabSheet_Cadastro = new QWidget;
  TabSheet_Cadastro->setObjectName(QStringLiteral("TabSheet_Cadastro"));
  auto* cadastro = new QVBoxLayout(TabSheet_Cadastro);
  auto* botoes = new QHBoxLayout;
  Bt_Encerrar = new QPushButton(QStringLiteral("Encerrar Cotação"), TabSheet_Cadastro);
  Bt_MenorPreco = new QPushButton(QStringLiteral("Definir Menor Preço"), TabSheet_Cadastro);
  Bt_Totalizar = new QPushButton(QStringLiteral("Totalizar"), TabSheet_Cadastro);
  auto* sair2 = new QPushButton(QStringLiteral("Sair"), TabSheet_Cadastro);
  auto* filtro = new QGroupBox(QStringLiteral("Filtrar Produtos"), TabSheet_Cadastro);
  auto* linhaFiltro = new QHBoxLayout(filtro);
  Rb_Todos = new QRadioButton(QStringLiteral("TODOS"), filtro);
  Rb_ApenasCotados = new QRadioButton(QStringLiteral("APENAS COTADOS"), filtro);
  Rb_Todos->setChecked(true);
  linhaFiltro->addWidget(Rb_Todos);
  linhaFiltro->addWidget(Rb_ApenasCotados);
  for (QWidget* w : {static_cast<QWidget*>(Bt_Encerrar), static_cast<QWidget*>(Bt_MenorPreco),
                     static_cast<QWidget*>(Bt_Totalizar), static_cast<QWidget*>(filtro)})
    botoes->addWidget(w);
  botoes->addStretch(1);
  botoes->addWidget(sair2);
  cadastro->addLayout(botoes);
  auto* colunas = new QHBoxLayout;
  Grid_Produtos = new plat::StandardDBGrid(TabSheet_Cadastro);
  Grid_Produtos->setObjectName(QStringLiteral("Grid_Produtos"));
  Grid_Produtos->setDataSource(fonteProdutos);
  Grid_Produtos->setColumns({{QStringLiteral("QUANT"), 6, QStringLiteral("QNT *")},
                             {QStringLiteral("NUMORIGINAL"), 10, QStringLiteral("Nº ORIGINAL *")},
                             {QStringLiteral("DESCRICAO"), 24, QStringLiteral("DESCRIÇÃO")}});
  Grid_Produtos->setCellEditing(true);
  Grid_Produtos->setCellCharCase(plat::CharCase::Upper);
  Grid_Produtos->setCellReadOnly(QStringLiteral("NUMORIGINAL"));
  // Only QUANT goes through the numeric key filter; the other product columns accept any text.
  Grid_Produtos->setCellKeyFilter(
      [](const QString& campo, QString& texto) { return campo != QStringLiteral("QUANT") || TeclaNumericaCompra(texto); });
  Apagar_este_Produto = new QAction(QStringLiteral("Apagar este Produto"), Grid_Produtos);
  Apagar_este_Produto->setObjectName(QStringLiteral("Apagar_este_Produto"));
  Grid_Produtos->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Produtos->addAction(Apagar_este_Produto);
  colunas->addWidget(Grid_Produtos, 3);
  // i is the 1-based number used in field names and handlers, and k is the matching array
  // position. The lambdas below capture i by value, so each widget keeps the number of its own
  // column.
  for (int i = 1; i <= Colunas; ++i) {
    const std::size_t k = std::size_t(i - 1);
    auto* painel = new plat::Panel(TabSheet_Cadastro);
    painel->setObjectName(C("Painel_Fornecedor", i));
    auto* l = new QVBoxLayout(painel);
    Lkp_Fornecedor[k] = new plat::DBLookupCombo(painel);
    Lkp_Fornecedor[k]->setObjectName(C("Lkp_Fornecedor", i));
    Lkp_Fornecedor[k]->setLookup(fonteFornecedores, QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"));
    Lb_Fone[k] = new QLabel(painel);
    Lb_Fone[k]->setObjectName(C("Lb_Fone", i));
    Bt_GeraPedido[k] = new QPushButton(QStringLiteral("Gerar Pedido »"), painel);
    Bt_GeraPedido[k]->setObjectName(C("Bt_GeraPedido", i));
    Edit_Prazo[k] = new QLineEdit(painel);
    Edit_Prazo[k]->setObjectName(C("Edit_Prazo", i));
    Edit_Prazo[k]->setPlaceholderText(QStringLiteral("PRAZO"));
    Edit_Prazo[k]->setMaxLength(50);
    Edit_Frete[k] = new QLineEdit(painel);
    Edit_Frete[k]->setObjectName(C("Edit_Frete", i));
    Edit_Frete[k]->setPlaceholderText(QStringLiteral("FRETE"));
    Edit_Frete[k]->setMaxLength(50);
    Grid_Fornecedor[k] = new plat::StandardDBGrid(painel);
    Grid_Fornecedor[k]->setObjectName(C("Grid_Fornecedor", i));
    Grid_Fornecedor[k]->setDataSource(fonteProdutos);
    Grid_Fornecedor[k]->setColumns({{C("VAL", i), 7, QStringLiteral("UNIT")},
                                    {C("IPI", i), 4, QStringLiteral("IPI")},
                                    {C("VALORFINAL", i), 7, QStringLiteral("VALOR C/ IPI")},
                                    {C("ESCOLHE", i), 3, QString(), true}});
    Grid_Fornecedor[k]->setCellEditing(true);
    // VALORFINAL is derived from VAL and IPI by CalculaValorFinal, so a typed value would be
    // overwritten at the next computation.
    Grid_Fornecedor[k]->setCellReadOnly(C("VALORFINAL", i));
    Grid_Fornecedor[k]->setCellCharCase(plat::CharCase::Upper);
    Grid_Fornecedor[k]->setCellKeyFilter([](const QString&, QString& texto) { return TeclaNumericaCompra(texto); });
    Lb_QntItens[k] = new QLabel(QStringLiteral("QNT ITENS: 0"), painel);
    Lb_QntItens[k]->setObjectName(C("Lb_QntItens", i));
    Lb_Total[k] = new QLabel(QStringLiteral("TOTAL: 0,00"), painel);
    Lb_Total[k]->setObjectName(C("Lb_Total", i));
    for (QWidget* w : {static_cast<QWidget*>(Lkp_Fornecedor[k]), static_cast<QWidget*>(Lb_Fone[k]),
                       static_cast<QWidget*>(Bt_GeraPedido[k]), static_cast<QWidget*>(Edit_Prazo[k]),
                       static_cast<QWidget*>(Edit_Frete[k])})
      l->addWidget(w);
    l->addWidget(Grid_Fornecedor[k], 1);
    l->addWidget(Lb_QntItens[k]);
    l->addWidget(Lb_Total[k]);
    colunas->addWidget(painel, 2);
    // activated fires on a choice by the user and not when code sets the combo, so
    // CarregaFornecedores can fill it without writing back to the first row. The same holds for
    // editingFinished on the two edits below when their text is set by code.
    connect(Lkp_Fornecedor[k], qOverload<int>(&QComboBox::activated), this, [this, i] { GravaFornecedorColuna(i); });
    connect(Bt_GeraPedido[k], &QPushButton::clicked, this, [this, i] { GeraPedidoFornecedor(i); });
    connect(Edit_Prazo[k], &QLineEdit::editingFinished, this, [this] { GravaPrazoFrete(); });
    connect(Edit_Frete[k], &QLineEdit::editingFinished, this, [this] { GravaPrazoFrete(); });
  }
  cadastro->addLayout(colunas, 1);
  PageControl->addTab(TabSheet_Cadastro, QStringLiteral("Cadastro "));

  connect(DataInicial, &QDateEdit::dateChanged, this, [this] { DataInicialChange(); });
  connect(sair, &QPushButton::clicked, this, [this] { close(); });
  connect(sair2, &QPushButton::clicked, this, [this] { close(); });
  connect(Grid_Cotacao, &plat::DataGrid::rowDoubleClicked, this, [this] {
    if (!Tb_Cotacao.IsEmpty()) AbreCotacao(CdCotacaoAtual());
  });
  connect(Apagar_esta_Cotacao, &QAction::triggered, this, [this] { Apagar_esta_CotacaoClick(); });
  connect(Apagar_este_Produto, &QAction::triggered, this, [this] { Apagar_este_ProdutoClick(); });
  connect(Bt_Encerrar, &QPushButton::clicked, this, [this] { EncerrarClick(); });
  connect(Bt_MenorPreco, &QPushButton::clicked, this, [this] { DefinirMenorPrecoClick(); });
  connect(Bt_Totalizar, &QPushButton::clicked, this, [this] { TotalizaFornecedores(); });
  // Connecting one of the two buttons is enough: checking either one toggles Rb_Todos, so
  // FiltroChange runs once per switch.
  connect(Rb_Todos, &QRadioButton::toggled, this, [this] { FiltroChange(); });
  connect(Grid_Produtos, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    QString coluna, base, texto;
    BuscaNaGrade(Tb_CotacaoProduto, campo, coluna, base, texto, nullptr, Grid_Produtos);
    TotalizaFornecedores();
  });
  // Another column of a grid: the prices changed on the row are computed.
  for (plat::DataGrid* g : Grades())
    connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual, const QModelIndex& anterior) {
              // Row changes are handled by BeforeScroll, so only a move between columns matters
              // here. The calculando_ test keeps a selection change caused by the computation
              // itself from starting another one.
              if (atual.column() != anterior.column() && !calculando_) RecalculaPendente();
            });
  // Leaving the products page requires a successful save. When GravaCotacao returns false, permite
  // becomes false and the page stays open.
  PageControl->setChangingHandler([this](bool& permite) {
    if (PageControl->activePage() == TabSheet_Cadastro) permite = GravaCotacao();
  });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (PageControl->activePage() == TabSheet_Cadastro) TotalizaFornecedores();
  });
  // These are assigned only now because AbreProdutos fills widgets and reads the filter buttons,
  // which have to exist before the first scroll event arrives.
  Tb_Cotacao.BeforeScroll = [this](plat::ClientDataSet&) { TbCotacaoBeforeScroll(); };
  Tb_Cotacao.AfterScroll = [this](plat::ClientDataSet&) { AbreProdutos(); };

  // Suppliers are opened first, since AbreProdutos looks up their codes and phones while filling
  // the columns.
  Tb_Fornecedor.Open();
  Tb_Cotacao.Open();
  AbreProdutos();
  PageControl->setActivePage(TabSheet_Consulta);
  AplicaSkin(this);
  // The labels are listed by fixed index, here and in the next call, so both lists must be
  // adjusted if Colunas changes.
  PintaComCorDoTema({Lb_Fone[0], Lb_Fone[1], Lb_Fone[2], Lb_Fone[3], Lb_Fone[4], Lb_Fone[5]}, QStringLiteral("CLARO"));
  PintaComCorDoTema({Lb_Total[0], Lb_Total[1], Lb_Total[2], Lb_Total[3], Lb_Total[4], Lb_Total[5]}, QStringLiteral("ESCURO"));
}

TFrmCotacaoProdutos::~TFrmCotacaoProdutos() = default;

// Returns 0 when the list is closed or empty. AbreProdutos passes that 0 on as the key of its
// product query.
int TFrmCotacaoProdutos::CdCotacaoAtual() const {
  return Tb_Cotacao.Active() && !Tb_Cotacao.IsEmpty() ? int(Tb_Cotacao.FieldByName(QStringLiteral("CDCOTACAO")).AsValue().asInt())
                                                      : 0;
}

// Reruns the product query for the current quotation and rebuilds what depends on it. It does not
// save: edits still held in the product rows are dropped by the Close, so callers that want to
// keep them call GravaCotacao first.
void TFrmCotacaoProdutos::AbreProdutos() {
  Tb_CotacaoProduto.Close();
  Tb_CotacaoProduto.ParamByName(QStringLiteral("PCDCOTACAO")) = CdCotacaoAtual();
  Tb_CotacaoProduto.Open();
  // The flags refer to the row that was current in the previous result. They are cleared before
  // FiltroChange, which ends in TotalizaFornecedores and would otherwise compute those columns on
  // a row of the new result.
  pendente_.fill(false);
  CarregaFornecedores();
  CarregaPrazoFrete();
  FiltroChange();
}

// Saves before the list is closed, and leaves the current list loaded if the save fails.
void TFrmCotacaoProdutos::DataInicialChange() {
  if (!GravaCotacao()) return;
  Tb_Cotacao.Close();
  Tb_Cotacao.ParamByName(QStringLiteral("PDATA")) = DataInicial->date();
  Tb_Cotacao.Open();
  AbreProdutos();
}

// Selects a quotation by its key and shows its products, widening the date range when the list
// does not hold it. Returns false, without changing page, when it is still not found after the
// reload.
bool TFrmCotacaoProdutos::AbreCotacao(int CdCotacao) {
  if (!Tb_Cotacao.Locate(QStringLiteral("CDCOTACAO"), CdCotacao)) {
    const QDate data =
        conexao_->scalar("SELECT DT_INICIO FROM COTACAO WHERE CDCOTACAO = :C", {{"C", CdCotacao}}).asDate();
    // With the list starting on 10 March and a quotation from 2 February, setDate moves the start
    // back and its signal reruns the query through DataInicialChange. If the date is missing or
    // already in range, no signal would fire, so the reload is called directly; this finds a
    // quotation added since the list was opened.
    if (data.isValid() && data < DataInicial->date()) DataInicial->setDate(data);
    else DataInicialChange();
    if (!Tb_Cotacao.Locate(QStringLiteral("CDCOTACAO"), CdCotacao)) return false;
  }
  AbreProdutos();
  PageControl->setActivePage(TabSheet_Cadastro);
  TotalizaFornecedores();
  return true;
}

// ---- Prices and choices

void TFrmCotacaoProdutos::CalculaValorFinal(int Coluna) {
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  if (p.IsEmpty()) return;
  // Held while fields are written so that the listener does not flag this column again.
  calculando_ = true;
  if (!EstaEditando(p)) p.Edit();
  plat::Field& ipi = p.FieldByName(C("IPI", Coluna));
  // An empty IPI is stored as 0 on the row, so the grid shows the rate that the computation used.
  if (ipi.IsNull()) ipi.SetAsDecimal(plat::Decimal(0));
  plat::Field& val = p.FieldByName(C("VAL", Coluna));
  plat::Field& final = p.FieldByName(C("VALORFINAL", Coluna));
  // A missing price leaves the final price null rather than 0, which keeps "not quoted" distinct
  // from a price of zero. The leading :: in the other branch calls the free function of the same
  // name, not this method.
  if (val.IsNull())
    final.Clear();
  else
    final.SetAsDecimal(::CalculaValorFinal(val.AsDecimal(), ipi.AsDecimal()));
  calculando_ = false;
  p.Post();
}

// Computes the flagged columns of the current row, so it has to run before the cursor moves. Each
// computed column is posted separately, and with no flags set the call does nothing, which makes
// it cheap to call from many places.
void TFrmCotacaoProdutos::RecalculaPendente() {
  for (int i = 1; i <= Colunas; ++i) {
    if (!pendente_[std::size_t(i - 1)]) continue;
    // Cleared before the computation, so a nested call made while the row is being posted finds
    // this column already done.
    pendente_[std::size_t(i - 1)] = false;
    CalculaValorFinal(i);
  }
}

// Leaves Coluna as the only supplier chosen on the current row. If supplier 1 was chosen and 3 is
// marked, ESCOLHE1 goes to N, ESCOLHE3 stays S and blank ones become N. The row is left in edit
// state, so posting is up to the caller.
void TFrmCotacaoProdutos::DesmarcaOutrosFornecedores(int Coluna) {
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  // Writing S to the chosen column notifies the listener again; this flag stops it from calling
  // back into this method.
  desmarcando_ = true;
  if (!EstaEditando(p)) p.Edit();
  for (int i = 1; i <= Colunas; ++i) {
    plat::Field& e = p.FieldByName(C("ESCOLHE", i));
    const QString valor = i == Coluna ? QStringLiteral("S") : QStringLiteral("N");
    if (e.AsString() != valor) e.SetAsString(valor);
  }
  desmarcando_ = false;
}

void TFrmCotacaoProdutos::DefinirMenorPrecoClick() {
  if (!plat::AskYesNo(QStringLiteral("Os produtos escolhidos para um fornecedor podem ser modificados de acordo com o menor "
                                     "preço. Deseja continuar?")))
    return;
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  // The comparison reads VALORFINAL, so prices just typed must be computed and posted before the
  // rows are walked.
  RecalculaPendente();
  if (EstaEditando(p)) p.Post();
  const auto marca = p.GetBookmark();
  p.DisableControls();
  // Walks the rows the filter lets through, so with only quoted products shown the hidden ones
  // keep their choice.
  for (p.First(); !p.Eof(); p.Next()) {
    TPrecosCotacao precos;
    for (int i = 1; i <= Colunas; ++i) precos[std::size_t(i - 1)] = p.FieldByName(C("VALORFINAL", i)).AsValue().toDecimal();
    // The result is a column number counted from 1, with 0 reserved for no column.
    const int coluna = ColunaMenorPreco(precos);
    if (coluna == 0) continue;  // no price: the row keeps its choice
    DesmarcaOutrosFornecedores(coluna);
    p.Post();
  }
  p.GotoBookmark(marca);
  p.EnableControls();
  TotalizaFornecedores();
}

// Rebuilds the item count and total of each supplier from the rows currently shown, so the labels
// change with the filter. Pending prices are computed and the open edit is posted first; the walk
// then reads finished values and its scrolling finds nothing left to compute.
void TFrmCotacaoProdutos::TotalizaFornecedores() {
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  if (!p.Active()) return;
  RecalculaPendente();
  if (EstaEditando(p)) p.Post();
  // One list per supplier, each with an entry for every shown row. The chosen mark travels with
  // the quantity and price, leaving it to TotalizaColuna to decide what counts.
  std::array<std::vector<TLinhaTotalCotacao>, Colunas> linhas;
  const auto marca = p.GetBookmark();
  p.DisableControls();
  for (p.First(); !p.Eof(); p.Next())
    for (int i = 1; i <= Colunas; ++i)
      linhas[std::size_t(i - 1)].push_back({p.FieldByName(C("ESCOLHE", i)).AsString() == QStringLiteral("S"),
                                            p.FieldByName(QStringLiteral("QUANT")).AsDecimal(),
                                            p.FieldByName(C("VALORFINAL", i)).AsValue().toDecimal()});
  p.GotoBookmark(marca);
  p.EnableControls();
  for (int i = 0; i < Colunas; ++i) {
    const TTotalColunaCotacao t = TotalizaColuna(linhas[std::size_t(i)]);
    Lb_QntItens[std::size_t(i)]->setText(QStringLiteral("QNT ITENS: ") + QString::number(t.QuantItens));
    Lb_Total[std::size_t(i)]->setText(QStringLiteral("TOTAL: ") + t.TotalFormatado());
  }
}

void TFrmCotacaoProdutos::FiltroChange() {
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  if (!p.Active()) return;
  if (Rb_ApenasCotados->isChecked()) {
    QStringList termos;
    // Gives "VAL1 > 0 OR VAL2 > 0 OR ..." up to the last column, so a product stays visible once
    // any supplier has priced it.
    for (int i = 1; i <= Colunas; ++i) termos << C("VAL", i) + QStringLiteral(" > 0");
    p.SetFilter(termos.join(QStringLiteral(" OR ")));
    p.SetFiltered(true);
  } else {
    p.SetFiltered(false);
  }
  TotalizaFornecedores();
}

// ---- The data of a column, on the first row

void TFrmCotacaoProdutos::GravaNaPrimeiraLinha(const std::vector<std::pair<QString, plat::Value>>& Valores) {
  // Stores column data on the first product row, where DaPrimeiraLinha reads it back. It changes
  // only the data set; the database is written later by GravaCotacao. A quotation with no products
  // has no row to hold the data, and nothing is stored.
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  if (EstaEditando(p)) p.Post();
  const bool filtrado = p.Filtered();
  const auto marca = p.GetBookmark();
  p.DisableControls();
  // The filter is lifted so that "first" means the lowest CDCOTACAOPRODUTO and not the first
  // visible row. If row 1 were hidden, the supplier would land on row 2 and be missed when read
  // from row 1.
  if (filtrado) p.SetFiltered(false);
  p.First();
  if (!p.IsEmpty()) {
    p.Edit();
    // Values equal to the stored ones are not assigned, since GravaPrazoFrete sends the terms and
    // freight of every column even when one edit changed.
    for (const auto& [campo, valor] : Valores)
      if (!(p.FieldByName(campo).AsValue() == valor)) p.FieldByName(campo).SetValue(valor);
    p.Post();
  }
  // The filter returns before the bookmark, so the position is restored in the view the user had.
  if (filtrado) p.SetFiltered(true);
  p.GotoBookmark(marca);
  p.EnableControls();
}

// Reads a field from the real first row, filter lifted as in GravaNaPrimeiraLinha, and puts filter
// and cursor back. The result is null when the data set is closed or has no rows.
plat::Value TFrmCotacaoProdutos::DaPrimeiraLinha(const QString& Campo) {
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  if (!p.Active()) return {};
  const bool filtrado = p.Filtered();
  const auto marca = p.GetBookmark();
  p.DisableControls();
  if (filtrado) p.SetFiltered(false);
  p.First();
  const plat::Value v = p.IsEmpty() ? plat::Value() : p.FieldByName(Campo).AsValue();
  if (filtrado) p.SetFiltered(true);
  p.GotoBookmark(marca);
  p.EnableControls();
  return v;
}

// Clearing the combo is valid: the phone goes blank and a null code replaces the stored one.
void TFrmCotacaoProdutos::GravaFornecedorColuna(int Coluna) {
  const plat::Value cd = Lkp_Fornecedor[std::size_t(Coluna - 1)]->keyValue();
  Lb_Fone[std::size_t(Coluna - 1)]->setText(
      cd.isNull() ? QString() : Tb_Fornecedor.Lookup(QStringLiteral("CDFORNECEDOR"), {cd}, QStringLiteral("FONE")).asString());
  GravaNaPrimeiraLinha({{C("CDFORN", Coluna), cd}});
}

// Runs when any of the term or freight edits is left and sends the values of all columns in one
// write to the first row. Empty text becomes null, not an empty string.
void TFrmCotacaoProdutos::GravaPrazoFrete() {
  std::vector<std::pair<QString, plat::Value>> valores;
  for (int i = 1; i <= Colunas; ++i) {
    const QString prazo = Edit_Prazo[std::size_t(i - 1)]->text();
    const QString frete = Edit_Frete[std::size_t(i - 1)]->text();
    valores.push_back({C("PRAZO", i), prazo.isEmpty() ? plat::Value() : plat::Value(prazo)});
    valores.push_back({C("FRETE", i), frete.isEmpty() ? plat::Value() : plat::Value(frete)});
  }
  GravaNaPrimeiraLinha(valores);
}

void TFrmCotacaoProdutos::CarregaFornecedores() {
  for (int i = 1; i <= Colunas; ++i) {
    plat::Value cd = DaPrimeiraLinha(C("CDFORN", i));
    // A code that names no supplier shows an empty column.
    if (!cd.isNull() && Tb_Fornecedor.Lookup(QStringLiteral("CDFORNECEDOR"), {cd}, QStringLiteral("CDFORNECEDOR")).isNull())
      cd = plat::Value();
    // Only the display is blanked for an unknown code; the CDFORN stored on the row is left as it
    // was.
    Lkp_Fornecedor[std::size_t(i - 1)]->setKeyValue(cd);
    Lb_Fone[std::size_t(i - 1)]->setText(
        cd.isNull() ? QString() : Tb_Fornecedor.Lookup(QStringLiteral("CDFORNECEDOR"), {cd}, QStringLiteral("FONE")).asString());
  }
}

void TFrmCotacaoProdutos::CarregaPrazoFrete() {
  for (int i = 1; i <= Colunas; ++i) {
    Edit_Prazo[std::size_t(i - 1)]->setText(DaPrimeiraLinha(C("PRAZO", i)).asString());
    Edit_Frete[std::size_t(i - 1)]->setText(DaPrimeiraLinha(C("FRETE", i)).asString());
  }
}

// ---- Saving, orders, closing, deletes

void TFrmCotacaoProdutos::TbCotacaoBeforeScroll() {
  // Moving to another quotation saves the one being edited.
  if (apagando_) return;
  // Checks open edits as well as posted changes not yet sent, in both data sets. Abort cancels the
  // scroll when the save fails, so the user stays on the quotation whose changes were refused.
  if (EstaEditando(Tb_Cotacao) || EstaEditando(Tb_CotacaoProduto) || Tb_Cotacao.UpdatesPending() ||
      Tb_CotacaoProduto.UpdatesPending())
    if (!GravaCotacao()) throw plat::Abort();
}

// Sends the header and its products together and reports whether the caller may go on. A closed
// list counts as success, having nothing to save. On failure the product rows are read again, so
// their unsaved edits are lost.
bool TFrmCotacaoProdutos::GravaCotacao() {
  if (!Tb_Cotacao.Active()) return true;
  // Prices still pending on the current row must be computed first, or the row would be saved with
  // an outdated VALORFINAL.
  RecalculaPendente();
  if (!GravaAlteracoes(*conexao_, {&Tb_Cotacao, &Tb_CotacaoProduto})) {
    // The rows as stored (another workstation's change included).
    AbreProdutos();
    return false;
  }
  return true;
}

// Generates the purchase order of one supplier column, or offers to open the one that already
// exists. The checks on screen come first, then the save, the generation by key, and a refresh
// that brings the order's link into the header.
void TFrmCotacaoProdutos::GeraPedidoFornecedor(int Coluna) {
  if (Tb_Cotacao.IsEmpty()) return;
  if (Lkp_Fornecedor[std::size_t(Coluna - 1)]->keyValue().isNull()) {
    plat::ShowInformation(QStringLiteral("Escolha o fornecedor primeiro"));
    return;
  }
  const plat::Value gerado = Tb_Cotacao.FieldByName(C("CDPEDIDO", Coluna)).AsValue();
  const QString jaGerado = QStringLiteral("Já foi gerado pedido para este fornecedor! Deseja visualizar os Pedidos?");
  if (!gerado.isNull()) {
    if (plat::AskYesNo(jaGerado)) MostraPedido(int(gerado.asInt()));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente gerar o pedido?"))) return;
  // The generation receives only the connection and keys, not the rows in memory, so unsaved
  // choices and prices have to reach the database first.
  if (!GravaCotacao()) return;
  TotalizaFornecedores();
  // Collects the keys of the rows the filter shows, so what is on screen determines the products
  // handed to the generation.
  std::vector<int> mostradas;
  for (Tb_CotacaoProduto.First(); !Tb_CotacaoProduto.Eof(); Tb_CotacaoProduto.Next())
    mostradas.push_back(int(Tb_CotacaoProduto.FieldByName(QStringLiteral("CDCOTACAOPRODUTO")).AsValue().asInt()));
  TPedidoDaCotacao r;
  try {
    r = GeraPedidoDaCotacao(*conexao_, CdCotacaoAtual(), Coluna, mostradas);
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  // The header as stored, with the order's link.
  const int cd = CdCotacaoAtual();
  // The key was taken before the refresh because the cursor may not stay on the same quotation;
  // Locate returns to it.
  Tb_Cotacao.Refresh();
  Tb_Cotacao.Locate(QStringLiteral("CDCOTACAO"), cd);
  // These two outcomes repeat the earlier checks because the header on screen can be older than
  // the stored one. If another workstation generated the order meanwhile, the user is offered that
  // order instead.
  if (r.Resultado == TPedidoDaCotacao::SemFornecedor) {
    plat::ShowInformation(QStringLiteral("Escolha o fornecedor primeiro"));
    return;
  }
  if (r.Resultado == TPedidoDaCotacao::JaGerado) {
    if (plat::AskYesNo(jaGerado)) MostraPedido(r.CdPedido);
    return;
  }
  if (plat::AskYesNo(QStringLiteral("Pedido Gerado com Sucesso! Deseja visualizar os Pedidos?"))) MostraPedido(r.CdPedido);
}

void TFrmCotacaoProdutos::EncerrarClick() {
  if (Tb_Cotacao.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Encerrara esta Cotação??"))) return;
  Tb_Cotacao.Edit();
  Tb_Cotacao.FieldByName(QStringLiteral("FINALIZADO")).SetAsString(QStringLiteral("S"));
  Tb_Cotacao.Post();
  // Saves the mark along with any product changes still waiting.
  GravaCotacao();
}

void TFrmCotacaoProdutos::Apagar_este_ProdutoClick() {
  plat::ClientDataSet& p = Tb_CotacaoProduto;
  if (p.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente apagar este produto?"), plat::DialogKind::Warning)) return;
  // Drops an edit in progress on the row, so the values read below are the last posted ones.
  p.Cancel();
  const plat::Value chave = p.FieldByName(QStringLiteral("CDCOTACAOPRODUTO")).AsValue();
  // Compares with the real first row even under a filter, since the row at the top of the screen
  // may not be the one holding the column data.
  const bool primeira = DaPrimeiraLinha(QStringLiteral("CDCOTACAOPRODUTO")) == chave;
  std::vector<std::pair<QString, plat::Value>> daColuna;
  // Copied before the delete, while the row can still be read. With rows 11, 12 and 13, deleting
  // 11 passes its suppliers, terms and freight to 12, while deleting 12 moves nothing. If the only
  // row is deleted, GravaNaPrimeiraLinha finds no row and stores nothing.
  if (primeira)
    for (int i = 1; i <= Colunas; ++i)
      for (const char* c : {"CDFORN", "PRAZO", "FRETE"}) daColuna.push_back({C(c, i), p.FieldByName(C(c, i)).AsValue()});
  p.Delete();
  // The suppliers, terms and freight of the columns go on to the row that is now the first.
  if (primeira) GravaNaPrimeiraLinha(daColuna);
  // Sends the deletion and the moved column data in the same save.
  GravaCotacao();
  TotalizaFornecedores();
}

void TFrmCotacaoProdutos::Apagar_esta_CotacaoClick() {
  if (Tb_Cotacao.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente apagar esta cotação?"), plat::DialogKind::Warning)) return;
  // Unsaved changes are discarded first, products before header, so that nothing is left to save
  // for a quotation about to be removed.
  Tb_CotacaoProduto.CancelUpdates();
  Tb_Cotacao.CancelUpdates();
  // The product rows and the list rows go with the quotation; the orders keep its number.
  apagando_ = true;
  // Deleting moves the cursor to another row; apagando_ keeps TbCotacaoBeforeScroll from starting
  // a save in the middle of it.
  Tb_Cotacao.Delete();
  GravaAlteracoes(Tb_Cotacao);
  apagando_ = false;
  // Loads the products of the quotation the cursor is now on, or queries with key 0 when the list
  // has become empty.
  AbreProdutos();
}

// The order is part of the contract: products first, then suppliers 1 to 6, as on screen.
// formKeyDown steps to neighbouring grids by position in this list.
std::vector<plat::DataGrid*> TFrmCotacaoProdutos::Grades() const {
  std::vector<plat::DataGrid*> g{Grid_Produtos};
  for (plat::DataGrid* f : Grid_Fornecedor) g.push_back(f);
  return g;
}

// Makes the separate grids behave as one wide row for Enter and Left. Keys pressed while no grid
// has the focus are left unhandled.
void TFrmCotacaoProdutos::formKeyDown(plat::FormKey& Key) {
  const std::vector<plat::DataGrid*> grades = Grades();
  for (std::size_t i = 0; i < grades.size(); ++i) {
    plat::DataGrid* g = grades[i];
    if (!g->hasFocusInGrid()) continue;
    const int coluna = g->currentIndex().column();
    const int ultima = int(g->columnFields().size()) - 1;
    if (Key.isEnter()) {
      Key.handled = true;
      // Closing the editor comes first so that the typed value reaches the field and raises its
      // pending flag before the computation.
      g->closeCellEditor();
      RecalculaPendente();
      if (coluna < ultima) {
        g->moveToNextColumn();
        return;
      }
      // On to the next grid of the row (products, supplier 1 .. 6).
      plat::DataGrid* proxima = grades[(i + 1) % grades.size()];
      // Enter on the last column of supplier 6 wraps, as (6 + 1) % 7 is 0, back to the first
      // column of the products grid on the same row. It does not move down to the next product.
      proxima->setFocus();
      proxima->setCurrentIndex(proxima->model()->index(Tb_CotacaoProduto.DisplayCurrentRow(), 0));
      TotalizaFornecedores();
      return;
    }
    // Left crosses to the last column of the previous grid only from column 0 and outside cell
    // editing, where the key belongs to the text cursor. The products grid has no grid before it,
    // hence i > 0.
    if (Key.key == Qt::Key_Left && i > 0 && coluna == 0 && !g->isEditingCell()) {
      Key.handled = true;
      plat::DataGrid* anterior = grades[i - 1];
      anterior->setFocus();
      anterior->setCurrentIndex(
          anterior->model()->index(Tb_CotacaoProduto.DisplayCurrentRow(), int(anterior->columnFields().size()) - 1));
      RecalculaPendente();
      return;
    }
    return;
  }
}

void TFrmCotacaoProdutos::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  // Goes through formClose, so Escape saves like the exit buttons do.
  close();
}

void TFrmCotacaoProdutos::formClose(plat::CloseAction& Action) {
  if (!GravaCotacao()) {
    // A failed save cancels the closing, and the data sets stay open for the user to continue.
    Action = plat::CloseAction::None;
    return;
  }
  // Products are closed before the list they depend on, after the save has emptied the pending
  // work.
  Tb_CotacaoProduto.Close();
  Tb_Cotacao.Close();
  // The entry in the main form's window list is removed only when this window runs as an MDI child
  // and the main form exists.
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
