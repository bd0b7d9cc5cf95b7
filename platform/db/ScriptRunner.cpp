/*
 * Cuts a SQL script into statements in one pass over the text and then sends them to the
 * connection in script order. splitSqlScript() finishes before run() executes anything, so an
 * unterminated quote or comment at the end of a script stops it with no statement executed. A
 * DbError from either step leaves run() as a ScriptError carrying the script's name.
 */
#include "platform/db/ScriptRunner.h"

#include "platform/db/SqlText.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace plat {

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string upperWords(std::string_view s, std::size_t maxWords) {
  // The first words of a statement, upper case, single-spaced: "SET TERM ^".
  std::string out;
  std::size_t words = 0, i = 0;
  while (i < s.size() && words < maxWords) {
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i >= s.size()) break;
    if (!out.empty()) out.push_back(' ');
    while (i < s.size() && !isSpace(s[i])) out.push_back(char(std::toupper(static_cast<unsigned char>(s[i++]))));
    ++words;
  }
  return out;
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Statements of the command-line tool that set its own state: nothing to send to the server.
bool isToolCommand(std::string_view sql) {
  // Three words are enough for the longest prefix, "SET SQL DIALECT"; COMMIT is compared whole, so
  // "COMMIT RETAIN" still goes to the server.
  std::string w = upperWords(sql, 3);
  return w == "COMMIT" || w == "COMMIT WORK" || w.rfind("SET SQL DIALECT", 0) == 0 || w.rfind("SET NAMES", 0) == 0 ||
         w.rfind("SET AUTODDL", 0) == 0 || w.rfind("SET ECHO", 0) == 0 || w.rfind("SET BAIL", 0) == 0 ||
         w.rfind("SET WARNINGS", 0) == 0 || w.rfind("SET LIST", 0) == 0;
}

}  // namespace

std::vector<ScriptStatement> splitSqlScript(std::string_view text) {
  std::vector<ScriptStatement> out;
  std::string term = ";";
  std::string cur;
  int line = 1;
  int startLine = 0;  // line of the statement's first character that is not blank or comment
  const std::size_t n = text.size();
  std::size_t i = 0;

  auto finish = [&] {
    std::string sql = trimmed(cur);
    cur.clear();
    if (sql.empty()) return;
    std::string w = upperWords(sql, 3);
    // The second test lets only a statement of exactly three words change the terminator. "SET
    // TERM ^ ;" ends at the old ";", leaving "SET TERM ^", and substr(9) gives "^".
    if (w.rfind("SET TERM ", 0) == 0 && upperWords(sql, 4) == w) {
      term = w.substr(9);
      return;
    }
    out.push_back({std::move(sql), startLine});
    startLine = 0;
  };

  // Moves past text[i, j) counting its lines; keep: it belongs to the statement.
  auto consume = [&](std::size_t j, bool keep) {
    std::string_view part = text.substr(i, j - i);
    for (char ch : part)
      if (ch == '\n') ++line;
    if (keep) cur.append(part);
    i = j;
  };

  while (i < n) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      if (startLine) cur.push_back(c);
      ++i;
      continue;
    }
    // Comments are tested before the terminator, so a ";" inside one does not end the statement.
    // The line counter still holds the comment's first line when the error is thrown, since
    // consume() has not run.
    if (startsSqlComment(text, i)) {
      std::size_t j = skipSqlComment(text, i);
      if (j == std::string_view::npos) throw DbError("Comentário não terminado, linha " + std::to_string(line));
      consume(j, startLine != 0);
      continue;
    }
    if (!startLine && isSpace(c)) {
      ++i;
      continue;
    }
    if (text.compare(i, term.size(), term) == 0) {
      if (!startLine) startLine = line;
      finish();
      startLine = 0;
      i += term.size();
      continue;
    }
    if (!startLine) startLine = line;
    // A quoted part is copied in one step, so the ";" in 'a;b' is not compared with the
    // terminator.
    if (c == '\'' || c == '"') {
      std::size_t j = skipSqlQuoted(text, i);
      if (j == std::string_view::npos) throw DbError("Texto entre aspas não terminado, linha " + std::to_string(line));
      consume(j, true);
      continue;
    }
    cur.push_back(c);
    ++i;
  }
  // The last statement may lack its terminator.
  if (startLine) finish();
  return out;
}

ScriptError::ScriptError(const std::string& script, int line, const DbError& cause)
    : DbError(script + ", linha " + std::to_string(line) + ": " + cause.what(), cause.sqlCode(), cause.gdsCodes()),
      script_(script),
      line_(line) {}

void ScriptRunner::run(const std::string& scriptName, std::string_view text) {
  std::vector<ScriptStatement> statements;
  try {
    statements = splitSqlScript(text);
  } catch (const DbError& e) {
    // No statement has run yet, so line() is 0; the splitter's own message names the line.
    throw ScriptError(scriptName, 0, e);
  }
  for (const ScriptStatement& s : statements) {
    if (isToolCommand(s.sql)) continue;
    try {
      conn_.executeRaw(s.sql);
    } catch (const DbError& e) {
      throw ScriptError(scriptName, s.line, e);
    }
  }
}

void ScriptRunner::runFile(const std::filesystem::path& file) {
  // Binary mode hands the bytes over unchanged; the "\r" of Windows line ends counts as blank in
  // isSpace().
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DbError("Não foi possível ler o script " + file.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  run(file.filename().string(), ss.str());
}

}  // namespace plat
