#pragma once
// The single-instance guard of the program ("GlobalMutex"): one running program per program folder
// and user. The first instance holds a lock file and listens on a local channel; a second instance
// finds the lock held and ends after its warning. The channel also carries the updater's request to
// the running program to close ("please close"), in place of a message to its window. The lock and
// the channel live in the folder of the user's own (UserFolder, mode 0700): no other user can see,
// hold or pre-empt them.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

namespace plat {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The guard's name for a program folder (and the current user): "GlobalMutex-" and a digest.
  static QString keyFor(const QString& programFolder);
  // The name for ProgramFolder().
  static QString defaultKey();

  explicit SingleInstance(QString key = defaultKey(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // Takes the guard: true when this is the only instance (it then holds the lock and listens until
  // destroyed); false when another live instance holds it. Calling it again returns the same answer.
  // Throws SysError when the folder of the user's own cannot be had.
  bool acquire();
  bool isPrimary() const { return primary_; }
  const QString& key() const { return key_; }

  // Whether a live instance holds the guard of `key` (the updater's "is the program running").
  static bool isRunning(const QString& key);
  // Sends the close request to the instance holding `key`; true when it was delivered within
  // timeoutMs.
  static bool requestClose(const QString& key, int timeoutMs = 3000);

 signals:
  // The updater asked this program to close.
  void closeRequested();

 private:
  static QString lockPath(const QString& key);
  static QString channelPath(const QString& key);
  void onConnection();

  QString key_;
  bool acquired_ = false;
  bool primary_ = false;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace plat
