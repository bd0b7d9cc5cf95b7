/*
 * Offers the electronic invoice actions for the invoice open in the invoice window: send, print,
 * export, e-mail, cancel, correct and look up on the state's portal. They share that window's
 * NfxNFe component, dataset and connection through nota_, so this form must not outlive it.
 * Sending and cancelling run inside ComEspera and report to the answer panel or a message box.
 * Print, export and e-mail first call carregaNotaGuardada, which refills the component from the
 * stored XML, and then use its first note. The e-mail's outcome arrives later, through a callback
 * queued to the window's thread.
 */
#include "norvane/invoicing/UNotaFiscalEditavel_EnviaNFE.h"

#include <QApplication>
#include <QDateTime>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "norvane/core/USplash.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/invoicing/UCartaCorrecao.h"
#include "norvane/invoicing/UEventosNFe.h"
#include "norvane/invoicing/UNotaFiscalEditavel.h"
#include "norvane/invoicing/UNotaFiscalSaida.h"
#include "norvane/invoicing/UPainelRespostasNFe.h"
#include "norvane/invoicing/URotaNFe.h"
#include "norvane/invoicing/USenhaNFe.h"
#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxNFeDANFERave.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Buttons stack in column 0, so linha alone sets their order. The object name repeats the member's
// name, which lets findChild reach the button.
QPushButton* Botao(QWidget* pai, QGridLayout* g, int linha, const char* nome, const QString& texto,
                   const QString& dica) {
  auto* b = new QPushButton(texto, pai);
  b->setObjectName(QString::fromLatin1(nome));
  b->setToolTip(dica);
  b->setFlat(true);
  g->addWidget(b, linha, 0);
  return b;
}

// A call to the authority behind the wait box; the box closes and the invoice window re-reads its
// lock however the call ends.
template <class F>
auto ComEspera(TFrmNotaFiscalEditavel& nota, F chamada) {
  // The result is held in r so that the box is closed before the caller shows a message about it;
  // chamada must therefore return a value. The bare throw passes an error on with its own type
  // after the same clean-up.
  MostraSplash(QStringLiteral("Conectando ..."));
  try {
    auto r = chamada();
    FechaSplash();
    nota.AtualizaBloqueio();
    return r;
  } catch (...) {
    FechaSplash();
    nota.AtualizaBloqueio();
    throw;
  }
}

}  // namespace

TFrmNotaFiscalEditavel_EnviaNFE::TFrmNotaFiscalEditavel_EnviaNFE(TFrmNotaFiscalEditavel& Nota, QWidget* parent)
    : plat::Form(parent), nota_(Nota) {
  setObjectName(QStringLiteral("FrmNotaFiscalEditavel_EnviaNFE"));
  setCaption(QStringLiteral("Opções Nota Fiscal Eletrônica"));
  // The form frees itself when closed, so a pointer kept past that point must be a QPointer, as in
  // the e-mail callback.
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* v = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(this);
  auto* gg = new QGridLayout(grupo);
  auto* numero = new plat::DBEdit(grupo);
  numero->setObjectName(QStringLiteral("Edt_NumNota"));
  numero->setDataSource(Nota.Dts_NotaSaida);
  numero->setDataField(QStringLiteral("NUMNOTA"));
  numero->setReadOnly(true);
  auto* nome = new plat::DBEdit(grupo);
  nome->setObjectName(QStringLiteral("Edt_Nome"));
  nome->setDataSource(Nota.Dts_NotaSaida);
  nome->setDataField(QStringLiteral("NOME"));
  nome->setReadOnly(true);
  gg->addWidget(numero, 0, 0);
  gg->addWidget(nome, 0, 1);
  v->addWidget(grupo);
  auto* botoes = new QGridLayout;
  Bt_EnviarNFE = Botao(this, botoes, 0, "Bt_EnviarNFE", QStringLiteral("&Enviar Nota Fiscal"), QStringLiteral("Envia NFE"));
  Bt_ImprimirDANFE = Botao(this, botoes, 1, "Bt_ImprimirDANFE", QStringLiteral("&Imprimir DANFE"),
                           QStringLiteral("Imprime DANFE da Nota Fiscal"));
  Bt_ExportarNFE = Botao(this, botoes, 2, "Bt_ExportarNFE", QStringLiteral("E&xportar XML da NFE"),
                         QStringLiteral("Exporta NFE para arquivo XML"));
  Bt_EnviarEmail = Botao(this, botoes, 3, "Bt_EnviarEmail", QStringLiteral("E&nviar por Email"),
                         QStringLiteral("Envia NFE para um email"));
  bt_Cancela_NFE = Botao(this, botoes, 4, "bt_Cancela_NFE", QStringLiteral("C&ancelar de NFE"), QStringLiteral("Cancela NFE"));
  Bt_CartaCorrecaoNFE = Botao(this, botoes, 5, "Bt_CartaCorrecaoNFE", QStringLiteral("&Carta de Correção"),
                              QStringLiteral("Consulta existência da NFE na Sefaz"));
  bt_sair = Botao(this, botoes, 6, "bt_sair", QStringLiteral("&Sair"), QStringLiteral("Fecha esta Janela "));
  v->addLayout(botoes);
  lb_ConsultaNfe = new QLabel(QStringLiteral("<a href=\"portal\">&gt;&gt; Consultar Nota Fiscal Sefaz</a>"), this);
  lb_ConsultaNfe->setObjectName(QStringLiteral("lb_ConsultaNfe"));
  lb_ConsultaNfe->setCursor(Qt::PointingHandCursor);
  lb_ConsultaNfe->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  v->addWidget(lb_ConsultaNfe);
  Pn_Respostas = new TPainelRespostasNFe(this);
  // These two only repeat the panel's own pointers; the panel owns the widgets.
  MemoResp = Pn_Respostas->MemoResp;
  WBResposta = Pn_Respostas->WBResposta;
  v->addWidget(Pn_Respostas);

  // The folder choice and the opening of an address are replaceable functions. An empty
  // EscolhePasta counts as a cancelled choice, and an empty AbreEndereco opens nothing.
  EscolhePasta = [this] {
    return QFileDialog::getExistingDirectory(this, QString(), QCoreApplication::applicationDirPath());
  };
  AbreEndereco = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };

  connect(Bt_EnviarNFE, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_EnviaNFE::Bt_EnviarNFEClick);
  connect(Bt_ImprimirDANFE, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_EnviaNFE::Bt_ImprimirDANFEClick);
  connect(Bt_ExportarNFE, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_EnviaNFE::Bt_ExportarNFEClick);
  connect(Bt_EnviarEmail, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_EnviaNFE::Bt_EnviarEmailClick);
  connect(bt_Cancela_NFE, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_EnviaNFE::bt_Cancela_NFEClick);
  connect(Bt_CartaCorrecaoNFE, &QPushButton::clicked, this, &TFrmNotaFiscalEditavel_EnviaNFE::Bt_CartaCorrecaoNFEClick);
  connect(bt_sair, &QPushButton::clicked, this, &QWidget::close);
  connect(lb_ConsultaNfe, &QLabel::linkActivated, this, &TFrmNotaFiscalEditavel_EnviaNFE::lb_ConsultaNfeClick);
  AplicaSkin(this);
}

TFrmNotaFiscalEditavel_EnviaNFE::~TFrmNotaFiscalEditavel_EnviaNFE() = default;

// ---- The answer panel

void TFrmNotaFiscalEditavel_EnviaNFE::LimpaResposta() { Pn_Respostas->LimpaResposta(); }

void TFrmNotaFiscalEditavel_EnviaNFE::MostraRespostaServidor() { Pn_Respostas->MostraRespostaServidor(); }

void TFrmNotaFiscalEditavel_EnviaNFE::RegistraResposta(const QString& Acao, const QStringList& Linhas,
                                                       const QString& Xml) {
  // The e-mail's line comes without an answer of the authority.
  Pn_Respostas->RegistraResposta(Linhas, Acao == QLatin1String("EMAIL") ? QString() : Xml);
}

// ---- Send

void TFrmNotaFiscalEditavel_EnviaNFE::Bt_EnviarNFEClick() {
  LimpaResposta();
  TRotaNFe rota(nota_.Nota(), nota_.NfxNFe(), nota_.Conexao());
  // The printout and the stock question come here, after the authorisation is stored.
  rota.ImprimeDepoisDeAutorizar = false;
  rota.PerguntaBaixa = false;
  // The lambda borrows rota by reference, which holds because ComEspera runs it before returning.
  const TRespostaNFe r = ComEspera(nota_, [&] { return rota.EnviaNFe(); });
  switch (r.Resultado) {
    case TResultadoNFe::Autorizada:
      // Without log lines there is no answer to show: only the message appears, and neither the
      // printout nor the stock question follows.
      if (r.Log.isEmpty()) {
        plat::ShowInformation(r.Mensagem);
        return;
      }
      RegistraResposta(QStringLiteral("ENVIAR"), r.Log, Q(nota_.NfxNFe().WebServices.RetRecepcao.RespostaXml));
      // Neither the printout nor the stock can undo the authorisation.
      try {
        // The printout reloads the invoice's XML from the database, so it depends on EnviaNFe
        // having stored the authorised one already.
        Bt_ImprimirDANFEClick();
      } catch (const std::exception& e) {
        plat::ShowWarning(QStringLiteral("NF-e autorizada, mas o DANFE não foi impresso: ") + QString::fromUtf8(e.what()));
      }
      // A Yes runs the same ConcluiImpressao as the paper invoice's print entry, but its result is
      // not used here, so the invoice window is not closed by it.
      if (plat::AskYesNo(PerguntaBaixaProdutos)) {
        BaixaPelaNFe = 1;
        nota_.Nota().ConcluiImpressao();
        BaixaPelaNFe = 0;
      }
      return;
    case TResultadoNFe::Denegada:
      RegistraResposta(QStringLiteral("ENVIAR"), r.Log);
      plat::ShowWarning(QStringLiteral("Uso da NF-e denegado: ") + r.Mensagem);
      return;
    case TResultadoNFe::Rejeitada:
      // The code fills %1 before the authority's text is joined on, so a percent sign in that text
      // is not taken for a placeholder.
      plat::ShowError(QStringLiteral("NF-e rejeitada (%1): ").arg(r.cStat) + r.Mensagem +
                      QStringLiteral("\rCorrija a nota e envie-a de novo; o número continua o mesmo."));
      return;
    case TResultadoNFe::Duplicidade:
      plat::ShowError(QStringLiteral("A autoridade já tem outra NF-e com este número (539), de chave ") +
                      r.ChaveAutoridade + QStringLiteral(".\r") + r.Mensagem);
      return;
    default:
      plat::ShowWarning(r.Mensagem);
      return;
  }
}

// ---- Print, export, e-mail

bool TFrmNotaFiscalEditavel_EnviaNFE::carregaNotaGuardada() {
  // Refills the component with the invoice as saved in NOTASAIDA, not with the fields now on
  // screen. A false return means that Items(0) must not be used.
  plat::Connection* c = &nota_.Conexao();
  const std::optional<plat::Record> r =
      c->queryOne("SELECT SITUACAONFE, XMLNFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C",
                  {{"C", nota_.Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsValue()}});
  // A missing row is treated as empty XML and ends in the same warning, so the lines after the
  // check may dereference r.
  const QString xml = r ? (*r)[1].asString() : QString();
  if (xml.trimmed().isEmpty()) {
    plat::ShowWarning(QStringLiteral("Esta nota ainda não tem NF-e gerada."));
    return false;
  }
  const QString s = (*r)[0].asString().trimmed();
  nfe::TNotasFiscais& notas = nota_.NfxNFe().NotasFiscais();
  // Callers take Items(0), so a note left over from an earlier action has to go before the stored
  // one is loaded.
  notas.Clear();
  notas.CarregarTexto(xml.toStdString(), false);
  if (notas.Count() == 0) return false;
  // "A" sets Confirmada alone, "C" sets Confirmada and NFeCancelada, and any other value sets
  // neither. Both flags are assigned on each load, so nothing carries over from the invoice loaded
  // before.
  notas.Items(0).Confirmada = s == QLatin1String("A") || s == QLatin1String("C");
  nota_.NfxNFeDANFERave->NFeCancelada = s == QLatin1String("C");
  return true;
}

// True means that the print call was made and returned. For a PDF from the Rave component it means
// more: the file must exist under the name the component gives for this note. Another DANFE
// component cannot be asked for that name, so its PDF counts as done.
bool TFrmNotaFiscalEditavel_EnviaNFE::Bt_ImprimirDANFEClick() {
  if (!carregaNotaGuardada()) return false;
  nfe::TNfxNFe& c = nota_.NfxNFe();
  nfe::NotaFiscal& n = c.NotasFiscais().Items(0);
  if (!c.DANFE()) return false;
  RegistroDPECNoDANFE(c, n);
  if (nota_.DANFEEmPDF) {
    c.DANFE()->ImprimirPDF(&n.NFe());
    if (auto* rave = dynamic_cast<nfe::TNfxNFeDANFERave*>(c.DANFE()))
      return QFile::exists(QString::fromStdString(rave->NomeArquivoPDF(n.NFe())));
    return true;
  }
  c.DANFE()->Imprimir(&n.NFe());
  return true;
}

void TFrmNotaFiscalEditavel_EnviaNFE::Bt_ExportarNFEClick() {
  // The folder is asked for first, so a cancelled choice leaves the component's loaded notes
  // untouched.
  const QString pasta = EscolhePasta ? EscolhePasta() : QString();
  if (pasta.isEmpty()) return;
  if (!carregaNotaGuardada()) return;
  plat::Connection* c = &nota_.Conexao();
  // The file gets the text exactly as stored, not XML rebuilt by the component; the loaded note
  // only supplies the key for the file name.
  const QString xml = c->scalar("SELECT XMLNFE FROM NOTASAIDA WHERE CDNOTASAIDA = :C",
                                {{"C", nota_.Tb_NotaSaida.FieldByName(QStringLiteral("CDNOTASAIDA")).AsValue()}})
                          .asString();
  const QString nome = QDir(pasta).filePath(Q(nfe::ChaveDaNota(nota_.NfxNFe().NotasFiscais().Items(0))) +
                                            QStringLiteral("-nfe.xml"));
  QFile f(nome);
  const QByteArray dados = xml.toUtf8();
  // The size is compared in bytes with the encoded array, since "ã" is one character but two bytes
  // in UTF-8. QFile buffers its writes, so the flush belongs to the test: a full disk may show
  // only there, and the success message must not come before it.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size() || !f.flush()) {
    plat::ShowError(QStringLiteral("Não foi possível gravar o arquivo ") + nome + QStringLiteral(": ") + f.errorString());
    return;
  }
  f.close();
  plat::ShowInformation(QStringLiteral("Arquivo Salvo com sucesso!\rLocal: ") + nome);
}

void TFrmNotaFiscalEditavel_EnviaNFE::Bt_EnviarEmailClick() {
  plat::Connection* c = &nota_.Conexao();
  const QString nome = nota_.Tb_NotaSaida.FieldByName(QStringLiteral("NOME")).AsString();
  // The address is looked up by the start of the name: "LOJA SUL" also finds "LOJA SUL FILIAL",
  // and the order by name puts the exact, shorter one first. It is only a proposal that the user
  // can overwrite.
  const QString proposta =
      c->scalar("SELECT FIRST 1 EMAIL FROM CLIENTE WHERE NOME LIKE :NOME ORDER BY NOME", {{"NOME", nome + QLatin1Char('%')}})
          .asString()
          .trimmed();
  const std::optional<QString> destino =
      plat::InputText(QStringLiteral("Enviar Email"), QStringLiteral("Email de destino"), proposta);
  // A cancelled prompt and a blank address both end here, before the component's notes are
  // replaced.
  if (!destino || destino->trimmed().isEmpty()) return;
  if (!carregaNotaGuardada()) return;
  // The numbers used with cfg below follow the order of these columns, so the list and the indexes
  // must change together.
  const std::optional<plat::Record> cfg = c->queryOne(
      "SELECT EMAIL_SERVSMTP, EMAIL_PORTA, EMAIL_USUARIO, EMAIL_SENHA, EMAIL_CONEXAO_SEGURA, EMAIL_ASSUNTO, "
      "EMAIL_MENSAGEM FROM CONFIGNFE WHERE CDCONF = 1");
  if (!cfg) {
    plat::ShowWarning(QStringLiteral("Configure o envio de email da NF-e primeiro."));
    return;
  }
  nfe::TEmailNFe email;
  email.HostSmtp = (*cfg)[0].asStdString();
  // A NULL port becomes an empty text, not "0".
  email.PortaSmtp = (*cfg)[1].isNull() ? std::string() : std::to_string((*cfg)[1].asInt());
  email.UsuarioSmtp = (*cfg)[2].asStdString();
  // The password is stored encrypted; if it cannot be deciphered, the reason is shown and no
  // e-mail is started.
  try {
    email.SenhaSmtp = DecifraSenhaNFe(*c, (*cfg)[3].asString(), QStringLiteral("EMAIL_SENHA"));
  } catch (const ESenhaNFe& e) {
    plat::ShowWarning(QString::fromUtf8(e.what()));
    return;
  }
  email.Remetente = email.UsuarioSmtp;
  email.Destinatario = destino->trimmed().toStdString();
  email.SSL = (*cfg)[4].asString().trimmed() == QLatin1String("S");
  email.Assunto = (*cfg)[5].asStdString();
  std::vector<std::string> linhas;
  // The pair "\r\n" stands first in the pattern so that it counts as one break: "A\r\nB" gives two
  // lines, whereas matching "\n" or "\r" first would put an empty line between them.
  for (const QString& l : (*cfg)[6].asString().split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
    linhas.push_back(l.toStdString());
  email.Mensagem = linhas;
  email.EnviaPDF = true;
  email.TLS = true;
  email.UsarThread = true;
  // The outcome comes back on the mail thread; it is shown here, on the window's thread, and the
  // success line only when the e-mail was sent.
  QPointer<TFrmNotaFiscalEditavel_EnviaNFE> janela(this);
  // The handler touches no widget and only queues the work. It copies r into the inner lambda,
  // because the reference is good only while the handler runs.
  nota_.NfxNFe().OnEmailConcluido = [janela](const nfe::TResultadoEmail& r) {
    QMetaObject::invokeMethod(
        qApp,
        [janela, r] {
          // The call is queued on qApp, not on this form, so a failure that is already queued is
          // still shown after the form has closed. Success needs the form's panel and is dropped
          // when the QPointer has become null.
          if (!r.Enviado) {
            plat::ShowError(QString::fromStdString(r.Erro));
            return;
          }
          if (!janela) return;
          janela->LimpaResposta();
          janela->RegistraResposta(QStringLiteral("EMAIL"), {QStringLiteral("-> Email enviado com sucesso!")});
        },
        Qt::QueuedConnection);
  };
  // The mail starts only after the handler is in place, so its outcome cannot come too early to be
  // seen.
  nota_.NfxNFe().NotasFiscais().Items(0).MandarEmail(email);
}

// ---- Cancel, correction letter, portal

void TFrmNotaFiscalEditavel_EnviaNFE::bt_Cancela_NFEClick() {
  // The minimum of 15 characters is only the prompt's text here; the justification goes to
  // CancelaNFe as typed.
  const std::optional<QString> justificativa =
      plat::InputText(QStringLiteral("WebServices Cancelamento"), QStringLiteral("Justificativa (Min. 15 caracteries)"));
  if (!justificativa) return;
  LimpaResposta();
  const TRespostaEventoNFe r = ComEspera(
      nota_, [&] { return CancelaNFe(nota_.Nota(), nota_.NfxNFe(), nota_.Conexao(), *justificativa); });
  switch (r.Resultado) {
    case TResultadoEventoNFe::Registrado: {
      // The event list may be empty, so the count is tested before the first answer is read;
      // without an event the panel gets its lines and no XML.
      const auto& eventos = nota_.NfxNFe().EventoNFe.evento;
      RegistraResposta(QStringLiteral("CANCELAR"), r.Log,
                       eventos.Count() > 0 ? Q(eventos[0].retEvento.XML) : QString());
      nota_.NfxNFeDANFERave->NFeCancelada = true;
      // The reprint loads the saved invoice again and sets NFeCancelada from SITUACAONFE, so what
      // is printed follows the stored "C" and not just the flag set above.
      Bt_ImprimirDANFEClick();
      return;
    }
    case TResultadoEventoNFe::Recusado:
      plat::ShowError(r.Mensagem);
      return;
    default:
      plat::ShowWarning(r.Mensagem);
      return;
  }
}

void TFrmNotaFiscalEditavel_EnviaNFE::Bt_CartaCorrecaoNFEClick() {
  auto* w = new TFrmCartaCorrecao(nota_);
  plat::ShowModal(w);
}

void TFrmNotaFiscalEditavel_EnviaNFE::lb_ConsultaNfeClick() {
  plat::Connection* c = &nota_.Conexao();
  // The state is trimmed and put in capitals to match the key of PORTALNFE: " sp" looks up "SP". A
  // state without a row, or with a blank host, gets the message instead of a page.
  const QString uf = c->scalar("SELECT FIRST 1 UF FROM EMPRESA").asString().trimmed().toUpper();
  const QString host = c->scalar("SELECT HOST FROM PORTALNFE WHERE UF = :U", {{"U", uf}}).asString().trimmed();
  if (host.isEmpty()) {
    plat::ShowInformation(QStringLiteral("O portal da NF-e do estado %1 não está cadastrado.").arg(uf));
    return;
  }
  if (AbreEndereco)
    AbreEndereco(QStringLiteral("https://") + host +
                 QStringLiteral("/servicos/nfe/Modulos/Geral/NFENC_login.aspx?tela=emitente"));
}

void TFrmNotaFiscalEditavel_EnviaNFE::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

void TFrmNotaFiscalEditavel_EnviaNFE::formClose(plat::CloseAction& Action) {
  FechaSplash();
  // The component belongs to the invoice window and lives on after this form, so the handler is
  // taken off it here. An outcome already queued by then is covered by the QPointer test.
  nota_.NfxNFe().OnEmailConcluido = nullptr;
  plat::Form::formClose(Action);
}
