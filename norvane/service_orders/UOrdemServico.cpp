/*
 * Runs the window in which a service order is listed, typed, saved, closed, deleted and printed.
 * The order lives in client datasets (header row, product lines, service lines, mechanics,
 * cheques, card payment); the controls' handlers write to them, then RecalculaTotais rebuilds the
 * header totals and AtualizaEstado the buttons. Product quantities move stock in the database
 * while they are typed, so an edit ends either in GravarClick, which hands the datasets to
 * GravaOrdemServico, or in CancelarClick, which first squares the stock with the stored lines.
 * Editando, Encerrando, ModoOS, AbertaParaAlteracao, LiberadoNestaOS and the private Estado are
 * the state the handlers share. The header must be open and positioned before AbreDetalhes, and
 * MostraOrdem comes after both.
 */
#include "norvane/service_orders/UOrdemServico.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <map>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "norvane/receivables/UCadChequeOS.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_ClientePedido.h"
#include "norvane/sales/U_EstoquePedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "norvane/service_orders/UCalculoOS.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UGravacaoOS.h"
#include "norvane/service_orders/UImpOS.h"
#include "norvane/service_orders/UImpOSMecanicos.h"
#include "norvane/service_orders/UImpOrdemServicoNumero.h"
#include "norvane/service_orders/UImpOrdemServico_PnAlternativo.h"
#include "norvane/service_orders/UImpOrdemServico_QReport.h"
#include "norvane/service_orders/UImpOrdemServico_ReciboEntrega.h"
#include "norvane/service_orders/UImportarCPF_CNPJ.h"
#include "norvane/service_orders/UOrdemServico_DadosSeguradora.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "norvane/service_orders/UItensUtilizandoEstoqueMedio.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/SearchFold.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

// Non-owning. LancaCheques and ImprimeOS point it at their window just before they open the cheque
// dialog or a print, and that window's destructor resets it, so it does not outlive the window it
// names.
TFrmOrdemServico* FrmOSAtual = nullptr;
// Non-owning. CadastrarMecanicosClick sets it right before it creates the mechanics dialog,
// because that dialog is created by class name and receives no window as an argument.
TFrmOrdemServico* FrmOSMecanicos = nullptr;

// Runs during static initialisation and ties the class name to a factory. The factory passes
// neither connection nor parent, so the constructor must work with both of them null.
static const TRegistroFormulario RegistroOrdemServico("TFrmOrdemServico", [] { return new TFrmOrdemServico(); });

namespace {

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;
using namespace CamposOS;

// MostraOrdem switches the button between this caption and the next one according to EFETIVADO, so
// the caption also tells the user whether the order on screen is already closed.
const QString kEncerrar = QStringLiteral("&Encerrar Ordem de Serviço");
const QString kEncerrada = QStringLiteral("Ordem de Serviço &Encerrada");

// Text that does not parse becomes 0, the same as an empty box. Callers therefore cannot tell a
// typing error from a zero and handle both by the sign or range of the result.
Decimal Numero(const QString& t) { return Decimal::parseBr(t.trimmed().toStdString()).value_or(Decimal()); }

// The service order among the service documents: its lines take their goods from the available
// stock ('R') as they are typed.
const TTipoDocumentoOS kOrdemServico{"TFrmOrdemServico",
                                     "OS",
                                     "ORDEM DE SERVIÇO",
                                     "ORDEMSERVICO",
                                     "CDORDEMSERVICO",
                                     "CDITEMORDEMSERVICO",
                                     "EXECUTE PROCEDURE INCREMENTA_ITENSORDEMSERVICO",
                                     "R",
                                     false};

// Products and services share one table and are told apart by CDPRODUTO being filled or null. The
// text ends in AND, so the caller has to append a condition before it is valid SQL.
const char* const kLinhas = "SELECT * FROM ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :PCDORDEMSERVICO AND ";

}  // namespace

// Editing state that no dataset holds. The "Anterior" fields describe one product line at a time,
// so each entry point that changes a product or quantity sets them from the current row before
// calling VerificaEstoque.
struct TFrmOrdemServico::Estado {
  // Stored lines removed during this edit. Each carries the stored quantity, not the one last
  // typed; the save receives the list, and a cancel counts it as still held. It is emptied when an
  // edit starts and after a cancel or a delete.
  std::vector<TItemApagado> Apagados;
  // The product line being edited: its product and pool as last taken from stock, and the
  // quantity it holds there.
  int ProdutoAnterior = 0;
  // True for the pool marked 'M' in TIPOESTOQUE; any other mark counts as the available stock.
  bool MedioAnterior = false;
  // What the line has already taken from stock. Zero means nothing is held yet, so the whole typed
  // quantity still has to be taken.
  Decimal QuantidadeAnterior;
  bool Esgotado = false;
  // Loaded once in FormCreate. The checks work on a copy and put LiberadoNestaOS in that copy, so
  // a supervisor release given for one order does not stay in the stored limits.
  TLimiteDesconto Limite;
};

// The order's side of the cheque dialog: its cheques, its header, the banks, its customer.
class TFrmOrdemServico::TChamadorChequeOS : public TChamadorCheque {
 public:
  // Keeps only a reference to the window. The window owns this object through chamadorCheque_, so
  // the reference stays valid while the object is in use, and what the dialog changes lands
  // directly in the window's own datasets.
  explicit TChamadorChequeOS(TFrmOrdemServico& Form) : f_(Form) {}
  plat::Connection& ConexaoCheques() override { return f_.Conexao(); }
  plat::ClientDataSet& Tb_Cheque() override { return f_.Tb_Cheque; }
  plat::ClientDataSet& Tb_PedidoVenda() override { return f_.Tb_PedidoVenda; }
  plat::ClientDataSet& tb_Banco() override { return f_.tb_Banco; }
  QString NomeCliente() override { return f_.EDIT_CLIENTE->text(); }
  // The service order's dialog reads the customer's CPF/CNPJ itself; the order's own is given.
  QString CpfCnpjCliente() override { return Txt(f_.Tb_PedidoVenda, "CPF_CNPJ"); }
  // Asks the database at each call instead of returning the window's DataCaixa, which FormCreate
  // read once when the window was created.
  std::optional<QDate> DataCaixaAberto() override { return CaixaAberto(f_.Conexao()); }

 private:
  TFrmOrdemServico& f_;
};

// The order of the steps matters: commands, update tables and keys are set while the datasets are
// closed, MontaTela creates the controls, and FormCreate comes last because it opens the datasets
// and paints and fills those controls.
TFrmOrdemServico::TFrmOrdemServico(plat::Connection* Conexao, QWidget* parent)
    : TFrmDocumentoOS(kOrdemServico, Conexao, parent),
      tb_FuncionariosServico(nullptr, QStringLiteral("tb_FuncionariosServico")),
      Tb_Cheque(nullptr, QStringLiteral("Tb_Cheque")),
      Tb_PagamentoCartao(nullptr, QStringLiteral("Tb_PagamentoCartao")),
      Q_Mecanicos(nullptr, QStringLiteral("Q_Mecanicos")),
      tb_Banco(nullptr, QStringLiteral("tb_Banco")),
      Tb_SituacaoCheque(nullptr, QStringLiteral("Tb_SituacaoCheque")),
      e_(std::make_unique<Estado>()),
      chamadorCheque_(std::make_unique<TChamadorChequeOS>(*this)) {
  setObjectName(QStringLiteral("FrmOrdemServico"));
  // The explicit this-> is needed because the constructor's parameter has the same name as the
  // method and hides it; the parameter may be null, while the method gives the connection actually
  // in use.
  for (ClientDataSet* ds : {&tb_FuncionariosServico, &Tb_Cheque, &Tb_PagamentoCartao, &Q_Mecanicos, &tb_Banco, &Tb_SituacaoCheque})
    ds->SetConnection(&this->Conexao());
  tb_Banco.SetCommandText(QStringLiteral("SELECT * FROM BANCO ORDER BY DESCRICAO"));
  Tb_SituacaoCheque.SetCommandText(QStringLiteral("SELECT * FROM SITUACAOCHEQUE"));
  PreparaTbCheque(Tb_Cheque, tb_Banco, Tb_SituacaoCheque);
  Tb_PedidoVenda.SetUpdateTable(QStringLiteral("ORDEMSERVICO"));
  Tb_ItensPedidoVenda.SetUpdateTable(QStringLiteral("ITENSORDEMSERVICO"));
  // Both line datasets write to the same table. They do not collide because AbreDetalhes loads
  // rows with a product into one and rows without a product into the other.
  tb_ServicosPedidoVenda.SetUpdateTable(QStringLiteral("ITENSORDEMSERVICO"));
  tb_FuncionariosServico.SetUpdateTable(QStringLiteral("FUNC_ITENSORDEMSERVICO"));
  // The pair is the key, so a mechanic can be linked once to each service line. AdicionaMecanico
  // looks for the pair before it appends.
  tb_FuncionariosServico.SetKeyFields(QStringLiteral("CDITEMORDEMSERVICO;CDFUNC"));
  // The name shown comes from Q_Mecanicos, which lists current mechanics only; an employee
  // dismissed since then has no row there to look up.
  tb_FuncionariosServico.AddLookupField(QStringLiteral("apelidofunc"), QStringLiteral("CDFUNC"), &Q_Mecanicos,
                                        QStringLiteral("CDFUNC"), QStringLiteral("APELIDO"), plat::SqlType::VarChar, 30);
  MontaTela();
  PublicaDataSet(this, QStringLiteral("tb_FuncionariosServico"), &tb_FuncionariosServico);
  PublicaDataSet(this, QStringLiteral("Tb_Cheque"), &Tb_Cheque);
  FormCreate();
}

TFrmOrdemServico::~TFrmOrdemServico() {
  // Reset only when it still points here: another order window may have taken the global over
  // since, and must keep it.
  if (FrmOSAtual == this) FrmOSAtual = nullptr;
  if (FrmOSMecanicos == this) FrmOSMecanicos = nullptr;
}

// ---- Screen ----------------------------------------------------------------------------------------

void TFrmOrdemServico::MontaTela() {
  lb_DataCaixa = new QLabel(this);
  QVBoxLayout* raiz = MontaTopo(lb_DataCaixa);
  // Puts the label in the given column and the box in the next, so each call takes up two columns.
  // That is why the callers pass 0, 2 and 4, and why the customer's buttons start in column 4.
  auto edit = [this](const char* nome, QGridLayout* g, int linha, int coluna, const QString& rotulo) {
    QLineEdit* e = NovaCaixaTexto(this, nome);
    g->addWidget(new QLabel(rotulo, this), linha, coluna);
    g->addWidget(e, linha, coluna + 1);
    return e;
  };

  // The list.
  TabSheet_OS = new QWidget;
  auto* lista = new QVBoxLayout(TabSheet_OS);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("NÚMERO"), TabSheet_OS));
  edit_numero = new QLineEdit(TabSheet_OS);
  edit_numero->setObjectName(QStringLiteral("edit_numero"));
  busca->addWidget(edit_numero);
  lista->addLayout(busca);
  gridPedidoVendas = CriaGrade("gridPedidoVendas", Dts_PedidoVenda, TabSheet_OS);
  gridPedidoVendas->setColumns({{QStringLiteral("CDORDEMSERVICO"), 8, QStringLiteral("Nº")},
                                {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                                {QStringLiteral("NOMECLIENTE"), 40, QStringLiteral("CLIENTE")},
                                {QStringLiteral("PLACA"), 8, QStringLiteral("PLACA")},
                                {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR")}});
  lista->addWidget(gridPedidoVendas);
  PageControl1->addTab(TabSheet_OS, QStringLiteral("OS"));
  // Despite its name the handler is not called for each key: it runs once, when Enter is pressed
  // in the search box.
  connect(edit_numero, &QLineEdit::returnPressed, this, &TFrmOrdemServico::EDIT_NUMEROKeyPress);
  connect(gridPedidoVendas, &plat::DataGrid::rowDoubleClicked, this, &TFrmOrdemServico::gridPedidoVendasDblClick);

  // The order.
  QVBoxLayout* dados = MontaAbaDocumento();
  auto* cliente = new QGridLayout;
  EDIT_CLIENTE = edit("EDIT_CLIENTE", cliente, 0, 0, QStringLiteral("CLIENTE"));
  EDIT_CPF_CNPJ = edit("EDIT_CPF_CNPJ", cliente, 0, 2, QStringLiteral("CPF/CNPJ"));
  EDIT_PLACA = edit("EDIT_PLACA", cliente, 1, 0, QStringLiteral("PLACA"));
  EDIT_DATASAIDA = edit("EDIT_DATASAIDA", cliente, 1, 2, QStringLiteral("DATA SAÍDA"));
  // With nothing typed, text() returns only the two slashes. AplicaEntradas cannot read that as a
  // date and then leaves DATASAIDA as it was.
  EDIT_DATASAIDA->setInputMask(QStringLiteral("99/99/9999;_"));
  bt_CadastrarCliente = new QPushButton(QStringLiteral("Cadastro de Cliente"), this);
  bt_CadastrarCliente->setObjectName(QStringLiteral("bt_CadastrarCliente"));
  bt_HistoricoCliente = new QPushButton(QStringLiteral("Histórico do Cliente"), this);
  bt_HistoricoCliente->setObjectName(QStringLiteral("bt_HistoricoCliente"));
  cliente->addWidget(bt_CadastrarCliente, 0, 4);
  cliente->addWidget(bt_HistoricoCliente, 1, 4);
  Bt_DadosSegur = new QPushButton(QStringLiteral("Dados Seguradora"), this);
  Bt_DadosSegur->setObjectName(QStringLiteral("Bt_DadosSegur"));
  Bt_ImpReciboEntrega = new QPushButton(QStringLiteral("Imprirmir recibo de entrega"), this);
  Bt_ImpReciboEntrega->setObjectName(QStringLiteral("Bt_ImpReciboEntrega"));
  Bt_ImpNumOS = new QPushButton(QStringLiteral("Imprimir Nº da OS"), this);
  Bt_ImpNumOS->setObjectName(QStringLiteral("Bt_ImpNumOS"));
  cliente->addWidget(Bt_DadosSegur, 0, 5);
  cliente->addWidget(Bt_ImpReciboEntrega, 1, 5);
  cliente->addWidget(Bt_ImpNumOS, 2, 5);
  connect(Bt_DadosSegur, &QPushButton::clicked, this, &TFrmOrdemServico::Bt_DadosSegurClick);
  connect(Bt_ImpReciboEntrega, &QPushButton::clicked, this, &TFrmOrdemServico::Bt_ImpReciboEntregaClick);
  connect(Bt_ImpNumOS, &QPushButton::clicked, this, &TFrmOrdemServico::Bt_ImpNumOSClick);
  dados->addLayout(cliente);
  LigaCadastroCliente();
  connect(bt_HistoricoCliente, &QPushButton::clicked, this, &TFrmOrdemServico::HistoricoClienteClick);
  MontaMenuCliente({EDIT_CLIENTE, EDIT_CPF_CNPJ});
  connect(EDIT_CPF_CNPJ, &QLineEdit::editingFinished, this, [this] {
    // Left with a changed text (Enter has its own call).
    if (EDIT_CPF_CNPJ->hasFocus() || !Editando || !TemDocumento()) return;
    // Without this comparison, merely passing through the box with Tab would start the customer
    // search again for a number the order already has.
    if (EDIT_CPF_CNPJ->text().trimmed() != Txt(Tb_PedidoVenda, "CPF_CNPJ")) EscolheClientePorCPF();
  });
  // textChanged also fires for setText, so the title follows the plate when MostraOrdem loads
  // another order as well as when the user types.
  connect(EDIT_PLACA, &QLineEdit::textChanged, this, [this] { AtualizaTitulo(); });
  connect(EDIT_CLIENTE, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_CLIENTEExit);

  auto* botoesLinhas = new QHBoxLayout;
  bt_InserirProduto = Botao("bt_InserirProduto", QStringLiteral("Inserir &Produto"), botoesLinhas);
  bt_InserirServico = Botao("bt_InserirServico", QStringLiteral("Inserir Serviç&o"), botoesLinhas);
  bt_ServicoNaoCad = Botao("bt_ServicoNaoCad", QStringLiteral("Inserir &Serviço"), botoesLinhas);
  bt_Funcionarios = Botao("bt_Funcionarios", QStringLiteral("&Funcionários do Serviço"), botoesLinhas);
  bt_ApagarServico = Botao("bt_ApagarServico", QStringLiteral("&Apagar Serviço"), botoesLinhas);
  dados->addLayout(botoesLinhas);
  connect(bt_InserirProduto, &QPushButton::clicked, this, &TFrmOrdemServico::bt_InserirProdutoClick);
  connect(bt_InserirServico, &QPushButton::clicked, this, &TFrmOrdemServico::bt_InserirServicoClick);
  connect(bt_ServicoNaoCad, &QPushButton::clicked, this, &TFrmOrdemServico::bt_ServicoNaoCadClick);
  connect(bt_Funcionarios, &QPushButton::clicked, this, &TFrmOrdemServico::CadastrarMecanicosClick);
  // The lambda drops the signal's checked flag. Connected directly, that flag, which is false for
  // a plain button, would arrive as Perguntar and the service would be deleted without a question.
  connect(bt_ApagarServico, &QPushButton::clicked, this, [this] { ApagaServicoClick(); });

  grid_RelacaoServ = CriaGrade("grid_RelacaoServ", dts_ServicosPedidoVenda);
  dados->addWidget(grid_RelacaoServ);
  grid_RelacaoProd = CriaGrade("grid_RelacaoProd", Dts_ItensPedidoVenda);
  dados->addWidget(grid_RelacaoProd);
  MontaMenuItens();
  CadastrarFuncionarios = PopupMenuItens->addAction(QStringLiteral("Cadastrar Funcionários do Serviço"));
  CadastrarFuncionarios->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  InserirServicoNaoCadastrado = PopupMenuItens->addAction(QStringLiteral("Inserir Serviço não Cadastrado"));
  AcrescentaCadastroServico();
  ImprimirOSMecanicos = PopupMenuItens->addAction(QStringLiteral("Imprimir Ordem Serviço Mecânicos"));
  connect(ImprimirOSMecanicos, &QAction::triggered, this, &TFrmOrdemServico::ImprimirOrdemServicoMecanicosClick);
  connect(CadastrarFuncionarios, &QAction::triggered, this, &TFrmOrdemServico::CadastrarMecanicosClick);
  connect(InserirServicoNaoCadastrado, &QAction::triggered, this, &TFrmOrdemServico::bt_ServicoNaoCadClick);
  for (plat::DBGrid* g : {grid_RelacaoServ, grid_RelacaoProd}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) { MostraMenuItens(g, p); });
    // The filter lets eventFilter record which grid had the focus last. ApagarEsteItemClick needs
    // it when the command comes from the menu and neither grid has the focus any more.
    g->installEventFilter(this);
  }

  auto* totais = new QGridLayout;
  lb_Produtos = new QLabel(this);
  lb_Servicos = new QLabel(this);
  lb_SubTotal = new QLabel(this);
  lb_TotalAPagar = new QLabel(this);
  totais->addWidget(new QLabel(QStringLiteral("PRODUTOS"), this), 0, 0);
  totais->addWidget(lb_Produtos, 0, 1);
  totais->addWidget(new QLabel(QStringLiteral("SERVIÇOS"), this), 0, 2);
  totais->addWidget(lb_Servicos, 0, 3);
  totais->addWidget(new QLabel(QStringLiteral("SUBTOTAL"), this), 0, 4);
  totais->addWidget(lb_SubTotal, 0, 5);
  EDIT_DESCONTO = edit("EDIT_DESCONTO", totais, 1, 0, QStringLiteral("DESCONTO"));
  EDIT_PORCENTAGEM = edit("EDIT_PORCENTAGEM", totais, 1, 2, QStringLiteral("%"));
  EDIT_TERCEIROS = edit("EDIT_TERCEIROS", totais, 1, 4, QStringLiteral("TERCEIROS"));
  totais->addWidget(new QLabel(QStringLiteral("TOTAL A PAGAR"), this), 2, 0);
  totais->addWidget(lb_TotalAPagar, 2, 1);
  MontaFormaPag();
  totais->addWidget(new QLabel(QStringLiteral("FORMA DE PAGAMENTO"), this), 2, 2);
  totais->addWidget(LKP_FORMAPAG, 2, 3);
  EDIT_DINHEIRO = edit("EDIT_DINHEIRO", totais, 3, 0, QStringLiteral("DINHEIRO"));
  EDIT_CHEQUE = edit("EDIT_CHEQUE", totais, 3, 2, QStringLiteral("CHEQUE"));
  EDIT_NOTA = edit("EDIT_NOTA", totais, 3, 4, QStringLiteral("NOTA"));
  EDIT_CARTAO = edit("EDIT_CARTAO", totais, 4, 0, QStringLiteral("CARTÃO"));
  EDIT_PARCELAS = edit("EDIT_PARCELAS", totais, 4, 2, QStringLiteral("Nº PARCELAS"));
  CB_TIPOCARTAO = new QComboBox(this);
  CB_TIPOCARTAO->setObjectName(QStringLiteral("CB_TIPOCARTAO"));
  // The order counts: CB_TIPOCARTAOChange takes index 1 as debit and anything else as credit.
  CB_TIPOCARTAO->addItems({QString::fromUtf8(TextoCredito), QString::fromUtf8(TextoDebito)});
  totais->addWidget(CB_TIPOCARTAO, 4, 4);
  dados->addLayout(totais);
  connect(EDIT_DESCONTO, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_DESCONTOExit);
  connect(EDIT_PORCENTAGEM, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_PORCENTAGEMExit);
  connect(EDIT_TERCEIROS, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_TERCEIROSExit);
  connect(EDIT_DINHEIRO, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_DINHEIROExit);
  connect(EDIT_CHEQUE, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_CHEQUEExit);
  connect(EDIT_NOTA, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_NOTAExit);
  connect(EDIT_CARTAO, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_CARTAOExit);
  connect(EDIT_PARCELAS, &QLineEdit::editingFinished, this, &TFrmOrdemServico::EDIT_PARCELASExit);
  // Connected after the items were added, because adding the first one to an empty combo already
  // changes the current index and would call the handler.
  connect(CB_TIPOCARTAO, &QComboBox::currentIndexChanged, this, &TFrmOrdemServico::CB_TIPOCARTAOChange);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens"));

  // The frame's buttons.
  auto* botoes = new QHBoxLayout;
  MontaBotoes(botoes, [&] {
    Cheques = Botao("Cheques", QStringLiteral("Che&ques"), botoes);
    ImprimirOS = Botao("ImprimirOS", QStringLiteral("Imprimir"), botoes);
    bt_fecharOS = Botao("bt_fecharOS", kEncerrar, botoes);
  });
  raiz->addLayout(botoes);
  connect(ImprimirOS, &QPushButton::clicked, this, &TFrmOrdemServico::ImprimirOSClick);
  connect(Gravar, &QPushButton::clicked, this, &TFrmOrdemServico::GravarClick);
  connect(Cheques, &QPushButton::clicked, this, &TFrmOrdemServico::LancaCheques);
  connect(bt_fecharOS, &QPushButton::clicked, this, &TFrmOrdemServico::bt_fecharOSClick);
  MontaRodape(raiz);
}

void TFrmOrdemServico::FormCreate() {
  // 1. The open cash day.
  const std::optional<QDate> dia = CaixaAberto(Conexao());
  if (!dia) {
    plat::ShowWarning(MensagemSemCaixa(TMomentoCaixa::OrdemServico));
    // Marks the window as refused for whoever created it. The return below skips the limits, the
    // lookups and the opening of the datasets, so the window has nothing to work with after this.
    setTag(-1);
    return;
  }
  DataCaixa = *dia;
  // 2. The enforced supervisor gate; the discount limit.
  SupervisorExigido = Config("USABLOQ_SUPERSENHA") == kSim;
  e_->Limite.LIMITE_DESC_VALOR = Numero(Config("LIMITE_DESC_VALOR"));
  e_->Limite.LIMITE_DESC_PORCENT = Numero(Config("LIMITE_DESC_PORCENT"));
  e_->Limite.Master = UsuarioMaster == kSim;
  // 3. Caption, date, registers.
  AtualizaTitulo();
  lb_DataCaixa->setText(DataCaixa.toString(QStringLiteral("dd/MM/yy")));
  AplicaSkin(this);
  PintaComCorDoTema({Panel_Dados, lb_DataCaixa}, QStringLiteral("ESCURO"));
  PintaComCorDoTema({lb_tit, lb_Produtos, lb_Servicos, lb_SubTotal, lb_TotalAPagar}, QStringLiteral("CLARO"));
  Q_FormaPag.SetCommandText(QStringLiteral("SELECT CDFORMAPAG, DESCRICAO, TIPO FROM FORMAPAG ORDER BY CDFORMAPAG"));
  Q_FormaPag.Open();
  // Only employees without a dismissal date whose function has type 'ME'. A dismissed mechanic can
  // still be linked to an old order; AtualizaMecanicos then finds no name for him and adds an
  // empty one.
  Q_Mecanicos.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME, F.APELIDO FROM FUNCIONARIO F JOIN FUNCAO C ON C.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL AND C.TIPO = 'ME' ORDER BY F.NOME"));
  Q_Mecanicos.Open();
  Q_Tipo.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO, PORCENTAGEM FROM TIPO ORDER BY DESCRICAO"));
  Q_Tipo.Open();
  tb_Banco.Open();
  Tb_SituacaoCheque.Open();
  // Key 0 stands for no order. It makes the datasets active with their fields, so AtualizaEstado
  // and the line checks can query them before an order or a list is opened.
  AbreDocumento(Value(0));
  AbreDetalhes();
  EntraNavegacao();
}

// Builds for example "OS - ABC1234 - JOSE". The customer box only decides whether a name appears;
// the name itself comes from the header, so a half-typed name does not show. Call it after
// ClienteAtual is set, since the history button depends on it.
void TFrmOrdemServico::AtualizaTitulo() {
  QString t = QStringLiteral("OS");
  if (!EDIT_PLACA->text().trimmed().isEmpty()) t += QStringLiteral(" - ") + EDIT_PLACA->text().trimmed();
  if (!EDIT_CLIENTE->text().trimmed().isEmpty() && TemDocumento())
    t += QStringLiteral(" - ") + Txt(Tb_PedidoVenda, "NOMECLIENTE");
  DefineTitulo(t);
  bt_HistoricoCliente->setEnabled(ClienteAtual > 0);
}

// Derives the enabled state of buttons and menu items from Editando, ModoOS and the datasets,
// without remembering anything, so it may be called at any time. Whatever changes one of these
// inputs has to call it afterwards, or the controls keep their old state.
void TFrmOrdemServico::AtualizaEstado() {
  // A row still in Insert is not yet an order that could be altered or deleted, although the
  // dataset is not empty.
  const bool temOrdem = TemDocumento() &&
                        Tb_PedidoVenda.State() != plat::DataSetState::Insert;
  Panel_Dados->setEnabled(Editando);
  // The lists of closed orders ('D') and of cheques ('C') take no new orders; the cheque list also
  // refuses deletion, two lines below.
  Inserir->setEnabled(!Editando && ModoOS != QLatin1Char('D') && ModoOS != QLatin1Char('C'));
  Alterar->setEnabled(!Editando && temOrdem);
  Deletar->setEnabled(!Editando && temOrdem && ModoOS != QLatin1Char('C'));
  Gravar->setEnabled(Editando);
  Cancelar->setEnabled(Editando);
  bt_fecharOS->setEnabled(Editando);
  Cheques->setEnabled(Editando && IdentificaFormasPagamento(TipoFormaPag()).Cheque);
  ImprimirOS->setEnabled(!Editando && PodeImprimir());
  // Active() is tested before IsEmpty() because the datasets stay closed when FormCreate found no
  // open cash day.
  const bool servicos = tb_ServicosPedidoVenda.Active() && !tb_ServicosPedidoVenda.IsEmpty();
  bt_Funcionarios->setEnabled(Editando && servicos);
  bt_ApagarServico->setEnabled(Editando && servicos);
  const bool linhas = servicos || (Tb_ItensPedidoVenda.Active() && !Tb_ItensPedidoVenda.IsEmpty());
  ApagarEsteItem->setEnabled(Editando && linhas);
  CadastrarFuncionarios->setEnabled(Editando && servicos);
  InserirServicoNaoCadastrado->setEnabled(Editando);
  CadastrarNovoServico->setEnabled(Editando);
  RetirarCliente->setEnabled(Editando);
  AtualizaDicas();
}

void TFrmOrdemServico::AtualizaDicas() {
  // While editing, also where Ctrl+Enter goes from here.
  QWidget* foco = focusWidget();
  // Ctrl+Enter walks from the services to the products, from there to the totals and back, so its
  // hint depends on the focused grid. The other hints read isEnabled(), so this must run after the
  // buttons were updated.
  const bool servicos = foco == grid_RelacaoServ;
  const bool produtos = foco == grid_RelacaoProd;
  MostraDicas({{Inserir->isEnabled(), "<F4> Inserir"},
               {Alterar->isEnabled(), "<F5> Alterar"},
               {Deletar->isEnabled(), "<F6> Deletar"},
               {Gravar->isEnabled(), "<F7> Gravar"},
               {Cancelar->isEnabled(), "<F8> Cancelar"},
               {bt_fecharOS->isEnabled(), "<F9> Encerrar"},
               {Cheques->isEnabled(), "<F10> Cheques"},
               {ImprimirOS->isEnabled(), "<F12> Imprimir"},
               {Editando && ApagarEsteItem->isEnabled(), "<Ctrl + Del> Apagar Item"},
               {Editando && CadastrarFuncionarios->isEnabled(), "<Ctrl + Insert> Funcionários"},
               {Editando, "<F11> Serviço não Cad."},
               {Editando, "<Ctrl + Espaço> Cadastro de Cliente"},
               {Editando && servicos, "<Ctrl + Enter> Produtos"},
               {Editando && produtos, "<Ctrl + Enter> Totais"},
               {Editando && !servicos && !produtos, "<Ctrl + Enter> Serviços"}});
}

// ---- Datasets ----------------------------------------------------------------------------------------

void TFrmOrdemServico::AbreDetalhes() {
  // Loads what hangs from the current header row, so the header has to be open and on the right
  // order first. Without an order the keys are 0 and the details are emptied of the previous
  // order's rows.
  const Value os = TemDocumento() ? F(Tb_PedidoVenda, "CDORDEMSERVICO").AsValue() : Value(0);
  // Cheques and card payment belong to the order's receipt, not to the order, so they are loaded
  // by this key.
  const Value rec = TemDocumento() ? F(Tb_PedidoVenda, "CDRECEBIMENTO").AsValue() : Value(0);
  auto abre = [](ClientDataSet& ds, const QString& sql, const char* param, const Value& v) {
    ds.Close();
    ds.SetCommandText(sql);
    ds.ParamByName(QString::fromLatin1(param)) = v;
    ds.Open();
  };
  abre(Tb_ItensPedidoVenda, QString::fromLatin1(kLinhas) + QStringLiteral("CDPRODUTO IS NOT NULL ORDER BY ORDEMNOCUPOM, CDITEMORDEMSERVICO"),
       "PCDORDEMSERVICO", os);
  abre(tb_ServicosPedidoVenda, QString::fromLatin1(kLinhas) + QStringLiteral("CDPRODUTO IS NULL ORDER BY CDITEMORDEMSERVICO"),
       "PCDORDEMSERVICO", os);
  abre(tb_FuncionariosServico,
       QStringLiteral("SELECT F.CDITEMORDEMSERVICO, F.CDFUNC FROM FUNC_ITENSORDEMSERVICO F JOIN ITENSORDEMSERVICO I "
                      "ON I.CDITEMORDEMSERVICO = F.CDITEMORDEMSERVICO WHERE I.CDORDEMSERVICO = :PCDORDEMSERVICO"),
       "PCDORDEMSERVICO", os);
  // Its command was set by PreparaTbCheque in the constructor, so only the parameter changes; the
  // dataset still has to be closed and reopened to read with the new key.
  Tb_Cheque.Close();
  Tb_Cheque.ParamByName(QStringLiteral("PCDRECEBIMENTO")) = rec;
  Tb_Cheque.Open();
  abre(Tb_PagamentoCartao, QStringLiteral("SELECT * FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = :PCDRECEBIMENTO"),
       "PCDRECEBIMENTO", rec);
  grid_RelacaoProd->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                                {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("PREÇO")},
                                {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("TOTAL")},
                                {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
                                {QStringLiteral("VALORCDESC"), 10, QStringLiteral("LÍQUIDO")}});
  // Five columns; ColunasGradeServicos has to return the same number.
  grid_RelacaoServ->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                                {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("PREÇO")},
                                {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("TOTAL")},
                                {QStringLiteral("MECANICOS"), 30, QStringLiteral("MECÂNICOS")}});
}

// Replaces whatever the datasets hold, including entries not saved. The order is fixed: the
// details read their keys from the header, and the screen is filled from both.
void TFrmOrdemServico::AbreOrdem(int Cd) {
  AbreDocumento(Value(Cd));
  AbreDetalhes();
  MostraOrdem();
}

// Copies the header into plain text boxes, which are not bound to the dataset. The way back is the
// exit handlers and AplicaEntradas, so a new box needs code in both directions.
void TFrmOrdemServico::MostraOrdem() {
  const bool tem = TemDocumento();
  bt_fecharOS->setText(tem && Txt(Tb_PedidoVenda, "EFETIVADO") == kSim ? kEncerrada : kEncerrar);
  EDIT_CLIENTE->setText(tem ? Txt(Tb_PedidoVenda, "NOMECLIENTE") : QString());
  EDIT_CPF_CNPJ->setText(tem ? Txt(Tb_PedidoVenda, "CPF_CNPJ") : QString());
  EDIT_PLACA->setText(tem ? Txt(Tb_PedidoVenda, "PLACA") : QString());
  EDIT_DATASAIDA->setText(tem && !F(Tb_PedidoVenda, "DATASAIDA").IsNull()
                              ? F(Tb_PedidoVenda, "DATASAIDA").AsDate().toString(QStringLiteral("dd/MM/yyyy"))
                              : QString());
  // AsInteger gives 0 for a null customer, and 0 is how the rest of the window recognises a
  // walk-in customer.
  ClienteAtual = tem ? F(Tb_PedidoVenda, "CDCLIENTE").AsInteger() : 0;
  NomeClienteEscolhido_ = EDIT_CLIENTE->text();
  MostraTotais();
}

void TFrmOrdemServico::MostraTotais() {
  const bool tem = TemDocumento();
  auto mostra = [&](QLabel* l, const char* c) { l->setText(tem ? Moeda(Dec(Tb_PedidoVenda, c)) : QString()); };
  mostra(lb_Produtos, "VALORCDESCPRODUTOS");
  mostra(lb_Servicos, "VALORCDESCSERVICOS");
  mostra(lb_SubTotal, "VALORTOTAL");
  mostra(lb_TotalAPagar, "VALORCDESC");
  // A null amount leaves its box blank while a stored zero is shown as an amount; the labels above
  // show zero for both.
  auto valor = [&](QLineEdit* e, const char* c) {
    e->setText(tem && !F(Tb_PedidoVenda, c).IsNull() ? Moeda(Dec(Tb_PedidoVenda, c)) : QString());
  };
  valor(EDIT_DESCONTO, "DESCONTO");
  valor(EDIT_TERCEIROS, "VALORTERCEIROS");
  valor(EDIT_DINHEIRO, "VALOREMDINHEIRO");
  valor(EDIT_CHEQUE, "VALOREMCHEQUE");
  valor(EDIT_NOTA, "VALOREMNOTA");
  valor(EDIT_CARTAO, "VALOREMCARTAO");
}

// ---- Entry points ------------------------------------------------------------------------------------

void TFrmOrdemServico::AbreOrdemServico() {
  // In this mode the window serves one order, so the list tab goes. PainelOSAberto chooses between
  // altering that order and starting a new one; AlterarClick may refuse, and the order then stays
  // on screen in browsing mode.
  PageControl1->removeTab(PageControl1->indexOf(TabSheet_OS));
  ModoOS = QLatin1Char('V');
  PageControl1->setActivePage(TabSheet_Itens);
  if (PainelOSAberto != 0) {
    AbreOrdem(PainelOSAberto);
    AlterarClick();
  } else {
    AdicionarClick();
  }
}

// The header dataset doubles as the list, so opening a list discards the order shown. Condicao
// goes into the SQL text as it is; values belong in Parametros, under the names used in the
// condition.
void TFrmOrdemServico::AbreLista(const QString& Condicao, const plat::Params& Parametros, const QString& Titulo) {
  lb_tit->setText(Titulo);
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetCommandText(QStringLiteral("SELECT * FROM ORDEMSERVICO WHERE ") + Condicao +
                                QStringLiteral(" ORDER BY CDORDEMSERVICO DESC"));
  for (const plat::Param& p : Parametros) Tb_PedidoVenda.ParamByName(QString::fromStdString(p.name)) = p.value;
  Tb_PedidoVenda.Open();
  AbreDetalhes();
  MostraOrdem();
  EntraNavegacao();
  edit_numero->setFocus();
}

void TFrmOrdemServico::ModoAbertas() {
  ModoOS = QLatin1Char('A');
  // COALESCE is needed because a null EFETIVADO compared with 'S' yields unknown, and the row
  // would be missing from the open orders.
  AbreLista(QStringLiteral("COALESCE(EFETIVADO, 'N') <> 'S'"), {}, QStringLiteral("ORDENS DE SERVIÇO ABERTAS"));
}

void TFrmOrdemServico::ModoEncerradas() {
  ModoOS = QLatin1Char('D');
  // In this mode LancaCheques hands over to DeletarClick, so the caption and the mode have to
  // change together.
  Cheques->setText(QStringLiteral("&Deletar"));
  // Counts back from the cash day, not from today: with the cash day on 15/03 the list starts at
  // 08/03, inclusive.
  AbreLista(QStringLiteral("EFETIVADO = 'S' AND DATA >= :PDATA"), {{"PDATA", DataCaixa.addDays(-7)}},
            QStringLiteral("ORDENS DE SERVIÇO ENCERRADAS"));
}

void TFrmOrdemServico::ModoChequesOS() {
  ModoOS = QLatin1Char('C');
  // Closed orders whose cheques are not settled and whose payment form includes the letter X. Such
  // a form may also hold other letters, hence CONTAINING instead of an equality.
  AbreLista(QStringLiteral("EFETIVADO = 'S' AND COALESCE(CHEQUESENCERRADO, 'N') <> 'S' AND EXISTS (SELECT 1 FROM "
                           "FORMAPAG F WHERE F.CDFORMAPAG = ORDEMSERVICO.CDFORMAPAG AND F.TIPO CONTAINING 'X')"),
            {}, QStringLiteral("CHEQUES"));
}

// Looks for one number within the current mode's condition: the number of a closed order, typed in
// the list of open orders, finds nothing. Text that does not fit an int is refused with a warning
// before any query.
void TFrmOrdemServico::EDIT_NUMEROKeyPress() {
  const QString t = edit_numero->text().trimmed();
  if (t.isEmpty()) return;
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok) {
    plat::ShowWarning(QStringLiteral("Deve ser digitado um número inteiro!"));
    return;
  }
  QString condicao;
  // BuscaEncerradas turns every mode except 'A' into a search among the closed orders, whether
  // their cheques are settled or not. Without it, modes other than 'A' and 'D' search only the
  // closed orders with unsettled cheques.
  if (ModoOS == QLatin1Char('D') || (BuscaEncerradas && ModoOS != QLatin1Char('A')))
    condicao = QStringLiteral("EFETIVADO = 'S'");
  else if (ModoOS == QLatin1Char('A'))
    condicao = QStringLiteral("COALESCE(EFETIVADO, 'N') <> 'S'");
  else
    condicao = QStringLiteral("EFETIVADO = 'S' AND COALESCE(CHEQUESENCERRADO, 'N') <> 'S'");
  AbreLista(QStringLiteral("CDORDEMSERVICO = :PNUMERO AND ") + condicao, {{"PNUMERO", n}}, lb_tit->text());
  // AbreLista has just put the focus on the search box, so the grid can take it only after that
  // call; when nothing was found the box keeps it for another try.
  if (!Tb_PedidoVenda.IsEmpty()) gridPedidoVendas->setFocus();
}

void TFrmOrdemServico::gridPedidoVendasDblClick() {
  if (!TemDocumento()) return;
  if (ModoOS == QLatin1Char('C')) {
    LancaCheques();
    return;
  }
  // Reopens the header on this one order, so the list is no longer in the dataset afterwards.
  AbreOrdem(F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger());
  PageControl1->setActivePage(TabSheet_Itens);
}

// ---- Adding, altering, cancelling ----------------------------------------------------------------

void TFrmOrdemServico::AdicionarClick() {
  // 1. The keys of the order and of its receipt.
  const Value os = Conexao().execute("EXECUTE PROCEDURE INCREMENTA_ORDEMSERVICO").outputs["CODIGO"];
  // Both keys are drawn from the database before anything is saved, because lines, mechanics and
  // stock movements need the order's number while they are typed. A cancelled order does not
  // return them, so gaps in the numbering are normal.
  const Value rec = Conexao().execute("EXECUTE PROCEDURE INCREMENTA_RECEBIMENTO").outputs["CODIGO"];
  // 2. The new row.
  AbreDocumento(os);
  // The header was opened on a key that has no row yet, so the new row is the only one. That is
  // how CancelarClick can tell a new order from an altered one: after the updates are dropped, the
  // dataset is empty.
  Tb_PedidoVenda.Append();
  const QDate hoje = plat::Clock::Date();
  F(Tb_PedidoVenda, "CDORDEMSERVICO").SetValue(os);
  F(Tb_PedidoVenda, "CDRECEBIMENTO").SetValue(rec);
  F(Tb_PedidoVenda, "DATA").SetAsDate(hoje);
  F(Tb_PedidoVenda, "DATAENTRADA").SetAsDate(hoje);
  F(Tb_PedidoVenda, "HORA").SetAsTime(plat::Clock::Time());
  // Zeros instead of nulls, so that the totals and payment amounts start as real values and the
  // boxes show an amount instead of a blank.
  for (const char* c : {"VALORTOTAL", "VALORTERCEIROS", "VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMCARTAO",
                        "VALOREMNOTA", "DESCONTO", "VALORCDESC", "VALORCDESCPRODUTOS", "VALORCDESCSERVICOS"})
    F(Tb_PedidoVenda, c).SetAsDecimal(Decimal());
  F(Tb_PedidoVenda, "QUANTIDADEITENS").SetAsInteger(0);
  F(Tb_PedidoVenda, "CDFORMAPAG").SetAsInteger(1);
  for (const char* c : {"EFETIVADO", "JAIMPRESSO", "JAIMPRESSONOTA", "JAIMPRESSONOTAGRANDE"})
    F(Tb_PedidoVenda, c).SetAsString(QStringLiteral("N"));
  F(Tb_PedidoVenda, "CDFUNC").SetAsInteger(CdFuncLogado);
  F(Tb_PedidoVenda, "CDOSMAE").SetValue(os);
  F(Tb_PedidoVenda, "NUMEROOS").SetAsString(QString::number(os.asInt()));
  F(Tb_PedidoVenda, "LETRAFILHA").SetAsString(QStringLiteral("0"));
  // Posts into the client dataset; the order reaches the database only with the save. AbreDetalhes
  // below needs the posted row to read its keys.
  Tb_PedidoVenda.Post();
  // 3. A fresh order.
  e_->Apagados.clear();
  AbreDetalhes();
  // A supervisor release given for an earlier order must not let this one through the checks.
  Reencerramento = AbertaParaAlteracao = LiberadoNestaOS = false;
  MostraOrdem();
  RecalculaTotais();
  LKP_FORMAPAG->setEnabled(true);
  EntraEdicao();
}

// A chain of refusals, each of which returns with Editando unchanged, so a caller that needs the
// edit has to look at Editando afterwards. A paid or invoiced note and a printed fiscal document
// refuse outright; a closed order can still be opened by the supervisor.
void TFrmOrdemServico::AlterarClick() {
  // 1-3.
  if (!TemDocumento()) {
    plat::ShowWarning(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  const int os = F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger();
  // The stock a workstation that died took for lines of this order it never stored goes back first.
  DevolveEstoquePendenteDoDocumento(Conexao(), DocumentoOS(os));
  if (NotaDaOSPagaOuFaturada(Conexao(), os)) {
    plat::ShowWarning(QStringLiteral("A OS não pode ser alterada porque a nota referente a ela já foi paga ou faturada!"));
    return;
  }
  if (Txt(Tb_PedidoVenda, "JAIMPRESSONOTAGRANDE") == kSim) {
    plat::ShowError(QStringLiteral("A OS não pode ser alterada porque a nota fiscal já foi impressa!"));
    return;
  }
  if (Txt(Tb_PedidoVenda, "JAIMPRESSONOTA") == kSim) {
    plat::ShowError(QStringLiteral("A OS não pode ser alterada porque o cupom fiscal já foi impresso!"));
    return;
  }
  // 4. A closed order needs the supervisor.
  const bool fechada = Conexao().scalar("SELECT EFETIVADO FROM ORDEMSERVICO WHERE CDORDEMSERVICO = :P", {{"P", os}})
                           .asString()
                           .trimmed() == kSim;
  // EFETIVADO was read from the database just above and not from the dataset, since another
  // workstation may have closed the order after it was loaded here. PedeSuperSenha answers true
  // without a dialog when the supervisor gate is not enforced.
  if (fechada && !PedeSuperSenha(8, QStringLiteral("ORDEM DE SERVIÇO ENCERRADA!"),
                                 QStringLiteral("ALTEROU ORDEM DE SERVIÇO Nº ") + QString::number(os)))
    return;
  // 5. Edit.
  AbreOrdem(os);
  // The order keeps its own copy of the customer's name. If the customer was renamed, the copy is
  // brought up to date for this edit; an order without a registered customer keeps the name as
  // typed.
  if (const int cli = F(Tb_PedidoVenda, "CDCLIENTE").AsInteger(); cli > 0) {
    const Value nome = Conexao().scalar("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = :P", {{"P", cli}});
    if (!nome.isNull() && nome.asString() != Txt(Tb_PedidoVenda, "NOMECLIENTE")) {
      Edita(Tb_PedidoVenda);
      F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(nome.asString());
      Posta(Tb_PedidoVenda);
    }
  }
  Reencerramento = Txt(Tb_PedidoVenda, "EFETIVADO") == kSim;
  // A closed order that was paid on note keeps its payment form: the combo is locked, while the
  // other entries stay open.
  LKP_FORMAPAG->setEnabled(!(Reencerramento && IdentificaFormasPagamento(TipoFormaPag()).APrazo));
  // Goes to the save, and tells CancelarClick that a stored order is on screen whose customer must
  // not be cleared.
  AbertaParaAlteracao = true;
  e_->Apagados.clear();
  MostraOrdem();
  EntraEdicao();
}

// Works per product and pool, not per line. Stored 5 and typed 8 gives 8 - 5 = 3 back to stock.
// Lowered from 5 to 3 gives 3 - 5 = -2, and the 2 already returned are taken again. A stored line
// of 4 that was deleted counts 4 through Apagados against 4 stored, so nothing moves.
void TFrmOrdemServico::DevolveEstoqueNaoGravado() {
  // What every product and pool holds now for this window (its lines, and the saved lines deleted
  // but not yet given back) against what the stored lines hold: the difference goes back.
  std::map<std::pair<int, bool>, Decimal> diferenca;
  ClientDataSet& l = Tb_ItensPedidoVenda;
  // Only posted quantities count. VerificaEstoque posts the line through RecalculaTotais once the
  // stock has been taken, so the posted row tells what is held.
  if (EstaEditando(l)) l.Cancel();
  for (l.First(); !l.Eof(); l.Next())
    diferenca[{F(l, "CDPRODUTO").AsInteger(), Txt(l, "TIPOESTOQUE") == QLatin1String("M")}] += Dec(l, "QUANTIDADE");
  for (const TItemApagado& i : e_->Apagados) diferenca[{i.CDPRODUTO, i.TIPOESTOQUE == QLatin1String("M")}] += i.QUANTIDADE;
  const int os = F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger();
  for (const plat::Record& r :
       Conexao().query("SELECT CDPRODUTO, TIPOESTOQUE, QUANTIDADE FROM ITENSORDEMSERVICO WHERE CDORDEMSERVICO = :P "
                       "AND CDPRODUTO IS NOT NULL",
                       {{"P", os}}))
    diferenca[{int(r[0].asInt()), r[1].asString().trimmed() == QLatin1String("M")}] -= r[2].asDecimal();
  // One unit: the differences go back and the records of the typing are settled with them.
  plat::TransactionScope unidade(Conexao());
  for (const auto& [chave, q] : diferenca) {
    // An untouched line ends at zero and needs no movement; a row without a product has no stock
    // to move.
    if (q.isZero() || chave.first <= 0) continue;
    // Filled only for the available stock; a movement of the 'M' pool goes out with an empty
    // context.
    TContextoMovimentacao x;
    if (!chave.second) {
      x.Tipo = QStringLiteral("OS");
      x.CdTabelaOriginada = os;
      x.NumDocumento = QString::number(os);
      x.CdClienteHist = F(Tb_PedidoVenda, "CDCLIENTE").AsValue();
    }
    MovimentaEstoqueProduto(Conexao(), chave.first, x, chave.second ? TEstoqueMovimentado::Medio : TEstoqueMovimentado::Disponivel, q);
  }
  // Has to be in the same transaction as the movements. If the records stayed pending after the
  // quantities went back, DevolveEstoquePendenteDoDocumento would return them a second time at the
  // next AlterarClick.
  LiquidaEstoquePendente(Conexao(), DocumentoOS(os));
  unidade.commit();
}

void TFrmOrdemServico::CancelarClick() {
  if (!Editando) return;
  // Cleared first, because moving the focus or changing the rows may trigger exit handlers, and
  // these do nothing once Editando is false.
  Editando = false;
  Posta(tb_ServicosPedidoVenda);
  // Must run before the CancelUpdates calls below: it compares the typed lines with the stored
  // ones, and after those calls the typed lines are gone.
  DevolveEstoqueNaoGravado();
  e_->Apagados.clear();
  for (ClientDataSet* ds : {&Tb_ItensPedidoVenda, &tb_ServicosPedidoVenda, &tb_FuncionariosServico, &Tb_PagamentoCartao})
    ds->CancelUpdates();
  if (EstaEditando(Tb_PedidoVenda)) Tb_PedidoVenda.Cancel();
  Tb_PedidoVenda.CancelUpdates();
  // A new order never saved is gone; an altered one is shown as stored.
  if (!Tb_PedidoVenda.IsEmpty()) {
    const int os = F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger();
    AbreOrdem(os);
  } else {
    AbreDetalhes();
    MostraOrdem();
  }
  // An altered order still shows its stored customer; only after a new order is there a customer
  // left over to clear.
  if (!AbertaParaAlteracao) LimpaCliente();
  EntraNavegacao();
}

void TFrmOrdemServico::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  // Opened from the panel of open orders: the panel comes back.
  if (PainelOSAtivo && FrmPrincipal) FrmPrincipal->Ordens_de_Servico_em_AbertoClick();
}

// Only observes: the event is passed on in every case. The remembered grid outlives the loss of
// focus that a popup menu causes.
bool TFrmOrdemServico::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusIn) {
    if (Objeto == grid_RelacaoServ) ultimaGrade_ = grid_RelacaoServ;
    if (Objeto == grid_RelacaoProd) ultimaGrade_ = grid_RelacaoProd;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Null means that the focus is in neither lines grid; the callers then treat the key as not meant
// for a line.
plat::DBGrid* TFrmOrdemServico::GradeAtual() const {
  if (FocoEm(grid_RelacaoServ)) return grid_RelacaoServ;
  if (FocoEm(grid_RelacaoProd)) return grid_RelacaoProd;
  return nullptr;
}

// Handles Ctrl+Enter and Esc, and returns true when the key is used up. False leaves it to
// formKeyDown, which asks here first so that these keys do not reach its own branches.
bool TFrmOrdemServico::TeclaNavegacao(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (Key.isEnter() && Key.ctrl()) {
    if (!Editando) return false;
    // Services, products, discount percentage, services again.
    SaltaComCtrlEnter(EDIT_PORCENTAGEM);
    AtualizaDicas();
    return true;
  }
  if (!Key.isEscape()) {
    escNoTipoCartao_ = false;
    return false;
  }
  // The old flag is read before it is overwritten. The first Esc on the card type finds it false
  // and moves one control back; if the focus is still there at the next Esc, the flag is true and
  // the key is swallowed without a move. Any other key resets it.
  const bool depoisDeEscNoCartao = escNoTipoCartao_;
  escNoTipoCartao_ = foco == CB_TIPOCARTAO;
  // Esc goes backwards through the screen: out of the products grid to the services grid, and from
  // there to the customer box.
  if (plat::DBGrid* g = GradeAtual()) return EscNaGrade(g, g == grid_RelacaoServ ? static_cast<QWidget*>(EDIT_CLIENTE) : grid_RelacaoServ);
  if (foco == gridPedidoVendas) {
    if (EstaEditando(Tb_PedidoVenda)) Tb_PedidoVenda.Cancel();
    edit_numero->setFocus();
    return true;
  }
  // These two boxes are the first controls of their tabs, so there is nothing to go back to and
  // Esc closes the window.
  if (foco == EDIT_CLIENTE || foco == edit_numero) {
    close();
    return true;
  }
  if (Editando && foco && TabSheet_Itens->isAncestorOf(foco)) {
    if (!(foco == CB_TIPOCARTAO && depoisDeEscNoCartao)) selectNext(foco, false);
    return true;
  }
  close();
  return true;
}

// Keys with Ctrl are dealt with first and end in a return, so that Ctrl+F10 is not also taken as
// F10. Outside an edit the Ctrl combinations do nothing here.
void TFrmOrdemServico::formKeyDown(plat::FormKey& Key) {
  auto aciona = [this, &Key](QPushButton* b) { AcionaBotao(Key, b); };
  if (TeclaNavegacao(Key)) {
    Key.handled = true;
    return;
  }
  if (Key.ctrl()) {
    if (!Editando) return;
    switch (Key.key) {
      case Qt::Key_F10:
        ItensEstoqueMedioClick();
        if (Cheques->isEnabled()) Cheques->click();
        Key.handled = true;
        break;
      case Qt::Key_Delete:
        // The same key removes a line or the customer, depending on the focus. Anywhere else it
        // stays unhandled, so a text box can still use it for its own editing.
        if (GradeAtual()) ApagarEsteItemClick();
        else if (focusWidget() == EDIT_CLIENTE || focusWidget() == EDIT_CPF_CNPJ) RetirarClienteClick();
        else return;
        Key.handled = true;
        break;
      case Qt::Key_Insert:
        CadastrarMecanicosClick();
        Key.handled = true;
        break;
      case Qt::Key_Space:
        bt_CadastrarClienteClick();
        Key.handled = true;
        break;
      default: break;
    }
    return;
  }
  switch (Key.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the customer's boxes opens the picker (the form would take it as "next control").
      if (Editando && focusWidget() == EDIT_CLIENTE) {
        Key.handled = true;
        EscolheCliente();
      } else if (Editando && focusWidget() == EDIT_CPF_CNPJ) {
        Key.handled = true;
        EscolheClientePorCPF();
      }
      break;
    case Qt::Key_F11:
      // The key counts as handled even outside an edit, so F11 does nothing else there.
      if (Editando) bt_ServicoNaoCadClick();
      Key.handled = true;
      break;
    case Qt::Key_F4: aciona(Inserir); break;
    case Qt::Key_F5: aciona(Alterar); break;
    case Qt::Key_F6: aciona(Deletar); break;
    case Qt::Key_F7: aciona(Gravar); break;
    case Qt::Key_F8: aciona(Cancelar); break;
    case Qt::Key_F9: aciona(bt_fecharOS); break;
    case Qt::Key_F10: aciona(Cheques); break;
    case Qt::Key_F12: aciona(ImprimirOS); break;
    default: break;
  }
}

// ---- Customer ----------------------------------------------------------------------------------------

bool TFrmOrdemServico::PedeSuperSenha(int Acao, const QString& Mensagem, const QString& Obs) {
  // Set before the dialog opens, and also when no dialog follows because the gate is off.
  CdClienteSituacao = ClienteAtual;
  // The default note has 30 fixed characters, so cutting the name at 34 keeps the whole text
  // within 64.
  const QString obs = Obs.isEmpty() ? QStringLiteral("LIBEROU VENDA/OS PARA CLIENTE ") + Txt(Tb_PedidoVenda, "NOMECLIENTE").left(34) : Obs;
  // With the gate off the answer is yes without a question, and LiberadoNestaOS stays false:
  // nobody has released anything.
  if (!SupervisorExigido) return true;
  // The leading :: calls the free function of the same name; without it the method would be looked
  // up instead. A yes is remembered for the order, so that later checks do not ask again.
  if (!::PedeSuperSenha(Acao, obs, Mensagem, ClienteAtual)) return false;
  LiberadoNestaOS = true;
  return true;
}

void TFrmOrdemServico::MostraSemCliente() {
  TFrmDocumentoOS::MostraSemCliente();
  NomeClienteEscolhido_.clear();
}

bool TFrmOrdemServico::FormaPagamentoAPrazo() const { return IdentificaFormasPagamento(TipoFormaPag()).APrazo; }

void TFrmOrdemServico::HistoricoClienteClick() {
  if (ClienteAtual <= 0) return;
  CarregaCliente(ClienteAtual);
  AbreHistoricoCliente(ClienteAtual, Txt(Tb_PedidoVenda, "NOMECLIENTE"));
}

// Tells whether the customer in ClienteAtual may stay on the order, so that field must be set
// before the call. PorCpfCnpj leaves out the checks for returned cheques and for inactivity. False
// means the supervisor refused; the callers then remove the customer.
bool TFrmOrdemServico::ChecagensCliente(bool PorCpfCnpj) {
  // A walk-in customer has no row to check.
  if (ClienteAtual <= 0) return true;
  const auto r = Conexao().queryOne("SELECT SITUACAO, DTULTIMOMOV, LIMITECREDITO FROM CLIENTE WHERE CDCLIENTE = :P",
                                    {{"P", ClienteAtual}});
  if (!r) return true;
  const QString situacao = (*r)[0].asString().trimmed();
  // Read once, before the checks. A release given in the middle of this run therefore does not
  // cover the rest of it: with late orders and late duplicates the supervisor is asked twice. The
  // next run finds the release and asks nothing.
  const bool liberado = LiberadoNestaOS;
  if (situacao == QLatin1String("SUSPENSO"))
    return liberado || PedeSuperSenha(1, QStringLiteral("CLIENTE SUSPENSO OU INATIVO!"));
  // The debt and limit checks apply to active customers; any status other than ATIVO and SUSPENSO
  // is accepted at this point.
  if (situacao != QLatin1String("ATIVO")) return true;
  if (!PorCpfCnpj && Config("BLOQCLIENTECHDEVOLV") == kSim && TemChequeDevolvido(Conexao(), ClienteAtual) && !liberado &&
      !PedeSuperSenha(3, QStringLiteral("CLIENTE BLOQUEADO! CHEQUES PENDENTES!")))
    return false;
  if (TemPedidoEmAtraso(Conexao(), ClienteAtual, DataCaixa) && !liberado &&
      !PedeSuperSenha(2, QStringLiteral("CLIENTE BLOQUEADO! PEDIDOS EM ATRASO!")))
    return false;
  if (TemDuplicataEmAtraso(Conexao(), ClienteAtual, DataCaixa) && !liberado &&
      !PedeSuperSenha(2, QStringLiteral("CLIENTE BLOQUEADO! DUPLICATAS EM ATRASO!")))
    return false;
  if (!PorCpfCnpj && ClienteInativo((*r)[1].asDate(), DataCaixa, Config("QNTDIASBLOQCLIENTEINATIVO").toInt()) && !liberado &&
      !PedeSuperSenha(1, QStringLiteral("CLIENTE SUSPENSO OU INATIVO!")))
    return false;
  const Decimal limite = (*r)[2].asDecimal();
  const Decimal debito = DebitoCliente(Conexao(), ClienteAtual, DataCaixa);
  // Three outcomes: well within the limit passes silently, near the limit warns and passes, above
  // the limit needs the supervisor.
  switch (AvaliaLimiteCredito(limite, debito, liberado)) {
    case TLimiteCredito::Folgado: return true;
    case TLimiteCredito::Baixo: plat::ShowWarning(AvisoLimiteCredito(limite, debito)); return true;
    case TLimiteCredito::Ultrapassado: return PedeSuperSenha(4, QStringLiteral("LIMITE DE CREDITO ULTRAPASSADO!"));
  }
  return true;
}

void TFrmOrdemServico::EscolheCliente() {
  if (!Editando || GravandoOS) return;
  if (Txt(Tb_PedidoVenda, "EFETIVADO") == kSim) {
    plat::ShowWarning(QStringLiteral("O cliente não pode ser alterado porque a OS já foi encerrada."));
    // The order keeps its customer, so the box must go back to him; otherwise the typed name would
    // stay on screen without being stored.
    EDIT_CLIENTE->setText(Txt(Tb_PedidoVenda, "NOMECLIENTE"));
    return;
  }
  const QString digitado = EDIT_CLIENTE->text().trimmed();
  // The picker returns the key, 0 or less for no choice, and leaves name and document in globals.
  // These have to be read before another picker overwrites them. They are cut to 60 and 18
  // characters when they are stored.
  const int cd = EscolheClienteImportar(EDIT_CLIENTE->text(), false, false, &Conexao());
  Edita(Tb_PedidoVenda);
  if (cd > 0) {
    F(Tb_PedidoVenda, "CDCLIENTE").SetAsInteger(cd);
    F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(NomeClienteEscolhido.left(60));
    F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(CpfCnpjClienteEscolhido.left(18));
  } else {
    // NOMECLIENTE is left alone here, so the box shows the name the order already had, now without
    // a link to a registered customer.
    F(Tb_PedidoVenda, "CDCLIENTE").Clear();
    F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(QString());
  }
  Posta(Tb_PedidoVenda);
  // Must come before ChecagensCliente, AtualizaTitulo and RecalculaTotais, which read ClienteAtual
  // directly or through what they call.
  ClienteAtual = cd > 0 ? cd : 0;
  EDIT_CLIENTE->setText(Txt(Tb_PedidoVenda, "NOMECLIENTE"));
  EDIT_CPF_CNPJ->setText(Txt(Tb_PedidoVenda, "CPF_CNPJ"));
  NomeClienteEscolhido_ = EDIT_CLIENTE->text();
  // The checks of a registered customer; a refusal removes him (nothing is saved).
  if (!ChecagensCliente())
    LimpaCliente();
  else
    ClienteAlterado = EDIT_CLIENTE->text().trimmed() != digitado;
  AtualizaTitulo();
  RecalculaTotais();
}

void TFrmOrdemServico::EscolheClientePorCPF() {
  if (!Editando || GravandoOS || !TemDocumento()) return;
  if (Txt(Tb_PedidoVenda, "EFETIVADO") == kSim) {
    plat::ShowWarning(QStringLiteral("O cliente não pode ser alterado porque a OS já foi encerrada."));
    EDIT_CPF_CNPJ->setText(Txt(Tb_PedidoVenda, "CPF_CNPJ"));
    return;
  }
  const int cd = EscolheClientePorCpfCnpj(EDIT_CPF_CNPJ->text().trimmed());
  Edita(Tb_PedidoVenda);
  // Stored even when no customer was found, so the document number stays on an order for an
  // unregistered customer while the name is emptied below.
  F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(CpfCnpjClienteEscolhido.left(18));
  QString situacao;
  if (cd > 0) {
    const auto r = Conexao().queryOne("SELECT NOME, SITUACAO FROM CLIENTE WHERE CDCLIENTE = :P", {{"P", cd}});
    F(Tb_PedidoVenda, "CDCLIENTE").SetAsInteger(cd);
    F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(r ? (*r)[0].asString().left(60) : QString());
    situacao = r ? (*r)[1].asString().trimmed() : QString();
  } else {
    F(Tb_PedidoVenda, "CDCLIENTE").Clear();
    F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(QString());
  }
  Posta(Tb_PedidoVenda);
  ClienteAtual = cd > 0 ? cd : 0;
  EDIT_CLIENTE->setText(Txt(Tb_PedidoVenda, "NOMECLIENTE"));
  EDIT_CPF_CNPJ->setText(Txt(Tb_PedidoVenda, "CPF_CNPJ"));
  NomeClienteEscolhido_ = EDIT_CLIENTE->text();
  // In this search a suspended customer is removed at once. Picked by name he goes through
  // ChecagensCliente, where the supervisor can let him stay.
  if (situacao == QLatin1String("SUSPENSO")) {
    plat::ShowWarning(QStringLiteral("Cliente suspenso! Procurar gerência."));
    LimpaCliente();
  } else if (ClienteAtual > 0 && !ChecagensCliente(true)) {
    LimpaCliente();
  } else {
    RecalculaTotais();
  }
  AtualizaTitulo();
  plat::ShowInformation(CpfCnpjClienteEscolhido);
}

// Takes over a name typed without the picker. It runs on leaving the box and again from
// AplicaEntradas, since a save by function key does not move the focus. If the text equals the
// stored name nothing is touched, so the second call costs nothing.
void TFrmOrdemServico::EDIT_CLIENTEExit() {
  if (!Editando || !TemDocumento()) return;
  if (Txt(Tb_PedidoVenda, "EFETIVADO") == kSim) return;
  const QString t = EDIT_CLIENTE->text().trimmed();
  if (t == Txt(Tb_PedidoVenda, "NOMECLIENTE")) return;
  Edita(Tb_PedidoVenda);
  if (t.isEmpty()) {
    F(Tb_PedidoVenda, "CDCLIENTE").Clear();
    F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(QString());
    F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(QString());
    ClienteAtual = 0;
  } else {
    // Links the customer when the name matches a registered one. FIRST 1 takes a single row, so
    // when several customers share a name the link goes to whichever the database returns; the
    // picker is the way to choose among them.
    const auto r = Conexao().queryOne("SELECT FIRST 1 CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "N"), {{"N", t}});
    ClienteAtual = r ? int((*r)[0].asInt()) : 0;
    // A customer who is not registered is stored as null and not as 0, while the name is kept as
    // typed.
    F(Tb_PedidoVenda, "CDCLIENTE").SetValue(ClienteAtual > 0 ? Value(ClienteAtual) : Value());
    F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(t.left(60));
  }
  Posta(Tb_PedidoVenda);
  AtualizaTitulo();
  RecalculaTotais();
}

// Matters only for payment on note; other forms pass at once. It may open the supervisor's dialog,
// so callers should run it after the checks that need no answer.
bool TFrmOrdemServico::ValidaCliente() {
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  if (!f.APrazo) return true;
  // A note payment needs a registered customer within the credit limit.
  if (ClienteAtual <= 0) return false;
  const Decimal limite = Conexao().scalar("SELECT LIMITECREDITO FROM CLIENTE WHERE CDCLIENTE = :P", {{"P", ClienteAtual}}).asDecimal();
  // Adds the note, cheque and card parts of this order to the existing debt; cash does not count.
  // With a limit of 1000, a debt of 700, a note of 200 and a cheque of 150 the sum is 1050, and
  // the supervisor is asked. A sum equal to the limit passes.
  const Decimal deve = DebitoCliente(Conexao(), ClienteAtual, DataCaixa) + Dec(Tb_PedidoVenda, "VALOREMNOTA") +
                       Dec(Tb_PedidoVenda, "VALOREMCHEQUE") + Dec(Tb_PedidoVenda, "VALOREMCARTAO");
  if (limite >= deve || LiberadoNestaOS) return true;
  return PedeSuperSenha(4, QStringLiteral("LIMITE DE CREDITO ULTRAPASSADO!"));
}

// ---- Product lines -------------------------------------------------------------------------------

namespace {
// Describes a movement by its order and line. Prices are per unit: a line of 3 with a net value of
// 100,00 gives 33.33333333. With a quantity of 0 both prices stay unset, which avoids a division
// by zero.
TContextoMovimentacao ContextoLinha(ClientDataSet& o, ClientDataSet& l) {
  TContextoMovimentacao x;
  x.Tipo = QStringLiteral("OS");
  x.CdTabelaOriginada = F(o, "CDORDEMSERVICO").AsValue();
  x.CdItemTabelaOriginada = F(l, "CDITEMORDEMSERVICO").AsValue();
  const Decimal q = Dec(l, "QUANTIDADE");
  if (q.sign() > 0) {
    x.PrecoVendeu = Dec(l, "VALORCDESC").divide(q, 8, plat::Rounding::HalfAwayFromZero);
    x.DescontoDeu = Dec(l, "DESCONTO").divide(q, 8, plat::Rounding::HalfAwayFromZero);
  }
  x.NumDocumento = QString::number(F(o, "CDORDEMSERVICO").AsInteger());
  x.CdClienteHist = F(o, "CDCLIENTE").AsValue();
  return x;
}
}  // namespace

// Marks the line as registered and as typed by the logged employee. bt_ServicoNaoCadClick
// overwrites the first mark right after this call.
void TFrmOrdemServico::NovaLinhaOS(ClientDataSet& l) {
  NovaLinha(l);
  F(l, "CADASTRADO").SetAsString(kSim);
  F(l, "CDFUNC").SetAsInteger(CdFuncLogado);
}

void TFrmOrdemServico::bt_InserirProdutoClick() {
  if (!Editando) return;
  // The line being typed has to be posted before a new one starts, or its pending entry would be
  // in the way of the append.
  Posta(Tb_ItensPedidoVenda);
  NovaLinhaOS(Tb_ItensPedidoVenda);
  F(Tb_ItensPedidoVenda, "TIPOESTOQUE").SetAsString(QStringLiteral("R"));
  // Otherwise what the previous line holds in stock would be counted as already held by the new
  // one.
  e_->ProdutoAnterior = 0;
  e_->QuantidadeAnterior = Decimal();
  EscolheProdutoLinha();
}

// Serves a new line and a change of product on an existing one. What the line held must be noted
// before the picker runs, because AplicaProdutoEscolhido overwrites product and pool and
// VerificaEstoque then needs the old values.
void TFrmOrdemServico::EscolheProdutoLinha() {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || (l.IsEmpty() && l.State() != plat::DataSetState::Insert)) return;
  // 1. What the line held.
  e_->ProdutoAnterior = F(l, "CDPRODUTO").AsInteger();
  e_->MedioAnterior = Txt(l, "TIPOESTOQUE") == QLatin1String("M");
  // A null VALORCDESC marks a line that was never valued; its quantity is only a starting value
  // and has not been taken from stock.
  e_->QuantidadeAnterior = F(l, "VALORCDESC").IsNull() ? Decimal() : Dec(l, "QUANTIDADE");
  AbreEscolhaProduto(e_->ProdutoAnterior, e_->MedioAnterior, Txt(Tb_PedidoVenda, "EFETIVADO") != kSim);
  // 7. Nothing chosen: a line without a product goes.
  if (NenhumProdutoEscolhido(F(l, "CDPRODUTO").IsNull())) return;
  // 2-3. The product and pool chosen.
  AplicaProdutoEscolhido();
  // 6. The stock.
  VerificaEstoque();
}

// The one place where a product line's quantity is matched with the stock. It expects the
// "Anterior" fields to describe what the line held before the change, and updates them at the end.
// False means that the line was deleted, so a caller must not go on using the current row as that
// line.
bool TFrmOrdemServico::VerificaEstoque() {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (l.IsEmpty() && l.State() != plat::DataSetState::Insert) return true;
  CalculaLinhaProduto();
  const bool medio = Txt(l, "TIPOESTOQUE") == QLatin1String("M");
  const int produto = F(l, "CDPRODUTO").AsInteger();
  // A pool switch gives the old pool back what the line held there first.
  if (e_->ProdutoAnterior > 0 && e_->MedioAnterior != medio && e_->QuantidadeAnterior.sign() > 0) {
    std::optional<TContextoMovimentacao> x;
    // A context goes along only when the quantity returns to the available stock.
    if (!e_->MedioAnterior) x = ContextoLinha(Tb_PedidoVenda, l);
    MovimentaEstoqueDigitado(Conexao(), DocumentoOS(F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger()),
                             e_->ProdutoAnterior, 0, e_->QuantidadeAnterior, e_->MedioAnterior, x);
    // From here the line counts as new. With 4 held in 'R' and a switch to 'M', the 4 go back to
    // 'R', and the quantity typed is then taken from 'M' in full, since nothing is held there.
    // Keeping the 4 would count them as already taken.
    e_->QuantidadeAnterior = Decimal();
    e_->ProdutoAnterior = 0;
  }
  TLinhaEstoque linha;
  linha.CdProduto = produto;
  linha.Quantidade = Dec(l, "QUANTIDADE");
  linha.QuantidadeAnterior = e_->QuantidadeAnterior;
  linha.Inserindo = e_->ProdutoAnterior == 0;
  linha.ProdutoAnterior = e_->ProdutoAnterior;
  linha.EstoqueMedio = medio;
  // The setting that lets the stock go below zero applies to the available stock only; the 'M'
  // pool is limited whatever the setting says.
  linha.PermiteNegativo = !medio && Config("DEIXAR_BAIXAR_ESTOQUE_NEGATIVO") == kSim;
  if (!medio) linha.Contexto = ContextoLinha(Tb_PedidoVenda, l);
  linha.Documento = DocumentoOS(F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger());
  const TRespostaEstoque r = VerificaEstoqueLinha(Conexao(), linha);
  Edita(l);
  bool aceito = true;
  // A cut quantity replaces the typed one: if 10 were asked and the answer holds 6, the line
  // continues with 6. An exhausted product gives up the line altogether.
  switch (r.Resultado) {
    case TResultadoEstoque::Cortado:
      plat::ShowWarning(medio ? QStringLiteral("A quantidade desejada não está disponível!")
                              : QStringLiteral("A quantidade desejada não está disponível!\r\rSerá inserido a quantidade máxima em estoque."));
      F(l, "QUANTIDADE").SetAsDecimal(r.Quantidade);
      break;
    case TResultadoEstoque::Esgotado:
      plat::ShowWarning(medio ? QStringLiteral("O estoque médio deste produto está esgotado!")
                              : QStringLiteral("O estoque deste produto está esgotado!"));
      e_->Esgotado = true;
      aceito = false;
      break;
    default: break;
  }
  if (!aceito) {
    // The line holds nothing: it goes.
    e_->ProdutoAnterior = 0;
    e_->QuantidadeAnterior = Decimal();
    // With a quantity of 0, ApagaItemProduto skips its return to stock, which is right for a line
    // that got nothing. The false passed to it suppresses the question to the user.
    F(l, "QUANTIDADE").SetAsDecimal(Decimal());
    Posta(l);
    ApagaItemProduto(false);
    e_->Esgotado = false;
    return false;
  }
  // Computed again because the quantity may have been cut since the first calculation at the top.
  CalculaLinhaProduto();
  e_->ProdutoAnterior = produto;
  e_->MedioAnterior = medio;
  // Read back from the line and not from the request, so that the next change starts from what was
  // really taken.
  e_->QuantidadeAnterior = Dec(l, "QUANTIDADE");
  ClienteAlterado = false;
  RecalculaTotais();
  return true;
}

// The old product, pool and quantity are noted from the row before the new value is written;
// VerificaEstoque needs both to move only the difference. A quantity of 0 or less is refused and
// the line keeps its old one; removing a line is the task of ApagaItemProduto.
void TFrmOrdemServico::DefineQuantidadeProduto(const QString& Quantidade) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || l.IsEmpty()) return;
  const Decimal q = Numero(Quantidade);
  e_->ProdutoAnterior = F(l, "CDPRODUTO").AsInteger();
  e_->MedioAnterior = Txt(l, "TIPOESTOQUE") == QLatin1String("M");
  e_->QuantidadeAnterior = Dec(l, "QUANTIDADE");
  if (q.sign() <= 0) {
    plat::ShowWarning(QStringLiteral("A quantidade não pode menor ou igual a zero!"));
    return;
  }
  Edita(l);
  F(l, "QUANTIDADE").SetAsDecimal(q);
  VerificaEstoque();
}

void TFrmOrdemServico::DefineDescontoProduto(const QString& Desconto) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || l.IsEmpty()) return;
  Decimal d = Numero(Desconto);
  // The discount must stay below the line's total: on 50,00 a discount of 49,99 passes, while
  // 50,00 or a negative value is replaced by 0. The line is recalculated in either case.
  if (d.sign() < 0 || d >= Dec(l, "VALORTOTAL")) {
    plat::ShowWarning(QStringLiteral("O desconto não pode ser maior ou igual ao valor do produto!"));
    d = Decimal();
  }
  Edita(l);
  F(l, "DESCONTO").SetAsDecimal(d);
  CalculaLinhaProduto();
  RecalculaTotais();
}

// Works on the current row, also while it is still in Insert, and leaves the posting to the
// caller; RecalculaTotais does it in the usual paths.
void TFrmOrdemServico::CalculaLinhaProduto() {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (l.IsEmpty() && l.State() != plat::DataSetState::Insert) return;
  TLinhaProdutoOS linha = LinhaProduto();
  TCalculoLinhaOS estado;
  // True only when product and quantity are those already held and the line was valued before. The
  // null test keeps a fresh line, whose values may happen to match, from passing as unchanged.
  estado.Inalterada = F(l, "CDPRODUTO").AsInteger() == e_->ProdutoAnterior && linha.QUANTIDADE == e_->QuantidadeAnterior &&
                      !F(l, "VALORCDESC").IsNull();
  // The customer row the discount rules read.
  if (ClienteAtual > 0 && (!Tb_Cliente.Active() || Tb_Cliente.IsEmpty() || F(Tb_Cliente, "CDCLIENTE").AsInteger() != ClienteAtual))
    CarregaCliente(ClienteAtual);
  ValoraLinhaProduto(linha, estado);
}

// Splits the stock of the line in two: what this edit added goes back now, what was stored is left
// to the save. Stored 5 and now 8: 3 go back and 5 are listed in Apagados. A line never saved has
// QUANTANTERIOR 0, so all of it goes back and nothing is listed.
void TFrmOrdemServico::ApagaItemProduto(bool Perguntar) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || (l.IsEmpty() && l.State() != plat::DataSetState::Insert)) return;
  if (Perguntar && !plat::AskYesNo(QStringLiteral("Deseja realmente deletar este produto?"))) return;
  Posta(l);
  if (l.IsEmpty()) return;
  // 2. The unsaved part goes back to its pool.
  const Decimal q = Dec(l, "QUANTIDADE");
  const Decimal anterior = Dec(l, "QUANTANTERIOR");
  const bool medio = Txt(l, "TIPOESTOQUE") == QLatin1String("M");
  const int produto = F(l, "CDPRODUTO").AsInteger();
  if (produto > 0 && q.sign() > 0 && !(q - anterior).isZero()) {
    std::optional<TContextoMovimentacao> x;
    if (!medio) x = ContextoLinha(Tb_PedidoVenda, l);
    // The amount may be negative: a line stored with 5 and lowered to 3 has already returned 2,
    // and -2 takes them again, so that the full 5 can be given back by the save.
    MovimentaEstoqueDigitado(Conexao(), DocumentoOS(F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger()), produto, 0,
                             q - anterior, medio, x);
  }
  // 3. A saved line is listed for the save.
  if (!anterior.isZero()) {
    TItemApagado i;
    i.CDITEMAPAGADO = F(l, "CDITEMORDEMSERVICO").AsInteger();
    i.CDPRODUTO = produto;
    // The stored quantity, since the rest was settled just above; listing the current one would
    // count that difference twice.
    i.QUANTIDADE = anterior;
    i.VALORCDESC = Dec(l, "VALORCDESC");
    i.DESCONTO = Dec(l, "DESCONTO");
    i.TIPOESTOQUE = Txt(l, "TIPOESTOQUE");
    i.CDTABELAAPAGADO = F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger();
    e_->Apagados.push_back(i);
  }
  l.Delete();
  // The line is gone, so the remembered state must not be applied to the row that becomes current.
  e_->ProdutoAnterior = 0;
  e_->QuantidadeAnterior = Decimal();
  RecalculaTotais();
}

const std::vector<TItemApagado>& TFrmOrdemServico::ItensApagados() const { return e_->Apagados; }

// ---- Service lines ----------------------------------------------------------------------------------

void TFrmOrdemServico::bt_InserirServicoClick() {
  if (!Editando) return;
  Posta(tb_ServicosPedidoVenda);
  NovaLinhaOS(tb_ServicosPedidoVenda);
  EscolheServicoLinha();
}

void TFrmOrdemServico::bt_ServicoNaoCadClick() {
  if (!Editando) return;
  ClientDataSet& l = tb_ServicosPedidoVenda;
  Posta(l);
  NovaLinhaOS(l);
  F(l, "CADASTRADO").SetAsString(QStringLiteral("N"));
  F(l, "CDSERVICO").SetAsInteger(0);
  FrmOSChamador = this;
  // Reset before the dialog opens, because this flag is how the dialog reports a confirmed entry
  // and it may still be true from an earlier one.
  ServicoNaoCadastradoGravado = false;
  auto* dialogo = new TFrmServicoNaoCadastrado(this);
  plat::ShowModal(dialogo);
  delete dialogo;
  // A line that was not confirmed disappears. The state is tested because a line already posted
  // can no longer be dropped by Cancel.
  if (!ServicoNaoCadastradoGravado && l.State() == plat::DataSetState::Insert) l.Cancel();
  if (ServicoNaoCadastradoGravado) CalculaLinhaServico();
  RecalculaTotais();
}

// Must match the number of columns that AbreDetalhes gives to the services grid.
int TFrmOrdemServico::ColunasGradeServicos() const { return 5; }

void TFrmOrdemServico::CalculaLinhaServico() {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (l.IsEmpty() && l.State() != plat::DataSetState::Insert) return;
  ValoraLinhaServico();
}

void TFrmOrdemServico::ApagaServicoClick(bool Perguntar) {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (!Editando || l.IsEmpty()) return;
  if (Perguntar && !plat::AskYesNo(QStringLiteral("Deseja realmente deletar este serviço?"))) return;
  Posta(l);
  // Read before any deletion, as the mechanics are matched by it and the row is about to go.
  const int item = F(l, "CDITEMORDEMSERVICO").AsInteger();
  ClientDataSet& m = tb_FuncionariosServico;
  // Next is called only when the row stays: Delete already moves on to the following row, and a
  // further Next would skip it. The links go before the line, so that none is left pointing to a
  // line that no longer exists.
  for (m.First(); !m.Eof();) {
    if (F(m, "CDITEMORDEMSERVICO").AsInteger() == item)
      m.Delete();
    else
      m.Next();
  }
  l.Delete();
  RecalculaTotais();
}

// Shows the dialog on a filtered view of the order's mechanics. When the dialog class is not
// available, only the text column is refreshed.
void TFrmOrdemServico::CadastrarMecanicosClick() {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (!Editando || l.IsEmpty()) return;
  Posta(l);
  // The dialog sees only the current line's mechanics; the order keeps all of them.
  ClientDataSet& m = tb_FuncionariosServico;
  if (!m.Active()) m.Open();
  m.SetFilter(QStringLiteral("CDITEMORDEMSERVICO = ") + QString::number(F(l, "CDITEMORDEMSERVICO").AsInteger()));
  m.SetFiltered(true);
  FrmOSMecanicos = this;
  const QString classe = QStringLiteral("TFrmFuncionariosServico");
  if (FormularioDisponivel(classe)) {
    // A QPointer becomes null if the dialog deletes itself on closing, so the delete below cannot
    // hit it a second time.
    QPointer<QWidget> w = CriaFormulario(classe);
    if (w) {
      plat::ShowModal(w);
      if (w) delete w.data();
    }
  }
  // The filter has to be lifted before the rows are used elsewhere; left on, a save would see the
  // mechanics of one service only.
  m.SetFiltered(false);
  m.SetFilter(QString());
  AtualizaMecanicos();
}

void TFrmOrdemServico::MostraMenuItens(plat::DBGrid* Grade, const QPoint& Ponto) {
  // A right click need not give the grid the focus, so the grid is recorded here for
  // ApagarEsteItemClick.
  ultimaGrade_ = Grade;
  const bool temLinhas = Grade->dataSet() && Grade->dataSet()->Active() && !Grade->dataSet()->IsEmpty();
  ApagarEsteItem->setEnabled(Editando && temLinhas);
  // The mechanics only for the services grid with lines.
  CadastrarFuncionarios->setVisible(Grade == grid_RelacaoServ && temLinhas);
  CadastrarFuncionarios->setEnabled(Editando && Grade == grid_RelacaoServ && temLinhas);
  // The point arrives in the coordinates of the viewport, not of the grid, whose header and frame
  // would shift the menu.
  PopupMenuItens->popup(Grade->viewport()->mapToGlobal(Ponto));
}

void TFrmOrdemServico::ApagarEsteItemClick() {
  if (!Editando) return;
  // The focused grid wins; the remembered one serves when the command comes from the menu. With
  // neither, nothing is deleted.
  plat::DBGrid* g = GradeAtual() ? GradeAtual() : ultimaGrade_;
  if (g == grid_RelacaoProd) {
    if (Tb_ItensPedidoVenda.IsEmpty()) return;
    if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este produto?"))) return;
    // The question was already asked above, so false keeps the user from having to answer it
    // twice.
    ApagaItemProduto(false);
  } else if (g == grid_RelacaoServ) {
    if (tb_ServicosPedidoVenda.IsEmpty()) return;
    if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este serviço?"))) return;
    ApagaServicoClick(false);
  }
  AtualizaEstado();
}

void TFrmOrdemServico::AdicionaMecanico(int CdFunc) {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (l.IsEmpty()) return;
  Posta(l);
  const Value item = F(l, "CDITEMORDEMSERVICO").AsValue();
  // The pair is the key of the table, so adding the same mechanic again is ignored instead of
  // producing a duplicate.
  if (tb_FuncionariosServico.Locate(QStringLiteral("CDITEMORDEMSERVICO;CDFUNC"), {item, Value(CdFunc)})) return;
  tb_FuncionariosServico.Append();
  F(tb_FuncionariosServico, "CDITEMORDEMSERVICO").SetValue(item);
  F(tb_FuncionariosServico, "CDFUNC").SetAsInteger(CdFunc);
  tb_FuncionariosServico.Post();
  AtualizaMecanicos();
}

void TFrmOrdemServico::RemoveMecanico(int CdFunc) {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (l.IsEmpty()) return;
  if (tb_FuncionariosServico.Locate(QStringLiteral("CDITEMORDEMSERVICO;CDFUNC"),
                                    {F(l, "CDITEMORDEMSERVICO").AsValue(), Value(CdFunc)}))
    tb_FuncionariosServico.Delete();
  AtualizaMecanicos();
}

// Rebuilds the MECANICOS text from the links, so it has to be called after each change to them;
// the text is never edited on its own. The dataset holds the mechanics of all lines, which is why
// the loop compares the item.
void TFrmOrdemServico::AtualizaMecanicos() {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (l.IsEmpty()) return;
  const int item = F(l, "CDITEMORDEMSERVICO").AsInteger();
  QStringList nomes;
  ClientDataSet& m = tb_FuncionariosServico;
  for (m.First(); !m.Eof(); m.Next()) {
    if (F(m, "CDITEMORDEMSERVICO").AsInteger() != item) continue;
    if (Q_Mecanicos.Locate(QStringLiteral("CDFUNC"), F(m, "CDFUNC").AsValue()))
      nomes << NomeDoMecanico(Txt(Q_Mecanicos, "APELIDO"), Txt(Q_Mecanicos, "NOME"));
    else
      nomes << QString();
  }
  Edita(l);
  F(l, "MECANICOS").SetAsString(TextoMecanicos(nomes));
  Posta(l);
}

// ---- Totals and payment -----------------------------------------------------------------------------

void TFrmOrdemServico::RecalculaTotais() {
  // Recomputes the header totals from the lines and not by differences, so it can be called after
  // any change and repeated without harm. It also posts pending edits in both line datasets, which
  // callers rely on.
  if (!TemDocumento()) return;
  std::vector<Decimal> produtos, servicos;
  for (ClientDataSet* ds : {&Tb_ItensPedidoVenda, &tb_ServicosPedidoVenda}) {
    Posta(*ds);
    // Keeps the user's row current: the loop below runs to the end of the dataset, and without the
    // bookmark the cursor would stay there. 0 stands for no row to return to.
    const auto marca = ds->IsEmpty() ? 0 : ds->GetBookmark();
    auto& v = ds == &Tb_ItensPedidoVenda ? produtos : servicos;
    for (ds->First(); !ds->Eof(); ds->Next()) v.push_back(Dec(*ds, "VALORCDESC"));
    if (marca) ds->GotoBookmark(marca);
  }
  // The leading :: selects the free function; the unqualified name would find this method, which
  // takes no arguments.
  const TTotaisOS t = ::RecalculaTotais(produtos, servicos, Dec(Tb_PedidoVenda, "DESCONTO"), Dec(Tb_PedidoVenda, "VALORTERCEIROS"));
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "VALORTOTAL").SetAsDecimal(t.VALORTOTAL);
  F(Tb_PedidoVenda, "VALORCDESCPRODUTOS").SetAsDecimal(t.VALORCDESCPRODUTOS);
  F(Tb_PedidoVenda, "VALORCDESCSERVICOS").SetAsDecimal(t.VALORCDESCSERVICOS);
  F(Tb_PedidoVenda, "VALORCDESC").SetAsDecimal(t.VALORCDESC);
  // Counts lines, not units: two product lines and one service give 3, whatever their quantities.
  F(Tb_PedidoVenda, "QUANTIDADEITENS").SetAsInteger(int(produtos.size() + servicos.size()));
  Posta(Tb_PedidoVenda);
  MostraTotais();
  AtualizaEstado();
}

// Writes the amount first and checks it afterwards. An empty answer from ValidaDescontoGeral means
// accepted; otherwise the stored discount becomes 0 and the focus returns to the box. A negative
// entry counts as 0 without a warning.
void TFrmOrdemServico::EDIT_DESCONTOExit() {
  if (!Editando) return;
  Decimal d = Numero(EDIT_DESCONTO->text());
  if (d.sign() < 0) d = Decimal();
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "DESCONTO").SetAsDecimal(d);
  TLimiteDesconto limite = e_->Limite;
  limite.LiberadoSuperSenha = LiberadoNestaOS;
  const QString recusa = ValidaDescontoGeral(d, Dec(Tb_PedidoVenda, "VALORTOTAL"), limite);
  if (!recusa.isEmpty()) {
    plat::ShowWarning(recusa);
    F(Tb_PedidoVenda, "DESCONTO").SetAsDecimal(Decimal());
    EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
    EDIT_DESCONTO->setFocus();
  }
  Posta(Tb_PedidoVenda);
  RecalculaTotais();
}

// Turns the percentage into an amount in the discount box and lets EDIT_DESCONTOExit check and
// store it, so both ways of entry obey the same limits. 100 or more is refused; an empty, zero or
// negative percentage sets the discount to 0.
void TFrmOrdemServico::EDIT_PORCENTAGEMExit() {
  if (!Editando) return;
  const Decimal p = Numero(EDIT_PORCENTAGEM->text());
  if (p >= Decimal(100)) {
    plat::ShowWarning(QStringLiteral("Desconto acima do permitido!"));
    EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
    EDIT_DESCONTO->setText(QStringLiteral("0"));
  } else {
    EDIT_DESCONTO->setText(Moeda(p.sign() > 0 ? DescontoDoPercentual(p, Dec(Tb_PedidoVenda, "VALORTOTAL")) : Decimal()));
  }
  EDIT_DESCONTOExit();
}

void TFrmOrdemServico::EDIT_TERCEIROSExit() {
  if (!Editando) return;
  Decimal t = Numero(EDIT_TERCEIROS->text());
  if (t.sign() < 0) t = Decimal();
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "VALORTERCEIROS").SetAsDecimal(t);
  Posta(Tb_PedidoVenda);
  RecalculaTotais();
}

// Returns the letters that describe the payment form, which IdentificaFormasPagamento splits into
// kinds; D is cash, X cheque, N note and C card. The database is asked at each call, so the answer
// follows CDFORMAPAG at once. Empty without an order.
QString TFrmOrdemServico::TipoFormaPag() const {
  if (!TemDocumento()) return {};
  const Value forma = Tb_PedidoVenda.FieldByName(QStringLiteral("CDFORMAPAG")).AsValue();
  return Conexao().scalar("SELECT TIPO FROM FORMAPAG WHERE CDFORMAPAG = :P", {{"P", forma}}).asString().trimmed();
}

void TFrmOrdemServico::LKP_FORMAPAGCloseUp() {
  if (!Editando) return;
  // The amounts typed for the previous form must not stay in columns that the new form does not
  // use.
  ZeraValoresPagamento();
  Posta(Tb_PedidoVenda);
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  // The card row is created only when there is none, so an existing one keeps its instalments. In
  // a split form the card's part is not known yet, and the instalment starts at 0 until the
  // amounts are typed.
  if (f.Cartao && Tb_PagamentoCartao.IsEmpty()) {
    Tb_PagamentoCartao.Append();
    F(Tb_PagamentoCartao, "NUMPARCELAS").SetAsInteger(1);
    F(Tb_PagamentoCartao, "CREDITODEBITO").SetAsString(QStringLiteral("C"));
    F(Tb_PagamentoCartao, "VALORPARCELA").SetAsDecimal(f.N == 1 ? Dec(Tb_PedidoVenda, "VALORCDESC") : Decimal());
    Tb_PagamentoCartao.Post();
  }
  DistribuiPagamento();
  MostraTotais();
  AtualizaEstado();
}

void TFrmOrdemServico::AjustaParcelaCartao(const Decimal& Valor) {
  if (Tb_PagamentoCartao.IsEmpty()) return;
  Edita(Tb_PagamentoCartao);
  // At least 1, so that a null or zero count does not reach the calculation of the instalment as a
  // divisor.
  const int n = std::max(1, F(Tb_PagamentoCartao, "NUMPARCELAS").AsInteger());
  F(Tb_PagamentoCartao, "VALORPARCELA").SetAsDecimal(ValorParcelaCartao(Valor, n));
  Posta(Tb_PagamentoCartao);
}

// Puts the whole amount in the column of a form with a single kind. It runs again at each save,
// because lines or discount may have changed since the form was chosen. Split forms are left
// alone, as their amounts were typed by the user.
void TFrmOrdemServico::DistribuiPagamento() {
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  if (f.N != 1) return;
  const Decimal total = Dec(Tb_PedidoVenda, "VALORCDESC");
  const char* coluna = f.Dinheiro ? "VALOREMDINHEIRO" : f.Cheque ? "VALOREMCHEQUE" : f.Cartao ? "VALOREMCARTAO" : "VALOREMNOTA";
  Decimal valor = total;
  // Cheques already settled are not lowered with the order. With 300,00 in cheques and a new total
  // of 250,00, the column keeps the sum of the recorded cheques, 300,00, or its previous value
  // when that sum is zero.
  if (f.Cheque && Txt(Tb_PedidoVenda, "CHEQUESENCERRADO") == kSim && total < Dec(Tb_PedidoVenda, "VALOREMCHEQUE")) {
    const Decimal cheques = SomaChequesRecebimento(Conexao(), F(Tb_PedidoVenda, "CDRECEBIMENTO").AsInteger());
    valor = cheques.isZero() ? Dec(Tb_PedidoVenda, "VALOREMCHEQUE") : cheques;
  }
  Edita(Tb_PedidoVenda);
  // Writes all four columns, so amounts of another kind are cleared in the same pass. The
  // string_view makes the comparison one of text and not of pointers.
  for (const char* c : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMCARTAO", "VALOREMNOTA"})
    F(Tb_PedidoVenda, c).SetAsDecimal(std::string_view(c) == coluna ? valor : Decimal());
  Posta(Tb_PedidoVenda);
  if (f.Cartao) AjustaParcelaCartao(valor);
}

namespace {
// The amount edit of a kind of a split form left: the form's other kind gets the rest (forms of two
// kinds; a card amount fills every other kind of its form).
void Espalha(ClientDataSet& o, const TFormasPagamento& f, QChar Forma, const Decimal& Valor) {
  // The two arrays run in parallel: a letter and its column must have the same index.
  const char* colunas[] = {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMNOTA", "VALOREMCARTAO"};
  const char letras[] = {'D', 'X', 'N', 'C'};
  Edita(o);
  for (int i = 0; i < 4; ++i)
    if (letras[i] == Forma) F(o, colunas[i]).SetAsDecimal(Valor);
  // With cash and cheque, a net value of 100,00 and 30,00 typed as cash, the cheque column becomes
  // 70,00. In a form of three or more kinds a cash, cheque or note amount changes its own column
  // only.
  if (f.N == 2 || Forma == QLatin1Char('C')) {
    const Decimal resto = Dec(o, "VALORCDESC") - Valor;
    for (int i = 0; i < 4; ++i)
      if (letras[i] != Forma && f.Tem(QLatin1Char(letras[i]))) F(o, colunas[i]).SetAsDecimal(resto);
  }
  Posta(o);
}
}  // namespace

namespace {
// Leaving the cash or note amount of a split form: of a form of two kinds, a value not below the
// amount to pay is refused with the kind's text; a negative one becomes 0.
Decimal ValorDaForma(QLineEdit* Edit, const TFormasPagamento& f, const Decimal& Total, const char* Recusa) {
  Decimal v = Numero(Edit->text());
  // A value equal to the total is refused too, because nothing would remain for the other kind.
  // With a total of 0 the comparison is skipped, since even 0 would fail it.
  if (f.N == 2 && !Total.isZero() && v >= Total) {
    plat::ShowWarning(QString::fromUtf8(Recusa));
    v = Decimal();
  }
  return v.sign() < 0 ? Decimal() : v;
}
}  // namespace

void TFrmOrdemServico::EDIT_DINHEIROExit() {
  if (!Editando) return;
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  const Decimal v = ValorDaForma(EDIT_DINHEIRO, f, Dec(Tb_PedidoVenda, "VALORCDESC"),
                                 "O valor em dinheiro não pode ser maior ou igual ao valor total!");
  Espalha(Tb_PedidoVenda, f, QLatin1Char('D'), v);
  MostraTotais();
}

void TFrmOrdemServico::EDIT_CHEQUEExit() {
  if (!Editando) return;
  Decimal v = Numero(EDIT_CHEQUE->text());
  if (v.sign() < 0) {
    plat::ShowWarning(QStringLiteral("O valor em cheque não pode ser negativo!"));
    v = Decimal();
  }
  Espalha(Tb_PedidoVenda, IdentificaFormasPagamento(TipoFormaPag()), QLatin1Char('X'), v);
  MostraTotais();
}

void TFrmOrdemServico::EDIT_NOTAExit() {
  if (!Editando) return;
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  const Decimal v = ValorDaForma(EDIT_NOTA, f, Dec(Tb_PedidoVenda, "VALORCDESC"),
                                 "O valor em pedido não pode ser maior ou igual ao valor total!");
  Espalha(Tb_PedidoVenda, f, QLatin1Char('N'), v);
  // With a card as the other kind its instalments follow.
  if (f.Cartao) AjustaParcelaCartao(Dec(Tb_PedidoVenda, "VALOREMCARTAO"));
  MostraTotais();
}

void TFrmOrdemServico::EDIT_CARTAOExit() {
  if (!Editando) return;
  Decimal v = Numero(EDIT_CARTAO->text());
  if (v.sign() < 0) v = Decimal();
  Espalha(Tb_PedidoVenda, IdentificaFormasPagamento(TipoFormaPag()), QLatin1Char('C'), v);
  AjustaParcelaCartao(v);
  MostraTotais();
}

void TFrmOrdemServico::EDIT_PARCELASExit() {
  if (!Editando || Tb_PagamentoCartao.IsEmpty()) return;
  // An empty box means one instalment. Text that is not a number gives 0 from toInt and is
  // handled, like 0 itself, by the warning below.
  int n = EDIT_PARCELAS->text().trimmed().isEmpty() ? 1 : EDIT_PARCELAS->text().toInt();
  if (n <= 0) {
    plat::ShowWarning(QString::fromUtf8(MsgPagamento::ParcelasZero));
    n = 1;
  }
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  // In a form with card only, the card pays the whole net value, which may be newer than the card
  // column; in a split form it pays its own part. CB_TIPOCARTAOChange and ValidaPagamento choose
  // in the same way.
  const Decimal base = f.N == 1 ? Dec(Tb_PedidoVenda, "VALORCDESC") : Dec(Tb_PedidoVenda, "VALOREMCARTAO");
  Edita(Tb_PagamentoCartao);
  F(Tb_PagamentoCartao, "NUMPARCELAS").SetAsInteger(n);
  F(Tb_PagamentoCartao, "VALORPARCELA").SetAsDecimal(ValorParcelaCartao(base, n));
  Posta(Tb_PagamentoCartao);
}

void TFrmOrdemServico::CB_TIPOCARTAOChange() {
  if (!Editando || Tb_PagamentoCartao.IsEmpty()) return;
  const bool debito = CB_TIPOCARTAO->currentIndex() == 1;
  Edita(Tb_PagamentoCartao);
  F(Tb_PagamentoCartao, "CREDITODEBITO").SetAsString(debito ? QStringLiteral("D") : QStringLiteral("C"));
  // Debit is paid at once: a single instalment with the whole card amount, and the instalments box
  // is locked. Going back to credit unlocks the box but keeps the count at 1 until another is
  // typed.
  if (debito) {
    F(Tb_PagamentoCartao, "NUMPARCELAS").SetAsInteger(1);
    const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
    F(Tb_PagamentoCartao, "VALORPARCELA").SetAsDecimal(f.N == 1 ? Dec(Tb_PedidoVenda, "VALORCDESC") : Dec(Tb_PedidoVenda, "VALOREMCARTAO"));
  }
  Posta(Tb_PagamentoCartao);
  EDIT_PARCELAS->setEnabled(!debito);
}

// Checks in order the sum of a split form, the size of the instalments, the instalments against
// the card amount, and the discount. Avisos false suppresses the messages only; the focus still
// moves to the control concerned.
bool TFrmOrdemServico::ValidaPagamento(bool Avisos) {
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  if (f.N >= 2) {
    const QString m = ConfereValoresPagamento(Dec(Tb_PedidoVenda, "VALORCDESC"), Dec(Tb_PedidoVenda, "VALOREMDINHEIRO"),
                                              Dec(Tb_PedidoVenda, "VALOREMCHEQUE"), Dec(Tb_PedidoVenda, "VALOREMNOTA"),
                                              Dec(Tb_PedidoVenda, "VALOREMCARTAO"));
    if (!m.isEmpty()) {
      if (Avisos) plat::ShowWarning(m);
      LKP_FORMAPAG->setFocus();
      return false;
    }
  }
  if (f.Cartao && !Tb_PagamentoCartao.IsEmpty()) {
    // Every instalment at least 0,01.
    const QString recusa =
        RecusaParcelasCartao(f.N == 1 ? Dec(Tb_PedidoVenda, "VALORCDESC") : Dec(Tb_PedidoVenda, "VALOREMCARTAO"),
                             F(Tb_PagamentoCartao, "NUMPARCELAS").AsInteger());
    if (!recusa.isEmpty()) {
      if (Avisos) plat::ShowWarning(recusa);
      EDIT_PARCELAS->setFocus();
      return false;
    }
  }
  if (f.Cartao && !Tb_PagamentoCartao.IsEmpty() &&
      !ValidaParcelasCartao(Dec(Tb_PagamentoCartao, "VALORPARCELA"), F(Tb_PagamentoCartao, "NUMPARCELAS").AsInteger(),
                            f.N == 1 ? Dec(Tb_PedidoVenda, "VALORCDESC") : Dec(Tb_PedidoVenda, "VALOREMCARTAO"))) {
    if (Avisos) plat::ShowWarning(QString::fromUtf8(MsgParcelasCartao));
    EDIT_PARCELAS->setFocus();
    return false;
  }
  TLimiteDesconto limite = e_->Limite;
  limite.LiberadoSuperSenha = LiberadoNestaOS;
  // The discount was checked when it was typed, but lines may have been removed since, and the
  // same amount can exceed the limits on a smaller total.
  return ValidaDescontoGeral(Dec(Tb_PedidoVenda, "DESCONTO"), Dec(Tb_PedidoVenda, "VALORTOTAL"), limite).isEmpty();
}

void TFrmOrdemServico::LancaCheques() {
  // In the list of closed orders the button is labelled for deletion, so the click is handed over
  // and no cheque dialog opens.
  if (ModoOS == QLatin1Char('D')) {
    DeletarClick();
    return;
  }
  if (!TemDocumento()) return;
  // 1. An open cash day.
  if (!ExigeCaixaAbertoOuAbreCaixa(Conexao(), TMomentoCaixa::LancarCheque)) return;
  // 2. The order's cheques in the dialog, which works on this window.
  for (ClientDataSet* ds : {&tb_Banco, &Tb_SituacaoCheque})
    if (!ds->Active()) ds->Open();
  // The order counts as a stored one being altered: a later CancelarClick keeps its customer, and
  // the flag is passed on to the save.
  AbertaParaAlteracao = true;
  FrmOSAtual = this;
  LancaChequesDaOS(*chamadorCheque_);
  MostraTotais();
}

// ---- Save, close, delete ----------------------------------------------------------------------------

bool TFrmOrdemServico::TemItemEstoqueMedio() {
  // Stops at the first line taken from the 'M' pool and leaves the cursor on it. ConfirmaGravacao
  // asks this only when closing: an order with such lines can be saved but not closed.
  ClientDataSet& l = Tb_ItensPedidoVenda;
  Posta(l);
  for (l.First(); !l.Eof(); l.Next())
    if (Txt(l, "TIPOESTOQUE") == QLatin1String("M")) {
      plat::ShowWarning(QStringLiteral("Existe(m) produto(s) abaixo do estoque médio!"));
      return true;
    }
  return false;
}

// Collects what is missing so that one message names everything. Lines and an exit date are
// required only for closing; an open order may be saved without either.
bool TFrmOrdemServico::ValidaOS(bool Avisos) {
  QStringList faltam;
  const TFormasPagamento f = IdentificaFormasPagamento(TipoFormaPag());
  if (F(Tb_PedidoVenda, "CDFORMAPAG").IsNull() || (f.Cartao && !Tb_PagamentoCartao.IsEmpty() && F(Tb_PagamentoCartao, "NUMPARCELAS").IsNull()))
    faltam << QStringLiteral("Dados da Forma de Pagamento");
  if (Encerrando) {
    if (Tb_ItensPedidoVenda.IsEmpty() && tb_ServicosPedidoVenda.IsEmpty()) faltam << QStringLiteral("Itens do Pedido");
    if (F(Tb_PedidoVenda, "DATASAIDA").IsNull()) faltam << QStringLiteral("Data de Saída");
  }
  // Asked only when nothing else is missing, because ValidaCliente may call for the supervisor,
  // and that should not happen for an order that would be refused anyway. A release stays in
  // LiberadoNestaOS, so the second validation in GravarClick does not ask again.
  if (faltam.isEmpty() && !ValidaCliente()) faltam << QStringLiteral("Cliente");
  if (!faltam.isEmpty()) {
    if (Avisos) plat::ShowWarning(QStringLiteral("Preencha os campos! (") + faltam.join(QStringLiteral(", ")) + QStringLiteral(")"));
    return false;
  }
  return ValidaPagamento(Avisos);
}

// Takes over what is still only in the text boxes: a function key saves without moving the focus,
// so the exit handler of the current box has not run. The distribution comes last because it needs
// the net value that RecalculaTotais writes.
void TFrmOrdemServico::AplicaEntradas() {
  EDIT_CLIENTEExit();
  Posta(tb_ServicosPedidoVenda);
  Posta(Tb_ItensPedidoVenda);
  const QDate saida = QDate::fromString(EDIT_DATASAIDA->text(), QStringLiteral("dd/MM/yyyy"));
  // An incomplete or impossible date is ignored and the stored one stays, so emptying the box does
  // not remove an exit date.
  if (saida.isValid() && F(Tb_PedidoVenda, "DATASAIDA").AsDate() != saida) {
    Edita(Tb_PedidoVenda);
    F(Tb_PedidoVenda, "DATASAIDA").SetAsDate(saida);
  }
  const QString placa = EDIT_PLACA->text().trimmed().left(8);
  if (placa != Txt(Tb_PedidoVenda, "PLACA")) {
    Edita(Tb_PedidoVenda);
    F(Tb_PedidoVenda, "PLACA").SetAsString(placa);
  }
  Posta(Tb_PedidoVenda);
  RecalculaTotais();
  DistribuiPagamento();
}

// Validates before asking, so the user is not asked to confirm something that would then be
// refused. GravarClick repeats the checks, as it is also reached directly.
bool TFrmOrdemServico::ConfirmaGravacao() {
  const QString pergunta = Encerrando ? QStringLiteral("Deseja ENCERRAR a ordem de serviço agora?")
                                      : QStringLiteral("Deseja GRAVAR a ordem de serviço agora?");
  AplicaEntradas();
  if (GravandoOS || !ValidaOS()) return false;
  if (Encerrando && TemItemEstoqueMedio()) return false;
  if (!plat::AskYesNo(pergunta)) {
    if (bt_fecharOS->isEnabled()) bt_fecharOS->setFocus();
    return false;
  }
  GravarClick();
  // GravarClick returns nothing; a successful save is recognised by the window having left the
  // edit.
  return !Editando;
}

void TFrmOrdemServico::bt_fecharOSClick() {
  if (!Editando) return;
  // Set only for the duration of this call. It makes ValidaOS stricter and tells the save to close
  // the order, so leaving it on would turn the next ordinary save into a closing.
  Encerrando = true;
  ConfirmaGravacao();
  Encerrando = false;
}

void TFrmOrdemServico::GravarClick() {
  if (!Editando || GravandoOS) return;
  // Blocks a second save while dialogs of this one are open, and keeps the customer pickers from
  // starting. The guard below clears it on every way out, including the early returns.
  GravandoOS = true;
  const auto fim = qScopeGuard([this] { GravandoOS = false; });
  // 1. The pending entries, the one-kind distribution.
  AplicaEntradas();
  // 2. The checks, which write nothing.
  if (!ValidaOS()) return;
  // 3-20. One unit of work.
  TGravacaoOS g;
  // The save works on the window's own datasets through pointers and copies nothing, so it sees
  // the typed lines together with the removed ones in Apagados.
  g.Conexao = &Conexao();
  g.Ordem = &Tb_PedidoVenda;
  g.Produtos = &Tb_ItensPedidoVenda;
  g.Servicos = &tb_ServicosPedidoVenda;
  g.Mecanicos = &tb_FuncionariosServico;
  g.Cartao = &Tb_PagamentoCartao;
  g.ItensApagados = &e_->Apagados;
  g.Encerrando = Encerrando;
  g.AbertaParaAlteracao = AbertaParaAlteracao;
  g.CdUsuarioLogado = CdUsuarioLogado;
  g.Config.DescontoGeralNosProdutos = Config("DESCONTO_OS_GERAL_PRODUTOS") == QLatin1String("P");
  g.Config.UsaRelacionamentoOS = UsaRelacionamentoCliente && UsaRelacionamentoClienteOS;
  const TResultadoGravacaoOS r = GravaOrdemServico(g);
  if (!r.Gravado) {
    // The form stays in edit with the entries.
    MostraTotais();
    return;
  }
  if (r.PontuacaoGerada) plat::ShowInformation(QStringLiteral("Pontuação gerada com sucesso!"));
  // 21. Browsing.
  Reencerramento = r.Encerrado;
  // Reads the order back from the database, so the screen shows what was really stored, including
  // what the save itself changed.
  AbreOrdem(F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger());
  AtualizaTitulo();
  EntraNavegacao();
}

// Printed fiscal documents refuse the deletion outright; a closed order needs the supervisor first
// and then, like an open one, the user's confirmation. When DeletaOrdemServico fails, the window
// keeps showing the order.
void TFrmOrdemServico::DeletarClick() {
  if (!ExigeDocumentoParaDeletar()) return;
  if (Txt(Tb_PedidoVenda, "JAIMPRESSONOTAGRANDE") == kSim) {
    plat::ShowError(QStringLiteral("A OS não pode ser deletada porque a nota fiscal já foi impressa!"));
    return;
  }
  if (Txt(Tb_PedidoVenda, "JAIMPRESSONOTA") == kSim) {
    plat::ShowError(QStringLiteral("A OS não pode ser deletada porque o cupom fiscal já foi impresso!"));
    return;
  }
  const int os = F(Tb_PedidoVenda, "CDORDEMSERVICO").AsInteger();
  if (Txt(Tb_PedidoVenda, "EFETIVADO") == kSim &&
      !PedeSuperSenha(8, QStringLiteral("ORDEM DE SERVIÇO ENCERRADA!"),
                      QStringLiteral("DELETOU ORDEM DE SERVIÇO Nº ") + QString::number(os)))
    return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta ordem de serviço?"))) return;
  if (!DeletaOrdemServico(Conexao(), os)) return;
  e_->Apagados.clear();
  // Without a list behind it the window goes to an empty order; in the list modes the list is read
  // again, so the deleted row disappears and the next one is shown.
  if (ModoOS == QLatin1Char('V') || ModoOS.isNull()) {
    AbreOrdem(0);
  } else {
    Tb_PedidoVenda.Refresh();
    AbreDetalhes();
    MostraOrdem();
  }
  EntraNavegacao();
}

// ---- Printing ----------------------------------------------------------------------------------------

bool TFrmOrdemServico::PainelGeralVisivel() const {
  // Only an explicit "N" selects the alternative print. A missing setting, or running without the
  // main window, counts as visible.
  return !(FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Ordem_Servico_PnGeral")) == QLatin1String("N"));
}

// An order without any line cannot be printed, and neither can one reached through the cheque
// list. AtualizaEstado uses the same test for the button, and the print methods repeat it because
// they can be called without the button.
bool TFrmOrdemServico::PodeImprimir() const {
  if (ModoOS == QLatin1Char('C') || !TemDocumento()) return false;
  return (Tb_ItensPedidoVenda.Active() && !Tb_ItensPedidoVenda.IsEmpty()) ||
         (tb_ServicosPedidoVenda.Active() && !tb_ServicosPedidoVenda.IsEmpty());
}

// Fills the global header that the print classes read, so it has to run before each print, for the
// order then on screen.
void TFrmOrdemServico::PreencheCabecalhoOS() {
  PreencheClienteDoCabecalho(3, true);
  auto campo = [this](const char* Nome) {
    // FindField gives null for a column the table does not have, and the header line is then left
    // empty instead of failing.
    const plat::Field* f = Tb_PedidoVenda.FindField(QString::fromLatin1(Nome));
    return f ? f->AsString().trimmed() : QString();
  };
  CabecalhoImpressao.Placa = campo("PLACA");
  // The texts in front of the driver and fleet values come from the configuration, so each
  // workshop can give these two fields its own meaning.
  CabecalhoImpressao.Motorista = Config("CAMPOEXTRAOS1") + QStringLiteral(": ") + campo("MOTORISTA");
  CabecalhoImpressao.Frota = Config("CAMPOEXTRAOS2") + QStringLiteral(": ") + campo("FROTA");
  if (const auto f = Conexao().queryOne("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC",
                                        {{"PCDFUNC", F(Tb_PedidoVenda, "CDFUNC").AsInteger()}}))
    CabecalhoImpressao.Funcionario = (*f)[0].asString().trimmed();
  CabecalhoImpressao.Aparelho = campo("APARELHO");
  CabecalhoImpressao.Defeito = campo("DEFEITO");
  CabecalhoImpressao.DataEntrada = campo("DATAENTRADA");
  CabecalhoImpressao.DataSaida = campo("DATASAIDA");
  CabecalhoImpressao.ObsImpressao = campo("OBSERVACAOIMPRESSAO");
}

void TFrmOrdemServico::ImprimirOSClick() {
  if (PodeImprimir()) ImprimeOS();
}

bool TFrmOrdemServico::ImprimeOS() {
  if (!PodeImprimir()) return false;
  FrmOSAtual = this;
  FrmOSChamador = this;
  // Global, so it must be reset on every way out; the guard does that even when a print ends
  // early.
  IgnoraValidacaoItens = true;
  const auto fim = qScopeGuard([] { IgnoraValidacaoItens = false; });
  PreencheCabecalhoOS();
  bool impresso = false;
  if (Config("IMP_OS_MATRICIAL") == kSim) {
    TFrmImpOS imp(Conexao());
    imp.Visualizar = FrmPrincipal->LeConfigUsa(QStringLiteral("Visualiza_Impressao_Ordem_Servico")) != QLatin1String("N");
    impresso = imp.Imprime(Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda);
  } else if (PainelGeralVisivel()) {
    impresso = TFrmImpOrdemServico_QReport(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda).Imprime();
  } else {
    impresso =
        TFrmImpOrdemServico_PnAlternativo(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda).Imprime();
  }
  // Only a document that really went to the printer counts as printed.
  if (impresso && !Editando) {
    Edita(Tb_PedidoVenda);
    F(Tb_PedidoVenda, "JAIMPRESSO").SetAsString(kSim);
    Tb_PedidoVenda.Post();
    // Writes the printed mark to the database at once, outside the order's own save. That is why
    // it is limited to browsing: during an edit it would store a header whose lines are not saved
    // yet.
    GravaAlteracoes(Tb_PedidoVenda);
  }
  return impresso;
}

void TFrmOrdemServico::ImprimirOrdemServicoMecanicosClick() {
  if (!PodeImprimir()) return;
  FrmOSChamador = this;
  IgnoraValidacaoItens = true;
  const auto fim = qScopeGuard([] { IgnoraValidacaoItens = false; });
  const int cliente = F(Tb_PedidoVenda, "CDCLIENTE").AsInteger();
  PreencheClienteCabecalhoOS(Conexao(), cliente, EDIT_CLIENTE->text().trimmed(), 1, false);
  CabecalhoImpressao.Placa = Txt(Tb_PedidoVenda, "PLACA");
  CabecalhoImpressao.Frota = Txt(Tb_PedidoVenda, "FROTA");
  CabecalhoImpressao.Motorista = Txt(Tb_PedidoVenda, "MOTORISTA");
  CabecalhoImpressao.DataEntrada = Txt(Tb_PedidoVenda, "DATAENTRADA");
  CabecalhoImpressao.DataSaida = Txt(Tb_PedidoVenda, "DATASAIDA");
  if (Config("IMP_OS_MATRICIAL") == kSim) {
    TFrmImpOSMecanicos(Conexao()).ImprimeOSMecanicos(Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda);
  } else {
    TFrmImpOrdemServico_QReport q(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda);
    // Has to be called before Imprime, which prints with the choices made up to then.
    q.MostraMecanicos();
    q.Imprime();
  }
}

// Ensures that the print shows stored data. A pending edit is saved first, and the order is then
// opened for altering again, so the window is normally back in edit when the print starts.
bool TFrmOrdemServico::GravaAntesDeImprimir() {
  if (Editando) {
    GravarClick();
    // A refused save leaves the window in edit: nothing is printed.
    if (Editando) return false;
  }
  AlterarClick();
  if (tb_ServicosPedidoVenda.Active()) tb_ServicosPedidoVenda.First();
  return true;
}

// The header values are read after GravaAntesDeImprimir, since that call reloads the datasets and
// anything read before could be outdated.
void TFrmOrdemServico::Bt_ImpReciboEntregaClick() {
  if (!TemDocumento() || !GravaAntesDeImprimir()) return;
  const int cliente = F(Tb_PedidoVenda, "CDCLIENTE").AsInteger();
  const QString nome = EDIT_CLIENTE->text().trimmed();
  // An order without a registered customer gets an emptied global header with just the name, so
  // the data of the customer printed before does not appear on this receipt. The two fields below
  // are then set for both cases.
  if (cliente != 0)
    PreencheCabecalhoOS();
  else
    CabecalhoImpressao.Limpa(), CabecalhoImpressao.NomeCliente = nome;
  CabecalhoImpressao.ObsImpressao = Txt(Tb_PedidoVenda, "OBSERVACAOIMPRESSAO");
  CabecalhoImpressao.DataEntrada = Txt(Tb_PedidoVenda, "DATAENTRADA");
  TFrmImpOrdemServico_ReciboEntrega(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda,
                                    Config("RECIBOOSTITULO"), Config("MENSG_RECBO_ENTRG_OS"))
      .Imprime();
}

void TFrmOrdemServico::Bt_ImpNumOSClick() {
  if (!TemDocumento() || !GravaAntesDeImprimir()) return;
  TFrmImpOrdemServicoNumero(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda).Imprime();
}

void TFrmOrdemServico::Bt_DadosSegurClick() {
  if (!TemDocumento()) return;
  FrmOSChamador = this;
  auto* d = new TFrmOrdemServico_DadosSeguradora(*this);
  plat::ShowModal(d);
}
