/*
 * Drives a bill (a FATURA row) from a client or billing notice through assembly, numbering, the
 * printing of its invoice, duplicates and envelopes, and launch. Three lists show the bills by
 * their stored MONTADO and IMPRESSO flags, so a step that changes a flag moves the bill to another
 * list at the next reload. Menu handlers take the current row or the marked rows, hand the bill's
 * number to the billing routines and usually reload the lists afterwards. GeraFaturaDoPedido runs
 * the same steps in one go for a sale. Some choices travel in variables shared with the dialogs,
 * which must be set before the call that follows.
 */
#include "norvane/invoicing/UMontagemNotas.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UFaturamento.h"
#include "norvane/invoicing/UGeraDuplicataFaturaMostra.h"
#include "norvane/invoicing/UImpDplCarteira.h"
#include "norvane/invoicing/UImpEnvelope.h"
#include "norvane/invoicing/UMonagemNotasPrazo.h"
#include "norvane/invoicing/UMontagemNotasEscolhe.h"
#include "norvane/invoicing/UNotasDaFatura.h"
#include "norvane/sales/UGravacaoPedido.h"
#include "platform/data/SearchFold.h"
#include "platform/db/Connection.h"
#include "platform/print/TextPrintJob.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmMontagemNotas);

using plat::Decimal;

namespace {

// Ends in an open WHERE: each use has to append its own condition and order. The LEFT JOIN keeps a
// bill whose client row is missing, with the client's columns null, so it can still be seen and
// deleted.
const char* const kSelectFaturas =
    "SELECT F.CDFATURA, F.CDCLIENTE, F.NUMERO, F.QUANTPARCELA, F.PRAZO, F.DTMONTAGEM, F.VALOR, F.FALTA, F.MONTADO, "
    "F.IMPRESSO, F.SAI, F.ACAO, F.CARTEIRA, F.DIVIDEDESCONTO, F.VALORFRETE, F.TIPOBAIXAESTOQUE, "
    "F.TEM_PRODUTO_ESTMEDIO, C.NOME, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CPF_CNPJ, C.IE "
    "FROM FATURA F LEFT JOIN CLIENTE C ON C.CDCLIENTE = F.CDCLIENTE WHERE ";

// The action belongs to the grid, and adding it to the grid's action list is what puts it in the
// menu: the right-click menu (ActionsContextMenu) and the keyboard menu of AbreMenuDaGrade both
// take their entries from there, in the order they were added.
QAction* Acao(QWidget* Grade, const QString& Nome, const QString& Texto) {
  auto* a = new QAction(Texto, Grade);
  a->setObjectName(Nome);
  Grade->addAction(a);
  return a;
}

// Field names are plain ASCII, but the titles carry accents ("CÓDIGO", "ÚLTIMO MOV") and have to
// be decoded as UTF-8.
plat::GridColumn Coluna(const char* Campo, int Largura, const char* Titulo) {
  return {QString::fromLatin1(Campo), Largura, QString::fromUtf8(Titulo)};
}

// A check box column over a text field: the code that reads the marks (marcadas, imprimeEnvelopes,
// PmenuMONTARClick) takes 'S' as marked and anything else, null included, as not marked.
plat::GridColumn Marca(const char* Campo) {
  plat::GridColumn m;
  m.field = QString::fromLatin1(Campo);
  m.title = QStringLiteral(" --");
  m.checkBox = true;
  return m;
}

const QString kSemEstoqueMedio = QStringLiteral(
    "Impossivel imprimir Nota Fiscal!\rMotivo: \r\rEsta fatura contem pedidos que utilizam o estoque médio");

}  // namespace

// Without a connection of its own the window uses the main window's. When there is neither, it is
// still built, but with its lists closed, which is why the handlers and helpers test Active()
// before they touch a list.
TFrmMontagemNotas::TFrmMontagemNotas(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmMontagemNotas"));
  setCaption(QStringLiteral("Montagem de Notas"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  for (plat::ClientDataSet* d : {&Tb_ClienteTodos, &Tb_Aviso, &Tb_Fatura, &Tb_Nimpresso, &Tb_Impresso, &Tb_duplicata})
    d->SetConnection(conexao_);
  Tb_ClienteTodos.SetCommandText(QStringLiteral(
      "SELECT CDCLIENTE, NOME, NOMEFANTASIA, CPF_CNPJ, CDLOCAL, VALORAFATURAR, VALORFATURADO, DTULTIMOMOV, "
      "DIASPRAZOPAG FROM CLIENTE ORDER BY NOME"));
  // PRAZO is here the description text from PRAZOS, unlike the numeric PRAZO of a bill; the term
  // for a new bill comes from the client's DIASPRAZOPAG instead. A notice whose MONTADO is null
  // counts as not assembled.
  Tb_Aviso.SetCommandText(QStringLiteral(
      "SELECT A.CDAVISO, A.CDPRAZO, A.CDFATURA, A.CDCLIENTE, A.VALOR, A.DTFATURA, A.FALTA, A.MONTAFATURA, A.MONTADO, "
      "A.CDLOCAL, C.NOME, C.DIASPRAZOPAG, P.DESCRICAO AS PRAZO FROM AVISO A LEFT JOIN CLIENTE C ON C.CDCLIENTE = "
      "A.CDCLIENTE LEFT JOIN PRAZOS P ON P.CDPRAZO = A.CDPRAZO WHERE COALESCE(A.MONTADO, 'N') <> 'S' ORDER BY A.DTFATURA"));
  // The three lists divide the bills whose SAI is not 'S' by two flags: not assembled, assembled
  // but not printed, assembled and printed. COALESCE makes a null flag count as 'N', since a plain
  // <> against null would drop the row. A bill with MONTADO 'S' and IMPRESSO null therefore shows
  // in Tb_Nimpresso and in neither of the others. Keep the conditions exclusive when changing one
  // of them. The :T parameter gets its value in Reabre, so open these lists through it.
  Tb_Fatura.SetCommandText(QString::fromLatin1(kSelectFaturas) +
                           QStringLiteral("COALESCE(F.MONTADO, 'N') <> 'S' AND COALESCE(F.SAI, 'N') <> 'S' AND "
                                          "F.TIPOBAIXAESTOQUE = :T ORDER BY C.NOME"));
  Tb_Nimpresso.SetCommandText(QString::fromLatin1(kSelectFaturas) +
                              QStringLiteral("F.MONTADO = 'S' AND COALESCE(F.IMPRESSO, 'N') <> 'S' AND "
                                             "COALESCE(F.SAI, 'N') <> 'S' AND F.TIPOBAIXAESTOQUE = :T ORDER BY C.NOME"));
  Tb_Impresso.SetCommandText(QString::fromLatin1(kSelectFaturas) +
                             QStringLiteral("F.MONTADO = 'S' AND F.IMPRESSO = 'S' AND COALESCE(F.SAI, 'N') <> 'S' AND "
                                            "F.TIPOBAIXAESTOQUE = :T ORDER BY F.NUMERO"));
  // The rows come from a join, so the table and key that changes are written to have to be named:
  // edits go to FATURA by CDFATURA, and the client's columns are there for display.
  for (plat::ClientDataSet* d : {&Tb_Fatura, &Tb_Nimpresso, &Tb_Impresso}) {
    d->SetUpdateTable(QStringLiteral("FATURA"));
    d->SetKeyFields(QStringLiteral("CDFATURA"));
  }
  Tb_duplicata.SetCommandText(
      QStringLiteral("SELECT * FROM DUPLICATADAFATURA WHERE CDFATURA = :F ORDER BY CDDUPLICATADAFATURA"));
  Tb_duplicata.SetUpdateTable(QStringLiteral("DUPLICATADAFATURA"));
  Tb_duplicata.SetKeyFields(QStringLiteral("CDDUPLICATADAFATURA"));

  // Builds a grid on one of the window's lists. The data source is a child of the window, not of
  // the grid, and is kept in fontes_ too. The caller still has to add the grid to a layout.
  auto grade = [this](QWidget* Pai, plat::ClientDataSet& Lista, const char* Nome, std::vector<plat::GridColumn> Cols) {
    auto* g = new plat::DataGrid(Pai);
    g->setObjectName(QString::fromLatin1(Nome));
    auto* fonte = new plat::DataSource(&Lista, this);
    fontes_.push_back(fonte);
    g->setDataSource(fonte);
    g->setColumns(std::move(Cols));
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    return g;
  };

  auto* raiz = new QVBoxLayout(this);
  lb_tit = new QLabel(QStringLiteral("FATURAMENTO"), this);
  lb_tit->setObjectName(QStringLiteral("lb_tit"));
  raiz->addWidget(lb_tit);
  PageControl1 = new plat::PageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  raiz->addWidget(PageControl1);

  // 1. "Escolher Cliente  "
  TabEscolheCliente = new QWidget(PageControl1);
  {
    auto* l = new QVBoxLayout(TabEscolheCliente);
    auto* avisos = new QLabel(QStringLiteral("AVISOS DE FATURAMENTO"), TabEscolheCliente);
    Grid_Aviso = grade(TabEscolheCliente, Tb_Aviso, "Grid_Aviso",
                       {Marca("MONTAFATURA"), Coluna("DTFATURA", 10, "DATA"), Coluna("NOME", 30, "CLIENTE"),
                        Coluna("PRAZO", 12, "PRAZO"), Coluna("VALOR", 11, "VALOR"), Coluna("FALTA", 11, "FALTA")});
    Cqbox_montar = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabEscolheCliente);
    Cqbox_montar->setObjectName(QStringLiteral("Cqbox_montar"));
    // The notices' label, grid and check box are laid out but hidden. Their actions stay connected
    // and Tb_Aviso is still opened, so showing the three widgets is enough to bring this part into
    // use.
    for (QWidget* w : {static_cast<QWidget*>(avisos), static_cast<QWidget*>(Grid_Aviso), static_cast<QWidget*>(Cqbox_montar)}) {
      l->addWidget(w);
      w->setVisible(false);
    }
    connect(Acao(Grid_Aviso, "PmenuMONTAESTE", QStringLiteral("Escolher este Cliente")), &QAction::triggered, this,
            &TFrmMontagemNotas::PmenuMONTAESTEClick);
    connect(Acao(Grid_Aviso, "PmenuMONTAR", QStringLiteral("Escolher Cliente Marcados")), &QAction::triggered, this,
            &TFrmMontagemNotas::PmenuMONTARClick);
    // The signal is clicked, not toggled: Qt does not emit clicked for setChecked, so the handlers
    // can clear a "mark all" box after their work without running marcaTodos over the list again.
    // The two boxes of the printing tab rely on the same thing.
    connect(Cqbox_montar, &QCheckBox::clicked, this, &TFrmMontagemNotas::Cqbox_montarClick);
    l->addWidget(new QLabel(QStringLiteral("CLIENTES A FATURAR"), TabEscolheCliente));
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("CÓDIGO"), TabEscolheCliente));
    Edit_CD_busca = new QLineEdit(TabEscolheCliente);
    Edit_CD_busca->setObjectName(QStringLiteral("Edit_CD_busca"));
    busca->addWidget(Edit_CD_busca);
    busca->addWidget(new QLabel(QStringLiteral("BUSCA POR NOME"), TabEscolheCliente));
    Edit_NOME_busca = new QLineEdit(TabEscolheCliente);
    Edit_NOME_busca->setObjectName(QStringLiteral("Edit_NOME_busca"));
    busca->addWidget(Edit_NOME_busca);
    l->addLayout(busca);
    Grid_ClienteT = grade(TabEscolheCliente, Tb_ClienteTodos, "Grid_ClienteT",
                          {Coluna("CDCLIENTE", 8, "CÓDIGO"), Coluna("NOME", 35, "CLIENTE"), Coluna("CPF_CNPJ", 18, "CPF/CNPJ"),
                           Coluna("VALORAFATURAR", 11, "A FATURAR"), Coluna("VALORFATURADO", 11, "FATURADO"),
                           Coluna("DTULTIMOMOV", 10, "ÚLTIMO MOV")});
    l->addWidget(Grid_ClienteT);
    connect(Acao(Grid_ClienteT, "MenuItem3", QStringLiteral("Escolher este Cliente")), &QAction::triggered, this,
            &TFrmMontagemNotas::MenuItem3Click);
    connect(Edit_CD_busca, &QLineEdit::textEdited, this, &TFrmMontagemNotas::BuscaCodigo);
    connect(Edit_NOME_busca, &QLineEdit::textEdited, this, &TFrmMontagemNotas::BuscaNome);
  }
  PageControl1->addTab(TabEscolheCliente, QStringLiteral("Escolher Cliente  "));

  // 2. "Montagem de Faturamento"
  TabMontagem = new QWidget(PageControl1);
  {
    auto* l = new QVBoxLayout(TabMontagem);
    l->addWidget(new QLabel(QStringLiteral("CLIENTES A FATURAR"), TabMontagem));
    Grid_Montagem = grade(TabMontagem, Tb_Fatura, "Grid_Montagem",
                          {Coluna("NOME", 30, "CLIENTE"), Coluna("NUMERO", 8, "NUMERO"), Coluna("QUANTPARCELA", 6, "QUANT. PARCELA"),
                           Coluna("PRAZO", 6, "PRAZO"), Coluna("DTMONTAGEM", 10, "DT. MONTAGEM"), Coluna("VALOR", 11, "VALOR"),
                           Coluna("MONTADO", 4, "MONTADO")});
    // Editing is on for the whole grid and then taken back field by field, which leaves the number
    // of instalments, the term and the assembly date to be typed here. A column added later is
    // editable unless its field is listed below.
    Grid_Montagem->setCellEditing(true);
    for (const char* f : {"NOME", "NUMERO", "VALOR", "MONTADO"}) Grid_Montagem->setCellReadOnly(QString::fromLatin1(f));
    l->addWidget(Grid_Montagem);
    auto* pe = new QHBoxLayout;
    pe->addWidget(new QLabel(QStringLiteral("TOTAL DAS FATURAS "), TabMontagem));
    Edit_total = new QLineEdit(TabMontagem);
    Edit_total->setObjectName(QStringLiteral("Edit_total"));
    Edit_total->setReadOnly(true);
    pe->addWidget(Edit_total);
    l->addLayout(pe);
    connect(Acao(Grid_Montagem, "MenuItem9", QStringLiteral("Montar fatura")), &QAction::triggered, this,
            &TFrmMontagemNotas::MenuItem9Click);
    connect(Acao(Grid_Montagem, "MenuItem15", QStringLiteral("Apagar Fatura")), &QAction::triggered, this,
            &TFrmMontagemNotas::MenuItem15Click);
    connect(Grid_Montagem, &plat::DataGrid::rowDoubleClicked, this, &TFrmMontagemNotas::MenuItem9Click);
  }
  PageControl1->addTab(TabMontagem, QStringLiteral("Montagem de Faturamento"));

  // 3. "Impressão e Duplicatas "
  TabImpressao = new QWidget(PageControl1);
  {
    auto* l = new QVBoxLayout(TabImpressao);
    l->addWidget(new QLabel(QStringLiteral("NOTAS NÃO IMPRESSAS"), TabImpressao));
    std::vector<plat::GridColumn> cols = {Marca("ACAO"), Coluna("NUMERO", 8, "NUMERO"), Coluna("NOME", 30, "CLIENTE"),
                                          Coluna("DTMONTAGEM", 10, "DATA MONTAGEM"), Coluna("PRAZO", 6, "PRAZO"),
                                          Coluna("QUANTPARCELA", 6, "QUANT. PARCELAS"), Coluna("VALOR", 11, "VALOR"),
                                          Coluna("CARTEIRA", 4, "CARTEIRA"), Coluna("DIVIDEDESCONTO", 4, "DISTRIBUI DESC.")};
    // The grid gets a copy of the columns, because the same vector is extended with VALORFRETE
    // further down for the printed list.
    Grid_Nimpresso = grade(TabImpressao, Tb_Nimpresso, "Grid_Nimpresso", cols);
    Grid_Nimpresso->setCellEditing(true);
    for (const char* f : {"NUMERO", "NOME", "VALOR"}) Grid_Nimpresso->setCellReadOnly(QString::fromLatin1(f));
    l->addWidget(Grid_Nimpresso);
    auto* pe1 = new QHBoxLayout;
    CqBox_montado = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabImpressao);
    CqBox_montado->setObjectName(QStringLiteral("CqBox_montado"));
    pe1->addWidget(CqBox_montado);
    pe1->addWidget(new QLabel(QStringLiteral("TOTAL N IMPRESSO"), TabImpressao));
    Edit_TotalNImpresso = new QLineEdit(TabImpressao);
    Edit_TotalNImpresso->setReadOnly(true);
    pe1->addWidget(Edit_TotalNImpresso);
    l->addLayout(pe1);
    l->addWidget(new QLabel(QStringLiteral("NOTAS IMPRESSAS"), TabImpressao));
    cols.push_back(Coluna("VALORFRETE", 11, "VALOR FRETE"));
    Grid_Impresso = grade(TabImpressao, Tb_Impresso, "Grid_Impresso", cols);
    Grid_Impresso->setCellEditing(true);
    // Once printed, a bill keeps its figures: of the columns shown, the mark (ACAO) and CARTEIRA
    // are the ones still open to typing.
    for (const char* f : {"NUMERO", "NOME", "DTMONTAGEM", "PRAZO", "QUANTPARCELA", "VALOR", "DIVIDEDESCONTO", "VALORFRETE"})
      Grid_Impresso->setCellReadOnly(QString::fromLatin1(f));
    l->addWidget(Grid_Impresso);
    auto* pe2 = new QHBoxLayout;
    CqBox_impresso = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabImpressao);
    CqBox_impresso->setObjectName(QStringLiteral("CqBox_impresso"));
    pe2->addWidget(CqBox_impresso);
    pe2->addWidget(new QLabel(QStringLiteral("TOTAL IMPRESSO"), TabImpressao));
    Edit_TotalImpresso = new QLineEdit(TabImpressao);
    Edit_TotalImpresso->setReadOnly(true);
    pe2->addWidget(Edit_TotalImpresso);
    l->addLayout(pe2);
    connect(CqBox_montado, &QCheckBox::clicked, this, &TFrmMontagemNotas::CqBox_montadoClick);
    connect(CqBox_impresso, &QCheckBox::clicked, this, &TFrmMontagemNotas::CqBox_impressoClick);

    using M = void (TFrmMontagemNotas::*)();
    // Object name, menu text and handler of each action, in menu order. M fixes one member pointer
    // type, so the loop can connect them all; a handler added here has to take no arguments and
    // return void.
    const std::vector<std::tuple<const char*, const char*, M>> nimp = {
        {"InserirNmerodaMontagem1", "Inserir Número da Nota", &TFrmMontagemNotas::InserirNmerodaMontagem1Click},
        {"IMP_MONTAGEM", "Imprimir esta Nota Fiscal", &TFrmMontagemNotas::IMP_MONTAGEMClick},
        {"ImprimirMONT_Marcados1", "Imprimir Notas Fiscais Marcadas", &TFrmMontagemNotas::ImprimirMONT_Marcados1Click},
        {"AlterarImprimirEstaNota1", "Visualizar/Alterar esta Nota Fiscal", &TFrmMontagemNotas::AlterarImprimirEstaNota1Click},
        {"GerarDuplicatas_Nimpresso", "Gerar Duplicatas", &TFrmMontagemNotas::GerarDuplicatas_NimpressoClick},
        {"ConsultarDuplicatas1", "Consultar Duplicatas", &TFrmMontagemNotas::ConsultarDuplicatas1Click},
        {"LancarFaturamento", "Lançar Duplicatas", &TFrmMontagemNotas::LancarFaturamentoClick},
        {"MenuItem4", "Lançar Duplicatas Marcadas", &TFrmMontagemNotas::MenuItem4Click},
        {"ImprimirEnvelopePequeno2", "Imprimir Envelope Pequeno  (Este)", &TFrmMontagemNotas::ImprimirEnvelopePequeno2Click},
        {"ImprimirEnvelopePequeno1", "Imprimir Envelope Pequeno (Marcados)", &TFrmMontagemNotas::ImprimirEnvelopePequeno1Click},
        {"ImprimirEnvelopePequenoum1", "Imprimir Envelope Grande  (Este)", &TFrmMontagemNotas::ImprimirEnvelopePequenoum1Click},
        {"ImprimirEnvelopeGrande1", "Imprimir Envelope Grande (Marcados)", &TFrmMontagemNotas::ImprimirEnvelopeGrande1Click},
        {"AlterarestaMOntagem1", "Alterar este Faturamento", &TFrmMontagemNotas::AlterarestaMOntagem1Click},
        {"MenuItem7", "Apagar este Faturamento", &TFrmMontagemNotas::MenuItem7Click}};
    for (const auto& [nome, texto, metodo] : nimp)
      connect(Acao(Grid_Nimpresso, QString::fromLatin1(nome), QString::fromUtf8(texto)), &QAction::triggered, this, metodo);
    const std::vector<std::tuple<const char*, const char*, M>> imp = {
        {"GerarDuplicatas_impresso", "Gerar Duplicatas", &TFrmMontagemNotas::GerarDuplicatas_impressoClick},
        {"ConsultarDuplicatas2", "Consultar Duplicatas", &TFrmMontagemNotas::ConsultarDuplicatas2Click},
        {"LancarFaturaImpressa", "Lançar esta Nota Fiscal", &TFrmMontagemNotas::LancarFaturaImpressaClick},
        {"Lanarvalesmarcados1", "Lançar Notas Fiscais Marcadas", &TFrmMontagemNotas::Lanarvalesmarcados1Click},
        {"Reimprimirvale1", "Reimprimir esta Nota Fiscal", &TFrmMontagemNotas::Reimprimirvale1Click},
        {"AlterarImprimirestaNota2", "Alterar/Imprimir esta Nota Fiscal", &TFrmMontagemNotas::AlterarImprimirestaNota2Click},
        {"ImprimirDuplicataEsta1", "Imprimir Duplicata (Esta)", &TFrmMontagemNotas::ImprimirDuplicataEsta1Click},
        {"ImprimirDuplicataMarcadas1", "Imprimir Duplicata (Marcadas)", &TFrmMontagemNotas::ImprimirDuplicataMarcadas1Click},
        {"ImprimirEnvelopePequenoum2", "Imprimir Envelope Pequeno (Este)", &TFrmMontagemNotas::ImprimirEnvelopePequenoum2Click},
        {"ImprimirEnvelopePequenoMarcados1", "Imprimir Envelope Pequeno (Marcados)",
         &TFrmMontagemNotas::ImprimirEnvelopePequenoMarcados1Click},
        {"ImprimirEnvelopePequenoEste1", "Imprimir Envelope Grande (Este)", &TFrmMontagemNotas::ImprimirEnvelopePequenoEste1Click},
        {"ImprimirEnvelopePequenoMarcados2", "Imprimir Envelope Grande (Marcados)",
         &TFrmMontagemNotas::ImprimirEnvelopePequenoMarcados2Click},
        {"AlterarestaMontagem2", "Alterar este Faturamento", &TFrmMontagemNotas::AlterarestaMontagem2Click},
        {"AlterarNmero1", "Alterar Número", &TFrmMontagemNotas::AlterarNmero1Click},
        {"Apagar1", "Apagar este Faturamento", &TFrmMontagemNotas::Apagar1Click}};
    for (const auto& [nome, texto, metodo] : imp)
      connect(Acao(Grid_Impresso, QString::fromLatin1(nome), QString::fromUtf8(texto)), &QAction::triggered, this, metodo);
  }
  PageControl1->addTab(TabImpressao, QStringLiteral("Impressão e Duplicatas "));
  // The numbers are tab positions, so they depend on the order of the addTab calls above: 1 is the
  // assembly tab, 2 the printing tab. The bill lists are first queried here, when their tab is
  // chosen, and queried again each time the user comes back to it.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 1) AbreListasMontagem();
    if (i == 2) AbreListasImpressao();
  });

  // Lets eventFilter see these grids lose the focus, which is when typed cells are stored.
  for (plat::DataGrid* g : {Grid_Montagem, Grid_Nimpresso, Grid_Impresso}) g->installEventFilter(this);
  if (conexao_) {
    Tb_ClienteTodos.Open();
    Tb_Aviso.Open();
  }
  AcaoMarcadasEmCurso = false;
  NumeroPedido = 0;
}

TFrmMontagemNotas::~TFrmMontagemNotas() = default;

// ---- Lists -------------------------------------------------------------------------------------

namespace {

// Runs the list's query again and returns to the bill it stood on. The key has to be read before
// Close; a closed or empty list leaves it null and nothing is looked up. A bill that a changed
// flag has moved to another list is no longer found here. :T becomes "M" while FaturaEstoqueMedio
// is set and "E" otherwise, so a change of that variable takes effect at the next reopening.
void Reabre(plat::ClientDataSet& Lista) {
  const plat::Value atual = Lista.Active() && !Lista.IsEmpty() ? Lista.FieldByName(QStringLiteral("CDFATURA")).AsValue()
                                                               : plat::Value();
  Lista.Close();
  Lista.SetParam(QStringLiteral("T"), FaturaEstoqueMedio ? "M" : "E");
  Lista.Open();
  if (!atual.isNull()) Lista.Locate(QStringLiteral("CDFATURA"), atual);
}

// Adds up FALTA, the open amount, not VALOR: a bill of 100.00 with 40.00 open counts as 40.00. The
// walk moves the list's cursor, so the position is saved and restored, and the controls are
// disabled meanwhile to keep the grid from following row by row. A list that is not open gives a
// zero total.
Decimal SomaFalta(plat::ClientDataSet& Lista) {
  Decimal s;
  if (!Lista.Active()) return s;
  const auto marca = Lista.GetBookmark();
  Lista.DisableControls();
  for (Lista.First(); !Lista.Eof(); Lista.Next()) s += Lista.FieldByName(QStringLiteral("FALTA")).AsDecimal();
  Lista.GotoBookmark(marca);
  Lista.EnableControls();
  return s;
}

QString Dinheiro(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }

}  // namespace

Decimal TFrmMontagemNotas::TotalFaturas() { return SomaFalta(Tb_Fatura); }
Decimal TFrmMontagemNotas::TotalNaoImpressas() { return SomaFalta(Tb_Nimpresso); }
Decimal TFrmMontagemNotas::TotalImpressas() { return SomaFalta(Tb_Impresso); }

// Recomputes the three totals at once. Lists whose tab has not been visited yet are closed, and
// SomaFalta answers zero for them, so this can run after just one tab was opened.
void TFrmMontagemNotas::atualizaTotais() {
  Edit_total->setText(Dinheiro(TotalFaturas()));
  Edit_TotalNImpresso->setText(Dinheiro(TotalNaoImpressas()));
  Edit_TotalImpresso->setText(Dinheiro(TotalImpressas()));
}

void TFrmMontagemNotas::AbreListasMontagem() {
  Reabre(Tb_Fatura);
  atualizaTotais();
}

// The totals are summed from the rows in memory, so both lists have to be reopened before they are
// computed.
void TFrmMontagemNotas::AbreListasImpressao() {
  Reabre(Tb_Nimpresso);
  Reabre(Tb_Impresso);
  atualizaTotais();
}

// Called after a step that may have changed bills in the database. Only lists already open are
// reopened; the others are left for the tab change to open, which avoids queries for a tab nobody
// has looked at. Clients and notices are refreshed too, as their amounts are shown on the first
// tab.
void TFrmMontagemNotas::recarrega() {
  for (plat::ClientDataSet* d : {&Tb_Fatura, &Tb_Nimpresso, &Tb_Impresso})
    if (d->Active()) Reabre(*d);
  Tb_ClienteTodos.Refresh();
  Tb_Aviso.Refresh();
  atualizaTotais();
}

// Returns 0 for "no bill" (list closed or empty), which callers test before going on. Handlers
// take the number at the start and work with it from there, since saving or reopening a list can
// leave its cursor elsewhere.
int TFrmMontagemNotas::faturaAtual(plat::ClientDataSet& Lista) const {
  if (!Lista.Active() || Lista.IsEmpty()) return 0;
  return Lista.FieldByName(QStringLiteral("CDFATURA")).AsInteger();
}

// Collects bill numbers rather than bookmarks, because the callers reopen the list while they work
// through the result. The row under edit is posted first, otherwise a box ticked a moment ago
// would still be in the edit buffer. The result follows the order of the list, and the cursor goes
// back to where it was.
std::vector<int> TFrmMontagemNotas::marcadas(plat::ClientDataSet& Lista) const {
  std::vector<int> out;
  if (!Lista.Active()) return out;
  if (EstaEditando(Lista)) Lista.Post();
  const auto marca = Lista.GetBookmark();
  for (Lista.First(); !Lista.Eof(); Lista.Next())
    if (Lista.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S"))
      out.push_back(Lista.FieldByName(QStringLiteral("CDFATURA")).AsInteger());
  Lista.GotoBookmark(marca);
  return out;
}

// Brings typed cells into the database: a row still being edited is posted to the list first, so
// that it is among the changes GravaAlteracoes receives. Handlers call this before a routine that
// gets just the bill's number and would otherwise work from the values stored earlier.
void TFrmMontagemNotas::gravaLista(plat::ClientDataSet& Lista) {
  if (!Lista.Active() || Lista.IsEmpty()) return;
  if (EstaEditando(Lista)) Lista.Post();
  GravaAlteracoes(Lista);
}

// Serves the bill lists and the notices alike: a list with an ACAO field is marked there, and
// Tb_Aviso, which has none, in MONTAFATURA. Rows are posted to the list and nothing is written to
// the database here; the marks wait among the list's changes until they are saved or cancelled.
void TFrmMontagemNotas::marcaTodos(plat::ClientDataSet& Lista, bool Marca) {
  if (!Lista.Active()) return;
  const auto marca = Lista.GetBookmark();
  for (Lista.First(); !Lista.Eof(); Lista.Next()) {
    Lista.Edit();
    Lista.FieldByName(Lista.FindField(QStringLiteral("ACAO")) ? QStringLiteral("ACAO") : QStringLiteral("MONTAFATURA"))
        .SetAsString(Marca ? QStringLiteral("S") : QStringLiteral("N"));
    Lista.Post();
  }
  Lista.GotoBookmark(marca);
}

void TFrmMontagemNotas::Cqbox_montarClick() { marcaTodos(Tb_Aviso, Cqbox_montar->isChecked()); }
void TFrmMontagemNotas::CqBox_montadoClick() { marcaTodos(Tb_Nimpresso, CqBox_montado->isChecked()); }
void TFrmMontagemNotas::CqBox_impressoClick() { marcaTodos(Tb_Impresso, CqBox_impresso->isChecked()); }

// Compares the code as text from its start, so typing "12" accepts 12, 120 or 1234, whichever
// comes first in the list, which is ordered by name. Returning inside the loop is what leaves the
// cursor on the hit. No match goes to the first client; an emptied field leaves the cursor alone.
void TFrmMontagemNotas::BuscaCodigo(const QString& Texto) {
  if (Texto.isEmpty()) return;
  for (Tb_ClienteTodos.First(); !Tb_ClienteTodos.Eof(); Tb_ClienteTodos.Next())
    if (Tb_ClienteTodos.FieldByName(QStringLiteral("CDCLIENTE")).AsString().startsWith(Texto, Qt::CaseInsensitive)) return;
  Tb_ClienteTodos.First();
}

// Goes through the whole list by NOME before trying NOMEFANTASIA, so a client whose name matches
// wins over one higher up that matches by its other name alone. As in BuscaCodigo, the return
// keeps the cursor on the hit.
void TFrmMontagemNotas::BuscaNome(const QString& Texto) {
  if (Texto.isEmpty()) return;
  for (const char* campo : {"NOME", "NOMEFANTASIA"})
    for (Tb_ClienteTodos.First(); !Tb_ClienteTodos.Eof(); Tb_ClienteTodos.Next())
      if (plat::StartsWithForSearch(Tb_ClienteTodos.FieldByName(QString::fromLatin1(campo)).AsString(), Texto)) return;
  Tb_ClienteTodos.First();
}

// ---- Creating ----------------------------------------------------------------------------------

void TFrmMontagemNotas::MenuItem3Click() {
  if (!Tb_ClienteTodos.Active() || Tb_ClienteTodos.IsEmpty()) return;
  // The amount to bill is passed twice, in the places where insereDoAviso gives a notice's VALOR
  // and FALTA: a bill made straight from the client starts with its whole value open.
  const Decimal aFaturar = Tb_ClienteTodos.FieldByName(QStringLiteral("VALORAFATURAR")).AsDecimal();
  InsereFatura(Conexao(), Tb_ClienteTodos.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(),
               Tb_ClienteTodos.FieldByName(QStringLiteral("DIASPRAZOPAG")).AsInteger(), aFaturar, aFaturar,
               FormaPagBoleto(Conexao()));
}

// Bills the notice under the cursor. Nothing is tested here: callers must have Tb_Aviso open and
// standing on a row.
void TFrmMontagemNotas::insereDoAviso() {
  InsereFatura(Conexao(), Tb_Aviso.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(),
               Tb_Aviso.FieldByName(QStringLiteral("DIASPRAZOPAG")).AsInteger(),
               Tb_Aviso.FieldByName(QStringLiteral("VALOR")).AsDecimal(),
               Tb_Aviso.FieldByName(QStringLiteral("FALTA")).AsDecimal(), FormaPagBoleto(Conexao()));
}

void TFrmMontagemNotas::PmenuMONTAESTEClick() {
  if (Tb_Aviso.Active() && !Tb_Aviso.IsEmpty()) insereDoAviso();
}

void TFrmMontagemNotas::PmenuMONTARClick() {
  if (!Tb_Aviso.Active()) return;
  if (EstaEditando(Tb_Aviso)) Tb_Aviso.Post();
  for (Tb_Aviso.First(); !Tb_Aviso.Eof(); Tb_Aviso.Next()) {
    if (Tb_Aviso.FieldByName(QStringLiteral("MONTAFATURA")).AsString() != QLatin1String("S")) continue;
    insereDoAviso();
    // The mark is cleared as soon as its bill exists, so a loop stopped by an exception leaves
    // marks just on the notices not billed yet.
    Tb_Aviso.Edit();
    Tb_Aviso.FieldByName(QStringLiteral("MONTAFATURA")).SetAsString(QStringLiteral("N"));
    Tb_Aviso.Post();
  }
  Tb_Aviso.CancelUpdates();  // the marks are the list's only
  Cqbox_montar->setChecked(false);
}

// ---- Assembly ----------------------------------------------------------------------------------

void TFrmMontagemNotas::MenuItem9Click() {
  const int cd = faturaAtual(Tb_Fatura);
  if (!cd) return;
  // The assembly dialog gets the bill's number, client and name but none of the other cells, so
  // typed instalments, term and date have to be stored before it opens.
  gravaLista(Tb_Fatura);
  auto* escolhe = new TFrmMontagemNotasEscolhe(&Conexao(), cd, Tb_Fatura.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger(),
                                               Tb_Fatura.FieldByName(QStringLiteral("NOME")).AsString());
  plat::ShowModal(escolhe);
  AbreListasMontagem();
}

// Deletes the current bill of the list and reloads. Pergunta is false for the assembly list and
// true for the two lists of assembled bills, where there is more work to lose; answering no leaves
// everything as it was.
void TFrmMontagemNotas::apaga(plat::ClientDataSet& Lista, bool Pergunta) {
  const int cd = faturaAtual(Lista);
  if (!cd) return;
  if (Pergunta && !plat::AskYesNo(QStringLiteral("Deseja realmente Apagar esta Motagem?"))) return;
  ApagaFatura(Conexao(), cd);
  recarrega();
}

void TFrmMontagemNotas::MenuItem15Click() { apaga(Tb_Fatura, false); }
void TFrmMontagemNotas::MenuItem7Click() { apaga(Tb_Nimpresso, true); }
void TFrmMontagemNotas::Apagar1Click() { apaga(Tb_Impresso, true); }

// Sends an assembled bill back to the assembly list: with MONTADO 'N' it fails the condition of
// both printing lists and meets that of Tb_Fatura. The change has to be saved before recarrega,
// because the lists are queried again from the database. A bill from the printed list also loses
// its freight value; one that was not printed keeps it.
void TFrmMontagemNotas::voltaParaMontagem(plat::ClientDataSet& Lista) {
  if (!faturaAtual(Lista)) return;
  Lista.Edit();
  Lista.FieldByName(QStringLiteral("MONTADO")).SetAsString(QStringLiteral("N"));
  if (&Lista == &Tb_Impresso) Lista.FieldByName(QStringLiteral("VALORFRETE")).SetAsDecimal(Decimal());
  Lista.Post();
  GravaAlteracoes(Lista);
  recarrega();
}

void TFrmMontagemNotas::AlterarestaMOntagem1Click() { voltaParaMontagem(Tb_Nimpresso); }
void TFrmMontagemNotas::AlterarestaMontagem2Click() { voltaParaMontagem(Tb_Impresso); }

// ---- Numbers and duplicates ---------------------------------------------------------------------

bool TFrmMontagemNotas::confereCampos(plat::ClientDataSet& Lista, bool Impressao) {
  // Stores the typed cells and then tests the bill as read back from the database, so what is
  // approved here is what the numbering and printing routines will find. It works on the list's
  // current row, so the cursor has to be on the bill in question. A bill that no longer exists
  // fails without a message.
  gravaLista(Lista);
  const std::optional<TFatura> f = LeFatura(Conexao(), faturaAtual(Lista));
  if (!f) return false;
  // Tested for printing alone: a bill holding products of the average stock can still be given a
  // number, but its invoice cannot be printed or viewed from the list of those not printed.
  if (Impressao && f->TemProdutoEstMedio == QLatin1String("S")) {
    plat::ShowError(kSemEstoqueMedio);
    return false;
  }
  // The three values have to be above zero. With 3 instalments and a value of 150.00 but a term of
  // 0, the bill is refused and the user is told to complete the fields.
  if (f->QuantParcela <= 0 || f->Valor.sign() <= 0 || f->Prazo <= 0) {
    plat::ShowInformation(MensagemCamposFatura);
    return false;
  }
  return true;
}

// Numbers the current row of Tb_Nimpresso, which matters to lancaNaoImpressa as it calls this
// handler without saying which bill it means. Cancelling the question or leaving it blank changes
// nothing.
void TFrmMontagemNotas::InserirNmerodaMontagem1Click() {
  const int cd = faturaAtual(Tb_Nimpresso);
  if (!cd || !confereCampos(Tb_Nimpresso, false)) return;
  const auto texto = plat::InputText(QStringLiteral("Numero da Nota"), QStringLiteral("Entre com o Numero da Nota:"));
  if (!texto || texto->trimmed().isEmpty()) return;
  InsereNumeroFatura(Conexao(), cd, *texto);
  recarrega();
}

void TFrmMontagemNotas::AlterarNmero1Click() {
  const int cd = faturaAtual(Tb_Impresso);
  if (!cd) return;
  gravaLista(Tb_Impresso);
  const auto texto = plat::InputText(QStringLiteral("Numero da Nota"), QStringLiteral("Entre com o novo Numero da Nota:"));
  if (!texto || texto->trimmed().isEmpty()) return;
  AlteraNumeroFatura(Conexao(), cd, *texto);
  recarrega();
}

// Saving comes first because the duplicates are generated from the bill's number alone, and
// instalments or term may just have been typed in the grid.
void TFrmMontagemNotas::geraDuplicatas(plat::ClientDataSet& Lista) {
  const int cd = faturaAtual(Lista);
  if (!cd) return;
  gravaLista(Lista);
  GeraDuplicatasDaFatura(Conexao(), cd);
  recarrega();
}

void TFrmMontagemNotas::GerarDuplicatas_NimpressoClick() { geraDuplicatas(Tb_Nimpresso); }
void TFrmMontagemNotas::GerarDuplicatas_impressoClick() { geraDuplicatas(Tb_Impresso); }

void TFrmMontagemNotas::consultaDuplicatas(plat::ClientDataSet& Lista, bool Compacta) {
  const int cd = faturaAtual(Lista);
  if (!cd) return;
  const std::optional<TFatura> f = LeFatura(Conexao(), cd);
  if (!f) return;
  // The bill's stored value is put in the shared ValorFaturaConsultada before the dialog is
  // created, since it is not among the constructor's arguments. Keep this order.
  // imprimeNotaDaFatura prepares the same dialog in the same way.
  ValorFaturaConsultada = f->Valor;
  auto* d = new TFrmGeraDuplicataFatura_Mostra(&Conexao(), cd, Compacta);
  plat::ShowModal(d);
  recarrega();
}

void TFrmMontagemNotas::ConsultarDuplicatas1Click() {
  consultaDuplicatas(Tb_Nimpresso, FrmPrincipal && FrmPrincipal->VersaoCompacta);
}
void TFrmMontagemNotas::ConsultarDuplicatas2Click() { consultaDuplicatas(Tb_Impresso, false); }

// ---- Launch ------------------------------------------------------------------------------------

void TFrmMontagemNotas::lancaNaoImpressa(int CdFatura) {
  // Launches a bill that has no printed invoice yet. CdFatura has to be the current row of
  // Tb_Nimpresso too: for a bill without a number, the handler called below asks for one and gives
  // it to the current row. It then returns without launching, so the user has to ask for the
  // launch again once the number is in.
  const std::optional<TFatura> f = LeFatura(Conexao(), CdFatura);
  if (!f) return;
  if (f->Numero == 0) {
    plat::ShowInformation(MensagemNumeroAntesDeLancar);
    InserirNmerodaMontagem1Click();
    return;
  }
  if (f->QuantParcela <= 0 || f->Valor.sign() <= 0 || f->Prazo <= 0) {
    plat::ShowInformation(MensagemCamposFatura);
    return;
  }
  LancaFatura(Conexao(), CdFatura, true);
}

void TFrmMontagemNotas::LancarFaturamentoClick() {
  const int cd = faturaAtual(Tb_Nimpresso);
  if (!cd) return;
  gravaLista(Tb_Nimpresso);
  if (!plat::AskYesNo(QStringLiteral("Deseja Lançar este faturamento?"), plat::DialogKind::Warning)) return;
  lancaNaoImpressa(cd);
  recarrega();
}

// The marked numbers are collected before anything else, because the marks do not outlive the
// steps below. Answering no returns early and leaves the marks as they are.
void TFrmMontagemNotas::MenuItem4Click() {
  const std::vector<int> fs = marcadas(Tb_Nimpresso);
  if (fs.empty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja Lançar faturamento para as notas Selecionadas?"), plat::DialogKind::Warning))
    return;
  // Drops the marks, which are changes waiting in the list, before it is reopened. They served to
  // fill fs and are not needed in the database.
  Tb_Nimpresso.CancelUpdates();
  for (int cd : fs) {
    // Each launch may change which bills belong to the list, so it is queried again for every
    // bill. Locate does two things: it skips a bill that is no longer there, and it puts the
    // cursor on the one lancaNaoImpressa may have to number.
    Reabre(Tb_Nimpresso);
    if (Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), cd)) lancaNaoImpressa(cd);
  }
  CqBox_montado->setChecked(false);
  recarrega();
}

void TFrmMontagemNotas::lancaImpressas(const std::vector<int>& Faturas, bool Pergunta) {
  for (int cd : Faturas) {
    (void)Pergunta;
    // The last argument is false here and true for a bill launched without a printed invoice in
    // lancaNaoImpressa. The lists are reloaded once, after the whole group.
    LancaFatura(Conexao(), cd, false);
  }
  recarrega();
}

void TFrmMontagemNotas::LancarFaturaImpressaClick() {
  const int cd = faturaAtual(Tb_Impresso);
  if (!cd) return;
  gravaLista(Tb_Impresso);
  // The launch goes ahead without a question for a bill coming from a sale, in the compact
  // version, and while GeraFaturaDoPedido is running, which ends by calling this handler itself.
  const bool semPergunta = FaturaDoPedidoVenda || (FrmPrincipal && FrmPrincipal->VersaoCompacta) || automatica_;
  if (!semPergunta && !plat::AskYesNo(QStringLiteral("Deseja Lançar esta Nota Fiscal?"), plat::DialogKind::Warning)) return;
  lancaImpressas({cd}, false);
}

void TFrmMontagemNotas::Lanarvalesmarcados1Click() {
  // While the flag is set, formActivate does not reopen the printing lists. The question below
  // takes the activation from this window and gives it back on closing, and a reload at that
  // moment would disturb the marked rows being worked on.
  AcaoMarcadasEmCurso = true;
  const std::vector<int> fs = marcadas(Tb_Impresso);
  if (!fs.empty() && plat::AskYesNo(QStringLiteral("Deseja Lançar as Notas Fiscais marcadas?"), plat::DialogKind::Warning)) {
    Tb_Impresso.CancelUpdates();
    lancaImpressas(fs, false);
    CqBox_impresso->setChecked(false);
  }
  AcaoMarcadasEmCurso = false;
}

// ---- Invoices ----------------------------------------------------------------------------------

bool TFrmMontagemNotas::imprimeNotaDaFatura(int CdFatura) {
  // Prints the invoice of a bill and records it as printed. A bill without a number first gets
  // one, then the payment days typed for it, if any, and then its duplicates are shown; a bill
  // already numbered goes straight to the invoice. False means that the bill was not found, was
  // not numbered or could not be marked, and GeraFaturaDoPedido stops the sale's bill on that
  // answer.
  std::optional<TFatura> f = LeFatura(Conexao(), CdFatura);
  if (!f) return false;
  if (f->Numero == 0) {
    if (!NumeraFatura(Conexao(), CdFatura, NumeroPedido, automatica_)) return false;
    // DiasPrazoDigitados is set while GeraFaturaDoPedido carries the days typed in its terms
    // dialog. They have to be applied before the next dialog opens, as it shows the duplicates of
    // this bill.
    if (DiasPrazoDigitados) AplicaDiasPrazo(Conexao(), CdFatura, DiasPrazoDaFatura);
    ValorFaturaConsultada = f->Valor;
    plat::ShowModal(new TFrmGeraDuplicataFatura_Mostra(&Conexao(), CdFatura, false));
  }
  montaNotaDaFatura(CdFatura, true);
  return MarcaFaturaImpressa(Conexao(), CdFatura);
}

// Sets the two shared mode variables, always opposite to each other, before the invoice is built.
// Both are written on each call, so a viewing does not leave its mode behind for the next
// printing.
void TFrmMontagemNotas::montaNotaDaFatura(int CdFatura, bool Impressao) {
  ModoImpressaoFatura = Impressao;
  ModoVisualizaFatura = !Impressao;
  MontaNotaDaFatura(Conexao(), CdFatura, Impressao);
}

void TFrmMontagemNotas::IMP_MONTAGEMClick() {
  const int cd = faturaAtual(Tb_Nimpresso);
  if (!cd || !confereCampos(Tb_Nimpresso, true)) return;
  imprimeNotaDaFatura(cd);
  recarrega();
}

// Prints the marked bills one by one. The numbers are taken first, then the typed cells are saved,
// and the flag keeps formActivate from reopening the lists when a dialog of the loop closes.
void TFrmMontagemNotas::ImprimirMONT_Marcados1Click() {
  AcaoMarcadasEmCurso = true;
  const std::vector<int> fs = marcadas(Tb_Nimpresso);
  gravaLista(Tb_Nimpresso);
  for (int cd : fs) {
    Reabre(Tb_Nimpresso);
    // Locate has to come before confereCampos, which checks the list's current row rather than cd.
    // A bill that is gone from the list or fails the check is passed over, and the loop goes on
    // with the next one.
    if (Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), cd) && confereCampos(Tb_Nimpresso, true)) imprimeNotaDaFatura(cd);
  }
  AcaoMarcadasEmCurso = false;
  recarrega();
}

void TFrmMontagemNotas::AlterarImprimirEstaNota1Click() {
  const int cd = faturaAtual(Tb_Nimpresso);
  if (!cd || !confereCampos(Tb_Nimpresso, true)) return;
  const std::optional<TFatura> f = LeFatura(Conexao(), cd);
  // An invoice needs a number even to be viewed or changed, so a bill without one is numbered
  // here, and a refused numbering ends the action. MarcaFaturaImpressa is not called on this path,
  // unlike in imprimeNotaDaFatura.
  if (f && f->Numero == 0 && !NumeraFatura(Conexao(), cd, NumeroPedido, automatica_)) return;
  montaNotaDaFatura(cd, false);
  recarrega();
}

void TFrmMontagemNotas::Reimprimirvale1Click() {
  const int cd = faturaAtual(Tb_Impresso);
  if (!cd) return;
  AcaoMarcadasEmCurso = true;
  // The bill comes from the printed list, so it is neither numbered, checked nor marked again: the
  // invoice is simply built once more in printing mode. The flag around the call holds back the
  // reload of formActivate until this is done.
  montaNotaDaFatura(cd, true);
  AcaoMarcadasEmCurso = false;
  recarrega();
}

void TFrmMontagemNotas::AlterarImprimirestaNota2Click() {
  const int cd = faturaAtual(Tb_Impresso);
  if (cd) montaNotaDaFatura(cd, false);
}

// ---- Duplicates and envelopes -------------------------------------------------------------------

void TFrmMontagemNotas::imprimeDuplicatas(const std::vector<int>& Faturas) {
  TFrm_ImpDplCarteira* f = TFrm_ImpDplCarteira::Servico(&Conexao());
  for (int cd : Faturas)
    for (const TDadosDuplicata& d : DadosDuplicatasDaFatura(Conexao(), cd)) {
      // ImprimeDuplicata takes no arguments: each duplicate reaches it through the shared
      // DadosDuplicata, which therefore has to be filled right before every call.
      DadosDuplicata = d;
      f->ImprimeDuplicata();
    }
  // Puts Preview on after the last duplicate, and also when there was none to print.
  f->Preview = true;
}

void TFrmMontagemNotas::ImprimirDuplicataEsta1Click() {
  if (const int cd = faturaAtual(Tb_Impresso)) imprimeDuplicatas({cd});
}
void TFrmMontagemNotas::ImprimirDuplicataMarcadas1Click() { imprimeDuplicatas(marcadas(Tb_Impresso)); }

// Collects clients, not bills, which is why marcadas is not used here: the envelope needs
// CDCLIENTE. Two marked bills of the same client give two envelopes. Without Marcados the current
// row alone is taken, and with nothing collected no print job is opened.
void TFrmMontagemNotas::imprimeEnvelopes(plat::ClientDataSet& Lista, bool Marcados, const QString& Tipo) {
  std::vector<int> clientes;
  if (Marcados) {
    if (EstaEditando(Lista)) Lista.Post();
    const auto marca = Lista.GetBookmark();
    for (Lista.First(); !Lista.Eof(); Lista.Next())
      if (Lista.FieldByName(QStringLiteral("ACAO")).AsString() == QLatin1String("S"))
        clientes.push_back(Lista.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
    Lista.GotoBookmark(marca);
  } else if (faturaAtual(Lista)) {
    clientes.push_back(Lista.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  }
  if (clientes.empty()) return;
  plat::TextPrintJob job(ConfiguracaoEnvelope());
  for (std::size_t i = 0; i < clientes.size(); ++i) {
    // The page break goes before each envelope except the first, so 3 envelopes take 2 breaks and
    // no blank page comes out at either end.
    if (i > 0) job.document().newPage();
    ImprimeEnvelope(Conexao(), clientes[i], Tipo, job.document());
  }
  job.close(this);
}

// "EP" is the small envelope and "EG" the large one, by the menu texts these handlers are
// connected to. Several handlers with Pequeno in their name print the large one, so go by the Tipo
// passed and not by the name.
void TFrmMontagemNotas::ImprimirEnvelopePequeno2Click() { imprimeEnvelopes(Tb_Nimpresso, false, QStringLiteral("EP")); }
void TFrmMontagemNotas::ImprimirEnvelopePequeno1Click() { imprimeEnvelopes(Tb_Nimpresso, true, QStringLiteral("EP")); }
void TFrmMontagemNotas::ImprimirEnvelopePequenoum1Click() { imprimeEnvelopes(Tb_Nimpresso, false, QStringLiteral("EG")); }
void TFrmMontagemNotas::ImprimirEnvelopeGrande1Click() { imprimeEnvelopes(Tb_Nimpresso, true, QStringLiteral("EG")); }
void TFrmMontagemNotas::ImprimirEnvelopePequenoum2Click() { imprimeEnvelopes(Tb_Impresso, false, QStringLiteral("EP")); }
void TFrmMontagemNotas::ImprimirEnvelopePequenoMarcados1Click() { imprimeEnvelopes(Tb_Impresso, true, QStringLiteral("EP")); }
void TFrmMontagemNotas::ImprimirEnvelopePequenoEste1Click() { imprimeEnvelopes(Tb_Impresso, false, QStringLiteral("EG")); }
void TFrmMontagemNotas::ImprimirEnvelopePequenoMarcados2Click() { imprimeEnvelopes(Tb_Impresso, true, QStringLiteral("EG")); }

// ---- Sales' bill -------------------------------------------------------------------------------

void TFrmMontagemNotas::GeraFaturaDoPedido(int CdNota, int CdCliente, const QString& FormaPag, const QString& Valor,
                                           int CdFormaPag) {
  // Takes one invoice of a sale through the whole window without the menus: bill created and
  // assembled, terms asked, invoice printed, bill launched, window closed. automatica_ has to be
  // on from the start, as the numbering receives it and the launch at the end uses it to skip its
  // question.
  automatica_ = true;
  MostraSplash(QStringLiteral("Gerando Fatura ..."));
  // A value that cannot be parsed becomes zero instead of stopping the sale here.
  const Decimal valor = Decimal::parse(Valor.toStdString()).value_or(Decimal());
  const int dias = int(Conexao().scalar("SELECT DIASPRAZOPAG FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", CdCliente}}).asInt());
  const int cd = InsereFatura(Conexao(), CdCliente, dias, valor, valor, FormaPag);
  bool ok = cd > 0;
  if (ok) {
    AtualizaNota(Conexao(), CdNota, 0, QStringLiteral("S"));
    ok = MontaFatura(Conexao(), cd, {{CdNota, true}}, {});
  }
  FechaSplash();
  if (ok) {
    // Choosing the tab is what opens Tb_Nimpresso, through the currentChanged handler, so it has
    // to come before Locate. Locate then shows the new bill as the current row behind the dialogs.
    PageControl1->setCurrentWidget(TabImpressao);
    Tb_Nimpresso.Locate(QStringLiteral("CDFATURA"), cd);
    auto* prazos = new TFrmMonagemNotasPrazo();
    plat::ShowModal(prazos);
    // With typed days, there is one instalment per day entered: 28, 35 and 42 give QUANTPARCELA 3.
    // PRAZO is set to a fixed 30, which keeps it above zero for the test below; the days
    // themselves are applied later, by AplicaDiasPrazo in imprimeNotaDaFatura.
    if (DiasPrazoDigitados) {
      Conexao().execute("UPDATE FATURA SET QUANTPARCELA = :Q, PRAZO = 30 WHERE CDFATURA = :F",
                        {{"Q", int(DiasPrazoDaFatura.size())}, {"F", cd}});
    }
    MostraSplash(QStringLiteral("Impressão ..."));
    // Read again because the update above may have changed the instalments and the term. The
    // condition is the one confereCampos applies to those fields; that method is not called here,
    // so its average stock test does not take part.
    const std::optional<TFatura> f = LeFatura(Conexao(), cd);
    const bool imprimivel = f && f->QuantParcela > 0 && f->Valor.sign() > 0 && f->Prazo > 0;
    ok = imprimivel && imprimeNotaDaFatura(cd);
    if (!imprimivel) plat::ShowInformation(MensagemCamposFatura);
    // Cleared after the printing that uses them and not before. Left set, these shared days would
    // be applied to the next bill without a number that is printed in this program.
    DiasPrazoDigitados = false;
    DiasPrazoDaFatura.clear();
    FechaSplash();
  }
  if (ok) {
    if (!(FrmPrincipal && FrmPrincipal->VersaoCompacta) && CdFormaPag != 5) MarcaDuplicatasPedidoAVista(Conexao(), cd);
    // The due date of Sales' promissory note: the last duplicate's.
    const plat::Value venc = Conexao().scalar(
        "SELECT FIRST 1 DTVENCIMENTO FROM DUPLICATADAFATURA WHERE CDFATURA = :F ORDER BY CDDUPLICATADAFATURA DESC",
        {{"F", cd}});
    // Without a due date to take, the main window keeps the one it had.
    if (FrmPrincipal && !venc.isNull()) FrmPrincipal->VencimentoPromissoria = venc.asDate();
    AbreListasImpressao();
    // The launch handler works on the current row of Tb_Impresso, so the list is reopened first,
    // to include the bill just printed, and the launch is done only if the bill is found there.
    if (Tb_Impresso.Locate(QStringLiteral("CDFATURA"), cd)) LancarFaturaImpressaClick();
  }
  // Reached whether the bill was completed or not: the window closes itself in both cases, and
  // being set to CloseAction::Free it is not meant to be used after this call.
  automatica_ = false;
  close();
}

// ---- Keys and activation ------------------------------------------------------------------------

// Leaving a list's grid stores what was typed in it (the grid's own cell editor is still inside).
bool TFrmMontagemNotas::eventFilter(QObject* Objeto, QEvent* Evento) {
  // Watches the three bill grids; for other objects and events nothing is done. The event is
  // passed on to the base class in each case, so the grids still handle their own loss of focus.
  if (Evento->type() == QEvent::FocusOut) {
    auto* grade = qobject_cast<plat::DataGrid*>(Objeto);
    plat::ClientDataSet* lista = grade == Grid_Montagem ? &Tb_Fatura : grade == Grid_Nimpresso ? &Tb_Nimpresso
                               : grade == Grid_Impresso ? &Tb_Impresso : nullptr;
    if (lista)
      QTimer::singleShot(0, this, [this, grade, lista] {
        QWidget* f = QApplication::focusWidget();
        if (f && (f == grade || grade->isAncestorOf(f))) return;
        gravaLista(*lista);
      });
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Opens a grid's action menu from the keyboard. Null means that the widget has no such menu, which
// formKeyDown uses to let Enter do its usual work; the notices' grid is not among those served.
QMenu* TFrmMontagemNotas::AbreMenuDaGrade(QWidget* Grade) {
  if (Grade != Grid_ClienteT && Grade != Grid_Montagem && Grade != Grid_Nimpresso && Grade != Grid_Impresso)
    return nullptr;
  QPoint onde = Grade->mapToGlobal(QPoint(3, 70));
  if (Grade == Grid_Impresso && Grade->parentWidget())
    onde.setY(Grade->parentWidget()->mapToGlobal(QPoint(0, 300)).y());
  // popup returns at once while the menu stays on screen, so the menu cannot be a local object. It
  // is kept until the next call, which deletes it before building another from the actions of the
  // grid then in focus.
  delete MenuDaTecla;
  MenuDaTecla = new QMenu(this);
  MenuDaTecla->addActions(Grade->actions());
  MenuDaTecla->popup(onde);
  return MenuDaTecla;
}

// Enter opens the menu when one of the grids itself has the focus; anywhere else it goes on to the
// base class. Escape goes back one step at a time: from the client grid or the name search to the
// code field, from a printing grid to its "mark all" box. From any other place it asks whether to
// leave.
void TFrmMontagemNotas::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter() && AbreMenuDaGrade(focusWidget())) {
    Key.handled = true;
    return;
  }
  if (Key.isEscape()) {
    Key.handled = true;
    QWidget* f = focusWidget();
    if (f == Grid_ClienteT || f == Edit_NOME_busca) {
      Edit_CD_busca->setFocus();
    } else if (f == Grid_Nimpresso) {
      CqBox_montado->setFocus();
    } else if (f == Grid_Impresso) {
      CqBox_impresso->setFocus();
    } else if (plat::AskYesNo(QStringLiteral("Deseja Realmente Sair?"), plat::DialogKind::Information)) {
      close();
    }
    return;
  }
  plat::Form::formKeyDown(Key);
}

// Runs each time the window is activated, including the return from a dialog. The printing lists
// are then reloaded to show what was changed meanwhile, except while AcaoMarcadasEmCurso is set: a
// reload in the middle of a loop would move the list under the handler that is using it.
void TFrmMontagemNotas::formActivate() {
  if (PageControl1->currentWidget() == TabEscolheCliente) Edit_CD_busca->setFocus();
  if (PageControl1->currentWidget() == TabImpressao && !AcaoMarcadasEmCurso) AbreListasImpressao();
}
