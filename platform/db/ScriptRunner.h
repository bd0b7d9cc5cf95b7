#pragma once
// Runs SQL scripts as written for the command-line tool: statements end with the terminator
// (";" until "SET TERM" changes it, e.g. "SET TERM ^ ;" around procedure bodies), comments
// ("-- ..." and "/* ... */") and quoted text are skipped when looking for the terminator.
// Every statement commits before the next one runs, so DDL is in force for the statements after
// it. "COMMIT", "SET SQL DIALECT", "SET NAMES" and "SET AUTODDL" are accepted and do nothing more.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace plat {

struct ScriptStatement {
  std::string sql;  // without its terminator; comments before it removed
  int line = 0;     // 1-based line where the statement begins
};

// Splits a script into statements; SET TERM lines are consumed. Throws DbError naming the line of
// an unterminated quote or comment.
std::vector<ScriptStatement> splitSqlScript(std::string_view text);

// The first failing statement of a script: what() reads "<script>, line <n>: <server message>".
class ScriptError : public DbError {
 public:
  ScriptError(const std::string& script, int line, const DbError& cause);
  const std::string& script() const { return script_; }
  int line() const { return line_; }

 private:
  std::string script_;
  int line_;
};

class ScriptRunner {
 public:
  explicit ScriptRunner(Connection& conn) : conn_(conn) {}
  // Runs every statement of the script; stops with ScriptError on the first error.
  void run(const std::string& scriptName, std::string_view text);
  // Reads a UTF-8 file and runs it, named by its file name.
  void runFile(const std::filesystem::path& file);

 private:
  Connection& conn_;
};

}  // namespace plat
