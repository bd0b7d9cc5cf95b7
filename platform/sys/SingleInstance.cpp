#include "platform/sys/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SysError.h"
#include "platform/sys/UserFolder.h"

namespace plat {

namespace {
constexpr char kCloseMessage[] = "FECHAR\n";

QString userName() {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
  return user;
}
}  // namespace

QString SingleInstance::keyFor(const QString& programFolder) {
  const QString folder = QDir(programFolder).absolutePath();
  const QByteArray digest = QCryptographicHash::hash((userName() + '\n' + folder).toUtf8(),
                                                     QCryptographicHash::Sha256);
  return QStringLiteral("GlobalMutex-") + QString::fromLatin1(digest.toHex().left(16));
}

QString SingleInstance::defaultKey() { return keyFor(ProgramFolder()); }

QString SingleInstance::lockPath(const QString& key) { return UserFolder() + key + QStringLiteral(".lock"); }

QString SingleInstance::channelPath(const QString& key) { return UserFolder() + key; }

SingleInstance::SingleInstance(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lock_) lock_->unlock();
}

bool SingleInstance::acquire() {
  if (acquired_) return primary_;
  acquired_ = true;
  lock_ = std::make_unique<QLockFile>(lockPath(key_));
  lock_->setStaleLockTime(0);  // held for the life of the process; a dead holder's lock is stale
  if (!lock_->tryLock(0)) {
    lock_.reset();
    primary_ = false;
    return false;
  }
  primary_ = true;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  const QString channel = channelPath(key_);
  QLocalServer::removeServer(channel);  // a channel left behind by a program that died
  if (server_->listen(channel))
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
  return true;
}

void SingleInstance::onConnection() {
  while (QLocalSocket* s = server_->nextPendingConnection()) {
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
      while (s->canReadLine()) {
        if (s->readLine() == kCloseMessage) emit closeRequested();
      }
    });
  }
}

bool SingleInstance::isRunning(const QString& key) {
  // Only reads the lock: taking it to look would, for a moment, keep a program that is starting
  // from taking it itself. Without a folder of the user's own no instance of the user can hold it.
  QString path;
  try {
    path = lockPath(key);
  } catch (const SysError&) {
    return false;
  }
  QLockFile lock(path);
  qint64 pid = 0;
  QString host, app;
  if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0) return false;
  if (host != QSysInfo::machineHostName()) return true;  // another machine's holder: cannot tell
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool SingleInstance::requestClose(const QString& key, int timeoutMs) {
  QString channel;
  try {
    channel = channelPath(key);
  } catch (const SysError&) {
    return false;
  }
  QLocalSocket s;
  s.connectToServer(channel);
  if (!s.waitForConnected(timeoutMs)) return false;
  s.write(kCloseMessage);
  const bool sent = s.waitForBytesWritten(timeoutMs);
  s.disconnectFromServer();
  if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(timeoutMs);
  return sent;
}

}  // namespace plat
