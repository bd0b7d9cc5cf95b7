/*
 * Starts a Python script as a child process and learns its port by polling the file the script
 * writes. A start that fails throws with the child already reaped; a successful one hands the
 * caller a process id that must later go to PararScript.
 */
#include "ScriptDeTeste.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "CertificadosDeTeste.h"

namespace nfe::test {
namespace fs = std::filesystem;

int IniciarScript(const std::string& script, std::vector<std::string> argumentos, const std::string& arquivoPorta,
                  int& porta) {
  argumentos.insert(argumentos.begin(), script);
  argumentos.insert(argumentos.begin(), "python3");
  argumentos.push_back(arquivoPorta);
  std::vector<char*> argv;
  // The pointers refer to the strings' own buffers, so argumentos must not change from here on.
  for (std::string& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int pid = fork();
  if (pid < 0) throw std::runtime_error("fork falhou");
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
    const int nulo = open("/dev/null", O_RDWR);
    if (nulo >= 0) {
      dup2(nulo, 0);
      // Standard error stays open, so the script's error messages still reach the test's output.
      dup2(nulo, 1);
    }
    execv("/usr/bin/python3", argv.data());
    // Leaves without running the exit handlers copied from the parent.
    _exit(127);
  }
  // 200 rounds of 50 ms, about ten seconds in all.
  for (int i = 0; i < 200; ++i) {
    if (fs::exists(arquivoPorta)) {
      // The file may exist before its number is written; that reads as 0 and the loop goes on.
      porta = std::atoi(LerTexto(arquivoPorta).c_str());
      if (porta > 0) return pid;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) throw std::runtime_error("o script de teste terminou ao iniciar: " + script);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  throw std::runtime_error("o script de teste não informou sua porta: " + script);
}

void PararScript(int pid, const std::string& pasta) {
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  std::error_code ec;
  fs::remove_all(pasta, ec);
}

}  // namespace nfe::test
