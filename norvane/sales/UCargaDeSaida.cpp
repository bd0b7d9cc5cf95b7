/*
 * Runs the window that lists outgoing loads in a period and edits one of them: its general data,
 * the orders on it and the lines of each order. The load being edited lives in memory in carga_,
 * pedidos_ and itens_, which the Mostra methods copy to the screen; GravarClick hands the load and
 * its lines to the database in one call, and CancelarClick reads the stored load again. editando_
 * guards that copy from being reloaded by a move in the list. Within an edit, Expande opens one of
 * three sections at a time, and the usual path is general data, choice of an order, then line
 * entry. Enter, leaving a field and a barcode reading can each lead to TomaProduto, and
 * Bt_ItensDoPedido_LancarClick then turns the entry into a line.
 */
#include "norvane/sales/UCargaDeSaida.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UCargaDeSaidaEscolhePedido.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/db/Connection.h"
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

REGISTRA_FORMULARIO(TFrmCargaDeSaida);

namespace {

// The literals passed here hold accented Portuguese text, so they are decoded as UTF-8 explicitly.
QString S(const char* t) { return QString::fromUtf8(t); }

const QString kPerguntaCancela =
    S("Os dados estão sendo alterados no momento !") + QChar(13) + S("Deseja realmente CANCELAR AS ALTERAÇÕES feitas ?");

// Makes a read-only table in which one whole row is selected at a time. EscolhePedido and
// ItemDaLinha depend on this: they work from a row number, whatever column was clicked.
QTableWidget* Tabela(QWidget* Pai, const QString& Nome, const QStringList& Titulos) {
  auto* t = new QTableWidget(Pai);
  t->setObjectName(Nome);
  t->setColumnCount(int(Titulos.size()));
  t->setHorizontalHeaderLabels(Titulos);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->horizontalHeader()->setStretchLastSection(true);
  t->verticalHeader()->hide();
  return t;
}

// The row must already exist, so callers set the row count first. The table owns the new item and
// deletes the one that was in the cell before.
void Celula(QTableWidget* T, int Linha, int Coluna, const QString& Texto) {
  T->setItem(Linha, Coluna, new QTableWidgetItem(Texto));
}

// What is typed in the edit goes in capitals.
void EmMaiusculas(QLineEdit* E) {
  // textEdited comes from the user's typing and not from setText, so the handler does not call
  // itself. setText moves the cursor to the end, hence the saved position: typing b between A and
  // C gives AbC with the cursor at 2, and the cursor goes back to 2 after the text becomes ABC.
  QObject::connect(E, &QLineEdit::textEdited, E, [E](const QString& t) {
    if (t == t.toUpper()) return;
    const int pos = E->cursorPosition();
    E->setText(t.toUpper());
    E->setCursorPosition(pos);
  });
}

// Text that cannot be read as a number gives zero, which Bt_ItensDoPedido_LancarClick refuses
// together with negative quantities, so callers need no separate parse error.
plat::Decimal Quantidade(const QLineEdit* E) {
  return plat::Decimal::parseBr(E->text().trimmed().toStdString()).value_or(plat::Decimal());
}

}  // namespace

// Builds all the widgets first and only then runs the first search, because loading a load writes
// to fields, labels and grids on both pages.
TFrmCargaDeSaida::TFrmCargaDeSaida(plat::Connection* Conexao, QWidget* parent) : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmCargaDeSaida"));
  setCaption(S("Saída de Carga"));
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(900, 680);
  Tb_CargaSaida.SetConnection(&Banco());
  // FUNCIONARIO is joined twice to get two separate names, and the left joins keep loads that have
  // no matching employee. BETWEEN includes both ends, so the same date in both parameters lists
  // that day's loads.
  Tb_CargaSaida.SetCommandText(QStringLiteral(
      "SELECT C.*, R.NOME AS NOMERESPONSAVEL, F.NOME AS NOMECONFERENTE FROM CARGASAIDA C "
      "LEFT JOIN FUNCIONARIO R ON R.CDFUNC = C.CDRESPONSAVEL LEFT JOIN FUNCIONARIO F ON F.CDFUNC = C.CDCONFERENTE "
      "WHERE C.DATA BETWEEN :PINICIAL AND :PFINAL ORDER BY C.DATA, C.CDCARGASAIDA"));
  Tb_Funcionario.SetConnection(&Banco());
  Tb_Funcionario.SetCommandText(QStringLiteral("SELECT CDFUNC, NOME FROM FUNCIONARIO ORDER BY NOME"));
  dtsCarga_ = new plat::DataSource(&Tb_CargaSaida, this);
  dtsFuncionario_ = new plat::DataSource(&Tb_Funcionario, this);
  // When CONFIGURACAO has no row the three members keep the values they already had. The digit
  // counts go to LeituraLeitora on each change of the barcode field, and medio_ goes to the
  // product dialog.
  if (const std::optional<plat::Record> c = Banco().queryOne(
          "SELECT FIRST 1 N_DIGITOS_CODIGO_LEITORA, N_DIGITOS_CODIGO_LEITORA2, ESTOQUE_DISPONIVEL_MEDIO FROM CONFIGURACAO")) {
    digitosLeitora_ = int((*c)[0].asInt());
    digitosLeitora2_ = int((*c)[1].asInt());
    medio_ = (*c)[2].asString() == QLatin1String("M");
  }

  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  raiz->addWidget(PageControl, 1);
  TabSheet_Consulta = new QWidget;
  TabSheet_Manutencao = new QWidget;
  PageControl->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));
  PageControl->addTab(TabSheet_Manutencao, S("Manutenção"));
  // Leaving the maintenance page during an edit needs a confirmation. A refusal keeps the page
  // where it is; an acceptance cancels the edit at once, so no edit goes on behind the search
  // page.
  PageControl->setChangingHandler([this](bool& Permite) {
    if (PageControl->activePage() != TabSheet_Manutencao || !editando_) return;
    Permite = ConfirmaCancelamento();
    if (Permite) CancelarClick();
  });

  // Consulta
  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  auto* periodo = new QHBoxLayout;
  consulta->addLayout(periodo);
  periodo->addWidget(new QLabel(QStringLiteral("DATA   INICIAL"), TabSheet_Consulta));
  Edit_DataInicial = new QDateEdit(plat::Clock::Date(), TabSheet_Consulta);
  periodo->addWidget(Edit_DataInicial);
  periodo->addWidget(new QLabel(QStringLiteral("FINAL"), TabSheet_Consulta));
  Edit_DataFinal = new QDateEdit(plat::Clock::Date(), TabSheet_Consulta);
  periodo->addWidget(Edit_DataFinal);
  for (QDateEdit* e : {Edit_DataInicial, Edit_DataFinal}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  auto* pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), TabSheet_Consulta);
  connect(pesquisar, &QPushButton::clicked, this, &TFrmCargaDeSaida::PesquisarClick);
  periodo->addWidget(pesquisar);
  periodo->addStretch(1);
  Lb_Busca = new QLabel(TabSheet_Consulta);
  periodo->addWidget(Lb_Busca);
  Grid_Carga = new plat::DataGrid(TabSheet_Consulta);
  Grid_Carga->setObjectName(QStringLiteral("Grid_Carga"));
  Grid_Carga->setDataSource(dtsCarga_);
  Grid_Carga->setColumns({{QStringLiteral("NUM_CARGA"), 10, S("Nº CARGA *")},
                          {QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                          {QStringLiteral("NOMECONFERENTE"), 25, QStringLiteral("CONFERENTE *")},
                          {QStringLiteral("NOMERESPONSAVEL"), 25, S("RESPONSÁVEL*")},
                          {QStringLiteral("OBS"), 30, QStringLiteral("OBS *")}});
  connect(Grid_Carga, &plat::DataGrid::rowDoubleClicked, this, &TFrmCargaDeSaida::AlterarClick);
  connect(Grid_Carga, &plat::DataGrid::titleClicked, this, [this](const QString& Campo) {
    QString base;
    BuscaNaGrade(Tb_CargaSaida, Campo, colunaBusca_, base, base, Lb_Busca, Grid_Carga);
  });
  consulta->addWidget(Grid_Carga, 1);
  auto* botoesConsulta = new QHBoxLayout;
  consulta->addLayout(botoesConsulta);
  auto* inserirConsulta = new QPushButton(QStringLiteral("&Inserir"), TabSheet_Consulta);
  auto* sairConsulta = new QPushButton(QStringLiteral("&Sair"), TabSheet_Consulta);
  connect(inserirConsulta, &QPushButton::clicked, this, &TFrmCargaDeSaida::AdicionarClick);
  connect(sairConsulta, &QPushButton::clicked, this, &QWidget::close);
  botoesConsulta->addWidget(inserirConsulta);
  botoesConsulta->addWidget(sairConsulta);
  botoesConsulta->addStretch(1);

  // Manutenção: the toolbar and the three sections.
  auto* manutencao = new QVBoxLayout(TabSheet_Manutencao);
  auto* barra = new QHBoxLayout;
  manutencao->addLayout(barra);
  auto botao = [&](QWidget* Pai, QLayout* L, const QString& Nome, const QString& Texto, void (TFrmCargaDeSaida::*Slot)()) {
    auto* b = new QPushButton(Texto, Pai);
    b->setObjectName(Nome);
    connect(b, &QPushButton::clicked, this, Slot);
    L->addWidget(b);
    return b;
  };
  Inserir = botao(TabSheet_Manutencao, barra, QStringLiteral("Inserir"), QStringLiteral("Inserir"), &TFrmCargaDeSaida::AdicionarClick);
  Alterar = botao(TabSheet_Manutencao, barra, QStringLiteral("Alterar"), QStringLiteral("Alterar"), &TFrmCargaDeSaida::AlterarClick);
  Deletar = botao(TabSheet_Manutencao, barra, QStringLiteral("Deletar"), QStringLiteral("&Deletar"), &TFrmCargaDeSaida::DeletarClick);
  Gravar = botao(TabSheet_Manutencao, barra, QStringLiteral("Gravar"), QStringLiteral("Gravar"), &TFrmCargaDeSaida::GravarClick);
  Cancelar = botao(TabSheet_Manutencao, barra, QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), &TFrmCargaDeSaida::CancelarClick);
  Sair = new QPushButton(QStringLiteral("Sair"), TabSheet_Manutencao);
  connect(Sair, &QPushButton::clicked, this, &QWidget::close);
  barra->addWidget(Sair);
  barra->addStretch(1);
  Painel_Dados = new QWidget(TabSheet_Manutencao);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  manutencao->addWidget(Painel_Dados, 1);
  auto* secoes = new QVBoxLayout(Painel_Dados);

  GB_DadosGerais = new QGroupBox(QStringLiteral("DADOS GERAIS"), Painel_Dados);
  secoes->addWidget(GB_DadosGerais);
  auto* g = new QGridLayout(GB_DadosGerais);
  Edit_CodigoSaida = new QLineEdit(GB_DadosGerais);
  Edit_CodigoSaida->setReadOnly(true);
  // Both employee fields look up the same dataset. They can be cleared, so a null key is a normal
  // state that DadosGeraisPreenchidos has to check for.
  auto funcionario = [&](const QString& Nome) {
    auto* l = new plat::DBLookupCombo(GB_DadosGerais);
    l->setObjectName(Nome);
    l->setLookup(dtsFuncionario_, QStringLiteral("CDFUNC"), QStringLiteral("NOME"));
    l->setAllowClear(true);
    return l;
  };
  Lkp_Responsavel = funcionario(QStringLiteral("Lkp_Responsavel"));
  Lkp_Conferente = funcionario(QStringLiteral("Lkp_Conferente"));
  Edit_NumCarga = new QLineEdit(GB_DadosGerais);
  Edit_NumCarga->setObjectName(QStringLiteral("Edit_NumCarga"));
  // The upper limit is the largest 32-bit signed integer, so the later toInt in LeDadosGerais
  // cannot overflow on accepted text.
  Edit_NumCarga->setValidator(new QIntValidator(0, 2147483647, Edit_NumCarga));
  Edit_OBs = new QLineEdit(GB_DadosGerais);
  Edit_OBs->setObjectName(QStringLiteral("Edit_OBs"));
  Edit_OBs->setMaxLength(80);
  EmMaiusculas(Edit_OBs);
  Edit_Data = new QDateEdit(GB_DadosGerais);
  Edit_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // The date starts locked and is opened by Lb_DataClick. Expande enables whole sections, so it
  // has to apply this lock again each time.
  Edit_Data->setEnabled(false);
  Lb_Data = new QPushButton(QStringLiteral("ALTERAR DATA"), GB_DadosGerais);
  Lb_Data->setFlat(true);
  connect(Lb_Data, &QPushButton::clicked, this, &TFrmCargaDeSaida::Lb_DataClick);
  // Counts the grid rows as the fields are placed. The six fields take rows 0 to 5 and leave linha
  // at 6.
  int linha = 0;
  for (auto [rotulo, w] : std::initializer_list<std::pair<const char*, QWidget*>>{{"CODIGO SAÍDA", Edit_CodigoSaida},
                                                                                  {"RESPONSAVEL", Lkp_Responsavel},
                                                                                  {"CONFERENTE", Lkp_Conferente},
                                                                                  {"N° CARGA", Edit_NumCarga},
                                                                                  {"OBSERVAÇÕES", Edit_OBs},
                                                                                  {"DATA DA CARGA", Edit_Data}}) {
    g->addWidget(new QLabel(S(rotulo), GB_DadosGerais), linha, 0);
    g->addWidget(w, linha++, 1);
  }
  // linha - 1 is row 5, that of the date, which must therefore stay last in the list above for the
  // button to sit beside it.
  g->addWidget(Lb_Data, linha - 1, 2);
  auto* bDados = new QHBoxLayout;
  // The buttons take row 6, the first free one, across all three columns.
  g->addLayout(bDados, linha++, 0, 1, 3);
  Bt_GravarDadosGerais = botao(GB_DadosGerais, bDados, QStringLiteral("Bt_GravarDadosGerais"), QStringLiteral("Gravar Dados Gerais"),
                               &TFrmCargaDeSaida::GravarDadosGeraisClick);
  Bt_AlterarDadosGerais = botao(GB_DadosGerais, bDados, QStringLiteral("Bt_AlterarDadosGerais"),
                                QStringLiteral("Alterar os Dados Gerais"), &TFrmCargaDeSaida::AlterarDadosGeraisClick);
  // A section's footer: two labels at the right of its buttons.
  auto rodape = [](QWidget* Pai, QHBoxLayout* L, const QString& A, const QString& B) {
    auto* a = new QLabel(A, Pai);
    auto* b = new QLabel(B, Pai);
    L->addStretch(1);
    L->addWidget(a);
    L->addWidget(b);
    return std::pair{a, b};
  };
  std::tie(Lb_NumCarga, Lb_QntPedidos) = rodape(GB_DadosGerais, bDados, S("Nº CARGA: "), QStringLiteral("QNT PEDIDOS: "));

  GB_Pedidos = new QGroupBox(QStringLiteral("PEDIDOS DA CARGA"), Painel_Dados);
  secoes->addWidget(GB_Pedidos, 1);
  auto* p = new QVBoxLayout(GB_Pedidos);
  Grid_Pedidos = Tabela(GB_Pedidos, QStringLiteral("Grid_Pedidos"), {S("Nº PEDIDO"), QStringLiteral("CLIENTE"), QStringLiteral("DATA")});
  // Only the new row matters here. Moving through the orders by mouse or keyboard changes which
  // order's lines are shown below.
  connect(Grid_Pedidos, &QTableWidget::currentCellChanged, this, [this](int l, int, int, int) { EscolhePedido(l); });
  p->addWidget(Grid_Pedidos, 1);
  auto* bPedidos = new QHBoxLayout;
  p->addLayout(bPedidos);
  // Despite its caption this button writes nothing to the database: it moves on to line entry for
  // the current order. The orders stay in memory until GravarClick.
  Bt_GravarPedidos = botao(GB_Pedidos, bPedidos, QStringLiteral("Bt_GravarPedidos"), QStringLiteral("Gravar Pedidos"), &TFrmCargaDeSaida::IniciaItem);
  Bt_AlterarPedidos = botao(GB_Pedidos, bPedidos, QStringLiteral("Bt_AlterarPedidos"), QStringLiteral("Alterar os Pedidos"),
                            &TFrmCargaDeSaida::AlterarPedidosClick);
  Bt_RemoverPedido = botao(GB_Pedidos, bPedidos, QStringLiteral("Bt_RemoverPedido"), QStringLiteral("Remover &Pedido"),
                           &TFrmCargaDeSaida::RemoverPedidoClick);
  Bt_NovoPedido = botao(GB_Pedidos, bPedidos, QStringLiteral("Bt_NovoPedido"), QStringLiteral("&Novo Pedido"), &TFrmCargaDeSaida::NovoPedidoClick);
  std::tie(Lb_NumPedido, Lb_QntItens) = rodape(GB_Pedidos, bPedidos, S("Nº PEDIDO: "), QStringLiteral("QNT ITENS:"));

  GB_Itens = new QGroupBox(QStringLiteral("ITENS DO PEDIDO"), Painel_Dados);
  secoes->addWidget(GB_Itens, 1);
  auto* it = new QVBoxLayout(GB_Itens);
  Painel_CabecalhoPedido = new QWidget(GB_Itens);
  auto* cab = new QHBoxLayout(Painel_CabecalhoPedido);
  Lb_CdPedido = new QLabel(Painel_CabecalhoPedido);
  Lb_Cliente = new QLabel(Painel_CabecalhoPedido);
  Lb_DataPedido = new QLabel(Painel_CabecalhoPedido);
  Lb_ValorPedido = new QLabel(Painel_CabecalhoPedido);
  for (auto [rotulo, l] : std::initializer_list<std::pair<const char*, QLabel*>>{
           {"CÓD. PEDIDO", Lb_CdPedido}, {"CLIENTE", Lb_Cliente}, {"DATA", Lb_DataPedido}, {"VALOR TOTAL", Lb_ValorPedido}}) {
    cab->addWidget(new QLabel(S(rotulo), Painel_CabecalhoPedido));
    cab->addWidget(l);
  }
  Bt_InserirItem = botao(Painel_CabecalhoPedido, cab, QStringLiteral("Bt_InserirItem"), QStringLiteral("Inserir Item"), &TFrmCargaDeSaida::IniciaItem);
  it->addWidget(Painel_CabecalhoPedido);
  Painel_Entrada = new QWidget(GB_Itens);
  auto* ent = new QHBoxLayout(Painel_Entrada);
  auto entrada = [&](const QString& Nome, const char* Rotulo) {
    ent->addWidget(new QLabel(S(Rotulo), Painel_Entrada));
    auto* e = new QLineEdit(Painel_Entrada);
    e->setObjectName(Nome);
    ent->addWidget(e);
    return e;
  };
  Edit_Codigo = entrada(QStringLiteral("Edit_Codigo"), "CÓDIGO");
  Edit_Codigo->setValidator(new QIntValidator(0, 2147483647, Edit_Codigo));
  EDIT_NUMORIGINAL = entrada(QStringLiteral("EDIT_NUMORIGINAL"), "CÓD. BARRAS");
  EDIT_NUMORIGINAL->setMaxLength(60);
  Edit_Descricao = entrada(QStringLiteral("Edit_Descricao"), "DECRIÇÃO");
  EDIT_QUANTIDADE = entrada(QStringLiteral("EDIT_QUANTIDADE"), "QUANT.");
  EmMaiusculas(Edit_Descricao);
  connect(EDIT_NUMORIGINAL, &QLineEdit::textChanged, this, &TFrmCargaDeSaida::EDIT_NUMORIGINALChange);
  // QLineEdit emits editingFinished both on Enter and on loss of focus. The focus test lets
  // through only the second case, since formKeyDown already deals with Enter; without it one Enter
  // could search twice.
  connect(Edit_Codigo, &QLineEdit::editingFinished, this, [this] {
    if (!Edit_Codigo->hasFocus()) Edit_CodigoExit();
  });
  connect(EDIT_NUMORIGINAL, &QLineEdit::editingFinished, this, [this] {
    if (!EDIT_NUMORIGINAL->hasFocus()) EDIT_NUMORIGINALExit();
  });
  connect(Edit_Descricao, &QLineEdit::editingFinished, this, [this] {
    if (!Edit_Descricao->hasFocus()) Edit_DescricaoExit();
  });
  Bt_ItensDoPedido_Lancar = botao(Painel_Entrada, ent, QStringLiteral("Bt_ItensDoPedido_Lancar"), S("&Lançar"),
                                  &TFrmCargaDeSaida::Bt_ItensDoPedido_LancarClick);
  Bt_ItensDoPedidoCancelar = botao(Painel_Entrada, ent, QStringLiteral("Bt_ItensDoPedidoCancelar"), S("&Cancelar Lançamento"),
                                   &TFrmCargaDeSaida::Bt_ItensDoPedidoCancelarClick);
  // Appears only while an existing line is being altered: AlterarItemClick shows it, and finishing
  // or cancelling the alteration hides it again.
  Bt_ItensDoPedidoCancelar->hide();
  it->addWidget(Painel_Entrada);
  Grid_Itens = Tabela(GB_Itens, QStringLiteral("Grid_Itens"), {S("CÓDIGO"), S("CÓD. BARRAS"), S("DESCRIÇÃO"), QStringLiteral("QUANT")});
  it->addWidget(Grid_Itens, 1);
  auto* bItens = new QHBoxLayout;
  it->addLayout(bItens);
  Bt_RemoverItem = botao(GB_Itens, bItens, QStringLiteral("Bt_RemoverItem"), QStringLiteral("Remover &Item"), &TFrmCargaDeSaida::RemoverItemClick);
  Bt_AlterarItem = botao(GB_Itens, bItens, QStringLiteral("Bt_AlterarItem"), QStringLiteral("Alterar Item"), &TFrmCargaDeSaida::AlterarItemClick);
  Bt_NovoPedidoItens = botao(GB_Itens, bItens, QStringLiteral("Bt_NovoPedidoItens"), QStringLiteral("Novo Pedido"), &TFrmCargaDeSaida::NovoPedidoClick);
  // Shares its handler with the button of the general data section: it checks those fields again
  // and then offers the choice of the next order. The lines themselves are already in itens_.
  Bt_GravarItens = botao(GB_Itens, bItens, QStringLiteral("Bt_GravarItens"), QStringLiteral("Gravar Itens Pedido"),
                         &TFrmCargaDeSaida::GravarDadosGeraisClick);
  Bt_AlterarItens = botao(GB_Itens, bItens, QStringLiteral("Bt_AlterarItens"), QStringLiteral("Alterar Itens Pedido"),
                          &TFrmCargaDeSaida::AlterarItensClick);
  auto* status = new plat::StatusBar(this);
  status->setPanels({QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F6> Deletar"),
                     QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar"), QStringLiteral("<F10> Novo Pedido"),
                     QStringLiteral("<F11> Novo Item"), QStringLiteral("<F12> Sair")});
  raiz->addWidget(status);

  // The field with the focus is light yellow, the others white.
  new plat::FocusHighlight(QColor(255, 255, 192), this);

  // Connected only now because the handler fills widgets created above. From here on, moving in
  // the list reloads the maintenance page.
  Tb_CargaSaida.AfterScroll = [this](plat::ClientDataSet&) { Tb_CargaSaidaAfterScroll(); };
  PesquisarClick();
  Tb_Funcionario.Open();
  // Locks the data panel and sets the toolbar before the section is laid out, so the window opens
  // in browsing state.
  EstadoEdicao(false);
  PageControl->setActivePage(TabSheet_Consulta);
  Expande(0);
  AplicaSkin(this);
}

// The dataset is a member and is destroyed after this body has run. Dropping the callback first
// keeps a late scroll event from reaching a form that is already being taken apart.
TFrmCargaDeSaida::~TFrmCargaDeSaida() { Tb_CargaSaida.AfterScroll = nullptr; }

// Without a connection of its own the form uses that of the main window, so FrmPrincipal must
// exist in that case, already while the constructor runs.
plat::Connection& TFrmCargaDeSaida::Banco() const { return conexao_ ? *conexao_ : FrmPrincipal->DB_Norvane; }

// Returns the code of the selected order, or 0 when there is none. Callers treat 0 as no order,
// and the range check covers both -1 and an index left beyond a shortened list.
int TFrmCargaDeSaida::PedidoAtual() const {
  return pedidoAtual_ >= 0 && pedidoAtual_ < int(pedidos_.size()) ? pedidos_[std::size_t(pedidoAtual_)] : 0;
}

// Reads a product from the database once and then answers from produtos_. A code that is not found
// is kept too, as an entry with the code and blank texts, so its line can still be shown and the
// search is not repeated on each redraw.
const TProdutoCarga& TFrmCargaDeSaida::Produto(int CdProduto) {
  auto it = produtos_.find(CdProduto);
  if (it == produtos_.end())
    it = produtos_.emplace(CdProduto, ProdutoCargaPorCodigo(Banco(), CdProduto).value_or(TProdutoCarga{CdProduto, {}, {}})).first;
  return it->second;
}

// Reopens the list with the two dates. The direct call at the end refreshes the maintenance page
// without relying on Open to raise a scroll event, which also clears it when the period has no
// loads.
void TFrmCargaDeSaida::PesquisarClick() {
  Tb_CargaSaida.Close();
  Tb_CargaSaida.SetParam(QStringLiteral("PINICIAL"), Edit_DataInicial->date());
  Tb_CargaSaida.SetParam(QStringLiteral("PFINAL"), Edit_DataFinal->date());
  Tb_CargaSaida.Open();
  Tb_CargaSaidaAfterScroll();
}

void TFrmCargaDeSaida::Tb_CargaSaidaAfterScroll() {
  // During an edit the memory copy holds unsaved work, so a move in the list must not replace it.
  // Callers that want a reload have to run this while editando_ is false.
  if (editando_) return;
  carga_ = {};
  itens_.clear();
  if (Tb_CargaSaida.Active() && !Tb_CargaSaida.IsEmpty()) {
    auto campo = [this](const char* c) { return Tb_CargaSaida.FieldByName(QString::fromLatin1(c)).AsValue(); };
    // The values go in by position, in the same order as in AdicionarClick. Several of them are
    // plain integers, so a change in the order of the fields could swap them without a compile
    // error.
    carga_ = {int(campo("CDCARGASAIDA").asInt()), campo("DATA").asDate(), int(campo("CDRESPONSAVEL").asInt()),
              int(campo("CDCONFERENTE").asInt()), int(campo("NUM_CARGA").asInt()), campo("OBS").asString()};
    itens_ = ItensDaCarga(Banco(), carga_.CdCargaSaida);
  }
  // The orders are worked out from the lines rather than read on their own, so a stored load shows
  // just the orders that have lines. The first one becomes current, or -1 stands for none.
  pedidos_ = PedidosDosItens(itens_);
  pedidoAtual_ = pedidos_.empty() ? -1 : 0;
  MostraCarga();
}

// Zero stands for not filled in: codes and numbers of 0 are shown as blanks or null keys. A new
// load with CdResponsavel 0 thus gets an empty combo, which DadosGeraisPreenchidos can recognise
// as missing.
void TFrmCargaDeSaida::MostraCarga() {
  Edit_CodigoSaida->setText(carga_.CdCargaSaida ? QString::number(carga_.CdCargaSaida) : QString());
  Lkp_Responsavel->setKeyValue(carga_.CdResponsavel ? plat::Value(carga_.CdResponsavel) : plat::Value());
  Lkp_Conferente->setKeyValue(carga_.CdConferente ? plat::Value(carga_.CdConferente) : plat::Value());
  Edit_NumCarga->setText(carga_.NumCarga ? QString::number(carga_.NumCarga) : QString());
  Edit_OBs->setText(carga_.Obs);
  Edit_Data->setDate(carga_.Data.isValid() ? carga_.Data : plat::Clock::Date());
  Lb_NumCarga->setText(S("Nº CARGA: ") + Edit_NumCarga->text());
  MostraPedidos();
}

void TFrmCargaDeSaida::MostraPedidos() {
  // Changing the rows moves the table's current cell, which would call EscolhePedido and alter
  // pedidoAtual_ halfway through the filling. The signals stay blocked and MostraItens is called
  // once at the end instead.
  const QSignalBlocker b(Grid_Pedidos);
  Grid_Pedidos->setRowCount(int(pedidos_.size()));
  for (int i = 0; i < int(pedidos_.size()); ++i) {
    const TPedidoCarga p = LePedidoCarga(Banco(), pedidos_[std::size_t(i)]);
    Celula(Grid_Pedidos, i, 0, QString::number(p.CdPedidoVenda));
    Celula(Grid_Pedidos, i, 1, p.Cliente);
    Celula(Grid_Pedidos, i, 2, p.Data.toString(QStringLiteral("dd/MM/yyyy")));
  }
  // Pulls the selection back inside a list that got shorter. With two orders left and an index of
  // 2 it becomes 1, and with none left an index of 0 becomes -1.
  if (pedidoAtual_ >= int(pedidos_.size())) pedidoAtual_ = int(pedidos_.size()) - 1;
  if (pedidoAtual_ >= 0) Grid_Pedidos->setCurrentCell(pedidoAtual_, 0);
  Lb_QntPedidos->setText(QStringLiteral("QNT PEDIDOS: %1").arg(pedidos_.size()));
  MostraItens();
}

void TFrmCargaDeSaida::EscolhePedido(int Linha) {
  // The table reports row -1 when it has no current cell; the selection then stays as it was.
  if (Linha < 0 || Linha >= int(pedidos_.size())) return;
  pedidoAtual_ = Linha;
  MostraItens();
}

// Shows the header and lines of the current order. itens_ holds the lines of all orders mixed
// together, so they are filtered here; ItemDaLinha counts the same way, and the grid must keep the
// order of itens_ for that to match.
void TFrmCargaDeSaida::MostraItens() {
  const int pedido = PedidoAtual();
  const TPedidoCarga p = pedido ? LePedidoCarga(Banco(), pedido) : TPedidoCarga{};
  Lb_CdPedido->setText(pedido ? QString::number(pedido) : QString());
  Lb_Cliente->setText(p.Cliente);
  Lb_DataPedido->setText(p.Data.toString(QStringLiteral("dd/MM/yyyy")));
  Lb_ValorPedido->setText(pedido ? FormataMascara(p.ValorTotal) : QString());
  Lb_NumPedido->setText(S("Nº PEDIDO: ") + Lb_CdPedido->text());
  Grid_Itens->setRowCount(0);
  int n = 0;
  for (const TItemCargaSaida& i : itens_) {
    if (i.CdPedidoVenda != pedido) continue;
    const TProdutoCarga& pr = Produto(i.CdProduto);
    Grid_Itens->setRowCount(n + 1);
    Celula(Grid_Itens, n, 0, QString::number(i.CdProduto));
    Celula(Grid_Itens, n, 1, pr.NumOriginal);
    Celula(Grid_Itens, n, 2, pr.Descricao);
    Celula(Grid_Itens, n, 3, TextoDecimal(i.Quant));
    ++n;
  }
  // Selects the last line shown. RemoverItemClick and AlterarItemClick act on the current row, so
  // after a redraw they point at this one.
  if (n > 0) Grid_Itens->setCurrentCell(n - 1, 0);
  Lb_QntItens->setText(QStringLiteral("QNT ITENS: %1").arg(n));
}

// Switches between browsing and editing. Disabling the panel disables everything in it, but
// widgets turned off one by one stay off when it is enabled again, so callers follow with Expande
// to set the state inside.
void TFrmCargaDeSaida::EstadoEdicao(bool Sim) {
  editando_ = Sim;
  Painel_Dados->setEnabled(Sim);
  for (QWidget* b : {Inserir, Alterar, Deletar}) b->setEnabled(!Sim);
  for (QWidget* b : {Gravar, Cancelar}) b->setEnabled(Sim);
}

// Opens one section, 0 for general data, 1 for orders and 2 for lines, and closes the other two. A
// closed section stays visible, with its contents disabled and just the button that reopens it
// active.
void TFrmCargaDeSaida::Expande(int Secao) {
  // The general data are copied to carga_ on leaving their section, so that what was typed goes
  // along with the rest of the edit.
  if (secao_ == 0 && Secao != 0 && editando_) LeDadosGerais();
  secao_ = Secao;
  const std::pair<QGroupBox*, std::pair<QPushButton*, QPushButton*>> secoes[] = {
      {GB_DadosGerais, {Bt_GravarDadosGerais, Bt_AlterarDadosGerais}},
      {GB_Pedidos, {Bt_GravarPedidos, Bt_AlterarPedidos}},
      {GB_Itens, {Bt_GravarItens, Bt_AlterarItens}}};
  for (int i = 0; i < 3; ++i) {
    const bool aberta = i == Secao;
    // Only the direct children are switched. The product fields lie deeper, inside Painel_Entrada,
    // so the lock AlterarItemClick puts on them survives the opening of the section.
    for (QWidget* w : secoes[i].first->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w != secoes[i].second.second) w->setEnabled(aberta);
    secoes[i].second.first->setVisible(aberta);
    secoes[i].second.second->setVisible(!aberta);
    secoes[i].second.second->setEnabled(!aberta);
  }
  MostraEntrada(Secao == 2 && entradaAtiva_);
  // The caption of Lb_Data doubles as the state of the date lock, and the loop above has just
  // enabled the field. The text compared here must stay the same as the one set in Lb_DataClick.
  Edit_Data->setEnabled(Secao == 0 && Lb_Data->text() == QLatin1String("GRAVAR DATA"));
  Edit_CodigoSaida->setEnabled(false);
}

void TFrmCargaDeSaida::AlterarDadosGeraisClick() {
  if (editando_) Expande(0);
}
void TFrmCargaDeSaida::AlterarPedidosClick() {
  if (editando_) Expande(1);
}
void TFrmCargaDeSaida::AlterarItensClick() {
  // Lines belong to an order, so their section does not open while the load has none.
  if (editando_ && !pedidos_.empty()) Expande(2);
}

// Copies the fields to carga_ in memory only. It is the counterpart of MostraCarga, and an empty
// load number becomes 0, which MostraCarga shows as blank again.
void TFrmCargaDeSaida::LeDadosGerais() {
  carga_.CdResponsavel = int(Lkp_Responsavel->keyValue().asInt());
  carga_.CdConferente = int(Lkp_Conferente->keyValue().asInt());
  carga_.NumCarga = Edit_NumCarga->text().toInt();
  carga_.Obs = Edit_OBs->text().toUpper();
  carga_.Data = Edit_Data->date();
  Lb_NumCarga->setText(S("Nº CARGA: ") + Edit_NumCarga->text());
}

// Checks the load number and both employees. The loop does not stop at the first gap, so that both
// combos are marked in red or have an earlier mark removed in a single pass.
bool TFrmCargaDeSaida::DadosGeraisPreenchidos() {
  bool ok = !Edit_NumCarga->text().trimmed().isEmpty();
  for (plat::DBLookupCombo* l : {Lkp_Responsavel, Lkp_Conferente}) {
    const bool vazio = l->keyValue().isNull();
    l->setStyleSheet(vazio ? QStringLiteral("background-color: red;") : QString());
    ok = ok && !vazio;
  }
  return ok;
}

void TFrmCargaDeSaida::AdicionarClick() {
  if (editando_) return;
  // Goes into editing before the memory copy is replaced, so that a scroll event cannot put the
  // listed load back over the new one.
  EstadoEdicao(true);
  LimpaEntrada();
  PageControl->setActivePage(TabSheet_Manutencao);
  // The code of the new load is obtained at once and shown in the read-only field. The employees
  // and the load number start at 0, that is, not filled in.
  carga_ = {NovaCargaSaida(Banco()), plat::Clock::Date(), 0, 0, 0, QString()};
  itens_.clear();
  pedidos_.clear();
  pedidoAtual_ = -1;
  MostraCarga();
  secao_ = 0;
  Expande(0);
  Lkp_Responsavel->setFocus();
}

void TFrmCargaDeSaida::AlterarClick() {
  if (editando_) return;
  if (!Tb_CargaSaida.Active() || Tb_CargaSaida.IsEmpty()) {
    plat::ShowError(QStringLiteral("Banco de dados vazio!"));
    return;
  }
  PageControl->setActivePage(TabSheet_Manutencao);
  // Must come before EstadoEdicao(true), since the reload returns at once while editing. It makes
  // the edit start from what is stored now for the selected load.
  Tb_CargaSaidaAfterScroll();
  EstadoEdicao(true);
  LimpaEntrada();
  secao_ = 0;
  Expande(0);
  Lkp_Responsavel->setFocus();
}

// Works as a switch: the first click unlocks the date and the second locks it and returns to the
// first field. The date reaches carga_ later, through LeDadosGerais.
void TFrmCargaDeSaida::Lb_DataClick() {
  if (!Edit_Data->isEnabled()) {
    Edit_Data->setEnabled(true);
    Edit_Data->setFocus();
    Lb_Data->setText(QStringLiteral("GRAVAR DATA"));
    return;
  }
  if (!Edit_Data->date().isValid()) Edit_Data->setDate(plat::Clock::Date());
  Edit_Data->setEnabled(false);
  Lkp_Responsavel->setFocus();
  Lb_Data->setText(QStringLiteral("ALTERAR DATA"));
}

// Enter in the notes, the last text field of the section, offers to go on to the orders. If the
// answer is no, the section stays open.
void TFrmCargaDeSaida::Edit_OBsEnter() {
  if (plat::AskYesNo(QStringLiteral("Inserir pedidos da Carga ?"), plat::DialogKind::Warning)) GravarDadosGeraisClick();
}

// Takes the general data into memory and goes straight to the choice of an order. With a required
// field empty it stops before anything is copied.
void TFrmCargaDeSaida::GravarDadosGeraisClick() {
  if (!editando_) return;
  if (!DadosGeraisPreenchidos()) {
    plat::ShowInformation(QStringLiteral("Campos Obrigatorios não preenchidos "));
    return;
  }
  LeDadosGerais();
  NovoPedidoClick();
}

void TFrmCargaDeSaida::NovoPedidoClick() {
  if (!editando_) return;
  Expande(1);
  // The dialog's answer comes back in CdPedidoCarga, outside the dialog object. Zeroing it first
  // makes 0 mean that nothing was chosen, rather than leaving the code of an earlier choice to be
  // added again.
  CdPedidoCarga = 0;
  CdCargaAtual = carga_.CdCargaSaida;
  auto* d = new TFrmEscolhePedidoCargaDeSaida(Banco(), pedidos_);
  plat::ShowModal(d);
  if (CdPedidoCarga == 0) {
    Grid_Pedidos->setFocus();
    return;
  }
  // The new order goes to the end and becomes current before the redraw, so that the lines entered
  // next belong to it. It has no lines yet; Bt_ItensDoPedidoCancelarClick drops it if it stays
  // that way.
  pedidos_.push_back(CdPedidoCarga);
  pedidoAtual_ = int(pedidos_.size()) - 1;
  MostraPedidos();
  IniciaItem();
  if (Painel_CabecalhoPedido->isVisible()) Bt_InserirItem->setFocus();
}

void TFrmCargaDeSaida::RemoverPedidoClick() {
  if (pedidos_.empty() || PedidoAtual() == 0) {
    plat::ShowInformation(QStringLiteral("Não existe pedido para ser excluido!"));
    return;
  }
  // Only the window's lines change: the order's on-load flag is set from what is stored when the
  // load is saved.
  const int pedido = PedidoAtual();
  RemovePedidoCarga(itens_, pedido);
  // The index stays put so that the next order takes the place of the removed one. Removing the
  // third of three leaves index 2 with two orders, which the next line turns into 1; removing the
  // only one leaves -1.
  pedidos_.erase(pedidos_.begin() + pedidoAtual_);
  if (pedidoAtual_ >= int(pedidos_.size())) pedidoAtual_ = int(pedidos_.size()) - 1;
  // The line section cannot stay open without an order to receive lines.
  if (pedidos_.empty() && secao_ == 2) Expande(1);
  MostraPedidos();
}

// Opens the line entry, for a new line or for the one in alterandoItem_. With no orders it offers
// to choose one; NovoPedidoClick then calls this method again with the list no longer empty, so
// the two calls do not loop.
void TFrmCargaDeSaida::IniciaItem() {
  if (!editando_) return;
  if (pedidos_.empty()) {
    if (plat::AskYesNo(S("Não Existe Nenhum Pedido Lançado, Deseja lançar novo pedido? !"))) NovoPedidoClick();
    return;
  }
  // Set before Expande, which looks at it to decide whether the entry panel or the order header is
  // shown.
  entradaAtiva_ = true;
  Expande(2);
  MostraEntrada(true);
  if (alterandoItem_ >= 0) {
    EDIT_QUANTIDADE->setFocus();
    // Comes after Expande, which would enable some of these again. While a line is altered these
    // buttons and grids must not change the current order or the list, since alterandoItem_ is an
    // index into itens_.
    for (QWidget* w : {static_cast<QWidget*>(Bt_AlterarItem), static_cast<QWidget*>(Bt_RemoverItem),
                       static_cast<QWidget*>(Bt_NovoPedidoItens), static_cast<QWidget*>(Grid_Itens),
                       static_cast<QWidget*>(GB_Pedidos), static_cast<QWidget*>(GB_DadosGerais)})
      w->setEnabled(false);
  } else {
    Edit_Codigo->setFocus();
  }
}

// The entry panel and the order header take turns: one is shown when the other is hidden.
void TFrmCargaDeSaida::MostraEntrada(bool Sim) {
  Painel_Entrada->setVisible(Sim);
  Painel_CabecalhoPedido->setVisible(!Sim);
}

// Clears the product but leaves entradaAtiva_ alone, so the user can go on with the next one;
// LimpaEntrada also ends the entry. The quantity goes back to 1, and the last values are cleared
// so that the same code counts as new when typed again.
void TFrmCargaDeSaida::EsvaziaProduto() {
  const QSignalBlocker b(EDIT_NUMORIGINAL);
  Edit_Codigo->clear();
  EDIT_NUMORIGINAL->clear();
  Edit_Descricao->clear();
  EDIT_QUANTIDADE->setText(QStringLiteral("1"));
  CdProdutoCarga = 0;
  ultimoCodBarras_.clear();
  ultimaDescricao_.clear();
  ultimoCodigo_.clear();
}

void TFrmCargaDeSaida::LimpaEntrada() {
  EsvaziaProduto();
  entradaAtiva_ = false;
}

// Fills the entry from a product that was found, or ends the entry when there is none. Inside this
// method the parameter Produto hides the method of the same name.
void TFrmCargaDeSaida::TomaProduto(const std::optional<TProdutoCarga>& Produto) {
  if (!Produto) {
    LimpaEntrada();
    return;
  }
  const QSignalBlocker b(EDIT_NUMORIGINAL);
  CdProdutoCarga = Produto->CdProduto;
  // Stores the product so that MostraItens can show the new line without another query.
  produtos_[Produto->CdProduto] = *Produto;
  Edit_Codigo->setText(QString::number(Produto->CdProduto));
  EDIT_NUMORIGINAL->setText(Produto->NumOriginal);
  Edit_Descricao->setText(Produto->Descricao);
  // These three must be set before the focus moves at the end. Moving it runs the exit handler of
  // the field being left, which compares the text with them and would otherwise search for the
  // product just taken.
  ultimoCodigo_ = Edit_Codigo->text();
  ultimoCodBarras_ = Produto->NumOriginal;
  ultimaDescricao_ = Produto->Descricao;
  entradaAtiva_ = true;
  if (EDIT_QUANTIDADE->text().trimmed().isEmpty()) EDIT_QUANTIDADE->setText(QStringLiteral("1"));
  EDIT_QUANTIDADE->setFocus();
}

void TFrmCargaDeSaida::AbreDialogoProduto(TCampoBuscaProduto Campo, const QString& Texto) {
  // The dialog is only hidden on closing, so that its result can be read afterwards, and is then
  // deleted here. If it is destroyed all the same, the QPointer turns null and the result stays as
  // cancelled.
  QPointer<TFrmSaidaCargaImportarProduto> d = new TFrmSaidaCargaImportarProduto(Banco(), Campo, Texto, medio_);
  TFrmSaidaCargaImportarProduto::TResultado resultado = TFrmSaidaCargaImportarProduto::TResultado::Cancelado;
  std::optional<TProdutoCarga> escolhido;
  d->setDefaultCloseAction(plat::CloseAction::Hide);
  plat::ShowModal(d);
  if (d) {
    resultado = d->Resultado;
    escolhido = d->Escolhido;
    d->deleteLater();
  }
  // Cancelling leaves the entry as typed. Any other result goes to TomaProduto, which clears the
  // entry if no product came with it.
  if (resultado == TFrmSaidaCargaImportarProduto::TResultado::Cancelado) return;
  TomaProduto(escolhido);
}

void TFrmCargaDeSaida::TomaOuEscolhe(const std::optional<TProdutoCarga>& Achado, TCampoBuscaProduto Campo,
                                     const QString& Texto) {
  if (!Achado) {
    AbreDialogoProduto(Campo, Texto);
    return;
  }
  entradaAtiva_ = true;
  TomaProduto(Achado);
}

// Tells the exit handlers whether a search may be needed. It says no outside an entry, during the
// alteration of a line, whose product is fixed, and for an empty field, which also drops the
// chosen product.
bool TFrmCargaDeSaida::SaidaDoCampo(const QLineEdit* Campo) {
  if (!entradaAtiva_ || alterandoItem_ >= 0) return false;
  if (!Campo->text().trimmed().isEmpty()) return true;
  CdProdutoCarga = 0;
  return false;
}

// Searches by the typed code, with the dialog as fallback. An empty field during an entry clears
// the product and goes to the quantity; outside an entry it passes on to the barcode.
void TFrmCargaDeSaida::Edit_CodigoEnter() {
  const QString texto = Edit_Codigo->text().trimmed();
  if (texto.isEmpty()) {
    if (entradaAtiva_) {
      EsvaziaProduto();
      EDIT_QUANTIDADE->setFocus();
    } else {
      EDIT_NUMORIGINAL->setFocus();
    }
    return;
  }
  TomaOuEscolhe(ProdutoCargaPorCodigo(Banco(), texto.toInt()), TCampoBuscaProduto::Codigo, texto);
}

void TFrmCargaDeSaida::Edit_CodigoExit() {
  if (!SaidaDoCampo(Edit_Codigo)) return;
  // Leaving the field searches only when the code differs from the last one taken and a barcode is
  // already filled in. With the barcode empty, the typed code waits for Enter.
  if (Edit_Codigo->text() != ultimoCodigo_ && !EDIT_NUMORIGINAL->text().isEmpty()) Edit_CodigoEnter();
}

void TFrmCargaDeSaida::EDIT_NUMORIGINALEnter() {
  const QString texto = EDIT_NUMORIGINAL->text().trimmed();
  if (texto.isEmpty()) {
    if (entradaAtiva_) EsvaziaProduto();
    Edit_Descricao->setFocus();
    return;
  }
  // The typed text may carry a quantity besides the code. The quantity field is overwritten only
  // if the text has an asterisk, so an amount typed there earlier is otherwise kept.
  const TLeituraCodigo l = SeparaQuantidadeCodigo(texto);
  if (texto.contains(QLatin1Char('*'))) EDIT_QUANTIDADE->setText(TextoDecimal(l.Quantidade));
  // The same barcode is not searched twice while its product is still in the entry. The test of
  // CdProdutoCarga matters after a line has been entered: the barcode is remembered but the
  // product is 0, so the same code is looked up again.
  if (!ultimoCodBarras_.isEmpty() && l.Codigo == ultimoCodBarras_ && CdProdutoCarga != 0) {
    const QSignalBlocker b(EDIT_NUMORIGINAL);
    EDIT_NUMORIGINAL->setText(l.Codigo);
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  // Opening the dialog takes the focus from the field and so runs its exit handler. The flag stops
  // that handler from starting a second search on top of the first.
  buscandoCodBarras_ = true;
  AbreDialogoProduto(TCampoBuscaProduto::CodigoBarras, l.Codigo);
  buscandoCodBarras_ = false;
}

void TFrmCargaDeSaida::EDIT_NUMORIGINALExit() {
  if (buscandoCodBarras_ || !SaidaDoCampo(EDIT_NUMORIGINAL)) return;
  if (SeparaQuantidadeCodigo(EDIT_NUMORIGINAL->text().trimmed()).Codigo != ultimoCodBarras_) EDIT_NUMORIGINALEnter();
}

void TFrmCargaDeSaida::EDIT_NUMORIGINALChange() {
  // Reacts to text that arrives while the field has the focus, typed or sent by a reader; text put
  // in by the program from elsewhere is ignored.
  if (buscandoCodBarras_ || !EDIT_NUMORIGINAL->hasFocus()) return;
  const std::optional<TLeituraCodigo> l = LeituraLeitora(EDIT_NUMORIGINAL->text(), digitosLeitora2_, digitosLeitora_);
  // Runs on each change of the text. A text that LeituraLeitora does not take as a reading, or a
  // code with no product, is left in the field for Enter to deal with.
  if (!l) return;
  const std::optional<TProdutoCarga> p = ProdutoCargaPorCodigoBarras(Banco(), l->Codigo);
  if (!p) return;
  buscandoCodBarras_ = true;
  // Remembered beforehand because TomaProduto turns entradaAtiva_ on. Only a reading made during
  // an entry already open becomes a line by itself; otherwise the fields are just filled in.
  const bool ativa = entradaAtiva_;
  TomaProduto(p);
  // Set after TomaProduto, which only supplies a 1 when the field is empty, so that the quantity
  // of the reading is the one that counts.
  EDIT_QUANTIDADE->setText(TextoDecimal(l->Quantidade));
  buscandoCodBarras_ = false;
  if (editando_ && ativa) {
    // Makes Bt_ItensDoPedido_LancarClick put the focus back in the barcode field, ready for the
    // next reading.
    daLeitora_ = true;
    Bt_ItensDoPedido_LancarClick();
  }
}

// Searches by description in capitals. An empty field goes on to the quantity, after clearing the
// product if an entry is open.
void TFrmCargaDeSaida::Edit_DescricaoEnter() {
  const QString texto = Edit_Descricao->text().trimmed().toUpper();
  if (texto.isEmpty()) {
    if (entradaAtiva_) EsvaziaProduto();
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  TomaOuEscolhe(ProdutoCargaPorDescricao(Banco(), texto), TCampoBuscaProduto::Descricao, texto);
}

void TFrmCargaDeSaida::Edit_DescricaoExit() {
  if (!SaidaDoCampo(Edit_Descricao)) return;
  if (Edit_Descricao->text().trimmed().toUpper() != ultimaDescricao_) Edit_DescricaoEnter();
}

// Validates the entry and either adds a line to the current order or changes the quantity of the
// line in alterandoItem_. Both happen in memory only.
void TFrmCargaDeSaida::Bt_ItensDoPedido_LancarClick() {
  if (!editando_ || PedidoAtual() == 0) return;
  if (Edit_Descricao->text().trimmed().isEmpty()) {
    daLeitora_ = false;
    plat::ShowWarning(S("A descrição não pode ficar em branco!"));
    return;
  }
  const plat::Decimal quant = Quantidade(EDIT_QUANTIDADE);
  if (quant.sign() <= 0) {
    daLeitora_ = false;
    plat::ShowWarning(QStringLiteral("A quantidade não pode ser vazia e nem zero!"));
    EDIT_QUANTIDADE->setFocus();
    return;
  }
  // Only the quantity can change here, since the product fields are locked. The index has to be
  // used before FimAlteracaoItem resets it to -1. The entry stays open for further lines.
  if (alterandoItem_ >= 0) {
    itens_[std::size_t(alterandoItem_)].Quant = quant;
    FimAlteracaoItem();
    MostraItens();
    Edit_Codigo->setFocus();
    return;
  }
  // A description can be typed without any product having been found for it, so the filled field
  // alone is not enough.
  if (CdProdutoCarga == 0) {
    daLeitora_ = false;
    plat::ShowWarning(S("A descrição não pode ficar em branco!"));
    return;
  }
  LancaItemCarga(itens_, PedidoAtual(), CdProdutoCarga, quant);
  // Copied before EsvaziaProduto wipes both the field and the remembered barcode, and put back
  // after it. EDIT_NUMORIGINALExit compares against this value when the field is left.
  const QString codBarras = EDIT_NUMORIGINAL->text();
  Bt_ItensDoPedidoCancelar->hide();
  EsvaziaProduto();
  ultimoCodBarras_ = codBarras;
  if (daLeitora_)
    EDIT_NUMORIGINAL->setFocus();
  else
    Edit_Codigo->setFocus();
  daLeitora_ = false;
  Bt_AlterarItem->setEnabled(true);
  MostraItens();
}

// Undoes both sets of locks, the product fields locked by AlterarItemClick and the lists, buttons
// and sections locked by IniciaItem. A widget added to either of those must be added here as well,
// or it stays disabled.
void TFrmCargaDeSaida::FimAlteracaoItem() {
  alterandoItem_ = -1;
  for (QWidget* w : {static_cast<QWidget*>(Edit_Codigo), static_cast<QWidget*>(EDIT_NUMORIGINAL),
                     static_cast<QWidget*>(Edit_Descricao), static_cast<QWidget*>(Grid_Itens),
                     static_cast<QWidget*>(Bt_AlterarItem), static_cast<QWidget*>(Bt_RemoverItem),
                     static_cast<QWidget*>(Bt_NovoPedidoItens), static_cast<QWidget*>(GB_Pedidos),
                     static_cast<QWidget*>(GB_DadosGerais)})
    w->setEnabled(true);
  Bt_ItensDoPedidoCancelar->hide();
  EsvaziaProduto();
}

// Ends the entry without adding a line and returns to the order header. Lines entered before stay
// on the order.
void TFrmCargaDeSaida::Bt_ItensDoPedidoCancelarClick() {
  if (!entradaAtiva_) return;
  if (alterandoItem_ >= 0) FimAlteracaoItem();
  LimpaEntrada();
  MostraEntrada(false);
  // An order chosen but given no line is not kept.
  const int pedido = PedidoAtual();
  if (pedido && std::none_of(itens_.begin(), itens_.end(), [&](const TItemCargaSaida& i) { return i.CdPedidoVenda == pedido; })) {
    pedidos_.erase(pedidos_.begin() + pedidoAtual_);
    pedidoAtual_ = int(pedidos_.size()) - 1;
    MostraPedidos();
  }
}

// Turns a grid row into an index in itens_, or -1 when there is no such row. With lines of orders
// 10, 20 and 10 and order 10 current, row 1 gives index 2: n reaches 0 at index 0, index 1 is
// skipped, and n reaches 1 at index 2.
int TFrmCargaDeSaida::ItemDaLinha(int Linha) const {
  int n = -1;
  for (int i = 0; Linha >= 0 && i < int(itens_.size()); ++i)
    if (itens_[std::size_t(i)].CdPedidoVenda == PedidoAtual() && ++n == Linha) return i;
  return -1;
}

void TFrmCargaDeSaida::AlterarItemClick() {
  const int n = ItemDaLinha(Grid_Itens->currentRow());
  if (n < 0) {
    plat::ShowInformation(QStringLiteral("Não existe item para ser alterado!"));
    return;
  }
  const TItemCargaSaida& item = itens_[std::size_t(n)];
  // Set before IniciaItem, which sees from it that this is an alteration and not a new line.
  alterandoItem_ = n;
  const TProdutoCarga& p = Produto(item.CdProduto);
  {
    const QSignalBlocker b(EDIT_NUMORIGINAL);
    Edit_Codigo->setText(QString::number(item.CdProduto));
    EDIT_NUMORIGINAL->setText(p.NumOriginal);
    Edit_Descricao->setText(p.Descricao);
  }
  EDIT_QUANTIDADE->setText(TextoDecimal(item.Quant));
  CdProdutoCarga = item.CdProduto;
  for (QWidget* w : {static_cast<QWidget*>(Edit_Codigo), static_cast<QWidget*>(EDIT_NUMORIGINAL),
                     static_cast<QWidget*>(Edit_Descricao)})
    w->setEnabled(false);
  Bt_ItensDoPedidoCancelar->show();
  IniciaItem();
}

void TFrmCargaDeSaida::RemoverItemClick() {
  const int pedido = PedidoAtual();
  const int indice = ItemDaLinha(Grid_Itens->currentRow());
  if (indice < 0) {
    plat::ShowInformation(QStringLiteral("Não existe nenhum item a ser deletado!"));
    return;
  }
  // ItemDaLinha has already turned the grid row into a position in the full list, so a line of
  // another order is not hit.
  itens_.erase(itens_.begin() + indice);
  // When the order's last line goes, its removal is offered. If refused, the order stays on screen
  // ready for new lines, but the save receives only itens_, so an order without lines is not
  // passed on.
  if (std::none_of(itens_.begin(), itens_.end(), [&](const TItemCargaSaida& i) { return i.CdPedidoVenda == pedido; }) &&
      plat::AskYesNo(QStringLiteral("Este era o ultimo item deste pedido, deseja remover o pedido também?")))
    RemoverPedidoClick();
  MostraItens();
}

void TFrmCargaDeSaida::GravarClick() {
  if (!editando_) return;
  // The section still open has not been copied to carga_ yet, since Expande does that only on
  // leaving it.
  if (secao_ == 0) LeDadosGerais();
  const QString recusa = RecusaGravarCarga(int(pedidos_.size()), int(itens_.size()));
  if (!recusa.isEmpty()) {
    plat::ShowInformation(recusa);
    return;
  }
  if (!DadosGeraisPreenchidos()) {
    // Opens the section with the missing fields before the message, so that the ones marked in red
    // can be filled in at once.
    Expande(0);
    plat::ShowInformation(QStringLiteral("Campos Obrigatorios não preenchidos "));
    return;
  }
  LeDadosGerais();
  try {
    GravaCargaSaida(Banco(), carga_, itens_);
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return;  // nothing was stored: the load stays in edit as typed
  }
  // The search below reloads carga_ from the first row found, so the code is kept here to find the
  // saved load again.
  const int cd = carga_.CdCargaSaida;
  LimpaEntrada();
  // Must come before the search, since Tb_CargaSaidaAfterScroll does nothing while editando_ is
  // true.
  EstadoEdicao(false);
  Expande(0);
  // Widens the period when needed so that the saved load appears in the list. With the period at
  // 10 to 12 and a load dated 8, the start moves to 8 and the end stays at 12.
  if (carga_.Data < Edit_DataInicial->date()) Edit_DataInicial->setDate(carga_.Data);
  if (carga_.Data > Edit_DataFinal->date()) Edit_DataFinal->setDate(carga_.Data);
  PesquisarClick();
  Tb_CargaSaida.Locate(QStringLiteral("CDCARGASAIDA"), plat::Value(cd));
  Tb_CargaSaidaAfterScroll();
}

void TFrmCargaDeSaida::CancelarClick() {
  if (!editando_) return;
  // Releases the locks of a line alteration first. Expande enables the contents of the sections
  // but not the group boxes themselves, so they would still be disabled in the next edit.
  if (alterandoItem_ >= 0) FimAlteracaoItem();
  LimpaEntrada();
  EstadoEdicao(false);
  Expande(0);
  // Works only after EstadoEdicao(false). It replaces the edited copy with the load selected in
  // the list, or with a blank one if the list is empty.
  Tb_CargaSaidaAfterScroll();
}

void TFrmCargaDeSaida::DeletarClick() {
  if (!Tb_CargaSaida.Active() || Tb_CargaSaida.IsEmpty()) {
    plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar esta Saída de Carga?"))) {
    // Answering no also drops an edit in progress; outside an edit this call does nothing.
    CancelarClick();
    return;
  }
  if (editando_) CancelarClick();
  try {
    // Deletes the row selected in the list, not the load held in carga_. An error is shown and the
    // list is searched again either way, so it reflects what is stored.
    ApagaCargaSaida(Banco(), Tb_CargaSaida.FieldByName(QStringLiteral("CDCARGASAIDA")).AsInteger());
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
  }
  PesquisarClick();
}

bool TFrmCargaDeSaida::ConfirmaCancelamento() { return plat::AskYesNo(kPerguntaCancela); }

void TFrmCargaDeSaida::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  // In any other field Enter is left unhandled, so the form's own setting that Enter moves the
  // focus applies. Enter with Ctrl or Alt is not treated here.
  if (Key.isEnter() && !(Key.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    // The fields of the line entry and the notes act on Enter themselves.
    if (foco == Edit_Codigo) Edit_CodigoEnter();
    else if (foco == EDIT_NUMORIGINAL) EDIT_NUMORIGINALEnter();
    else if (foco == Edit_Descricao) Edit_DescricaoEnter();
    else if (foco == EDIT_QUANTIDADE && editando_ && entradaAtiva_) Bt_ItensDoPedido_LancarClick();
    else if (foco == Edit_OBs) Edit_OBsEnter();
    else return;
    Key.handled = true;
    return;
  }
  if (Key.isEscape()) {
    Key.handled = true;
    // Escape in the code field ends the line entry and then offers the two usual next steps:
    // another order or, failing that, saving the load.
    if (foco == Edit_Codigo) {
      Bt_ItensDoPedidoCancelarClick();
      if (plat::AskYesNo(QStringLiteral("Deseja Lançar Novo Pedido?")))
        NovoPedidoClick();
      else if (plat::AskYesNo(QStringLiteral("Deseja Gravar Carga?")))
        GravarClick();
    } else if (foco == Lkp_Responsavel || !editando_) {
      close();
    } else if (foco == Edit_Descricao) {
      EDIT_NUMORIGINAL->setFocus();
    } else {
      focusPreviousChild();
    }
    return;
  }
  // Combinations with Ctrl or Alt are left alone; otherwise Alt+F4 while browsing would start a
  // new load as if it were F4.
  if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  // The function keys follow the state of the toolbar: saving, cancelling and line entry work only
  // during an edit, and starting, altering or deleting a load only outside one. Other keys return
  // unhandled.
  if (editando_) {
    switch (Key.key) {
      case Qt::Key_F7: GravarClick(); break;
      case Qt::Key_F8: CancelarClick(); break;
      case Qt::Key_F10: NovoPedidoClick(); break;
      case Qt::Key_F11: IniciaItem(); break;
      case Qt::Key_F12: close(); break;
      default: return;
    }
  } else {
    switch (Key.key) {
      case Qt::Key_F4: AdicionarClick(); break;
      case Qt::Key_F5: AlterarClick(); break;
      case Qt::Key_F6: DeletarClick(); break;
      default: return;
    }
  }
  Key.handled = true;
}

// An edit in progress has to be given up before the window closes. Refusing sets the action to
// None and returns before any clean-up, so the window stays open with the edit untouched.
void TFrmCargaDeSaida::formClose(plat::CloseAction& Action) {
  if (editando_) {
    if (!ConfirmaCancelamento()) {
      Action = plat::CloseAction::None;
      return;
    }
    CancelarClick();
  }
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
  DefineFormulario(QStringLiteral("TFrmCargaDeSaida"), nullptr);
}
