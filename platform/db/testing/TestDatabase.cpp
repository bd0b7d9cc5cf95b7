/*
 * Gives a test a private database file in a new temporary folder, either copied from the template
 * or created empty, with one connection open on it. Both constructors prepare the engine's lock
 * folder first, then make the folder, then connect. The object owns the folder, and a non-empty
 * dir_ is what marks that ownership.
 */
#include "platform/db/testing/TestDatabase.h"

#include "platform/db/testing/ForcedWrites.h"

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace plat::test {

namespace fs = std::filesystem;

void prepareEmbeddedEngine() {
  // A FIREBIRD_LOCK already in the environment wins, even an empty one.
  if (geteuid() == 0 || getenv("FIREBIRD_LOCK")) return;
  fs::path lock = fs::temp_directory_path() / ("norvane-fb-lock-" + std::to_string(getuid()));
  std::error_code ec;
  fs::create_directories(lock, ec);
  setenv("FIREBIRD_LOCK", lock.c_str(), 0);
}

fs::path makeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX inside pattern itself, so the string returned below is the real
  // folder name.
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  return pattern;
}

fs::path templateDatabase() {
  const char* t = getenv("NORVANE_TEMPLATE_DB");
#ifdef NORVANE_BUILD_TEMPLATE_DB
  // An empty variable counts as unset here and in the check below.
  if (!t || !*t) t = NORVANE_BUILD_TEMPLATE_DB;  // the template of the build tree this was built in
#endif
  if (!t || !*t) throw std::runtime_error("NORVANE_TEMPLATE_DB não está definido");
  fs::path p(t);
  if (!fs::exists(p)) throw std::runtime_error("Banco modelo não encontrado: " + p.string());
  return p;
}

namespace {
// Initialised with a constant, so it is ready before the initialiser of another source file sets
// it ahead of main.
bool forcedWritesForNew = false;

ConnectionOptions optionsFor(const fs::path& file) {
  ConnectionOptions o;
  o.location = file.string();
  o.user = "SYSDBA";
  return o;
}
}  // namespace

void setForcedWritesForNewDatabases(bool on) { forcedWritesForNew = on; }

TestDatabase::TestDatabase() {
  prepareEmbeddedEngine();
  // Looked up before the folder is made, so a missing template leaves no folder behind.
  fs::path tpl = templateDatabase();
  dir_ = makeTempFolder("norvane-db");
  file_ = dir_ / "norvane.fdb";
  fs::copy_file(tpl, file_);
  ConnectionOptions o = optionsFor(file_);
  o.forcedWrites = forcedWritesForNew;
  conn_ = Connection::attach(o);
}

TestDatabase::TestDatabase(EmptyTag) {
  prepareEmbeddedEngine();
  dir_ = makeTempFolder("norvane-db");
  file_ = dir_ / "empty.fdb";
  ConnectionOptions o = optionsFor(file_);
  o.forcedWrites = forcedWritesForNew;
  conn_ = Connection::create(o);
}

TestDatabase TestDatabase::empty() { return TestDatabase(EmptyTag{}); }

TestDatabase::TestDatabase(TestDatabase&& o) noexcept
    : dir_(std::move(o.dir_)), file_(std::move(o.file_)), conn_(std::move(o.conn_)) {
  // A moved-from path may keep its text; clearing it stops o's destructor from deleting the folder
  // this object now owns.
  o.dir_.clear();
}

TestDatabase::~TestDatabase() {
  conn_.close();
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

ConnectionOptions TestDatabase::options() const { return optionsFor(file_); }

void TestDatabase::reopen() {
  conn_.close();
  conn_ = Connection::attach(options());
}

}  // namespace plat::test
