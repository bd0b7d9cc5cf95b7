// A stand-in of the program for the test of a whole update: it takes the program's single-instance
// guard, writes down what happens to it (version, process, arguments, the update check's result, its
// end) in the file that NORVANE_TESTE_REGISTRO names, runs the update check against the shared folder
// of NORVANE_TESTE_LOCALSISTEMA and closes when the updater asks it to.
#include <QCoreApplication>
#include <QFile>

#include "norvane/core/UAtualizacao.h"
#include "platform/sys/SingleInstance.h"

namespace {

void Anota(const QString& linha) {
  QFile f(qEnvironmentVariable("NORVANE_TESTE_REGISTRO"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  f.write((QStringLiteral(VERSAO_SUBSTITUTO " ") + linha + '\n').toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  plat::SingleInstance guarda;
  if (!guarda.acquire()) {
    Anota(QStringLiteral("outra instancia"));
    return 2;
  }
  QObject::connect(&guarda, &plat::SingleInstance::closeRequested, &app, &QCoreApplication::quit);
  Anota(QStringLiteral("iniciado %1 [%2]")
            .arg(QCoreApplication::applicationPid())
            .arg(QCoreApplication::arguments().mid(1).join(',')));

  TVerificacaoAtualizacao v;
  v.LocalSistema = qEnvironmentVariable("NORVANE_TESTE_LOCALSISTEMA");
  v.TituloAplicacao = QStringLiteral("Norvane Teste");
  Anota(QStringLiteral("verificacao %1").arg(int(VerificaAtualizacao(v))));

  const int r = app.exec();
  Anota(QStringLiteral("fechado"));
  return r;
}
