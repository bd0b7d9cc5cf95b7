#pragma once
// The program folder on the first start: a folder that has neither NORVANE.INI nor PASSNORVANE.INI
// gets the embedded default - a database file NORVANE.FDB in the folder, made from the schema
// scripts with its one-row settings and the 'AZUL' theme, a NORVANE.INI whose [DADOS] SERVIDOR is
// that file, and a PASSNORVANE.INI with the database user and a password of its own, scrambled and
// readable by the owner only. A folder whose NORVANE.INI names a server but has no PASSNORVANE.INI
// asks once for the server's database user and password and keeps them the same way. Any other
// folder is left as it is (a missing or broken file then fails the connection, as it should).
#include <QString>

// Where the schema scripts are: NORVANE_DB_SCRIPTS when set, else the "database" folder beside
// the executable, else the scripts the program was built with.
QString PastaDosScripts();

enum class TPreparoPasta {
  Pronta,            // nothing to do
  BancoCriado,       // first start: the embedded default was made
  CredenciaisGravadas,  // the server's user and password were asked and kept
  Cancelado          // the user gave no credentials
};

// Prepares the program folder (plat::ProgramFolder()). Throws the database layer's or the file
// layer's error when the default cannot be made.
TPreparoPasta PreparaPastaDoPrograma();

// Writes PASSNORVANE.INI with the user and password scrambled, readable by the owner only.
void GravaCredenciais(const QString& Arquivo, const QString& Usuario, const QString& Senha);
