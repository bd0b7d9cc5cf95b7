#pragma once
// Where the tests find their data files (golden files, TXT forms, reader cases): the source folder
// that CTest hands every test program in NORVANE_SOURCE_DIR. The compiler's idea of the source
// file's path is not used: a compiler cache that rewrites paths makes it relative to the build.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace nfe::teste {

// The folder of the NF-e model tests in the source tree; raises when NORVANE_SOURCE_DIR is not set
// or does not hold that folder, so that a test run outside CTest says why it finds no data.
inline std::filesystem::path PastaDosTestes() {
  const char* fonte = std::getenv("NORVANE_SOURCE_DIR");
  if (!fonte || !*fonte) {
    throw std::runtime_error(
        "NORVANE_SOURCE_DIR is not set: run the tests through ctest, or set it to the source folder "
        "of the project");
  }
  const std::filesystem::path pasta = std::filesystem::path(fonte) / "norvane" / "nfe_model" / "tests";
  if (!std::filesystem::is_directory(pasta)) {
    throw std::runtime_error("NORVANE_SOURCE_DIR=" + std::string(fonte) + " does not hold " +
                             pasta.string());
  }
  return pasta;
}

// The whole content of a file; empty when it cannot be read.
inline std::string LerArquivo(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace nfe::teste
