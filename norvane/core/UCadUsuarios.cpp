/*
 * Builds and runs the form that edits one user row together with that user's rights rows. The
 * constructor configures the inherited register, lays out the fields and opens the tables. From
 * then on each scroll outside an edit reloads the rights of the current user. AdicionarClick or
 * AlterarClick opens an edit and sets alterando_, which GravarClick reads to tell a new user from
 * an existing one. GravarClick checks the fields, hashes the typed passwords into the row and
 * saves both tables together. The password edits are not bound to the table, so LimpaSenhas has to
 * empty them whenever an edit starts or ends.
 */
#include "norvane/core/UCadUsuarios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

#include "norvane/core/USenha.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/U_Usuarios.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

const QString MensagemSenhaAnteriorIncorreta = QStringLiteral("Senha Anterior Incorreta ou Nova Senha Vazia");

namespace {

REGISTRA_FORMULARIO(TFrmCadUsuario);

// AlterarClick shows this text; DeletarClick shows the inherited MensagemBancoVazio, whose wording
// differs.
const QString kBancoVazio = QStringLiteral("Banco de dados vazio!");

}  // namespace

// Tb_Usuario is another name for the inherited table, not a second dataset, so the base's grid,
// navigator and handlers work on the same rows. The other four datasets belong to the base, which
// hands out references to them. The body has a fixed order: Configura first, because
// AdicionaEditChave reads the key column from it, then the controls, then FormCreate.
TFrmCadUsuario::TFrmCadUsuario(plat::Connection* Conexao, QWidget* parent)
    : TFrmCadastroBase(Conexao, parent),
      Tb_Usuario(TbCadastro()),
      Tb_UsuarioSuperSenha(NovoDataSet(QStringLiteral("Tb_UsuarioSuperSenha"))),
      Q_Funcionarios(NovoDataSet(QStringLiteral("Q_Funcionarios"))),
      Q_Grupos(NovoDataSet(QStringLiteral("Q_Grupos"))),
      Q_Recebimento(NovoDataSet(QStringLiteral("Q_Recebimento"))) {
  setObjectName(QStringLiteral("FrmCadUsuario"));
  setCaption(QStringLiteral("Manutenção de Usuários"));
  TConfiguracaoCadastro c;
  c.Tabela = QStringLiteral("USUARIO");
  c.ColunaOrdem = QStringLiteral("NOME");
  c.ColunaChave = QStringLiteral("CDUSUARIO");
  c.TextoObrigatorios = QStringLiteral("Grupo, Login, Senha,Nome");
  Configura(c);

  // The join brings the action's name and module along for display. It does not filter on ATIVO,
  // so a right whose action is no longer active is still listed, while AdicionarClick creates rows
  // for active actions only.
  Tb_UsuarioSuperSenha.SetCommandText(QStringLiteral(
      "SELECT U.CDUSUARIO, U.CDACAO, U.PERMITE, A.ACAO, A.MODULO, A.MODULO AS MODULO2 FROM USUARIOSUPERSENHA U "
      "JOIN ACAOSUPERSENHA A ON A.CDACAO = U.CDACAO WHERE U.CDUSUARIO = :PCDUSUARIO ORDER BY U.CDACAO"));
  // The rows come from a join, so the dataset is told which of the two tables receives the
  // changes.
  Tb_UsuarioSuperSenha.SetUpdateTable(QStringLiteral("USUARIOSUPERSENHA"));
  // The inner join leaves out an employee whose CDFUNCAO has no match in FUNCAO; such an employee
  // cannot be picked in EDIT_FUNC.
  Q_Funcionarios.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME, FU.FUNCAO FROM FUNCIONARIO F JOIN FUNCAO FU ON FU.CDFUNCAO = F.CDFUNCAO ORDER BY F.NOME"));
  Q_Grupos.SetCommandText(QStringLiteral("SELECT CDGRUPO, DESCRICAO FROM GRUPO ORDER BY DESCRICAO"));
  // One row is enough: DeletarClick needs to know that a receipt exists and the date to quote.
  Q_Recebimento.SetCommandText(QStringLiteral("SELECT FIRST 1 DATA FROM RECEBIMENTO WHERE CDUSUARIO = :PCDUSUARIO"));

  // The employee panel.
  Cadastro_usuario_Panel_funcionario = new QWidget(Painel_Dados);
  Cadastro_usuario_Panel_funcionario->setObjectName(QStringLiteral("Cadastro_usuario_Panel_funcionario"));
  auto* pf = new QHBoxLayout(Cadastro_usuario_Panel_funcionario);
  pf->setContentsMargins(0, 0, 0, 0);
  EDIT_FUNC = new plat::DBLookupCombo(Cadastro_usuario_Panel_funcionario);
  EDIT_FUNC->setObjectName(QStringLiteral("EDIT_FUNC"));
  EDIT_FUNC->setDataSource(DtsCadastro);
  EDIT_FUNC->setDataField(QStringLiteral("CDFUNC"));
  EDIT_FUNC->setLookup(NovaFonte(Q_Funcionarios), QStringLiteral("CDFUNC"), QStringLiteral("NOME"));
  pf->addWidget(new QLabel(QStringLiteral("FUNCIONÁRIO (CORRESPONDENTE AO USUÁRIO)"), Cadastro_usuario_Panel_funcionario));
  pf->addWidget(EDIT_FUNC, 1);
  AdicionaControle(QString(), Cadastro_usuario_Panel_funcionario, false);
  // QComboBox emits activated for a choice made by the person, not when code changes the index, so
  // scrolling through users does not rewrite NOME.
  connect(EDIT_FUNC, &QComboBox::activated, this, [this] { EDIT_FUNCCloseUp(); });

  AdicionaEditChave(QStringLiteral("CÓDIGO"));
  edit_Nome = AdicionaEdit(QStringLiteral("edit_Nome"), QStringLiteral("NOME DO USUARIO"), QStringLiteral("NOME"), 50, true);
  DBEdit4 = AdicionaEdit(QStringLiteral("DBEdit4"), QStringLiteral("SETOR"), QStringLiteral("SETOR"), 30, false);
  CBox_Grupo = new plat::DBLookupCombo(Painel_Dados);
  CBox_Grupo->setObjectName(QStringLiteral("CBox_Grupo"));
  CBox_Grupo->setDataSource(DtsCadastro);
  CBox_Grupo->setDataField(QStringLiteral("CDGRUPO"));
  CBox_Grupo->setLookup(NovaFonte(Q_Grupos), QStringLiteral("CDGRUPO"), QStringLiteral("DESCRICAO"));
  AdicionaControle(QStringLiteral("GRUPO"), CBox_Grupo, true, 30);
  Edit_Login = AdicionaEdit(QStringLiteral("Edit_Login"), QStringLiteral("LOGIN"), QStringLiteral("LOGIN"), 10, true);
  // No data source is set here, so the stored hash never reaches the screen and typed text never
  // reaches the table directly. The text is forced to upper case, and that upper-case form of at
  // most 10 characters is what GravarClick hashes.
  Edit_senha = new plat::DBEdit(Painel_Dados);
  Edit_senha->setObjectName(QStringLiteral("Edit_senha"));
  Edit_senha->setCharCase(plat::CharCase::Upper);
  Edit_senha->setEchoMode(QLineEdit::Password);
  Edit_senha->setMaxLength(10);
  Edit_senha->setToolTip(QStringLiteral("Usada somente quando o usuário for entrar no sistema"));
  AdicionaControle(QStringLiteral("SENHA"), Edit_senha, true, 10);

  // The flags.
  Cadastro_usuario_GroupBox_restricoes = new QGroupBox(Painel_Dados);
  Cadastro_usuario_GroupBox_restricoes->setObjectName(QStringLiteral("Cadastro_usuario_GroupBox_restricoes"));
  auto* pr = new QHBoxLayout(Cadastro_usuario_GroupBox_restricoes);
  // Makes one flag box bound to its column. The captions carry accents and are decoded as UTF-8;
  // object names and column names are plain ASCII.
  auto marca = [this, pr](const char* nome, const char* campo, const char* texto) {
    auto* c = new plat::DBCheckBox(QString::fromUtf8(texto), Cadastro_usuario_GroupBox_restricoes);
    c->setObjectName(QString::fromLatin1(nome));
    c->setDataSource(DtsCadastro);
    c->setDataField(QString::fromLatin1(campo));
    pr->addWidget(c);
    return c;
  };
  DB_MASTER = marca("DB_MASTER", "MASTER", "USUÁRIO MASTER");
  DB_HABILITADO = marca("DB_HABILITADO", "HABILITADO", "USUÁRIO HABILITADO");
  DB_SUPERSENHA = marca("DB_SUPERSENHA", "ATIVASUPERSENHA", "SUPER SENHA ATIVA");
  DB_ACESSAPDV = marca("DB_ACESSAPDV", "ACESSAPDV", "ACESSA PDV (ECF)");
  DB_ACESSAFINANCEIRO = marca("DB_ACESSAFINANCEIRO", "ACESSAFINANCEIRO", "ACESSA FINANÇAS");
  DB_VERAVISO = marca("DB_VERAVISO", "VERAVISO", "VER AVISOS");
  AdicionaControle(QString(), Cadastro_usuario_GroupBox_restricoes, false);
  // clicked is emitted for a user's click, not when the box is set from the row. That is why the
  // code paths that change the row call DB_SUPERSENHAClick themselves.
  for (plat::DBCheckBox* c : {DB_SUPERSENHA, DB_ACESSAPDV})
    connect(c, &QCheckBox::clicked, this, [this] { DB_SUPERSENHAClick(); });

  // The supervisor password and its rights.
  GP_BOXSENHA = new QGroupBox(QStringLiteral("SUPER SENHA"), Painel_Dados);
  GP_BOXSENHA->setObjectName(QStringLiteral("GP_BOXSENHA"));
  auto* ps = new QHBoxLayout(GP_BOXSENHA);
  // Makes an unbound password edit for GravarClick to read. The label is decoded as Latin-1, which
  // suits the two unaccented captions; an accented one would need UTF-8, as in marca.
  auto senha = [this, ps](const char* nome, const char* rotulo) {
    auto* e = new plat::DBEdit(GP_BOXSENHA);
    e->setObjectName(QString::fromLatin1(nome));
    e->setCharCase(plat::CharCase::Upper);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(50);
    ps->addWidget(new QLabel(QString::fromLatin1(rotulo), GP_BOXSENHA));
    ps->addWidget(e, 1);
    return e;
  };
  EDIT_SENHAANTERIOR = senha("EDIT_SENHAANTERIOR", "SENHA ANTERIOR");
  EDIT_NOVASENHA = senha("EDIT_NOVASENHA", "NOVA SENHA");
  AdicionaControle(QString(), GP_BOXSENHA, false);
  GP_BOXSENHA_PERMISSOES = new QGroupBox(QStringLiteral("PERMISSÕES PARA A SUPER SENHA"), Painel_Dados);
  GP_BOXSENHA_PERMISSOES->setObjectName(QStringLiteral("GP_BOXSENHA_PERMISSOES"));
  auto* pp = new QVBoxLayout(GP_BOXSENHA_PERMISSOES);
  Grid_Permissoes = new plat::DBGrid(GP_BOXSENHA_PERMISSOES);
  Grid_Permissoes->setObjectName(QStringLiteral("Grid_Permissoes"));
  Grid_Permissoes->setDataSource(NovaFonte(Tb_UsuarioSuperSenha));
  // Described apart from the others because it needs checkBox set, which shows PERMITE as a tick
  // instead of text.
  plat::GridColumn permitir{QStringLiteral("PERMITE"), 8, QStringLiteral("PERMITIR")};
  permitir.checkBox = true;
  Grid_Permissoes->setColumns({{QStringLiteral("ACAO"), 40, QStringLiteral("ACAO")},
                               permitir,
                               {QStringLiteral("MODULO"), 30, QStringLiteral("MODULO")},
                               {QStringLiteral("MODULO2"), 20, QStringLiteral("MODULO2")}});
  pp->addWidget(Grid_Permissoes);
  AdicionaControle(QString(), GP_BOXSENHA_PERMISSOES, false);

  Grid->setColumns({{QStringLiteral("NOME"), 40, QStringLiteral("NOME USUÁRIO *")},
                    {QStringLiteral("GRUPO_DESCRICAO"), 30, QStringLiteral("GRUPO *")},
                    {QStringLiteral("SETOR"), 30, QStringLiteral("SETOR *")}});
  // GRUPO_DESCRICAO is not a column of USUARIO: it is looked up in Q_Grupos through CDGRUPO for
  // the grid. It is added before FormCreate opens the table.
  Tb_Usuario.AddLookupField(QStringLiteral("GRUPO_DESCRICAO"), QStringLiteral("CDGRUPO"), &Q_Grupos,
                            QStringLiteral("CDGRUPO"), QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 50);
  PageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { font-weight: bold; padding: 3px 8px; }"));

  // Called from this constructor and not from the base's, because a virtual call made during the
  // base's construction would not reach this class's AbreTabelasAuxiliares.
  FormCreate();
  // The two switches, read once.
  const bool painel = FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Usuario_Panel_Funcionario")) == QLatin1String("S");
  // The comparison is exact, so "s" or an empty setting hides the group. With no main window both
  // switches count as off.
  const bool restricoes =
      FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Usuario_GroupBox_Restricoes")) == QLatin1String("S");
  painelFuncionario_ = painel;
  Cadastro_usuario_Panel_funcionario->setVisible(painel);
  Cadastro_usuario_GroupBox_restricoes->setVisible(restricoes);
  // The employee panel was the first enabled control added, so the base took that plain container
  // as its first field. This puts an edit that accepts typing in its place.
  DefinePrimeiroCampo(painel ? static_cast<QWidget*>(EDIT_FUNC) : edit_Nome);
  DB_SUPERSENHAClick();
  RecarregaPermissoes();
}

TFrmCadUsuario::~TFrmCadUsuario() = default;

void TFrmCadUsuario::AbreTabelasAuxiliares() {
  Q_Grupos.Open();
  Q_Funcionarios.Open();
}

// Loads the rights of the user row that is current now, dropping ticks not yet saved. The
// parameter is set between Close and Open, since the query uses the value it has when it opens.
void TFrmCadUsuario::RecarregaPermissoes() {
  if (Tb_UsuarioSuperSenha.Active()) Tb_UsuarioSuperSenha.CancelUpdates();
  Tb_UsuarioSuperSenha.Close();
  Tb_UsuarioSuperSenha.ParamByName(QStringLiteral("PCDUSUARIO")) = Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsValue();
  Tb_UsuarioSuperSenha.Open();
}

// Keeps the rights in step with the selected user. During an edit the reload is skipped: it would
// throw away the rows AdicionarClick appended or the ticks changed since the edit began.
void TFrmCadUsuario::TbCadastroAfterScroll() {
  if (!EstaEditando(Tb_Usuario)) RecarregaPermissoes();
  TFrmCadastroBase::TbCadastroAfterScroll();
  DB_SUPERSENHAClick();
}

void TFrmCadUsuario::DB_SUPERSENHAClick() {
  const bool ativa = DB_SUPERSENHA->isChecked();
  GP_BOXSENHA->setVisible(ativa);
  GP_BOXSENHA_PERMISSOES->setVisible(ativa);
}

// Copies the chosen employee's NOME into the user row, opening an edit if none is open because a
// field can be set only then. An empty choice leaves the name as it is.
void TFrmCadUsuario::EDIT_FUNCCloseUp() {
  const plat::Value func = EDIT_FUNC->keyValue();
  if (func.isNull()) return;
  if (!EstaEditando(Tb_Usuario)) Tb_Usuario.Edit();
  Tb_Usuario.FieldByName(QStringLiteral("NOME"))
      .SetValue(Q_Funcionarios.Lookup(QStringLiteral("CDFUNC"), {func}, QStringLiteral("NOME")));
}

// Takes the focus only as a child window of the main form; a form opened another way keeps its
// focus where it is.
void TFrmCadUsuario::FocaPrimeiroCampo() {
  if (PrimeiroCampo() && isMdiChild()) PrimeiroCampo()->setFocus();
}

void TFrmCadUsuario::LimpaSenhas() {
  EDIT_SENHAANTERIOR->clear();
  EDIT_NOVASENHA->clear();
  Edit_senha->clear();
}

// Replaces the inherited version instead of extending it, because the key comes from
// ProximoCodigoUsuario and the rights rows have to be prepared along with the user.
void TFrmCadUsuario::AdicionarClick() {
  Painel_Dados->setEnabled(true);
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  const int codigo = ProximoCodigoUsuario(*Conexao());
  Tb_Usuario.Insert();
  Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).SetAsInteger(codigo);
  for (const char* campo : {"MASTER", "ATIVASUPERSENHA", "ACESSAPDV", "ACESSAFINANCEIRO", "VERAVISO"})
    Tb_Usuario.FieldByName(QString::fromLatin1(campo)).SetAsString(QStringLiteral("N"));
  Tb_Usuario.FieldByName(QStringLiteral("HABILITADO")).SetAsString(QStringLiteral("S"));
  alterando_ = false;
  // One unticked row per active action, in action order.
  RecarregaPermissoes();
  for (const plat::Record& a :
       Conexao()->query("SELECT CDACAO, ACAO, MODULO FROM ACAOSUPERSENHA WHERE ATIVO = 'S' ORDER BY CDACAO")) {
    Tb_UsuarioSuperSenha.Append();
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("CDUSUARIO")).SetAsInteger(codigo);
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("CDACAO")).SetValue(a[0]);
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("PERMITE")).SetAsString(QStringLiteral("N"));
    // ACAO, MODULO and MODULO2 come from the joined catalogue. They are filled in by hand so that
    // the grid can name the actions before anything has been saved and read back.
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("ACAO")).SetValue(a[1]);
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("MODULO")).SetValue(a[2]);
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("MODULO2")).SetValue(a[2]);
    Tb_UsuarioSuperSenha.Post();
  }
  Tb_UsuarioSuperSenha.First();
  LimpaSenhas();
  DB_SUPERSENHAClick();
  EstadoEdicao();
  FocaPrimeiroCampo();
}

// Moves the new user and its rights to the key read at saving time. If the form proposed 300 and
// the new reading gives 501, the user row and each rights row change to 501; when the two agree
// nothing is touched. Changing the user alone would leave the rights pointing at the old key.
void TFrmCadUsuario::DefineCodigoDoNovoUsuario(int Codigo) {
  plat::Field& chave = Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO"));
  if (chave.AsInteger() == Codigo) return;
  Tb_Usuario.Edit();
  chave.SetAsInteger(Codigo);
  Tb_Usuario.Post();
  for (Tb_UsuarioSuperSenha.First(); !Tb_UsuarioSuperSenha.Eof(); Tb_UsuarioSuperSenha.Next()) {
    Tb_UsuarioSuperSenha.Edit();
    Tb_UsuarioSuperSenha.FieldByName(QStringLiteral("CDUSUARIO")).SetAsInteger(Codigo);
    Tb_UsuarioSuperSenha.Post();
  }
  Tb_UsuarioSuperSenha.First();
}

// Checks for an empty list before the base does, to show this form's own text. alterando_ becomes
// true only after the base has opened the edit.
void TFrmCadUsuario::AlterarClick() {
  if (Tb_Usuario.IsEmpty()) {
    plat::ShowError(kBancoVazio);
    return;
  }
  TFrmCadastroBase::AlterarClick();
  alterando_ = true;
  LimpaSenhas();
  FocaPrimeiroCampo();
}

void TFrmCadUsuario::GravarClick() {
  // 1. The required fields; the password only when none is kept for the user.
  const bool semSenha = Edit_senha->text().isEmpty() && !EhHashDeSenha(Tb_Usuario.FieldByName(QStringLiteral("SENHA")).AsString());
  // The base's required-field check is not used: it would refuse an existing user whose SENHA edit
  // was left empty, although a hash is stored. Login and name are trimmed first, so blanks alone
  // do not count as filled in.
  if (Tb_Usuario.FieldByName(QStringLiteral("CDGRUPO")).IsNull() || Edit_Login->text().trimmed().isEmpty() || semSenha ||
      edit_Nome->text().trimmed().isEmpty()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(Configuracao().TextoObrigatorios);
    if (PrimeiroCampo()) PrimeiroCampo()->setFocus();
    return;
  }
  // 2. The supervisor password, while it is active.
  if (DB_SUPERSENHA->isChecked()) {
    // Both refusals happen before Post, so the row stays in edit with the typed values in place.
    const QString guardada = Tb_Usuario.FieldByName(QStringLiteral("SUPERSENHA")).AsString();
    if (!ConfereSenhaOuVazia(EDIT_SENHAANTERIOR->text(), guardada) || EDIT_NOVASENHA->text().isEmpty()) {
      plat::ShowInformation(MensagemSenhaAnteriorIncorreta);
      EDIT_SENHAANTERIOR->setFocus();
      return;
    }
    Tb_Usuario.FieldByName(QStringLiteral("SUPERSENHA")).SetAsString(GeraHashSenha(EDIT_NOVASENHA->text()));
  }
  // An empty edit writes nothing, which is how an existing user keeps the stored hash.
  if (!Edit_senha->text().isEmpty())
    Tb_Usuario.FieldByName(QStringLiteral("SENHA")).SetAsString(GeraHashSenha(Edit_senha->text()));
  // 3. The user and its supervisor-action rows, stored together or not at all; a new user takes
  // its key inside that transaction (its rows with it).
  const bool novo = !alterando_;
  // The name is kept now for the employee row created after the save.
  const QString nome = Tb_Usuario.FieldByName(QStringLiteral("NOME")).AsString();
  Tb_Usuario.Post();
  std::function<void()> chave;
  // An existing user gets an empty function, so its key is left alone.
  if (novo) chave = [this] { DefineCodigoDoNovoUsuario(ProximoCodigoUsuario(*Conexao())); };
  if (!GravaAlteracoes(*Conexao(), {&Tb_Usuario, &Tb_UsuarioSuperSenha}, chave)) {
    EstadoNavegacao();
    LimpaSenhas();
    RecarregaPermissoes();
    return;
  }
  // Read after the save, because DefineCodigoDoNovoUsuario may have replaced the key proposed at
  // the start.
  const int codigo = Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger();
  // 4.
  EstadoNavegacao();
  LimpaSenhas();
  alterando_ = false;
  // 5. A new user while the employee panel is hidden: an employee row of its own.
  if (novo && !painelFuncionario_) {
    // The employee is created after the user has been stored, with the final key. Both datasets
    // are then reopened to show what the database now holds, and Locate returns to the new user
    // because reopening loses the position.
    CriaFuncionarioDoUsuario(*Conexao(), codigo, nome);
    Q_Funcionarios.Close();
    Q_Funcionarios.Open();
    Tb_Usuario.Close();
    Tb_Usuario.Open();
    Tb_Usuario.Locate(QStringLiteral("CDUSUARIO"), codigo);
  }
}

// The base cancels first, so the current row is again a stored user when RecarregaPermissoes reads
// its key. The reload also drops rights rows appended for a user that was never saved.
void TFrmCadUsuario::CancelarClick() {
  TFrmCadastroBase::CancelarClick();
  alterando_ = false;
  LimpaSenhas();
  RecarregaPermissoes();
  DB_SUPERSENHAClick();
}

void TFrmCadUsuario::DeletarClick() {
  if (Tb_Usuario.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(PerguntaDeletaRegistro)) return;
  // Receipts of the user (the receipts table comes with the cash subsystem).
  if (TabelaExiste(*Conexao(), QStringLiteral("RECEBIMENTO"))) {
    Q_Recebimento.Close();
    Q_Recebimento.ParamByName(QStringLiteral("PCDUSUARIO")) = Tb_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsValue();
    Q_Recebimento.Open();
    if (!Q_Recebimento.IsEmpty()) {
      const QChar cr(13);
      plat::ShowWarning(QStringLiteral("IMPOSSIVEL APAGAR!") + cr + QStringLiteral(" Este usuário efetuou recebimentos na data ") +
                        Q_Recebimento.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(".") + cr + cr + QStringLiteral(" Para inativar o usuário desmarque a opção ") +
                        QStringLiteral("\"USUÁRIO HABILITADO\"") + QStringLiteral(" no cadastro."));
      return;
    }
  }
  // Delete removes the row from the dataset held in memory; GravaAlteracoes carries the removal to
  // the database.
  Tb_Usuario.Delete();
  GravaAlteracoes(Tb_Usuario);
}
