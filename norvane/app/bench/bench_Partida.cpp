// The program's start-up as the user gets it: every run is a fresh process of the real program
// (build/norvane/app/Norvane) on the offscreen platform, one screen of 1366 x 768, started by this
// benchmark in the measured start (U_MedicaoPartida: the login and password of the test user go
// through a socket, the database carries the test mark). It times
//  (a) from nothing (just before the process is started) to the login window painted: the program
//      loaded, the program folder read, the database attached, the settings, the theme and the users
//      read, the once-a-day work started; meant to take 0.6-1.0 s;
//  (b) from Enter in the password to the main window shown maximised and the message loop idle:
//      the password checked, the menu rights applied, the start-up tasks, the stock a dead session
//      left given back, the main window laid out and painted; meant to take 0.2-0.4 s; the part up
//      to the login dialog closed (the password's check and the menu rights) is given apart;
// and the process's peak resident memory (VmHWM) once the main window is up, meant to be about
// 65 MB. Each on the empty shop database of a first start (schema and base data, one master user)
// and on a big shop (the same with 100,000 customers, 100,000 products, 100,000 closed orders of 3
// lines and a receivable note each, index statistics refreshed). The first start of a day on the big
// shop is timed too: the inactivation of the customers without movement (about three in four of
// them) then starts in the background, and it must leave (a) as it is; the runs check that the day
// was marked done and the customers changed, and that the next start of the same day changes nobody.
// Every figure is the median of five runs, after one run that is not counted (it does the day's
// first-start work and brings the program's files into the page cache).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "norvane/core/UPrimeiroUsuario.h"
#include "norvane/core/U_MedicaoPartida.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const QString kLogin = QStringLiteral("MEDIDOR");

// A program folder of its own, made as the first start makes it, with the test user.
struct TLoja {
  fs::path pasta;
  QString senha;  // a new one for each run of the benchmark, never written anywhere
  ~TLoja() {
    std::error_code ec;
    if (!pasta.empty()) fs::remove_all(pasta, ec);
  }
};

plat::ConnectionOptions OpcoesDaLoja(const TLoja& Loja) {
  qputenv("NORVANE_HOME", QByteArray::fromStdString(Loja.pasta.string()));
  TFrmPrincipal leitor;  // reads NORVANE.INI and PASSNORVANE.INI as the program does
  plat::ConnectionOptions o;
  leitor.DB_NorvaneBeforeConnect(o);
  qunsetenv("NORVANE_HOME");
  return o;
}

plat::Connection Abre(const TLoja& Loja) { return plat::Connection::attach(OpcoesDaLoja(Loja)); }

// Logins and passwords are typed in capitals.
QString SenhaNova() {
  static const char letras[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  QString s;
  for (int i = 0; i < 10; ++i) s += QChar::fromLatin1(letras[QRandomGenerator::system()->bounded(int(sizeof letras - 1))]);
  return s;
}

// The big shop: customers whose last movement goes back up to 400 days, products, closed orders
// over the days back from today (100 a day) with three lines and a receivable note each.
void PovoaLojaGrande(plat::Connection& c) {
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
      "INSERT INTO CLIENTE (CDCLIENTE, NOME, ENDERECO, BAIRRO, CIDADE, APELIDO, SITUACAO, DTULTIMOMOV) VALUES (:I, "
      "'CLIENTE ' || :I, 'RUA ' || MOD(:I, 900), 'BAIRRO ' || MOD(:I, 40), 'CIDADE ' || MOD(:I, 15), 'APELIDO ' || :I, "
      "'ATIVO', DATEADD(-MOD(:I, 400) DAY TO CURRENT_DATE)); I = I + 1; END END");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
      "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, PRECOVENDA, PRECOCUSTO, ESTOQUEPREVISTO, ESTMEDIO) "
      "VALUES (:I, 'PRODUTO ' || :I, 'N' || :I, 10, 4, 1000, 1000); I = I + 1; END END");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE D DATE; BEGIN WHILE (I <= 100000) DO BEGIN "
      "D = DATEADD(-((100000 - :I) / 100) DAY TO CURRENT_DATE); "
      "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, HORA, CDCLIENTE, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, "
      "VALORCDESC, JAIMPRESSO, IMPRIME) VALUES (:I, :D, '10:00', MOD(:I, 100000) + 1, 'CLIENTE ' || (MOD(:I, 100000) + 1), "
      "1, 1, 'S', 30, 'S', 'N'); "
      "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANTIDADE, "
      "VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) SELECT 3 * :I - 2 + N.K, :I, MOD(3 * :I + N.K, 100000) + 1, 'N1', "
      "'PRODUTO', 1, 10, 10, 0, 10 FROM (SELECT 0 AS K FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE "
      "UNION ALL SELECT 2 FROM RDB$DATABASE) N; "
      "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES (:I, "
      "MOD(:I, 100000) + 1, :I, :D, DATEADD(30 DAY TO :D), 30, IIF(MOD(:I, 3) = 1, 0, 30), IIF(MOD(:I, 3) = 1, 'S', 'N')); "
      "I = I + 1; END END");
  c.executeRaw("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(N); END");
}

struct TMedida {
  double ateLogin = 0;     // ms, (a)
  double conferencia = 0;  // ms, Enter to the login dialog closed
  double ateJanela = 0;    // ms, (b)
  double picoMb = 0;
  double rssMb = 0;
};

// The offscreen platform's one screen, as the shop's.
const QString& ArquivoDaTela() {
  static QTemporaryFile tela;
  if (!tela.isOpen() && tela.open()) {
    tela.write("{\"screens\": [{\"name\": \"Tela\", \"x\": 0, \"y\": 0, \"width\": 1366, \"height\": 768, "
               "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
    tela.flush();
  }
  static const QString nome = tela.fileName();
  return nome;
}

// One start of the program on the shop, to its main window idle (the program then ends itself).
TMedida Roda(const TLoja& Loja) {
  int par[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, par) != 0) throw std::runtime_error("socketpair");
  ::fcntl(par[0], F_SETFD, FD_CLOEXEC);
  // The login and the password wait in the socket until the program has checked the database.
  const std::string credenciais = (kLogin + '\n' + Loja.senha + '\n').toStdString();
  if (::send(par[0], credenciais.data(), credenciais.size(), MSG_NOSIGNAL) != ssize_t(credenciais.size()))
    throw std::runtime_error("send");

  std::vector<std::string> ambiente;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("NORVANE_HOME=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
        v.rfind("NORVANE_MEDE_PARTIDA=", 0) == 0)
      continue;
    ambiente.push_back(v);
  }
  ambiente.push_back("NORVANE_HOME=" + Loja.pasta.string());
  ambiente.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + ArquivoDaTela().toStdString());
  ambiente.push_back("NORVANE_MEDE_PARTIDA=3");
  std::vector<char*> envp;
  for (std::string& v : ambiente) envp.push_back(v.data());
  envp.push_back(nullptr);

  const std::string saida = (Loja.pasta / "saida-do-programa.txt").string();
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, par[1], 3);
  posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&acoes, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&acoes, 4);
  std::string programa = NORVANE_PROGRAMA;
  char* argv[] = {programa.data(), nullptr};

  const long long inicio = InstanteDaMedicao();
  pid_t pid = 0;
  const int erro = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  ::close(par[1]);
  if (erro != 0) {
    ::close(par[0]);
    throw std::runtime_error("posix_spawn " + programa + ": " + std::strerror(erro));
  }

  std::map<std::string, std::string> visto;
  std::string lido;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (!visto.count("fim") && !visto.count("recusada")) {
    const auto resta =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
    pollfd p{par[0], POLLIN, 0};
    if (resta <= 0 || ::poll(&p, 1, int(resta)) <= 0 || !RecebeItensDaMedicao(par[0], lido, visto)) break;
  }
  ::close(par[0]);
  const bool completo = visto.count("fim") > 0;
  // The program ends itself after its main window (once the background work it started is done);
  // one that did not get there is stopped.
  if (!completo) ::kill(pid, SIGKILL);
  int estado = 0;
  for (int i = 0; ::waitpid(pid, &estado, WNOHANG) == 0; ++i) {
    if (i == 6000) ::kill(pid, SIGKILL);
    ::usleep(10000);
  }
  if (!completo)
    throw std::runtime_error("the program did not reach its main window; its output is in " + saida);

  const auto ns = [&](const char* Item) { return std::atoll(visto[Item].c_str()); };
  TMedida m;
  m.ateLogin = double(ns("login") - inicio) / 1e6;
  m.conferencia = double(ns("conferida") - ns("enter")) / 1e6;
  m.ateJanela = double(ns("principal") - ns("enter")) / 1e6;
  m.picoMb = double(ns("pico_kb")) / 1024.0;
  m.rssMb = double(ns("rss_kb")) / 1024.0;
  return m;
}

// The shops, made once for the run: the empty one as the first start makes it, and the big one.
TLoja& Loja(bool Grande) {
  static std::map<bool, std::unique_ptr<TLoja>> lojas;
  auto& loja = lojas[Grande];
  if (loja) return *loja;
  plat::test::prepareEmbeddedEngine();
  loja = std::make_unique<TLoja>();
  loja->pasta = plat::test::makeTempFolder(Grande ? "norvane-partida-grande" : "norvane-partida-vazia");
  loja->senha = SenhaNova();
  qputenv("NORVANE_HOME", QByteArray::fromStdString(loja->pasta.string()));
  PreparaPastaDoPrograma();
  qunsetenv("NORVANE_HOME");
  {
    plat::ConnectionOptions o = OpcoesDaLoja(*loja);
    o.forcedWrites = false;  // filled without waiting on the disk; the program's starts wait as a shop's
    plat::Connection c = plat::Connection::attach(o);
    c.executeRaw("COMMENT ON DATABASE IS '" + MarcaBancoDeTeste.toStdString() + "'");
    {
      TFrmPrincipal principal;  // the menu whose every item the master user's group may use
      CriaUsuarioMestre(principal, c, kLogin, loja->senha);
    }
    if (Grande) PovoaLojaGrande(c);
  }
  {
    plat::ConnectionOptions o = OpcoesDaLoja(*loja);
    o.forcedWrites = true;
    plat::Connection::attach(o);
  }
  // What the filling left in the page cache goes to the disk now, not under the starts' commits.
  if (const int f = ::open((loja->pasta / "NORVANE.FDB").c_str(), O_RDONLY); f >= 0) {
    ::fsync(f);
    ::close(f);
  }
  Roda(*loja);  // not counted: the day's first start, and the program's files read from the disk
  return *loja;
}

void BM_AteOLogin(benchmark::State& state) {
  TLoja& loja = Loja(state.range(0) != 0);
  for (auto _ : state) state.SetIterationTime(Roda(loja).ateLogin / 1000);
}
BENCHMARK(BM_AteOLogin)->ArgName("grande")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DoLoginAJanelaPrincipal(benchmark::State& state) {
  TLoja& loja = Loja(state.range(0) != 0);
  TMedida m;
  for (auto _ : state) {
    m = Roda(loja);
    state.SetIterationTime(m.ateJanela / 1000);
  }
  state.counters["conferencia_ms"] = m.conferencia;
  state.counters["pico_MB"] = m.picoMb;
  state.counters["rss_MB"] = m.rssMb;
}
BENCHMARK(BM_DoLoginAJanelaPrincipal)->ArgName("grande")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The first start of the day on the big shop, customers without movement for 90 days made
// inactive: (a) as its manual time, (b) and the customers the start made inactive as counters.
void BM_PrimeiraPartidaDoDia(benchmark::State& state) {
  TLoja& loja = Loja(true);
  TMedida m;
  double inativados = 0;
  for (auto _ : state) {
    {
      plat::Connection c = Abre(loja);
      c.execute("UPDATE CLIENTE SET SITUACAO = 'ATIVO' WHERE SITUACAO = 'INATIVO'");
      c.execute("UPDATE CONFIGURACAO SET QNTDIASBLOQCLIENTEINATIVO = 90, "
                "DT_TRANZACOES_AUTO_INICIO_SIST = DATEADD(-1 DAY TO CURRENT_DATE)");
    }
    m = Roda(loja);
    state.SetIterationTime(m.ateLogin / 1000);
    plat::Connection c = Abre(loja);
    inativados = double(c.scalar("SELECT COUNT(*) FROM CLIENTE WHERE SITUACAO = 'INATIVO'").asInt(0));
    if (c.scalar("SELECT DT_TRANZACOES_AUTO_INICIO_SIST FROM CONFIGURACAO").asDate() != QDate::currentDate())
      state.SkipWithError("the day was not marked as done");
  }
  state.counters["janela_ms"] = m.ateJanela;
  state.counters["inativados"] = inativados;
  // The next start of the same day finds it done and changes nobody.
  {
    plat::Connection c = Abre(loja);
    c.execute("UPDATE CLIENTE SET SITUACAO = 'ATIVO' WHERE SITUACAO = 'INATIVO'");
  }
  Roda(loja);
  plat::Connection c = Abre(loja);
  state.counters["inativados_depois"] =
      double(c.scalar("SELECT COUNT(*) FROM CLIENTE WHERE SITUACAO = 'INATIVO'").asInt(0));
  c.execute("UPDATE CONFIGURACAO SET QNTDIASBLOQCLIENTEINATIVO = 0");
}
BENCHMARK(BM_PrimeiraPartidaDoDia)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
