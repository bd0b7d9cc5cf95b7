// The stress run of two workstations on a Firebird server of its own: two processes, each doing
// its rounds of a sales order, the receipt of its note and an invoice number, the first of them
// closing the cash day in the middle and opening the next. At the end it prints each
// workstation's counts (orders, receipts, numbers, refusals by kind), the stock of every product
// against what the stored lines took, each cash day's figures, and what does not hold.
//
//   bench_DuasEstacoes [rodadas]        (200 by default; needs root and the installed server)
//
// The second process is this program again, started with --estacao and the database's location;
// the password travels in the environment, never on the command line.
#include <QDate>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "DuasEstacoes.h"
#include "platform/db/testing/TestServer.h"
#include "platform/sys/Clock.h"

extern char** environ;

namespace {

int Filha(const std::string& Local, const std::string& Usuario, int Rodadas, const std::string& Saida) {
  plat::ConnectionOptions o;
  o.location = Local;
  o.user = Usuario;
  if (const char* s = std::getenv("NORVANE_ESTACAO_SENHA")) o.password = s;
  plat::Connection c = plat::Connection::attach(o);
  DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-2"));
  const duas_estacoes::TContagem t = duas_estacoes::RodaEstacao(c, Rodadas, -1);
  std::ofstream(Saida) << t.Linha() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  plat::Clock::set(duas_estacoes::kPrimeiroDia, QTime(10, 0));
  if (argc >= 6 && std::string(argv[1]) == "--estacao") return Filha(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
  const int rodadas = argc >= 2 ? std::max(2, std::atoi(argv[1])) : 200;
  std::string porque;
  auto servidor = plat::test::TestServer::start(porque);
  if (!servidor) {
    std::fprintf(stderr, "sem servidor de teste: %s\n", porque.c_str());
    return 2;
  }
  const plat::ConnectionOptions o = servidor->options();
  plat::Connection c = plat::Connection::attach(o);
  duas_estacoes::PreparaBanco(c);
  DefineEstacaoDoEstoque(QStringLiteral("ESTACAO-1"));
  const std::string saida = "/tmp/norvane-duas-estacoes-" + std::to_string(getpid()) + ".txt";
  setenv("NORVANE_ESTACAO_SENHA", o.password.c_str(), 1);
  const std::string rod = std::to_string(rodadas);
  std::string self = "/proc/self/exe";
  char* args[] = {self.data(), const_cast<char*>("--estacao"), const_cast<char*>(o.location.c_str()),
                  const_cast<char*>(o.user.c_str()), const_cast<char*>(rod.c_str()), const_cast<char*>(saida.c_str()),
                  nullptr};
  pid_t filha = 0;
  if (posix_spawn(&filha, "/proc/self/exe", nullptr, nullptr, args, environ) != 0) {
    std::fprintf(stderr, "a segunda estação não partiu\n");
    return 2;
  }
  const auto inicio = std::chrono::steady_clock::now();
  const duas_estacoes::TContagem primeira = duas_estacoes::RodaEstacao(c, rodadas, rodadas / 2);
  int estado = 0;
  waitpid(filha, &estado, 0);
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  std::string linha;
  std::getline(std::ifstream(saida), linha);
  std::remove(saida.c_str());
  const duas_estacoes::TContagem segunda = duas_estacoes::TContagem::DaLinha(linha);
  const std::vector<duas_estacoes::TContagem> estacoes{primeira, segunda};
  std::printf("%d rodadas por estação em %.1f s\n%s", rodadas, segundos, duas_estacoes::Resumo(c, estacoes).c_str());
  for (const QString& m : primeira.Mensagens) std::printf("mensagem: %s\n", m.toUtf8().constData());
  const QStringList falhas = duas_estacoes::ConfereBanco(c, estacoes);
  for (const QString& f : falhas) std::printf("FALHA: %s\n", f.toUtf8().constData());
  if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) std::printf("FALHA: a segunda estação terminou com erro\n");
  std::printf(falhas.isEmpty() ? "tudo confere\n" : "\n");
  return falhas.isEmpty() ? 0 : 1;
}
