/*
 * Drives the quotes window: a consult tab lists the quotes still valid, and a maintenance tab
 * creates, alters, saves, prints, exports and converts one of them into a sales order. Header and
 * lines sit in two client datasets that keep the entries in memory until GravarClick applies them
 * in one transaction; CancelarClick drops them. A changed line goes through RecalculaItem, which
 * swaps its old values for the new ones in the header totals, while RecalculaTotais and SomaTotais
 * rebuild those totals from the lines. Flags such as Editando, SuprimeEventosItens, Recalculando
 * and Gravando tell the handlers whether the user or the code itself is acting.
 * bt_GerarPedidoClick converts a quote only after GravarClick has stored it.
 */
#include "norvane/sales/UOrcamento.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/UCalculoOrcamento.h"
#include "norvane/sales/UGeraPedidoOrcamento.h"
#include "norvane/sales/UImpOrcamento.h"
#include "norvane/sales/UImpOrcamentoOrcamento_QReport.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPainelDocumentos.h"
#include "norvane/sales/UPedidoVenda.h"
#include "norvane/sales/UProdutoNaoCadastrado.h"
#include "norvane/sales/UProgresso.h"
#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

using plat::Decimal;

// NovaLinha points this at its own window just before it opens the dialog for a product that is
// not registered. The destructor clears it, so the pointer does not outlive the window it names.
TFrmOrcamento* FormOrcamentoChamador = nullptr;
// On while the code itself walks or removes lines: the two scroll handlers and the column exit
// then return at once. It is a plain flag shared by every quotes window, not a counter, so a
// routine that ends sets it to false even inside a longer walk. Do not call such a routine from
// within a loop that relies on the flag.
bool SuprimeEventosItens = false;

static const TRegistroFormulario RegistroOrcamento("TFrmOrcamento", [] { return new TFrmOrcamento(); });

namespace {

// A QPointer turns null by itself when its window is destroyed, so FrmOrcamento() gives nullptr
// afterwards. With several windows open it names the one created last.
QPointer<TFrmOrcamento> ultimo;

// The quotes listed: still valid, newest first, with the salesman's name and the payment form.
const char* const kOrcamentos =
    "SELECT O.*, F.NOME AS NOMEVENDEDOR, FP.DESCRICAO AS DESCFORMAPAG FROM ORCAMENTO O "
    "LEFT JOIN FUNCIONARIO F ON F.CDFUNC = O.CDFUNC LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = O.CDFORMAPAG "
    "WHERE O.DATAVALIDADE >= :PHOJE%1 ORDER BY O.DATA DESC, O.CDORCAMENTO DESC";
// The left join keeps the typed lines, which have no CDPRODUTO; an inner join would lose them.
// Lines that carry a CDSERVICO are left out, so the window neither shows nor sums them.
const char* const kItens =
    "SELECT I.*, P.LOCALIZACAO, P.UNIDADE FROM ITENSORCAMENTO I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDORCAMENTO = :PCDORCAMENTO AND I.CDSERVICO IS NULL ORDER BY I.CDITEMORCAMENTO";
const char* const kPedidoGerado = "SELECT * FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :PCDPEDIDOVENDA";

const QColor kAmareloClaro(0xFF, 0xFF, 0xB0);

QString F(const char* n) { return QString::fromLatin1(n); }

// Gives nullopt for an empty or unreadable box, so the discount rules can tell nothing typed from
// a typed zero. The Brazilian notation is tried first and therefore wins for a text that both
// notations accept.
std::optional<Decimal> ValorDaCaixa(const QLineEdit* e) {
  const QString t = e->text().trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (auto v = Decimal::parseBr(t.toStdString())) return *v;
  if (auto v = Decimal::parse(t.toStdString())) return *v;
  return std::nullopt;
}

QString Moeda(const Decimal& v) { return QStringLiteral("R$ ") + QString::fromStdString(v.toBr(2)); }

}  // namespace

TFrmOrcamento* FrmOrcamento() { return ultimo.data(); }

// The order of the steps matters. The datasets get their connection and SQL first, MontaTela then
// binds the controls to them, and FormCreate opens them and fills the finished controls. Without a
// connection of its own the window takes the main window's, so FrmPrincipal must exist in that
// case.
TFrmOrcamento::TFrmOrcamento(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  ultimo = this;
  setObjectName(QStringLiteral("FrmOrcamento"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  for (plat::ClientDataSet* ds : {&Tb_Orcamento, &tb_ItensOrcamento, &TB_CLIENTE, &Tb_FormaPag, &TB_PrazoPgto, &Tb_Funcionario})
    ds->SetConnection(conexao_);
  Tb_Orcamento.SetName(QStringLiteral("Tb_Orcamento"));
  tb_ItensOrcamento.SetName(QStringLiteral("tb_ItensOrcamento"));
  // Both queries bring in columns of other tables, so the table that receives the changes is named
  // for each dataset.
  Tb_Orcamento.SetUpdateTable(QStringLiteral("ORCAMENTO"));
  tb_ItensOrcamento.SetUpdateTable(QStringLiteral("ITENSORCAMENTO"));
  tb_ItensOrcamento.SetCommandText(QString::fromLatin1(kItens));
  TB_CLIENTE.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
  Tb_FormaPag.SetCommandText(QStringLiteral("SELECT * FROM FORMAPAG ORDER BY DESCRICAO"));
  TB_PrazoPgto.SetCommandText(QStringLiteral("SELECT CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS FROM PRAZOSPGTO ORDER BY QUANTPARCELAS, CDPRAZO"));
  Tb_Funcionario.SetCommandText(QStringLiteral(
      "SELECT F.NOME, F.CDFUNC FROM FUNCIONARIO F JOIN FUNCAO FN ON FN.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL AND FN.TIPO = 'VE' ORDER BY F.NOME"));
  PublicaDataSet(this, QStringLiteral("Tb_Orcamento"), &Tb_Orcamento);
  // The answer of AntesDeMudarLinha is dropped here: a refused line does not stop the move. It
  // leaves its key in LinhaRetorno instead, and the AfterScroll handler below brings the cursor
  // back to it.
  tb_ItensOrcamento.BeforeScroll = [this](plat::ClientDataSet&) {
    if (!Editando || SuprimeEventosItens || Recalculando) return;
    AntesDeMudarLinha(colunaAtual_);
  };
  tb_ItensOrcamento.AfterScroll = [this](plat::ClientDataSet&) {
    if (!Editando || SuprimeEventosItens || Recalculando) return;
    DepoisDeMudarLinha();
  };
  MontaTela();
  FormCreate();
}

// The pointer is cleared only when it names this window; another quotes window may have set it in
// the meantime.
TFrmOrcamento::~TFrmOrcamento() {
  if (FormOrcamentoChamador == this) FormOrcamentoChamador = nullptr;
}

// Gives an empty text when the main window, the open settings or the column is absent. The callers
// compare with "S" or "P", so an absent setting counts as switched off, and read as a number it
// gives 0.
QString TFrmOrcamento::Config(const char* Coluna) const {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QString::fromLatin1(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

// Creates and wires the controls without opening any dataset. Entry to and exit from a box do not
// come as signals but through eventFilter, so a box that has such a rule needs the
// installEventFilter call made here; without it the rule would not run when the focus moves.
void TFrmOrcamento::MontaTela() {
  setCaption(QStringLiteral("Orçamentos"));
  auto* raiz = new QVBoxLayout(this);
  lb_tit = new QLabel(QStringLiteral("ORÇAMENTOS"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  lb_tit->installEventFilter(this);
  lb_Data = new QLabel(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(lb_tit, 1);
  topo->addWidget(lb_Data);
  raiz->addLayout(topo);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);
  Dts_Orcamento = new plat::DataSource(&Tb_Orcamento, this);
  Dts_ItensOrcamento = new plat::DataSource(&tb_ItensOrcamento, this);

  // Consult tab.
  TabSheet_Consulta = new QWidget;
  TabSheet_Consulta->setObjectName(QStringLiteral("TabSheet_Consulta"));
  auto* vc = new QVBoxLayout(TabSheet_Consulta);
  auto* busca = new QHBoxLayout;
  edit_Numero = new QLineEdit(TabSheet_Consulta);
  edit_Numero->setObjectName(QStringLiteral("edit_Numero"));
  // No validator: letters can be typed, and edit_NumeroKeyPressEnter ignores a text that is not a
  // whole number.
  edit_Numero->setValidator(nullptr);
  edit_BuscaCliente = new QLineEdit(TabSheet_Consulta);
  edit_BuscaCliente->setObjectName(QStringLiteral("edit_BuscaCliente"));
  edit_BuscaReferencia = new QLineEdit(TabSheet_Consulta);
  edit_BuscaReferencia->setObjectName(QStringLiteral("edit_BuscaReferencia"));
  busca->addWidget(new QLabel(QStringLiteral("NÚMERO"), TabSheet_Consulta));
  busca->addWidget(edit_Numero);
  busca->addWidget(new QLabel(QStringLiteral("CLIENTE"), TabSheet_Consulta));
  busca->addWidget(edit_BuscaCliente, 1);
  busca->addWidget(new QLabel(QStringLiteral("REFERÊNCIA"), TabSheet_Consulta));
  busca->addWidget(edit_BuscaReferencia);
  BT_INSERIR_CONSULTA = new QPushButton(QStringLiteral("&Inserir"), TabSheet_Consulta);
  BT_INSERIR_CONSULTA->setObjectName(QStringLiteral("BT_INSERIR"));
  busca->addWidget(BT_INSERIR_CONSULTA);
  vc->addLayout(busca);
  Grid_Consulta = new plat::DBGrid(TabSheet_Consulta);
  Grid_Consulta->setObjectName(QStringLiteral("Grid_Consulta"));
  Grid_Consulta->setDataSource(Dts_Orcamento);
  Grid_Consulta->setColumns({{F("CDORCAMENTO"), 6, QStringLiteral("Nº")},
                             {F("NOMECLIENTE"), 30, QStringLiteral("CLIENTE")},
                             {F("NOMEVENDEDOR"), 20, QStringLiteral("FUNCIONÁRIO")},
                             {F("DESCFORMAPAG"), 15, QStringLiteral("FORMA PAG.")},
                             {F("VALORCDESC"), 12, QStringLiteral("VL. C/ DESC.")},
                             {F("DATA"), 10, QStringLiteral("DATA")},
                             {F("HORA"), 8, QStringLiteral("HORA")},
                             {F("DATAVALIDADE"), 10, QStringLiteral("DATA VALID.")}});
  vc->addWidget(Grid_Consulta, 1);
  PageControl1->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));

  // Maintenance tab.
  TabSheet_Manutencao = new QWidget;
  TabSheet_Manutencao->setObjectName(QStringLiteral("TabSheet_Manutencao"));
  auto* vm = new QVBoxLayout(TabSheet_Manutencao);
  Panel_Dados = new QWidget(TabSheet_Manutencao);
  Panel_Dados->setObjectName(QStringLiteral("Panel_Dados"));
  auto* g = new QGridLayout(Panel_Dados);
  EDIT_CLIENTE = new QLineEdit(Panel_Dados);
  EDIT_CLIENTE->setObjectName(QStringLiteral("EDIT_CLIENTE"));
  EDIT_CLIENTE->installEventFilter(this);
  EDIT_VENDEDOR = new QLineEdit(Panel_Dados);
  EDIT_VENDEDOR->setObjectName(QStringLiteral("EDIT_VENDEDOR"));
  // Display only: MostraVendedor fills it from CDFUNC. The salesman is changed through
  // EDIT_VENDEDOR2 beside it, which writes CDFUNC in the header and shows only when the setting
  // allows it.
  EDIT_VENDEDOR->setEnabled(false);
  EDIT_VENDEDOR2 = new plat::DBLookupCombo(Panel_Dados);
  EDIT_VENDEDOR2->setObjectName(QStringLiteral("EDIT_VENDEDOR2"));
  EDIT_VENDEDOR2->setDataSource(Dts_Orcamento);
  EDIT_VENDEDOR2->setDataField(F("CDFUNC"));
  EDIT_VENDEDOR2->setLookup(new plat::DataSource(&Tb_Funcionario, this), F("CDFUNC"), F("NOME"));
  EDIT_VENDEDOR2->setToolTip(QStringLiteral("Escolha o Vendedor"));
  edit_formapag = new plat::DBLookupCombo(Panel_Dados);
  edit_formapag->setObjectName(QStringLiteral("edit_formapag"));
  edit_formapag->setDataSource(Dts_Orcamento);
  edit_formapag->setDataField(F("CDFORMAPAG"));
  edit_formapag->setLookup(new plat::DataSource(&Tb_FormaPag, this), F("CDFORMAPAG"), F("DESCRICAO"));
  // QComboBox sends activated for a choice made by the user, not for a change made by code. The
  // places that load or create a quote therefore call edit_formapagCloseUp themselves.
  connect(edit_formapag, QOverload<int>::of(&QComboBox::activated), this, [this](int) { edit_formapagCloseUp(); });
  EDIT_PRAZO = new plat::DBLookupCombo(Panel_Dados);
  EDIT_PRAZO->setObjectName(QStringLiteral("EDIT_PRAZO"));
  EDIT_PRAZO->setDataSource(Dts_Orcamento);
  EDIT_PRAZO->setDataField(F("CDPRAZO"));
  EDIT_PRAZO->setLookup(new plat::DataSource(&TB_PrazoPgto, this), F("CDPRAZO"), F("DESCRICAO"));
  EDIT_PRAZO->installEventFilter(this);
  EDIT_DATAVALIDADE = new plat::DBDateEdit(Panel_Dados);
  EDIT_DATAVALIDADE->setObjectName(QStringLiteral("EDIT_DATAVALIDADE"));
  EDIT_DATAVALIDADE->setDataSource(Dts_Orcamento);
  EDIT_DATAVALIDADE->setDataField(F("DATAVALIDADE"));
  EDIT_REFERENCIA = new QLineEdit(Panel_Dados);
  EDIT_REFERENCIA->setObjectName(QStringLiteral("EDIT_REFERENCIA"));
  g->addWidget(new QLabel(QStringLiteral("CLIENTE"), Panel_Dados), 0, 0);
  g->addWidget(EDIT_CLIENTE, 0, 1, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("VENDEDOR"), Panel_Dados), 1, 0);
  g->addWidget(EDIT_VENDEDOR, 1, 1);
  g->addWidget(EDIT_VENDEDOR2, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("FORMA PAG."), Panel_Dados), 2, 0);
  g->addWidget(edit_formapag, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("PRAZO"), Panel_Dados), 2, 2);
  g->addWidget(EDIT_PRAZO, 2, 3);
  g->addWidget(new QLabel(QStringLiteral("DT. VALID."), Panel_Dados), 3, 0);
  g->addWidget(EDIT_DATAVALIDADE, 3, 1);
  g->addWidget(new QLabel(QStringLiteral("REFERÊNCIA"), Panel_Dados), 3, 2);
  g->addWidget(EDIT_REFERENCIA, 3, 3);
  Grid_RelacaoProd = new plat::StandardDBGrid(Panel_Dados);
  Grid_RelacaoProd->setObjectName(QStringLiteral("Grid_RelacaoProd"));
  Grid_RelacaoProd->setDataSource(Dts_ItensOrcamento);
  Grid_RelacaoProd->setCellEditing(true);
  Grid_RelacaoProd->setCellCharCase(plat::CharCase::Upper);
  Grid_RelacaoProd->installEventFilter(this);
  g->addWidget(Grid_RelacaoProd, 4, 0, 1, 4);
  PopupMenuItens = new QMenu(this);
  ApagarEsteItem = PopupMenuItens->addAction(QStringLiteral("Apagar este item"), this, [this] { ApagaItem(); });
  InserirProdutoNaoCadastrado =
      PopupMenuItens->addAction(QStringLiteral("Inserir Produto não Cadastrado"), this, [this] { InsereProdutoNaoCadastrado(); });
  Grid_RelacaoProd->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_RelacaoProd, &QWidget::customContextMenuRequested, this, [this](const QPoint& Ponto) {
    // The two actions are brought up to date before the menu opens, since they depend on the
    // grid's focus and on the edit state at that moment.
    PopupMenuItensPopup();
    PopupMenuItens->popup(Grid_RelacaoProd->mapToGlobal(Ponto));
  });
  connect(Grid_RelacaoProd->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& Atual, const QModelIndex& Anterior) {
            // Only a move between columns of the same row counts as a column exit. A change of row
            // is handled by the scroll handlers of the dataset, so the two kinds of check stay
            // apart.
            if (Anterior.isValid() && Atual.row() == Anterior.row() && Atual.column() != Anterior.column())
              Grid_RelacaoProdColExit(Anterior.column());
            // The column is remembered because the scroll handler receives only the dataset:
            // AntesDeMudarLinha learns from colunaAtual_ which column the user was in.
            if (Atual.isValid()) colunaAtual_ = Atual.column();
          });
  EDIT_PORCENTAGEM = new QLineEdit(Panel_Dados);
  EDIT_PORCENTAGEM->setObjectName(QStringLiteral("EDIT_PORCENTAGEM"));
  EDIT_PORCENTAGEM->installEventFilter(this);
  EDIT_DESCONTO = new QLineEdit(Panel_Dados);
  EDIT_DESCONTO->setObjectName(QStringLiteral("EDIT_DESCONTO"));
  EDIT_DESCONTO->installEventFilter(this);
  lb_SubTotal = new QLabel(Panel_Dados);
  lb_TotalBruto = new QLabel(Panel_Dados);
  lb_DescontoTotal = new QLabel(Panel_Dados);
  lb_TotalAPagar = new QLabel(Panel_Dados);
  auto* tot = new QHBoxLayout;
  for (auto [t, w] : std::initializer_list<std::pair<const char*, QWidget*>>{{"TOTAL BRUTO", lb_TotalBruto},
                                                                          {"SUBTOTAL", lb_SubTotal},
                                                                          {"%", EDIT_PORCENTAGEM},
                                                                          {"DESC.", EDIT_DESCONTO},
                                                                          {"DESC. TOTAL", lb_DescontoTotal},
                                                                          {"TOTAL A PAGAR", lb_TotalAPagar}}) {
    tot->addWidget(new QLabel(QString::fromUtf8(t), Panel_Dados));
    tot->addWidget(w);
  }
  g->addLayout(tot, 5, 0, 1, 4);
  bt_GerarPedido = new QPushButton(QStringLiteral("&Gerar Pedido"), Panel_Dados);
  bt_GerarPedido->setObjectName(QStringLiteral("bt_GerarPedido"));
  g->addWidget(bt_GerarPedido, 6, 3);
  vm->addWidget(Panel_Dados, 1);
  PageControl1->addTab(TabSheet_Manutencao, QStringLiteral("Manutenção "));

  // Toolbar.
  auto* barra = new QHBoxLayout;
  auto botao = [&](QPushButton*& b, const char* nome, const char* texto) {
    b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    barra->addWidget(b);
  };
  botao(Inserir, "Inserir", "Inserir");
  botao(Alterar, "Alterar", "Alterar");
  botao(Gravar, "Gravar", "Gravar");
  botao(Cancelar, "Cancelar", "Cancelar");
  botao(Deletar, "Deletar", "Deletar");
  botao(Imprimir, "Imprimir", "Imprimir");
  botao(Exportar, "Exportar", "Exportar");
  botao(bt_Alternar, "bt_Alternar", "Alternar");
  botao(Sair, "Sair", "Sair");
  raiz->addLayout(barra);
  StatusBar1 = new plat::StatusBar(this);
  raiz->addWidget(StatusBar1);

  connect(BT_INSERIR_CONSULTA, &QPushButton::clicked, this, &TFrmOrcamento::AdicionarClick);
  connect(Inserir, &QPushButton::clicked, this, &TFrmOrcamento::AdicionarClick);
  connect(Alterar, &QPushButton::clicked, this, &TFrmOrcamento::AlterarClick);
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Cancelar, &QPushButton::clicked, this, &TFrmOrcamento::CancelarClick);
  connect(Deletar, &QPushButton::clicked, this, &TFrmOrcamento::DeletarClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmOrcamento::ImprimirClick);
  connect(Exportar, &QPushButton::clicked, this, &TFrmOrcamento::ExportarClick);
  connect(bt_GerarPedido, &QPushButton::clicked, this, &TFrmOrcamento::bt_GerarPedidoClick);
  connect(Sair, &QPushButton::clicked, this, &TFrmOrcamento::SairClick);
  connect(bt_Alternar, &QPushButton::clicked, this, [this] {
    // During an edit the button does nothing, so the tab change with its question about losing the
    // entries can only come from the tabs themselves.
    if (Editando) return;
    PageControl1->setActivePage(PageControl1->activePage() == TabSheet_Consulta ? TabSheet_Manutencao : TabSheet_Consulta);
    if (PageControl1->activePage() == TabSheet_Consulta) edit_Numero->setFocus();
  });
  connect(Grid_Consulta, &plat::DataGrid::rowDoubleClicked, this, &TFrmOrcamento::Grid_ConsultaDblClick);
  // Leaving the maintenance tab during an edit means losing the entries, so the user is asked
  // first. No keeps the tab and the edit; yes cancels the edit, which clears Editando, before the
  // other tab appears.
  PageControl1->setChangingHandler([this](bool& Permite) {
    if (!Editando || PageControl1->activePage() != TabSheet_Manutencao) return;
    Permite = plat::AskYesNo(QStringLiteral(
        "Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES FEITAS ?"));
    if (Permite) CancelarClick();
  });
}

void TFrmOrcamento::FormCreate() {
  // 1. The valid quotes; salesmen, payment forms, terms; today beside the clock.
  try {
    Tb_Funcionario.Open();
  } catch (const plat::DbError&) {
    // A schema without job functions offers no salesman to choose.
  }
  // The payment forms must be open before BuscaTodos. It loads the first quote, and
  // edit_formapagCloseUp then looks that quote's payment form up in this dataset.
  Tb_FormaPag.Open();
  TB_PrazoPgto.Open();
  BuscaTodos();
  lb_Data->setText(plat::Clock::Date().toString(QStringLiteral("dd/MM/yy")));
  // 2. Browsing on the consult tab.
  Panel_Dados->setEnabled(false);
  PageControl1->setActivePage(TabSheet_Consulta);
  // 3. Colours.
  AplicaSkin(this);
  // 4. The salesman chooser.
  EDIT_VENDEDOR2->setVisible(Config("MUDA_VENDEDOR_PEDIDO_VENDA") == QLatin1String("S"));
  // 5. The first column of the lines grid.
  const bool codigoPrimeiro =
      FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Escolhe_Produto_CODIGO_Primeiro")) == QLatin1String("S");
  // The rest of the window addresses these columns by position: 2 is the unit price, 3 the
  // quantity, 4 the unit discount, 5 and 6 the computed values, 7 the mark for a larger discount.
  // Only the field of column 0 depends on the setting. Moving or inserting a column means changing
  // FocaColuna's callers, the column exits, AjustaColunasEditaveis and the Enter key as well.
  Grid_RelacaoProd->setColumns({codigoPrimeiro ? plat::GridColumn{F("CDPRODUTO"), 8, QStringLiteral("CODIGO")}
                                               : plat::GridColumn{F("NUMORIGINAL"), 12, QStringLiteral("Nº ORIG")},
                                {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                                {F("VALORUNITARIO"), 10, QStringLiteral("VL. UNIT.")},
                                {F("QUANTIDADE"), 8, QStringLiteral("QUANT.")},
                                {F("DESCONTOUNIT"), 8, QStringLiteral("DESC. UN")},
                                {F("VALORUNITARIOCDESC"), 10, QStringLiteral("VALOR")},
                                {F("VALORCDESC"), 10, QStringLiteral("TOTAL")},
                                {F("TENTARDESCONTOMAIOR"), 3, QStringLiteral("AN"), true}});
  // 6. The reference boxes.
  const bool referencia =
      FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Orcamento_UsaReferencia")) == QLatin1String("S");
  EDIT_REFERENCIA->setVisible(referencia);
  edit_BuscaReferencia->setVisible(referencia);
  // Called last because it enables printing and export according to whether the list, opened
  // above, holds any quote.
  EntraNavegacao();
}

// ---------------------------------------------------------------------------------------------
// Reading the products, the customer and the settings

struct TFrmOrcamento::TLeitura {
  TLeitura(plat::Connection& c, plat::Statement& le) : conexao(c), leProduto(le) {}
  struct TProduto {
    TProdutoPreco Preco;
    Decimal Estoque;
  };
  // Each product is queried at most once per walk. One that is not found is kept too, with the
  // default values of the struct, so it is not queried again. The reference stays good while more
  // products are added, since an unordered_map does not move its elements. The indexes r[0][0] to
  // r[0][5] follow the column order of the SELECT.
  const TProduto& Produto(int Cd) {
    if (auto it = produtos.find(Cd); it != produtos.end()) return it->second;
    if (!leProduto.isValid())
      leProduto = conexao.prepare(
          "SELECT PRECOMINIMO, PRECOMINIMOHBL, DESCONTOCLIENTEHBL, PRECOCUSTO, PRECOVENDA, ESTOQUEPREVISTO FROM PRODUTO "
          "WHERE CDPRODUTO = :PCDPRODUTO");
    TProduto p;
    const std::vector<plat::Record> r = leProduto.set("PCDPRODUTO", Cd).fetchAll();
    if (!r.empty()) {
      p.Preco.PRECOMINIMO = r[0][0].asDecimal();
      p.Preco.PRECOMINIMOHBL = r[0][1].asString().trimmed();
      p.Preco.DESCONTOCLIENTEHBL = r[0][2].asString().trimmed();
      p.Preco.PRECOCUSTO = r[0][3].asDecimal();
      p.Preco.PRECOVENDA = r[0][4].asDecimal();
      p.Estoque = r[0][5].asDecimal();
    }
    return produtos.emplace(Cd, p).first->second;
  }
  // The products of a walk read at its start, all in one transaction.
  void Precarrega(const std::vector<int>& Codigos) {
    if (Codigos.empty()) return;
    plat::TransactionScope unidade(conexao);
    for (int cd : Codigos) Produto(cd);
    unidade.commit();
  }
  plat::Connection& conexao;
  plat::Statement& leProduto;  // the window's, prepared once
  std::unordered_map<int, TProduto> produtos;
  std::optional<TClienteDesconto> cliente;
  std::optional<TConfigPrecoPedido> config;
};

// A walk over the lines: the data are read once until it ends (walks may nest); the products of the
// lines are read at its start.
class TFrmOrcamento::TEmLeitura {
 public:
  // Only the outermost walk creates the cache; one started inside it finds leitura_ set and owns
  // nothing. GravarClick, for example, holds one while EDIT_CLIENTEExit runs RecalculaTotais,
  // which starts its own, and both read from the same data.
  explicit TEmLeitura(TFrmOrcamento& f) : f_(f) {
    if (f_.leitura_) return;
    if (!f_.leProduto_) f_.leProduto_ = std::make_unique<plat::Statement>();
    proprio_ = std::make_unique<TLeitura>(f_.Conexao(), *f_.leProduto_);
    f_.leitura_ = proprio_.get();
    auto& l = f_.tb_ItensOrcamento;
    if (!l.Active() || l.IsEmpty()) return;
    std::vector<int> codigos;
    const int campo = l.FieldByName(QStringLiteral("CDPRODUTO")).Index();
    // The rows are read by their index, without moving the dataset's cursor, so no scroll handler
    // runs and no bookmark is needed. Typed lines have a null product and are skipped.
    for (int r = 0; r < l.DisplayRowCount(); ++r)
      if (const plat::Value& v = l.DisplayValue(r, campo); !v.isNull()) codigos.push_back(int(v.asInt()));
    proprio_->Precarrega(codigos);
  }
  // The window's pointer is cleared before the member proprio_ is destroyed, so it does not point
  // at a cache that is gone. An inner walk owns nothing and leaves the pointer to its owner.
  ~TEmLeitura() {
    if (proprio_) f_.leitura_ = nullptr;
  }

 private:
  TFrmOrcamento& f_;
  std::unique_ptr<TLeitura> proprio_;
};

// Inside a walk the answer comes from the cache, outside it straight from the database, so a
// single line sees the product as it is now.
TProdutoPreco TFrmOrcamento::PrecoDoProduto(int CdProduto) {
  return leitura_ ? leitura_->Produto(CdProduto).Preco : LeProdutoPreco(Conexao(), CdProduto);
}

Decimal TFrmOrcamento::EstoqueDoProduto(int CdProduto) {
  if (leitura_) return leitura_->Produto(CdProduto).Estoque;
  return Conexao()
      .scalar("SELECT ESTOQUEPREVISTO FROM PRODUTO WHERE CDPRODUTO = :PCDPRODUTO", {{"PCDPRODUTO", CdProduto}})
      .asDecimal();
}

// The cached settings hold for one customer only. The customer can change while the cache lives,
// as when the save runs the exit of the customer box, so the stored ClienteAtual is compared on
// each call and the settings are read again when it differs.
TClienteDesconto TFrmOrcamento::ClienteDesconto() {
  if (!leitura_) return LeClienteDesconto(Conexao(), &TB_CLIENTE, ClienteEscolhido);
  if (!leitura_->cliente || leitura_->cliente->ClienteAtual != ClienteEscolhido)
    leitura_->cliente = LeClienteDesconto(Conexao(), &TB_CLIENTE, ClienteEscolhido);
  return *leitura_->cliente;
}

// The price settings are read at the first use inside a walk and kept until it ends, so all its
// lines are computed by the same rules.
TConfigPrecoPedido TFrmOrcamento::ConfigPreco() {
  if (!leitura_) return LeConfigPrecoPedido();
  if (!leitura_->config) leitura_->config = LeConfigPrecoPedido();
  return *leitura_->config;
}

// Gives the net value of each line with the minimum price in force for its product, which is what
// the general discount rules work on. A typed line has no product and gets a minimum of zero. A
// line still being edited is posted first, so its latest values count, and the cursor returns to
// where it was.
std::vector<TItemDescontoGeral> TFrmOrcamento::ItensDoOrcamento() {
  auto& l = tb_ItensOrcamento;
  std::vector<TItemDescontoGeral> r;
  if (!l.Active() || l.IsEmpty()) return r;
  if (l.State() != plat::DataSetState::Browse) l.Post();
  TEmLeitura leitura(*this);
  const auto marca = l.GetBookmark();
  // The handlers must be off before First() moves the cursor; otherwise each step of this walk
  // would be checked and recomputed as if the user had changed lines.
  SuprimeEventosItens = true;
  l.DisableControls();
  for (l.First(); !l.Eof(); l.Next()) {
    const plat::Field& produto = l.FieldByName(QStringLiteral("CDPRODUTO"));
    r.push_back({l.FieldByName(QStringLiteral("VALORCDESC")).AsDecimal(),
                 produto.IsNull() ? Decimal() : PrecoMinimoAtivo(PrecoDoProduto(int(produto.AsInteger())))});
  }
  l.GotoBookmark(marca);
  l.EnableControls();
  SuprimeEventosItens = false;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Consult tab

void TFrmOrcamento::AbreLista(const QString& Condicao, const plat::Params& Parametros) {
  // All the searches come through here, so the validity limit applies to each of them: a quote
  // valid until yesterday is not found even by its number, while one that ends today still is.
  // Only the fixed condition goes into the SQL text; what the user typed travels as a parameter.
  Tb_Orcamento.Close();
  Tb_Orcamento.SetCommandText(QString::fromLatin1(kOrcamentos).arg(Condicao));
  Tb_Orcamento.ParamByName(QStringLiteral("PHOJE")) = plat::Clock::Date();
  for (const plat::Param& p : Parametros) Tb_Orcamento.ParamByName(QString::fromStdString(p.name)) = p.value;
  Tb_Orcamento.Open();
  // The lines and boxes are loaded again by hand, since they would otherwise still show the quote
  // of the previous list.
  Tb_OrcamentoAfterScroll();
}

void TFrmOrcamento::BuscaTodos() { AbreLista(QString(), {}); }

void TFrmOrcamento::BuscaPorNumero(int Numero) {
  AbreLista(QStringLiteral(" AND O.CDORCAMENTO = :PNUMERO"), {{"PNUMERO", Numero}});
}

// STARTING WITH compares the beginning of the name only: a search for MAR finds MARIA but not
// OMAR.
void TFrmOrcamento::BuscaPorCliente(const QString& Texto) {
  AbreLista(QStringLiteral(" AND O.NOMECLIENTE STARTING WITH :PNOME"), {{"PNOME", Texto}});
}

void TFrmOrcamento::BuscaPorReferencia(const QString& Texto) {
  AbreLista(QStringLiteral(" AND O.NUMREFERENCIA = :PREFERENCIA"), {{"PREFERENCIA", Texto}});
}

// An empty box sends the user on to the customer search. A text that is not a whole number leaves
// the list as it is, and the focus goes to the grid only when something was found.
void TFrmOrcamento::edit_NumeroKeyPressEnter() {
  const QString t = edit_Numero->text().trimmed();
  if (t.isEmpty()) {
    edit_BuscaCliente->setFocus();
    return;
  }
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok) return;
  BuscaPorNumero(n);
  if (!Tb_Orcamento.IsEmpty()) Grid_Consulta->setFocus();
}

// Enter on an empty box has three outcomes: on to the reference box when it is in use, back to the
// number box when nothing is listed, or else the full list again. The text is not trimmed, so a
// leading blank takes part in the search.
void TFrmOrcamento::edit_BuscaClienteKeyPressEnter() {
  const QString t = edit_BuscaCliente->text();
  if (t.isEmpty()) {
    if (edit_BuscaReferencia->isVisibleTo(this) || Tb_Orcamento.IsEmpty()) {
      if (edit_BuscaReferencia->isVisibleTo(this))
        edit_BuscaReferencia->setFocus();
      else
        edit_Numero->setFocus();
    } else {
      BuscaTodos();
    }
    return;
  }
  BuscaPorCliente(t);
  if (!Tb_Orcamento.IsEmpty()) Grid_Consulta->setFocus();
}

void TFrmOrcamento::edit_BuscaReferenciaKeyPressEnter() {
  const QString t = edit_BuscaReferencia->text().trimmed();
  if (t.isEmpty()) {
    BuscaTodos();
    return;
  }
  BuscaPorReferencia(t);
  if (!Tb_Orcamento.IsEmpty()) Grid_Consulta->setFocus();
}

void TFrmOrcamento::Grid_ConsultaDblClick() {
  if (!Editando) AlterarClick();
}

// Makes the lines, boxes, number formats and totals follow the header's current quote. It is
// called directly after each reopening, cancel or delete. Carregando is on meanwhile, so the name
// put into the customer box does not count as a change by the user.
void TFrmOrcamento::Tb_OrcamentoAfterScroll() {
  Carregando = true;
  tb_ItensOrcamento.Close();
  const bool temQuote = Tb_Orcamento.Active() && !Tb_Orcamento.IsEmpty();
  // Without a quote the lines are still opened, for key 0, so the dataset is active and its fields
  // exist for the formats set further down.
  tb_ItensOrcamento.ParamByName(QStringLiteral("PCDORCAMENTO")) =
      temQuote ? Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsValue() : plat::Value(0);
  tb_ItensOrcamento.Open();
  if (temQuote) {
    EDIT_CLIENTE->setText(Tb_Orcamento.FieldByName(F("NOMECLIENTE")).AsString());
    ClienteEscolhido = int(Tb_Orcamento.FieldByName(F("CDCLIENTE")).AsInteger());
    const plat::Field& pct = Tb_Orcamento.FieldByName(F("PORCENTAGEM_DESCONTO"));
    // The percentage is stored as a floating-point number and is rounded to 2 places before it is
    // shown: a stored 12.4999999 appears as 12.50 in Brazilian notation.
    EDIT_PORCENTAGEM->setText(pct.IsNull() ? QStringLiteral("0")
                                           : QString::fromStdString(Decimal::fromDouble(pct.AsFloat(), 2, plat::Rounding::HalfAwayFromZero).toBr(2, false)));
    if (plat::Field* r = Tb_Orcamento.FindField(F("NUMREFERENCIA"))) EDIT_REFERENCIA->setText(r->AsString());
  } else {
    EDIT_CLIENTE->clear();
    ClienteEscolhido = 0;
    EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  }
  // The second letter of TIPOS_DESCONTOS_PC_VL tells how the line discounts are meant: VP makes
  // them percentages, VV amounts of money. Here it picks the number format of the two discount
  // columns.
  const bool percentual = temQuote && Tb_Orcamento.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).AsString().mid(1, 1) == QLatin1String("P");
  for (const char* c : {"DESCONTO", "DESCONTOUNIT"})
    if (plat::Field* f = tb_ItensOrcamento.FindField(F(c)))
      f->SetDisplayFormat(percentual ? QStringLiteral("##0.00%") : QStringLiteral("#,##0.00"));
  for (const char* c : {"VALORUNITARIO", "VALORTOTAL", "VALORCDESC", "VALORUNITARIOCDESC"})
    if (plat::Field* f = tb_ItensOrcamento.FindField(F(c))) f->SetDisplayFormat(QStringLiteral("#,##0.00"));
  // The loaded name counts as already chosen, so Enter on the unchanged box goes on to the lines
  // and does not open the customer search.
  TextoClienteEscolhido = EDIT_CLIENTE->text();
  if (temQuote) edit_formapagCloseUp();
  AtualizaTitulo();
  MostraTotais();
  Carregando = false;
}

void TFrmOrcamento::AtualizaTitulo() {
  QString t = QStringLiteral("Orçamentos");
  if (!EDIT_CLIENTE->text().isEmpty()) t += QStringLiteral(" - ") + EDIT_CLIENTE->text();
  setCaption(t);
  if (FrmPrincipal && tag() > 0) FrmPrincipal->RenomeiaJanela(tag(), t);
}

// The name is looked up by CDFUNC and not taken from the list's NOMEVENDEDOR, which comes from the
// join and is not filled in a header just appended. Without a quote it shows the logged user's
// employee.
void TFrmOrcamento::MostraVendedor() {
  const plat::Value func = Tb_Orcamento.Active() && !Tb_Orcamento.IsEmpty() ? Tb_Orcamento.FieldByName(F("CDFUNC")).AsValue()
                                                                             : plat::Value(CdFuncLogado);
  EDIT_VENDEDOR->setText(
      Conexao().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = :PCDFUNC", {{"PCDFUNC", func}}).asString());
}

// The panel must be enabled before the callers put the focus in the customer box, because a box
// inside a disabled panel cannot take it.
void TFrmOrcamento::EntraEdicao() {
  Editando = true;
  Panel_Dados->setEnabled(true);
  for (QPushButton* b : {Inserir, BT_INSERIR_CONSULTA, Imprimir, Exportar, Alterar, Deletar}) b->setEnabled(false);
  for (QPushButton* b : {Gravar, Cancelar}) b->setEnabled(true);
  MostraAtalhos();
}

// Alter and delete stay enabled with an empty list and answer with a message; printing and export
// are switched off instead. Clearing Alterando here means that a caller who still needs it must
// read it first.
void TFrmOrcamento::EntraNavegacao() {
  Editando = false;
  Alterando = false;
  Panel_Dados->setEnabled(false);
  const bool temQuotes = Tb_Orcamento.Active() && !Tb_Orcamento.IsEmpty();
  for (QPushButton* b : {Inserir, BT_INSERIR_CONSULTA, Alterar, Deletar}) b->setEnabled(true);
  for (QPushButton* b : {Imprimir, Exportar}) b->setEnabled(temQuotes);
  for (QPushButton* b : {Gravar, Cancelar}) b->setEnabled(false);
  MostraAtalhos();
}

void TFrmOrcamento::MostraAtalhos() {
  // The panels are made again only when what applies changed.
  const QStringList atalhos = AtalhosVisiveis();
  bool iguais = StatusBar1->panelCount() == atalhos.size();
  for (int i = 0; iguais && i < atalhos.size(); ++i) iguais = StatusBar1->panelText(i) == atalhos[i];
  if (!iguais) StatusBar1->setPanels(atalhos);
}

// These texts only describe the keys. The work is done in formKeyDown, so a key changed there must
// be changed here too.
QStringList TFrmOrcamento::AtalhosVisiveis() const {
  if (!Editando)
    return {QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F6> Deletar"),
            QStringLiteral("<F12> Imprimir")};
  QStringList r{QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar"), QStringLiteral("<F9> Gerar Pedido")};
  if (Grid_RelacaoProd->hasFocusInGrid())
    r << QStringLiteral("<Ctrl + Del> Apagar Item") << QStringLiteral("<Ctrl + Enter> Totais")
      << QStringLiteral("<Insert> Produto não Cadastrado");
  else
    r << QStringLiteral("<Ctrl + Enter> Produtos");
  return r;
}

// ---------------------------------------------------------------------------------------------
// New, alter, save, cancel, delete

void TFrmOrcamento::EmEdicao(plat::ClientDataSet& ds) {
  // Edit() is called only from the browse state: a row just appended must stay an insert, and one
  // already in edit keeps its entries.
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}

// Starts a new quote in memory. Its number comes from the database at once, before anything is
// stored, so the lines added from now on can carry it.
void TFrmOrcamento::AdicionarClick() {
  if (Editando) return;
  // 1. Editing on the maintenance tab.
  PageControl1->setActivePage(TabSheet_Manutencao);
  EntraEdicao();
  Alterando = false;
  // 2. A new header with its key.
  const int codigo = int(Conexao().execute("EXECUTE PROCEDURE INCREMENTA_ORCAMENTO").outputs["CODIGO"].asInt());
  Carregando = true;
  Tb_Orcamento.Append();
  auto& o = Tb_Orcamento;
  const QDate hoje = plat::Clock::Date();
  o.FieldByName(F("CDORCAMENTO")).SetAsInteger(codigo);
  o.FieldByName(F("DATA")).SetValue(hoje);
  o.FieldByName(F("HORA")).SetValue(plat::Clock::Time());
  // With a setting of 15, a quote made on 10 March is valid until 25 March. An absent or
  // unreadable setting gives 0 days, and the quote then expires on the day it is made.
  o.FieldByName(F("DATAVALIDADE")).SetValue(hoje.addDays(Config("VALIDADEORCAMENTO").toInt()));
  for (const char* c : {"VALORTOTAL", "VALORTOTALPRODUTOS", "DESCONTO", "VALORCDESC", "DESCONTOPRODUTOS"})
    o.FieldByName(F(c)).SetAsDecimal(Decimal());
  o.FieldByName(F("QUANTIDADEITENS")).SetAsInteger(0);
  // 6. The line discounts' kind.
  const bool percentual = Config("DESCONTO_VP_ITEM_ORC") == QLatin1String("P");
  // The kind is fixed in the header when the quote is created. A later change of the setting
  // affects new quotes only; stored ones go on being computed by their own letters.
  o.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).SetAsString(percentual ? QStringLiteral("VP") : QStringLiteral("VV"));
  // 3. The first on-account payment form, in description order.
  for (Tb_FormaPag.First(); !Tb_FormaPag.Eof(); Tb_FormaPag.Next())
    if (Tb_FormaPag.FieldByName(F("TIPO")).AsString().trimmed() == QLatin1String("N")) {
      o.FieldByName(F("CDFORMAPAG")).SetValue(Tb_FormaPag.FieldByName(F("CDFORMAPAG")).AsValue());
      break;
    }
  // 4. The salesman: the logged user's employee.
  LiberadoSuperSenha = false;
  o.FieldByName(F("CDFUNC")).SetAsInteger(CdFuncLogado);
  // Opening the lines for the new number clears those of the quote shown before; none exist yet
  // under this key.
  tb_ItensOrcamento.Close();
  tb_ItensOrcamento.ParamByName(QStringLiteral("PCDORCAMENTO")) = codigo;
  tb_ItensOrcamento.Open();
  EDIT_CLIENTE->clear();
  EDIT_REFERENCIA->clear();
  EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  ClienteEscolhido = 0;
  TextoClienteEscolhido.clear();
  TB_CLIENTE.Close();
  DescontoRecusado = DescontoInvalido = false;
  for (const char* c : {"DESCONTO", "DESCONTOUNIT"})
    if (plat::Field* f = tb_ItensOrcamento.FindField(F(c)))
      f->SetDisplayFormat(percentual ? QStringLiteral("##0.00%") : QStringLiteral("#,##0.00"));
  // Runs after the payment form is in the header, because its TIPO decides the rule for the terms.
  // Editando is already on, so this call may also fill or clear CDPRAZO.
  edit_formapagCloseUp();
  MostraVendedor();
  Carregando = false;
  // 5. The customer box; the totals.
  EDIT_CLIENTE->setFocus();
  // Brings the totals and their labels to zero for the new quote and clears ClienteMudou left over
  // from the previous one.
  RecalculaTotais();
  AtualizaTitulo();
}

// Opens the current quote for editing. Lines and boxes are loaded while Editando is still off, and
// that order matters: in edit, the load would run the rule of the payment form, which can replace
// the stored term with the first one of a fresh list. The entry of edit mode therefore comes after
// the load.
void TFrmOrcamento::AlterarClick() {
  // 1. Nothing listed.
  if (!Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  // 2. The header in edit, with the registered customer's current name.
  PageControl1->setActivePage(TabSheet_Manutencao);
  const int cliente = int(Tb_Orcamento.FieldByName(F("CDCLIENTE")).AsInteger());
  Tb_Orcamento.Edit();
  // The name is refreshed from the register. A quote for a typed customer, or for one no longer
  // registered, keeps the name stored with it.
  if (cliente != 0)
    if (auto nome = Conexao().queryOne("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE", {{"PCDCLIENTE", cliente}}))
      Tb_Orcamento.FieldByName(F("NOMECLIENTE")).SetValue((*nome)[0]);
  // 3. Lines and boxes from the header.
  Tb_OrcamentoAfterScroll();
  // 4. Editing a stored quote.
  EntraEdicao();
  Alterando = true;
  LiberadoSuperSenha = false;
  DescontoRecusado = DescontoInvalido = false;
  MostraVendedor();
  // 5. The customers of the box's name.
  ReabreClientesPorNome(EDIT_CLIENTE->text());
  tb_ItensOrcamento.First();
  // First() need not move the cursor when it is already on the first line, so the reference values
  // and the column locks of that line are set by a direct call.
  DepoisDeMudarLinha();
  EDIT_CLIENTE->setFocus();
}

// The dataset is filled with the customers whose name begins like the one in the box, and then
// placed on the chosen one: the later rules read the current row, not the whole list.
void TFrmOrcamento::ReabreClientesPorNome(const QString& Nome) {
  TB_CLIENTE.Close();
  TB_CLIENTE.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE NOME STARTING WITH :PNOME ORDER BY NOME"));
  TB_CLIENTE.ParamByName(QStringLiteral("PNOME")) = Nome;
  TB_CLIENTE.Open();
  // The chosen customer's row supplies the discount settings and the situation.
  if (ClienteEscolhido != 0) TB_CLIENTE.Locate(F("CDCLIENTE"), ClienteEscolhido);
}

void TFrmOrcamento::ReabreCliente(int CdCliente) {
  TB_CLIENTE.Close();
  TB_CLIENTE.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
  TB_CLIENTE.ParamByName(QStringLiteral("PCDCLIENTE")) = CdCliente;
  TB_CLIENTE.Open();
}

// Returns true only when the quote is stored, and the window is then back in browse mode. When it
// returns false during an edit, the edit goes on with the entries still in the datasets, which is
// what the conversion and the user's next attempt rely on.
bool TFrmOrcamento::GravarClick() {
  if (!Editando) return false;
  // The save's reads (the products of the lines, the customer by his name) and its writes in one
  // unit; a refusal before the writes leaves it without a commit, which stores nothing.
  std::optional<plat::TransactionScope> unidade;
  unidade.emplace(Conexao());
  TEmLeitura leitura(*this);
  // The controls follow the datasets once, when the save is over.
  struct TSemControles {
    // The destructor switches the controls on again at every return, so a refusal does not leave
    // the grids frozen.
    std::vector<plat::ClientDataSet*> ds;
    ~TSemControles() {
      for (plat::ClientDataSet* d : ds) d->EnableControls();
    }
  } semControles{{&Tb_Orcamento, &tb_ItensOrcamento}};
  for (plat::ClientDataSet* d : semControles.ds) d->DisableControls();
  // 1. The exits of the customer box, the lines grid and the general discount.
  Gravando = true;
  // A save by shortcut does not move the focus, so the exits are run by hand for entries still
  // standing in a box. With Gravando on, the customer exit looks the name up exactly and does not
  // open the customer search.
  EDIT_CLIENTEExit();
  // The true argument drops an incomplete line of either kind. If it was the only one, the quote
  // is then empty and is refused below.
  PostaLinha(true);
  EDIT_DESCONTOExit();
  Gravando = false;
  // 2. What a quote needs (and the salesman: a quote without one is refused as well).
  auto& o = Tb_Orcamento;
  EmEdicao(o);
  // The flag is read once and cleared, so a refused general discount stops this save but not the
  // next one, which checks the discount anew.
  const bool invalido = DescontoInvalido;
  DescontoInvalido = false;
  if (o.FieldByName(F("CDFORMAPAG")).IsNull() || tb_ItensOrcamento.IsEmpty() || invalido ||
      o.FieldByName(F("CDFUNC")).IsNull() || o.FieldByName(F("CDFUNC")).AsInteger() == 0) {
    if (FrmPrincipal)
      FrmPrincipal->AvisoCamposObrigatorios(QString::fromUtf8(MsgOrcamento::CamposObrigatorios));
    else
      plat::ShowWarning(QStringLiteral("Preencha os campos! (") + QString::fromUtf8(MsgOrcamento::CamposObrigatorios) + QStringLiteral(")"));
    return false;
  }
  // 3. The header from the lines.
  o.FieldByName(F("NOMECLIENTE")).SetAsString(EDIT_CLIENTE->text());
  // An empty reference box is stored as null when the box is in use. When it is hidden and empty
  // the field is left alone, so a reference stored earlier survives a change of the setting.
  if (EDIT_REFERENCIA->isVisibleTo(this) || !EDIT_REFERENCIA->text().isEmpty())
    o.FieldByName(F("NUMREFERENCIA")).SetValue(EDIT_REFERENCIA->text().trimmed().isEmpty() ? plat::Value()
                                                                                              : plat::Value(EDIT_REFERENCIA->text().trimmed()));
  const bool percentual = o.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).AsString().mid(1, 1) == QLatin1String("P");
  Decimal produtos, descontos, pesoBruto, pesoLiq;
  int linhas = 0;
  SuprimeEventosItens = true;
  auto& l = tb_ItensOrcamento;
  l.DisableControls();
  // One walk does four things: it counts the lines, sums gross values and discounts, sums the
  // weights, and writes into each line what depends on the moment of saving.
  for (l.First(); !l.Eof(); l.Next()) {
    ++linhas;
    const Decimal total = l.FieldByName(F("VALORTOTAL")).AsDecimal();
    const Decimal q = l.FieldByName(F("QUANTIDADE")).AsDecimal();
    produtos += total;
    // In percentage mode DESCONTO is not an amount of money, so the discount is taken as gross
    // minus net: a line of 200.00 that nets 180.00 adds 20.00. In value mode the field is added as
    // it is.
    descontos += percentual ? total - l.FieldByName(F("VALORCDESC")).AsDecimal() : l.FieldByName(F("DESCONTO")).AsDecimal();
    l.Edit();
    // Keeps the smaller of the quantity and the expected stock: 5 asked with 3 in stock stores 3,
    // 5 asked with 8 in stock stores 5. A typed line has no stock and stores its own quantity.
    Decimal disponivel = q;
    if (!l.FieldByName(F("CDPRODUTO")).IsNull()) {
      const Decimal estoque = EstoqueDoProduto(int(l.FieldByName(F("CDPRODUTO")).AsInteger()));
      if (q >= estoque) disponivel = estoque;
    }
    l.FieldByName(F("ESTOQUEDISPONIVEL")).SetAsDecimal(disponivel);
    // A master user who saves a line marked for a larger discount thereby accepts it. That S later
    // locks the line's discount and the quote's customer for users who are not masters; see
    // AjustaColunasEditaveis and EDIT_CLIENTEChange.
    if (l.FieldByName(F("TENTARDESCONTOMAIOR")).AsString() == QLatin1String("S") && UsuarioMasterOrcamento())
      l.FieldByName(F("ACEITODESCONTOMAIOR")).SetAsString(QStringLiteral("S"));
    pesoBruto += l.FieldByName(F("PESOUNITARIOBRUTO")).AsDecimal() * q;
    pesoLiq += l.FieldByName(F("PESOUNITARIOLIQ")).AsDecimal() * q;
    l.Post();
  }
  l.EnableControls();
  SuprimeEventosItens = false;
  EmEdicao(o);
  // The weights are rounded to two places only here, after the summing, so the rounding of single
  // lines does not add up.
  o.FieldByName(F("PESOTOTALBRUTO")).SetAsDecimal(ACentavos(pesoBruto));
  o.FieldByName(F("PESOTOTALLIQ")).SetAsDecimal(ACentavos(pesoLiq));
  // 4. Percentage, number of lines, the two sums.
  o.FieldByName(F("PORCENTAGEM_DESCONTO")).SetAsFloat(ValorDaCaixa(EDIT_PORCENTAGEM).value_or(Decimal()).toDouble());
  o.FieldByName(F("QUANTIDADEITENS")).SetAsInteger(linhas);
  o.FieldByName(F("VALORTOTALPRODUTOS")).SetAsDecimal(produtos);
  o.FieldByName(F("DESCONTOPRODUTOS")).SetAsDecimal(descontos);
  // Posting only places the row among the pending changes of the dataset; the database is written
  // by the apply that follows.
  o.Post();
  // 5-6. Header, lines and the removed lines in one transaction; the browse state only after it.
  TResultadoGravacao r;
  QString motivo;
  try {
    // A failure can come back as a result or as an exception, and both end in the same warning
    // below. The unit is committed only on a good result, so header, new lines and removed lines
    // are stored together or not at all.
    r = AplicaEmUmaTransacao(Conexao(), {&Tb_Orcamento, &tb_ItensOrcamento});
    if (r.ok())
      unidade->commit();
    else
      motivo = MotivoFalhaGravacao(r.Resultado);
  } catch (const plat::DbError& e) {
    r.Resultado.errorCount = 1;
    motivo = QString::fromUtf8(e.what());
  }
  // The unit is closed before the message, so no transaction stays open while the warning waits
  // for the user.
  unidade.reset();
  if (!r.ok()) {
    plat::ShowWarning(MensagemFalhaGravacao + QLatin1Char('\r') + motivo);
    return false;
  }
  const int numero = int(o.FieldByName(F("CDORCAMENTO")).AsInteger());
  EntraNavegacao();
  // The cursor should end on the quote just saved. If it stands elsewhere the quote is searched by
  // its number, and the last row is the fallback when it is not in the list.
  if (Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsInteger() != numero && !Tb_Orcamento.Locate(F("CDORCAMENTO"), numero))
    Tb_Orcamento.Last();
  AtualizaTitulo();
  return true;
}

void TFrmOrcamento::CancelarClick() {
  if (!Editando) return;
  // Cleared before anything is undone: the scroll handlers test it, and the lines about to be
  // dropped must not be checked or recomputed on the way.
  Editando = false;
  if (tb_ItensOrcamento.State() != plat::DataSetState::Browse) tb_ItensOrcamento.Cancel();
  // The entries go, a stored line deleted during the edit included.
  tb_ItensOrcamento.CancelUpdates();
  // Read before EntraNavegacao, which clears Alterando; afterwards a cancelled new quote could not
  // be told from a cancelled change.
  const bool novo = !Alterando;
  if (Tb_Orcamento.State() != plat::DataSetState::Browse) Tb_Orcamento.Cancel();
  Tb_Orcamento.CancelUpdates();
  if (novo) EDIT_CLIENTE->clear();
  EntraNavegacao();
  // Reads the lines and boxes again for the quote that is current after the undo, since the boxes
  // still hold the cancelled entries.
  Tb_OrcamentoAfterScroll();
  if (PageControl1->activePage() == TabSheet_Consulta) edit_Numero->setFocus();
}

void TFrmOrcamento::DeletarClick() {
  if (Editando) return;
  if (!Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio !!!"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar este orçamento?"))) return;
  // The header alone: the database removes the lines with it.
  Tb_Orcamento.Delete();
  // Unlike the removal of a line, which waits for the save, the removal of a quote is written to
  // the database at once.
  GravaAlteracoes(Tb_Orcamento);
  Tb_OrcamentoAfterScroll();
  EntraNavegacao();
}

void TFrmOrcamento::SairClick() { close(); }

void TFrmOrcamento::formCloseQuery(bool& CanClose) {
  // The question comes only when there are lines to lose; a quote without lines is cancelled
  // unasked. During a conversion it is left out as well. Whatever the path, an edit still open is
  // cancelled before the window goes.
  if (Editando && !Convertendo && tb_ItensOrcamento.Active() && !tb_ItensOrcamento.IsEmpty()) {
    CanClose = plat::AskYesNo(
        QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES feitas ?"));
    if (!CanClose) return;
  }
  if (Editando) CancelarClick();
}

void TFrmOrcamento::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
  // The panel of open quotes shows again (not after a conversion).
  if (PainelOrcamentoAtivo && !Convertendo && FrmPrincipal) FrmPrincipal->Orcamentos_em_AbertoClick();
}

// ---------------------------------------------------------------------------------------------
// Customer

void TFrmOrcamento::EDIT_CLIENTEEnter() { TextoClienteEntrada = EDIT_CLIENTE->text(); }

// The cast is needed because the search moves the cursor of the dataset. The bookmark puts it
// back, so the caller sees no change, and the loop stops at the first accepted line.
bool TFrmOrcamento::TemLinhaDecidida() const {
  auto& l = const_cast<plat::ClientDataSet&>(tb_ItensOrcamento);
  if (!l.Active() || l.IsEmpty()) return false;
  bool achou = false;
  const auto marca = l.GetBookmark();
  SuprimeEventosItens = true;
  for (l.First(); !l.Eof() && !achou; l.Next())
    achou = l.FieldByName(F("ACEITODESCONTOMAIOR")).AsString() == QLatin1String("S");
  l.GotoBookmark(marca);
  SuprimeEventosItens = false;
  return achou;
}

// Tells whether the customer may change. A larger discount was accepted for this customer, so once
// a line carries that S only a master user may put another one in the quote; for others the stored
// name returns to the box and the answer is false. Calls made while the code loads a quote pass
// unchecked.
bool TFrmOrcamento::EDIT_CLIENTEChange() {
  if (Carregando || !Editando) return true;
  if (!UsuarioMasterOrcamento() && TemLinhaDecidida()) {
    plat::ShowWarning(QString::fromUtf8(MsgOrcamento::ClienteAlteradoAdministrador));
    Carregando = true;
    EDIT_CLIENTE->setText(Tb_Orcamento.FieldByName(F("NOMECLIENTE")).AsString());
    Carregando = false;
    return false;
  }
  return true;
}

// Lets the user pick a registered customer, starting from the text in the box. A result of 0 means
// nothing was picked, and dataset, header and box stay as they are. The name comes back in the
// global NomeClienteEscolhido.
void TFrmOrcamento::EscolheCliente() {
  const bool ja = TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty() && !EDIT_CLIENTE->text().isEmpty();
  const int cd = EscolheClienteImportar(EDIT_CLIENTE->text(), ja);
  if (cd == 0) return;
  const bool mudou = cd != ClienteEscolhido;
  ClienteEscolhido = cd;
  ReabreCliente(cd);
  Carregando = true;
  EDIT_CLIENTE->setText(NomeClienteEscolhido);
  Carregando = false;
  EmEdicao(Tb_Orcamento);
  Tb_Orcamento.FieldByName(F("CDCLIENTE")).SetAsInteger(cd);
  Tb_Orcamento.FieldByName(F("NOMECLIENTE")).SetAsString(NomeClienteEscolhido);
  TextoClienteEscolhido = EDIT_CLIENTE->text();
  // Discount settings belong to the customer, so a different one makes each line be computed
  // again. Picking the same customer once more costs nothing.
  if (mudou) {
    ClienteMudou = true;
    RecalculaTotais();
  }
  AtualizaTitulo();
}

// A changed name goes through the permission check and then to the customer search. An unchanged
// or empty one leads on to the lines, and a quote without lines starts its first one at once.
void TFrmOrcamento::EDIT_CLIENTEKeyPressEnter() {
  if (!Editando) return;
  const QString t = EDIT_CLIENTE->text();
  if (!t.isEmpty() && t != TextoClienteEscolhido) {
    if (!EDIT_CLIENTEChange()) return;
    EscolheCliente();
    return;
  }
  // On to the lines; a quote without lines gets its first registered line.
  Grid_RelacaoProd->setFocus();
  if (tb_ItensOrcamento.IsEmpty()) {
    NovaLinhaCadastrada = true;
    NovaLinha();
  }
}

// Settles what the name in the box stands for. An empty box removes the customer; the name of the
// last choice keeps it, or is looked up when no customer is loaded; another text opens the
// customer search. During a save that search must not appear, so the name is looked up exactly,
// and one not found is stored as a typed name without CDCLIENTE.
void TFrmOrcamento::EDIT_CLIENTEExit() {
  if (!Editando) return;
  const QString t = EDIT_CLIENTE->text();
  // Compared with the text the box had on entry, which EDIT_CLIENTEEnter keeps, and not with the
  // last choice: this decides whether the lines are computed again at the end.
  const bool mudou = t != TextoClienteEntrada;
  if (mudou && !EDIT_CLIENTEChange()) return;
  EmEdicao(Tb_Orcamento);
  if (t.isEmpty()) {
    Tb_Orcamento.FieldByName(F("NOMECLIENTE")).Clear();
    Tb_Orcamento.FieldByName(F("CDCLIENTE")).Clear();
    if (ClienteEscolhido != 0) ClienteMudou = true;
    ClienteEscolhido = 0;
    TB_CLIENTE.Close();
  } else if (t == TextoClienteEscolhido) {
    // The name of the last choice: a registered customer by that exact name, else a typed one.
    if (ClienteEscolhido == 0 || !TB_CLIENTE.Active() || TB_CLIENTE.IsEmpty()) {
      const auto r = Conexao().queryOne("SELECT CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "PNOME"), {{"PNOME", t}});
      const int cd = r ? int((*r)[0].asInt()) : 0;
      if (cd != ClienteEscolhido) ClienteMudou = true;
      ClienteEscolhido = cd;
      if (cd != 0) ReabreCliente(cd);
    }
  } else if (!Gravando) {
    EscolheCliente();
  }
  if (t != TextoClienteEscolhido && !t.isEmpty() && Gravando) {
    // A name typed and saved without a choice: looked up by its exact name.
    const auto r = Conexao().queryOne("SELECT CDCLIENTE FROM CLIENTE WHERE " + plat::SqlSameText("NOME", "PNOME"), {{"PNOME", t}});
    ClienteEscolhido = r ? int((*r)[0].asInt()) : 0;
    if (ClienteEscolhido != 0) ReabreCliente(ClienteEscolhido);
  }
  if (ClienteEscolhido == 0)
    Tb_Orcamento.FieldByName(F("CDCLIENTE")).Clear();
  else
    Tb_Orcamento.FieldByName(F("CDCLIENTE")).SetAsInteger(ClienteEscolhido);
  if (!t.isEmpty()) Tb_Orcamento.FieldByName(F("NOMECLIENTE")).SetAsString(t);
  AtualizaTitulo();
  // A changed customer recomputes every line; otherwise the totals follow the lines as they are.
  if (mudou) {
    ClienteMudou = true;
    RecalculaTotais();
  } else {
    SomaTotais();
  }
  // The accepted text becomes the new reference, so a second exit without typing, as when the save
  // runs this method again, only sums the lines.
  TextoClienteEntrada = t;
}

// Rebuilds the header totals from the lines as they stand, without computing any line anew;
// RecalculaTotais is the one that does that. The general discount is taken over from the header.
void TFrmOrcamento::SomaTotais() {
  auto& l = tb_ItensOrcamento;
  if (!Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) return;
  std::vector<TLinhaPedido> linhas;
  if (l.Active() && !l.IsEmpty()) {
    if (l.State() != plat::DataSetState::Browse) PostaLinha(false);
    const auto marca = l.GetBookmark();
    SuprimeEventosItens = true;
    l.DisableControls();
    for (l.First(); !l.Eof(); l.Next()) linhas.push_back(LeLinhaPedido(l));
    if (l.BookmarkValid(marca)) l.GotoBookmark(marca);
    l.EnableControls();
    SuprimeEventosItens = false;
  }
  DefineTotais(TotaisDoOrcamento(linhas, Tb_Orcamento.FieldByName(F("DESCONTO")).AsDecimal()));
}

// ---------------------------------------------------------------------------------------------
// Payment form and terms

void TFrmOrcamento::edit_formapagCloseUp() {
  // The four flags start false, so a quote without a payment form, or with one that is not found,
  // leaves them all off. They are tested by letter, as TIPO may contain more than one.
  FormaD = FormaX = FormaN = FormaC = false;
  if (!Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) {
    EDIT_PRAZO->setEnabled(true);
    return;
  }
  const plat::Value forma = Tb_Orcamento.FieldByName(F("CDFORMAPAG")).AsValue();
  QString tipo;
  if (!forma.isNull() && Tb_FormaPag.Locate(F("CDFORMAPAG"), forma)) tipo = Tb_FormaPag.FieldByName(F("TIPO")).AsString().trimmed();
  FormaD = tipo.contains(QLatin1Char('D'));
  FormaX = tipo.contains(QLatin1Char('X'));
  FormaN = tipo.contains(QLatin1Char('N'));
  FormaC = tipo.contains(QLatin1Char('C'));
  // While browsing only the flags are wanted. Going further would put the header in edit and
  // change the term of a quote that is merely being looked at.
  if (!Editando) return;
  // The type of the payment form decides the term: none at all, the fixed A FATURAR term, a choice
  // among those the total allows, or a choice left as it is. The box is locked in the first two
  // cases, since there is nothing to choose.
  switch (RegraPrazoDoTipo(tipo)) {
    case TRegraPrazo::SemPrazo:
      EmEdicao(Tb_Orcamento);
      Tb_Orcamento.FieldByName(F("CDPRAZO")).Clear();
      EDIT_PRAZO->setEnabled(false);
      break;
    case TRegraPrazo::AFaturar:
      CarregaPrazos(true);
      EDIT_PRAZO->setEnabled(false);
      break;
    case TRegraPrazo::PorValor:
      CarregaPrazos(false);
      EDIT_PRAZO->setEnabled(true);
      break;
    case TRegraPrazo::Livre: EDIT_PRAZO->setEnabled(true); break;
  }
}

// Loads the terms that apply and puts the first of them in the header, or none when the list is
// empty. By value, only terms whose minimum is within the net total are offered: with a total of
// 150.00 a term with a minimum of 100.00 appears and one of 200.00 does not. The A FATURAR term is
// recognised by its description, so it must keep that exact text in the table.
void TFrmOrcamento::CarregaPrazos(bool AFaturar) {
  TB_PrazoPgto.Close();
  if (AFaturar) {
    TB_PrazoPgto.SetCommandText(QStringLiteral(
        "SELECT CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS FROM PRAZOSPGTO WHERE DESCRICAO = 'A FATURAR'"));
  } else {
    TB_PrazoPgto.SetCommandText(QStringLiteral(
        "SELECT CDPRAZO, DESCRICAO, VALORMIN, QUANTPARCELAS, DIAS FROM PRAZOSPGTO WHERE VALORMIN <= :PVALOR AND "
        "DESCRICAO <> 'A FATURAR' ORDER BY QUANTPARCELAS, CDPRAZO"));
    TB_PrazoPgto.ParamByName(QStringLiteral("PVALOR")) = Tb_Orcamento.FieldByName(F("VALORCDESC")).AsDecimal();
  }
  TB_PrazoPgto.Open();
  EmEdicao(Tb_Orcamento);
  if (TB_PrazoPgto.IsEmpty())
    Tb_Orcamento.FieldByName(F("CDPRAZO")).Clear();
  else
    Tb_Orcamento.FieldByName(F("CDPRAZO")).SetValue(TB_PrazoPgto.FieldByName(F("CDPRAZO")).AsValue());
}

// The net total may have changed since the terms were last loaded, so the list is read again when
// the user enters the box.
void TFrmOrcamento::EDIT_PRAZOEnter() {
  if (Editando) CarregaPrazos(false);
}

// ---------------------------------------------------------------------------------------------
// Lines

bool TFrmOrcamento::UsuarioMasterOrcamento() const { return ::UsuarioMaster == QLatin1String("S"); }

// The tests are for null, not for zero, so a line with a total of 0.00 is complete. A line counts
// as typed only with an N in CADASTRADO; any other content, null included, makes it a registered
// one that needs a product.
bool TFrmOrcamento::LinhaCompleta() const {
  const auto& l = tb_ItensOrcamento;
  const bool cadastrada = l.FieldByName(F("CADASTRADO")).AsString() != QLatin1String("N");
  if (l.FieldByName(F("QUANTIDADE")).IsNull() || l.FieldByName(F("VALORTOTAL")).IsNull() ||
      l.FieldByName(F("DESCRICAO")).AsString().trimmed().isEmpty() || l.FieldByName(F("VALORCDESC")).IsNull())
    return false;
  return !(cadastrada && l.FieldByName(F("CDPRODUTO")).IsNull());
}

// The argument decides about an unfinished typed line. On leaving the grid it is dropped like any
// other incomplete line; with false it is posted as it is, and only an incomplete registered line
// is dropped. In the browse state there is nothing to post.
void TFrmOrcamento::PostaLinha(bool SaindoDaGrade) {
  auto& l = tb_ItensOrcamento;
  if (!l.Active() || l.State() == plat::DataSetState::Browse) return;
  const bool cadastrada = l.FieldByName(F("CADASTRADO")).AsString() != QLatin1String("N");
  if (!LinhaCompleta() && (SaindoDaGrade || cadastrada)) {
    // An incomplete line goes: cancelled when new, deleted when it was posted before.
    SuprimeEventosItens = true;
    if (l.State() == plat::DataSetState::Insert)
      l.Cancel();
    else
      l.Delete();
    SuprimeEventosItens = false;
    return;
  }
  // Reached by complete lines and by an unfinished typed one while the user stays in the grid.
  l.Post();
}

// Adds a line in one of two ways, chosen by NovaLinhaCadastrada: a registered line goes to the
// product search, a typed one to its own dialog. At the end of the typed way the flag returns to
// true, so the next line is a registered one unless asked otherwise.
void TFrmOrcamento::NovaLinha() {
  if (!Editando) return;
  auto& l = tb_ItensOrcamento;
  PostaLinha(false);
  SuprimeEventosItens = true;
  // The line gets its key from the database before it is stored. DepoisDeMudarLinha needs it to
  // find a refused line again, even one that exists only in memory.
  const int chave = int(Conexao().execute("EXECUTE PROCEDURE INCREMENTA_ITENSORCAMENTO").outputs["CODIGO"].asInt());
  l.Append();
  l.FieldByName(F("CDITEMORCAMENTO")).SetAsInteger(chave);
  l.FieldByName(F("CDORCAMENTO")).SetValue(Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsValue());
  l.FieldByName(F("DESCONTO")).SetAsDecimal(Decimal());
  l.FieldByName(F("DESCONTOUNIT")).SetAsDecimal(Decimal());
  l.FieldByName(F("QUANTIDADE")).SetAsDecimal(Decimal(1));
  l.FieldByName(F("CADASTRADO")).SetAsString(NovaLinhaCadastrada ? QStringLiteral("S") : QStringLiteral("N"));
  l.FieldByName(F("TENTARDESCONTOMAIOR")).SetAsString(QStringLiteral("N"));
  SuprimeEventosItens = false;
  QuantidadeAceita = Decimal();
  ProdutoAnterior = 0;
  QuantidadeAnterior = Decimal();
  AjustaColunasEditaveis();
  if (NovaLinhaCadastrada) {
    EscolheProdutoItem();
    return;
  }
  // A typed line: the dialog edits it.
  FormOrcamentoChamador = this;
  // Cleared before the dialog opens, so a true value afterwards comes from this dialog and not
  // from an earlier one.
  ProdutoNaoCadastradoGravado = false;
  auto* dialogo = new TFrmProdutoNaoCadastrado(Dts_ItensOrcamento);
  plat::ShowModal(dialogo);
  if (ProdutoNaoCadastradoGravado && l.Active() && !l.IsEmpty()) {
    EmEdicao(l);
    const Decimal q = l.FieldByName(F("QUANTIDADE")).AsDecimal();
    // For 3 units at 10.00 with a discount of 1.00 the total is 30.00, the net value 29.00 and the
    // net unit value 9.67. The test for a positive quantity below keeps the division away from
    // zero.
    const Decimal total = ACentavos(q * l.FieldByName(F("VALORUNITARIO")).AsDecimal());
    l.FieldByName(F("VALORTOTAL")).SetAsDecimal(total);
    const Decimal liquido = total - l.FieldByName(F("DESCONTO")).AsDecimal();
    l.FieldByName(F("VALORCDESC")).SetAsDecimal(liquido);
    if (q > 0) l.FieldByName(F("VALORUNITARIOCDESC")).SetAsDecimal(liquido.divide(q, 2, plat::Rounding::HalfAwayFromZero));
    l.Post();
    // Into the header totals, then computed as any line.
    TTotaisOrcamento t = Totais();
    // The line has to be in the totals before RecalculaItem runs, because that method first takes
    // the line's present values out. Without this step they would be subtracted though they had
    // never been added.
    PoeLinhaNosTotais(t, LeLinhaPedido(l));
    DefineTotais(t);
    RecalculaItem();
    ProdutoNaoCadastradoGravado = false;
    FocaColuna(6);
  }
  NovaLinhaCadastrada = true;
}

void TFrmOrcamento::InsereProdutoNaoCadastrado() {
  if (!Editando) return;
  auto& l = tb_ItensOrcamento;
  if (l.State() != plat::DataSetState::Browse) {
    SuprimeEventosItens = true;
    l.Cancel();
    SuprimeEventosItens = false;
  }
  FocaColuna(0);
  // Set right before NovaLinha, which reads it to choose the typed way.
  NovaLinhaCadastrada = false;
  NovaLinha();
}

// Talks to the product search through globals: the current product and the kind of stock go in,
// and the chosen product comes back in the variables ending in Escolhido. A line that already has
// a product keeps it when nothing is chosen.
void TFrmOrcamento::EscolheProdutoItem() {
  auto& l = tb_ItensOrcamento;
  if (!Editando || !l.Active()) return;
  ProdutoAnterior = int(l.FieldByName(F("CDPRODUTO")).AsInteger());
  QuantidadeAnterior = l.FieldByName(F("QUANTIDADE")).AsDecimal();
  CdProdutoAtual = ProdutoAnterior;
  TipoEstoqueVenda = QStringLiteral("D");
  // On only around the search, so that later searches opened from elsewhere do not inherit this
  // window's kind of stock.
  TipoEstoqueVendaDefinido = 1;
  LinhaEstoqueMedio = 0;
  EscolheProdutoPeloSeletor();
  TipoEstoqueVendaDefinido = 0;
  if (CdProdutoEscolhido == 0) {
    // Nothing chosen on a line without product: the line goes.
    if (l.FieldByName(F("CDPRODUTO")).IsNull()) {
      SuprimeEventosItens = true;
      if (l.State() == plat::DataSetState::Insert)
        l.Cancel();
      else if (!l.IsEmpty())
        l.Delete();
      SuprimeEventosItens = false;
    }
    return;
  }
  EmEdicao(l);
  l.FieldByName(F("CDPRODUTO")).SetAsInteger(CdProdutoEscolhido);
  l.FieldByName(F("VALORUNITARIO")).SetAsDecimal(PrecoVendaProdutoEscolhido);
  l.FieldByName(F("DESCRICAO")).SetAsString(Esquerda(DescProdutoEscolhido, 50));
  l.FieldByName(F("NUMORIGINAL")).SetAsString(Esquerda(NumOriginalProdutoEscolhido, 18));
  if (plat::Field* f = l.FindField(F("LOCALIZACAO"))) f->SetAsString(LocalizacaoProdutoEscolhido);
  l.FieldByName(F("PESOUNITARIOBRUTO")).SetAsDecimal(PesoBrutoProdutoEscolhido);
  l.FieldByName(F("PESOUNITARIOLIQ")).SetAsDecimal(PesoLiqProdutoEscolhido);
  // From here on the order counts: the column locks need CADASTRADO, and ConfereEstoqueItem needs
  // the product and price written above to compute the line.
  AjustaColunasEditaveis();
  ConfereEstoqueItem();
  // The user lands on the price when the setting lets him change it, otherwise on the quantity.
  FocaColuna(Config("PRECO_ITEMPV_LIBERADO") == QLatin1String("S") ? 2 : 3);
  if (l.State() != plat::DataSetState::Browse && LinhaCompleta()) l.Post();
  ProdutoAnterior = CdProdutoEscolhido;
  QuantidadeAnterior = l.FieldByName(F("QUANTIDADE")).AsDecimal();
}

// Computes and posts the line, then compares it with the stock. QuantidadeAceita moves only when
// the stock covers the quantity: with 8 in stock, 5 becomes the accepted quantity, while 10
// returns false and leaves the previous one. That value is what a quantity of zero is later
// replaced with.
bool TFrmOrcamento::ConfereEstoqueItem() {
  auto& l = tb_ItensOrcamento;
  RecalculaItem();
  const Decimal estoque = EstoqueDoProduto(int(l.FieldByName(F("CDPRODUTO")).AsInteger()));
  if (!LinhaInvalida && l.State() != plat::DataSetState::Browse && LinhaCompleta()) l.Post();
  const Decimal q = l.FieldByName(F("QUANTIDADE")).AsDecimal();
  if (q <= estoque) {
    QuantidadeAceita = q;
    return true;
  }
  // A quote may ask for more than the stock: the conversion deals with it.
  return false;
}

// Shows the warning and moves to the column the calculation asks for, and tells whether the line
// may be posted. The focus moves after the warning is closed.
bool TFrmOrcamento::MostraResultado(const TResultadoCalculoLinha& R) {
  if (!R.Aviso.isEmpty()) plat::ShowWarning(R.Aviso);
  if (R.Foco == TColunaFoco::Quantidade) FocaColuna(3);
  if (R.Foco == TColunaFoco::DescontoUnitario) FocaColuna(4);
  return R.Posta;
}

// Computes the current line: its fields are read into a struct, CalculaItemOrcamento changes the
// struct, and the result is written back. It neither posts the line nor touches the header totals;
// RecalculaItem and RecalculaTotais take care of that around it. During a full recompute it shows
// no messages.
void TFrmOrcamento::CalculaItem() {
  auto& l = tb_ItensOrcamento;
  if (!l.Active() || l.IsEmpty()) return;
  EmEdicao(l);
  TLinhaPedido linha = LeLinhaPedido(l);
  const bool cadastrada = l.FieldByName(F("CADASTRADO")).AsString() != QLatin1String("N");
  // A typed line has no product to read, so it is computed with empty price data.
  const TProdutoPreco produto = cadastrada ? PrecoDoProduto(linha.CDPRODUTO) : TProdutoPreco();
  TEstadoCalculoLinha e;
  e.Master = UsuarioMasterOrcamento();
  e.OrdemTemLinhas = !l.IsEmpty();
  e.RecalculoCompleto = Recalculando;
  e.ProdutoAnterior = ProdutoAnterior;
  e.QuantidadeAnterior = QuantidadeAnterior;
  e.ClienteMudou = ClienteMudou;
  const TResultadoCalculoLinha r =
      CalculaItemOrcamento(linha, cadastrada, produto, ClienteDesconto(),
                           Tb_Orcamento.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).AsString(), ConfigPreco(), e);
  LinhaInvalida = e.LinhaInvalida;
  // In a full recompute the mark has to stay on for the lines still to come; RecalculaTotais
  // clears it after the last one.
  if (!Recalculando) ClienteMudou = e.ClienteMudou;
  GravaLinhaPedido(linha, l);
  if (!Recalculando) MostraResultado(r);
}

// A copy of the header's totals to be changed and handed back to DefineTotais. DescontoTotal is
// the exception: it is kept in the window and not in the header. Without a quote the defaults of
// the struct come back.
TTotaisOrcamento TFrmOrcamento::Totais() const {
  TTotaisOrcamento t;
  const auto& o = Tb_Orcamento;
  if (!o.Active() || o.IsEmpty()) return t;
  t.VALORTOTAL = o.FieldByName(F("VALORTOTAL")).AsDecimal();
  t.VALORTOTALPRODUTOS = o.FieldByName(F("VALORTOTALPRODUTOS")).AsDecimal();
  t.DESCONTO = o.FieldByName(F("DESCONTO")).AsDecimal();
  t.VALORCDESC = o.FieldByName(F("VALORCDESC")).AsDecimal();
  t.DESCONTOPRODUTOS = o.FieldByName(F("DESCONTOPRODUTOS")).AsDecimal();
  t.DescontoTotal = DescontoTotal;
  return t;
}

// The counterpart of Totais(): it writes the whole set at once and refreshes the labels. It puts
// the header in edit, so it belongs to editing and not to browsing.
void TFrmOrcamento::DefineTotais(const TTotaisOrcamento& T) {
  auto& o = Tb_Orcamento;
  EmEdicao(o);
  o.FieldByName(F("VALORTOTAL")).SetAsDecimal(T.VALORTOTAL);
  o.FieldByName(F("VALORTOTALPRODUTOS")).SetAsDecimal(T.VALORTOTALPRODUTOS);
  o.FieldByName(F("DESCONTO")).SetAsDecimal(T.DESCONTO);
  o.FieldByName(F("VALORCDESC")).SetAsDecimal(T.VALORCDESC);
  o.FieldByName(F("DESCONTOPRODUTOS")).SetAsDecimal(T.DESCONTOPRODUTOS);
  DescontoTotal = T.DescontoTotal;
  MostraTotais();
}

void TFrmOrcamento::RecalculaItem() {
  auto& l = tb_ItensOrcamento;
  if (!l.Active() || l.IsEmpty()) return;
  TTotaisOrcamento t = Totais();
  TiraLinhaDosTotais(t, LeLinhaPedido(l));
  CalculaItem();
  PoeLinhaNosTotais(t, LeLinhaPedido(l));
  DefineTotais(t);
  EmEdicao(Tb_Orcamento);
  Tb_Orcamento.FieldByName(F("QUANTIDADEITENS")).SetAsInteger(l.RecordCount());
}

// Computes each line again and builds the totals from nothing, as is needed when the customer
// changes. The data are read once for the whole walk, messages are off, and the line in edit is
// settled first so that the bookmark is taken on a row that stays.
void TFrmOrcamento::RecalculaTotais() {
  auto& l = tb_ItensOrcamento;
  if (!Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) return;
  TEmLeitura leitura(*this);
  MensagensLigadas = false;
  Recalculando = true;
  std::vector<TLinhaPedido> linhas;
  if (l.Active() && !l.IsEmpty()) {
    if (l.State() != plat::DataSetState::Browse) PostaLinha(false);
    const auto marca = l.GetBookmark();
    SuprimeEventosItens = true;
    l.DisableControls();
    for (l.First(); !l.Eof(); l.Next()) {
      // Each line is compared with its own product and quantity, so the calculation does not take
      // it for one whose product or quantity has just changed.
      ProdutoAnterior = int(l.FieldByName(F("CDPRODUTO")).AsInteger());
      QuantidadeAnterior = l.FieldByName(F("QUANTIDADE")).AsDecimal();
      CalculaItem();
      if (l.State() != plat::DataSetState::Browse) l.Post();
      linhas.push_back(LeLinhaPedido(l));
    }
    if (l.BookmarkValid(marca)) l.GotoBookmark(marca);
    l.EnableControls();
    SuprimeEventosItens = false;
  }
  // The general discount is the only figure taken from the header; the sums come from the lines
  // just computed, so nothing of the earlier step-by-step updates remains in them.
  TTotaisOrcamento t = TotaisDoOrcamento(linhas, Tb_Orcamento.FieldByName(F("DESCONTO")).AsDecimal());
  DefineTotais(t);
  MensagensLigadas = true;
  Recalculando = false;
  ClienteMudou = false;
}

void TFrmOrcamento::PopupMenuItensPopup() {
  const bool naGrade = Grid_RelacaoProd->hasFocusInGrid();
  ApagarEsteItem->setEnabled(naGrade && Editando && tb_ItensOrcamento.Active() && !tb_ItensOrcamento.IsEmpty());
  InserirProdutoNaoCadastrado->setVisible(naGrade);
  InserirProdutoNaoCadastrado->setEnabled(Editando);
}

// Removes the current line from the quote being edited after a confirmation, and brings the
// totals, the number of lines and the reference values up to date.
void TFrmOrcamento::ApagaItem() {
  auto& l = tb_ItensOrcamento;
  if (!Editando || !l.Active() || l.IsEmpty()) return;
  if (!plat::AskYesNo(QString::fromUtf8(MsgOrcamento::DesejaDeletarProduto))) return;
  SuprimeEventosItens = true;
  TTotaisOrcamento t = Totais();
  // The values must be read before the removal: afterwards the dataset stands on another line, and
  // that one would be subtracted.
  TiraLinhaDosTotais(t, LeLinhaPedido(l));
  // The line leaves the window only: the save removes a stored one, a cancel gives it back.
  if (l.State() == plat::DataSetState::Insert)
    l.Cancel();
  else
    l.Delete();
  SuprimeEventosItens = false;
  DefineTotais(t);
  EmEdicao(Tb_Orcamento);
  Tb_Orcamento.FieldByName(F("QUANTIDADEITENS")).SetAsInteger(l.RecordCount());
  // The scroll handlers were off during the removal, so the line that is now current gets its
  // reference values and column locks here.
  DepoisDeMudarLinha();
}

// Moves the grid to a column of the same row without setting off the column exit, whose signal is
// blocked meanwhile. As that blocked handler would also have recorded the new column, colunaAtual_
// is set by hand.
void TFrmOrcamento::FocaColuna(int Coluna) {
  colunaAtual_ = Coluna;
  const QModelIndex atual = Grid_RelacaoProd->currentIndex();
  const int linha = atual.isValid() ? atual.row() : 0;
  if (Grid_RelacaoProd->model() && Grid_RelacaoProd->model()->rowCount() > 0) {
    QSignalBlocker bloqueio(Grid_RelacaoProd->selectionModel());
    Grid_RelacaoProd->setCurrentIndex(Grid_RelacaoProd->model()->index(linha, Coluna));
  }
}

// Applies the rules of the column being left and computes the line again. Typed lines have no
// product and return at once; their dialog and NovaLinha deal with them. Other columns have no
// rule and only post a complete line.
void TFrmOrcamento::Grid_RelacaoProdColExit(int Coluna) {
  auto& l = tb_ItensOrcamento;
  if (SuprimeEventosItens || !Editando || !l.Active() || l.IsEmpty() || l.FieldByName(F("CDPRODUTO")).IsNull()) return;
  EmEdicao(l);
  switch (Coluna) {
    case 2:
      if (Config("PRECO_ITEMPV_LIBERADO") == QLatin1String("S")) {
        // With a selling price of 10.00, a typed 9.00 goes back to 10.00 for an ordinary user but
        // stays for a master. A price of zero or less goes back for both.
        const Decimal venda = PrecoDoProduto(int(l.FieldByName(F("CDPRODUTO")).AsInteger())).PRECOVENDA;
        const Decimal preco = l.FieldByName(F("VALORUNITARIO")).AsDecimal();
        const char* aviso = nullptr;
        if (preco > 0 && preco < venda && !UsuarioMasterOrcamento())
          aviso = MsgOrcamento::PrecoMenorQueVenda;
        else if (preco <= 0)
          aviso = MsgOrcamento::PrecoZeroProduto;
        if (aviso) {
          plat::ShowWarning(QString::fromUtf8(aviso));
          l.FieldByName(F("VALORUNITARIO")).SetAsDecimal(venda);
          // The key is noted as well, so if the user is already moving to another line,
          // DepoisDeMudarLinha returns to this one.
          LinhaRetorno = int(l.FieldByName(F("CDITEMORCAMENTO")).AsInteger());
          FocaColuna(2);
        }
        RecalculaItem();
      }
      break;
    case 3:
      // A quantity of zero or less is replaced with the last accepted one. A larger quantity than
      // the stock is not refused here; see ConfereEstoqueItem.
      if (l.FieldByName(F("QUANTIDADE")).AsDecimal() > 0) {
        ConfereEstoqueItem();
      } else {
        plat::ShowWarning(QString::fromUtf8(MsgPreco::QuantidadeZero));
        l.FieldByName(F("QUANTIDADE")).SetAsDecimal(QuantidadeAceita);
        FocaColuna(3);
      }
      break;
    case 4: {
      EmEdicao(l);
      // The line discount follows from the unit discount: 1.25 on each of 3 units gives 3.75. A
      // negative result sets both fields to zero and keeps the user in the column.
      Decimal d = ACentavos(l.FieldByName(F("DESCONTOUNIT")).AsDecimal() * l.FieldByName(F("QUANTIDADE")).AsDecimal());
      if (d < 0) {
        d = 0;
        l.FieldByName(F("DESCONTOUNIT")).SetAsDecimal(Decimal());
        FocaColuna(4);
      }
      l.FieldByName(F("DESCONTO")).SetAsDecimal(d);
      RecalculaItem();
      break;
    }
    default: break;
  }
  if (l.State() != plat::DataSetState::Browse && LinhaCompleta()) l.Post();
}

// The check made when the user leaves a line, for the column he was in. It returns false, and
// notes the line's key for the way back, when an entry had to be replaced. While a customer change
// is pending it lets the move pass, since RecalculaTotais will compute the lines anyway.
bool TFrmOrcamento::AntesDeMudarLinha(int Coluna) {
  auto& l = tb_ItensOrcamento;
  if (SuprimeEventosItens || ClienteMudou || !l.Active() || l.IsEmpty() || l.FieldByName(F("CDPRODUTO")).IsNull())
    return true;
  EmEdicao(l);
  bool fica = false;
  if (Coluna == 3) {
    if (l.FieldByName(F("QUANTIDADE")).AsDecimal() > 0) {
      RecalculaItem();
    } else {
      plat::ShowWarning(QString::fromUtf8(MsgPreco::QuantidadeZero));
      l.FieldByName(F("QUANTIDADE")).SetAsDecimal(QuantidadeAceita);
      fica = true;
    }
  } else if (Coluna == 4) {
    // In value mode a discount that reaches the gross value is set to zero: on a line of 50.00,
    // 49.99 stays and 50.00 does not. In percentage mode the limit is 100.
    const bool percentual = Tb_Orcamento.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).AsString().mid(1, 1) == QLatin1String("P");
    const Decimal d = l.FieldByName(F("DESCONTO")).AsDecimal();
    const Decimal total = l.FieldByName(F("VALORTOTAL")).AsDecimal();
    bool zera = false;
    if (d < 0) {
      plat::ShowWarning(QString::fromUtf8(MsgPreco::DescontoNegativo));
      zera = true;
    } else if ((!percentual && d >= total) || (percentual && d >= 100)) {
      if (d >= total) plat::ShowWarning(QString::fromUtf8(MsgOrcamento::DescontoMaiorQueProduto));
      zera = true;
    }
    if (zera) {
      l.FieldByName(F("DESCONTO")).SetAsDecimal(Decimal());
      l.FieldByName(F("DESCONTOUNIT")).SetAsDecimal(Decimal());
      fica = true;
    }
    // Runs after a possible reset, so the net value and the header totals already reflect the
    // replaced discount.
    RecalculaItem();
  }
  if (fica) LinhaRetorno = int(l.FieldByName(F("CDITEMORCAMENTO")).AsInteger());
  if (l.State() != plat::DataSetState::Browse && LinhaCompleta()) l.Post();
  return !fica;
}

// Completes a change of line: it returns to a refused line if there is one, then remembers product
// and quantity, which the next calculation compares with to see what the user changed.
void TFrmOrcamento::DepoisDeMudarLinha() {
  auto& l = tb_ItensOrcamento;
  if (!l.Active()) return;
  if (LinhaRetorno != 0) {
    // The key is cleared before the search and the handlers are off during it, so the return is
    // made once and is not itself checked as a change of line.
    const int volta = LinhaRetorno;
    LinhaRetorno = 0;
    SuprimeEventosItens = true;
    l.Locate(F("CDITEMORCAMENTO"), volta);
    SuprimeEventosItens = false;
  }
  ProdutoAnterior = int(l.FieldByName(F("CDPRODUTO")).AsInteger());
  QuantidadeAnterior = l.FieldByName(F("QUANTIDADE")).AsDecimal();
  QuantidadeAceita = QuantidadeAnterior;
  AjustaColunasEditaveis();
}

// Sets the locks for the current line, since they differ from line to line. The first column and
// the description are open on typed lines only, the price also when the setting frees it, and the
// quantity in all cases. The computed columns 5 and 6 stay locked.
void TFrmOrcamento::AjustaColunasEditaveis() {
  auto& l = tb_ItensOrcamento;
  if (!l.Active()) return;
  const bool digitada = l.FieldByName(F("CADASTRADO")).AsString() == QLatin1String("N");
  const bool precoLiberado = Config("PRECO_ITEMPV_LIBERADO") == QLatin1String("S");
  const QStringList colunas = Grid_RelacaoProd->columnFields();
  auto somenteLeitura = [&](int c, bool v) {
    if (c < colunas.size()) Grid_RelacaoProd->setCellReadOnly(colunas.at(c), v);
  };
  somenteLeitura(0, !digitada);
  somenteLeitura(1, !digitada);
  somenteLeitura(2, !digitada && !precoLiberado);
  somenteLeitura(3, false);
  const QString decidida = l.FieldByName(F("ACEITODESCONTOMAIOR")).AsString();
  // An S or an N means that a larger discount was already decided, so only a master may change it.
  // Any other content, null included, leaves the column open.
  const bool trava = (decidida == QLatin1String("S") || decidida == QLatin1String("N")) && !UsuarioMasterOrcamento();
  somenteLeitura(4, trava);
  somenteLeitura(5, true);
  somenteLeitura(6, true);
  somenteLeitura(7, l.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// General discount


Decimal TFrmOrcamento::LimiteDescontoGeral() {
  return LimiteDescontoGeralOrcamento(ClienteDesconto(), ConfigPreco());
}

Decimal TFrmOrcamento::DescontoPorPercentual(const Decimal& Percentual) {
  // The leading :: reaches the free function; without it the name lookup would stop at this
  // member.
  return ::DescontoPorPercentual(ItensDoOrcamento(), Percentual);
}

Decimal TFrmOrcamento::SomaItensSemPrecoMinimo() {
  return ::SomaItensSemPrecoMinimo(ItensDoOrcamento());
}

// The text on entry is kept so that the exit can compare it with what was typed.
void TFrmOrcamento::EDIT_PORCENTAGEMEnter() { PercentualNaEntrada = EDIT_PORCENTAGEM->text(); }

// Turns the typed percentage into the general discount. The rule works on the copy of the totals
// and reports what the window has to do: warn, show zero, or take the focus back. The totals are
// handed to the header in each case, a refusal included.
void TFrmOrcamento::EDIT_PORCENTAGEMExit() {
  if (!Editando) return;
  TTotaisOrcamento t = Totais();
  TContextoDescontoOrcamento c;
  c.LiberadoSuperSenha = LiberadoSuperSenha;
  c.Itens = ItensDoOrcamento();
  c.Cliente = ClienteDesconto();
  // A box that is not shown: it only lets the text kept on entry go through the same reading as
  // the typed one, so both are compared as numbers.
  QLineEdit entrada;
  entrada.setText(PercentualNaEntrada);
  const TSaidaPercentualOrcamento s =
      SaiPercentualOrcamento(t, ValorDaCaixa(EDIT_PORCENTAGEM), ValorDaCaixa(&entrada), c, ConfigPreco());
  if (!s.Aviso.isEmpty()) plat::ShowWarning(s.Aviso);
  if (s.MostraZero) EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
  if (s.Recusado) EDIT_PORCENTAGEM->setFocus();
  DefineTotais(t);
  PercentualNaEntrada = EDIT_PORCENTAGEM->text();
}

// Returns true when the discount was refused, not when it is good. DescontoRecusado tells the
// result of the latest check, while DescontoInvalido stays on until the next save reads it.
bool TFrmOrcamento::ValidaDescontoGeral() {
  TTotaisOrcamento t = Totais();
  TContextoDescontoOrcamento c;
  c.LiberadoSuperSenha = LiberadoSuperSenha;
  c.Percentual = ValorDaCaixa(EDIT_PORCENTAGEM);
  c.Itens = ItensDoOrcamento();
  c.Cliente = ClienteDesconto();
  const TValidacaoDescontoGeral v = SaiDescontoGeralOrcamento(t, ValorDaCaixa(EDIT_DESCONTO), c, ConfigPreco());
  if (v.Recusado) {
    plat::ShowWarning(v.Aviso);
    if (v.ZeraPercentual) EDIT_PORCENTAGEM->setText(QStringLiteral("0"));
    DescontoRecusado = DescontoInvalido = true;
    EDIT_DESCONTO->setFocus();
  } else {
    DescontoRecusado = false;
  }
  DefineTotais(t);
  return v.Recusado;
}

void TFrmOrcamento::EDIT_DESCONTOExit() {
  if (!Editando) return;
  ValidaDescontoGeral();
}

// Enter in the last box offers to save. The payment form and the lines are tested first, so the
// user gets a list of what is absent before the question; GravarClick repeats these tests and adds
// the salesman. Answering no leaves him in the box.
void TFrmOrcamento::EDIT_DESCONTOKeyPressEnter() {
  if (!Editando) return;
  ValidaDescontoGeral();
  if (DescontoRecusado || Gravando) return;
  QStringList faltam;
  if (Tb_Orcamento.FieldByName(F("CDFORMAPAG")).IsNull()) faltam << QStringLiteral("Forma de Pagamento");
  if (tb_ItensOrcamento.IsEmpty()) faltam << QStringLiteral("Itens do Pedido");
  if (!faltam.isEmpty()) {
    if (FrmPrincipal)
      FrmPrincipal->AvisoCamposObrigatorios(faltam.join(QStringLiteral(", ")));
    else
      plat::ShowWarning(QStringLiteral("Preencha os campos! (") + faltam.join(QStringLiteral(", ")) + QStringLiteral(")"));
    EDIT_DESCONTO->setFocus();
    return;
  }
  if (plat::AskYesNo(QString::fromUtf8(MsgOrcamento::DesejaGravar)))
    GravarClick();
  else
    EDIT_DESCONTO->setFocus();
}

void TFrmOrcamento::MostraTotais() {
  const TTotaisOrcamento t = Totais();
  lb_SubTotal->setText(Moeda(t.VALORTOTAL));
  lb_TotalBruto->setText(Moeda(t.VALORTOTALPRODUTOS));
  lb_DescontoTotal->setText(Moeda(t.VALORTOTALPRODUTOS - t.VALORCDESC));
  lb_TotalAPagar->setText(Moeda(t.VALORCDESC));
  // Left alone while the user is in the box, otherwise a refresh of the totals would replace what
  // he is typing.
  if (!EDIT_DESCONTO->hasFocus()) EDIT_DESCONTO->setText(QString::fromStdString(t.DESCONTO.toBr(2)));
  DescontoTotal = t.VALORTOTALPRODUTOS - t.VALORCDESC;
}

// ---------------------------------------------------------------------------------------------
// Conversion into a sales order

bool TFrmOrcamento::PedeSuperSenha(int Acao, const QString& Mensagem) {
  // The fixed text has 16 characters and the name is cut to 34, so the note has at most 50.
  const QString obs = QStringLiteral("LIBEROU CLIENTE ") + Esquerda(Tb_Orcamento.FieldByName(F("NOMECLIENTE")).AsString(), 34);
  return ::PedeSuperSenha(Acao, obs, Mensagem, ClienteEscolhido, false, &Conexao());
}

namespace {

// Lateness is counted from the day of the open cash record, which may lie behind the calendar;
// without an open one the current date is used.
QDate DiaDeReferencia(plat::Connection& c) {
  const auto r = c.queryOne("SELECT DATA FROM CAIXADIARIO WHERE LANCADO = 'N'");
  return r && !(*r)[0].isNull() ? (*r)[0].asDate() : plat::Clock::Date();
}

}  // namespace

// Looks for an unpaid note that is not yet part of an invoice and is older than the days granted
// to the customer. With the 30th as reference day and 10 days granted, the limit is the 20th: a
// note of the 19th is late, one of the 20th is not. A quote without a registered customer is not
// checked.
bool TFrmOrcamento::TemPedidoEmAtraso() {
  if (ClienteEscolhido == 0 || !TB_CLIENTE.Active() || TB_CLIENTE.IsEmpty()) return false;
  const QDate limite = DiaDeReferencia(Conexao()).addDays(-int(TB_CLIENTE.FieldByName(F("PRAZOPEDIDO")).AsInteger()));
  return Conexao()
      .queryOne("SELECT FIRST 1 1 FROM NOTA WHERE CDCLIENTE = :PCDCLIENTE AND PAGO = 'N' AND CDFATURA IS NULL AND "
                "DTNOTA < :PLIMITE",
                {{"PCDCLIENTE", ClienteEscolhido}, {"PLIMITE", limite}})
      .has_value();
}

// The same test for the instalments of invoices, counted from their due date with the customer's
// own number of days. With the 30th as reference day and 5 days granted, one due on the 24th is
// late and one due on the 25th is not.
bool TFrmOrcamento::TemDuplicataEmAtraso() {
  if (ClienteEscolhido == 0 || !TB_CLIENTE.Active() || TB_CLIENTE.IsEmpty()) return false;
  const QDate limite = DiaDeReferencia(Conexao()).addDays(-int(TB_CLIENTE.FieldByName(F("PRAZOPGTO")).AsInteger()));
  return Conexao()
      .queryOne("SELECT FIRST 1 1 FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA WHERE "
                "F.CDCLIENTE = :PCDCLIENTE AND D.PAGO = 'N' AND D.DTVENCIMENTO < :PLIMITE",
                {{"PCDCLIENTE", ClienteEscolhido}, {"PLIMITE", limite}})
      .has_value();
}

// Turns the quote being edited into a sales order. The checks and the save come first, because the
// conversion deletes the quote and must start from its stored state. Returning before the order
// exists leaves the quote in place. Convertendo keeps the closing of this window from asking about
// changes, so each early return after it is set clears it again.
void TFrmOrcamento::bt_GerarPedidoClick() {
  if (!Editando) return;
  // 1. The general discount, without questions.
  Gravando = true;
  EDIT_DESCONTOExit();
  Gravando = false;
  Mensagens.clear();
  // 2. The customer's checks, the first that applies.
  bool checou = false;
  if (ClienteEscolhido != 0 && TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty()) {
    // The checks form a chain, so the first one that applies decides both the message and the
    // action passed to the password dialog, and the queries after it are not run.
    int acao = 0;
    QString msg;
    if (TB_CLIENTE.FieldByName(F("SITUACAO")).AsString().trimmed() == QLatin1String("SUSPENSO")) {
      acao = 1;
      msg = QStringLiteral("CLIENTE SUSPENSO OU INATIVO!");
    } else if (TemPedidoEmAtraso()) {
      acao = 2;
      msg = QStringLiteral("CLIENTE BLOQUEADO! PEDIDOS EM ATRASO!");
    } else if (TemDuplicataEmAtraso()) {
      acao = 2;
      msg = QStringLiteral("CLIENTE BLOQUEADO! DUPLICATAS EM ATRASO!");
    }
    if (acao != 0) {
      // The release by password also stands for the confirmation: the question further down is
      // asked only when no check applied.
      checou = true;
      if (!PedeSuperSenha(acao, msg)) {
        EDIT_CLIENTE->setFocus();
        return;
      }
    }
  }
  // 3-4. The quote saved first; a refusal keeps it in edit with the entries.
  Convertendo = true;
  if (!GravarClick()) {
    plat::ShowWarning(QStringLiteral("O Orçamento não pôde ser gravado corretamente."));
    Convertendo = false;
    return;
  }
  // 5. The question, unless a check applied.
  if (!checou && !plat::AskYesNo(QStringLiteral(
                     "Deseja realmente gerar o pedido?\r\rOBS: Ao gerar o pedido, o orçamento será deletado."))) {
    Convertendo = false;
    // The save has already ended the edit, so a no opens the quote for editing again and the user
    // continues where he was.
    AlterarClick();
    return;
  }
  // 6. The order window (it refuses without an open cash day, with its own message).
  QPointer<TFrmPedidoVenda> pedido = new TFrmPedidoVenda(&Conexao());
  // A tag of -1 is how the order window reports that it refused to open; it is then removed, and
  // the quote stays stored.
  if (pedido->tag() == -1) {
    delete pedido.data();
    Convertendo = false;
    return;
  }
  // 7. The progress window.
  auto* progresso = new TFrmProgresso();
  progresso->lb_titulo->setText(QStringLiteral("GERANDO PEDIDO..."));
  progresso->DefineMaximo(8);
  progresso->DefinePosicao(1);
  progresso->show();
  repaint();
  // 8-13 and 16: the order, its lines and stock, the totals, the quote deleted - one unit.
  TOrcamentoConversao orc;
  auto& o = Tb_Orcamento;
  orc.CDORCAMENTO = int(o.FieldByName(F("CDORCAMENTO")).AsInteger());
  orc.CDFORMAPAG = int(o.FieldByName(F("CDFORMAPAG")).AsInteger());
  orc.CDFUNC = int(o.FieldByName(F("CDFUNC")).AsInteger());
  orc.CDCLIENTE = int(o.FieldByName(F("CDCLIENTE")).AsInteger());
  orc.NOMECLIENTE = o.FieldByName(F("NOMECLIENTE")).AsString();
  orc.TIPOS_DESCONTOS_PC_VL = o.FieldByName(F("TIPOS_DESCONTOS_PC_VL")).AsString();
  orc.Totais = Totais();
  orc.QUANTIDADEITENS = int(o.FieldByName(F("QUANTIDADEITENS")).AsInteger());
  // Must come before the walk below sets SuprimeEventosItens, because this call walks the lines as
  // well and switches the flag off when it ends.
  orc.SomaSemPrecoMinimo = SomaItensSemPrecoMinimo();
  auto& l = tb_ItensOrcamento;
  SuprimeEventosItens = true;
  for (l.First(); !l.Eof(); l.Next()) {
    // The lines are copied into plain structs, so the conversion can cut quantities and compute
    // values without changing the quote's own dataset.
    TItemConversao item;
    item.CDITEMORCAMENTO = int(l.FieldByName(F("CDITEMORCAMENTO")).AsInteger());
    item.CDPRODUTO = int(l.FieldByName(F("CDPRODUTO")).AsInteger());
    item.Cadastrado = l.FieldByName(F("CADASTRADO")).AsString() != QLatin1String("N");
    item.NUMORIGINAL = l.FieldByName(F("NUMORIGINAL")).AsString();
    item.DESCRICAO = l.FieldByName(F("DESCRICAO")).AsString();
    item.Valores = LeLinhaPedido(l);
    item.PESOUNITARIOBRUTO = l.FieldByName(F("PESOUNITARIOBRUTO")).AsDecimal();
    item.PESOUNITARIOLIQ = l.FieldByName(F("PESOUNITARIOLIQ")).AsDecimal();
    orc.Itens.push_back(item);
  }
  SuprimeEventosItens = false;
  TConfigConversao cfg;
  cfg.UsaFormaPagDito = Config("USA_FORMAPAGDITO_PEDIDO") == QLatin1String("S");
  cfg.EstoqueNegativo = Config("DEIXAR_BAIXAR_ESTOQUE_NEGATIVO") == QLatin1String("S");
  // The order takes its date from the cash day found by the order window, which may differ from
  // the calendar.
  cfg.DataCaixa = pedido->DataCaixa;
  cfg.Hora = plat::Clock::Time();
  const TClienteDesconto cliente = LeClienteDesconto(Conexao(), &TB_CLIENTE, orc.CDCLIENTE);
  const TConfigPrecoPedido precos = LeConfigPrecoPedido();
  // The conversion calls this for a line whose quantity it reduced. Customer and price settings
  // were read once above and serve all the lines, while the product's prices are read at each
  // call. As in a full recompute, no messages appear.
  auto recalcula = [&](TItemConversao& item) {
    TEstadoCalculoLinha e;
    e.Master = UsuarioMasterOrcamento();
    e.RecalculoCompleto = true;
    e.ProdutoAnterior = item.CDPRODUTO;
    // The quantity was cut: the line counts as changed.
    e.QuantidadeAnterior = Decimal();
    CalculaItemOrcamento(item.Valores, item.Cadastrado, LeProdutoPreco(Conexao(), item.CDPRODUTO), cliente,
                         orc.TIPOS_DESCONTOS_PC_VL, precos, e);
  };
  TResultadoConversao r;
  QString falha;
  // An exception of either kind becomes a text, so the progress window and the new order window
  // are cleaned up in one place below. A conversion that ends without an order is handled there
  // too, with the list of lines in place of an error.
  try {
    r = GeraPedidoDoOrcamento(Conexao(), orc, cfg, recalcula, [&](int p) { progresso->DefinePosicao(p); });
  } catch (const plat::DbError& e) {
    falha = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    falha = QString::fromUtf8(e.what());
  }
  if (!falha.isEmpty() || !r.Gerado) {
    // Nothing of the order was stored: its window goes, the quote stays and is edited again.
    progresso->close();
    if (pedido) delete pedido.data();
    if (!falha.isEmpty())
      plat::ShowWarning(MensagemFalhaGravacao + QLatin1Char('\r') + falha);
    else
      plat::ShowWarning(MensagemItensNaoTransferidos(r.Listadas));
    Convertendo = false;
    // The quote is read again from the database by its number, which makes it the current row that
    // AlterarClick then opens.
    BuscaPorNumero(orc.CDORCAMENTO);
    AlterarClick();
    return;
  }
  // 14. The order loaded into its window, in edit on its items tab.
  progresso->DefinePosicao(4);
  progresso->DefineCor(QColor(224, 239, 255));
  // The order window is reopened on the new order alone, so that AlterarClick below can only take
  // that one into edit.
  pedido->Tb_PedidoVenda.Close();
  pedido->Tb_PedidoVenda.SetCommandText(QString::fromLatin1(kPedidoGerado));
  pedido->Tb_PedidoVenda.ParamByName(QStringLiteral("PCDPEDIDOVENDA")) = r.CdPedido;
  pedido->Tb_PedidoVenda.Open();
  progresso->DefinePosicao(5);
  pedido->AlterarClick();
  progresso->DefinePosicao(6);
  pedido->PageControl1->setActivePage(pedido->TabSheet_Itens);
  pedido->LKP_FORMAPAGCloseUp();
  pedido->MostraVendedor();
  if (pedido->Tb_PedidoVenda.State() == plat::DataSetState::Browse) pedido->Tb_PedidoVenda.Edit();
  progresso->DefinePosicao(7);
  // 15. The lines left out or cut.
  if (!r.Listadas.isEmpty()) plat::ShowWarning(MensagemItensNaoTransferidos(r.Listadas));
  // 16. The quote is gone with the order's unit.
  progresso->DefinePosicao(8);
  progresso->close();
  if (FrmPrincipal) FrmPrincipal->MostraFilha(pedido);
  // 17. The order window accepts the quote's prices as a master user would, until its first column exit.
  pedido->OrigemOrcamento = true;
  PedidoGerado = pedido;
  // Cleared before close(): the quote no longer exists, so closing must neither ask about changes
  // nor cancel an edit.
  Editando = false;
  close();
}

// ---------------------------------------------------------------------------------------------
// Printing and export

void TFrmOrcamento::ImprimirClick() {
  // Printing works on the stored quote, so it is refused during an edit. The setting
  // IMP_ORCAMENTO_JATOTINTA picks the graphic layout with S and the text layout otherwise.
  if (Editando || !Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) return;
  // The customer values of both layouts.
  CabecalhoImpressao.Limpa();
  const int cd = int(Tb_Orcamento.FieldByName(F("CDCLIENTE")).AsInteger());
  const QString nomeQuote = Tb_Orcamento.FieldByName(F("NOMECLIENTE")).AsString();
  if (!EDIT_CLIENTE->text().isEmpty() || !nomeQuote.isEmpty()) {
    if (cd != 0 && CarregaCabecalhoImpressao(Conexao(), cd)) {
      const QString nome = CabecalhoImpressao.NomeCliente;
      const QString fantasia = CabecalhoImpressao.NomeFantasia.trimmed();
      // A name alone is cut to 70 characters. With a trade name it becomes at most 40 + 3 + 30 =
      // 73, the 3 being the dash with its blanks.
      CabecalhoImpressao.NomeCliente =
          fantasia.isEmpty() ? Esquerda(nome, 70) : Esquerda(nome, 40) + QStringLiteral(" - ") + Esquerda(fantasia, 30);
    }
    // Covers the typed customer and the one whose record was not found: the name in the box is
    // printed without further data.
    if (CabecalhoImpressao.NomeCliente.isEmpty()) CabecalhoImpressao.NomeCliente = EDIT_CLIENTE->text();
  }
  if (Config("IMP_ORCAMENTO_JATOTINTA") != QLatin1String("S")) {
    ImprimeOrcamentoTexto();
    return;
  }
  const TOrcamentoImpressao orc = LeOrcamentoImpressao(Conexao(), Tb_Orcamento, tb_ItensOrcamento, EDIT_PRAZO->currentText());
  TLabelsPedido l;
  if (cd != 0) l.Lab_cdcliente = QString::number(cd);
  l.Lab_nomecliente = CabecalhoImpressao.NomeCliente;
  l.Lab_endereco = CabecalhoImpressao.Endereco;
  l.Lab_Bairro = CabecalhoImpressao.Bairro;
  l.Lab_CPF_CNPJ = CabecalhoImpressao.CpfCnpj;
  l.Lab_Fone = CabecalhoImpressao.Fone;
  l.Lab_Cidade = CabecalhoImpressao.Cidade;
  l.Lb_Observacao = orc.Observacao;
  // The weights are put before the remark as soon as one of them is not zero; a quote without
  // weights prints the remark alone.
  if (!orc.PesoTotalBruto.isZero() || !orc.PesoTotalLiq.isZero())
    l.Lb_Observacao = QStringLiteral("PESO TOTAL BRUTO: ") + TextoDecimal(orc.PesoTotalBruto) + QStringLiteral("Kg, ") +
                      QStringLiteral("PESO TOTAL LÍQUIDO: ") + TextoDecimal(orc.PesoTotalLiq) + QStringLiteral("Kg. ") +
                      orc.Observacao;
  QString endereco;
  if (auto e = Conexao().queryOne("SELECT FIRST 1 ENDERECO, NUMERO, BAIRRO FROM EMPRESA"))
    endereco = (*e)[0].asString() + QStringLiteral(", ") + (*e)[1].asString() + QStringLiteral(" - ") + (*e)[2].asString();
  TFrmImpOrcamentoOrcamento_QReport::Mostra(orc, LeEmpresaImpressao(Conexao()), endereco, l);
}

void TFrmOrcamento::ImprimeOrcamentoTexto() {
  SuprimeEventosItens = true;
  TFrm_ImpOrcamento impressao(Conexao());
  // The preview is the rule, also without a main window or a setting; only an explicit N switches
  // it off.
  impressao.Visualizar = !FrmPrincipal ||
                         FrmPrincipal->LeConfigUsa(QStringLiteral("Visualiza_Impressao_Orcamento")) != QLatin1String("N");
  impressao.ImprimeOrcamento(LeOrcamentoImpressao(Conexao(), Tb_Orcamento, tb_ItensOrcamento, EDIT_PRAZO->currentText()));
  // A line left in edit by the printing is posted, and header changes still pending are written,
  // so the window is back in a plain browse state before the handlers are switched on.
  if (tb_ItensOrcamento.State() != plat::DataSetState::Browse) tb_ItensOrcamento.Post();
  if (Tb_Orcamento.UpdatesPending()) GravaAlteracoes(Tb_Orcamento);
  SuprimeEventosItens = false;
}

void TFrmOrcamento::ExportarClick() {
  if (Editando || !Tb_Orcamento.Active() || Tb_Orcamento.IsEmpty()) return;
  const TTextosExportacao t = TextosExportacao();
  // The 6 and the last 8 equal the number of heading and footer lines that TextosExportacao
  // builds, so keep them in step with those lists.
  ExportaExcel(tb_ItensOrcamento, 8, t.Titulo, t.Cabecalho, 6, t.Rodape, 8);
}

TFrmOrcamento::TTextosExportacao TFrmOrcamento::TextosExportacao() {
  // The salesman of the quote shown (the box may still name the one of the last edit).
  MostraVendedor();
  // The dataset may still hold the list of customers by name, placed on another one, so it is
  // opened again for this customer alone. For a typed customer it is closed, and cli() then gives
  // empty texts.
  if (ClienteEscolhido != 0)
    ReabreCliente(ClienteEscolhido);
  else
    TB_CLIENTE.Close();
  const auto empresa = Conexao().queryOne("SELECT FIRST 1 NOMEFANTASIA, TELEFONE FROM EMPRESA");
  const QString fantasia = empresa ? (*empresa)[0].asString() : QString();
  const QString fone = empresa ? (*empresa)[1].asString() : QString();
  const QString titulo = fantasia + QString(9, QLatin1Char(' ')) + QStringLiteral("-") + QString(9, QLatin1Char(' ')) + fone;
  auto cli = [&](const char* c) {
    return TB_CLIENTE.Active() && !TB_CLIENTE.IsEmpty() ? TB_CLIENTE.FieldByName(F(c)).AsString() : QString();
  };
  const QString blank42(42, ' ');
  const TTotaisOrcamento t = Totais();
  auto n = [](const Decimal& v) { return QString::fromStdString(v.toBr(2)); };
  const QStringList cabecalho = {
      QStringLiteral("Orçamento: ") + Tb_Orcamento.FieldByName(F("CDORCAMENTO")).AsString() + blank42 +
          QStringLiteral("Data: ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")) + blank42 +
          QStringLiteral("Vendedor: ") + EDIT_VENDEDOR->text(),
      QString(),
      QStringLiteral("Cliente: ") + EDIT_CLIENTE->text(),
      QStringLiteral("CPF/CNPJ: ") + cli("CPF_CNPJ"),
      QStringLiteral("Endereço: ") + cli("ENDERECO") + QStringLiteral(" - ") + cli("BAIRRO"),
      QStringLiteral("Cidade/UF: ") + cli("CIDADE") + QStringLiteral("-") + cli("ESTADO")};
  const Decimal bruto = Tb_Orcamento.FieldByName(F("PESOTOTALBRUTO")).AsDecimal();
  const Decimal liq = Tb_Orcamento.FieldByName(F("PESOTOTALLIQ")).AsDecimal();
  const QString obs = bruto.isZero() && liq.isZero()
                          ? QStringLiteral("Obs:")
                          : QStringLiteral("Peso Total Bruto: ") + n(bruto) + QStringLiteral("Kg,") + QString(6, QLatin1Char(' ')) +
                                QStringLiteral("Peso Total Liq.: ") + n(liq) + QStringLiteral("Kg.");
  // The Subtotal printed here is the gross value of the products, which the screen calls TOTAL
  // BRUTO; the window's own SUBTOTAL shows VALORTOTAL. The discount is again gross minus net.
  const QStringList rodape = {
      QStringLiteral("Subtotal: ") + n(t.VALORTOTALPRODUTOS) + blank42 + QStringLiteral("Desconto: ") +
          n(t.VALORTOTALPRODUTOS - t.VALORCDESC) + blank42 + QStringLiteral("Total a Pagar: ") + n(t.VALORCDESC),
      QString(),
      QStringLiteral("Data de Validade: ") + Tb_Orcamento.FieldByName(F("DATAVALIDADE")).AsString(),
      QStringLiteral("Forma de Pagamento: ") + edit_formapag->currentText(),
      QStringLiteral("Prazo Pagamento: ") + EDIT_PRAZO->currentText(),
      obs,
      QString(),
      fantasia + QStringLiteral("   ") + fone + QStringLiteral("   -   ") + QStringLiteral(" Agradecemos a preferencia!")};
  return {titulo, cabecalho, rodape};
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TFrmOrcamento::eventFilter(QObject* watched, QEvent* event) {
  // A click on the title opens the maintenance tab. No case here swallows its event: each one goes
  // on to the base class, so the controls still react as usual.
  if (event->type() == QEvent::MouseButtonPress && watched == lb_tit) {
    PageControl1->setActivePage(TabSheet_Manutencao);
  } else if (event->type() == QEvent::FocusIn) {
    if (watched == EDIT_CLIENTE) EDIT_CLIENTEEnter();
    if (watched == EDIT_PORCENTAGEM) EDIT_PORCENTAGEMEnter();
    if (watched == EDIT_PRAZO) EDIT_PRAZOEnter();
  } else if (event->type() == QEvent::FocusOut) {
    // The exits run only in edit; while browsing, moving the focus must not change the header.
    if (watched == EDIT_CLIENTE && Editando) EDIT_CLIENTEExit();
    if (watched == EDIT_PORCENTAGEM && Editando) EDIT_PORCENTAGEMExit();
    // With Gravando on, the save is running this exit itself, and the focus moving meanwhile must
    // not run it again.
    if (watched == EDIT_DESCONTO && Editando && !Gravando) EDIT_DESCONTOExit();
    // Opening a cell's editor also takes the focus from the grid, so hasFocusInGrid() is asked:
    // the line is settled only when the focus has really gone elsewhere.
    if (watched == Grid_RelacaoProd && Editando && !Grid_RelacaoProd->hasFocusInGrid()) PostaLinha(true);
  }
  return plat::Form::eventFilter(watched, event);
}

void TFrmOrcamento::formKeyDown(plat::FormKey& Key) {
  // The key is marked as handled even when its action is not available, so F6 during an edit, for
  // example, does nothing at all and does not reach another control.
  auto trata = [&](bool habilitado, auto&& acao) {
    Key.handled = true;
    if (habilitado) acao();
  };
  QWidget* foco = QApplication::focusWidget();
  switch (Key.key) {
    case Qt::Key_F3:
      trata(!Editando, [&] { bt_Alternar->click(); });
      return;
    case Qt::Key_F4: trata(!Editando && Inserir->isEnabled(), [&] { AdicionarClick(); }); return;
    case Qt::Key_F5: trata(!Editando && Alterar->isEnabled(), [&] { AlterarClick(); }); return;
    case Qt::Key_F6: trata(!Editando && Deletar->isEnabled(), [&] { DeletarClick(); }); return;
    case Qt::Key_F7: trata(Editando && Gravar->isEnabled(), [&] { GravarClick(); }); return;
    case Qt::Key_F8: trata(Editando && Cancelar->isEnabled(), [&] { CancelarClick(); }); return;
    case Qt::Key_F9: trata(Editando && bt_GerarPedido->isEnabled(), [&] { bt_GerarPedidoClick(); }); return;
    case Qt::Key_F12: trata(!Editando && Imprimir->isEnabled(), [&] { ImprimirClick(); }); return;
    case Qt::Key_Insert:
      if (Editando && Grid_RelacaoProd->hasFocusInGrid()) trata(true, [&] { InsereProdutoNaoCadastrado(); });
      return;
    case Qt::Key_Delete:
      if (Key.ctrl() && Editando && Grid_RelacaoProd->hasFocusInGrid()) trata(true, [&] { ApagaItem(); });
      return;
    // Not marked as handled, so the grid still moves down. It only makes sure that a line added
    // next is a registered one.
    case Qt::Key_Down: NovaLinhaCadastrada = true; return;
    case Qt::Key_Space:
      // Space opens the product search only between entries: inside a cell it is an ordinary
      // blank, and a typed line has no registered product to choose.
      if (Editando && Grid_RelacaoProd->hasFocusInGrid() && !Grid_RelacaoProd->isEditingCell() &&
          tb_ItensOrcamento.FieldByName(F("CADASTRADO")).AsString() != QLatin1String("N"))
        trata(true, [&] { EscolheProdutoItem(); });
      return;
    default: break;
  }
  if (Key.isEnter()) {
    // Tested before the plain Enter cases, since otherwise the control with the focus would take
    // the key and the jump between lines and header would not happen.
    if (Key.ctrl() && Editando) {
      trata(true, [&] {
        if (Grid_RelacaoProd->hasFocusInGrid())
          EDIT_DATAVALIDADE->setFocus();
        else
          Grid_RelacaoProd->setFocus();
      });
      return;
    }
    if (foco == EDIT_CLIENTE) return trata(true, [&] { EDIT_CLIENTEKeyPressEnter(); });
    if (foco == edit_Numero) return trata(true, [&] { edit_NumeroKeyPressEnter(); });
    if (foco == edit_BuscaCliente) return trata(true, [&] { edit_BuscaClienteKeyPressEnter(); });
    if (foco == edit_BuscaReferencia) return trata(true, [&] { edit_BuscaReferenciaKeyPressEnter(); });
    if (foco == EDIT_DESCONTO) return trata(true, [&] { EDIT_DESCONTOKeyPressEnter(); });
    if (Grid_Consulta->hasFocusInGrid()) return trata(true, [&] { Grid_ConsultaDblClick(); });
    if (Editando && Grid_RelacaoProd->hasFocusInGrid() && !Grid_RelacaoProd->isEditingCell()) {
      trata(true, [&] {
        const int c = colunaAtual_;
        if (c == 6) {
          Grid_RelacaoProdColExit(6);
          FocaColuna(0);
          NovaLinha();
          return;
        }
        // Enter walks the columns 0, 1, 2, 3, 4 and then 6; the computed column 5 is passed over.
        // From column 6 the branch above starts a new line.
        const int proxima = c == 4 ? 6 : c + 1;
        // The exit is called by hand because FocaColuna blocks the signal that would otherwise run
        // it.
        Grid_RelacaoProdColExit(c);
        FocaColuna(proxima);
        if (!tb_ItensOrcamento.IsEmpty() || !NovaLinhaCadastrada) RecalculaItem();
      });
      return;
    }
  }
  if (Key.isEscape()) {
    // Esc goes back one step at a time: from the customer search to the number, in the grid one
    // column to the left, and from its first column to the customer box. From there it closes the
    // window, where formCloseQuery still asks about the lines of an open edit.
    if (foco == EDIT_CLIENTE || foco == edit_Numero) return trata(true, [&] { close(); });
    if (foco == edit_BuscaCliente) return trata(true, [&] { edit_Numero->setFocus(); });
    if (Editando && Grid_RelacaoProd->hasFocusInGrid() && !Grid_RelacaoProd->isEditingCell()) {
      trata(true, [&] {
        if (colunaAtual_ == 0)
          EDIT_CLIENTE->setFocus();
        else
          FocaColuna(colunaAtual_ - 1);
      });
      return;
    }
    if (!Editando) return trata(true, [&] { close(); });
  }
}
