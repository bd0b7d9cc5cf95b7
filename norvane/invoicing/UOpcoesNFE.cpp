/*
 * Runs three NF-e tasks from the buttons of one window, against a component and a report printer
 * that the window owns. The constructor hands the printer to the component before it applies the
 * settings, because ConfiguraNFe uses both objects. The two service tasks clear the answer panel,
 * show the wait box, make the call and close the box before showing a dialog or the answer. The
 * print task loads one XML file into the component's invoice list and prints its first note, with
 * the printer's logo blanked while a note of another emitter is printed.
 */
#include "norvane/invoicing/UOpcoesNFE.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "norvane/core/USplash.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UEventosNFe.h"
#include "norvane/invoicing/UMontaNFe.h"
#include "norvane/invoicing/UPainelRespostasNFe.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERave.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmOpcoesNFE);

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The connection falls back from the argument to the main window's database, then to null. The
// expression is written twice because members are initialised in declaration order: Tb_ConfigNFE
// comes before conexao_ and so cannot read it yet.
TFrmOpcoesNFE::TFrmOpcoesNFE(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_ConfigNFE(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Tb_ConfigNFE")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)),
      nfxNFe_(std::make_unique<nfe::TNfxNFe>()) {
  setObjectName(QStringLiteral("FrmOpcoesNFE"));
  setCaption(QStringLiteral("Opções de NF-E"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* v = new QVBoxLayout(this);
  auto* botoes = new QHBoxLayout;
  // Each call appends to the same row, so the order of the calls below is the order of the buttons
  // on screen.
  auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    botoes->addWidget(b);
    return b;
  };
  Bt_ImprimirXML = botao("Bt_ImprimirXML", QStringLiteral("I&mprimir nota de XML"), QStringLiteral("Imprime uma nota a partir do XML."));
  Bt_ConsultarServico = botao("Bt_ConsultarServico", QStringLiteral("&Consultar Serviço"),
                              QStringLiteral("Consulta se o Serviço NFE da Sefaz está ativo"));
  Bt_Inutilizar = botao("Bt_Inutilizar", QStringLiteral("&Inutilizar Nº NFE"), QStringLiteral("Inutiliza Numeração NFE"));
  Bt_Sair = botao("Bt_Sair", QStringLiteral("&Sair"), QStringLiteral("Fecha esta Janela "));
  v->addLayout(botoes);
  Pn_Respostas = new TPainelRespostasNFe(this);
  // These two are plain aliases of the panel's editors; the panel's widget tree owns them.
  MemoResp = Pn_Respostas->MemoResp;
  WBResposta = Pn_Respostas->WBResposta;
  v->addWidget(Pn_Respostas);
  connect(Bt_ImprimirXML, &QPushButton::clicked, this, &TFrmOpcoesNFE::Bt_ImprimirXMLClick);
  connect(Bt_ConsultarServico, &QPushButton::clicked, this, &TFrmOpcoesNFE::Bt_ConsultarServicoClick);
  connect(Bt_Inutilizar, &QPushButton::clicked, this, &TFrmOpcoesNFE::Bt_InutilizarClick);
  connect(Bt_Sair, &QPushButton::clicked, this, &QWidget::close);
  // Held as a function object so that the chooser can be replaced. A cancelled dialog gives an
  // empty string, which the print task takes as "do nothing".
  EscolheArquivo = [this](const QString& pasta) {
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Selecione a NFE"), pasta,
        QStringLiteral("Arquivos NFE (*-nfe.XML);;Arquivos XML (*.XML);;Todos os Arquivos (*.*)"));
  };

  NfxNFeDANFERave = new nfe::TNfxNFeDANFERave();
  NfxNFeDANFERave->RavFile =
      (QCoreApplication::applicationDirPath() + QStringLiteral("/Report/NotaFiscalEletronica.rav")).toStdString();
  NfxNFeDANFERave->Sistema = "Norvane ERP";
  nfxNFe_->SetDANFE(NfxNFeDANFERave);
  Tb_ConfigNFE.SetCommandText(QStringLiteral("SELECT * FROM CONFIGNFE"));
  Tb_ConfigNFE.Open();
  AplicaSkin(this);
  // A settings failure ends as a warning here; if the exception left the constructor, the window
  // would not open at all.
  try {
    ConfiguraNFe();
  } catch (const std::exception& e) {
    plat::ShowWarning(QString::fromUtf8(e.what()));
  }
}

TFrmOpcoesNFE::~TFrmOpcoesNFE() {
  // The component is a member and outlives this body, so it must let go of the printer before the
  // printer is deleted.
  nfxNFe_->SetDANFE(nullptr);
  delete NfxNFeDANFERave;
}

// The leading :: is needed because this member hides the free function of the same name. The PDF
// folder is read after that call, so it follows whatever path the call left in the component. Run
// this again after changing PastaNFe, which is passed on only here.
void TFrmOpcoesNFE::ConfiguraNFe() {
  ::ConfiguraNFe(*conexao_, *nfxNFe_, PastaNFe);
  NfxNFeDANFERave->SetPathPDF(nfxNFe_->Configuracoes().Geral().PathSalvar());
}

void TFrmOpcoesNFE::LimpaResposta() { Pn_Respostas->LimpaResposta(); }

void TFrmOpcoesNFE::MostraRespostaServidor() { Pn_Respostas->MostraRespostaServidor(); }

void TFrmOpcoesNFE::RegistraResposta(const QStringList& Linhas, const QString& Xml) {
  Pn_Respostas->RegistraResposta(Linhas, Xml);
}

void TFrmOpcoesNFE::Bt_ConsultarServicoClick() {
  LimpaResposta();
  MostraSplash(QStringLiteral("Conectando ..."));
  nfe::TNFeStatusServico& s = nfxNFe_->WebServices.StatusServico;
  try {
    s.Processar();
  } catch (const std::exception& e) {
    // The wait box is closed before the error dialog opens, and again on the success path below.
    FechaSplash();
    plat::ShowError(TextoFalhaNFe(e, *nfxNFe_));
    return;
  }
  FechaSplash();
  RegistraResposta({QStringLiteral("............. CONSULTA DE SERVIÇO ............."), QStringLiteral(":: RESPOTA SERVIDOR ::"),
                    QStringLiteral("Situação Receb.  -> ") + QString::number(s.cStat),
                    QStringLiteral("Respota Servidor -> ") + Q(s.xMotivo)},
                   Q(s.RespostaXml));
}

// Cancelling one of the four prompts returns before the panel is cleared, so the previous answer
// stays visible. The replies are used by position: 0 year, 1 first number, 2 last number, 3
// justification. They are passed on as typed.
void TFrmOpcoesNFE::Bt_InutilizarClick() {
  const QString titulo = QStringLiteral("WebServices Inutilização ");
  QStringList respostas;
  for (const QString& p : {QStringLiteral("Ano"), QStringLiteral("Número Inicial"), QStringLiteral("Número Final"),
                           QStringLiteral("Justificativa (Min. 15 caracteries)")}) {
    const std::optional<QString> r = plat::InputText(titulo, p);
    if (!r) return;
    respostas << *r;
  }
  LimpaResposta();
  MostraSplash(QStringLiteral("Conectando ..."));
  TRespostaEventoNFe r;
  try {
    r = InutilizaNumeracaoNFe(*conexao_, *nfxNFe_, respostas[0], respostas[1], respostas[2], respostas[3]);
  } catch (const std::exception& e) {
    FechaSplash();
    plat::ShowError(QString::fromUtf8(e.what()));
    return;
  }
  FechaSplash();
  // Only a registered voiding reaches the panel, with its log and the server's XML. A refusal is
  // shown as an error and any other result as a warning.
  if (r.Resultado == TResultadoEventoNFe::Registrado) {
    RegistraResposta(r.Log, Q(nfxNFe_->WebServices.Inutilizacao.RespostaXml));
    return;
  }
  if (r.Resultado == TResultadoEventoNFe::Recusado)
    plat::ShowError(r.Mensagem);
  else
    plat::ShowWarning(r.Mensagem);
}

void TFrmOpcoesNFE::Bt_ImprimirXMLClick() {
  LimpaResposta();
  const QString arquivo = EscolheArquivo ? EscolheArquivo(Q(nfxNFe_->Configuracoes().Geral().PathSalvar())) : QString();
  if (arquivo.isEmpty()) return;
  nfe::TNotasFiscais& notas = nfxNFe_->NotasFiscais();
  // The list is emptied first so that item 0 below is the note from the chosen file and not one
  // left by an earlier print.
  notas.Clear();
  try {
    notas.CarregarArquivo(arquivo.toStdString());
  } catch (const std::exception& e) {
    plat::ShowError(QString::fromUtf8(e.what()));
    return;
  }
  if (notas.Count() == 0) return;
  nfe::NotaFiscal& n = notas.Items(0);
  // The note counts as confirmed only if the file carries a protocol number; an XML without one is
  // printed as unconfirmed.
  n.Confirmada = !n.NFe().procNFe.nProt.empty();
  RegistroDPECNoDANFE(*nfxNFe_, n);
  // Another emitter's note prints without our logo.
  const std::string logo = Tb_ConfigNFE.Active() && !Tb_ConfigNFE.IsEmpty()
                               ? Tb_ConfigNFE.FieldByName(QStringLiteral("LOGOMARCA_CAMINHO")).AsString().toStdString()
                               : std::string();
  const std::string nosso =
      nfe::SomenteDigitos(conexao_->scalar("SELECT FIRST 1 CNPJ FROM EMPRESA").asStdString());
  // Both sides are reduced to digits, so "12.345.678/0001-00" and "12345678000100" count as the
  // same emitter.
  if (nfe::SomenteDigitos(n.NFe().Emit.CNPJCPF) != nosso) NfxNFeDANFERave->Logo.clear();
  try {
    if (DANFEEmPDF)
      NfxNFeDANFERave->ImprimirPDF(&n.NFe());
    else
      notas.ImprimirDANFE();
  } catch (...) {
    // The printer object serves later prints too, so its logo is put back on failure as well as on
    // success. The value comes from the settings row, or is empty when there is none.
    NfxNFeDANFERave->Logo = logo;
    throw;
  }
  NfxNFeDANFERave->Logo = logo;
}

void TFrmOpcoesNFE::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// The wait box and the form's variable are dealt with first, while the window still exists; the
// base class then takes over the close.
void TFrmOpcoesNFE::formClose(plat::CloseAction& Action) {
  FechaSplash();
  EsvaziaVariavelDoFormulario(this);
  plat::Form::formClose(Action);
}
