#pragma once
// The update check at start-up. New versions of the program are installed by copying the new
// executable into the shared install folder of the network (GERAL.LOCALSISTEMA). At every start the
// workstation compares its own executable with the one there; when the shared one is newer, and
// ATUAL.INI allows another attempt today, it starts the updater Novadex (beside its own executable)
// and carries on starting: the updater asks it to close, replaces the executable and starts it
// again.
//
// ATUAL.INI in the program folder: [MAX_TENTATIVAS] QUANTIDADE, the highest attempt number allowed
// a day (counted from 0, so 0 allows one attempt a day; written by hand, only read here);
// [TENTATIVAS] QUANTIDADE, the attempts made on the day of [DATA] DIA (dd/mm/yyyy). Missing values
// read 0, 0 and yesterday.
//
// The updater's command line: the local executable's full path, the shared executable's full path,
// the executable's file name and the program's title, each one argument (started directly, so
// blanks and quotes in them arrive as they are).
#include <QDateTime>
#include <QString>
#include <QStringList>

// The last-write time of the file in local time, cut to the two-second steps of the old file-date
// format (an odd second goes down to the even one below); an invalid date-time when the file does
// not exist.
QDateTime DataArquivo(const QString& Arquivo);

// The program file of the updater in a folder ("Novadex", with the platform's executable suffix).
QString ProgramaAtualizador(const QString& Pasta);

// The four arguments of the updater.
QStringList ArgumentosAtualizador(const QString& ExecutavelLocal, const QString& ExecutavelCompartilhado,
                                  const QString& NomeExecutavel, const QString& TituloAplicacao);

// What one check needs; the defaults are those of the running program.
struct TVerificacaoAtualizacao {
  QString LocalSistema;       // GERAL.LOCALSISTEMA: the shared folder, with its trailing separator
  QString ExecutavelLocal;    // empty: the running executable
  QString ArquivoAtual;       // empty: ATUAL.INI in the program folder
  QString Atualizador;        // empty: the updater beside the local executable
  QString TituloAplicacao;    // empty: the application's name
};

enum class TResultadoAtualizacao {
  NadaNovo,             // the shared executable is missing, not newer, or its date equals the local one
  TentativasEsgotadas,  // newer, but today's attempts are used up (or ATUAL.INI cannot count one)
  AtualizadorIniciado,  // the updater was started (the attempt is counted)
  AtualizadorFalhou     // the updater could not be started (the attempt is counted all the same)
};

// The check, as the main window runs it once at start-up after GERAL is open. It never stops the
// start-up and shows nothing; the result is for the caller's log and for tests.
TResultadoAtualizacao VerificaAtualizacao(const TVerificacaoAtualizacao& Verificacao);
// The same with the shared folder of the GERAL row and everything else of the running program.
TResultadoAtualizacao VerificaAtualizacao(const QString& LocalSistema);
