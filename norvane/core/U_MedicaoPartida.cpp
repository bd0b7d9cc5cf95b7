/*
 * Drives one measured start from inside the program and reports its moments over an inherited
 * socket. An application-wide event filter waits for the first paint of the login dialog, and
 * LoginMostrado then checks the database, reads the credentials and types them. The first paint of
 * the main window arms a connection to the event dispatcher, and Ociosa sends the last figures
 * when the loop goes idle. Encerra closes the channel on every ending, refused or complete, and
 * may run more than once.
 */
#include "norvane/core/U_MedicaoPartida.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "norvane/core/U_Login.h"
#include "norvane/core/U_Principal.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"

long long InstanteDaMedicao() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const QString MarcaBancoDeTeste = QStringLiteral("Norvane: banco de teste, sem dados de loja");

namespace {

const char* const kVariavel = "NORVANE_MEDE_PARTIDA";

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
long long StatusKb(const char* Campo) { return plat::bench::StatusBytes(Campo) / 1024; }

// The login and the password the benchmark wrote, one a line; false when they do not come within
// a few seconds.
bool LeCredenciais(int Canal, QString& Login, QString& Senha) {
  std::string lido;
  // The deadline is fixed once for the whole exchange, so bytes that trickle in cannot stretch the
  // wait: each poll below gets only the milliseconds that are left.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::count(lido.begin(), lido.end(), '\n') < 2) {
    const auto resta =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
    pollfd p{Canal, POLLIN, 0};
    if (resta <= 0 || ::poll(&p, 1, int(resta)) <= 0) break;
    char bloco[256];
    const ssize_t n = ::read(Canal, bloco, sizeof bloco);
    // Zero is the peer closing and a negative value an error; either way the line ends found so
    // far decide the result.
    if (n <= 0) break;
    lido.append(bloco, size_t(n));
    std::fill(std::begin(bloco), std::end(bloco), '\0');
  }
  const size_t fim1 = lido.find('\n');
  const size_t fim2 = fim1 == std::string::npos ? std::string::npos : lido.find('\n', fim1 + 1);
  // An empty login is refused, an empty password is not: "ana\n\n" gives fim1 = 3 and fim2 = 4, so
  // the password has length 4 - 3 - 1 = 0 and ok is true.
  const bool ok = fim2 != std::string::npos && fim1 > 0;
  if (ok) {
    Login = QString::fromUtf8(lido.data(), qsizetype(fim1));
    Senha = QString::fromUtf8(lido.data() + fim1 + 1, qsizetype(fim2 - fim1 - 1));
  }
  std::fill(lido.begin(), lido.end(), '\0');
  return ok;
}

}  // namespace

bool RecebeItensDaMedicao(int Canal, std::string& Lido, std::map<std::string, std::string>& Itens) {
  bool aberto = true;
  // The zero timeout makes poll only ask whether something is there, so the loop drains what has
  // arrived and leaves without waiting.
  for (pollfd p{Canal, POLLIN, 0}; ::poll(&p, 1, 0) > 0;) {
    char bloco[512];
    const ssize_t n = ::read(Canal, bloco, sizeof bloco);
    // End of stream or a read error; the lines already in Lido are still taken below before false
    // is returned.
    if (n <= 0) {
      aberto = false;
      break;
    }
    Lido.append(bloco, size_t(n));
  }
  // With Lido holding "login 12\nfim\nrs", Itens gets login -> "12" and fim -> "", and "rs" stays
  // for the next call.
  for (size_t fim; (fim = Lido.find('\n')) != std::string::npos; Lido.erase(0, fim + 1)) {
    const std::string linha = Lido.substr(0, fim);
    const size_t espaco = linha.find(' ');
    // Without a space espaco is npos and substr(0, npos) takes the whole line as the key; an item
    // that comes again replaces its earlier value.
    Itens[linha.substr(0, espaco)] = espaco == std::string::npos ? std::string() : linha.substr(espaco + 1);
  }
  return aberto;
}

bool EhBancoDeTeste(plat::Connection& Conexao) {
  // A closed or non-embedded connection is turned down here, before the query below is run on it.
  if (!Conexao.isOpen() || plat::locationKind(Conexao.options().location) != plat::LocationKind::Embedded) return false;
  return Conexao.scalar("SELECT RDB$DESCRIPTION FROM RDB$DATABASE").asString() == MarcaBancoDeTeste;
}

std::unique_ptr<TMedicaoPartida> TMedicaoPartida::DoAmbiente() {
  const QByteArray valor = qgetenv(kVariavel);
  qunsetenv(kVariavel);
  if (valor.isEmpty()) return nullptr;
  bool numero = false;
  const int canal = valor.toInt(&numero);
  struct stat st {};
  // Descriptors 0 to 2 are the standard streams and are refused even when one of them is a socket;
  // fstat fails for a number that is not open.
  if (!numero || canal <= STDERR_FILENO || ::fstat(canal, &st) != 0 || !S_ISSOCK(st.st_mode)) {
    std::fprintf(stderr, "%s não nomeia um socket herdado: partida normal\n", kVariavel);
    return nullptr;
  }
  return std::make_unique<TMedicaoPartida>(canal);
}

TMedicaoPartida::TMedicaoPartida(int Canal) : canal_(Canal) {
  // Not passed on to the programs this one starts (the updater, the backup).
  ::fcntl(canal_, F_SETFD, ::fcntl(canal_, F_GETFD) | FD_CLOEXEC);
  // A filter on the application object sees the events of the widgets of its thread, so neither
  // window needs code of its own for the measurement.
  qApp->installEventFilter(this);
}

TMedicaoPartida::~TMedicaoPartida() { Encerra(); }

void TMedicaoPartida::Escreve(const QByteArray& Linha) {
  if (canal_ < 0) return;
  const QByteArray l = Linha + '\n';
  // send may take part of a line, so the loop goes on from feito. With MSG_NOSIGNAL a peer that
  // has gone gives an error instead of SIGPIPE, and the rest of the line is dropped.
  for (qsizetype feito = 0; feito < l.size();) {
    const ssize_t n = ::send(canal_, l.constData() + feito, size_t(l.size() - feito), MSG_NOSIGNAL);
    if (n <= 0) return;
    feito += n;
  }
}

void TMedicaoPartida::Encerra() {
  // qApp is null once the application object is gone, which can be the case when the destructor
  // calls this.
  if (qApp) qApp->removeEventFilter(this);
  QObject::disconnect(ociosa_);
  if (canal_ >= 0) ::close(canal_);
  canal_ = -1;
}

bool TMedicaoPartida::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return false;
  QWidget* janela = w->window();
  if (!loginVisto_) {
    if (auto* login = qobject_cast<TFrm_Login*>(janela)) {
      // Set at once, so that a second paint before the timer fires does not queue LoginMostrado
      // again.
      loginVisto_ = true;
      // Once this paint is done.
      QTimer::singleShot(0, this, [this, l = QPointer<TFrm_Login>(login)] { LoginMostrado(l); });
      return false;
    }
  }
  if (!principalVista_ && FrmPrincipal && janela == FrmPrincipal) {
    principalVista_ = true;
    // The main window is up when the message loop, after its first paint, has nothing left to do.
    ociosa_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                      [this] { Ociosa(); });
  }
  return false;
}

void TMedicaoPartida::LoginMostrado(QPointer<TFrm_Login> Login) {
  const long long mostrado = InstanteDaMedicao();
  // The dialog may have been destroyed between its paint and this call.
  if (!Login) return;
  if (!FrmPrincipal || !EhBancoDeTeste(FrmPrincipal->DB_Norvane)) {
    recusada_ = true;
    Escreve("recusada banco que não é de teste");
    std::fprintf(stderr, "%s: o banco não é um banco de teste; nada foi digitado\n", kVariavel);
    Encerra();
    Login->close();  // as when the login is closed: the program ends
    return;
  }
  QString usuario, senha;
  if (!LeCredenciais(canal_, usuario, senha)) {
    recusada_ = true;
    Escreve("recusada sem login e senha");
    Encerra();
    Login->close();
    return;
  }
  // The moment was taken on entry, so the database check and the wait for the credentials are not
  // counted in it.
  Escreve("login " + QByteArray::number(mostrado));
  // As typed: the login, Enter, the password, Enter.
  Login->E_Usuario->setFocus();
  Login->E_Usuario->setText(usuario);
  Login->E_Senha->setFocus();
  Login->E_Senha->setText(senha);
  senha.fill(QLatin1Char('\0'));
  Escreve("enter " + QByteArray::number(InstanteDaMedicao()));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the login's handler for Enter has run by the
  // time the next moment is taken.
  QCoreApplication::sendEvent(Login->E_Senha, &enter);
  Escreve("conferida " + QByteArray::number(InstanteDaMedicao()));
}

void TMedicaoPartida::Ociosa() {
  // The clock is read first, so that the writes below do not count. The signal comes each time the
  // loop is about to wait; disconnecting keeps the report to one.
  const long long ociosa = InstanteDaMedicao();
  QObject::disconnect(ociosa_);
  Escreve("principal " + QByteArray::number(ociosa));
  Escreve("pico_kb " + QByteArray::number(StatusKb("VmHWM")));
  Escreve("rss_kb " + QByteArray::number(StatusKb("VmRSS")));
  Escreve("fim");
  Encerra();
  // Queued, so that the program is ended from the event loop and not from inside the dispatcher's
  // own signal.
  QTimer::singleShot(0, qApp, [] {
    if (FrmPrincipal) FrmPrincipal->EncerraPrograma();
  });
}
