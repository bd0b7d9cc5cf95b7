/*
 * Replaces a program's executable and starts the program again. Executa waits for the running
 * program to end, renames the old executable to its backup name, copies the new one in and starts
 * it; a failure at any of these steps before the start ends with a message and an attempt to start
 * the old program. The rename must come before the copy, because OperacaoArquivo refuses a
 * destination that exists. Messages and program start go through replaceable functions, and the
 * request counter lives as long as the object.
 */
#include "novadex/UNovadex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"
#include "platform/sys/SingleInstance.h"

const QString MensagemAtualizado = QStringLiteral("Sistema Atualizado com Sucesso!");
const QString MensagemProblemaCopia = QStringLiteral("Problemas na Copia, Contate o Suporte!");

namespace {

constexpr int IntervaloDeVerificacao = 50;  // ms between two looks at the program while waiting

QString PastaCom(const QString& pasta) {
  return pasta.endsWith('/') ? pasta : pasta + '/';
}

}  // namespace

TArgumentosNovadex TArgumentosNovadex::De(const QStringList& a) {
  // QStringList::value gives an empty string for a position that is not there, so a short command
  // line needs no check here.
  return {a.value(0), a.value(1), a.value(2), a.value(3)};
}

QString MensagemProgramaAberto(const QString& T) {
  return QStringLiteral("O Sistema Precisa Ser Atualizado, Mas Percebeu que Existe Outro Processo do ") + T +
         QStringLiteral("Aberto") + QChar(13) +
         QStringLiteral(" e não Foi Possivel Fechar, Por Favor Feche Todos os Processos do ") + T +
         QStringLiteral(" e inicie novamente O sistema!");
}

QString NomeDoBackup(const QString& ExecutavelLocal, const QDateTime& Momento) {
  return ExecutavelLocal + Momento.toString(QStringLiteral("dd_MM__HH_mm")) + QStringLiteral(".exe");
}

bool ProcessoRodando(const QString& Executavel) { return plat::ProcessRunning(Executavel); }

// Operacao 1 moves the file; any other value copies it. Motivo is written only on failure and may
// be null.
bool OperacaoArquivo(const QString& Origem, const QString& PastaDestino, int Operacao, QString* Motivo) {
  auto falha = [&](const QString& m) {
    if (Motivo) *Motivo = m;
    return false;
  };
  const QFileInfo origem(Origem);
  if (Origem.isEmpty() || !origem.isFile())
    return falha(QStringLiteral("O arquivo %1 não foi encontrado.").arg(Origem));
  const QString destino = PastaCom(PastaDestino) + origem.fileName();
  if (QFileInfo::exists(destino)) return falha(QStringLiteral("O arquivo %1 já existe.").arg(destino));

  if (Operacao == 1) {
    QFile f(Origem);
    if (!f.rename(destino)) return falha(f.errorString());
    return true;
  }
  // The copy is written beside its final name and takes that name once it is complete.
  const QString parcial = destino + QStringLiteral(".novadex");
  // A partial file left by an interrupted copy would make QFile::copy fail, since it does not
  // overwrite.
  QFile::remove(parcial);
  QFile f(Origem);
  if (!f.copy(parcial)) return falha(QStringLiteral("%1: %2").arg(destino, f.errorString()));
  {
    // The date is set while the file still has its temporary name, so it never appears under the
    // final name with the wrong one. Qt needs the file open to change its time.
    QFile copia(parcial);
    if (!copia.open(QIODevice::ReadWrite) ||
        !copia.setFileTime(origem.lastModified(), QFileDevice::FileModificationTime)) {
      const QString m = copia.errorString();
      copia.close();
      QFile::remove(parcial);
      return falha(QStringLiteral("%1: %2").arg(destino, m));
    }
  }
  QFile pronta(parcial);
  if (!pronta.rename(destino)) {
    const QString m = pronta.errorString();
    QFile::remove(parcial);
    return falha(QStringLiteral("%1: %2").arg(destino, m));
  }
  return true;
}

TAtualizador::TAtualizador(TArgumentosNovadex Argumentos, TAvisos Avisos)
    : args_(std::move(Argumentos)), avisos_(std::move(Avisos)) {
  inicia_ = [](const QString& p, const QStringList& a) {
    return plat::StartDetached(p, a, QFileInfo(p).absolutePath());
  };
  // Without an application object there is no program folder to ask for, so the local executable's
  // folder is used.
  pastaDestino_ = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QFileInfo(args_.ExecutavelLocal).absolutePath();
  // The program's guard lives in its program folder: NORVANE_HOME when the program was given one
  // (the updater inherits it), else the folder of its executable.
  chave_ = qEnvironmentVariableIsEmpty("NORVANE_HOME")
               ? plat::SingleInstance::keyFor(QFileInfo(args_.ExecutavelLocal).absolutePath())
               : plat::SingleInstance::defaultKey();
}

bool TAtualizador::ProgramaRodando() const {
  // The guard is asked first; the process lookup also catches a program that no longer holds it
  // but has not ended, and is skipped when the path or name is missing.
  if (plat::SingleInstance::isRunning(chave_)) return true;
  if (args_.ExecutavelLocal.isEmpty() || args_.NomeExecutavel.isEmpty()) return false;
  return ProcessoRodando(PastaCom(QFileInfo(args_.ExecutavelLocal).absolutePath()) + args_.NomeExecutavel);
}

// Up to the most requests: ask, then look every moment until the pause is over. True once the
// program is gone.
bool TAtualizador::EsperaFechar() {
  while (ProgramaRodando()) {
    // With the defaults of 10 requests and 3000 ms, a program that stays open is given up after
    // about half a minute or more. The program is looked at once more after the last pause, before
    // this limit applies.
    if (pedidos_ >= maximoPedidos_) return false;
    ++pedidos_;
    plat::SingleInstance::requestClose(chave_, 1000);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < pausa_ && ProgramaRodando()) {
      // Keeps the updater's window responding during the wait.
      QCoreApplication::processEvents();
      QThread::msleep(IntervaloDeVerificacao);
    }
  }
  return true;
}

TAtualizador::TResultado TAtualizador::FalhaCopia(const QString& Motivo, const QString& Backup) {
  // Puts the backup back only if one was made and nothing stands in its place, so an executable
  // that is there is left alone.
  if (!Backup.isEmpty() && !QFileInfo::exists(args_.ExecutavelLocal)) QFile::rename(Backup, args_.ExecutavelLocal);
  if (avisos_.Erro) avisos_.Erro(MensagemProblemaCopia + QChar(13) + Motivo);
  inicia_(args_.ExecutavelLocal, {});
  return TResultado::FalhaNaCopia;
}

TAtualizador::TResultado TAtualizador::Executa() {
  if (!EsperaFechar()) {
    if (avisos_.Erro) avisos_.Erro(MensagemProgramaAberto(args_.TituloAplicacao));
    inicia_(args_.ExecutavelLocal, {});
    return TResultado::ProgramaNaoFechou;
  }

  QString backup;
  if (!args_.ExecutavelLocal.isEmpty() && QFileInfo::exists(args_.ExecutavelLocal)) {
    backup = NomeDoBackup(args_.ExecutavelLocal, plat::Clock::Now());
    QFile antigo(args_.ExecutavelLocal);
    // A backup of that name already there (two updates in one minute) is kept, not replaced.
    if (QFileInfo::exists(backup) || !antigo.rename(backup)) {
      const QString motivo = QFileInfo::exists(backup)
                                 ? QStringLiteral("O arquivo %1 já existe.").arg(backup)
                                 : QStringLiteral("%1: %2").arg(args_.ExecutavelLocal, antigo.errorString());
      // An empty backup name tells FalhaCopia that nothing was moved and nothing needs restoring.
      return FalhaCopia(motivo, QString());
    }
  }

  QString motivo;
  // The copy keeps the file name of ExecutavelNovo, while the start below uses ExecutavelLocal, so
  // both folder and name have to agree for the new version to be the one started.
  if (!OperacaoArquivo(args_.ExecutavelNovo, pastaDestino_, 2, &motivo)) return FalhaCopia(motivo, backup);

  if (avisos_.Informacao) avisos_.Informacao(MensagemAtualizado);
  inicia_(args_.ExecutavelLocal, {QStringLiteral("123")});
  return TResultado::Atualizado;
}
