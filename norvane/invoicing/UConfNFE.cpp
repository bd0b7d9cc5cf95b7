/*
 * Edits the NF-e settings of the shop, one CONFIGNFE row plus the USANFE switch of CONFIGURACAO,
 * in a window of four tabs. Most controls are bound to the datasets and write to the row by
 * themselves; the radio groups and the three password boxes are not, so the constructor loads the
 * groups and Bt_SalvarClick carries both back into the row. Both datasets are put in edit on
 * opening and stay so until Salvar stores them or Cancelar drops the changes. Passwords pass
 * through the shop's key: it is prepared before anything is encrypted, and the columns are
 * registered only after the rows are stored. The certificate button lists the certificates of the
 * component's store and keeps only the chosen serial number.
 */
#include "norvane/invoicing/UConfNFE.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/USenhaNFe.h"
#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmConfNFE);

namespace {

const QString kDicaSenha = QStringLiteral("Usada somente quando o usuário for entrar no sistema");

// Puts a label in column 0 and a bound edit in column 1 of the grid row, leaving column 2 free for
// a "..." button. The object name comes from the column, so PROXY_HOST gives Edt_PROXY_HOST.
plat::DBEdit* Edit(QWidget* pai, QGridLayout* g, int linha, const QString& rotulo, const char* campo,
                   plat::DataSource* fonte) {
  g->addWidget(new QLabel(rotulo, pai), linha, 0);
  auto* e = new plat::DBEdit(pai);
  e->setObjectName(QStringLiteral("Edt_") + QString::fromLatin1(campo));
  e->setDataSource(fonte);
  e->setDataField(QString::fromLatin1(campo));
  g->addWidget(e, linha, 1);
  return e;
}

// A plain QLineEdit with no data source, on purpose: the column holds the encrypted text, which
// must not appear in the box, and what is typed must not reach the row before Bt_SalvarClick has
// encrypted it.
QLineEdit* Senha(QWidget* pai, QGridLayout* g, int linha, const QString& rotulo, const char* nome) {
  g->addWidget(new QLabel(rotulo, pai), linha, 0);
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setEchoMode(QLineEdit::Password);
  e->setToolTip(kDicaSenha);
  g->addWidget(e, linha, 1);
  return e;
}

// Builds a titled row of radio buttons and returns the group that reads and sets the choice. The
// group is a child of the tab page, not of the box.
QButtonGroup* Radios(QWidget* pai, QLayout* l, const QString& titulo, const QStringList& itens, const char* nome) {
  auto* grupo = new QGroupBox(titulo, pai);
  auto* gl = new QHBoxLayout(grupo);
  auto* botoes = new QButtonGroup(pai);
  botoes->setObjectName(QString::fromLatin1(nome));
  botoes->setExclusive(true);
  for (int i = 0; i < itens.size(); ++i) {
    auto* r = new QRadioButton(itens[i], grupo);
    // The button id is the position in the list, from 0, while the database holds id + 1.
    // Reordering the captions would change the meaning of the codes already stored.
    botoes->addButton(r, i);
    gl->addWidget(r);
  }
  l->addWidget(grupo);
  return botoes;
}

// The stored code (index + 1) shown in the group; a code not chosen yet (0 or null, as in a new
// database) shows the choice a new shop starts with, `padrao`.
void MostraCodigo(QButtonGroup* g, const plat::Field& f, int padrao) {
  // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
  // lifted while all are cleared and then restored.
  g->setExclusive(false);
  for (QAbstractButton* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
  // Stored 3 gives id 2, which is SCAN in the emission group. Null, 0 or a negative code takes
  // `padrao` instead.
  const int codigo = f.IsNull() || f.AsInteger() <= 0 ? padrao : int(f.AsInteger());
  const int i = codigo - 1;
  // A code beyond the list has no button: 9 in the DANFE group asks for id 8, gets null and leaves
  // nothing checked. Bt_SalvarClick then stores its own default.
  if (QAbstractButton* b = g->button(i)) b->setChecked(true);
}

}  // namespace

// All three members take the connection passed in, else that of the main window, else null. The
// methods that use conexao_ therefore test it first.
TFrmConfNFE::TFrmConfNFE(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_ConfigNFE(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Tb_ConfigNFE")),
      Tb_Configuracao(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr),
                      QStringLiteral("Tb_Configuracao")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmConfNFE"));
  setCaption(QStringLiteral("Configuração de NFE"));
  setDefaultCloseAction(plat::CloseAction::Free);
  Tb_ConfigNFE.SetTable(QStringLiteral("CONFIGNFE"), QStringLiteral("CDCONF"));
  // Only the key and the switch are read from CONFIGURACAO, as nothing else of that table is
  // edited here.
  Tb_Configuracao.SetCommandText(QStringLiteral("SELECT CDCONFIGURACAO, USANFE FROM CONFIGURACAO"));
  Dts_ConfigNFE = new plat::DataSource(&Tb_ConfigNFE, this);
  Dts_Configuracao = new plat::DataSource(&Tb_Configuracao, this);

  auto* v = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Configurações de NF-E"), this);
  auto* gl = new QVBoxLayout(grupo);
  auto* usa = new plat::DBCheckBox(QStringLiteral("USA NOTA FISCAL EMETRÔNICA"), grupo);
  usa->setObjectName(QStringLiteral("Ck_UsaNFe"));
  usa->setDataSource(Dts_Configuracao);
  usa->setDataField(QStringLiteral("USANFE"));
  // The switch is kept as the text "S" or "N", not as a number or a boolean.
  usa->setValues(QStringLiteral("S"), QStringLiteral("N"));
  gl->addWidget(usa);
  v->addWidget(grupo);
  PageControl1 = new plat::PageControl(this);
  v->addWidget(PageControl1);

  // The order in which the tabs are added matters: 0 is the certificate, 1 the general settings, 2
  // the web service and 3 the email. Bt_SalvarClick and Bt_EsqueciSenhaLojaClick jump to tabs by
  // these numbers.
  auto* certificado = new QWidget;
  {
    auto* g = new QGridLayout(certificado);
    Edit(certificado, g, 0, QStringLiteral("CAMINHO CERTIFICADO"), "CERTIFICADO_CAMINHO", Dts_ConfigNFE);
    auto* arquivo = new QPushButton(QStringLiteral("..."), certificado);
    g->addWidget(arquivo, 0, 2);
    Edt_SenhaCertificado = Senha(certificado, g, 1, QStringLiteral("SENHA"), "Edt_SenhaCertificado");
    // Bt_EscolheCertificadoClick fills this edit through the CERTIFICADO_NUMSERIE column; it can
    // also be typed by hand.
    Edt_NumSerie = Edit(certificado, g, 2, QStringLiteral("Nº DE SÉRIE (Consultar Internet Exploerer)"),
                        "CERTIFICADO_NUMSERIE", Dts_ConfigNFE);
    auto* serie = new QPushButton(QStringLiteral("..."), certificado);
    serie->setObjectName(QStringLiteral("Bt_EscolheCertificado"));
    g->addWidget(serie, 2, 2);
    connect(arquivo, &QPushButton::clicked, this, [this] {
      EscolheArquivoDoCampo("CERTIFICADO_CAMINHO", QStringLiteral("Selecione o Certificado"),
                            QStringLiteral("Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)"));
    });
    connect(serie, &QPushButton::clicked, this, &TFrmConfNFE::Bt_EscolheCertificadoClick);
    // The shop's NF-e password: changed knowing the current one, or, forgotten, started again.
    auto* loja = new QHBoxLayout;
    Bt_TrocaSenhaLoja = new QPushButton(QStringLiteral("Trocar Senha da NF-e da Loja"), certificado);
    Bt_TrocaSenhaLoja->setObjectName(QStringLiteral("Bt_TrocaSenhaLoja"));
    Bt_EsqueciSenhaLoja = new QPushButton(QStringLiteral("Esqueci a Senha da Loja"), certificado);
    Bt_EsqueciSenhaLoja->setObjectName(QStringLiteral("Bt_EsqueciSenhaLoja"));
    loja->addWidget(Bt_TrocaSenhaLoja);
    loja->addWidget(Bt_EsqueciSenhaLoja);
    loja->addStretch();
    g->addLayout(loja, 3, 0, 1, 3);
    connect(Bt_TrocaSenhaLoja, &QPushButton::clicked, this, &TFrmConfNFE::Bt_TrocaSenhaLojaClick);
    connect(Bt_EsqueciSenhaLoja, &QPushButton::clicked, this, &TFrmConfNFE::Bt_EsqueciSenhaLojaClick);
  }
  PageControl1->addTab(certificado, QStringLiteral("Certificado"));

  auto* geral = new QWidget;
  {
    auto* l = new QVBoxLayout(geral);
    auto* g = new QGridLayout;
    Edit(geral, g, 0, QStringLiteral("LOGO MARCA"), "LOGOMARCA_CAMINHO", Dts_ConfigNFE);
    auto* logo = new QPushButton(QStringLiteral("..."), geral);
    g->addWidget(logo, 0, 2);
    connect(logo, &QPushButton::clicked, this, [this] {
      EscolheArquivoDoCampo("LOGOMARCA_CAMINHO", QStringLiteral("Selecione o Logo"),
                            QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"));
    });
    l->addLayout(g);
    Rg_Danfe = Radios(geral, l, QStringLiteral("DANFE"), {QStringLiteral("RETRATO"), QStringLiteral("PAISAGEM")}, "Rg_Danfe");
    // The positions become the stored codes 1 to 5. Bt_SalvarClick treats 1, NORMAL, as the only
    // form that needs no justification.
    Rg_FormaEmissao = Radios(geral, l, QStringLiteral("FORMA DE EMISSÃO"),
                             {QStringLiteral("NORMAL"), QStringLiteral("CONTINGÊNCIA"), QStringLiteral("SCAN"),
                              QStringLiteral("DPEC"), QStringLiteral("FSDA")},
                             "Rg_FormaEmissao");
    auto* g2 = new QGridLayout;
    Edit(geral, g2, 0, QStringLiteral("JUSTIFICATIVA DA CONTINGÊNCIA"), "JUSTIFICATIVA_CONTINGENCIA", Dts_ConfigNFE);
    Edit(geral, g2, 1, QStringLiteral("SALVAR ARQUIVOS DE ENVIO DE RESPOSTA"), "SALVA_ARQ_RESP", Dts_ConfigNFE);
    Edit(geral, g2, 2, QStringLiteral("PASTA DOS ARQUIVOS SALVOS"), "SALVA_ARQ_RESP_CAMINHO", Dts_ConfigNFE);
    auto* pasta = new QPushButton(QStringLiteral("..."), geral);
    g2->addWidget(pasta, 2, 2);
    connect(pasta, &QPushButton::clicked, this, [this] {
      QString atual = Tb_ConfigNFE.FieldByName(QStringLiteral("SALVA_ARQ_RESP_CAMINHO")).AsString();
      // With no folder stored, or only blanks, the dialog starts in the program's own folder.
      if (atual.trimmed().isEmpty()) atual = QCoreApplication::applicationDirPath();
      const QString d = QFileDialog::getExistingDirectory(this, QString(), atual);
      // The dialog returns an empty string when cancelled, and the stored folder then stays as it
      // was.
      if (d.isEmpty()) return;
      if (!EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Edit();
      Tb_ConfigNFE.FieldByName(QStringLiteral("SALVA_ARQ_RESP_CAMINHO")).SetAsString(d);
    });
    l->addLayout(g2);
  }
  PageControl1->addTab(geral, QStringLiteral("Geral"));

  auto* web = new QWidget;
  {
    auto* l = new QVBoxLayout(web);
    // PRODUÇÃO is stored as 1 and HOMOLOGAÇÃO as 2.
    Rg_Ambiente = Radios(web, l, QStringLiteral("AMBIENTE DE ENVIO"),
                         {QStringLiteral("PRODUÇÃO"), QStringLiteral("HOMOLOGAÇÃO")}, "Rg_Ambiente");
    auto* g = new QGridLayout;
    Edit(web, g, 0, QStringLiteral("VISUALIZAR MENSAGENS DE CONEXÃO"), "VISUALIZAR_IMAGEM", Dts_ConfigNFE);
    auto* proxy = new QGroupBox(QStringLiteral("Proxy"), web);
    auto* pg = new QGridLayout(proxy);
    Edit(proxy, pg, 0, QStringLiteral("HOST"), "PROXY_HOST", Dts_ConfigNFE);
    Edit(proxy, pg, 1, QStringLiteral("PORTA"), "PROXY_PORTA", Dts_ConfigNFE);
    Edit(proxy, pg, 2, QStringLiteral("USUÁRIO"), "PROXY_USUARIO", Dts_ConfigNFE);
    Edt_SenhaProxy = Senha(proxy, pg, 3, QStringLiteral("SENHA"), "Edt_SenhaProxy");
    l->addLayout(g);
    l->addWidget(proxy);
  }
  PageControl1->addTab(web, QStringLiteral("WebService"));

  auto* email = new QWidget;
  {
    auto* g = new QGridLayout(email);
    Edit(email, g, 0, QStringLiteral("SERVIDOR SMTP"), "EMAIL_SERVSMTP", Dts_ConfigNFE);
    Edit(email, g, 1, QStringLiteral("PORTA"), "EMAIL_PORTA", Dts_ConfigNFE);
    Edit(email, g, 2, QStringLiteral("USUÁRIO"), "EMAIL_USUARIO", Dts_ConfigNFE);
    Edt_SenhaEmail = Senha(email, g, 3, QStringLiteral("SENHA"), "Edt_SenhaEmail");
    Edit(email, g, 4, QStringLiteral("SMTP EXIGE CONEXÃO SEGURA"), "EMAIL_CONEXAO_SEGURA", Dts_ConfigNFE);
    Edit(email, g, 5, QStringLiteral("ASSUNTO DO EMAIL ENVIADO"), "EMAIL_ASSUNTO", Dts_ConfigNFE);
    g->addWidget(new QLabel(QStringLiteral("MENSAGEM EMAIL ENVIADO"), email), 6, 0);
    auto* m = new plat::DBMemo(email);
    m->setObjectName(QStringLiteral("Mem_EmailMensagem"));
    m->setDataSource(Dts_ConfigNFE);
    m->setDataField(QStringLiteral("EMAIL_MENSAGEM"));
    g->addWidget(m, 6, 1);
  }
  PageControl1->addTab(email, QStringLiteral("Email"));

  auto* botoes = new QHBoxLayout;
  Bt_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
  Bt_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  Bt_Salvar->setObjectName(QStringLiteral("Bt_Salvar"));
  Bt_Cancelar->setObjectName(QStringLiteral("Bt_Cancelar"));
  botoes->addStretch();
  botoes->addWidget(Bt_Salvar);
  botoes->addWidget(Bt_Cancelar);
  v->addLayout(botoes);
  connect(Bt_Salvar, &QPushButton::clicked, this, &TFrmConfNFE::Bt_SalvarClick);
  connect(Bt_Cancelar, &QPushButton::clicked, this, &TFrmConfNFE::Bt_CancelarClick);

  // Opening: both rows in edit (an empty CONFIGNFE gets a new row), the codes in the groups.
  Tb_Configuracao.Open();
  // An empty CONFIGURACAO gets no row from this window; Bt_SalvarClick skips the table in the same
  // case.
  if (!Tb_Configuracao.IsEmpty()) Tb_Configuracao.Edit();
  Tb_ConfigNFE.Open();
  if (Tb_ConfigNFE.IsEmpty())
    Tb_ConfigNFE.Append();
  else
    Tb_ConfigNFE.Edit();
  // A shop that has chosen nothing yet starts in homologation, with the normal emission and the
  // portrait DANFE: what its first test notes need, and nothing sent to production by mistake.
  MostraCodigo(Rg_Danfe, Tb_ConfigNFE.FieldByName(QStringLiteral("TIPO_DANFE")), 1);
  MostraCodigo(Rg_FormaEmissao, Tb_ConfigNFE.FieldByName(QStringLiteral("FROMA_EMISSAO")), 1);
  // Default 2 is HOMOLOGAÇÃO, button id 1. The defaults given in these three calls must stay equal
  // to those in Bt_SalvarClick, or the choice shown and the one stored would differ.
  MostraCodigo(Rg_Ambiente, Tb_ConfigNFE.FieldByName(QStringLiteral("HAMBIERNTE_ENVIO")), 2);
  PageControl1->setCurrentIndex(0);
  AplicaSkin(this);
}

// Shared by the certificate and the logo buttons. The path goes to the dataset field, not to the
// edit, so that it is saved or cancelled with the rest of the row.
void TFrmConfNFE::EscolheArquivoDoCampo(const char* Campo, const QString& Titulo, const QString& Filtro) {
  plat::Field& f = Tb_ConfigNFE.FieldByName(QString::fromLatin1(Campo));
  const QString escolhido = QFileDialog::getOpenFileName(this, Titulo, f.AsString(), Filtro);
  if (escolhido.isEmpty()) return;
  // The field is written only with the dataset in edit. A cancelled dialog has already returned,
  // so it does not start an edit.
  if (!EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Edit();
  Tb_ConfigNFE.FieldByName(QString::fromLatin1(Campo)).SetAsString(escolhido);
}

namespace {

// Only the date part is kept, with day and month padded to two digits: 5 March 2030 shows as
// 05/03/2030.
QString Validade(nfe::TDateTime Data) {
  const nfe::TDataHoraPartes d = nfe::DecodificarDataHora(Data);
  return QDate(d.ano, d.mes, d.dia).toString(QStringLiteral("dd/MM/yyyy"));
}

// The certificate choice of the settings: the certificates of the store, one line each (subject,
// serial, expiry); Enter or a double click on a line chooses it, Esc leaves without a choice.
int EscolheCertificadoDaLista(QWidget* Pai, const std::string& Titulo, const std::string& Texto,
                              const std::vector<std::shared_ptr<const nfe::TCertificadoA1>>& Lista) {
  plat::Form janela(Pai);
  janela.setObjectName(QStringLiteral("FrmEscolheCertificado"));
  janela.setCaption(QString::fromStdString(Titulo));
  // Enter has to reach the list, where it activates the current line, instead of moving to the
  // next control.
  janela.setEnterMovesFocus(false);
  auto* v = new QVBoxLayout(&janela);
  v->addWidget(new QLabel(QString::fromStdString(Texto), &janela));
  auto* linhas = new QListWidget(&janela);
  linhas->setObjectName(QStringLiteral("Lista_Certificados"));
  for (const auto& c : Lista)
    linhas->addItem(QString::fromStdString(c->SubjectName()) + QStringLiteral("  -  Nº DE SÉRIE ") +
                    QString::fromStdString(c->NumeroSerie()) + QStringLiteral("  -  VÁLIDO ATÉ ") +
                    Validade(c->DataVenc()));
  // With the first line current, Enter works at once. The caller does not open this dialog for an
  // empty list.
  linhas->setCurrentRow(0);
  v->addWidget(linhas);
  // Stays -1 unless a line is activated, so leaving with Esc reports no choice. Otherwise it is
  // the index in Lista, as the lines were added in that order.
  int escolhido = -1;
  QObject::connect(linhas, &QListWidget::itemActivated, &janela, [&] {
    escolhido = linhas->currentRow();
    janela.setModalResult(plat::mrOk);
  });
  plat::ShowModal(&janela);
  return escolhido;
}

}  // namespace

// Runs the choice on a component of its own, created for this click, so the password and serial
// number set on it are gone when the method returns. Only the chosen serial number goes to the
// row, and it is stored when the user saves.
void TFrmConfNFE::Bt_EscolheCertificadoClick() {
  nfe::TNfxNFe componente;
  nfe::TCertificadosConf& certificados = componente.Configuracoes().Certificados();
  plat::Field& serie = Tb_ConfigNFE.FieldByName(QStringLiteral("CERTIFICADO_NUMSERIE"));
  try {
    // The files of the store open with the password typed in the box, else with the stored one.
    const QString guardada = Tb_ConfigNFE.FieldByName(QStringLiteral("CERTIFICADO_SENHA")).AsString();
    if (!Edt_SenhaCertificado->text().isEmpty())
      certificados.SetSenha(Edt_SenhaCertificado->text().toStdString());
    else if (!guardada.isEmpty() && conexao_)
      certificados.SetSenha(DecifraSenhaNFe(*conexao_, guardada, QStringLiteral("CERTIFICADO_SENHA")).Usar());
    // The serial number now in the row is handed over before the choice starts.
    certificados.SetNumeroSerie(serie.AsString().toStdString());
    bool vazia = false;
    // The component calls this back with the certificates it found, and the index returned tells
    // it which one was taken, -1 meaning none. The capture of `vazia` by reference is valid
    // because the component is local and ends with this method.
    certificados.Escolha = [this, &vazia](const std::string& Titulo, const std::string& Texto,
                                          const std::vector<std::shared_ptr<const nfe::TCertificadoA1>>& Lista) {
      vazia = Lista.empty();
      return vazia ? -1 : EscolheCertificadoDaLista(this, Titulo, Texto, Lista);
    };
    // An empty result can mean that the user gave up or that there was nothing to choose from.
    // `vazia` tells the two apart, and only the second earns the warning.
    const std::string escolhida = certificados.EscolherCertificado();
    if (vazia) {
      // Nothing to offer: where the certificate goes, and what opens it.
      plat::ShowWarning(QStringLiteral("Nenhum certificado A1 foi encontrado na pasta de certificados do programa (") +
                        QString::fromStdString(certificados.PastaDoRepositorio()) +
                        QStringLiteral(").\rCopie para ela o arquivo .pfx do certificado e digite a SENHA dele acima."));
      return;
    }
    // Giving up, or choosing the serial number already there, leaves the row untouched.
    if (escolhida.empty() || QString::fromStdString(escolhida) == serie.AsString()) return;
    if (!EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Edit();
    serie.SetAsString(QString::fromStdString(escolhida));
  } catch (const std::exception& e) {
    // Failures thrown while the password is decrypted or the certificates are read end here as a
    // message, with the window still open.
    plat::ShowError(QString::fromUtf8(e.what()));
  }
}

// Works in a fixed order: check the justification, move the groups into the row, encrypt the typed
// passwords, store both rows, register the passwords, close. Each failure returns false before
// close(), so the window stays open for another try.
bool TFrmConfNFE::Bt_SalvarClick() {
  // The row may have left edit mode since the window opened, and the fields below can be set only
  // in edit.
  if (!EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Edit();
  // checkedId() is -1 when no button is checked, and the default is taken then. Otherwise id + 1
  // undoes the shift made in MostraCodigo: HOMOLOGAÇÃO, id 1, is stored as 2.
  auto codigo = [](QButtonGroup* g, int padrao) { return g->checkedId() >= 0 ? g->checkedId() + 1 : padrao; };
  // A new row without a choice is a usable one: portrait, normal form, homologation.
  const int forma = codigo(Rg_FormaEmissao, 1);
  const QString justificativa = Tb_ConfigNFE.FieldByName(QStringLiteral("JUSTIFICATIVA_CONTINGENCIA")).AsString().trimmed();
  // The length is counted without blanks at the ends and both limits are allowed: 14 characters
  // are refused, 15 and 256 pass. With NORMAL, code 1, the text is not examined at all.
  if (forma != 1 && (justificativa.size() < 15 || justificativa.size() > 256)) {
    plat::ShowWarning(QStringLiteral("Fora da emissão NORMAL, informe a justificativa da contingência (de 15 a 256 "
                                     "caracteres)."));
    // Tab 1 holds both the emission group and the justification, so the user lands where the
    // answer is typed.
    PageControl1->setCurrentIndex(1);
    return false;
  }
  plat::ClientDataSet& c = Tb_ConfigNFE;
  // The key is fixed at 1, which keeps CONFIGNFE to a single row, whether this one was just
  // appended or read.
  c.FieldByName(QStringLiteral("CDCONF")).SetAsInteger(1);
  c.FieldByName(QStringLiteral("TIPO_DANFE")).SetAsInteger(codigo(Rg_Danfe, 1));
  c.FieldByName(QStringLiteral("FROMA_EMISSAO")).SetAsInteger(forma);
  c.FieldByName(QStringLiteral("HAMBIERNTE_ENVIO")).SetAsInteger(codigo(Rg_Ambiente, 2));
  // A password typed is stored encrypted under the shop's key; an empty box keeps the stored one.
  // With passwords stored or typed, the shop's key is made ready first (defined on the first save,
  // so that every workstation opens them).
  const std::vector<std::pair<QLineEdit*, const char*>> senhas = {
      {Edt_SenhaCertificado, "CERTIFICADO_SENHA"}, {Edt_SenhaProxy, "PROXY_SENHA"}, {Edt_SenhaEmail, "EMAIL_SENHA"}};
  bool haSenhas = false;
  QStringList digitadas;
  for (const auto& [edit, coluna] : senhas) {
    // True if any of the three has a typed or a stored password. A shop without any never gets as
    // far as preparing a key.
    haSenhas = haSenhas || !edit->text().isEmpty() || !c.FieldByName(QString::fromLatin1(coluna)).AsString().isEmpty();
    // The names are gathered now because the encrypting loop empties the boxes, while the list is
    // still needed after the rows are stored.
    if (!edit->text().isEmpty()) digitadas << QString::fromLatin1(coluna);
  }
  QStringList ilegiveis;
  try {
    // Must come before the loop, which encrypts with the key made ready here. The list returned
    // names the columns whose stored passwords cannot be read on this workstation; it is reported
    // after the save and does not stop it.
    if (haSenhas && conexao_) ilegiveis = PreparaChaveNFe(*conexao_, true, ArquivoChaveNFe(), digitadas);
    for (const auto& [edit, coluna] : senhas) {
      if (edit->text().isEmpty()) continue;
      // The column name is given along with the password, and DecifraSenhaNFe is given the same
      // name when reading. The two must match.
      c.FieldByName(QString::fromLatin1(coluna)).SetAsString(CifraSenhaNFe(edit->text(), QString::fromLatin1(coluna)));
      // The typed text does not stay on screen once its encrypted form is in the row.
      edit->clear();
    }
  } catch (const ESenhaNFe& e) {
    // No row has been stored at this point, so a refused or cancelled shop password leaves the
    // database rows as they were.
    plat::ShowWarning(QString::fromUtf8(e.what()));
    return false;
  }
  if (!GravaAlteracoes(Tb_ConfigNFE)) return false;
  // Skipped when CONFIGURACAO is closed or has no row, since there is then no switch to store.
  if (Tb_Configuracao.Active() && !Tb_Configuracao.IsEmpty() && !GravaAlteracoes(Tb_Configuracao)) return false;
  if (conexao_) {
    // Done only after the rows are stored, so that no password is registered that the table does
    // not hold.
    for (const QString& coluna : digitadas) RegistraSenhaNFe(*conexao_, coluna);
    // Passwords stored by another workstation of an older database: saved, and the user told which
    // workstation moves them to the shop's key.
    if (!ilegiveis.isEmpty()) {
      QStringList textos;
      // One text for each unreadable column, joined into a single message, so three such passwords
      // still open one dialog.
      for (const QString& coluna : ilegiveis) textos << TextoSenhaIlegivel(*conexao_, coluna);
      plat::ShowInformation(QStringLiteral("Configurações gravadas com a senha da NF-e da loja.\r") +
                            textos.join(QStringLiteral("\r")));
    }
  }
  close();
  return true;
}

void TFrmConfNFE::Bt_TrocaSenhaLojaClick() {
  // The shop's password belongs to the database, so without a connection there is nothing to
  // change.
  if (!conexao_) return;
  try {
    // Reports every refusal by throwing ESenhaNFe, so the success message below is reached only
    // when the change went through.
    TrocaSenhaLojaNFe(*conexao_);
  } catch (const ESenhaNFe& e) {
    plat::ShowWarning(QString::fromUtf8(e.what()));
    return;
  }
  plat::ShowInformation(QStringLiteral("Senha da NF-e da loja trocada. As outras estações continuam abrindo as senhas "
                                       "sem pedir nada; uma estação nova pedirá a senha nova."));
}

// Clears the three password columns and starts the shop's key again, after the user confirms. The
// new shop password is not asked for here but by the next Bt_SalvarClick, through PreparaChaveNFe.
bool TFrmConfNFE::Bt_EsqueciSenhaLojaClick() {
  if (!conexao_) return false;
  if (!plat::AskYesNo(QStringLiteral("Sem a senha da NF-e da loja, as senhas guardadas (certificado, proxy e email) "
                                     "serão apagadas e digitadas de novo, e uma nova senha da NF-e da loja será "
                                     "definida ao gravar. Continuar?")))
    return false;
  // The row's passwords emptied and stored, and the shop's key removed, in one unit.
  if (!EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Edit();
  // A row just appended has no stored passwords to erase, and it gets its key CDCONF only in
  // Bt_SalvarClick. Such a row is cleared in memory and not stored here.
  const bool gravada = Tb_ConfigNFE.RecordUpdateStatus() != plat::UpdateStatus::Inserted;
  for (const char* coluna : {"CERTIFICADO_SENHA", "PROXY_SENHA", "EMAIL_SENHA"})
    Tb_ConfigNFE.FieldByName(QString::fromLatin1(coluna)).Clear();
  {
    // The commit comes after both steps, because passwords kept without their key could not be
    // opened. If the row cannot be stored, the method leaves before the key is touched.
    plat::TransactionScope unidade(*conexao_);
    if (gravada && !GravaAlteracoes(Tb_ConfigNFE)) return false;
    RecomecaSenhasNFe(*conexao_, false);
    unidade.commit();
  }
  // Storing may have ended the edit, and the window expects the row in edit for whatever is typed
  // next.
  if (!EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Edit();
  // The certificate tab has to be in front before its password box can take the focus.
  PageControl1->setCurrentIndex(0);
  Edt_SenhaCertificado->setFocus();
  plat::ShowInformation(QStringLiteral("Digite de novo a senha do certificado (e as do proxy e do email, se houver) e "
                                       "clique em Salvar: a nova senha da NF-e da loja será pedida."));
  return true;
}

// Each dataset is cancelled only if it is in edit. An appended CONFIGNFE row is dropped here too,
// so a new shop that cancels stores nothing.
void TFrmConfNFE::Bt_CancelarClick() {
  if (EstaEditando(Tb_ConfigNFE)) Tb_ConfigNFE.Cancel();
  if (EstaEditando(Tb_Configuracao)) Tb_Configuracao.Cancel();
  close();
}

void TFrmConfNFE::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    // Marks the key as dealt with, so that Esc acts only as the Cancelar button does.
    Key.handled = true;
    Bt_CancelarClick();
  }
}

// Salvar and Cancelar both end in close(). Dropping pending updates here also covers a window
// closed by other means, and after a successful save there are none left to lose.
void TFrmConfNFE::formClose(plat::CloseAction& Action) {
  Tb_ConfigNFE.CancelUpdates();
  Tb_Configuracao.CancelUpdates();
  EsvaziaVariavelDoFormulario(this);
  plat::Form::formClose(Action);
}
