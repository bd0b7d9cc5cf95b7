#pragma once
// What the tests of the printer settings, export, backup and update check share: an application
// object for their widgets (the one of the test run when there is one) and a program folder of their
// own (NORVANE_HOME pointed at a new temporary folder while the object lives).
#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>

#include "norvane/core/U_PastaPrograma.h"
#include "platform/sys/IniFile.h"

inline void GaranteAplicacao() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nome[] = "norvane-teste";
  static char* argv[] = {nome, nullptr};
  new QApplication(argc, argv);  // lives for the whole run
}

// The connection files of a program folder (its trailing '/' included) naming a test's database
// file: NORVANE.INI with the server path and the client library, PASSNORVANE.INI with the
// credentials of the test server.
inline void GravaConexaoDeTeste(const QString& Pasta, const QString& Banco) {
  plat::IniFile ini(Pasta + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), Banco);
  ini.writeString(QStringLiteral("DLL"), QStringLiteral("NOME"), QStringLiteral("libfbclient.so.2"));
  GravaCredenciais(Pasta + QStringLiteral("PASSNORVANE.INI"), QStringLiteral("SYSDBA"), QStringLiteral("teste"));
}

class TPastaDoPrograma {
 public:
  TPastaDoPrograma() : anterior_(qgetenv("NORVANE_HOME")), tinha_(qEnvironmentVariableIsSet("NORVANE_HOME")) {
    qputenv("NORVANE_HOME", pasta_.path().toLocal8Bit());
  }
  ~TPastaDoPrograma() {
    if (tinha_)
      qputenv("NORVANE_HOME", anterior_);
    else
      qunsetenv("NORVANE_HOME");
  }
  TPastaDoPrograma(const TPastaDoPrograma&) = delete;
  TPastaDoPrograma& operator=(const TPastaDoPrograma&) = delete;

  QString caminho() const { return pasta_.path(); }
  QString arquivo(const QString& nome) const { return pasta_.filePath(nome); }

 private:
  QTemporaryDir pasta_;
  QByteArray anterior_;
  bool tinha_;
};
