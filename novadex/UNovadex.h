#pragma once
// The updater's run. Norvane starts it, without waiting, when the shared install folder holds a
// newer executable, with four arguments: the running executable's full path, the newer copy's full
// path, the executable's file name and the program's title. The updater then:
//   1. asks the running program to close (the close request of its single-instance channel), up
//      to ten times, three seconds apart, and waits for it to end; when it does not end, says so,
//      starts it again unchanged and stops;
//   2. keeps the old executable under its name followed by the day and time and ".exe"
//      ("Norvane15_12__01_05.exe");
//   3. copies the new executable into its own folder (the updater lives beside the program),
//      keeping the file's date, so that the next check finds nothing newer;
//   4. says "Sistema Atualizado com Sucesso!" and starts the program with the argument "123".
// When the old executable cannot be kept or the copy fails, the old executable is put back, the
// reason is shown after "Problemas na Copia, Contate o Suporte!" and the old program is started
// again.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The four arguments, by position (missing ones are empty).
struct TArgumentosNovadex {
  QString ExecutavelLocal;   // the program to back up, replace and start
  QString ExecutavelNovo;    // the copy in the shared install folder
  QString NomeExecutavel;    // the process to wait for
  QString TituloAplicacao;   // named in the messages
  static TArgumentosNovadex De(const QStringList& Argumentos);
};

// The messages of the run: "O Sistema Precisa Ser Atualizado, ..." (the program would not close),
// the success and the failed copy.
QString MensagemProgramaAberto(const QString& TituloAplicacao);
extern const QString MensagemAtualizado;
extern const QString MensagemProblemaCopia;

// The name the old executable is kept under: its full path, then day and month joined by "_", "__",
// hour (00-23) and minute joined by "_", then ".exe".
QString NomeDoBackup(const QString& ExecutavelLocal, const QDateTime& Momento);

// True when a process of this user runs the executable at that path (its file name's letter case
// ignored). A program of the same name in another folder, or one of another user, is not the one
// being updated and does not count.
bool ProcessoRodando(const QString& Executavel);

// Copies (Operacao 2) or moves (1) one file into a folder under its own name. The copy keeps the
// file's date and permissions and appears whole or not at all; an existing file of that name is not
// replaced. False with the reason in Motivo when it fails.
bool OperacaoArquivo(const QString& Origem, const QString& PastaDestino, int Operacao, QString* Motivo = nullptr);

class TAtualizador {
 public:
  enum class TResultado { Atualizado, ProgramaNaoFechou, FalhaNaCopia };
  struct TAvisos {
    std::function<void(const QString&)> Erro;
    std::function<void(const QString&)> Informacao;
  };
  // Starts a program (detached); false when it could not be started.
  using TInicia = std::function<bool(const QString& Programa, const QStringList& Argumentos)>;

  TAtualizador(TArgumentosNovadex Argumentos, TAvisos Avisos);

  // The folder the new executable is copied into (the updater's own folder by default).
  void DefinePastaDestino(const QString& Pasta) { pastaDestino_ = Pasta; }
  // The pause between close requests (3000 ms) and the most requests (10).
  void DefinePausa(int Milissegundos) { pausa_ = Milissegundos; }
  void DefineMaximoPedidos(int Pedidos) { maximoPedidos_ = Pedidos; }
  void DefineInicia(TInicia Inicia) { inicia_ = std::move(Inicia); }
  // The single-instance guard of the running program (by default the one of its program folder).
  void DefineChaveInstancia(const QString& Chave) { chave_ = Chave; }

  // The whole run.
  TResultado Executa();

  // Whether the program still runs: its single-instance guard is held, or this user runs the
  // executable of its file name (argument 3) in the folder of argument 1.
  bool ProgramaRodando() const;
  int PedidosDeFechamento() const { return pedidos_; }

 private:
  bool EsperaFechar();
  TResultado FalhaCopia(const QString& Motivo, const QString& Backup);

  TArgumentosNovadex args_;
  TAvisos avisos_;
  TInicia inicia_;
  QString pastaDestino_;
  QString chave_;
  int pausa_ = 3000;
  int maximoPedidos_ = 10;
  int pedidos_ = 0;
};
