#pragma once
// A database of its own for one test: a fresh copy of the template database (built from database/
// by the build, found through NORVANE_TEMPLATE_DB) in a new temporary folder, with a connection
// open on it. The folder is removed when the object goes.
#include <filesystem>
#include <string>

#include "platform/db/Connection.h"

namespace plat::test {

class TestDatabase {
 public:
  // A copy of the template database: NORVANE_TEMPLATE_DB, else the template of the build tree
  // (throws std::runtime_error when it is missing).
  TestDatabase();
  // An empty database (no tables), created in the temporary folder.
  static TestDatabase empty();

  TestDatabase(TestDatabase&&) noexcept;
  TestDatabase& operator=(TestDatabase&&) = delete;
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  ~TestDatabase();

  Connection& connection() { return conn_; }
  Connection& operator*() { return conn_; }
  Connection* operator->() { return &conn_; }
  const std::filesystem::path& path() const { return file_; }
  const std::filesystem::path& folder() const { return dir_; }
  // Options for opening another connection on the same file.
  ConnectionOptions options() const;

  // Closes and reopens the connection (to see what was really stored).
  void reopen();

 private:
  struct EmptyTag {};
  explicit TestDatabase(EmptyTag);
  std::filesystem::path dir_;
  std::filesystem::path file_;
  Connection conn_;
};

// Makes the embedded engine usable by this process: sets FIREBIRD_LOCK to a writable folder when
// not root and it is unset. Called by TestDatabase; harmless to call again.
void prepareEmbeddedEngine();
// A new empty temporary folder (under TMPDIR or /tmp).
std::filesystem::path makeTempFolder(const std::string& prefix);
// The template database file (NORVANE_TEMPLATE_DB, else the build tree's).
std::filesystem::path templateDatabase();

}  // namespace plat::test
