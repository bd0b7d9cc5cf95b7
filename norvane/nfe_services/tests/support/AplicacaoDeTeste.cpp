/*
 * Gives printing tests a single Qt application per process and an empty folder per running test.
 */
#include "AplicacaoDeTeste.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>

namespace nfe::test {

void IniciarAplicacaoGrafica() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps referring to argc and argv while the application lives, so they are static and not
  // locals.
  static int argc = 1;
  static char nome[] = "teste";
  static char* argv[] = {nome, nullptr};
  new QApplication(argc, argv);  // lives as long as the test program; printers may ask in a dialog
}

// Call it while a test is running: outside one, current_test_info() is null.
std::filesystem::path PastaDoTeste(const std::string& prefixo) {
  const std::filesystem::path pasta =
      std::filesystem::temp_directory_path() /
      (prefixo + "_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  return pasta;
}

}  // namespace nfe::test
