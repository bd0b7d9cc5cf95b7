/*
 * Shows the current purchase list in an editable grid and turns it into a quotation or an order.
 * CdListaCompraAtual selects the list, and Tb_ProdutoAPedir holds its rows. A posted row goes at
 * once to the database through AposGravarLinha, so the generators, which read the tables and not
 * the grid, see what was posted. Changes made directly by SQL have to be followed by AbreLista,
 * which reloads the rows and updates the menu. Keyboard handling in the grid decides when a row is
 * posted, cancelled or given another product.
 */
#include "norvane/purchasing/UGeraPedidoEstoque.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/purchasing/UCadPedidoCompra.h"
#include "norvane/purchasing/UCotacaoprodutos.h"
#include "norvane/purchasing/UGeraPedidoCompra.h"
#include "norvane/purchasing/UImpGeraPedido.h"
#include "norvane/purchasing/UInsereProdutoGeraPedido.h"
#include "norvane/purchasing/U_CadastrosCompras.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmGeraPedidosEstoque);

// The list the form works on, shared with the code that opens it. It must be set before the form
// is constructed, because the constructor already loads the rows with it; new rows and the bulk
// delete read it again.
int CdListaCompraAtual = 0;

namespace {

const QString kCDPRODUTO = QStringLiteral("CDPRODUTO");
const QString kQUANT = QStringLiteral("QUANT");

}  // namespace

// Joins the parts with fixed runs of blanks: two after the name, thirteen after the date, three
// before the telephone. Empty company data leaves the blanks at the end.
QString TituloExportacaoLista(const QString& Nome, const QDate& Data, const QString& NomeFantasia, const QString& Telefone) {
  return Nome + QStringLiteral("  ") + Data.toString(QStringLiteral("dd/MM/yyyy")) + QString(13, QLatin1Char(' ')) +
         NomeFantasia + QStringLiteral("   ") + Telefone;
}

// A connection passed in wins over the main window's. One of the two has to exist, since
// NomeLista() dereferences conexao_ before the constructor ends.
TFrmGeraPedidosEstoque::TFrmGeraPedidosEstoque(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_ProdutoAPedir(nullptr, QStringLiteral("Tb_ProdutoAPedir")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmGeraPedidosEstoque"));
  setCaption(QStringLiteral("Gera Pedidos Estoque"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(1000, 600);
  Tb_ProdutoAPedir.SetConnection(conexao_);
  // The product's unit and stock figures come along for reading.
  Tb_ProdutoAPedir.SetCommandText(
      QStringLiteral("SELECT L.*, P.UNIDADE, P.ESTOQUEPREVISTO, P.ESTMIN, P.ESTIDEAL FROM PRODUTOAPEDIR L "
                     "LEFT JOIN PRODUTO P ON P.CDPRODUTO = L.CDPRODUTO WHERE L.CDCOTACAO = :PCDCOTACAO "
                     "ORDER BY L.DESCRICAO"));
  // The SELECT also brings columns of PRODUTO, so the table to write to is named here. Together
  // with the key fields below, it ties each change to one product of one list.
  Tb_ProdutoAPedir.SetUpdateTable(QStringLiteral("PRODUTOAPEDIR"));
  Tb_ProdutoAPedir.SetKeyFields(QStringLiteral("CDCOTACAO;CDPRODUTO"));
  // New rows join the current list unmarked; without CDCOTACAO the row would lack half of its key.
  Tb_ProdutoAPedir.OnNewRecord = [](plat::ClientDataSet& ds) {
    ds.FieldByName(QStringLiteral("CDCOTACAO")).SetAsInteger(CdListaCompraAtual);
    ds.FieldByName(QStringLiteral("ACAO")).SetAsString(QStringLiteral("N"));
  };
  Tb_ProdutoAPedir.BeforePost = [](plat::ClientDataSet& ds) {
    for (const char* c : {"DESCRICAO", "NUMORIGINAL"}) {
      plat::Field& f = ds.FieldByName(QString::fromLatin1(c));
      // Written only when the text really changes, so rows already in capitals are not touched by
      // the post.
      if (f.AsString() != f.AsString().toUpper()) f.SetAsString(f.AsString().toUpper());
    }
  };
  // This hook is what makes every post, from the grid, the keyboard or a dialog, reach the
  // database.
  Tb_ProdutoAPedir.AfterPost = [this](plat::ClientDataSet&) { AposGravarLinha(); };
  Dts_ProdutoAPedir = new plat::DataSource(&Tb_ProdutoAPedir, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new plat::Panel(this);
  titulo->setObjectName(QStringLiteral("Painel_Titulo"));
  auto* linhaTitulo = new QHBoxLayout(titulo);
  Lb_Titulo = new QLabel(QStringLiteral("Geração de Pedidos"), titulo);
  Lb_Titulo->setObjectName(QStringLiteral("Lb_Titulo"));
  linhaTitulo->addWidget(Lb_Titulo);
  raiz->addWidget(titulo);
  Grid = new plat::DBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(Dts_ProdutoAPedir);
  Grid->setColumns({{kCDPRODUTO, 8, QStringLiteral("CODIGO *")},
                    {QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("Nº ORIGINAL *")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("PRODUTO *")},
                    {QStringLiteral("UNIDADE"), 5, QStringLiteral("UND.")},
                    {kQUANT, 10, QStringLiteral("QNT A PEDIR *")},
                    {QStringLiteral("ESTOQUEPREVISTO"), 10, QStringLiteral("ESTOQUE DISP *")},
                    {QStringLiteral("ESTMIN"), 10, QStringLiteral("EST. MIN. *")},
                    {QStringLiteral("ESTIDEAL"), 10, QStringLiteral("EST. IDEAL *")},
                    {QStringLiteral("ACAO"), 6, QStringLiteral("MARCAR"), true}});
  Grid->setCellEditing(true);
  Grid->setCellCharCase(plat::CharCase::Upper);
  // Leaves NUMORIGINAL, QUANT and ACAO open to typing. The code and description change only
  // through the product picker or the insert dialog, which write the fields directly.
  for (const char* c : {"DESCRICAO", "UNIDADE", "ESTOQUEPREVISTO", "ESTMIN", "ESTIDEAL", "CDPRODUTO"})
    Grid->setCellReadOnly(QString::fromLatin1(c));
  // The key check for numbers applies to the quantity alone; other columns accept what is typed.
  Grid->setCellKeyFilter([](const QString& campo, QString& texto) { return campo != kQUANT || TeclaNumericaCompra(texto); });
  raiz->addWidget(Grid, 1);
  Apagar_este_produto = new QAction(QStringLiteral("Apagar este produto"), Grid);
  Apagar_Todos_os_Produtos = new QAction(QStringLiteral("Apagar Todos os Produtos"), Grid);
  Apagar_Produtos_Selecionados = new QAction(QStringLiteral("Apagar Produtos Selecionados"), Grid);
  Inserir_Produtos_Nao_Cadastrados = new QAction(QStringLiteral("Inserir Produtos Não Cadastrados"), Grid);
  // With this policy Qt builds the context menu from the actions added to the grid, so no menu
  // object is needed.
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  Grid->addActions({Apagar_este_produto, Apagar_Todos_os_Produtos, Apagar_Produtos_Selecionados,
                    Inserir_Produtos_Nao_Cadastrados});
  auto* botoes = new QHBoxLayout;
  Bt_GerarCotacao = Botao(this, botoes, "Bt_GerarCotacao", QStringLiteral("Gerar Cotação"));
  Bt_GerarPedido = Botao(this, botoes, "Bt_GerarPedido", QStringLiteral("Gerar Pedido"));
  Bt_Exportar = Botao(this, botoes, "Bt_Exportar", QStringLiteral("Exportar"));
  Bt_Imprimir = Botao(this, botoes, "Bt_Imprimir", QStringLiteral("Imprimir"));
  botoes->addStretch(1);
  Bt_Sair = Botao(this, botoes, "Bt_Sair", QStringLiteral("Sair"));
  raiz->addLayout(botoes);

  connect(Bt_GerarCotacao, &QPushButton::clicked, this, [this] { Bt_GerarCotacaoClick(); });
  connect(Bt_GerarPedido, &QPushButton::clicked, this, [this] { Bt_GerarPedidoClick(); });
  connect(Bt_Exportar, &QPushButton::clicked, this, [this] { Bt_ExportarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { Bt_ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Apagar_este_produto, &QAction::triggered, this, [this] { Apagar_este_produtoClick(); });
  connect(Apagar_Todos_os_Produtos, &QAction::triggered, this, [this] { Apagar_Todos_os_ProdutosClick(); });
  connect(Apagar_Produtos_Selecionados, &QAction::triggered, this, [this] { Apagar_Produtos_SelecionadosClick(); });
  connect(Inserir_Produtos_Nao_Cadastrados, &QAction::triggered, this, [this] { Inserir_Produtos_Nao_CadastradosClick(); });
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& campo) {
    QString coluna, base, texto;
    BuscaNaGrade(Tb_ProdutoAPedir, campo, coluna, base, texto, nullptr, Grid);
  });
  // Comes after the actions are created, because AbreLista ends in HabilitaMenu, which enables or
  // disables them.
  AbreLista();
  AplicaSkin(this);
  Lb_Titulo->setText(QStringLiteral("Geração de Pedidos ") + NomeLista());
}

TFrmGeraPedidosEstoque::~TFrmGeraPedidosEstoque() = default;

// The name is read from CONFIGURACAO, where GravaListaProposta stores it, and not looked up by
// list number.
QString TFrmGeraPedidosEstoque::NomeLista() const {
  return conexao_->scalar("SELECT FIRST 1 NOME_LISTACOMPRA FROM CONFIGURACAO").asString();
}

// Closes first so that the new parameter takes effect on opening. Also used as a reload after rows
// were deleted by SQL behind the dataset's back.
void TFrmGeraPedidosEstoque::AbreLista() {
  Tb_ProdutoAPedir.Close();
  Tb_ProdutoAPedir.ParamByName(QStringLiteral("PCDCOTACAO")) = CdListaCompraAtual;
  Tb_ProdutoAPedir.Open();
  HabilitaMenu();
}

// The three delete actions need at least one row; inserting stays available on an empty list. Call
// it after any change that may add the first row or remove the last.
void TFrmGeraPedidosEstoque::HabilitaMenu() {
  const bool linhas = !Tb_ProdutoAPedir.IsEmpty();
  for (QAction* a : {Apagar_este_produto, Apagar_Todos_os_Produtos, Apagar_Produtos_Selecionados}) a->setEnabled(linhas);
}

// Returns an empty string when no cell is current (column -1), which matches none of the field
// names the callers compare with.
QString TFrmGeraPedidosEstoque::ColunaAtual() const {
  const QStringList campos = Grid->columnFields();
  const int c = Grid->currentIndex().column();
  return c >= 0 && c < campos.size() ? campos[c] : QString();
}

// Exchanges the product with the modal picker through globals: CdProdutoAtual goes in,
// CdProdutoEscolhido comes back. On true the row is left in edit state with the new product, and
// the caller must post or cancel it; on false no field was written.
bool TFrmGeraPedidosEstoque::EscolheProdutoDaLinha() {
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  Grid->closeCellEditor();
  // An empty dataset that is being edited still has a row in progress, so its code is read; 0 is
  // used only when there is no row at all.
  CdProdutoAtual = l.IsEmpty() && !EstaEditando(l) ? 0 : int(l.FieldByName(kCDPRODUTO).AsValue().asInt());
  auto* seletor = FrmEscolheProduto() ? FrmEscolheProduto() : new TFrmEscolheProduto;
  plat::ShowModal(seletor);
  Grid->setFocus();
  if (CdProdutoEscolhido == 0) return false;
  if (!EstaEditando(l)) l.Edit();
  l.FieldByName(kCDPRODUTO).SetAsInteger(CdProdutoEscolhido);
  l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(DescProdutoEscolhido);
  l.FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(NumOriginalProdutoEscolhido);
  const auto estoque = conexao_->queryOne("SELECT ESTIDEAL, ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P",
                                          {{"P", CdProdutoEscolhido}});
  if (estoque) {
    const plat::Decimal falta = QuantidadeAPedir((*estoque)["ESTIDEAL"].asDecimal(), (*estoque)["ESTOQUEPREVISTO"].asDecimal());
    // Ideal 10 with 4 expected sets 6. With 12 expected there is no shortage, and the quantity
    // already in the row is kept.
    if (falta.sign() > 0) l.FieldByName(kQUANT).SetAsDecimal(falta);
  }
  return true;
}

// Stores the row just posted. gravandoLinha_ blocks re-entry while this method changes the dataset
// itself. A null quantity removes the row; a product already in the list leads to a new choice of
// product; other refusals are shown.
void TFrmGeraPedidosEstoque::AposGravarLinha() {
  if (gravandoLinha_) return;
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  gravandoLinha_ = true;
  // Read before ApplyUpdates and CancelUpdates, which settle the pending change this status
  // describes.
  const bool nova = l.RecordUpdateStatus() == plat::UpdateStatus::Inserted;
  if (l.FieldByName(kQUANT).IsNull()) {
    // A row without a quantity goes.
    l.Delete();
    GravaAlteracoes(l);
  } else if (!l.FieldByName(kCDPRODUTO).IsNull()) {
    const plat::Value quant = l.FieldByName(kQUANT).AsValue();
    const plat::ApplyResult r = l.ApplyUpdates();
    if (!r.ok()) {
      l.CancelUpdates();
      // The result carries only codes, so a DbError is built from them just to use its test for a
      // duplicate key.
      if (plat::DbError("", r.sqlCode, r.gdsCodes).isUniqueViolation()) {
        plat::ShowWarning(QStringLiteral("O produto escolhido já existe!"));
        // Another product for the same row.
        if (nova) {
          // CancelUpdates has dropped the refused new row, so another is appended and gets back
          // the quantity typed. An existing row needs no such step: it returns to its stored
          // values and is edited again.
          l.Append();
          l.FieldByName(kQUANT).SetValue(quant);
        }
        // Cleared before the Post below, so that post runs through this method again: the new
        // choice is stored, and another duplicate asks once more.
        gravandoLinha_ = false;
        if (EscolheProdutoDaLinha())
          l.Post();
        else
          l.Cancel();
        return;
      }
      AvisaFalhaGravacao(r, {&l}, &l);
    }
  }
  gravandoLinha_ = false;
  HabilitaMenu();
}

void TFrmGeraPedidosEstoque::Apagar_este_produtoClick() {
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  Grid->closeCellEditor();
  // Drops an edit in progress before the emptiness test, because cancelling an unfinished new row
  // can leave the list without rows.
  l.Cancel();
  if (l.IsEmpty()) return;
  l.Delete();
  GravaAlteracoes(l);
  HabilitaMenu();
}

void TFrmGeraPedidosEstoque::Apagar_Todos_os_ProdutosClick() {
  Grid->closeCellEditor();
  Tb_ProdutoAPedir.Cancel();
  // Pending local changes are thrown away first, since the DELETE goes straight to the table and
  // AbreLista then reloads from it.
  Tb_ProdutoAPedir.CancelUpdates();
  conexao_->execute("DELETE FROM PRODUTOAPEDIR WHERE CDCOTACAO = :C", {{"C", CdListaCompraAtual}});
  AbreLista();
}

void TFrmGeraPedidosEstoque::Apagar_Produtos_SelecionadosClick() {
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  Grid->closeCellEditor();
  // Posts first so that a mark just typed in ACAO counts in the loop.
  if (EstaEditando(l)) l.Post();
  gravandoLinha_ = true;
  l.DisableControls();
  l.First();
  while (!l.Eof()) {
    // Delete already brings the following row into place, so Next runs only when nothing was
    // deleted. With rows A and B both marked, a Next after deleting A would skip B.
    if (l.FieldByName(QStringLiteral("ACAO")).AsString() == QStringLiteral("S"))
      l.Delete();
    else
      l.Next();
  }
  l.EnableControls();
  gravandoLinha_ = false;
  // Written once after the loop, so all the marked rows are sent to the database together.
  GravaAlteracoes(l);
  HabilitaMenu();
}

// Opens a dialog on a freshly appended row of the same dataset. The dialog works on the row
// directly, and its post is stored by AposGravarLinha like any other.
void TFrmGeraPedidosEstoque::Inserir_Produtos_Nao_CadastradosClick() {
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  Grid->closeCellEditor();
  if (EstaEditando(l)) l.Post();
  l.Append();
  // A code of its own, reserved for a product the register does not hold yet.
  l.FieldByName(kCDPRODUTO).SetAsInteger(ChaveDoProcedimento(*conexao_, QStringLiteral("INCREMENTA_PRODUTO")));
  auto* dialogo = new TFrmInsereProdutoGeraPedido(l);
  plat::ShowModal(dialogo);
  // Still editing here means the dialog closed without posting, so the unfinished row is removed.
  // The code drawn for it is simply not used.
  if (EstaEditando(l)) l.Cancel();
}

// Only posted rows enter the quotation: an edit in progress is cancelled, and GeraCotacaoDaLista
// reads the stored rows. If it throws, the message is shown and the grid stays as it was.
void TFrmGeraPedidosEstoque::Bt_GerarCotacaoClick() {
  if (!plat::AskYesNo(QStringLiteral("A lista de pedidos será deletada. Deseja realmente gerar a Cotação?"))) return;
  Grid->closeCellEditor();
  Tb_ProdutoAPedir.Cancel();
  const int lista = CdListaCompraAtual;
  try {
    GeraCotacaoDaLista(*conexao_, lista);
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  AbreLista();
  // The list is empty now, so the grid is locked against new rows; the window itself stays open if
  // the user does not want to see the quotation.
  Grid->setEnabled(false);
  if (!plat::AskYesNo(QStringLiteral("Cotação Gerada com Sucesso! Deseja visualizar a Cotação?"))) return;
  if (auto* cotacao = qobject_cast<TFrmCotacaoProdutos*>(MostraJanelaMaximizada(QStringLiteral("TFrmCotacaoProdutos"))))
    cotacao->AbreCotacao(lista);
  close();
}

// Follows the same steps as the quotation button. The order number returned is not used: the order
// window is opened without being told which order to show.
void TFrmGeraPedidosEstoque::Bt_GerarPedidoClick() {
  if (!plat::AskYesNo(QStringLiteral("A lista de pedidos será deletada. Deseja realmente gerar o pedido?"))) return;
  Grid->closeCellEditor();
  Tb_ProdutoAPedir.Cancel();
  try {
    GeraPedidoDaLista(*conexao_, CdListaCompraAtual);
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  AbreLista();
  Grid->setEnabled(false);
  if (!plat::AskYesNo(QStringLiteral("Pedido Gerado com Sucesso! Deseja visualizar o Pedido?"))) return;
  MostraJanelaMaximizada(QStringLiteral("TFrmCadPedidoCompra"));
  close();
}

void TFrmGeraPedidosEstoque::Bt_ExportarClick() {
  const auto empresa = conexao_->queryOne("SELECT FIRST 1 NOMEFANTASIA, TELEFONE FROM EMPRESA");
  const QString titulo = TituloExportacaoLista(NomeLista(), plat::Clock::Date(),
                                               empresa ? (*empresa)["NOMEFANTASIA"].asString() : QString(),
                                               empresa ? (*empresa)["TELEFONE"].asString() : QString());
  // The first five fields: the quantity, the original number, the description, the prices.
  plat::ClientDataSet exporta(nullptr, QStringLiteral("Exporta"));
  // The order of this table fixes the order of the exported columns. Each name must also be a
  // field of Tb_ProdutoAPedir, because the copy below looks fields up by name.
  const struct {
    const char* campo;
    plat::SqlType tipo;
    int tamanho, escala;
  } campos[] = {{"QUANT", plat::SqlType::Decimal, 15, 8},
                {"NUMORIGINAL", plat::SqlType::VarChar, 18, 0},
                {"DESCRICAO", plat::SqlType::VarChar, 50, 0},
                {"UNITARIO", plat::SqlType::Decimal, 15, 8},
                {"TOTAL", plat::SqlType::Decimal, 15, 2}};
  for (const auto& c : campos) exporta.AddFieldDef(QString::fromLatin1(c.campo), c.tipo, c.tamanho, c.escala);
  exporta.CreateDataSet();
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  // Walks the dataset shown in the grid, so the current row ends up being the last one.
  for (l.First(); !l.Eof(); l.Next()) {
    exporta.Append();
    for (int i = 0; i < exporta.FieldCount(); ++i)
      exporta.Fields(i).SetValue(l.FieldByName(exporta.Fields(i).FieldName()).AsValue());
    exporta.Post();
  }
  exporta.MergeChangeLog();
  ExportaExcelTitulo(exporta, 5, titulo);
}

void TFrmGeraPedidosEstoque::Bt_ImprimirClick() {
  if (Tb_ProdutoAPedir.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão !!!"));
    return;
  }
  TFrmImpGeraPedido::Visualiza(*conexao_, Tb_ProdutoAPedir, NomeLista(), NomeUsuarioLogado, this);
}

// Acts only while the focus is in the grid. Space picks a product, Enter posts and moves on,
// Escape cancels and steps back; keys marked as handled get no further treatment here.
void TFrmGeraPedidosEstoque::formKeyDown(plat::FormKey& Key) {
  if (!Grid->hasFocusInGrid()) return;
  plat::ClientDataSet& l = Tb_ProdutoAPedir;
  const QString coluna = ColunaAtual();
  // While a cell is being edited the space is ordinary text, so the picker opens only outside the
  // editor.
  if (Key.key == Qt::Key_Space && (coluna == kCDPRODUTO || coluna == QStringLiteral("NUMORIGINAL")) &&
      !Grid->isEditingCell()) {
    Key.handled = true;
    // Posted only when a quantity is present, since AposGravarLinha deletes a row without one.
    // Otherwise the row stays in edit until the quantity is typed.
    if (EscolheProdutoDaLinha() && !l.FieldByName(kQUANT).IsNull()) l.Post();
    return;
  }
  if (Key.isEnter()) {
    Key.handled = true;
    Grid->closeCellEditor();
    if (EstaEditando(l) && !l.FieldByName(kCDPRODUTO).IsNull() && !l.FieldByName(kQUANT).IsNull()) l.Post();
    // Enter on the code or original number goes to the description; from any other column it
    // returns to the code. The row comes from the dataset, with 0 as the lowest, so an empty list
    // still gives a valid row number.
    const bool primeiras = coluna == kCDPRODUTO || coluna == QStringLiteral("NUMORIGINAL");
    const int destino = Grid->columnFields().indexOf(primeiras ? QStringLiteral("DESCRICAO") : kCDPRODUTO);
    Grid->setCurrentIndex(Grid->model()->index(std::max(0, l.DisplayCurrentRow()), destino));
    return;
  }
  const int indice = Grid->currentIndex().column();
  // From column 4, for example, the edit is dropped and column 3 becomes current. In the first
  // column the key is not handled here, and formKeyPress uses Escape to close the window.
  if (Key.isEscape() && indice > 0) {
    Key.handled = true;
    Grid->closeCellEditor();
    l.Cancel();
    Grid->setCurrentIndex(Grid->model()->index(std::max(0, l.DisplayCurrentRow()), indice - 1));
  }
}

void TFrmGeraPedidosEstoque::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// The name is read again on each activation, as it may have changed while another window was in
// front.
void TFrmGeraPedidosEstoque::formActivate() { Lb_Titulo->setText(QStringLiteral("Geração de Pedidos ") + NomeLista()); }

void TFrmGeraPedidosEstoque::formClose(plat::CloseAction& Action) {
  Grid->closeCellEditor();
  // Posting before Close stores an edit in progress through AposGravarLinha, so closing the window
  // keeps it, unlike the generate buttons, which cancel it.
  if (EstaEditando(Tb_ProdutoAPedir)) Tb_ProdutoAPedir.Post();
  Tb_ProdutoAPedir.Close();
  // Only a child of the main window has an entry in its window list to take out.
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
