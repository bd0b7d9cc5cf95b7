/*
 * Enters, alters, deletes and lists the freight documents kept in SINTEGRAFRETE, and prints the
 * listed ones with their totals. The edits and the grid share one dataset, tb_SintegraFrete, so
 * the row being typed is also a row of the list, and searching or printing drops an unfinished row
 * first. Buttons and panels are switched between idle and editing by hand, alongside the dataset's
 * own state. Saving runs in a fixed order: the required fields, the CFOP check that fills the
 * exempt and other amounts, the record 70 text built from those amounts, then one transaction.
 */
#include "norvane/invoicing/ULancaFrete.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/invoicing/UImpFrete.h"
#include "norvane/invoicing/USintegraLayout.h"
#include "norvane/invoicing/UimpNotaFiscal_QReport.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

REGISTRA_FORMULARIO(TFrmLancaFrete);

namespace {

// Feeds the UF lookup without a table: each code is given to Tb_Estados as both code and
// description, so the combo shows exactly what it stores.
const char* const kEstados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QDate PrimeiroDiaDoMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

// Needs no window, only the values in Frete. The layout pointer is dereferenced unchecked, so a
// layout for record "70" must exist. BT_GRAVARClick takes a result that begins with '-' as a
// refusal, not as a line.
QString MontaLinhaRegistro70(const FreteSintegra& Frete) {
  return FormataRegistroSintegra(*LayoutRegistroSintegra(QStringLiteral("70")), CamposRegistro70(Frete));
}

// Works on the connection it is given, or on the main window's when that is null; with no main
// window either, conexao_ stays null. The datasets are set up first because the edits and the grid
// bind to Dts_SintegraFrete, and they are opened last, when the widgets they fill exist.
TFrmLancaFrete::TFrmLancaFrete(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmLancaFrete"));
  setCaption(QStringLiteral("Lançamento de Fretes"));
  setDefaultCloseAction(plat::CloseAction::Free);
  tb_SintegraFrete.SetConnection(conexao_);
  tb_SintegraFrete.SetName(QStringLiteral("tb_SintegraFrete"));
  // Both ends of the period are included. The two parameters have no value until AbreLista sets
  // them, so the dataset is opened through that method.
  tb_SintegraFrete.SetCommandText(QStringLiteral(
      "SELECT * FROM SINTEGRAFRETE WHERE DATAEMISSAO>=:PDATAINICIAL AND DATAEMISSAO<=:PDATAFINAL"));
  tb_SintegraFrete.SetUpdateTable(QStringLiteral("SINTEGRAFRETE"));
  tb_SintegraFrete.SetKeyFields(QStringLiteral("CDSINTEGRAFRETE"));
  // Besides the name shown in the combo, this loads the three columns that
  // lkp_transportadoraCloseUp copies into the freight row.
  Tb_Transportadora.SetConnection(conexao_);
  Tb_Transportadora.SetName(QStringLiteral("Tb_Transportadora"));
  Tb_Transportadora.SetCommandText(
      QStringLiteral("SELECT CDTRANSPORTADORA, NOME, CPF_CNPJ, IE_RG, UF FROM TRANSPORTADORA ORDER BY NOME"));
  Tb_CFOP.SetConnection(conexao_);
  Tb_CFOP.SetName(QStringLiteral("Tb_CFOP"));
  Tb_CFOP.SetCommandText(QStringLiteral("SELECT CDCFOP, CFOP, DESCRICAO, ISENTO FROM CFOP ORDER BY CFOP"));
  std::vector<std::pair<QString, QString>> estados;
  for (const char* uf : kEstados) estados.emplace_back(QLatin1String(uf), QLatin1String(uf));
  PreencheListaFixa(Tb_Estados, estados);
  Dts_SintegraFrete = new plat::DataSource(&tb_SintegraFrete, this);

  auto* raiz = new QVBoxLayout(this);
  // Each group box sits inside a panel of its own, so HabilitaPaineis can block all the edits of a
  // block by disabling one widget.
  auto bloco = [this, raiz](const QString& titulo, const char* nome) {
    auto* p = new plat::Panel(this);
    p->setObjectName(QString::fromLatin1(nome));
    auto* caixa = new QGroupBox(titulo, p);
    auto* lp = new QVBoxLayout(p);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(caixa);
    raiz->addWidget(p);
    return std::make_pair(p, new QGridLayout(caixa));
  };
  // The next free grid column, shared by reference with poe, which puts a label in row 0, its
  // widget in row 1 and then advances. In the first block CNPJ lands in column 0, IE in 1 and the
  // carrier combo in 4. It has to go back to 0 before each new block, or that block would start to
  // the right of empty columns.
  int coluna = 0;
  auto poe = [&coluna](QGridLayout* g, const QString& rotulo, QWidget* w) {
    g->addWidget(new QLabel(rotulo), 0, coluna);
    g->addWidget(w, 1, coluna++);
  };
  // Binds an edit to one column of the current freight row, so typing changes the dataset directly
  // and no method has to copy the edits into it before saving. The length limit is the only check
  // made while typing; missing values are found later by ValidaCampos.
  auto edit = [this](const char* nome, const char* campo, int tamanho, bool maiusculas = false) {
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(Dts_SintegraFrete);
    e->setDataField(QString::fromLatin1(campo));
    e->setMaxLength(tamanho);
    if (maiusculas) e->setCharCase(plat::CharCase::Upper);
    return e;
  };
  auto valor = [this](const char* nome, const char* campo) {
    auto* e = new plat::DBCurrencyEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(Dts_SintegraFrete);
    e->setDataField(QString::fromLatin1(campo));
    return e;
  };

  auto [pt, gt] = bloco(QStringLiteral("DADOS DA TRANSPORTADORA"), "Painel_Transportadora");
  Painel_Transportadora = pt;
  EDIT_CPF_CNPJ = edit("EDIT_CPF_CNPJ", "CNPJ", 18);
  EDIT_CPF_CNPJ->setEditMask(QStringLiteral("99.999.999/9999-99;1;_"));
  EDIT_IE = edit("EDIT_IE", "IE", 20, true);
  EDIT_IE->setEditMask(QStringLiteral("999.999.999.999;1;_"));
  EDIT_DATAEMISSAO = new plat::DBDateEdit(this);
  EDIT_DATAEMISSAO->setObjectName(QStringLiteral("EDIT_DATAEMISSAO"));
  EDIT_DATAEMISSAO->setDataSource(Dts_SintegraFrete);
  EDIT_DATAEMISSAO->setDataField(QStringLiteral("DATAEMISSAO"));
  EDIT_UF = new plat::DBLookupCombo(this);
  EDIT_UF->setObjectName(QStringLiteral("EDIT_UF"));
  EDIT_UF->setDataSource(Dts_SintegraFrete);
  EDIT_UF->setDataField(QStringLiteral("UF"));
  EDIT_UF->setLookup(new plat::DataSource(&Tb_Estados, this), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
  // Not bound to the dataset: the choice is a shortcut that copies carrier data into the row once,
  // and the row keeps no link to the carrier.
  lkp_transportadora = new QComboBox(this);
  lkp_transportadora->setObjectName(QStringLiteral("lkp_transportadora"));
  lkp_transportadora->setToolTip(QStringLiteral("Escolha a transportadora"));
  poe(gt, QStringLiteral("CNPJ"), EDIT_CPF_CNPJ);
  poe(gt, QStringLiteral("IE"), EDIT_IE);
  poe(gt, QStringLiteral("DATA EMISSÃO"), EDIT_DATAEMISSAO);
  poe(gt, QStringLiteral("UF"), EDIT_UF);
  poe(gt, QStringLiteral("TRANSPORTADORA"), lkp_transportadora);

  auto [pn, gn] = bloco(QStringLiteral("DADOS DA NF"), "Painel_NF");
  Painel_NF = pn;
  coluna = 0;
  EDIT_MODELO = edit("EDIT_MODELO", "MODELO", 2);
  EDIT_SERIE = edit("EDIT_SERIE", "SERIE", 1, true);
  EDIT_SUBSERIE = edit("EDIT_SUBSERIE", "SUBSERIE", 2, true);
  EDIT_NUMERO = edit("EDIT_NUMERO", "NUMERO", 6);
  EDIT_CFOP = edit("EDIT_CFOP", "CFOP", 4);
  // Also unbound. It only writes the chosen code into the CFOP field, which can be typed in
  // EDIT_CFOP just as well.
  edit_LKP_CFOP = new QComboBox(this);
  edit_LKP_CFOP->setObjectName(QStringLiteral("edit_LKP_CFOP"));
  edit_LKP_CFOP->setToolTip(QStringLiteral("Escolha o CFOP"));
  EDIT_SITUACAO = edit("EDIT_SITUACAO", "SITUACAO", 1, true);
  poe(gn, QStringLiteral("MODELO"), EDIT_MODELO);
  poe(gn, QStringLiteral("SÉRIE"), EDIT_SERIE);
  poe(gn, QStringLiteral("SUBSÉRIE"), EDIT_SUBSERIE);
  poe(gn, QStringLiteral("NÚMERO"), EDIT_NUMERO);
  poe(gn, QStringLiteral("CFOP"), EDIT_CFOP);
  poe(gn, QStringLiteral("Escolha o CFOP"), edit_LKP_CFOP);
  poe(gn, QStringLiteral("SITUAÇÃO"), EDIT_SITUACAO);

  auto [pi, gi] = bloco(QStringLiteral("DADOS DO ICMS"), "Painel_ICMS");
  Painel_ICMS = pi;
  coluna = 0;
  EDIT_VALORTOTALNF = valor("EDIT_VALORTOTALNF", "VALORTOTALNF");
  EDIT_BASECALCULOICMS = valor("EDIT_BASECALCULOICMS", "BASECALCULOICMS");
  EDIT_ICMS = valor("EDIT_ICMS", "VALORICMS");
  poe(gi, QStringLiteral("VALOR TOTAL NF"), EDIT_VALORTOTALNF);
  poe(gi, QStringLiteral("BASE DE CÁLCULO ICMS"), EDIT_BASECALCULOICMS);
  poe(gi, QStringLiteral("VALOR DO ICMS"), EDIT_ICMS);

  auto [pf, gf] = bloco(QStringLiteral("MODALIDADE DO FRETE"), "Painel_Frete");
  Painel_Frete = pf;
  coluna = 0;
  EDIT_CIFFOB = edit("EDIT_CIFFOB", "CIFFOB", 1);
  poe(gf, QStringLiteral("CIF/FOB/OUTROS"), EDIT_CIFFOB);
  // After the single poe of this block coluna is 1, so the legend stands in row 1 just right of
  // the edit.
  gf->addWidget(new QLabel(QStringLiteral("1 - CIF     2 - FOB     0 - OUTROS")), 1, coluna);

  auto* botoes = new QHBoxLayout;
  auto botao = [this, botoes](const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    botoes->addWidget(b);
    return b;
  };
  BT_INSERIR = botao(QStringLiteral("&Inserir"), "BT_INSERIR");
  BT_GRAVAR = botao(QStringLiteral("&Gravar"), "BT_GRAVAR");
  BT_CANCELAR = botao(QStringLiteral("&Cancelar"), "BT_CANCELAR");
  Sair = botao(QStringLiteral("&Sair"), "Sair");
  botoes->addStretch(1);
  raiz->addLayout(botoes);

  auto* lista = new QHBoxLayout;
  EDIT_DATAINICIAL = new QDateEdit(this);
  EDIT_DATAINICIAL->setObjectName(QStringLiteral("EDIT_DATAINICIAL"));
  EDIT_DATAFINAL = new QDateEdit(this);
  EDIT_DATAFINAL->setObjectName(QStringLiteral("EDIT_DATAFINAL"));
  for (QDateEdit* d : {EDIT_DATAINICIAL, EDIT_DATAFINAL}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  lista->addWidget(new QLabel(QStringLiteral("DATA INICIAL")));
  lista->addWidget(EDIT_DATAINICIAL);
  lista->addWidget(new QLabel(QStringLiteral("DATA FINAL")));
  lista->addWidget(EDIT_DATAFINAL);
  BT_PROCURAR = new QPushButton(QStringLiteral("C&onsultar"), this);
  BT_PROCURAR->setObjectName(QStringLiteral("BT_PROCURAR"));
  Imprimir = new QPushButton(QStringLiteral("Im&primir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  lista->addWidget(BT_PROCURAR);
  lista->addWidget(Imprimir);
  lista->addStretch(1);
  raiz->addLayout(lista);
  GRID_fretes = new plat::DBGrid(this);
  GRID_fretes->setObjectName(QStringLiteral("GRID_fretes"));
  GRID_fretes->setToolTip(QStringLiteral("Clique com o botão direito do mouse para mais opções"));
  GRID_fretes->setDataSource(Dts_SintegraFrete);
  GRID_fretes->setColumns({{QStringLiteral("CNPJ"), 18, QStringLiteral("CNPJ")},
                           {QStringLiteral("IE"), 15, QStringLiteral("IE")},
                           {QStringLiteral("DATAEMISSAO"), 10, QStringLiteral("DATA EMISSÃO")},
                           {QStringLiteral("UF"), 3, QStringLiteral("UF")},
                           {QStringLiteral("MODELO"), 3, QStringLiteral("MODELO")},
                           {QStringLiteral("SERIE"), 3, QStringLiteral("SÉRIE")},
                           {QStringLiteral("SUBSERIE"), 3, QStringLiteral("SUBSÉRIE")},
                           {QStringLiteral("NUMERO"), 7, QStringLiteral("NÚMERO")},
                           {QStringLiteral("CFOP"), 5, QStringLiteral("CFOP")},
                           {QStringLiteral("VALORTOTALNF"), 10, QStringLiteral("VALOR NF")},
                           {QStringLiteral("BASECALCULOICMS"), 10, QStringLiteral("BASE CÁLC. ICMS")},
                           {QStringLiteral("VALORICMS"), 10, QStringLiteral("ICMS")},
                           {QStringLiteral("VALORISENTO"), 10, QStringLiteral("ISENTO")},
                           {QStringLiteral("VALOROUTROS"), 10, QStringLiteral("OUTROS")},
                           {QStringLiteral("CIFFOB"), 3, QStringLiteral("CIF/FOB")},
                           {QStringLiteral("SITUACAO"), 3, QStringLiteral("SITUAÇÃO")}});
  // Rows change only through the edits above, so that each alteration passes the checks of
  // BT_GRAVARClick. VALORISENTO and VALOROUTROS appear in the grid but have no edit, because
  // ValidaCFOP computes them.
  GRID_fretes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  raiz->addWidget(GRID_fretes, 1);
  Alterar_Item = new QAction(QStringLiteral("Alterar este item"), this);
  Alterar_Item->setObjectName(QStringLiteral("Alterar_Item"));
  Alterar_Item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  ApagaresteEntrada1 = new QAction(QStringLiteral("Apagar este item"), this);
  ApagaresteEntrada1->setObjectName(QStringLiteral("ApagaresteEntrada1"));
  ApagaresteEntrada1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // The shortcuts answer only while the grid or a child of it has the focus. With the default
  // window-wide context, Ctrl+Insert and Ctrl+Delete would also act on the list while someone is
  // typing in an edit.
  for (QAction* a : {Alterar_Item, ApagaresteEntrada1}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    GRID_fretes->addAction(a);
  }
  GRID_fretes->setContextMenuPolicy(Qt::CustomContextMenu);
  // The actions are enabled or disabled just before the menu opens, so they match the list at that
  // moment. The point arrives in the coordinates of the grid's viewport, hence the mapping through
  // the viewport and not through the grid.
  connect(GRID_fretes, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    popItensPopup();
    QMenu menu(this);
    menu.addActions({Alterar_Item, ApagaresteEntrada1});
    menu.exec(GRID_fretes->viewport()->mapToGlobal(p));
  });

  connect(BT_INSERIR, &QPushButton::clicked, this, &TFrmLancaFrete::BT_INSERIRClick);
  connect(BT_GRAVAR, &QPushButton::clicked, this, &TFrmLancaFrete::BT_GRAVARClick);
  connect(BT_CANCELAR, &QPushButton::clicked, this, &TFrmLancaFrete::BT_CANCELARClick);
  connect(Sair, &QPushButton::clicked, this, &TFrmLancaFrete::SairClick);
  connect(BT_PROCURAR, &QPushButton::clicked, this, &TFrmLancaFrete::BT_PROCURARClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmLancaFrete::ImprimirClick);
  connect(Alterar_Item, &QAction::triggered, this, &TFrmLancaFrete::Alterar_ItemClick);
  connect(ApagaresteEntrada1, &QAction::triggered, this, &TFrmLancaFrete::ApagaresteEntrada1Click);
  // The activated signal comes only from a choice made by the user, so filling the combos further
  // down does not run these handlers. It also comes when the same entry is chosen again, which
  // copies the data once more.
  connect(lkp_transportadora, QOverload<int>::of(&QComboBox::activated), this,
          &TFrmLancaFrete::lkp_transportadoraCloseUp);
  connect(edit_LKP_CFOP, QOverload<int>::of(&QComboBox::activated), this, &TFrmLancaFrete::edit_LKP_CFOPCloseUp);

  // Opening: this month's documents, the carriers and the CFOPs.
  const QDate hoje = plat::Clock::Date();
  EDIT_DATAINICIAL->setDate(PrimeiroDiaDoMes(hoje));
  EDIT_DATAFINAL->setDate(hoje);
  AbreLista(PrimeiroDiaDoMes(hoje), hoje);
  Tb_Transportadora.Open();
  // The first entry is blank and carries an invalid QVariant, which the handler takes as no
  // choice. The others carry the carrier's key, so two carriers with the same name remain
  // distinct.
  lkp_transportadora->addItem(QString(), QVariant());
  for (Tb_Transportadora.First(); !Tb_Transportadora.Eof(); Tb_Transportadora.Next())
    lkp_transportadora->addItem(Tb_Transportadora.FieldByName(QStringLiteral("NOME")).AsString(),
                                Tb_Transportadora.FieldByName(QStringLiteral("CDTRANSPORTADORA")).AsInteger());
  Tb_CFOP.Open();
  // Same scheme as the carrier combo: a blank entry first, then the key as data behind a text such
  // as "2353 - " followed by the description.
  edit_LKP_CFOP->addItem(QString(), QVariant());
  for (Tb_CFOP.First(); !Tb_CFOP.Eof(); Tb_CFOP.Next())
    edit_LKP_CFOP->addItem(Tb_CFOP.FieldByName(QStringLiteral("CFOP")).AsString().trimmed() + QStringLiteral(" - ") +
                               Tb_CFOP.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                           Tb_CFOP.FieldByName(QStringLiteral("CDCFOP")).AsInteger());
  Ocioso();
  AplicaSkin(this);
}

// Clears the registered pointer only when it is this window, so destroying one instance does not
// unregister another that took its place.
TFrmLancaFrete::~TFrmLancaFrete() {
  if (Formulario(QStringLiteral("TFrmLancaFrete")) == this) DefineFormulario(QStringLiteral("TFrmLancaFrete"), nullptr);
}

// An unfinished row is dropped without a question; only what went through BT_GRAVARClick is kept.
void TFrmLancaFrete::formClose(plat::CloseAction& Action) {
  if (EstaEditando(tb_SintegraFrete)) tb_SintegraFrete.Cancel();
  Action = plat::CloseAction::Free;
}

// Reloads the list for a period. The dataset is closed first because the new parameters take
// effect on the next opening, and the key's required flag is lifted after Open, here, so that
// every reload gets it. Without that, posting a new row, which has no key yet, would be refused.
void TFrmLancaFrete::AbreLista(const QDate& Inicial, const QDate& Final) {
  tb_SintegraFrete.Close();
  tb_SintegraFrete.ParamByName(QStringLiteral("PDATAINICIAL")) = Inicial;
  tb_SintegraFrete.ParamByName(QStringLiteral("PDATAFINAL")) = Final;
  tb_SintegraFrete.Open();
  // A new row takes its key inside the saving transaction.
  tb_SintegraFrete.FieldByName(QStringLiteral("CDSINTEGRAFRETE")).SetRequired(false);
}

void TFrmLancaFrete::HabilitaPaineis(bool Habilita) {
  for (plat::Panel* p : {Painel_Transportadora, Painel_NF, Painel_ICMS, Painel_Frete}) p->setEnabled(Habilita);
}

// Puts the buttons and panels in the idle state; BT_INSERIRClick and Alterar_ItemClick set the
// opposite one. The dataset is not touched, which is why BT_CANCELARClick and BT_PROCURARClick run
// CancelaPendente before it.
void TFrmLancaFrete::Ocioso() {
  BT_INSERIR->setEnabled(true);
  BT_GRAVAR->setEnabled(false);
  BT_CANCELAR->setEnabled(false);
  HabilitaPaineis(false);
}

void TFrmLancaFrete::formActivate() {
  // An enabled insert button means idle, so the window offers a blank row at once. When a row is
  // already being typed the button is disabled, and coming back from another window does not start
  // a second one.
  if (BT_INSERIR->isEnabled()) BT_INSERIRClick();
  const QDate hoje = plat::Clock::Date();
  EDIT_DATAINICIAL->setDate(PrimeiroDiaDoMes(hoje));
  EDIT_DATAFINAL->setDate(hoje);
}

// Starts a new row. The defaults can only be set after Append, which creates the row that receives
// them, and they may be overtyped. The panels are enabled before the focus moves, since a disabled
// widget cannot take it.
void TFrmLancaFrete::BT_INSERIRClick() {
  tb_SintegraFrete.Append();
  auto f = [this](const char* c) -> plat::Field& { return tb_SintegraFrete.FieldByName(QString::fromLatin1(c)); };
  f("MODELO").SetAsString(QStringLiteral("08"));
  f("SERIE").SetAsString(QStringLiteral("U"));
  f("SITUACAO").SetAsString(QStringLiteral("N"));
  f("CFOP").SetAsString(QStringLiteral("2353"));
  BT_INSERIR->setEnabled(false);
  BT_GRAVAR->setEnabled(true);
  BT_CANCELAR->setEnabled(true);
  HabilitaPaineis(true);
  EDIT_CPF_CNPJ->setFocus();
}

// Copies the chosen carrier's CNPJ, IE and UF over whatever the row holds. Nothing happens on the
// blank entry, when no row is being edited, or when the key is not found. Locate moves the cursor
// of Tb_Transportadora, so the values are read from the carrier just found.
void TFrmLancaFrete::lkp_transportadoraCloseUp() {
  const QVariant codigo = lkp_transportadora->currentData();
  if (!codigo.isValid() || !EstaEditando(tb_SintegraFrete)) return;
  if (!Tb_Transportadora.Locate(QStringLiteral("CDTRANSPORTADORA"), plat::Value(codigo.toInt()))) return;
  auto t = [this](const char* c) { return Tb_Transportadora.FieldByName(QString::fromLatin1(c)).AsValue(); };
  tb_SintegraFrete.FieldByName(QStringLiteral("CNPJ")).SetValue(t("CPF_CNPJ"));
  tb_SintegraFrete.FieldByName(QStringLiteral("IE")).SetValue(t("IE_RG"));
  tb_SintegraFrete.FieldByName(QStringLiteral("UF")).SetValue(t("UF"));
  EDIT_DATAEMISSAO->setFocus();
}

void TFrmLancaFrete::edit_LKP_CFOPCloseUp() {
  const QVariant codigo = edit_LKP_CFOP->currentData();
  if (!codigo.isValid() || !EstaEditando(tb_SintegraFrete)) return;
  // The row stores the CFOP code itself, not the key CDCFOP, because ValidaCFOP and the record
  // text both work from the code.
  if (Tb_CFOP.Locate(QStringLiteral("CDCFOP"), plat::Value(codigo.toInt())))
    tb_SintegraFrete.FieldByName(QStringLiteral("CFOP"))
        .SetAsString(Tb_CFOP.FieldByName(QStringLiteral("CFOP")).AsString().trimmed());
}

// Returns the labels of the missing fields joined by commas, for example "UF, Número", or an empty
// text when all are filled. Null and blank text both count as missing. IE, SUBSERIE, SITUACAO, the
// ICMS base and the ICMS value are not required. CNPJ is judged by what SoNumeros leaves of it, so
// that mask punctuation alone does not pass as a number.
QString TFrmLancaFrete::ValidaCampos() {
  auto vazio = [this](const char* c) {
    const plat::Field& f = tb_SintegraFrete.FieldByName(QString::fromLatin1(c));
    return f.IsNull() || f.AsString().trimmed().isEmpty();
  };
  QStringList faltam;
  if (SoNumeros(tb_SintegraFrete.FieldByName(QStringLiteral("CNPJ")).AsString()).isEmpty())
    faltam << QStringLiteral("CPF/CNPJ");
  const std::pair<const char*, const char*> campos[] = {
      {"DATAEMISSAO", "Data de Emissão"}, {"UF", "UF"},    {"MODELO", "Modelo"},
      {"SERIE", "Série"},                 {"NUMERO", "Número"}, {"CFOP", "CFOP"},
      {"VALORTOTALNF", "Valor Total da NF"}, {"CIFFOB", "CIF/FOB"}};
  for (const auto& [campo, rotulo] : campos)
    if (vazio(campo)) faltam << QString::fromUtf8(rotulo);
  return faltam.join(QStringLiteral(", "));
}

// More than a check: on success it also writes VALORISENTO and VALOROUTROS, so the row must be in
// edit and the record text must be built afterwards. The code is looked up in the database and not
// in Tb_CFOP, which is loaded once when the window opens, so a CFOP registered since then is
// accepted.
bool TFrmLancaFrete::ValidaCFOP() {
  const auto r = conexao_->queryOne("SELECT ISENTO FROM CFOP WHERE CFOP=:PCFOP",
                                    {{"PCFOP", tb_SintegraFrete.FieldByName(QStringLiteral("CFOP")).AsString().trimmed()}});
  if (!r) {
    plat::ShowWarning(QStringLiteral("O CFOP não está cadastrado!"));
    EDIT_CFOP->setFocus();
    return false;
  }
  // The whole total is exempt or other as the CFOP says; what was typed there is not kept.
  const bool isento = (*r)["ISENTO"].toText().value_or(QString()).trimmed() == QLatin1String("S");
  // For a total of 150.00, a CFOP with ISENTO "S" gives 150.00 exempt and 0 other. With any other
  // content, or null, it gives 0 exempt and 150.00 other.
  const plat::Decimal total = tb_SintegraFrete.FieldByName(QStringLiteral("VALORTOTALNF")).AsDecimal();
  tb_SintegraFrete.FieldByName(QStringLiteral("VALORISENTO")).SetAsDecimal(isento ? total : plat::Decimal(0));
  tb_SintegraFrete.FieldByName(QStringLiteral("VALOROUTROS")).SetAsDecimal(isento ? plat::Decimal(0) : total);
  return true;
}

// Reads the current row, so it shows what is typed even before Post.
QString TFrmLancaFrete::MontaLinhaRegistro70() {
  auto t = [this](const char* c) { return tb_SintegraFrete.FieldByName(QString::fromLatin1(c)).AsString(); };
  auto d = [this](const char* c) { return tb_SintegraFrete.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
  // The leading :: is needed because this method hides the free function of the same name. The
  // values are matched to FreteSintegra by position only: swapping two neighbours of the same
  // type, such as the base and the ICMS, would still compile and produce a wrong line.
  return ::MontaLinhaRegistro70({t("CNPJ"), t("IE"), tb_SintegraFrete.FieldByName(QStringLiteral("DATAEMISSAO")).AsDate(),
                                 t("UF"), t("MODELO"), t("SERIE"), t("SUBSERIE"), t("NUMERO"), t("CFOP"),
                                 d("VALORTOTALNF"), d("BASECALCULOICMS"), d("VALORICMS"), d("VALORISENTO"),
                                 d("VALOROUTROS"), t("CIFFOB"), t("SITUACAO")});
}

// Each check returns with the row still in edit, so the user can correct it and save again. The
// row is posted only after all of them pass.
void TFrmLancaFrete::BT_GRAVARClick() {
  plat::ClientDataSet& t = tb_SintegraFrete;
  if (!EstaEditando(t)) return;
  const QString faltam = ValidaCampos();
  if (!faltam.isEmpty()) {
    plat::ShowWarning(QStringLiteral("Preencha o campos! (") + faltam + QStringLiteral(")"));
    return;
  }
  if (!ValidaCFOP()) return;
  const QString linha = MontaLinhaRegistro70();
  if (linha.startsWith(u'-')) {
    // The file could not carry it: nothing is saved and the row stays as typed.
    plat::ShowWarning(QStringLiteral("O frete não pode ser gravado.\r  -> ") + linha);
    return;
  }
  // Stored with the row, so the text and the values it was built from are saved together. It must
  // be set before Post, while the row can still be changed.
  t.FieldByName(QStringLiteral("LINHASINTEGRA")).SetAsString(linha);
  // Has to be read before Post, which ends the insert state.
  const bool novo = t.State() == plat::DataSetState::Insert;
  t.Post();
  // A new row takes its key from the generator inside the saving transaction.
  const TResultadoGravacao g = AplicaEmUmaTransacao(*conexao_, {&t}, [this, &t, novo] {
    // An altered row keeps the key it already has.
    if (!novo) return;
    const plat::Value id = conexao_->execute("EXECUTE PROCEDURE SP_GEN_SINTEGRAFRETE_ID").outputs["ID"];
    // The row was posted above, so it is put in edit again to receive the key.
    t.Edit();
    t.FieldByName(QStringLiteral("CDSINTEGRAFRETE")).SetValue(id);
    t.Post();
  });
  if (!g.ok()) {
    // Somebody else changed the row meanwhile, so the typed version is not offered for another
    // attempt: the window goes idle. On the other failures the panels and buttons stay as they are
    // for editing.
    if (g.Resultado.changedElsewhere) {
      AvisaFalhaGravacao(g.Resultado, {&t}, &t);
      Ocioso();
      return;
    }
    // Nothing was stored: the row goes on in edit with what was typed.
    t.Edit();
    plat::ShowWarning(TextoFalhaGravacao(g.Resultado));
    return;
  }
  Ocioso();
  BT_INSERIR->setFocus();
}

// Undoes two layers: the row still in edit, then rows already posted to the dataset but not stored
// in the database. The second remains after a failed save, where the row was posted and then put
// in edit again. With nothing pending it does nothing.
void TFrmLancaFrete::CancelaPendente() {
  if (EstaEditando(tb_SintegraFrete)) tb_SintegraFrete.Cancel();
  if (tb_SintegraFrete.UpdatesPending()) tb_SintegraFrete.CancelUpdates();
}

void TFrmLancaFrete::BT_CANCELARClick() {
  CancelaPendente();
  Ocioso();
  BT_INSERIR->setFocus();
}

void TFrmLancaFrete::SairClick() { close(); }

void TFrmLancaFrete::Alterar_ItemClick() {
  // Activating the window usually leaves a blank new row open, and it has to go before an existing
  // row can be edited.
  CancelaPendente();
  if (tb_SintegraFrete.IsEmpty()) return;
  tb_SintegraFrete.Edit();
  HabilitaPaineis(true);
  BT_INSERIR->setEnabled(false);
  BT_GRAVAR->setEnabled(true);
  BT_CANCELAR->setEnabled(true);
  EDIT_CPF_CNPJ->setFocus();
}

void TFrmLancaFrete::ApagaresteEntrada1Click() {
  plat::ClientDataSet& t = tb_SintegraFrete;
  // The order of the conditions matters: the question appears only when there is a row and none is
  // being edited.
  if (!t.IsEmpty() && !EstaEditando(t) &&
      plat::ShowWarning(QStringLiteral("Deseja apagar o frete selecionado?"), plat::DialogButtons::YesNo) ==
          plat::DialogResult::Yes) {
    t.Delete();
    // Delete only removes the row from the dataset in memory; this call sends the deletion to the
    // database.
    GravaAlteracoes(t);
  }
  Ocioso();
}

void TFrmLancaFrete::popItensPopup() {
  const bool pode = GRID_fretes->hasFocus() && tb_SintegraFrete.Active() && !tb_SintegraFrete.IsEmpty();
  Alterar_Item->setEnabled(pode);
  ApagaresteEntrada1->setEnabled(pode);
}

// Pending work is dropped before the reload replaces the rows. An initial date after the final one
// is not refused; it simply matches no document.
void TFrmLancaFrete::BT_PROCURARClick() {
  CancelaPendente();
  Ocioso();
  AbreLista(EDIT_DATAINICIAL->date(), EDIT_DATAFINAL->date());
}

// Adds up the rows of the loaded list into the five total members, which RelatorioFretes reads.
// They are zeroed first, otherwise a second printing would add to the first. The loop moves the
// cursor shared with the grid, so a bookmark brings the user back to the selected row.
void TFrmLancaFrete::SomaTotais() {
  TotalNF = TotalBaseCalcICMS = TotalICMS = TotalIsento = TotalOutros = plat::Decimal(0);
  plat::ClientDataSet& t = tb_SintegraFrete;
  const plat::ClientDataSet::Bookmark b = t.GetBookmark();
  for (t.First(); !t.Eof(); t.Next()) {
    TotalNF += t.FieldByName(QStringLiteral("VALORTOTALNF")).AsDecimal();
    TotalBaseCalcICMS += t.FieldByName(QStringLiteral("BASECALCULOICMS")).AsDecimal();
    TotalICMS += t.FieldByName(QStringLiteral("VALORICMS")).AsDecimal();
    TotalIsento += t.FieldByName(QStringLiteral("VALORISENTO")).AsDecimal();
    TotalOutros += t.FieldByName(QStringLiteral("VALOROUTROS")).AsDecimal();
  }
  t.GotoBookmark(b);
}

// SomaTotais must run first, since the report receives only finished totals. Their order in the
// list below is the order in which they enter r.Totais, so it has to agree with what the report
// expects at each position.
plat::LayoutDocument TFrmLancaFrete::RelatorioFretes() {
  SomaTotais();
  TFrmImpFrete r;
  r.Empresa = conexao_->scalar("SELECT RAZAOSOCIAL FROM EMPRESA").toText().value_or(QString());
  r.Impressao = plat::Clock::Now();
  r.QR_TITULO = EDIT_DATAINICIAL->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") +
                EDIT_DATAFINAL->date().toString(QStringLiteral("dd/MM/yyyy"));
  for (const plat::Decimal* s : {&TotalNF, &TotalBaseCalcICMS, &TotalICMS, &TotalIsento, &TotalOutros})
    r.Totais << QString::fromStdString(s->toBr(2));
  return r.Relatorio(tb_SintegraFrete);
}

void TFrmLancaFrete::ImprimeFretes() { VisualizaLayout(RelatorioFretes(), this, QStringLiteral("Relatório de Fretes")); }

void TFrmLancaFrete::ImprimirClick() {
  // Without this a blank or half-typed row would be counted in the totals and printed, and would
  // make an empty list look filled.
  CancelaPendente();
  Ocioso();
  if (tb_SintegraFrete.Active() && !tb_SintegraFrete.IsEmpty())
    ImprimeFretes();
  else
    plat::ShowInformation(QStringLiteral("Não existem dados para a impressão!"));
}

// In the UF edit, Enter and Escape move the focus by name: Enter goes on to EDIT_MODELO, passing
// over the carrier combo that comes next in the block, and Escape goes back to the date. Elsewhere
// Enter is left alone, and Escape closes the window only from the carrier combo; from other
// controls it just moves the focus. Marking the key as handled tells the form that it has been
// dealt with.
void TFrmLancaFrete::formKeyPress(plat::FormKey& Key) {
  if (EDIT_UF->hasFocus() && (Key.isEnter() || Key.isEscape())) {
    Key.handled = true;
    if (Key.isEnter())
      EDIT_MODELO->setFocus();
    else
      EDIT_DATAEMISSAO->setFocus();
    return;
  }
  if (!Key.isEscape()) return;
  Key.handled = true;
  if (lkp_transportadora->hasFocus())
    close();
  else
    selectNext(nullptr, false);
}
