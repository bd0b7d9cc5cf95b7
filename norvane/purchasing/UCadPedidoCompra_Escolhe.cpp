/*
 * Runs a window with two tabs over the goods receipt's own connection: a list of confirmed
 * purchase orders, and the header and lines of the order selected there. Moving in the order list
 * reloads the lines through AbreItens, and moving in the lines refreshes the two tick actions
 * through AtualizaMenu. Ticks live in the ESCOLHE column of the order lines, so they outlast the
 * window. ImportarClick reads those ticks, adds rows to the line dataset of the receipt form held
 * in entrada_, has that form recalculate and then closes. The receipt form must therefore stay
 * alive as long as this window does.
 */
#include "norvane/purchasing/UCadPedidoCompra_Escolhe.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "norvane/purchasing/UEntProduto.h"
#include "norvane/purchasing/URegrasEntrada.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

namespace {
// The tick column of ITENSPEDIDOCOMPRA. "S" means ticked; MarcaItem writes "N" to untick, and a
// null or other value reads as not ticked in AtualizaMenu and ImportarClick.
const QString kESCOLHE = QStringLiteral("ESCOLHE");
}

// The four datasets take the connection of the receipt's Tb_NotaCompra. Queries and handlers are
// set first, then the controls are built, and the tables are opened last, because the scroll
// handlers end in AtualizaMenu, which uses the two tick actions.
TFrmCadPedidoCompra_Escolhe::TFrmCadPedidoCompra_Escolhe(TFrmEntProduto& Entrada, QWidget* parent)
    : plat::Form(parent),
      Tb_PedidoCompra(Entrada.Tb_NotaCompra.GetConnection(), QStringLiteral("Tb_PedidoCompra")),
      Tb_ItensPedidoCompra(Entrada.Tb_NotaCompra.GetConnection(), QStringLiteral("Tb_ItensPedidoCompra")),
      Tb_Fornecedor(Entrada.Tb_NotaCompra.GetConnection(), QStringLiteral("Tb_Fornecedor")),
      Tb_Transportadora(Entrada.Tb_NotaCompra.GetConnection(), QStringLiteral("Tb_Transportadora")),
      entrada_(Entrada) {
  setObjectName(QStringLiteral("FrmCadPedidoCompra_Escolhe"));
  setCaption(QStringLiteral("Manutenção de Pedidos de Compra"));
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(900, 560);
  Tb_Fornecedor.SetCommandText(QStringLiteral("SELECT CDFORNECEDOR, NOME FROM FORNECEDOR ORDER BY NOME"));
  Tb_Transportadora.SetCommandText(QStringLiteral("SELECT CDTRANSPORTADORA, NOME FROM TRANSPORTADORA ORDER BY NOME"));
  // Orders with EFETIVADO = 'S' dated on or after PDATA. The date is a parameter, so a new start
  // date needs the query closed and opened again, as CarregaPedidos does.
  Tb_PedidoCompra.SetCommandText(QStringLiteral(
      "SELECT CDPEDIDO, NUMPEDIDO, DTPEDIDO, VALOR, CDFORNECEDOR, EFETIVADO, ERRO, DEFEITO, DEVOLVIDO, PRAZO, OBS, "
      "CDCOTACAO, QUANTITENS, CDTRANSPORTADORA FROM PEDIDOCOMPRA WHERE EFETIVADO = 'S' AND DTPEDIDO >= :PDATA "
      "ORDER BY NUMPEDIDO, DTPEDIDO"));
  Tb_PedidoCompra.SetUpdateTable(QStringLiteral("PEDIDOCOMPRA"));
  Tb_PedidoCompra.SetKeyFields(QStringLiteral("CDPEDIDO"));
  // The same 60 days as the initial value of DataInicial below; change both together, or the first
  // list will not match the date shown. Opened on 30 June, the list starts at 1 May.
  Tb_PedidoCompra.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date().addDays(-60);
  // NOMEFORNECEDOR is not in the SELECT: it is looked up by CDFORNECEDOR in Tb_Fornecedor, which
  // is why the suppliers are opened before the orders at the end of the constructor.
  Tb_PedidoCompra.AddLookupField(QStringLiteral("NOMEFORNECEDOR"), QStringLiteral("CDFORNECEDOR"), &Tb_Fornecedor,
                                 QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);
  // OBS is stored in capitals. The comparison leaves a text already in capitals alone, so the
  // field is not written without need.
  Tb_PedidoCompra.BeforePost = [](plat::ClientDataSet& d) {
    plat::Field& obs = d.FieldByName(QStringLiteral("OBS"));
    if (obs.AsString() != obs.AsString().toUpper()) obs.SetAsString(obs.AsString().toUpper());
  };
  // The lines belong to the current order, so each move in the order list reads them again.
  Tb_PedidoCompra.AfterScroll = [this](plat::ClientDataSet&) { AbreItens(); };
  Tb_ItensPedidoCompra.SetCommandText(QStringLiteral(
      "SELECT CDITENSPEDIDOCOMPRA, CDPRODUTO, CDPEDIDO, NUMORIGINAL, DESCRICAO, QUANT, VALORUNITARIO, IPI, VALORTOTAL, "
      "CDSITTRIBUTARIA, ESCOLHE FROM ITENSPEDIDOCOMPRA WHERE CDPEDIDO = :PCDPEDIDO ORDER BY CDITENSPEDIDOCOMPRA"));
  Tb_ItensPedidoCompra.SetUpdateTable(QStringLiteral("ITENSPEDIDOCOMPRA"));
  Tb_ItensPedidoCompra.SetKeyFields(QStringLiteral("CDITENSPEDIDOCOMPRA"));
  // -1 stands for "no order", the same value AbreItens uses when there is no current order.
  Tb_ItensPedidoCompra.ParamByName(QStringLiteral("PCDPEDIDO")) = plat::Value(-1);
  Tb_ItensPedidoCompra.AfterScroll = [this](plat::ClientDataSet&) { AtualizaMenu(); };

  auto* l = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  l->addWidget(PageControl, 1);
  // Consulta
  auto* consulta = new QWidget(PageControl);
  auto* lc = new QVBoxLayout(consulta);
  auto* triagem = new QHBoxLayout;
  triagem->addWidget(new QLabel(QStringLiteral("A Partir da Data"), consulta));
  DataInicial = new QDateEdit(consulta);
  DataInicial->setObjectName(QStringLiteral("DataInicial"));
  DataInicial->setCalendarPopup(true);
  DataInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  DataInicial->setDate(plat::Clock::Date().addDays(-60));
  triagem->addWidget(DataInicial);
  triagem->addStretch(1);
  Bt_Sair = new QPushButton(QStringLiteral("&Sair"), consulta);
  Bt_Sair->setObjectName(QStringLiteral("Bt_Sair"));
  triagem->addWidget(Bt_Sair);
  lc->addLayout(triagem);
  // One source feeds both the order grid and the header controls of the second tab, so the header
  // edits the very row that is selected in the list.
  auto* fontePedidos = new plat::DataSource(&Tb_PedidoCompra, this);
  Grid_Pedidos = new plat::DBGrid(consulta);
  Grid_Pedidos->setObjectName(QStringLiteral("Grid_Pedidos"));
  Grid_Pedidos->setDataSource(fontePedidos);
  Grid_Pedidos->setColumns({{QStringLiteral("NUMPEDIDO"), 6, QStringLiteral("Nº")},
                            {QStringLiteral("DTPEDIDO"), 10, QStringLiteral("DATA")},
                            {QStringLiteral("NOMEFORNECEDOR"), 30, QStringLiteral("FORNECEDOR")},
                            {QStringLiteral("PRAZO"), 6, QStringLiteral("PRAZO")},
                            {QStringLiteral("QUANTITENS"), 6, QStringLiteral("ITENS")},
                            {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                            {QStringLiteral("EFETIVADO"), 9, QStringLiteral("EFETIVADO"), true},
                            {QStringLiteral("ERRO"), 6, QStringLiteral("ERRO"), true},
                            {QStringLiteral("DEVOLVIDO"), 9, QStringLiteral("DEVOLVIDO"), true},
                            {QStringLiteral("OBS"), 30, QStringLiteral("OBS")}});
  lc->addWidget(Grid_Pedidos, 1);
  PageControl->addTab(consulta, QStringLiteral("Consulta"));
  // Cadastro: the order's header, its lines and the import.
  auto* cadastro = new QWidget(PageControl);
  auto* lcad = new QVBoxLayout(cadastro);
  Painel_Cabecalho = new QWidget(cadastro);
  Painel_Cabecalho->setObjectName(QStringLiteral("Painel_Cabecalho"));
  auto* fc = new QFormLayout(Painel_Cabecalho);
  // The order number can be seen here but not typed over, unlike the other fields of the header.
  CampoTexto(Painel_Cabecalho, fc, fontePedidos, "Edit_NumPedido", QStringLiteral("Nº PEDIDO"), "NUMPEDIDO", 6)->setReadOnly(true);
  CampoLista(Painel_Cabecalho, fc, fontePedidos, "Lkp_Fornecedor", QStringLiteral("FORNECEDOR"), "CDFORNECEDOR",
             new plat::DataSource(&Tb_Fornecedor, this), QStringLiteral("CDFORNECEDOR"), QStringLiteral("NOME"));
  CampoData(Painel_Cabecalho, fc, fontePedidos, "Edit_DtPedido", QStringLiteral("DT PEDIDO"), "DTPEDIDO");
  CampoValor(Painel_Cabecalho, fc, fontePedidos, "Edit_Valor", QStringLiteral("VALOR TOTAL"), "VALOR");
  CampoTexto(Painel_Cabecalho, fc, fontePedidos, "Edit_Prazo", QStringLiteral("PRAZO ENTRA"), "PRAZO", 5);
  CampoTexto(Painel_Cabecalho, fc, fontePedidos, "Edit_Obs", QStringLiteral("OBS"), "OBS", 200)->setCharCase(plat::CharCase::Upper);
  CampoMarca(Painel_Cabecalho, fc, fontePedidos, "Chk_Efetivado", QStringLiteral("EFETIVADO"), "EFETIVADO");
  CampoMarca(Painel_Cabecalho, fc, fontePedidos, "Chk_Erro", QStringLiteral("COM ERRO"), "ERRO");
  CampoMarca(Painel_Cabecalho, fc, fontePedidos, "Chk_Defeito", QStringLiteral("COM DEFEITO"), "DEFEITO");
  CampoMarca(Painel_Cabecalho, fc, fontePedidos, "Chk_Devolvido", QStringLiteral("DEVOLVIDO"), "DEVOLVIDO");
  CampoLista(Painel_Cabecalho, fc, fontePedidos, "Lkp_Transportadora", QStringLiteral("TRANSPORTADORA"), "CDTRANSPORTADORA",
             new plat::DataSource(&Tb_Transportadora, this), QStringLiteral("CDTRANSPORTADORA"), QStringLiteral("NOME"));
  lcad->addWidget(Painel_Cabecalho);
  Grid_Itens = new plat::StandardDBGrid(cadastro);
  Grid_Itens->setObjectName(QStringLiteral("Grid_Itens"));
  Grid_Itens->setDataSource(new plat::DataSource(&Tb_ItensPedidoCompra, this));
  Grid_Itens->setColumns({{kESCOLHE, 4, QString(), true},
                          {QStringLiteral("CDPRODUTO"), 8, QStringLiteral("CÓDIGO")},
                          {QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIGINAL")},
                          {QStringLiteral("DESCRICAO"), 34, QStringLiteral("PRODUTO")},
                          {QStringLiteral("QUANT"), 8, QStringLiteral("QUANT")},
                          {QStringLiteral("VALORUNITARIO"), 12, QStringLiteral("VALOR UNIT")},
                          {QStringLiteral("IPI"), 6, QStringLiteral("IPI %")},
                          {QStringLiteral("VALORTOTAL"), 12, QStringLiteral("VALOR TOTAL")}});
  lcad->addWidget(Grid_Itens, 1);
  Marcar_Este_Item = new QAction(QStringLiteral("Marcar Este Item"), Grid_Itens);
  Marcar_Este_Item->setObjectName(QStringLiteral("Marcar_Este_Item"));
  Desmarcar_Este_Item = new QAction(QStringLiteral("Desmarcar Este Item"), Grid_Itens);
  Desmarcar_Este_Item->setObjectName(QStringLiteral("Desmarcar_Este_Item"));
  // With this policy Qt builds the popup from the actions added to the grid, so no separate menu
  // is needed; AtualizaMenu enables and disables those same actions.
  Grid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid_Itens->addActions({Marcar_Este_Item, Desmarcar_Este_Item});
  auto* barra = new QHBoxLayout;
  Progresso = new QProgressBar(cadastro);
  Progresso->setObjectName(QStringLiteral("Progresso"));
  barra->addWidget(Progresso, 1);
  Bt_Importar = new QPushButton(QStringLiteral("Importar"), cadastro);
  Bt_Importar->setObjectName(QStringLiteral("Bt_Importar"));
  barra->addWidget(Bt_Importar);
  auto* sair = new QPushButton(QStringLiteral("Sair"), cadastro);
  sair->setObjectName(QStringLiteral("Bt_SairCadastro"));
  barra->addWidget(sair);
  lcad->addLayout(barra);
  PageControl->addTab(cadastro, QStringLiteral("Cadastro"));

  // editingFinished comes when the user is done with the date, not at each digit, so the query
  // does not run on half-typed dates.
  connect(DataInicial, &QDateEdit::editingFinished, this, [this] { CarregaPedidos(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Bt_Importar, &QPushButton::clicked, this, [this] { ImportarClick(); });
  connect(Marcar_Este_Item, &QAction::triggered, this, [this] { MarcaItem(true); });
  connect(Desmarcar_Este_Item, &QAction::triggered, this, [this] { MarcaItem(false); });
  connect(Grid_Pedidos, &plat::DataGrid::rowDoubleClicked, this, [this] { PageControl->setCurrentIndex(1); });
  // Leaving the header stores the order as edited there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
    // This runs for focus changes in the whole application, so it must filter. A null side means
    // that focus came from or went to another program, and nothing is stored then. A move between
    // two fields of the header is ignored as well; what remains is a move from the header to a
    // control outside it.
    if (!antes || !agora || !Painel_Cabecalho->isAncestorOf(antes) || Painel_Cabecalho->isAncestorOf(agora)) return;
    // The row in edit is posted first, since it has to be in the cache before UpdatesPending can
    // count it and GravaAlteracoes can send it.
    if (EstaEditando(Tb_PedidoCompra)) Tb_PedidoCompra.Post();
    if (Tb_PedidoCompra.UpdatesPending()) GravaAlteracoes(Tb_PedidoCompra);
  });
  // The lookup tables come first, so that supplier names and combos have their rows when the
  // orders appear. The closing AbreItens loads the lines of the first order, or the empty set when
  // the list is empty; calling it again after a scroll does no harm, as it closes and reopens.
  Tb_Fornecedor.Open();
  Tb_Transportadora.Open();
  Tb_PedidoCompra.Open();
  AbreItens();
}

TFrmCadPedidoCompra_Escolhe::~TFrmCadPedidoCompra_Escolhe() = default;

// Reads the orders again from the date in DataInicial. The parameter takes effect on the next
// Open, hence Close, set, Open; the lines are then loaded for whichever order is current.
void TFrmCadPedidoCompra_Escolhe::CarregaPedidos() {
  Tb_PedidoCompra.Close();
  Tb_PedidoCompra.ParamByName(QStringLiteral("PDATA")) = DataInicial->date();
  Tb_PedidoCompra.Open();
  AbreItens();
}

// Loads the lines of the current order. With the order list closed or empty the parameter becomes
// -1 instead of a CDPEDIDO, so the lines of the previous order do not stay on screen.
void TFrmCadPedidoCompra_Escolhe::AbreItens() {
  Tb_ItensPedidoCompra.Close();
  Tb_ItensPedidoCompra.ParamByName(QStringLiteral("PCDPEDIDO")) =
      Tb_PedidoCompra.Active() && !Tb_PedidoCompra.IsEmpty() ? Tb_PedidoCompra.FieldByName(QStringLiteral("CDPEDIDO")).AsValue()
                                                             : plat::Value(-1);
  Tb_ItensPedidoCompra.Open();
  AtualizaMenu();
}

// Exactly one action is enabled when there is a current line: untick for "S", tick for "N" or
// null. With no lines both are off, and the test for an empty set comes before ESCOLHE is read.
void TFrmCadPedidoCompra_Escolhe::AtualizaMenu() {
  const bool vazio = Tb_ItensPedidoCompra.IsEmpty();
  const bool marcado = !vazio && Tb_ItensPedidoCompra.FieldByName(kESCOLHE).AsString() == QStringLiteral("S");
  Marcar_Este_Item->setEnabled(!vazio && !marcado);
  Desmarcar_Este_Item->setEnabled(marcado);
}

bool TFrmCadPedidoCompra_Escolhe::MarcaItem(bool Marcar) {
  plat::ClientDataSet& i = Tb_ItensPedidoCompra;
  if (i.IsEmpty()) return false;
  // The refusal concerns ticking alone; a line without a product that already carries a tick can
  // still be unticked.
  if (Marcar && i.FieldByName(QStringLiteral("CDPRODUTO")).IsNull()) {
    plat::ShowWarning(QStringLiteral("O produto [ ") + i.FieldByName(QStringLiteral("DESCRICAO")).AsString() +
                      QStringLiteral(" ] não pode ser recuperado!") + QChar(13) +
                      QStringLiteral("No momento da crição do Pedido de Compra, ele não estava cadastrado no Sistema."));
    return false;
  }
  i.Edit();
  i.FieldByName(kESCOLHE).SetAsString(Marcar ? QStringLiteral("S") : QStringLiteral("N"));
  i.Post();
  // The result of the store is what the caller gets, so false can also mean that the database
  // refused the tick. The menu is refreshed by hand because the cursor stays on the same line.
  const bool ok = GravaAlteracoes(i);
  AtualizaMenu();
  return ok;
}

// Brings the ticked lines into the receipt. The numbered steps depend on their order: old lines go
// before new ones are added, ticks are stored before they are read, and the receipt is
// recalculated after the last line is posted.
void TFrmCadPedidoCompra_Escolhe::ImportarClick() {
  plat::ClientDataSet& linhas = entrada_.Tb_ItensNotaCompra;
  plat::ClientDataSet& itens = Tb_ItensPedidoCompra;
  // One step per order line plus three for the work around the loop. With 10 lines the maximum is
  // 13: storing the ticks sets 1, the loop brings it to 11, and the end sets 13.
  Progresso->setRange(0, std::max(1, itens.RecordCount()) + 3);
  Progresso->setValue(0);
  // 1. The lines already typed go when the user says so.
  if (EstaEditando(linhas)) linhas.Post();
  if (!linhas.IsEmpty() && plat::AskYesNo(QStringLiteral("Deseja apagar os itens já digitados na nota?"))) {
    // There is no Next in these loops: they rely on Delete leaving the cursor on the following
    // row, until Eof.
    for (linhas.First(); !linhas.Eof();) linhas.Delete();
    plat::ClientDataSet& g = entrada_.Tb_ItensNotaCompraGrade;
    for (g.First(); !g.Eof();) g.Delete();
  }
  // 2. The ticks as they are.
  if (EstaEditando(itens)) itens.Post();
  // If the pending ticks cannot be stored, the import ends here, before an order line has been
  // copied.
  if (itens.UpdatesPending() && !GravaAlteracoes(itens)) return;
  Progresso->setValue(1);
  // 3-4. The ticked lines with a product.
  plat::ClientDataSet& n = entrada_.Tb_NotaCompra;
  if (!EstaEditando(n)) n.Edit();
  plat::Connection& conexao = *n.GetConnection();
  // Prepared once and run for each ticked line with a new P, so prices and stocks are those of
  // PRODUTO at the time of the import, not those of the order.
  plat::Statement produto = conexao.prepare(
      "SELECT PRECOVENDA, PRECOCUSTO, PRECOCUSTOMEDIO, PRECOMINIMO, LOCALIZACAO, ESTOQUEPREVISTO, ESTMEDIO "
      "FROM PRODUTO WHERE CDPRODUTO = :P");
  int semProduto = 0;
  // Turns a negative stock into zero, for example -3 into 0, while 5 stays 5. Used for QUANT_ANT
  // and QUANTMEDIO_ANT.
  auto zeroSeNegativo = [](const plat::Decimal& v) { return v < 0 ? plat::Decimal() : v; };
  for (itens.First(); !itens.Eof(); itens.Next()) {
    Progresso->setValue(Progresso->value() + 1);
    if (itens.FieldByName(kESCOLHE).AsString() != QStringLiteral("S")) continue;
    const plat::Value cd = itens.FieldByName(QStringLiteral("CDPRODUTO")).AsValue();
    std::vector<plat::Record> p;
    // A null code skips the query and leaves p empty, and so does a code that PRODUTO does not
    // hold; both are counted in semProduto and left out of the receipt.
    if (!cd.isNull()) p = produto.set("P", cd).fetchAll();
    if (p.empty()) {
      ++semProduto;
      continue;
    }
    const plat::Record& r = p.front();
    if (EstaEditando(linhas)) linhas.Post();
    // Each new line gets its own key from INCREMENTA_ITENS_NOTA_COMPRA. Its total is worked out
    // again from quantity and unit price with the receipt's rule instead of being taken from the
    // order's VALORTOTAL, so the receipt does not inherit a total made under the order's rule.
    linhas.Append();
    auto set = [&linhas](const char* c, const plat::Value& v) { linhas.FieldByName(QString::fromLatin1(c)).SetValue(v); };
    // Reads from the order line what set writes to the receipt line. NUMORIGINAL is cut to 14
    // characters and DESCRICAO to 80, a null IPI becomes zero, CDSITTRIBUTARIA starts at 1 and
    // ICMS at zero, and CDCFOP comes from the receipt's header.
    auto de = [&itens](const char* c) { return itens.FieldByName(QString::fromLatin1(c)).AsValue(); };
    set("CDITENSNOTACOMPRA", ChaveDoProcedimento(conexao, QStringLiteral("INCREMENTA_ITENS_NOTA_COMPRA")));
    set("CDPRODUTO", cd);
    set("QUANT", de("QUANT"));
    set("VALORUNITARIO", de("VALORUNITARIO"));
    set("VALORTOTAL", TotalDaLinhaEntrada(de("QUANT").asDecimal(), de("VALORUNITARIO").asDecimal()));
    set("LISTA_COMPARATIVA", QStringLiteral("S"));
    set("NUMORIGINAL", de("NUMORIGINAL").asString().left(14));
    set("DESCRICAO", de("DESCRICAO").asString().left(80));
    set("CDSITTRIBUTARIA", 1);
    set("ICMS", plat::Decimal());
    set("IPI", de("IPI").isNull() ? plat::Value(plat::Decimal()) : de("IPI"));
    set("CDCFOP", n.FieldByName(QStringLiteral("CDCFOP")).AsValue());
    set("PRECOVENDA_ATUAL", r["PRECOVENDA"]);
    set("PRECOCUSTO_ATUAL", r["PRECOCUSTO"]);
    set("PRECOCUSTOMEDIO_ATUAL", r["PRECOCUSTOMEDIO"]);
    set("PRECOMINIMO_ATUAL", r["PRECOMINIMO"]);
    set("LOCALIZACAO", r["LOCALIZACAO"]);
    set("QUANT_ANT", zeroSeNegativo(r["ESTOQUEPREVISTO"].asDecimal()));
    set("QUANTMEDIO_ANT", zeroSeNegativo(r["ESTMEDIO"].asDecimal()));
    linhas.Post();
  }
  // 5.
  if (semProduto > 0)
    plat::ShowInformation(QStringLiteral("Existe ") + QString::number(semProduto) + QStringLiteral(" Produtos não cadastrados.") +
                          QChar(13) + QStringLiteral("Estes produtos NÃO serão transferidos para a entrada de nota!"));
  // 6.
  if (!EstaEditando(n)) n.Edit();
  // Counts the lines now in the receipt, not just the imported ones: 2 kept and 3 imported give 5.
  // It is set after the loop, when the number is final.
  n.FieldByName(QStringLiteral("QUANTITENS")).SetAsInteger(linhas.RecordCount());
  // The header is posted before the receipt form recalculates, so that its methods find both the
  // header and the lines already posted.
  n.Post();
  entrada_.RecalculaNota(false);
  entrada_.TotalizarNotaClick();
  entrada_.TotalizarNotaClick();
  Progresso->setValue(Progresso->maximum());
  close();
}

void TFrmCadPedidoCompra_Escolhe::formKeyDown(plat::FormKey& Key) {
  // Esc closes the window from whichever field has the focus; it is marked as handled so that the
  // control does not act on it too.
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
