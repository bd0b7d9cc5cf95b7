/*
 * Decides at program start whether the updater has to be launched. VerificaAtualizacao fills the
 * empty members of its input with the running program's own values, takes both executables' times
 * through DataArquivo, and counts the attempt in the INI file before it launches anything. The
 * count and its day are kept in that file and not in memory, so the limit holds across the
 * restarts that the updater itself causes. Problems come back as a result value; a failing INI
 * write is caught here.
 */
#include "norvane/core/UAtualizacao.h"

#include <QFileInfo>
#include <QGuiApplication>

#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SysError.h"

namespace {

const QString FormatoDia = QStringLiteral("dd/MM/yyyy");

// A missing or unreadable day gives padrao. The caller passes yesterday, so a new INI file counts
// as a new day and its count starts from 0.
QDate LeDia(const plat::IniFile& ini, const QDate& padrao) {
  const QString texto = ini.readString(QStringLiteral("DATA"), QStringLiteral("DIA"));
  const QDate d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
  return d.isValid() ? d : padrao;
}

}  // namespace

QDateTime DataArquivo(const QString& Arquivo) {
  const QFileInfo info(Arquivo);
  if (Arquivo.isEmpty() || !info.exists()) return {};
  const QDateTime t = info.lastModified().toLocalTime();
  const QTime h = t.time();
  // 10:15:37 becomes 10:15:36 (37 - 37 % 2). Both files are cut the same way, so a copy whose time
  // was rounded to the even second does not look newer than its source.
  return QDateTime(t.date(), QTime(h.hour(), h.minute(), h.second() - h.second() % 2));
}

QString ProgramaAtualizador(const QString& Pasta) {
#ifdef Q_OS_WIN
  const QString nome = QStringLiteral("Novadex.exe");
#else
  const QString nome = QStringLiteral("Novadex");
#endif
  QString p = Pasta;
  // An empty folder gets no separator, since "/" in front of the name would point at the root.
  if (!p.isEmpty() && !p.endsWith('/') && !p.endsWith('\\')) p += '/';
  return p + nome;
}

QStringList ArgumentosAtualizador(const QString& ExecutavelLocal, const QString& ExecutavelCompartilhado,
                                  const QString& NomeExecutavel, const QString& TituloAplicacao) {
  return {ExecutavelLocal, ExecutavelCompartilhado, NomeExecutavel, TituloAplicacao};
}

TResultadoAtualizacao VerificaAtualizacao(const TVerificacaoAtualizacao& v) {
  const QString local = v.ExecutavelLocal.isEmpty() ? plat::ExecutablePath() : v.ExecutavelLocal;
  const QFileInfo infoLocal(local);
  const QString nome = infoLocal.fileName();
  // The shared folder is written with its trailing separator: the file name follows directly.
  const QString compartilhado = v.LocalSistema + nome;

  const QDateTime dataLocal = DataArquivo(local);
  const QDateTime dataCompartilhado = DataArquivo(compartilhado);

  plat::IniFile ini(v.ArquivoAtual.isEmpty() ? plat::ProgramFile(QStringLiteral("ATUAL.INI")) : v.ArquivoAtual);
  const QDate hoje = plat::Clock::Date();
  const int maximo = ini.readInteger(QStringLiteral("MAX_TENTATIVAS"), QStringLiteral("QUANTIDADE"), 0);
  const QDate ultimoDia = LeDia(ini, hoje.addDays(-1));

  try {
    // A day equal to or later than today, as after the clock is set back, keeps its count.
    if (hoje > ultimoDia) ini.writeInteger(QStringLiteral("TENTATIVAS"), QStringLiteral("QUANTIDADE"), 0);
  } catch (const plat::SysError&) {
    // The count of the day before stays; the attempt's own write below fails as well and stops it.
  }
  // Read after the reset, so the first check of a new day sees 0.
  const int tentativas = ini.readInteger(QStringLiteral("TENTATIVAS"), QStringLiteral("QUANTIDADE"), 0);

  // A missing local file counts as older than an existing shared one.
  const bool maisNovo = dataCompartilhado.isValid() && (!dataLocal.isValid() || dataCompartilhado > dataLocal);
  if (!maisNovo) return TResultadoAtualizacao::NadaNovo;
  // With maximo 2 the counts 0, 1 and 2 pass and 3 is refused, which makes three attempts.
  if (tentativas > maximo) return TResultadoAtualizacao::TentativasEsgotadas;

  try {
    // The count and its day are written together, before the launch.
    ini.writeInteger(QStringLiteral("TENTATIVAS"), QStringLiteral("QUANTIDADE"), tentativas + 1);
    ini.writeString(QStringLiteral("DATA"), QStringLiteral("DIA"), hoje.toString(FormatoDia));
  } catch (const plat::SysError&) {
    // An attempt that cannot be counted is not made: the updater restarts the program after a failed
    // copy, and without the count every start would begin the round again.
    return TResultadoAtualizacao::TentativasEsgotadas;
  }

  const QString titulo = v.TituloAplicacao.isEmpty() ? QGuiApplication::applicationDisplayName() : v.TituloAplicacao;
  const QString atualizador = v.Atualizador.isEmpty() ? ProgramaAtualizador(infoLocal.absolutePath()) : v.Atualizador;
  const bool iniciado = plat::StartDetached(atualizador, ArgumentosAtualizador(local, compartilhado, nome, titulo),
                                            QFileInfo(atualizador).absolutePath());
  return iniciado ? TResultadoAtualizacao::AtualizadorIniciado : TResultadoAtualizacao::AtualizadorFalhou;
}

TResultadoAtualizacao VerificaAtualizacao(const QString& LocalSistema) {
  TVerificacaoAtualizacao v;
  v.LocalSistema = LocalSistema;
  return VerificaAtualizacao(v);
}
