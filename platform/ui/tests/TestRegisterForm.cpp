/*
 * Builds a small register form for tests, with a grid page and an entry page over the same data
 * source, and carries it through browsing, inserting, editing, saving and cancelling. The tables
 * made by CreateFamilyTables() have to exist before the form, since its constructor opens them.
 * Afterwards the state of Tb_Familia decides what is allowed: the shortcut keys, the change of
 * page and the closing all ask it first. browsing() and editingState() bring the buttons in line
 * with that state, and the click handlers finish through one of them unless they stop early with a
 * message.
 */
#include "TestRegisterForm.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"

namespace plat::test {

// GRUPO is created and filled before FAMILIA, whose CDGRUPO refers to it. The family rows differ
// on purpose in their gaps: row 2 has a limit of 0 and row 3 a NULL one, and only row 1 has every
// field filled.
void CreateFamilyTables(Connection& conn) {
  conn.executeRaw("CREATE TABLE GRUPO (CDGRUPO INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(40))");
  conn.executeRaw(
      "CREATE TABLE FAMILIA (CDFAMILIA INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(40) NOT NULL,"
      " CPF VARCHAR(14), PLACA VARCHAR(8), ATIVO CHAR(1), DTCADASTRO DATE, LIMITE NUMERIC(15,2),"
      " OBS VARCHAR(200), CDGRUPO INTEGER REFERENCES GRUPO (CDGRUPO))");
  conn.execute("INSERT INTO GRUPO VALUES (1, 'FERRAMENTAS')");
  conn.execute("INSERT INTO GRUPO VALUES (2, 'PEÇAS DE MOTOR')");
  conn.execute("INSERT INTO GRUPO VALUES (3, 'ACESSÓRIOS')");
  conn.execute("INSERT INTO FAMILIA VALUES (1, 'CHAVES', '12345678901', 'ABC1234', 'S', '2026-01-05', 1234.56, 'primeira', 1)");
  conn.execute("INSERT INTO FAMILIA VALUES (2, 'FILTROS', NULL, NULL, 'N', '2026-02-10', 0, NULL, 2)");
  conn.execute("INSERT INTO FAMILIA VALUES (3, 'VELAS', '98765432100', NULL, 'S', NULL, NULL, NULL, 3)");
}

namespace {
// Both forms of the label are rich text, so a caption is read as markup even without the green
// asterisk.
QLabel* label(const QString& text, QWidget* parent, bool required = false) {
  auto* l = new QLabel(required ? text + QStringLiteral(" <span style='color:#008000'>*</span>") : text, parent);
  l->setTextFormat(Qt::RichText);
  return l;
}
}  // namespace

// The data sets are given the address of conn and AdicionarClick() queries through it again, so
// the connection must outlive the form.
TestRegisterForm::TestRegisterForm(Connection& conn, QWidget* parent)
    : Form(parent), Tb_Familia(&conn, "Tb_Familia"), Tb_Grupo(&conn, "Tb_Grupo") {
  setCaption(QStringLiteral("Cadastro de Família"));
  resize(760, 520);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 0);
  PageControl1 = new PageControl(this);
  root->addWidget(PageControl1, 1);

  TabSheet_Consulta = new QWidget;
  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  Grid = new DBGrid(TabSheet_Consulta);
  Grid->setObjectName("Grid");
  Grid->setDataSource(&Dts_Familia);
  Grid->setColumns({{"CDFAMILIA", 8, "Código *"},
                    {"DESCRICAO", 30, "Descrição *"},
                    {"CDGRUPO", 6, "Grupo *"},
                    {"LIMITE", 12, "Limite *"},
                    {"ATIVO", 5, "Ativo", true}});
  consulta->addWidget(Grid, 1);
  Painel_Consulta1 = new Panel(TabSheet_Consulta);
  Painel_Consulta1->setMinimumHeight(26);
  consulta->addWidget(Painel_Consulta1);
  PageControl1->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));

  TabSheet_MANUTENCAO = new QWidget;
  auto* cad = new QVBoxLayout(TabSheet_MANUTENCAO);
  wwDBNavigator1 = new DBNavigator(TabSheet_MANUTENCAO);
  wwDBNavigator1->setDataSource(&Dts_Familia);
  // browsing() and editingState() look buttons up by the names given here, so renaming one of
  // those five means changing it there too.
  wwDBNavigator1->addButton(NavAction::Insert, "Inserir", "Inserir", "Pemite inserir um novo registro")
      ->setOnClick([this] { AdicionarClick(); });
  wwDBNavigator1->addButton(NavAction::Edit, "Alterar", "Alterar", "Pemite alterar o registro selecionado no momento")
      ->setOnClick([this] { AlterarClick(); });
  wwDBNavigator1->addButton(NavAction::Delete, "Deletar", "Deletar", "Apaga o registro atual");
  wwDBNavigator1->addButton(NavAction::Post, "Gravar", "Gravar", "Grava as alterações feitas neste banco de dados")
      ->setOnClick([this] { GravarClick(); });
  wwDBNavigator1->addButton(NavAction::Cancel, "Cancelar", "Cancelar", "Cancela as alterações feitas neste registro")
      ->setOnClick([this] { CancelarClick(); });
  wwDBNavigator1->addButton(NavAction::First, "Primeiro", "Primeiro", "Vai para o primeiro registro do banco de dados");
  wwDBNavigator1->addButton(NavAction::Prior, "Anterior", "Anterior", "Vai para registro anterior do banco de dados");
  wwDBNavigator1->addButton(NavAction::Next, "Proximo", "Próximo", "Vai para o próximo registro do banco de dados");
  wwDBNavigator1->addButton(NavAction::Last, "Ultimo", "Último", "Vai para o último registro do banco de dados");
  wwDBNavigator1->addButton(NavAction::Custom, "Sair", "Sair", "Fecha esta janela de cadastro")
      ->setOnClick([this] { close(); });
  cad->addWidget(wwDBNavigator1);

  Painel_Dados = new Panel(TabSheet_MANUTENCAO);
  auto* grid = new QGridLayout(Painel_Dados);
  grid->setContentsMargins(12, 12, 12, 12);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  // Works for any control that has these three setters. The object name follows the field and not
  // the member: COMBO_GRUPO is found as "EDIT_CDGRUPO" and MEMO_OBS as "EDIT_OBS".
  auto bind = [this](auto* w, const char* field) {
    w->setDataSource(&Dts_Familia);
    w->setDataField(field);
    w->setObjectName(QString("EDIT_") + field);
  };
  EDIT_CDFAMILIA = new DBEdit(Painel_Dados);
  bind(EDIT_CDFAMILIA, "CDFAMILIA");
  EDIT_CDFAMILIA->setEnabled(false);  // the key is never typed
  EDIT_DESCRICAO = new DBEdit(Painel_Dados);
  bind(EDIT_DESCRICAO, "DESCRICAO");
  EDIT_DESCRICAO->setCharCase(CharCase::Upper);
  EDIT_CPF = new DBEdit(Painel_Dados);
  bind(EDIT_CPF, "CPF");
  EDIT_CPF->setEditMask("999.999.999-99;0;_");
  EDIT_PLACA = new DBEdit(Painel_Dados);
  bind(EDIT_PLACA, "PLACA");
  EDIT_PLACA->setEditMask(">LLL-9999;1;_");
  COMBO_GRUPO = new DBLookupCombo(Painel_Dados);
  bind(COMBO_GRUPO, "CDGRUPO");
  COMBO_GRUPO->setLookup(&Dts_Grupo, "CDGRUPO", "DESCRICAO");
  EDIT_DTCADASTRO = new DBDateEdit(Painel_Dados);
  bind(EDIT_DTCADASTRO, "DTCADASTRO");
  EDIT_LIMITE = new DBCurrencyEdit(Painel_Dados);
  bind(EDIT_LIMITE, "LIMITE");
  CHECK_ATIVO = new DBCheckBox(QStringLiteral("Família ativa"), Painel_Dados);
  bind(CHECK_ATIVO, "ATIVO");
  MEMO_OBS = new DBMemo(Painel_Dados);
  bind(MEMO_OBS, "OBS");

  // The layout row; r++ stands in the last cell of each row, so a cell added after it falls to the
  // next one. Código and Cadastro share row 0, Descrição spans columns 1 to 3 of row 1, and the
  // legend ends up in row 6.
  int r = 0;
  grid->addWidget(label("Código", Painel_Dados), r, 0);
  grid->addWidget(EDIT_CDFAMILIA, r, 1);
  grid->addWidget(label("Cadastro", Painel_Dados), r, 2);
  grid->addWidget(EDIT_DTCADASTRO, r++, 3);
  grid->addWidget(label("Descrição", Painel_Dados, true), r, 0);
  grid->addWidget(EDIT_DESCRICAO, r++, 1, 1, 3);
  grid->addWidget(label("CPF", Painel_Dados), r, 0);
  grid->addWidget(EDIT_CPF, r, 1);
  grid->addWidget(label("Placa", Painel_Dados), r, 2);
  grid->addWidget(EDIT_PLACA, r++, 3);
  grid->addWidget(label("Grupo", Painel_Dados, true), r, 0);
  grid->addWidget(COMBO_GRUPO, r, 1);
  grid->addWidget(label("Limite (R$)", Painel_Dados), r, 2);
  grid->addWidget(EDIT_LIMITE, r++, 3);
  grid->addWidget(CHECK_ATIVO, r++, 1);
  grid->addWidget(label("Observação", Painel_Dados), r, 0, Qt::AlignTop);
  grid->addWidget(MEMO_OBS, r++, 1, 1, 3);
  auto* legend = new QLabel(QStringLiteral("<span style='color:#008000'>*</span> CAMPOS OBRIGATÓRIOS"), Painel_Dados);
  grid->addWidget(legend, r++, 0, 1, 4);
  // The two field columns share the spare width equally, while the label columns keep to their
  // minimum or their text.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnMinimumWidth(0, 90);
  grid->setColumnMinimumWidth(2, 80);
  EDIT_CDFAMILIA->setMaximumWidth(100);
  cad->addWidget(Painel_Dados, 1);
  PageControl1->addTab(TabSheet_MANUTENCAO, QStringLiteral("Cadastro "));

  StatusBar1 = new StatusBar(this);
  StatusBar1->setPanels({"Utilize as seguintes Teclas de Atalho p/ as operações", "<F4> Inserir", "<F5> Alterar",
                         "<F6> Deletar", "<F7> Gravar", "<F8> Cancelar", "<Ctrl + B> Efetuar Busca", ""});
  root->addWidget(StatusBar1);

  connect(Grid, &DataGrid::titleClicked, this, [this](const QString& f) { titleClicks << f; });
  // The page is changed before AlterarClick(), because the focus it sets goes to a control on that
  // page.
  connect(Grid, &DataGrid::rowDoubleClicked, this, [this] {
    ++doubleClicks;
    PageControl1->setActivePage(TabSheet_MANUTENCAO);
    AlterarClick();
  });
  // Guards only the way out of the entry page during an edit or insert. A No leaves the page and
  // the typed data as they are; a Yes discards the changes through CancelarClick(), which also
  // resets the buttons, before the page changes.
  PageControl1->setChangingHandler([this](bool& allow) {
    const DataSetState s = Tb_Familia.State();
    if (PageControl1->activePage() == TabSheet_MANUTENCAO && (s == DataSetState::Edit || s == DataSetState::Insert)) {
      allow = AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?"),
                       DialogKind::Information);
      if (allow) CancelarClick();
    }
  });

  Tb_Grupo.SetTable("GRUPO", "DESCRICAO");
  Tb_Grupo.Open();
  Tb_Familia.SetTable("FAMILIA", "CDFAMILIA");
  Tb_Familia.Open();
  Tb_Familia.FieldByName("LIMITE").SetDisplayFormat("#,##0.00");
  Painel_Dados->setEnabled(false);
  PageControl1->setActivePage(TabSheet_Consulta);
  browsing();
}

// The resting state: the entry panel is locked, a record can be inserted, altered or deleted, and
// there is nothing to save or cancel.
void TestRegisterForm::browsing() {
  Painel_Dados->setEnabled(false);
  for (const char* b : {"Inserir", "Alterar", "Deletar"}) wwDBNavigator1->button(b)->setEnabled(true);
  for (const char* b : {"Gravar", "Cancelar"}) wwDBNavigator1->button(b)->setEnabled(false);
}

// The reverse for the buttons only. It does not unlock Painel_Dados, so a caller has to enable the
// panel itself.
void TestRegisterForm::editingState() {
  for (const char* b : {"Inserir", "Alterar", "Deletar"}) wwDBNavigator1->button(b)->setEnabled(false);
  for (const char* b : {"Gravar", "Cancelar"}) wwDBNavigator1->button(b)->setEnabled(true);
}

void TestRegisterForm::AdicionarClick() {
  // Unlocked before the setFocus() below, since a control inside a disabled panel cannot take the
  // focus.
  Painel_Dados->setEnabled(true);
  PageControl1->setActivePage(TabSheet_MANUTENCAO);
  // The key comes from the database, not from the rows in the grid: with the three sample rows the
  // maximum is 3 and the new family gets 4.
  const Value max = Tb_Familia.GetConnection()->scalar("SELECT MAX(CDFAMILIA) FROM FAMILIA");
  Tb_Familia.Insert();
  Tb_Familia.FieldByName("CDFAMILIA").SetAsInteger(max.asInt() + 1);
  editingState();
  EDIT_DESCRICAO->setFocus();
}

// Edits the current record. With no record it only reports the error, and the form stays in its
// browsing state. It does not change the page; the double click on the grid does that beforehand.
void TestRegisterForm::AlterarClick() {
  if (Tb_Familia.IsEmpty()) {
    ShowError(QStringLiteral("O Banco de Dados está vazio !!!"));
    return;
  }
  Tb_Familia.Edit();
  Painel_Dados->setEnabled(true);
  editingState();
  EDIT_DESCRICAO->setFocus();
}

// Saves in two steps: Post() ends the editing of the record and ApplyUpdates() sends it to the
// database. Either outcome of the second step leads back to browsing().
void TestRegisterForm::GravarClick() {
  // Returns before Post(), so the record stays in editing with Gravar and Cancelar still enabled,
  // and the user can fill in the field and try again.
  if (Tb_Familia.FieldByName("DESCRICAO").AsString().isEmpty()) {
    ShowWarning(QStringLiteral("Preencha os campos! (Campos marcados com *)"));
    return;
  }
  Tb_Familia.Post();
  const ApplyResult r = Tb_Familia.ApplyUpdates();
  // Keeps the outcome of the last attempt that reached the database; the early return above leaves
  // the earlier value standing.
  saved = r.ok();
  if (!r.ok()) {
    // Drops the refused change, which would otherwise stay pending in the data set.
    Tb_Familia.CancelUpdates();
    ShowWarning(QStringLiteral("Não foi possível completar a operação!"));
  }
  browsing();
}

// Leaves the edit or insert without a question; the callers that need a confirmation ask for it
// before they come here.
void TestRegisterForm::CancelarClick() {
  Tb_Familia.Cancel();
  browsing();
}

// The keys call the click handlers directly and so pass by the enabled state of the buttons. The
// state test here keeps the same rule: F7 and F8 act only during an edit or insert, F4 and F5 only
// outside one.
void TestRegisterForm::formKeyDown(FormKey& k) {
  const DataSetState s = Tb_Familia.State();
  const bool editing = s == DataSetState::Edit || s == DataSetState::Insert;
  if (editing && k.key == Qt::Key_F7) GravarClick();
  else if (editing && k.key == Qt::Key_F8) CancelarClick();
  else if (!editing && k.key == Qt::Key_F4) AdicionarClick();
  else if (!editing && k.key == Qt::Key_F5) AlterarClick();
  else return;
  // Reached for the four keys acted on, even when the handler only showed a message. Other keys
  // return above with the flag untouched.
  k.handled = true;
}

void TestRegisterForm::formKeyPress(FormKey& k) {
  if (k.isEscape()) {
    k.handled = true;
    close();
  }
}

// During an edit or insert the user is asked first: No gives CloseAction::None and the form stays
// open with its data, Yes cancels the record and lets it hide. With nothing being edited it hides
// at once.
void TestRegisterForm::formClose(CloseAction& action) {
  const DataSetState s = Tb_Familia.State();
  if (s == DataSetState::Edit || s == DataSetState::Insert) {
    if (!AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?"),
                  DialogKind::Information)) {
      action = CloseAction::None;
      return;
    }
    Tb_Familia.Cancel();
  }
  action = CloseAction::Hide;
}

}  // namespace plat::test
