/*
 * Runs a real Firebird server as a child process on a private copy of the template, so that
 * several connections can share one file. start() checks the machine, takes the port lock,
 * prepares the folder, forks the server and polls until the port answers. Each resource goes into
 * the TestServer as soon as it is obtained, so any early return or exception after that is cleaned
 * up by the destructor through stop().
 */
#include "platform/db/testing/TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/db/testing/TestDatabase.h"

namespace plat::test {

namespace fs = std::filesystem;

namespace {

// Firebird's default port; options() names none in its location, so clients look for the server
// here.
constexpr int kPort = 3050;
const char* const kServer = "/usr/sbin/firebird";
// Held while a test's server runs: the port is one server's at a time, whatever program runs it.
const char* const kPortLock = "/tmp/norvane-test-firebird-3050.lock";

bool portAnswers(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// The temporary folder is created for its owner alone, so the folder itself must change hands as
// well as its contents.
void chownTree(const fs::path& p, uid_t uid, gid_t gid) {
  if (chown(p.c_str(), uid, gid) != 0) throw std::system_error(errno, std::generic_category(), "chown " + p.string());
  if (fs::is_directory(p))
    for (const auto& e : fs::directory_iterator(p)) chownTree(e.path(), uid, gid);
}

std::string envOr(const char* name, const char* dflt) {
  const char* v = getenv(name);
  return v && *v ? v : dflt;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::unique_ptr<TestServer> TestServer::start(std::string& whyNot) {
  if (geteuid() != 0) {
    whyNot = "starting the Firebird server needs root";
    return nullptr;
  }
  if (!fs::exists(kServer)) {
    whyNot = std::string(kServer) + " is not installed";
    return nullptr;
  }
  passwd* pw = getpwnam("firebird");
  if (!pw) {
    whyNot = "there is no user firebird";
    return nullptr;
  }
  const uid_t uid = pw->pw_uid;
  const gid_t gid = pw->pw_gid;

  std::unique_ptr<TestServer> s(new TestServer);
  // O_CLOEXEC keeps the descriptor out of the server program; an inherited copy would hold the
  // lock for as long as that server ran.
  s->lockFd_ = open(kPortLock, O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  if (s->lockFd_ < 0) throw std::system_error(errno, std::generic_category(), kPortLock);
  // Blocks until the current holder lets go; a signal that interrupts the wait only starts it
  // again.
  while (flock(s->lockFd_, LOCK_EX) != 0)
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "flock");
  // Asked only under the lock, when no other test's server should be running, so an answer means a
  // foreign program. Returning destroys s, which releases the lock.
  if (portAnswers(kPort)) {
    whyNot = "port 3050 is taken by another program";
    return nullptr;
  }

  // The server only opens databases it owns: a folder of its own with a copy of the template.
  s->dir_ = makeTempFolder("norvane-srv");
  s->file_ = s->dir_ / "norvane.fdb";
  fs::copy_file(templateDatabase(), s->file_);
  fs::create_directory(s->dir_ / "lock");
  chownTree(s->dir_, uid, gid);
  const fs::path log = s->dir_ / "server.log";
  const std::string lockDir = (s->dir_ / "lock").string();

  const pid_t pid = fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    // the child: the server's own user, its lock folder, its output in the log
    const int out = open(log.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    setenv("FIREBIRD_LOCK", lockDir.c_str(), 1);
    // Groups go first: after setuid the process no longer has the right to change them.
    if (initgroups("firebird", gid) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    execl(kServer, kServer, static_cast<char*>(nullptr));
    // _exit skips the exit handlers and buffered output copied from the parent test program.
    _exit(127);
  }
  s->pid_ = pid;
  // Up to 200 tries 50 ms apart, about 10 seconds, ended early if the child exits.
  for (int i = 0; i < 200 && !portAnswers(kPort); ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // The child is already reaped, so stop() must not signal a pid the system may reuse.
      s->pid_ = 0;
      throw std::runtime_error("the server stopped: " + readFile(log));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!portAnswers(kPort)) throw std::runtime_error("the server does not listen on 127.0.0.1:3050");
  return s;
}

TestServer::~TestServer() { stop(); }

// Also runs on a half-started object: pid 0, an empty dir_ and descriptor -1 each mean nothing to
// release. The order matters: the server ends before its folder is removed, and the lock goes last
// so the next test finds the port free.
void TestServer::stop() noexcept {
  if (pid_ > 0) {
    const pid_t pid = pid_t(pid_);
    kill(pid, SIGTERM);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      int status = 0;
      gone = waitpid(pid, &status, WNOHANG) == pid;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!gone) {
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    pid_ = 0;
  }
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    dir_.clear();
  }
  if (lockFd_ >= 0) {
    close(lockFd_);  // lets the next test's server take the port
    lockFd_ = -1;
  }
}

ConnectionOptions TestServer::options() const {
  ConnectionOptions o;
  o.location = "localhost:" + file_.string();
  o.user = "SYSDBA";
  // the password the package was installed with (Debian preseed)
  o.password = envOr("NORVANE_TEST_SYSDBA_PASSWORD", "masterkey");
  return o;
}

}  // namespace plat::test
