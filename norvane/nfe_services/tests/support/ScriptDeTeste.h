#pragma once
// The local peers of the tests are Python scripts of this folder run by /usr/bin/python3: each
// receives its arguments and, last, a file where it writes the port it listens on. They never
// outlive the test process and are stopped by their process id.
#include <string>
#include <vector>

#include "PastasDeTeste.h"

namespace nfe::test {

// Starts a script of this folder (its full name) with its arguments and the port file as the last
// one, and waits until it has written its port there. Returns the process id; throws
// std::runtime_error when the script ends or stays silent.
int IniciarScript(const std::string& script, std::vector<std::string> argumentos, const std::string& arquivoPorta,
                  int& porta);
// Stops the script started with that id (SIGTERM, then waits for it) and removes its folder.
void PararScript(int pid, const std::string& pasta);

}  // namespace nfe::test
