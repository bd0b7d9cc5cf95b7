/*
 * Runs the quote window: a searchable list of quotes, and one quote edited in memory and written
 * in a single save. Editando decides which buttons, keys and checks are live. A changed price,
 * quantity or discount is checked, its line is valued again and RecalculaTotais rebuilds the
 * header totals. Saving settles the pending input, applies the customer rules and then writes;
 * generating a service order saves first and converts the stored quote. suprime_ must be set
 * around cursor moves made by code, or the grids run their checks on them.
 */
#include "norvane/service_orders/UOrcamentoOS.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <stdexcept>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/UPainelDocumentos.h"
#include "norvane/sales/UProgresso.h"
#include "norvane/sales/U_ClientePedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "norvane/service_orders/UCalculoOS.h"
#include "norvane/service_orders/UCalculoOrcamentoOS.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UGeraOSOrcamento.h"
#include "norvane/service_orders/UImpOrcamento_QReport.h"
#include "norvane/service_orders/UImpOrcamento_QReportSemPreco.h"
#include "norvane/service_orders/UImportarCPF_CNPJ.h"
#include "norvane/service_orders/UItensUtilizandoEstoqueMedio.h"
#include "norvane/service_orders/UOrdemServico.h"
#include "norvane/service_orders/UProdutoNaoCadastradoOrcOS.h"
#include "norvane/service_orders/UServicoNaoCadastradoOrcOS.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/SearchFold.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabCaptions.h"

static const TRegistroFormulario RegistroOrcamentoOS("TFrmOrcamentoOS", [] { return new TFrmOrcamentoOS(); });
// The typed-in line dialogs, on the new line of the quote window that opened them.
static const TRegistroFormulario RegistroProdutoNaoCadastradoOrcOS("TFrmProdutoNaoCadastradoOrcOS", []() -> QWidget* {
  // The cast gives null when no quote window has registered itself. The factory then returns null
  // too, and DigitaLinha just cancels the new line.
  auto* q = qobject_cast<TFrmOrcamentoOS*>(FrmOrcamentoChamador);
  return q ? new TFrmProdutoNaoCadastradoOrcOS(q->Dts_ItensPedidoVenda) : nullptr;
});
static const TRegistroFormulario RegistroServicoNaoCadastradoOrcOS("TFrmServicoNaoCadastradoOrcOS", []() -> QWidget* {
  // The service dialog finds its window through FrmOSChamador and not FrmOrcamentoChamador;
  // NovaLinhaServico sets it just before asking for the dialog.
  auto* q = qobject_cast<TFrmOrcamentoOS*>(FrmOSChamador);
  return q ? new TFrmServicoNaoCadastradoOrcOS(q->dts_ServicosPedidoVenda, q->Dts_Tipo, 6) : nullptr;
});

namespace {

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;
using namespace CamposOS;


// Reads a number in Brazilian notation, such as "1.234,56". The result is empty when the text is
// not a number; callers in this unit turn that into zero, so an unreadable discount counts as none
// and an unreadable price is refused.
std::optional<Decimal> Numero(const QString& t) { return Decimal::parseBr(t.trimmed().toStdString()); }

// The quote among the service documents: its lines read the stock only to limit themselves; a line
// not on the average stock is on the available one ('D').
const TTipoDocumentoOS kOrcamentoOS{"TFrmOrcamentoOS",
                                    "Orçamentos",
                                    "ORÇAMENTOS",
                                    "ORCAMENTO",
                                    "CDORCAMENTO",
                                    "CDITEMORCAMENTO",
                                    "EXECUTE PROCEDURE INCREMENTA_ITENSORCAMENTO",
                                    "D",
                                    true};

// A line of the window's datasets as the save and the conversion take it.
TLinhaOrcamentoOS LinhaDoDataSet(ClientDataSet& l, bool Produto) {
  TLinhaOrcamentoOS x;
  x.CDITEMORCAMENTO = F(l, "CDITEMORCAMENTO").AsInteger();
  // A service line leaves CDPRODUTO at its default, because its column is null in the database and
  // that null is what makes it a service line.
  if (Produto) x.CDPRODUTO = F(l, "CDPRODUTO").AsInteger();
  x.CDSERVICO = F(l, "CDSERVICO").AsInteger();
  x.CDTIPO = F(l, "CDTIPO").AsInteger();
  x.DESCRICAO = F(l, "DESCRICAO").AsString();
  x.NUMORIGINAL = F(l, "NUMORIGINAL").AsString();
  x.TIPOESTOQUE = Txt(l, "TIPOESTOQUE");
  // A line without a mark counts as registered; typed-in lines carry an explicit "N".
  x.CADASTRADO = Txt(l, "CADASTRADO").isEmpty() ? kSim : Txt(l, "CADASTRADO");
  x.QUANTIDADE = Dec(l, "QUANTIDADE");
  x.VALORUNITARIO = Dec(l, "VALORUNITARIO");
  x.VALORTOTAL = Dec(l, "VALORTOTAL");
  x.DESCONTO = Dec(l, "DESCONTO");
  x.VALORCDESC = Dec(l, "VALORCDESC");
  x.QUANTANTERIOR = Dec(l, "QUANTANTERIOR");
  x.CDFUNC = F(l, "CDFUNC").AsInteger();
  return x;
}

// The money columns a new quote starts at zero, so the totals computed later work with numbers and
// not with nulls.
const char* const kColunasTotais[] = {"VALORTOTALSOPRODUTOS", "VALORTOTALSOSERVICOS", "VALORTOTALPRODUTOS",
                                      "DESCONTOPRODUTOS",     "DESCONTOSERVICOS",     "VALORCDESCPRODUTOS",
                                      "VALORCDESCSERVICOS",   "VALORTOTAL",           "DESCONTO",
                                      "VALORTERCEIROS",       "VALORCDESC",           "VALOREMDINHEIRO",
                                      "VALOREMCHEQUE",        "VALOREMCARTAO",        "VALOREMNOTA"};

}  // namespace

// Statements and lookup fields are defined before MontaTela binds the controls to them, and
// FormCreate comes last because it opens the queries and runs the first search, which fills those
// controls.
TFrmOrcamentoOS::TFrmOrcamentoOS(plat::Connection* Conexao, QWidget* parent)
    : TFrmDocumentoOS(kOrcamentoOS, Conexao, parent),
      Q_Prazo(nullptr, QStringLiteral("Q_Prazo")),
      Q_Funcionario(nullptr, QStringLiteral("Q_Funcionario")) {
  setObjectName(QStringLiteral("FrmOrcamentoOS"));
  // The parameter hides the inherited Conexao() and may be null, hence this->: the method gives
  // the connection in use.
  for (ClientDataSet* ds : {&Q_Prazo, &Q_Funcionario}) ds->SetConnection(&this->Conexao());
  Q_FormaPag.SetCommandText(QStringLiteral("SELECT CDFORMAPAG, DESCRICAO, TIPO FROM FORMAPAG ORDER BY CDFORMAPAG"));
  Q_Funcionario.SetCommandText(QStringLiteral("SELECT NOME, CDFUNC, APELIDO FROM FUNCIONARIO ORDER BY NOME"));
  Q_Tipo.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO FROM TIPO ORDER BY DESCRICAO"));
  Q_Prazo.SetCommandText(QStringLiteral("SELECT * FROM PRAZOSPGTO WHERE DESCRICAO = 'A VISTA'"));
  // The list shows the employee's name and the form of payment through these lookup fields, which
  // find their text only once Q_Funcionario and Q_FormaPag are open.
  Tb_PedidoVenda.AddLookupField(QStringLiteral("nomefunc"), QStringLiteral("CDFUNC"), &Q_Funcionario,
                                QStringLiteral("CDFUNC"), QStringLiteral("NOME"), plat::SqlType::VarChar, 50);
  Tb_PedidoVenda.AddLookupField(QStringLiteral("descformapag"), QStringLiteral("CDFORMAPAG"), &Q_FormaPag,
                                QStringLiteral("CDFORMAPAG"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  tb_ServicosPedidoVenda.AddLookupField(QStringLiteral("desctipo"), QStringLiteral("CDTIPO"), &Q_Tipo,
                                        QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  MontaTela();
  FormCreate();
}

TFrmOrcamentoOS::~TFrmOrcamentoOS() {
  // The global must not point to a destroyed window, since the dialog factory reads it. It is left
  // alone when another quote window has registered itself in the meantime.
  if (FrmOrcamentoChamador == this) FrmOrcamentoChamador = nullptr;
}

// ---- Screen ----------------------------------------------------------------------------------------

void TFrmOrcamentoOS::MontaTela() {
  lb_Data = new QLabel(this);
  QVBoxLayout* raiz = MontaTopo(lb_Data);
  auto botao = [this](QPushButton*& b, const char* nome, const char* texto, QLayout* onde) {
    b = Botao(nome, QString::fromUtf8(texto), onde);
  };
  Dts_Prazo = new plat::DataSource(&Q_Prazo, this);
  auto campo = [this](const char* nome, const char* coluna) {
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(Dts_PedidoVenda);
    e->setDataField(QString::fromLatin1(coluna));
    e->setCharCase(plat::CharCase::Upper);
    return e;
  };

  // The list.
  TabSheet_Orcamento = new QWidget;
  auto* lista = new QVBoxLayout(TabSheet_Orcamento);
  auto* busca = new QHBoxLayout;
  edit_Numero = NovaCaixaTexto(this, "edit_Numero");
  edit_BuscaCliente = NovaCaixaTexto(this, "edit_BuscaCliente");
  edit_BuscaPlaca = NovaCaixaTexto(this, "edit_BuscaPlaca");
  edit_BuscaPlaca->setInputMask(QStringLiteral(">AAA-9999;_"));
  cb_Todas = new QCheckBox(QStringLiteral("TODAS"), this);
  cb_Todas->setObjectName(QStringLiteral("cb_Todas"));
  for (auto [t, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
           {"Nº", edit_Numero}, {"CLIENTE", edit_BuscaCliente}, {"PLACA", edit_BuscaPlaca}}) {
    busca->addWidget(new QLabel(QString::fromUtf8(t), TabSheet_Orcamento));
    busca->addWidget(w);
  }
  busca->addWidget(cb_Todas);
  botao(BT_INSERIR_CONSULTA, "BT_INSERIR_CONSULTA", "Ins&erir", busca);
  botao(BT_SAIR_CONSULTA, "BT_SAIR_CONSULTA", "&Sair", busca);
  lista->addLayout(busca);
  gridOrcamentos = CriaGrade("gridOrcamentos", Dts_PedidoVenda, TabSheet_Orcamento);
  gridOrcamentos->setColumns({{QStringLiteral("CDORCAMENTO"), 8, QStringLiteral("Nº")},
                              {QStringLiteral("NOMECLIENTE"), 35, QStringLiteral("NOME DO CLIENTE")},
                              {QStringLiteral("PLACA"), 8, QStringLiteral("PLACA")},
                              {QStringLiteral("nomefunc"), 20, QStringLiteral("FUNCIONÁRIO")},
                              {QStringLiteral("descformapag"), 15, QStringLiteral("FORMA PAG.")},
                              {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")},
                              {QStringLiteral("VALORCDESCPRODUTOS"), 12, QStringLiteral("VL. PRODUTOS")},
                              {QStringLiteral("VALORCDESCSERVICOS"), 12, QStringLiteral("VL. SERVIÇOS")},
                              {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                              {QStringLiteral("HORA"), 8, QStringLiteral("HORA")}});
  lista->addWidget(gridOrcamentos);
  PageControl1->addTab(TabSheet_Orcamento, QStringLiteral("Orçamento "));
  connect(edit_Numero, &QLineEdit::returnPressed, this, &TFrmOrcamentoOS::edit_NumeroKeyPressEnter);
  connect(edit_BuscaCliente, &QLineEdit::returnPressed, this, &TFrmOrcamentoOS::edit_BuscaClienteKeyPressEnter);
  connect(edit_BuscaPlaca, &QLineEdit::returnPressed, this, &TFrmOrcamentoOS::edit_BuscaPlacaKeyPressEnter);
  connect(cb_Todas, &QCheckBox::clicked, this, &TFrmOrcamentoOS::cb_TodasClick);
  connect(gridOrcamentos, &plat::DataGrid::rowDoubleClicked, this, &TFrmOrcamentoOS::gridOrcamentosDblClick);
  // While browsing, moving in the list loads the lines and totals of that quote. While editing it
  // must not, because MostraOrcamento reopens the line datasets and would drop everything typed.
  connect(gridOrcamentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!Editando) MostraOrcamento();
  });
  connect(BT_INSERIR_CONSULTA, &QPushButton::clicked, this, &TFrmOrcamentoOS::AdicionarClick);
  connect(BT_SAIR_CONSULTA, &QPushButton::clicked, this, &TFrmOrcamentoOS::SairClick);

  // The quote.
  QVBoxLayout* dados = MontaAbaDocumento();
  auto* g = new QGridLayout;
  EDIT_NUMERO = campo("EDIT_NUMERO", "CDORCAMENTO");
  EDIT_NUMERO->setReadOnly(true);
  EDIT_CLIENTE = NovaCaixaTexto(this, "EDIT_CLIENTE");
  EDIT_CPF_CNPJ = NovaCaixaTexto(this, "EDIT_CPF_CNPJ");
  bt_CadastrarCliente = new QPushButton(QStringLiteral("..."), this);
  bt_CadastrarCliente->setObjectName(QStringLiteral("bt_CadastrarCliente"));
  EDIT_PLACA = campo("EDIT_PLACA", "PLACA");
  EDIT_PLACA->setEditMask(QStringLiteral(">LLL-9999;0;_"));
  EDIT_AUTORIZADOPOR = campo("EDIT_AUTORIZADOPOR", "AUTORIZADOPOR");
  EDIT_MOTORISTA = campo("EDIT_MOTORISTA", "MOTORISTA");
  EDIT_FROTA = campo("EDIT_FROTA", "FROTA");
  EDIT_DATAENTRADA = new plat::DBDateEdit(this);
  EDIT_DATAENTRADA->setObjectName(QStringLiteral("EDIT_DATAENTRADA"));
  EDIT_DATAENTRADA->setDataSource(Dts_PedidoVenda);
  EDIT_DATAENTRADA->setDataField(QStringLiteral("DATAENTRADA"));
  const std::pair<const char*, QWidget*> cabecalho[] = {
      {"Nº", EDIT_NUMERO},          {"CLIENTE", EDIT_CLIENTE},     {"CPF/CNPJ", EDIT_CPF_CNPJ},
      {"PLACA", EDIT_PLACA},        {"AUTORIZADO POR", EDIT_AUTORIZADOPOR}, {"MOTORISTA", EDIT_MOTORISTA},
      {"FROTA", EDIT_FROTA},        {"DATA DE ENTRADA", EDIT_DATAENTRADA}};
  int n = 0;
  // Three label and field pairs per row. The fifth entry, "AUTORIZADO POR", has n = 4: row 4 / 3 =
  // 1, label in column (4 % 3) * 2 = 2, field in column 3.
  for (const auto& [t, w] : cabecalho) {
    g->addWidget(new QLabel(QString::fromUtf8(t), Panel_Dados), n / 3, (n % 3) * 2);
    g->addWidget(w, n / 3, (n % 3) * 2 + 1);
    ++n;
  }
  // Columns 0 to 5 hold the three pairs of the row, so the button gets column 6, at the end of the
  // customer's row.
  g->addWidget(bt_CadastrarCliente, 0, 6);
  dados->addLayout(g);
  LigaCadastroCliente();
  MontaMenuCliente({EDIT_CLIENTE});
  connect(EDIT_CLIENTE, &QLineEdit::returnPressed, this, [this] {
    // Enter opens the picker only for a text that differs from the last one accepted; otherwise it
    // moves on, so pressing Enter through a finished header does not ask for the customer again.
    const QString t = EDIT_CLIENTE->text().trimmed();
    if (Editando && !t.isEmpty() && t != ClienteAceito)
      EscolheCliente();
    else
      focusNextChild();
  });
  // editingFinished comes on Enter as well as on leaving the field. With the focus still here it
  // was Enter, which the returnPressed handler deals with; without this test the picker could open
  // twice.
  connect(EDIT_CLIENTE, &QLineEdit::editingFinished, this, [this] {
    if (!EDIT_CLIENTE->hasFocus()) EDIT_CLIENTEExit();
  });
  connect(EDIT_CPF_CNPJ, &QLineEdit::returnPressed, this, [this] {
    const QString t = EDIT_CPF_CNPJ->text().trimmed();
    if (Editando && !t.isEmpty() && t != CpfCnpjAceito)
      EscolheClientePorCPF();
    else
      focusNextChild();
  });
  // Same reason as for the customer field: Enter is left to the handler above.
  connect(EDIT_CPF_CNPJ, &QLineEdit::editingFinished, this, [this] {
    if (!EDIT_CPF_CNPJ->hasFocus()) EDIT_CPF_CNPJExit();
  });
  connect(EDIT_PLACA, &QLineEdit::textChanged, this, [this] { AtualizaTitulo(); });

  // The lines.
  grid_RelacaoProd = CriaGrade("grid_RelacaoProd", Dts_ItensPedidoVenda);
  grid_RelacaoProd->setColumns({{QStringLiteral("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG.")},
                                {QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                                {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                                {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                                {QStringLiteral("DESCONTO"), 10, QStringLiteral("DESC.")},
                                {QStringLiteral("VALORCDESC"), 10, QStringLiteral("VL. C/ DESC.")},
                                {QStringLiteral("CDFUNC"), 6, QStringLiteral("VEND.")}});
  grid_RelacaoServ = CriaGrade("grid_RelacaoServ", dts_ServicosPedidoVenda);
  grid_RelacaoServ->setColumns({{QStringLiteral("DESCRICAO"), 35, QStringLiteral("DESCRIÇÃO")},
                                {QStringLiteral("desctipo"), 15, QStringLiteral("TIPO")},
                                {QStringLiteral("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                                {QStringLiteral("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                {QStringLiteral("VALORTOTAL"), 10, QStringLiteral("VL. TOTAL")},
                                {QStringLiteral("CDFUNC"), 6, QStringLiteral("VEND.")}});
  // After the exclusions below, the user can type in the unit value, quantity and discount of a
  // product, and in the unit value and quantity of a service. The other columns are filled by
  // code.
  for (plat::DBGrid* grade : {grid_RelacaoProd, grid_RelacaoServ}) {
    grade->setCellEditing(true);
    for (const char* c : {"NUMORIGINAL", "DESCRICAO", "desctipo", "VALORTOTAL", "VALORCDESC", "CDFUNC"})
      grade->setCellReadOnly(QString::fromLatin1(c));
  }
  // Leaving a column of a line runs its check with the value typed.
  auto saidaDeColuna = [this](plat::DBGrid* grade, bool produtos) {
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grade, produtos](const QModelIndex& atual, const QModelIndex& anterior) {
              // Moves made by code are ignored through suprime_, and moves caused by an open line
              // dialog through IgnoraValidacaoItens. An invalid previous cell means the grid had
              // no cursor yet, so there is nothing to check.
              if (!Editando || suprime_ || IgnoraValidacaoItens || !anterior.isValid()) return;
              plat::Field* f = grade->tableModel()->fieldAt(anterior.column());
              if (f && atual.row() == anterior.row() && atual.column() != anterior.column()) {
                // The checks take text, as typed. Eight decimals carry a quantity such as
                // 0,12345678 through the conversion without loss.
                const QString v = QString::fromStdString(f->AsDecimal().toBr(8));
                const QString nome = f->FieldName();
                if (produtos) {
                  if (nome == QLatin1String("VALORUNITARIO")) DefinePrecoProduto(v);
                  else if (nome == QLatin1String("QUANTIDADE")) DefineQuantidadeProduto(v);
                  else if (nome == QLatin1String("DESCONTO")) DefineDescontoProduto(v);
                } else {
                  if (nome == QLatin1String("VALORUNITARIO")) DefinePrecoServico(v);
                  else if (nome == QLatin1String("QUANTIDADE")) DefineQuantidadeServico(v);
                }
              }
              if (atual.row() != anterior.row()) {
                // The line the cursor comes to is remembered as it is.
                ClientDataSet& l = produtos ? Tb_ItensPedidoVenda : tb_ServicosPedidoVenda;
                if (TemLinha(l)) {
                  // Both grids share these two members. VerificaEstoque adds the remembered
                  // quantity to the stock when the product is the same, and a refused quantity
                  // falls back to it, so they must follow the cursor from line to line.
                  produtoAnterior_ = produtos ? F(l, "CDPRODUTO").AsInteger() : F(l, "CDSERVICO").AsInteger();
                  quantidadeAnterior_ = Dec(l, "QUANTIDADE");
                }
              }
            });
  };
  saidaDeColuna(grid_RelacaoProd, true);
  saidaDeColuna(grid_RelacaoServ, false);
  connect(grid_RelacaoProd, &plat::DataGrid::rowDoubleClicked, this, [this] {
    if (Tb_ItensPedidoVenda.IsEmpty()) NovaLinhaProduto();
    else EscolheProdutoLinha();
  });
  connect(grid_RelacaoServ, &plat::DataGrid::rowDoubleClicked, this, [this] {
    // A typed-in service has no register entry to exchange, so the picker stays shut for it; for
    // products EscolheProdutoLinha makes the same test itself.
    if (tb_ServicosPedidoVenda.IsEmpty()) NovaLinhaServico();
    else if (Txt(tb_ServicosPedidoVenda, "CADASTRADO") != QLatin1String("N")) EscolheServicoLinha();
  });
  auto* botoesLinhas = new QHBoxLayout;
  botao(bt_ProdutoNaoCad, "bt_ProdutoNaoCad", "I&nserir Produto Não Cadastrado", botoesLinhas);
  botao(bt_ApagarProduto, "bt_ApagarProduto", "A&pagar Produto", botoesLinhas);
  botao(bt_ServicoNaoCad, "bt_ServicoNaoCad", "&Inserir Serviço Não Cadastrado", botoesLinhas);
  botao(bt_ApagarServico, "bt_ApagarServico", "&Apagar Serviço", botoesLinhas);
  connect(bt_ProdutoNaoCad, &QPushButton::clicked, this, &TFrmOrcamentoOS::bt_ProdutoNaoCadClick);
  connect(bt_ApagarProduto, &QPushButton::clicked, this, [this] { ApagaItemProduto(); });
  connect(bt_ServicoNaoCad, &QPushButton::clicked, this, &TFrmOrcamentoOS::bt_ServicoNaoCadClick);
  connect(bt_ApagarServico, &QPushButton::clicked, this, [this] { ApagaItemServico(); });
  dados->addWidget(grid_RelacaoProd);
  dados->addWidget(grid_RelacaoServ);
  dados->addLayout(botoesLinhas);
  MontaMenuItens();
  AcrescentaCadastroServico();
  CadastrarNovoServico->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  for (plat::DBGrid* grade : {grid_RelacaoProd, grid_RelacaoServ}) {
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade](const QPoint& p) {
      CadastrarNovoServico->setVisible(grade == grid_RelacaoServ);
      ClientDataSet& l = grade == grid_RelacaoServ ? tb_ServicosPedidoVenda : Tb_ItensPedidoVenda;
      ApagarEsteItem->setEnabled(TemLinha(l));
      // The focus has to be on the clicked grid before the menu opens, because ApagarEsteItemClick
      // decides by the focused grid whether it deletes a product or a service.
      grade->setFocus();
      PopupMenuItens->popup(grade->mapToGlobal(p));
    });
  }

  // Totals and payment.
  auto* totais = new QGridLayout;
  lb_SubTotal = new QLabel(this);
  lb_TotalBruto = new QLabel(this);
  lb_DescTotal = new QLabel(this);
  lb_Produtos = new QLabel(this);
  lb_Servicos = new QLabel(this);
  lb_TotalAPagar = new QLabel(this);
  EDIT_DESCONTO = NovaCaixaTexto(this, "EDIT_DESCONTO");
  EDIT_TERCEIROS = NovaCaixaTexto(this, "EDIT_TERCEIROS");
  MontaFormaPag();
  LKP_PRAZO = new plat::DBLookupCombo(this);
  LKP_PRAZO->setObjectName(QStringLiteral("LKP_PRAZO"));
  LKP_PRAZO->setDataSource(Dts_PedidoVenda);
  LKP_PRAZO->setDataField(QStringLiteral("CDPRAZO"));
  LKP_PRAZO->setLookup(Dts_Prazo, QStringLiteral("CDPRAZO"), QStringLiteral("DESCRICAO"));
  EDIT_DATAVALIDADE = new plat::DBDateEdit(this);
  EDIT_DATAVALIDADE->setObjectName(QStringLiteral("EDIT_DATAVALIDADE"));
  EDIT_DATAVALIDADE->setDataSource(Dts_PedidoVenda);
  EDIT_DATAVALIDADE->setDataField(QStringLiteral("DATAVALIDADE"));
  EDIT_OBSERVACAO = campo("EDIT_OBSERVACAO", "OBSERVACAOIMPRESSAO");
  const std::pair<const char*, QWidget*> rotulos[] = {
      {"SUBTOTAL", lb_SubTotal},     {"DESCONTO", EDIT_DESCONTO},   {"TERCEIROS", EDIT_TERCEIROS},
      {"TOTAL BRUTO", lb_TotalBruto}, {"DESC. TOTAL", lb_DescTotal}, {"PRODUTOS", lb_Produtos},
      {"SERVIÇOS", lb_Servicos},     {"TOTAL A PAGAR", lb_TotalAPagar}, {"FORMA PGTO.", LKP_FORMAPAG},
      {"PRAZO PGTO.", LKP_PRAZO},    {"DT. VALID.", EDIT_DATAVALIDADE}, {"OBSERVAÇÕES", EDIT_OBSERVACAO}};
  n = 0;
  // Four pairs per row. "PRODUTOS" has n = 5: row 5 / 4 = 1, label in column (5 % 4) * 2 = 2,
  // value in column 3. The twelve entries fill rows 0 to 2, which leaves row 3 to the button that
  // generates the order.
  for (const auto& [t, w] : rotulos) {
    totais->addWidget(new QLabel(QString::fromUtf8(t), Panel_Dados), n / 4, (n % 4) * 2);
    totais->addWidget(w, n / 4, (n % 4) * 2 + 1);
    ++n;
  }
  // The odd columns hold the values; they take the spare width and the labels keep theirs.
  for (int c : {1, 3, 5, 7}) totais->setColumnStretch(c, 1);
  LKP_FORMAPAG->setMinimumWidth(160);
  LKP_PRAZO->setMinimumWidth(160);
  bt_GerarPedido = new QPushButton(QStringLiteral("&Gerar OS"), this);
  bt_GerarPedido->setObjectName(QStringLiteral("bt_GerarPedido"));
  totais->addWidget(bt_GerarPedido, 3, 7);
  dados->addLayout(totais);
  connect(EDIT_DESCONTO, &QLineEdit::editingFinished, this, &TFrmOrcamentoOS::EDIT_DESCONTOExit);
  connect(EDIT_TERCEIROS, &QLineEdit::editingFinished, this, &TFrmOrcamentoOS::EDIT_TERCEIROSExit);
  // Enter: the discount recomputed, then the outside services; those recomputed, then the payment form.
  connect(EDIT_DESCONTO, &QLineEdit::returnPressed, this, [this] {
    EDIT_DESCONTOExit();
    if (!DescontoRecusado) EDIT_TERCEIROS->setFocus();
  });
  // eventFilter needs the events of these three fields: the focus entering the outside services,
  // and the double-clicks that open the customer picker.
  EDIT_TERCEIROS->installEventFilter(this);
  EDIT_CLIENTE->installEventFilter(this);
  edit_BuscaCliente->installEventFilter(this);
  connect(EDIT_TERCEIROS, &QLineEdit::returnPressed, this, [this] {
    EDIT_TERCEIROSExit();
    LKP_FORMAPAG->setFocus();
  });
  // activated comes only from a choice by the user, so loading a quote into the combo does not
  // reset its payment amounts.
  connect(LKP_FORMAPAG, &QComboBox::activated, this, [this] { LKP_FORMAPAGCloseUp(); });
  connect(bt_GerarPedido, &QPushButton::clicked, this, &TFrmOrcamentoOS::bt_GerarPedidoClick);
  PageControl1->addTab(TabSheet_Itens, QStringLiteral("Itens "));

  // Toolbar.
  auto* barra = new QHBoxLayout;
  MontaBotoes(barra, [&] { botao(Imprimir, "Imprimir", "Imprimir", barra); });
  raiz->addLayout(barra);
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, &TFrmOrcamentoOS::ImprimirOSClick);
  PopupMenuImpressao = new QMenu(this);
  ImpressaoComPreco = PopupMenuImpressao->addAction(QStringLiteral("Impressão com Preço"));
  ImpressaoSemPreco = PopupMenuImpressao->addAction(QStringLiteral("Impressão Sem Preço"));
  connect(ImpressaoComPreco, &QAction::triggered, this, [this] { ImprimeOrcamento(true); });
  connect(ImpressaoSemPreco, &QAction::triggered, this, [this] { ImprimeOrcamento(false); });
  MontaRodape(raiz);
}

void TFrmOrcamentoOS::FormCreate() {
  // Without an open cash day DataCaixa stays unset, and the credit check then uses today's date.
  if (const std::optional<QDate> dia = CaixaAberto(Conexao())) DataCaixa = *dia;
  lb_Data->setText(plat::Clock::Date().toString(QStringLiteral("dd/MM/yy")));
  // Opened before the first search, so that the list can show the employee and form of payment
  // names and LeTipoFormaPag can find the form's letters.
  Q_FormaPag.Open();
  Q_Funcionario.Open();
  Q_Tipo.Open();
  AplicaSkinOrcamentoOS(this, Conexao(), [this] {
    PintaComCorDoTema({Panel_Dados, lb_Data}, QStringLiteral("ESCURO"));
    PintaComCorDoTema({lb_tit, lb_SubTotal, lb_TotalBruto, lb_DescTotal, lb_Produtos, lb_Servicos, lb_TotalAPagar},
                      QStringLiteral("CLARO"));
    for (plat::DBGrid* grade : {gridOrcamentos, grid_RelacaoProd, grid_RelacaoServ}) {
      grade->setBackgroundColor(QColor(0xC0, 0xDC, 0xC0));  // clMoneyGreen
      grade->setFixedLineColor(QColor(0x00, 0x80, 0x80));   // clTeal
      grade->setHighlightColor(QColor(0xD3, 0xE4, 0xD3));
      grade->setShadowColor(QColor(0x00, 0x80, 0x80));
    }
  });
  plat::BoldWhiteTabCaptions(PageControl1);  // over the skin's tab colours
  // The first search already calls MostraOrcamento, so it has to come after the grids, edits and
  // labels exist and the lookups are open.
  BuscaOrcamentos(TBuscaOrcamentoOS::Abertura);
  AtualizaTitulo();
  EntraNavegacao();
  PageControl1->setCurrentWidget(TabSheet_Orcamento);
}

// ---- List ------------------------------------------------------------------------------------------

void TFrmOrcamentoOS::BuscaOrcamentos(TBuscaOrcamentoOS Busca, const QString& Texto) {
  // The filter comes back as condition, order and parameters, or with an error text for input it
  // cannot use.
  const TFiltroBuscaOS f = FiltroBuscaOrcamentosOS(Busca, Texto, plat::Clock::Date());
  Tb_PedidoVenda.Close();
  if (!f.Erro.isEmpty()) {
    // After an error the list is opened on quote 0, which keeps the dataset open with its columns
    // instead of leaving the old result under a refused search.
    plat::ShowError(f.Erro);
    AbreDocumento(Value(0));
  } else {
    Tb_PedidoVenda.SetCommandText(QStringLiteral("SELECT * FROM ORCAMENTO WHERE ") + QString::fromStdString(f.Condicao) +
                                  QStringLiteral(" ORDER BY ") + QString::fromStdString(f.Ordem));
    // The parameters belong to the new statement, so they are set after SetCommandText and before
    // Open.
    for (const plat::Param& p : f.Parametros) Tb_PedidoVenda.ParamByName(QString::fromStdString(p.name)) = p.value;
    Tb_PedidoVenda.Open();
  }
  MostraOrcamento();
  AtualizaEstado();
}

void TFrmOrcamentoOS::BuscaDoCampo(QLineEdit* Campo, TBuscaOrcamentoOS Busca, const QString& Texto, QWidget* SeVazio) {
  // Common end of the three search fields. With a text it searches by that field alone and goes to
  // the list when something was found; with none it just moves to the next field given in SeVazio.
  if (Texto.isEmpty()) {
    // An empty field moves on (the plate, to the list when it has quotes).
    if (SeVazio) SeVazio->setFocus();
    else if (!Tb_PedidoVenda.IsEmpty()) gridOrcamentos->setFocus();
    return;
  }
  // The other criteria are cleared so the screen shows the one that produced the list. setChecked
  // does not send clicked, so this does not start the search for all quotes.
  cb_Todas->setChecked(false);
  for (QLineEdit* e : {edit_Numero, edit_BuscaCliente, edit_BuscaPlaca})
    if (e != Campo) e->clear();
  BuscaOrcamentos(Busca, Texto);
  if (!Tb_PedidoVenda.IsEmpty()) gridOrcamentos->setFocus();
}

void TFrmOrcamentoOS::edit_NumeroKeyPressEnter() {
  BuscaDoCampo(edit_Numero, TBuscaOrcamentoOS::Numero, edit_Numero->text().trimmed(), edit_BuscaCliente);
}

void TFrmOrcamentoOS::edit_BuscaClienteKeyPressEnter() {
  BuscaDoCampo(edit_BuscaCliente, TBuscaOrcamentoOS::Cliente, edit_BuscaCliente->text().trimmed(), edit_BuscaPlaca);
}

void TFrmOrcamentoOS::edit_BuscaPlacaKeyPressEnter() {
  // The dash belongs to the input mask and is there even in an empty field, whose text is "-".
  // Without removing it an empty plate would count as a search text.
  QString t = edit_BuscaPlaca->text();
  t.remove(QLatin1Char('-'));
  BuscaDoCampo(edit_BuscaPlaca, TBuscaOrcamentoOS::Placa, t.trimmed(), nullptr);
}

void TFrmOrcamentoOS::cb_TodasClick() {
  // Unticking leaves the list as it is; only ticking clears the fields and searches.
  if (!cb_Todas->isChecked()) return;
  edit_Numero->clear();
  edit_BuscaCliente->clear();
  edit_BuscaPlaca->clear();
  BuscaOrcamentos(TBuscaOrcamentoOS::Todas);
}

void TFrmOrcamentoOS::gridOrcamentosDblClick() {
  if (Tb_PedidoVenda.IsEmpty()) return;
  AlterarClick();
}

void TFrmOrcamentoOS::AbreCabecalho(int CdOrcamento) { AbreDocumento(Value(CdOrcamento)); }

void TFrmOrcamentoOS::AbreLinhas(int CdOrcamento) {
  // Reopening moves the cursors of both grids; the flag keeps that from being taken for the user
  // leaving a cell.
  suprime_ = true;
  Tb_ItensPedidoVenda.Close();
  // Products and services share one table: a line with a CDPRODUTO is a product, one with null is
  // a service. The outer join keeps lines whose code finds no product, such as the 0 of a typed-in
  // product, which an inner join would drop.
  Tb_ItensPedidoVenda.SetCommandText(QStringLiteral(
      "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSORCAMENTO I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
      "WHERE I.CDORCAMENTO = :PCDORCAMENTO AND I.CDPRODUTO IS NOT NULL ORDER BY I.CDITEMORCAMENTO"));
  Tb_ItensPedidoVenda.ParamByName(QStringLiteral("PCDORCAMENTO")) = Value(CdOrcamento);
  Tb_ItensPedidoVenda.Open();
  tb_ServicosPedidoVenda.Close();
  tb_ServicosPedidoVenda.SetCommandText(QStringLiteral(
      "SELECT * FROM ITENSORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO AND CDPRODUTO IS NULL ORDER BY CDITEMORCAMENTO"));
  tb_ServicosPedidoVenda.ParamByName(QStringLiteral("PCDORCAMENTO")) = Value(CdOrcamento);
  tb_ServicosPedidoVenda.Open();
  suprime_ = false;
  // The cursor is on the first product line: it is the line remembered.
  produtoAnterior_ = Tb_ItensPedidoVenda.IsEmpty() ? 0 : F(Tb_ItensPedidoVenda, "CDPRODUTO").AsInteger();
  quantidadeAnterior_ = Tb_ItensPedidoVenda.IsEmpty() ? Decimal() : Dec(Tb_ItensPedidoVenda, "QUANTIDADE");
}

void TFrmOrcamentoOS::MostraOrcamento() {
  // Shows the header's current quote. With no quote the lines are opened on number 0 and the
  // fields are emptied, so nothing of the previous quote stays on the screen.
  const bool tem = TemDocumento();
  AbreLinhas(tem ? F(Tb_PedidoVenda, "CDORCAMENTO").AsInteger() : 0);
  EDIT_CLIENTE->setText(tem ? Txt(Tb_PedidoVenda, "NOMECLIENTE") : QString());
  EDIT_CPF_CNPJ->setText(tem ? Txt(Tb_PedidoVenda, "CPF_CNPJ") : QString());
  ClienteAtual = tem ? F(Tb_PedidoVenda, "CDCLIENTE").AsInteger() : 0;
  // The loaded texts count as accepted, otherwise leaving either field unchanged would open the
  // customer picker.
  ClienteAceito = EDIT_CLIENTE->text();
  CpfCnpjAceito = EDIT_CPF_CNPJ->text();
  if (tem) LeTipoFormaPag();
  MostraTotais();
  AtualizaTitulo();
  AtualizaEstado();
}

void TFrmOrcamentoOS::AtualizaTitulo() {
  QString t = QStringLiteral("Orçamento");
  QString placa = EDIT_PLACA->text();
  // The dash is removed only to see whether a plate was typed; the title shows it with the dash,
  // for example "Orçamento - ABC-1234", followed by the customer.
  placa.remove(QLatin1Char('-'));
  if (!placa.trimmed().isEmpty()) t += QStringLiteral(" - ") + EDIT_PLACA->text().trimmed();
  if (!EDIT_CLIENTE->text().trimmed().isEmpty()) t += QStringLiteral(" - ") + EDIT_CLIENTE->text().trimmed();
  DefineTitulo(t);
}

void TFrmOrcamentoOS::AtualizaEstado() {
  const bool tem = TemDocumento();
  Panel_Dados->setEnabled(Editando);
  Inserir->setEnabled(!Editando);
  BT_INSERIR_CONSULTA->setEnabled(!Editando);
  Alterar->setEnabled(!Editando && tem);
  Deletar->setEnabled(!Editando && tem);
  // A quote without items cannot be printed. QUANTIDADEITENS is the count RecalculaTotais wrote,
  // not the number of rows in the grids.
  Imprimir->setEnabled(!Editando && tem && F(Tb_PedidoVenda, "QUANTIDADEITENS").AsInteger() > 0);
  Gravar->setEnabled(Editando);
  Cancelar->setEnabled(Editando);
  // An order is generated from the edit state, since bt_GerarPedidoClick begins by saving what is
  // on the screen.
  bt_GerarPedido->setEnabled(Editando);
  AtualizaDicas();
}

void TFrmOrcamentoOS::AtualizaDicas() {
  auto em = [this](QWidget* w) { return FocoEm(w); };
  const bool grades = em(grid_RelacaoProd) || em(grid_RelacaoServ);
  // The keys that work from where the focus is, each with the button or step it runs.
  MostraDicas({
      {Inserir->isEnabled(), "<F4> Inserir"},
      {Alterar->isEnabled(), "<F5> Alterar"},
      {Deletar->isEnabled(), "<F6> Deletar"},
      {Imprimir->isEnabled(), "<F11> Imprimir"},
      {Gravar->isEnabled(), "<F7> Gravar"},
      {Cancelar->isEnabled(), "<F8> Cancelar"},
      {Editando && bt_GerarPedido->isEnabled(), "<F9> Gerar OS"},
      {Editando && em(grid_RelacaoServ), "<F12> Serviço não Cad."},
      {Editando && grades, "<Ctrl + Del> Apagar Item"},
      {Editando, "<Ctrl + Espaço> Cadastro de Cliente"},
      {Editando, "<Ctrl + F10> Itens do Estoque Médio"},
      {Editando && em(grid_RelacaoServ), "<Ctrl + Enter> Produtos"},
      {Editando && em(grid_RelacaoProd), "<Ctrl + Enter> Totais"},
      {Editando && !grades, "<Ctrl + Enter> Serviços"}});
}

// ---- Toolbar ---------------------------------------------------------------------------------------

void TFrmOrcamentoOS::AdicionarClick() {
  if (Editando) return;
  // The number is drawn before anything is stored, and CancelarClick does not give it back, so a
  // cancelled quote leaves a gap in the numbering.
  const int cd = int(Conexao().execute("EXECUTE PROCEDURE INCREMENTA_ORCAMENTO").outputs["CODIGO"].asInt());
  const QDate hoje = plat::Clock::Date();
  const TOrcamentoOS novo = NovoOrcamentoOS(cd, hoje, plat::Clock::Time(), Config("VALIDADEORCAMENTO").toInt(), CdFuncLogado);
  // No stored quote has the new number yet, so this leaves an empty header with the right columns
  // for the Append below.
  AbreCabecalho(cd);
  Tb_PedidoVenda.Append();
  F(Tb_PedidoVenda, "CDORCAMENTO").SetAsInteger(cd);
  F(Tb_PedidoVenda, "DATA").SetAsDate(novo.DATA);
  F(Tb_PedidoVenda, "DATAENTRADA").SetAsDate(novo.DATAENTRADA);
  F(Tb_PedidoVenda, "DATAVALIDADE").SetAsDate(novo.DATAVALIDADE);
  F(Tb_PedidoVenda, "HORA").SetAsTime(novo.HORA);
  for (const char* c : kColunasTotais) F(Tb_PedidoVenda, c).SetAsDecimal(Decimal());
  F(Tb_PedidoVenda, "QUANTIDADEITENS").SetAsInteger(0);
  F(Tb_PedidoVenda, "ORCAMENTO_DE_OS").SetAsString(kSim);
  F(Tb_PedidoVenda, "CDFORMAPAG").SetAsInteger(novo.CDFORMAPAG);
  F(Tb_PedidoVenda, "CDFUNC").SetValue(CodigoOuNulo(CdFuncLogado));
  // Post puts the row into the client dataset only. The quote reaches the database when
  // GravarClick writes it.
  Tb_PedidoVenda.Post();
  AbreLinhas(cd);
  removidos_.clear();
  MostraSemCliente();
  clienteRecalculado_.clear();
  Alterando = false;
  Gravado = false;
  // LeTipoFormaPag has to come before AjustaPrazoPagamento, which chooses the payment terms by the
  // letters just read.
  LeTipoFormaPag();
  AjustaPrazoPagamento();
  RecalculaTotais(true);
  AtualizaTitulo();
  EntraEdicao();
}

void TFrmOrcamentoOS::AlterarClick() {
  if (Editando) return;
  if (!TemDocumento()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  const int cd = F(Tb_PedidoVenda, "CDORCAMENTO").AsInteger();
  // The quote is read again because the list may be old. It can have been deleted elsewhere in the
  // meantime, hence the second test for an empty dataset.
  AbreCabecalho(cd);
  if (Tb_PedidoVenda.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  AbreLinhas(cd);
  // A registered customer is this quote's by its key: his current name, his record.
  ClienteAtual = F(Tb_PedidoVenda, "CDCLIENTE").AsInteger();
  if (ClienteAtual > 0) {
    CarregaCliente(ClienteAtual);
    if (!Tb_Cliente.IsEmpty()) {
      Edita(Tb_PedidoVenda);
      F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(Txt(Tb_Cliente, "NOME").left(60));
      Posta(Tb_PedidoVenda);
    }
  } else {
    CarregaClientePorNome(Txt(Tb_PedidoVenda, "NOMECLIENTE"));
  }
  EDIT_CLIENTE->setText(Txt(Tb_PedidoVenda, "NOMECLIENTE"));
  EDIT_CPF_CNPJ->setText(Txt(Tb_PedidoVenda, "CPF_CNPJ"));
  ClienteAceito = EDIT_CLIENTE->text();
  CpfCnpjAceito = EDIT_CPF_CNPJ->text();
  // Remembers the customer the lines were valued for, so that picking the same one again does not
  // count as a change of customer.
  clienteRecalculado_ = ClienteAceito;
  removidos_.clear();
  Alterando = true;
  Gravado = false;
  LeTipoFormaPag();
  AjustaPrazoPagamento();
  // The stored values are shown as they are. Opening a quote for editing does not run
  // RecalculaTotais, so its lines keep the prices and discounts they were saved with.
  MostraTotais();
  AtualizaTitulo();
  EntraEdicao();
}

void TFrmOrcamentoOS::CancelarClick() {
  if (!Editando) return;
  // Cleared first, so that the exit checks of the fields and grids return at once while the
  // datasets are cancelled and reopened.
  Editando = false;
  suprime_ = true;
  for (ClientDataSet* ds : {&Tb_ItensPedidoVenda, &tb_ServicosPedidoVenda, &Tb_PedidoVenda})
    if (EstaEditando(*ds)) ds->Cancel();
  suprime_ = false;
  // Nothing typed reaches the database: the quote is read again as stored (a new one is gone).
  const int cd = Tb_PedidoVenda.IsEmpty() ? 0 : F(Tb_PedidoVenda, "CDORCAMENTO").AsInteger();
  removidos_.clear();
  // For a new quote the number finds nothing, which leaves the header empty; for an existing one
  // the stored values come back, including lines deleted on the screen.
  AbreCabecalho(cd);
  MostraOrcamento();
  if (!Alterando) {
    EDIT_CLIENTE->clear();
    EDIT_CPF_CNPJ->clear();
    ClienteAtual = 0;
  }
  AtualizaTitulo();
  EntraNavegacao();
}

void TFrmOrcamentoOS::DeletarClick() {
  if (Editando) return;
  if (!ExigeDocumentoParaDeletar()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este orçamento?"))) return;
  const int cd = F(Tb_PedidoVenda, "CDORCAMENTO").AsInteger();
  try {
    // Its lines go with it (the database deletes them).
    Conexao().execute("DELETE FROM ORCAMENTO WHERE CDORCAMENTO = :PCDORCAMENTO", {{"PCDORCAMENTO", cd}});
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
  }
  // Running the same statement again refreshes the list, also after a failed delete, where the
  // quote then still shows.
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.Open();
  MostraOrcamento();
  EntraNavegacao();
}

bool TFrmOrcamentoOS::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The outside services are not reached while the last discount check refused.
  if (Objeto == EDIT_TERCEIROS && Evento->type() == QEvent::FocusIn && Editando && DescontoRecusado) {
    EDIT_DESCONTO->setFocus();
    return true;
  }
  if (Evento->type() == QEvent::MouseButtonDblClick) {
    // A double-click in the customer field opens the picker; in the list's customer search, the
    // picker on its text, the chosen name going into the search.
    if (Objeto == EDIT_CLIENTE && Editando) {
      EscolheCliente();
      return true;
    }
    if (Objeto == edit_BuscaCliente && !Editando) {
      // A result of 0 or less means no customer was picked, and the search text stays as typed.
      if (EscolheClienteImportar(edit_BuscaCliente->text(), false, false, &Conexao()) > 0)
        edit_BuscaCliente->setText(NomeClienteEscolhido.trimmed());
      return true;
    }
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmOrcamentoOS::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  for (ClientDataSet* ds : {&Tb_ItensPedidoVenda, &tb_ServicosPedidoVenda, &Tb_PedidoVenda}) ds->Close();
  // The panel of open quotes is run again after the window closes, except when the close ends an
  // order generation: bt_GerarPedidoClick leaves GerandoPedido set for that case.
  if (PainelOrcamentoAtivo && !GerandoPedido && FrmPrincipal) FrmPrincipal->Orcamentos_em_AbertoClick();
}

// One column back; from the sixth to the fourth.
int TFrmOrcamentoOS::ColunaAnterior(int Coluna) const { return Coluna == 5 ? 3 : Coluna - 1; }

// Enter in a grid: checks the value of the current cell, then goes to the next column worth typing
// in, or starts a new line at the end. The column numbers follow the order given to setColumns in
// MontaTela and must change with it.
void TFrmOrcamentoOS::EnterNaGrade(plat::DBGrid* Grade, bool Produtos) {
  ClientDataSet& l = Produtos ? Tb_ItensPedidoVenda : tb_ServicosPedidoVenda;
  const QModelIndex atual = Grade->currentIndex();
  // Closing the editor first puts the typed text into the field, so the value read further down is
  // the new one.
  Grade->closeCellEditor();
  if (!TemLinha(l) || !atual.isValid()) return;
  const int coluna = atual.column();
  // A product goes unit value 2, quantity 3, discount 5, discounted value 6, and Enter there
  // starts the next line. A service goes 2, 3, 4 and starts the next line from the total.
  const bool novaLinha = Produtos ? coluna == 6 : (coluna == 4 || coluna == 5);
  int proxima = coluna + 1;
  if (Produtos && coluna == 3) proxima = 5;  // quantity → discount
  plat::Field* campo = Grade->tableModel()->fieldAt(coluna);
  const bool conferida = Produtos ? (coluna == 2 || coluna == 3 || coluna == 5) : (coluna == 2 || coluna == 3);
  const Decimal digitado = campo ? campo->AsDecimal() : Decimal();
  if (conferida) {
    // The column's check, as when the cursor leaves it; a value it put back is a refusal.
    const QString v = QString::fromStdString(digitado.toBr(8));
    const QString nome = campo->FieldName();
    if (Produtos) {
      if (nome == QLatin1String("VALORUNITARIO")) DefinePrecoProduto(v);
      else if (nome == QLatin1String("QUANTIDADE")) DefineQuantidadeProduto(v);
      else DefineDescontoProduto(v);
    } else {
      if (nome == QLatin1String("VALORUNITARIO")) DefinePrecoServico(v);
      else DefineQuantidadeServico(v);
    }
    // The check may have removed the line, moved the cursor or changed the value. If 10 is typed
    // and the stock check cuts it to 8, then 8 differs from 10 and the cursor stays on the
    // quantity for the user to see.
    const bool recusada = !TemLinha(l) || Grade->currentIndex().column() != coluna ||
                          l.FieldByName(nome).AsDecimal() != digitado;
    if (Produtos) Posta(l);
    if (recusada) {
      if (TemLinha(l)) FocaCelula(Grade, nome);
      return;
    }
  }
  if (!Produtos) RecalculaTotais();
  if (novaLinha) {
    // The finished line has to be posted before the next one is appended.
    Posta(l);
    if (Produtos) NovaLinhaProduto();
    else NovaLinhaServico();
    return;
  }
  if (proxima >= Grade->tableModel()->columnCount()) return;
  PoeCursor(Grade, Grade->currentIndex().row(), proxima);
}

void TFrmOrcamentoOS::formKeyDown(plat::FormKey& Key) {
  auto aciona = [this, &Key](QPushButton* b) { AcionaBotao(Key, b); };
  QWidget* foco = focusWidget();
  if (Key.key == Qt::Key_Down && !Key.ctrl()) {
    // The buttons for unregistered lines switch this off; Down switches new lines back to picking
    // from the register.
    ModoCadastrado = true;
    // In the payment form or the term, the Down arrow opens the field's list.
    for (plat::DBLookupCombo* lista : {LKP_FORMAPAG, LKP_PRAZO})
      if (foco == lista && Editando && lista->isEnabled()) {
        Key.handled = true;
        lista->showPopup();
        return;
      }
  }
  if (!Editando) {
    switch (Key.key) {
      case Qt::Key_F4: aciona(Inserir); return;
      case Qt::Key_F5: aciona(Alterar); return;
      case Qt::Key_F6: aciona(Deletar); return;
      case Qt::Key_F11: aciona(Imprimir); return;
      default: break;
    }
    if (Key.isEnter() && foco == gridOrcamentos) {
      Key.handled = true;
      gridOrcamentosDblClick();
      return;
    }
    if (!Key.isEscape()) return;
    Key.handled = true;
    // Escape goes back along the search: list, plate, customer, number. From the number or any
    // other place it closes the window.
    if (foco == edit_BuscaCliente) edit_Numero->setFocus();
    else if (foco == edit_BuscaPlaca) edit_BuscaCliente->setFocus();
    else if (foco == gridOrcamentos) EscNaGrade(gridOrcamentos, edit_BuscaPlaca);
    else close();
    return;
  }
  switch (Key.key) {
    case Qt::Key_F7: aciona(Gravar); return;
    case Qt::Key_F8: aciona(Cancelar); return;
    case Qt::Key_F9: aciona(bt_GerarPedido); return;
    case Qt::Key_F12:
      if (foco == grid_RelacaoServ) {
        Key.handled = true;
        bt_ServicoNaoCadClick();
      }
      return;
    case Qt::Key_F10:
      if (Key.ctrl()) {
        Key.handled = true;
        ItensEstoqueMedioClick();
      }
      return;
    // Ctrl+Space opens the customer register from anywhere in the quote, while a plain space picks
    // a product or service in its grid. In other controls the key is left unhandled, so a space
    // can still be typed.
    case Qt::Key_Space:
      if (Key.ctrl()) {
        Key.handled = true;
        bt_CadastrarClienteClick();
      } else if (foco == grid_RelacaoProd) {
        Key.handled = true;
        if (Tb_ItensPedidoVenda.IsEmpty()) NovaLinhaProduto();
        else EscolheProdutoLinha();
      } else if (foco == grid_RelacaoServ && !tb_ServicosPedidoVenda.IsEmpty() &&
                 Txt(tb_ServicosPedidoVenda, "CADASTRADO") != QLatin1String("N")) {
        Key.handled = true;
        EscolheServicoLinha();
      }
      return;
    default: break;
  }
  // A grid counts as focused also while one of its cells is being typed in.
  auto naGrade = [this](plat::DBGrid* g) { return FocoEm(g); };
  if (Key.isEnter() && !Key.ctrl() && (naGrade(grid_RelacaoProd) || naGrade(grid_RelacaoServ))) {
    Key.handled = true;
    // The method is told which grid it is in, as the focus may be on a cell editor inside the grid
    // and not on the grid itself.
    EnterNaGrade(naGrade(grid_RelacaoProd) ? grid_RelacaoProd : grid_RelacaoServ, naGrade(grid_RelacaoProd));
    return;
  }
  // Enter in the payment form (its term locked) or in the term: the save question; with a term to
  // choose, the payment form's Enter moves to it.
  if (Key.isEnter() && !Key.ctrl() && !Gravando) {
    if ((foco == LKP_FORMAPAG && !LKP_PRAZO->isEnabled()) || foco == LKP_PRAZO) {
      Key.handled = true;
      ConfirmaGravacao();
      return;
    }
    if (foco == LKP_FORMAPAG) {
      Key.handled = true;
      LKP_PRAZO->setFocus();
      return;
    }
  }
  if (Key.isEnter() && Key.ctrl()) {
    Key.handled = true;
    SaltaComCtrlEnter(EDIT_DESCONTO);
    return;
  }
  if (!Key.isEscape()) return;
  // Escape goes back from products to services to the customer, and from the customer it closes
  // the window.
  if (foco == EDIT_CLIENTE) close();
  else if (naGrade(grid_RelacaoServ)) EscNaGrade(grid_RelacaoServ, EDIT_CLIENTE);
  else if (naGrade(grid_RelacaoProd)) EscNaGrade(grid_RelacaoProd, grid_RelacaoServ);
  else if (foco && TabSheet_Itens->isAncestorOf(foco)) focusPreviousChild();  // elsewhere: the previous field
  else return;
  Key.handled = true;
}

void TFrmOrcamentoOS::FocaCelula(plat::DBGrid* Grade, const QString& Campo) {
  // A field without a column in the grid gives a negative index and the cursor stays where it is.
  const int coluna = Grade->tableModel()->columnOfField(Campo);
  if (coluna < 0) return;
  PoeCursor(Grade, Grade->currentIndex().isValid() ? Grade->currentIndex().row() : 0, coluna);
}

// ---- Save ------------------------------------------------------------------------------------------

TOrcamentoOS TFrmOrcamentoOS::OrcamentoDaTela() {
  // Takes a snapshot of the whole quote from the datasets. Pending edits are posted first so the
  // snapshot contains them; a caller that wants to write to the header afterwards has to call
  // Edita again, as RecalculaTotais does.
  Posta(Tb_ItensPedidoVenda);
  Posta(tb_ServicosPedidoVenda);
  Posta(Tb_PedidoVenda);
  ClientDataSet& o = Tb_PedidoVenda;
  TOrcamentoOS x;
  x.CDORCAMENTO = F(o, "CDORCAMENTO").AsInteger();
  x.DATA = F(o, "DATA").AsDate();
  x.HORA = F(o, "HORA").AsTime();
  x.DATAVALIDADE = F(o, "DATAVALIDADE").AsDate();
  x.DATAENTRADA = F(o, "DATAENTRADA").AsDate();
  x.CDCLIENTE = F(o, "CDCLIENTE").AsInteger();
  x.NOMECLIENTE = F(o, "NOMECLIENTE").AsString();
  x.CPF_CNPJ = F(o, "CPF_CNPJ").AsString();
  // The plate is kept without its dash and its blanks.
  x.PLACA = F(o, "PLACA").AsString().remove(QLatin1Char('-')).trimmed();
  x.MOTORISTA = F(o, "MOTORISTA").AsString();
  x.FROTA = F(o, "FROTA").AsString();
  x.AUTORIZADOPOR = F(o, "AUTORIZADOPOR").AsString();
  x.OBSERVACAOIMPRESSAO = F(o, "OBSERVACAOIMPRESSAO").AsString();
  x.CDFUNC = F(o, "CDFUNC").AsInteger();
  x.CDFORMAPAG = F(o, "CDFORMAPAG").AsInteger();
  x.CDPRAZO = F(o, "CDPRAZO").AsInteger();
  x.DESCONTO = Dec(o, "DESCONTO");
  x.VALORTERCEIROS = Dec(o, "VALORTERCEIROS");
  x.VALOREMDINHEIRO = Dec(o, "VALOREMDINHEIRO");
  x.VALOREMCHEQUE = Dec(o, "VALOREMCHEQUE");
  x.VALOREMCARTAO = Dec(o, "VALOREMCARTAO");
  x.VALOREMNOTA = Dec(o, "VALOREMNOTA");
  suprime_ = true;
  // Walking a dataset moves the cursor of its grid, so suprime_ mutes the checks and the bookmark
  // brings the user back to the same line.
  for (auto [ds, produto] : {std::pair{&Tb_ItensPedidoVenda, true}, std::pair{&tb_ServicosPedidoVenda, false}}) {
    const auto marca = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) (produto ? x.Produtos : x.Servicos).push_back(LinhaDoDataSet(*ds, produto));
    if (ds->BookmarkValid(marca)) ds->GotoBookmark(marca);
  }
  suprime_ = false;
  // The totals are computed from the lines and not taken from the header. From the header come
  // only inputs: the general discount, the outside services and the four payment amounts.
  RecalculaTotaisOrcamentoOS(x);
  ResumoOrcamentoOS(x);
  return x;
}

bool TFrmOrcamentoOS::GravarClick() {
  if (!Editando || Gravando) return false;
  // Gravando blocks a second save while this one runs and keeps the customer fields from opening a
  // picker in the middle of it. The guard clears it on every way out.
  Gravando = true;
  const auto fim = qScopeGuard([this] { Gravando = false; });
  // 1. The pending input.
  EDIT_CLIENTEExit();
  Posta(tb_ServicosPedidoVenda);
  // The order matters: the discount check can change VALORCDESC, and DistribuiPagamento splits
  // that amount by the letters LeTipoFormaPag reads. A refused discount becomes zero and the save
  // goes on with that.
  ValidaDescontoGeral();
  LeTipoFormaPag();
  DistribuiPagamento();
  // 2. The customer rules; nothing is written when they refuse.
  Gravado = false;
  if (!ValidaCliente()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral("Cliente"));
    return false;
  }
  // 3-10. One transaction; a refusal keeps the quote in edit with everything typed.
  TOrcamentoOS o = OrcamentoDaTela();
  try {
    // removidos_ names the stored lines the user deleted. It is cleared only after success, so a
    // failed save can be repeated with the same deletions.
    GravaOrcamentoOS(Conexao(), o, removidos_);
  } catch (const std::exception& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return false;
  }
  // 11. Browsing the quote as stored.
  removidos_.clear();
  Gravado = true;
  // Leaves the edit state before the reload, so the reopening datasets do not set off the checks.
  Editando = false;
  AbreCabecalho(o.CDORCAMENTO);
  MostraOrcamento();
  AtualizaTitulo();
  EntraNavegacao();
  return true;
}

// ---- Customer --------------------------------------------------------------------------------------

void TFrmOrcamentoOS::CarregaClientePorNome(const QString& Nome) {
  // Closes first, so an empty name leaves no customer loaded. The search is by the beginning of
  // the name and may load several customers, sorted by name.
  Tb_Cliente.Close();
  if (Nome.trimmed().isEmpty()) return;
  Tb_Cliente.SetCommandText(QStringLiteral("SELECT *  FROM CLIENTE WHERE NOME LIKE :PNOMECLIENTE ORDER BY NOME"));
  Tb_Cliente.ParamByName(QStringLiteral("PNOMECLIENTE")) = Value(Nome.trimmed() + QStringLiteral("%"));
  Tb_Cliente.Open();
}

void TFrmOrcamentoOS::AplicaCliente(int CdCliente, const QString& Nome, const QString& CpfCnpj) {
  // The one place that changes the quote's customer: it updates the header, the loaded customer
  // record, the two fields and their accepted texts together, then values the lines again. A
  // CdCliente of 0 stands for a customer known only by name.
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "CDCLIENTE").SetValue(CodigoOuNulo(CdCliente));
  F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(Nome.left(60));
  // Eighteen characters are the length of a CNPJ with its punctuation, such as 00.000.000/0000-00.
  F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(CpfCnpj.left(18));
  Posta(Tb_PedidoVenda);
  ClienteAtual = CdCliente;
  if (CdCliente > 0) CarregaCliente(CdCliente);
  else Tb_Cliente.Close();
  EDIT_CLIENTE->setText(Nome);
  EDIT_CPF_CNPJ->setText(CpfCnpj);
  ClienteAceito = Nome;
  CpfCnpjAceito = CpfCnpj;
  // True only when the name differs from the one the lines were last valued for.
  // CalculaLinhaProduto reads the flag during RecalculaTotais(true), and it is cleared straight
  // after so that later edits of a line do not count as a change of customer.
  clienteMudou_ = Nome != clienteRecalculado_;
  clienteRecalculado_ = Nome;
  AtualizaTitulo();
  RecalculaTotais(true);
  clienteMudou_ = false;
}

void TFrmOrcamentoOS::EscolheCliente() {
  if (!Editando || Gravando) return;
  const int cd = EscolheClienteImportar(EDIT_CLIENTE->text(), !Tb_Cliente.IsEmpty() && !EDIT_CLIENTE->text().isEmpty(),
                                        false, &Conexao());
  QString doc;
  if (cd > 0)
    doc = Conexao().scalar("SELECT CPF_CNPJ FROM CLIENTE WHERE CDCLIENTE = :P", {{"P", cd}}).asString().trimmed();
  // Without a registered customer the quote takes the name left in NomeClienteEscolhido, with code
  // 0 and no CPF/CNPJ.
  AplicaCliente(cd > 0 ? cd : 0, NomeClienteEscolhido.trimmed(), doc);
}

void TFrmOrcamentoOS::EscolheClientePorCPF() {
  if (!Editando || Gravando) return;
  const int cd = EscolheClientePorCpfCnpj(EDIT_CPF_CNPJ->text().trimmed());
  QString nome;
  if (cd > 0) nome = Conexao().scalar("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = :P", {{"P", cd}}).asString().trimmed();
  // When nobody is picked, the code becomes 0 and the name is emptied, while the CPF/CNPJ is the
  // one the picker left in its global.
  AplicaCliente(cd > 0 ? cd : 0, nome, CpfCnpjClienteEscolhido.trimmed());
}

void TFrmOrcamentoOS::EDIT_CLIENTEExit() {
  // Settles the name on leaving the field. In this order: an empty text removes the customer, a
  // new text opens the picker, the loaded customer's own name changes nothing, and other texts are
  // looked up as an exact name.
  if (!Editando || !TemDocumento()) return;
  const QString t = EDIT_CLIENTE->text().trimmed();
  if (t.isEmpty()) {
    // Skipped when there is no customer to remove, which saves valuing all the lines again.
    if (ClienteAtual != 0 || !Txt(Tb_PedidoVenda, "NOMECLIENTE").isEmpty()) AplicaCliente(0, QString(), QString());
    return;
  }
  // A new text opens the picker (not during a save, which takes the text as it stands).
  if (t != ClienteAceito && !Gravando) {
    EscolheCliente();
    return;
  }
  // This is the usual exit from the field: it needs no query and leaves the lines alone.
  if (ClienteAtual > 0 && Txt(Tb_Cliente, "NOME") == t) return;
  // A registered customer of exactly that name, else a walk-in customer known by name.
  if (const auto r = Conexao().queryOne("SELECT FIRST 1 CDCLIENTE, CPF_CNPJ FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "N"), {{"N", t}}))
    AplicaCliente(int((*r)[0].asInt()), t, (*r)[1].asString().trimmed());
  else if (ClienteAtual != 0 || Txt(Tb_PedidoVenda, "NOMECLIENTE") != t)
    AplicaCliente(0, t, EDIT_CPF_CNPJ->text().trimmed());
}

void TFrmOrcamentoOS::EDIT_CPF_CNPJExit() {
  if (!Editando || !TemDocumento()) return;
  const QString t = EDIT_CPF_CNPJ->text().trimmed();
  if (!t.isEmpty() && t != CpfCnpjAceito && !Gravando) {
    EscolheClientePorCPF();
    return;
  }
  // Reached with an unchanged or empty text, or during a save: the CPF/CNPJ is stored as it
  // stands, without a search and without touching the customer's code.
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(t.left(18));
  Posta(Tb_PedidoVenda);
  CpfCnpjAceito = t;
}

// Looks for N among the letters, so a form of payment that combines N with other letters counts
// too.
bool TFrmOrcamentoOS::FormaPagamentoAPrazo() const { return LetrasFormaPag.contains(QLatin1Char('N')); }

void TFrmOrcamentoOS::MostraSemCliente() {
  TFrmDocumentoOS::MostraSemCliente();
  Tb_Cliente.Close();
  ClienteAceito.clear();
  CpfCnpjAceito.clear();
}

bool TFrmOrcamentoOS::ValidaCliente() {
  // 1-2. The fields into the quote; a name not in the register is a walk-in customer.
  const QString nome = EDIT_CLIENTE->text().trimmed();
  // Stays 0 when the name is empty or not in the register, which the rules for a quote on account
  // below refuse.
  int cd = 0;
  if (!nome.isEmpty()) {
    // The loaded customer is tried first. Two customers may have the same name, and the lookup by
    // name returns just the first one found, which could swap the one the user picked.
    if (ClienteAtual > 0 && Txt(Tb_Cliente, "NOME") == nome)
      cd = ClienteAtual;
    else if (const auto r = Conexao().queryOne("SELECT FIRST 1 CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "N"), {{"N", nome}}))
      cd = int((*r)[0].asInt());
  }
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "CDCLIENTE").SetValue(CodigoOuNulo(cd));
  F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(nome.left(60));
  F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(EDIT_CPF_CNPJ->text().trimmed().left(18));
  Posta(Tb_PedidoVenda);
  // Only when the name led to another code is the customer record loaded again.
  if (cd != ClienteAtual) {
    ClienteAtual = cd;
    if (cd > 0) CarregaCliente(cd);
  }
  // 3-4. A quote on account needs a registered customer within his limit.
  const bool nota = LetrasFormaPag.contains(QLatin1Char('N'));
  // A quote that is not on account passes from here on even without a customer.
  bool valido = true;
  if (nota && nome.isEmpty()) {
    plat::ShowWarning(QStringLiteral("Uma nota não pode ser emitida sem o cliente!"));
    valido = false;
  } else if (nota && cd == 0) {
    plat::ShowWarning(QStringLiteral("Uma nota não pode ser emitida para um cliente não cadastrado!"));
    valido = false;
  } else if (nota) {
    valido = VerificaLimiteCredito();
  }
  if (!valido) EDIT_CLIENTE->setFocus();
  return valido;
}

bool TFrmOrcamentoOS::VerificaLimiteCredito() {
  // The amounts are split first, so that the snapshot given to the credit check carries the split
  // for the current total and form of payment.
  DistribuiPagamento();
  const TOrcamentoOS o = OrcamentoDaTela();
  const QString aviso = VerificaLimiteCreditoOrcamentoOS(Conexao(), o, DataCaixa.isValid() ? DataCaixa : plat::Clock::Date());
  if (aviso.isEmpty()) return true;
  plat::ShowWarning(aviso);
  if (LetrasFormaPag.size() == 1) grid_RelacaoProd->setFocus();
  else LKP_FORMAPAG->setFocus();
  return false;
}

// ---- Discount, outside services and payment --------------------------------------------------------

bool TFrmOrcamentoOS::ValidaDescontoGeral() {
  // Mind the result: true means the discount was refused, false that it stands or that there is no
  // quote. DescontoRecusado keeps the same answer for the Enter key and for eventFilter.
  if (!TemDocumento()) return false;
  // A limit that is missing or unreadable in the settings is passed on as zero.
  const QString aviso = ValidaDescontoGeralOrcamentoOS(Dec(Tb_PedidoVenda, "DESCONTO"), Dec(Tb_PedidoVenda, "VALORTOTAL"),
                                                       Numero(Config("LIMITE_DESC_VALOR")).value_or(Decimal()),
                                                       Numero(Config("LIMITE_DESC_PORCENT")).value_or(Decimal()));
  DescontoRecusado = !aviso.isEmpty();
  Edita(Tb_PedidoVenda);
  if (DescontoRecusado) F(Tb_PedidoVenda, "DESCONTO").SetAsDecimal(Decimal());
  // The amount to pay is total less discount plus outside services. With 500, 50 and 30 that is
  // 480; if the discount is refused, its zero written just before gives 530.
  F(Tb_PedidoVenda, "VALORCDESC")
      .SetAsDecimal(Dec(Tb_PedidoVenda, "VALORTOTAL") - Dec(Tb_PedidoVenda, "DESCONTO") + Dec(Tb_PedidoVenda, "VALORTERCEIROS"));
  Posta(Tb_PedidoVenda);
  MostraTotais();
  if (DescontoRecusado) {
    // The refused value shows as the zero it became, so leaving the field does not check it again;
    // the focus moves only after the header is posted (a focus change runs the other fields' checks).
    EDIT_DESCONTO->setText(Moeda(Decimal()));
    plat::ShowWarning(aviso);
    EDIT_DESCONTO->setFocus();
    EDIT_DESCONTO->selectAll();
  }
  return DescontoRecusado;
}

void TFrmOrcamentoOS::EDIT_DESCONTOExit() {
  if (!Editando || Tb_PedidoVenda.IsEmpty()) return;
  // An unreadable or negative discount counts as zero. It is stored first because
  // ValidaDescontoGeral reads it from the header and not from the field.
  Decimal d = Numero(EDIT_DESCONTO->text()).value_or(Decimal());
  if (d < 0) d = Decimal();
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "DESCONTO").SetAsDecimal(d);
  Posta(Tb_PedidoVenda);
  ValidaDescontoGeral();
}

void TFrmOrcamentoOS::EDIT_TERCEIROSExit() {
  if (!Editando || Tb_PedidoVenda.IsEmpty()) return;
  Decimal t = Numero(EDIT_TERCEIROS->text()).value_or(Decimal());
  if (t < 0) {
    t = Decimal();
    EDIT_TERCEIROS->setFocus();
  }
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "VALORTERCEIROS").SetAsDecimal(t);
  // Outside services are added after the discount and are no part of VALORTOTAL, against which the
  // discount is checked.
  F(Tb_PedidoVenda, "VALORCDESC").SetAsDecimal(Dec(Tb_PedidoVenda, "VALORTOTAL") - Dec(Tb_PedidoVenda, "DESCONTO") + t);
  Posta(Tb_PedidoVenda);
  MostraTotais();
}

void TFrmOrcamentoOS::LeTipoFormaPag() {
  // The letters stay empty when the form of payment is not found, and AjustaPrazoPagamento treats
  // that as payment at sight.
  LetrasFormaPag.clear();
  const int cd = F(Tb_PedidoVenda, "CDFORMAPAG").AsInteger();
  if (Q_FormaPag.Active() && Q_FormaPag.Locate(QStringLiteral("CDFORMAPAG"), Value(cd)))
    LetrasFormaPag = Txt(Q_FormaPag, "TIPO");
}

void TFrmOrcamentoOS::LKP_FORMAPAGCloseUp() {
  if (!Editando) return;
  const QString antes = LetrasFormaPag;
  LeTipoFormaPag();
  AjustaPrazoPagamento();
  // The amounts are reset only when the letters change, so switching between two forms with the
  // same letters keeps a split already made. For C alone the whole amount to pay goes to the card,
  // for example 480 of 480.
  if (antes != LetrasFormaPag) {
    ZeraValoresPagamento();
    if (LetrasFormaPag == QLatin1String("C")) F(Tb_PedidoVenda, "VALOREMCARTAO").SetAsDecimal(Dec(Tb_PedidoVenda, "VALORCDESC"));
    Posta(Tb_PedidoVenda);
  }
}

void TFrmOrcamentoOS::AjustaPrazoPagamento() {
  // Chooses the payment term by the letters. None or N gives one fixed term and locks the field; D
  // or C has no term; others let the user choose. formKeyDown looks at this lock to decide whether
  // Enter goes to the term or straight to the save question.
  const QString l = LetrasFormaPag;
  auto abre = [this](const QString& Sql, bool Total) {
    Q_Prazo.Close();
    Q_Prazo.SetCommandText(Sql);
    // The list holds the terms whose minimum does not exceed the amount to pay: with 300, a term
    // from 300 is offered and one from 500 is not. It reflects the amount at the time of this
    // call.
    if (Total) Q_Prazo.ParamByName(QStringLiteral("PTOTAL")) = Value(Dec(Tb_PedidoVenda, "VALORCDESC"));
    Q_Prazo.Open();
  };
  const QString lista = QStringLiteral(
      "SELECT * FROM PRAZOSPGTO WHERE VALORMIN <= :PTOTAL AND DESCRICAO <> 'A FATURAR' ORDER BY QUANTPARCELAS, CDPRAZO");
  Edita(Tb_PedidoVenda);
  if (l.isEmpty() || l == QLatin1String("N")) {
    abre(l.isEmpty() ? QStringLiteral("SELECT *  FROM PRAZOSPGTO WHERE DESCRICAO='A VISTA'")
                     : QStringLiteral("SELECT *  FROM PRAZOSPGTO WHERE DESCRICAO='A FATURAR'"),
         false);
    F(Tb_PedidoVenda, "CDPRAZO").SetValue(Q_Prazo.IsEmpty() ? Value() : F(Q_Prazo, "CDPRAZO").AsValue());
    LKP_PRAZO->setEnabled(false);
  } else if (l == QLatin1String("D") || l == QLatin1String("C")) {
    F(Tb_PedidoVenda, "CDPRAZO").Clear();
    Q_Prazo.Close();
    LKP_PRAZO->setEnabled(false);
  } else {
    abre(lista, true);
    // For X the first term is filled in at once, the one with the fewest instalments; the user can
    // still change it.
    if (l == QLatin1String("X")) F(Tb_PedidoVenda, "CDPRAZO").SetValue(Q_Prazo.IsEmpty() ? Value() : F(Q_Prazo, "CDPRAZO").AsValue());
    LKP_PRAZO->setEnabled(true);
  }
  Posta(Tb_PedidoVenda);
}

void TFrmOrcamentoOS::DistribuiPagamento() {
  if (!TemDocumento()) return;
  TOrcamentoOS o;
  // Ties the columns to the members, so reading before the split and writing back after it use the
  // same list. The split receives just these amounts, the amount to pay and the letters.
  const std::pair<const char*, Decimal*> valores[] = {{"VALOREMDINHEIRO", &o.VALOREMDINHEIRO},
                                                      {"VALOREMCHEQUE", &o.VALOREMCHEQUE},
                                                      {"VALOREMCARTAO", &o.VALOREMCARTAO},
                                                      {"VALOREMNOTA", &o.VALOREMNOTA}};
  o.VALORCDESC = Dec(Tb_PedidoVenda, "VALORCDESC");
  for (const auto& [c, v] : valores) *v = Dec(Tb_PedidoVenda, c);
  DistribuiPagamentoOrcamentoOS(o, LetrasFormaPag);
  Edita(Tb_PedidoVenda);
  for (const auto& [c, v] : valores) F(Tb_PedidoVenda, c).SetAsDecimal(*v);
  Posta(Tb_PedidoVenda);
}

bool TFrmOrcamentoOS::ConfirmaGravacao() {
  if (!Editando || Gravando) return false;
  // The same checks as in the save run before the question, so the user is not asked about a quote
  // that would be refused. GravarClick repeats them. Answering no leads on to the button that
  // generates the order.
  LeTipoFormaPag();
  DistribuiPagamento();
  if (!ValidaCliente()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(QStringLiteral("Cliente"));
    return false;
  }
  if (plat::AskYesNo(QStringLiteral("Deseja GRAVAR o orçamento agora?"))) return GravarClick();
  if (bt_GerarPedido->isEnabled()) bt_GerarPedido->setFocus();
  return false;
}

// ---- Totals ----------------------------------------------------------------------------------------

void TFrmOrcamentoOS::RecalculaTotais(bool Todas) {
  // Rebuilds the header's totals from the lines. With Todas the product lines themselves are
  // valued again first, which a change of customer needs.
  if (!TemDocumento()) return;
  if (Todas && Tb_ItensPedidoVenda.Active() && !Tb_ItensPedidoVenda.IsEmpty()) {
    // Every product line again (a new customer may change its discount class).
    Posta(Tb_ItensPedidoVenda);
    // Without the flag, the loop and the return to the bookmark would be taken for the user moving
    // between lines.
    suprime_ = true;
    const auto marca = Tb_ItensPedidoVenda.GetBookmark();
    for (Tb_ItensPedidoVenda.First(); !Tb_ItensPedidoVenda.Eof(); Tb_ItensPedidoVenda.Next()) {
      // Remembering the line's own product and quantity makes CalculaLinhaProduto see it as
      // unchanged, so a line that already has a value is marked for new valuing only when the
      // customer changed.
      produtoAnterior_ = F(Tb_ItensPedidoVenda, "CDPRODUTO").AsInteger();
      quantidadeAnterior_ = Dec(Tb_ItensPedidoVenda, "QUANTIDADE");
      // Skips typed-in lines without a product: code 0 with "N" is passed over, code 0 with
      // another mark and code 5 are both valued.
      if (produtoAnterior_ > 0 || Txt(Tb_ItensPedidoVenda, "CADASTRADO") != QLatin1String("N")) CalculaLinhaProduto();
    }
    if (Tb_ItensPedidoVenda.BookmarkValid(marca)) Tb_ItensPedidoVenda.GotoBookmark(marca);
    suprime_ = false;
  }
  TOrcamentoOS o = OrcamentoDaTela();
  // OrcamentoDaTela has posted the header, so it must go back into edit here. The general discount
  // and the outside services are not written, as they are inputs and not results.
  Edita(Tb_PedidoVenda);
  F(Tb_PedidoVenda, "QUANTIDADEITENS").SetAsInteger(o.QUANTIDADEITENS);
  for (auto [c, v] : {std::pair{"VALORTOTALSOPRODUTOS", &o.VALORTOTALSOPRODUTOS}, {"VALORTOTALSOSERVICOS", &o.VALORTOTALSOSERVICOS},
                      {"DESCONTOPRODUTOS", &o.DESCONTOPRODUTOS}, {"DESCONTOSERVICOS", &o.DESCONTOSERVICOS},
                      {"VALORCDESCPRODUTOS", &o.VALORCDESCPRODUTOS}, {"VALORCDESCSERVICOS", &o.VALORCDESCSERVICOS},
                      {"VALORTOTAL", &o.VALORTOTAL}, {"VALORCDESC", &o.VALORCDESC}})
    F(Tb_PedidoVenda, c).SetAsDecimal(*v);
  // While editing the gross shows the outside services too.
  F(Tb_PedidoVenda, "VALORTOTALPRODUTOS").SetAsDecimal(o.VALORTOTALSOPRODUTOS + o.VALORTOTALSOSERVICOS + o.VALORTERCEIROS);
  Posta(Tb_PedidoVenda);
  MostraTotais();
}

void TFrmOrcamentoOS::MostraTotais() {
  const bool tem = TemDocumento();
  auto v = [this, tem](const char* c) { return tem ? Dec(Tb_PedidoVenda, c) : Decimal(); };
  lb_SubTotal->setText(Moeda(v("VALORTOTAL")));
  lb_TotalBruto->setText(Moeda(v("VALORTOTALPRODUTOS")));
  // The total discount is the gross less the amount to pay, for example 530 - 480 = 50. While
  // editing, the outside services are in both figures and cancel out.
  lb_DescTotal->setText(Moeda(v("VALORTOTALPRODUTOS") - v("VALORCDESC")));
  lb_Produtos->setText(Moeda(v("VALORCDESCPRODUTOS")));
  lb_Servicos->setText(Moeda(v("VALORCDESCSERVICOS")));
  lb_TotalAPagar->setText(Moeda(v("VALORCDESC")));
  // A field with the focus keeps its text, otherwise a recalculation would overwrite what the user
  // is typing.
  if (!EDIT_DESCONTO->hasFocus()) EDIT_DESCONTO->setText(Moeda(v("DESCONTO")));
  if (!EDIT_TERCEIROS->hasFocus()) EDIT_TERCEIROS->setText(Moeda(v("VALORTERCEIROS")));
}

// ---- Product lines ---------------------------------------------------------------------------------

void TFrmOrcamentoOS::IniciaLinha(ClientDataSet& l) {
  NovaLinha(l);
  F(l, "CDFUNC").SetValue(CodigoOuNulo(CdFuncLogado));
}

void TFrmOrcamentoOS::NovaLinhaProduto() {
  if (!Editando) return;
  ClientDataSet& l = Tb_ItensPedidoVenda;
  suprime_ = true;
  // The line in progress is posted before a new one is appended, and muted so the move to the new
  // line runs no check.
  Posta(l);
  IniciaLinha(l);
  // The setting's first letter is the stock kind of new lines, so "MEDIO" would give "M"; an empty
  // setting gives "D".
  const QString letra = Config("ESTOQUE_DISPONIVEL_MEDIO");
  F(l, "TIPOESTOQUE").SetAsString(letra.isEmpty() ? QStringLiteral("D") : letra.left(1));
  suprime_ = false;
  // A new line holds no quantity yet, so nothing may be added to the stock on its behalf.
  produtoAnterior_ = 0;
  quantidadeAnterior_ = Decimal();
  if (ModoCadastrado) {
    F(l, "CADASTRADO").SetAsString(kSim);
    EscolheProdutoLinha();
    return;
  }
  // Code 0 and not null: null would make AbreLinhas list the line among the services.
  F(l, "CDPRODUTO").SetAsInteger(0);
  // Must be set before CriaFormulario, because the factory takes the data source from this window.
  FrmOrcamentoChamador = this;
  DigitaLinha(l, CriaFormulario(QStringLiteral("TFrmProdutoNaoCadastradoOrcOS")));
}

void TFrmOrcamentoOS::DigitaLinha(ClientDataSet& l, QWidget* Dialogo) {
  F(l, "CADASTRADO").SetAsString(QStringLiteral("N"));
  // Cleared before the dialog opens, so a confirmation of an earlier line cannot count for this
  // one.
  LinhaNaoCadastradaOrcOSConfirmada = false;
  // The dialog closes with the action Free and may be gone when ShowModal returns. The guarded
  // pointer is null then, and the close and delete below are skipped.
  QPointer<QWidget> w = Dialogo;
  if (w) plat::ShowModal(w);
  if (w) w->close();
  if (w) delete w.data();
  // Closed in any way but OK: no line stays behind.
  if (EstaEditando(l)) l.Cancel();
  // Run after a cancel too, so the totals fit the lines that are left.
  RecalculaTotais();
}

void TFrmOrcamentoOS::bt_ProdutoNaoCadClick() {
  if (!Editando) return;
  // A line still being inserted is dropped here; otherwise NovaLinhaProduto would post it half
  // filled.
  if (Tb_ItensPedidoVenda.State() == plat::DataSetState::Insert) Tb_ItensPedidoVenda.Cancel();
  ModoCadastrado = false;
  NovaLinhaProduto();
}

void TFrmOrcamentoOS::EscolheProdutoLinha() {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  if (Txt(l, "CADASTRADO") == QLatin1String("N")) return;
  // The remembered product and the stock kind are taken before the choice is applied to the line,
  // to be compared with the new ones afterwards.
  const int lembrado = produtoAnterior_;
  const bool medioAntes = Txt(l, "TIPOESTOQUE") == QLatin1String("M");
  AbreEscolhaProduto(F(l, "CDPRODUTO").AsInteger(), medioAntes, true);
  // Nothing chosen: a line without a product (or one sold out) goes.
  if (NenhumProdutoEscolhido(F(l, "CDPRODUTO").IsNull() || F(l, "VALORCDESC").IsNull() || Dec(l, "QUANTIDADE").isZero()))
    return;
  suprime_ = true;
  AplicaProdutoEscolhido();
  // Eighteen characters at most are kept of the part number.
  F(l, "NUMORIGINAL").SetAsString(NumOriginalProdutoEscolhido.left(18));
  const bool medio = LinhaEstoqueMedio == 1;
  suprime_ = false;
  // Another product, or another stock kind: the quantity the line held no longer counts as its own.
  if (CdProdutoEscolhido != lembrado || medio != medioAntes) {
    produtoAnterior_ = 0;
    quantidadeAnterior_ = Decimal();
  }
  // Values the line, limits its quantity and refreshes the totals. The line may be gone
  // afterwards, when the stock ran out and nothing else was picked, hence the test before the
  // cursor is placed.
  VerificaEstoque();
  if (TemLinha(l)) FocaCelula(grid_RelacaoProd, QStringLiteral("QUANTIDADE"));
}

bool TFrmOrcamentoOS::VerificaEstoque() {
  // Returns true when the quantity stands or needs no check, and false when it was cut, failed or
  // ran out. The line is valued first, so it has its values even when no stock check follows.
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!TemLinha(l)) return true;
  const int produto = F(l, "CDPRODUTO").AsInteger();
  const bool medio = Txt(l, "TIPOESTOQUE") == QLatin1String("M");
  CalculaLinhaProduto();
  // Typed-in lines and code 0 have no stock to compare with.
  if (Txt(l, "CADASTRADO") == QLatin1String("N") || produto == 0) return true;
  const Decimal estoque =
      Conexao()
          .scalar(medio ? "SELECT ESTMEDIO FROM PRODUTO WHERE CDPRODUTO = :P" : "SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :P",
                  {{"P", produto}})
          .asDecimal();
  // The quantity the line already held counts as available again. With 5 in stock and 3 on the
  // line the limit is 8, so raising it to 8 passes the sum and 10 exceeds it. Another product gets
  // no such addition.
  const Decimal disponivel = estoque + (produto == produtoAnterior_ ? quantidadeAnterior_ : Decimal());
  const TVerificacaoEstoqueOrcOS r = VerificaEstoqueOrcamentoOS(Dec(l, "QUANTIDADE"), disponivel, medio);
  bool passou = r.Resultado == TEstoqueOrcOS::Passa;
  switch (r.Resultado) {
    case TEstoqueOrcOS::Passa:
    case TEstoqueOrcOS::Falha: break;
    case TEstoqueOrcOS::Cortado:
      plat::ShowWarning(QStringLiteral("A quantidade desejada não está disponível!"));
      Edita(l);
      F(l, "QUANTIDADE").SetAsDecimal(r.Quantidade);
      Posta(l);
      // The line has to be valued again for the reduced quantity; the totals follow after the
      // switch.
      CalculaLinhaProduto();
      break;
    case TEstoqueOrcOS::Esgotado:
      plat::ShowWarning(QStringLiteral("O estoque médio deste produto está esgotado!"));
      Edita(l);
      for (const char* c : {"QUANTIDADE", "VALORTOTAL", "DESCONTO", "VALORCDESC"}) F(l, c).SetAsDecimal(Decimal());
      Posta(l);
      RecalculaTotais();
      produtoAnterior_ = 0;
      quantidadeAnterior_ = Decimal();
      // The picker opens on the emptied line. Picking another product comes back to
      // VerificaEstoque; picking none removes the line, because its quantity is zero. The chain
      // ends with one of the two.
      EscolheProdutoLinha();
      return false;
  }
  // The quantity the line now holds counts as its own at the next check.
  produtoAnterior_ = produto;
  quantidadeAnterior_ = Dec(l, "QUANTIDADE");
  clienteMudou_ = false;
  RecalculaTotais();
  return passou;
}

void TFrmOrcamentoOS::CalculaLinhaProduto(bool ColunaPreco) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!TemLinha(l)) return;
  TLinhaProdutoOS linha = LinhaProduto();
  const int produto = F(l, "CDPRODUTO").AsInteger();
  TCalculoLinhaOS estado;
  estado.ClienteMudou = clienteMudou_;
  estado.ColunaPreco = ColunaPreco;
  // A line counts as unchanged only when product, quantity and customer are the same and it
  // already has a discounted value. A new line has none, so it is valued even if the product and
  // quantity match.
  estado.Inalterada = produto == produtoAnterior_ && linha.QUANTIDADE == quantidadeAnterior_ && !F(l, "VALORCDESC").IsNull() &&
                      !clienteMudou_;
  if (linha.QUANTIDADE.sign() <= 0) {
    plat::ShowWarning(QStringLiteral("A quantidade não pode ser menor ou igual a zero!"));
    Edita(l);
    // Falls back to the last quantity known for the line, or to 1 when there is none.
    F(l, "QUANTIDADE").SetAsDecimal(quantidadeAnterior_.sign() > 0 ? quantidadeAnterior_ : Decimal(1));
    Posta(l);
    return;
  }
  ValoraLinhaProduto(linha, estado);
}

void TFrmOrcamentoOS::DefinePrecoProduto(const QString& Valor) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  const Decimal p = Numero(Valor).value_or(Decimal());
  Edita(l);
  // A refused price is replaced by the product's selling price from the register, and the cursor
  // goes back to the price.
  if (p.sign() <= 0) {
    plat::ShowWarning(QStringLiteral("O preço deste produto não pode ser menor ou igual a zero!"));
    F(l, "VALORUNITARIO")
        .SetAsDecimal(Conexao().scalar("SELECT PRECOVENDA FROM PRODUTO WHERE CDPRODUTO = :P", {{"P", F(l, "CDPRODUTO").AsInteger()}}).asDecimal());
    Posta(l);
    FocaCelula(grid_RelacaoProd, QStringLiteral("VALORUNITARIO"));
    return;
  }
  F(l, "VALORUNITARIO").SetAsDecimal(p);
  Posta(l);
  // The argument tells the valuation that the price was typed in the price column.
  CalculaLinhaProduto(true);
  RecalculaTotais();
}

bool TFrmOrcamentoOS::AceitaQuantidade(ClientDataSet& l, const QString& Valor) {
  // Serves both grids. A quantity of zero, below zero or unreadable is refused: a line that held 3
  // gets 3 back, one without an earlier quantity gets 1. False tells the caller to go no further.
  if (!Editando || !TemLinha(l)) return false;
  const Decimal q = Numero(Valor).value_or(Decimal());
  Edita(l);
  const bool aceita = q.sign() > 0;
  if (!aceita) plat::ShowWarning(QStringLiteral("A quantidade não pode menor ou igual a zero!"));
  F(l, "QUANTIDADE").SetAsDecimal(aceita ? q : quantidadeAnterior_.sign() > 0 ? quantidadeAnterior_ : Decimal(1));
  Posta(l);
  return aceita;
}

void TFrmOrcamentoOS::DefineQuantidadeProduto(const QString& Valor) {
  if (!AceitaQuantidade(Tb_ItensPedidoVenda, Valor)) return;
  // Also reached when the quantity was cut, so the user sees the new figure under the cursor.
  if (!VerificaEstoque()) FocaCelula(grid_RelacaoProd, QStringLiteral("QUANTIDADE"));
}

void TFrmOrcamentoOS::DefineDescontoProduto(const QString& Valor) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  Decimal d = Numero(Valor).value_or(Decimal());
  // A discount equal to the total is refused too: on a line of 50,00 a discount of 50,00 becomes
  // zero, while 49,99 is kept. A negative one becomes zero without a message.
  if (d.sign() >= 0 && d >= Dec(l, "VALORTOTAL")) {
    plat::ShowWarning(QStringLiteral("O desconto não pode ser maior ou igual ao valor do produto!"));
    d = Decimal();
  } else if (d.sign() < 0) {
    d = Decimal();
  }
  Edita(l);
  F(l, "DESCONTO").SetAsDecimal(d);
  Posta(l);
  CalculaLinhaProduto();
  RecalculaTotais();
}

void TFrmOrcamentoOS::ApagaItemProduto(bool Perguntar) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  if (Perguntar && !plat::AskYesNo(QStringLiteral("Deseja realmente deletar este produto?"))) return;
  suprime_ = true;
  // A line not yet posted exists only as a pending insert, so cancelling removes it and the
  // database has nothing to delete.
  if (l.State() == plat::DataSetState::Insert) {
    l.Cancel();
  } else {
    // QUANTANTERIOR is not zero for a line that came from the database. Its key must be noted
    // before Delete, which moves the dataset off the line.
    Posta(l);
    // A stored line is deleted by the next save (a quote moved no stock: nothing goes back).
    if (!Dec(l, "QUANTANTERIOR").isZero()) removidos_.push_back(F(l, "CDITEMORCAMENTO").AsInteger());
    l.Delete();
  }
  suprime_ = false;
  // The remembered values belonged to the deleted line and must not be credited to the one the
  // cursor lands on.
  produtoAnterior_ = 0;
  quantidadeAnterior_ = Decimal();
  RecalculaTotais();
}

// ---- Service lines ---------------------------------------------------------------------------------

void TFrmOrcamentoOS::NovaLinhaServico() {
  if (!Editando) return;
  ClientDataSet& l = tb_ServicosPedidoVenda;
  suprime_ = true;
  Posta(l);
  IniciaLinha(l);
  suprime_ = false;
  if (ModoCadastrado) {
    // CDPRODUTO is not filled in here; the null is what places the line among the services when
    // the quote is read again.
    F(l, "CADASTRADO").SetAsString(kSim);
    EscolheServicoLinha();
    return;
  }
  F(l, "CDSERVICO").SetAsInteger(0);
  // Set before CriaFormulario, because the service dialog's factory looks here for the window.
  FrmOSChamador = this;
  DigitaLinha(l, CriaFormulario(QStringLiteral("TFrmServicoNaoCadastradoOrcOS")));
}

void TFrmOrcamentoOS::bt_ServicoNaoCadClick() {
  if (!Editando) return;
  // As with products, an unfinished insert is dropped and not posted.
  if (tb_ServicosPedidoVenda.State() == plat::DataSetState::Insert) tb_ServicosPedidoVenda.Cancel();
  ModoCadastrado = false;
  NovaLinhaServico();
}

void TFrmOrcamentoOS::ServicoEscolhido() { FocaCelula(grid_RelacaoServ, QStringLiteral("VALORUNITARIO")); }

void TFrmOrcamentoOS::CalculaLinhaServico() {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (!TemLinha(l)) return;
  Edita(l);
  if (Dec(l, "QUANTIDADE").sign() <= 0) {
    plat::ShowWarning(QStringLiteral("A quantidade não pode ser menor ou igual a zero!"));
    F(l, "QUANTIDADE").SetAsDecimal(quantidadeAnterior_.sign() > 0 ? quantidadeAnterior_ : Decimal(1));
  }
  ValoraLinhaServico();
}

void TFrmOrcamentoOS::DefinePrecoServico(const QString& Valor) {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  const Decimal p = Numero(Valor).value_or(Decimal());
  Edita(l);
  if (p.sign() <= 0) {
    plat::ShowWarning(QStringLiteral("O preço do serviço não pode ser menor ou igual a zero!"));
    // A service falls back to a price of 1 and no discount, unlike a product, which gets its
    // register price. The line is then valued with these figures.
    F(l, "VALORUNITARIO").SetAsDecimal(Decimal(1));
    F(l, "DESCONTO").SetAsDecimal(Decimal());
  } else {
    F(l, "VALORUNITARIO").SetAsDecimal(p);
  }
  CalculaLinhaServico();
  RecalculaTotais();
}

void TFrmOrcamentoOS::DefineQuantidadeServico(const QString& Valor) {
  if (!AceitaQuantidade(tb_ServicosPedidoVenda, Valor)) return;
  CalculaLinhaServico();
  // The accepted quantity becomes the one a later refusal goes back to.
  quantidadeAnterior_ = Dec(tb_ServicosPedidoVenda, "QUANTIDADE");
  RecalculaTotais();
}

void TFrmOrcamentoOS::ApagaItemServico(bool Perguntar) {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  if (Perguntar && !plat::AskYesNo(QStringLiteral("Deseja realmente deletar este serviço?"))) return;
  suprime_ = true;
  if (l.State() == plat::DataSetState::Insert) l.Cancel();
  else l.Delete();
  suprime_ = false;
  RecalculaTotais();
}

void TFrmOrcamentoOS::ApagarEsteItemClick() {
  // The menu handler focuses the clicked grid first. With the focus anywhere but on the services
  // grid, the product is the one deleted.
  if (QApplication::focusWidget() == grid_RelacaoServ) ApagaItemServico();
  else ApagaItemProduto();
}

// ---- Order generation ------------------------------------------------------------------------------

bool TFrmOrcamentoOS::PedeSuperSenha(int Acao, const QString& Mensagem, const QString& Obs) {
  CdClienteSituacao = ClienteAtual;
  // "obspadrao" is a marker for the standard note. The prefix has 16 characters and the name is
  // cut to 34, so the note has 50 at most.
  const QString obs = Obs == QLatin1String("obspadrao")
                          ? QStringLiteral("LIBEROU CLIENTE ") + EDIT_CLIENTE->text().trimmed().left(34)
                          : Obs;
  // The leading :: calls the global function; without it the name would find this method.
  return ::PedeSuperSenha(Acao, obs, Mensagem, ClienteAtual, false, &Conexao());
}

bool TFrmOrcamentoOS::VerificaPedidosAtraso() {
  // A customer known only by name has code 0 and is not checked for arrears.
  return ClienteAtual > 0 && TemPedidoEmAtraso(Conexao(), ClienteAtual, plat::Clock::Date());
}

bool TFrmOrcamentoOS::VerificaDuplicatasAtraso() {
  return ClienteAtual > 0 && TemDuplicataEmAtraso(Conexao(), ClienteAtual, plat::Clock::Date());
}

void TFrmOrcamentoOS::bt_GerarPedidoClick() {
  if (!Editando) return;
  // 1.
  GerandoPedido = true;
  // Puts GerandoPedido back to false on every early return. On success fechou is set, and the flag
  // stays true for formClose, which then leaves the panel of open quotes alone.
  struct Fim {
    bool& f;
    bool fechou = false;
    ~Fim() {
      if (!fechou) f = false;
    }
  } fim{GerandoPedido};
  ValidaDescontoGeral();
  // 2. The customer checks; only the first that applies is asked.
  const bool suspenso = ClienteAtual > 0 && Tb_Cliente.Active() && !Tb_Cliente.IsEmpty() &&
                        Txt(Tb_Cliente, "SITUACAO") == QLatin1String("SUSPENSO");
  // A password given for a blocked customer also stands for the confirmation: when gate is true,
  // the question further down is not asked.
  bool gate = false;
  if (suspenso) {
    gate = true;
    if (!PedeSuperSenha(1, QStringLiteral("CLIENTE SUSPENSO OU INATIVO!"), QStringLiteral("obspadrao"))) {
      EDIT_CLIENTE->setFocus();
      return;
    }
  } else if (VerificaPedidosAtraso()) {
    gate = true;
    if (!PedeSuperSenha(2, QStringLiteral("CLIENTE BLOQUEADO! PEDIDOS EM ATRASO!"), QStringLiteral("obspadrao"))) {
      EDIT_CLIENTE->setFocus();
      return;
    }
  } else if (VerificaDuplicatasAtraso()) {
    gate = true;
    if (!PedeSuperSenha(2, QStringLiteral("CLIENTE BLOQUEADO! DUPLICATAS EM ATRASO!"), QStringLiteral("obspadrao"))) {
      EDIT_CLIENTE->setFocus();
      return;
    }
  }
  // 3. The quote saved first.
  if (!GravarClick()) {
    // The conversion works from the stored quote, so without a save nothing is generated.
    plat::ShowWarning(QStringLiteral("O Orçamento não pôde ser gravado corretamente."));
    if (!Editando) AlterarClick();
    return;
  }
  // 4.
  if (!gate && !plat::AskYesNo(QStringLiteral(
                   "Deseja realmente gerar a ordem de serviço?\r\rOBS: Ao gerar a ordem de serviço, o orçamento será deletado."))) {
    // The save has ended the edit state, so a "no" opens the quote for editing again.
    AlterarClick();
    return;
  }
  // 5. The new order window, which refuses without a cash day (it showed its own message).
  QPointer<TFrmOrdemServico> os = new TFrmOrdemServico(&Conexao());
  if (os->tag() == -1) {
    // The quote was saved above and stays as it is; this window is left browsing it.
    delete os.data();
    return;
  }
  const int cdOrcamento = F(Tb_PedidoVenda, "CDORCAMENTO").AsInteger();
  // Read again from the database, so the order is made from what was really stored. No result
  // means the quote is gone, as when it was converted elsewhere in the meantime.
  const std::optional<TOrcamentoOS> salvo = LeOrcamentoOS(Conexao(), cdOrcamento);
  if (!salvo) {
    delete os.data();
    plat::ShowWarning(QString::fromUtf8(MensagemOrcamentoJaConvertido));
    return;
  }
  // 6-9, 12. One transaction; nothing of it stays when it fails.
  auto* progresso = new TFrmProgresso;
  // The guarded pointer turns null if the progress window is destroyed during the conversion, so
  // each later use tests it first.
  QPointer<TFrmProgresso> p = progresso;
  progresso->lb_titulo->setText(QStringLiteral("GERANDO PEDIDO..."));
  progresso->DefineMaximo(8);
  progresso->DefinePosicao(1);
  progresso->show();
  TConfigGeraOS config;
  // The order takes the cash day of the order window, which has already made sure there is one.
  config.DataCaixa = os->DataCaixa;
  config.Hora = plat::Clock::Time();
  TResultadoGeraOS r;
  try {
    r = GeraOSDoOrcamento(Conexao(), *salvo, config, [p](int Posicao) {
      if (!p) return;
      p->DefinePosicao(Posicao);
      if (Posicao == 4) p->DefineCor(QColor(0xE0, 0xEF, 0xFF));  // $FFEFE0
    });
  } catch (const std::exception& e) {
    // Both helper windows go before the message. The failed transaction left the quote in the
    // database, so it is loaded again for browsing.
    if (p) delete p.data();
    delete os.data();
    plat::ShowWarning(QString::fromUtf8(e.what()));
    AbreCabecalho(cdOrcamento);
    MostraOrcamento();
    return;
  }
  // 10. The order in its window, in edit.
  if (p) p->DefinePosicao(5);
  // The order has to be loaded before AlterarClick, which puts the loaded order into edit; the
  // form of payment is applied after that, while the order can be changed.
  os->AbreOrdem(r.CdOrdemServico);
  if (p) p->DefinePosicao(6);
  os->AlterarClick();
  os->PageControl1->setCurrentWidget(os->TabSheet_Itens);
  os->LKP_FORMAPAGCloseUp();
  if (p) p->DefinePosicao(7);
  // 11. The lines that did not go.
  const QString aviso = AvisoItensNaoTransferidos(r);
  if (p) p->DefinePosicao(8);
  // Removed before the warning, so the progress window does not stand behind a message that waits
  // for an answer.
  if (p) delete p.data();
  if (!aviso.isEmpty()) plat::ShowWarning(aviso);
  OrdemGerada = os;
  if (FrmPrincipal) FrmPrincipal->MostraFilha(os);
  else os->show();
  // From here on the generation counts as done; the flag has to be set before close() runs
  // formClose.
  fim.fechou = true;
  Editando = false;
  close();
}

// ---- Printing --------------------------------------------------------------------------------------

void TFrmOrcamentoOS::ImprimirOSClick() {
  if (Editando || !Imprimir->isEnabled()) return;
  PopupMenuImpressao->popup(QCursor::pos());
}

void TFrmOrcamentoOS::ImprimeOrcamento(bool ComPreco) {
  if (!TemDocumento()) return;
  // A quote without any line is not printed, even if the menu was opened.
  if (Tb_ItensPedidoVenda.IsEmpty() && tb_ServicosPedidoVenda.IsEmpty()) return;
  // Printing may walk the line datasets, and the grids must not take that for the user moving.
  suprime_ = true;
  PreencheClienteDoCabecalho(1, false);
  CabecalhoImpressao.Placa = Txt(Tb_PedidoVenda, "PLACA");
  CabecalhoImpressao.Frota = Txt(Tb_PedidoVenda, "FROTA");
  CabecalhoImpressao.Motorista = Txt(Tb_PedidoVenda, "MOTORISTA");
  const QDate entrada = F(Tb_PedidoVenda, "DATAENTRADA").AsDate();
  // A missing entry date is printed as a blank.
  CabecalhoImpressao.DataEntrada = entrada.isValid() ? entrada.toString(QStringLiteral("dd/MM/yyyy")) : QString();
  CabecalhoImpressao.ObsImpressao = Txt(Tb_PedidoVenda, "OBSERVACAOIMPRESSAO");
  if (ComPreco)
    TFrmImpOrcamento_QReport(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda).Imprime();
  else
    TFrmImpOrcamento_QReportSemPreco(Conexao(), Tb_PedidoVenda, Tb_ItensPedidoVenda, tb_ServicosPedidoVenda).Imprime();
  suprime_ = false;
}
