// The same layer against a Firebird server: the test starts the server on 127.0.0.1 itself,
// connects as "localhost:" + path and stops it. It needs root (to start the server as its own user)
// and a free port 3050; otherwise it is skipped.
#include <gtest/gtest.h>

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestServer.h"

namespace plat {
namespace {

class ServerModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    server_ = test::TestServer::start(whyNot);
    if (!server_) GTEST_SKIP() << whyNot;
  }

  ConnectionOptions options() const { return server_->options(); }

  std::unique_ptr<test::TestServer> server_;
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
