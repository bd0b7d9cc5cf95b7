#pragma once
// The database schema kept as numbered scripts in one folder ("010_configuracao.sql",
// "020_clientes.sql", ...), applied in the order of their numbers. The database records every
// script applied in the table SCHEMA_VERSAO (VERSAO = the script's number, SCRIPT, APLICADO), so
// an existing database is brought up to date by applying the scripts not yet recorded.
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

// Creates a new database at options.location and applies every script of the folder. Refuses
// (DbError) when the file exists. On failure the half-made file is removed.
void createSchemaDatabase(const ConnectionOptions& options, const std::filesystem::path& folder);

}  // namespace plat
