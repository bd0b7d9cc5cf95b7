#pragma once
// A Firebird server of the test's own: started on 127.0.0.1:3050 as the user firebird, over a fresh
// copy of the template database in a folder the server owns, and stopped (the folder removed) when
// the object goes. Clients connect as "localhost:" + path, so several attachments of one process
// work on one file (the embedded engine gives the file to one process only).
//
// It needs root (to start the server as its own user), the installed server and a free port 3050.
// Tests of several programs may run at once: a lock file keeps the port to one of them at a time,
// the others wait their turn.
//
//   std::string why;
//   server_ = plat::test::TestServer::start(why);
//   if (!server_) GTEST_SKIP() << why;
//   plat::Connection a = plat::Connection::attach(server_->options());
#include <filesystem>
#include <memory>
#include <string>

#include "platform/db/Connection.h"

namespace plat::test {

class TestServer {
 public:
  // The server, listening; nullptr with the reason in `whyNot` when this machine cannot run it
  // (not root, no server installed, no user firebird, the port taken by another program). A server
  // that does not come up throws std::runtime_error.
  static std::unique_ptr<TestServer> start(std::string& whyNot);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Options for one more attachment on the database through the server (SYSDBA, the password the
  // server was installed with: NORVANE_TEST_SYSDBA_PASSWORD, else "masterkey").
  ConnectionOptions options() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  TestServer() = default;
  void stop() noexcept;

  int lockFd_ = -1;
  long long pid_ = 0;
  std::filesystem::path dir_, file_;
};

}  // namespace plat::test
