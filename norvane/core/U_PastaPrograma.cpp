/*
 * Decides from two ini files whether the program folder is ready, needs the login of a server, or
 * needs an embedded database made from the schema scripts. PASSNORVANE.INI is looked at first and
 * its presence alone ends the work. Both paths that write it go through GravaCredenciais, as their
 * last step.
 */
#include "norvane/core/U_PastaPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>

#include "norvane/core/U_Codificacao.h"
#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"

#ifndef NORVANE_SCRIPTS_DO_BANCO
#define NORVANE_SCRIPTS_DO_BANCO ""
#endif

namespace {

// A password that only this installation knows; the embedded engine does not check it, a server
// reached later with the same file would.
QString SenhaNova() {
  // The set leaves out I, O, l, 0 and 1, which are easily misread. The sizeof below counts the
  // closing null, hence the minus 1; bounded excludes its limit, so every index falls on a
  // character.
  static const char letras[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  QString s;
  for (int i = 0; i < 16; ++i) s += QChar::fromLatin1(letras[QRandomGenerator::system()->bounded(int(sizeof letras - 1))]);
  return s;
}

}  // namespace

QString PastaDosScripts() {
  const QString env = qEnvironmentVariable("NORVANE_DB_SCRIPTS");
  // The variable wins without a check that its folder exists. The folder beside the executable
  // counts only when it holds 010_configuracao.sql, so an unrelated "database" folder is passed
  // over.
  if (!env.isEmpty()) return env;
  const QString aoLado = plat::ExecutableFolder() + QStringLiteral("database");
  if (QFileInfo(aoLado + QStringLiteral("/010_configuracao.sql")).exists()) return aoLado;
  return QString::fromUtf8(NORVANE_SCRIPTS_DO_BANCO);
}

void GravaCredenciais(const QString& Arquivo, const QString& Usuario, const QString& Senha) {
  // Created empty and closed to the others first, so the values never sit in a readable file.
  QFile f(Arquivo);
  // Needed before the open, which does not create missing folders.
  QDir().mkpath(QFileInfo(Arquivo).absolutePath());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.close();
  QFile::setPermissions(Arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  plat::IniFile ini(Arquivo);
  ini.writeString(QStringLiteral("BD"), QStringLiteral("USR"), EmbaralhaTexto(Usuario, QStringLiteral("C")));
  ini.writeString(QStringLiteral("BD"), QStringLiteral("PSW"), EmbaralhaTexto(Senha, QStringLiteral("C")));
  // Applied again after the writing, which covers an ini writer that replaces the file with a new
  // one.
  QFile::setPermissions(Arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TPreparoPasta PreparaPastaDoPrograma() {
  const QString iniNorvane = plat::ProgramFile(QStringLiteral("NORVANE.INI"));
  const QString iniSenha = plat::ProgramFile(QStringLiteral("PASSNORVANE.INI"));
  const bool temNorvane = QFileInfo::exists(iniNorvane), temSenha = QFileInfo::exists(iniSenha);
  if (temSenha) return TPreparoPasta::Pronta;

  if (temNorvane) {
    const plat::IniFile ini(iniNorvane);
    const QString servidor = ini.readString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"));
    // A local or empty location asks nothing of the user; only a server needs a login.
    if (servidor.isEmpty() || plat::locationKind(servidor.toStdString()) != plat::LocationKind::Server)
      return TPreparoPasta::Pronta;
    const auto usuario = plat::InputText(QStringLiteral("Banco de Dados"),
                                         QStringLiteral("Usuário do banco de dados em ") + servidor + QStringLiteral(":"));
    // Cancelling or leaving the name blank returns before anything is written, so the next start
    // asks again.
    if (!usuario || usuario->trimmed().isEmpty()) return TPreparoPasta::Cancelado;
    const auto senha = plat::InputPassword(QStringLiteral("Banco de Dados"), QStringLiteral("Senha do usuário ") +
                                                                                 usuario->trimmed() + QStringLiteral(":"));
    // Only cancelling stops here: an empty password is accepted, and it is kept as typed while the
    // user name is trimmed.
    if (!senha) return TPreparoPasta::Cancelado;
    GravaCredenciais(iniSenha, usuario->trimmed(), *senha);
    return TPreparoPasta::CredenciaisGravadas;
  }

  // First start: the embedded default.
  const QString banco = plat::ProgramFile(QStringLiteral("NORVANE.FDB"));
  const QString usuario = QStringLiteral("SYSDBA");
  const QString senha = SenhaNova();
  plat::ConnectionOptions opcoes;
  // Absolute, because this same text goes into NORVANE.INI and must not depend on the working
  // directory of a later start.
  opcoes.location = QFileInfo(banco).absoluteFilePath().toStdString();
  opcoes.user = usuario.toStdString();
  opcoes.password = senha.toStdString();
  // A database file already in the folder is never made again; it only gets new ini files.
  if (!QFileInfo::exists(banco)) {
    QDir().mkpath(plat::ProgramFolder());
    // Made without waiting on the disk for every statement; the shop's database then writes
    // every change through at once.
    plat::ConnectionOptions criacao = opcoes;
    criacao.forcedWrites = false;
    plat::createSchemaDatabase(criacao, std::filesystem::path(PastaDosScripts().toStdString()));
    plat::ConnectionOptions uso = opcoes;
    uso.forcedWrites = true;
    plat::Connection c = plat::Connection::attach(uso);
    // The automatic backup copies this file (when its name fits the column).
    if (opcoes.location.size() <= 60)
      c.execute("UPDATE GERAL SET ORIGEMBD = :PORIGEM", {{"PORIGEM", QString::fromStdString(opcoes.location)}});
  }
  // Written only after the database is made: an error thrown above leaves no ini file, so the next
  // start takes the first-start path again.
  plat::IniFile ini(iniNorvane);
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), QString::fromStdString(opcoes.location));
  ini.writeString(QStringLiteral("DLL"), QStringLiteral("NOME"), QStringLiteral("libfbclient.so.2"));
  GravaCredenciais(iniSenha, usuario, senha);
  return TPreparoPasta::BancoCriado;
}
