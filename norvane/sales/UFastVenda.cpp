// "Vendas": the quick counter sale. See UFastVenda.h.
#include "norvane/sales/UFastVenda.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/receivables/UCadCheque2.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "norvane/sales/UImpDebitosMiniGraficaGeral.h"
#include "norvane/sales/UImpNotaPromissoria.h"
#include "norvane/sales/UImpPedidoVendaMiniGeral.h"
#include "norvane/sales/U_EscolhaImpressao.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/UPainelPagamento.h"
#include "norvane/sales/U_ClientePedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "norvane/sales/U_UnidadeGravacao.h"
#include "norvane/sales/U_VendaRapida.h"
#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/StatusBar.h"

// Runs a counter sale from the first key to the printouts: items are looked up, priced, checked
// against stock and stored one at a time under a header that also holds customer, discount and
// payment. NovaVenda opens the sale and raises VendaEmAndamento, which the entry handlers test
// before acting; formKeyDown and eventFilter then send keys and focus changes to them. The boxes
// hold what was typed, Estado what was last accepted, and the datasets what gets written.
// EncerraVenda validates, GravarClick saves, and EntraEspera locks the entry while the finished
// sale stays loaded for printing.
REGISTRA_FORMULARIO(TFrmFastVenda);

// Optional replacements for the built-in printouts. When one is set, the matching method still
// loads the customer's data first, then calls it in place of its own printing. Being static, they
// hold for all windows of this class.
std::function<void(TFrmFastVenda&, QChar)> TFrmFastVenda::ImprimeVenda;
std::function<void(TFrmFastVenda&)> TFrmFastVenda::ImprimeNotaPromissoriaVenda;
std::function<void(TFrmFastVenda&, QChar)> TFrmFastVenda::ImprimeDebitosVenda;
std::function<void(const QStringList&, const QStringList&)> TFrmFastVenda::ExecutaEtiquetaEntrega;

using plat::Decimal;

namespace {

// The window created last. A QPointer becomes null when its window is destroyed, so FrmFastVenda()
// can return null and callers have to test for it.
QPointer<TFrmFastVenda> ultima;

const QString kSim = QStringLiteral("S");

const char* const kPedido = "SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";
// The left join keeps an item in the list even when its product row is missing; location and unit
// are then null.
const char* const kItens =
    "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSPEDIDOVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDPEDIDOVENDA = :PCDPEDIDOVENDA AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMPEDIDOVENDA";
// In SQL a null CONCLUIDO satisfies neither this condition nor the one below, so such a reminder
// would appear in no list. InserirLembreteClick therefore writes 'N' from the start.
const char* const kLembretesAbertos = "Select * From LEMBRETE_PEDIDO  WHERE CONCLUIDO <> 'S' ORDER BY DATA, HORA ";
const char* const kLembretesConcluidos = "Select * From LEMBRETE_PEDIDO  WHERE CONCLUIDO = 'S' ORDER BY DATA, HORA ";

QString Br(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// A quantity as the entry line shows it: up to three decimals, no trailing zeros ("3", "1,5").
QString Quantidade(const Decimal& v) {
  // Rounding goes away from zero at the half: 0.3335 is shown as "0,334".
  return QString::fromStdString(v.rounded(3, plat::Rounding::HalfAwayFromZero).toString())
      .replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

// What the window keeps of the sale and of its entry line.
struct TFrmFastVenda::Estado {
  // What the sale routines receive: the connection, the cash date, the stock rules and pointers to
  // this window's own header and item datasets. The pointers are good for as long as the window
  // lives.
  TVendaRapida Venda;
  // The kinds contained in the chosen payment form, as flags and a count N. It is stale after a
  // change in the combo until IdentificaFormasPagamento has run.
  TFormasPagamento Formas;
  // The amounts by kind, as last read from the header and card row or taken over from the payment
  // panel.
  TPagamentoPedido Pagamento;
  // The entry line.
  int CdProduto = 0;
  // The chosen size and colour row; 0 for a product without grid.
  int CdGrade = 0;
  // True once the line holds a product or a free typed text. Before that the exit handlers of
  // code, description and quantity do nothing, so leaving a half-typed box starts no search.
  bool Achou = false;
  // A free line without a product record: it is sent with product 0, and ConfereEstoqueDaLinha
  // lets it through unchecked.
  bool Digitada = false;
  bool QuantidadeAntes = false;  // a quantity came before '*'
  // The texts as TomaProduto last wrote them. A box that still equals its copy is unchanged and
  // needs no new search.
  QString UltimoCodigo, UltimaDescricao;
  Decimal PrecoAchado;
  // The last quantity that passed the stock check, put back when zero or a negative number is
  // typed.
  std::optional<Decimal> UltimaQuantidade;
  // The customer text last accepted; the name accepted at closing without a record.
  QString ClienteAceito;
  // Tells the Enter handling to stay in the discount box and not move on to the payment form.
  bool DescontoRecusado = false;
};

TFrmFastVenda* FrmFastVenda() { return ultima.data(); }

// Without a connection the main window's is used, so FrmPrincipal must exist in that case. The
// datasets are set up first because MontaTela binds the grids to them, and FormCreate comes last
// because it fills the widgets.
TFrmFastVenda::TFrmFastVenda(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane), e_(std::make_unique<Estado>()) {
  for (plat::ClientDataSet* ds : {&Tb_PedidoVenda, &Tb_ItensPedidoVenda, &Tb_FormaPag, &TB_CLIENTE, &Tb_PagamentoCartao,
                                  &Tb_Cheque, &tb_Banco, &Tb_SituacaoCheque, &Tb_Usuario, &Tb_LembretePedido, &Tb_PRODUTO})
    ds->SetConnection(conexao_);
  Tb_PedidoVenda.SetName(QStringLiteral("Tb_PedidoVenda"));
  Tb_ItensPedidoVenda.SetName(QStringLiteral("Tb_ItensPedidoVenda"));
  Tb_PedidoVenda.SetCommandText(QString::fromLatin1(kPedido));
  Tb_ItensPedidoVenda.SetCommandText(QString::fromLatin1(kItens));
  // The item query joins PRODUTO, so the table that changes are written to is named explicitly.
  Tb_ItensPedidoVenda.SetUpdateTable(QStringLiteral("ITENSPEDIDOVENDA"));
  Tb_FormaPag.SetCommandText(QStringLiteral("SELECT * FROM FORMAPAG ORDER BY NUMERO"));
  TB_CLIENTE.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
  Tb_PagamentoCartao.SetName(QStringLiteral("tb_PagamentosaCartao"));
  Tb_PagamentoCartao.SetCommandText(QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"));
  Tb_Cheque.SetName(QStringLiteral("Tb_Cheque"));
  tb_Banco.SetCommandText(QStringLiteral("SELECT * FROM BANCO ORDER BY DESCRICAO"));
  Tb_SituacaoCheque.SetCommandText(QStringLiteral("SELECT * FROM SITUACAOCHEQUE"));
  PreparaTbCheque(Tb_Cheque, tb_Banco, Tb_SituacaoCheque);
  Tb_LembretePedido.SetName(QStringLiteral("Tb_LembretePedido"));
  Tb_LembretePedido.SetUpdateTable(QStringLiteral("LEMBRETE_PEDIDO"));
  Tb_Usuario.SetCommandText(QStringLiteral("SELECT CDUSUARIO, NOME FROM USUARIO"));
  // The reminder's user name is looked up in Tb_Usuario and is not part of the query, so that
  // dataset must be open when the list is shown; CarregaLembretes sees to it.
  Tb_LembretePedido.AddLookupField(QStringLiteral("NomeUsuario"), QStringLiteral("CDUSUARIO"), &Tb_Usuario,
                                   QStringLiteral("CDUSUARIO"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);
  e_->Venda.Conexao = conexao_;
  e_->Venda.Pedido = &Tb_PedidoVenda;
  e_->Venda.Itens = &Tb_ItensPedidoVenda;
  // Set ahead of MontaTela and FormCreate, so code they call already finds this window through
  // FrmFastVenda().
  ultima = this;
  MontaTela();
  FormCreate();
}

// The globals are cleared only if they still point here; a newer window keeps its own
// registration. The grids and data sources are deleted by hand because Qt would do it in the base
// destructor, after the member datasets they read are gone.
TFrmFastVenda::~TFrmFastVenda() {
  if (ultima == this) ultima = nullptr;
  if (FrmPedidoAtual == this) FrmPedidoAtual = nullptr;
  EsvaziaVariavelDoFormulario(this);
  delete Grid_RelacaoProdRapido;
  delete Grid_LembretePedido;
  delete Dts_ItensPedidoVenda;
  delete Dts_LembretePedido;
}

void TFrmFastVenda::MontaTela() {
  setObjectName(QStringLiteral("FrmFastVenda"));
  setCaption(QStringLiteral("Vendas"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(980, 640);
  auto botao = NovoBotao;
  auto edit = NovaCaixaTexto;
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  Inserir = botao(this, "Inserir", QStringLiteral("Inserir"));
  Gravar = botao(this, "Gravar", QStringLiteral("Gravar"));
  Cancelar = botao(this, "Cancelar", QStringLiteral("Cancelar"));
  Cheques = botao(this, "Cheques", QStringLiteral("Cheques"));
  Sair = botao(this, "Sair", QStringLiteral("Sair"));
  for (QPushButton* b : {Inserir, Gravar, Cancelar, Cheques, Sair}) {
    // Since a click here does not move the focus, it sends no FocusOut: the exit handler of the
    // box being edited does not run because of the click.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
  }
  barra->addStretch(1);
  lb_tit = new QLabel(QStringLiteral("VENDAS"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  lb_Data = new QLabel(plat::Clock::Date().toString(QStringLiteral("dd/MM/yy")), this);
  lb_Data->setObjectName(QStringLiteral("lb_Data"));
  barra->addWidget(lb_tit);
  barra->addWidget(lb_Data);
  raiz->addLayout(barra);

  Panel_Dados = new QWidget(this);
  Panel_Dados->setObjectName(QStringLiteral("Panel_Dados"));
  auto* dados = new QVBoxLayout(Panel_Dados);
  auto* cliente = new QHBoxLayout;
  cliente->addWidget(new QLabel(QStringLiteral("CLIENTE"), Panel_Dados));
  EDIT_CLIENTE = edit(Panel_Dados, "EDIT_CLIENTE", 60);
  MaiusculasAoDigitar(EDIT_CLIENTE);
  cliente->addWidget(EDIT_CLIENTE, 1);
  cliente->addWidget(new QLabel(QStringLiteral("VENDEDOR"), Panel_Dados));
  EDIT_VENDEDOR = edit(Panel_Dados, "EDIT_VENDEDOR", 0);
  EDIT_VENDEDOR->setEnabled(false);
  cliente->addWidget(EDIT_VENDEDOR);
  DBText1 = new QLabel(Panel_Dados);
  DBText1->setObjectName(QStringLiteral("DBText1"));
  DBText1->hide();
  cliente->addWidget(DBText1);
  btn_historico = botao(Panel_Dados, "btn_historico", QStringLiteral("Histórico do Cliente"));
  btn_etiqueta = botao(Panel_Dados, "btn_etiqueta", QStringLiteral("Etiqueta"));
  btn_debitos = botao(Panel_Dados, "btn_debitos", QStringLiteral("Imprimir Débitos"));
  for (QPushButton* b : {btn_historico, btn_etiqueta, btn_debitos}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    cliente->addWidget(b);
  }
  dados->addLayout(cliente);

  auto* entrada = new QHBoxLayout;
  entrada->addWidget(new QLabel(QStringLiteral("CÓDIGO"), Panel_Dados));
  EDIT_NUMORIGINAL = edit(Panel_Dados, "EDIT_NUMORIGINAL", 60);
  entrada->addWidget(EDIT_NUMORIGINAL);
  entrada->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), Panel_Dados));
  EDIT_DESCRICAO = edit(Panel_Dados, "EDIT_DESCRICAO", 60);
  MaiusculasAoDigitar(EDIT_DESCRICAO);
  entrada->addWidget(EDIT_DESCRICAO, 1);
  dados->addLayout(entrada);
  auto* figuras = new QHBoxLayout;
  figuras->addWidget(new QLabel(QStringLiteral("QUANTIDADE"), Panel_Dados));
  EDIT_QUANTIDADE = edit(Panel_Dados, "EDIT_QUANTIDADE", 15);
  figuras->addWidget(EDIT_QUANTIDADE);
  figuras->addWidget(new QLabel(QStringLiteral("x"), Panel_Dados));
  figuras->addWidget(new QLabel(QStringLiteral("VL. UNITÁRIO"), Panel_Dados));
  EDIT_VALORUNITARIO = edit(Panel_Dados, "EDIT_VALORUNITARIO", 15);
  figuras->addWidget(EDIT_VALORUNITARIO);
  figuras->addWidget(new QLabel(QStringLiteral("="), Panel_Dados));
  figuras->addWidget(new QLabel(QStringLiteral("VL. TOTAL"), Panel_Dados));
  EDIT_VALORTOTAL = edit(Panel_Dados, "EDIT_VALORTOTAL", 15);
  EDIT_VALORTOTAL->setReadOnly(true);
  // The total is a derived figure, set by CalculaTotalLinha or from a scale label, so the user
  // cannot type in it or stop on it.
  EDIT_VALORTOTAL->setFocusPolicy(Qt::NoFocus);
  figuras->addWidget(EDIT_VALORTOTAL);
  dados->addLayout(figuras);

  Grid_RelacaoProdRapido = new plat::DBGrid(Panel_Dados);
  Grid_RelacaoProdRapido->setObjectName(QStringLiteral("Grid_RelacaoProdRapido"));
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  Grid_RelacaoProdRapido->setDataSource(Dts_ItensPedidoVenda);
  Grid_RelacaoProdRapido->setColumns({{QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("CÓDIGO")},
                                      {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO")},
                                      {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                                      {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                      {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")}});
  Grid_RelacaoProdRapido->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A click can focus the grid, which Ctrl+Delete in formKeyDown requires, but Tab passes it by
  // and stays with the entry boxes.
  Grid_RelacaoProdRapido->setFocusPolicy(Qt::ClickFocus);
  dados->addWidget(Grid_RelacaoProdRapido, 1);

  auto* totais = new QHBoxLayout;
  totais->addWidget(new QLabel(QStringLiteral("SUBTOTAL"), Panel_Dados));
  lb_SubTotal = new QLabel(Panel_Dados);
  lb_SubTotal->setObjectName(QStringLiteral("lb_SubTotal"));
  totais->addWidget(lb_SubTotal);
  totais->addWidget(new QLabel(QStringLiteral("DESCONTO"), Panel_Dados));
  edit_desconto = edit(Panel_Dados, "edit_desconto", 15);
  totais->addWidget(edit_desconto);
  totais->addWidget(new QLabel(QStringLiteral("TOTAL A PAGAR"), Panel_Dados));
  lb_TotalAPagar = new QLabel(Panel_Dados);
  lb_TotalAPagar->setObjectName(QStringLiteral("lb_TotalAPagar"));
  totais->addWidget(lb_TotalAPagar);
  totais->addWidget(new QLabel(QStringLiteral("FORMA PGTO."), Panel_Dados));
  edit_formapag = new QComboBox(Panel_Dados);
  edit_formapag->setObjectName(QStringLiteral("edit_formapag"));
  edit_formapag->setToolTip(QStringLiteral("Escolha a Forma de Pagamento"));
  totais->addWidget(edit_formapag, 1);
  dados->addLayout(totais);
  PainelPagamento = new TPainelPagamento(Panel_Dados);
  PainelPagamento->setObjectName(QStringLiteral("PainelPagamento"));
  PainelPagamento->VendaRapida = true;
  dados->addWidget(PainelPagamento);
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel(QStringLiteral("OBSERVAÇÕES"), Panel_Dados));
  EDIT_OBSERVACAO = edit(Panel_Dados, "EDIT_OBSERVACAO", 150);
  MaiusculasAoDigitar(EDIT_OBSERVACAO);
  rodape->addWidget(EDIT_OBSERVACAO, 1);
  CBEntrega = new QComboBox(Panel_Dados);
  CBEntrega->setObjectName(QStringLiteral("CBEntrega"));
  // The order counts: GravarClick stores index 0 as "S" and the other entry as "N".
  CBEntrega->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
  CBEntrega->hide();
  rodape->addWidget(CBEntrega);
  rodape->addWidget(new QLabel(QStringLiteral("TROCO"), Panel_Dados));
  lb_Troco = new QLabel(Panel_Dados);
  lb_Troco->setObjectName(QStringLiteral("lb_Troco"));
  rodape->addWidget(lb_Troco);
  rodape->addWidget(new QLabel(QStringLiteral("Nº VENDA"), Panel_Dados));
  lb_NumVenda = new QLabel(Panel_Dados);
  lb_NumVenda->setObjectName(QStringLiteral("lb_NumVenda"));
  rodape->addWidget(lb_NumVenda);
  dados->addLayout(rodape);
  raiz->addWidget(Panel_Dados, 1);

  PN_Lembretes = new QWidget(this);
  PN_Lembretes->setObjectName(QStringLiteral("PN_Lembretes"));
  auto* lembretes = new QVBoxLayout(PN_Lembretes);
  auto* rotulos = new QHBoxLayout;
  Lb_LembretesNaoConcluidos = new QLabel(QStringLiteral("::> Lembretes"), PN_Lembretes);
  Lb_LembretesConcluidos = new QLabel(QStringLiteral("::> Conculídos"), PN_Lembretes);
  rotulos->addWidget(Lb_LembretesNaoConcluidos);
  rotulos->addWidget(Lb_LembretesConcluidos);
  rotulos->addStretch(1);
  lembretes->addLayout(rotulos);
  Grid_LembretePedido = new plat::DBGrid(PN_Lembretes);
  Grid_LembretePedido->setObjectName(QStringLiteral("Grid_LembretePedido"));
  Dts_LembretePedido = new plat::DataSource(&Tb_LembretePedido, this);
  Grid_LembretePedido->setDataSource(Dts_LembretePedido);
  Grid_LembretePedido->setColumns({{QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                                   {QStringLiteral("HORA"), 7, QStringLiteral("HORA")},
                                   {QStringLiteral("LEMBRETE"), 60, QStringLiteral("LEMBRETE")},
                                   {QStringLiteral("NomeUsuario"), 20, QStringLiteral("USUÁRIO CADASTROU")}});
  Grid_LembretePedido->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_LembretePedido->setFocusPolicy(Qt::ClickFocus);
  lembretes->addWidget(Grid_LembretePedido);
  Grid_LembretePedido->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Adds one menu entry that calls the given method on this window. With ActionsContextMenu a
  // widget's own action list is its menu, so the order of these calls is the order the user sees.
  auto acao = [this](QWidget* Dono, const QString& Texto, void (TFrmFastVenda::*Metodo)()) {
    auto* a = new QAction(Texto, Dono);
    connect(a, &QAction::triggered, this, [this, Metodo] { (this->*Metodo)(); });
    Dono->addAction(a);
    return a;
  };
  MarcarConcluido = acao(Grid_LembretePedido, QStringLiteral("Marcar como Concluído"), &TFrmFastVenda::MarcarConcluidoClick);
  auto* separador = new QAction(Grid_LembretePedido);
  separador->setSeparator(true);
  Grid_LembretePedido->addAction(separador);
  InserirLembrete = acao(Grid_LembretePedido, QStringLiteral("Inserir Lembrete"), &TFrmFastVenda::InserirLembreteClick);
  AlterarLembrete = acao(Grid_LembretePedido, QStringLiteral("Alterar Lembrete"), &TFrmFastVenda::AlterarLembreteClick);
  ApagarLembrete = acao(Grid_LembretePedido, QStringLiteral("Apagar Lembrete"), &TFrmFastVenda::ApagarLembreteClick);
  connect(Grid_LembretePedido, &plat::DataGrid::rowDoubleClicked, this, [this] { AlterarLembreteClick(); });
  Grid_RelacaoProdRapido->setContextMenuPolicy(Qt::ActionsContextMenu);
  ApagarEsteItem = acao(Grid_RelacaoProdRapido, QStringLiteral("Apagar este item"), &TFrmFastVenda::ApagarEsteItemClick);
  PN_Lembretes->hide();
  raiz->addWidget(PN_Lembretes);

  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  raiz->addWidget(StatusBar1);

  connect(Inserir, &QPushButton::clicked, this, [this] { NovaVenda(); });
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Cheques, &QPushButton::clicked, this, [this] { ChequesClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(btn_debitos, &QPushButton::clicked, this, [this] { ImprimeDebitosCliente(); });
  connect(btn_etiqueta, &QPushButton::clicked, this, [this] { btn_etiquetaClick(); });
  connect(btn_historico, &QPushButton::clicked, this, [this] { HistoricoClienteClick(); });
  // The activated signal comes from a choice by the user and not from setCurrentIndex. NovaVenda
  // can therefore preselect a form without setting off edit_formapagChange, which zeroes the
  // amounts.
  connect(edit_formapag, &QComboBox::activated, this, [this] { edit_formapagChange(); });
  connect(PainelPagamento, &TPainelPagamento::PagamentoAlterado, this, [this] { PagamentoAlterado(); });
  connect(PainelPagamento, &TPainelPagamento::FimDoPagamento, this, [this] { EncerraVenda(); });
  // Exit checks, double clicks and label clicks reach their handlers through eventFilter alone, so
  // a widget left out of this list gets none of them. The unit price box is not in it: its work is
  // done on Enter.
  for (QWidget* w : std::initializer_list<QWidget*>{EDIT_CLIENTE, EDIT_NUMORIGINAL, EDIT_DESCRICAO, EDIT_QUANTIDADE,
                                                    edit_desconto, Lb_LembretesConcluidos, Lb_LembretesNaoConcluidos,
                                                    Grid_LembretePedido, Grid_RelacaoProdRapido})
    w->installEventFilter(this);
}

// Returns one settings column as trimmed text. No main window, a closed table, an unknown column
// and a blank value all come back empty, so each caller decides what empty means: a comparison
// with "S" takes it as off, while PedeTroco takes it as on.
QString TFrmFastVenda::Config(const char* Coluna) const {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QString::fromLatin1(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

void TFrmFastVenda::FormCreate() {
  // 2. The open cash day dates every row of the sale.
  const std::optional<QDate> caixa = ExigeCaixaAberto(Conexao(), TMomentoCaixa::Pedido);
  // The tag of -1 marks a window without an open cash day. The rest of the setup is skipped, and
  // NovaVenda refuses to start while the tag is negative.
  if (!caixa) {
    setTag(-1);
    return;
  }
  e_->Venda.DataCaixa = *caixa;
  // Read here and not again in NovaVenda, so later sales in this window go on with the same rule.
  e_->Venda.PermiteNegativo = Config("DEIXAR_BAIXAR_ESTOQUE_NEGATIVO") == kSim;
  // 3. The payment forms, banks and reminders.
  Tb_FormaPag.Open();
  edit_formapag->clear();
  // Each entry shows the description and carries the key as its data. Both are used later:
  // IdentificaFormasPagamento works from the text, edit_formapagChange stores the key.
  for (Tb_FormaPag.First(); !Tb_FormaPag.Eof(); Tb_FormaPag.Next())
    edit_formapag->addItem(Tb_FormaPag.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed(),
                           Tb_FormaPag.FieldByName(QStringLiteral("CDFORMAPAG")).AsInteger());
  tb_Banco.Open();
  Tb_SituacaoCheque.Open();
  // 4. The switches of the installation.
  if (FrmPrincipal) {
    PN_Lembretes->setVisible(FrmPrincipal->LeConfigUsa(QStringLiteral("FastVenda_Usa_Lembretes")).trimmed() == kSim);
    CBEntrega->setVisible(FrmPrincipal->LeConfigUsa(QStringLiteral("PedidoVenda_Usa_Entrega")).trimmed() == kSim);
  }
  CarregaLembretes(false);
  AplicaSkin(this);
  EntraEspera();
}

// ---------------------------------------------------------------------------------------------
// The sale

void TFrmFastVenda::AbreVendaRapida() {
  // The command is set back to the query by sale number, whatever the dataset ran before. It has
  // to be closed for that.
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetCommandText(QString::fromLatin1(kPedido));
  NovaVenda();
}

// Locks the entry but leaves header and items open, because ImprimirClick, ChequesClick and the
// totals go on working with the sale just finished.
void TFrmFastVenda::EntraEspera() {
  VendaEmAndamento = false;
  Panel_Dados->setEnabled(false);
  Inserir->setEnabled(true);
  Gravar->setEnabled(false);
  Cancelar->setEnabled(false);
  StatusBar1->showMessage(QStringLiteral("<F4> Inserir"));
}

// Changes the widgets only. The caller raises VendaEmAndamento itself, before this call.
void TFrmFastVenda::EntraEdicao() {
  Panel_Dados->setEnabled(true);
  Inserir->setEnabled(false);
  Gravar->setEnabled(true);
  Cancelar->setEnabled(true);
  Cheques->setEnabled(false);
  StatusBar1->showMessage(QStringLiteral("<F7> Encerrar    <F8> Cancelar"));
}

// Starts a sale unless one is running or the window found no open cash day. The entry line and the
// payment datasets are reset first; customer, grant and discount are reset once NovaVendaRapida
// has succeeded.
void TFrmFastVenda::NovaVenda() {
  if (VendaEmAndamento || tag() < 0) return;
  // Average-stock mode from the first sale started while the global is raised.
  if (PedidoEstoqueMedio) ModoEstoqueMedio = true;
  e_->Venda.EstoqueMedio = ModoEstoqueMedio;
  LimpaLinha();
  TPadroesVenda padroes;
  // If no form has number 1, CdFormaPag keeps the default given by TPadroesVenda.
  if (const auto r = Conexao().queryOne("SELECT FIRST 1 CDFORMAPAG FROM FORMAPAG WHERE NUMERO = 1"))
    padroes.CdFormaPag = int((*r)[0].asInt());
  padroes.CdFunc = CdFuncLogado;
  const QString vp = Config("DESCONTO_VALOR_PORCENT"), item = Config("DESCONTO_ITEM_VALOR_PORCENT");
  // Two letters, first for the discount on the sale and then for the one on an item, with P for a
  // blank setting: "V" and a blank give "VP".
  padroes.TiposDesconto = (vp.isEmpty() ? QStringLiteral("P") : vp.left(1)) + (item.isEmpty() ? QStringLiteral("P") : item.left(1));
  // isVisibleTo(this) tells whether the box would show inside this window, even while the window
  // itself is still hidden; isVisible() would be false then.
  if (CBEntrega->isVisibleTo(this)) padroes.Entregue = Config("PEDIDOENTREGUE") == kSim ? kSim : QStringLiteral("N");
  // These rows belong to the previous sale. The card dataset in particular must be closed, because
  // MostraPaineisPagamento opens it for the new receipt only when it is not active.
  Tb_PagamentoCartao.Close();
  Tb_Cheque.Close();
  TB_CLIENTE.Close();
  // If this throws, VendaEmAndamento is still false and the panel still locked, so the window
  // simply goes on waiting.
  try {
    NovaVendaRapida(e_->Venda, padroes);
  } catch (const std::exception& e) {
    AvisaFalha(e);
    return;
  }
  // The supervisor's grant and the customer start again with every sale.
  LiberadoNaVenda = false;
  CdCliente = 0;
  e_->ClienteAceito.clear();
  e_->DescontoRecusado = false;
  EDIT_CLIENTE->clear();
  EDIT_OBSERVACAO->clear();
  edit_desconto->setText(QStringLiteral("0,00"));
  DBText1->hide();
  for (QPushButton* b : {btn_historico, btn_etiqueta, btn_debitos}) b->hide();
  if (auto r = Conexao().queryOne("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :P", {{"P", CdFuncLogado}}))
    EDIT_VENDEDOR->setText((*r)[0].asString().trimmed());
  // findData gives -1 for a form that is not in the list. The combo is then blank, and ValidaVenda
  // tells the payment check that no form is chosen.
  const int i = edit_formapag->findData(padroes.CdFormaPag);
  edit_formapag->setCurrentIndex(i);
  // Raised once the header exists: the focus changes below can run the exit handlers, which test
  // this flag and then read the header.
  VendaEmAndamento = true;
  EntraEdicao();
  IdentificaFormasPagamento();
  MostraPaineisPagamento();
  MostraTotais();
  AtualizaTitulo();
  // An explicit "N" is needed to skip the customer; a blank setting starts in the customer box.
  if (Config("USA_CLIENTE_VENDA_RAPIDA") == QLatin1String("N")) {
    EDIT_NUMORIGINAL->setFocus();
  } else {
    EDIT_CLIENTE->setFocus();
  }
}

// Shows a failure according to its type. A stock movement error brings its own text, a refused
// write brings a ready result, and anything else is first turned into such a result by
// ResultadoDoErro. The casts need the original object, so handlers must catch by reference.
void TFrmFastVenda::AvisaFalha(const std::exception& e) {
  if (auto* m = dynamic_cast<const EMovimentacaoEstoque*>(&e)) {
    plat::ShowWarning(QString::fromUtf8(m->what()));
    return;
  }
  if (auto* a = dynamic_cast<const EAplicacaoRecusada*>(&e)) {
    AvisaFalhaGravacao(a->Resultado, {}, nullptr);
    return;
  }
  AvisaFalhaGravacao(ResultadoDoErro(e), {}, nullptr);
}

// Shows the header's figures as they stand and calculates nothing, so a routine that changes them
// must have run before. It also gives the payment panel the amount to pay, which makes this call
// necessary after a change to items or discount.
void TFrmFastVenda::MostraTotais() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) {
    for (QLabel* l : {lb_SubTotal, lb_TotalAPagar, lb_Troco, lb_NumVenda}) l->clear();
    return;
  }
  auto campo = [this](const char* c) { return Tb_PedidoVenda.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
  lb_SubTotal->setText(QStringLiteral("R$ ") + Br(campo("VALORTOTAL")));
  lb_TotalAPagar->setText(QStringLiteral("R$ ") + Br(campo("VALORCDESC")));
  lb_Troco->setText(QStringLiteral("R$ ") + Br(campo("VALOREMTROCO")));
  lb_NumVenda->setText(QString::number(Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger()));
  PainelPagamento->DefineValorAPagar(campo("VALORCDESC"));
}

void TFrmFastVenda::AtualizaTitulo() {
  QString t = QStringLiteral("Vendas");
  // The name comes from the customer record and not from the box, so an unregistered customer
  // leaves the plain title.
  if (VendaEmAndamento && CdCliente > 0 && TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty())
    t += QStringLiteral(" - ") + TB_CLIENTE.FieldByName(QStringLiteral("NOME")).AsString().trimmed();
  setCaption(t);
}

// Undoes the running sale. If CancelaVendaRapida throws, the method returns with VendaEmAndamento
// still true and the typed data untouched.
void TFrmFastVenda::CancelarClick() {
  if (!VendaEmAndamento) return;
  bool cheques = false;
  try {
    cheques = CancelaVendaRapida(e_->Venda);
  } catch (const std::exception& e) {
    AvisaFalha(e);
    return;
  }
  EDIT_CLIENTE->clear();
  // Lowered before EntraEspera disables the panel. Disabling a focused box sends it a FocusOut,
  // and with the flag still up its exit handler would act on the cancelled sale.
  VendaEmAndamento = false;
  if (cheques && e_->Formas.Cheque) plat::ShowInformation(QString::fromUtf8(MsgVendaRapida::ChequesNaoSalvos));
  Tb_PagamentoCartao.Close();
  Tb_Cheque.Close();
  LimpaLinha();
  MostraTotais();
  EntraEspera();
  AtualizaTitulo();
}

// Closes without a question when no sale is running. After a yes the sale is cancelled first, and
// a cancellation that fails leaves VendaEmAndamento true, which keeps the window open.
void TFrmFastVenda::formCloseQuery(bool& CanClose) {
  if (!VendaEmAndamento) return;
  if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\n\nDeseja realmente sair ?"))) {
    CanClose = false;
    return;
  }
  CancelarClick();
  CanClose = !VendaEmAndamento;
}

void TFrmFastVenda::formClose(plat::CloseAction& Action) { Action = plat::CloseAction::Free; }

// Works in layers, and an earlier one hides those after it: F9 acts at any time, then come the
// keys of a waiting window, then those of a running sale. Enter and Escape are the last two and
// depend on which widget has the focus.
void TFrmFastVenda::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (Key.key == Qt::Key_F9) {
    Key.handled = true;
    OpcoesClick();
    return;
  }
  if (!VendaEmAndamento) {
    if (Key.key == Qt::Key_F4) NovaVenda();
    else if (Key.key == Qt::Key_F12) ImprimirClick();
    else if (Key.isEscape()) close();
    else return;
    Key.handled = true;
    return;
  }
  if (Key.key == Qt::Key_F8) {
    Key.handled = true;
    // The button's state is the guard for its key, so the keyboard follows the same rules as the
    // toolbar.
    if (Cancelar->isEnabled()) CancelarClick();
    return;
  }
  if (Key.key == Qt::Key_F7) {
    Key.handled = true;
    if (Gravar->isEnabled()) GravarClick();
    return;
  }
  if (Key.key == Qt::Key_F10 && Key.ctrl()) {
    Key.handled = true;
    IdentificaPorDigital();
    return;
  }
  if (Key.key == Qt::Key_Delete && Key.ctrl() && foco == Grid_RelacaoProdRapido) {
    Key.handled = true;
    ApagarEsteItemClick();
    return;
  }
  if (Key.key == Qt::Key_Down && !Key.ctrl() && foco == edit_formapag) {
    Key.handled = true;
    edit_formapag->showPopup();
    return;
  }
  if (Key.isEnter() && !Key.ctrl() && foco == Grid_LembretePedido) {
    Key.handled = true;
    AlterarLembreteClick();
    return;
  }
  // Ctrl+Enter jumps from anywhere to the payment form, and from the payment form back to the code
  // box. It must be tested before plain Enter, whose test below would accept it too.
  if (Key.isEnter() && Key.ctrl()) {
    Key.handled = true;
    (foco == edit_formapag ? static_cast<QWidget*>(EDIT_NUMORIGINAL) : edit_formapag)->setFocus();
    return;
  }
  if (Key.isEnter()) {
    // The panel gets the first chance at Enter because its own boxes are not in the list below.
    // Only when it declines is the focus compared with this window's boxes.
    if (PainelPagamento->TrataEnter(foco)) {
      Key.handled = true;
      return;
    }
    Key.handled = true;
    if (foco == EDIT_NUMORIGINAL) EDIT_NUMORIGINALKeyPress();
    else if (foco == EDIT_DESCRICAO) EDIT_DESCRICAOKeyPress();
    else if (foco == EDIT_VALORUNITARIO) EDIT_VALORUNITARIOKeyPress();
    else if (foco == EDIT_CLIENTE) EDIT_CLIENTEKeyPress();
    else if (foco == edit_desconto) {
      // Called directly so that the result is known before the focus moves. Moving it then sends a
      // FocusOut, and eventFilter runs the same check a second time on the accepted value, so the
      // method has to stand being repeated.
      edit_descontoExit();
      if (!e_->DescontoRecusado) edit_formapag->setFocus();
    } else if (foco == edit_formapag) {
      IdentificaFormasPagamento();
      MostraPaineisPagamento();
      // Several kinds or a card need more figures, so the focus goes on to the next box. A single
      // other kind needs none: the sale goes to the delivery box if it is in use, or is closed
      // right here.
      if (e_->Formas.N >= 2 || e_->Formas.Cartao) selectNext(edit_formapag);
      else if (CBEntrega->isVisibleTo(this)) CBEntrega->setFocus();
      else EncerraVenda();
    } else if (foco == CBEntrega) EncerraVenda();
    else Key.handled = false;
    return;
  }
  if (Key.isEscape()) {
    Key.handled = true;
    // Escape steps back one box at a time along the entry line. In the customer box there is
    // nothing before it, so it closes the window, and formCloseQuery asks first.
    if (foco == EDIT_CLIENTE) close();
    else if (foco == EDIT_NUMORIGINAL) (EDIT_CLIENTE->isEnabled() ? static_cast<QWidget*>(EDIT_CLIENTE) : edit_formapag)->setFocus();
    else if (foco == EDIT_DESCRICAO) EDIT_NUMORIGINAL->setFocus();
    else if (foco == EDIT_VALORUNITARIO) EDIT_QUANTIDADE->setFocus();
    else selectNext(foco, false);
  }
}

// Turns raw events of the watched widgets into exit handlers, pickers and reminder lists. The
// event itself still goes to the base class afterwards, so the boxes keep their normal behaviour.
bool TFrmFastVenda::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && VendaEmAndamento) {
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup menu also takes the focus away. The user has
    // not finished with the box then, so no search or check may run.
    if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
      if (watched == EDIT_CLIENTE) EDIT_CLIENTEExit();
      if (watched == EDIT_NUMORIGINAL) EDIT_NUMORIGINALExit();
      if (watched == EDIT_DESCRICAO) EDIT_DESCRICAOExit();
      if (watched == EDIT_QUANTIDADE) EDIT_QUANTIDADEExit();
      if (watched == edit_desconto) edit_descontoExit();
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick && VendaEmAndamento) {
    // A double click opens the picker of its box.
    if (watched == EDIT_CLIENTE) EscolheCliente();
    if (watched == EDIT_NUMORIGINAL) EscolheProdutoPorCodigo();
    if (watched == EDIT_DESCRICAO) EscolheProdutoPorDescricao();
  }
  // A QLabel has no clicked signal, so releasing the mouse on one of the two labels serves as the
  // click.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Lb_LembretesNaoConcluidos) CarregaLembretes(false);
    if (watched == Lb_LembretesConcluidos) CarregaLembretes(true);
  }
  return plat::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Entry line

void TFrmFastVenda::LimpaLinha() {
  // The boxes and the remembered product are reset together. If one kept its old value, an exit
  // handler would compare new text with an old code and start a search or skip one wrongly. The
  // customer and the sale's figures are not touched.
  for (QLineEdit* e : {EDIT_NUMORIGINAL, EDIT_DESCRICAO, EDIT_QUANTIDADE, EDIT_VALORUNITARIO, EDIT_VALORTOTAL}) e->clear();
  e_->CdProduto = 0;
  e_->CdGrade = 0;
  e_->Achou = false;
  e_->Digitada = false;
  e_->QuantidadeAntes = false;
  e_->UltimoCodigo.clear();
  e_->UltimaDescricao.clear();
  e_->UltimaQuantidade.reset();
}

// Puts a found product into the line. The boxes and the remembered texts are set from the same
// strings, so leaving a box right afterwards is not taken as a change. A free typed line ends
// here; the quantity is left to the caller.
void TFrmFastVenda::TomaProduto(int CdProduto, int CdGrade, const QString& NumOriginal, const QString& Descricao,
                                const QString& Preco) {
  e_->CdProduto = CdProduto;
  e_->CdGrade = CdGrade;
  e_->Achou = true;
  e_->Digitada = false;
  EDIT_NUMORIGINAL->setText(NumOriginal);
  EDIT_DESCRICAO->setText(Descricao);
  EDIT_VALORUNITARIO->setText(Preco);
  e_->UltimoCodigo = NumOriginal;
  e_->UltimaDescricao = Descricao;
}

void TFrmFastVenda::CalculaTotalLinha() {
  const std::optional<Decimal> q = NumeroDoTexto(EDIT_QUANTIDADE->text());
  const std::optional<Decimal> u = NumeroDoTexto(EDIT_VALORUNITARIO->text());
  // If either figure is unreadable or not above zero, the old total stays in the box. Callers that
  // must not keep it clear the box first.
  if (q && u && q->sign() > 0 && u->sign() > 0) EDIT_VALORTOTAL->setText(Br(TotalDaLinha(*q, *u)));
}

// Returns true when the line may go on; free typed lines and lines without a product have no stock
// to compare. On a shortage it warns and then either puts the reduced quantity in the box for the
// user to confirm, or empties the line. Both give false, and the caller has to stop, since the
// line is no longer what it was.
bool TFrmFastVenda::ConfereEstoqueDaLinha() {
  if (e_->Digitada || e_->CdProduto <= 0) return true;
  const std::optional<Decimal> q = NumeroDoTexto(EDIT_QUANTIDADE->text());
  if (!q) return true;  // ValidaLinha refuses it
  const TConferenciaEstoque c =
      ConfereEstoque(EstoqueDoProduto(Conexao(), e_->CdProduto, e_->Venda.EstoqueMedio), *q, e_->Venda.PermiteNegativo);
  if (c.Resultado == TResultadoConferencia::Passa) return true;
  plat::ShowWarning(c.Aviso);
  if (c.Resultado == TResultadoConferencia::Reduzida) {
    EDIT_QUANTIDADE->setText(Quantidade(c.Quantidade));
    CalculaTotalLinha();
    EDIT_QUANTIDADE->setFocus();
  } else {
    LimpaLinha();
    EDIT_NUMORIGINAL->setFocus();
  }
  return false;
}

// The line completed by its total (PreencheLinhaPorTotal) and, when the stock allows, added at once.
bool TFrmFastVenda::AdicionaLinha() {
  // Three cases follow: nothing but a price gives quantity 1; a total without a quantity gives the
  // quantity by division; and with a quantity typed, the total is worked out anew from it.
  const QString texto = EDIT_QUANTIDADE->text().trimmed();
  const Decimal total = NumeroDoTexto(EDIT_VALORTOTAL->text()).value_or(Decimal());
  const Decimal unitario = NumeroDoTexto(EDIT_VALORUNITARIO->text()).value_or(Decimal());
  if (texto.isEmpty() && total.isZero()) {
    EDIT_QUANTIDADE->setText(QStringLiteral("1"));
  } else if (texto.isEmpty() && total.sign() > 0 && unitario.sign() > 0) {
    // This is how a scale label is resolved, since it brings the amount and not the weight: 12,50
    // at 5,00 gives 2,5. The total stays in its box and SalvarClick uses it, so rounding the
    // quantity to three places does not alter the amount charged.
    EDIT_QUANTIDADE->setText(Quantidade(total.divide(unitario, 3, plat::Rounding::HalfAwayFromZero)));
  } else {
    EDIT_VALORTOTAL->clear();
    CalculaTotalLinha();
  }
  // True means that the line was handed to SalvarClick, not that it was stored; that method can
  // still refuse it.
  if (!ConfereEstoqueDaLinha()) return false;
  SalvarClick();
  return true;
}

// Tries the text in a fixed order: free typed line, exact code, scale label, code search, picker.
// An exact code or a label adds the item at once, so a scanner needs no further key. The code
// search merely fills the line and leaves the user to confirm it.
void TFrmFastVenda::EDIT_NUMORIGINALKeyPress() {
  if (!VendaEmAndamento) return;
  const QString texto = EDIT_NUMORIGINAL->text().trimmed();
  // 1. An empty box goes to the description.
  if (texto.isEmpty()) {
    // Drops a product found earlier, so it is not carried into a search that starts from the
    // description.
    if (e_->Achou) LimpaLinha();
    EDIT_DESCRICAO->setFocus();
    return;
  }
  const TEntradaCodigo entrada = AnalisaEntrada(texto);
  // A typed line: only the quantity; the description box takes the text.
  if (entrada.Digitada) {
    LimpaLinha();
    // Both flags are raised after LimpaLinha, which resets them.
    e_->Digitada = true;
    e_->Achou = true;
    if (entrada.TemAsterisco) EDIT_QUANTIDADE->setText(entrada.Quantidade.isEmpty() ? QStringLiteral("1") : entrada.Quantidade);
    EDIT_NUMORIGINAL->setText(QStringLiteral("+") + entrada.Codigo);
    EDIT_DESCRICAO->setText(entrada.Codigo);
    EDIT_DESCRICAO->setFocus();
    return;
  }
  // 2-3. The exact code, with the quantity before '*'.
  EDIT_VALORTOTAL->clear();
  // The part before '*' is the quantity: "3*789" sets 3 and looks up 789.
  if (entrada.TemAsterisco) {
    EDIT_QUANTIDADE->setText(entrada.Quantidade);
    // Remembered so that PreencheLinha can skip the quantity box and go straight to the price.
    e_->QuantidadeAntes = true;
  }
  EDIT_NUMORIGINAL->setFocus();
  if (const auto p = LocalizaCodigoExato(Conexao(), entrada.Codigo)) {
    TomaProduto(p->CdProduto, p->CdGrade, p->NumOriginal, p->Descricao, Br(p->PrecoVenda));
    AdicionaLinha();
    return;
  }
  // 4. A scale label.
  const int digitos = Config("N_DIGITOS_CODIGO_BALANCA").toInt();
  // A blank or non-numeric setting becomes 0 in toInt and turns label reading off. Text with '*'
  // is not tried as a label, since its quantity has already been given.
  if (!entrada.TemAsterisco && digitos > 0) {
    if (const auto etiqueta = LeEtiquetaBalanca(texto, digitos)) {
      if (const auto p = LocalizaCodigoExato(Conexao(), etiqueta->CodigoProduto)) {
        TomaProduto(p->CdProduto, p->CdGrade, p->NumOriginal, p->Descricao, Br(p->PrecoVenda));
        // A blank quantity with a total is the combination that makes AdicionaLinha divide the
        // label's amount by the unit price.
        EDIT_QUANTIDADE->clear();
        EDIT_VALORTOTAL->setText(Br(etiqueta->Total));
        AdicionaLinha();
        return;
      }
    }
  }
  // Not a label, or its product unknown: the code search with the code (the quantity before '*'
  // stays), then the picker of the codes that begin with it.
  EDIT_VALORTOTAL->setText(QStringLiteral("0"));
  // The hit is taken directly only if it confirms the code the line already holds. Any other text
  // goes on to the picker, and so does a product with grid, because its size and colour still have
  // to be chosen.
  if (const auto p = BuscaPorCodigo(Conexao(), entrada.Codigo);
      p && !p->HabilitaGrade && e_->Achou && e_->UltimoCodigo == entrada.Codigo) {
    TomaProduto(p->CdProduto, 0, p->NumOriginal, p->Descricao, Br(p->PrecoVenda));
    PreencheLinha();
    return;
  }
  EscolheProduto(true, true);
}

void TFrmFastVenda::ProdutoNaoEncontrado(bool PorCodigo) {
  // The line starts again; the box keeps what was typed or scanned, selected, so that the next
  // scan replaces it.
  QLineEdit* caixa = PorCodigo ? EDIT_NUMORIGINAL : EDIT_DESCRICAO;
  // Saved first, because LimpaLinha empties this box along with the others.
  const QString texto = caixa->text();
  LimpaLinha();
  caixa->setText(texto);
  plat::ShowWarning(QString::fromUtf8(MsgVendaRapida::ProdutoNaoEncontrado));
  caixa->setFocus();
  caixa->selectAll();
}

// Enter moves on to the quantity if the box is empty, the line is a free typed one or the text is
// unchanged; other text is searched.
void TFrmFastVenda::EDIT_DESCRICAOKeyPress() {
  if (!VendaEmAndamento) return;
  const QString texto = EDIT_DESCRICAO->text().trimmed();
  if (texto.isEmpty()) {
    if (e_->Achou) LimpaLinha();
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  // A '+' typed in this box makes a free line too, without passing through the code box. Achou has
  // to be raised with it, or the quantity and price handlers would ignore the line.
  if (e_->Digitada || texto.startsWith(QLatin1Char('+'))) {
    e_->Digitada = true;
    e_->Achou = true;
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  if (e_->Achou && texto == e_->UltimaDescricao) {
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  // A hit replaces the product directly only when the line already had one. On a fresh line, or
  // for a product with grid, the picker opens and the user chooses.
  if (const auto p = BuscaPorDescricao(Conexao(), texto); p && !p->HabilitaGrade && e_->Achou) {
    TomaProduto(p->CdProduto, 0, p->NumOriginal, p->Descricao, Br(p->PrecoVenda));
    PreencheLinha();
    return;
  }
  EscolheProdutoPorDescricao();
}

// Acts only when the code of a found product was changed afterwards. On a fresh line the lookup
// belongs to Enter, and a free typed line has nothing to look up.
void TFrmFastVenda::EDIT_NUMORIGINALExit() {
  if (!VendaEmAndamento || !e_->Achou || e_->Digitada) return;
  const QString texto = EDIT_NUMORIGINAL->text().trimmed();
  if (texto.isEmpty() || texto == e_->UltimoCodigo) return;
  // The code search of the changed text: the quantity before '*', then the codes like it.
  const TEntradaCodigo entrada = AnalisaEntrada(texto);
  if (entrada.Digitada) return;
  if (entrada.TemAsterisco) {
    // A '*' with nothing before it counts as quantity 1.
    EDIT_QUANTIDADE->setText(entrada.Quantidade.isEmpty() ? QStringLiteral("1") : entrada.Quantidade);
    e_->QuantidadeAntes = true;
  }
  const QString codigo = entrada.TemAsterisco ? entrada.Codigo : texto;
  // The code equals the remembered one when just a quantity was put in front of it: "3*789" over
  // 789 refills the line with 3 and opens no picker. Any other code goes to the picker.
  if (const auto p = BuscaPorCodigo(Conexao(), codigo); p && !p->HabilitaGrade && e_->UltimoCodigo == codigo) {
    TomaProduto(p->CdProduto, 0, p->NumOriginal, p->Descricao, Br(p->PrecoVenda));
    PreencheLinha();
    return;
  }
  EscolheProdutoPorCodigo();
}

void TFrmFastVenda::EDIT_DESCRICAOExit() {
  if (!VendaEmAndamento || !e_->Achou || e_->Digitada) return;
  const QString texto = EDIT_DESCRICAO->text().trimmed();
  if (texto.isEmpty()) {
    // An emptied box forgets the product.
    e_->CdProduto = 0;
    e_->CdGrade = 0;
    e_->Achou = false;
    e_->UltimoCodigo.clear();
    e_->UltimaDescricao.clear();
    return;
  }
  // Changed text takes the same path as Enter, including the picker.
  if (texto != e_->UltimaDescricao) EDIT_DESCRICAOKeyPress();
}

// Zero or a negative number is refused, and the last good quantity comes back, or a blank if there
// was none. Blank or unreadable text causes no warning here; ValidaLinha judges it when the line
// is saved.
void TFrmFastVenda::EDIT_QUANTIDADEExit() {
  if (!e_->Achou) return;
  const std::optional<Decimal> q = NumeroDoTexto(EDIT_QUANTIDADE->text());
  if (q && q->sign() <= 0) {
    plat::ShowWarning(QString::fromUtf8(MsgVendaRapida::QuantidadeNegativa));
    EDIT_QUANTIDADE->setText(e_->UltimaQuantidade ? Quantidade(*e_->UltimaQuantidade) : QString());
    return;
  }
  CalculaTotalLinha();
  // Remembered only after the stock check has passed, so a quantity that was reduced or refused is
  // not restored later.
  if (ConfereEstoqueDaLinha() && q) e_->UltimaQuantidade = q;
}

// Enter on the price is the step that stores a line filled by a search or the picker. A blank
// quantity becomes 1, the total follows the price as it now stands, and the stock is checked
// before SalvarClick. Without a product it just moves to the next box.
void TFrmFastVenda::EDIT_VALORUNITARIOKeyPress() {
  if (!VendaEmAndamento || !e_->Achou) {
    selectNext(EDIT_VALORUNITARIO);
    return;
  }
  if (EDIT_QUANTIDADE->text().trimmed().isEmpty()) EDIT_QUANTIDADE->setText(QStringLiteral("1"));
  CalculaTotalLinha();
  if (ConfereEstoqueDaLinha()) SalvarClick();
}

// Copies the boxes into a TLinhaVenda, has ValidaLinha judge it and AdicionaLinhaVenda store it.
// After a failed check or an exception the typed values stay in place for another try; the line is
// emptied when the item has been stored or the stock leaves nothing to sell.
void TFrmFastVenda::SalvarClick() {
  if (!VendaEmAndamento) return;
  TLinhaVenda l;
  // The flag decides and not the remembered key: a free line goes out with product and grid 0.
  l.CdProduto = e_->Digitada ? 0 : e_->CdProduto;
  l.CdGrade = e_->Digitada ? 0 : e_->CdGrade;
  l.Digitada = e_->Digitada;
  // The box of a free typed line begins with '+', so the code is taken from the parser and not
  // from the raw text.
  l.NumOriginal = AnalisaEntrada(EDIT_NUMORIGINAL->text()).Codigo;
  l.Descricao = EDIT_DESCRICAO->text().trimmed();
  l.Quantidade = NumeroDoTexto(EDIT_QUANTIDADE->text());
  l.ValorUnitario = NumeroDoTexto(EDIT_VALORUNITARIO->text()).value_or(Decimal());
  // 1. The line's checks.
  const TValidacaoLinha v = ValidaLinha(Conexao(), l, UsuarioMaster == kSim);
  // An empty Aviso means the line passed. It also means there is a quantity, which the total below
  // relies on when it dereferences it.
  if (!v.Aviso.isEmpty()) {
    plat::ShowWarning(v.Aviso);
    switch (v.Campo) {
      case TCampoLinha::Descricao: EDIT_DESCRICAO->setFocus(); break;
      case TCampoLinha::Quantidade: EDIT_QUANTIDADE->setFocus(); break;
      default: EDIT_VALORUNITARIO->setFocus(); break;
    }
    return;
  }
  const std::optional<Decimal> total = NumeroDoTexto(EDIT_VALORTOTAL->text());
  // A total on screen above zero wins, which keeps the printed amount of a scale label. Otherwise
  // the total is worked out from quantity and price.
  l.ValorTotal = total && total->sign() > 0 ? *total : TotalDaLinha(*l.Quantidade, l.ValorUnitario);
  // 2-6. The line's unit.
  TResultadoLinha r;
  try {
    r = AdicionaLinhaVenda(e_->Venda, l);
  } catch (const std::exception& e) {
    AvisaFalha(e);
    EDIT_NUMORIGINAL->setFocus();
    return;
  }
  // The stock is judged again while storing, because it can have changed since
  // ConfereEstoqueDaLinha looked. The two outcomes are treated as they are there: reduced quantity
  // to confirm, or an empty line.
  if (!r.Gravada) {
    plat::ShowWarning(r.Estoque.Aviso);
    if (r.Estoque.Resultado == TResultadoConferencia::Reduzida) {
      EDIT_QUANTIDADE->setText(Quantidade(r.Estoque.Quantidade));
      EDIT_VALORTOTAL->clear();
      CalculaTotalLinha();
      EDIT_QUANTIDADE->setFocus();
    } else {
      LimpaLinha();
      EDIT_NUMORIGINAL->setFocus();
    }
    return;
  }
  // 7. The entry line cleared, the focus back.
  LimpaLinha();
  MostraTotais();
  Grid_RelacaoProdRapido->viewport()->update();
  EDIT_NUMORIGINAL->setFocus();
}

// Removes one item after a question. RemoveLinhaVenda is given the sale and no item, so the row on
// which the item dataset stands matters.
void TFrmFastVenda::ApagarEsteItemClick() {
  if (!VendaEmAndamento || !Tb_ItensPedidoVenda.Active() || Tb_ItensPedidoVenda.IsEmpty()) return;
  if (!plat::AskYesNo(QString::fromUtf8(MsgVendaRapida::CancelarItem))) return;
  try {
    RemoveLinhaVenda(e_->Venda);
  } catch (const std::exception& e) {
    AvisaFalha(e);
    return;
  }
  // The panel is rebuilt from the header first; MostraTotais then gives it the new amount to pay.
  MostraPaineisPagamento();
  MostraTotais();
}

// Reopens the picker's list with a filter on description, on code or on both. A null QString
// becomes a null parameter, whereas an empty but non-null one would be sent as text, so callers
// pass QString() for the filter they do not use. The :: below is needed to reach the free function
// that builds the SQL; without it the name would mean this method.
void TFrmFastVenda::MontaConsultaProdutos(const QString& Descricao, const QString& NumOriginal) {
  Tb_PRODUTO.Close();
  Tb_PRODUTO.SetCommandText(::MontaConsultaProdutos(e_->Venda.PermiteNegativo, e_->Venda.EstoqueMedio));
  Tb_PRODUTO.ParamByName(QStringLiteral("PDESCRICAO")) = Descricao.isNull() ? plat::Value() : plat::Value(Descricao);
  Tb_PRODUTO.ParamByName(QStringLiteral("PNUMORIGINAL")) = NumOriginal.isNull() ? plat::Value() : plat::Value(NumOriginal);
  Tb_PRODUTO.Open();
}

namespace {
// Shows a dialog of the quick sale modally when this program has it; false when it has not.
bool MostraDialogo(const char* Classe, const std::function<void(QWidget*)>& Prepara = {}) {
  if (!FormularioDisponivel(QString::fromLatin1(Classe))) return false;
  // The QPointer notices if the dialog deletes itself on closing, so the delete further down does
  // not hit it a second time.
  QPointer<QWidget> w = CriaFormulario(QString::fromLatin1(Classe));
  if (!w) return false;
  // Runs between creation and showing, when the dialog has not read its properties yet.
  if (Prepara) Prepara(w);
  plat::ShowModal(w);
  if (w) delete w.data();
  return true;
}
}  // namespace

// Runs the query first and then shows the picker on its result, so the rows are there when the
// dialog opens. "789" is searched as "789%", and an empty box as "%". The picker answers through
// DefineProdutoEscolhido while it is open; PreencheLinha then completes the line once it has
// closed.
void TFrmFastVenda::EscolheProduto(bool PorCodigo, bool AvisaSeVazio) {
  const QString texto = PorCodigo ? AnalisaEntrada(EDIT_NUMORIGINAL->text()).Codigo : EDIT_DESCRICAO->text().trimmed();
  if (PorCodigo)
    MontaConsultaProdutos(QString(), texto + QLatin1Char('%'));
  else
    MontaConsultaProdutos(texto + QLatin1Char('%'), QString());
  // A code typed or scanned that nothing begins with: said at once, with no empty picker in the
  // way of the next scan.
  if (AvisaSeVazio && Tb_PRODUTO.IsEmpty()) {
    ProdutoNaoEncontrado(PorCodigo);
    return;
  }
  const bool mostrou = MostraDialogo("TFrmFastImportarProduto", [&](QWidget* w) {
    // The properties are set by name, so this code does not need the picker's class. The strings
    // must match its Q_PROPERTY declarations, because setProperty does not fail on an unknown
    // name.
    w->setProperty("EstoqueMedio", e_->Venda.EstoqueMedio);
    w->setProperty("PorCodigo", PorCodigo);
    w->setProperty("Texto", texto);
  });
  if (mostrou) PreencheLinha();
}

void TFrmFastVenda::EscolheProdutoPorCodigo() { EscolheProduto(true); }
void TFrmFastVenda::EscolheProdutoPorDescricao() { EscolheProduto(false); }

void TFrmFastVenda::DefineProdutoEscolhido(int CdProduto, int CdGrade, const QString& NumOriginal,
                                           const QString& Descricao) {
  // A product of 0 means nothing was chosen. Quantity, price and Achou are left as they are here,
  // because PreencheLinha runs next, sees the 0 and clears the whole line.
  if (CdProduto <= 0) {
    e_->CdProduto = 0;
    e_->CdGrade = 0;
    EDIT_NUMORIGINAL->clear();
    EDIT_DESCRICAO->clear();
    return;
  }
  // The price is read by product key and is not passed by the picker; the size and colour row
  // plays no part in it.
  const Decimal preco =
      Conexao().scalar("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", CdProduto}}).asDecimal();
  TomaProduto(CdProduto, CdGrade, NumOriginal, Descricao, Br(preco));
}

// Completes the line for a chosen product but stores nothing: quantity 1 if blank, the price from
// PRODUTO, a fresh total and the stock check. The user then goes through the quantity, or directly
// to the price if a quantity came before '*', and Enter there saves.
void TFrmFastVenda::PreencheLinha() {
  if (e_->CdProduto <= 0) {
    LimpaLinha();
    EDIT_NUMORIGINAL->setFocus();
    return;
  }
  if (EDIT_QUANTIDADE->text().trimmed().isEmpty()) EDIT_QUANTIDADE->setText(QStringLiteral("1"));
  // The product's own price.
  const Decimal preco =
      Conexao().scalar("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", e_->CdProduto}}).asDecimal();
  EDIT_VALORUNITARIO->setText(Br(preco));
  // Emptied first, because CalculaTotalLinha would leave the previous total standing if it could
  // not work out a new one, for example with a price of zero.
  EDIT_VALORTOTAL->clear();
  CalculaTotalLinha();
  if (!ConfereEstoqueDaLinha()) return;
  (e_->QuantidadeAntes ? EDIT_VALORUNITARIO : EDIT_QUANTIDADE)->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Customer

void TFrmFastVenda::CarregaClientePorCodigo(int Codigo) {
  // An unknown code leaves the dataset open but empty, so callers have to test IsEmpty() before
  // they use the record.
  TB_CLIENTE.Close();
  TB_CLIENTE.ParamByName(QStringLiteral("PCDCLIENTE")) = Codigo;
  TB_CLIENTE.Open();
}

// Asks for the supervisor's password at most until it is granted: the grant sets LiberadoNaVenda,
// which answers later requests until NovaVenda lowers it. A refusal is not remembered, so the next
// obstacle asks again. If either setting is not "S", the grant is given unasked and lasts just as
// long.
bool TFrmFastVenda::PedeSuperSenha(int Acao, const QString& Motivo) {
  if (LiberadoNaVenda) return true;
  // The limits looked at only when the installation asks for them: otherwise granted at once.
  if (Config("USABLOQ_SUPERSENHA") != kSim || Config("OLHA_LIMITE_CLIENTE") != kSim) {
    LiberadoNaVenda = true;
    return true;
  }
  const QString nome = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()
                           ? Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString()
                           : QString();
  CdClienteSituacao = CdCliente;
  const bool ok = ::PedeSuperSenha(Acao, QStringLiteral("LIBEROU CLIENTE ") + Esquerda(nome, 34), Motivo, CdCliente);
  if (ok) LiberadoNaVenda = true;
  return ok;
}

void TFrmFastVenda::IdentificaPorDigital() {
  // The identification leaves its answer in the chosen-customer globals, which
  // AplicaClienteEscolhido then reads just as it does after the customer dialog.
  if (!VendaEmAndamento || !IdentificaClientePorDigital()) return;
  EDIT_CLIENTE->setText(NomeClienteEscolhido);
  CarregaClientePorCodigo(CdClienteEscolhido);
  AplicaClienteEscolhido();
}

void TFrmFastVenda::EDIT_CLIENTEKeyPress() {
  if (!VendaEmAndamento) return;
  const QString texto = EDIT_CLIENTE->text();
  if (texto.isEmpty()) {
    // Fields can be written only in edit or insert state. Edit is called from Browse alone, so a
    // record that is already open for changes is left as it is; the same guard stands before the
    // other header changes.
    if (Tb_PedidoVenda.State() == plat::DataSetState::Browse) Tb_PedidoVenda.Edit();
    Tb_PedidoVenda.FieldByName(QStringLiteral("NOMEDEPENDENTE")).Clear();
    Tb_PedidoVenda.Post();
    EDIT_NUMORIGINAL->setFocus();
    return;
  }
  // Unchanged text was accepted before, so Enter moves straight on to the items.
  if (texto != e_->ClienteAceito)
    EscolheCliente();
  else
    EDIT_NUMORIGINAL->setFocus();
}

void TFrmFastVenda::EscolheCliente() {
  const QString digitado = EDIT_CLIENTE->text();
  const bool jaInformado = CdCliente > 0 && !digitado.isEmpty();
  // Recorded before the dialog opens, so that an exit handler running meanwhile finds the text
  // unchanged and does not open the choice a second time.
  e_->ClienteAceito = digitado;
  EscolheClienteImportar(digitado, jaInformado, true, &Conexao());
  AplicaClienteEscolhido();
}

// Moves the customer in the chosen-customer globals onto the sale: name and key, the checks, the
// dependant and finally the accepted name. A customer who is refused is taken off again and the
// focus returns to the box. The changes are posted to the dataset here; EDIT_CLIENTEExit writes
// them to the database.
void TFrmFastVenda::AplicaClienteEscolhido() {
  auto& p = Tb_PedidoVenda;
  // 1-2. The chosen customer on the sale.
  CdCliente = CdClienteEscolhido;
  if (CdCliente != 0) CarregaClientePorCodigo(CdCliente);
  // A key without a record is treated as an unregistered customer: the key falls to 0 and the name
  // stays.
  if (CdCliente != 0 && TB_CLIENTE.IsEmpty()) CdCliente = 0;
  EDIT_CLIENTE->setText(NomeClienteEscolhido);
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  p.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(Esquerda(NomeClienteEscolhido, 60));
  if (CdCliente > 0)
    p.FieldByName(QStringLiteral("CDCLIENTE")).SetAsInteger(CdCliente);
  else
    p.FieldByName(QStringLiteral("CDCLIENTE")).Clear();
  p.Post();
  // 3. The checks of a registered customer.
  if (CdCliente > 0) {
    TRegrasCliente regras;
    regras.Situacao = TB_CLIENTE.FieldByName(QStringLiteral("SITUACAO")).AsString().trimmed();
    regras.DtUltimoMov = TB_CLIENTE.FieldByName(QStringLiteral("DTULTIMOMOV")).AsValue().asDate();
    regras.Limite = TB_CLIENTE.FieldByName(QStringLiteral("LIMITECREDITO")).AsDecimal();
    regras.BloqueiaChequeDevolvido = Config("BLOQCLIENTECHDEVOLV") == kSim;
    regras.DiasInativo = Config("QNTDIASBLOQCLIENTEINATIVO").toInt();
    // The callback lets these checks ask for the password through this window, so that a grant
    // given here also counts for the credit limit at the end of the sale.
    const TChecagemCliente c = ConfereClienteEscolhido(Conexao(), CdCliente, e_->Venda.DataCaixa, regras, LiberadoNaVenda,
                                                       [this](int a, const QString& m) { return PedeSuperSenha(a, m); });
    if (!c.Aceito) {
      // LimpaCliente.
      if (p.State() == plat::DataSetState::Browse) p.Edit();
      p.FieldByName(QStringLiteral("CDCLIENTE")).Clear();
      p.FieldByName(QStringLiteral("NOMECLIENTE")).Clear();
      p.Post();
      CdCliente = 0;
      EDIT_CLIENTE->clear();
      // Box and accepted text are now both empty, so leaving the box again does not open the
      // customer choice.
      e_->ClienteAceito.clear();
      EDIT_CLIENTE->setFocus();
      AtualizaTitulo();
      return;
    }
    if (c.Ativo) {
      AtualizaTitulo();
      RecalculaTotaisVenda(e_->Venda);
      MostraTotais();
    }
  }
  // 4. The dependant identified by fingerprint.
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  if (CdDependenteIdentificado > 0) {
    p.FieldByName(QStringLiteral("COD_DEP")).SetAsInteger(CdDependenteIdentificado);
    p.FieldByName(QStringLiteral("NOMEDEPENDENTE")).SetAsString(Esquerda(NomeDependenteIdentificado, 60));
    DBText1->setText(QStringLiteral("DEPEND.: ") + NomeDependenteIdentificado);
    DBText1->show();
    // Taken once, so no later sale gets it.
    CdDependenteIdentificado = 0;
    NomeDependenteIdentificado.clear();
  } else {
    // The customer can be chosen more than once in a sale, so the dependant of an earlier choice
    // has to be removed.
    p.FieldByName(QStringLiteral("COD_DEP")).Clear();
    p.FieldByName(QStringLiteral("NOMEDEPENDENTE")).Clear();
    DBText1->hide();
  }
  p.Post();
  // 5. The name accepted.
  e_->ClienteAceito = EDIT_CLIENTE->text();
  if (!EDIT_CLIENTE->text().isEmpty()) EDIT_NUMORIGINAL->setFocus();
}

// Settles the customer when the box is left and then saves the header. Changed text opens the
// customer choice. Unchanged text is looked up by name, and without a match the sale keeps the
// typed name with no customer key.
void TFrmFastVenda::EDIT_CLIENTEExit() {
  if (!VendaEmAndamento || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  auto& p = Tb_PedidoVenda;
  const QString texto = EDIT_CLIENTE->text();
  if (texto != e_->ClienteAceito) {
    // While GravarClick runs, a focus change must not open the customer choice in the middle of
    // the save.
    if (Gravando) {
      e_->ClienteAceito.clear();
    } else {
      EscolheCliente();
    }
  } else if (!texto.isEmpty()) {
    if (!Conexao().queryOne("SELECT CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "PNOME"), {{"PNOME", texto}})) CdCliente = 0;
  }
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  if (EDIT_CLIENTE->text().isEmpty()) {
    p.FieldByName(QStringLiteral("NOMECLIENTE")).Clear();
    p.FieldByName(QStringLiteral("CDCLIENTE")).Clear();
  } else if (CdCliente == 0) {
    p.FieldByName(QStringLiteral("CDCLIENTE")).Clear();
    p.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(Esquerda(EDIT_CLIENTE->text(), 60));
  }
  p.Post();
  AtualizaTitulo();
  e_->ClienteAceito = EDIT_CLIENTE->text();
  try {
    // A header not yet in the database is stored whole; after that, just the changes still pending
    // are applied.
    GravaCabecalhoSeNovo(e_->Venda);
    if (Tb_PedidoVenda.UpdatesPending()) GravaAlteracoes(Tb_PedidoVenda);
  } catch (const std::exception& e) {
    AvisaFalha(e);
  }
  const bool temTexto = !EDIT_CLIENTE->text().isEmpty();
  // The three buttons depend on a name being present, registered or not; their handlers look at
  // the customer key themselves.
  for (QPushButton* b : {btn_historico, btn_etiqueta, btn_debitos}) b->setVisible(temTexto);
}

bool TFrmFastVenda::VerificaLimiteCreditoVenda() {
  // The amount of a sale with a single payment kind is filled in first, because the sum below
  // would otherwise miss it.
  PreencheValorUnico(e_->Pagamento, e_->Formas, Conexao(), Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger());
  const Decimal limite = TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty()
                             ? TB_CLIENTE.FieldByName(QStringLiteral("LIMITECREDITO")).AsDecimal()
                             : Decimal();
  const TPagamentoPedido& pg = e_->Pagamento;
  // Old debt plus the note, cheque and card parts of this sale; cash does not count. With a limit
  // of 500, a debt of 350 and a note of 200 make 550, and the supervisor is asked.
  const Decimal usado = DebitoCliente(Conexao(), CdCliente, e_->Venda.DataCaixa) + pg.Valor(QLatin1Char('N')) +
                        pg.Valor(QLatin1Char('C')) + pg.Valor(QLatin1Char('X'));
  // A sum equal to the limit still passes. A customer without a loaded record has a limit of zero.
  if (limite >= usado || LiberadoNaVenda) return true;
  const bool ok = PedeSuperSenha(4, QString::fromUtf8(MsgVendaRapida::LimiteUltrapassado));
  if (!ok) edit_formapag->setFocus();
  return ok;
}

// Checks the customer a last time before the save. The key survives only if the name in the box
// still matches a record; otherwise the sale goes to the typed name. That is enough for cash or
// card, while credit and cheque need a registered customer, whose limit is then checked.
bool TFrmFastVenda::ConfereCliente() {
  auto& p = Tb_PedidoVenda;
  const QString texto = EDIT_CLIENTE->text();
  if (CdCliente <= 0 || texto.isEmpty() ||
      !Conexao().queryOne("SELECT CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "PNOME"), {{"PNOME", texto}})) {
    CdCliente = 0;
    if (p.State() == plat::DataSetState::Browse) p.Edit();
    p.FieldByName(QStringLiteral("CDCLIENTE")).Clear();
    if (texto.isEmpty())
      p.FieldByName(QStringLiteral("NOMECLIENTE")).Clear();
    else
      p.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(Esquerda(texto, 60));
    p.Post();
  }
  const bool prazoOuCheque = e_->Formas.APrazo || e_->Formas.Cheque;
  if (CdCliente <= 0 && prazoOuCheque) {
    plat::ShowWarning(QString::fromUtf8(MsgVendaRapida::NaoCadastrado));
    EDIT_CLIENTE->setFocus();
    return false;
  }
  if (CdCliente > 0 && prazoOuCheque) return VerificaLimiteCreditoVenda();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Discount and payment

void TFrmFastVenda::edit_descontoExit() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  auto& p = Tb_PedidoVenda;
  const bool emValor = Config("DESCONTO_VALOR_PORCENT") == QLatin1String("V");
  // The box may show a percent sign or "R$"; both are removed, and text that is still not a number
  // counts as no discount.
  const Decimal desconto = NumeroDoTexto(edit_desconto->text().remove(QLatin1Char('%')).remove(QStringLiteral("R$")))
                               .value_or(Decimal());
  const Decimal total = p.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal();
  TConfigDescontoVenda cfg;
  cfg.EmValor = emValor;
  cfg.LimitePorcento = NumeroDoTexto(Config("LIMITE_DESC_PORCENT")).value_or(Decimal());
  cfg.LimiteValor = NumeroDoTexto(Config("LIMITE_DESC_VALOR")).value_or(Decimal());
  QString aviso;
  if (VendaEmAndamento) aviso = VerificaDescontoGeral(desconto, total, cfg);
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  // Also read by formKeyDown after its direct call, to decide whether the focus may go on to the
  // payment form.
  e_->DescontoRecusado = !VendaEmAndamento || !aviso.isEmpty();
  if (e_->DescontoRecusado) {
    if (!aviso.isEmpty()) plat::ShowWarning(aviso);
    p.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(Decimal());
    edit_desconto->setText(QStringLiteral("0,00"));
    edit_desconto->setFocus();
  } else {
    p.FieldByName(QStringLiteral("DESCONTO")).SetAsDecimal(desconto);
  }
  p.Post();
  // The discount has to be posted before this call, which recalculates the header's totals;
  // MostraTotais then shows the result.
  RecalculaTotaisVenda(e_->Venda);
  // Until the header is in the database there is no row to update; the change waits in the dataset
  // and goes out with the first write.
  if (e_->Venda.CabecalhoGravado) GravaAlteracoes(p);
  MostraTotais();
}

void TFrmFastVenda::IdentificaFormasPagamento() {
  // The kinds are derived from the text shown in the combo and not from CDFORMAPAG, so this has to
  // run after the selection changes and before anything reads Formas.
  const QString tipo = TipoFormaPagamento(Conexao(), Config("USA_FORMAPAGDITO_PEDIDO") == kSim, edit_formapag->currentText());
  e_->Formas = ::IdentificaFormasPagamento(tipo);
}

// Rebuilds the payment panel from the header and the card row, not from what the panel shows. For
// a form without card the card dataset is closed, and as GravarClick passes it on only while it is
// active, no card row is then saved.
void TFrmFastVenda::MostraPaineisPagamento() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  // The card row of the receipt: opened once, edited in the cache until the save.
  if (e_->Formas.Cartao) {
    if (!Tb_PagamentoCartao.Active()) AbreCartaoDoRecebimento(Tb_PagamentoCartao, Tb_PedidoVenda);
  } else
    Tb_PagamentoCartao.Close();
  e_->Pagamento = LePagamentoPedido(Tb_PedidoVenda, &Tb_PagamentoCartao);
  PainelPagamento->MontaPainelPagamento(e_->Formas, e_->Pagamento);
  PainelPagamento->ReiniciaEnter();
}

// Stores the chosen form, zeroes the four amounts and only then rebuilds the panel, which reads
// them back from the header. In another order the panel would show the amounts of the old form.
void TFrmFastVenda::edit_formapagChange() {
  if (!VendaEmAndamento) return;
  auto& p = Tb_PedidoVenda;
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  const int forma = edit_formapag->currentData().toInt();
  p.FieldByName(QStringLiteral("CDFORMAPAG")).SetAsInteger(forma);
  p.FieldByName(QStringLiteral("CDFORMAPAGDITO")).SetAsInteger(forma);
  // A new choice starts the amounts again.
  for (const char* c : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMNOTA", "VALOREMCARTAO"})
    p.FieldByName(QString::fromLatin1(c)).SetAsDecimal(Decimal());
  p.Post();
  IdentificaFormasPagamento();
  MostraPaineisPagamento();
  // A sale paid by card alone gets usable defaults at once: one instalment if none is given, and
  // "C" where the credit or debit mark is blank.
  if (e_->Formas.Cartao && e_->Formas.N == 1) {
    TPagamentoPedido pg = PainelPagamento->Pagamento();
    if (!pg.NUMPARCELAS || *pg.NUMPARCELAS <= 0) pg.NUMPARCELAS = 1;
    // Cut off at the cent and not rounded: 100,00 in 3 instalments gives 33,33, so three of them
    // make 99,99.
    pg.VALORPARCELA = pg.VALORCDESC.divide(*pg.NUMPARCELAS, 2, plat::Rounding::Truncate);
    if (pg.CREDITODEBITO.isEmpty()) pg.CREDITODEBITO = QStringLiteral("C");
    GravaPagamentoNoCartao(Tb_PagamentoCartao, pg);
    // Needed a second time, because the panel was built before these defaults were written to the
    // card row.
    MostraPaineisPagamento();
  }
  if (e_->Venda.CabecalhoGravado) GravaAlteracoes(p);
}

// Carries the user's figures in the other direction, from the panel to the header and card row.
// Nothing is written to the database here; that waits for the save.
void TFrmFastVenda::PagamentoAlterado() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const TPagamentoPedido& pg = PainelPagamento->Pagamento();
  auto& p = Tb_PedidoVenda;
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  // Pairs the letter of each payment kind with its header column: D cash, X cheque, N note, C
  // card.
  const struct {
    char forma;
    const char* campo;
  } campos[] = {{'D', "VALOREMDINHEIRO"}, {'X', "VALOREMCHEQUE"}, {'N', "VALOREMNOTA"}, {'C', "VALOREMCARTAO"}};
  for (const auto& c : campos) {
    // An amount that was not given is stored as null and not as zero, so the two can still be told
    // apart when the header is read back.
    const std::optional<Decimal>& v = pg.Campo(QLatin1Char(c.forma));
    p.FieldByName(QString::fromLatin1(c.campo)).SetValue(v ? plat::Value(*v) : plat::Value());
  }
  p.Post();
  GravaPagamentoNoCartao(Tb_PagamentoCartao, pg);
  e_->Pagamento = pg;
}

// Decides whether the sale can be saved; a refusal is explained and, as a rule, the focus goes to
// the box to correct. EncerraVenda calls it before GravarClick, which calls it again, because F7
// and the Gravar button reach the save directly.
bool TFrmFastVenda::ValidaVenda() {
  auto& p = Tb_PedidoVenda;
  const int recebimento = p.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger();
  e_->Pagamento = LePagamentoPedido(p, &Tb_PagamentoCartao);
  // 1. What is missing.
  QStringList faltam;
  if (!PagamentoPreenchido(e_->Pagamento, e_->Formas, edit_formapag->currentIndex() >= 0 && !edit_formapag->currentText().isEmpty(), false))
    faltam << QStringLiteral("Dados da Forma de Pagamento");
  if (!Tb_ItensPedidoVenda.Active() || Tb_ItensPedidoVenda.IsEmpty()) faltam << QStringLiteral("Itens da Venda");
  if (!faltam.isEmpty()) {
    // The missing parts are collected and named together in one message.
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(faltam.join(QStringLiteral(", ")));
    return false;
  }
  // 2. The customer.
  if (!ConfereCliente()) return false;
  // 3. The payment and the discount.
  const TConfigDescontoVenda cfg{Config("DESCONTO_VALOR_PORCENT") == QLatin1String("V"),
                                 NumeroDoTexto(Config("LIMITE_DESC_PORCENT")).value_or(Decimal()),
                                 NumeroDoTexto(Config("LIMITE_DESC_VALOR")).value_or(Decimal())};
  // The discount was checked when typed, but items added or removed since then can have changed
  // the total it is measured against. Its warning is held back until the payment has passed.
  const QString desconto = VerificaDescontoGeral(p.FieldByName(QStringLiteral("DESCONTO")).AsDecimal(),
                                                 p.FieldByName(QStringLiteral("VALORTOTAL")).AsDecimal(), cfg);
  // The sum of the cheques is handed over as a function, so the database is read only if the check
  // calls it.
  const TConferencia c = ValidaFormasPagamento(e_->Pagamento, e_->Formas, false, false,
                                               [&] { return SomaChequesRecebimento(Conexao(), recebimento); }, true);
  // Warnings can come with a payment that passes; Passa alone decides whether the save stops.
  for (const QString& aviso : c.Avisos) plat::ShowWarning(aviso);
  if (!c.Passa) {
    switch (c.Foco) {
      case TFocoPagamento::NumeroParcelas: PainelPagamento->ed_NumParcelas->setFocus(); break;
      case TFocoPagamento::TipoCartao: PainelPagamento->cb_TipoCartao->setFocus(); break;
      default: edit_formapag->setFocus(); break;
    }
    return false;
  }
  if (!desconto.isEmpty()) {
    plat::ShowWarning(desconto);
    edit_desconto->setFocus();
    return false;
  }
  return true;
}

// Returns true when the save may go on. A blank setting or "S" asks for the change; any other
// value, or a program without the dialog, confirms at once. TrocoConfirmado starts as false, so a
// dialog closed without confirming stops the save.
bool TFrmFastVenda::PedeTroco() {
  TrocoConfirmado = false;
  const QString pede = Config("PEDIDOFAST_PEDETROCO");
  if (!pede.isEmpty() && pede != kSim) {
    TrocoConfirmado = true;
    return true;
  }
  if (e_->Formas.Cheque && CdCliente > 0) CarregaClientePorCodigo(CdCliente);
  if (!MostraDialogo("TFrmPagoTroco")) {
    TrocoConfirmado = true;
    return true;
  }
  // The one-kind amount after the dialog.
  e_->Pagamento = LePagamentoPedido(Tb_PedidoVenda, &Tb_PagamentoCartao);
  PreencheValorUnico(e_->Pagamento, e_->Formas, Conexao(),
                     Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger());
  return TrocoConfirmado;
}

void TFrmFastVenda::EncerraVenda() {
  if (!VendaEmAndamento) return;
  if (ValidaVenda()) GravarClick();
}

// Saves and prints the sale. The dialogs opened on the way run their own event loops, in which a
// second F7 or click could arrive, so Gravando blocks another entry for the whole call.
void TFrmFastVenda::GravarClick() {
  if (!VendaEmAndamento || Gravando) return;
  auto& p = Tb_PedidoVenda;
  // Lowers Gravando on every way out, early returns and exceptions included; a flag left up would
  // block later saves.
  struct TFim {
    bool& g;
    ~TFim() { g = false; }
  } fim{Gravando};
  // 1. Saving; the kinds; the one-kind amount.
  Gravando = true;
  IdentificaFormasPagamento();
  const int recebimento = p.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger();
  // 2. The checks and the change.
  const plat::Value efetivadoAntes = p.FieldByName(QStringLiteral("EFETIVADO")).AsValue();
  // Both values are remembered before the checks and the change dialog, so that a failed save can
  // put back what the header held.
  const plat::Value trocoAntes = p.FieldByName(QStringLiteral("VALOREMTROCO")).AsValue();
  if (!ValidaVenda()) return;
  if (!PedeTroco()) return;
  // Read again here, since the change dialog may have altered the header or the card row.
  TPagamentoPedido pg = LePagamentoPedido(p, &Tb_PagamentoCartao);
  const QString efetivado = PreencheValorUnico(pg, e_->Formas, Conexao(), recebimento);
  if (p.State() == plat::DataSetState::Browse) p.Edit();
  // PreencheValorUnico also returns the mark for EFETIVADO; an empty one leaves the field as it
  // was.
  if (!efetivado.isEmpty()) p.FieldByName(QStringLiteral("EFETIVADO")).SetAsString(efetivado);
  p.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(EDIT_OBSERVACAO->text());
  if (CBEntrega->isVisibleTo(this))
    p.FieldByName(QStringLiteral("ENTREGUE")).SetAsString(CBEntrega->currentIndex() == 0 ? kSim : QStringLiteral("N"));
  p.Post();
  // 3-16. The whole sale in one unit.
  TGravacaoPedido G;
  G.Conexao = &Conexao();
  G.Pedido = &p;
  G.Itens = &Tb_ItensPedidoVenda;
  // A dataset that is not open is passed as null, so a sale without cheques or card brings no such
  // rows to the save.
  G.Cheques = Tb_Cheque.Active() ? &Tb_Cheque : nullptr;
  G.Cartao = Tb_PagamentoCartao.Active() ? &Tb_PagamentoCartao : nullptr;
  G.Pagamento = &pg;
  G.Master = UsuarioMaster == kSim;
  G.CdUsuarioLogado = CdUsuarioLogado;
  G.DataCaixa = p.FieldByName(QStringLiteral("DATA")).AsValue().asDate();
  G.Config = LeConfigGravacaoPedido();
  G.VendaRapida = true;
  // A copy, which the function below captures by value, so the follow-up steps and the Cheques
  // button go by the form that was saved.
  const TFormasPagamento formas = e_->Formas;
  // Called from within GravaPedidoVenda with the result of the save. The bill, the promissory note
  // and the debit statement depend on their settings and on a sale on credit; the order printout
  // depends on the user's answer alone.
  G.AposGravarVendaRapida = [this, formas](const TResultadoGravacaoPedido& R) {
    e_->Venda.CabecalhoGravado = true;
    // 17.2 The bill.
    if (Config("GERAFATURA_APOSPEDIDO") == kSim && formas.APrazo &&
        plat::AskYesNo(QStringLiteral("Deseja Gerar Carnê?"), plat::DialogKind::Warning))
      GeraFaturaDoPedido(Conexao(), Tb_PedidoVenda, R.CdNota, R.FaltaNota, false);
    // 17.3 The promissory note.
    if (Config("IMP_NOTA_PROMISSORIA") == kSim && formas.APrazo) ImprimeNotaPromissoria();
    // 17.4 The order printout.
    VendaEmAndamento = false;
    // ImprimirClick refuses to print a sale in progress, which is why VendaEmAndamento had to be
    // lowered just before.
    if (plat::AskYesNo(QStringLiteral("Deseja Imprimir o Pedido?"), plat::DialogKind::Warning)) ImprimirClick();
    // 17.5 The debit statement.
    if (Config("IMP_NOTA_DEBITOS_APOS_VENDA") == kSim && formas.APrazo &&
        plat::AskYesNo(QStringLiteral("Deseja Imprimir Ficha de Debitos do Cliente?"), plat::DialogKind::Warning))
      ImprimeDebitosCliente();
  };
  const TResultadoGravacaoPedido R = GravaPedidoVenda(G);
  if (!R.Gravado) {
    // The sale stays open as typed: only the save's own marks go back.
    if (p.State() == plat::DataSetState::Browse) p.Edit();
    p.FieldByName(QStringLiteral("EFETIVADO")).SetValue(efetivadoAntes);
    p.FieldByName(QStringLiteral("VALOREMTROCO")).SetValue(trocoAntes);
    p.Post();
    // Raised again in case the function above had already lowered it; without it the entry
    // handlers would ignore the sale that is still open.
    VendaEmAndamento = true;
    if (R.CaixaFechado && G.DataCaixa.isValid()) e_->Venda.DataCaixa = G.DataCaixa;  // the open day read again
    return;
  }
  // 18-19. Waiting for the next sale.
  e_->Venda.CabecalhoGravado = true;
  EntraEspera();
  // Cheques can be entered for a closed sale that was paid with them. The button was disabled by
  // EntraEdicao and EntraEspera does not touch it, so it is decided here.
  Cheques->setEnabled(R.Encerrado && formas.Cheque);
  MostraTotais();
  AtualizaTitulo();
}

// ---------------------------------------------------------------------------------------------
// Printouts

int TFrmFastVenda::CdClienteDaVenda() const {
  // The key stored on the sale, and not CdCliente, which follows the customer box. Callers load
  // the record only when it is above 0.
  return Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()
             ? int(Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger())
             : 0;
}

void TFrmFastVenda::CarregaDadosClienteImpressao() {
  // Cleared before the early return, so that a sale without a customer does not print the heading
  // of the one before.
  CabecalhoImpressao.Limpa();
  const QString nome = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()
                           ? Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().trimmed()
                           : QString();
  if (EDIT_CLIENTE->text().isEmpty() && nome.isEmpty()) return;
  // A customer without a record prints the name typed in the box (or the one the sale holds).
  CarregaCabecalhoImpressao(Conexao(), CdClienteDaVenda(), EDIT_CLIENTE->text().isEmpty() ? nome : EDIT_CLIENTE->text());
}

// Prints the sale that is still loaded and refuses while one is in progress. The first letter of
// the printer setting selects the printout, and a text printout also sets JAIMPRESSO on the sale.
void TFrmFastVenda::ImprimirClick() {
  if (VendaEmAndamento || !Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const int cd = CdClienteDaVenda();
  if (cd > 0) CarregaClientePorCodigo(cd);
  CarregaDadosClienteImpressao();
  const QString letra = Config("IMPRESSORA_VENDARAPIDA");
  // With a replacement printout the letter alone tells whether the sale counts as text; the
  // built-in path overwrites this with the kind it really printed.
  bool texto = ImpressaoDaLetra(letra) == TImpressaoPedido::Texto;
  if (ImprimeVenda) {
    ImprimeVenda(*this, letra.isEmpty() ? QChar() : letra.at(0));
  } else {
    // The order printouts, bound to this window's sale: the payment form named by CDFORMAPAG, the
    // observation as typed, the text printout in its preview.
    TPedidoParaImprimir x;
    x.Conexao = &Conexao();
    x.Pedido = &Tb_PedidoVenda;
    x.Itens = &Tb_ItensPedidoVenda;
    x.Forma = TFormaPagImpressa::CdFormaPag;
    try {
      texto = ImprimePedidoPelaLetra(letra, x) == TImpressaoPedido::Texto;
    } catch (const std::exception& e) {
      plat::ShowError(QString::fromUtf8(e.what()));
      // Leaves before the mark below, so a printout that failed does not count as printed.
      return;
    }
  }
  // The text printout marks the sale printed.
  if (texto) {
    auto& p = Tb_PedidoVenda;
    if (p.State() == plat::DataSetState::Browse) p.Edit();
    p.FieldByName(QStringLiteral("JAIMPRESSO")).SetAsString(kSim);
    p.Post();
    // Post changes the dataset only; this call writes the mark to the database.
    GravaAlteracoes(p);
  }
}

void TFrmFastVenda::ImprimeNotaPromissoria() {
  const int cd = CdClienteDaVenda();
  if (cd > 0) CarregaClientePorCodigo(cd);
  CarregaDadosClienteImpressao();
  if (ImprimeNotaPromissoriaVenda) {
    ImprimeNotaPromissoriaVenda(*this);
    return;
  }
  TFrmImpNotaPromissoria nota;
  // Without a registered customer the note is shown without the sale's data being filled in.
  if (cd > 0)
    nota.PreencheDoPedido(Conexao(), Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString(),
                          Tb_PedidoVenda.FieldByName(QStringLiteral("VALOREMNOTA")).AsDecimal(),
                          Tb_PedidoVenda.FieldByName(QStringLiteral("DATA")).AsDate(), DtVencimentoUltimaNota);
  try {
    nota.Mostra();
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

void TFrmFastVenda::ImprimeDebitosCliente() {
  const int cd = CdClienteDaVenda();
  if (cd > 0) CarregaClientePorCodigo(cd);
  CarregaDadosClienteImpressao();
  // Selected anew for each printout and stored before the replacement is called, since that
  // receives just the window and the letter.
  DebitosCliente = std::make_unique<TDebitosCliente>(SelecionaDebitosCliente(Conexao(), cd));
  const QString letra = Config("IMPRESSORA_VENDARAPIDA");
  if (ImprimeDebitosVenda) {
    // A blank setting gives a null QChar, because at(0) needs at least one character.
    ImprimeDebitosVenda(*this, letra.isEmpty() ? QChar() : letra.at(0));
    return;
  }
  try {
    // 'G': the roll layout of the statement, previewed; any other letter the small-printer statement.
    if (letra == QLatin1String("G"))
      TFrmImpDebitosMiniGraficaGeral::Visualiza(Conexao(), *DebitosCliente);
    else
      TFrmImpPedidoVendaMiniGeral(Conexao()).ImprimeDebitos(*DebitosCliente);
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

void TFrmFastVenda::btn_etiquetaClick() {
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) return;
  const int cd = Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  if (cd > 0) CarregaClientePorCodigo(cd);
  const QHash<QString, QString> p = ParametrosEtiquetaEntrega(
      Conexao(), cd, Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(),
      Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString().trimmed());
  if (!ExecutaEtiquetaEntrega) {
    ImprimeEtiquetaEntrega(p);
    return;
  }
  // The replacement receives two parallel lists, and this one fixes the order. A name without a
  // value gives an empty string, so both lists keep the same length.
  const QStringList nomes{QStringLiteral("NUMPEDIDO"), QStringLiteral("CLIENTE"),  QStringLiteral("ENDERECO"),
                          QStringLiteral("REFERENCIA"), QStringLiteral("TELEFONE"), QStringLiteral("APELIDO")};
  QStringList valores;
  for (const QString& n : nomes) valores << p.value(n);
  ExecutaEtiquetaEntrega(nomes, valores);
}

void TFrmFastVenda::HistoricoClienteClick() {
  const int cd = Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty()
                     ? Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger()
                     : 0;
  // History is kept by customer key, so a sale to an unregistered name has none to open.
  if (cd <= 0) return;
  CarregaClientePorCodigo(cd);
  AbreHistoricoCliente(cd, Tb_PedidoVenda.FieldByName(QStringLiteral("NOMECLIENTE")).AsString());
}

void TFrmFastVenda::ChequesClick() {
  if (VendaEmAndamento) return;
  if (!Tb_PedidoVenda.Active() || Tb_PedidoVenda.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  FrmPedidoAtual = this;
  const int cd = Tb_PedidoVenda.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger();
  if (cd > 0) CarregaClientePorCodigo(cd);
  // The cheque dialog is for a sale marked as settled; for any other the method ends here without
  // a message.
  if (Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString() != kSim) return;
  // Closed and opened with the receipt of the loaded sale, because the dataset can still hold the
  // cheques of an earlier one.
  Tb_Cheque.Close();
  Tb_Cheque.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsValue();
  Tb_Cheque.Open();
  ChequesPeloTroco = false;
  MostraDialogo("TFrmCadChequeFast");
}

void TFrmFastVenda::OpcoesClick() {
  // MostraDialogo returns after the options dialog is closed and deleted, so the pending shortcut
  // reaches the main window with that dialog out of the way.
  if (MostraDialogo("TFrmOpcoesPedido") && FrmPrincipal) FrmPrincipal->EnviaAtalhoPendente();
}

// ---------------------------------------------------------------------------------------------
// Reminders

void TFrmFastVenda::CarregaLembretes(bool Concluidos) {
  // Closed before its command text is exchanged for the other list.
  Tb_LembretePedido.Close();
  // The users are read again with the list, so a user added meanwhile shows his name.
  Tb_Usuario.Close();
  Tb_Usuario.Open();
  Tb_LembretePedido.SetCommandText(QString::fromLatin1(Concluidos ? kLembretesConcluidos : kLembretesAbertos));
  Tb_LembretePedido.Open();
  // Blue marks the list on view, gray the one a click would bring.
  Lb_LembretesConcluidos->setStyleSheet(Concluidos ? QStringLiteral("color: blue") : QStringLiteral("color: gray"));
  Lb_LembretesNaoConcluidos->setStyleSheet(Concluidos ? QStringLiteral("color: gray") : QStringLiteral("color: blue"));
  AtualizaMenuLembretes();
}

// A reminder can be added to an empty list, while the other three entries need a current row.
void TFrmFastVenda::AtualizaMenuLembretes() {
  const bool linhas = Tb_LembretePedido.Active() && !Tb_LembretePedido.IsEmpty();
  InserirLembrete->setEnabled(true);
  for (QAction* a : {MarcarConcluido, AlterarLembrete, ApagarLembrete}) a->setEnabled(linhas);
}

void TFrmFastVenda::MarcarConcluidoClick() {
  if (!Tb_LembretePedido.Active() || Tb_LembretePedido.IsEmpty()) return;
  Tb_LembretePedido.Edit();
  Tb_LembretePedido.FieldByName(QStringLiteral("CONCLUIDO")).SetAsString(kSim);
  Tb_LembretePedido.Post();
  // The posted change is written to the database first; the reload after it then drops the
  // finished reminder from the open list.
  GravaAlteracoes(Tb_LembretePedido);
  Tb_LembretePedido.Refresh();
  CarregaLembretes(false);
}

void TFrmFastVenda::InserirLembreteClick() {
  if (!Tb_LembretePedido.Active()) CarregaLembretes(false);
  // The key is fetched before the row is appended, so the row already has it when the dialog
  // opens.
  const plat::Value codigo = Conexao().execute("EXECUTE PROCEDURE INCREMENTA_LEMBRETEPEDIDO").outputs["CODIGO"];
  Tb_LembretePedido.Append();
  Tb_LembretePedido.FieldByName(QStringLiteral("CDLEMBRETE")).SetValue(codigo);
  Tb_LembretePedido.FieldByName(QStringLiteral("DATA")).SetValue(plat::Value(plat::Clock::Date()));
  Tb_LembretePedido.FieldByName(QStringLiteral("HORA")).SetValue(plat::Value(plat::Clock::Time()));
  Tb_LembretePedido.FieldByName(QStringLiteral("CONCLUIDO")).SetAsString(QStringLiteral("N"));
  Tb_LembretePedido.FieldByName(QStringLiteral("CDUSUARIO")).SetAsInteger(CdUsuarioLogado);
  MostraDialogo("TFrmFastVendaInsereLembrete");
  // The dialog edits this same row. If it is still in insert state afterwards, it was not
  // confirmed, and Cancel discards it; otherwise the unfinished row would stay in the list.
  if (Tb_LembretePedido.State() != plat::DataSetState::Browse) Tb_LembretePedido.Cancel();
  AtualizaMenuLembretes();
}

void TFrmFastVenda::AlterarLembreteClick() {
  if (!Tb_LembretePedido.Active() || Tb_LembretePedido.IsEmpty()) return;
  // Put in edit state before the dialog opens. As with inserting, changes still unposted when it
  // returns are undone.
  Tb_LembretePedido.Edit();
  MostraDialogo("TFrmFastVendaInsereLembrete");
  if (Tb_LembretePedido.State() != plat::DataSetState::Browse) Tb_LembretePedido.Cancel();
}

void TFrmFastVenda::ApagarLembreteClick() {
  if (!Tb_LembretePedido.Active() || Tb_LembretePedido.IsEmpty()) return;
  Tb_LembretePedido.Delete();
  GravaAlteracoes(Tb_LembretePedido);
  Tb_LembretePedido.Refresh();
  // The last reminder may be gone now, in which case the entries that need a row are turned off.
  AtualizaMenuLembretes();
}
