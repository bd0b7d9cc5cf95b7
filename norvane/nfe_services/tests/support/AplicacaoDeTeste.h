#pragma once
// What a printing test needs around it: the Qt application (with widgets, for the printers'
// dialogs) the page drawing measures its fonts with, on the offscreen platform unless
// QT_QPA_PLATFORM names another; and a folder of its own.
#include <filesystem>
#include <string>

namespace nfe::test {

// Creates the application once for the whole test program; later calls do nothing.
void IniciarAplicacaoGrafica();

// A new, empty folder in the temporary folder, named by the prefix, the process and the running test.
std::filesystem::path PastaDoTeste(const std::string& prefixo);

}  // namespace nfe::test
