/*
 * Makes backups of the database through Firebird's service manager, either from the configuration
 * window or automatically once a day on the chosen workstation. Both routes build a file name and
 * call GravaArquivoBackup, which streams the pieces from ExecutaBackup into a partial file and
 * then renames it. Failures travel up as EBackup, and the two callers show them to the user.
 * DTBCKUP in the GERAL row is written after a success by either route, so a manual backup also
 * counts as that day's automatic one. The window keeps its GERAL dataset in edit state so that its
 * controls can write to the fields.
 */
#include "norvane/core/UBackup.h"

#include <firebird/Interface.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "norvane/core/UBotoesSalvarCancelar.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/HostInfo.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitBox.h"

const QString MensagemErroIP = QStringLiteral("ERRO AO BUSCAR IP DESTA MÁQUINA !") + QChar(13) + QChar(13) +
                               QStringLiteral("O BACKUP AUTOMÁTICO NÃO FOI FEITO!");
const QString MensagemBackupSucesso = QStringLiteral("Copia De Segurança ExecuTada Com Sucesso!");
const QString MensagemCamposBackup =
    QStringLiteral("Preecha Todos os Campos! (Local de Gravação e Nome da Máquina)");
const QString MensagemBackupFalhou = QStringLiteral("A CÓPIA DE SEGURANÇA NÃO FOI FEITA!");
const QString MensagemBackupAutoFalhou = QStringLiteral("O BACKUP AUTOMÁTICO NÃO FOI FEITO!");
const QString MensagemEscolhaPastaBackup =
    QStringLiteral("Escolha o local do backup: a pasta onde a cópia de segurança será gravada.");
const QString AvisoArquivoDeBackup =
    QStringLiteral("A cópia é um arquivo de backup do banco de dados, não uma cópia do banco: para usá-la, "
                   "restaure-a com o serviço de backup do Firebird (gbak -c).");

// toStdString gives UTF-8, so the accents in the messages survive in the exception's text.
EBackup::EBackup(const QString& Motivo) : std::runtime_error(Motivo.toStdString()) {}

namespace {

const QString PrefixoBackup = QStringLiteral("NORVANE_");
const QString ExtensaoBackup = QStringLiteral(".GDB");

// An empty folder gives the bare name, which GravaArquivoBackup later refuses as relative; adding
// "/" would turn it into a path at the root.
QString JuntaPasta(const QString& Pasta, const QString& Nome) {
  if (Pasta.isEmpty() || Pasta.endsWith('/') || Pasta.endsWith('\\')) return Pasta + Nome;
  return Pasta + '/' + Nome;
}

// ---- The engine's backup service ---------------------------------------------------------------

QString TextoDoStatus(Firebird::IUtil* util, const Firebird::IStatus* status) {
  char texto[2048];
  // The interface takes a non-const status, hence the cast. The text is limited to the size of the
  // buffer.
  util->formatStatus(texto, sizeof texto, const_cast<Firebird::IStatus*>(status));
  return QString::fromUtf8(texto).trimmed();
}

// Where the service manager is and how the engine names the database: the embedded engine for a
// plain path, "host:service_mgr" and the server's own path for a server location.
struct LocalServico {
  std::string gerenciador;
  std::string banco;
  bool embarcado = true;
};

// The split is at the first colon, so colons in the server's own path survive:
// "srv:C:\dados\n.fdb" gives "srv:service_mgr" and "C:\dados\n.fdb".
LocalServico LocalDoServico(const plat::ConnectionOptions& o) {
  LocalServico l;
  if (plat::locationKind(o.location) == plat::LocationKind::Embedded) {
    l.gerenciador = "service_mgr";
    l.banco = o.location;
    return l;
  }
  const std::size_t doisPontos = o.location.find(':');
  l.gerenciador = o.location.substr(0, doisPontos) + ":service_mgr";
  l.banco = o.location.substr(doisPontos + 1);
  l.embarcado = false;
  return l;
}

// Runs one backup through the service manager with its output sent back to this program ("stdout"
// as the backup file) and hands every piece of the backup file to Grava, in order, until the end.
// The service's own error (a database that cannot be read) arrives with that reading; Grava
// returns false when it could not keep a piece, which ends the backup.
void ExecutaBackup(const plat::ConnectionOptions& o, const LocalServico& l,
                   const std::function<bool(const unsigned char*, unsigned)>& Grava) {
  Firebird::IMaster* master = Firebird::fb_get_master_interface();
  Firebird::IUtil* util = master->getUtilInterface();
  Firebird::IStatus* status = master->getStatus();
  // With this wrapper a failing call throws FbException, so the calls below need no checks of
  // their own.
  Firebird::ThrowStatusWrapper st(status);
  Firebird::IProvider* provedor = master->getDispatcher();
  Firebird::IService* servico = nullptr;
  Firebird::IXpbBuilder* anexo = nullptr;
  Firebird::IXpbBuilder* inicio = nullptr;
  // Failures are collected here and thrown at the very end, so that the interfaces are released on
  // every path first.
  QString erro;
  try {
    anexo = util->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
    anexo->insertString(&st, isc_spb_user_name, o.user.empty() ? "SYSDBA" : o.user.c_str());
    if (!o.password.empty()) anexo->insertString(&st, isc_spb_password, o.password.c_str());
    // Limits the embedded attachment to the engine plug-in, so the client does not go looking for
    // a server instead.
    if (l.embarcado) anexo->insertString(&st, isc_spb_config, "Providers=Engine12");
    servico = provedor->attachServiceManager(&st, l.gerenciador.c_str(), anexo->getBufferLength(&st),
                                             anexo->getBuffer(&st));

    inicio = util->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    // The action tag comes first because the arguments after it are read as belonging to that
    // action.
    inicio->insertTag(&st, isc_action_svc_backup);
    inicio->insertString(&st, isc_spb_dbname, l.banco.c_str());
    inicio->insertString(&st, isc_spb_bkp_file, "stdout");
    servico->start(&st, inicio->getBufferLength(&st), inicio->getBuffer(&st));

    const unsigned char pedido[] = {isc_info_svc_to_eof};
    // The reply gives the length of its data in two bytes, at most 65535; this buffer of 61440
    // bytes stays below that.
    std::vector<unsigned char> resposta(60 * 1024);
    // A round that brings neither data nor a marker asking for another query leaves mais false and
    // ends the loop. That is how the end of the backup is recognised.
    for (bool mais = true; mais && erro.isEmpty();) {
      servico->query(&st, 0, nullptr, sizeof pedido, pedido, unsigned(resposta.size()), resposta.data());
      mais = false;
      const unsigned char* p = resposta.data();
      const unsigned char* fim = p + resposta.size();
      while (p < fim && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item == isc_info_svc_to_eof && p + 2 <= fim) {
          // The length is stored low byte first: the bytes 0 and 4 give 0 | (4 << 8) = 1024.
          const unsigned tamanho = unsigned(p[0]) | (unsigned(p[1]) << 8);
          p += 2;
          if (p + tamanho > fim) break;
          if (tamanho > 0) {
            mais = true;
            if (!Grava(p, tamanho)) {
              // The break leaves the inner loop, and the text in erro stops the outer one.
              // GravaArquivoBackup replaces this general text with the file's own error.
              erro = QStringLiteral("A gravação do arquivo foi interrompida.");
              break;
            }
          }
          p += tamanho;
        } else if (item == isc_info_truncated || item == isc_info_data_not_ready || item == isc_info_svc_timeout) {
          mais = true;  // more to come: ask again
          break;
        } else {
          break;
        }
      }
    }
    // Detaching inside the try lets its error be reported like any other. Clearing the pointer
    // afterwards keeps the clean-up below from detaching a second time.
    servico->detach(&st);
    servico = nullptr;
  } catch (const Firebird::FbException& e) {
    // The text must be taken here, before the status interfaces are disposed of.
    erro = TextoDoStatus(util, e.getStatus());
  }
  // Still set when a call failed after the attachment was made. If the detach fails as well,
  // release gives up the reference, and the first error stays the one that is reported.
  if (servico) {
    try {
      servico->detach(&st);
    } catch (const Firebird::FbException&) {
      servico->release();
    }
  }
  // The two builders are null when the failure came before they were created.
  if (inicio) inicio->dispose();
  if (anexo) anexo->dispose();
  provedor->release();
  status->dispose();
  if (!erro.isEmpty()) throw EBackup(erro);
}

}  // namespace

// Shows the error itself and returns an empty text, so callers need no message of their own.
QString IPDaMaquina() {
  const QString ip = plat::HostIPv4();
  if (ip.isEmpty()) plat::ShowError(MensagemErroIP);
  return ip;
}

// Keeps letters (accented ones too), digits, blank, hyphen and underscore. Separators and dots go,
// so the typed text cannot change the folder or the extension: "loja 1/2.old" becomes "loja
// 12old".
QString TextoDoNomeBackup(const QString& Texto) {
  QString limpo;
  for (const QChar c : Texto)
    if (c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_') limpo += c;
  return limpo;
}

// On 5 March ComData gives "NORVANE_05_03_.GDB", ComTexto with "loja" gives "NORVANE_loja.GDB",
// and the plain choice gives "NORVANE_.GDB". Names can repeat (the date has no year), and a new
// backup then replaces the file of the same name.
QString NomeBackupManual(const QString& Pasta, TNomeBackup Opcao, const QString& Texto, const QDate& Dia) {
  QString nome = PrefixoBackup;
  if (Opcao == TNomeBackup::ComData)
    nome += Dia.toString(QStringLiteral("dd")) + '_' + Dia.toString(QStringLiteral("MM")) + '_';
  else if (Opcao == TNomeBackup::ComTexto)
    nome += TextoDoNomeBackup(Texto);
  return JuntaPasta(Pasta, nome + ExtensaoBackup);
}

// MM is the month and mm the minutes: 5 March 2024 at 14:07 gives "NORVANE_05_03_2024_14_07.GDB".
QString NomeBackupAutomatico(const QString& Pasta, const QDateTime& Momento) {
  return JuntaPasta(Pasta, PrefixoBackup + Momento.toString(QStringLiteral("dd_MM_yyyy_HH_mm")) + ExtensaoBackup);
}

// Either leaves a complete file under Destino or throws EBackup. An earlier backup of the same
// name stays untouched until the final rename.
void GravaArquivoBackup(const plat::ConnectionOptions& Banco, const QString& Destino) {
  if (Destino.isEmpty()) throw EBackup(QStringLiteral("O arquivo da cópia não foi informado."));
  // A name without its folder would land in whatever folder the program happens to run in.
  if (QFileInfo(Destino).isRelative())
    throw EBackup(QStringLiteral("O local da cópia não foi escolhido (%1): informe a pasta onde ela será gravada.")
                      .arg(Destino));
  // The backup comes back from the engine (embedded, or the server over the network) and is written
  // here, beside its final name; it takes that name only once it is complete and on disk.
  const QString destino = QFileInfo(Destino).absoluteFilePath();
  const QString parcial = destino + QStringLiteral(".parcial");
  // Clears what an interrupted run may have left behind.
  QFile::remove(parcial);
  QFile arquivo(parcial);
  // Builds the exception and leaves the throw to the caller. The reason is passed in as an
  // argument because it has to be read before close, which resets the file's error.
  auto falhaArquivo = [&](const QString& Motivo) {
    arquivo.close();
    QFile::remove(parcial);
    return EBackup(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, Motivo));
  };
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw falhaArquivo(arquivo.errorString());
  QString erroGravacao;
  try {
    ExecutaBackup(Banco, LocalDoServico(Banco), [&](const unsigned char* Dados, unsigned Tamanho) {
      // A short write counts as a failure too. The error is kept at once, and false tells
      // ExecutaBackup to stop.
      if (arquivo.write(reinterpret_cast<const char*>(Dados), qint64(Tamanho)) == qint64(Tamanho)) return true;
      erroGravacao = arquivo.errorString();
      return false;
    });
  } catch (const EBackup& e) {
    // Disk and engine failures both arrive as EBackup. A filled erroGravacao marks the disk, and
    // its message names the file; the engine's own message is passed on as it is.
    if (!erroGravacao.isEmpty()) throw falhaArquivo(erroGravacao);
    arquivo.close();
    QFile::remove(parcial);
    throw;
  }
  // flush hands Qt's buffer to the system and fsync then forces it to the disk, so the order
  // matters. Renaming before both could leave the final name on an incomplete file after a power
  // cut.
  if (!arquivo.flush()) throw falhaArquivo(arquivo.errorString());
  if (::fsync(arquivo.handle()) != 0) throw falhaArquivo(QString::fromLocal8Bit(std::strerror(errno)));
  arquivo.close();
  std::error_code ec;
  // Both names are in the same folder, so this is a plain rename without copying, and it replaces
  // an existing file of that name.
  std::filesystem::rename(QFile::encodeName(parcial).toStdString(), QFile::encodeName(destino).toStdString(), ec);
  if (ec) {
    QFile::remove(parcial);
    throw EBackup(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                      .arg(destino, QString::fromStdString(ec.message())));
  }
}

// Returns true when a backup was made and its date recorded; the other ways out return false. The
// address is looked up after the cheaper tests, so its error message appears only where the
// automatic backup is switched on and due.
bool BackupAutomatico(plat::ClientDataSet& Geral, const plat::ConnectionOptions& Banco) {
  if (!Geral.Active() || Geral.IsEmpty()) return false;
  if (Geral.FieldByName(QStringLiteral("ATIVABCKUPAUTO")).AsString() != QStringLiteral("S")) return false;
  const QDate hoje = plat::Clock::Date();
  const QDate ultimo = Geral.FieldByName(QStringLiteral("DTBCKUP")).AsDate();
  // An empty date lets the backup run. A date of today, or one in the future, holds it back.
  if (ultimo.isValid() && !(hoje > ultimo)) return false;
  const QString ip = IPDaMaquina();  // an address that cannot be found matches no workstation
  if (ip.isEmpty() || Geral.FieldByName(QStringLiteral("HOSTBCKUPAUTO")).AsString() != ip) return false;

  // With no folder stored, the name comes out relative and GravaArquivoBackup refuses it, which
  // shows the message below.
  const QString destino =
      NomeBackupAutomatico(Geral.FieldByName(QStringLiteral("LOCALBCKUPAUTO")).AsString(), plat::Clock::Now());
  try {
    GravaArquivoBackup(Banco, destino);
  } catch (const EBackup& e) {
    plat::ShowError(MensagemBackupAutoFalhou + QChar(13) + QChar(13) + e.Motivo());
    // DTBCKUP is left as it was, so the next call tries again.
    return false;
  }
  // The date is set once the file has its final name; set earlier, a failed backup would count as
  // done for the day.
  Geral.Edit();
  Geral.FieldByName(QStringLiteral("DTBCKUP")).SetAsDate(hoje);
  Geral.Post();
  GravaAlteracoes(Geral);
  return true;
}

// ---- TListaPastas -------------------------------------------------------------------------------

TListaPastas::TListaPastas(QWidget* parent)
    : QWidget(parent), modelo_(new QFileSystemModel(this)), arvore_(new QTreeView(this)) {
  modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  modelo_->setRootPath(QDir::rootPath());
  arvore_->setModel(modelo_);
  // Hides the columns after the name, so the tree shows folder names alone.
  for (int c = 1; c < modelo_->columnCount(); ++c) arvore_->hideColumn(c);
  arvore_->header()->hide();
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(arvore_);
  // The selection model is created by setModel, so this connection has to come after it. It
  // follows the current row, whether moved by mouse or keyboard, and stores the folder before
  // telling the listeners.
  connect(arvore_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& atual) {
            if (!atual.isValid()) return;
            pasta_ = modelo_->filePath(atual);
            emit pastaEscolhida(pasta_);
          });
}

// For a folder the model finds, setCurrentIndex may already store it and emit the signal through
// the connection above. The comparison below then avoids a second signal, and still covers a
// folder that is not found or is spelt differently, which is stored as given.
void TListaPastas::definePasta(const QString& Pasta) {
  const QModelIndex i = modelo_->index(Pasta);
  if (i.isValid()) {
    arvore_->setCurrentIndex(i);
    arvore_->scrollTo(i);
  }
  if (pasta_ != Pasta) {
    pasta_ = Pasta;
    emit pastaEscolhida(pasta_);
  }
}

// ---- TFrmconfBkup -------------------------------------------------------------------------------

namespace {

// The menu's "Configuração de Backup": the window on the main window's connection, owned by the
// main window, over which it opens centred (as every modal window does).
const TRegistroFormulario RegistroConfBkup("TFrmconfBkup", [] {
  // Without a main window the form gets no connection, and its constructor then falls back to
  // default options.
  return FrmPrincipal ? new TFrmconfBkup(&FrmPrincipal->DB_Norvane, FrmPrincipal) : new TFrmconfBkup(nullptr);
});

// The note beside a folder: what the file written there is.
QLabel* AvisoDoArquivo(QWidget* Pai, const QString& Nome) {
  auto* l = new QLabel(AvisoArquivoDeBackup, Pai);
  l->setObjectName(Nome);
  l->setWordWrap(true);
  return l;
}

}  // namespace

// Copies the connection's options, because the backup attaches to the service manager by itself
// and does not use the open connection.
TFrmconfBkup::TFrmconfBkup(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), banco_(Conexao ? Conexao->options() : plat::ConnectionOptions{}) {
  setObjectName(QStringLiteral("FrmconfBkup"));
  setCaption(QStringLiteral("Configuração Backup de Segurança"));
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setDefaultCloseAction(plat::CloseAction::Free);

  tb_geral_ = std::make_unique<plat::ClientDataSet>(Conexao, QStringLiteral("tb_geral"));
  tb_geral_->SetTable(QStringLiteral("GERAL"));
  tb_geral_->Open();
  // Puts the row in edit state before the bound controls are attached to it.
  editaGeral();
  fonte_ = new plat::DataSource(tb_geral_.get(), this);

  auto* layout = new QVBoxLayout(this);

  auto* gUltimo = new QGroupBox(QStringLiteral("Último Backup"), this);
  auto* lUltimo = new QVBoxLayout(gUltimo);
  Lb_data = new QLabel(gUltimo);
  Lb_data->setObjectName(QStringLiteral("Lb_data"));
  lUltimo->addWidget(Lb_data);
  layout->addWidget(gUltimo);

  CK_ATIVABCKUPAUTO = new QCheckBox(QStringLiteral("ATIVAR BACKUP AUTOMÁTICO"), this);
  CK_ATIVABCKUPAUTO->setObjectName(QStringLiteral("CK_ATIVABCKUPAUTO"));
  layout->addWidget(CK_ATIVABCKUPAUTO);

  GB_Configuracoes = new QGroupBox(QStringLiteral("Configurações"), this);
  GB_Configuracoes->setObjectName(QStringLiteral("GB_Configuracoes"));
  auto* lConf = new QGridLayout(GB_Configuracoes);
  lConf->addWidget(new QLabel(QStringLiteral("IP DA MÁQUINA ONDE O BACKUP SERÁ EFETIVADO:"), GB_Configuracoes), 0, 0);
  Edit_host = new plat::DBEdit(GB_Configuracoes);
  Edit_host->setObjectName(QStringLiteral("Edit_host"));
  Edit_host->setCharCase(plat::CharCase::Upper);
  Edit_host->setDataSource(fonte_);
  Edit_host->setDataField(QStringLiteral("HOSTBCKUPAUTO"));
  lConf->addWidget(Edit_host, 1, 0);
  lConf->addWidget(new QLabel(QStringLiteral("LOCAL ONDE O BKUP SERÁ GRAVADO:"), GB_Configuracoes), 2, 0);
  Edit_caminho = new plat::DBEdit(GB_Configuracoes);
  Edit_caminho->setObjectName(QStringLiteral("Edit_caminho"));
  // The path changes through the folder tree below, whose signal writes the field, so it cannot be
  // mistyped here.
  Edit_caminho->setReadOnly(true);
  Edit_caminho->setDataSource(fonte_);
  Edit_caminho->setDataField(QStringLiteral("LOCALBCKUPAUTO"));
  lConf->addWidget(Edit_caminho, 3, 0);
  DirLBox_bkpAuto = new TListaPastas(GB_Configuracoes);
  DirLBox_bkpAuto->setObjectName(QStringLiteral("DirLBox_bkpAuto"));
  lConf->addWidget(DirLBox_bkpAuto, 4, 0);
  Lb_arquivoAuto = AvisoDoArquivo(GB_Configuracoes, QStringLiteral("Lb_arquivoAuto"));
  lConf->addWidget(Lb_arquivoAuto, 5, 0);
  lConf->addWidget(new QLabel(QStringLiteral("(O Backup será feito toda dia que o sistema") + '\n' +
                                  QStringLiteral("Norvane for iniciado nestá máquina)"),
                              GB_Configuracoes),
                   6, 0);
  layout->addWidget(GB_Configuracoes);

  auto* gAgora = new QGroupBox(QStringLiteral("Efetuar Backup Agora"), this);
  auto* lAgora = new QVBoxLayout(gAgora);
  lAgora->addWidget(new QLabel(QStringLiteral("ESCOLHA O LOCAL DO BACKUP:"), gAgora));
  DirLBox_bkp = new TListaPastas(gAgora);
  DirLBox_bkp->setObjectName(QStringLiteral("DirLBox_bkp"));
  lAgora->addWidget(DirLBox_bkp);
  Lb_arquivo = AvisoDoArquivo(gAgora, QStringLiteral("Lb_arquivo"));
  lAgora->addWidget(Lb_arquivo);
  auto* gNome = new QGroupBox(QStringLiteral("Nome Backup"), gAgora);
  auto* lNome = new QVBoxLayout(gNome);
  RB_DATA = new QRadioButton(QStringLiteral("ADICONAR DATA AO NOME DO ARQUIVO"), gNome);
  RB_DATA->setObjectName(QStringLiteral("RB_DATA"));
  RB_TEXTO = new QRadioButton(QStringLiteral("ADICIONAR TEXTO AO NOME DO ARQUIVO"), gNome);
  RB_TEXTO->setObjectName(QStringLiteral("RB_TEXTO"));
  Edit_addtexto = new QLineEdit(gNome);
  Edit_addtexto->setObjectName(QStringLiteral("Edit_addtexto"));
  lNome->addWidget(RB_DATA);
  lNome->addWidget(RB_TEXTO);
  lNome->addWidget(Edit_addtexto);
  lAgora->addWidget(gNome);
  BT_EFETUAR = new QPushButton(QStringLiteral("EFETUAR BACKUP"), gAgora);
  BT_EFETUAR->setObjectName(QStringLiteral("BT_EFETUAR"));
  lAgora->addWidget(BT_EFETUAR);
  layout->addWidget(gAgora);

  const TBotoesSalvarCancelar botoes = CriaBotoesSalvarCancelar(this, layout);
  BT_SALVAR = botoes.Salvar;
  BT_CANCELAR = botoes.Cancelar;

  // Connected once the controls exist, with the check box still unticked; the stored setting is
  // applied later, by formActivate.
  connect(CK_ATIVABCKUPAUTO, &QCheckBox::toggled, this, &TFrmconfBkup::CK_ATIVABCKUPAUTOClick);
  connect(DirLBox_bkpAuto, &TListaPastas::pastaEscolhida, this, &TFrmconfBkup::DirLBox_bkpAutoChange);
  connect(BT_EFETUAR, &QPushButton::clicked, this, &TFrmconfBkup::BT_EFETUARClick);
  connect(BT_SALVAR, &QPushButton::clicked, this, &TFrmconfBkup::BT_SALVARClick);
  connect(BT_CANCELAR, &QPushButton::clicked, this, &TFrmconfBkup::BT_CANCELARClick);

  mostraData();
  // Stays disabled until formActivate finds the automatic backup switched on or the user ticks the
  // box.
  GB_Configuracoes->setEnabled(false);
  AplicaSkin(this);
}

TFrmconfBkup::~TFrmconfBkup() {
  // The data source is a child object and is deleted by the base class, after the member tb_geral_
  // is gone. Detaching it here keeps it from holding a destroyed dataset.
  if (fonte_) fonte_->setDataSet(nullptr);
}

// Called before field writes, since posting ends the edit state. Does nothing when the dataset is
// closed or already being edited.
void TFrmconfBkup::editaGeral() {
  if (tb_geral_->Active() && !EstaEditando(tb_geral_.get())) tb_geral_->Edit();
}

void TFrmconfBkup::mostraData() {
  const QDate d = tb_geral_->FieldByName(QStringLiteral("DTBCKUP")).AsDate();
  // Without a stored date the label shows its prefix alone.
  Lb_data->setText(QStringLiteral("    DATA: ") + (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString()));
}

void TFrmconfBkup::formActivate() {
  // A window can be activated many times. Without this flag, returning to it would apply the
  // stored setting again over what the user has changed since.
  if (ativado_) return;
  ativado_ = true;
  if (tb_geral_->FieldByName(QStringLiteral("ATIVABCKUPAUTO")).AsString() == QStringLiteral("S")) {
    GB_Configuracoes->setEnabled(true);
    // setChecked raises toggled only on a change, so a box that is already ticked needs the
    // handler called directly.
    if (CK_ATIVABCKUPAUTO->isChecked())
      CK_ATIVABCKUPAUTOClick(true);
    else
      CK_ATIVABCKUPAUTO->setChecked(true);  // raises the tick event
  } else {
    GB_Configuracoes->setEnabled(false);
  }
}

// Runs for the user's clicks and for the tick made by formActivate. With "S" stored, opening the
// window uses up the first tick and keeps HOSTBCKUPAUTO; unticking and ticking again then writes
// this computer's address.
void TFrmconfBkup::CK_ATIVABCKUPAUTOClick(bool Marcado) {
  editaGeral();
  if (Marcado) {
    tb_geral_->FieldByName(QStringLiteral("ATIVABCKUPAUTO")).SetAsString(QStringLiteral("S"));
    GB_Configuracoes->setEnabled(true);
    // The first tick of the form's life keeps the stored workstation; a later one makes this
    // computer the backup machine.
    if (primeiroTick_) tb_geral_->FieldByName(QStringLiteral("HOSTBCKUPAUTO")).SetAsString(IPDaMaquina());
  } else {
    tb_geral_->FieldByName(QStringLiteral("ATIVABCKUPAUTO")).SetAsString(QStringLiteral("N"));
    GB_Configuracoes->setEnabled(false);
  }
  // Set after an untick as well, so the next tick counts as a later one.
  primeiroTick_ = true;
}

// Writes to the dataset alone; the choice is stored when the row is posted.
void TFrmconfBkup::DirLBox_bkpAutoChange(const QString& Pasta) {
  editaGeral();
  tb_geral_->FieldByName(QStringLiteral("LOCALBCKUPAUTO")).SetAsString(Pasta);
}

void TFrmconfBkup::BT_EFETUARClick() {
  if (DirLBox_bkp->pasta().isEmpty()) {
    plat::ShowWarning(MensagemEscolhaPastaBackup);
    DirLBox_bkp->arvore()->setFocus();
    return;
  }
  // With neither button chosen the plain name is used. The typed text counts only for ComTexto.
  const TNomeBackup opcao = RB_DATA->isChecked()    ? TNomeBackup::ComData
                            : RB_TEXTO->isChecked() ? TNomeBackup::ComTexto
                                                    : TNomeBackup::Simples;
  const QString destino = NomeBackupManual(DirLBox_bkp->pasta(), opcao, Edit_addtexto->text(), plat::Clock::Date());
  {
    // The backup runs in this thread and blocks the window, so the box has to be on screen before
    // it starts. The enclosing block destroys it before the success message appears.
    plat::WaitBox espera(this);
    espera.setText(QStringLiteral("Aguarde ..."));
    espera.showNow();
    try {
      GravaArquivoBackup(banco_, destino);
    } catch (const EBackup& e) {
      // Closed first, so that it does not stay open beside the error message.
      espera.close();
      plat::ShowError(MensagemBackupFalhou + QChar(13) + QChar(13) + e.Motivo());
      return;
    }
  }
  // Reached only after the file is in place. The post covers the whole row, so configuration
  // changes still pending in the window are stored together with the date.
  editaGeral();
  tb_geral_->FieldByName(QStringLiteral("DTBCKUP")).SetAsDate(plat::Clock::Date());
  tb_geral_->Post();
  GravaAlteracoes(*tb_geral_);
  tb_geral_->Refresh();
  // Back to edit state, so the window can go on being used after the refresh.
  editaGeral();
  mostraData();
  plat::ShowInformation(MensagemBackupSucesso + QStringLiteral("\n\n") + QStringLiteral("Arquivo: ") +
                        QDir::toNativeSeparators(QFileInfo(destino).absoluteFilePath()));
}

void TFrmconfBkup::BT_SALVARClick() {
  // The folder and the machine are required only while the automatic backup is ticked; switched
  // off, they may stay empty.
  if (CK_ATIVABCKUPAUTO->isChecked() && (Edit_caminho->text().isEmpty() || Edit_host->text().isEmpty())) {
    plat::ShowInformation(MensagemCamposBackup);
    return;
  }
  editaGeral();
  tb_geral_->FieldByName(QStringLiteral("CDGERAL")).SetAsInteger(1);
  tb_geral_->Post();
  GravaAlteracoes(*tb_geral_);
  close();
}

void TFrmconfBkup::BT_CANCELARClick() {
  // Cancel drops the edit in progress, and CancelUpdates then drops changes already posted to the
  // dataset but not yet written. Both come before close, while the dataset is still open.
  if (EstaEditando(tb_geral_.get())) tb_geral_->Cancel();
  tb_geral_->CancelUpdates();
  close();
}

void TFrmconfBkup::formKeyDown(plat::FormKey& key) {
  if (key.isEscape()) {
    // Marks the key as dealt with, so Escape discards the changes exactly as the cancel button
    // does and goes no further.
    key.handled = true;
    BT_CANCELARClick();
  }
}

void TFrmconfBkup::formClose(plat::CloseAction& action) {
  // The bound controls let go of the dataset before it closes. Nothing is posted here, so closing
  // the window without the save button does not store a pending edit.
  if (fonte_) fonte_->setDataSet(nullptr);
  tb_geral_->Close();
  action = plat::CloseAction::Free;
}
