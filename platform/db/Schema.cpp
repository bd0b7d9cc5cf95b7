/*
 * Brings a database up to date from folders of numbered scripts. The folder is first listed and
 * ordered, then one shared routine compares it with a record table, runs what is not recorded and
 * records each script after it ran. Schema and base data take this same path with different
 * folders and tables, so their numbers never mix. Creating a database does both on a fresh
 * connection and removes an embedded file if a step fails.
 */
#include "platform/db/Schema.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/db/ScriptRunner.h"
#include "platform/db/Statement.h"

namespace plat {

namespace fs = std::filesystem;

std::vector<SchemaScript> listSchemaScripts(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw DbError("Pasta de scripts não encontrada: " + folder.string());
  // The map sorts by number, not by text, so "9_a.sql" comes before "010_b.sql", and it exposes
  // duplicates: "10_a.sql" and "010_b.sql" are both 10 and are refused.
  std::map<int, SchemaScript> byVersion;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::string name = e.path().filename().string();
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".sql") continue;
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    // Files that do not fit the name pattern are skipped silently. Nine digits at most keep
    // std::stoi in range: 999999999 fits a 32-bit int, while ten digits may not.
    if (digits == 0 || digits > 9 || digits >= name.size() || name[digits] != '_') continue;
    int version = std::stoi(name.substr(0, digits));
    if (version <= 0) continue;
    auto [it, fresh] = byVersion.emplace(version, SchemaScript{version, name, e.path()});
    if (!fresh) throw DbError("Dois scripts com o mesmo número: " + it->second.name + " e " + name);
  }
  std::vector<SchemaScript> out;
  for (auto& [v, s] : byVersion) out.push_back(std::move(s));
  return out;
}

namespace {

// The two record tables: the schema's scripts and the base data's. The names are fixed here.
constexpr const char* kSchemaTable = "SCHEMA_VERSAO";
constexpr const char* kBaseDataTable = "DADOS_INICIAIS";

// The name is compared as stored in the catalogue, where unquoted identifiers are upper case, so
// the table must be passed in upper case.
bool hasTable(Connection& conn, const char* table) {
  return !conn.scalar("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T", {{"T", table}}).isNull();
}

void ensureRecordTable(Connection& conn, const char* table) {
  if (hasTable(conn, table)) return;
  conn.executeRaw(std::string("CREATE TABLE ") + table +
                  " ("
                  " VERSAO INTEGER NOT NULL PRIMARY KEY,"
                  " SCRIPT VARCHAR(100) NOT NULL,"
                  " APLICADO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL)");
}

// The ascending order matters to schemaVersion(), which takes the last element as the highest. A
// missing table counts as nothing recorded, and reading does not create it.
std::vector<int> recordedVersions(Connection& conn, const char* table) {
  std::vector<int> out;
  if (!hasTable(conn, table)) return out;
  for (const Record& r : conn.query(std::string("SELECT VERSAO FROM ") + table + " ORDER BY VERSAO"))
    out.push_back(int(r[0].asInt()));
  return out;
}

// Runs the scripts not yet recorded in the table, in order, recording each after it ran.
std::vector<SchemaScript> applyUnrecorded(Connection& conn, const std::vector<SchemaScript>& scripts,
                                          const char* table) {
  ensureRecordTable(conn, table);
  std::vector<int> applied = recordedVersions(conn, table);
  std::vector<SchemaScript> done;
  ScriptRunner runner(conn);
  for (const SchemaScript& s : scripts) {
    // Looks for the number itself rather than comparing with the highest: with 10 and 30 recorded,
    // a script 20 added later still runs.
    if (std::find(applied.begin(), applied.end(), s.version) != applied.end()) continue;
    // A failure throws out of the loop before the insert, so that script stays unrecorded and is
    // tried again on the next call.
    runner.runFile(s.path);
    conn.execute(std::string("INSERT INTO ") + table + " (VERSAO, SCRIPT) VALUES (:VERSAO, :SCRIPT)",
                 {{"VERSAO", s.version}, {"SCRIPT", s.name}});
    done.push_back(s);
  }
  return done;
}

}  // namespace

std::vector<int> appliedSchemaVersions(Connection& conn) { return recordedVersions(conn, kSchemaTable); }

std::vector<int> appliedBaseDataVersions(Connection& conn) { return recordedVersions(conn, kBaseDataTable); }

int schemaVersion(Connection& conn) {
  std::vector<int> v = appliedSchemaVersions(conn);
  return v.empty() ? 0 : v.back();
}

std::vector<SchemaScript> upgradeSchema(Connection& conn, const fs::path& folder) {
  return applyUnrecorded(conn, listSchemaScripts(folder), kSchemaTable);
}

fs::path baseDataFolder(const fs::path& schemaFolder) { return schemaFolder / "dados_iniciais"; }

std::vector<SchemaScript> applyBaseData(Connection& conn, const fs::path& schemaFolder) {
  const fs::path folder = baseDataFolder(schemaFolder);
  std::error_code ec;
  // A missing folder is normal here and ends the work before listSchemaScripts(), which would
  // throw for it, and before the record table is created.
  if (!fs::is_directory(folder, ec)) return {};
  return applyUnrecorded(conn, listSchemaScripts(folder), kBaseDataTable);
}

void createSchemaDatabase(const ConnectionOptions& options, const fs::path& folder, bool withBaseData) {
  // A missing folder or a repeated number throws here, while there is still nothing to undo.
  std::vector<SchemaScript> scripts = listSchemaScripts(folder);  // before creating anything
  const bool embedded = locationKind(options.location) == LocationKind::Embedded;
  std::error_code ec;
  // Must stay outside the try block: otherwise the cleanup below would delete the existing file
  // that this check refuses to overwrite. For other location kinds no file is checked or removed
  // here.
  if (embedded && fs::exists(options.location, ec)) throw DbError("O arquivo já existe: " + options.location);
  try {
    // Declared inside the try block so that the connection is destroyed before the handler removes
    // the file.
    Connection conn = Connection::create(options);
    upgradeSchema(conn, folder);
    if (withBaseData) applyBaseData(conn, folder);
  } catch (...) {
    if (embedded) fs::remove(options.location, ec);
    throw;
  }
}

}  // namespace plat
