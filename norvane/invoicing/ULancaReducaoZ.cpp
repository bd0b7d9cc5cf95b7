/*
 * Keeps the Z reductions of the fiscal printers: one master row per reduction in PAF_REGISTRO60M
 * and one PAF_REGISTRO60A row per totalizer that is not zero. The edits are not bound to the
 * datasets. Scrolling the list copies the current row and its totalizers into them, and saving
 * copies them back, so the edits are the working state that saving and printing both read. While
 * rows are being saved or deleted, gravando_ stops that copying. The flags inserindo_ and
 * editando_ mark an open edit and, with the buttons' enabled state, decide which commands the
 * function keys run.
 */
#include "norvane/invoicing/ULancaReducaoZ.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/invoicing/UImpRegistros60.h"
#include "norvane/invoicing/UimpNotaFiscal_QReport.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

REGISTRA_FORMULARIO(TFrmLancaReducaoZ);

namespace {

const QString kBancoVazio = QStringLiteral("O Banco de Dados está vazio !!!");
// Shown both when a counter is not a whole number and when the save itself fails, so it does not
// tell the two apart.
const QString kNaoLancada = QStringLiteral("Redução Z não lançada, houve erro nos dados informados!");
// More than a display format: DATA_EMISSAO is stored as text in this form and parsed back with it,
// so changing it would make the dates already stored unreadable to the scroll handler.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// A text of the fiscal printer's counters read as a whole number.
bool Inteiro(const QString& Texto, int& Valor) {
  // Leading zeros are accepted and lost, so "000325" gives 325. An empty text, "12a" or a number
  // beyond the range of int gives false and leaves Valor at 0.
  bool ok = false;
  Valor = Texto.trimmed().toInt(&ok);
  return ok;
}

// The totalizers shown with a decimal comma whatever the point they were stored with.
bool TrocaPontoPorVirgula(const QString& Codigo) {
  // The comparison is exact and case-sensitive, so the caller trims the code first. The other
  // codes are shown just as they were stored.
  return Codigo == QLatin1String("DT") || Codigo == QLatin1String("Can-T") || Codigo == QLatin1String("F1");
}

// Set while a block runs.
struct Marca {
  bool& Ligada;
  explicit Marca(bool& b) : Ligada(b) { Ligada = true; }
  // Runs on every way out of the block, exceptions included. It writes false rather than the
  // earlier value, so two of these must not be nested on the same flag: the inner one would switch
  // it off too early.
  ~Marca() { Ligada = false; }
};

}  // namespace

// Advances the counter of Tabela and returns its new value. Adding and reading happen in one
// UPDATE ... RETURNING, so two stations cannot read the same number between the steps. With VALOR
// '41' the row ends with VALOR_ANTERIOR '41' and VALOR '42', and 42 is returned. A null or blank
// VALOR counts as 0 and gives 1.
int IncrementaBD(plat::Connection& Conexao, const QString& Tabela) {
  const plat::Params p{{"T", Tabela}};
  // Two passes at most. The first finds no row when the table has no counter yet; the INSERT then
  // makes one at '0', and the second pass advances it and returns 1.
  for (int tentativa = 0;; ++tentativa) {
    const plat::ExecResult r = Conexao.execute(
        "UPDATE PAF_SEQUENCIAIS SET VALOR_ANTERIOR = VALOR, "
        "VALOR = CAST(CAST(COALESCE(NULLIF(TRIM(VALOR), ''), '0') AS INTEGER) + 1 AS VARCHAR(20)) "
        "WHERE TABELA = :T RETURNING VALOR",
        p);
    if (r.rowsAffected > 0) return r.outputs["VALOR"].toText().value_or(QStringLiteral("0")).toInt();
    if (tentativa > 0) return 0;  // not reached: the row was just made
    // The table's counter row is missing: it starts at 0 and is advanced as any other.
    Conexao.execute(
        "INSERT INTO PAF_SEQUENCIAIS (TABELA, VALOR, VALOR_ANTERIOR) SELECT :T, '0', '0' FROM RDB$DATABASE "
        "WHERE NOT EXISTS (SELECT 1 FROM PAF_SEQUENCIAIS WHERE TABELA = :T)",
        p);
  }
}

// Builds the whole window in code and leaves it browsing. Without a connection from the caller it
// takes the main form's, if that form exists. The order matters at the end: the first search fills
// the edits through the scroll handler, so it can only run once all of them have been created.
TFrmLancaReducaoZ::TFrmLancaReducaoZ(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmLancaReducaoZ"));
  setCaption(QStringLiteral("Lançamentos de Reduções Z"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_PafRegistro60M.SetConnection(conexao_);
  Tb_PafRegistro60M.SetName(QStringLiteral("Tb_PafRegistro60M"));
  // The period is compared with DTMOVIMENTO, the real date column, and not with DATA_MOVIMENTO,
  // which holds the same day as text for the grid. As text, 31/01 would sort after 01/02. BETWEEN
  // includes both end dates.
  Tb_PafRegistro60M.SetCommandText(QStringLiteral(
      "SELECT * FROM PAF_REGISTRO60M  WHERE DTMOVIMENTO BETWEEN :PDATAINICIAL AND :PDATAFINAL  ORDER BY DTMOVIMENTO ASC"));
  Tb_PafRegistro60M.SetUpdateTable(QStringLiteral("PAF_REGISTRO60M"));
  Tb_PafRegistro60M.SetKeyFields(QStringLiteral("ID"));
  // Set before the edits exist, which works because the handler returns while the dataset is
  // closed and nothing opens it before the search at the end of the constructor.
  Tb_PafRegistro60M.AfterScroll = [this](plat::ClientDataSet&) { Tb_PafRegistro60MAfterScroll(); };
  Tb_PafRegistro60A.SetConnection(conexao_);
  Tb_PafRegistro60A.SetName(QStringLiteral("Tb_PafRegistro60A"));
  Tb_PafRegistro60A.SetCommandText(QStringLiteral("SELECT * FROM PAF_REGISTRO60A  WHERE ID_REG60M = :PID"));
  Tb_PafRegistro60A.SetUpdateTable(QStringLiteral("PAF_REGISTRO60A"));
  Tb_PafRegistro60A.SetKeyFields(QStringLiteral("ID"));
  Tb_Registros60_Imprimir.SetConnection(conexao_);
  Tb_Registros60_Imprimir.SetName(QStringLiteral("Tb_Registros60_Imprimir"));
  // Used as a working list for the printout. It gets no update table or key fields, unlike the two
  // datasets above, because its rows are filled in memory and this form does not apply them to the
  // database.
  Tb_Registros60_Imprimir.SetCommandText(
      QStringLiteral("SELECT * FROM REGISTROS60_IMPRIMIR WHERE CDREGISTROS60_IMPRIMIR=0"));

  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl);

  // "Consulta": the period, the toolbar and the list.
  TabConsulta = new QWidget;
  TabConsulta->setObjectName(QStringLiteral("TabConsulta"));
  auto* consulta = new QVBoxLayout(TabConsulta);
  auto* periodo = new QHBoxLayout;
  auto data = [](const char* nome, QWidget* pai) {
    auto* e = new QDateEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setCalendarPopup(true);
    e->setDisplayFormat(kFormatoData);
    return e;
  };
  edit_datainicial = data("edit_datainicial", TabConsulta);
  edit_datafinal = data("edit_datafinal", TabConsulta);
  periodo->addWidget(new QLabel(QStringLiteral("DATA INICIAL"), TabConsulta));
  periodo->addWidget(edit_datainicial);
  periodo->addWidget(new QLabel(QStringLiteral("DATA FINAL"), TabConsulta));
  periodo->addWidget(edit_datafinal);
  auto botao = [](const QString& texto, const char* nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
  };
  Pesquisar = botao(QStringLiteral("Pesquisar"), "Pesquisar", TabConsulta);
  ImprimirCima = botao(QStringLiteral("&Imprimir"), "ImprimirCima", TabConsulta);
  InserirCima = botao(QStringLiteral("&Inserir"), "InserirCima", TabConsulta);
  SairCima = botao(QStringLiteral("&Sair"), "SairCima", TabConsulta);
  for (QPushButton* b : {Pesquisar, ImprimirCima, InserirCima, SairCima}) periodo->addWidget(b);
  periodo->addStretch(1);
  consulta->addLayout(periodo);
  gridRegistrosImprimir = new plat::DBGrid(TabConsulta);
  gridRegistrosImprimir->setObjectName(QStringLiteral("gridRegistrosImprimir"));
  gridRegistrosImprimir->setDataSource(new plat::DataSource(&Tb_PafRegistro60M, this));
  gridRegistrosImprimir->setColumns({{QStringLiteral("DATA_MOVIMENTO"), 14, QStringLiteral("DATA DO MOVIMENTO")},
                                     {QStringLiteral("GRANDE_TOTAL"), 20, QStringLiteral("GRANDE TOTAL")},
                                     {QStringLiteral("VENDA_BRUTA"), 20, QStringLiteral("VENDA BRUTA")}});
  consulta->addWidget(gridRegistrosImprimir);
  PageControl->addTab(TabConsulta, QStringLiteral("Consulta"));

  // "Manutenção": the toolbar, the master block and the totalizers.
  TabManutencao = new QWidget;
  TabManutencao->setObjectName(QStringLiteral("TabManutencao"));
  auto* manutencao = new QVBoxLayout(TabManutencao);
  auto* barra = new QHBoxLayout;
  Inserir = botao(QStringLiteral("Inserir"), "Inserir", TabManutencao);
  Alterar = botao(QStringLiteral("Alterar"), "Alterar", TabManutencao);
  Gravar = botao(QStringLiteral("Gravar"), "Gravar", TabManutencao);
  Cancelar = botao(QStringLiteral("Cancelar"), "Cancelar", TabManutencao);
  Deletar = botao(QStringLiteral("Deletar"), "Deletar", TabManutencao);
  Sair = botao(QStringLiteral("Sair"), "Sair", TabManutencao);
  for (QPushButton* b : {Inserir, Alterar, Gravar, Cancelar, Deletar, Sair}) {
    // Without focus on click, pressing a toolbar button leaves the cursor in the field being
    // typed.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
  }
  barra->addStretch(1);
  manutencao->addLayout(barra);
  Painel_Dados = new plat::Panel(TabManutencao);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* dados = new QVBoxLayout(Painel_Dados);
  auto* mestre = new QGroupBox(QStringLiteral("REGISTRO MESTRE"), Painel_Dados);
  auto* gm = new QGridLayout(mestre);
  int linha = 0;
  // Adds one labelled edit at row linha of the given grid and moves linha on. The counter is
  // captured by reference and shared by both groups, so the order of the calls is the order on
  // screen. The object name matters beyond the layout: the totalizer edits are found by it.
  auto campo = [&](QWidget* pai, QGridLayout* g, const QString& rotulo, const char* nome, const QString& dica) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    g->addWidget(new QLabel(rotulo, pai), linha, 0);
    g->addWidget(e, linha, 1);
    if (!dica.isEmpty()) g->addWidget(new QLabel(dica, pai), linha, 2);
    ++linha;
    return e;
  };
  edt_NumSerieECF = campo(mestre, gm, QStringLiteral("FAB *"), "edt_NumSerieECF", {});
  EDIT_diamesano = data("EDIT_diamesano", mestre);
  // The date is not a QLineEdit, so it is placed by hand; it has to advance linha itself, or the
  // next field would land on the same row.
  gm->addWidget(new QLabel(QStringLiteral("DATA *"), mestre), linha, 0);
  gm->addWidget(EDIT_diamesano, linha++, 1);
  edt_NumCaixa = campo(mestre, gm, QStringLiteral("NÚMERO CAIXA *"), "edt_NumCaixa", {});
  edt_CooInicial =
      campo(mestre, gm, QStringLiteral("NÚMERO DO PRIMEIRO CUPOM *"), "edt_CooInicial", QStringLiteral("(EX: 000325)"));
  edt_CooFinal =
      campo(mestre, gm, QStringLiteral("NÚMERO DO ÚLTIMO CUPOM *"), "edt_CooFinal", QStringLiteral("(EX: 000329)"));
  edt_ContadorReducao = campo(mestre, gm, QStringLiteral("NÚMERO DA REDUÇÃO *"), "edt_ContadorReducao",
                              QStringLiteral("(EX: 000330)"));
  edt_VendaBruta = campo(mestre, gm, QStringLiteral("VENDA BRUTA *"), "edt_VendaBruta", {});
  edt_GrandeTotal = campo(mestre, gm, QStringLiteral("GRANDE TOTAL *"), "edt_GrandeTotal", {});
  edt_contadorReinicio = campo(mestre, gm, QStringLiteral("CONTADOR REINICIO *"), "edt_contadorReinicio", {});
  edt_NumCaixa->setMaxLength(4);
  edt_NumSerieECF->setMaxLength(30);
  edt_VendaBruta->setMaxLength(20);
  edt_GrandeTotal->setMaxLength(20);
  dados->addWidget(mestre);
  auto* detalhes = new QGroupBox(QStringLiteral("DETALHES"), Painel_Dados);
  auto* gd = new QGridLayout(detalhes);
  // The second group has a grid of its own, so its rows start again from 0.
  linha = 0;
  EDIT_CANCELAMENTOS = campo(detalhes, gd, QStringLiteral("CANCELAMENTOS"), "EDIT_CANCELAMENTOS", {});
  EDIT_DESCONTOS = campo(detalhes, gd, QStringLiteral("DESCONTOS"), "EDIT_DESCONTOS", {});
  Edit_SUDBST = campo(detalhes, gd, QStringLiteral("SUBSTITUIÇÃO TRIB."), "Edit_SUDBST", {});
  EDIT_T7 = campo(detalhes, gd, QStringLiteral("T07,00%"), "EDIT_T7", {});
  Edit_T12 = campo(detalhes, gd, QStringLiteral("T12,00%"), "Edit_T12", {});
  Edit_t17 = campo(detalhes, gd, QStringLiteral("T17,00%"), "Edit_t17", {});
  Edit_t05 = campo(detalhes, gd, QStringLiteral("ISS"), "Edit_t05", {});
  dados->addWidget(detalhes);
  manutencao->addWidget(Painel_Dados);
  PageControl->addTab(TabManutencao, QStringLiteral("Manutenção"));
  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setPanels({QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F6> Deletar"),
                         QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar")});
  raiz->addWidget(StatusBar1);

  connect(Pesquisar, &QPushButton::clicked, this, &TFrmLancaReducaoZ::PesquisarClick);
  connect(ImprimirCima, &QPushButton::clicked, this, &TFrmLancaReducaoZ::ImprimirCimaClick);
  connect(InserirCima, &QPushButton::clicked, this, &TFrmLancaReducaoZ::AdicionarClick);
  connect(SairCima, &QPushButton::clicked, this, &TFrmLancaReducaoZ::SairClick);
  connect(Inserir, &QPushButton::clicked, this, &TFrmLancaReducaoZ::AdicionarClick);
  connect(Alterar, &QPushButton::clicked, this, &TFrmLancaReducaoZ::AlterarClick);
  connect(Gravar, &QPushButton::clicked, this, &TFrmLancaReducaoZ::GravarClick);
  connect(Cancelar, &QPushButton::clicked, this, &TFrmLancaReducaoZ::CancelarClick);
  connect(Deletar, &QPushButton::clicked, this, &TFrmLancaReducaoZ::DeletarClick);
  connect(Sair, &QPushButton::clicked, this, &TFrmLancaReducaoZ::SairClick);
  connect(gridRegistrosImprimir, &plat::DataGrid::rowDoubleClicked, this,
          &TFrmLancaReducaoZ::gridRegistrosImprimirDblClick);
  // Consulted before a tab change, so that an open edit is either cancelled or kept on screen.
  PageControl->setChangingHandler([this](bool& Permite) { PageControlChanging(Permite); });

  // Opening: browse state on the last 30 days.
  Painel_Dados->setEnabled(false);
  // The end date is today and the start 30 days earlier. Both must be set before the search, which
  // reads them as its parameters.
  const QDate hoje = plat::Clock::Date();
  edit_datainicial->setDate(hoje.addDays(-30));
  edit_datafinal->setDate(hoje);
  EDIT_diamesano->setDate(hoje);
  PesquisarClick();
  PageControl->setActivePage(TabConsulta);
  BotoesConsulta();
  AplicaSkin(this);
}

// The registered pointer is cleared only if it still points to this window, so that it does not
// outlive it. If another instance has been registered since, that entry is left alone.
TFrmLancaReducaoZ::~TFrmLancaReducaoZ() {
  if (Formulario(QStringLiteral("TFrmLancaReducaoZ")) == this)
    DefineFormulario(QStringLiteral("TFrmLancaReducaoZ"), nullptr);
}

void TFrmLancaReducaoZ::formClose(plat::CloseAction& Action) { Action = plat::CloseAction::Free; }

// Finds a totalizer's edit by its object name, or gives nullptr. The callers use the result
// without a test, so each Campo in TotalizadoresReducaoZ has to be the object name of one of these
// seven edits. Renaming an edit or adding a totalizer means changing both places.
QLineEdit* TFrmLancaReducaoZ::CampoTotalizador(const char* Campo) const {
  QLineEdit* const campos[] = {EDIT_CANCELAMENTOS, EDIT_DESCONTOS, Edit_SUDBST, EDIT_T7, Edit_T12, Edit_t17, Edit_t05};
  for (QLineEdit* e : campos)
    if (e->objectName() == QLatin1String(Campo)) return e;
  return nullptr;
}

// The leading :: reaches the free function; without it the name would resolve to this method.
int TFrmLancaReducaoZ::IncrementaBD(const QString& Tabela) { return ::IncrementaBD(*conexao_, Tabela); }

void TFrmLancaReducaoZ::PesquisarClick() {
  // Dates typed in reverse are swapped, after a notice, instead of giving an empty list.
  if (edit_datainicial->date() > edit_datafinal->date()) {
    plat::ShowInformation(QStringLiteral("O intervalo de datas escolhido está incorreto e será corrigido."));
    const QDate inicial = edit_datainicial->date();
    edit_datainicial->setDate(edit_datafinal->date());
    edit_datafinal->setDate(inicial);
  }
  // The dataset is closed first so that Open runs the query again with the new parameters.
  Tb_PafRegistro60M.Close();
  Tb_PafRegistro60M.ParamByName(QStringLiteral("PDATAINICIAL")) = edit_datainicial->date();
  Tb_PafRegistro60M.ParamByName(QStringLiteral("PDATAFINAL")) = edit_datafinal->date();
  Tb_PafRegistro60M.Open();
  // Called directly so that the edits match the new result even if opening it fires no scroll
  // event.
  Tb_PafRegistro60MAfterScroll();
}

// Reads again the totalizers of the current reduction, replacing whatever Tb_PafRegistro60A held,
// pending changes included. It must therefore not run between deleting or appending totalizers and
// applying them.
void TFrmLancaReducaoZ::AbreTotalizadores() {
  Tb_PafRegistro60A.Close();
  Tb_PafRegistro60A.ParamByName(QStringLiteral("PID")) = Tb_PafRegistro60M.Active()
                                                             ? Tb_PafRegistro60M.FieldByName(QStringLiteral("ID")).AsValue()
                                                             : plat::Value();
  Tb_PafRegistro60A.Open();
}

// Copies the current reduction and its totalizers into the edits. It is the list's scroll event,
// and the other methods also call it directly to bring the edits back in line with the row. Each
// run opens the totalizer query once.
void TFrmLancaReducaoZ::Tb_PafRegistro60MAfterScroll() {
  // During a save or a delete the edits and the pending totalizers must stay as they are; a reload
  // here would replace them with those of whichever row became current.
  if (!Tb_PafRegistro60M.Active() || gravando_) return;
  auto t = [this](const char* c) { return Tb_PafRegistro60M.FieldByName(QString::fromLatin1(c)).AsString(); };
  edt_NumSerieECF->setText(t("NUM_SERIE_ECF"));
  edt_NumCaixa->setText(t("NUM_CAIXA_ECF"));
  edt_CooInicial->setText(t("COO_INICIAL"));
  edt_CooFinal->setText(t("COO_FINAL"));
  edt_ContadorReducao->setText(t("CONTADOR_REDUCAO"));
  edt_VendaBruta->setText(t("VENDA_BRUTA"));
  edt_GrandeTotal->setText(t("GRANDE_TOTAL"));
  edt_contadorReinicio->setText(t("CONTADOR_REINICIO"));
  // The stored date is text. One that is blank or does not parse leaves the date edit on its
  // present value, as it has no empty state to show.
  const QDate emissao = QDate::fromString(t("DATA_EMISSAO").trimmed(), kFormatoData);
  if (emissao.isValid()) EDIT_diamesano->setDate(emissao);
  AbreTotalizadores();
  // Zero totalizers have no row, so every edit is cleared first; otherwise the amounts of the row
  // shown before would remain.
  for (const TotalizadorReducaoZ& z : TotalizadoresReducaoZ) CampoTotalizador(z.Campo)->clear();
  for (Tb_PafRegistro60A.First(); !Tb_PafRegistro60A.Eof(); Tb_PafRegistro60A.Next()) {
    const QString codigo = Tb_PafRegistro60A.FieldByName(QStringLiteral("ALIQUOTA_TRIB")).AsString().trimmed();
    QString valor = Tb_PafRegistro60A.FieldByName(QStringLiteral("TOTALIZADOR")).AsString();
    if (TrocaPontoPorVirgula(codigo)) valor = TrocaCaractere(valor, u'.', u',');
    // The table pairs each stored code with the edit that shows it. A code missing from the table
    // matches nothing and is not displayed.
    for (const TotalizadorReducaoZ& z : TotalizadoresReducaoZ)
      if (codigo == QLatin1String(z.Codigo)) CampoTotalizador(z.Campo)->setText(valor);
  }
}

// The date is left out on purpose of the loop's type: it keeps its last value, which becomes the
// starting date of a new entry.
void TFrmLancaReducaoZ::LimpaCampos() {
  for (QLineEdit* e : {edt_NumSerieECF, edt_NumCaixa, edt_CooInicial, edt_CooFinal, edt_ContadorReducao,
                       edt_VendaBruta, edt_GrandeTotal, edt_contadorReinicio})
    e->clear();
  for (const TotalizadorReducaoZ& z : TotalizadoresReducaoZ) CampoTotalizador(z.Campo)->clear();
}

// These states also govern the keyboard: the function keys run a command only while its button is
// enabled.
void TFrmLancaReducaoZ::BotoesEdicao() {
  Inserir->setEnabled(false);
  Alterar->setEnabled(false);
  Deletar->setEnabled(false);
  Gravar->setEnabled(true);
  Cancelar->setEnabled(true);
}

void TFrmLancaReducaoZ::BotoesConsulta() {
  Inserir->setEnabled(true);
  Alterar->setEnabled(true);
  Deletar->setEnabled(true);
  Gravar->setEnabled(false);
  Cancelar->setEnabled(false);
}

// Starts a new reduction. The edits are cleared before the row is appended, and the row gets its
// ID before the totalizers are opened, because that ID is the parameter of their query.
void TFrmLancaReducaoZ::AdicionarClick() {
  PageControl->setActivePage(TabManutencao);
  inserindo_ = true;
  LimpaCampos();
  // The key is taken now, in a unit of its own: a cancelled insert leaves its number unused.
  const int id = IncrementaBD(QStringLiteral("PAF_REGISTRO60M"));
  Tb_PafRegistro60M.Append();
  Tb_PafRegistro60M.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
  AbreTotalizadores();
  Painel_Dados->setEnabled(true);
  BotoesEdicao();
  edt_NumSerieECF->setFocus();
}

// Opens the current row for editing. Nothing is loaded here, since the scroll handler has already
// put the row and its totalizers in the edits.
void TFrmLancaReducaoZ::AlterarClick() {
  if (!Tb_PafRegistro60M.Active() || Tb_PafRegistro60M.IsEmpty()) {
    plat::ShowError(kBancoVazio);
    return;
  }
  PageControl->setActivePage(TabManutencao);
  editando_ = true;
  Tb_PafRegistro60M.Edit();
  Painel_Dados->setEnabled(true);
  BotoesEdicao();
  edt_NumSerieECF->setFocus();
}

// Appends one totalizer to the pending rows. The reduction's ID, register, date and serial number
// come from the current master row, so that row must already hold the new values. The key is taken
// on the same connection, which is why this belongs inside the saving transaction.
void TFrmLancaReducaoZ::InsereRegistro60A(const QString& Codigo, const QString& Valor) {
  plat::ClientDataSet& a = Tb_PafRegistro60A;
  auto m = [this](const char* c) { return Tb_PafRegistro60M.FieldByName(QString::fromLatin1(c)).AsValue(); };
  a.Append();
  a.FieldByName(QStringLiteral("ID")).SetAsInteger(IncrementaBD(QStringLiteral("PAF_REGISTRO60A")));
  a.FieldByName(QStringLiteral("ID_REG60M")).SetValue(m("ID"));
  a.FieldByName(QStringLiteral("ALIQUOTA_TRIB")).SetAsString(Codigo);
  a.FieldByName(QStringLiteral("TOTALIZADOR")).SetAsString(Valor);
  a.FieldByName(QStringLiteral("NUM_CAIXA_ECF")).SetValue(m("NUM_CAIXA_ECF"));
  a.FieldByName(QStringLiteral("DATA_MOVIMENTO")).SetValue(m("DATA_MOVIMENTO"));
  a.FieldByName(QStringLiteral("NUM_SERIE_ECF")).SetValue(m("NUM_SERIE_ECF"));
  a.FieldByName(QStringLiteral("MODO_BD")).SetAsString(QStringLiteral("2"));
  a.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsString(QStringLiteral("001"));
  a.Post();
}

void TFrmLancaReducaoZ::GravarClick() {
  // The Enter prompt on the last field can reach this method outside an edit, and then there is
  // nothing to save.
  if (!inserindo_ && !editando_) return;
  // Stops at the first empty field and moves the focus there. The totalizers are not required: an
  // empty one is simply not stored.
  for (QLineEdit* e : {edt_NumCaixa, edt_CooInicial, edt_CooFinal, edt_ContadorReducao, edt_VendaBruta,
                       edt_GrandeTotal, edt_contadorReinicio, edt_NumSerieECF})
    if (e->text().trimmed().isEmpty()) {
      plat::ShowError(QStringLiteral("Preencha os campos marcados com *!"));
      e->setFocus();
      return;
    }
  // The gross sale and the grand total are kept as typed, and the file and the printout read them
  // as money: they must be amounts in reais.
  for (QLineEdit* e : {edt_VendaBruta, edt_GrandeTotal})
    if (!plat::Decimal::parseBr(e->text().trimmed().toStdString())) {
      plat::ShowError(QStringLiteral("Digite a venda bruta e o grande total como valores em reais (ex: 1.234,56)!"));
      e->setFocus();
      return;
    }
  // On failure the buttons and flags are not touched here, because Grava has already chosen
  // between staying in edit and going back to browsing.
  if (!Grava()) return;
  // Read before the flags are cleared below; only a new reduction gets the success message.
  const bool novo = inserindo_;
  BotoesConsulta();
  Painel_Dados->setEnabled(false);
  inserindo_ = editando_ = false;
  if (novo) plat::ShowInformation(QStringLiteral("Redução Z lançada com sucesso!"));
}

// Writes the edits to the master row, then applies it and its rebuilt totalizers in one
// transaction. True means both were stored. On failure it shows the message itself and leaves the
// form in one of two states: browsing, if the row was changed elsewhere, or still in edit for
// another try.
bool TFrmLancaReducaoZ::Grava() {
  plat::ClientDataSet& m = Tb_PafRegistro60M;
  int cooInicial = 0, cooFinal = 0, reducao = 0, reinicio = 0;
  // The four counters are converted before the dataset is touched, so a bad number returns with
  // the row still in edit and unchanged.
  if (!Inteiro(edt_CooInicial->text(), cooInicial) || !Inteiro(edt_CooFinal->text(), cooFinal) ||
      !Inteiro(edt_ContadorReducao->text(), reducao) || !Inteiro(edt_contadorReinicio->text(), reinicio)) {
    plat::ShowError(kNaoLancada);
    return false;
  }
  // Remembered because Post ends the edit state; the failure path below uses it to decide whether
  // to open the row again.
  const plat::DataSetState estado = m.State();
  TResultadoGravacao g;
  bool falhou = false;
  try {
    // Keeps the scroll handler from refilling the edits while the row is posted and applied, since
    // the totalizers are read from those edits only later, inside the transaction. Its scope ends
    // with the try block, so the handler works again for the failure paths.
    const Marca marca(gravando_);
    if (!EstaEditando(m)) m.Edit();  // a save that failed before: the row goes on from what it holds
    const QDate dia = EDIT_diamesano->date();
    auto f = [&m](const char* c) -> plat::Field& { return m.FieldByName(QString::fromLatin1(c)); };
    f("DATA_EMISSAO").SetAsString(dia.toString(kFormatoData));
    f("DATA_MOVIMENTO").SetAsString(EDIT_diamesano->text());
    // The same day as the two text dates above, as a real date: this is the column that the search
    // filters and sorts by.
    f("DTMOVIMENTO").SetAsDate(dia);
    f("HORA_EMISSAO").SetAsString(plat::Clock::Time().toString(QStringLiteral("hh:mm:ss")));
    f("NUM_SERIE_ECF").SetAsString(edt_NumSerieECF->text().trimmed());
    f("NUM_CAIXA_ECF").SetAsString(edt_NumCaixa->text().trimmed());
    f("COO_INICIAL").SetAsInteger(cooInicial);
    f("COO_FINAL").SetAsInteger(cooFinal);
    f("CONTADOR_REDUCAO").SetAsInteger(reducao);
    f("CONTADOR_REINICIO").SetAsInteger(reinicio);
    // Stored as the trimmed text that was typed, not as a number; GravarClick has already checked
    // that it parses as an amount.
    f("VENDA_BRUTA").SetAsString(edt_VendaBruta->text().trimmed());
    f("GRANDE_TOTAL").SetAsString(edt_GrandeTotal->text().trimmed());
    f("CODIGO_EMPRESA").SetAsString(QStringLiteral("001"));
    f("MODO_BD").SetAsString(QStringLiteral("2"));
    m.Post();
    // Inside the saving transaction: the old totalizers go and the new ones take their keys, so a
    // failed save leaves neither rows nor used keys behind.
    g = AplicaEmUmaTransacao(*conexao_, {&m, &Tb_PafRegistro60A}, [this] {
      plat::ClientDataSet& a = Tb_PafRegistro60A;
      // Drops whatever an earlier failed save left pending, so that the rows deleted next are
      // those that were loaded and not half-made new ones.
      a.CancelUpdates();
      // There is no Next: each Delete brings another row under the cursor, and the loop ends when
      // none is left.
      for (a.First(); !a.IsEmpty();) a.Delete();
      for (const TotalizadorReducaoZ& z : TotalizadoresReducaoZ) {
        const QString texto = CampoTotalizador(z.Campo)->text().trimmed();
        if (texto.isEmpty()) continue;
        const plat::Decimal valor = TextoParaValor(texto);
        // Zero is treated like an empty field, so "0,00" stores no row and the edit comes back
        // blank the next time the reduction is shown.
        if (valor.isZero()) continue;
        InsereRegistro60A(QLatin1String(z.Codigo), FormataValor(valor, 2).trimmed());
      }
    });
  } catch (const std::exception&) {
    // An exception is only noted, so that the row can be put back in edit and the user told below.
    falhou = true;
  }
  if (!falhou && g.ok()) return true;
  if (!falhou && g.Resultado.changedElsewhere) {
    // Another workstation changed or removed the reduction: its rows are read again.
    AvisaFalhaGravacao(g.Resultado, {&m, &Tb_PafRegistro60A}, g.Recusou);
    inserindo_ = editando_ = false;
    BotoesConsulta();
    Painel_Dados->setEnabled(false);
    // Needs gravando_ to be off again, which it is by now; it replaces what was typed with the row
    // as it stands.
    Tb_PafRegistro60MAfterScroll();
    return false;
  }
  // Nothing was stored: the row stays in edit with what was typed.
  if (!EstaEditando(m) && m.Active() && (estado == plat::DataSetState::Insert || estado == plat::DataSetState::Edit))
    m.Edit();
  plat::ShowError(kNaoLancada);
  return false;
}

// Cancel drops the edit in progress, and CancelUpdates also drops a row that a failed save had
// already posted to the dataset. The edits are refilled last, from the row that is current after
// that.
void TFrmLancaReducaoZ::CancelarClick() {
  inserindo_ = editando_ = false;
  Tb_PafRegistro60M.Cancel();
  Tb_PafRegistro60M.CancelUpdates();
  Tb_PafRegistro60A.CancelUpdates();
  Painel_Dados->setEnabled(false);
  BotoesConsulta();
  Tb_PafRegistro60MAfterScroll();
}

void TFrmLancaReducaoZ::DeletarClick() {
  plat::ClientDataSet& m = Tb_PafRegistro60M;
  if (!m.Active() || m.IsEmpty()) {
    plat::ShowError(kBancoVazio);
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente deletar o registro?"))) return;
  // Read again so that the totalizers deleted are those now stored for this reduction.
  AbreTotalizadores();
  {
    // m.Delete() moves to a neighbouring row. Without the flag the scroll handler would then
    // reopen the totalizers for that neighbour and lose the deletions still waiting to be applied.
    const Marca marca(gravando_);
    for (Tb_PafRegistro60A.First(); !Tb_PafRegistro60A.IsEmpty();) Tb_PafRegistro60A.Delete();
    m.Delete();
    // The reduction and its totalizers go together, or neither.
    const TResultadoGravacao g = AplicaEmUmaTransacao(*conexao_, {&Tb_PafRegistro60A, &m});
    if (!g.ok()) AvisaFalhaGravacao(g.Resultado, {&Tb_PafRegistro60A, &m}, g.Recusou);
  }
  // Outside the block, so that the flag is off and the edits show the row now current.
  Tb_PafRegistro60MAfterScroll();
}

// Fills the print list with one line per listed reduction and adds up the totals. It walks the
// list itself and relies on the scroll handler to load each row into the edits, from which the
// date and the totalizers are read; gravando_ must therefore be off.
void TFrmLancaReducaoZ::MontaListaImpressao() {
  plat::ClientDataSet& p = Tb_Registros60_Imprimir;
  plat::ClientDataSet& m = Tb_PafRegistro60M;
  // Closing and reopening empties the list of the previous printout, so printing twice does not
  // double the lines.
  p.Close();
  p.Open();
  // Kept so that the user's row can be made current again after the walk.
  const plat::Value atual = m.FieldByName(QStringLiteral("ID")).AsValue();
  TotalVendaBruta = TotalCancelamentos = TotalDescontos = TotalSubst = TotalT07 = TotalT12 = TotalT17 = TotalT05 =
      plat::Decimal(0);
  // Ties an edit to its print column and its running sum, so that one loop fills the line and the
  // totals alike.
  struct Coluna {
    QLineEdit* Campo;
    const char* Nome;
    plat::Decimal* Soma;
  };
  const Coluna colunas[] = {{EDIT_CANCELAMENTOS, "CANCELAMENTOS", &TotalCancelamentos},
                            {EDIT_DESCONTOS, "DESCONTOS", &TotalDescontos},
                            {Edit_SUDBST, "SUBST", &TotalSubst},
                            {EDIT_T7, "T07", &TotalT07},
                            {Edit_T12, "T12", &TotalT12},
                            {Edit_t17, "T17", &TotalT17},
                            {Edit_t05, "T05", &TotalT05}};
  for (m.First(); !m.Eof(); m.Next()) {
    p.Append();
    p.FieldByName(QStringLiteral("CDREGISTROS60_IMPRIMIR")).SetValue(m.FieldByName(QStringLiteral("ID")).AsValue());
    p.FieldByName(QStringLiteral("DATA")).SetAsDate(EDIT_diamesano->date());
    const plat::Decimal venda = TextoParaValor(m.FieldByName(QStringLiteral("VENDA_BRUTA")).AsString());
    p.FieldByName(QStringLiteral("VENDABRUTA")).SetAsDecimal(venda);
    p.FieldByName(QStringLiteral("GRANDETOTAL"))
        .SetAsDecimal(TextoParaValor(m.FieldByName(QStringLiteral("GRANDE_TOTAL")).AsString()));
    TotalVendaBruta += venda;
    for (const Coluna& c : colunas) {
      const plat::Decimal v = TextoParaValor(c.Campo->text());
      p.FieldByName(QLatin1String(c.Nome)).SetAsDecimal(v);
      *c.Soma += v;
    }
    p.Post();
  }
  // Folds the appended lines into the data, so that they no longer count as changes waiting to be
  // saved.
  p.MergeChangeLog();
  m.Locate(QStringLiteral("ID"), atual);
  Tb_PafRegistro60MAfterScroll();
}

// Uses the print list and the sums as they stand, so MontaListaImpressao has to run first;
// ImprimeRegistros60 keeps that order.
plat::LayoutDocument TFrmLancaReducaoZ::RelatorioRegistros60() {
  TFrmImpRegistros60 r;
  r.Empresa = conexao_->scalar("SELECT RAZAOSOCIAL FROM EMPRESA").toText().value_or(QString());
  r.Impressao = plat::Clock::Now();
  r.QR_TITULO = edit_datainicial->date().toString(kFormatoData) + QStringLiteral(" A ") +
                edit_datafinal->date().toString(kFormatoData);
  // The report receives the totals by position only: gross sale first, then the seven totalizers
  // in the order of the print columns.
  const plat::Decimal* somas[] = {&TotalVendaBruta, &TotalCancelamentos, &TotalDescontos, &TotalSubst,
                                  &TotalT07,        &TotalT12,           &TotalT17,       &TotalT05};
  for (const plat::Decimal* s : somas) r.Totais << QString::fromStdString(s->toBr(2));
  return r.Relatorio(Tb_Registros60_Imprimir);
}

void TFrmLancaReducaoZ::ImprimeRegistros60() {
  MontaListaImpressao();
  VisualizaLayout(RelatorioRegistros60(), this, QStringLiteral("Relatório de Registros 60"));
}

void TFrmLancaReducaoZ::ImprimirCimaClick() {
  if (Tb_PafRegistro60M.Active() && !Tb_PafRegistro60M.IsEmpty())
    ImprimeRegistros60();
  else
    plat::ShowInformation(QStringLiteral("Não existem dados para a impressão!"));
}

void TFrmLancaReducaoZ::gridRegistrosImprimirDblClick() {
  if (Tb_PafRegistro60M.Active() && !Tb_PafRegistro60M.IsEmpty()) AlterarClick();
}

void TFrmLancaReducaoZ::SairClick() { close(); }

void TFrmLancaReducaoZ::PageControlChanging(bool& AllowChange) {
  // Only leaving the maintenance tab with the row in edit needs a question; every other change of
  // tab goes through.
  if (PageControl->activePage() != TabManutencao || !EstaEditando(Tb_PafRegistro60M)) return;
  if (plat::AskYesNo(QStringLiteral(
          "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?")))
    CancelarClick();
  else
    AllowChange = false;
}

void TFrmLancaReducaoZ::Edit_t05KeyPress(plat::FormKey& Key) {
  // The key is consumed whatever the answer. With No the form stays in edit and nothing is saved.
  Key.handled = true;
  if (plat::AskYesNo(QStringLiteral("Deseja GRAVAR a Redução Z?"))) GravarClick();
}

// F7 and F8 act only during an insert or an edit, and F4, F5 and F6 only outside one, so a key
// cannot start a second operation over an open one.
void TFrmLancaReducaoZ::formKeyDown(plat::FormKey& Key) {
  // Combinations are left to others; otherwise Alt+F4 would be taken as F4 and start an insert.
  if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  auto aciona = [&Key](QPushButton* b, void (TFrmLancaReducaoZ::*acao)(), TFrmLancaReducaoZ* f) {
    Key.handled = true;
    // The key counts as handled even when the button is disabled, so it does nothing rather than
    // pass on to another control.
    if (b->isEnabled()) (f->*acao)();
  };
  const bool emEdicao = inserindo_ || editando_;
  switch (Key.key) {
    case Qt::Key_F7:
      if (emEdicao) aciona(Gravar, &TFrmLancaReducaoZ::GravarClick, this);
      return;
    case Qt::Key_F8:
      if (emEdicao) aciona(Cancelar, &TFrmLancaReducaoZ::CancelarClick, this);
      return;
    case Qt::Key_F4:
      if (!emEdicao) aciona(Inserir, &TFrmLancaReducaoZ::AdicionarClick, this);
      return;
    case Qt::Key_F5:
      if (!emEdicao) aciona(Alterar, &TFrmLancaReducaoZ::AlterarClick, this);
      return;
    case Qt::Key_F6:
      if (!emEdicao) aciona(Deletar, &TFrmLancaReducaoZ::DeletarClick, this);
      return;
    default:
      break;
  }
}

// Enter opens the selected reduction from the grid, and on the last totalizer it offers to save.
// Elsewhere the key is left unhandled here.
void TFrmLancaReducaoZ::formKeyPress(plat::FormKey& Key) {
  if (Key.isEnter()) {
    if (gridRegistrosImprimir->hasFocus()) {
      Key.handled = true;
      gridRegistrosImprimirDblClick();
    } else if (Edit_t05->hasFocus()) {
      Edit_t05KeyPress(Key);
    }
    return;
  }
  if (Key.isEscape()) {
    // Esc goes back one field; it does not close this window.
    Key.handled = true;
    selectNext(nullptr, false);
  }
}
