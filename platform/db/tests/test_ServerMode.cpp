// The same layer against a Firebird server: the test starts the server on 127.0.0.1 itself,
// connects as "localhost:" + path and stops it. It needs root (to start the server as its own user)
// and a free port 3050; otherwise it is skipped. One test case, so parallel runs do not race for
// the port.
#include <gtest/gtest.h>

#include <QProcess>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

bool portAnswers(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(std::uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

void chownTree(const fs::path& p, uid_t uid, gid_t gid) {
  ASSERT_EQ(chown(p.c_str(), uid, gid), 0) << p;
  if (fs::is_directory(p))
    for (const auto& e : fs::directory_iterator(p)) chownTree(e.path(), uid, gid);
}

std::string envOr(const char* name, const char* dflt) {
  const char* v = getenv(name);
  return v && *v ? v : dflt;
}

class ServerModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "starting the Firebird server needs root";
    if (!fs::exists("/usr/sbin/firebird")) GTEST_SKIP() << "/usr/sbin/firebird is not installed";
    passwd* pw = getpwnam("firebird");
    if (!pw) GTEST_SKIP() << "there is no user firebird";
    if (portAnswers(3050)) GTEST_SKIP() << "port 3050 is taken by another program";

    // The server only opens databases it owns: a folder of its own with a copy of the template.
    dir_ = test::makeTempFolder("norvane-srv");
    file_ = dir_ / "norvane.fdb";
    fs::copy_file(test::templateDatabase(), file_);
    fs::create_directory(dir_ / "lock");
    chownTree(dir_, pw->pw_uid, pw->pw_gid);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", QString::fromStdString((dir_ / "lock").string()));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start("setpriv", {"--reuid=firebird", "--regid=firebird", "--init-groups", "/usr/sbin/firebird"});
    ASSERT_TRUE(server_.waitForStarted(5000)) << server_.errorString().toStdString();
    for (int i = 0; i < 200 && !portAnswers(3050); ++i) {
      ASSERT_EQ(server_.state(), QProcess::Running) << "the server stopped: " << server_.readAll().toStdString();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(portAnswers(3050)) << "the server does not listen on 127.0.0.1:3050";
  }

  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      kill(pid_t(server_.processId()), SIGTERM);
      if (!server_.waitForFinished(10000)) server_.kill();
      server_.waitForFinished(2000);
    }
    if (!dir_.empty()) {
      std::error_code ec;
      fs::remove_all(dir_, ec);
    }
  }

  ConnectionOptions options() const {
    ConnectionOptions o;
    o.location = "localhost:" + file_.string();
    o.user = "SYSDBA";
    // the password the package was installed with (Debian preseed)
    o.password = envOr("NORVANE_TEST_SYSDBA_PASSWORD", "masterkey");
    return o;
  }

  fs::path dir_, file_;
  QProcess server_;
};

TEST_F(ServerModeTest, ConnectsThroughTheServerAndRunsStatements) {
  Connection conn = Connection::attach(options());
  EXPECT_EQ(conn.kind(), LocationKind::Server);
  EXPECT_EQ(conn.scalar("SELECT TEMA FROM SKIN WHERE TEMA = :PTEMA", {{"PTEMA", "AZUL"}}).asString(), "AZUL");
  {
    TransactionScope scope(conn);
    conn.execute("UPDATE GERAL SET LOCALSISTEMA = :L", {{"L", QString::fromUtf8("/srv/instalação")}});
    scope.commit();
  }
  EXPECT_EQ(conn.scalar("SELECT LOCALSISTEMA FROM GERAL").asString(), QString::fromUtf8("/srv/instalação"));
  // several attachments on one file: what the embedded engine gives one process only
  Connection second = Connection::attach(options());
  EXPECT_EQ(second.scalar("SELECT COUNT(*) FROM GERAL").asInt(), 1);

  // the server checks the password (one server start for both checks: tests may run in parallel)
  ConnectionOptions o = options();
  o.password = "nao-e-a-senha";
  try {
    Connection::attach(o);
    FAIL() << "attached with a wrong password";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace plat
