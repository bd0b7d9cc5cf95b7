/*
 * Shows one customer's history in tabs: products bought, orders, accounts receivable and accounts
 * paid. The constructor gives eleven datasets their connection and query text, builds the widgets
 * and then loads the chosen customer; Carrega repeats that load for another one. The datasets
 * opened for a load all take the code as PCDCLIENTE, while the totals under the grids come from
 * one separate call. Title clicks search the two upper grids in memory, their context menus open
 * the order of the current row, and the print and export buttons lead to the same dialog.
 */
#include "norvane/customers_products/URelHistoricoCliente.h"

#include <QAbstractItemView>
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UEscolheImpressao.h"
#include "norvane/customers_products/U_HistoricoCliente.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

namespace {

REGISTRA_FORMULARIO(TFrmRelHistoricoCliente);

const QString kFormatoValor = QStringLiteral("#,##0.00");
// Serves both as a field display format and as a QDate::toString pattern, so a change must be
// valid for both.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Money and dates of a list as the grids show them.
void FormataCampos(plat::ClientDataSet& ds) {
  // Goes by data type and not by name, so any Decimal column gets the two-decimal mask, a quantity
  // included. It is called after each opening, when the fields are there to be formatted.
  for (int i = 0; i < ds.FieldCount(); ++i) {
    plat::Field& f = ds.Fields(i);
    switch (f.DataType()) {
      case plat::SqlType::Decimal: f.SetDisplayFormat(kFormatoValor); break;
      case plat::SqlType::Date: f.SetDisplayFormat(kFormatoData); break;
      default: break;
    }
  }
}

}  // namespace

// The datasets start without a connection and get it in the loop below. With no connection given
// and no main form, conexao_ stays null: the window is still built, but nothing is loaded.
TFrmRelHistoricoCliente::TFrmRelHistoricoCliente(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Cliente(nullptr, QStringLiteral("Tb_Cliente")),
      Tb_Produtos(nullptr, QStringLiteral("Tb_Produtos")),
      Tb_ComprasDoCliente(nullptr, QStringLiteral("Tb_ComprasDoCliente")),
      Tb_NotasReceber(nullptr, QStringLiteral("Tb_NotasReceber")),
      Tb_DuplicatasReceber(nullptr, QStringLiteral("Tb_DuplicatasReceber")),
      Tb_ChequesReceber(nullptr, QStringLiteral("Tb_ChequesReceber")),
      Tb_CartaoReceber(nullptr, QStringLiteral("Tb_CartaoReceber")),
      Tb_NotasPagas(nullptr, QStringLiteral("Tb_NotasPagas")),
      Tb_DuplicatasPagas(nullptr, QStringLiteral("Tb_DuplicatasPagas")),
      Tb_ChequesPagos(nullptr, QStringLiteral("Tb_ChequesPagos")),
      Tb_CartaoPagos(nullptr, QStringLiteral("Tb_CartaoPagos")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelHistoricoCliente"));
  setCaption(QStringLiteral("Historico de Clientes"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  using L = TListaHistorico;
  for (L lista : {L::Cliente, L::Produtos, L::ComprasDoCliente, L::NotasReceber, L::DuplicatasReceber,
                  L::ChequesReceber, L::CartaoReceber, L::NotasPagas, L::DuplicatasPagas, L::ChequesPagos,
                  L::CartaoPagos}) {
    // No query runs here; the customer code is bound and the lists opened in Carrega. A new list
    // has to be added to this loop and to Lista(), or it is left without a connection and a
    // command text.
    plat::ClientDataSet* ds = &Lista(lista);
    ds->SetConnection(conexao_);
    ds->SetCommandText(SqlListaHistorico(lista));
  }

  auto* raiz = new QVBoxLayout(this);
  // The head: the customer and the buttons.
  auto* cabeca = new QHBoxLayout;
  // Adds a label and a read-only box to the head and returns the box, so that the caller can keep
  // it in its member.
  auto caixa = [this, cabeca](const QString& rotulo, int largura) {
    cabeca->addWidget(new QLabel(rotulo, this));
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setMinimumWidth(largura);
    cabeca->addWidget(e);
    return e;
  };
  Edit_Nome = caixa(QStringLiteral("CLIENTE:"), 280);
  Edit_CpfCnpj = caixa(QStringLiteral("CPF/CNPJ:"), 130);
  Edit_DtUltCompra = caixa(QStringLiteral("DT ULT COMPRA"), 80);
  cabeca->addStretch(1);
  Exportar = new QPushButton(QStringLiteral("&Exportar"), this);
  Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  Imprimir->setToolTip(QStringLiteral("Imprimir Historico Completo do Cliente"));
  Sair = new QPushButton(QStringLiteral("&Sair"), this);
  Sair->setToolTip(QStringLiteral("Fecha Esta Janela"));
  for (QPushButton* b : {Exportar, Imprimir, Sair}) cabeca->addWidget(b);
  raiz->addLayout(cabeca);

  // The data source belongs to the form and not to the grid, so deleting a grid does not delete
  // its source. The column list is taken by value and moved into the grid.
  auto grade = [this](QWidget* pai, plat::ClientDataSet& ds, std::vector<plat::GridColumn> colunas) {
    auto* g = new plat::DBGrid(pai);
    g->setDataSource(new plat::DataSource(&ds, this));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setColumns(std::move(colunas));
    return g;
  };
  // Takes the addresses of the label members and fills them in. The labels stay blank until
  // MostraTotais writes to them, so each footer must be built before the first load.
  auto rodape = [this](QVBoxLayout* layout, std::initializer_list<std::pair<const char*, QLabel**>> totais) {
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    for (const auto& [rotulo, total] : totais) {
      linha->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
      *total = new QLabel(this);
      linha->addWidget(*total);
    }
    layout->addLayout(linha);
  };
  // Creates the sheet, hands it back through folha and returns its layout, to which the caller
  // adds the grid and the footer below the title.
  auto pagina = [this](plat::PageControl* pc, const QString& aba, const QString& titulo, QWidget*& folha) {
    folha = new QWidget(pc);
    auto* l = new QVBoxLayout(folha);
    l->addWidget(new QLabel(titulo, folha));
    pc->addTab(folha, aba);
    return l;
  };

  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);

  // Products bought.
  QVBoxLayout* p1 = pagina(PageControl1, QStringLiteral("Produtos Comprados  "), QStringLiteral("PRODUTOS COMPRADOS"),
                           TabSheet_Produtos);
  grid_ProdutosPagos = grade(TabSheet_Produtos, Tb_Produtos,
                             {{QStringLiteral("CDPEDIDOVENDA"), 10, QStringLiteral("N° PEDIDO *")},
                              {QStringLiteral("DESCRICAO"), 40, QStringLiteral("PRODUTO COMPRADO *")},
                              {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                              {QStringLiteral("QUANTIDADE"), 10, QStringLiteral("QUANTIDADE *")},
                              {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("VALOR UNIT. *")},
                              {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESCONTO *")},
                              {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR TOTAL *")}});
  grid_ProdutosPagos->setToolTip(QStringLiteral("Exibe Todos os Produtos Comprados Pelo Cliente"));
  p1->addWidget(grid_ProdutosPagos, 1);
  // Shows the text of the title search on this grid; a new load blanks it again.
  Pn_Filtro = new plat::Panel(TabSheet_Produtos);
  p1->addWidget(Pn_Filtro);
  rodape(p1, {{"SUBTOTAL PRODUTOS:", &LB_SUBTOTALPRODUTOS}, {"TOTAL FINAL COMPRAS:", &LB_TOTALFINALCOMPRAS}});

  // The customer's orders.
  QVBoxLayout* p2 = pagina(PageControl1, QStringLiteral("Compras do Cliente  "), QStringLiteral("TODAS AS COMPRAS"),
                           TabSheet_Compras);
  Grid_ComprasDoCliente = grade(TabSheet_Compras, Tb_ComprasDoCliente,
                                {{QStringLiteral("NUMPEDIDO"), 10, QStringLiteral("N° PEDIDO *")},
                                 {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                                 {QStringLiteral("FORMA_PAGAMENTO"), 20, QStringLiteral("FORMA DE PGTO")},
                                 {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("SUB TOTAL")},
                                 {QStringLiteral("DESCONTO"), 12, QStringLiteral("DESCONTO")},
                                 {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR TOTAL ")},
                                 {QStringLiteral("FUNCIONARIO"), 25, QStringLiteral("FUNCIONÁRIO")}});
  Grid_ComprasDoCliente->setToolTip(QStringLiteral("Exibe Compras do Cliente"));
  p2->addWidget(Grid_ComprasDoCliente, 1);
  Pn_FiltroCompras = new plat::Panel(TabSheet_Compras);
  p2->addWidget(Pn_FiltroCompras);
  rodape(p2, {{"DESCONTO TOTAL:", &Lb_Descontos}, {"SUBTOTAL BRUTO:", &LB_SUBTOTAL}, {"TOTAL:", &Lb_totalComprado}});

  // Receivables and paid items: four inner pages each.
  struct TPaginaConta {
    const char* Aba;
    const char* Titulo;
    plat::ClientDataSet* Lista;
    std::vector<plat::GridColumn> Colunas;
    // The address of the form's grid member, which is filled when the page is built.
    plat::DataGrid** Grade;
  };
  // Builds an outer tab holding an inner page control with one page per entry. The entries are
  // taken by value because their column lists are moved out. The footer is added under the inner
  // control, so its four totals stay in view whichever inner page is open.
  auto contas = [&](const QString& aba, const QString& titulo, QWidget*& folha, plat::PageControl*& interno,
                    std::vector<TPaginaConta> paginas,
                    std::initializer_list<std::pair<const char*, QLabel**>> totais) {
    QVBoxLayout* l = pagina(PageControl1, aba, titulo, folha);
    interno = new plat::PageControl(folha);
    l->addWidget(interno, 1);
    for (TPaginaConta& p : paginas) {
      // The inner sheet is not kept in a member; these pages are later selected by index.
      QWidget* f = nullptr;
      QVBoxLayout* lp = pagina(interno, QString::fromUtf8(p.Aba), QString::fromUtf8(p.Titulo), f);
      *p.Grade = grade(f, *p.Lista, std::move(p.Colunas));
      lp->addWidget(*p.Grade, 1);
    }
    rodape(l, totais);
  };
  using C = plat::GridColumn;
  const auto S = [](const char* s) { return QString::fromUtf8(s); };
  // Orders and service orders share the first inner page, which is why it has a number column for
  // each. The first two pages also show FALTA, the amount still open, beside VALOR.
  contas(QStringLiteral("Contas A Receber  "), QStringLiteral("CONTAS A RECEBER"), TabSheet_Receber, PageControlReceber,
         {{"Pedidos e OS a Prazo  ", "Movimentação de Pedidos e O.S.", &Tb_NotasReceber,
           {C{S("CDPEDIDOVENDA"), 10, S("Nº PEDIDO")}, C{S("CDORDEMSERVICO"), 10, S("Nº O.S.")},
            C{S("DTNOTA"), 10, S("DATA")}, C{S("VALOR"), 12, S("VALOR")}, C{S("FALTA"), 12, S("FALTA PAGAR")},
            C{S("DTVENCIMENTO"), 10, S("DTVENCIMENTO")}},
           &Grid_NotasReceber},
          {"Duplicatas  ", "Movimentação de Duplicatas", &Tb_DuplicatasReceber,
           {C{S("NUMDUPLICATA"), 12, S("N.DUPLICATA")}, C{S("DTVENCIMENTO"), 10, S("DT VENCIMENTO")},
            C{S("VALOR"), 12, S("VALOR")}, C{S("FALTA"), 12, S("FALTA")}},
           &Grid_DuplicatasReceber},
          {"Cheques  ", "Movimentação de Cheques", &Tb_ChequesReceber,
           {C{S("NUMERO"), 10, S("N. CHEQUE")}, C{S("BANCO"), 20, S("BANCO")}, C{S("VALOR"), 12, S("VALOR")},
            C{S("DATARECEBIMENTO"), 10, S("DT RECEBIMENTO")}, C{S("DATAVENCIMENTO"), 10, S("DT VENCIMENTO")},
            C{S("DTDEVOLUCAO"), 10, S("DT DEVOLUÇÃO")}, C{S("SITUACAO"), 15, S("SITUAÇÃO")},
            C{S("ALINEA"), 6, S("ALINEA")}, C{S("EMITENTE"), 25, S("EMITENTE")}, C{S("PORTADOR"), 20, S("PORTADOR")},
            C{S("OBSERVACAO"), 25, S("OBSERVACAO")}, C{S("AGENCIA"), 8, S("AGENCIA")}, C{S("CONTA"), 10, S("CONTA")}},
           &Grid_ChequesReceber},
          {"Cartões  ", "Movimentação de Cartões", &Tb_CartaoReceber,
           {C{S("DATARECEBIMENTO"), 10, S("DT RECEBIMENTO")}, C{S("DTVENCIMENTO"), 10, S("DT VENCIMENTO")},
            C{S("NUMPARCELAS"), 8, S("N. PARCELAS")}, C{S("VALORPARCELA"), 12, S("VALOR PARCELA")},
            C{S("VALORTOTAL"), 12, S("VALOR TOTAL")}},
           &Grid_CartaoReceber}},
         {{"PEDIDOS:", &Lb_PedidosReceber},
          {"DUPLICATAS:", &Lb_DuplicatasReceber},
          {"CHEQUES:", &Lb_ChequesReceber},
          {"CARTÕES:", &Lb_CartaoReceber}});
  // The same four kinds in the same order as the receivables. FALTA gives way to the payment date
  // DTULTPGTO on the first two pages, and cheques and cards show DTCOMPENSADO.
  contas(QStringLiteral("Contas Pagas  "), QStringLiteral("CONTAS PAGAS"), TabSheet_Pagas, PageControlPagas,
         {{"Pedidos e OS a Prazo  ", "Movimentação de Pedidos e O.S.", &Tb_NotasPagas,
           {C{S("CDPEDIDOVENDA"), 10, S("Nº PEDIDO")}, C{S("CDORDEMSERVICO"), 10, S("Nº O.S.")},
            C{S("DTNOTA"), 10, S("DATA")}, C{S("VALOR"), 12, S("VALOR")}, C{S("DTVENCIMENTO"), 10, S("DTVENCIMENTO")},
            C{S("DTULTPGTO"), 10, S("DT PAGAMENTO")}},
           &Grid_NotasPagas},
          {"Duplicatas  ", "Movimentação de Duplicatas", &Tb_DuplicatasPagas,
           {C{S("NUMDUPLICATA"), 12, S("N.DUPLICATA")}, C{S("DTVENCIMENTO"), 10, S("DT VENCIMENTO")},
            C{S("VALOR"), 12, S("VALOR")}, C{S("DTULTPGTO"), 10, S("DT PAGAMENTO")}},
           &Grid_DuplicatasPagas},
          {"Cheques  ", "Movimentação de Cheques", &Tb_ChequesPagos,
           {C{S("NUMERO"), 10, S("N. CHEQUE")}, C{S("BANCO"), 20, S("BANCO")}, C{S("AGENCIA"), 8, S("AGENCIA")},
            C{S("CONTA"), 10, S("CONTA")}, C{S("VALOR"), 12, S("VALOR")},
            C{S("DATARECEBIMENTO"), 10, S("DT RECEBIMENTO")}, C{S("DATAVENCIMENTO"), 10, S("DT VENCIMENTO")},
            C{S("DTCOMPENSADO"), 10, S("DT COMPENSAÇÃO")}, C{S("SITUACAO"), 15, S("SITUAÇÃO")},
            C{S("EMITENTE"), 25, S("EMITENTE")}, C{S("PORTADOR"), 20, S("PORTADOR")},
            C{S("OBSERVACAO"), 25, S("OBSERVACAO")}},
           &Grid_ChequesPagos},
          {"Cartões  ", "Movimentação de Cartões", &Tb_CartaoPagos,
           {C{S("DATARECEBIMENTO"), 10, S("DT RECEBIMENTO")}, C{S("DTVENCIMENTO"), 10, S("DT VENCIMENTO")},
            C{S("DTCOMPENSADO"), 10, S("DT COMPENSADO")}, C{S("NUMPARCELAS"), 8, S("N. PARCELAS")},
            C{S("VALORPARCELA"), 12, S("VALOR PARCELA")}, C{S("VALORTOTAL"), 12, S("VALOR TOTAL")}},
           &Grid_CartaoPagos}},
         {{"PEDIDOS:", &lb_PedidosPagos},
          {"DUPLICATAS:", &Lb_DuplicatasPagas},
          {"CHEQUES:", &Lb_ChequesPagos},
          {"CARTÕES:", &Lb_CartaoPago}});

  // The hint names Ctrl+B, which formKeyPress answers only while the products tab is active.
  auto* barra = new plat::StatusBar(this);
  barra->setPanels({QStringLiteral("Utilize as seguintes Teclas de Atalho p/ as operações"),
                    QStringLiteral("<Ctrl + B> Efetuar Busca")});
  raiz->addWidget(barra);

  // The jump into an order from the two upper grids.
  PopupProdutos = new QMenu(this);
  mi_DetalhesProduto = PopupProdutos->addAction(QStringLiteral("Verificar Detalhes do Pedido"));
  PopupCompras = new QMenu(this);
  mi_DetalhesCompra = PopupCompras->addAction(QStringLiteral("Verificar Detalhes do Pedido"));
  // One row per grid that can open an order. The order number has a different field name in each
  // list, CDPEDIDOVENDA for the products and NUMPEDIDO for the orders, so the table carries it.
  const struct {
    plat::DataGrid* Grade;
    QMenu* Menu;
    QAction* Item;
    plat::ClientDataSet* Lista;
    const char* Numero;
  } menus[] = {{grid_ProdutosPagos, PopupProdutos, mi_DetalhesProduto, &Tb_Produtos, "CDPEDIDOVENDA"},
               {Grid_ComprasDoCliente, PopupCompras, mi_DetalhesCompra, &Tb_ComprasDoCliente, "NUMPEDIDO"}};
  // The handlers below copy the pointers out of m, because the menus table is local and is gone
  // when the constructor returns.
  for (const auto& m : menus) {
    m.Grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives the point in viewport coordinates, hence the mapping through
    // the viewport and not through the grid.
    connect(m.Grade, &QWidget::customContextMenuRequested, this,
            [menu = m.Menu, grade = m.Grade](const QPoint& p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
    // The state is set each time the menu opens, so it follows a reload or a search that has left
    // the list empty.
    connect(m.Menu, &QMenu::aboutToShow, this,
            [item = m.Item, lista = m.Lista] { item->setEnabled(lista->Active() && !lista->IsEmpty()); });
    // Tests the list again before reading the number, since the field is taken from the current
    // row and an empty list has none.
    connect(m.Item, &QAction::triggered, this, [this, lista = m.Lista, numero = m.Numero] {
      if (!lista->Active() || lista->IsEmpty()) return;
      VerificaDetalhesPedido(int(lista->FieldByName(QString::fromLatin1(numero)).AsInteger()));
    });
  }

  // Title clicks search the two upper grids in memory.
  connect(grid_ProdutosPagos, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    BuscaNaGrade(Tb_Produtos, campo, ColunaBuscaAtiva, filtroProdutos_, textoProdutos_, Pn_Filtro, grid_ProdutosPagos);
  });
  connect(Grid_ComprasDoCliente, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    BuscaNaGrade(Tb_ComprasDoCliente, campo, ColunaBuscaAtiva, filtroCompras_, textoCompras_, Pn_FiltroCompras,
                 Grid_ComprasDoCliente);
  });
  connect(Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });

  resize(1000, 640);
  // Has to wait until the widgets exist, because the load writes to the boxes, the total labels
  // and the page controls. CdClienteEscolhido must hold the customer before the window is created.
  if (conexao_) Carrega(CdClienteEscolhido);
  AplicaSkin(this);
  // Comes after AplicaSkin, so this is the last background set on the two upper grids. A theme
  // without the colour leaves their palette as it is.
  if (const auto escuro = CorDoTema(QStringLiteral("ESCURO"))) {
    for (plat::DataGrid* g : {grid_ProdutosPagos, Grid_ComprasDoCliente}) {
      QPalette p = g->palette();
      p.setColor(QPalette::Window, *escuro);
      g->setPalette(p);
    }
  }
}

// C++ destroys the dataset members before the base class deletes the child widgets, so without
// this loop the grids would outlive their data. findChildren returns a list of its own, which
// deleting the grids does not disturb, and also reaches the grids on the inner pages.
TFrmRelHistoricoCliente::~TFrmRelHistoricoCliente() {
  // The grids go before the lists they show.
  for (plat::DataGrid* g : findChildren<plat::DataGrid*>()) delete g;
}

// Maps each enumerator to its dataset. The final return serves only a value outside the
// enumeration, as all the enumerators return inside the switch.
plat::ClientDataSet& TFrmRelHistoricoCliente::Lista(TListaHistorico Qual) {
  using L = TListaHistorico;
  switch (Qual) {
    case L::Cliente: return Tb_Cliente;
    case L::Produtos: return Tb_Produtos;
    case L::ComprasDoCliente: return Tb_ComprasDoCliente;
    case L::NotasReceber: return Tb_NotasReceber;
    case L::DuplicatasReceber: return Tb_DuplicatasReceber;
    case L::ChequesReceber: return Tb_ChequesReceber;
    case L::CartaoReceber: return Tb_CartaoReceber;
    case L::NotasPagas: return Tb_NotasPagas;
    case L::DuplicatasPagas: return Tb_DuplicatasPagas;
    case L::ChequesPagos: return Tb_ChequesPagos;
    case L::CartaoPagos: return Tb_CartaoPagos;
  }
  return Tb_Cliente;
}

// The code is stored first because both opening methods read it from cdCliente_. The customer row
// is opened before the head is filled, and the work ends on the first page of each page control.
void TFrmRelHistoricoCliente::Carrega(int CdCliente) {
  cdCliente_ = CdCliente;
  Tb_Cliente.Close();
  Tb_Cliente.ParamByName(QStringLiteral("PCDCLIENTE")) = CdCliente;
  Tb_Cliente.Open();
  // A new customer starts without the searches of the one before.
  filtroProdutos_.clear();
  textoProdutos_.clear();
  filtroCompras_.clear();
  textoCompras_.clear();
  // Runs after the search strings are cleared; it switches off the filters on the two lists and
  // blanks their panels, so strings, rows and captions agree.
  ABRE_TABELAS_DE_PRODUTOS();
  ABRE_TABELAS_DE_CONTAS();
  // An unknown code is not an error here: the head boxes are left blank, though the lists have
  // still been opened with that code.
  const bool achou = !Tb_Cliente.IsEmpty();
  Edit_Nome->setText(achou ? Tb_Cliente.FieldByName(QStringLiteral("NOME")).AsString() : QString());
  Edit_CpfCnpj->setText(achou ? Tb_Cliente.FieldByName(QStringLiteral("CPF_CNPJ")).AsString() : QString());
  // A customer without a last movement gives an invalid date, which is shown as blank text.
  const QDate ultima = achou ? Tb_Cliente.FieldByName(QStringLiteral("DTULTIMOMOV")).AsDate() : QDate();
  Edit_DtUltCompra->setText(ultima.isValid() ? ultima.toString(kFormatoData) : QString());
  // The boxes are read-only already; disabling these two also keeps the focus off them. The
  // CPF/CNPJ box stays enabled, so its text can be selected.
  Edit_Nome->setEnabled(false);
  Edit_DtUltCompra->setEnabled(false);
  PageControl1->setActivePage(TabSheet_Produtos);
  PageControlReceber->setActivePageIndex(0);
  PageControlPagas->setActivePageIndex(0);
}

// Each list is closed before its parameter changes, so that Open runs the query for the new
// customer. The search is switched off on the dataset as well, or the new rows would come up
// filtered by the old one.
void TFrmRelHistoricoCliente::ABRE_TABELAS_DE_PRODUTOS() {
  for (plat::ClientDataSet* ds : {&Tb_Produtos, &Tb_ComprasDoCliente}) {
    ds->Close();
    ds->SetFiltered(false);
    ds->ParamByName(QStringLiteral("PCDCLIENTE")) = cdCliente_;
    ds->Open();
    FormataCampos(*ds);
  }
  DefineLegendaDoPainel(Pn_Filtro, QString());
  DefineLegendaDoPainel(Pn_FiltroCompras, QString());
  // Fills the totals of all four tabs, those of the accounts included, so opening the accounts
  // lists does not repeat it. It dereferences conexao_ and so needs a connection.
  MostraTotais(TotaisHistoricoCliente(*conexao_, cdCliente_));
}

// No filter is reset here, because the title search is wired to the two upper grids and not to
// these eight.
void TFrmRelHistoricoCliente::ABRE_TABELAS_DE_CONTAS() {
  for (plat::ClientDataSet* ds : {&Tb_NotasReceber, &Tb_DuplicatasReceber, &Tb_ChequesReceber, &Tb_CartaoReceber,
                                  &Tb_NotasPagas, &Tb_DuplicatasPagas, &Tb_ChequesPagos, &Tb_CartaoPagos}) {
    ds->Close();
    ds->ParamByName(QStringLiteral("PCDCLIENTE")) = cdCliente_;
    ds->Open();
    FormataCampos(*ds);
  }
}

// Pairs the thirteen labels with their figures. The pointers into t are used before the method
// returns. The figures arrive already computed and are not sums of the visible rows, so a title
// search does not change them.
void TFrmRelHistoricoCliente::MostraTotais(const TTotaisHistoricoCliente& t) {
  const std::pair<QLabel*, const plat::Decimal*> totais[] = {
      {LB_SUBTOTALPRODUTOS, &t.SubtotalProdutos}, {LB_TOTALFINALCOMPRAS, &t.TotalFinalCompras},
      {LB_SUBTOTAL, &t.Subtotal},                 {Lb_Descontos, &t.Descontos},
      {Lb_totalComprado, &t.TotalComprado},       {Lb_PedidosReceber, &t.PedidosReceber},
      {Lb_DuplicatasReceber, &t.DuplicatasReceber}, {Lb_ChequesReceber, &t.ChequesReceber},
      {Lb_CartaoReceber, &t.CartaoReceber},       {lb_PedidosPagos, &t.PedidosPagos},
      {Lb_DuplicatasPagas, &t.DuplicatasPagas},   {Lb_ChequesPagos, &t.ChequesPagos},
      {Lb_CartaoPago, &t.CartaoPago},
  };
  for (const auto& [rotulo, valor] : totais) rotulo->setText(TextoTotalHistorico(*valor));
}

// Lets an open window follow a new choice of customer. When the code is the same nothing is
// reloaded, so the current tab and searches stay.
void TFrmRelHistoricoCliente::RecarregaCliente() {
  if (CdClienteEscolhido != cdCliente_) Carrega(CdClienteEscolhido);
}

// The dialog lives on the stack and has this window as its parent; it is destroyed here, once
// Executa has returned.
void TFrmRelHistoricoCliente::ImprimirClick() {
  // Both buttons open the one choice dialog.
  TFrmEscolheImpressao escolha(*this, this);
  escolha.Executa();
}

void TFrmRelHistoricoCliente::ExportarClick() { ImprimirClick(); }

void TFrmRelHistoricoCliente::VerificaDetalhesPedido(int CdPedidoVenda) { AbrePedidoEncerrado(CdPedidoVenda); }

// Escape returns straight after close(), because formClose asks for the window to be freed and
// nothing in it should be touched afterwards.
void TFrmRelHistoricoCliente::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
    return;
  }
  // On other tabs this test fails and the key is left unhandled. The column chosen is the same
  // ColunaBuscaAtiva that the title clicks use.
  if (Key.key == Qt::Key_B && Key.ctrl() && PageControl1->activePage() == TabSheet_Produtos) {
    Key.handled = true;
    EscolheColunaBusca(grid_ProdutosPagos, ColunaBuscaAtiva);
    return;
  }
  // Enter moves the focus on to the next control instead of pressing anything.
  if (Key.isEnter()) {
    Key.handled = true;
    selectNext();
  }
}

// The form's variable is dealt with while the window still exists. Free is set whatever action
// came in, so closing ends the window rather than hiding it.
void TFrmRelHistoricoCliente::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
