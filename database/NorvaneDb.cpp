// norvane-db: creates a Norvane database from the schema scripts, or brings an existing one up to
// date.
//
//   norvane-db create PATH [options]     new database with every script and the base data applied
//   norvane-db upgrade PATH [options]    applies the scripts not yet recorded in the database, then
//                                        adds the base data it lacks (never over the shop's rows)
//   norvane-db version PATH [options]    prints the schema version recorded in the database
//
// Options: --scripts DIR (default: NORVANE_DB_SCRIPTS, else the scripts this tool was built with),
// --user NAME and --password-env VAR (default: ISC_USER / ISC_PASSWORD; the embedded engine checks
// no password), --no-forced-writes (throw-away databases such as the test template),
// --sem-dados-iniciais (schema only: the test template, whose tests lay their own rows).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/ScriptRunner.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "uso: norvane-db create|upgrade|version CAMINHO [--scripts PASTA] [--user USUARIO]\n"
               "                [--password-env VARIAVEL] [--no-forced-writes] [--sem-dados-iniciais]\n");
  return 2;
}

std::string env(const char* name, const char* dflt = "") {
  const char* v = std::getenv(name);
  return v ? v : dflt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  plat::ConnectionOptions options;
  options.location = argv[2];
  options.user = env("ISC_USER", "SYSDBA");
  std::string passwordVar = "ISC_PASSWORD";
  std::string scripts = env("NORVANE_DB_SCRIPTS", NORVANE_DB_SCRIPTS_DIR);
  bool baseData = true;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scripts" && i + 1 < argc) scripts = argv[++i];
    else if (a == "--user" && i + 1 < argc) options.user = argv[++i];
    else if (a == "--password-env" && i + 1 < argc) passwordVar = argv[++i];
    else if (a == "--no-forced-writes") options.forcedWrites = false;
    else if (a == "--sem-dados-iniciais") baseData = false;
    else return usage();
  }
  options.password = env(passwordVar.c_str());

  try {
    if (command == "create") {
      plat::createSchemaDatabase(options, scripts, baseData);
      plat::Connection conn = plat::Connection::attach(options);
      std::printf("Banco criado: %s (versão %d)\n", options.location.c_str(), plat::schemaVersion(conn));
    } else if (command == "upgrade") {
      plat::Connection conn = plat::Connection::attach(options);
      std::vector<plat::SchemaScript> applied = plat::upgradeSchema(conn, scripts);
      for (const plat::SchemaScript& s : applied) std::printf("Aplicado: %s\n", s.name.c_str());
      if (baseData)
        for (const plat::SchemaScript& s : plat::applyBaseData(conn, scripts))
          std::printf("Dados iniciais: %s\n", s.name.c_str());
      std::printf("Versão do banco: %d\n", plat::schemaVersion(conn));
    } else if (command == "version") {
      plat::Connection conn = plat::Connection::attach(options);
      std::printf("%d\n", plat::schemaVersion(conn));
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norvane-db: %s\n", e.what());
    return 1;
  }
  return 0;
}
