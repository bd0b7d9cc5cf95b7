/*
 * Lists closed sales orders, prints the marked ones and records what was printed or delivered, on
 * top of the shared reprint window. A search builds a condition and its parameters, AbreBusca adds
 * the start date, and the base opens the list; the base then calls back ListaAberta and
 * MostraDocumento, which load the current order's lines and labels. Ticks and flags are posted to
 * the cached list first and reach the database only when GravaLista runs. percorrendo_ is shared
 * with the base: while it is true, moving through the list refreshes neither the lines nor the
 * totals. The constructor has to build the screen before it opens the list, because each opening
 * writes to the grid and labels.
 */
#include "norvane/sales/UReimpressaoPedidoVenda.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UImpPedidoVendaQRepGeral.h"
#include "norvane/sales/UImpReimpressaoPedido.h"
#include "norvane/sales/U_EscolhaImpressao.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmReimpressaoPedidoVenda);

namespace {

// The LEFT JOIN keeps a line whose product is no longer found in PRODUTO, with its P columns null,
// while lines without a product code are left out. PRECOCUSTO_PRODUTO is what OnCalcFields reads.
// The order by line key matters as well: ImprimirPrecoCustoClick pairs these rows with the printed
// lines by position.
const char* const kItens =
    "SELECT I.CDITEMPEDIDOVENDA, I.CDPEDIDOVENDA, I.CDPRODUTO, I.NUMORIGINAL, I.DESCRICAO, I.QUANTIDADE, "
    "I.VALORUNITARIO, I.DESCONTOUNIT, I.VALORUNITARIOCDESC, I.VALORTOTAL, I.DESCONTO, I.VALORCDESC, "
    "P.LOCALIZACAO, P.UNIDADE, P.MARCA, P.QUANTIDADEEMB, P.PRECOCUSTO AS PRECOCUSTO_PRODUTO "
    "FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA";
// Takes the same parameter name as kItens, so that ReabreItens can set both datasets in one call.
const char* const kItensNaoCad = "SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY CDITEMPVNAOCAD";
// Closed orders not invoiced (by date and by number).
const char* const kNaoFaturados =
    " AND (PV.JAIMPRESSONOTA = 'N' OR PV.JAIMPRESSONOTA IS NULL)"
    " AND (PV.JAIMPRESSONOTAGRANDE = 'N' OR PV.JAIMPRESSONOTAGRANDE IS NULL)";
// The same for the customer search.
const char* const kNaoFaturadosCliente =
    " AND (PV.JAIMPRESSONOTA <> 'S' OR PV.JAIMPRESSONOTA IS NULL)"
    " AND (PV.JAIMPRESSONOTAGRANDE <> 'S' OR PV.JAIMPRESSONOTAGRANDE IS NULL)";

// The list: closed orders, newest first, with the customer's address columns.
TListaReimpressao Lista() {
  // The values fill TListaReimpressao by position, and most are plain texts, so two swapped ones
  // would still compile. SqlOnde starts with a blank because it is glued to SqlColunas. The alias
  // PV has to match the prefix used in the search conditions, since the base also builds its ORDER
  // BY, sums and UPDATE with it.
  return {"FrmReimpressaoPedidoVenda", QStringLiteral("Impressão de Pedidos"), QStringLiteral("IMPRESSÃO DE PEDIDOS"),
          "PEDIDOVENDA", "PV", "CDPEDIDOVENDA",
          "SELECT PV.*, C.ENDERECO AS CLI_ENDERECO, C.BAIRRO AS CLI_BAIRRO, C.CIDADE AS CLI_CIDADE, "
          "C.PONTORF AS CLI_PONTORF, C.APELIDO AS CLI_APELIDO "
          "FROM PEDIDOVENDA PV LEFT JOIN CLIENTE C ON C.CDCLIENTE = PV.CDCLIENTE",
          " WHERE PV.EFETIVADO = 'S'", "edit_DataInicial", QStringLiteral("NÚMERO"), "edit_numero",
          "edit_BuscaCliente", "cb_MarcarTodos", "gridPedidos", "lb_Totais", "bt_ImprimirPedido",
          QStringLiteral("Imprimir &Pedido"), "bt_Sair"};
}

}  // namespace

// The base constructor has made only the three search boxes by now; the check box, grid, totals
// label and buttons are still null until MontaLista runs. The names bound here therefore have to
// refer to the base's pointers, as copies would stay null. Without a connection given, the main
// window's is used.
TFrmReimpressaoPedidoVenda::TFrmReimpressaoPedidoVenda(plat::Connection* Conexao, QWidget* parent)
    : TFrmReimpressaoBase(Lista(), Conexao ? Conexao : &FrmPrincipal->DB_Norvane, parent),
      edit_DataInicial(edit_Data),
      edit_numero(edit_Numero),
      edit_BuscaCliente(edit_Cliente),
      cb_MarcarTodos(cb_Todos),
      bt_ImprimirPedido(bt_Imprimir),
      bt_Sair(bt_Fechar),
      gridPedidos(grid_Lista),
      lb_Totais(lb_Total) {
  // The base connects its own two datasets; these three belong to this window and need the
  // connection before they are opened.
  for (plat::ClientDataSet* ds : {&Tb_ItensPVNaoCad, &Q_FormaPag, &Q_Funcionarios}) ds->SetConnection(conexao_);
  Q_FormaPag.SetCommandText(QStringLiteral("SELECT CDFORMAPAG, DESCRICAO, TIPO FROM FORMAPAG ORDER BY DESCRICAO"));
  // Employees with a dismissal date are not in this set, so nomefunc finds no name for the orders
  // they made.
  Q_Funcionarios.SetCommandText(
      QStringLiteral("SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE DTDEMISSAO IS NULL ORDER BY NOME"));
  // The looked-up texts of the list.
  Tb_PedidoVenda.AddLookupField(QStringLiteral("nomefunc"), QStringLiteral("CDFUNC"), &Q_Funcionarios,
                                QStringLiteral("CDFUNC"), QStringLiteral("NOME"), plat::SqlType::VarChar, 60);
  Tb_PedidoVenda.AddLookupField(QStringLiteral("formapag"), QStringLiteral("CDFORMAPAG"), &Q_FormaPag,
                                QStringLiteral("CDFORMAPAG"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 60);
  // A row cannot be added through the list.
  Tb_PedidoVenda.BeforeInsert = [](plat::ClientDataSet&) { throw plat::Abort(); };
  // Moving to another order reloads its lines and labels. Walks over the list set percorrendo_
  // first, otherwise each row passed would cost several queries. Openings are silent too, and
  // MostraDocumento does the work once afterwards.
  Tb_PedidoVenda.AfterScroll = [this](plat::ClientDataSet&) {
    if (!percorrendo_) {
      ReabreItens();
      MostraItens();
    }
  };
  // The lines with their cost: the product's cost now, no discount, quantity times cost.
  Tb_ItensPedidoVenda.SetCommandText(QString::fromLatin1(kItens));
  // The calculated columns have to exist before the lines are first opened, which already happens
  // inside ListaVazia below.
  Tb_ItensPedidoVenda.AddCalculatedField(QStringLiteral("PrecoCusto"), plat::SqlType::Decimal, 0, 2);
  Tb_ItensPedidoVenda.AddCalculatedField(QStringLiteral("DescontoUnitario"), plat::SqlType::Decimal, 0, 2);
  Tb_ItensPedidoVenda.AddCalculatedField(QStringLiteral("TotalUnitCusto"), plat::SqlType::Decimal, 0, 2);
  // Runs on the row being calculated, so it reads and writes through ds. The total is rounded to
  // cents with halves away from zero: 1.5 units at a cost of 2.35 give 3.525, stored as 3.53.
  Tb_ItensPedidoVenda.OnCalcFields = [](plat::ClientDataSet& ds) {
    const plat::Decimal custo = ds.FieldByName(QStringLiteral("PRECOCUSTO_PRODUTO")).AsDecimal();
    ds.FieldByName(QStringLiteral("PrecoCusto")).SetAsDecimal(custo);
    ds.FieldByName(QStringLiteral("DescontoUnitario")).SetAsDecimal(plat::Decimal());
    ds.FieldByName(QStringLiteral("TotalUnitCusto"))
        .SetAsDecimal((ds.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal() * custo)
                          .rounded(2, plat::Rounding::HalfAwayFromZero));
  };
  Tb_ItensPVNaoCad.SetCommandText(QString::fromLatin1(kItensNaoCad));
  // Has to come before ListaVazia: opening the list enables the grid, fills the labels of the
  // items tab and writes the totals line, all of which are made here.
  MontaTela();
  // Creation: the looked-up lists, an empty list, zero totals.
  Q_FormaPag.Open();
  Q_Funcionarios.Open();
  // Opens the columns without rows or a query. The virtual calls it leads to reach this class
  // because the base constructor has finished; the line datasets are opened for document 0.
  ListaVazia();
  Panel_Itens->setEnabled(false);
  AplicaSkin(this);
  PageControl1->setActivePage(TabSheet_Consulta);
  edit_DataInicial->setFocus();
}

TFrmReimpressaoPedidoVenda::~TFrmReimpressaoPedidoVenda() {
  EsvaziaVariavelDoFormulario(this);
  // The list's lookup fields point at Q_FormaPag and Q_Funcionarios, members of this class that
  // are destroyed before the base's Tb_PedidoVenda. Closing the list here, with its events
  // removed, keeps it from using them or calling this window's handlers later.
  FechaLista();
  // The grid goes before the data source it reads from, and both before Tb_ItensPedidoVenda. Left
  // to Qt's parent ownership, they would outlive that dataset, which is a member of the base.
  delete gridItens;
  delete Dts_ItensPedidoVenda;
}

// Gives the trimmed text of one configuration column, or an empty text when there is no main
// window, its configuration dataset is closed or the column does not exist.
QString TFrmReimpressaoPedidoVenda::Config(const char* Coluna) const {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QString::fromLatin1(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

void TFrmReimpressaoPedidoVenda::MontaTela() {
  lb_Cabecalho->setObjectName(QStringLiteral("lb_tit"));
  lb_Cabecalho->setAlignment(Qt::AlignCenter);
  // "Consulta ": the mark column is a wide fixed-length text: its values come padded with blanks.
  MontaLista({Caixa("IMPRIME", QStringLiteral("--"), 4, QStringLiteral("S").leftJustified(300), QStringLiteral("N").leftJustified(300)),
              {QStringLiteral("CDPEDIDOVENDA"), 8, QStringLiteral("Nº")},
              {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
              {QStringLiteral("NOMECLIENTE"), 35, QStringLiteral("NOME DO CLIENTE")},
              {QStringLiteral("nomefunc"), 20, QStringLiteral("FUNCIONÁRIO")},
              {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")},
              Caixa("JAIMPRESSO", QStringLiteral("IMPRESSO"), 4),
              Caixa("JAIMPRESSONOTA", QStringLiteral("NF IMPRESSA"), 4),
              {QStringLiteral("HORA"), 8, QStringLiteral("HORA")},
              Caixa("EFETIVADO", QStringLiteral("FECHADO"), 4, "S", "X"),
              Caixa("ENTREGUE", QStringLiteral("ENTREGUE *"), 4),
              {QStringLiteral("CLI_ENDERECO"), 30, QStringLiteral("ENDEREÇO *")},
              {QStringLiteral("CLI_BAIRRO"), 20, QStringLiteral("BAIRRO *")},
              {QStringLiteral("CLI_CIDADE"), 20, QStringLiteral("CIDADE *")},
              {QStringLiteral("formapag"), 20, QStringLiteral("formapag")}},
             [this](QHBoxLayout* botoes) {
               // MontaLista calls this while it fills the buttons' row, after the print button and
               // before the exit button, so &Alternar lands between them both on screen and in the
               // focus order.
               bt_Alternar = NovoBotao(TabSheet_Consulta, "bt_Alternar", QStringLiteral("&Alternar"));
               botoes->addWidget(bt_Alternar);
             });

  MenuLista = new QMenu(this);
  mi_ImprimirGrade = MenuLista->addAction(QStringLiteral("Imprimir Pedido Grade (Imp. Jato de Tinta)"));
  mi_ImprimirCusto = MenuLista->addAction(QStringLiteral("Imprimir Pedido Preço de Custo "));
  mi_ImprimirEntregas = MenuLista->addAction(QStringLiteral("Imprimir Relação de Entregas (Pedidos Marcados)"));
  MenuLista->addSeparator();
  mi_MarcarEntregue = MenuLista->addAction(QStringLiteral("Marcar Pedido como ENTREGUE"));
  mi_DesmarcarEntregue = MenuLista->addAction(QStringLiteral("Desmarcar Pedido como ENTREGUE"));
  gridPedidos->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gridPedidos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The entries are enabled at each opening of the menu, since the list may have been emptied or
    // filled since the last one.
    HabilitaMenu();
    MenuLista->popup(gridPedidos->viewport()->mapToGlobal(p));
  });

  // "Itens "
  QVBoxLayout* painel = MontaAbaItens();
  // Rotulo makes its labels children of Panel_Itens, so these two can be made only after
  // MontaAbaItens has created that panel.
  lb_Dependente = Rotulo("lb_Dependente");
  lb_Data = Rotulo("lb_Data");
  for (QLabel* l : {lb_Numero, lb_Dependente, lb_Data}) painel->addWidget(l);
  gridItens = new plat::DBGrid(Panel_Itens);
  gridItens->setObjectName(QStringLiteral("gridItens"));
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  gridItens->setDataSource(Dts_ItensPedidoVenda);
  gridItens->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                         {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                         {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                         {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                         {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                         {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
                         {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")}});
  gridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  painel->addWidget(gridItens, 1);
  for (QLabel* l : {lb_FormaPag, lb_Prazo, lb_SubTotal, lb_Desconto, lb_TotalAPagar, lb_Dinheiro, lb_Cheque, lb_APrazo,
                    lb_Cartao, lb_CartaoParcelas})
    painel->addWidget(l);
  abaItens_->addWidget(Panel_Itens, 1);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens "));

  // Wiring.
  connect(edit_DataInicial, &QLineEdit::returnPressed, this, [this] {
    // Enter searches by date here only while the list is empty and the date is valid.
    if (Tb_PedidoVenda.IsEmpty() && DataInicial()) BuscaPorData();
  });
  // Qt sends editingFinished on Enter and also when the box loses the focus, so leaving it with a
  // valid date lists by date. With an incomplete date the list stays as it is.
  connect(edit_DataInicial, &QLineEdit::editingFinished, this, [this] {
    if (DataInicial()) BuscaPorData();
  });
  connect(bt_Alternar, &QPushButton::clicked, this, [this] { AlternarClick(); });
  connect(gridPedidos, &plat::DataGrid::rowDoubleClicked, this, [this] { AlternarClick(); });
  connect(mi_ImprimirGrade, &QAction::triggered, this, [this] { ImprimirGradeClick(); });
  connect(mi_ImprimirCusto, &QAction::triggered, this, [this] { ImprimirPrecoCustoClick(); });
  connect(mi_ImprimirEntregas, &QAction::triggered, this, [this] { ImprimirEntregasClick(); });
  connect(mi_MarcarEntregue, &QAction::triggered, this, [this] { MarcarEntregueClick(); });
  connect(mi_DesmarcarEntregue, &QAction::triggered, this, [this] { DesmarcarEntregueClick(); });
  // A column search is a filter on the list, so the totals are counted again afterwards: with a
  // filter on, CalculaTotais sums the rows it shows. Reordering reads the list again from the
  // database, which would lose unsaved ticks; when GravaLista fails, the order is left unchanged.
  connect(gridPedidos, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    BuscaNaGrade(Tb_PedidoVenda, campo, colunaBusca_, filtroBase_, textoBase_, lb_Totais, gridPedidos,
                 [this](const QString& c) {
                   // The list is read again in the column's order: the ticks not saved yet are saved first.
                   if (GravaLista()) OrdenaPelaColuna(c);
                 });
    CalculaTotais();
  });
  // The search boxes are painted while they have the focus.
  for (QLineEdit* e : {edit_DataInicial, edit_numero, edit_BuscaCliente}) e->installEventFilter(this);
}

// ---- Searches --------------------------------------------------------------------------------------

std::optional<QDate> TFrmReimpressaoPedidoVenda::DataInicial() const {
  // The pattern wants two digits for day and month and four for the year: 01/02/2024 is the first
  // of February. An empty mask, a half-typed date or an impossible one such as 31/02/2024 gives no
  // date.
  const QDate d = QDate::fromString(edit_DataInicial->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) return std::nullopt;
  return d;
}

// Condicao starts with " AND" because it follows SqlOnde. It may name PV columns only: the base
// reuses the same text and parameters for the sums and for the UPDATE that clears marks, and
// neither of them joins CLIENTE.
void TFrmReimpressaoPedidoVenda::AbreBusca(const QString& Condicao, const plat::Params& Parametros, bool ComData) {
  QString condicao = Condicao;
  plat::Params parametros = Parametros;
  if (ComData) {
    // An invalid date adds nothing, and the search then covers all dates. With 01/02/2024 typed,
    // the condition gains PV.DATA >= :PDATA, so orders of that day are included.
    if (const auto d = DataInicial()) {
      condicao += QStringLiteral(" AND PV.DATA >= :PDATA");
      parametros.push_back({"PDATA", *d});
    }
  }
  AbreLista(condicao, parametros);
}

// Forgets the column of the last title search whenever the list is opened, be it by a new search,
// a reread or a change of order.
void TFrmReimpressaoPedidoVenda::ListaAberta() { colunaBusca_.clear(); }

// Called once by DepoisDeAbrir, since AfterScroll does nothing while the list is being opened. The
// lines are loaded before the labels, as in AfterScroll.
void TFrmReimpressaoPedidoVenda::MostraDocumento() {
  ReabreItens();
  MostraItens();
}

// Both callers check DataInicial first; without a valid date this would list the orders of all
// dates.
void TFrmReimpressaoPedidoVenda::BuscaPorData() { AbreBusca(QString::fromLatin1(kNaoFaturados), {}, true); }

void TFrmReimpressaoPedidoVenda::BuscaPorNumero() {
  // An empty box moves on to the customer box and leaves the list untouched.
  const QString t = edit_numero->text().trimmed();
  if (t.isEmpty()) {
    edit_BuscaCliente->setFocus();
    return;
  }
  // A text that is not a whole number lists nothing.
  bool ok = false;
  // toInt also fails on a number too large for an int, such as 3000000000, which then lists
  // nothing, like a text with letters.
  const int n = t.toInt(&ok);
  if (ok)
    AbreBusca(QString::fromLatin1(kNaoFaturados) + QStringLiteral(" AND PV.CDPEDIDOVENDA = :PCDPEDIDOVENDA"),
              {{"PCDPEDIDOVENDA", n}}, true);
  else
    ListaVazia();
  // With an order found, the focus goes to the grid, where Enter opens the items tab; otherwise it
  // stays in the box for another try.
  if (!Tb_PedidoVenda.IsEmpty()) gridPedidos->setFocus();
}

void TFrmReimpressaoPedidoVenda::BuscaPorCliente() {
  const QString t = edit_BuscaCliente->text().trimmed();
  if (t.isEmpty()) return;
  // Matches the beginning of the name: SILVA finds "SILVA MOVEIS" but not "J SILVA". This
  // condition accepts any invoice flag except 'S', while the date and number searches accept only
  // 'N' or null, so an order with another value there is found only by customer.
  AbreBusca(QString::fromLatin1(kNaoFaturadosCliente) + QStringLiteral(" AND PV.NOMECLIENTE STARTING WITH :PNOME"),
            {{"PNOME", t}}, true);
  if (!Tb_PedidoVenda.IsEmpty()) gridPedidos->setFocus();
}

// ---- Marks ------------------------------------------------------------------------------------------

bool TFrmReimpressaoPedidoVenda::GravaLista() {
  // Nothing open counts as saved, so that callers can go on.
  if (!Tb_PedidoVenda.Active()) return true;
  const bool ok = GravaAlteracoes(Tb_PedidoVenda);
  // The totals are refreshed even when saving failed. The result is what callers use to decide
  // whether to reorder the list or clear the marks in the database.
  CalculaTotais();
  return ok;
}

// The flag is saved at once, and since GravaLista saves the whole list, print ticks still pending
// are saved along with it.
void TFrmReimpressaoPedidoVenda::MarcarEntregueClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  DefineNaLista("ENTREGUE", QStringLiteral("S"));
  GravaLista();
}

void TFrmReimpressaoPedidoVenda::DesmarcarEntregueClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  DefineNaLista("ENTREGUE", QStringLiteral("N"));
  GravaLista();
}

// ---- Printing --------------------------------------------------------------------------------------

void TFrmReimpressaoPedidoVenda::HabilitaMenu() {
  // Only the two entries that print the current order depend on this. The cost printout also needs
  // UsuarioMaster to be 'S', which its click handler tests again.
  const bool tem = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty();
  mi_ImprimirGrade->setEnabled(tem);
  mi_ImprimirCusto->setEnabled(tem && UsuarioMaster == QLatin1String("S"));
}

// With no current order both datasets are opened for document 0, so the lines of the order shown
// before do not remain.
void TFrmReimpressaoPedidoVenda::ReabreItens() { ReabreLinhas({&Tb_ItensPedidoVenda, &Tb_ItensPVNaoCad}, "PCDPEDIDOVENDA"); }

namespace {
// The print header from the order's registered customer (none: empty).
void CabecalhoDoPedido(plat::Connection& c, plat::ClientDataSet& Pedido) {
  // CabecalhoImpressao is shared between printouts. Cleared first, it cannot carry the previous
  // customer into an order that has no name or has customer code 0, which loads nothing.
  CabecalhoImpressao.Limpa();
  const int cliente = int(Pedido.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  if (!Pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().isEmpty() && cliente != 0)
    CarregaCabecalhoImpressao(c, cliente);
}
}  // namespace

// Prints the current order and then marks it as printed. Letra picks the kind of printout; empty
// means the one in IMPRESSORA_PEDIDO. On an exception the message is shown and JAIMPRESSO is left
// as it was, and a batch goes on with its next order.
void TFrmReimpressaoPedidoVenda::ImprimeUmPedido(const QString& Letra) {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  CabecalhoDoPedido(*conexao_, Tb_PedidoVenda);
  // The lines are read again so that the printout has those of the current order as they are
  // stored now.
  ReabreItens();
  TPedidoParaImprimir x;
  x.Conexao = conexao_;
  x.Pedido = &Tb_PedidoVenda;
  x.Itens = &Tb_ItensPedidoVenda;
  x.NaoCad = &Tb_ItensPVNaoCad;
  x.Forma = TFormaPagImpressa::CdFormaPag;
  x.VisualizaTexto = true;
  try {
    ImprimePedidoPelaLetra(Letra.isEmpty() ? Config("IMPRESSORA_PEDIDO") : Letra, x);
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return;
  }
  // Recorded once the printout has finished (a preview closed without printing as well).
  DefineNaLista("JAIMPRESSO", QStringLiteral("S"));
  GravaLista();
}

// The batch is collected in full before anything is printed, because each printed order is posted
// and saved, and the list moves as the printing goes on. Bookmarks lead back to each order.
void TFrmReimpressaoPedidoVenda::ImprimirPedidoClick() {
  if (!Tb_PedidoVenda.Active()) return;
  // 1-2. The marked orders, in the order of the list (a column search in force is dropped); one
  // printed before is asked about, and No takes it out of the batch.
  Tb_PedidoVenda.SetFiltered(false);
  colunaBusca_.clear();
  const std::vector<plat::ClientDataSet::Bookmark> lote = LoteParaImprimir();
  // 3. Each order, recorded right after its own printout.
  for (const auto m : lote)
    if (Tb_PedidoVenda.GotoBookmark(m)) ImprimeUmPedido();
  // 4. Every mark cleared and the list saved (the documents not read yet in one statement).
  MarcarTodosClick(false);
  // MarcarTodosClick unmarks the rows in memory and GravaLista stores that; the UPDATE covers the
  // rest. In a list of 500 orders with 60 read, 60 go through the list and the other 440 through
  // the UPDATE. When the save fails, the stored marks of the unread orders are left alone too.
  if (GravaLista()) DesmarcaOsNaoLidos();
}

// The fixed letter replaces the configured one; the rest is the normal path, so the order is also
// recorded as printed.
void TFrmReimpressaoPedidoVenda::ImprimirGradeClick() { ImprimeUmPedido(QStringLiteral("J")); }

void TFrmReimpressaoPedidoVenda::ImprimirPrecoCustoClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty() || UsuarioMaster != QLatin1String("S")) return;
  ReabreItens();
  // The order at cost, on a copy: the list's row is not touched and nothing is saved.
  TPedidoImpressao p = LePedidoImpressao(*conexao_, Tb_PedidoVenda, &Tb_ItensPedidoVenda, nullptr, TFormaPagImpressa::CdFormaPag);
  plat::Decimal custo;
  std::size_t i = 0;
  percorrendo_ = true;
  // Row i of the dataset replaces the prices of p.Itens[i], which holds only while both have the
  // same lines in the same order; the loop ends with the shorter one. Quantity and description
  // stay those of the sale. Two units at 5.00 and one at 3.50 add 10.00 and 3.50, so custo ends at
  // 13.50.
  for (Tb_ItensPedidoVenda.First(); !Tb_ItensPedidoVenda.Eof() && i < p.Itens.size(); Tb_ItensPedidoVenda.Next(), ++i) {
    TLinhaImpressao& l = p.Itens[i];
    l.ValorUnitario = Tb_ItensPedidoVenda.FieldByName(QStringLiteral("PrecoCusto")).AsDecimal();
    l.DescontoUnit = Tb_ItensPedidoVenda.FieldByName(QStringLiteral("DescontoUnitario")).AsDecimal();
    l.ValorUnitarioCDesc = l.ValorUnitario;
    l.ValorCDesc = Tb_ItensPedidoVenda.FieldByName(QStringLiteral("TotalUnitCusto")).AsDecimal();
    custo += l.ValorCDesc;
  }
  percorrendo_ = false;
  // There is no discount at cost, so the totals before and after it are the same sum.
  p.ValorTotalProdutos = p.ValorTotal = p.ValorCDesc = custo;
  p.DescontoTotal = plat::Decimal();
  // The instalments are of the sale's amounts, not of the cost: left out.
  p.Parcelas.clear();
  CabecalhoDoPedido(*conexao_, Tb_PedidoVenda);
  try {
    TFrmImpPedidoVendaQRepGeral::Mostra(p, LeEmpresaImpressao(*conexao_),
                                        LabelsPaginaInteira(p, LeClienteImpressao(*conexao_, p.CdCliente), false));
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

// Gathers the marked orders with their lines for one delivery report, then removes their marks.
// Unlike LoteParaImprimir, it goes through the list to its end, and rows read on the way take the
// mark of all when one was given.
void TFrmReimpressaoPedidoVenda::ImprimirEntregasClick() {
  if (!Tb_PedidoVenda.Active()) return;
  // 1. The marked orders, within the column search in force.
  std::vector<TPedidoEntrega> pedidos;
  // Kept so that the marks are cleared after the walk and the preview, on exactly the orders that
  // went into the report.
  std::vector<plat::ClientDataSet::Bookmark> marcados;
  percorrendo_ = true;
  const auto atual = Tb_PedidoVenda.GetBookmark();
  for (Tb_PedidoVenda.First(); !Tb_PedidoVenda.Eof(); Tb_PedidoVenda.Next()) {
    if (Texto("IMPRIME") != QLatin1String("S")) continue;
    marcados.push_back(Tb_PedidoVenda.GetBookmark());
    auto campo = [this](const char* n) { return Tb_PedidoVenda.FieldByName(QString::fromLatin1(n)).AsString(); };
    TPedidoEntrega e;
    e.Numero = campo("CDPEDIDOVENDA");
    e.Cliente = campo("NOMECLIENTE");
    e.Apelido = campo("CLI_APELIDO");
    e.Endereco = campo("CLI_ENDERECO");
    e.Bairro = campo("CLI_BAIRRO");
    e.Cidade = campo("CLI_CIDADE");
    e.PontoRF = campo("CLI_PONTORF");
    e.Data = Tb_PedidoVenda.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    e.Hora = Tb_PedidoVenda.FieldByName(QStringLiteral("HORA")).AsTime().toString(QStringLiteral("hh:mm:ss"));
    e.Observacao = campo("OBSERVACAO");
    // One query per marked order. The columns are taken by position, so the SELECT and the values
    // pushed below must change together. A product without a package quantity gets an empty text
    // there.
    for (const auto& r : conexao_->query(
             "SELECT I.CDPRODUTO, I.DESCRICAO, I.QUANTIDADE, P.MARCA, P.QUANTIDADEEMB, P.UNIDADE FROM ITENSPEDIDOVENDA I "
             "LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO WHERE I.CDPEDIDOVENDA = :P AND I.CDPRODUTO IS NOT NULL "
             "ORDER BY I.CDITEMPEDIDOVENDA",
             {{"P", Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue()}}))
      e.Linhas.push_back({r[0].asString(), r[1].asString(), TextoDecimal(r[2].asDecimal()), r[3].asString(),
                          r[4].isNull() ? QString() : TextoDecimal(r[4].asDecimal()), r[5].asString().trimmed()});
    pedidos.push_back(std::move(e));
  }
  // Back to the user's row before percorrendo_ is dropped: the items tab was not refreshed during
  // the walk and still shows that order.
  Tb_PedidoVenda.GotoBookmark(atual);
  percorrendo_ = false;
  // 2. The preview.
  try {
    TFrmImpReimpressaoPedido::Mostra(LeEmpresaImpressao(*conexao_).NomeFantasia, pedidos);
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
  // 3. The marks cleared in memory (saved with the next save of the list).
  percorrendo_ = true;
  // With percorrendo_ on, posting a row does not recount the totals; one count at the end replaces
  // one per order.
  for (const auto m : marcados)
    if (Tb_PedidoVenda.GotoBookmark(m)) DefineNaLista("IMPRIME", QStringLiteral("N"));
  Tb_PedidoVenda.GotoBookmark(atual);
  percorrendo_ = false;
  CalculaTotais();
}

// ---- The "Itens " tab --------------------------------------------------------------------------------

void TFrmReimpressaoPedidoVenda::MostraItens() {
  const bool tem = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty();
  // MostraPagamentos only shows labels and never hides one, so those of the previous order have to
  // be hidden first.
  for (QLabel* l : {lb_Dinheiro, lb_Cheque, lb_APrazo, lb_Cartao, lb_CartaoParcelas}) l->hide();
  if (!tem) {
    for (QLabel* l : {lb_Numero, lb_Dependente, lb_Data, lb_FormaPag, lb_Prazo, lb_SubTotal, lb_Desconto, lb_TotalAPagar})
      l->clear();
    return;
  }
  auto campo = [this](const char* n) -> plat::Field& { return Tb_PedidoVenda.FieldByName(QString::fromLatin1(n)); };
  lb_Numero->setText(QStringLiteral("PEDIDO Nº ") + campo("CDPEDIDOVENDA").AsString());
  const QString dependente = campo("NOMEDEPENDENTE").AsString();
  lb_Dependente->setText(QStringLiteral("DEPENDENTE: ") + dependente);
  lb_Dependente->setVisible(!dependente.isEmpty());
  // This is the clock's date and time at the moment of showing, not the order's own DATA and HORA.
  lb_Data->setText(plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
                   plat::Clock::Time().toString(QStringLiteral("hh:mm")));
  lb_FormaPag->setText(QStringLiteral("FORMA PGTO.: ") + campo("formapag").AsString());
  lb_Prazo->setText(QStringLiteral("PRAZO PGTO.: ") +
                    conexao_->scalar("SELECT DESCRICAO FROM PRAZOS WHERE CDPRAZO = :P", {{"P", campo("CDPRAZO").AsValue()}})
                        .asString());
  lb_SubTotal->setText(QStringLiteral("SUBTOTAL ") + FormataMascara(campo("VALORTOTAL").AsDecimal()));
  lb_Desconto->setText(QStringLiteral("DESC. ") + FormataMascara(campo("DESCONTO").AsDecimal()));
  lb_TotalAPagar->setText(QStringLiteral("TOTAL A PAGAR ") + FormataMascara(campo("VALORCDESC").AsDecimal()));
  // TIPO holds one letter per kind of payment and is read from FORMAPAG on each call. A single
  // letter such as "D" shows no separate amounts; "DC" shows cash and card, and the card's letter
  // also brings up the instalments caption below.
  const QString tipo =
      conexao_->scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", campo("CDFORMAPAG").AsValue()}})
          .asString()
          .trimmed();
  MostraPagamentos(tipo);
  if (tipo.size() >= 2 && tipo.contains(QLatin1Char('C'))) {
    lb_CartaoParcelas->setText(QStringLiteral("Nº PARCELAS / VL. PARCELA / TIPO"));
    lb_CartaoParcelas->show();
  }
}

void TFrmReimpressaoPedidoVenda::AlternarClick() {
  // Going back to the list is possible even when it is empty; going to the items needs a current
  // order.
  if (PageControl1->activePage() == TabSheet_Itens) {
    PageControl1->setActivePage(TabSheet_Consulta);
    return;
  }
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // Filled again on each visit, so edits posted to the row since the last scroll appear.
  MostraItens();
  PageControl1->setActivePage(TabSheet_Itens);
}

// Enter counts here only with the focus in the grid; in a search box it is left unhandled, so the
// box's own returnPressed starts the search. The remaining keys go to TeclaDaLista, with the
// customer box as the place Esc leads to from the grid's first column.
void TFrmReimpressaoPedidoVenda::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  if (Key.isEnter() && foco == gridPedidos) {
    Key.handled = true;
    AlternarClick();
    return;
  }
  TeclaDaLista(Key, foco, edit_BuscaCliente, {edit_DataInicial, edit_numero, edit_BuscaCliente, cb_MarcarTodos});
}

bool TFrmReimpressaoPedidoVenda::eventFilter(QObject* watched, QEvent* event) {
  // The search boxes are light yellow while they have the focus.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
      // The palette is copied, changed and set back, so only the background differs and the box
      // keeps its other colours.
      QPalette p = e->palette();
      p.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? CorFoco : QColor(Qt::white));
      e->setPalette(p);
    }
  }
  // The event is passed on, not consumed: the box still needs it to take or leave the focus.
  return plat::Form::eventFilter(watched, event);
}

void TFrmReimpressaoPedidoVenda::formClose(plat::CloseAction& Action) {
  // Marks not saved are dropped.
  Tb_PedidoVenda.CancelUpdates();
  // Closed after CancelUpdates, which discards the pending ticks. ENTREGUE and JAIMPRESSO are not
  // affected once saved, as their handlers call GravaLista right away.
  Tb_PedidoVenda.Close();
  Tb_ItensPedidoVenda.Close();
  Tb_ItensPVNaoCad.Close();
  Action = plat::CloseAction::Free;
}
