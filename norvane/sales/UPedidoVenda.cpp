/*
 * Runs the sales order window: it lists closed orders, edits one order with its lines, discounts
 * and payment, and prints it. Header changes and complete lines are written while the user types,
 * whereas the card row waits in its dataset for the save. A changed line leaves the header totals,
 * is computed again and re-enters them, then its stock is checked; trackers such as
 * QuantidadeAnterior hold what the line has already taken. GravarClick hands the datasets, flags
 * and callbacks to GravaPedidoVenda. The price, stock and payment rules live in free functions
 * that this window feeds and whose answers it applies.
 */
#include "norvane/sales/UPedidoVenda.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_Codificacao.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/UItensDescontoAmais.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/UPainelPagamento.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/UGravarEncerrar.h"
#include "norvane/sales/UImpNotaPromissoria.h"
#include "norvane/sales/UImpPedidoVendaGeral.h"
#include "norvane/sales/UImpPedidoVendaMiniGeral.h"
#include "norvane/sales/U_EscolhaImpressao.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/core/USplash.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UItemEstoqueMedio.h"
#include "norvane/sales/U_ClientePedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/db/Statement.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmPedidoVenda);

// Passed as the log text, this mark makes PedeSuperSenha write ObsPadrao() instead, as an empty
// text does.
const QString TFrmPedidoVenda::MarcadorObsPadrao = QStringLiteral("<padrao>");

namespace {

// The order window created last. A QPointer turns null by itself when the window is destroyed, and
// formClose and the destructor clear it only when it still names the window that goes, so closing
// an older window leaves a newer one reachable.
QPointer<TFrmPedidoVenda> ultimo;

// AbrePedidoVenda binds 0 here for a new order: the dataset opens without a row and NovoPedido
// appends to it.
const char* const kPedido = "SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";
// The LEFT JOIN keeps a line whose product row is gone. LOCALIZACAO and UNIDADE belong to PRODUTO
// and are absent from kColunasLinha, so they are shown and not written back with the line.
const char* const kItens =
    "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA";
const char* const kItensNaoCad =
    "SELECT * FROM ITENSPVNAOCAD WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA ORDER BY CDITEMPVNAOCAD";
// The cheque letter of the stated payment form.
const char* const kChequesAbertos =
    " AND (PV.CHEQUESENCERRADO <> 'S' OR PV.CHEQUESENCERRADO IS NULL) AND EXISTS (SELECT 1 FROM FORMAPAG F "
    "WHERE F.CDFORMAPAG = PV.CDFORMAPAGDITO AND F.TIPO CONTAINING 'X')";

// Columns a line statement writes (insert: all of them; update: all but the key, the order and
// DEVOLVIDOS).
const QStringList kColunasLinha = {
    "CDITEMPEDIDOVENDA", "CDPEDIDOVENDA",      "CDPRODUTO",           "CDPRODUTOGRADE",     "DESCRICAO",
    "NUMORIGINAL",       "QUANTIDADE",         "QUANTANTERIOR",       "DEVOLVIDOS",         "VALORUNITARIO",
    "VALORTOTAL",        "DESCONTO",           "DESCONTOUNIT",        "VALORCDESC",         "VALORUNITARIOCDESC",
    "LUCRO",             "COMISSAOPROD",       "ORDEMNOCUPOM",        "TENTARDESCONTOMAIOR", "ACEITODESCONTOMAIOR",
    "PESOUNITARIOBRUTO", "PESOUNITARIOLIQ",    "PRECOCUSTO"};

// The text of an amount or percentage edit ("10,5" or "10.5"); empty when it holds none or no number.
std::optional<plat::Decimal> ValorDoTexto(const QString& Texto) {
  // A comma decides how dots are read. "1.234,50%" loses the percent sign, then its dots, and its
  // comma becomes a dot, giving 1234.50. Without a comma the dot is the decimal mark, so "10.5" is
  // 10.5 and "1.234" is a little over one, not a thousand.
  QString t = Texto.trimmed();
  t.remove(QLatin1Char('%'));
  if (t.contains(QLatin1Char(','))) {
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  if (t.isEmpty()) return std::nullopt;
  // fromString throws on a text that is no number; the caller gets the same empty answer as for a
  // blank box and need not tell them apart.
  try {
    return plat::Decimal::fromString(t.toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The order window's side of its cheque dialog.
class TChamadorChequePedido : public TChamadorCheque {
 public:
  // Keeps a reference to the form and no data of its own. The form owns this object through
  // chamadorCheque_, so the reference holds for as long as the object is used.
  explicit TChamadorChequePedido(TFrmPedidoVenda& Form) : f_(Form) {}
  plat::Connection& ConexaoCheques() override { return f_.Conexao(); }
  plat::ClientDataSet& Tb_Cheque() override { return f_.Tb_Cheque; }
  plat::ClientDataSet& Tb_PedidoVenda() override { return f_.Tb_PedidoVenda; }
  plat::ClientDataSet& tb_Banco() override { return f_.tb_Banco; }
  QString NomeCliente() override { return f_.EDIT_CLIENTE->text(); }
  QString CpfCnpjCliente() override {
    // An empty text stands for no customer loaded, and also for a customer table without the
    // CPF_CNPJ column.
    if (!f_.Tb_Cliente.Active() || f_.Tb_Cliente.IsEmpty()) return {};
    const plat::Field* c = f_.Tb_Cliente.FindField(QStringLiteral("CPF_CNPJ"));
    return c ? c->AsString().trimmed() : QString();
  }
  // Asked of the connection at each call and not taken from DataCaixa, which this window reads
  // when it is created and replaces only after a save that found the day closed.
  std::optional<QDate> DataCaixaAberto() override { return CaixaAberto(f_.Conexao()); }

 private:
  TFrmPedidoVenda& f_;
};

// The payment record behind pagamento_. PagamentoDoPedido fills it from the header and the card
// row and returns a reference to it; PagamentoAlterado overwrites it with what the panel holds.
struct TFrmPedidoVenda::Pagamento {
  TPagamentoPedido Registro;
};

TFrmPedidoVenda* FrmPedidoVenda() { return ultimo.data(); }

// ---------------------------------------------------------------------------------------------
// Creation

TFrmPedidoVenda::TFrmPedidoVenda(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  // The order in this constructor matters: the datasets get their connection and commands first,
  // MontaTela then binds grids and choosers to them, and FormCreate opens the first ones and needs
  // the finished controls. A window created without a connection uses the main form's, so
  // FrmPrincipal must exist in that case.
  for (plat::ClientDataSet* ds : {&Tb_PedidoVenda, &Tb_ItensPedidoVenda, &Tb_ItensPVNaoCad, &Tb_ItensDevolvidos,
                                  &Tb_Cliente, &Q_FormaPag, &Q_Prazos, &Q_Vendedores, &Tb_PagamentoCartao, &Tb_Cheque,
                                  &tb_Banco, &Tb_SituacaoCheque})
    ds->SetConnection(conexao_);
  Tb_PedidoVenda.SetName(QStringLiteral("Tb_PedidoVenda"));
  Tb_ItensPedidoVenda.SetName(QStringLiteral("Tb_ItensPedidoVenda"));
  Tb_ItensPVNaoCad.SetName(QStringLiteral("Tb_ItensPVNaoCad"));
  Tb_PedidoVenda.SetCommandText(QString::fromLatin1(kPedido));
  Tb_ItensPedidoVenda.SetCommandText(QString::fromLatin1(kItens));
  // The select joins PRODUTO, so the table that takes the changes has to be named.
  Tb_ItensPedidoVenda.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
  Tb_ItensPVNaoCad.SetCommandText(QString::fromLatin1(kItensNaoCad));
  Tb_ItensDevolvidos.SetCommandText(QStringLiteral(
      "SELECT * FROM ITENSPEDIDODEVOLVIDO WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA AND CDPRODUTO IS NOT NULL ORDER BY DATA"));
  Tb_Cliente.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
  Q_FormaPag.SetCommandText(QStringLiteral("SELECT * FROM FORMAPAG ORDER BY NUMERO"));
  // Offers the staff without a dismissal date whose job function has TIPO 'VE'.
  Q_Vendedores.SetCommandText(QStringLiteral(
      "SELECT F.NOME, F.CDFUNC FROM FUNCIONARIO F JOIN FUNCAO FN ON FN.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL AND FN.TIPO = 'VE' ORDER BY F.NOME"));
  Tb_PagamentoCartao.SetName(QStringLiteral("Tb_PagamentoCartao"));
  Tb_PagamentoCartao.SetCommandText(
      QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
  Tb_Cheque.SetName(QStringLiteral("Tb_Cheque"));
  tb_Banco.SetCommandText(QStringLiteral("SELECT * FROM BANCO ORDER BY DESCRICAO"));
  Tb_SituacaoCheque.SetCommandText(QStringLiteral("SELECT * FROM SITUACAOCHEQUE"));
  PreparaTbCheque(Tb_Cheque, tb_Banco, Tb_SituacaoCheque);
  pagamento_ = std::make_unique<Pagamento>();
  chamadorCheque_ = std::make_unique<TChamadorChequePedido>(*this);
  // PedeSuperSenha calls this before it shows the gate, when a computed line has raised
  // MostrarListaDesconto.
  ListaDescontoAcima = [this] { ListaItensDescontoAcima(); };
  ultimo = this;
  MontaTela();
  FormCreate();
}

TFrmPedidoVenda::~TFrmPedidoVenda() {
  // The shared pointers are cleared only when they name this window. An older window destroyed
  // after a newer one was opened would otherwise blank the pointer to the newer one.
  if (ultimo == this) ultimo = nullptr;
  if (FrmPedidoAtual == this) FrmPedidoAtual = nullptr;
  EsvaziaVariavelDoFormulario(this);
  // The grids and their sources go before the datasets they follow.
  delete Grid_RelacaoProd;
  delete gridPedidoVendas;
  delete LKP_FORMAPAG;
  delete LKP_PRAZO;
  delete LKP_VENDEDOR;
  delete Dts_ItensPedidoVenda;
  delete Dts_PedidoVenda;
  delete Dts_FormaPag;
  delete Dts_Prazos;
  delete Dts_Vendedores;
  Tb_Cheque.Close();
}

// Builds the controls of both tabs and then their connections, without opening a dataset. What
// depends on the settings, such as the plate, the reference, the salesman and the field of the
// payment-form chooser, is left to FormCreate.
void TFrmPedidoVenda::MontaTela() {
  setObjectName(QStringLiteral("FrmPedidoVenda"));
  setCaption(QStringLiteral("Pré-Vendas"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(900, 600);
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  lb_tit = new QLabel(QStringLiteral("PRÉ-VENDAS"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  lb_DataCaixa = new QLabel(this);
  lb_DataCaixa->setObjectName(QStringLiteral("lb_DataCaixa"));
  topo->addWidget(lb_tit, 1);
  topo->addWidget(lb_DataCaixa);
  raiz->addLayout(topo);
  PageControl1 = new plat::PageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  raiz->addWidget(PageControl1, 1);

  auto botao = NovoBotao;
  auto edit = NovaCaixaTexto;

  // The list tab.
  TabSheet_Pedidos = new QWidget;
  TabSheet_Pedidos->setObjectName(QStringLiteral("TabSheet_Pedidos"));
  auto* lista = new QVBoxLayout(TabSheet_Pedidos);
  auto* buscas = new QHBoxLayout;
  buscas->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), TabSheet_Pedidos));
  edit_DataInicial = edit(TabSheet_Pedidos, "edit_DataInicial", 10);
  buscas->addWidget(edit_DataInicial);
  buscas->addWidget(new QLabel(QStringLiteral("NÚMERO"), TabSheet_Pedidos));
  edit_numero = edit(TabSheet_Pedidos, "edit_numero", 9);
  buscas->addWidget(edit_numero);
  buscas->addWidget(new QLabel(QStringLiteral("CLIENTE"), TabSheet_Pedidos));
  edit_BuscaCliente = edit(TabSheet_Pedidos, "edit_BuscaCliente", 60);
  buscas->addWidget(edit_BuscaCliente, 1);
  buscas->addWidget(new QLabel(QStringLiteral("REFERÊNCIA"), TabSheet_Pedidos));
  edit_BuscaReferencia = edit(TabSheet_Pedidos, "edit_BuscaReferencia", 20);
  buscas->addWidget(edit_BuscaReferencia);
  lista->addLayout(buscas);
  gridPedidoVendas = new plat::DBGrid(TabSheet_Pedidos);
  gridPedidoVendas->setObjectName(QStringLiteral("gridPedidoVendas"));
  Dts_PedidoVenda = new plat::DataSource(&Tb_PedidoVenda, this);
  gridPedidoVendas->setDataSource(Dts_PedidoVenda);
  gridPedidoVendas->setColumns({{QStringLiteral("CDPEDIDOVENDA"), 8, QStringLiteral("NÚMERO")},
                                {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                                {QStringLiteral("NOMECLIENTE"), 40, QStringLiteral("CLIENTE")},
                                {QStringLiteral("VALORCDESC"), 12, QStringLiteral("TOTAL")}});
  // The list is for choosing: Enter or a double click on a row opens the order, or its cheques in
  // cheque mode.
  gridPedidoVendas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista->addWidget(gridPedidoVendas, 1);
  auto* botoesLista = new QHBoxLayout;
  BT_INSERIR_LISTA = botao(TabSheet_Pedidos, "BT_INSERIR", QStringLiteral("Inserir"));
  botoesLista->addWidget(BT_INSERIR_LISTA);
  botoesLista->addStretch(1);
  lista->addLayout(botoesLista);
  PageControl1->addTab(TabSheet_Pedidos, QStringLiteral("Pedidos "));

  // The order tab.
  TabSheet_Itens = new QWidget;
  TabSheet_Itens->setObjectName(QStringLiteral("TabSheet_Itens"));
  auto* itens = new QVBoxLayout(TabSheet_Itens);
  auto* navegador = new QHBoxLayout;
  Inserir = botao(TabSheet_Itens, "Inserir", QStringLiteral("Inserir"));
  Alterar = botao(TabSheet_Itens, "Alterar", QStringLiteral("Alterar"));
  Gravar = botao(TabSheet_Itens, "Gravar", QStringLiteral("Gravar"));
  Deletar = botao(TabSheet_Itens, "Deletar", QStringLiteral("Deletar"));
  Cheques = botao(TabSheet_Itens, "Cheques", QStringLiteral("Cheques"));
  Atualizar = botao(TabSheet_Itens, "Atualizar", QStringLiteral("Atualizar"));
  Sair = botao(TabSheet_Itens, "Sair", QStringLiteral("Sair"));
  for (QPushButton* b : {Inserir, Alterar, Gravar, Deletar, Cheques, Atualizar, Sair}) navegador->addWidget(b);
  navegador->addStretch(1);
  bt_HistoricoCliente = botao(TabSheet_Itens, "bt_HistoricoCliente", QStringLiteral("Histórico do Cliente"));
  bt_Etiqueta = botao(TabSheet_Itens, "bt_Etiqueta", QStringLiteral("Etiqueta"));
  bt_ImprimirDebitos = botao(TabSheet_Itens, "bt_ImprimirDebitos", QStringLiteral("Imprimir Débitos"));
  for (QPushButton* b : {bt_HistoricoCliente, bt_Etiqueta, bt_ImprimirDebitos}) {
    navegador->addWidget(b);
    b->hide();
  }
  itens->addLayout(navegador);
  Panel_Dados = new QWidget(TabSheet_Itens);
  Panel_Dados->setObjectName(QStringLiteral("Panel_Dados"));
  auto* dados = new QVBoxLayout(Panel_Dados);
  auto* cliente = new QHBoxLayout;
  cliente->addWidget(new QLabel(QStringLiteral("CLIENTE"), Panel_Dados));
  EDIT_CLIENTE = edit(Panel_Dados, "EDIT_CLIENTE", 60);
  EDIT_CLIENTE->setToolTip(QStringLiteral("Nome ou Código"));
  cliente->addWidget(EDIT_CLIENTE, 1);
  cliente->addWidget(new QLabel(QStringLiteral("VENDEDOR"), Panel_Dados));
  EDIT_VENDEDOR = edit(Panel_Dados, "EDIT_VENDEDOR", 0);
  EDIT_VENDEDOR->setReadOnly(true);
  cliente->addWidget(EDIT_VENDEDOR);
  dados->addLayout(cliente);
  lb_Dependente = new QLabel(Panel_Dados);
  lb_Dependente->setObjectName(QStringLiteral("lb_Dependente"));
  lb_Dependente->hide();
  dados->addWidget(lb_Dependente);
  auto* placa = new QHBoxLayout;
  placa->addWidget(new QLabel(QStringLiteral("PLACA"), Panel_Dados));
  EDIT_PLACA = edit(Panel_Dados, "EDIT_PLACA", 8);
  placa->addWidget(EDIT_PLACA);
  placa->addWidget(new QLabel(QStringLiteral("REFERÊNCIA"), Panel_Dados));
  EDIT_REFERENCIA = edit(Panel_Dados, "EDIT_REFERENCIA", 20);
  placa->addWidget(EDIT_REFERENCIA);
  placa->addStretch(1);
  dados->addLayout(placa);
  Grid_RelacaoProd = new plat::DBGrid(Panel_Dados);
  Grid_RelacaoProd->setObjectName(QStringLiteral("Grid_RelacaoProd"));
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  Grid_RelacaoProd->setDataSource(Dts_ItensPedidoVenda);
  // The positions of these columns are a contract with the key handling. VaiParaColuna,
  // Grid_RelacaoProdColExit and Grid_RelacaoProdEnter know them by number: 2 is the unit price, 3
  // the quantity, 4 the unit discount, 6 the line total and 7 the tick. Inserting or moving a
  // column means changing those methods too.
  Grid_RelacaoProd->setColumns({{QStringLiteral("NUMORIGINAL"), 18, QStringLiteral("Nº ORIGINAL")},
                                {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")},
                                {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                                {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                {QStringLiteral("DESCONTOUNIT"), 8, QStringLiteral("DESC. UN")},
                                {QStringLiteral("VALORUNITARIOCDESC"), 10, QStringLiteral("VALOR")},
                                {QStringLiteral("VALORCDESC"), 10, QStringLiteral("TOTAL")},
                                {QStringLiteral("TENTARDESCONTOMAIOR"), 3, QStringLiteral("AN."), true}});
  // The line's price, quantity and unit discount are typed in their cells; the rest is shown.
  Grid_RelacaoProd->setCellEditing(true);
  for (const char* c : {"NUMORIGINAL", "DESCRICAO", "VALORUNITARIOCDESC", "VALORCDESC"})
    Grid_RelacaoProd->setCellReadOnly(QString::fromLatin1(c));
  dados->addWidget(Grid_RelacaoProd, 1);
  auto* linhas = new QHBoxLayout;
  bt_INSERIR = botao(Panel_Dados, "bt_INSERIR", QStringLiteral("Inserir &Produto"));
  bt_fecharOS = botao(Panel_Dados, "bt_fecharOS", QStringLiteral("&Encerrar Pré-Venda"));
  Panel_ItensNaoCad = new QWidget(Panel_Dados);
  Panel_ItensNaoCad->setObjectName(QStringLiteral("Panel_ItensNaoCad"));
  auto* naoCad = new QHBoxLayout(Panel_ItensNaoCad);
  naoCad->setContentsMargins(0, 0, 0, 0);
  bt_ItensPVNaoCad = botao(Panel_ItensNaoCad, "bt_ItensPVNaoCad", QStringLiteral("&Itens Não Cadastrados"));
  naoCad->addWidget(bt_ItensPVNaoCad);
  linhas->addWidget(bt_INSERIR);
  linhas->addWidget(Panel_ItensNaoCad);
  linhas->addStretch(1);
  linhas->addWidget(bt_fecharOS);
  dados->addLayout(linhas);
  // The totals and the general discount.
  auto* totais = new QHBoxLayout;
  auto rotulo = [this](const char* Nome) {
    auto* l = new QLabel(Panel_Dados);
    l->setObjectName(QString::fromLatin1(Nome));
    return l;
  };
  totais->addWidget(new QLabel(QStringLiteral("TOTAL BRUTO"), Panel_Dados));
  lb_TotalBruto = rotulo("lb_TotalBruto");
  totais->addWidget(lb_TotalBruto);
  totais->addWidget(new QLabel(QStringLiteral("SUBTOTAL"), Panel_Dados));
  lb_SubTotal = rotulo("lb_SubTotal");
  totais->addWidget(lb_SubTotal);
  totais->addWidget(new QLabel(QStringLiteral("DESC."), Panel_Dados));
  EDIT_DESCONTO = new plat::DBCurrencyEdit(Panel_Dados);
  EDIT_DESCONTO->setObjectName(QStringLiteral("EDIT_DESCONTO"));
  totais->addWidget(EDIT_DESCONTO);
  totais->addWidget(new QLabel(QStringLiteral("%"), Panel_Dados));
  EDIT_PORCENTAGEM = edit(Panel_Dados, "EDIT_PORCENTAGEM", 6);
  totais->addWidget(EDIT_PORCENTAGEM);
  totais->addWidget(new QLabel(QStringLiteral("DESC. TOTAL"), Panel_Dados));
  lb_DescontoTotal = rotulo("lb_DescontoTotal");
  totais->addWidget(lb_DescontoTotal);
  totais->addWidget(new QLabel(QStringLiteral("TOTAL A PAGAR"), Panel_Dados));
  EDIT_TOTALAPAGAR = edit(Panel_Dados, "EDIT_TOTALAPAGAR", 0);
  EDIT_TOTALAPAGAR->setReadOnly(true);
  totais->addWidget(EDIT_TOTALAPAGAR);
  totais->addStretch(1);
  dados->addLayout(totais);
  // The payment: form, terms, the panels of the kinds, the salesman.
  auto* pagamento = new QHBoxLayout;
  auto* escolhas = new QVBoxLayout;
  escolhas->addWidget(new QLabel(QStringLiteral("FORMA DE PAGAMENTO"), Panel_Dados));
  Dts_FormaPag = new plat::DataSource(&Q_FormaPag, this);
  LKP_FORMAPAG = new plat::DBLookupCombo(Panel_Dados);
  LKP_FORMAPAG->setObjectName(QStringLiteral("LKP_FORMAPAG"));
  LKP_FORMAPAG->setToolTip(QStringLiteral("Escolha a Forma de Pagamento"));
  LKP_FORMAPAG->setAllowClear(false);
  // The data field is not set here, because FormCreate chooses between CDFORMAPAG and
  // CDFORMAPAGDITO by a setting. Code that needs the chosen form later asks link()->fieldName()
  // for it.
  LKP_FORMAPAG->setDataSource(Dts_PedidoVenda);
  LKP_FORMAPAG->setLookup(Dts_FormaPag, QStringLiteral("CDFORMAPAG"), QStringLiteral("DESCRICAO"));
  escolhas->addWidget(LKP_FORMAPAG);
  escolhas->addWidget(new QLabel(QStringLiteral("PRAZO DE PAGAMENTO"), Panel_Dados));
  Dts_Prazos = new plat::DataSource(&Q_Prazos, this);
  LKP_PRAZO = new plat::DBLookupCombo(Panel_Dados);
  LKP_PRAZO->setObjectName(QStringLiteral("LKP_PRAZO"));
  LKP_PRAZO->setToolTip(QStringLiteral("Escolha o Prazo de Pagamento"));
  LKP_PRAZO->setDataSource(Dts_PedidoVenda);
  LKP_PRAZO->setDataField(QStringLiteral("CDPRAZO"));
  LKP_PRAZO->setLookup(Dts_Prazos, QStringLiteral("CDPRAZO"), QStringLiteral("DESCRICAO"));
  escolhas->addWidget(LKP_PRAZO);
  Dts_Vendedores = new plat::DataSource(&Q_Vendedores, this);
  LKP_VENDEDOR = new plat::DBLookupCombo(Panel_Dados);
  LKP_VENDEDOR->setObjectName(QStringLiteral("LKP_VENDEDOR"));
  LKP_VENDEDOR->setToolTip(QStringLiteral("VENDEDOR"));
  LKP_VENDEDOR->setDataSource(Dts_PedidoVenda);
  LKP_VENDEDOR->setDataField(QStringLiteral("CDFUNC"));
  LKP_VENDEDOR->setLookup(Dts_Vendedores, QStringLiteral("CDFUNC"), QStringLiteral("NOME"));
  escolhas->addWidget(LKP_VENDEDOR);
  EDIT_COMISSAO = edit(Panel_Dados, "EDIT_COMISSAO", 0);
  EDIT_COMISSAO->setReadOnly(true);
  escolhas->addWidget(EDIT_COMISSAO);
  escolhas->addStretch(1);
  pagamento->addLayout(escolhas);
  PainelPagamento = new TPainelPagamento(Panel_Dados);
  pagamento->addWidget(PainelPagamento, 1);
  dados->addLayout(pagamento);
  itens->addWidget(Panel_Dados, 1);
  Panel_Devolvidos = new QLabel(QStringLiteral("» ITENS DEVOLVIDOS DO PEDIDO"), TabSheet_Itens);
  Panel_Devolvidos->setObjectName(QStringLiteral("Panel_Devolvidos"));
  Panel_Devolvidos->hide();
  itens->addWidget(Panel_Devolvidos);
  bt_Alternar = botao(TabSheet_Itens, "bt_Alternar", QStringLiteral("&Alternar"));
  itens->addWidget(bt_Alternar);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens "));
  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  lb_UltimaGravacao = new QLabel(StatusBar1);
  lb_UltimaGravacao->setObjectName(QStringLiteral("lb_UltimaGravacao"));
  StatusBar1->addPermanentWidget(lb_UltimaGravacao);
  raiz->addWidget(StatusBar1);

  connect(BT_INSERIR_LISTA, &QPushButton::clicked, this, [this] { AdicionarClick(); });
  connect(Inserir, &QPushButton::clicked, this, [this] { AdicionarClick(); });
  connect(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(Atualizar, &QPushButton::clicked, this, [this] { AtualizarPedidoClick(); });
  connect(bt_HistoricoCliente, &QPushButton::clicked, this, [this] { HistoricoClienteClick(); });
  connect(bt_Etiqueta, &QPushButton::clicked, this, [this] { EtiquetaClick(); });
  connect(bt_ImprimirDebitos, &QPushButton::clicked, this, [this] { ImprimirDebitosClick(); });
  // textChanged also fires when code sets the text, so loading an order shows the three buttons as
  // typing does. They depend on the text alone; their handlers work from the CDCLIENTE of the
  // order, not from the name in the box.
  connect(EDIT_CLIENTE, &QLineEdit::textChanged, this, [this](const QString& t) {
    for (QPushButton* b : {bt_HistoricoCliente, bt_Etiqueta, bt_ImprimirDebitos}) b->setVisible(!t.isEmpty());
  });
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(bt_fecharOS, &QPushButton::clicked, this, [this] { ConfirmaGravacao(); });
  connect(Deletar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Cheques, &QPushButton::clicked, this, [this] { ChequesClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(bt_INSERIR, &QPushButton::clicked, this, [this] { bt_INSERIRClick(); });
  connect(bt_ItensPVNaoCad, &QPushButton::clicked, this, [this] { bt_ItensPVNaoCadClick(); });
  connect(gridPedidoVendas, &plat::DataGrid::rowDoubleClicked, this, [this] { gridPedidoVendasDblClick(); });
  connect(Grid_RelacaoProd, &plat::DataGrid::rowDoubleClicked, this, [this] { Grid_RelacaoProdDblClick(); });
  // Leaves the order tab for the list only in cheque mode ('C'); from any other state it shows the
  // order tab. While an order is in edit it does nothing.
  connect(bt_Alternar, &QPushButton::clicked, this, [this] {
    if (Editando) return;
    PageControl1->setActivePage(PageControl1->activePage() == TabSheet_Itens && ModoPedido == QLatin1Char('C')
                                    ? TabSheet_Pedidos
                                    : TabSheet_Itens);
  });
  // The number edit takes digits only.
  connect(edit_numero, &QLineEdit::textEdited, this, [this](const QString& t) {
    // setText does not send textEdited, so putting the cleaned digits back does not call this
    // handler again.
    const QString d = SoNumeros(t);
    if (d != t) edit_numero->setText(d);
  });
  MaiusculasAoDigitar(EDIT_CLIENTE);
  MaiusculasAoDigitar(edit_BuscaCliente);
  // textEdited reports the user's typing only. EDIT_CLIENTEChange can therefore restore the old
  // name with setText without being called again, and loading an order does not run its refusals.
  connect(EDIT_CLIENTE, &QLineEdit::textEdited, this, [this] { EDIT_CLIENTEChange(); });
  EDIT_CLIENTE->installEventFilter(this);
  edit_BuscaCliente->installEventFilter(this);
  // eventFilter turns the focus changes of these controls into the enter and exit rules of the
  // general discount.
  for (QWidget* w : std::initializer_list<QWidget*>{EDIT_DESCONTO, EDIT_PORCENTAGEM, EDIT_TOTALAPAGAR, LKP_FORMAPAG})
    w->installEventFilter(this);
  // QComboBox sends activated when the user picks an entry, even the one already chosen, and not
  // when the dataset moves the chooser. LKP_FORMAPAGCloseUp therefore compares with
  // formaEscolhida_ before it clears any amount.
  connect(LKP_FORMAPAG, &QComboBox::activated, this, [this] { LKP_FORMAPAGCloseUp(); });
  connect(LKP_PRAZO, &QComboBox::activated, this, [this] { LKP_PRAZOCloseUp(); });
  connect(LKP_VENDEDOR, &QComboBox::activated, this, [this] { LKP_VENDEDORCloseUp(); });
  connect(PainelPagamento, &TPainelPagamento::PagamentoAlterado, this, [this] { PagamentoAlterado(); });
  connect(PainelPagamento, &TPainelPagamento::FimDoPagamento, this, [this] { FimDoPagamento(); });
  PageControl1->setChangingHandler([this](bool& permite) {
    if (Editando && PageControl1->activePage() == TabSheet_Itens) {
      plat::ShowWarning(QStringLiteral("Os dados estão sendo alterados no momento!\rGrave o pedido primeiramente."));
      permite = false;
    }
  });
  Tb_ItensPedidoVenda.AfterScroll = [this](plat::ClientDataSet&) { Tb_ItensPedidoVendaAfterScroll(); };
  // While an order is in edit, moves of the header dataset must not reload the controls and reopen
  // the lines the user is working on. Methods that need the reload during an edit call
  // Tb_PedidoVendaAfterScroll themselves.
  Tb_PedidoVenda.AfterScroll = [this](plat::ClientDataSet&) {
    if (!Editando) {
      Tb_PedidoVendaAfterScroll();
      HabilitaAlterar();
    }
  };
}

// Reads one setting as trimmed text, so a padded CHAR column still equals "S". No main form, a
// closed configuration or an unknown column gives an empty text, and a test for "S" then counts
// the option as off.
QString TFrmPedidoVenda::Config(const char* Coluna) const {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QString::fromLatin1(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

void TFrmPedidoVenda::FormCreate() {
  // 1. The open cash day dates the order.
  const std::optional<QDate> caixa = ExigeCaixaAberto(Conexao(), TMomentoCaixa::Pedido);
  if (!caixa) {
    // Without an open cash day the rest of the set-up is skipped: DataCaixa is not taken and the
    // payment forms stay closed. The tag of -1 is the mark left for whoever created the window.
    setTag(-1);
    return;
  }
  DataCaixa = *caixa;
  // 2. The day beside the clock; the payment forms; the order's data disabled.
  lb_DataCaixa->setText(DataCaixa.toString(QStringLiteral("dd/MM/yy")));
  Q_FormaPag.Open();
  Panel_Dados->setEnabled(false);
  // 3. Average-stock orders: the typed lines and a red title.
  ModoEstoqueMedio = PedidoEstoqueMedio;
  // ModoEstoqueMedio was copied from the global PedidoEstoqueMedio just above. Whoever opens an
  // average-stock order must raise that global before creating the window and can lower it again
  // afterwards.
  Panel_ItensNaoCad->setVisible(ModoEstoqueMedio);
  lb_tit->setStyleSheet(ModoEstoqueMedio ? QStringLiteral("color: red") : QStringLiteral("color: white"));
  // 4. The supervisor gate.
  SupervisorExigido = Config("USABLOQ_SUPERSENHA") == QLatin1String("S");
  // The payment-form chooser edits the stated form when every order is stored with form 5; the
  // salesman chooser and the commission as the settings say.
  LKP_FORMAPAG->setDataField(Config("USA_FORMAPAGDITO_PEDIDO") == QLatin1String("S") ? QStringLiteral("CDFORMAPAGDITO")
                                                                                     : QStringLiteral("CDFORMAPAG"));
  LKP_VENDEDOR->setVisible(Config("MUDA_VENDEDOR_PEDIDO_VENDA") == QLatin1String("S"));
  EDIT_COMISSAO->setVisible(Config("USA_COMISSAO_VENDEDOR_PV") == QLatin1String("S"));
  // The window is not on the screen yet, so isVisible() would be false for each control.
  // isVisibleTo(this) tells whether the chooser will show once the window does.
  if (LKP_VENDEDOR->isVisibleTo(this)) {
    try {
      Q_Vendedores.Open();
    } catch (const plat::DbError&) {
      // A schema without job functions offers no salesman to choose.
    }
  }
  // 8. The plate and the reference.
  const bool placa = FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Pedido_Venda_UsaPlaca")) == QLatin1String("S");
  const bool referencia =
      FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Pedido_Venda_UsaReferencia")) == QLatin1String("S");
  // Hiding the plate also changes the flow of Enter: EDIT_CLIENTEKeyPressEnter goes from the
  // customer to the plate when it is visible, and straight to the first line when it is not.
  EDIT_PLACA->setVisible(placa);
  EDIT_REFERENCIA->setVisible(referencia);
  edit_BuscaReferencia->setVisible(referencia);
  // 9. The colours.
  AplicaSkin(this);
  EntraNavegacao();
}

// ---------------------------------------------------------------------------------------------
// Entry points

void TFrmPedidoVenda::AbrePedidoVenda() {
  // Remembered now because PainelPedidoAberto is a global that its caller clears again. An order
  // opened from the panel of open orders brings that panel back when the window closes
  // (formClose).
  fechandoDoPainel_ = PainelPedidoAberto != 0;
  // 1. The form holds one order.
  const int lista = PageControl1->indexOf(TabSheet_Pedidos);
  if (lista >= 0) PageControl1->removeTab(lista);
  PageControl1->setTabText(PageControl1->indexOf(TabSheet_Itens), QStringLiteral("Pré-Vendas"));
  // 2. The order of the panel (none for a new one).
  ModoPedido = QLatin1Char('V');
  // The command text is set again by key because AbreLista replaces it with the text of a search.
  // The parameter is 0 for a new order, which leaves the dataset open and empty.
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetCommandText(QString::fromLatin1(kPedido));
  Tb_PedidoVenda.ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = PainelPedidoAberto;
  Tb_PedidoVenda.Open();
  PageControl1->setActivePage(TabSheet_Itens);
  if (!Tb_PedidoVenda.IsEmpty()) {
    Tb_PedidoVendaAfterScroll();
    if (Tb_PedidoVenda.FieldByName(QStringLiteral("VELHO")).AsString() == QLatin1String("O")) ModoEstoqueMedio = true;
  }
  // 3. Driven by another subsystem.
  if (ModoAutomatico) {
    // The driving subsystem finds the order loaded, marked as altered and closed, and with both
    // grants given. The window returns here without entering edit state and without the checks and
    // the supervisor question of AlterarClick.
    AlterandoPedido = true;
    AlterandoEncerrado = true;
    LiberadoNestePedido = true;
    LiberadoSuperSenha = true;
    return;
  }
  // 4. Alter the panel's order, or a new one.
  if (PainelPedidoAberto != 0)
    AlterarClick();
  else
    NovoPedido();
}

void TFrmPedidoVenda::ModoEncerrados() {
  BT_INSERIR_LISTA->setEnabled(false);
  Inserir->setEnabled(false);
  // Set before the search, because loading a row reopens its details and ReabreDetalhes opens the
  // returned lines only in mode 'D'.
  ModoPedido = QLatin1Char('D');
  Panel_Devolvidos->show();
  PageControl1->setActivePage(TabSheet_Pedidos);
  // The first list goes back seven days from the open cash day: with the day at 10/03 it starts on
  // 03/03. Orders after that start are included without an upper bound.
  const QDate inicio = DataCaixa.addDays(-7);
  edit_DataInicial->setText(inicio.toString(QStringLiteral("dd/MM/yyyy")));
  BuscaPorData(inicio);
  edit_numero->setFocus();
  lb_tit->setText(QStringLiteral("PEDIDOS ENCERRADOS"));
}

// Turns the window into the list of closed orders with cheques still open. ModoPedido has to be
// 'C' before BuscaTodos, since AbreLista adds the cheque condition by it. The insert button of the
// list becomes "Cheques", and AdicionarClick sends it to ChequesClick in this mode.
void TFrmPedidoVenda::ModoChequesPedido() {
  BT_INSERIR_LISTA->setText(QStringLiteral("Che&ques"));
  Inserir->setEnabled(false);
  ModoPedido = QLatin1Char('C');
  PageControl1->setActivePage(TabSheet_Pedidos);
  BuscaTodos();
  edit_numero->setFocus();
  lb_tit->setText(QStringLiteral("CHEQUES"));
}

// Condicao is added behind an existing WHERE, so it has to be empty or begin with " AND", and each
// name in Parametros has to occur in it. What the user typed travels as a parameter value and not
// as SQL text. Only orders with EFETIVADO 'S' are listed.
void TFrmPedidoVenda::AbreLista(const QString& Condicao, const plat::Params& Parametros) {
  QString sql = QStringLiteral("SELECT PV.* FROM PEDIDOVENDA PV WHERE PV.EFETIVADO = 'S'") + Condicao;
  if (ModoPedido == QLatin1Char('C')) sql += QString::fromLatin1(kChequesAbertos);
  sql += QStringLiteral(" ORDER BY PV.CDPEDIDOVENDA DESC");
  try {
    Tb_PedidoVenda.Close();
    Tb_PedidoVenda.SetCommandText(sql);
    for (const plat::Param& p : Parametros) Tb_PedidoVenda.ParamByName(QString::fromStdString(std::string(p.name))) = p.value;
    Tb_PedidoVenda.Open();
  } catch (const std::exception&) {
    // A search that fails leaves the list closed.
    Tb_PedidoVenda.Close();
    return;
  }
  // The focus moves to the grid only when something was found; after an empty search the user
  // stays in the search box and can type again.
  if (!Tb_PedidoVenda.IsEmpty() && gridPedidoVendas->isEnabled()) gridPedidoVendas->setFocus();
}

void TFrmPedidoVenda::BuscaPorData(const QDate& Inicio) {
  AbreLista(QStringLiteral(" AND PV.DATA >= :PDATA"), {{"PDATA", Inicio}});
}
// The search loads the order and, through the scroll, its details; the tab is shown after that.
// AbreLista finds closed orders only, so the number of an open order leaves the tab without a row.
void TFrmPedidoVenda::MostraItensDoPedido(int Numero) {
  BuscaPorNumero(Numero);
  PageControl1->setActivePage(TabSheet_Itens);
}

void TFrmPedidoVenda::BuscaPorNumero(int Numero) {
  AbreLista(QStringLiteral(" AND PV.CDPEDIDOVENDA = :PCDPEDIDOVENDA"), {{"PCDPEDIDOVENDA", Numero}});
}
void TFrmPedidoVenda::BuscaPorCliente(const QString& Texto) {
  // STARTING WITH compares from the first character of the name, so a word from the middle of a
  // name finds nothing. The search box turns the typing into capitals.
  AbreLista(QStringLiteral(" AND PV.NOMECLIENTE STARTING WITH :PNOMECLIENTE"), {{"PNOMECLIENTE", Texto}});
}
void TFrmPedidoVenda::BuscaPorReferencia(const QString& Texto) {
  AbreLista(QStringLiteral(" AND PV.NUMREFERENCIA = :PNUMREFERENCIA"), {{"PNUMREFERENCIA", Texto}});
}
void TFrmPedidoVenda::BuscaTodos() { AbreLista(QString(), {}); }

// An empty number passes the focus on to the customer search. A text that is no valid int is
// searched as 0, which replaces the previous list instead of leaving it there as if it were the
// answer.
void TFrmPedidoVenda::Edit_numeroKeyPress() {
  const QString t = edit_numero->text().trimmed();
  if (t.isEmpty()) {
    edit_BuscaCliente->setFocus();
    return;
  }
  bool ok = false;
  const int n = t.toInt(&ok);
  BuscaPorNumero(ok ? n : 0);
}

void TFrmPedidoVenda::gridPedidoVendasDblClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  if (ModoPedido == QLatin1Char('C')) {
    ChequesClick();
    return;
  }
  // Loads the controls from the row again before the tab appears. In cheque mode the method has
  // returned already, with the cheque dialog as its only action.
  Tb_PedidoVendaAfterScroll();
  PageControl1->setActivePage(TabSheet_Itens);
}

// Reads the lines and the typed lines of the current header row again. Without a row it binds 0,
// so both datasets end up open and empty, and callers can test IsEmpty or append at once. Changes
// still cached in the two datasets are lost with the Close.
void TFrmPedidoVenda::ReabreDetalhes() {
  const plat::Value numero = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()
                                 ? Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue()
                                 : plat::Value(0);
  for (plat::ClientDataSet* ds : {&Tb_ItensPedidoVenda, &Tb_ItensPVNaoCad}) {
    ds->Close();
    ds->ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = numero;
    ds->Open();
  }
  if (ModoPedido == QLatin1Char('D')) {
    try {
      Tb_ItensDevolvidos.Close();
      Tb_ItensDevolvidos.ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = numero;
      Tb_ItensDevolvidos.Open();
    } catch (const plat::DbError&) {
      // The returns' lines are kept by the returns of the sales subsystem.
    }
  }
}

// Copies the header row into the controls and reloads what hangs on it: lines, customer, title,
// totals and, for a single order, the payment panel. Without a row the details are emptied and the
// controls keep their text, which is why CancelarClick clears the customer box itself.
void TFrmPedidoVenda::Tb_PedidoVendaAfterScroll() {
  ReabreDetalhes();
  if (Tb_PedidoVenda.IsEmpty()) return;
  const bool encerrado = Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() == QLatin1String("S");
  EDIT_CLIENTE->setText(Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString());
  ClienteAtual = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  Tb_Cliente.Close();
  Tb_Cliente.ParamByName(QStringLiteral("PCDCLIENTE")) = ClienteAtual;
  Tb_Cliente.Open();
  // An order without a stored percentage shows "0", not an empty box.
  const plat::Field& porc = Tb_PedidoVenda.FieldByName(QStringLiteral("PORCENTAGEM_DESCONTO"));
  EDIT_PORCENTAGEM->setText(porc.IsNull() ? QStringLiteral("0") : porc.AsString());
  bt_fecharOS->setText(encerrado ? QStringLiteral("Pré-Venda Encerrada") : QStringLiteral("&Encerrar Pré-Venda"));
  bt_fecharOS->setEnabled(!encerrado);
  const QString dependente = Tb_PedidoVenda.FieldByName(QStringLiteral("NOMEDEPENDENTE")).AsString();
  lb_Dependente->setText(QStringLiteral("DEPEND.: ") + dependente);
  lb_Dependente->setVisible(!dependente.isEmpty());
  // Both remembered texts take the loaded name, so leaving the customer box without typing counts
  // neither as a new entry nor as a change of customer.
  TextoClienteEntrada = TextoClienteEscolhido = EDIT_CLIENTE->text();
  AtualizaTitulo();
  MostraTotais();
  // Laying the panel out can write to the order, because SelecionaPrazos may replace the payment
  // term and apply the header. It is therefore kept to mode 'V' and does not run while a list of
  // closed orders is scrolled.
  if (ModoPedido == QLatin1Char('V')) MontaPainelPagamento();
  if (!Editando) Cheques->setEnabled(HabilitaCheques());
}

// ---------------------------------------------------------------------------------------------
// New order, states, title

void TFrmPedidoVenda::AdicionarClick() {
  if (ModoPedido == QLatin1Char('C')) {
    ChequesClick();
    return;
  }
  NovoPedido();
}

// Creates the order in the database before the user types anything: the keys come from two stored
// procedures, the row is filled, posted and applied, and only then does the window enter edit
// state. An abandoned new order is thus a real row, and CancelarClick has to delete it.
void TFrmPedidoVenda::NovoPedido() {
  // 1. A new order row with its order number and receipt key.
  EDIT_CLIENTE->clear();
  EDIT_PLACA->clear();
  EDIT_REFERENCIA->clear();
  PageControl1->setActivePage(TabSheet_Itens);
  const plat::Value numero = Conexao().execute("EXECUTE PROCEDURE INCREMENTA_PEDIDOVENDA").outputs["CODIGO"];
  const plat::Value recebimento = Conexao().execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
  // A window opened by the menu may have a closed dataset here; Append needs an open one.
  if (!Tb_PedidoVenda.Active()) Tb_PedidoVenda.Open();
  Tb_PedidoVenda.Append();
  auto campo = [this](const char* n) -> plat::Field& { return Tb_PedidoVenda.FieldByName(QString::fromLatin1(n)); };
  campo("CDPEDIDOVENDA").SetValue(numero);
  campo("CDRECEBIMENTO").SetValue(recebimento);
  // 2. Date, time and zero totals.
  campo("DATA").SetValue(plat::Value(DataCaixa));
  campo("HORA").SetValue(plat::Value(plat::Clock::Time()));
  // The amounts start at zero because the line methods add to and subtract from them instead of
  // setting them.
  for (const char* n : {"VALORTOTAL", "VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMCARTAO", "VALOREMNOTA", "DESCONTO",
                        "VALORTOTALPRODUTOS", "VALORCDESC", "DESCONTOTOTAL", "VALORTOTALPRODSEMPMIN"})
    campo(n).SetAsDecimal(plat::Decimal());
  campo("QUANTIDADEITENS").Clear();
  campo("DESCONTOMAXIMO").Clear();
  // The cost is kept as coded text. Even zero is coded with the CRIPTOGRAFIA_PRECOCUSTO setting,
  // as CustoDoPedido decodes the field before adding to it.
  campo("PRECOCUSTO_CRIPT").SetAsString(CodificaPreco(Config("CRIPTOGRAFIA_PRECOCUSTO"), plat::Decimal()));
  // 3. The payment form numbered 1.
  if (Q_FormaPag.Active() && Q_FormaPag.Locate(QStringLiteral("NUMERO"), plat::Value(1))) {
    // Both form fields get the same start value, since the chooser edits one or the other
    // depending on a setting. If no form has number 1, both stay empty and the user must choose.
    campo("CDFORMAPAG").SetValue(Q_FormaPag.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue());
    campo("CDFORMAPAGDITO").SetValue(Q_FormaPag.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue());
  }
  // 4. State and salesman.
  campo("EFETIVADO").SetAsString(QStringLiteral("N"));
  campo("JAIMPRESSO").SetAsString(QStringLiteral("N"));
  campo("CDFUNC").SetAsInteger(CdFuncLogado);
  // Salesman and typist start as the logged employee. LKP_VENDEDOR changes CDFUNC only, so
  // CDDIGITADOR goes on telling who typed the order.
  campo("CDDIGITADOR").SetAsInteger(CdFuncLogado);
  // 5. Delivered.
  if (FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("PedidoVenda_Usa_Entrega")) == QLatin1String("S"))
    campo("ENTREGUE").SetAsString(Config("PEDIDOENTREGUE") == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
  // 6. The salesman's commission class, when it is active.
  campo("COMISSAOVENDEDOR").SetAsDecimal(ComissaoDoVendedor(CdFuncLogado));
  // 7. Line discounts as percentages or amounts.
  campo("TIPOS_DESCONTOS_PC_VL")
      .SetAsString(Config("DESCONTO_VP_ITEM_NORVANE") == QLatin1String("P") ? QStringLiteral("VP") : QStringLiteral("VV"));
  // 8. Average stock.
  if (ModoEstoqueMedio) campo("VELHO").SetAsString(QStringLiteral("O"));
  // 9. The row exists in the database at once.
  Tb_PedidoVenda.Post();
  // Writes the posted row to the database. From here on the lines can refer to the order by its
  // number.
  GravaAlteracoes(Tb_PedidoVenda);
  ClienteAtual = 0;
  Tb_Cliente.Close();
  TextoClienteEntrada.clear();
  TextoClienteEscolhido.clear();
  ReabreDetalhes();
  // AlterandoPedido has to be down before the next calls. MostraVendedor then shows the logged
  // employee instead of reading the header, and EntraEdicao enables "Deletar", which is meant for
  // orders not yet saved.
  AlterandoPedido = false;
  AlterandoEncerrado = false;
  MostraVendedor();
  EntraEdicao();
  // A supervisor's grant belongs to one order, so whatever the previous order was allowed ends
  // here.
  LiberadoSuperSenha = false;
  LiberadoNestePedido = false;
  // Zero trackers mean that no line holds stock yet; a value left from the previous order would be
  // counted as stock taken by the first line of this one.
  ProdutoAnterior = GradeAnterior = 0;
  QuantidadeAnterior = QuantidadeAntesTroca = plat::Decimal();
  DescontoGeralRecusado = DescontoGeralInvalido = false;
  TotalNoInicioDaAlteracao = plat::Decimal();
  EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  AtualizaTitulo();
  MostraTotais();
  // Comes after the state is reset, because it selects the terms, lays out the kinds and notes the
  // payment form against which a later choice is compared.
  MontaPainelPagamento();
  EDIT_CLIENTE->setFocus();
}

// Brings a stored order into edit. Pending stock is returned first, then come the two refusals,
// and only after them does the header go into edit, so a refused alteration leaves the header as
// it was. The flags are set before EntraEdicao and MostraVendedor, which read them.
void TFrmPedidoVenda::AlterarClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const plat::Value numero = Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue();
  // The stock a workstation that died took for lines of this order it never stored goes back first.
  DevolveEstoquePendenteDoDocumento(Conexao(), DocumentoPedido(int(numero.asInt())));
  // 1. A receivable paid in part, paid or billed blocks it.
  if (Conexao().queryOne("SELECT N.CDNOTA FROM NOTA N WHERE N.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND "
                         "((N.FALTA < N.VALOR) OR (N.PAGO = 'S') OR (NOT (N.CDFATURA IS NULL)))",
                         {{"PCDPEDIDOVENDA", numero}})) {
    plat::ShowError(QStringLiteral("O pedido não pode ser alterado porque a nota referente a ele já foi paga ou faturada!"));
    return;
  }
  // 2. A closed order, as stored, needs the supervisor.
  const bool encerrado =
      Conexao().scalar("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA", {{"PCDPEDIDOVENDA", numero}})
          .asString()
          .trimmed() == QLatin1String("S");
  // Lowered before the gate: only a grant given now counts, and PedeSuperSenha raises it again
  // when the supervisor agrees.
  LiberadoNestePedido = false;
  // The && stops at an open order, which opens without a question. The log text carries the order
  // number and at most 25 characters of the customer's name.
  if (encerrado &&
      !PedeSuperSenha(6, QStringLiteral("PEDIDO ENCERRADO!"),
                      QStringLiteral("ALTEROU PEDIDO VENDA Nº:") + numero.asString() + QStringLiteral(" CLIENTE: ") +
                          Esquerda(Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(), 25)))
    return;
  // 3. The header in edit, with the customer's current name.
  const int cliente = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  Tb_PedidoVenda.Edit();
  // A header without a customer code keeps the name it has. With a code, the name stored in
  // CLIENTE today replaces the one copied when the order was made; if that customer row is gone,
  // the old name stays.
  if (cliente != 0) {
    const auto nome =
        Conexao().queryOne("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE", {{"PCDCLIENTE", cliente}});
    if (nome) Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).SetValue((*nome)[0]);
  }
  // 4. Lines, typed lines, terms, payment kinds and panels, title.
  Tb_PedidoVendaAfterScroll();
  // 5. The alteration's state.
  AlterandoPedido = true;
  AlterandoEncerrado = encerrado;
  PageControl1->setActivePage(TabSheet_Itens);
  EntraEdicao();
  MostraVendedor();
  ClienteAtual = cliente;
  // 6. From the first line; the total when the alteration began.
  LiberadoSuperSenha = false;
  DescontoGeralRecusado = DescontoGeralInvalido = false;
  Tb_ItensPedidoVenda.First();
  // ConfereDescontoMaximo receives this total, so it can compare the order with what it was worth
  // when the alteration began.
  TotalNoInicioDaAlteracao = Campo(Tb_PedidoVenda, "VALORTOTAL");
  // 7. Line discounts as percentages or amounts.
  if (plat::Field* d = Tb_ItensPedidoVenda.FindField(QStringLiteral("DESCONTOUNIT")))
    d->SetDisplayFormat(Tb_PedidoVenda.FieldByName(QStringLiteral("TIPOS_DESCONTOS_PC_VL")).AsString().mid(1, 1) ==
                                QLatin1String("P")
                            ? QStringLiteral("##0.00%")
                            : QStringLiteral("#,##0.00"));
  // 8. A closed order keeps its payment form.
  LKP_FORMAPAG->setEnabled(!encerrado);
  Grid_RelacaoProd->setFocus();
}

// An order can be altered when it is dated on the open cash day and was not returned; a closed one
// needs mode 'D' as well. The compact rule then widens this to any date for orders with payment
// form 5, but still not for a returned one.
void TFrmPedidoVenda::HabilitaAlterar() {
  bool habilita = false;
  if (Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()) {
    const QString efetivado = Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString().trimmed();
    const bool devolvido = Tb_PedidoVenda.FieldByName(QStringLiteral("DEVOLVIDO")).AsString().trimmed() == QLatin1String("S");
    if (!(efetivado == QLatin1String("S") && ModoPedido != QLatin1Char('D')))
      habilita = Tb_PedidoVenda.FieldByName(QStringLiteral("DATA")).AsDate() == DataCaixa && !devolvido;
    // The compact edition (and one shop) alters any order of the stated-form stand-in.
    const bool compacta = ClienteEspecifico == QLatin1String("BRAVELO") || (FrmPrincipal && FrmPrincipal->VersaoCompacta);
    if (compacta && !devolvido && Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).AsInteger() == 5) habilita = true;
  }
  Alterar->setEnabled(habilita);
  // The bar lists the keys of the enabled buttons, so it is rebuilt after Alterar got its state.
  StatusBar1->setPanels(AtalhosVisiveis());
}

void TFrmPedidoVenda::AtualizarPedidoClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // The order of the last save (the shown one when this window has not saved yet), by parameter.
  const int numero = NumeroUltimaGravacao != 0
                         ? NumeroUltimaGravacao
                         : int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger());
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetCommandText(QString::fromLatin1(kPedido));
  Tb_PedidoVenda.ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = numero;
  Tb_PedidoVenda.Open();
  // The order is read again by its key and goes through all the checks of AlterarClick, including
  // the question for a closed order.
  AlterarClick();
}

void TFrmPedidoVenda::GravarClick() {
  // The save routine does it all (UGravacaoPedido); the window gives it its record.
  if (!Editando) return;
  // Noted before the save and kept whatever its outcome; AtualizarPedidoClick reopens this number
  // even if the user has moved on to another row.
  NumeroUltimaGravacao = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger());
  TGravacaoPedido G;
  // G keeps a pointer to this record, so both are locals of the same scope and live until the save
  // returns.
  TPagamentoPedido Pagamento;
  PreencheGravacao(G, Pagamento);
  const TResultadoGravacaoPedido r = GravaPedidoVenda(G);
  if (r.Gravado)
    lb_UltimaGravacao->setText(
        r.Encerrado ? QStringLiteral("Pré-venda Nº %1 encerrada").arg(NumeroUltimaGravacao)
                    : QStringLiteral("Pré-venda Nº %1 gravada em aberto (Vendas » Pré-Vendas em Aberto)").arg(NumeroUltimaGravacao));
  if (r.CaixaFechado && G.DataCaixa != DataCaixa) {
    // The day was closed elsewhere: the window works on the open day read again.
    DataCaixa = G.DataCaixa;
    lb_DataCaixa->setText(DataCaixa.toString(QStringLiteral("dd/MM/yy")));
  }
  // The choice to close the order is good for one save. ConfirmaGravacao sets it just before, and
  // a later plain save must not inherit it.
  EncerrarAoGravar = false;
}

void TFrmPedidoVenda::MostraVendedor() {
  // An altered order shows its own salesman, a new one the logged employee. Callers must have set
  // AlterandoPedido before calling.
  const int func = AlterandoPedido ? int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDFUNC")).AsInteger()) : CdFuncLogado;
  const plat::Value nome = Conexao().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", func}});
  EDIT_VENDEDOR->setText(nome.asString());
}

void TFrmPedidoVenda::AtualizaTitulo() {
  QString t = QStringLiteral("Pré-Vendas");
  if (!EDIT_CLIENTE->text().isEmpty() && Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty())
    t += QStringLiteral(" - ") + Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString();
  setCaption(t);
  // The main form finds the window by its tag in its list. A window without a positive tag, such
  // as one whose set-up stopped at the cash day, changes only its own caption.
  if (FrmPrincipal && tag() > 0) FrmPrincipal->RenomeiaJanela(tag(), t);
}

void TFrmPedidoVenda::EntraEdicao() {
  Editando = true;
  Panel_Dados->setEnabled(true);
  Gravar->setEnabled(true);
  Inserir->setEnabled(false);
  Alterar->setEnabled(false);
  // An order that was saved before cannot be deleted from here; deleting is how a new one is
  // abandoned.
  Deletar->setEnabled(!AlterandoPedido);
  Atualizar->setEnabled(false);
  StatusBar1->setPanels(AtalhosVisiveis());
}

// The counterpart of EntraEdicao, also used at the end of FormCreate. HabilitaAlterar comes last
// because it decides the state of Alterar and then builds the status bar from the final state of
// the buttons.
void TFrmPedidoVenda::EntraNavegacao() {
  Editando = false;
  Panel_Dados->setEnabled(false);
  Gravar->setEnabled(false);
  Deletar->setEnabled(false);
  const bool lista = ModoPedido == QLatin1Char('C') || ModoPedido == QLatin1Char('D');
  Inserir->setEnabled(!lista);
  const bool temPedido = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty();
  Atualizar->setEnabled(temPedido && UsuarioMaster != QLatin1String("S"));
  Cheques->setEnabled(HabilitaCheques());
  // AlterarClick locks the form chooser for a closed order; the lock has to be taken off again for
  // the next one.
  LKP_FORMAPAG->setEnabled(true);
  HabilitaAlterar();
}

// Builds the key hints from the same button states and the same Editando flag that formKeyDown
// tests, so a key shown here is one that does something. A new shortcut has to be added in both
// places.
QStringList TFrmPedidoVenda::AtalhosVisiveis() const {
  QStringList t;
  if (!Editando) {
    if (Inserir->isEnabled()) t << QStringLiteral("<F4> Inserir");
    if (Alterar->isEnabled()) t << QStringLiteral("<F5> Alterar");
  } else {
    t << QStringLiteral("<F7> Gravar");
    if (Deletar->isEnabled()) t << QStringLiteral("<F8> Cancelar");
    t << QStringLiteral("<F9> Encerrar");
  }
  if (Cheques->isEnabled()) t << QStringLiteral("<F10> Cheques");
  if (Editando) {
    t << QStringLiteral("<Ctrl + F11> Super Senha") << QStringLiteral("<Ctrl + Del> Apagar Item");
    t << (Grid_RelacaoProd->hasFocus() ? QStringLiteral("<Ctrl + Enter> Totais") : QStringLiteral("<Ctrl + Enter> Produtos"));
    t << QStringLiteral("<Ctrl + F10> - Busca por Impressão Digital");
    // How a line changes: its quantity is typed in its cell, its product is picked again.
    t << QStringLiteral("Digite na QUANT. (ou duplo clique): Alterar Quantidade")
      << QStringLiteral("<Espaço> (ou duplo clique no produto): Trocar Produto");
  } else {
    t << QStringLiteral("<F12> Imprimir");
  }
  return t;
}

void TFrmPedidoVenda::ChequesClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  // The dialog works on this window's datasets and controls.
  FrmPedidoAtual = this;
  // The dialog takes name, document and datasets through chamadorCheque_, so the customer of the
  // selected row is loaded first; the list may have moved since the customer was last read.
  ClienteAtual = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  Tb_Cliente.Close();
  Tb_Cliente.ParamByName(QStringLiteral("PCDCLIENTE")) = ClienteAtual;
  Tb_Cliente.Open();
  // Cheques belong to a closed order. For an open one the method ends quietly, since the button is
  // normally disabled by HabilitaCheques.
  if (Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() != QLatin1String("S")) return;
  if (!tb_Banco.Active()) tb_Banco.Open();
  if (!Tb_SituacaoCheque.Active()) Tb_SituacaoCheque.Open();
  LancaChequesDoPedido(*chamadorCheque_);
  // The list of open cheques no longer holds an order whose cheques were closed.
  if (ModoPedido == QLatin1Char('C') &&
      Tb_PedidoVenda.FieldByName(QStringLiteral("CHEQUESENCERRADO")).AsString() == QLatin1String("S"))
    BuscaTodos();
}

// ---------------------------------------------------------------------------------------------
// "Deletar" and closing

bool TFrmPedidoVenda::DeletaPedido() {
  const plat::Value numero = Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue();
  // Both values are read before the work starts, because the order's row is gone by the time later
  // steps would need them.
  const bool medio = UsaEstoqueMedio();
  // The stock the lines took since their last save goes back, and the order goes (its lines and
  // typed lines with it), in one unit: a failure halfway gives back nothing for lines that stay.
  ReabreDetalhes();
  try {
    // On an update conflict the whole block runs again. It can be repeated because it only reads
    // the line dataset, starts each time from the first line and raises PercorrendoLinhas itself.
    plat::retryOnUpdateConflict(Conexao(), TentativasMovimentacaoEstoque, [&](plat::Connection& c) {
      PercorrendoLinhas = true;
      for (Tb_ItensPedidoVenda.First(); !Tb_ItensPedidoVenda.Eof(); Tb_ItensPedidoVenda.Next()) {
        // The difference is what the line took and has not saved. A line saved with 5 and now at 8
        // gives back 3; one lowered from 5 to 2 gives -3, which takes those 3 out again. A new
        // line has QUANTANTERIOR 0 and returns its whole quantity.
        const plat::Decimal q = Campo(Tb_ItensPedidoVenda, "QUANTIDADE") - Campo(Tb_ItensPedidoVenda, "QUANTANTERIOR");
        MovimentaEstoque(c, int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger()),
                         int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger()), q, medio,
                         AtualizaHistoricoProduto());
      }
      PercorrendoLinhas = false;
      // What the typing took is given back here: its records go with it.
      LiquidaEstoquePendente(c, DocumentoPedido(int(numero.asInt())));
      if (ModoPedido == QLatin1Char('V'))
        c.execute("DELETE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA", {{"PCDPEDIDOVENDA", numero}});
    });
  } catch (const std::exception& e) {
    // An exception leaves the loop with the flag still up. Without this line the trackers would no
    // longer follow the current line, because the scroll handler ignores moves while it is raised.
    PercorrendoLinhas = false;
    plat::ShowError(QStringLiteral("Não foi possível deletar o pedido!\r") + QString::fromUtf8(e.what()));
    return false;
  }
  // The order no longer exists in the database, so changes still cached for it are dropped and
  // cannot be applied to missing rows later.
  Tb_ItensPVNaoCad.CancelUpdates();
  Tb_PedidoVenda.CancelUpdates();
  if (ModoPedido == QLatin1Char('V')) {
    Tb_PedidoVenda.Close();
    Tb_PedidoVenda.Open();  // the parameter names the deleted order: no row
  }
  ReabreDetalhes();
  return true;
}

void TFrmPedidoVenda::CancelarClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // 1. An order made from a quote asks first.
  if (Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() == QLatin1String("O") &&
      !plat::AskYesNo(QStringLiteral("O pedido gerado do orçamento será deletado!\r\rDeseja continuar?")))
    return;
  // 2-3. Stock back and the order deleted.
  if (!DeletaPedido()) return;
  // Cleared only after a successful delete. formCloseQuery reads Editando after calling this
  // method and keeps the window open when the flag is still up.
  Editando = false;
  // 4. What is left.
  if (Tb_PedidoVenda.IsEmpty()) {
    EDIT_CLIENTE->clear();
    ClienteAtual = 0;
  }
  EntraNavegacao();
}

// Outside edit state the window just closes. An alteration left without lines is refused, except
// in automatic mode; in the other cases the user is asked. After a yes, an altered order keeps
// what was already written while typing, and a new one is deleted with its stock returned.
void TFrmPedidoVenda::formCloseQuery(bool& CanClose) {
  if (!Editando || !Tb_ItensPedidoVenda.Active()) return;
  if (AlterandoPedido && Tb_ItensPedidoVenda.IsEmpty()) {
    if (!ModoAutomatico) {
      plat::ShowWarning(QStringLiteral("O pedido deve ter pelo menos um item pois já foi gravado anteriormente!"));
      CanClose = false;
      return;
    }
  } else if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\r\rDeseja realmente sair ?"))) {
    CanClose = false;
    return;
  }
  if (AlterandoPedido) {
    plat::ShowInformation(QStringLiteral("O Pedido será foi Gravado com dados atuais! "));
    Editando = false;
    return;
  }
  CancelarClick();
  if (Editando) CanClose = false;  // the delete failed: the order stays in edit
}

void TFrmPedidoVenda::formClose(plat::CloseAction& Action) {
  Tb_PedidoVenda.Close();
  Tb_ItensPedidoVenda.Close();
  Tb_ItensPVNaoCad.Close();
  // The main form's list is addressed by caption here, so the entry must carry the same text as
  // the window; AtualizaTitulo renames both together.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  if (fechandoDoPainel_ && FrmPrincipal) FrmPrincipal->Pre_Vendas_em_AbertoClick();
  if (ultimo == this) ultimo = nullptr;
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}

// ---------------------------------------------------------------------------------------------
// Keys

void TFrmPedidoVenda::formKeyDown(plat::FormKey& Key) {
  // Shortcuts go through their button, so a disabled button also disables its key. The key counts
  // as handled even then, and does not travel on to the focused control.
  auto aperta = [&Key](QPushButton* b) {
    Key.handled = true;
    if (b->isEnabled()) b->click();
  };
  switch (Key.key) {
    case Qt::Key_F4:
      if (!Editando) aperta(Inserir);
      return;
    case Qt::Key_F5:
      if (!Editando) aperta(Alterar);
      return;
    case Qt::Key_F7:
      if (Editando) aperta(Gravar);
      return;
    case Qt::Key_F8:
      if (Editando) aperta(Deletar);
      return;
    case Qt::Key_F9:
      if (Editando) aperta(bt_fecharOS);
      return;
    case Qt::Key_F10:
      if (Key.ctrl()) {
        Key.handled = true;
        IdentificaPorDigital();
      } else {
        aperta(Cheques);
      }
      return;
    case Qt::Key_F12:
      if (!Editando && Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()) {
        Key.handled = true;
        ImprimirClick();
      }
      return;
    case Qt::Key_F11:
      if (Key.ctrl() && Editando) {
        Key.handled = true;
        SuperSenhaDescontoClick();
      }
      return;
    case Qt::Key_Delete:
      if (Key.ctrl() && Editando && Grid_RelacaoProd->hasFocusInGrid()) {
        Key.handled = true;
        ApagarEsteItemClick();
      }
      return;
    case Qt::Key_Down: {
      // On the "Inserir Produto" button Down leads to the discount percentage. On a chooser it
      // opens the list. Anywhere else the key is left unhandled and keeps its usual meaning.
      QWidget* foco = QApplication::focusWidget();
      if (foco == bt_INSERIR) {
        Key.handled = true;
        EDIT_PORCENTAGEM->setFocus();
      } else if (Editando && (foco == LKP_FORMAPAG || foco == LKP_PRAZO || foco == LKP_VENDEDOR)) {
        // Down opens the chooser's list; the terms are the ones offered for the amount to pay now.
        Key.handled = true;
        if (foco == LKP_PRAZO) AbrePrazos(Q_Prazos, TListaPrazos::Filtrada, Campo(Tb_PedidoVenda, "VALORCDESC"));
        static_cast<QComboBox*>(foco)->showPopup();
      }
      return;
    }
    case Qt::Key_Space:
      // The grid itself must have the focus. While a cell editor is open the editor has it, and a
      // space is typed as text.
      if (Editando && QApplication::focusWidget() == Grid_RelacaoProd && !Tb_ItensPedidoVenda.IsEmpty()) {
        Key.handled = true;
        EscolheProdutoDaLinha();
      }
      return;
    default: break;
  }
  if (Key.isEnter()) {
    // The tests below run in order, and the first match takes the key: the payment panel, the form
    // and terms choosers, Ctrl+Enter, then the box with the focus. The choosers and the panel
    // ignore Enter while GravandoPedido is up, so a save in progress is not started twice from
    // here.
    QWidget* foco = QApplication::focusWidget();
    // The payment panel takes its own Enters first.
    if (Editando && !GravandoPedido && !Key.ctrl() && PainelPagamento->TrataEnter(foco)) {
      Key.handled = true;
      return;
    }
    if (Editando && !GravandoPedido && (foco == LKP_FORMAPAG || foco == LKP_PRAZO)) {
      Key.handled = true;
      const TFormasPagamento formas = IdentificaFormasPagamento();
      // With one kind and no card there is no amount to type: Enter on the form goes to the terms
      // when they can be chosen, and otherwise confirms the order. With several kinds or a card,
      // Enter moves on to the next control.
      if (formas.N <= 1 && !formas.Cartao) {
        if (foco == LKP_FORMAPAG && LKP_PRAZO->isEnabled())
          LKP_PRAZO->setFocus();
        else
          ConfirmaPedido();
      } else {
        selectNext(foco, true);
      }
      return;
    }
    // Ctrl+Enter swaps between the two halves of the order: from the lines to the discount
    // percentage, and from anywhere else to the lines.
    if (Key.ctrl() && Editando) {
      Key.handled = true;
      if (Grid_RelacaoProd->hasFocusInGrid())
        EDIT_PORCENTAGEM->setFocus();
      else
        Grid_RelacaoProd->setFocus();
      return;
    }
    if (Editando && Grid_RelacaoProd->hasFocusInGrid()) {
      // A value typed in a cell is in the line: the edit closes, and the line moves on.
      Key.handled = true;
      Grid_RelacaoProd->closeCellEditor();
      Grid_RelacaoProdEnter();
    } else if (foco == EDIT_CLIENTE) {
      Key.handled = true;
      EDIT_CLIENTEKeyPressEnter();
    } else if (foco == edit_numero) {
      Key.handled = true;
      Edit_numeroKeyPress();
    } else if (foco == edit_BuscaCliente) {
      Key.handled = true;
      // An empty customer search moves on to the reference when that box is in use, and lists all
      // orders when it is not.
      const QString t = edit_BuscaCliente->text();
      if (!t.isEmpty())
        BuscaPorCliente(t);
      else if (edit_BuscaReferencia->isVisible())
        edit_BuscaReferencia->setFocus();
      else
        BuscaTodos();
    } else if (foco == edit_BuscaReferencia) {
      Key.handled = true;
      const QString t = edit_BuscaReferencia->text();
      if (!t.isEmpty())
        BuscaPorReferencia(t);
      else
        BuscaTodos();
    } else if (foco == edit_DataInicial) {
      Key.handled = true;
      // The date must match day, month and four-digit year exactly; any other text leaves the
      // current list as it is.
      const QDate d = QDate::fromString(edit_DataInicial->text(), QStringLiteral("dd/MM/yyyy"));
      if (d.isValid()) BuscaPorData(d);
    } else if (foco == gridPedidoVendas) {
      Key.handled = true;
      gridPedidoVendasDblClick();
    }
    return;
  }
  if (Key.isEscape()) {
    // Escape goes one step back: within the lines, from the list to its search boxes, or to the
    // previous control of the order. From the customer box, or where no step back is defined, it
    // closes the window, which asks first when an order is in edit.
    Key.handled = true;
    QWidget* foco = QApplication::focusWidget();
    if (Editando && Grid_RelacaoProd->hasFocusInGrid()) {
      Grid_RelacaoProd->closeCellEditor();
      Grid_RelacaoProdEsc();
    }
    else if (foco == gridPedidoVendas)
      edit_BuscaCliente->setFocus();
    else if (foco == edit_BuscaCliente)
      edit_numero->setFocus();
    else if (Editando && PageControl1->activePage() == TabSheet_Itens && foco != EDIT_CLIENTE)
      selectNext(foco, false);
    else
      close();
  }
}

// ---------------------------------------------------------------------------------------------
// Customer

QString TFrmPedidoVenda::ObsPadrao() const {
  const QString nome =
      Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty() ? Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString() : QString();
  // The fixed text has 30 characters and the name is cut to 34, so the log text stays within 64.
  return QStringLiteral("LIBEROU VENDA/OS PARA CLIENTE ") + Esquerda(nome, 34);
}

// The one way of this window to the supervisor gate; the global function of the same name does the
// asking. A grant raises LiberadoNestePedido and notes the amount to pay at that moment; a refusal
// changes neither, so a caller that needs the old grant gone has to lower it first.
bool TFrmPedidoVenda::PedeSuperSenha(int Acao, const QString& Mensagem, const QString& Obs) {
  // 1. The customer whose situation the gate's details show; the log text.
  CdClienteSituacao = ClienteAtual;
  const QString obs = Obs.isEmpty() || Obs == MarcadorObsPadrao ? ObsPadrao() : Obs;
  // 3. The lines above the discount limit, when this order has them.
  if (MostrarListaDesconto && ListaDescontoAcima) ListaDescontoAcima();
  // 2, 4. The gate, centred and enlarged for the message (nothing is shown when it is switched off).
  const bool liberado = ::PedeSuperSenha(Acao, obs, Mensagem, ClienteAtual);
  // Lowered whatever the answer was, so the list of lines is not shown again at the next,
  // unrelated question.
  MostrarListaDesconto = false;
  // 5. Refused, or granted for this order at the amount to pay now.
  if (!liberado) return false;
  LiberadoNestePedido = true;
  // VerificaDescontoAcima compares the amount to pay with this value at the save. Granted at
  // 100.00, an order that falls to 90.00 keeps its grant and one that grows to 120.00 must ask
  // again. Zero means that there is no amount to compare with.
  const plat::Decimal aPagar = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty() ? Campo(Tb_PedidoVenda, "VALORCDESC")
                                                                                     : plat::Decimal();
  ValorNaLiberacao = aPagar.sign() > 0 ? aPagar : plat::Decimal();
  return true;
}

bool TFrmPedidoVenda::eventFilter(QObject* watched, QEvent* event) {
  // A double click on a customer box opens the picker: the order's customer while editing; the
  // list's search takes the chosen name.
  if (event->type() == QEvent::MouseButtonDblClick) {
    // Returning true ends the event here, so the edit does not also treat the double click as a
    // selection of a word.
    if (watched == EDIT_CLIENTE && Editando) {
      EscolheCliente();
      return true;
    }
    if (watched == edit_BuscaCliente) {
      // The list search needs just the name: the picker leaves it in NomeClienteEscolhido, and it
      // is taken only when a customer code above 0 came back. Nothing is searched until the user
      // presses Enter.
      if (EscolheClienteImportar(edit_BuscaCliente->text(), false, false, &Conexao()) > 0)
        edit_BuscaCliente->setText(NomeClienteEscolhido);
      return true;
    }
  }
  // The general discount's edits; "TOTAL A PAGAR" hands the focus to the discount, and so does the
  // payment-form chooser while the discount stands refused.
  if (event->type() == QEvent::FocusIn && Editando) {
    if (watched == EDIT_DESCONTO) EDIT_DESCONTOEnter();
    if (watched == EDIT_PORCENTAGEM) EDIT_PORCENTAGEMEnter();
    if (watched == EDIT_TOTALAPAGAR) EDIT_DESCONTO->setFocus();
    if (watched == LKP_FORMAPAG && DescontoGeralRecusado) EDIT_DESCONTO->setFocus();
  }
  if (event->type() == QEvent::FocusOut && (watched == EDIT_DESCONTO || watched == EDIT_PORCENTAGEM)) {
    // A change of window or an opening pop-up takes the focus without the user leaving the field.
    // Running the exit rules then would write the header, and might show a warning, in the middle
    // of typing.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
      if (watched == EDIT_DESCONTO)
        EDIT_DESCONTOExit();
      else
        EDIT_PORCENTAGEMExit();
    }
  }
  // Entering and leaving the customer edit within the window: not while the picker it opened is
  // up, nor when another window or a pop-up takes the focus.
  if (watched == EDIT_CLIENTE && !escolhendoCliente_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The same two reasons are left out for the customer box, where the exit could open the picker
    // over another window.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
      if (event->type() == QEvent::FocusIn)
        EDIT_CLIENTEEnter();
      else
        EDIT_CLIENTEExit();
    }
  }
  return plat::Form::eventFilter(watched, event);
}

// The text on entry is the yardstick for EDIT_CLIENTEExit and for Enter: only a different text
// opens the picker.
void TFrmPedidoVenda::EDIT_CLIENTEEnter() { TextoClienteEntrada = EDIT_CLIENTE->text(); }

void TFrmPedidoVenda::EDIT_CLIENTEKeyPressEnter() {
  if (!Editando) return;
  // Without the plate box, Enter starts the first line. That moves the focus to the grid, and
  // leaving the customer box runs EDIT_CLIENTEExit, which picks the customer. With lines already
  // there Enter does nothing. With the plate box, Enter opens the picker for a changed text and
  // otherwise moves on.
  if (!EDIT_PLACA->isVisible()) {
    if (Tb_ItensPedidoVenda.IsEmpty()) bt_INSERIRClick();
    return;
  }
  if (EDIT_CLIENTE->text() != TextoClienteEntrada)
    EscolheCliente();
  else
    EDIT_PLACA->setFocus();
}

// Runs at each typed character and answers whether the customer may change. A closed order refuses
// for anybody; an order holding a line accepted above the discount limit refuses for a user who
// does not count as master, since that line was granted for the present customer.
bool TFrmPedidoVenda::EDIT_CLIENTEChange() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return true;
  const QString doPedido = Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString();
  QString recusa;
  if (Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() == QLatin1String("S")) {
    recusa = QStringLiteral("O cliente não pode ser alterado porque o pedido já foi encerrado.");
  } else if (!UsuarioMasterPedido() && Tb_ItensPedidoVenda.Active()) {
    const plat::Value aceito = Tb_ItensPedidoVenda.Lookup(QStringLiteral("ACEITODESCONTOMAIOR"), {plat::Value(QStringLiteral("S"))},
                                                          QStringLiteral("CDITEMPEDIDOVENDA"));
    if (!aceito.isNull())
      recusa = QStringLiteral("O cliente não pode ser alterado porque o pedido já foi alterado pelo administrador.");
  }
  if (recusa.isEmpty()) return true;
  plat::ShowWarning(recusa);
  // The name of the order goes back into the box and becomes the entry text too, so leaving the
  // box afterwards does not look like a change.
  EDIT_CLIENTE->setText(doPedido);
  TextoClienteEntrada = doPedido;
  return false;
}

// Takes the customer off the order in all four places that hold it: the header row, written at
// once, the box, ClienteAtual and the customer dataset. ClienteAtual 0 means no customer
// throughout this window.
void TFrmPedidoVenda::LimpaClienteDoPedido() {
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse) Tb_PedidoVenda.Edit();
  Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).Clear();
  Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).Clear();
  Tb_PedidoVenda.Post();
  GravaAlteracoes(Tb_PedidoVenda);
  EDIT_CLIENTE->clear();
  ClienteAtual = 0;
  Tb_Cliente.Close();
}

// Settles the customer when the box is left, and also when the save calls it through SaiCliente. A
// changed text opens the picker, an unchanged one is looked up again, and whatever does not end in
// a registered customer is cleared from the order. The totals follow last, because the discounts
// depend on the customer.
void TFrmPedidoVenda::EDIT_CLIENTEExit() {
  if (!Editando || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  if (EDIT_CLIENTE->text() != TextoClienteEntrada) {
    // During a save no picker may open. A name that was never confirmed is dropped, and the order
    // is then checked as one without a customer.
    if (GravandoPedido)
      EDIT_CLIENTE->clear();
    else
      EscolheCliente();
  } else if (!EDIT_CLIENTE->text().isEmpty()) {
    // A name left unchanged still has to exist in CLIENTE. If it does not, ClienteAtual becomes 0
    // and the block below clears the order.
    const auto achado = Conexao().queryOne("SELECT CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "PNOME"),
                                           {{"PNOME", EDIT_CLIENTE->text()}});
    if (!achado) ClienteAtual = 0;
  }
  if (ClienteAtual == 0 || EDIT_CLIENTE->text().isEmpty()) {
    // Writes only when there is something to clear, so passing through an empty box does not touch
    // the database.
    if (!Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).IsNull() ||
        !Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).IsNull() || !EDIT_CLIENTE->text().isEmpty())
      LimpaClienteDoPedido();
  }
  AtualizaTitulo();
  // Tells the calculation of the lines that their discounts have to be derived again for another
  // customer. It is lowered right after the recalculation, so that later changes of a line keep
  // the discount typed.
  if (EDIT_CLIENTE->text() != TextoClienteEscolhido) ClienteMudou = true;
  RecalculaTotais();
  ClienteMudou = false;
  TextoClienteEntrada = EDIT_CLIENTE->text();
}

void TFrmPedidoVenda::EscolheCliente() {
  const QString digitado = EDIT_CLIENTE->text();
  const bool jaInformado = Tb_Cliente.Active() && !Tb_Cliente.IsEmpty() && !digitado.isEmpty();
  // The picker is a window of its own and takes the focus from the box. With the flag up,
  // eventFilter does not run the exit rules for that, which would open the picker again.
  escolhendoCliente_ = true;
  EscolheClienteImportar(digitado, jaInformado, false, &Conexao());
  escolhendoCliente_ = false;
  // AplicaClienteEscolhido compares the chosen name with this text to see whether the customer
  // changed, so it has to hold what was typed before the choice.
  TextoClienteEntrada = digitado;
  AplicaClienteEscolhido();
}

// Puts the customer found in the globals CdClienteEscolhido and NomeClienteEscolhido on the order,
// so the caller must have run a picker or the fingerprint check just before. It loads the
// customer, writes the header, runs the checks, recalculates the discounts and ends with the
// dependant.
void TFrmPedidoVenda::AplicaClienteEscolhido() {
  // 1. The chosen customer on the order. A free name chooses no customer: the order holds none.
  ClienteAtual = CdClienteEscolhido;
  Tb_Cliente.Close();
  Tb_Cliente.ParamByName(QStringLiteral("PCDCLIENTE")) = ClienteAtual;
  Tb_Cliente.Open();
  if (ClienteAtual == 0 || Tb_Cliente.IsEmpty()) {
    LimpaClienteDoPedido();
    TextoClienteEntrada = TextoClienteEscolhido = QString();
    ClienteMudou = false;
    return;
  }
  EDIT_CLIENTE->setText(NomeClienteEscolhido);
  // The customer is written before the checks run, because the gate takes its details from
  // ClienteAtual and the name in the header. A refusal therefore has to undo it, which is the work
  // of recusa below.
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse) Tb_PedidoVenda.Edit();
  Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(NomeClienteEscolhido);
  Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(ClienteAtual);
  Tb_PedidoVenda.Post();
  GravaAlteracoes(Tb_PedidoVenda);

  // 2. The checks, in order; a refused one takes the customer off the order.
  auto recusa = [this] {
    LimpaClienteDoPedido();
    TextoClienteEscolhido.clear();
    ClienteMudou = false;
  };
  TRegrasCliente regras;
  regras.Situacao = Tb_Cliente.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed();
  regras.DtUltimoMov = Tb_Cliente.FieldByName(QStringLiteral("DTULTIMOMOV")).AsValue().asDate();
  regras.Limite = Campo(Tb_Cliente, "LIMITECREDITO");
  regras.BloqueiaChequeDevolvido = Config("BLOQCLIENTECHDEVOLV") == QLatin1String("S");
  // An empty setting, or one that is no number, reads as 0 days.
  regras.DiasInativo = Config("QNTDIASBLOQCLIENTEINATIVO").toInt();
  const TChecagemCliente checagem =
      ConfereClienteEscolhido(Conexao(), ClienteAtual, DataCaixa, regras, LiberadoNestePedido,
                              [this](int Acao, const QString& Motivo) { return PedeSuperSenha(Acao, Motivo, MarcadorObsPadrao); });
  if (!checagem.Aceito) return recusa();
  // Prices and discounts are worked out again only for a customer reported as active; the
  // dependant and the remembered texts below are set in either case.
  if (checagem.Ativo) {
    AtualizaTitulo();
    if (NomeClienteEscolhido != TextoClienteEntrada) ClienteMudou = true;
    RecalculaTotais();
  }
  // 3. The dependant identified by fingerprint; taken once, so no later order gets it.
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse) Tb_PedidoVenda.Edit();
  // The fingerprint check leaves the dependant in globals. They are emptied once used, and without
  // one any dependant of a previous customer is removed from the order.
  if (CdDependenteIdentificado > 0) {
    Tb_PedidoVenda.FieldByName(QStringLiteral("COD_DEP")).SetAsInteger(CdDependenteIdentificado);
    Tb_PedidoVenda.FieldByName(QStringLiteral("NOMEDEPENDENTE")).SetAsString(Esquerda(NomeDependenteIdentificado, 60));
    lb_Dependente->setText(QStringLiteral("DEPEND.: ") + NomeDependenteIdentificado);
    lb_Dependente->show();
    CdDependenteIdentificado = 0;
    NomeDependenteIdentificado.clear();
  } else {
    Tb_PedidoVenda.FieldByName(QStringLiteral("COD_DEP")).Clear();
    Tb_PedidoVenda.FieldByName(QStringLiteral("NOMEDEPENDENTE")).Clear();
    lb_Dependente->hide();
  }
  Tb_PedidoVenda.Post();
  GravaAlteracoes(Tb_PedidoVenda);
  // 4. The chosen customer remembered.
  TextoClienteEscolhido = EDIT_CLIENTE->text();
  TextoClienteEntrada = EDIT_CLIENTE->text();
  ClienteMudou = false;
  AtualizaTitulo();
}

void TFrmPedidoVenda::IdentificaPorDigital() {
  if (!Editando) return;
  if (IdentificaClientePorDigital()) {
    // From here the fingerprint follows the same way as the picker, with the same checks and the
    // same refusal.
    EDIT_CLIENTE->setText(NomeClienteEscolhido);
    TextoClienteEntrada = NomeClienteEscolhido;
    AplicaClienteEscolhido();
  }
}

namespace {
// The kinds of the order's payment form (FORMAPAG.TIPO letters).
QString TiposDaForma(plat::Connection& c, const plat::Value& forma) {
  // An order without a payment form has no kinds, and each later test for a letter fails.
  if (forma.isNull()) return {};
  return c.scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :PCDFORMAPAG", {{"PCDFORMAPAG", forma}}).asString();
}
}  // namespace

// Decides whether the order may go on with the customer it has. A "yes" to the sale without
// customer is remembered for exactly one further call, so two checks in a row ask once. On a
// refusal the focus goes to the customer box.
bool TFrmPedidoVenda::ConfereCliente() {
  // 1. A sale without customer confirmed in the previous call.
  if (VendaSemClienteConfirmada) {
    VendaSemClienteConfirmada = false;
    return true;
  }
  const QString tipos = TiposDaForma(Conexao(), Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue());
  // 'N' is the on-account letter and 'X' the cheque letter. Both leave a debt behind, so they need
  // a named customer and his credit check; other kinds need at most a confirmation.
  const bool prazoOuCheque = tipos.contains(QLatin1Char('N')) || tipos.contains(QLatin1Char('X'));
  bool ok = true;
  if (EDIT_CLIENTE->text().isEmpty()) {
    if (prazoOuCheque) {
      plat::ShowWarning(QStringLiteral("Uma Venda a Prazo ou com Cheque não pode ser emitida sem o cliente!"));
      ok = false;
    } else if (plat::AskYesNo(QStringLiteral("Venda sem cliente. Confirma?"))) {
      VendaSemClienteConfirmada = true;
    } else {
      ok = false;
    }
  } else if (prazoOuCheque) {
    ok = VerificaCreditoNaVenda();
  }
  if (!ok) EDIT_CLIENTE->setFocus();
  return ok;
}

// Adds what the customer owes already to the parts of this order on account, by card and by
// cheque; cash does not count. With a limit of 1000, a debt of 700, 200 on account and a cheque of
// 100 the order just passes, as 1000 is not above the limit. A cheque of 150 calls the supervisor,
// unless this order has a grant.
bool TFrmPedidoVenda::VerificaCreditoNaVenda() {
  // A customer not loaded counts as a limit of zero, so any debt goes to the gate.
  const plat::Decimal limite = Tb_Cliente.Active() && !Tb_Cliente.IsEmpty() ? Campo(Tb_Cliente, "LIMITECREDITO") : plat::Decimal();
  const plat::Decimal usado = DebitoCliente(Conexao(), ClienteAtual, DataCaixa) + Campo(Tb_PedidoVenda, "VALOREMNOTA") +
                              Campo(Tb_PedidoVenda, "VALOREMCARTAO") + Campo(Tb_PedidoVenda, "VALOREMCHEQUE");
  if (limite < usado && !LiberadoNestePedido) return PedeSuperSenha(4, QStringLiteral("LIMITE DE CREDITO ULTRAPASSADO!"), MarcadorObsPadrao);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Lines and stock

plat::Decimal TFrmPedidoVenda::Campo(plat::ClientDataSet& ds, const char* nome) const {
  return ds.FieldByName(QString::fromLatin1(nome)).AsDecimal();
}

void TFrmPedidoVenda::Define(plat::ClientDataSet& ds, const char* nome, const plat::Decimal& v) {
  // Opens the row for editing when needed and leaves it so. Several calls can follow each other;
  // the caller then posts the row, for the header with AplicaCabecalho.
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
  ds.FieldByName(QString::fromLatin1(nome)).SetAsDecimal(v);
}

// True for a window opened in average-stock mode and for an order stored as such, so an order of
// that kind keeps its stock even in a window opened in the normal mode.
bool TFrmPedidoVenda::UsaEstoqueMedio() const {
  return ModoEstoqueMedio || (Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty() &&
                              Tb_PedidoVenda.FieldByName(QStringLiteral("VELHO")).AsString() == QLatin1String("O"));
}

// An order that comes from a quote is treated like one of a master user, so prices agreed in the
// quote are not refused. Grid_RelacaoProdColExit ends this as soon as a cell of a line is left.
bool TFrmPedidoVenda::UsuarioMasterPedido() const { return UsuarioMaster == QLatin1String("S") || OrigemOrcamento; }

plat::Decimal TFrmPedidoVenda::CustoDoPedido() const {
  // Decodes with the same setting that DefineCustoDoPedido codes with; both must go on using one
  // key, or the sums of the lines' costs become unreadable.
  return DecodificaPreco(Tb_PedidoVenda.FieldByName(QStringLiteral("PRECOCUSTO_CRIPT")).AsString(),
                         Config("CRIPTOGRAFIA_PRECOCUSTO"));
}

void TFrmPedidoVenda::DefineCustoDoPedido(const plat::Decimal& v) {
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse) Tb_PedidoVenda.Edit();
  Tb_PedidoVenda.FieldByName(QStringLiteral("PRECOCUSTO_CRIPT")).SetAsString(CodificaPreco(Config("CRIPTOGRAFIA_PRECOCUSTO"), v));
}

// Posts the header if it is open and sends it to the database. The Define methods only change the
// row, so a sequence of them ends with this call.
void TFrmPedidoVenda::AplicaCabecalho() {
  if (Tb_PedidoVenda.State() != plat::DataSetState::Browse) Tb_PedidoVenda.Post();
  GravaAlteracoes(Tb_PedidoVenda);
}

// Describes the current line for the product's movement history. It gives nothing when the history
// is off or the quantity is not above zero, which also keeps the two divisions below from dividing
// by zero.
std::optional<TContextoMovimentacao> TFrmPedidoVenda::AtualizaHistoricoProduto() {
  if (!RegistraHistorico) return std::nullopt;
  const plat::Decimal q = Campo(Tb_ItensPedidoVenda, "QUANTIDADE");
  if (q.sign() <= 0) return std::nullopt;
  const plat::Decimal rateio = RateioDescontoGeralPedido(Tb_ItensPedidoVenda, Tb_PedidoVenda);
  TContextoMovimentacao x;
  x.Tipo = QStringLiteral("PEDIDO");
  const plat::Value numero = Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue();
  x.CdTabelaOriginada = numero;
  x.CdItemTabelaOriginada = Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).AsValue();
  // Both figures are per unit and include the line's share of the general discount. For 4 units
  // with VALORCDESC 100, DESCONTO 10 and a share of 5, the price sold is 95 / 4 = 23.75 and the
  // discount given 15 / 4 = 3.75.
  x.PrecoVendeu = (Campo(Tb_ItensPedidoVenda, "VALORCDESC") - rateio).divide(q, 8, plat::Rounding::HalfAwayFromZero);
  x.DescontoDeu = (rateio + Campo(Tb_ItensPedidoVenda, "DESCONTO")).divide(q, 8, plat::Rounding::HalfAwayFromZero);
  x.NumDocumento = plat::Value(QString::number(numero.asInt()));
  if (ClienteAtual > 0) x.CdClienteHist = ClienteAtual;
  return x;
}

// Subtracts the current line from the header and derives the last two totals again. With 300
// gross, 280 net and a general discount of 20, the amount to pay is 260 and the whole discount 40.
// Taking out a line of 100 gross and 90 net leaves 200, 190, 170 and 30.
void TFrmPedidoVenda::TiraLinhaDosTotais(bool ComCusto) {
  Define(Tb_PedidoVenda, "VALORTOTAL", Campo(Tb_PedidoVenda, "VALORTOTAL") - Campo(Tb_ItensPedidoVenda, "VALORCDESC"));
  if (ComCusto) DefineCustoDoPedido(CustoDoPedido() - Campo(Tb_ItensPedidoVenda, "PRECOCUSTO"));
  Define(Tb_PedidoVenda, "VALORTOTALPRODUTOS",
         Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") - Campo(Tb_ItensPedidoVenda, "VALORTOTAL"));
  Define(Tb_PedidoVenda, "VALORCDESC", Campo(Tb_PedidoVenda, "VALORTOTAL") - Campo(Tb_PedidoVenda, "DESCONTO"));
  Define(Tb_PedidoVenda, "DESCONTOTOTAL", Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") - Campo(Tb_PedidoVenda, "VALORCDESC"));
}

// The mirror of TiraLinhaDosTotais. Both read the line's amounts at the moment of the call, so the
// old values must be taken out before the line is computed and the new ones put in after. Neither
// writes the header; that is left to AplicaCabecalho.
void TFrmPedidoVenda::PoeLinhaNosTotais(bool ComCusto) {
  Define(Tb_PedidoVenda, "VALORTOTAL", Campo(Tb_PedidoVenda, "VALORTOTAL") + Campo(Tb_ItensPedidoVenda, "VALORCDESC"));
  if (ComCusto) DefineCustoDoPedido(CustoDoPedido() + Campo(Tb_ItensPedidoVenda, "PRECOCUSTO"));
  Define(Tb_PedidoVenda, "VALORTOTALPRODUTOS",
         Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") + Campo(Tb_ItensPedidoVenda, "VALORTOTAL"));
  Define(Tb_PedidoVenda, "VALORCDESC", Campo(Tb_PedidoVenda, "VALORTOTAL") - Campo(Tb_PedidoVenda, "DESCONTO"));
  Define(Tb_PedidoVenda, "DESCONTOTOTAL", Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") - Campo(Tb_PedidoVenda, "VALORCDESC"));
}

void TFrmPedidoVenda::CarimbaLinha() {
  const std::optional<TContextoMovimentacao> x = AtualizaHistoricoProduto();
  // No context means that the history is off or the line has no quantity, and then there is
  // nothing to stamp.
  if (!x) return;
  const int produto = int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
  try {
    plat::Statement carimbo = Conexao().prepare(Q_CARIMBA_MOVIMENTACAO_PRODUTO);
    DefineCarimboMovimentacao(carimbo, produto, *x);
    carimbo.execute();
    LimpaMovimentacaoProduto(Conexao(), produto);
  } catch (const plat::DbError&) {
    // The context is only a passing stamp (no stock moves here): a product row held by another
    // workstation keeps its own.
  }
}

// Runs the price and discount rules on the current line and copies their answers into the window's
// flags. The result is true when the line must go; the caller then deletes it, because here it is
// not yet known whether it was counted. Recalculo marks the walk over all lines.
bool TFrmPedidoVenda::CalculaLinha(bool Recalculo) {
  auto& l = Tb_ItensPedidoVenda;
  TEstadoCalculoLinha e;
  e.Master = UsuarioMasterPedido();
  // A first line still being inserted counts as a line of the order.
  e.OrdemTemLinhas = !l.IsEmpty() || l.State() == plat::DataSetState::Insert;
  e.RecalculoCompleto = Recalculo;
  e.EstoqueEsgotado = EstoqueEsgotado;
  e.ProdutoAnterior = ProdutoAnterior;
  e.GradeAnterior = GradeAnterior;
  e.QuantidadeAnterior = QuantidadeAnterior;
  e.ClienteMudou = ClienteMudou;
  e.Listando = listando_;
  const TResultadoCalculoLinha r = CalculaItemPedido(
      l, Tb_PedidoVenda, LeClienteDesconto(Conexao(), &Tb_Cliente, ClienteAtual), LeConfigPrecoPedido(), e);
  LinhaInvalida = e.LinhaInvalida;
  // In a walk over all lines the flag must stay up until the last one, so that each line derives
  // its discount for the new customer; RecalculaTotais lowers it afterwards. For a single line the
  // rules decide.
  if (!Recalculo) ClienteMudou = e.ClienteMudou;
  if (e.LinhaListada) {
    linhaListada_ = true;
    pisoLinhaListada_ = e.PisoLinhaListada;
  }
  // A line a master user kept above its floor is listed under the next gate.
  if (e.MostraListaDescontos ||
      (e.Master && l.FieldByName(QStringLiteral("ACEITODESCONTOMAIOR")).AsString() == QLatin1String("S")))
    MostrarListaDesconto = true;
  if (!r.Aviso.isEmpty()) plat::ShowWarning(r.Aviso);
  if (r.ApagaLinha) return true;
  if (r.CarimbaHistorico) CarimbaLinha();
  // A rule that changed quantity or discount sends the user to that column. FicaNaColuna keeps
  // Enter from moving on at once; 3 and 4 are positions in the grid.
  if (r.Foco == TColunaFoco::Quantidade) {
    VaiParaColuna(3);
    FicaNaColuna = true;
  } else if (r.Foco == TColunaFoco::DescontoUnitario) {
    VaiParaColuna(4);
    FicaNaColuna = true;
  }
  return false;
}

// The fixed sequence for a changed line: out of the totals, computed, back into the totals, header
// written. Two exits break it off, one for a new line whose price was refused and one for a stored
// line that has to go.
void TFrmPedidoVenda::AtualizaTotaisDaLinha() {
  TiraLinhaDosTotais(!ProdutoRecemEscolhido);
  const bool apaga = CalculaLinha(false);
  if (LinhaInvalida && Tb_ItensPedidoVenda.State() == plat::DataSetState::Insert) {
    // A refused price: the new line goes without having been counted.
    ProdutoRecemEscolhido = false;
    AplicaCabecalho();
    return;
  }
  // ApagaItem takes the line out of the totals by itself. It is therefore put back first, or it
  // would be subtracted twice.
  if (apaga) {
    // A stored line whose price was refused goes, its stock back.
    PoeLinhaNosTotais(true);
    ProdutoRecemEscolhido = false;
    ApagaItem();
    return;
  }
  PoeLinhaNosTotais(true);
  // RecordCount does not include the row being inserted: two stored lines and a new one make 2 + 1
  // = 3.
  const bool novaLinha = Tb_ItensPedidoVenda.State() == plat::DataSetState::Insert;
  Tb_PedidoVenda.FieldByName(QStringLiteral("QUANTIDADEITENS"))
      .SetAsInteger(Tb_ItensPedidoVenda.RecordCount() + (novaLinha ? 1 : 0));
  ProdutoRecemEscolhido = false;
  AplicaCabecalho();
  MostraTotais();
}

// Rebuilds the header totals from nothing instead of correcting them by one line. With
// CalculaLinhas each line is also computed and stored again, as after a change of customer;
// without it the amounts of the lines are only added up, as after a deletion.
void TFrmPedidoVenda::RecalculaTotais(bool CalculaLinhas) {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty() || !Tb_ItensPedidoVenda.Active()) return;
  if (Tb_ItensPedidoVenda.State() != plat::DataSetState::Browse) Tb_ItensPedidoVenda.Post();
  plat::Decimal total, bruto, custo, semMinimo;
  PercorrendoLinhas = true;
  // The walk moves the dataset, so the user's line is marked here and found again at the end.
  const auto marca = Tb_ItensPedidoVenda.GetBookmark();
  // Each line is computed against its own trackers: only a customer change re-derives its discount.
  const int produtoAnterior = ProdutoAnterior, gradeAnterior = GradeAnterior;
  const plat::Decimal quantidadeAnterior = QuantidadeAnterior;
  for (Tb_ItensPedidoVenda.First(); !Tb_ItensPedidoVenda.Eof(); Tb_ItensPedidoVenda.Next()) {
    // The trackers are set to the line's own values, so product and quantity look unchanged to the
    // calculation. They are restored after the walk, since they tell what the user's current line
    // holds in stock.
    ProdutoAnterior = int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
    GradeAnterior = int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger());
    QuantidadeAnterior = Campo(Tb_ItensPedidoVenda, "QUANTIDADE");
    if (CalculaLinhas) {
      CalculaLinha(true);
      if (Tb_ItensPedidoVenda.State() != plat::DataSetState::Browse) Tb_ItensPedidoVenda.Post();
      if (LinhaCompleta()) GravaItemPedido();
    }
    total += Campo(Tb_ItensPedidoVenda, "VALORCDESC");
    bruto += Campo(Tb_ItensPedidoVenda, "VALORTOTAL");
    custo += Campo(Tb_ItensPedidoVenda, "PRECOCUSTO");
    const auto minimo = Conexao().queryOne(
        "SELECT PRECOMINIMO, PRECOMINIMOHBL FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
        {{"PCDPRODUTO", Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTO")).AsValue()}});
    // A minimum price is in force when its flag is 'S' and the price is not zero. Lines without
    // one are added up apart: with 100 under a minimum price and 60 without, VALORTOTALPRODSEMPMIN
    // is 60.
    const bool minimoAtivo =
        minimo && (*minimo)[1].asString() == QLatin1String("S") && !(*minimo)[0].asDecimal().isZero();
    if (!minimoAtivo) semMinimo += Campo(Tb_ItensPedidoVenda, "VALORCDESC");
  }
  Tb_ItensPedidoVenda.GotoBookmark(marca);
  PercorrendoLinhas = false;
  ProdutoAnterior = produtoAnterior;
  GradeAnterior = gradeAnterior;
  QuantidadeAnterior = quantidadeAnterior;
  plat::Decimal digitadas;
  // The typed lines have no discount and no cost, so their one amount goes into the net and the
  // gross total alike. Lines of 250 net and 280 gross with 40 typed give 290 and 320; a general
  // discount of 10 leaves 280 to pay and 40 as whole discount.
  if (Tb_ItensPVNaoCad.Active())
    for (Tb_ItensPVNaoCad.First(); !Tb_ItensPVNaoCad.Eof(); Tb_ItensPVNaoCad.Next())
      digitadas += Campo(Tb_ItensPVNaoCad, "VALORTOTAL");
  Define(Tb_PedidoVenda, "VALORTOTAL", total + digitadas);
  Define(Tb_PedidoVenda, "VALORTOTALPRODUTOS", bruto + digitadas);
  DefineCustoDoPedido(custo);
  Define(Tb_PedidoVenda, "VALORTOTALPRODSEMPMIN", semMinimo);
  Define(Tb_PedidoVenda, "VALORCDESC", Campo(Tb_PedidoVenda, "VALORTOTAL") - Campo(Tb_PedidoVenda, "DESCONTO"));
  Define(Tb_PedidoVenda, "DESCONTOTOTAL", Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") - Campo(Tb_PedidoVenda, "VALORCDESC"));
  Tb_PedidoVenda.FieldByName(QStringLiteral("QUANTIDADEITENS")).SetAsInteger(Tb_ItensPedidoVenda.RecordCount());
  if (CalculaLinhas) ClienteMudou = false;
  AplicaCabecalho();
  MostraTotais();
}

// The condition for writing a line: a product, a quantity above zero and both totals computed.
// Callers do not store a line that fails it, and those that finish a line delete it instead.
bool TFrmPedidoVenda::LinhaCompleta() const {
  const auto& l = Tb_ItensPedidoVenda;
  return !l.FieldByName(QStringLiteral("CDPRODUTO")).IsNull() && l.FieldByName(QStringLiteral("QUANTIDADE")).AsDecimal().sign() > 0 &&
         !l.FieldByName(QStringLiteral("VALORTOTAL")).IsNull() && !l.FieldByName(QStringLiteral("VALORCDESC")).IsNull();
}

// Writes the current line by its own statement, separate from the dataset's way of applying
// changes. The key decides between insert and update, so the same call serves a new line and a
// changed one. The caller must have made sure that the line is complete.
void TFrmPedidoVenda::GravaItemPedido() {
  auto& l = Tb_ItensPedidoVenda;
  const plat::Value chave = l.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).AsValue();
  const bool existe =
      Conexao().queryOne("SELECT 1 FROM ITENSPEDIDOVENDA WHERE CDITEMPEDIDOVENDA = :PCDITEMPEDIDOVENDA",
                         {{"PCDITEMPEDIDOVENDA", chave}}).has_value();
  plat::Params p;
  QStringList sets, colunas, valores;
  for (const QString& c : kColunasLinha) {
    // An update leaves the two keys and DEVOLVIDOS alone, so a changed line does not overwrite the
    // returned quantity that is stored.
    const bool soInsercao = c == QLatin1String("CDITEMPEDIDOVENDA") || c == QLatin1String("CDPEDIDOVENDA") ||
                            c == QLatin1String("DEVOLVIDOS");
    if (existe && soInsercao) continue;
    // The SQL is made of the fixed column names only, for instance "QUANTIDADE = :PQUANTIDADE";
    // the values go as parameters.
    p.push_back({("P" + c).toStdString(), l.FieldByName(c).AsValue()});
    colunas << c;
    valores << QStringLiteral(":P") + c;
    sets << c + QStringLiteral(" = :P") + c;
  }
  if (existe) {
    p.push_back({"PCHAVE", chave});
    Conexao().execute((QStringLiteral("UPDATE ITENSPEDIDOVENDA SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE CDITEMPEDIDOVENDA = :PCHAVE"))
                          .toStdString(),
                      p);
  } else {
    Conexao().execute((QStringLiteral("INSERT INTO ITENSPEDIDOVENDA (") + colunas.join(QStringLiteral(", ")) +
                       QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")"))
                          .toStdString(),
                      p);
  }
  // The line stands as stored: nothing of it is cached any more.
  if (l.State() != plat::DataSetState::Browse) l.Post();
  l.MergeChangeLog();
}

void TFrmPedidoVenda::bt_INSERIRClick() {
  if (!Editando) return;
  // A line left open is finished first, or Append would mix its end with the new line. It is
  // stored when it is complete.
  if (Tb_ItensPedidoVenda.State() != plat::DataSetState::Browse) {
    Tb_ItensPedidoVenda.Post();
    if (LinhaCompleta()) GravaItemPedido();
  }
  // Moving the focus first lets the control that had it run its exit rules, such as the choice of
  // the customer, before the new line exists.
  Grid_RelacaoProd->setFocus();
  Tb_ItensPedidoVenda.Append();
  Tb_ItensPedidoVendaAfterInsert();
}

// Fills a new line; bt_INSERIRClick calls it by hand after the Append. The key is drawn now, so
// the line can be addressed before it is stored.
void TFrmPedidoVenda::Tb_ItensPedidoVendaAfterInsert() {
  auto& l = Tb_ItensPedidoVenda;
  l.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA"))
      .SetValue(Conexao().execute("EXECUTE PROCEDURE INCREMENTA_ITENSPEDIDOVENDA").outputs["CODIGO"]);
  l.FieldByName(QStringLiteral("CDPEDIDOVENDA")).SetValue(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue());
  l.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(plat::Decimal());
  l.FieldByName(QStringLiteral("DESCONTOUNIT")).SetAsDecimal(plat::Decimal());
  l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(plat::Decimal(1));
  // QUANTANTERIOR is the quantity at the last save, so 0 says that all the stock this line takes
  // is still unsaved.
  l.FieldByName(QStringLiteral("QUANTANTERIOR")).SetAsDecimal(plat::Decimal());
  l.FieldByName(QStringLiteral("DEVOLVIDOS")).SetAsDecimal(plat::Decimal());
  l.FieldByName(QStringLiteral("TENTARDESCONTOMAIOR")).SetAsString(QStringLiteral("N"));
  // The line holds no product and no stock yet. The next check of the stock compares the chosen
  // product and quantity with these zeros.
  ProdutoAnterior = GradeAnterior = 0;
  QuantidadeAnterior = QuantidadeAntesTroca = plat::Decimal();
  EstoqueEsgotado = false;
  LinhaInvalida = false;
  EscolheProdutoDaLinha();
}

// When the user moves to another line, the trackers take what that line holds. Later checks
// compare the typed values with them to find out how much stock has to move. Loops over the lines
// raise PercorrendoLinhas to keep them unchanged.
void TFrmPedidoVenda::Tb_ItensPedidoVendaAfterScroll() {
  if (PercorrendoLinhas || !Tb_ItensPedidoVenda.Active() || Tb_ItensPedidoVenda.IsEmpty()) return;
  QuantidadeAnterior = Campo(Tb_ItensPedidoVenda, "QUANTIDADE");
  ProdutoAnterior = int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
  GradeAnterior = int(Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger());
}

void TFrmPedidoVenda::AvisaFalhaEstoque(const std::exception& e) {
  plat::ShowError(QString::fromUtf8(e.what()));
}

void TFrmPedidoVenda::Grid_RelacaoProdDblClick() {
  if (ModoAutomatico || !Editando) return;
  auto& l = Tb_ItensPedidoVenda;
  const int coluna = Grid_RelacaoProd->currentIndex().column();
  const QStringList campos = Grid_RelacaoProd->columnFields();
  // A click outside the columns gives an index out of range, and the empty name then counts as no
  // product column.
  const QString campo = coluna >= 0 && coluna < campos.size() ? campos[coluna] : QString();
  const bool produto = campo == QLatin1String("NUMORIGINAL") || campo == QLatin1String("CDPRODUTO") ||
                       campo == QLatin1String("DESCRICAO");
  if (l.IsEmpty() || produto) {
    EscolheProdutoDaLinha();
    return;
  }
  // A price, quantity or discount is edited in its cell. A column that opens no editor leads to
  // the picker instead, with a question before the product changes, because the user may only have
  // missed the cell.
  Grid_RelacaoProd->openCellEditor();
  if (Grid_RelacaoProd->isEditingCell()) return;
  EscolheProdutoDaLinha(true);
}

// Lets the user choose the product of the current line and carries the choice through price, stock
// and storage. The picker answers through globals such as CdProdutoEscolhido. At the end the line
// is stored or removed, or it keeps its old product when the user declines the exchange or chooses
// nothing.
void TFrmPedidoVenda::EscolheProdutoDaLinha(bool PerguntaAntesDeTrocar) {
  if (ModoAutomatico || !Editando) return;
  auto& l = Tb_ItensPedidoVenda;
  if (l.IsEmpty()) {
    bt_INSERIRClick();
    return;
  }
  // 1. The picker, told the line's product and the order's stock kind.
  const bool medio = UsaEstoqueMedio();
  CdProdutoAtual = int(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
  TipoEstoqueVenda = medio ? QStringLiteral("M") : QStringLiteral("D");
  TipoEstoqueVendaDefinido = 1;
  LinhaEstoqueMedio = medio ? 1 : 0;
  const QString classe = QStringLiteral("TFrmEscolheProduto");
  // A window can delete itself on closing. The QPointer notices this, so the delete after the
  // dialog does not hit a window already gone.
  QPointer<QWidget> picker = Formulario(classe);
  if (!picker) picker = CriaFormulario(classe);
  if (picker) {
    plat::ShowModal(picker);
    if (picker) delete picker.data();
  } else {
    // With no picker to fill them, the globals still hold the previous choice; they are emptied so
    // it is not put on this line.
    LimpaResultadoEscolhaProduto();
    AvisaFormularioIndisponivel(classe);
  }
  TipoEstoqueVendaDefinido = 0;
  // 2. A product with a price.
  if (CdProdutoEscolhido != 0 && PrecoVendaProdutoEscolhido.sign() > 0) {
    // The question is asked only when the line has a product and the new one differs in product or
    // grade. Picking the same product again is no exchange.
    if (PerguntaAntesDeTrocar && !l.FieldByName(QStringLiteral("CDPRODUTO")).IsNull() &&
        (CdProdutoEscolhido != l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger() ||
         CdGradeEscolhida != l.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger()) &&
        plat::ShowConfirmation(QStringLiteral("Deseja trocar o produto desta linha?\r\rDe: ") +
                                   l.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QStringLiteral("\rPara: ") +
                                   DescProdutoEscolhido,
                               plat::DialogButtons::YesNo) != plat::DialogResult::Yes) {
      LimpaResultadoEscolhaProduto();  // the line keeps its product
      return;
    }
    const bool nova = l.State() == plat::DataSetState::Insert;
    if (l.State() == plat::DataSetState::Browse) l.Edit();
    l.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(CdProdutoEscolhido);
    l.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(PrecoVendaProdutoEscolhido);
    l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(Esquerda(DescProdutoEscolhido, 50));
    l.FieldByName(QStringLiteral("NUMORIGINAL")).SetAsString(Esquerda(NumOriginalProdutoEscolhido, 18));
    l.FieldByName(QStringLiteral("CDPRODUTOGRADE")).SetAsInteger(CdGradeEscolhida);
    l.FieldByName(QStringLiteral("PESOUNITARIOBRUTO")).SetAsDecimal(PesoBrutoProdutoEscolhido);
    l.FieldByName(QStringLiteral("PESOUNITARIOLIQ")).SetAsDecimal(PesoLiqProdutoEscolhido);
    // Tells AtualizaTotaisDaLinha that the product is new on this line; that method lowers the
    // flag again.
    ProdutoRecemEscolhido = true;
    LinhaInvalida = false;
    const bool trocou = CdProdutoEscolhido != ProdutoAnterior || CdGradeEscolhida != GradeAnterior;
    // When the new product has no stock, the quantity held of the old one is kept apart in
    // QuantidadeAntesTroca and the tracker becomes zero, because nothing of the new product has
    // been taken. VerificaEstoqueItem passes both values on.
    if (EstoqueDoProduto(Conexao(), CdProdutoEscolhido, medio).sign() <= 0 && (nova || trocou)) {
      QuantidadeAntesTroca = QuantidadeAnterior;
      QuantidadeAnterior = plat::Decimal();
    }
    // A line emptied because its product ran out has quantity 0; the replacement starts again with
    // one unit.
    if (EstoqueEsgotado && Campo(l, "QUANTIDADE").isZero()) l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(1);
    VerificaEstoqueItem();
    // The stock check can open this picker again or remove the line, so the line is looked at
    // afresh before anything else is done with it.
    if (!l.FieldByName(QStringLiteral("CDPRODUTO")).IsNull()) {
      if (EstoqueEsgotado) {
        ApagaItem();
      } else if (LinhaInvalida) {
        if (l.State() == plat::DataSetState::Insert) l.Cancel();
      } else {
        // After a choice the cursor waits on the price (column 2) when prices may be typed, else
        // on the quantity (column 3).
        const int coluna = Config("PRECO_ITEMPV_LIBERADO") == QLatin1String("S") ? 2 : 3;
        ColunaLinha = coluna;
        if (l.State() != plat::DataSetState::Browse) l.Post();
        if (LinhaCompleta()) {
          GravaItemPedido();
          // The grid's cell on the price or the quantity, where the next key types.
          VaiParaColuna(coluna);
        } else {
          ApagaItem();
        }
      }
    }
    // The trackers follow the product now on the line. If the line was removed, the current row is
    // another one, and its values are taken.
    if (!l.IsEmpty() && !l.FieldByName(QStringLiteral("CDPRODUTO")).IsNull()) {
      ProdutoAnterior = int(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
      GradeAnterior = int(l.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger());
    }
    return;
  }
  // 3. Nothing usable.
  if (CdProdutoEscolhido != 0) plat::ShowWarning(QStringLiteral("O preço do produto não pode ser menor ou igual a zero!"));
  // Nothing was chosen. A line that never had a product is dropped, and so is one whose stock ran
  // out; any other line stays as it was.
  if (l.FieldByName(QStringLiteral("CDPRODUTO")).IsNull()) {
    if (l.State() == plat::DataSetState::Insert)
      l.Cancel();
    else
      ApagaItem();
  } else if (EstoqueEsgotado) {
    ApagaItem();
  }
}

// Takes the stock for the current line, or adjusts what it holds, and answers true when the cursor
// has to stay on the line because the quantity was not accepted as typed. A service refusal by
// exception and the results of VerificaEstoqueLinha all end with line, totals and trackers telling
// the same quantity.
bool TFrmPedidoVenda::VerificaEstoqueItem() {
  auto& l = Tb_ItensPedidoVenda;
  // 1. Only a changed line is checked.
  TLinhaEstoque linha;
  linha.CdProduto = int(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
  linha.CdGrade = int(l.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger());
  linha.Quantidade = Campo(l, "QUANTIDADE");
  linha.QuantidadeAnterior = QuantidadeAnterior;
  linha.QuantidadeAntesTroca = QuantidadeAntesTroca;
  linha.Inserindo = l.State() == plat::DataSetState::Insert;
  linha.ProdutoAnterior = ProdutoAnterior;
  linha.GradeAnterior = GradeAnterior;
  linha.EstoqueMedio = UsaEstoqueMedio();
  linha.PermiteNegativo = Config("DEIXAR_BAIXAR_ESTOQUE_NEGATIVO") == QLatin1String("S");
  const bool trocou = linha.CdProduto != linha.ProdutoAnterior || linha.CdGrade != linha.GradeAnterior;
  // A stored line with the same product, grade and quantity moves no stock, so passing through the
  // cell costs nothing.
  if (linha.Quantidade == linha.QuantidadeAnterior && !linha.Inserindo && !trocou) return false;
  // 2. The line and the totals, then the stock.
  AtualizaTotaisDaLinha();
  EstoqueEsgotado = false;
  // Built after the totals, because the history context carries the unit price and discount that
  // were just computed.
  linha.Contexto = AtualizaHistoricoProduto();
  // Names the order to which the stock taken is booked until the save. AlterarClick and
  // DeletaPedido use the same name to return or settle it.
  linha.Documento = DocumentoPedido(int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger()));
  TRespostaEstoque r;
  try {
    r = VerificaEstoqueLinha(Conexao(), linha);
  } catch (const std::exception& e) {
    // Nothing moved: the line keeps what it holds.
    AvisaFalhaEstoque(e);
    // The old quantity goes back into the line, and the old product code too when there was one;
    // the totals are then computed from these values.
    if (l.State() == plat::DataSetState::Browse) l.Edit();
    l.FieldByName(QStringLiteral("QUANTIDADE")).SetAsDecimal(QuantidadeAnterior);
    if (trocou && ProdutoAnterior > 0) l.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(ProdutoAnterior);
    AtualizaTotaisDaLinha();
    if (trocou && ProdutoAnterior == 0) EstoqueEsgotado = true;  // a new line without stock taken goes
    return true;
  }
  if (!LinhaInvalida && l.State() != plat::DataSetState::Browse) l.Post();
  switch (r.Resultado) {
    case TResultadoEstoque::SemMudanca: return false;
    // Less is available than was typed. If 10 were asked for and the answer is 7, the line gets 7,
    // the trackers note 7 as held, and the totals are computed again because the first calculation
    // counted 10.
    case TResultadoEstoque::Cortado:
      if (!LinhaInvalida)
        plat::ShowWarning(QStringLiteral(
            "A quantidade desejada não está disponível!\r\rSerá inserido a quantidade máxima em estoque."));
      Define(l, "QUANTIDADE", r.Quantidade);
      QuantidadeAnterior = r.Quantidade;
      ProdutoAnterior = linha.CdProduto;
      GradeAnterior = linha.CdGrade;
      AtualizaTotaisDaLinha();
      l.Post();
      // Leaves the cursor on the quantity, where the user sees the reduced number.
      ColunaLinha = 3;
      return true;
    case TResultadoEstoque::Esgotado:
      if (!LinhaInvalida) plat::ShowWarning(QStringLiteral("O estoque deste produto está esgotado!"));
      // Makes the picker called below remove the line if the user does not choose another product.
      EstoqueEsgotado = true;
      // Done before the amounts are set to zero: it subtracts what the line holds at this moment,
      // and after the loop there would be nothing left to subtract.
      TiraLinhaDosTotais(true);
      AplicaCabecalho();
      for (const char* n : {"QUANTIDADE", "VALORTOTAL", "DESCONTO", "DESCONTOUNIT", "VALORCDESC", "VALORUNITARIOCDESC"})
        Define(l, n, plat::Decimal());
      l.Post();
      MostraTotais();
      // The line holds nothing now, so a replacement is checked as if the whole quantity were
      // still to be taken.
      QuantidadeAnterior = plat::Decimal();
      ProdutoAnterior = linha.CdProduto;
      GradeAnterior = linha.CdGrade;
      EscolheProdutoDaLinha();
      return true;
    case TResultadoEstoque::Aceito: break;
  }
  // Accepted as typed: the trackers move on to the new state, against which the next change is
  // measured.
  QuantidadeAnterior = r.Quantidade;
  ProdutoAnterior = linha.CdProduto;
  GradeAnterior = linha.CdGrade;
  return false;
}

// Removes the current line in four steps: totals, stock, database row, dataset. The stock step can
// fail, and then the totals are restored and the line stays. The header is recounted from the
// remaining lines at the end.
void TFrmPedidoVenda::ApagaItem() {
  auto& l = Tb_ItensPedidoVenda;
  if (!l.Active()) return;
  const bool inserindo = l.State() == plat::DataSetState::Insert;
  if (l.IsEmpty() && !inserindo) return;
  // 1. Out of the totals.
  TiraLinhaDosTotais(true);
  AplicaCabecalho();
  // 2. What the line holds goes back: what it took since its last save, then what it held then.
  const int produto = int(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
  const int grade = int(l.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger());
  const plat::Decimal salvo = Campo(l, "QUANTANTERIOR");
  // The tracker counts only when it speaks of the product on the line. If the product was
  // exchanged and no stock taken for it yet, the line holds nothing of the new one.
  const bool mesmoProduto = produto == ProdutoAnterior && grade == GradeAnterior;
  const plat::Decimal tem = mesmoProduto ? QuantidadeAnterior : plat::Decimal();
  try {
    // Receives both quantities: for a line saved with 2 and now at 5 these are 5 held and 2 saved.
    DevolveEstoqueLinha(Conexao(), produto, grade, tem, salvo, UsaEstoqueMedio(), AtualizaHistoricoProduto(),
                        DocumentoPedido(int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger())));
  } catch (const std::exception& e) {
    AvisaFalhaEstoque(e);
    // The opposite of the step above, because the line remains part of the order.
    PoeLinhaNosTotais(true);
    AplicaCabecalho();
    return;
  }
  // 3. The row, when it was written.
  Conexao().execute("DELETE FROM ITENSPEDIDOVENDA WHERE CDITEMPEDIDOVENDA = :PCDITEMPEDIDOVENDA",
                    {{"PCDITEMPEDIDOVENDA", l.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).AsValue()}});
  // 4. Out of the list.
  if (inserindo)
    l.Cancel();
  else
    l.Delete();
  l.MergeChangeLog();
  EstoqueEsgotado = false;
  // Zeroed first, then filled by the scroll handler from the line that is current now. After the
  // last line was deleted that handler returns at once, and the zeros stand.
  QuantidadeAnterior = QuantidadeAntesTroca = plat::Decimal();
  Tb_ItensPedidoVendaAfterScroll();
  // The totals counted again from the lines that remain, and shown: a line refused for its stock
  // leaves no amount behind.
  RecalculaTotais(false);
}

void TFrmPedidoVenda::ApagarEsteItemClick() {
  if (!Tb_ItensPedidoVenda.Active() || Tb_ItensPedidoVenda.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este produto?"))) return;
  ApagaItem();
  // The amounts per payment kind were divided for the old total. They are cleared so that the
  // payment has to be stated again for what is left.
  for (const char* n : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMCARTAO", "VALOREMNOTA"})
    Define(Tb_PedidoVenda, n, plat::Decimal());
  AplicaCabecalho();
}

// Applies the rule of the column being left, which ColunaLinha names, and then stores the line or
// removes it when it is incomplete. FicaNaColuna tells Grid_RelacaoProdEnter whether the cursor
// may go on.
void TFrmPedidoVenda::Grid_RelacaoProdColExit() {
  auto& l = Tb_ItensPedidoVenda;
  if (!l.Active() || l.IsEmpty()) return;
  OrigemOrcamento = false;
  if (PercorrendoLinhas) return;
  switch (ColunaLinha) {
    case 2: {  // unit price
      FicaNaColuna = false;
      const plat::Field& preco = l.FieldByName(QStringLiteral("VALORUNITARIO"));
      // The price registered for the product is the floor for a user who is not master, and the
      // value put back after a refusal. With 50.00 registered, 45.00 goes back to 50.00 for him
      // and stands for a master user; an empty or zero price is refused for both.
      const plat::Decimal registrado =
          Conexao()
              .scalar("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO",
                      {{"PCDPRODUTO", l.FieldByName(QStringLiteral("CDPRODUTO")).AsValue()}})
              .asDecimal();
      QString recusa;
      if (preco.IsNull())
        recusa = QStringLiteral("O preço deste produto não pode ficar vazio!");
      else if (preco.AsDecimal().sign() <= 0)
        recusa = QStringLiteral("O preço deste produto não pode ser menor ou igual a zero!");
      else if (preco.AsDecimal() < registrado && !UsuarioMasterPedido())
        recusa = QStringLiteral("O preço deste produto não pode ser menor que o preço de venda cadastrado!");
      if (!recusa.isEmpty()) {
        plat::ShowWarning(recusa);
        Define(l, "VALORUNITARIO", registrado);
        FicaNaColuna = true;
      }
      AtualizaTotaisDaLinha();
      break;
    }
    case 3: {  // quantity
      if (Campo(l, "QUANTIDADE").sign() > 0) {
        FicaNaColuna = VerificaEstoqueItem();
      } else {
        plat::ShowWarning(QStringLiteral("A quantidade não pode ser menor ou igual a zero!"));
        // The quantity last accepted returns, so the line still agrees with the stock it holds.
        Define(l, "QUANTIDADE", QuantidadeAnterior);
        FicaNaColuna = true;
      }
      break;
    }
    case 4: {  // unit discount
      // Turns the unit value into the discount of the line: 1.5 units at 0.35 give 0.525, rounded
      // away from zero to 0.53. A negative entry is replaced by zero in both fields.
      plat::Decimal d = Campo(l, "QUANTIDADE") * Campo(l, "DESCONTOUNIT");
      if (d.sign() < 0) {
        d = plat::Decimal();
        Define(l, "DESCONTOUNIT", d);
      }
      Define(l, "DESCONTO", d.rounded(2, plat::Rounding::HalfAwayFromZero));
      AtualizaTotaisDaLinha();
      break;
    }
    default: break;
  }
  if (l.State() != plat::DataSetState::Browse) l.Post();
  // The steps above may have deleted the last line, and then there is nothing to store.
  if (l.IsEmpty()) return;
  if (LinhaCompleta())
    GravaItemPedido();
  else
    ApagaItem();
}

void TFrmPedidoVenda::bt_ItensPVNaoCadClick() {
  // Adds the amounts of the typed lines by walking them. It runs before and after the dialog, so
  // the header needs only the difference: 40 before and 65 after raise net and gross by 25.
  auto soma = [this] {
    plat::Decimal s;
    for (Tb_ItensPVNaoCad.First(); !Tb_ItensPVNaoCad.Eof(); Tb_ItensPVNaoCad.Next()) s += Campo(Tb_ItensPVNaoCad, "VALORTOTAL");
    return s;
  };
  const plat::Decimal antes = soma();
  QPointer<TFrmItemEstoqueMedio> d = new TFrmItemEstoqueMedio(this);
  // The dialog runs modally and changes Tb_ItensPVNaoCad in place, whatever number of lines is
  // added, altered or deleted there.
  plat::ShowModal(d);
  if (d) delete d.data();
  const plat::Decimal diferenca = soma() - antes;
  Define(Tb_PedidoVenda, "VALORTOTAL", Campo(Tb_PedidoVenda, "VALORTOTAL") + diferenca);
  Define(Tb_PedidoVenda, "VALORTOTALPRODUTOS", Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") + diferenca);
  Define(Tb_PedidoVenda, "VALORCDESC", Campo(Tb_PedidoVenda, "VALORTOTAL") - Campo(Tb_PedidoVenda, "DESCONTO"));
  Define(Tb_PedidoVenda, "DESCONTOTOTAL", Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS") - Campo(Tb_PedidoVenda, "VALORCDESC"));
  AplicaCabecalho();
}

void TFrmPedidoVenda::VaiParaColuna(int Coluna) {
  // ColunaLinha is the column in which the key handling believes itself to be. It is set even when
  // there is no row to show it on.
  ColunaLinha = Coluna;
  const int linha = Tb_ItensPedidoVenda.DisplayCurrentRow();
  if (linha >= 0 && Grid_RelacaoProd->model())
    Grid_RelacaoProd->setCurrentIndex(Grid_RelacaoProd->model()->index(linha, Coluna));
}

// Moves through a line from left to right. Grid_RelacaoProdColExit looks at ColunaLinha, so in
// each case it runs before VaiParaColuna changes it. From the price the way is 2, 3, 4, then 6,
// passing over the computed unit value in 5; from 6 and 7 a new line begins.
void TFrmPedidoVenda::Grid_RelacaoProdEnter() {
  if (!Editando) return;
  switch (ColunaLinha) {
    case 7:  // the tick: a new line on the code column
      Grid_RelacaoProdColExit();
      VaiParaColuna(0);
      bt_INSERIRClick();
      break;
    case 6:  // the total: to the tick, and a new line
      Grid_RelacaoProdColExit();
      VaiParaColuna(7);
      bt_INSERIRClick();
      break;
    case 4:  // the unit discount: to the total
      Grid_RelacaoProdColExit();
      VaiParaColuna(6);
      break;
    case 3:  // the quantity: to the unit discount, unless it was cut to the stock
    case 2:  // the price: to the quantity, unless it was refused
      Grid_RelacaoProdColExit();
      if (!FicaNaColuna) VaiParaColuna(ColunaLinha + 1);
      break;
    default:
      VaiParaColuna(ColunaLinha + 1);
      break;
  }
  // A step that left the line open has changed it again, so its totals are brought up to date once
  // more.
  if (Tb_ItensPedidoVenda.Active() && !Tb_ItensPedidoVenda.IsEmpty() &&
      Tb_ItensPedidoVenda.State() != plat::DataSetState::Browse)
    AtualizaTotaisDaLinha();
}

void TFrmPedidoVenda::Grid_RelacaoProdEsc() {
  // Drops what was typed into a stored line and not yet posted. A line being inserted is not
  // cancelled here.
  if (Tb_ItensPedidoVenda.State() == plat::DataSetState::Edit) Tb_ItensPedidoVenda.Cancel();
  // Goes one column back, and from the first column out of the grid to the customer.
  if (ColunaLinha <= 0)
    EDIT_CLIENTE->setFocus();
  else
    VaiParaColuna(ColunaLinha - 1);
}

void TFrmPedidoVenda::SuperSenhaDescontoClick() {
  if (!Editando) return;
  const QString numero = Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString();
  const bool liberado =
      PedeSuperSenha(5, QString(), QStringLiteral("DEU DESCONTO ACIMA DO PERMITIDO NO PEDIDO Nº ") + numero);
  // The grant stands for this order until a new one starts (the gate itself keeps it for one use).
  if (liberado) LiberadoSuperSenha = true;
  // With a grant the order can only be closed by its save, and the button says so. The same text
  // appears when the settings ask for no supervisor.
  if (LiberadoSuperSenha || !SupervisorExigido) Gravar->setText(QStringLiteral("Encerrar"));
}

// ---------------------------------------------------------------------------------------------
// Discounts

namespace {

// What the general-discount rules know of the window besides the header.
TContextoDescontoGeral ContextoDoDesconto(TFrmPedidoVenda& f) {
  TContextoDescontoGeral c;
  c.Master = f.UsuarioMasterPedido();
  c.LiberadoSuperSenha = LiberadoSuperSenha;
  // Empty when the box holds no readable number, which the rules can tell apart from a percentage
  // of zero.
  c.Percentual = ValorDoTexto(f.EDIT_PORCENTAGEM->text());
  c.Cliente = LeClienteDesconto(f.Conexao(), &f.Tb_Cliente, f.ClienteAtual);
  // The former value is restored afterwards instead of setting false, because the caller may
  // itself be in the middle of a walk.
  const bool percorrendo = f.PercorrendoLinhas;
  f.PercorrendoLinhas = true;  // the walk moves through the lines without their events
  c.Itens = ItensDescontoGeral(f.Tb_ItensPedidoVenda);
  f.PercorrendoLinhas = percorrendo;
  return c;
}

}  // namespace

void TFrmPedidoVenda::MostraTotais() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  lb_TotalBruto->setText(FormataValor(Campo(Tb_PedidoVenda, "VALORTOTALPRODUTOS"), 2));
  lb_SubTotal->setText(FormataValor(Campo(Tb_PedidoVenda, "VALORTOTAL"), 2));
  lb_DescontoTotal->setText(FormataValor(Campo(Tb_PedidoVenda, "DESCONTOTOTAL"), 2));
  EDIT_TOTALAPAGAR->setText(FormataValor(Campo(Tb_PedidoVenda, "VALORCDESC"), 2));
  // The discount box is left alone while the user is typing in it; its exit handler shows the
  // final value.
  if (!EDIT_DESCONTO->hasFocus()) EDIT_DESCONTO->setValue(Campo(Tb_PedidoVenda, "DESCONTO"));
  // Gives the panel the new amount without laying it out again, so focus and typed amounts are not
  // disturbed.
  PainelPagamento->DefineValorAPagar(Campo(Tb_PedidoVenda, "VALORCDESC"));
}

void TFrmPedidoVenda::EDIT_DESCONTOEnter() {
  // The amount on entry lets the exit rules see whether the user changed the discount.
  DescontoNaEntrada = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty() ? Campo(Tb_PedidoVenda, "DESCONTO")
                                                                           : plat::Decimal();
}

// The header is copied into a plain record, the rules change that record, and the result is
// written back and applied. saindoDesconto_ guards the method: the warning and the return of the
// focus cause focus events of their own, which would start it a second time.
void TFrmPedidoVenda::EDIT_DESCONTOExit() {
  if (!Editando || saindoDesconto_ || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  saindoDesconto_ = true;
  DescontoGeralInvalido = false;
  TCabecalhoPedido cabecalho = LeCabecalhoPedido(Tb_PedidoVenda);
  const TSaidaDescontoGeral r = SaiDescontoGeral(cabecalho, EDIT_DESCONTO->value(), DescontoNaEntrada,
                                                 ContextoDoDesconto(*this), LeConfigPrecoPedido());
  GravaCabecalhoPedido(cabecalho, Tb_PedidoVenda);
  AplicaCabecalho();
  if (r.ZeraPercentual) EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  // Both flags stand until the next exit from the box. One makes the payment-form chooser send the
  // focus back to the discount, the other reaches the payment check and the save as a refused
  // discount.
  DescontoGeralRecusado = DescontoGeralInvalido = r.Validacao.Recusado;
  // Shows what the rules left in the record, which after a refusal or a limit can differ from the
  // typed amount.
  EDIT_DESCONTO->setValue(cabecalho.DESCONTO);
  MostraTotais();
  if (r.Validacao.Recusado) {
    plat::ShowWarning(r.Validacao.Aviso);
    EDIT_DESCONTO->setFocus();
  }
  saindoDesconto_ = false;
}

void TFrmPedidoVenda::EDIT_PORCENTAGEMEnter() { PercentualNaEntrada = EDIT_PORCENTAGEM->text(); }

// The same course as for the amount, but starting from the percentage. The two exits share one
// guard, because the focus jumps from one box to the other and only one of them may work on the
// header at a time.
void TFrmPedidoVenda::EDIT_PORCENTAGEMExit() {
  if (!Editando || saindoDesconto_ || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  saindoDesconto_ = true;
  TCabecalhoPedido cabecalho = LeCabecalhoPedido(Tb_PedidoVenda);
  const TSaidaPercentualDesconto r =
      SaiPercentualDesconto(cabecalho, ValorDoTexto(EDIT_PORCENTAGEM->text()), ValorDoTexto(PercentualNaEntrada),
                            ContextoDoDesconto(*this), LeConfigPrecoPedido());
  GravaCabecalhoPedido(cabecalho, Tb_PedidoVenda);
  AplicaCabecalho();
  if (r.MostraZero) EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  MostraTotais();
  if (r.Recusado) {
    plat::ShowWarning(r.Aviso);
    EDIT_PORCENTAGEM->setFocus();
  }
  // The text now shown becomes the starting point, so leaving the box again without typing is no
  // change.
  PercentualNaEntrada = EDIT_PORCENTAGEM->text();
  saindoDesconto_ = false;
}

// Answers whether an order with a supervisor's grant may be saved. Without a grant the answer is
// yes at once. With one, the amount to pay must not have grown since, or the supervisor is asked
// again, and the user must agree that the save closes the order.
bool TFrmPedidoVenda::VerificaDescontoAcima() {
  // 1. No supervisor grant: nothing to check.
  if (!LiberadoSuperSenha) return true;
  // 2. The grant holds for this order unless the amount to pay grew since it was given.
  LiberadoNestePedido = true;
  if (ValorNaLiberacao.sign() > 0 && Campo(Tb_PedidoVenda, "VALORCDESC") > ValorNaLiberacao) {
    LiberadoNestePedido = false;
    const QString linha = Tb_ItensPedidoVenda.Active() && !Tb_ItensPedidoVenda.IsEmpty()
                              ? Tb_ItensPedidoVenda.FieldByName(QStringLiteral("CDITEMPEDIDOVENDA")).AsString()
                              : QString();
    // PedeSuperSenha raises LiberadoNestePedido again and notes the new amount when the answer is
    // yes. On a refusal both grants are down, and the order is not saved.
    LiberadoSuperSenha = PedeSuperSenha(5, QStringLiteral("DESCONTO ACIMA DO PERMITIDO!"),
                                        QStringLiteral("DEU DESCONTO ACIMA DO PERMITIDO NO ITEM Nº ") + linha);
  }
  // 3. A granted order is closed by its save.
  if (!LiberadoNestePedido) return false;
  // No question when closing was already chosen, or when no user sits in front of the window.
  if (EncerrarAoGravar || ModoAutomatico) return true;
  return plat::AskYesNo(
      QStringLiteral("O pedido será encerrado ao gravar devido ao uso da supersenha.\r\rDeseja encerrar?"),
      plat::DialogKind::Information);
}

bool TFrmPedidoVenda::ConfereDescontoMaximo() {
  TCabecalhoPedido cabecalho = LeCabecalhoPedido(Tb_PedidoVenda);
  // The check may correct the record it receives. When it fails, that corrected header is written
  // back and the percentage box falls to zero, so the user goes on from an allowed discount; the
  // save that asked is still refused.
  const TConfereDescontoMaximo r = ::ConfereDescontoMaximo(cabecalho, TotalNoInicioDaAlteracao, UsuarioMasterPedido());
  if (r.Passa) return true;
  plat::ShowWarning(r.Aviso);
  GravaCabecalhoPedido(cabecalho, Tb_PedidoVenda);
  AplicaCabecalho();
  EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  MostraTotais();
  return false;
}

// Lists the lines sold under their floor price for the supervisor, by computing each line again
// with a listing mark. CalculaLinha reports a hit through linhaListada_ and pisoLinhaListada_, and
// each line is stored again on the way.
void TFrmPedidoVenda::ListaItensDescontoAcima() {
  auto& l = Tb_ItensPedidoVenda;
  if (!l.Active() || l.IsEmpty() || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // 1. The one dialog, its rows empty.
  TFrmItensDescontoAmais* d = TFrmItensDescontoAmais::Instancia();
  d->AbreItens();
  if (l.State() != plat::DataSetState::Browse) l.Post();
  // 2. Every line computed again with the listing mark; a line kept above its floor is listed.
  const int pedido = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger());
  // The trackers belong to the line the user was on; they are put aside during the walk and given
  // back after it.
  const int produtoAnterior = ProdutoAnterior, gradeAnterior = GradeAnterior;
  const plat::Decimal quantidadeAnterior = QuantidadeAnterior;
  const auto marca = l.GetBookmark();
  listando_ = true;
  PercorrendoLinhas = true;
  for (l.First(); !l.Eof(); l.Next()) {
    // Cleared for each line, or a line after a hit would be listed too.
    linhaListada_ = false;
    ProdutoAnterior = int(l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
    GradeAnterior = int(l.FieldByName(QStringLiteral("CDPRODUTOGRADE")).AsInteger());
    QuantidadeAnterior = Campo(l, "QUANTIDADE");
    AtualizaTotaisDaLinha();
    if (l.State() != plat::DataSetState::Browse) l.Post();
    if (LinhaCompleta()) GravaItemPedido();
    if (linhaListada_)
      d->AdicionaItem(pedido, LeLinhaPedido(l), l.FieldByName(QStringLiteral("NUMORIGINAL")).AsString(), pisoLinhaListada_);
  }
  l.GotoBookmark(marca);
  // 3. Back to the first row; the marks down.
  PercorrendoLinhas = false;
  listando_ = false;
  linhaListada_ = false;
  ProdutoAnterior = produtoAnterior;
  GradeAnterior = gradeAnterior;
  QuantidadeAnterior = quantidadeAnterior;
  d->VaiParaOPrimeiro();
  // With no line to show, the dialog closes at once and the gate appears alone.
  if (d->Tb_ItensDesconto().IsEmpty())
    d->close();
  else
    d->show();
}

// ---------------------------------------------------------------------------------------------
// Payment

void TFrmPedidoVenda::DefineCampoPedido(const char* nome, const plat::Value& v) {
  // Like Define, but for any value including null, and for the header alone. The row stays open
  // until AplicaCabecalho.
  if (Tb_PedidoVenda.State() == plat::DataSetState::Browse) Tb_PedidoVenda.Edit();
  Tb_PedidoVenda.FieldByName(QString::fromLatin1(nome)).SetValue(v);
}

TFormasPagamento TFrmPedidoVenda::IdentificaFormasPagamento() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return {};
  // With the setting on, the kinds come from the stated form; otherwise the description of the
  // order's form is looked up and given to TipoFormaPagamento. Without an order, or without a
  // form, the answer has no kinds or rests on an empty description.
  const bool dito = Config("USA_FORMAPAGDITO_PEDIDO") == QLatin1String("S");
  QString descricao;
  if (!dito) {
    const plat::Value forma = Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue();
    if (!forma.isNull() && Q_FormaPag.Active())
      descricao = Q_FormaPag.Lookup(QStringLiteral("CDFORMAPAG"), {forma}, QStringLiteral("DESCRICAO")).asString();
  }
  return ::IdentificaFormasPagamento(TipoFormaPagamento(Conexao(), dito, descricao));
}

// Offers the terms that suit the payment kinds and puts a matching one on the order. It also sets
// ProximoFoco, first to the form chooser and then to the terms if they are to be chosen. Needs the
// current amount to pay, since the list depends on it.
void TFrmPedidoVenda::SelecionaPrazos() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // 1. The kinds; the next focus on the payment form.
  const TFormasPagamento formas = IdentificaFormasPagamento();
  ProximoFoco = LKP_FORMAPAG;
  // 2-4. The terms the kinds call for.
  const TSelecaoPrazos selecao = ::SelecionaPrazos(formas);
  AbrePrazos(Q_Prazos, selecao.Lista, Campo(Tb_PedidoVenda, "VALORCDESC"));
  const plat::Field& prazo = Tb_PedidoVenda.FieldByName(QStringLiteral("CDPRAZO"));
  // Three cases are kept apart: no value leaves the term alone, a null value clears it, and a
  // number sets it. A kind that wants the first term gets null when the list is empty, and
  // LimpaPrazo prevails over the first term.
  std::optional<plat::Value> novo;
  if (selecao.PrimeiroPrazo)
    novo = Q_Prazos.Active() && !Q_Prazos.IsEmpty() ? (Q_Prazos.First(), Q_Prazos.FieldByName(QStringLiteral("CDPRAZO")).AsValue())
                                                    : plat::Value();
  if (selecao.LimpaPrazo) novo = plat::Value();
  // Each change of the term is applied at once.
  if (novo && (novo->isNull() != prazo.IsNull() || (!novo->isNull() && novo->asInt() != prazo.AsInteger()))) {
    // Reached only for a real difference, so scrolling through orders does not write the same term
    // again.
    DefineCampoPedido("CDPRAZO", *novo);
    // A new row still being filled (its Append runs the scroll) is posted by the one filling it.
    if (Tb_PedidoVenda.State() != plat::DataSetState::Insert) AplicaCabecalho();
  }
  LKP_PRAZO->setEnabled(selecao.EscolhaHabilitada);
  if (selecao.FocoNoPrazo) ProximoFoco = LKP_PRAZO;
}

// Reads the record afresh at each call from the header and the cached card row. The reference
// points to the one record of the window, so a second call overwrites what the first returned.
TPagamentoPedido& TFrmPedidoVenda::PagamentoDoPedido() {
  TPagamentoPedido& pg = pagamento_->Registro;
  pg = LePagamentoPedido(Tb_PedidoVenda, &Tb_PagamentoCartao);
  return pg;
}

// Lays out the payment for the current order: terms first, since they can change the header, then
// the card row, then the panels. The control to focus next comes from the terms, unless a panel
// offers one of its own.
void TFrmPedidoVenda::MontaPainelPagamento() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // 1. The terms of an existing order.
  SelecionaPrazos();
  const TFormasPagamento formas = IdentificaFormasPagamento();
  // 4. The card's payment row of the receipt key: edited when it exists, else a new one.
  Tb_PagamentoCartao.Close();
  // The card dataset stays closed when the form has no card. PreencheGravacao then leaves the card
  // out of the save.
  if (formas.Cartao) {
    AbreCartaoDoRecebimento(Tb_PagamentoCartao, Tb_PedidoVenda);
    auto& k = Tb_PagamentoCartao;
    // An order made from a quote with a one-kind form: one instalment of the amount to pay at least.
    if (Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() == QLatin1String("O") && formas.N == 1) {
      k.Edit();
      // At least one instalment also keeps the division below from dividing by zero. With 100.00
      // to pay, 3 instalments are 33.33 each.
      if (k.FieldByName(QStringLiteral("NUMPARCELAS")).AsInteger() <= 0)
        k.FieldByName(QStringLiteral("NUMPARCELAS")).SetAsInteger(1);
      k.FieldByName(QStringLiteral("VALORPARCELA"))
          .SetAsDecimal(Campo(Tb_PedidoVenda, "VALORCDESC")
                            .divide(plat::Decimal(int(k.FieldByName(QStringLiteral("NUMPARCELAS")).AsInteger())), 2,
                                    plat::Rounding::HalfAwayFromZero));
      k.Post();
    }
  }
  // 2-3. The panels of the kinds in their order; the next focus as they are shown.
  QWidget* proximo = PainelPagamento->MontaPainelPagamento(formas, PagamentoDoPedido());
  // A panel without a field to offer returns null, and the choice made by SelecionaPrazos stands.
  if (proximo) ProximoFoco = proximo;
  PainelPagamento->ReiniciaEnter();
  // The form for which the panel was laid out; LKP_FORMAPAGCloseUp compares the next choice with
  // it.
  formaEscolhida_ = Tb_PedidoVenda.FieldByName(LKP_FORMAPAG->link()->fieldName()).AsValue();
}

void TFrmPedidoVenda::GravaValoresDoPagamento(const TPagamentoPedido& pg) {
  const struct {
    char forma;
    const char* campo;
  } campos[] = {{'D', "VALOREMDINHEIRO"}, {'X', "VALOREMCHEQUE"}, {'N', "VALOREMNOTA"}, {'C', "VALOREMCARTAO"}};
  for (const auto& c : campos) {
    // A kind that has no amount in the record is written as null, not as zero, so the header keeps
    // the difference between "not used" and "nothing paid".
    const std::optional<plat::Decimal>& v = pg.Campo(QLatin1Char(c.forma));
    DefineCampoPedido(c.campo, v ? plat::Value(*v) : plat::Value());
  }
  AplicaCabecalho();
}

// Answers the panel's signal: the amounts go to the database with the header at once, and the
// record of the window follows the panel so that both hold the same payment.
void TFrmPedidoVenda::PagamentoAlterado() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const TPagamentoPedido& pg = PainelPagamento->Pagamento();
  GravaValoresDoPagamento(pg);
  // The card row stays cached until the save.
  GravaPagamentoNoCartao(Tb_PagamentoCartao, pg);
  pagamento_->Registro = pg;
}

void TFrmPedidoVenda::LKP_FORMAPAGCloseUp() {
  if (!Editando || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const plat::Value agora = Tb_PedidoVenda.FieldByName(LKP_FORMAPAG->link()->fieldName()).AsValue();
  // Two empty choices are equal. The numbers are compared only when both sides have one, because a
  // difference in being empty already decides the question.
  const bool mudou = agora.isNull() != formaEscolhida_.isNull() ||
                     (!agora.isNull() && agora.asInt() != formaEscolhida_.asInt());
  // Another form clears the four amounts.
  if (mudou)
    for (const char* n : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMCARTAO", "VALOREMNOTA"})
      Define(Tb_PedidoVenda, n, plat::Decimal());
  // The cleared amounts are stored before the panel is laid out, as it reads them from the header.
  // PagamentoAlterado then writes back what the panel made of the new form.
  AplicaCabecalho();
  MontaPainelPagamento();
  PagamentoAlterado();
}

void TFrmPedidoVenda::LKP_PRAZOCloseUp() {
  if (!Editando) return;
  // The chooser has already put the term into the header; it only has to be written.
  AplicaCabecalho();
}

// Gives the percentage of the salesman's commission class, and zero when he has no class, when the
// class is not active or when the tables are missing. A new order and a change of salesman both
// store the result in the header.
plat::Decimal TFrmPedidoVenda::ComissaoDoVendedor(int CdFunc) {
  // With the commission computed from the lines the save gives it; without a salesman, none.
  if (CdFunc <= 0 || Config("COMISSAO_VEND_CALC_PRODUTO") == QLatin1String("S")) return plat::Decimal();
  try {
    const auto c = Conexao().queryOne(
        "SELECT C.PORCENTAGEM, C.ATIVO FROM COMISSAOFUNCIONARIO C, FUNCIONARIO F "
        "WHERE F.CDFUNC = :PCDFUNC AND F.CDCOMISSAO = C.CDCOMISSAO",
        {{"PCDFUNC", CdFunc}});
    if (c && (*c)[1].asString().trimmed() == QLatin1String("S")) return (*c)[0].asDecimal();
  } catch (const plat::DbError&) {
    // The staff's commission classes (COMISSAOFUNCIONARIO) are kept by the staff register; a
    // schema without them gives the salesman no class commission.
  }
  return plat::Decimal();
}

void TFrmPedidoVenda::LKP_VENDEDORCloseUp() {
  if (!Editando || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const int func = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDFUNC")).AsInteger());
  // The commission belongs to the salesman, so it is fetched again for the one just chosen and
  // stored together with him.
  Define(Tb_PedidoVenda, "COMISSAOVENDEDOR", ComissaoDoVendedor(func));
  AplicaCabecalho();
  EDIT_VENDEDOR->setText(LKP_VENDEDOR->currentText());
  EDIT_COMISSAO->setText(FormataValor(Campo(Tb_PedidoVenda, "COMISSAOVENDEDOR"), 2));
}

// Cheques can be entered for a closed order whose payment form includes the cheque kind. This
// drives the button and, through it, the F10 key.
bool TFrmPedidoVenda::HabilitaCheques() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return false;
  if (Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() != QLatin1String("S")) return false;
  return IdentificaFormasPagamento().Cheque;
}

void TFrmPedidoVenda::ConfirmaPedido() {
  // The end of the payment asks how the order is saved ("Encerrar" or "Gravar"): an Enter never
  // saves it as a pre-sale behind the user's back.
  if (Editando && !GravandoPedido) ConfirmaGravacao();
}

void TFrmPedidoVenda::FimDoPagamento() { ConfirmaPedido(); }

void TFrmPedidoVenda::FocaPagamento(int Foco) {
  // The answer of the payment check names a place; for the instalments and the card type the
  // control lies within the payment panel.
  switch (static_cast<TFocoPagamento>(Foco)) {
    case TFocoPagamento::FormaPagamento: LKP_FORMAPAG->setFocus(); break;
    case TFocoPagamento::NumeroParcelas: PainelPagamento->ed_NumParcelas->setFocus(); break;
    case TFocoPagamento::TipoCartao: PainelPagamento->cb_TipoCartao->setFocus(); break;
    case TFocoPagamento::Nenhum: break;
  }
}

// Checks the payment before a save and may complete it. Whatever the check left in the record goes
// back to the header and the panel even when it fails, so the user sees the amounts the messages
// speak of.
bool TFrmPedidoVenda::ConfereFormasPagamento() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return false;
  TPagamentoPedido& pg = PagamentoDoPedido();
  const int recebimento = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger());
  // The sum of the cheques is handed over as a function, so the check can ask the database for it
  // at the point where it needs it. The receipt number is taken out beforehand and copied into the
  // function.
  const TConferencia c = ::ValidaFormasPagamento(pg, IdentificaFormasPagamento(), ModoAutomatico, DescontoGeralInvalido,
                                                 [this, recebimento] { return SomaChequesRecebimento(Conexao(), recebimento); });
  // The amounts as the check left them (a one-kind form takes the whole amount to pay).
  GravaValoresDoPagamento(pg);
  PainelPagamento->MontaPainelPagamento(PainelPagamento->Formas(), pg);
  // All messages are shown before the focus moves, so that the last dialog does not take it away
  // again.
  for (const QString& aviso : c.Avisos) plat::ShowWarning(aviso);
  FocaPagamento(int(c.Foco));
  return c.Passa;
}

// ---------------------------------------------------------------------------------------------
// Printing

namespace {
// Marks the order printed and applies the header (browsing, after the save's commit).
void MarcaImpresso(plat::ClientDataSet& Pedido) {
  if (!Pedido.Active() || Pedido.IsEmpty()) return;
  // The row may already be in edit; Edit is called only for a browsing one.
  if (!EstaEditando(Pedido)) Pedido.Edit();
  Pedido.FieldByName(QStringLiteral("JAIMPRESSO")).SetAsString(QStringLiteral("S"));
  Pedido.Post();
  GravaAlteracoes(Pedido);
}
}  // namespace

void TFrmPedidoVenda::ReabreCliente(int CdCliente) {
  Tb_Cliente.Close();
  Tb_Cliente.ParamByName(QStringLiteral("PCDCLIENTE")) = CdCliente;
  Tb_Cliente.Open();
}

void TFrmPedidoVenda::ImprimirClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // 1. The line events wait while the printouts walk the lines.
  const bool percorrendo = PercorrendoLinhas;
  // Restored on both ways out, after the printout and after an error, to the value found and not
  // to false, since printing can be called during another walk.
  PercorrendoLinhas = true;
  // 2-3. The customer and the print header.
  const int cliente = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  ReabreCliente(cliente);
  // The print header is shared by the printouts, so the data of the previous customer is removed
  // first. It is filled only when the box or the order has a customer name.
  CabecalhoImpressao.Limpa();
  if (!EDIT_CLIENTE->text().isEmpty() || !Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().isEmpty())
    CarregaCabecalhoImpressao(Conexao(), cliente, EDIT_CLIENTE->text());
  // 4. The printout of the order printer letter.
  const QString letra = Config("IMPRESSORA_PEDIDO");
  try {
    // The letter of the setting chooses between the text printout, which this window runs itself,
    // and the others, which get the order's datasets in one record.
    if (ImpressaoDaLetra(letra) == TImpressaoPedido::Texto) {
      ImprimePedidoMatricial();
    } else {
      TPedidoParaImprimir x;
      x.Conexao = &Conexao();
      x.Pedido = &Tb_PedidoVenda;
      x.Itens = &Tb_ItensPedidoVenda;
      x.Forma = TFormaPagImpressa::CdFormaPagDito;
      x.DataRolo80 = DataCaixa;
      x.ObservacaoComPesos = true;
      ImprimePedidoPelaLetra(letra, x);
    }
  } catch (const std::exception& e) {
    PercorrendoLinhas = percorrendo;
    plat::ShowError(QString::fromUtf8(e.what()));
    return;
  }
  PercorrendoLinhas = percorrendo;
}

void TFrmPedidoVenda::ImprimePedidoMatricial() {
  // An order with neither registered nor typed lines prints nothing and is not marked as printed.
  if (Tb_ItensPedidoVenda.IsEmpty() && Tb_ItensPVNaoCad.IsEmpty()) return;
  TFrmImpPedidoVendaGeral f(Conexao());
  // Only an "N" sends the printout straight to the printer; any other value, or none, leaves the
  // preview as the form has it.
  if (FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Visualiza_Impressao_Pedido")) == QLatin1String("N"))
    f.Visualizar = false;
  f.ImprimePedido(Tb_PedidoVenda, Tb_ItensPedidoVenda, &Tb_ItensPVNaoCad);
  MarcaImpresso(Tb_PedidoVenda);
}

void TFrmPedidoVenda::ImprimeNotaPromissoria() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const int cliente = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  ReabreCliente(cliente);
  TFrmImpNotaPromissoria nota;
  CabecalhoImpressao.Limpa();
  bool achou = false;
  if (!EDIT_CLIENTE->text().isEmpty() || !Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().isEmpty())
    achou = CarregaCabecalhoImpressao(Conexao(), cliente, EDIT_CLIENTE->text());
  // With the customer's data found, the note is filled with the on-account amount, the order date
  // and the due date of the last receivable. Without it only the name goes into the print header.
  if (achou) {
    nota.PreencheDoPedido(Conexao(), Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString(),
                          Campo(Tb_PedidoVenda, "VALOREMNOTA"), Tb_PedidoVenda.FieldByName(QStringLiteral("DATA")).AsDate(),
                          DtVencimentoUltimaNota);
  } else {
    CabecalhoImpressao.NomeCliente = EDIT_CLIENTE->text();
  }
  try {
    nota.Mostra();
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    // A note that failed leaves before the order is marked as printed.
    return;
  }
  // Marked printed at once: the next apply of the header may never come.
  MarcaImpresso(Tb_PedidoVenda);
}

void TFrmPedidoVenda::EtiquetaClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const int cliente = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  // The label takes its data from the customer of the order row, so that customer is loaded even
  // if another one was shown before.
  ReabreCliente(cliente);
  try {
    ImprimeEtiquetaEntrega(ParametrosEtiquetaEntrega(
        Conexao(), cliente, int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger()),
        Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString()));
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

void TFrmPedidoVenda::ImprimirDebitosClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // The statement of the order's own customer: its open notes and duplicates.
  const int cliente = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  CarregaCabecalhoImpressao(Conexao(), cliente, EDIT_CLIENTE->text());
  try {
    // The printing form is a temporary that lives for this one statement, until the call returns.
    TFrmImpPedidoVendaMiniGeral(Conexao()).ImprimeDebitos(SelecionaDebitosCliente(Conexao(), cliente));
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

void TFrmPedidoVenda::HistoricoClienteClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const int cliente = int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  // There is no history to show for an order without a customer.
  if (cliente == 0) return;
  ReabreCliente(cliente);
  AbreHistoricoCliente(cliente, Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString());
}

// ---------------------------------------------------------------------------------------------
// Save: the record of this window for the save routine

void TFrmPedidoVenda::PreencheGravacao(TGravacaoPedido& G, TPagamentoPedido& Pagamento) {
  // The payment as the panel holds it: the amounts of the header and the card row being typed.
  Pagamento = PagamentoDoPedido();
  // G receives pointers to the window's datasets and to the caller's payment record, and no
  // copies. The save therefore works directly on what the window shows, and G must not be kept
  // longer than the two.
  G.Conexao = &Conexao();
  G.Pedido = &Tb_PedidoVenda;
  G.Itens = &Tb_ItensPedidoVenda;
  G.ItensNaoCad = &Tb_ItensPVNaoCad;
  G.Pagamento = &Pagamento;
  // The card and cheque datasets are optional: when one is closed, its pointer stays as G was
  // created.
  if (Tb_PagamentoCartao.Active()) G.Cartao = &Tb_PagamentoCartao;
  if (Tb_Cheque.Active()) G.Cheques = &Tb_Cheque;
  G.DescontoRecusado = DescontoGeralInvalido;
  G.AlterandoPedido = AlterandoPedido;
  G.AlterandoEncerrado = AlterandoEncerrado;
  G.ModoAutomatico = ModoAutomatico;
  G.EncerrarAoGravar = EncerrarAoGravar;
  G.LiberadoSuperSenha = LiberadoSuperSenha;
  G.Master = UsuarioMasterPedido();
  G.CdUsuarioAutorizador = CdUsuarioAutorizador;
  G.CdUsuarioLogado = CdUsuarioLogado;
  G.DataCaixa = DataCaixa;
  // The percentage is passed on only when the box holds a readable number.
  if (const auto porc = plat::Decimal::parseBr(EDIT_PORCENTAGEM->text().trimmed().toStdString())) G.PercentualDesconto = porc;
  G.Cliente = LeClienteDesconto(Conexao(), &Tb_Cliente, ClienteAtual);
  G.ConfigPreco = LeConfigPrecoPedido();
  G.Config = LeConfigGravacaoPedido();
  // The save raises and lowers the window's own flag through this pointer. While it is up, leaving
  // the customer box opens no picker, and Enter confirms nothing.
  G.GravandoPedido = &GravandoPedido;
  G.RegistraHistorico = &RegistraHistorico;
  // A shortcut can start the save while the customer box still has the focus, so the save runs its
  // exit rules itself.
  G.SaiCliente = [this] { EDIT_CLIENTEExit(); };
  // Likewise for a line still open: it is posted and, if complete, stored, before the save reads
  // the lines.
  G.SaiLinha = [this] {
    if (EstaEditando(Tb_ItensPedidoVenda)) {
      Tb_ItensPedidoVenda.Post();
      if (LinhaCompleta()) GravaItemPedido();
    }
  };
  G.ConfereCliente = [this] { return ConfereCliente(); };
  G.VerificaDescontoAcima = [this] { return VerificaDescontoAcima(); };
  G.ConfereDescontoMaximo = [this] { return ConfereDescontoMaximo(); };
  G.FocaPagamento = [this](TFocoPagamento Foco) { FocaPagamento(int(Foco)); };
  // The save walks the lines and asks for the history context of the one that is current at the
  // time.
  G.ContextoDaLinha = [this] { return AtualizaHistoricoProduto(); };
  G.MostraSituacao = [this](bool Encerrado) {
    bt_fecharOS->setText(Encerrado ? QStringLiteral("Pré-Venda Encerrada") : QStringLiteral("&Encerrar Pré-Venda"));
    bt_fecharOS->setEnabled(!Encerrado);
  };
  G.AtualizaTitulo = [this] { AtualizaTitulo(); };
  G.EntraNavegacao = [this] { EntraNavegacao(); };
  G.ImprimePedido = [this] { ImprimirClick(); };
  G.ImprimeNotaPromissoria = [this] { ImprimeNotaPromissoria(); };
}

// Runs the checks of the save without saving. It builds the same record as GravarClick, so both
// judge the same state, and the callbacks may show messages and move the focus.
bool TFrmPedidoVenda::ValidaPedido() {
  TGravacaoPedido G;
  TPagamentoPedido Pagamento;
  PreencheGravacao(G, Pagamento);
  return ::ValidaPedido(G);
}

bool TFrmPedidoVenda::ConfirmaGravacao() {
  if (!Editando) return false;
  TConfirmacaoGravacao C;
  C.ValidaPedido = [this] { return ValidaPedido(); };
  C.GravandoPedido = GravandoPedido;
  // Saving as an open order is not offered when a supervisor granted a discount, when a closed
  // order is being altered, or when the Gravar button is disabled.
  C.SoEncerrar = LiberadoSuperSenha || AlterandoEncerrado || !Gravar->isEnabled();
  // The choice of the user reaches the save through this flag: it is set first, GravarClick copies
  // it into its record and lowers it at the end.
  C.DefineEncerrarAoGravar = [this](bool v) { EncerrarAoGravar = v; };
  C.GravarClick = [this] { GravarClick(); };
  C.FocaProximoControle = [this] { EDIT_CLIENTE->setFocus(); };
  return ::ConfirmaGravacao(C);
}
