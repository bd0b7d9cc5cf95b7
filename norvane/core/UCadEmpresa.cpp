/*
 * Edits the single company record on a dataset that normally belongs to the main window and
 * outlives the form. The constructor fills two in-memory lists, builds the bound controls and
 * settles once whether the city is picked from a table or typed. After that the form switches
 * between browsing and editing: the click handlers put the dataset into edit and enable the panel,
 * and GravarClick or CancelarClick ends the edit and disables it again. The function keys call the
 * same handlers as the toolbar. Since the dataset is shared, closing must not leave an edit open
 * in it.
 */
#include "norvane/core/UCadEmpresa.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RequiredFields.h"
#include "platform/ui/StatusBar.h"

namespace {

REGISTRA_FORMULARIO(TFrmCadEmpresa);

// The 26 states and the Federal District, in alphabetical order; the constructor appends them to
// Q_UF in this order.
const char* const kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                            "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};


// Picks the dataset to edit: the one passed in, else the main window's, else an empty one. The
// fallback is static because the caller keeps a reference to it for the life of the form.
plat::ClientDataSet& EmpresaPrincipal(plat::ClientDataSet* Empresa) {
  if (Empresa) return *Empresa;
  static plat::ClientDataSet vazia;  // no main window: nothing to edit
  return FrmPrincipal ? FrmPrincipal->tb_empresa : vazia;
}

}  // namespace

// tb_empresa is declared first and so initialised first, which Q_Municipios and conexao_ need
// because they take their connection from it. Q_Tipos and Q_UF get no connection: their rows are
// filled in below, not queried.
TFrmCadEmpresa::TFrmCadEmpresa(plat::ClientDataSet* Empresa, QWidget* parent)
    : plat::Form(parent),
      tb_empresa(EmpresaPrincipal(Empresa)),
      Q_Municipios(tb_empresa.GetConnection(), QStringLiteral("Q_Municipios")),
      Q_Tipos(nullptr, QStringLiteral("Q_Tipos")),
      Q_UF(nullptr, QStringLiteral("Q_UF")),
      conexao_(tb_empresa.GetConnection()) {
  setObjectName(QStringLiteral("FrmCadEmpresa"));
  setCaption(QStringLiteral("Manutenção da Empresa"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(760, 560);
  dts_empresa = new plat::DataSource(&tb_empresa, this);

  // The fixed lists: the NF-e tax regimes and the states.
  Q_Tipos.AddFieldDef(QStringLiteral("CODIGO"), plat::SqlType::SmallInt);
  // The fields must be defined before CreateDataSet, which builds the empty in-memory table from
  // them.
  Q_Tipos.AddFieldDef(QStringLiteral("TEXTO"), plat::SqlType::VarChar, 50);
  Q_Tipos.CreateDataSet();
  const std::pair<int, const char*> tipos[] = {
      {1, "SIMPLES NACIONAL"}, {2, "SIMPLES NACIONAL - EXCESSO RECEITA BRUTA"}, {3, "REGIME NORMAL"}};
  for (const auto& [codigo, texto] : tipos) {
    Q_Tipos.Append();
    Q_Tipos.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    Q_Tipos.FieldByName(QStringLiteral("TEXTO")).SetAsString(QString::fromUtf8(texto));
    Q_Tipos.Post();
  }
  // The appended rows become the list's base data instead of staying in its log of changes.
  Q_Tipos.MergeChangeLog();
  Q_UF.AddFieldDef(QStringLiteral("UF"), plat::SqlType::VarChar, 2);
  Q_UF.CreateDataSet();
  for (const char* uf : kUFs) {
    Q_UF.Append();
    Q_UF.FieldByName(QStringLiteral("UF")).SetAsString(QString::fromLatin1(uf));
    Q_UF.Post();
  }
  Q_UF.MergeChangeLog();

  // The toolbar.
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  // Makes a toolbar button. With NoFocus, a click leaves the keyboard focus in the field being
  // edited.
  auto botao = [this, barra](const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
  };
  Inserir = botao("Inserir", "Inserir");
  Alterar = botao("Alterar", "Alterar");
  Deletar = botao("Deletar", "Deletar");
  Gravar = botao("Gravar", "Gravar");
  Cancelar = botao("Cancelar", "Cancelar");
  Sair = botao("Sair", "Sair");
  barra->addStretch(1);
  raiz->addLayout(barra);

  // The fields.
  Painel_Dados = new plat::Panel(this);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* campos = new QGridLayout(Painel_Dados);
  int linha = 0;
  // The label is rich text so that the star can be green, hence the escaping of the caption. The
  // star is only a mark; the checks themselves are in GravarClick.
  auto rotulo = [this](const QString& texto, bool obrigatorio) {
    auto* l = new QLabel(Painel_Dados);
    l->setTextFormat(Qt::RichText);
    l->setText(obrigatorio ? texto.toHtmlEscaped() + QStringLiteral(" <span style='color:#008000'>*</span>") : texto.toHtmlEscaped());
    return l;
  };
  // Puts a label and its control on the next grid row. linha is captured by reference and advances
  // on each call, so the order of the calls is the order of the fields from top to bottom.
  auto poe = [&](const QString& texto, QWidget* controle, bool obrigatorio) {
    campos->addWidget(rotulo(texto, obrigatorio), linha, 0);
    campos->addWidget(controle, linha, 1);
    ++linha;
  };
  // Makes an edit bound to one column of the company record and places it. A mask takes precedence
  // over tamanho; with no mask and a tamanho of 0, as for EDIT_CODIGO, no length limit is set
  // here.
  auto edit = [&](const char* nome, const char* texto, const char* campo, bool obrigatorio, const QString& mascara,
                  plat::CharCase caixa, int tamanho) {
    auto* e = new plat::DBEdit(Painel_Dados);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(dts_empresa);
    e->setDataField(QString::fromLatin1(campo));
    e->setCharCase(caixa);
    if (!mascara.isEmpty())
      e->setEditMask(mascara);
    else if (tamanho > 0)
      e->setMaxLength(tamanho);
    poe(QString::fromUtf8(texto), e, obrigatorio);
    return e;
  };
  const auto maiusc = plat::CharCase::Upper;
  EDIT_CODIGO = edit("EDIT_CODIGO", "CÓDIGO", "CDEMPRESA", false, QString(), plat::CharCase::Normal, 0);
  EDIT_CODIGO->setReadOnly(true);
  EDIT_RAZAOSOCIAL = edit("EDIT_RAZAOSOCIAL", "RAZÃO SOCIAL", "RAZAOSOCIAL", true, QString(), maiusc, 50);
  EDIT_NOMEFANTASIA = edit("EDIT_NOMEFANTASIA", "NOME FANTASIA", "NOMEFANTASIA", false, QString(), maiusc, 50);
  // The 1 in the mask keeps the punctuation in the value: a full CNPJ is 18 characters, 14 digits
  // and 4 separators, so GravarClick strips it before counting. The CEP mask has 0 there, and its
  // value is counted without stripping.
  EDIT_CNPJ = edit("EDIT_CNPJ", "CNPJ", "CNPJ", true, QStringLiteral("99.999.999/9999-99;1;_"), maiusc, 0);
  EDIT_INSCMUNICIPAL = edit("EDIT_INSCMUNICIPAL", "INSCRIÇÃO MUNICIPAL", "INSCRICAOMUNICIPAL", false, QString(), maiusc, 8);
  EDIT_INSCESTADUAL = edit("EDIT_INSCESTADUAL", "INSCRIÇÃO ESTADUAL", "INSCRICAOESTADUAL", false, QString(), maiusc, 20);
  CBox_CRT = new plat::DBLookupCombo(Painel_Dados);
  CBox_CRT->setObjectName(QStringLiteral("CBox_CRT"));
  CBox_CRT->setDataSource(dts_empresa);
  CBox_CRT->setDataField(QStringLiteral("CRT_NFE"));
  // The combo shows TEXTO and stores CODIGO, so choosing "REGIME NORMAL" puts 3 in CRT_NFE. The
  // data source is a direct child of the form, which is how the destructor finds it.
  CBox_CRT->setLookup(new plat::DataSource(&Q_Tipos, this), QStringLiteral("CODIGO"), QStringLiteral("TEXTO"));
  poe(QStringLiteral("TIPO DA EMPRESA"), CBox_CRT, false);
  EDIT_TELEFONE = edit("EDIT_TELEFONE", "TELEFONE", "TELEFONE", false, plat::PhoneMask(true), maiusc, 0);
  EDIT_FAX = edit("EDIT_FAX", "FAX", "FAX", false, plat::PhoneMask(true), maiusc, 0);
  EDIT_CELULAR = edit("EDIT_CELULAR", "CELULAR", "CELULAR", false, plat::PhoneMask(true), maiusc, 0);
  EDIT_ENDERECO = edit("EDIT_ENDERECO", "LOGRADOURO", "ENDERECO", true, QString(), maiusc, 50);
  EDIT_NUMERO = edit("EDIT_NUMERO", "NÚMERO", "NUMERO", false, QString(), maiusc, 5);
  EDIT_COMPLEMENTO = edit("EDIT_COMPLEMENTO", "COMPLEMENTO", "COMPLEMENTO", false, QString(), maiusc, 22);
  EDIT_BAIRRO = edit("EDIT_BAIRRO", "BAIRRO", "BAIRRO", true, QString(), maiusc, 30);
  EDIT_UF = new plat::DBLookupCombo(Painel_Dados);
  EDIT_UF->setObjectName(QStringLiteral("EDIT_UF"));
  EDIT_UF->setDataSource(dts_empresa);
  EDIT_UF->setDataField(QStringLiteral("UF"));
  EDIT_UF->setLookup(new plat::DataSource(&Q_UF, this), QStringLiteral("UF"), QStringLiteral("UF"));
  poe(QStringLiteral("UF"), EDIT_UF, true);
  // activated is emitted when the user picks an item, not when code changes the combo, so the
  // constructor also calls EDIT_UFExit once for the first list.
  connect(EDIT_UF, &QComboBox::activated, this, [this] { EDIT_UFExit(); });
  Lkp_Cidade = new plat::DBLookupCombo(Painel_Dados);
  Lkp_Cidade->setObjectName(QStringLiteral("Lkp_Cidade"));
  Lkp_Cidade->setToolTip(QStringLiteral("Escolha a Cidade"));
  Lkp_Cidade->setDataSource(dts_empresa);
  Lkp_Cidade->setDataField(QStringLiteral("CDMUNIC"));
  Lkp_Cidade->setLookup(new plat::DataSource(&Q_Municipios, this), QStringLiteral("CDMUNIC"), QStringLiteral("NOMEMUNICIPIO"));
  EDIT_CIDADE = new plat::DBEdit(Painel_Dados);
  EDIT_CIDADE->setObjectName(QStringLiteral("EDIT_CIDADE"));
  EDIT_CIDADE->setDataSource(dts_empresa);
  EDIT_CIDADE->setDataField(QStringLiteral("CIDADE"));
  EDIT_CIDADE->setCharCase(maiusc);
  EDIT_CIDADE->setMaxLength(50);
  // Both city controls share one grid row. The constructor later shows one and hides the other,
  // depending on municipios_.
  auto* cidade = new QWidget(Painel_Dados);
  auto* lc = new QHBoxLayout(cidade);
  lc->setContentsMargins(0, 0, 0, 0);
  lc->addWidget(Lkp_Cidade, 1);
  lc->addWidget(EDIT_CIDADE, 1);
  poe(QStringLiteral("CIDADE"), cidade, true);
  EDIT_CEP = edit("EDIT_CEP", "CEP", "CEP", false, QStringLiteral("99.999-999;0;_"), maiusc, 0);
  EDIT_EMAIL = edit("EDIT_EMAIL", "EMAIL", "EMAIL", false, QString(), plat::CharCase::Lower, 40);
  EDIT_CONTATO = edit("EDIT_CONTATO", "CONTATO", "CONTATO", false, QString(), maiusc, 40);
  EDIT_DATACADASTRO = new plat::DBDateEdit(Painel_Dados);
  EDIT_DATACADASTRO->setObjectName(QStringLiteral("EDIT_DATACADASTRO"));
  EDIT_DATACADASTRO->setDataSource(dts_empresa);
  EDIT_DATACADASTRO->setDataField(QStringLiteral("DATACADASTRO"));
  EDIT_DATACADASTRO->setReadOnly(true);
  poe(QStringLiteral("DATA DE CADASTRO"), EDIT_DATACADASTRO, false);
  Image_Foto = new QLabel(Painel_Dados);
  Image_Foto->setObjectName(QStringLiteral("Image_Foto"));
  Image_Foto->setFixedSize(160, 120);
  Image_Foto->setFrameShape(QFrame::StyledPanel);
  Image_Foto->setScaledContents(true);
  Bt_BuscaImagem = new QPushButton(QStringLiteral("BUSCAR IMAGEM"), Painel_Dados);
  Bt_BuscaImagem->setObjectName(QStringLiteral("Bt_BuscaImagem"));
  // The picture spans rows 0 to 4 of the third column, which leaves row 5 for its button.
  campos->addWidget(Image_Foto, 0, 2, 5, 1);
  campos->addWidget(Bt_BuscaImagem, 5, 2);
  campos->setColumnStretch(1, 1);
  raiz->addWidget(Painel_Dados, 1);
  raiz->addWidget(new QLabel(QStringLiteral("<span style='color:#008000'>*</span> CAMPOS OBRIGATÓRIOS"), this));
  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setPanels({QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F6> Deletar"),
                         QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar")});
  raiz->addWidget(StatusBar1);

  connect(Inserir, &QPushButton::clicked, this, [this] { AdicionarClick(); });
  connect(Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  connect(Bt_BuscaImagem, &QPushButton::clicked, this, [this] { Bt_BuscaImagemClick(); });

  // FormCreate.
  if (!tb_empresa.Active()) tb_empresa.Open();
  // Settled once for the life of the form, and false without a connection. It must be set before
  // EDIT_UFExit runs, because that method returns at once while it is false.
  municipios_ = conexao_ && TabelaExiste(*conexao_, QStringLiteral("MUNICIPIO"));
  Lkp_Cidade->setVisible(municipios_);
  EDIT_CIDADE->setVisible(!municipios_);
  if (municipios_) EDIT_UFExit();
  EstadoNavegacao();
  MostraFoto();
  AplicaSkin(this);
}

// The datasets are members and are destroyed before the QWidget base deletes its children. The
// bound controls therefore go first, then the data sources they use, while the datasets still
// exist; left to Qt, both would outlive the data they point to.
TFrmCadEmpresa::~TFrmCadEmpresa() {
  delete Painel_Dados;
  Painel_Dados = nullptr;
  for (plat::DataSource* s : findChildren<plat::DataSource*>(QString(), Qt::FindDirectChildrenOnly)) delete s;
}

// The answer comes from the dataset's state and not from a flag of the form, so an edit started
// elsewhere on the shared dataset counts too.
bool TFrmCadEmpresa::Editando() const { return EstaEditando(tb_empresa); }

// The panel is enabled before the focus is set, because Qt does not give the focus to a disabled
// widget.
void TFrmCadEmpresa::EstadoEdicao() {
  Painel_Dados->setEnabled(true);
  for (QPushButton* b : {Inserir, Alterar, Deletar}) b->setEnabled(false);
  for (QPushButton* b : {Gravar, Cancelar}) b->setEnabled(true);
  EDIT_RAZAOSOCIAL->setFocus();
}

void TFrmCadEmpresa::EstadoNavegacao() {
  // The fields go disabled: the focus they had stays with the form, so F4, F5 and F6 reach it.
  QWidget* foco = QApplication::focusWidget();
  // The focused widget is read before this line, since disabling the panel takes the focus away
  // from its controls. Only a focus that was inside the panel is moved to the form.
  Painel_Dados->setEnabled(false);
  if (foco && Painel_Dados->isAncestorOf(foco)) setFocus();
  for (QPushButton* b : {Inserir, Alterar, Deletar}) b->setEnabled(true);
  for (QPushButton* b : {Gravar, Cancelar}) b->setEnabled(false);
}

// The pixmap stays null when the dataset is closed or empty, or when the bytes are not a readable
// picture; setting it then clears the label, so no earlier logo remains on screen.
void TFrmCadEmpresa::MostraFoto() {
  QPixmap foto;
  if (tb_empresa.Active() && !tb_empresa.IsEmpty()) foto.loadFromData(tb_empresa.FieldByName(QStringLiteral("FOTO")).AsBytes());
  Image_Foto->setPixmap(foto);
}

void TFrmCadEmpresa::AdicionarClick() {
  // One company only: the record there is the one the whole system reads.
  if (!tb_empresa.IsEmpty()) {
    plat::ShowWarning(QStringLiteral("A empresa já está cadastrada! O sistema trabalha com uma única empresa: altere o "
                                     "registro existente."));
    return;
  }
  // With no rows MAX gives null, which asInt(0) turns into 0, so the first company gets key 1.
  const int codigo = int(conexao_->scalar("SELECT MAX(CDEMPRESA) FROM EMPRESA").asInt(0)) + 1;
  tb_empresa.Insert();
  tb_empresa.FieldByName(QStringLiteral("CDEMPRESA")).SetAsInteger(codigo);
  tb_empresa.FieldByName(QStringLiteral("DATACADASTRO")).SetAsDate(plat::Clock::Date());
  EstadoEdicao();
}

void TFrmCadEmpresa::AlterarClick() {
  if (tb_empresa.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  tb_empresa.Edit();
  EstadoEdicao();
}

// Both paths end in a message and the record is kept; the empty case is told apart only to give
// the fitting text.
void TFrmCadEmpresa::DeletarClick() {
  if (tb_empresa.IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  plat::ShowWarning(QStringLiteral("A empresa não pode ser apagada: seus dados vão nos documentos e notas do sistema."));
}

// The logo label is not bound to the dataset, so after the cancel it is drawn again from the
// record; otherwise a picture just chosen would stay visible.
void TFrmCadEmpresa::CancelarClick() {
  tb_empresa.Cancel();
  EstadoNavegacao();
  MostraFoto();
}

// Runs the checks in order and stops at the first that fails, with the record still in edit.
// Nothing is posted until all have passed.
void TFrmCadEmpresa::GravarClick() {
  // 1. and 2. The CNPJ: complete, then valid.
  const QString cnpj = TiraMascaraCNPJ(EDIT_CNPJ->value());
  // Tested before ValidaCNPJ so that a half-typed number is reported as incomplete and not as
  // invalid.
  if (TemEspaco(cnpj, 14) || cnpj.size() < 14) {
    plat::ShowWarning(QStringLiteral("Digite o CNPJ completo"));
    EDIT_CNPJ->setFocus();
    return;
  }
  if (!ValidaCNPJ(cnpj)) {
    plat::ShowError(QStringLiteral("CNPJ INVÁLIDO"));
    EDIT_CNPJ->setFocus();
    return;
  }
  // 3. The required fields: the warning names the empty ones and the first of them takes the focus.
  const QString cidade = municipios_ ? Lkp_Cidade->currentText() : EDIT_CIDADE->text();
  auto vazio = [](const QString& t) { return t.trimmed().isEmpty(); };
  // The tests capture local variables by reference, so campos may be used only within this method.
  plat::RequiredFields campos;
  campos.add(EDIT_RAZAOSOCIAL, QStringLiteral("Razão Social"), [&] { return vazio(EDIT_RAZAOSOCIAL->text()); }, false);
  campos.add(EDIT_ENDERECO, QStringLiteral("Logradouro"), [&] { return vazio(EDIT_ENDERECO->text()); }, false);
  campos.add(EDIT_BAIRRO, QStringLiteral("Bairro"), [&] { return vazio(EDIT_BAIRRO->text()); }, false);
  campos.add(municipios_ ? static_cast<QWidget*>(Lkp_Cidade) : EDIT_CIDADE, QStringLiteral("Cidade"),
             [&] { return vazio(cidade); }, false);
  campos.add(EDIT_UF, QStringLiteral("UF"), [&] { return tb_empresa.FieldByName(QStringLiteral("UF")).AsString().isEmpty(); },
             false);
  if (const QStringList faltam = campos.missing(); !faltam.isEmpty()) {
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(faltam.join(QStringLiteral(", ")));
    campos.check();  // the focus on the first empty field
    return;
  }
  // 4. The CEP: all 8 digits.
  const QString cep = EDIT_CEP->value();
  if (TemEspaco(cep, 8) || cep.size() < 8) {
    plat::ShowWarning(QStringLiteral("Digite o CEP completo"));
    EDIT_CEP->setFocus();
    return;
  }
  // 5.
  if (!Editando()) tb_empresa.Edit();
  // The lookup is bound to the code, CDMUNIC, so the name is copied to CIDADE here to keep the two
  // in step. A typed city needs no copy, because EDIT_CIDADE is bound to CIDADE.
  if (municipios_) tb_empresa.FieldByName(QStringLiteral("CIDADE")).SetAsString(cidade);
  tb_empresa.Post();
  GravaAlteracoes(tb_empresa);
  EstadoNavegacao();
}

// Reloads the list behind Lkp_Cidade. The state is read from the record, not from the combo, so a
// choice must have reached the UF field before this runs.
void TFrmCadEmpresa::EDIT_UFExit() {
  if (!municipios_) return;
  const QString uf = tb_empresa.FieldByName(QStringLiteral("UF")).AsString();
  Q_Municipios.Close();
  // The trailing space lets either ending be appended directly. ESTADO is joined because the
  // record holds the state's letters, while MUNICIPIO refers to it by CODUF.
  const QString base = QStringLiteral(
      "SELECT M.CDMUNIC, M.NOMEMUNICIPIO, M.NOMEUF, E.SIGLA FROM MUNICIPIO M JOIN ESTADO E ON E.CODUF = M.CODUF ");
  if (uf.isEmpty()) {
    Q_Municipios.SetCommandText(base + QStringLiteral("ORDER BY M.NOMEMUNICIPIO COLLATE PT_BR"));
  } else {
    // With "SP" in the record only the rows whose SIGLA is SP are listed. The value goes in as a
    // parameter and is not part of the SQL text.
    Q_Municipios.SetCommandText(base + QStringLiteral("WHERE E.SIGLA = :PSIGLA ORDER BY M.NOMEMUNICIPIO COLLATE PT_BR"));
    Q_Municipios.ParamByName(QStringLiteral("PSIGLA")) = uf;
  }
  Q_Municipios.Open();
}

// Whatever format Qt managed to read, FOTO receives the picture encoded as BMP. A failed load
// returns before the record is touched. The new logo stays in the open edit until GravarClick
// saves it or CancelarClick drops it.
bool TFrmCadEmpresa::CarregaImagem(const QString& Arquivo) {
  QImage imagem;
  if (!imagem.load(Arquivo)) return false;
  QByteArray dados;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::WriteOnly);
  imagem.save(&buffer, "BMP");
  if (!Editando()) tb_empresa.Edit();
  tb_empresa.FieldByName(QStringLiteral("FOTO")).SetAsBytes(dados);
  Image_Foto->setPixmap(QPixmap::fromImage(imagem));
  return true;
}

void TFrmCadEmpresa::Bt_BuscaImagemClick() {
  const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Buscar Imagem"), QString(),
                                                       QStringLiteral("Bitmaps (*.bmp)"));
  // An empty name means the dialog was cancelled, which is not an error and changes nothing.
  if (!arquivo.isEmpty() && !CarregaImagem(arquivo)) plat::ShowError(QStringLiteral("Não foi possível abrir a imagem."));
}

// Asks the form factory whether the class can be created before creating it, and tells the user if
// not. The editor opens inside the main window when there is one, otherwise as a window of its
// own.
void TFrmCadEmpresa::AbreEditorTecnico(const QString& Classe) {
  if (!FormularioDisponivel(Classe)) {
    AvisaFormularioIndisponivel(Classe);
    return;
  }
  QWidget* editor = CriaFormulario(Classe);
  if (FrmPrincipal)
    FrmPrincipal->MostraFilha(editor);
  else
    editor->show();
}

// feito starts true and is cleared on each branch that does not use the key, so only keys acted on
// here are marked as handled. F4 to F6 work only while browsing and F7 and F8 only while editing,
// matching the enabled buttons.
void TFrmCadEmpresa::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) return;  // the form moves to the next field
  bool feito = true;
  if (Editando()) {
    // The two Ctrl combinations must be tested before the general refusal of Ctrl and Alt below,
    // which would otherwise swallow them. That refusal keeps Ctrl+F7, for example, from saving.
    if (Key.ctrl() && Key.key == Qt::Key_F9)
      AbreEditorTecnico(QStringLiteral("TFrmPermissaoAcessoSistema"));
    else if (Key.ctrl() && Key.key == Qt::Key_F10)
      AbreEditorTecnico(QStringLiteral("TFrmConfiguraAcessoForms"));
    else if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier))
      feito = false;
    else if (Key.key == Qt::Key_F7)
      GravarClick();
    else if (Key.key == Qt::Key_F8)
      CancelarClick();
    else
      feito = false;
  } else if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
    feito = false;
  } else if (Key.key == Qt::Key_F4) {
    AdicionarClick();
  } else if (Key.key == Qt::Key_F5) {
    AlterarClick();
  } else if (Key.key == Qt::Key_F6) {
    DeletarClick();
  } else {
    feito = false;
  }
  if (feito) Key.handled = true;
}

// Esc goes through close(), so an open edit still gets the question in formClose.
void TFrmCadEmpresa::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// Asks before dropping an open edit; any answer but Yes sets the action to None and the form stays
// open with the edit untouched.
void TFrmCadEmpresa::formClose(plat::CloseAction& Action) {
  if (Editando()) {
    if (!plat::AskYesNo(PerguntaCancelaAlteracoes, plat::DialogKind::Information)) {
      Action = plat::CloseAction::None;
      return;
    }
    // The dataset lives on after the form, so the edit is ended here; otherwise its other users
    // would find the record still in edit.
    tb_empresa.Cancel();
  }
  // The company record stays open in the main window.
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
