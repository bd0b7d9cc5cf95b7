#pragma once
// What a user is told when the program cannot start: which file is at fault (the database file, or
// the INI that names it), what to check, and under that the database engine's own text. The
// engine's text alone ("Missing crypt plugin, but page appears encrypted", "Your user name and
// password are not defined") tells a shop user neither which file nor what to do.
#include <QString>
#include <exception>
#include <string>

#include "platform/db/DbError.h"

// Where the program looked for its database: the two connection files and the location NORVANE.INI
// gave ([DADOS] SERVIDOR; empty when it gave none).
struct TLocalConexao {
  QString ArquivoIni;    // NORVANE.INI, full path
  QString ArquivoSenha;  // PASSNORVANE.INI, full path
  QString Banco;         // the database location as the engine takes it
};

// The connection could not be made: the database layer's error with the whole text for the user.
class EFalhaConexao : public plat::DbError {
 public:
  EFalhaConexao(const QString& Mensagem, const plat::DbError& Origem);
  QString Mensagem() const { return QString::fromStdString(what()); }
};

// The text of a connection that failed: the heading, the file named ("Banco de dados: ..." or
// "Arquivo de configuração: ..."), what to check, then "Mensagem do banco de dados:" and the
// engine's text.
QString MensagemFalhaConexao(const TLocalConexao& Local, const plat::DbError& Erro);

// For a start-up that failed after the connection was made: the database named, what to check and
// the engine's (or the program's) text, to follow the start-up error box's own text.
QString DetalheFalhaInicio(const TLocalConexao& Local, const std::exception& Erro);
