#pragma once
// The database schema kept as numbered scripts in one folder ("010_configuracao.sql",
// "020_clientes.sql", ...), applied in the order of their numbers. The database records every
// script applied in the table SCHEMA_VERSAO (VERSAO = the script's number, SCRIPT, APLICADO), so
// an existing database is brought up to date by applying the scripts not yet recorded.
//
// Beside them, the folder "dados_iniciais" holds the base data a shop starts with (municipalities,
// tax codes, payment forms, accounts, ...), numbered the same way and recorded apart in the table
// DADOS_INICIAIS, each applied once. Their inserts are guarded by each row's natural key, so on a
// database that already holds rows of its own they add only what is missing and never change,
// renumber or bring back a row; once recorded, a base row is the shop's to change or remove.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace plat {

struct SchemaScript {
  int version = 0;        // the leading number of the file name
  std::string name;       // the file name
  std::filesystem::path path;
};

// The scripts of a folder: files "<number>_<name>.sql", ordered by number. Throws DbError when two
// files carry the same number.
std::vector<SchemaScript> listSchemaScripts(const std::filesystem::path& folder);

// The highest script number recorded in the database (0 for a database without SCHEMA_VERSAO).
int schemaVersion(Connection& conn);
// The script numbers recorded in the database.
std::vector<int> appliedSchemaVersions(Connection& conn);

// Applies, in order, each script of the folder not yet recorded and records it; returns what was
// applied. Stops with ScriptError at the first failure (earlier scripts stay applied).
std::vector<SchemaScript> upgradeSchema(Connection& conn, const std::filesystem::path& folder);

// The folder of the base-data scripts of a schema folder ("<folder>/dados_iniciais").
std::filesystem::path baseDataFolder(const std::filesystem::path& schemaFolder);
// The base-data scripts recorded in the database (empty for a database without DADOS_INICIAIS).
std::vector<int> appliedBaseDataVersions(Connection& conn);
// Applies, in order, each base-data script of the schema folder not yet recorded and records it;
// returns what was applied. A schema folder without base data applies nothing. Stops with
// ScriptError at the first failure (that script is not recorded; run again it adds what is missing).
std::vector<SchemaScript> applyBaseData(Connection& conn, const std::filesystem::path& schemaFolder);

// Creates a new database at options.location and applies every script of the folder, and then its
// base data unless told not to (the test template starts without it). Refuses (DbError) when the
// file exists. On failure the half-made file is removed.
void createSchemaDatabase(const ConnectionOptions& options, const std::filesystem::path& folder,
                          bool withBaseData = true);

}  // namespace plat
