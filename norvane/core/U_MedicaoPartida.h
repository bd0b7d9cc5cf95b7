#pragma once
// The measured start of the program, for the start-up benchmark: when the environment variable
// NORVANE_MEDE_PARTIDA names a socket the program inherited, the program starts as always and, on
// its own, types the login of a test user into the login dialog, presses Enter, waits until the main
// window is shown and the message loop has nothing left to do, writes the moments it saw and its
// peak resident memory into that socket and ends. Nothing of the start-up itself changes.
//
// It is off unless asked for, and guarded:
// - the login and password come through the socket (never on the command line, in the environment
//   or in a file), and are read only once the database has passed the check below;
// - it acts only on a test database: an embedded file (never a server that workstations share)
//   whose description is MarcaBancoDeTeste, which only the test and benchmark tooling writes. On
//   any other database it types nothing: it says so in the socket and on the error output, and
//   closes the login dialog, so the program ends as when the login is closed;
// - the variable is removed from the environment at once and the socket is not passed on to the
//   programs this one starts.
//
// The socket's conversation, one item a line: the benchmark writes the login and the password; the
// program answers "<item> <value>" lines - "login <ns>" (the login dialog painted), "enter <ns>"
// (Enter pressed in the password), "conferida <ns>" (the login checked and its dialog closed),
// "principal <ns>" (the main window painted and the message loop idle), "pico_kb <n>" (VmHWM),
// "rss_kb <n>" (VmRSS), then "fim"; or "recusada <reason>". The moments are of the monotonic clock,
// which every process of the machine shares, in nanoseconds.
#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

class TFrm_Login;

namespace plat {
class Connection;
}

// The clock of the moments in the socket: the monotonic clock, in nanoseconds.
long long InstanteDaMedicao();

// The benchmark's side of the socket: what has come is read without waiting, and its complete
// lines taken into Itens (item -> value, empty for an item alone); an unfinished line waits in
// Lido. False when nothing more can come (the program's end closed).
bool RecebeItensDaMedicao(int Canal, std::string& Lido, std::map<std::string, std::string>& Itens);

// The description that marks a database as made for tests and benchmarks.
extern const QString MarcaBancoDeTeste;

// True when the measured start may act on this database: an embedded file carrying the mark.
bool EhBancoDeTeste(plat::Connection& Conexao);

class TMedicaoPartida : public QObject {
 public:
  // The measured start when the environment asks for it (the variable removed either way);
  // nullptr for the normal start, and when the variable names no inherited socket.
  static std::unique_ptr<TMedicaoPartida> DoAmbiente();
  // The same over a socket already open (the object owns it from now on).
  explicit TMedicaoPartida(int Canal);
  ~TMedicaoPartida() override;

  bool Recusada() const { return recusada_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoginMostrado(QPointer<TFrm_Login> Login);
  void Ociosa();
  void Escreve(const QByteArray& Linha);
  void Encerra();

  int canal_ = -1;
  bool loginVisto_ = false;
  bool principalVista_ = false;
  bool recusada_ = false;
  QMetaObject::Connection ociosa_;
};
